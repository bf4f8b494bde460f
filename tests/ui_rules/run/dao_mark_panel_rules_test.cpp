// The in-run Dao-mark panel: reach changes, latched and lapsed marks, tab
// rows and hints, sizing, and the button's ripple.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/format.h"
#include "dao_marks/dao_mark_support.h"
#include "data/origin_definitions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_reach_gates.h"
#include "ui_rules/run/dao_mark_panel_rules.h"

namespace xianlu {
namespace {

using Panel = DaoMarkPanelState;

// Compares the panel's view of a life before and after tags, lit marks or tabs change. The helpers
// build a life's sources and search the trigger table for tags that reveal a mark, so the tests do
// not depend on fixed mark ids. The panel keeps state between calls: each reach check is compared
// with the one before, and new marks stay pinned until the panel closes. Sizing and the ripple are
// plain functions and are checked by numbers.
Panel::Sources life_with(std::vector<std::string> tags, Json lit = Json::object()) {
  Panel::Sources s;
  s.character = test::mark_life("hanmen", 2, {}, "danlinggen");
  for (const std::string& t : tags) s.character["tags"].push_back(t);
  s.dao_mark_profile = Json{{"nodes", lit}};
  return s;
}

// Trigger rows whose tag reveals, on this life, a mark the plain life does not show.
struct Trigger {
  std::string id, tag, axis;
};
// Tries the first trigger tag of each table row on an otherwise plain life and keeps the row if
// its mark is hidden without the tag and in state "reach" with it. Marks that the full map calls
// failed without the tag are dropped, because the tests take the tag away again and expect
// "lapsed".
std::vector<Trigger> revealing_triggers() {
  const Json plain = DaoMarkEvaluator::build_mark_reach_revealed(life_with({}).character, 5);
  std::vector<Trigger> out;
  for (const auto& row : DaoMarkReachGates::TRIGGER_TAGS) {
    const std::string id(row.node_id);
    if (plain.contains(id)) continue;
    const std::string tag = DaoMarkReachGates::get_trigger_tags(id).front();
    const Json reach = DaoMarkEvaluator::build_mark_reach_revealed(life_with({tag}).character, 5);
    if (json::get_string(json::get_object(reach, id), "state") != "reach") continue;
    const Json full = DaoMarkEvaluator::build_mark_reach(life_with({}).character);
    if (json::get_string(json::get_object(full, id), "state") == "failed") continue;
    out.push_back({id, tag, json::get_string(DaoMarkDefinitions::get_node(id), "axis")});
  }
  return out;
}

TEST(DaoMarkPanelRules, ReachChangesAreSignalledAndLostTriggersLapse) {
  const auto triggers = revealing_triggers();
  // An empty list would make front() undefined, so the test stops here.
  ASSERT_FALSE(triggers.empty());
  const Trigger& t = triggers.front();
  Panel panel;
  EXPECT_FALSE(panel.detect_reach_change(life_with({t.tag}))) << "the first call only primes";
  EXPECT_FALSE(panel.detect_reach_change(life_with({t.tag})));

  Panel fresh;
  // Primed with the plain life, so that the tag in the next call counts as new.
  EXPECT_FALSE(fresh.detect_reach_change(life_with({})));
  EXPECT_TRUE(fresh.detect_reach_change(life_with({t.tag}))) << "a trigger tag reveals " << t.id;
  EXPECT_TRUE(fresh.triggered_recent().count(t.id));
  EXPECT_FALSE(fresh.detect_reach_change(life_with({t.tag})));

  EXPECT_TRUE(fresh.detect_reach_change(life_with({}))) << "losing the revealing tag";
  // The mark is no longer revealed by the life itself, yet the panel keeps its row and marks it
  // lapsed.
  const Json lapsed = fresh.reach()[t.id];
  EXPECT_EQ(lapsed["state"], "lapsed");
  EXPECT_EQ(lapsed["reason"], "不再持有「" + t.tag + "」");
  EXPECT_FALSE(fresh.detect_reach_change(life_with({})));
  // The reason names the tag only on the refresh that sees it go. By the next one the previous
  // life lacks it too, so the general wording takes over.
  EXPECT_EQ(fresh.reach()[t.id]["reason"], "揭示它的条件命格已不在身") << "the tag left two refreshes ago";
}

TEST(DaoMarkPanelRules, ReachDiffersOnlyOnNewOrWorseStates) {
  const Json reach{{"state", "reach"}}, failed{{"state", "failed"}}, lapsed{{"state", "lapsed"}};
  struct Case {
    Json baseline, now;
    bool differs;
  };
  // The comparison runs one way: a mark that is new or has got worse counts, while one that
  // recovers or disappears does not.
  const Case cases[] = {
      {Json::object(), Json{{"a", reach}}, true},
      {Json{{"a", reach}}, Json{{"a", failed}}, true},
      {Json{{"a", reach}}, Json{{"a", lapsed}}, true},
      {Json{{"a", failed}}, Json{{"a", reach}}, false},
      {Json{{"a", reach}, {"b", reach}}, Json{{"a", reach}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Panel::_reach_differs(c.baseline, c.now), c.differs) << c.now.dump();
}

TEST(DaoMarkPanelRules, JustReachedMarksArePinnedUntilClose) {
  const auto triggers = revealing_triggers();
  const Trigger* first = nullptr;
  const Trigger* second = nullptr;
  // The second trigger needs another axis, so that the order of the two rows is settled by axis,
  // and another tag, so that two separate tags are at work.
  for (const Trigger& t : triggers) {
    if (!first) first = &t;
    else if (t.axis != first->axis && t.tag != first->tag) {
      second = &t;
      break;
    }
  }
  ASSERT_TRUE(first && second);
  Panel panel;
  panel.detect_reach_change(life_with({}));
  EXPECT_TRUE(panel.detect_reach_change(life_with({first->tag, second->tag})));
  ASSERT_TRUE(panel._on_tab_pressed(Panel::TAB_REACHABLE));
  // Pressing the tab already open reports no change.
  EXPECT_FALSE(panel._on_tab_pressed(Panel::TAB_REACHABLE));
  const Json rows = panel._filtered_nodes();
  ASSERT_GE(rows.size(), 2u);
  // Measured back from the end, so an earlier axis gives the larger number, and the larger of a
  // and b names the leading row.
  const int a = DaoMarkDefinitions::AXIS_ORDER.end() -
                std::find(DaoMarkDefinitions::AXIS_ORDER.begin(), DaoMarkDefinitions::AXIS_ORDER.end(), first->axis);
  const int b = DaoMarkDefinitions::AXIS_ORDER.end() -
                std::find(DaoMarkDefinitions::AXIS_ORDER.begin(), DaoMarkDefinitions::AXIS_ORDER.end(), second->axis);
  const std::string lead = a > b ? first->id : second->id;  // the earlier axis comes first
  EXPECT_EQ(rows[0]["id"], lead);
  const Panel::RowCounts counts = panel.count_rows(rows);
  EXPECT_EQ(counts.just_reached, 2);
  EXPECT_TRUE(panel._row_options(rows[0]).just_reached);
  // The full text is compared only when no row is failed or lapsed.
  if (counts.failed == 0 && counts.lapsed == 0) {
    EXPECT_EQ(panel._tab_hint(counts), tfmt("此生可达·本局已现者｜未点亮 %d 枚（新开 2 已置顶）", counts.shown));
  }

  // Closing clears the pinned state without a new refresh, so the same data now counts no new
  // marks.
  panel.close();
  const Json again = panel._filtered_nodes();
  EXPECT_EQ(panel.count_rows(again).just_reached, 0);
  EXPECT_EQ(panel._tab_hint(panel.count_rows(again)).find("新开"), std::string::npos);
}

TEST(DaoMarkPanelRules, OriginAndUnlitTabsSkipLitMarks) {
  const auto exclusive = DaoMarkDefinitions::get_origin_exclusive_nodes("hanmen");
  ASSERT_GE(exclusive.size(), 3u);
  Json lit = Json::object();
  for (int i = 0; i < 3; ++i) lit[exclusive[static_cast<std::size_t>(i)]] = Json{{"title", "x"}};
  lit["broken"] = 7;  // not a record: ignored
  Panel panel;
  // No tab is pressed first, so these rows come from the tab the panel opens on, the origin's.
  panel._refresh_data(life_with({}, lit));
  const Json rows = panel._filtered_nodes();
  EXPECT_EQ(rows.size(), exclusive.size() - 3);
  for (const Json& row : rows) EXPECT_FALSE(lit.contains(json::get_string(row, "id")));
  const std::string name = json::get_string(OriginDefinitions::get_definition("hanmen"), "name");
  // The total still includes the three lit marks; only the first number leaves them out.
  EXPECT_EQ(panel._tab_hint(panel.count_rows(rows)),
            tfmt("%s·专属道痕｜未点亮 %d / 共 %d", name, static_cast<std::int64_t>(exclusive.size() - 3),
                 static_cast<std::int64_t>(exclusive.size())));

  panel._on_tab_pressed(Panel::TAB_UNLIT);
  const Json unlit = panel._filtered_nodes();
  // Just three are missing, so the broken entry hides nothing.
  EXPECT_EQ(unlit.size(), DaoMarkDefinitions::NODES().size() - 3);
  for (std::size_t i = 1; i < unlit.size(); ++i) {
    const auto& order = DaoMarkDefinitions::AXIS_ORDER;
    const auto pa = std::find(order.begin(), order.end(), json::get_text(unlit[i - 1], "axis"));
    const auto pb = std::find(order.begin(), order.end(), json::get_text(unlit[i], "axis"));
    // Rows follow the axis order, and within one axis the points never fall. An assertion that
    // stops the test avoids a report for each later pair.
    ASSERT_TRUE(pa < pb || (pa == pb && json::get_int(unlit[i - 1], "points") <= json::get_int(unlit[i], "points")));
  }
  EXPECT_EQ(panel._tab_hint(panel.count_rows(unlit)),
            tfmt("尚待点亮｜未点亮 %d / 共 %d", static_cast<std::int64_t>(unlit.size()),
                 static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size())));

  Panel stranger;
  Panel::Sources s = life_with({});
  // An unknown origin gives no rows, and its raw id stands in for the name in the hint.
  s.character["origin_id"] = "nowhere";
  stranger._refresh_data(s);
  EXPECT_TRUE(stranger._filtered_nodes().empty());
  EXPECT_EQ(stranger._tab_hint({}), "nowhere·专属道痕｜未点亮 0 / 共 0");
}

TEST(DaoMarkPanelRules, PanelSizeFollowsTheScreen) {
  struct Case {
    double w, h;
    int width, height;
  };
  // The sizes fit the width less 32, held between 320 and 672, and the height less 300, held
  // between 300 and 620. For 400 by 700 that is 368 and 400; 300 by 500 falls to both lower bounds
  // and 720 by 1280 reaches both upper ones.
  const Case cases[] = {{720, 1280, 672, 620}, {400, 700, 368, 400}, {300, 500, 320, 300}, {1280, 800, 672, 500}};
  for (const Case& c : cases) {
    const auto size = Panel::_apply_responsive_layout(c.w, c.h);
    EXPECT_EQ(size.panel_width, c.width) << c.w;
    EXPECT_EQ(size.list_height, c.height) << c.h;
  }
  // A screen without width is reported as not applied.
  EXPECT_FALSE(Panel::_apply_responsive_layout(0, 800).applied);
}

TEST(DaoMarkPanelRules, RippleFlashesThenTwoRingsSwell) {
  using namespace DaoMarkIconRippleRules;
  const auto start = frame(0.0);
  ASSERT_EQ(start.size(), 3u);  // two flash discs and the first ring
  EXPECT_DOUBLE_EQ(start[0].radius, 36);
  EXPECT_NEAR(start[0].alpha, 0.6 * 0.34, 1e-9);
  EXPECT_NEAR(start[1].alpha, 0.34, 1e-9);
  EXPECT_DOUBLE_EQ(start[2].radius, 30);
  EXPECT_NEAR(start[2].alpha, 0.85, 1e-9);

  // Each ring lasts 0.55 and the second starts at 0.26, so at 0.3 it is 0.04 old and has swollen
  // from 30 to about 32.5. The flash discs are already gone.
  const auto mid = frame(0.3);  // ring 0 at p 0.545, ring 1 just launched
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_FALSE(mid[0].filled);
  EXPECT_NEAR(mid[1].radius, 30 + 34 * (0.04 / 0.55), 1e-9);
  // The first ring ended at 0.55, which leaves the second alone until 0.26 + 0.55 = 0.81.
  EXPECT_EQ(frame(0.6).size(), 1u);
  EXPECT_TRUE(frame(0.81).empty());
}

}  // namespace
}  // namespace xianlu
