// The tribulation's waves and final step through the settlement: how a wave's
// gate moves the chance, a bad index, the straw substitute in a wave, and the
// demon path's own final step.

#include <gtest/gtest.h>

#include "core/lookup.h"
#include "core/random.h"
#include "event/settlement/event_settlement.h"
#include "event/upper/upper_realm_lines.h"
#include "scheduler/scheduler_support.h"
#include "endings/late_game_definitions.h"
#include "endings/late_game_trigger_endings.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

// Settles single tribulation waves and the closing roll through EventSettlement, on a top-realm
// life with its cultivation at the terminal cap and the steady method already chosen. A test
// builds one option, wraps it in a wave card, settles it, and then reads the effect from the
// season state, the character and chain 5. Waves, roll and card share that state, so each case
// builds a fresh life. Tests that need a check to fail seed the global generator just before
// settling.
struct WaveLife : test::SchedulerLife {
  // The base class is constructed first, so `state` already exists when the settlement binds to
  // it.
  EventSettlement settle{state};
  WaveLife() : SchedulerLife(5, 320, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}) {
    pools.initialize();
    state.set_stat("lifespan", 400);
    state.set_stat("inner_demon", 0);
    // The cap has to be reached before the check on the next line runs, and the method is stored
    // only after that check.
    state.set_stat("cultivation", NumericModel::get_st_terminal_cap());
    sched.upper_realms()._check_st_terminal_cap(events);
    events.st_state["tribulation_method"] = "steady";
    // Past the shipped wave orders, so a settled wave hands over to the roll.
    events.st_state["tribulation_wave_index"] = 50;
  }
  // The card holds a single option, so 0 is its only valid index.
  Json wave(const Json& option) const {
    return Json{{"id", "event:v19.st.wave.test"}, {"stage", "spirit_transformation"}, {"lane", "tribulation_wave"},
                {"mode", "choice"},             {"title", "劫雷"},                     {"text", "雷落。"},
                {"choices", Json::array({option})}};
  }
  Json settle_wave(const Json& option, std::int64_t index = 0) {
    return settle.resolve_choice("st_chain", wave(option), index, events, pools, sched);
  }
  double delta() const { return json::get_real(events.st_state, "tribulation_chance_delta"); }
};

// A seed whose first draw is at least `at_least`, so a check of a lower rate fails on it.
std::uint64_t wave_seed_failing_first_draw(double at_least = 0.99) {
  // The search uses generators of its own and leaves the global one untouched. The caller seeds
  // the global one with the result.
  for (std::uint64_t seed = 1;; ++seed)
    if (Rng(seed).real() >= at_least) return seed;
}

TEST(TribulationWave, TheGateChoosesWhichDeltaMovesTheChance) {
  struct Case {
    bool gate_fails;
    double moved;
  };
  for (const Case& c : {Case{false, 0.03}, Case{true, -0.05}}) {
    SCOPED_TRACE(c.gate_fails);
    WaveLife life;
    Json option{{"text", "硬接"},
                {"tribulation_delta", 0.03},
                {"fail_tribulation_delta", -0.05},
                {"result_text", "雷光散尽。"},
                {"fail_result_text", "雷火焚身。"},
                {"fail_effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", 3}}})}};
    // The life does not carry this tag, so the gate fails without any roll and the case needs no
    // seed.
    if (c.gate_fails) option["require_tags"] = Json::array({"无此标签"});
    const std::int64_t age = life.state.get_age();
    const Json out = life.settle_wave(option);
    // The failure delta replaces the success delta: a failed gate gives -0.05, not 0.03 - 0.05 =
    // -0.02.
    EXPECT_NEAR(life.delta(), c.moved, 1e-9);
    EXPECT_EQ(json::get_bool(out, "success"), !c.gate_fails);
    EXPECT_EQ(life.state.get_stat("inner_demon"), c.gate_fails ? 3 : 0);
    EXPECT_EQ(json::get_string(out, "result_text"), c.gate_fails ? "雷火焚身。" : "雷光散尽。");
    EXPECT_EQ(life.state.get_age(), age) << "no years pass during the waves";
    // The index moves from 50 to 51 on success and failure alike, so a failed wave does not hold
    // the chain back.
    EXPECT_EQ(json::get_int(life.events.st_state, "tribulation_wave_index"), 51);
    EXPECT_EQ(life.events.chain(5).event_id(), EventScheduler::TRIBULATION_ROLL_EVENT_ID);
  }
}

