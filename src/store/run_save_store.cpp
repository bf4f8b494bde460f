#include "store/run_save_store.h"

#include <filesystem>

#include "core/content.h"
#include "core/files.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text_controls.h"
#include "event/event_state.h"
#include "store/player_notices.h"
#include "store/save_manager.h"

namespace xianlu {

namespace fs = std::filesystem;

using files::tmp_path_of;

namespace {

bool is_compatible_record(const Json& record) {
  if (!record.is_object()) return false;
  const Json* version = json::find(record, "version");
  return version && version->is_number() && json::to_int(*version) == SaveManager::SAVE_VERSION;
}

bool is_compatible_run_save(const JsonRead& parsed) { return parsed.ok() && is_compatible_record(parsed.value); }

// Moves a file proved foreign out of the way, kept as a backup beside it
// (it may be a newer build's life; a store held in memory only drops it),
// with the information line or the warning.
void discard_file(SaveManager& owner, const fs::path& path, long long now) {
  std::error_code ec;
  fs::path backup;
  if (owner.in_memory()) {
    owner._remove_store_file(path, ec);
  } else {
    backup = files::damaged_backup_path(path, now);
    fs::rename(path, backup, ec);
  }
  std::string name = path.filename().string();
  if (ec) {
    SaveManager::_warn(tfmt("无法清理不兼容存档 %s: %s", name, std::to_string(ec.value())));
    return;
  }
  if (!owner.in_memory()) fs::remove(tmp_path_of(path), ec);
  if (backup.empty()) log_line(tfmt("SaveManager: 已清理不兼容的开发期存档 %s", name));
  else log_line(tfmt("SaveManager: 已清理不兼容的开发期存档 %s，原文件已备份为 %s", name, backup.filename().string()));
  if (!backup.empty()) PlayerNotices::set_aside("run_save", backup.filename().string(), true);
}

}  // namespace

const JsonRead& RunSaveStore::_parse(const std::string& text) {
  if (!_parsed || text != _parsed_text) {
    _parsed = std::make_unique<JsonRead>(parse_json_text(text));
    if (_parsed->ok()) text::strip_controls_in(_parsed->value);
    _parsed_text = text;
  }
  return *_parsed;
}

void RunSaveStore::_forget_parsed() {
  _parsed.reset();
  _parsed_text.clear();
  _parsed_text.shrink_to_fit();
}

// The event state stores each id's place in the order of first play, so the
// order survives the sorted file; older files hold flags in file order.
std::vector<std::string> RunSaveStore::played_ids_of_flow(const Json& flow) {
  const Json& runtime = json::object_ref(flow, "runtime");
  return PlayedIds::from_json(json::object_ref(runtime, "played_ids")).keys();
}

void RunSaveStore::_discard_incompatible_run_saves() {
  // Whatever reads the run save reads the newest one.
  write_held_save();
  fs::path run = _owner._run_save_path();
  // A record held in memory is judged as it stands: its text, made and
  // parsed, would give the same record back.
  if (const Json* held = _owner._memory_record(run)) {
    if (!is_compatible_record(*held)) discard_file(_owner, run, static_cast<long long>(_owner._now()));
  } else {
    SaveManager::FileRead read = _owner._read_store_file(run);
    if (read.status == SaveManager::FileRead::Status::unreadable) {
      // It may hold a life in progress: report it and leave it alone.
      std::string error = tfmt("无法读取存档：%s", std::to_string(read.error_code));
      _owner._set_last_error(error);
      SaveManager::_warn(error);
    } else if (read.status == SaveManager::FileRead::Status::ok && !is_compatible_run_save(_parse(read.text))) {
      discard_file(_owner, run, static_cast<long long>(_owner._now()));
    }
  }
  fs::path legacy = _owner._legacy_save_path();
  if (_owner._store_file_present(legacy)) discard_file(_owner, legacy, static_cast<long long>(_owner._now()));
}

bool RunSaveStore::has_run_save() {
  _discard_incompatible_run_saves();
  return _owner._store_file_present(_owner._run_save_path());
}

bool RunSaveStore::save_current_game(const std::string& phase, const Json& flow, bool hold) {
  RunStateAccess* state = _owner.run_state();
  if (!state || !state->is_game_active()) {
    // Refused: a save held back still stands and is written when asked.
    _owner._set_last_error("本局已结束，无法写入进行中存档");
    return false;
  }
  // A newer save stands for any held one.
  _held = false;
  // The file as `_to_file_text` writes the record {version, saved_at_unix,
  // profile_ref, run: {phase, game_state, flow}}, its members written in key
  // order where they live: a card's save copies nothing of the life.
  ProfileStore::View view = _owner.profile_store().get_user_profile_view();
  const Json& profile = *view;
  TextSink& text = _text;
  text.clear();
  SortedJsonWriter writer(text, SortedJsonWriter::Layout::tabbed);
  std::size_t snapshot_members = 0;
  writer.begin_object();
  writer.member("profile_ref");
  writer.write(Json{{"profile_id", json::get_string(profile, "profile_id", "local")},
                    {"version", json::get_int(profile, "version", SaveManager::USER_PROFILE_VERSION)}});
  writer.member("run");
  writer.begin_object();
  writer.member("flow");
  writer.write(flow.is_object() ? flow : Json::object());
  writer.member("game_state");
  writer.begin_object();
  state->visit_save_data([&](std::string_view key, const Json& value) {
    ++snapshot_members;
    writer.member(key);
    writer.write(value);
  });
  writer.end_object();
  writer.member("phase");
  writer.write(Json(phase));
  writer.end_object();
  writer.member("saved_at_unix");
  writer.write(Json(_owner._now()));
  writer.member("version");
  writer.write(Json(SaveManager::SAVE_VERSION));
  writer.end_object();
  text.put('\n');
  if (snapshot_members == 0) {
    _owner._set_last_error("当前没有可保存的角色状态");
    SaveManager::_warn("当前没有可保存的角色状态");
    return false;
  }
  _forget_parsed();
  if (hold) {
    _held = true;
    return true;
  }
  return _write_text();
}

bool RunSaveStore::_write_text() {
  if (!_owner.atomic_write_text(_owner._run_save_path(), _text.view())) return false;
  _owner._clear_last_error();
  _owner.save_changed.emit(true);
  return true;
}

bool RunSaveStore::write_held_save() {
  if (!_held) return true;
  _held = false;
  return _write_text();
}

Json RunSaveStore::load_save_data() {
  _discard_incompatible_run_saves();
  fs::path path = _owner._run_save_path();
  auto fail = [&](const std::string& error, bool warn) {
    _owner._set_last_error(error);
    if (warn) SaveManager::_warn(error);
    return Json::object();
  };
  if (!_owner._store_file_present(path)) return fail("没有存档文件", false);
  SaveManager::FileRead read = _owner._read_store_file(path);
  if (read.status == SaveManager::FileRead::Status::missing) return fail("没有存档文件", false);
  if (read.status == SaveManager::FileRead::Status::unreadable)
    return fail(tfmt("无法读取存档：%s", std::to_string(read.error_code)), true);
  const JsonRead& parsed = _parse(read.text);
  if (!parsed.ok()) {
    std::size_t upto = std::min<std::size_t>(parsed.error_byte, read.text.size());
    int line = 1;
    for (std::size_t i = 0; i < upto; ++i)
      if (read.text[i] == '\n') ++line;
    return fail(tfmt("存档 JSON 解析失败：%s (行 %d)", parsed.error, line), true);
  }
  if (!parsed.value.is_object()) return fail("存档根节点不是对象", true);
  // The last read of this text: the parsed copy goes to the caller.
  Json data = std::move(_parsed->value);
  _forget_parsed();
  const Json* version = json::find(data, "version");
  if (!version) return fail("存档版本不兼容：未知", true);
  if (!version->is_number() || json::to_int(*version) != SaveManager::SAVE_VERSION)
    return fail(tfmt("存档版本不兼容：%s", version->is_string() ? version->get<std::string>()
                                                              : version->dump()),
                true);
  if (!data.contains("run")) return fail("当前版本存档缺少 run 节点", true);
  _owner._clear_last_error();
  return data;
}

RestoreResult RunSaveStore::restore_saved_game() {
  Json data = load_save_data();
  if (data.empty()) return RestoreResult{};
  auto fail = [&](const std::string& error) {
    _owner._set_last_error(error);
    SaveManager::_warn(error);
    return RestoreResult{};
  };
  const Json& run = data["run"];
  if (!run.is_object()) return fail("存档缺少本局数据");
  const Json* game_state = json::find(run, "game_state");
  if (!game_state || !game_state->is_object()) return fail("存档缺少角色状态");
  RunStateAccess* state = _owner.run_state();
  if (!state || !state->restore_from_save_data(*game_state)) {
    std::string error = _owner.get_last_error().empty() ? "角色状态恢复失败" : _owner.get_last_error();
    return fail(error);
  }
  Json flow = json::get_object(run, "flow");
  _owner._pending_flow_data() = flow;
  RestoreResult out;
  out.ok = true;
  out.phase = json::get_string(run, "phase", "main");
  out.flow = flow;
  return out;
}

Json RunSaveStore::consume_restored_flow_data() {
  Json out = std::move(_owner._pending_flow_data());
  _owner._pending_flow_data() = Json::object();
  return out.is_object() ? out : Json::object();
}

void RunSaveStore::migrate_stale_run_save() {
  if (!has_run_save()) return;
  Json data = load_save_data();
  if (data.empty()) return;
  const Json& run = json::object_ref(data, "run");
  const Json* game_state = json::find(run, "game_state");
  if (!json::find(data, "run") || !data["run"].is_object() || !game_state || !game_state->is_object())
    return;
  std::string phase = json::get_string(run, "phase", "main");
  bool active = json::get_bool(*game_state, "game_active", true);
  if (phase != "ending" && active) return;  // a life in progress stays untouched
  const Json& character = json::object_ref(*game_state, "character");
  const Json& ending = json::object_ref(*game_state, "last_ending");
  if (!character.empty() && !ending.empty()) {
    LifeArchiver* archiver = _owner.life_archiver();
    if (!archiver) {
      // Deleting now would lose a finished life nobody has archived.
      SaveManager::_warn("结局存档尚未就绪，已结束的存档暂予保留");
      return;
    }
    if (!archiver->archive_completed_run(character, ending, json::get_int(*game_state, "event_count", 0),
                                         played_ids_of_flow(json::object_ref(run, "flow")))) {
      // Deleting now would lose the life; the next start tries again.
      SaveManager::_warn("结局归档失败，已结束的存档暂予保留");
      return;
    }
  }
  delete_save();
}

bool RunSaveStore::delete_save() {
  _held = false;
  _forget_parsed();
  _owner._pending_flow_data() = Json::object();
  fs::path run = _owner._run_save_path();
  fs::path legacy = _owner._legacy_save_path();
  std::error_code ec;
  // A leftover temporary file would bring a deleted run save back.
  if (!_owner.in_memory()) fs::remove(tmp_path_of(run), ec);
  if (!_owner._store_file_present(run) && !_owner._store_file_present(legacy)) {
    _owner._clear_last_error();
    _owner.save_changed.emit(false);
    return true;
  }
  for (const fs::path& p : {run, legacy}) {
    if (!_owner._store_file_present(p)) continue;
    if (!_owner._remove_store_file(p, ec)) {
      std::string error = tfmt("删除存档失败：%s", std::to_string(ec.value()));
      _owner._set_last_error(error);
      SaveManager::_warn(error);
      return false;
    }
  }
  _owner._clear_last_error();
  _owner.save_changed.emit(false);
  return true;
}

}  // namespace xianlu
