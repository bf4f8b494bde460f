/*
 * Runs the character setup screen inside its real QML layout and checks its selectors, dice, ad
 * reward, origin marks and layers panel. A test first writes progress and sand to the profile,
 * then loads the layout, then drives the CharacterSetup item found in the tree or clicks in the
 * window. Results are read back from QML properties, from the screen's own getters and from the
 * save manager. The modal count of the shared input shows whether an overlay that opened has also
 * been released, and time passes by advancing the context's clock by hand.
 */
#include "support/profile_progress.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>

#include <QTest>

#include "dao_marks/dao_mark_definitions.h"
#include "setup/character_setup.h"
#include "store/ending_archive_store.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// Members are destroyed in reverse order: the window goes before the engine it was built on, and
// the app context goes last. Keep that order when adding members.
struct SetupChoices : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;

  // The profile is written before the window is built, so the screen starts from these values and
  // needs no refresh.
  void open(int progress, std::int64_t sand) {
    test::set_profile_progress(app.services.save_manager(), progress, sand);
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/character_setup.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  }
  // Needs a loaded window: the pointer found is dereferenced without a check.
  CharacterSetup& screen() { return *window->root()->findChild<CharacterSetup*>(); }
  QQuickItem* overlay(const char* name) { return window->find<QQuickItem>(name); }
  // The search starts at the named overlay because more than one selector holds a CardList.
  // Children with another object name are skipped, and the names keep the order of childItems().
  QStringList cell_names(const char* overlay_name) {
    QStringList out;
    QQuickItem* grid = overlay(overlay_name)->findChild<QQuickItem*>("CardList");
    for (QQuickItem* cell : grid->childItems())
      if (cell->objectName() == "IconCell") out << cell->property("name_text").toString();
    return out;
  }
  // Needs no filter on the object name: a child without a "checked" property yields an invalid
  // QVariant, which toBool() reads as false. Returns null when nothing is pressed.
  QQuickItem* checked_cell(const char* overlay_name) {
    QQuickItem* grid = overlay(overlay_name)->findChild<QQuickItem*>("CardList");
    for (QQuickItem* cell : grid->childItems())
      if (cell->property("checked").toBool()) return cell;
    return nullptr;
  }
};

TEST_F(SetupChoices, TheOriginCellsFollowTheRandomCellAndTheHeavenChosenCarryNoInvitation) {
  open(200, 100);
  screen().show_selector("origin");
  EXPECT_TRUE(overlay("OriginSelectorOverlay")->isVisible());
  EXPECT_EQ(app.context.input()->modal_count(), 1);
  const QStringList origins = cell_names("OriginSelectorOverlay");
  ASSERT_EQ(origins.size(), 10);
  // The ten cells are the random one and nine origins; mid(1) drops the first, so the order of the
  // nine is checked too.
  EXPECT_EQ(origins.mid(1), (QStringList{"流放之民", "寒门", "乡野出身", "世家旁支", "道门弟子", "药庐童子", "守陵人",
                                          "王族遗孤", "宗门天骄"}));
  // Picking through the session must also hide the overlay and give its modal back, or the next
  // back action would go to a selector nobody sees.
  screen().session()._on_origin_selected("宗门天骄", true);
  EXPECT_FALSE(overlay("OriginSelectorOverlay")->isVisible());
  EXPECT_EQ(app.context.input()->modal_count(), 0);
  screen().show_selector("possession", 0);
  EXPECT_FALSE(cell_names("PossessionSelectorOverlay").contains("问仙帖"));
}

TEST_F(SetupChoices, OpeningASelectorPressesTheCurrentChoiceOrTheRandomCell) {
  open(200, 100);
  screen().session()._on_talent_selected("杂灵根", false);
  screen().show_selector("talent");
  ASSERT_NE(checked_cell("TalentSelectorOverlay"), nullptr);
  // A definite talent was picked above, so the pressed cell must not be the random one.
  EXPECT_NE(checked_cell("TalentSelectorOverlay")->property("content_key").toString(), "__random__");
  screen().random_selected("talent", 0);
  EXPECT_EQ(screen().talent_value(), "随机灵根");
  screen().show_selector("talent");
  // After the random pick the same selector opens with the random cell pressed: the mark follows
  // the latest choice, not the first.
  EXPECT_EQ(checked_cell("TalentSelectorOverlay")->property("content_key").toString(), "__random__");
  app.context.input()->dispatch("cancel");
  EXPECT_FALSE(overlay("TalentSelectorOverlay")->isVisible());
}

TEST_F(SetupChoices, TheDiceSpinForTheirTimeAndAWatchFillsTheRewardLabel) {
  open(200, 100);
  screen().reroll();
  EXPECT_FALSE(screen().dice_enabled());
  // Pressed while the dice still spin, so it is ignored and the count stays at 1.
  screen().reroll();
  EXPECT_EQ(screen().dice_rolls(), 1);
  app.context.clock()->advance(0.45);
  EXPECT_TRUE(screen().dice_enabled());
  screen().watch_ad();
  // The second call pays nothing: the sand goes from 100 to 130, not to 160.
  screen().watch_ad();
  EXPECT_EQ(window->find<QQuickItem>("Reward")->property("text").toString(), "+30");
  EXPECT_EQ(screen().ad_tooltip(), "观看广告，获得 30 轮回沙（今日余 7 次）");
  EXPECT_EQ(screen().sand_text(), "130");
  EXPECT_FALSE(screen().toast_text().isEmpty());
  app.context.clock()->advance(CharacterSetup::TOAST_SECONDS);
  EXPECT_TRUE(screen().toast_text().isEmpty());
}

