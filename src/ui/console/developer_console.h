#pragma once
// The developer console of the test-channel build: a panel above every
// screen that clears or lights every Dao mark and then refreshes the screen
// on show, and the run screen's F5 batch of simulated lives. In other builds
// `available` is false and the shell makes no panel.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

namespace xianlu {

class DeveloperConsole : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool available READ available CONSTANT)
  Q_PROPERTY(bool panel_visible READ panel_visible NOTIFY panel_changed)
  Q_PROPERTY(QString status_text READ status_text NOTIFY panel_changed)
  Q_PROPERTY(QQuickItem* current_screen READ current_screen WRITE set_current_screen NOTIFY current_screen_changed)

 public:
  static constexpr const char* OPEN_TEXT = "可清除道痕归零，或一键解锁全部道痕与对应功能。";
  static constexpr const char* CLEARED_TEXT = "已清除道痕，当前道痕点数为 0。";
  static constexpr const char* UNLOCKED_TEXT = "已解锁全部道痕（进度 %d），对应功能与内容已开放。";
  static constexpr const char* CLEAR_FAILED_TEXT = "清除失败：存档未能写入，请查看引擎控制台的报错。";
  static constexpr const char* UNLOCK_FAILED_TEXT = "解锁失败：存档未能写入，请查看引擎控制台的报错。";
  static constexpr int SHORTCUT_BATCH_LIVES = 100;
  // The current screen's refresh operations, in the order they are called.
  static const std::vector<const char*>& REFRESH_OPERATIONS();

  explicit DeveloperConsole(QObject* parent = nullptr);
  static DeveloperConsole* instance();

  static bool available();
  bool panel_visible() const { return _visible; }
  QString status_text() const { return _status; }
  QQuickItem* current_screen() const { return _screen; }
  void set_current_screen(QQuickItem* screen);

  Q_INVOKABLE void _toggle_panel();
  Q_INVOKABLE void _on_close_pressed();
  Q_INVOKABLE void _on_dismiss_pressed();
  Q_INVOKABLE void _on_clear_pressed();
  Q_INVOKABLE void _on_unlock_all_pressed();
  // F5 on the run screen: a batch of 100 lives on services of its own.
  Q_INVOKABLE static void run_shortcut_batch();

  // The refresh operations the screen offers, in calling order.
  static std::vector<std::string> refresh_operations_of(const QObject* screen);

 Q_SIGNALS:
  void panel_changed();
  void current_screen_changed();
  // An effect the console asks the audio service for, as it asks.
  void sound_requested(const QString& id);

 private:
  void refresh_current_screen();
  void set_visible(bool visible);
  void play(const char* id);
  bool _visible = false;
  QString _status;
  QPointer<QQuickItem> _screen;
};

}  // namespace xianlu
