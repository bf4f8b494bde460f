// Finding the native bridge, calling it in its two modes, polling its events
// and handing each event to its handler.

#include <string>
#include <string_view>

#include "core/content.h"
#include "core/log.h"
#include "data/test_channel.h"
#include "platform/taptap_service.h"

namespace xianlu {

namespace {

// The nine events, by the names the bridge emits or queues.
constexpr std::array<std::string_view, 9> BRIDGE_EVENTS = {
    "initialized",        "login_succeeded",   "login_failed",       "login_canceled",     "compliance_result",
    "rewarded_ad_result", "cloud_save_result", "leaderboard_result", "achievement_result"};

// How an operation reaches the gateway: its static method, which arguments
// go as JSON text, and whether the answer is JSON text.
struct GatewayRoute {
  // Compared exactly with the name passed to _call_bridge. In signal mode that same name is called
  // on the singleton directly and this table is not consulted.
  std::string_view op;
  std::string_view method;
  // Positions count from 0 in the caller's argument list. For cloud_save_update {1, -1} turns the
  // second argument into text and passes the others as they came.
  std::array<int, 2> json_args;  // argument indices turned into JSON text; -1 unused
  // When false the raw answer goes back to the caller untouched. When true it must parse to a JSON
  // object, or the caller gets a failure result instead.
  bool json_answer;
};

// The size is written out, so a new operation needs both a row and a higher count. A count above
// the number of rows would compile and leave rows with an empty op.
constexpr std::array<GatewayRoute, 24> GATEWAY_ROUTES = {{
    {"initialize", "initialize_json", {0, -1}, true},
    {"get_current_account", "get_current_account_json", {-1, -1}, true},
    {"login", "login_json", {0, -1}, true},
    {"logout", "logout", {-1, -1}, false},
    {"start_compliance", "start_compliance", {-1, -1}, false},
    {"compliance_probe", "compliance_probe_json", {-1, -1}, true},
    {"set_user_id", "set_user_id", {-1, -1}, false},
    {"clear_user_id", "clear_user_id", {-1, -1}, false},
    {"track_event", "track_event", {-1, -1}, false},
    {"request_rewarded_ad", "request_rewarded_ad", {-1, -1}, false},
    {"cloud_save_list", "cloud_save_list_json", {-1, -1}, true},
    {"cloud_save_create", "cloud_save_create_json", {0, -1}, true},
    {"cloud_save_update", "cloud_save_update_json", {1, -1}, true},
    {"cloud_save_download", "cloud_save_download_json", {-1, -1}, true},
    {"cloud_save_delete", "cloud_save_delete_json", {-1, -1}, true},
    {"leaderboard_submit", "leaderboard_submit_json", {-1, -1}, true},
    {"leaderboard_my_rank", "leaderboard_my_rank_json", {-1, -1}, true},
    {"leaderboard_scores", "leaderboard_scores_json", {-1, -1}, true},
    {"leaderboard_centered", "leaderboard_centered_json", {-1, -1}, true},
    {"leaderboard_open", "leaderboard_open_json", {-1, -1}, true},
    {"achievement_unlock", "achievement_unlock_json", {-1, -1}, true},
    {"achievement_show", "achievement_show_json", {-1, -1}, true},
    {"achievement_set_toast", "achievement_set_toast", {-1, -1}, true},
    {"poll_event", "poll_event_json", {-1, -1}, true},
}};

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// gateway has no such operation.
const GatewayRoute* gateway_route(std::string_view op) {
  for (const GatewayRoute& r : GATEWAY_ROUTES)
    if (r.op == op) return &r;
  return nullptr;
}

const char* bridge_bool_text(bool v) { return v ? "true" : "false"; }

}  // namespace

// A lookup clears both pointers and then sets at most one of them, so either one being set means a
// bridge is in hand.
bool TapTapService::is_native_bridge_available() const { return _singleton != nullptr || _gateway != nullptr; }

std::string TapTapService::platform_name() const { return _host->os_name(); }

bool TapTapService::_native_bridge_required() const {
  return platform_name() == "Android" && !TestChannel::active();
}

// Looks the bridge up from scratch, preferring the engine singleton over the static gateway. Both
// pointers are cleared first, so a failed lookup leaves no bridge. _mode is written only when a
// bridge is found and otherwise keeps its earlier value.
void TapTapService::_get_native_bridge() {
  _singleton = nullptr;
  _gateway = nullptr;
  if (TestChannel::active()) return;
  const bool has_singleton = _host->has_singleton(BRIDGE_SINGLETON);
  bool listed = false;
  for (const std::string& name : _host->singleton_names())
    if (name == BRIDGE_SINGLETON) listed = true;
  // The host is asked in two ways, by name and by listing, and both answers are logged because the
  // warning further down depends on them differing from what the fetch gives.
  logf("TapTapDiag bridge lookup has_singleton=%s listed=%s", bridge_bool_text(has_singleton), bridge_bool_text(listed));
  // Tells a singleton that could not be fetched from one that was fetched but lacks the methods;
  // each case has its own log line.
  bool singleton_seen = false;
  if (has_singleton) {
    SignalBridge* singleton = _host->get_singleton(BRIDGE_SINGLETON);
    if (singleton) {
      singleton_seen = true;
      // One method serves as the probe. A singleton without "initialize" is passed over, and the
      // search goes on to the gateway.
      if (singleton->has_method("initialize")) {
        log_line("TapTapDiag bridge source=engine_singleton");
        _mode = BridgeMode::signal;
        _singleton = singleton;
        return;
      }
      log_line("TapTapService: Engine singleton exists but exposes no bridge methods; using static gateway.");
    }
  }
  // This only logs. The gateway is tried below whether or not the singleton was listed.
  if (listed && !singleton_seen)
    log_line(
        "TapTapService: TapTapBridge is registered but fetching the singleton gave nothing; trying the Android "
        "plugin registry.");
  if (_get_android_registry_bridge()) {
    log_line("TapTapDiag bridge source=static_gateway");
    _mode = BridgeMode::polling;
    // Lookups repeat while no bridge is found or whenever a refresh is asked for, so the flag
    // keeps this notice to a single line per service object.
    if (!_fallback_warned) {
      _fallback_warned = true;
      log_line("TapTapService: using Android plugin-registry fallback for TapTapBridge.");
    }
  }
}

// Sets _gateway only after every check has passed; on each false return the pointer stays null, as
// _get_native_bridge left it.
bool TapTapService::_get_android_registry_bridge() {
  if (platform_name() != "Android") return false;
  GatewayBridge* gateway = _host->find_android_class(TAPTAP_GATEWAY_CLASS);
  if (!gateway) return false;
  const bool available = gateway->is_available();
  // Taken right after the call, so an exception raised by is_available is not left pending for
  // _parse_gateway_json to report against a later operation. An exception outweighs the returned
  // flag.
  const std::string exception = _host->take_pending_exception();
  if (!exception.empty()) {
    logf("TapTapService: TapTapBridge gateway lookup failed: %s", exception);
    return false;
  }
  if (!available) return false;
  _gateway = gateway;
  return true;
}

void TapTapService::_refresh_bridge() {
  // Must be read before the lookup, which clears both pointers. Handlers are connected only on the
  // step from no bridge to some bridge.
  const bool had_bridge = is_native_bridge_available();
  _get_native_bridge();
  _processing = _mode == BridgeMode::polling;
  if (!had_bridge && is_native_bridge_available()) _connect_bridge_signals();
}

// In polling mode there is nothing to subscribe to, so turning processing on is enough. In signal
// mode each event the singleton offers is connected once.
void TapTapService::_connect_bridge_signals() {
  if (!is_native_bridge_available()) return;
  if (_mode == BridgeMode::polling) {
    _processing = true;
    return;
  }
  // The set of connected names belongs to one singleton. A different one has no handlers yet, so
  // the record starts empty again.
  if (_connected_singleton != _singleton) {
    _connected_singleton = _singleton;
    _connected_signals.clear();
  }
  for (std::string_view name : BRIDGE_EVENTS) {
    // Without the first test a repeated call would connect an event twice and its handler would
    // run twice. A signal the singleton does not have is not recorded, so a later call tries it
    // again.
    if (_connected_signals.count(std::string(name)) || !_singleton->has_signal(name)) continue;
    _connected_signals.insert(std::string(name));
    // The handler is reached through the service, so a later singleton swap keeps one door.
    _singleton->connect(name, [this, event = std::string(name)](const Json& payload) {
      // Wraps the payload in the shape a polled event has, so both modes share one dispatcher. The
      // lambda holds this, so the service has to outlive the connection.
      _dispatch_polled_bridge_event(Json{{"signal", event}, {"payload", payload}});
    });
  }
}

// Signal mode asks the singleton about the one operation; polling mode says yes to any name and
// leaves the check to _call_bridge.
bool TapTapService::_bridge_supports(std::string_view op) const {
  if (!is_native_bridge_available()) return false;
  if (_mode == BridgeMode::polling) return _gateway != nullptr;
  return _singleton && _singleton->has_method(op);
}

// Arguments that are not an array are replaced by an empty list. With no bridge for the current
// mode the answer is a null Json rather than a result object, so callers must allow for both.
Json TapTapService::_call_bridge(std::string_view op, const Json& args) {
  const Json list = args.is_array() ? args : Json::array();
  if (_mode == BridgeMode::signal) {
    if (!_singleton) return Json();
    return _singleton->call(op, list);
  }
  if (!_gateway) return Json();
  const GatewayRoute* route = gateway_route(op);
  // Every operation counts as offered in polling mode, so one the gateway
  // lacks must fail here rather than pass as an issued request.
  if (!route)
    return _make_result(false, "bridge_method_missing",
                        tfmt("Android gateway has no method for %s.", std::string(op)));
  // Works on a copy, so the caller's arguments stay as they were. With ["id", {"a":1}] and index
  // 1, the second entry becomes the text {"a":1}; with a single argument, index 1 is out of range
  // and is skipped.
  Json call_args = list;
  for (int index : route->json_args)
    if (index >= 0 && index < static_cast<int>(call_args.size())) call_args[index] = call_args[index].dump();
  Json answer = _gateway->call_static(route->method, call_args);
  if (!route->json_answer) return answer;
  return _parse_gateway_json(answer);
}

// Accepts the answer as text or as a ready value, which is dumped and parsed again. A null answer
// becomes the text null, which parses but is no object, and so ends as a failure. A pending Java
// exception is preferred as the reason over the general invalid JSON code.
Json TapTapService::_parse_gateway_json(const Json& answer) {
  const std::string text = answer.is_string() ? answer.get<std::string>() : answer.dump();
  JsonRead parsed = parse_json_text(text);
  if (parsed.ok() && parsed.value.is_object()) return parsed.value;
  const std::string exception = _host->take_pending_exception();
  if (!exception.empty()) return _make_result(false, "gateway_java_exception", exception);
  return _make_result(false, "gateway_invalid_json", "Android gateway returned invalid JSON.");
}

// Builds one line for the log: two names A and B, neither of them the bridge's, give "total=2
// tap_bridge=false list=[A,B]".
std::string TapTapService::_list_available_singletons() const {
  const std::vector<std::string> names = _host->singleton_names();
  std::string joined;
  bool tap_bridge = false;
  for (const std::string& n : names) {
    if (n == BRIDGE_SINGLETON) tap_bridge = true;
    joined += (joined.empty() ? "" : ",") + n;
  }
  return tfmt("total=%d tap_bridge=%s list=[%s]", static_cast<int>(names.size()), bridge_bool_text(tap_bridge), joined);
}

void TapTapService::_poll_bridge_events() {
  // With no bridge the call is spent on a new lookup, and polling starts with the next call at the
  // earliest.
  if (!is_native_bridge_available()) {
    _refresh_bridge();
    return;
  }
  // The cap keeps a long queue from holding up one frame; events beyond it wait for the next call.
  // With a signal bridge _gateway is null, so the first pass returns at once.
  for (int i = 0; i < MAX_POLLED_EVENTS_PER_FRAME; ++i) {
    if (!_gateway) return;  // a handler may have dropped the bridge
    Json event = _call_bridge("poll_event");
    // An empty object, or anything that is not an object, means the queue has run dry.
    if (!event.is_object() || event.empty()) return;
    _dispatch_polled_bridge_event(event);
  }
}

// Both modes end here. A missing or null payload becomes an empty object, while any other value is
// passed on as it is, so handlers still have to check the type. An unknown event name is ignored.
void TapTapService::_dispatch_polled_bridge_event(const Json& event) {
  const std::string name = json::get_string(event, "signal");
  const Json* found = json::find(event, "payload");
  const Json payload = found && !found->is_null() ? *found : Json::object();
  if (name == "initialized") _on_bridge_initialized(payload);
  else if (name == "login_succeeded") _on_bridge_login_succeeded(payload);
  else if (name == "login_failed") _on_bridge_login_failed(payload);
  else if (name == "login_canceled") _on_bridge_login_canceled();
  else if (name == "compliance_result") _on_bridge_compliance_result(payload);
  else if (name == "rewarded_ad_result") _on_bridge_rewarded_ad_result(payload);
  else if (name == "cloud_save_result") _on_bridge_cloud_save_result(payload);
  else if (name == "leaderboard_result") _on_bridge_leaderboard_result(payload);
  else if (name == "achievement_result") _on_bridge_achievement_result(payload);
}

// --- result events that carry no auth state

void TapTapService::_on_bridge_rewarded_ad_result(const Json& payload) {
  // Consent may be withdrawn while an ad is running. The listener still gets an answer, but it is
  // the privacy result and not the ad's own.
  if (!_privacy_consent) {
    rewarded_ad_result.emit(_privacy_required_result());
    return;
  }
  rewarded_ad_result.emit(_normalize_bridge_result(payload, "native_rewarded_ad_result"));
}

void TapTapService::_on_bridge_cloud_save_result(const Json& payload) {
  // An event sent without a payload arrives as {} and is still emitted; only a payload of another
  // type, such as text or a list, is dropped without a signal.
  if (!payload.is_object()) return;
  cloud_save_result.emit(_normalize_bridge_result(payload, "cloud_save_result"));
}

void TapTapService::_on_bridge_leaderboard_result(const Json& payload) {
  if (!payload.is_object()) return;
  leaderboard_result.emit(_normalize_bridge_result(payload, "leaderboard_result"));
}

void TapTapService::_on_bridge_achievement_result(const Json& payload) {
  if (!payload.is_object()) return;
  achievement_result.emit(_normalize_bridge_result(payload, "achievement_result"));
}

}  // namespace xianlu
