import QtQuick
import Xianlu

// The last word before all data goes; both buttons wait half a second.
DeleteFinalConfirmDialogBase {
    id: dialog
    objectName: "DeleteFinalConfirmDialog"
    anchors.fill: parent
    z: 100
    readonly property color danger: UiTheme.colors.danger_border

    KitVeil {}
    KitPanel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        height: col.implicitHeight + 2 * margin_y
        Column {
            id: col
            width: parent.width
            spacing: 18
            Text { width: parent.width; text: "最后确认"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.colors.primary_text }
            Text { objectName: "FinalWarning"; width: parent.width; text: dialog.warning; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 22; color: dialog.cloud_checked ? dialog.danger : UiTheme.colors.primary_text }
            Text { width: parent.width; text: "此操作不可恢复。确定要删除吗？"; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.secondary_text }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                KitButton { objectName: "FinalBackButton"; theme_variation: "DialogButton"; width: 180; height: 64; text: "再想想"; enabled: dialog.armed; onClicked: dialog.back() }
                KitButton { objectName: "FinalConfirmButton"; theme_variation: "DialogButton"; width: 180; height: 64; text: "确认删除"; enabled: dialog.armed; caption_color: enabled ? dialog.danger : variation_style.font_color_disabled; onClicked: dialog.confirm() }
            }
        }
    }
}
