/*
 * Puts whole texts on disk and keeps a folder to one process at a time. An atomic write goes
 * through a temporary file beside its target: the text is written and flushed there, then renamed
 * into place, then the folder entry is flushed. Both flush steps first ask a process-wide,
 * mutex-guarded list of scratch roots whether the path is exempt. Failures come back as a false
 * result with an optional message built from errno, so errno is read before another call can
 * change it. The folder lock clears its name, opens the file and then takes the flock, stopping at
 * the first step that fails.
 */
#include "core/files.h"

#include "core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace xianlu::files {

namespace fs = std::filesystem;

namespace {

void set_error(std::string* error, const std::string& what) {
  if (error) *error = what;
}

struct ScratchRoots {
  std::mutex lock;
  std::vector<fs::path> roots;
};

ScratchRoots& scratch_roots() {
  // Built on first use, inside the first ScratchFolder constructor at the latest, so it outlives
  // even a static ScratchFolder.
  static ScratchRoots r;
  return r;
}

}  // namespace

// Stored absolute and normalised, so a later change of working directory does not move the root;
// "/tmp/x/../a" is kept as "/tmp/a".
ScratchFolder::ScratchFolder(fs::path root) : _root(fs::absolute(std::move(root)).lexically_normal()) {
  ScratchRoots& r = scratch_roots();
  std::lock_guard<std::mutex> hold(r.lock);
  r.roots.push_back(_root);
}

ScratchFolder::~ScratchFolder() {
  ScratchRoots& r = scratch_roots();
  std::lock_guard<std::mutex> hold(r.lock);
  // Erases one entry only: two live objects on the same root each added their own, and the other
  // still counts.
  if (auto it = std::find(r.roots.begin(), r.roots.end(), _root); it != r.roots.end()) r.roots.erase(it);
}

bool flushes_to_disk(const fs::path& path) {
  ScratchRoots& r = scratch_roots();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.roots.empty()) return true;
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec).lexically_normal();
  for (const fs::path& root : r.roots) {
    // Whole components only: "/tmp/a" holds "/tmp/a/b", never "/tmp/ab".
    auto [end_root, end_p] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    // A root given as "/tmp/a/" ends in an empty component, where the walk against "/tmp/a/b"
    // stops; that still counts as a full match.
    if (end_root == root.end() || (std::next(end_root) == root.end() && end_root->empty())) return false;
  }
  return true;
}

bool write_checked(const fs::path& path, std::string_view text, std::string* error) {
  // A link at the path would send the text to whatever it points at.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    set_error(error, "open " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  // A write may take only part of the text, so each round continues from `done`; a signal before
  // any byte is written just repeats the round.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      set_error(error, "write " + path.string() + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    // Leaves rather than spinning when no progress is made; the count check below then reports a
    // short write.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == text.size();
  if (!ok) set_error(error, "short write " + path.string());
  if (ok && flushes_to_disk(path) && ::fsync(fd) != 0) {
    set_error(error, "fsync " + path.string() + ": " + std::strerror(errno));
    ok = false;
  }
  // The close comes first in the condition so the descriptor is released even after a failure,
  // while the earlier error message is kept.
  if (::close(fd) != 0 && ok) {
    set_error(error, "close " + path.string() + ": " + std::strerror(errno));
    ok = false;
  }
  return ok;
}

bool write_atomic(const fs::path& target, std::string_view text, std::string* error) {
  std::error_code ec;
  // A failure here is not reported by itself: the open of the temporary file then fails and gives
  // the reason.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = tmp_path_of(target);
  // A link left at the temporary name would make the O_NOFOLLOW open fail.
  remove_link(tmp);
  if (!write_checked(tmp, text, error)) {
    fs::remove(tmp, ec);
    return false;
  }
  // The temporary file lies in the target's own folder, and rename swaps the name in one step: a
  // reader finds the old text or the new.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    set_error(error, "rename " + tmp.string() + ": " + std::strerror(errno));
    fs::remove(tmp, ec);
    return false;
  }
  // The target holds the new text now; a folder that cannot be flushed is
  // told to the log, and the write stands as done.
  if (std::string unsynced; !sync_folder_of(target, &unsynced)) logf("files: 目录未能落盘（%s）", unsynced);
  return true;
}

bool sync_folder_of(const fs::path& path, std::string* error) {
  if (!flushes_to_disk(path)) return true;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    set_error(error, "open " + folder.string() + ": " + std::strerror(errno));
    return false;
  }
  // Some file systems cannot flush a folder; the rename stands there as it can.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  if (!ok) set_error(error, "fsync " + folder.string() + ": " + std::strerror(errno));
  ::close(fd);
  return ok;
}

bool remove_link(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool ensure_dir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

bool remove_if_exists(const fs::path& path) {
  // A path that is already absent sets no error, so it also answers true.
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

bool path_present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path tmp_path_of(const fs::path& target) {
  fs::path tmp = target;
  tmp += ".tmp";
  return tmp;
}

fs::path damaged_backup_path(const fs::path& path, long long now) {
  const std::string base = path.filename().string() + ".damaged-" + std::to_string(now);
  fs::path backup = path.parent_path() / base;
  // Looks at the entry itself, so a dangling link also counts as a taken name.
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(backup, ec)); ++n)
    backup = path.parent_path() / (base + "-" + std::to_string(n));
  return backup;
}

namespace {

// Opens the lock file itself, never what a link there points at; a folder
// nobody may write still offers a lock file that stands there.
int open_lock_file(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // The second open may fail with ENOENT when no lock file exists; putting the first errno back
    // lets FolderLock still recognise a folder that cannot be written.
    const int first = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) errno = first;
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // This errno is neither EACCES nor EROFS, so FolderLock does not take the case for a read-only
    // folder and `blocks_start` stays true.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

// Anything but a plain file at the lock's name (a folder, a link, a link
// loop) is set aside as a damaged file is, so the lock can be made anew.
std::string set_aside_odd_entry(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  const fs::path backup = damaged_backup_path(path, static_cast<long long>(std::time(nullptr)));
  if (std::rename(path.c_str(), backup.c_str()) != 0) return path.string() + ": " + std::strerror(errno);
  return {};
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path path = folder / LOCK_FILE_NAME;
  if (std::string aside = set_aside_odd_entry(path); !aside.empty()) {
    _error = aside;
    return;
  }
  _fd = open_lock_file(path);
  if (_fd < 0) {
    const int err = errno;
    _folder_read_only = err == EACCES || err == EROFS;
    _error = path.string() + ": " + std::strerror(err);
    return;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // holder.
  if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
  const int err = errno;
  _busy = err == EWOULDBLOCK;
  _error = path.string() + ": " + std::strerror(err);
  ::close(_fd);
  _fd = -1;
}

FolderLock::~FolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing drops the flock
}

}  // namespace xianlu::files
