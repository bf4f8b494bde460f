import QtQuick
import QtQuick.Controls
import Xianlu

// "天机补录": the marks the archived lives newly earned, over a veil that
// closes it at a tap.
DaomarkCompensationOverlayBase {
    id: popup
    anchors.fill: parent

    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink_theme ? UiTheme.colors.accent : Qt.rgba(0.94, 0.84, 0.55, 1)
    readonly property color secondary: ink_theme ? UiTheme.colors.secondary_text : Qt.rgba(1, 1, 1, 0.62)

    KitVeil {
        objectName: "CompensationVeil"
        color: Qt.rgba(0, 0, 0, 0.72)
        swallow_wheel: true
        onTapped: popup.close()
    }

    BorderImage {
        objectName: "CompensationPanel"
        anchors.centerIn: parent
        width: Math.max(320, Math.min(popup.width * 0.88, 600))
        height: column.implicitHeight + 48
        source: AppContext.asset_url(popup.panel_style.texture)
        border { left: popup.panel_style.texture_margin_left; top: popup.panel_style.texture_margin_top; right: popup.panel_style.texture_margin_right; bottom: popup.panel_style.texture_margin_bottom }
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        DaoMarkGround { visible: popup.ink_theme }

        Column {
            id: column
            x: 28
            y: 24
            width: parent.width - 56
            spacing: 14
            Item { width: 1; height: 16 }
            Text {
                objectName: "CompensationTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popup.title
                color: popup.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(28)
            }
            Text {
                objectName: "CompensationSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popup.subtitle
                color: popup.secondary
                font.family: UiFonts.display_family
                font.pixelSize: UiTypography.scaled(15)
            }
            Flickable {
                id: scroll
                objectName: "CompensationScroll"
                width: parent.width
                height: Math.max(310, Math.min(popup.height * 0.46, 540))
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentHeight: list.height
                Column {
                    id: list
                    objectName: "CompensationList"
                    width: scroll.width
                    spacing: 10
                    DaoMarkRows { model: popup.rows; column: list; scroll_area: scroll }
                }
            }
            Text {
                objectName: "CompensationSummary"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: popup.summary_text
                color: "white"
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(16)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 22
                readonly property real button_width: Math.min(200, (column.width - 22) / 2)
                KitButton {
                    id: acceptButton
                    objectName: "CompensationAcceptButton"
                    theme_variation: "FlatButton"
                    width: parent.button_width
                    height: Math.max(56, implicitHeight)
                    enabled: popup.buttons_enabled
                    text: popup.accept_text
                    font.family: UiFonts.display_family
                    font.pixelSize: UiTypography.scaled(20)
                    contentItem: Text {
                        text: acceptButton.text
                        font: acceptButton.font
                        color: popup.gold
                        opacity: parent.enabled ? 1 : 0.5
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: popup.accept()
                }
                KitButton {
                    id: putAwayButton
                    objectName: "CompensationPutAwayButton"
                    theme_variation: "FlatButton"
                    width: parent.button_width
                    height: Math.max(56, implicitHeight)
                    enabled: popup.buttons_enabled
                    text: popup.put_away_text
                    font.family: UiFonts.display_family
                    font.pixelSize: UiTypography.scaled(20)
                    contentItem: Text {
                        text: putAwayButton.text
                        font: putAwayButton.font
                        color: popup.secondary
                        opacity: parent.enabled ? 1 : 0.5
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: popup.put_away()
                }
            }
        }
    }
}
