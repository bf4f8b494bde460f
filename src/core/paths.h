#pragma once
// Where per-user data lives: $XIANLU_DATA_DIR, else the XDG data home.
// Never the working directory.

#include <filesystem>

namespace xianlu {

std::filesystem::path default_user_data_dir();

}  // namespace xianlu
