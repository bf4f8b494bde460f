#include "core/log.h"

#include <cstdio>
#include <mutex>

namespace xianlu {

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
  Impl* previous = nullptr;
};

namespace {

std::mutex g_log_mutex;
LogCapture::Impl* g_capture = nullptr;  // innermost active capture

}  // namespace

void log_line(std::string_view line) {
  std::lock_guard lock(g_log_mutex);
  if (g_capture) {
    std::lock_guard inner(g_capture->mutex);
    g_capture->lines.emplace_back(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogCapture::LogCapture() : _impl(new Impl) {
  std::lock_guard lock(g_log_mutex);
  _impl->previous = g_capture;
  g_capture = _impl;
}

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
