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
#include "sim/simulation_runner.h"

namespace {

using namespace xianlu;

// Plain lives, or (carry) lives that each go into the batch's archive and
// profile, the next life reading the memory of the ones before.
void simulated_lives(benchmark::State& bench, bool carry) {
  LogCapture quiet;
  ContentDir::set_root(XIANLU_SOURCE_DIR);
  const std::int64_t lives = bench.range(0);
  // Every batch plays the same lives, so two builds (or plain and carried
  // lives) are timed over the same work however many batches each runs.
  constexpr std::uint64_t seed = 7;
  std::int64_t cards = 0;
  for (auto _ : bench) {
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    SimulationRunner runner;
    runner.set_carry_memory(carry);
    runner.run(lives);
    for (const Json& r : runner.records()) cards += json::get_int(r, "events");
    quiet.clear();
  }
  bench.SetItemsProcessed(bench.iterations() * lives);
  bench.counters["lives_per_s"] = benchmark::Counter(static_cast<double>(bench.iterations() * lives),
                                                     benchmark::Counter::kIsRate);
  bench.counters["cards_per_life"] = static_cast<double>(cards) / static_cast<double>(bench.iterations() * lives);
}

void BM_SimulatedLives(benchmark::State& bench) { simulated_lives(bench, false); }
void BM_CarriedLives(benchmark::State& bench) { simulated_lives(bench, true); }

// The content files are read once per process, on the first life: a warm-up
// batch takes that, so the figure is the steady rate of later batches. The
// CPU column over the batch's lives is the CPU time of one life, plain or carried.
BENCHMARK(BM_SimulatedLives)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_CarriedLives)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

}  // namespace
