/*
 * Connects `DaoMarkEpicReveal`, which holds the queue and its timing, to sound, game state, font
 * measuring and the UI clock through callbacks set in the constructor. `play_queue` hands over the
 * settings and entries, each tick advances the reveal while it plays, and `sync` turns its current
 * frame into one record for the layout. The same `sync` copies the canvas to the layout's painter,
 * so text and canvas come from the same step.
 */
#include "run/epic_reveal_layer.h"

#include "kit/json_variant.h"
#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "run/effect_canvas_item.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "ui_rules/kit/cjk_text_wrap.h"

namespace xianlu {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The first `n` characters of a text.
QString first_chars(const std::string& text, int n) {
  const QString all = q(text);
  QString out;
  int seen = 0;
  for (int i = 0; i < all.size() && seen < n; ++i) {
    out += all[i];
    // A surrogate pair is taken whole and counts as one character, so the cut cannot split it: n =
    // 2 on one such pair followed by two plain letters gives the pair and one letter, three
    // QChars.
    if (all[i].isHighSurrogate() && i + 1 < all.size()) out += all[++i];
    ++seen;
  }
  return out;
}

}  // namespace

DaoMarkEpicRevealBase::DaoMarkEpicRevealBase(QObject* parent) : QueuedRevealLayer(parent) {
  _reveal.play_sfx = [](std::string_view id) {
    if (AppContext* ctx = AppContext::instance()) ctx->services().audio_manager().play_sfx(id);
  };
  _reveal.register_played = [](std::string_view id) {
    if (AppContext* ctx = AppContext::instance()) ctx->services().game_state().register_epic_dao_mark_played(id);
  };
  // Lines are broken with the family and size chosen for that kind of text. The room is read at
  // each call, with a width of 720 standing in while it has none.
  _reveal.wrap = [this](std::string_view text, bool serif) {
    const QString family = serif ? UiFonts::family_for(q(std::string(DaoMarkEpicReveal::SERIF_FONT)))
                                 : UiFonts::family_for(q(std::string(DaoMarkEpicReveal::DINGLIE_FONT)));
    const int size = serif ? DaoMarkEpicReveal::MECH_FONT_SIZE : DaoMarkEpicReveal::SUMMARY_FONT_SIZE;
    const double w = room_width() > 0 ? room_width() : 720;
    return CJKTextWrap::wrap_balanced(text, DaoMarkEpicRules::wrap_width(static_cast<int>(w)), font_measurer(family),
                                      size);
  };
  _reveal.queue_finished = [this] { finished(); };
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  // Publishes a first record, so `view` has all its fields before any queue plays.
  sync();
}

bool DaoMarkEpicRevealBase::play_queue(const QVariantList& entries) { return play_queue(to_json(entries)); }

bool DaoMarkEpicRevealBase::play_queue(const Json& entries) {
  // The reveal gets its settings here, ahead of the queue; changing a property alone does not
  // reach it until the next call.
  _reveal.reduced_motion = _reduced_motion;
  _reveal.effect_quality = _effect_quality.toStdString();
  if (!_reveal.play_queue(entries)) return false;
  // An accepted queue need not be playing: an empty one has already finished, and the layer is not
  // shown for it.
  if (_reveal.is_playing()) {
    show();
    sync();
  }
  return true;
}

QVariantMap DaoMarkEpicRevealBase::split_epic_marks(const QVariantList& entries, int threshold) {
  const EpicMarkSplit split = DaoMarkEpicRules::split_epic_marks(to_json(entries), threshold);
  return {{QStringLiteral("epic"), to_variant(split.epic)}, {QStringLiteral("toasts"), to_variant(split.toasts)}};
}

void DaoMarkEpicRevealBase::on_tick(double delta) {
  if (!_reveal.is_playing()) return;
  _reveal.advance(delta);
  // Also runs after the step that ends the queue, so the layout sees `playing` turn false.
  sync();
}

void DaoMarkEpicRevealBase::sync() {
  const DaoMarkEpicReveal::View& v = _reveal.view();
  QVariantMap m;
  m["veil_opacity"] = v.veil_opacity;
  m["column_opacity"] = v.column_opacity;
  // An empty path, or no application context, gives an empty URL string.
  m["art_url"] = v.art_path.empty() || !AppContext::instance()
                     ? QString()
                     : AppContext::instance()->asset_url(q(v.art_path)).toString();
  m["art_opacity"] = v.art_opacity;
  m["art_scale"] = v.art_scale;
  // Only the characters revealed so far: a four-character title with `title_shown` at 2 gives its
  // first two.
  m["title"] = first_chars(v.title, v.title_shown);
  m["title_full"] = q(v.title);
  m["mech_visible"] = v.mech_visible;
  m["mech"] = q(v.mech);
  m["mech_opacity"] = v.mech_opacity;
  m["summary_visible"] = v.summary_visible;
  m["summary"] = first_chars(v.summary, v.summary_shown);
  m["summary_full"] = q(v.summary);
  m["subline"] = q(v.subline);
  m["subline_opacity"] = v.subline_opacity;
  m["hint"] = q(v.hint);
  m["hint_opacity"] = v.hint_opacity;
  _view = m;
  if (_canvas_item) _canvas_item->show_canvas(_reveal.canvas());
  Q_EMIT view_changed();
}

}  // namespace xianlu
