pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Xianlu

// The ending screen: background, the five content layers that fade in, the
// two reading modals, the sand-claim popup, the settings gear and the entry
// cover. Every rule is its view-model's, `model`; this file only lays it out.
Item {
    id: ending_page
    objectName: "EndingScreen"
    width: parent ? parent.width : 720
    height: parent ? parent.height : 1280
    readonly property EndingScreen model: screen

    EndingScreen {
        id: screen
        room: Qt.size(ending_page.width, ending_page.height)
        page_visible: ending_page.visible
        onFit_grid_requested: ending_page.fit_grid()
        onToast_marks_due: (marks) => markLayers.show_toasts(marks)
        onEpic_marks_due: (marks) => markLayers.play_epics(marks)
    }

    // The panels, modals and buttons take the visual theme: night-blue and
    // gold by default, paper, ink and cinnabar on the ink theme. Words drawn
    // straight on the ending picture keep their light colour and shadow.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    function tone(token, fallback) { return ink_theme ? UiTheme.color(token) : fallback }
    readonly property color gold: tone("accent", UiTheme.tones.gold)
    readonly property color ink: tone("primary_text", UiTheme.tones.silk_warm)
    readonly property color muted: tone("secondary_text", UiTheme.tones.ending_muted)
    readonly property color label: tone("secondary_text", UiTheme.tones.ending_label)
    readonly property var panel_look: (UiTheme.variations["GoldenPanel"] || ({})).panel || ({})
    readonly property var button_look: UiTheme.variations["DialogButton"] || ({})
    // Landscape windows read the biography beside the card.
    readonly property bool wide: width > height * 1.2
    readonly property int column_width: wide ? Math.min(width - 48, 1180) : Math.min(width - 48, 680)
    readonly property int block_width: wide ? (column_width - 24) / 2 : column_width

    function fit_grid() {
        var boxes = []
        for (var i = 0; i < tagsFlow.children.length; ++i) {
            var c = tagsFlow.children[i]
            if (c === tagPills) continue
            boxes.push({ x: c.x, y: c.y, width: c.width })
        }
        var fitted = screen.fit_dao_grid(boxes, tagsFlow.width, 0)
        daoMarksFlow.width = fitted > 0 ? fitted : Qt.binding(function() { return daoMarksFlow.parent.width })
    }

    // A row's pills, one per {text, options}; out of the row's own layout.
    // In a grid each pill stretches across its cell.
    component Pills: Repeater {
        id: pills
        property real cell_width: 0
        visible: false
        // Wrapped: an inline component takes no bare delegate.
        delegate: Component {
            TagPill {
                id: pill
                required property var modelData
                text: pill.modelData.text
                options: pill.modelData.options
                width: pills.cell_width > 0 ? pills.cell_width : implicitWidth
            }
        }
    }
    component Panel: Rectangle {
        color: ending_page.ink_theme ? ending_page.panel_look.bg_color : UiTheme.tones.ending_panel
        radius: ending_page.ink_theme ? ending_page.panel_look.corner_radius : 14
        border.color: ending_page.ink_theme ? ending_page.panel_look.border_color : UiTheme.tones.ending_panel_rim
        border.width: 1
    }
    component BodyText: Text {
        font.family: UiFonts.body_family
        color: ending_page.ink
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
    }
    component ScreenButton: Basic.Button {
        id: b
        onPressed: AppContext.play_click()
        property color tone: ending_page.ink
        implicitHeight: 72
        font.family: UiFonts.body_family
        font.pixelSize: 26
        contentItem: Text { text: b.text; font: b.font; color: b.tone; opacity: b.enabled ? 1 : 0.45
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        background: Rectangle {
            readonly property var look: ending_page.ink_theme ? (ending_page.button_look[b.down ? "pressed" : "normal"] || ({})) : ({})
            radius: ending_page.ink_theme ? look.corner_radius : 12
            color: ending_page.ink_theme ? look.bg_color : b.down ? UiTheme.tones.ending_button_down : UiTheme.tones.ending_button
            border.color: ending_page.ink_theme ? look.border_color : UiTheme.tones.ending_button_rim
            border.width: 2
        }
    }

    Rectangle { anchors.fill: parent; color: UiTheme.tones.ending_ground }

    Image {
        id: background
        objectName: "Background"
        anchors.fill: parent
        source: screen.background_url
        fillMode: Image.PreserveAspectCrop
        scale: screen.background_scale
        transformOrigin: Item.Center
        onStatusChanged: if (status === Image.Error && screen.background_path !== "assets/ui/backgrounds/bg_ending_celestial.png")
                             source = AppContext.asset_url("assets/ui/backgrounds/bg_ending_celestial.png")
    }
    Rectangle {
        objectName: "EntryDim"
        anchors.fill: parent
        color: "black"
        opacity: screen.dim_alpha
    }

    Flickable {
        id: scroller
        objectName: "SafeAreaMargin"
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        contentWidth: width
        contentHeight: mainVBox.height + 120
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: mainVBox
            objectName: "MainVBox"
            width: ending_page.column_width
            x: (scroller.width - width) / 2
            y: Math.max(ending_page.wide ? 40 : 96, (scroller.height - height) / 2 - 20)
            spacing: 22

            Item {
                objectName: "EndingTitlePanel"
                width: parent.width
                height: titleVBox.height
                opacity: screen.layer_alpha[0]
                Column {
                    id: titleVBox
                    objectName: "TitleVBox"
                    width: parent.width
                    spacing: 10
                    Column {
                        objectName: "TitleLogoStack"
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "EndingTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: screen.ending_title
                            color: screen.title_color
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: 52
                            wrapMode: Text.WordWrap
                            style: Text.Outline
                            styleColor: UiTheme.tones.shade
                        }
                        Text {
                            objectName: "CharacterSummary"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: screen.summary
                            color: UiTheme.tones.ending_summary
                            font.family: UiFonts.body_family
                            font.pixelSize: 24
                            wrapMode: Text.WordWrap
                            style: Text.Raised
                            styleColor: UiTheme.tones.shade_soft
                        }
                    }
                    Text { objectName: "TierTitle"; visible: false; text: screen.tier }
                    Text { objectName: "TierSubtitle"; visible: false }
                }
            }

            Grid {
                columns: ending_page.wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 22
                width: parent.width
            Panel {
                objectName: "BiographyPanel"
                width: ending_page.block_width
                height: bioMargin.height + 40
                opacity: screen.layer_alpha[1]
                Item {
                    id: bioMargin
                    objectName: "BioMargin"
                    x: 24; y: 20
                    width: parent.width - 48
                    height: Math.min(bioText.implicitHeight, ending_page.wide ? 520 : 300)
                    Flickable {
                        anchors.fill: parent
                        contentHeight: bioText.implicitHeight
                        clip: true
                        BodyText {
                            id: bioText
                            objectName: "BioText"
                            width: parent.width
                            visible: screen.body_text.length > 0
                            text: screen.body_text
                            font.pixelSize: 26
                            lineHeight: 40
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }
            }

            Column {
                width: ending_page.block_width
                spacing: 22
            Panel {
                id: card
                objectName: "SettlementCard"
                width: parent.width
                height: settlementVBox.height + 40
                opacity: screen.layer_alpha[2]
                Column {
                    id: settlementVBox
                    objectName: "SettlementVBox"
                    x: 24; y: 20
                    width: parent.width - 48
                    spacing: 12
                    Row {
                        objectName: "SandRow"
                        spacing: 12
                        height: 52
                        Image { objectName: "SandIcon"; source: screen.sand_icon_url; width: 44; height: 44
                                anchors.verticalCenter: parent.verticalCenter; fillMode: Image.PreserveAspectFit }
                        Text {
                            id: sandLabel
                            objectName: "SandLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "轮回沙 +" + screen.sand_text
                            color: screen.sand_color
                            // Pale gold on paper needs an ink edge to be read.
                            style: ending_page.ink_theme ? Text.Outline : Text.Normal
                            styleColor: ending_page.ink
                            font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 30
                        }
                        Text {
                            id: claimLink
                            objectName: "SandClaimLink"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: screen.claim_link_visible
                            text: "领取"
                            font.family: UiFonts.body_family; font.pixelSize: 24; font.underline: true
                            color: linkArea.pressed ? ending_page.tone("danger_border", UiTheme.tones.gold_soft) : ending_page.gold
                            MouseArea {
                                id: linkArea
                                objectName: "SandClaimLinkTouch"
                                x: -110; y: -16; width: 200; height: 66
                                cursorShape: Qt.PointingHandCursor
                                onClicked: screen.open_claim("manual")
                            }
                        }
                    }
                    Row {
                        objectName: "ScoreRow"
                        spacing: 18
                        Text { objectName: "PercentileLabel"; text: screen.percentile_text; color: ending_page.tone("secondary_text", UiTheme.tones.caption)
                               font.family: UiFonts.body_family; font.pixelSize: 22; anchors.verticalCenter: parent.verticalCenter }
                        Text { objectName: "ScoreLabel"; text: screen.score_text; color: ending_page.ink
                               font.family: UiFonts.body_family; font.pixelSize: 24; anchors.verticalCenter: parent.verticalCenter }
                        Text { objectName: "GradeLabel"; text: screen.grade_text; color: screen.grade_color
                               style: ending_page.ink_theme ? Text.Outline : Text.Normal; styleColor: ending_page.ink
                               font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 40 }
                    }
                    FlowBox { objectName: "KeyTagsFlow"; width: parent.width; h_spacing: 8; v_spacing: 8
                              visible: screen.key_tag_pills.length > 0
                              Pills { model: screen.key_tag_pills } }
                    FlowBox { objectName: "KeyPossessionsFlow"; width: parent.width; h_spacing: 8; v_spacing: 8
                              visible: screen.key_possession_pills.length > 0
                              Pills { model: screen.key_possession_pills } }
                    BodyText { objectName: "CommentLabel"; width: parent.width; text: screen.comment_text
                               font.pixelSize: 22; lineHeight: 34; color: ending_page.tone("primary_text", UiTheme.tones.ending_text) }
                    Button { objectName: "ShareButton"; visible: false; enabled: false }
                }
            }

            Item {
                objectName: "MarginContainer"
                width: parent.width
                height: 72
                opacity: screen.layer_alpha[3]
                Row {
                    objectName: "ButtonBar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 20
                    ScreenButton { objectName: "BioButton"; width: (ending_page.block_width - 20) / 2; text: "生平传记"; onClicked: screen.open_bio() }
                    ScreenButton { objectName: "FatePossessionsButton"; width: (ending_page.block_width - 20) / 2; text: "命格所持"; onClicked: screen.open_fate() }
                }
            }

            Item {
                objectName: "Restart"
                width: parent.width
                height: 80
                opacity: screen.layer_alpha[4]
                ScreenButton {
                    objectName: "RestartButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 420)
                    text: screen.restart_caption
                    tone: ending_page.gold
                    onClicked: screen.leave()
                }
            }
            }
            }
        }
    }

    Item { objectName: "EndingTextPanel"; visible: false; Text { objectName: "EndingText"; visible: false } }
    Item { objectName: "TagsPanel"; visible: false }
    Item { objectName: "PossessionsPanel"; visible: false }

    // The reading modals and the claim stand opaque over a scrim dark enough
    // that the screen behind cannot be read between their lines.
    readonly property color modal_scrim: UiTheme.tones.scrim
    readonly property color modal_fill: ink_theme ? UiTheme.color("background") : UiTheme.tones.ending_modal

    // --- the biography modal ---
    Rectangle {
        id: bioOverlay
        objectName: "BioOverlay"
        anchors.fill: parent
        visible: screen.bio_open
        color: ending_page.modal_scrim
        MouseArea { anchors.fill: parent; onPressed: screen.close_modals() }
        Panel {
            objectName: "BioPanel"
            anchors.centerIn: parent
            width: screen.bio_modal_width
            height: bioColumn.height + 48
            color: ending_page.modal_fill
            MouseArea { anchors.fill: parent }
            Column {
                id: bioColumn
                x: 24; y: 24
                width: parent.width - 48
                spacing: 14
                Item {
                    width: parent.width; height: 64
                    Row {
                        id: bioTabBar
                        objectName: "BioTabBar"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Repeater {
                            model: ["生平", "行略"]
                            Basic.Button {
                                id: bioTab; required property int index; required property string modelData
                                objectName: "BioTab" + index
                                onPressed: AppContext.play_click()
                                text: modelData
                                height: 52; width: 96
                                font.family: UiFonts.body_family; font.pixelSize: 22
                                onClicked: screen.set_bio_tab(index)
                                contentItem: Text { text: bioTab.text; font: bioTab.font; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                                                    color: screen.bio_tab === bioTab.index ? ending_page.gold : ending_page.muted }
                                background: Rectangle { radius: 8; color: "transparent"; border.width: screen.bio_tab === bioTab.index ? 1 : 0; border.color: ending_page.gold }
                            }
                        }
                    }
                    // Beside the tabs, never over them.
                    ScreenButton { objectName: "BioCloseButton"; anchors.right: parent.right
                                   width: Math.max(96, Math.min(180, parent.width - bioTabBar.width - 16)); height: 64
                                   font.pixelSize: 22; text: "合上"; onClicked: screen.close_modals() }
                }
                Flickable {
                    id: bioScroll
                    objectName: "BioScroll"
                    width: parent.width
                    height: Math.min(Math.max(screen.modal_scroll_min_height, 0), Math.max(bioContent.height, 120))
                    contentHeight: bioContent.height
                    clip: true
                    Connections { target: screen; function onBio_changed() { bioScroll.contentY = 0 } }
                    Column {
                        id: bioContent
                        objectName: "BioContent"
                        width: parent.width
                        spacing: 12
                        Repeater {
                            model: screen.bio_lines
                            delegate: Column {
                                id: bioLine; required property var modelData
                                width: bioContent.width
                                spacing: 4
                                Rectangle { visible: bioLine.modelData.kind === "rule" || bioLine.modelData.kind === "closing"
                                            width: parent.width; height: 1; color: ending_page.ink_theme ? Qt.rgba(ending_page.muted.r, ending_page.muted.g, ending_page.muted.b, 0.4) : UiTheme.tones.ending_rule }
                                Row {
                                    width: parent.width
                                    spacing: 12
                                    visible: bioLine.modelData.kind !== "rule"
                                    Text {
                                        visible: bioLine.modelData.kind === "line" || bioLine.modelData.kind === "row"
                                        width: 86; horizontalAlignment: Text.AlignRight
                                        text: bioLine.modelData.age || ""
                                        color: ending_page.muted; font.family: UiFonts.body_family; font.pixelSize: 20
                                    }
                                    Column {
                                        width: parent.width - ((bioLine.modelData.kind === "line" || bioLine.modelData.kind === "row") ? 98 : 0)
                                        spacing: 4
                                        BodyText {
                                            width: parent.width
                                            visible: text.length > 0
                                            text: bioLine.modelData.text
                                            color: bioLine.modelData.color && bioLine.modelData.color.length > 0 ? bioLine.modelData.color : ending_page.ink
                                            horizontalAlignment: bioLine.modelData.kind === "closing" ? Text.AlignHCenter : Text.AlignLeft
                                            font.pixelSize: bioLine.modelData.kind === "section" || bioLine.modelData.kind === "meta" ? 20
                                                            : bioLine.modelData.kind === "closing" || bioLine.modelData.kind === "detail" ? 22 : 24
                                            lineHeight: font.pixelSize + (bioLine.modelData.kind === "verdict" ? 14 : 12)
                                        }
                                        BodyText {
                                            width: parent.width
                                            visible: (bioLine.modelData.detail || "").length > 0
                                            text: bioLine.modelData.detail || ""
                                            color: ending_page.tone("secondary_text", UiTheme.tones.hint); font.pixelSize: 22; lineHeight: 34
                                        }
                                        FlowBox {
                                            width: parent.width
                                            h_spacing: 6
                                            v_spacing: 4
                                            visible: (bioLine.modelData.chips || []).length > 0
                                            Pills { model: bioLine.modelData.chips || [] }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // --- the fate modal ---
    Rectangle {
        id: fateOverlay
        objectName: "FateOverlay"
        anchors.fill: parent
        visible: screen.fate_open
        color: ending_page.modal_scrim
        MouseArea { anchors.fill: parent; onPressed: screen.close_modals() }
        Panel {
            objectName: "FatePanel"
            anchors.centerIn: parent
            width: screen.fate_modal_width
            height: fateColumn.height + 48
            color: ending_page.modal_fill
            MouseArea { anchors.fill: parent }
            Column {
                id: fateColumn
                x: 24; y: 24
                width: parent.width - 48
                spacing: 14
                Item {
                    width: parent.width; height: 64
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "命格 · 所持 · 道痕"; color: ending_page.gold
                           width: parent.width - fateClose.width - 16; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 18
                           font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28 }
                    ScreenButton { id: fateClose; objectName: "FateCloseButton"; anchors.right: parent.right
                                   width: Math.max(96, Math.min(180, parent.width * 0.3)); height: 64
                                   font.pixelSize: 22; text: "合上"; onClicked: screen.close_modals() }
                }
                Flickable {
                    objectName: "FateScroll"
                    width: parent.width
                    height: Math.min(screen.modal_scroll_min_height, fateContent.height)
                    contentHeight: fateContent.height
                    clip: true
                    Column {
                        id: fateContent
                        width: parent.width
                        spacing: 12
                        Column {
                            objectName: "TagsSection"
                            width: parent.width; spacing: 8
                            Text { text: "命格"; color: ending_page.label; font.family: UiFonts.body_family; font.pixelSize: 20 }
                            FlowBox { id: tagsFlow; objectName: "TagsFlow"; width: parent.width; h_spacing: 8; v_spacing: 8
                                      Pills { id: tagPills; model: screen.tag_pills } }
                        }
                        Column {
                            objectName: "PossessionsSection"
                            width: parent.width; spacing: 8
                            visible: screen.possession_pills.length > 0
                            Text { text: "所持"; color: ending_page.label; font.family: UiFonts.body_family; font.pixelSize: 20 }
                            FlowBox { objectName: "PossessionsFlow"; width: parent.width; h_spacing: 8; v_spacing: 8
                                      Pills { model: screen.possession_pills } }
                        }
                        Column {
                            objectName: "DaoMarksSection"
                            width: parent.width; spacing: 8
                            Text { text: "道痕"; color: ending_page.label; font.family: UiFonts.body_family; font.pixelSize: 20 }
                            // A grid whose pills stretch across their cells.
                            Grid {
                                id: daoMarksFlow
                                objectName: "DaoMarksFlow"
                                width: parent.width
                                columns: 2
                                columnSpacing: 8; rowSpacing: 8
                                Pills {
                                    model: screen.dao_mark_pills
                                    cell_width: (daoMarksFlow.width - (daoMarksFlow.columns - 1) * daoMarksFlow.columnSpacing) / daoMarksFlow.columns
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // --- the entry cover: catches every press until the content is shown ---
    Rectangle {
        objectName: "EntryBlack"
        anchors.fill: parent
        color: "black"
        opacity: screen.cover_alpha
        visible: screen.cover_active
        MouseArea { anchors.fill: parent }
    }

    // --- the sand claim popup ---
    Rectangle {
        objectName: "SandClaimOverlay"
        anchors.fill: parent
        visible: screen.popup_visible
        color: ending_page.modal_scrim
        MouseArea { anchors.fill: parent }
        SolidKitPanel {
            objectName: "SandClaimPanel"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 520)
            height: claimColumn.height + 56
            Column {
                id: claimColumn
                x: 28; y: 28
                width: parent.width - 56
                spacing: 16
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    Image { source: screen.sand_icon_url; width: 46; height: 46; fillMode: Image.PreserveAspectFit }
                    Text { objectName: "SandClaimTotal"; text: screen.total_text; color: ending_page.gold
                           font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 36 }
                }
                Text {
                    objectName: "SandClaimIntro"
                    width: parent.width
                    visible: screen.intro_visible
                    text: "轮回沙已存入，下一世开局可用它启用出身/资质/所持"
                    color: ending_page.label; font.family: UiFonts.body_family; font.pixelSize: 20
                    wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
                }
                Item {
                    objectName: "SandDiceArea"
                    width: 300; height: 216
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image { objectName: "SandDie0"; source: screen.first_die_url; width: 132; height: 132
                            x: 10; y: 30; rotation: screen.first_die_rotation; scale: screen.die_scale
                            fillMode: Image.PreserveAspectFit; smooth: true }
                    Image { objectName: "SandDie1"; source: screen.second_die_url; width: 132; height: 132
                            x: 158; y: 40; rotation: screen.second_die_rotation; scale: screen.die_scale
                            fillMode: Image.PreserveAspectFit; smooth: true }
                    Text { objectName: "SandFloat"; anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom
                           text: screen.float_text; visible: text.length > 0; opacity: screen.float_alpha; color: ending_page.gold
                           font.family: UiFonts.body_family; font.pixelSize: 26; style: Text.Raised; styleColor: UiTheme.tones.shade }
                }
                ScreenButton {
                    objectName: "SandRollButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 420); height: 72
                    font.pixelSize: 25
                    visible: screen.roll_visible
                    enabled: !screen.rolling
                    text: "投掷骰子获取额外轮回沙"
                    onClicked: screen.roll_dice()
                }
                ScreenButton {
                    objectName: "SandDirectClaimButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 420); height: 72
                    font.pixelSize: 25
                    visible: screen.direct_visible
                    enabled: screen.claim_buttons_enabled
                    text: "直接领取  " + screen.total_text
                    onClicked: screen.claim_direct()
                }
                Text {
                    objectName: "SandClaimError"
                    width: parent.width
                    visible: screen.error_text.length > 0
                    text: screen.error_text
                    color: ending_page.tone("danger_border", UiTheme.tones.ending_warning); font.family: UiFonts.body_family; font.pixelSize: 20
                    wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
                }
                Basic.Button {
                    objectName: "SandDoubleClaimButton"
                    onPressed: AppContext.play_click()
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 392; height: 98
                    visible: screen.double_visible
                    opacity: screen.double_alpha
                    enabled: screen.claim_buttons_enabled
                    onClicked: screen.claim_double()
                    background: Image { source: screen.watch_ad_url; fillMode: Image.PreserveAspectFit }
                    contentItem: Text { text: "双倍领取"; color: ending_page.gold; font.family: UiFonts.body_family; font.pixelSize: 24
                                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                                        style: Text.Raised; styleColor: UiTheme.tones.shade }
                }
            }
        }
    }

    // --- a claim notice over the sand line ---
    Text {
        objectName: "SandClaimNotice"
        visible: screen.notice_text.length > 0
        opacity: screen.notice_alpha
        text: screen.notice_text
        color: ending_page.gold
        font.family: UiFonts.body_family; font.pixelSize: 24
        style: Text.Raised; styleColor: UiTheme.tones.shade
        // Centred over the sand line and 10 above it, 16 clear of either edge;
        // read again whenever the text (and so the width) changes.
        x: Math.max(16, Math.min(ending_page.width - width - 16,
                                 sandLabel.mapToItem(ending_page, sandLabel.width / 2, 0).x - width / 2))
        y: Math.max(16, sandLabel.mapToItem(ending_page, 0, 0).y - height - 10)
    }

    // --- the toasts and epic reveals of a fresh settlement, in the layers
    // of their own layouts once those exist; one layer of each is made ---
    Item {
        id: markLayers
        objectName: "EndingToastLayer"
        anchors.fill: parent
        z: 50
        property Item toast_layer: null
        property Item epic_layer: null
        // Not "layer": every Item already has a layer property, which hides a function of that name.
        function made_layer(existing, path) {
            if (existing) return existing
            if (!AppContext.router.has_layout(path)) return null
            const c = Qt.createComponent("qrc:/Xianlu/" + path + ".qml")
            return c.status === Component.Ready ? c.createObject(markLayers, { width: markLayers.width, height: markLayers.height }) : null
        }
        function show_toasts(marks) {
            toast_layer = made_layer(toast_layer, "scenes/ui/DaoMarkToast")
            if (toast_layer && toast_layer.model) toast_layer.model.show_marks(marks)
        }
        function play_epics(marks) {
            epic_layer = made_layer(epic_layer, "scenes/ui/DaoMarkEpicReveal")
            if (epic_layer && epic_layer.model) epic_layer.model.play_queue(marks)
        }
    }

    // --- the settings gear lies above the cover ---
    AudioSettingsOverlay { objectName: "EndingSettingsOverlay"; z: 60 }

}