TEST_F(SetupChoices, TheOriginMarksOverlayFitsASmallScreenAndItsRunSourceOpensTheLife) {
  SaveManager& saves = app.services.save_manager();
  // Any node exclusive to this origin will do; the first is lit in the profile and also credited
  // to the archived life, which ties the card to a run.
  const std::string id = DaoMarkDefinitions::get_origin_exclusive_nodes("clan_branch").front();
  test::set_profile_progress(saves, 0, 100);
  Json profile = saves.profile_store().get_user_profile();
  profile["dao_marks"]["nodes"][id] = Json{{"id", id}};
  ASSERT_TRUE(saves.profile_store().save_user_profile(profile));
  const Json life{{"id", "e1"}, {"character", Json{{"name", "沈砚"}, {"age", 77}}},
                  {"ending", Json{{"title", "寿终正寝"}}}, {"dao_marks_earned", Json::array({Json{{"id", id}}})}};
  ASSERT_TRUE(saves.archive_store()._save_ending_archive(Json{{"version", 1}, {"entries", Json::array({life})}}));
  // Built here and not through open(), as this test needs a 360 x 640 window and a profile and
  // archive that are saved beforehand.
  window = std::make_unique<test::LayoutWindow>(engine, "scenes/character_setup.qml", 360, 640);
  ASSERT_NE(window->root(), nullptr);

  screen().session()._show_origin_marks("clan_branch");
  test::process_events();
  QQuickItem* scroll = window->find<QQuickItem>("OriginMarksScroll");
  EXPECT_TRUE(window->find<QQuickItem>("OriginMarksOverlay")->isVisible());
  EXPECT_EQ(scroll->width(), 280);
  EXPECT_EQ(scroll->height(), 320);
  EXPECT_EQ(window->find<QQuickItem>("OriginMarksTitle")->property("text").toString(), "世家旁支·专属道痕");

  // A tap on a card keeps the overlay; one on the veil closes it.
  QQuickItem* list = window->find<QQuickItem>("OriginMarksList");
  ASSERT_FALSE(list->childItems().isEmpty());
  QQuickItem* first = list->childItems().first();
  EXPECT_EQ(first->property("status_text").toString(), "已点亮");
  // mouseClick takes window coordinates, so the point, half the card's width across and 20 down
  // from its top, is mapped out of the card's own space.
  const QPointF on_card = first->mapToScene(QPointF(first->width() / 2, 20));
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, on_card.toPoint());
  EXPECT_TRUE(screen().marks_visible());
  QTest::mouseClick(&window->window(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(screen().marks_visible());
  EXPECT_EQ(app.context.input()->modal_count(), 0);

  screen().show_origin_marks("clan_branch");
  // Fetched again after reopening, so the test does not rely on the earlier card having outlived
  // the close.
  first = list->childItems().first();
  QQuickItem* run = first->findChild<QQuickItem*>("RunButton");
  ASSERT_TRUE(run->isVisible());
  EXPECT_EQ(run->property("text").toString(), "沈砚 · 寿终正寝 · 77 岁");
  // Emits the signal by name, which skips the hit test a real click goes through.
  QMetaObject::invokeMethod(run, "clicked");
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/ending_screen");
  // Besides the requested path, the click stages two things for the ending screen: the scene to
  // return to and the archived entry to show.
  EXPECT_EQ(saves.consume_staged_ending_return_scene(), "scenes/character_setup");
  EXPECT_EQ(saves.consume_staged_ending_entry()["id"], "e1");
}

TEST_F(SetupChoices, TheLayersPanelMarksTheNewsSeenAndItsLinksFollowTheSeal) {
  open(0, 100);
  EXPECT_TRUE(screen().yize_unseen());  // the first visit's gift
  screen()._open_yize_panel();
  // Opening the panel is enough to mark the news as seen; no row has to be pressed.
  EXPECT_FALSE(screen().yize_unseen());
  EXPECT_TRUE(window->find<QQuickItem>("YizePanelOverlay")->isVisible());
  ASSERT_EQ(screen().yize_rows().size(), 5);
  screen().toggle_yize_seal();
  EXPECT_EQ(screen().yize_switch_text(), "余荫：封存");
  screen().add_yize_layer("qi");  // sealed: nothing happens
  EXPECT_EQ(screen().sand_text(), "100");
  screen().toggle_yize_seal();
  screen().add_yize_layer("qi");
  // One layer added with the seal off costs 15: 100 - 15 = 85. The sealed attempt before it took
  // nothing.
  EXPECT_EQ(screen().sand_text(), "85");
  EXPECT_EQ(screen().yize_rows().first().toMap().value("value_text").toString(), "5 层 · +25%");
  app.context.input()->dispatch("cancel");
  EXPECT_FALSE(screen().yize_visible());
  EXPECT_EQ(app.context.input()->modal_count(), 0);
}

}  // namespace
}  // namespace xianlu
