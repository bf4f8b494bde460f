// The run screen's layers: the reveal steps between cards, the realm
// ceremony, the toasts and the Dao-mark button's pulse. Every layer is the
// layout's, handed over; one not handed over is skipped, one that is there is
// waited on through its signal.

#include <QEasingCurve>
#include <QTimer>

#include <memory>

#include "core/log.h"
#include "flow/game_flow_controller.h"
#include "history_panel.h"
#include "main_ui.h"
#include "run_layers.h"
#include "run_sequence.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"

namespace xianlu {

namespace {
Services& services() { return AppContext::instance()->services(); }


// Runs `then` once on the turn after `signal` of `sender`, or after the sender
// is gone (a layer taken down mid-queue must not hold the turn). Dropped with
// `context`. The answer cancels the wait.
template <typename Sender, typename Signal>
std::function<void()> once_after(Sender* sender, Signal signal, QObject* context, std::function<void()> then) {
  // Held in shared pointers because the lambdas are built before the connections exist and are
  // copied into both of them; every copy must see the same handles and the same flag.
  auto connections = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
  auto done = std::make_shared<bool>(false);
  auto cancel = [connections, done] {
    *done = true;
    QObject::disconnect(connections->first);
    QObject::disconnect(connections->second);
  };
  QPointer<QObject> guard = context;
  auto fire = [done, cancel, guard, then] {
    if (*done) return;
    cancel();
    // Deferring to the next turn lets the sender finish emitting first, so `then` may start the
    // same layer again. The guard covers a context that is already gone.
    if (guard) QTimer::singleShot(0, guard.data(), then);
  };
  connections->first = QObject::connect(sender, signal, context, fire);
  connections->second = QObject::connect(sender, &QObject::destroyed, context, fire);
  return cancel;
}
}  // namespace

// Layers are optional, so each is connected only if the layout supplied it. feedback_finished is
// what normally ends the wait begun in _run_choice_sequence.
void MainUI::_connect_layer_signals() {
  if (RunCharacterPanel* panel = character_panel()) {
    connect(panel, &RunCharacterPanel::inventory_overflow_tapped, this, &MainUI::_on_inventory_overflow_tapped);
  }
  if (RunFeedbackLayer* feedback = feedback_layer()) {
    connect(feedback, &RunFeedbackLayer::feedback_finished, this, &MainUI::_on_feedback_finished);
  }
  // The Dao-mark button opens a panel; without one it stays out of sight.
  _show_dao_mark_button(_dao_mark_panel);
}

// Plays one queue and then continues the turn. `then` runs at once if there is no layer, if the
// wait limit is reached or if the layer refuses the queue; otherwise it runs after queue_finished.
// If the screen is no longer alive, the chain stops here.
void MainUI::_play_reveal_queue(RunRevealLayer* reveal, Json items, const char* dropped_warning, int waits,
                                std::function<void()> then) {
  if (!alive()) return;
  if (!reveal) {
    then();
    return;
  }
  QPointer<MainUI> self = this;
  QPointer<RunRevealLayer> held = reveal;
  // A busy layer is waited out and the call repeated with waits + 1. Callers start at 0, so after
  // REVEAL_LAYER_MAX_WAITS finished queues with the layer still busy, the items are dropped with a
  // log line rather than holding the turn.
  if (reveal->is_playing()) {
    if (waits >= REVEAL_LAYER_MAX_WAITS) {
      log_line(tfmt(dropped_warning, static_cast<int>(items.size())));
      then();
      return;
    }
    // `held` turns null if the layer is destroyed during the wait; the repeated call then takes
    // the no-layer branch and goes on.
    once_after(reveal, &RunRevealLayer::queue_finished, this, [self, held, items, dropped_warning, waits, then] {
      if (self && self->alive()) self->_play_reveal_queue(held, items, dropped_warning, waits + 1, then);
    });
    return;
  }
  _hide_settings_panel();
  _hide_delete_dialog();
  // Connected first: an empty queue finishes before play_queue returns.
  auto cancel = once_after(reveal, &RunRevealLayer::queue_finished, this, [self, then] {
    if (self && self->alive()) then();
  });
  if (!reveal->play_queue(items)) {
    // Refused although idle a moment ago: nothing will finish, go on.
    cancel();
    log_line(tfmt(dropped_warning, static_cast<int>(items.size())));
    then();
  }
}

// Returns before taking the triggers if there is no layer. With suppress_merge, flagged items are
// filtered out: of two triggers with one marked merge_into_breakthrough, one is queued; if both
// are marked, `then` runs at once.
void MainUI::_present_possession_trigger_reveals(bool suppress_merge, std::function<void()> then) {
  RunRevealLayer* reveal = _possession_reveal;
  if (!reveal) {
    then();
    return;
  }
  Json kept = Json::array();
  for (const Json& item : services().game_state().relics().take_possession_triggers())
    if (!(suppress_merge && json::get_bool(item, "merge_into_breakthrough"))) kept.push_back(item);
  if (kept.empty()) {
    then();
    return;
  }
  _play_reveal_queue(reveal, kept, "MainUI: 所持演出层播放未收幕，丢弃 %d 条载荷防流程卡死", 0, std::move(then));
}

// Shares _epic_dao_mark_layer with the epic marks. The sequences run the two steps one after the
// other, so the marks wait until these cards are done.
void MainUI::_present_linggen_reveals(std::function<void()> then) {
  GameState& game = services().game_state();
  if (!game.is_game_active() || game.peek_linggen_reveals().empty()) {
    then();
    return;
  }
  RunRevealLayer* reveal = _epic_dao_mark_layer.data();
  // Without the layer the cards stay pending in the life.
  if (!reveal) {
    then();
    return;
  }
  // The items are built before the pending reveals are consumed, since they are made from them.
  const Json items = game.build_linggen_reveal_items();
  game.consume_linggen_reveals();
  if (!items.is_array() || items.empty()) {
    then();
    return;
  }
  _play_reveal_queue(reveal, items, "MainUI: 灵根揭示层播放未收幕，丢弃 %d 条载荷防流程卡死", 0, std::move(then));
}

// The member queue is emptied before playing, so marks earned during the reveal collect in a fresh
// list and these are not played again next turn.
void MainUI::_present_epic_dao_mark_reveals(std::function<void()> then) {
  const Json marks = _pending_epic_dao_marks;
  _pending_epic_dao_marks = Json::array();
  if (!marks.is_array() || marks.empty()) {
    then();
    return;
  }
  _play_reveal_queue(_epic_dao_mark_layer.data(), marks, "MainUI: 道痕仪式层播放未收幕，丢弃 %d 条载荷防流程卡死", 0,
                     std::move(then));
}

// Starts the bubbles and returns without waiting; the callers continue with the turn.
void MainUI::_present_degraded_reveal_bubbles(QPointF from) {
  RunFeedbackLayer* feedback = feedback_layer();
  if (!feedback) return;
  const Json payloads = services().game_state().relics().take_reveal_degraded();
  if (!payloads.is_array() || payloads.empty()) return;
  feedback->play_reveal_degraded(payloads, from, character_panel());
}

// Runs `then` after the ceremony, or at once if none is staged, there is no layer or the layer
// refuses. Without a layer the breakthrough reveal is not consumed.
void MainUI::_present_realm_reveal_if_needed(const Json& context, std::function<void()> then) {
  const Json ceremony = json::get_object(context, "breakthrough_ceremony");
  auto* reveal = _realm_ceremony.data();
  if (ceremony.empty() || !reveal) {
    then();
    return;
  }
  _hide_settings_panel();
  _hide_delete_dialog();
  GameState& game = services().game_state();
  // Consumed before playing, so even a refused ceremony is not staged again.
  game.breakthroughs().consume_breakthrough_reveal();
  RealmRevealRequest request;
  request.outcome = json::get_string(ceremony, "outcome", "success");
  // The ceremony's own index wins, then after_realm, then 0: with no realm_index and after_realm
  // 3, the request carries 3.
  request.realm_index = json::has(ceremony, "realm_index") ? json::get_int(ceremony, "realm_index")
                                                           : json::get_int(context, "after_realm", 0);
  request.realm_name = json::get_string(ceremony, "title");
  // Only a success borrows the new realm's name; another outcome without a title keeps an empty
  // name.
  if (request.realm_name.empty() && request.outcome == "success")
    request.realm_name = json::get_string(context, "new_realm_name");
  request.atmosphere_line = json::get_string(ceremony, "line");
  request.simple_effects = json::get_bool(ceremony, "simple");
  request.profile_id = json::get_string(ceremony, "profile_id");
  request.atmosphere_path = json::get_string(ceremony, "atmosphere_path");
  request.tags = game.get_tags();
  QPointer<MainUI> self = this;
  // Connected before playing, so a ceremony that finishes within the call is still noticed.
  auto cancel = once_after(reveal, &RealmCeremonyLayer::reveal_finished, this, [self, then] {
    if (self && self->alive()) then();
  });
  if (!reveal->play_realm_reveal(request)) {
    cancel();
    then();
  }
}

void MainUI::_present_dao_mark_toasts(const Json& marks) {
  if (!marks.is_array() || marks.empty()) return;
  if (RunToastLayer* toasts = _dao_mark_toast_layer) toasts->show_marks(marks);
}

void MainUI::_check_dao_mark_reach_pulse() {
  if (!services().game_state().is_game_active() || !_dao_mark_panel) return;
  // detect_reach_change stands first so that it runs even while the button is hidden; the other
  // way round, the short circuit would skip it.
  if (_dao_mark_panel->detect_reach_change() && _dao_mark_button_visible) _pulse_dao_mark_button();
}

// Grows the button to 1.18 in 0.1 s and shrinks it back in 0.16 s. The token lets a newer pulse
// cancel the older one's return: with a second pulse at 0.05 s, the first callback at 0.1 s finds
// a newer token and stops, and the shrink starts at 0.15 s.
void MainUI::_pulse_dao_mark_button() {
  const std::uint64_t token = ++_dao_mark_pulse_token;
  clock_tween(this, "dao_mark_button_scale", 1.0, 1.18, 0.1, QEasingCurve::OutBack);
  QPointer<MainUI> self = this;
  AppContext::instance()->clock()->after(0.1, this, [self, token] {
    if (!self || self->_dao_mark_pulse_token != token) return;
    clock_tween(self, "dao_mark_button_scale", 1.18, 1.0, 0.16, QEasingCurve::OutSine);
  });
  if (_dao_mark_ripple) _dao_mark_ripple->play();
}

}  // namespace xianlu
