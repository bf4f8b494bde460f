/*
 * Checks the character setup screen as a whole: its named nodes, the name field, the feedback on
 * the enter button, the sand and early unlock dialogs, the info bars and the icon loaders. Most
 * tests open the layout with a chosen progress and sand, put the session into a given state, call
 * the screen and compare its getters with what the QML items show. Where the profile changes under
 * an open screen, the unlocks are applied again before the next step. The silhouette test stands
 * apart, needs no window and compares images pixel by pixel.
 */
#include "support/profile_progress.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include "core/random.h"
#include "setup/character_setup.h"
#include "setup/character_setup_widgets.h"
#include "setup/setup_silhouette_provider.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// googletest builds a new fixture for each test, so the window, engine and app context are not
// shared between tests.
struct SetupScreen : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;

  void open(int progress, std::int64_t sand) {
    test::set_profile_progress(app.services.save_manager(), progress, sand);
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/character_setup.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  }
  CharacterSetup& screen() { return *window->root()->findChild<CharacterSetup*>(); }
  // Reads the label from the QML item and not from the screen object, so a broken binding shows up
  // as well.
  QString enter_text() { return window->find<QQuickItem>("EnterButton")->property("text").toString(); }
};

TEST_F(SetupScreen, TheLayoutHoldsEveryNamedNode) {
  open(0, 100);
  // EXPECT and the streamed name let the loop run to its end and report every missing node in one
  // go. Renaming an object in the layout means changing it here too.
  for (const char* name :
       {"Background", "SetupLayout", "NameRow", "GenderIcon", "NameRandomButton", "OriginRow", "TalentRow",
        "PossessionRow", "PossessionSecondRow", "AgeRow", "RealmRow", "DaoMarkPointsInline", "DaoPointsGroup",
        "SandGroup", "WatchAdButton", "Reward", "DiceFrame", "DiceButton", "EnterButton", "CostRow", "CostLabel",
        "StartActions", "ReturnTitleButton", "NameEditorOverlay", "NameEdit", "MaleButton", "FemaleButton",
        "LockNameButton", "LockGenderButton", "CancelButton", "ConfirmButton", "OriginSelectorOverlay",
        "TalentSelectorOverlay", "PossessionSelectorOverlay", "CardScroll", "CardList", "CloseButton"})
    EXPECT_NE(window->find<QObject>(name), nullptr) << name;
  EXPECT_EQ(screen().realm_value(), "凡人");
  EXPECT_EQ(enter_text(), "踏入仙途");
  // The second row was found by name above, so it exists in the tree and is merely hidden at this
  // progress.
  EXPECT_FALSE(screen().possession_second_row_visible());
}

// The name field takes what a life keeps and no more, and says how much it took.
TEST_F(SetupScreen, TheNameFieldTakesOnlyTheCharactersALifeKeepsAndShowsTheCount) {
  open(0, 100);
  screen().show_name_editor();
  test::process_events();
  QQuickItem* edit = window->find<QQuickItem>("NameEdit");
  QQuickItem* hint = window->find<QQuickItem>("NameLengthHint");
  ASSERT_TRUE(edit && hint);
  EXPECT_EQ(edit->property("maximumLength").toInt(), CharacterSetupSession::NAME_MAX_CHARS);
  // Ten characters go in and the last two are cut, which leaves the eight that the hint counts as
  // 8/8.
  edit->setProperty("text", QStringLiteral("东方不败之青云万里行"));
  test::process_events();
  const QString kept = edit->property("text").toString();
  EXPECT_EQ(kept, QStringLiteral("东方不败之青云万"));
  EXPECT_TRUE(hint->property("text").toString().contains(QStringLiteral("（8/8）"))) << hint->property("text").toString().toStdString();
  ASSERT_TRUE(screen().confirm_name_editor(kept));
  EXPECT_EQ(screen().name_value(), kept) << "the life keeps every character the field showed";
}

TEST_F(SetupScreen, FeedbackHoldsTheEnterButtonForItsTimeAndThenTheCostComesBack) {
  open(60, 100);
  CharacterSetupSession& s = screen().session();
  s._apply_origin_to_candidate("tomb_guardian");
  // The pending single use gives the start a cost, so there is a cost row for the feedback to
  // cover and bring back.
  s._set_pending_single_run_use("talent", "danlinggen");
  screen().enter();
  EXPECT_EQ(enter_text(), "该出身仍在制作中，暂未开放");
  EXPECT_FALSE(screen().cost_row_visible());
  // 1.19 s is still inside the hold and 1.19 + 0.02 = 1.21 s is past it, which pins the length to
  // within 0.02 s.
  app.context.clock()->advance(1.19);
  EXPECT_EQ(enter_text(), "该出身仍在制作中，暂未开放");
  app.context.clock()->advance(0.02);
  EXPECT_TRUE(screen().cost_row_visible());
  EXPECT_EQ(screen().cost_text(), "15");
  // The label is empty once the cost row is back, since the two take turns on the button.
  EXPECT_EQ(enter_text(), "");
}

