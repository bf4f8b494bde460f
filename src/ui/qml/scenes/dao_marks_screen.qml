pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Xianlu

// The Dao marks screen: five orbs, the sand counter, the tier block with the
// rank and the gallery, the next unlock with its track, and the detail
// overlay with one list of mark cards, over the view-model `model`.
Item {
    id: dao_marks_page
    objectName: "DaoMarksScreen"
    focus: true
    readonly property DaoMarksScreen model: screen

    DaoMarksScreen {
        id: screen
        room: Qt.size(dao_marks_page.width, dao_marks_page.height)
        page_shown: dao_marks_page.visible && dao_marks_page.Window.window !== null
        art_viewer: art_viewer.model
    }
    // The developer console refreshes the screen by these names.
    function _hide_detail() { screen._hide_detail() }
    function _refresh() { screen._refresh() }

    // Night blue and gold by default; paper, ink and cinnabar on the ink theme.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink_theme ? UiTheme.color("accent") : UiTheme.tones.gold
    readonly property color dim: ink_theme ? UiTheme.color("secondary_text") : UiTheme.tones.white_62
    readonly property color text_main: ink_theme ? UiTheme.color("primary_text") : UiTheme.tones.silk_warm
    readonly property color text_soft: ink_theme ? UiTheme.color("primary_text") : UiTheme.tones.setup_text
    readonly property color box_fill: ink_theme ? UiTheme.color("background") : UiTheme.tones.marks_box
    readonly property color box_border: ink_theme ? UiTheme.color("primary_text") : UiTheme.tones.board_gold_45
    // Words in a colour of their own (tier, axis) take an edge that parts them from the ground.
    readonly property color text_edge: ink_theme ? UiTheme.tones.text_edge_light : UiTheme.tones.text_edge_dark

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: dao_marks_page.ink_theme ? UiTheme.tones.marks_paper_top : UiTheme.tones.marks_sky_top }
            GradientStop { position: 0.55; color: dao_marks_page.ink_theme ? UiTheme.tones.marks_paper_mid : UiTheme.tones.marks_sky_mid }
            GradientStop { position: 1.0; color: dao_marks_page.ink_theme ? UiTheme.tones.marks_paper_bottom : UiTheme.tones.marks_sky_bottom }
        }
    }

    Item {
        id: orbs_layer
        objectName: "OrbsLayer"
        anchors.fill: parent
        Repeater {
            model: screen.orbs
            DaoMarkOrb {
                required property real orb_x
                required property real orb_y
                required property real alpha
                objectName: "Orb_" + axis
                x: orb_x
                y: orb_y
                opacity: alpha
                onPressed: (which) => screen.open_axis(which)
            }
        }
    }

    // --- the sand counter, top right ---
    Basic.Pane {
        id: counter
        objectName: "PointsCounter"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        opacity: screen.counter_alpha
        padding: 10
        hoverEnabled: true
        // A pane puts its children in its content item: the hover is the pane's own.
        KitToolTip { shown: counter.hovered; text: screen.counter_tooltip }
        background: Rectangle { color: dao_marks_page.box_fill; radius: 10; border.color: dao_marks_page.box_border }
        Row {
            spacing: 12
            Row {
                objectName: "DaoPointsGroup"
                visible: false
                Text { objectName: "PointsValue" }
            }
            Row {
                objectName: "SandGroup"
                spacing: 8
                Image {
                    width: 34; height: 34
                    anchors.verticalCenter: parent.verticalCenter
                    source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                    sourceSize.width: 68; sourceSize.height: 68
                }
                Text {
                    objectName: "SandValue"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.sand_text
                    color: dao_marks_page.gold
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(24)
                }
            }
        }
    }
    Text {
        objectName: "NextRewardHint"
        visible: false
        text: ""
    }

    // --- the next unlock, top centre; a tap shows the track ahead ---
    Rectangle {
        id: unlockBlock
        objectName: "NextUnlockCenter"
        visible: screen.unlock_visible
        opacity: screen.unlock_alpha
        width: Math.min(dao_marks_page.width - 220, 360)
        height: unlockColumn.implicitHeight + 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        radius: 10
        color: dao_marks_page.box_fill
        border.color: dao_marks_page.box_border
        Column {
            id: unlockColumn
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 4
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Item {
                    objectName: "LockIcon"
                    width: 20; height: 24
                    opacity: 1.0
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        x: 4; y: 0; width: 12; height: 14; radius: 6
                        color: "transparent"; border.color: dao_marks_page.gold; border.width: 2.5
                    }
                    Rectangle { x: 0; y: 10; width: 20; height: 14; radius: 3; color: dao_marks_page.gold }
                }
                Text {
                    objectName: "UnlockTitle"
                    text: screen.unlock_title
                    color: dao_marks_page.text_main
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(22)
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, unlockColumn.width - 40)
                }
            }
            Text {
                objectName: "UnlockProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.unlock_progress
                color: dao_marks_page.dim
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.META)
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onPressed: screen.toggle_unlock_track()
        }
    }

    // --- the tier block: icon, tier name, points, rank and the gallery ---
    Column {
        id: tierBlock
        objectName: "TotalProgressCenter"
        opacity: screen.tier_alpha
        width: 300
        x: (dao_marks_page.width - width) / 2
        // Above the fate orb, which sits lowest in the middle.
        readonly property real fate_top: Math.min(dao_marks_page.height * 0.76,
                                                  Math.max(114, screen.return_rect.y - 116)) - 98
        y: Math.round(Math.max(16, Math.min(dao_marks_page.height * 0.30, fate_top - implicitHeight - 12)))
        spacing: 6
        Image {
            objectName: "TierIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84; height: 84
            source: screen.tier_icon.length > 0 ? AppContext.asset_url(screen.tier_icon) : ""
            sourceSize.width: 168; sourceSize.height: 168
        }
        Text {
            objectName: "TierLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: screen.tier_label
            color: dao_marks_page.ink_theme ? Qt.darker(screen.tier_color, 2.0) : screen.tier_color
            style: Text.Outline
            styleColor: dao_marks_page.text_edge
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: UiTypography.scaled(32)
        }
        Text {
            objectName: "ProgressLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: screen.progress_label
            color: dao_marks_page.text_soft
            font.family: UiFonts.body_family
            font.pixelSize: UiTypography.scaled(20)
        }
        Row {
            objectName: "RankRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Text {
                text: "同阶排名"
                color: dao_marks_page.dim
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.META)
            }
            Text {
                objectName: "RankLabel"
                text: screen.rank_label
                color: dao_marks_page.text_main
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(UiTypography.META)
            }
            Text {
                objectName: "BoardLink"
                visible: screen.board_link_visible
                text: "排行榜"
                color: dao_marks_page.gold
                font.underline: true
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.META)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.open_board()
                }
            }
        }
        Text {
            objectName: "GalleryLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.gallery_text
            color: dao_marks_page.gold
            font.underline: true
            font.family: UiFonts.display_family
            font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: screen.open_gallery()
            }
        }
    }

    // --- back to the title ---
    KitCloseButton {
        objectName: "ReturnButton"
        x: screen.return_rect.x
        y: screen.return_rect.y
        width: screen.return_rect.width
        height: screen.return_rect.height
        opacity: screen.counter_alpha
        tip: "返回"
        onClicked: screen.on_return_pressed()
    }

    // --- the track of unlocks ahead: a dark panel that takes no input ---
    Rectangle {
        id: track
        objectName: "UnlockTrackTooltip"
        z: 50
        visible: screen.track_visible
        opacity: screen.track_opacity
        enabled: false
        radius: 8
        color: dao_marks_page.box_fill
        border.color: dao_marks_page.box_border
        width: trackColumn.implicitWidth + 32
        height: trackColumn.implicitHeight + 24
        readonly property point place: screen.place_track(
            Qt.rect(unlockBlock.x, unlockBlock.y, unlockBlock.width, unlockBlock.height), width, height)
        x: place.x
        y: place.y
        Column {
            id: trackColumn
            x: 16; y: 12
            spacing: 6
            Text {
                objectName: "UnlockTrackHeader"
                text: screen.track_header
                color: dao_marks_page.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(20)
            }
            Repeater {
                model: screen.track_lines
                Text {
                    required property string modelData
                    objectName: "UnlockTrackLine"
                    text: modelData
                    color: dao_marks_page.text_soft
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(UiTypography.META)
                }
            }
        }
    }

    // --- one list of marks over a veil ---
    Item {
        id: detail
        objectName: "DetailOverlay"
        anchors.fill: parent
        z: 40
        visible: screen.detail_visible
        KitVeil {
            objectName: "DetailVeil"
            color: UiTheme.tones.night_veil
            opacity: 0.86
            accepted_buttons: Qt.AllButtons
            swallow_wheel: true
            onTapped: screen._hide_detail()
        }
        Item {
            objectName: "DetailCenter"
            anchors.fill: parent
            BorderImage {
                objectName: "DetailPanel"
                anchors.centerIn: parent
                width: screen.detail_width
                height: detailBox.implicitHeight + 60
                source: AppContext.asset_url(screen.panel_style.texture)
                border { left: screen.panel_style.texture_margin_left; top: screen.panel_style.texture_margin_top; right: screen.panel_style.texture_margin_right; bottom: screen.panel_style.texture_margin_bottom }
                // The frame's middle lets the screen through; the lines need a calm ground.
                DaoMarkGround {}
                MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
                Item {
                    objectName: "DetailMargin"
                    anchors.fill: parent
                    Column {
                        id: detailBox
                        objectName: "DetailVBox"
                        width: screen.list_width
                        x: (parent.width - width) / 2
                        y: 30
                        spacing: 12
                        Item { width: 1; height: 8 }
                        Text {
                            objectName: "DetailTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: screen.detail_title
                            color: dao_marks_page.ink_theme ? Qt.darker(screen.detail_title_color, 2.4) : screen.detail_title_color
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: UiTypography.scaled(30)
                        }
                        Text {
                            objectName: "DetailProgress"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: screen.detail_subtitle
                            color: dao_marks_page.ink_theme ? Qt.darker(screen.detail_subtitle_color, 2.0) : screen.detail_subtitle_color
                            style: Text.Outline
                            styleColor: dao_marks_page.text_edge
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: UiTypography.scaled(24)
                        }
                        Flow {
                            objectName: "PointFilterRow"
                            visible: screen.filter_visible
                            width: parent.width
                            spacing: 14
                            Repeater {
                                model: screen.filter_pills
                                Basic.Button {
                                    id: pill
                                    required property var modelData
                                    objectName: "FilterPill_" + pill.modelData.points
                                    onPressed: AppContext.play_click()
                                    flat: true
                                    padding: 2
                                    leftPadding: 4
                                    rightPadding: 4
                                    focusPolicy: Qt.NoFocus
                                    hoverEnabled: true
                                    height: Math.max(56, implicitHeight)
                                    text: pill.modelData.text
                                    readonly property bool active: pill.modelData.active
                                    KitToolTip { shown: host_hovered && pill.modelData.tooltip.length > 0; text: pill.modelData.tooltip }
                                    background: Item {}
                                    contentItem: Text {
                                        text: pill.text
                                        font.underline: true
                                        font.family: UiFonts.display_family
                                        font.bold: true
                                        font.pixelSize: UiTypography.scaled(UiTypography.PANEL_TITLE - 6)
                                        verticalAlignment: Text.AlignVCenter
                                        color: dao_marks_page.ink_theme
                                               ? (pill.active ? dao_marks_page.gold : pill.hovered ? dao_marks_page.text_main : dao_marks_page.dim)
                                               : pill.active ? (pill.hovered ? Qt.lighter(UiTheme.tones.gold, 1.15) : UiTheme.tones.gold)
                                                             : (pill.hovered ? UiTheme.tones.white_85 : UiTheme.tones.white_62)
                                    }
                                    onClicked: screen.select_filter(pill.modelData.points)
                                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                                }
                            }
                        }
                        Flickable {
                            id: detailScroll
                            objectName: "DetailScroll"
                            width: parent.width
                            height: screen.list_height
                            clip: true
                            flickableDirection: Flickable.VerticalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            contentHeight: Math.max(detailList.height, emptyHint.visible ? emptyHint.height : 0)
                            Column {
                                id: detailList
                                objectName: "DetailList"
                                width: detailScroll.width
                                spacing: 10
                                DaoMarkRows { model: screen.rows; column: detailList; scroll_area: detailScroll }
                            }
                            Connections { target: screen; function onDetail_scroll_reset() { detailScroll.contentY = 0 } }
                            Text {
                                id: emptyHint
                                objectName: "DetailEmptyHint"
                                visible: screen.list_empty
                                width: parent.width
                                topPadding: 40
                                horizontalAlignment: Text.AlignHCenter
                                text: screen.empty_hint
                                color: dao_marks_page.dim
                                font.family: UiFonts.body_family
                                font.pixelSize: UiTypography.scaled(22)
                            }
                        }
                        KitCloseButton {
                            objectName: "CloseDetailButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            onClicked: screen._hide_detail()
                        }
                    }
                }
            }
        }
    }

    // The leaderboard over the screen, made afresh each time it opens.
    Repeater {
        model: screen.board_open ? 1 : 0
        delegate: DaohenBoardOverlay {
            z: 100
            tier_index: screen.board_tier
            my_progress: screen.board_progress
            my_points: screen.board_points
            onClosed: screen.close_board()
        }
    }

    // The epic marks' art, over the detail list and the boards.
    DaoMarkArtViewer { id: art_viewer; z: 120 }

    // --- the entry veil: black, swallowing every press until the entry ends ---
    Rectangle {
        objectName: "EntryBlack"
        anchors.fill: parent
        z: 200
        color: "black"
        opacity: screen.veil_alpha
        visible: screen.veil_blocking
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
}
