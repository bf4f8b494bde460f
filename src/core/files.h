#pragma once
// Writing per-user files. A write goes to "<target>.tmp", is checked for
// length and flushed to disk, and only then renamed over the target and the
// folder flushed, so a crash or a full disk never leaves a half-written
// target. No write follows a link at the file it writes.

#include <filesystem>
#include <string>
#include <string_view>

namespace xianlu::files {

// True when the whole text reached the target; otherwise the target is as it
// was and `error` (when given) says why.
bool write_atomic(const std::filesystem::path& target, std::string_view text,
                  std::string* error = nullptr);
// Writes and flushes the whole text to `path` (truncating it); checks the count.
bool write_checked(const std::filesystem::path& path, std::string_view text,
                   std::string* error = nullptr);
// Flushes the folder holding `path`, so a rename into it survives a power loss.
bool sync_folder_of(const std::filesystem::path& path, std::string* error = nullptr);
// Removes a symbolic link standing at `p` (never what it points at); true when one went.
bool remove_link(const std::filesystem::path& p);
bool ensure_dir(const std::filesystem::path& dir);
bool remove_if_exists(const std::filesystem::path& path);
// Whether anything (a file, a folder, a dangling link) stands at `p`.
bool path_present(const std::filesystem::path& p);
// The temporary file an atomic write of `target` goes through.
std::filesystem::path tmp_path_of(const std::filesystem::path& target);
// A free name beside `path` for a copy of a file the game will not read:
// "<name>.damaged-<now>", then "-2", "-3", ... when that is taken.
std::filesystem::path damaged_backup_path(const std::filesystem::path& path, long long now);

// An exclusive hold on a data folder for as long as the object lives (an
// flock on "<folder>/.lock", which the kernel drops when the process dies),
// so two game processes never interleave their reads and writes of one
// folder. Taking it creates the folder and the empty lock file, nothing else.
class FolderLock {
 public:
  static constexpr const char* LOCK_FILE_NAME = ".lock";
  // Held when `held()`; otherwise `error` says why (another process holds
  // it, or the lock file cannot be opened). A folder or link standing at the
  // lock's name is first set aside as "<.lock>.damaged-<now>".
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return _fd >= 0; }
  // True when the folder is held by another process (not another failure).
  bool busy() const { return _busy; }
  // True when the folder takes no lock file because nobody may write in it:
  // then no progress file can be written there either.
  bool folder_read_only() const { return _folder_read_only; }
  const std::string& error() const { return _error; }
  // The one line a second game prints before it leaves the folder alone.
  static std::string busy_message(const std::filesystem::path& folder) {
    return "存档目录正被另一个仙路进程使用，本次不启动：" + folder.string();
  }
  // Whether a game must not start on the folder: another holds it, or the
  // lock could not be made where progress files could still be written.
  bool blocks_start() const { return !held() && (_busy || !_folder_read_only); }
  // The one line it prints then.
  std::string refusal(const std::filesystem::path& folder) const {
    return _busy ? busy_message(folder) : "存档目录无法加锁（" + _error + "），本次不启动：" + folder.string();
  }

 private:
  int _fd = -1;
  bool _busy = false;
  bool _folder_read_only = false;
  std::string _error;
};

// While one lives, writes under `root` are not flushed to disk: the folder is
// thrown away afterwards (a batch of simulated lives), and a flush per save
// costs more than the lives themselves. Writes elsewhere are flushed as ever.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path root);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path _root;
};
// Whether a write to `path` is flushed to disk (not under a scratch folder).
bool flushes_to_disk(const std::filesystem::path& path);

}  // namespace xianlu::files
