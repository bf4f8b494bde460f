// A seed names a life: played twice, in the terminal or in a batch, it
// tells the same story card for card.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/terminal_support.h"

namespace xianlu {
namespace {

using test::Played;

using test::GAME;
using test::SIM;

// The output without the lines that name the folder or the time taken.
std::string story_of(const Played& r) {
  std::istringstream in(r.out);
  std::string line, out;
  while (std::getline(in, line))
    if (line.find("存档目录") == std::string::npos && line.find("每秒") == std::string::npos &&
        line.find("耗时") == std::string::npos)
      out += line + "\n";
  return out;
}

TEST(SeededLives, TheSameSeedPlaysTheSameLifeEveryTime) {
  test::TempDir scratch;
  struct Case {
    const std::string* exe;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases{
      {&GAME, {"--seed", "2028", "--auto"}},
      {&GAME, {"--seed", "31", "--auto", "--talent", "tianlinggen"}},
      {&SIM, {"--life", "--seed", "2028"}},
      {&SIM, {"--lives", "12", "--seed", "5", "--carry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    std::string first;
    for (int run = 0; run < 2; ++run) {
      test::TempDir data;
      const Played r = test::run(*c.exe,
                                 c.exe == &GAME ? test::game_args(data.path(), c.args) : test::folder_args(data.path(), c.args),
                                 scratch);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const std::string story = story_of(r);
      ASSERT_GT(story.size(), 1000u);
      if (run == 0) first = story;
      else EXPECT_EQ(story, first);
    }
  }
}

}  // namespace
}  // namespace xianlu
