// The lure of the foundation and golden-core realms with the origins'
// variants, the inner-demon warning and the demon death card.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "event/demon/demon_lines.h"
#include "event/settlement/event_settlement.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::ShippedContentWith;

// A life set up so that the lure can come: the tag added in the constructor is the one the lure
// asks for, and without it nothing comes however desperate the life is. Tests move age,
// cultivation and boost, then call the demon lines directly and read the card left in
// `sched.current_event`.
struct LureLife : test::SchedulerLife {
  // The base class is built before this member, so `state` already exists when the settlement is
  // made from it.
  EventSettlement settle{state};
  explicit LureLife(std::int64_t realm = 2, const std::string& origin = "rural")
      : SchedulerLife(realm, 100, Json{{"origin_id", origin}, {"talent_id", "danlinggen"}}) {
    pools.initialize();
    set_stat("lifespan", 400);
    state.add_tag("血祭");
  }
  // Writes the raw character record, so a test can put a stat exactly on a line or one point
  // beside it.
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  double threshold() const { return static_cast<double>(NumericModel::get_next_cultivation_threshold(state.get_realm_index())); }
  // The floor of 1 keeps the divisions by this limit in the two desperation helpers from dividing
  // by zero.
  double limit() const { return static_cast<double>(std::max<std::int64_t>(1, state.get_effective_hard_age_limit())); }
  // Age and cultivation giving a base desperation as near `d0` as whole numbers allow.
  void set_desperation(double d0) {
    // Desperation is age over limit minus cultivation over threshold. Age is held near 0.8 of the
    // limit and cultivation is solved from it: for 0.30 it becomes about half the threshold, for
    // 0.50 about three tenths. A `d0` above 0.8 would ask for negative cultivation.
    const std::int64_t age = static_cast<std::int64_t>(limit() * 0.8);
    state.get_character_ref()["age"] = age;
    set_stat("cultivation", static_cast<std::int64_t>(std::llround((static_cast<double>(age) / limit() - d0) * threshold())));
  }
  // Recomputed from the state rather than remembered, so it shows what whole-number age and
  // cultivation really gave.
  double d0() const {
    return static_cast<double>(state.get_age()) / limit() - static_cast<double>(state.get_stat("cultivation")) / threshold();
  }
  // Desperation exactly on the lure line: a base of 1 - 0.75 and a boost of
  // -0.1 make 0.15 in floating point too.
  bool set_exactly_at_line() {
    // The numbers below fit a line of 0.15 alone. If the model's line is tuned, this returns false
    // and the callers' assertions stop the test instead of letting it check the wrong point.
    if (NumericModel::get_demon_lure_desperation_threshold() != 0.15) return false;
    state.get_character_ref()["age"] = static_cast<std::int64_t>(limit());
    // The cast drops any fraction, so a threshold that 4 does not divide would miss 0.75. The
    // comparison in the return catches that.
    set_stat("cultivation", static_cast<std::int64_t>(threshold() * 0.75));
    state.get_character_ref()["hanmen_desperation_boost"] = -0.1;
    return d0() == 0.25;
  }
  // Gives an empty Json when no card comes; otherwise the card is also the scheduler's current
  // event.
  Json lure() { return sched.demon_lines()._maybe_present_demon_lure(events, pools); }
};

// At exactly 0.15 the ordinary lure stays away, because it needs more than the line, while the
// origin's variant is already open. The second call comes back empty for both reasons: the knife
// is spent and the ordinary lure is still shut.
TEST(DemonLure, ExactlyAtTheLineOnlyAVariantComes) {
  LureLife life;
  ASSERT_TRUE(life.set_exactly_at_line());
  const Json card = life.lure();
  ASSERT_FALSE(card.empty());
  EXPECT_EQ(life.sched.current_event["id"], EventScheduler::RURAL_KNIFE_EVENT_ID);
  EXPECT_TRUE(json::get_bool(life.events.fd_state, "rural_knife_asked"));
  EXPECT_TRUE(life.lure().empty()) << "once per realm record";
}

