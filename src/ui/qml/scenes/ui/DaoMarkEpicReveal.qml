pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// The epic Dao-mark and spirit-root reveal: veil, art, breathing canvas and
// the text column near the foot of the screen, over the controller `model`.
// Shown while a queue plays, it takes every press.
Item {
    id: host
    objectName: "DaoMarkEpicReveal"
    anchors.fill: parent
    z: 110
    visible: reveal.shown
    readonly property DaoMarkEpicRevealBase model: reveal
    // What the tests and the ending screen read of the reveal.
    readonly property var view: reveal.view
    readonly property bool playing: reveal.playing

    DaoMarkEpicRevealBase {
        id: reveal
        canvas_item: epic_canvas
        room_width: host.width
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) reveal.press() }
    }
    // Paper and ink on the ink theme, the night's veil and gold otherwise.
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink ? UiTheme.color("accent") : UiTheme.tones.gold
    readonly property color soft: ink ? UiTheme.color("primary_text") : UiTheme.tones.caption

    Rectangle {
        anchors.fill: parent
        color: host.ink ? UiTheme.color("background") : UiTheme.tones.epic_veil
        opacity: host.view.veil_opacity
    }
    Item {
        anchors.fill: parent
        clip: true
        opacity: host.view.veil_opacity
        Image {
            objectName: "EpicArt"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: host.view.art_url
            visible: source != ""
            opacity: host.view.art_opacity * (host.ink ? 0.28 : 1)
            scale: host.view.art_scale
            transformOrigin: Item.Center
        }
    }
    EffectCanvasItem {
        id: epic_canvas
        objectName: "EpicCanvas"
        anchors.fill: parent
        opacity: host.view.veil_opacity
    }
    Column {
        objectName: "EpicTextColumn"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 180
        spacing: 24
        opacity: host.view.column_opacity
        component ShadowText: Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            style: Text.Raised
            styleColor: host.ink ? UiTheme.tones.glint : UiTheme.tones.shade
        }
        ShadowText {
            objectName: "EpicTitle"
            text: host.view.title
            color: host.gold
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 56
            height: Math.max(implicitHeight, 72)
        }
        ShadowText {
            objectName: "EpicMech"
            visible: host.view.mech_visible
            text: host.view.mech
            opacity: host.view.mech_opacity
            color: host.ink ? UiTheme.color("primary_text") : UiTheme.tones.epic_text
            font.family: UiFonts.body_family
            font.pixelSize: 22
        }
        Item {
            visible: host.view.summary_visible
            width: parent.width
            height: summary_full.implicitHeight
            ShadowText {
                id: summary_full
                text: host.view.summary_full
                opacity: 0
                font: summary.font
            }
            ShadowText {
                id: summary
                objectName: "EpicSummary"
                text: host.view.summary
                color: host.soft
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 26
            }
        }
        ShadowText {
            objectName: "EpicSubline"
            text: host.view.subline
            opacity: host.view.subline_opacity
            color: host.soft
            font.family: UiFonts.body_family
            font.pixelSize: 26
        }
        ShadowText {
            objectName: "EpicHint"
            text: host.view.hint
            opacity: host.view.hint_opacity * 0.7
            color: host.gold
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 20
        }
    }
}
