// The past-lives screen over a throwaway archive: its named nodes, the empty
// sky, the stars and their faction, the list's orders and the one-question
// delete, the entry, the gallery's tiles, thumbnails and viewer.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "past_lives/ending_art_viewer_base.h"
#include "past_lives/ending_gallery_overlay_base.h"
#include "past_lives/faction_fx_layer.h"
#include "past_lives/gallery_thumbnails.h"
#include "past_lives/past_lives_screen.h"
#include "past_lives_fixture.h"
#include "shell/ui_clock.h"
#include "store/ending_archive_store.h"
#include "support/model_field.h"
#include "support/ui_test_env.h"
#include "support/visual_child.h"

namespace xianlu {
namespace {

// Drives the real past-lives scene against a save set that belongs to each test. A test seeds the
// archive through the save manager, calls open() to build the window, then acts through the
// screen's own handlers and reads the result back from the screen, its models, the router or the
// stores. Seeding comes before open() throughout, so the screen meets the lives as it is built.
// Animations move only as far as a test advances the context's clock, which makes the alpha checks
// exact. The member order matters: saves is bound from app, and window is declared after engine so
// that it is destroyed first.
struct PastLives : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;
  SaveManager& saves = app.services.save_manager();

  void SetUp() override { app.context.clock()->reset(); }
  // May be called again within a test to get a new screen over the same saves. The old window is
  // destroyed before the new one is built, so references taken earlier from screen(), fx() or a
  // model are dead after a second call. It returns void because ASSERT_NE needs that.
  void open(int width = 720, int height = 1280) {
    window.reset();
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/past_lives_screen.qml", width, height);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
    test::process_events();
  }
  // Looked up from the current root on each call instead of being stored, so it follows a reopened
  // window.
  PastLivesScreen& screen() { return *window->root()->property("model").value<PastLivesScreen*>(); }
  FactionFxLayer& fx() { return *window->find<FactionFxLayer>("FactionFxLayer"); }
  EndingGalleryOverlayBase* gallery() { return screen().gallery(); }
};

// The lookup is by QObject, so a named node need not be a visual item. EXPECT with the name
// streamed lets one run report each missing node.
TEST_F(PastLives, TheLayoutHoldsEveryNamedNode) {
  open();
  for (const char* name : {"TitleStack", "StatsText", "StarsLayer", "BottomBar", "ActionRow", "ReviewButton",
                           "GalleryButton", "RandomLifeButton", "ReturnButton", "ListOverlay", "ListVeil",
                           "SortRecentButton", "SortRealmButton", "ListScroll", "ListVBox", "CloseListButton",
                           "EntryBlack", "FactionBackground", "FactionFxLayer"})
    EXPECT_NE(window->find<QObject>(name), nullptr) << name;
}

// Nothing is seeded here, so the screen opens on the archive as the test context provides it.
TEST_F(PastLives, AnEmptyArchiveShowsTheEmptySkyAndTheNeutralDust) {
  open();
  EXPECT_EQ(screen().stats_bbcode(), "[center]星河尚待第一笔[/center]");
  EXPECT_TRUE(screen().stars().isEmpty());
  EXPECT_EQ(screen().background_alpha(), 0.0);
  EXPECT_EQ(fx().look_name(), "neutral");
  EXPECT_TRUE(fx().isVisible());
  EXPECT_FALSE(screen().random_enabled());
  EXPECT_EQ(screen().random_tooltip(), "尚无前世可溯");
  screen()._on_review_pressed();
  EXPECT_TRUE(window->find<QQuickItem>("ListEmptyLabel")->isVisible());
  // A press does nothing without lives.
  screen()._on_random_life_pressed();
  // Events are run before the router is checked, so a navigation that was merely queued would also
  // be caught.
  test::process_events();
  EXPECT_TRUE(app.context.router()->requested_path().isEmpty());
}

// The scores run 980, 900, 860, 720, 610, 430, 220 and 90, so the cut after seven drops the life
// with 90. Ranking by realm gives the same sequence, 5, 5, 5, 4, 3, 2, 1, 0, so these lives do not
// tell the two orders apart.
TEST_F(PastLives, SevenStarsUnderTheAscendedSky) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  open();
  const QVariantList stars = screen().stars();
  ASSERT_EQ(stars.size(), 7);
  EXPECT_EQ(stars[0].toMap()["realm"].toInt(), 5);
  EXPECT_EQ(stars[6].toMap()["realm"].toInt(), 1) << "the mortal life is the eighth best";
  EXPECT_EQ(screen().faction(), "飞升");
  EXPECT_EQ(fx().look_name(), "ascend");
  EXPECT_NEAR(screen().glow_tint().greenF(), 0.82, 0.01);
  // Every star stands inside the band, clear of the side margins.
  for (const QVariant& s : stars) {
    // Adding 105 turns base_x into the centre that the bounds are meant for. At the default width
    // of 720 the centre must lie from 106 to 614, which puts base_x from 1 to 509; the 1e-6
    // absorbs floating-point rounding.
    const double cx = s.toMap()["base_x"].toDouble() + 105;
    EXPECT_GE(cx, 24 + 82 - 1e-6);
    EXPECT_LE(cx, 720 - 24 - 82 + 1e-6);
  }
  // The entry: the veil goes, then the stars show; input opens at the end.
  EXPECT_FALSE(screen().entry_finished());
  // Half a second is chosen to fall between two stages: the veil is already at zero while the last
  // star is still short of full alpha.
  app.context.clock()->advance(0.5);
  EXPECT_EQ(screen().entry_veil_alpha(), 0.0);
  EXPECT_LT(screen().star_alphas()[6].toDouble(), 1.0);
  int finished = 0;
  // Connected before the final step, so the counter proves that the signal comes once, within the
  // advance that ends the entry at 0.9 s in total.
  QObject::connect(&screen(), &PastLivesScreen::entry_animation_finished, [&] { ++finished; });
  app.context.clock()->advance(0.4);
  EXPECT_TRUE(screen().entry_finished());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(window->find<QQuickItem>("EntryBlack")->isVisible());
}

