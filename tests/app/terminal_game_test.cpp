// The game in the terminal, run as a player runs it: what it prints on each
// stream, what it keeps in its data folder, and what it tells the player when
// a save or a start cannot be made.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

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

// read_all gives empty text for a file that is not there, and whatever does not parse comes back
// as an empty object.
Json archive_of(const fs::path& data) {
  JsonRead read = parse_json_text(test::read_all(data / "ending_archive.json"));
  return read.ok() ? read.value : Json::object();
}

TEST(TerminalGame, EverySeedOfASampleStartsALifeInAnEmptyFolder) {
  // 1005 once rolled the tomb guardian, an origin the start refuses.
  std::vector<int> seeds{1005};
  // Steps of 97 give 1, 98, 195 and so on up to 1941: 21 seeds beside 1005.
  for (int seed = 1; seed <= 2000; seed += 97) seeds.push_back(seed);
  for (int seed : seeds) {
    SCOPED_TRACE(seed);
    // Both folders are new for each seed, so no saved life from the seed before can turn the start
    // into a question.
    test::TempDir data, scratch;
    // No input: the life starts, shows its first card and is saved for later.
    const Played r = test::run(GAME, game_args(data.path(), {"--seed", std::to_string(seed)}), scratch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.has("此生暂且存档，下次以 --continue 接续。")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(TerminalGame, LogLinesStayInTheLogFileUnlessVerbose) {
  test::TempDir data, scratch;
  const Played quiet = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
  ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  for (const char* diagnostic : {"ContentLoader", "TapTapDiag", "EventRuntime:", "GameState:", "SaveManager:"})
    EXPECT_FALSE(quiet.has(diagnostic)) << diagnostic;
  const std::string log = test::read_all(data / "logs/xianlu.log");
  EXPECT_NE(log.find("══════ ContentLoader 已加载内容摘要 ══════"), std::string::npos);
  EXPECT_NE(log.find("TapTapDiag"), std::string::npos);

  // A second folder gives the verbose life the same empty start as the quiet one; the first folder
  // now holds an archive and a log.
  test::TempDir data2;
  const Played verbose = test::run(GAME, game_args(data2.path(), {"--seed", "7", "--auto", "--verbose"}), scratch);
  EXPECT_NE(verbose.err.find("══════ ContentLoader 已加载内容摘要 ══════"), std::string::npos);
}

TEST(TerminalGame, TheEndOfALifeShowsWhatTheArchiveKeptOfIt) {
  test::TempDir data, scratch;
  const Played r = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::size_t ending = r.out.find("享年 ");
  const std::size_t settlement = r.out.find("── 此生结算 ──");
  ASSERT_NE(ending, std::string::npos);
  ASSERT_NE(settlement, std::string::npos);
  EXPECT_LT(ending, settlement);
  // The entry is copied, not bound to a reference: the archive it comes from is a temporary that
  // is gone after this statement. A new folder and one life make entry 0 the life just played.
  const Json entry = json::array_ref(archive_of(data.path()), "entries").at(0);
  // The expected numbers are read from the archive, so a change in balance does not break the
  // test, but a screen that disagrees with the record does. The score sits inside the ending, the
  // sand on the entry itself.
  EXPECT_TRUE(r.has("评分 " + std::to_string(json::get_int(entry["ending"], "score")) + " · "));
  EXPECT_TRUE(r.has("轮回沙 +" + std::to_string(json::get_int(entry, "reincarnation_sand_earned"))));
  EXPECT_TRUE(r.has("道痕："));
  EXPECT_TRUE(r.has("── 生平 ──"));
  const std::string biography = json::get_string(entry, "biography_narrative");
  ASSERT_FALSE(biography.empty());
  // The first line of the biography is enough; when there is no line break, find gives npos and
  // substr takes the whole text.
  EXPECT_TRUE(r.has(biography.substr(0, biography.find('\n'))));
  EXPECT_GT(json::get_int(entry, "event_count"), 0);
}

TEST(TerminalGame, ATribulationEndingTellsTheAgeAndRealmOfTheCharacterAndItsParagraphOnce) {
  // The heavenly root reaches the last thunder in most lives.
  bool seen = false;
  for (int seed = 1; seed <= 12 && !seen; ++seed) {
    test::TempDir data, scratch;
    const Played r = test::run(GAME, game_args(data.path(), {"--seed", std::to_string(seed), "--auto", "--talent", "tianlinggen"}),
                            scratch);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Json entry = json::array_ref(archive_of(data.path()), "entries").at(0);
    // The ending looked for holds no age of its own, so the age expected below is taken from the
    // character; an ending with one is passed over.
    const Json& ending = entry["ending"];
    if (json::has(ending, "age")) continue;  // not the tribulation's record
    seen = true;
    SCOPED_TRACE(seed);
    const Json& character = entry["character"];
    // A life on the demon path mounts the platform as the demon it became.
    const Json& tags = json::array_ref(character, "tags");
    // The tag decides which realm name is expected: 天魔 with it, 化神 without it.
    const bool demon = std::find(tags.begin(), tags.end(), Json("魔道中人")) != tags.end();
    EXPECT_TRUE(r.has("享年 " + std::to_string(json::get_int(character, "age")) + " 岁 · 境界：" +
                      (demon ? "天魔" : "化神") + " · "));
    EXPECT_FALSE(r.has("享年 0 岁"));
    const std::string paragraph = json::get_string(ending, "text");
    ASSERT_FALSE(paragraph.empty());
    // The first and the last place found must be the same; a second telling would move rfind
    // further on. The paragraph was checked for being empty first, as an empty string is found at
    // both ends of the output.
    EXPECT_EQ(r.out.find(paragraph), r.out.rfind(paragraph)) << "the ending paragraph is told once";
    EXPECT_FALSE(r.has("渡劫掷定")) << "the roll's own line belongs in the log";
  }
  EXPECT_TRUE(seen) << "no life of the sample ended at the tribulation";
}

TEST(TerminalGame, AMarkLitMidLifeIsToldUnderTheResult) {
  test::TempDir scratch;
  Played r;
  // The folder must outlive the loop, since the archive is read after it; each new seed replaces
  // it, and with it the folder of a life that lit nothing.
  std::unique_ptr<test::TempDir> data;
  std::size_t line = std::string::npos;
  for (int seed = 7; seed <= 30 && line == std::string::npos; ++seed) {
    data = std::make_unique<test::TempDir>();
    r = test::run(GAME, game_args(data->path(), {"--seed", std::to_string(seed), "--auto"}), scratch);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    line = r.out.find("  ◆ 道痕点亮：");
  }
  ASSERT_NE(line, std::string::npos) << "no life of the sample lit a mark before its end";
  // Under a result, and the mark is the life's: it is in the archived entry.
  EXPECT_NE(r.out.rfind("→ ", line), std::string::npos);
  // The title is the rest of the line after the prefix, counted in bytes. The prefix takes 21
  // bytes in UTF-8, so with the line at 100 and its break at 140 the title starts at 121 and is 19
  // bytes long.
  const std::string title = r.out.substr(line + std::string("  ◆ 道痕点亮：").size(),
                                         r.out.find('\n', line) - line - std::string("  ◆ 道痕点亮：").size());
  const Json entry = json::array_ref(archive_of(data->path()), "entries").at(0);
  bool archived = false;
  // A match at position 0 lets the printed line carry more after the title.
  for (const Json& m : json::array_ref(entry, "dao_marks_earned"))
    archived |= title.find(json::get_string(m, "title")) == 0;
  EXPECT_TRUE(archived) << title;
}

TEST(TerminalGame, ANewLifeOverASavedOneAsksFirst) {
  test::TempDir data, scratch;
  ASSERT_EQ(test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch).exit_code, 0);
  const std::string saved = test::read_all(data / "run_save.json");
  ASSERT_FALSE(saved.empty());

  const Played kept = test::run(GAME, game_args(data.path(), {"--seed", "8"}), scratch, {.input = "n\n"});
  EXPECT_EQ(kept.exit_code, 0);
  EXPECT_TRUE(kept.has("存档中尚有一世未了："));
  EXPECT_TRUE(kept.has("另开新的一生会舍弃那一世，确定吗？(y/n)："));
  EXPECT_TRUE(kept.has("已保留那一世，下次以 --continue 接续。"));
  EXPECT_EQ(test::read_all(data / "run_save.json"), saved);

  // The refusal above left the first life in place, so this start meets it again; with --auto the
  // question is settled without input.
  const Played replaced = test::run(GAME, game_args(data.path(), {"--seed", "8", "--auto"}), scratch);
  EXPECT_EQ(replaced.exit_code, 0);
  EXPECT_TRUE(replaced.has("（--auto：舍弃那一世，另开新的一生）"));
  EXPECT_TRUE(replaced.has("── 此生结算 ──"));
}

TEST(TerminalGame, ASaveThatFailsIsToldAsItIs) {
  {
    SCOPED_TRACE("a folder where the run save should be");
    test::TempDir data, scratch;
    // A file cannot be opened for writing or renamed over a folder, and one with something inside
    // cannot be cleared by a plain remove.
    fs::create_directories(data / "run_save.json" / "inside");
    const Played r = test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch);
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
    const test::RunOptions as_player{.input = {}, .as_nobody = true};
    // start() opens the stream files before it gives up root, so the output can still be captured
    // in scratch.
    const Played stopped = test::run(GAME, game_args(data.path(), {"--seed", "7"}), scratch, as_player);
    EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
    EXPECT_FALSE(stopped.has("此生暂且存档")) << stopped.out;
    EXPECT_TRUE(stopped.has("此生未能存档（")) << stopped.out;
    const Played ended = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch, as_player);
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_FALSE(ended.has("下次启动时再试")) << ended.out;
    EXPECT_TRUE(ended.has("也未能暂存（")) << ended.out;
    EXPECT_TRUE(ended.has("这一世无法保留，也不会再被接续。"));
    EXPECT_TRUE(fs::is_empty(data.path()));
    // The checks since the chmod are EXPECTs, which do not return, so this line is reached even
    // after one of them fails.
    chmod(data.path().c_str(), 0755);
  }
}

