// The profile store's settings and small accessors: each reads the held
// profile and writes back through the one save path.
#include <string>

#include "core/text.h"
#include "progression/meta_progression_definitions.h"
#include "store/profile_store.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

Json ProfileStore::get_audio_settings() {
  const View profile = get_user_profile_view();
  return json::get_object(*profile, "audio");
}

bool ProfileStore::save_audio_settings(const Json& settings) {
  Json profile = get_user_profile();
  profile["audio"] = normalize_audio_settings(settings);
  return save_user_profile(profile);
}

std::string ProfileStore::get_visual_theme() {
  // The view is held while the pointer into it is read: an unreadable file
  // serves a copy that lives only as long as the view.
  const View profile = get_user_profile_view();
  const Json* theme = json::find(*profile, "theme");
  return normalize_theme(theme ? *theme : Json());
}

bool ProfileStore::save_visual_theme(std::string_view theme) {
  Json profile = get_user_profile();
  profile["theme"] = normalize_theme(Json(std::string(theme)));
  return save_user_profile(profile);
}

std::string ProfileStore::get_font_size() {
  const View profile = get_user_profile_view();
  const Json* mode = json::find(*profile, "font_size");
  return normalize_font_size(mode ? *mode : Json());
}

bool ProfileStore::save_font_size(std::string_view mode) {
  Json profile = get_user_profile();
  profile["font_size"] = normalize_font_size(Json(std::string(mode)));
  return save_user_profile(profile);
}

Json ProfileStore::get_dao_mark_profile() {
  const View profile = get_user_profile_view();
  const Json* dao = json::find(*profile, "dao_marks");
  return (dao && dao->is_object()) ? *dao : normalize_dao_mark_profile(Json::object());
}

Json ProfileStore::get_meta_progression_profile() {
  const View profile = get_user_profile_view();
  return json::get_object(*profile, "meta_progression");
}

Json ProfileStore::get_next_meta_unlock() {
  View profile = get_user_profile_view();
  const Json& meta = json::object_ref(*profile, "meta_progression");
  return MPD::get_next_unlock(json::get_int(meta, "dao_progress", 0), MPD::latched_keys_of(meta));
}

Json ProfileStore::get_lifetime_stats() {
  const View profile = get_user_profile_view();
  return json::get_object(*profile, "lifetime_stats");
}

Json ProfileStore::get_pending_possession_refund() {
  const View profile = get_user_profile_view();
  return json::get_object(*profile, "pending_possession_refund");
}

bool ProfileStore::set_pending_possession_refund(const Json& notice) {
  Json profile = get_user_profile();
  profile["pending_possession_refund"] = notice;
  return save_user_profile(profile);
}

bool ProfileStore::clear_pending_possession_refund() {
  Json profile = get_user_profile();
  profile.erase("pending_possession_refund");
  return save_user_profile(profile);
}

bool ProfileStore::is_first_whisper_shown(std::string_view id) {
  // An id with no space at either end is its own trimmed form: no copy is made.
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || static_cast<unsigned char>(c) >= 0x80; };
  std::string trimmed;
  std::string_view key = id;
  if (!id.empty() && (space(id.front()) || space(id.back()))) key = trimmed = text::trim(id);
  // Asked on most cards. The copy in memory a read here was served before is
  // served again as it stands (a read of it neither loads nor resets), so the
  // view is taken only for another copy.
  View profile;
  const Json* held = _loaded.get();
  if (!held || _loaded.owner_before(_whispers_read) || _whispers_read.owner_before(_loaded)) {
    profile = get_user_profile_view();
    held = profile.get();
    if (profile == _loaded) _whispers_read = _loaded;
  }
  for (const Json& shown : json::array_ref(*held, "first_whispers_shown").get_ref<const Json::array_t&>())
    if (shown.is_string() && shown.get_ref<const std::string&>() == key) return true;
  return false;
}

}  // namespace xianlu
