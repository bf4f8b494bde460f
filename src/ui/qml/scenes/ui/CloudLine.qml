import QtQuick
import Xianlu

// A wrapped line of a cloud dialog's column.
Text {
    width: parent ? parent.width : 0
    wrapMode: Text.WordWrap
    font.family: UiFonts.body_family
    font.pixelSize: 20
    color: UiTheme.colors.primary_text
}
