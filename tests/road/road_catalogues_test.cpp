// The mortal road's catalogues on small fixtures: the fixed answer shuffle,
// the fate chain, the invitation quiz, the whisper table and the recovery cards.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "event/road/choice_shuffle.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "event/road/first_whispers.h"
#include "event/road/injury_recovery_event.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// A content root holding only the given files; every catalogue reads afresh.
class RoadContent {
 public:
  // The members are built before this body runs, so the first reset happens with the fixture's own
  // root in place and drops whatever an earlier test left loaded in the static catalogues.
  RoadContent() : _root(_dir.path()) { reset(); }
  // The body runs before the members are destroyed, so the catalogues forget this fixture's
  // content while its root and directory still exist, and the next test starts with nothing
  // cached.
  ~RoadContent() { reset(); }
  // Resetting after the write matters: a catalogue queried earlier in the same test would
  // otherwise go on answering from what it had loaded before.
  void write(const std::string& rel, const std::string& text) {
    _dir.write(rel, text);
    reset();
  }
  // Static, so a test can also force a reload halfway through without touching the files. A
  // catalogue added to these tests needs its reset here too, or its state leaks between them.
  static void reset() {
    FateChain::reset_for_tests();
    DaoInitiation::reset_for_tests();
    FirstWhispers::reset_for_tests();
    InjuryRecoveryEvent::reset_for_tests();
  }
  // Declared first, so it is already capturing when the constructor body runs and outlives the
  // final reset. Public, because the tests look for load messages in it.
  LogCapture log;

 private:
  // Must stay above _root, which is built from this directory's path and is destroyed before it.
  test::TempDir _dir;
  test::ScopedContentRoot _root;
};

// Reduces a card to its choice texts in shown order, so one comparison checks both the shuffle and
// which choices were dropped.
Json texts_of(const Json& card) {
  Json out = Json::array();
  for (const Json& c : json::array_ref(card, "choices")) out.push_back(json::get_string(c, "text"));
  return out;
}

// --- the shuffle

TEST(ChoiceShuffle, FollowsTheWorkedExample) {
  // The value is 0x1A47E90B, the 32-bit FNV-1a hash of "abc". Shown orders depend on the id
  // through this number, so a change of hash would move the answers of existing cards.
  EXPECT_EQ(choice_shuffle::seed_of("abc"), 440920331u);
  // The two steps are chained: the first output is the second input. Both fit the xorshift shifts
  // 13, 17 and 5; for example 0x1A47E90B becomes 0x0BB9ADB8, which is 196718008.
  EXPECT_EQ(choice_shuffle::xorshift32(440920331u), 196718008u);
  EXPECT_EQ(choice_shuffle::xorshift32(196718008u), 4292404575u);
  struct Case {
    int n;
    Json order;
  };
  // The orders match swaps from the last slot down, each drawing the next xorshift value modulo
  // the slots left. With three choices, 196718008 % 3 = 1 swaps slots 2 and 1, then 4292404575 % 2
  // = 1 leaves slot 1 alone, giving 0, 2, 1. With four, 196718008 % 4 = 0 first swaps slots 3 and
  // 0.
  for (const Case& c : {Case{3, Json::array({0, 2, 1})}, Case{4, Json::array({1, 2, 3, 0})},
                        Case{2, Json::array({1, 0})}}) {
    // Each choice holds its own old index, so the shuffled array reads directly as "which old
    // choice is shown here".
    Json choices = Json::array();
    for (int i = 0; i < c.n; ++i) choices.push_back(i);
    // Old index 1 is named as the right answer, and the return value is where it ended up: 2 for
    // three choices, 0 for four and 0 for two.
    const std::int64_t moved = choice_shuffle::shuffle("abc", choices, 1);
    EXPECT_EQ(choices, c.order) << c.n;
    for (int k = 0; k < c.n; ++k)
      if (choices[k] == 1) { EXPECT_EQ(moved, k) << c.n; }
  }
}

TEST(ChoiceShuffle, NoRightAnswerOrOneChoiceMovesNothing) {
  Json choices = Json::array({"a", "b", "c"});
  // A right index of -1 means no choice is right: it comes back unchanged and the order stays too,
  // although the same id with three choices would otherwise give 0, 2, 1.
  EXPECT_EQ(choice_shuffle::shuffle("abc", choices, -1), -1);
  EXPECT_EQ(choices, Json::array({"a", "b", "c"}));
  Json one = Json::array({"a"});
  // A single choice has nowhere to go, so its index 0 is returned as given.
  EXPECT_EQ(choice_shuffle::shuffle("abc", one, 0), 0);
}

