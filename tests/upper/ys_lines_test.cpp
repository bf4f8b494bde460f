// The nascent soul's checks on the shipped content: the two awakenings and
// their card, the sword cultivator's sword ability, the realm tribulations,
// the nourishing line of a phantom infant and the echo clock of the beat.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/run_name_sampler.h"
#include "event/settlement/event_settlement.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

// Checks the fourth realm's event lines by setting stats, tags and flags by hand, running one
// scheduler step and reading back what it left. The fixture is a life in realm 4 with pools loaded
// and calm stats. State is shared through events.ys_state, which holds the once-only flags and the
// offer, and through chain slot 4, which holds the id of the armed card or nothing. An armed card
// occupies the slot until it is settled or cleared, so tests that want a second card clear the
// slot first.
struct NascentLife : test::SchedulerLife {
  EventSettlement settle{state};
  // The seed is handed to the base, and every test here keeps the default.
  explicit NascentLife(std::uint64_t seed = 5)
      : SchedulerLife(4, 260, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}, seed) {
    pools.initialize();
    set_stat("lifespan", 500);
    set_stat("cultivation", 0);
    set_stat("inner_demon", 0);
    set_stat("combat_power", 200);
  }
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  // Tests derive cultivation from this value, so they follow the threshold if its tuning changes.
  std::int64_t t4() const { return sched.upper_realms()._upper_threshold(4); }
  // An empty string means that no card is armed.
  std::string slot() const { return std::string(events.chain(4).event_id()); }
  // This life's share of the plain ability list.
  static Json share() {
    return RunNameSampler::subpool(json::array_ref(UpperRealmLines::_load_shentong(), "shentong"), "shentong");
  }
};

bool is_sword(const Json& pick) {
  return std::find(EventScheduler::SWORD_SHENTONG_NAMES.begin(), EventScheduler::SWORD_SHENTONG_NAMES.end(),
                   json::get_string(pick, "name")) != EventScheduler::SWORD_SHENTONG_NAMES.end();
}

// The set folds duplicates, so a size equal to the offer's size proves the names distinct; an
// offer of A, A, B would give 2.
std::set<std::string> names_of(const Json& offer) {
  std::set<std::string> out;
  for (const Json& p : offer) out.insert(json::get_string(p, "name"));
  return out;
}

TEST(NascentSoulAwakening, EntryOffersThreeAbilitiesAndTheCardGrantsOneInAYear) {
  NascentLife life;
  // One call marks the entry, rolls the offer, arms the chain and presents the card, which is why
  // flags, slot and current_event can all be checked right after it.
  const Json shown = SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools);
  EXPECT_TRUE(json::get_bool(life.events.ys_state, "entered_ys"));
  EXPECT_TRUE(json::get_bool(life.events.ys_state, "shentong_done"));
  ASSERT_EQ(life.slot(), EventScheduler::YS_SHENTONG_CHAIN_ID);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(life.sched.current_kind, "ys_chain");
  const Json& card = life.sched.current_event;
  EXPECT_EQ(json::get_string(card, "title"), "神通觉醒");
  ASSERT_EQ(card["choices"].size(), 3u);
  EXPECT_EQ(names_of(life.events.ys_state["shentong_choices"]).size(), 3u);

  // Read before settling. Index 1 here and in resolve_choice must mean the same ability, so the
  // card's options have to keep the order of the stored offer.
  const std::string tag = json::get_string(life.events.ys_state["shentong_choices"][1], "tag");
  const std::int64_t age = life.state.get_age();
  life.settle.resolve_choice("ys_chain", card, 1, life.events, life.pools, life.sched);
  EXPECT_TRUE(life.state.has_tag(tag));
  EXPECT_EQ(life.state.get_age(), age + 1);
  EXPECT_EQ(json::get_string(life.state.get_history_snapshot().back(), "milestone"), "shentong");
  EXPECT_EQ(life.slot(), "");
  // The slot is empty but the chain rests: settling frees the place without letting the next line
  // in at once.
  EXPECT_TRUE(life.events.chain(4).cooling());
  // The settled beat moved the realm's echo clock.
  EXPECT_EQ(json::get_int(life.events.ys_state, "echo_counter"), 1);
}

TEST(NascentSoulAwakening, ASwordCultivatorAlwaysFindsASwordAbilityOffTheDemonPath) {
  NascentLife life;
  life.state.add_tag("剑修");
  // The offer is random, so one roll could hold a sword ability by luck; thirty rolls test the
  // guarantee.
  for (int i = 0; i < 30; ++i) {
    const Json offer = life.sched.upper_realms()._roll_shentong_choices();
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(names_of(offer).size(), 3u);
    EXPECT_TRUE(std::any_of(offer.begin(), offer.end(), is_sword));
  }
  // Every sword ability excluded leaves no pick.
  const std::vector<std::string> all(EventScheduler::SWORD_SHENTONG_NAMES.begin(),
                                     EventScheduler::SWORD_SHENTONG_NAMES.end());
  EXPECT_TRUE(life.sched.upper_realms()._pick_sword_shentong(all).empty());
}

