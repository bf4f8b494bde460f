/*
 * Sizes the fate inventory panel and turns the state's tags and possessions into pills. Both lists
 * fill in rarity and time of gain before handing the pills to one shared sort, which orders by
 * them.
 */
#include "ui_rules/run/fate_inventory_rules.h"

#include <algorithm>

#include "core/format.h"
#include "data/skill_archetypes.h"
#include "state/game_state.h"
#include "ui_rules/kit/inventory_tooltip.h"

namespace xianlu::FateInventoryRules {

// The lower bound is applied first, then the cap: a screen 500 wide gives 468, 340 gives 320 and
// 1920 gives 640.
double panel_width(double screen_width) {
  return std::min(PANEL_MAX_WIDTH, std::max(CONTENT_MIN_WIDTH, screen_width - PANEL_SIDE_MARGIN));
}

// A height of 700 leaves 440 after the reserve; 1080 would leave 820 and is capped at 560.
double scroll_min_height(double screen_height) {
  return std::max(SCROLL_MIN_HEIGHT, std::min(SCROLL_MAX_HEIGHT, screen_height - SCROLL_HEIGHT_RESERVE));
}

std::vector<Pill> tag_pills(const GameState& state) {
  const InventoryTooltip tooltips(state);
  std::vector<Pill> pills;
  for (const GameState::TagEntry& tag : state.get_tag_entries()) {
    Pill p;
    p.name = tag.name;
    p.text = state.format_tag_pill_label(tag.name);
    p.kind = "tag";
    p.rarity = tag.rarity.empty() ? "white" : tag.rarity;
    p.tooltip = tooltips.tag_tooltip(tag.name);
    p.obtained_at = tag.obtained_at;
    pills.push_back(std::move(p));
  }
  // The placeholder is returned on its own, unsorted and with no rarity set.
  if (pills.empty()) {
    Pill p;
    p.name = p.text = std::string(EMPTY_TEXT);
    p.kind = "empty";
    p.tooltip = std::string(EMPTY_TOOLTIP);
    return {p};
  }
  CharacterPillRows::sort_by_rarity_and_recent(pills);
  return pills;
}

std::vector<Pill> possession_pills(const GameState& state) {
  const InventoryTooltip tooltips(state);
  std::vector<Pill> pills;
  for (const Json& possession : state.get_possessions()) {
    // Entries that aren't objects are dropped, so the result can be shorter than the possession
    // list.
    if (!possession.is_object()) continue;
    Pill p;
    p.name = p.text = json::get_string(possession, "name");
    p.kind = "item";
    const std::string rarity = GameState::get_possession_rarity(possession);
    p.rarity = rarity.empty() ? "white" : rarity;
    p.tooltip = tooltips.possession_tooltip(possession);
    if (json::get_text(possession, "content_type") == "skills") {
      const std::string stage = SkillDefinitions::get_stage_label(json::get_string(possession, "stage"));
      // The stage goes on top, and the line break is added only when there is a tooltip to follow
      // it.
      if (!stage.empty()) p.tooltip = tfmt("段位：%s", stage) + (p.tooltip.empty() ? "" : "\n" + p.tooltip);
    }
    p.obtained_at = json::get_int(possession, "obtained_at");
    pills.push_back(std::move(p));
  }
  CharacterPillRows::sort_by_rarity_and_recent(pills);
  return pills;
}

}  // namespace xianlu::FateInventoryRules
