// The ceremony canvas painted as the screen paints it: one whole frame of
// shapes and motes, added onto a transparent 720x1280 layer, at the burst and
// in the waiting loop, at quality "normal".
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "run/effect_canvas_item.h"
#include "ui_rules/run/ceremony_particles.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {
namespace {

void paint_frames(benchmark::State& state, std::int64_t realm, const char* profile_id, double t, bool ready_loop) {
  EffectCanvasItem item;
  item.setSize(QSizeF(720, 1280));
  const EffectProfile profile = RealmBreakthroughReveal::build_profile(realm, "success", false, profile_id, false);
  item.canvas().configure(profile, "normal", false);
  item.canvas().set_active(true);
  if (ready_loop) item.canvas().set_ready_loop_time(t);
  else item.canvas().set_timeline_time(t);
  // The motes as they stand just after the burst fired.
  CeremonyParticles motes;
  motes.set_up(profile, false, false, 360, 640, BreakthroughEffectCanvas::base_radius(720, 1280));
  motes.set_gathering(true);
  for (int i = 0; i < 60; ++i) motes.advance(1.0 / 60);
  motes.fire_burst();
  motes.advance(1.0 / 60);
  item.show_motes(&motes);
  QImage layer(720, 1280, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    item.paint(&painter);
    painter.end();
    benchmark::DoNotOptimize(layer.constBits());
  }
  state.counters["shapes"] = static_cast<double>(item.canvas().shapes(720, 1280).size());
  state.counters["motes"] = static_cast<double>(motes.motes().size());
}

void BM_PaintedBurstFrame(benchmark::State& state) { paint_frames(state, 3, "", 2.3, false); }
void BM_PaintedThunderFrame(benchmark::State& state) { paint_frames(state, 4, "demon_trib", 1.45, false); }
void BM_PaintedReadyLoopFrame(benchmark::State& state) { paint_frames(state, 3, "", 2.0, true); }
BENCHMARK(BM_PaintedBurstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintedThunderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintedReadyLoopFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace xianlu

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
