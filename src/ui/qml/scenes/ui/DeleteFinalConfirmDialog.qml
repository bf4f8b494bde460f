import QtQuick
import Xianlu

// The last word before all data goes; both buttons wait half a second.
Item {
    id: dialog
    objectName: "DeleteFinalConfirmDialog"
    anchors.fill: parent
    z: 100
    // Whether the cloud archive goes too; set by the owner as the dialog is made.
    property bool cloud_checked: false
    signal backed_out()
    signal confirmed(bool cloud)
    readonly property DeleteFinalConfirmDialogBase model: guard
    readonly property color danger: UiTheme.colors.danger_border

    DeleteFinalConfirmDialogBase {
        id: guard
        cloud_checked: dialog.cloud_checked
        onBacked_out: dialog.backed_out()
        onConfirmed: (cloud) => dialog.confirmed(cloud)
    }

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
            Text { objectName: "FinalWarning"; width: parent.width; text: guard.warning; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 22; color: dialog.cloud_checked ? dialog.danger : UiTheme.colors.primary_text }
            Text { width: parent.width; text: "此操作不可恢复。确定要删除吗？"; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.secondary_text }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                KitButton { objectName: "FinalBackButton"; theme_variation: "DialogButton"; width: 180; height: 64; text: "再想想"; enabled: guard.armed; onClicked: guard.back() }
                KitButton { objectName: "FinalConfirmButton"; theme_variation: "DialogButton"; width: 180; height: 64; text: "确认删除"; enabled: guard.armed; caption_color: enabled ? dialog.danger : variation_style.font_color_disabled; onClicked: guard.confirm() }
            }
        }
    }
}
