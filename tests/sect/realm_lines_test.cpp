// The foundation checks, the companion's doom and echo rolls, the Dao titles
// and the realm chain cards from foundation to spirit transformation.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "core/random.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/settlement/event_settlement.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

// The common start for these tests: a character with a chosen realm, origin and talent, loaded
// pools, 500 years of lifespan and no cultivation. Tests then raise cultivation themselves to the
// share they need. Those that must see both outcomes of a roll pass a range of seeds.
struct RealmLife : test::SchedulerLife {
  EventSettlement settle{state};
  RealmLife(std::int64_t realm, const std::string& origin, const std::string& talent, std::uint64_t seed = 7)
      : SchedulerLife(realm, 30, Json{{"origin_id", origin}}, seed) {
    pools.initialize();
    state.get_character_ref()["talent_id"] = talent;
    set_stat("lifespan", 500);
    set_stat("cultivation", 0);
  }
  // Writes straight into the character's JSON instead of going through GameState::set_stat, so the
  // number stands as given, with no handling by the state in between.
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  // Tests place cultivation at a share of this threshold rather than at a literal number, so they
  // keep their meaning when the tuning changes. It depends on whether the Dao has been initiated,
  // so it is read from the life in use.
  std::int64_t fd_threshold() const { return NumericModel::get_transition_cultivation_threshold(2, state.is_dao_initiated()); }
  // Membership is kept in qi_state in later realms too, so tests in realms 2, 3 and 4 join through
  // the same three fields.
  void join(const char* tier) {
    events.qi_state["sect_joined"] = true;
    events.qi_state["sect_name"] = "青云门";
    events.qi_state["sect_tier"] = tier;
  }
};

// Three calls of the same check, with chain 2 emptied between them, show the order of claims on
// that one slot: first the last stand, then the entry with its appointment, and last the spouse
// roll. A claim that finds the slot taken waits for a later call.
TEST(FoundationChecks, AStuckFirstCheckArmsTheLastStandAndPostponesTheAppointment) {
  RealmLife life(2, "hanmen", "danlinggen");
  life.join("purple");
  // One year left with no cultivation is what makes the first check count the character as stuck.
  life.set_stat("lifespan", 1);
  Json& fd = life.events.fd_state;
  life.sched.sect_lines()._run_fd_phase_checks(life.events, life.pools);
  EXPECT_EQ(life.events.chain(2).event_id(), EventScheduler::FD_LAST_STAND_PROMPT_ID);
  EXPECT_FALSE(json::get_bool(fd, "entered_fd"));
  // Clearing by hand stands in for the player settling the card. The prompt is not armed a second
  // time, so the next call gets past it to the appointment.
  life.events.chain(2).clear_event();
  life.sched.sect_lines()._run_fd_phase_checks(life.events, life.pools);
  EXPECT_TRUE(json::get_bool(fd, "entered_fd"));
  EXPECT_EQ(life.events.chain(2).event_id(), "event:v19.fd.sect.appointment");
  // Entering with a purple sect leaves two role cards and one ceremony owed. The appointment heads
  // are all marked as played, not just the one armed, so no other head can follow it.
  EXPECT_EQ(json::get_int(fd, "sect_role_pending"), 2);
  EXPECT_EQ(json::get_int(fd, "sect_ceremony_pending"), 1);
  for (std::string_view id : EventScheduler::FD_SECT_APPOINTMENT_HEAD_IDS) EXPECT_TRUE(life.events.played_ids.has(id));
  EXPECT_FALSE(json::get_bool(fd, "spouse_roll_done")) << "the spouse roll waits while the head holds the slot";
  life.events.chain(2).clear_event();
  life.sched.sect_lines()._run_fd_phase_checks(life.events, life.pools);
  EXPECT_TRUE(json::get_bool(fd, "spouse_roll_done"));
}

// The other openings are marked done or played beforehand, which leaves the fame opening as the
// one this milestone can arm. The same milestone is then rolled twice, with nothing changed
// between but the expectation, from 2 to 3.
TEST(FoundationChecks, TheFameOpeningWaitsForTheExpectationAndThenGivesFame) {
  RealmLife life(2, "sect_heaven_chosen", "danlinggen");
  life.join("orange");
  Json& fd = life.events.fd_state;
  fd["entered_fd"] = true;
  fd["spouse_roll_done"] = true;
  fd["spouse_second_roll_done"] = true;
  fd["fd_last_stand_prompted"] = true;
  life.events.played_ids.add("event:v19.fd.tianjiao.master.open");
  // The added 1 makes up for the cast, which drops the fraction. With a threshold of 1003, a fifth
  // is 200.6 and would be cut to 200, just short of the milestone; 201 is past it.
  life.set_stat("cultivation", static_cast<std::int64_t>(static_cast<double>(life.fd_threshold()) * 0.2) + 1);
  std::int64_t expectation = 2;
  // The expectation is captured by reference, so raising the local variable later changes what the
  // ledger reports without installing a new reader. Any other key gets an empty object.
  life.sched.text_pipeline().origin_ledger_reader = [&](std::string_view key) {
    return key == "cangzhuo_ledger" ? Json{{"expectation", expectation}} : Json::object();
  };
  life.sched.sect_lines()._roll_fd_line_milestones(life.events, life.pools, "tianjiao");
  EXPECT_EQ(life.events.chain(2).event_id(), "");
  // An unmet expectation must leave the milestone unmarked. Were "0.2" marked here, the second
  // call would skip it and the opening would be lost for good.
  EXPECT_FALSE(json::get_bool(json::object_ref(fd, "tianjiao_rolls"), "0.2")) << "the milestone is rolled again later";
  expectation = 3;
  life.sched.sect_lines()._roll_fd_line_milestones(life.events, life.pools, "tianjiao");
  ASSERT_EQ(life.events.chain(2).event_id(), EventScheduler::FD_TIANJIAO_FAME_OPEN_ID);
  EXPECT_FALSE(life.state.has_tag("盛名"));
  // The fame tag comes with presenting the card, not with arming it, which is why its absence is
  // checked just above and its presence after this call.
  const Json card = life.sched.sect_lines()._present_fd_chain_event(life.events, life.pools);
  EXPECT_EQ(card["status"], "event_ready");
  EXPECT_TRUE(life.state.has_tag("盛名"));
  EXPECT_EQ(life.sched.current_kind, "fd_chain");
}

