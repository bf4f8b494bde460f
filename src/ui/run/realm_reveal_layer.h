#pragma once
// The realm breakthrough ceremony: steps `RealmBreakthroughReveal` on the UI
// clock, drives its canvas and motes and names the atmosphere art, and hands
// each frame to the layout scenes/ui/RealmBreakthroughReveal (which holds it
// as `model`, shows it over the whole run screen while `shown` and passes
// its presses and keys on). `reveal_finished` comes once per ceremony, after
// the closing fade.

#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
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
  // From the start of a ceremony to its end.
  Q_PROPERTY(bool shown READ shown NOTIFY shown_changed)
  // The layer's size, which centres the motes.
  Q_PROPERTY(QSizeF room MEMBER _room NOTIFY room_changed)
  Q_PROPERTY(QString art_url READ art_url NOTIFY art_changed)
  // The layout's painter of the formation, which this feeds.
  Q_PROPERTY(xianlu::EffectCanvasItem* canvas_item MEMBER _canvas_item NOTIFY canvas_item_changed)

 public:
  explicit RealmBreakthroughRevealBase(QObject* parent = nullptr);
  ~RealmBreakthroughRevealBase() override;

  // False (and the caller goes on at once) while a ceremony plays.
  Q_INVOKABLE bool play_realm_reveal(int realm_index, const QString& realm_name, const QString& line = {},
                                     const QString& outcome = QStringLiteral("success"), bool simple_effects = false,
                                     const QString& profile_id = {}, const QString& atmosphere_path = {});
  bool play_realm_reveal(const RealmRevealRequest& request) override { return start(request); }
  // Plays and calls `done` after `reveal_finished` (at once when refused).
  void play_then(const RealmRevealRequest& request, std::function<void()> done);
  Q_INVOKABLE void skip_or_close();
  // A left press on the shown layer.
  Q_INVOKABLE void press();
  // A key on the shown layer; true when taken (a confirming key the ceremony used).
  Q_INVOKABLE bool key(int key, bool auto_repeat);
  // The art's Image reports its load.
  Q_INVOKABLE void report_art_status(bool ready, bool failed);

  QVariantMap view() const { return _view; }
  QString state_name() const;
  bool playing() const { return _reveal.playing(); }
  bool shown() const { return _shown; }
  bool is_shown() const override { return _shown; }
  QString art_url() const { return _art_url; }
  const RealmBreakthroughReveal& reveal() const { return _reveal; }
  const CeremonyParticles& particles() const { return _particles; }

 Q_SIGNALS:
  void settings_changed();
  void view_changed();
  void art_changed();
  void canvas_item_changed();
  void shown_changed();
  void room_changed();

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
  bool _shown = false;
  QSizeF _room;
  std::vector<std::function<void()>> _waiting;
};

}  // namespace xianlu
