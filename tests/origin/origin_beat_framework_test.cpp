// The origin beats' shared rules: variant families and their skin memory,
// the mortal realm's minimum turn and the spacing clocks.

#include <gtest/gtest.h>

#include <set>

#include "core/text_variant.h"
#include "event/origin/origin_beats.h"
#include "origin/origin_support.h"

namespace xianlu {
namespace {

using test::family_ids;
using test::ids_finder;
using test::OriginLife;

// Exercises how one member of a beat family is chosen and remembered, and the two rules that space
// beats by turn. The helpers build a family under this base id, set or read its remembered skin,
// and turn a picked id back into its position. The pick tests draw many times from one life and
// compare the set of positions seen with the set allowed. Picks leave the played ids alone, so a
// test that wants a member spent adds it there itself.
constexpr const char* BASE = "event:v19.qi.test.family";

// Reads the counter straight from the game state by its full key, not through the beats object, so
// a change to the key's spelling shows up here.
std::int64_t memory_of(OriginLife& life) {
  return life.state.get_meta_counter(std::string("beat_skin_last|") + BASE);
}

// Writes through the scheduler's own recorder and reads back by key, which ties the two together.
// ASSERT_EQ needs a void function and, on failure, leaves only this helper.
void set_memory(OriginLife& life, std::int64_t value) {
  life.sched.origin_beats()._record_beat_skin_last(BASE, value);
  ASSERT_EQ(memory_of(life), value);
}

// Position (1-based) of a member id within the family.
int position_of(const std::string& id) {
  // The base id holds ":v19" but no ".v", so it falls through to position 1, while an id ending in
  // ".v4" gives 4.
  const std::string skin = ".v";
  const auto at = id.rfind(skin);
  return at == std::string::npos ? 1 : std::stoi(id.substr(at + skin.size()));
}

TEST(BeatVariantFamily, FamilyRunsFromTheBaseToTheFirstMissingSkin) {
  // The walk finds the base, then .v2, .v3 and .v4, and stops at the absent .v5, so the .v6 added
  // below is never reached and the family stays at four.
  std::vector<std::string> ids = family_ids(BASE, 4);
  ids.push_back(std::string(BASE) + ".v6");  // past a gap: not a member
  const Json family = OriginBeats::_beat_family_candidates(BASE, ids_finder(ids));
  ASSERT_EQ(family.size(), 4u);
  EXPECT_EQ(family[3]["id"], std::string(BASE) + ".v4");
  EXPECT_TRUE(OriginBeats::_beat_family_candidates("event:v19.qi.none", ids_finder(ids)).empty());
}

TEST(BeatVariantFamily, AMemberIsTheBaseOrOneOfItsSkinsUpToTheLast) {
  const std::string base = BASE;
  // Both edge ids are built from the family limit, so the cases follow it if it changes.
  const std::string last = ".v" + std::to_string(EventSchedulerTables::BEAT_VARIANT_FAMILY_MAX);
  const std::string past = ".v" + std::to_string(EventSchedulerTables::BEAT_VARIANT_FAMILY_MAX + 1);
  const struct {
    std::string id;
    bool member;
  } cases[] = {
      {base, true},
      {base + ".v2", true},
      {base + last, true},
      {base + past, false},
      // The base is its own first member: no skin is spelled ".v1".
      {base + ".v1", false},
      {base + ".v02", false},
      {base + ".v", false},
      {base + "x", false},
      {base.substr(0, base.size() - 1), false},
      {"event:v19.qi.other.family.v2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OriginBeats::is_beat_family_member(c.id, BASE), c.member) << c.id;
}

TEST(BeatVariantFamily, PicksAvoidTheRememberedSkinOnlyInFamiliesOfThreeOrMore) {
  struct Case {
    int size;
    std::int64_t memory;
    std::set<int> allowed;
    bool records;  // whether the pick overwrites the memory
  };
  const Case cases[] = {
      {1, 0, {1}, false},           // one member: always it, memory untouched
      {2, 1, {1, 2}, true},         // two members never filter but record
      {5, 2, {1, 3, 4, 5}, true},   // the remembered skin is left out
      {3, 7, {1, 2, 3}, true},      // a memory past the candidates removes nothing
  };
  for (const Case& c : cases) {
    // Each case gets its own life, so no remembered skin or played id carries over from the case
    // before.
    OriginLife life;
    const auto finder = ids_finder(family_ids(BASE, c.size));
    std::set<int> seen;
    for (int draw = 0; draw < 120; ++draw) {
      // A recording pick overwrites the memory, so it is set again before each draw. Otherwise the
      // skin left out would move from draw to draw and the allowed set would no longer hold.
      set_memory(life, c.memory);
      const Json pick = life.sched.origin_beats()._pick_beat_variant(BASE, finder, life.events.played_ids);
      ASSERT_FALSE(pick.empty()) << c.size;
      const int pos = position_of(json::get_string(pick, "id"));
      EXPECT_TRUE(c.allowed.count(pos)) << "size " << c.size << " picked " << pos;
      // The memory stores the 1-based position of the pick: drawing .v4 from the family of five
      // turns 2 into 4. A family of one keeps its 0.
      EXPECT_EQ(memory_of(life), c.records ? pos : c.memory) << "size " << c.size;
      seen.insert(pos);
    }
    EXPECT_EQ(seen, c.allowed) << "every allowed skin comes up, size " << c.size;
  }
}

TEST(BeatVariantFamily, AStrictFamilyIsSpentByAnyShownMemberAndPartialReplayTakesTheRest) {
  OriginLife life;
  const auto finder = ids_finder(family_ids(BASE, 3));
  // One played member is enough: the base and .v3 are still fresh, yet the strict pick below,
  // which is the default, returns nothing.
  life.events.played_ids.add(std::string(BASE) + ".v2");  // shown by some other source
  EXPECT_TRUE(life.sched.origin_beats()._pick_beat_variant(BASE, finder, life.events.played_ids).empty());

  std::set<std::string> shown;
  for (int i = 0; i < 2; ++i) {
    // The last argument asks for partial replay, which skips played members one by one instead of
    // closing the whole family.
    const Json pick = life.sched.origin_beats()._pick_beat_variant(BASE, finder, life.events.played_ids, true);
    ASSERT_FALSE(pick.empty());
    const std::string id = json::get_string(pick, "id");
    EXPECT_NE(id, std::string(BASE) + ".v2");
    // Marking the pick as played is the caller's job. Without it the second round could return the
    // same member and the count of two would fail.
    life.events.played_ids.add(id);
    shown.insert(id);
  }
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_TRUE(life.sched.origin_beats()._pick_beat_variant(BASE, finder, life.events.played_ids, true).empty());
}

TEST(BeatVariantFamily, AGatedPickTakesOnlyOpenFreshMembersAndAShownSkinSpendsAStrictFamilyWhateverTheGates) {
  // Three members; the second is shut to a life holding its excluded tag.
  constexpr const char* SHUT_BY = "断籍之人";
  // The finder hands out pointers into this vector and shares its ownership, so they stay valid as
  // long as the finder lives. The vector must not grow once the finder is in use, because that
  // could move the records.
  auto records = std::make_shared<std::vector<Json>>();
  for (const std::string& id : family_ids(BASE, 3)) {
    Json record{{"id", id}, {"text", "……"}};
    if (position_of(id) == 2) record["exclude_tags"] = Json::array({SHUT_BY});
    records->push_back(std::move(record));
  }
  const OriginBeats::BeatFinder finder = [records](std::string_view id) -> const Json* {
    for (const Json& record : *records)
      if (json::get_text(record, "id") == id) return &record;
    return nullptr;
  };
  struct Case {
    const char* name;
    bool holds_tag;
    std::vector<int> played;
    bool partial;
    std::set<int> picks;  // every member that comes up; empty: none ever does
  };
  const Case cases[] = {
      {"all open", false, {}, false, {1, 2, 3}},
      {"the gate shuts the second", true, {}, false, {1, 3}},
      {"a shown skin spends a strict family", false, {3}, false, {}},
      {"spent though the base would be open", true, {3}, false, {}},
      {"a shown base spends it too", true, {1}, false, {}},
      {"partial replay takes the open rest", true, {3}, true, {1}},
      {"partial replay with every fresh member shut", true, {1, 3}, true, {}},
  };
  for (const Case& c : cases) {
    OriginLife life;
    if (c.holds_tag) life.state.add_tag(SHUT_BY);
    // Played members are given as 1-based positions, hence the step down by one to index the
    // records.
    for (int n : c.played) life.events.played_ids.add((*records)[static_cast<std::size_t>(n - 1)]["id"].get<std::string>());
    std::set<int> seen;
    for (int draw = 0; draw < 60; ++draw) {
      // The gates are judged against the life's state and events, which is why both events and
      // pools go in. With the tag held, member 3 played and partial replay on, 3 is spent and 2 is
      // shut, which leaves only 1. When nothing qualifies the result is null.
      const Json* pick = life.sched.origin_beats()._pick_open_beat(BASE, finder, life.events, life.pools, c.partial);
      if (pick) seen.insert(position_of(json::get_string(*pick, "id")));
    }
    EXPECT_EQ(seen, c.picks) << c.name;
  }
}

TEST(OriginBeatClocks, TheMortalMinimumTurnIsTwoOrThreeForTheWholeRun) {
  std::set<std::int64_t> firsts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    OriginLife life("hanmen", 0, seed);
    // The variant generator is seeded separately from the life, so both get the run's seed.
    TextVariantRng::reseed(seed);
    const std::int64_t first = life.sched.origin_beats()._origin_beat_min_turn(life.events, 0);
    EXPECT_TRUE(first == 2 || first == 3);
    // Asking again must not roll again: the first answer holds for the rest of the run.
    for (int ask = 0; ask < 5; ++ask) EXPECT_EQ(life.sched.origin_beats()._origin_beat_min_turn(life.events, 0), first);
    // The offset belongs to realm 0 alone. Realm 2 answers a plain 2 even in a run whose mortal
    // minimum came out as 3.
    EXPECT_EQ(life.sched.origin_beats()._origin_beat_min_turn(life.events, 2), 2);
    firsts.insert(first);
  }
  EXPECT_EQ(firsts.size(), 2u) << "both offsets occur across runs";
}

TEST(OriginBeatClocks, AnAbsentClockNeverHoldsBackAndASetOneSpacesByItsTurns) {
  // If a missing clock were read as turn 0, turn 0 with a gap of 4 would be refused, so absence
  // has to be told apart from zero.
  const Json empty = Json::object();
  EXPECT_TRUE(OriginBeats::_origin_beat_spaced(empty, "herb_last_any_turn", 0, 4));
  // The clock stands at 5 and the gap is 4: turn 8 is three turns on and refused, turn 9 is
  // exactly four on and allowed.
  const Json rs = Json{{"herb_last_any_turn", 5}};
  EXPECT_FALSE(OriginBeats::_origin_beat_spaced(rs, "herb_last_any_turn", 8, 4));
  EXPECT_TRUE(OriginBeats::_origin_beat_spaced(rs, "herb_last_any_turn", 9, 4));
}

}  // namespace
}  // namespace xianlu
