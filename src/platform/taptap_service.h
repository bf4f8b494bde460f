#pragma once
// TapTapService: the game's one door to the phone platform (login, real-name
// and play-time compliance, analytics, rewarded ads, cloud archives,
// leaderboards, achievements). It finds the native bridge, keeps the
// player's privacy consent, runs the auth state machine and answers every
// operation at once with a result record; outcomes arrive later on its
// signals. Without a bridge off the phone it acts for a mock account.
//
// Topics: taptap_service.cpp (results, start-up, getters),
// taptap_service_bridge.cpp (discovery, calls, polling, dispatch),
// taptap_service_auth.cpp (initialise, login, compliance, timers),
// taptap_service_consent.cpp (consent file, client configuration),
// taptap_service_analytics.cpp (events, caps, first session),
// taptap_service_ads.cpp (rewarded ads, cloud/leaderboard/achievement wrappers).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/signal.h"
#include "platform/platform_bridge.h"
#include "store/save_manager.h"

namespace xianlu {

// One of the nine STATE_ texts of TapTapService.
using AuthState = std::string;
// The client configuration, in the shape of TapTapService::DEFAULT_CONFIG.
using PlatformClientConfig = Json;
// {version, granted}: the consent file.
using PrivacyConsentRecord = Json;

class TapTapService {
 public:
  // --- bridge names ---
  static constexpr const char* BRIDGE_SINGLETON = "TapTapBridge";
  static constexpr const char* TAPTAP_GATEWAY_CLASS = "com.harrowick.ambervale.taptap.TapTapBridgeGateway";
  static constexpr int MAX_POLLED_EVENTS_PER_FRAME = 16;

  // --- auth states ---
  static constexpr const char* STATE_UNINITIALIZED = "UNINITIALIZED";
  static constexpr const char* STATE_PRIVACY_REQUIRED = "PRIVACY_REQUIRED";
  static constexpr const char* STATE_INITIALIZING = "INITIALIZING";
  static constexpr const char* STATE_LOGIN_REQUIRED = "LOGIN_REQUIRED";
  static constexpr const char* STATE_LOGGING_IN = "LOGGING_IN";
  static constexpr const char* STATE_COMPLIANCE_CHECKING = "COMPLIANCE_CHECKING";
  static constexpr const char* STATE_READY = "READY";
  static constexpr const char* STATE_BLOCKED = "BLOCKED";
  static constexpr const char* STATE_ERROR = "ERROR";

  // --- SDK compliance codes ---
  static constexpr const char* COMPLIANCE_LOGIN_SUCCESS = "LOGIN_SUCCESS";
  static constexpr const char* COMPLIANCE_EXITED = "EXITED";
  static constexpr const char* COMPLIANCE_SWITCH_ACCOUNT = "SWITCH_ACCOUNT";
  static constexpr const char* COMPLIANCE_DURATION_LIMIT = "DURATION_LIMIT";
  static constexpr const char* COMPLIANCE_PERIOD_RESTRICT = "PERIOD_RESTRICT";
  static constexpr const char* COMPLIANCE_TOKEN_EXPIRED = "TOKEN_EXPIRED";
  static constexpr const char* COMPLIANCE_REAL_NAME_STOP = "REAL_NAME_STOP";
  static constexpr const char* COMPLIANCE_OPEN_ALERT_TIP = "OPEN_ALERT_TIP";
  static constexpr const char* COMPLIANCE_AGE_RESTRICT = "AGE_RESTRICT";
  static constexpr const char* COMPLIANCE_AGE_LIMIT = "AGE_LIMIT";
  static constexpr const char* COMPLIANCE_INVALID_CLIENT_OR_NETWORK_ERROR = "INVALID_CLIENT_OR_NETWORK_ERROR";

  // --- timers ---
  static constexpr double STATE_READY_TIMEOUT_SEC = 8.0;
  static constexpr double AUTH_GATE_WATCHDOG_SEC = 180.0;
  static constexpr double COMPLIANCE_PROBE_INTERVAL_SEC = 5.0;

  // --- consent and configuration ---
  static constexpr const char* PRIVACY_CONSENT_PATH = "taptap_privacy_consent_v1.json";
  static constexpr std::int64_t PRIVACY_CONSENT_VERSION = 4;
  static constexpr const char* LOCAL_CONFIG_PATH = "assets/data/platform/taptap_client_config.local.json";
  static constexpr const char* FALLBACK_CONFIG_PATH = "assets/data/platform/taptap_client_config.example.json";
  // Keys issued by the platform: they go to the native side only.
  static constexpr std::array<std::string_view, 4> CREDENTIAL_KEYS = {"client_id", "client_token",
                                                                      "client_public_key", "media_key"};
  static constexpr const char* DEFAULT_SCOPE = "public_profile";

  // The built-in client configuration.
  static PlatformClientConfig DEFAULT_CONFIG();
  // The desktop mock account.
  static PlatformAccount MOCK_ACCOUNT();
  static Json DEFAULT_SCOPES() { return Json::array({DEFAULT_SCOPE}); }

