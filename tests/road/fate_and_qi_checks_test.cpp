// The per-beat checks of the mortal road and the qi realm: the fate stage
// roll and its variant, the last stand and the foundation assist milestones.

#include <gtest/gtest.h>

#include "core/random.h"
#include "event/road/fate_chain.h"
#include "event/road/road_lines.h"
#include "numeric/contract_fixture.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

using test::SchedulerLife;

// The chance starts at 0.2 and gains 0.02 for each point of fortune up to a ceiling of 0.9:
// fortune 20 gives 0.6, 35 gives 0.9 and 80 still gives 0.9.
TEST(FateRollOdds, FortuneAndPityFollowTheCurve) {
  struct Case {
    std::int64_t fortune, streak;
    double p;
  };
  // Past misses add 0.08 each: fortune 10 with two misses is 0.2 + 0.2 + 0.16 = 0.56. Five misses
  // would add 0.40 at that rate, but the bonus stops at 0.24, which makes 0.64.
  for (const Case& c : {Case{0, 0, 0.2}, Case{20, 0, 0.6}, Case{35, 0, 0.9}, Case{80, 0, 0.9}, Case{10, 2, 0.56},
                        Case{10, 5, 0.2 + 0.2 + 0.24}})
    EXPECT_NEAR(NumericModel::get_fate_roll_probability(c.fortune, NumericModel::get_fate_pity_bonus(c.streak)), c.p,
                1e-9)
        << c.fortune << "/" << c.streak;
}

// A life in realm 0 with a chosen age, number of mortal cards already shown and talent. The
// default of three cards meets the card gate, so a test that passes only an age is not held back
// by it.
struct MortalLife : SchedulerLife {
  explicit MortalLife(std::int64_t age, std::int64_t shown = 3, const char* talent = "danlinggen")
      : SchedulerLife(0, age, Json{{"origin_id", "hanmen"}, {"talent_id", talent}}) {
    events.mortal_state["mortal_events_shown"] = shown;
    // The talent is also written straight onto the character, so the root the check finds there is
    // the one the test asked for.
    state.get_character_ref()["talent_id"] = talent;
  }
  bool checked(const char* stage) const { return json::get_bool(events.fate_state["stage_checked"], stage); }
  // Exactly one outcome of the roll: an armed chain or one more miss.
  void expect_rolled_for(const char* stage) const {
    // The roll is not seeded, so both outcomes are accepted and each is checked for a consistent
    // state: a hit names its stage, stands at step a1 and has no misses counted.
    const Json& f = events.fate_state;
    EXPECT_TRUE(checked(stage));
    if (json::get_bool(f, "chain_active")) {
      EXPECT_EQ(json::get_string(f, "chain_stage"), stage);
      EXPECT_EQ(json::get_string(f, "chain_step"), "a1");
      EXPECT_EQ(json::get_int(f, "fail_streak"), 0);
    } else {
      // A streak of exactly 1 holds only when the life had no earlier misses, so use this on a
      // fresh life after its first roll.
      EXPECT_EQ(json::get_int(f, "fail_streak"), 1);
    }
  }
};

// At 17 with two cards neither gate is met and the stage stays unmarked, so the chance is not
// lost. The third card alone opens the roll, at the same age.
TEST(FateStageCheck, TheFirstRollWaitsForThreeMortalCardsOrAge25) {
  MortalLife young(17, 2);
  young.sched.road_lines()._run_fate_stage_check(young.events);
  EXPECT_FALSE(young.checked("youth"));
  young.events.mortal_state["mortal_events_shown"] = 3;
  young.sched.road_lines()._run_fate_stage_check(young.events);
  young.expect_rolled_for("youth");
  // The stage never rolls twice.
  const Json after = young.events.fate_state;
  // Clearing the armed chain leaves the youth mark in stage_checked as what still tells that the
  // stage was rolled. A second miss would raise the streak above the saved one.
  young.events.fate_state["chain_active"] = false;
  young.events.fate_state["chain_stage"] = "";
  young.sched.road_lines()._run_fate_stage_check(young.events);
  EXPECT_EQ(young.events.fate_state["fail_streak"], after["fail_streak"]);
}

