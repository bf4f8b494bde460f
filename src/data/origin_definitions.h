#pragma once
// OriginDefinitions: the fixed catalogue of the nine origins a character can
// be born into, and every lookup over it. Rows are read-only; every record or
// list handed out is a fresh copy.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu {

class OriginDefinitions {
 public:
  static constexpr const char* ORIGIN_HANMEN = "hanmen";
  static constexpr const char* ORIGIN_RURAL = "rural";
  static constexpr const char* ORIGIN_CLAN_BRANCH = "clan_branch";
  static constexpr const char* ORIGIN_EXILE_PEOPLE = "exile_people";
  static constexpr const char* ORIGIN_ROYAL_ORPHAN = "royal_orphan";
  static constexpr const char* ORIGIN_MEDICINE_CHILD = "medicine_child";
  static constexpr const char* ORIGIN_DAOIST_DISCIPLE = "daoist_disciple";
  static constexpr const char* ORIGIN_TOMB_GUARDIAN = "tomb_guardian";
  static constexpr const char* ORIGIN_SECT_HEAVEN_CHOSEN = "sect_heaven_chosen";

  // The nine ids in catalogue order.
  static constexpr std::array<std::string_view, 9> ALL_ORIGIN_IDS = {
      "hanmen", "rural", "clan_branch", "exile_people", "royal_orphan",
      "medicine_child", "daoist_disciple", "tomb_guardian", "sect_heaven_chosen"};
  // The same nine ids; kept public for the meta-progression catalogue.
  static constexpr std::array<std::string_view, 9> INITIAL_ORIGIN_IDS = ALL_ORIGIN_IDS;
  // Origins a life can start from: every one but the tomb guardian.
  static constexpr std::array<std::string_view, 8> PLAYABLE_ORIGIN_IDS = {
      "clan_branch", "hanmen", "exile_people", "rural",
      "medicine_child", "daoist_disciple", "royal_orphan", "sect_heaven_chosen"};
  // Older and alternative Chinese names to ids, in a fixed order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> LEGACY_TO_MAIN = {{
      {"寒门", "hanmen"},
      {"乡野出身", "rural"},
      {"山村少年", "rural"},
      {"山村子弟", "rural"},
      {"渔家子弟", "rural"},
      {"猎户之子", "rural"},
      {"猎户后人", "rural"},
      {"世家旁支", "clan_branch"},
      {"孤儿", "royal_orphan"},
      {"王族遗孤", "royal_orphan"},
      {"药庐童子", "medicine_child"},
      {"药炉童子", "medicine_child"},
      {"流放之民", "exile_people"},
      {"苦役营之子", "exile_people"},
      {"荒边矿民", "exile_people"},
      {"道门弟子", "daoist_disciple"},
      {"道家弟子", "daoist_disciple"},
      {"守陵人", "tomb_guardian"},
      {"宗门天骄", "sect_heaven_chosen"},
  }};

  // The rows, id -> OriginDefinition, in catalogue order (built once, never changed).
  static const Json& DEFINITIONS();

  // The id of an origin text (id, display name or older name, blanks trimmed); "" when none.
  static std::string get_origin_id(std::string_view origin);
  // The row, read in place; {} when the text names no origin.
  static const Json& get_definition(std::string_view origin);
  // The origin's rarity; "white" when unresolved.
  static std::string get_rarity(std::string_view origin);
  static bool is_known_origin(std::string_view origin);
  // Whether a life may start from this origin.
  static bool is_playable_origin(std::string_view origin);
  static bool is_initially_unlocked(std::string_view origin);
  // Display names in catalogue order; without locked ones, only the "initial" rows.
  static std::vector<std::string> get_main_origin_names(bool include_locked = true);
  static std::vector<std::string> get_initial_origin_names();
  // The nine display names, then every older name not yet listed.
  static std::vector<std::string> get_known_origin_names();
  // Lowest and highest starting age, both inclusive; (14, 18) when unresolved.
  static std::pair<int, int> get_age_range(std::string_view origin);
  // Copy of the stat map the run state adds at the start of a life.
  static Json get_initial_stat_modifiers(std::string_view origin);
  static std::vector<std::string> get_visible_tags(std::string_view origin);
  static std::vector<std::string> get_hidden_traits(std::string_view origin);
  static std::vector<std::string> get_content_tags(std::string_view origin);
  // The setup flavour, trimmed (the short description when the flavour is blank).
  static std::string get_setup_flavor(std::string_view origin);
  // The object the origin starts with; {} for most origins.
  static Json get_starting_possession(std::string_view origin);
  static Json get_initial_sect_affiliation(std::string_view origin);
  static Json get_initial_skill_policy(std::string_view origin);
  static Json get_initial_immortal_fate(std::string_view origin);
  // Copies of the origin's childhood variants, in order.
  static Json get_variants(std::string_view origin);
  // One variant: by id, name or older name, else the first; random when no id is given.
  static Json get_variant(std::string_view origin, std::string_view variant_id = "");
  // The twelve origin fields of a new character; hanmen's when nothing resolves.
  static Json build_character_origin_data(std::string_view origin, std::string_view variant_id = "");
  // The same record, with the same variant draw, built once per origin and
  // variant (the table never changes) and read in place.
  static const Json& character_origin_data(std::string_view origin, std::string_view variant_id = "");
  // Whether a character belongs to the origin (whole origin) or to the named variant.
  static bool character_matches_origin(const Json& character, std::string_view expected_origin);
  static bool character_has_origin_trait(const Json& character, std::string_view trait);
  static bool character_has_origin_content_tag(const Json& character, std::string_view tag);
  // One line such as "寿元-5，机缘+5"; "无初始属性加成" when nothing shows.
  static std::string format_stat_modifiers(const Json& modifiers);
  // The first sentence of a biography, the character's name filled in.
  static std::string biography_opening(const Json& character);
  // Each item of a list as text; [] for anything that is not a list.
  static std::vector<std::string> _string_array(const Json& value);
};

}  // namespace xianlu
