/*
 * Builds the texts of the past-lives screen and answers its questions about the archive: order,
 * row text, position of an id, a random life and the length of the entry animation. The summary
 * merges the archive with separately kept lifetime counters, mostly by taking the larger number,
 * so a source that knows fewer lives does not lower the result. Archive elements that are not
 * objects are skipped throughout, and nothing here changes the archive.
 */
#include "ui_rules/past_lives/past_lives_rules.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/realm_table.h"
#include "progression/fulfillment_tier_definitions.h"
#include "state/game_state.h"

namespace xianlu::PastLivesRules {

namespace {

constexpr const char* DEMON_TAG = "魔道中人";
constexpr const char* GOLD_HEX = "f0d58c";

std::int64_t last_realm() { return static_cast<std::int64_t>(RealmTable::REALMS.size()) - 1; }

// Keeps the realm a valid position in RealmTable::REALMS; a missing realm counts as 0.
std::int64_t clamped_realm(const Json& character) {
  return std::clamp<std::int64_t>(json::get_int(character, "realm", 0), 0, last_realm());
}

// An empty result means the type has no alias, and stats_text tests for exactly that.
std::string alias_of(std::string_view type) {
  for (const auto& [t, alias] : RealmTable::ENDING_TYPE_DISPLAY_ALIASES)
    if (t == type) return std::string(alias);
  return "";
}

bool is_ascended(std::string_view type) {
  for (std::string_view t : FulfillmentTierDefinitions::ASCENDED_TYPES)
    if (t == type) return true;
  return false;
}

bool has_tag(const Json& character, std::string_view tag) {
  for (const Json& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get<std::string>() == tag) return true;
  return false;
}

// Trimmed, so a type of blanks counts as no type.
std::string entry_type(const Json& entry) { return text::trim(json::get_string(json::object_ref(entry, "ending"), "type")); }

std::string pink_hex() {
  char buf[8];
  // Padding to six digits matters for colours with a small red part: 0x00A0C0 must become 00a0c0.
  std::snprintf(buf, sizeof buf, "%06x",
                RarityTable::table_get(RarityTable::RARITY_COLORS, "pink", std::uint32_t{0xF5A0C0}));
  return buf;
}

std::string gold_number(std::int64_t n) { return "[color=#" + std::string(GOLD_HEX) + "]" + std::to_string(n) + "[/color]"; }

std::string centred(const std::string& line) { return "[center]" + line + "[/center]"; }

}  // namespace

std::string stats_text(const Json& archive, const Json& fulfillment_counts, const Json& lifetime_stats) {
  std::int64_t total = 0;
  if (fulfillment_counts.is_object())
    for (auto it = fulfillment_counts.begin(); it != fulfillment_counts.end(); ++it) total += json::to_int(it.value());
  std::int64_t ascensions = json::get_int(fulfillment_counts, FulfillmentTierDefinitions::TIER_ASCENDED_DAO, 0);

  std::set<std::string> archive_types;
  std::int64_t archive_demon_deaths = 0, archive_ascensions = 0, archive_lives = 0;
  std::vector<std::pair<std::string, std::int64_t>> alias_archive;  // alias name -> lives
  // Finds the counter for a name or appends one at 0. A vector keeps the order of first use, which
  // is the order shown. The reference holds only until the next append to the same list.
  auto alias_slot = [](std::vector<std::pair<std::string, std::int64_t>>& list, const std::string& name)
      -> std::int64_t& {
    for (auto& [n, c] : list)
      if (n == name) return c;
    list.emplace_back(name, 0);
    return list.back().second;
  };
  std::int64_t archive_top = 0;
  bool top_demon = false;
  std::string top_titled;
  if (archive.is_array()) {
    for (const Json& entry : archive) {
      if (!entry.is_object()) continue;
      ++archive_lives;
      const std::string type = entry_type(entry);
      if (!type.empty()) archive_types.insert(type);
      if (type == "demon_death") ++archive_demon_deaths;
      const std::string alias = alias_of(type);
      // The alias is tested first, so an ascended type with an alias is counted under its alias
      // and not again as an ascension.
      if (!alias.empty())
        ++alias_slot(alias_archive, alias);
      else if (is_ascended(type))
        ++archive_ascensions;
      const Json& character = json::object_ref(entry, "character");
      const std::int64_t realm = json::get_int(character, "realm", 0);
      const bool titled = !alias.empty() || is_ascended(type);
      // A higher realm replaces both marks. On a tie the demon mark is set if any of the tied
      // lives has the tag, while the first titled ending stays. As the top starts at 0, lives in
      // realm 0 take the tie branch and can still set the marks.
      if (realm > archive_top) {
        archive_top = realm;
        top_demon = has_tag(character, DEMON_TAG);
        top_titled = titled ? type : "";
      } else if (realm == archive_top) {
        if (has_tag(character, DEMON_TAG)) top_demon = true;
        if (top_titled.empty() && titled) top_titled = type;
      }
    }
  }
  total = std::max(total, archive_lives);

  const Json& type_counts = json::object_ref(lifetime_stats, "ending_type_counts");
  const bool lifetime_counts = type_counts.is_object() && !type_counts.empty();
  std::int64_t aliased_ascensions = 0;
  std::vector<std::pair<std::string, std::int64_t>> shown;
  for (const auto& [type, alias] : RealmTable::ENDING_TYPE_DISPLAY_ALIASES) {
    const std::int64_t n = json::get_int(type_counts, type, 0);
    // Collected so that they can be taken off the ascension total below, since they appear under
    // their alias. With 5 ascensions of which 2 have an alias, the line shows 3 and lists the 2 by
    // name.
    if (is_ascended(type)) aliased_ascensions += n;
    const std::string name(alias);
    if (lifetime_counts) {
      // Adds up, because several types may share one alias name.
      alias_slot(shown, name) += n;
    } else {
      std::int64_t& slot = alias_slot(shown, name);
      // Assigns instead of adding: the archive counter already covers every type of this name, so
      // adding would count it again for each type. The lookup may grow alias_archive, but `slot`
      // points into `shown` and stays valid.
      slot = alias_slot(alias_archive, name);
    }
  }
  // The counters come from two sources that may disagree, so the difference is kept from going
  // below 0.
  ascensions = std::max<std::int64_t>(0, ascensions - aliased_ascensions);
  if (!lifetime_counts) ascensions = std::max(ascensions, archive_ascensions);
  const std::int64_t demon_deaths = std::max(json::get_int(lifetime_stats, "demon_deaths", 0), archive_demon_deaths);
  const std::int64_t kinds = std::max(static_cast<std::int64_t>(json::array_ref(lifetime_stats, "ending_types").size()),
                                      static_cast<std::int64_t>(archive_types.size()));
  const std::int64_t lifetime_max = json::get_int(lifetime_stats, "max_realm", 0);
  const std::int64_t highest = std::clamp<std::int64_t>(std::max(lifetime_max, archive_top), 0, last_realm());
  // Tag and title belong to archived lives, so they may colour the highest realm only when the
  // archive reaches it. With a lifetime maximum of 7 and an archive top of 5, the plain name of
  // realm 7 is shown in gold.
  const bool archive_wins = archive_top >= lifetime_max;
  std::vector<std::string> tags;
  if (archive_wins && top_demon) tags.emplace_back(DEMON_TAG);
  const std::string realm_name = RealmTable::get_display_name(highest, tags, archive_wins ? top_titled : "");
  const std::string realm_hex = archive_wins && !top_titled.empty() ? pink_hex() : GOLD_HEX;

  if (total <= 0) return std::string(EMPTY_STATS_TEXT);
  std::string line2 = "飞升 " + gold_number(ascensions) + " 次";
  for (const auto& [name, count] : shown)
    if (count > 0) line2 += " · " + name + " " + gold_number(count) + " 次";
  line2 += " · 走火入魔 " + gold_number(demon_deaths) + " 回";
  return centred("星河已记下 " + gold_number(total) + " 世轮回") + "\n" + centred(line2) + "\n" +
         centred("已见证 " + gold_number(kinds) + " 种命途结局 · 最高抵达 [color=#" + realm_hex + "]" + realm_name +
                 "[/color]");
}

// Any mode other than SORT_REALM keeps the archive's order. Positions in the result can differ
// from those in the archive, so a life to delete has to be looked up by id with delete_index.
Json sorted_entries(const Json& archive, std::string_view mode) {
  std::vector<const Json*> rows;
  if (archive.is_array())
    for (const Json& e : archive)
      if (e.is_object()) rows.push_back(&e);
  if (mode == SORT_REALM)
    std::stable_sort(rows.begin(), rows.end(), [](const Json* a, const Json* b) {
      const std::int64_t ra = clamped_realm(json::object_ref(*a, "character"));
      const std::int64_t rb = clamped_realm(json::object_ref(*b, "character"));
      if (ra != rb) return ra > rb;
      return json::get_int(*a, "completed_at_unix", 0) > json::get_int(*b, "completed_at_unix", 0);
    });
  Json out = Json::array();
  for (const Json* e : rows) out.push_back(*e);
  return out;
}

std::string list_row_text(const Json& entry) {
  const Json& character = json::object_ref(entry, "character");
  const Json& ending = json::object_ref(entry, "ending");
  std::string title = text::trim(json::get_string(ending, "title"));
  if (title.empty()) title = "人生落幕";
  const std::string realm = RealmTable::get_display_name(clamped_realm(character),
                                                          json::string_list(json::array_ref(character, "tags")),
                                                          entry_type(entry));
  return GameState::resolve_display_name(character) + " · " + realm + " · " + title + " · " +
         RarityTable::age_to_chinese(json::get_int(character, "age", 0)) + "岁";
}

// The position counts every element of the archive, including those skipped, so it fits the
// unfiltered array. With duplicate ids the first one wins; -1 means none was found.
std::int64_t delete_index(const Json& archive, std::string_view id) {
  if (!archive.is_array()) return -1;
  for (std::size_t i = 0; i < archive.size(); ++i) {
    const Json& e = archive[i];
    if (!e.is_object()) continue;
    const Json* v = json::find(e, "id");
    if (v && json::loose_text(*v) == id) return static_cast<std::int64_t>(i);
  }
  return -1;
}

Json random_entry(const Json& archive, Rng& rng) {
  std::vector<const Json*> rows;
  if (archive.is_array())
    for (const Json& e : archive)
      if (e.is_object()) rows.push_back(&e);
  // Returns before the draw, which needs at least one row to choose from; the caller gets an empty
  // object.
  if (rows.empty()) return Json::object();
  return *rows[rng.below(static_cast<std::uint32_t>(rows.size()))];
}

// The first star waits 0.6 of the black fade, so it starts while the black is still clearing.
double star_fade_delay(std::size_t index) {
  return ENTRY_BLACK_FADE * 0.6 + ENTRY_STAR_STAGGER * static_cast<double>(index);
}

double entry_total_seconds(std::size_t star_count) {
  double total = std::max({ENTRY_BLACK_FADE, ENTRY_TITLE_FADE, ENTRY_STATS_DELAY + ENTRY_TITLE_FADE,
                           ENTRY_BAR_DELAY + ENTRY_TITLE_FADE});
  // The check also protects the subtraction: 0 - 1 would wrap round to the largest size_t and give
  // an enormous delay.
  if (star_count > 0) total = std::max(total, star_fade_delay(star_count - 1) + ENTRY_STAR_FADE);
  return total;
}

}  // namespace xianlu::PastLivesRules
