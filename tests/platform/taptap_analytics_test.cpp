// Analytics under the consent and cap rules, rewarded ads and the gated
// wrappers of cloud archives, leaderboards and achievements.

#include <gtest/gtest.h>

#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "state/platform_sink.h"

namespace xianlu {
namespace {

using test::EventRecorder;
using test::PlatformRig;

// No consent file is written, so the service starts without consent. The empty name is refused
// before consent is looked at: both conditions hold on the first call, and the answer is
// empty_event_name, not the privacy code.
TEST(TapTapAnalytics, ConsentEmptyNamesAndTheDesktopNoop) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  tap.start();
  EventRecorder events(tap);
  EXPECT_EQ(tap.track_event("")["code"], "empty_event_name");
  EXPECT_EQ(tap.track_event("choice_made")["code"], "track_event_suppressed_privacy");
  EXPECT_TRUE(events.names.empty());
  tap.set_privacy_consent_granted(true);
  // The grant sends events of its own, privacy_agreed among them. Unless both lists are cleared
  // here, the exact comparison of names below fails and props[0] belongs to another event.
  events.names.clear();
  events.props.clear();
  // An array is not a record, so the properties become an empty object and the event still goes
  // out. On desktop the answer is a noop marked as mock, yet recorders do see the event.
  Json r = tap.track_event("choice_made", Json::array({1}));
  EXPECT_EQ(r["code"], "track_event_noop");
  EXPECT_EQ(r["mock"], true);
  ASSERT_EQ(events.names, std::vector<std::string>{"choice_made"});
  EXPECT_EQ(events.props[0], Json::object());
}

TEST(TapTapAnalytics, CapsCountEveryAskIncludingSuppressedOnes) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  tap.start();
  EventRecorder events(tap);
  // These calls pass no cap, which means a cap of three. Each is suppressed for lack of consent
  // but still uses up one of the three.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tap.track_event_capped("save_failed", Json{{"target", "profile"}})["code"],
              "track_event_suppressed_privacy");
  tap.set_privacy_consent_granted(true);
  // This is the fourth ask for the name, so it is refused although consent now holds. Nothing was
  // let through before either, hence a recorded count of 0.
  EXPECT_EQ(tap.track_event_capped("save_failed")["code"], "track_event_cap_reached");
  EXPECT_EQ(events.count("save_failed"), 0);

  // Another name starts its own count. Asks one to three pass, the fourth is over the default cap,
  // and the fifth passes again further down because it brings a cap of 9.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tap.track_event_capped("save_degraded")["code"], "track_event_noop");
  EXPECT_EQ(tap.track_event_capped("save_degraded")["code"], "track_event_cap_reached");
  EXPECT_EQ(events.count("save_degraded"), 3);
  // The count is per name whatever cap a call passes.
  EXPECT_EQ(tap.track_event_capped("save_degraded", Json::object(), 9)["code"], "track_event_noop");
}

TEST(TapTapAnalytics, SinksOfTheSaveFacadeAndTheRunStateMeetTheRules) {
  PlatformRig rig("Linux");
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  EventRecorder events(tap);
  // Five asks against an explicit cap of 3 leave three recorded events. Consent was read from the
  // file at start, so the cap alone holds back the other two.
  for (int i = 0; i < 5; ++i) tap.save_analytics_sink()->track_event_capped("save_failed", Json::object(), 3);
  EXPECT_EQ(events.count("save_failed"), 3);
  // The handler is installed through a static call and holds a reference to this test's service.
  // It has to be cleared before the test ends, or a later use of PlatformSink would call into a
  // service whose rig is gone.
  PlatformSink::set_track_event_handler([&](const std::string& n, const Json& p) { return tap.track_event(n, p); });
  EXPECT_EQ(PlatformSink::track_event("choice_made", Json{{"choice_index", 1}})["code"], "track_event_noop");
  // The handler stays installed after consent is withdrawn. Each call still goes through
  // track_event, which checks consent anew, so the second choice_made is suppressed and the count
  // stays at 1.
  tap.reset_privacy_consent();
  EXPECT_EQ(PlatformSink::track_event("choice_made", Json::object())["code"], "track_event_suppressed_privacy");
  PlatformSink::set_track_event_handler(nullptr);
  EXPECT_EQ(events.count("choice_made"), 1);
}

