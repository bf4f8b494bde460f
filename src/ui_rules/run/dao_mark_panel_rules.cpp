/*
 * Holds the state behind the Dao-mark panel: which nodes are lit, which have come within reach,
 * and which of those have since failed or lapsed. detect_reach_change refreshes this from the
 * sources and compares it with the baseline of the previous call, so it has to run before the
 * filter, the row options, the counts and the hint, which read what it left. Nodes once within
 * reach are remembered, so they stay listed with a reason instead of vanishing. The ripple frame
 * at the end is a separate function of time alone.
 */
#include "ui_rules/run/dao_mark_panel_rules.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "data/origin_definitions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_reach_gates.h"

namespace xianlu {
namespace {

// An axis that is not in the order gets the position after the last one, so its nodes sort behind
// the known axes.
int panel_axis_position(std::string_view axis) {
  const auto& order = DaoMarkDefinitions::AXIS_ORDER;
  const auto it = std::find(order.begin(), order.end(), axis);
  return static_cast<int>(it - order.begin());
}

std::string panel_reach_state(const Json& reach, const std::string& id) {
  return json::get_string(json::get_object(reach, id), "state");
}

}  // namespace

void DaoMarkPanelState::_refresh_data(const Sources& sources) {
  const Json& character = sources.character;
  lit_ = Json::object();
  const Json nodes = json::get_object(sources.dao_mark_profile, "nodes");
  for (auto it = nodes.begin(); it != nodes.end(); ++it)
    if (it.value().is_object()) lit_[it.key()] = it.value();
  origin_id_ = json::get_string(character, "origin_id");

  // Works on a copy, so adding profile_counters leaves the caller's character untouched.
  Json snapshot = character.is_object() ? character : Json::object();
  const Json counters = json::get_object(sources.user_profile, "meta_counters");
  snapshot["profile_counters"] = counters;
  progress_ = DaoMarkEvaluator::build_mark_progress(snapshot);
  Json reach = DaoMarkEvaluator::build_mark_reach_revealed(snapshot, REACH_REVEAL_COUNT);

  std::set<std::string> tags;
  for (const Json& tag : json::get_array(snapshot, "tags"))
    if (tag.is_string()) tags.insert(tag.get<std::string>());

  // The revealed reach can drop a node that was listed earlier. Such a node is put back: as failed
  // with the evaluator's reason if the full reach says so, otherwise as lapsed.
  if (!latched_.empty()) {
    const Json full = DaoMarkEvaluator::build_mark_reach(snapshot);
    for (auto it = latched_.begin(); it != latched_.end(); ++it) {
      if (reach.contains(it.key())) continue;
      const Json whole = json::get_object(full, it.key());
      if (json::get_string(whole, "state") == "failed") {
        reach[it.key()] = Json{{"state", "failed"}, {"reason", json::get_string(whole, "reason")}};
      } else {
        reach[it.key()] = Json{{"state", "lapsed"}, {"reason", _lapsed_reason(it.key(), tags)}};
      }
    }
  }
  // Lapsed entries do not overwrite the latch, which keeps the entry from before the lapse. The
  // key stays in either case, and that is what brings the row back on later refreshes.
  for (auto it = reach.begin(); it != reach.end(); ++it)
    if (json::get_string(it.value(), "state") != "lapsed") latched_[it.key()] = it.value();
  reach_ = std::move(reach);
  // Has to follow the lapse reasons above, which compare the new tags with those of the previous
  // refresh.
  last_tags_ = std::move(tags);
}

std::string DaoMarkPanelState::_lapsed_reason(std::string_view node_id,
                                              const std::set<std::string>& current_tags) const {
  std::string named;
  for (const std::string& tag : DaoMarkReachGates::get_trigger_tags(node_id)) {
    // Names only trigger tags held at the previous refresh and gone now. With A and B as triggers,
    // both held before and only B left, the result is "不再持有「A」".
    if (!last_tags_.count(tag) || current_tags.count(tag)) continue;
    if (!named.empty()) named += "、";
    named += "「" + tag + "」";
  }
  if (named.empty()) return std::string(LAPSED_NO_TAG);
  return tfmt("不再持有%s", named);
}

bool DaoMarkPanelState::_reach_differs(const Json& baseline, const Json& now) {
  for (auto it = now.begin(); it != now.end(); ++it) {
    if (!baseline.contains(it.key())) return true;
    const std::string state = json::get_string(it.value(), "state");
    // Besides new nodes, only a turn to failed or lapsed counts as a difference; a node that
    // recovers does not.
    if (state != panel_reach_state(baseline, it.key()) && (state == "failed" || state == "lapsed")) return true;
  }
  return false;
}

bool DaoMarkPanelState::detect_reach_change(const Sources& sources) {
  const Json baseline = baseline_;
  const bool primed = primed_;
  _refresh_data(sources);
  // The first call just sets the baseline. Without this, every node already within reach would be
  // marked as newly reached.
  if (!primed) {
    baseline_ = reach_;
    primed_ = true;
    return false;
  }
  const bool changed = _reach_differs(baseline, reach_);
  // Ids add up across calls, so a node keeps its mark after later refreshes that bring nothing
  // new.
  for (auto it = reach_.begin(); it != reach_.end(); ++it)
    if (!baseline.contains(it.key())) triggered_recent_.insert(it.key());
  baseline_ = reach_;
  return changed;
}

Json DaoMarkPanelState::_filtered_nodes() const {
  std::vector<std::string> exclusive;
  if (active_tab_ == TAB_ORIGIN) exclusive = DaoMarkDefinitions::get_origin_exclusive_nodes(origin_id_);
  Json out = Json::array();
  for (const Json& node : DaoMarkDefinitions::NODES()) {
    const std::string id = json::get_string(node, "id");
    // Lit nodes are left out under every tab; the tests below narrow the rest for the origin and
    // reachable tabs.
    if (id.empty() || lit_.contains(id)) continue;
    if (active_tab_ == TAB_ORIGIN && std::find(exclusive.begin(), exclusive.end(), id) == exclusive.end()) continue;
    if (active_tab_ == TAB_REACHABLE && !reach_.contains(id)) continue;
    out.push_back(node);
  }
  _sort_nodes(out);
  return out;
}

void DaoMarkPanelState::_sort_nodes(Json& nodes) const {
  const bool pin = active_tab_ == TAB_REACHABLE;
  // Newly reached nodes come first, but only in the reachable tab; then axis order, then fewer
  // points, then id. The final id comparison makes the order the same whatever order the nodes
  // came in.
  std::stable_sort(nodes.begin(), nodes.end(), [&](const Json& a, const Json& b) {
    const std::string ida = json::get_string(a, "id"), idb = json::get_string(b, "id");
    if (pin) {
      const bool ra = triggered_recent_.count(ida) > 0, rb = triggered_recent_.count(idb) > 0;
      if (ra != rb) return ra;
    }
    const int xa = panel_axis_position(json::get_text(a, "axis")), xb = panel_axis_position(json::get_text(b, "axis"));
    if (xa != xb) return xa < xb;
    const std::int64_t pa = json::get_int(a, "points"), pb = json::get_int(b, "points");
    if (pa != pb) return pa < pb;
    return ida < idb;
  });
}

DaoMarkNodeRowRules::RowOptions DaoMarkPanelState::_row_options(const Json& node) const {
  const std::string id = json::get_string(node, "id");
  DaoMarkNodeRowRules::RowOptions options;
  // Rows come from _filtered_nodes, which has already dropped the lit nodes.
  options.unlocked = false;
  options.description = DaoMarkNodeRowRules::build_description(node, false);
  options.progress_text = json::get_string(json::get_object(progress_, id), "text");
  const Json entry = json::get_object(reach_, id);
  const std::string state = json::get_string(entry, "state");
  options.failed = state == "failed";
  options.lapsed = state == "lapsed";
  if (options.failed || options.lapsed) options.fail_note = json::get_string(entry, "reason");
  options.just_reached = triggered_recent_.count(id) > 0;
  return options;
}

DaoMarkPanelState::RowCounts DaoMarkPanelState::count_rows(const Json& rows) const {
  RowCounts counts;
  for (const Json& node : rows) {
    const std::string id = json::get_string(node, "id");
    ++counts.shown;
    const std::string state = panel_reach_state(reach_, id);
    if (state == "failed") ++counts.failed;
    if (state == "lapsed") ++counts.lapsed;
    // Independent of the state counts: a node that was newly reached and has since failed counts
    // in both.
    if (triggered_recent_.count(id)) ++counts.just_reached;
  }
  return counts;
}

std::string DaoMarkPanelState::_tab_hint(const RowCounts& counts) const {
  if (active_tab_ == TAB_ORIGIN) {
    std::string name = json::get_string(OriginDefinitions::get_definition(origin_id_), "name");
    if (name.empty()) name = origin_id_;
    const auto total = static_cast<std::int64_t>(DaoMarkDefinitions::get_origin_exclusive_nodes(origin_id_).size());
    return tfmt("%s·专属道痕｜未点亮 %d / 共 %d", name, counts.shown, total);
  }
  if (active_tab_ == TAB_REACHABLE) {
    std::vector<std::string> notes;
    if (counts.just_reached > 0) notes.push_back(tfmt("新开 %d 已置顶", counts.just_reached));
    if (counts.failed > 0) notes.push_back(tfmt("已断 %d", counts.failed));
    if (counts.lapsed > 0) notes.push_back(tfmt("条件已失 %d", counts.lapsed));
    std::string suffix;
    // Two newly reached and one failed give "（新开 2 已置顶 · 已断 1）"; with no notes the brackets are
    // left out as well.
    for (const std::string& n : notes) suffix += (suffix.empty() ? "" : " · ") + n;
    if (!suffix.empty()) suffix = "（" + suffix + "）";
    return tfmt("此生可达·本局已现者｜未点亮 %d 枚%s", counts.shown, suffix);
  }
  return tfmt("尚待点亮｜未点亮 %d / 共 %d", counts.shown, static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()));
}

