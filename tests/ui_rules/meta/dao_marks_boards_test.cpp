// The same-tier rank of the Dao marks screen and the leaderboard overlay's
// session, on a phone whose platform bridge is the fake of tests/platform.

#include <gtest/gtest.h>

#include "dao_marks/dao_mark_definitions.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "ui_rules/meta/dao_mark_board_session.h"
#include "ui_rules/meta/same_tier_rank.h"

namespace xianlu {
namespace {

namespace Codec = LeaderboardScoreCodec;

// A phone with consent and a signal-mode bridge; ready() lets the login pass.
struct BoardPhone : test::PlatformRig {
  // The consent and configuration files are written and the bridge answers set before start(), so
  // the service finds them when it starts. The save manager comes before the leaderboard service,
  // which is built on both.
  BoardPhone() {
    with_singleton();
    dirs.write_consent(test::CONSENT_V4);
    dirs.write_local(test::CONFIGURED);
    singleton.answers["initialize"] = Json{{"ok", true}};
    singleton.answers["get_current_account"] = Json{{"openId", "p-1"}, {"nickname", "沈砚"}};
    singleton.answers["start_compliance"] = Json{{"ok", true}};
    // These answers merely accept the call. The results arrive later as signals, which the tests
    // send through rank_answer and scores_answer, so a test decides when a query completes.
    for (const char* m : {"leaderboard_my_rank", "leaderboard_scores", "leaderboard_open", "leaderboard_submit"})
      singleton.answers[m] = Json{{"ok", true}};
    tap = &make();
    tap->start();
    saves = std::make_unique<SaveManager>(dirs.data.path());
    boards = std::make_unique<LeaderboardService>(*tap, *saves);
  }
  // May be sent more than once; the tests use a repeat to show that a second success does not
  // count as a new login.
  void ready() { singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}}); }
  // The platform answers the rank query in flight.
  void rank_answer(const std::string& board, std::int64_t rank) {
    // A rank of 0 or less sends an empty response, which is how a player without a place on the
    // board is played out; the widgets then read 未上榜.
    Json response = rank > 0 ? Json{{"current_user_score", Json{{"rank", rank}, {"score", 40}}}} : Json::object();
    singleton.emit("leaderboard_result",
                   Json{{"op", "my_rank"}, {"ok", true}, {"leaderboard_id", board}, {"response", response}});
  }
  // Unlike rank_answer, this signal names no board, so a test sends it while the board it means is
  // the one last asked for.
  void scores_answer(const Json& scores) {
    singleton.emit("leaderboard_result", Json{{"op", "scores"}, {"ok", true}, {"response", Json{{"scores", scores}}}});
  }
  int rank_queries() const { return singleton.count_calls("leaderboard_my_rank"); }

  TapTapService* tap = nullptr;
  // Declared before boards so that it is destroyed after it; the service was constructed on this
  // object.
  std::unique_ptr<SaveManager> saves;
  std::unique_ptr<LeaderboardService> boards;
};

TEST(SameTierRank, ShowsTheAnswerForItsOwnBoardOnly) {
  BoardPhone phone;
  phone.ready();
  SameTierRank rank(*phone.boards, *phone.tap);
  int changes = 0;
  rank.changed = [&] { ++changes; };
  // The query is accepted but not answered yet, so the label holds its placeholder.
  rank.refresh(0);
  EXPECT_EQ(rank.label(), "--");
  EXPECT_EQ(rank.board(), Codec::board_for_tier(0));
  // The lit count moved up a tier: the old board's answer is ignored.
  rank.refresh(1);
  // Emits on the service's own signal and skips the bridge, so the board id and the state can be
  // chosen freely.
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(0), 12);
  EXPECT_EQ(rank.label(), "--");
  // A failed query is for the right board but still leaves the placeholder, while unranked is a
  // real answer with its own text.
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(1), LeaderboardService::RANK_STATE_FAILED);
  EXPECT_EQ(rank.label(), "--");
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(1), LeaderboardService::RANK_STATE_UNRANKED);
  EXPECT_EQ(rank.label(), "未上榜");
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(1), 7);
  EXPECT_EQ(rank.label(), "7");
  // Two matches the label's two moves, from -- to 未上榜 and from there to 7. The ignored answer and
  // the failure cause no redraw.
  EXPECT_EQ(changes, 2);
}

