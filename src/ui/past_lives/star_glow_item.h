#pragma once
// One star's glow and its rising dust: the glow image tinted in the star's
// colour, breathing by the scale and opacity the screen's drift gives it,
// and a small emitter of dust in the lightened colour, moving with the star.

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "ui_rules/past_lives/faction_fx_rules.h"

namespace xianlu {

class StarGlowItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor glow_color READ glow_color WRITE set_glow_color NOTIFY look_changed)
  Q_PROPERTY(QColor dust_color READ dust_color WRITE set_dust_color NOTIFY look_changed)
  Q_PROPERTY(double glow_size READ glow_size WRITE set_glow_size NOTIFY look_changed)
  Q_PROPERTY(int particles READ particles WRITE set_particles NOTIFY look_changed)
  Q_PROPERTY(double breath_scale MEMBER _breath_scale NOTIFY breath_changed)
  Q_PROPERTY(double breath_opacity MEMBER _breath_opacity NOTIFY breath_changed)

 public:
  explicit StarGlowItem(QQuickItem* parent = nullptr);
  QColor glow_color() const { return _glow_color; }
  void set_glow_color(const QColor& c);
  QColor dust_color() const { return _dust_color; }
  void set_dust_color(const QColor& c);
  double glow_size() const { return _glow_size; }
  void set_glow_size(double s);
  int particles() const { return _particles; }
  void set_particles(int n);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void look_changed();
  void breath_changed();

 protected:
  void componentComplete() override;

 private:
  void rebuild();
  QColor _glow_color = Qt::white;
  QColor _dust_color = Qt::white;
  double _glow_size = 72;
  int _particles = 0;
  double _breath_scale = 1;
  double _breath_opacity = 1;
  QImage _glow;
  // Loaded on the GUI thread; paint, on the render thread, only reads it.
  QImage _dust;
  FactionFxRules::Emitter _emitter;
  bool _complete = false;
};

}  // namespace xianlu
