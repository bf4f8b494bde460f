/*
 * Checks how a mark's card is built from a catalogue node and a set of row options, and how the
 * character setup overlay lists the marks of an origin. The card tests feed hand-made Json to the
 * rules and compare exact texts and colours, so a wording change has to be made here too. The run
 * source and list tests go through a SetupFixture: they save an archive or profile to its stores
 * first, then have the rules or the session read it back. The last test follows one lit mark to
 * its archived life and on to the staged ending scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/ending_archive_store.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"
#include "ui_rules/setup/setup_fixture.h"

namespace xianlu::test {
namespace {

using Rules = DaoMarkNodeRowRules;

// Starts from default options, so a case names just the fields it changes.
Rules::RowOptions with(const std::function<void(Rules::RowOptions&)>& set) {
  Rules::RowOptions o;
  set(o);
  return o;
}

// The summary has a space on both sides because the description test expects it trimmed. The 20
// points give the "+20" in the titles below.
const Json NODE{{"id", "m1"}, {"points", 20}, {"title", "一念不退"}, {"summary", " 守住本心 "}, {"unlock_hint", "历劫不改其志"}};

TEST(DaoMarkCard, TheFirstStateThatHoldsWinsAndSetsTitleStatusAndStrip) {
  struct Case {
    Rules::RowOptions o;
    const char* status;
    const char* title;
    const char* title_color;
  };
  // The first two sets also switch on flags of lower states, which is what proves the order:
  // unlocked beats failed and just_reached, and failed beats just_reached and a progress text.
  const Rules::RowOptions lit = with([&](Rules::RowOptions& o) { o.unlocked = true; o.failed = true; o.just_reached = true; });
  const Rules::RowOptions failed_reached = with([&](Rules::RowOptions& o) { o.progress_text = "2/3"; o.failed = true; o.just_reached = true; });
  const Rules::RowOptions lapsed = with([&](Rules::RowOptions& o) { o.lapsed = true; });
  const Rules::RowOptions reached = with([&](Rules::RowOptions& o) { o.progress_text = "2/3"; o.just_reached = true; });
  const Rules::RowOptions progress = with([&](Rules::RowOptions& o) { o.progress_text = "1/3"; });
  for (const Case& c : {Case{lit, "已点亮", "一念不退 +20", "#F3DDA3"}, Case{failed_reached, "无法达成", "??? +20", "#C98B80"},
                        Case{lapsed, "条件已失", "??? +20", "#D0A084"}, Case{reached, "刚触发 · 2/3", "??? +20", "#E8C87A"},
                        Case{progress, "1/3", "??? +20", "#B9B0A0"}, Case{{}, "未点亮", "??? +20", "#B9B0A0"}}) {
    const auto s = Rules::make_row(NODE, "dao_heart", c.o);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.title_color, c.title_color) << c.status;
  }
  // Both axis colours end in F0D58C; the leading pair alone differs, B8 when lit and 47 when not.
  EXPECT_EQ(Rules::make_row(NODE, "dao_heart", lit).axis_color, "#B8F0D58C");
  EXPECT_EQ(Rules::make_row(NODE, "dao_heart", lit).axis_width, 3);
  EXPECT_EQ(Rules::make_row(NODE, "dao_heart", {}).axis_color, "#47F0D58C");
}

TEST(DaoMarkCard, AxisColoursFallBackForAnUnknownAxis) {
  EXPECT_EQ(Rules::get_axis_color("karma"), "#53C6B8");
  EXPECT_EQ(Rules::get_axis_color("fate"), "#B692F6");
  EXPECT_EQ(Rules::get_axis_color("luck"), "#B9B0A0");
  EXPECT_EQ(Rules::get_axis_color(""), "#B9B0A0");
}

TEST(DaoMarkCard, AnUnlitMarkKeepsItsSummaryAndNeverShowsItsButtons) {
  // With true the trimmed summary stands above the hint; with false the summary is withheld and
  // the hint stands alone.
  EXPECT_EQ(Rules::build_description(NODE, true), "守住本心\n历劫不改其志");
  EXPECT_EQ(Rules::build_description(NODE, false), "历劫不改其志");
  // Without an unlock hint an unlit mark gets the stock sentence, so its summary does not leak
  // out.
  const Json bare{{"summary", "只有摘要"}};
  EXPECT_EQ(Rules::build_description(bare, false), "继续经历相关事件与终局，留下对应命运证据后点亮。");
  EXPECT_EQ(Rules::build_description(Json::object(), true), "继续经历相关事件与终局，留下对应命运证据后点亮。");

  const Json source{{"label", "某某 · 寿终 · 80 岁"}, {"entry", Json{{"id", "e"}}}};
  // Source and art are both asked for here, yet the row stays hidden because unlocked is not set.
  const Rules::RowOptions unlit = with([&](Rules::RowOptions& o) { o.show_source = true; o.source = source; o.show_art = true; o.has_art_action = true; });
  EXPECT_FALSE(Rules::make_row(NODE, "fame", unlit).run_row_visible);
  const Rules::RowOptions hidden = with([&](Rules::RowOptions& o) { o.unlocked = true; o.show_source = false; o.source = source; });
  EXPECT_FALSE(Rules::make_row(NODE, "fame", hidden).source_visible);
  const Rules::RowOptions shown = with([&](Rules::RowOptions& o) { o.unlocked = true; o.show_source = true; o.source = source; });
  const auto s = Rules::make_row(NODE, "fame", shown);
  EXPECT_TRUE(s.source_visible);
  EXPECT_TRUE(s.run_row_visible);
  EXPECT_EQ(s.source_label, "某某 · 寿终 · 80 岁");
}

TEST(DaoMarkCard, AFailNoteJoinsTheTooltip) {
  const Rules::RowOptions o = with([&](Rules::RowOptions& o) { o.description = "描述"; o.failed = true; o.fail_note = "道心已碎"; });
  const auto s = Rules::make_row(NODE, "karma", o);
  EXPECT_EQ(s.fail_text, "此路已断：道心已碎");
  EXPECT_EQ(s.fail_color, "#C98B80");
  EXPECT_EQ(s.tooltip, "描述\n此路已断：道心已碎");
  // The same kind of note gets another prefix here: the state chooses it, failed above and lapsed
  // now.
  const Rules::RowOptions lapsed = with([&](Rules::RowOptions& o) { o.description = "描述"; o.fail_note = "时机已过"; o.lapsed = true; });
  EXPECT_EQ(Rules::make_row(NODE, "karma", lapsed).fail_text, "条件已失：时机已过");
}

TEST(DaoMarkCard, LitMarksComeFirstThenByPoints) {
  Json nodes = Json::array({Json{{"id", "a"}, {"points", 30}}, Json{{"id", "b"}, {"points", 10}},
                            Json{{"id", "c"}, {"points", 25}}, Json{{"id", "d"}, {"points", 15}}});
  // Sorts in place. Points rise within both groups: lit c (25) and a (30), then unlit b (10) and d
  // (15).
  Rules::sort_nodes(nodes, Json{{"c", true}, {"a", true}});
  std::string order;
  for (const Json& n : nodes) order += json::get_string(n, "id");
  EXPECT_EQ(order, "cabd");
}

TEST(DaoMarkCard, TheRunSourceIsTheOldestArchivedLifeThatEarnedTheMark) {
  SetupFixture f;
  // The name doubles as the entry's id, so the assertions can tell which life was picked.
  auto life = [](const char* name, int age, const char* title, bool earned) {
    Json marks = Json::array();
    if (earned) marks.push_back(Json{{"id", "m1"}});
    return Json{{"id", name}, {"character", Json{{"name", name}, {"age", age}}},
                {"ending", Json{{"title", title}}}, {"dao_marks_earned", marks}};
  };
  // Newest first.
  const Json entries = Json::array({life("新", 40, "战死", true), Json::object(), life("中", 60, "坐化", false),
                                    life("旧", 81.7, "寿终", true)});
  // The list holds two lives with the mark, one without it and an empty record; the search has to
  // pass over the last two without failing.
  ASSERT_TRUE(f.saves.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", entries}}));
  const Json source = Rules::archived_run_source(f.saves, "m1");
  // The age 81.7 is cut to 81, not rounded to 82.
  EXPECT_EQ(source["label"], "旧 · 寿终 · 81 岁");
  EXPECT_EQ(source["entry"]["id"], "旧");
  EXPECT_TRUE(Rules::archived_run_source(f.saves, "none").empty());
}

TEST(OriginMarks, TheOverlayFollowsTheViewport) {
  struct Case {
    double w, h, scroll_w, scroll_h;
  };
  // The heights fit half the viewport capped at 580: 640 gives 320, 800 gives 400, and 1280 stops
  // at 580 instead of 640.
  for (const Case c : {Case{720, 1280, 524, 580}, Case{360, 640, 280, 320}, Case{1280, 800, 524, 400}}) {
    const auto l = CharacterSetupSession::_apply_origin_marks_layout(c.w, c.h);
    EXPECT_DOUBLE_EQ(l.scroll_width, c.scroll_w) << c.w;
    EXPECT_DOUBLE_EQ(l.scroll_height, c.scroll_h) << c.h;
  }
}

TEST(OriginMarks, NothingLitReadsZeroAndALitMarkNamesItsLife) {
  SetupFixture f;
  const auto none = f.setup._fill_origin_marks_list("clan_branch");
  ASSERT_FALSE(none.cards.empty());
  EXPECT_EQ(none.title, "世家旁支·专属道痕");
  EXPECT_EQ(none.progress, "解锁进度 0/" + std::to_string(none.cards.size()) + " · 破境+0%");
  for (const auto& card : none.cards) EXPECT_FALSE(card.lit);

  // Light the costliest mark and archive the life that earned it.
  const std::string id = json::get_string(none.cards.back().node, "id");
  // Profile and archive must both be saved before the list is filled again: the first makes the
  // card lit, the second supplies its source label.
  Json profile = f.saves.profile_store().get_user_profile();
  profile["dao_marks"]["nodes"][id] = Json{{"id", id}};
  ASSERT_TRUE(f.saves.profile_store().save_user_profile(profile));
  const Json life{{"id", "e1"}, {"character", Json{{"name", "沈砚"}, {"age", 77}}},
                  {"ending", Json{{"title", "寿终正寝"}}}, {"dao_marks_earned", Json::array({Json{{"id", id}}})}};
  ASSERT_TRUE(f.saves.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", Json::array({life})}}));
  const auto one = f.setup._fill_origin_marks_list("clan_branch");
  ASSERT_TRUE(one.cards.front().lit);  // lit first
  EXPECT_EQ(json::get_string(one.cards.front().source, "label"), "沈砚 · 寿终正寝 · 77 岁");
  EXPECT_EQ(one.progress, "解锁进度 1/" + std::to_string(one.cards.size()) + " · 破境+1%");

  // Pressing the source opens the ending screen and stages two things for it, the entry to show
  // and the scene to return to.
  f.setup._on_origin_marks_source_pressed(one.cards.front().source["entry"]);
  EXPECT_EQ(f.scenes, std::vector<std::string>{"scenes/ending_screen"});
  EXPECT_EQ(f.saves.consume_staged_ending_return_scene(), "scenes/character_setup");
  EXPECT_EQ(f.saves.consume_staged_ending_entry()["id"], "e1");
}

}  // namespace
}  // namespace xianlu::test
