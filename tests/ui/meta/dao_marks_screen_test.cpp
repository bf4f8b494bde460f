// The Dao marks screen in a window: the entry, the blocks of an empty and a
// rich profile, the orbs and their lists with the point filters, the run
// source, the unlock track, the way back; the compensation popup over the
// title screen and the leaderboard overlay's loading and closing.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "console/developer_console.h"
#include "core/content.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "meta/dao_mark_orb.h"
#include "meta/dao_marks_screen.h"
#include "meta/daohen_board_overlay.h"
#include "meta/daomark_compensation_popup.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "run/dao_mark_art_viewer.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/dao_marks_profile.h"
#include "support/model_field.h"
#include "support/ui_test_env.h"
#include "support/visual_child.h"
#include "title/refund_notice_popup.h"
#include "title/start_screen.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"
#include "ui_rules/meta/dao_marks_screen_rules.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {
namespace {

// The declaration order matters: saves is taken from app, and on destruction the window goes
// first, then the engine, then the app context both of them use.
struct DaoMarks : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;
  SaveManager& saves = app.services.save_manager();

  // Drops the old window before building a new one, so two screens never share the engine here.
  // With settle the clock passes the 1.5 seconds of the entry, after which the orbs are fully
  // shown. Tests that watch the entry itself pass false. A failed ASSERT in here leaves only this
  // helper, not the calling test.
  void open(int w = 720, int h = 1280, bool settle = true) {
    window.reset();
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/dao_marks_screen.qml", w, h);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
    test::process_events();
    if (settle) app.context.clock()->advance(1.5);
  }
  // Dereferences the model behind the root item, so it may be called only after open() has
  // succeeded.
  DaoMarksScreen& screen() { return *window->root()->property("model").value<DaoMarksScreen*>(); }
  QString text(const char* name) { return window->find<QQuickItem>(name)->property("text").toString(); }
  // A label of the tier block (the orbs have labels of the same names).
  QString tier_text(const char* name) {
    // Searches below the tier block alone. A search of the whole window could return an orb's
    // label instead.
    return window->find<QQuickItem>("TotalProgressCenter")->findChild<QQuickItem*>(name)->property("text").toString();
  }
  // The orbs are the layer's Repeater's: items of the layer, not its QObject children.
  QQuickItem* orb(const char* axis) {
    // Returns null when no orb carries the axis, and orb_model() passes that null on.
    for (QQuickItem* o : orbs())
      if (o->objectName() == QStringLiteral("Orb_") + QString::fromLatin1(axis)) return o;
    return nullptr;
  }
  DaoMarkOrb* orb_model(const char* axis) {
    QQuickItem* item = orb(axis);
    return item ? item->property("model").value<DaoMarkOrb*>() : nullptr;
  }
  QList<QQuickItem*> orbs() {
    QList<QQuickItem*> out;
    // A Repeater is itself a child item of the layer, so the name prefix is what separates the
    // orbs from it. The cards are filtered in the same way.
    for (QQuickItem* c : window->find<QQuickItem>("OrbsLayer")->childItems())
      if (c->objectName().startsWith("Orb_")) out.push_back(c);
    return out;
  }
  QList<QQuickItem*> cards() {
    QList<QQuickItem*> out;
    for (QQuickItem* c : window->find<QQuickItem>("DetailList")->childItems())
      if (c->objectName().startsWith("MarkCard_")) out.push_back(c);
    return out;
  }
  // Sends a real click to the middle of the item, in window coordinates. Anything lying on top
  // would receive it instead, so this also proves that the item can be reached.
  void click(QQuickItem* item) {
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, p.toPoint());
  }
};

// These names are what the tests and lookups rely on, so renaming a node in the layout fails here
// first.
TEST_F(DaoMarks, TheLayoutHoldsEveryNamedNode) {
  open();
  for (const char* name : {"OrbsLayer", "PointsCounter", "DaoPointsGroup", "PointsValue", "SandGroup", "SandValue",
                           "NextRewardHint", "NextUnlockCenter", "LockIcon", "UnlockTitle", "UnlockProgress",
                           "TotalProgressCenter", "TierIcon", "TierLabel", "ProgressLabel", "ReturnButton",
                           "DetailOverlay", "DetailVeil", "DetailCenter", "DetailPanel", "DetailMargin", "DetailVBox",
                           "DetailTitle", "DetailProgress", "DetailScroll", "DetailList", "CloseDetailButton",
                           "EntryBlack"})
    EXPECT_NE(window->find<QObject>(name), nullptr) << name;
}

