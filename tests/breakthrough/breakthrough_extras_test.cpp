/*
 * Covers what surrounds a breakthrough roll: resonance that turns a failure into an assist, the
 * egg offer, assist bookkeeping, and cached realm numbers. Most tests write the event state by
 * hand and call the settlement directly, then read the results from the event state and the
 * character's record. The assists live in the event state and are mirrored in the character's
 * pending_assist_view, so the tests check that both follow each other through restore, sync and
 * consumption. The last test compares the cached numbers with NumericModel while the contract is
 * swapped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "breakthrough/gate_support.h"
#include "core/random.h"
#include "data/possession_definitions.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "flow/event_runtime.h"
#include "numeric/contract_fixture.h"

namespace xianlu {
namespace {

using test::GateLife;

// Two resonance charges, as the mystic root would hold them.
class TwoResonances : public BreakthroughOriginView {
 public:
  // The first comparison stops the decrement once the count is zero, so it does not go negative.
  // Starting at 2, the calls give true (1 left), true (0 left), then false with 0 left. The gate
  // name is ignored.
  bool consume_mystic_ganying(std::string_view) override { return charges > 0 && charges-- > 0; }
  int charges = 2;
};

// Installs a view for the length of a scope and puts null back at the end, also when a fatal
// assertion leaves the test early. It does not own the view, so the view must be declared first
// and thereby outlive it.
class ScopedOriginView {
 public:
  explicit ScopedOriginView(BreakthroughOriginView* view) { set_breakthrough_origin_view(view); }
  ~ScopedOriginView() { set_breakthrough_origin_view(nullptr); }
};

// The view outlives the loop's lives, so its two charges are shared across seeds. Each failed roll
// uses one until none is left, and the next failed roll is a true failure that ends the loop.
TEST(BreakthroughResonance, AFailedRollBecomesAnAssistWhileChargesLastAndNothingIsLost) {
  TwoResonances view;
  ScopedOriginView scoped(&view);
  int resonated = 0, failed = 0;
  for (std::uint64_t seed = 1; seed <= 30 && failed == 0; ++seed) {
    // The very high inner_demon makes failed rolls frequent, so that three of them fall within the
    // thirty seeds.
    GateLife life(1, Json{{"inner_demon", 400}});
    const std::int64_t cultivation = life.threshold();
    life.state.get_character_ref()["stats"]["cultivation"] = cultivation;
    life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "steady"}};
    seed_global_rng(seed);
    const Json outcome = life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
    // Successful rolls say nothing about resonance and are skipped; the counts below come from
    // failed draws alone.
    if (outcome["success"] == true) continue;
    if (json::get_string(outcome, "result_text") == EventSettlement::RESONANCE_TEXT) {
      ++resonated;
      // A resonance costs nothing: cultivation stays where it was and no failure is recorded,
      // while one assist and its tag are added.
      EXPECT_EQ(life.state.get_stat("cultivation"), cultivation);
      EXPECT_EQ(life.state.yize().get_breakthrough_failures_by_target("foundation"), 0);
      ASSERT_EQ(json::array_ref(life.events.qi_state, "assists").size(), 1u);
      const std::string name = outcome["tags_added"][0].get<std::string>();
      EXPECT_TRUE(life.state.has_tag(name));
      EXPECT_EQ(outcome["chips"][0]["text"], "玄机·天人感应");
      EXPECT_EQ(outcome["chips"][1]["text"], "助力 +" + name);
      EXPECT_EQ(outcome["event_mode"], "choice");
    } else {
      ++failed;
      EXPECT_EQ(life.state.yize().get_breakthrough_failures_by_target("foundation"), 1);
    }
  }
  EXPECT_EQ(resonated, 2) << "two charges, two resonances";
  EXPECT_EQ(failed, 1) << "the third failure lands as a failure";
}

// Golden core assists are saved with the event state under fd_state. Restoring must rebuild the
// character's view from them, filed under the gate's name.
TEST(BreakthroughAssists, ARestoredLifeRebuildsTheAssistViewOfEachGate) {
  test::StateFixture fixture;
  fixture.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
  Json saved;
  {
    EventRuntime runtime(fixture.state);
    runtime.initialize();
    runtime.begin_run();
    runtime.event_state().fd_state["core_assists"] = Json::array({"earth_fire"});
    runtime.event_state().fd_state["core_assist_names"] = Json{{"earth_fire", "地肺火眼"}};
    runtime.event_state().fd_state["core_assist_variants"] = Json{{"earth_fire", "fire_vent"}};
    saved = runtime.get_save_data();
  }
  // Empties the view on the character, so whatever the restored runtime shows there must come from
  // the saved data and not from the first runtime. The inner block has already ended that first
  // runtime.
  fixture.state.get_character_ref()["pending_assist_view"] = Json::object();
  EventRuntime restored(fixture.state);
  restored.restore_from_save_data(saved);
  const Json view = fixture.record()["pending_assist_view"];
  EXPECT_EQ(view["golden_core"]["assists"], Json::array({"earth_fire"}));
  EXPECT_EQ(view["golden_core"]["names"]["earth_fire"], "地肺火眼");
  for (const char* gate : {"foundation", "nascent_soul", "spirit_transformation"})
    EXPECT_FALSE(view.contains(gate)) << gate << ": a gate that never held an assist is left as saved";
}

// The offer needs a held egg, the foundation gate, no earlier showing and a talent other than the
// wanderer's. The test changes one of these at a time and returns to an offerable state in
// between, so each refusal has a single cause.
TEST(BreakthroughEgg, TheOfferComesOnceBeforeTheFoundationGateAndTheRollSpendsTheBonus) {
  GateLife life(1);
  EXPECT_FALSE(life.state.egg_offer().can_offer_egg("foundation")) << "no egg held";
  ASSERT_TRUE(life.state.add_possession("极品煮鸡蛋", "relics", "orange", PossessionDefinitions::SUPREME_BOILED_EGG));
  EXPECT_TRUE(life.state.egg_offer().can_offer_egg("foundation"));
  EXPECT_FALSE(life.state.egg_offer().can_offer_egg("golden_core"));
  life.state.egg_offer().mark_egg_offer_shown();
  EXPECT_FALSE(life.state.egg_offer().can_offer_egg("foundation"));
  EXPECT_EQ(life.record()["egg_offer_count"], 1);
  // Clearing the shown mark makes the offer available again, which proves that the mark, and not
  // the loss of the egg, had blocked it.
  life.state.egg_offer().reset_egg_offer_shown();
  EXPECT_TRUE(life.state.egg_offer().can_offer_egg("foundation"));
  life.state.get_character_ref()["talent_id"] = "xulinggen";
  EXPECT_FALSE(life.state.egg_offer().can_offer_egg("foundation")) << "the wanderer is never offered it";
  life.state.get_character_ref()["talent_id"] = "danlinggen";

  life.state.egg_offer().arm_egg_bonus();
  life.state.egg_offer().mark_egg_offer_shown();
  ASSERT_TRUE(life.state.egg_offer().is_egg_bonus_armed());
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "steady"}};
  // No seed is set and the outcome is not read, because success and failure must both spend the
  // armed bonus and drop the shown mark.
  life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
  EXPECT_FALSE(life.state.egg_offer().is_egg_bonus_armed()) << "any foundation roll spends it";
  EXPECT_FALSE(life.record().contains("egg_offer_shown"));
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

TEST(BreakthroughAssists, RearmingClearsOnlyTheHighestRolledMilestoneWhileAnOpeningRemains) {
  GateLife life(1);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  // The highest milestone, 0.5, stands neither first nor last in this literal. Removing it and
  // keeping 0.2 and 0.35 shows that the choice goes by value and that a single milestone is given
  // back.
  life.events.qi_state["foundation_milestones_checked"] = Json{{"0.2", true}, {"0.5", true}, {"0.35", true}};
  life.settlement._grant_rearm_reroll("foundation", life.events, life.pools);
  EXPECT_EQ(life.events.qi_state["foundation_milestones_checked"], (Json{{"0.2", true}, {"0.35", true}}));

  // With every opening of the gate already played, the record stays as it was.
  for (const Json& e : life.pools.pool("qi_found_open")) life.events.played_ids.add(json::get_string(e, "id"));
  life.settlement._grant_rearm_reroll("foundation", life.events, life.pools);
  EXPECT_EQ(life.events.qi_state["foundation_milestones_checked"], (Json{{"0.2", true}, {"0.35", true}}));
  // The qi gate has no chain to re-arm.
  life.settlement._grant_rearm_reroll("qi", life.events, life.pools);
}

// The first half settles gates with nothing pending, including an empty gate name, and expects an
// empty array and no consumed record. The second half settles one assist and expects it to vanish
// from the event state, the tags and the view, and to be returned with its name and gate.
TEST(BreakthroughAssists, PassingAGateWithoutAssistsConsumesNothing) {
  GateLife life(2);
  EXPECT_EQ(life.settlement._settle_pending_assists_on_advance(life.events, "golden_core"), Json::array());
  EXPECT_EQ(life.settlement._settle_pending_assists_on_advance(life.events, ""), Json::array());
  EXPECT_EQ(life.state.gate_assists().get_consumed_assists(), Json::array());

  life.events.fd_state["core_assists"] = Json::array({"earth_fire"});
  life.events.fd_state["core_assist_names"] = Json{{"earth_fire", "地肺火眼"}};
  life.events.fd_state["core_assist_variants"] = Json{{"earth_fire", "fire_vent"}};
  life.state.add_tag("地肺火眼", "suo");
  // The assists were written straight into the event state, so the view must be synced by hand
  // before it can be seen to empty on settlement.
  life.settlement.sync_assist_view_for_target(life.events, "golden_core");
  ASSERT_EQ(life.record()["pending_assist_view"]["golden_core"]["assists"], Json::array({"earth_fire"}));
  const Json consumed = life.settlement._settle_pending_assists_on_advance(life.events, "golden_core");
  ASSERT_EQ(consumed.size(), 1u);
  EXPECT_EQ(consumed[0]["name"], "地肺火眼");
  EXPECT_EQ(consumed[0]["target"], "golden_core");
  EXPECT_FALSE(life.state.has_tag("地肺火眼")) << "the spent assist's tag goes with it";
  EXPECT_EQ(json::array_ref(life.events.fd_state, "core_assists"), Json::array());
  EXPECT_EQ(life.record()["pending_assist_view"]["golden_core"]["assists"], Json::array());
}

// The kept realm numbers must answer like the contract's own getters for
// every realm and Dao start, and follow the contract when it changes.
TEST(KeptRealmNumbers, KeptValuesFollowTheContract) {
  // The built-in contract comes before and after the changed one. The second pass over it catches
  // values that were kept from the change and not dropped again.
  const std::vector<std::optional<std::string>> contracts = {
      std::nullopt,
      R"({"initiation_cultivation_threshold": 77,
          "realms": [{}, {"next_cultivation_threshold": 444, "year_interval": [2, 11]}]})",
      std::nullopt,
  };
  for (const std::optional<std::string>& text : contracts) {
    test::ScopedContract contract(text);
    // The range runs past both ends of the ordinary realms, so out-of-range answers must agree
    // with NumericModel as well.
    for (std::int64_t realm = -1; realm <= 9; ++realm) {
      for (bool dao : {false, true})
        EXPECT_EQ(transition_threshold(realm, dao), NumericModel::get_transition_cultivation_threshold(realm, dao))
            << realm << " " << dao << " " << text.value_or("built-in");
      // The beat is the upper end of the realm's year interval: for [2, 11] it is 11.
      EXPECT_EQ(realm_beat_years(realm), NumericModel::get_year_interval(realm).second)
          << realm << " " << text.value_or("built-in");
    }
    // Fixed numbers are checked too, since the comparisons above would also hold if both sides
    // ignored the contract. Realm 1 reads its own 444, while realm 0 with a Dao start reads the
    // initiation threshold of 77.
    if (text) {
      EXPECT_EQ(transition_threshold(1, false), 444);
      EXPECT_EQ(transition_threshold(0, true), 77);
      EXPECT_EQ(realm_beat_years(1), 11);
    }
  }
}

}  // namespace
}  // namespace xianlu
