#pragma once
// AwakeningPick: one offered divine ability or Dao rule as the card and the
// settlement read it, and the draws the nascent soul's and the spirit
// transformation's offers share.

#include <algorithm>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/random.h"

namespace xianlu::awakening {

// The pick copied from its file entry; missing fields "" or 0.
inline Json pick_of(const Json& entry) {
  return Json{{"name", json::get_string(entry, "name")},     {"tag", json::get_string(entry, "tag")},
              {"stat", json::get_string(entry, "stat")},     {"delta", json::get_int(entry, "delta")},
              {"rarity", json::get_string(entry, "rarity")}, {"result_text", json::get_string(entry, "result_text")}};
}

// Up to `count` distinct entries drawn uniformly without replacement.
inline Json draw_distinct(std::vector<const Json*> entries, std::size_t count) {
  Json out = Json::array();
  Rng& rng = global_rng();
  while (out.size() < count && !entries.empty()) {
    const std::size_t i = rng.below(static_cast<std::uint32_t>(entries.size()));
    out.push_back(pick_of(*entries[i]));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}

// A sword entry of `list` (one named in `sword_names`) not among `exclude`:
// from a uniformly drawn start, stepping forward and round; {} when none is left.
template <typename Names>
Json pick_sword(const Json& list, const Names& sword_names, const std::vector<std::string>& exclude) {
  std::vector<const Json*> swords;
  for (const Json& e : list)
    if (e.is_object() &&
        std::find(sword_names.begin(), sword_names.end(), json::get_string(e, "name")) != sword_names.end())
      swords.push_back(&e);
  if (swords.empty()) return Json::object();
  const std::size_t start = global_rng().below(static_cast<std::uint32_t>(swords.size()));
  for (std::size_t step = 0; step < swords.size(); ++step) {
    const Json& e = *swords[(start + step) % swords.size()];
    if (std::find(exclude.begin(), exclude.end(), json::get_string(e, "name")) == exclude.end()) return pick_of(e);
  }
  return Json::object();
}

}  // namespace xianlu::awakening
