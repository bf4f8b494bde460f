/*
 * Settles cards of mode "silent" one at a time and checks what each leaves behind: the years
 * passed, the result text, the stats, the ending and the event state's flags. The tests that
 * settle cards build a fresh scene, hand-write a card as Json and pass it to settle, which runs
 * resolve_choice against the scene's shared state, events, pools and scheduler. Because those
 * carry over between calls, cards settled in a row on one scene form one continuing life, and the
 * order of calls matters. Expectations read both the returned outcome and the live state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::SettlementScene;
using test::stat_effect;

// Carries no result text and no effects, so any text in the outcome was supplied by the
// settlement. The override fixes the years, which lets callers predict the age exactly.
Json quiet_card(std::int64_t years) {
  return Json{{"id", "event:v19.test.quiet"}, {"mode", "silent"}, {"advance_override", years}};
}

TEST(SettlementSilent, FillerTextsAreSixteenLinesWithOneNumberEach) {
  ASSERT_EQ(EventSettlement::FILLER_YEARS_TEXTS.size(), 16u);
  std::set<std::string_view> distinct;
  for (std::string_view line : EventSettlement::FILLER_YEARS_TEXTS) {
    std::size_t count = 0;
    // Each search restarts one past the last hit, so every percent sign counts, even the second of
    // a doubled one. A sign at the very end yields a one-character substr, which fails the
    // comparison without throwing.
    for (std::size_t at = line.find('%'); at != std::string_view::npos; at = line.find('%', at + 1)) {
      ++count;
      EXPECT_EQ(line.substr(at, 2), "%s") << line;
    }
    EXPECT_EQ(count, 1u) << line;
    EXPECT_TRUE(text::ends_with(line, "。")) << line;
    distinct.insert(line);
  }
  // A set drops duplicates, so two equal lines among the sixteen would leave fifteen here.
  EXPECT_EQ(distinct.size(), 16u);
  for (std::string_view line : {EventSettlement::SCARECROW_HISTORY_TEXT, EventSettlement::DEMON_PRESSURE_HISTORY_TEXT})
    EXPECT_EQ(line.find('%'), std::string_view::npos) << line;
}

TEST(SettlementSilent, OpeningCardPassesNoYearsGainsNothingAndMovesTheIndex) {
  SettlementScene scene(0, 6);
  // Rolled years are left waiting on purpose: if the opening spent them, the age would leave 6.
  scene.scheduler.pending_rolled_years = 3;
  const std::int64_t cultivation = scene.stat("cultivation");
  const std::int64_t fortune = scene.stat("fortune");
  const Json opening{{"id", "opening:1"}, {"mode", "silent"}, {"stage", "opening"}, {"advance_override", 0},
                     {"effects", Json::array({stat_effect("fortune", 1)})}};
  EXPECT_EQ(scene.scheduler.opening_index, 0);
  const Json outcome = scene.settle("silent", opening, 0);
  EXPECT_EQ(scene.scheduler.opening_index, 1);
  EXPECT_EQ(scene.state.get_age(), 6);
  EXPECT_EQ(scene.stat("cultivation"), cultivation);
  // Effects still apply although no years pass, so only the gain that comes with time is absent.
  EXPECT_EQ(scene.stat("fortune"), fortune + 1);
  EXPECT_EQ(outcome["result_text"], "") << "an opening gets no filler line";

  Json no_override = opening;
  no_override.erase("advance_override");
  scene.settle("silent", no_override, 0);
  EXPECT_EQ(scene.state.get_age(), 6) << "an opening passes no years even without an override";
  EXPECT_EQ(scene.scheduler.opening_index, 2);
}

TEST(SettlementSilent, QuietBeatsGetAFillerWithTheYearsAndNeverTheSameTwice) {
  SettlementScene scene(1, 30);
  std::vector<std::string> fillers;
  // Years alternate 1, 2, 1, 2, so forty beats add 20 + 40 = 60 and the life goes from 30 to 90,
  // within the scene's lifespan of 200.
  for (int beat = 0; beat < 40; ++beat) {
    const std::int64_t years = 1 + beat % 2;
    const std::int64_t age = scene.state.get_age();
    const Json outcome = scene.settle("silent", quiet_card(years), 0);
    ASSERT_EQ(scene.state.get_age(), age + years);
    const std::string text = json::get_string(outcome, "result_text");
    // A beat without a line is allowed here; the count after the loop keeps this skip from hiding
    // a settlement that never writes any.
    if (text.empty()) continue;
    // Story text counts in Chinese numerals, never in digits.
    EXPECT_TRUE(text::contains(text, EventSettlement::filler_years_words(years) + "年")) << text;
    // Together with the check above, this requires the word for two years to be something other
    // than 二.
    EXPECT_FALSE(text::contains(text, "二年")) << text;
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
    bool from_table = false;
    for (std::string_view line : EventSettlement::FILLER_YEARS_TEXTS)
      from_table = from_table || tfmt(line, EventSettlement::filler_years_words(years)) == text;
    EXPECT_TRUE(from_table) << text;
    if (!fillers.empty()) {
      // Compares with the last line shown, however many empty beats lie between. Twenty fillers
      // from sixteen lines must reuse some line, so only neighbours are held apart.
      EXPECT_NE(fillers.back(), text) << "two fillers in a row differ";
    }
    fillers.push_back(text);
  }
  EXPECT_EQ(fillers.size(), 20u) << "every other quiet beat is due a line";
}

TEST(SettlementSilent, FillerPausesAfterARealmChangeUntilTheStampIsPassedByTwo) {
  SettlementScene scene(1, 30);
  for (int beat = 0; beat < 12; ++beat) scene.settle("silent", quiet_card(1), 0);
  const std::int64_t stamp = scene.events.filler_years_last_beat;
  // The pause measured below grows with this stamp, so a small one would barely tell it from the
  // usual gap between fillers.
  ASSERT_GE(stamp, 8);

  // Turns count afresh in the new realm while the stamp keeps its old value. With a stamp of 10,
  // turns 0 to 11 give twelve quiet cards and the thirteenth brings a line.
  scene.state.get_character_ref()["realm"] = 2;
  int beats_without = 0;
  for (int beat = 0; beat < 40; ++beat) {
    const Json outcome = scene.settle("silent", quiet_card(1), 0);
    if (!json::get_string(outcome, "result_text").empty()) break;
    ++beats_without;
  }
  EXPECT_EQ(beats_without, stamp + 2) << "turns 0 .. stamp + 1 of the new realm stay quiet";
}

TEST(SettlementSilent, OwnTextWinsAndTheEpilogueEndsTheFillers) {
  SettlementScene scene(1, 30);
  // Puts the last filler far in the past, so one is due at once and spacing cannot explain an
  // empty text.
  scene.events.filler_years_last_beat = -100;
  Json own = quiet_card(2);
  own["result_text"] = "你在崖边坐到天明。";
  EXPECT_EQ(scene.settle("silent", own, 0)["result_text"], "你在崖边坐到天明。");
  Json not_text = quiet_card(2);
  not_text["result_text"] = Json::array({"x"});
  EXPECT_FALSE(json::get_string(scene.settle("silent", not_text, 0), "result_text").empty())
      << "a result text that is no text counts as absent, so the filler steps in";

  const Json epilogue{{"id", "event:v19.ending_epilogue"}, {"mode", "silent"}, {"advance_override", 0}};
  scene.settle("silent", epilogue, 0);
  EXPECT_TRUE(scene.events.ending_epilogue_done);
  // Fillers normally come every other beat, so a single empty result would prove nothing; six in a
  // row do.
  for (int beat = 0; beat < 6; ++beat)
    EXPECT_EQ(scene.settle("silent", quiet_card(2), 0)["result_text"], "") << "no filler after the epilogue";
}

TEST(SettlementSilent, TheFarewellEndsTheLifeWithoutAMadnessOfItsYearsSpendingASave) {
  SettlementScene scene(1, 30);
  ASSERT_TRUE(scene.state.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade"));
  // The scene starts with inner_demon at 0, so a delta of exactly the threshold brings the stat up
  // to it.
  const std::int64_t line = scene.state.get_effective_demon_death_threshold();
  const Json farewell{{"id", "event:v19.ending_epilogue"}, {"mode", "silent"}, {"advance_override", 3},
                      {"result_text", "灯灭之前，屋里一直是暖的。"},
                      {"effects", Json::array({stat_effect("inner_demon", line)})}};
  const Json outcome = scene.settle("silent", farewell, 0);
  EXPECT_TRUE(test::life_over(scene.state));
  // At 30 + 3 = 33 the life is far below its lifespan of 200, so this ending comes from the card
  // and not from years running out.
  EXPECT_EQ(outcome["ending"]["type"], "qi_lifespan_end") << "the realm's end of years, not a madness";
  EXPECT_TRUE(scene.state.relics().has_relic("twin_fish_jade")) << "no save is spent on a life the farewell ends";
  EXPECT_EQ(json::get_string(outcome, "relic_save_notice_line"), "");
  EXPECT_EQ(outcome["result_text"], "灯灭之前，屋里一直是暖的。");
}

TEST(SettlementSilent, DemonWarningSetsItsFlag) {
  SettlementScene scene(1, 30);
  scene.settle("silent", Json{{"id", "event:v19.demon_warning"}, {"mode", "silent"}, {"advance_override", 0}}, 0);
  EXPECT_TRUE(scene.events.demon_warning_done);
  EXPECT_FALSE(scene.events.ending_epilogue_done);
}

TEST(SettlementSilent, ForcedEndingCardGainsNoPassiveCultivation) {
  // Starting from zero makes any passive gain over the card's three years visible.
  SettlementScene scene(1, 30, Json{{"cultivation", 0}});
  const Json card{{"id", "event:v19.test.doom"}, {"mode", "silent"}, {"advance_override", 3},
                  {"effects", Json::array({Json{{"type", "forced_ending"}, {"ending", "heng_death"}}})}};
  const Json outcome = scene.settle("silent", card, 0);
  EXPECT_EQ(scene.stat("cultivation"), 0);
  EXPECT_EQ(outcome["ending"]["type"], "heng_death");

  // The first life has ended, so the flag on the card is tried on a second scene, where nothing
  // but the flag holds the gain back.
  SettlementScene suppressed(1, 30, Json{{"cultivation", 0}});
  suppressed.settle("silent", Json{{"id", "event:v19.test.s"}, {"mode", "silent"}, {"advance_override", 3},
                                   {"suppress_passive_cultivation", true}, {"result_text", "闭目。"}},
                    0);
  EXPECT_EQ(suppressed.stat("cultivation"), 0);
}

TEST(SettlementSilent, DemonDeathCardCarriesOutTheWaitingDeath) {
  SettlementScene scene(1, 30);
  scene.state.get_character_ref()["stats"]["inner_demon"] = scene.state.get_effective_demon_death_threshold();
  // The stat must be at the threshold before this call, which is what puts the death in waiting
  // for the card to find.
  scene.state.check_v19_aftermath();
  ASSERT_TRUE(scene.state.deferred_deaths().is_demon_death_deferred());
  const Json card{{"id", "event:v19.demon.death_card"}, {"mode", "silent"}, {"advance_override", 0},
                  {"result_text", "心魔吞尽了最后一点清明。"}};
  const Json outcome = scene.settle("silent", card, 0);
  EXPECT_EQ(outcome["ending"]["type"], "demon_death");
  EXPECT_EQ(test::ending_of(scene.state)["type"], "demon_death");

  // The same card on a life with no death waiting shows that its id alone ends nothing.
  SettlementScene calm(1, 30);
  const Json calm_outcome = calm.settle("silent", card, 0);
  EXPECT_TRUE(json::object_ref(calm_outcome, "ending").empty()) << "no demon death waiting: no ending";
  EXPECT_FALSE(test::life_over(calm.state));
}

// Expected both by itself and appended to a card's text, so it must match the settlement's wording
// exactly.
constexpr const char* JADE_DEMON_NOTICE = "玉碎惊魂，魔念俱散——双鱼玉佩替你挡下了这场走火之劫。";

TEST(SettlementSilent, ADeathSaveOnTheDemonDeathCardLeavesNoEndingAndTheLifeGoesOn) {
  SettlementScene scene(1, 30);
  scene.state.get_character_ref()["stats"]["inner_demon"] = scene.state.get_effective_demon_death_threshold();
  scene.state.check_v19_aftermath();
  ASSERT_TRUE(scene.state.deferred_deaths().is_demon_death_deferred());
  // The jade comes to hand after the death was deferred, so it is the card that spends it.
  ASSERT_TRUE(scene.state.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade"));
  const Json card{{"id", "event:v19.demon.death_card"}, {"mode", "silent"}, {"advance_override", 0},
                  {"result_text", "心魔吞尽了最后一点清明。"}};
  const Json outcome = scene.settle("silent", card, 0);
  EXPECT_TRUE(json::object_ref(outcome, "ending").empty());
  EXPECT_FALSE(test::life_over(scene.state));
  EXPECT_FALSE(scene.state.relics().has_relic("twin_fish_jade"));
  // The save clears the waiting death as well as using up the jade, so nothing is left pending for
  // a later card.
  EXPECT_FALSE(scene.state.deferred_deaths().is_demon_death_deferred());
}

TEST(SettlementSilent, ARelicSaveNoticeShowsOnceUnderTheCardsOwnText) {
  SettlementScene scene(1, 30);
  ASSERT_TRUE(scene.state.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade"));
  const Json card{{"id", "event:v19.test.madness"}, {"mode", "silent"}, {"advance_override", 2},
                  {"result_text", "经脉里的真气忽然倒灌。"},
                  {"effects", Json::array({Json{{"type", "forced_ending"}, {"ending", "demon_death"}}})}};
  const Json outcome = scene.settle("silent", card, 0);
  EXPECT_FALSE(test::life_over(scene.state)) << "the jade keeps the life";
  // Comparing the whole string, not just looking for the notice inside it, is what proves it
  // appears once, after a single line break.
  EXPECT_EQ(outcome["result_text"], std::string("经脉里的真气忽然倒灌。\n") + JADE_DEMON_NOTICE);
  EXPECT_EQ(outcome["relic_save_notice_line"], JADE_DEMON_NOTICE);
  EXPECT_TRUE(json::object_ref(outcome, "ending").empty());
  EXPECT_EQ(scene.state.get_age(), 32) << "a saved life lets the card's years pass";
}

}  // namespace
}  // namespace xianlu
