// Sand: charging a new life's paid choices all or nothing, grants under the
// cap and exempt ones, early unlocks, the developer clear and unlock, and
// the rewarded-ad flow with its daily counter and the grace after a close.

#include <gtest/gtest.h>

#include "archive/archive_support.h"
#include "core/log.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

using MPD = MetaProgressionDefinitions;

// A placement that counts towards the nine watches of a day, unlike ending_sand_double, which the
// daily test uses for contrast.
constexpr const char* SETUP_AD = "character_setup_sand";

// Records what the two ad signals carry. A credited watch arrives in granted; refusals, closes and
// failed grants arrive in results, so a test can tell the outcomes apart by which list grew.
class SandTest : public test::ArchiveFixture {
 protected:
  SandTest() {
    sm.sand().sand_ad_granted.connect([this](const Json& r) { granted.push_back(r); });
    sm.sand().sand_ad_result.connect([this](const Json& r) { results.push_back(r); });
  }
  // Writes through a read, change and save of the whole profile. A failed ASSERT_TRUE in here
  // leaves only this helper: the failure is recorded, but the calling test runs on.
  void set_stack(const std::string& target, std::int64_t layers) {
    Json p = sm.profile_store().get_user_profile();
    p["yize_stacks"][target] = layers;
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  }
  // The same route for keys under meta_progression; it lets a test plant the ad counter of an
  // earlier day.
  void set_meta(const std::string& key, const Json& value) {
    Json p = sm.profile_store().get_user_profile();
    p["meta_progression"][key] = value;
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  }
  // Builds a request in the form normalize_run_enable_requests gives out, so batches can be passed
  // to consume_run_enables directly.
  static Json content(const std::string& id, const std::string& category = "possession") {
    return Json{{"kind", "content"}, {"category", category}, {"content_id", id}};
  }
  std::vector<Json> granted, results;
};

TEST_F(SandTest, RequestsAreNormalisedBeforeCharging) {
  // Three of the six survive, in key order. a loses its outer blanks, b has 9 layers cut to 6, and
  // d, which has no kind, becomes content with its id read as content_id. The unknown target, the
  // empty feature id and the plain string are dropped.
  Json raw{{"a", {{"kind", " feature "}, {"feature_id", " origin_selection "}}},
           {"b", {{"kind", "yize_rent"}, {"target", "qi"}, {"layers", 9}}},
           {"c", {{"kind", "yize_rent"}, {"target", "moon"}, {"layers", 1}}},
           {"d", {{"category", "possession"}, {"id", "supreme_boiled_egg"}, {"slot", -3}}},
           {"e", {{"kind", "feature"}, {"feature_id", ""}}},
           {"f", "not a request"}};
  Json out = SandEconomy::normalize_run_enable_requests(raw);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], (Json{{"kind", "feature"}, {"feature_id", "origin_selection"}}));
  EXPECT_EQ(out[1], (Json{{"kind", "yize_rent"}, {"target", "qi"}, {"layers", 6}}));
  EXPECT_EQ(json::get_string(out[2], "kind"), "content");
  EXPECT_EQ(json::get_string(out[2], "content_id"), "supreme_boiled_egg");
  // The fallback of -1 makes a missing slot fail the test; with a fallback of 0 it would pass
  // unnoticed. The slot of -3 has been raised to 0.
  EXPECT_EQ(json::get_int(out[2], "slot", -1), 0);
}

TEST_F(SandTest, RentChargesOnlyTheLayersBelowTheLargestStack) {
  // The stack holds at most 6 layers. With 5 in place, a request for 3 has room for 1, and that
  // one layer costs 15.
  set_stack("qi", 5);
  Json r = sm.sand().consume_run_enables(Json::array({Json{{"kind", "yize_rent"}, {"target", "qi"}, {"layers", 3}}}));
  ASSERT_TRUE(json::get_bool(r, "ok"));
  EXPECT_EQ(json::get_int(r, "spent"), 15);
  // The answer lists what was really rented, 1 layer and not the 3 asked for, so a caller must go
  // by the returned requests.
  EXPECT_EQ(json::get_int(r["requests"][0], "layers"), 1);
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND - 15);
  EXPECT_EQ(json::get_int(sm.profile_store().get_user_profile()["yize_stacks"], "qi"), 6);
  auto spend = events.named("meta_spend");
  ASSERT_EQ(spend.size(), 1u);
  // A balance of 85 after paying 15 shows that a fresh profile starts with 100 sand.
  EXPECT_EQ(spend[0], (Json{{"item", "qi"}, {"category", "yize_rent"}, {"cost_sand", 15}, {"balance_after", 85}}));

  // At 6 layers nothing is left to rent. That is a success with no cost and an empty list, not an
  // error.
  Json full =
      sm.sand().consume_run_enables(Json::array({Json{{"kind", "yize_rent"}, {"target", "qi"}, {"layers", 3}}}));
  EXPECT_TRUE(json::get_bool(full, "ok"));
  EXPECT_EQ(json::get_int(full, "spent"), 0);
  EXPECT_EQ(full["requests"], Json::array());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND - 15);
}

