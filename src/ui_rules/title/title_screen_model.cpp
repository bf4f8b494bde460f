/*
 * Connects the title screen to the services: it reads their state, has TitleGate work out the
 * view, and reports changes through signals. Service signals and most actions end in
 * _refresh_save_state, which rebuilds the gate from scratch and drops the temporary status text.
 * The scene entries pass entry_guard first, then either request a scene or try to restore the
 * saved run. The consent overlay and its message are kept beside the gate, because actions can
 * open it with words of their own.
 */
#include "ui_rules/title/title_screen_model.h"

#include <chrono>
#include <filesystem>

#include "core/format.h"
#include "core/log.h"
#include "dao_marks/dao_mark_definitions.h"
#include "data/title_background_pool.h"
#include "platform/taptap_service.h"
#include "progression/meta_progression_definitions.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {
// Kept outside the model because one is built per visit: the flag is set before the next model
// exists and read in its build.
bool g_suppress_entry_animation = false;
}

void TitleScreenModel::mark_return_entry() { g_suppress_entry_animation = true; }
void TitleScreenModel::reset_for_tests() { g_suppress_entry_animation = false; }

TitleScreenModel::TitleScreenModel(Services& services) : _services(services) {
  // The handlers capture this, so each connection id is kept for the destructor to disconnect.
  // Without that, a signal raised after the screen is gone would call into a destroyed model.
  _save_link = _services.save_manager().save_changed.connect([this](bool) { _refresh_save_state(); });
  TapTapService& tap = _services.taptap_service();
  _auth_link = tap.auth_state_changed.connect([this](const std::string&, const Json&) { _refresh_save_state(); });
  _consent_link = tap.privacy_consent_changed.connect([this](bool granted) {
    if (granted) {
      // The hide step emits nothing itself; the refresh after this branch recomputes the gate and
      // tells the screen.
      send_title_viewed();
      _hide_privacy_consent_overlay();
    } else {
      _show_privacy_consent_overlay("");
    }
    _refresh_save_state();
  });
  _theme_link = _services.theme_manager().theme_changed.connect([this](const std::string&) { _apply_visual_theme(); });
}

TitleScreenModel::~TitleScreenModel() {
  _services.save_manager().save_changed.disconnect(_save_link);
  _services.taptap_service().auth_state_changed.disconnect(_auth_link);
  _services.taptap_service().privacy_consent_changed.disconnect(_consent_link);
  _services.theme_manager().theme_changed.disconnect(_theme_link);
}

TitleScreenModel::Built TitleScreenModel::build() {
  Built built;
  built.background = TitleBackgroundPool::pick();
  _services.audio_manager().start_bgm_fade_in(TITLE_BGM_FADE_IN_SECONDS);
  // Runs before the gate is computed, so has_save reflects the result of the migration.
  _services.save_manager().run_store().migrate_stale_run_save();
  TapTapService& tap = _services.taptap_service();
  const bool consent = tap.has_privacy_consent();
  // Showing the notice consumes it, so it is asked for only with consent; otherwise it stays
  // pending for a later build.
  if (consent) built.refund = RefundNotice::try_show(_services.save_manager());
  if (consent) {
    send_title_viewed();
    // Comes before _refresh_save_state so that the gate reads the sign-in state as this call
    // leaves it.
    tap.refresh_auth_state();
  }
  _refresh_save_state();
  // Read and cleared together, so one mark_return_entry affects one build and the next visit
  // animates again.
  built.skip_entry_animation = g_suppress_entry_animation;
  g_suppress_entry_animation = false;
  return built;
}

// Safe to repeat, since inputs are read anew and nothing is carried over from the previous gate.
// Call it after a change to saves, sign-in, consent or theme that raises no signal.
void TitleScreenModel::_refresh_save_state() {
  TapTapService& tap = _services.taptap_service();
  SaveManager& saves = _services.save_manager();
  TitleGateInputs in;
  in.consent = tap.has_privacy_consent();
  in.auth_state = tap.get_auth_state();
  in.payload_message = json::get_string(tap.get_auth_payload(), "message");
  // The earlier sign-in matters only for the offline start, which needs the error state, so in
  // other states this is simply false.
  in.signed_in_before = in.auth_state == TapTapService::STATE_ERROR && tap.has_signed_in_before();
  in.has_save = saves.has_save();
  in.save_restore_supported = _services.game_state().is_save_restore_supported();
  in.has_archived_endings = saves.archive_store().has_archived_endings();
  in.ink_theme = _services.theme_manager().is_jiaomo_xuanjing();
  _gate = TitleGate::compute(in);
  // A status set by an action lasts only until here; from now on the gate's own text counts.
  _status_override.reset();
  if (_gate.consent_overlay)
    _consent_overlay = true;  // shown with whatever message it carries
  else
    _hide_privacy_consent_overlay();
  gate_changed.emit();
}

