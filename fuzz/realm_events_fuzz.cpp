// Fuzz target: the realm event files. The input stands for every realm file
// and the talent file at once; the pool routes it, and the pickers walk the
// lanes as a life would.

#include "core/content.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "fuzz_support.h"

using namespace xianlu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::filesystem::path root = fuzz::fresh_dir("realm_events");
  // Each realm file gets the same bytes, so an id found in one file turns up in the others too,
  // and the pool has to cope with the repeats.
  for (const std::string& path : EventPool::realm_files()) fuzz::write_bytes(root / path, data, size);
  fuzz::write_bytes(root / EventPool::TALENT_EVENTS_PATH, data, size);
  // The root is set and the pool's shared state reset before `initialize`; otherwise the pool
  // could answer from an earlier input's files.
  ContentDir::set_root(root);
  EventPool::reset_for_tests();

  EventPool pool;
  pool.initialize();
  pool.begin_run("purple", "sword");
  // One set of played ids serves the whole run. An event picked from one lane counts as played for
  // the later lanes and for the realm, stage and step queries below.
  PlayedIds played;
  for (const std::string& name : EventPool::pool_names()) {
    const Json& lane = pool.pool(name);
    // A null pick means the lane has nothing left to offer, as with an empty lane. Nothing is then
    // marked as played, but the line openings are still asked.
    if (const Json* picked = pool.pick_unplayed(lane, played, "")) {
      played.add(json::get_string(*picked, "id"));
      EventPool::apply_variant_group_lock(*picked, pool.unplayed_events(lane, played, ""), played);
    }
    pool.pick_fd_line_opening(lane, played, "");
    pool.pick_gc_line_opening(lane, played, "", "blue");
    pool.pick_ys_line_opening(lane, played, "");
  }
  for (int realm = 0; realm <= 5; ++realm) {
    pool.available_beast(realm, played, "");
    pool.available_gearing(realm, "", played, true);
    pool.exile_doom_events_for_realm(realm, played, "");
  }
  for (const char* stage : {"childhood", "youth", "adult", "qi", "foundation"}) {
    pool.origin_beat_events_for_stage(stage, played, "");
    pool.talent_events_for_stage(stage, played, "");
  }
  for (std::int64_t step = 0; step < 4; ++step) {
    pool.find_mortal_growth_by_step(step, played, "");
    pool.find_late_life_transition_by_order(step, played, "");
  }
  pool.find_mortal_late_dao(played, "");
  pool.talent_events_unplayed(played, "");
  for (const char* target : {"foundation", "golden_core", "nascent_soul", "spirit_transformation"})
    pool.available_opens(target, Json::object(), 30, 0.8, "", played);
  return 0;
}
