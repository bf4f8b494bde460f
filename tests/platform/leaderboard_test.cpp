// The score codec and the leaderboard service: submissions with their
// waiting list and retry queue, rank queries, entry requests and the time
// limits, on a phone whose bridge is a fake singleton.

#include <gtest/gtest.h>

#include "core/log.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"

namespace xianlu {
namespace {

namespace Codec = LeaderboardScoreCodec;
using test::PlatformRig;

TEST(LeaderboardScoreCodec, ValuesBoardsAndItems) {
  struct Case {
    std::int64_t in;
    std::int64_t encoded;
  };
  // Both ends of the range are pinned: -5 becomes 0, 12000 becomes 9999, and 9999 itself passes
  // through unchanged.
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{37, 37}, Case{9999, 9999}, Case{12000, 9999}}) {
    EXPECT_EQ(Codec::encode_daohen(c.in), c.encoded) << c.in;
    // decode_daohen is fed the raw input, not the encoded one, so it has to clamp by itself: 12000
    // must come back as a count of 9999 here too.
    EXPECT_EQ(Codec::decode_daohen(c.in), (Json{{"count", c.encoded}})) << c.in;
  }
  // A tier outside 0 to 4 is pulled to the nearest end instead of indexing past the array: -1
  // gives board 0 and 9 gives board 4.
  EXPECT_EQ(Codec::board_for_tier(-1), Codec::NEW_TIER_BOARD_IDS[0]);
  EXPECT_EQ(Codec::board_for_tier(3), Codec::NEW_TIER_BOARD_IDS[3]);
  EXPECT_EQ(Codec::board_for_tier(9), Codec::NEW_TIER_BOARD_IDS[4]);
  // Both items carry the first argument, 42. The third argument picks the tier board, and the 999
  // in between reaches neither score.
  EXPECT_EQ(Codec::build_daohen_items(42, 999, 2),
            Json::array({Json{{"leaderboard_id", Codec::BOARD_DAOHEN_TOTAL}, {"score", 42}},
                         Json{{"leaderboard_id", Codec::NEW_TIER_BOARD_IDS[2]}, {"score", 42}}}));
  EXPECT_EQ(Codec::build_ending_item(-3), (Json{{"leaderboard_id", Codec::BOARD_ENDING_SCORE}, {"score", 0}}));
  // Every id has the platform's length; this build's ids are stand-ins.
  for (const char* id : {Codec::BOARD_DAOHEN_TOTAL, Codec::BOARD_ENDING_SCORE}) EXPECT_EQ(std::string(id).size(), 18u);
  for (const char* id : Codec::NEW_TIER_BOARD_IDS) EXPECT_EQ(std::string(id).size(), 18u);
  EXPECT_TRUE(Codec::has_placeholder_board_ids());
}