// No mortal card has been shown, so age alone opens this roll. The youth stage that went by is
// neither made up for nor marked as checked.
TEST(FateStageCheck, ACharacterFirstRollableAt27IsRolledForMidOnly) {
  MortalLife late(27, 0);
  late.sched.road_lines()._run_fate_stage_check(late.events);
  late.expect_rolled_for("mid");
  EXPECT_FALSE(late.checked("youth"));
  EXPECT_FALSE(late.checked("old"));
}

TEST(FateStageCheck, OwnRootsTheDaoAnInvitationOrALaterRealmRollNothing) {
  // The whole fate state is compared, so setting a stage mark without rolling would fail as well.
  auto untouched = [](MortalLife& life, const char* why) {
    const Json before = life.events.fate_state;
    life.sched.road_lines()._run_fate_stage_check(life.events);
    EXPECT_EQ(life.events.fate_state, before) << why;
  };
  // The lives of age 20 have three cards and would be rolled for youth; each differs in one thing,
  // and that thing must be what stops the roll.
  MortalLife xu(20, 3, "xulinggen");
  untouched(xu, "void root");
  MortalLife tian(20, 3, "tianlinggen");
  untouched(tian, "heaven root");
  MortalLife qi(20);
  qi.state.get_character_ref()["realm"] = 1;
  untouched(qi, "realm 1");
  MortalLife dao(20);
  dao.state.get_character_ref()["dao_initiated"] = true;
  untouched(dao, "in the Dao");
  MortalLife invited(20);
  invited.state.get_character_ref()["dao_invitation"] = Json{{"pending", true}, {"event_id", "x"}};
  untouched(invited, "invitation");
  // Here the age is the obstacle: at 120 no stage is left to roll for, even with the three cards
  // shown.
  MortalLife beyond(120);
  untouched(beyond, "past every stage");
}

TEST(FateStageCheck, ALuckyVariantIsOnlyForTheFortunate) {
  // Only the "default" entry exists here, so a lookup for "hanmen" falls back to it. Of the three
  // youth variants the first alone asks for luck.
  test::ShippedContentWith chain(FateChain::CONTENT_PATH, R"({"default": {"stages": {"youth": {
      "a1": [{"id": "v0", "lucky_pass": true}, {"id": "v1"}, {"id": "v2"}],
      "a2": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}]}}}})",
                                 [] { FateChain::reset_for_tests(); });
  MortalLife life(20);
  // 0.123456 × 100000 = 12345, and 12345 mod 3 = 0: the lucky variant.
  life.state.get_character_ref()["stats"]["fortune"] = 24;
  // Both calls start from index 0. Fortune 24 is one short and moves on to index 1, while 25 keeps
  // index 0, so the limit itself counts as lucky.
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "hanmen", "youth"), 1);
  life.state.get_character_ref()["stats"]["fortune"] = 25;
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "hanmen", "youth"), 0);
  // The replaced content has no "old" stage; the answer is then index 0 instead of a remainder by
  // zero.
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "hanmen", "old"), 0) << "no variants";
}

TEST(FateStageCheck, AVariantOfTheOtherSexGivesWayToTheNext) {
  // Two closed variants stand side by side so that a search which steps on only once would be
  // caught.
  test::ShippedContentWith chain(FateChain::CONTENT_PATH, R"({"default": {"stages": {"mid": {
      "a1": [{"id": "v0", "gender": "male"}, {"id": "v1", "gender": "male"}, {"id": "v2"}],
      "a2": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}]}}}})",
                                 [] { FateChain::reset_for_tests(); });
  MortalLife life(30);
  // 12345 mod 3 = 0: the exam hall for a man, the next open variant for a woman.
  life.state.get_character_ref()["gender"] = "male";
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "hanmen", "mid"), 0);
  // Index 0 is closed to her and so is index 1, so the search carries on to 2.
  life.state.get_character_ref()["gender"] = "female";
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "hanmen", "mid"), 2);
}