TEST_F(SandTest, BatchesAreAllOrNothing) {
  // One batch and its expected outcome. A row whose spent is 55 takes a branch of its own in the
  // loop, where ok and error are not read.
  struct Case {
    const char* what;
    Json requests;
    bool ok;
    const char* error;
    std::int64_t spent;
  };
  // Repeats are refused only for content that has a price: none and the free sword pass twice at a
  // cost of 0. The locked content stands second, so a charge made for the first item before the
  // second is checked would show up in the balance.
  const std::vector<Case> cases = {
      {"one priced possession", Json::array({content("supreme_boiled_egg")}), true, "", 25},
      {"the same priced possession twice", Json::array({content("supreme_boiled_egg"), content("supreme_boiled_egg")}),
       false, "同一所持不能重复启用", 0},
      {"none twice", Json::array({content("none"), content("none")}), true, "", 0},
      {"a free possession twice", Json::array({content("peachwood_sword"), content("peachwood_sword")}), true, "", 0},
      {"a locked content after an affordable one",
       Json::array({content("supreme_boiled_egg"), content("qi_gathering_amber")}), false, "道痕进度不足", 0},
      {"a locked feature", Json::array({Json{{"kind", "feature"}, {"feature_id", "origin_selection"}}}), false,
       "道痕进度不足", 0},
      {"more than the balance", Json::array({content("supreme_boiled_egg"), content("pill_fire_ember")}), true, "", 55},
  };
  for (const Case& c : cases) {
    // The last batch gets 40 sand, enough for either item alone (25 or 30) but not for both. The
    // other rows start from 100.
    set_balance(c.spent == 55 ? 40 : 100);
    const std::int64_t before = balance();
    Json r = sm.sand().consume_run_enables(c.requests);
    if (c.spent == 55) {  // 25 + 30 against 40
      EXPECT_FALSE(json::get_bool(r, "ok")) << c.what;
      EXPECT_EQ(json::get_string(r, "error"), "轮回沙不足") << c.what;
      // The first item would have been affordable, so an unchanged balance shows that the batch is
      // not paid in part.
      EXPECT_EQ(balance(), before) << c.what;
      continue;
    }
    EXPECT_EQ(json::get_bool(r, "ok"), c.ok) << c.what;
    EXPECT_EQ(json::get_string(r, "error"), c.error) << c.what;
    if (!c.ok) {
      // A refusal is also left as the manager's last error, for callers that look there and not at
      // the answer.
      EXPECT_EQ(sm.get_last_error(), c.error) << c.what;
    }
    EXPECT_EQ(json::get_int(r, "spent"), c.spent) << c.what;
    // Refused rows have a spent of 0, so this one line also checks that a refusal costs nothing.
    EXPECT_EQ(balance(), before - c.spent) << c.what;
  }
}

TEST_F(SandTest, GrantsStopAtTheCapUnlessExempt) {
  // An amount of 0 grants nothing, and its short answer has no source key.
  EXPECT_EQ(sm.sand().grant_reincarnation_sand(0, "about_page")["granted"], 0);
  EXPECT_FALSE(sm.sand().grant_reincarnation_sand(0, "about_page").contains("source"));

  set_balance(MPD::REINCARNATION_SAND_CAP - 10);
  // The last argument exempts the grant from the cap: 2990 + 40 gives 3030, and the answer does
  // not call it capped.
  Json refund = sm.sand().grant_reincarnation_sand(40, "start_failed_refund", true);
  EXPECT_EQ(refund["granted"], 40);
  EXPECT_EQ(refund["capped"], false);
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP + 30);
  EXPECT_TRUE(sm.sand().is_sand_storage_capped());

  // Above the cap an ordinary grant succeeds with 0 credited. It must not pull the balance of 3030
  // back down to 3000 either.
  Json ordinary = sm.sand().grant_reincarnation_sand(15, "update_log");
  EXPECT_TRUE(json::get_bool(ordinary, "ok"));
  EXPECT_EQ(ordinary["granted"], 0);
  EXPECT_EQ(ordinary["capped"], true);
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP + 30);

  // A full store refuses the ad before it is requested, so nobody watches one for nothing. The
  // refusal is both returned and sent through the result signal.
  Json ad = sm.sand().request_sand_ad(SETUP_AD);
  EXPECT_EQ(ad, (Json{{"ok", false}, {"code", "sand_storage_capped"}, {"placement", SETUP_AD}}));
  EXPECT_EQ(results.size(), 1u);
  EXPECT_TRUE(granted.empty());
}

