import QtQuick
import Xianlu

// A modal of the setup screen: a veil that swallows input and closes
// nothing, and a framed panel in the middle holding the children.
Item {
    id: modal
    property bool open: false
    property real panel_width: 520
    default property alias content: body.data
    readonly property SetupLook look: SetupLook {}
    anchors.fill: parent
    visible: open
    z: 50

    KitVeil {
        objectName: "Veil"
        color: "black"
        opacity: modal.look.ink ? 0.4 : 0.52
        accepted_buttons: Qt.AllButtons
        swallow_wheel: true
    }
    BorderImage {
        objectName: "Panel"
        width: modal.panel_width
        height: body.childrenRect.height + 44 + 44
        anchors.centerIn: parent
        source: modal.look.ink ? "" : AppContext.asset_url("assets/ui/panels/ui_panel_setup_overlay_9patch.png")
        border { left: 72; top: 72; right: 72; bottom: 72 }
        KitBox { anchors.fill: parent; visible: modal.look.ink; style: modal.look.panel }
        MouseArea { anchors.fill: parent }
        Item {
            id: body
            x: 24 + 20
            y: 22 + 22
            width: parent.width - 88
        }
    }
}
