#pragma once
// TitleBackgroundPool: which artwork the title screen shows on this visit. A
// shuffle bag kept across processes in a small key-value file of the
// per-user data folder: every image of the pool comes once before any comes
// again, and none of the three shown last opens the next pass.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu {

class Rng;

class TitleBackgroundPool {
 public:
  static constexpr const char* CFG_FILE_NAME = "title_background.cfg";
  static constexpr const char* SECTION = "bag";
  static constexpr std::size_t RECENT_N = 3;
  static constexpr std::size_t POOL_SIZE = 89;
  // In catalogue order, relative to the content root.
  static const std::array<std::string_view, POOL_SIZE>& POOL();

  // Where the bag lives: the running services' data folder, else the default one.
  static std::filesystem::path CFG_PATH();
  // The image for this visit (empty only for an empty pool); moves the bag on and stores it.
  static std::string pick();
  static std::size_t pool_size() { return POOL().size(); }
  static bool in_pool(std::string_view path);

  // A fresh pass: the pool shuffled, then any of `recent` among the next
  // three draws (the last three places) swapped down to just below them.
  static std::vector<std::string> _refill_bag(const std::vector<std::string>& recent, Rng& rng);
};

}  // namespace xianlu
