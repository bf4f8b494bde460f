import QtQuick
import QtQuick.Controls
import Xianlu

// The last word before all data goes; both buttons wait half a second.
DeleteFinalConfirmDialogBase {
    id: dialog
    objectName: "DeleteFinalConfirmDialog"
    anchors.fill: parent
    z: 100
    readonly property color danger: Qt.rgba(0.95, 0.55, 0.45, 1)

    Rectangle { anchors.fill: parent; color: "#D0000000"; MouseArea { anchors.fill: parent } }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        height: col.implicitHeight + 56
        radius: 14; color: "#161C28"; border.color: "#6A5A3A"; border.width: 1
        Column {
            id: col
            anchors.centerIn: parent
            width: parent.width - 56
            spacing: 18
            Text { width: parent.width; text: "最后确认"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 28; color: "white" }
            Text { objectName: "FinalWarning"; width: parent.width; text: dialog.warning; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 22; color: dialog.cloud_checked ? dialog.danger : "#B3FFFFFF" }
            Text { width: parent.width; text: "此操作不可恢复。确定要删除吗？"; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 20; color: "#9EFFFFFF" }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                Button { objectName: "FinalBackButton"; width: 180; height: 64; text: "再想想"; enabled: dialog.armed; font.family: UiFonts.body_family; font.pixelSize: 22; onClicked: dialog.back() }
                Button {
                    id: confirmButton
                    objectName: "FinalConfirmButton"; width: 180; height: 64; enabled: dialog.armed
                    contentItem: Text { text: "确认删除"; color: dialog.danger; font.family: UiFonts.body_family; font.pixelSize: 22; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; opacity: confirmButton.enabled ? 1 : 0.5 }
                    onClicked: dialog.confirm()
                }
            }
        }
    }
}
