#pragma once
// FeedbackLayer: the transparent full-screen layer that turns a settled
// choice into floating bubbles flying from the chosen option to the part of
// the character panel that changed, and degraded reveals into large bubbles.
// One playback at a time; each ends with exactly one `feedback_finished`.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json.h"
#include "core/random.h"
#include "run/run_layers.h"
#include "ui_rules/run/feedback_layer_plan.h"

namespace xianlu {

class FeedbackBubble;

class FeedbackLayer : public xianlu::RunFeedbackLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool playing READ is_playing NOTIFY playing_changed)
  Q_PROPERTY(bool accelerated READ accelerated NOTIFY playing_changed)
  Q_PROPERTY(int gain_sounds_played READ gain_sounds_played NOTIFY playing_changed)

 public:
  explicit FeedbackLayer(QQuickItem* parent = nullptr);
  ~FeedbackLayer() override;

  // Plays the bubbles of a `ChoiceOutcome` from `source_pos` to the panel;
  // false (and nothing emitted) when the layer is not on screen or no panel is given.
  Q_INVOKABLE bool play_result_feedback(const QVariant& result = {}, const QPointF& source_pos = {},
                                        QQuickItem* character_panel = nullptr, const QVariant& context = {});
  bool play_result_feedback(const Json& result, QPointF source_pos, QQuickItem* character_panel,
                            const Json& context) override;
  // Plays `RevealPayload` records as large bubbles; false when none has a title.
  Q_INVOKABLE bool play_reveal_degraded(const QVariant& payloads, const QPointF& source_pos,
                                        QQuickItem* character_panel);
  bool play_reveal_degraded(const Json& payloads, QPointF source_pos, QQuickItem* character_panel) override;
  // The `FeedbackItem` records of those payloads.
  Q_INVOKABLE static QVariantList build_reveal_degraded_items(const QVariant& payloads);
  // Ends the running playback at once; nothing when idle.
  Q_INVOKABLE void fast_forward();

  bool is_playing() const { return _playback.playing(); }
  bool accelerated() const { return _playback.accelerated(); }
  int gain_sounds_played() const { return _gain_sounds; }
  QList<FeedbackBubble*> active_bubbles() const;

 Q_SIGNALS:
  void playing_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool on_screen() const { return isVisible() && window(); }
  void begin(const FeedbackLayerPlan::Plan& plan, bool suppress_tag_sfx, QPointF source_pos, QQuickItem* panel);
  void run_spawn_sequence(std::uint64_t token, std::size_t index);
  void spawn_bubble(std::uint64_t token, std::size_t index);
  QPointF target_point(const FeedbackLayerPlan::FeedbackItem& item) const;
  void on_arrived(std::uint64_t token, const QString& target_kind, const QString& stat_name);
  void on_bubble_finished(std::uint64_t token, FeedbackBubble* bubble);
  void hurry();
  void finish();
  void announce_finished();

  FeedbackLayerPlan::Playback _playback;
  std::vector<FeedbackLayerPlan::FeedbackItem> _items;
  bool _critical = false;
  double _start_angle = 0.0;
  QPointF _source;
  QPointer<QQuickItem> _panel;
  QList<QPointer<FeedbackBubble>> _active_bubbles;
  QPointer<QQuickWindow> _watched;
  int _gain_sounds = 0;
  // The fan's draws are the layer's own, so bubbles never shift a life's dice.
  Rng _rng{0x66616E73u};
};

}  // namespace xianlu
