// The choice button's danger, looks, hit area and text fit.

#include <gtest/gtest.h>

#include "core/text.h"
#include "ui_rules/run/choice_button_rules.h"

namespace xianlu {
namespace {

using namespace ChoiceButtonRules;

// Checks the choice button's rules as plain functions of their arguments, with no widget or game
// state behind them. Danger is held to 0 through 2 and gives the outline's width, the state flags
// pick one look, the hit test widens the button's face, and the font size is reduced until the
// text fits. Being disabled removes the outline and the extra hit area.
TEST(ChoiceButtonRules, DangerIsClampedAndShownOnlyWhenEnabled) {
  EXPECT_EQ(clamp_danger(5), 2);
  EXPECT_EQ(clamp_danger(-1), 0);
  EXPECT_EQ(danger_outline_width(2, true), 0);
  EXPECT_EQ(danger_outline_width(2, false), 2);
  EXPECT_EQ(danger_outline_width(1, false), 1);
  EXPECT_EQ(danger_outline_width(0, false), 0);
}

// The flags are disabled, pressed and hovered, in that order of precedence, so each case sets the
// lower ones too where it can.
TEST(ChoiceButtonRules, TheLookFollowsThePrecedenceOfStates) {
  EXPECT_EQ(look_for(true, true, true).style, "ChoiceButtonDisabled");
  EXPECT_DOUBLE_EQ(look_for(true, false, false).opacity, 0.72);
  EXPECT_FALSE(look_for(true, false, false).pointing_hand);
  EXPECT_EQ(look_for(false, true, true).style, "ChoiceButtonPressed");
  EXPECT_EQ(look_for(false, false, true).style, "ChoiceButtonHover");
  EXPECT_EQ(look_for(false, false, false).style, "ChoiceButton");
}

TEST(ChoiceButtonRules, TheHitAreaReachesBesideAndBelowWhileEnabled) {
  struct Case {
    const char* label;
    double x, y;
    bool enabled, hit;
  };
  // Positions are relative to the button's top left corner, with a face of 300 by 76. The bounds
  // are inclusive: 76 + 12 = 88 still hits, and 300 + 8 = 308 is the last column beside it.
  const Case cases[] = {
      {"inside", 50, 40, true, true},
      {"12 px below", 50, 88, true, true},
      {"13 px below", 50, 89, true, false},
      {"just above the top", 50, -1, true, false},
      {"8 px beside", -8, 40, true, true},
      {"9 px beside", 309, 40, true, false},
      {"below, disabled", 50, 80, false, false},
      {"inside, disabled", 50, 40, false, true},
  };
  for (const Case& c : cases) EXPECT_EQ(hits(c.x, c.y, 300, 76, c.enabled), c.hit) << c.label;
}

TEST(ChoiceButtonRules, TheTextShrinksToFitButNotBelowTheFloor) {
  // Counts characters, not bytes, so five characters at size 26 measure 130. That fits 200
  // unchanged; a width of 100 allows size 20. Ten characters would need size 10, so the floor of
  // 16 holds and the text stays wider than its space.
  const TextMeasurer per_char = [](std::string_view s, int size) { return static_cast<double>(text::length(s) * size); };
  EXPECT_EQ(fit_font_size("一二三四五", 200, 26, per_char), 26);
  EXPECT_EQ(fit_font_size("一二三四五", 100, 26, per_char), 20);
  EXPECT_EQ(fit_font_size("一二三四五六七八九十", 100, 26, per_char), 16);
}

}  // namespace
}  // namespace xianlu
