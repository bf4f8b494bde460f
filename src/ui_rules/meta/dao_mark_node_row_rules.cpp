/*
 * Works out the full look of a mark card from a catalogue row, its axis and the caller's options.
 * make_row first reduces the option flags to one state, then takes tint, colours and status text
 * from that state, while the title, axis line, fail note and run row read the options directly.
 * The description is composed separately and passed in through those options. Sorting and the
 * search for the life that earned a mark are independent helpers that work on records and keep no
 * state.
 */
#include "ui_rules/meta/dao_mark_node_row_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/format.h"
#include "core/text.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {

using Rules = DaoMarkNodeRowRules;

struct StateStyle {
  Rules::Rgba tint;
  const char* title_color;  // nullptr: the lightened axis colour
  const char* status_color;
};

// `unlit` leaves the switch for the final return, so a value outside the enum gets that style too.
// Its text colours equal those of `in_progress`; only the tint tells the two apart.
StateStyle style_of(Rules::State state) {
  switch (state) {
    case Rules::State::lit: return {{1, 1, 1, 1}, nullptr, nullptr};
    case Rules::State::failed: return {{1.08, 0.62, 0.62, 0.86}, "#C98B80", "#C2706A"};
    case Rules::State::lapsed: return {{1.04, 0.8, 0.66, 0.86}, "#D0A084", "#C9956C"};
    case Rules::State::just_reached: return {{1.0, 0.98, 0.88, 0.96}, "#E8C87A", "#E0B96A"};
    case Rules::State::in_progress: return {{0.94, 0.92, 0.86, 0.94}, "#B9B0A0", "#7F8492"};
    case Rules::State::unlit: break;
  }
  return {{0.74, 0.74, 0.74, 0.78}, "#B9B0A0", "#7F8492"};
}

// Accepts only the seven-character "#RRGGBB" form. On false, rgb may be untouched or partly
// written, so callers must not read it.
bool parse_rgb(const std::string& color, int rgb[3]) {
  if (color.size() != 7 || color[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    unsigned value = 0;
    if (std::sscanf(color.c_str() + 1 + 2 * i, "%2x", &value) != 1) return false;
    rgb[i] = static_cast<int>(value);
  }
  return true;
}

// Puts the alpha byte in front and skips the leading '#' of the input: "#F0D58C" with 0.72 gives
// lround(183.6) = 184, hence "#B8F0D58C". The colour must start with '#' and is not checked here.
std::string with_alpha(const std::string& color, double alpha) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%s", static_cast<int>(std::lround(alpha * 255)), color.c_str() + 1);
  return buf;
}

}  // namespace

std::string DaoMarkNodeRowRules::get_axis_color(const std::string& axis) {
  static const std::vector<std::pair<const char*, const char*>> COLORS = {
      {"dao_heart", "#F0D58C"}, {"obsession", "#D4789B"}, {"karma", "#53C6B8"},
      {"fame", "#8BB6F2"},      {"fate", "#B692F6"},
  };
  for (const auto& [known, color] : COLORS)
    if (axis == known) return color;
  return DEFAULT_AXIS_COLOR;
}

// Each channel covers `fraction` of its distance to 255: "#F0D58C" with 0.2 becomes "#F3DDA3",
// since 240 + 3 = 243, 213 + 8.4 rounds to 221 and 140 + 23 = 163. A colour that cannot be parsed
// comes back unchanged. Keep the fraction within 0..1, or a channel may no longer fit two hex
// digits.
std::string DaoMarkNodeRowRules::lighten(const std::string& color, double fraction) {
  int rgb[3];
  if (!parse_rgb(color, rgb)) return color;
  char buf[8];
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::lround(rgb[i] + (255 - rgb[i]) * fraction));
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", out[0], out[1], out[2]);
  return buf;
}

std::string DaoMarkNodeRowRules::build_description(const Json& node, bool unlocked) {
  std::vector<std::string> parts;
  const std::string summary = text::trim(json::get_string(node, "summary"));
  const std::string hint = text::trim(json::get_string(node, "unlock_hint"));
  // An unlit mark keeps its summary to itself.
  if (unlocked && !summary.empty()) parts.push_back(summary);
  if (!hint.empty()) parts.push_back(hint);
  if (parts.empty()) return "继续经历相关事件与终局，留下对应命运证据后点亮。";
  return parts.size() == 1 ? parts[0] : parts[0] + "\n" + parts[1];
}

