import QtQuick
import QtQuick.Controls
import Xianlu

// A selector cell the setup widget factory fills: icon, name and state line.
Button {
    id: cell
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    objectName: "IconCell"
    property string name_text
    property color name_color: UiTheme.tones.setup_text
    property string state_text
    property bool sand_visible: false
    property bool locked: false
    property string content_key
    property bool selectable: true
    property url icon_source
    property url silhouette_source
    checkable: true
    implicitHeight: 186
    hoverEnabled: true
    readonly property SetupLook look: SetupLook {}
    background: BorderImage {
        source: cell.look.ink ? "" : AppContext.asset_url(cell.locked ? "assets/ui/panels/ui_panel_setup_card_locked_9patch.png"
                                                                      : "assets/ui/panels/ui_panel_setup_card_9patch.png")
        border { left: 48; top: 48; right: 48; bottom: 48 }
        KitBox { anchors.fill: parent; visible: cell.look.ink; style: cell.locked ? ((cell.look.variation.disabled) || cell.look.frame) : cell.look.frame }
        Rectangle {
            anchors.fill: parent
            visible: cell.checked
            color: cell.look.ink ? UiTheme.tones.icon_cell_paper : UiTheme.tones.icon_cell
            border.width: 2
            border.color: cell.look.ink ? cell.look.gold : UiTheme.tones.icon_cell_rim
        }
    }
    contentItem: Item { // qmllint disable deferred-property-id
        Column {
            anchors.centerIn: parent
            anchors.margins: 10
            spacing: 6
            Item {
                objectName: "Icon"
                width: 96; height: 96
                visible: String(cell.icon_source).length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                Image {
                    id: art
                    anchors.fill: parent
                    source: cell.locked && String(cell.silhouette_source).length > 0 ? cell.silhouette_source
                                                                                        : cell.icon_source
                    sourceSize.width: 96; sourceSize.height: 96
                    fillMode: Image.PreserveAspectFit
                }
            }
            Text {
                objectName: "NameLabel"
                text: cell.name_text
                textFormat: Text.PlainText
                // The rarity colours are drawn for the night; on paper they deepen.
                color: cell.look.ink ? Qt.darker(cell.name_color, 2.2) : cell.name_color
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 22
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Row {
                objectName: "StateRow"
                spacing: 5
                visible: cell.state_text.trim().length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                Image {
                    objectName: "StateIcon"
                    width: 24; height: 24
                    visible: cell.sand_visible
                    source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                    sourceSize.width: 48; sourceSize.height: 48
                }
                Text {
                    objectName: "StateLabel"
                    text: cell.state_text
                    textFormat: Text.PlainText
                    color: cell.look.gold_soft
                    font.family: UiFonts.display_family
                    font.pixelSize: 19
                }
            }
        }
    }
}
