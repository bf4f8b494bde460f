// The one-off chain cards on the shipped content: gearing by role and ratio,
// the beast roll, the demon trial's thresholds, bell and slot placement, the
// calamity and the mortal heart, and the demon path's awakening gate.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/log.h"
#include "core/random.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"
#include "event/demon/demon_lines.h"
#include "event/settlement/event_settlement.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

// A life with its demon, calamity and mortal heart controlled by the test. A test raises one stat
// to its line, calls one check of the demon lines directly and reads which card id landed in a
// realm's chain slot. Demon and cultivation start at zero so that nothing is due by accident, and
// the Dao is initiated because the mortal heart comes to initiates alone.
struct ChainLife : test::SchedulerLife {
  explicit ChainLife(std::int64_t realm) : SchedulerLife(realm, 200) {
    pools.initialize();
    set_stat("lifespan", 400);
    set_stat("cultivation", 0);
    set_stat("inner_demon", 0);
    state.get_character_ref()["dao_initiated"] = true;
  }
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  std::int64_t stat(const char* s) const { return state.get_stat(s); }
  // Ids of a lane pool's events, optionally of one gearing role only.
  std::vector<std::string> ids_of(const Json& pool, std::string_view role = "") const {
    // An empty role takes the whole pool, which is how pools without gearing roles are listed.
    std::vector<std::string> out;
    for (const Json& e : pool)
      if (role.empty() || json::get_string(e, "gearing_role") == role) out.push_back(json::get_string(e, "id"));
    return out;
  }
  // Marks the ids as played without presenting them, the quick way to run a pool dry.
  void play_all(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) events.played_ids.add(id);
  }
  // An empty string means the slot is free. The id is copied, so it stays valid after the chain is
  // cleared.
  std::string slot(int realm) const {
    return std::string(events.chain(realm).event_id());
  }
  // Puts the bell straight into the possessions; the bell test first confirms that the relic
  // lookup finds it there.
  void give_bell() {
    state.get_character_ref()["possessions"].push_back(
        Json{{"id", PossessionDefinitions::PURE_HEART_BELL}, {"name", "清心铃"}, {"content_type", "relics"}});
  }
};

