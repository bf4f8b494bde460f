/*
 * Runs one playback at a time, from a plan of items to the end of its last bubble. After begin has
 * closed the playback before it and taken a token, run_spawn_sequence adds a bubble, waits the gap
 * and calls itself for the next index. The UI clock advances the bubble list, which answers with
 * arrived, to pulse the panel, and finished, which the playback counts. Spawn steps carry the
 * token, so those left from an older playback stop by themselves. The end may be reported by the
 * spawn sequence, a finishing bubble or a forced finish, and is announced in one place.
 */
#include "feedback_layer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>

#include <numbers>

#include "feedback_bubble.h"
#include "kit/json_variant.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

using FeedbackLayerPlan::FeedbackItem;

QColor qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

QVariantMap item_record(const FeedbackItem& item) {
  return {{QStringLiteral("text"), QString::fromStdString(item.text)},
          {QStringLiteral("type"), QString::fromStdString(item.type)},
          {QStringLiteral("color"), qcolor(item.color)},
          {QStringLiteral("target_kind"), QString::fromStdString(item.target_kind)},
          {QStringLiteral("stat_name"), QString::fromStdString(item.stat_name)},
          {QStringLiteral("priority"), item.priority},
          {QStringLiteral("large"), item.large}};
}

}  // namespace

FeedbackLayer::FeedbackLayer(QObject* parent) : RunFeedbackLayer(parent), _bubbles(new FeedbackBubbleList(this)) {
  connect(_bubbles, &FeedbackBubbleList::arrived, this, &FeedbackLayer::on_arrived);
  connect(_bubbles, &FeedbackBubbleList::finished, this, &FeedbackLayer::on_bubble_finished);
  // Without an AppContext there is no clock to advance the bubbles, and fast_forward is what still
  // brings them to their end.
  if (AppContext* app = AppContext::instance())
    connect(app->clock(), &UiClock::ticked, this, [this](double, double delta) {
      if (_bubbles->count() > 0) _bubbles->advance(delta);
    });
}

FeedbackLayer::~FeedbackLayer() {
  // The window may be destroyed first; the QPointer is then null and there is no filter to remove.
  if (_watched) _watched->removeEventFilter(this);
}

// Only stores the window. The event filter moves to it at the next begin, so a running playback
// keeps listening to the window it started with.
void FeedbackLayer::set_window(QQuickWindow* window) {
  if (_window == window) return;
  _window = window;
  Q_EMIT window_changed();
}

bool FeedbackLayer::play_result_feedback(const QVariant& result, const QPointF& source_pos,
                                         RunCharacterPanel* character_panel, const QVariant& context) {
  return play_result_feedback(to_json(result), source_pos, character_panel, to_json(context));
}

bool FeedbackLayer::play_result_feedback(const Json& result, QPointF source_pos, RunCharacterPanel* character_panel,
                                         const Json& context) {
  if (!on_screen() || !character_panel) return false;
  const GameState* game = AppContext::instance() ? &AppContext::instance()->services().game_state() : nullptr;
  // The values are read after the settlement, for the chips' balances.
  const FeedbackLayerPlan::Plan plan = FeedbackLayerPlan::build_result_plan(
      result, context, [game](std::string_view stat) { return game ? game->get_stat(stat) : 0; });
  // An empty plan is not refused here as it is in play_reveal_degraded: begin still runs a
  // playback without bubbles, so the caller gets its feedback_finished.
  begin(plan, json::get_bool(context, "suppress_tag_gain_sfx"), source_pos, character_panel);
  return true;
}

bool FeedbackLayer::play_reveal_degraded(const QVariant& payloads, const QPointF& source_pos,
                                         RunCharacterPanel* character_panel) {
  return play_reveal_degraded(to_json(payloads), source_pos, character_panel);
}

