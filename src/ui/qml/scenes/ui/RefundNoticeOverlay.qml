import QtQuick
import Xianlu

// The refund notice over its screen while `notice` shows one: a veil that
// takes every press and a panel with the title, the body and "知道了". Made
// only while shown, so a screen without a notice holds none of its items.
Item {
    id: host
    objectName: "RefundNoticeLayer"
    required property RefundNoticePopup notice
    anchors.fill: parent
    z: 90
    // Qt 6.4 neither makes a bound inline component in a Loader nor lints an
    // outer id inside one: the two reads of `host` below are marked.
    Loader {
        id: loader
        anchors.fill: parent
        active: host.notice.shown
        sourceComponent: Rectangle {
            id: overlay
            objectName: "RefundNoticeOverlay"
            readonly property string body: host.notice.body // qmllint disable unqualified
            readonly property bool ink: UiTheme.is_jiaomo_xuanjing
            // Dark enough that the screen behind cannot be read; the panel itself is opaque.
            color: UiTheme.tones.veil_dark
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 560)
                height: column.implicitHeight + 56
                radius: 14
                color: overlay.ink ? UiTheme.color("background") : UiTheme.tones.refund_card
                border.color: overlay.ink ? UiTheme.color("primary_text") : UiTheme.tones.gold_thread
                border.width: 1
                Column {
                    id: column
                    anchors.centerIn: parent
                    width: parent.width - 56
                    spacing: 20
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "轮回沙返还"
                        font.family: UiFonts.body_family; font.pixelSize: 28
                        color: overlay.ink ? UiTheme.color("accent") : UiTheme.tones.refund_title
                    }
                    Text {
                        objectName: "RefundNoticeBody"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: overlay.body
                        font.family: UiFonts.body_family; font.pixelSize: 24
                        color: overlay.ink ? UiTheme.color("primary_text") : UiTheme.tones.silk_pale
                    }
                    KitButton {
                        objectName: "RefundNoticeOkButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        theme_variation: "FlatButton"
                        text: "知道了"
                        onClicked: host.notice.close() // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
