#pragma once
// A row container that wraps its children into lines, with one gap between
// items of a line and another between lines; items keep their own size.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class FlowBox : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double h_spacing READ h_spacing WRITE set_h_spacing NOTIFY spacing_changed)
  Q_PROPERTY(double v_spacing READ v_spacing WRITE set_v_spacing NOTIFY spacing_changed)

 public:
  explicit FlowBox(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  double h_spacing() const { return _h; }
  void set_h_spacing(double v);
  double v_spacing() const { return _v; }
  void set_v_spacing(double v);
  // Lays its items and then itself out now, not at the next frame.
  Q_INVOKABLE void force_layout();

 Q_SIGNALS:
  void spacing_changed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
  void updatePolish() override;

 private:
  double _h = 6.0;
  double _v = 3.0;
};

}  // namespace xianlu
