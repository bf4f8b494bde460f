#pragma once
// The fate inventory overlay's rules: the panel's size on a screen and every
// visible tag and possession as a pill, sorted rarest and newest first. The
// overlay lists everything: no limit, no overflow pill, no identity pills.

#include <string_view>
#include <vector>

#include "ui_rules/run/character_pill_rows.h"

namespace xianlu {

class GameState;

namespace FateInventoryRules {

inline constexpr int PILL_MAX_WIDTH = 168;
inline constexpr double PANEL_MAX_WIDTH = 640.0;
inline constexpr double PANEL_SIDE_MARGIN = 32.0;
inline constexpr double CONTENT_MIN_WIDTH = 320.0;
inline constexpr double SCROLL_MIN_HEIGHT = 280.0;
inline constexpr double SCROLL_MAX_HEIGHT = 560.0;
// What the header, margins and close button take of the screen's height.
inline constexpr double SCROLL_HEIGHT_RESERVE = 260.0;
inline constexpr std::string_view EMPTY_COLOR = "#B9B0A0";
inline constexpr std::string_view EMPTY_TEXT = "初入道途";
inline constexpr std::string_view EMPTY_TOOLTIP = "无直接属性影响";

// The panel's width on a screen `screen_width` wide: 640 at most, 320 at least.
double panel_width(double screen_width);
// The scroll area's minimum height on a screen `screen_height` high: 280 to 560.
double scroll_min_height(double screen_height);

using Pill = CharacterPillRows::IdentityPillEntry;
// Every visible tag ("初入道途" in the empty grey when there is none).
std::vector<Pill> tag_pills(const GameState& state);
// Every possession; a skill's tooltip begins with its stage. Empty hides the section.
std::vector<Pill> possession_pills(const GameState& state);

}  // namespace FateInventoryRules
}  // namespace xianlu
