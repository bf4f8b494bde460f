import QtQuick

// Draws one style box record (UiStyleFactory, or a theme variation's state).
Rectangle {
    property var style: ({})
    color: style && style.bg_color !== undefined ? style.bg_color : "transparent"
    border.color: style && style.border_color !== undefined ? style.border_color : "transparent"
    border.width: style && style.border_width !== undefined ? style.border_width : 0
    radius: style && style.corner_radius !== undefined ? style.corner_radius : 0
}
