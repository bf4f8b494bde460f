// Starts that must not happen, and what the game says instead: bad options,
// missing content, a continue with nothing to continue, a life already over;
// what the folder holds afterwards; and what reaches a reader through a pipe.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/terminal_support.h"
#include "core/files.h"
#include "core/json.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using test::game_args;
using test::Played;

using test::GAME;
using test::SIM;

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  // The map sorts by relative path, so two snapshots compare equal whatever order the directory
  // was walked in. Folders are entered too, with a fixed text, so an empty folder left behind
  // shows as a difference.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    out[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? test::read_all(e.path()) : "<folder>";
  return out;
}

// A life saved at its first card, as a player leaves it when he stops.
void save_a_life(const test::TempDir& data, const test::TempDir& scratch) {
  // No input is given, so the game stops after the first card. A failed ASSERT leaves only this
  // function, not the test that called it.
  const Played r = test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(fs::exists(data / "run_save.json"));
}

TEST(TerminalStarts, OptionsThatCannotBeMeantAreRefusedWithTheUsageLine) {
  test::TempDir data, scratch;
  struct Case {
    const std::string* exe;
    std::vector<std::string> args;
    const char* says;
  };
  const std::string root = test::repo_root().string();
  // The first two cases write out their arguments, since the helpers put in a content and data
  // folder of their own. The seeds with a sign or a leading space are texts that strtoull would
  // accept, turning -1 into the largest value; 18446744073709551616 is 2^64, one more than 64 bits
  // hold.
  const std::vector<Case> cases{
      {&GAME, {"--tty", "--content", root, "--data", "", "--seed", "1", "--auto"}, "--data 需要一个目录"},
      {&GAME, {"--tty", "--content", "", "--data", data.path().string()}, "--content 需要一个目录"},
      {&GAME, game_args(data.path(), {"--seed", "-1"}), "--seed 需要一个非负整数: -1"},
      {&GAME, game_args(data.path(), {"--seed", " 5"}), "--seed 需要一个非负整数:  5"},
      {&GAME, game_args(data.path(), {"--seed", "+5"}), "--seed 需要一个非负整数: +5"},
      {&GAME, game_args(data.path(), {"--seed", "18446744073709551616"}), "--seed 需要一个非负整数"},
      {&SIM, test::folder_args(data.path(), {"--lives", " 3"}), "--lives 需要一个非负整数:  3"},
      {&GAME, game_args(data.path(), {"--nonsense"}), "未知参数: --nonsense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Played r = test::run(*c.exe, c.args, scratch);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n可用: --new-life"), std::string::npos) << r.err;
  }
  // Checked before the last run, which does start a life in this folder.
  EXPECT_TRUE(fs::is_empty(data.path())) << "a refused start writes nothing";
  // The largest seed is still a seed.
  const Played largest = test::run(GAME, game_args(data.path(), {"--seed", "18446744073709551615"}), scratch);
  EXPECT_EQ(largest.exit_code, 0) << largest.err;
}

TEST(TerminalStarts, WithoutItsRequiredContentTheGameRefusesAndTouchesNoSavedLife) {
  test::TempDir data, scratch, empty_content;
  save_a_life(data, scratch);
  // Taken after the save and compared after both runs, so one comparison covers the terminal and
  // the window.
  const auto before = snapshot(data.path());
  const std::string line = "内容目录缺少启动必需的内容：names（无法打开 assets/data/generated/names.json）";
  {
    SCOPED_TRACE("the terminal");
    const Played r = test::run(GAME,
                               {"--tty", "--content", empty_content.path().string(), "--data", data.path().string(),
                                "--seed", "1", "--auto"},
                               scratch);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find(line), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
  }
  {
    SCOPED_TRACE("the window (or the terminal where the build has no screens)");
    // The variable is set in the test process and passed on through fork and execv; it stays set
    // for the tests that follow in this process. offscreen is the Qt platform that needs no
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const Played r =
        test::run(GAME, {"--content", empty_content.path().string(), "--data", data.path().string()}, scratch);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.find(line), 0u) << r.err;
  }
  EXPECT_EQ(snapshot(data.path()), before) << "no lock, no log, the saved life as it was";
  EXPECT_TRUE(fs::is_empty(empty_content.path()));
}

