import QtQuick
import Xianlu

// The option button of an event card: a framed panel with ChoiceText over
// HintText and the danger outline with its seal. The C++ ChoiceButton holds
// the state; the four looks below are the theme's styles by name.
ChoiceButton {
    id: button
    implicitHeight: Math.max(76, stack.implicitHeight + 20)
    opacity: look_opacity
    content_margin: 22

    readonly property var looks: ({
        "ChoiceButton": { fill: "#1E2A2E", edge: "#6B7F72" },
        "ChoiceButtonHover": { fill: "#26363A", edge: "#A9C2A4" },
        "ChoiceButtonPressed": { fill: "#142024", edge: "#F0D58C" },
        "ChoiceButtonDisabled": { fill: "#1A2022", edge: "#3E4A46" }
    })

    Rectangle {
        id: panel
        objectName: "ChoicePanel"
        anchors.fill: parent
        radius: 24
        color: button.looks[button.style_name].fill
        border.color: button.looks[button.style_name].edge
        border.width: 1
    }

    Column {
        id: stack
        anchors.verticalCenter: parent.verticalCenter
        x: button.content_margin
        width: button.width - 2 * button.content_margin
        spacing: 2

        Text {
            objectName: "ChoiceText"
            width: stack.width
            text: button.choice_text
            color: "#F1E8D0"
            font.family: UiFonts.body_family
            font.pixelSize: button.text_font_size
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
            maximumLineCount: 1
        }
        Text {
            objectName: "HintText"
            width: stack.width
            visible: button.hint_text.length > 0
            text: button.hint_text
            color: "#B9AE93"
            font.family: UiFonts.body_family
            font.pixelSize: button.hint_font_size
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    // The danger border: drawn over the panel, only while enabled, in the
    // visual theme's danger red.
    readonly property color danger_color: UiTheme.colors.danger_border
    Rectangle {
        objectName: "DangerOutline"
        anchors.fill: parent
        visible: button.danger_outline_width > 0
        radius: 24
        color: "transparent"
        antialiasing: true
        border.color: button.danger_color
        border.width: button.danger_outline_width
    }
    Rectangle {
        objectName: "DangerSeal"
        visible: button.danger_outline_width >= 2
        x: 11 - 4.5
        y: 11 - 4.5
        width: 9
        height: 9
        radius: 4.5
        antialiasing: true
        color: button.danger_color
    }
}
