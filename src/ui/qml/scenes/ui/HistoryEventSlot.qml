import QtQuick
import Xianlu

// The live card: year line, story, preview chips, the rule, the options and
// the result row that takes their place. The C++ HistoryEventSlot fills it.
HistoryEventSlot {
    id: card
    implicitHeight: stack.implicitHeight + 36
    property real glow: 0
    property var glow_factor: Qt.vector3d(1, 1, 1)
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: card.ink ? "#F3ECDD" : "#CC111A22"
        border.color: card.ink ? "#B9A78A" : "#5E6E5A"
        border.width: 1
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(Math.min(1, card.glow_factor.x / 1.28), Math.min(1, card.glow_factor.y / 1.28), Math.min(1, card.glow_factor.z / 1.28), 1)
        opacity: card.glow * 0.14
        visible: card.glow > 0
    }

    Column {
        id: stack
        x: 22
        y: 18
        width: card.width - 44
        spacing: 10

        RichTextLabel {
            objectName: "YearLabel"
            width: stack.width
            height: visible ? content_height : 0
            visible: false
            font_family: UiFonts.body_family
            font_pixel_size: 21
            default_color: card.ink ? "#8A6F45" : "#C9B27A"
        }
        RichTextLabel {
            id: body
            objectName: "EventBody"
            property real min_height: 34
            property real glow: 0
            property var glow_factor: Qt.vector3d(1, 1, 1)
            width: stack.width
            height: Math.max(min_height, content_height)
            font_family: UiFonts.body_family
            font_pixel_size: 26
            default_color: card.ink ? "#2B2620" : "#EDE6D2"
            Rectangle {
                anchors.fill: parent
                color: "#FFF4D0"
                opacity: body.glow * 0.25
                visible: body.glow > 0
            }
        }
        FlowBox {
            objectName: "ChipsFlow"
            width: stack.width
            height: implicitHeight
            h_spacing: 6
            v_spacing: 4
            visible: false
        }
        Rectangle {
            objectName: "Divider"
            width: stack.width
            height: 2
            visible: false
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.5; color: card.ink ? "#A8402E" : "#D6B56D" }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
        Column {
            objectName: "ChoicesArea"
            width: stack.width
            spacing: 12
            // The buttons and the result row follow a resized card.
            onWidthChanged: { for (let i = 0; i < children.length; ++i) children[i].width = width }
        }
        Item { objectName: "ResultTopSpacer"; width: 1; height: 4 }
        Item { objectName: "ChoiceCollapseSpacer"; width: 1; height: 0; visible: false }
        Column {
            objectName: "ResultArea"
            width: stack.width
            visible: false
            onWidthChanged: { for (let i = 0; i < children.length; ++i) children[i].width = width }
        }
    }
}
