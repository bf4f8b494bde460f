// Settling theme-tree cards: what the tree is told, the years a hooked
// finale may pass, the ascent's stat changes and the unscaled option gate.

#include <gtest/gtest.h>

#include "event/demon/demon_lines.h"
#include "event/settlement/event_settlement.h"
#include "event/tree/theme_tree_runtime.h"
#include "event/tree/tree_sources.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

// Drives one theme tree at a time through settlement and through the scheduler sources that hand
// out its cards. A test builds a character at a realm and age, registers a small probe tree,
// writes the tree's saved state by hand where the case needs one, then settles a card or asks a
// source for one and reads back the phase, the age and the played ids. That order matters:
// constructing the fixture resets the tree runtime, so a tree has to be registered after it. The
// registry outlives a single fixture, so the destructor resets it again and probe trees don't
// reach the next test.
struct TreeCardLife : test::SchedulerLife {
  // Base classes are built before members, so the inherited state already exists when the
  // settlement takes it.
  EventSettlement settle{state};
  explicit TreeCardLife(std::int64_t realm, std::int64_t age = 200)
      : SchedulerLife(realm, age, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}) {
    pools.initialize();
    ThemeTreeRuntime::reset_for_tests(false);
  }
  ~TreeCardLife() { ThemeTreeRuntime::reset_for_tests(); }
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  // Files the card under its own tree_stage, giving a tree with one stage that holds one card. The
  // card must therefore carry tree_stage.
  void add_tree(const std::string& id, const std::string& realm, const Json& card, bool demon = false) {
    Json stages = {{card["tree_stage"].get<std::string>(), Json::array({card})}};
    ThemeTreeRuntime::register_probe_tree({{"id", id}, {"realm", realm}, {"demon_path", demon}}, stages);
  }
  // Stamps the tree id on a copy, as settlement needs it to find the tree. The id is fixed, so
  // this helper suits only trees registered as "t"; the sect test stamps its own.
  Json settle_card(const Json& card, std::int64_t index) {
    Json shown = card;
    shown["_tree_id"] = "t";
    return settle.resolve_choice("theme_tree", shown, index, events, pools, sched);
  }
};

// Starts from an accepting option without effects and lays the extra keys over it, so a key given
// by the caller wins. Empty extras leave the defaults as they are.
Json option(Json extra) {
  Json o = {{"text", "应下"}, {"tree_outcome", "accept"}, {"result_text", "成了。"}, {"effects", Json::array()}};
  for (auto& [k, v] : extra.items()) o[k] = v;
  return o;
}

// The gate is inclusive: 120 against a gte of 120 holds and the tree stays in trial, while 119
// misses by one and the tree ends as failed, though the option's own outcome says accept.
TEST(ThemeTreeCard, ATreeOptionReportsWhetherItsGateHeldWithTheCombatRequirementUnscaled) {
  struct Case {
    const char* name;
    std::int64_t combat;
    bool passes;
    std::string phase;
  };
  // The golden core scales card combat; a tree option compares the raw figure.
  for (const Case& c : {Case{"raw figure met", 120, true, "trial"}, Case{"below it", 119, false, "failed"}}) {
    TreeCardLife life(3);
    life.state.get_character_ref()["possessions"] = Json::array();
    life.set_stat("combat_power", c.combat);
    const Json card = {{"id", "event:v19.tree.t.s"}, {"tree_stage", "trial"}, {"stage", "golden_core"},
                       {"text", "有人拦路。"},        {"advance_override", 1},
                       {"choices", Json::array({option({{"require", {{"stat", "combat_power"}, {"gte", 120}}}})})}};
    life.add_tree("t", "golden_core", card);
    // Guards the premise. With a scale of 1.0 the raw and the scaled figure would be equal, and
    // the cases below could not tell which one the gate compared.
    ASSERT_NE(life.sched.combat_scale_for_event(card), 1.0);
    life.events.tree_states["t"] = {{"phase", "trial"}, {"draws", 0}, {"accepted", 3}, {"used", Json::array()}};
    const Json out = life.settle_card(card, 0);
    // A failed "accept" reaches the tree as a failure.
    EXPECT_EQ(out["success"], c.passes) << c.name;
    EXPECT_EQ(life.events.tree_states["t"]["phase"], c.phase) << c.name;
    // The draw is counted whether or not the gate held, so it goes from 0 to 1 in both cases.
    EXPECT_EQ(life.events.tree_states["t"]["draws"], 1) << c.name;
  }
}