// Two lives of each kind make a 2 to 2 tie, which yields an empty faction and the neutral look.
// Removing d1 leaves 1 to 2, and the ascended side wins.
TEST_F(PastLives, ADeletionThatBreaksATieReplacesTheDustWithTheSmoke) {
  const Json lives = Json::array({test::past_life("d1", "魔一", 5, "demonic_ascension", "", 90, 40),
                                  test::past_life("d2", "魔二", 5, "demonic_ascension", "", 80, 30),
                                  test::past_life("a1", "仙一", 5, "ascended", "", 70, 20),
                                  test::past_life("a2", "仙二", 5, "ascended", "", 60, 10)});
  ASSERT_TRUE(test::seed_past_lives(saves, lives));
  open();
  EXPECT_EQ(screen().faction(), "");
  EXPECT_EQ(fx().look_name(), "neutral");
  EXPECT_FALSE(window->find<QQuickItem>("FactionBackground")->isVisible());
  // Calls the deletion itself, without going through the confirming question.
  screen()._delete_entry("d1");
  EXPECT_EQ(screen().faction(), "飞升");
  EXPECT_EQ(fx().look_name(), "ascend");
  // The new picture fades in over 0.6 s.
  EXPECT_EQ(screen().background_alpha(), 0.0);
  // 0.3 s of a 0.6 s fade gives an alpha of 0.5. The next step of 0.31 s brings the total to 0.61
  // s, just past the end, so the alpha can be compared with exactly 1.0 despite rounding.
  app.context.clock()->advance(0.3);
  EXPECT_NEAR(screen().background_alpha(), 0.5, 0.01);
  app.context.clock()->advance(0.31);
  EXPECT_EQ(screen().background_alpha(), 1.0);
  EXPECT_TRUE(window->find<QQuickItem>("FactionBackground")->isVisible());
}

// Two separate results are checked: the scene asked of the router, and the scene staged in the
// save manager for the ending screen to return to.
TEST_F(PastLives, ATappedStarOpensItsLifeAndStagesTheWayBack) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  open();
  screen()._on_star_pressed(0);
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/ending_screen");
  EXPECT_EQ(saves.consume_staged_ending_return_scene(), "scenes/past_lives_screen");
}

TEST_F(PastLives, TheSelectedSortButtonDoesNotRefillAndRealmPutsTheNewerFirst) {
  Json lives = test::seven_star_lives();
  // A top-realm life with the earliest time, 100, and the lowest score, 10. Under the realm order
  // it has to follow the other three lives of realm 5, which puts it at row 3 of nine.
  lives.push_back(test::past_life("same_old", "旧人", 5, "mortal_old_age", "寿终", 10, 100));
  ASSERT_TRUE(test::seed_past_lives(saves, lives));
  open();
  RecordListModel& rows = *screen().list_model();
  // Watches the model's signals from here on and aborts the test if a change breaks the item model
  // contract, for instance rows moved without the matching notifications.
  QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  screen()._on_review_pressed();
  // Taken after the list has opened, so the later checks count only the fills that the sort
  // buttons cause.
  const int fills = screen().list_fill_count();
  screen()._on_sort_pressed("recent");
  EXPECT_EQ(screen().list_fill_count(), fills);
  // The other order moves the same rows: they change in place, none is remade.
  QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
  screen()._on_sort_pressed("realm");
  EXPECT_EQ(screen().list_fill_count(), fills + 1);
  EXPECT_EQ(reset.count(), 0);
  ASSERT_EQ(rows.rowCount(), 9);
  EXPECT_EQ(test::field(rows, 0, "id").toString(), "1767200800_8");
  EXPECT_EQ(test::field(rows, 3, "id").toString(), "same_old") << "the oldest of the top realm comes last of them";
  EXPECT_TRUE(test::field(rows, 0, "text").toString().startsWith("林照 · "));
  // A press on a row opens the life the row shows.
  EXPECT_EQ(screen().list_rows()[3].toMap()["entry"].toMap()["id"].toString(), "same_old");
}

