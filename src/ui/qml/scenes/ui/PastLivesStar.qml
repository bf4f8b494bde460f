pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// One star of the past-lives field: the tinted glow with its dust, the
// life's name and its realm below; tapping it opens that life.
Item {
    id: star
    property var record: ({})
    property var frame: ({ dx: 0, dy: 0, scale: 1, opacity: 1 })
    property real entry_alpha: 1
    signal activated(int index)

    readonly property real glow: record.glow || 72
    width: 210
    height: 250
    x: (record.base_x || 0) + (frame ? frame.dx : 0)
    y: (record.base_y || 0) + (frame ? frame.dy : 0)
    opacity: entry_alpha

    StarGlowItem {
        objectName: "StarGlow"
        width: parent.width
        height: star.glow + 120
        y: 6 + star.glow / 2 - height / 2
        glow_size: star.glow
        glow_color: star.record.color || UiTheme.tones.star_glow
        dust_color: star.record.dust_color || UiTheme.tones.white
        particles: star.record.particles || 0
        breath_scale: star.frame ? star.frame.scale : 1
        breath_opacity: star.frame ? star.frame.opacity : 1
    }
    Text {
        objectName: "StarName"
        y: 6 + star.glow + 6
        width: parent.width
        height: 34
        text: star.record.name || ""
        color: UiTheme.tones.pale_sand
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: UiFonts.body_family
        font.pixelSize: UiTypography.scaled(UiTypography.BUTTON)
        style: Text.Raised
        styleColor: UiTheme.tones.shade
    }
    Text {
        objectName: "StarRealm"
        y: 6 + star.glow + 6 + 34 + 2
        width: parent.width
        height: 30
        text: star.record.realm_label || ""
        color: star.record.label_color || UiTheme.tones.white
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: UiFonts.body_family
        font.pixelSize: UiTypography.scaled(UiTypography.CHIP)
        style: Text.Outline
        styleColor: UiTheme.tones.star_label_shade
    }
    MouseArea {
        id: hit
        objectName: "StarHit"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: star.activated(star.record.index)
    }
    KitToolTip { shown: hit.containsMouse; text: "重温此世"; delay: 500 }
}
