// The last cards of a life: the lifespan stages and the ending epilogue.

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include <fstream>

#include "core/format.h"
#include "core/text.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/demon/demon_lines.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/text_pipeline.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;
using test::ShippedContentWith;

// The default character for these tests. Its origin_id "hanmen" matters later: the swallowed-words
// addendum is tested against it, and a life of another origin must never carry that line.
const Json kHanmen = {{"name", "周平"}, {"gender", "male"}, {"origin_id", "hanmen"}, {"talent_id", "danlinggen"}};

// A life with no tags of its own, so the tone rules see only what a test adds.
struct LateLife : SchedulerLife {
  LateLife(std::int64_t realm, std::int64_t age, std::int64_t lifespan, const Json& character = kHanmen)
      : SchedulerLife(realm, age, character) {
    for (const std::string& tag : state.get_tags()) state.remove_tag(tag);
    // Both stats are set after the base has built the life, so they replace whatever it started
    // with. With the inner demon at 0, neither the regret tone nor the demon death check can be
    // met unless a test raises it.
    state.set_stat("lifespan", lifespan);
    state.set_stat("inner_demon", 0);
  }
  // The record is kept per realm, keyed by the realm index as a string; 0 means no stage has been
  // shown in the current realm.
  std::int64_t stage_shown() const { return json::get_int(events.lifespan_stage, std::to_string(state.get_realm_index())); }
  // This and epilogue() ask LifespanLines directly, without the scheduler's walk, so no other row
  // can take the card's place.
  Json stage() { return sched.lifespan_lines()._maybe_present_lifespan_stage(events); }
  Json epilogue(bool force = false) { return sched.lifespan_lines()._maybe_present_ending_epilogue(events, force); }
};

// Stands in for one content file with JSON of any shape, including shapes the loader must refuse,
// such as the bare array in ABrokenFileOnlySuppressesTheCard.
struct ContentOverride : ShippedContentWith {
  ContentOverride(const char* path, const Json& content)
      : ShippedContentWith(path, content.dump(), EventScheduler::reset_for_tests) {}
};

// Realm 1 allows 150 years, so at age 60 the age limit leaves 90 and the lifespan of 45 is the
// smaller figure. That is exactly the last value at which stage 1 is due;
// WhichStagesComeInWhichRealm shows 46 giving nothing.
TEST(LifespanStages, AQiCultivatorIsWarnedOnceThenAskedThenBidFarewell) {
  LateLife life(1, 60, 45);
  const Json first = life.stage();
  ASSERT_EQ(first.value("status", ""), "event_ready");
  const Json& card = card_of(first);
  EXPECT_EQ(card["id"], EventScheduler::LIFESPAN_STAGE1_EVENT_ID);
  EXPECT_EQ(card["event_mode"], "silent");
  EXPECT_EQ(card["_v19_kind"], "lifespan_stage1");
  EXPECT_EQ(card["continue_button_text"], "当夜即毕");
  EXPECT_EQ(life.sched.current_kind, "silent");
  EXPECT_EQ(life.sched.current_event["result_text"], EventScheduler::LIFESPAN_STAGE1_RESULT_TEXT);
  EXPECT_EQ(life.stage_shown(), 1);
  EXPECT_TRUE(life.stage().empty()) << "stage 1 comes once";
  EXPECT_TRUE(life.epilogue().empty()) << "45 years left is not the end yet";

  // Five years equal realm 1's longest beat, so stage 3 and the farewell are both due from here
  // on.
  life.state.set_stat("lifespan", 5);
  const Json last = life.stage();
  const Json& choice = card_of(last);
  EXPECT_EQ(choice["id"], EventScheduler::LIFESPAN_STAGE3_EVENT_ID);
  EXPECT_EQ(choice["event_mode"], "choice");
  EXPECT_EQ(choice["_v19_kind"], "lifespan_stage3");
  EXPECT_EQ(life.sched.current_kind, "lifespan_stage");
  EXPECT_TRUE(text::ends_with(choice["description_template"].get<std::string>(), "（寿元尚余五载）"));
  std::set<std::string> ids;
  for (const Json& o : choice["choices"]) {
    ids.insert(o["id"].get<std::string>());
    EXPECT_EQ(o.size(), 3u) << "options keep only id, text and result text";
  }
  EXPECT_TRUE(ids.count("death_seclusion") && ids.count("rest"));
  // The years are appended to every text variant as well as to the card's own description, so
  // whichever variant is read tells the same remaining time.
  for (const Json& v : life.sched.current_event["text_variants"])
    EXPECT_TRUE(text::ends_with(v.get<std::string>(), "（寿元尚余五载）"));
  EXPECT_TRUE(life.stage().empty());

  // The farewell keeps its own once-per-life flag, so having shown stage 3 does not use it up.
  const Json farewell = life.epilogue();
  ASSERT_EQ(farewell.value("status", ""), "event_ready");
  EXPECT_EQ(card_of(farewell)["_v19_kind"], "ending_epilogue");
}

