/*
 * Plays the brand's fade as a pure function of the time since componentComplete(), recomputed on
 * the clock's ticks, while a separate callback on the same clock ends the screen. The layout is
 * computed once, from the first non-empty room, and kept through later resizes.
 */
#include "splash/splash_screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/app_context.h"

namespace xianlu {

namespace {
double sine_in_out(double x) { return -(std::cos(std::numbers::pi * x) - 1.0) / 2.0; }
}  // namespace

SplashScreen::Layout SplashScreen::layout_for(double w, double h) {
  Layout l;
  // On a 720 by 1280 window the side is 440 (0.72 * 720 is 518.4, 0.42 * 1280 is 537.6), the
  // centre's y is 499.2 and the title's top 688.4.
  l.logo_side = std::min({440.0, 0.72 * w, 0.42 * h});
  l.logo_center = QPointF(0.5 * w, 0.39 * h);
  l.title_top = l.logo_center.y() + 0.43 * l.logo_side;
  return l;
}

double SplashScreen::brand_alpha_at(double t) {
  // The phases end at 1.08, 2.08 and 2.73 s; at 0.63 s, half of the fade-in, the opacity is 0.5.
  constexpr double fade_in_end = INITIAL_BLACK_HOLD + FADE_IN_DURATION;
  constexpr double hold_end = fade_in_end + FULLY_VISIBLE_HOLD;
  constexpr double fade_out_end = hold_end + FADE_OUT_DURATION;
  if (t <= INITIAL_BLACK_HOLD) return 0.0;
  if (t < fade_in_end) return sine_in_out((t - INITIAL_BLACK_HOLD) / FADE_IN_DURATION);
  if (t <= hold_end) return 1.0;
  if (t < fade_out_end) return 1.0 - sine_in_out((t - hold_end) / FADE_OUT_DURATION);
  return 0.0;
}

SplashScreen::SplashScreen(QObject* parent) : QObject(parent) {}

SplashScreen::~SplashScreen() {
  if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_end_token);
}

void SplashScreen::componentComplete() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  UiClock* clock = ctx->clock();
  _built_at = clock->now();
  connect(clock, &UiClock::ticked, this, [this](double now) { on_tick(now); });
  _end_token = clock->after(TOTAL_DURATION, this, [this] { finish(); });
}

void SplashScreen::set_room(QSizeF room) {
  if (room == _room) return;
  _room = room;
  Q_EMIT room_changed();
  if (_laid_out || room.width() <= 0 || room.height() <= 0) return;
  _laid_out = true;
  _layout = layout_for(room.width(), room.height());
  Q_EMIT layout_changed();
}

void SplashScreen::on_tick(double now) {
  const double alpha = brand_alpha_at(now - _built_at);
  // The holds give exactly 0.0 or 1.0, so no signal is sent while the brand stands still.
  if (alpha == _alpha) return;
  _alpha = alpha;
  Q_EMIT brand_alpha_changed();
}

void SplashScreen::finish() {
  if (_finished) return;
  _finished = true;
  Q_EMIT splash_finished();
  if (_auto_advance) {
    if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(QStringLiteral("scenes/start_screen"));
  }
}

}  // namespace xianlu
