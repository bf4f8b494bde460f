pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The past lives: lifetime statistics, the stars of the best lives over the
// faction's background and ambience, and the bar of review, gallery and a
// random life; the list of every archived life and the gallery open over it.
// The page binds to its view-model `model`.
Item {
    id: past_lives_page
    objectName: "PastLivesScreen"
    focus: true
    readonly property PastLivesScreen model: screen

    PastLivesScreen {
        id: screen
        page_width: past_lives_page.width
        page_height: past_lives_page.height
        on_display: past_lives_page.Window.window !== null
        page_visible: past_lives_page.visible
        band_top_edge: stats.y + Math.max(stats.contentHeight, stats.height)
        band_bottom_edge: bottom_bar.y + action_row.y + review_button.y
    }

    readonly property color gold: screen.GOLD
    // The star field stays dark in both themes; what stands on the theme's
    // panels (the list, the delete question) takes the theme's colours.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color panel_accent: ink_theme ? UiTheme.color("accent") : gold
    readonly property color panel_text: ink_theme ? UiTheme.color("primary_text") : UiTheme.tones.pale_sand
    readonly property real bar_bottom_margin: Math.max(28, height * 0.045)

    // A sort button: gold when its order is the list's, else dim white.
    component SortButton: KitButton {
        id: sortButton
        property string mode
        readonly property bool selected: screen.sort_mode === mode
        theme_variation: "FlatButton"
        contentItem: Text {
            text: sortButton.text
            font.family: UiFonts.body_family
            font.pixelSize: UiTypography.scaled(UiTypography.BUTTON)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            readonly property color dim: past_lives_page.ink_theme ? UiTheme.color("secondary_text") : "white"
            color: sortButton.selected ? (sortButton.hovered ? Qt.lighter(past_lives_page.panel_accent, 1.15) : past_lives_page.panel_accent)
                                   : Qt.rgba(dim.r, dim.g, dim.b, sortButton.hovered ? 0.8 : 0.55)
        }
        onClicked: screen._on_sort_pressed(mode)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: UiTheme.tones.lives_sky_top }
            GradientStop { position: 0.55; color: UiTheme.tones.lives_sky_mid }
            GradientStop { position: 1.0; color: UiTheme.tones.lives_sky_bottom }
        }
    }
    Image {
        anchors.fill: parent
        source: AppContext.asset_url("assets/ui/backgrounds/bg_past_lives_nebula.png")
        fillMode: Image.PreserveAspectCrop
        opacity: 0.55
    }
    FactionBackground {
        objectName: "FactionBackground"
        anchors.fill: parent
        source: screen.background_url
        glow_tint: screen.glow_tint
        beam_tint: screen.beam_tint
        opacity: screen.background_alpha
        visible: opacity > 0 && screen.faction !== ""
    }
    FactionFxLayer {
        id: faction_fx
        objectName: "FactionFxLayer"
        anchors.fill: parent
        Connections { target: screen; function onFx_faction_applied(faction) { faction_fx.apply_faction(faction) } }
    }

    Column {
        id: title_stack
        objectName: "TitleStack"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(70, past_lives_page.height * 0.075)
        spacing: 6
        opacity: screen.title_alpha
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "前世回顾"
            color: past_lives_page.gold
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: UiTypography.scaled(46)
            style: Text.Raised
            styleColor: UiTheme.tones.shade_soft
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "一世一星 · 照见来路"
            color: UiTheme.tones.lives_motto
            font.family: UiFonts.body_family
            font.pixelSize: UiTypography.scaled(20)
        }
    }

    Text {
        id: stats
        objectName: "StatsText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: title_stack.bottom
        anchors.topMargin: Math.max(20, past_lives_page.height * 0.03)
        width: Math.min(past_lives_page.width - 48, 660)
        opacity: screen.stats_alpha
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.35
        color: UiTheme.tones.pale_sand
        font.family: UiFonts.body_family
        font.pixelSize: UiTypography.scaled(UiTypography.BODY + 2)
        text: screen.stats_markup
        onContentHeightChanged: Qt.callLater(screen._position_stars, -1, -1) // qmllint disable type
    }

    Item {
        id: stars_layer
        objectName: "StarsLayer"
        anchors.fill: parent
        Repeater {
            model: screen.stars
            delegate: PastLivesStar {
                required property var modelData
                required property int index
                objectName: "Star_" + index
                record: modelData
                frame: screen.star_frames[index]
                entry_alpha: screen.star_alphas[index] !== undefined ? screen.star_alphas[index] : 1
                onActivated: function(i) { screen._on_star_pressed(i) }
            }
        }
    }

    Item {
        id: bottom_bar
        objectName: "BottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: past_lives_page.bar_bottom_margin
        height: action_row.height
        opacity: screen.bar_alpha
        Row {
            id: action_row
            objectName: "ActionRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            KitButton {
                id: review_button
                objectName: "ReviewButton"
                text: "前尘名录"
                minimum_size: Qt.size(184, 64)
                skin: "cloud"
                onClicked: screen._on_review_pressed()
                KitToolTip { shown: host_hovered; text: "翻阅每一世的记录"; delay: 500 }
            }
            KitButton {
                objectName: "GalleryButton"
                text: "结局图鉴"
                minimum_size: Qt.size(184, 64)
                skin: "cloud"
                onClicked: screen._on_gallery_pressed()
                KitToolTip { shown: host_hovered; text: "看过的结局与留下的画"; delay: 500 }
            }
            KitButton {
                objectName: "RandomLifeButton"
                text: "随缘一世"
                minimum_size: Qt.size(184, 64)
                enabled: screen.random_enabled
                skin: "cloud"
                onClicked: screen._on_random_life_pressed()
                KitToolTip { shown: host_hovered; text: screen.random_tooltip; delay: 500 }
            }
        }
    }
    Connections {
        target: review_button
        function onYChanged() { Qt.callLater(screen._position_stars, -1, -1) } // qmllint disable type
    }

    KitButton {
        objectName: "ReturnButton"
        // A bare caption in the ink theme's cinnabar is lost on the night sky.
        theme_variation: past_lives_page.ink_theme ? "ChoiceMiniButton" : "FlatButton"
        x: 20; y: 20; z: 5
        text: "‹ 返回"
        onClicked: screen._on_return_pressed()
    }

    // The list of every archived life.
    Item {
        id: list_overlay
        objectName: "ListOverlay"
        anchors.fill: parent
        z: 40
        visible: screen.list_visible
        KitVeil {
            objectName: "ListVeil"
            color: UiTheme.tones.shade
            accepted_buttons: Qt.AllButtons
            swallow_wheel: true
            onTapped: screen._on_close_list_pressed()
        }
        SolidKitPanel {
            id: list_panel
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 500 + 64 + 24)
            // A row: the life's button and its delete icon beside it, both inside the panel.
            readonly property real row_width: Math.min(500, width - 48 - 24)
            height: Math.min(parent.height - 96, 980)
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
            Column {
                id: list_head
                x: 24; y: 22
                width: parent.width - 48
                spacing: 12
                Text {
                    width: parent.width
                    text: "前尘名录"
                    color: past_lives_page.panel_accent
                    horizontalAlignment: Text.AlignHCenter
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(32)
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 24
                    SortButton { objectName: "SortRecentButton"; mode: "recent"; text: "按时间" }
                    SortButton { objectName: "SortRealmButton"; mode: "realm"; text: "按境界" }
                }
            }
            Flickable {
                id: list_scroll
                objectName: "ListScroll"
                x: (parent.width - width) / 2
                y: list_head.y + list_head.height + 14
                width: list_panel.row_width + 24
                height: parent.height - y - close_list.height - 40
                contentHeight: list_vbox.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Column {
                    id: list_vbox
                    objectName: "ListVBox"
                    width: list_panel.row_width
                    spacing: 10
                    Text {
                        objectName: "ListEmptyLabel"
                        visible: screen.list_model.count === 0
                        width: parent.width
                        height: visible ? 80 : 0
                        text: "尚无前世记录。"
                        color: UiTheme.color("secondary_text")
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(22)
                    }
                    Repeater {
                        model: screen.list_model
                        delegate: Row {
                            required property var model
                            required property int index
                            id: listRow
                            objectName: "ListRow_" + index
                            spacing: 10
                            height: 72
                            KitButton {
                                id: view_button
                                objectName: "ViewButton"
                                readonly property real fit_width: list_panel.row_width - 64 - 10
                                width: fit_width
                                height: 72
                                text: listRow.model.text
                                metric: "ChoiceCompactButton"
                                least_size: Qt.size(fit_width, 72)
                                font.pixelSize: UiTypography.BODY
                                DragScroll.area: list_scroll
                                contentItem: Text {
                                    text: view_button.text
                                    elide: Text.ElideRight
                                    color: past_lives_page.ink_theme ? UiTheme.color("primary_text") : UiTheme.tones.silk_pale
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: Text.AlignHCenter
                                    font.family: UiFonts.body_family
                                    font.pixelSize: UiTypography.scaled(UiTypography.BODY)
                                }
                                onClicked: screen._on_row_pressed(listRow.index)
                                KitToolTip { shown: host_hovered; text: listRow.model.text; delay: 500 }
                            }
                            AbstractButton {
                                id: delete_button
                                objectName: "DeleteButton"
                                onPressed: AppContext.play_click()
                                width: 64
                                height: 72
                                background: null
                                hoverEnabled: true
                                contentItem: Image {
                                    source: AppContext.asset_url("assets/ui/buttons/ui_button_delete_save.png")
                                    width: 52; height: 52
                                    sourceSize.width: 52; sourceSize.height: 52
                                    fillMode: Image.PreserveAspectFit
                                    opacity: 0.92
                                }
                                onClicked: screen._on_delete_pressed(listRow.model.id)
                                DragScroll.area: list_scroll
                                KitToolTip { shown: host_hovered; text: "删除前世记录"; delay: 500 }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }
            }
            KitButton {
                id: close_list
                objectName: "CloseListButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                text: "合上名录"
                skin: "cloud"
                onClicked: screen._on_close_list_pressed()
            }
        }
        Connections {
            target: screen
            function onList_scroll_to_top() {
                list_scroll.contentY = 0
                Qt.callLater(function() { list_scroll.contentY = 0 }) // qmllint disable type
            }
        }
    }

    // Deleting a life asks once.
    Item {
        objectName: "DeleteConfirm"
        anchors.fill: parent
        z: 45
        visible: screen.delete_confirm_visible
        Rectangle {
            anchors.fill: parent
            color: UiTheme.tones.shade_deep
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        }
        SolidKitPanel {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 520)
            height: confirm_column.implicitHeight + 56
            Column {
                id: confirm_column
                x: 28; y: 28
                width: parent.width - 56
                spacing: 16
                Text {
                    width: parent.width
                    text: "删除前世记录"
                    color: past_lives_page.panel_accent
                    horizontalAlignment: Text.AlignHCenter
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(30)
                }
                Text {
                    objectName: "DeleteConfirmText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: past_lives_page.panel_text
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(21)
                    text: screen.pending_delete_text + "\n此世的记录将从名录与星河中抹去，无法找回。"
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 24
                    KitButton {
                        objectName: "DeleteConfirmButton"
                        text: "抹去"
                        metric: "DialogButton"
                        onClicked: screen._on_delete_confirmed()
                    }
                    KitButton {
                        objectName: "DeleteCancelButton"
                        text: "留下"
                        metric: "DialogButton"
                        onClicked: screen._on_delete_cancelled()
                    }
                }
            }
        }
    }

    // The gallery, made on its button's first press and kept, hidden, once
    // closed (a Repeater: Qt 6.4's Loader does not make a bound component).
    Repeater {
        model: screen.gallery !== null ? 1 : 0
        delegate: EndingGalleryOverlay {
            z: 60
            model: screen.gallery
        }
    }

    // The black veil of the entry: catches every press until the entry ends.
    Rectangle {
        objectName: "EntryBlack"
        anchors.fill: parent
        z: 100
        color: "black"
        opacity: screen.entry_veil_alpha
        visible: !screen.entry_finished
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
    }
}