// --- the fate chain

const char* FATE_FIXTURE = R"({
  "default": {"stages": {
    "youth": {
      "a1": [
        {"id": "abc", "choices": [{"text": "甲"}, {"text": "乙", "correct": true}, {"text": "丙", "correct": true}]},
        {"id": "y1", "lucky_pass": true, "choices": [{"text": "甲"}, {"text": "乙"}]},
        {"id": "y2", "choices": [{"text": "甲"}, "坏", {"text": "乙"}]}
      ],
      "a2": [{"id": "y_a2_0", "choices": [{"text": "甲", "correct": true}]},
             {"id": "y_a2_1", "choices": [{"text": "甲", "correct": true}]}]
    },
    "mid": {"a1": {"id": "m1", "choices": [{"text": "甲", "correct": true}]}, "a2": []},
    "old": "not a stage"
  }},
  "origins": {"rural": {"stages": {"mid": {"a1": [{"id": "r1"}], "a2": [{"id": "r2"}]}}}}
})";

// The fixture marks both 乙 (old index 1) and 丙 (old index 2) as correct, which tests how a card
// with more than one mark is settled.
TEST(FateChainLoad, TwoRightAnswersTheFirstCountsAndBothLoseTheMark) {
  RoadContent content;
  content.write(FateChain::CONTENT_PATH, FATE_FIXTURE);
  // "hanmen" has no entry under "origins" in the fixture, so its cards come from the default set.
  const Json card = FateChain::get_chain_event("hanmen", "youth", "a1", 0);
  // "abc" with three choices shows old 0, 2, 1: the first right one (乙) lands at 2.
  EXPECT_EQ(texts_of(card), Json::array({"甲", "丙", "乙"}));
  // The mark is stripped from the shown choices, so the card handed out does not reveal the
  // answer; is_correct_choice has to be asked instead.
  for (const Json& c : card["choices"]) EXPECT_FALSE(c.contains("correct"));
  // The last argument is the position as shown, not the one in the file. 丙 is shown at 1 and
  // carried a mark, yet it counts as wrong because 乙 came first.
  EXPECT_TRUE(FateChain::is_correct_choice("hanmen", "youth", "a1", 0, 2));
  EXPECT_FALSE(FateChain::is_correct_choice("hanmen", "youth", "a1", 0, 1));
  // The choices passed in no longer carry a mark, so the right position has to be recovered from
  // the id. Asking for a wrong answer gives 0, the first shown position that is not 2.
  EXPECT_EQ(FateChain::pick_presented_choice("abc", card["choices"], true), 2);
  EXPECT_EQ(FateChain::pick_presented_choice("abc", card["choices"], false), 0);
}

