// The tribulation through the scheduler and the settlement: the cap, the card
// and its delays, the waves, the final roll and the ending of the life.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/lookup.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "endings/late_game_definitions.h"
#include "endings/late_game_trigger_endings.h"
#include "event/settlement/event_settlement.h"
#include "event/upper/tribulation_event.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "support/scheduler_test_peer.h"
#include "upper/top_realm_life.h"

namespace xianlu {
namespace {

// Takes a life from the terminal cap to its ending through the scheduler and the settlement.
// TopLife starts at the cap, yet nothing is pending until _check_st_terminal_cap has run, and no
// card comes before that, so the tests call the check first and ask for the card second. An answer
// is given by option id, since the number of options differs between cards. A chosen method then
// leads through the slot of chain 5, wave by wave, to the roll, and the ending is read back from
// the state. The later tests compare the character record before and after a reading that adds the
// live stats.
struct TopLife : test::TopRealmLife {
  explicit TopLife(std::uint64_t seed = 11) : TopRealmLife(seed, NumericModel::get_st_terminal_cap()) {}
  Json answer(const std::string& kind, const Json& card, const std::string& option_id) {
    const Json& options = card.at("choices");
    for (std::size_t i = 0; i < options.size(); ++i)
      if (json::get_string(options[i], "id") == option_id)
        return settle.resolve_choice(kind, card, static_cast<std::int64_t>(i), events, pools, sched);
    // This failure does not stop the test, so an empty object is returned and the caller goes on
    // to its own checks.
    ADD_FAILURE() << "no option " << option_id;
    return Json::object();
  }
  bool is_tribulation_ending() const {
    const std::string type = json::get_string(state.get_last_ending(), "type");
    // The final roll is random, so a test can only ask that the ending belongs to the
    // tribulation's list, not which one it is.
    return listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, std::string_view(type));
  }
};

TEST(TribulationFlow, TheCapMakesItPendingAndTheCardComes) {
  TopLife life;
  // One point short of the cap. The check already gives the warning tag here but leaves the
  // tribulation unset, which separates the two effects of the same call.
  life.set_stat("cultivation", NumericModel::get_st_terminal_cap() - 1);
  life.sched.upper_realms()._check_st_terminal_cap(life.events);
  EXPECT_FALSE(json::get_bool(life.events.st_state, "tribulation_pending"));
  EXPECT_TRUE(life.state.has_tag("天劫将至"));  // long before the cap
  EXPECT_TRUE(life.sched.upper_realms()._inj_tribulation_card(life.events).empty());

  life.set_stat("cultivation", NumericModel::get_st_terminal_cap());
  life.sched.upper_realms()._check_st_terminal_cap(life.events);
  EXPECT_TRUE(json::get_bool(life.events.st_state, "tribulation_pending"));
  EXPECT_EQ(life.state.breakthroughs().get_terminal_state(), "pending");
  const Json shown = life.sched.upper_realms()._inj_tribulation_card(life.events);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(test::card_of(shown)["id"], TribulationEvent::TRIBULATION_CARD_ID);
  EXPECT_EQ(life.sched.current_kind, "tribulation");
  EXPECT_EQ(test::card_of(shown)["choices"].size(), 6u);

  // The card is built anew on each call and the earlier one was never settled, so adding the tag
  // is enough to turn the same pending tribulation into the other card.
  life.state.add_tag("墟灵根");
  EXPECT_EQ(test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events))["id"],
            TribulationEvent::XU_CARD_ID);
}

TEST(TribulationFlow, DelaysHoldTheCardAndRaiseTheDeltaToItsCap) {
  TopLife life;
  life.sched.upper_realms()._check_st_terminal_cap(life.events);
  const Json card = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
  const std::int64_t demon = life.state.get_stat("inner_demon");
  life.answer("tribulation", card, "delay");
  EXPECT_TRUE(life.sched.upper_realms()._inj_tribulation_card(life.events).empty());  // held back
  // This is a mark on post_dao_event_count, not a number of events left: the card is held until
  // the count reaches it, at least 3 events on.
  const std::int64_t next = json::get_int(life.events.st_state, "tribulation_card_next");
  EXPECT_GE(next - life.events.post_dao_event_count, 3);
  // The scheduler is holding the card back, so the first copy is answered again. The settlement
  // works from the card it is handed and does not ask whether the card is due.
  life.answer("tribulation", card, "delay");
  EXPECT_DOUBLE_EQ(json::get_real(life.events.st_state, "tribulation_chance_delta"), 0.1);
  life.answer("tribulation", card, "delay");  // a third, where a card still offers one
  // The second delay has already brought the delta to 0.1, so the third finds no room. It is still
  // settled as a delay: the count goes to 3, and the three together have added 15 to inner_demon.
  EXPECT_DOUBLE_EQ(json::get_real(life.events.st_state, "tribulation_chance_delta"), 0.1);
  EXPECT_EQ(life.state.get_stat("inner_demon"), demon + 15);
  EXPECT_EQ(json::get_int(life.events.st_state, "tribulation_delay_count"), 3);
  EXPECT_TRUE(life.state.is_game_active());
  // Put off three times, the wait is one entry of the life's record.
  int waits = 0;
  for (const Json& entry : life.state.get_history_snapshot())
    waits += json::get_string(entry, "content").find("静待劫期") != std::string::npos;
  EXPECT_EQ(waits, 1);

  // Delay count 2 of 2: the card has no delay left.
  life.events.post_dao_event_count = json::get_int(life.events.st_state, "tribulation_card_next");
  life.events.st_state["tribulation_delay_count"] = 2;
  const Json late = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
  EXPECT_EQ(late["choices"].size(), 5u);
}

