/*
 * Decides when a sync is wanted and keeps what the service knows between syncs. start() loads the
 * state file, connects to the platform's signals and starts the timers, which process_frame() then
 * fires. Timers, login changes and player commands lead to _sync(), or straight to
 * _begin_download() when the archive is already chosen; the answers arrive later through the
 * result signal. _sync_phase names the running operation and, while set, keeps _sync() from
 * starting another. _refresh_state() turns the flags into the one state that listeners hear about.
 */
#include "platform/cloud_save_service.h"

#include <ctime>
#include <sys/stat.h>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "data/test_channel.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"

namespace xianlu {

namespace fs = std::filesystem;

namespace {

CloudOpResult cloud_op(bool ok, const char* code, const char* message = "") {
  Json r{{"ok", ok}, {"code", code}};
  if (message[0] != '\0') r["message"] = message;
  return r;
}

// "mtime:size" of a store file, or "missing".
std::string cloud_store_fingerprint(const fs::path& path) {
  // The content is not read: a file last written at 1700000000 with 512 bytes gives
  // "1700000000:512". Writing the same text again later therefore counts as a change too.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "missing";
  return tfmt("%d:%d", static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size));
}

}  // namespace

CloudSaveService::CloudSaveService(TapTapService& platform, SaveManager& saves) : _platform(platform), _saves(saves) {}

// The connected lambdas capture this, so they must be gone before the object is. An id of 0 means
// the connection was never made, as after an inert start().
CloudSaveService::~CloudSaveService() {
  if (_result_connection) _platform.cloud_save_result.disconnect(_result_connection);
  if (_auth_connection) _platform.auth_state_changed.disconnect(_auth_connection);
  if (_game_ended && _game_ended_connection) _game_ended->disconnect(_game_ended_connection);
}

// --- start-up and frames

void CloudSaveService::start(Signal<const Json&>* game_ended) {
  if (_started) return;
  _started = true;
  const std::string os = _platform_name_override.empty() ? _platform.platform_name() : _platform_name_override;
  // When inert, nothing is loaded or connected and no timer starts; process_frame() returns at
  // once.
  _inert = TestChannel::active() || os != "Android";
  if (_inert) return;

  // Loaded before the signals are connected, because the handlers test _enabled and the cold start
  // below depends on _dirty.
  _load_state();
  _result_connection = _platform.cloud_save_result.connect([this](const Json& r) { _on_cloud_result(r); });
  _auth_connection = _platform.auth_state_changed.connect(
      [this](const std::string& state, const Json&) { _on_auth_state_changed(state); });
  if (game_ended) {
    _game_ended = game_ended;
    _game_ended_connection = game_ended->connect([this](const Json&) { _on_game_ended(); });
  }
  const double now = _platform.now_sec();
  _heartbeat.start(now);
  // Only a change left over from an earlier session needs the early sync. Without one, the first
  // sync comes from a login that turns ready, a later change or a command.
  if (_enabled && _dirty) _cold_start.start(now);
  _refresh_state();
}

void CloudSaveService::process_frame() {
  if (_inert) return;
  const double now = _platform.now_sec();
  // The watchdog goes first: a timed-out operation clears _sync_phase, so a sync due in this same
  // frame can already start. An answer that arrives while the phase is empty is dropped by
  // _on_cloud_result().
  if (_watchdog.fire_due(now) && !_sync_phase.empty()) _finish_op_failed("同步超时");
  if (_cold_start.fire_due(now)) _sync();
  if (_heartbeat.fire_due(now)) _on_heartbeat();
  if (_debounce.fire_due(now)) _on_debounce_timeout();
}

// --- the state file

fs::path CloudSaveService::_state_path() const { return _saves.data_dir() / STATE_FILE; }
// Absolute because the path is handed to the platform as a plain string for uploads and downloads.
// If it cannot be resolved, the path under the data directory is used as it is.
fs::path CloudSaveService::_pack_path() const {
  std::error_code ec;
  fs::path p = fs::absolute(_saves.data_dir() / PACK_FILE, ec);
  return ec ? _saves.data_dir() / PACK_FILE : p;
}

