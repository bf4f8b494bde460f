// The text pipeline on shipped content: one pool event made concrete, and the
// identity placeholders of one card text.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "state/game_state.h"

namespace {

using namespace xianlu;

// Member order matters: quiet is built first, so it already captures the log while the others are
// built, and game precedes pools and sched, which are constructed from it and destroyed before it.
struct PipelineLife {
  LogCapture quiet;
  GameState game;
  EventState events;
  EventPool pools{&game};
  EventScheduler sched{game};
  std::vector<const Json*> qi_events;
  PipelineLife() {
    // Seeded before the life starts, so random draws from the global generator begin at the same
    // point in every run.
    seed_global_rng(5);
    game.start_new_game(Json{{"name", "顾长安"}, {"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    game.get_character_ref()["realm"] = 1;
    game.get_character_ref()["age"] = 24;
    pools.initialize();
    pools.begin_run(game.get_talent_rank(), game.get_talent_type());
    // Stores addresses of events inside the pools, not copies, so qi_events is usable only while
    // pools lives and its arrays stay unchanged.
    for (const std::string& name : EventPool::pool_names())
      for (const Json& e : pools.pool(name))
        if (e.is_object() && json::get_string(e, "stage") == "qi") qi_events.push_back(&e);
  }
};

// Every qi event of the pools in turn, most of them without pipeline keys.
void BM_TextPipelineQiEvent(benchmark::State& state) {
  PipelineLife life;
  std::size_t i = 0;
  for (auto _ : state) {
    // Wraps round the list: with 3 events, i = 4 takes index 1. The list must not be empty, since
    // its size is the divisor.
    const Json& event = *life.qi_events[i++ % life.qi_events.size()];
    // Cleared for each event, so names recorded by earlier iterations neither pile up nor alter
    // the work of later ones.
    life.sched.text_pipeline().pill_names_used_run.clear();
    Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
    benchmark::DoNotOptimize(out);
  }
  state.counters["events"] = static_cast<double>(life.qi_events.size());
}
BENCHMARK(BM_TextPipelineQiEvent)->Unit(benchmark::kMicrosecond);

void BM_IdentityPlaceholders(benchmark::State& state) {
  PipelineLife life;
  // Holds four different placeholders between plain text, so one call covers both replacing and
  // copying. The states passed below are those of a life that has not played an event.
  const std::string text = "{player_name}立于{sect_name}山门外，{realm_name}修为已稳，{spouse_name}在侧。";
  for (auto _ : state) {
    std::string out =
        life.sched.text_pipeline()._resolve_identity_placeholders(text, life.events.qi_state, life.events.fd_state);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_IdentityPlaceholders)->Unit(benchmark::kMicrosecond);

}  // namespace