// Both talents stand at the full threshold, so every milestone is within reach and the talent
// alone decides whether anything is rolled.
TEST(FoundationChecks, TheVoidRootRollsNoAssistMilestone) {
  for (const char* talent : {"xulinggen", "danlinggen"}) {
    RealmLife life(2, "hanmen", talent);
    life.set_stat("cultivation", life.fd_threshold());
    life.set_stat("fortune", 0);
    life.sched.sect_lines()._roll_core_milestones(life.events, life.pools);
    // A roll leaves one of two traces: a lost one is marked in the record, a won one arms the
    // chain. Both are tested, because either alone would miss the other outcome.
    const bool rolled = !json::object_ref(life.events.fd_state, "core_milestones_checked").empty() ||
                        life.events.chain(2).armed();
    EXPECT_EQ(rolled, std::string(talent) != "xulinggen") << talent;
  }
}

TEST(SpouseLine, AClosedLineRollsNeitherChanceAndAnOpenOneGetsOneMoreAtItsShare) {
  {
    RealmLife life(2, "hanmen", "danlinggen");
    // A rate of 0 makes the closed line certain. The tuning ends with this block, so the seeded
    // lives below run on the normal rates.
    test::ScopedTuning closed(R"({"fd_mechanics": {"spouse_line_open_rate": 0}})");
    Json& fd = life.events.fd_state;
    life.sched.sect_lines()._roll_spouse_entry(life.events, life.pools);
    EXPECT_FALSE(json::get_bool(fd, "spouse_line_open"));
    EXPECT_TRUE(json::get_bool(fd, "spouse_roll_done"));
    // With cultivation at the full threshold the second chance has no share left to wait for, so
    // the closed line is the only thing keeping the chain empty. The chance still counts as done.
    life.set_stat("cultivation", life.fd_threshold());
    life.sched.sect_lines()._roll_spouse_second_chance(life.events, life.pools);
    EXPECT_TRUE(json::get_bool(fd, "spouse_second_roll_done"));
    EXPECT_EQ(std::string(life.events.chain(2).event_id()), "");
  }
  // Counts the seeds on which the second chance won. It must end strictly between 0 and 30, which
  // shows a real chance: neither a certain opening nor a dead one.
  int armed = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    RealmLife life(2, "hanmen", "danlinggen", seed);
    life.set_stat("fortune", 30);
    Json& fd = life.events.fd_state;
    fd["spouse_line_open"] = true;
    fd["spouse_roll_done"] = true;  // the entry roll missed
    // Cut to a whole number, this is the first cultivation value that counts. With a threshold of
    // 1000 and a ratio of 0.5 it would be 500: 499 leaves the chance waiting and 500 rolls it.
    const std::int64_t share =
        static_cast<std::int64_t>(static_cast<double>(life.fd_threshold()) * NumericModel::get_fd_spouse_second_roll_ratio());
    life.set_stat("cultivation", share - 1);
    life.sched.sect_lines()._roll_spouse_second_chance(life.events, life.pools);
    EXPECT_FALSE(json::get_bool(fd, "spouse_second_roll_done")) << "below its share the chance waits";
    life.set_stat("cultivation", share);
    life.sched.sect_lines()._roll_spouse_second_chance(life.events, life.pools);
    EXPECT_TRUE(json::get_bool(fd, "spouse_second_roll_done"));
    const std::string slot = std::string(life.events.chain(2).event_id());
    // A missed roll leaves the slot empty and is no failure. A won one must hold the opening of
    // the variant recorded in fd_state, and the companion's gender is the opposite of the
    // character's.
    if (!slot.empty()) {
      ++armed;
      EXPECT_EQ(slot.rfind("event:v19.fd.spouse.", 0), 0u) << slot;
      EXPECT_NE(slot.find(".open"), std::string::npos) << slot;
      EXPECT_NE(slot.find(json::get_string(fd, "spouse_variant")), std::string::npos) << "the variant's own opening";
      EXPECT_EQ(fd["spouse_gender"], life.state.get_gender() == "male" ? "female" : "male");
    }
    life.events.chain(2).clear_event();
    // Draws from a copy of the generator, so the shared one does not move. If the spent chance
    // drew a number, the global generator's next value would differ from this one; comparing the
    // two catches a hidden draw that an empty slot would not reveal.
    const double next_draw = Rng(global_rng()).real();
    life.sched.sect_lines()._roll_spouse_second_chance(life.events, life.pools);
    EXPECT_EQ(std::string(life.events.chain(2).event_id()), "") << "the second chance is spent";
    EXPECT_DOUBLE_EQ(global_rng().real(), next_draw) << "and draws nothing";
  }
  EXPECT_GT(armed, 0);
  EXPECT_LT(armed, 30);
}

