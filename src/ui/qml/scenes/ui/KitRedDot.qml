pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// The red dot of unread news on its parent control's top-right corner, made
// only while `shown`, so a control without news holds no dot.
Item {
    id: holder
    property bool shown: false
    property real dot_ratio: 0.22
    property real corner_inset_ratio: 0
    // The control's least size, which the dot never shrinks below.
    property size minimum_size: Qt.size(0, 0)
    // Moves the dot off the corner, for a control whose frame stands inside its box.
    property point shift: Qt.point(0, 0)
    readonly property Item host: parent
    z: 1000

    Repeater {
        model: holder.shown ? 1 : 0
        delegate: RedDot {
            objectName: "RedDot"
            host_size: holder.host ? Qt.size(holder.host.width, holder.host.height) : Qt.size(0, 0)
            minimum_size: holder.minimum_size
            dot_ratio: holder.dot_ratio
            corner_inset_ratio: holder.corner_inset_ratio
            // Its centre `inset` in from the corner's two edges.
            x: host_size.width - inset - width / 2 + holder.shift.x
            y: inset - height / 2 + holder.shift.y
        }
    }
}
