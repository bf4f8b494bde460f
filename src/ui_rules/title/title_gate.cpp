/*
 * Decides what the title screen shows from a plain snapshot of consent, sign-in state and saves,
 * without calling any service. compute starts from a view with everything off, lets the two
 * refresh steps switch parts on, then adds the default theme's entries. The background loader
 * beside it is a separate small state machine stepped once per frame.
 */
#include "ui_rules/title/title_gate.h"

#include <cmath>

#include "platform/taptap_service.h"

namespace xianlu {

std::string TitleGate::_login_status_for_state(std::string_view state) {
  using T = TapTapService;
  // Three states share one text, so a compliance check reads the same as start-up. States not
  // listed here fall through to the login prompt.
  if (state == T::STATE_UNINITIALIZED || state == T::STATE_INITIALIZING || state == T::STATE_COMPLIANCE_CHECKING)
    return COMPLIANCE_WORKING_TEXT;
  if (state == T::STATE_PRIVACY_REQUIRED) return PRIVACY_REQUIRED_TEXT;
  if (state == T::STATE_LOGGING_IN) return LOGIN_WORKING_TEXT;
  if (state == T::STATE_READY) return "";
  if (state == T::STATE_BLOCKED) return BLOCKED_TEXT;
  if (state == T::STATE_ERROR) return ERROR_TEXT;
  return LOGIN_PROMPT_TEXT;
}

bool TitleGate::is_waiting_state(std::string_view state) {
  using T = TapTapService;
  return state == T::STATE_UNINITIALIZED || state == T::STATE_INITIALIZING || state == T::STATE_LOGGING_IN ||
         state == T::STATE_COMPLIANCE_CHECKING;
}

// The login panel and the settings overlay exclude each other, and neither shows without consent.
// With consent and a ready state the status text stays empty.
void TitleGate::_refresh_taptap_login_gate(const TitleGateInputs& in, TitleGateView& v) {
  const bool ready = in.auth_state == TapTapService::STATE_READY;
  v.login_panel = in.consent && !ready;
  v.settings_overlay = in.consent && ready;
  if (!in.consent)
    v.status_text = PRIVACY_REQUIRED_TEXT;
  else if (!ready)
    v.status_text = in.payload_message.empty() ? _login_status_for_state(in.auth_state) : in.payload_message;
  // Waiting replaces the login button with the moving bar, so blocked, error or unknown states
  // leave the button there for another try.
  v.waiting = in.consent && !ready && is_waiting_state(in.auth_state);
  v.login_button = in.consent && !ready && !v.waiting;
  v.login_button_disabled = v.waiting;
}

void TitleGate::_refresh_jiaomo_title_actions(const TitleGateInputs& in, TitleGateView& v) {
  // Set even while the gate is closed: the theme's block is present, but its entries stay off
  // until consent and a ready state meet.
  v.ink_actions = in.ink_theme;
  if (!in.ink_theme) return;
  const bool open = in.consent && in.auth_state == TapTapService::STATE_READY;
  v.ink_start = open;
  const bool continues = in.has_save && in.save_restore_supported;
  v.ink_start_caption = continues ? CONTINUE_TEXT : NEW_LIFE_TEXT;
  // A saved life must not be the only way in: a new one can be begun beside it.
  v.ink_new_life = open && continues;
  v.ink_past = open && in.has_archived_endings;
  v.ink_dao = open;
  v.ink_about = open;
}

TitleGateView TitleGate::compute(const TitleGateInputs& in) {
  const bool ready = in.auth_state == TapTapService::STATE_READY;
  const bool error = in.auth_state == TapTapService::STATE_ERROR;
  TitleGateView v;
  _refresh_taptap_login_gate(in, v);
  // Consent and offline start: cutting the network offers no way round a
  // check the player never passed.
  v.consent_overlay = !in.consent && !error;
  v.offline_start = error && in.signed_in_before;
  _refresh_jiaomo_title_actions(in, v);
  // The ink theme hides the default entries.
  if (in.ink_theme || !(in.consent && ready)) return v;
  // Reached only in the default theme with consent given and sign-in ready, so these entries need
  // no further gate check.
  v.start_button = true;
  v.start_caption = in.has_save ? CONTINUE_TEXT : NEW_LIFE_TEXT;
  v.new_life_button = in.has_save;
  v.button_row = true;
  v.past_lives_entry = in.has_archived_endings;
  v.dao_marks_entry = true;
  v.about_entry = true;
  return v;
}

// Starts at 10 for t = 0, reaches 70 after about 1.21 seconds (pi / 2.6) and is back at 10 after
// about 2.42.
double TitleGate::login_bar_value(double t) { return 10.0 + 60.0 * (0.5 - 0.5 * std::cos(2.6 * t)); }

// Once a decision other than wait has been returned, later calls return wait and the frame count
// stops, so the screen acts on one result only.
TitleBackgroundLoad::Step TitleBackgroundLoad::frame(Status status) {
  if (_done) return Step::wait;
  ++_frames;
  // Ready is tested before the limit, so an image that arrives on frame 120 is still shown from
  // the background load.
  if (status == Status::ready) {
    _done = true;
    return Step::show_loaded;
  }
  if (status == Status::failed || _frames >= MAX_FRAMES) {
    _done = true;
    return Step::load_foreground;
  }
  return Step::wait;
}

}  // namespace xianlu
