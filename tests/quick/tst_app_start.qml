import QtQuick
import QtTest
import Xianlu

// The app starts on the splash, ignores presses, and after 2.85 s on the
// clock hands over to the title screen.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "AppStart"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280 }
        }

        function init() {
            AppContext.clock.reset()
        }

        function test_splash_then_title() {
            const shell = createTemporaryObject(shell_component, root)
            tryCompare(AppContext.router, "current_path", "scenes/splash")
            verify(shell.screen !== null)
            compare(shell.screen.objectName, "SplashScreen")

            // Presses and keys at any moment change nothing.
            AppContext.clock.advance(1.0)
            mouseClick(shell, 360, 640)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Escape)
            AppContext.clock.advance(1.84)
            wait(0)
            compare(AppContext.router.requested_path, "scenes/splash")
            compare(AppContext.router.current_path, "scenes/splash")

            AppContext.clock.advance(0.01)
            compare(AppContext.router.requested_path, "scenes/start_screen")
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            verify(shell.screen !== null)
            compare(shell.screen.objectName, "StartScreen")
        }
    }
}
