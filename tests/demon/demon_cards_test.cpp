// The demon path's cards: the choice and the advance offer, the final card
// and its forced form, the filler's draw, and the gearing arm's slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/lookup.h"
#include "core/random.h"
#include "data/sect_definitions.h"
#include "endings/late_game_tribulation_endings.h"
#include "event/demon/demon_lines.h"
#include "event/demon/demon_path_event.h"
#include "event/settlement/event_settlement.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "state/game_state_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::ShippedContentWith;

// The base class is built before settle, which needs the inherited state. Tests give the life its
// tags and stats, have a card presented, then answer it through the same settlement object.
struct DemonLife : test::SchedulerLife {
  EventSettlement settle{state};
  // The default realm 4 is the one whose fillers carry the "nascent_soul" stage. Cultivation
  // starts at zero, so a test that needs it near the terminal cap has to set it.
  explicit DemonLife(std::int64_t realm = 4, const std::string& origin = "hanmen")
      : SchedulerLife(realm, 300, Json{{"origin_id", origin}, {"talent_id", "danlinggen"}}) {
    pools.initialize();
    set_stat("lifespan", 400);
    set_stat("cultivation", 0);
  }
  // This writes straight into the character record, with no settlement run for the change.
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  void pend_choice() { state.get_character_ref()["demon_choice_pending"] = true; }
  // Answers whatever card the scheduler holds, so a card must be presented first. The index counts
  // from zero. A test that builds its card through the peer also has to set current_kind, since
  // that is passed on here.
  Json answer(std::int64_t index) {
    return settle.resolve_choice(sched.current_kind, sched.current_event, index, events, pools, sched);
  }
};

// The embrace is choice 1 on the choice card but choice 0 on the advance card, so this helper fits
// only the former. The result refers into the card: with a temporary card it must be used within
// the same full expression, as the callers below do.
const std::string& embrace_text(const Json& card) {
  return card.at("choices").at(1).at("result_text").get_ref<const std::string&>();
}

TEST(DemonPathEvent, EveryChoiceVariantHasItsEmbraceLineAndAnUnknownOneReadsAsNone) {
  const std::set<std::string> variants = {"spouse", "demonic_sect", "sect", "clan", "none"};
  std::set<std::string> lines;
  for (const std::string& v : variants) lines.insert(embrace_text(DemonPathEvent::build_choice_event(v)));
  // Five variants must give five different lines; a shared line would shrink the set.
  EXPECT_EQ(lines.size(), variants.size());
  EXPECT_EQ(embrace_text(DemonPathEvent::build_choice_event("no_such")),
            embrace_text(DemonPathEvent::build_choice_event("none")));
  const Json card = DemonPathEvent::build_choice_event();
  EXPECT_EQ(card["id"], DemonPathEvent::EVENT_ID);
  EXPECT_EQ(card["choices"][0]["effects"][0]["ending"], "demon_death");
  EXPECT_EQ(card["choices"][1]["effects"][0]["tag"], "魔道中人");
  EXPECT_EQ(card["advance_override"], 0);
}

TEST(DemonPathEvent, TheSectSeedAdvanceSpeaksForTheDemonicSectAndTheStainsForNone) {
  const std::string none = DemonPathEvent::embrace_result_text("none");
  const Json sect = DemonPathEvent::build_advance_event("stage1_sect");
  EXPECT_EQ(sect["choices"][0]["result_text"], DemonPathEvent::embrace_result_text("demonic_sect"));
  // "odd" stands for an unknown variant: its embrace line is the one for "none", and its text is
  // that of stage3.
  for (const char* v : {"stage2", "stage3", "odd"})
    EXPECT_EQ(DemonPathEvent::build_advance_event(v)["choices"][0]["result_text"], none) << v;
  EXPECT_NE(DemonPathEvent::build_advance_event("stage2")["text"], DemonPathEvent::build_advance_event("stage3")["text"]);
  EXPECT_EQ(DemonPathEvent::build_advance_event("odd")["text"], DemonPathEvent::build_advance_event("stage3")["text"]);
}

