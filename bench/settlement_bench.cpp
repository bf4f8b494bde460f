// One beat of a life on the shipped content: the scheduler presents a card
// and the settlement settles it (option 0 on a silent card, a seeded pick on
// a choice card). A life that ends is replaced by a new one outside the
// timing, so the figure is the cost of one card presented and settled.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace {

using namespace xianlu;

// One life with everything a beat is settled with.
struct BenchLife {
  GameState state;
  EventState events;
  EventPool pools{&state};
  std::unique_ptr<EventScheduler> scheduler;
  std::unique_ptr<EventSettlement> settlement;
  Rng picker{11};
  std::uint64_t lives = 0;

  void begin() {
    seed_global_rng(1000 + lives++);
    state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    events.reset();
    pools.begin_run(state.get_talent_rank(), state.get_talent_type());
    scheduler = std::make_unique<EventScheduler>(state);
    scheduler->begin_run(Json::array());
    settlement = std::make_unique<EventSettlement>(state);
  }

  // Presents and settles one card; false when the life had ended.
  bool beat() {
    const Json presented = scheduler->get_next_presentation(events, pools);
    if (json::get_string(presented, "status") != "event_ready") return false;
    const Json& options = json::array_ref(scheduler->current_event, "choices");
    const bool choose = scheduler->current_kind == "choice" && !options.empty();
    const std::int64_t index = choose ? picker.below(static_cast<std::uint32_t>(options.size())) : 0;
    const Json outcome =
        settlement->resolve_choice(scheduler->current_kind, scheduler->current_event, index, events, pools, *scheduler);
    benchmark::DoNotOptimize(outcome);
    return true;
  }
};

void BM_PresentAndSettleOneCard(benchmark::State& bench) {
  LogCapture quiet;
  EventPool::reset_for_tests();
  BenchLife life;
  life.pools.initialize();
  life.begin();
  for (auto _ : bench) {
    if (!life.beat()) {
      bench.PauseTiming();
      life.begin();
      bench.ResumeTiming();
      life.beat();
    }
  }
  bench.counters["lives"] = static_cast<double>(life.lives);
  EventPool::reset_for_tests();
}
BENCHMARK(BM_PresentAndSettleOneCard)->Unit(benchmark::kMicrosecond);

}  // namespace
