#include "run/dao_mark_toast_layer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include "core/log.h"
#include "kit/json_variant.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "kit/design_viewport.h"

namespace xianlu {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DaoMarkToastBase::DaoMarkToastBase(QQuickItem* parent) : RunToastLayer(parent) {
  setZ(120);
  setAcceptedMouseButtons(Qt::NoButton);
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
}

void DaoMarkToastBase::componentComplete() {
  QQuickItem::componentComplete();
  _built = true;
  if (!_queued.empty()) {
    const Json queued = std::move(_queued);
    _queued = Json::array();
    show_marks(queued);
  }
}

void DaoMarkToastBase::show_marks(const QVariantList& marks) { show_marks(to_json(marks)); }

void DaoMarkToastBase::show_marks(const Json& marks) {
  if (!marks.is_array() || _layer.gone()) return;
  if (!_built) {
    for (const Json& m : marks) _queued.push_back(m);
    return;
  }
  const auto made = _layer.show_marks(marks);
  if (AppContext* ctx = AppContext::instance())
    for (std::size_t i = 0; i < made.size(); ++i) ctx->services().audio_manager().play_sfx("dao_mark_gain");
  sync();
}

void DaoMarkToastBase::_dismiss_toast(const QString& name) {
  if (_layer.dismiss(name.toStdString())) sync();
}

void DaoMarkToastBase::on_tick(double delta) {
  if (_layer.gone() || _layer.active().empty()) return;
  _layer.advance(delta);
  sync();
  if (_layer.gone()) deleteLater();
}

void DaoMarkToastBase::sync() {
  // Screen coordinates whatever the parent: the window's size and origin.
  double w = width(), h = height();
  if (window()) {
    const QSizeF room = DesignViewport::room_of(this);
    w = room.width();
    h = room.height();
    const QPointF origin = mapFromScene(QPointF(0, 0));
    setPosition(position() + origin);
    setSize(QSizeF(w, h));
  }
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

DaoMarkToastBase* DaoMarkToastBase::ensure(QPointer<DaoMarkToastBase>& held, QQuickItem* screen) {
  if (held && !held->is_going()) return held;
  if (!screen) return nullptr;
  QQmlEngine* engine = qmlEngine(screen);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/DaoMarkToast.qml")));
  QObject* made = component.create(qmlContext(screen));
  auto* layer = qobject_cast<DaoMarkToastBase*>(made);
  if (!layer) {
    logf("DaoMarkToast: layout did not load: %s", component.errorString().toStdString());
    delete made;
    return nullptr;
  }
  QQmlEngine::setObjectOwnership(layer, QQmlEngine::CppOwnership);
  layer->setParent(screen);
  layer->setParentItem(screen);
  held = layer;
  return layer;
}

}  // namespace xianlu
