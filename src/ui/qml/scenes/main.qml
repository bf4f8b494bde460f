import QtQuick
import Xianlu

// The run screen of the night-blue theme.
MainUI {
    id: screen
    objectName: "MainUI"
    focus: true
    RunScreenContent { screen: screen }
}