// The two lives have the same sect, tier and owed cards and differ in the tag 清修弟子. The first must
// get a role card at once, which lowers the count from 2 to 1; the second must get neither kind of
// sect card.
TEST(FoundationPool, OwedRoleCardsComeFirstAndAQuietDiscipleGetsNoSectCards) {
  RealmLife life(2, "hanmen", "danlinggen");
  life.join("purple");
  Json& fd = life.events.fd_state;
  fd["talent_beat_state"] = Json{{"foundation", true}};
  fd["sect_role_pending"] = 2;
  life.sched.sect_lines()._present_fd_pool_event(life.events, life.pools);
  EXPECT_EQ(json::get_string(life.sched.current_event, "lane"), "sect_role");
  EXPECT_EQ(json::get_int(fd, "sect_role_pending"), 1);

  RealmLife quiet(2, "hanmen", "danlinggen");
  quiet.join("purple");
  quiet.state.add_tag("清修弟子", "ming");
  quiet.events.fd_state["talent_beat_state"] = Json{{"foundation", true}};
  quiet.events.fd_state["sect_role_pending"] = 2;
  // One draw could miss the sect lanes by luck, so the absence is checked over 40 draws.
  for (int i = 0; i < 40; ++i) {
    quiet.sched.sect_lines()._present_fd_pool_event(quiet.events, quiet.pools);
    const std::string lane = json::get_string(quiet.sched.current_event, "lane");
    EXPECT_NE(lane, "sect_role") << i;
    EXPECT_NE(lane, "sect") << i;
  }
}

TEST(FoundationChecks, AnAssistMilestoneWonWithoutAnOpeningIsRolledAgain) {
  // A single seed proves nothing here, because a lost roll is marked and looks like ordinary
  // progress. One seed out of 20 with an unmarked milestone is enough to show that a won roll was
  // kept.
  bool kept_open = false;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    RealmLife life(2, "hanmen", "danlinggen", seed);
    life.set_stat("fortune", 40);
    // With each opening already played, a won roll has nothing to arm. That is the case under
    // test, and it is also why the chain must be empty on every seed.
    for (const Json& e : life.pools.pool("fd_core_open")) life.events.played_ids.add(json::get_string(e, "id"));
    const double first = NumericModel::get_core_chain_milestones().front();
    life.set_stat("cultivation",
                  static_cast<std::int64_t>(static_cast<double>(life.fd_threshold()) * first));
    life.sched.sect_lines()._roll_core_milestones(life.events, life.pools);
    EXPECT_EQ(std::string(life.events.chain(2).event_id()), "") << seed;
    // Only the first milestone is reached, so an empty record means it was won and kept.
    kept_open = kept_open || json::object_ref(life.events.fd_state, "core_milestones_checked").empty();
  }
  EXPECT_TRUE(kept_open) << "a won roll without an opening leaves its milestone for the next check";
}

// The shipped spirit-transformation file with the grudge line given an overture card.
std::string st_events_with_grudge_overture() {
  Json file = Json::parse(std::ifstream(test::repo_root() / "assets/data/v19/events_spirit_transformation.json"));
  // The loop runs over a copy of the events because its body appends to the original array.
  // Appending can move the array's storage, which would break the iteration.
  for (const Json& e : Json(file["events"]))
    if (e["id"] == "event:v19.st.doom.haunt.grudge.crisis") {
      // A full copy of the crisis card with just the id changed, so the overture meets the same
      // conditions as the crisis and its presence in the pool is the only new factor.
      Json overture = e;
      overture["id"] = "event:v19.st.doom.haunt.grudge.overture";
      file["events"].push_back(overture);
    }
  return file.dump();
}

// A tuning under which every companion's doom is a haunt trial.
constexpr const char* HAUNT_TRIALS_ONLY = R"({"theme_tree": {"spouse_doom": {
    "line_weights": {"tragedy": 0, "trial": 1, "joy": 0},
    "trial_cause_weights": {"battle": 0, "lifespan": 0, "bottleneck": 0, "zhoumo": 0, "family": 0,
                            "haunt": 1, "aid": 0, "dao_trial": 0}}}})";

