/*
 * Opens a life on screen and feeds its cards into the log. Once the layout is complete,
 * _open_screen connects the signals, builds the flow and restores or starts the life.
 * _present_next_event then plays the pending reveals, asks the flow for a card and hands it to the
 * log, whose event_choices_ready comes back to _on_event_choices_ready. Much of this runs in later
 * callbacks, so they check that the screen is still there before they act.
 */
#include "main_ui.h"

#include <QQuickWindow>
#include <QTimer>

#include "core/log.h"
#include "data/origin_backgrounds.h"
#include "flow/game_flow_controller.h"
#include "history_panel.h"
#include "run_layers.h"
#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {
Services& services() { return AppContext::instance()->services(); }
}  // namespace

MainUI::MainUI(QObject* parent) : QObject(parent) {}

void MainUI::set_page(QQuickItem* page) {
  if (_page == page) return;
  _page = page;
  Q_EMIT page_changed();
}

QPointF MainUI::page_centre() const {
  // Scene coordinates, not the page's own: a 400 by 800 page gives its point (200, 400) mapped to
  // the scene. Without a page the result is (0, 0).
  return _page ? _page->mapToScene(QPointF(width() / 2, height() / 2)) : QPointF();
}

MainUI::~MainUI() {
  // Every paused sequence and watchdog finds itself stale.
  _leaving = true;
  ++_choice_transition_token;
  _choice_resolution_in_progress = false;
  // These connections are held by id and are not Qt's, so QObject's destructor would not drop
  // them. An id of 0 means the connection was never made.
  if (AppContext* ctx = AppContext::instance()) {
    Services& s = ctx->services();
    if (_game_ended_connection) s.game_state().game_ended.disconnect(_game_ended_connection);
    if (_sect_connection) s.game_state().sect_affiliation_changed.disconnect(_sect_connection);
    if (_font_connection) s.theme_manager().font_size_changed.disconnect(_font_connection);
    if (_cloud_state_connection) s.cloud_save_service().state_changed.disconnect(_cloud_state_connection);
    if (_cloud_summary_connection) s.cloud_save_service().cloud_summary_updated.disconnect(_cloud_summary_connection);
  }
}

void MainUI::set_history_panel(HistoryPanel* panel) {
  if (_history == panel) return;
  // Wired once, when the screen opens with the panel the layout handed over.
  if (!_opened) _history = panel;
  Q_EMIT history_panel_changed();
}

void MainUI::componentComplete() {
  // The layout's items settle first; the life starts on the next turn.
  QPointer<MainUI> self = this;
  QTimer::singleShot(0, this, [self] {
    if (self) self->_open_screen();
  });
}

void MainUI::_open_screen() {
  // Opens at most once. Without an AppContext it returns before setting _opened, because
  // everything below needs the services.
  if (_opened || !AppContext::instance()) return;
  _opened = true;
  _apply_visual_theme_layout();
  _apply_origin_background();
  _connect_settings_signals();
  _connect_layer_signals();

  GameState& game = services().game_state();
  if (_history) {
    connect(_history, &HistoryPanel::choice_selected, this, &MainUI::_on_choice);
    connect(_history, &HistoryPanel::event_choices_ready, this, &MainUI::_on_event_choices_ready);
  }
  QPointer<MainUI> self = this;
  // Connected before the flow is built, so an ending or a change of sect raised while the life
  // starts or is restored already has its handler.
  _game_ended_connection = game.game_ended.connect([self](const Json& ending) {
    if (self) self->_on_game_ended(ending);
  });
  _sect_connection = game.sect_affiliation_changed.connect([self](const Json&) {
    if (self) self->_apply_origin_background();
  });

  _flow = std::make_unique<GameFlowController>(game);
  _flow->initialize_lazy();
  if (game.is_game_active()) {
    const Json data = services().save_manager().run_store().consume_restored_flow_data();
    // Saved flow data counts only as an object with "state" or "runtime". For an active life whose
    // data is {} the flow begins the run without restoring, and the log's playback state is reset.
    if (data.is_object() && (json::has(data, "state") || json::has(data, "runtime"))) {
      _flow->restore_from_save_data(data);
      HistoryPanel::prepare_restored_reveal(RESTORED_REVEAL_TAIL);
    } else {
      _flow->begin_run_only();
      HistoryPanel::reset_playback_state();
    }
  } else {
    _flow->start_new_game();
    HistoryPanel::reset_playback_state();
  }
  // Comes after the playback state has been reset or prepared in the branches above, since the
  // panel presents from that state.
  if (_history) _history->present_primary();
  // The first card waits for another turn of the event loop. alive() also needs the page to be in
  // a window, so without one no card is asked for here.
  QTimer::singleShot(0, this, [self] {
    if (!self || !self->alive()) return;
    self->_refresh_character_panel();
    self->_present_next_event();
  });
}

