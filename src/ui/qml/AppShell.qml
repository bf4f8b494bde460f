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
            sourceComponent: DeveloperConsoleLayer {
                screen: loader.item
                screen_path: AppContext.router.current_path
            }
        }
        // The cloud save's own dialog, above every screen.
        CloudDialogHost {
            id: cloudDialogs
            objectName: "CloudDialogHost"
            anchors.fill: parent
            z: 100
            Loader {
                anchors.fill: parent
                active: cloudDialogs.open_mode !== ""
                sourceComponent: CloudConflictDialog {
                    mode: cloudDialogs.open_mode
                    onClosed: cloudDialogs.close()
                }
            }
        }
    }
}
