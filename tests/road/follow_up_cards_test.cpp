// The cards after a breakthrough through the scheduler and the settlement:
// the recovery card a failure owes and the ripple run a success opens.

#include <gtest/gtest.h>

#include <set>

#include "core/log.h"
#include "core/random.h"
#include "event/breakthrough/breakthrough_aftermath.h"
#include "event/road/injury_recovery_event.h"
#include "event/road/road_lines.h"
#include "settlement/settlement_support.h"
#include "support/scheduler_test_peer.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using test::SettlementScene;
using test::stat_effect;

// A settlement scene that clears what the two card catalogues hold in static state, both when it
// starts and when it ends. Without this, cards read from one test's files could turn up in the
// next test.
struct FollowUpScene : SettlementScene {
  explicit FollowUpScene(std::int64_t realm = 1, std::int64_t age = 40) : SettlementScene(realm, age) { reset(); }
  ~FollowUpScene() { reset(); }
  static void reset() {
    InjuryRecoveryEvent::reset_for_tests();
    BreakthroughRippleEvent::reset_for_tests();
  }
  // Asks for the card a failure owes; an empty result means none is shown. A card that is shown
  // also becomes the scheduler's current one, which answer() relies on.
  Json recovery() { return scheduler.road_lines()._inj_recovery(events); }
  Json ripple() { return scheduler.road_lines()._inj_breakthrough_ripples(events, pools); }
  // Answers the card the scheduler shows now.
  Json answer(std::int64_t index = 0) { return settle(scheduler.current_kind, scheduler.current_event, index); }
};

// After the scene started: its catalogues read only the files written here.
class FollowUpContent {
 public:
  // The catalogues are reset once the content root points at the temporary folder, so that nothing
  // read from the shipped files survives into the test.
  FollowUpContent() : _root(_dir.path()) { FollowUpScene::reset(); }
  ~FollowUpContent() { FollowUpScene::reset(); }
  // The reset follows the write, so the next lookup reads the new text and not a catalogue loaded
  // earlier.
  void write(const std::string& rel, const std::string& text) {
    _dir.write(rel, text);
    FollowUpScene::reset();
  }
  void remove(const std::string& rel) {
    std::filesystem::remove(_dir / rel);
    FollowUpScene::reset();
  }
  LogCapture log;

 private:
  // The order of these two members matters. The root is built from the folder's path, so the
  // folder must come first; on destruction the root is put back before the folder goes.
  test::TempDir _dir;
  test::ScopedContentRoot _root;
};

// A seed whose first draw fails any check below one half.
std::uint64_t seed_failing_first_check() {
  for (std::uint64_t seed = 1;; ++seed)
    if (Rng(seed).real() >= 0.5) return seed;
}

// --- injury recovery

TEST(InjuryRecoveryFlow, FailuresOfOneRealmAlternateKindsAndNeverRepeatTheLastCardOfAKind) {
  FollowUpScene scene(1, 40);
  // Slot 0 remembers the last quiet card and slot 1 the last one with options. Both start empty,
  // so the first card of either kind passes the comparison.
  std::string last_of_kind[2];
  for (int failure = 0; failure < 8; ++failure) {
    SCOPED_TRACE(failure);
    scene.events.recovery_pending = "qi";
    const Json shown = scene.recovery();
    ASSERT_FALSE(shown.empty());
    const Json& card = shown["event"];
    // Even failures expect a quiet card and odd ones a choice. Over eight failures each kind comes
    // four times, which gives three chances to catch a repeat within a kind.
    const bool silent = failure % 2 == 0;  // the first card of a group is quiet
    EXPECT_EQ(card["_v19_kind"], "injury_recovery");
    EXPECT_EQ(card["_v19_recovery_group"], "qi");
    EXPECT_EQ(card["_v19_recovery_mode"], silent ? "silent" : "choice");
    EXPECT_EQ(card["event_mode"], silent ? "silent" : "choice");
    EXPECT_EQ(scene.scheduler.current_kind, "injury_recovery");
    EXPECT_EQ(scene.events.recovery_pending, "qi") << "still owed while the card waits";
    const std::string id = json::get_string(card, "id");
    EXPECT_NE(id, last_of_kind[silent ? 0 : 1]);
    last_of_kind[silent ? 0 : 1] = id;
    if (!silent) {
      bool hinted = false;
      // Only options that carry a rate are looked at, and one hint among them is enough.
      for (const Json& option : card["choices"])
        if (option.contains("rate")) hinted = hinted || option.contains("breakthrough_rate_hint");
      EXPECT_TRUE(hinted) << "an option with a chance shows it";
    }
    const Json outcome = scene.answer(0);
    EXPECT_NE(json::get_string(outcome, "result_text"), EventSettlement::FLOW_ERROR_TEXT);
    EXPECT_TRUE(scene.events.recovery_pending.empty());
    EXPECT_EQ(scene.events.recovery_last_kind["qi"], silent ? "silent" : "choice");
    // The id goes into the memory of its own kind. One shared memory would forget the last quiet
    // card as soon as a choice came between.
    EXPECT_EQ((silent ? scene.events.recovery_last_silent : scene.events.recovery_last_choice)["qi"], id);
    EXPECT_TRUE(scene.recovery().empty()) << "one failure owes one card";
  }
}

