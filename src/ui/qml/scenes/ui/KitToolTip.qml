import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Xianlu

// The game's own hover tip, in the theme's panel and the body face: it opens
// after a rest while `shown` holds, and only when its host is the item on
// top under the pointer (nothing opens from under a ceremony or a veil).
Basic.ToolTip {
    id: tip
    property Item host: parent
    property bool shown: false
    // Whether the host control has the pointer (false while it has no host yet).
    readonly property T.Control host_control: host as T.Control
    readonly property bool host_hovered: host_control !== null && host_control.hovered
    readonly property var look: (UiTheme.variations["GoldenPanel"] || ({})).panel || ({})
    delay: 500
    timeout: 6000
    visible: shown && text.length > 0 && UiNodeUtils.is_on_top(host)
    font.family: UiFonts.body_family
    font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
    padding: 12
    contentItem: Text {
        text: tip.text
        font: tip.font
        wrapMode: Text.WordWrap
        color: UiTheme.colors.primary_text
    }
    // Wide enough for a short tip on one line, wrapped past the room there is;
    // the tip lives in the window's overlay, so a narrow window caps it too.
    // The natural width is read off an unwrapped twin of the text: the shown
    // text's own implicit width follows its wrapping, which follows this width.
    readonly property real window_room: host && host.Window.width > 0 ? host.Window.width - 2 * margins : 420
    margins: 8
    width: Math.min(Math.ceil(natural.implicitWidth) + leftPadding + rightPadding, 420, window_room)
    Text {
        id: natural
        visible: false
        text: tip.text
        font: tip.font
    }
    background: Rectangle {
        color: tip.look.bg_color !== undefined ? tip.look.bg_color : UiTheme.colors.background
        border.color: tip.look.border_color !== undefined ? tip.look.border_color : UiTheme.colors.accent
        border.width: 1
        radius: tip.look.corner_radius !== undefined ? Math.min(8, tip.look.corner_radius) : 6
    }
}
