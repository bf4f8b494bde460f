// The sync itself: the listing decides between upload, download, conflict
// and nothing; the upload sends the three stores as one pack; a download is
// checked, backed up, staged and put in place as a whole.

#include <fstream>
#include <iterator>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "platform/cloud_save_service.h"
#include "platform/diagnostics_builder.h"
#include "platform/taptap_service.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace fs = std::filesystem;
namespace Pack = CloudPackBuilder;

namespace {

std::string cloud_hex_head(const std::string& bytes, std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < count; ++i) {
    // Made unsigned before the shift, since a negative char would give a negative index. The byte
    // 0x7b becomes "7b"; empty input gives an empty text.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += digits[b >> 4];
    out += digits[b & 0xf];
  }
  return out;
}

// The archive's extra: JSON text as the platform stores it (a record is taken as is).
CloudMetaExtra cloud_archive_extra(const Json& archive) {
  const Json* extra = json::find(archive, "extra");
  if (!extra) return Json::object();
  if (extra->is_object()) return *extra;
  // Without a usable record the result is {}, which the listing treats as revision 0 with no
  // counters to compare.
  return extra->is_string() ? Pack::parse_extra(extra->get<std::string>()) : Json::object();
}

// Invalid UTF-8 in a store is replaced in the text; the default handler would throw in the middle
// of an upload.
std::string cloud_pack_text(const Json& pack) { return pack.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// --- starting a sync

void CloudSaveService::_begin_phase(const std::string& phase) {
  // The one place that sets a phase; elsewhere it is only cleared. The watchdog starts anew here,
  // so the 25 seconds apply to each phase and not to the whole sync.
  _sync_phase = phase;
  _set_state(STATE_SYNCING);
  _watchdog.start(_platform.now_sec());
}

// Requests the listing and returns; what follows is decided in _handle_list_result(). Triggers may
// call this freely, because it does nothing when switched off, in conflict or busy.
void CloudSaveService::_sync() {
  if (!_enabled || _pending_conflict || !_sync_phase.empty()) return;
  // A missing login is not recorded as a failed operation. _dirty is kept, and the change of the
  // login state to ready calls this again.
  if (!_platform.is_ready()) {
    _last_error = "未登录 TapTap";
    _refresh_state();
    return;
  }
  // This answer only tells whether the request was accepted; the archives come later as a "list"
  // result. A refusal is handled before any phase has begun, so it sends no failure event.
  const Json answer = _platform.cloud_save_list();
  if (!json::get_bool(answer, "ok")) {
    const std::string message = json::get_string(answer, "message");
    _finish_op_failed(message.empty() ? "云端列表获取失败" : message);
    return;
  }
  _begin_phase("list");
}

// --- platform results

std::string CloudSaveService::_error_text(const Json& result) {
  const std::string code = json::loose_text(result.value("code", Json()));
  // Compared by prefix, so a code with more text after it still matches. Known codes win over the
  // platform's message, and the bare code is the last resort.
  if (code.starts_with("CLOUD_SAVE_NEED_LOGIN")) return "需登录 TapTap";
  if (code.starts_with("CLOUD_SAVE_ERROR_400001")) return "操作过频";
  const std::string message = json::loose_text(result.value("message", Json()));
  return message.empty() ? code : message;
}

// Each sync answer counts only during its own phase, so one that comes after a timeout, a wipe or
// a switch-off finds the phase cleared and changes nothing. Deletions and status reports run
// outside the phases.
void CloudSaveService::_on_cloud_result(const Json& result) {
  if (!result.is_object()) return;
  const std::string op = json::get_string(result, "op");
  const bool ok = json::get_bool(result, "ok");
  const std::string code = json::get_string(result, "code");
  if (op == "list") {
    if (_sync_phase != "list") return;
    if (ok && code == "list_loaded")
      _handle_list_result(result);
    else
      _finish_op_failed(_error_text(result));
  } else if (op == "create" || op == "update") {
    if (_sync_phase != "upload") return;
    // The code must also fit the operation: an "update" answered with "created" is handled as a
    // failure.
    if (ok && code == (op == "create" ? "created" : "updated"))
      _finish_upload(result);
    else
      _finish_op_failed(_error_text(result));
  } else if (op == "download") {
    if (_sync_phase != "download") return;
    if (ok && code == "downloaded") {
      // The platform's part is over; checking and restoring the pack runs to its end within this
      // call.
      _watchdog.stop();
      _last_download_server_bytes = json::get_int(result, "size", -1);
      _apply_downloaded_pack();
    } else {
      _finish_op_failed(_error_text(result));
    }
  } else if (op == "delete") {
    // A failed deletion leaves the known archive as it is. After a successful one _deleting_uuid
    // stays set, so a listing that still carries the archive does not bring it back.
    if (!ok || code != "deleted") return;
    _cloud_uuid.clear();
    _cloud_file_id.clear();
    _cloud_revision = 0;
    _cloud_summary_text.clear();
    _cloud_updated_unix = 0;
    cloud_summary_updated.emit();
    _save_state();
    _refresh_state();
  } else if (op == "status") {
    if (!ok) _last_error = _error_text(result);
  }
}

// --- the listing

void CloudSaveService::_handle_list_result(const Json& result) {
  // Compares the cloud's revision with the last one this device knows. A greater one leads to a
  // download, or to a conflict when there is local progress to lose; otherwise local changes are
  // uploaded, and with none the sync ends here.
  _watchdog.stop();
  Json archive = Json::object();
  for (const Json& a : json::array_ref(result, "archives")) {
    if (a.is_object() && json::get_string(a, "name") == Pack::PACK_NAME) {
      archive = a;
      break;
    }
  }
  // The archive the player asked to delete is as good as gone already.
  if (!_deleting_uuid.empty() && json::get_string(archive, "uuid") == _deleting_uuid) archive = Json::object();
  const bool found = !archive.empty();
  // Overwritten even when no archive was found. An empty uuid then makes the next upload create an
  // archive instead of updating one that is gone.
  _cloud_uuid = json::get_string(archive, "uuid");
  _cloud_file_id = json::get_string(archive, "file_id");
  const CloudMetaExtra extra = cloud_archive_extra(archive);
  const std::int64_t cloud_revision = json::get_int(extra, "revision");
  _cloud_save_size = found ? json::get_int(archive, "save_size", -1) : -1;
  if (found) logf("[CloudSave] list: rev=%d save_size=%d", cloud_revision, _cloud_save_size);

  if (!extra.empty()) {
    _cloud_summary_text = json::get_string(archive, "summary");
    // The time written with the pack is preferred; the platform's modification time stands in when
    // the record has none.
    _cloud_updated_unix = json::has(extra, "ts") ? json::get_int(extra, "ts") : json::get_int(archive, "modified_time");
    cloud_summary_updated.emit();
  } else if (!found && !_cloud_summary_text.empty()) {
    _cloud_summary_text.clear();
    _cloud_updated_unix = 0;
    cloud_summary_updated.emit();
  }

  if (_force_download_pending) {
    // Cleared before use so that it serves this one listing. The download replaces local changes
    // without asking, and if no archive was found _begin_download() reports the failure.
    _force_download_pending = false;
    _begin_download();
    return;
  }

  const Json local = _read_local_stores();
  auto meaningful = [&] {
    return Pack::has_meaningful_progress(local["run_save"], local["user_profile"], local["ending_archive"]);
  };
  if (cloud_revision > _cloud_revision) {
    // With 5 known here and 7 in the cloud, an unchanged device downloads and a changed one stops
    // for the player. A known revision of 0 means this device has not synced yet, so progress
    // already on it counts as a change even when _dirty is false.
    if (_dirty || (_cloud_revision == 0 && meaningful())) {
      _conflict_info = CloudConflictInfo{extra, cloud_revision, _cloud_uuid, _cloud_file_id};
      _pending_conflict = true;
      _sync_phase.clear();
      _watchdog.stop();
      _set_state(STATE_CONFLICT);
      // Listeners get a copy because resolving the conflict resets _conflict_info, which could
      // happen while the signal is still being delivered.
      conflict_detected.emit(CloudConflictInfo(_conflict_info));
      _spawn_dialog("conflict");
    } else {
      _begin_download();
    }
    return;
  }

  // The first upload: no cloud record, no earlier sync, but progress worth keeping. A device
  // without progress uploads nothing.
  if (extra.empty() && _cloud_revision == 0 && meaningful()) _dirty = true;
  // A second check for differences the fingerprints did not report, such as those already present
  // when the baseline was taken. With 120 sand here and 100 in the cloud's record, the pack is
  // sent although no file changed since.
  if (!_dirty && !extra.empty()) {
    const Json summary = Pack::extract_summary(local["run_save"], local["user_profile"], local["ending_archive"]);
    auto l = [&](const char* key) { return json::get_int(summary, key); };
    auto c = [&](const char* key) { return json::get_int(extra, key); };
    if (l("ending_count") != c("ec") || l("dao_mark_points") != c("dmp") || l("sand") != c("sand") ||
        l("run_active") != c("ra") || l("age") != c("age")) {
      _dirty = true;
      logf("[CloudSave] content drift: local=sand%d/ec%d/dmp%d ra%d age%d cloud=sand%d/ec%d/dmp%d ra%d age%d",
           l("sand"), l("ending_count"), l("dao_mark_points"), l("run_active"), l("age"), c("sand"), c("ec"),
           c("dmp"), c("ra"), c("age"));
    }
  }
  if (_dirty) {
    // Goes past both sides, so that other devices see the pack as newer: with 4 in the cloud and 6
    // known here, the upload becomes 7.
    _begin_upload(std::max(cloud_revision, _cloud_revision) + 1);
    return;
  }
  _sync_phase.clear();
  _watchdog.stop();
  // Finding nothing to do is also a successful sync: it clears an earlier failure and moves the
  // time shown to the player.
  _last_op_failed = false;
  _last_sync_unix = _now_unix();
  _save_state();
  _refresh_state();
}

// --- upload

void CloudSaveService::_begin_upload(std::int64_t revision) {
  const Json stores = _read_local_stores();
  const CloudPack pack = Pack::build_pack(stores["run_save"], stores["user_profile"], stores["ending_archive"],
                                          revision, DiagnosticsBuilder::build_app_version(), _now_unix());
  const std::string text = cloud_pack_text(pack);
  // The text is parsed back before anything is sent, so a pack that cannot be read again never
  // replaces the archive in the cloud.
  JsonRead back = parse_json_text(text);
  if (!back.ok() || !back.value.is_object()) {
    log_line("CloudSaveService: 云包组装自检失败，已拦截上载");
    _finish_op_failed("云包组装异常");
    return;
  }
  if (!_write(_pack_path(), text)) {
    _finish_op_failed("云包临时文件写入失败");
    return;
  }
  // Held apart until _finish_upload() takes them over. After a failed upload _cloud_revision is
  // unchanged, and the next attempt computes its number anew.
  _uploading_revision = revision;
  _pending_upload_summary = Pack::summary_line(pack["summary"]);
  _pending_upload_updated = json::get_int(pack, "created_at_unix");
  // The phase is set before the platform is called, because an "upload" answer is accepted only
  // while it is.
  _begin_phase("upload");
  logf("[CloudSave] upload rev=%d %s", revision, _pending_upload_summary);
  const CloudArchiveMetadata metadata = Pack::build_metadata(pack);
  if (_cloud_uuid.empty())
    _platform.cloud_save_create(metadata, _pack_path().string());
  else
    _platform.cloud_save_update(_cloud_uuid, metadata, _pack_path().string());
}

void CloudSaveService::_finish_upload(const Json& result) {
  const Json archive = json::get_object(result, "archive");
  const std::string uuid = json::get_string(archive, "uuid");
  const std::string file_id = json::get_string(archive, "file_id");
  // An answer that leaves out an id keeps the known one; after a create, the uuid given here turns
  // later uploads into updates.
  if (!uuid.empty()) _cloud_uuid = uuid;
  if (!file_id.empty()) _cloud_file_id = file_id;
  _cloud_revision = std::max(_cloud_revision, _uploading_revision);
  const CloudMetaExtra extra = cloud_archive_extra(archive);
  if (!extra.empty()) {
    _cloud_summary_text = json::get_string(archive, "summary");
    _cloud_updated_unix = json::has(extra, "ts") ? json::get_int(extra, "ts") : json::get_int(archive, "modified_time");
  } else if (!_pending_upload_summary.empty()) {
    _cloud_summary_text = _pending_upload_summary;
    _cloud_updated_unix = _pending_upload_updated;
  }
  if (!_cloud_summary_text.empty()) cloud_summary_updated.emit();
  _pending_upload_summary.clear();
  _pending_upload_updated = 0;
  _uploading_revision = 0;
  _dirty = false;
  _last_op_failed = false;
  _sync_phase.clear();
  _watchdog.stop();
  _last_sync_unix = _now_unix();
  _take_current_baseline();
  _save_state();
  _refresh_state();
}

// --- download

void CloudSaveService::_begin_download() {
  // Both ids are needed to address the file. They come from the last listing, the state file or
  // the conflict the player resolved.
  if (_cloud_uuid.empty() || _cloud_file_id.empty()) {
    _finish_op_failed("云端存档缺失");
    return;
  }
  // Reset so that a failure report does not mix in sizes from an earlier download.
  _last_download_server_bytes = -1;
  _last_pack_file_bytes = -1;
  _last_pack_head_hex.clear();
  _begin_phase("download");
  _platform.cloud_save_download(_cloud_uuid, _cloud_file_id, _pack_path().string());
}

// Checks the pack step by step and touches the local stores only when every check has passed. The
// revision, baseline and state file follow after the stores are in place.
void CloudSaveService::_apply_downloaded_pack() {
  std::string bytes;
  {
    std::ifstream in(_pack_path(), std::ios::binary);
    if (in) {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // Stays -1 when the file cannot be opened, while an empty file records 0, so the report
      // tells the two apart.
      _last_pack_file_bytes = static_cast<std::int64_t>(bytes.size());
    }
  }
  const std::string health = Pack::pack_health(bytes);
  if (health != "ok") {
    _last_pack_head_hex = cloud_hex_head(bytes, PACK_HEAD_BYTES);
    logf("CloudSaveService: 下载云包不可解析(%s)——服务端下发%dB·落盘%dB·包头%s", health, _last_download_server_bytes,
         _last_pack_file_bytes, _last_pack_head_hex);
    _finish_op_failed(health == "empty" ? std::string("云端数据为空")
                                        : tfmt("云包解析失败·%d字节", static_cast<std::int64_t>(bytes.size())));
    return;
  }
  const Json pack = parse_json_text(bytes).value;
  const Json versions = json::get_object(pack, "versions");
  const std::string age = Pack::compare_versions(versions, SaveManager::SAVE_VERSION,
                                                 SaveManager::USER_PROFILE_VERSION,
                                                 SaveManager::ENDING_ARCHIVE_VERSION);
  if (age == "newer") {
    // Refused before any store is touched; the local files, _cloud_revision and _dirty stay as
    // they were.
    _sync_phase.clear();
    _last_error = "云端来自更新版本";
    _refresh_state();
    log_line("CloudSaveService: 云端存档来自更新的游戏版本，已拒绝恢复。");
    return;
  }
  if (age == "older" && !_older_restore_confirmed) {
    // The revision is not taken over while the answer is open, so later syncs can download the
    // same pack and arrive here again. The player is asked only the first time.
    const bool first_prompt = !_awaiting_older_confirm;
    _awaiting_older_confirm = true;
    // Kept for cancel_older_restore(), which records this revision as seen.
    _pending_cloud_revision = json::get_int(pack, "revision");
    _sync_phase.clear();
    _refresh_state();
    if (first_prompt) {
      restore_needs_confirm.emit(versions);
      _spawn_dialog("older");
    }
    return;
  }
  const Json stores = Pack::unpack_stores(pack);
  if (stores.empty()) {
    _finish_op_failed("云包格式无法解析");
    return;
  }
  if (!_restore_stores(stores)) {
    _finish_op_failed("本地写入失败");
    return;
  }
  // Read from the pack itself and never lowered: a forced restore of revision 5 on a device that
  // knows 8 leaves 8, so its next upload is 9.
  _cloud_revision = std::max(_cloud_revision, json::get_int(pack, "revision"));
  _dirty = false;
  _awaiting_older_confirm = false;
  _older_restore_confirmed = false;
  _pending_cloud_revision = 0;
  _last_op_failed = false;
  _sync_phase.clear();
  _last_sync_unix = _now_unix();
  // The restored files have new times and sizes. Without this baseline the next heartbeat would
  // take them for local changes and upload the pack it had just fetched. It must come after the
  // restore and before the save.
  _take_current_baseline();
  _save_state();
  _refresh_state();
  // Emitted last, when the files, the revision and the state already agree.
  restored_from_cloud.emit();
}

bool CloudSaveService::_restore_stores(const Json& stores) {
  // 1. The backup: byte copies of the store files there are now, in a
  // folder of its own even when another restore ran in the same second.
  const fs::path root = _saves.data_dir() / BACKUP_DIR;
  // If the folder "1700000000" exists already, "1700000000_2" is tried, then "1700000000_3", so an
  // earlier backup is not overwritten.
  const std::string stamp = std::to_string(_now_unix());
  fs::path folder = root / stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(folder, ec); ++n) folder = root / (stamp + "_" + std::to_string(n));
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    log_line("CloudSaveService: 无法建立恢复前备份：" + folder.string());
    return false;
  }
  // One store on its way through the restore. existed and placed decide the rollback: a placed
  // file is copied back from its backup, or removed if there was none before.
  struct Slot {
    std::string key;
    fs::path target;
    fs::path backup;
    bool existed = false;
    std::string text;
    fs::path staged;
    bool placed = false;
  };
  std::vector<Slot> slots;
  for (std::string_view key : STORE_KEYS) {
    Slot s;
    s.key = std::string(key);
    s.target = _store_path(key);
    s.backup = folder / (s.key + ".json");
    s.existed = fs::is_regular_file(s.target, ec);
    // A failed copy ends the restore while the stores are still untouched. A store with no file
    // yet needs no backup.
    if (s.existed && !fs::copy_file(s.target, s.backup, fs::copy_options::overwrite_existing, ec)) {
      log_line("CloudSaveService: 备份失败：" + s.target.string());
      return false;
    }
    slots.push_back(std::move(s));
  }

  // 2. Stage every store the pack carries, profile first; an empty one leaves its file alone.
  const std::pair<const char*, const char*> order[] = {
      {"profile", "user_profile"}, {"archive", "ending_archive"}, {"run", "run_save"}};
  // These point into slots, which must not grow or be reordered from here on.
  std::vector<Slot*> writes;
  for (const auto& [key, pack_key] : order) {
    const Json& record = stores[pack_key];
    if (!record.is_object() || record.empty()) continue;
    Slot* s = nullptr;
    for (Slot& candidate : slots)
      if (candidate.key == key) s = &candidate;
    // The profile goes through its store's normalization first; the other two are written as the
    // pack has them.
    const Json clean = s->key == "profile" ? _saves.profile_store().normalize_profile(record) : record;
    s->text = SaveManager::_to_file_text(clean);
    // Staged next to its target, so the later rename stays in one directory and need not copy
    // across file systems.
    s->staged = s->target;
    s->staged += ".cloud_restore";
    writes.push_back(s);
  }
  auto drop_staged = [&] {
    for (Slot* s : writes) fs::remove(s->staged, ec);
  };
  // All new texts are written before the first target is replaced. A full disk therefore shows up
  // here, where dropping the staged files is enough.
  for (Slot* s : writes) {
    if (!_write(s->staged, s->text)) {
      drop_staged();
      return false;
    }
  }

  // 3. Put them in place; a failure puts back what the backup holds.
  for (Slot* s : writes) {
    // Without a hook, the comma expression renames first and then gives the error code's verdict.
    const bool moved = _rename_hook ? _rename_hook(s->staged, s->target)
                                    : (fs::rename(s->staged, s->target, ec), !ec);
    if (!moved) {
      // Only stores already placed are undone; the one that failed and those after it still have
      // their old files. If the run store fails, the profile and archive are put back.
      for (Slot* done : writes) {
        if (!done->placed) continue;
        if (done->existed)
          fs::copy_file(done->backup, done->target, fs::copy_options::overwrite_existing, ec);
        else
          fs::remove(done->target, ec);
        if (ec) log_line("CloudSaveService: 回滚失败：" + done->target.string());
      }
      drop_staged();
      // Needed after a rollback too, because the files were replaced and written again on disk.
      _saves.profile_store().forget_loaded_copy();
      _saves.archive_store().forget_loaded_copy();
      return false;
    }
    s->placed = true;
  }
  // The profile and archive files changed behind the stores' backs.
  _saves.profile_store().forget_loaded_copy();
  _saves.archive_store().forget_loaded_copy();
  return true;
}

// --- failures

void CloudSaveService::_finish_op_failed(const std::string& message) {
  // Kept before clearing, since the failure event names the phase that was running.
  const std::string phase = _sync_phase;
  _sync_phase.clear();
  _watchdog.stop();
  // _dirty is not touched, so an unsent change is picked up again by the heartbeat.
  _last_op_failed = true;
  _last_error = message;
  _force_download_pending = false;
  _awaiting_older_confirm = false;
  // A confirmation holds for one attempt: after a failure, the next older pack asks the player
  // again.
  _older_restore_confirmed = false;
  // An empty phase means the failure came before any operation began, and no event is sent for it.
  if (!phase.empty()) {
    Json properties{{"op", phase}, {"error_code", message}};
    if (_last_pack_file_bytes != -1) properties["file_bytes"] = _last_pack_file_bytes;
    if (_last_download_server_bytes != -1) properties["server_bytes"] = _last_download_server_bytes;
    _platform.track_event_capped("cloud_sync_failed", properties, SYNC_FAILED_EVENT_CAP);
  }
  _refresh_state();
}

}  // namespace xianlu
