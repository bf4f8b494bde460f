import QtQuick
import Xianlu

// The result bubbles over the run screen: one FeedbackBubble per row of the
// controller's bubbles, placed where the row says. It never takes pointer
// input, so the controls beneath stay usable.
Item {
    id: layer
    objectName: "FeedbackLayer"
    readonly property FeedbackLayerBase model: host

    FeedbackLayerBase {
        id: host
        window: layer.Window.window
        shown: layer.visible
        room: Qt.size(layer.width, layer.height)
    }

    Repeater {
        model: host.bubbles
        delegate: FeedbackBubble {
            required property int index
            required property point at
            required property real bubble_scale
            required property real bubble_opacity
            // The row's points are the scene's, the window's root item's own.
            readonly property Item scene_root: layer.Window.contentItem
            readonly property point local: scene_root ? layer.mapFromItem(scene_root, at.x, at.y) : at
            x: local.x
            y: local.y
            scale: bubble_scale
            opacity: bubble_opacity
            onWidthChanged: host.bubbles.set_bubble_size(index, width, height)
            onHeightChanged: host.bubbles.set_bubble_size(index, width, height)
            Component.onCompleted: host.bubbles.set_bubble_size(index, width, height)
        }
    }
}
