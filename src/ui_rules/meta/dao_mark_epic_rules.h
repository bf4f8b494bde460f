#pragma once
// The record rules of the epic Dao-mark reveal and the Dao-mark art viewer:
// which lit marks are epic, the reveal's queue, the art path scheme, the
// subline and wrap width, and the viewer's pages and paging.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

// An item of the reveal's queue: a spirit-root card as given, or a mark item
// (`node_id`, `title`, `axis`, `points`, `summary`, `art_path`).
using EpicRevealItem = Json;
// A page of the art viewer (`node_id`, `axis`, `points`, `art_path`, `lit`,
// `title`, `line`, `subline`, `source`).
using ArtPage = Json;

struct EpicMarkSplit {
  Json epic = Json::array();
  Json toasts = Json::array();
};

struct EpicQueue {
  Json items = Json::array();
  std::int64_t dropped = 0;
};

namespace DaoMarkEpicRules {

inline constexpr std::int64_t EPIC_POINTS = 30;
inline constexpr std::int64_t MAX_QUEUE = 3;
inline constexpr std::string_view ART_PREFIX = "assets/ui/backgrounds/bg_dao_mark_epic_";
inline constexpr std::string_view ART_SUFFIX = ".jpg";
inline constexpr int SCREEN_SIDE_MARGIN = 24;
inline constexpr int WRAP_SLACK = 6;

EpicMarkSplit split_epic_marks(const Json& entries, std::int64_t threshold = EPIC_POINTS);
// Spirit-root cards first, in input order, then at most three mark items.
EpicQueue build_mixed_queue(const Json& entries);
EpicQueue build_queue_payloads(const Json& marks, std::int64_t max_count = MAX_QUEUE);
// Ids can come from a downloaded profile: only [a-z0-9_]+ has art, so no id
// can name a path of its own.
std::string resolve_art_path(std::string_view mark_id);
// The art path exists inside the content directory.
bool has_epic_art(std::string_view mark_id);
// Catalogue rows of at least EPIC_POINTS with art: points highest first, then
// axis order, then id.
Json epic_nodes_with_art();
// The item's `subtitle`, else "<axis label>·<title> +<points>".
std::string subline_text(const Json& item);
int wrap_width(int screen_width);

}  // namespace DaoMarkEpicRules

namespace DaoMarkArtPages {

inline constexpr std::string_view EMPTY_TITLE = "暂无传世之痕";
inline constexpr std::string_view EMPTY_LINE = "走到一世的顶点，此处自会留下刻痕。";

// Lit pages first, then locked ones, each in the order of the epic marks with art.
Json build_items(const Json& lit_marks);
// Pages from given catalogue rows, for callers that hold their own.
Json build_items(const Json& lit_marks, const Json& epic_nodes);
// "<name> · <ending> · <age> 岁", each part only when present.
std::string source_text(const Json& lit_entry);
std::int64_t count_lit_pages(const Json& pages);
std::string pager_text(std::int64_t index, std::int64_t total);

}  // namespace DaoMarkArtPages

// The viewer's paging over a fixed page list.
class DaoMarkArtViewerPaging {
 public:
  DaoMarkArtViewerPaging(Json pages, std::int64_t start_index);

  // Moves by -1 or +1; false (nothing changes) when the target is outside the list.
  bool step(int delta);

  std::int64_t index() const { return index_; }
  std::int64_t count() const { return static_cast<std::int64_t>(pages_.size()); }
  bool empty() const { return pages_.empty(); }
  const Json& page() const;  // the shown page; {} when the list is empty
  std::string title() const;
  std::string pager() const { return DaoMarkArtPages::pager_text(index_, count()); }
  bool previous_enabled() const { return !empty() && index_ > 0; }
  bool next_enabled() const { return !empty() && index_ < count() - 1; }
  // The breath effect runs and the art shows only on a lit page.
  bool lit() const;
  std::string art_path() const;

 private:
  Json pages_;
  std::int64_t index_ = 0;
};

}  // namespace xianlu
