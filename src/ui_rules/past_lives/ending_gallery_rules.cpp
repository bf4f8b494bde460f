/*
 * Decides which ending types a gallery category holds, how their tiles are sized, titled and
 * sorted, and how the art viewer moves through its pages. The counts, titles, pills and grid all
 * start from types_of_category, so they agree when given the same archive and unlocked set.
 * Filling the tiles is ranked by job_key and spread over frames by run_frame_budget. In the
 * viewer, ViewerState holds the index, the chrome flag and the shown path; wanted_art names the
 * picture for the current page and apply_art records the outcome.
 */
#include "ui_rules/past_lives/ending_gallery_rules.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "data/realm_table.h"
#include "endings/ending_art_resolver.h"
#include "endings/ending_taxonomy.h"

namespace xianlu::EndingGalleryRules {

namespace Tax = EndingTaxonomyDefinitions;

namespace {

std::string augment_tag(std::string_view category) {
  if (category == "demonic") return Tax::DEMONIC_AUGMENT_TAG;
  if (category == "sanxiu") return Tax::SANXIU_AUGMENT_TAG;
  // Empty means that the category takes no extra types from the archive.
  return "";
}

bool has_tag(const Json& character, const std::string& tag) {
  for (const Json& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get<std::string>() == tag) return true;
  return false;
}

std::string type_of(const Json& entry) { return EndingArtResolver::_entry_type(entry); }

}  // namespace

// The fixed types come first. A category with an augment tag then also gains the types of archived
// endings whose character carries that tag, so its total can grow with the archive.
std::vector<std::string> types_of_category(std::string_view category, const Json& archive) {
  std::vector<std::string> out;
  for (std::string_view t : Tax::types_in_category(category)) out.emplace_back(t);
  const std::string tag = augment_tag(category);
  if (tag.empty() || !archive.is_array()) return out;
  for (const Json& entry : archive) {
    if (!entry.is_object()) continue;
    const Json* character = json::find(entry, "character");
    const Json* ending = json::find(entry, "ending");
    if (!character || !character->is_object() || !ending || !ending->is_object()) continue;
    const std::string type = json::get_string(*ending, "type");
    if (!has_tag(*character, tag) || type.empty()) continue;
    // The search keeps each added type once, in the order the archive first shows it.
    if (std::find(out.begin(), out.end(), type) == out.end()) out.push_back(type);
  }
  return out;
}

std::string pill_text(std::string_view category) {
  const std::string name = Tax::category_name(category);
  return name.empty() ? std::string(category) : name;
}

int unlocked_count(const std::vector<std::string>& types, const TypeSet& unlocked) {
  // Counting over the given types leaves out unlocked types of other categories.
  return static_cast<int>(std::count_if(types.begin(), types.end(), [&](const std::string& t) { return unlocked.count(t) > 0; }));
}

std::string title_text(std::string_view category, const Json& archive, const TypeSet& unlocked) {
  const std::vector<std::string> types = types_of_category(category, archive);
  std::string name = Tax::category_name(category);
  if (name.empty()) name = "全部";
  return name + " " + std::to_string(unlocked_count(types, unlocked)) + "/" + std::to_string(types.size());
}

std::vector<std::string> visible_pills(const Json& archive, const TypeSet& unlocked) {
  std::vector<std::string> out;
  // The "all" pill stays even when nothing is unlocked; the others need an unlocked type.
  for (std::string_view category : Tax::CATEGORY_ORDER)
    if (category == "all" || unlocked_count(types_of_category(category, archive), unlocked) > 0)
      out.emplace_back(category);
  return out;
}

std::string category_on_open(const std::string& current, const Json& archive, const TypeSet& unlocked) {
  // This is the same test as in visible_pills, so the screen does not open on a category whose
  // pill is hidden.
  if (current != "all" && unlocked_count(types_of_category(current, archive), unlocked) == 0) return "all";
  return current;
}

TileMetrics tile_metrics(double screen_width) {
  const double free = screen_width - 2 * OUTER_MARGIN_SIDE - 2 * SCROLLBAR_GUTTER - (GRID_COLUMNS - 1) * GRID_SEP;
  // Rounding down keeps the columns within the free width: 1000 over three columns gives 333. The
  // minimum width wins over that on a narrow screen.
  const int width = std::max(TILE_MIN_WIDTH, static_cast<int>(std::floor(free / GRID_COLUMNS)));
  return {width, static_cast<int>(std::lround(width * TILE_RATIO))};
}

std::string tile_title(std::string_view type, const Json& first_seen) {
  // Trimming makes a title of blanks count as missing, so the name falls through to the taxonomy,
  // then the aliases, then the raw type.
  const std::string own = text::trim(json::get_string(json::object_ref(first_seen, "ending"), "title"));
  if (!own.empty()) return own;
  std::string name = Tax::locked_type_name(type);
  if (!name.empty()) return name;
  for (const auto& [t, alias] : RealmTable::ENDING_TYPE_DISPLAY_ALIASES)
    if (t == type) return std::string(alias);
  return std::string(type);
}

std::vector<Tile> build_grid(std::string_view category, const Json& archive, const TypeSet& unlocked) {
  std::vector<Tile> open, locked;
  std::vector<std::int64_t> scores;
  const Json entries = archive.is_array() ? archive : Json::array();
  for (const std::string& type : types_of_category(category, archive)) {
    Tile tile;
    tile.type = type;
    if (!unlocked.count(type)) {
      tile.title = Tax::locked_type_name(type);
      if (tile.title.empty()) tile.title = type;
      locked.push_back(std::move(tile));
      continue;
    }
    tile.unlocked = true;
    // Starting from 0 means that a type with no entry, or only negative scores, sorts as 0.
    std::int64_t best = 0;
    const Json* first_seen = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Json& e = entries[i];
      if (!e.is_object() || type_of(e) != type) continue;
      // Only the first match sets this, so it points at the newest entry while first_seen moves on
      // to the oldest.
      if (tile.latest_index < 0) tile.latest_index = static_cast<std::int64_t>(i);
      first_seen = &e;  // the archive is newest first: the last match is the oldest
      best = std::max(best, json::get_int(json::object_ref(e, "ending"), "score", 0));
    }
    // An unlocked type may have no archive entry. The empty object then stands in, giving the
    // fallback title and no tags, and it is a named local so that the reference stays valid.
    const Json none = Json::object();
    const Json& seen = first_seen ? *first_seen : none;
    const Json& character = json::object_ref(seen, "character");
    tile.title = tile_title(type, seen);
    tile.art = EndingArtResolver::display_variants_for_type(type, json::get_string(character, "gender") == "female",
                                                            json::get_array(character, "tags"));
    scores.push_back(best);
    open.push_back(std::move(tile));
  }
  // Indices are sorted because the scores lie in a separate vector that must still match the
  // tiles. The stable sort keeps the category order on ties: scores 5, 9, 5 give the order 1, 0,
  // 2. Locked tiles follow in category order.
  std::vector<std::size_t> order(open.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  std::vector<Tile> out;
  for (std::size_t i : order) out.push_back(std::move(open[i]));
  for (Tile& t : locked) out.push_back(std::move(t));
  return out;
}

// The first number is the group (0 inside the rect, 1 below, 2 above) and the second the distance
// within it. For a rect from 100 to 500, a top at 150 gives {0, 50}, 620 gives {1, 120} and 40
// gives {2, 60}.
JobKey job_key(bool tile_gone, double tile_top, double rect_top, double rect_bottom) {
  if (tile_gone) return {1, 0};
  if (tile_top >= rect_top && tile_top <= rect_bottom) return {0, tile_top - rect_top};
  if (tile_top > rect_bottom) return {1, tile_top - rect_bottom};
  return {2, rect_top - tile_top};
}

int run_frame_budget(const std::function<bool()>& has_job, const std::function<bool()>& fill_next,
                     const std::function<std::int64_t()>& now_usec, std::int64_t budget_usec) {
  const std::int64_t start = now_usec();
  int filled = 0;
  while (has_job()) {
    // The budget is checked only after one successful fill, so each call makes progress even when
    // a single fill takes longer than the budget. A fill_next that returns false must still use up
    // its job, or the loop would not end.
    if (filled > 0 && now_usec() - start >= budget_usec) break;
    if (fill_next()) ++filled;
  }
  return filled;
}

std::string cache_key(std::string_view path, int width, int height) {
  // The size is part of the key, so one picture at two sizes has two entries, such as
  // "a.png|120x160".
  return std::string(path) + "|" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace xianlu::EndingGalleryRules

namespace xianlu::EndingArtViewerRules {

std::vector<Page> pages_from(const Json& records) {
  std::vector<Page> out;
  if (!records.is_array()) return out;
  for (const Json& r : records) {
    // Skipped records leave no gap, so later pages can have a lower index than their records.
    if (!r.is_object()) continue;
    out.push_back({json::get_string(r, "path"), json::get_bool(r, "unlocked", false), json::get_string(r, "hint")});
  }
  return out;
}

ViewerState::ViewerState(std::vector<Page> pages, std::int64_t start_index) : _pages(std::move(pages)) {
  // The clamp reads _pages, so it has to run after the pages have been moved in.
  _index = clamp(start_index);
}

std::int64_t ViewerState::clamp(std::int64_t index) const {
  // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (_pages.empty()) return 0;
  return std::clamp<std::int64_t>(index, 0, count() - 1);
}

bool ViewerState::step(int delta) {
  const std::int64_t next = _index + delta;
  // The pages do not wrap around: a step past either end is refused and the index stays.
  if (_pages.empty() || next < 0 || next >= count()) return false;
  _index = next;
  return true;
}

bool ViewerState::toggle_chrome(std::int64_t now_ms) {
  // A refused toggle does not renew the waiting time, so rapid taps cannot block the chrome for
  // good. The times must come from one clock.
  if (now_ms - _last_toggle_ms < TOGGLE_DEBOUNCE_MS) return false;
  _last_toggle_ms = now_ms;
  _chrome = !_chrome;
  return true;
}

std::string ViewerState::lock_title() const {
  return std::string(_pages.empty() ? EMPTY_TITLE : LOCKED_TITLE);
}

std::string ViewerState::hint() const {
  return _pages.empty() ? std::string(EMPTY_HINT) : _pages[static_cast<std::size_t>(_index)].hint;
}

bool ViewerState::lock_visible() const { return _pages.empty() || !_pages[static_cast<std::size_t>(_index)].unlocked; }

bool ViewerState::hint_visible() const {
  if (_pages.empty()) return true;
  const Page& p = _pages[static_cast<std::size_t>(_index)];
  // A locked page without a hint shows the lock alone.
  return !p.unlocked && !p.hint.empty();
}

std::string ViewerState::pager() const {
  if (_pages.empty()) return "—";
  return std::to_string(_index + 1) + " / " + std::to_string(count());
}

std::string ViewerState::wanted_art() const {
  if (_pages.empty()) return "";
  const Page& p = _pages[static_cast<std::size_t>(_index)];
  // A locked page asks for no picture, so its path does not reach the loader through here.
  return p.unlocked ? p.path : "";
}

bool ViewerState::apply_art(const std::string& path, bool exists) {
  // True means that a new picture is now shown; false covers both an unchanged picture and none. A
  // missing file clears _shown, so the same path can be applied later once it exists.
  if (!_shown.empty() && path == _shown) return false;
  _shown.clear();
  if (path.empty() || !exists) return false;
  _shown = path;
  return true;
}

}  // namespace xianlu::EndingArtViewerRules