// Returns true only when the tab really changed; pressing the current tab or passing an unknown
// name leaves the state alone.
bool DaoMarkPanelState::_on_tab_pressed(std::string_view tab) {
  if (tab == active_tab_) return false;
  if (std::find(std::begin(TAB_ORDER), std::end(TAB_ORDER), tab) == std::end(TAB_ORDER)) return false;
  active_tab_ = std::string(tab);
  return true;
}

DaoMarkPanelState::PanelSize DaoMarkPanelState::_apply_responsive_layout(double screen_width, double screen_height) {
  PanelSize size;
  if (screen_width <= 0) return size;
  // The minimum width is applied before the maximum, so a narrow screen still gets
  // CONTENT_MIN_WIDTH even where that exceeds the space between the margins.
  size.panel_width = static_cast<int>(
      std::min<double>(PANEL_MAX_WIDTH, std::max<double>(CONTENT_MIN_WIDTH, screen_width - PANEL_SIDE_MARGIN)));
  // Here the minimum is applied last: on a screen too short for the 300 taken off, the list keeps
  // SCROLL_MIN_HEIGHT.
  size.list_height = static_cast<int>(
      std::max<double>(SCROLL_MIN_HEIGHT, std::min<double>(SCROLL_MAX_HEIGHT, screen_height - 300)));
  size.applied = true;
  return size;
}

