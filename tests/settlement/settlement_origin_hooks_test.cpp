// The origin-resource hooks of a choice: option keys and hook tables move the
// ledgers, with the per-realm caps, the ledger chips and the mechanism reveals.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/lookup.h"
#include "settlement_support.h"

namespace xianlu::test {
namespace {

// Answers every reveal id with a payload, so a reveal test depends on what the hooks trigger and
// not on catalog content.
struct AnyRevealCatalog : RevealCatalogView {
  Json get_payload(const std::string& reveal_id) const override {
    return Json{{"id", reveal_id}, {"title", "揭示"}, {"icon_path", "res://reveal.png"}};
  }
};

// The catalog is passed by address, so it is a member and lives as long as the scene that uses it.
struct OriginScene : OriginLifeScene {
  AnyRevealCatalog catalog;
  OriginScene(const char* origin, std::int64_t realm) : OriginLifeScene(origin, realm) {
    state.set_reveal_catalog(&catalog);
  }
  // Settles a one-option card, so index 0 is that option. The option arrives by value, so the
  // override and the filler text stay out of the caller's Json and a const option can be reused
  // across picks.
  Json pick(const std::string& card_id, Json option, const char* stage = "qi") {
    option["advance_override"] = 0;
    if (!option.contains("text")) option["text"] = "就这样";
    return settle("choice", choice_card(card_id, Json::array({option}), Json{{"stage", stage}}), 0);
  }
  // Takes the pending triggers instead of peeking, so a second call returns only what came after
  // the first.
  std::vector<std::string> reveals() {
    std::vector<std::string> ids;
    for (const Json& p : state.relics().take_possession_triggers()) ids.push_back(json::get_string(p, "id"));
    return ids;
  }
};

// Keeps only item chips that carry a ledger key. An empty result therefore means that no ledger
// chip was shown, not that the outcome had no chips.
std::vector<std::string> chip_texts(const Json& outcome) {
  std::vector<std::string> out;
  for (const Json& c : json::array_ref(outcome, "chips"))
    if (json::get_string(c, "kind") == "item" && c.contains("ledger")) out.push_back(json::get_string(c, "text"));
  return out;
}

TEST(OriginHooks, EveryCardAHookTableNamesIsListedAndNoOther) {
  std::set<std::string> named;
  for (const auto& [family, table] : EventSettlement::origin_hook_tables().items())
    for (const auto& [card_id, options] : table.items()) named.insert(card_id);
  // With no names the loop below would pass without checking anything.
  ASSERT_FALSE(named.empty());
  for (const std::string& card_id : named) {
    EXPECT_TRUE(EventSettlement::origin_hook_card_listed(card_id)) << card_id;
    // A card id cut short or grown by a byte is another card.
    for (const std::string& other : {card_id.substr(0, card_id.size() - 1), card_id + "x", card_id + " "})
      EXPECT_EQ(EventSettlement::origin_hook_card_listed(other), named.count(other) == 1) << other;
  }
  EXPECT_FALSE(EventSettlement::origin_hook_card_listed(""));
  EXPECT_FALSE(EventSettlement::origin_hook_card_listed("event:v19.qi.no_such_card"));
}

TEST(OriginHooks, TheHerbTableGrantsAGreenHerbWithItsChipAndReveal) {
  OriginScene scene("medicine_child", 0);
  const Json tended = scene.pick("event:v19.mortal.medicine.05", Json{{"id", "tend"}}, "youth");
  // The chip gives the change and then the new total, so the ledger held 1 before this gain.
  EXPECT_EQ(chip_texts(tended), std::vector<std::string>{"青药 +1 · 积至 2"});
  EXPECT_EQ(scene.reveals(), std::vector<std::string>{"mech_medicine"});
  // The table's toxin replaces the option's own; toxin alone reveals nothing.
  scene.pick("event:v19.mortal.medicine.05", Json{{"id", "taste"}, {"toxin_gain", 4}}, "youth");
  // The option asks for 4 but the ledger reads 1, so the two amounts are not added together.
  EXPECT_EQ(scene.state.ledgers().get_herb_ledger()["toxin"], 1);
  // This can be empty only because the earlier reveals call already took mech_medicine.
  EXPECT_TRUE(scene.reveals().empty());
}

TEST(OriginHooks, DaoistIncenseGainsAreCappedPerRealmButTableRowsAreNot) {
  OriginScene scene("daoist_disciple", 1);
  // Four gains of 1 bring the ledger to 5. The fifth, below, leaves it there and shows no chip,
  // while the table row still lifts it to 6.
  for (int i = 0; i < 4; ++i) scene.pick("event:v19.test.rite", Json{{"incense_gain", 1}});
  EXPECT_EQ(scene.state.ledgers().get_incense_ledger()["incense"], 5);
  EXPECT_TRUE(chip_texts(scene.pick("event:v19.test.rite", Json{{"incense_gain", 1}})).empty());
  EXPECT_EQ(scene.state.ledgers().get_incense_ledger()["incense"], 5);
  scene.pick("event:v19.qi.daoist.06", Json{{"id", "continue"}});
  EXPECT_EQ(scene.state.ledgers().get_incense_ledger()["incense"], 6);
  scene.pick("event:v19.qi.daoist.06", Json{{"id", "continue"}});  // 7
  // Spending 6 of 7 leaves 1. The chip's minus is U+2212, so an ordinary hyphen would not match.
  EXPECT_EQ(chip_texts(scene.pick("event:v19.test.offer", Json{{"incense_spend", 6}})),
            std::vector<std::string>{"香火 \u22126 · 余 1"});
}

TEST(OriginHooks, ResolveGainsStopAtTheCapWhileTheCleanRecordStillPays) {
  OriginScene scene("hanmen", 1);
  for (int i = 0; i < 4; ++i) scene.pick("event:v19.test.shame", Json{{"resolve_gain", 1}});
  EXPECT_EQ(scene.state.get_resolve_ledger()["resolve"], 4);
  EXPECT_TRUE(chip_texts(scene.pick("event:v19.test.shame", Json{{"resolve_gain", 1}})).empty());
  // resolve_gain is already capped at 4 here, yet resolve_karma still adds 1 and brings the tag,
  // so it does not go through the same limit.
  EXPECT_EQ(chip_texts(scene.pick("event:v19.test.clean", Json{{"resolve_karma", true}})),
            std::vector<std::string>{"志气 +1 · 积至 5"});
  EXPECT_TRUE(scene.state.has_tag("清白自持"));
}

TEST(OriginHooks, HalvingTheClanDebtPaysTheLargerHalf) {
  // What is left is rounded down: a debt of 5 pays 3 and leaves 2, a debt of 1 is paid off whole,
  // and 0 stays 0 instead of going negative.
  const struct {
    std::int64_t debt, left;
  } cases[] = {{5, 2}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    OriginScene scene("clan_branch", 1);
    // Written straight into the character record, in a new scene per case, so each halving starts
    // from a known debt.
    scene.state.get_character_ref()["clan_ledger"]["debt"] = c.debt;
    scene.pick("event:v19.test.clan", Json{{"clan_debt_halve", true}});
    EXPECT_EQ(scene.state.ledgers().get_clan_ledger()["debt"], c.left) << c.debt;
  }
}

TEST(OriginHooks, AFailedRivalCheckUnderHighExpectationFeedsTheDemon) {
  // A fortune of 999 is out of reach here, so the check fails and only the expectation differs
  // between the two runs.
  const Json unmet{{"stat", "fortune"}, {"gte", 999}};
  // 8 and 7 sit on either side of the threshold: 8 adds one inner_demon, 7 adds none.
  for (std::int64_t expectation : {8, 7}) {
    OriginScene scene("sect_heaven_chosen", 1);
    scene.state.get_character_ref()["cangzhuo_ledger"]["expectation"] = expectation;
    scene.pick("event:v19.qi.tianjiao.dabi.round", Json{{"id", "swift"}, {"check", unmet}, {"require", unmet}});
    EXPECT_EQ(scene.stat("inner_demon"), expectation >= 8 ? 1 : 0) << expectation;
  }
  OriginScene scene("sect_heaven_chosen", 1);
  scene.pick("event:v19.qi.tianjiao.dabi.final", Json{{"id", "rival_clash"}});
  EXPECT_EQ(scene.state.ledgers().get_cangzhuo_ledger()["expectation"], 8);
  // Works on the 8 left by the row above, so hide_strength takes off 2.
  scene.pick("event:v19.qi.tianjiao.mentor.exam", Json{{"id", "hide_strength"}});
  EXPECT_EQ(scene.state.ledgers().get_cangzhuo_ledger()["expectation"], 6);
}

TEST(OriginHooks, OtherOriginsKeysMoveNothingAndShowNoChip) {
  OriginScene scene("rural", 1);
  const Json out = scene.pick("event:v19.test.mixed", Json{{"incense_gain", 2}, {"resolve_gain", 2}, {"clan_favor", 2}});
  EXPECT_TRUE(chip_texts(out).empty());
  // The ledgers must be absent from the record, so even an entry created with a zero in it would
  // fail.
  for (const char* key : {"incense_ledger", "resolve_ledger", "clan_ledger"}) EXPECT_FALSE(scene.record().contains(key));
}

TEST(OriginHooks, TheSealShowsOncePerRealmAndRaisesTheHunt) {
  OriginScene scene("royal_orphan", 1);
  ASSERT_TRUE(scene.state.ledgers().has_royal_seal());
  const Json shown = scene.pick("event:v19.test.seal", Json{{"royal_reveal", true}});
  EXPECT_EQ(chip_texts(shown), std::vector<std::string>{"亮印 +1 · 积至 1"});
  EXPECT_TRUE(scene.state.has_tag("印迹在外"));
  EXPECT_EQ(scene.state.ledgers().get_royal_seal_ledger()["hunt_stage"], 1);
  EXPECT_EQ(scene.reveals(), std::vector<std::string>{"mech_royal"});
  // Same realm, second showing: no chip appears and the total used stays at 1.
  EXPECT_TRUE(chip_texts(scene.pick("event:v19.test.seal", Json{{"royal_reveal", true}})).empty());
  EXPECT_EQ(scene.state.ledgers().get_royal_seal_ledger()["seal_used_total"], 1);
}

TEST(OriginHooks, ADemonStainedSealCallsTheHordes) {
  OriginScene scene("royal_orphan", 1);
  scene.state.add_tag("魔道中人", "suo");
  scene.state.add_tag("心生魔种", "suo");
  // Read after the tags are added, so anything they do to the stat stays out of the +2.
  const std::int64_t combat = scene.stat("combat_power");
  scene.pick("event:v19.test.seal", Json{{"royal_reveal", true}});
  EXPECT_EQ(scene.stat("combat_power"), combat + 2);
  EXPECT_TRUE(scene.state.has_tag("魔印号令"));
  // The seed tag is exchanged for the stained-foundation tag checked next, so both sides of the
  // swap are tested.
  EXPECT_FALSE(scene.state.has_tag("心生魔种"));
  EXPECT_TRUE(scene.state.has_tag("魔染道基"));
}

TEST(OriginHooks, APoachToADemonicSectReportsOnlyTheDemonicTag) {
  OriginScene scene("clan_branch", 3);
  scene.state.add_tag("青云门", "ming");
  scene.state.add_tag("内门弟子", "ming");
  // The current sect and the poaching sect are kept in different stage states; the transfer reads
  // the second and overwrites the first.
  scene.events.qi_state["sect_name"] = "青云门";
  scene.events.gc_state["poach_sect_name"] = "九幽魔宗";
  const Json out = scene.pick("event:v19.gc.sect.poach", Json{{"transfer_sect", true}}, "golden_core");
  // Whole arrays are compared, so an extra tag or another order fails as well.
  EXPECT_EQ(out["tags_added"], Json::array({"九幽魔宗", "魔门弟子"}));
  EXPECT_EQ(out["tags_removed"], Json::array({"青云门", "内门弟子"}));
  EXPECT_TRUE(out["removed_tag_rarities"].contains("青云门"));
  EXPECT_EQ(scene.events.qi_state["sect_name"], "九幽魔宗");
  EXPECT_EQ(scene.events.qi_state["sect_tier"], "orange");
  EXPECT_TRUE(scene.state.has_tag("魔门弟子"));
  EXPECT_FALSE(scene.state.has_tag("青云门"));
  // Toward its own sect nothing moves.
  const Json again = scene.pick("event:v19.gc.sect.poach", Json{{"transfer_sect", true}}, "golden_core");
  EXPECT_FALSE(listed(json::string_list(json::array_ref(again, "tags_added")), std::string("九幽魔宗")));
}

TEST(OriginHooks, AWardTrialNeedsAWardAndTheRealmsTrialAndAYieldComesOnceARealm) {
  OriginScene scene("daoist_disciple", 1);
  const Json trial = Json{{"talisman_ward_trial", true}, {"fail_text", "符纸不在手。"},
                          {"effects", Json::array({stat_effect("fortune", 1)})}};
  EXPECT_EQ(scene.pick("event:v19.test.trial", trial)["success"], true);
  EXPECT_EQ(scene.state.ledgers().get_talisman_ledger()["ward"], 0);
  // A fresh ward is put in hand so that the refusal can come only from the realm's trial being
  // used up, not from a missing ward.
  scene.state.ledgers().add_talisman("ward");
  const Json refused = scene.pick("event:v19.test.trial", trial);  // one trial a realm
  EXPECT_EQ(refused["success"], false);
  // The refused trial does not spend the ward.
  EXPECT_EQ(scene.state.ledgers().get_talisman_ledger()["ward"], 1);

  OriginScene chosen("sect_heaven_chosen", 1);
  const Json yield = Json{{"cangzhuo_yield", true}, {"fail_text", "这一回让不得。"}};
  EXPECT_EQ(chosen.pick("event:v19.test.yield", yield)["success"], true);
  EXPECT_EQ(chosen.state.ledgers().get_cangzhuo_ledger()["expectation"], 3);
  // The second yield in the realm takes the failing branch, and the expectation stays at the 3
  // left by the first.
  EXPECT_EQ(chosen.pick("event:v19.test.yield", yield)["success"], false);
  EXPECT_EQ(chosen.state.ledgers().get_cangzhuo_ledger()["expectation"], 3);
}

}  // namespace
}  // namespace xianlu::test
