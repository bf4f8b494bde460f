import QtQuick
import QtQuick.Controls.Basic as Basic
import Xianlu

// A check box in the theme's colours with a box a thumb can hit.
Basic.CheckBox {
    id: control
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    readonly property color accent: UiTheme.colors.accent
    readonly property color text_color: UiTheme.colors.primary_text
    font.family: UiFonts.body_family
    font.pixelSize: 20
    spacing: 12
    implicitHeight: 48
    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 4
        color: "transparent"
        border.color: control.accent
        border.width: 2
        Rectangle {
            anchors.centerIn: parent
            width: 16; height: 16; radius: 2
            color: control.accent
            visible: control.checked
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.text_color
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }
}
