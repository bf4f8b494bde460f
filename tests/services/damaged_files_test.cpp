// Damaged files a disk or a hand-edited save can hold, fed to every loader:
// nesting far deeper than any real file, and numbers far outside the whole
// range. Each reads as bad input the way its loader treats bad JSON, or
// saturates, and nothing crashes.

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "data/identity_lock.h"
#include "event/event_pool.h"
#include "services/content_loader.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

// Binary mode keeps the bytes as stored, which the backup comparison relies on. A file that cannot
// be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// `{"x":[[[[…` left open, as a torn or hostile file ends.
std::string open_brackets(std::size_t bytes) { return "{\"x\":" + std::string(bytes, '['); }
// The same nesting closed again: valid JSON, only too deep.
std::string closed_brackets(std::size_t levels) {
  // Two levels give {"x":[[]]}.
  return "{\"x\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// One loader: feeds it the text and says whether it was refused as bad input
// the way that loader refuses a file that does not parse.
struct Loader {
  // Labels the loader in a failure message, since one assertion covers all the combinations.
  const char* name;
  std::function<bool(const std::string& text)> refuses;
};

// Refusal here means four things together: the error is set, the failure is logged, the damaged
// text survives in a backup file, and a profile with version 3 is still returned.
bool profile_refuses(const std::string& text) {
  test::TempDir dir;
  SaveManager sm(dir.path());
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // the profile is read.
  std::ofstream(sm._user_profile_path()) << text;
  LogCapture cap;
  Json p = sm.profile_store().get_user_profile();
  bool backed_up = false;
  // The backup name has a varying ending, so it is searched for by prefix and then compared with
  // the text that was fed in.
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("user_profile.json.damaged-"))
      backed_up = slurp(e.path()) == text;
  return sm.get_last_error() == "用户存档 JSON 解析失败" && backed_up && p["version"] == 3 &&
         cap.contains("SaveManager: 用户存档 JSON 解析失败");
}

// Unlike the profile, a refused run save is deleted. The file and the log capture must both be in
// place before SaveManager is built, because the check runs in its constructor.
bool run_save_refuses(const std::string& text) {
  test::TempDir dir;
  dir.write(SaveManager::RUN_SAVE_FILE, text);
  LogCapture cap;
  SaveManager sm(dir.path());  // the start-up check
  return !sm.has_save() && !fs::exists(dir / SaveManager::RUN_SAVE_FILE) &&
         cap.contains("SaveManager: 已清理不兼容的开发期存档 run_save.json");
}

bool identity_lock_refuses(const std::string& text) {
  test::TempDir dir;
  Services services(ServicesConfig{dir.path(), test::repo_root()});
  // The text is placed as the value of one key in an otherwise ordinary file. Refusing it must
  // return the whole state to its default, not just the name.
  std::ofstream(CharacterIdentityLock::CFG_PATH()) << "[identity_lock]\nname_locked=true\nname=" << text << "\n";
  return CharacterIdentityLock::load_state() == CharacterIdentityLock::default_state();
}

bool realm_file_refuses(const std::string& text) {
  test::TempDir dir;
  dir.write("assets/data/v19/events_qi.json", text);
  test::ScopedContentRoot root(dir.path());
  // Pool state outlives a single EventPool object, so it is reset before the damaged file is
  // loaded and again afterwards, which keeps this result away from later tests.
  EventPool::reset_for_tests();
  LogCapture cap;
  EventPool pool;
  pool.initialize();
  // Evaluated before the second reset, while the pool still shows what the damaged file left
  // behind.
  const bool refused = cap.contains("EventRuntime: assets/data/v19/events_qi.json 解析失败") &&
                       pool.pool("qi_regular").empty();
  EventPool::reset_for_tests();
  return refused;
}