TEST(TerminalStarts, AContinueWithNothingToContinueAsksBeforeANewLife) {
  test::TempDir data, scratch;
  save_a_life(data, scratch);
  // The stream is a temporary, closed at the end of the statement, so the broken text is in the
  // file before the game starts.
  std::ofstream(data / "run_save.json", std::ios::binary | std::ios::trunc) << "{damaged";
  const std::string profile = test::read_all(data / "user_profile.json");

  const Played kept = test::run(GAME, game_args(data.path(), {"--continue", "--seed", "3"}), scratch, {.input = "n\n"});
  EXPECT_EQ(kept.exit_code, 0) << kept.err;
  EXPECT_TRUE(kept.has("没有可接续的存档。")) << kept.out;
  EXPECT_TRUE(kept.has("另开新的一生吗？(y/n)：")) << kept.out;
  EXPECT_TRUE(kept.has("未开新的一生。"));
  EXPECT_FALSE(kept.has("轮回沙")) << "nothing spent";
  EXPECT_FALSE(kept.has("\n—— ")) << "no card played";
  EXPECT_EQ(test::read_all(data / "user_profile.json"), profile);

  const Played started = test::run(GAME, game_args(data.path(), {"--continue", "--seed", "3"}), scratch, {.input = "y\n"});
  EXPECT_EQ(started.exit_code, 0) << started.err;
  EXPECT_TRUE(started.has("\n—— ")) << started.out;
}

TEST(TerminalStarts, ALifeWhoseEndCouldNotBeKeptIsNeverPlayedOn) {
  test::TempDir data, scratch;
  // The run save must exist before the way is blocked. The folders put at the two .tmp names then
  // cannot be opened as files and, having something inside, cannot be cleared by a plain remove.
  save_a_life(data, scratch);
  // A disk too full for either file: the temporary files cannot be made.
  for (const char* name : {"run_save.json.tmp", "ending_archive.json.tmp"}) fs::create_directories(data / name / "x");
  const Played ended = test::run(GAME, game_args(data.path(), {"--continue", "--auto", "--seed", "7"}), scratch);
  ASSERT_EQ(ended.exit_code, 0) << ended.err;
  ASSERT_TRUE(ended.has("接续前世：")) << ended.out;
  EXPECT_TRUE(ended.has("也未能暂存（")) << ended.out;
  EXPECT_TRUE(ended.has("这一世无法保留，也不会再被接续。")) << ended.out;
  // The save was written before the way was blocked and deleting it needs no temporary file, so it
  // can go even now; left in place, it would let the finished life be continued.
  EXPECT_FALSE(fs::exists(data / "run_save.json")) << "the life's last card save went with it";

  // With the way free again, a failed write can no longer be the reason why the next start finds
  // no life.
  for (const char* name : {"run_save.json.tmp", "ending_archive.json.tmp"}) fs::remove_all(data / name);
  const Played again = test::run(GAME, game_args(data.path(), {"--continue"}), scratch, {.input = "n\n"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_FALSE(again.has("接续前世：")) << again.out;
  EXPECT_TRUE(again.has("没有可接续的存档。"));
}

TEST(TerminalStarts, ANameFromTheRunSaveCannotDriveTheTerminal) {
  test::TempDir data, scratch;
  save_a_life(data, scratch);
  JsonRead save = parse_json_text(test::read_all(data / "run_save.json"));
  ASSERT_TRUE(save.ok());
  // The name holds an escape sequence for red and its reset, the bell, a carriage return and
  // U+202E, which reverses the direction of the text after it.
  save.value["run"]["game_state"]["character"]["name"] = "\x1b[31mRED\x1b[0m\x07\r\xe2\x80\xae覆盖";
  std::ofstream(data / "run_save.json", std::ios::binary | std::ios::trunc) << save.value.dump(1, '\t');
  const Played r = test::run(GAME, game_args(data.path(), {"--continue"}), scratch);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // What is taken out is the control characters themselves; the rest of a sequence, such as [31m,
  // stays as plain text.
  EXPECT_TRUE(r.has("接续前世：[31mRED[0m覆盖，")) << r.out;
  for (const char* control : {"\x1b", "\x07", "\r", "\xe2\x80\xae"}) EXPECT_FALSE(r.has(control));
}

TEST(TerminalStarts, AFolderAtTheLockIsSetAsideAndTheGamePlaysLocked) {
  test::TempDir data, scratch;
  fs::create_directories(data / files::FolderLock::LOCK_FILE_NAME / "inside");
  const Played r = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.has("享年 "));
  EXPECT_TRUE(fs::is_regular_file(data / files::FolderLock::LOCK_FILE_NAME));
  bool aside = false;
  // What follows the prefix in the name is not fixed here, so the folder is searched; finding
  // inside shows that it was moved with its content.
  for (const auto& e : fs::directory_iterator(data.path()))
    aside |= e.path().filename().string().starts_with(".lock.damaged-") && fs::exists(e.path() / "inside");
  EXPECT_TRUE(aside);
}

// A build without screens has no window to choose: its game is the terminal's alone.
bool built_with_screens() { return fs::exists(fs::path(GAME).parent_path() / "xianlu-window"); }

TEST(TerminalStarts, TheHelpTellsHowTheWindowIsChosen) {
  if (!built_with_screens()) GTEST_SKIP() << "this build has no screens";
  test::TempDir scratch;
  // Asked with a display, the help is still printed, not a window opened.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Played game = test::run(GAME, {"--help"}, scratch);
  EXPECT_EQ(game.exit_code, 0);
  EXPECT_TRUE(game.has("--tty")) << game.out;
  EXPECT_TRUE(game.has("开窗口")) << game.out;
  EXPECT_TRUE(game.has("DISPLAY"));
  const Played sim = test::run(SIM, {"--help"}, scratch);
  EXPECT_FALSE(sim.has("--tty")) << "the simulator opens no window";
}

TEST(TerminalStarts, TheTerminalKnowsTheWindowShapesTheWindowKnows) {
  if (!built_with_screens()) GTEST_SKIP() << "this build has no screens";
  test::TempDir data, scratch;
  // game_args passes --tty, so no window is asked for and still the shape is checked. tablet and
  // 1280x are malformed; 99999x800 and 100x100 have the right form but sizes that are refused.
  for (const char* bad : {"tablet", "99999x800", "1280x", "100x100"}) {
    SCOPED_TRACE(bad);
    const Played r = test::run(GAME, game_args(data.path(), {"--window", bad, "--seed", "1", "--auto"}), scratch);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err.find("--window 只认 phone、desktop 或 宽x高"), 0u) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(data.path())) << "a refused start writes nothing";
  const Played played =
      test::run(GAME, game_args(data.path(), {"--window", "1024x640", "--seed", "1", "--auto"}), scratch);
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_TRUE(played.has("享年 "));
}

