import QtQuick
import Xianlu

// One life-log row: year line, text (plain when compact, gold-named rich
// text when expanded) and the chips as pills. The C++ HistorySlot fills it.
HistorySlot {
    id: slot
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: slot.width
        spacing: slot.expanded ? 5 : 3

        RichTextLabel {
            objectName: "YearLabel"
            width: column.width
            height: visible ? content_height : 0
            visible: false
            font_family: UiFonts.body_family
            font_pixel_size: 18
            default_color: "#A89F88"
        }

        // The compact text sits in a box of the compact height; the label
        // itself is never height-bound, so it cuts by line count alone (its
        // last line may reach into the gap below by the line spacing).
        Item {
            objectName: "ContentBox"
            width: column.width
            height: plain.visible ? plain.fit_height : 0
            clip: false

            Text {
                id: plain
                objectName: "ContentLabel"
                property string full_text: ""
                property int visible_characters: -1
                property int font_size: 26
                property int max_lines: 4
                property real fit_height: 36
                readonly property int line_count: lineCount
                width: parent.width
                text: visible_characters < 0 ? full_text : Array.from(full_text).slice(0, visible_characters).join("")
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: max_lines
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: font_size + 8
                font.family: UiFonts.body_family
                font.pixelSize: font_size
                color: "#D8D1BF"
                onLineCountChanged: Qt.callLater(slot.compact_fit)
                onWidthChanged: Qt.callLater(slot.compact_fit)
            }
        }

        RichTextLabel {
            objectName: "ContentRich"
            property real fit_height: 38
            width: column.width
            height: visible ? Math.max(fit_height, content_height, 38) : 0
            visible: false
            font_family: UiFonts.body_family
        }

        FlowBox {
            objectName: "ChipsFlow"
            width: column.width
            height: implicitHeight
            h_spacing: 6
            v_spacing: slot.expanded ? 4 : 3
            visible: false
        }
    }
}
