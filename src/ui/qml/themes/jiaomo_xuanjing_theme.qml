import QtQuick

// 焦墨玄境: burnt ink on rice paper, cinnabar seals for what matters.
QtObject {
    readonly property string theme_id: "jiaomo_xuanjing"

    function box(bg, border, width, radius, mx, my) {
        return { bg_color: bg, border_color: border, border_width: width, corner_radius: radius,
                 content_margin_left: mx, content_margin_right: mx, content_margin_top: my, content_margin_bottom: my }
    }
    function button(size, color, normal, hover, pressed, disabled) {
        return { font_size: size, font_color: color, font_color_disabled: "#A59C8C",
                 normal: normal, hover: hover, pressed: pressed, disabled: disabled, focus: hover }
    }

    readonly property var variations: ({
        DialogButton: button(24, "#2E2922",
            box("#EFE6D4", "#2E2922", 2, 4, 24, 10), box("#E6DAC2", "#1B1712", 2, 4, 24, 10),
            box("#D9CAAE", "#9B4B34", 2, 4, 24, 10), box("#EAE3D6", "#B8AE9C", 2, 4, 24, 10)),
        ChoiceCompactButton: button(22, "#2E2922",
            box("#F2EBDD", "#4A4238", 2, 3, 18, 8), box("#E8DDC8", "#2E2922", 2, 3, 18, 8),
            box("#DCCDB2", "#9B4B34", 2, 3, 18, 8), box("#ECE5D8", "#BDB3A2", 2, 3, 18, 8)),
        ChoiceMiniButton: button(20, "#3A342B",
            box("#F2EBDD", "#726A5E", 1, 2, 14, 6), box("#E9DFCB", "#3A342B", 1, 2, 14, 6),
            box("#DED0B6", "#9B4B34", 1, 2, 14, 6), box("#EEE8DC", "#C4BBAB", 1, 2, 14, 6)),
        FlatButton: button(22, "#853B28",
            box("#00000000", "#00000000", 0, 0, 12, 6), box("#142E2922", "#00000000", 0, 2, 12, 6),
            box("#242E2922", "#00000000", 0, 2, 12, 6), box("#00000000", "#00000000", 0, 0, 12, 6)),
        TagPill: { font_size: 20, font_color: "#2E2922",
            normal: box("#E8DFCC", "#726A5E", 1, 3, 10, 4) },
        GoldenPanel: { panel: box("#F2EBDD", "#2E2922", 2, 4, 24, 20) },
        SceneTitleLabel: { font_size: 36, font_color: "#1B1712", display: true },
        HintLabel: { font_size: 16, font_color: "#6A6256", display: false },
        BodyLabel: { font_size: 20, font_color: "#2E2922", display: false }
    })
}
