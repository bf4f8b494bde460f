#pragma once
// CharacterGenerator: rolls a random new character (name and gender, origin,
// a talent that meets the origin's floor, its spirit root, age and the five
// starting stats), plus the name draws, tag lists and id-to-name conversions
// the setup screen uses. No fields: every instance behaves alike, and every
// draw uses the process-wide generator. Names come from the running
// services' content loader; without one every name is the fallback.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu {

class CharacterGenerator {
 public:
  // The setup screen's origin list, in order.
  static constexpr std::array<std::string_view, 9> ORIGIN_TAGS = {
      "寒门", "乡野出身", "世家旁支", "流放之民", "王族遗孤", "药庐童子", "道门弟子", "守陵人", "宗门天骄"};
  // The default origin pool.
  static constexpr std::array<std::string_view, 7> INITIAL_ORIGIN_TAGS = {
      "寒门", "乡野出身", "世家旁支", "流放之民", "道门弟子", "守陵人", "宗门天骄"};
  // Inclusive ranges of the starting age and stats.
  static constexpr std::pair<int, int> DEFAULT_ORIGIN_AGE_RANGE = {14, 18};
  static constexpr std::pair<int, int> BASE_LIFESPAN_RANGE = {30, 60};
  static constexpr std::pair<int, int> BASE_COMBAT_POWER_RANGE = {1, 10};
  static constexpr std::pair<int, int> BASE_FORTUNE_RANGE = {1, 10};
  // Chance that a randomised identity keeps one of the optional origin tags.
  static constexpr double OPTIONAL_IDENTITY_TAG_CHANCE = 0.3;
  // Origin id -> its identity tags that a randomised identity keeps only by chance.
  static constexpr std::array<std::pair<std::string_view, std::array<std::string_view, 3>>, 1>
      OPTIONAL_ORIGIN_IDENTITY_TAGS = {{{"hanmen", {"苦修", "清白", "逆命"}}}};
  static constexpr const char* FALLBACK_NAME = "无名修士";
  static constexpr const char* FALLBACK_GENDER = "male";

  // A new character record; options {origin_tags, talent_tags} narrow the pools.
  Json generate(const Json& options = Json::object()) const;
  // A random name; "无名修士" when none is available.
  std::string random_name() const;
  // {name, gender, ...} of a random name, of that gender when one is given.
  Json random_name_data(std::string_view gender = "") const;
  // An origin name from the allowed references (the default pool when none resolve).
  std::string random_origin_tag(const Json& allowed = Json::array()) const;
  // A talent full name from the allowed references (all nine when none resolve).
  std::string random_talent_tag(const Json& allowed = Json::array()) const;
  // A starting age within the origin's range.
  int roll_age_for_origin(std::string_view origin) const;

  static std::vector<std::string> get_all_origin_tags();
  static std::vector<std::string> get_initial_origin_tags();
  // The nine origin names, then every older name not yet listed.
  static std::vector<std::string> get_known_origin_tags();
  // The nine talent full names in catalogue order.
  static std::vector<std::string> get_known_talent_tags();
  static bool is_known_origin_tag(std::string_view text);
  static bool character_matches_origin(const Json& character, std::string_view expected_origin);
  // The origin's visible tags, then the talent's; optional origin tags kept by chance when randomising.
  static std::vector<std::string> get_identity_tags(std::string_view origin, std::string_view talent,
                                                    bool randomize_optional_tags = false);
  // Every identity tag of every origin and talent, without repeats.
  static std::vector<std::string> get_known_identity_tags();
  // TalentDefinitions::build_character_talent_data of the reference, built
  // once per reference and process: the talent catalogue never changes, and
  // every start asks for its talent's fields twice.
  static const Json& talent_data(std::string_view reference);
  // Copy of the character with its origin (or talent) fields rebuilt.
  static Json normalize_origin_data(const Json& character);
  static Json normalize_talent_data(const Json& character);
  // Distinct names of the ids that resolve, in order.
  static std::vector<std::string> origin_ids_to_names(const Json& ids);
  static std::vector<std::string> talent_ids_to_names(const Json& ids);
};

}  // namespace xianlu