TEST(ThemeTreeCard, AnInvalidOptionLeavesTheTreeWhereItWas) {
  TreeCardLife life(1);
  const Json card = {{"id", "event:v19.tree.t.s"}, {"tree_stage", "support"}, {"text", "有人求援。"},
                     {"choices", Json::array({option({})})}};
  life.add_tree("t", "qi", card);
  life.events.tree_states["t"] = {{"phase", "support"}, {"draws", 0}, {"used", Json::array()}};
  // The card has a single option, so 0 is the only valid index and 3 points past the end.
  const Json out = life.settle_card(card, 3);
  EXPECT_EQ(out["result_text"], EventSettlement::INVALID_OPTION_TEXT);
  // A settled option would have raised this to 1, as in the gate test; an invalid one costs the
  // tree no draw.
  EXPECT_EQ(life.events.tree_states["t"]["draws"], 0);
}

TEST(ThemeTreeCard, AnAscendingSilentFinaleLivesToAscendAndShowsTheAscentsChanges) {
  TreeCardLife life(4, 300);
  life.state.add_tag("魔道中人");
  // Twenty years remain against a beat of eighty, so passing the full beat would end the life
  // before the ascent.
  life.set_stat("lifespan", 20);
  const Json card = {{"id", "event:v19.tree.t.f"}, {"tree_stage", "finale"}, {"mode", "silent"},
                     {"stage", "nascent_soul"},   {"text", "魔焰冲霄。"},   {"advance_override", 80},
                     {"tree_realm_ascend", "spirit_transformation"}, {"effects", Json::array()}};
  life.add_tree("t", "nascent_soul", card, true);
  life.events.tree_states["t"] = {{"phase", "finale_due"}, {"used", Json::array()}};
  const Json out = life.settle_card(card, 0);
  EXPECT_TRUE(life.state.is_game_active());
  // The beat is cut to one year short of the lifespan: 20 - 1 = 19 years pass, and 300 + 19 = 319.
  EXPECT_EQ(life.state.get_age(), 319);
  EXPECT_EQ(life.state.get_realm_index(), 5);
  // One year of lifespan was left when the ascent began, so the reported change is the final
  // lifespan minus that 1. Measured from the 20 held before the beat, it would come out 19 lower.
  EXPECT_EQ(json::get_int(out["stat_changes"], "lifespan"), life.state.get_stat("lifespan") - 1);
  EXPECT_EQ(life.events.tree_states["t"]["phase"], "completed");
}

// Two finales with different ids name the same reward card, so what stops the second deal is the
// reward's own played mark and not the finale's id.
TEST(ThemeTreeCard, TheInnerSectFinaleDealsItsRewardCardOnlyOnce) {
  TreeCardLife life(1, 40);
  const auto finale = [](const char* id) {
    return Json{{"id", id},
                {"tree_stage", "finale"},
                {"stage", "qi"},
                {"mode", "silent"},
                {"text", "内门名册上添了你的名字。"},
                {"reward_chain", "event:v19.qi.found_open.sect_bestowal"},
                {"effects", Json::array()}};
  };
  for (const char* id : {"event:v19.tree.sect_inner.finale.a", "event:v19.tree.sect_inner.finale.b"}) {
    SCOPED_TRACE(id);
    const bool first = std::string_view(id).ends_with(".a");
    life.add_tree("sect_inner", "qi", finale(id));
    // Put back to finale_due on each pass, so the second finale is settled from the same phase as
    // the first.
    life.events.tree_states["sect_inner"] = {{"phase", "finale_due"}, {"used", Json::array()}};
    // Empties the qi slot first, so a reward left there by the first pass can't be mistaken for
    // one dealt by the second.
    life.events.chain(1).clear_event();
    Json shown = finale(id);
    shown["_tree_id"] = "sect_inner";
    // Checked before settling: the reward is unmet ahead of the first finale and already met ahead
    // of the second.
    EXPECT_EQ(life.events.played_ids.has("event:v19.qi.found_open.sect_bestowal"), !first);
    life.settle.resolve_choice("theme_tree", shown, 0, life.events, life.pools, life.sched);
    // Dealt once, and marked met; the second finale leaves the slot to the road.
    EXPECT_TRUE(life.events.played_ids.has("event:v19.qi.found_open.sect_bestowal"));
    if (!first) {
      EXPECT_NE(std::string(life.events.chain(1).event_id()), "event:v19.qi.found_open.sect_bestowal")
          << "a reward card already met is not dealt again";
    }
  }
}

