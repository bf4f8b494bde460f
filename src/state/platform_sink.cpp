/*
 * Keeps one process-wide event handler and routes tracking calls to it, answering ok while none is
 * set.
 */
#include "state/platform_sink.h"

#include <utility>

namespace xianlu::PlatformSink {

namespace {
// Built on first use, so a call made during static initialisation still finds it.
TrackEventHandler& handler() {
  static TrackEventHandler h;
  return h;
}
}  // namespace

void set_track_event_handler(TrackEventHandler h) { handler() = std::move(h); }

bool has_track_event_handler() { return static_cast<bool>(handler()); }

Json track_event(const std::string& event_name, const Json& properties) {
  if (!handler()) return Json{{"ok", true}};
  return handler()(event_name, properties);
}

}  // namespace xianlu::PlatformSink
