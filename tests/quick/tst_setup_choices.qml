import QtQuick
import QtTest
import Xianlu
import XianluTest

// A player short of sand rolls the dice, opens the talent selector, picks a
// paid talent, watches once to cover it and enters: the sand drops by the
// talent's price, once.
TestCase {
    id: test
    name: "SetupChoices"
    width: 720
    height: 1280
    when: windowShown

    Component {
        id: shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/character_setup" }
    }

    function init() {
        AppContext.clock.reset()
    }

    function click(item) {
        verify(item !== null, "no such item")
        verify(item.visible, item.objectName + " is hidden")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function cell_named(overlay, name) {
        const grid = findChild(overlay, "CardList")
        for (let i = 0; i < grid.children.length; ++i)
            if (grid.children[i].name_text === name) return grid.children[i]
        return null
    }

    function test_paid_talent_after_a_watch() {
        verify(SetupProbe.set_profile(60, 5))
        const shell = createTemporaryObject(shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/character_setup")
        AppContext.clock.advance(0.4)
        waitForRendering(shell)
        const screen = shell.screen
        compare(screen.objectName, "CharacterSetup")

        // The dice roll once however fast they are pressed; 5 sand buys nothing.
        click(findChild(screen, "DiceButton"))
        click(findChild(screen, "DiceButton"))
        compare(screen.model.dice_rolls, 1)
        AppContext.clock.advance(0.45)
        verify(screen.model.dice_enabled)
        compare(screen.model.enter_text, "踏入仙途")

        // The talent selector opens on the candidate's own talent.
        click(findChild(findChild(screen, "TalentRow"), "FeatureEnableButton"))
        const overlay = findChild(screen, "TalentSelectorOverlay")
        verify(overlay.visible)
        const cell = cell_named(overlay, "单灵根")
        verify(cell !== null)
        click(cell)
        const bar = findChild(overlay, "InfoBar")
        compare(bar.action_cost_text, "15")
        click(findChild(bar, "ActionButton"))

        // Short of sand: the dialog, then one watch covers it and takes the talent.
        const dialog = findChild(screen, "InsufficientSandOverlay")
        verify(dialog.visible)
        compare(findChild(dialog, "Hint").text, "还差 10 轮回沙，观天机一次可得 15，今日余 9 次。")
        click(findChild(dialog, "InsufficientWatchButton"))
        verify(!dialog.visible)
        verify(!overlay.visible)
        compare(SetupProbe.sand(), 20)
        compare(screen.model.cost_text, "15")
        verify(screen.model.talent_value.indexOf("单灵根") >= 0)

        click(findChild(screen, "EnterButton"))
        compare(AppContext.router.requested_path, "scenes/main")
        compare(SetupProbe.sand(), 5)
        compare(SetupProbe.saved_life_phase(), "main")
    }
}
