/*
 * Turns game state into flat lists of pills for the tag row and the possession row. Each row
 * builder collects entries, sorts them by rarity and hands them to assemble_row, which cuts the
 * list either at a fixed limit or by a simulated line flow. The flow first lays out the entries
 * alone; if some are left over, it lays out ever fewer of them until the "+N" pill has a place as
 * well. The free functions keep nothing between calls, so a row depends on the arguments and the
 * state passed in.
 */
#include "ui_rules/run/character_pill_rows.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/talent_definitions.h"
#include "state/game_state.h"
#include "ui_rules/kit/inventory_tooltip.h"

namespace xianlu::CharacterPillRows {

namespace {

// Lays `widths` out from the start of line 0; the line the walk ends on and
// its x, or `lines` when an entry did not fit.
struct Walk {
  std::size_t kept = 0;
  int line = 0;
  double x = 0.0;
};

Walk walk(const std::vector<double>& widths, std::size_t count, double row_width, double gap, int lines) {
  Walk w;
  for (std::size_t i = 0; i < count; ++i) {
    // x already includes the gap after the last entry, so this tests the entry's right edge
    // without a trailing gap. With a row of 720, a gap of 10 and widths of 220, entries start at
    // 0, 230 and 460, and the fourth would end at 910 and wraps. The x > 0 test lets an entry
    // wider than the row stand alone on a line instead of leaving an empty line before it.
    if (w.x > 0.0 && w.x + widths[i] > row_width) {
      ++w.line;
      w.x = 0.0;
    }
    // Returns before counting entry i, so kept is also the index of the first entry that did not
    // fit.
    if (w.line >= lines) return w;
    ++w.kept;
    w.x += widths[i] + gap;
  }
  return w;
}

IdentityPillEntry plain_pill(std::string_view text, std::string_view kind, std::string_view tooltip) {
  IdentityPillEntry e;
  e.name = std::string(text);
  e.text = e.name;
  e.kind = std::string(kind);
  e.tooltip = std::string(tooltip);
  return e;
}

// The label has to stay the same string that clamp_overflow_rows measures, "+" and the count, or
// the reserved width no longer matches the pill. A kind other than "tags" gets the possessions
// tooltip.
IdentityPillEntry overflow_pill(int count, std::string_view overflow_kind) {
  const std::string_view tip = overflow_kind == "tags" ? TAGS_OVERFLOW_TOOLTIP : POSSESSIONS_OVERFLOW_TOOLTIP;
  IdentityPillEntry e = plain_pill(tfmt("+%d", count), "summary", tfmt(tip, count));
  e.overflow_count = count;
  e.overflow_kind = std::string(overflow_kind);
  return e;
}

// The type tests come first because get<std::string>() throws on a value that is not a string;
// such elements simply never match.
bool holds_tag(const Json& tags, std::string_view name) {
  if (!tags.is_array()) return false;
  return std::any_of(tags.begin(), tags.end(), [&](const Json& t) { return t.is_string() && t.get<std::string>() == name; });
}

}  // namespace

int estimate_pill_width(std::string_view text) {
  const auto chars = static_cast<int>(text::length(text));
  // One character gives 42, raised to 54; three give 82; ten give 222, cut to 220.
  return std::clamp(PILL_WIDTH_PADDING + PILL_WIDTH_PER_CHAR * chars, PILL_WIDTH_MIN, PILL_WIDTH_MAX);
}

void sort_by_rarity_and_recent(std::vector<IdentityPillEntry>& entries) {
  Json keys = Json::array();
  // The rarity table sorts JSON keys, not pills, so each key carries its entry's index to find the
  // way back.
  for (std::size_t i = 0; i < entries.size(); ++i)
    keys.push_back(Json{{"rarity", entries[i].rarity},
                        {"obtained_at", entries[i].obtained_at},
                        {"name", entries[i].name},
                        {"index", i}});
  std::vector<IdentityPillEntry> sorted;
  sorted.reserve(entries.size());
  // Entries are moved out by index, which relies on the table returning each key exactly once: a
  // repeated index would read an emptied entry, and a missing one would lose its pill.
  for (const Json& k : RarityTable::sort_by_rarity_and_recent(keys))
    sorted.push_back(std::move(entries[static_cast<std::size_t>(json::get_int(k, "index"))]));
  entries = std::move(sorted);
}

FlowFit collect_flow_visible(const std::vector<std::string>& names, double row_width, double gap, int lines,
                             const WidthMeasurer& measure) {
  const double width = row_width > 0.0 ? row_width : UNLAID_ROW_WIDTH;
  // Calling an empty std::function throws, so an unset measurer falls back to the estimate. The
  // conditional yields a temporary, which the reference keeps alive until the function returns.
  const WidthMeasurer& m = measure ? measure : WidthMeasurer(estimate_pill_width);
  std::vector<double> widths;
  widths.reserve(names.size());
  for (const std::string& n : names) widths.push_back(m(n));

  const Walk first = walk(widths, widths.size(), width, gap, lines);
  // When everything fits there is no overflow pill, so no room is reserved for one.
  if (first.kept == widths.size()) return {widths.size(), 0};
  return clamp_overflow_rows(widths, first.kept, width, gap, lines, m);
}

FlowFit clamp_overflow_rows(const std::vector<double>& widths, std::size_t kept_by_walk, double row_width, double gap,
                            int lines, const WidthMeasurer& measure) {
  const double width = row_width > 0.0 ? row_width : UNLAID_ROW_WIDTH;
  const WidthMeasurer& m = measure ? measure : WidthMeasurer(estimate_pill_width);
  // Make room for the overflow pill, one entry at a time.
  std::size_t kept = std::min(kept_by_walk, widths.size());
  kept = kept > 0 ? kept - 1 : 0;
  int count = static_cast<int>(widths.size() - kept);
  // kept + count equals widths.size() on each pass. The pill is measured again each time because
  // its text can grow: by the estimate "+9" takes 62 and "+10" takes 82.
  while (true) {
    const Walk w = walk(widths, kept, width, gap, lines);
    const double pill = m("+" + std::to_string(count));
    int line = w.line;
    if (w.x > 0.0 && w.x + pill > width) ++line;
    // kept == 0 ends the loop even if the pill does not fit, which also stops the unsigned kept
    // from wrapping below zero.
    if (line < lines || kept == 0) break;
    --kept;
    ++count;
  }
  return {kept, count};
}

std::vector<IdentityPillEntry> assemble_row(const std::vector<IdentityPillEntry>& pinned,
                                            const std::vector<IdentityPillEntry>& entries, const RowLayout& layout,
                                            int lines, std::string_view overflow_kind) {
  std::vector<IdentityPillEntry> row;
  // Under a limit no width is measured. Two pinned pills, ten entries and a limit of 4 give 2 + 4
  // pills and a "+6".
  if (layout.limit > 0) {
    row = pinned;
    const std::size_t limit = static_cast<std::size_t>(layout.limit);
    row.insert(row.end(), entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(std::min(limit, entries.size())));
    if (entries.size() > limit) row.push_back(overflow_pill(static_cast<int>(entries.size() - limit), overflow_kind));
    return row;
  }
  // In the fit the pinned pills take their places like any other entry.
  std::vector<IdentityPillEntry> all = pinned;
  // Pinned pills go first because the fit drops from the end, so they are the last to go; those
  // that are dropped count towards "+N" too.
  all.insert(all.end(), entries.begin(), entries.end());
  std::vector<std::string> names;
  for (const IdentityPillEntry& e : all) names.push_back(e.name);
  const FlowFit fit = collect_flow_visible(names, layout.row_width, layout.gap, lines, layout.measure);
  row.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(fit.kept));
  if (fit.overflow > 0) row.push_back(overflow_pill(fit.overflow, overflow_kind));
  return row;
}