// A phone with consent, credentials and a signal-mode bridge whose cached
// account waits in COMPLIANCE_CHECKING until the test lets it pass.
struct BoardRig : PlatformRig {
  // The order matters: the singleton, both files and the answers must be in place before start()
  // runs, because the service may read them from then on.
  BoardRig() {
    with_singleton();
    dirs.write_consent(test::CONSENT_V4);
    dirs.write_local(test::CONFIGURED);
    singleton.answers["initialize"] = Json{{"ok", true}};
    singleton.answers["get_current_account"] = Json{{"openId", "player-open-1"}};
    singleton.answers["start_compliance"] = Json{{"ok", true}};
    // The answer is looked up at call time through this, so a test can change submit_answer
    // halfway and the next call sees it. The lambda also ties the rig to the address where it was
    // built.
    singleton.answer_fn["leaderboard_submit"] = [this](const Json&) { return submit_answer; };
    singleton.answer_fn["leaderboard_my_rank"] = [this](const Json&) { return rank_answer; };
    tap = &make();
    tap->start();
    saves = std::make_unique<SaveManager>(dirs.data.path());
  }
  // Built on the first call, later calls return the same object. This lets a test write a profile
  // or bring the account to READY before the leaderboard service exists.
  LeaderboardService& service() {
    if (!boards) boards = std::make_unique<LeaderboardService>(*tap, *saves);
    return *boards;
  }
  void ready() { singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}}); }
  // The fake's emit runs its handlers directly, so a test can check the effect of a receipt on the
  // very next line without stepping a frame.
  void receipt(const Json& r) { singleton.emit("leaderboard_result", r); }
  // The lists handed to the bridge, parsed back from their JSON text.
  std::vector<Json> submissions() const {
    std::vector<Json> out;
    // The fake records a call before it answers, so a refused submission is in this list as well.
    // Counts of submissions therefore mean attempts, not accepted lists.
    for (const auto& c : singleton.calls)
      if (c.method == "leaderboard_submit") out.push_back(Json::parse(c.args[0].get<std::string>()));
    return out;
  }
  // Lights the first count rows of the real definitions, so count must not exceed their number.
  // The points are written as given and need not match the nodes. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void lit_marks(int count, std::int64_t points) {
    Json profile = saves->profile_store().get_user_profile();
    Json nodes = Json::object();
    const Json& rows = DaoMarkDefinitions::NODES();
    for (int i = 0; i < count; ++i) {
      const std::string id = json::get_string(rows[i], "id");
      nodes[id] = Json{{"id", id}};
    }
    profile["dao_marks"]["nodes"] = nodes;
    profile["dao_marks"]["total_points"] = points;
    ASSERT_TRUE(saves->profile_store().save_user_profile(profile));
  }

  Json submit_answer = Json{{"ok", true}};
  Json rank_answer = Json{{"ok", true}};
  // Hides the owning pointer of the same name in PlatformRig. The base keeps ownership, and this
  // one only points at the service that make() built.
  TapTapService* tap = nullptr;
  std::unique_ptr<SaveManager> saves;
  // Declared last so that it is destroyed first, before the save manager and the TapTap service it
  // was constructed with.
  std::unique_ptr<LeaderboardService> boards;
};

Json item(const char* board, std::int64_t score) { return Json{{"leaderboard_id", board}, {"score", score}}; }

TEST(LeaderboardSubmit, CountsReachTheTotalAndTierBoardsClamped) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  // A count of 0 is sent as 1, unlike in the codec, where 0 stays 0.
  lb.submit_daohen(0, 0);
  // Without this receipt the first list would still be in flight, and the next one would go to the
  // waiting list instead of the bridge.
  rig.receipt(Json{{"op", "submit"}, {"ok", true}});
  lb.submit_daohen(12000, 5);
  const std::vector<Json> sent = rig.submissions();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 1), item(Codec::NEW_TIER_BOARD_IDS[0], 1)}));
  // Count and tier are limited separately: 12000 becomes 9999, and tier 5 lands on the last tier
  // board, index 4.
  EXPECT_EQ(sent[1], Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 9999), item(Codec::NEW_TIER_BOARD_IDS[4], 9999)}));
  lb.submit_ending_score(-7);
  EXPECT_EQ(lb.waiting_size(), 1u) << "the ending score waits for the receipt in flight";
}

TEST(LeaderboardSubmit, TheSecondWaitsForTheFirstReceipt) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  lb.submit_daohen(5, 0);
  lb.submit_daohen(6, 0);
  EXPECT_EQ(rig.submissions().size(), 1u);
  // The waiting list counts items, not calls: one count submission is two items, one for the total
  // board and one for the tier board.
  EXPECT_EQ(lb.waiting_size(), 2u);
  // A failed receipt keeps the waiting list and queues the failed items.
  rig.receipt(Json{{"op", "submit"}, {"ok", false}, {"code", "E_NET"}});
  // A failure frees the slot but does not send the waiting list, so the bridge has still seen one
  // call. The two 6s wait while the two 5s move to the retry queue.
  EXPECT_EQ(rig.submissions().size(), 1u);
  EXPECT_EQ(lb.waiting_size(), 2u);
  EXPECT_EQ(lb.retry_queue_size(), 2u);
  EXPECT_NE(lb.get_diagnostics_lines()[2].find("回执失败"), std::string::npos);
  // A later success sends the whole waiting list as one list.
  lb.submit_ending_score(88);
  EXPECT_EQ(rig.submissions().size(), 2u);
  rig.receipt(Json{{"op", "submit"}, {"ok", true}});
  ASSERT_EQ(rig.submissions().size(), 3u);
  // Just the waiting 6s go out. The failed 5s are not sent by this receipt, since the retry queue
  // is flushed separately, on READY.
  EXPECT_EQ(rig.submissions()[2],
            Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 6), item(Codec::NEW_TIER_BOARD_IDS[0], 6)}));
  EXPECT_EQ(lb.waiting_size(), 0u);
}