TEST(SameTierRank, ACachedRankShowsAtOnceAndALoginDuringTheVisitAsksAgainOnce) {
  BoardPhone phone;
  {
    // Entering while logged in: the platform's READY again is not a new login.
    phone.ready();
    // Lives in its own block so that it is gone before the later visit is built.
    SameTierRank rank(*phone.boards, *phone.tap);
    rank.refresh(0);
    phone.rank_answer(Codec::board_for_tier(0), 5);
    EXPECT_EQ(rank.label(), "5");
    const int asked = phone.rank_queries();
    phone.ready();
    EXPECT_EQ(phone.rank_queries(), asked);
    EXPECT_EQ(rank.label(), "5");
  }
  // A later visit shows the cached rank without asking.
  const int before = phone.rank_queries();
  // A new object on the same service: the rank 5 can only come from what the service kept, since
  // the first widget no longer exists.
  SameTierRank again(*phone.boards, *phone.tap);
  again.refresh(0);
  EXPECT_EQ(again.label(), "5");
  EXPECT_EQ(phone.rank_queries(), before);
}

TEST(SameTierRank, TheFirstLoginWhileShownDropsTheCacheAndAsksAgain) {
  BoardPhone phone;  // not ready yet: the query is refused and fails at once
  SameTierRank rank(*phone.boards, *phone.tap);
  rank.refresh(2);
  EXPECT_EQ(rank.label(), "--");
  EXPECT_FALSE(rank.queried_after_login());
  // The login arrives while the widget is shown, so it asks a second time by itself; no refresh
  // call is needed.
  phone.ready();
  EXPECT_TRUE(rank.queried_after_login());
  phone.rank_answer(Codec::board_for_tier(2), 3);
  EXPECT_EQ(rank.label(), "3");
  const int asked = phone.rank_queries();
  phone.ready();  // later READYs do nothing
  EXPECT_EQ(phone.rank_queries(), asked);

  BoardPhone hidden;
  SameTierRank off_screen(*hidden.boards, *hidden.tap);
  off_screen.refresh(0);
  // Hidden before the login arrives, so the login must not trigger a query for a label nobody
  // sees.
  off_screen.set_shown(false);
  hidden.ready();
  EXPECT_FALSE(off_screen.queried_after_login());
}

DaohenBoardSession::Options options(int tier, std::int64_t progress, std::int64_t points = 0) {
  DaohenBoardSession::Options o;
  o.tier_index = tier;
  o.my_progress = progress;
  o.my_points = points;
  return o;
}