TEST_F(SandTest, AFailedGrantSaveReportsTheError) {
  block_profile_save();
  LogCapture cap;
  Json r = sm.sand().grant_reincarnation_sand(20, "about_page");
  // The fallback is true, so an answer without an ok field fails here too.
  EXPECT_FALSE(json::get_bool(r, "ok", true));
  EXPECT_FALSE(json::get_string(r, "error").empty());
  // Read without forgetting the loaded copy first, so the failed credit must not linger in memory
  // either.
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
}

TEST_F(SandTest, AboutAndUpdateClaimsPayOnceAndWaitBelowTheCap) {
  // At the cap the claim answers ok with 0 granted but stays unclaimed, so it can still be made
  // after some sand is spent.
  set_balance(MPD::REINCARNATION_SAND_CAP);
  EXPECT_EQ(sm.sand().claim_about_sand(), (Json{{"ok", true}, {"granted", 0}, {"capped", true}}));
  EXPECT_FALSE(sm.sand().has_claimed_about_sand());
  EXPECT_EQ(events.named("sand_income_capped").size(), 1u);
  EXPECT_TRUE(events.named("sand_income").empty());

  // With room for only 50, the claim pays 50 and is used up: the rest of the reward is not paid
  // later, as the refusal below shows.
  set_balance(2950);
  Json part = sm.sand().claim_about_sand();
  EXPECT_EQ(part, (Json{{"ok", true}, {"granted", 50}, {"capped", true}}));
  EXPECT_TRUE(sm.sand().has_claimed_about_sand());
  EXPECT_EQ(sm.sand().claim_about_sand(), (Json{{"ok", false}, {"reason", "claimed"}}));
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP);

  // Far enough below the cap for two update rewards to be credited in full.
  set_balance(100);
  // An empty version can never be claimed; it gets the same answer as one already paid.
  EXPECT_EQ(sm.sand().claim_update_sand(""), (Json{{"ok", false}, {"reason", "claimed"}}));
  EXPECT_EQ(json::get_int(sm.sand().claim_update_sand("1.2"), "granted"), MPD::UPDATE_SAND_REWARD);
  EXPECT_TRUE(sm.sand().has_claimed_update_sand("1.2"));
  EXPECT_EQ(sm.sand().claim_update_sand("1.2")["reason"], "claimed");
  // Claims are kept per version, so 1.3 pays although 1.2 has been taken.
  EXPECT_EQ(json::get_int(sm.sand().claim_update_sand("1.3"), "granted"), MPD::UPDATE_SAND_REWARD);
  EXPECT_EQ(balance(), 100 + 2 * MPD::UPDATE_SAND_REWARD);
}

TEST_F(SandTest, AClaimWhoseSaveFailsPaysNothingAndStaysOpen) {
  block_profile_save();
  LogCapture cap;
  // The reward and the claimed mark must stand or fall together. If the mark alone survived a
  // failed save, the reward would be lost; if the sand alone did, it could be claimed twice.
  Json r = sm.sand().claim_about_sand();
  EXPECT_EQ(r["reason"], "save_failed");
  EXPECT_EQ(r["granted"], 0);
  unblock_saves();
  sm.profile_store().forget_loaded_copy();
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
  EXPECT_FALSE(sm.sand().has_claimed_about_sand());
  // The full reward is still there once saving works again.
  EXPECT_EQ(json::get_int(sm.sand().claim_about_sand(), "granted"), MPD::ABOUT_PAGE_SAND_REWARD);
}

