/*
 * Turns an effect profile and a time in seconds into a flat list of discs, rings, arcs, lines and
 * fills, leaving the painting to the caller. The setters store profile, quality, motion setting
 * and clocks, then request a redraw. On each call, shapes builds a Frame from that state and runs
 * one figure: the ready loop, the breath figure or the full timeline. Nothing carries over from
 * one frame to the next, so times can be shown in any order and repeated with the same result.
 * Nothing is emitted while the canvas is inactive or its profile is empty.
 */
#include "ui_rules/run/breakthrough_effect_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "ui_rules/kit/effect_math.h"

namespace xianlu {
namespace {

constexpr double PI = std::numbers::pi;
using effect_math::TAU;
// In radians, about 137.5 degrees. Stepping by it spreads any number of motes around the circle
// without lining them up in spokes.
constexpr double GOLDEN_ANGLE = 2.39996;

using effect_math::clamp01;
using effect_math::ease;
using effect_math::hex;
using effect_math::lerp;

double breath(double tau, double period) { return 0.5 - 0.5 * std::cos(TAU * tau / period); }
int nearest(double x) { return static_cast<int>(std::round(x)); }

// Blends alpha along with the colour and does not limit m, so callers pass a share from 0 to 1.
Rgba lerp(const Rgba& a, const Rgba& b, double m) {
  return Rgba{lerp(a.r, b.r, m), lerp(a.g, b.g, m), lerp(a.b, b.b, m), lerp(a.a, b.a, m)};
}

Rgba colour_of(const EffectProfile& profile, std::string_view key, const Rgba& def) {
  // A missing key, a value that is not text and text that does not parse all give the default.
  const Json* v = json::find(profile, key);
  if (!v || !v->is_string()) return def;
  return Rgba::parse(v->get_ref<const std::string&>()).value_or(def);
}

// Everything one redraw reads, worked out once.
struct Frame {
  // Keeps a reference to the profile and a pointer to the output list, so a Frame must not outlive
  // the shapes call that fills it. The pointer must be set before any drawing method runs.
  explicit Frame(const EffectProfile& p) : profile(p) {}
  const EffectProfile& profile;
  bool low = false;
  bool reduced = false;
  EffectPoint c;
  double R = 0.0;
  double t = 0.0;
  double T = 0.0;
  Rgba P, Q, pale;
  int gather = 0, burst = 0;
  std::vector<EffectShape>* out = nullptr;

  double real(std::string_view key, double def) const { return json::get_real(profile, key, def); }

  void disc(EffectPoint at, double radius, const Rgba& colour, double opacity) const {
    EffectShape s;
    s.kind = EffectShape::Kind::Disc;
    s.centre = at;
    s.radius = radius;
    s.colour = colour.with_alpha(opacity);
    out->push_back(std::move(s));
  }
  void ring(EffectPoint at, double radius, const Rgba& colour, double opacity, double width, int points) const {
    // Borrows arc for a full turn and then relabels the last shape, which works only as long as
    // arc appends exactly one.
    arc(at, radius, 0.0, TAU, colour, opacity, width, points);
    out->back().kind = EffectShape::Kind::Ring;
  }
  void arc(EffectPoint at, double radius, double start, double span, const Rgba& colour, double opacity, double width,
           int points) const {
    EffectShape s;
    s.kind = EffectShape::Kind::Arc;
    s.centre = at;
    s.radius = radius;
    s.start_angle = start;
    s.span = span;
    s.width = width;
    s.points = points;
    s.colour = colour.with_alpha(opacity);
    out->push_back(std::move(s));
  }
  void line(std::vector<EffectPoint> path, const Rgba& colour, double opacity, double width) const {
    EffectShape s;
    s.kind = EffectShape::Kind::Line;
    s.path = std::move(path);
    s.width = width;
    s.colour = colour.with_alpha(opacity);
    out->push_back(std::move(s));
  }
  void fill(const Rgba& colour, double opacity) const {
    EffectShape s;
    s.kind = EffectShape::Kind::Fill;
    s.colour = colour.with_alpha(opacity);
    out->push_back(std::move(s));
  }
  EffectPoint polar(double angle, double distance) const {
    return {c.x + std::cos(angle) * distance, c.y + std::sin(angle) * distance};
  }

  void core(double k, double outer_opacity, double inner_opacity) const {
    disc(c, 0.42 * R * k, P, outer_opacity);
    disc(c, 0.16 * R * k, pale, inner_opacity);
  }

