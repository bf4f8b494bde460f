#pragma once
// The one clock every timed screen sequence waits on. The app drives it from
// a frame timer; tests step it with advance(), so no test sleeps.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace xianlu {

class UiClock : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The clock belongs to AppContext")
  Q_PROPERTY(double now READ now NOTIFY ticked)

 public:
  explicit UiClock(QObject* parent = nullptr);

  // Seconds since the clock was made (or reset).
  double now() const { return _now; }

  // Calls `callback` once `seconds` from now. The returned token cancels it;
  // a callback whose `context` is gone by then is dropped.
  std::uint64_t after(double seconds, QObject* context, std::function<void()> callback);
  void cancel(std::uint64_t token);
  bool is_pending(std::uint64_t token) const;

  // Moves time on by `seconds`, running every callback that falls due, in due
  // order (ties in the order they were asked for), each with `now` at its own
  // due time; then announces `ticked` at the new time.
  Q_INVOKABLE void advance(double seconds);
  // Back to time 0 with nothing pending (each test starts from here).
  Q_INVOKABLE void reset();

  // Drives the clock from real time, one step per frame (the app does this).
  void start_realtime(int interval_ms = 16);
  void stop_realtime();
  bool is_realtime() const { return _timer.isActive(); }

 Q_SIGNALS:
  void ticked(double now, double delta);

 private:
  struct Pending {
    std::uint64_t token;
    double due;
    QPointer<QObject> context;
    bool has_context;
    std::function<void()> callback;
  };
  double _now = 0.0;
  std::uint64_t _next_token = 1;
  std::vector<Pending> _pending;
  QTimer _timer;
  QElapsedTimer _elapsed;
};

}  // namespace xianlu
