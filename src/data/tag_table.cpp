/*
 * Looks tags up in three JSON records that are loaded together on the first query and kept in one
 * mutex-guarded value. The public functions take the lock before they call tables_locked;
 * set_tag_description writes into the record that get_tag_description reads, so additions last
 * until reset_for_tests.
 */
#include "data/tag_table.h"

#include <array>
#include <mutex>

#include "core/content.h"
#include "core/log.h"
#include "core/text.h"

namespace xianlu::TagTable {

namespace {

// Internal bookkeeping tags, never shown whatever they hold.
constexpr std::array<std::string_view, 6> HIDDEN_PREFIXES = {
    "aptitude_", "origin_", "demon_", "karma_", "narrative_", "focus_"};

struct Tables {
  bool loaded = false;
  Json rarity_map = Json::object();
  Json hidden_tags = Json::object();
  Json descriptions = Json::object();
};

std::mutex g_mutex;
Tables g_tables;

Json load_object(const char* path) {
  if (!ContentDir::exists(path)) {
    logf("TagTable: 缺少 %s", path);
    return Json::object();
  }
  JsonRead read = ContentDir::read_json(path);
  if (read.ok() && read.value.is_object()) return std::move(read.value);
  return Json::object();
}

// Loaded once per process, in this order; broken files leave empty tables.
Tables& tables_locked() {
  // The caller must already hold g_mutex.
  if (!g_tables.loaded) {
    // Set before the reads, so a missing or broken file is tried once and not again on each query.
    g_tables.loaded = true;
    g_tables.rarity_map = load_object(TAG_RARITY_MAP_PATH);
    g_tables.hidden_tags = load_object(HIDDEN_TAGS_PATH);
    g_tables.descriptions = load_object(TAG_DESCRIPTIONS_PATH);
  }
  return g_tables;
}

}  // namespace

std::string get_tag_rarity(std::string_view tag) {
  std::lock_guard lock(g_mutex);
  return json::get_string(tables_locked().rarity_map, tag, "white");
}

bool is_tag_visible(std::string_view tag) {
  const std::string t = text::trim(tag);
  if (t.empty()) return false;
  {
    std::lock_guard lock(g_mutex);
    if (json::has(tables_locked().hidden_tags, t)) return false;
  }
  // This matters for mixed tags: "karma_因" is not all ASCII, yet it is hidden here.
  for (auto prefix : HIDDEN_PREFIXES)
    if (text::starts_with(t, prefix)) return false;
  return !text::is_ascii(t);  // only the Chinese tags are for the player
}

// The lock covers only the load. The returned reference is read without it, which relies on
// nothing but reset_for_tests writing this record afterwards.
const Json& tag_rarity_map() {
  std::lock_guard lock(g_mutex);
  return tables_locked().rarity_map;
}

std::string get_tag_description(std::string_view tag) {
  std::lock_guard lock(g_mutex);
  return json::get_string(tables_locked().descriptions, tag);
}

void set_tag_description(std::string_view tag, std::string_view description) {
  std::lock_guard lock(g_mutex);
  tables_locked().descriptions[std::string(tag)] = std::string(description);
}

void reset_for_tests() {
  std::lock_guard lock(g_mutex);
  g_tables = Tables{};
}

}  // namespace xianlu::TagTable
