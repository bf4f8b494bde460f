import QtQuick
import QtTest
import Xianlu
import XianluTest

// A seeded life played from the title as a player plays it, tapping through
// every ceremony: the entry into the Dao plays the simple ceremony, which
// waits in READY (the life stands still) until the tap, and the next card
// follows it; a thirty-point mark lit by a settled choice plays its epic
// reveal after the choice's result, waits for its tap, and the life goes on.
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
            RunProbe.drop_run_save()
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

        function test_the_entry_into_the_dao_waits_for_its_tap() {
            let seen = false
            const seeds = [2, 20261231, 7, 11, 42, 2027, 99, 123, 5150, 3]
            for (let i = 0; i < seeds.length && !seen; ++i) {
                AppContext.clock.reset()
                seen = play_life(seeds[i])
            }
            verify(seen, "one of the seeded lives entered the Dao")
        }

        // From the title into a fresh life on the run screen.
        function start_life(seed) {
            RunProbe.seed(seed)
            const shell = createTemporaryObject(shell_component, root)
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
            return shell
        }

        // Steps the life until a card waits for its choice; taps away any
        // reveal on the way.
        function wait_for_choice(screen) {
            const panel = findChild(screen, "HistoryPanel").model
            const list = findChild(screen, "HistoryList")
            for (let step = 0; step < 800; ++step) {
                AppContext.clock.advance(0.25)
                wait(0)
                for (const name of ["PossessionTriggerReveal", "DaoMarkEpicReveal", "RealmBreakthroughReveal"]) {
                    const layer = findChild(screen, name)
                    if (layer && layer.visible) mouseClick(layer, 360, 640)
                }
                if (panel.event_phase !== HistoryPanel.CHOICE_READY) continue
                const card = live_card(list)
                if (card !== null && first_enabled_button(card) !== null) return card
            }
            return null
        }

        function test_a_mark_earned_mid_run_plays_its_epic_reveal_after_the_result() {
            const shell = start_life(20261231)
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel").model
            const list = findChild(screen, "HistoryList")
            // Past the opening card, to a card whose choice has a result to show.
            const opening = wait_for_choice(screen)
            verify(opening !== null)
            mouseClick(first_enabled_button(opening))
            const card = wait_for_choice(screen)
            verify(card !== null && card !== opening, "a card waits for its choice")
            // The life gains the tag a thirty-point mark reads; the mark lights
            // only when the next choice settles.
            RunProbe.add_tag("两仪归元")
            AppContext.clock.advance(1.0)
            wait(0)
            // The layer is made when a reveal first needs it.
            const epic_now = () => findChild(screen, "DaoMarkEpicReveal")
            verify(epic_now() === null || !epic_now().visible)
            mouseClick(first_enabled_button(card))

            const result_area = findChild(card, "ResultArea")
            let result_seen = false
            let epic = null
            for (let step = 0; step < 400 && epic === null; ++step) {
                AppContext.clock.advance(0.05)
                wait(0)
                if (panel.event_phase === HistoryPanel.RESULT_READY) result_seen = true
                const e = epic_now()
                if (e && e.visible) epic = e
            }
            verify(epic !== null, "the epic reveal plays")
            verify(result_seen, "the result was shown before the reveal")
            verify(result_area.visible && result_area.children.length > 0, "the result stays under the reveal")
            compare(live_card(list), card, "no new card behind the reveal")

            // It waits for the tap once its lines are out.
            for (let f = 0; f < 200; ++f) {
                AppContext.clock.advance(0.1)
                wait(0)
            }
            compare(epic.view.title, "两河并流")
            verify(epic.visible && epic.playing, "no time-out")
            compare(live_card(list), card)
            mouseClick(epic, 360, 640)
            AppContext.clock.advance(1.0)
            wait(0)
            verify(!epic.visible && !epic.playing, "a tap ends it")

            let next = null
            for (let step = 0; step < 400 && next === null; ++step) {
                AppContext.clock.advance(0.25)
                wait(0)
                const c = live_card(list)
                if (panel.event_phase === HistoryPanel.CHOICE_READY && c !== null && c !== card) next = c
            }
            verify(next !== null, "the next card follows the reveal")
            verify(!epic.visible, "the mark plays once")
        }

        function play_life(seed) {
            const shell = start_life(seed)
            const screen = shell.screen
            const panel = findChild(screen, "HistoryPanel").model
            const list = findChild(screen, "HistoryList")
            const ceremony = findChild(screen, "RealmBreakthroughReveal")
            const cards = findChild(screen, "PossessionTriggerReveal")
            verify(ceremony !== null && cards !== null)

            let entry_seen = false
            let ceremonies = 0
            for (let step = 0; step < 20000 && !entry_seen && !screen.model.ending_started; ++step) {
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
