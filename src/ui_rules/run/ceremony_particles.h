#pragma once
// The breakthrough ceremony's three mote emitters (gathering, burst and
// rising residue), stepped by the caller's clock. Motes are drawn at random;
// amounts, lifetimes, emission shapes, motion ranges, sizes and colour ramps
// follow the ceremony's profile and settings.

#include <cstdint>
#include <random>
#include <vector>

#include "core/json.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

class CeremonyParticles {
 public:
  static constexpr double DOT_SIZE = 40.0;  // pixels of the soft dot at scale 1

  struct Mote {
    double x = 0, y = 0, vx = 0, vy = 0;
    double age = 0, lifetime = 1;
    double scale = 1;
    double radial = 0, tangential = 0, damping = 0;
    double gravity_y = 0;
    Rgba start, end;
    double peak = 1;
  };
  enum class Kind { GATHER, BURST, RESIDUAL };
  struct Emitter {
    Kind kind = Kind::GATHER;
    bool emitting = false;
    int amount = 0;
    double lifetime = 1;
    double carry = 0;  // fraction of a mote owed to the next step
  };

  // amount(base) = max(6, round(base x f)), f = 0.5 at "low" or reduced motion.
  static int amount(int base, bool low_or_reduced);
  // The colour of a mote at `life` 0..1 of its ramp.
  static Rgba ramp(const Rgba& start, const Rgba& end, double peak, double life);

  // A new ceremony: every emitter stops and the motes go; nothing more in
  // simple mode.
  void set_up(const Json& profile, bool simple, bool low_or_reduced, double centre_x, double centre_y,
              double radius);
  void set_gathering(bool on) { gather_.emitting = on && ready_; }
  void set_residual(bool on) { residual_.emitting = on && ready_; }
  // The one-shot burst, once per ceremony.
  void fire_burst();
  bool burst_fired() const { return burst_fired_; }
  void stop();
  void advance(double dt);

  const std::vector<Mote>& motes() const { return motes_; }
  const Emitter& gather() const { return gather_; }
  const Emitter& residual() const { return residual_; }
  int burst_amount() const { return burst_amount_; }

 private:
  void emit(Kind kind);
  double draw(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  std::mt19937 rng_{0x5eed};
  std::vector<Mote> motes_;
  Emitter gather_{Kind::GATHER}, residual_{Kind::RESIDUAL};
  bool ready_ = false, burst_fired_ = false, implode_ = false;
  int burst_amount_ = 0;
  double cx_ = 0, cy_ = 0, radius_ = 132;
  Rgba primary_, secondary_;
};

}  // namespace xianlu
