// The inner-demon vocabulary: sources read off tags, labels, levels,
// breakthrough failures and tag tooltips.

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/tag_table.h"
#include "endings/late_game_definitions.h"

namespace xianlu {
namespace {

namespace LGD = LateGameDefinitions;
using Strings = std::vector<std::string>;

// Takes the value as given, so a test can hand over a list or something malformed. The braces at
// the call sites build a JSON array even around one tag.
Json tagged(Json tags) { return Json{{"tags", std::move(tags)}}; }

TEST(InnerDemon, SourcesInOrderOfFirstAppearance) {
  // The order follows the character's tag list, not a fixed ranking: missed_fate comes after
  // poverty_obsession here and before it in the next lookup, once another tag stands first.
  EXPECT_EQ(LGD::get_inner_demon_sources(tagged({"拜门被拒", "受辱含忍"})),
            (Strings{"poverty_obsession", "missed_fate"}));
  EXPECT_EQ(LGD::source_labels({"poverty_obsession", "missed_fate"}), (Strings{"贫弱执念", "错失仙缘"}));
  EXPECT_EQ(LGD::get_inner_demon_sources(tagged({"错失飞升契机", "拜门被拒"})),
            (Strings{"ascension_obsession", "missed_fate", "poverty_obsession"}));
  EXPECT_TRUE(LGD::get_inner_demon_sources(tagged({"散修"})).empty());
  // The same word that brings sources inside a list brings none as a bare string: a tags value
  // that is not an array reads as having no tags.
  EXPECT_TRUE(LGD::get_inner_demon_sources(Json{{"tags", "拜门被拒"}}).empty());
  // An id without a label is passed through as it stands, and a repeated id gives its label once.
  EXPECT_EQ(LGD::source_labels({"odd_source", "genius_pride", "genius_pride"}), (Strings{"odd_source", "天才骄傲"}));
  // Every tag of the table brings a source that has a label.
  for (const auto& row : LGD::TAG_INNER_DEMON_SOURCES)
    for (const std::string& label : LGD::source_labels(LGD::get_inner_demon_sources(tagged({row.tag}))))
      EXPECT_FALSE(text::is_ascii(label)) << row.tag;
}

TEST(InnerDemon, Levels) {
  // The values sit in pairs on both sides of the bounds, 11/12, 21/22, 29/30 and 44/45, so each
  // lower bound belongs to the higher level. A negative value is still calm.
  const std::pair<std::int64_t, const char*> rows[] = {{-5, "calm"},     {11, "calm"},   {12, "latent"},
                                                       {21, "latent"},   {22, "unstable"}, {29, "unstable"},
                                                       {30, "danger"},   {44, "danger"}, {45, "critical"}};
  for (const auto& [v, level] : rows) EXPECT_EQ(LGD::inner_demon_level(v), level) << v;
}

TEST(InnerDemon, BreakthroughFailures) {
  // The tag 破境受挫 is listed twice, yet the result holds four distinct entries: a repeated tag adds
  // nothing.
  EXPECT_EQ(LGD::get_breakthrough_failure_tags(tagged({"道心裂痕", "破境受挫", "道基受损", "破境受挫"})),
            (Strings{"breakthrough_late_fear", "breakthrough_failed", "breakthrough_heart_demon",
                     "breakthrough_damaged_foundation"}));
  EXPECT_TRUE(LGD::get_breakthrough_failure_tags(Json::object()).empty());
  EXPECT_EQ(LGD::breakthrough_failure_tags(5, "severe"),
            (Strings{"breakthrough_failed", "breakthrough_injury", "breakthrough_heart_demon",
                     "breakthrough_damaged_foundation"}));
  // The forced attempt is told apart from the harm done: the method 冲关秘法 adds it to a mild
  // failure, "steady" does not, and "desperate" brings it below with no method named.
  EXPECT_EQ(LGD::breakthrough_failure_tags(3, "mild", "冲关秘法"),
            (Strings{"breakthrough_failed", "breakthrough_forced_attempt"}));
  EXPECT_EQ(LGD::breakthrough_failure_tags(2, "desperate"),
            (Strings{"breakthrough_failed", "breakthrough_injury", "breakthrough_heart_demon",
                     "breakthrough_forced_attempt"}));
  EXPECT_EQ(LGD::breakthrough_failure_tags(1, "mild", "steady"), (Strings{"breakthrough_failed"}));
}

TEST(InnerDemon, TagTooltips) {
  // This writes into the shared tag table, so the reset at the end has to run. The checks are
  // EXPECT, not ASSERT, because a failed ASSERT would leave the function before it.
  TagTable::set_tag_description("测试命格", "一段描述。");
  EXPECT_EQ(LGD::tag_tooltip_text("无名之签", Json::object()), "命格印记\n无直接属性影响");
  // A stat of zero gives no line of its own. The no-effect line seen above is also absent, since
  // the description already fills the body.
  EXPECT_EQ(LGD::tag_tooltip_text("测试命格", Json{{"fortune", 0}}), "命格 · 测试命格\n一段描述。");
  EXPECT_EQ(LGD::tag_tooltip_text("测试命格", Json{{"fortune", 3}}), "命格 · 测试命格\n一段描述。\n机缘 +3");
  // Without a description the heading stays generic, and the stat line takes the place of the
  // no-effect line.
  EXPECT_EQ(LGD::tag_tooltip_text("无名之签", Json{{"inner_demon", -2}}), "命格印记\n心魔 -2");
  TagTable::reset_for_tests();
}

TEST(InnerDemon, DualLadderNoteWritesTheMinusSign) {
  // The expected text uses the sign U+2212, not the ASCII hyphen that the plain stat line "心魔 -2"
  // uses. The two look alike on screen but compare as different strings.
  EXPECT_EQ(LGD::dual_ladder_tooltip_note("焚炎噬根"), "\n两仪阶梯：机缘累计 \u22122 · 岁月修行 \u221210%");
  EXPECT_EQ(LGD::dual_ladder_tooltip_note("水火不容"), "\n两仪阶梯：机缘累计 +2 · 岁月修行 \u22125%");
  EXPECT_EQ(LGD::dual_ladder_tooltip_note("阴阳两仪"), "\n两仪阶梯：机缘累计 +8 · 岁月修行 +20%");
  EXPECT_EQ(LGD::dual_ladder_tooltip_note("散修"), "");
  // Checked on the whole tooltip: the ladder note must be its last part.
  EXPECT_TRUE(text::ends_with(LGD::tag_tooltip_text("坎离相谐", Json::object()), "机缘累计 +6 · 岁月修行 +10%"));
}

TEST(InnerDemon, RoyalHuntNote) {
  // Only stages 1 to 3 have words. Stage 0, stage 4 and a missing hunt_stage give an empty note,
  // and so does another tag at a stage that has words.
  EXPECT_EQ(LGD::origin_tag_tooltip_note("印迹在外", Json{{"hunt_stage", 0}}), "");
  EXPECT_EQ(LGD::origin_tag_tooltip_note("印迹在外", Json{{"hunt_stage", 1}}), "追杀进度：似有耳目");
  EXPECT_EQ(LGD::origin_tag_tooltip_note("印迹在外", Json{{"hunt_stage", 3}}), "追杀进度：大军压境");
  EXPECT_EQ(LGD::origin_tag_tooltip_note("印迹在外", Json{{"hunt_stage", 4}}), "");
  EXPECT_EQ(LGD::origin_tag_tooltip_note("印迹在外", Json::object()), "");
  EXPECT_EQ(LGD::origin_tag_tooltip_note("追杀在身", Json{{"hunt_stage", 3}}), "");
}

}  // namespace
}  // namespace xianlu
