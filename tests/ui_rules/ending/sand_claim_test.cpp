// The ending screen's sand claim over real services: dice, direct and doubled
// claims, the cap, ad failures and a lost ad outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "economy/sand_economy.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "ui_rules/ending/sand_claim.h"

namespace xianlu {
namespace {

// Drives a sand claim against a real save manager. A test makes a claim, rolls the dice and then
// claims directly or doubled. Doubled grants and ad failures come back through the economy's
// signals and are kept in last, while the claim's analytics calls collect in events.
class Claim : public ::testing::Test {
 protected:
  std::int64_t balance() {
    return json::get_int(save.profile_store().get_meta_progression_profile(), "reincarnation_sand");
  }
  // Grants the difference to the present balance, which may be negative: going from 122 to 2990
  // grants 2868.
  void set_balance(std::int64_t value) { save.sand().grant_reincarnation_sand(value - balance(), "test", true); }
  // A claim whose signals reach it as the screen connects them.
  SandClaim& make(std::int64_t base, bool offered = true) {
    // Replaces the claim of an earlier make() but leaves the balance and the recorded events as
    // they were.
    claim = std::make_unique<SandClaim>(
        save, [this](const std::string& name, const Json& props) { events.push_back({name, props}); }, base, offered);
    return *claim;
  }
  // The handlers look up claim when a signal fires, so one connection serves each claim that
  // make() creates. The null check covers signals that arrive before the first one.
  Claim() {
    save.sand().sand_ad_granted.connect([this](const Json& p) {
      if (claim) last = claim->on_ad_granted(p);
    });
    save.sand().sand_ad_result.connect([this](const Json& p) {
      if (claim) last = claim->on_ad_result(p);
    });
  }
  // Takes the roll to its end, because claims are refused while the dice are still turning.
  void roll(std::int64_t a, std::int64_t b) {
    ASSERT_TRUE(claim->begin_roll(a, b));
    claim->finish_roll();
  }
  // Returns the first event of that name, or null. The pointer refers into events, so it is valid
  // only until events grows or is cleared.
  const Json* event(const std::string& name) {
    for (const auto& [n, p] : events)
      if (n == name) return &p;
    return nullptr;
  }

