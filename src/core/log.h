#pragma once
// The one log function. Lines start with the owner's name and a colon
// ("NumericModel: ..."). Tests capture the lines to assert on them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"

namespace xianlu {

void log_line(std::string_view line);

// Whether a line nobody captures is also written to standard error (on at
// start). The game's terminal turns it off: its story and its log do not mix.
void set_log_echo(bool echo);

// The game's log file under the per-user folder: every line is also appended
// there, captured or not. `truncate` starts the file afresh (a new session);
// an empty path stops the file.
void set_log_file(const std::filesystem::path& path, bool truncate = true);
std::filesystem::path log_file();
// Where the game keeps its log, relative to the per-user data folder.
inline constexpr const char* LOG_FILE_PATH = "logs/xianlu.log";

template <typename... Args>
void logf(std::string_view tmpl, const Args&... args) {
  log_line(tfmt(tmpl, args...));
}

// While alive, every log line is recorded here (and not printed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // How many lines contain `needle`.
  int count(std::string_view needle) const;
  bool contains(std::string_view needle) const { return count(needle) > 0; }
  void clear();

  struct Impl;

 private:
  Impl* _impl;
};

}  // namespace xianlu
