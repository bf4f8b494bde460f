import QtQuick
import QtTest
import Xianlu

// The run screen's gear as a player uses it: the panel opens and closes, its
// cloud row reads the cloud state and opens the cloud-save panel over it,
// deleting all data asks twice, and a tap while the panel is open does not
// hurry the log.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "RunSettings"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "scenes/main" }
        }

        function init() {
            AppContext.clock.reset()
        }

        function test_the_gear_panel_and_its_cloud_row() {
            const shell = createTemporaryObject(shell_component, root)
            tryCompare(AppContext.router, "current_path", "scenes/main")
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel").model
            // A press while the log types only hurries it: wait until the first card's options are live.
            for (let i = 0; i < 400 && panel.event_phase !== HistoryPanel.CHOICE_READY; ++i) {
                AppContext.clock.advance(0.25)
                wait(0)
            }
            compare(panel.event_phase, HistoryPanel.CHOICE_READY)
            const overlay = findChild(screen, "SettingsOverlay")
            verify(!overlay.visible)
            mouseClick(findChild(screen, "SettingsButton"))
            verify(overlay.visible)
            compare(screen.model.settings_visible, true)

            const row = findChild(screen, "CloudSaveEntryRow")
            verify(row.visible)
            compare(row.text, "云存档 · 未开启")
            waitForRendering(shell)
            mouseClick(row)
            const cloud = findChild(screen, "CloudSaveOverlay")
            verify(cloud !== null, "the cloud-save panel opens")
            waitForRendering(shell)
            mouseClick(findChild(cloud, "CloudCloseButton"))
            wait(0)
            compare(findChild(screen, "CloudSaveOverlay"), null)
            verify(overlay.visible, "the settings stay open beneath it")

            // The music switch answers the keyboard as it answers a tap.
            const toggle = findChild(overlay, "MusicToggle")
            const music_on = toggle.checked
            toggle.forceActiveFocus()
            verify(findChild(toggle, "FocusRing").visible, "the focused switch shows its ring")
            keyClick(Qt.Key_Space)
            compare(toggle.checked, !music_on)
            keyClick(Qt.Key_Return)
            compare(toggle.checked, music_on)

            mouseClick(findChild(screen, "SettingsCloseButton"))
            verify(!overlay.visible)
            verify(findChild(screen, "SettingsVersionLabel").text.startsWith("版本 "))
        }

        // 删除全部数据 asks twice: the final dialog holds its buttons back half a
        // second, 再想想 goes back to the first question, and 确认删除 wipes
        // everything and leaves for the title.
        function test_deleting_all_data_asks_twice() {
            const shell = createTemporaryObject(shell_component, root)
            tryCompare(AppContext.router, "current_path", "scenes/main")
            const screen = shell.screen
            screen.model._on_settings_pressed()
            waitForRendering(shell)
            mouseClick(findChild(screen, "SettingsDeleteButton"))
            const dialog = findChild(screen, "SettingsDeleteSaveDialog")
            verify(dialog.visible)
            compare(findChild(screen, "DeleteFinalConfirmDialog"), null, "made only when asked")
            mouseClick(findChild(dialog, "ConfirmButton"))
            const back = findChild(screen, "FinalBackButton")
            verify(back !== null)
            verify(!back.enabled)
            AppContext.clock.advance(0.5)
            verify(back.enabled)
            mouseClick(back)
            wait(0)
            compare(findChild(screen, "DeleteFinalConfirmDialog"), null)
            verify(dialog.visible, "back to the first question")

            mouseClick(findChild(dialog, "ConfirmButton"))
            const confirm = findChild(screen, "FinalConfirmButton")
            verify(!confirm.enabled, "the guard starts again")
            mouseClick(confirm)
            verify(findChild(screen, "DeleteFinalConfirmDialog") !== null, "an early press deletes nothing")
            AppContext.clock.advance(0.5)
            mouseClick(confirm)
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        }

        // A fresh run screen whose first card is typing; its log and the card's body.
        function typing_card() {
            // From elsewhere, so the shell's own start is a change of screen to wait for.
            AppContext.router.change_scene("scenes/start_screen")
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            const shell = createTemporaryObject(shell_component, root)
            tryCompare(AppContext.router, "current_path", "scenes/main")
            tryVerify(function() { return shell.screen !== null && findChild(shell.screen, "HistoryPanel") !== null })
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel").model
            for (let i = 0; i < 400 && panel.event_phase !== HistoryPanel.STORY_REVEAL; ++i) {
                AppContext.clock.advance(0.02)
                wait(0)
            }
            compare(panel.event_phase, HistoryPanel.STORY_REVEAL)
            const list = findChild(screen, "HistoryList")
            let body = null
            for (let i = list.children.length - 1; i >= 0 && body === null; --i) {
                const child = list.children[i]
                if (child.model && child.model.setup_event !== undefined && child.visible && !child.model.is_committed_history_slot())
                    body = findChild(child, "EventBody")
            }
            verify(body !== null)
            // Into the typing itself.
            for (let i = 0; i < 400 && !(body.visible_characters > 0); ++i) {
                AppContext.clock.advance(0.02)
                wait(0)
            }
            verify(body.visible_characters >= 0 && body.visible_characters < body.visible_length,
                   "the card is still typing: " + body.visible_characters)
            return { screen: screen, panel: panel, body: body }
        }

        function test_typing_goes_on_at_its_pace_under_a_tap_on_the_open_panel() {
            const card = typing_card()
            const screen = card.screen
            const panel = card.panel
            const body = card.body
            // Opened as the gear does, without a press on the log.
            screen.model._on_settings_pressed()
            verify(screen.model.settings_visible)
            const typed = body.visible_characters
            const settings = findChild(screen, "SettingsPanel")
            mouseClick(settings, settings.width / 2, 8)
            verify(screen.model.settings_visible, "a tap on the panel leaves it open")
            compare(body.visible_characters, typed)
            compare(panel.event_phase, HistoryPanel.STORY_REVEAL)
        }

        // A press on the card itself is spent on the typing: the rest shows at
        // once, and no panel opens.
        function test_typing_is_hurried_whole_by_a_press_on_the_card() {
            const card = typing_card()
            mouseClick(card.body, card.body.width / 2, 4)
            verify(card.body.visible_characters < 0 || card.body.visible_characters >= card.body.visible_length,
                   "the whole text shows: " + card.body.visible_characters)
            verify(!card.screen.model.settings_visible)
        }

        function test_typing_yields_to_a_press_on_the_gear_data() {
            return [
                { tag: "the gear", button: "SettingsButton",
                  opened: function(screen) { return screen.model.settings_visible } },
                { tag: "the Dao-mark button", button: "DaoMarkButton",
                  opened: function(screen) { return findChild(screen, "DaoMarkPanelOverlay").panel_visible } },
            ]
        }

        function test_typing_yields_to_a_press_on_the_gear(data) {
            const card = typing_card()
            const typed = card.body.visible_characters
            const button = findChild(card.screen, data.button)
            verify(button.visible)
            mouseClick(button)
            verify(data.opened(card.screen), data.tag + " opens its panel")
            compare(card.body.visible_characters, typed, "and leaves the typing at its pace")
            compare(card.panel.event_phase, HistoryPanel.STORY_REVEAL)
        }
    }
}
