// The void root's fellow after the parting words: the spacing of the
// mid-life beats, cards that come behind a visit, the gifts, the quiet exit,
// and the finale with its nine verdicts and the echoes later lives hear.

#include <gtest/gtest.h>

#include "core/format.h"
#include "core/random.h"
#include "core/text.h"
#include "spirit_root/fellow_support.h"

namespace xianlu {
namespace {

// A void-root life that has heard the parting words.
struct AfterWords : test::FellowLife {
  explicit AfterWords(std::int64_t realm) : FellowLife(realm) {
    fellow()["met"] = true;
    fellow()["beat"] = 5;
  }
  void set_clock(std::int64_t c) { events.qi_state["presented_count"] = c; }
};

constexpr const char* FELLOW = "event:v19.talent.fellow.";

TEST(FellowFinale, EachVerdictRowGivesItsEndCardTagAndCounter) {
  struct Case {
    const char* tag;
    int care;
    const char* finale;
    const char* key;
    const char* end_tag;
  };
  const Case cases[] = {
      {"同乡知音深", 5, "同走", "同船渡", "同乡同渡"}, {"同乡知音深", 5, "学调", "潮调", "同乡潮调"},
      {"同乡知音深", 5, "留", "墟客二人", "同乡墟客"}, {"同乡知音深", 4, "同走", "先渡", "同乡先渡"},
      {"同乡知音", 5, "", "代归", "同乡代归"},         {"同乡知音", 4, "", "自弈", "同乡自弈"},
      {"", 4, "", "残局", "同乡残局"},                 {"", 2, "", "孤灯", "同乡孤灯"},
      {"", 1, "", "散场", "同乡散场"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    AfterWords l(5);
    if (c.tag[0] != '\0') l.state.add_tag(c.tag, "ming");
    l.fellow()["closed"] = true;  // a closed arc still gets its verdict
    l.fellow()["care"] = c.care;
    l.fellow()["finale"] = c.finale;
    EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "end." + c.key);
    EXPECT_TRUE(l.state.has_tag(c.end_tag));
    EXPECT_EQ(l.state.get_meta_counter(std::string("fellow.ending.") + c.key), 1);
    l.next_year();
    EXPECT_EQ(l.consult_id(), "") << "a second verdict";
    EXPECT_EQ(l.state.get_meta_counter(std::string("fellow.ending.") + c.key), 1);
  }
}

// A close fellow sent word not to come, or gone without a word, is not there
// at the end to go home on the life's behalf or be seen off: his end tells him gone.
TEST(FellowFinale, ACloseFellowWhoStoppedComingEndsOnThePartingThatTellsHimGone) {
  for (const char* tag : {"同乡知音", "同乡知音深"}) {
    SCOPED_TRACE(tag);
    AfterWords l(5);
    l.state.add_tag("同乡知音", "ming");
    l.state.add_tag(tag, "ming");
    l.fellow()["closed"] = true;
    l.fellow()["early_closed"] = true;
    l.fellow()["care"] = 5;
    EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "end.自弈");
  }
}

TEST(FellowFinale, ACloseFellowBringsTruthQuestionAndVerdictAndALaterLifeHearsTheEcho) {
  AfterWords l(5);
  l.fellow()["score"] = 7;
  l.fellow()["care"] = 5;
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "truth.night");
  EXPECT_TRUE(l.state.has_tag("同乡知音深"));
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "final.ask") << "chained in the same year";
  l.fellow()["finale"] = "同走";  // what the settlement writes for that answer
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "end.同船渡");
  EXPECT_TRUE(l.state.has_tag("同乡同渡"));

  // A second life on the same profile: after the parting words the echo comes, once.
  l.state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "xulinggen"}, {"name", "沈青"}});
  l.events = EventState();
  AfterWords& second = l;
  second.state.get_character_ref()["realm"] = 2;
  if (!second.state.has_tag("墟灵根")) second.state.add_tag("墟灵根", "ming");
  second.fellow()["met"] = true;
  second.fellow()["beat"] = 5;
  EXPECT_EQ(second.consult_id(), std::string(FELLOW) + "echo.boat");
  second.next_year();
  EXPECT_NE(second.consult_id(), std::string(FELLOW) + "echo.boat");
}

TEST(FellowFinale, AFellowWhoStayedDistantGetsTheVerdictWithoutTheTruth) {
  AfterWords l(5);
  l.fellow()["score"] = 3;
  l.fellow()["care"] = 2;
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "end.孤灯");
  EXPECT_FALSE(json::get_bool(l.fellow(), "truth_done"));
}

TEST(FellowFinale, BeatsAreSpacedSixThenTenAndATalkComesBehindAVisit) {
  AfterWords l(2);
  l.set_clock(10);
  EXPECT_EQ(l.consult_id(), "") << "the first consultation only starts the spacing";
  l.next_year();
  l.set_clock(15);
  EXPECT_EQ(l.consult_id(), "");
  l.next_year();
  l.set_clock(16);
  const std::string visit = l.consult_id();
  EXPECT_TRUE(text::starts_with(visit, std::string(FELLOW) + "visit.")) << visit;
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "talk.q1") << "the talk follows its visit at once";
  EXPECT_EQ(json::get_int(l.fellow(), "deep"), 1);

  // Next beat at realm 2: the visit slot, then the spacing grows to ten.
  l.next_year();
  l.set_clock(22);
  EXPECT_TRUE(text::starts_with(l.consult_id(), std::string(FELLOW) + "visit."));
  EXPECT_FALSE(l.consult_id().empty()) << "the slot's main card";
  EXPECT_EQ(json::get_int(l.fellow(), "beat2"), 1);
  l.next_year();
  l.set_clock(31);
  EXPECT_EQ(l.consult_id(), "");
  EXPECT_EQ(json::get_int(l.fellow(), "last_fire"), 22);
}

