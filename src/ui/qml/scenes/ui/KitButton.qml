import QtQuick
import QtQuick.Controls.Basic as Basic
import Xianlu

// The kit's button: its look is the theme's `theme_variation`, or the cloud
// skin; it never shrinks below `minimum_size`. UiButtonMetrics sets all three.
Basic.Button {
    id: control
    property string theme_variation: "DialogButton"
    property size minimum_size: Qt.size(0, 0)
    property string skin: ""
    property var skin_style: ({})

    readonly property var variation_style: UiTheme.variations[theme_variation] || ({})
    readonly property string state_name: !enabled ? "disabled" : down ? "pressed" : hovered ? "hover"
                                         : visualFocus ? "focus" : "normal"
    readonly property var state_box: variation_style[state_name] || variation_style.normal || ({})
    readonly property bool cloud: skin === "cloud"
    // The caption's colour; a caller may name a theme token instead (a danger line).
    property color caption_color: !enabled && variation_style.font_color_disabled
                                  ? variation_style.font_color_disabled
                                  : (variation_style.font_color || "#F0E8D0")

    font.family: UiFonts.body_family
    font.pixelSize: variation_style.font_size || UiTypography.BUTTON
    leftPadding: state_box.content_margin_left !== undefined ? state_box.content_margin_left : 16
    rightPadding: state_box.content_margin_right !== undefined ? state_box.content_margin_right : 16
    topPadding: state_box.content_margin_top !== undefined ? state_box.content_margin_top : 8
    bottomPadding: state_box.content_margin_bottom !== undefined ? state_box.content_margin_bottom : 8
    implicitWidth: Math.max(minimum_size.width, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(minimum_size.height, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: caption.implicitWidth
        implicitHeight: caption.implicitHeight
        Text {
            visible: control.cloud
            x: control.cloud ? control.skin_style.shadow_offset.x : 0
            y: control.cloud ? control.skin_style.shadow_offset.y : 0
            width: parent.width
            height: parent.height
            text: control.text
            font: control.font
            color: control.cloud ? control.skin_style.shadow_color : "transparent"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            id: caption
            anchors.fill: parent
            text: control.text
            font: control.font
            color: control.cloud ? control.skin_style.font_color : control.caption_color
            style: control.cloud ? Text.Outline : Text.Normal
            styleColor: control.cloud ? control.skin_style.outline_color : "transparent"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideNone
        }
    }
    background: Item {
        implicitWidth: control.minimum_size.width
        implicitHeight: control.minimum_size.height
        KitBox {
            anchors.fill: parent
            visible: !control.cloud
            style: control.state_box
        }
        Image {
            anchors.fill: parent
            visible: control.cloud
            source: control.cloud ? AppContext.asset_url(control.skin_style.texture) : ""
            opacity: control.cloud ? control.skin_style[control.state_name] : 1
            fillMode: Image.Stretch
            smooth: true
        }
    }
}
