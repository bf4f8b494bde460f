import QtQuick
import Xianlu

// The tap tooltip of a tag pill: a dark framed box of wrapped text, which
// the pill's layout lays on the window's viewport while it is open.
Item {
    id: tip
    property string text: ""
    property int text_width: 260
    // As wide as the text, up to the width it wraps at (a Text's implicit width is its unwrapped one).
    implicitWidth: body.width + 20
    implicitHeight: body.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: UiTheme.tones.tooltip_fill
        border.color: UiTheme.tones.tooltip_rim
        border.width: 1
    }

    Text {
        id: body
        objectName: "TooltipText"
        x: 10
        y: 8
        width: Math.min(implicitWidth, tip.text_width)
        text: tip.text
        color: UiTheme.tones.silk_warm
        font.family: UiFonts.body_family
        font.pixelSize: 20
        wrapMode: Text.WordWrap
        lineHeight: 1.1
    }
}
