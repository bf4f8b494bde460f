#pragma once
// timed_effects: temporary modifiers on the character record, each adding a
// delta to an axis until a year, or, for a quenched relic, while the
// character stays in one realm.

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu::timed_effects {

// Appends a new effect and returns a copy of it.
Json add(Json& character, const std::string& kind, const std::string& axis, std::int64_t delta,
         std::int64_t expires_year, const std::string& source, std::int64_t ref_uid = 0);
// Drops the effects whose source and ref uid both match.
void remove_by_ref(Json& character, const std::string& source, std::int64_t ref_uid);
// Sum of the deltas on the axis.
std::int64_t axis_modifier(const Json& character, const std::string& axis);
// Copies of the effects of one kind, in list order.
Json query(const Json& character, const std::string& kind);
// True when a relic_quench effect for the uid names the current realm.
bool is_quenched(const Json& character, std::int64_t ref_uid, std::int64_t current_realm);
// Drops expired effects (and non-records); a negative realm keeps every quench.
void tick(Json& character, std::int64_t current_year, std::int64_t current_realm = -1);

}  // namespace xianlu::timed_effects
