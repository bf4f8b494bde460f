// The run screen after a choice: settle, save, show the result in place,
// commit and draw the next card; two watchdogs keep the loop from stalling.

#include <QTimer>

#include "core/log.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "flow/game_flow_controller.h"
#include "history_panel.h"
#include "history_slot.h"
#include "run_layers.h"
#include "main_ui.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {

namespace {
Services& services() { return AppContext::instance()->services(); }
UiClock& clock() { return *AppContext::instance()->clock(); }
}  // namespace

// Settles one press from start to end. The order is fixed: lock the choices, read what must
// predate the settlement, let the flow settle, check Dao marks, then hand over to one of the two
// sequences, which later release _choice_resolution_in_progress. While that flag is set a further
// press returns at once, so a double tap settles once. After the run has ended, a press opens the
// ending screen instead.
void MainUI::_on_choice(int index) {
  if (!_flow) return;
  if (_flow->state == GameFlowController::GAME_ENDED) {
    _go_to_ending_screen();
    return;
  }
  if (_choice_resolution_in_progress) return;
  _choice_resolution_in_progress = true;
  if (_history) _history->lock_choices_for_resolution();
  // Anchor and realm index are read before select_choice: the bubbles start from the pressed
  // choice, and the feedback context needs the realm from before the settlement to compare with.
  const QPointF start_point = _history ? _history->get_choice_anchor_global_position(index)
                                       : page_centre();
  GameState& game = services().game_state();
  const std::int64_t before_realm = game.get_realm_index();

  // While this flag is up, _on_game_ended returns without presenting. An ending raised inside
  // select_choice is therefore shown later by the sequence, after its own result steps.
  _defer_game_ended_presentation = true;
  const Json selection = _flow->select_choice(index);
  _defer_game_ended_presentation = false;
  // Nothing was settled, so the lock taken above is undone and the same card stays playable.
  if (!selection.is_object() || selection.empty()) {
    _choice_resolution_in_progress = false;
    if (_history) _history->set_choices_enabled(true);
    return;
  }
  _check_mid_run_dao_marks();
  _check_dao_mark_reach_pulse();
  // Persistent silent events get no result card and take the shorter sequence; the others show
  // their result in place first.
  if (RunLogRules::is_persistent_silent(_current_event)) _run_silent_sequence(selection, start_point, before_realm);
  else _run_choice_sequence(selection, start_point, before_realm);
}

Json MainUI::_build_feedback_entry(const Json& outcome) const {
  return RunLogRules::build_feedback_entry(outcome, services().game_state());
}

Json MainUI::_build_feedback_context(std::int64_t before_realm) const {
  return RunLogRules::build_feedback_context(_current_event, before_realm, services().game_state());
}

// Does nothing without a flow or once the game is no longer active, so callers need not check
// first.
void MainUI::_save_current_progress(const std::string& phase) {
  GameState& game = services().game_state();
  if (!game.is_game_active() || !_flow) return;
  services().save_manager().save_current_game(phase, _flow->get_save_data());
}

// Settles marks earned in the middle of a life. Epic marks wait in _pending_epic_dao_marks for the
// reveal step between cards, while the other marks and the meta unlocks become toasts at once.
// _on_choice calls this before either sequence starts, so the queue is filled by the time the
// reveal steps read it.
void MainUI::_check_mid_run_dao_marks() {
  GameState& game = services().game_state();
  if (!game.is_game_active()) return;
  const Json result = services().save_manager().dao_settlement().settle_mid_run_dao_marks(
      game.character(), {&game, game.held_tags_version(), game.records_version(), game.possessions_epoch()});
  if (!json::get_bool(result, "ok")) return;
  const Json earned = json::get_array(result, "earned");
  const Json unlocks = json::get_array(result, "meta_unlocks");
  const Json epic = json::get_array(result, "achieved_epic");
  if (earned.empty() && unlocks.empty() && epic.empty()) return;
  game.record_mid_run_dao_marks(earned);
  const EpicMarkSplit split = DaoMarkEpicRules::split_epic_marks(earned);
  for (const Json& mark : split.epic) _pending_epic_dao_marks.push_back(mark);
  // Recorded first, so a mark earned now is not queued again as a repeat.
  for (const Json& mark : game.filter_unplayed_epic_marks(epic)) _pending_epic_dao_marks.push_back(mark);
  Json toasts = split.toasts;
  for (const Json& unlock : unlocks) toasts.push_back(unlock);
  _present_dao_mark_toasts(toasts);
}

