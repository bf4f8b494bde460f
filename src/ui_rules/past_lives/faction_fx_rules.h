#pragma once
// The faction ambience of the past-lives screen without the toolkit: the
// looks of the five star-field factions as particle emitters, their
// simulation a frame at a time, and for "散仙" the pooled lightning arcs and
// the occasional minor bolt on their own timers. A painter draws the state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/random.h"

namespace xianlu::FactionFxRules {

struct Rgb {
  double r = 1, g = 1, b = 1;
};

inline constexpr Rgb ASCEND_SMOKE_TINT{1.0, 0.87, 0.62};
inline constexpr Rgb ASCEND_DUST_TINT{1.0, 0.84, 0.55};
inline constexpr Rgb EMBER_COLOR_HOT{1.0, 0.72, 0.3};
inline constexpr Rgb EMBER_COLOR_COOL{0.55, 0.12, 0.05};
inline constexpr Rgb SANXIAN_DUST_TINT{0.72, 0.85, 1.0};
inline constexpr Rgb NEUTRAL_DUST_TINT{0.85, 0.82, 0.72};

inline constexpr int ARC_POOL_SIZE = 10;
inline constexpr double ARC_GAP_SHORT_PROB = 0.6;
inline constexpr double ARC_GAP_MID_PROB = 0.9;  // rolls below this (and from 0.6) take the middle gap
inline constexpr double ARC_GAP_SHORT_MIN = 0.3, ARC_GAP_SHORT_MAX = 0.9;
inline constexpr double ARC_GAP_MID_MIN = 0.9, ARC_GAP_MID_MAX = 2.2;
inline constexpr double ARC_GAP_LONG_MIN = 2.0, ARC_GAP_LONG_MAX = 4.5;
inline constexpr double ARC_BURST_PROB = 0.18;
inline constexpr double ARC_DOUBLE_PROB = 0.35;
inline constexpr double ARC_LIFE_MIN = 0.09, ARC_LIFE_MAX = 0.18;
inline constexpr double ARC_SCALE_MIN = 0.45, ARC_SCALE_MAX = 1.1;
inline constexpr double ARC_PEAK_MIN = 0.75, ARC_PEAK_MAX = 1.0;
inline constexpr double BOLT_MINOR_INTERVAL_MIN = 8, BOLT_MINOR_INTERVAL_MAX = 15;
inline constexpr double EMBER_DISPLAY_MIN = 0.035, EMBER_DISPLAY_MAX = 0.08;
inline constexpr double DUST_SCALE_MIN = 0.18, DUST_SCALE_MAX = 0.5;
inline constexpr double ARC_FIRST_DELAY = 0.6;

inline constexpr const char* DUST_IMAGE = "assets/ui/icons/ui_star_dust.png";
inline constexpr std::array<const char*, 6> SMOKE_IMAGES = {
    "assets/ui/fx/fx_smoke_wisp.png",  "assets/ui/fx/fx_smoke_wisp_b.png",  "assets/ui/fx/fx_smoke_ribbon.png",
    "assets/ui/fx/fx_smoke_bank.png",  "assets/ui/fx/fx_smoke_rising.png", "assets/ui/fx/fx_smoke_rising_b.png"};
inline constexpr const char* EMBER_SHEET = "assets/ui/fx/fx_ember_sheet.png";
std::string arc_texture(int index);   // 0..9 -> fx_arc_01..10
std::string bolt_texture(int index);  // 0..7 -> fx_bolt_minor_01..08
inline constexpr int ARC_TEXTURE_COUNT = 10;
inline constexpr int BOLT_TEXTURE_COUNT = 8;

enum class Look { hidden, neutral, ascend, ember, sanxian };
Look look_for(const std::string& faction);

// A point of a particle's life and its opacity (and colour where it changes).
struct Key {
  double at = 0;
  double alpha = 0;
  Rgb color;
};

struct EmitterParams {
  std::string image;
  int amount = 0;
  double lifetime = 1;
  double speed_min = 0, speed_max = 0;
  double spread_deg = 180;  // about straight up
  double pull_up = 0;       // upward acceleration
  double damping_min = 0, damping_max = 0;
  double spin_min = 0, spin_max = 0;  // degrees a second
  double scale_min = 1, scale_max = 1;
  double fraction = 1;  // bottom share of the layer they start in
  std::vector<Key> keys;
  bool sheet = false;  // a 2 by 2 sprite sheet
  double disc_radius = 0;  // > 0: particles start within a disc about the rectangle's centre
};

// The emitters of a look, in drawing order.
std::vector<EmitterParams> emitters_for(Look look);
EmitterParams dust_emitter(Rgb tint, int amount, double lifetime, double speed_min, double speed_max);

// The emission rectangle of an emitter on a w by h layer: centre and half extents.
struct Rect {
  double cx = 0, cy = 0, half_w = 0, half_h = 0;
};
Rect fit_rect(double w, double h, double fraction);

struct Particle {
  double x = 0, y = 0, vx = 0, vy = 0;
  double age = 0, life = 1;
  double scale = 1, rotation = 0, spin = 0, damping = 0;
  double frame = 0, frame_span = 0;  // sheet position 0..1 and how far it moves in a life
};
// Opacity and colour of a particle at life share u.
Key sample_keys(const std::vector<Key>& keys, double u);

struct Emitter {
  EmitterParams params;
  Rect rect;
  std::vector<Particle> particles;
};

// Fills the emitter with its particles as if it had run one whole lifetime.
void warm_start(Emitter& e, Rng& rng);
// Moves every particle on by dt; a particle at the end of its life starts again.
void step_emitter(Emitter& e, double dt, Rng& rng);
// The dust rising from a star of glow diameter s in colour `tint`.
EmitterParams star_dust(Rgb tint, int amount, double glow);

// One running arc of the pool.
struct Arc {
  int slot = 0;
  int texture = 0;
  double width = 0;  // drawn width in pixels
  double x = 0, y = 0;
  bool mirrored = false;
  double rotation = 0;  // radians
  double life = 0, peak = 0;
  bool twice = false;
  double pause = 0;
  double elapsed = 0;
  double duration() const;
  double opacity() const;
};

struct Bolt {
  int texture = 0;
  double width = 0, x = 0, y = 0;
  bool mirrored = false;
  double peak = 0;
  double elapsed = 0;
  static constexpr double DURATION = 0.06 + 0.1 + 0.16;
  double opacity() const;
};

// The layer's whole state. Draws from the generator it is given.
class FxState {
 public:
  // Switches to a faction's look; the same faction again changes nothing.
  // Returns whether the look was rebuilt.
  bool apply_faction(const std::string& faction, Rng& rng);
  // One frame on a w by h layer.
  void step(double dt, double w, double h, Rng& rng);

