// The title background bag: passes over the whole pool, the recent images
// kept off the start of a pass, and the stored file.

#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/config_file.h"
#include "core/log.h"
#include "core/random.h"
#include "data/title_background_pool.h"
#include "services/services.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using Pool = TitleBackgroundPool;

class TitleBackgroundPoolTest : public ::testing::Test {
 protected:
  // A missing key falls back to an empty array, so it reads the same as a stored empty list.
  std::vector<std::string> stored(const char* key) {
    ConfigFile cfg;
    cfg.load(Pool::CFG_PATH());
    std::vector<std::string> out;
    for (const Json& v : cfg.get_value(Pool::SECTION, key, Json::array())) out.push_back(v.get<std::string>());
    return out;
  }
  // Loading before setting keeps whatever else the file holds. The ASSERT only leaves this helper
  // when the save fails; the calling test carries on.
  void store(const std::vector<std::string>& remaining, const std::vector<std::string>& recent) {
    ConfigFile cfg;
    cfg.load(Pool::CFG_PATH());
    cfg.set_value(Pool::SECTION, "remaining", Json(remaining));
    cfg.set_value(Pool::SECTION, "recent", Json(recent));
    ASSERT_TRUE(cfg.save(Pool::CFG_PATH()));
  }

  // Members are built in this order and destroyed in reverse, so the temporary directory exists
  // before the services take its path and outlasts them.
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
};

TEST_F(TitleBackgroundPoolTest, ThePoolIsEightyNineDistinctShippedImages) {
  EXPECT_EQ(Pool::pool_size(), 89u);
  const std::set<std::string_view> distinct(Pool::POOL().begin(), Pool::POOL().end());
  EXPECT_EQ(distinct.size(), 89u);
  for (std::string_view p : Pool::POOL()) EXPECT_TRUE(std::filesystem::is_regular_file(test::repo_root() / p)) << p;
  EXPECT_EQ(std::count_if(Pool::POOL().begin(), Pool::POOL().end(),
                          [](std::string_view p) { return p.ends_with("_f.png"); }),
            7);
}

TEST_F(TitleBackgroundPoolTest, APassShowsEveryImageOnceAndStoresTheBag) {
  const std::string first = Pool::pick();
  EXPECT_EQ(stored("remaining").size(), 88u);
  EXPECT_EQ(stored("recent"), std::vector<std::string>{first});
  std::set<std::string> seen = {first};
  // The first image was drawn above, so visits 2 to 89 make 88 more draws. 89 distinct images from
  // 89 draws means none came twice.
  for (int visit = 2; visit <= 89; ++visit) {
    const std::string p = Pool::pick();
    seen.insert(p);
    const auto recent = stored("recent");
    EXPECT_LE(recent.size(), 3u);
    // The newest image sits at the end of the recent list, which holds at most three.
    EXPECT_EQ(recent.back(), p);
  }
  EXPECT_EQ(seen.size(), 89u);
  EXPECT_TRUE(stored("remaining").empty());
  Pool::pick();  // the next visit starts a new pass
  EXPECT_EQ(stored("remaining").size(), 88u);
}

TEST_F(TitleBackgroundPoolTest, RecentImagesNeverOpenTheNextPass) {
  const std::vector<std::string> recent = {std::string(Pool::POOL()[0]), std::string(Pool::POOL()[40]),
                                           std::string(Pool::POOL()[88])};
  Rng rng(11);
  for (int pass = 0; pass < 300; ++pass) {
    const std::vector<std::string> bag = Pool::_refill_bag(recent, rng);
    ASSERT_EQ(bag.size(), 89u);
    // The end of the bag opens the pass, so its last three places, 86 to 88, must be free of the
    // three recent images.
    for (std::size_t i = 86; i < 89; ++i)
      EXPECT_EQ(std::count(recent.begin(), recent.end(), bag[i]), 0) << pass;
    EXPECT_EQ(std::set<std::string>(bag.begin(), bag.end()).size(), 89u);
  }
  // And through the file: with three recent images at a reshuffle, the next three draws avoid them.
  for (int round = 0; round < 30; ++round) {
    // An empty bag makes the first of the three draws reshuffle; the other two come from the bag
    // which that draw stored.
    store({}, recent);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::count(recent.begin(), recent.end(), Pool::pick()), 0);
  }
}

TEST_F(TitleBackgroundPoolTest, TheLastRemainingPathIsDrawnAndForeignOrDamagedContentIsDropped) {
  const std::string only(Pool::POOL()[5]);
  store({only}, {});
  EXPECT_EQ(Pool::pick(), only);
  EXPECT_TRUE(stored("remaining").empty());
  EXPECT_FALSE(Pool::pick().empty());
  // The second draw finds the bag empty, refills it with 89 and takes one, leaving 88.
  EXPECT_EQ(stored("remaining").size(), 88u);

  // Paths outside the pool are dropped on reading; other sections survive the write.
  ConfigFile cfg;
  cfg.set_value("other", "keep", "yes");
  cfg.set_value(Pool::SECTION, "remaining", Json::array({"assets/ui/backgrounds/gone.png", only}));
  cfg.set_value(Pool::SECTION, "recent", Json::array({"../../etc/passwd"}));
  ASSERT_TRUE(cfg.save(Pool::CFG_PATH()));
  EXPECT_EQ(Pool::pick(), only);
  // The foreign recent path is gone, so the list holds just the image drawn now.
  EXPECT_EQ(stored("recent"), std::vector<std::string>{only});
  ConfigFile after;
  after.load(Pool::CFG_PATH());
  EXPECT_EQ(after.get_value("other", "keep"), "yes");

  // A damaged file only loses the bag.
  std::ofstream(Pool::CFG_PATH()) << "[bag\nremaining=[\n";
  // The temporary stream closes at the end of its own statement, so the damaged text is on disk
  // before this draw.
  EXPECT_TRUE(Pool::in_pool(Pool::pick()));
  EXPECT_EQ(stored("remaining").size(), 88u);
}

}  // namespace
}  // namespace xianlu
