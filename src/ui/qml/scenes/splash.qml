import QtQuick
import Xianlu

// The brand on black; presses and keys are swallowed until it hands over.
Item {
    id: page
    objectName: "SplashScreen"
    focus: true
    Keys.onPressed: (event) => { event.accepted = true }
    // The screen's view-model; the first screen hands over by itself unless told not to.
    readonly property SplashScreen model: splash
    property alias auto_advance: splash.auto_advance

    SplashScreen {
        id: splash
        room: Qt.size(page.width, page.height)
    }

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: "black"
    }
    Item {
        id: brand
        objectName: "BrandGroup"
        anchors.fill: parent
        opacity: splash.brand_alpha

        Image {
            objectName: "FinalLogo"
            width: splash.logo_side
            height: splash.logo_side
            x: splash.logo_center.x - width / 2
            y: splash.logo_center.y - height / 2
            sourceSize.width: splash.logo_side; sourceSize.height: splash.logo_side
            source: AppContext.asset_url("assets/ui/brand/xianlu_logo.svg")
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Item {
            objectName: "TitleGroup"
            x: 0
            y: splash.title_top
            width: parent.width
            height: 150
            Text {
                objectName: "TitleCN"
                width: parent.width
                height: 68
                text: "仙路"
                color: UiTheme.tones.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 56
                font.letterSpacing: 16
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                objectName: "TitleEN"
                y: 72
                width: parent.width
                height: 46
                text: "XIANLU · THE PATH OF IMMORTALS"
                color: UiTheme.tones.caption
                font.family: UiFonts.body_family
                font.pixelSize: 22
                font.letterSpacing: 4
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => { mouse.accepted = true }
        onWheel: (wheel) => { wheel.accepted = true }
    }
}
