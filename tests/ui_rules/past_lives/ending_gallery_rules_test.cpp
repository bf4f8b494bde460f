// The ending gallery: categories with their augment types, counts and pills,
// tile metrics, the grid order and links, thumbnail order, the frame budget,
// the memory cache; and the paged art viewer.

#include <gtest/gtest.h>

#include <algorithm>

#include "endings/ending_taxonomy.h"
#include "ui_rules/past_lives/ending_gallery_rules.h"

namespace xianlu {
namespace {

namespace G = EndingGalleryRules;
namespace V = EndingArtViewerRules;

// Builds one archive record with just the fields the gallery rules are given here: tags under
// "character", and type, score and title under "ending". Without a title argument the record still
// carries a title key, holding an empty string.
Json life(const std::string& type, std::int64_t score, Json tags = Json::array(), const std::string& title = "") {
  return Json{{"character", {{"tags", tags}, {"gender", "male"}}},
              {"ending", {{"type", type}, {"score", score}, {"title", title}}}};
}

// With an empty archive and no unlocked types the grid still has one tile for each of the 81
// types, so locked endings can be seen but not opened. The "all" pill is the one that stays,
// because a category needs something reached to earn its pill.
TEST(GalleryCategories, NothingReachedShowsEveryTileLockedUnderAll) {
  const Json archive = Json::array();
  EXPECT_EQ(G::title_text("all", archive, {}), "全部 0/81");
  EXPECT_EQ(G::visible_pills(archive, {}), std::vector<std::string>{"all"});
  const std::vector<G::Tile> grid = G::build_grid("all", archive, {});
  // This has to be an ASSERT, because front() below is undefined on an empty grid.
  ASSERT_EQ(grid.size(), 81u);
  EXPECT_TRUE(std::none_of(grid.begin(), grid.end(), [](const G::Tile& t) { return t.unlocked; }));
  EXPECT_EQ(grid.front().type, std::string(EndingTaxonomyDefinitions::all_types().front()));
  // "royal" has no pill in this state, so asking to open on it falls back to "all" instead of an
  // unlisted category.
  EXPECT_EQ(G::category_on_open("royal", archive, {}), "all");
}

// A category's types depend on the archive as well as on the taxonomy. The single life here is a
// mortal old age, but its tag 魔道中人 adds that type to "demonic". The type comes last, behind two
// that are there without any such life. One unlocked type out of those three gives the title 1/3
// and earns the pill.
TEST(GalleryCategories, ADemonLivesOldAgeJoinsTheDemonicCategory) {
  // The bare string stands for an archive entry that is not a record. The rules must pass over it
  // without throwing or counting it.
  const Json archive = Json::array({life("mortal_old_age", 3, Json::array({"魔道中人"})), Json("x")});
  const G::TypeSet unlocked = {"mortal_old_age"};
  const std::vector<std::string> types = G::types_of_category("demonic", archive);
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types.back(), "mortal_old_age");
  EXPECT_EQ(G::title_text("demonic", archive, unlocked), "魔道 1/3");
  const std::vector<std::string> pills = G::visible_pills(archive, unlocked);
  EXPECT_NE(std::find(pills.begin(), pills.end(), "demonic"), pills.end());
  EXPECT_EQ(G::category_on_open("demonic", archive, unlocked), "demonic");
}

// A 720 wide screen gives tiles of 147 by 261, close to a 9:16 portrait. At 200 wide the minimum
// of 104 takes over.
TEST(GalleryTiles, MetricsOnA720WideScreen) {
  const G::TileMetrics m = G::tile_metrics(720);
  EXPECT_EQ(m.width, 147);
  EXPECT_EQ(m.height, 261);
  EXPECT_EQ(G::tile_metrics(200).width, 104) << "never below the minimum";
}

// Unlocked tiles are ordered by the best score among their lives, not the newest. "ascended" has
// 10 and 30, so it ranks with 30, behind "xu_departure" with 50. "spouse_ascended" has no life and
// ranks with 0, yet still stands ahead of the locked tiles.
TEST(GalleryTiles, UnlockedByBestScoreThenLockedAndTheOldestLifeNamesIt) {
  // Newest first: two "ascended" lives (the older one titled), one "xu_departure".
  const Json archive = Json::array({life("ascended", 10, Json::array(), "新"), life("xu_departure", 50),
                                    life("ascended", 30, Json::array(), "旧")});
  // The unlocked set is passed apart from the archive, so a type can stay unlocked after its lives
  // are gone.
  const G::TypeSet unlocked = {"ascended", "xu_departure", "spouse_ascended"};
  const std::vector<G::Tile> grid = G::build_grid("all", archive, unlocked);
  ASSERT_GE(grid.size(), 3u);
  EXPECT_EQ(grid[0].type, "xu_departure");
  EXPECT_EQ(grid[1].type, "ascended");
  EXPECT_EQ(grid[1].title, "旧") << "the title follows the oldest life";
  // The index counts archive positions, and the archive runs from newest to oldest, so the first
  // match is the newest life.
  EXPECT_EQ(grid[1].latest_index, 0) << "the link opens the newest";
  // A type whose lives have all left the archive: score 0, no life to open, still art.
  EXPECT_EQ(grid[2].type, "spouse_ascended");
  // -1 means there is no life to link to, and a caller has to test for it before indexing the
  // archive.
  EXPECT_EQ(grid[2].latest_index, -1);
  EXPECT_FALSE(grid[2].art.empty());
  // With no life left to supply a title, the tile takes the taxonomy's name for the type, even
  // though it is unlocked.
  EXPECT_EQ(grid[2].title, EndingTaxonomyDefinitions::locked_type_name("spouse_ascended"));
  EXPECT_FALSE(grid[3].unlocked);
}

// The last two arguments act as the view's top and bottom edges, 100 and 300. A top of 300 is
// still visible, 200 from the upper edge. A top of 400 is 100 below the lower edge, and one of 20
// is 80 above the upper edge.
TEST(GalleryThumbnails, VisibleTilesFirstThenBelowThenAbove) {
  struct Case {
    bool gone;
    double top;
    int group;
    double distance;
  };
  // The last row is a tile that no longer exists. It gets group 1 with distance 0, so it never
  // goes ahead of a visible tile.
  const Case cases[] = {{false, 100, 0, 0}, {false, 300, 0, 200}, {false, 400, 1, 100}, {false, 20, 2, 80},
                        {true, 0, 1, 0}};
  for (const Case& c : cases) {
    const G::JobKey k = G::job_key(c.gone, c.top, 100, 300);
    EXPECT_EQ(k.group, c.group) << c.top;
    EXPECT_DOUBLE_EQ(k.distance, c.distance) << c.top;
  }
}

// The budget is checked between jobs, so a job that has started is always finished. The first one
// costs 9000 and uses up the frame, leaving two jobs for later.
TEST(GalleryThumbnails, ASlowFirstThumbnailIsStillFilledAndTheNextWaits) {
  int jobs = 3;
  std::int64_t now = 0;
  auto fill = [&](std::int64_t cost) {
    // The cost is captured by value because the parameter is gone once fill returns. The job count
    // and the clock are captured by reference so that they carry over between calls.
    return [&, cost] {
      --jobs;
      now += cost;
      return true;
    };
  };
  EXPECT_EQ(G::run_frame_budget([&] { return jobs > 0; }, fill(9000), [&] { return now; }), 1);
  EXPECT_EQ(jobs, 2);
  jobs = 10;
  now = 0;
  // After two jobs the clock reads 6000 and a third may start. At 9000 the run stops with seven
  // jobs left, so the limit lies above 6000 and no higher than 9000.
  EXPECT_EQ(G::run_frame_budget([&] { return jobs > 0; }, fill(3000), [&] { return now; }), 3);
  // Jobs whose holder is gone do not count.
  jobs = 4;
  int calls = 0;
  // The clock stands still here, so the run ends when the jobs run out. Four jobs are taken and
  // the first three return false, which leaves a count of one.
  EXPECT_EQ(G::run_frame_budget([&] { return jobs > 0; },
                                [&] {
                                  --jobs;
                                  return ++calls > 3;
                                },
                                [&] { return now; }),
            1);
}

// The cache holds 96 entries. Storing a 97th drops them all first, so just the new one remains and
// the older thumbnails have to be made again.
TEST(GalleryThumbnails, AFullCacheIsEmptiedWholeForTheNextOne) {
  G::ThumbMemoryCache<int> cache;
  for (int i = 0; i < 96; ++i) cache.store(G::cache_key("p" + std::to_string(i), 147, 261), i);
  EXPECT_EQ(cache.size(), 96u);
  // The key joins path and size, so one picture at two tile sizes takes two entries. A miss gives
  // a null pointer.
  ASSERT_NE(cache.find("p5|147x261"), nullptr);
  cache.store(G::cache_key("new", 147, 261), 7);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find("p5|147x261"), nullptr);
  EXPECT_EQ(*cache.find("new|147x261"), 7);
}

