#pragma once
// The possession and identity reveal cards: steps `PossessionTriggerReveal`
// on the UI clock and hands its frame to the layout
// scenes/ui/PossessionTriggerReveal, which holds it as `model`.

#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "run/queued_reveal_layer.h"
#include "ui_rules/run/possession_trigger_reveal.h"

namespace xianlu {

// The pulsing halo behind a card's icon.
class PossessionHaloRing : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double pulse MEMBER _pulse NOTIFY pulse_changed)

 public:
  explicit PossessionHaloRing(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void pulse_changed();

 private:
  double _pulse = 0.0;
};

class PossessionTriggerRevealBase : public xianlu::QueuedRevealLayer {
  Q_OBJECT
  QML_ELEMENT
  // The frame as one record the layout reads field by field.
  Q_PROPERTY(QVariant view READ view NOTIFY view_changed)
  Q_PROPERTY(bool playing READ is_playing NOTIFY view_changed)

 public:
  explicit PossessionTriggerRevealBase(QObject* parent = nullptr);

  Q_INVOKABLE bool play_queue(const QVariantList& payloads);
  bool play_queue(const Json& payloads) override;
  Q_INVOKABLE bool is_playing() const override { return _reveal.is_playing(); }
  QVariantMap view() const { return _view; }
  const PossessionTriggerReveal& reveal() const { return _reveal; }

 Q_SIGNALS:
  void view_changed();

 protected:
  bool tap() override { return _reveal.tap(); }
  void sync() override;

 private:
  void on_tick(double delta);

  PossessionTriggerReveal _reveal;
  QVariantMap _view;
};

}  // namespace xianlu