TEST(DemonPathChoice, TheVariantIsTheFirstTieThatMatches) {
  struct Case {
    std::vector<std::string> tags;
    bool sect_joined;
    std::string variant;
  };
  // Each row drops the tie that won the row before, which shows the order of precedence. Rows
  // three and four hold the same tag and differ only in sect_joined, which turns "sect" into
  // "clan".
  const std::vector<Case> cases = {
      {{"道侣同修", "魔门弟子", "断籍之人"}, true, "spouse"},
      {{"魔门弟子", "断籍之人"}, true, "demonic_sect"},
      {{"断籍之人"}, true, "sect"},
      {{"断籍之人"}, false, "clan"},
      {{}, false, "none"},
  };
  for (const Case& c : cases) {
    DemonLife life;
    for (const std::string& t : c.tags) life.state.add_tag(t);
    life.events.qi_state["sect_joined"] = c.sect_joined;
    // Asked first with the ties already in place, so the pending flag set next is what brings the
    // card.
    EXPECT_TRUE(life.sched.demon_lines()._maybe_present_demon_path_choice(life.events).empty())
        << "nothing while not pending";
    life.pend_choice();
    const Json card = test::card_of(life.sched.demon_lines()._maybe_present_demon_path_choice(life.events));
    EXPECT_EQ(card["_v19_kind"], "demon_path_choice");
    EXPECT_EQ(card["choices"][1]["result_text"], DemonPathEvent::embrace_result_text(c.variant)) << c.variant;
  }
}

TEST(DemonPathChoice, EmbracingTakesThePathAndClearsThePendingChoice) {
  DemonLife life;
  life.state.add_tag("魔染道基");
  life.pend_choice();
  // The card is fetched through next() and not from the demon lines directly, so this also shows
  // that the scheduler itself deals the pending choice.
  ASSERT_FALSE(life.next().empty());
  EXPECT_EQ(life.sched.current_event["id"], DemonPathEvent::EVENT_ID);
  life.answer(1);
  EXPECT_TRUE(life.state.is_demon_path_active());
  EXPECT_FALSE(life.state.is_demon_choice_pending());
  EXPECT_TRUE(life.sched.demon_lines()._maybe_present_demon_path_choice(life.events).empty());
}

TEST(DemonAdvance, ComesOnceFromRealmFourAndNeverWhileTheChoicePends) {
  {
    DemonLife life(3);
    life.state.add_tag("魔染道基");
    EXPECT_TRUE(life.sched.demon_lines()._inj_demon_advance(life.events).empty()) << "below realm 4";
  }
  {
    DemonLife life;
    life.state.add_tag("魔染道基");
    life.pend_choice();
    EXPECT_TRUE(life.sched.demon_lines()._inj_demon_advance(life.events).empty()) << "the choice pends";
    // An offer held back by the pending choice must not count as asked, or the one offer a life
    // gets would be used up unseen.
    EXPECT_FALSE(life.events.demon_advance_asked);
  }
  {
    DemonLife life;
    life.state.add_tag("心生魔种");
    EXPECT_TRUE(life.sched.demon_lines()._inj_demon_advance(life.events).empty())
        << "a first seed without a demonic sect";
    // The same life is asked again after gaining the demonic sect's tag. The empty answer before
    // it has not spent the offer.
    life.state.add_tag("魔门弟子");
    const Json card = test::card_of(life.sched.demon_lines()._inj_demon_advance(life.events));
    EXPECT_EQ(card["_v19_kind"], "demon_advance");
    EXPECT_EQ(card["choices"][0]["result_text"], DemonPathEvent::embrace_result_text("demonic_sect"));
  }
  {
    DemonLife life;
    life.state.add_tag("魔染道基");
    life.state.add_tag("半魔之躯");
    life.set_stat("inner_demon", 20);
    ASSERT_FALSE(life.sched.demon_lines()._inj_demon_advance(life.events).empty());
    // With both stain tags held, the card takes the stage2 text.
    EXPECT_EQ(life.sched.current_event["text"], DemonPathEvent::build_advance_event("stage2")["text"]);
    const std::int64_t age = life.state.get_age();
    life.answer(1);
    // Choice 1 refuses here and lowers inner_demon by three, from 20 to 17.
    EXPECT_EQ(life.state.get_stat("inner_demon"), 17);
    EXPECT_EQ(life.state.get_age(), age) << "refusing passes no years";
    EXPECT_FALSE(life.state.is_demon_path_active());
    EXPECT_TRUE(life.sched.demon_lines()._inj_demon_advance(life.events).empty()) << "never a second time";
  }
}

