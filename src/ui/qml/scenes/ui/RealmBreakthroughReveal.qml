import QtQuick
import Xianlu

// The realm breakthrough ceremony: veil beneath, art, vignette, the shaken
// effect layer, the flash, and the texts above.
RealmBreakthroughRevealBase {
    id: host
    objectName: "RealmBreakthroughReveal"
    anchors.fill: parent
    z: 100
    opacity: view.layer_opacity

    Rectangle {
        objectName: "Veil"
        anchors.fill: parent
        color: host.view.veil
    }
    Image {
        objectName: "AtmosphereRect"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        source: host.art_url
        opacity: host.view.art_opacity
        onStatusChanged: host.report_art_status(status === Image.Ready, status === Image.Error)
        Rectangle {
            // The tint of a failed breakthrough, multiplied in by darkening.
            anchors.fill: parent
            visible: host.view.art_tinted
            color: "#000000"
            opacity: 0.3
        }
    }
    CeremonyVignette {
        objectName: "Vignette"
        anchors.fill: parent
        opacity: host.view.vignette_opacity
    }
    Item {
        objectName: "EffectRoot"
        width: parent.width
        height: parent.height
        x: host.view.shake_x
        y: host.view.shake_y
        EffectCanvasItem {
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
                objectName: "RevealText"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: parent.height * 0.16
                width: parent.width
                spacing: 18
                Text {
                    objectName: "Eyebrow"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: host.view.eyebrow
                    visible: text.length > 0
                    color: host.view.eyebrow_colour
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
                    Text {
                        objectName: "TitleShadow"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.horizontalCenterOffset: 3
                        y: 4
                        text: host.view.title
                        color: host.view.shadow_colour
                        opacity: host.view.shadow_opacity
                        font: title.font
                    }
                    Text {
                        objectName: "TitleGlow"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: host.view.title
                        color: host.view.glow_colour
                        opacity: host.view.glow_opacity
                        font: title.font
                        style: Text.Outline
                        styleColor: host.view.glow_colour
                    }
                    Text {
                        id: title
                        objectName: "RealmTitle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: host.view.title
                        color: host.view.title_colour
                        opacity: host.view.title_opacity
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(72)
                        font.letterSpacing: 10
                    }
                }
                Item {
                    width: parent.width
                    height: line_full.implicitHeight
                    Text {
                        // The whole line, unseen, holds the height while the line crawls.
                        id: line_full
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: host.view.line
                        opacity: 0
                        font: line.font
                        lineHeight: 1.3
                    }
                    Text {
                        id: line
                        objectName: "AtmosphereLine"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: host.view.line_shown
                        opacity: host.view.line_opacity
                        color: "#F1E8D0"
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(host.view.line_font_size)
                        lineHeight: 1.3
                        style: Text.Raised
                        styleColor: "#80000000"
                    }
                }
            }
            Text {
                objectName: "ContinueHint"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 96
                text: host.view.hint
                visible: host.view.hint_visible
                opacity: host.view.hint_opacity
                scale: host.view.hint_scale
                color: "#F0D58C"
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(22)
            }
        }
    }
}
