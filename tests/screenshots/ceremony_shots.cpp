// The run screen's ceremonies over a stand-in of the screen: the realm
// ceremony waiting for its tap, a reveal card, an epic mark and the in-run
// Dao-mark panel.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <type_traits>

#include "core/json.h"
#include "run/dao_mark_panel_overlay.h"
#include "run/epic_reveal_layer.h"
#include "run/possession_reveal_layer.h"
#include "run/realm_reveal_layer.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shot_registry.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"

namespace {

using xianlu::Json;

// A dim stand-in of the run screen with the layer of `widget` over it: the
// layer's item, or the controller it holds as `model`.
template <typename T>
T* show_over_backdrop(xianlu::test::ShotStage& stage, const char* widget) {
  // The backdrop is built in the shell's own engine and context, so it sees the same types and
  // context properties as the real screens.
  QQmlEngine* engine = qmlEngine(stage.shell());
  QQmlComponent component(engine);
  const QString qml = QStringLiteral(R"(
import QtQuick
import Xianlu
Rectangle {
  gradient: Gradient { GradientStop { position: 0; color: "#1B2433" } GradientStop { position: 1; color: "#0B0F17" } }
  Text { x: 32; y: 48; text: "第 23 年"; color: "#C9C2AE"; font.pixelSize: 28 }
  Text { x: 32; y: 100; width: parent.width - 64; wrapMode: Text.WordWrap; color: "#F1E8D0"; font.pixelSize: 26
         text: "你在崖前枯坐七日，丹田里那一点金光终于不再游移。" }
  %1 { objectName: "Layer" }
}
)").arg(QString::fromLatin1(widget));
  component.setData(qml.toUtf8(), QUrl());
  // Bad QML makes create() return null, and the cast passes that on; the caller then gets nullptr
  // and leaves its shot early, with the reason in the log.
  auto* item = qobject_cast<QQuickItem*>(component.create(qmlContext(stage.shell())));
  if (!item) {
    qWarning("%s", qPrintable(component.errorString()));
    return nullptr;
  }
  // Two parents are needed: the QObject parent owns the item and deletes it with the shell, while
  // the parent item puts it in the scene so that it is drawn.
  item->setParent(stage.shell());
  item->setParentItem(stage.shell());
  // The Rectangle has no size of its own, and its text wraps at parent.width - 64, so it must be
  // sized before anything is laid out.
  item->setSize(stage.shell()->size());
  xianlu::test::process_events();
  QQuickItem* layer = item->findChild<QQuickItem*>(QStringLiteral("Layer"));
  // Decided at compile time: an item type is the layer itself, any other type is the controller
  // behind its model property. A missing layer or a wrong type gives nullptr either way.
  if constexpr (std::is_base_of_v<QQuickItem, T>)
    return qobject_cast<T*>(layer);
  else
    return layer ? layer->property("model").value<T*>() : nullptr;
}

void run_for(xianlu::test::ShotStage& stage, double seconds) {
  // Advances in frames of 1/30 s, rounding up: 3.05 s takes 92 frames. The 1e-9 keeps rounding
  // errors in the summed t from adding a frame when the time is a whole number of them, as 8.5 s
  // is 255.
  for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30) stage.advance(1.0 / 30);
}

// A reveal card with two chips, waiting for its tap.
void play_reveal_card(xianlu::test::ShotStage& stage) {
  auto* layer = show_over_backdrop<xianlu::PossessionTriggerRevealBase>(stage, "PossessionTriggerReveal");
  if (!layer) return;
  // The queue takes an array even for one card; the two chips differ in tone, so the picture
  // covers both gain and lost.
  layer->play_queue(Json::array({Json{{"title", "一念成魔"},
                                      {"icon_path", "assets/ui/icons/relics/ui_reveal_shentong.png"},
                                      {"tone", "demonic"},
                                      {"line", "心魔滔天，道基尽墨——自此以心魔为粮、杀伐为路，再无回头。"},
                                      {"chips", Json::array({Json{{"text", "心魔定格"}, {"tone", "gain"}},
                                                             Json{{"text", "斩尽尘缘"}, {"tone", "lost"}}})}}}));
  // 3.05 s in all, run frame by frame and not as one jump.
  run_for(stage, 0.35 + 2.7);
}

}  // namespace

XIANLU_SCREENSHOT(ceremony_realm3_ready) {
  auto* layer = show_over_backdrop<xianlu::RealmBreakthroughRevealBase>(stage, "RealmBreakthroughReveal");
  if (!layer) return;
  layer->play_realm_reveal(3, QStringLiteral("结丹"));
  // 8.5 s of ceremony, after which it stands waiting for its tap.
  run_for(stage, 7.6 + 0.9);
}

// The same ceremony on the ink theme: ink wash on paper.
XIANLU_SCREENSHOT(ceremony_realm3_ready_jiaomo) {
  // The theme is set before the layer is created, so the layer is built under the ink theme from
  // the start.
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  auto* layer = show_over_backdrop<xianlu::RealmBreakthroughRevealBase>(stage, "RealmBreakthroughReveal");
  if (!layer) return;
  layer->play_realm_reveal(3, QStringLiteral("结丹"));
  run_for(stage, 7.6 + 0.9);
}

XIANLU_SCREENSHOT(ceremony_reveal_card) { play_reveal_card(stage); }

XIANLU_SCREENSHOT(ceremony_reveal_card_jiaomo) {
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  play_reveal_card(stage);
}

XIANLU_SCREENSHOT(ceremony_epic_reveal) {
  auto* layer = show_over_backdrop<xianlu::DaoMarkEpicRevealBase>(stage, "DaoMarkEpicReveal");
  if (!layer) return;
  layer->play_queue(Json::array({Json{{"id", "legacy_seated"},
                                      {"title", "坐镇传承"},
                                      {"axis", "fame"},
                                      {"points", 30},
                                      {"evidence", "你一生所守的那盏灯，终在后人手里续了下去。"}}}));
  // The terms add up to 5.1 s, which is 153 frames; a change to one phase of the reveal's timing
  // needs the matching term changed here.
  run_for(stage, 0.3 + 1.4 + 0.8 + 1.0 + 0.55 + 0.45 + 0.4 + 0.2);
}

XIANLU_SCREENSHOT(ceremony_dao_mark_panel) {
  // The panel belongs to a run, so a life is started before the overlay is created and opened.
  stage.context().services().game_state().start_new_game(Json{{"name", "林晚舟"}, {"origin_id", "hanmen"}});
  auto* panel = show_over_backdrop<xianlu::DaoMarkPanelOverlayBase>(stage, "DaoMarkPanelOverlay");
  if (!panel) return;
  panel->open();
  stage.advance(0.1);
  // Handles events still queued after the step, so that the picture shows their effect.
  xianlu::test::process_events();
}
