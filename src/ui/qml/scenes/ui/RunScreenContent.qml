import QtQuick
import QtQuick.Controls
import Xianlu

// The run screen's nodes, shared by both visual themes' layouts: background,
// the life log with its card, the gear and its settings panel, the
// delete-save dialog and its final confirmation, bound to the screen's view-model, which is handed its layers.
Item {
    id: content
    anchors.fill: parent
    required property MainUI screen
    readonly property bool ink: UiTheme.is_jiaomo_xuanjing
    readonly property real pad: width > height ? Math.max(48, (width - 760) / 2) : 32

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: UiTheme.tones.run_ground_top }
            GradientStop { position: 1.0; color: UiTheme.tones.run_ground_bottom }
        }
    }
    Image {
        objectName: "Background"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        visible: !content.screen.ink_layout
        source: content.screen.background_source
    }
    Rectangle { objectName: "BackgroundDim"; anchors.fill: parent; color: UiTheme.tones.run_dim; visible: !content.screen.ink_layout }
    Rectangle { objectName: "JiaomoPaperLayer"; anchors.fill: parent; color: UiTheme.tones.run_paper; visible: content.screen.ink_layout }

    // Upright: the character panel over the log. Lying (a desktop window):
    // the panel stands beside the log, so the log keeps the window's whole
    // height and the live card with all its options fits under the gear.
    readonly property bool side: width > height
    readonly property real side_width: Math.min(width - 96, 1180)
    Item {
        objectName: "SafeAreaMargin"
        anchors.fill: parent
        anchors.topMargin: content.side ? 88 : 96
        anchors.bottomMargin: 24
        Item {
            objectName: "HCenter"
            x: content.side ? (parent.width - content.side_width) / 2 : content.pad
            width: content.side ? content.side_width : parent.width - 2 * content.pad
            height: parent.height
            Item {
                objectName: "MainVBox"
                anchors.fill: parent
                CharacterPanel {
                    id: characterPanel
                    objectName: "CharacterPanel"
                    side: content.side
                    compact: !content.side && content.height < 1000
                    width: content.side ? Math.min(420, Math.round(parent.width * 0.36)) : parent.width
                    height: implicitHeight
                }
                HistoryLog {
                    id: historyLog
                    // A test may take the panel away; the log then has the room.
                    x: content.side && characterPanel ? characterPanel.width + 24 : 0
                    y: !content.side && characterPanel ? characterPanel.height + 12 : 0
                    width: parent.width - x
                    height: parent.height - y
                }
            }
        }
    }

    // A press anywhere on the screen but the corner buttons hurries a typing
    // card and is spent on it; with nothing to hurry, or with a panel or
    // ceremony up, it goes on to the item under it. It lies over the screen's
    // own layers too, so it sits on the screen's root.
    function on_corner_button(x, y) {
        for (const button of [gear, daoMarkButton]) {
            if (button.visible && button.contains(hurryArea.mapToItem(button, x, y))) return true
        }
        return false
    }
    MouseArea {
        id: hurryArea
        objectName: "TypingHurryArea"
        parent: content.parent
        anchors.fill: parent
        z: 1000
        onPressed: (mouse) => { mouse.accepted = !content.on_corner_button(mouse.x, mouse.y) && content.screen.hurry_typing() }
    }

    // The screen plays its turns through this log.
    Binding { target: content.screen; property: "history_panel"; value: historyLog ? historyLog.model : null }
    Binding { target: content.screen; property: "character_panel"; value: characterPanel ? characterPanel.model : null }
    Binding { target: content.screen; property: "feedback_layer"; value: feedbackLayer ? feedbackLayer.model : null }
    Binding { target: content.screen; property: "dao_mark_ripple"; value: daoMarkRipple ? daoMarkRipple.model : null }
    Binding { target: content.screen; property: "inventory_overlay"; value: inventoryOverlay ? inventoryOverlay.model : null }
    Binding { target: content.screen; property: "dao_mark_panel"; value: daoMarkPanel ? daoMarkPanel.model : null }
    Binding { target: content.screen; property: "possession_reveal"; value: possessionReveal ? possessionReveal.model : null }
    Binding { target: content.screen; property: "realm_ceremony"; value: realmCeremony ? realmCeremony.model : null }
    Binding { target: content.screen; property: "epic_dao_mark_layer"; value: epicReveal ? epicReveal.model : null }
    Binding { target: content.screen; property: "dao_mark_toast_layer"; value: toastLayer ? toastLayer.model : null }

    // The panel's button and the cloud panel's Loader read this file's ids;
    // Qt 6.4's lint takes an outer id inside a component for unqualified.
    component PanelButton: Button {
        id: pb
        onPressed: AppContext.play_click()
        height: 64
        font.family: UiFonts.body_family
        font.pixelSize: 24
        contentItem: Text {
            text: pb.text; font: pb.font; color: content.ink ? UiTheme.tones.ink_deep : UiTheme.tones.silk // qmllint disable unqualified
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 12
            color: pb.down ? (content.ink ? UiTheme.tones.run_button_paper_down : UiTheme.tones.run_button_down) : (content.ink ? UiTheme.tones.paper : UiTheme.tones.run_button) // qmllint disable unqualified
            border.color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.run_button_rim // qmllint disable unqualified
        }
    }

    Button {
        id: gear
        objectName: "SettingsButton"
        onPressed: AppContext.play_click()
        x: content.width - width - 24
        y: 22
        width: 56
        height: 56
        onClicked: content.screen._on_settings_pressed()
        background: Rectangle { radius: 28; color: content.ink ? UiTheme.tones.paper : UiTheme.tones.teal_veil; border.color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft }
        contentItem: Text { text: "⚙"; font.pixelSize: 30; color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
    }

    // Shown by the screen only when the Dao-mark panel is in the layout.
    Button {
        id: daoMarkButton
        objectName: "DaoMarkButton"
        onPressed: AppContext.play_click()
        x: content.width - width - 24 - 56 - 16
        y: 22
        width: 56
        height: 56
        visible: content.screen.dao_mark_button_visible
        scale: content.screen.dao_mark_button_scale
        onClicked: content.screen._on_dao_mark_pressed()
        background: Rectangle { radius: 28; color: content.ink ? UiTheme.tones.paper : UiTheme.tones.teal_veil; border.color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft }
        contentItem: Text { text: "痕"; font.family: UiFonts.body_family; font.bold: true; font.pixelSize: 26; color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.gold_soft; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
    }
    // Above the log and the buttons, below the settings panel: the result
    // bubbles and the ripple over the Dao-mark button.
    FeedbackLayer { id: feedbackLayer; anchors.fill: parent; z: 10 }
    // DaoMarkIconRipple { objectName: "DaoMarkIconRipple"; ... over DaoMarkButton }
    DaoMarkIconRipple { id: daoMarkRipple; objectName: "DaoMarkIconRipple"; z: 10; width: 160; height: 160; x: content.width - 24 - 56 - 16 - 28 - 80; y: 22 + 28 - 80 }

    Item {
        objectName: "SettingsOverlay"
        anchors.fill: parent
        visible: content.screen.settings_visible
        z: 20
        KitVeil {
            objectName: "SettingsDismissLayer"
            // Dark enough that the log cannot be read around the panel.
            color: UiTheme.tones.scrim_soft
            onTapped: content.screen._on_settings_dismiss_pressed()
        }
        Item {
            objectName: "SettingsPanelCenter"
            anchors.fill: parent
            Rectangle {
                objectName: "SettingsPanel"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                height: settingsVBox.implicitHeight + 48
                radius: 16
                color: content.ink ? UiTheme.tones.paper : UiTheme.tones.night_card
                border.color: content.ink ? UiTheme.tones.cinnabar : UiTheme.tones.ink_brown
                MouseArea { anchors.fill: parent }
                Item {
                    objectName: "SettingsMargin"
                    anchors.fill: parent
                    anchors.margins: 24
                    Column {
                        id: settingsVBox
                        objectName: "SettingsVBox"
                        width: parent.width
                        spacing: 16
                        Item {
                            objectName: "SettingsHeader"
                            width: parent.width
                            height: 48
                            Text { anchors.centerIn: parent; text: "设置"; font.family: UiFonts.body_family; font.bold: true; font.pixelSize: 30; color: content.ink ? UiTheme.tones.ink_deep : UiTheme.tones.gold }
                            KitCrossButton {
                                objectName: "SettingsCloseButton"
                                anchors.right: parent.right
                                width: 48; height: 48
                                caption_color: content.ink ? UiTheme.tones.ink_deep : UiTheme.tones.silk
                                onClicked: content.screen._hide_settings_panel()
                            }
                        }
                        // The shared controls take their colours from the theme.
                        AudioSettingsControls {
                            id: audio
                            width: parent.width
                        }
                        PanelButton {
                            objectName: "CloudSaveEntryRow"
                            width: parent.width
                            text: content.screen.cloud_row_text
                            onClicked: content.screen._on_cloud_row_pressed()
                        }
                        PanelButton { objectName: "SettingsTitleButton"; width: parent.width; text: "保存并返回标题"; onClicked: content.screen._on_settings_title_pressed() }
                        PanelButton { objectName: "SettingsDeleteButton"; width: parent.width; text: "删除全部数据"; onClicked: content.screen._on_settings_delete_pressed() }
                        Text { objectName: "SettingsVersionLabel"; text: content.screen.version_text; width: parent.width; horizontalAlignment: Text.AlignHCenter; font.family: UiFonts.body_family; font.pixelSize: 18; color: UiTheme.tones.version_text }
                    }
                }
            }
        }
    }

    Item {
        objectName: "SettingsDeleteSaveDialog"
        anchors.fill: parent
        visible: content.screen.delete_dialog_visible
        z: 30
        KitVeil { color: UiTheme.tones.scrim_soft }
        Item {
            objectName: "SettingsDeleteCenter"
            anchors.fill: parent
            Rectangle {
                objectName: "DialogPanel"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                height: dialogVBox.implicitHeight + 48
                radius: 16
                color: content.ink ? UiTheme.tones.paper : UiTheme.tones.night_card
                border.color: UiTheme.tones.cinnabar
                Item {
                    objectName: "DialogMargin"
                    anchors.fill: parent
                    anchors.margins: 24
                    Column {
                        id: dialogVBox
                        objectName: "DialogVBox"
                        width: parent.width
                        spacing: 16
                        Text { width: parent.width; wrapMode: Text.Wrap; text: "删除后，本局进度、前世档案与设置将一并清空。"; font.family: UiFonts.body_family; font.pixelSize: 22; color: content.ink ? UiTheme.tones.ink_deep : UiTheme.tones.silk }
                        CheckBox {
                            id: cloud_delete_check
                            objectName: "CloudDeleteCheck"
                            text: "同时删除云端存档（不可恢复）"
                            font.family: UiFonts.body_family
                            font.pixelSize: 20
                            onClicked: AppContext.play_sfx("touch_feedback")
                        }
                        Binding { target: content.screen; property: "cloud_delete_checked"; value: cloud_delete_check.checked }
                        Row {
                            spacing: 16
                            anchors.horizontalCenter: parent.horizontalCenter
                            PanelButton { objectName: "CancelButton"; width: 180; text: "取消"; onClicked: content.screen._hide_delete_dialog() }
                            PanelButton { objectName: "ConfirmButton"; width: 180; text: "确认删除"; onClicked: content.screen._on_settings_delete_confirmed() }
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: cloudLoader
        objectName: "CloudSaveOverlayLoader"
        anchors.fill: parent
        z: 35
        active: content.screen.cloud_overlay_active
        visible: active
        sourceComponent: CloudSaveOverlay { onClosed: content.screen._on_cloud_overlay_closed() } // qmllint disable unqualified
    }

    // Full-screen layers above the settings panel and the delete dialog:
    // FateInventoryOverlay, DaoMarkPanelOverlay, PossessionTriggerReveal,
    // RealmBreakthroughReveal, DaoMarkEpicReveal, DaoMarkToast (each
    // `anchors.fill: parent; z: 40` or above).
    FateInventoryOverlay { id: inventoryOverlay; objectName: "FateInventoryOverlay"; anchors.fill: parent; z: 40 }
    DaoMarkPanelOverlay { id: daoMarkPanel; z: 40 }
    PossessionTriggerReveal { id: possessionReveal; z: 45 }
    RealmBreakthroughReveal { id: realmCeremony; z: 50 }
    DaoMarkEpicReveal { id: epicReveal; z: 100 }
    DaoMarkToast { id: toastLayer }

    // The last word before all data goes, above every layer of the screen and its hurry area;
    // made afresh each time, so its buttons wait their half second again.
    Loader {
        objectName: "DeleteFinalConfirmLoader"
        parent: content.parent
        anchors.fill: parent
        z: 2000
        active: content.screen.final_confirm_visible
        sourceComponent: DeleteFinalConfirmDialog {
            cloud_checked: content.screen.final_confirm_cloud // qmllint disable unqualified
            onBacked_out: content.screen._on_final_confirm_back() // qmllint disable unqualified
            onConfirmed: (cloud) => content.screen._on_final_confirm_accepted(cloud) // qmllint disable unqualified
        }
    }
}
