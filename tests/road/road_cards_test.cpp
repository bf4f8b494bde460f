// The mortal road's cards through the scheduler and the settlement: the fate
// chain's two riddles, the invitation quiz and the first whispers.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/random.h"
#include "core/text_variant.h"

#include "data/possession_definitions.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "event/road/first_whispers.h"
#include "event/road/road_lines.h"
#include "flow/event_runtime.h"
#include "services/services.h"
#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::SettlementScene;

// The right answer's index on the shown card of the chain's current step.
std::int64_t right_index(const EventState& events, const std::string& origin) {
  // Stage, step and variant come from the live state, so call this before settling: a right answer
  // to a1 moves the step to a2, and the index would then belong to the next card.
  const Json& f = events.fate_state;
  const Json card = FateChain::get_chain_event(origin, json::get_string(f, "chain_stage"),
                                               json::get_string(f, "chain_step"), json::get_int(f, "chain_variant"));
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(json::array_ref(card, "choices").size()); ++i)
    if (FateChain::is_correct_choice(origin, json::get_string(f, "chain_stage"), json::get_string(f, "chain_step"),
                                     json::get_int(f, "chain_variant"), i))
      return i;
  // Index 0 is a real answer, so no match has to be told by -1.
  return -1;
}

// Puts a mortal of twenty straight into a running chain at the first riddle of the youth stage,
// without rolling for a chain to open. The variant is fixed, so the same card is asked each time.
struct ChainScene : SettlementScene {
  ChainScene() : SettlementScene(0, 20) {
    FateChain::reset_for_tests();
    events.fate_state["chain_active"] = true;
    events.fate_state["chain_stage"] = "youth";
    events.fate_state["chain_step"] = "a1";
    events.fate_state["chain_variant"] = 0;
    // Starts above zero so that a reset of the pity can be seen.
    events.fate_state["fail_streak"] = 2;
  }
  // Presenting also sets the scheduler's current event and kind, which the tests hand to settle.
  // It must be called again after a right first answer, or the current event would still be the
  // first riddle.
  Json shown() { return scheduler.road_lines()._present_chain_event(events, pools); }
};

TEST(FateChainCards, TwoRightAnswersEnterTheDaoWithTheirOwnGainsAndResetThePity) {
  ChainScene scene;
  ASSERT_EQ(json::get_string(scene.shown()["event"], "_v19_kind"), "fate_chain");
  EXPECT_EQ(scene.scheduler.current_kind, "fate_chain");
  const std::int64_t a1 = right_index(scene.events, "hanmen");
  ASSERT_GE(a1, 0);
  scene.settle("fate_chain", scene.scheduler.current_event, a1);
  EXPECT_EQ(scene.events.fate_state["chain_step"], "a2");
  EXPECT_TRUE(json::get_bool(scene.events.fate_state, "chain_active"));

  scene.shown();
  // A copy, because the option below refers into it and has to stay valid while settling changes
  // the scene.
  const Json card = scene.scheduler.current_event;
  const std::int64_t a2 = right_index(scene.events, "hanmen");
  const Json& option = card["choices"][static_cast<std::size_t>(a2)];
  // Sums what the option itself gives in cultivation, zero if it gives none. The outcome must
  // report that sum plus the initiation grant: an option worth 10 would show 10 + grant, so
  // neither part may replace the other.
  std::int64_t own = 0;
  for (const Json& e : json::array_ref(option, "effects"))
    if (json::get_string(e, "stat") == "cultivation") own += json::get_int(e, "delta");
  const Json outcome = scene.settle("fate_chain", card, a2);
  EXPECT_TRUE(scene.state.is_dao_initiated());
  EXPECT_EQ(json::get_int(outcome["stat_changes"], "cultivation"),
            own + NumericModel::get_initiation_cultivation_grant());
  EXPECT_EQ(json::get_int(scene.events.fate_state, "fail_streak"), 0);
  EXPECT_FALSE(json::get_bool(scene.events.fate_state, "chain_active"));
  EXPECT_NE(std::find(outcome["tags_added"].begin(), outcome["tags_added"].end(), Json("仙缘入道")),
            outcome["tags_added"].end());
}

