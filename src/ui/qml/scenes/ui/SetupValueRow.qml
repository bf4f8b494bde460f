import QtQuick
import QtQuick.Controls
import Xianlu

// One value row of the setup screen: a caption, the value and, at the right,
// the row's own buttons (given as children of `actions`).
Item {
    id: row
    property string caption
    property string value
    property alias actions: actionRow.data
    property alias value_item: valueText
    property bool has_icon: false
    property url icon_source
    signal value_pressed()
    readonly property SetupLook look: SetupLook {}
    implicitHeight: 72
    width: parent ? parent.width : 0

    KitBox { anchors.fill: parent; visible: row.look.ink; style: row.look.frame }
    BorderImage {
        anchors.fill: parent
        visible: !row.look.ink
        source: AppContext.asset_url("assets/ui/panels/ui_panel_setup_card_9patch.png")
        border { left: 48; right: 48; top: Math.min(48, Math.floor(height / 2) - 1); bottom: Math.min(48, Math.floor(height / 2) - 1) }
        opacity: 0.55
    }
    Item {
        objectName: "RowMargin"
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 14
        Row {
            objectName: "Row"
            anchors.fill: parent
            spacing: 12
            Text {
                width: 92
                height: parent.height
                text: row.caption
                color: row.look.caption
                font.family: UiFonts.body_family
                font.pixelSize: 24
                verticalAlignment: Text.AlignVCenter
            }
            Image {
                objectName: "Icon"
                visible: row.has_icon && String(source).length > 0
                width: visible ? 44 : 0
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                source: row.icon_source
                sourceSize.width: 88; sourceSize.height: 88
                fillMode: Image.PreserveAspectFit
            }
            Text {
                id: valueText
                objectName: "Value"
                width: parent.width - 104 - actionRow.width - (row.has_icon ? 56 : 0)
                height: parent.height
                text: row.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.look.text
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 28
                verticalAlignment: Text.AlignVCenter
                MouseArea {
                    anchors.fill: parent
                    onClicked: row.value_pressed()
                }
            }
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }
}
