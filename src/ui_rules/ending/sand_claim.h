#pragma once
// The ending screen's sand claim: the dice bonus on top of the base sand a
// finished life was credited at archiving, taken directly or doubled through
// a rewarded ad. The screen animates; this holds the states, the grants and
// the texts, so every path runs without a window.

#include <cstdint>
#include <functional>
#include <string>

#include "core/json.h"

namespace xianlu {

class SaveManager;

class SandClaim {
 public:
  static constexpr const char* SAND_DOUBLE_AD_PLACEMENT = "ending_sand_double";
  static constexpr std::int64_t SAND_DOUBLE_MIN_TOTAL = 16;
  static constexpr const char* SAND_CLAIM_INTRO_TEXT = "轮回沙已存入，下一世开局可用它启用出身/资质/所持";
  static constexpr const char* SAND_CLAIM_GOLD = "#F0D58C";
  static constexpr const char* REINCARNATION_SAND_ICON = "assets/ui/icons/ui_icon_reincarnation_sand.png";
  static constexpr const char* WATCH_AD_BUTTON_TEXTURE = "assets/ui/buttons/ui_button_watch_ad_base.png";
  // A pending ad whose outcome never comes is given up after this long.
  static constexpr double AD_PENDING_TIMEOUT = 30.0;
  static constexpr double ERROR_SECONDS = 3.0;

  using Tracker = std::function<void(const std::string& event, const Json& properties)>;

  // `offered` is a fresh settlement; the others see numbers only.
  SandClaim(SaveManager& save, Tracker tracker, std::int64_t base, bool offered);

  // The face texture of a die, clamped to 1..6.
  static std::string dice_face_texture(std::int64_t face);
  // The text of an ad failure code.
  static std::string ad_error_text(const std::string& code);

  // What the popup shows at an opening: whether it opened and the introduction.
  struct Opening {
    bool opened = false;
    bool intro_shown = false;
  };
  Opening open(const std::string& source, bool already_visible);

  // Starts a roll with both results; false when ignored.
  bool begin_roll(std::int64_t first, std::int64_t second);
  // The roll has settled: the bonus is the sum.
  void finish_roll();

  // What a press ended in: an error for the error line, a notice to float.
  struct Outcome {
    bool handled = false;
    std::string error;
    std::string notice;
  };
  Outcome claim_direct();
  Outcome claim_double();
  Outcome on_ad_granted(const Json& payload);
  Outcome on_ad_result(const Json& payload);
  // The ad's outcome never came: the buttons come back, the error line says so.
  Outcome give_up_pending_ad();

  bool offered() const { return _offered; }
  std::int64_t base() const { return _base; }
  std::int64_t bonus() const { return _bonus; }
  bool rolled() const { return _rolled; }
  bool rolling() const { return _rolling; }
  bool finished() const { return _finished; }
  bool ad_pending() const { return _ad_pending; }
  bool double_granted() const { return _double_granted; }
  std::int64_t first_face() const { return _rolls[0]; }
  std::int64_t second_face() const { return _rolls[1]; }
  // The sand of the life as the card shows it now.
  std::int64_t final_sand() const { return _final; }
  // "%d(+%d)" after the roll, the base before it.
  std::string total_text() const;
  bool double_offered() const { return _rolled && _base + _bonus >= SAND_DOUBLE_MIN_TOTAL; }
  std::int64_t double_amount() const { return (_base + _bonus) * 2 - _base; }
  // The archived life the claim is for: what it credits is added to its entry.
  void set_archive_entry(std::string id) { _entry_id = std::move(id); }
  // Whether the claim link shows.
  bool link_visible() const { return _offered && !_finished; }
  bool buttons_enabled() const { return !_rolling && !_ad_pending; }

 private:
  void finish(std::int64_t credited);

  SaveManager& _save;
  Tracker _track;
  std::int64_t _base = 0;
  bool _offered = false;
  std::int64_t _bonus = 0;
  bool _rolled = false;
  std::int64_t _rolls[2] = {1, 1};
  std::int64_t _pending_rolls[2] = {1, 1};
  bool _finished = false;
  bool _double_granted = false;
  bool _ad_pending = false;
  bool _rolling = false;
  std::int64_t _final = 0;
  std::string _entry_id;
};

// How the claim moves, as values at a time since each motion began: the dice
// spin and bounce, the bonus line and the notices fade, the sand line
// flashes. Negative times are "not begun".
struct SandClaimMotion {
  static constexpr double REST_ANGLE[2] = {-0.21, 0.17};
  static constexpr double SPIN_SECONDS = 0.63;
  static constexpr double SPIN_STAGGER = 0.08;
  static constexpr double SETTLE_AT = 0.63;  // seven flickers of 0.09 s
  static constexpr double BOUNCE_SCALE = 1.24;
  static constexpr double BOUNCE_SECONDS = 0.3;
  static constexpr double FINISH_AFTER_SETTLE = 0.34;
  static constexpr double FLOAT_IN = 0.25, FLOAT_HOLD = 1.1, FLOAT_OUT = 0.7;
  static constexpr double NOTICE_IN = 0.15, NOTICE_HOLD = 1.6, NOTICE_OUT = 0.4;
  static constexpr double DOUBLE_FADE_IN = 0.25;
  static constexpr double FLASH_SECONDS = 0.7;

  // Radians of die 0 or 1, `t` after the roll began: two full turns from
  // its rest angle, the second die a step later (quadratic in and out).
  static double die_angle(int die, double t);
  // A settled die jumps to 1.24 and eases back to 1 with an overshoot.
  static double die_scale(double since_settle);
  // A fade in, a hold and a fade out; 0 outside them.
  static double fade(double t, double in, double hold, double out);
  static double float_alpha(double t) { return fade(t, FLOAT_IN, FLOAT_HOLD, FLOAT_OUT); }
  static double notice_alpha(double t) { return fade(t, NOTICE_IN, NOTICE_HOLD, NOTICE_OUT); }
  static double float_seconds() { return FLOAT_IN + FLOAT_HOLD + FLOAT_OUT; }
  static double notice_seconds() { return NOTICE_IN + NOTICE_HOLD + NOTICE_OUT; }
  // The doubled-claim button's alpha after the roll finished.
  static double double_alpha(double since_finish);
  // The sand line's tint after the claim finished: warm at once, white after 0.7 s.
  struct Tint {
    double r = 1.0, g = 1.0, b = 1.0;
  };
  static Tint sand_flash(double since_finish);
};

}  // namespace xianlu