TEST(FateChainLoad, VariantsCountTheShorterStepAndClampTheIndex) {
  RoadContent content;
  content.write(FateChain::CONTENT_PATH, FATE_FIXTURE);
  // Step a1 has three cards and a2 has two, so only two variants can be played through both steps.
  EXPECT_EQ(FateChain::get_variant_count("hanmen", "youth"), 2);
  // Indexes clamp to the step's own list, not to the variant count: 5 becomes 2, the last of a1's
  // three cards, and -3 becomes 0.
  EXPECT_EQ(json::get_string(FateChain::get_chain_event("hanmen", "youth", "a1", 5), "id"), "y2");
  EXPECT_EQ(json::get_string(FateChain::get_chain_event("hanmen", "youth", "a1", -3), "id"), "abc");
  // The flags run over all three a1 cards, so this list is longer than the variant count of 2.
  // Only y1 carries lucky_pass.
  EXPECT_EQ(FateChain::get_lucky_flags("hanmen", "youth"), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(FateChain::is_lucky_pass("hanmen", "youth", "a1", 1));
  // A card without a right answer keeps its order (non-object choices dropped) and nothing is right.
  EXPECT_EQ(texts_of(FateChain::get_chain_event("hanmen", "youth", "a1", 2)), Json::array({"甲", "乙"}));
  // With no marked choice the right index matches nothing, so even the first option is refused.
  EXPECT_FALSE(FateChain::is_correct_choice("hanmen", "youth", "a1", 2, 0));
  // An empty step and a stage that is not a record read as missing.
  EXPECT_EQ(FateChain::get_variant_count("hanmen", "mid"), 0);
  // "mid" has a card in a1 but an empty a2. The shorter step sets the count, so the stage offers
  // no variant at all.
  EXPECT_TRUE(FateChain::get_chain_event("hanmen", "mid", "a2").empty());
  EXPECT_EQ(FateChain::get_variant_count("hanmen", "old"), 0);
  // An unknown step name answers with an empty card, just like a step without cards.
  EXPECT_TRUE(FateChain::get_chain_event("hanmen", "youth", "a3").empty());
}

TEST(FateChainLoad, AnOriginSetReplacesTheDefaultWhole) {
  RoadContent content;
  content.write(FateChain::CONTENT_PATH, FATE_FIXTURE);
  // The rural set holds one card in each of its two steps, so the shorter step still gives 1.
  EXPECT_EQ(FateChain::get_variant_count("rural", "mid"), 1);
  // "youth" is in the default set, but the rural set has no such stage.
  EXPECT_EQ(FateChain::get_variant_count("rural", "youth"), 0);
  // The lookup does not fall back stage by stage: once an origin has its own set, a stage absent
  // there is absent for that origin.
  EXPECT_TRUE(FateChain::get_chain_event("rural", "youth", "a1").empty());
  EXPECT_TRUE(FateChain::get_lucky_flags("rural", "youth").empty());
}

TEST(FateChainLoad, BrokenFilesLeaveEveryQueryEmpty) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* message;
  };
  // "[1]" parses as JSON but its top level is no object, and it is reported with the same message
  // as broken syntax.
  for (const Case& c : {Case{nullptr, "FateChain: 缺少 assets/data/v19/fate_chain.json"},
                        Case{"{oops", "FateChain: assets/data/v19/fate_chain.json 解析失败"},
                        Case{"[1]", "FateChain: assets/data/v19/fate_chain.json 解析失败"}}) {
    // Built inside the loop, so each case gets its own directory and an empty log; otherwise the
    // counts below would add up across cases.
    RoadContent content;
    if (c.text) content.write(FateChain::CONTENT_PATH, c.text);
    EXPECT_EQ(FateChain::get_variant_count("hanmen", "youth"), 0);
    EXPECT_TRUE(FateChain::get_chain_event("hanmen", "youth", "a1").empty());
    // Two queries were made but the message appears once, so a failed load is remembered and not
    // tried again until a reset.
    EXPECT_EQ(content.log.count(c.message), 1) << c.message;
  }
}

// --- the invitation quiz

TEST(DaoInitiationLoad, CardsLoadInOrderWithTheirRightAnswers) {
  RoadContent content;
  content.write(DaoInitiation::CONTENT_PATH, R"({"events": [
    {"id": "abc", "choices": [{"text": "甲"}, {"text": "乙", "correct": true}, {"text": "丙"}]},
    "a stray text",
    {"id": "none", "choices": [{"text": "甲"}, {"text": "乙"}]}
  ]})");
  // The stray text between the two records is skipped without ending the load, and the ids keep
  // the file's order.
  EXPECT_EQ(DaoInitiation::get_event_ids(), (std::vector<std::string>{"abc", "none"}));
  EXPECT_EQ(DaoInitiation::get_event_count(), 2);
  // Same id and choice count as in the worked example: the order is 0, 2, 1, so 乙 moves from 1 to
  // 2.
  EXPECT_EQ(DaoInitiation::get_correct_index("abc"), 2);
  EXPECT_TRUE(DaoInitiation::is_correct_choice("abc", 2));
  EXPECT_EQ(texts_of(DaoInitiation::get_event("abc")), Json::array({"甲", "丙", "乙"}));
  // A card without a marked choice still loads. It reports -1, keeps the file's order and accepts
  // no answer. An unknown id also reports -1, so -1 alone does not tell the two apart.
  EXPECT_EQ(DaoInitiation::get_correct_index("none"), -1);
  EXPECT_FALSE(DaoInitiation::is_correct_choice("none", 0));
  EXPECT_EQ(texts_of(DaoInitiation::get_event("none")), Json::array({"甲", "乙"}));
  EXPECT_EQ(DaoInitiation::get_correct_index("gone"), -1);
  EXPECT_TRUE(DaoInitiation::get_event("gone").empty());
  // The order is the same after a reload.
  RoadContent::reset();
  // The position comes from the id and not from a running random state, so loading the file a
  // second time cannot move the answer.
  EXPECT_EQ(DaoInitiation::get_correct_index("abc"), 2);
}