// Shared by the tests that compare an armed or offered id with the pool it should come from.
bool listed_in(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// 问天之前 tells a tribulation near at hand, which the void root, a guest on
// its way home, never stands: its gate keeps that root away, and only that one.
TEST(GearingRoll, TheHeavenAskingChoiceComesToEveryRootButTheVoids) {
  const std::string card = "event:v19.st.gearing_choice.heaven_ask";
  for (std::string_view talent : TalentDefinitions::ALL_TALENT_IDS) {
    // A fresh life per root keeps played ids and earlier answers from leaking into the next one.
    ChainLife life(5);
    life.state.get_character_ref()["talent_id"] = std::string(talent);
    std::vector<std::string> offered;
    for (const Json* e : life.pools.available_gearing(5, "choice", life.events.played_ids, false))
      offered.push_back(json::get_string(*e, "id"));
    // Compared as two booleans, so the test fails both when the void root is offered the card and
    // when another root is denied it.
    EXPECT_EQ(listed_in(offered, card), talent != TalentDefinitions::TALENT_XULINGGEN) << talent;
  }
}

// So do the thunder's first knock on the nascent soul's door and the trial
// clouds over a spirit transformation, each in the lane that deals it.
TEST(GearingRoll, TheTribulationsForewarningsPassEveryRootButTheVoids) {
  // Each pair names a lane pool and the card to look for in it. Both pools are read through a life
  // of the top realm, so only the root changes between the lives compared.
  const std::pair<const char*, const char*> cards[] = {
      {"ys_kalpa", "event:v19.ys.kalpa.heaven.first_thunder"},
      {"st_regular", "event:v19.st.regular.heavens_judgment_rehearsal"},
  };
  for (const auto& [pool, card] : cards) {
    for (std::string_view talent : TalentDefinitions::ALL_TALENT_IDS) {
      ChainLife life(5);
      life.state.get_character_ref()["talent_id"] = std::string(talent);
      std::vector<std::string> dealt;
      for (const Json* e : life.pools.unplayed_events(life.pools.pool(pool), life.events.played_ids,
                                                      life.state.get_origin_id(), "", false))
        dealt.push_back(json::get_string(*e, "id"));
      EXPECT_EQ(listed_in(dealt, card), talent != TalentDefinitions::TALENT_XULINGGEN) << card << " " << talent;
    }
  }
}

// The skill card falls due at a tenth of the realm's cultivation threshold and the choice card at
// half. With a threshold of 1000, 99 arms nothing, 100 arms a skill, and 500 still arms the skill
// first. The choice comes at 500 only when no skill card is left, and at 499 neither does.
TEST(GearingRoll, EachRoleArmsOnceAtItsRatioAndAMissingRoleWaits) {
  struct Case {
    const char* what;
    int realm;
    std::int64_t cultivation;
    bool skills_played;  // the realm's skill gearing offers nothing
    bool demon_path;
    std::string role;  // the role armed, "" for none
  };
  const std::int64_t t2 = NumericModel::get_transition_cultivation_threshold(2, true);
  // The top realm has no next transition to measure against, so its tenth is taken from the
  // terminal cap.
  const std::int64_t cap = NumericModel::get_st_terminal_cap();
  const std::vector<Case> cases = {
      {"below the skill ratio", 2, t2 / 10 - 1, false, false, ""},
      {"at the skill ratio", 2, t2 / 10, false, false, "skill"},
      {"skill first when both are due", 2, t2 / 2, false, false, "skill"},
      {"choice while skill offers nothing", 2, t2 / 2, true, false, "choice"},
      {"no choice below its ratio", 2, t2 / 2 - 1, true, false, ""},
      {"the top realm measures against the cap", 5, cap / 10 - 1, false, false, ""},
      {"the top realm's skill at a tenth of the cap", 5, cap / 10, false, false, "skill"},
      {"the demon path draws its own", 4, 1500, false, true, "skill"},
      {"never in the qi realm", 1, 100000, false, false, ""},
  };
  for (const Case& c : cases) {
    ChainLife life(c.realm);
    life.set_stat("cultivation", c.cultivation);
    if (c.demon_path) life.state.add_tag("魔道中人");
    const Json& pool = life.pools.gearing_pool_for(c.realm);
    // Runs the skill role dry so that the choice role gets its turn.
    if (c.skills_played) life.play_all(life.ids_of(pool, "skill"));
    life.sched.demon_lines()._maybe_roll_gearing(life.events, life.pools);
    const std::string id = life.slot(c.realm);
    // Records are keyed by the realm number written as a string.
    const Json& record = json::object_ref(life.events.gearing_state, std::to_string(c.realm));
    if (c.role.empty()) {
      EXPECT_TRUE(id.empty()) << c.what;
      continue;
    }
    EXPECT_TRUE(listed_in(life.ids_of(pool, c.role), id)) << c.what << ": " << id;
    // The id counts as played from the moment it is armed, before the player has seen the card.
    EXPECT_TRUE(life.events.played_ids.has(id)) << c.what;
    // A role is done only when it armed a card. In the case where skill offers nothing,
    // `skill_done` stays false, so skill may still come later.
    EXPECT_EQ(json::get_bool(record, "skill_done"), c.role == "skill") << c.what;
    EXPECT_EQ(json::get_bool(record, "choice_done"), c.role == "choice") << c.what;
    // A life on the demon path has to draw a card written for it, not an ordinary one of the same
    // role.
    if (c.demon_path) { EXPECT_TRUE(EventPool::event_addressed_to_demon(life.pools.find_ys_event_by_id(id))) << id; }
  }
}

TEST(GearingRoll, AnArmedSlotHoldsItBackAndADoneRoleNeverComesAgain) {
  ChainLife life(3);
  // Full cultivation puts both roles over their ratios, so the occupied slot is all that holds
  // them back in the first call.
  life.set_stat("cultivation", NumericModel::get_transition_cultivation_threshold(3, true));
  life.events.chain(3).set_event("event:v19.gc.regular.something");
  life.sched.demon_lines()._maybe_roll_gearing(life.events, life.pools);
  EXPECT_EQ(life.slot(3), "event:v19.gc.regular.something");
  std::set<std::string> armed;
  // Two beats would be enough for the two roles; the other two show that nothing more is armed
  // once both are done.
  for (int beat = 0; beat < 4; ++beat) {
    life.events.chain(3).clear_event();
    life.sched.demon_lines()._maybe_roll_gearing(life.events, life.pools);
    if (!life.slot(3).empty()) armed.insert(life.slot(3));
  }
  EXPECT_EQ(armed.size(), 2u) << "one skill and one choice card in the realm";
}

// A role left with nothing is asked again every card; what it read moving
// on opens it, however often it was found dry before.
TEST(GearingRoll, ADryRoleOpensAgainWhenWhatItReadMoves) {
  struct Case {
    const char* what;
    int realm;
    const char* role;
    std::vector<const char*> played;  // with the life's tags and root below, the role offers nothing
    std::vector<const char*> tags;
    const char* talent;
    // Changes one thing the offer depends on: played ids, a tag, the path or the root.
    std::function<void(ChainLife&)> move;
  };
  const std::vector<Case> cases = {
      {"a fresh list of played ids", 2, "skill",
       {"event:v19.fd.gearing_skill.old_art_slow", "event:v19.fd.gearing_skill.first_artifact"}, {}, "danlinggen",
       [](ChainLife& l) { l.events.played_ids.clear(); }},
      {"a tag that shut one out taken away", 4, "skill", {"event:v19.ys.gearing_skill.law_glimpse"}, {"元婴离体"},
       "danlinggen", [](ChainLife& l) { l.state.remove_tag("元婴离体"); }},
      {"the demon path taken", 4, "skill",
       {"event:v19.ys.gearing_skill.law_glimpse", "event:v19.ys.gearing_skill.infant_travel"}, {}, "danlinggen",
       [](ChainLife& l) { l.state.add_tag("魔道中人"); }},
      {"another root", 5, "choice", {"event:v19.st.gearing_choice.dao_or_sect"}, {}, "xulinggen",
       [](ChainLife& l) { l.state.get_character_ref()["talent_id"] = "danlinggen"; }},
  };
  for (const Case& c : cases) {
    ChainLife life(c.realm);
    life.state.get_character_ref()["talent_id"] = c.talent;
    for (const char* tag : c.tags) life.state.add_tag(tag);
    for (const char* id : c.played) life.events.played_ids.add(id);
    // Reads the life by reference at the time of the call, so the same question can be put before
    // and after the move.
    const auto offered = [&] { return life.pools.available_gearing(c.realm, c.role, life.events.played_ids, false); };
    // Asking twice makes sure a dry answer has already been given. If that answer were kept
    // without regard to what it was read from, the last check would fail.
    for (int ask = 0; ask < 2; ++ask) EXPECT_TRUE(offered().empty()) << c.what << ", ask " << ask;
    c.move(life);
    EXPECT_FALSE(offered().empty()) << c.what;
  }
}

TEST(BeastRoll, OneRollPerRealmFromTheThirdCardAndABeastLeavesItsCompanion) {
  int came = 0, missed = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ChainLife life(1);
    // Seeded after the life is built, so random draws made during setup cannot shift the roll, and
    // each seed gives the same result on every run.
    seed_global_rng(seed);
    // The count starts from zero: 1 is the second card of the realm, still too early, and 2 is the
    // third. The early call must leave `beast_rolled` unset, or the realm would lose its roll.
    life.events.realm_turn_count = 1;
    life.sched.demon_lines()._maybe_roll_beast(life.events, life.pools);
    ASSERT_FALSE(json::get_bool(life.events.qi_state, "beast_rolled")) << "too early in the realm";
    life.events.realm_turn_count = 2;
    life.sched.demon_lines()._maybe_roll_beast(life.events, life.pools);
    ASSERT_TRUE(json::get_bool(life.events.qi_state, "beast_rolled"));
    const std::string id = life.slot(1);
    // The roll is spent either way; an empty slot means no beast came.
    if (id.empty()) {
      ++missed;
    } else {
      ++came;
      EXPECT_TRUE(listed_in(life.ids_of(life.pools.beast_pool_for(1)), id));
      EXPECT_TRUE(life.events.played_ids.has(id));
    }
    // The slot is freed first, so its staying empty after the next call shows that the roll is
    // spent and not merely that the slot was taken.
    life.events.chain(1).clear_event();
    life.sched.demon_lines()._maybe_roll_beast(life.events, life.pools);
    EXPECT_TRUE(life.slot(1).empty()) << "the realm's roll is spent";
  }
  // At about one in seven, forty seeds should bring around six beasts, so both checks have wide
  // room.
  EXPECT_GT(came, 0);
  EXPECT_GT(missed, came) << "a beast comes about one time in seven";
}