TEST_F(DaoMarks, AnEmptyProfileAfterTheEntry) {
  // The entry is left unplayed so that the black cover and the invisible orbs can still be seen.
  open(720, 1280, false);
  QSignalSpy finished(&screen(), &DaoMarksScreen::entry_animation_finished);
  EXPECT_TRUE(window->find<QQuickItem>("EntryBlack")->isVisible());
  EXPECT_DOUBLE_EQ(orb("fate")->opacity(), 0.0);
  // The entry ends at 1.5 seconds: at 1.4 the signal has not come yet, and the last 0.1 brings it
  // exactly once.
  app.context.clock()->advance(1.4);
  EXPECT_EQ(finished.count(), 0);
  app.context.clock()->advance(0.1);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(window->find<QQuickItem>("EntryBlack")->isVisible());

  for (std::string_view axis : DaoMarkDefinitions::AXIS_ORDER) {
    // The axis is a string_view, so it is copied into a string before c_str() is taken. That
    // temporary lives to the end of the full expression, long enough for the lookup.
    QQuickItem* o = orb(std::string(axis).c_str());
    ASSERT_NE(o, nullptr) << axis;
    EXPECT_EQ(orb_model(std::string(axis).c_str())->tier(), 0);
    EXPECT_EQ(o->findChild<QQuickItem*>("ProgressLabel")->property("text").toString(),
              QString("0/%1").arg(DaoMarksScreenRules::catalogue_count_on_axis(axis)));
    EXPECT_DOUBLE_EQ(o->opacity(), 1.0);
  }
  EXPECT_EQ(tier_text("TierLabel"), "初见仙缘");
  EXPECT_EQ(tier_text("ProgressLabel"), "道点 0（0.0%）");
  EXPECT_EQ(text("RankLabel"), "--");
  EXPECT_FALSE(window->find<QQuickItem>("BoardLink")->isVisible()) << "no platform bridge on the desktop";
  // The number of pages is computed from the catalogue with nothing lit, so the expected texts
  // keep up when marks with art are added.
  const auto pages = static_cast<int>(DaoMarkArtPages::build_items(Json::object()).size());
  EXPECT_EQ(text("GalleryLink"), QString("仙迹 0/%1").arg(pages));
  EXPECT_TRUE(window->find<QQuickItem>("NextUnlockCenter")->isVisible());
  // The gallery: every page locked, none with an art button.
  screen().open_gallery();
  EXPECT_EQ(text("DetailProgress"), QString("立绘 0/%1").arg(pages));
  ASSERT_EQ(cards().size(), pages);
  for (QQuickItem* card : cards()) EXPECT_FALSE(card->findChild<QQuickItem*>("ArtButton")->isVisible());
  // The empty hint must depend on the list having no cards, not on all of its cards being locked.
  EXPECT_EQ(screen().list_empty(), pages == 0);
}