TEST(FellowFinale, TheTuneIsFollowedToHimOnlyByALifeThatHeardItInTheTeahouse) {
  for (const bool heard : {false, true}) {
    SCOPED_TRACE(heard);
    AfterWords l(2);
    l.sched.spirit_roots()._fill_fellow_lists();
    const Json& mortal = test::SchedulerTestAccess::fellow_mortal_pool(l.sched.spirit_roots());
    for (std::size_t i = 0; i < mortal.size(); ++i)
      if (json::get_string(mortal[i], "id") == std::string(FELLOW) + "omen.teahouse")
        l.fellow()[tfmt("mortal_played_%d", static_cast<long long>(i))] = heard;
    // Three rounds of the eight visits, each behind its main card.
    bool tune = false;
    for (int n = 0; n < 24; ++n) {
      const std::string visit = json::get_string(
          json::object_ref(test::SchedulerTestAccess::fellow_visit(l.sched.spirit_roots(), Json{{"id", "main"}}, l.events),
                           "event"),
          "id");
      ASSERT_TRUE(text::starts_with(visit, std::string(FELLOW) + "visit.")) << visit;
      tune = tune || visit == std::string(FELLOW) + "visit.tune";
      l.fellow()["chain_due"] = "";
    }
    EXPECT_EQ(tune, heard);
  }
}

TEST(FellowFinale, AtTheFoundationTroubleAndDrunkenTalkFallBackToLore) {
  for (int kind : {2, 4}) {
    SCOPED_TRACE(kind);
    AfterWords l(2);
    l.fellow()["deep"] = 1;
    l.fellow()["last_fire"] = 0;
    l.fellow()["beat2_realm"] = 2;
    l.fellow()["beat2_order"] = Json::array({kind, 0, 1, 3, 2 + 4 - kind});
    l.set_clock(6);
    EXPECT_TRUE(text::starts_with(l.consult_id(), std::string(FELLOW) + "visit."));
    EXPECT_TRUE(text::starts_with(l.consult_id(), std::string(FELLOW) + "lore."));
    EXPECT_EQ(l.state.get_meta_counter("fellow.lore"), 1);
  }
}

TEST(FellowFinale, TheUmbrellaGoesBackOnlyFromItsHolder) {
  for (bool holds : {false, true}) {
    SCOPED_TRACE(holds);
    AfterWords l(2);
    if (holds)
      l.state.apply_v19_effects(Json::array({Json{{"type", "possession_gain"}, {"name", "借来的伞"},
                                             {"content_type", "materials"}, {"rarity", "white"}}}));
    l.fellow()["care"] = 0;
    const Json card = l.sched.spirit_roots()._fellow_gift_or_request(l.events, l.pools);
    ASSERT_EQ(json::get_string(card, "id"), std::string(FELLOW) + "gift.umbrella");
    bool offered = false;
    for (const Json& c : json::array_ref(card, "choices"))
      if (json::get_string(c, "id") == "return_umbrella") {
        offered = true;
        EXPECT_EQ(json::get_int(c, "fellow_care"), 1);
        EXPECT_EQ(json::get_string(c, "require_possession"), "借来的伞");
      }
    EXPECT_EQ(offered, holds);
  }
}

TEST(FellowFinale, TheUmbrellaIsLentOnceAndGoesBackWithALaterGift) {
  // Once lent, the umbrella card would lend it again while it is still held;
  // a later gift carries the way to give it back instead.
  struct Case {
    std::int64_t care;
    const char* card;  // the gift drawn, "" for none
  };
  for (const Case& c : {Case{0, ""}, Case{2, "gift.bell"}}) {
    SCOPED_TRACE(c.care);
    AfterWords l(2);
    l.state.apply_v19_effects(Json::array(
        {Json{{"type", "possession_gain"}, {"name", "借来的伞"}, {"content_type", "materials"}, {"rarity", "white"}}}));
    l.fellow()[std::string(FELLOW) + "gift.umbrella"] = true;
    l.fellow()["care"] = c.care;
    const Json card = l.sched.spirit_roots()._fellow_gift_or_request(l.events, l.pools);
    if (*c.card == '\0') {
      EXPECT_TRUE(card.empty()) << card.dump();
      continue;
    }
    ASSERT_EQ(json::get_string(card, "id"), std::string(FELLOW) + c.card);
    bool offered = false;
    for (const Json& choice : json::array_ref(card, "choices"))
      offered = offered || json::get_string(choice, "id") == "return_umbrella";
    EXPECT_TRUE(offered);
  }
}

TEST(FellowFinale, AColdFellowMakesUpThenLeavesQuietly) {
  AfterWords l(3);
  l.fellow()["cold"] = true;
  l.fellow()["care"] = 1;
  l.fellow()["deep"] = 5;
  l.fellow()["peak_done"] = true;
  l.fellow()["last_fire"] = 0;
  l.set_clock(6);
  EXPECT_EQ(l.consult_id(), std::string(FELLOW) + "crack.makeup");
  l.next_year();
  l.set_clock(12);
  EXPECT_EQ(l.consult_id(), "event:v19.talent.fellow.quiet_exit");
  EXPECT_TRUE(json::get_bool(l.fellow(), "closed"));
  l.next_year();
  l.set_clock(40);
  EXPECT_EQ(l.consult_id(), "") << "a closed arc brings no mid-life card";
}

}  // namespace
}  // namespace xianlu