// The turn without a result card: ceremony, save, chips and bubbles, then either the ending or the
// reveals and the next event. The reveals are nested because each step starts from the callback of
// the one before: possessions, linggen, epic marks, then the next event.
void MainUI::_run_silent_sequence(const Json& selection, QPointF start_point, std::int64_t before_realm) {
  if (_flow->state == GameFlowController::GAME_ENDED) _finalize_completed_run();
  const Json outcome = json::get_object(selection, "result");
  const Json context = _build_feedback_context(before_realm);
  // The callbacks can outlive the screen, so they hold a QPointer and test it before touching a
  // member.
  QPointer<MainUI> self = this;
  _present_realm_reveal_if_needed(context, [self, outcome, selection, start_point, before_realm] {
    if (!self || !self->alive()) return;
    self->_save_current_progress();
    self->_choice_resolution_in_progress = false;
    if (self->_history) self->_history->hide_choice_buttons();
    self->_refresh_character_panel();
    GameState& game = services().game_state();
    // Chips already previewed on the card are handed to the forwarding rule, which decides which
    // result chips still go into the event slot. An event without previews passes a null Json.
    const Json preview = json::find(self->_current_event, "preview_chips")
                             ? self->_current_event["preview_chips"] : Json();
    for (const Json& chip : RunLogRules::silent_result_chips(outcome, game)) {
      if (RunLogRules::silent_submit_chip_should_forward(chip, preview) && self->_history)
        self->_history->add_chip_to_current_event_slot(chip);
    }
    // Not waited on: the turn goes on while the bubbles fly.
    if (RunFeedbackLayer* feedback = self->feedback_layer()) {
      // The context is built again rather than captured, so it reflects the game state after the
      // ceremony step, which may have consumed the breakthrough reveal.
      feedback->play_result_feedback(outcome, start_point, self->character_panel(),
                                     self->_build_feedback_context(before_realm));
    }
    // An ended run skips the reveal steps, so their pending triggers and marks are discarded here
    // before the ending is presented.
    if (self->_flow->state == GameFlowController::GAME_ENDED) {
      game.relics().clear_possession_triggers();
      self->_pending_epic_dao_marks = Json::array();
      self->_present_in_game_ending(json::get_object(selection, "ending"));
      return;
    }
    if (self->_history) self->_history->commit_choice_result_to_history();
    self->_apply_origin_background();
    self->_present_possession_trigger_reveals(false, [self, start_point] {
      if (!self) return;
      self->_present_linggen_reveals([self, start_point] {
        if (!self) return;
        self->_present_epic_dao_mark_reveals([self, start_point] {
          if (!self) return;
          self->_present_degraded_reveal_bubbles(start_point);
          self->_present_next_event();
        });
      });
    });
  });
}

