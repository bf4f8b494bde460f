#pragma once
// The fixed names and numbers of the life in progress. GameState inherits
// them, so they read as `GameState::NAME` everywhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace xianlu {

struct GameStateConstants {
  // The divine abilities' file, read once for their rarities.
  static constexpr const char* SHENTONG_PATH = "assets/data/v19/shentong.json";
  // Run-event cap and its bonus at the top realm.
  static constexpr std::int64_t MAX_RUN_EVENTS = 300;
  static constexpr std::int64_t TOP_REALM_RUN_EVENT_BONUS = 50;
  // The seven stats, in display order. Any other name is ignored.
  static constexpr std::array<std::string_view, 7> STAT_NAMES = {
      "lifespan", "cultivation", "combat_power", "fortune", "inner_demon", "calamity",
      "mortal_heart"};
  // The one tag that stacks its stat modifiers when gained again.
  static constexpr std::array<std::string_view, 1> REPEAT_STACK_TAGS = {"救人一命"};

  // Tags the rules read by name.
  static constexpr std::array<std::string_view, 3> DEMON_STAIN_TAGS = {"心生魔种", "魔染道基",
                                                                       "半魔之躯"};
  static constexpr std::string_view DEMON_PATH_TAG = "魔道中人";
  static constexpr std::string_view DEMONIC_SECT_TAG = "魔门弟子";
  static constexpr std::string_view SWORD_SECT_TAG = "剑宗门下";
  static constexpr std::array<std::string_view, 3> INJURY_TAGS = {"经脉受损", "根基受损", "婴伤"};
  static constexpr std::string_view HARD_LIMIT_DEFYING_TAG = "逆天而行";

  // The realm index behind each breakthrough target that can hold assists.
  static constexpr std::array<std::pair<std::string_view, int>, 4> ASSIST_TARGET_REALM_INDEX = {{
      {"foundation", 2}, {"golden_core", 3}, {"nascent_soul", 4}, {"spirit_transformation", 5}}};

  // Breakthrough outcomes: the chips of a cleared realm and the demon path's lines.
  static constexpr std::array<std::pair<std::string_view, std::array<std::string_view, 2>>, 5>
      BREAKTHROUGH_CLEAR_CHIPS = {{{"qi", {"修为尽归气海", "灵台初明"}},
                                   {"foundation", {"修为尽归道基", "根基既成"}},
                                   {"golden_core", {"修为尽归丹海", "更上一层"}},
                                   {"nascent_soul", {"修为尽归元婴", "丹碎婴成"}},
                                   {"spirit_transformation", {"修为尽归元神", "元婴化神"}}}};
  static constexpr std::array<std::string_view, 2> BREAKTHROUGH_CLEAR_CHIPS_FALLBACK = {"修为尽归丹田",
                                                                                        "更上一层"};
  static constexpr std::string_view DEMON_TRIB_LINE_SUCCESS = "魔火焚天堑，孤身渡劫雷。";
  static constexpr std::string_view DEMON_TRIB_LINE_FAIL = "天雷如网落，魔焰逆时燃。";
  static constexpr std::string_view DEMON_ATMOSPHERE_PATH = "assets/ui/backgrounds/bg_breakthrough_demon.jpg";

  // The reveal queue's tiers and budgets.
  static constexpr std::string_view REVEAL_TIER_POSSESSION = "possession";
  static constexpr std::string_view REVEAL_TIER_IDENTITY = "identity";
  static constexpr std::string_view REVEAL_TIER_MECHANISM = "mechanism";
  static constexpr std::string_view REVEAL_TIER_ACHIEVEMENT = "achievement";
  static constexpr std::int64_t REVEAL_BUDGET_GLOBAL = 3;
  static constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> REVEAL_TIER_BUDGET = {
      {{"identity", 2}, {"mechanism", 1}, {"achievement", 1}}};

  // The medicine child's herbs and the Daoist's talismans.
  static constexpr std::array<std::string_view, 3> HERB_COLORS = {"green", "red", "black"};
  static constexpr std::array<std::string_view, 3> DAOIST_TALISMAN_KINDS = {"thunder", "ward", "substitute"};
};

// The stat names by length and first letter, which tell each apart: a name is
// then compared with the one stat it can be (GameState::stat_place).
namespace stat_places {

constexpr std::size_t slot(std::string_view s) { return (s.size() << 8) | static_cast<unsigned char>(s[0]); }

inline constexpr std::array<std::int8_t, std::size_t{16} << 8> BY_SLOT = [] {
  std::array<std::int8_t, std::size_t{16} << 8> table{};
  for (auto& t : table) t = -1;
  for (std::size_t i = 0; i < GameStateConstants::STAT_NAMES.size(); ++i)
    table[slot(GameStateConstants::STAT_NAMES[i])] = static_cast<std::int8_t>(i);
  return table;
}();

static_assert([] {
  for (std::size_t i = 0; i < GameStateConstants::STAT_NAMES.size(); ++i) {
    const std::string_view name = GameStateConstants::STAT_NAMES[i];
    if (name.size() < 4 || name.size() >= 16 || BY_SLOT[slot(name)] != static_cast<std::int8_t>(i)) return false;
  }
  return true;
}(), "stat names are 4 to 15 bytes and differ in length or first letter");

// The place of a name known to be a stat.
constexpr int of(std::string_view name) { return BY_SLOT[slot(name)]; }

}  // namespace stat_places

}  // namespace xianlu