TEST_F(SandTest, EarlyUnlockLatchesTheContent) {
  // The egg can be enabled without any marks, as the batch test shows, so there is nothing to
  // unlock early; none is refused in the same way.
  EXPECT_EQ(sm.sand().purchase_early_unlock("possession", "supreme_boiled_egg")["reason"], "not_purchasable");
  EXPECT_EQ(sm.sand().purchase_early_unlock("possession", "none")["reason"], "not_purchasable");
  set_balance(0);
  // The refusal names the price. The test takes the cost from there, so a new price does not break
  // it.
  Json poor = sm.sand().purchase_early_unlock("possession", "qi_gathering_amber");
  EXPECT_EQ(poor["reason"], "insufficient_sand");
  const std::int64_t cost = json::get_int(poor, "cost");
  ASSERT_GT(cost, 0);
  // The extra 30 is what the enable in a life is paid from further down.
  set_balance(cost + 30);
  Json bought = sm.sand().purchase_early_unlock("possession", "qi_gathering_amber");
  ASSERT_TRUE(json::get_bool(bought, "ok"));
  EXPECT_EQ(json::get_int(bought, "spent"), cost);
  EXPECT_EQ(balance(), 30);
  EXPECT_EQ(sm.sand().purchase_early_unlock("possession", "qi_gathering_amber")["reason"], "already_unlocked");
  // Latched, it still costs its enable price in a life.
  Json life = sm.sand().consume_run_enables(Json::array({content("qi_gathering_amber")}));
  EXPECT_TRUE(json::get_bool(life, "ok"));
  EXPECT_GT(json::get_int(life, "spent"), 0);

  light({"mark_01", "mark_02", "mark_03", "mark_04", "mark_05", "mark_06", "mark_07", "mark_08"});
  // Less than 30 sand is left after that enable. The reason is the lack of sand and not
  // not_purchasable, so the disc is on sale at a higher price.
  EXPECT_EQ(sm.sand().purchase_early_unlock("possession", "dragon_seeking_disc")["reason"], "insufficient_sand");
  EXPECT_EQ(sm.sand().purchase_early_unlock("possession", "qi_gathering_amber")["reason"], "already_unlocked");
}

TEST_F(SandTest, DeveloperClearAndUnlockAll) {
  // Has the archiving earn mark_01, so that the clear has a lit node, a count and an archived
  // entry to undo.
  judge.end_ids = {"mark_01"};
  ASSERT_TRUE(sm.archive_completed_run(character(), ending(), 0, {}));
  set_balance(777);
  // The clear reaches beyond the nodes: the sand goes from 777 back to the starting amount, the
  // fulfilment counts are emptied, and the archived life stays but loses its earned marks and
  // sand.
  ASSERT_TRUE(sm.dao_settlement().clear_dao_marks());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
  EXPECT_TRUE(lit_ids().empty());
  EXPECT_TRUE(json::object_ref(sm.profile_store().get_user_profile(), "fulfillment_counts").empty());
  EXPECT_EQ(sm.archive_store().get_archived_endings()[0]["dao_marks_earned"], Json::array());
  EXPECT_EQ(sm.archive_store().get_archived_endings()[0]["reincarnation_sand_earned"], 0);

  // An amount that is neither the starting one nor the cap, so any change made by the unlock would
  // be seen.
  set_balance(555);
  ASSERT_TRUE(sm.dao_settlement().unlock_all_dao_marks());
  EXPECT_EQ(lit_ids().size(), catalog.rows.size());
  EXPECT_EQ(balance(), 555);
  const Json dao = sm.profile_store().get_dao_mark_profile();
  EXPECT_EQ(json::get_string(dao["nodes"]["epic_sword"], "ending_title"), "开发者解锁");
  EXPECT_EQ(json::get_string(dao["nodes"]["epic_sword"], "evidence"), "你一剑开天。");
  EXPECT_TRUE(platform.daohen.size() == 1u);  // only the archiving reported
  EXPECT_FALSE(sm.dao_settlement().has_dao_mark_reward("dao_mark_gallery"));
}