TEST(NascentSoulAwakening, OnTheDemonPathTheOfferComesFromTheDemonListWithoutASwordAbility) {
  NascentLife life;
  life.state.add_tag("剑修");
  // The sword tag stays on, so this checks which of the two tags decides the list.
  life.state.add_tag(std::string(GameState::DEMON_PATH_TAG));
  std::set<std::string> demon;
  // The whole demon list is taken, not this life's share of it, since the check only needs a
  // superset of what may be offered.
  for (const Json& e : json::array_ref(UpperRealmLines::_load_shentong(), "demon_shentong"))
    demon.insert(json::get_string(e, "name"));
  for (int i = 0; i < 20; ++i)
    for (const Json& pick : life.sched.upper_realms()._roll_shentong_choices())
      EXPECT_TRUE(demon.count(json::get_string(pick, "name")));
}

TEST(NascentSoulAwakening, AShortAbilityListGivesNoAwakeningAndThePassGoesOn) {
  // Built before the content root is switched, so the pools already hold the shipped events and
  // the decay card can still be found.
  NascentLife life;
  // With this line already done, the pass below gets as far as the tribulations.
  life.events.ys_state["daohao_up_done"] = true;
  life.set_stat("lifespan", 0);  // the decay tribulation is due
  {
    test::TempDir root;
    // Two entries cannot fill an offer of three, so the awakening has to stand back.
    const Json two = Json::array({Json{{"name", "甲"}, {"tag", "甲"}}, Json{{"name", "乙"}, {"tag", "乙"}}});
    root.write(GameState::SHENTONG_PATH, Json{{"shentong", two}}.dump());
    test::ScopedContentRoot scoped(root.path());
    // The reset comes after the root is switched, so that the ability list is read from the
    // temporary root.
    EventScheduler::reset_for_tests();
    life.sched.upper_realms()._run_ys_phase_checks(life.events, life.pools);
    EXPECT_FALSE(json::get_bool(life.events.ys_state, "shentong_done"));
    EXPECT_EQ(json::get_string(life.pools.find_ys_event_by_id(life.slot()), "kalpa"), "decay");
    // Without the first card the second never comes.
    life.events.chain(4).clear_event();
    // Cultivation at the full threshold rules out the ratio as the reason for the refusal; only
    // the missing first card is left.
    life.set_stat("cultivation", life.t4());
    life.sched.upper_realms()._maybe_shentong_echo(life.events);
    EXPECT_FALSE(json::get_bool(life.events.ys_state, "shentong_echo_done"));
  }
  // Runs after the scoped root has ended, so later tests load the shipped list and not the two
  // entries.
  EventScheduler::reset_for_tests();
}

TEST(NascentSoulAwakening, TheSecondAwakeningIsTriedOnceFromSixtyTwoPercent) {
  const struct {
    double ratio;
    bool tried;
  } cases[] = {{0.61, false}, {0.62, true}, {0.9, true}};
  for (const auto& c : cases) {
    // A fresh life for each case, because the echo flag stays set once the chance is spent.
    NascentLife life;
    life.events.ys_state["shentong_done"] = true;
    // Adding 0.5 before the cast rounds to the nearest whole number. With a threshold of 1000, a
    // product of 619.99 becomes 620 and not 619, which would miss the 62 percent mark.
    life.set_stat("cultivation", static_cast<std::int64_t>(static_cast<double>(life.t4()) * c.ratio + 0.5));
    life.sched.upper_realms()._maybe_shentong_echo(life.events);
    EXPECT_EQ(json::get_bool(life.events.ys_state, "shentong_echo_done"), c.tried) << c.ratio;
    EXPECT_EQ(life.slot() == EventScheduler::YS_SHENTONG_ECHO_CHAIN_ID, c.tried) << c.ratio;
  }
  // Never after a life without the first card.
  NascentLife none;
  none.set_stat("cultivation", none.t4());
  none.sched.upper_realms()._maybe_shentong_echo(none.events);
  EXPECT_FALSE(json::get_bool(none.events.ys_state, "shentong_echo_done"));
}

