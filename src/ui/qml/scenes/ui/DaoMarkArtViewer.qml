import QtQuick
import QtQuick.Controls.Basic
import Xianlu

// The art viewer of the epic marks over the controller `model`, shown while
// it says so: backdrop, art, breathing canvas, the page's texts, the pager
// row and the closing hint. A press outside the two buttons closes it.
Item {
    id: viewer_page
    objectName: "DaoMarkArtViewer"
    anchors.fill: parent
    visible: viewer.shown
    readonly property DaoMarkArtViewerBase model: viewer

    DaoMarkArtViewerBase {
        id: viewer
        canvas_item: viewer_canvas
        width: viewer_page.width
    }

    Rectangle {
        anchors.fill: parent
        color: UiTheme.tones.art_ground
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) viewer.close() }
    }
    Item {
        anchors.fill: parent
        clip: true
        Image {
            objectName: "ViewerArt"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: viewer.art_url
            visible: source != ""
            opacity: viewer.art_opacity
        }
    }
    EffectCanvasItem {
        id: viewer_canvas
        objectName: "ViewerCanvas"
        anchors.fill: parent
    }
    component ShadowText: Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        style: Text.Raised
        styleColor: UiTheme.tones.shade
    }
    Column {
        objectName: "ViewerText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottom: nav.top
        anchors.bottomMargin: 36
        spacing: 18
        ShadowText {
            objectName: "ViewerTitle"
            text: viewer.page.title || ""
            color: viewer.page.lit ? UiTheme.tones.gold : UiTheme.tones.art_unlit
            opacity: viewer.page.lit ? 1 : 0.82
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 56
        }
        ShadowText {
            objectName: "ViewerLine"
            visible: text.length > 0
            text: viewer.page.line || ""
            color: UiTheme.tones.caption
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 26
        }
        ShadowText {
            objectName: "ViewerSubline"
            text: viewer.page.subline || ""
            color: UiTheme.tones.caption
            font.family: UiFonts.body_family
            font.pixelSize: 26
        }
        ShadowText {
            objectName: "ViewerSource"
            visible: text.length > 0
            text: viewer.page.source || ""
            color: UiTheme.tones.caption
            opacity: 0.78
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 20
        }
    }
    Row {
        id: nav
        objectName: "ViewerNav"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: hint.top
        anchors.bottomMargin: 28
        spacing: 18
        component PageButton: Item {
            id: holder
            property alias text: button.text
            property bool can_page: false
            signal paged()
            width: button.width
            height: button.height
            MouseArea {
                // A disabled button still keeps its press from closing the viewer.
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }
            KitButton {
                id: button
                objectName: holder.objectName + "Button"
                enabled: holder.can_page
                opacity: enabled ? 1 : 0.45
                focusPolicy: Qt.NoFocus
                metric: "ChoiceMiniButton"
                least_size: Qt.size(152, UiButtonMetrics.CHOICE_MINI_HEIGHT)
                font.pixelSize: UiTypography.scaled(UiTypography.SECONDARY)
                onClicked: holder.paged()
            }
        }
        PageButton {
            objectName: "ViewerPrevious"
            text: "上一张"
            can_page: !!viewer.page.previous_enabled
            onPaged: viewer.previous_page()
        }
        Text {
            objectName: "ViewerPager"
            width: Math.max(120, viewer_page.width - 2 * 152 - 36 - 96)
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: viewer.page.pager || ""
            color: UiTheme.tones.gold
            opacity: 0.86
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 22
        }
        PageButton {
            objectName: "ViewerNext"
            text: "下一张"
            can_page: !!viewer.page.next_enabled
            onPaged: viewer.next_page()
        }
    }
    Text {
        id: hint
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        text: "点空白处关闭"
        color: UiTheme.tones.gold
        opacity: 0.7
        font.family: UiFonts.display_family
        font.bold: true
        font.pixelSize: 20
    }
}