  // Draws counter-rotating layers of arcs and ticks, where s drives the opacity and q the
  // rotation. A negative layer count draws nothing, and low quality allows at most two layers. The
  // radii run 0.72 R, 1.03 R, 1.34 R and onward.
  void formation(double s, double q) const {
    int layers = std::max<int>(0, static_cast<int>(json::get_int(profile, "formation_layers", 2)));
    if (low) layers = std::min(layers, 2);
    const int points = low ? 30 : 48;
    for (int j = 0; j < layers; ++j) {
      const double rho = R * (0.72 + 0.31 * j);
      // Neighbouring layers turn opposite ways, and outer ones turn faster.
      double spin = q * (0.65 + 0.18 * j) * (j % 2 == 0 ? -1.0 : 1.0);
      if (reduced) spin *= 0.35;
      const double a = spin + 0.9 * j;
      // The arc length cycles through 0.50, 0.58 and 0.42 of a turn, so adjacent layers differ.
      const double w = TAU * (0.42 + 0.08 * ((j + 1) % 3));
      const bool even = j % 2 == 0;
      arc(c, rho, a, w, even ? P : Q, 0.14 + 0.18 * s, 2.0 + 0.55 * j, points);
      arc(c, rho, a + 0.94 * PI, 0.62 * w, even ? Q : P, 0.09 + 0.12 * s, 1.2, points);
      const int ticks = 6 + 2 * j;
      for (int n = 0; n < ticks; ++n) {
        const double angle = a + TAU * n / ticks;
        line({polar(angle, rho - 4.0), polar(angle, rho + 8.0)}, P, 0.09 + 0.08 * s, 1.0);
      }
    }
  }

  // Draws either one breathing disc and ring or, when the profile asks for ripples, rings
  // spreading from the centre. Every opacity is multiplied by presence, which lets the caller fade
  // the whole figure in.
  void breath_figure(double tau, double presence) const {
    if (!json::get_bool(profile, "ripple", false)) {
      const double b = breath(tau, 3.6);
      disc(c, R * lerp(0.26, 0.34, b), P, lerp(0.05, 0.11, b) * presence);
      ring(c, R * lerp(0.58, 0.68, b), Q, lerp(0.1, 0.24, b) * presence, lerp(1.2, 2.4, b), 56);
      return;
    }
    // The floor of 0.1 here and on the ripple period keeps a zero or negative profile value out of
    // the divisions.
    const double b = breath(tau, std::max(real("breath_cycle", 3.6), 0.1));
    double period = std::max(real("ripple_cycle", 3.2), 0.1);
    if (reduced) period *= 1.3125;
    const double max_scale = std::max(real("ripple_max_scale", 1.25), 0.1);
    disc(c, R * lerp(0.2, 0.26, b), P, lerp(0.04, 0.08, b) * presence);
    const int count = (reduced || low) ? 2 : 3;
    for (int i = 0; i < count; ++i) {
      // Spaces the rings evenly in phase: with three, they sit at 0, 1/3 and 2/3 of the cycle.
      double psi = std::fmod(tau / period + static_cast<double>(i) / count, 1.0);
      // fmod keeps the sign of its input, so a negative time is shifted back into 0 to 1.
      if (psi < 0) psi += 1.0;
      // Fast at first, then slowing: halfway through its cycle a ring has covered 0.75 of its
      // growth.
      const double e = 1.0 - (1.0 - psi) * (1.0 - psi);
      // The sine factor is zero at both ends of the cycle, so the jump from full size back to the
      // centre happens while the ring is invisible.
      ring(c, R * lerp(0.22, max_scale, e), i % 2 == 0 ? P : Q,
           std::sin(PI * psi) * lerp(0.3, 0.1, psi) * presence, lerp(2.6, 0.8, psi), 64);
    }
  }