void MainUI::_apply_visual_theme_layout() {
  const bool jiaomo = services().theme_manager().is_jiaomo_xuanjing();
  if (_ink_layout != jiaomo) {
    _ink_layout = jiaomo;
    Q_EMIT layout_changed();
  }
  if (RunCharacterPanel* panel = character_panel()) panel->set_display_item_limits(jiaomo ? 5 : 0, jiaomo ? 3 : 0);
  if (_history) _history->set_entry_display_limit(0);
}

void MainUI::_apply_origin_background(const std::string& origin_id) {
  GameState& game = services().game_state();
  // An empty id, the default, means the origin of the current life. The realm, tags and sect also
  // go into the path, which is why a change of sect calls this again.
  const std::string origin = origin_id.empty() ? game.get_origin_id() : origin_id;
  const std::string path = OriginBackgrounds::get_run_background_path(
      origin, game.get_tags(), game.get_realm_index(), game.get_sect_tier_display(), game.get_sect_name_display());
  if (path == _applied_background_path) return;
  _applied_background_path = path;
  // The default path is remembered but leaves _background_source alone. Going from picture A to
  // the default and back to A therefore passes the check above and sets A again.
  if (path == OriginBackgrounds::DEFAULT_BACKGROUND) return;
  _background_source = AppContext::instance()->asset_url(QString::fromStdString(path));
  Q_EMIT layout_changed();
}

void MainUI::_refresh_character_panel() {
  if (RunCharacterPanel* panel = character_panel()) panel->refresh();
}

bool MainUI::any_layer_visible() const {
  if (_settings_visible || _delete_dialog_visible || _cloud_overlay_active || _final_confirm_visible) return true;
  // A layer that was not handed over, or has been destroyed, reads as null and counts as hidden.
  for (const RunOverlay* overlay : {_dao_mark_panel.data(), _inventory_overlay.data()})
    if (overlay && overlay->is_shown()) return true;
  if (_realm_ceremony && _realm_ceremony->is_shown()) return true;
  for (const RunRevealLayer* reveal : {_possession_reveal.data(), _epic_dao_mark_layer.data()})
    if (reveal && reveal->is_shown()) return true;
  return false;
}

void MainUI::_present_next_event() {
  if (!alive() || !_flow) return;
  // Each step receives the rest of the sequence as its callback, so the order is possession,
  // linggen, epic Dao marks, then the bubbles and the card. Calling them side by side would let
  // the card arrive while a reveal is still playing.
  _present_possession_trigger_reveals(false, [this] {
    _present_linggen_reveals([this] {
      _present_epic_dao_mark_reveals([this] {
        _present_degraded_reveal_bubbles(page_centre());
        auto ask = [this](bool) {
          // Checked again because the reveals and the log's playback may have taken a while, and
          // the screen can be left meanwhile.
          if (!alive() || !_flow) return;
          const Json result = _flow->advance_event_result();
          const Json event = json::get_object(result, "event");
          _pending_auto_advance = false;
          if (event.empty()) {
            _current_event = Json::object();
            const Json ending = services().game_state().get_last_ending();
            // No card alone does not mean the life is over. A missing status reads as
            // "flow_error", and only "game_ended" with a non-empty ending record presents the
            // ending.
            if (json::get_string(result, "status", "flow_error") == "game_ended" && ending.is_object() &&
                !ending.empty()) {
              _present_in_game_ending(ending);
            }
            return;
          }
          _current_event = event;
          // The scheduler's closing cards (the epilogue, the demon's death) carry "查看结局" themselves.
          const std::string kind = json::get_string(event, "_v19_kind");
          if (kind == "ending_epilogue" || kind == "demon_death_card") _epilogue_shown = true;
          if (_history) _history->display_event(event);
        };
        // Advancing the flow waits until the log has finished playing. Both paths run the same
        // lambda, which ignores its flag; with no log there is nothing to wait for.
        if (_history) _history->wait_for_playback_idle(ask);
        else ask(true);
      });
    });
  });
}

void MainUI::_on_event_choices_ready() {
  if (_ending_presentation_started || !_flow || _flow->state == GameFlowController::GAME_ENDED) return;
  const std::string kind = json::get_string(_current_event, "_v19_kind");
  // These kinds are not left to the player: choice 0 is taken for them. It runs on the next turn,
  // after the log's signal has returned, and the guarded pointer covers a screen destroyed in
  // between.
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") {
    QPointer<MainUI> self = this;
    QTimer::singleShot(0, this, [self] {
      if (self) self->_on_choice(0);
    });
    return;
  }
  if (json::get_string(_current_event, "event_mode") == "silent") {
    // Rolled for every silent card that gets here, before the kind is looked at. An
    // "ending_epilogue" card thus still rolls its years and only goes without the label, as does a
    // roll of 0.
    const std::int64_t years = _flow->roll_silent_year();
    if (years > 0 && kind != "ending_epilogue" && kind != "tribulation_roll" && _history) {
      _history->set_silent_year_label(static_cast<int>(years));
    }
  }
}

bool MainUI::hurry_typing() {
  // The order matters: with a layer open the log is never asked, so the press stays with the layer
  // and no typing is hurried beneath it.
  return !any_layer_visible() && _history && _history->request_fast_text_reveal();
}

}  // namespace xianlu