TEST(TerminalGame, ASecondGameOnOneFolderSaysSoAndWritesNothing) {
  test::TempDir data, scratch;
  {
    // The test itself holds the lock, inside a block so that the object is gone before the rounds
    // below need the folder.
    files::FolderLock held(data.path());
    ASSERT_TRUE(held.held());
    const Played r = test::run(GAME, game_args(data.path(), {"--seed", "7", "--auto"}), scratch);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "存档目录正被另一个仙路进程使用，本次不启动：" + data.path().string() + "\n");
    for (const auto& e : fs::directory_iterator(data.path()))
      EXPECT_EQ(e.path().filename(), files::FolderLock::LOCK_FILE_NAME) << "written: " << e.path();
  }
  // Two games started together: every life that printed its ending is in the archive.
  int endings = 0;
  for (int round = 0; round < 6; ++round) {
    // start() returns without waiting, so both games run at once; finish() then collects them.
    const auto a = test::start(GAME, game_args(data.path(), {"--seed", std::to_string(round * 2 + 1), "--auto"}), scratch);
    const auto b = test::start(GAME, game_args(data.path(), {"--seed", std::to_string(round * 2 + 2), "--auto"}), scratch);
    for (const Played& r : {a.finish(), b.finish()}) {
      if (r.has("享年 ")) ++endings;
      else EXPECT_TRUE(r.err.find("存档目录正被另一个仙路进程使用") != std::string::npos) << r.out << r.err;
    }
  }
  // A pair that overlaps gives one ending and one refusal, a pair that happens not to gives two,
  // so six rounds come to between 6 and 12.
  EXPECT_GE(endings, 6);
  // Equality catches a life lost when two games write one archive, and a life stored that was
  // never told.
  EXPECT_EQ(static_cast<int>(json::array_ref(archive_of(data.path()), "entries").size()), endings);
}

