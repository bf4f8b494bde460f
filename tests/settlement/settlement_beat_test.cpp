/*
 * Plays single beats of a life through the event settlement and checks what they leave in the
 * state, the outcome and the history. Most tests build a SettlementScene at a realm and age, then
 * either settle a whole card or call one step directly: the gate that judges an option, the years
 * that pass, the yearly cultivation gain, the follow-up checks of a realm. Chance runs through a
 * shared global generator, so a test that needs a certain draw seeds it just before the call.
 * Expected numbers come from NumericModel where tuning may move them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/hash.h"
#include "core/random.h"
#include "settlement/settlement_support.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using test::choice_card;
using test::SettlementScene;
using test::stat_effect;

// A seed whose first real draw is at least `at_least`, so a check of a
// lower rate fails on it.
std::uint64_t seed_failing_first_draw(double at_least = 0.5) {
  // Tries seeds from 1 upward and stops at the first hit, so the answer is the same on each run.
  // It relies on seed_global_rng giving the same first draw as Rng with that seed, and on the
  // tested rate lying below at_least.
  for (std::uint64_t seed = 1;; ++seed)
    if (Rng(seed).real() >= at_least) return seed;
}

Json penalty(std::int64_t lifespan, bool no_mitigate = true) {
  Json e = stat_effect("lifespan", lifespan);
  // The key is left out, not set to false, when unwanted: expected lists are compared as whole
  // Json, where an extra member counts as a difference.
  if (no_mitigate) e["no_mitigate"] = true;
  return e;
}

TEST(SettlementBeat, YearsOfABeatFollowOverridesThenThePreRollThenTheFloor) {
  SettlementScene scene(1, 30);
  struct Case {
    Json card;
    Json option;
    // The picked option's index; -1 means no option was picked, and the option's members are then
    // ignored.
    std::int64_t index;
    // Years rolled before the beat; 0 means none were, which is what sends the last part of this
    // test to a fresh draw.
    std::int64_t pre_rolled;
    std::int64_t expected;
    const char* why;
  };
  // An option's override comes first, then the card's, and an override ignores both the pre-rolled
  // years and the floor. Otherwise the pre-rolled years are lifted to the floor: 3 years with a
  // card floor of 5 give 5, but an option floor of 1 replaces that 5, so 3 stays 3.
  const std::vector<Case> cases = {
      {Json{{"advance_override", 0}}, Json::object(), -1, 3, 0, "an override of 0 beats pre-rolled years"},
      {Json{{"advance_override", 2}, {"min_advance", 5}}, Json::object(), -1, 0, 2, "no floor under an override"},
      {Json{{"advance_override", 2}}, Json{{"advance_override", 0}}, 0, 3, 0, "the option's override beats the card's"},
      {Json{{"advance_override", 2}}, Json{{"advance_override", 0}}, -1, 3, 2, "no option without an index"},
      {Json::object(), Json{{"advance_override", 4}}, 1, 3, 4, "an option override alone"},
      {Json::object(), Json::object(), -1, 3, 3, "the pre-rolled years pass"},
      {Json{{"min_advance", 5}}, Json::object(), -1, 3, 5, "the floor lifts the years"},
      {Json{{"min_advance", 5}}, Json{{"min_advance", 1}}, 0, 3, 3, "the option's floor replaces the card's"},
      {Json{{"min_advance", -4}}, Json::object(), -1, 2, 2, "a negative floor is 0"},
      {Json{{"advance_override", "x"}}, Json::object(), -1, 2, 2, "a mistyped override counts as absent"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.settlement._resolve_advance_years(c.card, c.option, c.index, scene.scheduler, c.pre_rolled),
              c.expected)
        << c.why;
    // A picked option's members as the gate found them give the same years.
    if (c.index >= 0) {
      // The other overload takes the members the gate has already found and needs no index. Cases
      // with index -1 are left out because there the option must not count at all.
      EXPECT_EQ(scene.settlement._resolve_advance_years(
                    c.card, scene.settlement._chain_gate_choice(c.option).option_members, c.pre_rolled),
                c.expected)
          << c.why << " (members found by the gate)";
    }
  }

  // Without pre-rolled years the realm's interval is drawn.
  for (int i = 0; i < 50; ++i) {
    const std::int64_t y =
        scene.settlement._resolve_advance_years(Json::object(), Json::object(), -1, scene.scheduler, 0);
    // Realm 1 is the scene's realm. Both ends of the interval are allowed results.
    const auto [lo, hi] = NumericModel::get_year_interval(1);
    EXPECT_GE(y, lo);
    EXPECT_LE(y, hi);
  }
}

TEST(SettlementBeat, SilentCardWithOverrideZeroPassesNoYearsDespitePreRolledYears) {
  SettlementScene scene(1, 30);
  // Set once for both beats. The first passes no years and must leave the 3 in place, since the
  // second beat ages the character from 30 to 33 without a new roll.
  scene.scheduler.pending_rolled_years = 3;
  const Json card{{"id", "event:v19.test.night"}, {"mode", "silent"}, {"advance_override", 0},
                  {"result_text", "一夜无话。"}};
  scene.settle("silent", card, 0);
  EXPECT_EQ(scene.state.get_age(), 30);

  scene.settle("silent", Json{{"id", "event:v19.test.years"}, {"mode", "silent"}, {"result_text", "又过几年。"}}, 0);
  EXPECT_EQ(scene.state.get_age(), 33) << "the years shown on the button are the years that pass";
}

TEST(SettlementBeat, CombatFailurePenaltyByInjuriesHeldAndGained) {
  struct Case {
    Json fail_effects;
    std::vector<std::string> held;
    // Just what the penalty adds, not the failure effects it was worked out from.
    Json expected;
    const char* why;
  };
  // Gained by the failure itself, not held yet. The penalty has to read the effect list as well as
  // the tags, or this injury would go uncounted.
  const Json injure_meridians = Json{{"type", "tag_add"}, {"tag", "经脉受损"}};
  // The floor costs 1 year and gives way to a lifespan effect in the list. Injuries come on top:
  // 根基受损 costs 5 years, 经脉受损 costs 3, and with both the cost is 5, not 8. The 2 points of inner
  // demon are added once.
  const std::vector<Case> cases = {
      {Json::array(), {}, Json::array({penalty(-1)}), "no lifespan effect costs the floor"},
      {Json::array({stat_effect("lifespan", -3)}), {}, Json::array(), "a lifespan effect replaces the floor"},
      {Json::array({stat_effect("lifespan", 2)}), {}, Json::array(), "a lifespan effect of any sign"},
      {Json::array(), {"根基受损"}, Json::array({penalty(-1), penalty(-5), stat_effect("inner_demon", 2)}),
       "a held foundation injury adds its years and inner demon"},
      {Json::array({injure_meridians}), {}, Json::array({penalty(-1), penalty(-3), stat_effect("inner_demon", 2)}),
       "the new injury counts"},
      {Json::array({injure_meridians}), {"根基受损"},
       Json::array({penalty(-1), penalty(-5), stat_effect("inner_demon", 2)}), "the worst injury alone counts"},
      {Json::array({Json{{"type", "forced_ending"}}}), {"根基受损"}, Json::array(), "a forced ending gets none"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so that a tag held in one does not count as an injury in the
    // next.
    SettlementScene scene(1, 30);
    for (const std::string& tag : c.held) scene.state.add_tag(tag);
    EXPECT_EQ(scene.settlement._build_combat_fail_penalty_effects(c.fail_effects), c.expected) << c.why;
  }
}

// A hard combat check at combat 0: its rate is low, and each test seeds a
// draw above it.
Json hopeless_fight(const Json& fail_effects) {
  // An array holding one option, ready to be a card's option list; tests that call the gate
  // directly take element 0.
  return Json::array({Json{{"text", "拔剑迎上"},
                           {"check", Json{{"stat", "combat_power"}, {"difficulty", "hard"}}},
                           {"fail_effects", fail_effects},
                           {"fail_result_text", "你被一掌拍进了泥里。"}}});
}

TEST(SettlementBeat, FailedCombatCheckCostsUnhalvedLifespanAndInjuryExtras) {
  {
    SettlementScene scene(1, 30, Json{{"combat_power", 0}, {"inner_demon", 0}});
    // Seeded right before settling, because the draw that must fail is the first one after the
    // seed.
    seed_global_rng(seed_failing_first_draw());
    const Json outcome =
        scene.settle("choice", choice_card("event:v19.test.fight", hopeless_fight(Json::array()),
                                           Json{{"advance_override", 0}, {"stage", "qi"}}));
    EXPECT_EQ(outcome["success"], false);
    EXPECT_EQ(outcome["result_text"], "你被一掌拍进了泥里。");
    EXPECT_EQ(outcome["stat_changes"]["lifespan"], -1);
  }
  {
    SettlementScene scene(1, 30, Json{{"combat_power", 0}});
    scene.state.add_tag("根基受损");
    // The inner demon is compared with its value before the fight, as this scene does not set a
    // starting value for it.
    const std::int64_t demon_before = scene.stat("inner_demon");
    seed_global_rng(seed_failing_first_draw());
    const Json outcome =
        scene.settle("choice", choice_card("event:v19.test.fight", hopeless_fight(Json::array()),
                                           Json{{"advance_override", 0}, {"stage", "qi"}}));
    EXPECT_EQ(outcome["stat_changes"]["lifespan"], -6) << "1 + 5";
    EXPECT_EQ(scene.stat("inner_demon") - demon_before, 2);
    // Applied directly a second time with the last argument true. The cost is still 6, because
    // both lifespan entries, 1 and 5, carry no_mitigate.
    const Json penalty = scene.settlement._build_combat_fail_penalty_effects(Json::array());
    EXPECT_EQ(scene.state.apply_v19_effects(penalty, 1.0, true)["stat_changes"]["lifespan"], -6)
        << "the penalty is never halved";
  }
  {
    SettlementScene scene(1, 30, Json{{"combat_power", 0}});
    scene.state.add_tag("根基受损");
    seed_global_rng(seed_failing_first_draw());
    const Json outcome = scene.settle(
        "choice", choice_card("event:v19.test.fight", hopeless_fight(Json::array({Json{{"type", "forced_ending"}}})),
                              Json{{"advance_override", 0}, {"stage", "qi"}}));
    // The failure list holds a forced ending, so neither the floor nor the held injury's 5 years
    // is charged.
    EXPECT_FALSE(outcome["stat_changes"].contains("lifespan")) << "no penalty when the failure ends the life";
    EXPECT_EQ(outcome["ending"]["type"], "heng_death");
    // The outcome and the stored state must tell the same ending.
    EXPECT_EQ(test::ending_of(scene.state)["type"], "heng_death");
  }
}

TEST(SettlementBeat, StrawSubstituteHalvesTwoLargeCombatLossesThenBurnsAway) {
  SettlementScene scene(1, 30, Json{{"combat_power", 0}});
  ASSERT_TRUE(scene.state.add_possession("替劫草人", "possessions", "purple", "substitute_scarecrow"));
  // Each call seeds again, so each fight fails. The option's own lifespan loss replaces the floor
  // of 1 and no injury is held, so the change read back is that loss alone, halved or not.
  const auto fight = [&](std::int64_t loss) {
    seed_global_rng(seed_failing_first_draw());
    const Json card = choice_card("event:v19.test.fight", hopeless_fight(Json::array({stat_effect("lifespan", -loss)})),
                                  Json{{"advance_override", 0}, {"stage", "qi"}});
    return json::get_int(scene.settle("choice", card)["stat_changes"], "lifespan");
  };
  // Counts uses by the history line each one writes. A halved loss without its line, or a line
  // without a halving, shows up as a wrong count.
  const auto straw_lines = [&] {
    std::size_t n = 0;
    for (const Json& entry : scene.history())
      if (json::get_string(entry, "content") == EventSettlement::SCARECROW_HISTORY_TEXT) ++n;
    return n;
  };

  EXPECT_EQ(fight(4), -4) << "a loss below 5 is not worth the substitute";
  EXPECT_TRUE(scene.state.relics().has_relic("substitute_scarecrow"));
  // Half of 7 is 3.5, and the loss is rounded up to 4. The earlier loss of 4 did not spend a use,
  // so this is the first of two.
  EXPECT_EQ(fight(7), -4) << "a halved loss of 7 is 4";
  EXPECT_EQ(straw_lines(), 1u);
  EXPECT_EQ(fight(6), -3);
  EXPECT_EQ(straw_lines(), 2u);
  EXPECT_FALSE(scene.state.relics().has_relic("substitute_scarecrow")) << "two uses in all";
  // With the relic gone the same loss of 6 that cost 3 a moment ago is paid in full, and no
  // further line is written.
  EXPECT_EQ(fight(6), -6);
  EXPECT_EQ(straw_lines(), 2u);
}

TEST(SettlementBeat, GateFailsUnmetRequirementsWithoutADraw) {
  SettlementScene scene(1, 30, Json{{"fortune", 5}});
  struct Case {
    Json option;
    bool fails;
    const char* why;
  };
  // The unmet requirements fail before chance comes in. A rate above 1 is accepted and always
  // passes; a rate of 0 always fails.
  const std::vector<Case> cases = {
      {Json{{"require_tags", Json::array({"无此签"})}}, true, "a missing required tag"},
      {Json{{"any_tags", Json::array({"无此签", "单灵根"})}}, false, "one of any_tags is enough"},
      {Json{{"requires_tags_visible", Json::array({"无此签"})}}, true, "no visible tag held"},
      {Json{{"require_possession", "不存在的宝物"}}, true, "a possession not held"},
      {Json{{"rate", 1.5}}, false, "a sure rate"},
      {Json{{"rate", 0.0}}, true, "an impossible rate"},
  };
  // Makes the second any_tags entry true while 无此签 stays missing in all cases.
  scene.state.add_tag("单灵根");
  for (const Case& c : cases) {
    Json option = c.option;
    // Success and failure lists differ in sign, so returning the wrong list cannot go unnoticed.
    option["effects"] = Json::array({stat_effect("fortune", 1)});
    option["fail_effects"] = Json::array({stat_effect("fortune", -1)});
    option["result_text"] = "成了。";
    // The first number a generator seeded with 11 gives. If the gate had drawn once, the global
    // generator would already be past it and the comparison below would fail.
    const std::uint32_t draw_before = Rng(11).next_u32();
    seed_global_rng(11);
    const GateResult gate = scene.settlement._chain_gate_choice(option);
    EXPECT_EQ(gate.fail_mode, c.fails) << c.why;
    EXPECT_EQ(gate.effects(), c.fails ? option["fail_effects"] : option["effects"]) << c.why;
    EXPECT_EQ(gate.result_text, c.fails ? "这一步没能走通。" : "成了。") << c.why;
    EXPECT_FALSE(gate.mitigate_losses);
    // The rate cases are left out: the promise not to draw covers unmet requirements, and says
    // nothing about rates.
    if (c.fails && !c.option.contains("rate")) {
      EXPECT_EQ(global_rng().next_u32(), draw_before) << "an unmet requirement draws nothing: " << c.why;
    }
  }
}

TEST(SettlementBeat, CombatPenaltyJoinsTheVerdictNotTheOptionsOwnList) {
  SettlementScene scene(1, 30, Json{{"combat_power", 0}});
  const Json own_fail = Json::array({stat_effect("cultivation", -2)});
  // Taken out as a value of its own, so that the comparison with own_fail afterwards reads the
  // very object the gate was given.
  const Json option = hopeless_fight(own_fail)[0];
  seed_global_rng(seed_failing_first_draw());
  const GateResult gate = scene.settlement._chain_gate_choice(option);
  ASSERT_TRUE(gate.fail_mode);
  Json expected = own_fail;
  // The option's loss is in cultivation, not lifespan, so the floor of 1 year still applies and
  // goes to the end of the list. Effects are compared in order.
  expected.push_back(penalty(-1));
  EXPECT_EQ(gate.effects(), expected) << "the option's failure list, then the penalty";
  EXPECT_EQ(option["fail_effects"], own_fail) << "the card's own list is read, never written";
  const GateResult copied = gate;
  EXPECT_EQ(copied.effects(), expected) << "a copied verdict keeps its own list";
}

TEST(SettlementBeat, FailTextFallsBackButKeepsAnEmptyTextGiven) {
  SettlementScene scene;
  EXPECT_EQ(scene.settlement._pick_fail_result_text(Json::object()), "这一步没能走通。");
  // A text that is present but empty is kept; the stock sentence stands in for an absent key only.
  EXPECT_EQ(scene.settlement._pick_fail_result_text(Json{{"fail_result_text", ""}}), "");
  // The list of variants goes before the single text: ten picks may give 甲 or 乙, but never 丙.
  const Json variants{{"fail_result_texts", Json::array({"甲", "乙"})}, {"fail_result_text", "丙"}};
  for (int i = 0; i < 10; ++i) {
    const std::string t = scene.settlement._pick_fail_result_text(variants);
    EXPECT_TRUE(t == "甲" || t == "乙") << t;
  }
}

TEST(SettlementBeat, WindWalkerTurnsAFailedRetreatIntoASuccess) {
  SettlementScene scene(1, 30, Json{{"combat_power", 0}, {"inner_demon", 0}});
  scene.state.add_tag("风过无痕");
  Json options = hopeless_fight(Json::array({stat_effect("fortune", -3)}));
  // The option now speaks of flight, while its check is still the hard combat check that the
  // seeded draw fails.
  options[0]["text"] = "避其锋芒，转身遁走";
  options[0]["result_text"] = "你像一阵风，从刀缝里溜了出去。";
  seed_global_rng(seed_failing_first_draw());
  GateResult gate = scene.settlement._chain_gate_choice(options[0]);
  EXPECT_FALSE(gate.fail_mode);
  EXPECT_EQ(gate.result_text, "你像一阵风，从刀缝里溜了出去。");

  // The option keeps its check, but the rate of 0 now settles the verdict. The tag rescues a
  // failed stat roll and nothing else, so the gate must report a failure.
  options[0]["rate"] = 0.0;
  gate = scene.settlement._chain_gate_choice(options[0]);
  EXPECT_TRUE(gate.fail_mode) << "a failed rate draw is not a stat roll";
}

TEST(SettlementBeat, CultivationGainStopsAtTheThresholdButNotForAMortal) {
  {
    const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(1, true);
    ASSERT_GT(threshold, 0);
    // Starts exactly at the threshold, where no room is left: the call returns the amount really
    // added, which is 0, and the settled beat after it leaves the stat unchanged.
    SettlementScene scene(1, 30, Json{{"cultivation", threshold}});
    EXPECT_EQ(scene.settlement._apply_cultivation_gain(3), 0);
    const Json outcome =
        scene.settle("silent", Json{{"id", "event:v19.test.sit"}, {"mode", "silent"}, {"advance_override", 3},
                                    {"result_text", "打坐。"}});
    EXPECT_EQ(scene.stat("cultivation"), threshold);
    // No gain means no chip at all, not a chip showing +0.
    for (const Json& chip : json::array_ref(outcome, "chips"))
      EXPECT_NE(json::get_string(chip, "kind"), "cultivation_gain");
  }
  {
    SettlementScene scene(1, 30, Json{{"cultivation", 0}});
    const Json outcome =
        scene.settle("silent", Json{{"id", "event:v19.test.sit"}, {"mode", "silent"}, {"advance_override", 3},
                                    {"result_text", "打坐。"}});
    const std::int64_t gained = scene.stat("cultivation");
    ASSERT_GT(gained, 0);
    // The gain chip comes last, and its number is the difference found in the stat, so display and
    // state cannot drift apart unnoticed.
    EXPECT_EQ(outcome["chips"].back(),
              (Json{{"kind", "cultivation_gain"}, {"text", "年岁修行·修为+" + std::to_string(gained)}}));
  }
  {
    SettlementScene scene(0, 16, Json{{"cultivation", 100000}, {"fortune", 0}});
    // The yearly amount for a mortal depends on the table rank, which is read from this scene and
    // not assumed.
    const std::int64_t per =
        NumericModel::get_mortal_passive_cultivation_per_year(0, scene.state.get_table_rank());
    ASSERT_GT(per, 0);
    EXPECT_EQ(scene.settlement._apply_cultivation_gain(4), per * 4) << "a mortal outside the Dao has no cap";
    EXPECT_EQ(scene.stat("cultivation"), 100000 + per * 4);
  }
  {
    // Three separate reasons for no gain: the suppress flag in the context, zero years, and the
    // tag 散功归凡. The stat is checked at the end to show that none of them wrote to it.
    SettlementScene scene(1, 30, Json{{"cultivation", 0}});
    EXPECT_EQ(scene.settlement._apply_cultivation_gain(3, Json{{"suppress_passive_cultivation", true}}), 0);
    EXPECT_EQ(scene.settlement._apply_cultivation_gain(0), 0);
    scene.state.add_tag("散功归凡");
    EXPECT_EQ(scene.settlement._apply_cultivation_gain(3), 0);
    EXPECT_EQ(scene.stat("cultivation"), 0);
  }
}

TEST(SettlementBeat, TheYearlyGainKeepsItsTagAnswersOnlyWhileTheTagsStand) {
  // One settlement keeps its answers across the steps; a fresh one on the
  // same state works them out anew, from the same draw.
  SettlementScene scene(1, 30, Json{{"cultivation", 0}});
  // Puts the stat back to 0 and seeds the same draw each time, so that two results can differ only
  // through the tags. Without the reset, earlier gains would pile up towards the cap.
  const auto gain_of = [&](EventSettlement& settlement) {
    scene.state.get_character_ref()["stats"]["cultivation"] = 0;
    seed_global_rng(99);
    return settlement._apply_cultivation_gain(3);
  };
  const std::int64_t plain = gain_of(scene.settlement);
  // A very small gain could round to the same number with and without a ladder tag, and the
  // inequality below would then tell nothing.
  ASSERT_GT(plain, 5);
  struct Step {
    const char* what;
    std::function<void(GameState&)> change;
    // Both describe the state after the step, not what the step itself changes.
    bool on_ladder, scattered;
  };
  // The steps share one scene, so their order matters: 阴阳两仪 is still held while 散功归凡 brings the
  // gain to 0, and counts again once that is lifted. The last two edit the record directly, so
  // remembered answers must also notice changes that do not pass through add_tag or remove_tag.
  const std::vector<Step> steps = {
      {"a ladder tag gained", [](GameState& s) { s.add_tag("阴阳两仪"); }, true, false},
      {"the cultivation dispersed", [](GameState& s) { s.add_tag("散功归凡"); }, true, true},
      {"the dispersal lifted", [](GameState& s) { s.remove_tag("散功归凡"); }, true, false},
      {"the ladder tag lost", [](GameState& s) { s.remove_tag("阴阳两仪"); }, false, false},
      {"a ladder tag written into the record",
       [](GameState& s) { s.get_character_ref()["tags"].push_back("生杀合枢"); }, true, false},
      {"the record's tags replaced", [](GameState& s) { s.get_character_ref()["tags"] = Json::array(); }, false,
       false},
  };
  for (const Step& step : steps) {
    step.change(scene.state);
    const std::int64_t kept = gain_of(scene.settlement);
    // Has no remembered answers. Both settlements work on the same state, and gain_of resets the
    // stat, so asking the kept one first does not disturb this one.
    EventSettlement fresh{scene.state};
    EXPECT_EQ(kept, gain_of(fresh)) << step.what;
    if (step.scattered) {
      EXPECT_EQ(kept, 0) << step.what;
    } else if (step.on_ladder) {
      EXPECT_NE(kept, plain) << step.what;
    } else {
      EXPECT_EQ(kept, plain) << step.what;
    }
  }
}

TEST(SettlementBeat, TheGateFindsTheMembersTheLaterStepsReadAsTheirLookUpsWould) {
  SettlementScene scene(1, 30);
  const Json forced = Json::array({Json{{"type", "forced_ending"}}});
  // Among the gate's own keys, with every member of the same length as one of them.
  const std::vector<Json> options = {
      Json::object(),
      Json{{"text", "走"}, {"effects", Json::array()}, {"result_text", "好。"}, {"fail_effects", forced}},
      Json{{"fail_effects", forced}, {"suppress_passive_cultivation", false}},
      Json{{"suppress_passive_cultivation", 1}, {"chain_next", "event:next"}},
      Json{{"chain_next", Json::array({Json{{"id", "a"}}, Json{{"id", "b"}, {"weight", 0}}})}, {"fail_effects", "x"}},
      Json{{"demon_sever_bonds", true}, {"dao_attempt", 1}, {"transfer_sect", "yes"}, {"min_advance", 2}},
      Json{{"demon_sever_bonds", false}, {"dao_attempt", 0}, {"transfer_sect", nullptr}, {"advance_override", 1}},
      Json{{"requires_tags_v", true}, {"chain_nexts", "y"}, {"dao_attempts", true}, {"min_advances", 9}},
  };
  // Each option is tried under a plain card and under one that suppresses the gain, so the card's
  // part in the answer is compared too.
  for (const Json& card : {Json::object(), Json{{"suppress_passive_cultivation", true}}})
    for (const Json& option : options) {
      const GateResult::OptionMembers found = scene.settlement._chain_gate_choice(option).option_members;
      const std::string shown = option.dump();
      EXPECT_EQ(EventSettlement::_gain_suppressed(card, found), EventSettlement::_gain_suppressed(card, option))
          << shown;
      // No seed is needed for the two calls to agree: in the one option with a list, branch b has
      // weight 0, so a is picked both times.
      EXPECT_EQ(scene.settlement._resolve_chain_next(found.chain_next), scene.settlement._resolve_chain_next(option))
          << shown;
      // Compares what was found with a direct look-up of the key, without converting it, so a null
      // or a mistyped value must come through just as the look-up gives it.
      for (const auto& [member, key] : {std::pair{found.demon_sever_bonds, "demon_sever_bonds"},
                                        {found.dao_attempt, "dao_attempt"},
                                        {found.transfer_sect, "transfer_sect"},
                                        {found.advance_override, "advance_override"},
                                        {found.min_advance, "min_advance"}})
        EXPECT_EQ(member, json::find(option, key)) << shown << " " << key;
    }
}

TEST(SettlementBeat, GainContextSuppressesAChoiceWhoseFailureCanEndTheLife) {
  const Json forced_fail{{"fail_effects", Json::array({Json{{"type", "forced_ending"}}})}};
  // No flag is set on either side; the forced ending in the failure list alone turns the
  // suppression on.
  EXPECT_TRUE(json::get_bool(EventSettlement::_gain_ctx(Json::object(), forced_fail), "suppress_passive_cultivation"));
  Json explicit_option = forced_fail;
  // An explicit false on the option wins over the forced-ending rule, so a present false must be
  // told apart from an absent key.
  explicit_option["suppress_passive_cultivation"] = false;
  EXPECT_FALSE(
      json::get_bool(EventSettlement::_gain_ctx(Json::object(), explicit_option), "suppress_passive_cultivation"));
  EXPECT_FALSE(json::get_bool(EventSettlement::_gain_ctx(Json{{"suppress_passive_cultivation", false}}, forced_fail),
                              "suppress_passive_cultivation"))
      << "the card's own flag comes before the forced-ending rule";
  EXPECT_TRUE(json::get_bool(EventSettlement::_gain_ctx(Json{{"suppress_passive_cultivation", true}}, Json::object()),
                             "suppress_passive_cultivation"));
}

TEST(SettlementBeat, ABeatWithoutYearsStillCountsTurnsAndDaoBeats) {
  SettlementScene scene(1, 30);
  // Equal to the scene's realm, so the beat counts as one more turn in it: 4 becomes 5. A
  // different value would restart the count.
  scene.events.last_seen_realm = 1;
  scene.events.realm_turn_count = 4;
  const Json card{{"id", "event:v19.test.quiet"}, {"mode", "silent"}, {"advance_override", 0}, {"result_text", "嗯。"}};
  const Json outcome = scene.settle("silent", card);
  EXPECT_EQ(scene.state.get_age(), 30);
  EXPECT_EQ(scene.events.realm_turn_count, 5);
  // Counted even though no year passed and the age stayed at 30.
  EXPECT_EQ(scene.events.post_dao_event_count, 1);
  EXPECT_TRUE(json::array_ref(outcome, "chips").empty());
}

TEST(SettlementBeat, ARealmChangeRestartsTheTurnsAndClearsTheBreakthroughStamp) {
  SettlementScene scene(2, 80);
  // The scene is in realm 2 but the last beat was seen in realm 1, which is how the change is
  // noticed.
  scene.events.last_seen_realm = 1;
  scene.events.realm_turn_count = 9;
  scene.events.fd_state["last_breakthrough_realm_turn"] = 5;
  scene.settle("silent", Json{{"id", "event:v19.test.quiet"}, {"mode", "silent"}, {"advance_override", 0}});
  EXPECT_EQ(scene.events.last_seen_realm, 2);
  // The beat that notices the change is not counted itself: the turns restart at 0, not 1.
  EXPECT_EQ(scene.events.realm_turn_count, 0);
  // -1 takes the place of the old stamp, which was a turn number counted in the realm just left.
  EXPECT_EQ(scene.events.fd_state["last_breakthrough_realm_turn"], -1);
}

TEST(SettlementBeat, YearsThatKillEndTheBeatWithTheEnding) {
  SettlementScene scene(0, 16);
  // One year short of the limit, so the 2 years of the card carry the character past it.
  scene.state.get_character_ref()["age"] = scene.state.get_effective_hard_age_limit() - 1;
  const Json outcome = scene.settle(
      "silent", Json{{"id", "event:v19.test.old"}, {"mode", "silent"}, {"advance_override", 2}, {"result_text", "老了。"}});
  ASSERT_TRUE(test::life_over(scene.state)) << "the hard age limit ends the life";
  EXPECT_EQ(outcome["ending"], test::ending_of(scene.state)) << "the judge's record of the death";
  EXPECT_FALSE(json::get_string(outcome["ending"], "title").empty());
  // The card's own text is still told on the beat that ends the life.
  EXPECT_EQ(outcome["result_text"], "老了。");
  EXPECT_FALSE(outcome.contains("relic_save_notice_line"));
  for (const Json& chip : json::array_ref(outcome, "chips"))
    EXPECT_NE(json::get_string(chip, "kind"), "cultivation_gain") << "the steps after the checkpoint do not run";
}

TEST(SettlementBeat, EachRoomsAfterCardCheckRunsInItsOwnRealmAndNoOther) {
  // The part of the state each realm's check writes on a quiet beat with years.
  struct Mark {
    // The realm in which the check is expected to write. Realm 3 has two entries because two
    // separate fields change there.
    int realm;
    const char* what;
    // Takes a value out of the state so that it can be compared before and after; the Json is a
    // copy and does not follow later changes.
    std::function<Json(const EventState&)> read;
  };
  const std::vector<Mark> marks = {
      {0, "the fate stage is checked", [](const EventState& e) { return json::get_object(e.fate_state, "stage_checked"); }},
      {1, "the qi realm is entered", [](const EventState& e) { return Json(json::get_bool(e.qi_state, "entered_qi")); }},
      {2, "the foundation is entered", [](const EventState& e) { return Json(json::get_bool(e.fd_state, "entered_fd")); }},
      {3, "the poach is rolled", [](const EventState& e) { return Json(json::get_bool(e.gc_state, "poach_rolled")); }},
      {3, "the core's echo counts", [](const EventState& e) { return Json(json::get_int(e.gc_state, "echo_counter")); }},
      {4, "the infant's echo counts", [](const EventState& e) { return Json(json::get_int(e.ys_state, "echo_counter")); }},
  };
  // The ages run 60, 100, 140, 180 and 220 for realms 0 to 4, and the lifespan of 400 keeps the
  // years of the beat from ending the life.
  for (int realm = 0; realm <= 4; ++realm) {
    // Past the youth gate of the fate check, in a sect that can be poached.
    SettlementScene scene(realm, 60 + realm * 40, Json{{"lifespan", 400}});
    // The sect is set in all five scenes, not just realm 3, so the realm itself is what keeps the
    // poach from being rolled elsewhere.
    scene.events.qi_state["sect_joined"] = true;
    scene.events.qi_state["sect_name"] = "青云宗";
    scene.events.qi_state["sect_tier"] = "blue";
    std::vector<Json> before;
    for (const Mark& m : marks) before.push_back(m.read(scene.events));
    scene.settle("silent", Json{{"id", "event:v19.test.quiet"}, {"mode", "silent"}, {"advance_override", 2},
                                {"result_text", "山中无事。"}});
    // A death would stop the beat before the later steps, and an unchanged mark would then say
    // nothing about the realm.
    ASSERT_TRUE(scene.state.is_game_active()) << realm;
    // Works both ways: the mark of the scene's own realm must change and the others must not,
    // which gives 30 comparisons over the five realms.
    for (std::size_t i = 0; i < marks.size(); ++i)
      EXPECT_EQ(marks[i].read(scene.events) != before[i], marks[i].realm == realm)
          << "realm " << realm << ": " << marks[i].what;
  }
}

TEST(SettlementBeat, GoldenCorePoachRollsOncePerLifeAndNeverForTheTopTier) {
  // Sect names whose seed for age 200 falls under and over the trigger.
  std::string hit, miss;
  for (int i = 0; i < 200 && (hit.empty() || miss.empty()); ++i) {
    const std::string name = "青云" + std::to_string(i) + "宗";
    // Must match the settlement's own seed text and limit: the sect's name and the age, joined
    // with bars. The age written here is the 200 the scenes below are built with; changing one
    // without the other breaks the choice of names.
    const bool fires = stable_hash("gc_poach|" + name + "|200") % 1000 < 300;
    (fires ? hit : miss) = name;
  }
  // If 200 names did not give one of each kind, the cases below would run with an empty sect name.
  ASSERT_FALSE(hit.empty());
  ASSERT_FALSE(miss.empty());
  struct Case {
    std::int64_t realm;
    std::string sect;
    std::string tier;
    bool pending;
  };
  // The top tier, an empty tier and the realms next to 3 are paired with the name that would fire,
  // so it is the condition and not the hash that stops them.
  for (const Case& c : {Case{3, hit, "purple", true}, Case{3, miss, "purple", false}, Case{3, hit, "orange", false},
                        Case{3, hit, "", false}, Case{2, hit, "purple", false}, Case{4, hit, "blue", false}}) {
    // The result hangs on a hash and not on the generator, so a second fresh scene must come out
    // the same.
    for (int replay = 0; replay < 2; ++replay) {
      SettlementScene scene(c.realm, 200);
      scene.events.qi_state["sect_joined"] = true;
      scene.events.qi_state["sect_name"] = c.sect;
      scene.events.qi_state["sect_tier"] = c.tier;
      scene.settlement._maybe_roll_gc_poach(scene.events);
      EXPECT_EQ(json::get_int(scene.events.gc_state, "poach_pending") > 0, c.pending) << c.sect << c.tier << c.realm;
      const bool rolled = json::get_bool(scene.events.gc_state, "poach_rolled");
      // A roll that misses still counts as the one roll: the second case is rolled but has nothing
      // pending.
      EXPECT_EQ(rolled, c.realm == 3 && !c.tier.empty() && c.tier != "orange");
      if (rolled) {
        // Clears the pending value and asks again with a name that may well fire; the rolled flag
        // alone must hold it back.
        scene.events.gc_state["poach_pending"] = 0;
        scene.settlement._maybe_roll_gc_poach(scene.events);
        EXPECT_EQ(json::get_int(scene.events.gc_state, "poach_pending"), 0) << "one roll per life";
      }
    }
  }
}

TEST(SettlementBeat, TownsmanVisitArmsAtMidFoundation) {
  const std::int64_t threshold = NumericModel::get_next_cultivation_threshold(2);
  ASSERT_GT(threshold, 0);
  struct Case {
    double progress;
    bool met;
    bool closed;
    bool armed;
  };
  // The first case meets all conditions and each of the others breaks one: too little progress,
  // the fellow not met, the thread closed. The line for progress lies above 0.3 and no higher than
  // 0.5.
  for (const Case& c : {Case{0.5, true, false, true}, Case{0.3, true, false, false}, Case{0.5, false, false, false},
                        Case{0.5, true, true, false}}) {
    SettlementScene scene(2, 90, Json{{"cultivation", static_cast<std::int64_t>(threshold * c.progress)}});
    scene.events.fellow_state["met"] = c.met;
    scene.events.fellow_state["closed"] = c.closed;
    scene.settlement._maybe_roll_xu_zhuangding(scene.events);
    EXPECT_EQ(json::get_int(scene.events.fellow_state, "zhuangding_pending"), c.armed ? 1 : 0) << c.progress;
    // The rolled flag is set together with the pending one. A beat that does not qualify leaves it
    // false, so the visit is not used up.
    EXPECT_EQ(json::get_bool(scene.events.fellow_state, "zhuangding_rolled"), c.armed);
  }
}

TEST(SettlementBeat, ChainBranchesFilterThenWeigh) {
  SettlementScene scene(1, 30);
  scene.state.add_tag("剑心");
  // Branch a lacks its required tag, the second has no id, and b is excluded by the held 剑心. That
  // leaves c at 0 and d at -2, with no positive weight to draw by, so the first of them, c, is
  // taken.
  const Json holder{{"chain_next", Json::array({Json{{"id", "a"}, {"requires_tags", Json::array({"无此签"})}},
                                                Json{{"weight", 1.0}},
                                                Json{{"id", "b"}, {"exclude_tags", Json::array({"剑心"})}},
                                                Json{{"id", "c"}, {"weight", 0.0}},
                                                Json{{"id", "d"}, {"weight", -2.0}}})}};
  EXPECT_EQ(scene.settlement._resolve_chain_next(holder), "c") << "all weights 0: the first kept branch";

  // A plain string is used as it is. An empty string, a number and an absent key all mean that no
  // card follows.
  EXPECT_EQ(scene.settlement._resolve_chain_next(Json{{"chain_next", "x"}}), "x");
  EXPECT_EQ(scene.settlement._resolve_chain_next(Json{{"chain_next", ""}}), "");
  EXPECT_EQ(scene.settlement._resolve_chain_next(Json{{"chain_next", 3}}), "");
  EXPECT_EQ(scene.settlement._resolve_chain_next(Json::object()), "");

  // Weighted 3 : 1, checked statistically.
  const Json weighted{{"chain_next", Json::array({Json{{"id", "heavy"}, {"weight", 3.0}}, Json{{"id", "light"}}})}};
  int heavy = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) heavy += scene.settlement._resolve_chain_next(weighted) == "heavy";
  // The light branch names no weight and counts as 1, so heavy should win 3 of 4. Over 4000 draws
  // the standard deviation is about 0.007, so 0.03 leaves more than four of them as margin.
  EXPECT_NEAR(static_cast<double>(heavy) / n, 0.75, 0.03);
}

TEST(SettlementBeat, FortuneGateRateScalesByGradeWithinBounds) {
  struct Case {
    std::int64_t fortune;
    double base;
    double expected;
  };
  // Realm 1 reference 53: 0 thin, 40 present, 55 deep, 75 fated, 110 heaven.
  for (const Case& c : {Case{110, 0.9, 1.0}, Case{0, 0.05, 0.05}, Case{0, 0.5, 0.35}, Case{40, 0.5, 0.5},
                        Case{55, 0.4, 0.5}, Case{75, 0.4, 0.6}, Case{110, 0.5, 0.9}}) {
    SettlementScene scene(1, 30, Json{{"fortune", c.fortune}});
    EXPECT_NEAR(scene.settlement._fortune_gate_rate(c.base), c.expected, 1e-9) << c.fortune << " " << c.base;
  }
}

TEST(SettlementBeat, DemonStainGrowsPastTheWarningLine) {
  const std::int64_t line = NumericModel::get_inner_demon_warning_threshold();
  {
    // Starts exactly on the line, which already counts as reached. The growth belongs to the beat
    // and not to the years, since the card passes none.
    SettlementScene scene(1, 30, Json{{"inner_demon", line}});
    scene.settle("silent", Json{{"id", "event:v19.test.q"}, {"mode", "silent"}, {"advance_override", 0}});
    EXPECT_EQ(scene.stat("inner_demon"), line + NumericModel::get_demon_stain_growth_per_beat());
  }
  {
    SettlementScene scene(1, 30, Json{{"inner_demon", line}});
    scene.state.add_tag("半魔之躯");
    const std::int64_t before = scene.stat("inner_demon");
    scene.settle("silent", Json{{"id", "event:v19.test.q"}, {"mode", "silent"}, {"advance_override", 0}});
    EXPECT_EQ(scene.stat("inner_demon"), before) << "the last stain stage grows no further";
  }
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

using test::SettlementScene;
using test::stat_effect;

// Compares whole chips, so one that has the right text but another delta, or an extra member, does
// not match.
bool has_chip(const Json& outcome, const Json& chip) {
  for (const Json& c : json::array_ref(outcome, "chips"))
    if (c == chip) return true;
  return false;
}

TEST(SettlementBeatPressure, TribulationQiOfTheYearsShowsAsAChipAndAHistoryLine) {
  SettlementScene scene(5, 400);
  scene.state.get_character_ref()["terminal_state"] = "pending";
  const std::int64_t per_beat = NumericModel::get_st_jieqi_params().pending_inner_demon_per_beat;
  // The history line is written for a rise of 2 or more; with less, the count of entries below
  // would fail for a reason that has nothing to do with the code under test.
  ASSERT_GE(per_beat, 2);
  const std::size_t history_before = scene.history_size();
  const Json outcome = scene.settle(
      "silent", Json{{"id", "event:v19.test.wait"}, {"mode", "silent"}, {"advance_override", 2}, {"result_text", "等。"}});
  // The card takes 2 years but the pressure comes once: it is charged by the beat, not by the
  // year.
  EXPECT_EQ(outcome["stat_changes"]["inner_demon"], per_beat);
  EXPECT_TRUE(has_chip(outcome, Json{{"kind", "stat"},
                                     {"text", "劫气临身 心魔+" + std::to_string(per_beat)},
                                     {"stat", "inner_demon"},
                                     {"delta", per_beat}}))
      << outcome.dump();
  ASSERT_EQ(scene.history_size(), history_before + 1);
  EXPECT_EQ(scene.last_entry()["content"], std::string(EventSettlement::DEMON_PRESSURE_HISTORY_TEXT));
  EXPECT_EQ(scene.last_entry()["hide_year"], false);

  // The card's own inner-demon change takes the pressure in and shows no chip.
  const Json own = scene.settle("silent", Json{{"id", "event:v19.test.wait"},
                                               {"mode", "silent"},
                                               {"advance_override", 2},
                                               {"result_text", "等。"},
                                               {"effects", Json::array({stat_effect("inner_demon", 3)})}});
  // The card's 3 and the pressure appear as one sum under the same stat.
  EXPECT_EQ(own["stat_changes"]["inner_demon"], 3 + per_beat);
  for (const Json& chip : json::array_ref(own, "chips")) EXPECT_NE(json::get_string(chip, "kind"), "stat");

  // The wait goes on, and so does the pressure, but the life's record tells it once in the realm.
  int lines = 0;
  // Kept in a variable because array_ref hands out a reference into it; a temporary would be gone
  // while the loop still ran.
  const Json record = scene.record();
  for (const Json& entry : json::array_ref(record, "history"))
    lines += json::get_string(entry, "content") == EventSettlement::DEMON_PRESSURE_HISTORY_TEXT;
  // Two beats were settled under pressure, yet the first one's line is the only one.
  EXPECT_EQ(lines, 1);
}

TEST(SettlementBeatPressure, TheYearsLineFollowsTheCardThatSpentThem) {
  // Waiting under the tribulation's clouds: the card is told at the age it was
  // shown, then the inner demon its years deepened, so the ages run forward.
  SettlementScene scene(5, 400);
  scene.state.get_character_ref()["terminal_state"] = "pending";
  const std::size_t before = scene.history_size();
  scene.settle("choice", choice_card("event:v19.test.wait_choice",
                                     Json::array({Json{{"text", "再等等"}, {"result_text", "你又等了两年。"}}}),
                                     Json{{"advance_override", 2}}));
  const Json history = scene.record()["history"];
  // Exactly two new entries, the card's and the pressure's, which lets the checks below address
  // them by position.
  ASSERT_EQ(history.size(), before + 2);
  EXPECT_EQ(history[before]["title"], "山道偶遇");
  EXPECT_EQ(history[before]["age"], 400);
  EXPECT_EQ(history[before + 1]["content"], std::string(EventSettlement::DEMON_PRESSURE_HISTORY_TEXT));
  // The 2 years of the card have passed by now: 400 for the card, 402 for the line after it.
  EXPECT_EQ(history[before + 1]["age"], 402);
}

TEST(SettlementBeatPressure, AgePressureChipShowsTheRiseOfTheYears) {
  // Sets the pressure for realm 1 to one beat, so that a single settled beat is enough to raise
  // the inner demon. The override lasts as long as this object.
  test::ScopedTuning tuning(R"({"inner_demon_age_pressure_beats_by_realm": {"1": 1}})");
  SettlementScene scene(1, 30);
  // Confirms that the tuning has reached the model before anything is settled on the strength of
  // it.
  ASSERT_EQ(NumericModel::get_demon_age_pressure_beats(1), 1);
  const Json outcome = scene.settle(
      "silent", Json{{"id", "event:v19.test.wait"}, {"mode", "silent"}, {"advance_override", 1}, {"result_text", "等。"}});
  EXPECT_EQ(outcome["stat_changes"]["inner_demon"], 1);
  EXPECT_TRUE(has_chip(outcome, Json{{"kind", "stat"}, {"text", "岁月催魔 心魔+1"}, {"stat", "inner_demon"}, {"delta", 1}}));
  const Json record = scene.record();
  for (const Json& entry : json::array_ref(record, "history"))
    EXPECT_NE(json::get_string(entry, "content"), std::string(EventSettlement::DEMON_PRESSURE_HISTORY_TEXT))
        << "a rise of 1 writes no history line";
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

using test::SettlementScene;

TEST(SettlementBeatChecks, AnOverwhelmingWinTellsTheCrushText) {
  SettlementScene scene(1, 30, Json{{"combat_power", 100000}});
  const Json option{{"text", "迎战"},
                    {"check", Json{{"stat", "combat_power"}, {"difficulty", "normal"}}},
                    {"result_text", "你赢了。"},
                    {"crush_text", "一拳过去，对方便倒了。"}};
  // Checks that 100000 really is a crush in realm 1; with other tuning the test should stop here
  // and not blame the text. No seed is set, so the win must not hang on the draw.
  ASSERT_TRUE(NumericModel::is_combat_crush(100000.0, NumericModel::get_realm_id(1)));
  const GateResult gate = scene.settlement._chain_gate_choice(option);
  EXPECT_FALSE(gate.fail_mode);
  EXPECT_EQ(gate.result_text, "一拳过去，对方便倒了。");

  // Without a crush text the same overwhelming win falls back to the ordinary result text.
  Json plain = option;
  plain.erase("crush_text");
  EXPECT_EQ(scene.settlement._chain_gate_choice(plain).result_text, "你赢了。");
}

TEST(SettlementBeatChecks, RandomChanceAndStatChecksPassAtTheirRates) {
  SettlementScene scene(1, 30, Json{{"fortune", 0}, {"cultivation", 0}});
  struct Case {
    Json check;
    double expected;
  };
  // Fortune 0 in the qi realm is the thin grade: the standard profile takes 0.04 off.
  const std::vector<Case> cases = {
      {Json{{"type", "random_chance"}, {"base_probability", 0.5}}, 0.46},
      {Json{{"type", "random_chance"}, {"base_probability", 0.0}, {"fortune_adjust", "minor"}}, 0.08},
      {Json{{"stat", "cultivation"}, {"difficulty", "hard"}}, NumericModel::get_event_check_rate(0, "hard")},
  };
  // Seeded once for all three cases; the 4000 draws of each follow on from the case before.
  seed_global_rng(5);
  for (const Case& c : cases) {
    const Json option{{"check", c.check}, {"result_text", "成"}};
    int passed = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) passed += !scene.settlement._chain_gate_choice(option).fail_mode;
    EXPECT_NEAR(static_cast<double>(passed) / n, c.expected, 0.03) << c.check.dump();
  }
}

TEST(SettlementBeatChecks, TheStagesFortuneDivisorScalesTheRequirementAndTheFortuneCheck) {
  // The divisor is asked for only when a check reads it; it must still be the stage's.
  const Json card{{"stage", "nascent_soul"}};
  const double divisor = NumericModel::get_fortune_check_divisor("nascent_soul");
  // A divisor of 1 would make the scaled and the plain numbers equal, and the test would pass
  // without any scaling.
  ASSERT_NE(divisor, 1.0);
  const std::int64_t gte = 40;
  // The requirement grows with the divisor and is rounded half away from zero: a divisor of 1.5,
  // say, would turn 40 into 60.
  const std::int64_t needed = round_half_away(static_cast<double>(gte) * divisor);
  ASSERT_NE(needed, gte);
  const Json required{{"require", Json{{"stat", "fortune"}, {"gte", gte}}}, {"result_text", "成"}};
  // The two values on either side of the edge: exactly the needed fortune passes, one point less
  // fails.
  for (const std::int64_t fortune : {needed, needed - 1}) {
    SettlementScene scene(4, 300, Json{{"fortune", fortune}});
    const FortuneScale scale = scene.settlement._fortune_scale_for_event(card);
    const GateResult gate = scene.settlement._chain_gate_choice(required, 1.0, scale);
    EXPECT_EQ(gate.fail_mode, fortune < needed) << fortune;
  }

  SettlementScene scene(4, 300, Json{{"fortune", 30}});
  const Json checked{{"check", Json{{"stat", "fortune"}, {"difficulty", "normal"}}}, {"result_text", "成"}};
  // The check works the other way round from the requirement: the character's fortune of 30 is
  // divided before the rate is looked up, and the difficulty stays as it is.
  const double rate = NumericModel::get_event_check_rate(30.0 / divisor, "normal", "fortune");
  // The unscaled rate must lie further off than the 0.03 tolerance below, or the measured share
  // could not tell the two apart.
  ASSERT_GT(std::abs(rate - NumericModel::get_event_check_rate(30.0, "normal", "fortune")), 0.1);
  const FortuneScale scale = scene.settlement._fortune_scale_for_event(card);
  seed_global_rng(9);
  int passed = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) passed += !scene.settlement._chain_gate_choice(checked, 1.0, scale).fail_mode;
  EXPECT_NEAR(static_cast<double>(passed) / n, rate, 0.03);
}

}  // namespace
}  // namespace xianlu
