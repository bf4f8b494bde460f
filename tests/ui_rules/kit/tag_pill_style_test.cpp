// The tag pill's colours, opacity, width and tooltip placement.

#include <gtest/gtest.h>

#include <cmath>

#include "core/log.h"
#include "core/text.h"
#include "ui_rules/kit/tag_pill_style.h"

namespace xianlu {
namespace {

using namespace TagPillStyle;

// Ten pixels per character at size 20.
const TextMeasurer kTen = [](std::string_view s, int size) { return text::length(s) * 10.0 * size / 20.0; };
// Measures everything as 0, as if no font were there; resolve() then has to estimate the width
// from the character count.
const TextMeasurer kNoFont = [](std::string_view, int) { return 0.0; };
// The colour of a pill with no options at all, used below as the base for a requested lightening.
Rgba rarity_white() { return resolve("x", Json::object(), kTen).colour; }

TEST(TagPillStyle, BackgroundOpacityFollowsRarityKindOrTheGivenAlpha) {
  struct Case {
    Json options;
    double opacity;
  };
  // By rarity the opacity is 1.1, 1.2, 1.3 and 1.6 times the plain 0.15. A negative pill has 0.195
  // whatever its rarity or colour, so pink does not raise it to 0.24. A given bg_alpha replaces
  // all this and is clamped, so 3 becomes 1.0.
  const Case cases[] = {
      {Json::object(), 0.15},
      {Json{{"rarity", "green"}}, 0.165},
      {Json{{"kind", "positive"}, {"rarity", "blue"}}, 0.18},
      {Json{{"rarity", "purple"}}, 0.195},
      {Json{{"rarity", "pink"}}, 0.24},
      {Json{{"kind", "negative"}, {"rarity", "pink"}}, 0.195},
      {Json{{"kind", "negative"}, {"color", "#112233"}}, 0.195},
      {Json{{"bg_alpha", 0.22}}, 0.22},
      {Json{{"bg_alpha", 3}}, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(background_opacity(c.options), c.opacity, 1e-9) << c.options.dump();
}

TEST(TagPillStyle, TheColourComesFromTheOptionsKindOrRarity) {
  // A positive kind has no colour of its own here: the rarity decides.
  const Look blue = resolve("剑心", Json{{"kind", "positive"}, {"rarity", "blue"}}, kTen);
  EXPECT_EQ(blue.colour.to_hex(), "#4A90D9");
  EXPECT_NEAR(blue.background.a, 0.18, 1e-9);
  // Text and border are both derived from the pill's colour, the text lightened more so that it
  // stands out from the frame.
  EXPECT_EQ(blue.text_colour, blue.colour.lightened(0.28));
  EXPECT_EQ(blue.border_colour, blue.colour.lightened(0.15));
  EXPECT_EQ(resolve("x", Json{{"kind", "negative"}}, kTen).colour.to_hex(), "#D86A5F");
  // A valid colour in the options goes before the colour of the kind.
  EXPECT_EQ(resolve("x", Json{{"kind", "negative"}, {"color", "#112233"}}, kTen).colour.to_hex(), "#112233");
  // A colour that is no colour counts as absent.
  EXPECT_EQ(resolve("x", Json{{"color", "red;x"}, {"rarity", "green"}}, kTen).colour.to_hex(), "#5BBA6F");
  const Look bordered = resolve("x", Json{{"border_color", "#7BBF7A"}, {"border_width", 2}}, kTen);
  EXPECT_EQ(bordered.border_colour.to_hex(), "#7BBF7A");
  EXPECT_EQ(bordered.border_width, 2);
  ThemeBase borderless;
  borderless.border_width = 0;
  // A theme without a border still gives a pill one pixel of frame.
  EXPECT_EQ(resolve("x", Json::object(), kTen, borderless).border_width, 1);
  // Keeps any log line about the misspelt rarity below out of the test output; the pill itself
  // falls back to grey.
  LogCapture quiet;
  EXPECT_EQ(resolve("x", Json{{"rarity", "mythicc"}}, kTen).colour.to_hex(), "#B0B0B0");
}

TEST(TagPillStyle, TheThemesVariationGivesTheFrameAndInksTheTextOnALightGround) {
  // Neither record names its ground. The font colour is the only colour they hold, pale in this
  // one and dark in ink, and ink is the one treated as a light ground.
  const Json night{{"font_size", 20}, {"font_color", "#F0E8D0"},
                   {"normal", Json{{"border_width", 1}, {"corner_radius", 16}, {"content_margin_left", 12},
                                   {"content_margin_right", 12}, {"content_margin_top", 4}, {"content_margin_bottom", 4}}}};
  // Only the left margin is set, so that the check of margin_top can show each margin falling back
  // by itself.
  const Json ink{{"font_size", 18}, {"font_color", "#2E2922"},
                 {"normal", Json{{"border_width", 2}, {"corner_radius", 3}, {"content_margin_left", 8}}}};
  const Json blue{{"rarity", "blue"}};

  const Look on_night = resolve("剑心", blue, kTen, theme_base(night));
  EXPECT_EQ(on_night.text_colour, on_night.colour.lightened(0.28));
  EXPECT_TRUE(on_night.text_shadow);
  EXPECT_DOUBLE_EQ(on_night.corner_radius, 16);
  EXPECT_EQ(on_night.margin_left, 12);

  // The same options as on_night, so the differences below come from the theme alone.
  const Look on_paper = resolve("剑心", blue, kTen, theme_base(ink));
  EXPECT_FALSE(on_paper.text_shadow);
  EXPECT_EQ(on_paper.font_size, 18);
  EXPECT_EQ(on_paper.border_width, 2);
  EXPECT_EQ(on_paper.margin_left, 8);
  EXPECT_EQ(on_paper.margin_top, 4) << "an unset margin keeps the built-in one";
  // Darker than the rarity colour, still of its hue.
  EXPECT_LT(on_paper.text_colour.r + on_paper.text_colour.g + on_paper.text_colour.b,
            on_paper.colour.r + on_paper.colour.g + on_paper.colour.b);
  // More blue than red: the text was darkened from the rarity colour, not replaced by the theme's
  // brownish ink.
  EXPECT_GT(on_paper.text_colour.b, on_paper.text_colour.r);
  // A pill that asks for its own lightening still gets it.
  EXPECT_EQ(resolve("x", Json{{"text_lighten", 0.5}}, kTen, theme_base(ink)).text_colour,
            rarity_white().lightened(0.5));
  // Anything that is no style record leaves the built-in flat base.
  const ThemeBase none = theme_base(Json::array());
  // A negative radius cannot be a real one, so it can mean that the theme gave none.
  EXPECT_LT(none.corner_radius, 0);
  EXPECT_EQ(none.margin_left, 10);
  EXPECT_FALSE(none.light_ground);
}

// The width is the text plus 22 px, that is two margins of 10 and two borders of 1, kept between
// 54 and 220 by default. Five characters give 50 + 22 = 72; one gives 32 and is raised to 54.
TEST(TagPillStyle, TheWidthFollowsTheTextWithinLimits) {
  struct Case {
    const char* label;
    std::string text;
    Json options;
    const TextMeasurer* measure;
    int width;
  };
  // 25 characters, so 250 + 22 = 272 px before any cap. A max_width of 0 lifts the cap and shows
  // that full width, while min_width is applied after the cap and so beats a smaller max_width.
  const std::string long_text = "一二三四五六七八九十一二三四五六七八九十一二三四五";
  const Case cases[] = {
      {"one character", "剑", Json::object(), &kTen, 54},
      {"measured", "一二三四五", Json::object(), &kTen, 72},
      {"long, capped", long_text, Json::object(), &kTen, 220},
      {"own cap", long_text, Json{{"max_width", 100}}, &kTen, 100},
      {"no cap", long_text, Json{{"max_width", 0}}, &kTen, 272},
      {"min_width wins over everything", long_text, Json{{"min_width", 77}, {"max_width", 10}}, &kTen, 77},
      {"no font: 20 px a character", "一二三", Json::object(), &kNoFont, 82},
      {"bigger font", "一二三四五", Json{{"font_size", 40}}, &kTen, 122},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve(c.text, c.options, *c.measure).min_width, c.width) << c.label;
}

TEST(TagPillStyle, TheTooltipOpensAwayFromTheEdges) {
  struct Case {
    const char* label;
    double tap, size, screen;
    int at;
  };
  // The tooltip starts 8 px after the tap if it then ends at least 16 px before the far edge,
  // otherwise it ends 8 px before the tap: at 700, 708 + 200 passes 704, so 700 - 8 - 200 = 492.
  // The near edge is applied last, so on a screen too small for it the tooltip starts at 16.
  const Case cases[] = {
      {"after the tap", 100, 200, 720, 108},
      {"before the tap near the far edge", 700, 200, 720, 492},
      {"kept 16 px from the far edge", 230, 200, 450, 22},
      {"kept 16 px from the near edge", 5, 200, 720, 16},
      {"a tap at the left edge of a wide tooltip", 710, 300, 720, 402},
      {"a screen too small", 50, 300, 200, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(tooltip_axis(c.tap, c.size, c.screen), c.at) << c.label;
  // The screen less 32 px, held between 180 and 260: 240 gives 208, while 100 would give 68 and is
  // raised to 180.
  EXPECT_EQ(tooltip_text_width(720), 260);
  EXPECT_EQ(tooltip_text_width(240), 208);
  EXPECT_EQ(tooltip_text_width(100), 180);
}

}  // namespace
}  // namespace xianlu
