/*
 * Checks how the scheduler turns an event record into the card a player sees: its preview chips,
 * combat scale, button, choices and years. Most tests build a SchedulerLife, reach the card
 * builder through SchedulerTestPeer, then compare the card with the scheduler's own state, such as
 * current_event and pending_rolled_years. The later tests turn to ownership: a record may be lent
 * to the scheduler and read in place, but a write must land on a copy. The last one hands spent
 * answers back and requires the next card to equal one from a scheduler that got none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "event/tree/theme_tree_runtime.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

Json stat_effect(const char* stat, std::int64_t delta) {
  return Json{{"type", "stat_delta"}, {"stat", stat}, {"delta", delta}};
}

TEST(SchedulerPreviewChips, StatChipsFollowTheLiveCharacter) {
  struct Case {
    const char* what;
    std::vector<const char*> tags;
    Json effect;
    double scale;
    // Zero can stand for no chip because a change that comes to nothing is expected to leave the
    // list empty, not to give a chip with delta 0.
    std::int64_t expected;  // 0: no chip
  };
  // The scale is read from the model, so the expected chip below follows a change in its numbers.
  const double fd_scale = NumericModel::get_combat_scale_for_stage("foundation");
  // The expected values depend on the stats set in the loop. With fortune at 12, a loss of 30
  // shows as -12, and with calamity at 0 a loss of 5 shows nothing. Under the cold abyss tag an
  // inner demon rise of 3 shows 2, while rises of 2 and 1 stay whole. The last three rows expect
  // the tag to suppress the chip altogether.
  const std::vector<Case> cases = {
      {"a gain", {}, stat_effect("fortune", 4), 1.0, 4},
      {"a loss limited to what is held", {}, stat_effect("fortune", -30), 1.0, -12},
      {"a loss of a stat at zero", {}, stat_effect("calamity", -5), 1.0, 0},
      {"zero", {}, stat_effect("fortune", 0), 1.0, 0},
      {"combat scaled", {}, stat_effect("combat_power", 5), fd_scale, round_half_away(5 * fd_scale)},
      {"cold abyss shrinks a demon rise of 2", {"寒渊凝魄"}, stat_effect("inner_demon", 2), 1.0, 2},
      {"cold abyss keeps a rise of 1", {"寒渊凝魄"}, stat_effect("inner_demon", 1), 1.0, 1},
      {"cold abyss shrinks a rise of 3", {"寒渊凝魄"}, stat_effect("inner_demon", 3), 1.0, 2},
      {"mortal heart of one who cut the ties", {"斩断尘缘"}, stat_effect("mortal_heart", 3), 1.0, 0},
      {"mortal heart of a retiree", {"散功归凡"}, stat_effect("mortal_heart", 3), 1.0, 0},
      {"inner demon on the demon path", {"魔道中人"}, stat_effect("inner_demon", 3), 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life;
    // These values must be in place before the chips are built, since a loss is cut to what the
    // character holds at that moment.
    life.state.set_stat("fortune", 12);
    life.state.set_stat("calamity", 0);
    life.state.set_stat("inner_demon", 10);
    for (const char* tag : c.tags) life.state.add_tag(tag);
    const Json chips = life.sched.build_preview_chips(Json::array({c.effect}), c.scale);
    if (c.expected == 0) {
      EXPECT_EQ(chips, Json::array());
      continue;
    }
    ASSERT_EQ(chips.size(), 1u);
    const std::string stat = c.effect.value("stat", "");
    // Only a gain needs a sign added, because to_string already writes the minus of a loss.
    const std::string sign = c.expected > 0 ? "+" : "";
    EXPECT_EQ(chips[0], (Json{{"kind", "stat"},
                              {"text", GameState::get_stat_display_name(stat) + " " + sign + std::to_string(c.expected)},
                              {"stat", stat},
                              {"delta", c.expected}}));
  }
}

// Twelve effects give seven chips, in the order of the effects. The keepsake named like the added
// tag, once its spaces are trimmed, gets no chip of its own, and neither do the empty tag, the
// forced ending or the entry that is no object.
TEST(SchedulerPreviewChips, TagAndItemChips) {
  SchedulerLife life;
  // Both tags have to be held for their removal to show: the third tag_remove names one the
  // character lacks and yields no chip. Items differ, since losing one not carried still gives a
  // chip, with an empty rarity.
  life.state.add_tag("经脉受损");
  life.state.add_tag("旧友相托");
  life.state.add_possession("青铜古镜", "artifact", "blue");
  const Json effects = Json::array({
      Json{{"type", "tag_add"}, {"tag", "剑心通明"}},
      Json{{"type", "possession_gain"}, {"name", " 剑心通明 "}, {"rarity", "purple"}},  // the tag's keepsake
      Json{{"type", "possession_gain"}, {"name", "紫霄剑"}, {"rarity", "orange"}},
      Json{{"type", "possession_gain"}, {"name", "无名玉简"}},
      Json{{"type", "tag_remove"}, {"tag", "经脉受损"}},
      Json{{"type", "tag_remove"}, {"tag", "旧友相托"}},
      Json{{"type", "tag_remove"}, {"tag", "从未持有"}},
      Json{{"type", "possession_remove"}, {"name", "青铜古镜"}},
      Json{{"type", "possession_remove"}, {"name", "不在身上"}},
      Json{{"type", "tag_add"}, {"tag", ""}},
      Json{{"type", "forced_ending"}, {"ending", "heng_death"}},
      "not a record",
  });
  const Json chips = life.sched.build_preview_chips(effects);
  // The texts are compared exactly. A gained item without a rarity counts as white, a healed
  // injury reads as repaired where another tag reads as lost, and lost items use an ASCII colon
  // where the other prefixes use a full-width one.
  EXPECT_EQ(chips, (Json::array({
                       Json{{"kind", "tag_added"}, {"text", "剑心通明"}, {"tag", "剑心通明"}},
                       Json{{"kind", "item"}, {"text", "获：紫霄剑"}, {"rarity", "orange"}},
                       Json{{"kind", "item"}, {"text", "获：无名玉简"}, {"rarity", "white"}},
                       Json{{"kind", "tag_removed"},
                            {"text", "修复：经脉受损"},
                            {"tag", "经脉受损"},
                            {"rarity", life.state.get_tag_rarity("经脉受损")}},
                       Json{{"kind", "tag_removed"},
                            {"text", "失：旧友相托"},
                            {"tag", "旧友相托"},
                            {"rarity", life.state.get_tag_rarity("旧友相托")}},
                       Json{{"kind", "item_lost"}, {"text", "失:青铜古镜"}, {"rarity", "blue"}},
                       Json{{"kind", "item_lost"}, {"text", "失:不在身上"}, {"rarity", ""}},
                   })));
}

TEST(SchedulerCombatScale, MechanicKindsScaleByTheCurrentRealm) {
  // The life stands at realm 3, whose scale is golden_core's, while the events name foundation, so
  // the result tells which of the two was used.
  SchedulerLife life(3);
  const double gc = NumericModel::get_combat_scale_for_stage("golden_core");
  const double fd = NumericModel::get_combat_scale_for_stage("foundation");
  // The herb kind ignores its stage and takes the realm's scale; the silent kind keeps the scale
  // of its stage. An unknown or absent stage falls back to 1.0, which leaves amounts unchanged.
  EXPECT_DOUBLE_EQ(life.sched.combat_scale_for_event(Json{{"_v19_kind", "herb"}, {"stage", "foundation"}}), gc);
  EXPECT_DOUBLE_EQ(life.sched.combat_scale_for_event(Json{{"_v19_kind", "silent"}, {"stage", "foundation"}}), fd);
  EXPECT_DOUBLE_EQ(life.sched.combat_scale_for_event(Json{{"stage", "nowhere"}}), 1.0);
  EXPECT_DOUBLE_EQ(life.sched.combat_scale_for_event(Json::object()), 1.0);
}

TEST(SchedulerCardBuilder, SilentCardsCarryTheirButtonAndYears) {
  struct Case {
    const char* what;
    Json event;
    std::string button;
    std::int64_t pending;
  };
  // An override of -2 shares the button of 0 but is kept as -2 in pending_rolled_years. Without an
  // override the button shows an ellipsis in place of the number and the pending years are 0,
  // because the draw comes later, in roll_silent_display_year.
  const std::vector<Case> cases = {
      {"override above 0", Json{{"id", "e1"}, {"text", "t"}, {"advance_override", 4}}, "度过 4 年", 4},
      {"override 0", Json{{"id", "e2"}, {"text", "t"}, {"advance_override", 0}}, "当夜即毕", 0},
      {"override below 0", Json{{"id", "e3"}, {"text", "t"}, {"advance_override", -2}}, "当夜即毕", -2},
      {"no override", Json{{"id", "e4"}, {"text", "t"}}, "度过 … 年", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life;
    life.sched.pending_rolled_years = 9;  // years of an earlier card are not inherited
    const Json card = card_of(SchedulerTestPeer(life.sched).build_presentation(c.event, "silent", true, life.events));
    EXPECT_EQ(card.value("continue_button_text", ""), c.button);
    EXPECT_EQ(card.at("choices"), (Json::array({Json{{"text", c.button}}})));
    EXPECT_EQ(card.value("event_mode", ""), "silent");
    EXPECT_TRUE(card.value("silent", false));
    EXPECT_EQ(card.value("_v19_kind", ""), "silent");
    // The default differs from the expected value, so a card that lacks the member fails instead
    // of passing by accident.
    EXPECT_EQ(card.value("stage", "x"), "");
    EXPECT_EQ(card.at("preview_chips"), Json::array());
    EXPECT_EQ(life.sched.pending_rolled_years, c.pending);
  }
}

TEST(SchedulerCardBuilder, SilentYearsAreDrawnOnceAndNeverBelowTheMinimum) {
  SchedulerLife life(2);
  {
    SCOPED_TRACE("override 0");
    SchedulerTestPeer(life.sched)
        .build_presentation(Json{{"id", "e"}, {"advance_override", 0}}, "silent", true, life.events);
    // An override of 0 is a settled answer, not a missing one: asking for the years must not start
    // a draw, the second time included.
    EXPECT_EQ(life.sched.roll_silent_display_year(), 0);
    EXPECT_EQ(life.sched.roll_silent_display_year(), 0);
  }
  const auto interval = NumericModel::get_year_interval(2);
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    seed_global_rng(seed);
    SchedulerTestPeer(life.sched)
        .build_presentation(Json{{"id", "e"}, {"min_advance", 6}}, "silent", true, life.events);
    const std::int64_t years = life.sched.roll_silent_display_year();
    // With a minimum of 6 only lower bounds are checked, since the minimum may lie above the
    // interval's upper end.
    EXPECT_GE(years, 6);
    EXPECT_GE(years, interval.first);
    // The first call stores its draw in pending_rolled_years and the second returns it, so the
    // years shown and the years held agree.
    EXPECT_EQ(life.sched.roll_silent_display_year(), years);
    EXPECT_EQ(life.sched.pending_rolled_years, years);

    // A negative minimum has no effect, so this draw must stay within both ends of the realm's
    // interval.
    SchedulerTestPeer(life.sched)
        .build_presentation(Json{{"id", "e"}, {"min_advance", -3}}, "silent", true, life.events);
    const std::int64_t plain = life.sched.roll_silent_display_year();
    EXPECT_GE(plain, interval.first);
    EXPECT_LE(plain, interval.second);
  }
}

TEST(SchedulerCardBuilder, ChoiceCardsCopyTheirOptionsAndLeaveTheRecordAlone) {
  SchedulerLife life;
  // The fork is a reference into the fixture pool, so the copy taken next is what shows whether
  // building the card changed the record.
  const Json& fork = test::fixture_pool("mixed")[2];
  const Json before = fork;
  const Json answer = SchedulerTestPeer(life.sched).build_presentation(fork, "choice", true, life.events);
  EXPECT_EQ(answer.value("status", ""), "event_ready");
  const Json& card = card_of(answer);
  EXPECT_EQ(card.value("id", ""), "event:v19.qi.test.fork");
  EXPECT_EQ(card.value("event_mode", ""), "choice");
  EXPECT_FALSE(card.value("silent", true));
  EXPECT_EQ(card.value("title", ""), "岔路");
  EXPECT_EQ(card.value("stage", ""), "qi");
  EXPECT_EQ(card.value("_v19_kind", ""), "choice");
  EXPECT_EQ(card.at("choices"), fork.at("choices"));
  // Unlike a silent card, a choice card omits the chips and the button text as members; it does
  // not carry them empty.
  EXPECT_FALSE(card.contains("preview_chips"));
  EXPECT_FALSE(card.contains("continue_button_text"));
  EXPECT_EQ(life.sched.current_event, fork);
  EXPECT_EQ(fork, before);
  // Building a single card moves the presentation counter by exactly one.
  EXPECT_EQ(json::get_int(life.events.qi_state, "presented_count"), 1);
}

TEST(SchedulerCardBuilder, HeldCardReadsTheLentRecordAndCopiesItOnWrite) {
  const Json shared = Json{{"id", "event:v19.qi.test.lent"}, {"mode", "silent"}, {"advance_override", 2}};
  const Json before = shared;
  HeldRecord held;
  // The holder starts with a value of its own so that the later copy can be told apart from a
  // leftover.
  held = Json{{"id", "old"}};
  held.lend(shared);
  EXPECT_EQ(&held.get(), &shared) << "a lent record is read in place";
  EXPECT_EQ(held.value("advance_override", 0), 2);
  EXPECT_TRUE(held.contains("mode"));
  // The non-const index is the write that ends the loan: the lent record is copied first, then the
  // copy gets 5 while the shared one keeps 2.
  held["advance_override"] = 5;
  EXPECT_NE(&held.get(), &shared);
  EXPECT_EQ(held.get().value("advance_override", 0), 5);
  EXPECT_EQ(held.get().value("id", ""), "event:v19.qi.test.lent") << "the copy starts as the lent record, not the old one";
  EXPECT_EQ(shared, before) << "the shared record is never written";
  // Lending again drops the private copy, and the assignment after it must replace the loan, not
  // write through it.
  held.lend(shared);
  held = Json{{"id", "own"}};
  EXPECT_EQ(held, (Json{{"id", "own"}}));
  EXPECT_EQ(shared, before);
}

// The beat's mode decides the current kind, and a beat without a mode counts as silent. Both kinds
// raise mortal_events_shown, which goes from 0 to 1 to 2 here.
TEST(SchedulerCardBuilder, OriginBeatIsMarkedAndCounted) {
  SchedulerLife life(0, 18);
  const Json beat = Json{{"id", "event:v19.mortal.hanmen.beat"}, {"mode", "choice"}, {"text", "寒窗"},
                         {"choices", Json::array({Json{{"text", "读书"}}})}};
  const Json card = card_of(SchedulerTestPeer(life.sched).present_origin_beat(beat, life.events));
  EXPECT_EQ(life.sched.current_kind, "choice");
  EXPECT_EQ(card.value("event_mode", ""), "choice");
  EXPECT_TRUE(life.events.played_ids.has("event:v19.mortal.hanmen.beat"));
  EXPECT_EQ(json::get_int(life.events.mortal_state, "mortal_events_shown"), 1);
  SchedulerTestPeer(life.sched).present_origin_beat(Json{{"id", "event:v19.mortal.hanmen.quiet"}}, life.events);
  EXPECT_EQ(life.sched.current_kind, "silent");
  EXPECT_EQ(json::get_int(life.events.mortal_state, "mortal_events_shown"), 2);
}

// One state is built up step by step, so the order of the lines matters. A chain is active only
// with both its flag set and a stage that isn't empty.
TEST(SchedulerCardBuilder, SmallStateTests) {
  EventState state;
  EXPECT_FALSE(EventScheduler::sect_truth(state));
  state.qi_state["sect_joined"] = true;
  EXPECT_TRUE(EventScheduler::sect_truth(state));
  EXPECT_FALSE(EventScheduler::is_chain_active(state));
  state.fate_state["chain_active"] = true;
  state.fate_state["chain_stage"] = "";
  EXPECT_FALSE(EventScheduler::is_chain_active(state));
  state.fate_state["chain_stage"] = "youth";
  EXPECT_TRUE(EventScheduler::is_chain_active(state));
}

// A record that no step alters is used in place, which saves a copy; drawing a text variant or a
// subset of the options forces one. In the third case choice_count is 2, so two of the three
// options reach both the card and the current event, while the kept record still has three.
TEST(SchedulerCardBuilder, AKeptRecordIsLentUntilAStepWritesAndNeverWrittenThrough) {
  struct Case {
    const char* what;
    Json extra;
    bool lent;  // the card's event is the kept record itself
    std::size_t shown_choices;
  };
  const Json three = Json::array({{{"id", "a"}, {"text", "甲"}}, {{"id", "b"}, {"text", "乙"}}, {{"id", "c"}, {"text", "丙"}}});
  const std::vector<Case> cases = {
      {"no step acts", Json::object(), true, 3},
      {"a text variant is drawn", {{"text_variants", Json::array({"其一", "其二"})}}, false, 3},
      {"two options are drawn of three", {{"choice_count", 2}}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life;
    Json record = {{"id", "event:v19.kept.card"}, {"mode", "choice"}, {"text", "原文"}, {"choices", three}};
    for (const auto& [k, v] : c.extra.items()) record[k] = v;
    KeptTreeCard kept{record};
    // The second showing starts from the same kept record, so damage done by the first would
    // surface here as a wrong text or option count.
    for (int shown = 0; shown < 2; ++shown) {
      const Json answer =
          SchedulerTestPeer(life.sched).build_presentation(kept.record, kept.note, "choice", true, life.events);
      EXPECT_EQ(card_of(answer)["choices"].size(), c.shown_choices);
      const Json& event = life.sched.current_event;
      // Comparing addresses, not contents, tells a loan from an equal copy.
      EXPECT_EQ(&event == &kept.record, c.lent);
      EXPECT_NE(kept.note, 0u) << "the word is kept beside the record";
      if (c.extra.contains("text_variants")) {
        // The drawn variant takes the place of the text and the list goes, so the held event has
        // one settled wording.
        EXPECT_FALSE(event.contains("text_variants"));
        EXPECT_TRUE(event["text"] == "其一" || event["text"] == "其二") << event["text"];
      }
      EXPECT_EQ(event["choices"].size(), c.shown_choices);
      // What the settlement writes goes on a copy of its own.
      life.sched.current_event.edit()["text"] = "改写";
      // In the lent case this proves that edit() copied before handing out a writable record. The
      // reference named event was bound before that call, so it isn't read again after it.
      EXPECT_EQ(kept.record, record) << "showing " << shown;
    }
  }
}

// A reader gives its answer back and the next card of the same form is made in
// its storage: whatever the reader did to it, every card must be the card a
// scheduler that was given nothing back makes, for a read card and an unread one.
TEST(SchedulerCardBuilder, ACardMadeInGivenBackStorageIsTheCardMadeFresh) {
  const Json two = Json::array({{{"id", "a"}, {"text", "往左"}}, {{"id", "b"}, {"text", "往右"}}});
  const Json three = Json::array({{{"id", "a"}, {"text", "{player_name}应下"}}, {{"id", "b"}, {"text", "婉拒"}},
                                  {{"id", "c"}, {"text", "再想想"}}});
  const Json effects = Json::array({stat_effect("fortune", 2), Json{{"type", "tag_add"}, {"tag", "山中客"}}});
  // The events differ in the members their cards carry: title or none, two or three choices,
  // effects or none, and a fixed number of years or a later draw. Reused storage therefore has to
  // gain and lose members between cards.
  const std::vector<Json> events = {
      {{"id", "event:v19.qi.test.titled_fork"}, {"mode", "choice"}, {"title", "岔路"}, {"text", "山路分作两条。"},
       {"stage", "qi"}, {"choices", two}},
      {{"id", "event:v19.foundation.test.plain_fork"}, {"mode", "choice"}, {"text", "{player_name}被人拦下。"},
       {"stage", "foundation"}, {"choices", three}},
      {{"id", "event:v19.qi.test.titled_quiet"}, {"title", "闲居"}, {"text", "一冬无事。"}, {"stage", "qi"},
       {"effects", effects}},
      {{"id", "e5"}, {"text", "雨下了三天。"}, {"advance_override", 3}},
      {{"id", "event:v19.qi.test.plain_quiet"}, {"text", "又是一年。"}, {"stage", "qi"}, {"advance_override", 0}},
  };
  struct Reader {
    const char* what;
    // A plain function pointer is enough because the readers capture nothing; each one spoils the
    // answer in place.
    void (*after)(Json& answer);
  };
  const std::vector<Reader> readers = {
      {"leaves it as it is", [](Json&) {}},
      {"adds a member", [](Json& a) { a["event"]["picked"] = 1; }},
      {"drops a member", [](Json& a) { a["event"].erase("stage"); }},
      {"changes the values' kinds",
       [](Json& a) {
         Json& card = a["event"];
         card["id"] = 7;
         card["choices"] = "无";
         if (card.contains("preview_chips")) card["preview_chips"] = Json::object();
         if (card.contains("title")) card["title"] = Json::array({"旧"});
       }},
      {"keeps the card's lists and fills them",
       [](Json& a) {
         a["event"]["choices"].push_back(Json{{"text", "多出的一项"}});
         if (a["event"].contains("preview_chips")) a["event"]["preview_chips"].push_back(1);
       }},
      {"puts another thing in the card's place", [](Json& a) { a["event"] = "不是卡"; }},
      {"gives back no answer", [](Json& a) { a = Json(); }},
  };
  // Forms take turns and repeat, so every form meets a spent card of its own and of the others.
  const std::size_t order[] = {0, 2, 1, 3, 0, 4, 2, 2, 1, 0, 3, 4, 1, 2, 0, 0, 3, 1, 4, 2, 3};
  // Both settings of options_unread run from new schedulers, so storage given back under one is
  // not met under the other.
  for (const bool unread : {true, false}) {
    SCOPED_TRACE(unread ? "unread" : "read");
    SchedulerLife life;
    // The fresh scheduler shares the character, so names in the texts agree, but it has its own
    // event records and is never given an answer back.
    EventScheduler fresh{life.state};
    EventState fresh_events;
    life.sched.options_unread = fresh.options_unread = unread;
    std::size_t turn = 0;
    for (const std::size_t at : order) {
      // The 21 turns pass through the seven readers three times, so turn 7 is back at the first
      // reader, now paired with another event.
      const Reader& reader = readers[turn++ % readers.size()];
      SCOPED_TRACE(std::string(json::get_text(events[at], "id")) + ", after a reader that " + reader.what);
      // A record without a mode is built as silent, which covers the last three events.
      const std::string mode(json::get_text(events[at], "mode", "silent"));
      Json answer = SchedulerTestPeer(life.sched).build_presentation(events[at], mode, true, life.events);
      const Json expected = SchedulerTestPeer(fresh).build_presentation(events[at], mode, true, fresh_events);
      ASSERT_EQ(answer, expected);
      ASSERT_EQ(answer.dump(), expected.dump()) << "members in the same order";
      ASSERT_EQ(life.sched.pending_rolled_years, fresh.pending_rolled_years);
      // The reader acts only after the comparisons, so what it spoils can show up no earlier than
      // the next card.
      reader.after(answer);
      // The answer is moved in and must not be used afterwards; the next turn declares a new one.
      life.sched.give_back_presentation(std::move(answer));
    }
  }
}

}  // namespace
}  // namespace xianlu