// Runs once with the shipped events and once with the added overture. The tuning leaves a single
// non-zero weight for the line and one for the cause, so trial and haunt are certain and the
// checks need no range of seeds.
TEST(DoomLines, AHauntTrialAtTheTopRealmTakesTheGrudgeAndWaitsForItsTurn) {
  for (const bool overture : {false, true}) {
    SCOPED_TRACE(overture);
    // Optional, so that the changed file is put in place in one case only yet lasts for the whole
    // pass. It must be there before the life is built, since RealmLife loads the pools in its
    // constructor.
    std::optional<test::ShippedContentWith> content;
    if (overture)
      content.emplace("assets/data/v19/events_spirit_transformation.json", st_events_with_grudge_overture(),
                      EventPool::reset_for_tests);
    RealmLife life(5, "hanmen", "danlinggen");
    test::ScopedTuning tuning(HAUNT_TRIALS_ONLY);
    life.state.add_tag("道侣同修", "ming", "purple");
    Json& st = life.events.st_state;
    // The same call is made on turn 1 and on turn 2. The first must leave doom_done false,
    // otherwise the roll would be spent before its time and the second call would do nothing.
    life.events.realm_turn_count = 1;
    life.sched.sect_lines()._roll_st_doom(life.events, life.pools);
    EXPECT_FALSE(json::get_bool(st, "doom_done")) << "no doom roll before realm turn 2";
    life.events.realm_turn_count = 2;
    life.sched.sect_lines()._roll_st_doom(life.events, life.pools);
    EXPECT_TRUE(json::get_bool(st, "doom_done"));
    EXPECT_EQ(st["spouse_line"], "trial");
    EXPECT_EQ(st["doom_cause"], "haunt");
    EXPECT_EQ(st["doom_sub"], "grudge");
    // The line starts with its overture when the pool has one and falls back to the crisis card
    // when it has none, so a line without an overture still opens.
    EXPECT_EQ(std::string(life.events.chain(5).event_id()),
              overture ? "event:v19.st.doom.haunt.grudge.overture" : "event:v19.st.doom.haunt.grudge.crisis");
  }
}

// Membership is the one difference between the two lives. The court is one possible outcome among
// others, so the test asks whether it ever turned up in 40 rolls: at least once for a member, not
// at all for an outsider.
TEST(DoomLines, TheCoresCourtTrialComesOnlyToOneOnASectsRoll) {
  for (const bool member : {false, true}) {
    SCOPED_TRACE(member);
    RealmLife life(3, "hanmen", "danlinggen");
    test::ScopedTuning tuning(HAUNT_TRIALS_ONLY);
    life.state.add_tag("道侣同修", "ming", "purple");
    life.events.qi_state["sect_joined"] = member;
    life.events.realm_turn_count = 2;
    bool court = false;
    for (int i = 0; i < 40; ++i) {
      // State and slot are both emptied before each pass. Otherwise the first doom would be on
      // record and the chain taken, and the later passes would not be fresh rolls.
      life.events.gc_state = Json::object();
      life.events.chain(3).clear_event();
      life.sched.sect_lines()._roll_doom_for(life.events, life.pools, "gc", 3);
      ASSERT_EQ(life.events.gc_state["doom_cause"], "haunt");
      court = court || life.events.gc_state["doom_sub"] == "court";
    }
    EXPECT_EQ(court, member) << "the court is the character's own sect";
  }
}

TEST(DoomLines, CausesAvoidTheirKinBelowAndTheDrawFallsBackWhenAllAreTaken) {
  EventState state;
  state.gc_state["doom_cause"] = "battle";
  state.ys_state["doom_cause"] = "illness";
  // For the realm behind "st", the causes recorded in the two realms below are gathered from the
  // lower one up.
  EXPECT_EQ(SectLines::_prior_doom_causes(state, "st"), (std::vector<std::string>{"battle", "illness"}));
  // Each cause brings in its kin: battle adds bottleneck, and illness adds lifespan. The expected
  // list is in alphabetical order, not in the order of the input.
  EXPECT_EQ(SectLines::_expand_doom_families({"battle", "illness"}),
            (std::vector<std::string>{"battle", "bottleneck", "illness", "lifespan"}));
  const std::vector<std::string> tragedies{"missing", "abandon", "illness"};
  for (int i = 0; i < 50; ++i) {
    // Three rules, repeated 50 times because the pick is random. An avoided cause is not drawn
    // while others remain; if the whole list is avoided, the draw still returns one from it; and a
    // cause of weight 0 is out, so the weights 0, 0 and 2 leave illness alone.
    EXPECT_NE(SectLines::_pick_doom_cause(tragedies, Json::object(), {"illness", "lifespan"}), "illness");
    EXPECT_EQ(SectLines::_pick_doom_cause({"illness"}, Json::object(), {"illness"}), "illness");
    EXPECT_EQ(SectLines::_pick_doom_cause(tragedies, Json{{"missing", 0}, {"abandon", 0}, {"illness", 2}}), "illness");
  }
}

// Covers both ends of the echo count: nothing in the first two passes, and nothing more once three
// echoes are used.
TEST(DoomLines, EchoesWaitThreePassesAndNeverPassThree) {
  RealmLife life(3, "hanmen", "danlinggen");
  life.state.add_tag("永失道侣", "ming");
  Json& fd = life.events.fd_state;
  life.sched.sect_lines()._maybe_present_spouse_echo(life.events, life.pools, 3);
  life.sched.sect_lines()._maybe_present_spouse_echo(life.events, life.pools, 3);
  EXPECT_EQ(std::string(life.events.chain(3).event_id()), "") << "no echo before the third pass";
  // The threshold is stored in fd_state although this life is in realm 3, since the echo count
  // runs on across realms. At 3 or more it rules out an echo on the first two passes.
  EXPECT_GE(json::get_int(fd, "echo_threshold"), 3);
  // Three used entries reach the limit. The counter is put back to 0 so that 30 further passes
  // would show in it if they were still counted.
  fd["spouse_echo_used"] = Json::array({"a", "b", "c"});
  fd["echo_counter"] = 0;
  for (int i = 0; i < 30; ++i)
    life.sched.sect_lines()._maybe_present_spouse_echo(life.events, life.pools, 3);
  EXPECT_EQ(json::get_int(fd, "echo_counter"), 0) << "a fourth echo is never counted towards";
  EXPECT_EQ(fd["spouse_echo_used"].size(), 3u);
}

