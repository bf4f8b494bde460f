import QtQuick
import QtQuick.Controls
import Xianlu

// The info bar under a selector, filled by the setup widget factory.
BorderImage {
    id: bar
    objectName: "InfoBar"
    property string name_text
    property color name_color: look.text
    property int name_size: 24
    property string meta_label
    property string meta_text
    property string body_text
    property string detail_text
    property string limit_text
    property bool marks_visible: false
    property string marks_label
    property bool action_visible: false
    property string action_caption
    property bool action_cost_row: false
    property string action_enable_label: "启用"
    property string action_cost_text
    property bool action_enabled: true
    property string action_tooltip
    signal action_pressed()
    signal marks_pressed()
    readonly property SetupLook look: SetupLook {}

    width: parent ? parent.width : 600
    // The texts and, under them, the action button: the last line never sits behind it.
    height: Math.max(320, box.implicitHeight + 24 + (action_visible ? 60 + 12 : 0))
    source: look.ink ? "" : AppContext.asset_url("assets/ui/panels/ui_panel_setup_card_9patch.png")
    border { left: 48; top: 48; right: 48; bottom: 48 }
    KitBox { anchors.fill: parent; visible: bar.look.ink; style: bar.look.panel }

    Item {
        objectName: "Margin"
        anchors.fill: parent
        anchors.leftMargin: 14; anchors.rightMargin: 14
        anchors.topMargin: 12; anchors.bottomMargin: 12
        Column {
            id: box
            objectName: "VBox"
            width: parent.width
            spacing: 8
            Row {
                objectName: "TitleRow"
                width: parent.width
                spacing: 10
                Text {
                    objectName: "NameLabel"
                    width: parent.width - metaLabel.width - marks.width - 20
                    text: bar.name_text
                    textFormat: Text.PlainText
                    visible: text.length > 0
                    color: bar.look.ink ? Qt.darker(bar.name_color, 2.2) : bar.name_color
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: bar.name_size
                }
                Text {
                    id: metaLabel
                    objectName: "MetaLabel"
                    text: bar.meta_label
                    visible: text.length > 0
                    color: bar.look.caption
                    font.family: UiFonts.body_family
                    font.pixelSize: 20
                    horizontalAlignment: Text.AlignRight
                }
                Row {
                    id: marks
                    objectName: "MarksCluster"
                    visible: bar.marks_visible
                    spacing: 8
                    SetupButton {
                        objectName: "MarksButton"
                        width: 168; height: 48
                        font_px: 20
                        focusPolicy: Qt.NoFocus
                        text: "专属道痕"
                        onClicked: bar.marks_pressed()
                    }
                    Text {
                        objectName: "MarksLabel"
                        text: bar.marks_label
                        color: bar.look.gold_soft
                        font.family: UiFonts.display_family
                        font.pixelSize: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Text { objectName: "MetaTextLabel"; width: parent.width; text: bar.meta_text; visible: text.length > 0; wrapMode: Text.Wrap; color: bar.look.gold_soft; font.family: UiFonts.body_family; font.pixelSize: 20 }
            Text { objectName: "BodyLabel"; width: parent.width; text: bar.body_text; visible: text.length > 0; wrapMode: Text.Wrap; color: bar.look.text; font.family: UiFonts.body_family; font.pixelSize: 24 }
            Text { objectName: "DetailLabel"; width: parent.width; text: bar.detail_text; visible: text.length > 0; wrapMode: Text.Wrap; color: bar.look.detail; font.family: UiFonts.body_family; font.pixelSize: 22 }
            Text { objectName: "LimitLabel"; width: parent.width; text: bar.limit_text; visible: text.length > 0; wrapMode: Text.Wrap; color: bar.look.gold_soft; font.family: UiFonts.body_family; font.pixelSize: 20 }
        }
        SetupButton {
            objectName: "ActionButton"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 60
            font_px: 22
            visible: bar.action_visible
            enabled: bar.action_enabled
            text: bar.action_cost_row ? "" : bar.action_caption
            tip: bar.action_tooltip
            onClicked: bar.action_pressed()
            Row {
                objectName: "CostRow"
                anchors.centerIn: parent
                spacing: 6
                visible: bar.action_cost_row
                Text { objectName: "EnableLabel"; text: bar.action_enable_label; color: bar.look.text; font.family: UiFonts.display_family; font.pixelSize: 22; anchors.verticalCenter: parent.verticalCenter }
                Image { objectName: "CostIcon"; width: 26; height: 26; source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png"); sourceSize.width: 52; sourceSize.height: 52; anchors.verticalCenter: parent.verticalCenter }
                Text { objectName: "CostLabel"; text: bar.action_cost_text; color: bar.look.text; font.family: UiFonts.display_family; font.pixelSize: 22; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
