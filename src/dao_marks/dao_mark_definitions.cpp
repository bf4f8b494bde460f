/*
 * Joins the compiled mark tables with their JSON words into one catalogue, built on first use and
 * then only read. Row lookups, point sums and rewards work from that catalogue or from constants,
 * while the normalizers turn loose axis and signal text into the exact names the tables hold, or
 * into an empty string. The divine-ability tag names are the one part that can change: they are
 * read lazily from a content file into a list, and a hashed set is laid over that list. The list
 * must therefore be filled before the set and emptied together with it.
 */
#include "dao_marks/dao_mark_definitions.h"

#include <unordered_map>
#include <unordered_set>

#include "core/content.h"
#include "core/log.h"
#include "core/text_key_hash.h"
#include "dao_marks/dao_mark_tables.h"

namespace xianlu::DaoMarkDefinitions {

namespace {

constexpr const char* SHENTONG_FILE = "assets/data/v19/shentong.json";

// A tag_count row says which tag list to count through `source`; any other kind is written as a
// counter, found by `scope` and `name`. Readers must look at `kind` first, because the keys of the
// other form are absent.
Json progress_record(const tables::ProgressRow& p) {
  Json progress = Json::object();
  progress["kind"] = std::string(p.kind);
  if (p.kind == "tag_count") {
    progress["source"] = std::string(p.source);
  } else {
    progress["scope"] = std::string(p.scope);
    progress["name"] = std::string(p.name);
  }
  progress["min"] = p.min;
  progress["label"] = std::string(p.label);
  return progress;
}

// The text rows by id; the first row of an id wins. A text that does not
// parse leaves every row without words, and says so in the log.
std::unordered_map<std::string, Json> text_rows() {
  std::unordered_map<std::string, Json> texts;
  JsonRead read = parse_json_text(tables::texts_json());
  if (!read.ok() || !read.value.is_array()) {
    logf("DaoMarkDefinitions: 道痕文本读不出 (%s) %s", read_status_name(read.status), read.error);
    return texts;
  }
  for (const Json& t : read.value)
    if (t.is_object()) texts.emplace(json::get_string(t, "id"), t);
  return texts;
}

// Row order is that of mark_row_entries(), and index-based users of the catalogue depend on it
// staying fixed. A mark without a text row is still listed, with blank title, summary and hint.
Json build_nodes() {
  const std::unordered_map<std::string, Json> texts = text_rows();
  Json nodes = Json::array();
  for (const auto& r : tables::mark_row_entries()) {
    Json row = Json::object();
    row["id"] = std::string(r.id);
    row["axis"] = std::string(r.axis);
    row["points"] = r.points;
    auto text = texts.find(std::string(r.id));
    // Declared in the loop body because `words` may refer to it until the row is finished.
    const Json none = Json::object();
    const Json& words = text == texts.end() ? none : text->second;
    row["title"] = json::get_string(words, "title");
    row["summary"] = json::get_string(words, "summary");
    row["unlock_hint"] = json::get_string(words, "unlock_hint");
    // This scan does not stop at a match, so with two progress rows for one id the later one
    // stands, the reverse of the text rows. The anchor scan below behaves the same way.
    for (const auto& p : tables::progress_rows())
      if (p.id == r.id) row["progress_spec"] = progress_record(p);
    for (const auto& a : tables::anchor_rows())
      if (a.id == r.id)
        row["counter_anchor"] = Json{{"scope", std::string(a.scope)},
                                     {"name", std::string(a.name)},
                                     {"min", a.min}};
    nodes.push_back(std::move(row));
  }
  return nodes;
}

// Characters of code 32 or below go at both ends; a full-width space stays.
std::string_view trim_control(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// text is not an axis id.
const std::span<const std::string_view>* signals_of(std::string_view axis) {
  for (const auto& entry : SIGNALS_BY_AXIS)
    if (entry.axis == axis) return &entry.signals;
  return nullptr;
}

// The divine-ability tag names, and a hashed set of views of them made once
// the list is whole.
struct ShentongNames {
  std::vector<std::string> list;
  TextViewSet set;
};

ShentongNames& shentong_cache() {
  static ShentongNames cache;
  return cache;
}

}  // namespace

const Json& NODES() {
  static const Json nodes = build_nodes();
  return nodes;
}

Json get_nodes() { return NODES(); }

Json get_node(std::string_view node_id) {
  const Json* row = find_node(node_id);
  return row ? *row : Json::object();
}

// Both the view keys and the row pointers lead into the static NODES() value. They hold because
// that value is never altered after it is built.
const Json* find_node(std::string_view node_id) {
  // The profile asks once per stored mark at every save: the rows by id, the
  // first row of an id winning as a walk of the list would.
  static const std::unordered_map<std::string_view, const Json*> by_id = [] {
    std::unordered_map<std::string_view, const Json*> index;
    for (const auto& row : NODES()) {
      const Json* id = json::find(row, "id");
      if (id && id->is_string()) index.emplace(id->get_ref<const std::string&>(), &row);
    }
    return index;
  }();
  const auto it = by_id.find(node_id);
  return it == by_id.end() ? nullptr : it->second;
}

std::int64_t get_total_possible_points() {
  std::int64_t total = 0;
  for (const auto& row : NODES()) total += json::get_int(row, "points", 0);
  return total;
}

std::vector<std::string> get_origin_exclusive_nodes(std::string_view origin_id) {
  std::vector<std::string> out;
  for (const auto& entry : ORIGIN_EXCLUSIVE_NODES)
    if (entry.origin_id == origin_id)
      for (auto id : entry.node_ids) out.emplace_back(id);
  return out;
}

std::int64_t count_origin_exclusive_lit(std::string_view origin_id, const Json& lit_nodes) {
  if (!lit_nodes.is_object()) return 0;
  // Read at every breakthrough: the ids are walked where they stand, never copied.
  std::int64_t count = 0;
  for (const auto& entry : ORIGIN_EXCLUSIVE_NODES)
    if (entry.origin_id == origin_id)
      for (std::string_view id : entry.node_ids)
        if (json::find(lit_nodes, id)) ++count;
  return count;
}

std::string get_axis_label(std::string_view axis) {
  for (const auto& [id, label] : AXIS_LABELS)
    if (id == axis) return std::string(label);
  return std::string(axis);
}

std::vector<std::string> get_unlocked_rewards(std::int64_t total_points) {
  std::vector<std::string> out;
  if (!POINT_REWARDS_ENABLED) return out;
  for (const auto& reward : REWARDS)
    if (reward.threshold <= total_points) out.emplace_back(reward.id);
  return out;
}

// After trimming, the match is exact: " karma\n" gives "karma", while "Karma" gives "".
std::string normalize_axis(std::string_view axis) {
  std::string_view trimmed = trim_control(axis);
  for (auto id : AXIS_ORDER)
    if (id == trimmed) return std::string(id);
  return "";
}

// Works on the qualified form so that an alias can be tied to one axis. For axis "fate" and name "
// pursuit_survived", the name is trimmed, "fate:pursuit_survived" becomes "fate:first_chance", and
// "first_chance" is found among the fate signals and returned. The same name under "karma" matches
// no alias and no karma signal, so it gives "".
std::string normalize_signal(std::string_view axis, std::string_view signal_name) {
  std::string norm_axis = normalize_axis(axis);
  std::string_view name = trim_control(signal_name);
  if (norm_axis.empty() || name.empty()) return "";

  std::string canonical = norm_axis + ":" + std::string(name);
  for (const auto& [from, to] : SIGNAL_ALIASES)
    if (from == canonical) {
      canonical = std::string(to);
      // One replacement at most: the result of an alias is not looked up again, so aliases cannot
      // be chained or loop.
      break;
    }

  std::size_t colon = canonical.find(':');
  if (colon == std::string::npos) return "";
  std::string_view head = std::string_view(canonical).substr(0, colon);
  std::string_view tail = std::string_view(canonical).substr(colon + 1);
  if (head.empty() || tail.empty()) return "";
  // An alias never moves a signal to another axis.
  if (normalize_axis(head) != norm_axis) return "";
  tail = trim_control(tail);
  if (const auto* signals = signals_of(norm_axis))
    for (auto s : *signals)
      if (s == tail) return std::string(s);
  return "";
}

const std::vector<std::string>& get_shentong_tag_names() {
  ShentongNames& cache = shentong_cache();
  // An empty list counts as not yet read. A missing or unreadable file is therefore tried again at
  // each call, and a later success fills the cache.
  if (!cache.list.empty()) return cache.list;
  JsonRead read = ContentDir::read_json(SHENTONG_FILE);
  if (!read.ok() || !read.value.is_object()) return cache.list;
  for (const char* key : {"shentong", "demon_shentong"}) {
    const Json* list = json::find(read.value, key);
    if (!list || !list->is_array()) continue;
    for (const auto& entry : *list) {
      if (!entry.is_object()) continue;
      const Json* value = json::find(entry, "tag");
      std::string tag = value ? json::loose_text(*value) : "";
      if (!tag.empty()) cache.list.push_back(std::move(tag));
    }
  }
  // The set holds views, so it is filled only after the last push_back: growth of the vector moves
  // its strings, and a short string carries its characters with it, which would leave earlier
  // views dangling.
  for (const std::string& name : cache.list) cache.set.insert(name);
  return cache.list;
}

bool is_shentong_tag_name(std::string_view tag) {
  return shentong_tag_set().contains(tag);
}

const TextViewSet& shentong_tag_set() {
  // Called for its side effect: it fills the set on first use. Taking the set straight from the
  // cache could give an empty one.
  get_shentong_tag_names();
  return shentong_cache().set;
}

// List and set go together, since the set's views point into the list's strings. References handed
// out earlier stay bound to the same containers and see them emptied, then refilled by the next
// request.
void reset_for_tests() {
  shentong_cache().list.clear();
  shentong_cache().set.clear();
}

}  // namespace xianlu::DaoMarkDefinitions
