/*
 * Picks the directory from the first environment variable that is set and not empty, else the
 * system's temporary directory; the path is only built, not created.
 */
#include "core/paths.h"

#include <cstdlib>

namespace xianlu {

std::filesystem::path default_user_data_dir() {
  if (const char* env = std::getenv("XIANLU_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "xianlu";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "xianlu";
  return std::filesystem::temp_directory_path() / "xianlu";
}

}  // namespace xianlu
