/*
 * Turns a faction name into particle emitters and, for one look, a run of lightning, then advances
 * them frame by frame. apply_faction picks the look, builds its emitters already in mid-flow and
 * resets the lightning; step then moves the particles, ages arcs and bolts, drops the finished
 * ones and starts new ones as their timers run out. An arc holds a slot of a fixed pool, so the
 * arc and its busy flag must come and go together. Random numbers come from the caller's
 * generator, so adding or reordering draws changes everything drawn after them.
 */
#include "ui_rules/past_lives/faction_fx_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xianlu::FactionFxRules {

namespace {

constexpr double PI = 3.14159265358979323846;

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::vector<Key> fade_keys(Rgb c, std::initializer_list<std::pair<double, double>> points) {
  std::vector<Key> out;
  for (const auto& [at, alpha] : points) out.push_back({at, alpha, c});
  return out;
}

// Speeds and pull all scale with `rise`: a rise of 4 gives speeds from 2.4 to 4 and an upward pull
// of 1.2. The peak opacity stays at 0.12 because several smoke emitters overlap in the same look.
EmitterParams smoke(const char* image, int amount, double lifetime, double scale_min, double scale_max, double rise) {
  EmitterParams e;
  e.image = image;
  e.amount = amount;
  e.lifetime = lifetime;
  e.speed_min = 0.6 * rise;
  e.speed_max = rise;
  e.spread_deg = 24;
  e.pull_up = 0.3 * rise;
  e.spin_min = -0.6;
  e.spin_max = 0.6;
  e.scale_min = scale_min;
  e.scale_max = scale_max;
  e.keys = fade_keys(ASCEND_SMOKE_TINT, {{0, 0}, {0.18, 0.12}, {0.55, 0.09}, {0.85, 0.035}, {1, 0}});
  return e;
}

// The two speeds are widened before use: 18 and 52 become a range of 5.4 to 83.2. `fraction`
// limits the start area to the bottom share of the layer, and the keys cool the colour while the
// particle fades.
EmitterParams ember(int amount, double fraction, double speed_lo, double speed_hi) {
  EmitterParams e;
  e.image = EMBER_SHEET;
  e.sheet = true;
  e.amount = amount;
  e.lifetime = 6.5;
  e.speed_min = 0.3 * speed_lo;
  e.speed_max = 1.6 * speed_hi;
  e.spread_deg = 65;
  e.pull_up = 14;
  e.damping_min = 2;
  e.damping_max = 8;
  e.spin_min = -40;
  e.spin_max = 40;
  e.scale_min = 0.7 * EMBER_DISPLAY_MIN;
  e.scale_max = 0.7 * EMBER_DISPLAY_MAX;
  e.fraction = fraction;
  e.keys = {{0, 0, EMBER_COLOR_HOT},
            {0.1, 0.85, EMBER_COLOR_HOT},
            {0.4, 0.55, mix(EMBER_COLOR_HOT, EMBER_COLOR_COOL, 0.45)},
            {0.78, 0.2, EMBER_COLOR_COOL},
            {1, 0, EMBER_COLOR_COOL}};
  return e;
}

// Walks the segments, taking each finished duration off `t`, and interpolates in the one that `t`
// falls into. With segments (0.025, 1) and (0.045, 0), t = 0.0475 leaves 0.0225 in the second,
// half way down, so the result is 0.5. Past the last segment the opacity is 0.
double keyed_opacity(double t, std::initializer_list<std::pair<double, double>> segments) {
  // Linear segments (duration, target) from opacity 0; a duration of 0 with a
  // target below 0 is a pause.
  double from = 0;
  for (const auto& [duration, target] : segments) {
    if (target < 0) {
      // A pause holds the opacity reached so far and leaves `from` alone, so the next segment
      // starts from that level.
      if (t < duration) return from;
      t -= duration;
      continue;
    }
    // The division needs no zero check: with t at 0 or more, t < duration holds only for a
    // positive duration.
    if (t < duration) return from + (target - from) * (t / duration);
    t -= duration;
    from = target;
  }
  return 0;
}

}  // namespace

std::string arc_texture(int index) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "assets/ui/fx/fx_arc_%02d.png", index + 1);
  return buf;
}

std::string bolt_texture(int index) {
  char buf[56];
  std::snprintf(buf, sizeof buf, "assets/ui/fx/fx_bolt_minor_%02d.png", index + 1);
  return buf;
}

