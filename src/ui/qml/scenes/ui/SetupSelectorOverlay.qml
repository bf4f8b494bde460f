pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// One selector of the setup screen: a scroll area with a grid of the
// selector's cells, the info bar of the pressed cell, and a close button.
Item {
    id: overlay
    anchors.fill: parent
    visible: false
    z: 40
    // A SetupCellModel and the SetupInfoView of its pressed cell.
    required property var cells
    required property var info
    signal close_requested()
    signal cell_pressed(int row)
    function scroll_to_top() {
        card_scroll.contentX = 0
        card_scroll.contentY = 0
    }
    readonly property SetupLook look: SetupLook {}
    Rectangle {
        anchors.fill: parent; color: overlay.look.ink ? overlay.look.ground_top : UiTheme.tones.night_veil; opacity: 0.96
        MouseArea { anchors.fill: parent; onWheel: (wheel) => { wheel.accepted = true } }
    }
    Flickable {
        id: card_scroll
        objectName: "CardScroll"
        anchors.fill: parent
        anchors.margins: 32
        // Below the settings gear, which stays over every selector.
        anchors.topMargin: 104
        anchors.bottomMargin: 110 + info_host.height + 12
        flickableDirection: Flickable.VerticalFlick
        clip: true
        contentHeight: cards.height
        Grid {
            id: cards
            objectName: "CardList"
            width: parent.width
            columns: width > 900 ? 5 : 3
            spacing: 12
            Repeater {
                model: overlay.cells
                delegate: SetupIconCell {
                    required property int index
                    required property var model
                    width: (cards.width - cards.spacing * (cards.columns - 1)) / cards.columns
                    name_text: model.name_text
                    name_color: model.name_color
                    state_text: model.state_text
                    sand_visible: model.sand_visible
                    locked: model.locked
                    content_key: model.content_key
                    selectable: model.selectable
                    icon_source: model.icon_source
                    silhouette_source: model.silhouette_source
                    // The selector checks the pressed cell, and only it.
                    checkable: false
                    checked: model.checked
                    onClicked: overlay.cell_pressed(index)
                    // A drag on a cell scrolls the cards.
                    DragScroll.area: card_scroll
                }
            }
        }
    }
    // The info bar of the pressed cell.
    Item {
        id: info_host
        objectName: "InfoHost"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        anchors.bottomMargin: 110
        height: Math.max(320, bar.height)
        SetupInfoBar {
            id: bar
            width: info_host.width
            name_text: overlay.info.name_text
            name_color: overlay.info.name_color
            name_size: overlay.info.name_size
            meta_label: overlay.info.meta_label
            meta_text: overlay.info.meta_text
            body_text: overlay.info.body_text
            detail_text: overlay.info.detail_text
            limit_text: overlay.info.limit_text
            marks_visible: overlay.info.marks_visible
            marks_label: overlay.info.marks_label
            action_visible: overlay.info.action_visible
            action_caption: overlay.info.action_caption
            action_cost_row: overlay.info.action_cost_row
            action_enable_label: overlay.info.action_enable_label
            action_cost_text: overlay.info.action_cost_text
            action_enabled: overlay.info.action_enabled
            action_tooltip: overlay.info.action_tooltip
            onAction_pressed: overlay.info.press_action()
            onMarks_pressed: overlay.info.press_marks()
        }
    }
    SetupButton {
        objectName: "CloseButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: 200; height: 56
        text: "关闭"
        onClicked: overlay.close_requested()
    }
}