TEST(DemonFinalCard, BelowTheCapOnlyTheForcedCardComesAndOnlyOnce) {
  DemonLife life(5);
  // One point under the cap is the nearest value at which the ordinary card must still stay away.
  // The forced card ignores the cap but still needs the demon path, so the first call, made before
  // the tag is added, gives nothing.
  life.set_stat("cultivation", NumericModel::get_st_terminal_cap() - 1);
  EXPECT_TRUE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty()) << "off the demon path";
  life.state.add_tag("魔道中人");
  EXPECT_TRUE(life.sched.demon_lines()._inj_demon_final_card(life.events).empty());
  const Json card = test::card_of(life.sched.demon_lines().present_demon_final_card_forced(life.events));
  EXPECT_EQ(card["id"], EventScheduler::DEMON_FINAL_CARD_EVENT_ID);
  EXPECT_EQ(card["title"], "天魔终局");
  ASSERT_EQ(card["choices"].size(), 3u);
  EXPECT_EQ(card["choices"][0]["id"], "ask_heaven");
  EXPECT_TRUE(json::get_bool(life.events.st_state, "demon_final_card_done"));
  EXPECT_TRUE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty());
  // Reaching the cap would now suit the ordinary card. It stays away because the done flag set by
  // the forced card counts for both ways in.
  life.set_stat("cultivation", NumericModel::get_st_terminal_cap());
  EXPECT_TRUE(life.sched.demon_lines()._inj_demon_final_card(life.events).empty());
}

TEST(DemonFinalCard, TheThroneEndsAsTheTagsRouteIt) {
  struct Case {
    std::vector<std::string> tags;
    std::string ending;
  };
  // The first row needs its two tags together for "demon_death", the second routes on one tag, and
  // the last shows the ending with no routing tag at all.
  for (const Case& c : std::vector<Case>{{{"道心未泯", "魔宗开派"}, "demon_death"},
                                         {{"万魂之主"}, "demonic_path_bound"},
                                         {{}, "spirit_lifespan_end"}}) {
    DemonLife life(5);
    life.state.add_tag("魔道中人");
    for (const std::string& t : c.tags) life.state.add_tag(t);
    ASSERT_FALSE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty());
    // This refers into the card the scheduler holds, so its last use comes before the answer is
    // settled.
    const Json& throne = life.sched.current_event["choices"][1];
    EXPECT_EQ(throne["effects"][1]["ending"], c.ending);
    // The expected text is worked out from the tags held before the answer, the same ones the card
    // was built from.
    EXPECT_EQ(throne["result_text"], DemonLines::_demon_attain_result_text(Json(life.state.get_tags())));
    life.answer(1);
    EXPECT_FALSE(life.state.is_game_active()) << c.ending;
    EXPECT_TRUE(life.state.has_tag("魔心问天"));
  }
}

// Holding the domain waits for the end on that card: the exile's last stand
// must not refuse it and carry the life on for centuries. Every draw of a
// lucky exile is read.
TEST(DemonFinalCard, HoldingTheDomainEndsAnExilesLifeWhateverItsLastStand) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    DemonLife life(5, "exile_people");
    life.state.add_tag("魔道中人");
    life.set_stat("fortune", 100);
    // The possession is taken away so that it can play no part in whether this life goes on.
    life.state.remove_possession("锈铁号牌");
    ASSERT_FALSE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty());
    ASSERT_EQ(life.sched.current_event["choices"][2]["text"], "割据苟存");
    // Seeding after the card is up makes the draws of the answer itself start from a known point,
    // whatever was drawn while the life and its card were built.
    seed_global_rng(seed);
    life.answer(2);
    EXPECT_FALSE(life.state.is_game_active()) << seed;
    // The empty notice shows that no relic rescue was announced either, beyond the life having
    // ended.
    EXPECT_EQ(life.state.take_relic_save_notice(), "") << seed;
  }
}

TEST(DemonFinalCard, AskingHeavenEndsTheLifeOnTheDemonicTribulation) {
  DemonLife life(5);
  life.state.add_tag("魔道中人");
  ASSERT_FALSE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty());
  const Json outcome = life.answer(0);
  EXPECT_FALSE(life.state.is_game_active());
  EXPECT_TRUE(life.state.has_tag("魔心问天"));
  // The method is read from the spirit-stage state after the answer, which shows that the ending
  // came by way of the demonic tribulation and not just that the life stopped.
  EXPECT_EQ(life.events.st_state["tribulation_method"], "demonic");
  EXPECT_FALSE(outcome["ending"].empty());
}

