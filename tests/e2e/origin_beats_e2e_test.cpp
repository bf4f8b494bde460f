// End to end: seeded lives of each of the eight origins with a ledger,
// started and played card by card through the real services the way the run
// screen plays them, meet their origin's beats, and those beats move the
// origin's ledger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/origin_definitions.h"
#include "event/scheduler/event_scheduler.h"
#include "flow/game_flow_controller.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "character/character_generator.h"

namespace xianlu {
namespace {

struct OriginBeats {
  std::string_view origin;
  std::vector<std::string_view> kinds;  // the cards' `_v19_kind`s of its beats
  std::vector<std::string_view> ledgers;
  int lives;  // seeded lives to try; the beats of the upper realms need lives that enter the Dao
};

const OriginBeats ORIGINS[] = {
    {"medicine_child", {"herb"}, {"herb_ledger"}, 30},
    {"daoist_disciple", {"incense"}, {"incense_ledger", "talisman_ledger"}, 30},
    {"hanmen", {"resolve"}, {"resolve_ledger"}, 30},
    {"exile_people", {"market", "exile_doom"}, {"black_market_ledger"}, 30},
    {"clan_branch", {"clan"}, {"clan_ledger"}, 30},
    {"royal_orphan", {"hunt", "royal_blood", "royal_march", "royal_open"}, {"royal_seal_ledger"}, 300},
    {"rural", {"homeland"}, {"homeland_ledger"}, 300},
    {"sect_heaven_chosen", {"cangzhuo"}, {"cangzhuo_ledger"}, 600},
};

struct Seen {
  int beats = 0;        // beat cards met
  int moved = 0;        // of them, cards whose showing and settling changed the ledger
};

class OriginBeatsE2E : public ::testing::TestWithParam<OriginBeats> {
 protected:
  void SetUp() override { _services = std::make_unique<Services>(ServicesConfig{_data.path(), test::repo_root()}); }
  void TearDown() override {
    _flow.reset();
    _services.reset();
  }

  Json ledgers(const OriginBeats& o) {
    Json out = Json::object();
    for (std::string_view key : o.ledgers)
      out[std::string(key)] = _services->game_state().ledgers().get_origin_ledger(key);
    return out;
  }

  // One seeded life to its end, choosing by the seed; counts the beats met.
  void play_life(std::uint64_t seed, const OriginBeats& o, Seen& seen) {
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    GameState& state = _services->game_state();
    const std::string name = json::get_string(OriginDefinitions::get_definition(o.origin), "name");
    const Json character = CharacterGenerator().generate(Json{{"origin_tags", Json::array({name})}});
    const Json request = StartRunCoordinator::build_request(character);
    ASSERT_TRUE(json::get_bool(request, "ok")) << request.dump();
    ASSERT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
    ASSERT_EQ(state.get_origin_id(), o.origin);
    if (o.origin == "sect_heaven_chosen") {
      // The rival cards that hide strength come with the heaven-chosen arc;
      // until then the life starts having hidden twice, as those cards would.
      state.ledgers().try_cangzhuo();
      state.ledgers().try_cangzhuo();
    }
    _flow = std::make_unique<GameFlowController>(state);
    _flow->initialize_lazy();
    _flow->begin_run_only();
    Rng chooser(seed * 17 + 3);
    for (int turn = 0; turn < 3000; ++turn) {
      const Json before = ledgers(o);
      const Json next = _flow->advance_event_result();
      if (json::get_string(next, "status") != "event_ready") break;
      const Json& card = next["event"];
      const std::string kind = json::get_string(card, "_v19_kind");
      const std::size_t options = json::array_ref(card, "choices").size();
      const bool alone = kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll" ||
                         json::get_bool(card, "silent");
      if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
        _flow->roll_silent_year();
      const std::int64_t index = alone || options == 0 ? 0 : static_cast<std::int64_t>(chooser.below(options));
      ASSERT_FALSE(_flow->select_choice(index).empty()) << json::get_string(card, "id");
      if (std::find(o.kinds.begin(), o.kinds.end(), kind) == o.kinds.end()) continue;
      ++seen.beats;
      if (ledgers(o) != before) ++seen.moved;
    }
    ASSERT_FALSE(state.is_game_active()) << "the life ends";
  }

  test::TempDir _data;
  LogCapture _quiet;
  std::unique_ptr<Services> _services;
  std::unique_ptr<GameFlowController> _flow;
};

TEST_P(OriginBeatsE2E, SeededLivesMeetTheirOriginsBeatsWhichMoveItsLedger) {
  const OriginBeats& o = GetParam();
  {
    // An origin whose rows still wait for their beats has nothing to meet yet.
    GameFlowController probe(_services->game_state());
    probe.initialize_lazy();
    bool wired = false;
    for (const EventScheduler::InjectorRow& row : probe.runtime().scheduler().injector_table())
      if (row.run && std::find(o.kinds.begin(), o.kinds.end(), row.kind) != o.kinds.end()) wired = true;
    if (!wired) GTEST_SKIP() << o.origin << ": its beat rows are not built yet";
  }
  Seen seen;
  int lives = 0;
  for (; lives < o.lives && (seen.beats == 0 || seen.moved == 0); ++lives) {
    SCOPED_TRACE(testing::Message() << "seed " << 500 + lives);
    play_life(500 + static_cast<std::uint64_t>(lives), o, seen);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(seen.beats, 0) << o.origin << ": no beat in " << lives << " lives";
  EXPECT_GT(seen.moved, 0) << o.origin << ": " << seen.beats << " beats, none moved the ledger";
  std::printf("%s: %d beats, %d moved the ledger, in %d lives\n", std::string(o.origin).c_str(), seen.beats, seen.moved, lives);
}

INSTANTIATE_TEST_SUITE_P(Origins, OriginBeatsE2E, ::testing::ValuesIn(ORIGINS),
                         [](const testing::TestParamInfo<OriginBeats>& info) { return std::string(info.param.origin); });

}  // namespace
}  // namespace xianlu
