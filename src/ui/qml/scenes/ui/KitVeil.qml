import QtQuick
import Xianlu

// The veil under a modal panel: it dims what lies behind and takes the
// presses, so nothing beneath answers. `tapped` tells the caller a press
// landed on it (most close their panel then). By default it is the theme's
// backdrop; `alpha` sets its strength, or a caller sets its own `color`.
// It takes the hover too, so a tip of a button beneath does not stay over
// the panel.
Rectangle {
    id: veil
    signal tapped(int button)
    readonly property color backdrop: UiTheme.colors.overlay_backdrop
    property real alpha: backdrop.a
    property alias accepted_buttons: area.acceptedButtons
    // Keep the wheel from scrolling what lies beneath.
    property bool swallow_wheel: false
    anchors.fill: parent
    color: Qt.rgba(backdrop.r, backdrop.g, backdrop.b, alpha)
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: (mouse) => veil.tapped(mouse.button)
        onWheel: (wheel) => { wheel.accepted = veil.swallow_wheel }
    }
}
