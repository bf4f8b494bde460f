#include "core/log.h"

#include <cstdio>
#include <mutex>

namespace xianlu {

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
  if (g_log_file) std::fclose(g_log_file);
  g_log_file = nullptr;
  g_log_path.clear();
  if (path.empty()) return;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  g_log_file = std::fopen(path.c_str(), truncate ? "w" : "a");
  if (g_log_file) g_log_path = path;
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
