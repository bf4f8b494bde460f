#pragma once
// Paints the ceremony canvas's shapes and the ceremony's motes, every shape
// added onto what is below it (additive blending), so their order does not
// change the picture. The owner configures the canvas and pushes its time.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "ui_rules/run/breakthrough_effect_canvas.h"
#include "ui_rules/run/ceremony_particles.h"

namespace xianlu {

class EffectCanvasItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit EffectCanvasItem(QQuickItem* parent = nullptr);

  BreakthroughEffectCanvas& canvas() { return _canvas; }
  // A copy of the owner's canvas state (the ceremony keeps its own).
  void show_canvas(const BreakthroughEffectCanvas& canvas);
  // Motes drawn on top of the shapes; null draws none.
  void show_motes(const CeremonyParticles* particles);

  void paint(QPainter* painter) override;
  // The shapes and motes as painted, for a size (the screen's while this has none).
  static void paint_shapes(QPainter* painter, const std::vector<EffectShape>& shapes);

 private:
  BreakthroughEffectCanvas _canvas;
  const CeremonyParticles* _particles = nullptr;
};

}  // namespace xianlu