// The knife is one foundation card: the golden core, whose record is its own,
// does not dig it up again once the foundation asked it.
TEST(DemonLure, TheKnifeAskedInTheFoundationIsNotAskedAgainInTheGoldenCore) {
  LureLife life(3);
  ASSERT_TRUE(life.set_exactly_at_line());
  // Set by hand, as if the foundation had already asked. The golden core has to read this older
  // record as well as its own.
  life.events.fd_state["rural_knife_asked"] = true;
  const Json card = life.lure();
  EXPECT_NE(json::get_text(life.sched.current_event, "id"), EventScheduler::RURAL_KNIFE_EVENT_ID);
  // A card that was held back must not leave a mark in the golden core's record either.
  EXPECT_FALSE(json::get_bool(life.events.gc_state, "rural_knife_asked"));
  // The control: the same realm and desperation without the foundation's mark do bring the knife,
  // so the mark alone held it back above.
  LureLife fresh(3);
  ASSERT_TRUE(fresh.set_exactly_at_line());
  ASSERT_FALSE(fresh.lure().empty());
  EXPECT_EQ(fresh.sched.current_event["id"], EventScheduler::RURAL_KNIFE_EVENT_ID) << "a golden core first asks it";
}

// The base of about 0.10 is enough for a variant but under the ordinary line of 0.15. A boost of
// 0.01 gives 0.11, so the variant is silenced and the lure is not reached. A boost of 0.2 gives
// 0.30, the ordinary lure comes, and presenting it sets the boost back to zero.
TEST(DemonLure, APositiveBoostSilencesTheVariantsAndIsSpentByTheLure) {
  LureLife life;
  life.set_desperation(0.10);
  life.state.get_character_ref()["hanmen_desperation_boost"] = 0.01;
  EXPECT_TRUE(life.lure().empty()) << "desperate enough for a variant but boosted";
  EXPECT_FALSE(json::get_bool(life.events.fd_state, "rural_knife_asked"));
  life.state.get_character_ref()["hanmen_desperation_boost"] = 0.2;
  ASSERT_FALSE(life.lure().empty());
  EXPECT_EQ(life.sched.current_event["id"], EventScheduler::DEMON_LURE_FD_EVENT_ID);
  EXPECT_EQ(json::get_real(life.state.get_character(), "hanmen_desperation_boost"), 0.0);
}

// The full lure needs both high desperation and a late realm: 0.50 with lifespan 0 is full, while
// 0.50 with lifespan 400 and 0.30 with lifespan 0 both stay mild.
TEST(DemonLure, MildOrFullByDesperationAndTheRealmsLateness) {
  struct Case {
    double d0;
    bool late;
    bool mild;
  };
  for (const Case& c : {Case{0.30, true, true}, Case{0.50, false, true}, Case{0.50, true, false}}) {
    for (std::int64_t realm : {2, 3}) {
      LureLife life(realm);
      life.set_desperation(c.d0);
      life.set_stat("lifespan", c.late ? 0 : 400);
      ASSERT_FALSE(life.lure().empty()) << c.d0;
      // Mild and full share one event id per realm, so the title is what tells them apart.
      const bool mild = life.sched.current_event["title"] ==
                        (realm == 2 ? EventScheduler::DEMON_LURE_MILD_FD_TITLE : EventScheduler::DEMON_LURE_MILD_GC_TITLE);
      EXPECT_EQ(mild, c.mild) << c.d0 << " late " << c.late << " realm " << realm;
      EXPECT_EQ(life.sched.current_event["id"],
                realm == 2 ? EventScheduler::DEMON_LURE_FD_EVENT_ID : EventScheduler::DEMON_LURE_GC_EVENT_ID);
    }
  }
}

TEST(DemonLure, NoLureForAStainNoKeyTagOrOnceResolved) {
  LureLife life;
  life.set_desperation(0.3);
  life.state.add_tag("心生魔种");
  EXPECT_TRUE(life.lure().empty());
  LureLife plain;
  // The desperation is the same 0.3 that brings the lure to `done` below, so the missing tag is
  // what keeps this life free of it.
  plain.state.remove_tag("血祭");
  plain.set_desperation(0.3);
  EXPECT_TRUE(plain.lure().empty());
  LureLife done;
  done.set_desperation(0.3);
  ASSERT_FALSE(done.lure().empty());
  ASSERT_FALSE(done.lure().empty()) << "it keeps coming until answered";
  // Presenting the lure does not close it; settling an answer does. The first choice is used here.
  done.settle.resolve_choice(done.sched.current_kind, done.sched.current_event, 0, done.events, done.pools, done.sched);
  EXPECT_TRUE(done.lure().empty());
}

