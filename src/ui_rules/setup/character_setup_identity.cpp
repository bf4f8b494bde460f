// The random name, the name and gender editor and the identity lock.
#include "core/text.h"
#include "character/character_generator.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

namespace {
// Trimmed and cut to the editor's length in code points.
std::string editor_name(const std::string& raw) {
  // Trimming comes first so that leading spaces do not use up the allowed length.
  return text::substr(text::trim(raw), 0, CharacterSetupSession::NAME_MAX_CHARS);
}
}  // namespace

// Does nothing while the name is locked. The name is drawn for the candidate's current gender, and
// an empty draw falls back to a fixed name so the candidate is never left nameless here.
void CharacterSetupSession::_on_randomize_name() {
  if (!_candidate.is_object() || _candidate.empty() || _identity_lock.name_locked) return;
  const Json data =
      CharacterGenerator().random_name_data(_normalize_gender(json::get_string(_candidate, "gender")));
  std::string name = json::get_string(data, "name");
  _candidate["name"] = name.empty() ? CharacterGenerator::FALLBACK_NAME : name;
}

std::string CharacterSetupSession::_show_name_editor() {
  if (!_candidate.is_object() || _candidate.empty()) return "";
  std::string name = json::get_string(_candidate, "name");
  if (name.empty()) name = "无名";
  // The editor works on its own copy of the gender, so a change there reaches the candidate only
  // through _confirm_name_editor.
  _set_editor_gender(json::get_string(_candidate, "gender"));
  return editor_name(name);
}

void CharacterSetupSession::_set_editor_gender(const std::string& gender) {
  _editing_gender = _normalize_gender(gender);
}

bool CharacterSetupSession::_confirm_name_editor(const std::string& raw) {
  const std::string name = editor_name(raw);
  // A name of nothing but spaces is refused before any write, so the gender is not taken over
  // either.
  if (name.empty()) return false;
  _candidate["name"] = name;
  _candidate["gender"] = _editing_gender;
  // Has to follow both writes, since it copies the candidate's values into the locks.
  _sync_identity_lock_values();
  return true;
}

// Brings the locks that are switched on up to date with the candidate. An empty name never
// replaces a locked one, and the state is saved once at most, only if something differed.
void CharacterSetupSession::_sync_identity_lock_values() {
  bool changed = false;
  const std::string name = text::trim(json::get_string(_candidate, "name"));
  if (_identity_lock.name_locked && !name.empty() && name != _identity_lock.name) {
    _identity_lock.name = name;
    changed = true;
  }
  const std::string gender = _normalize_gender(json::get_string(_candidate, "gender"));
  if (_identity_lock.gender_locked && gender != _identity_lock.gender) {
    _identity_lock.gender = gender;
    changed = true;
  }
  if (changed) CharacterIdentityLock::save_state(_identity_lock);
}

// Locking takes a snapshot of the candidate's value; unlocking leaves the stored value and only
// clears the flag. An unknown `which` returns before the save.
void CharacterSetupSession::_on_toggle_identity_lock(const std::string& which) {
  // The stored value is the candidate's, never the editor's unconfirmed text.
  if (which == "name") {
    _identity_lock.name_locked = !_identity_lock.name_locked;
    if (_identity_lock.name_locked) _identity_lock.name = text::trim(json::get_string(_candidate, "name"));
  } else if (which == "gender") {
    _identity_lock.gender_locked = !_identity_lock.gender_locked;
    if (_identity_lock.gender_locked) _identity_lock.gender = _normalize_gender(json::get_string(_candidate, "gender"));
  } else {
    return;
  }
  CharacterIdentityLock::save_state(_identity_lock);
}

CharacterSetupSession::LockButtons CharacterSetupSession::_refresh_identity_lock_buttons() const {
  return {lock_name_label(), lock_gender_label(), _identity_lock.name_locked, _identity_lock.gender_locked};
}

std::string CharacterSetupSession::lock_name_label() const {
  return CharacterIdentityLock::button_label("锁名字", _identity_lock.name_locked);
}

std::string CharacterSetupSession::lock_gender_label() const {
  return CharacterIdentityLock::button_label("锁性别", _identity_lock.gender_locked);
}

}  // namespace xianlu
