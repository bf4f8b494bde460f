// The void root's fellow from home: the quiet cards, the omens that end the
// arc, the meeting with its chained cards and the foundation visit.

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/text.h"
#include "spirit_root/fellow_support.h"
#include "ui_rules/kit/event_text_highlighter.h"

namespace xianlu {
namespace {

using test::FellowLife;

// One consultation stands for one draw, and next_year() opens the way for the next. The run goes
// through three quiet cards in three years, then the meeting in the fourth, where the one-per-year
// limit gives way to the chain.
TEST(FellowArc, TheQuietCardsWaitForTheClockAndComeOnePerYear) {
  FellowLife l(1);
  // The clock opens at exactly three presented cards: two give nothing, three give the first quiet
  // card.
  l.events.qi_state["presented_count"] = 2;
  EXPECT_TRUE(l.consult().empty());
  l.events.qi_state["presented_count"] = 3;
  EXPECT_EQ(l.consult_id(), "event:v19.talent.fellow.tone");
  EXPECT_TRUE(l.consult().empty()) << "a second fellow card in the same year";
  std::vector<std::string> quiet;
  for (int i = 0; i < 2; ++i) {
    l.next_year();
    const Json card = l.consult();
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(json::get_string(card.at("event"), "_v19_kind"), "fellow");
    quiet.push_back(json::get_string(card.at("event"), "id"));
  }
  EXPECT_NE(quiet[0], quiet[1]);
  // Then the meeting, which chains the first bet and the parting words in the same year.
  l.next_year();
  EXPECT_TRUE(text::starts_with(l.consult_id(), "event:v19.talent.fellow.meet."));
  // The meeting leaves beat at 3. The two chained cards then come with no next_year() between them
  // and bring it to 5.
  EXPECT_EQ(json::get_int(l.fellow(), "beat"), 3);
  EXPECT_EQ(l.consult_id(), "event:v19.talent.fellow.first.bet");
  EXPECT_EQ(l.consult_id(), "event:v19.talent.fellow.first.words");
  EXPECT_EQ(json::get_int(l.fellow(), "beat"), 5);
}

// The expected ids are matched as prefixes, since the meeting's id ends in its place. A life on a
// sect's roll, or of the sect's own origin, goes straight to the meeting at the same clock of 3.
TEST(FellowArc, TheMortalDaysAreOnlyForALifeOutInTheWorld) {
  const struct {
    const char* what;
    const char* origin;
    bool on_roll;
    const char* first;
  } cases[] = {
      {"a poor scholar out in the world", "hanmen", false, "event:v19.talent.fellow.tone"},
      {"a poor scholar on a sect's roll", "hanmen", true, "event:v19.talent.fellow.meet."},
      {"the sect's chosen one", "sect_heaven_chosen", false, "event:v19.talent.fellow.meet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FellowLife l(1);
    l.state.get_character_ref()["origin_id"] = c.origin;
    if (c.on_roll) l.state.add_tag("宗门在册");
    l.events.qi_state["presented_count"] = 3;
    EXPECT_TRUE(text::starts_with(l.consult_id(), c.first));
  }
}

TEST(FellowArc, TheOmensCarryTheirFlagsAndAMissedFellowNeverComes) {
  FellowLife l(1);
  // The pool is read directly, with no consultation before it, so its lists are filled by hand
  // first.
  l.sched.spirit_roots()._fill_fellow_lists();
  std::map<std::string, std::string> flags;
  for (const Json& card : test::SchedulerTestAccess::fellow_mortal_pool(l.sched.spirit_roots()))
    for (const Json& c : json::array_ref(card, "choices"))
      flags[json::get_string(c, "id")] = json::get_string(c, "fellow_flag");
  EXPECT_EQ(flags["leave"], "missed");
  EXPECT_EQ(flags["board"], "missed");
  EXPECT_EQ(flags["glimpse"], "glimpsed");
  EXPECT_EQ(flags["listen"], "");
  l.fellow()["missed"] = true;
  // Beat 2 is where a realm-1 life would otherwise get the meeting, so the missed flag is what
  // keeps the fellow away.
  l.fellow()["beat"] = 2;
  l.fellow()["zhuangding_pending"] = 0;
  // The year turns after each check, so a card already drawn that year cannot explain the silence.
  for (int i = 0; i < 5; ++i, l.next_year()) EXPECT_TRUE(l.consult().empty());
}

TEST(FellowArc, AGlimpseAtTheFerryLetsHimNameHimselfThereAlone) {
  for (bool glimpsed : {false, true}) {
    SCOPED_TRACE(glimpsed);
    std::map<std::string, std::string> texts;
    // Each seed gets a new life, and the loop stops early once all five places have turned up.
    // Repeats overwrite their own key, so the map's size counts distinct places.
    for (std::uint64_t seed = 1; seed < 60 && texts.size() < 5; ++seed) {
      FellowLife l(2);
      l.fellow()["glimpsed"] = glimpsed;
      // Seeded after the life is built, so that building it cannot shift the draw.
      seed_global_rng(seed);
      const Json card = l.consult();
      ASSERT_FALSE(card.empty());
      texts[json::get_string(card.at("event"), "id")] = json::get_string(card.at("event"), "description_template");
    }
    ASSERT_EQ(texts.size(), 5u) << "a realm-2 life skips the quiet cards and meets him at one of five places";
    // Both sides are booleans, so the name must be present at the ferry after a glimpse and absent
    // from the other nine of the ten texts.
    for (const auto& [id, text] : texts)
      EXPECT_EQ(text::contains(text, "我叫" + std::string(EventTextHighlighter::STORY_NPC_NAMES[0])), glimpsed && text::ends_with(id, ".ferry")) << id;
  }
}

// The empty consultation does not use up the year: the meeting comes as soon as the realm rises.
TEST(FellowArc, ARealmZeroLifeWaitsForTheQiRealmToBeMet) {
  FellowLife l(0);
  l.fellow()["beat"] = 2;
  EXPECT_TRUE(l.consult().empty());
  l.set_realm(1);
  EXPECT_TRUE(text::starts_with(l.consult_id(), "event:v19.talent.fellow.meet."));
}

TEST(FellowArc, TheFoundationVisitComesOnceWhenArmed) {
  FellowLife l(2);
  EXPECT_TRUE(l.sched.spirit_roots()._inj_xu_zhuangding(l.events, l.pools).empty());
  l.fellow()["zhuangding_pending"] = 1;
  const Json card = l.sched.spirit_roots()._inj_xu_zhuangding(l.events, l.pools);
  ASSERT_FALSE(card.empty());
  EXPECT_EQ(json::get_string(card.at("event"), "id"), "event:v19.talent.fellow.zhuangding");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(json::get_int(l.sched.current_event, "advance_override", -1), 0);
  EXPECT_TRUE(l.sched.spirit_roots()._inj_xu_zhuangding(l.events, l.pools).empty());
}

}  // namespace
}  // namespace xianlu
