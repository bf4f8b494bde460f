import QtQuick
import Xianlu

// A KitPanel on an opaque ground: the theme's panel look lets the screen
// behind show between the lines of a panel that stands over it.
KitPanel {
    id: panel
    Rectangle {
        parent: panel
        z: -1
        anchors.fill: parent
        radius: panel.panel_style.corner_radius !== undefined ? panel.panel_style.corner_radius : 14
        color: UiTheme.is_jiaomo_xuanjing ? UiTheme.color("background") : UiTheme.tones.kit_panel
    }
}
