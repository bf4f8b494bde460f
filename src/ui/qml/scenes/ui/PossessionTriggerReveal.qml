pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// A reveal card: the tone's veil, the icon in its halo, title, line, chips
// and hint, over the controller `model`. Shown while a queue plays, it takes
// every press.
Item {
    id: host
    objectName: "PossessionTriggerReveal"
    anchors.fill: parent
    z: 100
    visible: reveal.shown
    readonly property PossessionTriggerRevealBase model: reveal
    readonly property var view: reveal.view
    readonly property bool playing: reveal.playing

    PossessionTriggerRevealBase { id: reveal }
    // Paper and ink on the ink theme; the tone's night veil otherwise.
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color paper: UiTheme.color("background")

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) reveal.press() }
    }
    // Black beneath the tone's veil, so the card under the reveal cannot be read through it.
    Rectangle {
        anchors.fill: parent
        color: host.ink ? host.paper : "black"
        opacity: host.view.veil.a * 0.85
    }
    Rectangle {
        anchors.fill: parent
        color: host.ink ? Qt.rgba(host.paper.r, host.paper.g, host.paper.b, host.view.veil.a) : host.view.veil
    }
    Column {
        objectName: "RevealContent"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 600)
        spacing: 18
        opacity: host.view.content_opacity
        Item {
            width: 176
            height: 176
            anchors.horizontalCenter: parent.horizontalCenter
            // The gold icon and its halo need a night disc to be seen on paper.
            Rectangle {
                visible: host.ink
                anchors.centerIn: parent
                width: 150; height: 150; radius: 75
                color: UiTheme.tones.ink
                opacity: host.view.icon_opacity
            }
            PossessionHaloRing {
                objectName: "HaloRing"
                anchors.fill: parent
                pulse: host.view.halo_pulse
                opacity: host.view.halo_opacity
            }
            Image {
                objectName: "RevealIcon"
                width: 120
                height: 120
                anchors.centerIn: parent
                fillMode: Image.PreserveAspectFit
                source: host.view.icon_url
                opacity: host.view.icon_opacity
                scale: host.view.icon_scale
            }
        }
        Text {
            objectName: "RevealTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: host.view.title
            wrapMode: Text.Wrap
            color: host.ink ? Qt.darker(host.view.title_colour, 2.2) : host.view.title_colour
            opacity: host.view.title_opacity
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 36
        }
        Item {
            width: parent.width
            height: line_full.implicitHeight
            Text {
                id: line_full
                width: parent.width
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: host.view.line_full
                font: line.font
                opacity: 0
            }
            Text {
                id: line
                objectName: "RevealLine"
                width: line_full.width
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: host.view.line
                color: host.ink ? UiTheme.color("primary_text") : UiTheme.tones.silk_warm
                font.family: UiFonts.body_family
                font.pixelSize: 26
            }
        }
        Row {
            objectName: "RevealChips"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            // Many or long chips shrink to the column rather than run past it.
            scale: implicitWidth > parent.width ? parent.width / implicitWidth : 1
            Repeater {
                model: host.view.chips
                Rectangle {
                    id: chip
                    required property var modelData
                    radius: 9
                    color: UiTheme.tones.possession_card
                    border.width: 1
                    border.color: modelData.border
                    opacity: modelData.opacity
                    width: chip_text.implicitWidth + 20
                    height: chip_text.implicitHeight + 8
                    Text {
                        id: chip_text
                        anchors.centerIn: parent
                        text: chip.modelData.text
                        color: chip.modelData.colour
                        font.family: UiFonts.body_family
                        font.pixelSize: 20
                    }
                }
            }
        }
        Text {
            objectName: "RevealHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "轻触继续"
            color: host.ink ? UiTheme.color("accent") : UiTheme.tones.gold
            opacity: (host.ink ? 1 : 0.7) * host.view.hint_opacity
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 20
        }
    }
}
