#pragma once
// The doors to the phone platform's native part. The SDK itself lives outside
// the game: on the phone it is reached either through an engine singleton that
// answers calls and emits signals, or through a gateway class whose static
// methods answer in JSON text and queue their events for polling. The desktop
// build holds neither; tests hand the service fakes of both.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

// The records the platform exchanges. Each is a Json object, so the keys a
// bridge adds travel along.
// {ok, code, message?, ...}: what every operation answers and every result signal carries.
using PlatformResult = Json;
// {open_id, openId, union_id, unionId, name, nickname?, avatar, mock?, ...}: the signed-in account.
using PlatformAccount = Json;
// {signal, payload}: one event fetched from the gateway's queue.
using BridgeEvent = Json;

// Signal mode: the singleton registered with the engine under `TapTapBridge`.
class SignalBridge {
 public:
  using EventHandler = std::function<void(const Json& payload)>;
  virtual ~SignalBridge() = default;
  // Whether it offers a method of that name.
  virtual bool has_method(std::string_view method) const = 0;
  // Calls the method with the arguments in order (a JSON array); null when it answers nothing.
  virtual Json call(std::string_view method, const Json& args) = 0;
  // Whether it declares a signal of that name.
  virtual bool has_signal(std::string_view name) const = 0;
  // Connects a handler to one of its signals.
  virtual void connect(std::string_view name, EventHandler handler) = 0;
};

// Polling mode: the Android gateway class, used through its static methods.
class GatewayBridge {
 public:
  virtual ~GatewayBridge() = default;
  virtual bool is_available() = 0;
  // Calls a static method; JSON-text methods answer a JSON string, the others a plain value.
  virtual Json call_static(std::string_view method, const Json& args) = 0;
};

// What the engine and the operating system tell the platform service.
class PlatformHost {
 public:
  virtual ~PlatformHost() = default;
  // "Android" switches the platform features on.
  virtual std::string os_name() const = 0;
  virtual bool has_singleton(std::string_view name) const = 0;
  virtual std::vector<std::string> singleton_names() const = 0;
  // The singleton, or null.
  virtual SignalBridge* get_singleton(std::string_view name) = 0;
  // The Android class by its full name, or null (always null off Android).
  virtual GatewayBridge* find_android_class(std::string_view class_name) = 0;
  // Text of an exception the Android runtime reports pending, cleared by the read; "" when none.
  virtual std::string take_pending_exception() = 0;
};

// The desktop: no singleton, no Android class; the platform name of this build.
class DesktopPlatformHost : public PlatformHost {
 public:
  std::string os_name() const override;
  bool has_singleton(std::string_view) const override { return false; }
  std::vector<std::string> singleton_names() const override { return {}; }
  SignalBridge* get_singleton(std::string_view) override { return nullptr; }
  GatewayBridge* find_android_class(std::string_view) override { return nullptr; }
  std::string take_pending_exception() override { return ""; }
};

// Seconds on one steady clock; the service's timers and the frame tick read it.
class PlatformClock {
 public:
  virtual ~PlatformClock() = default;
  virtual double now_sec() const = 0;
};

// The process's steady clock.
class SteadyPlatformClock : public PlatformClock {
 public:
  double now_sec() const override;
};

// A one-shot or repeating timer measured against a PlatformClock.
class PlatformTimer {
 public:
  explicit PlatformTimer(double wait_sec = 0.0, bool repeating = false)
      : _wait(wait_sec), _repeating(repeating) {}
  // (Re)starts from the full wait.
  void start(double now) {
    _active = true;
    _deadline = now + _wait;
  }
  void stop() { _active = false; }
  bool active() const { return _active; }
  // True once when the wait has passed; a repeating timer starts its next round.
  bool fire_due(double now) {
    if (!_active || now < _deadline) return false;
    if (_repeating)
      _deadline = now + _wait;
    else
      _active = false;
    return true;
  }

 private:
  double _wait = 0.0;
  bool _repeating = false;
  bool _active = false;
  double _deadline = 0.0;
};

}  // namespace xianlu