TEST(FateChainCards, AWrongFirstAnswerEndsTheChainAndABadIndexChangesNothing) {
  ChainScene scene;
  scene.shown();
  const Json card = scene.scheduler.current_event;
  const Json before = scene.events.fate_state;
  // Index 9 lies past the last choice. The whole fate state must stay equal, so the chain is still
  // active and the same card can be answered properly below.
  const Json bad = scene.settle("fate_chain", card, 9);
  EXPECT_EQ(bad["result_text"], EventSettlement::INVALID_OPTION_TEXT);
  EXPECT_EQ(scene.events.fate_state, before);
  // Steps to the next of the three choices and wraps round, so a right index of 2 gives 0. The
  // result is never the right one.
  const std::int64_t wrong = (right_index(scene.events, "hanmen") + 1) % 3;
  const Json outcome = scene.settle("fate_chain", card, wrong);
  EXPECT_FALSE(json::get_bool(scene.events.fate_state, "chain_active"));
  EXPECT_FALSE(scene.state.is_dao_initiated());
  // The shipped contract compensates no miss: the option's own text stands.
  EXPECT_EQ(json::get_string(outcome, "result_text").find(EventSettlement::FATE_MISS_LINES[0]), std::string::npos);
}

TEST(FateChainCards, AStageWithoutCardsEndsTheChainWithoutACard) {
  ChainScene scene;
  scene.events.fate_state["chain_stage"] = "nowhere";
  EXPECT_TRUE(scene.shown().empty());
  // No card means that no settlement will follow to close the chain, so presenting has to close it
  // itself.
  EXPECT_FALSE(json::get_bool(scene.events.fate_state, "chain_active"));
}

// --- the invitation through the real services

TEST(InvitationLife, AfterTheOpeningsTheQuizComesFirstAndARightAnswerEntersTheDao) {
  // Declared before the services so that it is destroyed after them, and the directory is there
  // for as long as they run.
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  // Reset and seed both come before the new game, because starting it already draws the first
  // quiz.
  DaoInitiation::reset_for_tests();
  seed_global_rng(5);
  state.start_new_game(Json{{"origin_id", "hanmen"},
                            {"talent_id", "danlinggen"},
                            {"talent_tag", "单灵根"},
                            {"prelude_relic_ids", Json::array({PossessionDefinitions::DAO_INVITATION_CARD})}});
  ASSERT_TRUE(state.dao_entry().is_dao_invitation_pending());
  EventRuntime runtime(state);
  runtime.begin_run();
  std::string first_kind;
  // Answers openings until another kind of card appears. The limit of 20 turns keeps an endless
  // run of openings from hanging the test; the kind then stays empty and the assertion below
  // fails.
  for (int turn = 0; turn < 20 && first_kind.empty(); ++turn) {
    const Json next = runtime.get_next_presentation();
    ASSERT_EQ(next["status"], "event_ready");
    const std::string kind = json::get_string(next["event"], "_v19_kind");
    if (kind != "opening") first_kind = kind;
    else runtime.resolve_choice(0);
  }
  ASSERT_EQ(first_kind, "dao_invitation");
  const std::string id = json::get_string(state.dao_entry().get_dao_invitation_state(), "event_id");
  // One wrong answer costs a year and brings another quiz.
  const std::int64_t right = DaoInitiation::get_correct_index(id);
  // Taken before the wrong answer, since the years are spent while the choice is resolved.
  const std::int64_t age = state.get_age();
  runtime.resolve_choice((right + 1) % 3);
  EXPECT_EQ(state.get_age(), age + DaoEntry::DAO_INVITATION_MISS_YEARS);
  EXPECT_EQ(json::get_int(state.dao_entry().get_dao_invitation_state(), "misses"), 1);
  // The next card must be presented before it can be answered, because resolve_choice takes only
  // an index and applies it to the current card.
  const Json next = runtime.get_next_presentation();
  ASSERT_EQ(json::get_string(next["event"], "_v19_kind"), "dao_invitation");
  const std::string second = json::get_string(next["event"], "id");
  EXPECT_NE(second, id);
  runtime.resolve_choice(DaoInitiation::get_correct_index(second));
  EXPECT_TRUE(state.is_dao_initiated());
  // A right answer ends the invitation completely: nothing stays armed and the card counts as
  // spent.
  EXPECT_FALSE(state.dao_entry().is_dao_invitation_armed());
  EXPECT_FALSE(state.relics().has_relic(PossessionDefinitions::DAO_INVITATION_CARD));
}

