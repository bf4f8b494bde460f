/*
 * Chooses which finished lives become stars, gives each its colours and labels, scatters them
 * without overlaps and computes their drift. make_layout deals every star a layer, requests
 * several random placements from candidate, keeps the one with the highest layout_score, and turns
 * to grid_fallback only when they all come back empty. The result is stored as fractions of a
 * frame, which resting_position maps onto the real screen. The realm, layer and centre vectors run
 * in parallel, so one index means one star throughout. The random functions draw from the caller's
 * Rng, so reordering draws changes the layouts a given seed produces.
 */
#include "ui_rules/past_lives/star_field_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "data/rarity_table.h"
#include "data/realm_table.h"
#include "progression/faction_background_picker.h"
#include "progression/fulfillment_tier_definitions.h"
#include "state/game_state.h"

namespace xianlu::StarField {

namespace {

constexpr double PI = 3.14159265358979323846;
// The 6 taken off is the gap shape_of leaves between glow and label, so the label ends exactly at
// the bottom of the star's box.
constexpr double LABEL_HEIGHT = STAR_VISUAL_STACK_EXTRA - 6;  // 72

// Lower bound tested first, as everywhere in the game.
double clamp_low_first(double v, double lo, double hi) {
  // std::clamp is undefined when lo exceeds hi, which a narrow screen or short band can cause in
  // resting_position. Here the result stays defined: with lo 100 and hi 80, 90 gives 100 and 120
  // gives 80.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

std::string hex_of(std::uint32_t rgb) {
  // Eight bytes hold the hash sign, six digits and the terminator; the mask below guarantees there
  // are never more than six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFFu);
  return buf;
}

std::uint32_t rarity_rgb(std::string_view rarity) {
  return RarityTable::table_get(RarityTable::RARITY_COLORS, rarity, std::uint32_t{0xB0B0B0});
}

struct Shape {
  double disc_x, disc_y, radius;
  double label_x, label_y, label_w;
};

// Splits a star's box, centred on c, into a glow disc above a label. Realm 0 at (360, 700) with
// margin 0 has its top at 625, a disc centred at y 661 with radius 38, and a label from y 703 to
// 775. The margin widens only the disc; conflicts pads the labels itself.
Shape shape_of(Point c, int realm, double margin) {
  const Geometry g = geometry(realm);
  const double top = c.y - g.height / 2;
  return {c.x, top + g.glow / 2, g.glow / 2 + 2 + margin, c.x - g.width / 2, top + g.glow + 6, g.width};
}

// Clamping the centre to the rectangle finds the rectangle's nearest point, which also covers a
// centre inside it. Merely touching does not count as overlap.
bool disc_in_rect(double cx, double cy, double r, double rx, double ry, double rw, double rh) {
  const double nx = std::clamp(cx, rx, rx + rw);
  const double ny = std::clamp(cy, ry, ry + rh);
  return std::hypot(cx - nx, cy - ny) < r;
}

// Needs at least two values, because the mean divides by the number of gaps; layout_score
// guarantees three. Positions 0, 100 and 400 give gaps 100 and 300, mean 200, deviation 100 and a
// result of 0.5, while even spacing gives 0.
double variation(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<double> gaps;
  for (std::size_t i = 1; i < values.size(); ++i) gaps.push_back(values[i] - values[i - 1]);
  const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
  // Values that practically coincide would otherwise divide by a mean near zero.
  if (mean <= 0.001) return 0.0;
  double sq = 0;
  for (double g : gaps) sq += (g - mean) * (g - mean);
  return std::sqrt(sq / static_cast<double>(gaps.size())) / mean;
}

}  // namespace

int clamp_realm(std::int64_t realm) {
  // The clamp runs in 64 bits before narrowing, so a huge stored realm becomes 5 instead of
  // wrapping.
  return static_cast<int>(std::clamp<std::int64_t>(realm, 0, static_cast<std::int64_t>(STAR_SIZES.size()) - 1));
}

Geometry geometry(int realm) {
  const double s = STAR_SIZES[static_cast<std::size_t>(clamp_realm(realm))];
  // All six sizes are below the minimum width, so each box is 140 wide. Frame::x_min relies on
  // that width, so a larger star size would need a matching change there.
  return {s, std::max(s, STAR_VISUAL_MIN_WIDTH), s + STAR_VISUAL_STACK_EXTRA};
}

Json star_lives(const Json& archive) {
  std::vector<const Json*> best = FactionBackgroundPicker::top_star_entries(archive, MAX_STARS);
  // The picker has already decided which lives appear; this sort only sets their display order.
  // Realms are clamped first so the order agrees with the look, and stability keeps the picker's
  // order when realm and time both tie.
  std::stable_sort(best.begin(), best.end(), [](const Json* a, const Json* b) {
    const int ra = clamp_realm(json::get_int(json::object_ref(*a, "character"), "realm", 0));
    const int rb = clamp_realm(json::get_int(json::object_ref(*b, "character"), "realm", 0));
    if (ra != rb) return ra > rb;
    return json::get_int(*a, "completed_at_unix", 0) > json::get_int(*b, "completed_at_unix", 0);
  });
  Json out = Json::array();
  for (const Json* e : best) out.push_back(*e);
  return out;
}

std::string lighten(const std::string& hex, double amount) {
  unsigned rgb = 0;
  // Text of any other length leaves rgb at 0, so it is treated as black: an amount of 0.12 then
  // gives #1f1f1f.
  if (hex.size() == 7) std::sscanf(hex.c_str() + 1, "%6x", &rgb);
  auto channel = [&](int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xFF);
    // Moves the channel the given share of its distance to 255: 128 with amount 0.35 becomes 172.
    return static_cast<std::uint32_t>(std::lround(c + (255.0 - c) * amount)) & 0xFF;
  };
  return hex_of((channel(16) << 16) | (channel(8) << 8) | channel(0));
}

Look look(const Json& entry) {
  const Json& character = json::object_ref(entry, "character");
  const std::string type = json::get_string(json::object_ref(entry, "ending"), "type");
  Look out;
  out.realm = clamp_realm(json::get_int(character, "realm", 0));
  bool aliased = false;
  for (const auto& [t, alias] : RealmTable::ENDING_TYPE_DISPLAY_ALIASES) aliased = aliased || t == type;
  bool ascended = false;
  for (std::string_view t : FulfillmentTierDefinitions::ASCENDED_TYPES) ascended = ascended || t == type;
  // The ending type alone is not enough: below realm 5 the star keeps the colour of its realm's
  // rarity.
  out.titled = out.realm == 5 && (aliased || ascended);
  out.color = hex_of(out.titled ? rarity_rgb("pink") : rarity_rgb(RarityTable::get_realm_rarity(out.realm)));
  out.label_color = lighten(out.color, 0.12);
  out.dust_color = lighten(out.color, 0.35);
  out.name = GameState::resolve_display_name(character);
  out.realm_label =
      RealmTable::get_display_name(out.realm, json::string_list(json::array_ref(character, "tags")), type);
  // clamp_realm takes its bound from STAR_SIZES, so STAR_PARTICLE_AMOUNTS must keep the same
  // number of entries.
  out.particles = STAR_PARTICLE_AMOUNTS[static_cast<std::size_t>(out.realm)];
  out.glow = STAR_SIZES[static_cast<std::size_t>(out.realm)];
  return out;
}

// Tests disc against disc, label against label, then each disc against the other label. Both discs
// carry the full margin and both labels half of it per side. For two realm 0 stars at margin 12,
// discs need 100 between centres, and labels need 152 across or 84 down.
bool conflicts(Point a, int ra, Point b, int rb, double margin) {
  const Shape p = shape_of(a, ra, margin), q = shape_of(b, rb, margin);
  if (std::hypot(p.disc_x - q.disc_x, p.disc_y - q.disc_y) < p.radius + q.radius) return true;
  const double g = margin / 2;
  const double ox = std::min(p.label_x + p.label_w + g, q.label_x + q.label_w + g) - std::max(p.label_x - g, q.label_x - g);
  const double oy = std::min(p.label_y + LABEL_HEIGHT + g, q.label_y + LABEL_HEIGHT + g) - std::max(p.label_y - g, q.label_y - g);
  if (ox > 0 && oy > 0) return true;
  return disc_in_rect(p.disc_x, p.disc_y, p.radius, q.label_x, q.label_y, q.label_w, LABEL_HEIGHT) ||
         disc_in_rect(q.disc_x, q.disc_y, q.radius, p.label_x, p.label_y, p.label_w, LABEL_HEIGHT);
}

double layout_score(const std::vector<Point>& centres) {
  if (centres.size() < 3) return 0.5;
  std::vector<double> xs, ys;
  for (const Point& c : centres) {
    xs.push_back(c.x);
    ys.push_back(c.y);
  }
  // Taking the smaller axis means a layout must be uneven both ways to score well; a neat row or
  // column scores low.
  return std::min(variation(xs), variation(ys));
}

std::vector<int> deal_layers(std::size_t n, Rng& rng) {
  static constexpr std::array<int, 7> SEQUENCE = {0, 0, 1, 1, 1, 2, 2};
  // Seven stars split 2, 3, 2 over the layers, and three stars take 0, 0, 1 before shuffling. No
  // more than seven entries come back, and candidate indexes them by star, so seven is the limit
  // for callers.
  std::vector<int> layers(SEQUENCE.begin(), SEQUENCE.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, 7)));
  rng.shuffle(layers);
  return layers;
}

