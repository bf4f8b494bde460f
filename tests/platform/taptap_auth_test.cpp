// The auth and compliance state machine: desktop mock, Android initialise
// and login, the compliance verdicts and the three timers.

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"

namespace xianlu {
namespace {

using test::AuthRecorder;
using test::EventRecorder;
using test::PlatformRig;

TEST(TapTapAuthDesktop, StartWithConsentReachesReadyWithTheMockAccount) {
  PlatformRig rig("Linux");
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  // Both recorders are attached before start, because the states and events checked below are
  // emitted during that call.
  AuthRecorder auth(tap);
  EventRecorder events(tap);
  tap.start();
  ASSERT_EQ(auth.states, (std::vector<std::string>{"INITIALIZING", "READY"}));
  // The INITIALIZING payload carries no code; the first code of the launch comes with READY.
  EXPECT_FALSE(auth.payloads[0].contains("code"));
  EXPECT_EQ(auth.payloads[0]["native_bridge"], false);
  EXPECT_EQ(auth.payloads[1]["code"], "desktop_mock_ready");
  EXPECT_EQ(auth.payloads[1]["mock"], true);
  EXPECT_EQ(auth.payloads[1]["account"], TapTapService::MOCK_ACCOUNT());
  EXPECT_EQ(tap.get_account()["open_id"], "desktop_mock_open_id");
  ASSERT_EQ(events.count("taptap_auth_ready"), 1);

  // Logging out and back in: READY again, and the ready event stays sent once.
  tap.logout_and_reset();
  // Logging out clears the account but leaves the service initialised. That is why
  // refresh_auth_state can bring it back to READY without another start.
  EXPECT_EQ(tap.get_auth_state(), "LOGIN_REQUIRED");
  EXPECT_EQ(auth.last_code(), "desktop_mock_logged_out");
  EXPECT_EQ(tap.get_account(), Json::object());
  EXPECT_TRUE(tap.is_initialized());
  Json back = tap.refresh_auth_state();
  EXPECT_EQ(back["code"], "desktop_mock_ready");
  EXPECT_EQ(tap.get_auth_state(), "READY");
  EXPECT_EQ(tap.get_account(), TapTapService::MOCK_ACCOUNT());
  EXPECT_EQ(events.count("taptap_auth_ready"), 1);

  // Already ready: answered at once, nothing emitted.
  const size_t before = auth.states.size();
  EXPECT_EQ(tap.refresh_auth_state()["code"], "already_ready");
  EXPECT_EQ(auth.states.size(), before);
  EXPECT_EQ(tap.login_and_verify()["code"], "already_ready");
}

TEST(TapTapAuthDesktop, NoCredentialsStillReadyAndNoConsentWaits) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  AuthRecorder auth(tap);
  // With no consent file, launch stops at PRIVACY_REQUIRED and INITIALIZING is not entered. The
  // client configuration is absent as well, but the desktop mock does not need it.
  tap.start();
  EXPECT_EQ(auth.states, std::vector<std::string>{"PRIVACY_REQUIRED"});
  // Calling initialize directly does not get round the missing consent.
  EXPECT_EQ(tap.initialize()["code"], "privacy_consent_required");
  // The grant runs the held-back initialisation itself, so its return value is already the ready
  // answer.
  Json granted = tap.set_privacy_consent_granted(true);
  EXPECT_EQ(granted["code"], "desktop_mock_ready");
  EXPECT_EQ(tap.get_auth_state(), "READY");
  EXPECT_EQ(tap.get_last_error(), "");
  // The grant's INITIALIZING carries the consent.
  EXPECT_EQ(auth.payloads[auth.payloads.size() - 2]["privacy_consent"], true);
}

TEST(TapTapAuthAndroid, MissingConfigAndMissingBridgeAreErrors) {
  {
    PlatformRig rig;
    rig.dirs.write_consent(test::CONSENT_V4);
    TapTapService& tap = rig.make();
    tap.start();
    EXPECT_EQ(tap.get_auth_state(), "ERROR");
    // This rig has no bridge either, yet the code is missing_config, so the configuration is
    // checked before the bridge is judged missing.
    EXPECT_EQ(tap.get_auth_payload()["code"], "missing_config");
    EXPECT_EQ(tap.get_last_error(), "TapTap client config is missing client_id or client_token.");
  }
  {
    PlatformRig rig;
    rig.dirs.write_consent(test::CONSENT_V4);
    rig.dirs.write_local(test::CONFIGURED);
    TapTapService& tap = rig.make();
    // The capture has to exist before start, since the warning is logged during that call.
    LogCapture cap;
    tap.start();
    Json p = tap.get_auth_payload();
    EXPECT_EQ(p["code"], "missing_native_bridge");
    EXPECT_EQ(p["diagnostics"]["os_name"], "Android");
    EXPECT_EQ(p["diagnostics"]["configured"], true);
    // The diagnostics list the singletons the engine does offer. Here that is one unrelated entry,
    // so total is 1 while tap_bridge is false.
    EXPECT_EQ(p["diagnostics"]["singletons"], "total=1 tap_bridge=false list=[AudioServer]");
    EXPECT_TRUE(cap.contains("TapTapService: TapTapBridge native singleton is missing on Android."));
    // The ERROR state does not colour the wrappers: a leaderboard call still answers with its own
    // missing-bridge code.
    EXPECT_EQ(tap.leaderboard_submit(Json::array())["code"], "leaderboard_bridge_missing");
  }
}

// An Android start in signal mode with a cached account, left in COMPLIANCE_CHECKING.
struct SignalRig : PlatformRig {
  // All answers must be in place before started runs. A single start call initialises, reads the
  // cached account and begins compliance, so an answer set later comes too late for it.
  SignalRig() {
    with_singleton();
    dirs.write_consent(test::CONSENT_V4);
    dirs.write_local(test::CONFIGURED);
    singleton.answers["initialize"] = Json{{"ok", true}};
    singleton.answers["get_current_account"] = Json{{"openId", "player-open-1"}, {"name", "云游客"}};
    singleton.answers["start_compliance"] = Json{{"ok", true}};
  }
  // The recorder goes in between make and start; attached after start it would miss the states
  // launch passes through.
  TapTapService& started() {
    TapTapService& t = make();
    auth = std::make_unique<AuthRecorder>(t);
    t.start();
    return t;
  }
  // The recorder is built on the service. As a member of the derived struct it is destroyed before
  // the base rig.
  std::unique_ptr<AuthRecorder> auth;
};

TEST(TapTapAuthCompliance, VerdictsMoveTheStateByTheTable) {
  struct Case {
    Json verdict;
    const char* state;
    const char* code;
    const char* message;
    // The state alone does not tell what happens to the account: EXITED, SWITCH_ACCOUNT and
    // TOKEN_EXPIRED all end in LOGIN_REQUIRED, but only the last two drop it.
    bool keeps_account;
  };
  // READY needs an ok of true that the bridge sent, plus a code that is LOGIN_SUCCESS or present
  // and empty. With the code absent, {ok: true} falls to native_compliance_result and ERROR.
  // Normalising fills in a missing ok as true, so judging the filled-in record would wrongly let
  // {code: LOGIN_SUCCESS} through.
  const Case cases[] = {
      {Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}}, "READY", "compliance_login_success", "", true},
      {Json{{"ok", true}, {"code", ""}}, "READY", "compliance_login_success", "", true},
      {Json{{"code", "EXITED"}}, "LOGIN_REQUIRED", "compliance_exited", "实名认证流程已退出。", true},
      {Json{{"code", "SWITCH_ACCOUNT"}}, "LOGIN_REQUIRED", "compliance_switch_account", "请重新登录 TapTap 账号。",
       false},
      {Json{{"code", "TOKEN_EXPIRED"}}, "LOGIN_REQUIRED", "compliance_token_expired", "登录已过期，请重新登录。", false},
      {Json{{"code", "PERIOD_RESTRICT"}}, "BLOCKED", "PERIOD_RESTRICT", "当前时段无法进入游戏。", true},
      {Json{{"code", "AGE_LIMIT"}}, "BLOCKED", "AGE_LIMIT", "当前账号未满足 TapTap 合规游玩条件。", true},
      {Json{{"code", "AGE_RESTRICT"}}, "BLOCKED", "AGE_RESTRICT", "当前账号未满足 TapTap 合规游玩条件。", true},
      {Json{{"code", "REAL_NAME_STOP"}}, "BLOCKED", "REAL_NAME_STOP", "实名认证未完成，暂时无法进入游戏。", true},
      {Json{{"code", "INVALID_CLIENT_OR_NETWORK_ERROR"}}, "ERROR", "INVALID_CLIENT_OR_NETWORK_ERROR",
       "实名认证网络或客户端配置异常，请稍后重试。", true},
      {Json{{"code", "OPEN_ALERT_TIP"}}, "COMPLIANCE_CHECKING", "OPEN_ALERT_TIP", "请完成 TapTap 实名认证提示。", true},
      // Fail closed: an unknown code, a success without an `ok` the SDK sent, no code at all.
      {Json{{"ok", true}, {"code", "SOMETHING_NEW"}}, "ERROR", "SOMETHING_NEW", "", true},
      {Json{{"code", "LOGIN_SUCCESS"}}, "ERROR", "LOGIN_SUCCESS", "", true},
      {Json{{"ok", false}, {"code", "LOGIN_SUCCESS"}}, "ERROR", "LOGIN_SUCCESS", "", true},
      {Json{{"ok", true}}, "ERROR", "native_compliance_result", "", true},
  };
  // Each row gets its own rig, so every verdict is applied from COMPLIANCE_CHECKING and not from
  // the state the previous row left.
  for (const Case& c : cases) {
    SignalRig rig;
    TapTapService& tap = rig.started();
    ASSERT_EQ(tap.get_auth_state(), "COMPLIANCE_CHECKING") << c.verdict.dump();
    rig.singleton.emit("compliance_result", c.verdict);
    EXPECT_EQ(tap.get_auth_state(), c.state) << c.verdict.dump();
    EXPECT_EQ(tap.get_auth_payload()["code"], c.code) << c.verdict.dump();
    EXPECT_EQ(json::get_string(tap.get_auth_payload(), "message"), c.message) << c.verdict.dump();
    EXPECT_EQ(tap.get_account().empty(), !c.keeps_account) << c.verdict.dump();
    // The ok that came with the verdict is not passed on for errors. The SOMETHING_NEW row arrives
    // with ok true and must still end with ok false.
    if (std::string(c.state) == "ERROR") {
      EXPECT_FALSE(tap.get_auth_payload()["ok"].get<bool>()) << c.verdict.dump();
    }
  }
}

