import QtQuick
import Xianlu

// The setup screen's colours and frames in the theme in force: gold on night
// lacquer, or ink and cinnabar on rice paper with the theme's own boxes
// where the night theme draws its carved frames.
QtObject {
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color gold: ink ? UiTheme.colors.accent : UiTheme.tones.gold
    readonly property color gold_soft: ink ? UiTheme.colors.accent : UiTheme.tones.gold_soft
    readonly property color gold_bright: ink ? UiTheme.colors.accent : UiTheme.tones.setup_gold_bright
    readonly property color text: ink ? UiTheme.colors.primary_text : UiTheme.tones.setup_text
    readonly property color caption: ink ? UiTheme.colors.secondary_text : UiTheme.tones.caption
    readonly property color detail: ink ? UiTheme.colors.secondary_text : UiTheme.tones.setup_detail
    readonly property color disabled: ink ? UiTheme.tones.setup_disabled_paper : UiTheme.tones.setup_disabled
    readonly property color highlight: ink ? UiTheme.colors.accent : UiTheme.tones.setup_highlight
    readonly property color veil: ink ? UiTheme.tones.ink : UiTheme.tones.night_veil
    readonly property color field: ink ? UiTheme.tones.setup_field_paper : UiTheme.tones.setup_field
    readonly property color field_border: ink ? UiTheme.tones.setup_field_rim_paper : UiTheme.tones.setup_field_rim
    readonly property color ground_top: ink ? UiTheme.tones.paper_warm : UiTheme.tones.night_ground_top
    readonly property color ground_bottom: ink ? UiTheme.tones.setup_ground_paper_bottom : UiTheme.tones.night_ground_bottom
    readonly property real picture_opacity: ink ? 0.12 : 0.55
    readonly property var variation: (UiTheme.variations["ChoiceCompactButton"] || ({}))
    readonly property var frame: variation.normal || ({})
    readonly property var frame_down: variation.pressed || frame
    readonly property var panel: ((UiTheme.variations["GoldenPanel"] || ({})).panel) || ({})
}
