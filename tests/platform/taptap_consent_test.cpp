// Privacy consent (its file and what it gates) and the client configuration.

#include <gtest/gtest.h>

#include "core/content.h"
#include "core/log.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"

namespace xianlu {
namespace {

using test::AuthRecorder;
using test::EventRecorder;
using test::PlatformRig;

TEST(TapTapConsent, OnlyAVersionFourGrantCounts) {
  struct Case {
    const char* file;
    bool counts;
  };
  // The version is compared as a number, so 4.0 counts and the text "4" does not. The grant must
  // be a real boolean: 1 is refused. A list, a cut-off file and a missing file all read as no
  // consent and not as an error.
  const Case cases[] = {
      {"{\"version\": 4, \"granted\": true}", true},
      {"{\"version\": 4.0, \"granted\": true}", true},
      {"{\"version\": 3, \"granted\": true}", false},
      {"{\"version\": 4, \"granted\": false}", false},
      {"{\"version\": \"4\", \"granted\": true}", false},
      {"{\"version\": 4, \"granted\": 1}", false},
      {"[4, true]", false},
      {"{\"version\": 4, \"granted\": tr", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    PlatformRig rig("Linux");
    // A null entry stands for a device with no consent file, so nothing is written.
    if (c.file) rig.dirs.write_consent(c.file);
    TapTapService& tap = rig.make();
    tap.start();
    EXPECT_EQ(tap.has_privacy_consent(), c.counts) << (c.file ? c.file : "no file");
    EXPECT_EQ(tap.get_auth_state(), c.counts ? "READY" : "PRIVACY_REQUIRED") << (c.file ? c.file : "no file");
  }
}

TEST(TapTapConsent, AcceptingWritesVersionFourAndRevokingGatesEverything) {
  PlatformRig rig("Linux");
  // A version 3 grant does not count, so the service starts without consent. The grant below is
  // thus a real change and has to replace this file.
  rig.dirs.write_consent("{\"version\": 3, \"granted\": true}");
  TapTapService& tap = rig.make();
  tap.start();
  std::vector<bool> changes;
  tap.privacy_consent_changed.connect([&](bool g) { changes.push_back(g); });
  EventRecorder events(tap);

  tap.set_privacy_consent_granted(true);
  JsonRead file = read_json_file(rig.dirs.data / TapTapService::PRIVACY_CONSENT_PATH);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value, (Json{{"version", 4}, {"granted", true}}));
  // No temporary file may be left beside the saved one.
  EXPECT_FALSE(std::filesystem::exists(rig.dirs.data / "taptap_privacy_consent_v1.json.tmp"));
  EXPECT_EQ(events.count("privacy_agreed"), 1);
  EXPECT_EQ(tap.get_auth_state(), "READY");

  // Granting again once initialised answers at once and sends nothing.
  const size_t sent = events.names.size();
  EXPECT_EQ(tap.set_privacy_consent_granted(true)["code"], "privacy_consent_already_granted");
  EXPECT_EQ(events.names.size(), sent);

  Json revoked = tap.reset_privacy_consent();
  EXPECT_EQ(revoked["code"], "privacy_consent_revoked");
  // Three grant or revoke calls have been made, but the repeated grant changed nothing and was not
  // reported, so listeners saw one true and one false.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(tap.get_auth_state(), "PRIVACY_REQUIRED");
  EXPECT_EQ(tap.get_account(), Json::object());
  // Revoking undoes initialisation as well, unlike a logout. A later grant therefore has to
  // initialise again and does not get the already-granted answer.
  EXPECT_FALSE(tap.is_initialized());
  EXPECT_EQ(tap.track_event("choice_made")["code"], "track_event_suppressed_privacy");
  EXPECT_EQ(tap.set_privacy_consent_granted(false)["code"], "privacy_consent_already_required");
  EXPECT_EQ(tap.logout()["code"], "logout_suppressed_privacy");
  EXPECT_EQ(tap.set_user_id("x")["code"], "set_user_suppressed_privacy");
  EXPECT_EQ(tap.clear_user_id()["code"], "clear_user_suppressed_privacy");
  EXPECT_EQ(tap.login_and_verify()["code"], "privacy_consent_required");
  EXPECT_EQ(tap.get_current_account(), Json::object());
  // The file is rewritten with granted false. Had the old grant been left on disk, the next start
  // would read it and consent would be back.
  EXPECT_EQ(read_json_file(rig.dirs.data / TapTapService::PRIVACY_CONSENT_PATH).value["granted"], false);
}

TEST(TapTapConsent, AnUnwritableFileKeepsTheChoiceForTheProcess) {
  PlatformRig rig("Linux");
  TapTapService& tap = rig.make();
  tap.start();
  // A folder where the file should be: the write cannot land.
  std::filesystem::create_directories(rig.dirs.data / TapTapService::PRIVACY_CONSENT_PATH / "x");
  // The capture starts after launch, so the message it finds comes from the failed write.
  LogCapture cap;
  tap.set_privacy_consent_granted(true);
  // The failed write is logged but does not undo the grant: consent holds in memory, and
  // initialisation goes on to READY.
  EXPECT_TRUE(tap.has_privacy_consent());
  EXPECT_TRUE(cap.contains("TapTapService: 无法保存隐私同意状态："));
  EXPECT_EQ(tap.get_auth_state(), "READY");
}

TEST(TapTapConfig, SourcesAndDeepMerge) {
  {  // an invalid local file beside a valid example: the example is the source
    PlatformRig rig("Linux");
    rig.dirs.write_local("{ not json");
    rig.dirs.write_example(R"({"region": "SG"})");
    TapTapService& tap = rig.make();
    LogCapture cap;
    tap.start();
    EXPECT_EQ(tap.get_config_source_path(), TapTapService::FALLBACK_CONFIG_PATH);
    EXPECT_EQ(tap.get_public_client_config()["region"], "SG");
    EXPECT_TRUE(cap.contains(std::string("TapTapService: 配置 JSON 无法解析：") + TapTapService::LOCAL_CONFIG_PATH));
  }
  {  // neither file: the defaults, no source
    PlatformRig rig("Linux");
    TapTapService& tap = rig.make();
    tap.start();
    EXPECT_EQ(tap.get_config_source_path(), "");
    EXPECT_FALSE(tap.is_configured());
    // Unconfigured does not mean switched off: the defaults leave cloud saves enabled, so a file
    // has to turn them off explicitly.
    EXPECT_TRUE(tap.is_cloud_save_feature_enabled());
  }
  {  // only features.cloud_save off: every other key keeps its default
    PlatformRig rig("Linux");
    rig.dirs.write_local(R"({"features": {"cloud_save": false}})");
    TapTapService& tap = rig.make();
    tap.start();
    EXPECT_FALSE(tap.is_cloud_save_feature_enabled());
    Json features = tap.get_public_client_config()["features"];
    EXPECT_EQ(features["compliance"], true);
    EXPECT_EQ(features["login"], true);
    EXPECT_EQ(tap.get_public_client_config()["tapdb_channel"], "TapTap");
  }
  {  // a local placement joins the default one
    PlatformRig rig("Linux");
    // Ad requests check consent before anything else about the placement, so without this file
    // both would be refused and show no amount.
    rig.dirs.write_consent(test::CONSENT_V4);
    rig.dirs.write_local(
        R"({"ad": {"rewarded_spaces": {"ending_sand_double": {"space_id": 9, "reward_name": "轮回沙", "reward_amount": 12}}}})");
    TapTapService& tap = rig.make();
    tap.start();
    // The local file does not mention this placement, and its 15 survives because the merge
    // descends into rewarded_spaces instead of replacing it. The other placement gets 12 from the
    // local file with no amount passed.
    EXPECT_EQ(tap.request_rewarded_ad("character_setup_sand")["reward_amount"], 15);
    EXPECT_EQ(tap.request_rewarded_ad("ending_sand_double")["reward_amount"], 12);
  }
  // Records merge key by key, so b becomes 5 while c keeps 2. Lists are replaced whole: the
  // override's single 3 takes the place of 1 and 2. A key found only in the override, here n, is
  // added.
  Json merged = TapTapService::_deep_merge(Json{{"a", {{"b", 1}, {"c", 2}}}, {"l", {1, 2}}},
                                           Json{{"a", {{"b", 5}}}, {"l", {3}}, {"n", "x"}});
  EXPECT_EQ(merged, (Json{{"a", {{"b", 5}, {"c", 2}}}, {"l", {3}}, {"n", "x"}}));
}

TEST(TapTapConfig, PublicConfigCarriesNoCredential) {
  PlatformRig rig("Linux");
  rig.dirs.write_local(R"({"client_id": "cid-7f3a", "client_token": "tok-9b1c", "client_public_key": "pk-55",
                           "ad": {"media_key": "mk-77"}})");
  TapTapService& tap = rig.make();
  tap.start();
  EXPECT_TRUE(tap.is_configured());
  // Searching the dumped text also covers nested values, such as the media key under ad, so a
  // credential copied to any depth fails the test.
  const std::string text = tap.get_public_client_config().dump();
  for (const char* secret : {"cid-7f3a", "tok-9b1c", "pk-55", "mk-77"}) EXPECT_EQ(text.find(secret), std::string::npos);
  // Callers learn from this flag that the credentials are present, without seeing their values.
  EXPECT_EQ(tap.get_public_client_config()["configured"], true);
}

}  // namespace
}  // namespace xianlu
