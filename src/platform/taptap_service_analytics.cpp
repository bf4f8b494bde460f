// Analytics events under the test-channel, consent and cap rules. A caller is
// never failed by analytics: a suppressed event still answers ok.

#include <string>

#include "data/test_channel.h"
#include "platform/taptap_service.h"

namespace xianlu {

// Runs an event through the suppression gates, then hands it to the bridge or answers with a mock
// result. Both of those outcomes emit event_tracked; suppressed events do not. The capped variant
// counts per event name before calling the plain one.
Json TapTapService::track_event(const std::string& event_name, const Json& properties) {
  if (TestChannel::active()) return _make_result(true, "track_event_suppressed_test_channel");
  if (event_name.empty()) return _make_result(false, "empty_event_name", "TapDB event name cannot be empty.");
  if (!_privacy_consent) return _make_result(true, "track_event_suppressed_privacy");
  const Json props = _normalize_properties(properties);
  if (_bridge_supports("track_event")) {
    Json answer = _normalize_bridge_result(_call_bridge("track_event", Json::array({event_name, props})),
                                           "native_track_event_called");
    event_tracked.emit(event_name, props);
    return answer;
  }
  event_tracked.emit(event_name, props);
  Json r = _make_result(true, "track_event_noop");
  r["mock"] = true;
  return r;
}

Json TapTapService::track_event_capped(const std::string& event_name, const Json& properties, int cap) {
  int& count = _capped_counts[event_name];
  if (count >= cap) return _make_result(true, "track_event_cap_reached");
  // Counted before the gates run, so a suppressed event uses a slot too; with a cap of 2 the third
  // call is dropped.
  ++count;
  return track_event(event_name, properties);
}

bool TapTapService::is_first_session() {
  // A negative value means not asked yet. The answer is then kept, and without a _has_played
  // callback it is 1, a first session.
  if (_first_session < 0) _first_session = (_has_played && _has_played()) ? 0 : 1;
  return _first_session == 1;
}

}  // namespace xianlu