TEST(TribulationFlow, TheFinalDeltaAloneGainsTheThunderBreaker) {
  Json st = {{"tribulation_chance_delta", 0.1}};
  // The tag's 0.05 is added on the way out, so 0.1 becomes 0.15, above the limit that holds for
  // the stored delta. The stored value must stay at 0.1, or a second reading would add the bonus
  // twice.
  EXPECT_NEAR(EventSettlement::_tribulation_final_delta(st, {"雷破万障"}), 0.15, 1e-9);
  EXPECT_NEAR(EventSettlement::_tribulation_final_delta(st, {}), 0.1, 1e-9);
  EXPECT_DOUBLE_EQ(json::get_real(st, "tribulation_chance_delta"), 0.1);
}

TEST(TribulationFlow, AMethodRunsTheWavesThenTheRollEndsTheLife) {
  TopLife life;
  life.sched.upper_realms()._check_st_terminal_cap(life.events);
  const Json card = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
  life.answer("tribulation", card, "steady");
  EXPECT_EQ(life.events.st_state["tribulation_method"], "steady");
  std::int64_t order = 0;
  // The guard bounds the loop if the roll never reaches the slot; the wave count checked after the
  // loop would then give the failure away.
  for (int guard = 0; guard < 10; ++guard) {
    const std::string slot = std::string(life.events.chain(5).event_id());
    if (slot == EventScheduler::TRIBULATION_ROLL_EVENT_ID) break;
    const Json wave = life.pools.find_st_event_by_id(slot);
    ASSERT_EQ(wave["lane"], "tribulation_wave") << slot;
    // The waves must come as 0, 1, 2 without a gap or a repeat, so order ends at 3, one past the
    // last wave.
    EXPECT_EQ(json::get_int(wave, "wave_order"), order++);
    // Presenting comes before settling on each wave, because the settlement below takes its card
    // from current_event.
    const Json shown = SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(life.sched.current_kind, "st_chain");
    life.settle.resolve_choice("st_chain", life.sched.current_event, 0, life.events, life.pools, life.sched);
    const double delta = json::get_real(life.events.st_state, "tribulation_chance_delta");
    // The limit holds in both directions, as a wave's option may lower the odds as well as raise
    // them; the small tolerance absorbs floating-point error.
    EXPECT_LE(std::abs(delta), 0.1 + 1e-9);
  }
  EXPECT_EQ(order, 3);
  const Json roll = test::card_of(SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools));
  EXPECT_EQ(roll["continue_button_text"], "白日飞升");
  // The roll comes out of the same presenter as the waves but under its own kind, and that kind
  // has to be passed on to the settlement.
  EXPECT_EQ(life.sched.current_kind, "tribulation_roll");
  const Json out = life.settle.resolve_choice("tribulation_roll", life.sched.current_event, 0, life.events,
                                              life.pools, life.sched);
  EXPECT_FALSE(out.contains("ending"));
  EXPECT_FALSE(life.state.is_game_active());
  EXPECT_TRUE(life.is_tribulation_ending());
  EXPECT_EQ(life.state.breakthroughs().get_terminal_state(), "resolved");
  EXPECT_EQ(std::string(life.events.chain(5).event_id()), "");
  const Json ending = life.state.get_last_ending();
  // substr counts bytes, not characters. With three-byte UTF-8 characters, ten bytes cover three
  // whole characters and the first byte of a fourth, so only the opening words are compared.
  EXPECT_EQ(out["result_text"].get<std::string>().substr(0, 10), ending["text"].get<std::string>().substr(0, 10));
}

