// The run screen's widgets on a plain backdrop: log rows with every chip
// kind, and option buttons at each danger level.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shot_registry.h"
#include "support/ui_test_env.h"

namespace {

// Builds a gallery layout over the whole shell.
void show_gallery(xianlu::test::ShotStage& stage, const char* qml) {
  // The shell's own engine and context are used, so UiTheme in the gallery is the one the shell
  // follows.
  QQmlEngine* engine = qmlEngine(stage.shell());
  QQmlComponent component(engine);
  // The layout comes from memory. The URL names it in error messages and is the base for relative
  // paths; the Loaders inside use absolute qrc paths.
  component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/run_widget_gallery.qml")));
  // Null when the text fails to compile or its root is not an Item.
  auto* item = qobject_cast<QQuickItem*>(component.create(qmlContext(stage.shell())));
  // The warning matters beyond the log: ShotTest fails on any Qt warning, so a broken layout can't
  // pass as a picture of the bare shell.
  if (!item) qWarning("%s", qPrintable(component.errorString()));
  if (!item) return;
  // Two separate parents: the QObject parent owns the item and deletes it with the shell, the
  // visual parent gets it drawn. create() sets up neither.
  item->setParent(stage.shell());
  item->setParentItem(stage.shell());
  // The root has no size of its own, so the column's width is settled only here. The rows are
  // already loaded by then; a Loader with an explicit width resizes its item, which carries the
  // new width down to them.
  item->setSize(stage.shell()->size());
  // The second pass picks up work that was posted during the first.
  xianlu::test::process_events();
  xianlu::test::process_events();
}

// The column is the window's width less 48, capped at 672: a 720 window gives exactly 672, and a
// 1280 one is capped to the same. The rows cover gains and losses of one stat, a text long enough
// to wrap, and a row without an age. In both layouts an ASCII closing bracket directly before a
// quote would end the raw string; the full-width brackets in the texts don't.
constexpr const char* HISTORY_ROWS = R"(
import QtQuick
import Xianlu
Rectangle {
  color: UiTheme.is_jiaomo_xuanjing ? "#EAE0CC" : "#12191C"
  Column {
    id: column
    x: 24; y: 24; width: Math.min(parent.width - 48, 672); spacing: 18
    Loader {
      width: column.width; source: "qrc:/Xianlu/scenes/ui/HistorySlot.qml"
      onLoaded: { item.width = width; item.setup({ content: "你在山道上拦下了劫修，夺回了储物袋，也得了一枚丹药", age: 17, chips: [
        { kind: "stat", stat: "combat_power", delta: 3, text: "战力 +3" },
        { kind: "stat", stat: "inner_demon", delta: 2, text: "心魔 +2" },
        { kind: "stat", stat: "inner_demon", delta: -2, text: "心魔 -2" },
        { kind: "stat", stat: "fortune", delta: 1, text: "机缘 +1" },
        { kind: "stat", stat: "lifespan", delta: -5, text: "寿元 -5" },
        { kind: "stat", stat: "cultivation", delta: 5, text: "修为 +5" },
        { kind: "item", rarity: "blue", text: "聚气丹" },
        { kind: "item_lost", rarity: "purple", text: "失：紫电锤" },
        { kind: "cultivation_gain", text: "修为精进" },
        { kind: "assist", text: "破境助力" } ] }) }
    }
    Loader {
      width: column.width; source: "qrc:/Xianlu/scenes/ui/HistorySlot.qml"
      onLoaded: { item.width = width; item.setup({ content: "你拜入落霞宗门下，从此告别了散修的日子。二十年来的风霜雨雪、山中独坐、与人争一株灵草的旧事，都在这一日翻了过去；你却总觉得还有什么落在了山下那间漏雨的破庙里，说不清，也放不下，只好把它一并带进了山门，连同那盏借来的油灯和半本没读完的旧经。", age: 23, chips: [
        { kind: "tag_added", rarity: "green", text: "宗门弟子", tag: "宗门弟子" },
        { kind: "tag_upgraded", rarity: "purple", text: "剑心通明", tag: "剑心通明" },
        { kind: "tag_removed", text: "修复：经脉受损", tag: "经脉受损" },
        { kind: "tag_removed", text: "失：散修", tag: "散修", rarity: "white" },
        { kind: "other", text: "声名 +1" } ] }) }
    }
    Loader {
      width: column.width; source: "qrc:/Xianlu/scenes/ui/HistorySlot.qml"
      onLoaded: { item.width = width; item.setup({ content: "你在《太上感应篇》里读到筑基的门道，落霞宗的长老说你颇有几分悟性", chips: [
        { kind: "item", text: "太上感应篇", rarity: "orange" } ] }, false, true, false) }
    }
  }
})";

