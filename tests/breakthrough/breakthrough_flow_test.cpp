/*
 * Follows a breakthrough from the moment it falls due to the settled result. The usual path is a
 * pool card as a gap, the gate's card, the queued assist ceremonies, and then the roll; with no
 * ceremony queued, the roll settles together with the choice. Tests enter this path at different
 * points by setting EventState fields such as breakthrough_pending, breakthrough_gap or
 * pending_breakthrough_roll, so those fields must be set before next() or the settlement call.
 * Where an outcome must be known, a talisman turns a failed draw into a success, or a high
 * inner_demon and a loop over seeds lead to a failure. One test plays the path through the real
 * services and runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "breakthrough/gate_support.h"
#include "core/random.h"
#include "data/possession_definitions.h"
#include "event/breakthrough/breakthrough_event.h"
#include "flow/event_runtime.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::GateLife;
using test::kind_of;

// The ids of the two ceremony cards, kept as constants because they are queued by a helper and
// later compared with the order in which the cards are shown.
const char* PILL_FINAL = "event:v19.qi.found_assist.sect_bestowal";
const char* CAVE_FINAL = "event:v19.qi.found_assist.rented_cave";

// Two foundation assists registered with their ceremonies queued.
void set_two_assists(EventState& events) {
  // The three assist records share the same category keys, and the finals are queued in the order
  // of the assists. Keep them in step when adding an assist, as the tests compare both counts and
  // order.
  events.qi_state["assists"] = Json::array({"foundation_pill", "spirit_vein"});
  events.qi_state["assist_names"] = Json{{"foundation_pill", "宗门赐丹"}, {"spirit_vein", "租借灵穴"}};
  events.qi_state["assist_variants"] = Json{{"foundation_pill", "sect_bestowal"}, {"spirit_vein", "rented_cave"}};
  events.qi_state["pending_foundation_finals"] = Json::array({PILL_FINAL, CAVE_FINAL});
  // Every milestone already rolled: no further assist opens on the way to the gate.
  for (const char* m : {"0.2", "0.35", "0.5", "0.65"}) events.qi_state["foundation_milestones_checked"][m] = true;
}

// A fatal assertion in a helper ends just the helper, not the calling test. The second check makes
// sure that the possession is also found as a relic, which is where the tests look for it
// afterwards.
void hold_talisman(GameState& state) {
  ASSERT_TRUE(state.add_possession("破境护符", "relics", "purple", PossessionDefinitions::BREAKTHROUGH_TALISMAN));
  ASSERT_TRUE(state.relics().has_relic(PossessionDefinitions::BREAKTHROUGH_TALISMAN));
}

// Cultivation exactly at the threshold is enough, and no waiting turns apply when it is reached
// before the first request. A character who has not entered the Dao gets no gate, however high the
// cultivation.
TEST(BreakthroughQueue, AThresholdReachedBeforeTheFirstRequestIsDueAtOnce) {
  GateLife life(0);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  // A threshold of zero would make the gate due for any character and the test would prove
  // nothing.
  ASSERT_GT(life.threshold(), 0);
  const Json first = life.next();
  EXPECT_TRUE(life.events.breakthrough_pending);
  ASSERT_EQ(kind_of(first), "breakthrough");
  EXPECT_EQ(test::card_of(first)["id"], "event:v19.breakthrough.qi");
  EXPECT_EQ(life.scheduler.current_kind, "breakthrough");
  EXPECT_EQ(life.events.mortal_state["last_breakthrough_realm_turn"], 0);

  GateLife outside(0);
  outside.state.get_character_ref()["dao_initiated"] = false;
  outside.state.get_character_ref()["stats"]["cultivation"] = 10000;
  outside.scheduler.refresh_breakthrough_queue(outside.events);
  EXPECT_FALSE(outside.events.breakthrough_pending) << "a mortal outside the Dao has no gate";
}

// With no card shown yet, marked by -1, realm 0 is due at turn 12 and realm 1 at turn 8. After a
// card at turn 20, realm 1 must wait five turns: 24 - 20 = 4 is too soon, 25 - 20 = 5 is due.
TEST(BreakthroughQueue, RealmTurnsAndTheGapDecideWhenTheCardComesBack) {
  struct Case {
    std::int64_t realm;
    std::int64_t turns;
    std::int64_t last_card_turn;
    bool due;
  };
  for (const Case& c : {Case{0, 11, -1, false}, Case{0, 12, -1, true}, Case{1, 7, -1, false}, Case{1, 8, -1, true},
                        Case{1, 24, 20, false}, Case{1, 25, 20, true}}) {
    GateLife life(c.realm);
    life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
    // Marks the realm as already seen, so that the turn count set next describes a stay in this
    // realm and not a fresh arrival.
    life.events.last_seen_realm = c.realm;
    life.events.realm_turn_count = c.turns;
    (*SchedulerTestPeer(life.scheduler).breakthrough_state_dict(life.events))["last_breakthrough_realm_turn"] =
        c.last_card_turn;
    life.scheduler.refresh_breakthrough_queue(life.events);
    EXPECT_EQ(life.events.breakthrough_pending, c.due) << c.realm << " " << c.turns << " " << c.last_card_turn;
  }
  // Realm 5 has no gate above it, so even a vast cultivation leaves nothing pending.
  GateLife top(5);
  top.state.get_character_ref()["stats"]["cultivation"] = 1000000;
  top.scheduler.refresh_breakthrough_queue(top.events);
  EXPECT_FALSE(top.events.breakthrough_pending) << "the top realm has no gate";
}

// The pending flag alone does not bring up the card. One point below the threshold clears the
// flag, and the same request still returns an ordinary event, so the player does not meet an empty
// turn.
TEST(BreakthroughQueue, ADueCardWhoseCultivationFellIsDroppedWithinTheRequest) {
  GateLife life(0);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold() - 1;
  life.events.breakthrough_pending = true;
  const Json shown = life.next();
  EXPECT_FALSE(life.events.breakthrough_pending);
  EXPECT_EQ(shown["status"], "event_ready");
  EXPECT_NE(kind_of(shown), "breakthrough");
}

// breakthrough_gap is left unset here, which would otherwise put a pool card first. With one year
// left the gate comes straight away, and both delay and burn_life are withheld from its card.
TEST(BreakthroughQueue, TheLastYearGoesToTheGateWithoutDelayOrLastStand) {
  GateLife life(1, Json{{"lifespan", 1}});
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.events.breakthrough_pending = true;
  life.events.qi_state["last_stand_prompted"] = true;
  // A gap card is owed too, yet the last year skips it.
  const Json shown = life.next();
  ASSERT_EQ(kind_of(shown), "breakthrough");
  EXPECT_EQ(GateLife::option_index(test::card_of(shown), "delay"), -1);
  EXPECT_EQ(GateLife::option_index(test::card_of(shown), "burn_life"), -1);
}

// Each delay adds 0.05 to the saved chance, up to 0.3: from 0.0 it becomes 0.05, and from 0.28 the
// sum of 0.33 is cut to 0.3. The price is one point of inner_demon, and no roll is left pending.
TEST(BreakthroughSettlement, ADelaySpendsNothingAndSavesUpTheBonusToItsCap) {
  for (const auto& [saved, expected] : {std::pair{0.0, 0.05}, std::pair{0.28, 0.3}}) {
    GateLife life(1);
    life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
    life.events.breakthrough_chance_delta = saved;
    life.events.breakthrough_pending = true;
    life.events.qi_state["breakthrough_gap"] = true;  // the one pool card in between was shown
    const Json shown = life.next();
    ASSERT_EQ(kind_of(shown), "breakthrough");
    const Json outcome = life.answer(GateLife::option_index(test::card_of(shown), "delay"));
    EXPECT_FALSE(life.events.breakthrough_pending);
    EXPECT_TRUE(life.events.pending_breakthrough_roll.empty());
    // The bonus is a sum of decimal fractions, so it is compared with a tiny tolerance instead of
    // exactly.
    EXPECT_NEAR(life.events.breakthrough_chance_delta, expected, 1e-12);
    EXPECT_EQ(life.events.qi_state["delay_count"], 1);
    EXPECT_EQ(life.state.get_stat("inner_demon"), 1);
    EXPECT_EQ(outcome["stat_changes"]["inner_demon"], 1);
    EXPECT_EQ(life.state.get_realm_index(), 1);
  }
}

// The gate's words of an attempt are told once: a card back after a delay,
// with no try between, tells the return in the words of that delay, and the
// next failure's words come only after the next failure.
TEST(BreakthroughQueue, ACardBackAfterADelayTellsTheReturnNotTheLastTryAgain) {
  GateLife life(1);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.state.yize().record_breakthrough_failure("foundation");
  // Every assist milestone rolled already: nothing opens between the returns.
  for (const char* m : {"0.2", "0.35", "0.5", "0.65"}) life.events.qi_state["foundation_milestones_checked"][m] = true;
  const Json& target = BreakthroughEvent::get_breakthrough_target("foundation");
  // Takes the description up to its first line break, leaving out the attempt footnote and hints
  // that follow. Without a break, find gives npos and substr returns the whole text.
  const auto opening = [](const Json& shown) {
    const std::string text = json::get_string(test::card_of(shown), "description_template");
    return text.substr(0, text.find('\n'));
  };
  // Makes the gate due again with its gap card already counted as shown, so that the next request
  // gives the gate's card at once. Both flags are set on every call because a shown and answered
  // card uses them up.
  const auto show = [&life]() {
    life.events.breakthrough_pending = true;
    life.events.qi_state["breakthrough_gap"] = true;
    const Json shown = life.next();
    EXPECT_EQ(kind_of(shown), "breakthrough");
    return shown;
  };
  Json shown = show();
  EXPECT_EQ(opening(shown), target["text_variants"][1]) << "the try after one failure";
  for (std::size_t delay = 0; delay < 2; ++delay) {
    life.answer(GateLife::option_index(test::card_of(shown), "delay"));
    shown = show();
    EXPECT_EQ(opening(shown), target["return_text_variants"][delay]) << "back after delay " << delay + 1;
  }
  // The count moves to 2, so the return lines noted at count 1 no longer apply and the telling for
  // two failures is used.
  life.state.yize().record_breakthrough_failure("foundation");
  EXPECT_EQ(opening(show()), target["text_variants"][2]) << "a new failure has words of its own";
}

// What the gate record holds of the last showing decides the return's words:
// only at the count of failures it was noted at, and by its cause.
TEST(BreakthroughQueue, TheReturnIsToldByItsCauseAtItsCountOnly) {
  const Json& target = BreakthroughEvent::get_breakthrough_target("golden_core");
  const Json& lines = target["return_text_variants"];
  const Json& saves = target["resonance_return_text_variants"];
  ASSERT_GE(lines.size(), 2u);
  // The cases index both save lines, so their number is fixed before the references are used.
  ASSERT_EQ(saves.size(), 2u);
  struct Case {
    const char* what;
    Json record;
    std::int64_t failures;
    std::string words;
  };
  // The line is picked by the delay count less one, so a count of 2 reads lines[1]. The record was
  // noted at one failure; asked again at two, it gives an empty string, and the caller is free to
  // use the failure's own words.
  const Json delayed_twice = {{"return_by", "delay"}, {"return_at_failures", 1}, {"delay_count", 2}};
  // The last case has a delay count but no return_by, which stands for a try made since. The count
  // alone must not bring the return words back.
  const Case cases[] = {
      {"the second delay", delayed_twice, 1, lines[1].get<std::string>()},
      {"a failure since the delay", delayed_twice, 2, ""},
      {"the resonance's first save", {{"return_by", "resonance"}, {"return_at_failures", 0}, {"resonance_count", 1}}, 0,
       saves[0].get<std::string>()},
      {"the resonance's second save", {{"return_by", "resonance"}, {"return_at_failures", 0}, {"resonance_count", 2}},
       0, saves[1].get<std::string>()},
      {"a try since", {{"delay_count", 1}}, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BreakthroughEvent::return_text("golden_core", c.record, c.failures), c.words) << c.what;
}

// A holder that reads no option (the batch) gets the gate's card with its
// options counted only; what the settlement resolves against, and so the
// whole answer, is the card a reader gets.
TEST(BreakthroughQueue, AHolderThatReadsNoOptionGetsTheGateCountedAndSettlesItAlike) {
  // Holds full copies of what one play produced, so two lives can be compared after both have
  // ended.
  struct Played {
    Json card, held, outcome, events, character;
  };
  // The same seeded life each time, its gate answered with the option of that id.
  const auto play = [](bool unread, std::string_view option) {
    GateLife life(1);
    life.scheduler.options_unread = unread;
    life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
    life.events.breakthrough_pending = true;
    life.events.qi_state["breakthrough_gap"] = true;
    Played p;
    p.card = test::card_of(life.next());
    // Taken before the answer, since this is the event that the settlement resolves against and
    // the answer may replace it.
    p.held = life.scheduler.current_event.get();
    // The index is looked up in the held event and not in the shown card, because the choices of
    // an unread card carry no ids to search.
    p.outcome = life.answer(GateLife::option_index(p.held, option));
    p.events = life.events.get_save_data();
    p.character = life.state.character();
    return p;
  };
  for (const char* option : {"delay", "steady"}) {
    SCOPED_TRACE(option);
    const Played read = play(false, option);
    const Played unread = play(true, option);
    ASSERT_EQ(json::get_string(read.card, "_v19_kind"), "breakthrough");
    // Keys are gathered in iteration order and compared as lists, so the counted card may neither
    // lack a field nor bring an extra one.
    std::vector<std::string> keys, bare_keys;
    for (const auto& [key, value] : read.card.items()) keys.push_back(key);
    for (const auto& [key, value] : unread.card.items()) bare_keys.push_back(key);
    EXPECT_EQ(bare_keys, keys);
    ASSERT_GT(read.card["choices"].size(), 1u);
    // An array built from a size alone holds that many nulls. Four real choices thus match four
    // nulls: the count is kept and the contents are left out.
    EXPECT_EQ(unread.card["choices"], Json(Json::array_t(read.card["choices"].size())));
    EXPECT_EQ(unread.card["description_template"], read.card["description_template"]);
    EXPECT_EQ(unread.card["_v19_kind"], read.card["_v19_kind"]);
    EXPECT_EQ(unread.card["show_result_chips"], true);
    EXPECT_EQ(unread.held, read.held);
    EXPECT_FALSE(read.held.contains("_v19_kind"));  // the settlement's record is the card as built
    // Outcome, saved events and character are compared whole, so a difference anywhere in the
    // settlement between the two modes would show, whichever option was answered.
    EXPECT_EQ(unread.outcome, read.outcome);
    EXPECT_EQ(unread.events, read.events);
    EXPECT_EQ(unread.character, read.character);
  }
}

// No assists are queued, so answering the card also settles the roll: the pending roll is empty
// afterwards, and the saved bonus of 0.2 is back to zero. The realm, the reached tier and the
// reveal are all in place after this one answer.
TEST(BreakthroughSettlement, CommittingWithoutCeremoniesRollsInTheSameBeatAndSpendsTheDelayBonus) {
  GateLife life(1);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.events.breakthrough_pending = true;
  life.events.breakthrough_chance_delta = 0.2;
  life.events.qi_state["breakthrough_gap"] = true;
  hold_talisman(life.state);  // a failed draw is turned, so the outcome is known
  const Json shown = life.next();
  ASSERT_EQ(kind_of(shown), "breakthrough");
  const Json outcome = life.answer(0);
  EXPECT_EQ(outcome["success"], true);
  EXPECT_TRUE(life.events.pending_breakthrough_roll.empty());
  EXPECT_DOUBLE_EQ(life.events.breakthrough_chance_delta, 0.0);
  EXPECT_EQ(life.state.get_realm_index(), 2);
  EXPECT_TRUE(life.events.breakthrough_tiers.contains("foundation"));
  EXPECT_FALSE(life.state.breakthroughs().peek_breakthrough_reveal().empty());
}

// The void root's return succeeds even when the draw fails, and the talisman must still be there
// afterwards. That tells this success apart from one in which the talisman was spent to turn the
// draw.
TEST(BreakthroughSettlement, AFailedVoidRootReturnStillSucceedsAndKeepsTheTalisman) {
  // The heart demon pins the rate near its floor, so most of these draws fail.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    GateLife life(1, Json{{"inner_demon", 400}});
    life.state.get_character_ref()["talent_id"] = "xulinggen";
    life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
    hold_talisman(life.state);
    // The pending roll is written by hand, so the settlement can be called directly without
    // showing and answering the card first.
    life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "xu_return"},
                                                 {"result_success", "归。"}, {"result_failure", "……"}};
    seed_global_rng(seed);
    const Json outcome = life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
    EXPECT_EQ(outcome["success"], true) << seed;
    EXPECT_EQ(life.state.get_realm_index(), 2) << seed;
    EXPECT_TRUE(life.state.relics().has_relic(PossessionDefinitions::BREAKTHROUGH_TALISMAN)) << seed;
  }
}

// The tail of the failure text depends on the years left after the loss of eight: 58 leaves 50, 40
// leaves 32 and 28 leaves 20, each with a different tail. The tuning fixes the loss, so these
// numbers do not move with the shipped values.
TEST(BreakthroughSettlement, AFailureCountsTheYearsLeftAgainstTheLoss) {
  test::GateTuning tuning(R"({"breakthrough": {"target_failure_params": {"foundation": {"steady":
      {"failure_lifespan": 8, "failure_inner_demon": 1, "failure_cultivation_retention": 0.5}}}}})");
  struct Case {
    std::int64_t lifespan_before;
    std::string_view tail;
  };
  for (const Case& c : {Case{58, EventSettlement::LIFESPAN_LOSS_TAIL_DEEP},
                        Case{40, EventSettlement::LIFESPAN_LOSS_TAIL_SOME},
                        Case{28, EventSettlement::LIFESPAN_LOSS_TAIL_LAST}}) {
    bool failed_once = false;
    // Each seed gets a new life, because a success would already have changed the realm. The loop
    // stops at the first failure, and failed_once makes the case fail if none of the forty seeds
    // produced one.
    for (std::uint64_t seed = 1; seed <= 40 && !failed_once; ++seed) {
      GateLife life(1, Json{{"lifespan", c.lifespan_before}, {"inner_demon", 400}});
      life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
      life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "steady"},
                                                   {"result_success", "成。"}, {"result_failure", "败。"}};
      seed_global_rng(seed);
      const Json outcome = life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
      if (outcome["success"] == true) continue;
      failed_once = true;
      EXPECT_EQ(life.state.get_stat("lifespan"), c.lifespan_before - 8);
      const std::string text = json::get_string(outcome, "result_text");
      // The start of the text holds the option's own failure line and then the years lost in
      // words; the end is compared separately, so the wording between them stays free.
      EXPECT_EQ(text.rfind("败。\n此败折寿八年——", 0), 0u) << text;
      const std::string end(c.tail);
      ASSERT_GE(text.size(), end.size());
      EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
      // Recovery is owed in the qi stage, where the character remains after the failed foundation
      // attempt.
      EXPECT_EQ(life.events.recovery_pending, "qi");
      EXPECT_EQ(life.state.yize().get_breakthrough_failures_by_target("foundation"), 1);
    }
    EXPECT_TRUE(failed_once) << c.lifespan_before;
  }
}

// The category is already held through sect_bestowal. Finishing another chain of the same category
// queues its ceremony and gives its tag, but the first assist keeps its place, name and variant.
TEST(AssistChains, ACompletedChainQueuesItsCeremonyButRegistersNothingTwice) {
  GateLife life(1);
  life.events.qi_state["assists"] = Json::array({"foundation_pill"});
  life.events.qi_state["assist_names"] = Json{{"foundation_pill", "宗门赐丹"}};
  life.events.qi_state["assist_variants"] = Json{{"foundation_pill", "sect_bestowal"}};
  // Places an opening card directly in chain slot 1, so the next request continues that chain and
  // does not need to draw it.
  life.events.chain(1).set_event("event:v19.qi.found_open.ruined_furnace");
  const Json shown = life.next();
  ASSERT_EQ(kind_of(shown), "qi_chain");
  EXPECT_EQ(test::card_of(shown)["id"], "event:v19.qi.found_open.ruined_furnace");
  EXPECT_EQ(test::card_of(shown)["choices"].size(), 2u) << "the card itself, not a result wrapped twice";
  life.answer(0);
  const char* final_id = "event:v19.qi.found_assist.ruined_furnace";
  EXPECT_EQ(life.events.qi_state["pending_foundation_finals"], Json::array({final_id}));
  EXPECT_EQ(life.events.qi_state["assists"], Json::array({"foundation_pill"}));
  EXPECT_EQ(life.events.qi_state["assist_variants"]["foundation_pill"], "sect_bestowal");
  // The slot is emptied and cools down, so the finished chain does not show again from it.
  EXPECT_EQ(life.events.chain(1).event_id(), "");
  EXPECT_TRUE(life.events.chain(1).cooling());
  EXPECT_FALSE(life.events.played_ids.has(final_id)) << "the final waits as a ceremony";
  EXPECT_TRUE(life.state.has_tag("残炉遗丹"));

  // A new category registers at once and shows in the character's view.
  GateLife fresh(1);
  fresh.events.chain(1).set_event("event:v19.qi.found_open.rented_cave");
  ASSERT_EQ(kind_of(fresh.next()), "qi_chain");
  fresh.answer(0);
  EXPECT_EQ(fresh.events.qi_state["assists"], Json::array({"spirit_vein"}));
  EXPECT_EQ(fresh.events.qi_state["assist_names"]["spirit_vein"], "租借灵穴");
  EXPECT_EQ(fresh.record()["pending_assist_view"]["foundation"]["assists"], Json::array({"spirit_vein"}));
  // Leaving the chain ends it without an assist.
  GateLife left(1);
  left.events.chain(1).set_event("event:v19.qi.found_open.rented_cave");
  ASSERT_EQ(kind_of(left.next()), "qi_chain");
  left.answer(1);
  EXPECT_EQ(json::array_ref(left.events.qi_state, "assists"), Json::array());
  EXPECT_EQ(json::array_ref(left.events.qi_state, "pending_foundation_finals"), Json::array());
}

// Committing with assists queued holds the roll back. The choice returns the gate's confirm line,
// both ceremonies play in queue order, and then the roll settles and consumes both assists.
TEST(AssistChains, CeremoniesPlayInQueueOrderThenTheRollAndTheSentinelIsClearedAfter) {
  GateLife life(1);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.events.breakthrough_pending = true;
  life.events.qi_state["breakthrough_gap"] = true;
  set_two_assists(life.events);
  hold_talisman(life.state);
  ASSERT_EQ(kind_of(life.next()), "breakthrough");
  const Json committed = life.answer(0);
  const Json gate = BreakthroughEvent::get_breakthrough_target("foundation");
  const Json& confirms = gate["confirm_text_variants"];
  EXPECT_NE(std::find(confirms.begin(), confirms.end(), committed["result_text"]), confirms.end())
      << committed["result_text"];
  // The chosen posture has to outlast the ceremonies, as the roll that follows them is made for
  // this option.
  EXPECT_EQ(life.events.pending_breakthrough_roll["option_id"], "steady");

  std::vector<std::string> shown_ids;
  for (int i = 0; i < 2; ++i) {
    const Json ceremony = life.next();
    ASSERT_EQ(kind_of(ceremony), "assist_ceremony");
    EXPECT_EQ(test::card_of(ceremony)["silent"], true);
    // The shown card is of kind assist_ceremony, while the scheduler records it as qi_chain. Code
    // that looks at current_kind must expect the latter during a ceremony.
    EXPECT_EQ(life.scheduler.current_kind, "qi_chain");
    shown_ids.push_back(json::get_string(test::card_of(ceremony), "id"));
    life.answer(0);
  }
  EXPECT_EQ(shown_ids, (std::vector<std::string>{PILL_FINAL, CAVE_FINAL}));
  // After the last ceremony the slot still holds the sentinel in place of a real event id. It
  // stays there through the roll.
  EXPECT_EQ(life.events.chain(1).event_id(), EventScheduler::FOUNDATION_CEREMONY_SENTINEL);
  EXPECT_EQ(life.events.qi_state["pending_foundation_finals"], Json::array());

  const Json roll = life.next();
  ASSERT_EQ(kind_of(roll), "breakthrough_roll");
  EXPECT_EQ(test::card_of(roll)["silent"], true);
  EXPECT_EQ(test::card_of(roll)["title"], "筑基之关");
  const Json landed = life.answer(0);
  EXPECT_EQ(landed["success"], true);
  EXPECT_EQ(life.state.get_realm_index(), 2);
  EXPECT_EQ(json::array_ref(life.events.qi_state, "assists"), Json::array());
  EXPECT_EQ(life.state.gate_assists().get_consumed_assists().size(), 2u);

  // Called for its effect alone: this request walks the chain rows again and clears the sentinel,
  // whatever card it returns.
  life.next();
  EXPECT_NE(life.events.chain(1).event_id(), EventScheduler::FOUNDATION_CEREMONY_SENTINEL)
      << "the next walk past the qi row frees the slot";
}

// Plays the same path through Services and EventRuntime instead of the GateLife fixture, from a
// start request to the new realm, and checks the order of cards as well as the consumed assists
// and the reveal.
TEST(BreakthroughLife, AHeavenChosenLifeReachesTheFoundationCardAndItsCeremoniesThroughTheServices) {
  // Declared before the services so that it is destroyed after them; the data directory must exist
  // for as long as they may use it.
  test::TempDir data;
  LogCapture quiet;
  EventPool::reset_for_tests();
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  seed_global_rng(11);
  const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", "宗门天骄"}});
  ASSERT_TRUE(json::get_bool(request, "ok"));
  ASSERT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
  ASSERT_TRUE(state.is_dao_initiated());
  ASSERT_EQ(state.get_realm_index(), 1);

  EventRuntime runtime(state);
  runtime.initialize();
  runtime.begin_run();
  state.get_character_ref()["stats"]["cultivation"] =
      NumericModel::get_transition_cultivation_threshold(1, true);
  // Enough years for the turns the loop may take, so the life does not run out before the gate is
  // reached.
  state.get_character_ref()["stats"]["lifespan"] = 300;
  set_two_assists(runtime.event_state());
  hold_talisman(state);

  std::vector<std::string> after_card;
  bool committed = false;
  // Ends on the realm change or after 80 turns, so a gate that fails to appear gives a failed
  // assertion and not an endless loop.
  for (int turn = 0; turn < 80 && state.get_realm_index() == 1; ++turn) {
    const Json next = runtime.get_next_presentation();
    ASSERT_EQ(next["status"], "event_ready") << turn;
    const std::string kind = kind_of(next);
    // The kind is noted before committed is set further down, so the gate's own card is left out
    // and the list starts with the card after it.
    if (committed) after_card.push_back(kind);
    // Other cards are answered with their first option; the gate alone is searched for steady,
    // whose position is not assumed.
    std::int64_t index = 0;
    if (kind == "breakthrough") {
      index = GateLife::option_index(test::card_of(next), "steady");
      ASSERT_GE(index, 0);
      committed = true;
    }
    runtime.resolve_choice(index);
    // Ordinary cards may cost cultivation; keep the gate in reach.
    if (!committed)
      state.get_character_ref()["stats"]["cultivation"] =
          std::max(state.get_stat("cultivation"), NumericModel::get_transition_cultivation_threshold(1, true));
  }
  ASSERT_TRUE(committed);
  // An exact match also shows that no ordinary card slipped in between the commitment and the
  // roll.
  EXPECT_EQ(after_card, (std::vector<std::string>{"assist_ceremony", "assist_ceremony", "breakthrough_roll"}));
  EXPECT_EQ(state.get_realm_index(), 2);
  const EventState& events = runtime.event_state();
  ASSERT_TRUE(events.breakthrough_tiers.contains("foundation"));
  // The shipped tuning lists no tiers, so the gate's built-in one is reached.
  EXPECT_EQ(events.breakthrough_tiers["foundation"], "mortal");
  EXPECT_EQ(json::array_ref(events.qi_state, "assists"), Json::array());
  const Json consumed = state.gate_assists().get_consumed_assists();
  ASSERT_EQ(consumed.size(), 2u);
  EXPECT_EQ(consumed[0]["name"], "宗门赐丹");
  EXPECT_EQ(consumed[1]["name"], "租借灵穴");
  const Json reveal = state.breakthroughs().peek_breakthrough_reveal();
  EXPECT_EQ(reveal["outcome"], "success");
  EXPECT_EQ(reveal["realm_index"], 2);
  EXPECT_FALSE(json::get_string(reveal, "line").empty()) << "the reveal table gives the ceremony its line";
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The first request while the gate is due shows a pool card and sets breakthrough_gap, leaving the
// pending flag in place. The second request finds the gap already taken and brings the gate's
// card.
TEST(BreakthroughQueue, OnePoolCardComesBetweenTheDueMomentAndTheCardOncePerCycle) {
  test::GateLife life(1);
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  life.events.breakthrough_pending = true;
  const Json gap = life.next();
  EXPECT_NE(test::kind_of(gap), "breakthrough");
  EXPECT_EQ(life.events.qi_state["breakthrough_gap"], true);
  EXPECT_TRUE(life.events.breakthrough_pending) << "the card still waits";
  const Json card = life.next();
  EXPECT_EQ(test::kind_of(card), "breakthrough");
}

// Five years remain and the failure costs eight, so the life ends inside the settlement. The
// outcome then carries the first death text and an ending, and the reveal reads death.
TEST(BreakthroughSettlement, AFailureThatTakesTheLastYearsEndsTheLifeAtTheGate) {
  test::GateTuning tuning(R"({"breakthrough": {"target_failure_params": {"foundation": {"steady":
      {"failure_lifespan": 8, "failure_inner_demon": 1, "failure_cultivation_retention": 0.5}}}}})");
  bool died = false;
  // As the result depends on the draw, seeds are tried until one fails; the check after the loop
  // makes sure that a death was really seen.
  for (std::uint64_t seed = 1; seed <= 40 && !died; ++seed) {
    test::GateLife life(1, Json{{"lifespan", 5}, {"inner_demon", 400}});
    life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
    life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "steady"}};
    seed_global_rng(seed);
    const Json outcome = life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
    if (outcome["success"] == true) continue;
    died = true;
    EXPECT_FALSE(life.state.is_game_active());
    EXPECT_EQ(outcome["result_text"], EventSettlement::BREAKTHROUGH_DEATH_TEXTS[0].second);
    EXPECT_TRUE(outcome.contains("ending"));
    EXPECT_EQ(life.events.recovery_pending, "") << "no recovery is owed to the dead";
    EXPECT_EQ(life.state.breakthroughs().peek_breakthrough_reveal()["outcome"], "death");
  }
  EXPECT_TRUE(died);
}

// A win by burn_life adds its own tag on top of the ordinary advance to realm 2.
TEST(BreakthroughSettlement, ALastStandThatWinsLeavesItsMark) {
  test::GateLife life(1, Json{{"lifespan", 100}});
  life.state.get_character_ref()["stats"]["cultivation"] = life.threshold();
  // The talisman turns a failed draw, so the win holds without fixing a seed or looping.
  ASSERT_TRUE(life.state.add_possession("破境护符", "relics", "purple", PossessionDefinitions::BREAKTHROUGH_TALISMAN));
  life.events.pending_breakthrough_roll = Json{{"target", "foundation"}, {"option_id", "burn_life"}};
  const Json outcome = life.settlement._finish_breakthrough_roll(life.events, life.pools, life.scheduler);
  ASSERT_EQ(outcome["success"], true);
  EXPECT_TRUE(life.state.has_tag("燃寿破境"));
  EXPECT_EQ(life.state.get_realm_index(), 2);
}

}  // namespace
}  // namespace xianlu
