#pragma once
// NameForge: new skill, talisman and pill names made by joining a stem with a
// suffix or shape, so a life never runs out of names. A forged name is never
// a curated name, never one the caller excludes and never forged twice under
// the same ledger key in one life. The ledger and the forge's generator
// follow the run name salt: both start again when the salt changes.

#include <string>
#include <string_view>
#include <vector>

namespace xianlu::NameForge {

inline constexpr double MIX_RATE = 0.3;
inline constexpr int MAX_ATTEMPTS = 24;

// True three times in ten, from the forge's per-life generator.
bool should_mix();
// A forged skill name for the rarity (as written), or "".
std::string forge_skill_name(std::string_view rarity, const std::vector<std::string>& exclude);
// A forged talisman name, or ""; the rarity does not change the result.
std::string forge_talisman_name(std::string_view rarity, const std::vector<std::string>& exclude);
// A forged pill name for the realm stage, or "".
std::string forge_pill_name(std::string_view stage, const std::vector<std::string>& exclude);

// For a life restored from its save: the names the character already holds
// are never forged again in this life. Call once the restored life is live.
void seed_held_names(const std::vector<std::string>& names);

// The names forged under a ledger key in this life ("skill:white", "talisman", "pill:qi").
std::vector<std::string> ledger_names(std::string_view key);
// Forgets the ledger and the generator, as at process start. For tests.
void reset_for_tests();

}  // namespace xianlu::NameForge