TEST(LeaderboardSubmit, RetryQueueKeepsTheBestScorePerBoard) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  // A synchronous refusal leaves nothing in flight, so each of the following submissions reaches
  // the bridge and is refused in its own right.
  rig.submit_answer = Json{{"ok", false}, {"code", "E_NET"}};
  lb.submit_ending_score(40);
  lb.submit_ending_score(35);
  // The later 35 does not replace the better 40, and the board keeps a single entry. Below, 41
  // does replace it.
  EXPECT_EQ(lb.retry_queue(), Json::array({item(Codec::BOARD_ENDING_SCORE, 40)}));
  lb.submit_ending_score(41);
  EXPECT_EQ(lb.retry_queue(), Json::array({item(Codec::BOARD_ENDING_SCORE, 41)}));
  EXPECT_NE(lb.get_diagnostics_lines()[2].find("同步拒绝｜" + std::string(Codec::BOARD_ENDING_SCORE) + "=41｜"),
            std::string::npos);
  // A refusal that cannot heal by retrying is dropped.
  rig.submit_answer = Json{{"ok", false}, {"code", "leaderboard_bridge_missing"}};
  lb.submit_daohen(3, 0);
  // The queue still holds just the ending score: neither of the two items from submit_daohen was
  // added.
  EXPECT_EQ(lb.retry_queue_size(), 1u);

  // At most 32 boards wait; the oldest goes first.
  rig.submit_answer = Json{{"ok", false}, {"code", "E_NET"}};
  Json many = Json::array();
  // The temporary string lives until the end of the statement, and item copies its text into the
  // JSON, so the pointer does not dangle.
  for (int i = 0; i < 40; ++i) many.push_back(item(("board" + std::to_string(i)).c_str(), i));
  // Goes below the public calls to hand over 40 different boards at once. With the ending score
  // already queued that makes 41, so nine must go: the ending score and board0 to board7.
  lb._submit_items(many);
  const Json queue = lb.retry_queue();
  ASSERT_EQ(queue.size(), 32u);
  EXPECT_EQ(queue.back()["leaderboard_id"], "board39");
}

TEST(LeaderboardSubmit, ReadyFlushesEveryTimeAndResubmitsTheProfileOnce) {
  BoardRig rig;
  // Written before the service is built. The five nodes become the resubmitted score of 5, and the
  // 60 points appear in no item.
  rig.lit_marks(5, 60);
  LeaderboardService& lb = rig.service();
  rig.submit_answer = Json{{"ok", false}, {"code", "E_NET"}};
  lb.submit_ending_score(40);
  ASSERT_EQ(lb.retry_queue_size(), 1u);
  // Switched before READY so that the flush is accepted and occupies the slot. A second refusal
  // would leave nothing for the profile's count to wait behind.
  rig.submit_answer = Json{{"ok", true}};

  rig.ready();
  ASSERT_EQ(rig.tap->get_auth_state(), "READY");
  ASSERT_EQ(rig.submissions().size(), 2u);
  EXPECT_EQ(rig.submissions()[1], Json::array({item(Codec::BOARD_ENDING_SCORE, 40)}));
  EXPECT_EQ(lb.waiting_size(), 2u) << "the profile's count waits behind the flush";
  rig.receipt(Json{{"op", "submit"}, {"ok", true}});
  ASSERT_EQ(rig.submissions().size(), 3u);
  EXPECT_EQ(rig.submissions()[2],
            Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 5), item(Codec::NEW_TIER_BOARD_IDS[0], 5)}));
  // Closes the resubmission, so that the ending score below is handed to the bridge instead of
  // joining the waiting list.
  rig.receipt(Json{{"op", "submit"}, {"ok", true}});

  rig.submit_answer = Json{{"ok", false}, {"code", "E_NET"}};
  lb.submit_ending_score(50);
  rig.submit_answer = Json{{"ok", true}};
  rig.ready();
  // Three lists so far, then the refused 50 and its flush make five. A repeated profile
  // resubmission would show up as waiting items behind that flush.
  ASSERT_EQ(rig.submissions().size(), 5u);
  EXPECT_EQ(rig.submissions()[4], Json::array({item(Codec::BOARD_ENDING_SCORE, 50)}));
  EXPECT_EQ(lb.waiting_size(), 0u) << "no second resubmission";
}

