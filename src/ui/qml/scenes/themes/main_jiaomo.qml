import QtQuick
import Xianlu

// The run screen of the ink-on-paper theme: the same nodes on the paper ground.
FocusScope {
    id: page
    objectName: "MainUI"
    focus: true
    readonly property MainUI model: screen
    MainUI { id: screen; page: page }
    RunScreenContent { screen: screen }
}