bool names_file_refuses(const std::string& text) {
  LogCapture cap;
  // Hands back the same text for whatever path is asked, so no content root is needed. The names
  // are read during construction, which is why the log capture comes first.
  ContentLoader loader([&](const std::string&) { return TextRead{ReadStatus::ok, text}; });
  return !loader.is_loaded() &&
         cap.contains("ContentLoader: assets/data/generated/names.json JSON 解析失败: JSON 嵌套超过 256 层");
}

bool contract_refuses(const std::string& text) {
  // Declared outside the block because the contract used to measure it must end before the damaged
  // one is installed. A refused contract has to give this same interval.
  NumericModel::WholeRange builtin;
  {
    test::QuietContract none;
    builtin = NumericModel::get_year_interval(1);
  }
  LogCapture cap;
  test::ScopedContract contract(text);
  return NumericModel::get_year_interval(1) == builtin &&
         cap.contains("NumericModel: assets/data/v19/numeric_contract.json 解析失败");
}

// Six loaders times four texts gives 24 combinations, each run in a fresh setup by its refuses
// function.
TEST(DamagedFiles, DeepNestingReadsAsBadInputInEveryLoader) {
  const Loader loaders[] = {
      {"profile", profile_refuses},          {"run save", run_save_refuses},
      {"identity lock", identity_lock_refuses}, {"realm event file", realm_file_refuses},
      {"names file", names_file_refuses},    {"tuning contract", contract_refuses},
  };
  struct Text {
    const char* what;
    std::string text;
  };
  // The first three texts are cut off as well as deep, so they are bad JSON on two counts. The
  // last is well formed, so depth is the one reason to refuse it.
  const Text texts[] = {
      {"7,000 open levels", open_brackets(7000)},
      {"140 KB of open brackets", open_brackets(140 * 1024)},
      {"200 KB of open brackets", open_brackets(200 * 1024)},
      {"10,000 levels closed again", closed_brackets(10000)},
  };
  for (const Loader& loader : loaders)
    for (const Text& t : texts) EXPECT_TRUE(loader.refuses(t.text)) << loader.name << ": " << t.what;
}