TEST(DemonFinalCard, AskingHeavenIsToldAsTheTribulationsOwnEndingWhicheverWayItGoes) {
  // The breach of heaven was once told as a death of old age ("人生落幕",
  // "尘归尘"). Seeds are tried until the platform has both held and failed.
  std::set<std::string> types;
  // The loop ends early once both outcomes have been seen, and gives up after 60 seeds.
  for (std::uint64_t seed = 1; seed <= 60 && types.size() < 2; ++seed) {
    DemonLife life(5);
    life.state.add_tag("魔道中人");
    life.set_stat("inner_demon", 10);
    ASSERT_FALSE(life.sched.demon_lines().present_demon_final_card_forced(life.events).empty());
    seed_global_rng(seed);
    life.answer(0);
    const Json ending = life.state.get_last_ending();
    const std::string type = json::get_string(ending, "type");
    const std::string title = json::get_string(ending, "title");
    // The title is looked up by the ending's own type, so a title borrowed from another kind of
    // ending fails even when the type is right.
    EXPECT_EQ(title, pair_text(LateGameDefinitions::TRIBULATION_ENDING_TITLES, type)) << type;
    EXPECT_EQ(json::get_string(ending, "text").find("尘归尘"), std::string::npos) << type;
    // Every type other than the ascension is folded into "failed", so the set can hold two entries
    // at most, which is what the loop's condition counts on. Only the ascension is required
    // afterwards; a run without a failure still passes.
    types.insert(type == "demonic_ascension" ? type : "failed");
  }
  EXPECT_TRUE(types.count("demonic_ascension")) << "no seed breached heaven";
}

// The demon sect's amnesty takes the life off the sect's roll; the sect's
// lines (the elder's seat, the hall's trials) once went on dealing to it. The
// other answer keeps it a member.
TEST(DemonSectExit, TheAmnestyTakesTheLifeOffTheRollItsLinesRead) {
  // The two values are choice indexes: 0 takes the amnesty and 1 burns the letter.
  for (const std::int64_t answer : {0, 1}) {
    SCOPED_TRACE(answer == 0 ? "took the amnesty" : "burned the letter");
    DemonLife life(4);
    life.state.add_tag("魔门弟子");
    life.state.add_tag(SectDefinitions::ON_ROLL_TAG);
    // Membership is kept in several places: the roll tag, sect_joined and sect_tier. All are
    // filled in by hand here, and the checks below expect them to agree after either answer.
    life.events.qi_state["sect_joined"] = true;
    life.events.qi_state["sect_tier"] = "blue";
    const Json* amnesty = life.pools.ys_event("event:v19.ys.regular.demonic_amnesty");
    ASSERT_NE(amnesty, nullptr);
    // The event is presented through the peer, without waiting for the scheduler to draw it. The
    // kind is then set by hand, because the answer is settled by it.
    SchedulerTestPeer(life.sched).build_presentation(*amnesty, "choice", true, life.events);
    life.sched.current_kind = "choice";
    life.answer(answer);
    const bool member = answer == 1;
    EXPECT_EQ(life.state.has_tag(SectDefinitions::ON_ROLL_TAG), member);
    EXPECT_EQ(EventScheduler::sect_truth(life.events), member);
    EXPECT_EQ(json::get_string(life.events.qi_state, "sect_tier"), member ? "blue" : "");
  }
}

TEST(DemonAscendFallback, SeizingTheGateRaisesTheLifeToTheTopRealm) {
  DemonLife life(4);
  life.state.add_tag("魔道中人");
  const Json event = DemonLines::demon_ascend_fallback_event();
  SchedulerTestPeer(life.sched).build_presentation(event, "choice", true, life.events);
  life.sched.current_kind = "choice";
  const std::int64_t age = life.state.get_age();
  const Json outcome = life.answer(0);
  // Taking the gate lifts the life from realm 4 to 5, and the age check below shows that it costs
  // no years.
  EXPECT_EQ(life.state.get_realm_index(), 5);
  EXPECT_EQ(life.state.get_age(), age);
  EXPECT_FALSE(outcome["chips"].empty());
  EXPECT_TRUE(life.state.is_demon_path_active());
}

