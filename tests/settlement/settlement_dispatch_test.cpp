/*
 * Pins how an answered card reaches the resolver for its kind and what gets written around that
 * step. Most tests settle a hand-made card through SettlementScene and hold the outcome against
 * the run record, event state, history and run choice log. The choice log is written even when the
 * kind or the index is refused, while years, effects and event state stay as they were in those
 * cases. Two tests need no scene: one covers the single walk that collects a card's members, the
 * other the merging of tags and stats.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::choice_card;
using test::SettlementScene;
using test::stat_effect;

// The run record minus what a failed answer may still write.
Json without_log_and_history(Json record) {
  // Works on a copy, so the caller's record keeps its history. The run choice log is checked
  // apart: an answer that was logged still leaves record() equal to the one taken before.
  record.erase("history");
  return record;
}

TEST(SettlementDispatch, TheCardsOneWalkFindsWhatEachLookUpFinds) {
  // Every member the walk keeps, by its key: a case label of the wrong length
  // or a misspelt name leaves its member unfound.
  const std::vector<std::pair<const char*, const Json* CardMembers::*>> members = {
      {"id", &CardMembers::id},
      {"lane", &CardMembers::lane},
      {"text", &CardMembers::text},
      {"stage", &CardMembers::stage},
      {"title", &CardMembers::title},
      {"choices", &CardMembers::choices},
      {"effects", &CardMembers::effects},
      {"mut_pool", &CardMembers::mut_pool},
      {"milestone", &CardMembers::milestone},
      {"dual_pool", &CardMembers::dual_pool},
      {"tree_stage", &CardMembers::tree_stage},
      {"sword_pool", &CardMembers::sword_pool},
      {"result_text", &CardMembers::result_text},
      {"min_advance", &CardMembers::min_advance},
      {"fellow_talk", &CardMembers::fellow_talk},
      {"fellow_care", &CardMembers::fellow_care},
      {"resolve_gain", &CardMembers::resolve_gain},
      {"fellow_interest", &CardMembers::fellow_interest},
      {"advance_override", &CardMembers::advance_override},
      {"suppress_passive_cultivation", &CardMembers::suppress_passive_cultivation},
  };
  // The two records hold the same keys in opposite insertion order, with numbers in one and arrays
  // in the other, so neither the order nor the value's type may decide what is found.
  Json every = Json::object();
  Json reversed = Json::object();
  for (std::size_t i = 0; i < members.size(); ++i) every[members[i].first] = static_cast<std::int64_t>(i);
  // The index is tested before it is lowered, so the unsigned counter runs from the last member
  // down to 0 and stops there.
  for (std::size_t i = members.size(); i-- > 0;) reversed[members[i].first] = Json::array({"x"});
  // Keys of the same lengths as the kept ones, and the kept ones in other case.
  const Json lookalikes = {{"ix", 1},          {"line", 1},         {"stags", 1},       {"choicez", 1},
                           {"Id", 1},          {"TEXT", 1},         {"milestonE", 1},   {"fellow_tal", 1},
                           {"result_texts", 1}, {"fellow_cares", 1}, {"advance_overrid", 1}};
  // Real keys with values of an unexpected type among the lookalikes: choices is an object and
  // fellow_care a string. The walk still has to find them, because judging the type is left to the
  // reader of the member.
  Json mixed = lookalikes;
  mixed["stage"] = "qi_refining";
  mixed["fellow_care"] = "two";
  mixed["choices"] = Json::object();

  for (const auto& [label, card] : std::vector<std::pair<const char*, Json>>{{"every member", every},
                                                                            {"every member reversed", reversed},
                                                                            {"lookalike keys", lookalikes},
                                                                            {"mixed", mixed},
                                                                            {"empty card", Json::object()},
                                                                            {"not a record", Json::array({1})},
                                                                            {"null", Json()}}) {
    SCOPED_TRACE(label);
    const CardMembers found(card);
    // The struct keeps the card's address and not a copy, so it must not outlive the card it was
    // built from.
    EXPECT_EQ(found.record, &card);
    // Both sides are pointers, so this asks for the very same element inside the card, or null on
    // both sides, and not merely for an equal value.
    for (const auto& [key, member] : members) EXPECT_EQ(found.*member, json::find(card, key)) << key;
  }
}

TEST(SettlementDispatch, KindsWithoutResolverGiveTheFlowErrorAndChangeNothing) {
  for (const char* kind : {"", "mystery"}) {
    SettlementScene scene;
    const Json before = scene.record();
    const Json events_before = scene.events.get_save_data();
    const Json card = choice_card("event:v19.test.flow", Json::array({Json{{"text", "走"}}}));

    const Json outcome = scene.settle(kind, card, 0);
    EXPECT_EQ(outcome["result_text"], "流程异常，请返回标题重新开始。") << kind;
    EXPECT_EQ(outcome["success"], false);
    EXPECT_EQ(outcome["event_mode"], "silent");
    EXPECT_EQ(outcome["stat_changes"], Json::object());
    // The lists are present and empty even in a flow error, so a reader of the outcome can go
    // through them without asking first.
    for (const char* list : {"tags_added", "tags_removed", "gained_names", "chips"})
      EXPECT_EQ(outcome[list], Json::array()) << list;
    EXPECT_EQ(scene.record(), before) << "a flow error writes no history either (kind is not choice)";
    EXPECT_EQ(scene.events.get_save_data(), events_before);

    const Json log = scene.state.get_run_choice_log();
    ASSERT_EQ(log.size(), 1u) << "the answer is logged even so";
    EXPECT_EQ(log[0]["kind"], kind);
    EXPECT_EQ(log[0]["event_id"], "event:v19.test.flow");
  }
}

TEST(SettlementDispatch, InvalidOptionLogsTheChoiceAndWritesOnlyTheRegularEntry) {
  // The card has options 0 and 1, so these are the nearest invalid indexes on either side.
  for (std::int64_t index : {-1, 2}) {
    SettlementScene scene(1, 30);
    // The options and the card carry effects, a herb recipe and three years, so that wrongly
    // resolving either option, or passing the card's years, would leave a trace.
    const Json card = choice_card(
        "event:v19.qi.medicine.herb.brew",
        Json::array({Json{{"text", "采药"}, {"effects", Json::array({stat_effect("fortune", 5)})}},
                     Json{{"text", "熬药"}, {"herb_recipe", "yangqi"}}}),
        Json{{"stage", "qi"}, {"advance_override", 3}});
    const Json before = scene.record();
    const Json events_before = scene.events.get_save_data();
    const std::size_t history_before = scene.history_size();

    const Json outcome = scene.settle("choice", card, index);
    EXPECT_EQ(outcome["result_text"], "无效选项");
    EXPECT_EQ(outcome["success"], false);
    EXPECT_EQ(outcome["event_mode"], "choice");
    EXPECT_EQ(without_log_and_history(scene.record()), without_log_and_history(before))
        << "no years, no effects, no herb count";
    EXPECT_EQ(scene.events.get_save_data(), events_before);
    EXPECT_FALSE(scene.events.qi_state.contains("herb_brews"));
    EXPECT_FALSE(scene.events.qi_state.contains("herb_brew_passes"));

    ASSERT_EQ(scene.history_size(), history_before + 1) << index;
    const Json entry = scene.last_entry();
    EXPECT_EQ(entry["content"], "山道偶遇");
    EXPECT_EQ(entry["choice"], "") << "an invalid index picks no option";
    EXPECT_EQ(entry["result"], "无效选项");
    EXPECT_EQ(entry["weight"], 0);
    EXPECT_EQ(entry["card_owned"], true);
    ASSERT_EQ(scene.state.get_run_choice_log().size(), 1u);
    // The log keeps the index as it was given, -1 or 2, while the history entry above has an empty
    // choice.
    EXPECT_EQ(scene.state.get_run_choice_log()[0]["choice_index"], index);
  }
}

TEST(SettlementDispatch, ChoiceLogHoldsTheRealmAndAgeAtWhichTheCardWasAnswered) {
  SettlementScene scene(0, 20);
  const Json card = choice_card("event:v19.test.years",
                                Json::array({Json{{"text", "闭门读书"}, {"advance_override", 4}}}));
  scene.settle("choice", card, 0);
  // The four years have passed here, yet the log entry below says 20: it is written before the
  // settlement moves the age.
  EXPECT_EQ(scene.state.get_age(), 24);
  const Json log = scene.state.get_run_choice_log();
  ASSERT_EQ(log.size(), 1u);
  // Compares the entry as a whole, so an extra or missing key fails too.
  EXPECT_EQ(log[0], (Json{{"event_id", "event:v19.test.years"},
                          {"kind", "choice"},
                          {"choice_index", 0},
                          {"realm", 0},
                          {"age", 20}}));
}

TEST(SettlementDispatch, AnOutcomeAlwaysCarriesItsTextAndTheBaseKeys) {
  SettlementScene scene(1, 30);
  const Json silent{{"id", "event:v19.test.silent"}, {"mode", "silent"}, {"advance_override", 0},
                    {"result_text", "风停了。"}};
  const Json silent_outcome = scene.settle("silent", silent, 0);
  EXPECT_EQ(silent_outcome["result_text"], "风停了。");
  // A reader must not take a missing success for a failure; the silent card reports itself through
  // ok.
  EXPECT_FALSE(silent_outcome.contains("success")) << "silent outcomes leave success unset";
  EXPECT_EQ(silent_outcome["ok"], true);

  const Json card = choice_card("event:v19.test.choice", Json::array({Json{{"text", "应下"},
                                                                           {"result_text", "你点了点头。"},
                                                                           {"advance_override", 0}}}));
  const Json outcome = scene.settle("choice", card, 0);
  EXPECT_EQ(outcome["result_text"], "你点了点头。");
  EXPECT_EQ(outcome["success"], true);
  for (const char* key : {"stat_changes", "tags_added", "tags_new", "tags_removed", "gained_names", "removed_names"})
    EXPECT_TRUE(outcome.contains(key)) << key;
}

TEST(SettlementDispatch, MergeRulesAppendOnceAndAddStats) {
  // The first list keeps its order and only new names follow it. 乙 is already there, and 丙 is
  // taken once although the second list has it twice.
  EXPECT_EQ(EventSettlement::_merge_string_arrays(Json::array({"甲", "乙"}), Json::array({"乙", "丙", "丙"})),
            Json::array({"甲", "乙", "丙"}));
  // A value that isn't an array counts as an empty list.
  EXPECT_EQ(EventSettlement::_merge_string_arrays(Json::object(), Json::array({"甲"})), Json::array({"甲"}));
  // Fortune is in both records and adds up to 2 - 3 = -1; lifespan is in one only and is carried
  // over as it stands.
  EXPECT_EQ(EventSettlement::_merge_stat_changes(Json{{"fortune", 2}}, Json{{"fortune", -3}, {"lifespan", 5}}),
            (Json{{"fortune", -1}, {"lifespan", 5}}));
}

}  // namespace
}  // namespace xianlu
