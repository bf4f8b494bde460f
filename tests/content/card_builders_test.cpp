// The cards the scheduler builds by hand, read from their source: a silent
// card that shows a continue button names it under the presentation's own
// key, which is the one the run screen reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(CardBuilders, EverySilentCardWithAButtonNamesItWithThePresentationsKey) {
  std::vector<std::string> faults;
  int silent_cards = 0;
  for (const auto& entry : fs::recursive_directory_iterator(test::repo_root() / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = slurp(entry.path());
    const std::string where = fs::relative(entry.path(), test::repo_root()).string();
    if (text.find("\"continue_text\"") != std::string::npos) faults.push_back(where + ": a card key \"continue_text\"");
    // Each literal card: from its mode to the answer that carries it.
    for (std::size_t at = text.find("{\"event_mode\", \"silent\"}"); at != std::string::npos;
         at = text.find("{\"event_mode\", \"silent\"}", at + 1)) {
      ++silent_cards;
      const std::size_t end = text.find("return Json{{\"status\"", at);
      const std::string card = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const bool has_button = card.find("\"choices\", Json::array({") != std::string::npos;
      if (has_button && card.find("\"continue_button_text\"") == std::string::npos)
        faults.push_back(where + ": a silent card with a button but no continue_button_text");
    }
  }
  EXPECT_GE(silent_cards, 4) << "the scan no longer finds the hand-built cards";
  std::string report;
  for (const std::string& f : faults) report += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
}  // namespace xianlu
