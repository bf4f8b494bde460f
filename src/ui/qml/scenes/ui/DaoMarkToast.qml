pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// The Dao-mark toasts: cards at the lower right, one per newly lit mark or
// out-of-run unlock, over the controller `model`; a tap on a card dismisses
// it, taps elsewhere pass.
Item {
    id: toast_page
    objectName: "DaoMarkToastLayer"
    anchors.fill: parent
    z: 120
    readonly property DaoMarkToastBase model: host

    DaoMarkToastBase {
        id: host
        room: Qt.size(toast_page.width, toast_page.height)
    }

    Repeater {
        model: host.toasts
        Rectangle {
            id: card
            required property var modelData
            objectName: modelData.name
            x: modelData.x
            y: modelData.y
            width: 408
            height: Math.max(96, body.implicitHeight + 24)
            scale: modelData.scale
            opacity: modelData.opacity
            color: UiTheme.tones.toast_card
            radius: 6
            border.width: 1
            border.color: modelData.accent
            Rectangle {
                // The thick left border.
                width: 5
                height: parent.height
                radius: 2
                color: card.modelData.accent
            }
            KitBox {
                id: logo_frame
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: 64
                style: UiStyleFactory.bordered_flat(UiTheme.tones.toast_chip, card.modelData.accent, 1, 8)
                Image {
                    anchors.fill: parent
                    anchors.margins: 6
                    fillMode: Image.PreserveAspectFit
                    source: card.modelData.logo
                }
            }
            Column {
                id: body
                anchors.left: logo_frame.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Item {
                    width: parent.width
                    height: Math.max(header.implicitHeight, badge.height)
                    Text {
                        id: header
                        objectName: "ToastHeader"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.modelData.header
                        color: card.modelData.accent
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(UiTypography.META + 2)
                    }
                    KitBox {
                        id: badge
                        objectName: "ToastBadge"
                        visible: card.modelData.has_badge
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: badge_text.implicitWidth + 16
                        height: badge_text.implicitHeight + 4
                        style: UiStyleFactory.bordered_flat(UiTheme.tones.toast_chip_deep, card.modelData.accent, 1, 9)
                        Text {
                            id: badge_text
                            anchors.centerIn: parent
                            text: card.modelData.badge
                            color: card.modelData.accent
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(UiTypography.META)
                            // Digits outlined in their own colour.
                            style: Text.Outline
                            styleColor: color
                        }
                    }
                }
                Text {
                    objectName: "ToastTitle"
                    width: parent.width
                    text: card.modelData.title
                    elide: Text.ElideRight
                    color: UiTheme.tones.silk_warm
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(UiTypography.BUTTON + 4)
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: !card.modelData.dismissing
                cursorShape: Qt.PointingHandCursor
                onPressed: host._dismiss_toast(card.modelData.name)
            }
        }
    }
}