TEST(FateStageCheck, AVariantTheLifeHasClosedGivesWayToTheNext) {
  test::ShippedContentWith chain(FateChain::CONTENT_PATH, R"({"default": {"stages": {"old": {
      "a1": [{"id": "v0", "exclude_tags": ["出族自立"]}, {"id": "v1", "exclude_tags": ["出族自立"]}, {"id": "v2"}],
      "a2": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}]}}}})",
                                 [] { FateChain::reset_for_tests(); });
  MortalLife life(50);
  // 12345 mod 3 = 0: the clan's register, unless the life has left the clan.
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "clan_branch", "old"), 0);
  // The draw is the same as before; only the tag changes the answer. It closes indexes 0 and 1
  // through their exclude_tags and leaves 2.
  life.state.add_tag("出族自立");
  EXPECT_EQ(life.sched.road_lines()._derive_chain_variant(0.123456, "clan_branch", "old"), 2);
  // Armed before the life left, the chain shows the open variant when its first card comes.
  Json& fate = life.events.fate_state;
  // The armed chain is written by hand with variant 0, which was open when it was derived and is
  // closed now that the tag is there.
  fate["chain_active"] = true;
  fate["chain_stage"] = "old";
  fate["chain_step"] = "a1";
  fate["chain_variant"] = 0;
  // Presenting checks the stored variant again and writes the replacement back into the fate
  // state, so the saved index agrees with the card shown.
  life.sched.road_lines()._present_chain_event(life.events, life.pools);
  EXPECT_EQ(json::get_int(fate, "chain_variant"), 2);
}

TEST(FateStageCheck, AStageWhoseEveryTellingTheLifeClosedTellsNone) {
  test::ShippedContentWith chain(FateChain::CONTENT_PATH, R"({"default": {"stages": {"old": {
      "a1": [{"id": "v0", "exclude_tags": ["出族自立"]}, {"id": "v1", "exclude_tags": ["断籍之人"]}],
      "a2": [{"id": "w0"}, {"id": "w1"}]}}}})",
                                 [] { FateChain::reset_for_tests(); });
  MortalLife life(50);
  life.state.add_tag("出族自立");
  Json& fate = life.events.fate_state;
  fate["chain_active"] = true;
  fate["chain_stage"] = "old";
  fate["chain_step"] = "a1";
  // With the first tag, variant 0 is closed and 1 is open, so the stored index 1 needs no change.
  fate["chain_variant"] = 1;
  // One telling still open: it is shown.
  EXPECT_FALSE(life.sched.road_lines()._present_chain_event(life.events, life.pools).empty());
  EXPECT_EQ(json::get_int(fate, "chain_variant"), 1);
  // Both closed: the chain ends with no card, rather than the clan's own telling.
  life.state.add_tag("断籍之人");
  // The same chain is presented again with no variant left to move to. Falling back to index 0
  // here would show a telling the life has closed, so the card is empty and the chain is switched
  // off.
  EXPECT_TRUE(life.sched.road_lines()._present_chain_event(life.events, life.pools).empty());
  EXPECT_FALSE(json::get_bool(fate, "chain_active"));
}

// --- the qi realm

TEST(QiPhaseChecks, LowYearsArmTheLastStandPromptOnce) {
  // These two lives set the edge of the shipped line: 75 years left arms the prompt and 76 does
  // not. Arming leaves three marks that must agree: the event in chain slot 1, the flag in
  // qi_state and the id among the played ones.
  SchedulerLife life(1, 80);
  life.state.get_character_ref()["stats"]["lifespan"] = 75;
  life.sched.road_lines()._check_last_stand(life.events);
  EXPECT_EQ(std::string(life.events.chain(1).event_id()), EventScheduler::LAST_STAND_PROMPT_EVENT_ID);
  EXPECT_TRUE(json::get_bool(life.events.qi_state, "last_stand_prompted"));
  EXPECT_TRUE(life.events.played_ids.has(EventScheduler::LAST_STAND_PROMPT_EVENT_ID));
  SchedulerLife young(1, 30);
  young.state.get_character_ref()["stats"]["lifespan"] = 76;
  young.sched.road_lines()._check_last_stand(young.events);
  EXPECT_FALSE(json::get_bool(young.events.qi_state, "last_stand_prompted"));
}

