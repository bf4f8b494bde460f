/*
 * Settles hand-built choice cards through a SettlementScene and checks what each one leaves
 * behind. A test builds a card as JSON, passes it with an option index to settle, then reads the
 * returned outcome, the run record, the per-realm event state or the queue of reveals. State
 * carries over between settle calls on one scene, so the tests that count or deduplicate settle
 * repeatedly on the same scene, while table-driven tests build a fresh scene per row. Reveal tests
 * hand the scene a catalog before settling and read the queue afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event/sect/sect_lines.h"
#include "hooks/run_end_views.h"

#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::choice_card;
using test::SettlementScene;
using test::stat_effect;

// Copies the id into a std::string so it compares by content with the literals in the
// expectations. A slot with nothing armed is expected to read as "".
std::string chain_slot(const EventState& events, int realm) {
  return std::string(events.chain(realm).event_id());
}

TEST(SettlementChoice, FollowUpCardIsMarkedAndArmedInTheCurrentRealmsSlot) {
  // Realm 0 is in the list as the exception: its follow-up is still marked as played, but no slot
  // is armed. For realm 2, slot 2 holds the next id and the other five are empty; for realm 0 all
  // six are empty.
  for (int realm : {0, 1, 2, 3, 4, 5}) {
    SettlementScene scene(realm, 20 + realm * 60);
    const Json card = choice_card(
        "event:v19.test.pool",
        Json::array({Json{{"text", "追上去"}, {"advance_override", 0}, {"chain_next", "event:v19.test.next"}}}),
        Json{{"lane", "clan"}});
    const Json outcome = scene.settle("choice", card, 0);
    EXPECT_EQ(outcome["success"], true);
    // The follow-up has not been settled itself, yet its id already counts as played once the
    // choice that leads to it settles.
    EXPECT_TRUE(scene.events.played_ids.has("event:v19.test.next")) << realm;
    for (int r = 0; r < 6; ++r)
      EXPECT_EQ(chain_slot(scene.events, r), r == realm && realm >= 1 ? "event:v19.test.next" : "")
          << "realm " << realm << " slot " << r;
    // The same lane does record "clan_line" when the option has no chain_next, as the next test
    // shows, so the empty list here comes from the follow-up and not from the lane.
    EXPECT_TRUE(json::array_ref(scene.record(), "chain_flags").empty()) << "a follow-up records no line flag";
  }
}

TEST(SettlementChoice, WithoutAFollowUpTheLineFlagIsRecordedOnce) {
  struct Case {
    const char* lane;
    const char* flag;
  };
  // Two lanes share one flag: "tianjiao" and "tianjiao_arc" both record "tianjiao_line". The
  // "regular" row has an empty flag, meaning the list must stay empty.
  for (const Case& c : {Case{"clan", "clan_line"}, Case{"tianjiao", "tianjiao_line"},
                        Case{"tianjiao_arc", "tianjiao_line"}, Case{"mystic_realm", "mystic_line"},
                        Case{"spouse", "spouse_line"}, Case{"regular", ""}}) {
    SettlementScene scene(1, 30);
    const Json card = choice_card("event:v19.test.line", Json::array({Json{{"text", "回去"}, {"advance_override", 0}}}),
                                  Json{{"lane", c.lane}});
    scene.settle("choice", card, 0);
    // Settling the same card again must not append a duplicate: the clan row still expects exactly
    // ["clan_line"] after two rounds.
    scene.settle("choice", card, 0);
    const Json flags = json::get_array(scene.record(), "chain_flags");
    EXPECT_EQ(flags, std::string(c.flag).empty() ? Json::array() : Json::array({c.flag})) << c.lane;
  }
}

TEST(SettlementChoice, AFailedOptionArmsNothingAndSaysSo) {
  // Fortune 5 cannot meet the 999 requirement, so the fail branch runs: 5 - 2 = 3. Had the success
  // effects run alone the result would be 14, and 12 if both had run, so the value 3 checked below
  // tells the branches apart.
  SettlementScene scene(1, 30, Json{{"fortune", 5}});
  const Json card = choice_card(
      "event:v19.test.locked",
      Json::array({Json{{"text", "闯进去"},
                        {"advance_override", 0},
                        {"require", Json{{"stat", "fortune"}, {"gte", 999}}},
                        {"effects", Json::array({stat_effect("fortune", 9)})},
                        {"fail_effects", Json::array({stat_effect("fortune", -2)})},
                        {"fail_result_text", "门纹丝不动。"},
                        {"chain_next", "event:v19.test.inside"}}}),
      Json{{"lane", "clan"}});
  const Json outcome = scene.settle("choice", card, 0);
  EXPECT_EQ(outcome["success"], false);
  EXPECT_EQ(outcome["result_text"], "门纹丝不动。");
  EXPECT_EQ(scene.stat("fortune"), 3);
  EXPECT_FALSE(scene.events.played_ids.has("event:v19.test.inside"));
  // Slot 1 is the one a success would have armed, because the scene is in realm 1.
  EXPECT_EQ(chain_slot(scene.events, 1), "");
  // A failed option leaves no line flag either, although the card sits on the clan lane and no
  // follow-up was armed.
  EXPECT_TRUE(json::array_ref(scene.record(), "chain_flags").empty());
}

TEST(SettlementChoice, HerbBrewCardsCountBrewsAndPassesBeforeTheGate) {
  SettlementScene scene(1, 30);
  // Option 0 carries a herb_recipe and a rate of 0.0, which the test relies on to make the brew
  // fail. Option 1 has no recipe, so choosing it counts as a pass.
  const Json card = choice_card(
      "event:v19.qi.medicine.herb.brew",
      Json::array({Json{{"text", "开炉"}, {"advance_override", 0}, {"herb_recipe", "yangqi"}, {"rate", 0.0}},
                   Json{{"text", "不炼了"}, {"advance_override", 0}}}),
      Json{{"stage", "qi"}});
  EXPECT_EQ(scene.settle("choice", card, 0)["success"], false);
  scene.settle("choice", card, 1);
  scene.settle("choice", card, 1);
  EXPECT_EQ(scene.events.qi_state["herb_brews"], 1) << "a brew counts even when the option fails";
  EXPECT_EQ(scene.events.qi_state["herb_brew_passes"], 2);

  // Only the stage differs from the first card, so the unchanged count shows that the card id
  // alone is not enough: the stage picks the realm record that is written.
  Json elsewhere = card;
  elsewhere["stage"] = "wanderer";
  scene.settle("choice", elsewhere, 0);
  EXPECT_EQ(scene.events.qi_state["herb_brews"], 1) << "a stage without a realm record counts nowhere";
}

TEST(SettlementChoice, DemonCardsSetTheirFlags) {
  SettlementScene scene(3, 150);
  const Json options = Json::array({Json{{"text", "不理"}, {"advance_override", 0}}});
  scene.settle("choice", choice_card("event:v19.demon.fd.lure", options), 0);
  EXPECT_EQ(scene.events.fd_state["demon_lure_done"], true);
  // Both states use the same key name, so this confirms that the fd card did not also set the gc
  // flag before the gc card is settled.
  EXPECT_FALSE(json::get_bool(scene.events.gc_state, "demon_lure_done"));
  scene.settle("choice", choice_card("event:v19.demon.gc.lure", options), 0);
  EXPECT_EQ(scene.events.gc_state["demon_lure_done"], true);

  // The pending mark is written straight into the character data. The ASSERT then proves that this
  // key is the one is_demon_choice_pending reads; without it, the final check could pass without
  // settlement having cleared anything.
  scene.state.get_character_ref()["demon_choice_pending"] = true;
  ASSERT_TRUE(scene.state.is_demon_choice_pending());
  scene.settle("choice", choice_card("event:v19.demon_path.choice", options), 0);
  EXPECT_FALSE(scene.state.is_demon_choice_pending());
}

TEST(SettlementChoice, RoyalPressCountsWhileTheLifeRuns) {
  SettlementScene scene(2, 80);
  const Json card = choice_card("event:v19.fd.royal.hunt.press", Json::array({Json{{"text", "藏"}, {"advance_override", 0}},
                                                                               Json{{"text", "跳崖"},
                                                                                    {"advance_override", 0},
                                                                                    {"effects", Json::array({Json{{"type", "forced_ending"}}})}}}));
  // The option that the life survives has to come first, since the other one ends the life in this
  // same scene. The counter goes to 1 here and must still be 1 after the forced ending.
  scene.settle("choice", card, 0);
  EXPECT_EQ(scene.record()["dao_counters"]["royal.press"], 1);
  scene.settle("choice", card, 1);
  EXPECT_EQ(scene.record()["dao_counters"]["royal.press"], 1) << "not counted once the life has ended";
}

TEST(SettlementChoice, RoyalPressCountsEverySkinOfTheSiege) {
  struct Case {
    const char* id;
    int counted;
  };
  // The bare id and the numbered skins v2 and v6 count, while v7 lies past the range. The other
  // rows rule out looser matching: "pressure" would pass a plain prefix test, "v" has no number,
  // and "v2b" has text after its number.
  const Case cases[] = {
      {"event:v19.fd.royal.hunt.press", 1},    {"event:v19.fd.royal.hunt.press.v2", 1},
      {"event:v19.fd.royal.hunt.press.v6", 1}, {"event:v19.fd.royal.hunt.press.v7", 0},
      {"event:v19.fd.royal.hunt.press.v", 0},  {"event:v19.fd.royal.hunt.press.v2b", 0},
      {"event:v19.fd.royal.hunt.blade", 0},    {"event:v19.fd.royal.hunt.pressure", 0},
  };
  for (const Case& c : cases) {
    SettlementScene scene(2, 80);
    scene.settle("choice", choice_card(c.id, Json::array({Json{{"text", "藏"}, {"advance_override", 0}}})), 0);
    EXPECT_EQ(json::get_int(json::object_ref(scene.record(), "dao_counters"), "royal.press"), c.counted) << c.id;
  }
}

TEST(SettlementChoice, OptionEffectsUseTheCardsCombatScaleAndTheGainContext) {
  // Starts from combat power 10 and age 80. The effect of 10 is scaled by 2.6 to a change of 26,
  // which is the delta reported in stat_changes and not the new total. The advance_override of 2
  // moves the age to 82. The option has no requirement, so its forced ending does not run; merely
  // being listed under fail_effects is what withholds the cultivation.
  SettlementScene scene(2, 80, Json{{"combat_power", 10}, {"cultivation", 0}});
  const Json card = choice_card(
      "event:v19.test.spar",
      Json::array({Json{{"text", "切磋"},
                        {"advance_override", 2},
                        {"effects", Json::array({stat_effect("combat_power", 10)})},
                        {"fail_effects", Json::array({Json{{"type", "forced_ending"}}})}}}),
      Json{{"stage", "foundation"}});
  const Json outcome = scene.settle("choice", card, 0);
  EXPECT_EQ(outcome["stat_changes"]["combat_power"], 26) << "foundation scale 2.6";
  EXPECT_EQ(scene.stat("cultivation"), 0) << "a failure that can end the life gains no passive cultivation";
  EXPECT_EQ(scene.state.get_age(), 82);
}

// Every reveal id is known, with the title and icon a payload needs.
struct EveryRevealCatalog : RevealCatalogView {
  // Echoes the requested id back, which lets tests identify queued reveals by id. It supplies no
  // "line" and no chips, so whatever appears there was added by settlement; the vow test depends
  // on the missing line.
  Json get_payload(const std::string& reveal_id) const override {
    return Json{{"id", reveal_id}, {"title", "揭示"}, {"icon_path", "res://reveal.png"}};
  }
};

// Rarity defaults to red because the gains expected to reveal are red; a row that needs a gain to
// be passed over names another rarity.
Json gain(const std::string& name, const std::string& content_type, const std::string& rarity = "red") {
  return Json{{"type", "possession_gain"}, {"name", name}, {"content_type", content_type}, {"rarity", rarity}};
}

Json add_tag(const std::string& tag) { return Json{{"type", "tag_add"}, {"tag", tag}}; }

TEST(SettlementChoice, AChoiceQueuesTheOneTimeRevealsItEarns) {
  struct Case {
    const char* why;
    std::string card_id;
    Json card_extra;
    Json option;
    // Compared as a whole vector, so order matters as well as content, and an empty list demands
    // that nothing was queued.
    std::vector<std::string> reveals;
    std::string chip;  // the first override chip of the first reveal, if any
  };
  // A requirement out of reach for these scenes, used to push a row into its fail_effects.
  const Json unmet{{"stat", "fortune"}, {"gte", 999}};
  // Rows work in contrasting pairs. The tag 魁首 queues dabi_champion on success but nothing on a
  // failed beat, even beside the demon path reveal, which does survive failure. The red beast
  // reveals on the beast lane and not on the market lane. In the treasure row the first gain is
  // skipped for its unfilled brace and the second for being blue, so the third supplies the chip.
  const std::vector<Case> cases = {
      {"the demon path reveals even on a failed beat", "event:v19.demon_path.choice", Json::object(),
       Json{{"require", unmet}, {"fail_effects", Json::array({add_tag("魔道中人"), add_tag("魁首")})}},
       {"demon_path"}, ""},
      {"a slaying at nascent soul is the high one", "event:v19.test.slay", Json{{"stage", "nascent_soul"}},
       Json{{"effects", Json::array({add_tag("斩妖")})}}, {"high_slay"}, ""},
      {"a slaying elsewhere is the first one", "event:v19.test.slay", Json{{"stage", "qi"}},
       Json{{"effects", Json::array({add_tag("斩妖")})}}, {"first_slay"}, ""},
      {"a red beast tamed on the beast lane", "event:v19.test.beast", Json{{"lane", "beast"}},
       Json{{"effects", Json::array({gain("赤焰灵狐", "creatures")})}}, {"rare_tame"}, "所得·赤焰灵狐"},
      {"a red beast on another lane reveals nothing", "event:v19.test.beast", Json{{"lane", "market"}},
       Json{{"effects", Json::array({gain("赤焰灵狐", "creatures")})}}, {}, ""},
      {"a braced treasure name is passed over for the next red gain", "event:v19.test.find", Json::object(),
       Json{{"effects", Json::array({gain("{sect_name}镇派剑", "artifacts"), gain("青霄古镜", "artifacts", "blue"),
                                     gain("九转还魂丹", "pills")})}},
       {"rare_treasure"}, "所得·九转还魂丹"},
      {"a companion, a championship and a loss", "event:v19.test.bond", Json::object(),
       Json{{"effects", Json::array({add_tag("道侣同修"), add_tag("魁首"), add_tag("永失道侣")})}},
       {"dao_wed", "dabi_champion", "dao_fallen"}, ""},
      {"a failed beat earns no other reveal", "event:v19.test.bond", Json::object(),
       Json{{"require", unmet}, {"fail_effects", Json::array({add_tag("魁首")})}}, {}, ""},
      {"the ability card names the ability", "event:v19.ys.shentong", Json::object(),
       Json{{"text", "掌中雷"}, {"result_text", "一道紫雷自掌心生出。"}}, {"shentong"}, "觉醒·掌中雷"},
  };
  EveryRevealCatalog catalog;
  for (const Case& c : cases) {
    // Each row runs in realm 4, so the split between high_slay and first_slay follows the card's
    // stage and not the scene's realm.
    SettlementScene scene(4, 300);
    scene.state.set_reveal_catalog(&catalog);
    Json option = c.option;
    option["advance_override"] = 0;
    // The filler text goes in only when a row has none, because the ability row's own text must
    // reach the chip and title checks below.
    if (!option.contains("text")) option["text"] = "就这样";
    Json extra = c.card_extra;
    scene.settle("choice", choice_card(c.card_id, Json::array({option}), extra), 0);
    const Json queued = scene.state.relics().take_possession_triggers();
    std::vector<std::string> ids;
    for (const Json& payload : queued) ids.push_back(json::get_string(payload, "id"));
    EXPECT_EQ(ids, c.reveals) << c.why;
    // EXPECT does not stop the test, so a missing reveal still gets this far; the emptiness check
    // keeps queued[0] from indexing an empty array.
    if (!c.chip.empty() && !queued.empty()) {
      EXPECT_EQ(json::get_string(json::array_ref(queued[0], "chips").at(0), "text"), c.chip) << c.why;
    }
    // The ability card replaces the catalog's title with the option's text and takes the line from
    // its result_text.
    if (c.card_id == "event:v19.ys.shentong" && !queued.empty()) {
      EXPECT_EQ(queued[0]["title"], "掌中雷");
      EXPECT_EQ(queued[0]["line"], "一道紫雷自掌心生出。");
    }
  }
}

// A companion lost at the vow, before any bond, is mourned without a hand once held.
TEST(SettlementChoice, ALossBeforeAnyBondTellsNoHandOnceHeld) {
  EveryRevealCatalog catalog;
  for (const bool bonded : {false, true}) {
    SCOPED_TRACE(bonded ? "lost after the bond" : "lost at the vow");
    SettlementScene scene(2, 60);
    scene.state.set_reveal_catalog(&catalog);
    // The tag set by hand stands for an earlier bond and is the only difference between the two
    // runs.
    if (bonded) scene.state.add_tag("曾结道侣");
    Json option{{"text", "照旧往南"}, {"advance_override", 0}, {"effects", Json::array({add_tag("永失道侣")})}};
    scene.settle("choice", choice_card("event:v19.test.vow", Json::array({option}), Json::object()), 0);
    const Json queued = scene.state.relics().take_possession_triggers();
    // ASSERT, because the next check indexes the first payload. Exactly one is expected in both
    // runs: the bond changes the wording, not whether the loss is revealed.
    ASSERT_EQ(queued.size(), 1u);
    // The catalog's own line (none here) stands after a bond; before one the loss is told as never come.
    EXPECT_EQ(json::get_string(queued[0], "line"), bonded ? "" : "那个人终究没有走到你身边——往后的路，只剩你一个人。");
  }
}

// A companion wed on a card of her own is named as the spouse line names its
// own, so the later companion cards call her by it; one the line already
// named keeps her name, and the line then opens no second.
TEST(SettlementChoice, ACompanionWedOutsideTheSpouseLineIsNamed) {
  struct Case {
    const char* why;
    // When empty, no spouse_name is written to fd_state before settling.
    std::string named_before;
    bool failed;
    std::string name_after;
  };
  const Json unmet{{"stat", "fortune"}, {"gte", 999}};
  for (const Case& c : {Case{"wed with no name yet", "", false, "林晚晴"},
                        Case{"the spouse line's name stays", "苏青禾", false, "苏青禾"},
                        Case{"a failed beat weds no one", "", true, ""}}) {
    SettlementScene scene(2, 80);
    std::string asked;
    // Replaces the name source with one that returns a fixed name and notes which gender it was
    // asked for. The fixed name differs from the one already set in the second row, so the final
    // name shows whether the source was used.
    scene.scheduler.sect_lines().spouse_name_source = [&](std::string_view gender) {
      asked = std::string(gender);
      return std::string("林晚晴");
    };
    if (!c.named_before.empty()) scene.events.fd_state["spouse_name"] = c.named_before;
    Json option{{"text", "认下"}, {"advance_override", 0}};
    // The same wedding tag goes under whichever key matches the row. In the failed row it sits in
    // fail_effects and does get applied there, yet no name may follow from it.
    option[c.failed ? "fail_effects" : "effects"] = Json::array({Json{{"type", "tag_add"}, {"tag", "道侣同修"}}});
    if (c.failed) option["require"] = unmet;
    scene.settle("choice", choice_card("event:v19.test.writ", Json::array({option})), 0);
    EXPECT_EQ(json::get_string(scene.events.fd_state, "spouse_name"), c.name_after) << c.why;
    // Only the row that took its name from the source can check the gender: the request must be
    // for the opposite of the character's, and the same value must be stored beside the name.
    if (c.name_after == "林晚晴") {
      EXPECT_EQ(asked, scene.state.get_gender() == "male" ? "female" : "male") << c.why;
      EXPECT_EQ(json::get_string(scene.events.fd_state, "spouse_gender"), asked) << c.why;
      EXPECT_GE(json::get_int(scene.events.fd_state, "spouse_state"), 1) << "the line opens no second";
    }
  }
}

TEST(SettlementChoice, ARevealFiresOncePerLife) {
  SettlementScene scene(1, 30);
  EveryRevealCatalog catalog;
  scene.state.set_reveal_catalog(&catalog);
  const Json card = choice_card("event:v19.test.slay", Json::array({Json{{"text", "斩"},
                                                                          {"advance_override", 0},
                                                                          {"effects", Json::array({add_tag("斩妖")})}}}),
                                Json{{"stage", "qi"}});
  // Both settlings earn the same slaying tag in one life, and the queue is read only after the
  // second. A size of 1 therefore means that the repeat queued nothing.
  scene.settle("choice", card, 0);
  scene.settle("choice", card, 0);
  EXPECT_EQ(scene.state.relics().take_possession_triggers().size(), 1u);
}

}  // namespace
}  // namespace xianlu
