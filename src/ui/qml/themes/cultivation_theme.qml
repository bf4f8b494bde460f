import QtQuick

// 青鸾金溪: night-blue lacquer with gold thread, pale silk text.
QtObject {
    readonly property string theme_id: "qingluan_jinxi"

    function box(bg, border, width, radius, mx, my) {
        return { bg_color: bg, border_color: border, border_width: width, corner_radius: radius,
                 content_margin_left: mx, content_margin_right: mx, content_margin_top: my, content_margin_bottom: my }
    }
    function button(size, color, normal, hover, pressed, disabled) {
        return { font_size: size, font_color: color, font_color_disabled: "#7F7868",
                 normal: normal, hover: hover, pressed: pressed, disabled: disabled, focus: hover }
    }

    readonly property var variations: ({
        DialogButton: button(24, "#F0E8D0",
            box("#1C2838", "#C9A85A", 2, 12, 24, 10), box("#243447", "#E3C77E", 2, 12, 24, 10),
            box("#141D29", "#D6B56D", 2, 12, 24, 10), box("#161D27", "#4E4A40", 2, 12, 24, 10)),
        ChoiceCompactButton: button(22, "#F0E8D0",
            box("#182332", "#8E7A4C", 2, 10, 18, 8), box("#203044", "#C9A85A", 2, 10, 18, 8),
            box("#111924", "#D6B56D", 2, 10, 18, 8), box("#141A23", "#403C34", 2, 10, 18, 8)),
        ChoiceMiniButton: button(20, "#E8DFC6",
            box("#162030", "#6F6142", 1, 8, 14, 6), box("#1E2C3E", "#B39757", 1, 8, 14, 6),
            box("#101822", "#D6B56D", 1, 8, 14, 6), box("#131922", "#3A372F", 1, 8, 14, 6)),
        FlatButton: button(22, "#D6B56D",
            box("#00000000", "#00000000", 0, 0, 12, 6), box("#14FFFFFF", "#00000000", 0, 6, 12, 6),
            box("#22FFFFFF", "#00000000", 0, 6, 12, 6), box("#00000000", "#00000000", 0, 0, 12, 6)),
        TagPill: { font_size: 20, font_color: "#F0E8D0",
            normal: box("#26344A", "#8E7A4C", 1, 16, 10, 4) },
        GoldenPanel: { panel: box("#141C28", "#C9A85A", 2, 14, 24, 20) },
        SceneTitleLabel: { font_size: 36, font_color: "#F0D58C", display: true },
        HintLabel: { font_size: 16, font_color: "#B9B0A0", display: false },
        BodyLabel: { font_size: 20, font_color: "#F0E8D0", display: false }
    })
}
