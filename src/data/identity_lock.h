#pragma once
// CharacterIdentityLock: remembers whether the player locked the name and the
// gender on the setup screen, and which ones, so every later random character
// keeps them. Static operations over a small key-value file in the per-user
// data directory, apart from the profile (delete all data leaves it alone).

#include <filesystem>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

struct IdentityLockState {
  bool name_locked = false;
  bool gender_locked = false;
  std::string name;              // trimmed
  std::string gender = "male";   // "male" or "female"
  bool operator==(const IdentityLockState&) const = default;
};

class CharacterIdentityLock {
 public:
  static constexpr const char* CFG_FILE_NAME = "character_identity_lock.cfg";
  static constexpr const char* SECTION = "identity_lock";

  // Where the lock lives: the running services' data folder, else the default one.
  static std::filesystem::path CFG_PATH();
  // "female" for exactly "female", "male" for anything else.
  static std::string normalize_gender(std::string_view gender);
  static IdentityLockState default_state();
  // The stored state; the defaults when the file is missing or unreadable.
  static IdentityLockState load_state();
  // Stores the four keys, keeping every other section and key of the file.
  // Failures are silent: the setup screen keeps the state in memory.
  static void save_state(const IdentityLockState& state);
  // Gives the candidate the locked name and gender; true when it changed.
  static bool apply_to_candidate(const IdentityLockState& state, Json& candidate);
  // "锁名字：开" / "锁名字：关".
  static std::string button_label(std::string_view label, bool locked);
};

}  // namespace xianlu
