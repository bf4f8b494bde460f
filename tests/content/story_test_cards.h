#pragma once
// What the story checks' tests share: a card that says a text with one plain
// option, and the chain targets of every shipped card.

#include <initializer_list>
#include <set>
#include <string>

#include "content/content_check.h"

namespace xianlu::content_check {

inline Json card_saying(const char* text) {
  return Json{{"id", "event:v19.gc.regular.fixture"},
              {"text", text},
              {"choices", Json::array({Json{{"text", "去看看"}, {"result_text", "你去了。"}}})}};
}

// The card with `gates` set on it.
inline Json with(Json card, std::initializer_list<std::pair<const char*, Json>> gates) {
  for (const auto& [key, value] : gates) card[key] = value;
  return card;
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

// The faults `check` finds on every shipped card that is not a chain's follow-up.
template <typename Check>
Faults shipped_card_faults(Check check) {
  const std::set<std::string> followed = shipped_chain_targets();
  Faults faults;
  for (const EventFile& f : load_event_files({}, "")) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (followed.count(json::get_string(events[i], "id"))) continue;
      for (const std::string& what : check(events[i])) faults.add(f.name, label_of(events[i], i), what);
    }
  }
  return faults;
}

}  // namespace xianlu::content_check
