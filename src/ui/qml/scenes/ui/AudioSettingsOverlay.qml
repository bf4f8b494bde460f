import QtQuick
import QtQuick.Controls
import Xianlu

// The gear and its panel: audio and font size, the cloud row, and deleting
// all data through two dialogs. Input passes everywhere but its own controls.
Item {
    id: root_overlay
    objectName: "AudioSettingsOverlay"
    anchors.fill: parent
    readonly property AudioSettingsOverlayBase model: overlay

    AudioSettingsOverlayBase {
        id: overlay
        room_width: root_overlay.width
    }

    // The panel's buttons: the theme's compact choice look at a tappable height.
    component PanelButton: KitButton {
        theme_variation: "ChoiceCompactButton"
        minimum_size: Qt.size(160, 64)
    }

    Button {
        id: settingsButton
        objectName: "AudioSettingsButton"
        onPressed: AppContext.play_click()
        width: 64; height: 64
        anchors.right: parent.right; anchors.top: parent.top
        anchors.margins: 20
        onClicked: overlay.toggle_panel()
        readonly property color ground: UiTheme.colors.background
        contentItem: Text { text: "⚙"; font.pixelSize: 38; color: UiTheme.colors.accent; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        background: Rectangle {
            radius: 32
            color: Qt.rgba(settingsButton.ground.r, settingsButton.ground.g, settingsButton.ground.b, settingsButton.down ? 0.95 : 0.75)
            border.color: UiTheme.colors.accent; border.width: 1
        }
    }

    Item {
        objectName: "AudioSettingsOverlayPanel"
        anchors.fill: parent
        visible: overlay.panel_visible
        KitVeil {
            objectName: "AudioSettingsDismissLayer"
            onTapped: overlay.dismiss_panel()
        }
        KitPanel {
            objectName: "AudioSettingsPanel"
            anchors.centerIn: parent
            width: overlay.panel_width
            height: vbox.implicitHeight + 2 * margin_y
            MouseArea { anchors.fill: parent }
            Column {
                id: vbox
                objectName: "VBox"
                width: parent.width
                spacing: 16
                Text { width: parent.width; text: "设置"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.colors.accent }
                AudioSettingsControls { width: parent.width }
                PanelButton {
                    objectName: "CloudSaveEntryRow"
                    width: parent.width
                    visible: overlay.cloud_row_visible
                    text: overlay.cloud_row_text
                    onClicked: cloudLoader.active = true
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    PanelButton { objectName: "DeleteSaveButton"; text: "删除存档"; caption_color: UiTheme.colors.danger_border; onClicked: overlay.open_delete_dialog() }
                    PanelButton { objectName: "CloseButton"; text: "关闭"; onClicked: overlay.close_panel() }
                }
            }
        }
    }

    // The first deletion dialog.
    KitVeil {
        objectName: "DeleteSaveConfirmOverlay"
        z: 80
        visible: overlay.delete_dialog_visible
        // The kit's centre panel in the theme's look, at least 460 wide.
        KitPanel {
            objectName: "DeleteSaveConfirmPanel"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 460)
            height: dcol.implicitHeight + 2 * margin_y
            Column {
                id: dcol
                width: parent.width
                spacing: 16
                Text { width: parent.width; text: "删除存档数据"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.colors.primary_text }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: "将清空本局进度、道痕、轮回沙、内容解锁与全部前世记录。"; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.secondary_text }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: "删除后不可恢复，确定吗？"; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.secondary_text }
                KitCheckBox {
                    id: cloudBox
                    objectName: "DeleteCloudCheckBox"
                    width: parent.width
                    visible: overlay.cloud_box_visible
                    checked: overlay.cloud_box_checked
                    onToggled: overlay.cloud_box_checked = checked
                    text: "同时删除云端存档（不可恢复）"
                }
                Text {
                    objectName: "WipeMessage"
                    width: parent.width; visible: text !== ""; wrapMode: Text.WordWrap
                    text: overlay.wipe_message
                    font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.danger_border
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    KitButton { objectName: "DeleteCancelButton"; theme_variation: "FlatButton"; minimum_size: Qt.size(160, 64); text: "取消"; onClicked: overlay.cancel_delete_dialog() }
                    KitButton { objectName: "DeleteConfirmButton"; theme_variation: "FlatButton"; minimum_size: Qt.size(160, 64); text: "确认删除"; caption_color: UiTheme.colors.danger_border; onClicked: overlay.confirm_delete_dialog() }
                }
            }
        }
    }

    // A Loader's component reads this file's ids; Qt 6.4's lint takes them for unqualified.
    Loader {
        id: cloudLoader
        anchors.fill: parent
        z: 90
        active: false
        sourceComponent: CloudSaveOverlay { onClosed: cloudLoader.active = false } // qmllint disable unqualified
    }

    Loader {
        id: finalLoader
        anchors.fill: parent
        z: 100
        active: overlay.final_visible
        sourceComponent: DeleteFinalConfirmDialog {
            cloud_checked: overlay.final_cloud // qmllint disable unqualified
            onBacked_out: overlay.final_back() // qmllint disable unqualified
            onConfirmed: (cloud) => overlay.run_deletion(cloud)
        }
    }
}
