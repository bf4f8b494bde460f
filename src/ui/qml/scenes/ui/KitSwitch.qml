import QtQuick
import QtQuick.Controls.Basic as Basic
import Xianlu

// An on/off switch in the theme's colours: the accent when on, the muted text
// colour when off; a thumb-sized track so a phone can hit it.
Basic.Switch {
    id: control
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    readonly property color accent: UiTheme.colors.accent
    readonly property color muted: UiTheme.colors.secondary_text
    readonly property color ground: UiTheme.colors.background
    // Drawn around the track while the switch (or the row holding it) has the keyboard focus.
    property bool focus_ring: visualFocus
    implicitWidth: 72
    implicitHeight: 56
    padding: 0
    spacing: 0
    indicator: Rectangle {
        x: (control.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 64; height: 32; radius: 16
        color: control.checked ? control.accent : Qt.rgba(control.muted.r, control.muted.g, control.muted.b, 0.35)
        border.color: control.checked ? control.accent : control.muted
        border.width: 1
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            objectName: "FocusRing"
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + 4
            color: "transparent"
            border.color: control.accent
            border.width: 2
            visible: control.focus_ring
        }
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 26; radius: 13
            color: control.ground
            border.color: control.checked ? control.accent : control.muted
            border.width: 1
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: Item {}
}
