#pragma once
// The reveal cards of possessions that triggered and of identity and
// mechanism moments, without a window: the queue, the tone skins and chip
// tones, the line's one break, and the card playback stepped by the caller's
// clock. Every card waits for a tap once it is complete.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

class PossessionTriggerReveal {
 public:
  static constexpr std::int64_t MAX_QUEUE = 4;
  static constexpr double VEIL_FADE_SECONDS = 0.35;
  static constexpr double GAP_FADE_SECONDS = 0.28;
  static constexpr double LINE_WIDTH = 520;
  static constexpr int LINE_FONT_SIZE = 26;
  static constexpr std::string_view HINT = "轻触继续";

  struct ToneSkin {
    std::string_view tone;
    Rgba veil;  // alpha is the veil's opacity
    Rgba title;
    std::string_view sfx;
  };
  struct ChipStyle {
    std::string_view tone, text, border;
  };
  static const std::vector<ToneSkin>& TONE_SKINS();
  static const std::vector<ChipStyle>& TONE_STYLES();
  static const ToneSkin& get_tone_skin(std::string_view tone);
  static const ChipStyle& get_chip_style(std::string_view tone);

  struct Queue {
    Json items = Json::array();
    std::int64_t dropped = 0;
  };
  // Records with a title and an icon path, in order, up to the limit.
  static Queue build_queue_payloads(const Json& payloads, std::int64_t limit = MAX_QUEUE);
  static int line_capacity() { return static_cast<int>(LINE_WIDTH) / LINE_FONT_SIZE - 1; }
  // One break at the punctuation or dash pair nearest the middle, within the
  // first line's capacity.
  static std::string format_line_with_breaks(std::string_view text, int per_line);

  std::function<void()> queue_finished;
  std::function<void(std::string_view sfx)> play_sfx;

  // Starts a queue; false while one plays (nothing changes, nothing is
  // emitted). An empty queue emits `queue_finished` before it returns.
  bool play_queue(const Json& payloads);
  bool is_playing() const { return playing_; }
  // One frame of `dt` seconds.
  void advance(double dt);
  // A touch or left-button press; true when it was handled (the card ends).
  bool tap();

  struct Chip {
    std::string text;
    ChipStyle style;
    double opacity = 0.0;
  };
  struct View {
    bool visible = false;
    Rgba veil;  // alpha is its opacity now
    double content_opacity = 1.0;
    std::string icon_path;  // "" when none exists
    double icon_opacity = 0.0, icon_scale = 0.7, halo_opacity = 0.0;
    double halo_pulse = 0.0;  // b of the halo's breath, 0..1
    std::string title;
    Rgba title_colour;
    double title_opacity = 0.0;
    std::string line;
    int line_shown = 0;  // characters of `line` shown
    std::vector<Chip> chips;
    double hint_opacity = 0.0;  // on top of the hint colour's own 0.7
  };
  const View& view() const { return view_; }
  const Json& current() const { return current_; }
  bool card_complete() const { return complete_; }
  std::size_t card_index() const { return index_; }
  const std::string& sfx() const { return sfx_; }
  double pulse_time() const { return pulse_; }

 private:
  enum class Phase { IDLE, VEIL_IN, CARD, GAP, VEIL_OUT };
  void start_card();
  void update_card();
  double card_end_time() const;

  Phase phase_ = Phase::IDLE;
  Json items_ = Json::array();
  Json current_ = Json::object();
  std::size_t index_ = 0;
  bool playing_ = false, complete_ = false;
  double phase_time_ = 0.0, pulse_ = 0.0;
  int line_chars_ = 0;
  std::string sfx_;
  View view_;
};

}  // namespace xianlu
