import QtQuick
import QtTest
import Xianlu
import XianluTest

// A seeded life played from the title as a player plays it, tapping through
// every ceremony: the entry into the Dao plays the simple ceremony, which
// waits in READY (the life stands still) until the tap, and the next card
// follows it.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "CeremonyLife"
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

        function test_the_entry_into_the_dao_waits_for_its_tap() {
            let seen = false
            const seeds = [20261231, 7, 11, 42, 2027, 99, 123, 5150]
            for (let i = 0; i < seeds.length && !seen; ++i) {
                AppContext.clock.reset()
                seen = play_life(seeds[i])
            }
            verify(seen, "one of the seeded lives entered the Dao")
        }

        function play_life(seed) {
            RunProbe.seed(seed)
            const shell = createTemporaryObject(shell_component, root)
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
            const ceremony = findChild(screen, "RealmBreakthroughReveal")
            const cards = findChild(screen, "PossessionTriggerReveal")
            verify(ceremony !== null && cards !== null)

            let entry_seen = false
            let ceremonies = 0
            for (let step = 0; step < 20000 && !entry_seen && !screen.ending_started; ++step) {
                AppContext.clock.advance(0.25)
                wait(0)
                const epic = findChild(screen, "DaoMarkEpicReveal")
                if (cards.visible || (epic && epic.visible)) {
                    mouseClick(cards.visible ? cards : epic, 360, 640)
                    continue
                }
                if (ceremony.visible) {
                    ++ceremonies
                    AppContext.clock.advance(0.3)
                    const simple = ceremony.view.eyebrow === ""
                    // Before its line the ceremony takes no tap.
                    mouseClick(ceremony, 360, 640)
                    verify(ceremony.state_name !== "CLOSING")
                    AppContext.clock.advance(8.0)
                    compare(ceremony.state_name, "READY")
                    const rows = RunProbe.history_count()
                    AppContext.clock.advance(20.0)
                    wait(0)
                    compare(ceremony.state_name, "READY", "no time-out")
                    compare(RunProbe.history_count(), rows, "the life stands still behind the ceremony")
                    mouseClick(ceremony, 360, 640)
                    compare(ceremony.state_name, "CLOSING")
                    AppContext.clock.advance(0.3)
                    wait(0)
                    verify(!ceremony.visible)
                    if (simple) {
                        entry_seen = true
                        // The turn goes on to the next card.
                        let next_card = false
                        for (let k = 0; k < 400 && !next_card; ++k) {
                            AppContext.clock.advance(0.25)
                            wait(0)
                            if (cards.visible) mouseClick(cards, 360, 640)
                            const e = findChild(screen, "DaoMarkEpicReveal")
                            if (e && e.visible) mouseClick(e, 360, 640)
                            next_card = panel.event_phase === HistoryPanel.CHOICE_READY
                        }
                        verify(next_card, "a card follows the ceremony")
                    }
                    continue
                }
                if (panel.event_phase !== HistoryPanel.CHOICE_READY) continue
                const card = live_card(list)
                if (card === null) continue
                const button = first_enabled_button(card)
                if (button !== null) mouseClick(button)
            }
            console.log("seed", seed, "ceremonies", ceremonies, "entry", entry_seen)
            shell.destroy()
            wait(0)
            return entry_seen
        }
    }
}
