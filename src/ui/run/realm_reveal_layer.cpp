/*
 * Runs one realm ceremony at a time and feeds its frames to the layout. start() refuses while one
 * plays, otherwise it fills in the request, sets up the motes and shows the layer. From then on
 * clock ticks advance `_reveal`, switch the motes by the profile's times, and sync() passes the
 * view and canvas on. Presses and keys go to `_reveal` as confirmations. Its end arrives through
 * the reveal_finished callback, where finished() resets the motes and art, hides the layer and
 * runs the waiting callbacks.
 */
#include "run/realm_reveal_layer.h"

#include <QPainter>
#include <QRadialGradient>

#include "run/effect_canvas_item.h"
#include "services/services.h"
#include "services/audio/audio_manager.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"

namespace xianlu {
namespace {

QString hex_of(const Rgba& c) { return QString::fromStdString(c.to_hex()); }
QString q(const std::string& s) { return QString::fromStdString(s); }

// Painted on the first call and reused after that. The gradient's radius is 122.88, so the faint
// 0.58 stop lies about 71 pixels from the centre; the corners, about 181 away, lie past the last
// stop and keep its dark colour.
const QImage& vignette_image() {
  static const QImage image = [] {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // From the centre to 2 % below the top edge.
    QRadialGradient g(QPointF(128, 128), 128 - 0.02 * 256);
    g.setColorAt(0.0, QColor::fromRgbF(0, 0, 0, 0));
    g.setColorAt(0.58, QColor::fromRgbF(0, 0, 0, 0.02f));
    g.setColorAt(1.0, QColor::fromRgbF(0.01f, 0.02f, 0.05f, 0.62f));
    p.fillRect(img.rect(), g);
    return img;
  }();
  return image;
}

}  // namespace

CeremonyVignette::CeremonyVignette(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void CeremonyVignette::paint(QPainter* painter) {
  // The image is 256 pixels square and gets stretched to the item, so it is filtered to keep the
  // gradient smooth.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter->drawImage(QRectF(0, 0, width(), height()), vignette_image());
}

RealmBreakthroughRevealBase::RealmBreakthroughRevealBase(QObject* parent) : RealmCeremonyLayer(parent) {
  _reveal.play_sfx = [](std::string_view id) {
    if (AppContext* ctx = AppContext::instance())
      ctx->services().audio_manager().play_sfx(id, Json{{"variation", false}});
  };
  _reveal.duck_bgm = [](double factor, double in, double hold, double out) {
    if (AppContext* ctx = AppContext::instance()) ctx->services().audio_manager().duck_bgm(factor, in, hold, out);
  };
  _reveal.reveal_finished = [this] { finished(); };
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  sync();
}

RealmBreakthroughRevealBase::~RealmBreakthroughRevealBase() = default;

bool RealmBreakthroughRevealBase::play_realm_reveal(int realm_index, const QString& realm_name, const QString& line,
                                                    const QString& outcome, bool simple_effects,
                                                    const QString& profile_id, const QString& atmosphere_path) {
  RealmRevealRequest request;
  request.realm_index = realm_index;
  request.realm_name = realm_name.toStdString();
  request.atmosphere_line = line.toStdString();
  // An empty outcome counts as "success", so a layout may pass an empty string for the ordinary
  // case.
  request.outcome = outcome.isEmpty() ? "success" : outcome.toStdString();
  request.simple_effects = simple_effects;
  request.profile_id = profile_id.toStdString();
  request.atmosphere_path = atmosphere_path.toStdString();
  return start(request);
}

// When start() refuses, `done` runs before this returns, so a caller waiting to go on with the
// turn is not left hanging. An empty `done` is accepted either way.
void RealmBreakthroughRevealBase::play_then(const RealmRevealRequest& request, std::function<void()> done) {
  if (!start(request)) {
    if (done) done();
    return;
  }
  if (done) _waiting.push_back(std::move(done));
}

bool RealmBreakthroughRevealBase::start(const RealmRevealRequest& given) {
  if (_reveal.playing()) return false;
  RealmRevealRequest request = given;
  // Tags given by the caller win; the current run's tags only fill an empty list, in the local
  // copy.
  if (request.tags.empty()) {
    if (AppContext* ctx = AppContext::instance()) {
      request.tags = ctx->services().game_state().get_tags();
    }
  }
  // The settings are copied here and nowhere else, so a change made during a ceremony counts from
  // the next one.
  _reveal.reduced_motion = _reduced_motion;
  _reveal.effect_quality = _effect_quality.toStdString();
  if (!_reveal.play_realm_reveal(request)) return false;
  // Width and height fall back separately while the layout has not given a size; with neither
  // known, the motes centre on (360, 640).
  const double w = _room.width() > 0 ? _room.width() : 720, h = _room.height() > 0 ? _room.height() : 1280;
  _particles.set_up(_reveal.profile(), request.simple_effects, _effect_quality == "low" || _reduced_motion, w / 2,
                    h / 2, BreakthroughEffectCanvas::base_radius(w, h));
  const std::string art = _reveal.art().path;
  _art_url = art.empty() ? QString() : AppContext::instance()->asset_url(q(art)).toString();
  Q_EMIT art_changed();
  _shown = true;
  Q_EMIT shown_changed();
  if (EffectCanvasItem* canvas = canvas_item()) canvas->show_motes(&_particles);
  sync();
  return true;
}

// Reports that come in after the ceremony has ended are ignored. A failed load clears the address
// so that the layout drops the art, and the empty test keeps a repeated failure from signalling
// again.
void RealmBreakthroughRevealBase::report_art_status(bool ready, bool failed) {
  if (!_reveal.playing()) return;
  if (ready) _reveal.set_art_loaded(true);
  if (failed && !_art_url.isEmpty()) {
    _art_url.clear();
    Q_EMIT art_changed();
  }
}

void RealmBreakthroughRevealBase::skip_or_close() {
  _reveal.skip_or_close();
  sync();
}

void RealmBreakthroughRevealBase::on_tick(double delta) {
  if (!_reveal.playing() || !_shown) return;
  _reveal.advance(delta);
  if (!_reveal.playing()) return;  // finished() has run
  const double t = _reveal.time();
  const EffectProfile& p = _reveal.profile();
  const bool closing = _reveal.state() == RevealState::CLOSING;
  // With the default times the motes gather from 0.45 s up to, but not including, 2.5 s. The burst
  // starts at 2.1 s, so at 2.2 s both are on. Closing turns gathering and residual off, whatever
  // the time.
  _particles.set_gathering(!closing && t >= json::get_real(p, "gather_start", 0.45) &&
                           t < json::get_real(p, "threshold_end", 2.5));
  // Called on every tick from the burst's start until closing, not just once.
  if (!closing && t >= json::get_real(p, "burst_start", 2.1)) _particles.fire_burst();
  _particles.set_residual(!closing && t >= json::get_real(p, "residual_start", 7.2));
  _particles.advance(delta);
  sync();
}

void RealmBreakthroughRevealBase::sync() {
  const RealmBreakthroughReveal::View& v = _reveal.view();
  QVariantMap m;
  m["layer_opacity"] = v.layer_opacity;
  m["veil"] = hex_of(v.veil);
  m["eyebrow"] = q(v.eyebrow);
  m["title"] = q(v.title);
  m["line"] = q(v.line);
  m["line_shown"] = q(v.line_shown);
  m["line_opacity"] = v.line_opacity;
  m["line_font_size"] = v.line_font_size;
  m["hint"] = q(v.hint);
  m["eyebrow_colour"] = hex_of(v.eyebrow_colour);
  m["title_colour"] = hex_of(v.title_colour);
  m["glow_colour"] = hex_of(v.glow_colour);
  m["shadow_colour"] = hex_of(v.shadow_colour);
  m["eyebrow_opacity"] = v.eyebrow_opacity;
  m["title_opacity"] = v.title_opacity;
  m["glow_opacity"] = v.glow_opacity;
  m["shadow_opacity"] = v.shadow_opacity;
  m["title_scale"] = v.title_scale;
  m["hint_visible"] = v.hint_visible;
  m["hint_opacity"] = v.hint_opacity;
  m["hint_scale"] = v.hint_scale;
  m["vignette_opacity"] = v.vignette_opacity;
  m["art_opacity"] = v.art_opacity;
  // Untinted art gets plain white, so the record holds a valid colour in both cases.
  m["art_tint"] = _reveal.art().tinted ? hex_of(_reveal.art().tint) : QStringLiteral("#FFFFFF");
  m["art_tinted"] = _reveal.art().tinted;
  m["flash"] = hex_of(v.flash);
  m["flash_opacity"] = v.flash_opacity;
  m["shake_x"] = v.shake_x;
  m["shake_y"] = v.shake_y;
  _view = m;
  // The canvas gets its frame before view_changed goes out, so listeners find both at the same
  // moment of the ceremony.
  if (EffectCanvasItem* canvas = canvas_item()) canvas->show_canvas(_reveal.canvas());
  Q_EMIT view_changed();
}

// Everything is reset and hidden before anyone is told, so a listener or callback sees the layer
// at rest and may start the next ceremony. The waiting list is moved out first for the same
// reason: a new wait then joins a fresh list.
void RealmBreakthroughRevealBase::finished() {
  _particles.stop();
  _particles.set_up(Json::object(), true, false, 0, 0, 132);
  _art_url.clear();
  Q_EMIT art_changed();
  if (_shown) {
    _shown = false;
    Q_EMIT shown_changed();
  }
  sync();
  auto waiting = std::move(_waiting);
  _waiting.clear();
  Q_EMIT reveal_finished();
  for (auto& done : waiting) done();
}

QString RealmBreakthroughRevealBase::state_name() const {
  // Indexed by the enum's value, so the order here must match RevealState; a state added there
  // needs its name at the same place.
  static const char* names[] = {"IDLE", "INTRO", "GATHER", "THRESHOLD", "BURST", "REVEAL", "READY", "CLOSING"};
  return QString::fromLatin1(names[static_cast<int>(_reveal.state())]);
}

void RealmBreakthroughRevealBase::press() {
  if (_reveal.confirm()) sync();
}

bool RealmBreakthroughRevealBase::key(int key, bool auto_repeat) {
  const bool confirm_key = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  // The order of the tests matters: confirm() acts on the ceremony, so it is reached only for a
  // fresh press of a confirming key. Holding Space confirms once at most, as its repeats return
  // false.
  if (!confirm_key || auto_repeat || !_reveal.confirm()) return false;
  sync();
  return true;
}

}  // namespace xianlu
