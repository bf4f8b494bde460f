// A life-log row's text, year line, tone and height, and its chips as pills.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "state/game_state.h"
#include "services/services.h"
#include "support/test_env.h"
#include "endings/late_game_inner_demon.h"
#include "ui_rules/run/history_slot_rules.h"

namespace xianlu {
namespace {

using namespace HistorySlotRules;

// Ten units for each character at any font size, so the expected widths can be worked out by hand.
const TextMeasurer kTen = [](std::string_view s, int) { return text::length(s) * 10.0; };

TEST(HistorySlotRules, EntriesAreNormalisedAndClosed) {
  struct Case {
    const char* label;
    Json entry;
    const char* content;
    std::int64_t age;
  };
  // An entry without an age gets -1. Blanks are trimmed only when a full stop is added: " 他来了， "
  // loses them, while text that already ends in a mark, or is blank, stays as it is. A closing
  // bracket or quotation mark is looked through to the mark before it; with none there, the full
  // stop goes after the bracket.
  const Case cases[] = {
      {"a plain string", "你离开了村子", "你离开了村子。", -1},
      {"a closing mark stays", Json{{"content", "大喜！"}, {"age", 12}}, "大喜！", 12},
      {"blanks after a mark stay", Json{{"content", "好…  "}}, "好…  ", -1},
      {"a comma is no closing mark", Json{{"content", " 他来了， "}}, "他来了，。", -1},
      {"a letter", Json{{"content", "HP"}}, "HP。", -1},
      {"blank text stays", Json{{"content", "  "}}, "  ", -1},
      {"a bracket closed after its mark", Json{{"content", "你叩门。\n（终究无应。）"}}, "你叩门。\n（终究无应。）", -1},
      {"a quotation closed after its mark", Json{{"content", "他说：“走吧！”"}}, "他说：“走吧！”", -1},
      {"a bracket with no mark inside", Json{{"content", "你叩门（无应）"}}, "你叩门（无应）。", -1},
  };
  for (const Case& c : cases) {
    const Entry e = normalize_entry(c.entry);
    EXPECT_EQ(e.content, c.content) << c.label;
    EXPECT_EQ(e.age, c.age) << c.label;
    // Holds for entries without chips too, so callers can loop over them without a check.
    EXPECT_TRUE(e.chips.is_array()) << c.label;
  }
  // The line appears only when it is asked for, the entry does not hide it and the age is above 0;
  // failing one of these gives an empty string.
  EXPECT_EQ(year_line(normalize_entry(Json{{"content", "x"}, {"age", 3}}), true), "[u]第 3 年[/u]");
  EXPECT_EQ(year_line(normalize_entry(Json{{"content", "x"}, {"age", 3}}), false), "");
  EXPECT_EQ(year_line(normalize_entry(Json{{"content", "x"}, {"age", 3}, {"hide_year", true}}), true), "");
  EXPECT_EQ(year_line(normalize_entry(Json{{"content", "x"}, {"age", 0}}), true), "");
}

TEST(HistorySlotRules, ToneAndCompactHeight) {
  // One colour is chosen even where the text holds several cues: neither the failure here nor the
  // killing below brings the loss colour #D86A5F.
  EXPECT_EQ(tone_colour("突破失败"), "#F0D58C");
  EXPECT_EQ(tone_colour("入门后杀了一人"), "#53C6B8");
  EXPECT_EQ(tone_colour("静坐"), "#D8D1BF");
  // Index 0 is one line. At size 26 a line takes 34 px and the total is 2 less: two lines give 66
  // and four give 134, where the limit stops the growth. One line would give 32 and is raised to
  // 36.
  const int normal[] = {36, 66, 100, 134, 134, 134};
  for (int lines = 1; lines <= 6; ++lines)
    EXPECT_EQ(compact_height(lines, 26, compact_max_lines(false)), normal[lines - 1]) << lines;
  // At size 30 a line takes 38 px and the limit is five lines, so the height stops at 5 * 38 - 2 =
  // 188.
  const int large[] = {36, 74, 112, 150, 188, 188};
  for (int lines = 1; lines <= 6; ++lines)
    EXPECT_EQ(compact_height(lines, 30, compact_max_lines(true)), large[lines - 1]) << lines;
}

TEST(HistorySlotRules, ChipColoursFollowKindAndStat) {
  struct Case {
    Json chip;
    std::string colour;
  };
  // For inner_demon a fall is good and takes the cyan. A delta of 0 is not a loss and gets the
  // stat's normal colour. An unknown kind is green. An item with a missing or empty rarity counts
  // as white, and the other rarities use their base colour lightened by 0.18.
  const Case cases[] = {
      {Json{{"kind", "stat"}, {"stat", "inner_demon"}, {"delta", -2}}, "#53C6B8"},
      {Json{{"kind", "stat"}, {"stat", "inner_demon"}, {"delta", 3}}, "#D86A5F"},
      {Json{{"kind", "stat"}, {"stat", "fortune"}, {"delta", 0}}, "#53C6B8"},
      {Json{{"kind", "stat"}, {"stat", "combat_power"}, {"delta", 0}}, "#7BBF7A"},
      {Json{{"kind", "stat"}, {"stat", "lifespan"}, {"delta", -1}}, "#D86A5F"},
      {Json{{"kind", "stat"}, {"stat", "cultivation"}, {"delta", 5}}, "#F0D58C"},
      {Json{{"kind", "assist"}}, "#F0D58C"},
      {Json{{"kind", "cultivation_gain"}}, "#53C6B8"},
      {Json{{"kind", "mystery"}}, "#7BBF7A"},
      {Json{{"kind", "item"}}, rarity_chip_colour("white").to_hex()},
      {Json{{"kind", "item_lost"}, {"rarity", ""}}, rarity_chip_colour("white").to_hex()},
      {Json{{"kind", "item"}, {"rarity", "blue"}}, Rgba::from_rgb(0x4A90D9).lightened(0.18).to_hex()},
      {Json{{"kind", "tag_added"}, {"text", "x"}, {"rarity", "purple"}}, rarity_chip_colour("purple").to_hex()},
  };
  for (const Case& c : cases) EXPECT_EQ(chip_colour(c.chip, nullptr).to_hex(), c.colour) << c.chip.dump();
  // Pins the actual value, since the rows above compare white only with the same function.
  EXPECT_EQ(rarity_chip_colour("white").to_hex(), "#BEBEBE");
}

TEST(HistorySlotRules, RemovalsGetALossOrRepairBorder) {
  struct Case {
    Json chip;
    const char* border;
  };
  // A removed tag counts as repaired when its text begins with 修复, with or without a tag field.
  // The lost item's name begins the same way but keeps the loss border, because the kind is looked
  // at as well.
  const Case cases[] = {
      {Json{{"kind", "tag_removed"}, {"text", "修复：经脉受损"}, {"tag", "经脉受损"}}, "#7BBF7A"},
      {Json{{"kind", "tag_removed"}, {"text", "失：剑心"}, {"tag", "剑心"}}, "#D86A5F"},
      {Json{{"kind", "tag_removed"}, {"text", "修复旧伤"}}, "#7BBF7A"},
      {Json{{"kind", "item_lost"}, {"text", "修复符"}}, "#D86A5F"},
  };
  for (const Case& c : cases) {
    const Json options = chip_pill_options(c.chip, nullptr, kTen);
    EXPECT_EQ(json::get_string(options, "border_color"), c.border) << c.chip.dump();
    EXPECT_EQ(json::get_int(options, "border_width"), 2) << c.chip.dump();
  }
  const Json plain = chip_pill_options(Json{{"kind", "item"}, {"text", "剑"}}, nullptr, kTen);
  // Only removals carry a border, so for other chips the key is absent and not just empty.
  EXPECT_FALSE(json::has(plain, "border_color"));
  EXPECT_EQ(json::get_int(plain, "min_width"), 58);
  EXPECT_DOUBLE_EQ(json::get_real(plain, "bg_alpha"), 0.22);
  // 60 characters measure 600 here and are cut to 236. The single character above measures 10 and
  // is raised to 58.
  EXPECT_EQ(json::get_int(chip_pill_options(Json{{"text", std::string(60, 'x')}}, nullptr, kTen), "min_width"), 236);
  // No text gives empty options, which is how a caller can tell that there is no pill to draw.
  EXPECT_TRUE(chip_pill_options(Json{{"kind", "item"}, {"text", ""}}, nullptr, kTen).empty());
}

TEST(HistorySlotRules, AChipTooltipIsItsOwnOrItsTags) {
  // Declared before the services, which keep their data under this path, and so removed after
  // them.
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
  seed_global_rng(2);
  state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
  // The chip's own tooltip wins over that of its tag.
  EXPECT_EQ(chip_tooltip(Json{{"tag", "剑心"}, {"tooltip", "自带"}}, &state), "自带");
  EXPECT_EQ(chip_tooltip(Json{{"tag", "剑心"}}, &state),
            LateGameDefinitions::tag_tooltip_text("剑心", state.get_tag_applied_modifiers("剑心")));
  // Only the tag field is looked up; a text that happens to equal a tag's name brings no tooltip.
  EXPECT_EQ(chip_tooltip(Json{{"text", "剑心"}}, &state), "");
  // The seal-trace tag adds the state of the hunt.
  state.get_character_ref()["royal_seal_ledger"] = Json{{"hunt_stage", 2}};
  const std::string tip = chip_tooltip(Json{{"tag", "印迹在外"}}, &state);
  // Only the ending is compared, as the tag's normal tooltip stands before the hunt line.
  EXPECT_TRUE(text::ends_with(tip, "\n追杀进度：刀已在途")) << tip;
}

TEST(HistorySlotRules, OnPaperTheTonesAndTheHighlightAreInkedDown) {
  const auto pale = *Rgba::parse("#D8D1BF");
  const auto inked = *Rgba::parse(tone_on_paper("#D8D1BF"));
  // Compares the sum of the channels: the inked tone must keep less than 60% of the pale one's.
  EXPECT_LT(inked.r + inked.g + inked.b, (pale.r + pale.g + pale.b) * 0.6);
  // Text that is no colour comes back unchanged, so a bad value does not fail here.
  EXPECT_EQ(tone_on_paper("no colour"), "no colour");
  // Each opening tag in the highlight colour is replaced, not just the first, and the text between
  // stays. Other colours, as in the last check, are left alone.
  EXPECT_EQ(highlight_on_paper("[color=#F0D58C]阿渡[/color]与[color=#F0D58C]《剑经》[/color]"),
            "[color=#9B4B34]阿渡[/color]与[color=#9B4B34]《剑经》[/color]");
  EXPECT_EQ(highlight_on_paper("[color=#53C6B8]x[/color]"), "[color=#53C6B8]x[/color]");
}

}  // namespace
}  // namespace xianlu