TEST(TapTapAuthCompliance, VerdictDuringPlayBlocksAndAlertRenewsTheWatchdog) {
  SignalRig rig;
  TapTapService& tap = rig.started();
  rig.singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}});
  ASSERT_EQ(tap.get_auth_state(), "READY");
  EXPECT_EQ(tap.get_account()["open_id"], "player-open-1");
  // READY is not final. A restriction that arrives during play moves the state to BLOCKED with no
  // new login in between.
  rig.singleton.emit("compliance_result", Json{{"code", "DURATION_LIMIT"}});
  EXPECT_EQ(tap.get_auth_state(), "BLOCKED");
  EXPECT_EQ(tap.get_auth_payload()["message"], "今日可游玩时长已达上限。");

  SignalRig alert;
  TapTapService& t2 = alert.started();
  // 170 s is 10 s short of the 180 s limit, so the alert arrives while the first wait is still
  // running.
  alert.clock.now += 170;
  alert.singleton.emit("compliance_result", Json{{"code", "OPEN_ALERT_TIP"}});
  // Counted after the alert has been handled, so the comparison at the end shows that the timeout
  // itself emitted a further change.
  const size_t changes = alert.auth->states.size();
  EXPECT_EQ(alert.auth->states.back(), "COMPLIANCE_CHECKING");
  alert.clock.now += 170;  // 340 s since the first entry, 170 s since the alert
  t2.process_frame();
  EXPECT_EQ(t2.get_auth_state(), "COMPLIANCE_CHECKING");
  // This makes 170 + 10 = 180 s since the alert. Reaching the limit is enough; it need not be
  // exceeded. The check runs in process_frame, so moving the clock changes nothing until a frame
  // is processed.
  alert.clock.now += 10;
  t2.process_frame();
  EXPECT_EQ(t2.get_auth_state(), "ERROR");
  EXPECT_EQ(t2.get_auth_payload()["code"], "auth_gate_timeout");
  EXPECT_GT(alert.auth->states.size(), changes);
}

