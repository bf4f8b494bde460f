#include "store/save_manager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/config_file.h"
#include "core/content.h"
#include "core/files.h"
#include "core/format.h"
#include "core/log.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "economy/redeem_codes.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"
#include "store/player_notices.h"
#include "store/sorted_json_writer.h"

namespace xianlu {

namespace fs = std::filesystem;

using files::path_present;
using files::tmp_path_of;

namespace {

// Writes the whole text to an open descriptor; false on an error or a short write.
bool write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Opens, writes, flushes and closes; false unless every byte reached the disk.
bool write_whole_file(const fs::path& path, std::string_view text, int* open_errno, bool* opened) {
  // Never through a link: it would send the text to whatever it points at.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (opened) *opened = fd >= 0;
  if (fd < 0) {
    if (open_errno) *open_errno = errno;
    return false;
  }
  bool ok = write_all(fd, text);
  if (ok && files::flushes_to_disk(path) && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool parses_as_json(const std::string& text) { return parse_json_text(text).ok(); }

// Whether a file's text is complete in its own format: the key-value files
// (the identity lock) are not JSON, every progress file is.
bool is_whole_text(const fs::path& target, const std::string& text) {
  if (target.extension() == ".cfg") return ConfigFile().parse(text);
  return parses_as_json(text);
}

// A copy with the keys of every object in ascending order.
Json sorted_copy(const Json& v) {
  if (v.is_object()) {
    const Json::object_t& in = v.get_ref<const Json::object_t&>();
    std::vector<const Json::object_t::value_type*> entries;
    entries.reserve(in.size());
    for (const auto& entry : in) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return SaveManager::_key_before(a->first, b->first); });
    Json out = Json::object();
    Json::object_t& sorted = out.get_ref<Json::object_t&>();
    sorted.reserve(entries.size());
    for (const auto* entry : entries) sorted.emplace(entry->first, sorted_copy(entry->second));
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(sorted_copy(e));
    return out;
  }
  return v;
}

// The same order given to a record that is no longer needed as it was: its
// values are moved, never copied.
void sort_in_place(Json& v) {
  if (v.is_object()) {
    Json::object_t& in = v.get_ref<Json::object_t&>();
    const auto by_key = [](const auto& a, const auto& b) { return SaveManager::_key_before(a.first, b.first); };
    // The members trade places within the object: nothing is copied or built again.
    if (!std::is_sorted(in.begin(), in.end(), by_key)) in.sort_members(by_key);
    // Only records and lists have keys below them.
    for (auto& entry : in)
      if (entry.second.is_structured()) sort_in_place(entry.second);
    return;
  }
  if (v.is_array())
    for (Json& e : v.get_ref<Json::array_t&>())
      if (e.is_structured()) sort_in_place(e);
}

const char* tf(bool b) { return b ? "true" : "false"; }

// Flushes the folder after a rename into it, so a power loss cannot bring the
// old file back. The file holds the new text by then: a folder that cannot be
// flushed is logged, and the write stands.
void sync_folder_logged(const fs::path& target) {
  if (std::string error; !files::sync_folder_of(target, &error)) SaveManager::_warn(tfmt("存档目录未能落盘：%s", error));
}

}  // namespace

Json SaveManager::DEFAULT_AUDIO_SETTINGS() {
  return Json{{"music_enabled", true}, {"sfx_enabled", true}, {"music_volume", 0.65},
              {"sfx_volume", 0.75}};
}

SaveManager::SaveManager(fs::path data_dir, bool headless, bool in_memory)
    : _data_dir(std::move(data_dir)), _headless(headless), _in_memory(in_memory) {
  if (!_headless || _in_memory)
    _fixed_paths = std::make_unique<const StorePaths>(StorePaths{_data_dir / RUN_SAVE_FILE, _data_dir / LEGACY_SAVE_FILE,
                                                                 _data_dir / USER_PROFILE_FILE,
                                                                 _data_dir / ENDING_ARCHIVE_FILE});
  _profile = std::make_unique<ProfileStore>(*this);
  _archive = std::make_unique<EndingArchiveStore>(*this);
  _archiver = _archive.get();
  _run = std::make_unique<RunSaveStore>(*this);
  _sand = std::make_unique<SandEconomy>(*this);
  _redeem = std::make_unique<RedeemCodes>(*this);
  _settlement = std::make_unique<DaoMarkSettlement>(*this);
  std::error_code ec;
  if (!_in_memory) fs::create_directories(_data_dir, ec);
  // A damaged or foreign run save is gone before anything tries to use it.
  _run->_discard_incompatible_run_saves();
}

SaveManager::~SaveManager() = default;

// --- paths ---

fs::path SaveManager::_storage_path(const char* file_name) const {
  if (!_headless || _in_memory) return _data_dir / file_name;
  fs::path dir = _data_dir / HEADLESS_STORAGE_ROOT / std::to_string(::getpid());
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir / file_name;
}

fs::path SaveManager::_run_save_path() const {
  return _fixed_paths ? _fixed_paths->run_save : _storage_path(RUN_SAVE_FILE);
}
fs::path SaveManager::_legacy_save_path() const {
  return _fixed_paths ? _fixed_paths->legacy : _storage_path(LEGACY_SAVE_FILE);
}
fs::path SaveManager::_user_profile_path() const {
  return _fixed_paths ? _fixed_paths->profile : _storage_path(USER_PROFILE_FILE);
}
fs::path SaveManager::_ending_archive_path() const {
  return _fixed_paths ? _fixed_paths->archive : _storage_path(ENDING_ARCHIVE_FILE);
}

std::string SaveManager::_target_kind(const fs::path& path) const {
  // The stores name their files by these very paths: their own writes need
  // no absolute form, and the same text is the same path.
  if (_fixed_paths) {
    const std::string& text = path.native();
    if (text == _fixed_paths->run_save.native()) return "run_save";
    if (text == _fixed_paths->profile.native()) return "profile";
    if (text == _fixed_paths->archive.native()) return "ending_archive";
  }
  const fs::path run_save = _run_save_path(), profile = _user_profile_path(), archive = _ending_archive_path();
  if (path == run_save) return "run_save";
  if (path == profile) return "profile";
  if (path == archive) return "ending_archive";
  // The error_code forms: a vanished working directory must not throw here.
  auto absolute = [](const fs::path& q) {
    std::error_code ec;
    fs::path a = fs::absolute(q, ec);
    return (ec ? q : a).lexically_normal();
  };
  fs::path p = absolute(path);
  auto same = [&](const fs::path& other) { return p == absolute(other); };
  if (same(run_save)) return "run_save";
  if (same(profile)) return "profile";
  if (same(archive)) return "ending_archive";
  return "other";
}

// --- helpers for the stores ---

void SaveManager::_warn(const std::string& text) { log_line("SaveManager: " + text); }

bool SaveManager::_back_up_unreadable(const std::filesystem::path& path, const std::string& text, const char* what) {
  const std::filesystem::path backup = files::damaged_backup_path(path, static_cast<long long>(_now()));
  std::string error;
  if (!files::write_atomic(backup, text, &error)) {
    std::string msg = tfmt("%s且无法备份，暂不覆盖：%s", what, path.string());
    _set_last_error(msg);
    _warn(msg + "（" + error + "）");
    return false;
  }
  _warn(tfmt("%s，原文件已备份为 %s", what, backup.filename().string()));
  // The stores name another version's file by its version ("…版本较新", "…版本不符").
  PlayerNotices::set_aside(_target_kind(path), backup.filename().string(),
                           std::string_view(what).find("版本") != std::string_view::npos);
  return true;
}

double SaveManager::_now() const {
  if (_clock) return _clock();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

Json SaveManager::_file_order(const Json& record) { return sorted_copy(record); }

Json SaveManager::_into_file_order(Json&& record) {
  sort_in_place(record);
  return std::move(record);
}

std::string SaveManager::_to_file_text(const Json& record) { return sorted_file_text(record); }

std::string SaveManager::_ordered_file_text(const Json& ordered) {
  return ordered.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

SaveManager::FileRead SaveManager::_read_store_file(const fs::path& path) {
  FileRead out;
  if (_in_memory) {
    // A key that waits goes into the profile before any file's text is made.
    settle_waiting_life_key();
    if (auto it = _memory_files.find(path.string()); it != _memory_files.end()) {
      const MemoryFile& file = it->second;
      out.status = FileRead::Status::ok;
      // The archive's newest entries take their file order before its text is made.
      if (file.record && file.record_in_file_order && _archive) _archive->settle_file_order();
      if (!file.record) out.text = file.text;
      else if (file.record_in_file_order) out.text = _ordered_file_text(*file.record);
      else out.text = _to_file_text(*file.record);
    }
    return out;
  }
  _recover_orphaned_tmp(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = FileRead::Status::unreadable;
    out.error_code = errno;
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.status = FileRead::Status::unreadable;
    out.error_code = EISDIR;
    return out;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.status = FileRead::Status::unreadable;
    out.error_code = errno;
    return out;
  }
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.status = FileRead::Status::unreadable;
      out.error_code = errno;
      out.text.clear();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    out.text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out.status = FileRead::Status::ok;
  return out;
}

void SaveManager::settle_waiting_life_key() {
  if (_in_memory && _archive) _archive->settle_life_key();
}

bool SaveManager::_store_file_present(const fs::path& path) const {
  return _in_memory ? _memory_files.contains(path.string()) : path_present(path);
}

bool SaveManager::_memory_file_holds(const fs::path& path, const Json* record) const {
  if (!_in_memory) return false;
  const auto it = _memory_files.find(path.string());
  return it != _memory_files.end() && it->second.record.get() == record;
}

const Json* SaveManager::_memory_record(const fs::path& path) const {
  if (!_in_memory) return nullptr;
  const auto it = _memory_files.find(path.string());
  return it != _memory_files.end() ? it->second.record.get() : nullptr;
}

bool SaveManager::_remove_store_file(const fs::path& path, std::error_code& ec) {
  ec.clear();
  if (_in_memory) {
    _memory_files.erase(path.string());
    return true;
  }
  return fs::remove(path, ec) || !ec;
}

void SaveManager::_recover_orphaned_tmp(const fs::path& target) {
  if (_in_memory) return;
  fs::path tmp = tmp_path_of(target);
  if (files::remove_link(tmp)) return;  // a link there is not ours, and never followed
  if (!is_file(tmp)) return;  // nothing left behind (a directory there is not ours)
  std::error_code ec;
  if (is_file(target)) {
    TextRead current = read_text_file(target);
    if (current.ok() && is_whole_text(target, current.text)) {
      // The target is whole: the leftover is older work or a torn write.
      fs::remove(tmp, ec);
      return;
    }
  } else if (path_present(target)) {
    return;  // a directory or something odd sits at the target: leave both
  }
  TextRead left = read_text_file(tmp);
  if (!left.ok() || !is_whole_text(target, left.text)) {
    fs::remove(tmp, ec);  // torn while being written: never better than the target
    return;
  }
  // The target is missing or damaged and the temporary file is whole: it is
  // the newest complete copy (a crash, or a failed write after the target
  // was removed or truncated).
  if (std::rename(tmp.c_str(), target.c_str()) == 0)
    _warn(tfmt("已从临时文件恢复存档：%s", target.string()));
}

void SaveManager::_report(const std::string& event, const Json& properties) {
  if (_analytics) _analytics->track_event_capped(event, properties, SAVE_EVENT_CAP);
}

void SaveManager::_fail_write(const fs::path& target, const std::string& error) {
  _last_error = error;
  _warn(error);
  _report("save_failed", Json{{"target", _target_kind(target)}, {"error", error}});
}

void SaveManager::set_write_hooks_for_tests(RenameFn rename, WaitFn wait) {
  _rename = std::move(rename);
  _wait = std::move(wait);
}

// --- the atomic writer ---

bool SaveManager::atomic_write_text(const fs::path& path, std::string_view text) {
  if (_in_memory) {
    _forget_store_copies(path);
    _memory_files[path.string()] = MemoryFile{std::string(text), nullptr, false};
    return true;
  }
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  if (ec) target = path;
  _recover_orphaned_tmp(target);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  _forget_store_copies(target);
  fs::path tmp = tmp_path_of(target);
  auto do_rename = [&]() {
    return _rename ? _rename(tmp, target) : std::rename(tmp.c_str(), target.c_str());
  };
  auto do_wait = [&](int ms) {
    if (_wait) _wait(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };

  // 1-2. The temporary file, every byte checked: a short write (a full disk)
  // stops here and the target stays as it was.
  int open_errno = 0;
  bool opened = false;
  files::remove_link(tmp);
  bool written = write_whole_file(tmp, text, &open_errno, &opened);
  if (!opened) {
    _fail_write(target, tfmt("无法写入临时文件：%s（%d）", tmp.string(), open_errno));
    PlayerNotices::write_failed(target, _target_kind(target), PlayerNotices::open_failure_cause(open_errno));
    return false;
  }
  if (!written || !path_present(tmp)) {
    fs::remove(tmp, ec);
    _fail_write(target, tfmt("临时文件未落盘（疑似存储空间不足）：%s", tmp.string()));
    PlayerNotices::write_failed(target, _target_kind(target), "存储空间可能已满");
    return false;
  }

  // 3. Rename over the target, three attempts.
  for (int attempt = 0; attempt <= ATOMIC_WRITE_RENAME_RETRIES; ++attempt) {
    if (do_rename() == 0) {
      sync_folder_logged(target);
      PlayerNotices::write_worked(target);
      return true;
    }
    if (attempt < ATOMIC_WRITE_RENAME_RETRIES) do_wait(ATOMIC_WRITE_RETRY_WAIT_MS);
  }

  // 4. Remove what is in the way and rename once more.
  bool target_removed = false;
  if (path_present(target)) {
    target_removed = fs::remove(target, ec) && !ec;
    if (target_removed && do_rename() == 0) {
      sync_folder_logged(target);
      _warn(tfmt("覆盖式rename失败，已降级为移除后rename：%s", target.string()));
      _report("save_degraded", Json{{"target", _target_kind(target)}, {"stage", "rename_after_remove"}});
      PlayerNotices::write_worked(target);
      return true;
    }
  }

  // 5. Write the target directly. The temporary file stays until this has
  // fully worked: a torn direct write is recovered from it.
  bool target_opened = false;
  if (write_whole_file(target, text, nullptr, &target_opened)) {
    fs::remove(tmp, ec);
    _warn(tfmt("rename两路均失败，已降级为直写目标：%s", target.string()));
    _report("save_degraded", Json{{"target", _target_kind(target)}, {"stage", "direct_write"}});
    PlayerNotices::write_worked(target);
    return true;
  }

  // 6. Everything failed.
  std::string diagnosis = tfmt("tmp存在=%s 目标存在=%s 目标是目录=%s", tf(path_present(tmp)),
                               tf(is_file(target)), tf(is_dir(target)));
  // Keep the temporary file whenever it may be the only whole copy.
  if (!target_removed && !target_opened) fs::remove(tmp, ec);
  _fail_write(target, tfmt("存档落盘失败（rename与降级链全挂，%s）：%s", diagnosis, target.string()));
  PlayerNotices::write_failed(target, _target_kind(target), "旧的存档文件无法替换");
  return false;
}

bool SaveManager::write_store_record(const fs::path& path, std::shared_ptr<const Json> record, bool in_file_order) {
  if (!_in_memory)
    return atomic_write_text(path, in_file_order ? _ordered_file_text(*record) : _to_file_text(*record));
  _forget_store_copies(path);
  _memory_files[path.string()] = MemoryFile{{}, std::move(record), in_file_order};
  return true;
}

void SaveManager::_forget_store_copies(const fs::path& target) {
  // Whoever writes the profile or the archive, the copy in memory is no
  // longer the file's; the store puts back what it wrote once the write worked.
  const std::string kind = _target_kind(target);
  if (_profile && kind == "profile") _profile->forget_loaded_copy();
  if (_archive && kind == "ending_archive") _archive->forget_loaded_copy();
}

// --- run save ---

bool SaveManager::has_save() { return _run->has_run_save(); }
bool SaveManager::save_current_game(const std::string& phase, const Json& flow) {
  return _run->save_current_game(phase, flow);
}

// --- profile ---

Json SaveManager::get_possession_refund_notice() { return _profile->get_pending_possession_refund(); }

Json SaveManager::consume_possession_refund_notice() {
  Json notice = _profile->get_pending_possession_refund();
  if (notice.is_object() && !notice.empty()) _profile->clear_pending_possession_refund();
  return notice;
}

// --- about page and update log flags ---

std::string SaveManager::get_changelog_seen_version() {
  const ProfileStore::View profile = _profile->get_user_profile_view();
  return json::get_string(json::object_ref(*profile, "meta_progression"),
                          MetaProgressionDefinitions::CHANGELOG_SEEN_VERSION_KEY);
}

bool SaveManager::mark_changelog_seen(std::string_view version) {
  if (version.empty()) return true;
  Json profile = _profile->get_user_profile();
  Json& meta = profile["meta_progression"];
  if (json::get_string(meta, MetaProgressionDefinitions::CHANGELOG_SEEN_VERSION_KEY) == version) return true;
  meta[MetaProgressionDefinitions::CHANGELOG_SEEN_VERSION_KEY] = std::string(version);
  return _profile->save_user_profile(profile);
}

bool SaveManager::has_sand_claim_intro_done() {
  const ProfileStore::View profile = _profile->get_user_profile_view();
  return json::get_bool(*profile, "sand_claim_intro_done", false);
}

bool SaveManager::mark_sand_claim_intro_done() {
  Json profile = _profile->get_user_profile();
  if (json::get_bool(profile, "sand_claim_intro_done", false)) return true;
  profile["sand_claim_intro_done"] = true;
  return _profile->save_user_profile(profile);
}

// --- staging ---

void SaveManager::stage_ending_entry_for_view(const Json& entry) {
  _staged_entry = (entry.is_object() && !entry.empty()) ? entry : Json::object();
}

Json SaveManager::consume_staged_ending_entry() {
  Json out = std::move(_staged_entry);
  _staged_entry = Json::object();
  return out.is_object() ? out : Json::object();
}

void SaveManager::set_staged_ending_return_scene(const std::string& scene) {
  _staged_return_scene = scene;
}

std::string SaveManager::consume_staged_ending_return_scene() {
  std::string out = std::move(_staged_return_scene);
  _staged_return_scene.clear();
  return out;
}

// --- delete all data ---

bool SaveManager::delete_all_data() {
  bool run_ok = _run->delete_save();
  bool profile_ok = _profile->reset_to_fresh();
  _profile->forget_loaded_copy();  // the next read starts from the fresh file
  bool archive_ok = _archive->clear_all_entries();
  _staged_entry = Json::object();
  _staged_return_scene.clear();
  if (_run_state) _run_state->reset_cross_run_memory();
  return run_ok && profile_ok && archive_ok;
}

}  // namespace xianlu
