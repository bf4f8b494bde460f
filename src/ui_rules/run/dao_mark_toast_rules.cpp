/*
 * Turns Dao-mark records into toasts and steps them by the caller's clock. The layer's show_marks
 * gives each accepted record a key, slot, delay and look and queues it; advance ages the queue,
 * and pose_of works out the picture from a toast's ages without changing it. A non-empty key stays
 * in in_flight_ from queuing until finish, so one mark can't be on screen twice at once. When the
 * last toast finishes, gone_ is set, and from then on show_marks and advance do nothing.
 */
#include "ui_rules/run/dao_mark_toast_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/format.h"
#include "core/text.h"

namespace xianlu::DaoMarkToastRules {
namespace {

struct AxisAccent {
  std::string_view axis, colour;
};
constexpr std::array<AxisAccent, 5> AXIS_COLORS = {{{"dao_heart", "#F0D58C"},
                                                    {"obsession", "#D4789B"},
                                                    {"karma", "#53C6B8"},
                                                    {"fame", "#8BB6F2"},
                                                    {"fate", "#B692F6"}}};

double lifetime(const Toast& t) { return t.delay + SLIDE_DURATION + DISPLAY_DURATION + FADE_DURATION; }

}  // namespace

std::string mark_key(const Json& record) {
  std::string id = text::trim(json::get_text(record, "id"));
  if (!id.empty()) return id;
  const std::string axis = text::trim(json::get_text(record, "axis"));
  const std::string title = text::trim(json::get_text(record, "title"));
  if (axis.empty() && title.empty()) return "";
  // Without an id, the points are part of the key, so the same axis and title with different
  // points count as two marks.
  return tfmt("%s:%s:%d", axis, title, json::get_int(record, "points", 0));
}

Look look_of(const Json& record) {
  Look look;
  const std::string_view axis = json::get_text(record, "axis");
  // An unknown or missing axis keeps the first entry, which decides both the colour and the logo
  // path.
  AxisAccent accent = AXIS_COLORS[0];
  for (const AxisAccent& a : AXIS_COLORS)
    if (a.axis == axis) accent = a;
  look.accent = std::string(accent.colour);
  // A colour in the record replaces only the accent; the logo still follows the axis.
  const std::string colour = text::trim(json::get_text(record, "_toast_color"));
  if (!colour.empty()) look.accent = colour;
  look.logo = "assets/ui/icons/ui_dao_mark_axis_" + std::string(accent.axis) + "_logo.png";
  look.header = json::has(record, "_toast_header") ? json::get_string(record, "_toast_header") : "道痕点亮";
  look.title = json::get_string(record, "title");
  if (look.title.empty()) look.title = "未知道痕";
  const std::string badge = text::trim(json::get_text(record, "_toast_badge"));
  const std::int64_t points = json::get_int(record, "points", 0);
  // Badge text wins over points: 3 points without text give "+3", while zero or negative points
  // without text give no badge.
  look.has_badge = !badge.empty() || points > 0;
  if (look.has_badge) look.badge = badge.empty() ? tfmt("+%d", points) : badge;
  return look;
}

// Higher slots stack upward by 106 pixels: on 1920 by 1080, slot 0 rests at (1484, 876) and slot 1
// at (1484, 770).
Place resting_place(double screen_width, double screen_height, int slot) {
  return {screen_width - TOAST_WIDTH - TOAST_MARGIN_RIGHT,
          screen_height - TOAST_HEIGHT - TOAST_MARGIN_BOTTOM - slot * (TOAST_HEIGHT + TOAST_GAP)};
}

Pose pose_of(const Toast& toast, double screen_width, double screen_height) {
  auto clamp01 = [](double x) { return std::clamp(x, 0.0, 1.0); };
  auto cubic_out = [&](double x) { return 1.0 - std::pow(1.0 - clamp01(x), 3.0); };
  auto back_out = [&](double x) {
    constexpr double c1 = 1.70158, c3 = c1 + 1.0;
    const double u = clamp01(x) - 1.0;
    return 1.0 + c3 * u * u * u + c1 * u * u;
  };
  auto quad_in = [&](double x) { return clamp01(x) * clamp01(x); };
  auto quad_out = [&](double x) { return 1.0 - (1.0 - clamp01(x)) * (1.0 - clamp01(x)); };

  const Place rest = resting_place(screen_width, screen_height, toast.slot);
  const double start_x = screen_width + TOAST_WIDTH / 2.0;
  // After a tap, advance adds the same dt to both ages, so their difference stays at the age of
  // the tap and the pose below is frozen there.
  const double age = toast.dismissing ? toast.age - toast.dismiss_age : toast.age;
  const double s = age - toast.delay;
  Pose pose{start_x, rest.y, 0.98, 1.0};
  if (s >= SLIDE_DURATION + DISPLAY_DURATION) {
    const double f = (s - SLIDE_DURATION - DISPLAY_DURATION) / FADE_DURATION;
    pose = {rest.x, rest.y - 10.0 * quad_in(f), 1.0, 1.0 - quad_in(f)};
  } else if (s >= SLIDE_DURATION) {
    pose = {rest.x, rest.y, 1.0, 1.0};
  } else if (s > 0.0) {
    const double p = s / SLIDE_DURATION;
    pose = {start_x + (rest.x - start_x) * cubic_out(p), rest.y, 0.98 + 0.02 * back_out(p), 1.0};
  }
  // The exit is laid over the frozen pose: opacity is multiplied, not set, so a toast tapped while
  // half faded goes on from that opacity.
  if (toast.dismissing) {
    const double d = toast.dismiss_age / CLICK_DISMISS_DURATION;
    pose.opacity *= 1.0 - quad_out(d);
    pose.x += 22.0 * quad_in(d);
  }
  return pose;
}

std::vector<std::string> ToastLayer::show_marks(const Json& marks) {
  std::vector<std::string> made;
  if (gone_ || !marks.is_array()) return made;
  for (const Json& m : marks) {
    if (!m.is_object()) continue;
    Toast toast;
    toast.key = mark_key(m);
    // An empty key skips the insert, so such records are queued every time. Otherwise a failed
    // insert means the mark is in flight, including one repeated within this same array.
    if (!toast.key.empty() && !in_flight_.insert(toast.key).second) continue;
    toast.record = m;
    toast.record["_toast_key"] = toast.key;
    toast.name = "DaoMarkToast_" + std::to_string(counter_++);
    // The slot is the queue's length before this toast joins it, and the delay follows from it:
    // the third toast in an empty layer gets slot 2 and waits 0.5 seconds.
    toast.slot = static_cast<int>(active_.size());
    toast.delay = toast.slot * STAGGER_DELAY;
    toast.look = look_of(m);
    made.push_back(toast.name);
    active_.push_back(std::move(toast));
  }
  return made;
}

bool ToastLayer::dismiss(std::string_view name) {
  for (Toast& t : active_) {
    if (t.name != name) continue;
    if (t.dismissing) return false;
    t.dismissing = true;
    t.dismiss_age = 0.0;
    return true;
  }
  return false;
}

void ToastLayer::finish(std::size_t i) {
  // The key must be released before the toast holding it is erased; afterwards the mark can be
  // shown again.
  in_flight_.erase(active_[i].key);
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
}

void ToastLayer::advance(double dt) {
  if (gone_) return;
  bool finished = false;
  // Walking from the back lets finish erase entry i without shifting those still to be visited.
  for (std::size_t i = active_.size(); i-- > 0;) {
    Toast& t = active_[i];
    t.age += dt;
    if (t.dismissing) t.dismiss_age += dt;
    // Once tapped, a toast ends by its dismissal clock alone, even if its normal lifetime runs out
    // meanwhile.
    const bool done = t.dismissing ? t.dismiss_age >= CLICK_DISMISS_DURATION : t.age >= lifetime(t);
    if (done) {
      finish(i);
      finished = true;
    }
  }
  // The flag keeps a layer that has not shown anything yet from being marked gone merely because
  // it is empty.
  if (finished && active_.empty()) gone_ = true;
}

}  // namespace xianlu::DaoMarkToastRules
