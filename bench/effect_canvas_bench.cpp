// The ceremony canvas recomputes its whole picture on every redraw: the cost
// of one frame's shape list on a 720x1280 layer at the busiest moments.

#include <benchmark/benchmark.h>

#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace {

using namespace xianlu;

void shapes_at(benchmark::State& state, std::int64_t realm, const char* profile_id, double t) {
  BreakthroughEffectCanvas canvas;
  canvas.configure(RealmBreakthroughReveal::build_profile(realm, "success", false, profile_id, false), "normal",
                   false);
  canvas.set_active(true);
  canvas.set_timeline_time(t);
  std::size_t shapes = 0;
  for (auto _ : state) {
    auto list = canvas.shapes(720, 1280);
    shapes = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["shapes"] = static_cast<double>(shapes);
}

// The burst of the default profile: gather dots gone, burst dots, both shockwaves.
void BM_CanvasBurst(benchmark::State& state) { shapes_at(state, 9, "", 2.2); }
// The thunder strike: flash, bolt, forks and sparks on top of the burst.
void BM_CanvasThunderBurst(benchmark::State& state) { shapes_at(state, 4, "demon_trib", 1.45); }
BENCHMARK(BM_CanvasBurst);
BENCHMARK(BM_CanvasThunderBurst);

}  // namespace
