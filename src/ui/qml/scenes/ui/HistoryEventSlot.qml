pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// A card of the life log: year line, story, preview chips, the rule, the
// options and the result row that takes their place, bound to the card's
// view-model (`model`). The live card types and plays in; a committed one
// shows whole.
Item {
    id: card
    property HistoryEventSlotModel model: null
    implicitHeight: model.shown ? stack.implicitHeight + 36 : 0
    opacity: model.opacity
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing

    // What the card's rules read back from its layout.
    Binding { target: card.model; property: "width"; value: card.width }
    Binding { target: card.model; property: "height"; value: card.height }
    Binding { target: card.model; property: "on_screen"; value: card.visible && card.Window.window !== null }
    Binding { target: card.model; property: "body_bottom"; value: stack.y + body.y + body.height }
    Binding { target: card.model; property: "result_height"; value: resultRow.height }
    Binding { target: card.model; property: "choices_height"; value: area.height }

    // Asked while its log reads heights: what sets the card's height is laid
    // out now, innermost first, so the heights bound above are this frame's.
    Connections {
        target: card.model
        function onLayout_wanted() { card.lay_out() }
    }
    function lay_out() {
        previewChips.force_layout()
        for (let i = 0; i < area.children.length; ++i) {
            const button = area.children[i] as ChoiceButton
            if (button) button.lay_out()
        }
        area.forceLayout()
        resultRow.lay_out()
        resultArea.forceLayout()
        stack.forceLayout()
    }

    Rectangle {
        anchors.fill: parent
        visible: card.model.shown
        radius: 18
        color: card.ink ? UiTheme.tones.paper : UiTheme.tones.event_card
        border.color: card.ink ? UiTheme.tones.event_card_rim_paper : UiTheme.tones.event_card_rim
        border.width: 1
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(Math.min(1, card.model.glow_factor.x / 1.28), Math.min(1, card.model.glow_factor.y / 1.28), Math.min(1, card.model.glow_factor.z / 1.28), 1)
        opacity: card.model.glow * 0.14
        visible: card.model.glow > 0
    }

    Column {
        id: stack
        x: 22
        y: 18
        width: card.width - 44
        spacing: 10
        visible: card.model.shown

        RichTextLabel {
            objectName: "YearLabel"
            width: stack.width
            height: visible ? content_height : 0
            visible: card.model.year_text !== ""
            bbcode_text: card.model.year_text
            font_family: UiFonts.body_family
            font_pixel_size: card.model.year_size
            default_color: card.ink ? UiTheme.tones.event_age_paper : UiTheme.tones.event_age
        }
        RichTextLabel {
            id: body
            objectName: "EventBody"
            width: stack.width
            height: Math.max(34, content_height)
            bbcode_text: card.model.body_text
            visible_characters: card.model.body_revealed
            font_family: UiFonts.body_family
            font_pixel_size: card.model.body_size
            default_color: card.ink ? UiTheme.tones.ink_deep : UiTheme.tones.event_text
            Rectangle {
                anchors.fill: parent
                color: UiTheme.tones.event_flash
                opacity: card.model.body_glow * 0.25
                visible: card.model.body_glow > 0
            }
        }
        HistoryChips {
            id: previewChips
            objectName: "ChipsFlow"
            width: stack.width
            v_spacing: 4
            chips: card.model.chips
            reveal_state: card.model.chips_state
            pops: card.model.chip_pops
        }
        Rectangle {
            objectName: "Divider"
            width: stack.width
            height: 2
            visible: card.model.divider_shown
            opacity: card.model.divider_opacity
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.5; color: card.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
        Column {
            id: area
            objectName: "ChoicesArea"
            width: stack.width
            spacing: 12
            visible: card.model.choices_shown
            Repeater {
                // Out of the column's own layout.
                visible: false
                model: card.model.buttons
                delegate: ChoiceButton {
                    required property ChoiceButtonBase modelData
                    width: area.width
                    model: modelData
                }
            }
        }
        Item { objectName: "ResultTopSpacer"; width: 1; height: 4; visible: card.model.top_spacer_shown }
        Item { objectName: "ChoiceCollapseSpacer"; width: 1; height: card.model.collapse_height; visible: card.model.collapse_shown }
        Column {
            id: resultArea
            objectName: "ResultArea"
            width: stack.width
            visible: card.model.result_shown
            opacity: card.model.result_opacity
            HistorySlot {
                id: resultRow
                width: parent.width
                model: HistorySlotModel {
                    expanded: true
                    content: card.model.result_text
                    tone: card.model.result_tone
                    chips: card.model.result_chips
                    revealed: card.model.result_revealed
                    reveal_state: card.model.result_state
                    chip_pops: card.model.result_pops
                }
            }
        }
    }
}
