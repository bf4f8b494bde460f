// The game in the terminal, run as a player runs it: what it prints on each
// stream, what it keeps in its data folder, and what it tells the player when
// a save or a start cannot be made.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/terminal_support.h"
#include "core/files.h"
#include "core/json.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using test::game_args;
using test::Run;

const std::string GAME = XIANLU_GAME_EXE;
const std::string SIM = XIANLU_SIM_EXE;

Json archive_of(const fs::path& data) {
  JsonRead read = parse_json_text(test::read_all(data / "ending_archive.json"));
  return read.ok() ? read.value : Json::object();
}

TEST(TerminalGame, EverySeedOfASampleStartsALifeInAnEmptyFolder) {
  // 1005 once rolled the tomb guardian, an origin the start refuses.
  std::vector<int> seeds{1005};
  for (int seed = 1; seed <= 2000; seed += 97) seeds.push_back(seed);
  for (int seed : seeds) {
    SCOPED_TRACE(seed);
    test::TempDir data, scratch;
    // No input: the life starts, shows its first card and is saved for later.
    const Run r = test::run(GAME, game_args(data.path(), {"--seed", std::to_string(seed)}), scratch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.has("此生暂且存档，下次以 --continue 接续。")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(TerminalGame, LogLinesStayInTheLogFileUnlessVerbose) {
  test::TempDir data, scratch;
  const Run quiet = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
  ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  for (const char* diagnostic : {"ContentLoader", "TapTapDiag", "EventRuntime:", "GameState:", "SaveManager:"})
    EXPECT_FALSE(quiet.has(diagnostic)) << diagnostic;
  const std::string log = test::read_all(data / "logs/xianlu.log");
  EXPECT_NE(log.find("══════ ContentLoader 已加载内容摘要 ══════"), std::string::npos);
  EXPECT_NE(log.find("TapTapDiag"), std::string::npos);

  test::TempDir data2;
  const Run verbose = test::run(GAME, game_args(data2.path(), {"--seed", "7", "--auto", "--verbose"}), scratch);
  EXPECT_NE(verbose.err.find("══════ ContentLoader 已加载内容摘要 ══════"), std::string::npos);
}

TEST(TerminalGame, TheEndOfALifeShowsWhatTheArchiveKeptOfIt) {
  test::TempDir data, scratch;
  const Run r = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::size_t ending = r.out.find("享年 ");
  const std::size_t settlement = r.out.find("── 此生结算 ──");
  ASSERT_NE(ending, std::string::npos);
  ASSERT_NE(settlement, std::string::npos);
  EXPECT_LT(ending, settlement);
  const Json entry = json::array_ref(archive_of(data.path()), "entries").at(0);
  EXPECT_TRUE(r.has("评分 " + std::to_string(json::get_int(entry["ending"], "score")) + " · "));
  EXPECT_TRUE(r.has("轮回沙 +" + std::to_string(json::get_int(entry, "reincarnation_sand_earned"))));
  EXPECT_TRUE(r.has("道痕："));
  EXPECT_TRUE(r.has("── 生平 ──"));
  const std::string biography = json::get_string(entry, "biography_narrative");
  ASSERT_FALSE(biography.empty());
  EXPECT_TRUE(r.has(biography.substr(0, biography.find('\n'))));
  EXPECT_GT(json::get_int(entry, "event_count"), 0);
}

TEST(TerminalGame, ANewLifeOverASavedOneAsksFirst) {
  test::TempDir data, scratch;
  ASSERT_EQ(test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch).exit_code, 0);
  const std::string saved = test::read_all(data / "run_save.json");
  ASSERT_FALSE(saved.empty());

  const Run kept = test::run(GAME, game_args(data.path(), {"--seed", "8"}), scratch, {.input = "n\n"});
  EXPECT_EQ(kept.exit_code, 0);
  EXPECT_TRUE(kept.has("存档中尚有一世未了："));
  EXPECT_TRUE(kept.has("另开新的一生会舍弃那一世，确定吗？(y/n)："));
  EXPECT_TRUE(kept.has("已保留那一世，下次以 --continue 接续。"));
  EXPECT_EQ(test::read_all(data / "run_save.json"), saved);

  const Run replaced = test::run(GAME, game_args(data.path(), {"--seed", "8", "--auto"}), scratch);
  EXPECT_EQ(replaced.exit_code, 0);
  EXPECT_TRUE(replaced.has("（--auto：舍弃那一世，另开新的一生）"));
  EXPECT_TRUE(replaced.has("── 此生结算 ──"));
}

TEST(TerminalGame, ASaveThatFailsIsToldAsItIs) {
  {
    SCOPED_TRACE("a folder where the run save should be");
    test::TempDir data, scratch;
    fs::create_directories(data / "run_save.json" / "inside");
    const Run r = test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(r.has("此生暂且存档")) << r.out;
    EXPECT_TRUE(r.has("此生未能存档（")) << r.out;
    EXPECT_TRUE(r.has("这一世无法留待下次接续。"));
  }
  {
    SCOPED_TRACE("a data folder nobody may write");
    test::TempDir data, scratch;
    ASSERT_EQ(chmod(data.path().c_str(), 0555), 0);
    // Root writes anywhere: the game runs as an ordinary user, as a player does.
    const test::RunOptions as_player{.as_nobody = true};
    const Run stopped = test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch, as_player);
    EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
    EXPECT_FALSE(stopped.has("此生暂且存档")) << stopped.out;
    EXPECT_TRUE(stopped.has("此生未能存档（")) << stopped.out;
    const Run ended = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch, as_player);
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_FALSE(ended.has("下次启动时再试")) << ended.out;
    EXPECT_TRUE(ended.has("也未能暂存（")) << ended.out;
    EXPECT_TRUE(ended.has("这一世无法保留。"));
    EXPECT_TRUE(fs::is_empty(data.path()));
    chmod(data.path().c_str(), 0755);
  }
}

TEST(TerminalGame, ASecondGameOnOneFolderSaysSoAndWritesNothing) {
  test::TempDir data, scratch;
  {
    files::FolderLock held(data.path());
    ASSERT_TRUE(held.held());
    const Run r = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "存档目录正被另一个仙路进程使用，本次不启动：" + data.path().string() + "\n");
    for (const auto& e : fs::directory_iterator(data.path()))
      EXPECT_EQ(e.path().filename(), files::FolderLock::LOCK_FILE_NAME) << "written: " << e.path();
  }
  // Two games started together: every life that printed its ending is in the archive.
  int endings = 0;
  for (int round = 0; round < 6; ++round) {
    const auto a = test::start(GAME, game_args(data.path(), {"--seed", std::to_string(round * 2 + 1), "--auto"}), scratch);
    const auto b = test::start(GAME, game_args(data.path(), {"--seed", std::to_string(round * 2 + 2), "--auto"}), scratch);
    for (const Run& r : {a.finish(), b.finish()}) {
      if (r.has("享年 ")) ++endings;
      else EXPECT_TRUE(r.err.find("存档目录正被另一个仙路进程使用") != std::string::npos) << r.out << r.err;
    }
  }
  EXPECT_GE(endings, 6);
  EXPECT_EQ(static_cast<int>(json::array_ref(archive_of(data.path()), "entries").size()), endings);
}

}  // namespace
}  // namespace xianlu