TEST(DaoInitiationLoad, EventsThatAreNoListLoadNothing) {
  RoadContent content;
  content.write(DaoInitiation::CONTENT_PATH, R"({"events": {"id": "abc"}})");
  // A lone card record in place of the list is not taken as a list of one; nothing is loaded from
  // it.
  EXPECT_EQ(DaoInitiation::get_event_count(), 0);
  EXPECT_TRUE(content.log.contains("DaoInitiation: events 须为数组"));
}

// --- first whispers

const char* WHISPER_FIXTURE = R"([
  {"id": "w:fortune_up", "tone": "顺", "note": "机缘", "trigger": {"type": "stat_first", "stat": "fortune"}},
  {"id": "w:fortune_down", "tone": "逆", "trigger": {"type": "stat_first", "stat": "fortune", "direction": "down"}},
  {"id": "w:demon_up", "tone": "魔", "trigger": {"type": "stat_first", "stat": "inner_demon", "direction": "up"}},
  {"id": "w:gate", "title": "关隘", "tone": "门", "trigger": {"type": "kind_first", "kind": "breakthrough_card"}},
  {"id": "whisper:demon_mood", "tone": "低"},
  "skipped"
])";

TEST(FirstWhispersQueue, StatTriggersWaitForTheOpeningsAndCountWholeDeltas) {
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, WHISPER_FIXTURE);
  FirstWhispers::on_begin_run();
  // This rise comes while the openings still block stat triggers. It is dropped, not kept for
  // later, and does not use the whisper up: w:fortune_up can still be queued further down.
  FirstWhispers::on_stats_touched(Json{{"fortune", 3}});
  FirstWhispers::on_kind("breakthrough_card");  // kinds are never blocked
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"w:gate"}));
  FirstWhispers::set_opening_done();
  // A change of 0.4 holds no whole point, so it does not count as fortune's first rise. The table
  // has no whisper for a fall of inner_demon, so that key adds nothing either way.
  FirstWhispers::on_stats_touched(Json{{"fortune", 0.4}, {"inner_demon", -0.9}});
  EXPECT_EQ(FirstWhispers::pending().size(), 1u);
  FirstWhispers::on_stats_touched(Json{{"fortune", 2}, {"inner_demon", 1}});
  // Fortune's rise is already spent by the line above, and lifespan has no whisper in this table,
  // so nothing is added here.
  FirstWhispers::on_stats_touched(Json{{"fortune", 5}, {"lifespan", -1}});
  FirstWhispers::on_stats_touched(Json{{"fortune", -2}});
  EXPECT_EQ(FirstWhispers::pending(),
            (std::vector<std::string>{"w:gate", "w:fortune_up", "w:demon_up", "w:fortune_down"}));
  // A new life forgets what was pending.
  FirstWhispers::on_begin_run();
  // Starting a run also raises the opening block again, so each life needs its own
  // set_opening_done before stat triggers work.
  EXPECT_TRUE(FirstWhispers::pending().empty());
  EXPECT_TRUE(FirstWhispers::is_opening_blocked());
}

TEST(FirstWhispersQueue, TheDemonMoodNeedsTwelveAndNoTrialYet) {
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, WHISPER_FIXTURE);
  FirstWhispers::on_begin_run();
  // Refused calls leave no trace. This one is blocked, 11 is one short of the threshold, and 15
  // comes with the trial flag set, so the queue is still empty afterwards.
  FirstWhispers::maybe_enqueue_mood(20, false);  // still blocked by the openings
  FirstWhispers::set_opening_done();
  FirstWhispers::maybe_enqueue_mood(11, false);
  FirstWhispers::maybe_enqueue_mood(15, true);
  EXPECT_TRUE(FirstWhispers::pending().empty());
  // Twelve itself is enough: the limit is inclusive.
  FirstWhispers::maybe_enqueue_mood(12, false);
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"whisper:demon_mood"}));
}