bool FeedbackLayer::play_reveal_degraded(const Json& payloads, QPointF source_pos, RunCharacterPanel* character_panel) {
  if (!on_screen() || !character_panel) return false;
  const FeedbackLayerPlan::Plan plan = FeedbackLayerPlan::build_reveal_degraded_plan(payloads);
  // Returning before begin leaves a running playback alone when there is nothing to show.
  if (plan.items.empty()) return false;
  begin(plan, false, source_pos, character_panel);
  return true;
}

QVariantList FeedbackLayer::build_reveal_degraded_items(const QVariant& payloads) {
  QVariantList out;
  for (const FeedbackItem& item : FeedbackLayerPlan::build_reveal_degraded_items(to_json(payloads)))
    out.push_back(item_record(item));
  return out;
}

void FeedbackLayer::begin(const FeedbackLayerPlan::Plan& plan, bool suppress_tag_sfx, QPointF source_pos,
                          RunCharacterPanel* panel) {
  // A running playback ends first, with its own finish.
  fast_forward();
  // Taken after the fast forward, so spawn steps still queued by the earlier playback hold an
  // older token and stop at is_current.
  const std::uint64_t token = _playback.begin(suppress_tag_sfx);
  _items = plan.items;
  _critical = plan.critical;
  _source = source_pos;
  _panel = panel;
  // The filter is installed only when the window differs from the watched one, and the old window
  // loses its filter first, so input there no longer reaches this layer.
  if (QQuickWindow* w = _window; w && w != _watched) {
    if (_watched) _watched->removeEventFilter(this);
    _watched = w;
    w->installEventFilter(this);
  }
  // Sent once the items, source and panel are in place, so a slot that reads the layer sees the
  // new playback.
  Q_EMIT playing_changed();
  Q_EMIT feedback_started();

  QPointer<FeedbackLayer> self = this;
  // No bubble will ever report finished here, so a clock delay ends the playback instead. Even
  // that starts a turn later, after the caller has its return value.
  if (_items.empty()) {
    QTimer::singleShot(0, this, [self, token] {
      if (!self || !AppContext::instance()) return;
      AppContext::instance()->clock()->after(FeedbackLayerPlan::EMPTY_PLAYBACK_DELAY, self.data(), [self, token] {
        // is_current must be asked first: spawning_complete acts on whatever playback is current,
        // which by now may be a newer one.
        if (self && self->_playback.is_current(token) && self->_playback.spawning_complete())
          self->announce_finished();
      });
    });
    return;
  }
  // One start angle serves the whole playback; angle_hint places each bubble from it by index.
  _start_angle = _rng.real_range(0.0, 2.0 * std::numbers::pi);
  QTimer::singleShot(0, this, [self, token] {
    if (self) self->run_spawn_sequence(token, 0);
  });
}

void FeedbackLayer::run_spawn_sequence(std::uint64_t token, std::size_t index) {
  if (!_playback.is_current(token)) return;
  // One step past the last item closes the spawning: with three items, 0, 1 and 2 spawn and 3
  // lands here. If bubbles are still flying, the announcement is left to on_bubble_finished.
  if (index >= _items.size()) {
    if (_playback.spawning_complete()) announce_finished();
    return;
  }
  spawn_bubble(index);
  AppContext* app = AppContext::instance();
  // The gap is worked out anew at each step, so a hurry counts from the next gap on; a wait
  // already begun keeps its length.
  const double gap = FeedbackLayerPlan::spawn_gap(_critical, _playback.accelerated());
  QPointer<FeedbackLayer> self = this;
  auto next = [self, token, index] {
    if (self) self->run_spawn_sequence(token, index + 1);
  };
  if (app) app->clock()->after(gap, this, next);
  else QTimer::singleShot(0, this, next);
}

