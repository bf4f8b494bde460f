// The character panel of three lives (a mortal, a foundation cultivator with
// many tags, one at the top realm), the fate inventory overlay and the bubbles
// of a breakthrough in flight, in both visual themes.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "core/random.h"
#include "run/run_layers.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shot_registry.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"
#include "numeric/numeric_model_chains.h"
#include "numeric/numeric_model_realms.h"

namespace {

using xianlu::Json;

// Both Loaders and the feedback layer carry object names because show() finds them by name. The
// panel takes the window less 32, up to 760: a 400 wide window gives 368 at x 16, a 1200 wide one
// gives 760 at x 220. A height of 0, as before the window has a size, does not count as compact.
// The z of 10 keeps the bubbles above the overlay, which is declared later.
constexpr const char* PANEL_STAGE = R"(
import QtQuick
import Xianlu
Rectangle {
  color: UiTheme.is_jiaomo_xuanjing ? "#EAE0CC" : "#0E1622"
  Loader {
    objectName: "PanelLoader"
    x: (parent.width - width) / 2; y: 24; width: Math.min(parent.width - 32, 760)
    source: "qrc:/Xianlu/scenes/ui/CharacterPanel.qml"
    // Compact on a short window, as the run screen lays it out above its log.
    onLoaded: { item.width = width; item.compact = Qt.binding(function() { return Window.height > 0 && Window.height < 1000 }) }
  }
  FeedbackLayer { objectName: "FeedbackLayer"; anchors.fill: parent; z: 10 }
  Loader {
    objectName: "OverlayLoader"
    anchors.fill: parent
    source: "qrc:/Xianlu/scenes/ui/FateInventoryOverlay.qml"
  }
})";

// Order matters: the generator is seeded before start_new_game(), so that whatever the new life
// draws from it repeats from run to run. Possessions are then emptied, leaving only those a
// builder adds. The returned reference is the services' own game state, which the builders edit in
// place and the panel reads.
xianlu::GameState& begin_life(xianlu::test::ShotStage& stage, const char* theme) {
  stage.context().services().theme_manager().set_theme(theme);
  xianlu::seed_global_rng(21);
  xianlu::GameState& game = stage.context().services().game_state();
  game.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
  game.get_character_ref()["possessions"] = Json::array();
  return game;
}

void mortal(xianlu::GameState& game) {
  game.get_character_ref()["dao_initiated"] = false;
  // Replaces the whole list, so tags given at the start of the life do not show.
  game.get_character_ref()["tags"] = Json::array({"山中客"});
}

void foundation_with_tags(xianlu::GameState& game) {
  game.get_character_ref()["dao_initiated"] = true;
  game.set_realm(2);
  game.set_stat("cultivation", 120);
  game.set_stat("inner_demon", 24);
  // Twelve tags, more than either of the ink limits of 5 and 3 that show() sets, so the ink
  // picture has to cut the list.
  Json tags = Json::array();
  for (const char* t : {"宗门弟子", "剑心通明", "救人一命", "夜读", "旧伤", "听雨", "观星", "种药", "负剑", "山中客",
                        "道心坚", "寒门"})
    tags.push_back(t);
  game.get_character_ref()["tags"] = tags;
  // The tag stands once in the list; its repeat count lives in this counter, whose key ends in the
  // very same tag text.
  game.get_character_ref()["dao_counters"]["tag.repeat:救人一命"] = 2;
  game.set_dao_title("青玄子");
  game.add_possession("青木剑", "relics", "blue");
  game.add_possession("流云诀", "skills", "purple");
  game.add_possession("聚气丹", "pills", "green");
  game.add_possession("紫电锤", "relics", "orange");
  game.add_possession("护心镜", "relics", "white");
  // add_possession() is given no stage here, so the entry is found again by name and edited by
  // reference; a copy would leave the life unchanged.
  for (Json& p : game.get_character_ref()["possessions"])
    if (xianlu::json::get_string(p, "name") == "流云诀") p["stage"] = "xiaocheng";
}

void top_realm(xianlu::GameState& game) {
  game.get_character_ref()["dao_initiated"] = true;
  // Realm indexes start at 0, so the last one is the count less one: with nine realms it would be
  // 8.
  game.set_realm(xianlu::NumericModel::get_realm_count() - 1);
  game.set_stat("cultivation", xianlu::NumericModel::get_st_terminal_cap());
  game.get_character_ref()["terminal_state"] = "pending";
  game.get_character_ref()["tags"] = Json::array({"剑心通明", "问心无愧"});
  game.add_possession("太虚古卷", "relics", "red");
}

// Which extra layer a state shows over the panel.
enum class Over { nothing, inventory, bubbles };

