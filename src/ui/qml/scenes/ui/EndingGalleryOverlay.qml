pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The gallery of every ending type over the past lives: pills by category,
// a grid of unlocked tiles (thumbnail, title, "那一世" and "图鉴") and locked
// ones, and the way back, over the view-model `model` the screen hands in;
// a tile's art opens in the viewer over it. Closing only hides it.
Item {
    id: gallery_page
    objectName: "EndingGalleryOverlay"
    anchors.fill: parent
    visible: model.shown
    required property EndingGalleryOverlayBase model

    readonly property color gold: model.GOLD

    // What the grid shows, so the visible tiles' thumbnails come first.
    Binding { target: gallery_page.model; property: "view_top"; value: grid_scroll.contentY }
    Binding { target: gallery_page.model; property: "view_height"; value: grid_scroll.height }
    Binding { target: gallery_page.model; property: "grid_columns"; value: grid.columns }
    Binding { target: gallery_page.model; property: "row_pitch"; value: gallery_page.model.tile_height + grid.spacing }
    Binding { target: gallery_page.model; property: "page_width"; value: gallery_page.width }

    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(w) { w.accepted = true } }
    Rectangle { anchors.fill: parent; color: UiTheme.tones.gallery_ground }
    Image {
        anchors.fill: parent
        source: AppContext.asset_url("assets/ui/backgrounds/bg_past_lives_nebula.png")
        fillMode: Image.PreserveAspectCrop
    }
    FactionBackground {
        objectName: "GalleryFactionBackground"
        anchors.fill: parent
        source: gallery_page.model.faction_background_url
        glow_tint: gallery_page.model.glow_tint
        beam_tint: gallery_page.model.beam_tint
        visible: String(gallery_page.model.faction_background_url) !== ""
        opacity: 0.85
    }
    FactionFxLayer {
        id: gallery_fx
        objectName: "GalleryFxLayer"
        anchors.fill: parent
        Connections { target: gallery_page.model; function onFx_faction_applied(faction) { gallery_fx.apply_faction(faction) } }
    }

    Column {
        id: head
        x: 24
        y: Math.max(28, gallery_page.height * 0.035)
        width: gallery_page.width - 48
        spacing: 12
        KitLabel {
            objectName: "GalleryTitle"
            theme_variation: "SceneTitleLabel"
            // The gallery is drawn on the night sky in both themes.
            color: gallery_page.gold
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: UiTypography.scaled(40)
            text: gallery_page.model.title
        }
        Flow {
            id: pills
            objectName: "GalleryPills"
            width: parent.width
            spacing: 20
            Repeater {
                model: gallery_page.model.pills
                delegate: AbstractButton {
                    required property var modelData
                    id: pill
                    objectName: "Pill_" + modelData.id
                    onPressed: AppContext.play_click()
                    height: Math.max(56, label.implicitHeight)
                    width: label.implicitWidth + 8
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    background: null
                    contentItem: Text { // qmllint disable deferred-property-id
                        id: label
                        text: pill.modelData.text
                        color: pill.modelData.selected ? gallery_page.gold : (parent.hovered ? UiTheme.tones.white_78 : UiTheme.tones.white_62)
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(UiTypography.PANEL_TITLE)
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    onClicked: gallery_page.model.select_category(modelData.id)
                }
            }
        }
        KitLabel {
            objectName: "GalleryEmptyHint"
            theme_variation: "HintLabel"
            width: parent.width
            visible: gallery_page.model.empty_hint_visible
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: "尚无图鉴入册——去走完一世，让这一格亮起。"
        }
    }

    Flickable {
        id: grid_scroll
        objectName: "GalleryScroll"
        x: 24
        y: head.y + head.height + 14
        width: gallery_page.width - 48
        height: back.y - y - 16
        contentHeight: grid.height + 8
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Grid {
            id: grid
            objectName: "GalleryGrid"
            x: 14
            columns: 4
            spacing: 18
            Repeater {
                model: gallery_page.model.tile_model
                delegate: Rectangle {
                    id: tile
                    required property var model
                    objectName: "Tile_" + tile.model.type
                    width: gallery_page.model.tile_width
                    height: gallery_page.model.tile_height
                    radius: 4
                    color: UiTheme.tones.night_lacquer
                    border.width: 1
                    border.color: tile.model.unlocked ? UiTheme.tones.gallery_tile_rim : UiTheme.tones.gallery_tile_rim_locked
                    clip: true

                    GalleryThumb {
                        objectName: "Thumb"
                        anchors.fill: parent
                        visible: tile.model.unlocked
                        image: tile.model.thumb
                    }
                    // Unlocked: the title over a dark band, the two links below.
                    Rectangle {
                        visible: tile.model.unlocked
                        width: parent.width; height: 76
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: UiTheme.tones.gallery_fade_top }
                            GradientStop { position: 1.0; color: UiTheme.tones.clear }
                        }
                    }
                    Text {
                        objectName: "TileTitle"
                        visible: tile.model.unlocked
                        x: 6; y: 8
                        width: parent.width - 12
                        text: tile.model.title
                        color: gallery_page.gold
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(24)
                        style: Text.Raised
                        styleColor: UiTheme.tones.shade
                    }
                    Rectangle {
                        visible: tile.model.unlocked
                        anchors.bottom: parent.bottom
                        width: parent.width; height: 92
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: UiTheme.tones.clear }
                            GradientStop { position: 1.0; color: UiTheme.tones.gallery_fade_foot }
                        }
                    }
                    Row {
                        visible: tile.model.unlocked
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 10
                        spacing: 28
                        Repeater {
                            model: [{ name: "LifeLink", text: "那一世", on: tile.model.life_enabled,
                                      tip: tile.model.life_tooltip },
                                    { name: "ArtLink", text: "图鉴", on: tile.model.art_enabled, tip: "全屏看图" }]
                            delegate: AbstractButton {
                                id: link
                                required property var modelData
                                required property int index
                                objectName: modelData.name
                                onPressed: AppContext.play_click()
                                text: modelData.text
                                enabled: modelData.on
                                hoverEnabled: true
                                focusPolicy: Qt.NoFocus
                                background: null
                                contentItem: Text {
                                    text: link.text
                                    color: gallery_page.gold
                                    opacity: parent.enabled ? 1 : 0.4
                                    font.family: UiFonts.body_family
                                    font.pixelSize: UiTypography.scaled(22)
                                }
                                KitToolTip { shown: host_hovered; text: link.modelData.tip; delay: 400 }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                DragScroll.area: grid_scroll
                                onClicked: index === 0 ? gallery_page.model.open_life(tile.model.index)
                                                       : gallery_page.model.open_art(tile.model.index)
                            }
                        }
                    }
                    // Locked: the name and "未解锁".
                    Column {
                        visible: !tile.model.unlocked
                        anchors.centerIn: parent
                        width: parent.width - 16
                        spacing: 8
                        Text {
                            objectName: "LockedName"
                            width: parent.width
                            text: tile.model.title
                            color: UiTheme.tones.white_55
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(26)
                        }
                        Text {
                            width: parent.width
                            text: "未解锁"
                            color: UiTheme.tones.white_30
                            horizontalAlignment: Text.AlignHCenter
                            font.family: UiFonts.body_family
                            font.pixelSize: UiTypography.scaled(18)
                        }
                    }
                }
            }
        }
    }
    Connections {
        target: gallery_page.model
        function onScroll_to_top() { grid_scroll.contentY = 0 }
    }

    KitButton {
        id: back
        objectName: "GalleryReturnButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: gallery_page.height - height - Math.max(24, gallery_page.height * 0.03)
        text: "返回"
        minimum_size: Qt.size(174, 64)
        font.pixelSize: UiTypography.scaled(UiTypography.BUTTON)
        skin: "cloud"
        onClicked: gallery_page.model.close()
        KitToolTip { shown: host_hovered; text: "返回前世回顾"; delay: 500 }
    }

    // A tile's art, full screen; its back button removes it.
    Repeater {
        model: gallery_page.model.art_open ? 1 : 0
        delegate: EndingArtViewer {
            z: 120
            pages: gallery_page.model.art_pages
            start_index: 0
            onClosed: gallery_page.model.close_art()
        }
    }
}
