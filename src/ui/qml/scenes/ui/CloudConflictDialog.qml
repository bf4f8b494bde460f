import QtQuick
import QtQuick.Controls
import Xianlu

// Which progress to keep, or whether to restore an older version's pack.
Item {
    id: root_dialog
    objectName: "CloudConflictDialog"
    anchors.fill: parent
    // "conflict" or "older", as the cloud save asked.
    property string mode: "conflict"
    signal closed()
    readonly property CloudConflictDialogBase model: dialog

    CloudConflictDialogBase {
        id: dialog
        mode: root_dialog.mode
        onClosed: root_dialog.closed()
    }
    readonly property bool older: mode === "older"
    readonly property color secondary: UiTheme.colors.secondary_text

    CloudModal {
        panel_width: 560
        spacing: 14
        onVeil_tapped: dialog.backdrop_tapped()
        CloudLine { text: root_dialog.older ? "云端为旧版本进度" : "进度不一致"; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.colors.accent }
        CloudLine { text: root_dialog.older ? "云端存档来自旧游戏版本，恢复后将按当前版本重建，部分旧内容不保留。" : "检测到本机与云端都有新的进度，请选择保留哪份：" }
        Row {
            visible: !root_dialog.older
            width: parent.width
            spacing: 16
            Column {
                width: (parent.width - 16) / 2
                spacing: 6
                CloudLine { text: "本机"; font.pixelSize: 22 }
                CloudLine { text: dialog.local_time; color: root_dialog.secondary }
                CloudLine { text: dialog.local_counts }
                CloudLine { text: dialog.local_sand }
                CloudLine { text: dialog.local_run; color: root_dialog.secondary }
            }
            Column {
                width: (parent.width - 16) / 2
                spacing: 6
                CloudLine { text: "云端"; font.pixelSize: 22 }
                CloudLine { text: dialog.cloud_time; color: root_dialog.secondary }
                CloudLine { text: dialog.cloud_counts }
                CloudLine { text: dialog.cloud_sand }
                CloudLine { text: dialog.cloud_run; color: root_dialog.secondary }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            visible: !root_dialog.older
            CloudFlat { minimum_size: Qt.size(170, 56); objectName: "ConflictKeepLocal"; text: "保留本机"; onClicked: dialog.keep_local() }
            CloudFlat { minimum_size: Qt.size(170, 56); objectName: "ConflictUseCloud"; text: "使用云端"; onClicked: dialog.use_cloud() }
        }
        CloudFlat { minimum_size: Qt.size(170, 56); objectName: "ConflictLater"; anchors.horizontalCenter: parent.horizontalCenter; visible: !root_dialog.older; text: "暂不处理"; onClicked: dialog.later() }
        CloudLine { visible: !root_dialog.older; text: "选择「使用云端」时，本机进度会先自动备份。"; color: root_dialog.secondary; font.pixelSize: 17 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            visible: root_dialog.older
            CloudFlat { minimum_size: Qt.size(170, 56); objectName: "OlderCancel"; text: "取消"; onClicked: dialog.cancel_older() }
            CloudFlat { minimum_size: Qt.size(170, 56); objectName: "OlderConfirm"; text: "仍要恢复"; onClicked: dialog.confirm_older() }
        }
    }
}
