import QtQuick
import Xianlu

// A label in one of the theme's label variations (SceneTitleLabel, HintLabel, BodyLabel).
Text {
    property string theme_variation: "BodyLabel"
    readonly property var variation_style: UiTheme.variations[theme_variation] || ({})
    font.family: variation_style.display ? UiFonts.display_family : UiFonts.body_family
    font.bold: !!variation_style.display
    font.pixelSize: UiTypography.scaled(variation_style.font_size || UiTypography.BODY)
    color: variation_style.font_color || UiTheme.tones.silk
    wrapMode: Text.WordWrap
}
