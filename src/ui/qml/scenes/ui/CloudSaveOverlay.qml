import QtQuick
import QtQuick.Controls
import Xianlu

// The cloud-save panel over a dark layer that takes every press around it.
Item {
    id: root_panel
    objectName: "CloudSaveOverlay"
    anchors.fill: parent
    z: 90
    signal closed()
    readonly property CloudSaveOverlayBase model: panel
    readonly property color secondary: UiTheme.colors.secondary_text

    CloudSaveOverlayBase {
        id: panel
        onClose_requested: root_panel.closed()
    }

    CloudModal {
        panel_width: 520
        spacing: 12
        onVeil_tapped: root_panel.closed()
        Item {
            width: parent.width; height: 56
            Text { anchors.centerIn: parent; text: "云存档"; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.colors.accent }
            KitCrossButton { objectName: "CloudCloseCross"; themed: true; anchors.right: parent.right; width: 56; height: 56; onClicked: root_panel.closed() }
        }
        CloudLine { visible: !panel.cloud_enabled; text: "开启后，本机进度自动备份到 TapTap 云端；换设备登录同一 TapTap 账号即可找回。"; color: root_panel.secondary }
        CloudFlat { objectName: "CloudSwitchOn"; width: parent.width; visible: !panel.cloud_enabled; text: "开启云存档"; onClicked: panel.switch_on() }
        CloudFlat { objectName: "CloudSwitchOff"; width: parent.width; visible: panel.cloud_enabled; text: "关闭云存档（云端存档保留）"; onClicked: panel.switch_off() }
        CloudLine { text: panel.state_line }
        CloudLine { text: "本机进度"; font.pixelSize: 22 }
        CloudLine { text: panel.local_line }
        CloudLine { visible: text !== ""; text: panel.local_secondary; color: root_panel.secondary }
        CloudLine { text: "云端进度"; font.pixelSize: 22 }
        CloudLine { text: panel.cloud_line }
        CloudLine { visible: text !== ""; text: panel.cloud_secondary; color: root_panel.secondary }
        Row {
            spacing: 12
            visible: panel.cloud_enabled && !panel.conflict
            CloudFlat { objectName: "CloudUploadButton"; width: 180; text: "立即上传"; onClicked: panel.upload() }
            CloudFlat { objectName: "CloudRestoreButton"; width: 260; text: panel.restore_text; enabled: panel.restore_usable; onClicked: panel.restore() }
        }
        CloudLine { objectName: "CloudNotice"; visible: panel.cloud_enabled && text !== ""; text: panel.notice; color: UiTheme.colors.accent }
        Column {
            width: parent.width
            spacing: 10
            visible: panel.cloud_enabled && panel.conflict
            CloudLine { text: "检测到本机与云端进度不一致，请选择保留哪份（使用云端会先备份本机）：" }
            Row {
                spacing: 12
                CloudFlat { width: 160; text: "保留本机"; onClicked: panel.keep_local() }
                CloudFlat { width: 160; text: "使用云端"; onClicked: panel.use_cloud() }
            }
        }
        CloudLine { text: "关闭云存档后云端存档保留；删除云端存档请在「删除存档数据」中勾选。"; color: root_panel.secondary; font.pixelSize: 17 }
        CloudFlat { objectName: "CloudCloseButton"; anchors.horizontalCenter: parent.horizontalCenter; width: 200; text: "关 闭"; onClicked: root_panel.closed() }
    }
}
