import QtQuick
import Xianlu

// One feedback bubble: a dark frame in the item's colour around one centred
// label. The C++ FeedbackBubble moves, scales and fades it.
FeedbackBubbleBase {
    id: bubble
    width: Math.ceil(label.implicitWidth) + 2 * 12
    height: Math.max(bubble.min_height, Math.ceil(label.implicitHeight) + 2 * 7)

    KitBox {
        objectName: "BubbleFrame"
        anchors.fill: parent
        style: bubble.frame_style
        radius: 10
    }

    Text {
        id: label
        objectName: "BubbleLabel"
        anchors.centerIn: parent
        text: bubble.text
        color: bubble.text_color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A tag bubble speaks in the tag face.
        font.family: bubble.bubble_type === "tag" && UiTypography.tag_family !== "" ? UiTypography.tag_family
                                                                                    : UiFonts.body_family
        font.pixelSize: bubble.font_size
    }
}
