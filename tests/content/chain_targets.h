#pragma once
// The chain targets of every shipped card: a follow-up is its cause's to gate and to time.

#include <set>
#include <string>

#include "content/content_check.h"

namespace xianlu::content_check {

inline std::set<std::string> shipped_chain_targets() {
  std::set<std::string> out;
  for (const EventFile& f : load_event_files({}, ""))
    for (const Json& e : events_of(f))
      for (const Json& c : json::array_ref(e, "choices")) {
        const Json* next = json::find(c, "chain_next");
        if (next && next->is_string()) out.insert(next->get<std::string>());
        if (next && next->is_array())
          for (const Json& b : *next) out.insert(json::get_string(b, "id"));
      }
  return out;
}

}  // namespace xianlu::content_check
