#pragma once
// A life started from the real start request on services of its own, in a
// throwaway data folder, with the process-wide content caches read afresh,
// and the flow controller the run screen drives it through.

#include <cstdint>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "event/event_pool.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu::test {

struct ServicesLife {
  TempDir data;
  LogCapture quiet;
  Services services{fresh_config(data)};
  GameState& state = services.game_state();
  GameFlowController flow{state};
  bool started = false;

  ServicesLife(const char* origin_tag, std::uint64_t seed) {
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", origin_tag}});
    started = json::get_bool(state.start_new_game_from_request(request), "ok");
  }
  // The run begins as the run screen begins it, after any setup of the start.
  void begin() {
    flow.initialize_lazy();
    flow.begin_run_only();
  }

 private:
  static ServicesConfig fresh_config(const TempDir& dir) {
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    return ServicesConfig{dir.path(), repo_root(), true};
  }
};

}  // namespace xianlu::test
