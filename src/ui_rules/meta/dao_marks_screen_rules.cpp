/*
 * Turns the saved meta progression, the map of lit marks and the catalogue of marks into the
 * texts, colours, positions and opacities that the Dao marks screen shows. The functions keep no
 * state between calls, so they can be called in any order. Both lit_count_on_axis and axis_list
 * look up catalogue ids as keys of a map shaped like the result of lit_map. The rows that
 * axis_list and gallery_list gather are an array that filter_pills and filtered_marks can read.
 * The time functions take seconds since the start and work out a whole frame from that number
 * alone.
 */
#include "ui_rules/meta/dao_marks_screen_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/format.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "progression/meta_progression_definitions.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu::DaoMarksScreenRules {

namespace {

using MPD = MetaProgressionDefinitions;

// The clamp lets callers pass times before the start or after the end of a fade, which give 0 and
// 1. Inside, the curve starts and ends slowly: 0.25 gives about 0.146 and 0.5 gives 0.5.
double sine_in_out(double x) { return -(std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)) - 1.0) / 2.0; }

// A missing or negative progress counts as 0, so no text asks for more than the full threshold.
std::int64_t lit_progress(const Json& meta) { return std::max<std::int64_t>(0, json::get_int(meta, "dao_progress")); }

std::string tier_color_text(std::int64_t tier) { return color_text(DaoMarkTierRules::tier_color(tier)); }

}  // namespace

std::string color_text(std::uint32_t rgb) {
  char buf[8];
  // The mask drops everything above the low 24 bits, so 0xFF00AB12 gives "#00AB12". It also keeps
  // the text at seven characters, which with the terminator fill the buffer exactly.
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buf;
}

Layout responsive_layout(double width, double height) {
  Layout l;
  const double side = std::clamp(0.14 * width, RETURN_BUTTON_MIN_SIZE, RETURN_BUTTON_MAX_SIZE);
  // The gap under the button is 3.5% of the height but at least 24: a height of 1000 gives 35, so
  // the button ends at 965.
  const double bottom = height - std::max(24.0, 0.035 * height);
  l.return_button = Rect{(width - side) / 2, bottom - side, side, side};
  l.detail_width = std::clamp(0.88 * width, DETAIL_CONTENT_MIN_WIDTH, DETAIL_CONTENT_MAX_WIDTH);
  double list_h = std::clamp(0.62 * height, 310.0, 780.0);
  // 460 of the height is kept for what surrounds the list, but the floor of 280 is applied last
  // and wins. A height of 1000 gives 620, then 540; a height of 700 gives 434, then 240, then 280.
  list_h = std::max(280.0, std::min(list_h, height - 460));
  l.list_height = list_h;
  // The floor takes over once the detail is narrower than 356, so a detail width of 320 still
  // gives a list of 280.
  l.list_width = std::max(280.0, l.detail_width - 76);
  return l;
}

Point orb_center(std::string_view axis, double width, double height, double return_top) {
  // An axis missing from the table is placed from the middle of the screen.
  double fx = 0.5, fy = 0.5;
  for (const AxisPosition& p : AXIS_POSITIONS)
    if (p.axis == axis) fx = p.x, fy = p.y;
  const double half_w = ORB_WIDTH / 2, half_h = ORB_HEIGHT / 2;
  const double top = ORB_SAFE_MARGIN + half_h;
  // std::clamp needs its lower bound not to exceed the upper one, so both upper bounds are raised
  // to the lower. On a screen too small for the margins, the orb therefore stays at the top or
  // left limit. With the button's top at 881 the lowest centre is 881 - 98 - 18 = 765.
  const double lowest = std::max(top, return_top - half_h - 18);
  const double left = ORB_SAFE_MARGIN + half_w;
  const double right = std::max(left, width - ORB_SAFE_MARGIN - half_w);
  return Point{std::clamp(width * fx, left, right), std::clamp(height * fy, top, lowest)};
}

std::string axis_logo_path(std::string_view axis) {
  // An unknown axis gets the logo of the dao heart, so no path is built from an unlisted name.
  std::string_view known = DaoMarkDefinitions::AXIS_DAO_HEART;
  for (std::string_view a : DaoMarkDefinitions::AXIS_ORDER)
    if (a == axis) known = a;
  return "assets/ui/icons/ui_dao_mark_axis_" + std::string(known) + "_logo.png";
}