void FeedbackLayer::spawn_bubble(std::size_t index) {
  const FeedbackItem& item = _items[index];
  const double angle = FeedbackLayerPlan::angle_hint(
      _start_angle, index,
      _rng.real_range(-FeedbackLayerPlan::BURST_ANGLE_JITTER, FeedbackLayerPlan::BURST_ANGLE_JITTER));
  const double duration = FeedbackLayerPlan::item_duration(item, _critical);
  // bubble_spawned is called for every bubble, since the playback keeps its account of them; the
  // answer decides only whether the gain sound plays.
  if (_playback.bubble_spawned(item)) {
    ++_gain_sounds;
    if (AppContext* app = AppContext::instance()) app->play_sfx(QStringLiteral("tag_gain"));
  }

  FeedbackBubbleList::Spawn spawn{item, _source, target_point(item), duration, angle, 1.0, _rng.next_u32()};
  // set_playback_speed reached only the bubbles listed when the player hurried, so later ones must
  // be given the faster speed here.
  if (_playback.accelerated()) spawn.speed = FeedbackLayerPlan::PLAYBACK_ACCEL;
  _bubbles->add(spawn);
  // One turn later the layout has drawn the bubble and handed back its size.
  QPointer<FeedbackLayer> self = this;
  // The room is read when the timer fires, not now. Several bubbles may wait at once; the first
  // call starts them all and the later ones find nothing to do.
  QTimer::singleShot(0, this, [self] {
    if (self) self->_bubbles->start_waiting(self->_room);
  });
}

QPointF FeedbackLayer::target_point(const FeedbackItem& item) const {
  const QPointF centre(_room.width() / 2.0, _room.height() / 2.0);
  RunCharacterPanel* panel = _panel;
  // The panel is held by a QPointer and can vanish during a playback; the middle of the room then
  // serves as target.
  if (!panel) return centre;
  // The zero point is a part the panel does not show: the header stands in, then the screen's middle.
  QPointF p;
  if (item.target_kind == "stat") p = panel->get_stat_anchor_global_position(QString::fromStdString(item.stat_name));
  else if (item.target_kind == "tags") p = panel->get_tags_anchor_global_position();
  if (p.isNull()) p = panel->get_avatar_anchor_global_position();
  return p.isNull() ? centre : p;
}

// The kinds are split as in target_point, anything but stat and tags meaning the avatar. A kind
// added to one of the two and not the other would fly to one part and pulse another.
void FeedbackLayer::on_arrived(const QString& target_kind, const QString& stat_name) {
  RunCharacterPanel* panel = _panel;
  if (!panel) return;
  if (target_kind == QLatin1String("stat")) panel->pulse_stat(stat_name);
  else if (target_kind == QLatin1String("tags")) panel->pulse_tags();
  else panel->pulse_avatar();
}

void FeedbackLayer::on_bubble_finished() {
  // Every bubble of an older playback was jumped to its end before this one began.
  if (_playback.playing() && _playback.bubble_finished()) announce_finished();
}

bool FeedbackLayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _watched && _playback.playing()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) hurry();
        break;
      case QEvent::TouchBegin: hurry(); break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) hurry();
        break;
      }
      default: break;
    }
  }
  // The tap is not consumed: the screen beneath sees it too.
  return RunFeedbackLayer::eventFilter(watched, event);
}

void FeedbackLayer::hurry() {
  // If the playback refuses, speeds and signals stay as they are, so repeated taps do no further
  // work.
  if (!_playback.hurry()) return;
  _bubbles->set_playback_speed(FeedbackLayerPlan::PLAYBACK_ACCEL);
  // accelerated shares this notify signal, so it is sent although playing itself has not changed.
  Q_EMIT playing_changed();
}

void FeedbackLayer::fast_forward() {
  if (!_playback.playing()) return;
  // Each jump emits `arrived`, so the panel pulses, then `finished`.
  _bubbles->fast_forward();
  // If items were still unspawned, the jumped bubbles alone do not complete the playback, and
  // finish closes it. If their signals already did, its check keeps the end from being announced
  // twice.
  finish();
}

void FeedbackLayer::finish() {
  if (_playback.finish()) announce_finished();
}

void FeedbackLayer::announce_finished() {
  // playing_changed goes first, so a listener that starts a new playback from feedback_finished
  // gets no late change signal from the old one.
  Q_EMIT playing_changed();
  Q_EMIT feedback_finished();
}

}  // namespace xianlu