TEST_F(PastLives, DeletingAsksOnceThenRebuildsTheStarsAndTheFaction) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  open();
  screen()._on_review_pressed();
  // Pressing delete only raises the question. The archive still holds all eight lives until the
  // confirm handler runs.
  screen()._on_delete_pressed("1767200800_8");
  EXPECT_TRUE(screen().delete_confirm_visible());
  screen()._on_delete_cancelled();
  EXPECT_EQ(saves.archive_store().get_archived_endings().size(), 8u) << "cancel keeps the life";

  // Each life needs its own press and confirm. After the first deletion the eighth best life moves
  // up and seven stars remain; after the second only six lives are left, so there are six stars.
  // The remaining life of realm 5 is the heart_demon_ascension one, which alone still carries the
  // faction.
  for (const char* id : {"1767200800_8", "1767200700_7"}) {
    screen()._on_delete_pressed(id);
    screen()._on_delete_confirmed();
  }
  EXPECT_EQ(saves.archive_store().get_archived_endings().size(), 6u);
  EXPECT_EQ(screen().list_model()->rowCount(), 6);
  EXPECT_EQ(screen().stars().size(), 6);
  EXPECT_EQ(screen().faction(), "飞升") << "one ascension left among the best";
  // The statistics keep the profile's total.
  EXPECT_NE(screen().stats_bbcode().indexOf("]8[/color] 世轮回"), -1);
  // An id that is no longer there changes nothing.
  screen()._delete_entry("1767200800_8");
  EXPECT_EQ(saves.archive_store().get_archived_endings().size(), 6u);
}

TEST_F(PastLives, ThumbnailsAreCachedOnDiskOnceAMissingImageMakesNothing) {
  const QString art = "assets/ui/backgrounds/bg_past_lives_nebula.png";
  const QImage first = thumbnail_for(art, {147, 261});
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(147, 261));
  // The cache path is derived from the art path and the size, so both must match the arguments of
  // the call that made the thumbnail.
  EXPECT_TRUE(std::filesystem::exists(EndingArtResolver::thumbnail_cache_path(art.toStdString(), {147, 261})));
  EXPECT_FALSE(thumbnail_for(art, {147, 261}).isNull()) << "read back from the cache file";
  EXPECT_TRUE(thumbnail_for("assets/ui/backgrounds/none.png", {147, 261}).isNull());
  // A source that cannot be loaded must leave no file behind, or a later call could find an entry
  // for art that does not exist.
  EXPECT_FALSE(std::filesystem::exists(
      EndingArtResolver::thumbnail_cache_path("assets/ui/backgrounds/none.png", {147, 261})));
}

