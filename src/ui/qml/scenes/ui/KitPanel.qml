import QtQuick
import Xianlu

// A panel in the theme's GoldenPanel look; children lie inside its margins.
Item {
    id: panel
    property string theme_variation: "GoldenPanel"
    readonly property var panel_style: (UiTheme.variations[theme_variation] || ({})).panel || ({})
    default property alias content: inner.data
    readonly property real margin_x: panel_style.content_margin_left !== undefined ? panel_style.content_margin_left : 16
    readonly property real margin_y: panel_style.content_margin_top !== undefined ? panel_style.content_margin_top : 16

    KitBox {
        anchors.fill: parent
        style: panel.panel_style
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: panel.margin_x
        anchors.rightMargin: panel.margin_x
        anchors.topMargin: panel.margin_y
        anchors.bottomMargin: panel.margin_y
    }
}
