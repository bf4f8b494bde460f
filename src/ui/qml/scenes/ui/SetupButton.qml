import QtQuick
import QtQuick.Controls
import Xianlu

// A framed text button of the setup screen.
Button {
    id: button
    // A press clicks; `click_sound: false` keeps one quiet.
    property bool click_sound: true
    onPressed: if (click_sound) AppContext.play_click()
    property string tip
    property int font_px: 24
    property bool gold: false
    readonly property SetupLook look: SetupLook {}
    font.family: UiFonts.body_family
    font.pixelSize: font_px
    hoverEnabled: true
    // The caption keeps clear of the frame's corners.
    leftPadding: 16
    rightPadding: 16
    KitToolTip { shown: button.hovered; text: button.tip; delay: 400 }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.enabled ? (button.gold ? button.look.gold_bright : button.look.text) : button.look.disabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: BorderImage {
        source: button.look.ink ? "" : AppContext.asset_url("assets/ui/panels/ui_panel_setup_card_9patch.png")
        // Small buttons keep their corners whole.
        border {
            left: Math.min(48, Math.floor(width / 2) - 1); right: Math.min(48, Math.floor(width / 2) - 1)
            top: Math.min(48, Math.floor(height / 2) - 1); bottom: Math.min(48, Math.floor(height / 2) - 1)
        }
        opacity: button.look.ink || button.down || button.checked ? 1.0 : 0.8
        KitBox { anchors.fill: parent; visible: button.look.ink; style: button.down || button.checked ? button.look.frame_down : button.look.frame }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: 8
            color: button.look.highlight
            opacity: button.checked ? 0.22 : (button.down ? 0.14 : 0)
        }
    }
}