TEST(TapTapAnalytics, FirstSessionIsFixedAtTheFirstAsk) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  bool played = false;
  int asked = 0;
  // The probe reads played by reference, so a second run would see the changed value. The answer
  // needs no start call beforehand.
  tap.set_play_history_probe([&] {
    ++asked;
    return played;
  });
  EXPECT_TRUE(tap.is_first_session());
  // From here a fresh probe would report earlier play and turn the answer to false. The result
  // must stay true with asked at 1, which shows the first answer is kept rather than worked out
  // again.
  played = true;
  EXPECT_TRUE(tap.is_first_session());
  EXPECT_EQ(asked, 1);
}

TEST(TapTapAds, DesktopMockGrantsAtOnceAndEveryAnswerIsEmitted) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  tap.start();
  std::vector<Json> emitted;
  tap.rewarded_ad_result.connect([&](const Json& r) { emitted.push_back(r); });
  EXPECT_EQ(tap.request_rewarded_ad("character_setup_sand")["code"], "privacy_consent_required");
  tap.set_privacy_consent_granted(true);
  // An amount of -1 does not reach the result: the placement's default of 15 is used. The later
  // call passes 12 and gets 12 back.
  Json setup = tap.request_rewarded_ad("character_setup_sand", -1);
  EXPECT_EQ(setup, (Json{{"ok", true},
                         {"code", "reward_verified"},
                         {"mock", true},
                         {"provider", "desktop_mock_ad"},
                         {"placement", "character_setup_sand"},
                         {"reward_name", "轮回沙"},
                         {"reward_amount", 15}}));
  EXPECT_EQ(tap.request_rewarded_ad("ending_sand_double", 12)["reward_amount"], 12);
  EXPECT_EQ(tap.request_rewarded_ad("")["code"], "empty_ad_placement");
  // Four requests give four emissions: the consent refusal, two grants and the refusal of the
  // empty placement. A listener therefore has to read the code and cannot take an emission as a
  // reward.
  ASSERT_EQ(emitted.size(), 4u);
  EXPECT_EQ(emitted[3]["code"], "empty_ad_placement");
}

TEST(TapTapAds, AndroidWithoutBridgeAndBridgeEvents) {
  PlatformRig rig;
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  // Consent holds, but this Android rig has neither a singleton nor a gateway. The desktop mock
  // must not step in here, since it would hand out rewards on a device without showing an ad.
  EXPECT_EQ(tap.request_rewarded_ad("character_setup_sand")["code"], "rewarded_ad_unavailable");

  PlatformRig with_bridge;
  with_bridge.with_singleton();
  with_bridge.dirs.write_consent(test::CONSENT_V4);
  TapTapService& t2 = with_bridge.make();
  t2.start();
  std::vector<Json> emitted;
  t2.rewarded_ad_result.connect([&](const Json& r) { emitted.push_back(r); });
  // The return value says only that the native side was called. The reward arrives later as an
  // event, so nothing may have been emitted yet.
  EXPECT_EQ(t2.request_rewarded_ad("character_setup_sand")["code"], "native_rewarded_ad_called");
  EXPECT_TRUE(emitted.empty());
  with_bridge.singleton.emit("rewarded_ad_result", Json{{"code", "reward_verified"}, {"reward_amount", 15}});
  // The next native result arrives after consent is withdrawn. It is still emitted, but its code
  // is replaced by privacy_consent_required, so a late reward_verified does not reach the listener
  // as a reward.
  t2.reset_privacy_consent();
  with_bridge.singleton.emit("rewarded_ad_result", Json{{"code", "reward_verified"}});
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_EQ(emitted[0]["code"], "reward_verified");
  EXPECT_EQ(emitted[1]["code"], "privacy_consent_required");
  // Cloud results still arrive after consent is gone.
  int cloud = 0;
  t2.cloud_save_result.connect([&](const Json&) { ++cloud; });
  with_bridge.singleton.emit("cloud_save_result", Json{{"op", "list"}});
  EXPECT_EQ(cloud, 1);
}

