#pragma once
// Node helpers of every screen: making a tag pill in a row, emptying a
// container at once, and letting a drag that starts on a button inside a
// vertical list scroll the list.

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace xianlu {

class TagPill;

// One cell's drag between a press and its release, kept by the cell's handler.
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

class UiNodeUtils : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr double BUTTON_DRAG_THRESHOLD_PX = 12.0;

  explicit UiNodeUtils(QObject* parent = nullptr) : QObject(parent) {}

  // A pill from the layout scenes/ui/TagPill, added as the last child of
  // `parent` and set up with the text and `TagPillOptions`; null when the
  // parent has no QML engine.
  Q_INVOKABLE static xianlu::TagPill* add_tag_pill(QQuickItem* parent, const QString& text,
                                                   const QVariantMap& options = {});
  // Detaches every child item of `parent` now and frees each at the end of the turn.
  Q_INVOKABLE static void clear_children(QQuickItem* parent);
  // Routes the pointer input of `cell` (a button, or any control in a vertical
  // list) to the drag-to-scroll handler of `scroll_area` (a Flickable, a
  // ListView, or a ScrollView's flickable). Its press and click stay its own.
  Q_INVOKABLE static void install_button_drag_scroll(QQuickItem* cell, QQuickItem* scroll_area);
  // The drag of a cell with the handler, and the area it scrolls; null without.
  static const DragScrollState* drag_scroll_of(const QQuickItem* cell);
  static QQuickItem* drag_scroll_area_of(const QQuickItem* cell);
  // Whether `item` is what the pointer would reach at its centre: no item
  // that takes presses or hover (a ceremony, a modal's veil) lies over it.
  Q_INVOKABLE static bool is_on_top(QQuickItem* item);
};

}  // namespace xianlu
