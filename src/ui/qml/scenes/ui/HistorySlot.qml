import QtQuick
import Xianlu

// One life-log row: year line, text (plain when compact, gold-named rich
// text when expanded) and the chips as pills, bound to the row's C++ base.
HistorySlotBase {
    id: slot
    implicitHeight: column.implicitHeight

    // A new font size mode reaches every row, a recycled one too.
    Connections {
        target: UiTypography
        function onUi_scale_changed() { slot.refresh_font_scale() }
    }

    function get_plain_label() { return plain }
    function get_rich_label() { return rich }
    function get_chips_flow() { return flow }

    Column {
        id: column
        width: slot.width
        spacing: slot.expanded ? 5 : 3

        RichTextLabel {
            objectName: "YearLabel"
            width: column.width
            height: visible ? content_height : 0
            visible: slot.year_text !== ""
            bbcode_text: slot.year_text
            font_family: UiFonts.body_family
            font_pixel_size: 18
            default_color: UiTheme.tones.ink_faint
        }

        // The compact text sits in a box of the compact height of its whole
        // text, so typing never grows the row; the label itself is never
        // height-bound, so it cuts by line count alone (its last line may
        // reach into the gap below by the line spacing).
        Item {
            objectName: "ContentBox"
            width: column.width
            height: plain.visible ? slot.compact_height(whole.lines) : 0

            Text {
                id: plain
                objectName: "ContentLabel"
                readonly property int visible_characters: slot.revealed
                visible: !slot.expanded && slot.content !== ""
                width: parent.width
                text: slot.revealed < 0 ? slot.content : Array.from(slot.content).slice(0, slot.revealed).join("")
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: slot.compact_max_lines
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: slot.text_size + 8
                font.family: UiFonts.body_family
                font.pixelSize: slot.text_size
                color: slot.tone
            }
            // The whole text as the label lays it out, for the box's height while it types.
            Text {
                id: whole
                visible: false
                width: parent.width
                text: slot.revealed < 0 || !plain.visible ? "" : slot.content
                wrapMode: plain.wrapMode
                maximumLineCount: plain.maximumLineCount
                elide: plain.elide
                lineHeightMode: plain.lineHeightMode
                lineHeight: plain.lineHeight
                font: plain.font
                readonly property int lines: text === "" ? plain.lineCount : lineCount
            }
        }

        RichTextLabel {
            id: rich
            objectName: "ContentRich"
            width: column.width
            height: visible ? Math.max(content_height, 38) : 0
            visible: slot.expanded && slot.content !== ""
            bbcode_text: slot.expanded ? slot.content : ""
            visible_characters: slot.revealed
            default_color: slot.tone
            font_family: UiFonts.body_family
            font_pixel_size: slot.text_size
        }

        HistoryChips {
            id: flow
            objectName: "ChipsFlow"
            width: column.width
            v_spacing: slot.expanded ? 4 : 3
            chips: slot.chips
            reveal_state: slot.reveal_state
            pops: slot.chip_pops
        }
    }
}
