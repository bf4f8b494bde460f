// The end of a life on the run screen: archived once, the run save deleted,
// the log closed by the ending card whose one choice opens the ending screen
// (after the scheduler's epilogue card, whose press was that choice, the
// ending card tells its lines and the ending screen follows by itself).

#include <QTimer>

#include <memory>

#include "core/log.h"
#include "flow/game_flow_controller.h"
#include "history_panel.h"
#include "main_ui.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {

namespace {
Services& services() { return AppContext::instance()->services(); }

std::string first_archive_id(SaveManager& saves) {
  const Json archive = saves.archive_store().get_archived_endings();
  if (!archive.is_array() || archive.empty() || !archive[0].is_object()) return {};
  return json::get_string(archive[0], "id");
}
}  // namespace

void MainUI::_on_game_ended(const Json& ending) {
  // A choice's end is its sequence's.
  if (_defer_game_ended_presentation) return;
  const Json copy = ending;
  _present_in_game_ending(copy);
}

void MainUI::_finalize_run_if_ended() {
  if (_flow && _flow->state == GameFlowController::GAME_ENDED) _finalize_completed_run();
}

void MainUI::_finalize_completed_run() {
  if (_run_finalized || !_flow) return;
  _run_finalized = true;
  SaveManager& saves = services().save_manager();
  GameState& game = services().game_state();
  const std::string before = first_archive_id(saves);
  // As in the terminal: the run save goes once the archive holds the life; a
  // life the archive could not take stays saved as ended, and the next start
  // archives it instead of losing it.
  const bool archived = saves.archive_finished_life(game.get_character(), game.get_last_ending(),
                                                    game.get_run_event_count(), _flow->get_played_event_ids());
  const std::string after = first_archive_id(saves);
  _archived_new_entry = archived && !after.empty() && after != before;
  if (!_archived_new_entry) log_line("MainUI: 归档失败：" + saves.get_last_error());
}

void MainUI::_attach_ending_epilogue(Json& ending) {
  if (!ending.is_object() || ending.empty() || !_archived_new_entry) return;
  const Json archive = services().save_manager().archive_store().get_archived_endings();
  if (!archive.is_array() || archive.empty() || !archive[0].is_object()) return;
  const Json epilogue = EndingEpilogueFormatter::build(archive[0], ending);
  if (!epilogue.empty()) ending["epilogue"] = epilogue;
}

void MainUI::_present_in_game_ending(Json ending) {
  if (_ending_presentation_started || !_flow) return;
  _ending_presentation_started = true;
  Q_EMIT ending_changed();
  _flow->mark_game_ended();
  _pending_auto_advance = false;
  _finalize_completed_run();
  _attach_ending_epilogue(ending);
  if (!_history) return;
  _history->hide_resolved_event_content();
  _history->present_primary();
  QPointer<MainUI> self = this;
  const bool after_epilogue = _epilogue_shown;
  _history->wait_for_playback_idle([self, ending, after_epilogue](bool) {
    if (!self || !self->alive() || !self->_history) return;
    if (!after_epilogue) {
      self->_history->display_ending(ending);
      return;
    }
    // The epilogue's "查看结局" was pressed already: no second one.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(self->_history.data(), &HistoryPanel::event_choices_ready, self, [self, connection] {
      disconnect(*connection);
      AppContext::instance()->clock()->after(ENDING_AFTER_EPILOGUE_SECONDS, self, [self] {
        if (self && self->alive()) self->_go_to_ending_screen();
      });
    });
    self->_history->display_ending(ending, false);
  });
}

void MainUI::_go_to_ending_screen() {
  // Only a life this screen archived is handed on as just settled.
  SaveManager& saves = services().save_manager();
  const Json archive = saves.archive_store().get_archived_endings();
  if (_archived_new_entry && archive.is_array() && !archive.empty() && archive[0].is_object()) {
    Json staged = archive[0];
    staged["_fresh_settlement"] = true;
    saves.stage_ending_entry_for_view(staged);
  }
  AppContext::instance()->router()->change_scene(QStringLiteral("scenes/ending_screen"));
}

}  // namespace xianlu