std::string filler_file(const std::vector<Json>& entries) { return Json{{"events", entries}}.dump(); }
// The extra fields are copied in last, so they add to the defaults or replace them. The default
// stage is the one a realm 4 life draws from, which lets a test name only what matters to it.
Json filler(const std::string& id, const std::string& stage = "nascent_soul", Json extra = Json::object()) {
  Json e = {{"id", id}, {"stage", stage}, {"title", "魔途"}, {"text", "魔火照着空洞的殿宇。"}, {"effects", Json::array()}};
  for (auto& [k, v] : extra.items()) e[k] = v;
  return e;
}

// A demon life on the given seed.
void walk_the_demon_road(DemonLife& life, std::uint64_t seed) {
  // The life is already built when the seed is set, so draws made during its construction do not
  // shift the ones under test.
  seed_global_rng(seed);
  life.state.add_tag("魔道中人");
}

// One filler drawn for the life: the id it shows.
std::string drawn_filler(DemonLife& life) {
  // An ASSERT cannot be used in a function that returns a value, so a missing card is recorded as
  // a failure and the id is still read from the scheduler's current event.
  EXPECT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty());
  return json::get_string(life.sched.current_event, "id");
}

TEST(DemonFiller, FourFillersComeAsAPermutationAndThenTheYearsPassUnmarked) {
  const ShippedContentWith content(EventScheduler::DEMON_FILLER_PATH,
                                   filler_file({filler("A"), filler("B"), filler("C"), filler("D"),
                                                filler("Z", "spirit_transformation")}),
                                   EventScheduler::reset_for_tests);
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    DemonLife life;
    walk_the_demon_road(life, seed);
    std::vector<std::string> shown;
    // Four scenes with one telling each fill the first four draws, leaving the last two to the
    // fallback. Z belongs to another stage and must not appear even when the others are spent.
    for (int i = 0; i < 6; ++i) shown.push_back(drawn_filler(life));
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 4), (std::set<std::string>{"A", "B", "C", "D"}));
    // No scene has words left: none is told again, the years pass as quiet ones.
    EXPECT_EQ(shown[4], EventScheduler::FALLBACK_EVENT_ID);
    EXPECT_EQ(shown[5], EventScheduler::FALLBACK_EVENT_ID);
    for (const char* id : {"A", "B", "C", "D"}) EXPECT_EQ(json::get_int(life.events.demon_filler_counts, id), 1);
  }
}

TEST(DemonFiller, AFillerMetAgainIsToldInItsOtherWordsInTurn) {
  // The scene's own text and these two tellings make three showings, so the fourth request gets
  // the fallback.
  const Json tellings =
      Json::array({Json{{"title", "魔火再起"}, {"text", "魔火又一次照着殿宇。"}, {"result_text", "你又坐了一夜。"}},
                   Json{{"text", "殿宇第三回亮起魔火。"}, {"result_text", "你起身走了。"}}});
  const ShippedContentWith content(
      EventScheduler::DEMON_FILLER_PATH,
      filler_file({filler("A", "nascent_soul", Json{{"result_text", "你坐了一夜。"}, {"repeat_tellings", tellings}})}),
      EventScheduler::reset_for_tests);
  DemonLife life;
  life.state.add_tag("魔道中人");
  std::vector<std::string> told;
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty()) << i;
    told.push_back(json::get_string(life.sched.current_event, "title") + "|" +
                   json::get_string(life.sched.current_event, "text") + "|" +
                   json::get_string(life.sched.current_event, "result_text"));
    // The list of other tellings belongs to the filler entry and must not travel along on the card
    // shown.
    EXPECT_FALSE(json::has(life.sched.current_event, "repeat_tellings"));
  }
  // A telling with no title of its own keeps the scene's; its words spent, the scene is not told again.
  EXPECT_EQ(told, (std::vector<std::string>{"魔途|魔火照着空洞的殿宇。|你坐了一夜。", "魔火再起|魔火又一次照着殿宇。|你又坐了一夜。",
                                            "魔途|殿宇第三回亮起魔火。|你起身走了。"}));
  ASSERT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty());
  EXPECT_EQ(life.sched.current_event["id"], EventScheduler::FALLBACK_EVENT_ID);
}