TEST(NascentSoulAwakening, TheSecondOfferHoldsOnlyUnheldAbilities) {
  NascentLife life;
  life.events.ys_state["shentong_done"] = true;
  life.set_stat("cultivation", life.t4());
  const Json list = NascentLife::share();
  ASSERT_GE(list.size(), 3u);
  // Holds everything from index 2 on, leaving exactly the first two unheld: with a share of six,
  // four are held and the card has two options.
  for (std::size_t i = 2; i < list.size(); ++i) life.state.add_tag(json::get_string(list[i], "tag"), "ming");
  life.sched.upper_realms()._maybe_shentong_echo(life.events);
  ASSERT_EQ(life.slot(), EventScheduler::YS_SHENTONG_ECHO_CHAIN_ID);
  const Json card = life.sched.upper_realms()._build_shentong_event(life.events);
  EXPECT_EQ(json::get_string(card, "title"), "神通再觉");
  ASSERT_EQ(card["choices"].size(), 2u);
  // The first effect of an option is the one that carries the ability's tag.
  for (const Json& option : card["choices"]) EXPECT_FALSE(life.state.has_tag(json::get_string(option["effects"][0], "tag")));

  // Holding every ability spends the chance without a card.
  NascentLife full;
  // Here the flag alone records the attempt, so an empty offer is not rolled again on later
  // passes.
  full.events.ys_state["shentong_done"] = true;
  full.set_stat("cultivation", full.t4());
  for (const Json& e : list) full.state.add_tag(json::get_string(e, "tag"), "ming");
  full.sched.upper_realms()._maybe_shentong_echo(full.events);
  EXPECT_TRUE(json::get_bool(full.events.ys_state, "shentong_echo_done"));
  EXPECT_EQ(full.slot(), "");
}

TEST(NascentSoulTribulations, TheFirstHoldingKindWithACardIsArmedAndTheLaterOnesWait) {
  NascentLife life;
  // These two stats make both "demon" and "challenge" due at once, so the order of the kinds
  // decides which is armed.
  life.set_stat("inner_demon", 30);
  life.set_stat("combat_power", 40);
  life.sched.upper_realms()._check_ys_tribulations(life.events, life.pools);
  const Json card = life.pools.find_ys_event_by_id(life.slot());
  EXPECT_EQ(json::get_string(card, "kalpa"), "demon");
  // A kind is entered here when it is spent. "challenge" is due as well but must stay out, or its
  // card would be lost.
  const Json& checked = life.events.ys_state["kalpa_checked"];
  EXPECT_TRUE(checked.contains("demon"));
  EXPECT_FALSE(checked.contains("challenge"));

  // The next pass spends "challenge"; a kind whose condition never held stays open.
  life.events.chain(4).clear_event();
  // "demon" is still due by its stat but already entered as checked, so the pass moves on to
  // "challenge".
  life.sched.upper_realms()._check_ys_tribulations(life.events, life.pools);
  EXPECT_EQ(json::get_string(life.pools.find_ys_event_by_id(life.slot()), "kalpa"), "challenge");
  EXPECT_FALSE(life.events.ys_state["kalpa_checked"].contains("heaven"));
}

TEST(NascentSoulLines, ThePhantomInfantIsNourishedFromThreeTenthsOfTheThreshold) {
  NascentLife life;
  life.events.ys_state["entered_ys"] = true;
  life.state.add_tag("虚影婴成", "suo");
  // One point under the mark: with a threshold of 1000 this is 299, and the second try below uses
  // 300. Both use the same cast, so they differ by exactly one.
  life.set_stat("cultivation", static_cast<std::int64_t>(static_cast<double>(life.t4()) * 0.3) - 1);
  life.sched.upper_realms()._check_ys_wenyang(life.events, life.pools);
  EXPECT_EQ(life.slot(), "");
  life.set_stat("cultivation", static_cast<std::int64_t>(static_cast<double>(life.t4()) * 0.3));
  life.sched.upper_realms()._check_ys_wenyang(life.events, life.pools);
  EXPECT_EQ(life.slot(), "event:v19.ys.wenyang.open");
  EXPECT_TRUE(json::get_bool(life.events.ys_state, "wenyang_started"));
}

TEST(NascentSoulLines, TheCooldownHoldsTheLinesUntilAPoolCard) {
  NascentLife life;
  Json& ys = life.events.ys_state;
  ys["entered_ys"] = true;
  ys["daohao_up_done"] = true;
  // Set by hand to the state a settled line card leaves behind.
  life.events.chain(4).set_cooldown(true);
  life.set_stat("lifespan", 0);  // the decay tribulation would arm at once
  life.sched.upper_realms()._run_ys_phase_checks(life.events, life.pools);
  EXPECT_EQ(life.slot(), "");
  // Drawing a pool card is what ends the cooldown; the same phase checks that armed nothing above
  // then arm the decay card.
  const Json drawn = life.sched.upper_realms()._present_ys_pool_event(life.events, life.pools);
  EXPECT_FALSE(drawn.empty());
  EXPECT_FALSE(life.events.chain(4).cooling());
  life.sched.upper_realms()._run_ys_phase_checks(life.events, life.pools);
  EXPECT_EQ(json::get_string(life.pools.find_ys_event_by_id(life.slot()), "kalpa"), "decay");
}

}  // namespace
}  // namespace xianlu