TEST(LifespanStages, StageThreeDueWithStageOneTakesItsPlaceForTheRealm) {
  // Four years satisfy both stages at once: 4 is within the 45 of stage 1 and within the beat of 5
  // for stage 3.
  LateLife life(1, 60, 4);
  EXPECT_EQ(card_of(life.stage())["_v19_kind"], "lifespan_stage3");
  // Forty years would be inside stage 1's range again, so only the recorded 3 keeps the warning
  // away.
  life.state.set_stat("lifespan", 40);
  EXPECT_TRUE(life.stage().empty()) << "stage 1 never comes once stage 3 was shown";
  EXPECT_EQ(life.stage_shown(), 3);

  // A breakthrough opens a realm whose stages start from nothing.
  life.state.get_character_ref()["realm"] = 2;
  // Seventy is under realm 2's stage 1 bound of 75, and at age 60 the limit of 250 leaves far
  // more, so the lifespan decides.
  life.state.set_stat("lifespan", 70);
  EXPECT_EQ(card_of(life.stage())["_v19_kind"], "lifespan_stage1");
  EXPECT_EQ(json::get_int(life.events.lifespan_stage, "1"), 3) << "the old realm keeps its record";
}

TEST(LifespanStages, WhichStagesComeInWhichRealm) {
  struct Case {
    std::int64_t realm, age, lifespan;
    const char* kind;  // "" for none
  };
  // Hard age limits 100, 150, 250, 400, 600, 900; longest beats 3, 5, 6, 7, 9, 10.
  for (const Case& c : {Case{0, 90, 2, ""}, Case{1, 60, 46, ""}, Case{2, 100, 75, "lifespan_stage1"},
                        Case{2, 100, 76, ""}, Case{3, 100, 100, ""}, Case{4, 300, 100, ""},
                        Case{4, 595, 100, "lifespan_stage3"}, Case{4, 300, 9, "lifespan_stage3"},
                        Case{5, 300, 11, ""}}) {
    LateLife life(c.realm, c.age, c.lifespan);
    const Json r = life.stage();
    const std::string kind = r.empty() ? "" : card_of(r)["_v19_kind"].get<std::string>();
    EXPECT_EQ(kind, c.kind) << "realm " << c.realm << " age " << c.age << " lifespan " << c.lifespan;
  }
}