TEST(DemonLure, ThePoorFamilysVariantIsNotFoundInTheGoldenCore) {
  for (std::int64_t realm : {2, 3}) {
    LureLife life(realm, "hanmen");
    // Resolve is given in both realms and checked before the lure is asked, so the empty result in
    // the golden core comes from the realm and not from a lack of resolve to burn.
    life.state.get_character_ref()["resolve_ledger"] = Json{{"resolve", 10}};
    life.set_desperation(0.10);
    ASSERT_TRUE(life.state.can_burn_resolve(3));
    const Json card = life.lure();
    if (realm == 3) {
      EXPECT_TRUE(card.empty()) << realm;
    } else {
      ASSERT_FALSE(card.empty());
      EXPECT_EQ(life.sched.current_event["id"], EventScheduler::HANMEN_DEMON_EVENT_ID);
    }
  }
}

struct WarningLife : LureLife {
  WarningLife() : LureLife(3, "rural") {}
  Json warn() { return sched.demon_lines()._inj_demon_warning(events); }
};

// One life is walked through the states in order, and later steps lean on earlier ones: the trial
// stays in the slot, and the flag cleared at the re-arm line is what lets the later warning come.
TEST(DemonWarning, TheLineTheSlotAndTheRearm) {
  WarningLife life;
  const std::int64_t line = NumericModel::get_inner_demon_warning_threshold();
  life.set_stat("inner_demon", line - 1);
  EXPECT_TRUE(life.warn().empty());
  life.set_stat("inner_demon", line);
  life.events.chain(3).set_event("event:v19.gc.regular.some_chain");
  EXPECT_TRUE(life.warn().empty()) << "another chain holds a slot";
  life.events.chain(3).set_event("event:v19.gc.trial.heart");
  const Json card = life.warn();
  ASSERT_FALSE(card.empty()) << "a trial in the slot does not block";
  EXPECT_EQ(test::card_of(card)["_v19_kind"], "demon_warning");
  EXPECT_EQ(test::card_of(card)["continue_button_text"], "当夜即毕");
  life.events.demon_warning_done = true;
  // Re-arming happens at the line or below it: one point above, the done flag stays set.
  life.set_stat("inner_demon", NumericModel::get_demon_warning_rearm_line() + 1);
  EXPECT_TRUE(life.warn().empty());
  EXPECT_TRUE(life.events.demon_warning_done);
  life.set_stat("inner_demon", NumericModel::get_demon_warning_rearm_line());
  EXPECT_TRUE(life.warn().empty()) << "the re-arming request shows nothing";
  EXPECT_FALSE(life.events.demon_warning_done);
  // This tag moves the warning line up by five, so line + 4 is silent and line + 5 warns.
  life.state.add_tag("霜锁万机");
  life.set_stat("inner_demon", line + 4);
  EXPECT_TRUE(life.warn().empty());
  life.set_stat("inner_demon", line + 5);
  EXPECT_FALSE(life.warn().empty());
  life.state.add_tag("魔道中人");
  EXPECT_TRUE(life.warn().empty()) << "never on the demon path";
}

TEST(DemonDeathCard, ADeferredDeathShowsItsRealmsCardAndAnswersTheEnding) {
  LureLife life(4);
  // The death is only put down as pending here. The next turn shows its card, and answering that
  // card ends the game and yields the ending.
  life.state.deferred_deaths().defer_demon_death();
  const Json card = test::card_of(life.next());
  EXPECT_EQ(card["_v19_kind"], "demon_death_card");
  EXPECT_EQ(card["_v19_epilogue_group"], "nascent_soul");
  EXPECT_EQ(card["continue_button_text"], "查看结局");
  const Json outcome =
      life.settle.resolve_choice(life.sched.current_kind, life.sched.current_event, 0, life.events, life.pools, life.sched);
  EXPECT_FALSE(life.state.is_game_active());
  EXPECT_FALSE(outcome["ending"].empty());
}

