#include "shot_registry.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include "meta/dao_marks_screen.h"
#include "meta/daomark_compensation_popup.h"
#include "title/start_screen.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "store/save_manager.h"
#include "support/dao_marks_profile.h"

namespace {

xianlu::SaveManager& saves(xianlu::test::ShotStage& stage) { return stage.context().services().save_manager(); }

xianlu::DaoMarksScreen* dao_screen(xianlu::test::ShotStage& stage) {
  return stage.screen_model<xianlu::DaoMarksScreen>();
}

}  // namespace

// A new profile: every orb at 0, the first tier, the first unlock ahead.
XIANLU_SCREENSHOT_EVERY_SIZE(dao_marks_empty) {
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
}

// Many lives behind: lit orbs of several tiers, sand and the next unlock.
XIANLU_SCREENSHOT_EVERY_SIZE(dao_marks_rich) {
  xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
}

// The same on the ink theme: paper, ink and the axis colours deepened.
XIANLU_SCREENSHOT(dao_marks_rich_jiaomo) {
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
}

// The fame orb's list: lit cards with their run sources, then the unlit ones.
XIANLU_SCREENSHOT(dao_marks_detail) {
  xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
  if (auto* screen = dao_screen(stage)) screen->open_axis("fame");
  stage.advance(0.1);
}

// The gallery of the epic marks: the lit ones with their art buttons, then the locked.
XIANLU_SCREENSHOT(dao_marks_gallery) {
  xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
  if (auto* screen = dao_screen(stage)) screen->open_gallery();
  stage.advance(0.1);
}

// The compensation popup over the title: three marks granted by the archived lives.
XIANLU_SCREENSHOT(dao_marks_compensation) {
  const xianlu::test::RichDaoMarks rich = xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/start_screen");
  stage.advance(2.5);
  xianlu::Json nodes = xianlu::Json::array();
  for (std::size_t i = 0; i < 3; ++i) nodes.push_back(xianlu::Json{{"id", rich.lit_ids[i]}});
  if (auto* title = stage.screen_model<xianlu::StartScreen>())
    title->compensation()->show_payload(
        xianlu::Json{{"nodes", nodes}, {"granted_points", 45}, {"to_progress", 97}, {"scan_generations", 2}});
  stage.advance(0.1);
}

// The leaderboard overlay over the rich profile with a board's answer and the
// player's rank (handed to the service's signals: the desktop reads no board).
XIANLU_SCREENSHOT(dao_marks_board) {
  xianlu::test::light_rich_profile(saves(stage));
  stage.go("scenes/dao_marks_screen");
  stage.advance(1.6);
  QQuickItem* screen = stage.screen();
  QQmlComponent component(qmlEngine(screen), QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/DaohenBoardOverlay.qml")));
  if (auto* board = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
          {{"tier_index", 2}, {"my_progress", 97}, {"my_points", 1760}}, qmlContext(screen)))) {
    board->setParentItem(screen);
    board->setParent(screen);
    board->setZ(100);
  }
  stage.advance(0.1);
  xianlu::LeaderboardService& boards = stage.context().services().leaderboard_service();
  const std::string id = xianlu::LeaderboardScoreCodec::board_for_tier(2);
  const char* names[] = {"青崖剑客", "白鹿问道", "孤舟听雨", "云中一鹤", "半山松风", "无名道友之徒", "北冥垂钓"};
  xianlu::Json rows = xianlu::Json::array();
  for (int i = 0; i < 7; ++i)
    rows.push_back(xianlu::Json{{"rank", i + 1}, {"name", names[i]}, {"score", 150 - 9 * i}});
  boards.daohen_rank_state.emit(id, 23);
  boards.board_entries_loaded.emit(id, rows);
  stage.advance(0.1);
}
