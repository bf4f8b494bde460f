import QtQuick
import QtQuick.Controls
import Xianlu

// The gear and its panel: audio and font size, the cloud row, and deleting
// all data through two dialogs. Input passes everywhere but its own controls.
AudioSettingsOverlayBase {
    id: overlay
    objectName: "AudioSettingsOverlay"
    anchors.fill: parent

    component FlatButton: Button {
        id: b
        property color tone: "#F0E8D0"
        implicitHeight: 64
        implicitWidth: 180
        font.family: UiFonts.body_family
        font.pixelSize: 22
        contentItem: Text { text: b.text; font: b.font; color: b.tone; opacity: b.enabled ? 1 : 0.45; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        background: Rectangle { radius: 10; color: b.down ? "#2A3346" : "#1F2636"; border.color: "#8C7440"; border.width: 1 }
    }

    Button {
        objectName: "AudioSettingsButton"
        width: 64; height: 64
        anchors.right: parent.right; anchors.top: parent.top
        anchors.margins: 20
        onClicked: overlay.toggle_panel()
        contentItem: Text { text: "⚙"; font.pixelSize: 38; color: "#E3C27A"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        background: Rectangle { radius: 32; color: "#991B2333"; border.color: "#E3C27A"; border.width: 1 }
    }

    Item {
        objectName: "AudioSettingsOverlayPanel"
        anchors.fill: parent
        visible: overlay.panel_visible
        Rectangle {
            objectName: "AudioSettingsDismissLayer"
            anchors.fill: parent
            color: "#99000000"
            MouseArea { anchors.fill: parent; onPressed: overlay.dismiss_panel() }
        }
        Rectangle {
            objectName: "AudioSettingsPanel"
            anchors.centerIn: parent
            width: overlay.panel_width
            height: vbox.implicitHeight + 48
            radius: 14; color: "#F2161C28"; border.color: "#8C7440"; border.width: 1
            MouseArea { anchors.fill: parent }
            Column {
                id: vbox
                objectName: "VBox"
                anchors.centerIn: parent
                width: parent.width - 40
                spacing: 16
                Text { width: parent.width; text: "设置"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 28; color: "#E3C27A" }
                AudioSettingsControls { width: parent.width }
                FlatButton {
                    objectName: "CloudSaveEntryRow"
                    width: parent.width
                    visible: overlay.cloud_row_visible
                    text: overlay.cloud_row_text
                    onClicked: cloudLoader.active = true
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    FlatButton { objectName: "DeleteSaveButton"; width: 160; text: "删除存档"; tone: "#F28C73"; onClicked: overlay.open_delete_dialog() }
                    FlatButton { objectName: "CloseButton"; width: 160; text: "关闭"; onClicked: overlay.close_panel() }
                }
            }
        }
    }

    // The first deletion dialog.
    Rectangle {
        objectName: "DeleteSaveConfirmOverlay"
        anchors.fill: parent
        z: 80
        visible: overlay.delete_dialog_visible
        color: "#B3000000"
        MouseArea { anchors.fill: parent }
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
                Text { width: parent.width; text: "删除存档数据"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.color("primary_text") }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: "将清空本局进度、道痕、轮回沙、内容解锁与全部前世记录。"; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.color("secondary_text") }
                Text { width: parent.width; wrapMode: Text.WordWrap; text: "删除后不可恢复，确定吗？"; font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.color("secondary_text") }
                CheckBox {
                    id: cloudBox
                    objectName: "DeleteCloudCheckBox"
                    visible: overlay.cloud_box_visible
                    checked: overlay.cloud_box_checked
                    onToggled: overlay.cloud_box_checked = checked
                    text: "同时删除云端存档（不可恢复）"
                    font.family: UiFonts.body_family; font.pixelSize: 20
                    contentItem: Text {
                        leftPadding: cloudBox.indicator.width + cloudBox.spacing
                        text: cloudBox.text; font: cloudBox.font
                        color: UiTheme.color("primary_text")
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                Text {
                    objectName: "WipeMessage"
                    width: parent.width; visible: text !== ""; wrapMode: Text.WordWrap
                    text: overlay.wipe_message
                    font.family: UiFonts.body_family; font.pixelSize: 20; color: "#F28C73"
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    KitButton { objectName: "DeleteCancelButton"; theme_variation: "FlatButton"; minimum_size: Qt.size(160, 64); text: "取消"; onClicked: overlay.cancel_delete_dialog() }
                    KitButton { objectName: "DeleteConfirmButton"; theme_variation: "FlatButton"; minimum_size: Qt.size(160, 64); text: "确认删除"; onClicked: overlay.confirm_delete_dialog() }
                }
            }
        }
    }

    Loader {
        id: cloudLoader
        anchors.fill: parent
        z: 90
        active: false
        sourceComponent: CloudSaveOverlay { onClosed: cloudLoader.active = false }
    }

    Loader {
        id: finalLoader
        anchors.fill: parent
        z: 100
        active: overlay.final_visible
        sourceComponent: DeleteFinalConfirmDialog {
            cloud_checked: overlay.final_cloud
            Component.onCompleted: arm_after_guard()
            onBacked_out: overlay.final_back()
            onConfirmed: (cloud) => overlay.run_deletion(cloud)
        }
    }
}