fs::path CloudSaveService::_store_path(std::string_view key) const {
  if (key == "run") return _saves._run_save_path();
  if (key == "profile") return _saves._user_profile_path();
  // Any key other than "run" and "profile" ends here, so a new entry in STORE_KEYS needs its own
  // branch above.
  return _saves._ending_archive_path();
}

void CloudSaveService::_load_state() {
  JsonRead read = read_json_file(_state_path());
  // A missing, unreadable or non-object state file counts as an empty record: the service starts
  // switched off, with no known archive.
  const Json record = read.ok() && read.value.is_object() ? read.value : Json::object();
  _enabled = json::get_bool(record, "enabled") && _platform.is_cloud_save_feature_enabled();
  _cloud_revision = json::get_int(record, "revision");
  _cloud_uuid = json::get_string(record, "uuid");
  _cloud_file_id = json::get_string(record, "file_id");
  _dirty = json::get_bool(record, "dirty");
  _last_sync_unix = json::get_int(record, "last_sync_unix");
  _saved_fingerprints = json::get_object(record, "fingerprints");
  // The saved fingerprints stay in _saved_fingerprints even when switched off, so
  // set_enabled(true) can still compare the files with them.
  if (!_enabled) {
    _dirty = false;
    return;
  }
  // With nothing to compare against, the files as they are now become the baseline, and _dirty
  // keeps the value read from the record.
  if (_saved_fingerprints.empty()) {
    _last_fingerprints = _current_fingerprints();
    return;
  }
  _last_fingerprints = _saved_fingerprints;
  const Json current = _current_fingerprints();
  // Finds changes made after the state was last saved. A store saved as "1700000000:512" and now
  // seen as "1700000100:530" sets _dirty, and start() then schedules the cold-start sync.
  for (const auto& [key, saved] : _saved_fingerprints.items()) {
    const Json* now = json::find(current, key);
    if (!now || *now != saved) _dirty = true;
  }
}

void CloudSaveService::_save_state() {
  // The copy in memory follows the file, so switching off and on again within one session compares
  // with the same baseline as a restart would.
  _saved_fingerprints = _last_fingerprints;
  CloudSaveStateRecord record{{"enabled", _enabled},
                              {"revision", _cloud_revision},
                              {"uuid", _cloud_uuid},
                              {"file_id", _cloud_file_id},
                              {"dirty", _dirty},
                              {"last_sync_unix", _last_sync_unix},
                              {"fingerprints", _last_fingerprints}};
  _write(_state_path(), SaveManager::_to_file_text(record));  // a lost state file only costs a conflict later
}

bool CloudSaveService::_write(const fs::path& path, std::string_view text) {
  return _write_hook ? _write_hook(path, text) : _saves.atomic_write_text(path, text);
}

std::int64_t CloudSaveService::_now_unix() const { return trunc_to_int(_saves._now()); }

// --- fingerprints and the derived state

Json CloudSaveService::_current_fingerprints() {
  Json out = Json::object();
  for (std::string_view key : STORE_KEYS) out[std::string(key)] = cloud_store_fingerprint(_store_path(key));
  return out;
}

void CloudSaveService::_take_current_baseline() { _last_fingerprints = _current_fingerprints(); }

// Can set _dirty but never clears it; that is left to a finished sync, a wipe or switching off. A
// store that was "missing" in the baseline and still is counts as unchanged, while a deleted one
// counts as changed.
void CloudSaveService::_recompute_dirty() {
  if (_last_fingerprints.empty()) {
    _take_current_baseline();
    return;
  }
  const Json current = _current_fingerprints();
  for (const auto& [key, baseline] : _last_fingerprints.items()) {
    const Json* now = json::find(current, key);
    const Json seen = now ? *now : Json("missing");
    if (seen != baseline) _dirty = true;
  }
}

