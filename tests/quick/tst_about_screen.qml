import QtQuick
import QtTest
import Xianlu

// A player opens the about page, claims the sand, reads the update log,
// closes it and goes back: the news is read and the claim is used up.
TestCase {
    id: test
    name: "AboutScreen"
    width: 720
    height: 1280
    when: windowShown

    Component {
        id: shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/about_screen" }
    }

    function init() {
        AppContext.clock.reset()
    }

    function click(item) {
        verify(item !== null, "no such item")
        verify(item.visible, item.objectName + " is hidden")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_claim_read_and_return() {
        const shell = createTemporaryObject(shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/about_screen")
        waitForRendering(shell)
        const screen = shell.screen
        compare(screen.objectName, "AboutScreen")
        verify(ChangelogPopup.has_unseen_update())
        verify(screen.model.changelog_dot)

        click(findChild(screen, "ClaimSandButton"))
        compare(findChild(screen, "ClaimLabel").text, "轮回沙已领取")
        verify(findChild(screen, "ClaimFeedback").text.startsWith("已存入轮回沙 100"))

        click(findChild(screen, "ChangelogButton"))
        const overlay = findChild(screen, "ChangelogOverlay")
        verify(overlay !== null)
        verify(!screen.model.changelog_dot)
        verify(!ChangelogPopup.has_unseen_update())
        waitForRendering(shell)
        click(findChild(overlay, "ChangelogCloseButton"))
        tryVerify(function() { return findChild(screen, "ChangelogOverlay") === null })

        click(findChild(screen, "ReturnButton"))
        compare(AppContext.router.requested_path, screen.model.RETURN_SCENE_PATH)
    }

    // Escape closes the open popup first, then leaves the page as 返回 does.
    function test_escape_closes_the_popup_then_leaves() {
        const shell = createTemporaryObject(shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/about_screen")
        waitForRendering(shell)
        const screen = shell.screen
        const back = screen.model.RETURN_SCENE_PATH

        click(findChild(screen, "RedeemCodeButton"))
        verify(findChild(screen, "RedeemOverlay").visible)
        keyClick(Qt.Key_Escape)
        verify(!findChild(screen, "RedeemOverlay").visible)
        compare(AppContext.router.requested_path, "scenes/about_screen")

        click(findChild(screen, "ChangelogButton"))
        verify(findChild(screen, "ChangelogOverlay") !== null)
        keyClick(Qt.Key_Escape)
        tryVerify(function() { return findChild(screen, "ChangelogOverlay") === null })
        compare(AppContext.router.requested_path, "scenes/about_screen")

        keyClick(Qt.Key_Escape)
        compare(AppContext.router.requested_path, back)
    }
}