  void ready_loop(double tau) const {
    if (json::get_bool(profile, "breath_only", false)) {
      breath_figure(tau, 1.0);
      return;
    }
    // Reduced motion slows the rotation but not the breathing. formation applies its own 0.35 as
    // well, so the layers turn at about 0.12 of the normal rate.
    const double mu = reduced ? 0.35 : 1.0;
    const double b = breath(tau, 3.6);
    const double s = lerp(0.34, 0.58, b);
    const double k = lerp(0.54, 0.66, b);
    core(k, lerp(0.045, 0.09, b), lerp(0.1, 0.19, b));
    formation(s, tau / 7.5 * mu);
    const double H = R * lerp(0.82, 0.9, b);
    ring(c, H, P, lerp(0.1, 0.22, b), lerp(1.2, 2.2, b), 56);
    // Uses 1 - b, so this open arc brightens while the ring inside it dims.
    arc(c, 1.18 * H, 0.36, TAU - 0.72, Q, lerp(0.06, 0.14, 1.0 - b), 1.2, 48);
    int motes = low ? 8 : 14;
    // Fourteen motes become 9; the low quality 8 would become 5 and is held at 6.
    if (reduced) motes = std::max(6, nearest(motes * 0.65));
    for (int i = 0; i < motes; ++i) {
      const double angle = GOLDEN_ANGLE * i + tau * (0.2 + 0.025 * (i % 4)) * mu;
      const double distance = R * (0.72 + 0.12 * (i % 4) + 0.025 * b);
      disc(polar(angle, distance), 1.1 + 0.45 * (i % 3), i % 3 == 0 ? Q : P,
           lerp(0.16, 0.42, 0.5 + 0.5 * std::sin(1.7 * tau + GOLDEN_ANGLE * i)));
    }
  }

  // Lays three strokes on the same path, from wide and faint to thin and bright, to give the bolt
  // a glowing edge.
  void bolt_strokes(const std::vector<EffectPoint>& path, double v) const {
    line(path, P, 0.16 * v, 9.0 * v + 3.0);
    line(path, P.lightened(0.35), 0.6 * v, 2.6);
    line(path, pale, 0.9 * v, 1.1);
  }

  void thunder(double threshold_start, double threshold_end) const {
    // Reduced motion drops the bolts and the full-screen flashes together.
    if (reduced) return;
    const double t0 = threshold_start - 0.35;
    if (t < t0) return;
    double flash = 0.0;
    // One flash comes with the first strike and one at the threshold's end. Each starts at 0.3 and
    // falls with the square of the time left: 0.075 after 0.125 seconds.
    for (double strike : {t0, threshold_end}) {
      const double since = t - strike;
      if (since >= 0.0 && since < 0.25) {
        const double f = (1.0 - since / 0.25);
        flash = std::max(flash, f * f * 0.3);
      }
    }
    if (flash > 0.004) fill(pale, flash);
    // The bolt ends here, after the flash has been handled; the second flash lasts only 0.25
    // seconds and so is never cut short.
    if (t >= threshold_end + 0.85) return;

    // The seed depends only on the current 0.09 second step, so redraws within a step repeat the
    // same bolt and the next step brings a new one. Time 2.0 falls in step 22. Adding or
    // reordering draws below changes every bolt.
    const auto n = static_cast<std::uint64_t>(std::floor(t / 0.09));
    Rng rng(n * 2654435761ULL + 12345ULL);
    const double flicker = lerp(0.75, 1.0, rng.real());
    std::vector<EffectPoint> bolt(10);
    for (int k = 0; k < 10; ++k) {
      // Both ends stay on the centre line, so the bolt always lands on the same point; between
      // them the sideways swing narrows towards the end.
      const double jitter = (k == 0 || k == 9) ? 0.0 : rng.real_range(-1.0, 1.0);
      const double m = k / 9.0;
      bolt[k] = {c.x + jitter * R * lerp(0.42, 0.1, m), lerp(-0.12 * R, c.y - 0.55 * R, m)};
    }
    bolt_strokes(bolt, flicker);
    const struct {
      int at;
      double length;
    } forks[] = {{3, 0.34 * R}, {6, 0.24 * R}};
    // Each fork leaves from an inner joint, because the direction is taken from the joints before
    // and after it. Joint 0 or 9 would read outside the bolt.
    for (int f = 0; f < 2; ++f) {
      const EffectPoint from = bolt[forks[f].at];
      const EffectPoint before = bolt[forks[f].at - 1];
      const EffectPoint after = bolt[forks[f].at + 1];
      double dx = after.x - before.x, dy = after.y - before.y;
      const double len = std::hypot(dx, dy);
      if (len > 0.0) dx /= len, dy /= len;
      double nx = -dy, ny = dx;
      // The two forks take opposite sides and swap at every step.
      if ((f + n) % 2 == 1) nx = -nx, ny = -ny;
      const double l = forks[f].length;
      std::vector<EffectPoint> fork{from};
      for (int m = 1; m <= 3; ++m) {
        const double x = rng.real_range(-1.0, 1.0);
        const double y = rng.real_range(-1.0, 1.0);
        fork.push_back({from.x + nx * l * m / 3.0 + dx * 0.22 * l * m / 3.0 + x * 0.04 * R,
                        from.y + ny * l * m / 3.0 + dy * 0.22 * l * m / 3.0 + y * 0.04 * R});
      }
      bolt_strokes(fork, 0.6 * flicker);
    }
    // Sparks at the bolt's end belong to the first strike only and fade out within 0.3 seconds.
    const double a = std::max(0.0, 1.0 - (t - t0) / 0.3);
    if (a > 0.01) {
      const EffectPoint end{c.x, c.y - 0.55 * R};
      for (int m = 0; m < 8; ++m) {
        const double angle = TAU * m / 8.0 + 0.4 * static_cast<double>(n % 4);
        const double from = 0.06 * R, to = R * (0.16 + 0.05 * (m % 3));
        line({{end.x + std::cos(angle) * from, end.y + std::sin(angle) * from},
              {end.x + std::cos(angle) * to, end.y + std::sin(angle) * to}},
             pale, 0.7 * a, 2.0);
      }
    }
  }

