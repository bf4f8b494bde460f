import QtQuick
import QtTest
import Xianlu
import XianluTest

// A seeded life begun from the title and the setup screen and played on the
// run screen as a player plays it: every card's
// first enabled option is clicked as soon as it is live, the clock is stepped,
// and one "查看结局" (the epilogue card's, or the ending card's) hands the one
// new archive entry on to the ending screen, where the claim opens by itself, the dice are rolled, the
// bonus is claimed directly and "返回" leads to the title.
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
                if (child.model && child.model.setup_event !== undefined && child.visible && !child.model.is_committed_history_slot())
                    return child
            }
            return null
        }

        function first_enabled_button(card) {
            const area = findChild(card, "ChoicesArea")
            for (let i = 0; i < area.children.length; ++i) {
                const b = area.children[i]
                if (b.visible && b.model && !b.model.disabled && b.opacity > 0.99) return b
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

        function test_a_whole_life_to_the_ending_screen_and_back_to_the_title() {
            RunProbe.seed(20261231)
            const archived_before = RunProbe.archive_count()
            const shell = createTemporaryObject(shell_component, root)
            // From the title: consent, a new life, and into it from the setup screen.
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            AppContext.clock.advance(2.17)
            if (shell.screen.model.consent_overlay_visible)
                mouseClick(findChild(shell, "PrivacyAcceptButton"))
            mouseClick(findChild(shell, "StartButton"))
            tryCompare(AppContext.router, "current_path", "scenes/character_setup")
            AppContext.clock.advance(0.4)
            waitForRendering(shell)
            mouseClick(findChild(shell.screen, "EnterButton"))
            tryCompare(AppContext.router, "current_path", "scenes/main")
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel").model
            const list = findChild(screen, "HistoryList")
            verify(panel !== null && list !== null)

            let clicks = 0
            let view_ending_presses = 0
            const to_ending = function() { return AppContext.router.requested_path === "scenes/ending_screen" }
            for (let step = 0; step < 40000 && !to_ending(); ++step) {
                AppContext.clock.advance(0.5)
                wait(0)
                if (tap_through_layers(screen)) continue
                if (panel.event_phase !== HistoryPanel.CHOICE_READY) continue
                const card = live_card(list)
                if (card === null) continue
                const button = first_enabled_button(card)
                if (button === null) continue
                if (button.model.choice_text === "查看结局") ++view_ending_presses
                mouseClick(button)
                ++clicks
            }
            verify(to_ending(), "the ending screen was reached after " + clicks + " clicks")
            // The epilogue card and the ending card do not ask twice.
            compare(view_ending_presses, 1)
            verify(clicks > 3)
            compare(AppContext.router.requested_path, "scenes/ending_screen")
            compare(RunProbe.archive_count(), archived_before + 1)
            verify(!RunProbe.has_run_save())

            // The ending screen takes the life over as a fresh settlement.
            tryCompare(AppContext.router, "current_path", "scenes/ending_screen")
            tryVerify(function() { return shell.screen !== screen && shell.screen !== null })
            const ending = shell.screen
            compare(ending.model.mode, "fresh_settlement")
            verify(findChild(ending, "EntryBlack").visible, "the entry plays under its cover")
            const sand_before = SetupProbe.sand()
            // The claim opens by itself: at 2.5 s, or at 7.8 s after the life's toasts.
            for (let t = 0; t < 80 && !ending.model.popup_visible; ++t) AppContext.clock.advance(0.1)
            verify(ending.model.popup_visible, "the claim popup opened by itself")
            const roll = findChild(ending, "SandRollButton")
            tryVerify(function() { return roll.visible && roll.width > 0 })
            mouseClick(roll)
            AppContext.clock.advance(1.0)
            const direct = findChild(ending, "SandDirectClaimButton")
            tryVerify(function() { return direct.visible && direct.enabled })
            const bonus = ending.model.claim_bonus
            verify(bonus >= 2 && bonus <= 12, "two dice: " + bonus)
            wait(50)
            mouseClick(direct)
            verify(!ending.model.popup_visible)
            compare(SetupProbe.sand(), Math.min(3000, sand_before + bonus))

            AppContext.clock.advance(5.0)
            const back = findChild(ending, "RestartButton")
            compare(back.text, "返回")
            mouseClick(back)
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        }
    }
}