std::string tier_icon_path(std::int64_t tier) {
  static constexpr std::array<const char*, 5> NAMES = {"green", "blue", "purple", "orange", "red"};
  // The clamp keeps the index inside the five names: tier -1 gives green and tier 9 gives red.
  return std::string("assets/ui/icons/ui_icon_dao_mark_total_") + NAMES[std::clamp<std::int64_t>(tier, 0, 4)] +
         ".png";
}

Json lit_map(const Json& dao_mark_profile) {
  Json out = Json::object();
  const Json& nodes = json::object_ref(dao_mark_profile, "nodes");
  // Since values that are not objects are left out here, later code can take the mere presence of
  // a key to mean that the mark is lit.
  for (const auto& [key, value] : nodes.items())
    if (value.is_object()) out[key] = value;
  return out;
}

std::int64_t lit_count_on_axis(const Json& lit, std::string_view axis) {
  std::int64_t n = 0;
  // Walking the catalogue instead of the map means that lit ids without a catalogue row are not
  // counted, so the result cannot exceed catalogue_count_on_axis.
  for (const Json& row : DaoMarkDefinitions::NODES())
    if (json::get_text(row, "axis") == axis && lit.contains(json::get_string(row, "id"))) ++n;
  return n;
}

std::int64_t catalogue_count_on_axis(std::string_view axis) {
  std::int64_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Json& row : DaoMarkDefinitions::NODES()) n += json::get_text(row, "axis") == axis;
  return n;
}

std::string next_reward_line(const Json& meta) {
  const std::int64_t lit = lit_progress(meta);
  const Json next = MPD::get_next_unlock(lit, MPD::latched_keys_of(meta));
  // An empty object stands for nothing left to unlock. Otherwise the missing part is shown:
  // threshold 50 at progress 42 leaves 8.
  if (next.empty()) return ALL_UNLOCKED_LINE;
  return tfmt("下一步解锁：%s · 还需 %d 进度", json::get_string(next, "title"),
              std::max<std::int64_t>(0, json::get_int(next, "threshold") - lit));
}

std::string counter_tooltip(const Json& meta) {
  // The progress is set against the whole catalogue, across all axes, not against the next
  // threshold.
  return tfmt("道点 %d\n道痕进度：%d/%d\n轮回沙：%d\n%s", json::get_int(meta, "dao_points_available"),
              lit_progress(meta), static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()),
              json::get_int(meta, "reincarnation_sand"), next_reward_line(meta));
}

TierBlock tier_block(std::int64_t lit_count, std::int64_t points) {
  TierBlock b;
  // The tier, icon and colour follow the number of lit marks, while the percentage below follows
  // the points, so the two can move apart.
  b.tier = DaoMarkTierRules::tier_index_for_total(lit_count);
  b.icon = tier_icon_path(b.tier);
  b.label = DaoMarkTierRules::tier_text("total", b.tier);
  b.color = DaoMarkTierRules::tier_color(b.tier);
  const std::int64_t shown = std::max<std::int64_t>(0, points);
  // At least 1, so an empty catalogue cannot cause a division by zero. With 120 possible points,
  // 30 points read as 25.0%.
  const double total = static_cast<double>(std::max<std::int64_t>(1, DaoMarkDefinitions::get_total_possible_points()));
  b.progress = tfmt("道点 %d（%.1f%%）", shown, static_cast<double>(shown) / total * 100.0);
  return b;
}

NextUnlock next_unlock(const Json& meta) {
  NextUnlock n;
  const std::int64_t lit = lit_progress(meta);
  const Json next = MPD::get_next_unlock(lit, MPD::latched_keys_of(meta));
  if (next.empty()) return n;
  n.visible = true;
  n.title = json::get_string(next, "title");
  if (n.title.empty()) n.title = "下一步解锁";
  const std::int64_t threshold = json::get_int(next, "threshold");
  // Progress beyond the threshold is cut to it, so 70 against 50 reads 50/50. The inner max keeps
  // the upper bound from falling below 0, which std::clamp requires.
  n.progress = tfmt("解锁进度 %d/%d", std::clamp<std::int64_t>(lit, 0, std::max<std::int64_t>(0, threshold)), threshold);
  return n;
}

