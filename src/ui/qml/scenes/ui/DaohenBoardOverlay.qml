pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Xianlu

// The leaderboard panel: three tabs, the player's rank, the top rows, the
// pinned line about the player and the platform's own page, over its
// view-model `model`. It asks to go with `closed`; its holder removes it.
Item {
    id: board_page
    objectName: "DaohenBoardOverlay"
    anchors.fill: parent
    signal closed()
    property alias tier_index: board.tier_index
    property alias my_progress: board.my_progress
    property alias my_points: board.my_points
    property alias load_timeout_sec: board.load_timeout_sec
    readonly property DaohenBoardModel model: board

    DaohenBoardModel {
        id: board
        onClosed: board_page.closed()
    }

    readonly property color gold: UiTheme.tones.board_gold
    readonly property color dim: UiTheme.tones.white_62
    readonly property real panel_width: Math.max(320, Math.min(width - 48, 640))
    readonly property real list_height: Math.max(300, Math.min(height - 500, 640))

    KitVeil {
        objectName: "BoardVeil"
        color: UiTheme.tones.veil_dark
        accepted_buttons: Qt.AllButtons
        swallow_wheel: true
        onTapped: board.close()
    }

    BorderImage {
        objectName: "BoardPanel"
        anchors.centerIn: parent
        width: board_page.panel_width
        height: content.implicitHeight + 24 + 32
        source: AppContext.asset_url(board.panel_style.texture)
        border { left: board.panel_style.texture_margin_left; top: board.panel_style.texture_margin_top; right: board.panel_style.texture_margin_right; bottom: board.panel_style.texture_margin_bottom }
        // The frame's middle lets the screen through; the lines need a calm ground.
        Rectangle { anchors.fill: parent; anchors.margins: 16; radius: 10; color: UiTheme.tones.night_panel; opacity: 0.94 }
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

        Column {
            id: content
            x: 28
            y: 24
            width: parent.width - 56
            spacing: 8

            Item {
                width: parent.width
                height: 64
                Text {
                    objectName: "BoardTitle"
                    anchors.centerIn: parent
                    text: board.title
                    color: "white"
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: UiTypography.scaled(UiTypography.PANEL_TITLE)
                }
                KitButton {
                    objectName: "BoardCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "关闭"
                    onClicked: board.close()
                    metric: "ChoiceCompactButton"
                    least_size: Qt.size(120, 64)
                }
            }

            Row {
                objectName: "TabRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Repeater {
                    model: board.tabs
                    KitButton {
                        id: tab; required property var modelData
                        objectName: "Tab_" + tab.modelData.id
                        text: tab.modelData.button
                        focusPolicy: Qt.NoFocus
                        onClicked: board.press_tab(tab.modelData.id)
                        metric: "ChoiceCompactButton"
                        least_size: Qt.size(132, 64)
                        contentItem: Text {
                            text: tab.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                            color: board.tab === tab.modelData.id ? board_page.gold : UiTheme.tones.board_tab_idle
                        }
                    }
                }
            }

            Item {
                objectName: "RankRow"
                width: parent.width
                height: Math.max(rankText.implicitHeight, 36)
                Text {
                    id: rankText
                    objectName: "RankLine"
                    x: 40
                    width: parent.width - 80 - refresh.width
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: board.rank_line
                    color: board_page.dim
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(UiTypography.META)
                }
                Text {
                    id: refresh
                    objectName: "RefreshLink"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "刷新"
                    font.underline: true
                    color: board_page.gold
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(UiTypography.META)
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        cursorShape: Qt.PointingHandCursor
                        onClicked: board.press_refresh()
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: UiTheme.tones.board_gold_35 }

            Flickable {
                id: rowsScroll
                objectName: "BoardScroll"
                width: parent.width
                height: board_page.list_height
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentHeight: rowsColumn.height
                Column {
                    id: rowsColumn
                    objectName: "BoardList"
                    width: rowsScroll.width
                    spacing: 8
                    Text {
                        objectName: "BoardListText"
                        visible: board.list_text.length > 0
                        width: parent.width
                        topPadding: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: board.list_text
                        color: board_page.dim
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(UiTypography.META)
                    }
                    Repeater {
                        model: board.row_model
                        Rectangle {
                            id: boardRow; required property var model
                            objectName: "BoardRow"
                            width: rowsColumn.width
                            height: rowLine.implicitHeight + 14
                            radius: 8
                            color: boardRow.model.own ? UiTheme.tones.board_gold_10 : UiTheme.tones.white_045
                            border.width: boardRow.model.own ? 1 : 0
                            border.color: UiTheme.tones.board_gold_72
                            Row {
                                id: rowLine
                                x: 12
                                y: 7
                                width: parent.width - 24
                                spacing: 12
                                Text {
                                    objectName: "RowRank"
                                    width: Math.max(40, implicitWidth)
                                    anchors.verticalCenter: parent.verticalCenter
                                    horizontalAlignment: Text.AlignHCenter
                                    text: boardRow.model.rank_text
                                    color: boardRow.model.rank_color
                                    style: boardRow.model.rank_outline ? Text.Outline : Text.Normal
                                    styleColor: boardRow.model.rank_color
                                    font.family: UiFonts.display_family
                                    font.bold: true
                                    font.pixelSize: UiTypography.scaled(UiTypography.BODY)
                                }
                                Column {
                                    width: parent.width - 40 - 116 - 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        objectName: "RowName"
                                        width: parent.width
                                        elide: Text.ElideRight
                                        text: boardRow.model.name
                                        color: boardRow.model.own ? board_page.gold : "white"
                                        font.family: UiFonts.body_family
                                        font.pixelSize: UiTypography.scaled(UiTypography.BODY)
                                    }
                                    Text {
                                        objectName: "RowPoints"
                                        visible: boardRow.model.points_visible
                                        text: boardRow.model.points_text
                                        color: board_page.dim
                                        font.family: UiFonts.body_family
                                        font.pixelSize: UiTypography.scaled(UiTypography.BADGE)
                                    }
                                }
                                Column {
                                    width: 116
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    Text {
                                        objectName: "RowScore"
                                        width: parent.width
                                        horizontalAlignment: Text.AlignRight
                                        text: boardRow.model.score_text
                                        color: "white"
                                        font.family: UiFonts.body_family
                                        font.pixelSize: UiTypography.scaled(UiTypography.META)
                                    }
                                    Rectangle {
                                        visible: boardRow.model.bar_visible
                                        width: parent.width
                                        height: 4
                                        color: UiTheme.tones.white_10
                                        Rectangle {
                                            objectName: "RowBar"
                                            width: parent.width * boardRow.model.bar
                                            height: parent.height
                                            color: UiTheme.tones.board_gold_85
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "PinnedPanel"
                width: parent.width
                height: pinned.implicitHeight + 20
                color: UiTheme.tones.board_pinned
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: board_page.gold }
                Text {
                    id: pinned
                    objectName: "PinnedText"
                    anchors.centerIn: parent
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: board.pinned_text
                    color: "white"
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                }
            }
            Text {
                objectName: "BoardHint"
                visible: board.hint_visible
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: board.hint
                color: board_page.dim
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.BADGE)
            }
            Text {
                objectName: "OfficialLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "好友榜 · 官方界面"
                font.underline: true
                color: board_page.gold
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: board.open_official()
                }
            }
            Text {
                objectName: "VersionLine"
                visible: board.version_text.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: "版本 " + board.version_text
                color: UiTheme.tones.white_38
                font.family: UiFonts.body_family
                font.pixelSize: UiTypography.scaled(UiTypography.TINY)
            }
        }
    }
}
