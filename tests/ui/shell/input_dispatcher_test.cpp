/*
 * Checks how back actions find their receiver: open modals form a stack, the top one takes the
 * action through its handle_back function or, lacking one, through a signal, and with no modal
 * left the action is reported as unhandled. Small QML items that record what they receive stand in
 * for real overlays. A last test maps keys to actions without any modal.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

#include "shell/input_dispatcher.h"

namespace xianlu {
namespace {

// A modal as a screen's layout would write it: a QML function takes the action.
std::unique_ptr<QObject> qml_modal(QQmlEngine& engine) {
  QQmlComponent c(&engine);
  c.setData("import QtQuick\nItem { property var got: []\n function handle_back(action) { got.push(action) } }",
            QUrl());
  // create() hands ownership to the caller, so resetting the pointer destroys the modal, which the
  // next test uses.
  return std::unique_ptr<QObject>(c.create());
}

QStringList received(QObject* modal) { return modal->property("got").toStringList(); }

TEST(InputDispatcher, BackGoesToTheTopmostModalOnly) {
  QQmlEngine engine;
  InputDispatcher input;
  auto lower = qml_modal(engine);
  auto upper = qml_modal(engine);
  input.open_modal(lower.get());
  input.open_modal(upper.get());
  QSignalSpy unhandled(&input, &InputDispatcher::unhandled_back);

  EXPECT_TRUE(input.dispatch(InputDispatcher::CANCEL));
  EXPECT_TRUE(input.dispatch(InputDispatcher::SYSTEM_BACK));
  EXPECT_EQ(received(upper.get()), (QStringList{"cancel", "system_back"}));
  EXPECT_TRUE(received(lower.get()).isEmpty());

  // Closing (or destroying) the top hands the next action to the one below.
  upper.reset();
  // The upper modal was destroyed without close_modal(), and the dispatcher must drop it by
  // itself.
  EXPECT_EQ(input.modal_count(), 1);
  EXPECT_TRUE(input.dispatch(InputDispatcher::UI_BACK));
  EXPECT_EQ(received(lower.get()), QStringList{"ui_back"});
  input.close_modal(lower.get());
  // With the stack empty dispatch() returns false, and the signal carries the action's name on.
  EXPECT_FALSE(input.dispatch(InputDispatcher::CANCEL));
  ASSERT_EQ(unhandled.count(), 1);
  EXPECT_EQ(unhandled.at(0).at(0).toString(), QStringLiteral("cancel"));
}

TEST(InputDispatcher, ModalWithoutHandlerHearsItThroughTheSignal) {
  InputDispatcher input;
  QObject plain;
  input.open_modal(&plain);
  QSignalSpy back(&input, &InputDispatcher::modal_back);
  EXPECT_TRUE(input.dispatch(InputDispatcher::CANCEL));
  ASSERT_EQ(back.count(), 1);
  // The signal names the modal that was meant, so a listener can tell whether the action is its
  // own.
  EXPECT_EQ(back.at(0).at(0).value<QObject*>(), &plain);
}

TEST(InputDispatcher, ReopeningMovesAModalToTheTop) {
  QQmlEngine engine;
  InputDispatcher input;
  auto a = qml_modal(engine);
  auto b = qml_modal(engine);
  input.open_modal(a.get());
  input.open_modal(b.get());
  input.open_modal(a.get());
  // Opening a modal again moves its entry and adds no second one: two modals, three calls, count
  // 2.
  EXPECT_EQ(input.modal_count(), 2);
  EXPECT_EQ(input.top_modal(), a.get());
}

TEST(InputDispatcher, KeysStandForTheirActions) {
  struct Case {
    Qt::Key key;
    bool text_focused;
    const char* action;
  };
  // Backspace means back only while no text field has the focus, or deleting a letter would leave
  // the screen; Escape cancels in both cases. An empty string means the key has no action.
  for (const Case c : {Case{Qt::Key_Escape, false, "cancel"}, Case{Qt::Key_Back, false, "system_back"},
                       Case{Qt::Key_Backspace, false, "ui_back"}, Case{Qt::Key_Backspace, true, ""},
                       Case{Qt::Key_Escape, true, "cancel"}, Case{Qt::Key_Return, false, ""}}) {
    const QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
    EXPECT_EQ(InputDispatcher::action_for_key(e, c.text_focused), QString::fromLatin1(c.action)) << c.key;
  }
}

}  // namespace
}  // namespace xianlu
