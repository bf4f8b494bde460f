// End to end: seeded whole lives of every playable origin played the way the
// run screen plays them (start request, flow controller, the settlement of
// each card, the mid-run Dao-mark settlement, the run save, the archive), in
// a temporary data folder, with what must always hold checked after every card.
//
// XIANLU_E2E_LIVES sets how many lives the shards play together (default 200).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "character/character_generator.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "data/origin_definitions.h"
#include "event/settlement/event_settlement.h"
#include "flow/game_flow_controller.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Shards run side by side under CTest; each still plays past the archive's cap.
constexpr int E2E_SHARDS = 6;
// The count the archive must stop at. At the default of 200 lives a shard plays 34, so its last
// four lives check that the archive stays at 30.
constexpr std::size_t ARCHIVE_CAP = 30;

// An unset variable, text that does not start with a number, zero and negative values all fall
// back to 200.
int total_lives() {
  const char* env = std::getenv("XIANLU_E2E_LIVES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 200;
}

// Cards the run screen settles by itself with the first choice.
bool e2e_settles_alone(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  return kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll" || json::get_bool(card, "silent");
}

// Where `restored` lost or changed what `saved` held, key order aside.
void e2e_differences(const Json& saved, const Json& restored, const std::string& path, std::vector<std::string>& out) {
  // Objects are walked by the saved side's keys, so a lost key is listed as "-/path/key" and a
  // changed one by its own path.
  if (saved.is_object() && restored.is_object()) {
    for (const auto& [key, value] : saved.items()) {
      const Json* other = json::find(restored, key);
      if (!other) out.push_back("-" + path + "/" + key);
      else e2e_differences(value, *other, path + "/" + key, out);
    }
    // Keys the restore fills in with their defaults are no change of state.
    return;
  }
  // Arrays are compared element by element only at equal length. At different lengths they fall
  // through to the whole-value comparison below, which prints both.
  if (saved.is_array() && restored.is_array() && saved.size() == restored.size()) {
    for (std::size_t i = 0; i < saved.size(); ++i)
      e2e_differences(saved[i], restored[i], path + "[" + std::to_string(i) + "]", out);
    return;
  }
  if (saved != restored) out.push_back(path + ": " + saved.dump() + " -> " + restored.dump());
}

// Empty text means nothing was lost or changed, which is what the expectations after a reopen
// compare against. Each difference is cut to 300 characters, since a differing array is dumped
// whole.
std::string e2e_diff_text(const Json& saved, const Json& restored) {
  std::vector<std::string> out;
  e2e_differences(saved, restored, "", out);
  std::string text;
  for (const std::string& line : out) text += line.substr(0, 300) + "\n";
  return text;
}

std::size_t history_size(GameState& state) { return json::array_ref(state.get_character_ref(), "history").size(); }

// One instance plays all the lives of one shard, the int parameter, on a single data folder, so
// the archive builds up from life to life.
class LifeE2E : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { _services = std::make_unique<Services>(config()); }
  // The flow is built on the GameState that the services own, so it goes first.
  void TearDown() override {
    _flow.reset();
    _services.reset();
  }
  // Every Services built from this shares the same data folder, which is how the reopened one
  // finds the save of the one before.
  ServicesConfig config() const { return ServicesConfig{_data.path(), test::repo_root()}; }

  // The app closes mid-life and opens again on the same data folder.
  void save_and_reopen() {
    GameState& before = _services->game_state();
    ASSERT_TRUE(_services->save_manager().save_current_game("main", _flow->get_save_data()))
        << _services->save_manager().get_last_error();
    // Copies, because `before` refers into the services destroyed below.
    const Json character = before.get_character();
    const Json runtime = _flow->get_save_data()["runtime"];
    const std::int64_t events = before.get_run_event_count();
    _flow.reset();
    _services.reset();
    _services = std::make_unique<Services>(config());
    // A new GameState, inactive until the restore fills it; the reference taken above is dead by
    // now.
    GameState& state = _services->game_state();
    const RestoreResult restored = _services->save_manager().run_store().restore_saved_game();
    ASSERT_TRUE(restored.ok);
    ASSERT_TRUE(state.is_game_active());
    _flow = std::make_unique<GameFlowController>(state);
    _flow->initialize_lazy();
    // The restore brings back the game state, while the flow's part of the save is handed over
    // here, once the new flow exists and is initialized.
    _flow->restore_from_save_data(_services->save_manager().run_store().consume_restored_flow_data());
    EXPECT_EQ(e2e_diff_text(character, state.get_character()), "") << "the same character goes on";
    EXPECT_EQ(e2e_diff_text(runtime, _flow->get_save_data()["runtime"]), "") << "the same event state goes on";
    EXPECT_EQ(state.get_run_event_count(), events);
  }

  // Plays one life from character to archive. The fatal assertions only return from this function,
  // so the caller has to check HasFatalFailure before the next life.
  void play_life(std::uint64_t seed, std::string_view origin_id) {
    // Both generators are seeded before the character is generated, so the seed in the trace is
    // enough to play a failing life again.
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    const std::string origin = json::get_string(OriginDefinitions::get_definition(origin_id), "name");
    ASSERT_FALSE(origin.empty()) << origin_id;
    const Json character = CharacterGenerator().generate(Json{{"origin_tags", Json::array({origin})}});
    const Json request = StartRunCoordinator::build_request(character);
    ASSERT_TRUE(json::get_bool(request, "ok")) << request.dump();
    ASSERT_TRUE(json::get_bool(_services->game_state().start_new_game_from_request(request), "ok"));
    // The character was asked for by the origin's name; this checks that the name led back to the
    // same id.
    ASSERT_EQ(_services->game_state().get_origin_id(), origin_id);
    _flow = std::make_unique<GameFlowController>(_services->game_state());
    _flow->initialize_lazy();
    _flow->begin_run_only();

    // Choices come from a generator of their own, so picking one draws nothing from the global one
    // the game was seeded with.
    Rng chooser(seed * 31 + 5);
    // Early enough that every mortal life not cut short by an accident reaches it.
    const int reopen_at = 2 + static_cast<int>(chooser.below(12));
    bool reopened = false;
    std::int64_t age = _services->game_state().get_age();
    std::size_t history = history_size(_services->game_state());
    const std::size_t history_at_start = history;
    std::string status;
    int cards = 0;
    // The bound stops a life that never ends: the status is then still "event_ready" and the check
    // after the loop fails.
    for (int turn = 0; turn < 3000; ++turn) {
      // Fetched anew each turn, because a reopening replaces the services and their GameState.
      GameState& state = _services->game_state();
      const Json next = _flow->advance_event_result();
      status = json::get_string(next, "status");
      if (status != "event_ready") break;
      const Json& card = next["event"];
      ASSERT_TRUE(card.is_object() && !card.empty());
      const std::string where = json::get_string(card, "id") + " (" + json::get_string(card, "_v19_kind") + ")";
      const std::size_t options = json::array_ref(card, "choices").size();
      if (!e2e_settles_alone(card)) {
        ASSERT_GT(options, 0u) << "a choice card without options: " << where << "\n" << card.dump().substr(0, 600);
      }
      // A silent year is rolled before its card is settled; the epilogue and the tribulation roll
      // are settled without it.
      if (json::get_bool(card, "silent") && json::get_string(card, "_v19_kind") != "ending_epilogue" &&
          json::get_string(card, "_v19_kind") != "tribulation_roll")
        _flow->roll_silent_year();
      const std::int64_t index =
          e2e_settles_alone(card) || options == 0 ? 0 : static_cast<std::int64_t>(chooser.below(options));
      // Copied before the choice is settled, as settling may move the scheduler on.
      const std::string kind = _flow->runtime().scheduler().current_kind;
      Json selected = _flow->select_choice(index);
      ASSERT_FALSE(selected.empty()) << where;
      ++cards;
      const bool flow_error =
          json::get_string(selected["result"], "result_text").find(EventSettlement::FLOW_ERROR_TEXT) != std::string::npos;
      // A kind still waiting for its resolver settles as the flow error by
      // design; it is listed at the end instead.
      if (!EventSettlement::has_resolver(kind)) _kinds_without_resolver.insert(kind);
      else EXPECT_FALSE(flow_error) << "a flow error at " << where;

      for (std::string_view stat : GameState::STAT_NAMES)
        ASSERT_GE(state.get_stat(stat), 0) << stat << " after " << where;
      ASSERT_GE(state.get_realm_index(), 0) << where;
      ASSERT_LE(state.get_realm_index(), 5) << where;
      // An equal age passes, since several cards may fall in one year.
      ASSERT_GE(state.get_age(), age) << "the age fell at " << where;
      ASSERT_GE(history_size(state), history) << "the history shrank at " << where;
      age = state.get_age();
      history = history_size(state);

      // Not a break: the next advance has to report "game_ended", which is checked after the loop.
      if (!state.is_game_active()) continue;
      // The run screen's settlement after each settled choice.
      const Json settled = _services->save_manager().dao_settlement().settle_mid_run_dao_marks(state.character());
      EXPECT_TRUE(json::get_bool(settled, "ok")) << settled.dump();
      state.record_mid_run_dao_marks(json::array_ref(settled, "earned"));
      // `cards` grows by one a turn, so this is true at most once in a life, and only after the
      // card's marks are recorded.
      if (cards == reopen_at) {
        save_and_reopen();
        // A failed assertion in save_and_reopen returns only from there, and may leave no flow to
        // go on with.
        if (HasFatalFailure()) return;
        reopened = true;
      }
    }
    GameState& state = _services->game_state();
    ASSERT_EQ(status, "game_ended") << cards << " cards";
    ASSERT_FALSE(state.is_game_active());
    EXPECT_GT(history_size(state), history_at_start) << "the life left its history";
    const Json ending = state.get_last_ending();
    ASSERT_FALSE(json::get_string(ending, "type").empty()) << ending.dump();
    // Only an accident or a pursuit cuts a life shorter than its reopening card.
    const std::string type = json::get_string(ending, "type");
    EXPECT_TRUE(reopened || type == "heng_death" || type == "pursuit_death")
        << "the life ended before its reopening card " << reopen_at << " as " << type;

    SaveManager& saves = _services->save_manager();
    ASSERT_TRUE(saves.archive_finished_life(state.get_character(), ending, state.get_run_event_count(),
                                            _flow->get_played_event_ids()))
        << saves.get_last_error();
    // The 30th life brings this to 30 and the 31st leaves it there.
    _archived = std::min(_archived + 1, ARCHIVE_CAP);
    EXPECT_EQ(saves.archive_store().get_archived_endings().size(), _archived)
        << "the archive grows by one, up to its cap";
    EXPECT_FALSE(saves.has_save()) << "the archived life leaves no run save";
  }

  // Declared before the services, so the folder outlives them.
  test::TempDir _data;
  LogCapture _quiet;
  std::set<std::string> _kinds_without_resolver;
  std::size_t _archived = 0;
  std::unique_ptr<Services> _services;
  std::unique_ptr<GameFlowController> _flow;
};

