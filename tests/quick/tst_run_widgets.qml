import QtQuick
import QtTest
import Xianlu

// A card-like column of the shipped robber card's three options as choice
// buttons and two log rows of its results with their chips: a tap on a pill
// opens and closes its tooltip, and Enter presses a focused button.
TestCase {
    id: test
    name: "RunWidgets"
    width: 720
    height: 1280
    when: windowShown
    visible: true

    readonly property string events_file: "assets/data/v19/events_qi.json"
    readonly property string event_id: "event:v19.qi.regular.robber_cultivator"
    readonly property var character: ({ realm: 1, stats_are_live: true,
                                        stats: { combat_power: 12, fortune: 3, inner_demon: 0 } })

    Component {
        id: card_component
        Column {
            id: card
            width: 640
            x: 40
            y: 40
            spacing: 12
            property var event_record: RunContent.event_by_id(test.events_file, test.event_id)
            property alias buttons: buttons
            property alias rows: rows
            Repeater {
                id: buttons
                model: card.event_record.choices
                delegate: ChoiceButton {
                    required property var modelData
                    width: card.width
                    property var parts: ChoiceHintFormatter.format_choice_parts(modelData, test.character,
                                                                                { stage: card.event_record.stage })
                    Component.onCompleted: {
                        model.setup(parts.text, parts.hint, false)
                        model.danger_level = parts.danger_level
                    }
                }
            }
            Repeater {
                id: rows
                model: 2
                delegate: Loader {
                    required property int index
                    width: card.width
                    source: "qrc:/Xianlu/scenes/ui/HistorySlot.qml"
                    onLoaded: {
                        item.width = Qt.binding(() => width)
                        const choice = card.event_record.choices[index]
                        const chips = choice.effects.map(e => ({ kind: "stat", stat: e.stat, delta: e.delta,
                                                                 text: e.stat + (e.delta > 0 ? " +" : " ") + e.delta }))
                        chips.push({ kind: "tag_added", text: "散修", tag: "散修" })
                        item.setup({ content: choice.result_text, age: 17 + index, chips: chips }, false, index === 1, true)
                    }
                }
            }
        }
    }

    function tooltip_on_window(root) {
        for (let i = 0; i < root.children.length; ++i)
            if (root.children[i].objectName === "TagPillTouchTooltip" && root.children[i].visible)
                return root.children[i]
        return null
    }

    function test_card_column() {
        const card = createTemporaryObject(card_component, test)
        verify(card !== null)
        compare(card.event_record.id, test.event_id)
        compare(card.buttons.count, 3)
        const first = card.buttons.itemAt(0)
        verify(first.model.choice_text.startsWith("出手拿下他（"), first.model.choice_text)
        compare(card.buttons.itemAt(1).model.choice_text, "丢下储物袋，保命要紧")
        verify(first.height >= 76)

        // The compact row shows plain text; the expanded one golds nothing here but keeps its chips.
        const compact = card.rows.itemAt(0).item
        const expanded = card.rows.itemAt(1).item
        verify(compact.get_plain_label().visible)
        verify(!compact.get_rich_label().visible)
        verify(expanded.get_rich_label().visible)
        compare(compact.model.content, card.event_record.choices[0].result_text)

        // Tap the tag pill of the first row: its tooltip opens; a second tap closes it.
        const flow = compact.get_chips_flow()
        verify(flow.visible)
        const pill = flow.children[flow.children.length - 1]
        compare(pill.text, "散修")
        verify(pill.tooltip.length > 0)
        mouseClick(pill)
        tryCompare(pill, "tooltip_open", true)
        tryVerify(() => tooltip_on_window(test.Window.window.contentItem) !== null)
        mouseClick(pill)
        tryCompare(pill, "tooltip_open", false)
        tryVerify(() => tooltip_on_window(test.Window.window.contentItem) === null)

        // Enter on a focused, enabled button presses it; on a disabled one nothing.
        const spy = createTemporaryQmlObject("import QtTest; SignalSpy {}", test)
        spy.target = first.model
        spy.signalName = "pressed"
        first.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        first.model.disabled = true
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
    }
}