TEST_F(DaoMarks, TheOrbListPlacesAndFadesTheOrbsAndKeepsTheModelContract) {
  open(720, 1280, false);
  RecordListModel& list = *screen().orb_list();
  // Watches every change of the list from here on, through the fade, the refresh and the resize,
  // and aborts on a broken contract.
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(list.rowCount(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(test::field(list, i, "axis").toString().toStdString(), DaoMarkDefinitions::AXIS_ORDER[std::size_t(i)]);
  // Both spies must stay silent to the end of the test: a reset or a removed row would make the
  // Repeater throw its orbs away.
  QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
  QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
  // The entry fades the orbs in through their rows, which the layout follows.
  app.context.clock()->advance(0.9);
  // At 0.9 of 1.5 seconds the first orb has begun to appear. Its exact value is left open, and the
  // check is that item and row agree on it.
  const double midway = test::field(list, 0, "alpha").toDouble();
  EXPECT_GT(midway, 0.0);
  EXPECT_DOUBLE_EQ(orb(std::string(DaoMarkDefinitions::AXIS_ORDER[0]).c_str())->opacity(), midway);
  app.context.clock()->advance(0.7);
  // 0.9 + 0.7 = 1.6 seconds lies past the end of the entry, so each orb must have reached full
  // opacity.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(test::field(list, i, "alpha").toDouble(), 1.0) << i;
  // A lit profile and a new size change rows in place: the same five orbs stay.
  QPointer<QQuickItem> fame = orb("fame");
  test::light_rich_profile(saves);
  // The profile was changed behind the open screen, which shows the new marks once it is
  // refreshed.
  screen()._refresh();
  window->window().resize(1280, 800);
  // The root is resized along with the window, so the layout has its new size before the orb
  // positions are compared.
  window->root()->setSize(QSizeF(1280, 800));
  test::process_events();
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(removed.count(), 0);
  ASSERT_EQ(fame.data(), orb("fame")) << "the delegate is kept";
  // The search has no end check. It relies on one of the five rows being fame, which the orb found
  // above already implies.
  int row = 0;
  while (test::field(list, row, "axis").toString() != "fame") ++row;
  EXPECT_GT(test::field(list, row, "lit").toInt(), 0);
  EXPECT_DOUBLE_EQ(fame->x(), test::field(list, row, "orb_x").toDouble());
  EXPECT_DOUBLE_EQ(fame->y(), test::field(list, row, "orb_y").toDouble());
  EXPECT_EQ(fame->findChild<QQuickItem*>("ProgressLabel")->property("text").toString(),
            QString("%1/%2").arg(test::field(list, row, "lit").toInt()).arg(test::field(list, row, "total").toInt()));
}

TEST_F(DaoMarks, AnOrbOpensItsListAndTheFiltersNarrowIt) {
  // The profile is lit before the screen opens, so the first build already shows it.
  const test::RichDaoMarks rich = test::light_rich_profile(saves);
  open();
  EXPECT_EQ(text("SandValue"), "860");
  click(orb("fame")->findChild<QQuickItem*>("TouchButton"));
  ASSERT_TRUE(screen().detail_visible());
  EXPECT_EQ(text("DetailTitle"), "名望道痕");
  // The open list takes the input as a modal. Closing it must give that up again, or later back
  // keys would go to a list that is no longer there.
  EXPECT_EQ(app.context.input()->modal_count(), 1);
  // The first pill stands for no filter, and the ones after it for point values.
  const QVariantList pills = screen().filter_pills();
  ASSERT_GE(pills.size(), 2);
  EXPECT_EQ(pills[0].toMap()["text"].toString(), "全部");
  EXPECT_EQ(pills[1].toMap()["text"].toString(), "传奇30");
  const int all = cards().size();
  EXPECT_EQ(all, 50);

  // The filter keeps marks of 30 points. Events are processed before counting, because the cards
  // of the old list have to be gone by then.
  screen().select_filter(30);
  test::process_events();
  QList<QQuickItem*> thirty = cards();
  ASSERT_FALSE(thirty.isEmpty());
  EXPECT_LT(thirty.size(), all);
  // The lit legend comes first, with its older life as the run source.
  EXPECT_EQ(thirty.first()->objectName(), QString::fromStdString("MarkCard_" + rich.legend_id));
  // The run button names the life that earned the mark, and for this mark that is the older of the
  // profile's lives.
  QQuickItem* run = thirty.first()->findChild<QQuickItem*>("RunButton");
  ASSERT_TRUE(run->isVisible());
  EXPECT_EQ(run->property("text").toString(), "沈青禾 · 筑基寿尽 · 72 岁");
  // An unlit card offers nothing.
  EXPECT_FALSE(thirty.last()->findChild<QQuickItem*>("RunButton")->isVisible());

  // The veil closes the list; the back key too.
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(screen().detail_visible());
  EXPECT_EQ(app.context.input()->modal_count(), 0);
  // A list opened anew starts unfiltered, although 30 was chosen in the list before it.
  screen().open_axis("obsession");
  EXPECT_EQ(screen().point_filter(), 0);
  app.context.input()->dispatch(InputDispatcher::CANCEL);
  EXPECT_FALSE(screen().detail_visible());

  // The run source stages the life and comes back here.
  screen().open_axis("fame");
  screen().select_filter(30);
  // Raises the button's signal directly, so the result does not depend on where the card lies in
  // the scrolled list.
  QMetaObject::invokeMethod(cards().first()->findChild<QQuickItem*>("RunButton"), "clicked");
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/ending_screen");
  // Pressing the source leaves two things for the ending screen: the scene to return to and the
  // life to show. Both are taken from the save manager here, after the router's request is
  // checked.
  EXPECT_EQ(saves.consume_staged_ending_return_scene(), "scenes/dao_marks_screen");
  EXPECT_EQ(json::get_string(saves.consume_staged_ending_entry(), "id"), rich.older_life_id);
}

TEST_F(DaoMarks, AFilterWithoutMarksShowsTheHint) {
  test::light_rich_profile(saves);
  open();
  screen().open_axis("karma");
  // Filtering a list by a value none of its rows has leaves it empty.
  screen().select_filter(99);
  // Lets the cards of the unfiltered list disappear before the list is checked for being empty.
  test::process_events();
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_TRUE(screen().list_empty());
  EXPECT_TRUE(window->find<QQuickItem>("DetailEmptyHint")->isVisible());
}

TEST_F(DaoMarks, TheGalleryListsTheEpicMarksAndALitOneOpensItsArt) {
  const test::RichDaoMarks rich = test::light_rich_profile(saves);
  // The rest of the test presses this mark's art button, so the mark has to be one that has art.
  ASSERT_TRUE(DaoMarkEpicRules::has_epic_art(rich.legend_id));
  open();
  // Built from the screen's own lit marks by the same rule the gallery uses, so counts and page
  // positions can be compared directly.
  const Json pages = DaoMarkArtPages::build_items(screen().lit_map());
  const auto lit = DaoMarkArtPages::count_lit_pages(pages);
  ASSERT_GT(lit, 0);
  EXPECT_EQ(text("GalleryLink"), QString("仙迹 %1/%2").arg(lit).arg(pages.size()));
  click(window->find<QQuickItem>("GalleryLink"));
  ASSERT_TRUE(screen().detail_visible());
  EXPECT_EQ(text("DetailTitle"), "传世仙迹");
  EXPECT_EQ(text("DetailProgress"), QString("立绘 %1/%2").arg(lit).arg(pages.size()));
  // The gallery reuses the detail list but offers no point filter.
  EXPECT_FALSE(window->find<QQuickItem>("PointFilterRow")->isVisible());
  ASSERT_EQ(cards().size(), static_cast<int>(pages.size()));
  // Lit pages first; an unlit card has no art button.
  EXPECT_TRUE(screen().lit_map().contains(cards().first()->objectName().mid(9).toStdString()));
  EXPECT_FALSE(cards().last()->findChild<QQuickItem*>("ArtButton")->isVisible());

  // A card's object name is MarkCard_ followed by the mark's id, nine characters of prefix, so a
  // card can be found by id and an id read back from its card.
  QQuickItem* legend = window->find<QQuickItem>(("MarkCard_" + rich.legend_id).c_str());
  ASSERT_NE(legend, nullptr);
  QQuickItem* art = legend->findChild<QQuickItem*>("ArtButton");
  ASSERT_TRUE(art->isVisible());
  QMetaObject::invokeMethod(art, "clicked");
  DaoMarkArtViewerBase* viewer = screen().art_viewer();
  ASSERT_NE(viewer, nullptr);
  QQuickItem* viewer_item = window->find<QQuickItem>("DaoMarkArtViewer");
  ASSERT_NE(viewer_item, nullptr);
  EXPECT_TRUE(viewer->is_shown());
  test::process_events();
  EXPECT_TRUE(viewer_item->isVisible());
  // At 120 the viewer lies above the leaderboard overlay, which sits at 100 in the phone test
  // below.
  EXPECT_DOUBLE_EQ(viewer_item->z(), 120);
  // The viewer pages through the whole gallery, so it must open on the pressed mark and not on the
  // first page.
  EXPECT_EQ(viewer->paging()->index(), DaoMarksScreenRules::page_index_of(pages, rich.legend_id));
  // Under the viewer a back key does not leave the screen.
  const QString path = app.context.router()->requested_path();
  // Calls the screen's back handler directly instead of going through the input dispatcher. The
  // screen itself must refuse to leave while the viewer is shown.
  screen()._on_back_key();
  EXPECT_EQ(app.context.router()->requested_path(), path);
  EXPECT_TRUE(viewer->is_shown());
  // Closed and opened again, it is the one viewer once more.
  viewer->close();
  test::process_events();
  EXPECT_FALSE(viewer_item->isVisible());
  QMetaObject::invokeMethod(art, "clicked");
  EXPECT_TRUE(viewer->is_shown());
  // Counts the viewers under the root, which would show two if a second opening built another one.
  EXPECT_EQ(window->root()->findChildren<DaoMarkArtViewerBase*>().size(), 1);
}

TEST_F(DaoMarks, TheUnlockTrackOpensBelowTheBlockAndEndsByItself) {
  open();
  QQuickItem* block = window->find<QQuickItem>("NextUnlockCenter");
  click(block);
  QQuickItem* track = window->find<QQuickItem>("UnlockTrackTooltip");
  ASSERT_TRUE(screen().track_visible());
  test::process_events();
  // The track must start below the lower edge of the block, so that it does not cover what was
  // tapped.
  EXPECT_GT(track->y(), block->y() + block->height()) << "the block sits near the top edge";
  // The list is cut to seven lines, and the last one sums up how many more unlocks there are.
  EXPECT_EQ(screen().track_lines().size(), 7);
  EXPECT_TRUE(screen().track_lines().last().startsWith("……另有 "));
  // The track fades in: after 0.06 seconds it is half visible.
  app.context.clock()->advance(0.06);
  EXPECT_NEAR(screen().track_opacity(), 0.5, 1e-9);
  // This brings the total to 4.46 seconds, just short of the end; the next 0.02 pass it.
  app.context.clock()->advance(4.40);
  EXPECT_TRUE(screen().track_visible());
  app.context.clock()->advance(0.02);
  EXPECT_FALSE(screen().track_visible()) << "gone 4.47 s after it opened";
  // A second tap dismisses it.
  screen().toggle_unlock_track();
  EXPECT_TRUE(screen().track_visible());
  screen().toggle_unlock_track();
  EXPECT_FALSE(screen().track_visible());
}

TEST_F(DaoMarks, EveryMilestonePassedHidesTheNextUnlock) {
  // Lights every mark of the catalogue in the stored profile. This happens before open(), so the
  // screen builds itself from the full set.
  Json profile = saves.profile_store().get_user_profile();
  Json nodes = Json::object();
  for (const Json& row : DaoMarkDefinitions::NODES()) nodes[json::get_string(row, "id")] = Json{{"id", row["id"]}};
  profile["dao_marks"]["nodes"] = nodes;
  ASSERT_TRUE(saves.profile_store().save_user_profile(profile));
  open();
  EXPECT_FALSE(window->find<QQuickItem>("NextUnlockCenter")->isVisible());
  EXPECT_TRUE(screen().counter_tooltip().endsWith("所有局外解锁已点亮"));
  EXPECT_EQ(tier_text("TierLabel"), "道御鸿蒙");
  // Tier 4 is the highest, reached here because each mark on the axis is lit.
  EXPECT_EQ(orb_model("fate")->tier(), 4);
}

TEST_F(DaoMarks, RefreshRebuildsTheOrbsAndBackMarksTheTitle) {
  open(1280, 800);
  QQuickItem* back = window->find<QQuickItem>("ReturnButton");
  // The centre of each orb must lie at least 98 + 18 = 116 above the top of the return button in
  // this low, wide window. The 1e-6 absorbs floating-point rounding.
  for (QQuickItem* o : orbs())
    EXPECT_LE(o->y() + o->height() / 2, back->y() - 98 - 18 + 1e-6) << o->objectName().toStdString();
  test::light_rich_profile(saves);
  screen()._refresh();
  test::process_events();
  EXPECT_EQ(orbs().size(), 5);
  // The count is checked for having moved away from nothing lit, which shows that the refresh
  // reached the labels.
  EXPECT_NE(orb("fame")->findChild<QQuickItem*>("ProgressLabel")->property("text").toString(), "0/50");
  EXPECT_FALSE(window->find<QQuickItem>("EntryBlack")->isVisible()) << "no second entry";

  click(back);
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/start_screen");
  // A fresh title model built on the same services must see that the player came back from this
  // screen, and so skip its entry.
  TitleScreenModel model(app.services);
  EXPECT_TRUE(model.build().skip_entry_animation);
}

TEST_F(DaoMarks, SetupOnABuiltOrbShowsTheNewValuesAtOnce) {
  open();
  DaoMarkOrb* o = orb_model("fame");
  QSignalSpy changed(o, &DaoMarkOrb::labels_changed);
  // One setup() with several new values must announce them once, so the labels do not update in
  // between with half of them.
  o->setup("fame", "名望", 10, 50, QColor("#8BB6F2"), "assets/ui/icons/ui_dao_mark_axis_fame_logo.png");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(orb("fame")->findChild<QQuickItem*>("ProgressLabel")->property("text").toString(), "10/50");
  QQuickItem* tier = orb("fame")->findChild<QQuickItem*>("TierLabel");
  EXPECT_EQ(tier->property("text").toString(), QString::fromStdString(DaoMarkTierRules::tier_text("fame", 1)));
  EXPECT_EQ(tier->property("color").value<QColor>(), QColor(QRgb(DaoMarkTierRules::tier_color(1))));
  // 10 lit marks gave tier 1 and 9 fall back to tier 0, so the step lies between them and a tier
  // can also go down.
  o->setup("fame", "名望", 9, 50, QColor("#8BB6F2"), "");
  EXPECT_EQ(o->tier(), 0);
  // The developer console reaches the page's hooks by name.
  screen().open_axis("fame");
  // The console finds these functions on the layout's root by name, so both must remain callable
  // there under exactly these names, as the two invocations below confirm.
  EXPECT_EQ(DeveloperConsole::refresh_operations_of(window->root()),
            (std::vector<std::string>{"_hide_detail", "_refresh"}));
  EXPECT_TRUE(QMetaObject::invokeMethod(window->root(), "_hide_detail"));
  EXPECT_FALSE(screen().detail_visible());
  EXPECT_TRUE(QMetaObject::invokeMethod(window->root(), "_refresh"));
}

// --- the compensation notice over the title

struct Compensation : DaoMarks {
  // This fixture shares the window and helpers of the marks screen, but its root model is the
  // title screen. screen() must not be used after open_title().
  StartScreen& title() { return *window->root()->property("model").value<StartScreen*>(); }
  DaomarkCompensationOverlay& notice() { return *title().compensation(); }
  // Gives null while no notice is shown, because the overlay's items exist only during a showing.
  // The result has to be fetched anew after each one.
  QQuickItem* popup() { return window->root()->findChild<QQuickItem*>("DaomarkCompensationOverlay"); }
  static QList<QQuickItem*> cards_of(QQuickItem* overlay) {
    QList<QQuickItem*> out;
    for (QQuickItem* c : overlay->findChild<QQuickItem*>("CompensationList")->childItems())
      if (c->objectName().startsWith("MarkCard_")) out.push_back(c);
    return out;
  }
  // Does not advance the clock, so the title's entry cover is still there. A test that clicks
  // through the window has to pass it first.
  void open_title() {
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/start_screen.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  }
  // Makes a ready result from the first n marks of the catalogue at 10 points each: payload(3)
  // grants 30 points and reports a progress of 3.
  Json payload(int n) {
    Json nodes = Json::array();
    for (int i = 0; i < n; ++i) nodes.push_back(Json{{"id", json::get_string(DaoMarkDefinitions::NODES()[i], "id")}});
    return Json{{"nodes", nodes}, {"granted_points", 10 * n}, {"to_progress", n}, {"scan_generations", 1}};
  }
};

TEST_F(Compensation, NothingNewRecordsTheVersionAndShowsNothing) {
  open_title();
  // An empty version shows nothing. A real version with nothing to grant shows nothing either, but
  // is recorded, as the last check reads back.
  EXPECT_FALSE(notice().try_show_for_version(""));
  EXPECT_FALSE(notice().try_show_for_version("9.1.0"));
  EXPECT_FALSE(notice().shown());
  EXPECT_EQ(popup(), nullptr) << "no notice, none of its items";
  EXPECT_EQ(json::get_string(saves.profile_store().get_user_profile(), "last_compensated_app_version"), "9.1.0");
}

TEST_F(Compensation, AnArchivedLiveJudgedAgainGrantsItsMarksOncePerVersion) {
  // A Golden Core life of a poor family, archived before its marks were judged.
  const JsonRead read = read_json_file(test::fixtures_dir() / "ending/fresh_life.json");
  ASSERT_TRUE(read.ok());
  Json life = read.value;
  // The fixture is turned into an old archived life: no longer freshly settled, at realm 3, and
  // with no marks recorded. Judging it again therefore has a mark to find.
  life.erase("_fresh_settlement");
  life["character"]["realm"] = 3;
  life["dao_marks_earned"] = Json::array();
  // The archive must be stored before try_show_for_version(), which reads the lives it judges from
  // there.
  ASSERT_TRUE(saves.archive_store()._save_ending_archive(
      Json{{"version", SaveManager::ENDING_ARCHIVE_VERSION}, {"entries", Json::array({life})}}));
  open_title();
  ASSERT_TRUE(notice().try_show_for_version("9.2.0"));
  QQuickItem* overlay = popup();
  ASSERT_NE(overlay, nullptr);
  QQuickItem* card = nullptr;
  // Looks the card up by name instead of by position, since the same life may earn other marks
  // too.
  for (QQuickItem* c : cards_of(overlay))
    if (c->objectName() == "MarkCard_hanmen_cold_lamp_jindan") card = c;
  ASSERT_NE(card, nullptr);
  // The mark is in the profile and in the life, which its card opens.
  EXPECT_TRUE(
      json::object_ref(saves.profile_store().get_dao_mark_profile(), "nodes").contains("hanmen_cold_lamp_jindan"));
  QQuickItem* run = card->findChild<QQuickItem*>("RunButton");
  ASSERT_TRUE(run->isVisible());
  EXPECT_EQ(run->property("text").toString(), "沈青禾 · 筑基寿尽 · 72 岁");
  // The source opens the ending screen as it does from the marks list, but the staged way back
  // leads to the title.
  QMetaObject::invokeMethod(run, "clicked");
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/ending_screen");
  EXPECT_EQ(saves.consume_staged_ending_return_scene(), "scenes/start_screen");
  // Back on the title, the same version shows nothing.
  notice().close();
  // The version was recorded at the first showing, so asking again must grant nothing and stay
  // hidden.
  EXPECT_FALSE(notice().try_show_for_version("9.2.0"));
  EXPECT_FALSE(notice().shown());
}

TEST_F(Compensation, ThePopupListsTheCardsAndLightsThemUp) {
  open_title();
  // Shows a given result directly, without judging archived lives or looking at the version.
  notice().show_payload(payload(3));
  QQuickItem* overlay = popup();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(text("CompensationSummary"), "今补录道痕 3 枚 · 计 30 点 · 道痕录 3/240");
  EXPECT_EQ(text("CompensationTitle"), "天机补录");
  ASSERT_EQ(cards_of(overlay).size(), 3);
  EXPECT_EQ(cards_of(overlay)[0]->property("status_text").toString(), "已点亮");
  // Follows the overlay's items without owning them, to prove later that closing deletes them.
  QPointer<QQuickItem> alive(overlay);
  // Accepting starts the light-up, and the button is disabled at once so that a second press
  // cannot start another.
  notice().accept();
  EXPECT_FALSE(window->find<QQuickItem>("CompensationAcceptButton")->isEnabled());
  // The cards light up one after the other, 0.36 seconds apart. The second begins at 0.36 and is
  // at its brightest 0.2 seconds later, at 0.56.
  app.context.clock()->advance(0.56);
  const QVariantList tint = cards_of(overlay)[1]->property("light_tint").toList();
  ASSERT_EQ(tint.size(), 4);
  EXPECT_NEAR(tint[0].toDouble(), 1.6, 1e-6);
  // At its brightest the card shows the glow laid over it at full strength.
  QQuickItem* glow = cards_of(overlay)[1]->findChild<QQuickItem*>("CompensationGlow");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->isVisible());
  EXPECT_NEAR(glow->opacity(), 0.4, 1e-6);
  EXPECT_FALSE(cards_of(overlay)[0]->findChild<QQuickItem*>("CompensationGlow")->isVisible()) << "the first is dim again";
  // Three cards take 0.36 * 3 + 0.3 = 1.38 seconds. With 0.56 already gone, this stops at 1.37,
  // where the notice must still be open; the next step reaches 1.39 and finds it closed.
  app.context.clock()->advance(0.36 * 3 + 0.3 - 0.56 - 0.01);
  EXPECT_FALSE(notice().closed());
  app.context.clock()->advance(0.02);
  EXPECT_TRUE(notice().closed());
  // The items are removed by deferred deletion, which waits for the event loop. Sending those
  // events by hand makes it happen now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "closed, its items go";

  // Shown again, it starts dim and answers its buttons: the last light-up left nothing behind.
  notice().show_payload(payload(2));
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(window->find<QQuickItem>("CompensationAcceptButton")->isEnabled());
  EXPECT_FALSE(notice().lighting());
  ASSERT_EQ(cards_of(popup()).size(), 2);
  // Runs well past the 1.38 seconds of the first light-up, so a timer that survived it would have
  // closed this second showing.
  app.context.clock()->advance(2.0);
  EXPECT_TRUE(notice().shown()) << "no close left over from the first showing";
}

TEST_F(Compensation, ATapOnTheVeilDuringTheLightUpClosesIt) {
  open_title();
  app.context.clock()->advance(2.5);  // past the title's entry cover
  notice().show_payload(payload(4));
  test::process_events();
  QPointer<QQuickItem> overlay = popup();
  ASSERT_NE(overlay, nullptr);
  // Four cards would take 0.36 * 4 + 0.3 = 1.74 seconds, so the tap at 0.3 falls in the middle of
  // the light-up.
  notice().accept();
  app.context.clock()->advance(0.3);
  // A point in the corner, outside the panel, so the click lands on the veil behind it.
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(notice().closed());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(overlay.isNull());
  // Put away closes at once too.
  notice().show_payload(payload(1));
  ASSERT_NE(popup(), nullptr);
  QMetaObject::invokeMethod(window->find<QQuickItem>("CompensationPutAwayButton"), "clicked");
  EXPECT_TRUE(notice().closed());
}

TEST_F(Compensation, OnTheTitleItLiesAboveTheRefundNotice) {
  test::light_rich_profile(saves);
  app.services.taptap_service().set_privacy_consent_granted(true);
  open_title();
  // The refund notice is already up when the compensation arrives, so both layers exist at the
  // same time.
  title().refund_notice()->show(QStringLiteral("返还 15 轮回沙"));
  QQuickItem* refund = window->find<QQuickItem>("RefundNoticeLayer");
  ASSERT_NE(refund, nullptr);
  ASSERT_NE(window->find<QQuickItem>("RefundNoticeOverlay"), nullptr);
  notice().show_payload(payload(2));
  ASSERT_NE(popup(), nullptr);
  QQuickItem* layer = window->find<QQuickItem>("DaomarkCompensationLayer");
  ASSERT_NE(layer, nullptr);
  // The order comes from fixed z values and not from which notice was shown last.
  EXPECT_DOUBLE_EQ(layer->z(), 92);
  EXPECT_GT(layer->z(), refund->z());
}

// --- the leaderboard overlay

TEST_F(DaoMarks, TheBoardOverlayGivesUpAfterTenSecondsAndClosesOnBack) {
  open();
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/DaohenBoardOverlay.qml")));
  // The initial properties are set before the component completes, so the board knows its tier and
  // the player's score from the start. The created object belongs to the caller, and this test
  // deletes it at the end.
  auto* page = qobject_cast<QQuickItem*>(
      component.createWithInitialProperties({{"tier_index", 2}, {"my_progress", 30}, {"my_points", 300}}));
  ASSERT_NE(page, nullptr) << component.errorString().toStdString();
  // Gives the page its place in the window. A parent item does not own the page.
  page->setParentItem(window->root());
  auto* board = page->property("model").value<DaohenBoardOverlay*>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->title(), "道痕 · 气象万千");
  EXPECT_EQ(board->list_text(), "榜单加载中…");
  // The share is taken of all 240 marks: 30 / 240 is 12.5 percent. The rank stays open because no
  // answer has come.
  EXPECT_EQ(board->pinned_text(), "同阶排名 -- · 我 · 达成 30（12.5%）");
  // Nothing answers the request here, so the board must give up by itself after ten seconds on the
  // clock and replace the loading text.
  app.context.clock()->advance(10.0);
  EXPECT_EQ(board->list_text(), "榜单暂时没有取回来 · 稍后再来");
  // Giving up does not close the board; it keeps the input until the player leaves.
  EXPECT_EQ(app.context.input()->top_modal(), board);
  // A back key closes it and lets go of the input; its holder removes it.
  QSignalSpy closed(page, SIGNAL(closed()));
  app.context.input()->dispatch(InputDispatcher::SYSTEM_BACK);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_NE(app.context.input()->top_modal(), board);
  delete page;
}