std::optional<UnlockTrack> unlock_track(const Json& meta) {
  const std::int64_t lit = lit_progress(meta);
  const std::vector<std::string> latched = MPD::latched_keys_of(meta);
  std::vector<Json> rows;
  for (const Json& m : MPD::get_all_milestones()) {
    // A threshold equal to the progress is already reached, so it is not listed.
    if (json::get_int(m, "threshold") <= lit) continue;
    if (std::find(latched.begin(), latched.end(), MPD::get_milestone_key(m)) != latched.end()) continue;
    rows.push_back(m);
  }
  if (rows.empty()) return std::nullopt;
  UnlockTrack t;
  t.header = tfmt("待解锁 %d 项", static_cast<std::int64_t>(rows.size()));
  const std::size_t shown = std::min<std::size_t>(rows.size(), UNLOCK_TRACK_MAX_ROWS);
  for (std::size_t i = 0; i < shown; ++i)
    t.lines.push_back(tfmt("%s · 还需 %d", json::get_string(rows[i], "title"),
                           std::max<std::int64_t>(0, json::get_int(rows[i], "threshold") - lit)));
  // Nine rows give six lines and a closing line for the other 3; six rows or fewer get no closing
  // line.
  if (rows.size() > shown) t.lines.push_back(tfmt("……另有 %d 项", static_cast<std::int64_t>(rows.size() - shown)));
  return t;
}

Point unlock_track_position(const Rect& block, double tooltip_width, double tooltip_height, double screen_width) {
  Point p;
  // On a screen too narrow for the tooltip and both margins, the bound stays at 16 and the tooltip
  // is pinned to the left margin.
  const double right = std::max(16.0, screen_width - tooltip_width - 16);
  p.x = std::clamp(block.x + (block.w - tooltip_width) / 2, 16.0, right);
  p.y = block.y - UNLOCK_TRACK_GAP - tooltip_height;
  if (p.y < 8) p.y = block.y + block.h + UNLOCK_TRACK_GAP;
  return p;
}

double unlock_track_opacity(double t) {
  if (t < 0) return 0;
  if (t < UNLOCK_TRACK_FADE_IN) return t / UNLOCK_TRACK_FADE_IN;
  // After each phase its length is taken off, so t counts from the start of the next one. The full
  // course is fading in until 0.12, staying until 4.12 and fading out until 4.47.
  t -= UNLOCK_TRACK_FADE_IN;
  if (t < UNLOCK_TRACK_STAY_SECONDS) return 1;
  t -= UNLOCK_TRACK_STAY_SECONDS;
  if (t < UNLOCK_TRACK_FADE_OUT) return 1 - t / UNLOCK_TRACK_FADE_OUT;
  return -1;
}

std::string rank_text(int rank) { return rank <= 0 ? "未上榜" : std::to_string(rank); }

MarkList axis_list(std::string_view axis, const Json& lit) {
  MarkList list;
  std::vector<Json> lit_rows, unlit_rows;
  for (const Json& row : DaoMarkDefinitions::NODES()) {
    if (json::get_text(row, "axis") != axis) continue;
    (lit.contains(json::get_string(row, "id")) ? lit_rows : unlit_rows).push_back(row);
  }
  // Lit marks run from most points to fewest, unlit ones from fewest to most: lit 10 and 30 with
  // unlit 20 and 10 give 30, 10, 10, 20. The id breaks ties because std::sort does not keep the
  // order of equal rows.
  auto by = [](bool descending) {
    return [descending](const Json& a, const Json& b) {
      const std::int64_t pa = json::get_int(a, "points"), pb = json::get_int(b, "points");
      if (pa != pb) return descending ? pa > pb : pa < pb;
      return json::get_text(a, "id") < json::get_text(b, "id");
    };
  };
  std::sort(lit_rows.begin(), lit_rows.end(), by(true));
  std::sort(unlit_rows.begin(), unlit_rows.end(), by(false));
  for (Json& r : lit_rows) list.marks.push_back(std::move(r));
  for (Json& r : unlit_rows) list.marks.push_back(std::move(r));

  // Moving the rows out leaves the vector's size unchanged, so it still gives the lit count here.
  const auto l = static_cast<std::int64_t>(lit_rows.size());
  const auto n = static_cast<std::int64_t>(list.marks.size());
  const int tier = DaoMarkTierRules::tier_index_for_ratio(l, n);
  const std::string label = DaoMarkDefinitions::get_axis_label(axis);
  list.title = tfmt("%s道痕", label);
  list.title_color = DaoMarkNodeRowRules::lighten(DaoMarkNodeRowRules::get_axis_color(std::string(axis)), 0.24);
  list.subtitle = tfmt("%s %d/%d", DaoMarkTierRules::tier_text(axis, tier), l, n);
  list.subtitle_color = tier_color_text(tier);
  list.filter_visible = true;
  return list;
}

