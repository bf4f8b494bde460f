import QtQuick
import QtQuick.Controls.Basic as Basic
import Xianlu

// The kit's button: its look is the theme's `theme_variation`, or the cloud
// skin; it never shrinks below `minimum_size` nor below its caption.
// A `metric` (one of the kit's three button sizes) sets the variation and a
// least size floored at the variation's height, and shows the pointing hand.
Basic.Button {
    id: control
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    property string metric: ""
    property size least_size: UiButtonMetrics.least_size_of(metric)
    property string theme_variation: metric || "DialogButton"
    property size minimum_size: metric ? UiButtonMetrics.floored_minimum(least_size, UiButtonMetrics.floor_height_of(metric))
                                       : Qt.size(0, 0)
    property string skin: ""
    property var skin_style: cloud ? UiButtonMetrics.cloud_skin() : ({})
    // The choice in force among its siblings: drawn pressed in, never dimmed,
    // and a tap on it changes nothing.
    property bool selected: false

    readonly property var variation_style: UiTheme.variations[theme_variation] || ({})
    readonly property string state_name: !enabled ? "disabled" : down || selected ? "pressed" : hovered ? "hover"
                                         : visualFocus ? "focus" : "normal"
    readonly property var state_box: variation_style[state_name] || variation_style.normal || ({})
    readonly property bool cloud: skin === "cloud"
    // The caption's colour; a caller may name a theme token instead (a danger line).
    property color caption_color: !enabled && variation_style.font_color_disabled
                                  ? variation_style.font_color_disabled
                                  : (variation_style.font_color || UiTheme.tones.silk)

    font.family: UiFonts.body_family
    font.pixelSize: variation_style.font_size || UiTypography.BUTTON
    font.bold: selected
    checkable: false
    Accessible.checked: selected
    leftPadding: cloud ? UiButtonMetrics.cloud_side_padding(height, skin_style.margin_left)
                       : state_box.content_margin_left !== undefined ? state_box.content_margin_left : 16
    rightPadding: cloud ? UiButtonMetrics.cloud_side_padding(height, skin_style.margin_right)
                        : state_box.content_margin_right !== undefined ? state_box.content_margin_right : 16
    topPadding: cloud ? skin_style.margin_top : state_box.content_margin_top !== undefined ? state_box.content_margin_top : 8
    bottomPadding: cloud ? skin_style.margin_bottom
                         : state_box.content_margin_bottom !== undefined ? state_box.content_margin_bottom : 8
    implicitWidth: Math.max(minimum_size.width, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(minimum_size.height, implicitContentHeight + topPadding + bottomPadding)

    HoverHandler {
        enabled: control.metric !== ""
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: caption.implicitWidth
        implicitHeight: caption.implicitHeight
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
    background: Item { // qmllint disable deferred-property-id
        implicitWidth: control.minimum_size.width
        implicitHeight: control.minimum_size.height
        KitBox {
            anchors.fill: parent
            visible: !control.cloud
            style: control.state_box
        }
        // The plaque's curled ends keep their shape at any width (the middle
        // stretches); the skin's paddings keep the caption clear of them.
        Item {
            id: plaque
            anchors.fill: parent
            visible: control.cloud
            opacity: control.cloud ? control.skin_style[control.state_name] : 1
            readonly property url texture: control.cloud ? AppContext.asset_url(control.skin_style.texture) : ""
            readonly property real tw: control.cloud ? control.skin_style.texture_width : 1
            readonly property real th: control.cloud ? control.skin_style.texture_height : 1
            readonly property real curl_source: control.cloud ? control.skin_style.curl_ratio * th : 0
            readonly property real curl: control.cloud ? control.skin_style.curl_ratio * height : 0
            Image {
                x: 0; width: plaque.curl; height: parent.height
                source: plaque.texture; smooth: true
                sourceClipRect: Qt.rect(0, 0, plaque.curl_source, plaque.th)
            }
            Image {
                x: plaque.curl; width: Math.max(0, parent.width - 2 * plaque.curl); height: parent.height
                source: plaque.texture; smooth: true
                sourceClipRect: Qt.rect(plaque.curl_source, 0, plaque.tw - 2 * plaque.curl_source, plaque.th)
            }
            Image {
                x: parent.width - plaque.curl; width: plaque.curl; height: parent.height
                source: plaque.texture; smooth: true
                sourceClipRect: Qt.rect(plaque.tw - plaque.curl_source, 0, plaque.curl_source, plaque.th)
            }
        }
    }
}