// A start index past either end is moved to the nearest page: 9 becomes 2 and -3 becomes 0. The
// last page is locked, so it asks for no art and shows the lock text and hint instead.
TEST(ArtViewer, StartIndexIsClampedAndAnEmptyBookSaysSo) {
  const std::vector<V::Page> three = {{"a.png", true, ""}, {"b.png", true, ""}, {"c.png", false, "未得"}};
  EXPECT_EQ(V::ViewerState(three, 9).index(), 2);
  EXPECT_EQ(V::ViewerState(three, -3).index(), 0);
  V::ViewerState last(three, 9);
  EXPECT_EQ(last.pager(), "3 / 3");
  EXPECT_TRUE(last.lock_visible());
  EXPECT_TRUE(last.hint_visible());
  EXPECT_EQ(last.lock_title(), "???");
  EXPECT_EQ(last.wanted_art(), "");
  EXPECT_FALSE(last.next_enabled());
  // A refused step returns false and leaves the index alone, which is why the step back that
  // follows lands on the second page.
  EXPECT_FALSE(last.step(1));
  EXPECT_TRUE(last.step(-1));
  EXPECT_EQ(last.wanted_art(), "b.png");

  // With no pages there is no valid index to clamp to. The viewer shows fixed texts, a dash as the
  // pager, and both buttons disabled.
  V::ViewerState empty({}, 4);
  EXPECT_EQ(empty.lock_title(), "此册尚空");
  EXPECT_EQ(empty.hint(), "走完一世，此处自会留图。");
  EXPECT_EQ(empty.pager(), "—");
  EXPECT_FALSE(empty.previous_enabled());
  EXPECT_FALSE(empty.next_enabled());
  EXPECT_FALSE(V::ViewerState({{"x", true, ""}}, 0).next_enabled());
}