TEST(InjuryRecoveryFlow, AnOwedGroupIsDroppedWhenItCanNoLongerBeShown) {
  struct Case {
    const char* what;
    std::string group;
    std::int64_t realm;
    std::int64_t lifespan;
    bool shown;
  };
  // The qi group shows in realm 1 and is dropped in realms 2 and 3, so a debt lapses once the life
  // has moved past its realm. The last row would be shown but for its lifespan of 0.
  const std::vector<Case> cases = {
      {"the qi group in the qi realm", "qi", 1, 100, true},
      {"the foundation group in the foundation realm", "foundation", 2, 100, true},
      {"the qi group once foundation is reached", "qi", 2, 100, false},
      {"the qi group in the golden core", "qi", 3, 100, false},
      {"the golden-core group in the nascent soul", "golden_core", 4, 100, false},
      {"a group the file does not hold", "jingmai", 1, 100, false},
      {"no lifespan left", "qi", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowUpScene scene(c.realm, 60);
    scene.state.get_character_ref()["stats"]["lifespan"] = c.lifespan;
    scene.events.recovery_pending = c.group;
    EXPECT_EQ(scene.recovery().empty(), !c.shown);
    // A shown card stays owed until it is answered, while one that cannot be shown is cleared at
    // once and does not come back on later beats.
    EXPECT_EQ(scene.events.recovery_pending, c.shown ? c.group : "");
  }
}

TEST(InjuryRecoveryFlow, ASingleQuietVariantComesEveryTimeAndAnEmptyGroupOrFileShowsNothing) {
  FollowUpScene scene(2, 80);
  FollowUpContent content;
  // Three shapes of group: one quiet variant without a mode, one optioned variant without a mode,
  // and a group whose two lists are both empty.
  content.write(InjuryRecoveryEvent::INJURY_RECOVERY_PATH, R"({"groups": {
    "foundation": {"silent": [{"id": "event:v19.test.rest", "text": "闭门养伤。", "advance_override": 2,
                               "effects": [{"type": "stat_delta", "stat": "lifespan", "delta": -1}]}]},
    "golden_core": {"choice": [{"id": "event:v19.test.ask", "text": "有人上门问伤。", "advance_override": 0,
                                "choices": [{"text": "见", "result_text": "你见了来人。"}]}]},
    "qi": {"silent": [], "choice": []}
  }})");
  // With a single variant the rule against repeats has to give way, or the second failure would
  // find no card. There is no choice list either, so the kinds cannot alternate.
  for (int failure = 0; failure < 3; ++failure) {
    scene.events.recovery_pending = "foundation";
    ASSERT_EQ(json::get_string(scene.recovery()["event"], "id"), "event:v19.test.rest") << failure;
    const std::int64_t age = scene.state.get_age();
    const Json outcome = scene.answer();
    // Two years pass through advance_override, yet the reported lifespan change is -1: it holds
    // the card's own effect and not the passing years.
    EXPECT_EQ(scene.state.get_age(), age + 2) << "a card without mode settles as the quiet card it is";
    EXPECT_EQ(json::get_int(outcome["stat_changes"], "lifespan"), -1);
    if (failure == 0) {  // quiet lines are spaced; the first is due
      EXPECT_FALSE(json::get_string(outcome, "result_text").empty()) << "a quiet card without words gets a line";
    }
  }
  // The group exists but has no cards. The debt is cleared all the same, as for an unknown group.
  scene.events.recovery_pending = "qi";
  EXPECT_TRUE(scene.recovery().empty());
  EXPECT_TRUE(scene.events.recovery_pending.empty());

  // An optioned variant without a mode of its own settles with its options.
  scene.events.recovery_pending = "golden_core";
  ASSERT_EQ(scene.recovery()["event"]["event_mode"], "choice");
  // Only the start of the text is compared, which leaves room for settlement to add words after
  // the option's own result.
  EXPECT_EQ(scene.answer(0)["result_text"].get<std::string>().rfind("你见了来人。", 0), 0u);

  // Removing the file also resets the catalogue; otherwise the cards already loaded would still be
  // served and the missing file would go unnoticed.
  content.remove(InjuryRecoveryEvent::INJURY_RECOVERY_PATH);
  scene.events.recovery_pending = "foundation";
  EXPECT_TRUE(scene.recovery().empty());
  EXPECT_TRUE(scene.events.recovery_pending.empty());
  EXPECT_TRUE(content.log.contains("InjuryRecoveryEvent: 缺少 assets/data/v19/injury_recovery.json"));
}

