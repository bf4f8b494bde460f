import QtQuick
import Xianlu

// A modal of the setup screen: a veil that swallows input and closes
// nothing, and a framed panel in the middle holding the children.
Item {
    id: modal
    property bool open: false
    property real panel_width: 520
    default property alias content: body.data
    anchors.fill: parent
    visible: open
    z: 50

    Rectangle {
        objectName: "Veil"
        anchors.fill: parent
        color: "black"
        opacity: 0.52
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
    BorderImage {
        objectName: "Panel"
        width: modal.panel_width
        height: body.childrenRect.height + 44 + 44
        anchors.centerIn: parent
        source: AppContext.asset_url("assets/ui/panels/ui_panel_setup_overlay_9patch.png")
        border { left: 72; top: 72; right: 72; bottom: 72 }
        MouseArea { anchors.fill: parent }
        Item {
            id: body
            x: 24 + 20
            y: 22 + 22
            width: parent.width - 88
        }
    }
}