// A long demon life once spent every telling of its realm's scenes and was told
// one again word for word. With words left only to scenes among the last three
// shown, those come back; with none left anywhere, the years pass as quiet
// years: the filler's counts stand, and no scene's words are read twice.
TEST(DemonFiller, OnceEveryTellingIsSpentTheYearsPassWithNoSceneToldAgain) {
  const Json tellings = Json::array({Json{{"text", "魔火又一次照着殿宇。"}}});
  const ShippedContentWith content(
      EventScheduler::DEMON_FILLER_PATH,
      filler_file({filler("A", "nascent_soul", Json{{"repeat_tellings", tellings}}),
                   filler("B", "nascent_soul", Json{{"repeat_tellings", tellings}}), filler("C"), filler("D")}),
      EventScheduler::reset_for_tests);
  // A and B have two tellings each, their own text and one more, while C and D have one. In the
  // first row A has shown one of two, and the rest are spent. The second row has the same counts
  // but puts A among the last three, and it still returns. The last row's counts lie well past the
  // number of tellings, which must read as spent too.
  const struct {
    const char* why;
    std::map<std::string, std::int64_t> counts;  // showings already spent
    std::vector<std::string> window;             // the last scenes shown, oldest first
    std::set<std::string> next;                  // what the next card may be
  } cases[] = {
      {"words left outside the last three", {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}}, {"B", "C", "D"}, {"A"}},
      {"words left only among the last three", {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}}, {"A", "C", "D"}, {"A"}},
      {"every telling spent", {{"A", 2}, {"B", 2}, {"C", 1}, {"D", 1}}, {"B", "C", "D"},
       {EventScheduler::FALLBACK_EVENT_ID}},
      {"spent long ago", {{"A", 9}, {"B", 7}, {"C", 5}, {"D", 5}}, {}, {EventScheduler::FALLBACK_EVENT_ID}},
  };
  for (const auto& c : cases) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << c.why << ", seed " << seed);
      DemonLife life;
      walk_the_demon_road(life, seed);
      // The window is the picker's own: it is filled by showing its scenes, then the counts are set.
      for (const std::string& id : c.window) {
        life.events.demon_filler_counts = Json::object();
        // Giving the other three a count of one leaves this scene the only unseen one, so the draw
        // has to show it whatever the seed. That holds even against A or B, which still have words
        // left.
        for (const char* other : {"A", "B", "C", "D"})
          if (other != id) life.events.demon_filler_counts[other] = 1;
        ASSERT_EQ(drawn_filler(life), id);
      }
      // The counts left over from filling the window are replaced by the row's own; the window
      // itself stays as shown.
      life.events.demon_filler_counts = Json::object();
      for (const auto& [id, n] : c.counts) life.events.demon_filler_counts[id] = n;
      const std::string next = drawn_filler(life);
      EXPECT_TRUE(c.next.count(next)) << next;
      if (next == EventScheduler::FALLBACK_EVENT_ID) {
        // A quiet year must leave the counts as they were, since counting it would alter what the
        // scenes have spent.
        for (const auto& [id, n] : c.counts) EXPECT_EQ(json::get_int(life.events.demon_filler_counts, id), n);
      }
    }
  }
}

TEST(DemonFiller, AFillerWithWordsUntoldComesBackBeforeOneWhoseWordsAreSpent) {
  const Json tellings = Json::array({Json{{"text", "魔火又一次照着殿宇。"}}, Json{{"text", "殿宇第三回亮起魔火。"}},
                                     Json{{"text", "殿宇第四回亮起魔火。"}}});
  const ShippedContentWith content(EventScheduler::DEMON_FILLER_PATH,
                                   filler_file({filler("A", "nascent_soul", Json{{"repeat_tellings", tellings}}), filler("B"),
                                                filler("C"), filler("D"), filler("E")}),
                                   EventScheduler::reset_for_tests);
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    DemonLife life;
    walk_the_demon_road(life, seed);
    std::vector<std::string> shown;
    for (int i = 0; i < 20; ++i) {
      // The first five draws show each of the five scenes once. From then on A is due when it has
      // shown at most three of its four tellings and is not among the last three cards. The check
      // on i comes first, so stepping back three places in the list is valid.
      const bool a_due = i >= 5 && json::get_int(life.events.demon_filler_counts, "A") <= 3 &&
                         std::find(shown.end() - 3, shown.end(), "A") == shown.end();
      shown.push_back(drawn_filler(life));
      if (a_due) {
        EXPECT_EQ(shown.back(), "A") << "seed " << seed << ", draw " << i;
      }
    }
    // Counting draws from zero, A first shows by draw 4 and then by draws 8, 12 and 16 at the
    // latest, so 20 draws are enough for all four tellings.
    EXPECT_GE(json::get_int(life.events.demon_filler_counts, "A"), 4) << "once in each of its words";
  }
}