TEST(TapTapWrappers, RefusalsByPlatformConsentAndSwitch) {
  struct Case {
    const char* os;
    bool consent;
    bool cloud_off;
    const char* cloud;
    const char* board;
    const char* achievement;
  };
  // The rows also pin the order of the checks. Row three is a desktop without consent and gets the
  // privacy code, so consent comes before platform. Row four lacks consent too, yet its cloud
  // calls report the switch, so the cloud switch comes before consent.
  const Case cases[] = {
      {"Linux", true, false, "cloud_save_unavailable_desktop", "leaderboard_unavailable_desktop",
       "achievement_unavailable_desktop"},
      {"Android", true, false, "cloud_save_bridge_missing", "leaderboard_bridge_missing", "achievement_bridge_missing"},
      {"Linux", false, false, "privacy_consent_required", "privacy_consent_required", "privacy_consent_required"},
      {"Linux", false, true, "cloud_save_disabled_by_config", "privacy_consent_required", "privacy_consent_required"},
  };
  for (const Case& c : cases) {
    PlatformRig rig(c.os);
    if (c.consent) rig.dirs.write_consent(test::CONSENT_V4);
    if (c.cloud_off) rig.dirs.write_local(R"({"features": {"cloud_save": false}})");
    TapTapService& tap = rig.make();
    tap.start();
    for (const Json& r : {tap.cloud_save_list(), tap.cloud_save_create(Json::object(), "/tmp/p"),
                          tap.cloud_save_update("u", Json::object(), "/tmp/p"), tap.cloud_save_download("u", "f", "/d"),
                          tap.cloud_save_delete("u")})
      EXPECT_EQ(r["code"], c.cloud) << c.os;
    for (const Json& r : {tap.leaderboard_submit(Json::array()), tap.leaderboard_my_rank("b", "PUBLIC"),
                          tap.leaderboard_scores("b", "PUBLIC"), tap.leaderboard_centered("b", "PUBLIC"),
                          tap.leaderboard_open("b")})
      EXPECT_EQ(r["code"], c.board) << c.os;
    for (const Json& r : {tap.achievement_unlock("total_0"), tap.achievement_show(), tap.achievement_set_toast(true)})
      EXPECT_EQ(r["code"], c.achievement) << c.os;
  }
  PlatformRig desk("Linux");
  desk.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = desk.make();
  tap.start();
  Json r = tap.leaderboard_open("b");
  EXPECT_EQ(r["op"], "open");
  EXPECT_EQ(r["message"], "排行榜仅 Android 真机可用。");
  // The shared privacy refusal has no op, while the platform refusal above names one. Code that
  // reads op from a result has to allow for its absence.
  EXPECT_FALSE(tap._privacy_required_result().contains("op"));
}

TEST(TapTapWrappers, IssuedCallsCarryTheirArgumentsInBothModes) {
  PlatformRig rig;
  rig.with_singleton();
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  Json r = tap.leaderboard_open("board18charsxxxxxx");
  EXPECT_EQ(r["code"], "leaderboard_called");
  // The caller named only the board; the second argument is filled in as PUBLIC.
  EXPECT_EQ(rig.singleton.calls.back().args, Json::array({"board18charsxxxxxx", "PUBLIC"}));
  tap.leaderboard_submit(Json::array({Json{{"leaderboard_id", "b"}, {"score", 2}}}));
  // Even in signal mode the list of scores is passed as text, so the native method receives a
  // string and not an array.
  ASSERT_TRUE(rig.singleton.calls.back().args[0].is_string());
  // Removing one method does not disqualify the singleton, which still has initialize. The failure
  // stays with this one call, and its message names the absent method.
  rig.singleton.methods.erase("achievement_show");
  Json missing = tap.achievement_show();
  EXPECT_EQ(missing["code"], "achievement_bridge_missing");
  EXPECT_EQ(missing["message"], "原生桥缺少成就方法：achievement_show");
}

}  // namespace
}  // namespace xianlu
