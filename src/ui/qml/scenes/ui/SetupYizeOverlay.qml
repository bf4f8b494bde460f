pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The setup screen's inheritance layers of every realm: seal them or add a layer.
Item {
    // The setup screen's view-model, whose layers these are.
    id: yize
    required property var owner
    objectName: "YizePanelOverlay"
    anchors.fill: parent
    z: 80
    visible: owner.yize_visible
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.42
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: yize.owner._close_yize_panel()
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
    Rectangle {
        anchors.fill: yizePanel
        anchors.margins: 2
        radius: 10
        color: UiTheme.tones.yize_panel
    }
    KitPanel {
        id: yizePanel
        objectName: "YizePanel"
        // The tiers' colours are drawn for the dark screen; on the ink
        // theme the paper panel would wash them out, so the dark plate
        // beneath stands alone.
        theme_variation: UiTheme.is_jiaomo_xuanjing ? "" : "GoldenPanel"
        anchors.centerIn: parent
        width: Math.max(540, Math.min(yize.width - 40, 620))
        height: yizeColumn.implicitHeight + 56
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        Column {
            id: yizeColumn
            x: 28; y: 28
            width: parent.width - 56
            spacing: 14
            Item {
                width: parent.width; height: 56
                Text {
                    anchors.centerIn: parent
                    text: "遗泽"
                    color: UiTheme.tones.gold
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: 28
                }
                KitCloseButton {
                    objectName: "YizeCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52; height: 52
                    glyph_size: Qt.size(104, 104)
                    onClicked: yize.owner._close_yize_panel()
                }
            }
            Rectangle { width: parent.width; height: 1; color: UiTheme.tones.yize_rule }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "前世在此门折过的败绩化作余荫，再度冲关时护你一程；\n此门功成，余荫两讫。"
                color: UiTheme.tones.yize_text
                font.family: UiFonts.display_family
                font.pixelSize: 17
            }
            Text {
                objectName: "YizeSwitch"
                anchors.horizontalCenter: parent.horizontalCenter
                text: yize.owner.yize_switch_text
                color: UiTheme.tones.gold_soft
                font.underline: true
                font.family: UiFonts.display_family
                font.pixelSize: 19
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onPressed: yize.owner.toggle_yize_seal()
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "封存后余荫不再护关，只随败绩沉淀。"
                color: UiTheme.tones.muted_grey
                font.family: UiFonts.display_family
                font.pixelSize: 15
            }
            Column {
                objectName: "YizeRows"
                width: parent.width
                spacing: 12
                Repeater {
                    model: yize.owner.yize_rows
                    delegate: Column {
                        id: yizeRow; required property var modelData
                        objectName: "YizeRow_" + yizeRow.modelData.target
                        width: parent.width
                        spacing: 2
                        Item {
                            width: parent.width; height: 40
                            Text {
                                text: yizeRow.modelData.name
                                color: UiTheme.tones.gold
                                font.family: UiFonts.display_family
                                font.bold: true
                                font.pixelSize: 30
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "Value"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: yizeRow.modelData.value_text
                                color: yizeRow.modelData.color
                                font.family: UiFonts.display_family
                                font.pixelSize: 22
                            }
                        }
                        Item {
                            width: parent.width; height: 26
                            Text {
                                width: parent.width - 130
                                elide: Text.ElideRight
                                text: yizeRow.modelData.tier_text
                                color: yizeRow.modelData.color
                                font.family: UiFonts.display_family
                                font.pixelSize: 17
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Row {
                                objectName: "AddLink"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                readonly property color tone: yizeRow.modelData.link_active ? UiTheme.tones.gold_soft : UiTheme.tones.muted_grey
                                Text {
                                    objectName: "LinkText"
                                    text: yizeRow.modelData.link_text
                                    color: parent.tone
                                    font.underline: yizeRow.modelData.link_active
                                    font.family: UiFonts.display_family
                                    font.pixelSize: 17
                                }
                                Image {
                                    visible: yizeRow.modelData.link_cost.length > 0
                                    height: 16; width: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                                    sourceSize.width: 32; sourceSize.height: 32
                                }
                                Text {
                                    text: yizeRow.modelData.link_cost
                                    color: parent.tone
                                    font.underline: yizeRow.modelData.link_active
                                    font.family: UiFonts.display_family
                                    font.pixelSize: 17
                                }
                                MouseArea {
                                    width: 118; height: 26
                                    x: parent.width - 118
                                    cursorShape: yizeRow.modelData.link_active ? Qt.PointingHandCursor : Qt.ArrowCursor
                                    onPressed: if (yizeRow.modelData.link_active) yize.owner.add_yize_layer(yizeRow.modelData.target)
                                }
                            }
                        }
                    }
                }
            }
            KitButton {
                objectName: "YizeDoneButton"
                width: parent.width
                height: 64
                font.pixelSize: 22
                text: "知道了"
                onClicked: yize.owner._close_yize_panel()
            }
        }
    }
}