TEST(DoomLines, AnExhaustedEchoPoolArmsNothingAndCountsNoEcho) {
  RealmLife life(4, "hanmen", "danlinggen");
  life.state.add_tag("永失道侣", "ming");
  // Guards the test itself: with an empty pool the checks below would hold without the played ids
  // having any part in it.
  ASSERT_FALSE(life.pools.pool("spouse_echo").empty());
  for (const Json& e : life.pools.pool("spouse_echo")) life.events.played_ids.add(json::get_string(e, "id"));
  for (int i = 0; i < 80; ++i)
    life.sched.sect_lines()._maybe_present_spouse_echo(life.events, life.pools, 4);
  EXPECT_EQ(std::string(life.events.chain(4).event_id()), "");
  // An echo that finds no card must not be entered as used, or failed tries would eat into the
  // limit of three.
  EXPECT_TRUE(json::array_ref(life.events.fd_state, "spouse_echo_used").empty());
}

TEST(DoomLines, AnEchoOfDaysSharedComesOnlyToOneWhoSharedThem) {
  // Lost at the vow, before any bond, the companion left no tea, tune or letter behind.
  for (const bool bonded : {false, true}) {
    SCOPED_TRACE(bonded ? "bonded, then lost" : "lost at the vow");
    RealmLife life(3, "hanmen", "danlinggen");
    life.state.add_tag("永失道侣", "ming");
    if (bonded) life.state.add_tag("曾结道侣");
    // Stops as soon as an echo is armed, since the slot then holds the id to be checked. Without
    // the tag 曾结道侣 all 80 passes run and the slot must still be empty.
    for (int i = 0; i < 80 && !life.events.chain(3).armed(); ++i)
      life.sched.sect_lines()._maybe_present_spouse_echo(life.events, life.pools, 3);
    const std::string echo = std::string(life.events.chain(3).event_id());
    if (bonded)
      EXPECT_TRUE(echo.starts_with("event:v19.gc.spouse_echo.")) << echo;
    else
      EXPECT_EQ(echo, "");
  }
}

TEST(DaoTitles, LadderTitlesRiseRungByRungAndOthersStand) {
  const Json weiming{{"name", "镇岳真人"}, {"category", "weiming"}, {"stem", "镇岳"}, {"suffix", "真人"}};
  const Json xuanming{{"name", "玄机道人"}, {"category", "xuanming"}, {"stem", "玄机"}, {"suffix", "道人"}};
  struct Case {
    const Json* title;
    const char* gender;
    std::int64_t realm;
    const char* name;
  };
  // Realm 4 gives 元君 or 真君 to weiming by gender and 道君 to a xuanming man; realm 5 gives 仙尊 and 真仙
  // by category. Realm 3 has no rung, so the target carries no new name and the lookup yields an
  // empty string.
  const Case cases[] = {{&weiming, "female", 4, "镇岳元君"}, {&weiming, "female", 5, "镇岳仙尊"},
                        {&weiming, "male", 4, "镇岳真君"},   {&xuanming, "male", 4, "玄机道君"},
                        {&xuanming, "female", 5, "玄机真仙"}, {&weiming, "male", 3, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(json::get_string(DaoTitles::dao_title_upgrade_target(*c.title, c.realm, c.gender), "new_name"), c.name)
        << c.gender << c.realm;

  // A sword title is not on the ladder. The check is still marked as done, so it is settled for
  // this realm, but no card is armed and the name stands.
  RealmLife life(4, "hanmen", "danlinggen");
  life.state.set_dao_title("青霜剑主", "jianxin", "青霜", "剑主");
  life.sched.dao_titles()._maybe_dao_title_upgrade(life.events, "ys");
  EXPECT_TRUE(json::get_bool(life.events.ys_state, "daohao_up_done"));
  EXPECT_EQ(std::string(life.events.chain(4).event_id()), "");
  EXPECT_EQ(life.state.get_dao_title_name(), "青霜剑主");

  RealmLife ladder(4, "hanmen", "danlinggen");
  ladder.state.set_dao_title("镇岳真人", "weiming", "镇岳", "真人");
  ladder.sched.dao_titles()._maybe_dao_title_upgrade(ladder.events, "ys");
  EXPECT_EQ(ladder.events.chain(4).event_id(), EventScheduler::YS_DAOHAO_UP_EVENT_ID);
  const Json card = ladder.sched.dao_titles()._present_dao_title_upgrade(ladder.events, "ys");
  EXPECT_EQ(card["event"]["title"], "新号告天");
  // The result text names the title kept in ys_state when the chain was armed, so the card and the
  // record it is settled from agree.
  EXPECT_EQ(ladder.sched.current_event["result_text"],
            "自此，世间称你" + json::get_string(ladder.events.ys_state["daohao_up"], "new_name") + "。");
}

// The offer is rolled first without the tag and then with it, on the same life. Equal sizes show
// that the sword pick takes the place of another entry rather than being added to the offer.
TEST(DaoTitles, ASwordCultivatorsOfferHoldsOneSwordPick) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    RealmLife life(3, "hanmen", "danlinggen", seed);
    const Json plain = life.sched.dao_titles()._roll_dao_hao_choices();
    ASSERT_GE(plain.size(), 4u);
    life.state.add_tag("剑修");
    const Json offer = life.sched.dao_titles()._roll_dao_hao_choices();
    EXPECT_EQ(offer.size(), plain.size());
    int swords = 0;
    for (const Json& c : offer)
      if (c["category"] == "jianxin") {
        ++swords;
        EXPECT_EQ(c["tag"], "剑仙");
        EXPECT_EQ(c["delta"], 7);
      }
    EXPECT_EQ(swords, 1) << seed;
  }
}