TEST(LeaderboardSubmit, AServiceStartedAfterReadyResubmitsAtOnce) {
  BoardRig rig;
  rig.lit_marks(40, 90);
  // The READY change is over before the service exists, so it cannot learn of it from a signal and
  // has to look at the current state when it is constructed.
  rig.ready();
  ASSERT_EQ(rig.tap->get_auth_state(), "READY");
  rig.service();
  ASSERT_EQ(rig.submissions().size(), 1u);
  EXPECT_EQ(rig.submissions()[0],
            Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 40), item(Codec::NEW_TIER_BOARD_IDS[1], 40)}));
}

TEST(LeaderboardSubmit, AReceiptThatNeverComesFreesTheQueueAfterTenSeconds) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  lb.submit_ending_score(70);
  lb.submit_daohen(9, 0);
  // The frame time adds up across calls: 9.9 s is still within the limit, and the 0.2 s below
  // brings it to 10.1 s.
  lb.process_frame(9.9);
  EXPECT_TRUE(lb.submission_in_flight());
  LogCapture cap;
  lb.process_frame(0.2);
  // The one frame does two things: the unanswered item moves to the retry queue, and the waiting
  // count goes out and takes the slot, with a fresh receipt to wait for.
  EXPECT_EQ(lb.retry_queue(), Json::array({item(Codec::BOARD_ENDING_SCORE, 70)}));
  ASSERT_EQ(rig.submissions().size(), 2u);
  EXPECT_EQ(rig.submissions()[1],
            Json::array({item(Codec::BOARD_DAOHEN_TOTAL, 9), item(Codec::NEW_TIER_BOARD_IDS[0], 9)}));
  EXPECT_TRUE(lb.submission_in_flight());
  EXPECT_EQ(lb.waiting_size(), 0u);
  EXPECT_TRUE(cap.contains("[LeaderboardDiag] op=submit timeout"));
}