TEST(TerminalSimulator, AToldLifeShowsWhoItIsFirstAndTheHelpSaysHowBatchesStart) {
  test::TempDir data, scratch;
  const Played life = test::run(SIM, test::folder_args(data.path(), {"--life", "--seed", "7"}), scratch);
  ASSERT_EQ(life.exit_code, 0) << life.err;
  const std::size_t sheet = life.out.find("\n【");
  ASSERT_NE(sheet, std::string::npos);
  EXPECT_LT(sheet, life.out.find("\n—— "));
  EXPECT_NE(life.out.find("世家旁支", sheet), std::string::npos) << "the batch's own start";
  const Played help = test::run(SIM, {"--help"}, scratch);
  EXPECT_TRUE(help.has("每局以世家旁支出身、随机天赋开局"));
  EXPECT_TRUE(help.has("--dice"));
}

TEST(TerminalSimulator, SimulatedLivesWriteNoFileAndMakeNoFolder) {
  const std::vector<std::vector<std::string>> modes{
      {"--lives", "3", "--seed", "1", "--carry"}, {"--life", "--seed", "3"}, {"--story-check", "--lives", "1"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.front());
    test::TempDir root, scratch;
    // The path is inside root and is not created here, so its existence afterwards would show that
    // the simulator made it.
    const fs::path data = root.path() / "data";
    const Played r = test::run(SIM, test::folder_args(data, mode), scratch);
    // The story check answers 1 when its life breaks a story rule: a finding, not a failure to run.
    if (mode.front() == "--story-check") {
      EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.err;
      EXPECT_TRUE(r.has("叙事检查")) << r.out;
    } else {
      EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    EXPECT_TRUE(r.has("存档目录: 无（模拟只在内存中进行，不写文件）")) << r.out;
    EXPECT_FALSE(fs::exists(data)) << "no log, no profile, no folder";
  }
}

}  // namespace
}  // namespace xianlu
