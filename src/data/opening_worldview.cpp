/*
 * Picks one opening line at random and keeps giving the same one until it is reset. The first pick
 * reads the content file; later picks use the lines in memory. A file that is missing, broken or
 * without usable text leaves the placeholder as the only line.
 */
#include "data/opening_worldview.h"

#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"

namespace xianlu::WorldviewFlavor {

namespace {

std::vector<std::string> g_lines;
bool g_loaded = false;
std::string g_current;

// Once per process, marked before reading so a bad file is reported once.
void load() {
  if (g_loaded) return;
  g_loaded = true;
  // Set before reading, so each early return below still leaves one line to pick.
  g_lines = {FALLBACK};
  JsonRead read = ContentDir::read_json(WORLDVIEW_PATH);
  switch (read.status) {
    case ReadStatus::missing:
      logf("WorldviewFlavor: 缺少 %s，回落占位文案", WORLDVIEW_PATH);
      return;
    case ReadStatus::unreadable:
      logf("WorldviewFlavor: 无法读取 %s，回落占位文案", WORLDVIEW_PATH);
      return;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("WorldviewFlavor: %s 解析失败，回落占位文案", WORLDVIEW_PATH);
      return;
    case ReadStatus::ok:
      break;
  }
  if (!read.value.is_object()) {
    logf("WorldviewFlavor: %s 解析失败，回落占位文案", WORLDVIEW_PATH);
    return;
  }
  std::vector<std::string> lines;
  for (const Json& item : json::array_ref(read.value, "flavors")) {
    // One bad or blank entry is skipped without losing the rest of the file.
    if (!item.is_object()) continue;
    std::string t = text::trim(json::get_string(item, "text"));
    if (!t.empty()) lines.push_back(std::move(t));
  }
  if (!lines.empty()) g_lines = std::move(lines);
}

}  // namespace

std::string pick() {
  load();
  // Repeated calls return here and take no further draw from the shared generator.
  if (!g_current.empty()) return g_current;
  if (g_lines.empty()) {
    g_current = FALLBACK;
  } else {
    g_current = g_lines[global_rng().below(static_cast<std::uint32_t>(g_lines.size()))];
  }
  return g_current;
}

// Drops only the chosen line; the loaded lines stay, so the next pick draws again without reading
// the file.
void reset() { g_current.clear(); }

void reset_for_tests() {
  g_lines.clear();
  g_loaded = false;
  g_current.clear();
}

}  // namespace xianlu::WorldviewFlavor
