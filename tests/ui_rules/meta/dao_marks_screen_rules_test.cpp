// The Dao marks screen's rules: the blocks of an empty and a rich profile,
// the unlock track, the orbs' places and tiers, the lists and their point
// filters, the entry animation, and the compensation popup's lines.

#include <gtest/gtest.h>

#include <set>

#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "progression/meta_progression_definitions.h"
#include "ui_rules/meta/dao_mark_compensation_rules.h"
#include "ui_rules/meta/dao_mark_orb_rules.h"
#include "ui_rules/meta/dao_marks_screen_rules.h"

namespace xianlu {
namespace {

namespace Rules = DaoMarksScreenRules;
using MPD = MetaProgressionDefinitions;

// Builds the progress record the rules read. The defaults leave nothing latched and no currency,
// so a test passes just the values it is about.
Json meta_at(std::int64_t progress, Json latched = Json::array(), std::int64_t points = 0, std::int64_t sand = 0) {
  return Json{{"dao_progress", progress},
              {"dao_points_available", points},
              {"reincarnation_sand", sand},
              {"milestone_latched_keys", std::move(latched)}};
}

// Gives the shape lit_map produces, records keyed by mark id. A repeated id would count once.
Json lit_of(const std::vector<std::string>& ids) {
  Json lit = Json::object();
  for (const auto& id : ids) lit[id] = Json{{"id", id}};
  return lit;
}

// Reads the ids from the catalogue, in its order, so the expected counts follow the catalogue when
// marks are added.
std::vector<std::string> axis_ids(std::string_view axis) {
  std::vector<std::string> ids;
  for (const Json& row : DaoMarkDefinitions::NODES())
    if (json::get_text(row, "axis") == axis) ids.push_back(json::get_string(row, "id"));
  return ids;
}

TEST(DaoMarksScreenRules, WithNoLitMarkEverythingStartsAtTheBottom) {
  const Rules::TierBlock block = Rules::tier_block(0, 0);
  EXPECT_EQ(block.tier, 0);
  EXPECT_EQ(block.label, "初见仙缘");
  EXPECT_EQ(block.progress, "道点 0（0.0%）");
  EXPECT_EQ(block.icon, "assets/ui/icons/ui_icon_dao_mark_total_green.png");
  // Negative inputs read as zero instead of showing a negative percentage.
  EXPECT_EQ(Rules::tier_block(-3, -40).progress, "道点 0（0.0%）");
  // 2220 points shown as 50.0% means the full sum is 4440.
  EXPECT_EQ(Rules::tier_block(151, 2220).progress, "道点 2220（50.0%）");
  EXPECT_EQ(Rules::tier_block(151, 2220).icon, "assets/ui/icons/ui_icon_dao_mark_total_red.png");

  const Json none = Json::object();
  for (std::string_view axis : DaoMarkDefinitions::AXIS_ORDER) {
    DaoMarkOrbModel orb;
    orb.setup(std::string(axis), "", Rules::lit_count_on_axis(none, axis), Rules::catalogue_count_on_axis(axis),
              "#F0D58C");
    // The catalogue count from the rules is checked against a separate count made by axis_ids.
    EXPECT_EQ(orb.count_text(), "0/" + std::to_string(axis_ids(axis).size())) << axis;
    EXPECT_EQ(orb.tier(), 0) << axis;
    // Every list is unlit, points rising.
    const Rules::MarkList list = Rules::axis_list(axis, none);
    ASSERT_EQ(list.marks.size(), axis_ids(axis).size());
    // Starts at 1 because each mark is compared with the one before it. Equal points are allowed.
    for (std::size_t i = 1; i < list.marks.size(); ++i)
      EXPECT_LE(json::get_int(list.marks[i - 1], "points"), json::get_int(list.marks[i], "points")) << axis;
  }
}

TEST(DaoMarksScreenRules, TheLitMapKeepsOnlyRecords) {
  // One value of each kind: a filled record, a number, an array and an empty record. An empty
  // object still counts as lit, since the type decides and not the content.
  const Json profile{{"nodes", Json{{"a", Json{{"id", "a"}}}, {"b", 3}, {"c", Json::array()}, {"d", Json::object()}}}};
  const Json lit = Rules::lit_map(profile);
  EXPECT_TRUE(lit.contains("a"));
  EXPECT_TRUE(lit.contains("d"));
  EXPECT_FALSE(lit.contains("b"));
  EXPECT_FALSE(lit.contains("c"));
  // A nodes value that is not an object gives an empty map, not an error.
  EXPECT_TRUE(Rules::lit_map(Json{{"nodes", "x"}}).empty());
}

TEST(DaoMarksScreenRules, AxisListsPutLitMarksFirstByPointsDescending) {
  const std::vector<std::string> ids = axis_ids("fame");
  // Three marks taken in catalogue order, so the list has to sort them by points itself.
  const Json lit = lit_of({ids[0], ids[1], ids[2]});
  const Rules::MarkList list = Rules::axis_list("fame", lit);
  EXPECT_EQ(list.title, "名望道痕");
  // 3 of 50 is a ratio of 0.06, below the 0.2 where tier 1 begins.
  EXPECT_EQ(list.subtitle, DaoMarkTierRules::tier_text("fame", 0) + " 3/50");
  EXPECT_TRUE(list.filter_visible);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lit.contains(json::get_string(list.marks[i], "id")));
  EXPECT_FALSE(lit.contains(json::get_string(list.marks[3], "id")));
  // Lit marks fall in points here while unlit ones rise. This differs from
  // DaoMarkNodeRowRules::sort_nodes, where both groups rise.
  EXPECT_GE(json::get_int(list.marks[0], "points"), json::get_int(list.marks[1], "points"));
  EXPECT_GE(json::get_int(list.marks[1], "points"), json::get_int(list.marks[2], "points"));
  // Ten of fifty is tier 1: the ratio sits on the bound.
  std::vector<std::string> ten(ids.begin(), ids.begin() + 10);
  EXPECT_EQ(Rules::axis_list("fame", lit_of(ten)).subtitle, DaoMarkTierRules::tier_text("fame", 1) + " 10/50");
}

TEST(DaoMarksScreenRules, FilterPillsFollowThePointsPresentFromThirtyDown) {
  // The obsession axis has no mark of 30 points.
  const Rules::MarkList list = Rules::axis_list("obsession", Json::object());
  // The first pill shows everything and has no tooltip; the others follow the point values found
  // in the list, highest first.
  const std::vector<Rules::FilterPill> pills = Rules::filter_pills(list.marks);
  std::vector<std::string> texts;
  for (const auto& p : pills) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"全部", "丰碑25", "铭刻20", "印记15", "足迹10"}));
  EXPECT_EQ(pills[1].tooltip, "只看道点 25 的道痕");
  EXPECT_TRUE(pills[0].tooltip.empty());

  // The value 10 occurs twice but yields one pill, so with 30 and the pill for everything there
  // are three.
  const Json mixed = Json::array({Json{{"id", "x"}, {"points", 10}}, Json{{"id", "y"}, {"points", 30}},
                                  Json{{"id", "z"}, {"points", 10}}});
  const std::vector<Rules::FilterPill> two = Rules::filter_pills(mixed);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1].text, "传奇30");
  EXPECT_EQ(two[2].text, "足迹10");
  EXPECT_EQ(Rules::filtered_marks(mixed, 10).size(), 2u);
  EXPECT_EQ(Rules::filtered_marks(mixed, Rules::POINT_FILTER_ALL).size(), 3u);
  // A value no mark has gives an empty list; it does not fall back to showing everything.
  EXPECT_TRUE(Rules::filtered_marks(mixed, 25).empty());
}

