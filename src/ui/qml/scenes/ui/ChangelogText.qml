import QtQuick
import Xianlu

// A release-note text broken by the CJK rules for its width; a resize wraps
// it again only when the width moves by more than a pixel.
Text {
    id: label
    property string source_text: ""
    property real bullet_width: 0
    property real wrapped_for: ChangelogPopup.wrap_width(bullet_width)
    // How many times the text was broken into lines.
    property int wrap_count: 1

    text: CJKTextWrap.wrap(source_text, wrapped_for, UiFonts.body_family, ChangelogPopup.ITEM_FONT_SIZE)
    onSource_textChanged: wrap_count += 1
    onWrapped_forChanged: wrap_count += 1
    wrapMode: Text.WordWrap
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.height + 5
    font.family: UiFonts.body_family
    font.pixelSize: ChangelogPopup.ITEM_FONT_SIZE
    FontMetrics { id: metrics; font: label.font }
    onWidthChanged: {
        var target = ChangelogPopup.rewrap_width(wrapped_for, width)
        if (target >= 0) wrapped_for = target
    }
}
