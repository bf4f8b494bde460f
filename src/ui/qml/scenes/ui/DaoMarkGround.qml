import QtQuick
import Xianlu

// The calm ground a Dao-mark panel lays inside its frame under its lines and
// cards: the night panel, or paper on the ink theme, with the inks its lines
// take on it.
Rectangle {
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color title_ink: ink ? UiTheme.colors.accent : UiTheme.tones.gold
    readonly property color line_ink: ink ? UiTheme.colors.secondary_text : UiTheme.tones.caption
    readonly property color muted_ink: ink ? UiTheme.colors.secondary_text : UiTheme.tones.status_grey
    anchors.fill: parent
    anchors.margins: 16
    radius: 10
    color: ink ? UiTheme.tones.paper : UiTheme.tones.night_panel
}
