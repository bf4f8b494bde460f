#pragma once
// What the story checks' tests share: a card that says a text with one plain
// option, and the chain targets of every shipped card.

#include <set>
#include <string>

#include "content/content_check.h"

namespace xianlu::content_check {

inline Json card_saying(const char* text) {
  return Json{{"id", "event:v19.gc.regular.fixture"},
              {"text", text},
              {"choices", Json::array({Json{{"text", "去看看"}, {"result_text", "你去了。"}}})}};
}

// A follow-up is its cause's to gate and to time.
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
