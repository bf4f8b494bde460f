/*
 * Checks ContentLoader against small JSON files written into a temporary directory. The fixture
 * writes names, skills and books. Tests then point the content root at that directory before
 * building a loader, because the constructor reads the names file straight away; other types are
 * read on the first query or by a background worker. Worker results reach the loader through
 * poll(), which drain() calls from the owning thread. GatedReader replaces the file reader where
 * the order of the two threads matters. Draws come from the global random generator, so most tests
 * that draw seed it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include "core/log.h"
#include "core/random.h"
#include "services/content_loader.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// The third entry has no gender, so a male or female query must not return it, while the fallback
// to any name can.
constexpr const char* NAMES = R"([
  {"name": "林青", "gender": "male"},
  {"name": "苏晚", "gender": "female"},
  {"name": "无性", "rarity": "blue"}
])";

// The same relative path serves three uses: writing under the temporary directory, matching paths
// in log text, and keying the read counts in GatedReader.
std::string gen(const std::string& file) { return "assets/data/generated/" + file; }

// Pumps the loader like a frame loop until the background work is applied.
void drain(ContentLoader& loader) {
  // The ten-second limit turns a stuck worker into a failed assertion instead of a hung run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (loader.has_pending_preload() && std::chrono::steady_clock::now() < deadline) {
    loader.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  loader.poll();
  // ASSERT_FALSE needs a function that returns void. When it fails it leaves drain() alone, and
  // the calling test carries on.
  ASSERT_FALSE(loader.has_pending_preload());
}

// Keeps list order, so comparisons against its result check the order of the entries as well as
// their names.
std::vector<std::string> names_of(const Json& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(json::get_string(e, "name"));
  return out;
}

class ContentLoaderTest : public ::testing::Test {
 protected:
  // The three files use different layouts: names is a bare array, skills is wrapped in "data" and
  // books in "items". Skills also mixes in an entry without a rarity and a plain string, so
  // filters have to cope with both.
  void SetUp() override {
    dir.write(gen("names.json"), NAMES);
    dir.write(gen("skills.json"), R"({"data": [
      {"name": "青木诀", "rarity": "blue"},
      {"name": "残篇"},
      "not a record",
      {"name": "太虚剑经", "rarity": "rare"},
      {"name": "焚天诀", "rarity": "orange"},
      {"name": "凝气法", "rarity": "green"}
    ]})");
    dir.write(gen("books.json"), R"({"items": [{"name": "山海残卷", "rarity": "purple"}]})");
  }
  LogCapture quiet;  // start-up summaries stay off the test output
  test::TempDir dir;
};

TEST_F(ContentLoaderTest, StartLoadsOnlyTheNamesAndPrintsTheSummary) {
  test::ScopedContentRoot root(dir.path());
  // Must be open before the loader is built, since the summary is printed during construction.
  LogCapture cap;
  ContentLoader loader;
  EXPECT_TRUE(loader.is_loaded());
  EXPECT_TRUE(loader.is_type_loaded("names"));
  EXPECT_FALSE(loader.is_type_loaded("skills"));
  EXPECT_EQ(loader.get_counts(), (Json{{"names", 3}}));
  EXPECT_EQ(json::get_string(loader.get_meta_info(), "source"), "individual_json_lazy");
  // The text follows the clock, so its length is checked rather than its value.
  EXPECT_EQ(json::get_string(loader.get_meta_info(), "loaded_at").size(), 19u);
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{"══════ ContentLoader 已加载内容摘要 ══════",
                                                   "  names: 3 条", "  总计: 3 条",
                                                   "═══════════════════════════════════════════"}));
}

TEST_F(ContentLoaderTest, MissingNamesFailTheStartAndAreTriedAgain) {
  // SetUp has already written the file, so it has to go before the loader is constructed.
  std::filesystem::remove(dir / gen("names.json"));
  test::ScopedContentRoot root(dir.path());
  LogCapture cap;
  ContentLoader loader;
  const std::string read_warning = "ContentLoader: 无法打开 " + gen("names.json");
  // Compares the whole log, so the read warning must come first and the fatal message second, with
  // nothing else.
  ASSERT_EQ(cap.lines(), (std::vector<std::string>{
                             read_warning,
                             "ContentLoader: 启动必需内容缺失，游戏无法启动！缺失类型: names"}));
  EXPECT_FALSE(loader.is_loaded());

  cap.clear();
  // A query retries the missing file. The counts below are lower bounds, which leaves open how
  // often one query tries.
  EXPECT_EQ(loader.get_random_name(), Json::object());
  EXPECT_GE(cap.count(read_warning), 1);
  EXPECT_GE(cap.count("ContentLoader: 'names' 类型为空，返回空字典"), 1);

  // Once the file is there, the next query loads it and the service is whole.
  dir.write(gen("names.json"), NAMES);
  // This query does the loading itself; no explicit reload is called before is_loaded() turns
  // true.
  EXPECT_FALSE(loader.get_random_name_string().empty());
  EXPECT_TRUE(loader.is_loaded());
}

TEST_F(ContentLoaderTest, NamesByGenderDrawOnlyThatGenderAndFollowANamesListStoredLater) {
  std::filesystem::remove(dir / gen("names.json"));
  test::ScopedContentRoot root(dir.path());
  LogCapture cap;
  ContentLoader loader;
  // Querying by gender before a list exists matters here: if that empty answer were remembered,
  // the draws further down would still come back empty.
  seed_global_rng(3);
  // No list yet: nothing of any gender.
  EXPECT_EQ(loader.get_random_name_by_gender("female"), Json::object());
  dir.write(gen("names.json"), NAMES);
  struct Case {
    const char* gender;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"female", {"苏晚"}},
      {" male ", {"林青"}},
      {"other", {"林青", "苏晚", "无性"}},  // no such gender: any name
  };
  // If the three names are equally likely, the chance that 40 draws miss a given one is (2/3)^40,
  // below one in a million. The spaces in " male " check that the gender is trimmed.
  for (const Case& c : cases) {
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(json::get_string(loader.get_random_name_by_gender(c.gender), "name"));
    EXPECT_EQ(drawn, c.names) << c.gender;
  }
}

TEST_F(ContentLoaderTest, FileShapes) {
  struct Case {
    const char* text;
    int items;            // -1: not stored
    const char* message;  // expected log text, "" for none
  };
  // The first wrapper key present decides, in the order data, items, content. With "data" holding
  // an object, the valid "items" beside it is not tried, and "items": 3 likewise hides a valid
  // "content". An object with none of these keys counts as empty, not as malformed.
  const Case cases[] = {
      {R"([{"name": "甲"}, {"name": "乙"}])", 2, ""},
      {R"({"items": [{"name": "甲"}]})", 1, ""},
      {R"({"content": [{"name": "甲"}]})", 1, ""},
      {R"({"data": {"name": "甲"}, "items": [{"name": "乙"}]})", -1,
       "ContentLoader: assets/data/generated/clans.json 格式异常（非数组），跳过"},
      {R"({"items": 3, "content": [{"name": "甲"}]})", -1, "格式异常（非数组），跳过"},
      {R"("text")", -1, "格式异常（非数组），跳过"},
      {R"({"other": [1]})", -1, "ContentLoader: 'clans' 类型为空"},
      {R"([])", -1, "ContentLoader: 'clans' 类型为空"},
      {"   ", -1, "ContentLoader: assets/data/generated/clans.json 为空"},
      {"{broken", -1, "ContentLoader: assets/data/generated/clans.json JSON 解析失败: "},
  };
  test::ScopedContentRoot root(dir.path());
  for (const auto& c : cases) {
    dir.write(gen("clans.json"), c.text);
    ContentLoader loader;
    // Opened after the loader is built, so the start-up summary stays out of it and a good file
    // can be required to log nothing.
    LogCapture cap;
    const bool ok = loader.ensure_type("clans");
    EXPECT_EQ(ok, c.items >= 0) << c.text;
    EXPECT_EQ(loader.is_type_loaded("clans"), c.items >= 0) << c.text;
    if (c.items >= 0) {
      EXPECT_EQ(static_cast<int>(loader.get_all("clans")->size()), c.items) << c.text;
    }
    // Tests the first character, so "" selects the branch that expects silence.
    if (*c.message) {
      EXPECT_EQ(cap.count(c.message), 1) << c.text;
    } else {
      EXPECT_TRUE(cap.lines().empty()) << c.text;
    }
  }
}

TEST_F(ContentLoaderTest, LoadersShareAListOnlyWhileTheFileHoldsTheSameText) {
  test::ScopedContentRoot root(dir.path());
  // The loader is gone when the lambda returns; the returned List keeps the entries alive by
  // itself.
  const auto names_now = [] {
    ContentLoader loader;
    return loader.get_all("names");
  };
  const ContentLoader::List first = names_now();
  // Compares the two pointers, not the contents. Because first is still held, a freshly parsed
  // list could not reuse its address and pass by accident.
  EXPECT_EQ(names_now(), first) << "the same text is parsed once";
  dir.write(gen("names.json"), R"([{"name": "白石", "gender": "male"}])");
  const ContentLoader::List changed = names_now();
  EXPECT_EQ(names_of(*changed), (std::vector<std::string>{"白石"}));
  // Restoring the old text must bring back the old names, while the list held in changed keeps the
  // single entry it was given.
  dir.write(gen("names.json"), NAMES);
  EXPECT_EQ(names_of(*names_now()), (std::vector<std::string>{"林青", "苏晚", "无性"}));
  EXPECT_EQ(names_of(*changed), (std::vector<std::string>{"白石"})) << "a held list stays as it was";
}

TEST_F(ContentLoaderTest, RarityFilters) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader loader;
  // "rare" and "blue" name the same rarity, so entries stored under either word are returned.
  EXPECT_EQ(names_of(loader.get_by_rarity("skills", "rare")),
            (std::vector<std::string>{"青木诀", "太虚剑经"}));
  // An entry without a rarity counts as white. The plain string in the file is not a record and is
  // left out.
  EXPECT_EQ(names_of(loader.get_by_rarity("skills", "white")), (std::vector<std::string>{"残篇"}));
  // The minimum is inclusive and the file order is kept: blue, rare and orange pass, green and the
  // entry without a rarity do not.
  EXPECT_EQ(names_of(loader.get_by_min_rarity("skills", "blue")),
            (std::vector<std::string>{"青木诀", "太虚剑经", "焚天诀"}));
  EXPECT_EQ(loader.get_all("skills")->size(), 6u);  // the list itself keeps every entry

  seed_global_rng(7);
  for (int i = 0; i < 20; ++i) {
    // "legendary" matches the one entry stored as "orange", so this draw has a single possible
    // result whatever the seed.
    EXPECT_EQ(json::get_string(loader.get_random_by_rarity("skills", "legendary"), "name"), "焚天诀");
    const std::string pick = json::get_string(loader.get_random_by_min_rarity("skills", "blue"), "name");
    EXPECT_TRUE(pick == "青木诀" || pick == "太虚剑经" || pick == "焚天诀") << pick;
  }

  LogCapture cap;
  EXPECT_EQ(loader.get_random_by_rarity("skills", "pink"), Json::object());
  EXPECT_EQ(cap.count("ContentLoader: 'skills' 类型中无 'pink' 稀有度内容"), 1);
  // The highest entry here is orange, which does not reach "red", so the answer is an empty object
  // plus a log line.
  EXPECT_EQ(loader.get_random_by_min_rarity("skills", "red"), Json::object());
  EXPECT_EQ(cap.count("ContentLoader: 'skills' 类型中无不低于 'red' 稀有度的内容"), 1);
}

TEST_F(ContentLoaderTest, NamesByGender) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader loader;
  seed_global_rng(11);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(loader.get_random_name_string_by_gender("  female "), "苏晚");
    EXPECT_EQ(loader.get_random_name_string_by_gender("male"), "林青");
  }
  // No name of that gender: any name.
  std::set<std::string> seen;
  // An unmatched gender falls back to the whole list, including the entry without a gender, and
  // 200 draws leave ample room to see all three.
  for (int i = 0; i < 200; ++i) seen.insert(loader.get_random_name_string_by_gender("other"));
  EXPECT_EQ(seen, (std::set<std::string>{"林青", "苏晚", "无性"}));
}

TEST_F(ContentLoaderTest, RandomNameIsMaleFourTimesInFive) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader loader;
  seed_global_rng(3);
  int male = 0, female = 0;
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    const std::string name = loader.get_random_name_string();
    if (name == "林青") ++male;
    else if (name == "苏晚") ++female;
  }
  EXPECT_EQ(male + female, n);  // the genderless entry never answers while both genders exist
  // Chi-squared with one degree of freedom against 4:1, far under the 0.1% bound of 10.83.
  const double em = n * 0.8, ef = n * 0.2;
  // Here 4000 male and 1000 female are expected. A result of 4040 to 960 gives 1600/4000 +
  // 1600/1000 = 2.0. With every draw counted, the bound allows a deviation of at most 93 either
  // way.
  const double chi2 = (male - em) * (male - em) / em + (female - ef) * (female - ef) / ef;
  EXPECT_LT(chi2, 10.83);
}

TEST_F(ContentLoaderTest, UnknownTypes) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader loader;
  LogCapture cap;
  EXPECT_FALSE(loader.ensure_type("spells"));
  EXPECT_EQ(cap.count("ContentLoader: 未知内容类型 'spells'"), 1);
  EXPECT_FALSE(loader.ensure_type("   "));
  EXPECT_EQ(cap.lines().size(), 1u);  // a blank name is silent
  // One unknown type makes the result false but does not stop the rest: "books" comes after
  // "spells" and is still loaded.
  EXPECT_FALSE(loader.ensure_types({"skills", "spells", "books"}));
  EXPECT_TRUE(loader.is_type_loaded("skills"));
  EXPECT_TRUE(loader.is_type_loaded("books"));
  EXPECT_TRUE(loader.ensure_type(" books "));
  EXPECT_EQ(loader.get_random("spells"), Json::object());
  EXPECT_EQ(cap.count("ContentLoader: 'spells' 类型为空，返回空字典"), 1);
}

// A file reader that counts reads per path and can hold the worker's reads.
struct GatedReader {
  // Guards open and reads, which the owning thread and the worker both touch.
  std::mutex mutex;
  std::condition_variable cv;
  bool open = true;
  std::map<std::string, int> reads;
  // The thread that creates the gate. Its own reads pass even while the gate is closed; otherwise
  // a query from the test would wait for a release that the same thread has yet to make.
  std::thread::id owner = std::this_thread::get_id();

  ContentLoader::FileReader reader() {
    // Captures this, so the gate must be declared before the loader and outlive the worker that
    // calls it.
    return [this](const std::string& path) {
      std::unique_lock lock(mutex);
      // Counted before the wait, so a read being held already shows up in count().
      ++reads[path];
      if (std::this_thread::get_id() != owner) cv.wait(lock, [this] { return open; });
      // Frees the mutex before the file is read, so a slow read does not block the other thread.
      lock.unlock();
      return ContentDir::read_text(path);
    };
  }
  void close() {
    std::lock_guard lock(mutex);
    open = false;
  }
  void release() {
    {
      // Setting the flag under the mutex keeps the worker from checking it, missing the change and
      // then sleeping through the notification.
      std::lock_guard lock(mutex);
      open = true;
    }
    cv.notify_all();
  }
  int count(const std::string& file) {
    std::lock_guard lock(mutex);
    // A path that has not been read yields 0, because the map's operator[] inserts a zero entry.
    return reads[gen(file)];
  }
};

TEST_F(ContentLoaderTest, PreloadsWhileTheWorkerRunsLoadEachTypeOnce) {
  dir.write(gen("creatures.json"), R"([{"name": "赤焰狐"}])");
  test::ScopedContentRoot root(dir.path());
  GatedReader gate;
  ContentLoader loader(gate.reader());
  // Closed before the first request, so the worker is still held on a read when the overlapping
  // request arrives.
  gate.close();
  loader.preload_types_async({"skills", "creatures"});
  // Of these six, just "books" is new work: two types are already pending (one written with a
  // leading space), "names" is stored, "spells" is unknown and the last is blank.
  loader.preload_types_async({"creatures", " skills", "books", "names", "spells", ""});
  EXPECT_TRUE(loader.has_pending_preload());
  EXPECT_FALSE(loader.is_type_loaded("skills"));  // nothing is stored off the owner's thread
  gate.release();
  drain(loader);
  for (const char* type : {"skills", "creatures", "books"}) EXPECT_TRUE(loader.is_type_loaded(type)) << type;
  EXPECT_EQ(gate.count("skills.json"), 1);
  EXPECT_EQ(gate.count("creatures.json"), 1);
  EXPECT_EQ(gate.count("books.json"), 1);
  EXPECT_EQ(gate.count("names.json"), 1);
  EXPECT_EQ(loader.get_counts(), (Json{{"names", 3}, {"skills", 6}, {"creatures", 1}, {"books", 1}}));

  // Stored types are not handed out again.
  loader.preload_types_async({"skills", "books"});
  EXPECT_FALSE(loader.has_pending_preload());
}

TEST_F(ContentLoaderTest, QueryDuringPreloadKeepsItsList) {
  test::ScopedContentRoot root(dir.path());
  GatedReader gate;
  ContentLoader loader(gate.reader());
  gate.close();
  loader.preload_types_async({"skills"});
  // Not held by the closed gate, since this read runs on the owning thread.
  ContentLoader::List held = loader.get_all("skills");  // read on this thread meanwhile
  ASSERT_EQ(held->size(), 6u);
  gate.release();
  drain(loader);
  // The worker's later result is dropped, so the list handed out is still the stored one.
  EXPECT_EQ(loader.get_all("skills").get(), held.get());
  // One read by the query and one by the worker, which shows that the worker really finished with
  // a second copy to discard.
  EXPECT_EQ(gate.count("skills.json"), 2);
}

TEST_F(ContentLoaderTest, AHeldListOutlivesTheLoader) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader::List held;
  {
    ContentLoader loader;
    held = loader.get_all("books");
  }
  ASSERT_EQ(held->size(), 1u);
  EXPECT_EQ(json::get_string((*held)[0], "name"), "山海残卷");
}

TEST_F(ContentLoaderTest, FailedBackgroundReadIsRetriedOnTheOwnersThread) {
  test::ScopedContentRoot root(dir.path());
  ContentLoader loader;
  LogCapture cap;
  // Neither file exists in the fixture, so both background reads fail. The failures must still
  // clear the pending state, or drain() would run into its deadline.
  loader.preload_types_async({"zones", "locations"});
  drain(loader);
  EXPECT_EQ(cap.count("ContentLoader: 后台预加载失败：无法打开 " + gen("zones.json")), 1);
  EXPECT_EQ(cap.count("ContentLoader: 后台预加载失败：无法打开 " + gen("locations.json")), 1);
  EXPECT_FALSE(loader.is_type_loaded("zones"));

  dir.write(gen("zones.json"), R"([{"name": "东荒"}])");
  // The earlier failure is not remembered: the query reads the file now that it exists.
  EXPECT_EQ(loader.get_all("zones")->size(), 1u);
  // A failed type can be handed to the worker again as well.
  dir.write(gen("locations.json"), R"([{"name": "落霞谷"}])");
  loader.preload_types_async({"locations"});
  drain(loader);
  EXPECT_EQ(loader.get_random_location_string(), "落霞谷");
}

TEST_F(ContentLoaderTest, RepeatedPreloadsHaveNoRaceOrLeak) {
  // Gives each remaining type a one-entry file, so no load can fail for lack of content. This also
  // replaces the fixture's names file.
  for (const auto& [type, file] : ContentLoader::CONTENT_TYPE_FILES)
    if (type != "skills" && type != "books") dir.write(gen(std::string(file)), R"([{"name": "某"}])");
  test::ScopedContentRoot root(dir.path());
  std::vector<std::string> all(ContentLoader::BACKGROUND_PRELOAD_TYPES.begin(),
                               ContentLoader::BACKGROUND_PRELOAD_TYPES.end());
  // The remainder of round by 3 picks one of three endings, 100 rounds each: destroyed early,
  // queried during the preload, or drained undisturbed.
  for (int round = 0; round < 300; ++round) {
    ContentLoader loader;
    // Requests split in two, as a screen opening twice would send them.
    loader.preload_types_async(std::vector<std::string>(all.begin(), all.begin() + 4));
    if (round % 3 == 0) continue;  // destroyed with the worker still running: it is joined
    loader.preload_types_async(all);
    if (round % 3 == 1) loader.get_all("zones");  // a query racing the worker for one type
    drain(loader);
    for (const auto& type : all) ASSERT_TRUE(loader.is_type_loaded(type)) << round << " " << type;
    // Everything is stored: a further request has nothing to hand out.
    loader.preload_types_async(all);
    ASSERT_FALSE(loader.has_pending_preload());
  }
}

}  // namespace
}  // namespace xianlu
