/*
 * Splits marks into epic and ordinary ones, builds the reveal queue, and prepares the pages a
 * viewer steps through. Queue items and pages share one art path scheme. For the viewer, catalogue
 * rows that qualify by points and existing art become pages, lit or locked according to a lookup
 * in the record of lit marks; the paging class then holds that list and a current index. Mark
 * lists and page lists that are not arrays give empty results instead of an error.
 */
#include "ui_rules/meta/dao_mark_epic_rules.h"

#include <algorithm>

#include "core/content.h"
#include "core/format.h"
#include "core/text.h"
#include "dao_marks/dao_mark_definitions.h"

namespace xianlu {
namespace {

bool is_art_id(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// An axis missing from AXIS_ORDER gets the list's length as its rank, so it sorts after the known
// axes.
std::size_t axis_rank(std::string_view axis) {
  const auto& order = DaoMarkDefinitions::AXIS_ORDER;
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), axis) - order.begin());
}

// The mark's `evidence` becomes the item's `summary`. No `subtitle` is set, so subline_text
// composes the line for such an item from axis, title and points.
Json mark_item(const Json& mark) {
  const std::string id = json::get_string(mark, "id");
  return Json{{"node_id", id},
              {"title", json::get_string(mark, "title")},
              {"axis", json::get_string(mark, "axis")},
              {"points", json::get_int(mark, "points", 0)},
              {"summary", json::get_string(mark, "evidence")},
              {"art_path", DaoMarkEpicRules::resolve_art_path(id)}};
}

}  // namespace

namespace DaoMarkEpicRules {

// The threshold is inclusive: by default a titled mark of exactly 30 points is epic. An entry that
// is not an object or has no title lands in toasts, so no array element is lost.
EpicMarkSplit split_epic_marks(const Json& entries, std::int64_t threshold) {
  EpicMarkSplit split;
  if (!entries.is_array()) return split;
  for (const Json& e : entries) {
    const bool epic = e.is_object() && json::get_int(e, "points", 0) >= threshold &&
                      !json::get_text(e, "title").empty();
    (epic ? split.epic : split.toasts).push_back(e);
  }
  return split;
}

// `dropped` counts unusable marks as well as those past the limit: five titled marks with
// max_count 3 give three items and dropped = 2. An unusable mark does not use up a place.
EpicQueue build_queue_payloads(const Json& marks, std::int64_t max_count) {
  EpicQueue queue;
  if (!marks.is_array()) return queue;
  for (const Json& m : marks) {
    if (!m.is_object() || json::get_text(m, "title").empty() ||
        static_cast<std::int64_t>(queue.items.size()) >= max_count) {
      ++queue.dropped;
      continue;
    }
    queue.items.push_back(mark_item(m));
  }
  return queue;
}

// The limit applies to marks only. Titled `linggen` cards pass through unchanged and uncapped, and
// untitled ones are left out without adding to `dropped`. Everything else, even a non-object, goes
// to build_queue_payloads, which decides whether it is usable.
EpicQueue build_mixed_queue(const Json& entries) {
  Json cards = Json::array();
  Json marks = Json::array();
  if (entries.is_array()) {
    for (const Json& e : entries) {
      if (e.is_object() && json::get_text(e, "kind") == "linggen") {
        if (!json::get_text(e, "title").empty()) cards.push_back(e);
      } else {
        marks.push_back(e);
      }
    }
  }
  EpicQueue queue = build_queue_payloads(marks, MAX_QUEUE);
  for (Json& item : queue.items) cards.push_back(std::move(item));
  queue.items = std::move(cards);
  return queue;
}

std::string resolve_art_path(std::string_view mark_id) {
  if (!is_art_id(mark_id)) return "";
  return std::string(ART_PREFIX) + std::string(mark_id) + std::string(ART_SUFFIX);
}

bool has_epic_art(std::string_view mark_id) {
  const std::string path = resolve_art_path(mark_id);
  return !path.empty() && ContentDir::exists(path);
}

Json epic_nodes_with_art() {
  std::vector<Json> rows;
  for (const Json& node : DaoMarkDefinitions::get_nodes()) {
    if (json::get_int(node, "points", 0) >= EPIC_POINTS && has_epic_art(json::get_text(node, "id")))
      rows.push_back(node);
  }
  // With unique ids the last key leaves no ties, so the page order does not depend on the
  // catalogue's own order.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const auto pa = json::get_int(a, "points", 0), pb = json::get_int(b, "points", 0);
    if (pa != pb) return pa > pb;
    const auto ra = axis_rank(json::get_text(a, "axis")), rb = axis_rank(json::get_text(b, "axis"));
    if (ra != rb) return ra < rb;
    return json::get_text(a, "id") < json::get_text(b, "id");
  });
  Json out = Json::array();
  for (Json& row : rows) out.push_back(std::move(row));
  return out;
}

std::string subline_text(const Json& item) {
  const std::string subtitle = json::get_string(item, "subtitle");
  if (!subtitle.empty()) return subtitle;
  return tfmt("%s·%s +%d", DaoMarkDefinitions::get_axis_label(json::get_text(item, "axis")),
              json::get_string(item, "title"), json::get_int(item, "points", 0));
}

