#pragma once
// FeedbackLayer: the controller of the result bubbles, which turns a settled
// choice into bubbles flying from the chosen option to the part of the
// character panel that changed, and degraded reveals into large bubbles.
// Its layout (scenes/ui/FeedbackLayer.qml) draws the rows of `bubbles` and
// hands over its window, its room and whether it is shown. One playback at a
// time; each ends with exactly one `feedback_finished`.

#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json.h"
#include "core/random.h"
#include "run/feedback_bubble.h"
#include "run/run_layers.h"
#include "ui_rules/run/feedback_layer_plan.h"

namespace xianlu {

class FeedbackLayer : public xianlu::RunFeedbackLayer {
  Q_OBJECT
  // Its layout, scenes/ui/FeedbackLayer.qml, is the QML type FeedbackLayer.
  QML_NAMED_ELEMENT(FeedbackLayerBase)
  Q_PROPERTY(xianlu::FeedbackBubbleList* bubbles READ bubbles CONSTANT)
  // Taps and keys anywhere on it hurry a playback; none is consumed.
  Q_PROPERTY(QQuickWindow* window READ window WRITE set_window NOTIFY window_changed)
  Q_PROPERTY(bool shown MEMBER _shown NOTIFY shown_changed)
  // The screen's room, which the bubbles keep inside.
  Q_PROPERTY(QSizeF room MEMBER _room NOTIFY room_changed)
  Q_PROPERTY(bool playing READ is_playing NOTIFY playing_changed)
  Q_PROPERTY(bool accelerated READ accelerated NOTIFY playing_changed)
  Q_PROPERTY(int gain_sounds_played READ gain_sounds_played NOTIFY playing_changed)

 public:
  explicit FeedbackLayer(QObject* parent = nullptr);
  ~FeedbackLayer() override;

  // Plays the bubbles of a `ChoiceOutcome` from `source_pos` to the panel;
  // false (and nothing emitted) when the layer is not on screen or no panel is given.
  Q_INVOKABLE bool play_result_feedback(const QVariant& result = {}, const QPointF& source_pos = {},
                                        xianlu::RunCharacterPanel* character_panel = nullptr,
                                        const QVariant& context = {});
  bool play_result_feedback(const Json& result, QPointF source_pos, RunCharacterPanel* character_panel,
                            const Json& context) override;
  // Plays `RevealPayload` records as large bubbles; false when none has a title.
  Q_INVOKABLE bool play_reveal_degraded(const QVariant& payloads, const QPointF& source_pos,
                                        xianlu::RunCharacterPanel* character_panel);
  bool play_reveal_degraded(const Json& payloads, QPointF source_pos, RunCharacterPanel* character_panel) override;
  // The `FeedbackItem` records of those payloads.
  Q_INVOKABLE static QVariantList build_reveal_degraded_items(const QVariant& payloads);
  // Ends the running playback at once; nothing when idle.
  Q_INVOKABLE void fast_forward();

  bool is_playing() const { return _playback.playing(); }
  bool accelerated() const { return _playback.accelerated(); }
  int gain_sounds_played() const { return _gain_sounds; }
  FeedbackBubbleList* bubbles() const { return _bubbles; }
  QQuickWindow* window() const { return _window; }
  void set_window(QQuickWindow* window);

 Q_SIGNALS:
  void playing_changed();
  void window_changed();
  void shown_changed();
  void room_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool on_screen() const { return _shown && _window; }
  void begin(const FeedbackLayerPlan::Plan& plan, bool suppress_tag_sfx, QPointF source_pos, RunCharacterPanel* panel);
  void run_spawn_sequence(std::uint64_t token, std::size_t index);
  void spawn_bubble(std::size_t index);
  QPointF target_point(const FeedbackLayerPlan::FeedbackItem& item) const;
  void on_arrived(const QString& target_kind, const QString& stat_name);
  void on_bubble_finished();
  void hurry();
  void finish();
  void announce_finished();

  FeedbackLayerPlan::Playback _playback;
  std::vector<FeedbackLayerPlan::FeedbackItem> _items;
  bool _critical = false;
  double _start_angle = 0.0;
  QPointF _source;
  QPointer<RunCharacterPanel> _panel;
  FeedbackBubbleList* _bubbles = nullptr;
  QPointer<QQuickWindow> _window;
  QPointer<QQuickWindow> _watched;
  bool _shown = true;
  QSizeF _room;
  int _gain_sounds = 0;
  // The fan's draws are the layer's own, so bubbles never shift a life's dice.
  Rng _rng{0x66616E73u};
};

}  // namespace xianlu
