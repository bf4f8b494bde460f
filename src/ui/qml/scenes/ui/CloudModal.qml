import QtQuick
import Xianlu

// The cloud dialogs' frame: the theme's veil and a centred kit panel whose
// column holds the caller's lines and buttons.
Item {
    id: modal
    signal veil_tapped()
    property real panel_width: 520
    property alias spacing: col.spacing
    default property alias content: col.data
    anchors.fill: parent

    KitVeil { alpha: 0.72; onTapped: modal.veil_tapped() }
    KitPanel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, modal.panel_width)
        height: col.implicitHeight + 2 * margin_y
        MouseArea { anchors.fill: parent }
        Column {
            id: col
            width: parent.width
        }
    }
}