TEST(QiPhaseChecks, TheLastStandLineFollowsTheContractInForce) {
  // Seventy-six years left: above the shipped line, below one at nine tenths of the qi realm's limit.
  SchedulerLife life(1, 30);
  life.state.get_character_ref()["stats"]["lifespan"] = 76;
  // The flag and the slot are wiped before each check. Otherwise the flag set under the changed
  // contract would still read true in the last call, and the return to the shipped line could not
  // be seen.
  const auto arms = [&life] {
    life.events.qi_state = Json::object();
    life.events.chain(1) = ChainSlot{};
    life.sched.road_lines()._check_last_stand(life.events);
    return json::get_bool(life.events.qi_state, "last_stand_prompted");
  };
  EXPECT_FALSE(arms());
  {
    // The changed contract holds only inside this block. The life is the same throughout, so a
    // differing answer can come only from the line being read anew.
    test::QuietContract contract(R"({"qi_mechanics": {"last_stand": {"lifespan_ratio": 0.9}}})");
    EXPECT_TRUE(arms()) << "the kept line is read again for a new contract";
  }
  EXPECT_FALSE(arms()) << "and again when it is gone";
}

TEST(QiPhaseChecks, PassedMilestonesRollInOrderAndStopAtTheFirstOpening) {
  // Cultivation jumped from 0.1 to 0.55 of the gate: the milestones passed
  // are tried from the lowest one not yet rolled.
  struct Case {
    std::vector<const char*> rolled_before;
    const char* opens;
  };
  // At 0.55 all three milestones are passed, and each case marks the lower ones as rolled, so the
  // next one up must be the one that opens.
  for (const Case& c : {Case{{}, "0.2"}, Case{{"0.2"}, "0.35"}, Case{{"0.2", "0.35"}, "0.5"}}) {
    SCOPED_TRACE(c.opens);
    SchedulerLife life(1, 30);
    const std::int64_t t = NumericModel::get_transition_cultivation_threshold(1, false);
    Json& ch = life.state.get_character_ref();
    ch["stats"]["fortune"] = 5;
    // Multiplying before dividing matters with integers: 55 / 100 alone would be 0. A threshold of
    // 1000 gives 550.
    ch["stats"]["cultivation"] = t * 55 / 100;
    for (const char* m : c.rolled_before) life.events.qi_state["foundation_milestones_checked"][m] = true;
    life.pools.initialize();
    // A later milestone opens by its odds: a first draw below them.
    const double p = NumericModel::get_foundation_chain_probability(
        5, NumericModel::get_assist_milestone_fortune_bonus());
    // The search takes the first seed whose opening draw is below the odds, so the test follows
    // the odds if they are tuned. It ends only while p is above zero.
    std::uint64_t seed = 1;
    while (Rng(seed).real() >= p) ++seed;
    // Seeding comes right before the roll, after the pools are set up, since a number drawn in
    // between would use up the one searched for.
    seed_global_rng(seed);
    life.sched.road_lines()._roll_foundation_milestones(life.events, life.pools);
    const Json& checked = json::object_ref(life.events.qi_state, "foundation_milestones_checked");
    // One more mark than before means the pass ended at the opening. In the first case 0.2 is
    // marked, while 0.35 and 0.5 stay free for a later pass.
    EXPECT_EQ(checked.size(), c.rolled_before.size() + 1) << checked.dump();
    EXPECT_TRUE(json::get_bool(checked, c.opens));
    const std::string id = std::string(life.events.chain(1).event_id());
    EXPECT_NE(id.find(".found_open."), std::string::npos) << id;
    EXPECT_TRUE(life.events.played_ids.has(id));
  }
}

TEST(QiPhaseChecks, ALoneCultivatorIsNamedOnlyWithYearsToSpare) {
  SchedulerLife life(1, 30);
  // With this many years left the life is eligible, yet the grant below still holds the tag back:
  // being eligible and being named are separate checks.
  life.state.get_character_ref()["stats"]["lifespan"] = NumericModel::get_year_interval(1).second;
  EXPECT_TRUE(life.sched.road_lines()._sanxiu_fallback_eligible(life.events));
  life.sched.road_lines()._grant_de_facto_sanxiu(life.events);
  EXPECT_FALSE(life.state.has_tag("散修"));
  life.state.get_character_ref()["stats"]["lifespan"] = 40;
  life.sched.road_lines()._grant_de_facto_sanxiu(life.events);
  EXPECT_TRUE(life.state.has_tag("散修"));
  // The tag closes the fallback, so a life that has been named is not eligible again.
  EXPECT_FALSE(life.sched.road_lines()._sanxiu_fallback_eligible(life.events));
}

}  // namespace
}  // namespace xianlu
