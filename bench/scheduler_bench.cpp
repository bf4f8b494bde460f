// The scheduler on shipped content: beginning a new life's event flow (a
// pool object ready for the life and a fresh scheduler, once the process has
// served its first life) and presenting one realm-pool card.

#include <benchmark/benchmark.h>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace {

using namespace xianlu;

Json openings() {
  Json out = Json::array();
  for (int i = 0; i < 3; ++i)
    out.push_back(Json{{"id", "event:v19.opening." + std::to_string(i)},
                       {"text", "开篇"},
                       {"age", i * 6},
                       {"stage", "opening"},
                       {"advance_override", 0}});
  return out;
}

// Another benchmark of the process may have pointed the content root at a
// small fixture; these run on the shipped content, read afresh.
class ShippedContent {
 public:
  ShippedContent() : _old(ContentDir::root()) { use(ContentDir::discover()); }
  ~ShippedContent() { use(_old); }

 private:
  static void use(const std::filesystem::path& root) {
    ContentDir::set_root(root);
    EventPool::reset_for_tests();
    NumericModel::reset_for_tests();
  }
  std::filesystem::path _old;
};

// A started qi-realm life on the shipped content.
struct BenchLife {
  ShippedContent shipped;
  LogCapture quiet;
  GameState game;
  BenchLife() {
    seed_global_rng(5);
    game.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    game.get_character_ref()["realm"] = 1;
    game.get_character_ref()["age"] = 24;
    game.set_stat("lifespan", 500);
  }
};

void BM_BeginLifeEventFlow(benchmark::State& state) {
  BenchLife life;
  {  // the first life of the process reads and routes the content
    EventPool first(&life.game);
    first.initialize();
  }
  for (auto _ : state) {
    EventState events;
    EventPool pools(&life.game);
    pools.initialize();
    pools.begin_run(life.game.get_talent_rank(), life.game.get_talent_type());
    EventScheduler sched(life.game);
    sched.begin_run(openings());
    benchmark::DoNotOptimize(sched.injector_table().size());
    benchmark::DoNotOptimize(events.played_ids.size());
  }
}
BENCHMARK(BM_BeginLifeEventFlow)->Unit(benchmark::kMicrosecond);

void BM_PresentRealmPoolCard(benchmark::State& state) {
  BenchLife life;
  EventState events;
  EventPool pools(&life.game);
  pools.initialize();
  pools.begin_run(life.game.get_talent_rank(), life.game.get_talent_type());
  EventScheduler sched(life.game);
  std::int64_t quiet_years = 0;
  for (auto _ : state) {
    // A life that played every event would only get quiet years: forget them now and then.
    if (events.played_ids.size() >= 16) events.played_ids.clear();
    Json answer = sched.get_next_presentation(events, pools);
    if (answer.value("_v19_fallback", false)) ++quiet_years;
    benchmark::DoNotOptimize(answer);
  }
  state.counters["quiet_share"] =
      benchmark::Counter(static_cast<double>(quiet_years), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentRealmPoolCard)->Unit(benchmark::kMicrosecond);

}  // namespace
