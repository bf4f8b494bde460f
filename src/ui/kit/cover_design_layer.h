#pragma once
// A layer that scales a 720 by 1280 design (or its own `design_size`) to
// cover its parent: the larger ratio wins, the overflow is cropped equally on
// both sides.

#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include "kit/parent_size_watch.h"

namespace xianlu {

class CoverDesignLayer : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QSizeF design_size READ design_size WRITE set_design_size NOTIFY design_size_changed)

 public:
  struct Cover {
    bool applies = false;
    double scale = 1.0;
    QPointF position;
  };
  // The cover of `design` over `available`; nothing when either has a side of 0 or less.
  static Cover cover_for(QSizeF available, QSizeF design);

  explicit CoverDesignLayer(QQuickItem* parent = nullptr);

  QSizeF design_size() const { return _design_size; }
  void set_design_size(QSizeF size);
  // Applies the cover now (the layer does so by itself on every change).
  Q_INVOKABLE void apply_cover();

 Q_SIGNALS:
  void design_size_changed();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QSizeF _design_size{720, 1280};
  bool _applying = false;
  // A parent that resizes resizes the layer in the design it came from; the
  // layer follows the parent's size instead of being stretched.
  ParentSizeWatch _parent_size;
};

}  // namespace xianlu
