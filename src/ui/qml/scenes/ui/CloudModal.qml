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

    component Line: Text {
        width: parent ? parent.width : 0
        wrapMode: Text.WordWrap
        font.family: UiFonts.body_family
        font.pixelSize: 20
        color: UiTheme.colors.primary_text
    }
    component Flat: KitButton {
        theme_variation: "ChoiceCompactButton"
        minimum_size: Qt.size(0, 56)
        font.pixelSize: 20
    }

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