TEST(InvitationLife, AfterTwoMissesOnlyTheRightAnswerIsOffered) {
  SettlementScene scene(0, 16);
  // Writes the state after two misses directly into the character, so the test needs neither the
  // card nor two wrong answers.
  scene.state.get_character_ref()["dao_invitation"] =
      Json{{"pending", true}, {"event_id", DaoInitiation::get_event_ids().front()}, {"misses", 2},
           {"shown_ids", Json::array({DaoInitiation::get_event_ids().front()})}};
  const Json shown = scene.scheduler.road_lines()._inj_dao_invitation(scene.events, scene.pools);
  ASSERT_EQ(shown["event"]["choices"].size(), 1u);
  EXPECT_TRUE(json::get_bool(scene.scheduler.current_event, "dao_pity_single"));
  // Index 0 counts on the cut-down card. On the full quiz the right answer may sit elsewhere, so
  // the settlement has to work from the card that was shown.
  scene.settle("dao_invitation", scene.scheduler.current_event, 0);
  EXPECT_TRUE(scene.state.is_dao_initiated());
}

// --- the late-life Dao attempt

TEST(LateLifeDaoAttempt, APassedAttemptEntersTheDaoOrMeetsAClosedGateAndNeverMovesThePity) {
  const Json attempt{{"text", "上山叩门"},
                     {"result_text", "你爬了一夜的山。"},
                     {"dao_attempt", true},
                     {"result_success", "门开了。"},
                     {"result_failure", "门没有开。"},
                     {"effects", Json::array({test::stat_effect("mortal_heart", -1)})}};
  // Counts both endings over 24 seeds. Without the two checks after the loop, a gate that never
  // opened or never closed would pass unnoticed.
  int opened = 0, closed = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    SettlementScene scene(0, 62);
    // Neither ending may touch this value. A won fate chain resets it to 0, but an opened gate
    // must leave it at 2.
    scene.events.fate_state["fail_streak"] = 2;
    // Every fate stage already rolled, so the beat's own fate check leaves the pity alone.
    scene.events.fate_state["stage_checked"] = Json{{"youth", true}, {"mid", true}, {"old", true}};
    seed_global_rng(seed);
    const Json outcome =
        scene.settle("choice", test::choice_card("event:v19.test.late_dao", Json::array({attempt})), 0);
    // The ending is read from the state, and every expectation below follows from it, so no seed
    // is tied to a particular result.
    const bool entered = scene.state.is_dao_initiated();
    (entered ? opened : closed) += 1;
    // The ending's own text is followed by a line break and the gate's line. The option's plain
    // result_text must not appear in either case.
    EXPECT_EQ(outcome["result_text"], entered ? "门开了。\n（仙门竟为你开了一条缝。）"
                                              : "门没有开。\n（仙门紧闭，你叩到指节渗血，终究无应。）");
    EXPECT_EQ(json::get_int(scene.events.fate_state, "fail_streak"), 2);
    const Json& tags = outcome["tags_added"];
    // Exactly one on entry, so a tag reported by both the initiation and the card would fail.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), Json("仙缘入道")), entered ? 1 : 0);
    // The life's record tells the card the player saw, once, and finds the Dao on it.
    int card_entries = 0, dao_entries = 0;
    bool dao_chip = false;
    for (const Json& entry : scene.state.get_history_snapshot()) {
      // Entering the Dao elsewhere writes a history entry that begins this way. Here the card's
      // own entry carries the Dao as a chip, so a separate one would tell the same event twice.
      if (json::get_string(entry, "content").starts_with("仙缘入道")) ++dao_entries;
      // Only the card's entry has this title; anything else in the history is passed over.
      if (json::get_string(entry, "title") != "山道偶遇") continue;
      ++card_entries;
      EXPECT_EQ(json::get_int(entry, "age"), 62);
      for (const Json& chip : json::array_ref(entry, "chips"))
        dao_chip = dao_chip || json::get_string(chip, "text") == "仙缘入道";
    }
    EXPECT_EQ(card_entries, 1);
    EXPECT_EQ(dao_entries, 0);
    EXPECT_EQ(dao_chip, entered);
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(closed, 0);

  // A refused option makes no attempt.
  SettlementScene scene(0, 62);
  Json gated = attempt;
  // The life has no such tag, so the option is refused before any attempt. Its refusal text stands
  // alone, without a gate line.
  gated["require_tags"] = Json::array({"无此签"});
  gated["fail_result_text"] = "山门在云里，你找不到路。";
  const Json outcome = scene.settle("choice", test::choice_card("event:v19.test.late_dao", Json::array({gated})), 0);
  EXPECT_FALSE(scene.state.is_dao_initiated());
  EXPECT_EQ(outcome["result_text"], "山门在云里，你找不到路。");
}

