import QtQuick
import Xianlu

// The option button of an event card: a framed panel with ChoiceText over
// HintText and the danger outline with its seal. Its view-model holds the
// state (a card hands over its own; alone it makes one); its four looks are
// the states of the visual theme's ChoiceCompactButton variation.
Item {
    id: button
    property ChoiceButtonBase model: ChoiceButtonBase {}
    implicitHeight: Math.max(76, stack.implicitHeight + 20)
    visible: button.model.shown
    opacity: button.model.opacity
    activeFocusOnTab: button.model.focusable
    // The slop around the button takes taps too.
    containmentMask: button.model
    Binding { target: button.model; property: "width"; value: button.width }
    Binding { target: button.model; property: "height"; value: button.height }
    Binding { target: button.model; property: "content_margin"; value: button.margin }
    Connections {
        target: button.model
        function onCentre_wanted() {
            button.model.set_scene_centre(button.mapToItem(null, button.width / 2, button.height / 2))
        }
        function onFocus_dropped() { button.focus = false }
    }
    Keys.onPressed: (event) => { event.accepted = button.model.key_press(event.key) }
    // Its lines stacked now, so the height its card reads is this frame's.
    function lay_out() { stack.forceLayout() }

    HoverHandler {
        id: hover
        cursorShape: button.model.pointing_hand ? Qt.PointingHandCursor : Qt.ArrowCursor
        onHoveredChanged: button.model.set_hover(hover.hovered)
    }
    MouseArea {
        anchors.fill: parent
        containmentMask: button.model
        enabled: button.model.accepting
        onPressed: (mouse) => {
            mouse.accepted = button.model.press()
            if (mouse.accepted) button.forceActiveFocus(Qt.MouseFocusReason)
        }
        onReleased: (mouse) => button.model.release(Qt.point(mouse.x, mouse.y))
        onCanceled: button.model.cancel_press()
    }

    readonly property var variation: UiTheme.variations["ChoiceCompactButton"] || ({})
    readonly property var state_of_look: ({
        "ChoiceButton": "normal",
        "ChoiceButtonHover": "hover",
        "ChoiceButtonPressed": "pressed",
        "ChoiceButtonDisabled": "disabled"
    })
    readonly property var look: variation[state_of_look[button.model.style_name]] || variation.normal || ({})
    readonly property real corner: look.corner_radius !== undefined ? look.corner_radius : 24
    readonly property real margin: look.content_margin_left !== undefined && look.content_margin_left >= 0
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
        x: button.model.content_margin
        width: button.width - 2 * button.model.content_margin
        spacing: 2

        Text {
            objectName: "ChoiceText"
            width: stack.width
            text: button.model.choice_text
            color: button.model.disabled && button.variation.font_color_disabled ? button.variation.font_color_disabled
                   : (button.variation.font_color || UiTheme.tones.silk_warm)
            font.family: UiFonts.body_family
            font.pixelSize: button.model.text_font_size
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
            maximumLineCount: 1
        }
        Text {
            objectName: "HintText"
            width: stack.width
            visible: button.model.hint_text.length > 0
            text: button.model.hint_text
            color: (UiTheme.variations["HintLabel"] || {}).font_color || UiTheme.tones.choice_hint
            font.family: UiFonts.body_family
            font.pixelSize: button.model.hint_font_size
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
        visible: button.model.danger_outline_width > 0
        radius: button.corner
        color: "transparent"
        antialiasing: true
        border.color: button.danger_color
        border.width: button.model.danger_outline_width
    }
    Rectangle {
        objectName: "DangerSeal"
        visible: button.model.danger_outline_width >= 2
        x: 11 - 4.5
        y: 11 - 4.5
        width: 9
        height: 9
        radius: 4.5
        antialiasing: true
        color: button.danger_color
    }
}