// An empty name still gets the neutral dust; a name that matches none of the cases hides the whole
// layer.
Look look_for(const std::string& faction) {
  if (faction.empty()) return Look::neutral;
  if (faction == "飞升") return Look::ascend;
  if (faction == "堕魔") return Look::ember;
  if (faction == "散仙") return Look::sanxian;
  return Look::hidden;
}

EmitterParams dust_emitter(Rgb tint, int amount, double lifetime, double speed_min, double speed_max) {
  EmitterParams e;
  e.image = DUST_IMAGE;
  e.amount = amount;
  e.lifetime = lifetime;
  e.speed_min = speed_min;
  e.speed_max = speed_max;
  e.spread_deg = 360;  // upward with a spread of 180 either side
  e.scale_min = DUST_SCALE_MIN;
  e.scale_max = DUST_SCALE_MAX;
  e.keys = fade_keys(tint, {{0, 0}, {0.35, 0.4}, {0.75, 0.16}, {1, 0}});
  return e;
}

std::vector<EmitterParams> emitters_for(Look look) {
  switch (look) {
    case Look::neutral:
      return {dust_emitter(NEUTRAL_DUST_TINT, 12, 16, 5, 14)};
    case Look::ascend:
      return {smoke(SMOKE_IMAGES[0], 6, 9, 0.28, 0.46, 4),  smoke(SMOKE_IMAGES[1], 4, 9, 0.26, 0.42, 4),
              smoke(SMOKE_IMAGES[2], 5, 12, 0.4, 0.62, 3),  smoke(SMOKE_IMAGES[3], 4, 14, 0.55, 0.85, 2),
              smoke(SMOKE_IMAGES[4], 5, 8, 0.2, 0.34, 6),   smoke(SMOKE_IMAGES[5], 4, 8, 0.18, 0.3, 6),
              dust_emitter(ASCEND_DUST_TINT, 10, 14, 6, 14)};
    case Look::ember:
      return {ember(42, 1.0, 18, 52), ember(38, 0.34, 26, 78)};
    case Look::sanxian:
      return {dust_emitter(SANXIAN_DUST_TINT, 12, 18, 6, 16)};
    case Look::hidden:
      break;
  }
  return {};
}

// The rectangle sits on the bottom edge and reaches 5% of the width past each side. With h = 1280
// and fraction 0.34 the centre is at 1062.4 and the half height 217.6, so it spans 844.8 to 1280.
// The minimum of 1 keeps a usable area on a layer without size.
Rect fit_rect(double w, double h, double fraction) {
  return {w / 2, h * (1 - fraction / 2), std::max(0.55 * w, 1.0), std::max(h * fraction / 2, 1.0)};
}

// Expects the keys in rising order of `at`. Outside their range the first or last key is returned
// as it stands, with its own `at` instead of `u`; an empty list means fully opaque white.
Key sample_keys(const std::vector<Key>& keys, double u) {
  if (keys.empty()) return {u, 1, {}};
  if (u <= keys.front().at) return keys.front();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (u <= keys[i].at) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const double t = b.at > a.at ? (u - a.at) / (b.at - a.at) : 1;
      return {u, a.alpha + (b.alpha - a.alpha) * t, mix(a.color, b.color, t)};
    }
  }
  return keys.back();
}

// Must equal the sum of the segments in opacity(): 0.25 + 0.45 of the life, then for a double
// flash the pause and 0.15 + 0.35 more. With life 0.1 and pause 0.05 that is 0.07 + 0.05 + 0.05 =
// 0.17 seconds. step uses it to decide when the slot is released.
double Arc::duration() const { return 0.7 * life + (twice ? pause + 0.5 * life : 0); }

double Arc::opacity() const {
  if (twice) return keyed_opacity(elapsed, {{0.25 * life, peak}, {0.45 * life, 0}, {pause, -1},
                                            {0.15 * life, 0.8 * peak}, {0.35 * life, 0}});
  return keyed_opacity(elapsed, {{0.25 * life, peak}, {0.45 * life, 0}});
}

// The three durations are the ones summed in Bolt::DURATION; change both together, or the bolt is
// dropped early or lingers unseen.
double Bolt::opacity() const { return keyed_opacity(elapsed, {{0.06, peak}, {0.1, 0.12}, {0.16, 0}}); }

// The limits are cumulative: 60% of rolls take the short gap, 30% the middle one and 10% the long
// one. A roll of 0.7 gives 0.9 to 2.2 seconds. The length itself is a second draw.
double arc_gap(double roll, Rng& rng) {
  if (roll < ARC_GAP_SHORT_PROB) return rng.real_range(ARC_GAP_SHORT_MIN, ARC_GAP_SHORT_MAX);
  if (roll < ARC_GAP_MID_PROB) return rng.real_range(ARC_GAP_MID_MIN, ARC_GAP_MID_MAX);
  return rng.real_range(ARC_GAP_LONG_MIN, ARC_GAP_LONG_MAX);
}

