import QtQuick
import Xianlu

// The life log: the history's rows as a recycled list over the panel's
// model, the live card at its foot and below it the room the last card's
// options left, which the next content eats into. The HistoryPanel drives it.
HistoryPanel {
    id: panel
    objectName: "HistoryPanel"
    view: scroll
    view_y: scroll.contentY
    view_height: scroll.height
    content_end: scroll.originY + scroll.contentHeight
    dragging: scroll.dragging
    rows_end: scroll.footerItem ? scroll.footerItem.y : 0
    onScroll_requested: (y) => {
        // The log takes the view: a fling of the player's stops first.
        scroll.cancelFlick()
        scroll.contentY = y
    }
    onCard_wanted: liveCard.createObject(scroll.contentItem, { panel: panel })

    // The live card, the list's rows and its footer read this file's ids; Qt 6.4's
    // lint takes an outer id inside a component for unqualified (and its
    // bound-component pragma breaks ListView there).
    Component {
        id: liveCard
        HistoryEventSlot {
            width: scroll.width // qmllint disable unqualified
            y: scroll.footerItem ? scroll.footerItem.y + (scroll.count > 0 ? 18 : 0) : 0 // qmllint disable unqualified
        }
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
        model: panel.log
        // The tests and tools know the rows' parent by this name.
        Component.onCompleted: contentItem.objectName = "HistoryList"
        delegate: HistoryLogRow { width: scroll.width } // qmllint disable unqualified
        footer: Item {
            width: scroll.width // qmllint disable unqualified
            readonly property bool has_card: panel.card !== null && panel.card.shown // qmllint disable unqualified
            readonly property real lead: scroll.count > 0 ? 18 : 0 // qmllint disable unqualified
            height: (has_card ? lead + panel.card.height : 0) // qmllint disable unqualified
                    + (panel.spacer_shown ? (has_card || scroll.count > 0 ? 18 : 0) + panel.spacer_height : 0) + 40
        }
    }
}
