import QtQuick
import QtTest
import Xianlu
import XianluTest

// A player with many lives behind them opens the Dao marks screen from the
// title, taps the fame orb, keeps only the legendary marks, opens the life a
// lit one came from on the ending screen and comes back; Escape leaves as
// the back button does.
TestCase {
    id: test
    name: "DaoMarks"
    width: 720
    height: 1280
    when: windowShown
    visible: true

    Component {
        id: shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
    }

    function init() {
        AppContext.clock.reset()
    }

    function named(parent, name) {
        const found = findChild(parent, name)
        verify(found !== null, name)
        return found
    }

    function click(item) {
        verify(item.visible, item.objectName + " is hidden")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_orb_filter_run_source_and_back() {
        const legend = DaoMarksProbe.light_rich_profile()
        verify(legend.length > 0)
        const shell = createTemporaryObject(shell_component, test)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        AppContext.clock.advance(2.17)
        click(named(shell.screen, "PrivacyAcceptButton"))
        waitForRendering(shell)
        click(named(shell.screen, "DaoMarksButton"))
        tryCompare(AppContext.router, "current_path", "scenes/dao_marks_screen")
        let screen = shell.screen
        compare(screen.objectName, "DaoMarksScreen")

        // Nothing can be tapped before the entry ends.
        const orb = named(screen, "Orb_fame")
        click(named(orb, "TouchButton"))
        verify(!screen.model.detail_visible)
        AppContext.clock.advance(1.5)
        waitForRendering(shell)
        click(named(orb, "TouchButton"))
        verify(screen.model.detail_visible)
        compare(named(screen, "DetailTitle").text, "名望道痕")
        waitForRendering(shell)

        click(named(screen, "FilterPill_30"))
        compare(screen.model.point_filter, 30)
        const list = named(screen, "DetailList")
        verify(list.children.length > 0)
        for (let i = 0; i < list.children.length; ++i)
            verify(list.children[i].title_text.endsWith("+30"), list.children[i].title_text)
        const card = named(list, "MarkCard_" + legend)
        waitForRendering(shell)
        click(named(card, "RunButton"))
        tryCompare(AppContext.router, "current_path", "scenes/ending_screen")
        compare(shell.screen.model.mode, "archive_view")

        AppContext.clock.advance(8.0)
        click(named(shell.screen, "RestartButton"))
        tryCompare(AppContext.router, "current_path", "scenes/dao_marks_screen")
        tryVerify(function() { return shell.screen !== null && shell.screen.objectName === "DaoMarksScreen" })
        AppContext.clock.advance(1.5)
        click(named(shell.screen, "ReturnButton"))
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
    }

    // Runs last (cases run by name): it leaves the router on the title.
    // Escape closes the open list first, then leaves as 返回 does.
    function test_the_back_key_closes_the_list_then_leaves() {
        verify(DaoMarksProbe.light_rich_profile().length > 0)
        const shell = createTemporaryObject(shell_component, test, { start_path: "scenes/dao_marks_screen" })
        tryCompare(AppContext.router, "current_path", "scenes/dao_marks_screen")
        const screen = shell.screen
        AppContext.clock.advance(1.5)
        waitForRendering(shell)
        click(named(named(screen, "Orb_fame"), "TouchButton"))
        verify(screen.model.detail_visible)
        keyClick(Qt.Key_Escape)
        verify(!screen.model.detail_visible)
        compare(AppContext.router.current_path, "scenes/dao_marks_screen")
        keyClick(Qt.Key_Escape)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
    }
}