  bool applied() const { return _applied.has_value(); }
  const std::string& faction() const { return *_applied; }
  bool visible() const { return _visible; }
  Look look() const { return _look; }
  const std::vector<Emitter>& emitters() const { return _emitters; }
  const std::vector<Arc>& arcs() const { return _arcs; }
  const std::vector<Bolt>& bolts() const { return _bolts; }
  int busy_slots() const;
  double arc_timer() const { return _arc_timer; }
  double bolt_timer() const { return _bolt_timer; }
  // An arc into the first free slot on a w by h layer; false when all are busy.
  bool spawn_arc(double w, double h, Rng& rng);
  void play_bolt(double w, double h, Rng& rng);
  // Puts the arc timer at `seconds` (tests).
  void set_arc_timer(double seconds) { _arc_timer = seconds; }

 private:
  std::optional<std::string> _applied;
  bool _visible = false;
  Look _look = Look::hidden;
  std::vector<Emitter> _emitters;
  std::array<bool, ARC_POOL_SIZE> _busy{};
  bool _pool = false;
  std::vector<Arc> _arcs;
  std::vector<Bolt> _bolts;
  double _arc_timer = 0, _bolt_timer = 0;
  double _last_w = 720, _last_h = 1280;
};

// The gap until the next arc for a roll in [0, 1).
double arc_gap(double roll, Rng& rng);

}  // namespace xianlu::FactionFxRules
