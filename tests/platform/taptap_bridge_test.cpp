// Finding the bridge, its two call modes, answer normalising and polling.

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"

namespace xianlu {
namespace {

using test::PlatformRig;

TEST(TapTapBridgeResults, NormalisingAnswersKeepsWhatTheBridgeSent) {
  struct Case {
    const char* what;
    Json answer;
    Json expected;
  };
  // The text fb is the caller's fallback code. It fills in a missing code but not an empty one, a
  // difference the compliance verdicts depend on: an empty code with ok true is a success there,
  // an absent one is an error. A plain 7 is wrapped under value, while null adds no value key.
  const Case cases[] = {
      {"record without ok or code", Json{{"extra", 3}}, Json{{"extra", 3}, {"ok", true}, {"code", "fb"}}},
      {"explicit failure kept", Json{{"ok", false}, {"code", "E1"}}, Json{{"ok", false}, {"code", "E1"}}},
      {"empty code stays empty", Json{{"ok", true}, {"code", ""}}, Json{{"ok", true}, {"code", ""}}},
      {"plain value", Json(7), Json{{"ok", true}, {"code", "fb"}, {"value", 7}}},
      {"null answer", Json(), Json{{"ok", true}, {"code", "fb"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(TapTapService::_normalize_bridge_result(c.answer, "fb"), c.expected) << c.what;
}

TEST(TapTapBridgeResults, AccountsScopesAndProperties) {
  Json only_sdk = TapTapService::_normalize_account(Json{{"openId", "o1"}, {"unionId", "u1"}});
  EXPECT_EQ(only_sdk["open_id"], "o1");
  EXPECT_EQ(only_sdk["union_id"], "u1");
  // With both spellings present, open_id wins and openId does not overwrite it.
  Json both = TapTapService::_normalize_account(Json{{"openId", "o1"}, {"open_id", "own"}});
  EXPECT_EQ(both["open_id"], "own");
  EXPECT_EQ(TapTapService::_normalize_account(Json("text")), Json::object());
  // The lookup also accepts a raw account that has only the SDK spelling, so callers need not
  // normalise first. Without any id it gives an empty string.
  EXPECT_EQ(TapTapService::_get_account_user_id(Json{{"openId", "o2"}}), "o2");
  EXPECT_EQ(TapTapService::_get_account_user_id(Json::object()), "");

  const Json public_profile = Json::array({"public_profile"});
  EXPECT_EQ(TapTapService::_normalize_scopes(Json::array()), public_profile);
  EXPECT_EQ(TapTapService::_normalize_scopes(Json::array({"", ""})), public_profile);
  // Empty entries are dropped and the number 5 becomes the text 5. A list with nothing left, as in
  // the two cases above, falls back to public_profile, so a login is not asked for with no scope
  // at all.
  EXPECT_EQ(TapTapService::_normalize_scopes(Json::array({"a", "", 5})), Json::array({"a", "5"}));
  EXPECT_EQ(TapTapService::_normalize_properties(Json::array({1})), Json::object());
}

TEST(TapTapBridgeDiscovery, DesktopWithoutSingletonNeverReachesTheGateway) {
  PlatformRig rig("Linux");
  rig.with_gateway();
  LogCapture cap;
  TapTapService& tap = rig.make();
  tap.start();
  // The gateway is present, so a lookup would have found it. Zero lookups shows that desktop does
  // not even try.
  EXPECT_EQ(rig.host.class_lookups, 0);
  EXPECT_FALSE(tap.is_native_bridge_available());
  EXPECT_TRUE(cap.contains("TapTapDiag bridge lookup has_singleton=false listed=false"));
}

TEST(TapTapBridgeDiscovery, SingletonWithoutInitializeIsPassedOverForTheGateway) {
  PlatformRig rig;
  rig.with_singleton();
  // The singleton object stays registered, but without initialize it does not count as a bridge,
  // and discovery goes on to the gateway.
  rig.singleton.methods.erase("initialize");
  rig.with_gateway();
  LogCapture cap;
  TapTapService& tap = rig.make();
  tap.start();
  EXPECT_TRUE(tap.is_native_bridge_available());
  // The gateway delivers no signals, so choosing it also switches the service to polling for
  // events.
  EXPECT_TRUE(tap.is_polling_mode());
  EXPECT_TRUE(tap.is_polling_enabled());
  EXPECT_TRUE(cap.contains("TapTapService: Engine singleton exists but exposes no bridge methods; using static gateway."));
  EXPECT_TRUE(cap.contains("TapTapDiag bridge source=static_gateway"));
  EXPECT_EQ(cap.count("TapTapService: using Android plugin-registry fallback for TapTapBridge."), 1);
  // Repeated discovery prints the lookup again but warns about the fallback once.
  tap.cloud_save_list();
  EXPECT_EQ(cap.count("TapTapService: using Android plugin-registry fallback for TapTapBridge."), 1);
}

TEST(TapTapBridgeDiscovery, GatewayLookupWithPendingExceptionGivesNoBridge) {
  PlatformRig rig;
  rig.with_gateway();
  // The gateway class itself is available, but an exception is already pending when the lookup is
  // judged. The lookup then counts as failed and its result is not used.
  rig.host.pending_exception = "ClassNotFoundException";
  LogCapture cap;
  TapTapService& tap = rig.make();
  tap.start();
  EXPECT_FALSE(tap.is_native_bridge_available());
  EXPECT_TRUE(cap.contains("TapTapService: TapTapBridge gateway lookup failed: ClassNotFoundException"));
}

TEST(TapTapBridgeCalls, GatewayAnswersAreParsedOrFailClosed) {
  PlatformRig rig;
  rig.with_gateway();
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  ASSERT_TRUE(tap.is_polling_mode());
  // Text that does not parse becomes a failure with its own code, not a plain value wrapped as ok.
  rig.gateway.answers["achievement_show_json"] = "not json";
  EXPECT_EQ(tap.achievement_show()["code"], "gateway_invalid_json");
  rig.gateway.answers["achievement_show_json"] = "[]";
  // The sink ties the fake to the host's pending exception, so the raise below shows up there. The
  // answer [] would parse, which shows that the exception outranks the answer.
  rig.gateway.exception_sink = &rig.host.pending_exception;
  rig.gateway.raise = "NullPointerException";
  Json failed = tap.achievement_show();
  EXPECT_EQ(failed["code"], "gateway_java_exception");
  EXPECT_EQ(failed["message"], "NullPointerException");
  // An operation the gateway table lacks fails instead of passing as issued.
  Json missing = tap._call_bridge("no_such_operation");
  EXPECT_FALSE(missing["ok"].get<bool>());
  EXPECT_EQ(missing["code"], "bridge_method_missing");
}

TEST(TapTapBridgeCalls, RecordsAndListsTravelAsJsonTextToTheGateway) {
  PlatformRig rig;
  rig.with_gateway();
  rig.dirs.write_local(test::CONFIGURED);
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  ASSERT_GE(rig.gateway.count_calls("initialize_json"), 1);
  // Initialize need not be the first gateway call, so one other call may come before it. If start
  // gains a second earlier call, this choice picks the wrong arguments.
  const Json& init_args = rig.gateway.calls[0].method == "initialize_json" ? rig.gateway.calls[0].args
                                                                           : rig.gateway.calls[1].args;
  ASSERT_TRUE(init_args[0].is_string());
  EXPECT_EQ(Json::parse(init_args[0].get<std::string>())["client_id"], "cid-7f3a");
  tap.leaderboard_submit(Json::array({Json{{"leaderboard_id", "b"}, {"score", 3}}}));
  const test::BridgeCall& submit = rig.gateway.calls.back();
  EXPECT_EQ(submit.method, "leaderboard_submit_json");
  // The first [0] is the argument, which is JSON text; after parsing, the second [0] is the first
  // score in the list.
  EXPECT_EQ(Json::parse(submit.args[0].get<std::string>())[0]["score"], 3);
}

TEST(TapTapBridgePolling, SixteenEventsAFrameAndNonRecordsCount) {
  PlatformRig rig;
  rig.with_gateway();
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  int results = 0;
  tap.cloud_save_result.connect([&](const Json&) { ++results; });
  // Nineteen real events plus the nameless one pushed to the front make twenty, more than the 16
  // one frame takes.
  for (int i = 0; i < 19; ++i) rig.gateway.queue_event("cloud_save_result", Json{{"op", "list"}});
  rig.gateway.queue.push_front("[]");  // dispatched as a nameless event
  // Polls made before this point must not enter the counts below.
  rig.gateway.polls = 0;
  tap.process_frame();
  EXPECT_EQ(rig.gateway.polls, 16);
  // The nameless event uses one of the 16 polls without reaching a handler, so 15 results arrive
  // and 4 events wait for the next frame.
  EXPECT_EQ(results, 15);
  tap.process_frame();
  EXPECT_EQ(results, 19);
  EXPECT_EQ(rig.gateway.polls, 16 + 5);  // four events, then the empty answer ends the frame
}

TEST(TapTapBridgePolling, SignalModeEventsReachTheSameHandlers) {
  PlatformRig rig;
  rig.with_singleton();
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  EXPECT_FALSE(tap.is_polling_enabled());
  std::vector<Json> got;
  tap.leaderboard_result.connect([&](const Json& r) { got.push_back(r); });
  rig.singleton.emit("leaderboard_result", Json{{"op", "submit"}});
  // Unlike a plain answer to a call, which is wrapped under value, an event payload that is not a
  // record is dropped, so only one result arrives.
  rig.singleton.emit("leaderboard_result", Json("not a record"));
  ASSERT_EQ(got.size(), 1u);
  // The event sent neither ok nor code. Normalising adds them, with the event's own name as the
  // fallback code.
  EXPECT_EQ(got[0]["code"], "leaderboard_result");
  EXPECT_TRUE(got[0]["ok"].get<bool>());
}

}  // namespace
}  // namespace xianlu
