#pragma once
// SectNameGenerator: picks the sect that invites a character in the qi realm
// (a name from sect_names.json drawn by tier weights), derives the sect's core
// skill name from it (its first two characters and a suffix chosen by the
// name's last character, from sect_name_suffixes.json) and rolls the skill's
// rarity from the talent rank. Also answers the tier and alignment of a
// listed sect and draws a name of a tier. Both files are read once.

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::SectNameGenerator {

inline constexpr const char* SECT_NAMES_PATH = "assets/data/v19/sect_names.json";
inline constexpr const char* SUFFIX_PATH = "assets/data/v19/sect_name_suffixes.json";
inline constexpr const char* DEFAULT_SUFFIX = "引气诀";

struct RarityOdds {
  std::string_view rarity;
  double odds;
};
struct TalentRarityRow {
  std::string_view talent_rank;
  std::vector<RarityOdds> odds;  // first listed first
};
// Skill-rarity odds by the talent's table rank.
extern const std::vector<TalentRarityRow> TALENT_RARITY_WEIGHTS;

// The answer of generate_sect.
struct SectPick {
  std::string sect_name;
  std::string skill_name;
  std::string skill_rarity;
  std::string sect_tier;  // "" when the sect is not listed
  Json to_json() const;
};

// A sect and its core skill for a character of the talent rank.
// `tier_weights` is tier -> weight (NumericModel's SectTierWeights, {} for a
// uniform pick); `type_affinity` is {"name_contains", "multiplier"} or {}.
SectPick generate_sect(std::string_view talent_rank, std::string_view exclude_sect_name = "",
                       const Json& tier_weights = Json::object(),
                       const std::vector<std::string>& exclude_names = {},
                       const Json& type_affinity = Json::object(), double alignment_mult = 1.0);
// The tier of a listed sect; "" when not listed.
std::string get_sect_tier(std::string_view sect_name);
// The alignment of a listed sect; "orthodox" when not listed.
std::string get_sect_alignment(std::string_view sect_name);
// A listed name of the tier other than `exclude` (any name when none), drawn
// from the text-variant stream; "" with an empty table.
std::string pick_name_by_tier(std::string_view tier, std::string_view exclude = "");

// The skill name derived from a sect name; "" when the name does not qualify
// (or, with a rarity, when the result is curated under another rarity).
std::string derive_skill_name(std::string_view sect_name, std::string_view rarity = "");
// The skill rarity rolled for a talent rank ("white" for an unknown rank).
std::string roll_skill_rarity(std::string_view talent_rank);

// Logs sample derivations and, with the content service running, sample sects.
void print_diagnostics();

// Forgets both loaded tables. For tests.
void reset_for_tests();

}  // namespace xianlu::SectNameGenerator
