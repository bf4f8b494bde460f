/*
 * Feeds newly gained marks to a `ToastLayer`, steps it on the clock and republishes its active
 * toasts as a list of plain records. Showing, dismissing and ticking all end in `sync`, the one
 * place where poses are worked out and `toasts_changed` is emitted.
 */
#include "run/dao_mark_toast_layer.h"

#include "kit/json_variant.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DaoMarkToastBase::DaoMarkToastBase(QObject* parent) : RunToastLayer(parent) {
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
}

void DaoMarkToastBase::show_marks(const QVariantList& marks) { show_marks(to_json(marks)); }

void DaoMarkToastBase::show_marks(const Json& marks) {
  if (!marks.is_array()) return;
  const auto made = _layer.show_marks(marks);
  // The sound plays once per toast the layer made, so marks that yield no toast stay silent.
  if (AppContext* ctx = AppContext::instance())
    for (std::size_t i = 0; i < made.size(); ++i) ctx->services().audio_manager().play_sfx("dao_mark_gain");
  sync();
}

void DaoMarkToastBase::_dismiss_toast(const QString& name) {
  if (_layer.dismiss(name.toStdString())) sync();
}

void DaoMarkToastBase::on_tick(double delta) {
  // With nothing on screen the tick ends here, so an idle layer does not emit `toasts_changed` on
  // every tick.
  if (_layer.gone() || _layer.active().empty()) return;
  _layer.advance(delta);
  // The last toast has left: the next marks start a layer of their own.
  if (_layer.gone()) _layer = DaoMarkToastRules::ToastLayer();
  // Runs after the layer is replaced too, so the layout receives the empty list and drops its last
  // card.
  sync();
}

// Rebuilds the whole list from the current room; a changed room size moves the cards at the next
// call, not by itself.
void DaoMarkToastBase::sync() {
  const double w = _room.width(), h = _room.height();
  QVariantList list;
  for (const auto& t : _layer.active()) {
    const DaoMarkToastRules::Pose pose = DaoMarkToastRules::pose_of(t, w, h);
    list.push_back(QVariantMap{{"name", q(t.name)},
                               {"header", q(t.look.header)},
                               {"title", q(t.look.title)},
                               {"has_badge", t.look.has_badge},
                               {"badge", q(t.look.badge)},
                               {"accent", q(t.look.accent)},
                               {"logo", AppContext::instance() ? AppContext::instance()->asset_url(q(t.look.logo))
                                                               : QUrl()},
                               {"x", pose.x},
                               {"y", pose.y},
                               {"scale", pose.scale},
                               {"opacity", pose.opacity},
                               {"dismissing", t.dismissing}});
  }
  _toasts = list;
  Q_EMIT toasts_changed();
}

}  // namespace xianlu
