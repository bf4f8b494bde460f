// A void-root life for the fellow arc's tests, consulted through its row.
#pragma once

#include "event/spirit_root/spirit_root_lines.h"
#include "origin/origin_support.h"

namespace xianlu::test {

// What the fellow tests read of the scheduler's private parts.
struct SchedulerTestAccess {
  static const Json& fellow_mortal_pool(const SpiritRootLines& lines) { return lines.FELLOW_MORTAL_POOL; }
  static Json fellow_visit(SpiritRootLines& lines, const Json& main, EventState& state) {
    return lines._fellow_present_visit(main, Json::object(), state);
  }
};

struct FellowLife : OriginLife {
  explicit FellowLife(std::int64_t realm) : OriginLife("hanmen", realm, 7, "xulinggen") {
    state.get_character_ref()["talent_id"] = "xulinggen";
    if (!state.has_tag("墟灵根")) state.add_tag("墟灵根", "ming");
  }
  Json& fellow() { return events.fellow_state; }
  Json consult() { return sched.spirit_roots()._inj_fellow(events, pools); }
  std::string consult_id() { return json::get_string(json::object_ref(consult(), "event"), "id"); }
  void next_year() { state.get_character_ref()["age"] = state.get_age() + 1; }
};

}  // namespace xianlu::test