// Expects the life to be prepared already. It builds the stage, sets the panel's limits and
// refreshes it, and only then adds the extra layer, since the bubbles need a laid out panel to fly
// to.
void show(xianlu::test::ShotStage& stage, bool ink_limits, Over over) {
  QQmlEngine* engine = qmlEngine(stage.shell());
  QQmlComponent component(engine);
  component.setData(QByteArray(PANEL_STAGE), QUrl(QStringLiteral("qrc:/character_panel_stage.qml")));
  auto* item = qobject_cast<QQuickItem*>(component.create(qmlContext(stage.shell())));
  if (!item) {
    qWarning("%s", qPrintable(component.errorString()));
    return;
  }
  item->setParent(stage.shell());
  item->setParentItem(stage.shell());
  item->setSize(stage.shell()->size());
  xianlu::test::process_events();
  auto* loader = item->findChild<QQuickItem*>(QStringLiteral("PanelLoader"));
  // Two hops lead to the controller: the Loader's item is the panel's root, and that item's model
  // is the RunCharacterPanel. A failed load gives null at either hop, and the later steps check
  // for it.
  QObject* panel_item = loader ? loader->property("item").value<QObject*>() : nullptr;
  auto* panel = panel_item ? panel_item->property("model").value<xianlu::RunCharacterPanel*>() : nullptr;
  if (panel) {
    // The run screen sets the ink theme's limits when it builds itself.
    panel->set_display_item_limits(ink_limits ? 5 : 0, ink_limits ? 3 : 0);
    // Comes after the limits so that the rows are rebuilt with them in force.
    panel->refresh();
  }
  xianlu::test::process_events();
  if (over == Over::bubbles) {
    // A breakthrough with stat changes and a tag, flown from an option near the foot of the screen.
    auto* layer_item = item->findChild<QQuickItem*>(QStringLiteral("FeedbackLayer"));
    QObject* layer = layer_item ? layer_item->property("model").value<QObject*>() : nullptr;
    const QVariantMap outcome{{"stat_changes", QVariantMap{{"cultivation", 30}, {"inner_demon", 3}, {"lifespan", -2}}},
                              {"tags_new", QStringList{QStringLiteral("剑心通明")}}};
    const QVariantMap context{{"realm_changed", true}, {"new_realm_name", QStringLiteral("筑基")},
                              {"suppress_tag_gain_sfx", true}};
    // Centred, at 82% of the height: y 820 on a 1000 high screen.
    const QPointF from(stage.shell()->width() / 2, stage.shell()->height() * 0.82);
    // The method is looked up at run time by its name and argument types, so the Q_ARG types must
    // match its declaration exactly; a mismatch is no compile error, just a call that does not
    // happen.
    if (layer && panel)
      QMetaObject::invokeMethod(layer, "play_result_feedback", Q_ARG(QVariant, outcome), Q_ARG(QPointF, from),
                                Q_ARG(xianlu::RunCharacterPanel*, panel), Q_ARG(QVariant, context));
    xianlu::test::process_events();
    // Forty steps of 1/60 s, about 0.67 s, stop the picture while the bubbles are in flight. The
    // return below skips the closing 0.3 s, which would carry them further.
    for (int i = 0; i < 40; ++i) {
      stage.advance(1.0 / 60.0);
      xianlu::test::process_events();
    }
    return;
  }
  if (over == Over::inventory) {
    auto* overlay_loader = item->findChild<QQuickItem*>(QStringLiteral("OverlayLoader"));
    // open() belongs to the overlay's controller, not to the loaded item, hence the extra step
    // through model.
    if (QObject* overlay = overlay_loader ? overlay_loader->property("item").value<QObject*>() : nullptr)
      QMetaObject::invokeMethod(overlay->property("model").value<QObject*>(), "open");
  }
  xianlu::test::process_events();
  // Gives the panel, and the overlay if it was opened, time to settle before the picture is taken.
  stage.advance(0.3);
}

constexpr const char* DEFAULT_THEME = "qingluan_jinxi";
constexpr const char* INK_THEME = "jiaomo_xuanjing";

}  // namespace

XIANLU_SCREENSHOT(character_panel_mortal) {
  // The life is changed before show() builds the panel, so the first refresh already sees the
  // final state.
  mortal(begin_life(stage, DEFAULT_THEME));
  show(stage, false, Over::nothing);
}
XIANLU_SCREENSHOT(character_panel_mortal_jiaomo) {
  mortal(begin_life(stage, INK_THEME));
  // The limits flag has to be passed along with the ink theme by hand; show() does not read the
  // theme to work it out.
  show(stage, true, Over::nothing);
}
XIANLU_SCREENSHOT(character_panel_foundation_tags) {
  foundation_with_tags(begin_life(stage, DEFAULT_THEME));
  show(stage, false, Over::nothing);
}
XIANLU_SCREENSHOT(character_panel_foundation_tags_jiaomo) {
  foundation_with_tags(begin_life(stage, INK_THEME));
  show(stage, true, Over::nothing);
}
XIANLU_SCREENSHOT(character_panel_top_realm) {
  top_realm(begin_life(stage, DEFAULT_THEME));
  show(stage, false, Over::nothing);
}
XIANLU_SCREENSHOT(character_panel_top_realm_jiaomo) {
  top_realm(begin_life(stage, INK_THEME));
  show(stage, true, Over::nothing);
}
XIANLU_SCREENSHOT(fate_inventory_overlay) {
  // Uses the foundation life because its five possessions, of three kinds and five colours, give
  // the inventory something to list.
  foundation_with_tags(begin_life(stage, DEFAULT_THEME));
  show(stage, false, Over::inventory);
}
XIANLU_SCREENSHOT(fate_inventory_overlay_jiaomo) {
  foundation_with_tags(begin_life(stage, INK_THEME));
  show(stage, true, Over::inventory);
}
XIANLU_SCREENSHOT(feedback_bubbles_breakthrough) {
  // This life already holds the tag that the bubbles announce; the outcome is only played as
  // feedback and is not applied to the life by show().
  foundation_with_tags(begin_life(stage, DEFAULT_THEME));
  show(stage, false, Over::bubbles);
}
XIANLU_SCREENSHOT(feedback_bubbles_breakthrough_jiaomo) {
  foundation_with_tags(begin_life(stage, INK_THEME));
  show(stage, true, Over::bubbles);
}