// The board's rows are a list model: a new answer of the same length
// changes its rows in place, a longer one remakes the list.
TEST_F(DaoMarks, TheBoardsRowsFollowEachAnswerOfTheBoard) {
  open();
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/DaohenBoardOverlay.qml")));
  // Held by a unique_ptr, since the caller owns what the component creates. It is freed at the end
  // of the test, before the fixture's window.
  std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(
      component.createWithInitialProperties({{"tier_index", 2}, {"my_progress", 97}, {"my_points", 1760}})));
  ASSERT_NE(page, nullptr) << component.errorString().toStdString();
  page->setParentItem(window->root());
  auto* board = page->property("model").value<DaohenBoardOverlay*>();
  ASSERT_NE(board, nullptr);
  RecordListModel& rows = *board->row_model();
  QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  LeaderboardService& boards = app.services.leaderboard_service();
  // An answer is matched to the board by this id, so it must belong to the same tier as the
  // tier_index above.
  const std::string id = LeaderboardScoreCodec::board_for_tier(2);
  // Plays the service's answer by emitting its signal directly, with ranks from 1 and scores 9
  // apart: answer(3, 150) lists 150, 141 and 132.
  const auto answer = [&](int count, int top) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
      list.push_back(Json{{"rank", i + 1}, {"name", "道友" + std::to_string(i + 1)}, {"score", top - 9 * i}});
    boards.board_entries_loaded.emit(id, list);
  };
  answer(3, 150);
  ASSERT_EQ(rows.rowCount(), 3);
  EXPECT_EQ(test::field(rows, 0, "name").toString(), "道友1");
  EXPECT_EQ(test::field(rows, 0, "rank_text").toString(), "1");
  const QString first_score = test::field(rows, 0, "score_text").toString();
  // Attached only after the first answer, whose filling of the empty list is not meant to count.
  QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
  // Three rows again with higher scores: the text of the first row changes and the list is not
  // reset.
  answer(3, 160);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_NE(test::field(rows, 0, "score_text").toString(), first_score);
  // Going from three rows to five remakes the list in a single reset.
  answer(5, 160);
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(rows.rowCount(), 5);
  // Closes the board before the page is freed, so it does not stay behind as the top modal.
  board->close();
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// A phone whose platform bridge is the fake of the platform tests.
struct Phone : ::testing::Test {
  // The fakes are plain members and the services hold pointers to host and clock. TearDown() frees
  // the services before the members are destroyed, so those pointers stay valid for as long as
  // they are used.
  test::TempDir data;
  test::FakeHost host;
  test::FakeSignalBridge bridge;
  test::ManualClock clock;
  std::unique_ptr<Services> services;
  std::unique_ptr<AppContext> context;
  QQmlEngine* engine = nullptr;
  std::unique_ptr<test::LayoutWindow> window;

