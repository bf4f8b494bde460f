#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
  static ScratchRoots r;
  return r;
}

}  // namespace

ScratchFolder::ScratchFolder(fs::path root) : _root(fs::absolute(std::move(root)).lexically_normal()) {
  ScratchRoots& r = scratch_roots();
  std::lock_guard<std::mutex> hold(r.lock);
  r.roots.push_back(_root);
}

ScratchFolder::~ScratchFolder() {
  ScratchRoots& r = scratch_roots();
  std::lock_guard<std::mutex> hold(r.lock);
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
    if (end_root == root.end() || (std::next(end_root) == root.end() && end_root->empty())) return false;
  }
  return true;
}

bool write_checked(const fs::path& path, std::string_view text, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_error(error, "open " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      set_error(error, "write " + path.string() + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == text.size();
  if (!ok) set_error(error, "short write " + path.string());
  if (ok && flushes_to_disk(path) && ::fsync(fd) != 0) {
    set_error(error, "fsync " + path.string() + ": " + std::strerror(errno));
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    set_error(error, "close " + path.string() + ": " + std::strerror(errno));
    ok = false;
  }
  return ok;
}

bool write_atomic(const fs::path& target, std::string_view text, std::string* error) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = tmp_path_of(target);
  if (!write_checked(tmp, text, error)) {
    fs::remove(tmp, ec);
    return false;
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    set_error(error, "rename " + tmp.string() + ": " + std::strerror(errno));
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool ensure_dir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

bool remove_if_exists(const fs::path& path) {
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
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(backup, ec)); ++n)
    backup = path.parent_path() / (base + "-" + std::to_string(n));
  return backup;
}

FolderLock::FolderLock(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path path = folder / LOCK_FILE_NAME;
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0) {
    _error = path.string() + ": " + std::strerror(errno);
    return;
  }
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