TEST(LifespanStages, ARetireeGetsTheRetiredCardWithItsYearsCut) {
  // Without the tag this life would see no card: 100 years are left by lifespan and 130 by age,
  // both above the 75 of stage 1. The tag alone brings stage 3 and cuts the lifespan to 3 or less.
  LateLife life(2, 120, 100);
  life.state.add_tag("散功归凡");
  const Json r = life.stage();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(card_of(r)["_v19_kind"], "lifespan_stage3");
  EXPECT_LE(life.state.get_stat("lifespan"), 3);
  // Titles are compared with the shipped file and not with literals, so the wording can change
  // without touching this test, but the group keys "retired" and "demon" cannot.
  const Json stages = Json::parse(std::ifstream(test::repo_root() / EventScheduler::LIFESPAN_STAGES_PATH));
  EXPECT_EQ(life.sched.current_event["title"], stages["stage3"]["retired"]["title"]);
  EXPECT_TRUE(life.state.get_character()["daofall_lifespan_settled"].get<bool>());

  LateLife mortal(0, 70, 20);
  mortal.state.add_tag("散功归凡");
  EXPECT_FALSE(mortal.stage().empty()) << "a retiree is asked in the mortal realm too";

  // The demon path has its own last card; a retiree's stays the retiree's.
  LateLife demon(3, 100, 5);
  demon.state.add_tag("魔道中人");
  ASSERT_FALSE(demon.stage().empty());
  EXPECT_EQ(demon.sched.current_event["title"], stages["stage3"]["demon"]["title"]);
  // Fifty years are far outside the beat of 7, so it is the retiree's tag that makes the card due
  // here, and with both tags present it also picks the group.
  LateLife fallen(3, 100, 50);
  fallen.state.add_tag("魔道中人");
  fallen.state.add_tag("散功归凡");
  ASSERT_FALSE(fallen.stage().empty());
  EXPECT_EQ(fallen.sched.current_event["title"], stages["stage3"]["retired"]["title"]);
}

// The options have to be checked before the record and the current event are written. Otherwise
// the realm would count stage 3 as shown and the player would never be asked.
TEST(LifespanStages, AStageThreeGroupWithoutChoicesShowsNothing) {
  ContentOverride content(EventScheduler::LIFESPAN_STAGES_PATH,
                          Json{{"stage3", {{"qi", {{"title", "尽"}, {"text", "寿元将尽。"}, {"choices", Json::array()}}}}}});
  LateLife life(1, 60, 3);
  EXPECT_TRUE(life.stage().empty());
  EXPECT_EQ(life.stage_shown(), 0) << "nothing is recorded";
  EXPECT_EQ(life.sched.current_kind, "");
}

TEST(EndingEpilogue, TheFarewellCardOpensTheEnding) {
  // By age 10 years are left (250 - 240), by lifespan 4. The smaller figure is within the beat of
  // 6, so the card is due, and the same 4 becomes advance_override.
  LateLife life(2, 240, 4);
  const Json r = life.epilogue();
  ASSERT_EQ(r.value("status", ""), "event_ready");
  const Json& card = card_of(r);
  EXPECT_EQ(card["id"], EventScheduler::ENDING_EPILOGUE_EVENT_ID);
  EXPECT_EQ(card["event_mode"], "silent");
  EXPECT_EQ(card["continue_button_text"], "查看结局");
  EXPECT_EQ(card["choices"], Json::array({Json{{"text", "查看结局"}}}));
  EXPECT_EQ(card["_v19_epilogue_group"], "foundation");
  EXPECT_FALSE(card["description_template"].get<std::string>().empty());
  EXPECT_EQ(life.sched.current_kind, "silent");
  EXPECT_EQ(life.sched.current_event["advance_override"], 4);
  const Json lines = Json::parse(std::ifstream(test::repo_root() / EventScheduler::ENDING_EPILOGUES_PATH))["final_lines"];
  // One of the tone's final lines.
  const Json& tone_lines = lines[card["_v19_epilogue_tone"].get<std::string>()];
  ASSERT_TRUE(tone_lines.is_array());
  EXPECT_NE(std::find(tone_lines.begin(), tone_lines.end(), life.sched.current_event["result_text"]), tone_lines.end());

  // With no years left the unforced figure would be 0, so the advance is raised to 1.
  LateLife spent(2, 240, 0);
  ASSERT_FALSE(spent.epilogue(true).empty());
  EXPECT_EQ(spent.sched.current_event["advance_override"], 1) << "at least one year passes";

  // Showing the card does not set this flag; the test sets it by hand. Once set, it stops even the
  // forced path.
  life.events.ending_epilogue_done = true;
  EXPECT_TRUE(life.epilogue(true).empty()) << "once per life";
}