// The turn with a result card. The steps are prepared as two lambdas: show_result puts the entry
// in place and then calls after_result, which runs the reveals, plays the feedback and advances. A
// ceremony, if there is one, comes before both.
void MainUI::_run_choice_sequence(const Json& selection, QPointF start_point, std::int64_t before_realm) {
  const Json outcome = json::get_object(selection, "result");
  FeedbackEntry entry = _build_feedback_entry(outcome);
  // A silent event shows no result text of its own, except for a breakthrough roll, whose text is
  // kept.
  if (json::get_string(_current_event, "event_mode") == "silent" &&
      json::get_string(_current_event, "_v19_kind") != "breakthrough_roll") {
    entry["content"] = "";
  }
  _save_current_progress();
  if (_flow->state == GameFlowController::GAME_ENDED) _finalize_completed_run();
  // Built before the ceremony plays, since playing it consumes the breakthrough reveal;
  // has_ceremony and the later feedback both rely on this copy.
  const Json context = _build_feedback_context(before_realm);
  const Json ending = json::get_object(selection, "ending");
  const std::string result_text = json::get_string(outcome, "result_text");
  // When the result text equals the ending's text, the result card is skipped, otherwise the same
  // words would appear twice: once as result, once as ending.
  const bool is_ending_text = !ending.empty() && !result_text.empty() && result_text == json::get_string(ending, "text");
  // Without a ceremony layer the staged ceremony is not this screen's to play.
  const bool has_ceremony = !json::get_object(context, "breakthrough_ceremony").empty() && _realm_ceremony;

  QPointer<MainUI> self = this;
  auto after_result = [self, context, selection, outcome, start_point, has_ceremony] {
    if (!self || !self->alive()) return;
    // Releasing the lock and raising the token together retire this choice's watchdog and any late
    // transition callback, both of which test the two values.
    self->_choice_resolution_in_progress = false;
    ++self->_choice_transition_token;
    self->_refresh_character_panel();
    const bool realm_changed = json::get_bool(context, "realm_changed");
    GameState& game = services().game_state();
    if (self->_flow->state == GameFlowController::GAME_ENDED) {
      if (realm_changed) HistoryPanel::suppress_next_chip_sounds();
      game.relics().clear_possession_triggers();
      self->_pending_epic_dao_marks = Json::array();
      if (self->_history) self->_history->commit_choice_result_to_history();
      self->_present_in_game_ending(json::get_object(selection, "ending"));
      return;
    }
    // With has_ceremony true, triggers marked merge_into_breakthrough are not played separately
    // after the ceremony.
    self->_present_possession_trigger_reveals(has_ceremony, [self, context, outcome, start_point, realm_changed] {
      if (!self) return;
      self->_present_linggen_reveals([self, context, outcome, start_point, realm_changed] {
        if (!self) return;
        self->_present_epic_dao_mark_reveals([self, context, outcome, start_point, realm_changed] {
          if (!self) return;
          self->_present_degraded_reveal_bubbles(start_point);
          if (realm_changed) HistoryPanel::suppress_next_chip_sounds();
          self->_apply_origin_background();
          RunFeedbackLayer* feedback = self->feedback_layer();
          if (!feedback) {
            // No bubble layer in this layout: nothing to wait for.
            self->_commit_result_history_and_advance();
            return;
          }
          // Set before playing, because feedback_finished may arrive inside the call. In that case
          // _on_feedback_finished has already cleared the flag and advanced, and the check below
          // arms no watchdog.
          self->_pending_auto_advance = true;
          const bool started = feedback->play_result_feedback(outcome, start_point, self->character_panel(), context);
          if (!started) {
            self->_pending_auto_advance = false;
            ++self->_feedback_advance_token;
            log_line("MainUI: FeedbackLayer 播放失败，直接推进下一事件");
            self->_commit_result_history_and_advance();
            return;
          }
          if (self->_pending_auto_advance) self->_arm_feedback_advance_watchdog();
        });
      });
    });
  };
  // `collapsed` is true when the ceremony path has already collapsed the choices, so they are not
  // collapsed a second time.
  auto show_result = [self, entry, is_ending_text, after_result](bool collapsed) {
    if (!self || !self->alive() || !self->_choice_resolution_in_progress) return;
    if (is_ending_text) {
      if (!collapsed && self->_history) self->_history->collapse_event_choices();
      after_result();
      return;
    }
    self->_arm_choice_transition_watchdog(entry);
    // Read after arming, which raises the token. If it was 4, arming makes it 5 and both the
    // watchdog and this callback hold 5; whichever runs first raises it to 6, and the other then
    // finds a mismatch and stops.
    const std::uint64_t token = self->_choice_transition_token;
    if (!self->_history) {
      after_result();
      return;
    }
    self->_history->transition_to_choice_result(entry, [self, token, after_result](bool) {
      if (!self || self->_choice_transition_token != token || !self->_choice_resolution_in_progress) return;
      after_result();
    });
  };
  // The ceremony and the linggen cards come before the result. The linggen step in after_result
  // then passes straight through unless something is still pending.
  if (has_ceremony) {
    if (_history) _history->collapse_event_choices();
    _present_realm_reveal_if_needed(context, [self, show_result] {
      if (!self || !self->_choice_resolution_in_progress) return;
      self->_present_linggen_reveals([show_result] { show_result(true); });
    });
    return;
  }
  show_result(false);
}