// Every third watch of the day pays double: six times 15 and three times 30 make 180.
TEST_F(SandTest, TheDaysWatchesPayFifteenAndThirtyUpToNine) {
  std::vector<std::int64_t> amounts;
  for (int watch = 1; watch <= 9; ++watch) {
    Json r = sm.sand().request_sand_ad(SETUP_AD);
    ASSERT_EQ(r["code"], "reward_verified") << watch;
    EXPECT_EQ(r["provider"], "no_ad_grant");
    EXPECT_EQ(r["no_ad_mode"], true);
    // Without a played ad the reward signal fires inside the request itself, so the last entry
    // belongs to this watch.
    amounts.push_back(json::get_int(granted.back(), "granted"));
    EXPECT_EQ(json::get_int(granted.back(), "daily_count"), watch);
    EXPECT_EQ(json::get_bool(granted.back(), "daily_bonus"), watch % 3 == 0);
  }
  EXPECT_EQ(amounts, (std::vector<std::int64_t>{15, 15, 30, 15, 15, 30, 15, 15, 30}));
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 180);
  EXPECT_TRUE(platform.ad_requests.empty());  // no ad is played in this build

  Json tenth = sm.sand().request_sand_ad(SETUP_AD);
  EXPECT_EQ(tenth["code"], "rewarded_ad_daily_cap_reached");
  // The refusal reaches listeners in the same form as the caller gets it.
  EXPECT_EQ(results.back(), tenth);
  EXPECT_EQ(events.named("rewarded_ad_cap_rejected").at(0),
            (Json{{"placement", SETUP_AD}, {"count", 9}, {"cap", 9}}));
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 180);
  EXPECT_EQ(granted.size(), 9u);

  // The ending screen's doubled claim is neither counted nor capped per day.
  EXPECT_EQ(sm.sand().request_sand_ad("ending_sand_double", 8)["code"], "reward_verified");
  // This placement pays the amount passed in, here 8. The signal leaves the daily count out, while
  // analytics receives -1 in its place.
  EXPECT_EQ(json::get_int(granted.back(), "granted"), 8);
  EXPECT_FALSE(granted.back().contains("daily_count"));
  EXPECT_EQ(events.named("rewarded_sand_claimed").back()["daily_count"], -1);
  EXPECT_EQ(sm.sand().get_ad_sand_daily_state()["count"], 9);
}

TEST_F(SandTest, ANewDayStartsTheCounterAgain) {
  // Plants a used-up counter from a past day. Reading the state must already treat it as 0, before
  // anything has been written back.
  set_meta("ad_sand_day", "2000-01-01");
  set_meta("ad_sand_count", 9);
  Json state = sm.sand().get_ad_sand_daily_state();
  EXPECT_EQ(state["count"], 0);
  EXPECT_EQ(state["remaining"], 9);
  EXPECT_EQ(state["next_watch_amount"], 15);
  EXPECT_EQ(state["capped"], false);
  EXPECT_EQ(state["date"], sm.sand().today());
  // The first watch stores the new day together with a count of 1; a count stored under the old
  // day would be read as 0 again.
  sm.sand().request_sand_ad(SETUP_AD);
  const Json meta = sm.profile_store().get_meta_progression_profile();
  EXPECT_EQ(meta["ad_sand_count"], 1);
  EXPECT_EQ(meta["ad_sand_day"], sm.sand().today());
}

TEST_F(SandTest, AnAdBelowTheCapCreditsTheRoomLeft) {
  // From 2995 the reward of 15 has room for 5, and the answer marks it as capped.
  set_balance(MPD::REINCARNATION_SAND_CAP - 5);
  sm.sand().request_sand_ad(SETUP_AD);
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0]["granted"], 5);
  EXPECT_EQ(granted[0]["capped"], true);
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP);
  // A second verification of that request credits nothing.
  sm.sand().on_sand_ad_result(
      Json{{"ok", true}, {"code", "reward_verified"}, {"placement", SETUP_AD}, {"reward_amount", 15}});
  EXPECT_EQ(granted.size(), 1u);
  EXPECT_EQ(balance(), MPD::REINCARNATION_SAND_CAP);
  EXPECT_EQ(sm.sand().request_sand_ad(SETUP_AD)["code"], "sand_storage_capped");
}

TEST_F(SandTest, AFailedGrantAfterAVerifiedAdIsReportedAndNotCounted) {
  block_profile_save();
  LogCapture cap;
  // The watch is verified, but crediting it needs a profile save, which fails. Listeners get
  // sand_grant_failed in results and nothing in granted.
  sm.sand().request_sand_ad(SETUP_AD);
  EXPECT_TRUE(granted.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["code"], "sand_grant_failed");
  EXPECT_FALSE(json::get_string(results[0], "error").empty());
  unblock_saves();
  sm.profile_store().forget_loaded_copy();
  // The count is saved with the credit, so a watch that paid nothing does not use up one of the
  // nine.
  EXPECT_EQ(sm.sand().get_ad_sand_daily_state()["count"], 0);
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
}