DaoMarkNodeRowRules::RowLook DaoMarkNodeRowRules::make_row(const Json& node, const std::string& axis,
                                                           const RowOptions& o) {
  RowLook s;
  // The order is the precedence when several flags are set: a lit mark stays lit even if failed or
  // lapsed is also given, and progress text decides the state only when no flag does.
  if (o.unlocked) s.state = State::lit;
  else if (o.failed) s.state = State::failed;
  else if (o.lapsed) s.state = State::lapsed;
  else if (o.just_reached) s.state = State::just_reached;
  else if (!o.progress_text.empty()) s.state = State::in_progress;
  else s.state = State::unlit;

  const std::string axis_color = get_axis_color(axis);
  const StateStyle style = style_of(s.state);
  s.tint = style.tint;
  s.title_color = style.title_color ? style.title_color : lighten(axis_color, 0.2);
  s.status_color = style.status_color ? style.status_color : lighten(axis_color, 0.22);
  switch (s.state) {
    case State::lit: s.status = "已点亮"; break;
    case State::failed: s.status = "无法达成"; break;
    case State::lapsed: s.status = "条件已失"; break;
    case State::just_reached: s.status = o.progress_text.empty() ? "刚触发" : "刚触发 · " + o.progress_text; break;
    case State::in_progress: s.status = o.progress_text; break;
    case State::unlit: s.status = "未点亮"; break;
  }
  s.title = tfmt("%s +%d", o.unlocked ? json::get_string(node, "title") : std::string("???"),
                 json::get_int(node, "points"));
  s.summary = o.description;
  s.summary_body_style = o.unlocked;
  s.axis_width = o.unlocked ? 3 : 1;
  s.axis_color = with_alpha(axis_color, o.unlocked ? 0.72 : 0.28);

  s.tooltip = o.description;
  // The note's presence alone shows the fail line, whatever the state; `failed` only chooses
  // between the two wordings and colours. The tooltip then repeats the note below the description.
  if (!o.fail_note.empty()) {
    const std::string prefix = o.failed ? "此路已断" : "条件已失";
    s.fail_visible = true;
    s.fail_text = tfmt("%s：%s", prefix, o.fail_note);
    s.fail_color = o.failed ? "#C98B80" : "#C9956C";
    s.tooltip = tfmt("%s\n%s：%s", o.description, prefix, o.fail_note);
  }
  // A run source appears only on a lit card and only when the record holds something, so the empty
  // object from archived_run_source hides it.
  s.source_visible = o.show_source && o.unlocked && o.source.is_object() && !o.source.empty();
  if (s.source_visible) s.source_label = json::get_string(o.source, "label");
  s.art_visible = o.show_art && o.unlocked && o.has_art_action;
  s.run_row_visible = s.source_visible || s.art_visible;
  return s;
}

// Being a key in lit_nodes is what counts as lit; the value is not looked at. Points rise within
// each group, and equal points keep their previous order because the sort is stable. If lit_nodes
// is not an object, all nodes count as unlit.
void DaoMarkNodeRowRules::sort_nodes(Json& nodes, const Json& lit_nodes) {
  if (!nodes.is_array()) return;
  auto lit = [&](const Json& n) { return lit_nodes.is_object() && lit_nodes.contains(json::get_string(n, "id")); };
  std::stable_sort(nodes.begin(), nodes.end(), [&](const Json& a, const Json& b) {
    const bool la = lit(a), lb = lit(b);
    if (la != lb) return la;
    return json::get_int(a, "points") < json::get_int(b, "points");
  });
}

// Returns at the first match of the backward walk. The result carries a label for the card and a
// copy of the whole archive entry, so it stays valid after the local list is gone.
Json DaoMarkNodeRowRules::archived_run_source(SaveManager& saves, const std::string& node_id) {
  const Json entries = saves.archive_store().get_archived_endings();
  if (!entries.is_array()) return Json::object();
  // Newest first: the walk from the back finds the oldest life that earned it.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Json& entry = *it;
    if (!entry.is_object() || entry.empty()) continue;
    bool earned = false;
    for (const Json& mark : json::array_ref(entry, "dao_marks_earned"))
      if (mark.is_object() && json::get_string(mark, "id") == node_id) earned = true;
    if (!earned) continue;
    // An entry without a character or ending still yields a source, with the label built from
    // empty records.
    const Json character = entry.contains("character") ? entry["character"] : Json::object();
    const Json ending = entry.contains("ending") ? entry["ending"] : Json::object();
    return Json{{"label", tfmt("%s · %s · %d 岁", GameState::resolve_display_name(character),
                               json::get_string(ending, "title"), json::get_int(character, "age"))},
                {"entry", entry}};
  }
  return Json::object();
}

}  // namespace xianlu
