// The rich-text labels' markup: what counts as a visible character and what
// Qt is handed for the first N of them.

#include <gtest/gtest.h>

#include "ui_rules/kit/bbcode_text.h"

namespace xianlu {
namespace {

using namespace BBCodeText;

TEST(BBCodeText, VisibleCharactersAreCodePointsOutsideTags) {
  struct Case {
    const char* markup;
    std::size_t length;
  };
  const Case cases[] = {
      {"", 0},
      {"[u]第 3 年[/u]", 5},
      {"[color=#F0D58C]韩立[/color]来了", 4},
      {"[lb]x[rb]", 3},
      {"一[二", 3},     // no "]" after: a character
      {"一]二", 3},
      {"a[]b", 2},      // an empty tag is still a tag
      {"行\n止", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(visible_length(c.markup), c.length) << c.markup;
}

TEST(BBCodeText, QtMarkupStylesRunsAndStopsAtTheVisibleCount) {
  struct Case {
    const char* markup;
    std::int64_t visible;
    const char* qt;
  };
  const Case cases[] = {
      {"甲[color=#F0D58C]乙丙[/color]丁", -1,
       "甲<span style=\"color:#F0D58C;\">乙丙</span>丁"},
      {"甲[color=#F0D58C]乙丙[/color]丁", 2, "甲<span style=\"color:#F0D58C;\">乙</span>"},
      {"甲[color=#F0D58C]乙丙[/color]丁", 0, ""},
      {"[u]第 3 年[/u]", -1, "<span style=\"text-decoration:underline;\">第 3 年</span>"},
      {"[font_size=30]大[/font_size]小", -1, "<span style=\"font-size:30px;\">大</span>小"},
      {"[color=#11223344]半[/color]", -1, "<span style=\"color:#44112233;\">半</span>"},
      // A name is free text: nothing it holds becomes markup of either kind.
      {"<b>张&三</b>[lb]x]", -1, "&lt;b&gt;张&amp;三&lt;/b&gt;[x]"},
      {"[color=red\" onclick=\"x]字[/color]", -1, "字"},
      {"[img]a.png[/img]行\n止", -1, "a.png行<br/>止"},
      {"[u][color=red]甲[/u]乙[/color]", -1,
       "<span style=\"color:red;text-decoration:underline;\">甲</span><span style=\"color:red;\">乙</span>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_qt_markup(c.markup, c.visible), std::string("<span style=\"white-space:pre-wrap;\">") + c.qt + "</span>")
        << c.markup;
}

}  // namespace
}  // namespace xianlu