TEST(DamagedFiles, HugeNumbersInTheProfileSaturate) {
  struct Case {
    const char* what;
    const char* stored;
    // Keys followed from the top of the loaded profile down to the value under test.
    std::vector<std::string> path;
    std::int64_t expected;
  };
  // The largest 64-bit integer is about 9.22e18. A single 9e18 therefore fits and it is the sum,
  // 1.8e19, that must saturate, while 1e19 is already out of range when read. Ending keys that are
  // equal after trimming are added together. A negative counter stops at 0, not at MIN.
  const Case cases[] = {
      {"points 9e18 on two marks",
       R"({"dao_marks": {"nodes": {"a": {"axis": "fate", "points": 9e18}, "b": {"axis": "fate", "points": 9e18},
                                   "c": {"axis": "karma", "points": 9e18}}}})",
       {"dao_marks", "axis_points", "fate"}, MAX},
      {"the total of those marks", R"({"dao_marks": {"nodes": {"a": {"axis": "fate", "points": 9e18},
                                                     "b": {"axis": "karma", "points": 9e18}}}})",
       {"dao_marks", "total_points"}, MAX},
      {"demon deaths 1e19", R"({"lifetime_stats": {"demon_deaths": 1e19}})", {"lifetime_stats", "demon_deaths"}, MAX},
      {"an ending count 1e19", R"({"lifetime_stats": {"ending_type_counts": {"demon_death": 1e19}}})",
       {"lifetime_stats", "ending_type_counts", "demon_death"}, MAX},
      {"two ending keys that trim alike", R"({"lifetime_stats": {"ending_type_counts": {"ascended": 9e18, " ascended ": 9e18}}})",
       {"lifetime_stats", "ending_type_counts", "ascended"}, MAX},
      {"a counter 1e19", R"({"meta_counters": {"fellow.lore": 1e19}})", {"meta_counters", "fellow.lore"}, MAX},
      {"a counter -1e19", R"({"meta_counters": {"fellow.lore": -1e19}})", {"meta_counters", "fellow.lore"}, 0},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // Built before the file is written, because it supplies the profile path.
    SaveManager sm(dir.path());
    std::ofstream(sm._user_profile_path()) << c.stored;
    Json p = sm.profile_store().get_user_profile();
    const Json* v = json::at_path(p, c.path);
    // Stops the test on a missing key, as the next line dereferences the pointer.
    ASSERT_NE(v, nullptr) << c.what;
    EXPECT_EQ(json::to_int(*v), c.expected) << c.what;
    // A finished life folded in on top stays at the end of the range.
    sm.profile_store().accumulate_lifetime_stats(p, Json{{"realm", 1}, {"age", 1e19}},
                                                 Json{{"type", "demon_death"}});
    EXPECT_TRUE(sm.profile_store().save_user_profile(p)) << c.what;
    const Json& stats = p["lifetime_stats"];
    // The starting count differs by case: most begin at 0 and reach 1, one begins at MAX. A lower
    // bound of 1 fits both, and a count that wrapped round would turn negative and fail.
    EXPECT_GE(json::get_int(stats, "demon_deaths"), 1) << c.what;
    EXPECT_GE(json::get_int(stats["ending_type_counts"], "demon_death"), 1) << c.what;
    EXPECT_EQ(json::get_int(stats, "max_age"), MAX) << c.what;
  }
  // Accumulating on a saturated count keeps it there.
  test::TempDir dir;
  SaveManager sm(dir.path());
  Json p = sm.profile_store().get_user_profile();
  // Set in memory as exact integers, so this checks the addition itself without the conversion
  // done on loading: MAX plus one more death must remain MAX.
  p["lifetime_stats"] = Json{{"demon_deaths", MAX}, {"ending_type_counts", {{"demon_death", MAX}}}};
  sm.profile_store().accumulate_lifetime_stats(p, Json::object(), Json{{"type", "demon_death"}});
  EXPECT_EQ(p["lifetime_stats"]["demon_deaths"], MAX);
  EXPECT_EQ(p["lifetime_stats"]["ending_type_counts"]["demon_death"], MAX);
}

TEST(DamagedFiles, HugeNumbersInTheContractSaturate) {
  using namespace NumericModel;
  {
    // Realms are looked up by position, so the empty object fills index 0 and the values under
    // test sit at index 1.
    test::QuietContract contract(R"({"realms": [{}, {"cultivation_per_year": 1e19}]})");
    EXPECT_EQ(get_cultivation_per_year_base(1), MAX);
    EXPECT_EQ(cultivation_per_year(1, "blue", ""), MAX);
    // The yearly jitter of one point still applies at the end of the range.
    for (int i = 0; i < 8; ++i) EXPECT_GE(roll_cultivation_gain(1, "blue", "", 40), MAX - 1);
  }
  {
    test::QuietContract contract(R"({"realms": [{}, {"year_interval": [-1e19, 1e19]}]})");
    EXPECT_EQ(get_year_interval(1), (WholeRange{MIN, MAX}));
    // The span from MIN to MAX is 2^64 - 1, which does not fit a signed 64-bit integer. The draw
    // has to cope with that width, and its result is left unchecked because each value is allowed.
    for (int i = 0; i < 8; ++i) roll_advance_years(1);  // any whole number, and no overflow
  }
  {
    test::QuietContract contract(R"({"realms": [{}, {"cultivation_per_year": -1e19, "year_interval": [1e19, 1e19]}]})");
    // A negative yearly rate is floored at 0 instead of saturating to MIN.
    EXPECT_EQ(cultivation_per_year(1, "blue", ""), 0);
    // Both ends of the interval saturate to MAX, leaving one value to draw.
    EXPECT_EQ(roll_advance_years(1), MAX);
  }
}

}  // namespace
}  // namespace xianlu