TEST(DemonDeathCard, WithoutTextTheDeathIsFinalisedAndTheTurnEnds) {
  // Replaces the shipped cards with a nascent soul group whose text list is empty. It is declared
  // before the life, so it is destroyed after it and the replacement holds for the whole test.
  const ShippedContentWith content(EventScheduler::DEMON_DEATH_CARDS_PATH,
                                   Json{{"groups", {{"nascent_soul", {{"title", "空"}, {"texts", Json::array()}}}}}}.dump(),
                                   EventScheduler::reset_for_tests);
  LureLife life(4);
  life.state.deferred_deaths().defer_demon_death();
  EXPECT_EQ(life.next()["status"], "ended");
  EXPECT_FALSE(life.state.is_game_active());
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The text index is the history count modulo the three texts, so a count of 7 takes the second
// one. Presenting the notice erases the request, and a further call gives nothing.
TEST(SectDriftNotice, ADownNoticeToBlueTakesItsTextByTheHistoryCountAndIsConsumed) {
  LureLife life(2);
  life.events.qi_state["drift_notify"] = Json{{"dir", "down"}, {"to", "blue"}};
  const Json& down = json::object_ref(DemonLines::_load_sect_drift_notices(), "down");
  const Json& texts = json::array_ref(down, "texts");
  ASSERT_EQ(texts.size(), 3u);
  const Json card = test::card_of(life.sched.demon_lines()._inj_sect_drift(life.events));
  EXPECT_EQ(card["_v19_kind"], "sect_drift_notice");
  EXPECT_EQ(card["title"], "山门气象");
  EXPECT_EQ(card["description_template"], texts[static_cast<std::size_t>(life.state.get_event_count()) % 3]);
  const std::string result = json::get_string(life.sched.current_event, "result_text");
  // One of the down results, then a telling of the blue tier.
  const Json& results = json::array_ref(down, "result_texts");
  EXPECT_TRUE(std::any_of(results.begin(), results.end(), [&](const Json& r) {
    // A match at position 0 means the result begins with this text; the tier's line follows it.
    return result.rfind(json::to_string(r), 0) == 0;
  })) << result;
  EXPECT_NE(result.find("二流"), std::string::npos) << result;
  EXPECT_FALSE(json::has(life.events.qi_state, "drift_notify"));
  EXPECT_TRUE(life.sched.demon_lines()._inj_sect_drift(life.events).empty());
  life.events.qi_state["drift_notify"] = Json{{"dir", "up"}, {"to", "orange"}};
  life.state.add_tag("魔道中人");
  EXPECT_TRUE(life.sched.demon_lines()._inj_sect_drift(life.events).empty());
  EXPECT_TRUE(json::has(life.events.qi_state, "drift_notify")) << "kept while the demon path holds the life";
  // A tier without lines of its own gives an empty string.
  EXPECT_EQ(DemonLines::_sect_tier_flavor("red", 0), "");
}

// A sect that rises again and again is told each scene of its rise once before
// any comes back, even where the history count would land on the same one: the
// count moves by five between the notices, as many as there are scenes.
TEST(SectDriftNotice, EachSceneOfTheRiseIsToldOnceBeforeAnyComesBack) {
  LureLife life(2);
  const Json& texts = json::array_ref(json::object_ref(DemonLines::_load_sect_drift_notices(), "up"), "texts");
  ASSERT_EQ(texts.size(), 5u);
  std::set<std::string> told;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    life.events.qi_state["drift_notify"] = Json{{"dir", "up"}, {"to", "purple"}};
    const Json card = test::card_of(life.sched.demon_lines()._inj_sect_drift(life.events));
    // `insert` reports false in `second` when the text was already there, so a repeated scene
    // fails on the notice that repeats it.
    EXPECT_TRUE(told.insert(json::get_string(card, "description_template")).second) << "notice " << n;
    for (int k = 0; k < 4; ++k) life.state.note_event_presented();
  }
  // Every scene told, the round starts again.
  life.events.qi_state["drift_notify"] = Json{{"dir", "up"}, {"to", "purple"}};
  const Json again = test::card_of(life.sched.demon_lines()._inj_sect_drift(life.events));
  // Any scene may open the new round, so the check asks for a known one and not for the first.
  EXPECT_TRUE(told.count(json::get_string(again, "description_template")));
}

// The tier line tells the way the sect moved: a fall to the first rank is no
// rise to it, and a rise to the second is no fall to it.
TEST(SectDriftNotice, TheTierLineTellsWhetherTheSectRoseOrFellToIt) {
  // `said` must appear in the line and `not_said` must not, the latter being wording that belongs
  // to the opposite movement.
  struct Case {
    const char* tier;
    bool moved_down;
    const char* said;
    const char* not_said;
  };
  for (const Case& c : {Case{"purple", true, "一流", "已列一流"}, Case{"purple", false, "一流", "跌"},
                        Case{"blue", false, "二流", "退居"}, Case{"blue", true, "二流", "升"}})
    for (std::size_t turn = 0; turn < 4; ++turn) {
      // Four turns are asked for each tier and direction, so the check does not rest on a single
      // wording.
      const std::string line = DemonLines::_sect_tier_flavor(c.tier, turn, c.moved_down);
      EXPECT_NE(line.find(c.said), std::string::npos) << c.tier << " " << c.moved_down << " " << line;
      EXPECT_EQ(line.find(c.not_said), std::string::npos) << c.tier << " " << c.moved_down << " " << line;
    }
}

}  // namespace
}  // namespace xianlu