// The first trial of a realm normally comes at 25 and the second at 30, and after two the realm
// has no more. A flawed core lowers the first line to 20 and a faint infant to 18, each in its own
// realm. Once any trial has been played that relief is gone: with one played, 24 arms nothing and
// 25 does.
TEST(DemonTrial, TheFirstTrialsLineFallsForAFlawedCoreUntilAnyTrialIsPlayed) {
  struct Case {
    const char* what;
    int realm;
    std::vector<std::string> tags;
    bool one_played;
    std::int64_t used;
    std::int64_t demon;
    bool armed;
  };
  const std::vector<Case> cases = {
      {"a plain life below the line", 3, {}, false, 0, 24, false},
      {"a plain life at the line", 3, {}, false, 0, 25, true},
      {"a flawed core at 20", 3, {"假丹之瑕"}, false, 0, 20, true},
      {"a flawed core below 20", 3, {"假丹之瑕"}, false, 0, 19, false},
      {"a flawed core after a played trial", 3, {"假丹之瑕"}, true, 0, 24, false},
      {"a flawed core after a played trial, at 25", 3, {"假丹之瑕"}, true, 0, 25, true},
      {"the second trial of the realm", 3, {"假丹之瑕"}, true, 1, 29, false},
      {"the second trial at 30", 3, {"假丹之瑕"}, true, 1, 30, true},
      {"the realm's trials are used up", 3, {}, false, 2, 60, false},
      {"a faint infant at 18", 4, {"虚影婴成"}, false, 0, 18, true},
      {"a flawed core is no flaw below its realm", 2, {"假丹之瑕"}, false, 0, 20, false},
      {"a mortal's own trials", 0, {}, false, 0, 25, true},
  };
  for (const Case& c : cases) {
    ChainLife life(c.realm);
    for (const std::string& t : c.tags) life.state.add_tag(t);
    // Any trial will do, even one from a lower realm's list, since the relief looks at whether one
    // was played at all.
    if (c.one_played) life.events.played_ids.add(life.ids_of(life.pools.pool("fd_demon_trial")).front());
    if (c.used) life.events.demon_trials_used[c.realm] = c.used;
    life.set_stat("inner_demon", c.demon);
    life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
    // Looks at all the chains, because the card may wait in another realm's slot than the life's
    // own; a mortal's trial sits in the qi slot.
    EXPECT_EQ(EventScheduler::any_realm_chain_occupied(life.events), c.armed) << c.what;
    // The use is counted when the trial is armed, not when it is answered.
    if (c.armed) { EXPECT_EQ(life.events.demon_trials_used[c.realm], c.used + 1) << c.what; }
  }
}