TEST(FirstWhispersQueue, AWhisperTheProfileHoldsIsQueuedNoMoreThisLife) {
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, WHISPER_FIXTURE);
  FirstWhispers::on_begin_run();
  FirstWhispers::set_opening_done();
  // The notes are made after on_begin_run, because starting a run clears them. An id the table
  // does not hold is accepted without effect.
  for (const char* id : {"w:fortune_up", "w:gate", "whisper:demon_mood", "w:unknown"})
    FirstWhispers::note_already_shown(id);
  FirstWhispers::on_stats_touched(Json{{"fortune", 3}});
  FirstWhispers::on_kind("breakthrough_card");
  FirstWhispers::maybe_enqueue_mood(20, false);
  EXPECT_TRUE(FirstWhispers::pending().empty());
  // The other direction of the same stat is another whisper.
  FirstWhispers::on_stats_touched(Json{{"fortune", -1}, {"inner_demon", 2}});
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"w:fortune_down", "w:demon_up"}));
  // The new run has forgotten the notes, and none are made again here, so the same two triggers
  // queue their whispers once more.
  FirstWhispers::on_begin_run();
  FirstWhispers::set_opening_done();
  FirstWhispers::on_kind("breakthrough_card");
  FirstWhispers::maybe_enqueue_mood(20, false);
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"w:gate", "whisper:demon_mood"}));
}

TEST(FirstWhispersQueue, DrainingAddsEachIdOnceAndEmptiesThePending) {
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, WHISPER_FIXTURE);
  FirstWhispers::on_begin_run();
  FirstWhispers::on_kind("breakthrough_card");
  FirstWhispers::set_opening_done();
  FirstWhispers::maybe_enqueue_mood(12, false);
  // The target already holds w:gate while the pending list holds w:gate and the mood. Draining
  // appends just the mood, and the duplicate is dropped from the pending list as well.
  Json queue = Json::array({"w:gate"});
  FirstWhispers::drain_into(queue);
  EXPECT_EQ(queue, Json::array({"w:gate", "whisper:demon_mood"}));
  EXPECT_TRUE(FirstWhispers::pending().empty());
}

// Each stat's rise and fall find their own whispers, and only theirs: the
// seven stats, a key that is no stat, and a direction that is neither.
TEST(FirstWhispersQueue, EveryStatAndDirectionQueuesItsOwnWhisper) {
  const char* stats[] = {"lifespan", "cultivation", "combat_power", "fortune", "inner_demon", "calamity",
                         "mortal_heart", "reputation"};
  Json table = Json::array();
  for (const char* stat : stats) {
    for (const char* direction : {"up", "down"})
      table.push_back(Json{{"id", std::string("w:") + stat + "_" + direction},
                           {"trigger", Json{{"type", "stat_first"}, {"stat", stat}, {"direction", direction}}}});
  }
  // A second whisper of one rise comes after the first, in table order.
  table.push_back(Json{{"id", "w:fortune_up_again"}, {"trigger", Json{{"type", "stat_first"}, {"stat", "fortune"}}}});
  // "side" is neither up nor down, so this entry must never fire; no expected list below contains
  // it. Leaving the direction out, as in the entry above, means a rise.
  table.push_back(
      Json{{"id", "w:sideways"}, {"trigger", Json{{"type", "stat_first"}, {"stat", "fortune"}, {"direction", "side"}}}});
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, table.dump());
  for (const char* stat : stats) {
    for (const std::int64_t delta : {std::int64_t{2}, std::int64_t{-2}}) {
      SCOPED_TRACE(std::string(stat) + (delta > 0 ? " up" : " down"));
      // Each case starts a fresh run, so neither the pending list nor the spent marks of the
      // previous direction carry over.
      FirstWhispers::on_begin_run();
      FirstWhispers::set_opening_done();
      FirstWhispers::on_stats_touched(Json{{stat, delta}});
      std::vector<std::string> want = {std::string("w:") + stat + (delta > 0 ? "_up" : "_down")};
      if (std::string_view(stat) == "fortune" && delta > 0) want.push_back("w:fortune_up_again");
      // The whole list is compared, so a whisper fired by another stat or the opposite direction
      // fails the test too.
      EXPECT_EQ(FirstWhispers::pending(), want);
    }
  }
  // A spent whisper of a stat leaves its other whisper and its other direction.
  FirstWhispers::on_begin_run();
  FirstWhispers::set_opening_done();
  FirstWhispers::note_already_shown("w:fortune_up");
  // A delta of 0 is neither a rise nor a fall, so calamity queues nothing.
  FirstWhispers::on_stats_touched(Json{{"fortune", 1}, {"reputation", -1}, {"calamity", 0}});
  EXPECT_EQ(FirstWhispers::pending(), (std::vector<std::string>{"w:fortune_up_again", "w:reputation_down"}));
}