// A width of 1080 gives 1080 - 48 - 6 = 1026. Zero or less returns 0, while any positive width
// gives at least 1, so a very narrow screen stays distinct from having no width.
int wrap_width(int screen_width) {
  if (screen_width <= 0) return 0;
  return std::max(1, screen_width - 2 * SCREEN_SIDE_MARGIN - WRAP_SLACK);
}

}  // namespace DaoMarkEpicRules

namespace DaoMarkArtPages {

std::string source_text(const Json& entry) {
  std::vector<std::string> parts;
  for (const char* key : {"character_name", "ending_title"}) {
    std::string part = text::trim(json::get_text(entry, key));
    if (!part.empty()) parts.push_back(std::move(part));
  }
  const std::int64_t age = json::get_int(entry, "age", 0);
  if (age > 0) parts.push_back(std::to_string(age) + " 岁");
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " · ") + part;
  return out;
}

// Locked pages are collected apart and appended at the end, which keeps both groups in the order
// of epic_nodes.
Json build_items(const Json& lit_marks, const Json& epic_nodes) {
  Json lit = Json::array();
  Json locked = Json::array();
  if (!epic_nodes.is_array()) return lit;
  for (const Json& node : epic_nodes) {
    const std::string id = json::get_string(node, "id");
    const std::string axis = json::get_string(node, "axis");
    const std::int64_t points = json::get_int(node, "points", 0);
    const std::string label = DaoMarkDefinitions::get_axis_label(axis);
    // Each page starts out locked, with its title hidden and the unlock hint as its line; a lit
    // record overwrites these fields below. `art_path` is filled in either way, so a reader of the
    // page must check `lit` before showing the picture.
    Json page{{"node_id", id},
              {"axis", axis},
              {"points", points},
              {"art_path", DaoMarkEpicRules::resolve_art_path(id)},
              {"lit", false},
              {"title", "???"},
              {"line", text::trim(json::get_text(node, "unlock_hint"))},
              {"subline", tfmt("%s·未留痕 +%d", label, points)},
              {"source", ""}};
    const Json* entry = lit_marks.is_object() ? json::find(lit_marks, id) : nullptr;
    // The id alone is not enough: a record that is empty or not an object leaves the page locked.
    if (entry && entry->is_object() && !entry->empty()) {
      std::string line = text::trim(json::get_text(*entry, "evidence"));
      // The record's own evidence comes first; the catalogue summary stands in when it is blank.
      if (line.empty()) line = text::trim(json::get_text(node, "summary"));
      page["lit"] = true;
      page["title"] = json::get_string(node, "title");
      page["line"] = line;
      page["subline"] = DaoMarkEpicRules::subline_text(node);
      page["source"] = source_text(*entry);
      lit.push_back(std::move(page));
    } else {
      locked.push_back(std::move(page));
    }
  }
  for (Json& page : locked) lit.push_back(std::move(page));
  return lit;
}

Json build_items(const Json& lit_marks) { return build_items(lit_marks, DaoMarkEpicRules::epic_nodes_with_art()); }

std::int64_t count_lit_pages(const Json& pages) {
  if (!pages.is_array()) return 0;
  return std::count_if(pages.begin(), pages.end(),
                       [](const Json& p) { return p.is_object() && json::get_bool(p, "lit", false); });
}

// The index is zero-based and clamped into the list: index 0 of 5 reads "1 / 5", and index 9 of 5
// reads "5 / 5".
std::string pager_text(std::int64_t index, std::int64_t total) {
  if (total <= 0) return "—";
  return std::to_string(std::clamp<std::int64_t>(index + 1, 1, total)) + " / " + std::to_string(total);
}

}  // namespace DaoMarkArtPages

DaoMarkArtViewerPaging::DaoMarkArtViewerPaging(Json pages, std::int64_t start_index)
    : pages_(pages.is_array() ? std::move(pages) : Json::array()) {
  // For an empty list count() - 1 is -1; the inner max raises the upper bound to 0, because
  // std::clamp needs a low bound that is not above the high one.
  index_ = std::clamp<std::int64_t>(start_index, 0, std::max<std::int64_t>(count() - 1, 0));
}

bool DaoMarkArtViewerPaging::step(int delta) {
  const std::int64_t target = index_ + delta;
  if (target < 0 || target >= count()) return false;
  index_ = target;
  return true;
}

const Json& DaoMarkArtViewerPaging::page() const {
  return empty() ? json::empty_object() : pages_[static_cast<std::size_t>(index_)];
}

std::string DaoMarkArtViewerPaging::title() const {
  return empty() ? std::string(DaoMarkArtPages::EMPTY_TITLE) : json::get_string(page(), "title");
}

bool DaoMarkArtViewerPaging::lit() const { return json::get_bool(page(), "lit", false); }

// Locked pages carry an art path too, so this check is what withholds it from the caller.
std::string DaoMarkArtViewerPaging::art_path() const { return lit() ? json::get_string(page(), "art_path") : ""; }

}  // namespace xianlu
