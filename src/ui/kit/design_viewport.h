#pragma once
// The window's content at the size the screens were laid out for: a window
// smaller than the design (720 by 1280 upright, 1280 by 800 lying) is shown
// scaled down as a whole, so every screen keeps at least the design's room on
// both sides and lays itself out for the rest; a window as large or larger is
// used at one to one. Nothing is cropped, unlike `CoverDesignLayer`.

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>

#include "kit/parent_size_watch.h"

namespace xianlu {

class DesignViewport : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double fit_scale READ fit_scale NOTIFY fit_changed)

 public:
  static constexpr const char* OBJECT_NAME = "DesignViewport";
  static constexpr QSizeF UPRIGHT_DESIGN{720, 1280};
  static constexpr QSizeF LYING_DESIGN{1280, 800};

  struct Fit {
    double scale = 1.0;
    QSizeF room;  // what the screens get, in design pixels
  };
  // The fit of a window of `available` pixels; a side of 0 or less keeps scale 1.
  static Fit fit_for(QSizeF available);
  // The viewport a screen item stands in, or the window's root item when the
  // window has none; what layers that cover "the screen" take their size from.
  static QQuickItem* viewport_of(const QQuickItem* item);
  // The viewport standing in `window`, if any.
  static DesignViewport* in_window(const QQuickWindow* window);
  // The size of that viewport, or of a window without one; empty off a window.
  static QSizeF room_of(const QQuickItem* item);

  explicit DesignViewport(QQuickItem* parent = nullptr);
  double fit_scale() const { return scale(); }

 Q_SIGNALS:
  void fit_changed();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void apply_fit();
  void enter_window(QQuickWindow* window);
  ParentSizeWatch _parent_size;
};

}  // namespace xianlu
