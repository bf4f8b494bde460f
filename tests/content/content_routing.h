#pragma once
// Routing checks of the shipped event content: which pool each card lands in,
// and whether the tiered gates of the pools can be met.

#include "content/content_check.h"

namespace xianlu::content_check {

// --- Routing ---

// Pool name -> its events, the mortal stage pools included.
inline std::vector<std::pair<std::string, const Json*>> all_pools(const EventPool& pool) {
  std::vector<std::pair<std::string, const Json*>> out;
  for (const std::string& name : EventPool::pool_names()) out.emplace_back(name, &pool.pool(name));
  for (const auto& [stage, events] : pool.mortal_by_stage().items())
    out.emplace_back("mortal_by_stage." + stage, &events);
  return out;
}

// Every event of the realm files must be found in the initialised pool; one
// that is not was dropped at load, by its stage or by a full pool.
// Ids of every regular pool: the realm pools' own lanes and the mortal stages.
inline std::set<std::string> regular_pool_ids(const EventPool& pool) {
  std::set<std::string> ids;
  for (const auto& [name, events] : all_pools(pool))
    if (name.ends_with("_regular") || name.starts_with("mortal_by_stage."))
      for (const Json& e : *events) ids.insert(json::get_string(e, "id"));
  return ids;
}

inline void check_routing(const std::vector<EventFile>& files, const EventPool& pool, Faults& faults) {
  // What landed, and where events of each stage and lane went.
  std::map<std::string, int> landed;
  std::map<std::pair<std::string, std::string>, std::string> pool_of_lane;
  std::map<std::string, std::size_t> size_of;
  for (const auto& [name, events] : all_pools(pool)) {
    size_of[name] = events->size();
    for (const Json& e : *events) {
      ++landed[json::get_string(e, "id")];
      pool_of_lane[{json::get_string(e, "stage"), json::get_string(e, "lane")}] = name;
    }
  }
  // Load order is the pool's own: files in its order, events in file order.
  for (const std::string& path : EventPool::realm_files()) {
    auto f = std::find_if(files.begin(), files.end(), [&](const EventFile& x) { return x.path == path; });
    if (f == files.end()) continue;
    const Json& events = events_of(*f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Json& event = events[i];
      if (!event.is_object()) continue;
      const std::string id = json::get_string(event, "id");
      if (landed[id] > 0) {
        --landed[id];
        continue;
      }
      const std::string stage = json::get_string(event, "stage");
      const std::string lane = json::get_string(event, "lane");
      std::string why;
      if (!in(life_stages(), stage)) {
        why = "stage " + q(stage) + " is no life stage";
      } else if (auto p = pool_of_lane.find({stage, lane}); p != pool_of_lane.end()) {
        why = "pool " + p->second + " is full at " + std::to_string(size_of[p->second]) + " events";
      } else {
        why = "the pool of stage " + q(stage) + " lane " + q(lane) + " is full";
      }
      faults.add(f->name, label_of(event, i), "dropped at load: " + why);
    }
  }
}

// The regular pools and the mortal stages are drawn without a sect tier, so
// an event there with a tier floor or ceiling can never be drawn.
inline void check_tier_gates_reachable(const EventPool& pool, Faults& faults) {
  for (const auto& [name, events] : all_pools(pool)) {
    const bool tierless = name.ends_with("_regular") || name.starts_with("mortal_by_stage.");
    if (!tierless) continue;
    for (std::size_t i = 0; i < events->size(); ++i) {
      const Json& e = (*events)[i];
      for (const char* key : {"min_sect_tier", "max_sect_tier"})
        if (!json::get_string(e, key).empty())
          faults.add(name, label_of(e, i),
                     std::string("'") + key + "' in a pool drawn without a sect tier: never drawn (use lane \"sect\")");
    }
  }
}

}  // namespace xianlu::content_check
