/*
 * Turns a window's back keys into action names and sends them to the topmost open modal. The
 * modals form a stack of guarded pointers whose last live entry is the top; opening appends,
 * closing or destruction removes. With a modal open the key is consumed, otherwise the action is
 * announced and the key travels on to the focused item.
 */
#include "shell/input_dispatcher.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace xianlu {

InputDispatcher::InputDispatcher(QObject* parent) : QObject(parent) {}

void InputDispatcher::attach_window(QQuickWindow* window) {
  if (_window == window) return;
  if (_window) _window->removeEventFilter(this);
  _window = window;
  if (_window) _window->installEventFilter(this);
}

void InputDispatcher::prune() {
  std::erase_if(_modals, [](const QPointer<QObject>& m) { return m.isNull(); });
}

void InputDispatcher::open_modal(QObject* modal) {
  if (!modal) return;
  prune();
  // Erasing first keeps a modal in the stack once: with A, B open, reopening A gives B, A. A modal
  // still listed already has its destroyed connection, so no second one is made.
  const bool known = std::erase_if(_modals, [modal](const QPointer<QObject>& m) { return m == modal; }) > 0;
  _modals.emplace_back(modal);
  if (!known) {
    connect(modal, &QObject::destroyed, this, [this] {
      // Qt clears guarded pointers before it emits destroyed, so the dying modal already reads as
      // null here and prune drops it.
      prune();
      Q_EMIT modals_changed();
    });
  }
  Q_EMIT modals_changed();
}

void InputDispatcher::close_modal(QObject* modal) {
  const auto before = _modals.size();
  std::erase_if(_modals, [modal](const QPointer<QObject>& m) { return m.isNull() || m == modal; });
  if (_modals.size() != before) Q_EMIT modals_changed();
}

QObject* InputDispatcher::top_modal() const {
  for (auto it = _modals.rbegin(); it != _modals.rend(); ++it) {
    if (!it->isNull()) return it->data();
  }
  return nullptr;
}

int InputDispatcher::modal_count() const {
  return static_cast<int>(std::count_if(_modals.begin(), _modals.end(), [](const auto& m) { return !m.isNull(); }));
}

bool InputDispatcher::dispatch(const QString& action) {
  QObject* modal = top_modal();
  if (!modal) {
    Q_EMIT unhandled_back(action);
    return false;
  }
  const QMetaObject* meta = modal->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod m = meta->method(i);
    if (m.name() != "handle_back" || m.parameterCount() != 1) continue;
    // The argument type must match the method's own: a C++ method may take QString, while an
    // untyped QML function parameter is a QVariant.
    if (m.parameterMetaType(0) == QMetaType::fromType<QString>()) {
      m.invoke(modal, Qt::DirectConnection, Q_ARG(QString, action));
    } else {
      m.invoke(modal, Qt::DirectConnection, Q_ARG(QVariant, QVariant(action)));
    }
    return true;
  }
  // A modal without handle_back still takes the action, so the screen beneath does not react to
  // it.
  Q_EMIT modal_back(modal, action);
  return true;
}

QString InputDispatcher::action_for_key(const QKeyEvent& event, bool text_input_focused) {
  switch (event.key()) {
    case Qt::Key_Escape:
      return CANCEL;
    case Qt::Key_Back:
      return SYSTEM_BACK;
    case Qt::Key_Backspace:
      // In a text field Backspace deletes text, so it yields no back action there.
      return text_input_focused ? QString() : UI_BACK;
    default:
      return {};
  }
}

bool InputDispatcher::eventFilter(QObject* watched, QEvent* event) {
  // The type first: a window being destroyed still sends events, and reading
  // the guarded pointer then casts an object that is no longer a QQuickWindow.
  if (event->type() == QEvent::KeyPress && watched == _window) {
    auto* key = static_cast<QKeyEvent*>(event);
    QQuickItem* focus = _window->activeFocusItem();
    const bool text_input = focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
    const QString action = action_for_key(*key, text_input);
    if (!action.isEmpty() && top_modal()) {
      dispatch(action);
      return true;
    }
    if (!action.isEmpty()) Q_EMIT unhandled_back(action);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace xianlu
