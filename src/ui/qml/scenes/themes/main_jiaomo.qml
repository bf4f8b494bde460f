import QtQuick
import Xianlu

// The run screen of the ink-on-paper theme: the same nodes on the paper ground.
MainUI {
    id: screen
    objectName: "MainUI"
    focus: true
    RunScreenContent { screen: screen }
}