// Two kinds of hold are told apart here. The years, the talisman and the demon tree's finale stop
// only the unforced farewell, while an inner demon at its death threshold stops the forced one
// too, unless the life is on the demon path.
TEST(EndingEpilogue, WhatHoldsTheFarewellBack) {
  LateLife far(2, 100, 40);
  EXPECT_TRUE(far.epilogue().empty()) << "the years are not spent yet";
  EXPECT_FALSE(far.epilogue(true).empty()) << "the forced path ignores the years";

  LateLife styx(2, 240, 4);
  ASSERT_TRUE(styx.state.add_possession("冥河渡命符", "relics", "purple", "styx_life_talisman"));
  // The talisman is checked through _inj_ending_epilogue, the row the walk uses, and the forced
  // call below goes past it.
  EXPECT_TRUE(styx.sched.lifespan_lines()._inj_ending_epilogue(styx.events, styx.pools).empty())
      << "row 41: the talisman would give the years back";
  EXPECT_FALSE(styx.epilogue(true).empty()) << "when it did not, the forced path still shows the farewell";
  styx.state.mark_voluntary_death();
  EXPECT_FALSE(styx.sched.lifespan_lines()._inj_ending_epilogue(styx.events, styx.pools).empty())
      << "a chosen death is not held back";

  LateLife demon(2, 240, 4);
  demon.state.set_stat("inner_demon", NumericModel::get_inner_demon_death_threshold());
  EXPECT_TRUE(demon.epilogue().empty());
  EXPECT_TRUE(demon.epilogue(true).empty()) << "a demon death is no farewell";
  demon.state.add_tag("魔道中人");
  EXPECT_FALSE(demon.epilogue().empty()) << "on the demon path the inner demon is the path itself";
  // The gate is a replaceable function, so the finale can be declared open without building a
  // demon tree.
  demon.sched.demon_lines().demon_finale_gate_open = [](const Json&) { return true; };
  EXPECT_TRUE(demon.epilogue().empty()) << "the demon tree's finale comes first";
  EXPECT_FALSE(demon.epilogue(true).empty());
}

// The walk passes the farewell row by through its idle test: that test must
// never hold back a farewell the row would give, by the years or by the age
// the realm allows.
TEST(EndingEpilogue, TheWalkPassesTheFarewellByOnlyWhileTheEndIsFar) {
  const EventScheduler::RowIdle idle = EventScheduler::row_idle("ending_epilogue");
  ASSERT_NE(idle, nullptr);
  struct Case {
    const char* what;
    std::int64_t past_beat;  // remaining years minus the realm's longest beat
    bool by_age;             // the age limit, not the lifespan, leaves those years
  };
  const Case cases[] = {
      {"a year past the beat", 1, false}, {"the beat itself", 0, false}, {"inside the beat", -1, false},
      {"a year past the beat, by age", 1, true}, {"the beat itself, by age", 0, true},
  };
  for (int realm = 0; realm <= 5; ++realm) {
    const std::int64_t beat = realm_beat_years(realm);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", realm " + std::to_string(realm));
      const std::int64_t remaining = std::max<std::int64_t>(1, beat + c.past_beat);
      // A lifespan of 5000 is larger than any age limit here, so in the by_age cases the age must
      // decide. For realm 1, a year past the beat of 5 means 6 years left, which puts the age at
      // 150 - 6 = 144.
      LateLife life(realm, 20, c.by_age ? 5000 : remaining);
      if (c.by_age) life.state.get_character_ref()["age"] = life.state.get_effective_hard_age_limit(realm) - remaining;
      // Confirms the setup first: if another limit were the smaller one, the checks below would be
      // testing the wrong number of years.
      ASSERT_EQ(LifespanLines::remaining_lifespan(life.state, realm), remaining);
      const bool idle_now = idle(life.events, life.state);
      EXPECT_EQ(idle_now, remaining > beat);
      // Idle and an empty row must agree in both directions. Idle while the row has a card would
      // lose the farewell; not idle while it has none would only cost the walk a useless call.
      EXPECT_EQ(idle_now, life.sched.lifespan_lines()._inj_ending_epilogue(life.events, life.pools).empty());
      life.events.ending_epilogue_done = true;
      EXPECT_TRUE(idle(life.events, life.state)) << "once per life";
    }
  }
}