TEST(DaoTitles, RefusingTheDemonTitleKeepsTheOldOne) {
  RealmLife life(5, "hanmen", "danlinggen");
  life.state.set_dao_title("镇岳真人", "weiming", "镇岳", "真人");
  const Json card = life.sched.dao_titles()._maybe_present_demon_title_switch(life.events);
  ASSERT_EQ(card["status"], "event_ready");
  EXPECT_TRUE(json::get_bool(life.events.st_state, "demon_title_pending"));
  // Held as a copy, so the card handed to the settlement stays the same even if the scheduler's
  // current event changes while it is being settled.
  const Json shown = life.sched.current_event;
  std::int64_t refuse = -1;
  for (std::size_t i = 0; i < shown["choices"].size(); ++i)
    if (shown["choices"][i]["id"] == "demon_title_refuse") refuse = static_cast<std::int64_t>(i);
  ASSERT_GE(refuse, 0);
  EXPECT_EQ(shown["choices"][static_cast<std::size_t>(refuse)]["text"], "不换旧号");
  life.settle._resolve_st_chain(shown, refuse, life.events, life.pools, life.sched);
  EXPECT_FALSE(json::get_bool(life.events.st_state, "demon_title_pending"));
  EXPECT_EQ(life.state.get_dao_title_name(), "镇岳真人");
  // Searches the whole character as text rather than the history alone, so the line would be found
  // wherever it had been written.
  EXPECT_EQ(life.state.get_character().dump().find("魔号告天"), std::string::npos);
}

// The same kind of card is settled with a listed lane, an unlisted lane and no lane, to show when
// chain_next is followed and when the chain rests. The foundation and the golden core treat an
// unlisted lane differently, so each has its own check.
TEST(RealmChains, LanesDecideWhetherTheChainGoesOnOrRests) {
  const Json failing{{"text", "试一试"}, {"require_tags", Json::array({"无此标签"})}, {"chain_next", "event:v19.fd.next"}};
  const Json passing{{"text", "走下去"}, {"chain_next", "event:v19.gc.regular.next"}};
  // A null lane leaves the field out of the card altogether, which is not the same case as a lane
  // with an unlisted name.
  auto card = [](const char* stage, const Json* lane, const Json& option) {
    Json c{{"id", "event:v19.x.y.z"}, {"stage", stage}, {"mode", "choice"}, {"title", "t"}, {"text", "t"},
           {"choices", Json::array({option})}};
    if (lane) c["lane"] = *lane;
    return c;
  };
  {
    RealmLife life(2, "hanmen", "xulinggen");
    Json& fd = life.events.fd_state;
    // Marks the foundation's other checks as done, so none of them can claim chain 2 once the card
    // is settled. The void root talent keeps the assist milestones out as well. An empty slot
    // below is then the work of the card alone.
    for (const char* k : {"entered_fd", "spouse_roll_done", "spouse_second_roll_done", "fd_last_stand_prompted"}) fd[k] = true;
    fd["mystic_line_open"] = false;
    const Json spouse = "spouse";
    life.events.chain(2).set_event("event:v19.fd.spouse.rescue.open");
    life.settle._resolve_fd_chain(card("foundation", &spouse, failing), 0, life.events, life.pools, life.sched);
    EXPECT_EQ(json::get_int(fd, "spouse_state"), 1) << "a spouse card counts even when its gate fails";
    EXPECT_EQ(life.events.chain(2).event_id(), "");
    EXPECT_TRUE(life.events.chain(2).cooling());
    // The cooldown left by the spouse card is lifted here; otherwise the next check on cooling
    // would see the old rest and not the effect of the second card.
    life.events.chain(2).set_cooldown(false);
    const Json odd = "odd_lane";
    life.events.chain(2).set_event("event:v19.fd.odd");
    life.settle._resolve_fd_chain(card("foundation", &odd, passing), 0, life.events, life.pools, life.sched);
    EXPECT_EQ(life.events.chain(2).event_id(), "");
    EXPECT_FALSE(life.events.chain(2).cooling()) << "an fd card of an unlisted lane rests no chain";
  }
  RealmLife life(3, "hanmen", "danlinggen");
  const Json odd = "odd_lane";
  life.settle._resolve_gc_chain(card("golden_core", &odd, passing), 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.events.chain(3).event_id(), "");
  EXPECT_TRUE(life.events.chain(3).cooling()) << "a gc card of an unlisted lane ends with the cooldown";
  life.events.chain(3).set_cooldown(false);
  // This card differs from the one before only in having no lane, yet its next card is armed and
  // marked as played at once. The cooldown had to be lifted first so that nothing of the earlier
  // rest remained.
  life.settle._resolve_gc_chain(card("golden_core", nullptr, passing), 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.events.chain(3).event_id(), "event:v19.gc.regular.next") << "a gc card without a lane follows its next card";
  EXPECT_TRUE(life.events.played_ids.has("event:v19.gc.regular.next"));
}

