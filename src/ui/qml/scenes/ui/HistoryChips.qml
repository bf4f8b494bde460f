pragma ComponentBehavior: Bound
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

    // The pills are the flow's only children, in order, made afresh for new chips.
    Instantiator {
        model: flow.chips
        delegate: TagPill {
            id: pill
            required property var modelData
            required property int index
            parent: flow
            text: pill.modelData.text
            options: pill.modelData.options
            transformOrigin: Item.Bottom
            opacity: flow.progress(pill.index)
            scale: {
                const t = flow.progress(pill.index)
                return t >= 1 ? 1 : 0.8 + 0.2 * flow.back_out(t)
            }
        }
        // Out of the flow at once: a pill is deleted only later, and the flow
        // would lay the old pills out beside the new ones till then.
        onObjectRemoved: (index, pill) => {
            (pill as Item).visible = false;
            (pill as Item).parent = null
        }
    }

    function progress(index) {
        if (!playing) return 1
        // A pill on its way out has index -1.
        if (index < 0 || index >= pops.length) return 0
        const p = pops[index]
        return p.seconds > 0 ? Math.max(0, Math.min(1, (AppContext.clock.now - p.at) / p.seconds)) : 1
    }
}
