/*
 * Builds the service with its host and clock, starts it, drives its timers each frame and shapes
 * the records its operations answer with. The constructor only stores dependencies and default
 * settings; start() then loads configuration, bridge and consent and enters the first auth state.
 * After that process_frame() must keep being called, since it fires the due timers and fetches
 * polled bridge events. The static helpers turn loose bridge answers into records with predictable
 * keys.
 */
#include "platform/taptap_service.h"

#include <chrono>
#include <sys/utsname.h>

#include "core/log.h"
#include "data/test_channel.h"

namespace xianlu {

// --- hosts and clocks

std::string DesktopPlatformHost::os_name() const {
  struct utsname info {};
  if (::uname(&info) == 0 && info.sysname[0] != '\0') return info.sysname;
  return "Linux";
}

double SteadyPlatformClock::now_sec() const {
  using namespace std::chrono;
  // The clock's zero point is arbitrary, so only the difference between two readings means
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- constants

Json TapTapService::DEFAULT_CONFIG() {
  Json privacy = {{"can_use_location", false},   {"can_use_phone_state", false},
                  {"can_use_wifi_state", false}, {"can_write_external", false},
                  {"can_use_android_id", false}, {"can_use_app_list", false}};
  Json spaces = {{"character_setup_sand", {{"space_id", 0}, {"reward_name", "轮回沙"}, {"reward_amount", 15}}}};
  return Json{{"client_id", ""},
              {"client_token", ""},
              {"client_public_key", ""},
              {"region", "CN"},
              {"tapdb_channel", "TapTap"},
              {"enable_log_debug", true},
              {"enable_log_release", false},
              {"ad",
               {{"enabled", false},
                {"media_id", 0},
                {"media_name", "Qorvath"},
                {"media_key", ""},
                {"shake_enabled", false},
                {"personalized_ads", false},
                {"privacy", privacy},
                {"rewarded_spaces", spaces}}},
              {"compliance", {{"enabled", true}, {"show_switch_account", true}, {"use_age_range", false}}},
              {"features",
               {{"login", true},
                {"compliance", true},
                {"tapdb", true},
                {"rewarded_ad", false},
                {"iap", false},
                {"achievements", false},
                {"leaderboard", false},
                {"cloud_save", true}}}};
}

Json TapTapService::MOCK_ACCOUNT() {
  // The same id sits under both spellings, so code reading either one finds it.
  return Json{{"open_id", "desktop_mock_open_id"},
              {"openId", "desktop_mock_open_id"},
              {"union_id", "desktop_mock_union_id"},
              {"name", "TapTap Mock"},
              {"avatar", ""},
              {"mock", true}};
}

// --- construction and start-up

TapTapService::TapTapService(std::filesystem::path data_dir, PlatformHost* host, const PlatformClock* clock)
    : _data_dir(std::move(data_dir)), _host(host), _clock(clock) {
  // A host or clock passed in is borrowed and must outlive the service; only the fallbacks built
  // here are owned.
  if (!_host) {
    _own_host = std::make_unique<DesktopPlatformHost>();
    _host = _own_host.get();
  }
  if (!_clock) {
    _own_clock = std::make_unique<SteadyPlatformClock>();
    _clock = _own_clock.get();
  }
  _config = DEFAULT_CONFIG();
}

TapTapService::~TapTapService() = default;

double TapTapService::_now() const { return _clock->now_sec(); }

void TapTapService::start() {
  _watchdog.stop();
  _probe.stop();
  _load_config();
  _get_native_bridge();
  // Connecting signals and copying _mode into the polling flag both depend on the bridge lookup,
  // so they follow it.
  _connect_bridge_signals();
  _processing = _mode == BridgeMode::polling;
  _load_privacy_consent();
  // Runs after the consent file is read, so an active test channel overrides a refusal found
  // there; this line changes the flag in memory only.
  if (TestChannel::active()) _privacy_consent = true;
  if (!_privacy_consent) {
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    // The ready timer also runs while consent is awaited, though this path returns before
    // refresh_auth_state.
    _start_ready_timeout();
    return;
  }
  _set_auth_state(STATE_INITIALIZING, _initializing_payload(false));
  refresh_auth_state();
  _start_ready_timeout();
}

void TapTapService::process_frame() {
  // One clock reading serves all three timers. The probe restarts from this reading, not from its
  // missed deadline: with its 5-second interval, a 12-second stall gives one tick, and the next is
  // due 5 seconds later.
  const double now = _now();
  if (_ready_timeout.fire_due(now)) _on_ready_timeout();
  if (_watchdog.fire_due(now)) _on_auth_gate_watchdog_timeout();
  if (_probe.fire_due(now)) _on_compliance_probe_tick();
  if (_processing) _poll_bridge_events();
}

Json TapTapService::_initializing_payload(bool with_consent) const {
  Json payload{{"native_bridge", is_native_bridge_available()}, {"config_source", _config_source_path}};
  // Without consent the key is absent rather than false.
  if (with_consent) payload["privacy_consent"] = true;
  return payload;
}

// --- result records

Json TapTapService::_make_result(bool ok, std::string_view code, std::string_view message) {
  // Key by key: every analytics call answers one, and a braced list builds each pair as a list first.
  Json r = Json::object();
  Json::object_t& members = r.get_ref<Json::object_t&>();
  members.reserve(message.empty() ? 2 : 3);
  members.emplace("ok", ok);
  members.emplace("code", std::string(code));
  if (!message.empty()) members.emplace("message", std::string(message));
  return r;
}

Json TapTapService::_privacy_required_result() {
  return _make_result(false, "privacy_consent_required", "请先阅读并同意隐私政策后再使用 TapTap 登录。");
}

// Guarantees ok and code in the answer. An object keeps its own values, so a reported ok of false
// survives; a plain 7 with fallback "done" becomes {ok: true, code: "done", value: 7}, and null
// gives the same record without value.
Json TapTapService::_normalize_bridge_result(const Json& answer, const std::string& fallback_code) {
  if (answer.is_object()) {
    Json r = answer;
    if (!r.contains("ok")) r["ok"] = true;
    if (!r.contains("code")) r["code"] = fallback_code;
    return r;
  }
  Json r{{"ok", true}, {"code", fallback_code}};
  if (!answer.is_null()) r["value"] = answer;
  return r;
}

Json TapTapService::_normalize_account(const Json& answer) {
  if (!answer.is_object()) return Json::object();
  Json account = answer;
  // Adds the underscore spelling beside the original key; an open_id already present is never
  // overwritten.
  if (account.contains("openId") && !account.contains("open_id")) account["open_id"] = json::loose_text(account["openId"]);
  if (account.contains("unionId") && !account.contains("union_id"))
    account["union_id"] = json::loose_text(account["unionId"]);
  return account;
}

std::string TapTapService::_get_account_user_id(const Json& account) {
  if (!account.is_object()) return "";
  std::string id = json::loose_text(account.value("open_id", Json()));
  if (id.empty()) id = json::loose_text(account.value("openId", Json()));
  return id;
}

Json TapTapService::_normalize_properties(const Json& properties) {
  return properties.is_object() ? properties : Json::object();
}

Json TapTapService::_normalize_scopes(const Json& scopes) {
  Json out = Json::array();
  if (scopes.is_array()) {
    for (const Json& s : scopes) {
      std::string text = s.is_string() ? s.get<std::string>() : json::loose_text(s);
      if (!text.empty()) out.push_back(text);
    }
  }
  // The result is never an empty list: ["", "a"] gives ["a"], while [""], [] or a value that is no
  // array gives the default scopes.
  return out.empty() ? DEFAULT_SCOPES() : out;
}

}  // namespace xianlu
