/*
 * Picks the images for an ending type and reads facts about past lives from the profile service.
 * The image choice goes from tag-specific candidates to general ones, then to a tier image, then
 * to a fixed fallback. Both archive lookups share one reader that gives an empty array when no
 * profile is running, so they loop without a check of their own.
 */
#include "endings/ending_art_resolver.h"

#include "core/content.h"
#include "core/md5.h"
#include "core/paths.h"
#include "endings/late_game_backgrounds.h"
#include "hooks/service_views.h"

namespace xianlu::EndingArtResolver {

namespace LGD = LateGameDefinitions;

namespace {
Json art_archive() {
  ProfileAccessView* profile = current_profile_access();
  if (!profile) return Json::array();
  Json all = profile->get_archived_endings();
  return all.is_array() ? all : Json::array();
}
}  // namespace

// Candidates are chosen before files are checked: when the demon list has entries but none of them
// exist, the general list is not tried, and the tier image or the fallback comes next. The
// fallback is added without an existence check.
std::vector<std::string> art_variants_for_type(std::string_view ending_type, const Json& tags,
                                               std::string_view tier_id) {
  std::vector<std::string> preferred = LGD::demon_ending_background_candidates(ending_type, tags);
  if (preferred.empty()) preferred = LGD::ending_background_candidates(ending_type);
  std::vector<std::string> out;
  for (const std::string& p : preferred)
    if (ContentDir::exists(p)) out.push_back(p);
  if (out.empty() && !tier_id.empty()) {
    const std::string tier = LGD::ending_tier_background(tier_id, ending_type);
    if (!tier.empty() && ContentDir::exists(tier)) out.push_back(tier);
  }
  if (out.empty()) out.push_back(LGD::ENDING_BACKGROUND_FALLBACK);
  return out;
}

std::string display_path(std::string_view path, bool female) { return LGD::gendered_background_path(path, female); }

std::vector<std::string> display_variants_for_type(std::string_view ending_type, bool female, const Json& tags) {
  std::vector<std::string> out;
  for (const std::string& p : art_variants_for_type(ending_type, tags)) out.push_back(display_path(p, female));
  return out;
}

std::string _entry_type(const Json& archived) {
  const Json* ending = json::find(archived, "ending");
  return ending && ending->is_object() ? json::get_string(*ending, "type") : "";
}

// The archive is kept newest first.
Json latest_entry_for_type(std::string_view ending_type) {
  for (const Json& e : art_archive())
    if (_entry_type(e) == ending_type) return e;
  return Json::object();
}

bool first_seen_female_for_type(std::string_view ending_type) {
  const Json all = art_archive();
  // Walks from the back because the newest life is in front. The first match is thus the earliest
  // life of this type, and its gender alone decides the answer.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (_entry_type(*it) != ending_type) continue;
    return json::get_string(json::object_ref(*it, "character"), "gender") == "female";
  }
  return false;
}

std::vector<std::string> unlocked_types() {
  ProfileAccessView* profile = current_profile_access();
  if (!profile) return {};
  std::vector<std::string> out;
  // Held by name: a range over a member of a temporary would dangle.
  const Json stats = profile->get_lifetime_stats();
  for (const Json& t : json::array_ref(stats, "ending_types")) {
    const std::string id = json::loose_text(t);
    if (!id.empty()) out.push_back(id);
  }
  return out;
}

std::filesystem::path thumbnail_cache_path(std::string_view image_path, std::pair<int, int> size) {
  UserFilesView* files = current_user_files();
  const std::filesystem::path base = files ? files->data_dir() : default_user_data_dir();
  // The size is part of the hashed key, so 220x391 and 110x195 of one image get separate files.
  // The version stands in the file name, so raising it leaves older thumbnails unmatched.
  const std::string key =
      std::string(image_path) + "|" + std::to_string(size.first) + "x" + std::to_string(size.second);
  return base / THUMB_CACHE_DIR / (md5_hex(key) + "_v" + std::to_string(THUMB_CACHE_VERSION) + ".jpg");
}

}  // namespace xianlu::EndingArtResolver
