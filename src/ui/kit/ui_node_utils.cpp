#include "ui_node_utils.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include "core/log.h"
#include "tag_pill.h"

namespace xianlu::UiNodeUtils {

TagPill* add_tag_pill(QQuickItem* parent, const QString& text, const QVariantMap& options) {
  if (!parent) return nullptr;
  QQmlEngine* engine = qmlEngine(parent);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/TagPill.qml")));
  QObject* made = component.create(qmlContext(parent));
  auto* pill = qobject_cast<TagPill*>(made);
  if (!pill) {
    logf("UiNodeUtils: 无法创建 TagPill %s", component.errorString().toStdString());
    delete made;
    return nullptr;
  }
  pill->setParent(parent);
  pill->setParentItem(parent);
  pill->setup(text, options);
  return pill;
}

void clear_children(QQuickItem* parent) {
  if (!parent) return;
  for (QQuickItem* child : parent->childItems()) {
    child->setParentItem(nullptr);
    child->deleteLater();
  }
}

}  // namespace xianlu::UiNodeUtils
