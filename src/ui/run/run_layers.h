#pragma once
// The layers the run screen plays its turn through, each found by its node
// name in the layout (or made from its own layout at first use). A layer
// derives from one of these types; the screen calls it through the type and
// waits on its signal. A layer missing from the layout is skipped.
//
// The defaults do nothing and finish at once, so a layer that overrides only
// part of its type never stalls the turn.

#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/json.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {

// A layer that plays a queue of reveal items: the possession triggers
// (node "PossessionTriggerReveal") and the epic reveal of spirit-root cards
// and epic Dao marks (made from scenes/ui/DaoMarkEpicReveal.qml).
class RunRevealLayer : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunRevealLayer(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  // Plays the queue; `queue_finished` follows once per accepted call (at once,
  // maybe before returning, when nothing is valid). False, emitting nothing,
  // when the layer is busy.
  virtual bool play_queue(const Json& items) {
    (void)items;
    Q_EMIT queue_finished();
    return true;
  }
  virtual bool is_playing() const { return false; }

 Q_SIGNALS:
  void queue_finished();
};

// The realm ceremony (node "RealmBreakthroughReveal").
class RealmCeremonyLayer : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RealmCeremonyLayer(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  // Starts the ceremony; `reveal_finished` follows when the player has closed
  // it. False, emitting nothing, while one plays.
  virtual bool play_realm_reveal(const RealmRevealRequest& request) {
    (void)request;
    Q_EMIT reveal_finished();
    return true;
  }

 Q_SIGNALS:
  void reveal_finished();
};

// The result and degraded-reveal bubbles (node "FeedbackLayer").
class RunFeedbackLayer : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunFeedbackLayer(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  // True when a playback started; `feedback_finished` then follows exactly once.
  virtual bool play_result_feedback(const Json& result, QPointF source_pos, QQuickItem* character_panel,
                                    const Json& context) {
    (void)result, (void)source_pos, (void)character_panel, (void)context;
    return false;
  }
  // Fire and forget; false, changing nothing, when there is nothing to show.
  virtual bool play_reveal_degraded(const Json& payloads, QPointF source_pos, QQuickItem* character_panel) {
    (void)payloads, (void)source_pos, (void)character_panel;
    return false;
  }

 Q_SIGNALS:
  void feedback_started();
  void feedback_finished();
};

// The character panel (node "CharacterPanel").
class RunCharacterPanel : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunCharacterPanel(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  virtual void refresh() {}
  // 0 lets the panel fit its pills into its own rows.
  virtual void set_display_item_limits(int tag_limit, int possession_limit) { (void)tag_limit, (void)possession_limit; }
  virtual void refresh_font_scale() {}
  // Scene points; (0, 0) when the node is missing.
  virtual QPointF get_avatar_anchor_global_position() const { return {}; }
  virtual QPointF get_stat_anchor_global_position(const QString& stat) const {
    (void)stat;
    return get_avatar_anchor_global_position();
  }
  virtual QPointF get_tags_anchor_global_position() const { return {}; }

 Q_SIGNALS:
  // "tags" or "possessions".
  void inventory_overflow_tapped(const QString& kind);
};

// A full-screen overlay the screen opens: the fate inventory (node
// "FateInventoryOverlay") and the in-run Dao-mark panel (node
// "DaoMarkPanelOverlay"). Visible while open: presses are not hurried then.
class RunOverlay : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunOverlay(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

  virtual void open() { setVisible(true); }
  virtual void close() { setVisible(false); }
  // The Dao-mark panel: true when the marks within reach changed in a way
  // worth a pulse since the last call; the first call only primes.
  virtual bool detect_reach_change() { return false; }
};

// The ripple over the Dao-mark button (node "DaoMarkIconRipple").
class RunRipple : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunRipple(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
  virtual void play() {}
};

// The Dao-mark toasts (made from scenes/ui/DaoMarkToast.qml, root of that
// layout). The layer removes itself (deleteLater) once its last toast is
// gone; a holder makes a new one when the held one is gone or `is_going`.
class RunToastLayer : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit RunToastLayer(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
  virtual void show_marks(const Json& marks) { (void)marks; }
  virtual bool is_going() const { return false; }
};

}  // namespace xianlu
