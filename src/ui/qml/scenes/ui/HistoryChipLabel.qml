import QtQuick
import Xianlu

// The opening flavour line of a new life, typed like a log row.
Text {
    property string full_text: ""
    property int visible_characters: -1
    text: visible_characters < 0 ? full_text : Array.from(full_text).slice(0, visible_characters).join("")
    wrapMode: Text.Wrap
    color: UiTheme.tones.gold_soft
    font.family: UiFonts.body_family
    font.pixelSize: UiTypography.scaled(22)
    horizontalAlignment: Text.AlignHCenter
}
