import QtQuick
import QtTest
import Xianlu
import XianluTest

// From the title on a new profile: the about entry carries the red dot of
// unread news; the about page's sand is claimed, the update log opened and
// closed, and back on the title the Dao-mark tooltip shows the new balance
// and the dot is gone.
TestCase {
    id: test
    name: "TitleAbout"
    width: 720
    height: 1280
    when: windowShown

    Component {
        id: title_shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
    }

    function init() {
        AppContext.clock.reset()
    }

    function click(item) {
        verify(item !== null, "no such item")
        verify(item.visible, item.objectName + " is hidden")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_from_the_title_and_back_with_the_new_balance() {
        const shell = createTemporaryObject(title_shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        AppContext.clock.advance(2.17)
        waitForRendering(shell)
        if (shell.screen.model.consent_overlay_visible) click(findChild(shell.screen, "PrivacyAcceptButton"))
        const about_button = findChild(shell.screen, "AboutButton")
        verify(findChild(about_button, "RedDot") !== null, "unread news on a new profile")
        const before = SetupProbe.sand()
        verify(shell.screen.model.dao_marks_tooltip.indexOf("轮回沙 " + before + "\n") > 0, shell.screen.model.dao_marks_tooltip)
        click(about_button)
        tryCompare(AppContext.router, "current_path", "scenes/about_screen")
        tryVerify(function() { return shell.screen !== null && shell.screen.objectName === "AboutScreen" })
        const about = shell.screen
        waitForRendering(shell)

        click(findChild(about, "ClaimSandButton"))
        compare(SetupProbe.sand(), before + 100)
        click(findChild(about, "ChangelogButton"))
        const overlay = findChild(about, "ChangelogOverlay")
        verify(overlay !== null)
        waitForRendering(shell)
        click(findChild(overlay, "ChangelogCloseButton"))
        tryVerify(function() { return findChild(about, "ChangelogOverlay") === null })
        click(findChild(about, "ReturnButton"))

        tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        tryVerify(function() { return shell.screen !== about && shell.screen !== null })
        const title = shell.screen
        verify(!title.model.cover_blocking, "back from about: no entry animation")
        const tooltip = title.model.dao_marks_tooltip
        verify(tooltip.indexOf("轮回沙 " + (before + 100) + "\n") > 0, tooltip)
        compare(findChild(title, "DaoMarksEntry").tooltip, tooltip)
        verify(findChild(findChild(title, "AboutButton"), "RedDot") === null, "the news was read")
    }
}
