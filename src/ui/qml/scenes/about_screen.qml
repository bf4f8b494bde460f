import QtQuick
import QtQuick.Controls
import Xianlu

// The about page: what the game is, who made it, and its small services
// (group number, diagnostics, claims, codes, the update log), over its
// view-model `model`.
Item {
    id: root_page
    objectName: "AboutScreen"
    focus: true
    readonly property AboutScreen model: about

    AboutScreen {
        id: about
        page: root_page
        qq_base_caption: "复制交流群号"
        diagnostics_base_caption: "复制诊断信息"
    }

    readonly property real column_width: Math.min(width - 56, 620)
    // The page follows the visual theme: its heading and sums in the accent,
    // prose in the primary text colour; on the ink theme the result lines take
    // the accent and the danger colour in place of gold and salmon.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink_theme ? UiTheme.colors.accent : UiTheme.tones.gold
    readonly property color ink: UiTheme.colors.primary_text
    readonly property color muted: UiTheme.colors.secondary_text
    function result_color(gold_line, spec_color) {
        return !ink_theme ? spec_color : gold_line ? UiTheme.colors.accent : UiTheme.colors.danger_border
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: root_page.ink_theme ? UiTheme.colors.background : UiTheme.tones.night_ground_top }
            GradientStop { position: 1.0; color: root_page.ink_theme ? Qt.darker(UiTheme.colors.background, 1.12) : UiTheme.tones.night_ground_bottom }
        }
    }

    KitButton {
        objectName: "ReturnButton"
        theme_variation: "FlatButton"
        x: 20; y: 20; z: 2
        text: "‹ 返回"
        onClicked: about._on_return_pressed()
    }

    Flickable {
        id: scroll
        objectName: "AboutScroll"
        anchors.fill: parent
        anchors.topMargin: 76
        contentHeight: content.height + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // A window shorter than the page keeps its bar in sight, so the last
        // entries below the fold are not missed.
        ScrollBar.vertical: ScrollBar {
            objectName: "AboutScrollBar"
            policy: ScrollBar.AlwaysOn
            visible: scroll.contentHeight > scroll.height
        }

        Column {
            id: content
            objectName: "Content"
            width: root_page.column_width
            x: (root_page.width - width) / 2
            spacing: 16

            Text {
                width: parent.width
                text: "关于仙路"
                color: root_page.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(40)
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "AboutText"
                width: parent.width
                wrapMode: Text.Wrap
                lineHeight: 1.25
                color: root_page.ink
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(22)
                text: "《仙路》是一部文字修仙人生模拟。每一世从出身与灵根起笔，一张张事件卡片写下你的抉择：求道或安身，结缘或独行，"
                      + "闯关或蛰伏。寿元有尽，境界难求，每一局都是一段不同的人生。\n\n"
                      + "世间所得会化作道痕与轮回沙，带入下一世。走得越远，看见的路就越多。"
            }
            Text {
                objectName: "Credits"
                width: parent.width
                wrapMode: Text.Wrap
                color: root_page.muted
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(19)
                horizontalAlignment: Text.AlignHCenter
                text: "策划与文案 · 仙路制作组\n程序 · 仙路制作组\n字体 · 思源宋体\n感谢每一位试玩与反馈的道友"
            }

            Column {
                id: actions
                width: parent.width
                spacing: 12

                KitButton {
                    id: claim
                    objectName: "ClaimSandButton"
                    theme_variation: "FlatButton"
                    width: Math.min(parent.width, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    minimum_size: Qt.size(0, 64)
                    enabled: !about.claimed
                    text: ""
                    onClicked: about._on_claim_sand_pressed()
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        // The result takes the caption's place: the buttons below stay where the tap expects them.
                        visible: !about.claim_feedback_visible
                        Text {
                            id: claim_label
                            objectName: "ClaimLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: about.claim_label
                            color: about.claimed ? root_page.muted : root_page.ink
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(24)
                        }
                        Image {
                            objectName: "ClaimIcon"
                            visible: !about.claimed
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34; height: 34
                            sourceSize.width: 34; sourceSize.height: 34
                            source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                        }
                        Text {
                            objectName: "ClaimValue"
                            visible: !about.claimed
                            anchors.verticalCenter: parent.verticalCenter
                            text: about.claim_amount
                            color: root_page.gold
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(24)
                        }
                    }
                    Text {
                        objectName: "ClaimFeedback"
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        visible: about.claim_feedback_visible
                        text: about.claim_feedback_text
                        color: root_page.result_color(about.claim_feedback_gold, about.claim_feedback_color)
                        font.family: claim_label.font.family
                        font.pixelSize: claim_label.font.pixelSize
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 14
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                KitButton {
                    objectName: "QQGroupButton"
                    theme_variation: "FlatButton"
                    minimum_size: Qt.size(0, 56)
                    width: Math.min(parent.width, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: about.qq_caption
                    onClicked: about._on_qq_group_pressed()
                }
                KitButton {
                    objectName: "DiagnosticsCopyButton"
                    theme_variation: "FlatButton"
                    minimum_size: Qt.size(0, 56)
                    width: Math.min(parent.width, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: about.diagnostics_caption
                    onClicked: about._on_diagnostics_copy_pressed()
                }
                KitButton {
                    id: changelogButton
                    objectName: "ChangelogButton"
                    theme_variation: "FlatButton"
                    minimum_size: Qt.size(0, 56)
                    // As wide as its caption, so the red dot sits by the words.
                    width: Math.max(implicitWidth, 200)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "更新日志"
                    onClicked: about._on_changelog_pressed()
                    // Unread news: a red dot until the changelog is opened.
                    KitRedDot {
                        shown: about.changelog_dot
                        dot_ratio: 0.27
                        corner_inset_ratio: 0.13
                        minimum_size: changelogButton.minimum_size
                    }
                }
                KitButton {
                    objectName: "RedeemCodeButton"
                    theme_variation: "FlatButton"
                    minimum_size: Qt.size(0, 56)
                    width: Math.min(parent.width, 420)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "兑换码"
                    onClicked: about._on_redeem_code_pressed()
                }
            }

            Text {
                objectName: "VersionLabel"
                width: parent.width
                text: about.version_text
                color: root_page.muted
                opacity: 0.8
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(16)
                horizontalAlignment: Text.AlignHCenter
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onPressed: about._on_version_tapped()
                }
            }
        }
    }

    // The update log, made while it is open.
    Loader {
        id: changelogLoader
        objectName: "ChangelogLayer"
        anchors.fill: parent
        z: 90
        active: about.changelog_open
        sourceComponent: ChangelogOverlay {
            objectName: "ChangelogOverlay"
            onClose_requested: about._on_changelog_closed() // qmllint disable unqualified
        }
    }

    // The redeem popups (one at a time): a veil that swallows input and a panel.
    Item {
        objectName: "RedeemOverlay"
        anchors.fill: parent
        z: 80
        visible: about.redeem_popup !== ""
        onVisibleChanged: {
            if (!visible) return
            field.text = ""
            if (about.redeem_popup === "sand") field.forceActiveFocus()
        }
        KitVeil { alpha: 0.7 }
        KitPanel {
            id: redeem_panel
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 520)
            height: redeem_column.implicitHeight + 56
            Column {
                id: redeem_column
                x: 28; y: 28
                width: parent.width - 56
                spacing: 14
                Text {
                    width: parent.width
                    text: "兑换码"
                    color: root_page.gold
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(30)
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    objectName: "RedeemHint"
                    visible: about.redeem_popup === "sand"
                    width: parent.width
                    text: "输入兑换码，领取一份缘外之沙"
                    color: root_page.muted
                    wrapMode: Text.Wrap
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(20)
                    horizontalAlignment: Text.AlignHCenter
                }
                TextField {
                    id: field
                    objectName: "RedeemCodeField"
                    width: parent.width
                    placeholderText: "输入兑换码"
                    maximumLength: 24
                    horizontalAlignment: TextInput.AlignHCenter
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(22)
                    onAccepted: about._on_redeem_submitted(text)
                }
                KitButton {
                    objectName: "RedeemSubmitButton"
                    theme_variation: "FlatButton"
                    width: parent.width
                    text: "兑 换"
                    onClicked: about._on_redeem_submitted(field.text)
                }
                Text {
                    objectName: "RedeemResult"
                    width: parent.width
                    visible: about.redeem_result_visible
                    text: about.redeem_result_text
                    color: root_page.result_color(about.redeem_result_gold, about.redeem_result_color)
                    wrapMode: Text.Wrap
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(20)
                    horizontalAlignment: Text.AlignHCenter
                }
                Item { width: 1; height: 4 }
                KitButton {
                    objectName: "RedeemCloseButton"
                    theme_variation: "FlatButton"
                    width: parent.width
                    text: "关 闭"
                    onClicked: about._on_redeem_close_pressed()
                }
            }
        }
    }
}