// The first half fails a gate whose option has both a next card and failure effects: the effects
// must apply and the next card must not. The second half settles a silent card that has no result
// text of its own.
TEST(RealmChains, AFailedLineCardEndsWithItsFailureAndAQuietSilentCardTellsItsYears) {
  {
    RealmLife life(3, "hanmen", "danlinggen");
    const Json option{{"text", "强闯"},
                      {"require_tags", Json::array({"无此标签"})},
                      {"chain_next", "event:v19.gc.elder.next"},
                      {"fail_result_text", "你被挡了回来。"},
                      {"fail_effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", 2}}})}};
    const Json card{{"id", "event:v19.gc.elder.x"}, {"stage", "golden_core"}, {"lane", "elder"}, {"mode", "choice"},
                    {"title", "t"}, {"text", "t"}, {"choices", Json::array({option})}};
    // Read before settling, since the failure effect is checked as a change of 2 and not as a
    // fixed value.
    const std::int64_t demon = life.state.get_stat("inner_demon");
    const Json out = life.settle._resolve_gc_chain(card, 0, life.events, life.pools, life.sched);
    EXPECT_FALSE(json::get_bool(out, "success"));
    EXPECT_EQ(json::get_string(out, "result_text"), "你被挡了回来。");
    EXPECT_EQ(life.state.get_stat("inner_demon"), demon + 2);
    EXPECT_EQ(std::string(life.events.chain(3).event_id()), "") << "a failed gate ends the line";
    EXPECT_TRUE(life.events.chain(3).cooling());
  }
  for (const std::int64_t years : {2, 0}) {
    SCOPED_TRACE(years);
    RealmLife life(3, "hanmen", "danlinggen");
    life.events.realm_turn_count = 20;
    const Json card{{"id", "event:v19.gc.elder.quiet"}, {"stage", "golden_core"}, {"lane", "elder"},
                    {"mode", "silent"}, {"title", "t"}, {"text", "t"}, {"advance_override", years}};
    // The years stand in the card's override and as the scheduler's pending roll, so both agree.
    // With 2 the outcome tells of the years passed; with 0 the text stays empty, though the chain
    // is cleared and rests in both cases.
    life.sched.pending_rolled_years = years;
    const Json out = life.settle._resolve_gc_chain(card, 0, life.events, life.pools, life.sched);
    EXPECT_EQ(json::get_string(out, "result_text").empty(), years == 0) << "only passed years are told";
    EXPECT_EQ(std::string(life.events.chain(3).event_id()), "");
    EXPECT_TRUE(life.events.chain(3).cooling());
  }
}

// Two settlements of 0.08 would add up to 0.16, but the stored sum stops at 0.1. One settlement
// alone would stay below the limit and show nothing.
TEST(RealmChains, TribulationDeltaStaysWithinItsBand) {
  RealmLife life(5, "hanmen", "danlinggen");
  const Json option{{"text", "迎劫"}, {"tribulation_delta", 0.08}};
  const Json card{{"id", "event:v19.st.x.y"}, {"stage", "spirit_transformation"}, {"lane", "omen"}, {"mode", "choice"},
                  {"title", "t"}, {"text", "t"}, {"choices", Json::array({option})}};
  life.settle._resolve_st_chain(card, 0, life.events, life.pools, life.sched);
  life.settle._resolve_st_chain(card, 0, life.events, life.pools, life.sched);
  EXPECT_DOUBLE_EQ(json::get_real(life.events.st_state, "tribulation_chance_delta"), 0.1);
}

// Each block owes a card and calls its row directly. An empty return means that no card was shown;
// the count left behind tells whether the debt was paid, exchanged, kept or dropped.
TEST(PendingSectCards, TheRowsShowWhatIsOwedAndCountOnlyWhatTheyShow) {
  {
    RealmLife life(2, "hanmen", "danlinggen");
    life.join("purple");
    life.state.add_tag("清修弟子", "ming");
    life.events.fd_state["sect_ceremony_pending"] = 1;
    // No ceremony is shown to the quiet disciple. The debt of one ceremony goes to 0 and two
    // refusal cards are owed in its place.
    EXPECT_TRUE(life.sched.sect_lines()._inj_fd_sect_ceremony_pending(life.events, life.pools).empty());
    EXPECT_EQ(json::get_int(life.events.fd_state, "sect_ceremony_pending"), 0);
    EXPECT_EQ(json::get_int(life.events.fd_state, "sect_refuse_pending"), 2) << "the quiet disciple declines instead";
  }
  {
    RealmLife life(2, "hanmen", "danlinggen");
    life.join("purple");
    // The foundation reached this year: its ceremonies keep to its first years.
    life.state.get_character_ref()["realm_age"] = life.state.get_age();
    life.events.fd_state["sect_ceremony_pending"] = 1;
    const Json card = life.sched.sect_lines()._inj_fd_sect_ceremony_pending(life.events, life.pools);
    ASSERT_EQ(card["status"], "event_ready");
    EXPECT_EQ(json::get_string(life.sched.current_event, "lane"), "sect_ceremony");
    EXPECT_EQ(json::get_int(life.events.fd_state, "sect_ceremony_pending"), 0);
  }
  {
    RealmLife life(1, "hanmen", "danlinggen");
    life.events.qi_state["sect_first_pending"] = 2;
    // Without membership the row returns nothing and leaves the count at 2, so the debt is kept
    // rather than lost.
    EXPECT_TRUE(life.sched.sect_lines()._inj_sect_first_pending(life.events, life.pools).empty())
        << "only a member is owed them";
    EXPECT_EQ(json::get_int(life.events.qi_state, "sect_first_pending"), 2);
  }
  // The poach is recorded in gc_state but the life is already in realm 4, so the row must read the
  // earlier realm's state and not the current one's.
  RealmLife life(4, "hanmen", "danlinggen");
  life.join("purple");
  life.events.gc_state["poach_pending"] = 1;
  const Json card = life.sched.sect_lines()._inj_gc_sect_poach_pending(life.events, life.pools);
  ASSERT_EQ(card["status"], "event_ready") << "a poach set in realm 3 still shows in realm 4";
  EXPECT_TRUE(life.events.played_ids.has(EventScheduler::GC_SECT_POACH_OPEN_ID));
  // The debt is set again after the opening has been played. The row then shows nothing and also
  // drops the count to 0, so the debt does not linger for the rest of the life.
  life.events.gc_state["poach_pending"] = 1;
  EXPECT_TRUE(life.sched.sect_lines()._inj_gc_sect_poach_pending(life.events, life.pools).empty()) << "once a life";
  EXPECT_EQ(json::get_int(life.events.gc_state, "poach_pending"), 0);
}

