#pragma once
// The one log function. Lines start with the owner's name and a colon
// ("NumericModel: ..."). Tests capture the lines to assert on them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"

namespace xianlu {

void log_line(std::string_view line);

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
