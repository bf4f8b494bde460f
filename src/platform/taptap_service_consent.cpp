// The player's privacy consent (its small file in the per-user folder) and
// the platform client configuration merged over the built-in defaults.

#include <string>

#include "core/content.h"
#include "core/files.h"
#include "core/log.h"
#include "data/test_channel.h"
#include "platform/taptap_service.h"

namespace xianlu {

// --- configuration

void TapTapService::_load_config() {
  // Set before any file is read, so with no usable file the defaults stand and the source path
  // stays empty.
  _config = DEFAULT_CONFIG();
  _config_source_path.clear();
  // The first usable file wins and the second is then not read; the two are never merged with each
  // other.
  for (const char* path : {LOCAL_CONFIG_PATH, FALLBACK_CONFIG_PATH}) {
    TextRead read = ContentDir::read_text(path);
    // A missing file is normal and passed over silently. One that cannot be read, does not parse
    // or holds no object is logged, and the next path is tried.
    if (read.status == ReadStatus::missing) continue;
    JsonRead parsed = parse_json_text(read.text);
    if (read.status == ReadStatus::ok && parsed.ok() && parsed.value.is_object()) {
      _config_source_path = path;
      _config = _deep_merge(DEFAULT_CONFIG(), parsed.value);
      return;
    }
    logf("TapTapService: 配置 JSON 无法解析：%s", std::string(path));
  }
}

// Merges objects key by key at every depth: {"a":{"x":1,"y":2}} with {"a":{"y":3}} over it gives
// {"a":{"x":1,"y":3}}. Lists, plain values and null replace the base value whole.
Json TapTapService::_deep_merge(const Json& base, const Json& over) {
  Json out = base.is_object() ? base : Json::object();
  if (!over.is_object()) return out;
  for (auto it = over.begin(); it != over.end(); ++it) {
    const Json* mine = json::find(out, it.key());
    if (it.value().is_object() && mine && mine->is_object())
      out[it.key()] = _deep_merge(*mine, it.value());
    else
      out[it.key()] = it.value();
  }
  return out;
}

bool TapTapService::is_configured() const {
  return !json::loose_text(_config.value("client_id", Json())).empty() &&
         !json::loose_text(_config.value("client_token", Json())).empty();
}

// On unless the configuration turns it off: a missing or malformed features entry counts as
// enabled.
bool TapTapService::is_cloud_save_feature_enabled() const {
  const Json* features = json::find(_config, "features");
  if (!features || !features->is_object()) return true;
  return json::to_bool(features->value("cloud_save", Json()), true);
}

// Leaves out client_id and client_token; callers learn only through "configured" whether both are
// filled in.
Json TapTapService::get_public_client_config() const {
  Json features = json::get_object(_config, "features");
  return Json{{"configured", is_configured()},
              {"source_path", _config_source_path},
              {"region", json::loose_text(_config.value("region", Json()))},
              {"tapdb_channel", json::loose_text(_config.value("tapdb_channel", Json()))},
              {"features", features},
              {"native_bridge", is_native_bridge_available()},
              {"auth_state", _auth_state},
              {"privacy_consent", _privacy_consent}};
}

// --- consent

void TapTapService::_load_privacy_consent() {
  // Starts from no consent, so a missing, broken or outdated file can never leave an earlier grant
  // standing.
  _privacy_consent = false;
  JsonRead read = read_json_file(_privacy_consent_path());
  if (!read.ok() || !read.value.is_object()) return;
  const Json* version = json::find(read.value, "version");
  // The version must match exactly, so raising PRIVACY_CONSENT_VERSION makes every older grant ask
  // again.
  const bool right_version = version && json::is_number(*version) &&
                             json::to_real(*version) == static_cast<double>(PRIVACY_CONSENT_VERSION);
  _privacy_consent = right_version && json::to_bool(read.value.value("granted", Json()), false);
}

void TapTapService::_save_privacy_consent() {
  if (TestChannel::active()) return;  // the test build assumes consent and keeps no file
  const PrivacyConsentRecord record{{"version", PRIVACY_CONSENT_VERSION}, {"granted", _privacy_consent}};
  // A failed write is only logged. The choice holds in memory, and the next load reads whatever
  // the file held before.
  if (!files::write_atomic(_privacy_consent_path(), record.dump(1, '\t') + "\n"))
    logf("TapTapService: 无法保存隐私同意状态：%s", _privacy_consent_path().string());
}

Json TapTapService::set_privacy_consent_granted(bool granted) {
  if (_privacy_consent == granted) {
    // Granting again is not always idle: if the service still waits for consent or never finished
    // starting, the call runs the start again.
    if (granted && (_auth_state == STATE_PRIVACY_REQUIRED || !_initialized)) {
      _set_auth_state(STATE_INITIALIZING, _initializing_payload(true));
      return refresh_auth_state();
    }
    return _make_result(true, std::string("privacy_consent_already_") + (granted ? "granted" : "required"));
  }
  _privacy_consent = granted;
  // Stored before the signal goes out, so listeners run with the flag set and the save already
  // tried.
  _save_privacy_consent();
  privacy_consent_changed.emit(granted);
  if (!granted) {
    // Clearing this along with the account makes a later grant start over from the initializing
    // state.
    _initialized = false;
    _account = Json::object();
    _set_auth_state(STATE_PRIVACY_REQUIRED, _privacy_required_result());
    return _make_result(true, "privacy_consent_revoked");
  }
  track_event("privacy_agreed", Json{{"native_bridge", is_native_bridge_available()}});
  _set_auth_state(STATE_INITIALIZING, _initializing_payload(true));
  return refresh_auth_state();
}

}  // namespace xianlu