  // `data_dir` holds the consent file. A null host is the desktop; a null
  // clock is the process's steady clock. Nothing runs until start().
  explicit TapTapService(std::filesystem::path data_dir, PlatformHost* host = nullptr,
                         const PlatformClock* clock = nullptr);
  ~TapTapService();
  TapTapService(const TapTapService&) = delete;
  TapTapService& operator=(const TapTapService&) = delete;

  // Start-up: configuration, bridge, consent, then the first auth state.
  void start();
  // One frame of the main loop: due timers, then the bridge's queued events in polling mode.
  void process_frame();
  // The clock the timers read.
  double now_sec() const { return _now(); }

  // --- signals, in the platform's order ---
  Signal<const Json&> initialized;
  Signal<const Json&> login_succeeded;
  Signal<const Json&> login_failed;
  Signal<> login_canceled;
  Signal<const Json&> compliance_result;
  Signal<const std::string&, const Json&> event_tracked;
  Signal<const Json&> rewarded_ad_result;
  Signal<const Json&> cloud_save_result;
  Signal<const Json&> leaderboard_result;
  Signal<const Json&> achievement_result;
  Signal<const std::string&, const Json&> auth_state_changed;
  Signal<bool> privacy_consent_changed;

  // --- bridge (taptap_service_bridge.cpp) ---
  // True while a bridge is held.
  bool is_native_bridge_available() const;
  bool is_polling_mode() const { return _mode == BridgeMode::polling; }
  // Whether the per-frame polling runs.
  bool is_polling_enabled() const { return _processing; }
  std::string platform_name() const;

  // --- auth (taptap_service_auth.cpp) ---
  PlatformResult initialize(bool force = false);
  PlatformResult refresh_auth_state(bool force = false);
  PlatformResult login_and_verify(const Json& scopes = DEFAULT_SCOPES());
  PlatformResult login(const Json& scopes = DEFAULT_SCOPES());
  PlatformResult logout();
  PlatformResult logout_and_reset();
  PlatformResult start_compliance(const std::string& user_identifier = "");
  PlatformResult set_user_id(const std::string& user_id, const Json& properties = Json::object());
  PlatformResult clear_user_id();
  PlatformAccount get_current_account();
  bool is_ready() const { return _auth_state == STATE_READY; }
  // Whether a sign-in ever succeeded here: an account is held, or the
  // platform signs in its mock account without a native bridge.
  bool has_signed_in_before();
  AuthState get_auth_state() const { return _auth_state; }
  Json get_auth_payload() const { return _auth_payload; }
  PlatformAccount get_account() const { return _account; }
  bool is_initialized() const { return _initialized; }
  std::string get_last_error() const { return _last_error; }

  // --- consent and configuration (taptap_service_consent.cpp) ---
  bool has_privacy_consent() const { return _privacy_consent; }
  PlatformResult set_privacy_consent_granted(bool granted = true);
  PlatformResult reset_privacy_consent() { return set_privacy_consent_granted(false); }
  bool is_configured() const;
  bool is_cloud_save_feature_enabled() const;
  std::string get_config_source_path() const { return _config_source_path; }
  // The configuration without any credential.
  Json get_public_client_config() const;

  // --- analytics (taptap_service_analytics.cpp) ---
  PlatformResult track_event(const std::string& event_name, const Json& properties = Json::object());
  PlatformResult track_event_capped(const std::string& event_name, const Json& properties = Json::object(), int cap = 3);
  bool is_first_session();
  // Answers whether a run save or an archived life exists; asked once, at the first is_first_session.
  void set_play_history_probe(std::function<bool()> has_played) { _has_played = std::move(has_played); }
  // The door the save facade reports its failures through.
  SaveAnalyticsSink* save_analytics_sink() { return &_save_sink; }

  // --- rewarded ads and wrappers (taptap_service_ads.cpp) ---
  PlatformResult request_rewarded_ad(const std::string& placement, std::int64_t reward_amount = -1);
  PlatformResult cloud_save_list();
  PlatformResult cloud_save_create(const Json& metadata, const std::string& file_path);
  PlatformResult cloud_save_update(const std::string& archive_uuid, const Json& metadata, const std::string& file_path);
  PlatformResult cloud_save_download(const std::string& archive_uuid, const std::string& file_id,
                                     const std::string& destination_path);
  PlatformResult cloud_save_delete(const std::string& archive_uuid);
  PlatformResult leaderboard_submit(const Json& scores);
  PlatformResult leaderboard_my_rank(const std::string& leaderboard_id, const std::string& collection,
                                     const std::string& period_token = "");
  PlatformResult leaderboard_scores(const std::string& leaderboard_id, const std::string& collection,
                                    const std::string& period_token = "", const std::string& next_page_token = "");
  PlatformResult leaderboard_centered(const std::string& leaderboard_id, const std::string& collection,
                                      const std::string& period_token = "", std::int64_t max_count = 0);
  PlatformResult leaderboard_open(const std::string& leaderboard_id, const std::string& collection = "PUBLIC");
  PlatformResult achievement_unlock(const std::string& achievement_id);
  PlatformResult achievement_show();
  PlatformResult achievement_set_toast(bool enabled);

