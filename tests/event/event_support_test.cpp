/*
 * Checks seeded text rolls, the event ledger, beat containers and timed effects against small JSON
 * records built in memory. The last three keep their state inside the character record they are
 * handed, so the tests read the written keys as well as the return values. The text roller keeps
 * its seed and last roll between static calls instead, so its test resets it at both ends.
 * Containers also need a run to age, which FakeRun supplies by adding up the years it is told to
 * pass.
 */
#include <gtest/gtest.h>

#include "core/text_variant.h"
#include "data/timed_effects.h"
#include "event/sequence_containers.h"
#include "state/event_ledger.h"

namespace xianlu {
namespace {

TEST(TextVariantRng, RollsAndReseed) {
  TextVariantRng::reset_for_tests();
  EXPECT_EQ(TextVariantRng::last_roll(), -1);
  TextVariantRng::reseed(5);
  // A second generator on the same seed replays the roller's stream, so the test can tell how many
  // numbers each roll consumed.
  Rng probe(5);
  EXPECT_EQ(TextVariantRng::roll_index(0), 0);  // draws nothing
  EXPECT_EQ(TextVariantRng::last_roll(), 0);
  EXPECT_EQ(TextVariantRng::roll_index(1), 0);  // draws one
  // Discards the number that roll_index(1) used up although its result could only be 0; without
  // this the probe would be one draw behind for the roll over 7.
  probe.next_u32();
  EXPECT_EQ(TextVariantRng::roll_index(7), static_cast<int>(probe.next_u32() % 7));

  std::vector<int> sizes{3, 5, 2, 9, 4}, first, second;
  TextVariantRng::reseed(42);
  for (int n : sizes) first.push_back(TextVariantRng::roll_index(n));
  TextVariantRng::reseed(42);
  for (int n : sizes) second.push_back(TextVariantRng::roll_index(n));
  EXPECT_EQ(first, second);
  EXPECT_EQ(TextVariantRng::last_roll(), second.back());
  TextVariantRng::reset_for_tests();
}

TEST(EventLedger, UidsNumberPossessionsOnce) {
  Json c = Json::object();
  EXPECT_EQ(EventLedger::next_uid(c), 1);
  EXPECT_EQ(c["ledger_uid_next"], 2);

  // The counter stands at 4, so the first entry takes 4, the second keeps its 9, and the third
  // takes 5: a uid already present is neither renumbered nor counted.
  Json restored = {{"possessions", {{{"name", "甲"}}, {{"name", "乙"}, {"uid", 9}}, {{"name", "丙"}}}},
                   {"ledger_uid_next", 4}};
  EventLedger::ensure_possession_uids(restored);
  EXPECT_EQ(restored["possessions"][0]["uid"], 4);
  EXPECT_EQ(restored["possessions"][1]["uid"], 9);
  EXPECT_EQ(restored["possessions"][2]["uid"], 5);
  EXPECT_TRUE(restored["ledger"].is_array());

  // An old save without the counter: numbering it adds a key to the record
  // while the possessions are being walked.
  Json old_save = {{"possessions", {{{"name", "甲"}}, {{"name", "乙"}}}}, {"age", 30}};
  EventLedger::ensure_possession_uids(old_save);
  EXPECT_EQ(old_save["possessions"][0]["uid"], 1);
  EXPECT_EQ(old_save["possessions"][1]["uid"], 2);
  EXPECT_EQ(old_save["ledger_uid_next"], 3);
  EXPECT_EQ(old_save["age"], 30);
}

TEST(EventLedger, QueryOrdersBuiltAndStoredRows) {
  Json c = {{"history", {{{"age", 16}, {"chips", {{{"kind", "stat"}}}}}, {{"age", 18}}}}};
  Json log = Json::array({Json{{"event_id", "e1"}, {"choice_index", 1}, {"age", 17}}, Json::object()});
  EventLedger::append(c, {{"type", "arc"}});
  // Adds a stored row of type fateful that points at history index 0. It is the second append, so
  // its seq is 1, counting from 0.
  EventLedger::mark_fateful(c, 0, 3);
  EventLedger::append(c, {{"type", "fateful"}, {"stakes", 1}});
  EXPECT_EQ(EventLedger::size(c), 3);

  Json fateful = EventLedger::query(c, log, Json::array({"fateful"}));
  ASSERT_EQ(fateful.size(), 2u);
  EXPECT_EQ(fateful[0]["seq"], 1);
  EXPECT_EQ(fateful[0]["ref"]["idx"], 0);
  EXPECT_EQ(fateful[1]["seq"], 2);

  // An empty type list means no filter, so rows built from history and the choice log appear
  // beside the stored ones.
  Json all = EventLedger::query(c, log, Json::array());
  ASSERT_EQ(all.size(), 6u);  // 2 history, 1 choice (the empty one skipped), 3 stored
  EXPECT_EQ(all[0]["year"], 18);  // history newest first
  EXPECT_EQ(all[1]["chip_kinds"], Json::array({"stat"}));
  EXPECT_EQ(all[2]["event_id"], "e1");
  EXPECT_EQ(all[3]["type"], "arc");
  EXPECT_EQ(EventLedger::size(Json::object()), 0);
}

TEST(EventLedger, AppendCopiesAnEntryTakenFromTheSameRecord) {
  // Creating the ledger adds a key to the record, which moves its members:
  // an entry read from the record itself must be copied before that.
  Json c = {{"history", {{{"type", "arc"}, {"note", "拜入山门"}}}}, {"age", 20}};
  EventLedger::append(c, c["history"][0]);
  ASSERT_EQ(EventLedger::size(c), 1);
  EXPECT_EQ(c["ledger"][0], (Json{{"type", "arc"}, {"note", "拜入山门"}, {"seq", 0}}));
  EXPECT_EQ(c["history"][0]["note"], "拜入山门");
}

// gs() returns a reference into this character, so the run must outlive the record the test works
// on.
struct FakeRun : ContainerRunView {
  Json character = Json::object();
  std::int64_t world = 0, own = 0;
  Json& get_character_ref() override { return character; }
  void advance_years(std::int64_t w, std::int64_t o) override {
    world += w;
    own += o;
  }
};

TEST(SequenceContainer, BeatsAdvanceWithDilation) {
  FakeRun run;
  Json& c = SequenceContainer::gs(run);
  EXPECT_TRUE(SequenceContainer::current_beat(c).empty());
  EXPECT_TRUE(c["containers"].is_array());  // created on first access

  // The second beat has no years key and counts as 0 years.
  Json beats = Json::array({Json{{"event", {{"id", "b1"}}}, {"years", 3}}, Json{{"event", {{"id", "b2"}}}}});
  SequenceContainer::create(c, "trip", "journey", beats, 1.5);
  EXPECT_EQ(SequenceContainer::timeline_owner(c)["kind"], "none");
  ASSERT_TRUE(SequenceContainer::activate_first(c));
  // One container is already active, so a second activation is refused.
  EXPECT_FALSE(SequenceContainer::activate_first(c));
  EXPECT_EQ(SequenceContainer::current_beat(c)["event"]["id"], "b1");
  EXPECT_EQ(SequenceContainer::timeline_owner(c), (Json{{"kind", "container"}, {"id", "active"}}));

  SequenceContainer::advance(c, run);
  // The life ages the beat's own 3 years while the world moves 3 * 1.5 = 4.5, which arrives as the
  // whole number 4.
  EXPECT_EQ(run.world, 4);
  EXPECT_EQ(run.own, 3);
  // Queued while the container is active; the alert stays on it after the last beat turns it done.
  SequenceContainer::queue_alert(c, "风起");
  SequenceContainer::advance(c, run);  // a beat of 0 years only moves the cursor
  EXPECT_EQ(run.own, 3);
  EXPECT_EQ(c["containers"][0]["state"], "done");
  EXPECT_EQ(c["containers"][0]["pending_alerts"], Json::array({"风起"}));
  EXPECT_TRUE(SequenceContainer::current_beat(c).empty());

  SequenceContainer::create(c, "b", "t", beats);
  SequenceContainer::activate_first(c);
  SequenceContainer::abort(c);
  EXPECT_EQ(c["containers"][1]["state"], "aborted");
}

TEST(TimedEffects, ModifiersTicksAndQuench) {
  Json c = Json::object();
  timed_effects::add(c, "buff", "fortune", 5, 31, "pill");
  timed_effects::add(c, "buff", "fortune", -2, 30, "curse", 7);
  timed_effects::add(c, "relic_quench", "combat_power", 0, 2, "relic", 7);
  timed_effects::add(c, "relic_quench", "combat_power", 0, 2, "relic", 8);
  // Modifiers on one axis add up: 5 - 2 = 3.
  EXPECT_EQ(timed_effects::axis_modifier(c, "fortune"), 3);
  EXPECT_EQ(timed_effects::axis_modifier(c, "lifespan"), 0);
  EXPECT_EQ(timed_effects::query(c, "relic_quench").size(), 2u);
  EXPECT_TRUE(timed_effects::is_quenched(c, 7, 2));
  // A quench still holds in its expiry year, 2, and is over in year 3.
  EXPECT_FALSE(timed_effects::is_quenched(c, 7, 3));

  // Source and ref must both match, so the quench of relic 8 goes and that of relic 7 stays.
  timed_effects::remove_by_ref(c, "relic", 8);
  EXPECT_EQ(timed_effects::query(c, "relic_quench").size(), 1u);

  c["timed_effects"].push_back("junk");
  timed_effects::tick(c, 30, 2);  // year 30 drops what expires in 30, keeps 31
  EXPECT_EQ(timed_effects::axis_modifier(c, "fortune"), 5);
  // Left are the pill's buff and the quench of relic 7; the string that is no effect object was
  // dropped by the tick too.
  EXPECT_EQ(c["timed_effects"].size(), 2u);
  // Quenches run on the last argument, not on the year 30: -1 leaves them alone, and 3 passes
  // their expiry of 2.
  timed_effects::tick(c, 30, -1);
  EXPECT_EQ(timed_effects::query(c, "relic_quench").size(), 1u);
  timed_effects::tick(c, 30, 3);
  EXPECT_TRUE(timed_effects::query(c, "relic_quench").empty());
}

}  // namespace
}  // namespace xianlu
