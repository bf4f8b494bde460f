import QtQuick
import Xianlu

// A card of the life log: year line, story, preview chips, the rule, the
// options and the result row that takes their place, bound to the card's C++
// base. The live card types and plays in; a committed one shows whole.
HistoryEventSlotBase {
    id: card
    implicitHeight: shown ? stack.implicitHeight + 36 : 0
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    body_bottom: stack.y + body.y + body.height
    result_height: resultRow.height
    choices_height: area.height

    Rectangle {
        anchors.fill: parent
        visible: card.shown
        radius: 18
        color: card.ink ? UiTheme.tones.paper : "#CC111A22"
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
        visible: card.shown

        RichTextLabel {
            objectName: "YearLabel"
            width: stack.width
            height: visible ? content_height : 0
            visible: card.year_text !== ""
            bbcode_text: card.year_text
            font_family: UiFonts.body_family
            font_pixel_size: card.year_size
            default_color: card.ink ? "#8A6F45" : "#C9B27A"
        }
        RichTextLabel {
            id: body
            objectName: "EventBody"
            width: stack.width
            height: Math.max(34, content_height)
            bbcode_text: card.body_text
            visible_characters: card.body_revealed
            font_family: UiFonts.body_family
            font_pixel_size: card.body_size
            default_color: card.ink ? UiTheme.tones.ink_deep : "#EDE6D2"
            Rectangle {
                anchors.fill: parent
                color: "#FFF4D0"
                opacity: card.body_glow * 0.25
                visible: card.body_glow > 0
            }
        }
        HistoryChips {
            objectName: "ChipsFlow"
            width: stack.width
            v_spacing: 4
            chips: card.chips
            reveal_state: card.chips_state
            pops: card.chip_pops
        }
        Rectangle {
            objectName: "Divider"
            width: stack.width
            height: 2
            visible: card.divider_shown
            opacity: card.divider_opacity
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
            visible: card.choices_shown
            // The option buttons' layout, loaded by its path: its own type name is the C++ base's.
            readonly property Component button: Qt.createComponent("qrc:/Xianlu/scenes/ui/ChoiceButton.qml")
            Repeater {
                // Out of the column's own layout.
                visible: false
                model: card.options
                delegate: area.button
                onItemAdded: (index, item) => {
                    item.width = Qt.binding(function() { return area.width })
                    card.adopt_button(index, item)
                }
            }
        }
        Item { objectName: "ResultTopSpacer"; width: 1; height: 4; visible: card.top_spacer_shown }
        Item { objectName: "ChoiceCollapseSpacer"; width: 1; height: card.collapse_height; visible: card.collapse_shown }
        Column {
            objectName: "ResultArea"
            width: stack.width
            visible: card.result_shown
            opacity: card.result_opacity
            HistorySlot {
                id: resultRow
                width: parent.width
                expanded: true
                content: card.result_text
                tone: card.result_tone
                chips: card.result_chips
                revealed: card.result_revealed
                reveal_state: card.result_state
                chip_pops: card.result_pops
            }
        }
    }
}
