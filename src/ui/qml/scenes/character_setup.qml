pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Xianlu

// The setup screen: the candidate's value rows, the sand block, the dice and
// the enter button in one column; the name editor and the early-unlock
// confirmation over it. Every rule is its view-model's (`model`).
Item {
    id: root_setup
    objectName: "CharacterSetup"
    focus: true
    readonly property CharacterSetup model: setup

    CharacterSetup {
        id: setup
        page: root_setup
        room: Qt.size(root_setup.width, root_setup.height)
    }

    readonly property SetupLook look: SetupLook {}

    readonly property bool wide: width > height
    // One column on a phone; on a wide window the rows and the actions side by side.
    readonly property real column_width: wide ? Math.min((width - 96) / 2, 560) : Math.min(width - 48, 640)

    function feature(id) {
        for (var i = 0; i < setup.feature_buttons.length; ++i)
            if (setup.feature_buttons[i].feature_id === id) return setup.feature_buttons[i]
        return { label: "", tooltip: "", visible: false }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: root_setup.look.ground_top }
            GradientStop { position: 1.0; color: root_setup.look.ground_bottom }
        }
    }
    Image {
        objectName: "Background"
        anchors.fill: parent
        source: setup.background_url
        fillMode: Image.PreserveAspectCrop
        opacity: root_setup.look.picture_opacity
        asynchronous: false
    }

    Flickable {
        anchors.fill: parent
        contentHeight: layout.height + 64
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: layout
            objectName: "SetupLayout"
            width: root_setup.wide ? root_setup.column_width * 2 + 40 : root_setup.column_width
            x: (root_setup.width - width) / 2
            y: Math.max(24, (root_setup.height - height) / 2 - 12)
            spacing: 14
            opacity: setup.layout_opacity

            Text {
                width: parent.width
                text: "轮回台"
                color: root_setup.look.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: root_setup.wide ? 40 : 52
                font.letterSpacing: 12
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: "此身未定，且看命数"
                color: root_setup.look.caption
                font.family: UiFonts.body_family
                font.pixelSize: 22
                horizontalAlignment: Text.AlignHCenter
                bottomPadding: 8
            }

          Grid {
            columns: root_setup.wide ? 2 : 1
            columnSpacing: 40
            rowSpacing: 14
          Column {
            id: rows
            width: root_setup.column_width
            spacing: root_setup.wide ? 10 : 14
            SetupValueRow {
                objectName: "NameRow"
                caption: "姓名"
                value: setup.name_value
                onValue_pressed: setup.show_name_editor()
                actions: [
                    Image {
                        objectName: "GenderIcon"
                        width: 40; height: 40
                        anchors.verticalCenter: parent.verticalCenter
                        source: AppContext.asset_url(setup.gender_female ? "assets/ui/icons/ui_icon_gender_female.png"
                                                                         : "assets/ui/icons/ui_icon_gender_male.png")
                        sourceSize.width: 80; sourceSize.height: 80
                        MouseArea {
                            id: genderHover
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: setup.show_name_editor()
                        }
                        KitToolTip { shown: genderHover.containsMouse; text: setup.gender_tooltip }
                    },
                    SetupButton {
                        objectName: "NameRandomButton"
                        height: 52
                        text: "换名"
                        font_px: 20
                        onClicked: setup.randomize_name()
                    }
                ]
            }
            SetupValueRow {
                objectName: "OriginRow"
                caption: "出身"
                value: setup.origin_value
                actions: [
                    SetupButton {
                        objectName: "FeatureEnableButton"
                        height: 52
                        gold: true
                        font_px: 20
                        visible: root_setup.feature("origin_selection").visible
                        text: root_setup.feature("origin_selection").label
                        tip: root_setup.feature("origin_selection").tooltip
                        onClicked: setup.feature_enable_pressed("origin_selection")
                    }
                ]
            }
            SetupValueRow {
                objectName: "TalentRow"
                caption: "资质"
                value: setup.talent_value
                actions: [
                    SetupButton {
                        objectName: "FeatureEnableButton"
                        height: 52
                        gold: true
                        font_px: 20
                        visible: root_setup.feature("talent_selection").visible
                        text: root_setup.feature("talent_selection").label
                        tip: root_setup.feature("talent_selection").tooltip
                        onClicked: setup.feature_enable_pressed("talent_selection")
                    }
                ]
            }
            SetupValueRow {
                objectName: "PossessionRow"
                caption: "奇物"
                visible: setup.possession_row_visible
                has_icon: true
                icon_source: setup.possession_icons.length > 0 ? setup.possession_icons[0] : ""
                value: setup.possession_values[0]
                actions: [
                    SetupButton {
                        objectName: "FeatureEnableButton"
                        height: 52
                        gold: true
                        font_px: 20
                        visible: root_setup.feature("possession_selection").visible
                        text: root_setup.feature("possession_selection").label
                        tip: root_setup.feature("possession_selection").tooltip
                        onClicked: setup.feature_enable_pressed("possession_selection")
                    }
                ]
            }
            SetupValueRow {
                objectName: "PossessionSecondRow"
                caption: "异宝"
                visible: setup.possession_second_row_visible
                has_icon: true
                icon_source: setup.possession_icons.length > 1 ? setup.possession_icons[1] : ""
                value: setup.possession_values[1]
                actions: [
                    SetupButton {
                        objectName: "FeatureEnableButton"
                        height: 52
                        gold: true
                        font_px: 20
                        visible: root_setup.feature("second_possession_slot").visible
                        text: root_setup.feature("second_possession_slot").label
                        tip: root_setup.feature("second_possession_slot").tooltip
                        onClicked: setup.feature_enable_pressed("second_possession_slot")
                    }
                ]
            }
            SetupValueRow {
                objectName: "AgeRow"
                caption: "年岁"
                value: setup.age_value
            }
            SetupValueRow {
                objectName: "RealmRow"
                caption: "境界"
                value: setup.realm_value
            }
          }
          Column {
            width: root_setup.column_width
            spacing: 14
            // Beside the rows, the actions sit at their middle.
            topPadding: root_setup.wide ? Math.max(0, (rows.height - 240) / 2) : 0

            Item {
                width: parent.width
                height: 64
                Row {
                    objectName: "DaoMarkPointsInline"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    KitToolTip { shown: inlineHover.containsMouse; text: setup.inline_tooltip }
                    Row {
                        objectName: "DaoPointsGroup"
                        visible: false
                        Text { objectName: "Value"; text: setup.dao_points_text }
                    }
                    Row {
                        objectName: "SandGroup"
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Image {
                            width: 36; height: 36
                            source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                            sourceSize.width: 72; sourceSize.height: 72
                        }
                        Text {
                            text: "轮回沙"
                            color: root_setup.look.caption
                            font.family: UiFonts.body_family
                            font.pixelSize: 22
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "Value"
                            text: setup.sand_text
                            color: root_setup.look.gold
                            font.family: UiFonts.display_family
                            font.bold: true
                            font.pixelSize: 28
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    SetupButton {
                        id: watchAd
                        objectName: "WatchAdButton"
                        height: 48
                        width: 192
                        font_px: 20
                        enabled: setup.ad_enabled
                        opacity: setup.ad_opacity
                        tip: setup.ad_tooltip
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: setup.watch_ad()
                        background: Image {
                            source: AppContext.asset_url("assets/ui/buttons/ui_button_watch_ad_base.png")
                            sourceSize.width: 392; sourceSize.height: 98
                        }
                        contentItem: Row {
                            spacing: 4
                            leftPadding: 40
                            Image {
                                width: 26; height: 26
                                anchors.verticalCenter: parent.verticalCenter
                                source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                                sourceSize.width: 52; sourceSize.height: 52
                            }
                            Text {
                                objectName: "Reward"
                                text: "+" + setup.ad_reward
                                // On the drawn red plaque in both themes.
                                color: UiTheme.tones.gold
                                font.family: UiFonts.display_family
                                font.bold: true
                                font.pixelSize: 22
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                    MouseArea {
                        id: inlineHover
                        width: 1; height: 1
                        hoverEnabled: true
                    }
                }
                Item {
                    objectName: "DiceFrame"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 64; height: 64
                    SetupButton {
                        id: dice
                        objectName: "DiceButton"
                        anchors.fill: parent
                        tip: setup.dice_tooltip
                        enabled: setup.dice_enabled
                        onClicked: setup.reroll()
                        Connections {
                            target: setup
                            function onDice_rollsChanged() { diceSpin.restart() }
                        }
                        ParallelAnimation {
                            id: diceSpin
                            NumberAnimation { target: dice; property: "rotation"; from: 0; to: 360; duration: 450; easing.type: Easing.OutBack }
                            NumberAnimation { target: dice; property: "scale"; from: 0.78; to: 1; duration: 450; easing.type: Easing.OutBack }
                            onFinished: dice.rotation = 0
                        }
                        icon.source: AppContext.asset_url("assets/ui/icons/ui_icon_action_random_flat.png")
                        display: AbstractButton.IconOnly
                        contentItem: Image {
                            source: AppContext.asset_url("assets/ui/icons/ui_icon_action_random_flat.png")
                            sourceSize.width: 80; sourceSize.height: 80
                            fillMode: Image.PreserveAspectFit
                        }
                    }
                }
            }

            SetupButton {
                objectName: "EnterButton"
                width: parent.width
                height: 92
                font_px: 34
                gold: true
                text: setup.enter_text
                enabled: setup.enter_enabled
                onClicked: setup.enter()
                Row {
                    objectName: "CostRow"
                    anchors.centerIn: parent
                    spacing: 10
                    visible: setup.cost_row_visible
                    Text {
                        text: "踏入仙途"
                        color: root_setup.look.gold_bright
                        font.family: UiFonts.body_family
                        font.pixelSize: 34
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Image {
                        width: 34; height: 34
                        anchors.verticalCenter: parent.verticalCenter
                        source: AppContext.asset_url("assets/ui/icons/ui_icon_reincarnation_sand.png")
                        sourceSize.width: 68; sourceSize.height: 68
                    }
                    Text {
                        objectName: "CostLabel"
                        text: setup.cost_text
                        color: root_setup.look.gold_bright
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: 34
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Row {
                objectName: "StartActions"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                KitButton {
                    objectName: "RandomAllButton"
                    text: "全部随机"
                    font.pixelSize: 24
                    width: Math.max(170, implicitWidth)
                    height: 56
                    KitToolTip { shown: host_hovered; text: "出身/资质/奇物/异宝全部改为随机，踏入仙途时揭晓（免费）" }
                    onClicked: setup.randomize_all()
                    skin: "cloud"
                    minimum_size: Qt.size(170, 42)
                }
                KitButton {
                    objectName: "ReturnTitleButton"
                    width: Math.max(170, implicitWidth)
                    height: 56
                    text: "返回标题"
                    onClicked: setup.return_title()
                    skin: "cloud"
                }
                KitButton {
                    id: yizeEntry
                    objectName: "YizeEntryButton"
                    text: "查看遗泽"
                    font.pixelSize: 24
                    width: Math.max(170, implicitWidth)
                    height: 56
                    KitToolTip { shown: yizeEntry.hovered; text: "各境界遗泽一览：前世败绩所化的跨世破境加成" }
                    onClicked: setup._open_yize_panel()
                    // Unseen legacies: a red dot on the frame, which stands inside the button's box.
                    KitRedDot {
                        shown: setup.yize_unseen
                        dot_ratio: 0.24
                        minimum_size: yizeEntry.minimum_size
                        shift: Qt.point(-22, 15)
                    }
                    skin: "cloud"
                    minimum_size: Qt.size(170, 42)
                }
            }
          }
          }
        }
    }

    // The selectors' shells; their cells are made by the widget factory.
    component Selector: SetupSelectorOverlay {
        id: selector
        required property string category
        visible: setup.open_selector === category
        onClose_requested: setup.hide_selectors()
        onCell_pressed: (row) => setup.press_cell(category, row)
        Connections {
            target: setup
            function onSelector_scroll_reset(which) { if (which === selector.category) selector.scroll_to_top() }
        }
    }
    Selector { objectName: "OriginSelectorOverlay"; category: "origin"; cells: setup.origin_cells; info: setup.origin_info }
    Selector { objectName: "TalentSelectorOverlay"; category: "talent"; cells: setup.talent_cells; info: setup.talent_info }
    Selector {
        objectName: "PossessionSelectorOverlay"
        category: "possession"
        cells: setup.possession_cells
        info: setup.possession_info
    }

    // The settings gear and its panel, as on the title.
    AudioSettingsOverlay { z: 65 }

    // The inheritance layers of every realm: seal them or add a layer.
    SetupYizeOverlay { owner: setup }

    // The origin's exclusive Dao marks; the veil and the close button close it.
    Item {
        id: marks
        objectName: "OriginMarksOverlay"
        anchors.fill: parent
        z: 60
        visible: setup.marks_visible
        KitVeil {
            objectName: "Veil"
            color: UiTheme.tones.night_veil
            opacity: 0.78
            accepted_buttons: Qt.AllButtons
            swallow_wheel: true
            onTapped: setup._hide_origin_marks()
        }
        Item {
            objectName: "Center"
            anchors.fill: parent
            BorderImage {
                objectName: "Panel"
                anchors.centerIn: parent
                width: marksColumn.width + 24
                height: marksColumn.height + 60
                source: AppContext.asset_url("assets/ui/panels/panel_main_9slice.png")
                border { left: 52; top: 52; right: 52; bottom: 52 }
                // Presses on the panel stay on the panel.
                MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
                DaoMarkGround { visible: ink; anchors.margins: 8 }
                Column {
                    id: marksColumn
                    x: 12
                    y: 30
                    width: setup.marks_scroll_width
                    spacing: 14
                    Item { width: 1; height: 16; enabled: false }
                    Text {
                        objectName: "OriginMarksTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: setup.marks_title
                        color: root_setup.look.gold
                        font.family: UiFonts.display_family
                        font.bold: true
                        font.pixelSize: UiTypography.scaled(28)
                    }
                    Text {
                        objectName: "OriginMarksProgress"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: setup.marks_progress
                        color: UiTheme.tones.marks_progress_ink
                        style: Text.Outline
                        styleColor: UiTheme.tones.marks_progress_edge
                        font.family: UiFonts.display_family
                        font.pixelSize: UiTypography.scaled(22)
                    }
                    Flickable {
                        id: marksScroll
                        objectName: "OriginMarksScroll"
                        width: setup.marks_scroll_width
                        height: setup.marks_scroll_height
                        clip: true
                        flickableDirection: Flickable.VerticalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        contentHeight: marksList.height
                        Column {
                            id: marksList
                            objectName: "OriginMarksList"
                            width: marksScroll.width
                            spacing: 10
                            DaoMarkRows { model: setup.origin_mark_rows; column: marksList; scroll_area: marksScroll }
                        }
                        Connections { target: setup; function onMarks_scroll_reset() { marksScroll.contentY = 0 } }
                    }
                    KitCloseButton {
                        objectName: "OriginMarksCloseButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        onClicked: setup._hide_origin_marks()
                    }
                }
            }
        }
    }

    // Why a press of the watch button asked for nothing.
    Rectangle {
        id: toast
        objectName: "AdCapToast"
        z: 70
        visible: opacity > 0
        opacity: 0
        radius: 8
        color: UiTheme.tones.setup_toast
        width: toastText.implicitWidth + 40
        height: toastText.implicitHeight + 20
        readonly property point anchor_pos: watchAd.mapToItem(root_setup, watchAd.width / 2, 0)
        x: Math.max(16, Math.min(root_setup.width - width - 16, anchor_pos.x - width / 2))
        y: anchor_pos.y - height - 12 < 8 ? anchor_pos.y + watchAd.height + 12 : anchor_pos.y - height - 12
        Text {
            id: toastText
            anchors.centerIn: parent
            text: setup.toast_text
            color: UiTheme.tones.setup_toast_text
            font.family: UiFonts.body_family
            font.pixelSize: 24
        }
        Connections {
            target: setup
            function onToast_serialChanged() { toastFade.restart() }
        }
        SequentialAnimation {
            id: toastFade
            NumberAnimation { target: toast; property: "opacity"; from: 0; to: 1; duration: 120 }
            PauseAnimation { duration: 1500 }
            NumberAnimation { target: toast; property: "opacity"; to: 0; duration: 350 }
        }
    }

    SetupModal {
        objectName: "InsufficientSandOverlay"
        z: 90
        open: setup.insufficient_visible
        panel_width: Math.max(440, Math.min(root_setup.width - 48, 560))
        Column {
            width: parent.width
            spacing: 18
            Text {
                width: parent.width
                text: "轮回沙不足"
                color: root_setup.look.gold
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 32
            }
            Text {
                objectName: "Hint"
                width: parent.width
                text: setup.insufficient_hint
                wrapMode: Text.Wrap
                color: root_setup.look.text
                horizontalAlignment: Text.AlignHCenter
                font.family: UiFonts.body_family
                font.pixelSize: 24
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                KitButton {
                    objectName: "InsufficientBackButton"
                    text: "返回"
                    onClicked: setup.close_insufficient()
                    metric: "DialogButton"
                }
                KitButton {
                    objectName: "InsufficientWatchButton"
                    text: setup.insufficient_watch_label
                    enabled: setup.insufficient_watch_enabled
                    onClicked: setup.insufficient_watch()
                    metric: "DialogButton"
                }
            }
        }
    }

    SetupModal {
        objectName: "NameEditorOverlay"
        open: setup.editor_visible
        panel_width: Math.min(root_setup.width - 48, 560)
        Column {
            width: parent.width
            spacing: 18
            Text {
                width: parent.width
                text: "定名"
                color: root_setup.look.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 34
                horizontalAlignment: Text.AlignHCenter
            }
            TextField {
                id: nameEdit
                objectName: "NameEdit"
                width: parent.width
                height: 64
                // The life keeps this many characters: the field takes no more and says so.
                maximumLength: setup.name_max_chars
                font.family: UiFonts.body_family
                font.pixelSize: 28
                color: root_setup.look.text
                horizontalAlignment: TextInput.AlignHCenter
                background: Rectangle { color: root_setup.look.field; border.color: root_setup.look.field_border; radius: 6 }
                onAccepted: setup.confirm_name_editor(text)
                Connections {
                    target: setup
                    function onEditor_opened() { nameEdit.text = setup.editor_name }
                    function onName_focus_requested() { nameEdit.forceActiveFocus(); nameEdit.cursorPosition = nameEdit.length }
                }
            }
            Text {
                objectName: "NameLengthHint"
                width: parent.width
                text: "名号至多 " + setup.name_max_chars + " 字（" + nameEdit.length + "/" + setup.name_max_chars + "）"
                color: nameEdit.length >= setup.name_max_chars ? root_setup.look.gold : root_setup.look.caption
                font.family: UiFonts.body_family
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                SetupButton {
                    objectName: "MaleButton"
                    width: 150; height: 56
                    text: "男修"
                    checkable: true
                    checked: setup.editor_gender === "male"
                    onClicked: setup.set_editor_gender("male")
                }
                SetupButton {
                    objectName: "FemaleButton"
                    width: 150; height: 56
                    text: "女修"
                    checkable: true
                    checked: setup.editor_gender === "female"
                    onClicked: setup.set_editor_gender("female")
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                SetupButton {
                    objectName: "LockNameButton"
                    width: 190; height: 56
                    font_px: 22
                    text: setup.lock_name_label
                    checkable: true
                    checked: setup.name_locked
                    onClicked: setup.toggle_identity_lock("name")
                }
                SetupButton {
                    objectName: "LockGenderButton"
                    width: 190; height: 56
                    font_px: 22
                    text: setup.lock_gender_label
                    checkable: true
                    checked: setup.gender_locked
                    onClicked: setup.toggle_identity_lock("gender")
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                SetupButton {
                    objectName: "CancelButton"
                    width: 150; height: 56
                    text: "取消"
                    onClicked: setup.hide_name_editor()
                }
                SetupButton {
                    objectName: "ConfirmButton"
                    width: 150; height: 56
                    gold: true
                    text: "确定"
                    onClicked: setup.confirm_name_editor(nameEdit.text)
                }
            }
        }
    }

    SetupModal {
        objectName: "EarlyUnlockConfirmOverlay"
        open: setup.unlock_dialog_visible
        panel_width: Math.min(root_setup.width - 48, 520)
        Column {
            width: parent.width
            spacing: 18
            Text {
                width: parent.width
                text: "提前解锁"
                color: root_setup.look.gold
                font.family: UiFonts.display_family
                font.bold: true
                font.pixelSize: 34
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: setup.unlock_question
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root_setup.look.text
                font.family: UiFonts.display_family
                font.pixelSize: 24
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: setup.unlock_note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root_setup.look.caption
                font.family: UiFonts.display_family
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                SetupButton {
                    objectName: "EarlyUnlockCancelButton"
                    width: 170; height: 56
                    text: "再想想"
                    onClicked: setup.cancel_early_unlock()
                }
                SetupButton {
                    objectName: "EarlyUnlockConfirmButton"
                    width: 170; height: 56
                    gold: true
                    text: "确认解锁"
                    enabled: setup.unlock_confirm_enabled
                    onClicked: setup.confirm_early_unlock()
                }
            }
        }
    }

    RefundNoticeOverlay { notice: setup.refund_notice }
}
