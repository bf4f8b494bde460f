#pragma once
// Makes the screens' tests fail on a Qt or QML warning: a message handler
// keeps every warning, critical and fatal message (from any thread) and hands
// it on to the handler that printed messages before it, so the output still
// shows it. A few messages Qt prints without any fault of ours are let through.

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>

namespace xianlu::test {

class QtWarningGuard {
 public:
  // Installs the handler. Called again, it takes the place of any handler
  // installed since (Qt's test logger puts its own in when a QML test case
  // starts, and that one keeps warnings to itself); the messages still go to
  // the handler of the first call.
  static void install() {
    const QtMessageHandler previous = qInstallMessageHandler(&QtWarningGuard::handle);
    if (!next().load()) next().store(previous);
  }

  // The warnings kept since the last call, forgotten.
  static QStringList take() {
    QMutexLocker lock(&mutex());
    QStringList out;
    out.swap(kept());
    return out;
  }

  // Messages Qt prints by itself on a machine like the test machine.
  static bool allowed(const QString& message) {
    static const char* const ALLOWED[] = {
        // A shell without a login session has no runtime folder; Qt makes one.
        "QStandardPaths: XDG_RUNTIME_DIR not set",
    };
    for (const char* a : ALLOWED)
      if (message.contains(QLatin1String(a))) return true;
    return false;
  }

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !allowed(message)) {
      QMutexLocker lock(&mutex());
      kept().append(message);
    }
    if (const QtMessageHandler to = next().load()) to(type, context, message);
  }

  static std::atomic<QtMessageHandler>& next() {
    static std::atomic<QtMessageHandler> handler{nullptr};
    return handler;
  }
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  static QStringList& kept() {
    static QStringList list;
    return list;
  }
};

}  // namespace xianlu::test