MarkList gallery_list(const Json& pages) {
  MarkList list;
  if (pages.is_array())
    for (const Json& page : pages) {
      Json row = DaoMarkDefinitions::get_node(json::get_string(page, "node_id"));
      // A page whose lookup gives an empty row adds no mark, yet it still counts in the total
      // below, so the list can be shorter than the subtitle's number.
      if (!row.empty()) list.marks.push_back(std::move(row));
    }
  const std::int64_t l = DaoMarkArtPages::count_lit_pages(pages);
  const auto n = static_cast<std::int64_t>(pages.is_array() ? pages.size() : 0);
  const int tier = DaoMarkTierRules::tier_index_for_ratio(l, n);
  list.title = "传世仙迹";
  list.title_color = DaoMarkNodeRowRules::lighten(tier_color_text(tier), 0.24);
  list.subtitle = tfmt("立绘 %d/%d", l, n);
  list.subtitle_color = tier_color_text(tier);
  list.filter_visible = false;
  return list;
}

std::string gallery_link_text(const Json& pages) {
  return tfmt("仙迹 %d/%d", DaoMarkArtPages::count_lit_pages(pages),
              static_cast<std::int64_t>(pages.is_array() ? pages.size() : 0));
}

std::int64_t page_index_of(const Json& pages, std::string_view node_id) {
  if (!pages.is_array()) return 0;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (json::get_text(pages[i], "node_id") == node_id) return static_cast<std::int64_t>(i);
  return 0;
}

std::vector<FilterPill> filter_pills(const Json& marks) {
  // This pill is present even when there are no marks; the others need at least one mark with
  // their points, so none of them leads to an empty list.
  std::vector<FilterPill> pills{{POINT_FILTER_ALL, "全部", ""}};
  for (const auto& [points, name] : DaoMarkTierRules::POINT_TIER_NAMES) {
    const bool present = marks.is_array() && std::any_of(marks.begin(), marks.end(), [p = points](const Json& m) {
                           return json::get_int(m, "points") == p;
                         });
    if (present)
      pills.push_back({static_cast<int>(points), tfmt("%s%d", std::string(name), points),
                       tfmt("只看道点 %d 的道痕", points)});
  }
  return pills;
}

Json filtered_marks(const Json& marks, int filter) {
  Json out = Json::array();
  if (!marks.is_array()) return out;
  // The filter for all is 0, so that value keeps every mark instead of looking for marks worth 0
  // points.
  for (const Json& m : marks)
    if (filter == POINT_FILTER_ALL || json::get_int(m, "points") == filter) out.push_back(m);
  return out;
}

EntryFrame entry_frame(double t) {
  EntryFrame f;
  const double bg = sine_in_out(t / ENTRY_BACKGROUND_FADE_DURATION);
  f.veil = 1 - bg;
  f.counter = bg;
  double start = ENTRY_BACKGROUND_FADE_DURATION;
  // The fades run one after another, with start moved on after each. The orbs begin at 0.35, 0.49,
  // 0.63, 0.77 and 0.91, the tier at 1.05 and the unlock at 1.27, ending at 1.49. At 0.42 the
  // first orb is halfway, at opacity 0.5.
  for (double& orb : f.orbs) {
    orb = sine_in_out((t - start) / ENTRY_AXIS_FADE_DURATION);
    start += ENTRY_AXIS_FADE_DURATION;
  }
  f.tier = sine_in_out((t - start) / ENTRY_UNLOCK_FADE_DURATION);
  start += ENTRY_UNLOCK_FADE_DURATION;
  f.unlock = sine_in_out((t - start) / ENTRY_UNLOCK_FADE_DURATION);
  // The small tolerance accepts a time that rounding has left just short of the total.
  f.done = t >= ENTRY_TOTAL_SECONDS - 1e-9;
  return f;
}

}  // namespace xianlu::DaoMarksScreenRules
