import QtQuick
import QtTest
import Xianlu
import XianluTest

// The seeded life of the run-life test played until a choice changes stats: its
// bubbles spring from the option and fly to the stat cards, which pulse as
// each arrives, and the playback ends with one `feedback_finished`. Then an
// overflow pill of the character panel opens the fate inventory, which the
// phone's back request closes.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "RunFeedback"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
        }

        SignalSpy { id: started; signalName: "feedback_started" }
        SignalSpy { id: finished; signalName: "feedback_finished" }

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

        function overflow_pill(flow) {
            for (let i = 0; i < flow.children.length; ++i)
                if (flow.children[i].objectName === "OverflowPill" && flow.children[i].visible) return flow.children[i]
            return null
        }

        function stat_bubbles(layer) {
            const out = []
            for (let i = 0; i < layer.children.length; ++i) {
                const b = layer.children[i]
                if (b.target_kind === "stat" && b.stat_name !== undefined) out.push(b.stat_name)
            }
            return out
        }

        function test_bubbles_fly_to_the_cards_and_the_overflow_pill_opens_the_inventory() {
            RunProbe.seed(20261231)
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
            const screen = shell.screen
            const history = findChild(screen, "HistoryPanel").model
            const list = findChild(screen, "HistoryList")
            const layer = findChild(screen, "FeedbackLayer")
            const panel = findChild(screen, "CharacterPanel")
            verify(layer !== null && panel !== null)
            started.target = layer
            finished.target = layer

            // Play on until a playback flies stat bubbles, watching each card they target.
            let seen = []
            let pulsed = {}
            for (let step = 0; step < 20000 && seen.length === 0; ++step) {
                AppContext.clock.advance(0.25)
                wait(0)
                if (history.event_phase !== HistoryPanel.CHOICE_READY) continue
                const card = live_card(list)
                if (card === null) continue
                const button = first_enabled_button(card)
                if (button === null) continue
                started.clear()
                finished.clear()
                mouseClick(button)
                // Frames until the playback ends, and the last pulse after it.
                let after_end = 0
                for (let f = 0; f < 600 && after_end < 24; ++f) {
                    if (started.count > 0 && finished.count > 0) ++after_end
                    AppContext.clock.advance(1 / 60)
                    wait(0)
                    for (const stat of stat_bubbles(layer)) {
                        if (seen.indexOf(stat) < 0) seen.push(stat)
                    }
                    for (const stat of seen) {
                        const stat_card = findChild(panel, "StatCard_" + stat)
                        if (stat_card !== null && stat_card.scale > 1.01) pulsed[stat] = true
                    }
                }
                if (seen.length > 0) {
                    compare(started.count, 1)
                    compare(finished.count, 1)
                }
            }
            verify(seen.length > 0, "a choice that changes stats was played")
            let any_card = false
            for (const stat of seen) {
                if (findChild(panel, "StatCard_" + stat) === null) continue
                any_card = true
                verify(pulsed[stat] === true, "the card of " + stat + " pulsed")
            }
            verify(any_card)
            // Nothing more from this playback.
            AppContext.clock.advance(3.0)
            wait(0)
            compare(finished.count, started.count)

            // Under a limit of one the tag row sums up the rest in an overflow pill.
            panel.model.set_display_item_limits(1, 1)
            RunProbe.add_tag("听雨")
            RunProbe.add_tag("观星")
            wait(0)
            const overflow = overflow_pill(findChild(panel, "TagsFlow"))
            verify(overflow !== null, "the tag row sums up the rest")
            const overlay = findChild(screen, "FateInventoryOverlay")
            verify(!overlay.visible)
            mouseClick(overflow)
            wait(0)
            verify(overlay.visible)
            const listed = findChild(overlay, "TagsFlow").children.length + findChild(overlay, "PossessionsFlow").children.length
            verify(listed >= 2, "the overlay lists everything")
            AppContext.input.dispatch("system_back")
            verify(!overlay.visible)
        }
    }
}
