// The Daoist intercept end to end through the settlement and the scheduler's
// card, the fellow villager's talk and deferred marks, the rural origin's
// informed failure, and the seal and poach steps of realm chain cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "event/origin/origin_beats.h"
#include "settlement_support.h"
#include "event/choice_hint_formatter.h"
#include "numeric/numeric_model.h"

namespace xianlu::test {
namespace {

// Settles cards for a character of a given origin and realm. A test calls pick to fail a
// one-option card, looks at events.daoist_intercept for the held failure, then calls
// answer_intercept, which needs that failure to be still waiting.
struct OriginSettleScene : OriginLifeScene {
  using OriginLifeScene::OriginLifeScene;
  // The card passes no years by itself, so ageing appears only when the option sets its own
  // advance_override. The text is filled in only when it is missing, which lets a test hand over a
  // bare rule such as a requirement. The index is 0 because the card has one option.
  Json pick(Json option, const char* stage = "qi", const std::string& id = "event:v19.qi.test.trial") {
    if (!option.contains("text")) option["text"] = "上前一试";
    return settle("choice", choice_card(id, Json::array({option}), Json{{"stage", stage}, {"advance_override", 0}}), 0);
  }
  // The intercept card the scheduler shows now, answered with the option of that id.
  Json answer_intercept(const std::string& option_id) {
    // Presenting does two jobs: it returns the card to search, and it leaves the card in
    // scheduler.current_event, which is what gets settled. The position found in the returned
    // choices is then used on that current card.
    const Json shown = scheduler.origin_beats()._present_daoist_intercept(events);
    const Json& card = shown.at("event");
    const Json& options = card.at("choices");
    for (std::size_t i = 0; i < options.size(); ++i)
      if (options[i]["id"] == option_id) return settle("choice", scheduler.current_event, static_cast<std::int64_t>(i));
    // A gtest fatal assertion can't be used in a function that returns a value, so the failure is
    // recorded and an empty record is returned.
    ADD_FAILURE() << option_id << " not offered";
    return Json::object();
  }
  std::int64_t ledger(const char* kind) { return json::get_int(state.ledgers().get_talisman_ledger(), kind); }
};

// A check no character passes: a rate of zero.
Json hopeless(const Json& fail_effects, const Json& check = Json{{"stat", "fortune"}, {"difficulty", "normal"}}) {
  // The zero rate makes the failure independent of the seed. The option carries a rate and a check
  // because one with neither is not held back. The fixed failure text lets a test tell the first
  // telling from a later one.
  return Json{{"rate", 0.0}, {"check", check}, {"fail_result_text", "没能成。"}, {"fail_effects", fail_effects},
              {"effects", Json::array({stat_effect("fortune", 2)})}};
}

TEST(DaoistIntercept, AFailureWithAnAidWaitsForTheCardAndLandsOnlyWhenAnswered) {
  OriginSettleScene scene("daoist_disciple", 1);
  scene.state.ledgers().add_incense(6);  // one miracle
  const std::int64_t age = scene.state.get_age();
  Json option = hopeless(Json::array({stat_effect("lifespan", -4)}));
  // Takes the place of the card's 0 years set by pick, so the held failure has years to carry as
  // well as effects.
  option["advance_override"] = 3;
  const Json held = scene.pick(option);
  EXPECT_EQ(held["success"], false);
  // Had the failure landed at once, lifespan would read 196, or 193 with the three years counted.
  EXPECT_EQ(scene.stat("lifespan"), 200) << "nothing lands yet";
  EXPECT_EQ(scene.state.get_age(), age) << "and no years pass";
  ASSERT_FALSE(scene.events.daoist_intercept.empty());

  // The next card is the intercept; accepting defeat lands the failure and its years.
  const Json landed = scene.answer_intercept("accept_defeat");
  EXPECT_EQ(landed["success"], false);
  EXPECT_NE(landed["result_text"], held["result_text"]) << "the failure was told when it was held back";
  EXPECT_EQ(scene.stat("lifespan"), 200 - 4 - 3) << "the failure and the three years' ageing";
  EXPECT_EQ(scene.state.get_age(), age + 3);
  EXPECT_TRUE(scene.events.daoist_intercept.empty());
  // Answered again with nothing held back: the moment has passed.
  const Json late = scene.settle("choice", scene.scheduler.current_event, 0);
  EXPECT_EQ(late["result_text"], "时机已过。");
}

// The failure is answered where it fell: no gate or line due after the failing
// card comes between, to pass years over a moment the intercept tells as now.
TEST(DaoistIntercept, TheHeldFailureIsTheNextCardThoughTheGateFellDue) {
  OriginSettleScene scene("daoist_disciple", 1);
  scene.state.ledgers().add_incense(6);
  scene.pick(hopeless(Json::array()));
  ASSERT_FALSE(scene.events.daoist_intercept.empty());
  // The failure is held first and the gate made due afterwards, straight in the state, so that
  // both compete for the next presentation.
  scene.state.get_character_ref()["stats"]["cultivation"] = 1000000;
  scene.events.breakthrough_pending = true;
  // Uses the scheduler's general entry point, not the intercept's own as answer_intercept does,
  // because the order in which the scheduler considers its cards is what is tested.
  const Json next = scene.scheduler.get_next_presentation(scene.events, scene.pools);
  EXPECT_EQ(json::get_string(json::object_ref(next, "event"), "title"), EventScheduler::DAOIST_INTERCEPT_TITLE);
}

TEST(DaoistIntercept, AHeldFailureSurvivesASaveAndRestoreWithItsLossHalving) {
  OriginSettleScene scene("daoist_disciple", 1);
  scene.state.ledgers().add_incense(6);
  scene.pick(hopeless(Json::array({stat_effect("lifespan", -4)})));
  ASSERT_FALSE(scene.events.daoist_intercept.empty());
  scene.events.daoist_intercept["mitigate_losses"] = true;  // as a spent scarecrow leaves it
  // A fresh EventState takes the saved data, so the held record and its mitigate_losses flag can
  // only have come through the save. It then replaces the scene's events, which the answer is
  // settled against.
  EventState restored;
  restored.restore_from_save_data(scene.events.get_save_data());
  scene.events = restored;
  ASSERT_FALSE(scene.events.daoist_intercept.empty());
  scene.answer_intercept("accept_defeat");
  // The loss of 4 is halved to 2, so 200 becomes 198. A flag lost in the save would give 196.
  EXPECT_EQ(scene.stat("lifespan"), 198);
}

TEST(DaoistIntercept, NoInterceptAboveTheCoreNorForAFailedBareRequirement) {
  // Realm and card stage both move up while the incense stays at the amount that offers the card
  // elsewhere, so a missing intercept can't be put down to a missing aid.
  OriginSettleScene high("daoist_disciple", 4);
  high.state.ledgers().add_incense(6);
  high.pick(hopeless(Json::array({stat_effect("fortune", -1)})), "nascent_soul", "event:v19.ys.test.trial");
  EXPECT_TRUE(high.events.daoist_intercept.empty());
  EXPECT_EQ(high.stat("fortune") >= 0, true);

  OriginSettleScene low("daoist_disciple", 1);
  low.state.ledgers().add_incense(6);
  // The requirement of 999 fails without a roll. The thunder test below also fails on a
  // requirement, but its option has a check beside it, and that one is held.
  low.pick(Json{{"require", Json{{"stat", "fortune"}, {"gte", 999}}}, {"fail_text", "差得远。"}});
  EXPECT_TRUE(low.events.daoist_intercept.empty()) << "no check and no rate";
}

TEST(DaoistIntercept, ThunderLendsTwiceTheCombatScaleForTheRerollAndTakesItBack) {
  // The needs in the cases are counted in this scale: at 1.0, twice the scale lends 2. If the
  // scale changes, the test stops here instead of giving puzzling results further down.
  ASSERT_DOUBLE_EQ(NumericModel::get_combat_scale_for_stage("qi"), 1.0);
  struct Case {
    const char* title;
    std::int64_t need;  // over the current combat power
    bool passes;
  };
  // With 2 lent, 5002 meets a requirement of 5002 but not one of 5003. The lingyan title has to
  // lend at least 3, since it does meet 5003.
  const Case cases[] = {{"", 2, true}, {"", 3, false}, {"lingyan", 3, true}};
  for (const Case& c : cases) {
    OriginSettleScene scene("daoist_disciple", 1);
    if (*c.title) scene.state.ledgers().set_ordination_title(c.title);
    scene.state.get_character_ref()["stats"]["combat_power"] = 5000;  // the check itself is a crush
    scene.state.ledgers().add_talisman("thunder");
    // The two rules have different parts. The check makes the failure one that can be held back;
    // the requirement, which lies above 5000 by the case's need, is what fails at first and is met
    // or missed again with the lent power.
    Json option{{"check", Json{{"stat", "combat_power"}, {"difficulty", "hard"}}},
                {"require", Json{{"stat", "combat_power"}, {"gte", 5000 + c.need}}},
                {"fail_text", "力有不逮。"},
                {"effects", Json::array({stat_effect("fortune", 1)})}};
    scene.pick(option);
    ASSERT_FALSE(scene.events.daoist_intercept.empty());
    const Json out = scene.answer_intercept("use_thunder");
    EXPECT_EQ(out["success"], c.passes) << c.title << " +" << c.need;
    // This and the ledger hold whether the second try passes or fails: the stat is back at 5000
    // and the talisman is spent.
    EXPECT_EQ(scene.stat("combat_power"), 5000) << "the bonus is taken back";
    EXPECT_EQ(scene.ledger("thunder"), 0);
  }
}

TEST(DaoistIntercept, TheSubstituteTradesTheForcedEndingForLifespanAndInnerDemonOnceARealm) {
  OriginSettleScene scene("daoist_disciple", 2);
  // Two are added so that one is left after the first use. The refusal further down then comes
  // from the once-a-realm rule and not from an empty ledger.
  scene.state.ledgers().add_talisman("substitute");
  scene.state.ledgers().add_talisman("substitute");
  // The forced ending is paired with an ordinary loss to show that the substitute takes out the
  // ending alone.
  const Json doom = Json::array({Json{{"type", "forced_ending"}, {"ending", "横死"}}, stat_effect("fortune", -1)});
  const std::int64_t fortune = scene.stat("fortune");
  scene.pick(hopeless(doom), "foundation", "event:v19.fd.test.trial");
  ASSERT_FALSE(scene.events.daoist_intercept.empty());
  const Json saved = scene.answer_intercept("use_substitute");
  EXPECT_TRUE(scene.state.is_game_active()) << "the paper figure took the ending";
  EXPECT_EQ(scene.stat("lifespan"), 197);
  EXPECT_EQ(scene.stat("inner_demon"), 1);
  EXPECT_EQ(scene.stat("fortune"), fortune - 1) << "the other failure effects stay";
  EXPECT_EQ(saved["success"], false);
  // The mark is kept in the foundation realm's own state, which is what ties the use to that
  // realm.
  EXPECT_TRUE(scene.events.fd_state["daoist_substitute_used"].get<bool>());
  // A second forced ending in the realm no longer counts the substitute as an aid.
  scene.pick(hopeless(doom), "foundation", "event:v19.fd.test.trial");
  EXPECT_TRUE(scene.events.daoist_intercept.empty());
  EXPECT_FALSE(scene.state.is_game_active());
}

TEST(DaoistIntercept, AnAcceptedDefeatKeepsTheFirstGatesLossHalving) {
  for (const bool halved : {false, true}) {
    OriginSettleScene scene("daoist_disciple", 1);
    // The held record is written by hand so that mitigate_losses can be set both ways with
    // everything else equal. The loss of 10 lands in full or as 5, which leaves 190 or 195.
    scene.events.daoist_intercept = Json{
        {"event", choice_card("event:v19.qi.test.trial", Json::array({Json{{"rate", 0.0}}}), Json{{"stage", "qi"}})},
        {"choice_index", 0},
        {"years", 0},
        {"fail_effects", Json::array({stat_effect("lifespan", -10)})},
        {"fail_text", "没能成。"},
        {"mitigate_losses", halved}};
    scene.answer_intercept("accept_defeat");
    EXPECT_EQ(scene.stat("lifespan"), halved ? 195 : 190);
  }
}

TEST(DaoistIntercept, AnAidSpentMeanwhileLetsTheFailureLand) {
  OriginSettleScene scene("daoist_disciple", 1);
  scene.state.ledgers().add_talisman("ward");
  scene.pick(hopeless(Json::array({stat_effect("lifespan", -4)}), Json{{"stat", "fortune"}, {"difficulty", "hard"}}));
  ASSERT_FALSE(scene.events.daoist_intercept.empty());
  // Presented before the wards are drained, so the card still has use_ward as its first option
  // when the ledger no longer holds one.
  const Json shown = scene.scheduler.origin_beats()._present_daoist_intercept(scene.events);
  while (scene.state.ledgers().try_consume_talisman("ward")) {
  }  // every ward gone before the answer
  // Answers the outdated offer. The settlement has to look at the ledger again: with no ward to
  // spend, it lands the held failure in its original words, and 200 - 4 leaves 196.
  const Json out = scene.settle("choice", scene.scheduler.current_event, 0);
  EXPECT_EQ(shown["event"]["choices"][0]["id"], "use_ward");
  EXPECT_EQ(out["result_text"], "没能成。");
  EXPECT_EQ(scene.stat("lifespan"), 196);
}

// The failure was told on the card it was held back from: a second try that
// fails again says so in its own words, not the failure's once more.
TEST(DaoistIntercept, ASecondTryThatFailsDoesNotTellTheFailureAgain) {
  struct Case {
    const char* answer;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*aid)(GameState&);
    const char* stat;
  };
  // Thunder is paired with a combat_power check and the other two aids with fortune. The rate of
  // zero still applies to the second try, so it fails whichever aid is spent.
  const Case cases[] = {
      {"use_ward", [](GameState& g) { g.ledgers().add_talisman("ward"); }, "fortune"},
      {"use_thunder", [](GameState& g) { g.ledgers().add_talisman("thunder"); }, "combat_power"},
      {"burn_incense", [](GameState& g) { g.ledgers().add_incense(6); }, "fortune"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    OriginSettleScene scene("daoist_disciple", 1);
    c.aid(scene.state);
    const Json held = scene.pick(hopeless(Json::array(), Json{{"stat", c.stat}, {"difficulty", "hard"}}));
    ASSERT_EQ(held["result_text"], "没能成。");
    const Json again = scene.answer_intercept(c.answer);
    EXPECT_EQ(again["success"], false);
    // Searches inside the new text instead of comparing the two, since a longer telling that
    // includes the old sentence would repeat the failure as well.
    EXPECT_FALSE(text::contains(json::get_string(again, "result_text"), "没能成。"));
    EXPECT_FALSE(json::get_string(again, "result_text").empty());
  }
}

// A life that accepts a second defeat is not told it in the words of the first.
TEST(DaoistIntercept, EachDefeatAcceptedInOneLifeIsToldInWordsOfItsOwn) {
  OriginSettleScene scene("daoist_disciple", 1);
  scene.state.ledgers().add_incense(6);  // the aid that offers the card; accepting spends none of it
  std::vector<std::string> told;
  // The second round is held like the first because the incense is still there. Both rounds fail
  // an identical option, so a difference in the words comes from the telling alone.
  for (int i = 0; i < 2; ++i) {
    scene.pick(hopeless(Json::array()));
    ASSERT_FALSE(scene.events.daoist_intercept.empty());
    told.push_back(json::get_string(scene.answer_intercept("accept_defeat"), "result_text"));
  }
  EXPECT_FALSE(told[0].empty());
  EXPECT_NE(told[0], told[1]);
}

TEST(FellowTalk, FlagsScoresRootTagsAndInterestMoveTheFellowState) {
  OriginSettleScene scene("rural", 1);
  // Held beforehand, so the second option's root tag is a duplicate while the third option's is
  // new.
  scene.state.add_tag("旧识", "ming");
  const Json card = choice_card("event:v19.qi.test.fellow",
                                Json::array({Json{{"text", "不再来了"}, {"fellow_flag", "stop_coming"}, {"fellow_talk", 2}},
                                             Json{{"text", "错过了"}, {"fellow_flag", "missed"}, {"root_tag", "旧识"}},
                                             Json{{"text", "认出来了"}, {"root_tag", "乡音"}, {"fellow_cold", true}}}),
                                Json{{"stage", "qi"}, {"advance_override", 0}, {"fellow_care", 1}});
  // One scene answers the three options in turn and its state carries over. The second has to come
  // before the third, because the third adds 同乡来客, which the second is expected to leave out.
  scene.settle("choice", card, 0);
  // The one flag stop_coming sets both closed and early_closed, and the option's fellow_talk of 2
  // goes into the score.
  EXPECT_EQ(scene.events.fellow_state["closed"], true);
  EXPECT_EQ(scene.events.fellow_state["early_closed"], true);
  EXPECT_EQ(scene.events.fellow_state["score"], 2);
  EXPECT_EQ(scene.events.fellow_state["care"], 1) << "the card's value when the option has none";
  scene.settle("choice", card, 1);
  EXPECT_EQ(scene.events.fellow_state["missed"], true);
  EXPECT_FALSE(scene.state.has_tag("同乡来客")) << "a root tag already held adds neither tag";
  scene.settle("choice", card, 2);
  EXPECT_TRUE(scene.state.has_tag("同乡来客"));
  EXPECT_TRUE(scene.state.has_tag("乡音"));
  EXPECT_EQ(scene.events.fellow_state["cold"], true);
}

TEST(FellowTalk, DeferredMarksLandWhenTheirVisitIsAnsweredAndNotBefore) {
  OriginSettleScene scene("rural", 1);
  // The marks wait beside the id of the card whose answer releases them.
  scene.events.fellow_state["pending_evt"] = Json{{"id", "event:v19.qi.test.visit"}};
  scene.events.fellow_state["pending_marks"] =
      Json{{"state", Json{{"met", true}, {"score", 5}}}, {"tags", Json::array({"同乡来客", ""})}, {"meta", Json::object()}};
  const auto visit = [](const char* id) {
    return choice_card(id, Json::array({Json{{"text", "见一面"}}, Json{{"text", "不见"}}}),
                       Json{{"stage", "qi"}, {"advance_override", 0}});
  };
  scene.settle("choice", visit("event:v19.qi.test.other"), 0);
  EXPECT_EQ(scene.events.fellow_state["met"], false);
  // Index 1 turns the visitor away and the marks land all the same: what counts is that the visit
  // was answered, not which option was picked.
  scene.settle("choice", visit("event:v19.qi.test.visit"), 1);
  EXPECT_EQ(scene.events.fellow_state["met"], true);
  EXPECT_EQ(scene.events.fellow_state["score"], 5);
  EXPECT_TRUE(scene.state.has_tag("同乡来客"));
  EXPECT_FALSE(scene.events.fellow_state.contains("pending_evt"));
}

TEST(InformedFailure, ARuralCharacterPaysInnerDemonOnlyForARiskShownOnTheButton) {
  struct Case {
    const char* label;
    Json option;
    std::int64_t demon;
  };
  // A lifespan cost of 5 counts as a danger shown and a cost of 1 does not, though both options
  // fail by the same zero rate. The third fails on its requirement, with no check behind it, and
  // costs nothing.
  const Case cases[] = {
      {"a risky cost shown", Json{{"rate", 0.0}, {"check", Json{{"stat", "fortune"}}},
                                  {"effects", Json::array({stat_effect("lifespan", -5)})}}, 2},
      {"no danger shown", Json{{"rate", 0.0}, {"check", Json{{"stat", "fortune"}}},
                               {"effects", Json::array({stat_effect("lifespan", -1)})}}, 0},
      {"a failed requirement has no check", Json{{"require", Json{{"stat", "fortune"}, {"gte", 999}}}}, 0},
  };
  for (const Case& c : cases) {
    OriginSettleScene scene("rural", 1);
    // Read before the pick and compared by difference, so the test doesn't depend on the count the
    // origin starts with.
    const std::int64_t before = json::get_int(scene.state.ledgers().get_homeland_ledger(), "informed_fail_count");
    scene.pick(c.option);
    EXPECT_EQ(scene.stat("inner_demon"), c.demon) << c.label;
    EXPECT_EQ(json::get_int(scene.state.ledgers().get_homeland_ledger(), "informed_fail_count") - before,
              c.demon > 0 ? 1 : 0)
        << c.label;
  }
}

TEST(ChoiceDanger, TheBaseLevelFollowsItsFirstRule) {
  // Fortune 3 against the requirement of 5 gives the margin of -2 in the table.
  const Json character{{"realm", 1}, {"stats", Json{{"fortune", 3}, {"combat_power", 10}}}, {"origin_id", "rural"}};
  struct Case {
    const char* label;
    Json option;
    std::int64_t base, shown;
  };
  // Base and shown level differ only at base 1, which is shown to this character as 2; 0 and 2 are
  // shown as they are. An inner demon cost of 3 gives base 1 and a cost of 2 gives 0, so the
  // threshold is 3.
  const Case cases[] = {
      {"a forced ending on failure", Json{{"fail_effects", Json::array({Json{{"type", "forced_ending"}}})}}, 2, 2},
      {"a margin of 0", Json{{"require", Json{{"stat", "mortal_heart"}, {"gte", -1}}}}, 1, 2},
      {"a margin of -2", Json{{"require", Json{{"stat", "fortune"}, {"gte", 5}}}}, 2, 2},
      {"an inner demon cost of 3", Json{{"effects", Json::array({stat_effect("inner_demon", 3)})}}, 1, 2},
      {"an inner demon cost of 2", Json{{"effects", Json::array({stat_effect("inner_demon", 2)})}}, 0, 0},
  };
  const Json card{{"stage", "qi"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ChoiceHintFormatter::choice_danger_level_base(c.option, character, card), c.base) << c.label;
    EXPECT_EQ(ChoiceHintFormatter::choice_danger_level(c.option, character, card), c.shown) << c.label;
  }
}

TEST(RealmChainCards, APoachCardMovesTheSectAndAFoundationCardShowsTheSeal) {
  OriginSettleScene scene("clan_branch", 3);
  // The present sect is held both as a tag and as sect_name, and the courting one waits in
  // poach_sect_name. The option says only transfer_sect, so the settlement has to take the target
  // from that state.
  scene.state.add_tag("青云门", "ming");
  scene.events.qi_state["sect_name"] = "青云门";
  scene.events.gc_state["poach_sect_name"] = "九幽魔宗";
  // Puts the chain on the same event id that the card below carries.
  scene.events.chain(3).set_event("event:v19.gc.sect_poach.offer");
  const Json poach = choice_card("event:v19.gc.sect_poach.offer",
                                 Json::array({Json{{"text", "改投"}, {"transfer_sect", true}}, Json{{"text", "留下"}}}),
                                 Json{{"stage", "golden_core"}, {"lane", "sect_poach"}, {"advance_override", 0}});
  const Json out = scene.settle("gc_chain", poach, 0);
  EXPECT_EQ(out["tags_added"], Json::array({"九幽魔宗", "魔门弟子"}));
  EXPECT_EQ(scene.events.qi_state["sect_name"], "九幽魔宗");

  OriginSettleScene royal("royal_orphan", 2);
  // The seal is a premise of the reveal step and comes with the origin, so the test stops here if
  // it is absent.
  ASSERT_TRUE(royal.state.ledgers().has_royal_seal());
  const Json seal = choice_card("event:v19.fd.royal.test", Json::array({Json{{"text", "亮印"}, {"royal_reveal", true}}}),
                                Json{{"stage", "foundation"}, {"lane", "royal"}, {"advance_override", 0}});
  royal.settle("fd_chain", seal, 0);
  EXPECT_TRUE(royal.state.has_tag("印迹在外"));
  // The reveal is kept as a number of uses, not as a yes or no.
  EXPECT_EQ(royal.events.fd_state["royal_reveal_used"], 1);
}

}  // namespace
}  // namespace xianlu::test