  // --- result records (taptap_service.cpp) ---
  static PlatformResult _make_result(bool ok, std::string_view code, std::string_view message = {});
  static PlatformResult _privacy_required_result();
  static PlatformResult _normalize_bridge_result(const Json& answer, const std::string& fallback_code);
  static PlatformAccount _normalize_account(const Json& answer);
  static std::string _get_account_user_id(const Json& account);
  static Json _normalize_properties(const Json& properties);
  static Json _normalize_scopes(const Json& scopes);

  // --- bridge internals (taptap_service_bridge.cpp) ---
  bool _native_bridge_required() const;
  // Looks the bridge up and holds what it finds.
  void _get_native_bridge();
  bool _get_android_registry_bridge();
  void _refresh_bridge();
  void _connect_bridge_signals();
  bool _bridge_supports(std::string_view op) const;
  Json _call_bridge(std::string_view op, const Json& args = Json::array());
  Json _parse_gateway_json(const Json& answer);
  std::string _list_available_singletons() const;
  void _poll_bridge_events();
  void _dispatch_polled_bridge_event(const Json& event);

  // --- bridge event handlers ---
  void _on_bridge_initialized(const Json& payload);
  void _on_bridge_login_succeeded(const Json& payload);
  void _on_bridge_login_failed(const Json& payload);
  void _on_bridge_login_canceled();
  void _on_bridge_compliance_result(const Json& payload);
  void _on_bridge_rewarded_ad_result(const Json& payload);
  void _on_bridge_cloud_save_result(const Json& payload);
  void _on_bridge_leaderboard_result(const Json& payload);
  void _on_bridge_achievement_result(const Json& payload);

  // --- auth internals (taptap_service_auth.cpp) ---
  void _set_auth_state(const std::string& state, const Json& payload);
  void _update_auth_gate_watchdog();
  void _start_ready_timeout();
  void _on_ready_timeout();
  void _on_auth_gate_watchdog_timeout();
  void _on_compliance_probe_tick();
  Json _continue_after_login(const Json& account, const std::string& source);
  Json _apply_desktop_mock_ready(const std::string& code);
  void _handle_compliance_result(const Json& result);
  bool _is_compliance_enabled() const;
  // The payload of INITIALIZING at start-up and after a grant.
  Json _initializing_payload(bool with_consent) const;

  // --- consent and configuration internals (taptap_service_consent.cpp) ---
  void _load_config();
  static Json _deep_merge(const Json& base, const Json& over);
  void _load_privacy_consent();
  void _save_privacy_consent();
  std::filesystem::path _privacy_consent_path() const { return _data_dir / PRIVACY_CONSENT_PATH; }

  // --- wrappers (taptap_service_ads.cpp) ---
  Json _cloud_save_call(const char* op_name, const char* op, const Json& args);
  Json _leaderboard_call(const char* op_name, const char* op, const Json& args);
  Json _achievement_call(const char* op_name, const char* op, const Json& args);

 private:
  enum class BridgeMode { signal, polling };
  class SaveSink : public SaveAnalyticsSink {
   public:
    explicit SaveSink(TapTapService& owner) : _owner(owner) {}
    void track_event_capped(const std::string& name, const Json& properties, int cap) override {
      _owner.track_event_capped(name, properties, cap);
    }

   private:
    TapTapService& _owner;
  };
  // The checks every wrapper shares after its own; {} when the call may go on.
  Json _wrapper_refusal(const char* op_name, const char* op, const char* desktop_code,
                        const char* desktop_message, const char* missing_code, const char* missing_message);
  double _now() const;

  std::filesystem::path _data_dir;
  std::unique_ptr<PlatformHost> _own_host;
  PlatformHost* _host = nullptr;
  std::unique_ptr<SteadyPlatformClock> _own_clock;
  const PlatformClock* _clock = nullptr;

  // bridge
  SignalBridge* _singleton = nullptr;
  GatewayBridge* _gateway = nullptr;
  BridgeMode _mode = BridgeMode::signal;
  bool _fallback_warned = false;
  bool _processing = false;
  SignalBridge* _connected_singleton = nullptr;
  std::set<std::string> _connected_signals;

  // auth
  AuthState _auth_state = STATE_UNINITIALIZED;
  Json _auth_payload = Json::object();
  Json _account = Json::object();
  bool _initialized = false;
  std::string _last_error;
  bool _auth_ready_sent = false;
  PlatformTimer _watchdog{AUTH_GATE_WATCHDOG_SEC};
  PlatformTimer _probe{COMPLIANCE_PROBE_INTERVAL_SEC, true};
  PlatformTimer _ready_timeout{STATE_READY_TIMEOUT_SEC};
  bool _ready_timeout_started = false;

  // consent and configuration
  bool _privacy_consent = false;
  Json _config = Json::object();
  std::string _config_source_path;

  // analytics
  std::map<std::string, int> _capped_counts;
  int _first_session = -1;  // unset, 0 or 1
  std::function<bool()> _has_played;
  SaveSink _save_sink{*this};
};

}  // namespace xianlu
