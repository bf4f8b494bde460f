import QtQuick
import QtTest
import Xianlu

// A life just ended, as the run screen hands it over: the entry plays, the
// claim popup opens by itself, the dice are rolled, the bonus is claimed
// directly and "返回" lands on the title without its entry animation.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "EndingScreen"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "" }
        }

        function fresh_entry() {
            return {
                id: "1767200000_77",
                _fresh_settlement: true,
                character: { name: "林照", gender: "male", age: 64, realm: 1, event_count: 30,
                             tags: ["寒门出身", "孤灯守夜"],
                             possessions: [{ name: "辟邪桃木剑", content_type: "possessions", rarity: "green" }],
                             history: [{ age: 17, title: "引气入体", result: "一缕灵气入了经脉。" }] },
                ending: { type: "qi_lifespan_end", title: "炼气寿尽", text: "林照享年六十四岁，一生勤苦。" },
                dao_marks_earned: [],
                dao_marks_end_earned: [],
                reincarnation_sand_earned: 6
            }
        }

        function find(shell, name) {
            const found = findChild(shell.screen, name)
            verify(found !== null, name)
            return found
        }

        function init() { AppContext.clock.reset() }

        function test_fresh_settlement_from_its_entry_to_the_title() {
            const shell = createTemporaryObject(shell_component, root)
            verify(EndingStaging.open_entry(fresh_entry()))
            tryCompare(AppContext.router, "current_path", "scenes/ending_screen")
            const page = shell.screen
            const screen = page.model
            compare(screen.mode, "fresh_settlement")
            compare(find(shell, "EndingTitle").text, "炼气寿尽")
            compare(find(shell, "BioText").text, "一生勤苦")

            // The cover swallows the bottom button while the entry plays.
            verify(find(shell, "EntryBlack").visible)
            AppContext.clock.advance(2.4)
            verify(!screen.popup_visible)
            AppContext.clock.advance(0.2)
            verify(screen.popup_visible, "the claim opens by itself at 2.5 s")
            const roll = find(shell, "SandRollButton")
            tryVerify(function() { return roll.visible && roll.width > 0 })
            mouseClick(roll)
            mouseClick(roll)
            verify(screen.rolling)
            AppContext.clock.advance(1.0)
            verify(!screen.rolling)
            const direct = find(shell, "SandDirectClaimButton")
            tryVerify(function() { return direct.visible && direct.enabled })
            const total = screen.total_text
            // The doubled claim's button joins the panel after the roll; let it settle first.
            wait(50)
            mouseClick(direct)
            verify(!screen.popup_visible)
            compare(screen.sand_text, total.split("(")[0])
            verify(!find(shell, "SandClaimLink").visible)

            AppContext.clock.advance(2.5)
            verify(!find(shell, "EntryBlack").visible)
            const back = find(shell, "RestartButton")
            compare(back.text, "返回")
            mouseClick(back)
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            tryVerify(function() { return shell.screen !== page && shell.screen !== null })
            verify(!shell.screen.model.cover_blocking, "the title skips its entry animation")
        }

        function test_a_life_opened_from_the_title_returns_to_its_full_entry() {
            const shell = createTemporaryObject(shell_component, root)
            const entry = fresh_entry()
            delete entry._fresh_settlement
            verify(EndingStaging.open_entry(entry, "scenes/start_screen"))
            tryCompare(AppContext.router, "current_path", "scenes/ending_screen")
            const page = shell.screen
            const screen = page.model
            compare(screen.mode, "archive_view")
            AppContext.clock.advance(8.0)
            verify(!screen.popup_visible)
            verify(!find(shell, "SandClaimLink").visible)
            mouseClick(find(shell, "RestartButton"))
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            tryVerify(function() { return shell.screen !== page && shell.screen !== null })
            verify(shell.screen.model.cover_blocking, "the title plays its entry animation")
        }

    }
}