  void ascension(double r) const {
    const double reveal_start = real("reveal_start", 2.9);
    if (t < reveal_start) return;
    const double lift = clamp01((t - reveal_start) / 1.4);
    // Opacity goes from 0.58 down to 0.22 as the residual phase runs out, so the gate dims without
    // vanishing.
    const double alpha = 0.22 + 0.36 * (1.0 - r);
    const double w = R * (0.34 + 0.12 * lift);
    const double top = c.y - R * (0.72 + 0.18 * lift);
    const double bottom = c.y + 0.2 * R;
    line({{c.x - w, bottom}, {c.x - 0.76 * w, top}}, P, alpha, 2.0);
    line({{c.x + w, bottom}, {c.x + 0.76 * w, top}}, P, alpha, 2.0);
    // The radius is half the distance between the tops of the two side lines, so the arc joins
    // them.
    arc({c.x, top}, 0.76 * w, PI, PI, Q, alpha, 2.0, 32);
    const int motes = low ? 4 : 8;
    for (int i = 0; i < motes; ++i) {
      // Subtracting half the count centres the row: eight motes stand from -0.35 R to 0.35 R.
      disc({c.x + (i - (motes - 1) / 2.0) * 0.1 * R, c.y + lerp(0.24 * R, -1.05 * R, lift) - 12.0 * (i % 3)}, 1.5,
           pale, 0.8 * alpha);
    }
  }

