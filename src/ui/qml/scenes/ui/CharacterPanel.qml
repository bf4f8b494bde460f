pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The character panel: header row with name, age and realm badges, the realm
// bar, the tag and possession rows, and one card per stat, bound to what its
// view-model shows; the rows' pills are made here from its lists. The parts
// the feedback bubbles fly to say where they stand when the model asks.
Item {
    id: panel
    readonly property CharacterPanelBase model: host
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property color text_main: ink ? UiTheme.tones.ink : UiTheme.tones.silk
    readonly property color text_soft: ink ? UiTheme.tones.ink_umber : UiTheme.tones.ink_faint
    // A short upright screen keeps the log room to breathe; beside the log
    // (a lying window) the stats take three columns of the narrow panel.
    property bool compact: false
    property bool side: false
    implicitHeight: frame.height
    // The pill rows fit their width: lay them out again for a resized window.
    onWidthChanged: Qt.callLater(host.refresh) // qmllint disable type

    function centre_of(item: Item): point {
        return item.mapToItem(null, item.width / 2, item.height / 2)
    }

    CharacterPanelBase {
        id: host
        shown: panel.visible && panel.Window.window !== null
        tags_row_width: tags_flow.width
        possessions_row_width: possessions_flow.width
        row_spacing: tags_flow.h_spacing
        onAnchors_wanted: {
            host.set_anchor("avatar", panel.centre_of(basic_info_row))
            host.set_anchor("tags", panel.centre_of(tags_flow))
            for (const card of [lifespan_card, cultivation_card, combat_power_card, fortune_card, demon_card])
                host.set_anchor(card.stat, panel.centre_of(card))
        }
    }

    component Badge: Item {
        id: badge
        property string text: ""
        property color color: UiTheme.tones.silk_warm
        property var style: ({})
        property string tooltip: ""
        property alias font: badge_text.font
        property alias pixel_size: badge_text.font.pixelSize
        implicitWidth: badge_text.implicitWidth + 24
        implicitHeight: badge_text.implicitHeight + 8
        // A pill: the style's frame with round ends.
        KitBox { anchors.fill: parent; style: badge.style; radius: height / 2 }
        Text {
            id: badge_text
            anchors.centerIn: parent
            text: badge.text
            color: badge.color
            font.family: UiFonts.body_family
            font.pixelSize: 20
        }
        HoverHandler { id: badge_hover }
        KitToolTip { shown: badge_hover.hovered && badge.tooltip.length > 0; text: badge.tooltip; delay: 400 }
    }

    // One pill of a row; the row's summing-up pill opens the inventory.
    component RowPill: TagPill {
        id: row_pill
        required property var modelData
        readonly property string overflow_kind: row_pill.modelData.overflow_kind
        objectName: overflow_kind.length > 0 ? "OverflowPill" : ""
        text: row_pill.modelData.text
        options: row_pill.overflow_kind.length > 0
                 ? Object.assign({ on_tap: () => host.tap_overflow(row_pill.overflow_kind) }, row_pill.modelData.options)
                 : row_pill.modelData.options
    }

    component SectionTitle: Text {
        color: panel.text_soft
        font.family: UiFonts.body_family
        font.pixelSize: 20
    }

    component StatCard: Rectangle {
        id: card
        required property string stat
        required property string label
        // What the panel shows of this stat; "0" before its first refresh.
        readonly property var view: host.stat_views[stat] || ({ text: "0", color: panel.text_main, tooltip: "" })
        property string tooltip: view.tooltip
        property alias icon: icon_image
        // Eased by the panel's pulse when a bubble reaches this card.
        readonly property var pulse: host.stat_pulses[stat] ?? null
        scale: card.pulse ? card.pulse.value : 1
        width: (grid.width - grid.columnSpacing * (grid.columns - 1)) / grid.columns
        height: vbox.implicitHeight + (panel.compact ? 8 : 16)
        radius: 10
        color: panel.ink ? UiTheme.tones.paper_light : UiTheme.tones.panel_card
        border.color: panel.ink ? UiTheme.tones.panel_rim_paper : UiTheme.tones.panel_rim
        border.width: 1
        // Icon over value and name; side by side on a short screen.
        Grid {
            id: vbox
            objectName: "VBox"
            anchors.centerIn: parent
            columns: panel.compact ? 2 : 1
            columnSpacing: 6
            rowSpacing: 2
            horizontalItemAlignment: Grid.AlignHCenter
            verticalItemAlignment: Grid.AlignVCenter
            Image {
                id: icon_image
                objectName: "Icon"
                property int minimum_width: 50
                property int minimum_height: host.icon_min_height
                width: minimum_width
                height: minimum_height
                fillMode: Image.PreserveAspectFit
                source: AppContext.asset_url("assets/ui/icons/ui_icon_stat_" + card.stat + ".png")
                smooth: true
            }
            Column {
                spacing: 0
                Text {
                    id: value_text
                    objectName: "ValueLabel"
                    property string tooltip: card.view.tooltip
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.view.text
                    color: card.view.color
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: host.stat_font_size
                    style: panel.ink ? Text.Normal : Text.Outline
                    styleColor: UiTheme.tones.shade_soft
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.label
                    color: panel.text_soft
                    font.family: UiFonts.body_family
                    font.pixelSize: 18
                }
            }
        }
        HoverHandler { id: card_hover }
        KitToolTip { shown: card_hover.hovered && card.tooltip.length > 0; text: card.tooltip; delay: 400 }
    }

    Rectangle {
        id: frame
        width: panel.width
        height: grid.y + grid.height + 14
        radius: 16
        color: panel.ink ? UiTheme.tones.panel_strip_paper : UiTheme.tones.panel_strip
        border.color: panel.ink ? UiTheme.tones.cinnabar : UiTheme.tones.ink_brown
        border.width: 2
    }

    Item {
        id: margin
        objectName: "ContentMargin"
        x: 16
        y: 12
        width: panel.width - 32
        height: vbox_main.implicitHeight + 8

        Column {
            id: vbox_main
            objectName: "CharacterVBox"
            width: parent.width
            spacing: panel.compact ? 6 : 8

            Item {
                id: basic_info_row
                objectName: "BasicInfoRow"
                scale: host.avatar_pulse.value
                width: parent.width
                height: Math.max(name_label.implicitHeight, age.implicitHeight, realm.implicitHeight)
                Text {
                    id: name_label
                    objectName: "NameLabel"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - age.width - realm.width - 24)
                    elide: Text.ElideRight
                    text: host.name_text
                    color: panel.ink ? UiTheme.tones.ink : UiTheme.tones.gold
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: host.name_font_size
                }
                Badge {
                    id: age
                    objectName: "AgeLabel"
                    text: host.age_text
                    color: host.age_color
                    style: host.age_style
                    pixel_size: host.badge_font_size
                    anchors.left: name_label.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Badge {
                    id: realm
                    objectName: "RealmBadge"
                    text: host.realm_text
                    color: host.realm_color
                    style: host.realm_style
                    tooltip: host.bar_tooltip
                    pixel_size: host.badge_font_size
                    anchors.left: age.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Item {
                id: bar
                objectName: "RealmProgressBar"
                visible: host.bar_visible
                opacity: host.bar_pulse.value
                property real value: host.bar_value
                property string tooltip: host.bar_tooltip
                property bool fill_flat: true
                readonly property color theme_fill_color: panel.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft
                // Only a flat fill takes the top realm's colour; any other keeps its own.
                property color fill_color: host.bar_terminal_fill && fill_flat ? host.bar_terminal_color : theme_fill_color
                width: parent.width
                height: 16
                BorderImage {
                    anchors.fill: parent
                    source: AppContext.asset_url(panel.ink ? "assets/ui/controls/ui_realm_bar_track_jiaomo.png"
                                                           : "assets/ui/controls/ui_realm_bar_track_qingluan.png")
                    border { left: 8; right: 8; top: 7; bottom: 7 }
                }
                Rectangle {
                    objectName: "RealmProgressFill"
                    x: 3
                    y: 3
                    height: parent.height - 6
                    width: Math.max(0, (parent.width - 6) * Math.min(100, Math.max(0, bar.value)) / 100)
                    radius: height / 2
                    color: bar.fill_color
                    visible: width > 0
                }
                HoverHandler { id: bar_hover }
                KitToolTip { shown: bar_hover.hovered && bar.tooltip.length > 0; text: bar.tooltip; delay: 400 }
            }

            Column {
                objectName: "TagsSection"
                width: parent.width
                spacing: 4
                SectionTitle { objectName: "TagsTitle"; text: "命格"; visible: !panel.compact; font.pixelSize: host.badge_font_size }
                FlowBox {
                    id: tags_flow
                    objectName: "TagsFlow"
                    scale: host.tags_pulse.value
                    width: parent.width
                    h_spacing: 8
                    v_spacing: 6
                    // Hidden, so the flow lays out only the pills it makes.
                    Repeater { visible: false; model: host.tag_pills; delegate: RowPill {} }
                }
            }

            Column {
                objectName: "PossessionsSection"
                width: parent.width
                spacing: 4
                SectionTitle { objectName: "PossessionsTitle"; text: "随身"; visible: !panel.compact; font.pixelSize: host.badge_font_size }
                FlowBox {
                    id: possessions_flow
                    objectName: "PossessionsFlow"
                    width: parent.width
                    h_spacing: 8
                    v_spacing: 6
                    Repeater { visible: false; model: host.possession_pills; delegate: RowPill {} }
                }
            }
        }
    }

    Grid {
        id: grid
        objectName: "StatsGrid"
        x: 16
        y: margin.y + margin.height + 4
        width: panel.width - 32
        columns: panel.side ? 3 : 5
        columnSpacing: 8
        rowSpacing: 8
        StatCard { id: lifespan_card; objectName: "StatCard_lifespan"; stat: "lifespan"; label: "寿元" }
        StatCard { id: cultivation_card; objectName: "StatCard_cultivation"; stat: "cultivation"; label: "修为" }
        StatCard { id: combat_power_card; objectName: "StatCard_combat_power"; stat: "combat_power"; label: "战力" }
        StatCard { id: fortune_card; objectName: "StatCard_fortune"; stat: "fortune"; label: "机缘" }
        StatCard {
            id: demon_card
            objectName: "StatCard_inner_demon"
            stat: "inner_demon"
            label: "心魔"
            Item {
                // The cap badge hangs off the icon's top-right corner.
                objectName: "CapBadge"
                property real tint: host.cap_tint
                property real box_scale: host.cap_box_scale
                parent: demon_card.icon
                visible: host.cap_visible
                x: parent.width - 34 * box_scale
                y: -15 * box_scale
                width: 40 * box_scale
                height: 40 * box_scale
                z: 2
                Image {
                    anchors.fill: parent
                    source: AppContext.asset_url("assets/ui/icons/ui_icon_stat_cap_badge.png")
                    smooth: true
                }
                // The tint darkens the round badge toward black.
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "black"
                    opacity: 1.0 - parent.tint
                }
                Text {
                    objectName: "CapBadgeValue"
                    anchors.centerIn: parent
                    visible: host.cap_number_visible
                    text: host.cap_number_text
                    color: UiTheme.tones.cap_badge_text
                    font.family: UiFonts.display_family
                    font.bold: true
                    font.pixelSize: host.badge_font_size
                    style: Text.Outline
                    styleColor: UiTheme.tones.shade_half
                }
            }
        }
    }
}