TEST(TribulationFlow, StayAndTheVoidRootEndAtOnce) {
  struct Case {
    const char* option;
    const char* type;
  };
  for (const Case& c : {Case{"stay", "legacy_chosen"}, Case{"xu_departure", "xu_departure"},
                        Case{"xu_ascending", "xu_ascending"}}) {
    SCOPED_TRACE(c.option);
    TopLife life;
    // The two departures are options of the card that the tag brings, while "stay" is taken from
    // the ordinary card, so the tag must be there before the card is built.
    if (std::string_view(c.option) != "stay") life.state.add_tag("墟灵根");
    life.sched.upper_realms()._check_st_terminal_cap(life.events);
    const Json card = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
    life.answer("tribulation", card, c.option);
    // No wave is played in between: the answer itself ends the life.
    EXPECT_FALSE(life.state.is_game_active());
    EXPECT_EQ(life.state.get_last_ending()["type"], c.type);
  }
}

// Records that hold their own combat and live mark, or not, beside a
// possession whose combat (enough to lift the tribulation grade) only the
// live stats add.
struct LiveStatsCase {
  const char* what;
  // An empty optional means that the member is taken out of the record altogether, which is a
  // different starting point from a stored 0.
  std::optional<std::int64_t> combat;
  // A stored false must also be told apart from no mark at all, since the last test checks that
  // each comes back as it was.
  std::optional<bool> live_mark;
};
constexpr LiveStatsCase LIVE_STATS_CASES[] = {{"combat held, no mark", 120, std::nullopt},
                                              {"no combat, no mark", std::nullopt, std::nullopt},
                                              {"combat held, a mark of its own", 35, false}};

// Edits the life's record in place, so it has to run before any reading that is to be compared.
// The possession goes in without touching combat_power, which leaves the stored 120, 35 or nothing
// well apart from the live figure with its 60000.
void shape_record(TopLife& life, const LiveStatsCase& c) {
  Json& record = life.state.get_character_ref();
  if (c.combat) record["stats"]["combat_power"] = *c.combat;
  else record["stats"].erase("combat_power");
  if (c.live_mark) record["stats_are_live"] = *c.live_mark;
  else record.erase("stats_are_live");
  // Reading a missing key through operator[] creates it as null, so this covers a record without
  // possessions as well as one that holds something else there.
  if (!record["possessions"].is_array()) record["possessions"] = Json::array();
  record["possessions"].push_back(Json{{"name", "斩劫古剑"}, {"base_combat", 60000}});
}

TEST(TribulationFlow, TheCardReadsTheLiveStatsAndLeavesTheRecordAsItWas) {
  for (const LiveStatsCase& c : LIVE_STATS_CASES) {
    SCOPED_TRACE(c.what);
    TopLife life;
    shape_record(life, c);
    life.sched.upper_realms()._check_st_terminal_cap(life.events);
    // Taken after the cap check, which may change the character itself, so that only the building
    // of cards lies between the two dumps.
    const std::string before = life.state.character().dump();
    // Rebuilds the delta that the scheduler hands to the card: the stored value plus the modifier
    // the character's tags give for the tribulation.
    const double delta = json::get_real(life.events.st_state, "tribulation_chance_delta") +
                         NumericModel::get_quality_rate_modifier(NumericModel::TagTexts(life.state.tag_list()),
                                                                 "tribulation");
    // The same words drawn for every card built here.
    const auto card_on = [&](const Json& character) {
      TextVariantRng::reseed(9);
      return TribulationEvent::build_tribulation_card(character, delta, 0,
                                                      static_cast<int>(NumericModel::get_st_jieqi_params().delay_max),
                                                      false);
    };
    const Json live = card_on(life.state.get_character_with_live_stats());
    // Without this difference the comparison below would hold whichever stats the scheduler had
    // read, and would prove nothing.
    ASSERT_NE(live, card_on(life.state.character())) << "the possession's combat shows on the card";

    // The two cards built above have used up draws, so the generator is put back to the same start
    // before the scheduler builds its own.
    TextVariantRng::reseed(9);
    Json shown = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
    // The scheduler adds these two members to the finished card. They are taken off so that the
    // rest can be compared whole with a card built directly.
    shown.erase("show_result_chips");
    shown.erase("_v19_kind");
    EXPECT_EQ(shown, live);
    EXPECT_EQ(life.state.character().dump(), before);
  }
}

