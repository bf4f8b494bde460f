/*
 * Each log line is appended to the open file, if there is one, and then goes either to the
 * innermost capture or, with echo on, to standard error. One global mutex guards the file, its
 * path, the echo flag and the chain of captures, and is held for the whole of a line, so lines
 * from several threads don't mix. The file's descriptor is also published in an atomic, because
 * the fatal-signal handler must find it without taking that mutex.
 */
#include "core/log.h"
#include "core/log_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <mutex>

namespace xianlu {

// `mutex` guards `lines` alone, so reading a capture doesn't hold up logging; `previous` belongs
// to the chain under `g_log_mutex`. Where both locks are needed, the global one is taken first.
struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
  Impl* previous = nullptr;
  bool keep = true;
};

namespace {

std::mutex g_log_mutex;
LogCapture::Impl* g_capture = nullptr;  // innermost active capture
std::FILE* g_log_file = nullptr;
std::filesystem::path g_log_path;
bool g_echo = true;
// The open log's descriptor, for the fatal-signal line (-1: none).
std::atomic<int> g_log_fd{-1};

// Opens `name` in the folder `dir_fd` for writing, never through a link.
int open_in_folder(int dir_fd, const char* name, bool truncate) {
  // O_APPEND puts each write at the file's current end, so the signal handler's raw write lands
  // after what stdio has flushed.
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : 0);
  int fd = ::openat(dir_fd, name, flags, 0644);
  // With O_NOFOLLOW a link at the name fails with ELOOP; the link itself is removed and the open
  // tried once more.
  if (fd < 0 && errno == ELOOP && ::unlinkat(dir_fd, name, 0) == 0) fd = ::openat(dir_fd, name, flags, 0644);
  return fd;
}

// A new session keeps the last one's log beside it as "<stem>.prev<ext>"
// (LOG_PREVIOUS_FILE_PATH beside LOG_FILE_PATH), so
// the log of a session that crashed survives the next start. A link standing
// at the log's name is dropped, not kept or followed.
void keep_previous_log(int dir_fd, const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  struct stat st {};
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(st.st_mode)) {
    if (S_ISLNK(st.st_mode)) ::unlinkat(dir_fd, name.c_str(), 0);
    return;
  }
  // "xianlu.log" becomes "xianlu.prev.log"; the rename replaces an older file of that name, so one
  // earlier session is kept.
  const std::string previous = path.stem().string() + ".prev" + path.extension().string();
  ::renameat(dir_fd, name.c_str(), dir_fd, previous.c_str());
}

// The log file, opened without following a link at it or at its folder.
std::FILE* open_log(const std::filesystem::path& path, bool truncate) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dir_fd < 0) return nullptr;
  // This must come before the open, whose O_TRUNC would otherwise empty the log that is to be
  // kept.
  if (truncate) keep_previous_log(dir_fd, path);
  const int fd = open_in_folder(dir_fd, path.filename().c_str(), truncate);
  ::close(dir_fd);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Once fdopen succeeds the stream owns `fd`; if it fails, or the name is no regular file, `fd`
  // is closed here.
  std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "a") : nullptr;
  if (!file) ::close(fd);
  return file;
}

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous_actions[std::size(FATAL_SIGNALS)];

const char* signal_label(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "?";
  }
}

// Only write(2) and sigaction here: the heap and the log's mutex may be what broke.
void on_fatal_signal(int sig) {
  const int fd = g_log_fd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    // The longest line, with a seven-letter signal name, takes 30 + 7 + 8 = 45 bytes in UTF-8,
    // well within the buffer.
    char line[96];
    std::size_t n = 0;
    auto put = [&](const char* s) {
      while (*s && n < sizeof line - 1) line[n++] = *s++;
    };
    put("xianlu: 进程因致命信号 ");
    put(signal_label(sig));
    put(" 终止\n");
    [[maybe_unused]] const ssize_t written = ::write(fd, line, n);
  }
  // Putting the former action back first makes the raise below reach it instead of this handler
  // again.
  for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
    if (FATAL_SIGNALS[i] == sig) ::sigaction(sig, &g_previous_actions[i], nullptr);
  ::raise(sig);
}

// The caller must hold `g_log_mutex`.
void append_to_file(std::string_view line) {
  if (!g_log_file) return;
  std::fwrite(line.data(), 1, line.size(), g_log_file);
  std::fputc('\n', g_log_file);
  std::fflush(g_log_file);  // the report reads the tail while the game runs
}

}  // namespace

void log_line(std::string_view line) {
  std::lock_guard lock(g_log_mutex);
  append_to_file(line);
  if (g_capture) {
    // A discarding capture still ends the line's way here: it reaches neither standard error nor
    // an outer capture.
    if (!g_capture->keep) return;
    std::lock_guard inner(g_capture->mutex);
    g_capture->lines.emplace_back(line);
    return;
  }
  if (g_echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void set_log_echo(bool echo) {
  std::lock_guard lock(g_log_mutex);
  g_echo = echo;
}

void set_log_file(const std::filesystem::path& path, bool truncate) {
  std::lock_guard lock(g_log_mutex);
  // Withdrawn before the close, so that a signal arriving in between doesn't write to a descriptor
  // already closed or reused.
  g_log_fd.store(-1);
  if (g_log_file) std::fclose(g_log_file);
  g_log_file = nullptr;
  // Stays empty if the open below fails, so `log_file` names a path only while a file is open.
  g_log_path.clear();
  if (path.empty()) return;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  g_log_file = open_log(path, truncate);
  if (!g_log_file) return;
  g_log_path = path;
  g_log_fd.store(::fileno(g_log_file));
}

void log_fatal_signals() {
  static std::once_flag installed;
  // A second installation would save `on_fatal_signal` as its own former action, and the raise
  // would then never get past it.
  std::call_once(installed, [] {
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
      struct sigaction action {};
      action.sa_handler = on_fatal_signal;
      sigemptyset(&action.sa_mask);
      // Leaves the signal unblocked inside its handler, so the raise there takes effect at once.
      action.sa_flags = SA_NODEFER;
      ::sigaction(FATAL_SIGNALS[i], &action, &g_previous_actions[i]);
    }
  });
}

std::filesystem::path log_file() {
  std::lock_guard lock(g_log_mutex);
  return g_log_path;
}

LogCapture::LogCapture() : _impl(new Impl) {
  std::lock_guard lock(g_log_mutex);
  _impl->previous = g_capture;
  g_capture = _impl;
}

LogCapture::LogCapture(Discard) : LogCapture() { _impl->keep = false; }

// Captures must end innermost first, since this puts back the capture that was active when this
// one began. Unhooking under the global mutex waits for a line in progress, so no writer still
// uses `_impl` when it is deleted.
LogCapture::~LogCapture() {
  {
    std::lock_guard lock(g_log_mutex);
    g_capture = _impl->previous;
  }
  delete _impl;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->lines;
}

// Counts lines, not occurrences: a line holding `needle` twice adds one, and an empty `needle`
// matches every line.
int LogCapture::count(std::string_view needle) const {
  std::lock_guard lock(_impl->mutex);
  int n = 0;
  for (const auto& l : _impl->lines)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(_impl->mutex);
  _impl->lines.clear();
}

}  // namespace xianlu