TEST(EndingEpilogue, ToneFollowsTheLife) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> tags;  // tag, rarity ("" for the table's)
    std::int64_t inner_demon = 0;
    std::int64_t failures = 0;
    bool marked = false;
    const char* tone;
  };
  // Each case starts from no tags and an inner demon of 0, so it shows one cause by itself. The
  // first also fixes an order: six suo tags would satisfy "fulfilled", which needs two, yet
  // "renowned" wins. The pairs 30 and 29, and two tags and one, mark the exact bounds.
  const std::vector<Case> cases = {
      {"six ordinary tags", {{"甲", "white"}, {"乙", "white"}, {"丙", "white"}, {"丁", "white"}, {"戊", "white"}, {"己", "white"}}, 0, 0, false, "renowned"},
      {"a finale tag", {{"开宗立派", "white"}}, 0, 0, false, "renowned"},
      {"a rare tag", {{"奇", "purple"}}, 0, 0, false, "renowned"},
      {"a Dao mark", {}, 0, 0, true, "renowned"},
      {"inner demon at the band", {}, 30, 0, false, "regret"},
      {"inner demon below it", {}, 29, 0, false, "unknown"},
      {"two failed breakthroughs", {}, 0, 2, false, "regret"},
      {"two suo tags", {{"甲", "white"}, {"乙", "white"}}, 0, 0, false, "fulfilled"},
      {"one suo tag", {{"甲", "white"}}, 0, 0, false, "unknown"},
      {"nothing at all", {}, 0, 0, false, "unknown"},
  };
  for (const Case& c : cases) {
    LateLife life(2, 240, 4);
    for (const auto& [tag, rarity] : c.tags) life.state.add_tag(tag, "suo", rarity);
    life.state.set_stat("inner_demon", c.inner_demon);
    Json& record = life.state.get_character_ref();
    record["breakthrough_failures"] = c.failures;
    if (c.marked) record["dao_marks_earned"] = Json::array({Json{{"id", "mark"}}});
    EXPECT_EQ(life.sched.lifespan_lines()._pick_epilogue_tone(), c.tone) << c.what;
  }
}

TEST(EndingEpilogue, TheToneWalkOnlyGoesForward) {
  LateLife life(2, 240, 4);
  // There is no "renowned" entry, so that tone moves on to "regret". "fulfilled" is empty and last
  // in the order, so nothing follows it and the result is an empty string, even though earlier
  // tones have texts.
  const Json texts = {{"regret", {"悔一", "悔二"}}, {"unknown", {"默一"}}, {"fulfilled", Json::array()}};
  const std::int64_t count = life.state.get_event_count();
  // The text is chosen by the history count modulo the number of texts: with two texts an even
  // count gives the first and an odd count the second.
  const std::string regret = count % 2 == 0 ? "悔一" : "悔二";
  EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "renowned"), regret);
  EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "regret"), regret);
  EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "unknown"), "默一");
  EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "fulfilled"), "");
  EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "no such tone"), "")
      << "an unknown tone starts at the last";
  // Reading does not advance anything. The same count gives the same text, so a card that is asked
  // for again keeps its words.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(life.sched.lifespan_lines()._select_epilogue_variant(texts, "regret"), regret);
  life.state.add_history_entry(Json{{"age", 240}, {"content", "x"}});
  EXPECT_NE(life.sched.lifespan_lines()._select_epilogue_variant(texts, "regret"), regret)
      << "the next entry turns the page";

  ContentOverride content(EventScheduler::ENDING_EPILOGUES_PATH,
                          Json{{"groups", {{"foundation", {{"title", "别"}, {"texts", texts}}}}}});
  life.state.add_tag("甲", "suo", "white");
  life.state.add_tag("乙", "suo", "white");
  ASSERT_EQ(life.sched.lifespan_lines()._pick_epilogue_tone(), "fulfilled");
  EXPECT_TRUE(life.epilogue(true).empty()) << "a fulfilled life without fulfilled texts gets none";
  // One suo tag is too few for "fulfilled", so the tone drops to "unknown", which has a text. The
  // override has no final_lines, hence the default closing line.
  life.state.remove_tag("乙");
  const Json r = life.epilogue(true);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(card_of(r)["description_template"], "默一");
  EXPECT_EQ(card_of(r)["title"], "别");
  EXPECT_EQ(life.sched.current_event["result_text"], EventScheduler::EPILOGUE_DEFAULT_FINAL_LINE);
}

