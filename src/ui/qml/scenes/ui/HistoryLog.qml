import QtQuick
import Xianlu

// The life log: the history's rows as a recycled list over the panel's
// model, the live card at its foot and below it the room the last card's
// options left, which the next content eats into. Every rule is the
// panel's (`model`); this file places and binds.
Item {
    id: root_log
    objectName: "HistoryPanel"
    readonly property HistoryPanel model: panel

    HistoryPanel {
        id: panel
        view_visible: scroll.visible
        view_in_window: scroll.Window.window !== null
        view_y: scroll.contentY
        view_height: scroll.height
        content_end: scroll.originY + scroll.contentHeight
        dragging: scroll.dragging
        rows_end: scroll.footerItem ? scroll.footerItem.y : 0
        card_top: scroll.footerItem ? scroll.footerItem.y + (scroll.count > 0 ? 18 : 0) : 0
        onScroll_requested: (y) => {
            // The log takes the view: a fling of the player's stops first.
            scroll.cancelFlick()
            scroll.contentY = y
        }
        // The rows and the footer placed now, so the content end bound above is the settled one.
        onLayout_wanted: scroll.forceLayout()
        onCentre_wanted: panel.set_view_centre(scroll.mapToItem(null, scroll.width / 2, scroll.height / 2))
    }

    ListView {
        id: scroll
        objectName: "HistoryScroll"
        anchors.fill: parent
        clip: true
        spacing: 18
        reuseItems: true
        // No current row: the log has no selection, and no highlight to keep.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        // The player's wheel, drag or fling, and the view moving under their hand.
        onMovementStarted: panel.hand_moved()
        onContentYChanged: if (scroll.moving) panel.hand_moved()
        model: panel.log
        // The tests and tools know the rows' parent by this name.
        contentItem.objectName: "HistoryList"
        delegate: HistoryLogRow { width: scroll.width } // qmllint disable unqualified
        footer: Item {
            width: scroll.width // qmllint disable unqualified
            readonly property bool has_card: panel.card !== null && panel.card.shown // qmllint disable unqualified
            readonly property real lead: scroll.count > 0 ? 18 : 0 // qmllint disable unqualified
            height: (has_card ? lead + panel.card.height : 0) // qmllint disable unqualified
                    + (panel.spacer_shown ? (has_card || scroll.count > 0 ? 18 : 0) + panel.spacer_height : 0) + 40
        }
    }

    // The live card stands in the list's content at its foot: one item per
    // card the panel shows, gone with it.
    Repeater {
        parent: scroll.contentItem
        // Not a row itself: its card is.
        visible: false
        model: panel.card ? [panel.card] : []
        delegate: HistoryEventSlot {
            required property HistoryEventSlotModel modelData
            model: modelData
            width: scroll.width // qmllint disable unqualified
            y: panel.card_top // qmllint disable unqualified
        }
    }
}
