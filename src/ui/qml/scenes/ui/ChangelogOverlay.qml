pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The update log over its host screen: the releases newest first, "知道了"
// and, while it is on offer, the update sand claim. A press on the veil or
// "知道了" asks the host to close it.
Item {
    id: popup
    anchors.fill: parent
    signal close_requested()
    // The theme's looks; on the ink theme the accent stands in for gold.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink_theme ? UiTheme.colors.accent : UiTheme.tones.gold
    readonly property color ink: UiTheme.colors.primary_text
    readonly property color muted: UiTheme.colors.secondary_text
    function faint(alpha) { return Qt.rgba(gold.r, gold.g, gold.b, alpha) }
    property var entries: ChangelogPopup.entries()
    property bool claim_offered: ChangelogPopup.claim_offered()
    property bool claimed: false

    KitVeil {
        objectName: "ChangelogVeil"
        alpha: 0.7
        onTapped: popup.close_requested()
    }
    Rectangle {
        id: panel
        objectName: "ChangelogPanel"
        anchors.centerIn: parent
        width: Math.min(Math.max(ChangelogPopup.PANEL_WIDTH, 0), popup.width - 16)
        height: column.implicitHeight + 52
        readonly property var look: (UiTheme.variations["GoldenPanel"] || ({})).panel || ({})
        color: popup.ink_theme ? (look.bg_color || UiTheme.tones.paper_warm) : UiTheme.tones.night_lacquer
        border.color: popup.ink_theme ? (look.border_color || UiTheme.tones.ink) : UiTheme.tones.gold_haze
        border.width: popup.ink_theme ? (look.border_width || 1) : 1
        radius: popup.ink_theme ? (look.corner_radius || 4) : 14
        MouseArea { anchors.fill: parent }  // presses on the panel stay on it

        Column {
            id: column
            x: ChangelogPopup.PANEL_MARGIN_H
            y: 26
            width: panel.width - 2 * ChangelogPopup.PANEL_MARGIN_H
            spacing: 14
            Text {
                width: parent.width
                text: "更 新 日 志"
                color: popup.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(32)
                horizontalAlignment: Text.AlignHCenter
            }
            Rectangle { width: parent.width; height: 1; color: popup.faint(0.2) }
            Flickable {
                id: scroll
                objectName: "ChangelogScroll"
                width: parent.width
                height: Math.min(list.implicitHeight, popup.height * 0.66)
                contentHeight: list.implicitHeight
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: list
                    objectName: "ChangelogList"
                    x: 6
                    y: 4
                    width: scroll.width - 6 - 14
                    spacing: 24
                    Repeater {
                        model: popup.entries
                        delegate: Column {
                            id: entry
                            required property var modelData
                            required property int index
                            width: list.width
                            spacing: 8
                            Rectangle {
                                visible: entry.index > 0
                                width: parent.width; height: 1; color: popup.faint(0.13)
                            }
                            ChangelogText {
                                objectName: "ChangelogNotice"
                                visible: entry.modelData.notice !== ""
                                width: parent.width
                                source_text: entry.modelData.notice
                                color: popup.ink_theme ? UiTheme.colors.danger_border : UiTheme.tones.changelog_mark
                            }
                            Row {
                                spacing: 12
                                Text {
                                    objectName: "ChangelogVersion"
                                    text: entry.modelData.version
                                    color: popup.gold
                                    font.family: UiFonts.display_family
                                    font.bold: true
                                    font.pixelSize: UiTypography.scaled(28)
                                }
                                Text {
                                    text: entry.modelData.title
                                    color: popup.ink
                                    font.family: UiFonts.display_family
                                    font.pixelSize: UiTypography.scaled(28)
                                }
                            }
                            Text {
                                text: entry.modelData.date
                                color: popup.muted
                                font.family: UiFonts.body_family
                                font.pixelSize: UiTypography.scaled(18)
                            }
                            Repeater {
                                model: entry.modelData.sections
                                delegate: Column {
                                    id: section
                                    required property var modelData
                                    width: entry.width
                                    spacing: 6
                                    Text {
                                        text: "— " + section.modelData.header + " —"
                                        color: popup.gold
                                        font.family: UiFonts.body_family
                                        font.pixelSize: UiTypography.scaled(22)
                                    }
                                    Repeater {
                                        model: section.modelData.items
                                        delegate: Row {
                                            id: item_row
                                            required property string modelData
                                            width: section.width
                                            spacing: 8
                                            Text {
                                                id: dot
                                                text: "·"
                                                color: popup.gold
                                                font.family: UiFonts.body_family
                                                font.pixelSize: ChangelogPopup.DOT_FONT_SIZE
                                            }
                                            ChangelogText {
                                                objectName: "ChangelogItem"
                                                width: item_row.width - dot.width - 8
                                                bullet_width: dot.width
                                                source_text: item_row.modelData
                                                color: popup.ink
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                KitButton {
                    objectName: "ChangelogCloseButton"
                    theme_variation: "FlatButton"
                    text: "知道了"
                    minimum_size: Qt.size(180, 56)
                    onClicked: popup.close_requested()
                }
                KitButton {
                    id: claim
                    objectName: "ChangelogClaimButton"
                    visible: popup.claim_offered
                    enabled: !popup.claimed
                    theme_variation: "FlatButton"
                    minimum_size: Qt.size(240, 56)
                    text: ""
                    onClicked: {
                        var r = ChangelogPopup.claim_update_sand()
                        if (r.claimed) popup.claimed = true
                        if (r.feedback) {
                            feedback.text = r.text
                            feedback.color = !popup.ink_theme ? r.color
                                             : r.gold ? UiTheme.colors.accent : UiTheme.colors.danger_border
                            feedback.visible = true
                        }
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            objectName: "ChangelogClaimLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: popup.claimed ? "已领取" : "领取"
                            color: popup.claimed ? popup.muted : popup.ink
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(22)
                        }
                        Image {
                            visible: !popup.claimed
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30; height: 30
                            sourceSize.width: 30; sourceSize.height: 30
                            source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                        }
                        Text {
                            visible: !popup.claimed
                            anchors.verticalCenter: parent.verticalCenter
                            text: ChangelogPopup.UPDATE_SAND_REWARD
                            color: popup.gold
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(22)
                        }
                    }
                }
            }
            Text {
                id: feedback
                objectName: "ChangelogClaimFeedback"
                width: parent.width
                visible: false
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(20)
            }
        }
    }
}