  test::TempDir data;
  // Declared before the services, so it is in place while they start and is destroyed after them.
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  SaveManager& save = services.save_manager();
  // Declared after save, so the claim is destroyed before the save manager it was given.
  std::unique_ptr<SandClaim> claim;
  std::vector<std::pair<std::string, Json>> events;
  SandClaim::Outcome last;
};

// The base and dice must total at least 16: 10 + 5 is one short, and 10 + 6 is enough.
TEST_F(Claim, DoubledClaimOfferedFromSixteenAndEndsAtTwiceTheTotal) {
  struct Case {
    std::int64_t a, b;
    bool offered;
  };
  for (const Case& c : {Case{2, 3, false}, Case{3, 3, true}}) {
    make(10);
    roll(c.a, c.b);
    EXPECT_EQ(claim->double_offered(), c.offered) << c.a + c.b;
  }
  set_balance(100);
  make(10);
  roll(3, 3);
  EXPECT_EQ(claim->total_text(), "16(+6)");
  // Twice the total of 16 is 32, and the base of 10 is already counted, so 22 remains to be
  // granted. The balance therefore goes from 100 to 122, while final_sand() reports the full 32.
  EXPECT_EQ(claim->double_amount(), 22);
  // The outcome arrives through the signal during this call, so the checks can follow at once
  // without waiting for an ad.
  claim->claim_double();
  EXPECT_TRUE(claim->finished());
  EXPECT_EQ(claim->final_sand(), 32);
  EXPECT_EQ(balance(), 122);
  EXPECT_EQ(last.notice, "广告通道检修中，双倍轮回沙已照常发放");
  ASSERT_NE(event("rewarded_ad_requested"), nullptr);
  EXPECT_EQ(json::get_int(*event("rewarded_ad_requested"), "reward_amount"), 22);
}

// Of the 22 due, only 10 fit between 2990 and 3000. The final figure is the base of 10 plus those
// 10, and the notice names the part that was stored.
TEST_F(Claim, TheCapCutsTheDoubledClaimAndTheNoticeNamesWhatCame) {
  set_balance(2990);
  make(10);
  roll(3, 3);
  claim->claim_double();
  EXPECT_TRUE(claim->finished());
  EXPECT_EQ(claim->final_sand(), 20);
  EXPECT_EQ(last.notice, "轮回沙已达 3000 上限，双倍差额仅入账 10");
}

TEST_F(Claim, DirectClaimAddsTheBonusAndAtTheCapStaysOpen) {
  make(8);
  roll(4, 5);
  SandClaim::Outcome out = claim->claim_direct();
  EXPECT_TRUE(out.error.empty());
  // The base of 8 and the dice, 4 + 5, make 17, and the event reports the 9 of the dice
  // separately.
  EXPECT_EQ(claim->final_sand(), 17);
  EXPECT_EQ(json::get_int(*event("ending_sand_claimed"), "bonus_granted"), 9);

  // Without this, the event of the first claim would still be found when the refused one is
  // checked.
  events.clear();
  set_balance(3000);
  make(8);
  roll(1, 1);
  out = claim->claim_direct();
  // Nothing could be granted, so the claim stays unfinished and can be taken once there is room.
  EXPECT_FALSE(claim->finished());
  EXPECT_EQ(out.error, "轮回沙已达 3000 上限，先去花一些再领取。");
  EXPECT_EQ(event("ending_sand_claimed"), nullptr);
  // The doubled claim at the cap refuses before any ad is asked for.
  make(10);
  // Twelve on the dice makes 22, well past the threshold of 16, so the refusal below comes from
  // the cap and not from the offer.
  roll(6, 6);
  out = claim->claim_double();
  EXPECT_EQ(out.error, "轮回沙已达 3000 上限，先去花一些再领取。");
  EXPECT_FALSE(claim->ad_pending());
  EXPECT_EQ(event("rewarded_ad_requested"), nullptr);
}

// A claim is not handled before the roll or during it, and a second roll is refused both during
// the first and after it.
TEST_F(Claim, RollsOnceAndClaimsWaitForTheDice) {
  make(5);
  EXPECT_FALSE(claim->claim_direct().handled);
  ASSERT_TRUE(claim->begin_roll(2, 6));
  EXPECT_FALSE(claim->begin_roll(1, 1));
  EXPECT_FALSE(claim->claim_direct().handled);
  claim->finish_roll();
  EXPECT_FALSE(claim->begin_roll(1, 1));
  // The bonus is still 2 + 6 from the first roll, so the refused rolls changed nothing.
  EXPECT_EQ(claim->bonus(), 8);
  ASSERT_NE(event("ending_sand_dice_rolled"), nullptr);
  EXPECT_EQ((*event("ending_sand_dice_rolled"))["dice"], Json::array({2, 6}));
}

TEST_F(Claim, TheIntroductionShowsOnOneOpeningInTheProfile) {
  make(5);
  EXPECT_TRUE(claim->open("manual", false).intro_shown);
  EXPECT_FALSE(claim->open("manual", true).opened);
  // A new claim on the same profile: it opens without the introduction, because that state is kept
  // in the profile and not in the claim.
  make(7);
  SandClaim::Opening again = claim->open("auto", false);
  EXPECT_TRUE(again.opened);
  EXPECT_FALSE(again.intro_shown);
  EXPECT_TRUE(save.has_sand_claim_intro_done());
  // A claim made as not offered neither opens nor shows its link.
  make(7, false);
  EXPECT_FALSE(claim->open("auto", false).opened);
  EXPECT_FALSE(claim->link_visible());
}

TEST_F(Claim, AnAdRefusedOffThePhoneBringsTheButtonsBack) {
  // Switches off the payout without an ad, so the doubled claim has to go through a real ad
  // request, which is refused here.
  save.sand().set_sand_ad_no_play_for_tests(false);
  make(10);
  roll(4, 4);
  claim->claim_double();
  EXPECT_FALSE(claim->ad_pending());
  EXPECT_TRUE(claim->buttons_enabled());
  EXPECT_FALSE(claim->finished());
  // Nothing pends, so a late outcome or a give-up changes nothing.
  EXPECT_FALSE(claim->give_up_pending_ad().handled);
  EXPECT_FALSE(claim->on_ad_result(Json{{"placement", "ending_sand_double"}, {"code", "x"}}).handled);
  // The texts are looked up by code alone, so they need no claim and no running ad.
  const std::vector<std::pair<std::string, std::string>> codes = {
      {"privacy_consent_required", "请先阅读并同意隐私政策。"},
      {"missing_rewarded_space", "广告暂不可用，稍后再试。"},
      {"rewarded_ad_request_pending", "广告正在加载中。"},
      {"sand_storage_capped", "轮回沙已达上限，先去花一些再领取。"},
      {"sand_grant_failed", "领取失败，请稍后再试。"}};
  for (const auto& [code, text] : codes) EXPECT_EQ(SandClaim::ad_error_text(code), text) << code;
}

TEST(ClaimMotion, TheDiceTurnTwiceAndSettleWithAnOvershootingBounce) {
  using M = SandClaimMotion;
  // At rest before the roll, two whole turns later at rest again; the second
  // die starts a step after the first.
  for (int die : {0, 1}) {
    EXPECT_DOUBLE_EQ(M::die_angle(die, -1.0), M::REST_ANGLE[die]);
    // The remainder brings the difference into the range of half a turn either way, so whole turns
    // count as zero.
    EXPECT_NEAR(std::remainder(M::die_angle(die, 2.0) - M::REST_ANGLE[die], 2 * M_PI), 0.0, 1e-9);
  }
  // At this moment the second die has yet to move while the first is already turning.
  EXPECT_DOUBLE_EQ(M::die_angle(1, M::SPIN_STAGGER), M::REST_ANGLE[1]);
  EXPECT_GT(M::die_angle(0, M::SPIN_STAGGER), M::REST_ANGLE[0]);
  // Halfway through the spin a die has made one of its two turns, so its angle is exactly one full
  // turn on.
  EXPECT_NEAR(M::die_angle(0, M::SPIN_SECONDS / 2) - M::REST_ANGLE[0], 2 * M_PI, 1e-9);
  EXPECT_DOUBLE_EQ(M::die_scale(0.0), 1.24);
  // The bounce is sampled every hundredth of a second to find its lowest point, since only the dip
  // below 1 is required and not its moment. The start value lies above the opening scale of 1.24.
  double lowest = 2.0;
  for (double t = 0.0; t <= M::BOUNCE_SECONDS; t += 0.01) lowest = std::min(lowest, M::die_scale(t));
  EXPECT_LT(lowest, 1.0);  // overshoots below its size before it rests
  EXPECT_DOUBLE_EQ(M::die_scale(M::BOUNCE_SECONDS), 1.0);
  EXPECT_DOUBLE_EQ(M::die_scale(-0.1), 1.0);
}

// The floating line fades out from 1.35 to 2.05, so at 1.7 it is at a half. The notice fades from
// 1.75 to 2.15, so at 1.95 it is at a half and at 2.05 at a quarter. Before zero both are
// invisible.
TEST(ClaimMotion, LinesFadeInHoldAndOutAndTheSandLineFlashesBackToWhite) {
  using M = SandClaimMotion;
  struct Case {
    double t, float_alpha, notice_alpha;
  };
  for (const Case& c : std::vector<Case>{{-0.1, 0, 0},
                                         {0.0, 0, 0},
                                         {0.15, 0.6, 1},
                                         {1.0, 1, 1},
                                         {1.95, 1 - 0.6 / 0.7, 0.5},
                                         {1.7, 0.5, 1},
                                         {2.05, 0, 0.25},
                                         {2.2, 0, 0}}) {
    EXPECT_NEAR(M::float_alpha(c.t), c.float_alpha, 1e-9) << c.t;
    EXPECT_NEAR(M::notice_alpha(c.t), c.notice_alpha, 1e-9) << c.t;
  }
  EXPECT_DOUBLE_EQ(M::float_seconds(), 2.05);
  EXPECT_DOUBLE_EQ(M::notice_seconds(), 2.15);
  EXPECT_DOUBLE_EQ(M::double_alpha(0.125), 0.5);
  // The flash starts brighter than white in red and green and is back to white after 0.7 seconds.
  // A negative time, before any flash, is white too.
  const M::Tint start = M::sand_flash(0.0), end = M::sand_flash(0.7), none = M::sand_flash(-1.0);
  EXPECT_DOUBLE_EQ(start.r, 1.45);
  EXPECT_DOUBLE_EQ(start.g, 1.3);
  EXPECT_DOUBLE_EQ(start.b, 0.85);
  // White is 1 in each channel, which adds up to 3.
  for (const M::Tint& t : {end, none}) EXPECT_DOUBLE_EQ(t.r + t.g + t.b, 3.0);
}

}  // namespace
}  // namespace xianlu