TEST(DaoMarksScreenRules, TheNextUnlockAndTheTrackAhead) {
  const Json all = MPD::get_all_milestones();
  // More than eight milestones guarantee that the shortened list of six lines plus a remainder is
  // really exercised.
  ASSERT_GT(all.size(), 8u);
  // From the start: every milestone above 0 is ahead; six are listed and the rest counted.
  std::int64_t ahead = 0;
  // The comparison adds 1 or 0, so this counts the milestones above zero without a branch.
  for (const Json& m : all) ahead += json::get_int(m, "threshold") > 0;
  std::optional<Rules::UnlockTrack> track = Rules::unlock_track(meta_at(0));
  ASSERT_TRUE(track);
  EXPECT_EQ(track->header, "待解锁 " + std::to_string(ahead) + " 项");
  ASSERT_EQ(track->lines.size(), 7u);
  EXPECT_EQ(track->lines.back(), "……另有 " + std::to_string(ahead - 6) + " 项");
  // At progress 0 the remaining amount equals the threshold itself, so no subtraction is needed in
  // the expected line.
  const Json first = MPD::get_next_unlock(0);
  EXPECT_EQ(track->lines.front(),
            json::get_string(first, "title") + " · 还需 " + std::to_string(json::get_int(first, "threshold")));

  // A latched milestone not yet reached is neither the next unlock nor on the track.
  const Json latched = Json::array({MPD::get_milestone_key(first)});
  std::optional<Rules::UnlockTrack> without = Rules::unlock_track(meta_at(0, latched));
  ASSERT_TRUE(without);
  // One latched milestone lowers the count by one, although the progress is still 0.
  EXPECT_EQ(without->header, "待解锁 " + std::to_string(ahead - 1) + " 项");
  EXPECT_NE(Rules::next_unlock(meta_at(0, latched)).title, json::get_string(first, "title"));

  const Rules::NextUnlock next = Rules::next_unlock(meta_at(3));
  EXPECT_TRUE(next.visible);
  const Json n3 = MPD::get_next_unlock(3);
  EXPECT_EQ(next.progress, "解锁进度 3/" + std::to_string(json::get_int(n3, "threshold")));
  // The last line gives the distance left, the threshold minus 3, whereas the unlock block above
  // shows the threshold itself.
  EXPECT_EQ(Rules::counter_tooltip(meta_at(3, Json::array(), 45, 120)),
            "道点 45\n道痕进度：3/240\n轮回沙：120\n下一步解锁：" + json::get_string(n3, "title") + " · 还需 " +
                std::to_string(json::get_int(n3, "threshold") - 3) + " 进度");

  // Every milestone passed: no block, no track, and the tooltip says so.
  const Json done = meta_at(240);
  EXPECT_FALSE(Rules::next_unlock(done).visible);
  // A finished player gets an empty optional, so a caller must test the result before reading a
  // header.
  EXPECT_FALSE(Rules::unlock_track(done));
  const std::string tip = Rules::counter_tooltip(done);
  // Compares the end of the tooltip alone. Sizes are in bytes, which suits the multi-byte text, as
  // both sides are measured the same way.
  EXPECT_EQ(tip.substr(tip.size() - std::string("所有局外解锁已点亮").size()), "所有局外解锁已点亮");
}

