#pragma once
// The realm breakthrough ceremony on screen: the layer over the whole run
// screen that draws what `RealmBreakthroughReveal` says on the UI clock,
// drives its canvas and motes, loads the atmosphere art, and takes every
// press while it plays. `reveal_finished` comes once per ceremony, after the
// closing fade.

#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "run/effect_canvas_item.h"
#include "run/run_layers.h"
#include "ui_rules/run/ceremony_particles.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {


// The darkened edges: one 256 x 256 radial gradient made once, stretched over the layer.
class CeremonyVignette : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit CeremonyVignette(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

class RealmBreakthroughRevealBase : public xianlu::RealmCeremonyLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool reduced_motion MEMBER _reduced_motion NOTIFY settings_changed)
  Q_PROPERTY(QString effect_quality MEMBER _effect_quality NOTIFY settings_changed)
  // The frame as one record the layout reads field by field.
  Q_PROPERTY(QVariant view READ view NOTIFY view_changed)
  Q_PROPERTY(QString state_name READ state_name NOTIFY view_changed)
  Q_PROPERTY(bool playing READ playing NOTIFY view_changed)
  Q_PROPERTY(QString art_url READ art_url NOTIFY art_changed)
  // The layout's painter of the formation, which this feeds.
  Q_PROPERTY(xianlu::EffectCanvasItem* canvas_item MEMBER _canvas_item NOTIFY canvas_item_changed)

 public:
  explicit RealmBreakthroughRevealBase(QQuickItem* parent = nullptr);
  ~RealmBreakthroughRevealBase() override;

  // False (and the caller goes on at once) while a ceremony plays.
  Q_INVOKABLE bool play_realm_reveal(int realm_index, const QString& realm_name, const QString& line = {},
                                     const QString& outcome = QStringLiteral("success"), bool simple_effects = false,
                                     const QString& profile_id = {}, const QString& atmosphere_path = {});
  bool play_realm_reveal(const RealmRevealRequest& request) override { return start(request); }
  // Plays and calls `done` after `reveal_finished` (at once when refused).
  void play_then(const RealmRevealRequest& request, std::function<void()> done);
  Q_INVOKABLE void skip_or_close();
  // The art's Image reports its load.
  Q_INVOKABLE void report_art_status(bool ready, bool failed);

  QVariantMap view() const { return _view; }
  QString state_name() const;
  bool playing() const { return _reveal.playing(); }
  QString art_url() const { return _art_url; }
  const RealmBreakthroughReveal& reveal() const { return _reveal; }
  const CeremonyParticles& particles() const { return _particles; }

 Q_SIGNALS:
  void settings_changed();
  void view_changed();
  void art_changed();
  void canvas_item_changed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void touchEvent(QTouchEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool start(const RealmRevealRequest& request);
  void on_tick(double delta);
  void sync();
  void finished();
  EffectCanvasItem* canvas_item() const { return _canvas_item; }
  QPointer<EffectCanvasItem> _canvas_item;

  RealmBreakthroughReveal _reveal;
  CeremonyParticles _particles;
  bool _reduced_motion = false;
  QString _effect_quality = QStringLiteral("normal");
  QVariantMap _view;
  QString _art_url;
  std::vector<std::function<void()>> _waiting;
};

}  // namespace xianlu
