#pragma once
// Lookups the scheduler's card sources share: one realm's event by id, and
// whether a lane holds a gate's assist ceremonies.

#include <string_view>

#include "core/json.h"
#include "core/text.h"
#include "event/event_pool.h"

namespace xianlu {

// The event of realm 1 to 5 with this id, or an empty record.
inline Json find_realm_event_by_id(const EventPool& pools, int realm, std::string_view id) {
  switch (realm) {
    case 1: return pools.find_qi_event_by_id(id);
    case 2: return pools.find_fd_event_by_id(id);
    case 3: return pools.find_gc_event_by_id(id);
    case 4: return pools.find_ys_event_by_id(id);
    case 5: return pools.find_st_event_by_id(id);
    default: return Json::object();
  }
}

inline bool is_assist_lane(std::string_view lane) { return text::ends_with(lane, "_assist"); }

}  // namespace xianlu
