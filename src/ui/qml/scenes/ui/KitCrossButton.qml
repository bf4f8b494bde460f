import QtQuick
import Xianlu

// The kit's text-cross close button. Bare, it is a "✕" in the caller's
// `caption_color` over nothing; `themed` gives the theme's flat button: a
// "×" in its gold with the hover and press washes under it.
KitButton {
    property bool themed: false
    theme_variation: themed ? "FlatButton" : ""
    text: themed ? "×" : "✕"
    font.pixelSize: themed ? 30 : 26
    // The bare cross keeps the application's face, as a plain label would
    // (Qt 6.4's lint does not know Qt.application.font).
    font.family: themed ? UiFonts.body_family : Qt.application.font.family // qmllint disable type
}
