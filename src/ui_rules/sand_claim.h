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
};

}  // namespace xianlu
