// Line breaks of Chinese display text, on a font where every Han character and
// full-width mark is one unit wide and every ASCII character half a unit (at
// size 20; other sizes scale).

#include <gtest/gtest.h>

#include "core/text.h"
#include "ui_rules/kit/cjk_text_wrap.h"

namespace xianlu {
namespace {

using namespace CJKTextWrap;

int g_measured = 0;

const TextMeasurer kUnits = [](std::string_view s, int size) {
  ++g_measured;
  double units = 0.0;
  for (char32_t c : text::to_u32(s)) units += c < 0x80 ? 0.5 : 1.0;
  return units * size / 20.0;
};

TEST(CJKTextWrap, TheCharacterSetsHoldTheirMembers) {
  EXPECT_EQ(NO_LINE_START.size(), 32u);
  EXPECT_EQ(NO_LINE_END.size(), 12u);
  EXPECT_EQ(LATIN_CHARS.size(), 69u);
}

TEST(CJKTextWrap, AtomsKeepRunsAndUnitsWhole) {
  struct Case {
    const char* paragraph;
    std::vector<std::string> atoms;
  };
  const Case cases[] = {
      {"共100年之久", {"共", "100年", "之", "久"}},
      {"共100 年", {"共", "100 年"}},
      {"v1.2 版", {"v1.2 版"}},
      {"第3 ，", {"第", "3 ", "，"}},
      {"  他说……好！！", {"他", "说", "……", "好", "！！"}},
      {"哈哈 笑", {"哈哈 ", "笑"}},
      {"A→B", {"A→B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(atoms_of(c.paragraph), c.atoms) << c.paragraph;
}

TEST(CJKTextWrap, GreedyLinesObeyThePunctuationRules) {
  struct Case {
    const char* text;
    double width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"一二三四，五", 4, "一二三\n四，五"},
      {"一二三「四五」", 4, "一二三\n「四五」"},
      {"一二三四五六七八九十", 8, "一二三四五六七八\n九十"},
      {"共100年之久", 3, "共\n100年\n之久"},
      {"他说……好", 3, "他\n说……\n好"},
      {"一，", 1, "一\n，"},
      {"一二三四", 4, "一二三四"},                  // exactly the width fits
      {"甲12345678乙", 2, "甲\n12345678乙"},        // a wide atom stands alone and overflows
      {"  甲乙\n  丙", 4, "甲乙\n丙"},               // leading spaces dropped per paragraph
      {"甲乙 丙丁", 2.5, "甲乙 \n丙丁"},             // a trailing space stays on its line and counts
  };
  for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width * 1.0, kUnits, 20), c.wrapped) << c.text;
}

TEST(CJKTextWrap, BalancedLinesAreNearlyEqual) {
  struct Case {
    const char* text;
    double width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"一二三四五六七八九十", 8, "一二三四五\n六七八九十"},
      {"一二三四五六七八九", 8, "一二三四五\n六七八九"},  // equal costs: the later break wins
      {"  一二三", 8, "  一二三"},                        // a paragraph that fits is kept exactly
      {"甲12345678901234乙一二三四", 4, "甲\n12345678901234乙\n一二三四"},  // a wide atom: greedy
      {"一二三四五，六七八", 5, "一二三四\n五，六七八"},  // no line opens with the comma
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_balanced(c.text, c.width, kUnits, 20), c.wrapped) << c.text;
}

TEST(CJKTextWrap, EachAtomIsMeasuredOnce) {
  g_measured = 0;
  wrap_balanced("一二三四五六七八九十一二三四五六七八九十", 6, kUnits, 20);
  EXPECT_EQ(g_measured, 20);
}

TEST(CJKTextWrap, MarkupKeepsItsTagsAndBreaksBeforeVisibleText) {
  struct Case {
    const char* text;
    double width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"一二[color=#F0D58C]三四五[/color]六", 4, "一二[color=#F0D58C]三四\n五[/color]六"},
      {"一二三[color=#F0D58C]四五[/color]", 3, "一二三[color=#F0D58C]\n四五[/color]"},
      {"一二三[lb]四", 3, "一二三\n[lb]四"},  // the break goes before the escape's tag
      {"一[font_size=40]二三[/font_size]四五", 4, "一[font_size=40]二\n三[/font_size]四五"},
      {"一[/font_size]二三四五", 4, "一[/font_size]二三四\n五"},  // a stray closing tag is ignored
      {"一二三四五\n六七", 4, "一二三四\n五\n六七"},
      {"一二[三四五", 4, "一二[三\n四五"},  // a "[" without "]" is a character
      {"[color=red][/color] ", 4, "[color=red][/color] "},  // no atom: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_bbcode(c.text, c.width, kUnits, 20), c.wrapped) << c.text;
  // Wrapping what was wrapped adds nothing.
  const std::string once = wrap_bbcode("他[color=#F0D58C]甲乙丙[/color]走了很远的路，终于到了。", 5, kUnits, 20);
  EXPECT_EQ(wrap_bbcode(once, 5, kUnits, 20), once);
}

TEST(CJKTextWrap, WithoutFontOrWidthTheTextStays) {
  for (auto* op : {&wrap, &wrap_balanced, &wrap_bbcode}) {
    EXPECT_EQ((*op)("一二三四五", 0, kUnits, 20), "一二三四五");
    EXPECT_EQ((*op)("一二三四五", 2, TextMeasurer{}, 20), "一二三四五");
    EXPECT_EQ((*op)("", 2, kUnits, 20), "");
  }
}

}  // namespace
}  // namespace xianlu