TEST(EndingEpilogue, APlainListRotatesByTheHistoryCount) {
  // Here "texts" is a bare list and not a map of tones, so the tone plays no part in the choice.
  // The group has no title either, which brings in the default one checked below.
  ContentOverride content(EventScheduler::ENDING_EPILOGUES_PATH,
                          Json{{"groups", {{"qi", {{"texts", {"一", "二", "三"}}}}}}, {"final_lines", {{"unknown", "终"}}}});
  LateLife life(1, 140, 3);
  const std::vector<std::string> texts = {"一", "二", "三"};
  // Four rounds over three texts make the index wrap at least once. The card can be asked for
  // repeatedly because ending_epilogue_done is never set here.
  for (int i = 0; i < 4; ++i) {
    const Json r = life.epilogue();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(card_of(r)["description_template"], texts[static_cast<std::size_t>(life.state.get_event_count() % 3)]);
    EXPECT_EQ(card_of(r)["title"], "灯尽回望");
    life.state.add_history_entry(Json{{"age", 140}, {"content", "x"}});
  }
}

// A text gated on tags is read only by a life that answers them; the rest
// of its tone rotate among themselves.
TEST(EndingEpilogue, AGatedTextIsReadOnlyByTheLifeItFits) {
  // The three forms an entry can take: any_tags needs at least one of its tags, exclude_tags is
  // refused by any of its tags, and a plain string is open to every life.
  const Json texts = {
      {"renowned",
       {Json{{"text", "门下弟子遍布各派。"}, {"any_tags", {"开山收徒", "师徒名分"}}},
        Json{{"text", "各派掌门亲至吊唁。"}, {"exclude_tags", {"魔道中人"}}}, "名号传遍九州。"}}};
  struct Case {
    std::vector<std::string> tags;
    std::set<std::string> readable;
  };
  const std::vector<Case> cases = {
      {{}, {"各派掌门亲至吊唁。", "名号传遍九州。"}},
      {{"师徒名分"}, {"门下弟子遍布各派。", "各派掌门亲至吊唁。", "名号传遍九州。"}},
      {{"开山收徒", "魔道中人"}, {"门下弟子遍布各派。", "名号传遍九州。"}},
      {{"魔道中人"}, {"名号传遍九州。"}},
  };
  for (const Case& c : cases) {
    LateLife life(3, 300, 3);
    for (const std::string& tag : c.tags) life.state.add_tag(tag, "suo", "white");
    std::set<std::string> read;
    // Each pass adds one history entry, and the count is taken modulo the texts that fit. At most
    // three fit, so six passes read each of them at least twice, whatever the count was at the
    // start.
    for (int i = 0; i < 6; ++i) {
      read.insert(life.sched.lifespan_lines()._select_epilogue_variant(texts, "renowned"));
      life.state.add_history_entry(Json{{"age", 300}, {"content", "x"}});
    }
    EXPECT_EQ(read, c.readable) << testing::PrintToString(c.tags);
  }
}

