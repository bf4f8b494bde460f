#pragma once
// The run screen: owns the flow controller of one life and drives the turn
// loop: the next card into the log, the player's choice settled, saved and
// shown in place, committed, and at the end of the life the archive and the
// ending card. Not an item: the layout owns every item and hands its root
// over as `page`, under which the layers made at first use are laid.

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/json.h"
#include "run_layers.h"

namespace xianlu {

class GameFlowController;
class HistoryPanel;

Q_MOC_INCLUDE("history_panel.h")
class HistorySlot;

class MainUI : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* page READ page WRITE set_page NOTIFY page_changed)
  Q_PROPERTY(bool settings_visible READ settings_visible NOTIFY overlays_changed)
  Q_PROPERTY(bool ending_started READ ending_started NOTIFY ending_changed)
  // The settings panel's cloud row follows the cloud state.
  Q_PROPERTY(QString cloud_row_text READ cloud_row_text NOTIFY cloud_row_changed)
  // The life log of the layout, handed over by it.
  Q_PROPERTY(xianlu::HistoryPanel* history_panel READ history_panel WRITE set_history_panel NOTIFY history_panel_changed)
  // The Dao-mark button shows only with a panel to open; a change of reach
  // pulses it on the UI clock.
  Q_PROPERTY(bool dao_mark_button_visible READ dao_mark_button_visible NOTIFY dao_mark_button_visible_changed)
  Q_PROPERTY(double dao_mark_button_scale READ dao_mark_button_scale WRITE set_dao_mark_button_scale NOTIFY
                 dao_mark_button_scale_changed)
  // The settings panel, its delete dialog (and whether its cloud box is ticked) and the cloud-save panel.
  Q_PROPERTY(bool delete_dialog_visible READ delete_dialog_visible NOTIFY overlays_changed)
  Q_PROPERTY(bool cloud_delete_checked MEMBER _cloud_delete_checked NOTIFY cloud_delete_checked_changed)
  Q_PROPERTY(bool cloud_overlay_active READ cloud_overlay_active NOTIFY overlays_changed)
  // The last confirmation over the delete dialog, and whether the cloud archive goes too.
  Q_PROPERTY(bool final_confirm_visible READ final_confirm_visible NOTIFY overlays_changed)
  Q_PROPERTY(bool final_confirm_cloud READ final_confirm_cloud NOTIFY overlays_changed)
  Q_PROPERTY(QString version_text READ version_text CONSTANT)
  // The theme's backdrop (the ink theme lays paper instead) and the origin's picture.
  Q_PROPERTY(bool ink_layout READ ink_layout NOTIFY layout_changed)
  Q_PROPERTY(QUrl background_source READ background_source NOTIFY layout_changed)
  // The layers the layout hands over; a test may hand its own or take one away.
  Q_PROPERTY(
      xianlu::RunCharacterPanel* character_panel READ character_panel WRITE set_character_panel NOTIFY layers_changed)
  Q_PROPERTY(
      xianlu::RunFeedbackLayer* feedback_layer READ feedback_layer WRITE set_feedback_layer NOTIFY layers_changed)
  Q_PROPERTY(xianlu::RunOverlay* dao_mark_panel READ dao_mark_panel WRITE set_dao_mark_panel NOTIFY layers_changed)
  Q_PROPERTY(
      xianlu::RunOverlay* inventory_overlay READ inventory_overlay WRITE set_inventory_overlay NOTIFY layers_changed)
  Q_PROPERTY(xianlu::RunRevealLayer* possession_reveal READ possession_reveal WRITE set_possession_reveal NOTIFY
                 layers_changed)
  Q_PROPERTY(
      xianlu::RealmCeremonyLayer* realm_ceremony READ realm_ceremony WRITE set_realm_ceremony NOTIFY layers_changed)
  Q_PROPERTY(xianlu::RunRipple* dao_mark_ripple READ dao_mark_ripple WRITE set_dao_mark_ripple NOTIFY layers_changed)
  Q_PROPERTY(xianlu::RunRevealLayer* epic_dao_mark_layer READ epic_dao_mark_layer WRITE set_epic_dao_mark_layer NOTIFY
                 layers_changed)
  Q_PROPERTY(xianlu::RunToastLayer* dao_mark_toast_layer READ dao_mark_toast_layer WRITE set_dao_mark_toast_layer NOTIFY
                 layers_changed)

 public:
  static constexpr double FEEDBACK_ADVANCE_WATCHDOG_SECONDS = 3.2;
  static constexpr double CHOICE_TRANSITION_WATCHDOG_SECONDS = 10.0;
  static constexpr int RESTORED_REVEAL_TAIL = 2;
  static constexpr int REVEAL_LAYER_MAX_WAITS = 8;
  // After the epilogue card's "查看结局" the ending card tells its lines and,
  // this long after they are out, the ending screen follows by itself.
  static constexpr double ENDING_AFTER_EPILOGUE_SECONDS = 2.5;

  explicit MainUI(QObject* parent = nullptr);
  ~MainUI() override;

  QQuickItem* page() const { return _page; }
  void set_page(QQuickItem* page);

  bool settings_visible() const { return _settings_visible; }
  bool delete_dialog_visible() const { return _delete_dialog_visible; }
  bool cloud_overlay_active() const { return _cloud_overlay_active; }
  bool final_confirm_visible() const { return _final_confirm_visible; }
  bool final_confirm_cloud() const { return _final_confirm_cloud; }
  static QString version_text();
  bool ink_layout() const { return _ink_layout; }
  QUrl background_source() const { return _background_source; }
  bool ending_started() const { return _ending_presentation_started; }
  QString cloud_row_text() const;
  GameFlowController* flow() const { return _flow.get(); }
  HistoryPanel* history_panel() const { return _history; }
  void set_history_panel(HistoryPanel* panel);
  bool dao_mark_button_visible() const { return _dao_mark_button_visible; }
  double dao_mark_button_scale() const { return _dao_mark_button_scale; }
  void set_dao_mark_button_scale(double scale) {
    if (_dao_mark_button_scale == scale) return;
    _dao_mark_button_scale = scale;
    Q_EMIT dao_mark_button_scale_changed();
  }
  RunCharacterPanel* character_panel() const { return _character_panel; }
  void set_character_panel(RunCharacterPanel* layer) { _hand(_character_panel, layer); }
  RunFeedbackLayer* feedback_layer() const { return _feedback_layer; }
  void set_feedback_layer(RunFeedbackLayer* layer) { _hand(_feedback_layer, layer); }
  RunOverlay* dao_mark_panel() const { return _dao_mark_panel; }
  void set_dao_mark_panel(RunOverlay* layer) { _hand(_dao_mark_panel, layer); }
  RunOverlay* inventory_overlay() const { return _inventory_overlay; }
  void set_inventory_overlay(RunOverlay* layer) { _hand(_inventory_overlay, layer); }
  RunRevealLayer* possession_reveal() const { return _possession_reveal; }
  void set_possession_reveal(RunRevealLayer* layer) { _hand(_possession_reveal, layer); }
  RealmCeremonyLayer* realm_ceremony() const { return _realm_ceremony; }
  void set_realm_ceremony(RealmCeremonyLayer* layer) { _hand(_realm_ceremony, layer); }
  RunRipple* dao_mark_ripple() const { return _dao_mark_ripple; }
  void set_dao_mark_ripple(RunRipple* layer) { _hand(_dao_mark_ripple, layer); }
  RunRevealLayer* epic_dao_mark_layer() const { return _epic_dao_mark_layer; }
  void set_epic_dao_mark_layer(RunRevealLayer* layer) { _hand(_epic_dao_mark_layer, layer); }
  RunToastLayer* dao_mark_toast_layer() const { return _dao_mark_toast_layer; }
  void set_dao_mark_toast_layer(RunToastLayer* layer) { _hand(_dao_mark_toast_layer, layer); }

  // Settings panel and its controls.
  Q_INVOKABLE void _on_settings_pressed();
  Q_INVOKABLE void _hide_settings_panel();
  Q_INVOKABLE void _on_settings_delete_pressed();
  Q_INVOKABLE void _on_settings_delete_confirmed();
  Q_INVOKABLE void _on_settings_title_pressed();
  Q_INVOKABLE void _on_dao_mark_pressed();
  Q_INVOKABLE void _on_inventory_overflow_tapped(const QString& kind);
  Q_INVOKABLE void _on_font_size_changed(const QString& mode);
  // The layout's dismiss layer.
  Q_INVOKABLE void _on_settings_dismiss_pressed();
  Q_INVOKABLE void _hide_delete_dialog();
  // The final confirmation's answers: back to the delete dialog, or wipe everything.
  Q_INVOKABLE void _on_final_confirm_back();
  Q_INVOKABLE void _on_final_confirm_accepted(bool cloud);
  // The cloud row: opens the cloud-save panel over the settings.
  Q_INVOKABLE void _on_cloud_row_pressed();
  // The cloud-save panel closed itself.
  Q_INVOKABLE void _on_cloud_overlay_closed();

  // Steps of the turn loop.
  Q_INVOKABLE void _on_choice(int index);
  Q_INVOKABLE void _on_feedback_finished();
  // A press on the screen outside the corner buttons: true when it hurried
  // a typing card (the press is spent), false when it is the pressed item's.
  Q_INVOKABLE bool hurry_typing();

 Q_SIGNALS:
  void page_changed();
  void history_panel_changed();
  void dao_mark_button_scale_changed();
  void dao_mark_button_visible_changed();
  void overlays_changed();
  void ending_changed();
  void cloud_row_changed();
  void cloud_delete_checked_changed();
  void layout_changed();
  void layers_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  // Tests put a card of their own on screen or hand the sequence a selection.
  friend struct MainUiProbe;
  template <typename T>
  void _hand(QPointer<T>& slot, T* layer) {
    if (slot == layer) return;
    slot = layer;
    Q_EMIT layers_changed();
  }
  // Waits for a busy layer (at most REVEAL_LAYER_MAX_WAITS queue_finished),
  // then plays the items and waits for their queue_finished.
  void _play_reveal_queue(RunRevealLayer* layer, Json items, const char* dropped_warning, int waits,
                          std::function<void()> then);
  void _present_dao_mark_toasts(const Json& marks);
  void _check_dao_mark_reach_pulse();
  void _pulse_dao_mark_button();
  void _connect_layer_signals();
  bool any_layer_visible() const;
  void _open_screen();
  void _apply_visual_theme_layout();
  void _apply_origin_background(const std::string& origin_id = "");
  void _connect_settings_signals();
  void _build_settings_version_row();
  void _present_next_event();
  void _on_event_choices_ready();
  void _present_possession_trigger_reveals(bool suppress_merge, std::function<void()> then);
  void _present_linggen_reveals(std::function<void()> then);
  void _present_epic_dao_mark_reveals(std::function<void()> then);
  void _present_degraded_reveal_bubbles(QPointF from);
  void _refresh_character_panel();

  void _run_choice_sequence(const Json& selection, QPointF start_point, std::int64_t before_realm);
  void _run_silent_sequence(const Json& selection, QPointF start_point, std::int64_t before_realm);
  void _commit_result_history_and_advance();
  void _save_current_progress(const std::string& phase = "main");
  Json _build_feedback_entry(const Json& outcome) const;
  // Read from the life at the moment of the call.
  Json _build_feedback_context(std::int64_t before_realm) const;
  void _check_mid_run_dao_marks();
  void _arm_choice_transition_watchdog(const Json& entry);
  void _choice_transition_watchdog(std::uint64_t token, const Json& entry);
  void _arm_feedback_advance_watchdog();
  void _feedback_advance_watchdog(std::uint64_t token);
  void _present_realm_reveal_if_needed(const Json& context, std::function<void()> then);

  void _on_game_ended(const Json& ending);
  void _present_in_game_ending(Json ending);
  void _finalize_run_if_ended();
  void _finalize_completed_run();
  void _attach_ending_epilogue(Json& ending);
  void _go_to_ending_screen();
  bool alive() const { return window() && !_leaving; }
  // The page's window, size and centre; nothing before the layout hands it over.
  QQuickWindow* window() const { return _page ? _page->window() : nullptr; }
  double width() const { return _page ? _page->width() : 0; }
  double height() const { return _page ? _page->height() : 0; }
  QPointF page_centre() const;
  void _show_dao_mark_button(bool shown) {
    if (_dao_mark_button_visible == shown) return;
    _dao_mark_button_visible = shown;
    Q_EMIT dao_mark_button_visible_changed();
  }

  std::unique_ptr<GameFlowController> _flow;
  Json _current_event = Json::object();
  bool _pending_auto_advance = false;
  std::uint64_t _feedback_advance_token = 0;
  bool _choice_resolution_in_progress = false;
  std::uint64_t _choice_transition_token = 0;
  bool _ending_presentation_started = false;
  bool _defer_game_ended_presentation = false;
  bool _run_finalized = false;
  Json _pending_epic_dao_marks = Json::array();
  std::string _applied_background_path;
  // Archiving staged an epilogue only when it added a new first entry.
  bool _archived_new_entry = false;
  // The scheduler's closing card was shown: its press is the life's one "查看结局".
  bool _epilogue_shown = false;

  QPointer<QQuickItem> _page;
  QPointer<HistoryPanel> _history;
  double _dao_mark_button_scale = 1.0;
  bool _dao_mark_button_visible = false;
  QPointer<RunToastLayer> _dao_mark_toast_layer;
  QPointer<RunRevealLayer> _epic_dao_mark_layer;
  QPointer<RunCharacterPanel> _character_panel;
  QPointer<RunFeedbackLayer> _feedback_layer;
  QPointer<RunOverlay> _dao_mark_panel, _inventory_overlay;
  QPointer<RunRevealLayer> _possession_reveal;
  QPointer<RealmCeremonyLayer> _realm_ceremony;
  QPointer<RunRipple> _dao_mark_ripple;
  std::uint64_t _dao_mark_pulse_token = 0;
  std::uint64_t _game_ended_connection = 0;
  std::uint64_t _sect_connection = 0;
  std::uint64_t _font_connection = 0;
  std::uint64_t _cloud_state_connection = 0;
  std::uint64_t _cloud_summary_connection = 0;
  bool _leaving = false;
  bool _opened = false;
  bool _settings_visible = false, _delete_dialog_visible = false, _cloud_overlay_active = false;
  bool _cloud_delete_checked = false;
  bool _ink_layout = false;
  QUrl _background_source;
  bool _final_confirm_visible = false, _final_confirm_cloud = false;
};

}  // namespace xianlu
