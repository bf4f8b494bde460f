/*
 * Keeps the name and gender locks in one section of a key-value file and stamps them onto
 * character candidates. Loading and saving both work out the path, bring back an interrupted write
 * and only then read the file. The name is trimmed and the gender normalised on the way in and on
 * the way out, so a hand-edited file cannot bring in a third gender. Applying a lock works on the
 * state and candidate passed in and does not touch the file.
 */
#include "data/identity_lock.h"

#include "core/config_file.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "hooks/service_views.h"

namespace xianlu {

namespace {

bool read_flag(const ConfigFile& cfg, const char* key) {
  return json::to_bool(cfg.get_value(CharacterIdentityLock::SECTION, key), false);
}

// A value of another type counts as missing: a number stored under "name" gives def instead of
// throwing on the conversion.
std::string read_text(const ConfigFile& cfg, const char* key, const std::string& def) {
  Json v = cfg.get_value(CharacterIdentityLock::SECTION, key);
  return v.is_string() ? v.get<std::string>() : def;
}

// A whole lock left in the temporary file by an interrupted write comes back
// before the file is read, as the progress files do.
void recover_interrupted_write(const std::filesystem::path& path) {
  if (UserFilesView* files = current_user_files()) files->recover_orphaned_tmp(path);
}

}  // namespace

// Worked out afresh on each call, so the path moves from the default folder to the services'
// folder once they are running.
std::filesystem::path CharacterIdentityLock::CFG_PATH() {
  if (UserFilesView* files = current_user_files()) return files->data_dir() / CFG_FILE_NAME;
  return default_user_data_dir() / CFG_FILE_NAME;
}

std::string CharacterIdentityLock::normalize_gender(std::string_view gender) {
  return gender == "female" ? "female" : "male";
}

IdentityLockState CharacterIdentityLock::default_state() { return IdentityLockState{}; }

IdentityLockState CharacterIdentityLock::load_state() {
  std::filesystem::path path = CFG_PATH();
  recover_interrupted_write(path);
  ConfigFile cfg;
  if (cfg.load(path) != ConfigFile::LoadStatus::ok) return default_state();
  IdentityLockState state;
  state.name_locked = read_flag(cfg, "name_locked");
  state.gender_locked = read_flag(cfg, "gender_locked");
  state.name = text::trim(read_text(cfg, "name", ""));
  state.gender = normalize_gender(read_text(cfg, "gender", "male"));
  return state;
}

void CharacterIdentityLock::save_state(const IdentityLockState& state) {
  std::filesystem::path path = CFG_PATH();
  // Must come before the load below, which gathers the keys to keep: they have to come from the
  // recovered file.
  recover_interrupted_write(path);
  ConfigFile cfg;
  cfg.load(path);  // keeps the file's other sections and keys
  cfg.set_value(SECTION, "name_locked", state.name_locked);
  cfg.set_value(SECTION, "gender_locked", state.gender_locked);
  cfg.set_value(SECTION, "name", text::trim(state.name));
  cfg.set_value(SECTION, "gender", normalize_gender(state.gender));
  // Same atomic writer as the progress files: a crash never leaves half a
  // lock. Before the services start there is only the plain one.
  if (UserFilesView* files = current_user_files())
    files->atomic_write_text(path, cfg.to_text());
  else
    cfg.save(path);
}

bool CharacterIdentityLock::apply_to_candidate(const IdentityLockState& state, Json& candidate) {
  // An empty object stays empty, so a lock never turns it into a candidate with nothing but a name
  // or gender.
  if (!candidate.is_object() || candidate.empty()) return false;
  bool changed = false;
  std::string locked_name = text::trim(state.name);
  // A name lock with a blank name does nothing. The candidate's own name is compared untrimmed, so
  // " Li " under the lock "Li" is rewritten and counts as a change.
  if (state.name_locked && !locked_name.empty() &&
      locked_name != json::get_string(candidate, "name")) {
    candidate["name"] = locked_name;
    changed = true;
  }
  std::string locked_gender = normalize_gender(state.gender);
  // Both sides are normalised, so a candidate without a gender compares as male: a male lock
  // leaves it alone, a female lock writes "female".
  if (state.gender_locked &&
      locked_gender != normalize_gender(json::get_string(candidate, "gender"))) {
    candidate["gender"] = locked_gender;
    changed = true;
  }
  return changed;
}

std::string CharacterIdentityLock::button_label(std::string_view label, bool locked) {
  return tfmt(locked ? "%s：开" : "%s：关", std::string(label));
}

}  // namespace xianlu
