#pragma once
// What a selector cell and an info bar of the setup screen show, worked out
// from the owner's answers without Qt. The setup widget factory turns these
// into items; the rules stay testable here.

#include <cstdint>
#include <string>

#include "ui_rules/setup/setup_widget_owner.h"

namespace xianlu::SetupWidgetRules {

// Colours as Qt reads them: "#AARRGGBB", alpha first.
inline constexpr const char* COLOR_META_GOLD = "#ffd6b56d";
inline constexpr const char* COLOR_BODY = "#ffe8dbc2";
inline constexpr const char* COLOR_DETAIL = "#ffc7bfad";
inline constexpr const char* COLOR_NAME_LOCKED = "#b8ffffff";
inline constexpr int ORIGIN_NAME_FONT_SIZE = 28;
inline constexpr int INFO_BAR_NAME_FONT_SIZE = 24;
inline constexpr std::int64_t NO_THRESHOLD = 999999;

struct CellLook {
  std::string name;
  std::string name_color;  // rarity colour, COLOR_NAME_LOCKED or COLOR_META_GOLD
  std::string state_text;  // "" when the sand badge shows
  bool show_sand = false;
  std::int64_t cost = 0;
  bool locked = false;       // locked frame and a black silhouette
  bool selectable = true;    // only origins read it
  std::string content_key;
  std::string icon_path;     // "" hides the icon
  bool random_icon = false;
};

// The modes of the bar's action button.
enum class ActionMode { hidden, select, already_enabled, pay, free_pick, early_unlock, in_other_slot, random };

struct ActionLook {
  ActionMode mode = ActionMode::hidden;
  std::string caption;
  bool cost_row = false;
  std::string enable_label = "启用";
  std::string cost_text;
  bool enabled = false;
  std::string tooltip;
  std::int64_t cost = 0;
};

struct InfoBarLook {
  std::string name, name_color;
  int name_size = INFO_BAR_NAME_FONT_SIZE;
  std::string meta, meta_text, body, detail, limit;
  bool marks_visible = false;
  std::string marks_label;
  ActionLook action;
};

// "道痕%d解锁", or "未解锁" for content without a threshold.
std::string locked_state_line(std::int64_t threshold);
// "道痕进度达到 %d 解锁", or "暂未解锁".
std::string unlock_hint(std::int64_t threshold);
// The rarity's colour, COLOR_BODY without one.
std::string rarity_color(const std::string& rarity);

CellLook origin_cell(const SetupWidgetOwner& owner, const std::string& origin_name, bool selectable = true);
CellLook talent_cell(const SetupWidgetOwner& owner, const std::string& talent_name);
CellLook possession_cell(const SetupWidgetOwner& owner, const std::string& possession_id);
CellLook random_cell(const std::string& label);

InfoBarLook origin_info(const SetupWidgetOwner& owner, const std::string& origin_name, bool selectable = true);
InfoBarLook talent_info(const SetupWidgetOwner& owner, const std::string& talent_name);
InfoBarLook possession_info(const SetupWidgetOwner& owner, const std::string& possession_id);
InfoBarLook random_info(const std::string& title, const std::string& blurb);

// The action of an unlocked item (`configure_meta_action`).
ActionLook meta_action(const SetupWidgetOwner& owner, const std::string& category, const std::string& id);
// The action of a locked item (`_configure_early_unlock_action`).
ActionLook early_unlock_action(const std::string& category, const std::string& id);

}  // namespace xianlu::SetupWidgetRules
