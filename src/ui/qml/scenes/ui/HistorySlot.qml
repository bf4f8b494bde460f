import QtQuick
import Xianlu

// One life-log row: year line, text (plain when compact, gold-named rich
// text when expanded) and the chips as pills, bound to the row's view-model
// (`model`: the log's rows give one bound to the list's roles).
Item {
    id: slot
    property HistorySlotModel model: HistorySlotModel {}
    implicitHeight: column.implicitHeight

    // A new font size mode reaches every row, a recycled one too.
    Connections {
        target: UiTypography
        function onUi_scale_changed() { slot.model.refresh_font_scale() }
    }

    // Fills a row by hand from an entry record (a row of the log binds its
    // roles instead). It stands laid out at once, as a row of the log does by
    // the time it is drawn: a tap right after finds its pills in place.
    function setup(entry, animate, expanded, show_year) {
        slot.model.setup(entry, animate === true, expanded === true, show_year !== false)
        slot.lay_out()
    }
    // Its pills and lines placed now, so its height is this frame's.
    function lay_out() {
        flow.force_layout()
        column.forceLayout()
    }

    function get_plain_label() { return plain }
    function get_rich_label() { return rich }
    function get_chips_flow() { return flow }

    Column {
        id: column
        width: slot.width
        spacing: slot.model.expanded ? 5 : 3

        RichTextLabel {
            objectName: "YearLabel"
            width: column.width
            height: visible ? content_height : 0
            visible: slot.model.year_text !== ""
            bbcode_text: slot.model.year_text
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
            height: plain.visible ? slot.model.compact_height(whole.lines) : 0

            Text {
                id: plain
                objectName: "ContentLabel"
                readonly property int visible_characters: slot.model.revealed
                visible: !slot.model.expanded && slot.model.content !== ""
                width: parent.width
                text: slot.model.revealed < 0 ? slot.model.content : Array.from(slot.model.content).slice(0, slot.model.revealed).join("")
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: slot.model.compact_max_lines
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: slot.model.text_size + 8
                font.family: UiFonts.body_family
                font.pixelSize: slot.model.text_size
                color: slot.model.tone
            }
            // The whole text as the label lays it out, for the box's height while it types.
            Text {
                id: whole
                visible: false
                width: parent.width
                text: slot.model.revealed < 0 || !plain.visible ? "" : slot.model.content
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
            visible: slot.model.expanded && slot.model.content !== ""
            bbcode_text: slot.model.expanded ? slot.model.content : ""
            visible_characters: slot.model.revealed
            default_color: slot.model.tone
            font_family: UiFonts.body_family
            font_pixel_size: slot.model.text_size
        }

        HistoryChips {
            id: flow
            objectName: "ChipsFlow"
            width: column.width
            v_spacing: slot.model.expanded ? 4 : 3
            chips: slot.model.chips
            reveal_state: slot.model.reveal_state
            pops: slot.model.chip_pops
        }
    }
}
