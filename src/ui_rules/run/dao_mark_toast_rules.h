#pragma once
// The Dao-mark toasts without a window: each record's key, header, title,
// badge and accent, and the layer's queue, stack slots and lifetimes stepped
// by the caller's clock. The layer is gone once its last toast finishes.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::DaoMarkToastRules {

inline constexpr int TOAST_WIDTH = 408;
inline constexpr int TOAST_HEIGHT = 96;
inline constexpr int TOAST_MARGIN_RIGHT = 28;
inline constexpr int TOAST_MARGIN_BOTTOM = 108;
inline constexpr int TOAST_GAP = 10;
inline constexpr double SLIDE_DURATION = 0.42;
inline constexpr double DISPLAY_DURATION = 4.2;
inline constexpr double FADE_DURATION = 0.5;
inline constexpr double CLICK_DISMISS_DURATION = 0.16;
inline constexpr double STAGGER_DELAY = 0.25;

// "" when the record has neither id nor axis nor title: never de-duplicated.
std::string mark_key(const Json& record);

struct Look {
  std::string header;
  std::string title;
  bool has_badge = false;
  std::string badge;
  std::string accent;  // "#RRGGBB"
  std::string logo;    // content path of the axis logo
};
Look look_of(const Json& record);

struct Toast {
  std::string name;  // "DaoMarkToast_<n>"
  std::string key;
  Json record;
  int slot = 0;
  double delay = 0.0;  // before the slide-in
  Look look;
  double age = 0.0;
  bool dismissing = false;
  double dismiss_age = 0.0;
};

// Where a toast of a slot rests on a screen.
struct Place {
  double x = 0.0, y = 0.0;
};
Place resting_place(double screen_width, double screen_height, int slot);

// Where a toast stands now: sliding in from half a toast beyond the right
// edge, resting, rising as it fades, or leaving to the right after a tap
// from wherever the tap found it.
struct Pose {
  double x = 0.0, y = 0.0, scale = 1.0, opacity = 1.0;
};
Pose pose_of(const Toast& toast, double screen_width, double screen_height);

class ToastLayer {
 public:
  // Queues every record not in flight and shows them; returns the names of
  // the toasts made (each plays "dao_mark_gain" as it is made).
  std::vector<std::string> show_marks(const Json& marks);
  // A tap on a toast; false when it is gone or already being dismissed.
  bool dismiss(std::string_view name);
  void advance(double dt);

  const std::vector<Toast>& active() const { return active_; }
  // The layer removes itself once its last toast has finished.
  bool gone() const { return gone_; }

 private:
  void finish(std::size_t i);

  std::vector<Toast> active_;
  std::set<std::string> in_flight_;
  int counter_ = 0;
  bool gone_ = false;
};

}  // namespace xianlu::DaoMarkToastRules
