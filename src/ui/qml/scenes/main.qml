import QtQuick
import Xianlu

// The run screen of the night-blue theme. The turn loop is its view-model's
// (`model`); the shared content places and binds.
FocusScope {
    id: page
    objectName: "MainUI"
    focus: true
    readonly property MainUI model: screen
    MainUI { id: screen; page: page }
    RunScreenContent { screen: screen }
}