TEST(EndingEpilogue, AHardPressedPoorFamilyCarriesItsSwallowedWords) {
  // Nine and ten sit on either side of the bound: the addendum comes from a resolve of 10 upwards,
  // on a new line after the chosen text.
  for (std::int64_t resolve : {9, 10}) {
    LateLife life(2, 240, 4);
    life.sched.text_pipeline().origin_ledger_reader = [resolve](std::string_view key) {
      return key == "resolve_ledger" ? Json{{"resolve", resolve}} : Json::object();
    };
    const std::string shown = card_of(life.epilogue())["description_template"];
    EXPECT_EQ(text::ends_with(shown, std::string("\n") + EventScheduler::EPILOGUE_HANMEN_ADDENDUM), resolve >= 10) << resolve;
  }
  // A resolve of 20 is well over the bound, so only the origin can be what keeps the addendum out.
  LateLife other(2, 240, 4, Json{{"origin_id", "rural"}});
  other.sched.text_pipeline().origin_ledger_reader = [](std::string_view) { return Json{{"resolve", 20}}; };
  EXPECT_FALSE(text::contains(card_of(other.epilogue())["description_template"].get<std::string>(),
                              EventScheduler::EPILOGUE_HANMEN_ADDENDUM));
}

TEST(EndingEpilogue, ABrokenFileOnlySuppressesTheCard) {
  // The text is valid JSON but an array where an object is needed, and this is logged as a parse
  // failure too. The call is forced, so the years cannot be the reason for the missing card.
  ContentOverride content(EventScheduler::ENDING_EPILOGUES_PATH, Json::array({1, 2}));
  LateLife life(2, 240, 4);
  EXPECT_TRUE(life.epilogue(true).empty());
  EXPECT_TRUE(life.log.contains(tfmt("EventScheduler: %s 解析失败", EventScheduler::ENDING_EPILOGUES_PATH)));
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

TEST(EndingEpilogue, ADeferredOldAgeDeathShowsTheFarewellFirst) {
  LateLife life(1, 60, 2);
  // Stage 3 is marked as already shown for realm 1; otherwise its card would be due as well and
  // could come up in the farewell's place.
  life.events.lifespan_stage["1"] = 3;
  // Two years use up the whole lifespan of 2. The death is then only deferred, and the life stays
  // active until the farewell has been resolved.
  life.state.advance_years(2);
  ASSERT_TRUE(life.state.deferred_deaths().is_natural_death_deferred());
  const Json first = life.sched.get_next_presentation(life.events, life.pools);
  ASSERT_EQ(card_of(first).value("_v19_kind", ""), "ending_epilogue");
  EXPECT_TRUE(life.state.deferred_deaths().is_natural_death_deferred()) << "the death waits for the card";
  EXPECT_TRUE(life.state.is_game_active());
  EXPECT_EQ(card_of(life.sched.get_next_presentation(life.events, life.pools)).value("_v19_kind", ""),
            "ending_epilogue")
      << "shown until resolved";
  // Stands for the player resolving the card. The next request finds no farewell left to show,
  // lets the deferred death happen and reports the end.
  life.events.ending_epilogue_done = true;
  EXPECT_EQ(life.sched.get_next_presentation(life.events, life.pools).value("status", ""), "ended");
  EXPECT_FALSE(life.state.deferred_deaths().is_natural_death_deferred());
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

TEST(ChoiceCardsWithoutOptions, AreNeverDrawnFromAPool) {
  SchedulerLife life(1, 30);
  // The event is in choice mode but has no "choices". It is the pool's only entry, so refusing it
  // leaves nothing to draw and the fallback event is presented.
  const Json pool = Json::array({Json{{"id", "event:v19.qi.test.empty"}, {"mode", "choice"}, {"text", "空"}}});
  const Json r = SchedulerTestPeer(life.sched).present_pool_event(pool, "qi", true, life.events, life.pools);
  EXPECT_EQ(card_of(r).value("id", ""), EventScheduler::FALLBACK_EVENT_ID);
  EXPECT_FALSE(life.events.played_ids.has("event:v19.qi.test.empty")) << "nothing is recorded";
}

}  // namespace
}  // namespace xianlu