// A line's kept opening parameters follow the contract: a forbidding tag
// added, then taken away, then added again, on a home line and on a lane of
// another card (the spouse's) alike.
TEST(FoundationChecks, TheKeptLineParametersFollowTheContract) {
  // One life serves all the cases, on purpose: parameters it kept from an earlier contract would
  // give a wrong answer in the next. The character holds the tag throughout, so only the contract
  // changes what is forbidden.
  RealmLife life(2, "clan_branch", "danlinggen");
  life.state.add_tag("试禁之印", "ming");
  struct Case {
    const char* contract;
    bool clan_forbidden;
    bool spouse_forbidden;
  };
  const Case cases[] = {
      {R"({"fd_mechanics": {"clan": {"forbid_tags": ["试禁之印"]}}})", true, false},
      {R"({"fd_mechanics": {"clan": {"forbid_tags": []}, "spouse": {"forbid_tags": ["试禁之印"]}}})", false, true},
      {R"({"fd_mechanics": {"clan": {"forbid_tags": ["试禁之印"]}}})", true, false},
  };
  for (const Case& c : cases) {
    test::ScopedContract contract(c.contract);
    EXPECT_EQ(life.sched.sect_lines()._lane_forbidden_now("clan"), c.clan_forbidden) << c.contract;
    EXPECT_EQ(life.sched.sect_lines()._lane_forbidden_now("spouse"), c.spouse_forbidden) << c.contract;
    // No case forbids anything on this lane, so it must stay open; a tag rule leaking from one
    // lane to another would show here.
    EXPECT_FALSE(life.sched.sect_lines()._lane_forbidden_now("hanmen")) << c.contract;
  }
}

// The milestones a line and the core chain roll at are the contract's of the
// moment: a changed list is the one the next roll marks, by its own keys.
TEST(FoundationChecks, TheKeptMilestonesFollowTheContract) {
  // The third case repeats the first, so going back to an earlier list is checked as well as
  // moving on to a new one.
  struct Case {
    const char* contract;
    const char* marked;
  };
  const Case cases[] = {
      {R"({"fd_mechanics": {"mystic_realm": {"milestones": [0.05], "max_openings": 1},
                            "core_chain_milestones": [0.05]}})", "0.05"},
      {R"({"fd_mechanics": {"mystic_realm": {"milestones": [0.07, 0.5], "max_openings": 1},
                            "core_chain_milestones": [0.07, 0.5]}})", "0.07"},
      {R"({"fd_mechanics": {"mystic_realm": {"milestones": [0.05], "max_openings": 1},
                            "core_chain_milestones": [0.05]}})", "0.05"},
  };
  for (const Case& c : cases) {
    test::ScopedContract contract(c.contract);
    RealmLife life(2, "hanmen", "danlinggen");
    // A tenth of the threshold is past 0.05 and 0.07 but well short of 0.5. In the middle case
    // just one of the two milestones is therefore due.
    life.set_stat("cultivation", static_cast<std::int64_t>(static_cast<double>(life.fd_threshold()) * 0.1));
    life.set_stat("fortune", 0);
    life.events.fd_state["mystic_line_open"] = true;
    life.sched.sect_lines()._roll_fd_line_milestones(life.events, life.pools, "mystic_realm");
    const Json& rolls = json::object_ref(life.events.fd_state, "mystic_rolls");
    // The whole record is compared, not one key, so a leftover mark from another contract's list
    // would fail the test.
    EXPECT_EQ(rolls, Json({{c.marked, true}})) << c.contract;
    // The line's roll may have armed chain 2. Left in place, it would make the armed() check below
    // true without the core chain having rolled at all.
    life.events.chain(2).clear_event();
    life.sched.sect_lines()._roll_core_milestones(life.events, life.pools);
    const Json& checked = json::object_ref(life.events.fd_state, "core_milestones_checked");
    // A lost core roll marks the milestone and a won one arms the chain, so either counts as
    // having rolled at the contract's value.
    EXPECT_TRUE(json::get_bool(checked, c.marked) || life.events.chain(2).armed()) << c.contract;
    EXPECT_FALSE(json::get_bool(checked, "0.5")) << c.contract;
  }
}

}  // namespace
}  // namespace xianlu