  // Runs the phases in order: gather, threshold, burst, then residual. Each boundary comes from
  // the profile, and the divisions below need gather_start < threshold_start < threshold_end <
  // burst_end.
  void timeline() const {
    const double gs = real("gather_start", 0.45);
    const double ts = real("threshold_start", 2.15);
    const double te = real("threshold_end", 2.5);
    const double be = real("burst_end", 2.9);
    const double rs = real("residual_start", 7.2);
    const bool implode = json::get_bool(profile, "implode", false);
    const double p = clamp01(t / T);

    const double g = ease((t - gs) / (ts - gs));
    const double h = clamp01((t - ts) / (te - ts));
    const double b = clamp01((t - te) / (be - te));
    // The floor keeps the divisor positive when the residual phase starts after the duration. With
    // the defaults, 7.2 and 3.4, r stays 0 for the whole effect.
    const double r = clamp01((t - rs) / std::max(T - rs, 0.1));

    const double s1 = clamp01(0.12 + 0.78 * g);
    // Strength builds to 0.90, sinks to about 0.29 across the threshold, jumps back at the burst
    // and decays to about 0.20, after which the residual phase takes off up to nine tenths. Later
    // checks override earlier ones, so their order matters.
    double s = s1;
    if (t >= ts && t < te) s = s1 * (1.0 - 0.68 * h);
    if (t >= te) s = std::max(0.12, s1 * (1.0 - 0.78 * b));
    if (t >= rs) s *= 1.0 - 0.9 * r;

    const double u = 0.5 + 0.5 * std::sin(6.0 * t);
    // The core grows to 0.78, contracts to 0.18, then bursts to 1.08 or collapses to 0.02, and
    // settles over 0.9 seconds. Each stage starts at the value where the last one ended; change
    // them in pairs or the core jumps.
    double k = lerp(0.28, 0.78, g);
    if (t >= ts) k = lerp(0.78, 0.18, h);
    if (t >= te) k = implode ? lerp(0.18, 0.02, ease(b)) : lerp(0.18, 1.08, ease(b));
    if (t >= be) {
      const double settle = clamp01((t - be) / 0.9);
      k = implode ? lerp(0.02, 0.1, settle) : lerp(1.08, 0.64, settle);
    }

    core(k, 0.08 * s + 0.03 * u, 0.18 * s + 0.05 * u);
    formation(s, p);

    if (t >= gs && t < te) {
      for (int i = 0; i < gather; ++i) {
        const double angle = std::fmod(GOLDEN_ANGLE * i + g * (1.4 + 0.12 * (i % 4)), TAU);
        // Motes start between 1.05 R and 1.57 R and are drawn in towards the core as g rises, with
        // small differences that keep them from arriving as one ring.
        const double distance = lerp(R * (1.05 + 0.13 * (i % 5)), 0.16 * R, g) * (0.92 + 0.04 * (i % 3));
        disc(polar(angle, distance), 1.2 + 0.55 * (i % 3), i % 3 == 0 ? Q : P, 0.18 + 0.52 * (1.0 - (i % 5) / 5.0));
      }
    }
    const double e = ease(b);
    if (t >= te && t < rs) {
      for (int i = 0; i < burst; ++i) {
        const double angle = GOLDEN_ANGLE * i + 0.2 * (i % 3);
        // An ordinary burst throws motes from 0.16 R out to between 1.04 R and 1.52 R; an
        // implosion pulls them from the outside to 0.05 R.
        const double distance =
            implode ? R * lerp(0.92 + 0.1 * (i % 4), 0.05, e) : R * (0.16 + e * (0.88 + 0.16 * (i % 4)));
        disc(polar(angle, distance), (1.6 + 0.6 * (i % 3)) * (1.0 - 0.35 * b), i % 2 == 0 ? Q : P,
             0.64 * (1.0 - b));
      }
    }
    if (t >= rs) {
      const int motes = low ? 6 : 12;
      for (int i = 0; i < motes; ++i) {
        disc({c.x + std::sin(GOLDEN_ANGLE * i + 2.0 * r) * 0.48 * R,
              c.y + lerp(0.25 * R, -0.72 * R, r) - 8.0 * (i % 4)},
             1.2 + 0.45 * (i % 3), i % 2 == 0 ? Q : P, 0.24 * (1.0 - r));
      }
    }
    if (t >= te) {
      // The second arc is decoration, left out at low quality and under reduced motion.
      const bool second_arc = !low && !reduced;
      if (implode) {
        ring(c, R * lerp(1.24, 0.16, e), P, 0.46 * (1.0 - b), 3.0, 56);
        if (second_arc) arc(c, R * lerp(1.52, 0.3, e), 0.42, TAU - 0.84, Q, 0.22 * (1.0 - b), 1.8, 48);
      } else {
        ring(c, R * (0.32 + 1.18 * e), pale, 0.46 * (1.0 - b), 3.0, 56);
        if (second_arc) arc(c, R * (0.22 + 1.52 * e), 0.42, TAU - 0.84, P, 0.22 * (1.0 - b), 1.8, 48);
        if (reduced) ring(c, R * (0.25 + 0.9 * e), Q, 0.18 * (1.0 - b), 1.5, 48);
      }
    }

    // Adds the profile's extra figure last, on top of the shared phases; a name not handled below
    // adds nothing.
    const std::string_view special = json::get_text(profile, "special", "standard");
    if (special == "pill_core") {
      const double cr = 0.2 * R * (1.0 + 0.7 * e);
      disc(c, cr, P, 0.34);
      arc(c, 1.24 * cr, -0.15 * PI, 1.3 * PI, pale, 0.66, 2.0, 40);
    } else if (special == "dual_core") {
      // The two cores close in during the burst, their offset shrinking from 0.16 R to 0.032 R.
      const double d = 0.16 * R * (1.0 - 0.8 * e);
      disc({c.x - d, c.y}, 0.12 * R, P, 0.3);
      disc({c.x + d, c.y}, 0.12 * R, Q, 0.3);
      ring(c, 0.3 * R, pale, 0.22, 1.5, 48);
    } else if (special == "thunder") {
      thunder(ts, te);
    } else if (special == "ascension") {
      ascension(r);
    }
  }
};

}  // namespace

double BreakthroughEffectCanvas::base_radius(double width, double height) {
  // Follows the shorter side: 720 by 1280 gives 158.4. Sides under 600 stay at 132, and those
  // above about 1409 stay at 310.
  return std::clamp(0.22 * std::min(width, height), 132.0, 310.0);
}

void BreakthroughEffectCanvas::request_redraw() const {
  // The callback may be left unset; state still changes and shapes can be called directly.
  if (redraw_requested) redraw_requested();
}

void BreakthroughEffectCanvas::configure(const EffectProfile& profile, std::string_view quality, bool reduced_motion) {
  // Anything but an object is stored as an empty one, which makes shapes return nothing. Clocks
  // and the active flag are kept, but the ready loop is left.
  profile_ = profile.is_object() ? profile : EffectProfile::object();
  quality_ = quality == "low" ? "low" : "normal";
  reduced_motion_ = reduced_motion;
  ready_loop_ = false;
  request_redraw();
}

void BreakthroughEffectCanvas::set_timeline_time(double seconds) {
  // Negative times count as 0. Setting this clock also selects the timeline, just as
  // set_ready_loop_time selects the loop, so the last one called decides what is shown.
  timeline_time_ = std::max(0.0, seconds);
  ready_loop_ = false;
  request_redraw();
}

void BreakthroughEffectCanvas::set_ready_loop_time(double seconds) {
  ready_loop_time_ = std::max(0.0, seconds);
  ready_loop_ = true;
  request_redraw();
}

void BreakthroughEffectCanvas::set_active(bool active) {
  active_ = active;
  // After a deactivation the loop does not resume by itself; set_ready_loop_time has to be called
  // again.
  if (!active) ready_loop_ = false;
  request_redraw();
}

std::vector<EffectShape> BreakthroughEffectCanvas::shapes(double width, double height) const {
  std::vector<EffectShape> out;
  if (!active_ || profile_.empty()) return out;
  Frame f(profile_);
  f.out = &out;
  f.low = quality_ == "low";
  f.reduced = reduced_motion_;
  f.c = {width / 2.0, height / 2.0};
  f.R = base_radius(width, height);
  f.t = timeline_time_;
  // The timeline divides by the duration, so it is kept at 0.1 or more.
  f.T = std::max(f.real("duration", 3.4), 0.1);
  f.pale = hex(PALE);
  f.P = colour_of(profile_, "primary_color", hex(GOLD));
  f.Q = colour_of(profile_, "secondary_color", hex(JADE));
  // The default is fully transparent, so a profile without a neutral colour skips the blend below.
  const Rgba neutral = colour_of(profile_, "neutral_color", Rgba{0, 0, 0, 0});
  if (neutral.a > 0.0) {
    const double ts = f.real("threshold_start", 2.15);
    const double te = f.real("threshold_end", 2.5);
    // Colours stay neutral until the threshold starts and reach the profile's own at its end. The
    // blend follows the timeline clock even while the ready loop is shown.
    const double m = clamp01((f.t - ts) / std::max(te - ts, 0.01));
    const Rgba neutral2 = colour_of(profile_, "neutral_secondary", neutral).with_alpha(1.0);
    f.P = lerp(neutral, f.P, m);
    f.Q = lerp(neutral2, f.Q, m);
  }
  int g = static_cast<int>(json::get_int(profile_, "gather_amount", 30));
  int b = static_cast<int>(json::get_int(profile_, "burst_amount", 16));
  // The two reductions stack, each with its own floor: 30 gathering motes become 15 and then 10,
  // and 16 burst motes become 8 and then 5.
  if (f.low) {
    g = std::max(10, nearest(g * 0.5));
    b = std::max(6, nearest(b * 0.5));
  }
  if (f.reduced) {
    g = std::max(8, nearest(g * 0.65));
    b = std::max(5, nearest(b * 0.65));
  }
  f.gather = g;
  f.burst = b;

  if (ready_loop_) {
    f.ready_loop(ready_loop_time_);
  } else if (json::get_bool(profile_, "breath_only", false)) {
    // Fades the figure in over the first half second; the ready loop shows it at full presence
    // from the start.
    f.breath_figure(f.t, ease(f.t / 0.5));
  } else {
    f.timeline();
  }
  return out;
}

}  // namespace xianlu
