pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Xianlu

// One Dao-mark card: the axis strip, the title and status, the summary, the
// fail note and the run row, filled from a DaoMarkRowModel row
// (DaoMarkRows); every list of marks shows the same card.
Basic.Pane {
    id: card
    objectName: "DaoMarkNodeRow"
    property color tint: "white"
    property string title_text
    property color title_color: UiTheme.tones.hint
    property string status_text
    property color status_color: UiTheme.tones.status_grey
    property string summary_text
    property bool summary_body: false
    property real axis_width: 1
    property color axis_color: UiTheme.tones.node_axis
    property bool fail_visible: false
    property string fail_text
    property color fail_color: UiTheme.tones.node_fail
    property string tooltip_text
    property bool source_visible: false
    property string source_label
    property bool art_visible: false
    property bool run_row_visible: false
    // While the card brightens (the compensation's light-up): its light, and the glow laid over it.
    property var light_tint: [1, 1, 1, 1]
    property real glow_opacity: 0
    signal source_pressed()
    signal art_pressed()
    // The ink theme lays the card on paper: the night's light colours deepen
    // into inks (the axis hue kept) and the tint shades the paper only a little.
    readonly property bool ink_theme: UiTheme.is_jiaomo_xuanjing
    readonly property color fill: ink_theme
        ? Qt.rgba(UiTheme.tones.paper_light.r * (0.8 + 0.2 * tint.r), UiTheme.tones.paper_light.g * (0.8 + 0.2 * tint.g),
                  UiTheme.tones.paper_light.b * (0.8 + 0.2 * tint.b), 0.96)
        : Qt.rgba(0.08 * tint.r, 0.1 * tint.g, 0.14 * tint.b, 0.9)
    readonly property color edge: ink_theme ? Qt.rgba(UiTheme.tones.ink_brown.r, UiTheme.tones.ink_brown.g, UiTheme.tones.ink_brown.b, 0.55)
                                            : Qt.rgba(0.72 * tint.r, 0.6 * tint.g, 0.38 * tint.b, 0.5)
    readonly property color title_ink: ink_theme ? Qt.darker(title_color, 2.6) : title_color
    readonly property color status_ink: ink_theme ? Qt.darker(status_color, 1.9) : status_color
    readonly property color summary_ink: ink_theme ? (summary_body ? UiTheme.tones.ink : UiTheme.tones.ink_umber)
                                                   : (summary_body ? UiTheme.tones.setup_text : UiTheme.tones.node_body)
    readonly property color fail_ink: ink_theme ? UiTheme.tones.cinnabar : fail_color

    padding: 0
    width: parent ? parent.width : 480
    implicitHeight: body.implicitHeight
    hoverEnabled: true
    KitToolTip { shown: card.hovered && card.tooltip_text.length > 0; text: card.tooltip_text; delay: 500 }
    opacity: tint.a
    background: Rectangle {
        objectName: "CardFill"
        color: card.fill
        radius: 6
        border.width: 1
        border.color: card.edge
    }

    // A card's tint cannot rise above white: the light shows as a glow over it.
    Rectangle {
        objectName: "CompensationGlow"
        parent: card
        anchors.fill: parent
        z: 5
        radius: 6
        color: UiTheme.tones.node_flash
        opacity: card.glow_opacity
        visible: opacity > 0
    }
    Item {
        id: body
        objectName: "Body"
        width: card.width
        implicitHeight: margin.implicitHeight
        Rectangle {
            objectName: "AxisMark"
            width: card.axis_width
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 6
            color: card.axis_color
        }
        Item {
            id: margin
            objectName: "CardMargin"
            width: parent.width
            implicitHeight: box.implicitHeight + 28
            Column {
                id: box
                objectName: "CardVBox"
                x: 18
                y: 14
                width: parent.width - 36
                spacing: 6
                Item {
                    objectName: "TitleRow"
                    width: parent.width
                    height: Math.max(title.implicitHeight, status.implicitHeight)
                    Text {
                        id: title
                        objectName: "TitleLabel"
                        text: card.title_text
                        color: card.title_ink
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(UiTypography.READING_BODY)
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: status
                        objectName: "StatusLabel"
                        text: card.status_text
                        color: card.status_ink
                        font.family: UiFonts.body_family
                        font.pixelSize: UiTypography.scaled(22)
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Text {
                    objectName: "SummaryLabel"
                    width: parent.width
                    text: card.summary_text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: card.summary_ink
                    font.family: UiFonts.body_family
                    font.pixelSize: UiTypography.scaled(24)
                }
                Text {
                    objectName: "FailLabel"
                    width: parent.width
                    visible: card.fail_visible
                    text: card.fail_text
                    wrapMode: Text.Wrap
                    color: card.fail_ink
                    font.family: UiFonts.display_family
                    font.pixelSize: UiTypography.scaled(UiTypography.CHIP)
                }
                // The art button goes under the source when both do not fit.
                Flow {
                    objectName: "RunRow"
                    width: parent.width
                    visible: card.run_row_visible
                    spacing: 12
                    KitButton {
                        id: runButton
                        objectName: "RunButton"
                        visible: card.source_visible
                        text: card.source_label
                        focusPolicy: Qt.NoFocus
                        onClicked: card.source_pressed()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        // At least as wide as its text plus 150.
                        metric: "ChoiceMiniButton"
                        least_size: Qt.size(UiButtonMetrics.caption_safe_width(text, font, 0, 150), UiButtonMetrics.CHOICE_MINI_HEIGHT)
                    }
                    KitButton {
                        objectName: "ArtButton"
                        visible: card.art_visible
                        text: "观图"
                        focusPolicy: Qt.NoFocus
                        onClicked: card.art_pressed()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        // At least as wide as its text plus 96.
                        metric: "ChoiceMiniButton"
                        least_size: Qt.size(UiButtonMetrics.caption_safe_width(text, font, 0, 96), UiButtonMetrics.CHOICE_MINI_HEIGHT)
                    }
                }
            }
        }
    }
}
