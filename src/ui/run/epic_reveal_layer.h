#pragma once
// The epic Dao-mark and spirit-root reveal: steps `DaoMarkEpicReveal` on the
// UI clock and hands its frame to the layout scenes/ui/DaoMarkEpicReveal
// (which holds it as `model`) and its breathing canvas. The run screen and
// the ending screen each hold one.

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "run/effect_canvas_item.h"
#include "run/queued_reveal_layer.h"
#include "ui_rules/run/dao_mark_epic_reveal.h"

namespace xianlu {

class DaoMarkEpicRevealBase : public xianlu::QueuedRevealLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool reduced_motion MEMBER _reduced_motion NOTIFY settings_changed)
  Q_PROPERTY(QString effect_quality MEMBER _effect_quality NOTIFY settings_changed)
  // The frame as one record the layout reads field by field.
  Q_PROPERTY(QVariant view READ view NOTIFY view_changed)
  Q_PROPERTY(bool playing READ is_playing NOTIFY view_changed)
  // The layout's painter of the breathing canvas, which this feeds.
  Q_PROPERTY(xianlu::EffectCanvasItem* canvas_item MEMBER _canvas_item NOTIFY canvas_item_changed)

 public:
  explicit DaoMarkEpicRevealBase(QObject* parent = nullptr);

  // False while a queue plays (nothing changes); an empty queue emits
  // `queue_finished` before it returns.
  Q_INVOKABLE bool play_queue(const QVariantList& entries);
  bool play_queue(const Json& entries) override;
  Q_INVOKABLE bool is_playing() const override { return _reveal.is_playing(); }
  // The split of newly lit marks the screens share: {epic, toasts}.
  Q_INVOKABLE static QVariantMap split_epic_marks(const QVariantList& entries, int threshold = 30);

  QVariantMap view() const { return _view; }
  const DaoMarkEpicReveal& reveal() const { return _reveal; }

 Q_SIGNALS:
  void canvas_item_changed();
  void settings_changed();
  void view_changed();

 protected:
  bool tap() override { return _reveal.tap(); }
  void sync() override;

 private:
  QPointer<EffectCanvasItem> _canvas_item;
  void on_tick(double delta);

  DaoMarkEpicReveal _reveal;
  bool _reduced_motion = false;
  QString _effect_quality = QStringLiteral("normal");
  QVariantMap _view;
};

}  // namespace xianlu
