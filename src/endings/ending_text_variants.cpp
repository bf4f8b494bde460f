/*
 * Picks which wording of an ending a life gets. pick_index turns the stored count of earlier lives
 * into a rotation position, where 0 stands for the base text and higher numbers are versions
 * fetched through origin_strings or axis_strings. Three process-wide values steer this: two
 * switches, either of which turns rotation on, and the cursor with the counts. The cursor and a
 * switch must be set before pick_index is called. hash_index is independent of them and depends on
 * its arguments alone.
 */
#include "endings/ending_text_variants.h"

#include "core/hash.h"
#include "core/random.h"

namespace xianlu::EndingTextVariants {

namespace {

bool g_force_enabled = false;
bool g_display = false;
Json g_cursor = Json::object();

// The pointer leads into the table passed in, so it is valid only as long as that table is left
// unchanged.
const VersionPool* find_pool(const std::vector<VersionPool>& table, std::string_view key) {
  for (const VersionPool& p : table)
    if (p.key == key) return &p;
  return nullptr;
}

std::vector<std::string> version_of(const VersionPool* pool, std::int64_t version) {
  std::vector<std::string> out;
  if (!pool || pool->versions.empty()) return out;
  const auto n = static_cast<std::int64_t>(pool->versions.size());
  // Version 0 would become version 1 here, so a caller must handle position 0 of pick_index, the
  // base text, before asking for a version.
  const std::int64_t k = clamp_low_first<std::int64_t>(version, 1, n);
  // Gives eight texts in the order of ORIGIN_SLOTS, so origin_slot is the index into the result.
  for (std::string_view t : pool->versions[static_cast<std::size_t>(k - 1)]) out.emplace_back(t);
  return out;
}

}  // namespace

std::size_t origin_slot(std::string_view origin_id) {
  for (std::size_t i = 0; i < ORIGIN_SLOTS.size(); ++i)
    if (ORIGIN_SLOTS[i] == origin_id) return i;
  return 0;
}

void set_force_enabled(bool on) { g_force_enabled = on; }
bool force_enabled() { return g_force_enabled; }
void set_display_available(bool on) { g_display = on; }
bool display_available() { return g_display; }

void set_variant_cursor(const Json& counts) { g_cursor = counts.is_object() ? counts : Json::object(); }
void clear_variant_cursor() { g_cursor = Json::object(); }
const Json& variant_cursor() { return g_cursor; }

bool variants_enabled() { return g_force_enabled || g_display; }

// Looks only in EXTRA_TEXTS; an axis key has to be asked for through axis_versions.
bool has_pool(std::string_view type) { return extra_versions(type) > 0; }

std::int64_t extra_versions(std::string_view pool_key) {
  const VersionPool* p = find_pool(EXTRA_TEXTS(), pool_key);
  return p ? static_cast<std::int64_t>(p->versions.size()) : 0;
}

std::int64_t pick_index(std::string_view rotation_key, std::int64_t versions) {
  if (versions <= 0 || !variants_enabled()) return 0;
  // Unsigned, so even the most negative count has an absolute value.
  const std::int64_t count = json::get_int(g_cursor, rotation_key);
  const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  // The extra 1 makes room for the base text. With 2 versions, counts 0, 1, 2, 3 give 0, 1, 2, 0,
  // and a count of -4 gives 4 mod 3 = 1.
  return static_cast<std::int64_t>(magnitude % static_cast<std::uint64_t>(versions + 1));
}

std::vector<std::string> origin_strings(std::string_view pool_key, std::int64_t version) {
  return version_of(find_pool(EXTRA_TEXTS(), pool_key), version);
}

std::int64_t axis_versions(std::string_view axis_key) {
  const VersionPool* p = find_pool(AXIS_TEXTS(), axis_key);
  return p ? static_cast<std::int64_t>(p->versions.size()) : 0;
}

std::vector<std::string> axis_strings(std::string_view axis_key, std::int64_t version) {
  return version_of(find_pool(AXIS_TEXTS(), axis_key), version);
}

// Joins salt and parts with "|" and takes the first draw of a generator seeded with the hash.
// Parts {"a", "b"} and {"a|b"} build the same seed. Changing the separator or the order of the
// parts changes the picks.
std::uint32_t hash_index(std::string_view salt, const std::vector<std::string>& parts) {
  std::string seed(salt);
  seed += "|";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) seed += "|";
    seed += parts[i];
  }
  Rng rng(stable_hash(seed));
  return rng.next_u32();
}

void reset_for_tests() {
  g_force_enabled = false;
  g_display = false;
  g_cursor = Json::object();
}

}  // namespace xianlu::EndingTextVariants