// The order is the priority. A waiting conflict hides a running phase, a running phase hides an
// earlier failure, and a failure hides the dirty flag, so a failed upload shows as failed although
// its change is still pending.
void CloudSaveService::_refresh_state() {
  if (!_enabled) return _set_state(STATE_DISABLED);
  if (_pending_conflict) return _set_state(STATE_CONFLICT);
  if (!_sync_phase.empty()) return _set_state(STATE_SYNCING);
  if (_last_op_failed) return _set_state(STATE_FAILED);
  _set_state(_dirty ? STATE_DIRTY : STATE_IDLE);
}

void CloudSaveService::_set_state(const std::string& state) {
  // Listeners hear of changes only; a refresh that ends in the same state emits nothing. The field
  // is set before the signal so that get_state() already gives the new value.
  if (state == _state) return;
  _state = state;
  state_changed.emit(_state);
}

void CloudSaveService::_spawn_dialog(const std::string& mode) {
  if (_dialog_hook) _dialog_hook(mode);
}

// --- triggers

void CloudSaveService::_start_debounce(double wait_sec) {
  // Replaces the timer with its wait, so a wait already running is dropped and counting begins
  // again from now.
  _debounce = PlatformTimer(wait_sec);
  _debounce.start(_platform.now_sec());
}

void CloudSaveService::_on_heartbeat() {
  if (!_enabled) return;
  _recompute_dirty();
  // A running wait is left alone, or the 8 seconds after a finished run could be replaced by 30. A
  // change made just after a heartbeat is seen up to 60 seconds later and goes out about 30
  // seconds after that.
  if (_dirty && _sync_phase.empty() && !_pending_conflict && _platform.is_ready() && !_debounce.active())
    _start_debounce(DEBOUNCE_SECONDS);
  _refresh_state();
}

void CloudSaveService::_on_debounce_timeout() {
  if (!_enabled || _pending_conflict || !_sync_phase.empty()) return;
  // Needed because _on_game_ended() starts the wait without looking at the files. If they turn out
  // unchanged, no listing is requested.
  _recompute_dirty();
  if (_dirty)
    _sync();
  else
    _refresh_state();
}

void CloudSaveService::_on_game_ended() {
  if (!_enabled || _pending_conflict) return;
  _start_debounce(RUN_END_DELAY_SECONDS);
}

void CloudSaveService::_on_auth_state_changed(const std::string& state) {
  if (!_enabled) return;
  // Syncs even with nothing to send, since the listing may show a newer archive to fetch.
  if (state == TapTapService::STATE_READY)
    _sync();
  else
    _refresh_state();
}

void CloudSaveService::on_app_paused() {
  if (_enabled && _dirty) _sync();
}

// --- queries

