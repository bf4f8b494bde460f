/*
 * Builds breakthrough cards through BreakthroughEvent and checks their options, wording, chips and
 * rate hints, without playing them through the scheduler or settling a roll. A GateLife supplies
 * the character state, and a test changes that state before building when a card should depend on
 * it. Wording can be drawn at random, so tests either accept a member of the allowed list or
 * reseed TextVariantRng to compare whole cards. The later tests concern the gate data that
 * BreakthroughEvent keeps between builds: a card built from it must equal one built after
 * reset_for_tests, also when the character or the contract has changed in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "breakthrough/gate_support.h"
#include "core/text_variant.h"
#include "event/breakthrough/breakthrough_event.h"

namespace xianlu {
namespace {

using test::GateLife;

// Keeps the ids in card order, so comparing the result with a list checks which options exist and
// also where each one stands.
std::vector<std::string> option_ids(const Json& card) {
  std::vector<std::string> out;
  for (const Json& c : json::array_ref(card, "choices")) out.push_back(json::get_string(c, "id"));
  return out;
}

// Reads the chips in display order, which lets a caller check the leading chip with front().
std::vector<std::string> chip_texts(const Json& card) {
  std::vector<std::string> out;
  for (const Json& c : json::array_ref(card, "preview_chips")) out.push_back(json::get_string(c, "text"));
  return out;
}

TEST(BreakthroughCard, OrdinaryCardOffersThePosturesThenTheDelayFromTheShippedGate) {
  GateLife life(1);
  const Json card = BreakthroughEvent::build_choice_event(life.state, "foundation", Json::array(), false, true);
  EXPECT_EQ(card["id"], "event:v19.breakthrough.foundation");
  EXPECT_EQ(card["event_mode"], "choice");
  EXPECT_EQ(card["title"], "筑基之关");
  EXPECT_EQ(option_ids(card), (std::vector<std::string>{"steady", "full", "dash", "delay"}));
  // One telling of the gate's confirm line, the same under every posture of the card.
  const Json gate = BreakthroughEvent::get_breakthrough_target("foundation");
  const Json& confirms = gate["confirm_text_variants"];
  // The confirm line is drawn from several variants, so the test takes the one on the first
  // choice, checks that it belongs to the gate's list, and then holds the other postures to that
  // same text.
  const std::string confirm = json::get_string(card["choices"][0], "confirm_text");
  EXPECT_NE(std::find(confirms.begin(), confirms.end(), Json(confirm)), confirms.end()) << confirm;
  for (const Json& c : card["choices"]) {
    if (c["id"] == "delay") {
      EXPECT_EQ(c["breakthrough_action"], "delay");
      EXPECT_EQ(c["text"], "暂不冲关，再修机缘（心魔+1）");
      EXPECT_FALSE(json::get_string(c, "result_text").empty());
      continue;
    }
    EXPECT_EQ(c["breakthrough_action"], "go");
    // A hint may sit at the floor of 0.05 but not below it. The exact rate is left open, as it
    // depends on the character.
    EXPECT_GE(json::get_real(c["breakthrough_rate_hint"], "rate"), 0.05);
    EXPECT_FALSE(json::get_string(c, "result_success").empty());
    EXPECT_EQ(c["confirm_text"], confirm);
  }
  const std::vector<std::string> chips = chip_texts(card);
  ASSERT_FALSE(chips.empty());
  // rfind with position 0 matches at the very start of the string, so this is a prefix test;
  // whatever follows the label is left free.
  EXPECT_EQ(chips.front().rfind("关口底气 ", 0), 0u) << chips.front();
  // An unknown gate id yields an empty card rather than a card with default options.
  EXPECT_TRUE(BreakthroughEvent::build_choice_event(life.state, "no_such_gate").empty());
}

// The failure count selects the telling, and the footnote names the attempt, which is one higher.
// One failure reads variant 1 and "second" attempt; nine failures read variant 3, the highest
// index expected here, and "tenth". The pity hint is absent after one failure and present after
// two.
TEST(BreakthroughCard, DescriptionFollowsTheFailuresWithFootnoteAndPityHint) {
  GateLife life(1);
  const Json target = BreakthroughEvent::get_breakthrough_target("foundation");
  const Json& variants = target["text_variants"];
  struct Case {
    std::int64_t failures;
    std::string expected;
  };
  const std::string foot3 = "这是你第三次冲击筑基。";
  // The first attempt reads one of its own tellings; later ones follow the failures.
  const Json& firsts = target["first_text_variants"];
  ASSERT_GE(firsts.size(), 2u);
  // The first telling is drawn, so the build is repeated eight times to give a stray text more
  // chances to show. Membership in the list is the whole requirement; no spread over the list is
  // demanded.
  for (int i = 0; i < 8; ++i) {
    const Json first = BreakthroughEvent::build_choice_event(life.state, "foundation");
    EXPECT_NE(std::find(firsts.begin(), firsts.end(), first["description_template"]), firsts.end())
        << first["description_template"];
  }
  for (const Case& c :
       {Case{1, variants[1].get<std::string>() + "\n这是你第二次冲击筑基。"},
        Case{2, variants[2].get<std::string>() + "\n" + foot3 + "\n" + target["pity_hint"].get<std::string>()},
        Case{9,
             variants[3].get<std::string>() + "\n这是你第十次冲击筑基。\n" + target["pity_hint"].get<std::string>()}}) {
    // The failure count goes in as the last argument, so the character's own failure record need
    // not be touched for each case.
    const Json card = BreakthroughEvent::build_choice_event(life.state, "foundation", Json::array(), false, false,
                                                            Json::object(), c.failures);
    EXPECT_EQ(card["description_template"], c.expected) << c.failures;
  }
  // A heavy heart adds its warning line.
  life.state.get_character_ref()["stats"]["inner_demon"] = 30;
  // The warning is searched for inside the description because it is added to a telling that is
  // itself drawn and can vary.
  const Json heavy = BreakthroughEvent::build_choice_event(life.state, "foundation");
  EXPECT_NE(json::get_string(heavy, "description_template").find(BreakthroughEvent::DEMON_WARNING_LINE),
            std::string::npos);
}

// Three sources are tried in order: a non-empty variant, the plain text under the key, then the
// caller's fallback. A variant list holding just an empty string counts as having no telling, so
// that case must give 甲, not an empty line.
TEST(BreakthroughCard, AToldTextIsOneOfItsTellingsOrElseTheTextOrTheFallback) {
  struct Case {
    const char* name;
    Json target;
    std::vector<std::string> allowed;
  };
  const std::vector<Case> cases = {
      {"text alone", Json{{"roll_text", "甲"}}, {"甲"}},
      {"tellings", Json{{"roll_text", "甲"}, {"roll_text_variants", Json::array({"乙", "丙"})}}, {"乙", "丙"}},
      {"empty telling falls back to the text",
       Json{{"roll_text", "甲"}, {"roll_text_variants", Json::array({""})}},
       {"甲"}},
      {"nothing", Json::object(), {"默认"}},
  };
  for (const Case& c : cases) {
    // Six draws per case make it likely that both variants of the "tellings" case are met, and
    // show that the plain text does not slip in beside them.
    for (int i = 0; i < 6; ++i) {
      const std::string told = BreakthroughEvent::told_text(c.target, "roll_text", "默认");
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), told), c.allowed.end()) << c.name << ": " << told;
    }
  }
}

// Both cards are built with the last stand allowed, so the difference between them comes from the
// gate: golden_core offers burn_life and qi does not.
TEST(BreakthroughCard, LastStandAppearsOnlyAtAssistGatesWithItsBurnHint) {
  GateLife life(2);
  const Json card = BreakthroughEvent::build_choice_event(life.state, "golden_core", Json::array(), true, false);
  const std::int64_t at = GateLife::option_index(card, "burn_life");
  // option_index gives -1 for a missing option. The assertion must come before the cast to size_t
  // below, where -1 would turn into a huge index.
  ASSERT_GE(at, 0);
  const Json& burn = card["choices"][static_cast<std::size_t>(at)];
  EXPECT_EQ(burn["breakthrough_rate_hint"]["extra"], "焚 25 年寿元换把握 +25%，败则灯枯；不保品质");
  EXPECT_FALSE(burn.contains("confirm_text"));
  GateLife mortal(0);
  const Json qi = BreakthroughEvent::build_choice_event(mortal.state, "qi", Json::array(), true, false);
  EXPECT_EQ(GateLife::option_index(qi, "burn_life"), -1) << "the qi gate has no last stand";
}

// The wanderer gets a card with its own title and options in place of the postures. The delay
// needs more than the last year: at lifespan 2 it is still offered, at lifespan 1 the return
// stands alone. The return carries no rate hint.
TEST(BreakthroughCard, WandererWithoutTiersGetsTheReturnAndTheDelayOnlyWhileYearsRemain) {
  // The shipped tuning lists no tiers, so the wanderer's foundation card has the one return.
  struct Case {
    std::int64_t lifespan;
    std::vector<std::string> ids;
  };
  for (const Case& c : {Case{50, {"xu_return", "delay"}}, Case{2, {"xu_return", "delay"}}, Case{1, {"xu_return"}}}) {
    GateLife life(1, Json{{"lifespan", c.lifespan}});
    // The talent is switched on the live character after the life is set up, and the next
    // assertion confirms that the state's getter sees the switch before a card is built from it.
    life.state.get_character_ref()["talent_id"] = "xulinggen";
    ASSERT_EQ(life.state.get_talent_id(), "xulinggen");
    const Json card = BreakthroughEvent::build_choice_event(life.state, "foundation");
    EXPECT_EQ(card["title"], "去留之问");
    EXPECT_EQ(option_ids(card), c.ids) << c.lifespan;
    EXPECT_EQ(card["choices"][0]["text"], "兴尽，遂返");
    EXPECT_EQ(card["choices"][0]["confirm_text"], "兴尽而返。");
    EXPECT_FALSE(card["choices"][0].contains("breakthrough_rate_hint"));
    if (c.ids.size() == 2) { EXPECT_EQ(card["choices"][1]["text"], "兴未尽，再游三载（心魔+1）"); }
  }
}

// The cap note depends on the raw sum of the assists, not on the displayed value. Three assists
// summing to 0.2 and four summing to 0.25 both display +20%, yet the note appears for the four
// alone. With no assists the raw sum cannot pass the cap, so a displayed 0.2 stays without a note.
TEST(BreakthroughCard, AssistChipNotesTheCapOnlyWhenTheRawSumPassesIt) {
  LogCapture quiet;
  struct Case {
    Json assists;
    Json variants;
    double display;
    const char* expected;
  };
  const Json three = Json::array({"foundation_pill", "spirit_vein", "gathering_array"});
  const Json three_variants =
      Json{{"foundation_pill", "ruined_furnace"}, {"spirit_vein", "rented_cave"}, {"gathering_array", "array_flags"}};
  Json four = three;
  four.push_back("elder_guidance");
  Json four_variants = three_variants;
  four_variants["elder_guidance"] = "wandering_daoist";
  for (const Case& c : {
           Case{three, three_variants, 0.2, "助力 +20%（冲关即耗尽）"},          // raw 0.2 equals the cap
           Case{four, four_variants, 0.2, "助力 +20%（封顶·冲关即耗尽）"},      // raw 0.25 passes it
           Case{Json::array({"spirit_vein"}), Json{{"spirit_vein", "rented_cave"}}, 0.06, "助力 +6%（冲关即耗尽）"},
           Case{Json::array(), Json::object(), 0.2, "助力 +20%（冲关即耗尽）"},  // a held tag, no assists
       })
    EXPECT_EQ(BreakthroughEvent::assist_chip_text(c.assists, c.variants, "foundation", c.display), c.expected);
}

// A modifier of -5.0 outweighs what the other parts of a rate can add, so each rated option must
// land exactly on 0.05 after clamping. The quality reaches the calculation through a tag on the
// character.
TEST(BreakthroughCard, EveryRateStaysAtTheFloorUnderALargeNegativeQualityModifier) {
  test::GateTuning tuning(R"({"breakthrough": {
      "quality_tiers": [{"id": "flawed", "name": "凡道筑基", "tag": "凡道筑基", "min_rate": 0}],
      "quality_rate_modifiers": {"凡道筑基": -5.0}}})");
  GateLife life(2);
  life.state.add_tag("凡道筑基", "suo");
  // Confirms that the tuned modifier is really found through the tag. Without this, a floor
  // reading further down could not be put down to the modifier.
  ASSERT_LT(NumericModel::get_quality_rate_modifier(life.state.get_tags(), "golden_core"), -4.0);
  const Json card = BreakthroughEvent::build_choice_event(life.state, "golden_core", Json::array(), true, true);
  std::size_t rated = 0;
  for (const Json& c : card["choices"]) {
    // The delay has no rate hint and is passed over. Counting the rated options keeps the loop
    // from succeeding on a card that has lost its hints.
    if (!c.contains("breakthrough_rate_hint")) continue;
    ++rated;
    EXPECT_DOUBLE_EQ(json::get_real(c["breakthrough_rate_hint"], "rate"), 0.05) << c["id"];
  }
  EXPECT_EQ(rated, 4u) << "three postures and the last stand";
  // The carried flaw names itself once on the card.
  const std::string text = json::get_string(card, "description_template");
  EXPECT_NE(text.find("道基上那道旧裂"), std::string::npos) << text;
}

// The same card built twice from the same draws.
Json built_from(std::uint64_t seed, const GateLife& life, std::string_view target, bool last_stand, bool can_delay,
                std::int64_t failures, const Json& assists = Json::array(), const Json& variants = Json::object()) {
  // Reseeding right before the build makes the drawn wording repeatable, so two calls with equal
  // arguments can be compared as whole JSON values.
  TextVariantRng::reseed(seed);
  return BreakthroughEvent::build_choice_event(life.state, target, assists, last_stand, can_delay, Json::object(),
                                               failures, variants, 0.04);
}

// For each case a card is built three ways: from a gate plan kept from an earlier, different
// build, from nothing kept, and again after the character has moved on. Equality of the whole JSON
// shows that no tag, stat, flag or failure count of one build leaks into the next.
TEST(BreakthroughCard, ACardFromTheKeptGateReadsAsOneBuiltWithNothingKept) {
  struct Case {
    const char* name;
    std::int64_t realm;
    const char* target;
    const char* talent;
    Json stats;
    std::vector<std::string> tags;
    bool last_stand;
    bool can_delay;
    std::int64_t failures;
  };
  const std::vector<Case> cases = {
      {"qi", 0, "qi", "danlinggen", Json::object(), {}, false, true, 0},
      {"foundation, heavy heart, third try", 1, "foundation", "danlinggen", Json{{"inner_demon", 35}}, {"雷破万障"},
       false, true, 2},
      {"golden core, last stand", 2, "golden_core", "danlinggen", Json{{"inner_demon", 8}}, {}, true, false, 1},
      {"nascent soul, long run of failures", 3, "nascent_soul", "danlinggen", Json::object(), {}, true, true, 20},
      {"spirit transformation", 4, "spirit_transformation", "danlinggen", Json{{"lifespan", 1}}, {}, true, false, 0},
      {"wanderer at the foundation", 1, "foundation", "xulinggen", Json::object(), {"同乡来客"}, false, true, 0},
      {"wanderer at the last year", 2, "golden_core", "xulinggen", Json{{"lifespan", 1}}, {"同乡来客"}, false, true, 0},
  };
  const Json assists = Json::array({"spirit_vein"});
  const Json variants = Json{{"spirit_vein", "rented_cave"}};
  for (const Case& c : cases) {
    GateLife life(c.realm, Json::object(), Json{{"origin_id", "hanmen"}, {"talent_id", c.talent}});
    // Clears what the previous case left behind, so the build that follows is the one that fills
    // the kept plan.
    BreakthroughEvent::reset_for_tests();
    // The gate is first met in another frame of mind: the kept plan must hold nothing of it.
    built_from(3, life, c.target, !c.last_stand, !c.can_delay, c.failures + 1);
    for (const auto& [stat, value] : c.stats.items()) life.state.get_character_ref()["stats"][stat] = value;
    for (const std::string& tag : c.tags) life.state.add_tag(tag, "suo");
    // This build must run before the next reset, since it is the one that reads the kept plan. The
    // fresh build after the reset uses the same seed 11 and the same arguments, leaving the kept
    // plan as the sole difference.
    const Json kept = built_from(11, life, c.target, c.last_stand, c.can_delay, c.failures, assists, variants);
    BreakthroughEvent::reset_for_tests();
    const Json fresh = built_from(11, life, c.target, c.last_stand, c.can_delay, c.failures, assists, variants);
    ASSERT_FALSE(fresh.empty()) << c.name;
    EXPECT_EQ(kept, fresh) << c.name << "\n" << kept.dump(1) << "\n" << fresh.dump(1);
    // The character moves on between two cards of the gate.
    life.state.get_character_ref()["stats"]["inner_demon"] = 31;
    life.state.add_tag("雷破万障", "suo");
    // The same order applies here: the moved card comes from the kept plan, and the reset follows
    // before its counterpart is built with seed 12.
    const Json moved = built_from(12, life, c.target, c.last_stand, c.can_delay, c.failures + 1, assists, variants);
    BreakthroughEvent::reset_for_tests();
    EXPECT_EQ(moved, built_from(12, life, c.target, c.last_stand, c.can_delay, c.failures + 1, assists, variants))
        << c.name;
  }
}

TEST(BreakthroughCard, AContractChangeReachesTheKeptGate) {
  // Tells whether the steady option shows the lifespan warning as its extra hint. The card must
  // contain steady, because the index is used without a check for -1.
  const auto steady_warns = [](const Json& card) {
    const Json& steady = card["choices"][static_cast<std::size_t>(GateLife::option_index(card, "steady"))];
    return json::get_string(steady["breakthrough_rate_hint"], "extra") ==
           BreakthroughEvent::FAILURE_LIFESPAN_PREVIEW_TEXT;
  };
  // Produces a contract overlay that differs in one number, the years lost when a steady attempt
  // at the foundation fails.
  const auto steady_costs = [](int years) {
    return R"({"breakthrough": {"target_failure_params": {"foundation": {"steady": {"failure_lifespan": )" +
           std::to_string(years) + "}}}}}";
  };
  test::GateTuning tuning(steady_costs(5));
  GateLife life(1);
  EXPECT_FALSE(steady_warns(built_from(1, life, "foundation", false, true, 0)));
  // No reset is made between the two tunings, so the kept gate has to notice the changed contract
  // by itself. A loss of 5 years shows no warning and one of 40 does; a stale plan would still
  // answer as for 5.
  tuning.retune(steady_costs(40));
  const Json retuned = built_from(1, life, "foundation", false, true, 0);
  EXPECT_TRUE(steady_warns(retuned));
  BreakthroughEvent::reset_for_tests();
  EXPECT_EQ(retuned, built_from(1, life, "foundation", false, true, 0));
}

}  // namespace
}  // namespace xianlu
