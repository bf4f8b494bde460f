#pragma once
// What every screen reaches: the game's long-lived services, the screen
// router, the back-key dispatcher and the one clock. The app (or a test)
// makes one AppContext over its own Services; QML sees it as the singleton
// `AppContext`, C++ screens through AppContext::instance().

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"

class QQmlEngine;
class QJSEngine;

namespace xianlu {

class Services;

class AppContext : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(xianlu::ScreenRouter* router READ router CONSTANT)
  Q_PROPERTY(xianlu::UiClock* clock READ clock CONSTANT)
  Q_PROPERTY(xianlu::InputDispatcher* input READ input CONSTANT)

 public:
  // The first context made is the process's until it is destroyed.
  explicit AppContext(Services& services, QObject* parent = nullptr);
  ~AppContext() override;

  // The context of the running program; null when none is alive.
  static AppContext* instance();
  // QML's access to the singleton; the context stays owned by its maker.
  static AppContext* create(QQmlEngine* qml, QJSEngine* js);

  // Lets `engine` find the module's QML types (AppShell, the widgets).
  static void configure_engine(QQmlEngine& engine);

  Services& services() { return _services; }
  // A file URL of a content path ("assets/ui/..."), resolved in the content root.
  Q_INVOKABLE QUrl asset_url(const QString& content_path) const;
  ScreenRouter* router() { return &_router; }
  UiClock* clock() { return &_clock; }
  InputDispatcher* input() { return &_input; }

  Q_INVOKABLE void play_sfx(const QString& id);
  // The click of a pressed button: the kit's buttons call it from their own
  // press (one with `click_sound: false` keeps quiet).
  Q_INVOKABLE void play_click();

  // The app's frame loop: the clock follows real time and the services run
  // their per-frame work. Tests leave it off and step the clock.
  void start_frames();

 Q_SIGNALS:
  // Every sound asked for through the context, played or not (muted, no display): what tests hear.
  void sfx_requested(const QString& id);

 private:
  Services& _services;
  ScreenRouter _router;
  UiClock _clock;
  InputDispatcher _input;
};

}  // namespace xianlu
