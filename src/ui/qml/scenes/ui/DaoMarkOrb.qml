import QtQuick
import QtQuick.Controls
import Xianlu

// One Dao-mark axis: the painted orb, its logo, the lit count and the tier
// name; the touch button over the whole orb takes the taps. The screen's orb
// list hands it its row.
Item {
    id: orb
    objectName: "DaoMarkOrb"
    width: 170
    height: 196
    required property string axis
    required property string label
    required property int lit
    required property int total
    required property color axis_color
    required property string logo
    readonly property DaoMarkOrbBase model: orb_state
    signal pressed(string axis)
    // The axis colours are pale for the night; on paper they are deepened to be read.
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color edge: ink ? UiTheme.tones.text_edge_light : UiTheme.tones.text_edge_dark

    DaoMarkOrbBase {
        id: orb_state
        axis: orb.axis
        label: orb.label
        lit: orb.lit
        total: orb.total
        axis_color: orb.axis_color
        logo: orb.logo
        onPressed: (which) => orb.pressed(which)
    }

    DaoMarkOrbCanvas {
        objectName: "OrbCanvas"
        orb: orb_state
        margin: 72
        x: -margin
        y: -margin
        width: orb.width + 2 * margin
        height: orb.height + 2 * margin
    }
    Image {
        objectName: "AxisLogo"
        x: (orb.width - 166) / 2
        y: 66
        width: 166
        height: 62
        opacity: 0.94
        fillMode: Image.PreserveAspectFit
        source: orb.logo.length > 0 ? AppContext.asset_url(orb.logo) : ""
    }
    Text {
        objectName: "ProgressLabel"
        y: 128
        width: orb.width
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: orb_state.count_text
        color: orb.ink ? Qt.darker(orb_state.count_color, 2.6) : orb_state.count_color
        font.family: UiFonts.display_family
        font.bold: true
        font.pixelSize: UiTypography.scaled(28)
        style: Text.Raised
        styleColor: orb.ink ? UiTheme.tones.white_half : UiTheme.tones.shade
    }
    Text {
        objectName: "TierLabel"
        y: 163
        width: orb.width
        height: 33
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: orb_state.tier_text
        color: orb.ink ? Qt.darker(orb_state.tier_color, 2.2) : orb_state.tier_color
        font.family: UiFonts.display_family
        font.bold: true
        font.pixelSize: UiTypography.scaled(24)
        style: Text.Outline
        styleColor: orb.edge
    }
    Button {
        objectName: "TouchButton"
        onPressed: AppContext.play_click()
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        background: Item {}
        KitToolTip { shown: host_hovered; text: orb_state.tooltip; delay: 400 }
        onClicked: orb_state.press()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
