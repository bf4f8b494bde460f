import QtQuick
import Xianlu

// One feedback bubble: a dark frame in the item's colour around one centred
// label. The feedback layer moves, scales and fades it.
Item {
    id: bubble
    required property string text
    required property string kind
    required property color text_color
    required property string target_kind
    required property string stat_name
    required property real font_size
    required property real min_height
    required property var frame_style
    width: Math.ceil(label.implicitWidth) + 2 * 12
    height: Math.max(bubble.min_height, Math.ceil(label.implicitHeight) + 2 * 7)
    z: 20
    transformOrigin: Item.Center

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
        font.family: bubble.kind === "tag" && UiTypography.tag_family !== "" ? UiTypography.tag_family
                                                                             : UiFonts.body_family
        font.pixelSize: bubble.font_size
    }
}