TEST(TapTapAuthTimers, LoginWatchdogReadyTimeoutAndProbe) {
  // 180 s in LOGGING_IN.
  {
    SignalRig rig;
    // This replaces the cached account SignalRig prepared. With no account to check, start stops
    // at LOGIN_REQUIRED and login_and_verify has something to do.
    rig.singleton.answers["get_current_account"] = Json::object();
    rig.singleton.answers["login"] = Json{{"ok", true}};
    TapTapService& tap = rig.started();
    ASSERT_EQ(tap.get_auth_state(), "LOGIN_REQUIRED");
    EventRecorder events(tap);
    tap.login_and_verify();
    ASSERT_EQ(tap.get_auth_state(), "LOGGING_IN");
    // The two steps fall on either side of the limit: 179.9 s keeps LOGGING_IN, and 180.1 s gives
    // the error.
    rig.clock.now += 179.9;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_state(), "LOGGING_IN");
    rig.clock.now += 0.2;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_state(), "ERROR");
    EXPECT_EQ(tap.get_auth_payload()["code"], "auth_gate_timeout");
    EXPECT_EQ(tap.get_auth_payload()["message"], "TapTap 登录或实名认证长时间未响应，可重试或离线进入。");
    EXPECT_EQ(events.count("taptap_auth_gate_timeout"), 1);
    // A login then succeeds through the bridge event.
    rig.singleton.emit("login_succeeded", Json{{"openId", "player-open-2"}});
    // The timeout error is not a dead end: a late login event leads from ERROR on to the
    // compliance check.
    EXPECT_EQ(tap.get_auth_state(), "COMPLIANCE_CHECKING");
    rig.singleton.emit("login_succeeded", Json{{"name", "无名"}});
    // A success event without an open id is not accepted as a login, since there is no user to run
    // compliance for.
    EXPECT_EQ(tap.get_auth_payload()["code"], "missing_open_id");
  }
  // The ready timeout belongs to launch: 8 s in INITIALIZING is an error, a later grant is not timed.
  {
    PlatformRig rig;
    rig.with_gateway();
    rig.dirs.write_consent(test::CONSENT_V4);
    rig.dirs.write_local(test::CONFIGURED);
    // Through the gateway, an ok answer only means that initialisation was queued. The service
    // then waits for an initialized event; none is queued in this block, so the wait runs out at
    // exactly 8 s.
    rig.gateway.answers["initialize_json"] = R"({"ok": true})";
    TapTapService& tap = rig.make();
    tap.start();
    ASSERT_EQ(tap.get_auth_payload()["code"], "initialize_queued");
    rig.clock.now += 8.0;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_payload()["code"], "init_timeout");
  }
  {
    PlatformRig rig;
    rig.with_gateway();
    rig.dirs.write_local(test::CONFIGURED);
    rig.gateway.answers["initialize_json"] = R"({"ok": true})";
    TapTapService& tap = rig.make();
    tap.start();
    // 9 s is past the 8 s limit, but the service is waiting for the player's consent and not for
    // the SDK, so no timeout is raised.
    rig.clock.now += 9.0;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_state(), "PRIVACY_REQUIRED");
    tap.set_privacy_consent_granted(true);
    EXPECT_EQ(tap.get_auth_payload()["code"], "initialize_queued");
    rig.clock.now += 60.0;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_state(), "INITIALIZING");
    // The queued initialisation finishes by its event; the cached account then goes to compliance.
    rig.gateway.answers["get_current_account_json"] = R"({"openId": "player-open-3"})";
    rig.gateway.queue_event("initialized", Json{{"ok", true}});
    // One frame polls the event, finishes initialisation, reads the cached account and enters
    // compliance. The account answer therefore has to be set before this call.
    tap.process_frame();
    ASSERT_EQ(tap.get_auth_state(), "COMPLIANCE_CHECKING");
    // The probe finds an access token after 5 s.
    rig.gateway.answers["compliance_probe_json"] = R"({"has_access_token": true, "age_range": 18})";
    EventRecorder events(tap);
    // No verdict event is queued, so only the probe can end the wait. It is due once 5 s are
    // reached, and a token found counts like a successful login.
    rig.clock.now += 5.0;
    tap.process_frame();
    EXPECT_EQ(tap.get_auth_state(), "READY");
    EXPECT_EQ(tap.get_auth_payload()["code"], "compliance_login_success");
    ASSERT_EQ(events.count("taptap_compliance_recovered_by_poll"), 1);
    // Index 0 is right only while the recovery event is the first one sent after the recorder was
    // attached.
    EXPECT_EQ(events.props[0]["age_range"], 18);
  }
}

TEST(TapTapAuthCompliance, CappedEventsOfTheFlow) {
  SignalRig rig;
  TapTapService& tap = rig.started();
  EventRecorder events(tap);
  // An alert leaves the state in COMPLIANCE_CHECKING, so all eight verdicts are handled alike. Six
  // are recorded: this event has a cap of 6 instead of the default three, and the cap limits the
  // analytics, not the handling of verdicts.
  for (int i = 0; i < 8; ++i) rig.singleton.emit("compliance_result", Json{{"code", "OPEN_ALERT_TIP"}});
  EXPECT_EQ(events.count("taptap_compliance_result"), 6);
}

}  // namespace
}  // namespace xianlu
