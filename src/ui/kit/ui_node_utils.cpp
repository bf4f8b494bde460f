#include "kit/ui_node_utils.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "kit/tag_pill.h"

namespace xianlu {

void DragScrollState::press(QPointF at) {
  start = at;
  last = at;
  active = false;
  accum = 0.0;
}

int DragScrollState::move(QPointF at) {
  if (!start) return 0;
  const QPointF relative = at - last;
  last = at;
  if (!active) {
    if (QLineF(*start, at).length() <= UiNodeUtils::BUTTON_DRAG_THRESHOLD_PX) return 0;
    active = true;
  }
  // Dragging up scrolls the content up; whole pixels only, the rest carried.
  accum += -relative.y();
  const double whole = std::round(accum);
  accum -= whole;
  return static_cast<int>(whole);
}

bool DragScrollState::release() {
  const bool was_active = active;
  start.reset();
  active = false;
  accum = 0.0;
  return was_active;
}

namespace {

// The list's flickable: the area itself, or a ScrollView's content item.
QObject* flickable_of(QQuickItem* area) {
  if (!area) return nullptr;
  if (area->metaObject()->indexOfProperty("contentY") >= 0) return area;
  if (auto* inner = area->property("contentItem").value<QQuickItem*>();
      inner && inner->metaObject()->indexOfProperty("contentY") >= 0)
    return inner;
  return nullptr;
}

void scroll_by(QObject* flickable, int pixels) {
  if (!flickable || pixels == 0) return;
  const double origin = flickable->property("originY").toDouble();
  const double room = std::max(0.0, flickable->property("contentHeight").toDouble() -
                                        flickable->property("height").toDouble());
  const double y = flickable->property("contentY").toDouble() + pixels;
  // Flickable's own offset: Qt keeps its C++ class private, so through its
  // declared property.
  QQmlProperty(flickable, QStringLiteral("contentY")).write(std::clamp(y, origin, origin + room));
}

}  // namespace

// Installed on a cell, owned by it; it keeps the drag and the area to scroll.
class DragScrollFilter : public QObject {
 public:
  DragScrollFilter(QQuickItem* cell, QQuickItem* scroll_area) : QObject(cell), area(scroll_area), _cell(cell) {}

  static DragScrollFilter* of(const QQuickItem* cell) {
    if (!cell) return nullptr;
    for (QObject* child : cell->children())
      if (auto* filter = dynamic_cast<DragScrollFilter*>(child)) return filter;
    return nullptr;
  }

  QPointer<QQuickItem> area;
  DragScrollState state;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != _cell) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        press(e->scenePosition());
        return false;
      }
      case QEvent::MouseMove: move(static_cast<QMouseEvent*>(event)->scenePosition()); return state.active;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        return release();
      }
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd: {
        // Only the first finger counts.
        auto* e = static_cast<QTouchEvent*>(event);
        if (e->points().isEmpty() || e->points().first().id() != first_touch(e)) return false;
        const QPointF at = e->points().first().scenePosition();
        if (event->type() == QEvent::TouchBegin) {
          press(at);
          return false;
        }
        if (event->type() == QEvent::TouchUpdate) {
          move(at);
          return state.active;
        }
        return release();
      }
      default:
        return false;
    }
  }

 private:
  int first_touch(QTouchEvent* e) {
    if (e->type() == QEvent::TouchBegin) _touch_id = e->points().first().id();
    return _touch_id;
  }
  void press(QPointF at) {
    state.press(at);
    // The list would take the pointer away past its own drag distance; the
    // cell keeps it and this handler scrolls instead.
    _cell->setKeepMouseGrab(true);
    _cell->setKeepTouchGrab(true);
  }
  void move(QPointF at) {
    const int pixels = state.move(at);
    scroll_by(flickable_of(area), pixels);
  }
  bool release() {
    const bool swallow = state.release();
    _cell->setKeepMouseGrab(false);
    _cell->setKeepTouchGrab(false);
    if (swallow) {
      // The button lets go of its press without a click.
      _cell->ungrabMouse();
      _cell->ungrabTouchPoints();
    }
    return swallow;
  }

  QQuickItem* _cell;
  int _touch_id = -1;
};

void UiNodeUtils::clear_children(QQuickItem* parent) {
  if (!parent) return;
  for (QQuickItem* child : parent->childItems()) {
    child->setParentItem(nullptr);
    child->setVisible(false);
    child->deleteLater();
  }
}

void UiNodeUtils::install_button_drag_scroll(QQuickItem* cell, QQuickItem* scroll_area) {
  if (!cell || !scroll_area) return;
  // A cell handed again (a delegate reused) scrolls the area it was handed last.
  if (DragScrollFilter* filter = DragScrollFilter::of(cell)) {
    filter->area = scroll_area;
    return;
  }
  cell->installEventFilter(new DragScrollFilter(cell, scroll_area));
}

const DragScrollState* UiNodeUtils::drag_scroll_of(const QQuickItem* cell) {
  const DragScrollFilter* filter = DragScrollFilter::of(cell);
  return filter ? &filter->state : nullptr;
}

QQuickItem* UiNodeUtils::drag_scroll_area_of(const QQuickItem* cell) {
  const DragScrollFilter* filter = DragScrollFilter::of(cell);
  return filter ? filter->area.data() : nullptr;
}

TagPill* UiNodeUtils::add_tag_pill(QQuickItem* parent, const QString& text, const QVariantMap& options) {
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

}  // namespace xianlu

namespace xianlu {

namespace {

// The last-painted visible item under `scene` that takes presses or hover.
QQuickItem* taker_at(QQuickItem* item, QPointF scene) {
  if (!item->isVisible() || item->opacity() <= 0.0) return nullptr;
  // The window's popup layer holds only hover tips, which never hide what
  // lies under them; the game's modals are items of their screens.
  if (item->inherits("QQuickOverlay")) return nullptr;
  const QPointF local = item->mapFromScene(scene);
  if (item->clip() && !item->contains(local)) return nullptr;
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (QQuickItem* hit = taker_at(*it, scene)) return hit;
  const bool takes = item->acceptedMouseButtons() != Qt::NoButton || item->acceptHoverEvents();
  return takes && item->isEnabled() && item->contains(local) ? item : nullptr;
}

}  // namespace

bool UiNodeUtils::is_on_top(QQuickItem* item) {
  if (!item || !item->window() || !item->isVisible()) return false;
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0));
  QQuickItem* hit = taker_at(item->window()->contentItem(), centre);
  // Nothing takes the pointer there, or the item itself, a part of it, or
  // only what it stands on.
  return !hit || hit == item || item->isAncestorOf(hit) || hit->isAncestorOf(item);
}

}  // namespace xianlu
