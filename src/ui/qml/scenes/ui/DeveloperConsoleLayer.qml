import QtQuick
import QtQuick.Controls
import Xianlu

// The developer console's layer above every screen (test-channel build).
Item {
    id: console_layer
    objectName: "DeveloperConsoleLayer"
    anchors.fill: parent
    property Item screen: null
    property string screen_path: ""

    Binding { target: DeveloperConsole; property: "current_screen"; value: console_layer.screen }
    Shortcut {
        sequence: "F5"
        context: Qt.ApplicationShortcut
        enabled: console_layer.screen_path === "scenes/main"
        onActivated: DeveloperConsole.run_shortcut_batch()
    }

    Item {
        objectName: "DeveloperConsoleOverlay"
        anchors.fill: parent
        visible: DeveloperConsole.panel_visible
        Rectangle {
            objectName: "DeveloperConsoleDismissLayer"
            anchors.fill: parent
            color: UiTheme.tones.console_veil
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onPressed: DeveloperConsole._on_dismiss_pressed()
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            height: console_column.implicitHeight + 48
            color: UiTheme.tones.console_panel
            border.color: UiTheme.tones.gold_haze
            radius: 12
            MouseArea { anchors.fill: parent }
            Column {
                id: console_column
                x: 24; y: 24
                width: parent.width - 48
                spacing: 14
                Text {
                    width: parent.width
                    text: "开发者控制台"
                    color: UiTheme.tones.gold
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: 28
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    objectName: "StatusLabel"
                    width: parent.width
                    text: DeveloperConsole.status_text
                    color: UiTheme.tones.console_text
                    wrapMode: Text.Wrap
                    font.family: UiFonts.body_family
                    font.pixelSize: 20
                }
                KitButton {
                    objectName: "DeveloperConsoleClear"
                    theme_variation: "FlatButton"
                    width: parent.width
                    text: "清除全部道痕"
                    onClicked: DeveloperConsole._on_clear_pressed()
                }
                KitButton {
                    objectName: "DeveloperConsoleUnlockAll"
                    theme_variation: "FlatButton"
                    width: parent.width
                    text: "解锁全部道痕"
                    onClicked: DeveloperConsole._on_unlock_all_pressed()
                }
                KitButton {
                    objectName: "DeveloperConsoleClose"
                    theme_variation: "FlatButton"
                    width: parent.width
                    text: "关闭"
                    onClicked: DeveloperConsole._on_close_pressed()
                }
            }
        }
    }
}
