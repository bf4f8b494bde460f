/*
 * Builds a QML layout over a host item in two stages, so that its properties and parents are set
 * before its completion handlers run.
 */
#include "past_lives/past_lives_layers.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "shell/app_context.h"

namespace xianlu {

QQuickItem* make_layer(QQuickItem* host, const QString& layout, const QVariantMap& properties, double z) {
  if (!host) return nullptr;
  QQmlEngine* engine = qmlEngine(host);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/") + layout));
  QObject* made = component.beginCreate(qmlContext(host));
  auto* layer = qobject_cast<QQuickItem*>(made);
  if (!layer) {
    // Reached when creation failed or the root is not an item; deleting null does nothing.
    delete made;
    qWarning("PastLives: %s", qPrintable(component.errorString()));
    return nullptr;
  }
  component.setInitialProperties(layer, properties);
  layer->setParentItem(host);
  // The item parent places the layer on screen, while the object parent makes the host delete it.
  layer->setParent(host);
  layer->setZ(z);
  component.completeCreate();
  if (AppContext* ctx = AppContext::instance()) ctx->bind_tree_ui_sfx(layer);
  return layer;
}

}  // namespace xianlu