TEST_F(PastLives, TheGalleryOpensItsTilesAndAGoneLifeKeepsItsArt) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  // A type reached once whose life has left the archive.
  Json profile = saves.profile_store().get_user_profile();
  // Only the profile's list of types grows; the archive gets no matching life. The tile therefore
  // counts as reached and keeps its art, while its link to a life is disabled.
  profile["lifetime_stats"]["ending_types"].push_back("spouse_ascended");
  ASSERT_TRUE(saves.profile_store().save_user_profile(profile));
  open();
  screen()._on_gallery_pressed();
  ASSERT_NE(gallery(), nullptr);
  EXPECT_TRUE(gallery()->shown());
  // Nine types reached; "spirit_transformation_success" has no tile in the gallery's taxonomy.
  EXPECT_EQ(gallery()->title(), "全部 8/81");
  EXPECT_EQ(gallery()->tile_width(), 147);
  RecordListModel& tiles = *gallery()->tile_model();
  QAbstractItemModelTester tester(&tiles, QAbstractItemModelTester::FailureReportingMode::Fatal);
  int gone = -1;
  // The tile is found by its type, so the test does not depend on where the gallery places it.
  for (int i = 0; i < tiles.rowCount(); ++i)
    if (test::field(tiles, i, "type") == "spouse_ascended") gone = i;
  ASSERT_GE(gone, 0);
  EXPECT_FALSE(test::field(tiles, gone, "life_enabled").toBool());
  EXPECT_EQ(test::field(tiles, gone, "life_tooltip").toString(), "该世已湮于岁月");
  EXPECT_TRUE(test::field(tiles, gone, "art_enabled").toBool());
  EXPECT_EQ(test::field(tiles, gone, "index").toInt(), gone);
  // The viewer stands over the gallery while its art is open; its back button removes it.
  ASSERT_TRUE(gallery()->open_art(gone));
  test::process_events();
  // A QPointer becomes null when the item is destroyed, which is how the removal is observed
  // further down.
  QPointer<QQuickItem> viewer = test::visual_child(window->root(), "EndingArtViewer");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->width(), 720);
  auto* v = viewer->property("model").value<EndingArtViewerBase*>();
  ASSERT_NE(v, nullptr);
  EXPECT_GE(v->pager().size(), 5);
  v->close();
  EXPECT_FALSE(gallery()->art_open());
  // Ordinary event processing does not carry out deleteLater() for objects released at this loop
  // level, so the deferred deletions are sent explicitly before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
  int locked = -1;
  for (int i = 0; i < tiles.rowCount(); ++i)
    if (!test::field(tiles, i, "art_enabled").toBool()) locked = i;
  ASSERT_GE(locked, 0);
  EXPECT_FALSE(gallery()->open_art(locked)) << "a tile without art opens nothing";
  // rowCount() is one past the last valid index, the nearest out-of-range value.
  EXPECT_FALSE(gallery()->open_art(tiles.rowCount()));
  EXPECT_FALSE(gallery()->art_open());

  // Thumbnails fill over frames into the tiles' role, which the tiles' holders
  // paint; closing drops what is pending.
  EXPECT_EQ(gallery()->pending_jobs(), 8);
  app.context.clock()->advance(0.016);
  // Checks only that one frame makes progress, without fixing how many thumbnails a frame handles.
  EXPECT_LT(gallery()->pending_jobs(), 8);
  ASSERT_FALSE(test::field(tiles, 0, "thumb").value<QImage>().isNull()) << "the top-left tile comes first";
  // Lets the scene take up the changed role before the painted item is examined.
  test::process_events();
  QQuickItem* first_tile = test::visual_child(window->root(), "Tile_" + test::field(tiles, 0, "type").toString());
  ASSERT_NE(first_tile, nullptr);
  auto* first_thumb = first_tile->findChild<GalleryThumb*>("Thumb");
  ASSERT_NE(first_thumb, nullptr);
  EXPECT_TRUE(first_thumb->filled());
  gallery()->close();
  EXPECT_EQ(gallery()->pending_jobs(), 0);
  EXPECT_FALSE(gallery()->shown());
  // If the overlay were freed and built anew, this pointer would be null and the comparison would
  // fail, even if the new object landed at the old address.
  const QPointer<EndingGalleryOverlayBase> first(gallery());
  screen()._on_gallery_pressed();
  EXPECT_EQ(gallery(), first.data()) << "hidden, not freed";
  gallery()->close();
}

// The buttons click from their own press: the bar's, a list row's made when
// the list opened, and the gallery's made when it first showed.
TEST_F(PastLives, TheListRowsAndTheGalleryClickAsTheBarDoes) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  open();
  // Input opens only when the entry has ended, so the clock goes well past that point before the
  // first click.
  app.context.clock()->advance(1.5);
  QSignalSpy sounds(&app.context, &AppContext::sfx_requested);
  // Clicks the centre of a named item with a real mouse event and returns the sounds requested, in
  // order. Pass under when a name occurs several times, as DeleteButton does in the list rows. A
  // missing item yields a "no ..." entry, so the comparison fails with its name in the message.
  auto press = [&](const char* name, QQuickItem* under = nullptr) {
    QQuickItem* item = test::visual_child(under ? under : window->root(), QString::fromLatin1(name));
    if (!item) return QStringList{QStringLiteral("no ") + QString::fromLatin1(name)};
    // Cleared just before the click, so sounds from earlier steps do not leak into this result.
    sounds.clear();
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, p.toPoint());
    test::process_events();
    QStringList heard;
    for (const QList<QVariant>& s : sounds) heard << s.at(0).toString();
    return heard;
  };
  EXPECT_EQ(press("ReviewButton"), (QStringList{"button_click", "panel_open"}));
  // The steps build on each other: the question opened here is cancelled and the list closed
  // before the gallery button is clicked in the scene.
  EXPECT_EQ(press("DeleteButton", test::visual_child(window->root(), "ListRow_0")), QStringList{"button_click"});
  EXPECT_TRUE(screen().delete_confirm_visible());
  EXPECT_EQ(press("DeleteCancelButton"), QStringList{"button_click"});
  EXPECT_EQ(press("CloseListButton"), QStringList{"button_click"});
  EXPECT_EQ(press("GalleryButton"), (QStringList{"button_click", "panel_open"}));
  ASSERT_NE(gallery(), nullptr);
  EXPECT_EQ(press("Pill_ascend"), QStringList{"button_click"});
  EXPECT_EQ(gallery()->category(), "ascend");
  EXPECT_EQ(press("ArtLink", test::visual_child(window->root(), "Tile_ascended")),
            (QStringList{"button_click", "panel_open"}));
  EXPECT_TRUE(gallery()->art_open());
}