std::string CloudSaveService::format_datetime_with_bias(std::int64_t unix, std::int64_t bias_minutes) {
  // The bias is added first and the sum read as UTC, so the device's own zone plays no part: time
  // 0 with a bias of 480 minutes becomes 28800 and reads "1970-01-01 08:00:00".
  const std::time_t t = static_cast<std::time_t>(unix + bias_minutes * 60);
  std::tm parts{};
  if (!::gmtime_r(&t, &parts)) return "";
  return tfmt("%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
              parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string CloudSaveService::format_local_datetime(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm local{};
  // tm_gmtoff is the offset in seconds at that very moment, so a summer date gets the summer
  // offset. If the conversion fails, the bias is 0 and the text shows UTC.
  const std::int64_t bias = ::localtime_r(&t, &local) ? static_cast<std::int64_t>(local.tm_gmtoff) / 60 : 0;
  return format_datetime_with_bias(unix, bias);
}

std::string CloudSaveService::get_state_line() const {
  if (_state == STATE_IDLE)
    return _last_sync_unix > 0 ? "已同步 · " + format_local_datetime(_last_sync_unix) : "已开启";
  if (_state == STATE_DIRTY) return "待上传 · 稍后自动";
  if (_state == STATE_SYNCING) return "同步中…";
  if (_state == STATE_FAILED) {
    // A failure without a message gets a general text; a longer message is cut so that the
    // settings row stays short.
    const std::string shown = _last_error.empty() ? "网络异常" : text::substr(_last_error, 0, SHORT_ERROR_CHARS);
    return tfmt("未同步（%s）· 稍后自动重试", shown);
  }
  if (_state == STATE_CONFLICT) return "进度冲突 · 待处理";
  return "未开启";
}

Json CloudSaveService::_read_local_stores() {
  auto read = [this](std::string_view key) {
    JsonRead r = read_json_file(_store_path(key));
    // A missing or broken file reads as {}, so the three keys are always present and callers can
    // index the result without checking.
    return r.ok() && r.value.is_object() ? r.value : Json::object();
  };
  return Json{{"run_save", read("run")}, {"user_profile", read("profile")}, {"ending_archive", read("archive")}};
}

Json CloudSaveService::get_local_summary() {
  const Json stores = _read_local_stores();
  Json summary = CloudPackBuilder::extract_summary(stores["run_save"], stores["user_profile"], stores["ending_archive"]);
  const Json* played = json::find(stores["user_profile"], "updated_at_unix");
  // Taken from the profile's own timestamp and not from the file's; 0 when the profile has none.
  summary["last_played_unix"] = played ? json::to_int(*played) : 0;
  return summary;
}

std::string CloudSaveService::get_local_summary_line() { return CloudPackBuilder::summary_line(get_local_summary()); }

std::string CloudSaveService::get_pack_forensics_line() const {
  std::vector<std::string> parts;
  // -1 means unknown and leaves the part out, while 0 is a real size and is shown.
  if (_cloud_save_size != -1) parts.push_back(tfmt("服务端登记%dB", _cloud_save_size));
  if (_last_download_server_bytes != -1) parts.push_back(tfmt("下发%dB", _last_download_server_bytes));
  if (_last_pack_file_bytes != -1) parts.push_back(tfmt("落盘%dB", _last_pack_file_bytes));
  if (!_last_pack_head_hex.empty()) parts.push_back("包头" + _last_pack_head_hex);
  return text::join(parts, " · ");
}

// --- commands

void CloudSaveService::set_enabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // Open questions to the player belong to the earlier setting and are dropped in both directions.
  _pending_conflict = false;
  _conflict_info = CloudConflictInfo{};
  _awaiting_older_confirm = false;
  _older_restore_confirmed = false;
  if (enabled) {
    if (_saved_fingerprints.empty()) {
      _take_current_baseline();
    } else {
      // Compares with the baseline from before the switch-off, so changes made while the service
      // was off are found and marked for upload.
      _last_fingerprints = _saved_fingerprints;
      _recompute_dirty();
    }
    _refresh_state();
    _save_state();
    if (_platform.is_ready()) _sync();
    return;
  }
  // The baseline is not moved here: a file change that was still unsent differs from it again when
  // the service is switched back on.
  _dirty = false;
  _sync_phase.clear();
  _debounce.stop();
  _watchdog.stop();
  _refresh_state();
  _save_state();
}

// Asks for a sync, not for an upload as such: the listing may still find nothing to send, a newer
// archive to fetch, or a conflict. "queued" means the request was taken; a failure shows later in
// the state and get_last_error().
CloudOpResult CloudSaveService::upload_now() {
  if (!_enabled) return cloud_op(false, "disabled", "云存档未开启");
  if (_pending_conflict) return cloud_op(false, "conflict_pending", "存在进度冲突，请先处理");
  if (!_platform.is_ready()) return cloud_op(false, "not_logged_in", "请先登录 TapTap");
  if (!_sync_phase.empty()) return cloud_op(true, "already_syncing");
  _debounce.stop();
  _sync();
  return cloud_op(true, "queued");
}

CloudOpResult CloudSaveService::restore_from_cloud() {
  if (!_enabled) return cloud_op(false, "disabled", "云存档未开启");
  if (!_platform.is_ready()) return cloud_op(false, "not_logged_in", "请先登录 TapTap");
  if (!_sync_phase.empty()) return cloud_op(false, "busy", "同步进行中");
  if (_cloud_uuid.empty()) return cloud_op(false, "no_cloud_save", "云端没有存档");
  // Goes through a listing so that the download uses current ids. The mark makes
  // _handle_list_result() skip the comparison of revisions and local changes.
  _force_download_pending = true;
  _sync();
  // A mark left behind by a listing that never began would turn some later,
  // unrelated sync into a download over the local stores.
  if (_sync_phase != "list") _force_download_pending = false;
  return cloud_op(true, "queued");
}

CloudOpResult CloudSaveService::resolve_conflict_keep_local() {
  if (!_pending_conflict) return cloud_op(false, "no_conflict");
  // Taking over the cloud's revision keeps the next listing from seeing it as newer. With 3 here
  // and 7 in the cloud, this side becomes 7, finds 7 not greater, and uploads as 8.
  _cloud_revision = std::max(_cloud_revision, _conflict_info.cloud_revision);
  _pending_conflict = false;
  _conflict_info = CloudConflictInfo{};
  _dirty = true;
  _sync();
  _refresh_state();
  return cloud_op(true, "queued");
}

CloudOpResult CloudSaveService::resolve_conflict_use_cloud() {
  if (!_pending_conflict) return cloud_op(false, "no_conflict");
  // The ids are copied out before _conflict_info is reset below, and the download starts from them
  // without another listing.
  if (!_conflict_info.uuid.empty()) _cloud_uuid = _conflict_info.uuid;
  if (!_conflict_info.file_id.empty()) _cloud_file_id = _conflict_info.file_id;
  _pending_conflict = false;
  _conflict_info = CloudConflictInfo{};
  _begin_download();
  return cloud_op(true, "queued");
}

CloudOpResult CloudSaveService::confirm_older_restore() {
  if (!_awaiting_older_confirm) return cloud_op(false, "no_pending_confirm");
  _older_restore_confirmed = true;
  // The pack is fetched anew and not kept from the first attempt; the flag set above lets
  // _apply_downloaded_pack() go past the version question this time.
  _begin_download();
  return cloud_op(true, "queued");
}

void CloudSaveService::cancel_older_restore() {
  _awaiting_older_confirm = false;
  _older_restore_confirmed = false;
  // The declined revision counts as seen. With 4 here and 6 declined, the next listing finds 6 not
  // greater than 6 and does not fetch that pack again.
  _cloud_revision = std::max(_cloud_revision, _pending_cloud_revision);
  _pending_cloud_revision = 0;
  _sync_phase.clear();
  _watchdog.stop();
  _take_current_baseline();
  _save_state();
  _refresh_state();
}

CloudOpResult CloudSaveService::delete_cloud_archive() {
  if (_cloud_uuid.empty()) return cloud_op(true, "no_cloud_save");
  if (!_platform.is_ready()) return cloud_op(false, "not_logged_in", "请先登录 TapTap");
  // Noted before the request so that a listing that still shows the archive ignores it. The known
  // ids and summary stay until the platform reports the deletion.
  _deleting_uuid = _cloud_uuid;
  _platform.cloud_save_delete(_cloud_uuid);
  return cloud_op(true, "queued");
}

void CloudSaveService::on_local_data_wiped() {
  _dirty = false;
  // An answer still under way now finds no phase and is dropped, so it cannot act on the emptied
  // stores.
  _sync_phase.clear();
  _watchdog.stop();
  _debounce.stop();
  // A wiped device counts as fresh: the next listing brings the kept archive
  // back, or asks the player when new progress came first, but never uploads
  // the emptied stores over it.
  _cloud_revision = 0;
  // A question about progress that is gone: the next listing asks anew.
  _pending_conflict = false;
  _conflict_info = CloudConflictInfo{};
  _awaiting_older_confirm = false;
  _older_restore_confirmed = false;
  // Without a new baseline the emptied files would look like a local change, and the next listing
  // would report a conflict instead of fetching the archive.
  _take_current_baseline();
  _save_state();
  _refresh_state();
}

}  // namespace xianlu
