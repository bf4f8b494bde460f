// End to end: seeded lives started and played card by card through the real
// services meet the fixed-card arcs: a heaven-chosen prodigy its two beats
// and then its arc cards, a loose cultivator its realm lists in order and
// spaced in realm turns. Seeds are tried until one meets the arc, so a shift
// in the content does not break the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "event/scheduler/event_scheduler.h"
#include "support/services_life.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using S = EventScheduler;

struct Shown {
  std::string id;
  std::string kind;  // the card's `_v19_kind`
  int realm = 0;
  std::int64_t realm_turn = 0;
};

// Plays the life card by card, choosing by `chooser`, until it ends, `turns`
// cards were shown or `enough` holds; hands every card to `seen` first.
template <class Seen, class Enough>
void play(test::ServicesLife& life, Rng& chooser, int turns, Seen seen, Enough enough) {
  for (int turn = 0; turn < turns; ++turn) {
    const Json next = life.flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") return;
    const Json& card = next["event"];
    seen(Shown{json::get_string(card, "id"), json::get_string(card, "_v19_kind"), life.state.get_realm_index(),
               life.flow.runtime().event_state().realm_turn_count});
    const std::string kind = json::get_string(card, "_v19_kind");
    const bool silent = json::get_bool(card, "silent");
    if (silent && kind != "ending_epilogue" && kind != "tribulation_roll") life.flow.roll_silent_year();
    const std::size_t options = json::array_ref(card, "choices").size();
    const std::int64_t pick = silent || options == 0 ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options)));
    ASSERT_FALSE(life.flow.select_choice(pick).empty()) << json::get_string(card, "id");
    if (enough()) return;
  }
}

std::string origin_tag(std::string_view origin) {
  return json::get_string(OriginDefinitions::get_definition(origin), "name");
}

const S::TianjiaoArcRow* tianjiao_row(std::string_view id) {
  for (const auto& row : S::TIANJIAO_ARC_IDS)
    if (row.id == id) return &row;
  return nullptr;
}

bool is_opening_beat(std::string_view id) {
  const std::string_view base = S::QI_TIANJIAO_BEAT_IDS[0];
  return id == base || (id.starts_with(base) && id.substr(base.size()).starts_with(".v"));
}

TEST(StoryArcsE2E, AHeavenChosenLifePlaysItsTwoBeatsThenItsArcCardsRealmByRealm) {
  const std::string tag = origin_tag("sect_heaven_chosen");
  bool met = false;
  int lives = 0;
  for (; lives < 8 && !met; ++lives) {
    const std::uint64_t seed = 900 + static_cast<std::uint64_t>(lives);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    test::ServicesLife life(tag.c_str(), seed);
    ASSERT_TRUE(life.started);
    ASSERT_EQ(life.state.get_origin_id(), "sect_heaven_chosen");
    life.begin();
    Rng chooser(seed * 31 + 7);
    std::vector<std::string> beats;
    std::map<int, std::vector<const S::TianjiaoArcRow*>> arc;  // realm -> its rows, in order shown
    bool reveal_before = false, reveal_with_first = false;
    play(
        life, chooser, 1500,
        [&](const Shown& s) {
          const bool fired =
              json::get_bool(json::object_ref(life.state.to_save_data(), "reveal_once_fired"), "mech_tianjiao");
          if (is_opening_beat(s.id) || s.id == S::QI_TIANJIAO_BEAT_IDS[1]) {
            EXPECT_EQ(s.realm, 1) << s.id;
            if (beats.empty()) reveal_with_first = fired;
            beats.push_back(s.id);
            return;
          }
          if (beats.empty()) reveal_before = reveal_before || fired;
          const S::TianjiaoArcRow* row = tianjiao_row(s.id);
          if (!row) return;
          // The contest's rounds follow its opening beat; the other rows wait for both beats.
          if (std::string_view(row->id).starts_with(S::TIANJIAO_CONTEST_PREFIX))
            EXPECT_GE(beats.size(), 1u) << s.id << " came before the contest opened";
          else
            EXPECT_EQ(beats.size(), 2u) << s.id << " came before the beats";
          EXPECT_EQ(s.realm, row->realm) << s.id << " shown outside its realm";
          std::vector<const S::TianjiaoArcRow*>& mine = arc[row->realm];
          EXPECT_EQ(std::count(mine.begin(), mine.end(), row), 0) << s.id << " shown twice";
          if (!row->require_tag.empty()) {
            EXPECT_TRUE(life.state.has_tag(row->require_tag)) << s.id << " came without its tag";
          } else {
            // Untagged rows are always ready: they keep table order among themselves.
            for (const S::TianjiaoArcRow* before : mine) {
              if (before->require_tag.empty()) {
                EXPECT_LT(before, row) << s.id << " came after a later row";
              }
            }
          }
          mine.push_back(row);
        },
        [&] { return life.state.get_realm_index() > 4; });
    if (HasFatalFailure()) return;
    if (beats.empty()) continue;  // this life never reached the qi realm's beats
    ASSERT_EQ(beats.size(), 2u) << "both beats, once each";
    EXPECT_TRUE(is_opening_beat(beats[0])) << beats[0];
    EXPECT_EQ(beats[1], S::QI_TIANJIAO_BEAT_IDS[1]);
    EXPECT_FALSE(reveal_before);
    EXPECT_TRUE(reveal_with_first) << "the mechanism reveal comes with the first beat";
    met = !arc[1].empty() && !arc[2].empty() && !arc[3].empty();
    std::printf("heaven-chosen seed %llu: arc cards by realm %zu, %zu, %zu, %zu\n",
                static_cast<unsigned long long>(seed), arc[1].size(), arc[2].size(), arc[3].size(), arc[4].size());
  }
  EXPECT_TRUE(met) << "no heaven-chosen life met its beats and arc cards in three realms in " << lives << " lives";
}

