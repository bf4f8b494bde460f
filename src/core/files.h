#pragma once
// Writing per-user files. A write goes to "<target>.tmp", is checked for
// length and flushed to disk, and only then renamed over the target, so a
// crash or a full disk never leaves a half-written target.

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
  // it, or the lock file cannot be opened).
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return _fd >= 0; }
  // True when the folder is held by another process (not another failure).
  bool busy() const { return _busy; }
  const std::string& error() const { return _error; }
  // The one line a second game prints before it leaves the folder alone.
  static std::string busy_message(const std::filesystem::path& folder) {
    return "存档目录正被另一个仙路进程使用，本次不启动：" + folder.string();
  }

 private:
  int _fd = -1;
  bool _busy = false;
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