// The press at 30 falls inside the debounce and changes nothing, while the one at 100 counts
// again. The return value tells whether the press took effect, not whether the chrome is visible.
TEST(ArtViewer, PressesWithinTheDebounceToggleOnce) {
  V::ViewerState v({{"a.png", true, ""}}, 0);
  EXPECT_FALSE(v.chrome_visible());
  // Time 0 is a legal first press. A last-press time that simply began at 0 would swallow it.
  EXPECT_TRUE(v.toggle_chrome(0)) << "the first press always counts";
  EXPECT_FALSE(v.toggle_chrome(30));
  EXPECT_TRUE(v.chrome_visible());
  EXPECT_TRUE(v.toggle_chrome(100));
  EXPECT_FALSE(v.chrome_visible());
}

// The result tells whether a fade starts. Two pages may share one path, so the comparison is by
// path and not by page index.
TEST(ArtViewer, TheSameImageAgainStartsNoNewFade) {
  V::ViewerState v({{"a.png", true, ""}, {"a.png", true, ""}}, 0);
  EXPECT_TRUE(v.apply_art("a.png", true));
  EXPECT_FALSE(v.apply_art("a.png", true));
  // A picture that fails to load starts no fade and also clears the shown path, so the old image
  // is not taken for the current one.
  EXPECT_FALSE(v.apply_art("missing.png", false));
  EXPECT_TRUE(v.shown_path().empty());
  // The number in the list is no page record and is dropped, leaving one page.
  EXPECT_EQ(V::pages_from(Json::array({{{"path", "x"}}, Json(3)})).size(), 1u);
  EXPECT_FALSE(V::pages_from(Json::array({{{"path", "x"}}}))[0].unlocked) << "a page without the flag is locked";
}

}  // namespace
}  // namespace xianlu
