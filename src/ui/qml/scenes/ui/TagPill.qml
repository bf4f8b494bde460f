import QtQuick
import QtQuick.Controls
import Xianlu

// One pill: a tinted frame with the label PillLabel and, while a tap holds it
// open, its touch tooltip. Colours, sizes and the tooltip come from the C++
// TagPill, on the frame of the visual theme's variation (TagPill unless the
// options name another).
TagPillBase {
    id: pill
    implicitWidth: min_width
    implicitHeight: min_height
    variation_style: UiTheme.variations[pill.theme_variation] || ({})

    Rectangle {
        id: frame
        objectName: "PillFrame"
        anchors.fill: parent
        radius: pill.corner_radius < 0 ? height / 2 : Math.min(pill.corner_radius, height / 2)
        color: pill.background_color
        border.color: pill.border_color
        border.width: pill.border_width
    }

    Text {
        id: shadow
        anchors.fill: label
        anchors.topMargin: label.anchors.topMargin + 1
        anchors.bottomMargin: label.anchors.bottomMargin - 1
        text: label.text
        font: label.font
        color: UiTheme.tones.pill_shade
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: label.visible && pill.text_shadow
    }

    Text {
        id: label
        objectName: "PillLabel"
        anchors.fill: parent
        anchors.leftMargin: pill.margin_left
        anchors.rightMargin: pill.margin_right
        anchors.topMargin: pill.margin_top
        anchors.bottomMargin: pill.margin_bottom
        text: pill.text
        color: pill.text_color
        font.family: pill.font_family
        font.pixelSize: pill.font_size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        clip: true
    }

    HoverHandler { id: hover }
    KitToolTip { shown: hover.hovered && !pill.tooltip_open; text: pill.tooltip.trim() }

    // The tap tooltip, made while open and laid on the pill's layer, clear of its edges.
    Loader {
        id: touchTip
        objectName: "TagPillTouchTooltip"
        parent: pill.tooltip_open ? pill.tooltip_layer : pill
        active: pill.tooltip_open
        visible: active
        z: 10000
        x: parent ? pill.tooltip_axis(pill.tooltip_point.x, width, parent.width) : 0
        y: parent ? pill.tooltip_axis(pill.tooltip_point.y, height, parent.height) : 0
        sourceComponent: TagPillTouchTooltip {
            text: pill.tooltip // qmllint disable unqualified
            text_width: pill.tooltip_text_width // qmllint disable unqualified
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
        }
    }
}