TEST(TribulationFlow, AskingHeavenRollsTheLifeWithItsLiveStats) {
  TopLife life;
  shape_record(life, LIVE_STATS_CASES[0]);
  life.sched.upper_realms()._check_st_terminal_cap(life.events);
  life.state.add_tag(EventScheduler::DEMON_ASK_HEAVEN_TAG, "ming");
  const double delta = json::get_real(life.events.st_state, "tribulation_chance_delta");
  const auto chance_on = [&](const Json& character) {
    return json::get_real(LateGameDefinitions::get_tribulation_outcome(character, "demonic", delta, false), "chance");
  };
  // Worked out before the choice is settled, from the same character and delta, because settling
  // ends the life.
  const double live = chance_on(life.state.get_character_with_live_stats());
  ASSERT_NE(live, chance_on(life.state.character())) << "the possession's combat moves the chance";

  Json outcome{{"tags_added", Json::array()}};
  life.settle._settle_demon_card_choice(Json{{"id", EventScheduler::DEMON_FINAL_CARD_EVENT_ID}},
                                        Json{{"id", "ask_heaven"}}, outcome, life.events);
  ASSERT_FALSE(life.state.is_game_active());
  // The settlement writes its result into the outcome passed to it, so the chance actually used
  // can be read there and matched against the live one.
  EXPECT_DOUBLE_EQ(json::get_real(outcome["tribulation"], "chance"), live);
}

TEST(TribulationFlow, TheLastStepReadsTheLiveStatsAndLeavesTheRecordsOwnMembersAsTheyWere) {
  // The ending reads the record with its live stats in place; the record
  // takes back its own combat and live mark, or none, when the reading ends,
  // the demonic ceremony staged on the way included.
  struct Way {
    const char* what;
    void (*end)(TopLife&);
    // Tells whether this way stages the demonic ceremony, which shows afterwards as a breakthrough
    // reveal with the profile "demon_trib".
    bool ceremony;
  };
  const Way ways[] = {
      {"staying on the card",
       [](TopLife& life) {
         life.answer("tribulation", test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events)),
                     "stay");
       },
       false},
      {"the demonic method's roll",
       [](TopLife& life) {
         life.settle._finish_tribulation_with_method("demonic", life.events, life.pools, life.sched);
       },
       true},
      {"asking heaven on the demon's last card",
       [](TopLife& life) {
         Json outcome{{"tags_added", Json::array()}};
         life.settle._settle_demon_card_choice(Json{{"id", EventScheduler::DEMON_FINAL_CARD_EVENT_ID}},
                                               Json{{"id", "ask_heaven"}}, outcome, life.events);
       },
       true},
  };
  for (const Way& way : ways) {
    for (const LiveStatsCase& c : LIVE_STATS_CASES) {
      SCOPED_TRACE(std::string(way.what) + ", " + c.what);
      TopLife life;
      shape_record(life, c);
      life.sched.upper_realms()._check_st_terminal_cap(life.events);
      // A full copy, taken after the record is shaped and the cap checked, so the ending cannot
      // alter what it is compared with.
      const Json before = life.state.character();
      // Makes sure the possession really yields combat; with none, the live figure could equal the
      // stored one and a value left behind would go unnoticed.
      ASSERT_GT(life.state.get_derived_combat_from_possessions(), 0);

      way.end(life);
      ASSERT_FALSE(life.state.is_game_active());
      // Comparing the two booleans checks both directions: the reveal must be there for the
      // demonic ways and must be missing for the plain stay.
      EXPECT_EQ(json::get_string(life.state.breakthroughs().peek_breakthrough_reveal(), "profile_id") == "demon_trib",
                way.ceremony);
      const Json& after = life.state.character();
      // Presence is checked apart from the value, so a combat figure left in a record that had
      // none is caught as well.
      EXPECT_EQ(json::find(after["stats"], "combat_power") != nullptr, c.combat.has_value());
      if (c.combat) {
        EXPECT_EQ(after["stats"]["combat_power"], before["stats"]["combat_power"]);
      }
      EXPECT_EQ(json::find(after, "stats_are_live") != nullptr, c.live_mark.has_value());
      if (c.live_mark) {
        EXPECT_EQ(after["stats_are_live"], *c.live_mark);
      }
      // The members keep their order: the mark comes back to its own place or goes.
      std::vector<std::string> kept_keys, before_keys;
      // The ending may add members of its own, so only keys known from before are kept for the
      // comparison. Keys name, stats, tags would still match after a new one is put between them,
      // but not if stats had moved behind tags.
      for (const auto& [key, value] : before.items()) before_keys.push_back(key);
      for (const auto& [key, value] : after.items())
        if (before.contains(key)) kept_keys.push_back(key);
      EXPECT_EQ(kept_keys, before_keys);
    }
  }
}

}  // namespace
}  // namespace xianlu
