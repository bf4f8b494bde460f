import QtQuick
import Xianlu

// A log row's chips as pills. At rest every pill shows; while its row plays
// in, only the pills of `pops` show, each popping in on the UI clock from the
// time it was given.
FlowBox {
    id: flow
    property var chips: []
    // A `HistoryLogModel` state and one {at, seconds} per pill popped in so far.
    property int reveal_state: HistoryLogModel.Shown
    property var pops: []
    readonly property bool playing: reveal_state !== HistoryLogModel.Shown
    h_spacing: 6
    height: implicitHeight
    visible: chips.length > 0

    function back_out(t) {
        const c1 = 1.70158, c3 = c1 + 1
        return 1 + c3 * Math.pow(t - 1, 3) + c1 * Math.pow(t - 1, 2)
    }

    // The pills' layout, loaded by its path: its own type name is the C++ base's.
    readonly property Component pill: Qt.createComponent("qrc:/Xianlu/scenes/ui/TagPill.qml")
    // The pills are the flow's only children, in order, made afresh for new chips.
    property var made: []
    onChipsChanged: {
        // Out of the flow at once: a destroy waits for the event loop, and the
        // flow would lay the old pills out beside the new ones till then.
        for (const old of made) {
            old.parent = null
            old.destroy()
        }
        const now = []
        for (let i = 0; i < chips.length; ++i) {
            const index = i
            const item = pill.createObject(flow)
            item.setup(chips[i].text, chips[i].options)
            item.transformOrigin = Item.Bottom
            item.opacity = Qt.binding(function() { return flow.progress(index) })
            item.scale = Qt.binding(function() {
                const t = flow.progress(index)
                return t >= 1 ? 1 : 0.8 + 0.2 * flow.back_out(t)
            })
            now.push(item)
        }
        made = now
    }

    function progress(index) {
        if (!playing) return 1
        if (index >= pops.length) return 0
        const p = pops[index]
        return p.seconds > 0 ? Math.max(0, Math.min(1, (AppContext.clock.now - p.at) / p.seconds)) : 1
    }
}