// Raising the token makes an earlier watchdog stale, so at most one transition is being guarded.
void MainUI::_arm_choice_transition_watchdog(const Json& entry) {
  const std::uint64_t token = ++_choice_transition_token;
  QPointer<MainUI> self = this;
  // Armed at the end of the frame, so a result shown within this frame never trips it.
  QTimer::singleShot(0, this, [self, token, entry] {
    if (!self) return;
    clock().after(CHOICE_TRANSITION_WATCHDOG_SECONDS, self.data(), [self, token, entry] {
      if (self) self->_choice_transition_watchdog(token, entry);
    });
  });
}

// Rescues a result transition whose callback did not come. It acts only while its token is
// current, the choice is still resolving and the flow is showing a result, so an ended run is left
// alone.
void MainUI::_choice_transition_watchdog(std::uint64_t token, const Json& entry) {
  if (_choice_transition_token != token || !_choice_resolution_in_progress || !_flow ||
      _flow->state != GameFlowController::SHOWING_RESULT) {
    return;
  }
  // Lock, flag and both tokens are reset before the result is forced, so a late transition
  // callback or feedback signal cannot advance the turn a second time.
  _choice_resolution_in_progress = false;
  ++_choice_transition_token;
  _pending_auto_advance = false;
  ++_feedback_advance_token;
  log_line("MainUI: 选择结果转场超时，已强制补全结果并继续事件流程");
  if (!_history) {
    _commit_result_history_and_advance();
    return;
  }
  QPointer<MainUI> self = this;
  // This route commits without the reveal steps; epic marks still queued stay in
  // _pending_epic_dao_marks for a later turn.
  _history->force_complete_choice_result(entry, [self](bool) {
    if (!self) return;
    self->_refresh_character_panel();
    self->_commit_result_history_and_advance();
  });
}

// Guards the wait for feedback_finished. The token ties the timer to this one playback, so a timer
// left from an earlier turn does not cut a later one short.
void MainUI::_arm_feedback_advance_watchdog() {
  const std::uint64_t token = ++_feedback_advance_token;
  QPointer<MainUI> self = this;
  QTimer::singleShot(0, this, [self, token] {
    if (!self) return;
    clock().after(FEEDBACK_ADVANCE_WATCHDOG_SECONDS, self.data(), [self, token] {
      if (self) self->_feedback_advance_watchdog(token);
    });
  });
}

// _pending_auto_advance is shared with _on_feedback_finished: the first of the two to run clears
// it and advances, and the other returns.
void MainUI::_feedback_advance_watchdog(std::uint64_t token) {
  if (_feedback_advance_token != token || !_pending_auto_advance) return;
  _pending_auto_advance = false;
  log_line("MainUI: 结算反馈未结束，已由流程保护推进下一事件");
  _commit_result_history_and_advance();
}

// The silent sequence plays feedback without setting the flag, so the end of its bubbles is
// ignored here and draws no extra card.
void MainUI::_on_feedback_finished() {
  if (!_pending_auto_advance) return;
  _pending_auto_advance = false;
  _commit_result_history_and_advance();
}

// The shown result is moved into the history before the next card is drawn. The state check keeps
// a flow that has ended or already moved on from drawing another event.
void MainUI::_commit_result_history_and_advance() {
  if (_history) _history->commit_choice_result_to_history();
  if (_flow && _flow->state == GameFlowController::SHOWING_RESULT) _present_next_event();
}

}  // namespace xianlu
