import QtQuick
import QtQuick.Controls
import Xianlu

// The fate inventory: every visible tag and possession as pills in a
// scrolling panel over a dimmed screen, sized for its room by the controller
// `model`, which lists the pills, opens and closes it.
Item {
    id: host
    objectName: "FateInventoryOverlay"
    visible: overlay.shown
    readonly property FateInventoryOverlayBase model: overlay

    FateInventoryOverlayBase {
        id: overlay
        room: Qt.size(host.width, host.height)
    }
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color text_main: ink ? UiTheme.tones.ink : UiTheme.tones.silk
    readonly property color text_soft: ink ? UiTheme.tones.ink_umber : UiTheme.tones.ink_faint
    z: 40

    // One pill of a row's list; the Repeater stays out of the row's flow.
    component RowPills: Repeater {
        visible: false
        // Wrapped: an inline component takes no bare delegate.
        delegate: Component {
            TagPill {
                id: row_pill
                required property var model
                text: row_pill.model.text
                options: row_pill.model.options
            }
        }
    }

    KitVeil {
        objectName: "InventoryBackdrop"
        // Dark enough that the log behind cannot be read around the panel.
        color: host.ink ? UiTheme.tones.fate_scrim_paper : UiTheme.tones.scrim
        onTapped: overlay._on_backdrop_pressed()
    }

    Item {
        objectName: "InventoryCenter"
        width: host.width
        height: host.height

        Rectangle {
            id: panel
            objectName: "InventoryPanel"
            anchors.centerIn: parent
            width: overlay.panel_width
            height: vbox.implicitHeight + 2 * 24
            radius: 16
            color: host.ink ? UiTheme.tones.paper : UiTheme.tones.night_card
            border.color: host.ink ? UiTheme.tones.cinnabar : UiTheme.tones.ink_brown
            border.width: 2
            // Taps inside the panel stay in the panel.
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }

            Item {
                objectName: "InventoryMargin"
                anchors.fill: parent
                anchors.margins: 24

                Column {
                    id: vbox
                    objectName: "InventoryVBox"
                    width: parent.width
                    spacing: 14

                    Item {
                        objectName: "InventoryHeader"
                        width: parent.width
                        height: Math.max(title.implicitHeight, close_button.height)
                        Text {
                            id: title
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            // A narrow phone leaves the title less than its width beside
                            // the button: it shrinks rather than running under it.
                            width: Math.min(implicitWidth, parent.width - close_button.width - 12)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 16
                            text: "命格与随身"
                            color: host.ink ? UiTheme.tones.ink : UiTheme.tones.gold
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: 30
                        }
                        KitButton {
                            id: close_button
                            objectName: "InventoryCloseButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "收起"
                            onClicked: overlay.close()
                            metric: "ChoiceCompactButton"
                            least_size: overlay.close_button_size
                            font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                        }
                    }

                    Flickable {
                        id: scroll
                        objectName: "InventoryScroll"
                        property real minimum_height: overlay.scroll_min_height
                        Connections { target: overlay; function onScroll_reset() { scroll.contentY = 0 } }
                        width: parent.width
                        height: minimum_height
                        clip: true
                        contentWidth: width
                        contentHeight: inner.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                        Column {
                            id: inner
                            objectName: "InventoryInner"
                            width: scroll.width
                            spacing: 18

                            Column {
                                objectName: "TagsSection"
                                width: parent.width
                                spacing: 8
                                Text {
                                    text: "命格"
                                    color: host.text_soft
                                    font.family: UiFonts.body_family
                                    font.pixelSize: 22
                                }
                                FlowBox {
                                    objectName: "TagsFlow"
                                    width: parent.width
                                    h_spacing: 8
                                    v_spacing: 8
                                    RowPills { model: overlay.tag_pills }
                                }
                            }

                            Column {
                                objectName: "PossessionsSection"
                                visible: overlay.possessions_visible
                                width: parent.width
                                spacing: 8
                                Text {
                                    text: "随身遗物"
                                    color: host.text_soft
                                    font.family: UiFonts.body_family
                                    font.pixelSize: 22
                                }
                                FlowBox {
                                    objectName: "PossessionsFlow"
                                    width: parent.width
                                    h_spacing: 8
                                    v_spacing: 8
                                    RowPills { model: overlay.possession_pills }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