TEST(InjuryRecoveryFlow, ARefusedAnswerPaysTheDebtButLeavesTheGroupsMemory) {
  FollowUpScene scene(1, 40);
  scene.events.recovery_pending = "qi";
  // The group's memory is set as if a quiet card had just been shown, so the next one must be a
  // choice, which can be answered wrongly.
  scene.events.recovery_last_kind["qi"] = "silent";
  scene.events.recovery_last_silent["qi"] = "event:v19.injury_recovery.qi.bed_rest";
  const Json before = scene.events.get_save_data();
  ASSERT_EQ(scene.recovery()["event"]["_v19_recovery_mode"], "choice");
  // Index 7 lies beyond the card's options, so settlement refuses it.
  const Json outcome = scene.answer(7);
  EXPECT_EQ(outcome["result_text"], EventSettlement::INVALID_OPTION_TEXT);
  EXPECT_TRUE(scene.events.recovery_pending.empty());
  // Had the refused card been recorded, the last kind would now be "choice" and the next failure
  // would bring a quiet card.
  EXPECT_EQ(scene.events.recovery_last_kind, before["recovery_last_kind"]);
  EXPECT_EQ(scene.events.recovery_last_choice, before["recovery_last_choice"]);
}

// A failed fight on a follow-up card: the straw substitute halves the
// option's own loss, the combat penalty comes on top unhalved.
TEST(FollowUpCards, TheStrawSubstituteHalvesAFailedFightsLossOnRecoveryAndRippleCards) {
  const Json card = test::choice_card(
      "event:v19.test.follow_up.fight",
      Json::array({Json{{"text", "强行运功"},
                        {"check", Json{{"stat", "combat_power"}, {"difficulty", "hard"}}},
                        {"fail_effects", Json::array({stat_effect("lifespan", -6)})},
                        {"fail_result_text", "一口逆血喷在石壁上。"}}}),
      Json{{"advance_override", 0}, {"stage", "qi"}});
  for (const char* kind : {"injury_recovery", "breakthrough_ripple"}) {
    SCOPED_TRACE(kind);
    // Runs the same failed fight in a fresh scene with or without the relic and returns the
    // lifespan change. The seed and the stats are equal in both runs, so the relic accounts for
    // the difference.
    const auto lifespan_change = [&](bool straw) {
      FollowUpScene scene(1, 40);
      scene.state.get_character_ref()["stats"]["combat_power"] = 0;
      if (straw) scene.state.add_possession("替劫草人", "possessions", "purple", "substitute_scarecrow");
      scene.events.recovery_pending = "qi";
      // Zero combat power against a hard check, with a first draw of at least one half, makes the
      // fight fail. The seed is set after the relic is added, so that setup cannot use up the
      // draw.
      seed_global_rng(seed_failing_first_check());
      const Json outcome = scene.settle(kind, card, 0);
      EXPECT_EQ(outcome["success"], false);
      EXPECT_EQ(outcome["result_text"].get<std::string>().rfind("一口逆血", 0), 0u);
      if (straw) {
        EXPECT_TRUE(scene.state.relics().has_relic("substitute_scarecrow")) << "one of its two uses spent";
      }
      return json::get_int(outcome["stat_changes"], "lifespan");
    };
    // Adding back the option's 6 leaves the penalty alone. If the plain run lost 8, the penalty is
    // -2 and the run with the relic must lose 3 + 2 = 5; halving the whole loss would give 4.
    const std::int64_t penalty = lifespan_change(false) + 6;
    EXPECT_LE(penalty, 0);
    EXPECT_EQ(lifespan_change(true), -3 + penalty);
  }
}

// --- breakthrough ripples

