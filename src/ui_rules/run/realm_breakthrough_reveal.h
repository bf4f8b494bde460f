#pragma once
// The realm breakthrough ceremony's flow without a window: the effect profile
// of a case, the texts, the timeline of phases stepped by the caller's clock,
// the line's crawl, the player's taps and the closing fade. The screen layer
// draws what this type says and drives the canvas it owns.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui_rules/run/breakthrough_effect_canvas.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

enum class RevealState { IDLE, INTRO, GATHER, THRESHOLD, BURST, REVEAL, READY, CLOSING };

struct RealmRevealRequest {
  std::int64_t realm_index = 0;
  std::string realm_name;
  std::string atmosphere_line;
  std::string outcome = "success";  // "fail" or "death" otherwise
  bool simple_effects = false;
  std::string profile_id;
  std::string atmosphere_path;
  std::vector<std::string> tags;  // the character's, for the realm's display name
};

// The ceremony's background art: "" when it has none.
struct AtmosphereArt {
  std::string path;
  double target_opacity = 0.0;
  bool tinted = false;
  Rgba tint;
};

class RealmBreakthroughReveal {
 public:
  static constexpr double CLOSE_FADE_SECONDS = 0.24;
  static constexpr std::string_view VEIL_DEATH = "#140508";
  static constexpr std::string_view VEIL = "#070B18";
  static constexpr std::string_view ASH = "#8E8580";

  bool reduced_motion = false;
  std::string effect_quality = "normal";

  // Emitted once per ceremony, after the closing fade.
  std::function<void()> reveal_finished;
  std::function<void(std::string_view sfx)> play_sfx;
  // factor, fade-in, hold and return seconds.
  std::function<void(double, double, double, double)> duck_bgm;

  // Starts a ceremony; false (and nothing changes) while one plays.
  bool play_realm_reveal(const RealmRevealRequest& request);
  // One frame of `dt` seconds: the timeline, the READY loop or the fade.
  void advance(double dt);
  // A confirm input (tap, click, Enter or Space); true when it was handled.
  bool confirm();
  // Closes with the fade when playing, not closing, and complete or with the line shown.
  void skip_or_close();

  static EffectProfile build_profile(std::int64_t realm_index, std::string_view outcome, bool simple,
                                     std::string_view profile_id, bool reduced_motion);
  // Commas become ideographic spaces, full stops line breaks; other marks go.
  static std::string format_line(std::string_view line);
  static std::string fallback_line(std::int64_t realm_index, bool failure);
  // The passed path, else the death or realm art; only a file inside the
  // content directory counts, and a missing override has no fallback.
  static AtmosphereArt atmosphere_art(const RealmRevealRequest& request);
  const AtmosphereArt& art() const { return art_; }
  // The screen reports that the art's picture has loaded.
  void set_art_loaded(bool loaded) { art_loaded_ = loaded; }

  RevealState state() const { return state_; }
  bool playing() const { return playing_; }
  bool complete() const { return complete_; }
  bool line_done() const { return line_done_; }
  double duration() const { return duration_; }
  double line_start() const { return line_start_; }
  double time() const { return progress_ * duration_; }
  const EffectProfile& profile() const { return profile_; }
  const BreakthroughEffectCanvas& canvas() const { return canvas_; }

  // What the layer shows.
  struct View {
    double layer_opacity = 1.0;
    Rgba veil;  // alpha is its opacity
    std::string eyebrow, title, line, hint;
    Rgba eyebrow_colour, title_colour, glow_colour, shadow_colour;
    double eyebrow_opacity = 0, title_opacity = 0, glow_opacity = 0, shadow_opacity = 0;
    double title_scale = 1.1;
    std::string line_shown;  // up to and including the last glyph shown
    double line_opacity = 0;
    int line_font_size = 28;
    bool hint_visible = false;
    double hint_opacity = 0, hint_scale = 1.0;
    double vignette_opacity = 0, art_opacity = 0, flash_opacity = 0;
    Rgba flash;
    double shake_x = 0, shake_y = 0;  // offset of the effect layer
  };
  const View& view() const { return view_; }

 private:
  void update_timeline();
  void enter_complete();
  void finish_close();
  void reset_view();
  int normal_glyph_count(double t) const;

  BreakthroughEffectCanvas canvas_;
  EffectProfile profile_ = EffectProfile::object();
  View view_;
  RevealState state_ = RevealState::IDLE;
  bool playing_ = false, closing_ = false, complete_ = false, line_done_ = false;
  bool accelerated_ = false, burst_played_ = false, finished_sent_ = false, failure_ = false;
  int crawl_base_ = 0;
  double boost_ = 0.0;
  double progress_ = 0.0, elapsed_ = 0.0, duration_ = 0.0, line_start_ = 0.0;
  double ready_time_ = 0.0, fade_time_ = 0.0;
  std::vector<std::string> line_chars_;
  int glyphs_ = 0;
  bool simple_ = false, art_loaded_ = false;
  AtmosphereArt art_;
};

}  // namespace xianlu
