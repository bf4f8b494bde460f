/*
 * Steps a cloud of motes for one ceremony. set_up lays down the centre, radius, colours and
 * amounts; two continuous emitters then feed motes through emit while switched on, and fire_burst
 * adds its whole share in one call. advance spawns first, then moves and ages the motes, then
 * drops the expired ones. A ready flag gates all three sources, so nothing spawns until a
 * non-simple set_up has run. Because set_up also stops the emitters, they must be switched on
 * after it.
 */
#include "ui_rules/run/ceremony_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui_rules/kit/effect_math.h"

namespace xianlu {
namespace {

using effect_math::hex;
using effect_math::lerp;

Rgba mote_mix(const Rgba& a, const Rgba& b, double m) {
  return Rgba{lerp(a.r, b.r, m), lerp(a.g, b.g, m), lerp(a.b, b.b, m), lerp(a.a, b.a, m)};
}

// Text that does not parse as a colour gives the fallback. Alpha is forced to 1 because the ramp
// sets a mote's opacity itself.
Rgba profile_colour(const Json& profile, const char* key, std::string_view fallback) {
  return Rgba::parse(json::get_text(profile, key)).value_or(hex(fallback)).with_alpha(1.0);
}

}  // namespace

// The floor keeps small counts from thinning out: 38 halves to 19, while a base of 8 would halve
// to 4 and returns 6.
int CeremonyParticles::amount(int base, bool low_or_reduced) {
  const double f = low_or_reduced ? 0.5 : 1.0;
  return std::max(6, static_cast<int>(std::lround(base * f)));
}

// The three pieces meet at their edges, so opacity never jumps: with a peak of 0.62 it climbs to
// 0.62 at life 0.22, falls to 0.341 at 0.72 and reaches 0 at 1. The hue moves from start to end
// only in the middle piece.
Rgba CeremonyParticles::ramp(const Rgba& start, const Rgba& end, double peak, double life) {
  const double t = std::clamp(life, 0.0, 1.0);
  if (t < 0.22) return mote_mix(start.with_alpha(0.0), start.with_alpha(peak), t / 0.22);
  if (t < 0.72) return mote_mix(start.with_alpha(peak), end.with_alpha(0.55 * peak), (t - 0.22) / 0.5);
  return mote_mix(end.with_alpha(0.55 * peak), end.with_alpha(0.0), (t - 0.72) / 0.28);
}

void CeremonyParticles::set_up(const Json& profile, bool simple, bool low_or_reduced, double centre_x,
                               double centre_y, double radius) {
  stop();
  motes_.clear();
  burst_fired_ = false;
  ready_ = !simple;
  // Simple mode keeps the previous centre, amounts and colours; they stay unused because the ready
  // flag is now false.
  if (simple) return;
  cx_ = centre_x;
  cy_ = centre_y;
  radius_ = radius;
  gather_ = {Kind::GATHER, false, amount(38, low_or_reduced), 1.6, 0.0};
  residual_ = {Kind::RESIDUAL, false, amount(12, low_or_reduced), 2.8, 0.0};
  burst_amount_ = amount(34, low_or_reduced);
  primary_ = profile_colour(profile, "primary_color", "#F0D58C");
  secondary_ = profile_colour(profile, "secondary_color", "#53C6B8");
  implode_ = json::get_bool(profile, "implode");
}

// Motes already in flight stay, and advance carries them to the end of their lifetime.
void CeremonyParticles::stop() {
  gather_.emitting = false;
  residual_.emitting = false;
}

void CeremonyParticles::fire_burst() {
  if (!ready_ || burst_fired_) return;
  burst_fired_ = true;
  for (int i = 0; i < burst_amount_; ++i) emit(Kind::BURST);
}

void CeremonyParticles::emit(Kind kind) {
  constexpr double TAU = 2.0 * std::numbers::pi;
  Mote m;
  const double angle = draw(0.0, TAU);
  double speed = 0.0, dir = draw(0.0, TAU);
  switch (kind) {
    case Kind::GATHER: {
      // The square root spreads motes evenly over the disc's area; a plain uniform radius would
      // crowd them at the centre.
      const double r = 1.15 * radius_ * std::sqrt(draw(0.0, 1.0));
      m.x = cx_ + r * std::cos(angle);
      m.y = cy_ + r * std::sin(angle);
      speed = draw(6, 18);
      // A negative radial pull points at the centre, so these motes are drawn inward.
      m.radial = draw(-260, -180);
      m.tangential = draw(-90, 90);
      m.scale = draw(0.22, 0.55);
      m.lifetime = gather_.lifetime;
      m.start = hex("#E6EBF0");
      m.end = hex("#93A8B4");
      m.peak = 0.62;
      break;
    }
    case Kind::RESIDUAL: {
      m.x = cx_ + draw(-0.55, 0.55) * radius_;
      m.y = cy_ + draw(-0.2, 0.2) * radius_;
      // Minus a quarter turn points towards smaller y, with up to 24 degrees of spread either
      // side; the negative gravity below pushes the same way.
      dir = -std::numbers::pi / 2 + draw(-1.0, 1.0) * 24.0 * std::numbers::pi / 180.0;
      speed = draw(6, 16);
      m.gravity_y = -24;
      m.scale = draw(0.25, 0.6);
      m.lifetime = residual_.lifetime;
      m.start = primary_;
      m.end = secondary_;
      m.peak = 0.34;
      break;
    }
    case Kind::BURST: {
      // Imploding motes start on a ring just outside the radius and are pulled in; otherwise they
      // start near the centre and are pushed out.
      if (implode_) {
        m.x = cx_ + 1.05 * radius_ * std::cos(angle);
        m.y = cy_ + 1.05 * radius_ * std::sin(angle);
        speed = draw(0, 24);
        m.radial = draw(-560, -400);
        m.tangential = draw(-40, 40);
      } else {
        const double r = 0.14 * radius_ * std::sqrt(draw(0.0, 1.0));
        m.x = cx_ + r * std::cos(angle);
        m.y = cy_ + r * std::sin(angle);
        speed = draw(340, 560);
        m.radial = draw(50, 140);
        m.tangential = draw(-30, 30);
      }
      m.damping = draw(1, 3);
      m.scale = draw(0.35, 0.95);
      m.lifetime = 0.85;
      m.start = primary_;
      m.end = secondary_;
      m.peak = 0.78;
      break;
    }
  }
  m.vx = speed * std::cos(dir);
  m.vy = speed * std::sin(dir);
  motes_.push_back(m);
}

void CeremonyParticles::advance(double dt) {
  if (dt <= 0.0) return;
  for (Emitter* e : {&gather_, &residual_}) {
    if (!e->emitting) {
      e->carry = 0.0;
      continue;
    }
    // This rate keeps about `amount` motes alive: 38 over 1.6 s is 23.75 a second, so a 0.1 s step
    // owes 2.375, emits two and carries 0.375.
    e->carry += dt * e->amount / e->lifetime;
    for (; e->carry >= 1.0; e->carry -= 1.0) emit(e->kind);
  }
  for (Mote& m : motes_) {
    const double dx = m.x - cx_, dy = m.y - cy_;
    const double d = std::hypot(dx, dy);
    // At the centre there is no direction to divide out, so both pulls drop to zero there.
    const double ux = d > 1e-6 ? dx / d : 0.0, uy = d > 1e-6 ? dy / d : 0.0;
    m.vx += (m.radial * ux - m.tangential * uy) * dt;
    m.vy += (m.radial * uy + m.tangential * ux + m.gravity_y) * dt;
    if (m.damping > 0.0) {
      const double speed = std::hypot(m.vx, m.vy);
      if (speed > 1e-9) {
        // Damping takes a fixed amount of speed per second, and the floor at 0 stops a long step
        // from reversing the mote.
        const double slowed = std::max(0.0, speed - m.damping * dt);
        m.vx *= slowed / speed;
        m.vy *= slowed / speed;
      }
    }
    m.x += m.vx * dt;
    m.y += m.vy * dt;
    m.age += dt;
  }
  std::erase_if(motes_, [](const Mote& m) { return m.age >= m.lifetime; });
}

}  // namespace xianlu