TEST(TerminalStarts, AGameWithoutItsWindowProgramSaysSoWhenAWindowIsWanted) {
  if (!built_with_screens()) GTEST_SKIP() << "this build has no screens";
  test::TempDir alone, data, scratch;
  // Copied by itself, the game no longer has xianlu-window beside it. copy_file keeps the
  // permissions, so the copy can be run.
  fs::copy_file(GAME, alone / "xianlu");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Played r = test::run((alone / "xianlu").string(),
                             {"--content", test::repo_root().string(), "--data", data.path().string()}, scratch);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("无法打开游戏窗口"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--tty"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(data.path())) << "nothing started, nothing written";
}

// The window writes its log lines to the session's log, as the terminal does,
// and shows them on its standard error only when asked with --verbose.
TEST(TerminalStarts, TheWindowKeepsItsLogLinesInTheLogUnlessVerbose) {
  if (!built_with_screens()) GTEST_SKIP() << "this build has no screens";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "plain");
    test::TempDir data, scratch;
    std::vector<std::string> more;
    if (verbose) more.push_back("--verbose");
    // start and not run: the window stays open, and run would wait for it to end.
    const test::Started started = test::start(GAME, test::folder_args(data.path(), more), scratch);
    const fs::path log = data.path() / "logs" / "xianlu.log";
    const std::string line = "ContentLoader";
    // Up to 200 waits of 50 ms, ten seconds in all. A log not yet made reads as empty text, so the
    // loop may begin before the file exists.
    for (int i = 0; i < 200 && test::read_all(log).find(line) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The screens are up once the log has its content summary; the window is then closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(started.pid, SIGKILL);
    // A killed process did not exit normally, so exit_code stays -1 and is not checked. Both texts
    // come from files, which keep what was written before the kill.
    const Played r = started.finish();
    ASSERT_NE(test::read_all(log).find(line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line) != std::string::npos, verbose) << r.err;
  }
}

TEST(TerminalStarts, ThroughAPipeEachCardReachesTheReaderWhole) {
  test::TempDir data;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::vector<std::string> args = game_args(data.path(), {"--seed", "7", "--auto"});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    std::vector<char*> argv{const_cast<char*>(GAME.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(GAME.c_str(), argv.data());
    // Reached when execv fails; _exit ends the child without running the test program's own exit
    // handlers.
    _exit(127);
  }
  // While the parent keeps a writing end open, the loop below would wait forever and never see the
  // end of the output.
  close(fds[1]);
  // A buffer filled to its end arrives cut anywhere; a card flushed arrives to its line's end.
  std::string first(1 << 20, '\0');
  // read returns with what the pipe holds at that moment, so this is the first piece sent. The
  // buffer of 1 MiB is larger than a Linux pipe's default 64 KiB, so the cut is the writer's and
  // not the buffer's.
  const ssize_t n = read(fds[0], first.data(), first.size());
  ASSERT_GT(n, 0);
  first.resize(static_cast<std::size_t>(n));
  char rest[65536];
  // The rest is read and thrown away: a game writing to a full pipe would block, and to a closed
  // one would get SIGPIPE.
  while (read(fds[0], rest, sizeof rest) > 0) {
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(first.find("\n—— "), std::string::npos) << first;
  // back() needs a text that is not empty, which the check of n has ensured.
  EXPECT_EQ(first.back(), '\n') << first.size() << " bytes: " << first.substr(first.size() > 80 ? first.size() - 80 : 0);
}

}  // namespace
}  // namespace xianlu
