/*
 * Models one axis orb: setup stores the counts and derives tier, texts and colours, step advances
 * two clocks, and draw turns all of that into a list of shapes without changing the model. The
 * tier chooses the level parameters for pulse speed, arc width and dots, and higher tiers add
 * further layers on top of the basic discs and rings. Since the labels are derived only during
 * setup, new counts must come in through it.
 */
#include "ui_rules/meta/dao_mark_orb_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/format.h"
#include "ui_rules/kit/effect_math.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

namespace {

using effect_math::TAU;
constexpr double HALF_PI = std::numbers::pi / 2;

struct Rgb {
  double r, g, b;
};
// Channels come out in 0..1, so "#F1E8D0" has red 241 / 255, about 0.945. A string of the wrong
// length or without '#' keeps the grey preset in v.
Rgb parse(const std::string& color) {
  unsigned v = 0xB9B0A0;
  if (color.size() == 7 && color[0] == '#') std::sscanf(color.c_str() + 1, "%6x", &v);
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

}  // namespace

void DaoMarkOrbModel::setup(std::string axis, std::string label, std::int64_t lit, std::int64_t total,
                            std::string color) {
  _axis = std::move(axis);
  _label = std::move(label);
  _lit = lit;
  // At least 1, so ratio() can never divide by zero; an axis with no marks then shows as 0/1.
  _total = std::max<std::int64_t>(1, total);
  _color = std::move(color);
  apply_labels();
}

double DaoMarkOrbModel::ratio() const {
  return std::clamp(static_cast<double>(_lit) / static_cast<double>(_total), 0.0, 1.0);
}

void DaoMarkOrbModel::apply_labels() {
  _tier = DaoMarkTierRules::tier_index_for_ratio(_lit, _total);
  _count_text = tfmt("%d/%d", _lit, _total);
  _count_color = DaoMarkNodeRowRules::lighten(_color, 0.34);
  _tier_text = DaoMarkTierRules::tier_text(_axis, _tier);
  _tier_color = DaoMarkTierRules::tier_color(_tier);
  _tooltip = tfmt("查看%s道痕", _label);
}

void DaoMarkOrbModel::step(double delta) {
  _time = std::fmod(_time + delta, TIME_WRAP);
  _pulse = std::fmod(_pulse + delta * LEVEL_PARAMS[static_cast<std::size_t>(_tier)].pulse_speed, TAU);
  // std::fmod keeps the sign of its first argument, so a negative delta can leave a negative
  // remainder; adding one period brings both clocks back into range.
  if (_time < 0) _time += TIME_WRAP;
  if (_pulse < 0) _pulse += TAU;
}

std::vector<OrbShape> DaoMarkOrbModel::draw(double width) const {
  const LevelParams& lv = LEVEL_PARAMS[static_cast<std::size_t>(_tier)];
  const Rgb c = parse(_color);
  const double cx = width / 2, cy = ORB_CENTER_Y;
  const double r = ratio();
  // Maps the sine from -1..1 to 0..1, so sizes and opacities built on p only grow from their base
  // value.
  const double p = (std::sin(_pulse) + 1) / 2;
  const double dim = 0.48 + 0.52 * r;
  std::vector<OrbShape> out;
  auto disc = [&](double radius, double alpha, Rgb col) {
    OrbShape s;
    s.kind = OrbShape::Kind::disc;
    s.cx = cx, s.cy = cy, s.radius = radius;
    s.r = col.r, s.g = col.g, s.b = col.b, s.a = alpha;
    out.push_back(s);
  };
  auto arc = [&](double radius, double start, double span, int segments, double w, double alpha) {
    OrbShape s;
    s.kind = OrbShape::Kind::arc;
    s.cx = cx, s.cy = cy, s.radius = radius, s.start = start, s.span = span, s.segments = segments, s.width = w;
    s.r = c.r, s.g = c.g, s.b = c.b, s.a = alpha;
    out.push_back(s);
  };
  const Rgb heart = parse("#F1E8D0");
  disc(42 + p * lv.pulse_amp, 0.08 + 0.08 * r, c);
  disc(31, 0.12 + 0.12 * r, c);
  disc(ORB_BASE_RADIUS, 0.46 * dim, c);
  disc(0.55 * ORB_BASE_RADIUS, 0.45 + 0.35 * r, heart);
  arc(34, 0, TAU, 96, 1.8, 0.48 * dim);
  // The progress ring starts a quarter turn before angle 0 and spans the lit share: 3 of 12 marks
  // give a ratio of 0.25 and a span of TAU / 4.
  arc(38, -HALF_PI, TAU * r, 96, lv.arc_width, 0.92);
  if (_tier >= 2) {
    const double s = -1.4 * _pulse;
    arc(26, s, 1.6, 48, 2, 0.5);
  }
  if (_tier >= 3) {
    const double h = -1.1 * _pulse;
    // Twelve short arcs laid end to end form a tail of 12 * 0.35 = 4.2 radians behind h, fading
    // from 0.55 to about 0.05 opacity.
    for (int k = 0; k < 12; ++k) arc(34, h - 0.35 * (k + 1), 0.35, 6, 2.4, 0.55 * (1 - k / 12.0));
    disc(12 + 3 * p, 0.16, c);
  }
  if (_tier >= 4) {
    for (int k = 0; k < 2; ++k) {
      // f runs from 0 to 1 in 2.4 seconds, and the second ripple is half a cycle apart. Each grows
      // from radius 40 to 66 while its opacity falls to 0, which hides the jump back to the start.
      const double f = std::fmod(_time / 2.4 + 0.5 * k, 1.0);
      arc(40 + 26 * f, 0, TAU, 64, 2 + 1.5 * f, 0.32 * (1 - f));
    }
    for (int k = 0; k < 4; ++k) {
      const double angle = TAU * k / 4 + 0.22 * _pulse;
      OrbShape s;
      s.kind = OrbShape::Kind::line;
      s.cx = cx + 44 * std::cos(angle), s.cy = cy + 44 * std::sin(angle);
      s.x2 = cx + (52 + 4 * p) * std::cos(angle), s.y2 = cy + (52 + 4 * p) * std::sin(angle);
      s.width = 1.6;
      s.r = c.r, s.g = c.g, s.b = c.b, s.a = 0.22 + 0.16 * p;
      out.push_back(s);
    }
    // The same start angle and span as the progress ring, so the bead sits at the ring's leading
    // end; change both together.
    const double head = -HALF_PI + TAU * r;
    OrbShape d;
    d.kind = OrbShape::Kind::disc;
    d.cx = cx + 38 * std::cos(head), d.cy = cy + 38 * std::sin(head), d.radius = 3.2 + 1.2 * p;
    d.r = heart.r, d.g = heart.g, d.b = heart.b, d.a = 0.9;
    out.push_back(d);
  }
  for (int k = 0; k < lv.dots; ++k) {
    // Dots start evenly spaced, but each has a slightly higher speed than the one before, so the
    // spacing shifts as the pulse advances. Even ones circle at radius 24, odd ones at 32. With no
    // dots the loop never runs, so the division by lv.dots is not reached.
    const double angle = _pulse * lv.dot_speed * (0.72 + 0.04 * k) + TAU * k / lv.dots;
    const double dist = 24 + 8 * (k % 2);
    OrbShape s;
    s.kind = OrbShape::Kind::disc;
    s.cx = cx + dist * std::cos(angle), s.cy = cy + dist * std::sin(angle), s.radius = 2.3 + 0.8 * p;
    s.r = c.r, s.g = c.g, s.b = c.b, s.a = 0.75;
    out.push_back(s);
  }
  return out;
}

}  // namespace xianlu