namespace DaoMarkIconRippleRules {

std::vector<Circle> frame(double t) {
  std::vector<Circle> out;
  if (t < 0.0 || t >= DURATION) return out;
  if (t < FLASH_SECONDS) {
    // f falls from 1 to 0 over the flash. The radius grows evenly while the alpha falls with the
    // square of f, so halfway through a quarter of FLASH_ALPHA is left.
    const double f = 1.0 - t / FLASH_SECONDS;
    const double r = FLASH_RADIUS_START + (1.0 - f) * FLASH_RADIUS_SPAN;
    const double a = f * f * FLASH_ALPHA;
    out.push_back({true, r, 0.0, 0.6 * a});
    out.push_back({true, 0.86 * r, 0.0, a});
  }
  for (int i = 0; i < RIPPLE_COUNT; ++i) {
    // Ring i starts i launch gaps after the first, and p is its share of its own period. Rings not
    // yet launched or already finished are skipped, so several can overlap in one frame.
    const double p = (t - RIPPLE_LAUNCH_GAP * i) / RIPPLE_PERIOD;
    if (p < 0.0 || p >= 1.0) continue;
    out.push_back({false, RIPPLE_RADIUS_START + RIPPLE_RADIUS_SPAN * p, RIPPLE_WIDTH_START + RIPPLE_WIDTH_SPAN * p,
                   std::pow(1.0 - p, RIPPLE_FADE_EXPONENT) * RIPPLE_ALPHA});
  }
  return out;
}

}  // namespace DaoMarkIconRippleRules

}  // namespace xianlu