// Here setup() is called on the item's model, not on the item as in the rows above, and the danger
// level is set after it. The last button repeats level 2 with true as setup's third argument, so
// the two can be compared in one picture.
constexpr const char* CHOICE_BUTTONS = R"(
import QtQuick
import Xianlu
Rectangle {
  color: UiTheme.is_jiaomo_xuanjing ? "#EAE0CC" : "#12191C"
  Column {
    id: column
    x: 24; y: 24; width: Math.min(parent.width - 48, 672); spacing: 20
    Loader { width: column.width; source: "qrc:/Xianlu/scenes/ui/ChoiceButton.qml"
      onLoaded: { item.width = width; item.model.setup("行礼退开，绕道走陆路", "", false); item.model.danger_level = 0 } }
    Loader { width: column.width; source: "qrc:/Xianlu/scenes/ui/ChoiceButton.qml"
      onLoaded: { item.width = width; item.model.setup("出手拿下他（小有把握）", "机缘牵动", false); item.model.danger_level = 1 } }
    Loader { width: column.width; source: "qrc:/Xianlu/scenes/ui/ChoiceButton.qml"
      onLoaded: { item.width = width; item.model.setup("强闯断崖，采那株九叶还阳草（九死一生）", "失败则身死；机缘牵动，或有余获", false); item.model.danger_level = 2 } }
    Loader { width: column.width; source: "qrc:/Xianlu/scenes/ui/ChoiceButton.qml"
      onLoaded: { item.width = width; item.model.setup("尚未揭晓的选项", "", true); item.model.danger_level = 2 } }
  }
})";

// The widgets size their text by the font scale in force when they are made.
void show_at_scale(xianlu::test::ShotStage& stage, const char* qml, double scale) {
  // Must come before the gallery is built. The scale is set through a static function, so every
  // shot passes its own, 1.0 included, and doesn't depend on what an earlier shot left.
  xianlu::UiScale::set_ui_scale(scale);
  show_gallery(stage, qml);
}

void show_in_ink(xianlu::test::ShotStage& stage, const char* qml) {
  // The theme is set first as well, so the widgets are created under it.
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  show_at_scale(stage, qml, 1.0);
}

}  // namespace


// None of these shots calls go(): the gallery lies directly over the shell.
XIANLU_SCREENSHOT(run_history_rows) { show_at_scale(stage, HISTORY_ROWS, 1.0); }
// Same layout text as run_history_rows, so only the scale tells the two pictures apart.
XIANLU_SCREENSHOT(run_history_rows_large_font) { show_at_scale(stage, HISTORY_ROWS, xianlu::UiTypography::LARGE_SCALE); }
XIANLU_SCREENSHOT(run_choice_buttons) { show_at_scale(stage, CHOICE_BUTTONS, 1.0); }
XIANLU_SCREENSHOT(run_choice_buttons_large_font) {
  show_at_scale(stage, CHOICE_BUTTONS, xianlu::UiTypography::LARGE_SCALE);
}
XIANLU_SCREENSHOT(run_history_rows_jiaomo) { show_in_ink(stage, HISTORY_ROWS); }
XIANLU_SCREENSHOT(run_choice_buttons_jiaomo) { show_in_ink(stage, CHOICE_BUTTONS); }