// The realm's loose-cultivator list, or an empty list.
std::vector<std::string_view> sanxiu_list(int realm) {
  std::vector<std::string_view> out;
  const auto take = [&](const auto& rows) {
    for (const S::ArcRow& row : rows) out.push_back(row.id);
  };
  if (realm == 1) take(S::SANXIU_QI_ARC_IDS);
  if (realm == 2) take(S::SANXIU_FD_ARC_IDS);
  if (realm == 3) take(S::SANXIU_GC_ARC_IDS);
  if (realm == 4) take(S::SANXIU_YS_ARC_IDS);
  return out;
}

TEST(StoryArcsE2E, ALooseCultivatorPlaysItsRealmListsInOrderAndSpacedInRealmTurns) {
  const std::string tag = origin_tag("hanmen");
  const std::int64_t spacing = std::max<std::int64_t>(1, NumericModel::get_sanxiu_arc_spacing_turns());
  std::map<int, int> cards_by_realm;  // over every life played
  int lives = 0;
  for (; lives < 40 && (cards_by_realm[1] < 2 || cards_by_realm[2] < 1); ++lives) {
    const std::uint64_t seed = 700 + static_cast<std::uint64_t>(lives);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    test::ServicesLife life(tag.c_str(), seed);
    ASSERT_TRUE(life.started);
    // Most mortals never enter the Dao: this one starts on the qi realm's road.
    life.state.set_realm(1);
    life.state.get_character_ref()["dao_initiated"] = true;
    life.begin();
    Rng chooser(seed * 13 + 5);
    std::map<int, std::vector<Shown>> shown;  // realm -> its list's cards, in order shown
    play(
        life, chooser, 1500,
        [&](const Shown& s) {
          if (s.kind != "sanxiu_arc") return;
          EXPECT_TRUE(life.state.has_tag(S::SANXIU_TAG)) << s.id;
          const std::vector<std::string_view> list = sanxiu_list(s.realm);
          EXPECT_NE(std::find(list.begin(), list.end(), s.id), list.end()) << s.id << " is not on realm "
                                                                             << s.realm << "'s list";
          shown[s.realm].push_back(s);
        },
        // On through every realm that has a list.
        [&] { return life.state.get_realm_index() > 4; });
    if (HasFatalFailure()) return;
    for (const auto& [realm, cards] : shown) {
      const std::vector<std::string_view> list = sanxiu_list(realm);
      for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(cards[i].id);
        EXPECT_GE(cards[i].realm_turn, 2) << "no card before realm turn 2";
        if (i == 0) continue;
        const auto at = [&](const Shown& c) { return std::find(list.begin(), list.end(), c.id) - list.begin(); };
        EXPECT_GT(at(cards[i]), at(cards[i - 1])) << "the list keeps its order";
        EXPECT_GE(cards[i].realm_turn - cards[i - 1].realm_turn, spacing);
      }
      cards_by_realm[realm] += static_cast<int>(cards.size());
    }
  }
  EXPECT_GE(cards_by_realm[1], 2) << "no loose cultivator played into its qi list in " << lives << " lives";
  EXPECT_GE(cards_by_realm[2], 1) << "no loose cultivator met its foundation list in " << lives << " lives";
  for (const auto& [realm, n] : cards_by_realm) std::printf("loose-cultivator list of realm %d: %d cards\n", realm, n);
}

}  // namespace
}  // namespace xianlu