TEST(LeaderboardRank, OneQueryAtATimeAnsweredExactlyOnce) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  std::vector<std::pair<std::string, int>> states;
  lb.daohen_rank_state.connect([&](const std::string& b, int r) { states.emplace_back(b, r); });
  const std::string total = Codec::BOARD_DAOHEN_TOTAL, tier = Codec::NEW_TIER_BOARD_IDS[1];

  // An empty object means nothing is cached yet; the rank itself arrives later through
  // daohen_rank_state.
  EXPECT_EQ(lb.fetch_my_rank(total), Json::object());
  EXPECT_EQ(lb.fetch_my_rank(tier), Json::object());
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], std::make_pair(tier, -1)) << "another query was in flight";
  EXPECT_EQ(rig.singleton.count_calls("leaderboard_my_rank"), 1);
  EXPECT_EQ(rig.singleton.calls.back().args, Json::array({total, "PUBLIC", ""}));

  // A receipt naming another board is not this query's answer.
  rig.receipt(Json{{"op", "my_rank"}, {"ok", true}, {"leaderboard_id", tier},
                   {"response", {{"current_user_score", {{"rank", 3}, {"score", 8}}}}}});
  EXPECT_EQ(states.size(), 1u);
  // A receipt that names no board is taken as the answer to the query in flight, here the total
  // board.
  rig.receipt(Json{{"op", "my_rank"}, {"ok", true}, {"response", {{"current_user_score", {{"rank", 0}, {"score", 12}}}}}});
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1], std::make_pair(total, 0));
  EXPECT_EQ(lb.get_cached_rank(total), (Json{{"rank", 0}, {"score", 12}}));
  // The hit is handed back as the return value alone. No signal follows, so a caller must use what
  // it gets here.
  EXPECT_EQ(lb.fetch_my_rank(total), (Json{{"rank", 0}, {"score", 12}}));
  EXPECT_EQ(rig.singleton.count_calls("leaderboard_my_rank"), 1) << "a cache hit asks nothing";
  EXPECT_EQ(states.size(), 2u);

  // Ranked, unranked, failed receipts.
  struct Case {
    Json receipt;
    int rank;
  };
  // Rank 0 stands for a successful answer without a placing, even if the score or the whole
  // response is absent. -1 is kept for a query that failed.
  const Case cases[] = {
      {Json{{"op", "my_rank"}, {"ok", true}, {"response", {{"current_user_score", {{"rank", 7}, {"score", 30}}}}}}, 7},
      {Json{{"op", "my_rank"}, {"ok", true}, {"response", {{"current_user_score", Json::object()}}}}, 0},
      {Json{{"op", "my_rank"}, {"ok", true}}, 0},
      {Json{{"op", "my_rank"}, {"ok", false}, {"code", "E"}}, -1},
  };
  for (const Case& c : cases) {
    // Without an argument this clears all boards. A rank cached by the previous round would
    // otherwise answer the fetch, and the receipt would find no query.
    lb.invalidate_rank_cache();
    lb.fetch_my_rank(tier);
    rig.receipt(c.receipt);
    EXPECT_EQ(states.back(), std::make_pair(tier, c.rank)) << c.receipt.dump();
  }

  // No receipt within 10 s: -1; a late receipt finds no query and is ignored.
  lb.invalidate_rank_cache(tier);
  lb.fetch_my_rank(tier);
  const std::size_t before = states.size();
  // Exactly 10.0 s is already enough, so the limit is inclusive.
  lb.process_frame(10.0);
  ASSERT_EQ(states.size(), before + 1);
  EXPECT_EQ(states.back(), std::make_pair(tier, -1));
  EXPECT_EQ(lb.get_diagnostics_lines()[3], "最近名次查询：timeout（10.0s 无回执）｜board=" + tier);
  rig.receipt(Json{{"op", "my_rank"}, {"ok", true}, {"response", {{"current_user_score", {{"rank", 2}, {"score", 1}}}}}});
  EXPECT_EQ(states.size(), before + 1);
  EXPECT_EQ(lb.get_cached_rank(tier), Json::object());

  // A refused query answers -1 at once.
  rig.rank_answer = Json{{"ok", false}, {"code", "E_SYNC"}};
  lb.fetch_my_rank(tier);
  EXPECT_EQ(states.back(), std::make_pair(tier, -1));
  // The timeout and this refusal make two signals; the late receipt added none.
  EXPECT_EQ(states.size(), before + 2);
}

