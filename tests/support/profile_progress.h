#pragma once
// Puts a profile at a chosen Dao progress (the first catalogue marks lit),
// sand balance and latched milestone keys, as lives would have left it.

#include <string>
#include <vector>

#include "dao_marks/dao_mark_definitions.h"
#include "store/save_manager.h"

namespace xianlu::test {

inline bool set_profile_progress(SaveManager& saves, int progress, std::int64_t sand,
                                 const std::vector<std::string>& latched = {}) {
  Json profile = saves.profile_store().get_user_profile();
  Json nodes = Json::object();
  const Json& rows = DaoMarkDefinitions::NODES();
  for (int i = 0; i < progress && i < static_cast<int>(rows.size()); ++i) {
    const Json& row = rows[static_cast<std::size_t>(i)];
    const std::string id = json::get_string(row, "id");
    nodes[id] = Json{{"id", id}, {"axis", row["axis"]}, {"title", row["title"]}, {"points", row["points"]}};
  }
  profile["dao_marks"]["nodes"] = nodes;
  profile["meta_progression"]["reincarnation_sand"] = sand;
  Json keys = Json::array();
  for (const auto& k : latched) keys.push_back(k);
  profile["meta_progression"]["milestone_latched_keys"] = keys;
  return saves.profile_store().save_user_profile(profile);
}

}  // namespace xianlu::test
