#pragma once
// A profile as many lives leave it for the Dao marks screen: marks lit on
// every axis (the fame axis's first legendary mark among them), a sand
// balance, and two archived lives that earned some of those marks, so the
// lit cards name the older one as their run source.

#include <algorithm>
#include <string>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_definitions.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu::test {

struct RichDaoMarks {
  std::string legend_id;             // a lit fame mark of 30 points, earned by the older life
  std::string older_life_id = "life_old";
  std::vector<std::string> lit_ids;  // every lit mark
};

// Lights about two marks in five on each axis, earned by two archived lives.
inline RichDaoMarks light_rich_profile(SaveManager& saves, std::int64_t sand = 860) {
  RichDaoMarks out;
  Json nodes = Json::object();
  std::int64_t points = 0;
  std::int64_t n = 0;
  for (const Json& row : DaoMarkDefinitions::NODES()) {
    const std::string id = json::get_string(row, "id");
    const bool legend = out.legend_id.empty() && json::get_text(row, "axis") == "fame" && json::get_int(row, "points") == 30;
    if (legend) out.legend_id = id;
    if (!legend && n++ % 5 >= 2) continue;
    nodes[id] = Json{{"id", id}, {"axis", row["axis"]}, {"title", row["title"]}, {"points", row["points"]},
                     {"evidence", "一世所证"}};
    points += json::get_int(row, "points");
    out.lit_ids.push_back(id);
  }
  Json profile = saves.profile_store().get_user_profile();
  profile["dao_marks"]["nodes"] = nodes;
  profile["dao_marks"]["total_points"] = points;
  profile["meta_progression"]["reincarnation_sand"] = sand;
  saves.profile_store().save_user_profile(profile);

  Json older_marks = Json::array(), newer_marks = Json::array();
  for (std::size_t i = 0; i < out.lit_ids.size(); ++i)
    (i % 2 == 0 || out.lit_ids[i] == out.legend_id ? older_marks : newer_marks).push_back(Json{{"id", out.lit_ids[i]}});
  const Json newer{{"id", "life_new"},
                   {"completed_at_unix", 1767300000},
                   {"character", Json{{"name", "林照雪"}, {"gender", "female"}, {"age", 133}, {"realm", 3}}},
                   {"ending", Json{{"type", "golden_core_lifespan_end"}, {"title", "金丹坐化"}, {"score", 1880}}},
                   {"dao_marks_earned", newer_marks}};
  const Json older{{"id", out.older_life_id},
                   {"completed_at_unix", 1767200000},
                   {"character", Json{{"name", "沈青禾"}, {"gender", "female"}, {"age", 72}, {"realm", 2}}},
                   {"ending", Json{{"type", "foundation_lifespan_end"}, {"title", "筑基寿尽"}, {"score", 940}}},
                   {"dao_marks_earned", older_marks}};
  saves.archive_store()._save_ending_archive(Json{{"version", SaveManager::ENDING_ARCHIVE_VERSION}, {"entries", Json::array({newer, older})}});
  return out;
}

}  // namespace xianlu::test