  void SetUp() override {
    // The bridge is registered before the services are made, so they find it from their
    // construction on.
    host.singleton_registered = true;
    host.singleton = &bridge;
    services = std::make_unique<Services>(ServicesConfig{data.path(), test::repo_root(), true, &host, &clock});
    context = std::make_unique<AppContext>(*services);
    engine = new QQmlEngine;
  }
  void TearDown() override {
    // Takes things down against the order of their making: the window uses the engine, and the
    // context uses the services. GoogleTest also calls this after a failed ASSERT in the test
    // body.
    window.reset();
    delete engine;
    context.reset();
    services.reset();
  }
};

TEST_F(Phone, TheBoardLinkOpensTheOverlayForThePlayersTier) {
  const test::RichDaoMarks rich = test::light_rich_profile(services->save_manager());
  // The expected texts below rest on exactly 97 lit marks: 97 of 240 is 40.4 percent.
  ASSERT_EQ(rich.lit_ids.size(), 97u);
  window = std::make_unique<test::LayoutWindow>(*engine, "scenes/dao_marks_screen.qml", 720, 1280);
  ASSERT_NE(window->root(), nullptr);
  context->clock()->advance(1.5);
  QQuickItem* link = window->find<QQuickItem>("BoardLink");
  // The link is visible because a platform bridge exists; on the desktop fixture the same link is
  // hidden.
  ASSERT_TRUE(link->isVisible());
  const QPointF p = link->mapToScene(QPointF(link->width() / 2, link->height() / 2));
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, p.toPoint());
  // A function rather than a stored pointer, since the page is deleted and made anew during the
  // test.
  const auto board_page = [&] { return test::visual_child(window->root(), "DaohenBoardOverlay"); };
  QQuickItem* page = board_page();
  ASSERT_NE(page, nullptr);
  auto* board = page->property("model").value<DaohenBoardOverlay*>();
  ASSERT_NE(board, nullptr);
  EXPECT_DOUBLE_EQ(page->z(), 100);
  EXPECT_EQ(page->property("tier_index").toInt(), 2);
  EXPECT_EQ(page->property("my_progress").toLongLong(), 97);
  EXPECT_EQ(board->title(), "道痕 · 气象万千");
  EXPECT_TRUE(board->pinned_text().endsWith("达成 97（40.4%）"));
  // A tap on the veil closes it.
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(4, 4));
  // The closed page is deleted later through the event loop, so the deferred deletions are sent
  // before looking for it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(board_page(), nullptr);
  // Opened again it is a new board; a back key closes it and the screen stays.
  auto* screen = window->root()->property("model").value<DaoMarksScreen*>();
  // The tap on the veil must also have cleared the screen's own record of an open board, or
  // open_board() could not be relied on to open a new one.
  EXPECT_FALSE(screen->board_open());
  screen->open_board();
  ASSERT_NE(board_page(), nullptr);
  // The board takes this back key as the top modal, so the screen underneath does not see it as a
  // wish to leave.
  context->input()->dispatch(InputDispatcher::SYSTEM_BACK);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(board_page(), nullptr);
  EXPECT_FALSE(screen->board_open());
  EXPECT_TRUE(window->find<QQuickItem>("BoardLink")->isVisible());
}

}  // namespace
}  // namespace xianlu
