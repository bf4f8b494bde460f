pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Xianlu

// The in-run Dao-mark panel: three tabs of unlit marks over a dimmed screen,
// over the controller `model`.
Item {
    id: host
    objectName: "DaoMarkPanelOverlay"
    anchors.fill: parent
    z: 90
    visible: overlay.panel_visible
    readonly property DaoMarkPanelOverlayBase model: overlay
    readonly property bool panel_visible: overlay.panel_visible

    DaoMarkPanelOverlayBase {
        id: overlay
        room: Qt.size(host.width, host.height)
    }

    KitVeil {
        // The dimmed area: a tap outside the panel closes it.
        color: UiTheme.tones.night_veil
        opacity: 0.86
        accepted_buttons: Qt.AllButtons
        onTapped: (button) => { if (button === Qt.LeftButton) overlay.close() }
    }
    Item {
        objectName: "PanelCenter"
        anchors.fill: parent
        BorderImage {
            objectName: "Panel"
            readonly property var panel_style: overlay.panel_style
            anchors.centerIn: parent
            width: overlay.panel_width
            height: vbox.implicitHeight + 64
            source: AppContext.asset_url(panel_style.texture)
            border.left: panel_style.texture_margin_left
            border.top: panel_style.texture_margin_top
            border.right: panel_style.texture_margin_right
            border.bottom: panel_style.texture_margin_bottom
            // The frame's middle lets the screen through; the lines need a calm ground.
            DaoMarkGround { id: ground }
            MouseArea {
                // The panel stops presses from reaching the dimmed area.
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }
            Item {
                objectName: "PanelMargin"
                anchors.fill: parent
                anchors.margins: 32
                Column {
                    id: vbox
                    objectName: "PanelVBox"
                    width: parent.width
                    spacing: 14
                    Item {
                        objectName: "Header"
                        width: parent.width
                        height: close_button.height
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "道痕"
                            color: ground.title_ink
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: UiTypography.scaled(30)
                        }
                        KitButton {
                            id: close_button
                            objectName: "CloseButton"
                            anchors.right: parent.right
                            text: "合上"
                            focusPolicy: Qt.NoFocus
                            metric: "ChoiceCompactButton"
                            least_size: Qt.size(160, UiButtonMetrics.CHOICE_COMPACT_HEIGHT)
                            font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                            onClicked: overlay.close()
                        }
                    }
                    Row {
                        objectName: "TabRow"
                        spacing: 10
                        anchors.horizontalCenter: parent.horizontalCenter
                        Repeater {
                            model: [["origin", "出身"], ["reachable", "此生可达"], ["unlit", "未点亮"]]
                            KitButton {
                                id: tab
                                required property var modelData
                                objectName: "Tab_" + modelData[0]
                                text: modelData[1]
                                focusPolicy: Qt.NoFocus
                                width: (overlay.panel_width - 64 - 20) / 3
                                contentItem: Text {
                                    text: tab.text
                                    font: tab.font
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    color: (overlay.active_tab === tab.modelData[0] || tab.pressed) ? ground.title_ink : ground.muted_ink
                                }
                                metric: "ChoiceCompactButton"
                                // Its width is its third of the row; the metric gives its height.
                                least_size: Qt.size(0, UiButtonMetrics.CHOICE_COMPACT_HEIGHT)
                                font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                                onClicked: overlay._on_tab_pressed(modelData[0])
                            }
                        }
                    }
                    Text {
                        id: hint
                        objectName: "Hint"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: overlay.hint
                        color: ground.line_ink
                        font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                        font.family: UiTypography.tag_family
                    }
                    Flickable {
                        id: scroll
                        objectName: "Scroll"
                        width: parent.width
                        height: overlay.list_height
                        clip: true
                        flickableDirection: Flickable.VerticalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        contentHeight: list.height
                        Column {
                            id: list
                            objectName: "List"
                            width: scroll.width
                            spacing: 10
                            DaoMarkRows { model: overlay.rows; column: list; scroll_area: scroll }
                        }
                        Connections { target: overlay; function onScroll_reset() { scroll.contentY = 0 } }
                        Text {
                            id: empty_label
                            visible: overlay.list_empty
                            anchors.centerIn: parent
                            text: "这一签下暂时没有可看的道痕。"
                            color: ground.line_ink
                            font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                            font.family: UiTypography.tag_family
                        }
                    }
                }
            }
        }
    }
}