// The layout follows the theme by its bindings; the gate decides the entries of the theme in force.
void TitleScreenModel::_apply_visual_theme() { _refresh_save_state(); }

std::string TitleScreenModel::_dao_marks_tooltip_text() const {
  SaveManager& saves = _services.save_manager();
  const Json dao = saves.profile_store().get_dao_mark_profile();
  const Json* nodes = json::find(dao, "nodes");
  // A profile without a nodes object counts as zero lit nodes.
  const std::int64_t lit = nodes && nodes->is_object() ? static_cast<std::int64_t>(nodes->size()) : 0;
  const Json meta = saves.profile_store().get_meta_progression_profile();
  // A profile with no dao_progress falls back to the number of lit nodes.
  const std::int64_t progress = json::get_int(meta, "dao_progress", lit);
  const std::vector<std::string> latched = json::string_list(json::array_ref(meta, "milestone_latched_keys"));
  const Json next = MetaProgressionDefinitions::get_next_unlock(progress, latched);
  // An empty result means nothing is left to unlock. Otherwise the remainder is shown, not below
  // zero: threshold 10 with progress 7 gives 3, and progress 12 gives 0.
  const std::string second =
      next.empty() ? std::string("全部局外内容已解锁")
                   : tfmt("下一步：%s · 还需 %d", json::get_string(next, "title"),
                          std::max<std::int64_t>(0, json::get_int(next, "threshold") - progress));
  return tfmt("道点 %d · 已点亮 %d/%d · 轮回沙 %d\n%s", json::get_int(meta, "dao_points_available"), lit,
              static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()), json::get_int(meta, "reincarnation_sand"),
              second);
}

double TitleScreenModel::advance_login_bar(double delta_sec) {
  // Time adds up only while waiting and is not reset, so a second wait resumes the swing where the
  // first stopped. Negative deltas are ignored to keep the bar from running backwards.
  if (_gate.waiting) _login_bar_time += std::max(0.0, delta_sec);
  return login_bar_value();
}

double TitleScreenModel::login_bar_value() const { return TitleGate::login_bar_value(_login_bar_time); }

// --- consent overlay ---

void TitleScreenModel::_show_privacy_consent_overlay(const std::string& message) {
  _consent_overlay = true;
  _consent_message = message;
  gate_changed.emit();
}

void TitleScreenModel::_hide_privacy_consent_overlay() {
  _consent_overlay = false;
  _consent_message.clear();
}

void TitleScreenModel::send_title_viewed() {
  // Build, the consent signal and accept_privacy can all arrive here; the flag keeps it to one
  // event per model.
  if (_title_viewed) return;
  _title_viewed = true;
  TapTapService& tap = _services.taptap_service();
  tap.track_event("title_screen_viewed", Json{{"has_save", _services.save_manager().has_save()},
                                               {"config_source", tap.get_config_source_path()},
                                               {"first_session", tap.is_first_session()}});
}

void TitleScreenModel::accept_privacy() {
  const Json answer = _services.taptap_service().set_privacy_consent_granted(true);
  // A missing "ok" counts as failure. The overlay then stays open with the service's message, or
  // the built-in one if that is empty.
  if (!json::get_bool(answer, "ok", false)) {
    const std::string message = json::get_string(answer, "message");
    _show_privacy_consent_overlay(message.empty() ? CONSENT_SAVE_FAILED : message);
    return;
  }
  // The consent signal may already have done these steps during the call above. Repeating them
  // does no harm: the event is sent once, and hiding and refreshing give the same result.
  send_title_viewed();
  _hide_privacy_consent_overlay();
  _refresh_save_state();
}

void TitleScreenModel::decline_privacy() {
  _services.taptap_service().set_privacy_consent_granted(false);
  // Must follow the service call. A consent signal raised during that call opens the overlay with
  // an empty message, which would wipe this text if it were set first.
  _show_privacy_consent_overlay(DECLINED);
}

// --- entries ---

bool TitleScreenModel::entry_guard() {
  TapTapService& tap = _services.taptap_service();
  if (tap.is_ready()) return true;
  if (!tap.has_privacy_consent()) {
    _show_privacy_consent_overlay(ENTRY_NEEDS_CONSENT);
    return false;
  }
  // Set without a refresh, which would clear it again; the emit below is enough to make the screen
  // read status_text.
  _status_override = TitleGate::LOGIN_PROMPT_TEXT;
  login_focus_requested.emit();
  tap.track_event("taptap_gate_blocked", Json{{"auth_state", tap.get_auth_state()}});
  gate_changed.emit();
  return false;
}