TEST(DaohenBoardSession, TitlesTabsAndThePinnedLine) {
  BoardPhone phone;
  phone.ready();
  struct Case {
    int tier;
    const char* title;
  };
  // Tier 9 gets the title of tier 4: an index past the last tier is held at the last one.
  for (const Case& c : {Case{0, "道痕 · 初见仙缘"}, Case{4, "道痕 · 道御鸿蒙"}, Case{9, "道痕 · 道御鸿蒙"}}) {
    DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(c.tier, 0));
    EXPECT_EQ(s.title(), c.title);
  }
  // Progress 30 of 240 gives the 12.5% in the pinned line.
  DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(1, 30, 410));
  s.open();
  EXPECT_EQ(s.list_text(), "榜单加载中…");
  EXPECT_EQ(s.rank_line(), "同阶排名 --");
  EXPECT_EQ(s.pinned_text(), "同阶排名 -- · 沈砚 · 达成 30（12.5%）");
  EXPECT_FALSE(s.hint_visible());
  phone.rank_answer(Codec::board_for_tier(1), 0);
  EXPECT_EQ(s.rank_line(), "同阶排名 未上榜");
  // Unranked replaces the whole rank part, prefix included, while a number or -- keeps its prefix.
  EXPECT_EQ(s.pinned_text(), "未上榜 · 沈砚 · 达成 30（12.5%）");
  EXPECT_TRUE(s.hint_visible());
  EXPECT_EQ(s.hint(), "道痕在每次登录后自动上报 · 可点右上角刷新重查");

  // The ending tab: no archived life ends in "--", the best score otherwise.
  phone.scores_answer(Json::array());
  s.press_tab(DaohenBoardSession::TAB_ENDING);
  EXPECT_EQ(s.title(), "结局分榜");
  EXPECT_EQ(s.pinned_text(), "排名 -- · 沈砚 · 结局分 --");
  const Json lives = Json::array({Json{{"id", "a"}, {"ending", Json{{"score", 820}}}},
                                  Json{{"id", "b"}, {"ending", Json{{"score", 1430}}}}});
  // Saved while the tab is already open. The next pinned_text() shows the new best score without a
  // refresh, so the archive is read when the text is asked for. The higher of 820 and 1430 wins.
  ASSERT_TRUE(phone.saves->archive_store()._save_ending_archive(Json{{"version", SaveManager::ENDING_ARCHIVE_VERSION}, {"entries", lives}}));
  EXPECT_EQ(s.pinned_text(), "排名 -- · 沈砚 · 结局分 1430");
  phone.rank_answer(Codec::BOARD_ENDING_SCORE, 4);
  EXPECT_EQ(s.rank_line(), "排名 4");
  EXPECT_EQ(s.pinned_text(), "排名 4 · 沈砚 · 结局分 1430");
  // Switching back shows the state heard earlier for the tier board while it asks again.
  s.press_tab(DaohenBoardSession::TAB_TIER);
  EXPECT_EQ(s.rank_line(), "同阶排名 未上榜");
}

TEST(DaohenBoardSession, RowsOfAnAnswer) {
  BoardPhone phone;
  phone.ready();
  DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(0, 12, 300));
  s.open();
  Json scores = Json::array();
  // Sixty entries are more than the list takes. It stops after 50 places, and the broken third
  // entry drops out of those, which leaves 49 rows ending at rank 50.
  for (int i = 1; i <= 60; ++i) scores.push_back(Json{{"rank", i}, {"name", "道友" + std::to_string(i)}, {"score", i}});
  scores[2] = "not a record";
  scores[4] = Json{{"score", 12000}};  // no rank, no name
  // A name equal to the account's nickname marks the row as the player's own, and the negative
  // score tests the lower bound.
  scores[5] = Json{{"rank", 6}, {"name", "沈砚"}, {"score", -4}};
  phone.scores_answer(scores);
  ASSERT_TRUE(s.loading_done());
  const auto& rows = s.rows();
  ASSERT_EQ(rows.size(), 49u);
  // Row indexes run one behind the entries from here on: rows[2] is the fourth entry, rows[3] the
  // fifth and rows[4] the sixth.
  EXPECT_EQ(rows[2].rank, 4);  // the third entry used up its number
  EXPECT_EQ(rows[3].rank, 5);
  EXPECT_EQ(rows[3].name, "无名道友");
  // The score 12000 is held at 9999 and the bar at full; below, -4 is shown as 0 with an empty
  // bar.
  EXPECT_EQ(rows[3].score_text, "达成 9999");
  EXPECT_DOUBLE_EQ(rows[3].bar, 1.0);
  EXPECT_EQ(rows[4].score_text, "达成 0");
  EXPECT_DOUBLE_EQ(rows[4].bar, 0.0);
  EXPECT_TRUE(rows[4].own);
  // The points come from the session's options, not from the answer, so they can be shown on the
  // player's own row alone.
  EXPECT_EQ(rows[4].points_text, "道点 300");
  EXPECT_FALSE(rows[0].own || rows[0].points_visible);
  EXPECT_EQ(rows[0].rank_color, "#FFF0D68C");
  EXPECT_TRUE(rows[0].rank_outline);
  EXPECT_FALSE(rows[5].rank_outline);
  EXPECT_EQ(rows.back().rank, 50);
}