Frame frame_for(double width, double band_top, double band_bottom) {
  // A width of zero or less also takes the reference frame, because normalise divides by the
  // width.
  if (band_bottom - band_top >= REF_BAND_BOTTOM - REF_BAND_TOP || width <= 0) return {};
  return {width, band_top, band_bottom};
}

std::vector<Point> candidate(const std::vector<int>& realms, const std::vector<int>& layers, Rng& rng,
                             const Frame& frame) {
  const double layer_height = frame.band_height() / 3;
  // Each step starts over with an empty field and a smaller margin. The first step that seats
  // every star is returned, so stars stand as far apart as the draws allow; at factor 0 only the
  // bare shapes must stay clear.
  for (double factor : STAR_LAYOUT_RELAX_STEPS) {
    const double margin = DRIFT_AMPLITUDE * factor;
    std::vector<Point> placed;
    bool complete = true;
    for (std::size_t i = 0; i < realms.size() && complete; ++i) {
      const Geometry g = geometry(realms[i]);
      const double y_min = frame.band_top + g.half_h();
      // In a band shorter than the star, the upper limit would fall below the lower one; this pins
      // the star to y_min instead.
      const double y_max = std::max(y_min, frame.band_bottom - g.half_h());
      const double centre = frame.band_top + layer_height * (layers[i] + 0.5);
      bool found = false;
      for (int attempt = 0; attempt < STAR_LAYOUT_ATTEMPTS && !found; ++attempt) {
        const double x = rng.real_range(frame.x_min(), frame.x_max());
        const double y = clamp_low_first(centre + rng.real_range(-layer_height / 2, layer_height / 2), y_min, y_max);
        bool clear = true;
        for (std::size_t j = 0; j < placed.size() && clear; ++j)
          clear = !conflicts({x, y}, realms[i], placed[j], realms[j], margin);
        if (clear) {
          placed.push_back({x, y});
          found = true;
        }
      }
      complete = found;
    }
    if (complete) return placed;
  }
  return {};
}