// The flow of a build that plays ads: the platform answers later.
class PlayedAdTest : public SandTest {
 protected:
  // With the no-play mode off, a request only queues an ad; the outcome has to come in through
  // on_sand_ad_result.
  PlayedAdTest() { sm.sand().set_sand_ad_no_play_for_tests(false); }
  // Stands in for the platform's callback. Only reward_verified carries ok as true; the other
  // codes are progress or failure.
  void platform_says(const std::string& code, const std::string& placement = SETUP_AD) {
    sm.sand().on_sand_ad_result(Json{{"ok", code == "reward_verified"},
                                     {"code", code},
                                     {"placement", placement},
                                     {"reward_amount", 15},
                                     {"provider", "tap"},
                                     {"mock", false}});
  }
};

TEST_F(PlayedAdTest, OneRequestAtATimePerPlacement) {
  EXPECT_EQ(sm.sand().request_sand_ad(SETUP_AD)["code"], "rewarded_ad_request_queued");
  ASSERT_EQ(platform.ad_requests.size(), 1u);
  // The platform is asked for exactly one ad, with the placement and the plain reward of 15.
  EXPECT_EQ(platform.ad_requests[0], (std::pair<std::string, std::int64_t>{SETUP_AD, 15}));
  EXPECT_EQ(sm.sand().request_sand_ad(SETUP_AD)["code"], "rewarded_ad_request_pending");
  // These codes only report progress: they emit nothing and must leave the request in flight, or
  // the verification below would find nothing to credit.
  for (const char* quiet : {"rewarded_ad_request_queued", "rewarded_ad_shown", "rewarded_ad_clicked"}) platform_says(quiet);
  EXPECT_EQ(results.size(), 1u);  // only the refusal
  platform_says("reward_verified");
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND + 15);
  EXPECT_EQ(events.named("rewarded_sand_claimed").at(0)["provider"], "tap");
}

TEST_F(PlayedAdTest, AVerificationWithinTheGraceCreditsAndEmitsNoClose) {
  sm.sand().request_sand_ad(SETUP_AD);
  platform_says("rewarded_ad_video_complete");
  // After a completed video the close is held back, because the verification may still arrive
  // behind it.
  platform_says("rewarded_ad_closed");
  EXPECT_TRUE(results.empty());
  // The clock is moved by hand, and a held close is looked at only when process_frame runs.
  now += 1.0;
  sm.sand().process_frame();
  platform_says("reward_verified");
  // Well past the grace: the verification must have cancelled the held close, or this frame would
  // report it after the reward.
  now += 5.0;
  sm.sand().process_frame();
  EXPECT_EQ(granted.size(), 1u);
  EXPECT_TRUE(results.empty());
}

TEST_F(PlayedAdTest, WithoutTheVerificationTheCloseIsReportedOnce) {
  sm.sand().request_sand_ad(SETUP_AD);
  platform_says("rewarded_ad_video_complete");
  platform_says("rewarded_ad_closed");
  // At 2.0 after the close the grace still holds; the step to 3.0 below ends it.
  now += 2.0;
  sm.sand().process_frame();
  EXPECT_TRUE(results.empty());
  now += 1.0;
  sm.sand().process_frame();
  // A second frame after the report shows that the held close was cleared and is not sent again.
  sm.sand().process_frame();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (Json{{"ok", false}, {"code", "rewarded_ad_closed"}, {"placement", SETUP_AD}}));
  platform_says("reward_verified");  // too late: nothing is in flight
  EXPECT_TRUE(granted.empty());
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
}

TEST_F(PlayedAdTest, ACloseBeforeTheVideoEndedFailsAtOnce) {
  sm.sand().request_sand_ad(SETUP_AD);
  // No video_complete came first, so there is no verification to wait for: the close fails the
  // request in this very call, without a frame.
  platform_says("rewarded_ad_closed");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["code"], "rewarded_ad_closed");
  EXPECT_EQ(analytics.sent_count("rewarded_ad_failed"), 1);
  // The daily count of 0 shows that an ad closed early is not counted as a watch.
  EXPECT_EQ(analytics.sent[0].second, (Json{{"error_code", "rewarded_ad_closed"}, {"placement", SETUP_AD}, {"daily_count", 0}}));
  // The close has ended the request, so a verification arriving now has nothing to pay for.
  platform_says("reward_verified");
  EXPECT_TRUE(granted.empty());
  // The placement is free again.
  EXPECT_EQ(sm.sand().request_sand_ad(SETUP_AD)["code"], "rewarded_ad_request_queued");
}

}  // namespace
}  // namespace xianlu
