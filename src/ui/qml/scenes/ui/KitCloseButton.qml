import QtQuick
import QtQuick.Controls
import Xianlu

// The kit's close button: the return glyph alone, a tip on hover and the
// pointing hand. The glyph is loaded at twice the button's size to stay sharp.
Button {
    id: control
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    property string tip: "关闭"
    property size glyph_size: Qt.size(144, 144)
    width: 72; height: 72
    hoverEnabled: true
    KitToolTip { shown: host_hovered; text: control.tip }
    background: Item {}
    contentItem: Image {
        source: AppContext.asset_url("assets/ui/icons/ui_icon_dao_mark_return.png")
        sourceSize.width: control.glyph_size.width; sourceSize.height: control.glyph_size.height
        fillMode: Image.PreserveAspectFit
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