std::vector<IdentityPillEntry> identity_tag_entries(const GameState& state, const Json& summary) {
  std::vector<IdentityPillEntry> out;
  const Json& tags = json::array_ref(summary, "tags");
  const std::string talent_tag = text::trim(json::get_text(summary, "talent_tag"));
  if (!talent_tag.empty() && json::get_bool(summary, "dao_initiated")) {
    std::string name = talent_tag;
    const std::string root = TalentDefinitions::talent_root_display(json::object_ref(summary, "talent_root"));
    // The root's display replaces the talent's name unless the state reports a hidden root that
    // the tags do not hold. So with a hidden root the outcome is either the talent's own name or,
    // when the root is held as a tag, no talent pill at all.
    if (!root.empty() && root != talent_tag && !(state.is_tianjiao_hidden_root() && !holds_tag(tags, root))) name = root;
    // A root display the character holds as a tag is shown by that tag.
    if (name == talent_tag || !holds_tag(tags, name)) {
      // Tooltip and rarity are looked up by talent_tag even when the pill shows the root's name.
      IdentityPillEntry e = plain_pill(name, "identity", json::get_text(TalentDefinitions::get_definition(talent_tag),
                                                                         "short_description"));
      e.identity_kind = "talent";
      e.rarity = TalentDefinitions::get_rarity(talent_tag);
      out.push_back(std::move(e));
    }
  }
  const std::string title = text::trim(json::get_text(json::object_ref(summary, "dao_title"), "name"));
  if (!title.empty()) {
    std::string own = json::get_string(summary, "name");
    if (own.empty()) own = "无名";
    IdentityPillEntry e = plain_pill(title, "identity", "修行名号\n本名：" + own + "\n道号：" + title);
    e.identity_kind = "dao_title";
    e.rarity = state.get_dao_title_rarity();
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<IdentityPillEntry> tag_row(const GameState& state, const Json& summary, const RowLayout& layout) {
  const std::vector<IdentityPillEntry> identity = identity_tag_entries(state, summary);
  const InventoryTooltip tooltips(state);
  std::vector<IdentityPillEntry> entries, pinned;
  for (const GameState::TagEntry& tag : state.get_tag_entries()) {
    // A tag with the same name as an identity pill is left out, otherwise the row would show that
    // name twice.
    const bool replaced = std::any_of(identity.begin(), identity.end(),
                                      [&](const IdentityPillEntry& i) { return i.name == tag.name; });
    if (replaced) continue;
    IdentityPillEntry e = plain_pill(tag.name, "tag", tooltips.tag_tooltip(tag.name));
    e.text = state.format_tag_pill_label(tag.name);
    e.rarity = tag.rarity.empty() ? "white" : tag.rarity;
    e.obtained_at = tag.obtained_at;
    entries.push_back(std::move(e));
  }
  // The Dao title is pinned and skips the sort, while the talent pill is sorted among the tags.
  // Its obtained_at stays 0, so it ranks behind later gains of the same rarity.
  for (const IdentityPillEntry& i : identity) (i.identity_kind == "dao_title" ? pinned : entries).push_back(i);
  sort_by_rarity_and_recent(entries);
  if (entries.empty() && pinned.empty()) return {plain_pill(EMPTY_TAGS_TEXT, "empty", EMPTY_TOOLTIP)};
  return assemble_row(pinned, entries, layout, MAX_TAG_ROWS, "tags");
}

std::vector<IdentityPillEntry> possession_row(const GameState& state, const RowLayout& layout) {
  const InventoryTooltip tooltips(state);
  std::vector<IdentityPillEntry> entries;
  for (const Json& p : state.get_possessions()) {
    // Malformed items are skipped before the empty test below, so a list holding nothing else
    // still shows the empty pill.
    if (!p.is_object()) continue;
    IdentityPillEntry e = plain_pill(GameState::get_possession_display_name(p), "item", tooltips.possession_tooltip(p));
    const std::string rarity = GameState::get_possession_rarity(p);
    e.rarity = rarity.empty() ? "white" : rarity;
    e.obtained_at = json::get_int(p, "obtained_at");
    entries.push_back(std::move(e));
  }
  if (entries.empty()) return {plain_pill(EMPTY_POSSESSIONS_TEXT, "empty", EMPTY_TOOLTIP)};
  sort_by_rarity_and_recent(entries);
  return assemble_row({}, entries, layout, MAX_POSSESSION_ROWS, "possessions");
}

void DisplayLimits::set_display_item_limits(int tag_limit, int possession_limit) {
  tags = std::max(0, tag_limit);
  possessions = std::max(0, possession_limit);
}

}  // namespace xianlu::CharacterPillRows
