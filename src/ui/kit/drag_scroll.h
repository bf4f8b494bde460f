#pragma once
// Drag-to-scroll for the controls of a vertical list: a layout declares
// `DragScroll.area: list` on a button (or any control), and a drag that
// starts on it past the threshold scrolls the list instead of clicking. Its
// press and click stay its own.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QTouchEvent;

namespace xianlu {

// One cell's drag between a press and its release.
struct DragScrollState {
  std::optional<QPointF> start;
  QPointF last;
  bool active = false;
  double accum = 0.0;

  void press(QPointF at);
  // The whole pixels to add to the list's scroll offset for a motion to `at`.
  int move(QPointF at);
  // Whether the release ends a drag (and must not click).
  bool release();
};

class DragScroll : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("an attached property of a list's controls")
  QML_ATTACHED(xianlu::DragScroll)
  // The list to scroll: a Flickable, a ListView, or a ScrollView (its flickable).
  Q_PROPERTY(QQuickItem* area READ area WRITE set_area NOTIFY area_changed)

 public:
  static constexpr double BUTTON_DRAG_THRESHOLD_PX = 12.0;

  explicit DragScroll(QObject* cell);
  static DragScroll* qmlAttachedProperties(QObject* cell) { return new DragScroll(cell); }
  // The drag of a cell that declares an area; null otherwise.
  static const DragScroll* of(const QQuickItem* cell);

  QQuickItem* area() const { return _area; }
  void set_area(QQuickItem* area);
  const DragScrollState& state() const { return _state; }

 Q_SIGNALS:
  void area_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int first_touch(QTouchEvent* e);
  void press(QPointF at);
  void move(QPointF at);
  bool release();

  QQuickItem* _cell;
  QPointer<QQuickItem> _area;
  DragScrollState _state;
  bool _installed = false;
  int _touch_id = -1;
};

}  // namespace xianlu
