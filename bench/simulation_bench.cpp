// Whole simulated lives on the shipped content, one core: each iteration is
// a batch of the runner (its own services in a throwaway folder, a random
// character, a new event runtime and random choices per life), so the rate
// reported is lives per second with the batch's own start-up included.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "debug/simulation_runner.h"

namespace {

using namespace xianlu;

void BM_SimulatedLives(benchmark::State& bench) {
  LogCapture quiet;
  ContentDir::set_root(XIANLU_SOURCE_DIR);
  const std::int64_t lives = bench.range(0);
  std::uint64_t seed = 7;
  std::int64_t cards = 0;
  for (auto _ : bench) {
    seed_global_rng(seed);
    TextVariantRng::reseed(seed++);
    SimulationRunner runner;
    runner.run(lives);
    for (const Json& r : runner.records()) cards += json::get_int(r, "events");
    quiet.clear();
  }
  bench.SetItemsProcessed(bench.iterations() * lives);
  bench.counters["lives_per_s"] = benchmark::Counter(static_cast<double>(bench.iterations() * lives),
                                                     benchmark::Counter::kIsRate);
  bench.counters["cards_per_life"] = static_cast<double>(cards) / static_cast<double>(bench.iterations() * lives);
}
// The content files are read once per process, on the first life: a warm-up
// batch takes that, so the figure is the steady rate of later batches.
BENCHMARK(BM_SimulatedLives)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

}  // namespace
