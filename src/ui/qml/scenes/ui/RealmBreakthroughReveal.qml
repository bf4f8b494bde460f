import QtQuick
import Xianlu

// The realm breakthrough ceremony: veil beneath, art, vignette, the shaken
// effect layer, the flash, and the texts above, over the controller `model`.
// Shown while it plays, it takes every press and the confirming keys.
Item {
    id: host
    objectName: "RealmBreakthroughReveal"
    anchors.fill: parent
    z: 100
    visible: ceremony.shown
    focus: ceremony.shown
    opacity: host.view.layer_opacity
    readonly property RealmBreakthroughRevealBase model: ceremony
    readonly property var view: ceremony.view
    readonly property string state_name: ceremony.state_name
    Keys.onPressed: (event) => { event.accepted = ceremony.key(event.key, event.isAutoRepeat) }

    RealmBreakthroughRevealBase {
        id: ceremony
        canvas_item: formation_canvas
        room: Qt.size(host.width, host.height)
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) ceremony.press() }
    }
    // On the ink theme the ceremony is ink wash on paper: a paper veil, the
    // art faint beneath it, the words in ink and the seal's red.
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color paper: UiTheme.color("background")
    readonly property color ink_text: UiTheme.color("primary_text")
    // The seal's red a shade deeper: the veil lets a little of the night through.
    readonly property color seal: Qt.darker(UiTheme.color("accent"), 1.15)

    Rectangle {
        objectName: "Veil"
        anchors.fill: parent
        color: host.ink ? Qt.rgba(host.paper.r, host.paper.g, host.paper.b, host.view.veil.a) : host.view.veil
    }
    Image {
        objectName: "AtmosphereRect"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        source: ceremony.art_url
        opacity: host.view.art_opacity * (host.ink ? 0.28 : 1)
        onStatusChanged: ceremony.report_art_status(status === Image.Ready, status === Image.Error)
        Rectangle {
            // The tint of a failed breakthrough, multiplied in by darkening.
            anchors.fill: parent
            visible: host.view.art_tinted
            color: UiTheme.tones.black
            opacity: 0.3
        }
    }
    CeremonyVignette {
        objectName: "Vignette"
        anchors.fill: parent
        opacity: host.view.vignette_opacity * (host.ink ? 0.25 : 1)
    }
    Item {
        objectName: "EffectRoot"
        width: parent.width
        height: parent.height
        x: host.view.shake_x
        y: host.view.shake_y
        EffectCanvasItem {
            id: formation_canvas
            objectName: "FormationCanvas"
            anchors.fill: parent
        }
    }
    Rectangle {
        objectName: "FlashOverlay"
        anchors.fill: parent
        color: host.view.flash
        opacity: host.view.flash_opacity
    }
    Item {
        objectName: "ContentMargin"
        anchors.fill: parent
        anchors.margins: 32
        Item {
            objectName: "Center"
            anchors.fill: parent
            Column {
                id: reveal_text
                objectName: "RevealText"
                anchors.centerIn: parent
                // Below the middle, but never down onto the hint when the line wraps.
                anchors.verticalCenterOffset: Math.max(0, Math.min(parent.height * 0.16,
                    (parent.height - height) / 2 - continue_hint.anchors.bottomMargin - continue_hint.height))
                width: parent.width
                spacing: 18
                Text {
                    objectName: "Eyebrow"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: host.view.eyebrow
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                    color: host.ink ? host.seal : host.view.eyebrow_colour
                    opacity: host.view.eyebrow_opacity
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(24)
                    font.letterSpacing: 6
                }
                Item {
                    objectName: "RealmTitleRoot"
                    width: parent.width
                    height: title.implicitHeight
                    scale: host.view.title_scale
                    transformOrigin: Item.Center
                    // A long realm name breaks onto a second line rather than past the edges.
                    Text {
                        objectName: "TitleShadow"
                        x: 3
                        y: 4
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: host.view.title
                        color: host.view.shadow_colour
                        opacity: host.view.shadow_opacity * (host.ink ? 0.15 : 1)
                        font: title.font
                    }
                    Text {
                        objectName: "TitleGlow"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: host.view.title
                        color: host.ink ? host.seal : host.view.glow_colour
                        opacity: host.view.glow_opacity * (host.ink ? 0.35 : 1)
                        font: title.font
                        style: Text.Outline
                        styleColor: host.ink ? host.seal : host.view.glow_colour
                    }
                    Text {
                        id: title
                        objectName: "RealmTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: host.view.title
                        color: host.ink ? host.ink_text : host.view.title_colour
                        opacity: host.view.title_opacity
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(72)
                        font.letterSpacing: 10
                    }
                }
                Item {
                    id: line_box
                    width: parent.width
                    height: line_full.implicitHeight
                    // Too narrow for the verse on one line: break it between its halves,
                    // not wherever the last character falls.
                    readonly property bool fits: line_single.implicitWidth <= width
                    function fitted(text) { return fits ? text : text.replace(/\u3000/g, "\n") }
                    Text {
                        id: line_single
                        text: host.view.line
                        visible: false
                        font: line.font
                    }
                    Text {
                        // The whole line, unseen, holds the height while the line crawls.
                        id: line_full
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: line_box.fitted(host.view.line)
                        opacity: 0
                        font: line.font
                        lineHeight: 1.3
                        wrapMode: Text.Wrap
                    }
                    Text {
                        id: line
                        objectName: "AtmosphereLine"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: line_box.fitted(host.view.line_shown)
                        // With large text a line can be wider than the screen.
                        wrapMode: Text.Wrap
                        opacity: host.view.line_opacity
                        color: host.ink ? host.ink_text : UiTheme.tones.silk_warm
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(host.view.line_font_size)
                        lineHeight: 1.3
                        style: Text.Raised
                        styleColor: host.ink ? UiTheme.tones.glint : UiTheme.tones.shade_half
                    }
                }
            }
            Text {
                id: continue_hint
                objectName: "ContinueHint"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 96
                text: host.view.hint
                visible: host.view.hint_visible
                opacity: host.view.hint_opacity
                scale: host.view.hint_scale
                color: host.ink ? host.seal : UiTheme.tones.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(22)
            }
        }
    }
}
