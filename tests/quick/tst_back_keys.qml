import QtQuick
import QtTest
import Xianlu

// The window's back keys reach the topmost open modal, and only it.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "BackKeys"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "" }
        }
        Component {
            id: modal_component
            Item {
                property var got: []
                function handle_back(action) { got.push(action) }
            }
        }

        function test_keys_go_to_the_top_modal() {
            const shell = createTemporaryObject(shell_component, root)
            const lower = createTemporaryObject(modal_component, shell)
            const upper = createTemporaryObject(modal_component, shell)
            AppContext.input.open_modal(lower)
            AppContext.input.open_modal(upper)

            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_Backspace)
            compare(upper.got, ["cancel", "ui_back"])
            compare(lower.got, [])

            AppContext.input.close_modal(upper)
            keyClick(Qt.Key_Escape)
            compare(lower.got, ["cancel"])
            AppContext.input.close_modal(lower)
            compare(AppContext.input.modal_count, 0)
        }

        function test_kit_button_clicks_with_its_metrics() {
            const button = createTemporaryObject(Qt.createComponent("qrc:/Xianlu/scenes/ui/KitButton.qml"), root,
                                                 { text: "确定", x: 100, y: 100, metric: "DialogButton",
                                                   least_size: Qt.size(0, 40) })
            verify(button !== null)
            compare(button.theme_variation, "DialogButton")
            compare(button.minimum_size, Qt.size(0, 72))
            verify(button.height >= 72)
            const spy = createTemporaryObject(spy_component, test, { target: button })
            mouseClick(button)
            compare(spy.count, 1)
        }
        Component {
            id: spy_component
            SignalSpy { signalName: "clicked" }
        }
    }
}