TEST(BreakthroughRippleFlow, AQueuedBranchComesFirstThenAtMostTheBudgetOfTheGroup) {
  // Three cards are expected: the queued branch, then two from the budget. The empty id at the
  // head of the queue must be passed over without ending the run or costing anything.
  FollowUpScene scene(2, 80);
  scene.events.ripple_pending = "qi";
  scene.events.ripple_remaining = 2;
  scene.events.ripple_queue = Json::array({"", "event:v19.ripple.foundation.1"});
  ASSERT_TRUE(RoadLines::_ripple_budget_active(scene.events));

  std::vector<std::string> shown;
  // Five rounds are more than the three cards due, so a budget that failed to run out would show
  // up in the count.
  for (int i = 0; i < 5; ++i) {
    const Json next = scene.ripple();
    if (next.empty()) break;
    EXPECT_EQ(next["event"]["_v19_kind"], "breakthrough_ripple");
    EXPECT_EQ(next["event"]["_v19_ripple_mode"], "silent");
    EXPECT_EQ(scene.scheduler.current_kind, "breakthrough_ripple");
    shown.push_back(json::get_string(next["event"], "id"));
    // A ripple is marked as seen when it is shown, before any answer, so it cannot be drawn again
    // while it waits.
    EXPECT_TRUE(json::get_bool(scene.events.ripple_seen_ids, shown.back()));
    const Json outcome = scene.answer();
    EXPECT_FALSE(json::get_string(outcome, "result_text").empty());
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "event:v19.ripple.foundation.1") << "the branch costs no budget";
  for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(shown[i].rfind("event:v19.ripple.qi.", 0), 0u) << shown[i];
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_TRUE(scene.events.ripple_pending.empty());
  EXPECT_FALSE(RoadLines::_ripple_budget_active(scene.events));

  // A card once shown never comes again, even when queued.
  scene.events.ripple_queue = Json::array({shown[1]});
  EXPECT_TRUE(scene.ripple().empty());
}

TEST(BreakthroughRippleFlow, GatesQueueOnlyCardsAndBranchesOfAChoice) {
  FollowUpScene scene(2, 80);
  FollowUpContent content;
  // Each card tests one gate: a required tag, a reached quality, any one of two tags, and
  // queue_only, which keeps a card out of the ordinary draw. The id "r.gone" is named as a branch
  // but belongs to no card.
  content.write(BreakthroughRippleEvent::CONTENT_PATH, R"({"groups": {"foundation": [
    {"id": "r.sword", "stage": "foundation", "text": "剑鸣。", "requires_tags": ["剑心通明"]},
    {"id": "r.perfect", "stage": "foundation", "text": "道基无瑕。", "result_texts": ["余韵一", "余韵二"],
     "quality_gate": {"target": "foundation", "tiers": ["perfect"]}},
    {"id": "r.ask", "stage": "foundation", "mode": "choice", "text": "有人登门。", "any_tags": ["散修", "单灵根"],
     "choices": [{"text": "相见", "rate": 0, "fail_result_text": "来人拂袖而去。", "branch_next": ["r.later", "", "r.gone"]},
                 {"text": "闭门", "result_text": "你闭门不出。"}]},
    {"id": "r.later", "stage": "foundation", "text": "那人又来了。", "queue_only": true},
    {"id": "r.odd", "stage": "foundation", "mode": "event", "text": "山风过耳。", "queue_only": true,
     "advance_override": 1}
  ]}})");
  scene.state.add_tag("散修");
  // Opens a new run without touching the queue or the seen ids, so what earlier steps left there
  // still counts.
  const auto open_run = [&](std::int64_t budget) {
    scene.events.ripple_pending = "foundation";
    scene.events.ripple_remaining = budget;
  };

  // Only the optioned card passes its gates; a refused answer queues nothing.
  open_run(1);
  // The flawed tier closes r.perfect, the missing tag closes r.sword, and the last two cards wait
  // for the queue. That leaves r.ask as the one possible draw, so no seed is needed.
  scene.events.breakthrough_tiers["foundation"] = "flawed";
  ASSERT_EQ(json::get_string(scene.ripple()["event"], "id"), "r.ask");
  // Showing the card has already marked it. The mark is taken off by hand so that the checks below
  // can tell whether settlement sets it: a refusal must not, a valid answer must.
  scene.events.ripple_seen_ids.erase("r.ask");
  EXPECT_EQ(scene.answer(5)["result_text"], EventSettlement::INVALID_OPTION_TEXT);
  EXPECT_TRUE(scene.events.ripple_queue.empty());
  EXPECT_FALSE(json::get_bool(scene.events.ripple_seen_ids, "r.ask"));

  // A failed gate queues the branches all the same, in order and without the empty id.
  const Json failed = scene.answer(0);
  EXPECT_EQ(failed["success"], false);
  EXPECT_EQ(failed["result_text"], "来人拂袖而去。");
  // Branches are queued by id without a lookup, so r.gone is still in the list here and is dropped
  // only when its turn comes.
  EXPECT_EQ(scene.events.ripple_queue, Json::array({"r.later", "r.gone"}));
  EXPECT_TRUE(json::get_bool(scene.events.ripple_seen_ids, "r.ask"));

  // The queue-only card comes through the queue; an id no group holds is skipped.
  EXPECT_EQ(json::get_string(scene.ripple()["event"], "id"), "r.later");
  EXPECT_TRUE(scene.ripple().empty());
  EXPECT_TRUE(scene.events.ripple_queue.empty());

  // A card of another mode is shown quiet and settles quiet, its years passing.
  scene.events.ripple_queue = Json::array({"r.odd"});
  // The mode "event" is neither quiet nor a choice. The card has no options to answer, so it is
  // turned into a quiet one.
  ASSERT_EQ(scene.ripple()["event"]["event_mode"], "silent");
  const std::int64_t age = scene.state.get_age();
  EXPECT_NE(scene.answer()["result_text"], EventSettlement::INVALID_OPTION_TEXT);
  EXPECT_EQ(scene.state.get_age(), age + 1);

  // Every remaining card fails its gates: the rest of the budget lapses.
  open_run(3);
  EXPECT_TRUE(scene.ripple().empty());
  EXPECT_TRUE(scene.events.ripple_pending.empty());

  // The quality reached opens its card; a quiet card speaks one of its texts.
  open_run(3);
  // Only the tier changes from the step before, so it alone must be what lets r.perfect through.
  scene.events.breakthrough_tiers["foundation"] = "perfect";
  ASSERT_EQ(json::get_string(scene.ripple()["event"], "id"), "r.perfect");
  const std::string said = json::get_string(scene.answer(), "result_text");
  // One of the two texts is picked at random, so either is accepted as the start of the result.
  EXPECT_TRUE(said.rfind("余韵一", 0) == 0 || said.rfind("余韵二", 0) == 0) << said;
}

