import QtQuick
import QtTest
import Xianlu

// The cloud save's dialog opens above the screen, one at a time; "暂不处理"
// leaves the conflict and closes, and a tap outside the older-version dialog
// counts as "取消".
TestCase {
    id: test
    name: "CloudDialog"
    width: 720
    height: 1280
    when: windowShown
    visible: true

    Component {
        id: shell_component
        AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
    }

    function test_conflict_and_older_dialogs() {
        const shell = createTemporaryObject(shell_component, test)
        const host = findChild(shell, "CloudDialogHost").model
        verify(host !== null)
        host.open("conflict")
        host.open("older")  // the one on show stays
        compare(host.open_mode, "conflict")
        const dialog = findChild(shell, "CloudConflictDialog")
        verify(dialog !== null)
        compare(dialog.model.local_counts, "前世 0 段 · 道痕点 0")
        compare(dialog.model.cloud_time, "时间未知")
        mouseClick(dialog, 10, 10)  // outside the panel: nothing in this mode
        compare(host.open_mode, "conflict")
        mouseClick(findChild(shell, "ConflictLater"))
        compare(host.open_mode, "")

        host.open("older")
        wait(0)
        const older = findChild(shell, "CloudConflictDialog")
        verify(findChild(shell, "OlderConfirm").visible)
        mouseClick(older, 10, 10)
        compare(host.open_mode, "")
    }
}
