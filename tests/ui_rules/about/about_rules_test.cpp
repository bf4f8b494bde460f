// The about screen's and the release notes' rules over a real profile.
#include <gtest/gtest.h>

#include "core/text.h"
#include "economy/sand_economy.h"
#include "platform/diagnostics_builder.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/profile_progress.h"
#include "support/test_env.h"
#include "ui_rules/about/about_rules.h"
#include "ui_rules/about/changelog.h"

namespace xianlu {
namespace {

using AboutRules::Feedback;

// A save profile built in a temporary directory over real services, so the rules below are checked
// against state that claims have actually stored. The member order matters: the services take the
// path of data, and saves is a reference into the services, so each must be declared after the one
// it uses.
struct Profile {
  test::TempDir data;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  SaveManager& saves = services.save_manager();
  // Reads the stored profile on every call, so a balance taken after a claim includes what that
  // claim granted.
  std::int64_t sand() {
    return json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand");
  }
};

// The granted amount is weighed before the capped flag, which matters only when nothing was
// granted. The balance in the text is the second argument, here 3000, not a field of the answer.
TEST(AboutClaim, TheLineOfEachAnswer) {
  struct Case {
    Json result;
    // An empty optional means that no line is shown, as for a claim already used up or a null
    // answer.
    std::optional<Feedback> line;
  } cases[] = {
      {Json{{"ok", true}, {"granted", 50}, {"capped", false}}, Feedback{"已存入轮回沙 50，当前余额 3000", true}},
      // Trimmed by the cap but paid: a success, not the cap's refusal.
      {Json{{"ok", true}, {"granted", 50}, {"capped", true}}, Feedback{"已存入轮回沙 50，当前余额 3000", true}},
      {Json{{"ok", true}, {"granted", 0}, {"capped", true}}, Feedback{"轮回沙已达 3000 上限，沙有去处后再来领取", false}},
      {Json{{"ok", false}, {"reason", "save_failed"}}, Feedback{"领取失败，请稍后再试", false}},
      {Json{{"ok", false}, {"reason", "claimed"}}, std::nullopt},
      {Json(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(AboutRules::claim_feedback(c.result, 3000), c.line) << c.result.dump();
  // The channels are bytes divided by 255: 240, 213 and 140 give 0.941176, 0.835294 and 0.54902.
  EXPECT_EQ(AboutRules::gold(), (Rgba{0.941176, 0.835294, 0.54902, 1}));
  // A Feedback whose flag is false takes this second colour, here 232, 165 and 152 over 255, even
  // when its text is empty.
  EXPECT_EQ((Feedback{"", false}.colour()), (Rgba{0.909804, 0.647059, 0.596078, 1}));
}

// One profile goes through three claims in order: refused at the cap, paid below it, then refused
// as used up. The first must leave the claimed flag unset, or the second could not pay.
TEST(AboutClaim, AtTheCapTheClaimStaysOpenAndBelowItFillsUpToTheCap) {
  Profile p;
  ASSERT_TRUE(test::set_profile_progress(p.saves, 0, 3000));
  Json capped = p.saves.sand().claim_about_sand();
  EXPECT_EQ(AboutRules::claim_feedback(capped, p.sand())->text, "轮回沙已达 3000 上限，沙有去处后再来领取");
  EXPECT_FALSE(p.saves.sand().has_claimed_about_sand()) << "nothing granted, the claim stays open";

  // 2950 leaves room for exactly 50 below the cap of 3000, so the whole grant fits.
  ASSERT_TRUE(test::set_profile_progress(p.saves, 0, 2950));
  Json paid = p.saves.sand().claim_about_sand();
  EXPECT_EQ(AboutRules::claim_feedback(paid, p.sand()), (Feedback{"已存入轮回沙 50，当前余额 3000", true}));
  EXPECT_TRUE(p.saves.sand().has_claimed_about_sand());
  // The compiler may evaluate the two arguments in either order. That does no harm here, as a
  // used-up claim changes no balance and gives no line.
  EXPECT_EQ(AboutRules::claim_feedback(p.saves.sand().claim_about_sand(), p.sand()), std::nullopt) << "used up";
}

// Each reason runs through both popups. They differ for "expired" and "nothing_to_grant", which
// the sand popup folds into its general failure text, and an unknown reason gets the general text
// in both.
TEST(AboutRedeem, FailureTextsOfTheTwoPopups) {
  struct Case {
    const char* reason;
    const char* sand;
    const char* grant;
  } cases[] = {
      {"bad_code", "兑换码无效，请核对后重试", "兑换码无效，请核对后重试"},
      {"expired", "兑换失败，请稍后再试", "兑换码已过有效期"},
      {"already_redeemed", "该兑换码已在本档使用过", "该兑换码已在本档使用过"},
      {"nothing_to_grant", "兑换失败，请稍后再试", "没有需要恢复的道痕"},
      {"save_failed", "保存失败，请稍后再试", "保存失败，请稍后再试"},
      {"odd", "兑换失败，请稍后再试", "兑换失败，请稍后再试"},
  };
  for (const Case& c : cases) {
    const Json r{{"ok", false}, {"reason", c.reason}};
    EXPECT_EQ(AboutRules::sand_redeem_feedback(r), (Feedback{c.sand, false})) << c.reason;
    EXPECT_EQ(AboutRules::grant_redeem_feedback(r), (Feedback{c.grant, false})) << c.reason;
  }
  // On success the balance is taken from balance_after in the answer, so the rule needs no
  // profile.
  EXPECT_EQ(AboutRules::sand_redeem_feedback(Json{{"ok", true}, {"granted", 300}, {"balance_after", 3200}}),
            (Feedback{"兑换成功：获得轮回沙 +300，当前余额 3200。", true}));
  const Feedback grant = AboutRules::grant_redeem_feedback(
      Json{{"ok", true}, {"label", "补偿"}, {"granted_nodes", 3}, {"total_nodes", 9}, {"total_points", 40}});
  EXPECT_EQ(grant.text, "「补偿」已核销：点亮道痕 +3（现共 9 枚 · 40 道点）。\n登录 TapTap 且开启云存档时，会自动同步到云端。");
  EXPECT_TRUE(grant.gold);
}

// tap() takes the switch first and whether a popup is open second, and returns true when the grant
// popup should open.
TEST(AboutVersionLine, FiveTapsOpenTheGrantPopupOnlyWithTheSwitchOn) {
  AboutRules::VersionTapCounter off;
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(off.tap(false, false));
  EXPECT_EQ(off.count(), 0) << "the switch off counts nothing";

  AboutRules::VersionTapCounter on;
  // Runs one tap fewer than REDEEM_TAP_COUNT, so with five the loop makes four taps that open
  // nothing and the next tap opens the popup.
  for (int i = 1; i < AboutRules::REDEEM_TAP_COUNT; ++i) EXPECT_FALSE(on.tap(true, false));
  EXPECT_TRUE(on.tap(true, false));
  // The opening tap also clears the count, so another opening needs a full run of taps.
  EXPECT_EQ(on.count(), 0);
  // With a popup open the fifth tap resets the count and opens nothing.
  for (int i = 1; i < AboutRules::REDEEM_TAP_COUNT; ++i) on.tap(true, true);
  EXPECT_FALSE(on.tap(true, true));
  EXPECT_EQ(on.count(), 0);
  EXPECT_EQ(AboutRules::version_line("1.10i"), "版本 v1.10i");
}

TEST(Changelog, TheTableNewestFirstInItsShape) {
  const auto& table = ChangelogPopup::CHANGELOG();
  // Stops the test on a wrong size, because the code below indexes rows 0 to 2 directly.
  ASSERT_EQ(table.size(), 3u);
  // The number beside each version is the total of items over all its sections, so moving an item
  // between sections keeps it and adding one changes it.
  const std::pair<const char*, std::size_t> rows[] = {{"V1.10i", 17}, {"V1.10h", 37}, {"V1.10g", 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table[i].version, rows[i].first);
    std::size_t items = 0;
    for (const ChangelogSection& s : table[i].sections) {
      items += s.items.size();
      EXPECT_GE(text::length(s.header), 2u) << s.header;
      EXPECT_LE(text::length(s.header), 6u) << s.header;
    }
    EXPECT_EQ(items, rows[i].second) << table[i].version;
    EXPECT_TRUE(table[i].notice.empty());
    EXPECT_FALSE(table[i].title.empty());
  }
  EXPECT_EQ(table[0].sections.size(), 3u);
  EXPECT_EQ(table[1].sections.size(), 8u);
  EXPECT_EQ(table[0].date, "2026-09-27");
  EXPECT_EQ(table[2].date, "2026-09-26");
  EXPECT_EQ(ChangelogPopup::latest_version(), "V1.10i");
}

// The build's version carries no leading letter while the table's does, so "V" is put in front
// before the two are compared.
TEST(Changelog, TheBuildsVersionIsItsNewestEntry) {
  // The title, about and the once-per-version compensation read the build's version.
  EXPECT_EQ("V" + DiagnosticsBuilder::build_app_version(), ChangelogPopup::latest_version())
      << "XIANLU_VERSION in CMakeLists.txt follows the changelog";
}

// Reading the notes and claiming their sand are separate states in the profile. Marking a version
// as seen clears the red dot but leaves the claim on offer.
TEST(Changelog, RedDotsClearOnOpeningAndReturnForANewerRow) {
  Profile p;
  const auto& table = ChangelogPopup::CHANGELOG();
  EXPECT_TRUE(AboutRules::about_entry_has_red_dot(p.saves)) << "a new profile has unread notes";
  EXPECT_TRUE(ChangelogPopup::update_claim_offered(p.saves, table));
  p.saves.mark_changelog_seen(ChangelogPopup::latest_version());
  EXPECT_FALSE(AboutRules::about_entry_has_red_dot(p.saves)) << "read, whether or not the sand was claimed";
  EXPECT_TRUE(ChangelogPopup::update_claim_offered(p.saves, table));

  std::vector<ChangelogEntry> newer = table;
  // The new row goes to the front because the table runs newest first. The profile has seen
  // V1.10i, so V1.11a in front counts as unseen.
  newer.insert(newer.begin(), ChangelogEntry{"V1.11a", "新", "2026-10-01", "", {}});
  EXPECT_TRUE(ChangelogPopup::has_unseen_update(p.saves, newer));

  // An empty table has no newest row to compare with, so it must give neither a dot nor a claim.
  const std::vector<ChangelogEntry> empty;
  EXPECT_FALSE(ChangelogPopup::has_unseen_update(p.saves, empty));
  EXPECT_FALSE(ChangelogPopup::update_claim_offered(p.saves, empty));
}

TEST(Changelog, UpdateSandAt2950StoresFiftyAndIsUsedUpForThatVersion) {
  Profile p;
  const auto& table = ChangelogPopup::CHANGELOG();
  ASSERT_TRUE(test::set_profile_progress(p.saves, 0, 2950));
  // The claim is recorded for the version passed in, which is why the longer table further down
  // can offer it again on the same profile.
  Json paid = p.saves.sand().claim_update_sand(ChangelogPopup::latest_version());
  EXPECT_EQ(AboutRules::claim_feedback(paid, p.sand()), (Feedback{"已存入轮回沙 50，当前余额 3000", true}));
  EXPECT_EQ(p.sand(), 3000);
  EXPECT_FALSE(ChangelogPopup::update_claim_offered(p.saves, table));
  std::vector<ChangelogEntry> newer = table;
  newer.insert(newer.begin(), ChangelogEntry{"V1.11a", "新", "2026-10-01", "", {}});
  EXPECT_TRUE(ChangelogPopup::update_claim_offered(p.saves, newer)) << "a newer row offers the claim again";
}

// The width available to an item's text is 574. Wrapping takes off the argument and a further 12,
// so 574 - 11.5 - 12 gives 550.5.
TEST(Changelog, WidthsAndWhenAResizedItemWrapsAgain) {
  EXPECT_DOUBLE_EQ(ChangelogPopup::item_text_width(0), 574.0);
  EXPECT_DOUBLE_EQ(ChangelogPopup::wrap_width(11.5), 550.5);
  // The steps build on each other: each label width, less 12, is compared with the width stored so
  // far. For 575.5 the target is 563.5, which is 1.5 away from 562 and so is stored, while 575
  // gives 563, exactly 1 away, and is ignored.
  struct Step {
    double label_width;
    bool rewraps;
    double stored;
  } steps[] = {
      {574.0, false, 562.0},  // the initial width: 562 + 12
      {575.0, false, 562.0},  // 1 px: no
      {575.5, true, 563.5},   // more than 1 px
      {564.5, true, 552.5},   // narrower
      {12.0, false, 552.5},   // a target of 0 does nothing
  };
  ChangelogPopup::WrapWidth w(ChangelogPopup::wrap_width(0));
  for (const Step& s : steps) {
    // resized() must run before width() is read, since it is the call that updates the stored
    // width.
    EXPECT_EQ(w.resized(s.label_width), s.rewraps) << s.label_width;
    EXPECT_DOUBLE_EQ(w.width(), s.stored) << s.label_width;
  }
}

}  // namespace
}  // namespace xianlu
