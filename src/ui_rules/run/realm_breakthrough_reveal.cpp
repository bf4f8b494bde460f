/*
 * Turns a request into an effect profile, texts and an art choice, then plays them as numbers in
 * `view_`, stepped by the caller's clock. advance() moves the time on and update_timeline()
 * computes the frame from it. At the end of the duration enter_complete() leaves a resting frame
 * that waits for confirm(), which can also speed up the line or close the ceremony once the line
 * is out. The closing fade ends in finish_close(), after which a new ceremony can start.
 */
#include "ui_rules/run/realm_breakthrough_reveal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/content.h"
#include "core/text.h"
#include "data/realm_table.h"
#include "ui_rules/kit/effect_math.h"

namespace xianlu {
namespace {

constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";
constexpr std::string_view HINT_SPEED_UP = "轻触加速";
constexpr std::string_view HINT_CLOSE = "轻触归世";

using effect_math::clamp01;
using effect_math::ease;
using effect_math::hex;

// Eases in and out, flat at both ends; input is clamped, so callers may pass times before the
// start or past the end. 0.25 gives 0.0625 * 2.5 = 0.156.
double smooth(double x) {
  const double c = clamp01(x);
  return c * c * (3.0 - 2.0 * c);
}

struct BaseLook {
  double duration;
  const char* primary;
  const char* secondary;
  int layers, gather, burst;
  const char* special;
};

constexpr BaseLook SUCCESS_LOOKS[] = {
    {7.4, "#CFE8DF", "#53C6B8", 1, 19, 10, "qi"},       {7.5, "#E8D99B", "#53C6B8", 2, 22, 11, "foundation"},
    {7.6, "#F0D58C", "#C8884A", 2, 25, 14, "pill_core"}, {7.6, "#F1E8D0", "#D6B56D", 2, 27, 14, "dual_core"},
    {7.7, "#D9F2ED", "#6EBCD0", 2, 28, 16, "spirit"},
};
constexpr BaseLook SUCCESS_OTHER{7.6, "#F0D58C", "#53C6B8", 2, 30, 16, "standard"};
constexpr BaseLook FAILURE{5.4, "#C8503C", "#7E2A2A", 2, 26, 16, "standard"};

void put_look(EffectProfile& p, const BaseLook& look) {
  p["duration"] = look.duration;
  p["primary_color"] = look.primary;
  p["secondary_color"] = look.secondary;
  p["formation_layers"] = look.layers;
  p["gather_amount"] = look.gather;
  p["burst_amount"] = look.burst;
  p["special"] = look.special;
}

void put_times(EffectProfile& p, std::initializer_list<std::pair<const char*, double>> times) {
  for (const auto& [key, seconds] : times) p[key] = seconds;
}

// Blanks use up no step of the crawl, so the glyph count and the loop that builds the visible text
// must share this test.
bool is_blank_glyph(std::string_view ch) { return ch == "\n" || ch == " " || ch == IDEOGRAPHIC_SPACE; }

}  // namespace

// Builds the profile in layers that overwrite each other: the look of the outcome and realm, the
// common times, the simple timings and last the named profiles, which therefore also replace
// simple timings. Each outcome other than `success` counts as a failure.
EffectProfile RealmBreakthroughReveal::build_profile(std::int64_t realm_index, std::string_view outcome, bool simple,
                                                     std::string_view profile_id, bool reduced_motion) {
  const bool success = outcome == "success";
  EffectProfile p = EffectProfile::object();
  if (!success) {
    put_look(p, FAILURE);
    p["implode"] = true;
    p["death_outcome"] = outcome == "death";
  } else if (realm_index >= 1 && realm_index <= 5) {
    put_look(p, SUCCESS_LOOKS[realm_index - 1]);
  } else {
    put_look(p, SUCCESS_OTHER);
  }
  put_times(p, {{"gather_start", 0.38}, {"threshold_start", 1.8}, {"threshold_end", 2.1}, {"burst_end", 2.5},
                {"reveal_start", 2.5}, {"residual_start", success ? 6.8 : 5.0},
                {"line_reveal_start", success ? 3.95 : 3.3}});
  if (!simple) {
    p["neutral_color"] = "#E6EBF0";
    p["neutral_secondary"] = "#93A8B4";
  }
  double shake = 0.0;
  // Grows from 3.0 at realm 0 to 7.0 at realm 5 and no further; realm 3 gives 5.4, and a death
  // there 7.02. The 0 of simple effects or reduced motion survives the death factor.
  if (!reduced_motion && !simple) shake = 3.0 + 4.0 * clamp01(static_cast<double>(realm_index) / 5.0);
  if (outcome == "death") shake *= 1.3;
  p["shake_strength"] = shake;
  if (simple) {
    if (success) p["breath_only"] = true;
    put_times(p, {{"duration", 3.6}, {"reveal_start", 0.7}, {"title_reveal_delay", 0.15},
                  {"title_reveal_seconds", 0.9}, {"line_reveal_start", 1.6}, {"burst_start", 0.7}});
  }
  if (profile_id == "demon_ascend") {
    put_look(p, {7.6, "#E06555", "#7E2436", 2, 27, 16, "ascension"});
  } else if (profile_id == "demon_trib") {
    put_look(p, {4.6, "#E06555", "#431A26", 1, 21, 13, "thunder"});
    put_times(p, {{"gather_start", 0.25}, {"threshold_start", 1.15}, {"threshold_end", 1.4}, {"burst_start", 1.4},
                  {"burst_end", 1.75}, {"reveal_start", 1.75}, {"title_reveal_delay", 0.1},
                  {"title_reveal_seconds", 1.0}, {"line_reveal_start", 3.05}, {"residual_start", 3.6}});
  }
  return p;
}

// Works on whole characters, since the marks are multi-byte. The last trim runs after the loop
// because a closing full stop has by then become a trailing break. An ASCII dot breaks the line
// wherever it stands, also between digits.
std::string RealmBreakthroughReveal::format_line(std::string_view line) {
  std::string out;
  for (const std::string& ch : text::chars(text::trim(line))) {
    if (ch == "，" || ch == ",") {
      out += IDEOGRAPHIC_SPACE;
    } else if (ch == "。" || ch == ".") {
      out += "\n";
    } else if (ch == "、" || ch == "；" || ch == "：" || ch == "！" || ch == "？" || ch == ";" || ch == ":" ||
               ch == "!" || ch == "?") {
      continue;
    } else {
      out += ch;
    }
  }
  return text::trim(out);
}

// Realm 3 takes the third entry. The lines keep their commas and full stops because
// play_realm_reveal() passes them through format_line(), which needs them to place spaces and
// breaks.
std::string RealmBreakthroughReveal::fallback_line(std::int64_t realm_index, bool failure) {
  static constexpr const char* SUCCESS[] = {"一息入玄门，尘念始知轻。", "灵台筑玉阶，道骨自此成。",
                                            "金光凝寸海，一粒照山河。", "婴火守泥丸，神游不问尘。",
                                            "神意归太虚，万象入心灯。"};
  static constexpr const char* FAILED[] = {"灵潮逆卷去，关口如故横。", "玉阶崩一线，风寒独自行。",
                                           "丹碎无声处，金光隔世明。", "婴啼沉夜底，泥丸宫自倾。",
                                           "雷收天门闭，残魂堕晚晴。"};
  if (realm_index >= 1 && realm_index <= 5) return (failure ? FAILED : SUCCESS)[realm_index - 1];
  return failure ? FAILED[0] : "道息既转，旧我已渡尘关。";
}

AtmosphereArt RealmBreakthroughReveal::atmosphere_art(const RealmRevealRequest& request) {
  AtmosphereArt art;
  if (request.simple_effects) return art;
  std::string path = text::trim(request.atmosphere_path);
  if (path.empty()) {
    if (request.outcome == "death") {
      path = "assets/ui/backgrounds/bg_breakthrough_death.jpg";
    } else if (request.realm_index >= 1 && request.realm_index <= 5) {
      path = "assets/ui/backgrounds/bg_breakthrough_realm" + std::to_string(request.realm_index) + ".jpg";
    }
  }
  if (path.empty() || !ContentDir::exists(path)) return art;
  art.path = path;
  if (request.outcome == "death") {
    art.target_opacity = 0.66;
  } else if (request.outcome == "fail") {
    art.target_opacity = 0.5;
    art.tinted = true;
    art.tint = Rgba{0.72, 0.52, 0.48, 1.0};
  } else {
    art.target_opacity = 0.62;
  }
  return art;
}

// The profile is built early because the duration, the line start, the canvas and the eyebrow all
// read it. The flags of the last ceremony are cleared before update_timeline() computes time 0, so
// the view is filled before the first advance().
bool RealmBreakthroughReveal::play_realm_reveal(const RealmRevealRequest& request) {
  if (playing_) return false;
  failure_ = request.outcome != "success";
  const bool simple = request.simple_effects;
  simple_ = simple;
  art_ = atmosphere_art(request);
  art_loaded_ = false;
  profile_ = build_profile(request.realm_index, request.outcome, simple, request.profile_id, reduced_motion);
  // The floor of 0.1 s keeps the division by duration_ in advance() defined.
  duration_ = std::max(json::get_real(profile_, "duration", 3.4), 0.1);
  line_start_ = json::get_real(profile_, "line_reveal_start", 0.0);

  complete_ = line_done_ = accelerated_ = closing_ = finished_sent_ = burst_played_ = false;
  crawl_base_ = 0;
  boost_ = 0.0;
  elapsed_ = 0.0;
  state_ = RevealState::INTRO;
  playing_ = true;

  view_ = View{};
  // Sets the colour only; reset_view() below zeroes the alpha and the timeline fades it in.
  view_.veil = hex(request.outcome == "death" ? VEIL_DEATH : VEIL);
  view_.flash = failure_ ? Rgba{0.82, 0.22, 0.14, 1.0} : Rgba{1.0, 0.98, 0.86, 1.0};
  std::string title = text::trim(request.realm_name);
  if (title.empty()) {
    title = request.realm_index >= 0 && request.realm_index <= 5
                ? RealmTable::get_display_name(request.realm_index, request.tags)
                : "新境";
  }
  view_.title = title;
  std::string line = text::trim(request.atmosphere_line);
  if (line.empty()) line = fallback_line(request.realm_index, failure_);
  view_.line = format_line(line);
  const auto lines = std::count(view_.line.begin(), view_.line.end(), '\n') + 1;
  view_.line_font_size = lines > 2 ? 23 : 28;
  line_chars_ = text::chars(view_.line);
  glyphs_ = static_cast<int>(std::count_if(line_chars_.begin(), line_chars_.end(),
                                           [](const std::string& ch) { return !is_blank_glyph(ch); }));
  view_.hint = std::string(HINT_CLOSE);

  canvas_.configure(profile_, effect_quality, reduced_motion);
  reset_view();
  if (failure_) {
    view_.eyebrow = json::get_bool(profile_, "death_outcome", false) ? "破境反噬" : "关口未破";
    view_.eyebrow_colour = view_.title_colour = hex(ASH);
    view_.glow_colour = hex("#C8503C");
    view_.shadow_colour = Rgba{0.08, 0.02, 0.02, 1.0};
  } else {
    view_.eyebrow = simple ? "" : "破境";
    view_.eyebrow_colour = hex("#53C6B8").with_alpha(0.86);
    view_.title_colour = hex("#F0D58C");
    view_.glow_colour = hex("#F0D58C").with_alpha(0.85);
    view_.shadow_colour = Rgba{0.02, 0.03, 0.06, 0.88};
  }
  progress_ = 0.0;
  update_timeline();
  canvas_.set_active(true);
  return true;
}

void RealmBreakthroughReveal::reset_view() {
  view_.layer_opacity = 1.0;
  view_.veil.a = 0.0;
  view_.eyebrow_opacity = view_.title_opacity = view_.glow_opacity = view_.shadow_opacity = 0.0;
  view_.line_opacity = 0.0;
  view_.vignette_opacity = view_.art_opacity = view_.flash_opacity = 0.0;
  view_.shake_x = view_.shake_y = 0.0;
  view_.line_shown.clear();
  view_.hint_opacity = 0.0;
  view_.hint_visible = false;
  view_.hint_scale = 1.0;
  view_.title_scale = 1.1;
  ready_time_ = 0.0;
}

// Counts the glyphs an unhurried crawl shows at `t`. A step lasts 0.24 s, or less if a long line
// must fit the time left. With a 7.4 s duration and a start at 3.95 s the window is 3.25 s: 10
// glyphs keep 0.24 s, 20 take 0.1625 s each. The + 1 shows the first glyph right at the line's
// start.
int RealmBreakthroughReveal::normal_glyph_count(double t) const {
  if (glyphs_ == 0) return 0;
  const double window = std::max(duration_ - line_start_ - 0.2, 1.0);
  const double per_glyph = std::min(0.24, window / std::max(glyphs_, 1));
  return std::clamp(static_cast<int>(std::floor((t - line_start_) / per_glyph)) + 1, 0, glyphs_);
}

// Derives the frame from progress_, so a long step lands on the right values; burst_played_ and
// line_done_ are latches that carry over between calls.
void RealmBreakthroughReveal::update_timeline() {
  if (profile_.empty()) return;
  const double t = progress_ * duration_;
  if (t < 0.3) {
    state_ = RevealState::INTRO;
  } else if (t < 1.8) {
    state_ = RevealState::GATHER;
  } else if (t < 2.1) {
    state_ = RevealState::THRESHOLD;
  } else if (t < 2.5) {
    state_ = RevealState::BURST;
  } else {
    state_ = RevealState::REVEAL;
  }
  view_.veil.a = 0.92 * ease(t / 0.3);
  view_.vignette_opacity = simple_ ? 0.0 : 0.5 * ease(t / 0.3);
  const double burst_start = json::get_real(profile_, "burst_start", 2.1);
  // Before the burst the art reaches a quarter of its target, 0.155 for 0.62, and it rises to the
  // full value in the 0.3 s after it.
  view_.art_opacity =
      art_loaded_ ? ease(t / 0.2) * art_.target_opacity * (0.25 + 0.75 * clamp01((t - burst_start) / 0.3)) : 0.0;
  canvas_.set_timeline_time(t);
  // The shake and flash keep to 2.1 s whatever the profile's burst timing.
  view_.shake_x = view_.shake_y = 0.0;
  if (t >= 2.1 && t < 2.5 && !reduced_motion) {
    // A sine that dies out linearly in 0.22 s and starts at 0, so the layer does not jump. After
    // 0.03 s k is about 0.82, which at strength 7 gives x 5.8 and y -2.4.
    const double k = std::sin(42.0 * (t - 2.1)) * (1.0 - clamp01((t - 2.1) / 0.22));
    const double strength = json::get_real(profile_, "shake_strength", 4.0);
    view_.shake_x = k * strength;
    view_.shake_y = -0.42 * k * strength;
  }
  view_.flash_opacity =
      (t >= 2.1 && t < 2.28 && !simple_) ? (1.0 - (t - 2.1) / 0.18) * (reduced_motion ? 0.24 : 0.46) : 0.0;

  // Fires on the first frame at or past the burst, so a step that leaps over the moment still
  // plays it once.
  if (!burst_played_ && !complete_ && t >= burst_start) {
    burst_played_ = true;
    if (play_sfx) play_sfx(failure_ ? "breakthrough_fail" : "realm_up");
    if (duck_bgm) duck_bgm(0.3, 0.4, 3.0, 1.6);
  }

  const double reveal_start = json::get_real(profile_, "reveal_start", 2.9);
  const double reveal = smooth((t - reveal_start) / 0.9);
  const double title = smooth((t - reveal_start - json::get_real(profile_, "title_reveal_delay", 0.12)) /
                              json::get_real(profile_, "title_reveal_seconds", 1.25));
  view_.eyebrow_opacity = reveal;
  view_.title_opacity = title;
  view_.glow_opacity = 0.52 * title;
  view_.shadow_opacity = 0.76 * title;
  view_.title_scale = 1.1 - 0.1 * title;

  if (t < line_start_) {
    view_.line_opacity = 0.0;
    view_.line_shown.clear();
  } else {
    int shown = normal_glyph_count(t);
    // Continues from the count at the tap, at four times the pace. With 0.24 s per glyph, a tap
    // 0.55 s into the line sets the base to 3, and 0.31 s later 5 more are out. Only the line
    // hurries; progress_ keeps its speed.
    if (accelerated_) {
      const double window = std::max(duration_ - line_start_ - 0.2, 1.0);
      const double per_glyph = std::min(0.24, window / std::max(glyphs_, 1));
      shown = std::min(glyphs_, crawl_base_ + static_cast<int>(std::floor(boost_ / (per_glyph / 4.0))));
    }
    // Stays set for the rest of the ceremony. A line without glyphs is done as soon as its start
    // is reached, so it cannot hold up the closing tap.
    if (shown >= glyphs_) line_done_ = true;
    view_.line_opacity = shown > 0 ? 1.0 : 0.0;
    view_.line_shown.clear();
    int seen = 0;
    // Stops right after the last counted glyph, so a space or break appears together with the
    // glyph that follows it.
    for (const std::string& ch : line_chars_) {
      if (seen >= shown) break;
      view_.line_shown += ch;
      if (!is_blank_glyph(ch)) ++seen;
    }
  }

  if (t < line_start_) {
    view_.hint_visible = false;
    view_.hint_opacity = 0.0;
  } else {
    view_.hint_visible = true;
    view_.hint = std::string(line_done_ ? HINT_CLOSE : HINT_SPEED_UP);
    view_.hint_opacity = line_done_ ? 0.72 : 0.55;
  }

  if (progress_ >= 0.9999 && playing_ && !complete_) enter_complete();
}

// complete_ must be set before the nested update_timeline(), which would otherwise see full
// progress and call back here without end. The assignments after that call replace what the
// timeline computed with the resting frame.
void RealmBreakthroughReveal::enter_complete() {
  complete_ = line_done_ = true;
  progress_ = 1.0;
  update_timeline();
  state_ = RevealState::READY;
  view_.veil.a = 0.92;
  view_.flash_opacity = 0.0;
  view_.shake_x = view_.shake_y = 0.0;
  view_.eyebrow_opacity = 1.0;
  view_.glow_opacity = 0.28;
  view_.shadow_opacity = 0.76;
  view_.title_opacity = 1.0;
  view_.title_scale = 1.0;
  view_.line_shown = view_.line;
  view_.line_opacity = 1.0;
  ready_time_ = 0.0;
  view_.hint = std::string(HINT_CLOSE);
  view_.hint_visible = true;
  canvas_.set_ready_loop_time(0.0);
}

// Runs the closing fade, the timeline or the ready loop, in that order of priority; the fade
// leaves the timeline frozen. A negative `dt` counts as 0.
void RealmBreakthroughReveal::advance(double dt) {
  if (!playing_) return;
  dt = std::max(0.0, dt);
  if (closing_) {
    fade_time_ += dt;
    view_.layer_opacity = std::max(0.0, 1.0 - fade_time_ / CLOSE_FADE_SECONDS);
    if (fade_time_ >= CLOSE_FADE_SECONDS) finish_close();
    return;
  }
  if (!complete_) {
    elapsed_ += dt;
    if (accelerated_) boost_ += dt;
    progress_ = clamp01(elapsed_ / duration_);
    update_timeline();
    return;
  }
  ready_time_ += dt;
  const double phase = std::fmod(ready_time_, 1.8) / 1.8;
  const double b = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
  view_.hint_opacity = 0.62 + 0.34 * b;
  view_.hint_scale = 1.0 + 0.025 * b;
  canvas_.set_ready_loop_time(ready_time_);
}

// Refused without a sound before the line starts. After that the first tap speeds up the crawl,
// more taps during it only sound, and a tap on a finished line closes, even before the timeline's
// end.
bool RealmBreakthroughReveal::confirm() {
  if (!playing_ || closing_) return false;
  if (!complete_ && time() < line_start_) return false;
  if (play_sfx) play_sfx("touch_feedback");
  if (complete_ || line_done_) {
    skip_or_close();
    return true;
  }
  if (!accelerated_) {
    accelerated_ = true;
    crawl_base_ = normal_glyph_count(time());
    boost_ = 0.0;
  }
  return true;
}

void RealmBreakthroughReveal::skip_or_close() {
  if (!playing_ || closing_ || !(complete_ || line_done_)) return;
  closing_ = true;
  state_ = RevealState::CLOSING;
  fade_time_ = 0.0;
}

// The callback comes last, with playing_ already false, so it can start the next ceremony from
// inside. finished_sent_ is set before it because play_realm_reveal() clears that flag, and a
// later write would mark the new ceremony as sent.
void RealmBreakthroughReveal::finish_close() {
  const bool already_sent = finished_sent_;
  complete_ = line_done_ = accelerated_ = closing_ = burst_played_ = false;
  playing_ = false;
  state_ = RevealState::IDLE;
  canvas_.set_active(false);
  art_ = AtmosphereArt{};
  art_loaded_ = false;
  reset_view();
  finished_sent_ = true;
  if (!already_sent && reveal_finished) reveal_finished();
}

}  // namespace xianlu
