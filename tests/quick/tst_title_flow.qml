import QtQuick
import QtTest
import Xianlu

// First start on the title: the entry animation swallows presses, consent
// opens the entries, and the gear's panel deletes all data through both
// dialogs, landing on a fresh title with its full entry animation.
TestCase {
    id: test
    name: "TitleFlow"
    width: 720
    height: 1280
    when: windowShown
    // Presses reach only what is shown; a TestCase starts hidden.
    visible: true

    Component {
        id: shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
    }

    function init() {
        AppContext.clock.reset()
    }

    function named(shell, name) {
        const found = findChild(shell.screen, name)
        verify(found !== null, name)
        return found
    }

    function test_consent_entries_and_wipe() {
        const shell = createTemporaryObject(shell_component, test)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        const first = shell.screen.model
        verify(first.consent_overlay_visible)
        verify(!first.start_visible)

        // The cover takes every press until the animation has run.
        mouseClick(named(shell, "PrivacyAcceptButton"))
        verify(first.consent_overlay_visible)
        AppContext.clock.advance(2.17)
        verify(!first.cover_blocking)

        mouseClick(named(shell, "PrivacyRejectButton"))
        compare(first.consent_message, "未同意隐私政策，无法初始化 TapTap SDK 和进入游戏。")
        compare(named(shell, "PrivacyStatusLabel").text, "未同意隐私政策，无法初始化 TapTap SDK 和进入游戏。")
        mouseClick(named(shell, "PrivacyAcceptButton"))
        verify(!first.consent_overlay_visible)
        verify(named(shell, "StartButton").visible)
        compare(first.start_caption, "开启新生")
        verify(named(shell, "AudioSettingsOverlay").visible)

        // The gear: music off dims its slider, which then cannot move.
        mouseClick(named(shell, "AudioSettingsButton"))
        verify(named(shell, "AudioSettingsOverlayPanel").visible)
        // A player taps what a drawn frame shows: let the panel's rows be laid out.
        waitForRendering(shell)
        mouseClick(named(shell, "MusicToggle"))
        const slider = named(shell, "MusicVolumeSlider")
        compare(slider.opacity, 0.55)
        verify(!slider.enabled)

        // Delete all data: the final dialog holds its buttons back half a second.
        mouseClick(named(shell, "DeleteSaveButton"))
        verify(named(shell, "DeleteSaveConfirmOverlay").visible)
        mouseClick(named(shell, "DeleteConfirmButton"))
        let back = named(shell, "FinalBackButton")
        verify(!back.enabled)
        AppContext.clock.advance(0.5)
        verify(back.enabled)
        mouseClick(back)
        wait(0)
        verify(findChild(shell.screen, "DeleteFinalConfirmDialog") === null)
        verify(named(shell, "DeleteSaveConfirmOverlay").visible)

        mouseClick(named(shell, "DeleteConfirmButton"))
        const confirm = named(shell, "FinalConfirmButton")
        mouseClick(confirm)
        verify(named(shell, "DeleteSaveConfirmOverlay").visible)  // not armed yet
        AppContext.clock.advance(0.5)
        mouseClick(confirm)

        // A fresh title, with the full entry animation and default settings.
        tryVerify(function() { return shell.screen !== null && shell.screen.model !== first })
        verify(shell.screen.model.cover_blocking)
        AppContext.clock.advance(2.17)
        verify(!shell.screen.model.cover_blocking)
        verify(shell.screen.model.start_visible)
        compare(shell.screen.model.start_caption, "开启新生")
        compare(named(shell, "MusicVolumeSlider").opacity, 1.0)
    }

    function test_then_the_cloud_row_opens_the_cloud_panel() {
        const shell = createTemporaryObject(shell_component, test)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        AppContext.clock.advance(2.17)
        if (shell.screen.model.consent_overlay_visible)
            mouseClick(named(shell, "PrivacyAcceptButton"))
        mouseClick(named(shell, "AudioSettingsButton"))
        const row = named(shell, "CloudSaveEntryRow")
        verify(row.visible)
        compare(row.text, "云存档 · 未开启")
        mouseClick(row)
        const panel = named(shell, "CloudSaveOverlay")
        verify(named(shell, "CloudSwitchOn").visible)
        verify(!named(shell, "CloudUploadButton").visible)
        compare(panel.model.cloud_line, "云端暂无存档")
        mouseClick(named(shell, "CloudCloseButton"))
        wait(0)
        verify(findChild(shell.screen, "CloudSaveOverlay") === null)
    }

    // Escape closes the settings' topmost layer: the cloud panel, the
    // deletion question, then the panel itself.
    function test_escape_closes_the_settings_from_the_top() {
        const shell = createTemporaryObject(shell_component, test)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        // The shell's own request lands a turn later and builds the title afresh.
        wait(0)
        tryVerify(function() { return shell.screen !== null })
        AppContext.clock.advance(2.17)
        if (shell.screen.model.consent_overlay_visible)
            mouseClick(named(shell, "PrivacyAcceptButton"))
        mouseClick(named(shell, "AudioSettingsButton"))
        const panel = named(shell, "AudioSettingsOverlayPanel")
        verify(panel.visible)

        mouseClick(named(shell, "CloudSaveEntryRow"))
        verify(named(shell, "CloudSaveOverlay").visible)
        keyClick(Qt.Key_Escape)
        wait(0)
        verify(findChild(shell.screen, "CloudSaveOverlay") === null)
        verify(panel.visible)

        mouseClick(named(shell, "DeleteSaveButton"))
        verify(named(shell, "DeleteSaveConfirmOverlay").visible)
        keyClick(Qt.Key_Escape)
        verify(!named(shell, "DeleteSaveConfirmOverlay").visible)
        verify(panel.visible)

        keyClick(Qt.Key_Escape)
        verify(!panel.visible)
        compare(AppContext.input.modal_count, 0)
    }
}
