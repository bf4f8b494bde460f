#pragma once
// Fakes of the phone platform for the platform tests: a host that names its
// platform, an engine singleton (signal mode), an Android gateway (polling
// mode) and a clock the test moves by hand.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "platform/platform_bridge.h"
#include "platform/taptap_service.h"
#include "support/test_env.h"

namespace xianlu::test {

class ManualClock : public PlatformClock {
 public:
  double now_sec() const override { return now; }
  double now = 1000.0;
};

struct BridgeCall {
  std::string method;
  Json args;
};

// The engine singleton: offers the methods it is given and answers from a table.
class FakeSignalBridge : public SignalBridge {
 public:
  FakeSignalBridge() {
    for (const char* m : {"initialize", "get_current_account", "login", "logout", "start_compliance",
                          "compliance_probe", "set_user_id", "clear_user_id", "track_event", "request_rewarded_ad",
                          "cloud_save_list", "cloud_save_create", "cloud_save_update", "cloud_save_download",
                          "cloud_save_delete", "leaderboard_submit", "leaderboard_my_rank", "leaderboard_scores",
                          "leaderboard_centered", "leaderboard_open", "achievement_unlock", "achievement_show",
                          "achievement_set_toast"})
      methods.insert(m);
    for (const char* s : {"initialized", "login_succeeded", "login_failed", "login_canceled", "compliance_result",
                          "rewarded_ad_result", "cloud_save_result", "leaderboard_result", "achievement_result"})
      signals.insert(s);
  }
  bool has_method(std::string_view method) const override { return methods.count(std::string(method)) > 0; }
  Json call(std::string_view method, const Json& args) override {
    calls.push_back({std::string(method), args});
    if (auto it = answer_fn.find(std::string(method)); it != answer_fn.end()) return it->second(args);
    if (auto it = answers.find(std::string(method)); it != answers.end()) return it->second;
    return Json();
  }
  bool has_signal(std::string_view name) const override { return signals.count(std::string(name)) > 0; }
  void connect(std::string_view name, EventHandler handler) override {
    handlers[std::string(name)].push_back(std::move(handler));
  }
  // Emits one of its signals.
  void emit(const std::string& name, const Json& payload = Json::object()) {
    auto copy = handlers[name];
    for (auto& h : copy) h(payload);
  }
  int count_calls(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == method;
    return n;
  }

  std::set<std::string> methods;
  std::set<std::string> signals;
  std::map<std::string, Json> answers;
  std::map<std::string, std::function<Json(const Json&)>> answer_fn;
  std::map<std::string, std::vector<EventHandler>> handlers;
  std::vector<BridgeCall> calls;
};

// The Android gateway: static methods answering JSON text, and an event queue.
class FakeGateway : public GatewayBridge {
 public:
  bool is_available() override { return available; }
  Json call_static(std::string_view method, const Json& args) override {
    calls.push_back({std::string(method), args});
    if (method == "poll_event_json") {
      ++polls;
      if (queue.empty()) return "{}";
      std::string next = queue.front();
      queue.pop_front();
      return next;
    }
    if (!raise.empty() && exception_sink) *exception_sink = raise;  // the Java side threw
    if (auto it = answers.find(std::string(method)); it != answers.end()) return it->second;
    return "{}";
  }
  void queue_event(const std::string& signal, const Json& payload = Json::object()) {
    queue.push_back(Json{{"signal", signal}, {"payload", payload}}.dump());
  }
  int count_calls(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == method;
    return n;
  }

  bool available = true;
  std::string raise;                         // an exception each call leaves pending
  std::string* exception_sink = nullptr;     // where the host keeps it
  std::deque<std::string> queue;
  std::map<std::string, Json> answers;  // method -> JSON text (or a plain value)
  std::vector<BridgeCall> calls;
  int polls = 0;
};

class FakeHost : public PlatformHost {
 public:
  explicit FakeHost(std::string os = "Android") : os(std::move(os)) {}
  std::string os_name() const override { return os; }
  bool has_singleton(std::string_view name) const override { return singleton_registered && name == "TapTapBridge"; }
  std::vector<std::string> singleton_names() const override {
    std::vector<std::string> names = {"AudioServer"};
    if (singleton_registered) names.push_back("TapTapBridge");
    return names;
  }
  SignalBridge* get_singleton(std::string_view name) override {
    ++singleton_fetches;
    return name == "TapTapBridge" ? singleton : nullptr;
  }
  GatewayBridge* find_android_class(std::string_view) override {
    ++class_lookups;
    return gateway;
  }
  std::string take_pending_exception() override {
    std::string e = pending_exception;
    pending_exception.clear();
    return e;
  }

  std::string os;
  bool singleton_registered = false;
  SignalBridge* singleton = nullptr;
  GatewayBridge* gateway = nullptr;
  std::string pending_exception;
  int singleton_fetches = 0;
  int class_lookups = 0;
};

// A content root with the platform configuration files a test gives, and a data folder.
struct PlatformDirs {
  TempDir content;
  TempDir data;
  void write_local(const std::string& text) const {
    content.write(TapTapService::LOCAL_CONFIG_PATH, text);
  }
  void write_example(const std::string& text) const {
    content.write(TapTapService::FALLBACK_CONFIG_PATH, text);
  }
  void write_consent(const std::string& text) const { data.write(TapTapService::PRIVACY_CONSENT_PATH, text); }
};

inline const char* CONFIGURED = R"({"client_id": "cid-7f3a", "client_token": "tok-9b1c"})";
inline const char* CONSENT_V4 = "{\"version\": 4, \"granted\": true}";

// Records every auth_state_changed as {state, code, payload}.
struct AuthRecorder {
  explicit AuthRecorder(TapTapService& tap) {
    tap.auth_state_changed.connect([this](const std::string& s, const Json& p) {
      states.push_back(s);
      payloads.push_back(p);
    });
  }
  std::string last_code() const { return payloads.empty() ? "" : json::get_string(payloads.back(), "code"); }
  std::vector<std::string> states;
  std::vector<Json> payloads;
};

// Records event_tracked names.
struct EventRecorder {
  explicit EventRecorder(TapTapService& tap) {
    tap.event_tracked.connect([this](const std::string& n, const Json& p) {
      names.push_back(n);
      props.push_back(p);
    });
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& x : names) n += x == name;
    return n;
  }
  std::vector<std::string> names;
  std::vector<Json> props;
};

// One platform under test: a host, both bridge fakes, a clock, folders and the service.
struct PlatformRig {
  explicit PlatformRig(std::string os = "Android") : host(std::move(os)) {}
  // Builds the service (not started) over the rig's folders.
  TapTapService& make() {
    root = std::make_unique<ScopedContentRoot>(dirs.content.path());
    tap = std::make_unique<TapTapService>(dirs.data.path(), &host, &clock);
    return *tap;
  }
  // A signal-mode singleton is registered.
  void with_singleton() {
    host.singleton_registered = true;
    host.singleton = &singleton;
  }
  // The Android gateway class is reachable.
  void with_gateway() { host.gateway = &gateway; }

  PlatformDirs dirs;
  FakeHost host;
  ManualClock clock;
  FakeSignalBridge singleton;
  FakeGateway gateway;
  std::unique_ptr<ScopedContentRoot> root;
  std::unique_ptr<TapTapService> tap;
};

}  // namespace xianlu::test
