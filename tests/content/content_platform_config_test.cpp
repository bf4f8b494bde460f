// The platform client configuration shipped with the game: every file of the
// platform folder is a JSON object whose three records stay records, and the
// example that ships carries no credential.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/content.h"
#include "core/json.h"
#include "platform/taptap_service.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(ContentPlatformConfig, EveryFileKeepsItsRecordsAndTheExampleShipsNoCredential) {
  const std::filesystem::path folder = test::repo_root() / "assets/data/platform";
  ASSERT_TRUE(std::filesystem::exists(test::repo_root() / TapTapService::FALLBACK_CONFIG_PATH));
  const Json defaults = TapTapService::DEFAULT_CONFIG();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const JsonRead read = read_json_file(entry.path());
    ASSERT_TRUE(read.ok() && read.value.is_object()) << "not a JSON object";
    for (const char* record : {"ad", "compliance", "features"}) {
      const Json* value = json::find(read.value, record);
      if (value) {
        EXPECT_TRUE(value->is_object()) << record << " must stay a record";
      }
    }
    // A misspelt key would be passed over silently and leave its default in force.
    for (auto it = read.value.begin(); it != read.value.end(); ++it)
      EXPECT_TRUE(defaults.contains(it.key())) << "unknown key " << it.key();
    for (const char* record : {"compliance", "features"}) {
      const Json* value = json::find(read.value, record);
      if (!value || !value->is_object()) continue;
      for (auto it = value->begin(); it != value->end(); ++it)
        EXPECT_TRUE(defaults[record].contains(it.key())) << "unknown key " << record << "." << it.key();
    }
  }
  EXPECT_GE(files, 1);

  const JsonRead example = read_json_file(test::repo_root() / TapTapService::FALLBACK_CONFIG_PATH);
  ASSERT_TRUE(example.ok());
  for (const char* record : {"ad", "compliance", "features"})
    EXPECT_TRUE(json::find(example.value, record) && example.value[record].is_object()) << record;
  EXPECT_EQ(json::loose_text(example.value.value("client_id", Json())), "");
  EXPECT_EQ(json::loose_text(example.value.value("client_token", Json())), "");
  EXPECT_EQ(json::loose_text(example.value.value("client_public_key", Json())), "");
  EXPECT_EQ(json::loose_text(example.value["ad"].value("media_key", Json())), "");
  // Each rewarded placement names its space, reward and a positive amount.
  const Json* spaces = json::at_path(example.value, {"ad", "rewarded_spaces"});
  ASSERT_TRUE(spaces && spaces->is_object());
  for (auto it = spaces->begin(); it != spaces->end(); ++it) {
    EXPECT_TRUE(json::is_number(it.value().value("space_id", Json()))) << it.key();
    EXPECT_FALSE(json::get_string(it.value(), "reward_name").empty()) << it.key();
    EXPECT_GT(json::get_int(it.value(), "reward_amount"), 0) << it.key();
  }
}

}  // namespace
}  // namespace xianlu