TEST(LeaderboardEntries, OneRequestAtATimeInTheOrderAsked) {
  BoardRig rig;
  LeaderboardService& lb = rig.service();
  std::vector<std::pair<std::string, Json>> loaded;
  lb.board_entries_loaded.connect([&](const std::string& b, const Json& e) { loaded.emplace_back(b, e); });
  int asked = 0;
  // Covers top-entry requests only. Centered ones use another bridge method for which no answer is
  // set, so the fake returns null, yet the request stays in flight until its receipt.
  rig.singleton.answer_fn["leaderboard_scores"] = [&](const Json& args) {
    ++asked;
    return args[0] == "b" ? Json{{"ok", false}, {"code", "E_SYNC"}} : Json{{"ok", true}};
  };
  lb.fetch_top_entries("a");
  lb.fetch_top_entries("b");
  lb.fetch_centered_entries("c", 5);
  EXPECT_EQ(asked, 1);
  const Json rows = Json::array({Json{{"rank", 1}, {"name", "青衫客"}, {"score", 77}}});
  rig.receipt(Json{{"op", "scores"}, {"ok", true}, {"response", {{"scores", rows}}}});
  // "b" is refused at once and dropped without a signal; "c" goes out.
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(rig.singleton.calls.back().method, "leaderboard_centered");
  EXPECT_EQ(rig.singleton.calls.back().args, Json::array({"c", "PUBLIC", "", 5}));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], std::make_pair(std::string("a"), rows));
  // A response that is not an object ends the request without a signal, and only the diagnostic
  // line tells of it.
  rig.receipt(Json{{"op", "centered"}, {"ok", true}, {"response", "text"}});
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(lb.get_diagnostics_lines()[4], "最近明细拉取：回执异常（response 非字典）｜board=c · 明细队列 0 项");

  // A head without a receipt is dropped after 10 s and the next goes out.
  lb.fetch_top_entries("d");
  lb.fetch_top_entries("e");
  lb.process_frame(10.0);
  EXPECT_EQ(rig.singleton.calls.back().args[0], "e");
  rig.receipt(Json{{"op", "scores"}, {"ok", true}, {"response", Json::object()}});
  ASSERT_EQ(loaded.size(), 2u);
  // An object without scores still counts as an answer and emits an empty list, unlike the text
  // response above.
  EXPECT_EQ(loaded[1], std::make_pair(std::string("e"), Json::array()));
}

TEST(LeaderboardDesktop, NothingConnectedEverythingRefusedAndTheDiagnosticLines) {
  PlatformRig rig("Linux");
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  SaveManager saves(rig.dirs.data.path());
  LeaderboardService lb(tap, saves);
  // Taken before any call, so the last four lines show their idle texts. The submit value reads 1
  // although no node is lit, the same floor that submit_daohen applies.
  EXPECT_EQ(lb.get_diagnostics_lines(),
            (std::vector<std::string>{
                "道痕 0/" + std::to_string(DaoMarkDefinitions::NODES().size()) + " 节点 · 道点 0/" +
                    std::to_string(DaoMarkDefinitions::get_total_possible_points()) + " · 档位 0（" +
                    DaoMarkTierRules::tier_key_for_total(0) + "）",
                "本次提交值 1（数量直计，cap 9999）· 档榜 " + std::string(Codec::NEW_TIER_BOARD_IDS[0]) + " · 总榜 " +
                    Codec::BOARD_DAOHEN_TOTAL,
                "最近提交：（本会话未提交）", "最近名次查询：（本会话未查询）", "最近明细拉取：（本会话未拉明细） · 明细队列 0 项",
                "在途名次查询：无 · 补发队列 0 项 · 名次缓存 0 榜 · 提交在途 false"}));
  int ranks = 0, entries = 0;
  lb.daohen_rank_state.connect([&](const std::string&, int r) { ranks += r == -1; });
  lb.board_entries_loaded.connect([&](const std::string&, const Json&) { ++entries; });
  lb.submit_daohen(4, 10);
  // The desktop refusal is not kept for a retry, and it leaves no submission in flight.
  EXPECT_EQ(lb.retry_queue_size(), 0u);
  EXPECT_FALSE(lb.submission_in_flight());
  lb.fetch_my_rank(Codec::BOARD_DAOHEN_TOTAL);
  lb.fetch_top_entries(Codec::BOARD_DAOHEN_TOTAL);
  EXPECT_EQ(ranks, 1);
  // A refused rank query reports -1, while a refused entries request stays silent.
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(lb.open_official_board(Codec::BOARD_DAOHEN_TOTAL)["code"], "leaderboard_unavailable_desktop");
  // Not connected: a READY or a result changes nothing.
  tap.leaderboard_result.emit(Json{{"op", "submit"}, {"ok", true}});
  EXPECT_NE(lb.get_diagnostics_lines()[2].find("同步拒绝"), std::string::npos);
}

}  // namespace
}  // namespace xianlu
