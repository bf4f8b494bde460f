import QtQuick
import QtQuick.Controls.Basic as Basic
import Xianlu

// A level slider in the theme's colours, its handle large enough for a thumb.
Basic.Slider {
    id: control
    readonly property color accent: UiTheme.colors.accent
    readonly property color muted: UiTheme.colors.secondary_text
    readonly property color ground: UiTheme.colors.background
    implicitHeight: 56
    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 6; radius: 3
        color: Qt.rgba(control.muted.r, control.muted.g, control.muted.b, 0.35)
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height; radius: 3
            color: control.accent
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 30; height: 30; radius: 15
        color: control.pressed ? control.accent : control.ground
        border.color: control.accent
        border.width: 2
    }
}