TEST(ThemeTreeCard, ADemonicTribulationFinaleTellsTheTreeAndEndsTheLifeInTheTribulation) {
  TreeCardLife life(5, 400);
  life.state.add_tag("魔道中人");
  // Far more than the two years of the beat, so the death checked below can't come from running
  // out of lifespan.
  life.set_stat("lifespan", 300);
  const Json card = {{"id", "event:v19.tree.t.f"}, {"tree_stage", "finale"}, {"mode", "silent"},
                     {"stage", "spirit_transformation"}, {"text", "天魔劫云压城。"}, {"advance_override", 2},
                     {"tree_demonic_tribulation", true}, {"effects", Json::array()}};
  life.add_tree("t", "spirit_transformation", card, true);
  life.events.tree_states["t"] = {{"phase", "finale_due"}, {"used", Json::array()}};
  const std::int64_t age = life.state.get_age();
  const Json out = life.settle_card(card, 0);
  // The tree reaches completed even though the same settlement ends the life.
  EXPECT_EQ(life.events.tree_states["t"]["phase"], "completed");
  EXPECT_FALSE(life.state.is_game_active());
  // The beat ended once: its two years passed, the tribulation added none.
  EXPECT_EQ(life.state.get_age(), age + 2);
  EXPECT_FALSE(json::get_string(out, "result_text").empty());
}

TEST(ThemeTreeCard, TheDuePassShowsAnOptionlessFinaleSilentSoItsAnswerSettlesIt) {
  TreeCardLife life(1);
  // Has neither a mode nor choices; the due pass has to supply the silent mode itself.
  const Json finale = {{"id", "event:v19.tree.t.f"}, {"tree_stage", "finale"}, {"text", "旧约已了。"},
                       {"advance_override", 1}};
  ThemeTreeRuntime::register_probe_tree({{"id", "t"}, {"realm", "qi"}, {"strict_realm", true}},
                                        {{"finale", Json::array({finale})}});
  life.events.tree_states["t"] = {{"phase", "finale_due"}, {"used", Json::array()}};
  // Besides returning the card, the pass records its kind and event on the scheduler. The test
  // settles from those two fields, the way an answer to the shown card would.
  const Json shown = life.sched.tree_sources()._inj_tree_due(life.events, life.pools);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(life.sched.current_kind, "theme_tree");
  EXPECT_EQ(test::card_of(shown)["_v19_kind"], "theme_tree");
  EXPECT_EQ(life.sched.current_event["mode"], "silent");
  // The card counts as played once it is shown, before any answer is settled.
  EXPECT_TRUE(life.events.played_ids.has("event:v19.tree.t.f"));
  life.settle.resolve_choice(life.sched.current_kind, life.sched.current_event, 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.events.tree_states["t"]["phase"], "completed");
  // A retired character meets no tree card.
  life.events.tree_states["t"] = {{"phase", "finale_due"}, {"used", Json::array()}};
  // The tree was just made due again, so the tag is what keeps the card away.
  life.state.add_tag("散功归凡");
  EXPECT_TRUE(life.sched.tree_sources()._inj_tree_due(life.events, life.pools).empty());
}

