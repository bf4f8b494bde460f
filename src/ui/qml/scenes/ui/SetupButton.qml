import QtQuick
import QtQuick.Controls
import Xianlu

// A framed text button of the setup screen.
Button {
    id: button
    property string tip
    property int font_px: 24
    property bool gold: false
    font.family: UiFonts.body_family
    font.pixelSize: font_px
    hoverEnabled: true
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 400
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.enabled ? (button.gold ? "#F5D77A" : "#E8DBC2") : "#8A8476"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: BorderImage {
        source: AppContext.asset_url("assets/ui/panels/ui_panel_setup_card_9patch.png")
        // Small buttons keep their corners whole.
        border {
            left: Math.min(48, Math.floor(width / 2) - 1); right: Math.min(48, Math.floor(width / 2) - 1)
            top: Math.min(48, Math.floor(height / 2) - 1); bottom: Math.min(48, Math.floor(height / 2) - 1)
        }
        opacity: button.down || button.checked ? 1.0 : 0.8
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: 8
            color: "#F5D58C"
            opacity: button.checked ? 0.22 : (button.down ? 0.14 : 0)
        }
    }
}
