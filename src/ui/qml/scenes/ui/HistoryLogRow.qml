import QtQuick
import Xianlu

// One row of the life log's list, bound to its roles: an entry, a committed
// card or a new life's flavour line. The list recycles its rows.
Item {
    id: row
    required property int index
    required property int kind
    required property string age
    required property string text
    required property var chips
    required property int revealed
    required property int reveal_state
    required property color tone
    required property bool expanded
    required property var chip_pops
    required property real fade_start
    required property var card
    height: loader.height
    // Only a row fading in reads the clock.
    opacity: fade_start < 0 ? 1 : Math.max(0, Math.min(1, (AppContext.clock.now - fade_start) / 0.12))

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.kind === HistoryLogModel.Card ? cardRow
                       : row.kind === HistoryLogModel.Flavour ? flavourRow : entryRow
    }
    // The rows' faces read the row's roles by its id; Qt 6.4's lint takes an
    // outer id inside a Component for unqualified (the bound-component pragma
    // that would tell it otherwise stops the Loader making the face).
    // qmllint disable unqualified
    Component {
        id: entryRow
        HistorySlot {
            model: HistorySlotModel {
                year_text: row.age
                content: row.text
                tone: row.tone
                expanded: row.expanded
                chips: row.chips
                revealed: row.revealed
                reveal_state: row.reveal_state
                chip_pops: row.chip_pops
            }
        }
    }
    Component {
        id: cardRow
        HistoryEventSlot { model: HistoryEventSlotModel { committed: row.card } }
    }
    Component {
        id: flavourRow
        HistoryChipLabel { full_text: row.text; visible_characters: row.revealed }
    }
    // qmllint enable unqualified
}
