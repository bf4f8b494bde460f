#pragma once
// The window-level back keys: the interface cancel (Escape), the project's
// `ui_back` action (Backspace outside text fields) and the system back
// request (the Back key) go to the topmost open modal first. A modal is any
// object a screen opens with open_modal(); it is closed by itself.
//
// The top modal gets the action through its `handle_back(action)` method
// when it has one (a C++ Q_INVOKABLE or a QML function, taking the action
// name "cancel", "ui_back" or "system_back"), else through the signal
// `modal_back`. With no modal open the action is announced by `unhandled_back`
// for the current screen.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QKeyEvent;

namespace xianlu {

class InputDispatcher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The input dispatcher belongs to AppContext")
  Q_PROPERTY(int modal_count READ modal_count NOTIFY modals_changed)
  Q_PROPERTY(QObject* top_modal READ top_modal NOTIFY modals_changed)

 public:
  static inline const QString CANCEL = QStringLiteral("cancel");
  static inline const QString UI_BACK = QStringLiteral("ui_back");
  static inline const QString SYSTEM_BACK = QStringLiteral("system_back");

  explicit InputDispatcher(QObject* parent = nullptr);

  // Watches the keys of `window` (the app's, or a test's).
  Q_INVOKABLE void attach_window(QQuickWindow* window);

  // Opening twice moves the modal to the top; a destroyed modal leaves the stack.
  Q_INVOKABLE void open_modal(QObject* modal);
  Q_INVOKABLE void close_modal(QObject* modal);
  QObject* top_modal() const;
  int modal_count() const;

  // Routes one back action; true when a modal took it.
  Q_INVOKABLE bool dispatch(const QString& action);
  // The action a key stands for, or empty.
  static QString action_for_key(const QKeyEvent& event, bool text_input_focused);

 Q_SIGNALS:
  void modals_changed();
  void modal_back(QObject* modal, const QString& action);
  void unhandled_back(const QString& action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void prune();
  std::vector<QPointer<QObject>> _modals;
  QPointer<QQuickWindow> _window;
};

}  // namespace xianlu
