import QtQuick
import Xianlu

// Music and effects rows, then the two font-size buttons.
Item {
    id: root_controls
    objectName: "AudioSettingsControls"
    implicitWidth: 372
    implicitHeight: column.implicitHeight
    readonly property AudioSettingsControlsBase model: controls

    AudioSettingsControlsBase { id: controls }

    component RowLabel: Text {
        font.family: UiFonts.body_family
        font.pixelSize: 22
        color: UiTheme.colors.primary_text
        verticalAlignment: Text.AlignVCenter
    }
    component AudioRow: Row {
        id: row
        property alias icon: iconImage.source
        property alias label: labelText.text
        property url toggle
        property bool on: true
        property real volume: 0
        property real dim: 1.0
        property string prefix: ""
        signal switched()
        signal moved(real value)
        spacing: 12
        width: parent.width
        height: 56
        Image { id: iconImage; objectName: row.prefix + "Icon"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter; fillMode: Image.PreserveAspectFit }
        RowLabel { id: labelText; width: 56; height: parent.height }
        // The row owns the state: a tap on the switch, or Space or Enter
        // while it has the keyboard focus, asks it, and the switch only shows
        // what the row holds.
        Item {
            id: toggleSwitch
            objectName: row.prefix + "Toggle"
            readonly property bool checked: row.on
            width: 72; height: 56
            anchors.verticalCenter: parent.verticalCenter
            activeFocusOnTab: true
            Keys.onSpacePressed: row.switched()
            Keys.onReturnPressed: row.switched()
            Keys.onEnterPressed: row.switched()
            KitSwitch { anchors.fill: parent; checked: row.on; focusPolicy: Qt.NoFocus; focus_ring: toggleSwitch.activeFocus }
            MouseArea { anchors.fill: parent; onClicked: row.switched() }
        }
        KitSlider {
            objectName: row.prefix + "VolumeSlider"
            width: Math.max(120, row.width - iconImage.width - labelText.width - toggleSwitch.width - 3 * row.spacing)
            anchors.verticalCenter: parent.verticalCenter
            from: 0; to: 1; stepSize: 0.01
            value: row.volume
            enabled: row.on
            opacity: row.dim
            onMoved: row.moved(value)
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 10
        AudioRow {
            prefix: "Music"; label: "音乐"
            icon: controls.music_icon; on: controls.music_enabled; volume: controls.music_volume; dim: controls.music_opacity
            onSwitched: controls.toggle_music()
            onMoved: (v) => controls.set_music_volume(v)
        }
        AudioRow {
            prefix: "Sfx"; label: "音效"
            icon: controls.sfx_icon; on: controls.sfx_enabled; volume: controls.sfx_volume; dim: controls.sfx_opacity
            onSwitched: controls.toggle_sfx()
            onMoved: (v) => controls.set_sfx_volume(v)
        }
        Row {
            spacing: 12
            RowLabel { text: "字号"; width: 104; height: 56 }
            // The size in force shows selected.
            KitButton { objectName: "FontSizeNormalButton"; theme_variation: "ChoiceMiniButton"; text: "标准"; width: 120; height: 52; selected: !controls.font_normal_enabled; onClicked: if (!selected) controls.set_font_size("normal") }
            KitButton { objectName: "FontSizeLargeButton"; theme_variation: "ChoiceMiniButton"; text: "大字"; width: 120; height: 52; selected: !controls.font_large_enabled; onClicked: if (!selected) controls.set_font_size("large") }
        }
    }
}
