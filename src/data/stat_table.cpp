/*
 * Turns stat changes, balances and modifier records into display text, and serves per-tag modifier
 * records from a JSON file read on first use. Chip text is built in layers: a signed delta line,
 * then for some stats a suffix whose form depends on whether the stat has a hazard threshold. The
 * loaded table is the only changing state; one mutex covers its loading, lookup and reset.
 */
#include "data/stat_table.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/content.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::StatTable {

namespace {

std::mutex g_mutex;
bool g_loaded = false;
Json g_tag_modifiers = Json::object();

// Loaded once per process; a missing or broken file leaves the table empty.
const Json& tag_modifiers_locked() {
  // The caller must hold g_mutex. The flag is set before the file is looked for, so a failed load
  // counts as done and is not retried until a reset.
  if (g_loaded) return g_tag_modifiers;
  g_loaded = true;
  g_tag_modifiers = Json::object();
  if (!ContentDir::exists(TAG_STAT_MODIFIERS_PATH)) {
    logf("StatTable: 缺少 %s", TAG_STAT_MODIFIERS_PATH);
    return g_tag_modifiers;
  }
  JsonRead read = ContentDir::read_json(TAG_STAT_MODIFIERS_PATH);
  if (read.ok() && read.value.is_object()) g_tag_modifiers = std::move(read.value);
  return g_tag_modifiers;
}

// Negative numbers bring their own sign and zero gets none: 5 gives "+5", -3 gives "-3", 0 gives
// "0".
std::string signed_line(std::string_view name, std::int64_t value) {
  return std::string(name) + " " + (value > 0 ? "+" : "") + std::to_string(value);
}

// An unlisted stat id stands for its own name.
std::string stat_display_name(std::string_view stat_name) {
  return std::string(RarityTable::table_get(STAT_NAMES_ZH, stat_name, stat_name));
}

}  // namespace

bool is_bad_when_up(std::string_view stat_name) { return listed(STAT_BAD_WHEN_UP, stat_name); }

// 0 means the stat has no threshold, which balance_suffix relies on to choose its form.
std::int64_t hazard_threshold(std::string_view stat_name) {
  if (stat_name == "calamity") return NumericModel::get_calamity_threshold();
  if (stat_name == "mortal_heart") return NumericModel::get_mortal_heart_threshold();
  return 0;
}

std::string stat_delta_text(std::string_view stat_name, std::int64_t delta) {
  return signed_line(stat_display_name(stat_name), delta);
}

// With a threshold of 100, a balance of 30 reads " · 30/100"; without one it reads " · 现 30".
std::string balance_suffix(std::string_view stat_name, std::int64_t balance) {
  const std::int64_t threshold = hazard_threshold(stat_name);
  if (threshold > 0) return tfmt(" · %d/%d", balance, threshold);
  return tfmt(" · 现 %d", balance);
}

std::string stat_chip_text(std::string_view stat_name, std::int64_t delta, std::int64_t balance) {
  std::string out = stat_delta_text(stat_name, delta);
  if (listed(STAT_BALANCE_IN_CHIP, stat_name)) out += balance_suffix(stat_name, balance);
  return out;
}

// The returned reference outlives the lock, so it must not be kept across reset_for_tests, which
// replaces the table.
const Json& tag_stat_modifiers(std::string_view tag) {
  std::lock_guard lock(g_mutex);
  return json::object_ref(tag_modifiers_locked(), tag);
}

Json get_tag_stat_modifiers(std::string_view tag) { return Json(tag_stat_modifiers(tag)); }

std::string get_content_type_display_name(std::string_view content_type) {
  return std::string(RarityTable::table_get(CONTENT_TYPE_DISPLAY_NAMES, content_type, content_type));
}

std::string get_content_type_hint(std::string_view content_type) {
  return std::string(RarityTable::table_get(CONTENT_TYPE_HINTS, content_type, std::string_view()));
}

std::string format_stat_modifiers(const Json& modifiers) {
  if (!modifiers.is_object() || modifiers.empty()) return "无直接属性影响";
  std::vector<std::string> lines;
  // The seven stats first, in their display order, then any other key as written.
  for (auto stat : STAT_NAMES) {
    const Json* v = json::find(modifiers, stat);
    if (!v) continue;
    const std::int64_t value = json::to_int(*v);
    if (value != 0) lines.push_back(signed_line(stat_display_name(stat), value));
  }
  for (const auto& [key, v] : modifiers.items()) {
    // These keys were handled above; without the skip they would appear twice.
    if (listed(STAT_NAMES, key)) continue;
    const std::int64_t value = json::to_int(v);
    if (value != 0) lines.push_back(signed_line(key, value));
  }
  // Reached with no lines when every value converts to zero, so {"calamity": 0} reads the same as
  // an empty record.
  if (lines.empty()) return "无直接属性影响";
  return text::join(lines, "\n");
}

void reset_for_tests() {
  std::lock_guard lock(g_mutex);
  g_loaded = false;
  g_tag_modifiers = Json::object();
}

}  // namespace xianlu::StatTable
