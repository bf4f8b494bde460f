import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Xianlu

// The title: background, logo and entries behind the consent overlay and the
// login gate. Every rule is its view-model's (`model`); this file places and binds.
Item {
    id: root_title
    objectName: "StartScreen"
    readonly property StartScreen model: title

    StartScreen {
        id: title
        background_load_status: background_loader.status
        incoming_status: background_cross_fade.status
    }

    readonly property bool ink: title.ink_theme
    readonly property real column: Math.min(width, 720)
    readonly property real phone: Math.min(1.0, height / 1280)
    // The theme's backdrop at a given strength, for the title's own overlays.
    function veil(alpha) {
        const c = UiTheme.colors.overlay_backdrop
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // The title's text buttons: the theme's dialog button, sized by the kit.
    component EntryButton: KitButton {
        id: control
        property int size: 26
        property size floor: Qt.size(260, 76)
        metric: "DialogButton"
        least_size: control.floor
        font.pixelSize: control.size
    }
    // The ink theme's entries: bordered flat boxes in paper and ink, each
    // state its own box and text colour.
    component InkEntry: Basic.Button {
        id: ink_entry
        onPressed: AppContext.play_click()
        property int size: 22
        readonly property var looks: ({
            normal: UiStyleFactory.bordered_flat(UiTheme.tones.paper_light, UiTheme.tones.title_ink, 2, 6),
            hover: UiStyleFactory.bordered_flat(UiTheme.tones.ink_button_hover, UiTheme.tones.ink, 2, 6),
            pressed: UiStyleFactory.bordered_flat(UiTheme.tones.ink_button_pressed, UiTheme.tones.cinnabar_dark, 2, 6),
            disabled: UiStyleFactory.bordered_flat(UiTheme.tones.ink_button_disabled, UiTheme.tones.ink_button_disabled_rim, 2, 6)
        })
        readonly property string look: !enabled ? "disabled" : down ? "pressed" : hovered ? "hover" : "normal"
        // Never narrower than its caption on one line.
        property real minimum_width: 150
        leftPadding: 24
        rightPadding: 24
        implicitWidth: Math.max(minimum_width, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: 76
        contentItem: Text {
            text: ink_entry.text
            font.family: UiFonts.body_family
            font.pixelSize: ink_entry.size
            color: ink_entry.look === "pressed" ? UiTheme.tones.cinnabar_dark : ink_entry.look === "disabled" ? UiTheme.tones.ink_button_disabled_text : UiTheme.tones.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: KitBox { style: ink_entry.looks[ink_entry.look] }
    }
    component IconEntry: Column {
        id: entry
        property alias button: iconButton
        property alias button_name: iconButton.objectName
        property alias caption: label.text
        property string icon: ""
        property string tooltip: ""
        // Unread news behind the entry.
        property bool red_dot: false
        signal activated()
        spacing: 6
        Button {
            id: iconButton
            onPressed: AppContext.play_click()
            width: 76; height: 76
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: down ? 0.84 : (hovered ? 1.0 : 0.94)
            KitToolTip { shown: iconButton.hovered; text: entry.tooltip }
            KitRedDot { shown: entry.red_dot; dot_ratio: 0.21; corner_inset_ratio: 0.12 }
            onClicked: entry.activated()
            contentItem: Image {
                source: entry.icon === "" ? "" : AppContext.asset_url(entry.icon)
                fillMode: Image.PreserveAspectFit
            }
            background: Rectangle { radius: 38; color: UiTheme.tones.title_chip }
        }
        Text {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: UiFonts.body_family
            font.pixelSize: 20
            color: UiTheme.tones.title_chip_text
        }
    }

    // --- backgrounds ---
    Item {
        objectName: "BackgroundDesignLayer"
        anchors.fill: parent
        visible: !root_title.ink
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: UiTheme.tones.title_sky_top }
                GradientStop { position: 1.0; color: UiTheme.tones.title_sky_bottom }
            }
        }
        Image {
            objectName: "BackgroundLayer"
            anchors.fill: parent
            source: title.background_source
            fillMode: Image.PreserveAspectCrop
            asynchronous: false
        }
        // Loads the drawn image off the main thread; never drawn itself.
        Image {
            id: background_loader
            objectName: "BackgroundLoader"
            source: title.background_pending
            visible: false
            asynchronous: true
            width: 1; height: 1
        }
        Image {
            id: background_cross_fade
            objectName: "BackgroundCrossFade"
            anchors.fill: parent
            source: title.incoming_background
            opacity: title.incoming_alpha
            visible: source != ""
            fillMode: Image.PreserveAspectCrop
        }
        Rectangle { anchors.fill: parent; color: UiTheme.tones.black; opacity: 0.28 }
    }
    Rectangle {
        objectName: "JiaomoPaperLayer"
        anchors.fill: parent
        visible: root_title.ink
        color: UiTheme.tones.paper_warm
    }
    Rectangle {
        objectName: "JiaomoInkWash"
        anchors.fill: parent
        visible: root_title.ink
        gradient: Gradient {
            GradientStop { position: 0.0; color: UiTheme.tones.clear }
            GradientStop { position: 0.55; color: UiTheme.tones.title_paper_shade }
            GradientStop { position: 1.0; color: UiTheme.tones.title_paper_shade_foot }
        }
    }

    // --- logo and texts ---
    Item {
        id: logoBlock
        width: root_title.column
        height: 360 * root_title.phone
        anchors.horizontalCenter: parent.horizontalCenter
        y: 90 * root_title.phone
        Text {
            objectName: "TitleLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            text: "仙路"
            opacity: title.logo_alpha
            font.family: UiFonts.display_family
            font.bold: true
            font.pixelSize: 120 * root_title.phone
            font.letterSpacing: 24
            color: root_title.ink ? UiTheme.tones.title_ink : UiTheme.tones.gold
        }
        Text {
            objectName: "Subtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 170 * root_title.phone
            opacity: title.info_alpha
            text: "一念入道，万世轮回"
            font.family: UiFonts.body_family
            font.pixelSize: 28 * root_title.phone
            font.letterSpacing: 6
            color: root_title.ink ? UiTheme.colors.secondary_text : UiTheme.tones.title_subtitle
        }
    }

    // --- entries of the default theme ---
    Column {
        id: entries
        anchors.horizontalCenter: parent.horizontalCenter
        // Below the logo, lifted on a short screen so the theme selector stays clear.
        y: Math.max(logoBlock.y + logoBlock.height * 0.75, Math.min(parent.height * 0.46, themeSelector.y - height - 24))
        spacing: 22
        opacity: title.info_alpha
        EntryButton {
            objectName: "StartButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: title.start_visible
            text: title.start_caption
            size: 30
            onClicked: title._on_start()
        }
        EntryButton {
            objectName: "NewLifeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: title.new_life_visible
            text: "开启新生"
            onClicked: title.on_new_life()
        }
        Row {
            objectName: "ButtonRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: title.button_row_visible
            spacing: 44
            IconEntry {
                objectName: "PastLivesEntry"
                visible: title.past_lives_visible
                icon: "assets/ui/icons/ui_icon_past_lives_round.png"; caption: "前世回顾"; tooltip: "前世回顾"
                button_name: "PastLivesButton"
                onActivated: title.on_past_lives()
            }
            IconEntry {
                objectName: "DaoMarksEntry"
                visible: title.dao_marks_visible
                icon: "assets/ui/icons/ui_icon_dao_mark_points.png"; caption: "道痕轮回"; tooltip: title.dao_marks_tooltip
                button_name: "DaoMarksButton"
                onActivated: title.on_dao_marks()
            }
            IconEntry {
                objectName: "AboutEntry"
                visible: title.about_visible
                icon: "assets/ui/icons/ui_icon_about.png"; caption: title.about_caption; tooltip: title.about_caption
                button_name: "AboutButton"
                onActivated: title.on_about()
                red_dot: title.about_red_dot
            }
        }
    }

    // --- entries of the ink theme ---
    Column {
        objectName: "JiaomoTitleActions"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(logoBlock.y + logoBlock.height * 0.75, Math.min(parent.height * 0.44, themeSelector.y - height - 24))
        spacing: 20
        visible: root_title.ink
        opacity: title.info_alpha
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            InkEntry {
                objectName: "JiaomoStartEntry"
                visible: title.ink_start_visible
                minimum_width: 220; implicitHeight: 110
                text: title.ink_start_caption
                size: 34
                onClicked: title._on_start()
            }
            InkEntry {
                objectName: "JiaomoNewLifeEntry"
                visible: title.ink_new_life_visible
                minimum_width: 220; implicitHeight: 110
                text: "开启新生"
                size: 34
                onClicked: title.on_new_life()
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            InkEntry { objectName: "JiaomoPastEntry"; visible: title.ink_past_visible; text: "前世回顾"; onClicked: title.on_past_lives() }
            InkEntry { objectName: "JiaomoDaoEntry"; visible: title.ink_dao_visible; text: "道痕轮回"; onClicked: title.on_dao_marks() }
            InkEntry {
                objectName: "JiaomoAboutEntry"; visible: title.ink_about_visible; text: title.about_caption
                onClicked: title.on_about()
                KitRedDot { shown: title.about_red_dot; dot_ratio: 0.28 }
            }
        }
    }

    // --- login gate ---
    Column {
        id: login_panel
        objectName: "TapTapLoginPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.5
        width: Math.min(root_title.column - 80, 480)
        spacing: 18
        visible: title.login_panel_visible
        opacity: title.info_alpha
        Text {
            objectName: "LoginStatusLabel"
            width: parent.width
            visible: text !== ""
            text: title.status_text
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.family: UiFonts.body_family
            font.pixelSize: 26
            color: root_title.ink ? UiTheme.tones.ink : UiTheme.tones.silk
        }
        ProgressBar {
            id: login_bar
            objectName: "LoginProgressBar"
            width: parent.width
            height: 8
            from: 0; to: 100
            value: title.login_bar_value
            visible: title.login_bar_visible
            background: Rectangle { radius: 4; color: root_title.veil(0.4) }
            contentItem: Item {
                Rectangle {
                    width: parent.width * (title.login_bar_value / 100)
                    height: parent.height
                    radius: 4
                    color: UiTheme.colors.accent
                }
            }
        }
        EntryButton {
            id: loginButton
            objectName: "TapTapLoginButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: title.login_button_visible
            enabled: title.login_button_enabled
            text: "TapTap 登录"
            onClicked: title.on_login()
        }
    }
    Connections {
        target: title
        function onLogin_focus_requested() { loginButton.forceActiveFocus() }
        // The support log describes the login gate's items as they stand.
        function onGate_looks_wanted() {
            const parts = [["panel", login_panel], ["bar", login_bar], ["button", loginButton]]
            for (const [part, item] of parts)
                title.set_gate_look(part, item.mapToItem(null, 0, 0, item.width, item.height), item.visible,
                                    item.opacity, item.children.length)
        }
    }
    EntryButton {
        objectName: "OfflinePlayButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.74
        visible: title.offline_visible
        opacity: title.info_alpha
        text: "离线进入"
        onClicked: title._on_offline_start()
    }

    // --- the test-channel build's developer console ---
    EntryButton {
        objectName: "DeveloperConsoleButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 24
        visible: title.developer_console_available
        opacity: title.info_alpha
        floor: Qt.size(120, 56)
        size: 20
        text: "控制台"
        onClicked: title.on_developer_console()
    }

    // --- theme selector and version ---
    Column {
        id: themeSelector
        objectName: "ThemeSelector"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: versionLine.top
        anchors.bottomMargin: 18
        spacing: 8
        opacity: title.info_alpha
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            // The theme in force shows selected.
            EntryButton { objectName: "QingluanThemeButton"; floor: Qt.size(170, 56); size: 20; text: "青鸾金溪"; selected: !root_title.ink; onClicked: if (!selected) title.select_theme("qingluan_jinxi") }
            EntryButton { objectName: "JiaomoThemeButton"; floor: Qt.size(170, 56); size: 20; text: "焦墨玄境"; selected: root_title.ink; onClicked: if (!selected) title.select_theme("jiaomo_xuanjing") }
        }
        Text {
            objectName: "ThemeSelectorHint"
            anchors.horizontalCenter: parent.horizontalCenter
            text: title.theme_hint
            font.family: UiFonts.body_family
            font.pixelSize: 18
            color: UiTheme.colors.secondary_text
        }
    }
    Column {
        id: versionLine
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        opacity: title.info_alpha
        Text {
            objectName: "VersionAndLicense2"
            anchors.horizontalCenter: parent.horizontalCenter
            text: title.version_text
            font.family: UiFonts.body_family; font.pixelSize: 16
            color: UiTheme.colors.secondary_text
        }
        Text {
            objectName: "VersionAndLicense"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "健康游戏忠告：抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。"
            font.family: UiFonts.body_family; font.pixelSize: 13
            color: UiTheme.colors.secondary_text
        }
        Text {
            objectName: "VersionAndLicense3"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。"
            font.family: UiFonts.body_family; font.pixelSize: 13
            color: UiTheme.colors.secondary_text
        }
    }

    // --- the settings gear, once the platform is ready ---
    AudioSettingsOverlay {
        id: settingsOverlay
        z: 60
        visible: title.settings_visible
        opacity: title.info_alpha
    }

    // --- the new-life confirmation ---
    KitVeil {
        objectName: "DeleteSaveOverlay"
        visible: title.delete_save_overlay_visible
        alpha: 0.7
        KitPanel {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 520)
            height: confirmColumn.implicitHeight + 2 * margin_y + 40
            Column {
                id: confirmColumn
                anchors.centerIn: parent
                width: parent.width
                spacing: 24
                Text {
                    width: parent.width
                    text: "另开新生，此世进度将散作云烟，不可追回。确定吗？"
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: UiFonts.body_family; font.pixelSize: 24; color: UiTheme.colors.primary_text
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 20
                    EntryButton { objectName: "CancelDeleteButton"; floor: Qt.size(180, 72); text: "再想想"; onClicked: title.cancel_new_life() }
                    EntryButton { objectName: "ConfirmDeleteButton"; floor: Qt.size(180, 72); text: "开启新生"; onClicked: title.confirm_new_life() }
                }
            }
        }
    }

    // --- privacy consent ---
    KitVeil {
        objectName: "PrivacyConsentOverlay"
        visible: title.consent_overlay_visible
        opacity: title.info_alpha
        alpha: 0.8
        KitPanel {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 600)
            height: consentColumn.implicitHeight + 2 * margin_y + 24
            Column {
                id: consentColumn
                anchors.centerIn: parent
                width: parent.width
                spacing: 18
                Text {
                    width: parent.width
                    text: "隐私保护提示"
                    horizontalAlignment: Text.AlignHCenter
                    font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 32; color: UiTheme.colors.accent
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: "踏上仙路之前，请阅读《隐私政策》与《第三方 SDK 清单》。同意后，我们才会初始化 TapTap 登录、实名认证与防沉迷服务；不同意则无法进入游戏。"
                    font.family: UiFonts.body_family; font.pixelSize: 22; color: UiTheme.colors.primary_text
                    lineHeight: 1.25
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    EntryButton { objectName: "PrivacyPolicyButton"; floor: Qt.size(200, 60); size: 22; text: "隐私政策"; onClicked: title.show_privacy_policy() }
                    EntryButton { objectName: "ThirdPartySdkButton"; floor: Qt.size(200, 60); size: 22; text: "第三方 SDK 清单"; onClicked: title.show_sdk_list() }
                }
                Text {
                    objectName: "PrivacyStatusLabel"
                    width: parent.width
                    visible: text !== ""
                    text: title.consent_message
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: UiFonts.body_family; font.pixelSize: 20; color: UiTheme.colors.danger_border
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    EntryButton { objectName: "PrivacyRejectButton"; floor: Qt.size(200, 72); text: "不同意"; onClicked: title.decline_privacy() }
                    EntryButton { objectName: "PrivacyAcceptButton"; floor: Qt.size(200, 72); text: "同意并继续"; onClicked: title.accept_privacy() }
                }
            }
        }
    }
    KitVeil {
        objectName: "PolicyDocumentPopup"
        visible: title.policy_visible
        alpha: 0.8
        Item {
            objectName: "Center"
            anchors.fill: parent
            Rectangle {
                objectName: "Panel"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 640)
                height: Math.min(parent.height - 80, 1000)
                radius: 14; color: UiTheme.tones.paper_light
                Item {
                    objectName: "OuterMargin"
                    anchors.fill: parent
                    anchors.margins: 24
                    Column {
                        objectName: "PopupVBox"
                        anchors.fill: parent
                        spacing: 14
                        Text {
                            objectName: "PopupTitle"
                            width: parent.width
                            text: title.policy_title
                            horizontalAlignment: Text.AlignHCenter
                            font.family: UiFonts.display_family; font.bold: true; font.pixelSize: 28; color: UiTheme.tones.ink
                        }
                        ScrollView {
                            id: policyScroll
                            objectName: "Scroll"
                            width: parent.width
                            height: parent.height - 160
                            clip: true
                            contentWidth: availableWidth
                            // The text wraps at the scroll's width, never beyond it.
                            Text {
                                objectName: "RichText"
                                width: policyScroll.availableWidth
                                text: title.policy_body
                                wrapMode: Text.WordWrap
                                font.family: UiFonts.body_family; font.pixelSize: 19; color: UiTheme.tones.ink
                                lineHeight: 1.2
                            }
                        }
                        EntryButton {
                            objectName: "PolicyPopupCloseButton"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "关闭"
                            onClicked: title.close_policy()
                        }
                    }
                }
            }
        }
    }

    // --- the entry cover: black, swallowing every press until the animation ends ---
    Rectangle {
        objectName: "EntryBlack"
        anchors.fill: parent
        z: 80
        color: "black"
        opacity: title.cover_alpha
        visible: title.cover_blocking
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: (mouse) => { mouse.accepted = true }
        }
    }

    // Above the entry cover, which it outlives.
    RefundNoticeOverlay { notice: title.refund_notice }

    // "天机补录", above the refund notice; made only while it shows.
    Loader {
        id: compensationLoader
        objectName: "DaomarkCompensationLayer"
        anchors.fill: parent
        z: title.compensation.layer
        active: title.compensation.shown
        sourceComponent: DaomarkCompensationOverlay { model: title.compensation } // qmllint disable unqualified
    }
}
