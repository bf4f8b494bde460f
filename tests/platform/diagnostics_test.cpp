// The version label, the log tail and the diagnostics report, and that no
// credential or account id reaches the log or the report.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/text.h"
#include "dao_marks/dao_mark_definitions.h"
#include "data/test_channel.h"
#include "platform/diagnostics_builder.h"
#include "platform/leaderboard_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {
namespace {

namespace Diag = DiagnosticsBuilder;

// Checks the text a player can paste when reporting a problem: the version label, the tail of the
// log, the assembled report and the blanking of credentials and account ids. The report tests
// build services over a temporary folder, pass pointers to them in a sources record, and compare
// the result line by line. The last test drives a whole phone login with marked values, then
// searches the log, the report and the public configuration for them.
TEST(DiagnosticsVersion, TrimmedDevWhenUnsetAndMarkedInATestBuild) {
  struct Case {
    const char* version;
    bool test_channel;
    const char* shown;
  };
  // Blanks are trimmed before the test for emptiness, so a version of two spaces counts as unset.
  // The test mark is added last and therefore follows "dev" as well.
  const Case cases[] = {
      {"", true, "dev（测试）"},
      {"", false, "dev"},
      {"  ", false, "dev"},
      {"1.4.2 ", false, "1.4.2"},
      {"\t1.4.2\n", true, "1.4.2（测试）"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Diag::display_version_for(c.version, c.test_channel), c.shown) << '"' << c.version << '"';
  // The form without arguments is compared with its own inputs, so the check holds in a test build
  // and in an ordinary one.
  EXPECT_EQ(Diag::display_version(), Diag::display_version_for(Diag::build_app_version(), TestChannel::active()));
}

// Counts from 0 and ends each line with a newline, so splitting the text gives one piece more than
// the count, the last one empty.
std::string numbered_lines(int count, const std::string& body = "line") {
  std::string text;
  for (int i = 0; i < count; ++i) text += body + std::to_string(i) + "\n";
  return text;
}

TEST(DiagnosticsLogTail, LastPiecesAndTheCharacterCap) {
  test::TempDir dir;
  EXPECT_EQ(Diag::_read_log_tail(dir / "logs/none.log"), "") << "no file, no tail";
  EXPECT_EQ(Diag::_read_log_tail(""), "");

  dir.write("ten.log", numbered_lines(10));
  EXPECT_EQ(Diag::_read_log_tail(dir / "ten.log"), numbered_lines(10)) << "a short log comes whole";

  // 1000 lines and a final newline: the last 150 pieces are 149 lines and the empty piece after the last newline.
  dir.write("long.log", numbered_lines(1000));
  // Splitting gives 1001 pieces, numbered 0 to 1000. The last 150 begin at piece 851, which is why
  // the first line kept is line851.
  const std::string tail = Diag::_read_log_tail(dir / "long.log");
  const std::vector<std::string> pieces = text::split(tail, "\n");
  ASSERT_EQ(pieces.size(), 150u);
  EXPECT_EQ(pieces.front(), "line851");
  EXPECT_EQ(pieces[148], "line999");
  EXPECT_EQ(pieces.back(), "");

  // 150 lines of 200 characters pass 24000 characters: the front is cut.
  std::string row;
  // The character takes three bytes in UTF-8, so a cap that counted bytes would keep far fewer
  // characters than the length checked below.
  for (int i = 0; i < 200; ++i) row += "道";
  std::string big;
  // Of the 161 pieces the last 150 are kept: 149 rows of 201 characters with their newlines, plus
  // the 4 of the final line, make 29953. That is over the cap, so the second limit has to act too.
  for (int i = 0; i < 160; ++i) big += row + "\n";
  big += "最后一行";
  dir.write("wide.log", big);
  const std::string cut = Diag::_read_log_tail(dir / "wide.log");
  EXPECT_EQ(text::length(cut), Diag::LOG_MAX_CHARS);
  // The end of the log survives the cut, since the newest lines matter most in a report.
  EXPECT_TRUE(cut.ends_with("\n最后一行"));
}

// A desktop program's services over a fresh data folder.
struct DesktopServices {
  explicit DesktopServices(bool consent) {
    // Consent has to be on disk before the services are built, because the platform service
    // already has its auth state once they exist.
    if (consent) data.write(TapTapService::PRIVACY_CONSENT_PATH, test::CONSENT_V4);
    services = std::make_unique<Services>(ServicesConfig{data.path(), test::repo_root()});
  }
  // The record borrows pointers from the services, and its counting function captures this object,
  // so it must not be used after this object is gone.
  DiagnosticsSources sources() {
    DiagnosticsSources s;
    s.game_state = &services->game_state();
    s.saves = &services->save_manager();
    s.platform = &services->taptap_service();
    s.leaderboards = &services->leaderboard_service();
    s.archived_life_count = [this] {
      return static_cast<std::int64_t>(services->save_manager().archive_store().get_archived_endings().size());
    };
    s.log_file = data.path() / LOG_FILE_PATH;
    // The padding is deliberate: the report is expected to show the version trimmed.
    s.app_version = " 2.0.1 ";
    s.os_name = "Linux";
    s.device_model = "Workbench";
    return s;
  }
  // Declared before the services, so it is destroyed after them and the folder outlives whatever
  // still uses it.
  test::TempDir data;
  std::unique_ptr<Services> services;
};

std::vector<std::string> report_lines(const DiagnosticsSources& s) {
  return text::split(Diag::build_diagnostics_text(s), "\n");
}

TEST(DiagnosticsReport, LinesInOrderWithoutAnAccountOrARun) {
  DesktopServices desk(false);
  Json profile = desk.services->save_manager().profile_store().get_user_profile();
  profile["meta_progression"]["reincarnation_sand"] = 321;
  // Two lit marks: the profile prices them from the catalogue.
  for (int i = 0; i < 2; ++i) {
    const std::string id = json::get_string(DaoMarkDefinitions::NODES()[i], "id");
    profile["dao_marks"]["nodes"][id] = Json{{"id", id}};
  }
  ASSERT_TRUE(desk.services->save_manager().profile_store().save_user_profile(profile));
  // The points are read back after saving, not written here as a number, so a change of prices in
  // the catalogue does not break the test.
  const std::int64_t points =
      json::get_int(desk.services->save_manager().profile_store().get_user_profile()["dao_marks"], "total_points");
  // Rules out an expected line with 0 points, which would also match a report that ignored the
  // marks.
  ASSERT_GT(points, 0);
  // A character held in memory is no run in progress without a run save.
  desk.services->game_state().start_new_game();
  ASSERT_FALSE(desk.services->save_manager().has_save());

  const std::vector<std::string> lines = report_lines(desk.sources());
  // Nine fixed lines, six leaderboard lines and the log heading make 16, so 17 asks for at least
  // one line of log.
  ASSERT_GE(lines.size(), 17u);
  EXPECT_EQ(lines[0], "—— Qorvath · 问题诊断 ——");
  EXPECT_EQ(lines[1], std::string("版本：2.0.1") + (TestChannel::active() ? "（测试）" : "") + "（" +
                          Diag::ENGINE_NAME + " 0.1.0）");
  EXPECT_EQ(lines[2], "设备：Linux / Workbench");
  EXPECT_EQ(lines[3], tfmt("存档：SAVE_VERSION 44 · 轮回沙 321 · 道点 %d · 归档 0 局", points));
  EXPECT_EQ(lines[4], "当前局面：无进行中局");
  EXPECT_EQ(lines[5], "云存档：未开启");
  EXPECT_EQ(lines[6], "TapTap：未登录");
  EXPECT_EQ(lines[7], "TapTap openID：未获取");
  EXPECT_EQ(lines[8], "—— 排行榜 ——");
  const std::vector<std::string> board = desk.services->leaderboard_service().get_diagnostics_lines();
  ASSERT_EQ(board.size(), 6u);
  // The leaderboard block starts right after its heading at index 8 and fills 9 to 14, which puts
  // the log heading at 15.
  for (std::size_t i = 0; i < board.size(); ++i) EXPECT_EQ(lines[9 + i], board[i]);
  // The game's own log follows: the platform's start-up lines are in it.
  EXPECT_EQ(lines[15], "—— 运行日志尾部 ——");
  EXPECT_NE(Diag::build_diagnostics_text(desk.sources()).find("TapTapDiag auth state=PRIVACY_REQUIRED"),
            std::string::npos);

  // Without a log file the report ends with the leaderboard lines.
  DiagnosticsSources no_log = desk.sources();
  // An empty path drops the heading along with the tail, leaving 9 + 6 = 15 lines.
  no_log.log_file.clear();
  const std::vector<std::string> short_lines = report_lines(no_log);
  ASSERT_EQ(short_lines.size(), 15u);
  EXPECT_EQ(short_lines.back(), board.back());
}

TEST(DiagnosticsReport, TheDesktopMockAccountAndALifeInProgress) {
  DesktopServices desk(true);
  ASSERT_EQ(desk.services->taptap_service().get_auth_state(), "READY");
  GameState& state = desk.services->game_state();
  state.start_new_game(Json{{"origin_id", "rural"}, {"talent_id", "danlinggen"}});
  // Saving is what turns the life into a run in progress; starting it in memory alone would leave
  // the report saying there is none.
  ASSERT_TRUE(desk.services->save_manager().save_current_game());

  DiagnosticsSources s = desk.sources();
  const std::vector<std::string> lines = report_lines(s);
  ASSERT_GE(lines.size(), 8u);
  const Json character = state.get_character();
  EXPECT_EQ(lines[4], tfmt("当前局面：出身 rural · %s · %s · %d 岁", json::get_string(character, "talent_id"),
                           state.get_realm_name(), state.get_age()));
  EXPECT_EQ(lines[6], "TapTap：已登录");
  EXPECT_EQ(lines[7], "TapTap openID：已获取") << "the id itself stays out of a pasted report";

  // The running program's report reads the same services and its log.
  const std::string whole = Diag::build_diagnostics_text();
  EXPECT_NE(whole.find("TapTap：已登录"), std::string::npos);
  EXPECT_NE(whole.find("—— 运行日志尾部 ——"), std::string::npos);
}

TEST(DiagnosticsSecrets, TheLogTailIsRedactedOfTokensAndAccountIds) {
  // Each line carries its values in another form: a key with an equals sign, quoted JSON, an
  // authorization header, an id in plain prose, and loose spacing around a colon.
  const std::string log = "login ok openId=player-open-42 name=行者\n"
                          "bridge {\"access_token\": \"tok-77aa\", \"kid\":\"k-9\", \"mac_key\": \"mk-1\"}\n"
                          "header Authorization: Bearer abc.def-123\n"
                          "cloud upload by player-union-42 done\n"
                          "玩家 token: t-55 ; user_id=u-3 & next";
  // The account ids are passed in because the one in the upload line has no key name before it, so
  // no pattern of keys could find it.
  const std::string out = Diag::_redact_log_text(log, {"player-open-42", "player-union-42", "id"});
  for (const char* secret : {"player-open-42", "tok-77aa", "k-9", "mk-1", "abc.def-123", "player-union-42", "t-55", "u-3"})
    EXPECT_EQ(out.find(secret), std::string::npos) << secret << "\n" << out;
  // What is no secret reads as before, and a too-short id blanks nothing.
  for (const char* kept : {"login ok openId=***", "name=行者", "Bearer ***", "cloud upload by *** done", "& next"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
  // Blanking must stay within a line. Had a match run over a newline, fewer than five pieces would
  // remain.
  EXPECT_EQ(text::split(out, "\n").size(), 5u);
}

TEST(DiagnosticsSecrets, NoCredentialOrAccountIdReachesTheLogOrTheReport) {
  const std::vector<std::string> secrets = {"cid-5e1d", "tok-77aa", "pub-key-c3", "media-key-9f", "player-open-42",
                                            "player-union-42"};
  // The capture begins before the rig is built, so lines logged during construction and start-up
  // are searched too.
  LogCapture cap;
  test::PlatformRig rig;
  rig.with_singleton();
  rig.dirs.write_consent(test::CONSENT_V4);
  rig.dirs.write_local(R"({"client_id": "cid-5e1d", "client_token": "tok-77aa", "client_public_key": "pub-key-c3",
                          "ad": {"media_key": "media-key-9f"}})");
  rig.singleton.answers["initialize"] = Json{{"ok", true}};
  rig.singleton.answers["get_current_account"] =
      Json{{"openId", "player-open-42"}, {"unionId", "player-union-42"}, {"name", "行者"}};
  rig.singleton.answers["start_compliance"] = Json{{"ok", true}};
  TapTapService& tap = rig.make();
  tap.start();
  rig.singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}});
  ASSERT_EQ(tap.get_auth_state(), "READY");
  // Withdrawing and granting consent again adds those paths to the captured log. The state needs a
  // second login result to be READY again.
  tap.set_privacy_consent_granted(false);
  tap.set_privacy_consent_granted(true);
  rig.singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}});
  ASSERT_EQ(tap.get_auth_state(), "READY");

  SaveManager saves(rig.dirs.data.path());
  LeaderboardService boards(tap, saves);
  DiagnosticsSources s;
  s.platform = &tap;
  s.saves = &saves;
  s.leaderboards = &boards;
  const std::string report = Diag::build_diagnostics_text(s);
  // The report did have an account to work from, so the absence of its id below means something.
  EXPECT_NE(report.find("TapTap openID：已获取"), std::string::npos);

  // The credentials did reach the bridge's initialise, and only there.
  ASSERT_GE(rig.singleton.count_calls("initialize"), 1);
  // The first recorded call is the initialise, and its argument holds the marked values. This
  // proves they were in play and could have leaked.
  const Json handed = rig.singleton.calls.front().args[0];
  EXPECT_EQ(handed["client_id"], "cid-5e1d");
  EXPECT_EQ(handed["ad"]["media_key"], "media-key-9f");
  const std::string public_config = tap.get_public_client_config().dump();

  // With nothing captured, each count below would be 0 and the search would prove nothing.
  ASSERT_FALSE(cap.lines().empty());
  for (const std::string& secret : secrets) {
    EXPECT_EQ(cap.count(secret), 0) << secret;
    EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    EXPECT_EQ(public_config.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace xianlu