// A gearing card armed at its ratio and closed by a standing won before it shows
// (an inner disciple is not asked whether to found a gate) is dropped unseen;
// still open, it shows.
TEST(GearingRoll, ACardClosedSinceItWasArmedIsDroppedUnseen) {
  const std::string found_lineage = "event:v19.gc.gearing_choice.found_lineage";
  for (const bool closed : {false, true}) {
    ChainLife life(3);
    // Armed by hand while the card is still allowed; the tag added afterwards is what closes it.
    life.events.chain(3).set_event(found_lineage);
    if (closed) life.state.add_tag("内门弟子");
    const Json shown = life.sched.upper_realms()._present_gc_chain_event(life.events, life.pools);
    const std::string id = json::get_string(json::object_ref(shown, "event"), "id");
    EXPECT_EQ(id == found_lineage, !closed) << (closed ? "closed" : "open");
    // The dropped card must also leave the slot, because an occupied slot holds back the cards
    // waiting to be armed. The check asks only that this id is gone, whatever may follow it.
    if (closed) { EXPECT_NE(life.slot(3), found_lineage); }
  }
}

// With the other lists played out, the foundation list alone still has trials. Its card takes slot
// 2, while the use is counted under realm 4, where the life stands.
TEST(DemonTrial, ALowerRealmsTrialGoesToItsOwnSlotAndCountsWhereItWasArmed) {
  ChainLife life(4);
  life.play_all(life.ids_of(life.pools.pool("ys_demon_trial")));
  life.play_all(life.ids_of(life.pools.pool("gc_demon_trial")));
  life.play_all(life.ids_of(life.pools.pool("qi_demon_trial")));
  life.set_stat("inner_demon", 26);
  life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
  const std::string id = life.slot(2);
  EXPECT_TRUE(listed_in(life.ids_of(life.pools.pool("fd_demon_trial")), id)) << id;
  EXPECT_TRUE(life.slot(4).empty());
  EXPECT_EQ(life.events.demon_trials_used[4], 1);
  EXPECT_EQ(life.events.demon_trials_used.count(2), 0u);
  // Every trial of the realm's lists played: the check is over for good.
  life.play_all(life.ids_of(life.pools.pool("fd_demon_trial")));
  // The slot is freed, one use is left and 90 is far over the second line, so the empty lists are
  // the one thing that can keep a trial away here.
  life.events.chain(2).clear_event();
  life.set_stat("inner_demon", 90);
  life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
  EXPECT_FALSE(EventScheduler::any_realm_chain_occupied(life.events));
}