TEST(DaoMarksScreenRules, TheTrackSitsAboveTheBlockUnlessTheTopEdgeIsNear) {
  struct Case {
    Rules::Rect block;
    double width;
    Rules::Point expected;
  };
  // The tooltip is 200 by 100, with a gap of 12 to the block and a margin of 16 to the sides.
  // First case: x is 300 + 60 - 100 = 260. In the second, above would be 24 - 12 - 100 = -88, so
  // it goes below at 96. The third would start at -80 and is moved to 16. In the last, the right
  // limit is 150 - 200 - 16 = -66, and the left margin wins.
  const Case cases[] = {
      {{300, 600, 120, 60}, 720, {260, 600 - 12 - 100}},  // centred above
      {{300, 24, 120, 60}, 720, {260, 24 + 60 + 12}},     // near the top: below
      {{0, 600, 40, 60}, 720, {16, 488}},                 // held off the left edge
      {{680, 600, 40, 60}, 720, {720 - 200 - 16, 488}},   // and the right one
      {{0, 600, 40, 60}, 150, {16, 488}},                 // narrower than the tooltip: at 16
  };
  for (const Case& c : cases) {
    const Rules::Point p = Rules::unlock_track_position(c.block, 200, 100, c.width);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.block.x << "," << c.block.y;
    EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.block.x << "," << c.block.y;
  }
  // Fade in 0.12 s, stay 4 s, fade out 0.35 s, then gone.
  EXPECT_DOUBLE_EQ(Rules::unlock_track_opacity(0.06), 0.5);
  // Two seconds lies in the steady part, after the fade-in ends at 0.12 s and before the fade-out
  // begins at 4.12 s.
  EXPECT_DOUBLE_EQ(Rules::unlock_track_opacity(2.0), 1.0);
  EXPECT_GT(Rules::unlock_track_opacity(4.4), 0.0);
  // The three phases end at 0.12 + 4 + 0.35 = 4.47 s. After that the value is negative, not 0, so
  // a caller can tell a finished track from one that is just invisible.
  EXPECT_LT(Rules::unlock_track_opacity(4.48), 0.0);
}