bool FxState::apply_faction(const std::string& faction, Rng& rng) {
  if (_applied && *_applied == faction) return false;
  _applied = faction;
  _emitters.clear();
  _arcs.clear();
  _bolts.clear();
  // The flags are cleared along with the arcs; a flag left set would have no arc to release it,
  // and the pool would shrink for good.
  _busy.fill(false);
  _pool = false;
  _visible = true;
  _look = look_for(faction);
  if (_look == Look::hidden) {
    _visible = false;
    return true;
  }
  for (EmitterParams& params : emitters_for(_look)) {
    // Uses the size of the last step, or 720 by 1280 before the first one. It reads
    // params.fraction, so it has to come before the params are moved into the emitter.
    const Rect rect = fit_rect(_last_w, _last_h, params.fraction);
    Emitter e{std::move(params), rect, {}};
    warm_start(e, rng);
    _emitters.push_back(std::move(e));
  }
  if (_look == Look::sanxian) {
    _pool = true;
    _arc_timer = ARC_FIRST_DELAY;
    _bolt_timer = rng.real_range(2, 4);
  }
  return true;
}

namespace {
void spawn_particle(Emitter& e, Particle& p, Rng& rng, bool warm) {
  const EmitterParams& s = e.params;
  if (s.disc_radius > 0) {
    // The square root spreads the starts evenly over the disc's area; a plain random radius would
    // crowd them at the centre.
    const double a = rng.real_range(0, 2 * PI), r = s.disc_radius * std::sqrt(rng.real());
    p.x = e.rect.cx + r * std::cos(a);
    p.y = e.rect.cy + r * std::sin(a);
  } else {
    p.x = e.rect.cx + rng.real_range(-e.rect.half_w, e.rect.half_w);
    p.y = e.rect.cy + rng.real_range(-e.rect.half_h, e.rect.half_h);
  }
  // y grows downward, so -90 degrees points up. The spread is the full cone: 70 means up to 35
  // degrees to either side.
  const double angle = (-90 + rng.real_range(-s.spread_deg / 2, s.spread_deg / 2)) * PI / 180;
  const double speed = rng.real_range(s.speed_min, s.speed_max);
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;
  p.life = s.lifetime;
  // Warm start: as if the emitter had already run one whole lifetime.
  p.age = warm ? rng.real_range(0, s.lifetime) : 0;
  p.scale = rng.real_range(s.scale_min, s.scale_max);
  p.rotation = 0;
  p.spin = rng.real_range(s.spin_min, s.spin_max);
  p.damping = rng.real_range(s.damping_min, s.damping_max);
  p.frame = s.sheet ? rng.real() : 0;
  p.frame_span = s.sheet ? rng.real_range(0.04, 0.1) : 0;
  if (warm && p.age > 0) {
    // Carry it along its path for the age it was given.
    p.vy -= s.pull_up * p.age;
    p.x += p.vx * p.age;
    p.y += p.vy * p.age;
    p.rotation = p.spin * p.age;
  }
}
}  // namespace

void warm_start(Emitter& e, Rng& rng) {
  // A negative amount counts as 0, since the cast to an unsigned size would otherwise ask for a
  // huge vector.
  e.particles.resize(static_cast<std::size_t>(std::max(0, e.params.amount)));
  for (Particle& p : e.particles) spawn_particle(e, p, rng, true);
}

void step_emitter(Emitter& e, double dt, Rng& rng) {
  for (Particle& p : e.particles) {
    p.age += dt;
    if (p.age >= p.life) {
      // The particle is reused in place, so the count never changes. It restarts at age 0 and is
      // not moved until the next frame.
      spawn_particle(e, p, rng, false);
      continue;
    }
    p.vy -= e.params.pull_up * dt;
    if (p.damping > 0) {
      // The floor of 0 stops a long frame from turning the velocity round. With damping 8 and dt
      // 0.016, 0.9872 of the speed is kept.
      const double keep = std::max(0.0, 1 - p.damping * dt * 0.1);
      p.vx *= keep;
      p.vy *= keep;
    }
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.rotation += p.spin * dt;
  }
}

