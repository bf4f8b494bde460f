// The auth and compliance state machine: initialise, resolve the account,
// log in, pass the real-name and play-time check, and the three timers that
// bound each wait.

#include <string>

#include "core/log.h"
#include "platform/taptap_service.h"

namespace xianlu {

namespace {

// Moves one auth state from consent through initialisation, account lookup, login and compliance
// to ready, blocked or error. State changes here go through _set_auth_state, which also sets the
// timers and tells listeners. Requests go out through initialize, login_and_verify and
// start_compliance; the bridge's events come back through the _on_bridge handlers, which carry the
// flow to its next step. A login event leads to _continue_after_login, then start_compliance, and
// the verdict ends in _handle_compliance_result. The steps share _account, _initialized and
// _privacy_consent, and consent is tested again at each bridge event because it may have changed
// since the request.
const char* auth_bool_text(bool v) { return v ? "true" : "false"; }

// The verdicts the SDK names, and what each does to the state.
struct ComplianceRow {
  const char* code;
  const char* state;
  // Goes into the payload and does not mean the player may enter: EXITED is ok yet leads back to
  // login.
  bool ok;
  const char* payload_code;  // null: the SDK code itself
  const char* message;
  // When true, the analytics user and the stored account are dropped before the state changes.
  bool clears_account;
};

// Holds the verdicts other than a pass. Login success is handled before the lookup because it also
// needs an ok sent by the SDK, so a row for it here would weaken that rule.
constexpr ComplianceRow COMPLIANCE_TABLE[] = {
    {"EXITED", TapTapService::STATE_LOGIN_REQUIRED, true, "compliance_exited", "实名认证流程已退出。", false},
    {"SWITCH_ACCOUNT", TapTapService::STATE_LOGIN_REQUIRED, true, "compliance_switch_account",
     "请重新登录 TapTap 账号。", true},
    {"TOKEN_EXPIRED", TapTapService::STATE_LOGIN_REQUIRED, false, "compliance_token_expired",
     "登录已过期，请重新登录。", true},
    {"PERIOD_RESTRICT", TapTapService::STATE_BLOCKED, false, nullptr, "当前时段无法进入游戏。", false},
    {"DURATION_LIMIT", TapTapService::STATE_BLOCKED, false, nullptr, "今日可游玩时长已达上限。", false},
    {"AGE_LIMIT", TapTapService::STATE_BLOCKED, false, nullptr, "当前账号未满足 TapTap 合规游玩条件。", false},
    {"AGE_RESTRICT", TapTapService::STATE_BLOCKED, false, nullptr, "当前账号未满足 TapTap 合规游玩条件。", false},
    {"REAL_NAME_STOP", TapTapService::STATE_BLOCKED, false, nullptr, "实名认证未完成，暂时无法进入游戏。", false},
    {"INVALID_CLIENT_OR_NETWORK_ERROR", TapTapService::STATE_ERROR, false, nullptr,
     "实名认证网络或客户端配置异常，请稍后重试。", false},
    {"OPEN_ALERT_TIP", TapTapService::STATE_COMPLIANCE_CHECKING, true, nullptr, "请完成 TapTap 实名认证提示。",
     false},
};

}  // namespace

// --- state and timers

void TapTapService::_set_auth_state(const std::string& state, const Json& payload) {
  // State and payload are stored before the log, the event and the signal, so code reached from
  // those already sees the new state.
  _auth_state = state;
  _auth_payload = payload.is_object() ? payload : Json::object();
  logf("TapTapDiag auth state=%s code=%s privacy=%s bridge=%s polling=%s", state,
       json::get_string(_auth_payload, "code"), auth_bool_text(_privacy_consent), auth_bool_text(is_native_bridge_available()),
       auth_bool_text(_processing));
  // The flag is set before the event is sent, and it keeps later returns to ready, such as after a
  // new login, from sending it again.
  if (state == STATE_READY && !_auth_ready_sent) {
    _auth_ready_sent = true;
    track_event("taptap_auth_ready", Json{{"code", json::get_string(_auth_payload, "code")}});
  }
  // The timers are matched to the state before the signal, because a listener may change the state
  // again from inside it.
  _update_auth_gate_watchdog();
  // A listener that triggers another state change replaces _auth_payload, so the signal is given
  // its own copy.
  const Json copy = _auth_payload;
  auth_state_changed.emit(state, copy);
}

void TapTapService::_update_auth_gate_watchdog() {
  const double now = _now();
  // Start is called again even when the state is set to the same waiting value. A repeated
  // OPEN_ALERT_TIP therefore passes a fresh start time to both timers.
  if (_auth_state == STATE_LOGGING_IN || _auth_state == STATE_COMPLIANCE_CHECKING)
    _watchdog.start(now);
  else
    _watchdog.stop();
  if (_auth_state == STATE_COMPLIANCE_CHECKING)
    _probe.start(now);
  else
    _probe.stop();
}

void TapTapService::_start_ready_timeout() {
  // Launch only: an initialisation begun by a later grant is not timed.
  if (_ready_timeout_started) return;
  // The flag is not cleared when the timer ends, so a second call does nothing.
  _ready_timeout_started = true;
  _ready_timeout.start(_now());
}

void TapTapService::_on_ready_timeout() {
  // A timeout that fires after initialisation has moved on must not overwrite the newer state.
  if (_auth_state != STATE_INITIALIZING) return;
  _set_auth_state(STATE_ERROR, _make_result(false, "init_timeout", "TapTap 初始化超时，请检查网络连接后重启游戏。"));
}

void TapTapService::_on_auth_gate_watchdog_timeout() {
  if (_auth_state != STATE_LOGGING_IN && _auth_state != STATE_COMPLIANCE_CHECKING) return;
  // Sent before the state changes, since stuck_state has to name the wait that hung and not the
  // error that follows. At most two are let through per run of the counter.
  track_event_capped("taptap_auth_gate_timeout", Json{{"stuck_state", _auth_state}}, 2);
  // Entering the error state also stops the watchdog and the probe, through
  // _update_auth_gate_watchdog.
  _set_auth_state(STATE_ERROR, _make_result(false, "auth_gate_timeout",
                                            "TapTap 登录或实名认证长时间未响应，可重试或离线进入。"));
}

// Covers a verdict event that does not arrive: while compliance is being checked, each tick asks
// the bridge whether an access token exists. Without the probe method, or without a token, the
// tick ends quietly and the wait goes on until an event or the watchdog ends it.
void TapTapService::_on_compliance_probe_tick() {
  if (_auth_state != STATE_COMPLIANCE_CHECKING) {
    _probe.stop();
    return;
  }
  _refresh_bridge();
  if (!_bridge_supports("compliance_probe")) return;
  Json answer = _normalize_bridge_result(_call_bridge("compliance_probe"), "compliance_probe");
  if (!json::to_bool(answer.value("has_access_token", Json()), false)) return;
  _probe.stop();
  // An age range that is absent or not a number is reported as -1.
  const Json* age = json::find(answer, "age_range");
  track_event("taptap_compliance_recovered_by_poll",
              Json{{"age_range", age && json::is_number(*age) ? json::to_int(*age) : -1}});
  // The handler lets a success through just when the raw payload has a boolean ok of true, so the
  // recovered result has to be built with one. It goes straight to the handler, and
  // compliance_result is not emitted on this path.
  Json recovered = _make_result(true, COMPLIANCE_LOGIN_SUCCESS);
  recovered["recovered_by_poll"] = true;
  _handle_compliance_result(recovered);
}

// --- initialise and resolve

Json TapTapService::initialize(bool force) {
  if (!_privacy_consent) {
    Json r = _privacy_required_result();
    _set_auth_state(STATE_PRIVACY_REQUIRED, r);
    return r;
  }
  _refresh_bridge();
  // This early answer emits no signal and leaves the auth state alone, so other methods can call
  // initialize() first each time. force skips it.
  if (_initialized && !force) return _make_result(true, "already_initialized");
  if (!is_configured()) {
    // Desktop can run without client settings and counts as initialised; where the native bridge
    // is required, the same gap is an error.
    if (!_native_bridge_required()) {
      _initialized = true;
      Json r = _make_result(true, "desktop_mock_missing_config",
                            "TapTap client config is missing; desktop mock auth is enabled.");
      r["mock"] = true;
      initialized.emit(r);
      return r;
    }
    _last_error = "TapTap client config is missing client_id or client_token.";
    Json r = _make_result(false, "missing_config", _last_error);
    _set_auth_state(STATE_ERROR, r);
    initialized.emit(r);
    return r;
  }
  if (_bridge_supports("initialize")) {
    Json answer = _normalize_bridge_result(_call_bridge("initialize", Json::array({_config})),
                                           "native_initialize_called");
    // In polling mode an ok answer means the request was accepted, not finished. _initialized
    // stays false and the initialized signal waits for _on_bridge_initialized. Callers must look
    // for the code initialize_queued, because ok is true here as well.
    if (_mode == BridgeMode::polling && json::to_bool(answer["ok"], false)) {
      _initialized = false;
      answer["code"] = "initialize_queued";
      _set_auth_state(STATE_INITIALIZING, answer);
      return answer;
    }
    _initialized = json::to_bool(answer["ok"], false);
    if (!_initialized) {
      const std::string message = json::get_string(answer, "message");
      // _last_error falls back to the result code when the bridge sends no message.
      _last_error = message.empty() ? json::loose_text(answer["code"]) : message;
      _set_auth_state(STATE_ERROR, answer);
    }
    initialized.emit(answer);
    return answer;
  }
  // Reached when the settings are present but the bridge cannot initialise. The singleton list
  // goes into the message, the log and the diagnostics, to show what the platform did register.
  if (_native_bridge_required()) {
    const std::string singletons = _list_available_singletons();
    _last_error = tfmt("TapTapBridge native singleton is missing on Android. [singletons: %s]", singletons);
    logf("TapTapService: %s  OS=%s  config_ok=%s  singletons=%s", _last_error, platform_name(),
         auth_bool_text(is_configured()), singletons);
    Json r = _make_result(false, "missing_native_bridge", _last_error);
    r["diagnostics"] = Json{{"os_name", platform_name()}, {"configured", is_configured()}, {"singletons", singletons}};
    _set_auth_state(STATE_ERROR, r);
    initialized.emit(r);
    return r;
  }
  _initialized = true;
  Json r = _make_result(true, "desktop_mock_initialized");
  r["mock"] = true;
  initialized.emit(r);
  return r;
}

// Settles which state the player belongs in. force skips just the shortcut for a ready account;
// the initialize() call below is still the unforced one.
Json TapTapService::refresh_auth_state(bool force) {
  if (!_privacy_consent) {
    Json r = _privacy_required_result();
    _set_auth_state(STATE_PRIVACY_REQUIRED, r);
    return r;
  }
  if (!force && _auth_state == STATE_READY && !_get_account_user_id(_account).empty()) {
    Json r = _make_result(true, "already_ready");
    r["account"] = _account;
    return r;
  }
  _refresh_bridge();
  Json init = initialize();
  // A queued initialisation stops here. When it completes, _on_bridge_initialized calls this
  // method again, and that pass gets already_initialized and goes on to the account.
  if (!json::to_bool(init["ok"], false) || json::get_string(init, "code") == "initialize_queued") return init;
  if (!_native_bridge_required() && !is_native_bridge_available()) return _apply_desktop_mock_ready("desktop_mock_ready");
  Json account = get_current_account();
  if (!_get_account_user_id(account).empty()) {
    _account = account;
    // A remembered account skips the login but not the compliance check, which
    // _continue_after_login starts when enabled.
    return _continue_after_login(account, "cached_account");
  }
  // Having no account is a normal outcome, so the result is ok with the code login_required.
  Json r = _make_result(true, "login_required");
  _set_auth_state(STATE_LOGIN_REQUIRED, r);
  return r;
}

// --- login

Json TapTapService::login_and_verify(const Json& scopes) {
  if (!_privacy_consent) {
    Json r = _privacy_required_result();
    _set_auth_state(STATE_PRIVACY_REQUIRED, r);
    login_failed.emit(r);
    return r;
  }
  _refresh_bridge();
  // Tested before initialize(), so a ready player gets the stored account back and no new login
  // starts.
  if (_auth_state == STATE_READY) {
    Json r = _make_result(true, "already_ready");
    r["account"] = _account;
    return r;
  }
  Json init = initialize();
  if (!json::to_bool(init["ok"], false)) {
    login_failed.emit(init);
    return init;
  }
  // The login is not sent while initialisation is pending, and it is not remembered either; the
  // caller has to ask again once the state allows it.
  if (json::get_string(init, "code") == "initialize_queued") return init;
  if (!_native_bridge_required() && !is_native_bridge_available()) return _apply_desktop_mock_ready("desktop_mock_login");
  if (!_bridge_supports("login")) {
    Json r = _make_result(false, "login_unavailable", "TapTap login requires the Android native bridge.");
    _set_auth_state(STATE_ERROR, r);
    login_failed.emit(r);
    return r;
  }
  // Set before the bridge call, so an event raised during that call meets the logging-in state and
  // its own state change is not overwritten afterwards. This also starts the watchdog.
  _set_auth_state(STATE_LOGGING_IN, _make_result(true, "login_started"));
  Json answer =
      _normalize_bridge_result(_call_bridge("login", Json::array({_normalize_scopes(scopes)})), "native_login_called");
  // Only a refused call is handled here. An accepted one continues in the bridge's login events.
  if (!json::to_bool(answer["ok"], false)) {
    _set_auth_state(STATE_ERROR, answer);
    login_failed.emit(answer);
  }
  return answer;
}

// Sends the login without entering the logging-in state, so the watchdog is not started by it. It
// has no desktop substitute either: without bridge support it answers login_unavailable.
Json TapTapService::login(const Json& scopes) {
  if (!_privacy_consent) {
    Json r = _privacy_required_result();
    _set_auth_state(STATE_PRIVACY_REQUIRED, r);
    login_failed.emit(r);
    return r;
  }
  Json init = initialize();
  if (!json::to_bool(init["ok"], false)) {
    login_failed.emit(init);
    return init;
  }
  if (_bridge_supports("login"))
    return _normalize_bridge_result(_call_bridge("login", Json::array({_normalize_scopes(scopes)})),
                                    "native_login_called");
  Json r = _make_result(false, "login_unavailable", "TapTap login requires the Android native bridge.");
  login_failed.emit(r);
  return r;
}

// Shared by a fresh login and a remembered account; source tells the two apart in the analytics
// events.
Json TapTapService::_continue_after_login(const Json& account, const std::string& source) {
  const std::string identity = _get_account_user_id(account);
  // An account without an id is refused before _account is touched, since the analytics user and
  // the compliance call both need that id.
  if (identity.empty()) {
    Json r = _make_result(false, "missing_open_id", "TapTap login result has no openId.");
    _set_auth_state(STATE_ERROR, r);
    login_failed.emit(r);
    return r;
  }
  _account = _normalize_account(account);
  set_user_id(identity, Json{{"source", source}, {"login_type", "taptap"}});
  track_event("taptap_login_succeeded",
              Json{{"source", source}, {"mock", json::to_bool(_account.value("mock", Json()), false)}});
  if (_is_compliance_enabled()) {
    track_event("taptap_compliance_started", Json{{"source", source}});
    // The checking state comes first, so a failed start below can replace it with an error. An ok
    // answer leaves it in place until the verdict arrives.
    _set_auth_state(STATE_COMPLIANCE_CHECKING, _make_result(true, "compliance_started"));
    Json r = start_compliance(identity);
    if (!json::to_bool(r["ok"], false)) _set_auth_state(STATE_ERROR, r);
    return r;
  }
  Json r = _make_result(true, "ready_without_compliance");
  r["account"] = _account;
  _set_auth_state(STATE_READY, r);
  return r;
}

// Goes directly to ready with the mock account, with no login and no compliance check.
Json TapTapService::_apply_desktop_mock_ready(const std::string& code) {
  _account = MOCK_ACCOUNT();
  set_user_id(_get_account_user_id(_account), Json{{"source", code}, {"login_type", "desktop_mock"}});
  Json r = _make_result(true, code);
  r["mock"] = true;
  r["account"] = _account;
  _set_auth_state(STATE_READY, r);
  return r;
}

bool TapTapService::_is_compliance_enabled() const {
  const Json* features = json::find(_config, "features");
  const Json* compliance = json::find(_config, "compliance");
  // Both switches count as on when missing, so an empty configuration runs the check. Setting
  // either features.compliance or compliance.enabled to false turns it off.
  const bool feature_on = !features || json::to_bool(features->value("compliance", Json()), true);
  const bool enabled = !compliance || json::to_bool(compliance->value("enabled", Json()), true);
  return feature_on && enabled;
}

// --- compliance

Json TapTapService::start_compliance(const std::string& user_identifier) {
  if (!_privacy_consent) {
    Json r = _privacy_required_result();
    _set_auth_state(STATE_PRIVACY_REQUIRED, r);
    compliance_result.emit(r);
    return r;
  }
  Json init = initialize();
  if (!json::to_bool(init["ok"], false)) {
    compliance_result.emit(init);
    return init;
  }
  std::string identifier = user_identifier;
  // An empty argument falls back to the id of the current account; if that is empty too, the call
  // is refused.
  if (identifier.empty()) identifier = _get_account_user_id(get_current_account());
  if (identifier.empty()) {
    Json r = _make_result(false, "missing_user_identifier", "Compliance startup requires a TapTap openId.");
    compliance_result.emit(r);
    return r;
  }
  // The answer tells whether the check was started. The verdict comes later through
  // _on_bridge_compliance_result.
  if (_bridge_supports("start_compliance"))
    return _normalize_bridge_result(_call_bridge("start_compliance", Json::array({identifier})),
                                    "native_compliance_called");
  if (!_native_bridge_required()) {
    Json r = _make_result(true, COMPLIANCE_LOGIN_SUCCESS);
    r["mock"] = true;
    compliance_result.emit(r);
    return r;
  }
  Json r = _make_result(false, "compliance_unavailable", "TapTap compliance requires the Android native bridge.");
  compliance_result.emit(r);
  return r;
}

void TapTapService::_handle_compliance_result(const Json& raw) {
  // Fail closed: only an `ok` true the SDK really sent lets a verdict pass.
  const bool carried_ok = raw.is_object() && raw.contains("ok") && raw["ok"].is_boolean() && raw["ok"].get<bool>();
  Json result = _normalize_bridge_result(raw, "native_compliance_result");
  std::string code = json::loose_text(result["code"]);
  // If the code is still empty after normalising, a sent ok of true counts as login success. With
  // no such ok the code stays empty, matches no row and ends in the error state.
  if (code.empty() && carried_ok) code = COMPLIANCE_LOGIN_SUCCESS;
  result["code"] = code;
  // Recorded before the verdict is judged, so unknown codes are counted too, up to six events.
  track_event_capped("taptap_compliance_result", Json{{"code", code}, {"ok", json::to_bool(result["ok"], false)}}, 6);

  if (code == COMPLIANCE_LOGIN_SUCCESS && carried_ok) {
    track_event("taptap_compliance_passed", Json{{"mock", json::to_bool(result.value("mock", Json()), false)}});
    Json r = _make_result(true, "compliance_login_success");
    r["account"] = _account;
    _set_auth_state(STATE_READY, r);
    return;
  }
  for (const ComplianceRow& row : COMPLIANCE_TABLE) {
    if (code != row.code) continue;
    if (row.clears_account) {
      clear_user_id();
      _account = Json::object();
    }
    // A row without its own payload code passes the SDK code on: PERIOD_RESTRICT stays
    // PERIOD_RESTRICT, while EXITED becomes compliance_exited.
    _set_auth_state(row.state, _make_result(row.ok, row.payload_code ? row.payload_code : row.code, row.message));
    return;
  }
  // An unknown code, or a success the SDK did not vouch for, is no pass.
  result["ok"] = false;
  _set_auth_state(STATE_ERROR, result);
}

// --- bridge events of the auth flow

void TapTapService::_on_bridge_initialized(const Json& payload) {
  if (!_privacy_consent) {
    _initialized = false;
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return;
  }
  Json r = _normalize_bridge_result(payload, "native_initialized");
  _initialized = json::to_bool(r["ok"], false);
  initialized.emit(r);
  if (_initialized)
    refresh_auth_state();
  else
    _set_auth_state(STATE_ERROR, r);
}

void TapTapService::_on_bridge_login_succeeded(const Json& payload) {
  if (!_privacy_consent) {
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return;
  }
  Json account = _normalize_account(payload);
  // Tells listeners that the account is known, not that play is allowed; that is the ready state,
  // which may still wait for compliance.
  login_succeeded.emit(account);
  _continue_after_login(account, "taptap_login");
}

void TapTapService::_on_bridge_login_failed(const Json& payload) {
  if (!_privacy_consent) {
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return;
  }
  Json r = _normalize_bridge_result(payload, "native_login_failed");
  _set_auth_state(STATE_ERROR, r);
  login_failed.emit(r);
}

void TapTapService::_on_bridge_login_canceled() {
  if (!_privacy_consent) {
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return;
  }
  // A cancelled login is the player's choice, so it is ok and returns to the login state instead
  // of the error state.
  _set_auth_state(STATE_LOGIN_REQUIRED, _make_result(true, "login_canceled", "TapTap 登录已取消。"));
  login_canceled.emit();
}

void TapTapService::_on_bridge_compliance_result(const Json& payload) {
  if (!_privacy_consent) {
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return;
  }
  compliance_result.emit(_normalize_bridge_result(payload, "native_compliance_result"));
  // The handler gets the raw payload, because it must see whether the SDK itself sent ok.
  // Listeners get the normalised copy, before the state changes.
  _handle_compliance_result(payload);
}

// --- logout and the analytics user

Json TapTapService::logout() {
  if (!_privacy_consent) return _make_result(true, "logout_suppressed_privacy");
  if (_bridge_supports("logout")) return _normalize_bridge_result(_call_bridge("logout"), "native_logout_called");
  return _make_result(true, "logout_noop");
}

Json TapTapService::logout_and_reset() {
  Json r = logout();
  // The local reset runs whatever the bridge answered, so a failed logout still leads to the login
  // state. The bridge's answer is what the caller gets back.
  clear_user_id();
  _account = Json::object();
  _set_auth_state(STATE_LOGIN_REQUIRED,
                  _make_result(true, _native_bridge_required() ? "logged_out" : "desktop_mock_logged_out"));
  return r;
}

Json TapTapService::get_current_account() {
  if (!_privacy_consent) return Json::object();
  if (_bridge_supports("get_current_account")) {
    Json answer = _call_bridge("get_current_account");
    // An answer that is not an object falls through to the stored account.
    if (answer.is_object()) return _normalize_account(answer);
  }
  return _account.is_object() ? _account : Json::object();
}

bool TapTapService::has_signed_in_before() {
  // Where no native bridge is required this is true without looking at an account. Otherwise the
  // stored account is tried first, which saves a bridge call.
  if (!_native_bridge_required()) return true;
  if (!_get_account_user_id(_account).empty()) return true;
  return !_get_account_user_id(get_current_account()).empty();
}

Json TapTapService::set_user_id(const std::string& user_id, const Json& properties) {
  // An empty id is an error even without consent; a valid id without consent is dropped but
  // answered as ok.
  if (user_id.empty()) return _make_result(false, "empty_user_id", "TapDB user id cannot be empty.");
  if (!_privacy_consent) return _make_result(true, "set_user_suppressed_privacy");
  if (_bridge_supports("set_user_id"))
    return _normalize_bridge_result(_call_bridge("set_user_id", Json::array({user_id, _normalize_properties(properties)})),
                                    "native_set_user_called");
  return _make_result(true, "set_user_noop");
}

Json TapTapService::clear_user_id() {
  if (!_privacy_consent) return _make_result(true, "clear_user_suppressed_privacy");
  if (_bridge_supports("clear_user_id"))
    return _normalize_bridge_result(_call_bridge("clear_user_id"), "native_clear_user_called");
  return _make_result(true, "clear_user_noop");
}

}  // namespace xianlu
