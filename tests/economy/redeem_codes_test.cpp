// Redeem codes: the promo pays once per profile whatever the cap; the grant
// is off in this build, and switched on (with a table of the test's own) it
// checks expiry and the verified account and lights what the profile lacks.

#include <gtest/gtest.h>

#include "archive/archive_support.h"
#include "core/log.h"
#include "economy/redeem_codes.h"
#include "progression/meta_progression_definitions.h"
#include "progression/redeem_code_table.h"

namespace xianlu {
namespace {

using MPD = MetaProgressionDefinitions;
namespace RCT = RedeemCodeTable;

// The plain code appears only in the test; the table row holds a salt and a hash, so a row is
// proved by putting the text through code_matches.
TEST(RedeemCodeTable, ShippedRowsHoldTheCodesOnlyAsSaltedHashes) {
  ASSERT_EQ(RCT::SAND_PROMO_CODES().size(), 1u);
  const auto& promo = RCT::SAND_PROMO_CODES()[0];
  EXPECT_TRUE(RCT::code_matches(promo.salt, promo.code_hash, "松间听雪"));
  // The same text short of its last character has to fail, so a prefix is not enough for a match.
  EXPECT_FALSE(RCT::code_matches(promo.salt, promo.code_hash, "松间听"));
  EXPECT_EQ(promo.sand, 300);
  EXPECT_TRUE(promo.label_is_code);

  const auto& table = RCT::cs_grant_table();
  // The switch is off although a row is present. TheShippedGrantIsSwitchedOff relies on both
  // facts: the code matches this row and is still refused.
  EXPECT_FALSE(table.REDEEM_ENABLED);
  ASSERT_EQ(table.GRANTS.size(), 1u);
  const auto& grant = table.GRANTS[0];
  EXPECT_TRUE(RCT::code_matches(grant.salt, grant.code_hash, "潮声未歇且行舟"));
  EXPECT_EQ(grant.label, "道痕补偿");
  EXPECT_EQ(grant.expires_unix, 1798732800);
  EXPECT_EQ(grant.exclude_node_ids.size(), 4u);
  // npos here means that no character falls outside the lowercase hex digits; with the length of
  // 64 below it pins the written form of the hash.
  EXPECT_EQ(grant.code_hash.find_first_not_of("0123456789abcdef"), std::string_view::npos);
  EXPECT_EQ(grant.code_hash.size(), 64u);
}

TEST(RedeemCodeTable, TypedCodesLoseEveryBlank) {
  // Blanks go from inside the code as well as from its ends, and the tab and the full-width space
  // count as blanks too.
  EXPECT_EQ(RCT::normalize_code("  松间 听\t雪　"), "松间听雪");
  EXPECT_EQ(RCT::normalize_code(" \n "), "");
  // An empty code is refused even against the very hash that hash_code gives for it, so a row made
  // from an empty text can match nothing.
  EXPECT_FALSE(RCT::code_matches("s", RCT::hash_code("s", ""), ""));
}

// Gives each test a switched-on table with one row: it excludes mark_01 and epic_sword, expires at
// 2000 and is bound to acc-1, the account the platform reports by default.
class RedeemTest : public test::ArchiveFixture {
 protected:
  RedeemTest() {
    table.REDEEM_ENABLED = true;
    salt = "a1b2";
    hash = RCT::hash_code(salt, "补偿码");
    table.GRANTS.push_back({salt, hash, "道痕补偿", false, "acc-1", {"mark_01", "epic_sword"}, 2000});
    // The service receives the address of the table, so the table is a member and outlives the
    // calls made in a test body.
    sm.redeem_codes().set_grant_table_for_tests(&table);
    platform.account = "acc-1";
  }
  std::string salt, hash;
  RCT::CsGrantTable table;
};

TEST_F(RedeemTest, PromoPaysOncePerProfileAboveTheCap) {
  // The cap is 3000, as the claim from 2950 in the sand tests shows. A capped grant would add 100
  // here; the promo adds its full 300 and ends at 3200.
  set_balance(2900);
  Json paid = sm.redeem_codes().redeem_sand_promo_code("  松间 听雪 ");
  ASSERT_TRUE(json::get_bool(paid, "ok"));
  EXPECT_EQ(paid, (Json{{"ok", true}, {"label", "松间听雪"}, {"granted", 300}, {"balance_after", 3200}}));
  EXPECT_EQ(balance(), 3200);
  // The profile remembers the code without its blanks, so typing it with other spacing below still
  // counts as a repeat.
  EXPECT_EQ(sm.profile_store().get_user_profile()["sand_promo_redeemed_codes"], (Json{"松间听雪"}));
  EXPECT_EQ(events.named("sand_promo_redeemed").at(0),
            (Json{{"sand_amount", 300}, {"balance_after", 3200}}))
      << "the code itself stays out of analytics";

  Json again = sm.redeem_codes().redeem_sand_promo_code("松间听雪");
  EXPECT_EQ(again, (Json{{"ok", false}, {"reason", "already_redeemed"}, {"label", "松间听雪"}}));
  EXPECT_EQ(balance(), 3200);
  // The last entry is the code of the shipped grant row: the promo call does not accept codes from
  // the other table.
  for (const char* bad : {"", "   ", "松间听雨", "潮声未歇且行舟"})
    EXPECT_EQ(sm.redeem_codes().redeem_sand_promo_code(bad), (Json{{"ok", false}, {"reason", "bad_code"}})) << bad;
}

TEST_F(RedeemTest, AFailedPromoSaveCreditsNothingAndKeepsTheCode) {
  block_profile_save();
  LogCapture cap;
  EXPECT_EQ(sm.redeem_codes().redeem_sand_promo_code("松间听雪")["reason"], "save_failed");
  unblock_saves();
  // Drops the copy in memory, so that the balance below comes from what the failed save left on
  // disk.
  sm.profile_store().forget_loaded_copy();
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);
  EXPECT_TRUE(json::get_bool(sm.redeem_codes().redeem_sand_promo_code("松间听雪"), "ok"));
}

TEST_F(RedeemTest, TheShippedGrantIsSwitchedOff) {
  // Passing null puts the shipped table back in place of the fixture's.
  sm.redeem_codes().set_grant_table_for_tests(nullptr);
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("潮声未歇且行舟", 0), (Json{{"ok", false}, {"reason", "bad_code"}}));
  EXPECT_TRUE(lit_ids().empty());
}