TEST(DemonFiller, AFillerClosedByATagTheLifeHoldsIsNotDrawn) {
  const ShippedContentWith content(
      EventScheduler::DEMON_FILLER_PATH,
      filler_file({filler("open"), filler("settled", "nascent_soul", Json{{"exclude_tags", {"黑市账清"}}})}),
      EventScheduler::reset_for_tests);
  DemonLife life;
  life.state.add_tag("魔道中人");
  life.state.add_tag("黑市账清");
  // The open scene once, then quiet years: the closed one never stands in for them.
  for (const char* id : {"open", EventScheduler::FALLBACK_EVENT_ID, EventScheduler::FALLBACK_EVENT_ID}) {
    ASSERT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty());
    EXPECT_EQ(life.sched.current_event["id"], id);
  }
}

TEST(DemonFiller, AnUnseenGatedFillerWinsAndAnEmptyStageDrawsFromAll) {
  const ShippedContentWith content(
      EventScheduler::DEMON_FILLER_PATH,
      filler_file({filler("open"), filler("gated", "nascent_soul", Json{{"requires_tags", {"血祭"}}}),
                   filler("other_origin", "nascent_soul", Json{{"origin", "rural"}}), filler("st", "spirit_transformation")}),
      EventScheduler::reset_for_tests);
  DemonLife life;
  life.state.add_tag("魔道中人");
  life.state.add_tag("血祭");
  ASSERT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty());
  // Both "open" and "gated" are unseen and allowed, yet the one whose required tag the life holds
  // goes first.
  EXPECT_EQ(life.sched.current_event["id"], "gated");
  ASSERT_FALSE(life.sched.demon_lines()._maybe_present_demon_filler(life.events).empty());
  EXPECT_EQ(life.sched.current_event["id"], "open") << "the rural filler is not for this origin";
  DemonLife low(3);
  low.state.add_tag("魔道中人");
  ASSERT_FALSE(low.sched.demon_lines()._maybe_present_demon_filler(low.events).empty());
  // No filler in this file has the stage of realm 3, so the draw is made from all of them. Which
  // one comes is left open; the test only asks for a card with an id.
  EXPECT_FALSE(json::get_string(low.sched.current_event, "id").empty());
}

TEST(DemonPathSource, SilentWithoutThePathAndTheFillerSpeaksOnIt) {
  DemonLife life;
  EXPECT_TRUE(life.sched.demon_lines()._inj_demon_path(life.events, life.pools).empty());
  life.state.add_tag("魔道中人");
  const Json card = life.sched.demon_lines()._inj_demon_path(life.events, life.pools);
  ASSERT_FALSE(card.empty());
  // One counted scene shows that the card came from the filler and that the showing was recorded.
  EXPECT_EQ(life.events.demon_filler_counts.size(), 1u);
}

TEST(DemonGearingArm, AChainTheDemonPathCannotShowIsEmptiedFromTheLateSlots) {
  DemonLife life;
  life.state.add_tag("魔道中人");
  life.events.ys_state["entered_ys"] = true;  // the first awakening is behind
  life.events.chain(4).set_event("event:v19.ys.regular.never_demon");
  EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools).empty());
  // An empty result alone would look the same if the chain had merely been skipped, so the slot is
  // read as well.
  EXPECT_EQ(life.events.chain(4).event_id(), "");
  DemonLife fd(2);
  fd.state.add_tag("魔道中人");
  // The same arm on a realm 2 life also returns no card, but here the chain stays in its slot.
  fd.events.chain(2).set_event("event:v19.fd.regular.first_flight");
  EXPECT_TRUE(SchedulerTestPeer(fd.sched).inj_realm_phase_arm(fd.events, fd.pools).empty());
  EXPECT_EQ(fd.events.chain(2).event_id(), "event:v19.fd.regular.first_flight") << "kept below realm 4";
  // Both the event and its ".echo" follow-up count as presentable on the demon path, so the
  // clearing above is not meant for every chain.
  EXPECT_TRUE(DemonLines::_demon_chain_presentable(life.pools, "event:v19.ys.shentong"));
  EXPECT_TRUE(DemonLines::_demon_chain_presentable(life.pools, "event:v19.ys.shentong.echo"));
}

}  // namespace
}  // namespace xianlu