TEST(BreakthroughRippleFlow, TheDemonPathOrAnEndedLifeDropsTheWholeRun) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> set;
  };
  const std::vector<Case> cases = {
      {"the demon path", [](GameState& g) { g.add_tag("魔道中人"); }},
      {"no lifespan left", [](GameState& g) { g.get_character_ref()["stats"]["lifespan"] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowUpScene scene(2, 80);
    scene.events.ripple_pending = "foundation";
    scene.events.ripple_remaining = 2;
    // The scene has both a budget and a queued branch, so an empty answer shows that neither way
    // in gets round the check.
    scene.events.ripple_queue = Json::array({"event:v19.ripple.qi.1"});
    c.set(scene.state);
    EXPECT_TRUE(scene.ripple().empty());
    EXPECT_FALSE(RoadLines::_ripple_budget_active(scene.events));
    // The budget is set to zero and not just passed over, so a lifted tag or regained years would
    // not resume the run.
    EXPECT_EQ(scene.events.ripple_remaining, 0);
  }
}

TEST(BreakthroughRippleFlow, AFortuneWeightedEntryGoesInByItsWeightAndTheOthersByTheScale) {
  FollowUpScene scene(2, 80);
  scene.state.get_character_ref()["stats"]["fortune"] = 20;
  // These entries are named locals because the draw works on pointers to them; they have to
  // outlive the calls below.
  const Json weighted{{"id", "a"}, {"fortune_weight", Json{{"base", 1.0}, {"per_fortune", 0.1}}}};
  const Json plain{{"id", "b"}};
  const Json capped{{"id", "c"}, {"fortune_weight", Json{{"base", 9.0}}}};
  // An entry gets ten copies for each unit of weight. At fortune 20 the first weighs 1.0 + 20 ×
  // 0.1 = 3, so 30 copies; one without a weight gets 10. The last would get 90 and is held at 50,
  // so that no card crowds out the rest.
  EXPECT_EQ(SchedulerTestPeer(scene.scheduler).fortune_draw_copies({&weighted, &plain, &capped}, 1),
            (std::vector<std::int64_t>{30, 10, 50}));

  std::set<std::string> drawn;
  // The draws are not seeded. At 30 copies against 10, the chance that 200 draws all miss the
  // plain entry is 0.75 to the power of 200, which is next to nothing.
  for (int i = 0; i < 200; ++i)
    drawn.insert(json::get_string(*scene.scheduler.road_lines()._pick_ripple_weighted({&weighted, &plain}), "id"));
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace xianlu