TEST(DaoMarksScreenRules, OrbsKeepClearOfTheEdgesAndTheBackButton) {
  for (const auto& [w, h] : {std::pair{720.0, 1280.0}, std::pair{1280.0, 800.0}, std::pair{360.0, 480.0}}) {
    const Rules::Layout l = Rules::responsive_layout(w, h);
    // The back button's upper edge limits how low an orb may sit, so the layout is computed before
    // the centres.
    const double top = l.return_button.y;
    for (const Rules::AxisPosition& pos : Rules::AXIS_POSITIONS) {
      const Rules::Point c = Rules::orb_center(pos.axis, w, h, top);
      // The centre must stay 16 plus half the orb's extent from the edges: 85 sideways and 98 up
      // and down, so at least 101 and 114.
      EXPECT_GE(c.x, 16 + 85) << w << "x" << h << " " << pos.axis;
      EXPECT_LE(c.x, w - 16 - 85) << w << "x" << h << " " << pos.axis;
      EXPECT_GE(c.y, 16 + 98) << w << "x" << h << " " << pos.axis;
      // Clear of the back button unless the screen is too short for it.
      if (top - 98 - 18 >= 16 + 98) {
        EXPECT_LE(c.y, top - 98 - 18) << w << "x" << h << " " << pos.axis;
      }
      else EXPECT_DOUBLE_EQ(c.y, 16 + 98);
    }
  }
  const Rules::Layout phone = Rules::responsive_layout(720, 1280);
  EXPECT_DOUBLE_EQ(phone.return_button.w, 96);
  // The button's lower edge stays 3.5% of the height above the bottom, here 44.8, which puts it at
  // 1235.2.
  EXPECT_DOUBLE_EQ(phone.return_button.y + phone.return_button.h, 1280 - 0.035 * 1280);
  EXPECT_DOUBLE_EQ(phone.detail_width, 600);
  // The height less 460 would be 820 here, so the cap of 780 applies.
  EXPECT_DOUBLE_EQ(phone.list_height, 780);
  EXPECT_DOUBLE_EQ(phone.list_width, 524);
  const Rules::Layout desk = Rules::responsive_layout(1280, 800);
  EXPECT_DOUBLE_EQ(desk.list_height, 340);  // lowered to H - 460
  const Rules::Layout small = Rules::responsive_layout(300, 600);
  EXPECT_DOUBLE_EQ(small.return_button.w, 68);
  EXPECT_DOUBLE_EQ(small.detail_width, 320);
  // 600 - 460 would leave 140; the list is held at its lower limit of 280.
  EXPECT_DOUBLE_EQ(small.list_height, 280);
  // An unknown axis is centred horizontally, 720 / 2.
  EXPECT_DOUBLE_EQ(Rules::orb_center("somewhere", 720, 1280, 1139).x, 360);
  EXPECT_EQ(Rules::axis_logo_path("karma"), "assets/ui/icons/ui_dao_mark_axis_karma_logo.png");
  // A name that is not an axis is not put into the path; the dao_heart logo is used instead.
  EXPECT_EQ(Rules::axis_logo_path("../x"), "assets/ui/icons/ui_dao_mark_axis_dao_heart_logo.png");
}