EmitterParams star_dust(Rgb tint, int amount, double glow) {
  EmitterParams e;
  e.image = DUST_IMAGE;
  e.amount = amount;
  e.lifetime = 3.6;
  e.speed_min = 3;
  e.speed_max = 9;
  e.spread_deg = 70;
  e.pull_up = 3;
  e.scale_min = 0.18;
  e.scale_max = 0.45;
  // A radius above 0 makes spawn_particle use only the centre of the emitter's rectangle and
  // ignore its extents. A glow of 100 gives a radius of 28.
  e.disc_radius = 0.28 * glow;
  e.keys = fade_keys(tint, {{0, 0}, {0.2, 0.7}, {0.7, 0.35}, {1, 0}});
  return e;
}

void FxState::step(double dt, double w, double h, Rng& rng) {
  // The size is stored even while hidden, so the next apply_faction places its particles for the
  // current layer.
  _last_w = w;
  _last_h = h;
  if (!_visible) return;
  for (Emitter& e : _emitters) {
    // Follows a resized layer, but only new starts use the rectangle; particles under way keep
    // their positions.
    e.rect = fit_rect(w, h, e.params.fraction);
    step_emitter(e, dt, rng);
  }
  for (Arc& a : _arcs) a.elapsed += dt;
  for (Bolt& b : _bolts) b.elapsed += dt;
  // Finished arcs give back their slots before the timer is looked at, so an arc started in this
  // same frame can take one of them.
  std::erase_if(_arcs, [this](const Arc& a) {
    if (a.elapsed < a.duration()) return false;
    _busy[static_cast<std::size_t>(a.slot)] = false;
    return true;
  });
  std::erase_if(_bolts, [](const Bolt& b) { return b.elapsed >= Bolt::DURATION; });
  if (!_pool) return;
  _arc_timer -= dt;
  if (_arc_timer <= 0) {
    spawn_arc(w, h, rng);
    // A burst adds one or two arcs to the one just started. A full pool refuses them and they are
    // not made up for later.
    if (rng.chance(ARC_BURST_PROB)) {
      const int more = rng.chance(0.5) ? 1 : 2;
      for (int i = 0; i < more; ++i) spawn_arc(w, h, rng);
    }
    _arc_timer = arc_gap(rng.real(), rng);
  }
  _bolt_timer -= dt;
  if (_bolt_timer <= 0) {
    play_bolt(w, h, rng);
    _bolt_timer = rng.real_range(BOLT_MINOR_INTERVAL_MIN, BOLT_MINOR_INTERVAL_MAX);
  }
}

int FxState::busy_slots() const { return static_cast<int>(std::count(_busy.begin(), _busy.end(), true)); }

// The slot is marked before the arc is added, and step clears it through a.slot once the arc has
// run out. Without the pool, which only the sanxian look turns on, nothing starts.
bool FxState::spawn_arc(double w, double h, Rng& rng) {
  if (!_pool) return false;
  auto free = std::find(_busy.begin(), _busy.end(), false);
  if (free == _busy.end()) return false;
  *free = true;
  Arc a;
  a.slot = static_cast<int>(free - _busy.begin());
  a.texture = static_cast<int>(rng.below(ARC_TEXTURE_COUNT));
  // Arcs keep the size they have at 720 on wider layers.
  a.width = rng.real_range(ARC_SCALE_MIN, ARC_SCALE_MAX) * std::min(w, 720.0) * 0.22;
  a.x = rng.real_range(-0.05, 0.95) * w;
  a.y = rng.real_range(0.04, 0.9) * h;
  a.mirrored = rng.chance(0.5);
  a.rotation = rng.real_range(-0.35, 0.35);
  a.life = rng.real_range(ARC_LIFE_MIN, ARC_LIFE_MAX);
  a.peak = rng.real_range(ARC_PEAK_MIN, ARC_PEAK_MAX);
  a.twice = rng.chance(ARC_DOUBLE_PROB);
  if (a.twice) a.pause = rng.real_range(0.04, 0.1);
  _arcs.push_back(a);
  return true;
}

// Bolts take no slot and have no upper count; step removes them by age alone.
void FxState::play_bolt(double w, double h, Rng& rng) {
  Bolt b;
  b.texture = static_cast<int>(rng.below(BOLT_TEXTURE_COUNT));
  b.width = rng.real_range(0.22, 0.32) * w;
  b.x = rng.real_range(0, 0.8) * w;
  b.y = rng.real_range(0.03, 0.6) * h;
  b.mirrored = rng.chance(0.5);
  b.peak = rng.real_range(0.45, 0.65);
  _bolts.push_back(b);
}

}  // namespace xianlu::FactionFxRules