TEST_P(LifeE2E, SeededLivesOfEveryOriginHoldTheirInvariantsToTheArchive) {
  const int shard = GetParam();
  // Rounded up, so 200 lives over 6 shards are 34 each, 204 in all.
  const int lives = (total_lives() + E2E_SHARDS - 1) / E2E_SHARDS;
  for (int i = 0; i < lives; ++i) {
    // Shard 0 starts at seed 1000 and shard 5 at 6000; the ranges stay apart up to 1000 lives a
    // shard.
    const std::uint64_t seed = 1000u * static_cast<std::uint64_t>(shard + 1) + static_cast<std::uint64_t>(i);
    const std::string_view origin =
        OriginDefinitions::PLAYABLE_ORIGIN_IDS[static_cast<std::size_t>(i + shard) % OriginDefinitions::PLAYABLE_ORIGIN_IDS.size()];
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << origin);
    play_life(seed, origin);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(_services->save_manager().archive_store().get_archived_endings().size(),
            std::min<std::size_t>(lives, ARCHIVE_CAP));
  std::string unresolved;
  for (const std::string& kind : _kinds_without_resolver) unresolved += (unresolved.empty() ? "" : ", ") + kind;
  // Kinds without a resolver are reported, not failed.
  if (!unresolved.empty()) {
    RecordProperty("kinds_without_resolver", unresolved);
    std::printf("card kinds settled without a resolver yet: %s\n", unresolved.c_str());
  }
}

// The range excludes its end, giving shards 0 to 5 as separate tests, each with its own data
// folder.
INSTANTIATE_TEST_SUITE_P(Shards, LifeE2E, ::testing::Range(0, E2E_SHARDS));

}  // namespace
}  // namespace xianlu