TEST_F(RedeemTest, GrantRefusals) {
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("别的码", 100)["reason"], "bad_code");
  // A time equal to the expiry is already too late. The label is in the answer because the code
  // itself did match.
  Json late = sm.redeem_codes().redeem_cs_dao_grant("补偿码", 2000);
  EXPECT_EQ(late, (Json{{"ok", false}, {"reason", "expired"}, {"label", "道痕补偿"}}));
  // Bound to one verified account: another, none, or a name given by the caller proves nothing.
  platform.account = "acc-2";
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("补偿码", 100)["reason"], "bad_code");
  platform.account = "";
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("补偿码", 100, "acc-1")["reason"], "bad_code");
  // A row bound to no account is only for the test channel.
  table.GRANTS[0].match_account_id = "";
  platform.account = "acc-1";
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("补偿码", 100)["reason"], "bad_code");
  EXPECT_TRUE(lit_ids().empty());
}

TEST_F(RedeemTest, GrantLightsWhatIsNeitherLitNorExcluded) {
  light({"mark_02"});
  // Taken before the grant, to show further down that a node already lit keeps its old record.
  const Json before = sm.profile_store().get_dao_mark_profile()["nodes"]["mark_02"];
  Json r = sm.redeem_codes().redeem_cs_dao_grant(" 补偿 码 ", 100);
  ASSERT_TRUE(json::get_bool(r, "ok"));
  const std::int64_t rows = static_cast<std::int64_t>(catalog.rows.size());
  // Two rows are excluded and one was lit before, so a catalogue of 10 rows would give 7 new nodes
  // and 8 lit in all.
  EXPECT_EQ(json::get_int(r, "granted_nodes"), rows - 3);
  EXPECT_EQ(json::get_int(r, "total_nodes"), rows - 2);
  EXPECT_EQ(json::get_string(r, "label"), "道痕补偿");
  const std::set<std::string> lit = lit_ids();
  EXPECT_FALSE(lit.count("mark_01"));
  EXPECT_FALSE(lit.count("epic_sword"));
  EXPECT_EQ(static_cast<std::int64_t>(lit.size()), rows - 2);
  const Json dao = sm.profile_store().get_dao_mark_profile();
  EXPECT_EQ(dao["nodes"]["mark_02"], before);
  EXPECT_EQ(json::get_string(dao["nodes"]["mark_03"], "ending_title"), "兑换补偿");
  EXPECT_EQ(json::get_int(dao["nodes"]["mark_03"], "unlocked_at_unix"), 100);
  EXPECT_EQ(json::get_int(r, "total_points"), json::get_int(dao, "total_points"));
  EXPECT_EQ(balance(), MPD::INITIAL_REINCARNATION_SAND);  // no sand
  EXPECT_TRUE(json::object_ref(sm.profile_store().get_user_profile(), "fulfillment_counts").empty());
  // The platform hears of the grant once as a whole, not once for each node.
  EXPECT_EQ(platform.settled_calls, 1);
  EXPECT_EQ(platform.daohen.size(), 1u);
  EXPECT_EQ(events.named("cs_grant_redeemed").size(), 1u);

  // By now there is also nothing left to light, so the check for a used code must come before the
  // one for an empty grant.
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("补偿码", 100)["reason"], "already_redeemed");
}

TEST_F(RedeemTest, NothingToGrantLeavesTheCodeRedeemable) {
  // Lights all but the two excluded rows, which leaves the grant with no node to give.
  std::vector<std::string> all;
  for (const Json& row : catalog.rows)
    if (row["id"] != "mark_01" && row["id"] != "epic_sword") all.push_back(row["id"]);
  light(all);
  EXPECT_EQ(sm.redeem_codes().redeem_cs_dao_grant("补偿码", 100)["reason"], "nothing_to_grant");
  // The code is not noted as used, so it can still pay out if the profile later lacks a node.
  EXPECT_EQ(sm.profile_store().get_user_profile()["cs_redeemed_codes"], Json::array());
}

}  // namespace
}  // namespace xianlu