TEST(DaoMarksScreenRules, TheEntryFadesInOrderOverOnePointFourNineSeconds) {
  EXPECT_NEAR(Rules::ENTRY_TOTAL_SECONDS, 1.49, 1e-9);
  const Rules::EntryFrame start = Rules::entry_frame(0);
  EXPECT_DOUBLE_EQ(start.veil, 1);
  EXPECT_DOUBLE_EQ(start.counter, 0);
  EXPECT_FALSE(start.done);
  // This is 0.70 s. Orbs follow one another from 0.35 s at 0.14 s each: orb 1 ends at 0.63, orb 2
  // runs from 0.63 to 0.77 and is halfway, and orb 3 has not begun.
  const Rules::EntryFrame mid = Rules::entry_frame(0.35 + 0.14 * 2 + 0.07);
  EXPECT_DOUBLE_EQ(mid.veil, 0);
  EXPECT_DOUBLE_EQ(mid.orbs[1], 1);
  EXPECT_NEAR(mid.orbs[2], 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(mid.orbs[3], 0);
  EXPECT_DOUBLE_EQ(mid.tier, 0);
  // Close to the end: the tier block has finished, the unlock block has started, and done must
  // still be false.
  const Rules::EntryFrame late = Rules::entry_frame(1.38);
  EXPECT_DOUBLE_EQ(late.tier, 1);
  EXPECT_GT(late.unlock, 0);
  EXPECT_FALSE(late.done);
  // The end counts as done: the total time itself is enough.
  EXPECT_TRUE(Rules::entry_frame(1.49).done);
}

TEST(DaoMarksScreenRules, TheGalleryCountsItsPages) {
  // An empty gallery reads 0/0, so the count needs no special case at the caller.
  EXPECT_EQ(Rules::gallery_link_text(Json::array()), "仙迹 0/0");
  const Rules::MarkList empty = Rules::gallery_list(Json::array());
  EXPECT_EQ(empty.subtitle, "立绘 0/0");
  EXPECT_FALSE(empty.filter_visible);
  EXPECT_TRUE(empty.marks.empty());
  const std::string a = json::get_string(DaoMarkDefinitions::NODES()[0], "id");
  const std::string b = json::get_string(DaoMarkDefinitions::NODES()[1], "id");
  // The third page refers to an id that is missing from the catalogue. It still counts in the 1/3
  // texts but gets no card in the list.
  const Json pages = Json::array({Json{{"node_id", a}, {"lit", true}}, Json{{"node_id", b}, {"lit", false}},
                                  Json{{"node_id", "gone"}, {"lit", false}}});
  EXPECT_EQ(Rules::gallery_link_text(pages), "仙迹 1/3");
  const Rules::MarkList list = Rules::gallery_list(pages);
  EXPECT_EQ(list.title, "传世仙迹");
  EXPECT_EQ(list.subtitle, "立绘 1/3");
  ASSERT_EQ(list.marks.size(), 2u);  // a page without a catalogue row has no card
  // Cards keep the order of the pages; they are not sorted by points like the axis lists.
  EXPECT_EQ(json::get_string(list.marks[1], "id"), b);
  EXPECT_EQ(Rules::page_index_of(pages, b), 1);
  // An unknown id gives 0, the same as the first page, so the result alone does not tell whether
  // the page was found.
  EXPECT_EQ(Rules::page_index_of(pages, "nowhere"), 0);
}

TEST(DaoMarkOrbModel, TierLabelsAndTheDrawing) {
  DaoMarkOrbModel orb;
  // 9 of 50 is 0.18, just under the 0.2 bound of tier 1; the next setup with 10 reaches it.
  orb.setup("fame", "名望", 9, 50, "#8BB6F2");
  EXPECT_EQ(orb.tier(), 0);
  EXPECT_EQ(orb.tooltip(), "查看名望道痕");
  EXPECT_EQ(orb.count_color(), "#B2CFF6");
  orb.setup("fame", "名望", 10, 50, "#8BB6F2");  // again on a built orb: all at once
  EXPECT_EQ(orb.tier(), 1);
  EXPECT_EQ(orb.count_text(), "10/50");
  EXPECT_EQ(orb.tier_text(), DaoMarkTierRules::tier_text("fame", 1));
  EXPECT_EQ(orb.tier_color(), DaoMarkTierRules::tier_color(1));
  // A total of 0 is treated as 1, which avoids dividing by zero. The ratio 3/1 then lands in the
  // top tier.
  orb.setup("fate", "天命", 3, 0, "#B692F6");
  EXPECT_EQ(orb.count_text(), "3/1");
  EXPECT_EQ(orb.tier(), 4);

  // The layers by tier: a spinner from tier 2, a comet from 3, ripples, rays and the head dot at 4.
  auto count = [](const std::vector<OrbShape>& shapes, OrbShape::Kind kind) {
    return std::count_if(shapes.begin(), shapes.end(), [kind](const OrbShape& s) { return s.kind == kind; });
  };
  DaoMarkOrbModel low;
  low.setup("karma", "因果", 0, 64, "#53C6B8");
  const std::vector<OrbShape> empty = low.draw();
  EXPECT_EQ(count(empty, OrbShape::Kind::arc), 2);
  // Index 5 is the progress arc both here and in the full drawing, so a shape added before it
  // would shift these checks.
  EXPECT_DOUBLE_EQ(empty[5].span, 0.0);  // no lit mark: the progress arc has no length
  EXPECT_EQ(count(empty, OrbShape::Kind::disc), 4 + 4);
  DaoMarkOrbModel full;
  full.setup("karma", "因果", 64, 64, "#53C6B8");
  // Moves the clock on before drawing, so the animated layers are drawn at a time other than zero.
  full.step(1.0);
  const std::vector<OrbShape> top = full.draw();
  EXPECT_EQ(count(top, OrbShape::Kind::arc), 2 + 1 + 12 + 2);
  EXPECT_EQ(count(top, OrbShape::Kind::line), 4);
  EXPECT_NEAR(top[5].span, 2 * 3.14159265358979, 1e-9);  // the ring closes
  // Eight shapes are drawn after the head dot, so it is the ninth from the end. The expression
  // depends on that drawing order.
  const OrbShape& head = top[top.size() - 8 - 1];
  EXPECT_NEAR(head.cx, 85, 1e-9);  // at the top of the ring
  // The ring's centre is 44 and its radius 38, so its top is at 6. A full ring ends where it
  // began, at the top.
  EXPECT_NEAR(head.cy, 44 - 38, 1e-9);
  EXPECT_EQ(top.size() - count(top, OrbShape::Kind::arc) - count(top, OrbShape::Kind::line), 4u + 1 + 1 + 8);
}

TEST(DaoMarkOrbModel, TimeAndPulseStaySmall) {
  DaoMarkOrbModel orb;
  orb.setup("fate", "天命", 66, 66, "#B692F6");
  // 3000 steps of 0.1 make 300 s. The clock wraps at 240, which leaves 60; the tolerance covers
  // the rounding that builds up over the steps.
  for (int i = 0; i < 3000; ++i) orb.step(0.1);
  EXPECT_GE(orb.time(), 0.0);
  EXPECT_LT(orb.time(), 240.0);
  EXPECT_NEAR(orb.time(), 60.0, 1e-6);
  EXPECT_GE(orb.pulse(), 0.0);
  EXPECT_LT(orb.pulse(), 2 * 3.14159265358979);
}

TEST(DaoMarkCompensationRules, CardsSummaryAndTheLightUp) {
  namespace C = DaoMarkCompensationRules;
  const std::string a = json::get_string(DaoMarkDefinitions::NODES()[4], "id");
  // One id is in the catalogue and one is not, to separate what is listed from what is counted.
  const Json payload{{"nodes", Json::array({Json{{"id", a}}, Json{{"id", "retired_mark"}}})},
                     {"granted_points", 25},
                     {"to_progress", 31},
                     {"scan_generations", 3}};
  const Json rows = C::granted_rows(payload);
  // The unknown mark gets no card, yet the summary below still says 2, because it counts the
  // payload's nodes and not the rows.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(json::get_string(rows[0], "id"), a);
  EXPECT_EQ(C::summary_line(payload), "今补录道痕 2 枚 · 计 25 点 · 道痕录 31/240");
  EXPECT_EQ(std::string(C::ACCEPT_TEXT), "收\u3000下");
  // Five cards take 5 * 0.36 + 0.3 = 2.1 s, as they light up one after another and a rest of 0.3 s
  // follows.
  EXPECT_NEAR(C::light_up_total_seconds(5), 0.36 * 5 + 0.3, 1e-9);
  // Card 1 starts after card 0's 0.36 s; it peaks 0.2 s in and is back to white 0.16 s later.
  EXPECT_DOUBLE_EQ(C::card_tint(1, 0.30).r, 1.0);
  // Card 1 starts at 0.36, so 0.56 is its peak. At 0.64 it is 0.08 into the 0.16 s return, halfway
  // from 1.6 to 1.0, hence 1.3. By 0.73 it has passed its end at 0.72.
  EXPECT_NEAR(C::card_tint(1, 0.56).r, 1.6, 1e-9);
  EXPECT_NEAR(C::card_tint(1, 0.56).g, 1.45, 1e-9);
  EXPECT_NEAR(C::card_tint(1, 0.64).r, 1.3, 1e-9);
  EXPECT_DOUBLE_EQ(C::card_tint(1, 0.73).r, 1.0);
}

}  // namespace
}  // namespace xianlu