std::vector<Point> grid_fallback(const std::vector<int>& realms, Rng& rng, const Frame& frame) {
  const std::size_t n = realms.size();
  if (n == 0) return {};
  const std::size_t rows = n <= 4 ? 1 : 2;
  // Rounds up, so five stars make a row of three and a row of two.
  const std::size_t cols = (n + rows - 1) / rows;
  double foot_w = 0, foot_h = 0;
  for (int r : realms) {
    const Geometry g = geometry(r);
    foot_w = std::max(foot_w, 2 * g.half_w() + 24);
    foot_h = std::max(foot_h, 2 * g.half_h() + 18);
  }
  const double span = frame.width - 2 * STAR_SAFE_MARGIN;  // 672 in the reference
  const double cell_w = span / static_cast<double>(cols);
  const double cell_h = frame.band_height() / static_cast<double>(rows);
  // Jitter uses only the slack left in a cell. Three stars in the reference get 224 wide cells for
  // a 188 footprint, so 18 either way; with seven, cells are 168 wide and x jitter is 0.
  const double jitter_x = std::max(0.0, (cell_w - foot_w) / 2);
  const double jitter_y = std::max(0.0, (cell_h - foot_h) / 2);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<Point> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t row = k < cols ? 0 : 1;
    const std::size_t in_row = row == 0 ? std::min(cols, n) : n - cols;
    const std::size_t col = row == 0 ? k : k - cols;
    // Centres a row that is not full: with five stars, the second row starts at 136 instead of 24.
    const double row_left = STAR_SAFE_MARGIN + (span - cell_w * static_cast<double>(in_row)) / 2;
    const double cx = row_left + cell_w * (static_cast<double>(col) + 0.5);
    const double cy = frame.band_top + cell_h * (static_cast<double>(row) + 0.5);
    // Cells are filled in order but handed to shuffled stars, while the output keeps display
    // order. The braces evaluate left to right, so x is drawn before y.
    out[order[k]] = {cx + rng.real_range(-jitter_x, jitter_x), cy + rng.real_range(-jitter_y, jitter_y)};
  }
  return out;
}

