/*
 * Supplies pill names for a stage from a JSON file of named pools. The stage is mapped to a pool
 * key, the pools are read on first need into shared globals, and RunNameSampler::subpool narrows
 * the raw list. An unknown stage or absent pool passes on no names.
 */
#include "data/pill_definitions.h"

#include <array>
#include <utility>

#include "core/content.h"
#include "core/json.h"
#include "core/log.h"
#include "core/text.h"
#include "data/run_name_sampler.h"

namespace xianlu::PillDefinitions {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> STAGE_POOLS = {{
    {"qi", "qi"}, {"foundation", "fd"}, {"golden_core", "gc"}, {"nascent_soul", "ys"},
    {"spirit_transformation", "st"}}};

std::vector<std::pair<std::string, std::vector<std::string>>> g_pools;
bool g_loaded = false;
bool g_reported = false;

// Kept once a non-empty pool was read; until then each call looks again.
const std::vector<std::pair<std::string, std::vector<std::string>>>& pools() {
  if (g_loaded) return g_pools;
  JsonRead read = ContentDir::read_json(PILL_NAMES_PATH);
  if (read.status == ReadStatus::missing) return g_pools;
  if (!read.ok() || !read.value.is_object()) {
    // Failed reads are retried on each call, so this flag keeps the log to one message.
    if (!g_reported)
      logf(read.status == ReadStatus::unreadable ? "PillDefinitions: 无法读取 %s"
                                                 : "PillDefinitions: %s 解析失败",
           PILL_NAMES_PATH);
    g_reported = true;
    return g_pools;
  }
  for (const auto& [key, list] : read.value.items()) {
    if (key == "version") continue;
    std::vector<std::string> names;
    for (const std::string& n : json::string_list(list)) {
      std::string t = text::trim(n);
      if (!t.empty()) names.push_back(std::move(t));
    }
    if (!names.empty()) g_pools.emplace_back(key, std::move(names));
  }
  // A file without usable names leaves both the flag false and the list empty, so the next read
  // cannot append duplicates.
  g_loaded = !g_pools.empty();
  return g_pools;
}

}  // namespace

void reset_for_tests() {
  // All three are reset together: clearing the pools alone would leave g_loaded true and block any
  // reload.
  g_pools.clear();
  g_loaded = false;
  g_reported = false;
}

std::string pool_key_for_stage(std::string_view stage) {
  for (const auto& [s, key] : STAGE_POOLS)
    if (s == stage) return std::string(key);
  return "";
}

std::vector<std::string> raw_pill_names(std::string_view pool_key) {
  for (const auto& [key, names] : pools())
    if (key == pool_key) return names;
  return {};
}

std::vector<std::string> curated_pill_names(std::string_view stage) {
  std::string key = pool_key_for_stage(stage);
  if (key.empty()) return {};
  return RunNameSampler::subpool(raw_pill_names(key), "pill:" + key);
}

}  // namespace xianlu::PillDefinitions
