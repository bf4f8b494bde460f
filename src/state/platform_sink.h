#pragma once
// The one analytics call the run state makes. Until a platform service
// registers itself, events go nowhere and the call still answers ok, as a
// build without the player's consent does.

#include <functional>
#include <string>

#include "core/json.h"

namespace xianlu::PlatformSink {

// Sends one event and answers a PlatformResult {ok, ...}.
using TrackEventHandler = std::function<Json(const std::string& event_name, const Json& properties)>;

// Registers the platform service's handler; an empty one goes back to recording nothing.
void set_track_event_handler(TrackEventHandler handler);
bool has_track_event_handler();

// Hands the event to the registered handler; without one records nothing and answers {ok true}.
Json track_event(const std::string& event_name, const Json& properties);

}  // namespace xianlu::PlatformSink