TEST_F(SetupScreen, AnUnaffordablePickAsksForSandAndAnEarlyUnlockAsksFirst) {
  open(51, 340);
  QSignalSpy sand(&screen(), &CharacterSetup::insufficient_sand_requested);
  CharacterSetupSession& s = screen().session();
  s._apply_talent_to_candidate("danlinggen");
  s._set_pending_single_run_use("talent", "danlinggen");
  // The talent was picked with 340 sand in the profile; 14 is one short of its price of 15, the
  // closest case that must fail.
  test::set_profile_progress(app.services.save_manager(), 51, 14);
  // The profile was changed behind the open screen, so it has to be applied again before enter()
  // is judged against it.
  screen()._apply_user_profile_unlocks();
  screen().enter();
  ASSERT_EQ(sand.count(), 1);
  // The signal carries the full price of 15, not the 1 that is missing.
  EXPECT_EQ(sand.at(0).at(0).toInt(), 15);
  EXPECT_TRUE(screen().insufficient_visible());
  EXPECT_EQ(window->find<QQuickItem>("InsufficientSandOverlay")->property("visible").toBool(), true);
  screen().close_insufficient();
  EXPECT_EQ(app.context.input()->modal_count(), 0);

  test::set_profile_progress(app.services.save_manager(), 51, 340);
  screen()._apply_user_profile_unlocks();
  // The price of 350 is above the 340 held. The dialog still opens and asks, but its confirm
  // button stays disabled.
  screen().early_unlock_pressed("origin", "sect_heaven_chosen", 350);
  EXPECT_TRUE(screen().unlock_dialog_visible());
  EXPECT_EQ(screen().unlock_question(), "花 350 轮回沙提前解锁「宗门天骄」？");
  EXPECT_FALSE(window->find<QQuickItem>("EarlyUnlockConfirmButton")->property("enabled").toBool());
  EXPECT_EQ(app.context.input()->modal_count(), 1);
  app.context.input()->dispatch("cancel");
  EXPECT_FALSE(screen().unlock_dialog_visible());
  EXPECT_EQ(app.context.input()->modal_count(), 0);
}

TEST_F(SetupScreen, InfoBarsReRenderWithOneActionAtATime) {
  open(21, 100);
  CharacterSetupWidgets& widgets = screen().widgets();
  SetupInfoView bar;
  // Progress is 21 and this origin needs 22, so the bar shows the condition and offers no action.
  widgets.show_origin_info(bar, "流放之民");
  EXPECT_EQ(bar.meta_label, "未解锁");
  EXPECT_EQ(bar.meta_text, "道痕进度达到 22 解锁");
  EXPECT_FALSE(bar.action_visible);

  int rolls = 0;
  widgets.show_random_info(bar, "随机轮回", "不挑出身", [&] { ++rolls; });
  // Rendering the same bar twice must replace the handler, not add a second one: a single press
  // then counts 1, not 2.
  widgets.show_random_info(bar, "随机轮回", "不挑出身", [&] { ++rolls; });
  EXPECT_TRUE(bar.action_visible);
  EXPECT_EQ(bar.action_caption, "选择");
  bar.press_action();
  EXPECT_EQ(rolls, 1);
  // A hidden action presses nothing.
  widgets.show_origin_info(bar, "流放之民");
  bar.press_action();
  EXPECT_EQ(rolls, 1);

  // The selector's bar shows what its view holds, and its press reaches the view.
  screen().show_selector("origin");
  // Searched below the overlay, so that the bar found belongs to the origin selector and can be
  // compared with origin_info().
  QQuickItem* shown = window->find<QQuickItem>("OriginSelectorOverlay")->findChild<QQuickItem*>("InfoBar");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->property("name_text").toString(), screen().origin_info()->name_text);
  EXPECT_EQ(shown->property("action_visible").toBool(), screen().origin_info()->action_visible);

  const SetupCellModel::Cell cell = widgets.possession_cell("fortune_longevity_gourd");
  EXPECT_TRUE(cell.sand_visible);
  EXPECT_EQ(cell.state_text, "10");
  // A missing icon gives an empty result, and so does a path that climbs out of the content
  // folder; the caller gets no error to handle.
  EXPECT_TRUE(CharacterSetupWidgets::load_icon_texture("assets/ui/icons/no_such_icon.png").isEmpty());
  EXPECT_TRUE(CharacterSetupWidgets::load_icon_texture("../../etc/passwd").isEmpty());
}

TEST(SetupSilhouette, ALockedIconKeepsItsShapeInBlackAndNothingOutsideTheContent) {
  // There is no fixture here to set up the content, so the root is set by hand before the provider
  // resolves a path.
  ContentDir::set_root(test::repo_root());
  SetupSilhouetteProvider provider;
  QSize size;
  const QImage original(QString::fromStdString(
      ContentDir::resolve("assets/ui/icons/ui_icon_reincarnation_sand.png").string()));
  // The empty QSize asks for no scaling, so the image can be compared with the original at the
  // same coordinates.
  const QImage shadow = provider.requestImage("assets/ui/icons/ui_icon_reincarnation_sand.png", &size, QSize());
  ASSERT_FALSE(shadow.isNull());
  EXPECT_EQ(size, original.size());
  int opaque = 0;
  for (int y = 0; y < shadow.height(); ++y)
    for (int x = 0; x < shadow.width(); ++x) {
      const QColor c = shadow.pixelColor(x, y);
      EXPECT_EQ(c.alpha(), original.pixelColor(x, y).alpha());
      // Colour is checked on fully opaque pixels only; for the others the equal alpha above is the
      // whole demand.
      if (c.alpha() == 255) {
        ++opaque;
        // The mask drops the alpha byte: opaque black is 0xFF000000 and leaves 0.
        EXPECT_EQ(c.rgb() & 0xFFFFFF, 0u);
      }
    }
  // Guards against an empty pass: with no opaque pixels the colour check above would never have
  // run.
  EXPECT_GT(opaque, 100);
  EXPECT_TRUE(provider.requestImage("../../etc/passwd", &size, QSize()).isNull());
}

}  // namespace
}  // namespace xianlu