TEST(LateLifeDaoAttempt, AnOpenedGateTellsOneOfItsTellingsAndAClosedGateItsOwnLine) {
  const Json attempt{{"text", "上山叩门"},
                     {"result_text", "你爬了一夜的山。"},
                     {"dao_attempt", true},
                     {"result_success", "门开了。"},
                     {"result_successes", Json::array({"门开了。", "门无声地开了。"})},
                     {"result_failure", "门没有开。"}};
  // Collects the distinct tellings instead of counting them, since either may come up many times
  // over 40 seeds.
  std::set<std::string> opened;
  int closed = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    SettlementScene scene(0, 62);
    scene.events.fate_state["stage_checked"] = Json{{"youth", true}, {"mid", true}, {"old", true}};
    seed_global_rng(seed);
    // The wording is drawn from a generator of its own, so it needs seeding beside the global one
    // for the tellings to repeat from run to run.
    TextVariantRng::reseed(seed);
    const Json outcome =
        scene.settle("choice", test::choice_card("event:v19.test.late_dao", Json::array({attempt})), 0);
    const std::string said = json::get_string(outcome, "result_text");
    if (scene.state.is_dao_initiated()) {
      opened.insert(said);
    } else {
      ++closed;
      EXPECT_EQ(said, "门没有开。\n（仙门紧闭，你叩到指节渗血，终究无应。）");
    }
  }
  // Equality asks for both: each telling came up at least once, and nothing else was said. The
  // gate's line follows whichever telling was drawn.
  EXPECT_EQ(opened, (std::set<std::string>{"门开了。\n（仙门竟为你开了一条缝。）", "门无声地开了。\n（仙门竟为你开了一条缝。）"}));
  EXPECT_GT(closed, 0);
}

// --- first whispers

TEST(FirstWhisperCards, AQueuedWhisperWaitsThreeEntriesAfterTheLast) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  FirstWhispers::reset_for_tests();
  state.start_new_game(Json{{"origin_id", "hanmen"}});
  EventState events;
  EventPool pools{&state};
  EventScheduler scheduler{state};
  // Two are queued, so that after the first is shown the second is there to be held back by the
  // spacing alone.
  events.first_whisper_queue = Json::array({"whisper:fortune_up", "whisper:fortune_down"});
  const Json first = scheduler.road_lines()._inj_first_whisper(events, pools);
  ASSERT_FALSE(first.empty());
  const Json& card = first["event"];
  EXPECT_EQ(card["_v19_kind"], "first_whisper");
  EXPECT_EQ(card["continue_button_text"], "倾耳静听");
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(json::get_string(card, "description_template").rfind("「机缘」\n", 0), 0u);
  EXPECT_TRUE(state.is_first_whisper_shown("whisper:fortune_up"));
  EXPECT_TRUE(scheduler.road_lines()._inj_first_whisper(events, pools).empty()) << "too soon";
  // The gap is counted in history entries, not in years: three entries that all carry age 16 are
  // enough to release the second whisper.
  for (int i = 0; i < 3; ++i) state.add_history_entry(Json{{"age", 16}, {"content", "过了一年。"}});
  EXPECT_FALSE(scheduler.road_lines()._inj_first_whisper(events, pools).empty());
  // Shown in an earlier life: dropped without a card.
  events.first_whisper_queue = Json::array({"whisper:fortune_up"});
  // Takes the spacing out of play, so the empty result can only come from the whisper having been
  // shown already.
  events.first_whisper_last_count = -1;
  EXPECT_TRUE(scheduler.road_lines()._inj_first_whisper(events, pools).empty());
  EXPECT_TRUE(events.first_whisper_queue.empty());
  // Found shown, its trigger queues it no more this life; the next life's does.
  FirstWhispers::set_opening_done();
  FirstWhispers::on_stats_touched(Json{{"fortune", 2}, {"lifespan", 1}});
  // Both stats rose, but fortune_up was found shown a moment ago, so only lifespan_up is queued.
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"whisper:lifespan_up"}));
  FirstWhispers::on_begin_run();
  FirstWhispers::set_opening_done();
  FirstWhispers::on_stats_touched(Json{{"fortune", 2}});
  // A new run forgets what was found shown and carries nothing over: fortune_up queues again, and
  // lifespan_up from the last run is gone. The opening has to be marked done again for the new
  // run.
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"whisper:fortune_up"}));
}

