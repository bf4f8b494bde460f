#pragma once
// The layers the run screen plays its turn through, handed over by its
// layout. Each is a controller (not an item) its layout holds as `model`;
// the layout owns every item and shows what the controller says. The screen calls a layer
// through its type and waits on its signal. A layer the layout does not hand
// over is skipped.
//
// The defaults do nothing and finish at once, so a layer that overrides only
// part of its type never stalls the turn.

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/json.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {

// A layer that plays a queue of reveal items: the possession triggers
// (node "PossessionTriggerReveal") and the epic reveal of spirit-root cards
// and epic Dao marks (node "DaoMarkEpicReveal").
class RunRevealLayer : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunRevealLayer(QObject* parent = nullptr) : QObject(parent) {}

  // Plays the queue; `queue_finished` follows once per accepted call (at once,
  // maybe before returning, when nothing is valid). False, emitting nothing,
  // when the layer is busy.
  virtual bool play_queue(const Json& items) {
    (void)items;
    Q_EMIT queue_finished();
    return true;
  }
  virtual bool is_playing() const { return false; }
  // Over the screen (presses are not hurried then).
  virtual bool is_shown() const { return is_playing(); }

 Q_SIGNALS:
  void queue_finished();
};

// The realm ceremony (node "RealmBreakthroughReveal").
class RealmCeremonyLayer : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RealmCeremonyLayer(QObject* parent = nullptr) : QObject(parent) {}

  // Starts the ceremony; `reveal_finished` follows when the player has closed
  // it. False, emitting nothing, while one plays.
  virtual bool play_realm_reveal(const RealmRevealRequest& request) {
    (void)request;
    Q_EMIT reveal_finished();
    return true;
  }
  // Over the screen (presses are not hurried then).
  virtual bool is_shown() const { return false; }

 Q_SIGNALS:
  void reveal_finished();
};

// The character panel (node "CharacterPanel"): where the bubbles fly to and
// the pulse of the part they reach.
class RunCharacterPanel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunCharacterPanel(QObject* parent = nullptr) : QObject(parent) {}

  virtual void refresh() {}
  // 0 lets the panel fit its pills into its own rows.
  virtual void set_display_item_limits(int tag_limit, int possession_limit) { (void)tag_limit, (void)possession_limit; }
  virtual void refresh_font_scale() {}
  // Scene points, as the layout has them now; (0, 0) when it shows no such part.
  virtual QPointF get_avatar_anchor_global_position() { return {}; }
  virtual QPointF get_stat_anchor_global_position(const QString& stat) {
    (void)stat;
    return get_avatar_anchor_global_position();
  }
  virtual QPointF get_tags_anchor_global_position() { return {}; }
  // The short pulse of the part a bubble reached.
  virtual void pulse_avatar() {}
  virtual void pulse_stat(const QString& stat) { (void)stat; }
  virtual void pulse_tags() {}

 Q_SIGNALS:
  // "tags" or "possessions".
  void inventory_overflow_tapped(const QString& kind);
};

// The result and degraded-reveal bubbles (node "FeedbackLayer").
class RunFeedbackLayer : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunFeedbackLayer(QObject* parent = nullptr) : QObject(parent) {}

  // True when a playback started; `feedback_finished` then follows exactly once.
  virtual bool play_result_feedback(const Json& result, QPointF source_pos, RunCharacterPanel* character_panel,
                                    const Json& context) {
    (void)result, (void)source_pos, (void)character_panel, (void)context;
    return false;
  }
  // Fire and forget; false, changing nothing, when there is nothing to show.
  virtual bool play_reveal_degraded(const Json& payloads, QPointF source_pos, RunCharacterPanel* character_panel) {
    (void)payloads, (void)source_pos, (void)character_panel;
    return false;
  }

 Q_SIGNALS:
  void feedback_started();
  void feedback_finished();
};

// A full-screen overlay the screen opens: the fate inventory (node
// "FateInventoryOverlay") and the in-run Dao-mark panel (node
// "DaoMarkPanelOverlay"). The layout shows it while `shown`: presses are not
// hurried then.
class RunOverlay : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool shown READ is_shown NOTIFY shown_changed)

 public:
  explicit RunOverlay(QObject* parent = nullptr) : QObject(parent) {}

  virtual void open() { set_shown(true); }
  virtual void close() { set_shown(false); }
  // The Dao-mark panel: true when the marks within reach changed in a way
  // worth a pulse since the last call; the first call only primes.
  virtual bool detect_reach_change() { return false; }
  bool is_shown() const { return _shown; }

 Q_SIGNALS:
  void shown_changed();

 protected:
  void set_shown(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    Q_EMIT shown_changed();
  }

 private:
  bool _shown = false;
};

// The ripple over the Dao-mark button (node "DaoMarkIconRipple").
class RunRipple : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunRipple(QObject* parent = nullptr) : QObject(parent) {}
  virtual void play() {}
};

// The Dao-mark toasts (node "DaoMarkToastLayer").
class RunToastLayer : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunToastLayer(QObject* parent = nullptr) : QObject(parent) {}
  virtual void show_marks(const Json& marks) { (void)marks; }
};

}  // namespace xianlu