TEST(TribulationWave, ABadIndexIsNoOptionOnAWaveAndRefusedOnTheCard) {
  WaveLife life;
  life.events.st_state["tribulation_chance_delta"] = 0.02;
  const Json out = life.settle_wave(Json{{"text", "x"}, {"tribulation_delta", 0.05},
                                         {"effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", 9}}})}},
                                    3);
  // An index outside the list settles the wave as if it had no option: it succeeds, the stored
  // 0.02 stays, the effects are skipped and the chain still moves on to the roll.
  EXPECT_TRUE(json::get_bool(out, "success"));
  EXPECT_NEAR(life.delta(), 0.02, 1e-9);
  EXPECT_EQ(life.state.get_stat("inner_demon"), 0);
  EXPECT_EQ(life.events.chain(5).event_id(), EventScheduler::TRIBULATION_ROLL_EVENT_ID);
  EXPECT_TRUE(life.state.is_game_active());

  // On the tribulation card itself a bad index is refused and nothing is chosen.
  WaveLife fresh;
  // The fixture has already chosen a method. It is blanked so that the last check can show the
  // refused pick stored none.
  fresh.events.st_state["tribulation_method"] = "";
  const Json card = test::card_of(fresh.sched.upper_realms()._inj_tribulation_card(fresh.events));
  const Json refused = fresh.settle.resolve_choice("tribulation", card, 99, fresh.events, fresh.pools, fresh.sched);
  EXPECT_EQ(json::get_string(refused, "result_text"), EventSettlement::INVALID_OPTION_TEXT);
  EXPECT_EQ(json::get_string(fresh.events.st_state, "tribulation_method"), "");
  EXPECT_TRUE(fresh.state.is_game_active());
}

TEST(TribulationWave, TheStrawSubstituteHalvesAFailedWavesLosses) {
  WaveLife life;
  ASSERT_TRUE(life.state.add_possession("替劫草人", "possessions", "purple", "substitute_scarecrow"));
  // Combat power 0 keeps the check's rate low, and the seed's first draw of at least 0.99 then
  // fails it. Seeding comes last so that no setup step can use up that draw.
  life.state.set_stat("combat_power", 0);
  seed_global_rng(wave_seed_failing_first_draw());
  const Json out = life.settle_wave(
      Json{{"text", "以身抗雷"},
           {"check", Json{{"stat", "combat_power"}, {"difficulty", "hard"}}},
           {"fail_effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -8}}})}});
  EXPECT_FALSE(json::get_bool(out, "success"));
  // The loss of 8 is halved to 4, and the reported change carries the halved figure.
  EXPECT_EQ(json::get_int(out["stat_changes"], "lifespan"), -4);
  bool told = false;
  // The whole history is searched, since the settlement may write other entries around this one.
  for (const Json& entry : life.state.get_history_snapshot())
    told = told || json::get_string(entry, "content") == EventSettlement::SCARECROW_HISTORY_TEXT;
  EXPECT_TRUE(told) << "the halving is told in the history";
}

TEST(TribulationWave, TheDemonPathEndsOnTheDemonicStepWithItsCeremony) {
  WaveLife life;
  life.state.add_tag("魔道中人");
  // The final step is called directly here, without settling a wave first, so the chain is put on
  // the roll event by hand.
  life.events.chain(5).set_event(EventScheduler::TRIBULATION_ROLL_EVENT_ID);
  const Json out = life.settle._finish_tribulation_roll(life.events, life.pools, life.sched);
  // The ending is not handed back in the result; it is read from the state below.
  EXPECT_FALSE(out.contains("ending"));
  EXPECT_FALSE(life.state.is_game_active());
  EXPECT_TRUE(life.log.contains("method=demonic")) << "the stored steady method gives way on the demon path";
  EXPECT_EQ(life.state.breakthroughs().get_terminal_state(), "resolved");
  EXPECT_EQ(life.state.breakthroughs().peek_breakthrough_reveal()["profile_id"], "demon_trib")
      << "the demonic ceremony is staged";
  EXPECT_EQ(std::string(life.events.chain(5).event_id()), "");
  // The roll is not seeded, so the check accepts any type from the tribulation list instead of
  // naming one.
  EXPECT_TRUE(listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES,
                     std::string_view(json::get_string(life.state.get_last_ending(), "type"))));
}

}  // namespace
}  // namespace xianlu
