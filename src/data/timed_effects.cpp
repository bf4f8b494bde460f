/*
 * Keeps timed effects as plain records in the character's timed_effects array. Writers go through
 * list_of, which creates or repairs the array, while readers take the character as const and skip
 * entries that are not objects. Readers do not check for expiry, so an effect counts until tick or
 * remove_by_ref drops it.
 */
#include "data/timed_effects.h"

namespace xianlu::timed_effects {

namespace {

Json& list_of(Json& character) {
  if (!character.is_object()) character = Json::object();
  Json& l = character["timed_effects"];
  if (!l.is_array()) l = Json::array();
  return l;
}

}  // namespace

// Nothing is merged or replaced: adding the same effect twice stores two records, and
// axis_modifier sums both.
Json add(Json& character, const std::string& kind, const std::string& axis, std::int64_t delta,
         std::int64_t expires_year, const std::string& source, std::int64_t ref_uid) {
  Json e = {{"kind", kind},   {"axis", axis},     {"delta", delta},
            {"expires_year", expires_year}, {"source", source}, {"ref_uid", ref_uid}};
  list_of(character).push_back(e);
  return e;
}

void remove_by_ref(Json& character, const std::string& source, std::int64_t ref_uid) {
  Json& l = list_of(character);
  Json kept = Json::array();
  for (auto& e : l) {
    bool match = e.is_object() && json::get_string(e, "source") == source &&
                 json::get_int(e, "ref_uid") == ref_uid;
    // Entries that are not objects never match and are kept here; tick is what drops them.
    if (!match) kept.push_back(std::move(e));
  }
  l = std::move(kept);
}

std::int64_t axis_modifier(const Json& character, const std::string& axis) {
  std::int64_t sum = 0;
  for (const auto& e : json::array_ref(character, "timed_effects"))
    if (e.is_object() && json::get_string(e, "axis") == axis) sum += json::get_int(e, "delta");
  return sum;
}

Json query(const Json& character, const std::string& kind) {
  Json out = Json::array();
  for (const auto& e : json::array_ref(character, "timed_effects"))
    if (e.is_object() && json::get_string(e, "kind") == kind) out.push_back(e);
  return out;
}

// For the relic_quench kind, expires_year holds a realm and not a year, hence the test for
// equality.
bool is_quenched(const Json& character, std::int64_t ref_uid, std::int64_t current_realm) {
  for (const auto& e : json::array_ref(character, "timed_effects"))
    if (e.is_object() && json::get_string(e, "kind") == "relic_quench" &&
        json::get_int(e, "ref_uid") == ref_uid && json::get_int(e, "expires_year") == current_realm)
      return true;
  return false;
}

void tick(Json& character, std::int64_t current_year, std::int64_t current_realm) {
  Json& l = list_of(character);
  Json kept = Json::array();
  for (auto& e : l) {
    if (!e.is_object()) continue;
    std::int64_t expires = json::get_int(e, "expires_year");
    // A quench lasts while the realm equals its stored one, so moving either up or down ends it.
    // For other kinds the end year is exclusive: with expires_year 120 the effect survives a tick
    // at 119 and goes at 120.
    bool keep = json::get_string(e, "kind") == "relic_quench"
                    ? (current_realm < 0 || expires == current_realm)
                    : current_year < expires;
    if (keep) kept.push_back(std::move(e));
  }
  l = std::move(kept);
}

}  // namespace xianlu::timed_effects
