import QtQuick
import Xianlu

// The window's content: black under everything, the current screen on top,
// all of it in the design's room (a small window shows it scaled down).
ShellHost {
    id: shell
    property alias screen: loader.item

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    DesignViewport {
        id: viewport
        Loader {
            id: loader
            objectName: "ScreenLoader"
            anchors.fill: parent
            source: AppContext.router.source
        }
        // Above every screen; only the test-channel build has it.
        Loader {
            objectName: "DeveloperConsoleLoader"
            anchors.fill: parent
            z: 200
            active: DeveloperConsole.available
            // A Loader's component reads this file's ids; Qt 6.4's lint takes them for unqualified.
            sourceComponent: DeveloperConsoleLayer {
                screen: loader.item as Item // qmllint disable unqualified
                screen_path: AppContext.router.current_path
            }
        }
        // A save that failed or a file set aside, told above every screen; a tap
        // on the note puts it away.
        SaveNoticeHost {
            id: saveNotice
            objectName: "SaveNoticeHost"
            anchors.fill: parent
            z: 150
            visible: shown
            Rectangle {
                objectName: "SaveNoticePanel"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: Math.min(parent.width - 32, 640)
                height: noticeText.implicitHeight + 36
                radius: 8
                color: UiTheme.tones.notice_card
                border.color: UiTheme.tones.notice_rim
                border.width: 2
                Text {
                    id: noticeText
                    objectName: "SaveNoticeText"
                    anchors.fill: parent
                    anchors.margins: 18
                    text: saveNotice.text
                    wrapMode: Text.Wrap
                    font.family: UiFonts.body_family
                    font.pixelSize: 24
                    lineHeight: 1.2
                    color: UiTheme.tones.notice_text
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: saveNotice.dismiss()
                }
            }
        }
        // The cloud save's own dialog, above every screen.
        Item {
            objectName: "CloudDialogHost"
            anchors.fill: parent
            z: 100
            readonly property CloudDialogHost model: cloudDialogs
            CloudDialogHost { id: cloudDialogs }
            Loader {
                anchors.fill: parent
                active: cloudDialogs.open_mode !== ""
                sourceComponent: CloudConflictDialog {
                    mode: cloudDialogs.open_mode // qmllint disable unqualified
                    onClosed: cloudDialogs.close() // qmllint disable unqualified
                }
            }
        }
    }
}