// Opening the gallery on 30 archived lives, with a cold and then a warm cache:
// the time to build the grid and fill every thumbnail, frame by frame.
TEST_F(PastLives, GalleryOpeningOnThirtyLivesColdAndWarm) {
  Json lives = Json::array();
  // Fifteen types over thirty lives, so each type occurs twice, at indexes i and i + 15. As the
  // realm is i % 6, the two differ in realm: index 0 has realm 0 and index 15 has realm 3.
  const char* types[] = {"ascended", "mortal_old_age", "qi_lifespan_end", "foundation_lifespan_end",
                         "golden_core_lifespan_end", "nascent_lifespan_end", "breakthrough_death", "demon_death",
                         "heng_death", "sanxian_hermit", "xu_departure", "spouse_ascended", "tribulation_failed",
                         "hanmen_jianghu_hero", "rural_village_elder"};
  for (int i = 0; i < 30; ++i)
    lives.push_back(test::past_life("l" + std::to_string(i), "人" + std::to_string(i), i % 6, types[i % 15], "", 100 + i,
                                    1767200000 - i));
  ASSERT_TRUE(test::seed_past_lives(saves, lives));
  open();
  struct Timing {
    double open_ms, fill_ms;
    int frames;
  };
  // Times the opening and the filling separately and closes the gallery at the end, so that the
  // next call starts from a closed one.
  auto measure = [&] {
    QElapsedTimer t;
    t.start();
    screen()._on_gallery_pressed();
    const double open_ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    t.restart();
    int frames = 0;
    // The limit of 200 frames keeps the test from hanging if the queue never drains.
    while (gallery()->pending_jobs() > 0 && frames < 200) {
      // Called directly instead of advancing the clock, so the measured time is that of the
      // thumbnail work.
      gallery()->process_thumbnail_frame();
      ++frames;
    }
    const double fill_ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    gallery()->close();
    return Timing{open_ms, fill_ms, frames};
  };
  // The order of the three runs is essential: the cold run fills the caches that the other two
  // depend on, and open() must come between the warm and the disk run to drop what the old screen
  // held.
  const Timing cold = measure();   // no thumbnail on disk or in memory
  const Timing warm = measure();   // the same gallery: every thumbnail in memory
  open();
  const Timing disk = measure();   // a new screen: the thumbnails read back from disk
  // The times are only printed, since they vary with the machine. The checks below rest on frame
  // counts, and a warm run may need no frame at all.
  std::printf("gallery on 30 lives: cold open %.1f ms + %.1f ms of thumbnails over %d frames; "
              "warm open %.1f ms + %.1f ms over %d frames; from disk open %.1f ms + %.1f ms over %d frames\n",
              cold.open_ms, cold.fill_ms, cold.frames, warm.open_ms, warm.fill_ms, warm.frames, disk.open_ms,
              disk.fill_ms, disk.frames);
  EXPECT_EQ(gallery()->pending_jobs(), 0);
  EXPECT_GE(cold.frames, 1);
  EXPECT_LE(warm.frames, cold.frames);
}

TEST_F(PastLives, TheRandomLifeAndTheReturn) {
  ASSERT_TRUE(test::seed_past_lives(saves, test::seven_star_lives()));
  open();
  EXPECT_TRUE(screen().random_enabled());
  EXPECT_EQ(screen().random_tooltip(), "随机回溯某一世");
  screen()._on_random_life_pressed();
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/ending_screen");
  // A fresh screen for the second button. The router still holds the ending scene at this point,
  // so the last check passes only if the return press replaces it.
  open();
  screen()._on_return_pressed();
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/start_screen");
}

}  // namespace
}  // namespace xianlu
