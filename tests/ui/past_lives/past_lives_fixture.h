#pragma once
// Archived lives for the past-lives screen's tests, screenshots and Quick
// Tests: written through the archive store, with the lifetime statistics
// the profile would hold for them.

#include <string>

#include "core/json.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu::test {

inline Json past_life(const std::string& id, const std::string& name, std::int64_t realm, const std::string& type,
                      const std::string& title, std::int64_t score, std::int64_t at, Json tags = Json::array(),
                      const std::string& gender = "male") {
  return Json{{"id", id},
              {"completed_at_unix", at},
              {"character",
               {{"name", name}, {"gender", gender}, {"realm", realm}, {"age", 40 + realm * 60}, {"tags", tags}}},
              {"ending",
               {{"type", type}, {"title", title}, {"score", score}, {"score_ver", 2},
                {"text", name + "一生起落，终归于此。"}}}};
}

// Seven best lives (and one more below them), newest first; three at the top
// realm ended as ascensions, so the faction is "飞升".
inline Json seven_star_lives() {
  return Json::array({
      past_life("1767200800_8", "林照", 5, "ascended", "羽化登仙", 980, 1767200800),
      past_life("1767200700_7", "苏晚晴", 5, "spirit_transformation_success", "化神功成", 900, 1767200700,
                Json::array(), "female"),
      past_life("1767200600_6", "沈微", 4, "nascent_lifespan_end", "元婴寿尽", 720, 1767200600),
      past_life("1767200500_5", "顾长歌", 3, "golden_core_lifespan_end", "金丹寿尽", 610, 1767200500),
      past_life("1767200400_4", "陆青禾", 2, "foundation_lifespan_end", "筑基寿尽", 430, 1767200400,
                Json::array(), "female"),
      past_life("1767200300_3", "韩石", 5, "heart_demon_ascension", "斩心魔而去", 860, 1767200300),
      past_life("1767200200_2", "许知远", 1, "qi_lifespan_end", "炼气寿尽", 220, 1767200200),
      past_life("1767200100_1", "阿福", 0, "mortal_old_age", "寿终正寝", 90, 1767200100),
  });
}

// Writes the archive and puts the lifetime statistics and tier counts the lives imply.
inline bool seed_past_lives(SaveManager& save, const Json& entries) {
  if (!save.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", entries}})) return false;
  Json profile = save.profile_store().get_user_profile();
  Json types = Json::array();
  Json counts = Json::object();
  std::int64_t max_realm = 0;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const std::string type = (*it)["ending"]["type"].get<std::string>();
    if (!counts.contains(type)) types.push_back(type);
    counts[type] = json::get_int(counts, type, 0) + 1;
    max_realm = std::max<std::int64_t>(max_realm, (*it)["character"]["realm"].get<std::int64_t>());
  }
  profile["lifetime_stats"]["ending_types"] = types;
  profile["lifetime_stats"]["ending_type_counts"] = counts;
  profile["lifetime_stats"]["max_realm"] = max_realm;
  std::int64_t ascended = 0;
  for (const Json& e : entries) {
    const std::string type = e["ending"]["type"].get<std::string>();
    if (e["character"]["realm"] == 5 && (type == "ascended" || type == "heart_demon_ascension")) ++ascended;
  }
  profile["fulfillment_counts"] =
      Json{{"ascended_dao", ascended}, {"content", static_cast<std::int64_t>(entries.size()) - ascended}};
  return save.profile_store().save_user_profile(profile);
}

}  // namespace xianlu::test
