/*
 * Serves talisman name lists out of one JSON file, keeping each section in a static cache that
 * fills on first use. Lookups normalise the rarity, take the cached section and return the names
 * as new vectors; the curated pair then passes the full list through RunNameSampler under a
 * per-rarity pool name. The by_rarity section has its own loader, which trims names and reads
 * again while it has nothing to show, whereas the other three sections are read one time and kept
 * as written.
 */
#include "data/talisman_definitions.h"

#include "core/content.h"
#include "core/json.h"
#include "core/log.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/run_name_sampler.h"

namespace xianlu::TalismanDefinitions {

namespace {

struct Section {
  Json value = Json::object();
  bool loaded = false;
};

Section g_by_rarity;  // trimmed; kept once non-empty
Section g_by_role;
Section g_demon_by_rarity;
Section g_demon_by_role;
bool g_reported = false;

// A missing file is silent; an unreadable, unparsable or non-object one is logged once for all
// sections together, because they share g_reported. Each case yields {}, so callers need no error
// path.
Json read_file() {
  JsonRead read = ContentDir::read_json(TALISMAN_NAMES_PATH);
  if (read.status == ReadStatus::missing) return Json::object();
  if (!read.ok() || !read.value.is_object()) {
    if (!g_reported)
      logf(read.status == ReadStatus::unreadable ? "TalismanDefinitions: 无法读取 %s"
                                                 : "TalismanDefinitions: %s 解析失败",
           TALISMAN_NAMES_PATH);
    g_reported = true;
    return Json::object();
  }
  return std::move(read.value);
}

const Json& by_rarity() {
  if (!g_by_rarity.loaded) {
    Json out = Json::object();
    // Held in a local because the loop walks a reference into it.
    Json file = read_file();
    for (const auto& [rarity, list] : json::object_ref(file, "by_rarity").items()) {
      Json names = Json::array();
      for (const std::string& n : json::string_list(list)) {
        std::string t = text::trim(n);
        if (!t.empty()) names.push_back(std::move(t));
      }
      // A rarity left without names gets no key: [" a ", " "] is stored as ["a"], and [" "] is not
      // stored.
      if (!names.empty()) out[rarity] = std::move(names);
    }
    g_by_rarity.value = std::move(out);
    // An empty result stays unloaded, so the next call reads the file again.
    g_by_rarity.loaded = !g_by_rarity.value.empty();
  }
  return g_by_rarity.value;
}

// Read once, even when missing or empty; entries as written.
const Json& section(Section& s, std::string_view key) {
  if (!s.loaded) {
    // Set before the read, so a failed read is cached too and stays {} until reset_for_tests.
    s.loaded = true;
    s.value = json::get_object(read_file(), key);
  }
  return s.value;
}

std::vector<std::string> names_at(const Json& sec, std::string_view rarity) {
  return json::string_list(json::array_ref(sec, RarityTable::normalize_rarity(rarity)));
}

std::vector<std::string> role_names_at(const Json& sec, std::string_view rarity, std::string_view role) {
  const Json& roles = json::object_ref(sec, RarityTable::normalize_rarity(rarity));
  return json::string_list(json::array_ref(roles, role));
}

}  // namespace

void reset_for_tests() {
  g_by_rarity = Section{};
  g_by_role = Section{};
  g_demon_by_rarity = Section{};
  g_demon_by_role = Section{};
  g_reported = false;
}

std::vector<std::string> curated_talisman_names(std::string_view rarity) {
  // Normalised before the pool name is built, so spellings that normalise alike reach the sampler
  // under the same name.
  std::string key = RarityTable::normalize_rarity(rarity);
  return RunNameSampler::subpool(raw_talisman_names(key), "talisman:" + key);
}

std::vector<std::string> raw_talisman_names(std::string_view rarity) {
  return names_at(by_rarity(), rarity);
}

std::vector<std::string> role_talisman_names(std::string_view rarity, std::string_view role) {
  return role_names_at(section(g_by_role, "by_role"), rarity, role);
}

std::vector<std::string> demon_curated_talisman_names(std::string_view rarity) {
  std::string key = RarityTable::normalize_rarity(rarity);
  return RunNameSampler::subpool(raw_demon_talisman_names(key), "demon_talisman:" + key);
}

std::vector<std::string> raw_demon_talisman_names(std::string_view rarity) {
  return names_at(section(g_demon_by_rarity, "demon_by_rarity"), rarity);
}

std::vector<std::string> demon_role_talisman_names(std::string_view rarity, std::string_view role) {
  return role_names_at(section(g_demon_by_role, "demon_by_role"), rarity, role);
}

}  // namespace xianlu::TalismanDefinitions