TEST(DemonTrial, TheBellPushesTheDemonUnderTheLineOnceAndAStainedBodyOnlyHearsItSink) {
  {
    ChainLife life(3);
    life.give_bell();
    ASSERT_TRUE(life.state.relics().has_relic(PossessionDefinitions::PURE_HEART_BELL));
    // At 50 the bell's strength of 20 would leave 30, still on or over the trial's line. The value
    // is therefore capped one under that line, at 24, which is a drop of 26.
    life.set_stat("inner_demon", 50);
    // The capture has to exist before the check runs, or the bell's log line would be missed.
    LogCapture log;
    life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
    EXPECT_EQ(life.stat("inner_demon"), NumericModel::get_demon_trial_threshold() - 1) << "capped under the line";
    EXPECT_FALSE(EventScheduler::any_realm_chain_occupied(life.events)) << "no trial in the same call";
    EXPECT_FALSE(life.state.relics().has_relic(PossessionDefinitions::PURE_HEART_BELL));
    EXPECT_EQ(log.count("[bell_trigger] demon_at_trigger=50 threshold=30 reduction=20"), 1);
    const Json history = life.state.get_character()["history"];
    ASSERT_FALSE(history.empty());
    // The newest history entry carries the chip, and it shows the fixed 20 and not the real drop.
    const Json& chip = history.back()["chips"][0];
    EXPECT_EQ(chip["text"], "心魔 −20") << "the bell's own strength, not the 26 it took";
    EXPECT_EQ(chip["delta"], -20);
  }
  {
    ChainLife life(3);
    life.give_bell();
    life.state.add_tag("魔染道基");
    life.set_stat("inner_demon", 30);
    // The size is taken before the check, so one added entry can be told from whatever the history
    // already held.
    const std::size_t before = life.state.get_character()["history"].size();
    life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
    EXPECT_TRUE(life.state.is_bell_muted_noticed());
    EXPECT_TRUE(life.state.relics().has_relic(PossessionDefinitions::PURE_HEART_BELL)) << "a deaf bell is not spent";
    EXPECT_EQ(life.state.get_character()["history"].size(), before + 1);
    EXPECT_TRUE(EventScheduler::any_realm_chain_occupied(life.events)) << "the trial still comes";
    // All the slots a trial of this life could be waiting in are freed. Otherwise the second call
    // would stop at the occupied chain and prove nothing about the notice.
    life.events.chain(3).clear_event();
    life.events.chain(2).clear_event();
    life.events.chain(1).clear_event();
    life.sched.demon_lines()._run_demon_trial_check(life.events, life.pools);
    EXPECT_EQ(life.state.get_character()["history"].size(), before + 1) << "the notice comes once a life";
  }
}

