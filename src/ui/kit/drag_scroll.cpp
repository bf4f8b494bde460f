#include "kit/drag_scroll.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QQmlProperty>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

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
    if (QLineF(*start, at).length() <= DragScroll::BUTTON_DRAG_THRESHOLD_PX) return 0;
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

DragScroll::DragScroll(QObject* cell) : QObject(cell), _cell(qobject_cast<QQuickItem*>(cell)) {}

const DragScroll* DragScroll::of(const QQuickItem* cell) {
  if (!cell) return nullptr;
  const auto* attached = qobject_cast<DragScroll*>(qmlAttachedPropertiesObject<DragScroll>(cell, false));
  return attached && attached->_installed ? attached : nullptr;
}

void DragScroll::set_area(QQuickItem* area) {
  if (area == _area) return;
  // A cell handed again (a delegate reused) scrolls the area it was handed last.
  _area = area;
  if (_cell && area && !_installed) {
    _cell->installEventFilter(this);
    _installed = true;
  }
  Q_EMIT area_changed();
}

bool DragScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched != _cell || !_area) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return false;
      press(e->scenePosition());
      return false;
    }
    case QEvent::MouseMove: move(static_cast<QMouseEvent*>(event)->scenePosition()); return _state.active;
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
        return _state.active;
      }
      return release();
    }
    default:
      return false;
  }
}

int DragScroll::first_touch(QTouchEvent* e) {
  if (e->type() == QEvent::TouchBegin) _touch_id = e->points().first().id();
  return _touch_id;
}

void DragScroll::press(QPointF at) {
  _state.press(at);
  // The list would take the pointer away past its own drag distance; the
  // cell keeps it and this handler scrolls instead.
  _cell->setKeepMouseGrab(true);
  _cell->setKeepTouchGrab(true);
}

void DragScroll::move(QPointF at) { scroll_by(flickable_of(_area), _state.move(at)); }

bool DragScroll::release() {
  const bool swallow = _state.release();
  _cell->setKeepMouseGrab(false);
  _cell->setKeepTouchGrab(false);
  if (swallow) {
    // The button lets go of its press without a click.
    _cell->ungrabMouse();
    _cell->ungrabTouchPoints();
  }
  return swallow;
}

}  // namespace xianlu
