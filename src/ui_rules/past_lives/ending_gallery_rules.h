#pragma once
// The ending-art gallery without the toolkit: the types of a category with
// the lives that augment it, the counts and title, which pills show, the tile
// metrics, the grid's order and each tile's texts and links, the order of
// pending thumbnails against the visible area, the frame budget and the
// memory cache that is emptied whole when full. Also the paged art viewer.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::EndingGalleryRules {

inline constexpr std::int64_t THUMB_FRAME_BUDGET_USEC = 8000;
inline constexpr std::size_t THUMB_MEMORY_CACHE_MAX = 96;
inline constexpr double TILE_RATIO = 366.0 / 206.0;
inline constexpr int GRID_COLUMNS = 4;
inline constexpr int GRID_SEP = 18;
inline constexpr int OUTER_MARGIN_SIDE = 24;
inline constexpr int SCROLLBAR_GUTTER = 14;
inline constexpr int TILE_MIN_WIDTH = 104;
inline constexpr const char* GOLD = "#F0D58C";
inline constexpr const char* NEBULA_IMAGE = "assets/ui/backgrounds/bg_past_lives_nebula.png";
inline constexpr std::string_view EMPTY_HINT = "尚无图鉴入册——去走完一世，让这一格亮起。";
inline constexpr std::string_view LIFE_LINK = "那一世";
inline constexpr std::string_view ART_LINK = "图鉴";
inline constexpr std::string_view LIFE_TOOLTIP = "回看达成此结局的那一世";
inline constexpr std::string_view LIFE_GONE_TOOLTIP = "该世已湮于岁月";
inline constexpr std::string_view ART_TOOLTIP = "全屏看图";
inline constexpr std::string_view LOCKED_TEXT = "未解锁";
inline constexpr std::string_view RETURN_TOOLTIP = "返回前世回顾";

using TypeSet = std::set<std::string>;

// The category's types: the taxonomy's, then for "demonic" and "sanxiu" the
// ending types of archived lives that carried the category's tag.
std::vector<std::string> types_of_category(std::string_view category, const Json& archive);
// The pill text of a category (the id when it has no name).
std::string pill_text(std::string_view category);
int unlocked_count(const std::vector<std::string>& types, const TypeSet& unlocked);
// "%s %d/%d" ("全部" for an id without a name).
std::string title_text(std::string_view category, const Json& archive, const TypeSet& unlocked);
// The categories whose pill shows: "all" always, others with an unlocked type.
std::vector<std::string> visible_pills(const Json& archive, const TypeSet& unlocked);
// The category `open` lands on.
std::string category_on_open(const std::string& current, const Json& archive, const TypeSet& unlocked);

struct TileMetrics {
  int width = 206;
  int height = 366;
};
TileMetrics tile_metrics(double screen_width);

struct Tile {
  std::string type;
  bool unlocked = false;
  std::string title;               // the unlocked tile's title or the locked tile's name
  std::vector<std::string> art;    // the type's art, the first is the thumbnail
  std::int64_t latest_index = -1;  // the newest archived life of the type, -1 when none is left
};
// The grid of a category: unlocked types by their best score (ties in
// category order), then the locked ones in category order.
std::vector<Tile> build_grid(std::string_view category, const Json& archive, const TypeSet& unlocked);
// The unlocked tile's title from its oldest life, else the type's names.
std::string tile_title(std::string_view type, const Json& first_seen);

// The order of a pending thumbnail against the visible rectangle: smaller first.
struct JobKey {
  int group = 0;
  double distance = 0;
  bool operator<(const JobKey& o) const { return group != o.group ? group < o.group : distance < o.distance; }
};
JobKey job_key(bool tile_gone, double tile_top, double rect_top, double rect_bottom);

// One frame of thumbnail work: fills jobs while any remain, at least one,
// then more while fewer than `budget_usec` have passed since the start.
// `fill_next` takes the first job and says whether it counted (a job whose
// holder is gone does not). Returns the number filled.
int run_frame_budget(const std::function<bool()>& has_job, const std::function<bool()>& fill_next,
                     const std::function<std::int64_t()>& now_usec,
                     std::int64_t budget_usec = THUMB_FRAME_BUDGET_USEC);

// "%s|%dx%d".
std::string cache_key(std::string_view path, int width, int height);

// Decoded thumbnails by key; emptied whole once it holds the maximum.
template <typename Texture>
class ThumbMemoryCache {
 public:
  explicit ThumbMemoryCache(std::size_t max = THUMB_MEMORY_CACHE_MAX) : _max(max) {}
  const Texture* find(const std::string& key) const {
    auto it = _items.find(key);
    return it == _items.end() ? nullptr : &it->second;
  }
  void store(const std::string& key, Texture texture) {
    if (_items.size() >= _max) _items.clear();
    _items[key] = std::move(texture);
  }
  std::size_t size() const { return _items.size(); }

 private:
  std::size_t _max;
  std::map<std::string, Texture> _items;
};

}  // namespace xianlu::EndingGalleryRules

namespace xianlu::EndingArtViewerRules {

inline constexpr std::int64_t TOGGLE_DEBOUNCE_MS = 80;
inline constexpr double ART_FADE_SECONDS = 2.0;
inline constexpr std::string_view EMPTY_TITLE = "此册尚空";
inline constexpr std::string_view EMPTY_HINT = "走完一世，此处自会留图。";
inline constexpr std::string_view LOCKED_TITLE = "???";
inline constexpr std::string_view RETURN_TOOLTIP = "返回图鉴收集";

struct Page {
  std::string path;
  bool unlocked = false;
  std::string hint;
};
// Pages from records {path, unlocked, hint}; a page without `unlocked` is locked.
std::vector<Page> pages_from(const Json& records);

class ViewerState {
 public:
  ViewerState(std::vector<Page> pages, std::int64_t start_index);

  std::int64_t clamp(std::int64_t index) const;
  // Moves by -1 or +1; false (nothing changes) outside the pages.
  bool step(int delta);
  // A press at `now_ms`: false when it comes within the debounce of the last accepted one.
  bool toggle_chrome(std::int64_t now_ms);

  std::int64_t index() const { return _index; }
  std::int64_t count() const { return static_cast<std::int64_t>(_pages.size()); }
  bool chrome_visible() const { return _chrome; }
  std::string lock_title() const;
  std::string hint() const;
  bool lock_visible() const;
  bool hint_visible() const;
  std::string pager() const;
  bool previous_enabled() const { return !_pages.empty() && _index > 0; }
  bool next_enabled() const { return !_pages.empty() && _index < count() - 1; }
  // The art the page asks for: its path when unlocked, else "".
  std::string wanted_art() const;

  // Applying art: whether a new image (and fade) starts for `path`; `exists`
  // says whether an image lies behind it. Keeps the shown path.
  bool apply_art(const std::string& path, bool exists);
  void release_art() { _shown.clear(); }
  const std::string& shown_path() const { return _shown; }

 private:
  std::vector<Page> _pages;
  std::int64_t _index = 0;
  bool _chrome = false;
  std::int64_t _last_toggle_ms = -TOGGLE_DEBOUNCE_MS;
  std::string _shown;
};

}  // namespace xianlu::EndingArtViewerRules
