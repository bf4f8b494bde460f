#pragma once
// The release notes and their rules without the toolkit: the table, newest
// first; whether the newest notes are unread; the update sand on offer; the
// widths a bullet text wraps for and when a resized label wraps again.

#include <string>
#include <vector>

namespace xianlu {

class SaveManager;

struct ChangelogSection {
  std::string header;
  std::vector<std::string> items;
};

struct ChangelogEntry {
  std::string version;  // the row's identity
  std::string title;
  std::string date;     // "YYYY-MM-DD"
  std::string notice;   // "" for none
  std::vector<ChangelogSection> sections;
};

namespace ChangelogPopup {

inline constexpr double PANEL_WIDTH = 680.0;
inline constexpr double PANEL_MARGIN_H = 34.0;
inline constexpr double PANEL_MARGIN_V = 26.0;
inline constexpr int LIST_MARGIN_LEFT = 6;
inline constexpr int LIST_MARGIN_RIGHT = 14;
inline constexpr int DOT_SEPARATION = 8;
inline constexpr double SCROLL_GUTTER = 10.0;
inline constexpr double WRAP_SLACK = 12.0;
inline constexpr int ITEM_FONT_SIZE = 23;
inline constexpr int DOT_FONT_SIZE = 23;
inline constexpr double MAX_SCROLL_SCREEN_RATIO = 0.66;
inline constexpr const char* CLAIMED_LABEL = "已领取";

const std::vector<ChangelogEntry>& CHANGELOG();

// The first row's version, "" for an empty table.
std::string latest_version(const std::vector<ChangelogEntry>& table);
std::string latest_version();
// Unread news: a newest version that differs from the one last seen.
bool has_unseen_update(SaveManager& saves, const std::vector<ChangelogEntry>& table);
bool has_unseen_update(SaveManager& saves);
// Whether the popup offers the update sand for the newest version.
bool update_claim_offered(SaveManager& saves, const std::vector<ChangelogEntry>& table);

// The width left to a bullet text, given the bullet's own width.
double item_text_width(double bullet_width);
double wrap_width(double bullet_width);

// A wrapped text's width: a resize wraps it again only when the new target
// (label width less the slack) is positive and moves by more than 1 px.
class WrapWidth {
 public:
  explicit WrapWidth(double initial) : _width(initial) {}
  // True (and the target stored) when the text must be wrapped again.
  bool resized(double label_width);
  double width() const { return _width; }

 private:
  double _width;
};

}  // namespace ChangelogPopup
}  // namespace xianlu
