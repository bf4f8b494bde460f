import QtQuick
import Xianlu

// The shell of one selector of the setup screen: a scroll area with the grid
// the widget factory fills, and a close button.
Item {
    id: overlay
    anchors.fill: parent
    visible: false
    z: 40
    signal close_requested()
    readonly property SetupLook look: SetupLook {}
    Rectangle {
        anchors.fill: parent; color: overlay.look.ink ? overlay.look.ground_top : "#05070B"; opacity: 0.96
        MouseArea { anchors.fill: parent; onWheel: (wheel) => { wheel.accepted = true } }
    }
    Flickable {
        objectName: "CardScroll"
        anchors.fill: parent
        anchors.margins: 32
        // Below the settings gear, which stays over every selector.
        anchors.topMargin: 104
        anchors.bottomMargin: 110 + info.height + 12
        flickableDirection: Flickable.VerticalFlick
        clip: true
        contentHeight: cards.height
        Grid { id: cards; objectName: "CardList"; width: parent.width; columns: width > 900 ? 5 : 3; spacing: 12 }
    }
    // The info bar of the pressed cell, made by the widget factory.
    Item {
        id: info
        objectName: "InfoHost"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        anchors.bottomMargin: 110
        // As tall as the bar the factory puts in it.
        height: Math.max(320, childrenRect.height)
    }
    SetupButton {
        objectName: "CloseButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: 200; height: 56
        text: "关闭"
        onClicked: overlay.close_requested()
    }
}
