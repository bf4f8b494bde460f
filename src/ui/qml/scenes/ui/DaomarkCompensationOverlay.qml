import QtQuick
import QtQuick.Controls
import Xianlu

// "天机补录": the marks the archived lives newly earned, over a veil that
// closes it at a tap, over the view-model `model` the title holds.
Item {
    id: popup_page
    objectName: "DaomarkCompensationOverlay"
    anchors.fill: parent
    required property DaomarkCompensationModel model

    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink_theme ? UiTheme.colors.accent : UiTheme.tones.board_gold
    readonly property color secondary: ink_theme ? UiTheme.colors.secondary_text : UiTheme.tones.white_62

    KitVeil {
        objectName: "CompensationVeil"
        color: UiTheme.tones.veil_dark
        swallow_wheel: true
        onTapped: popup_page.model.close()
    }

    BorderImage {
        objectName: "CompensationPanel"
        anchors.centerIn: parent
        width: Math.max(320, Math.min(popup_page.width * 0.88, 600))
        height: column.implicitHeight + 48
        source: AppContext.asset_url(popup_page.model.panel_style.texture)
        border { left: popup_page.model.panel_style.texture_margin_left; top: popup_page.model.panel_style.texture_margin_top; right: popup_page.model.panel_style.texture_margin_right; bottom: popup_page.model.panel_style.texture_margin_bottom }
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        DaoMarkGround { visible: popup_page.ink_theme }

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
                text: popup_page.model.title
                color: popup_page.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(28)
            }
            Text {
                objectName: "CompensationSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popup_page.model.subtitle
                color: popup_page.secondary
                font.family: UiFonts.display_family
                font.pixelSize: UiTypography.scaled(15)
            }
            Flickable {
                id: scroll
                objectName: "CompensationScroll"
                width: parent.width
                height: Math.max(310, Math.min(popup_page.height * 0.46, 540))
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentHeight: list.height
                Column {
                    id: list
                    objectName: "CompensationList"
                    width: scroll.width
                    spacing: 10
                    DaoMarkRows { model: popup_page.model.rows; column: list; scroll_area: scroll }
                }
            }
            Text {
                objectName: "CompensationSummary"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: popup_page.model.summary_text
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
                    enabled: popup_page.model.buttons_enabled
                    text: popup_page.model.accept_text
                    font.family: UiFonts.display_family
                    font.pixelSize: UiTypography.scaled(20)
                    contentItem: Text {
                        text: acceptButton.text
                        font: acceptButton.font
                        color: popup_page.gold
                        opacity: parent.enabled ? 1 : 0.5
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: popup_page.model.accept()
                }
                KitButton {
                    id: putAwayButton
                    objectName: "CompensationPutAwayButton"
                    theme_variation: "FlatButton"
                    width: parent.button_width
                    height: Math.max(56, implicitHeight)
                    enabled: popup_page.model.buttons_enabled
                    text: popup_page.model.put_away_text
                    font.family: UiFonts.display_family
                    font.pixelSize: UiTypography.scaled(20)
                    contentItem: Text {
                        text: putAwayButton.text
                        font: putAwayButton.font
                        color: popup_page.secondary
                        opacity: parent.enabled ? 1 : 0.5
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: popup_page.model.put_away()
                }
            }
        }
    }
}