// A card in the qi slot blocks checks made for a foundation life, so the rule covers every realm's
// chain and not the life's own alone.
TEST(StatChains, NothingIsArmedWhileAnyRealmChainRuns) {
  using Check = void (DemonLines::*)(EventState&, EventPool&);
  // The three checks share one signature, so member pointers let the same body run for each.
  const std::pair<const char*, Check> checks[] = {{"trial", &DemonLines::_run_demon_trial_check},
                                                  {"calamity", &DemonLines::_run_calamity_check},
                                                  {"mortal heart", &DemonLines::_run_mortal_heart_check}};
  for (const auto& [what, check] : checks) {
    ChainLife life(2);
    life.give_bell();
    // At 60 the bell would have rung and brought the demon down to 24. The unchanged 60 below
    // shows that the chain test comes before the bell.
    for (const char* s : {"inner_demon", "calamity", "mortal_heart"}) life.set_stat(s, 60);
    life.events.chain(1).set_event("v19_foundation_ceremony_complete");
    (life.sched.demon_lines().*check)(life.events, life.pools);
    EXPECT_TRUE(life.slot(2).empty()) << what;
    EXPECT_EQ(life.stat("inner_demon"), 60) << what << ": the bell stays quiet too";
  }
}

TEST(StatChains, ACalamityComesAtItsLineUntilThePoolIsUsedUp) {
  ChainLife life(2);
  life.set_stat("calamity", NumericModel::get_calamity_threshold() - 1);
  life.sched.demon_lines()._run_calamity_check(life.events, life.pools);
  EXPECT_TRUE(life.slot(2).empty());
  life.set_stat("calamity", NumericModel::get_calamity_threshold());
  const std::vector<std::string> pool = life.ids_of(life.pools.pool("fd_calamity"));
  std::set<std::string> seen;
  // One round more than there are cards: a pool of three gets four rounds, and the last one finds
  // nothing left to arm. The stat stays at its line throughout, so only the played ids limit what
  // comes.
  for (std::size_t i = 0; i <= pool.size(); ++i) {
    life.sched.demon_lines()._run_calamity_check(life.events, life.pools);
    if (!life.slot(2).empty()) seen.insert(life.slot(2));
    life.events.chain(2).clear_event();
  }
  // Equal sets mean that every card of the pool came and none from outside it.
  EXPECT_EQ(seen, std::set<std::string>(pool.begin(), pool.end()));
}

// All four lives stand exactly on the line, so the tag or the missing initiation decides whether a
// card is armed.
TEST(StatChains, TheMortalHeartComesOncePerPoolAndNeverToThoseWhoCutTheirTies) {
  struct Case {
    const char* what;
    std::string tag;
    bool initiated;
    bool armed;
  };
  for (const Case& c : std::vector<Case>{{"an initiate", "", true, true},
                                         {"ties cut", "斩断尘缘", true, false},
                                         {"a retiree", "散功归凡", true, false},
                                         {"before the Dao", "", false, false}}) {
    ChainLife life(2);
    if (!c.tag.empty()) life.state.add_tag(c.tag);
    life.state.get_character_ref()["dao_initiated"] = c.initiated;
    life.set_stat("mortal_heart", NumericModel::get_mortal_heart_threshold());
    life.sched.demon_lines()._run_mortal_heart_check(life.events, life.pools);
    EXPECT_EQ(!life.slot(2).empty(), c.armed) << c.what;
    if (!c.armed) continue;
    // The mark is kept per pool, under the pool's prefix, and is set when the card is armed.
    EXPECT_TRUE(json::get_bool(life.events.mortal_heart_fired, "fd"));
    // With the slot free again, the mark is what keeps the second card away.
    life.events.chain(2).clear_event();
    life.sched.demon_lines()._run_mortal_heart_check(life.events, life.pools);
    EXPECT_TRUE(life.slot(2).empty()) << "once per pool";
  }
}

// The first call notes the entry into the realm and arms the awakening with its choices already
// drawn. The second awakening needs the cultivation of the realm's threshold and a free slot;
// until the first card leaves, the gate changes nothing.
TEST(DemonShentongGate, TheFirstAwakeningOffersDemonAbilitiesAndTheSecondWaitsForAFreeSlot) {
  ChainLife life(4);
  life.state.add_tag("魔道中人");
  life.sched.demon_lines()._run_demon_shentong_gate(life.events);
  EXPECT_TRUE(json::get_bool(life.events.ys_state, "entered_ys"));
  ASSERT_EQ(life.slot(4), EventScheduler::YS_SHENTONG_CHAIN_ID);
  // Names are gathered from the loaded demon list, so the test follows the content when abilities
  // are added or renamed.
  std::set<std::string> demon_names;
  for (const Json& e : json::array_ref(UpperRealmLines::_load_shentong(), "demon_shentong"))
    demon_names.insert(json::get_string(e, "name"));
  for (const Json& pick : life.events.ys_state["shentong_choices"])
    EXPECT_TRUE(demon_names.count(json::get_string(pick, "name"))) << pick.dump();
  EXPECT_FALSE(json::get_string(life.events.ys_state, "shentong_text").empty());
  life.set_stat("cultivation", NumericModel::get_transition_cultivation_threshold(4, true));
  life.sched.demon_lines()._run_demon_shentong_gate(life.events);
  EXPECT_EQ(life.slot(4), EventScheduler::YS_SHENTONG_CHAIN_ID) << "the first card still waits";
  // Stands in for the player's answer to the first card, so the next call can arm the second.
  life.events.chain(4).clear_event();
  life.sched.demon_lines()._run_demon_shentong_gate(life.events);
  EXPECT_EQ(life.slot(4), EventScheduler::YS_SHENTONG_ECHO_CHAIN_ID);
}