TEST(FirstWhisperCards, AWhisperPassesNoYearsAndAddsNothingToItsOutcome) {
  SettlementScene scene(1, 30);
  FirstWhispers::reset_for_tests();
  scene.events.first_whisper_queue = Json::array({"whisper:fortune_up"});
  ASSERT_FALSE(scene.scheduler.road_lines()._inj_first_whisper(scene.events, scene.pools).empty());
  ASSERT_EQ(scene.scheduler.current_kind, "first_whisper");
  // Age and cultivation are read after the card is presented and before it is settled, so any
  // difference would come from the settlement.
  const std::int64_t age = scene.state.get_age();
  const std::int64_t cultivation = scene.state.get_stat("cultivation");
  const Json outcome = scene.settle(scene.scheduler.current_kind, scene.scheduler.current_event, 0);
  EXPECT_EQ(scene.state.get_age(), age);
  EXPECT_EQ(scene.state.get_stat("cultivation"), cultivation);
  EXPECT_EQ(outcome["success"], true);
  // The text, chips and stat changes must be there as empty values of their own types, not left
  // out of the outcome.
  EXPECT_EQ(outcome["result_text"], "");
  EXPECT_EQ(outcome["chips"], Json::array());
  EXPECT_EQ(outcome["stat_changes"], Json::object());
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

TEST(EggOfferCards, TheFirstOfferTellsWhatTheEggIsAndEatingItArmsTheBonus) {
  SettlementScene scene(1, 40);
  // Asserted because without the egg every empty offer below would pass for the wrong reason.
  ASSERT_TRUE(scene.state.add_possession("极品煮鸡蛋", "relics", "orange", PossessionDefinitions::SUPREME_BOILED_EGG));
  // Holding the egg isn't enough; a breakthrough must be due as well.
  EXPECT_TRUE(scene.scheduler.road_lines()._inj_egg_offer(scene.events, scene.pools).empty()) << "no breakthrough due";
  scene.events.breakthrough_pending = true;
  const Json first = scene.scheduler.road_lines()._inj_egg_offer(scene.events, scene.pools);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first["event"]["_v19_kind"], "egg_offer");
  EXPECT_EQ(first["event"]["description_template"], EventScheduler::EGG_OFFER_TEXT_FULL);
  // Kept: the next due gate asks again with the short text.
  scene.settle("egg_offer", scene.scheduler.current_event, 1);
  EXPECT_FALSE(scene.state.egg_offer().is_egg_bonus_armed());
  // The egg is still held and the breakthrough still due, so only the shown mark holds the offer
  // back.
  EXPECT_TRUE(scene.scheduler.road_lines()._inj_egg_offer(scene.events, scene.pools).empty()) << "shown for this gate";
  // Clears the mark for this gate, as a new gate would need, but not the memory that the egg was
  // explained. That is why the short text follows.
  scene.state.egg_offer().reset_egg_offer_shown();
  const Json again = scene.scheduler.road_lines()._inj_egg_offer(scene.events, scene.pools);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again["event"]["description_template"], EventScheduler::EGG_OFFER_TEXT_REPEAT);
  // Choice 0 eats the egg and choice 1 above kept it. Eating spends the relic and arms the bonus,
  // and its result also uses the repeat wording, since this was the second offer.
  const Json eaten = scene.settle("egg_offer", scene.scheduler.current_event, 0);
  EXPECT_TRUE(scene.state.egg_offer().is_egg_bonus_armed());
  EXPECT_FALSE(scene.state.relics().has_relic(PossessionDefinitions::SUPREME_BOILED_EGG));
  EXPECT_EQ(eaten["result_text"], EventScheduler::EGG_OFFER_RESULT_USE_REPEAT);
}

TEST(EggOfferCards, AVoidRootOrAnotherGateIsNeverOffered) {
  // Realm 2, with the egg held and a breakthrough due: the realm alone rules the offer out.
  SettlementScene scene(2, 80);
  ASSERT_TRUE(scene.state.add_possession("极品煮鸡蛋", "relics", "orange", PossessionDefinitions::SUPREME_BOILED_EGG));
  scene.events.breakthrough_pending = true;
  EXPECT_TRUE(scene.scheduler.road_lines()._inj_egg_offer(scene.events, scene.pools).empty());
  SettlementScene xu(1, 40);
  // The same realm and age as the life that was offered the egg in the test above. Only the talent
  // differs, so it must be what refuses the offer.
  xu.state.get_character_ref()["talent_id"] = "xulinggen";
  ASSERT_TRUE(xu.state.add_possession("极品煮鸡蛋", "relics", "orange", PossessionDefinitions::SUPREME_BOILED_EGG));
  xu.events.breakthrough_pending = true;
  EXPECT_TRUE(xu.scheduler.road_lines()._inj_egg_offer(xu.events, xu.pools).empty());
}

}  // namespace
}  // namespace xianlu
