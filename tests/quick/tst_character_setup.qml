import QtQuick
import QtTest
import Xianlu
import XianluTest

// A player names the candidate, locks the name, enters the life and comes
// back: the run save holds the named life, and the next candidate keeps the
// locked name.
TestCase {
    id: test
    name: "CharacterSetup"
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

    function test_name_lock_enter_and_return() {
        // A TestCase item is never visible: the shell goes on the window's root.
        const shell = createTemporaryObject(shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/character_setup")
        AppContext.clock.advance(0.4)
        waitForRendering(shell)
        let screen = shell.screen
        compare(screen.objectName, "CharacterSetup")
        const first_name = screen.model.name_value

        // Open the editor from the name and type a new name.
        click(findChild(findChild(screen, "NameRow"), "Value"))
        verify(screen.model.editor_visible)
        compare(AppContext.input.modal_count, 1)
        const edit = findChild(screen, "NameEdit")
        compare(edit.text, first_name)
        edit.text = "<b>林青云</b>长歌"
        // Locking now keeps the name still on the candidate.
        click(findChild(screen, "LockNameButton"))
        compare(findChild(screen, "LockNameButton").text, "锁名字：开")
        click(findChild(screen, "FemaleButton"))
        click(findChild(screen, "ConfirmButton"))
        verify(!screen.model.editor_visible)
        compare(AppContext.input.modal_count, 0)
        // Cut to eight code points and shown as plain text.
        compare(screen.model.name_value, "<b>林青云</")
        compare(findChild(findChild(screen, "NameRow"), "Value").textFormat, Text.PlainText)
        verify(screen.model.gender_female)

        // Enter: the life is saved with that name and the run screen is asked for.
        click(findChild(screen, "EnterButton"))
        compare(AppContext.router.requested_path, "scenes/main")
        compare(SetupProbe.saved_life_phase(), "main")
        compare(SetupProbe.saved_life_name(), "<b>林青云</")

        // Through another screen and back: a fresh candidate carries the locked name.
        AppContext.router.change_scene("scenes/splash")
        tryCompare(AppContext.router, "current_path", "scenes/splash")
        AppContext.router.change_scene("scenes/character_setup")
        tryCompare(AppContext.router, "current_path", "scenes/character_setup")
        tryVerify(() => shell.screen !== null && shell.screen.objectName === "CharacterSetup")
        waitForRendering(shell)
        compare(shell.screen.model.name_value, "<b>林青云</")
        compare(shell.screen.model.lock_name_label, "锁名字：开")
    }

    // Escape backs out of the open layer first (the gear's panel, the name
    // editor), then leaves for the title as "返回标题" does.
    function test_escape_backs_out_then_returns_to_the_title() {
        const shell = createTemporaryObject(shell_component, test.parent)
        tryCompare(AppContext.router, "current_path", "scenes/character_setup")
        AppContext.clock.advance(0.4)
        waitForRendering(shell)
        const screen = shell.screen

        click(findChild(screen, "AudioSettingsButton"))
        verify(findChild(screen, "AudioSettingsOverlayPanel").visible)
        keyClick(Qt.Key_Escape)
        verify(!findChild(screen, "AudioSettingsOverlayPanel").visible)
        compare(AppContext.router.requested_path, "scenes/character_setup")

        click(findChild(findChild(screen, "NameRow"), "Value"))
        verify(screen.model.editor_visible)
        keyClick(Qt.Key_Escape)
        verify(!screen.model.editor_visible)
        compare(AppContext.router.requested_path, "scenes/character_setup")

        keyClick(Qt.Key_Escape)
        compare(AppContext.router.requested_path, "scenes/start_screen")
    }
}
