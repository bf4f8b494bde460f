#pragma once
// The epic Dao-mark and spirit-root reveal's flow without a window: the
// queue's veil, each item's timeline (art fade, reveal moment, typed title,
// summary or mechanism line, subline, hint), taps that hurry and then end an
// item, the slow art zoom and the breathing canvas, stepped by the caller's
// clock.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "ui_rules/run/breakthrough_effect_canvas.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"

namespace xianlu {

class DaoMarkEpicReveal {
 public:
  static constexpr double VEIL_FADE_SECONDS = 0.3;
  static constexpr double ART_FADE_SECONDS = 1.4;
  static constexpr double TITLE_CHAR_SECONDS = 0.2;
  static constexpr double SUBLINE_DELAY = 0.55;
  static constexpr double ITEM_GAP_FADE_SECONDS = 0.25;
  static constexpr double CLOSE_FADE_SECONDS = 0.3;
  static constexpr int SUMMARY_FONT_SIZE = 26;
  static constexpr int MECH_FONT_SIZE = 22;
  static constexpr std::string_view GOLD = "#F0D58C";
  static constexpr std::string_view SUB_COLOR = "#C9C2AE";
  static constexpr std::string_view MECH_COLOR = "#E8E1CC";
  static constexpr std::string_view VEIL_COLOR = "#F0040810";  // near-black blue at 94 %
  static constexpr std::string_view SERIF_FONT = "assets/fonts/SourceHanSerifCN-Regular.otf";
  static constexpr std::string_view DINGLIE_FONT = "assets/fonts/dingliesongtypeface20241217-2.ttf";
  static EffectProfile CANVAS_PROFILE();

  bool reduced_motion = false;
  std::string effect_quality = "normal";

  std::function<void()> queue_finished;
  std::function<void(std::string_view sfx)> play_sfx;
  std::function<void(std::string_view node_id)> register_played;
  // Wraps the mechanism line (serif) or the summary (display font) to the screen.
  std::function<std::string(std::string_view text, bool serif)> wrap;

  // False (nothing changes, nothing emitted) while a queue plays; an empty
  // queue emits `queue_finished` before it returns.
  bool play_queue(const Json& entries);
  bool is_playing() const { return playing_; }
  void advance(double dt);
  // A touch or left-button press; true when it hurried or ended the item.
  bool tap();

  struct View {
    bool visible = false;
    double veil_opacity = 0.0;
    double column_opacity = 1.0;
    std::string art_path;  // "" when the item has no art file
    double art_opacity = 0.0, art_scale = 1.0;
    std::string title;
    int title_shown = 0;
    bool mech_visible = false;
    std::string mech;
    double mech_opacity = 0.0;
    bool summary_visible = false;
    std::string summary;
    int summary_shown = 0;
    std::string subline;
    double subline_opacity = 0.0;
    std::string hint;
    double hint_opacity = 0.0;
  };
  const View& view() const { return view_; }
  const BreakthroughEffectCanvas& canvas() const { return canvas_; }
  const Json& current() const { return current_; }
  bool text_phase() const { return text_phase_; }
  bool content_complete() const { return complete_; }
  bool ending() const { return ending_; }
  std::size_t item_index() const { return index_; }
  std::size_t queue_size() const { return items_.size(); }

 private:
  enum class Phase { IDLE, VEIL_IN, ITEM, GAP, CLOSING };
  struct Step {
    enum Kind { ART, TITLE, SUMMARY, MECH, PAUSE, SUBLINE, HINT } kind;
    double seconds;
  };
  void start_item();
  // Plays `dt` seconds of the current phase; returns what is left when the phase ended within it.
  double advance_phase(double dt);
  void show_step_progress();
  void finish_all_text();
  void end_item();

  BreakthroughEffectCanvas canvas_;
  Phase phase_ = Phase::IDLE;
  Json items_ = Json::array();
  Json current_ = Json::object();
  std::size_t index_ = 0;
  std::vector<Step> steps_;
  std::size_t step_ = 0;
  double step_time_ = 0.0, phase_time_ = 0.0;
  bool playing_ = false, ending_ = false, text_phase_ = false, complete_ = false;
  bool zooming_ = false, hint_in_ = false;
  double zoom_time_ = 0.0, canvas_clock_ = 0.0, pulse_ = 0.0;
  int title_chars_ = 0, summary_chars_ = 0;
  View view_;
};

}  // namespace xianlu
