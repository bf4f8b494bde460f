pragma ComponentBehavior: Bound
import QtQuick
import Xianlu

// The result bubbles over the run screen: one FeedbackBubble per row of the
// controller's bubbles, placed where the row says. It never takes pointer
// input, so the controls beneath stay usable.
Item {
    id: feedback_page
    objectName: "FeedbackLayer"
    readonly property FeedbackLayerBase model: host
    // The playback's ends, said again by the layer for whoever watches it.
    signal feedback_started()
    signal feedback_finished()

    FeedbackLayerBase {
        id: host
        window: feedback_page.Window.window
        shown: feedback_page.visible
        room: Qt.size(feedback_page.width, feedback_page.height)
        onFeedback_started: feedback_page.feedback_started()
        onFeedback_finished: feedback_page.feedback_finished()
    }

    Repeater {
        model: host.bubbles
        delegate: FeedbackBubble {
            id: bubble
            // The row itself, to hand the bubble's laid-out size back to it.
            required property var model
            required property point at
            required property real bubble_scale
            required property real bubble_opacity
            // The row's points are the scene's.
            readonly property point local: feedback_page.mapFromItem(null, at.x, at.y)
            x: local.x
            y: local.y
            scale: bubble_scale
            opacity: bubble_opacity
            // Its path keeps clear of the edges by this size.
            Binding { target: bubble.model; property: "laid_size"; value: Qt.size(bubble.width, bubble.height) }
        }
    }
}