TEST(DaohenBoardSession, OwnRowsFollowTheRankState) {
  BoardPhone phone;
  phone.ready();
  // Two rows carry the player's nickname, so the name cannot settle which one is theirs.
  const Json scores = Json::array({Json{{"rank", 3}, {"name", "沈砚"}, {"score", 30}},
                                   Json{{"rank", 7}, {"name", "沈砚"}, {"score", 20}}});
  DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(0, 12));
  s.open();
  phone.rank_answer(Codec::board_for_tier(0), 0);
  phone.scores_answer(scores);
  // Unranked gives no number to compare, so the nickname decides and both rows count as own.
  EXPECT_TRUE(s.rows()[0].own && s.rows()[1].own);
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(0), 7);
  s.press_refresh();
  // Sent again after the refresh so that rank 7 is the state in force when the scores arrive. The
  // number then decides, and the row at rank 3 loses its mark despite the name.
  phone.boards->daohen_rank_state.emit(Codec::board_for_tier(0), 7);
  phone.scores_answer(scores);
  EXPECT_FALSE(s.rows()[0].own);
  EXPECT_TRUE(s.rows()[1].own);
  // The ending tab shows raw scores and no points line.
  s.press_tab(DaohenBoardSession::TAB_ENDING);
  phone.scores_answer(Json::array({Json{{"rank", 1}, {"name", "沈砚"}, {"score", 12000}}}));
  // The cap of 9999 seen on the tier board does not apply here.
  EXPECT_EQ(s.rows()[0].score_text, "结局分 12000");
  EXPECT_FALSE(s.rows()[0].bar_visible || s.rows()[0].points_visible);
}

TEST(DaohenBoardSession, LoadingTimeoutRefreshAndLateAnswers) {
  BoardPhone phone;
  phone.ready();
  DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(0, 0));
  s.open();
  const int asked = phone.singleton.count_calls("leaderboard_scores");
  s.press_refresh();  // while loading: nothing
  EXPECT_EQ(phone.singleton.count_calls("leaderboard_scores"), asked);
  // The waiting time adds up over calls: 9.9 s is still loading, and the next 0.1 s reaches the
  // limit of 10 s exactly.
  s.advance(9.9);
  EXPECT_FALSE(s.loading_done());
  s.advance(0.1);
  EXPECT_TRUE(s.loading_done());
  EXPECT_EQ(s.list_text(), "榜单暂时没有取回来 · 稍后再来");
  // A late answer still replaces the timeout text.
  phone.scores_answer(Json::array());
  EXPECT_EQ(s.list_text(), "本档还没有道友上榜");
  // Rows for a tab no longer shown are ignored.
  s.press_tab(DaohenBoardSession::TAB_TOTAL);
  phone.boards->board_entries_loaded.emit(Codec::board_for_tier(0), Json::array({Json{{"rank", 1}}}));
  EXPECT_FALSE(s.loading_done());
  EXPECT_TRUE(s.rows().empty());
  // After closing, answers change nothing.
  s.close();
  phone.boards->board_entries_loaded.emit(Codec::BOARD_DAOHEN_TOTAL, Json::array({Json{{"rank", 1}}}));
  EXPECT_TRUE(s.rows().empty());
}

TEST(DaohenBoardSession, TheFirstLoginWhileOpenRefreshesAndTheOfficialPageIsTheTotalBoard) {
  BoardPhone phone;
  DaohenBoardSession s(*phone.boards, *phone.tap, *phone.saves, options(0, 0));
  s.open();
  // Runs out the loading time before the login, so that a return to loading afterwards can only be
  // due to the login.
  s.advance(10);
  ASSERT_TRUE(s.loading_done());
  phone.ready();
  EXPECT_FALSE(s.loading_done());
  EXPECT_EQ(s.list_text(), "榜单加载中…");
  s.advance(10);
  phone.ready();
  EXPECT_TRUE(s.loading_done()) << "later READYs do not refresh";
  // The ending tab is chosen on purpose: the official page opens the total board whatever tab is
  // shown.
  s.press_tab(DaohenBoardSession::TAB_ENDING);
  s.open_official();
  ASSERT_FALSE(phone.singleton.calls.empty());
  const test::BridgeCall& last = phone.singleton.calls.back();
  EXPECT_EQ(last.method, "leaderboard_open");
  EXPECT_EQ(last.args[0], Codec::BOARD_DAOHEN_TOTAL);
  EXPECT_EQ(last.args[1], "PUBLIC");
}

}  // namespace
}  // namespace xianlu
