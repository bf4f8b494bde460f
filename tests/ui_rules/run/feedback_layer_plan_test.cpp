// The feedback layer's plan: which bubbles a settled choice gives, their
// order, limit, colours and targets, durations and the one gain sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_rules/run/feedback_layer_plan.h"

namespace xianlu {
namespace {

using namespace FeedbackLayerPlan;

// Answers 10 for any stat, so the plans depend only on the outcome and the context.
const StatReader kTen = [](std::string_view) { return 10; };

// Keeps the plan's order, so comparing the result checks sorting as well as content.
std::vector<std::string> texts(const Plan& plan) {
  std::vector<std::string> out;
  for (const FeedbackItem& item : plan.items) out.push_back(item.text);
  return out;
}

// A bubble that belongs to no stat adds an empty string, as the breakthrough line does.
std::vector<std::string> stats(const Plan& plan) {
  std::vector<std::string> out;
  for (const FeedbackItem& item : plan.items) out.push_back(item.stat_name);
  return out;
}

TEST(FeedbackLayerPlan, StatChangesTakeTheirColourAndPriorityByStatAndDirection) {
  struct Case {
    const char* stat;
    int delta;
    std::uint32_t colour;
    int priority;
  };
  // For inner_demon, calamity and mortal_heart a rise is the bad direction and takes the negative
  // colour. A change for the worse can also rank higher: calamity has 95 when it rises and 74 when
  // it falls, lifespan 88 when it falls and 64 when it rises. inner_demon and cultivation keep one
  // priority both ways.
  const Case cases[] = {
      {"inner_demon", 3, NEGATIVE_COLOR, 95}, {"inner_demon", -3, CYAN_COLOR, 95},
      {"calamity", 2, NEGATIVE_COLOR, 95},    {"calamity", -2, CYAN_COLOR, 74},
      {"mortal_heart", 1, NEGATIVE_COLOR, 95}, {"lifespan", -5, NEGATIVE_COLOR, 88},
      {"lifespan", 5, GOLD_COLOR, 64},        {"cultivation", 30, GOLD_COLOR, 82},
      {"cultivation", -30, NEGATIVE_COLOR, 82}, {"fortune", 1, CYAN_COLOR, 64},
      {"combat", 4, POSITIVE_COLOR, 64},      {"combat", -4, NEGATIVE_COLOR, 74},
  };
  for (const Case& c : cases) {
    // One change per plan, so neither the limit nor the sorting can hide the bubble under test.
    const Plan plan = build_result_plan(Json{{"stat_changes", {{c.stat, c.delta}}}}, Json::object(), kTen);
    ASSERT_EQ(plan.items.size(), 1u) << c.stat;
    const FeedbackItem& item = plan.items[0];
    EXPECT_EQ(item.color, Rgba::from_rgb(c.colour)) << c.stat << " " << c.delta;
    EXPECT_EQ(item.priority, c.priority) << c.stat << " " << c.delta;
    EXPECT_EQ(item.target_kind, "stat");
    EXPECT_EQ(item.stat_name, c.stat);
    // The type follows the sign alone, not whether the change is good: calamity +2 is a
    // positive_stat in the negative colour. inner_demon keeps its own type both ways.
    const std::string type = std::string(c.stat) == "inner_demon" ? "inner_demon"
                             : c.delta > 0                         ? "positive_stat"
                                                                   : "negative_stat";
    EXPECT_EQ(item.type, type) << c.stat;
  }
}

TEST(FeedbackLayerPlan, AnOrdinaryChoiceKeepsTheThreeOfHighestPriorityAndABreakthroughFive) {
  // Listed out of order on purpose of the sort: the priorities are combat 64, fortune 64, lifespan
  // 88, calamity 74, cultivation 82 and inner_demon 95. A change of 0 makes no bubble.
  const Json changes = {{"combat", 2},     {"fortune", 1},     {"lifespan", -3}, {"zero", 0},
                        {"calamity", -1},  {"cultivation", 20}, {"inner_demon", 2}};
  const Plan ordinary = build_result_plan(Json{{"stat_changes", changes}}, Json::object(), kTen);
  EXPECT_FALSE(ordinary.critical);
  // 95, 88 and 82 stay; calamity at 74 is the first to be cut.
  EXPECT_EQ(stats(ordinary), (std::vector<std::string>{"inner_demon", "lifespan", "cultivation"}));

  const Json context = {{"realm_changed", true}, {"new_realm_name", "筑基"}};
  // The same changes with a new realm. The breakthrough line takes one of the five places, which
  // leaves room for calamity but not for the two at 64.
  const Plan breakthrough = build_result_plan(Json{{"stat_changes", changes}}, context, kTen);
  EXPECT_TRUE(breakthrough.critical);
  ASSERT_EQ(breakthrough.items.size(), 5u);
  EXPECT_EQ(breakthrough.items[0].text, "突破：筑基");
  EXPECT_EQ(breakthrough.items[0].type, "realm");
  EXPECT_TRUE(breakthrough.items[0].large);
  EXPECT_EQ(breakthrough.items[0].target_kind, "avatar");
  EXPECT_EQ(stats(breakthrough), (std::vector<std::string>{"", "inner_demon", "lifespan", "cultivation", "calamity"}));
}

TEST(FeedbackLayerPlan, TagsGainedLostAndItemsMakeTheirBubbles) {
  // Empty names are skipped, and so is the plain ASCII tag. tags_added is ignored while tags_new
  // has entries. 剑心 is also among the gained names but is shown once, as a tag.
  const Json outcome = {{"tags_new", {"剑心", "", "hidden_ascii_tag", "善缘·旧友"}},
                        {"tags_added", {"不该出现"}},
                        {"tags_removed", {"重伤"}},
                        {"gained_names", {"剑心", "青锋剑"}},
                        {"removed_names", {"", "聚气丹"}}};
  // The raised limit is needed here: an ordinary plan would cut these five bubbles to three.
  const Json context = {{"realm_changed", true}, {"new_realm_name", ""}};  // critical but no breakthrough line
  const Plan plan = build_result_plan(outcome, context, kTen);
  // The lost tag comes ahead of the gained ones, and the items follow the tags.
  EXPECT_EQ(texts(plan), (std::vector<std::string>{"失：重伤", "得：剑心", "得：善缘·旧友", "获：青锋剑", "失：聚气丹"}));
  EXPECT_EQ(plan.items[0].color, Rgba::from_rgb(NEGATIVE_COLOR));
  EXPECT_EQ(plan.items[0].target_kind, "tags");
  EXPECT_EQ(plan.items[1].type, "tag");
  EXPECT_EQ(plan.items[1].color, Rgba::from_rgb(TAG_COLOR));
  // This tag was gained through the same list as 剑心 but gets the karma type, so a tag's type
  // depends on its text.
  EXPECT_EQ(plan.items[2].type, "karma");
  EXPECT_EQ(plan.items[3].type, "item");
  EXPECT_EQ(plan.items[3].color, Rgba::from_rgb(ITEM_COLOR));
  EXPECT_EQ(plan.items[3].target_kind, "avatar");
  EXPECT_EQ(plan.items[4].color, Rgba::from_rgb(NEGATIVE_COLOR));

  // A tag gained again comes as tags_added alone.
  const Plan again = build_result_plan(Json{{"tags_new", Json::array()}, {"tags_added", {"剑心"}}}, {}, kTen);
  EXPECT_EQ(texts(again), (std::vector<std::string>{"得：剑心"}));
}

TEST(FeedbackLayerPlan, ChipsGiveCultivationAndItemBubblesOnly) {
  // The chip's text is shown as it is, without a prefix. An item chip with empty text is dropped,
  // and a tag_added chip makes no bubble.
  const Json outcome = {{"chips",
                         {{{"kind", "cultivation_gain"}, {"text", "修为 +30"}},
                          {{"kind", "item"}, {"text", "灵石 ×3"}},
                          {{"kind", "item"}, {"text", ""}},
                          {{"kind", "tag_added"}, {"text", "剑心"}}}}};
  const Plan plan = build_result_plan(outcome, Json::object(), kTen);
  ASSERT_EQ(texts(plan), (std::vector<std::string>{"修为 +30", "灵石 ×3"}));
  EXPECT_EQ(plan.items[0].stat_name, "cultivation");
  // Cyan here, although a cultivation gain given as a stat change is gold. The priority of 82 is
  // the same for both.
  EXPECT_EQ(plan.items[0].color, Rgba::from_rgb(CYAN_COLOR));
  EXPECT_EQ(plan.items[0].priority, 82);
}

TEST(FeedbackLayerPlan, TheResultTextSpeaksOnlyWhenNothingElseDoes) {
  // The longest result text that still gets a bubble. The limit counts characters, not bytes:
  // these sixteen take 48 bytes in UTF-8, and one more character silences the text.
  const std::string sixteen = "一二三四五六七八九十一二三四五六";
  struct Case {
    Json outcome;
    Json context;
    std::vector<std::string> texts;
    // The default colour of a result text; rows override it for a failed choice and for an item.
    std::uint32_t colour = TAG_COLOR;
  };
  const Json silent = {{"event", {{"event_mode", "silent"}}}};
  // With show_result_chips set, a silent event lets the text through after all.
  const Json silent_with_chips = {{"event", {{"event_mode", "silent"}, {"show_result_chips", true}}}};
  // A stock success line stays silent even when the only stat change is 0. Otherwise a short text
  // speaks, in the negative colour when success is false. In the last row the gained item speaks
  // and the text gives way.
  const Case cases[] = {
      {Json{{"stat_changes", {{"combat", 0}}}, {"result_text", "选择成功。"}}, {}, {}},
      {Json{{"result_text", sixteen}}, {}, {sixteen}},
      {Json{{"result_text", sixteen + "七"}}, {}, {}},
      {Json{{"result_text", "险些走火。"}, {"success", false}}, {}, {"险些走火。"}, NEGATIVE_COLOR},
      {Json{{"result_text", "山风渐息。"}}, silent, {}},
      {Json{{"result_text", "山风渐息。"}}, silent_with_chips, {"山风渐息。"}},
      {Json{{"result_text", "山风渐息。"}, {"gained_names", {"玉简"}}}, {}, {"获：玉简"}, ITEM_COLOR},
  };
  for (const Case& c : cases) {
    const Plan plan = build_result_plan(c.outcome, c.context, kTen);
    EXPECT_EQ(texts(plan), c.texts) << c.outcome.dump();
    // Several rows expect no bubble, so the first item is read only when there is one.
    if (!plan.items.empty()) {
      EXPECT_EQ(plan.items[0].color, Rgba::from_rgb(c.colour)) << c.outcome.dump();
      EXPECT_EQ(plan.items[0].target_kind, "avatar");
    }
  }
}

TEST(FeedbackLayerPlan, DegradedRevealsAreLargeUnlimitedAndColouredByTone) {
  // The entry with an empty title and the one that is no record are skipped without stopping the
  // rest. A missing tone and an unknown one such as "iron" both fall back to gold.
  const Json payloads = {{{"title", "天命初显"}, {"tone", "moonwhite"}},
                         {{"title", "魔念"}, {"tone", "demonic"}},
                         {{"title", ""}, {"tone", "azure"}},
                         "不是记录",
                         {{"title", "故人"}, {"tone", "mourning"}},
                         {{"title", "金光"}},
                         {{"title", "铁骨"}, {"tone", "iron"}}};
  const Plan plan = build_reveal_degraded_plan(payloads);
  // The plan counts as critical without any realm change, which gives its bubbles the longer base
  // duration.
  EXPECT_TRUE(plan.critical);
  EXPECT_EQ(texts(plan), (std::vector<std::string>{"天命初显", "魔念", "故人", "金光", "铁骨"}));
  const std::uint32_t colours[] = {ITEM_COLOR, NEGATIVE_COLOR, TAG_COLOR, GOLD_COLOR, GOLD_COLOR};
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    EXPECT_EQ(plan.items[i].color, Rgba::from_rgb(colours[i])) << i;
    EXPECT_TRUE(plan.items[i].large);
    EXPECT_EQ(plan.items[i].priority, 100);
    // 1.7 s for a critical plan times 1.16 for a bubble that lingers gives 1.972 s.
    EXPECT_NEAR(item_duration(plan.items[i], plan.critical), 1.972, 1e-9);
  }
  // An object in place of an array gives no items.
  EXPECT_TRUE(build_reveal_degraded_items(Json::object()).empty());
  // Asked for directly, because the azure payload above has no title and so shows no colour.
  EXPECT_EQ(reveal_tone_color("azure"), Rgba::from_rgb(CYAN_COLOR));
}

TEST(FeedbackLayerPlan, DurationsGapsAndAnglesFollowThePlayback) {
  FeedbackItem stat;
  stat.type = "positive_stat";
  stat.target_kind = "stat";
  FeedbackItem lost_item = stat;
  lost_item.type = "negative_stat";
  lost_item.target_kind = "tags";  // flies to the tag row, so it lingers like a tag
  EXPECT_NEAR(item_duration(stat, false), 1.4, 1e-9);
  EXPECT_NEAR(item_duration(stat, true), 1.7, 1e-9);
  // 1.4 * 1.16 = 1.624: the target decides this, since the type is still that of a stat.
  EXPECT_NEAR(item_duration(lost_item, false), 1.624, 1e-9);
  // The first flag widens the gap from 0.15 s to 0.17 s and the second divides it by four, so both
  // together give 0.17 / 4 = 0.0425 s.
  EXPECT_NEAR(spawn_gap(false, false), 0.15, 1e-9);
  EXPECT_NEAR(spawn_gap(true, false), 0.17, 1e-9);
  EXPECT_NEAR(spawn_gap(false, true), 0.0375, 1e-9);
  EXPECT_NEAR(spawn_gap(true, true), 0.0425, 1e-9);
  // Each index turns the angle on by 2.39996, so neighbouring bubbles leave in different
  // directions. The last argument is added on top but limited: 5.0 adds only 0.26.
  EXPECT_NEAR(angle_hint(1.0, 2, 0.1), 1.0 + 2 * 2.39996 + 0.1, 1e-9);
  EXPECT_NEAR(angle_hint(0.0, 0, 5.0), 0.26, 1e-9);
}

TEST(FeedbackLayerPlan, OneGainSoundPlaysWithTheFirstTagOrItemUnlessSuppressed) {
  const Json outcome = {{"stat_changes", {{"inner_demon", 2}}}, {"tags_new", {"剑心"}}, {"gained_names", {"玉简"}}};
  const Plan plan = build_result_plan(outcome, Json::object(), kTen);
  ASSERT_EQ(plan.items.size(), 3u);
  // The inner_demon bubble has priority 95 and index 0, so the tag behind it is the first gain.
  // The item at index 2 gets no sound of its own.
  EXPECT_EQ(gain_sound_index(plan.items, false), 1);  // after the stat bubble
  // -1 means no sound, either because it is suppressed or because the plan holds no tag or item.
  EXPECT_EQ(gain_sound_index(plan.items, true), -1);
  const Plan stats_only = build_result_plan(Json{{"stat_changes", {{"combat", 1}}}}, Json::object(), kTen);
  EXPECT_EQ(gain_sound_index(stats_only.items, false), -1);
}

TEST(FeedbackLayerPlayback, APlaybackFinishesOnceWhenItsLastBubbleEnds) {
  FeedbackItem stat;
  stat.type = "positive_stat";
  stat.target_kind = "stat";
  FeedbackItem tag;
  tag.type = "tag";
  tag.target_kind = "tags";

  Playback playback;
  // The token names this playback, so work left over from an earlier one can be told apart by
  // is_current.
  const std::uint64_t first = playback.begin(false);
  EXPECT_FALSE(playback.bubble_spawned(stat));
  EXPECT_TRUE(playback.bubble_spawned(tag));   // the one gain sound
  EXPECT_FALSE(playback.bubble_spawned(tag));
  EXPECT_TRUE(playback.hurry());
  EXPECT_FALSE(playback.hurry());  // a second tap changes nothing
  // Three bubbles were spawned. An end returns true only when spawning is complete and none is
  // left, so the first two ends return false and the third finishes the playback.
  EXPECT_FALSE(playback.bubble_finished());
  EXPECT_FALSE(playback.spawning_complete());  // two bubbles still fly
  EXPECT_FALSE(playback.bubble_finished());
  EXPECT_TRUE(playback.bubble_finished());
  EXPECT_FALSE(playback.playing());
  // Already finished by the last bubble, so finishing again reports false and the end is acted on
  // once. The token is stale from here on, even before a new playback begins.
  EXPECT_FALSE(playback.finish());
  EXPECT_FALSE(playback.is_current(first));

  // A new playback makes the old token stale; a muted one plays no gain sound.
  const std::uint64_t second = playback.begin(true);
  EXPECT_NE(second, first);
  // The hurry of the first playback does not carry over.
  EXPECT_FALSE(playback.accelerated());
  EXPECT_FALSE(playback.bubble_spawned(tag));
  // Finishes with a bubble still in flight. Its late end and the late end of spawning must not
  // report a second finish.
  EXPECT_TRUE(playback.finish());  // a fast forward
  EXPECT_FALSE(playback.bubble_finished());  // the bubble's own end after it
  EXPECT_FALSE(playback.spawning_complete());

  // An empty plan finishes as soon as spawning is marked complete.
  playback.begin(false);
  // No bubble will come to end this playback, so this call has to report the finish itself.
  EXPECT_TRUE(playback.spawning_complete());
  EXPECT_FALSE(playback.finish());
}

}  // namespace
}  // namespace xianlu