std::vector<Point> normalise(const std::vector<Point>& centres, const Frame& frame) {
  std::vector<Point> out;
  for (const Point& c : centres)
    out.push_back({c.x / frame.width, std::clamp((c.y - frame.band_top) / frame.band_height(), 0.0, 1.0)});
  return out;
}

Layout make_layout(const std::vector<int>& realms, Rng& rng, const Frame& frame) {
  Layout out;
  if (realms.empty()) return out;
  out.layers = deal_layers(realms.size(), rng);
  std::vector<Point> best;
  // Scores are never negative, so the first complete candidate always beats this start value;
  // later ones must be strictly better, so ties keep the earlier layout.
  double best_score = -1;
  for (int c = 0; c < STAR_LAYOUT_CANDIDATES; ++c) {
    std::vector<Point> made = candidate(realms, out.layers, rng, frame);
    if (made.empty()) continue;
    const double score = layout_score(made);
    if (score > best_score) {
      best_score = score;
      best = std::move(made);
    }
  }
  if (best.empty()) {
    out.grid = true;
    out.layers.clear();
    best = grid_fallback(realms, rng, frame);
  }
  out.norm = normalise(best, frame);
  return out;
}

Point resting_position(Point norm, int realm, double width, double band_top, double band_bottom) {
  const Geometry g = geometry(realm);
  const double cx = clamp_low_first(norm.x * width, STAR_SAFE_MARGIN + g.half_w(), width - STAR_SAFE_MARGIN - g.half_w());
  const double cy =
      clamp_low_first(band_top + norm.y * (band_bottom - band_top), band_top + g.half_h(), band_bottom - g.half_h());
  // Converts the star's centre to the button's corner, leaving 6 above the glow. A realm 0 star at
  // fractions 0.5, 0.5 in the reference has centre (360, 770.5) and corner (255, 689.5).
  return {cx - STAR_NODE_WIDTH / 2, cy - g.height / 2 - 6};
}

Drift random_drift(Rng& rng) {
  Drift d;
  d.phase_x = rng.real_range(0, 2 * PI);
  d.phase_y = rng.real_range(0, 2 * PI);
  // A period is drawn in seconds and turned into an angular speed, so a star takes 7 to 13 seconds
  // per swing, separately for each axis.
  d.speed_x = 2 * PI / rng.real_range(DRIFT_PERIOD_MIN, DRIFT_PERIOD_MAX);
  d.speed_y = 2 * PI / rng.real_range(DRIFT_PERIOD_MIN, DRIFT_PERIOD_MAX);
  d.breath_speed = 2 * PI / rng.real_range(BREATH_PERIOD_MIN, BREATH_PERIOD_MAX);
  return d;
}

// Depends only on t, so frames may be skipped or repeated. The offset stays within 12 across and 9
// down, the allowance Geometry reserves. Scale runs from 0.93 to 1.07 and opacity from 0.8 to 1,
// and their separate phases keep them from pulsing in step.
DriftFrame drift_at(const Drift& d, double t) {
  return {DRIFT_AMPLITUDE * std::sin(t * d.speed_x + d.phase_x), DRIFT_AMPLITUDE_Y * std::cos(t * d.speed_y + d.phase_y),
          1 + 0.07 * std::sin(t * d.breath_speed + d.phase_x), 0.9 + 0.1 * std::sin(t * d.breath_speed + d.phase_y)};
}

}  // namespace xianlu::StarField
