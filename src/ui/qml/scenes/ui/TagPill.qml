import QtQuick
import QtQuick.Controls
import Xianlu

// One pill: a tinted frame with the label PillLabel. Colours, sizes and the
// tooltip come from the C++ TagPill.
TagPill {
    id: pill
    implicitWidth: min_width
    implicitHeight: min_height

    Rectangle {
        id: frame
        objectName: "PillFrame"
        anchors.fill: parent
        radius: height / 2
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
        color: "#BF000000"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: label.visible
    }

    Text {
        id: label
        objectName: "PillLabel"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 4
        anchors.bottomMargin: 4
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
    ToolTip.visible: hover.hovered && pill.tooltip.trim().length > 0 && !pill.tooltip_open
    ToolTip.text: pill.tooltip
    ToolTip.delay: 500
}
