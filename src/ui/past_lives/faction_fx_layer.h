#pragma once
// The faction ambience layer of the past-lives screen (and its gallery):
// the looks of FactionFxRules drawn over the screen, stepped by the UI clock.
// It takes no input and stays hidden until the first apply_faction.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "ui_rules/past_lives/faction_fx_rules.h"

namespace xianlu {

class FactionFxLayer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString applied_faction READ applied_faction NOTIFY look_changed)
  Q_PROPERTY(QString look READ look_name NOTIFY look_changed)
  Q_PROPERTY(int arc_count READ arc_count NOTIFY look_changed)

 public:
  explicit FactionFxLayer(QQuickItem* parent = nullptr);

  Q_INVOKABLE void apply_faction(const QString& faction);
  QString applied_faction() const;
  QString look_name() const;
  int arc_count() const { return static_cast<int>(_state.arcs().size()); }
  const FactionFxRules::FxState& state() const { return _state; }
  FactionFxRules::FxState& state() { return _state; }
  // One frame of the look (the clock calls it).
  void step(double dt);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void look_changed();

 protected:
  void componentComplete() override;

 private:
  // Loads the pictures the state draws, on the GUI thread, before paint reads them.
  void load_images();
  FactionFxRules::FxState _state;
};

}  // namespace xianlu
