import QtQuick
import Xianlu

// The window's content: black under everything, the current screen on top.
ShellHost {
    id: shell
    property alias screen: loader.item

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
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
}
