// The run screen's costs: the commit of a card on a log of 300 entries, the
// frames of a card's transition from its story to its result, and the app's
// memory with a 300-entry life on screen. Offscreen, throwaway data folder.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <QQuickWindow>

#include <fstream>
#include <iostream>
#include <string>

#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "services/services.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"
#include "kit/kit_support.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

namespace xianlu {
namespace {

const char* PANEL = R"(HistoryLog { width: 640; height: 1100 })";

Json entry(int i, bool owned = false) {
  return Json{{"content", "第" + std::to_string(i) + "件事：山下的集市散了，你背着药篓回到屋里。"},
              {"age", 10 + i / 4},
              {"card_owned", owned},
              {"chips", Json::array({Json{{"kind", "stat"}, {"text", "机缘 +1"}}})}};
}

const Json CARD = Json{{"description_template", "雨夜有人叩门，自称是你父亲的旧识，求一碗热汤。"},
                       {"choices", Json::array({Json{{"text", "开门"}}, Json{{"text", "隔门问话"}}})}};

struct Log300 {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout layout{engine, PANEL};
  HistoryPanel* panel = layout.root()->property("model").value<HistoryPanel*>();
  int next = 0;
  Log300() {
    for (; next < 300; ++next) app.context.services().game_state().add_history_entry(entry(next));
    HistoryPanel::mark_all_revealed();
    panel->present_primary();
    test::process_events();
  }
  void step(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      app.context.clock()->advance(1.0 / 60.0);
      test::process_events();
    }
  }
};

void BM_CommitOn300EntryLog(benchmark::State& state) {
  Log300 log;
  for (auto _ : state) {
    state.PauseTiming();
    log.panel->display_event(CARD);
    log.app.context.services().game_state().add_history_entry(entry(log.next++, true));
    state.ResumeTiming();
    log.panel->commit_choice_result_to_history();
  }
  state.counters["rows"] = log.panel->rendered_key_count();
}
BENCHMARK(BM_CommitOn300EntryLog)->Unit(benchmark::kMicrosecond)->Iterations(50);

// One rendered frame of the card between its story and its result, on the 300-entry log.
void BM_CardTransitionFrame(benchmark::State& state) {
  Log300 log;
  QQuickWindow& window = log.layout.window();
  log.panel->display_event(CARD);
  for (auto _ : state) {
    if (log.panel->event_phase() == HistoryPanel::CHOICE_READY) {
      log.panel->transition_to_choice_result(Json{{"content", "你开了门，雨气涌进屋来。"}}, [](bool) {});
    } else if (log.panel->event_phase() == HistoryPanel::RESULT_READY || log.panel->event_phase() == HistoryPanel::IDLE) {
      log.app.context.services().game_state().add_history_entry(entry(log.next++, true));
      log.panel->commit_choice_result_to_history();
      log.panel->display_event(CARD);
    }
    log.app.context.clock()->advance(1.0 / 60.0);
    test::process_events();
    benchmark::DoNotOptimize(window.grabWindow());
  }
}
BENCHMARK(BM_CardTransitionFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmRSS:" && status >> value) return value;
  }
  return -1;
}

void BM_MemoryWith300Cards(benchmark::State& state) {
  const long before = rss_kib();
  Log300 log;
  // Every card of the life committed into the log, as a life of 300 cards leaves it.
  for (int i = 0; i < 300; ++i) {
    log.panel->display_event(CARD);
    log.app.context.services().game_state().add_history_entry(entry(log.next++, true));
    log.panel->commit_choice_result_to_history();
    // A frame between cards, as a life has: the committed card's item goes.
    log.step(1.0 / 60.0);
  }
  log.step(0.2);
  for (auto _ : state) benchmark::DoNotOptimize(rss_kib());
  state.counters["rss_MiB"] = rss_kib() / 1024.0;
  state.counters["grown_MiB"] = (rss_kib() - before) / 1024.0;
  state.counters["list_items"] = log.panel->list_child_count();
}
BENCHMARK(BM_MemoryWith300Cards)->Iterations(1);

}  // namespace
}  // namespace xianlu

int main(int argc, char** argv) {
  xianlu::test::use_offscreen_platform();
  QGuiApplication app(argc, argv);
  xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
