import QtQuick
import QtQuick.Controls
import Xianlu

// Full-screen art one page at a time; a press outside the buttons shows or
// hides the back button, the pager and the lock texts, over its view-model
// `model`. Its back button emits `closed`; its holder removes it.
Item {
    id: viewer_page
    objectName: "EndingArtViewer"
    anchors.fill: parent
    property alias pages: viewer.pages
    property alias start_index: viewer.start_index
    readonly property EndingArtViewerBase model: viewer
    signal closed()

    EndingArtViewerBase {
        id: viewer
        onClosed: viewer_page.closed()
    }

    readonly property color gold: UiTheme.tones.gold

    Rectangle { anchors.fill: parent; color: UiTheme.tones.ending_art_ground }
    Image {
        objectName: "ViewerArt"
        anchors.fill: parent
        source: viewer.art_url
        visible: viewer.art_visible
        opacity: viewer.art_opacity
        fillMode: Image.PreserveAspectCrop
    }
    MouseArea {
        objectName: "ViewerBackdrop"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: function(mouse) { if (mouse.button === Qt.LeftButton) viewer._on_backdrop_pressed() }
        onWheel: function(w) { w.accepted = true }
    }

    Item {
        id: chrome
        objectName: "ViewerChrome"
        anchors.fill: parent
        visible: viewer.chrome_visible
        Column {
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 14
            Text {
                objectName: "LockTitle"
                width: parent.width
                visible: viewer.lock_visible
                text: viewer.lock_title
                color: UiTheme.tones.ending_art_caption
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: UiTypography.scaled(64)
                style: Text.Raised
                styleColor: UiTheme.tones.shade
            }
            Text {
                objectName: "LockHint"
                width: parent.width
                visible: viewer.hint_visible
                text: viewer.hint
                color: UiTheme.tones.caption
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.display_family
                font.pixelSize: UiTypography.scaled(24)
                style: Text.Raised
                styleColor: UiTheme.tones.shade
            }
        }
        KitButton {
            id: back
            objectName: "ViewerReturnButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: page_row.top
            anchors.bottomMargin: 16
            text: "返回"
            minimum_size: Qt.size(174, 64)
            font.family: UiFonts.display_family
            font.pixelSize: UiTypography.scaled(UiTypography.BUTTON)
            skin: "cloud"
            onClicked: viewer.close()
            KitToolTip { shown: host_hovered; text: "返回图鉴收集"; delay: 500 }
        }
        Item {
            id: page_row
            x: 24
            width: parent.width - 48
            height: Math.max(prev.height, 56)
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Math.max(28, parent.height * 0.04)
            KitButton {
                id: prev
                objectName: "PreviousPageButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "上一张"
                focusPolicy: Qt.NoFocus
                enabled: viewer.previous_enabled
                opacity: enabled ? 1 : 0.45
                metric: "ChoiceMiniButton"
                least_size: Qt.size(152, UiButtonMetrics.CHOICE_MINI_HEIGHT)
                font.pixelSize: UiTypography.SECONDARY
                onClicked: viewer._on_previous_pressed()
            }
            Text {
                objectName: "Pager"
                anchors.left: prev.right
                anchors.right: next.left
                anchors.verticalCenter: parent.verticalCenter
                text: viewer.pager
                color: viewer_page.gold
                opacity: 0.86
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.display_family
                font.pixelSize: UiTypography.scaled(22)
            }
            KitButton {
                id: next
                objectName: "NextPageButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "下一张"
                focusPolicy: Qt.NoFocus
                enabled: viewer.next_enabled
                opacity: enabled ? 1 : 0.45
                metric: "ChoiceMiniButton"
                least_size: Qt.size(152, UiButtonMetrics.CHOICE_MINI_HEIGHT)
                font.pixelSize: UiTypography.SECONDARY
                onClicked: viewer._on_next_pressed()
            }
        }
    }
}
