#pragma once
// The value rules of the character panel: the name and badges, each stat's
// colour and tooltip, the inner demon's cap badge, and the realm bar with its
// top-realm tooltip, fill and pulse. All read from the live life; the panel
// widget only draws them.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

class GameState;

namespace CharacterPanelRules {

inline constexpr std::int64_t INNER_DEMON_RED_THRESHOLD = 20;
inline constexpr std::int64_t LIFESPAN_RED_BELOW = 15;
inline constexpr std::string_view AGE_BADGE_COLOR = "#F1E8D0";
inline constexpr double CAP_BADGE_TINT_STAGE2 = 0.72;
inline constexpr double CAP_BADGE_TINT_STAGE3 = 0.5;
inline constexpr double CAP_BADGE_TINT_DEMON = 0.07;
inline constexpr std::string_view COMBAT_STRONG_COLOR = "#5BBA6F";
inline constexpr std::string_view COMBAT_STRONG_COLOR_JIAOMO = "#2E7D46";
inline constexpr std::string_view FORTUNE_FATED_COLOR = "#9B59B6";
inline constexpr std::string_view FORTUNE_FATED_COLOR_JIAOMO = "#6E4183";
inline constexpr std::string_view TERMINAL_FILL_MIST = "#9A948C";
inline constexpr std::string_view TERMINAL_FILL_INK = "#2E2E38";
inline constexpr std::string_view TERMINAL_FILL_STORM = "#4A3B63";
inline constexpr double TERMINAL_PULSE_OPACITY = 0.72;
inline constexpr double TERMINAL_PULSE_HALF_SECONDS = 0.6;
inline constexpr std::string_view XU_TALENT_ID = "xulinggen";
inline constexpr std::string_view FORTUNE_FATED_LINE = "机缘已及本境之望，机缘牵动之事胜算更盛。";

// The theme's colours the rules need: the ink theme and its body text.
struct Theme {
  bool ink = false;
  Rgba primary_text = Rgba::from_rgb(0xF1E8D0);
};

// "%d岁", never below 0.
std::string age_badge_text(std::int64_t age);
// The Dao title's name or the character's; "---" when both are empty.
std::string name_text(const GameState& state);
// The phase label inside the realm ("初境" ... "天劫将至").
std::string phase_label(const GameState& state);
// "%s·%s": realm name and phase label.
std::string realm_badge_text(const GameState& state);
// The realm badge's colour: the rarity colour of the realm; on the ink
// theme's paper inked towards the text colour, or the pale mortal and common
// tones would vanish into the ground.
Rgba realm_badge_colour(const GameState& state, const Theme& theme = {});
inline constexpr double REALM_BADGE_INK_MIX = 0.55;

// The colour of a stat's value.
Rgba stat_colour(const GameState& state, std::string_view stat_name, const Theme& theme);
// The tooltip of a stat's card; "" for calamity and mortal heart.
std::string stat_tooltip(const GameState& state, std::string_view stat_name);

// The cap badge on the inner-demon icon.
struct CapBadge {
  bool visible = false;
  double tint = 1.0;  // grey level of the badge
  bool number_visible = false;
  std::int64_t number = 0;
};
CapBadge cap_badge(const GameState& state);

// The realm progress bar.
struct RealmBar {
  bool visible = false;
  double value = 0.0;        // 0..100
  std::string tooltip;       // also the realm badge's; "" below the top realm
  bool terminal_fill = false;  // the fill takes `fill` instead of the theme's
  Rgba fill;
  bool pulse = false;
};
RealmBar realm_bar(const GameState& state);
// The top realm's fill colour by progress: mist to ink, then ink to storm.
Rgba terminal_fill(double ratio);

}  // namespace CharacterPanelRules
}  // namespace xianlu
