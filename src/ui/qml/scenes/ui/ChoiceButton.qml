import QtQuick
import Xianlu

// The option button of an event card: a framed panel with ChoiceText over
// HintText and the danger outline with its seal. The C++ ChoiceButton holds
// the state; its four looks are the states of the visual theme's
// ChoiceCompactButton variation.
ChoiceButtonBase {
    id: button
    implicitHeight: Math.max(76, stack.implicitHeight + 20)
    opacity: look_opacity

    readonly property var variation: UiTheme.variations["ChoiceCompactButton"] || ({})
    readonly property var state_of_look: ({
        "ChoiceButton": "normal",
        "ChoiceButtonHover": "hover",
        "ChoiceButtonPressed": "pressed",
        "ChoiceButtonDisabled": "disabled"
    })
    readonly property var look: variation[state_of_look[style_name]] || variation.normal || ({})
    readonly property real corner: look.corner_radius !== undefined ? look.corner_radius : 24
    content_margin: look.content_margin_left !== undefined && look.content_margin_left >= 0
                    ? look.content_margin_left : 22

    KitBox {
        id: panel
        objectName: "ChoicePanel"
        anchors.fill: parent
        style: button.look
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
            color: button.disabled && button.variation.font_color_disabled ? button.variation.font_color_disabled
                   : (button.variation.font_color || UiTheme.tones.silk_warm)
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
            color: (UiTheme.variations["HintLabel"] || {}).font_color || "#B9AE93"
            font.family: UiFonts.body_family
            font.pixelSize: button.hint_font_size
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    // The danger border: drawn over the panel, only while enabled, in the
    // visual theme's danger red, along the panel's own corners.
    readonly property color danger_color: UiTheme.colors.danger_border
    Rectangle {
        objectName: "DangerOutline"
        anchors.fill: parent
        visible: button.danger_outline_width > 0
        radius: button.corner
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