// Follows a card the whole way: a check arms it, the scheduler's next turn shows it, and settling
// the first choice frees its slot. The calamity is tried in each realm from qi to the top, and the
// mortal is covered by the demon trial.
TEST(StatChains, AnArmedCardIsShownByItsRealmsChainAndItsAnswerFreesTheSlot) {
  using Check = void (DemonLines::*)(EventState&, EventPool&);
  struct Case {
    int realm;
    const char* stat;
    Check check;
  };
  const Check calamity = &DemonLines::_run_calamity_check;
  const std::vector<Case> cases = {{0, "inner_demon", &DemonLines::_run_demon_trial_check},
                                   {1, "calamity", calamity},
                                   {2, "calamity", calamity},
                                   {3, "calamity", calamity},
                                   {4, "calamity", calamity},
                                   {5, "calamity", calamity}};
  for (const Case& c : cases) {
    ChainLife life(c.realm);
    // Declared after the life it works on, so it is destroyed first.
    EventSettlement settle{life.state};
    // The fixture initiates every life, but a mortal has not entered the Dao.
    if (c.realm == 0) life.state.get_character_ref()["dao_initiated"] = false;
    life.set_stat(c.stat, 30);
    (life.sched.demon_lines().*c.check)(life.events, life.pools);
    const int slot = std::max(1, c.realm);  // a mortal's trial waits in the qi slot
    const std::string id = life.slot(slot);
    ASSERT_FALSE(id.empty()) << c.realm;
    ASSERT_FALSE(life.next().empty()) << c.realm;
    // The card shown has to be the very one armed, not another that happened to be due this turn.
    EXPECT_EQ(life.sched.current_event["id"], id) << c.realm;
    settle.resolve_choice(life.sched.current_kind, life.sched.current_event, 0, life.events, life.pools, life.sched);
    // Asks only that the answered card has left the slot, not that the slot is empty.
    EXPECT_NE(life.slot(slot), id) << c.realm << " " << life.sched.current_kind;
  }
}

TEST(StatChains, AMortalHeartCardArmedYearsAgoIsShownOnlyWithinItsAges) {
  // The card is armed when the heart crosses its line but shown only when the
  // qi slot's turn comes, which may be years on.
  const std::string id = "event:v19.qi.mortal_heart.mother_calls";
  struct Case {
    std::int64_t age;
    bool shown;
  };
  // The ages sit on both sides of the card's upper bound: 60 is still shown and 65 is not.
  for (const Case& c : std::vector<Case>{{50, true}, {60, true}, {65, false}}) {
    ChainLife life(1);
    life.state.get_character_ref()["age"] = c.age;
    life.events.chain(1).set_event(id);
    // Sets the mark that arming would have set, so the test can see whether a dropped card gives
    // it back.
    life.events.mortal_heart_fired["qi"] = true;
    life.next();
    EXPECT_EQ(json::get_string(life.sched.current_event, "id") == id, c.shown) << c.age;
    if (c.shown) continue;
    // A card that is too late is removed without being shown and its pool's mark is cleared. Were
    // the mark kept, the realm would have used up its mortal heart on a card nobody saw.
    EXPECT_NE(life.slot(1), id) << c.age;
    EXPECT_FALSE(json::get_bool(life.events.mortal_heart_fired, "qi")) << "the realm may arm another card";
  }
}

}  // namespace
}  // namespace xianlu
