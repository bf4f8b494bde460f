import QtQuick
import QtTest
import Xianlu
import XianluTest

// A seeded life begun from the title and the setup screen and played on the
// run screen as a player plays it: every card's
// first enabled option is clicked as soon as it is live, the clock is stepped,
// and at the ending card "查看结局" hands the one new archive entry on.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "RunLife"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
        }

        function init() {
            AppContext.clock.reset()
        }

        function live_card(list) {
            for (let i = list.children.length - 1; i >= 0; --i) {
                const child = list.children[i]
                if (child.setup_event !== undefined && child.visible && !child.is_committed_history_slot())
                    return child
            }
            return null
        }

        function first_enabled_button(card) {
            const area = findChild(card, "ChoicesArea")
            for (let i = 0; i < area.children.length; ++i) {
                const b = area.children[i]
                if (b.visible && !b.disabled && b.opacity > 0.99) return b
            }
            return null
        }

        // The ceremonies and reveal cards wait for a tap.
        function tap_through_layers(screen) {
            for (const name of ["RealmBreakthroughReveal", "PossessionTriggerReveal", "DaoMarkEpicReveal"]) {
                const layer = findChild(screen, name)
                if (layer && layer.visible) {
                    mouseClick(layer, layer.width / 2, layer.height / 2)
                    return true
                }
            }
            return false
        }

        function test_a_whole_life_to_the_ending_screen() {
            RunProbe.seed(20261231)
            const archived_before = RunProbe.archive_count()
            const shell = createTemporaryObject(shell_component, root)
            // From the title: consent, a new life, and into it from the setup screen.
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            AppContext.clock.advance(2.17)
            if (shell.screen.consent_overlay_visible)
                mouseClick(findChild(shell, "PrivacyAcceptButton"))
            mouseClick(findChild(shell, "StartButton"))
            tryCompare(AppContext.router, "current_path", "scenes/character_setup")
            AppContext.clock.advance(0.4)
            waitForRendering(shell)
            mouseClick(findChild(shell.screen, "EnterButton"))
            tryCompare(AppContext.router, "current_path", "scenes/main")
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel")
            const list = findChild(screen, "HistoryList")
            verify(panel !== null && list !== null)

            let clicks = 0
            let ending_clicked = false
            for (let step = 0; step < 40000 && !ending_clicked; ++step) {
                AppContext.clock.advance(0.5)
                wait(0)
                if (tap_through_layers(screen)) continue
                if (panel.event_phase !== HistoryPanel.CHOICE_READY) continue
                const card = live_card(list)
                if (card === null) continue
                const button = first_enabled_button(card)
                if (button === null) continue
                const ending_card = screen.ending_started && button.choice_text === "查看结局"
                mouseClick(button)
                ++clicks
                if (ending_card) ending_clicked = true
            }
            verify(ending_clicked, "the ending card was reached after " + clicks + " clicks")
            verify(clicks > 3)
            compare(AppContext.router.requested_path, "scenes/ending_screen")
            compare(RunProbe.archive_count(), archived_before + 1)
            const staged = RunProbe.take_staged_entry()
            compare(staged._fresh_settlement, true)
            compare(staged.id, RunProbe.first_archive_id())
            verify(!RunProbe.has_run_save())
        }
    }
}