// A running tree's next step in the due pass: behind the answer's own
// follow-up when it is due now, ahead of a card the realm armed by itself
// (which brings follow-ups of its own) except the qi realm's sect line, and
// a broken-off tree closed at once.
TEST(ThemeTreeCard, TheDuePassWaitsOnlyBehindAFollowUpDueNowAndClosesABrokenOffTree) {
  struct Case {
    const char* name;
    std::string phase;
    std::int64_t years_since_step;
    Json slot;  // the realm's chain slot, as a save holds it
    std::string shown;
    // Foundation unless a case says otherwise; only the sect case sets it to qi.
    std::int64_t realm = 2;
  };
  const std::string step = "event:v19.tree.t.s";
  const std::string closure = "event:v19.tree.t.c";
  const std::string next = "event:v19.fixture.next";
  // Foundation cards span three to six years, qi cards two to five.
  const std::vector<Case> cases = {
      {"three years on, nothing armed", "support", 3, Json::object(), ""},
      {"seven years on, nothing armed", "support", 7, Json::object(), step},
      {"three years on, the realm armed a card of its own", "support", 3, {{"chain_event_id", next}}, step},
      {"three years on at qi, the sect's line armed", "support", 3, {{"chain_event_id", next}}, "", 1},
      {"seven years on, a follow-up due now", "support", 7, {{"chain_event_id", next}, {"chain_due_for", next}}, ""},
      {"seven years on, a follow-up waiting for its promised time", "support", 7,
       {{"chain_event_id", next}, {"chain_due_for", next}, {"chain_due_age", 240}}, step},
      {"broken off", "cooled", 20, Json::object(), closure},
      {"broken off, a follow-up due now", "cooled", 20, {{"chain_event_id", next}, {"chain_due_for", next}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeCardLife life(c.realm);
    const Json support = {{"id", step}, {"tree_stage", "support"}, {"text", "又有人来问。"}, {"choices", Json::array()}};
    const Json cooled = {{"id", closure}, {"tree_stage", "cooled"}, {"mode", "silent"}, {"text", "后来那件事就搁下了。"}};
    ThemeTreeRuntime::register_probe_tree({{"id", "t"}, {"realm", NumericModel::get_realm_id(c.realm)}},
                                          {{"support", Json::array({support})}, {"cooled", Json::array({cooled})}});
    // step_age is counted back from the current age: at 200, seven years since the last step gives
    // 193.
    life.events.tree_states["t"] = {{"phase", c.phase},    {"counter", 0},
                                    {"threshold", 9},      {"used", Json::array()},
                                    {"accepted", 1},       {"step_age", life.state.get_age() - c.years_since_step}};
    Json saved = c.slot;
    life.events.chain(static_cast<int>(c.realm)) = ChainSlot::take_from(saved);
    const Json out = life.sched.tree_sources()._inj_tree_due(life.events, life.pools);
    EXPECT_EQ(out.empty() ? "" : json::get_string(test::card_of(out), "id"), c.shown);
  }
}

// The source has three possible answers here: nothing while the tree still has time, the fallback
// ascend card once the tree is declined or can't finish, and the tree's own finale when that is
// due and the years are nearly gone.
TEST(ThemeTreeCard, TheDemonAscendCardWaitsOnTheRealmsDemonTreeUntilItsYearsRunShort) {
  struct Case {
    const char* name;
    std::string phase;
    std::int64_t lifespan;
    std::string shown;  // "" nothing, else the card's id
  };
  const std::string ascend = EventScheduler::DEMON_ASCEND_FALLBACK_EVENT_ID;
  const std::vector<Case> cases = {
      {"idle with years to spare", "idle", 400, ""},
      {"idle, years too few for the arc", "idle", 30, ascend},
      {"declined", "declined", 400, ascend},
      {"finale due with years to spare", "finale_due", 400, ""},
      {"finale due, the years nearly spent", "finale_due", 3, "event:v19.tree.t.f"},
  };
  for (const Case& c : cases) {
    TreeCardLife life(4, 300);
    life.state.add_tag("魔道中人");
    life.set_stat("lifespan", c.lifespan);
    // Cultivation is set to the threshold for leaving this realm, so a case that shows nothing is
    // held back by the tree and not by missing cultivation.
    life.set_stat("cultivation", NumericModel::get_transition_cultivation_threshold(4, life.state.is_dao_initiated()));
    const Json finale = {{"id", "event:v19.tree.t.f"}, {"tree_stage", "finale"}, {"mode", "silent"}, {"text", "魔成。"}};
    ThemeTreeRuntime::register_probe_tree({{"id", "t"}, {"realm", "nascent_soul"}, {"demon_path", true}},
                                          {{"finale", Json::array({finale})}});
    // An idle tree is one with no saved entry, so nothing is written for it.
    if (c.phase != "idle") life.events.tree_states["t"] = {{"phase", c.phase}, {"used", Json::array()}};
    const Json out = life.sched.demon_lines()._inj_demon_ascend_fallback_card(life.events);
    EXPECT_EQ(out.empty() ? "" : json::get_string(test::card_of(out), "id"), c.shown) << c.name;
  }
}

TEST(ThemeTreeCard, AClosureCardIsSettledWithoutTellingTheTree) {
  TreeCardLife life(1);
  const Json card = {{"id", "event:v19.tree.t.c"}, {"tree_stage", "cooled"}, {"mode", "silent"},
                     {"text", "旧事已远。"},        {"advance_override", 1}};
  life.add_tree("t", "qi", card);
  life.events.tree_states["t"] = {{"phase", "cooled"}, {"closure_done", true}};
  life.settle_card(card, 0);
  // Compares the whole entry, so a changed phase or even one added key, such as a draw count,
  // would fail the test.
  EXPECT_EQ(life.events.tree_states["t"], Json({{"phase", "cooled"}, {"closure_done", true}}));
}

}  // namespace
}  // namespace xianlu