TEST(FirstWhispersTable, BuildsCardsAndAnswersTheProfilesView) {
  RoadContent content;
  content.write(FirstWhispers::CONTENT_PATH, WHISPER_FIXTURE);
  const Json card = FirstWhispers::build_event("w:fortune_up");
  // The record has no title, so the default 低语 is used. Its tone becomes the card's text and its
  // note becomes _v19_note.
  EXPECT_EQ(card, (Json{{"id", "w:fortune_up"}, {"title", "低语"}, {"mode", "silent"}, {"text", "顺"},
                        {"advance_override", 0}, {"effects", Json::array()}, {"_v19_note", "机缘"}}));
  EXPECT_EQ(json::get_string(FirstWhispers::build_event("w:gate"), "title"), "关隘");
  EXPECT_TRUE(FirstWhispers::build_event("w:none").empty());
  // The fixture has six entries; the bare text "skipped" gets no id.
  EXPECT_EQ(FirstWhispers::all_ids().size(), 5u);
  const FirstWhisperView& view = FirstWhispers::shared();
  EXPECT_TRUE(view.has_id("whisper:demon_mood"));
  EXPECT_FALSE(view.has_id("w:none"));
}

TEST(FirstWhispersTable, AMissingOrMalformedTableFiresNothing) {
  // The cast gives both list elements one type, without which the loop's initializer list could
  // not be deduced. The null case writes no file.
  for (const char* text : {static_cast<const char*>(nullptr), "{\"id\": 1}"}) {
    RoadContent content;
    if (text) content.write(FirstWhispers::CONTENT_PATH, text);
    FirstWhispers::on_begin_run();
    FirstWhispers::set_opening_done();
    FirstWhispers::on_kind("breakthrough_card");
    FirstWhispers::on_stats_touched(Json{{"fortune", 3}});
    EXPECT_TRUE(FirstWhispers::pending().empty());
    EXPECT_TRUE(FirstWhispers::build_event("whisper:demon_mood").empty());
    EXPECT_TRUE(content.log.contains(text ? "FirstWhispers: 低语表非法（顶层须为数组）"
                                          : "FirstWhispers: 低语表缺失 assets/data/v19/first_whispers.json"));
  }
}

// --- injury recovery

TEST(InjuryRecoveryCards, ChoiceOptionsWithARateCarryTheirHint) {
  RoadContent content;
  content.write(InjuryRecoveryEvent::INJURY_RECOVERY_PATH, R"({"groups": {
    "qi": {"silent": [{"id": "s", "mode": "silent", "rate": 0.9}],
           "choice": [{"id": "c", "mode": "choice", "choices": [
             {"text": "搏", "rate": 0.4, "rate_extra": ""}, {"text": "稳"}, {"text": "问", "rate": 1, "rate_extra": "稳妥"}, 7]}]},
    "broken": []
  }})");
  const Json group = InjuryRecoveryEvent::get_group("qi");
  const Json card = InjuryRecoveryEvent::build_event("qi", "choice", group["choice"][0]);
  // The hint is built from rate and rate_extra, and an empty extra is still carried over. Options
  // without a rate get no hint.
  EXPECT_EQ(card["choices"][0]["breakthrough_rate_hint"], (Json{{"rate", 0.4}, {"extra", ""}}));
  EXPECT_EQ(card["choices"][0]["rate"], 0.4);  // the gate still reads its own keys
  EXPECT_FALSE(card["choices"][1].contains("breakthrough_rate_hint"));
  EXPECT_EQ(card["choices"][2]["breakthrough_rate_hint"], (Json{{"rate", 1.0}, {"extra", "稳妥"}}));
  // An entry that is no record passes through in its place, so the positions of the other options
  // do not shift.
  EXPECT_EQ(card["choices"][3], 7);
  // A silent card comes back unchanged even though it has a rate: the hint belongs to options, not
  // to the card.
  EXPECT_EQ(InjuryRecoveryEvent::build_event("qi", "silent", group["silent"][0]), group["silent"][0]);
  // A group that is not a record reads the same as one the file does not name: both are empty.
  EXPECT_TRUE(InjuryRecoveryEvent::get_group("broken").empty());
  EXPECT_TRUE(InjuryRecoveryEvent::get_group("foundation").empty());
}

TEST(InjuryRecoveryCards, WithoutTheFileNoGroupExists) {
  RoadContent content;
  // No write was made, so the root holds no file; the query answers empty and leaves a message
  // instead of failing.
  EXPECT_TRUE(InjuryRecoveryEvent::get_group("qi").empty());
  EXPECT_TRUE(content.log.contains("InjuryRecoveryEvent: 缺少 assets/data/v19/injury_recovery.json"));
}

}  // namespace
}  // namespace xianlu