void TitleScreenModel::_on_start() {
  if (!entry_guard()) return;
  TapTapService& tap = _services.taptap_service();
  tap.track_event("start_button_pressed",
                  Json{{"has_save", _services.save_manager().has_save()}, {"first_session", tap.is_first_session()}});
  continue_or_setup("StartScreen: 存档恢复失败，已删除损坏存档");
}

// Ends in one of three ways: character setup when there is no save or restoring is unsupported,
// the main scene after a successful restore, or staying on the title after a failed one.
void TitleScreenModel::continue_or_setup(const char* warning) {
  SaveManager& saves = _services.save_manager();
  GameState& state = _services.game_state();
  if (!saves.has_save() || !state.is_save_restore_supported()) {
    scene_requested.emit(SCENE_SETUP);
    return;
  }
  if (saves.run_store().restore_saved_game().ok) {
    scene_requested.emit(_services.theme_manager().get_main_scene_path());
    return;
  }
  // A passing read error must not cost the life for good: the file is kept aside first.
  const std::filesystem::path save = saves._run_save_path();
  // Seconds since the epoch go into the backup's name, so failures at different times keep
  // separate copies.
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const std::filesystem::path backup = save.string() + tfmt(".unreadable-%d.bak", static_cast<std::int64_t>(stamp));
  std::error_code ec;
  // The error_code form reports a failed copy through ec instead of throwing, and the log below
  // names the backup only if it was made.
  std::filesystem::copy_file(save, backup, std::filesystem::copy_options::overwrite_existing, ec);
  logf("%s", warning);
  if (!ec) logf("StartScreen: 无法读取的存档已另存为 %s", backup.string());
  saves.run_store().delete_save();
  state.clear_current_run();
  // No scene is requested here. The player stays on the title, and the refreshed gate offers
  // entries that match the save state after the deletion.
  _refresh_save_state();
}

bool TitleScreenModel::on_new_life() {
  // Deletes nothing: it only lets the confirmation open, and confirm_new_life does the rest.
  if (!entry_guard()) return false;
  _services.audio_manager().play_sfx("panel_open");
  return true;
}

void TitleScreenModel::confirm_new_life() {
  // Checked again because sign-in or consent may have changed while the confirmation was open, and
  // the next step deletes the save.
  if (!entry_guard()) return;
  _services.save_manager().run_store().delete_save();
  _services.game_state().clear_current_run();
  scene_requested.emit(SCENE_SETUP);
}

void TitleScreenModel::on_past_lives() {
  if (entry_guard()) scene_requested.emit(SCENE_PAST_LIVES);
}
void TitleScreenModel::on_dao_marks() {
  if (entry_guard()) scene_requested.emit(SCENE_DAO_MARKS);
}
void TitleScreenModel::on_about() {
  if (entry_guard()) scene_requested.emit(SCENE_ABOUT);
}

void TitleScreenModel::on_login() {
  TapTapService& tap = _services.taptap_service();
  if (!tap.has_privacy_consent()) {
    _show_privacy_consent_overlay(LOGIN_NEEDS_CONSENT);
    return;
  }
  tap.track_event("taptap_login_button_pressed", Json{{"auth_state", tap.get_auth_state()}});
  // Written straight into the current gate to block a second press at once; the next refresh
  // computes the gate anew and replaces it.
  _gate.login_button_disabled = true;
  _status_override = TitleGate::LOGIN_WORKING_TEXT;
  gate_changed.emit();
  // Taken before the login call to tell whether it changed anything. If the state is the same and
  // the temporary status is still set, no refresh has run, so the screen is told once more.
  const std::string before = tap.get_auth_state();
  tap.login_and_verify();
  // A login that settles at once (the desktop) already ran the gate through its signal.
  if (tap.get_auth_state() == before && _status_override) gate_changed.emit();
}

void TitleScreenModel::_on_offline_start() {
  // The migration goes first because continue_or_setup decides by has_save, which must see its
  // outcome.
  _services.save_manager().run_store().migrate_stale_run_save();
  _services.taptap_service().set_privacy_consent_granted(true);
  continue_or_setup("StartScreen: offline: 存档恢复失败，已删除损坏存档");
}

bool TitleScreenModel::select_theme(const std::string& theme_id) {
  // A false result is logged and passed on so that the screen can tell the player; the model does
  // not undo the choice.
  const bool saved = _services.theme_manager().set_theme(theme_id);
  if (!saved) logf("StartScreen: 主题偏好保存失败，将在本次运行中继续使用 %s", ThemeManager::normalize_theme_id(theme_id));
  return saved;
}

}  // namespace xianlu
