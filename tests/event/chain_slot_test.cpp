#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "event/event_state.h"
#include "support/flow_turn.h"
#include "support/services_life.h"

namespace xianlu {
namespace {

constexpr const char* CHAIN_KEYS[] = {"chain_event_id", "chain_due_for",  "chain_due_age",
                                      "chain_latest_age", "chain_cooldown", "chain_cooldown_beats"};
constexpr const char* REALM_KEYS[] = {"mortal_state", "qi_state", "fd_state", "gc_state", "ys_state", "st_state"};

// The chain members a saved realm record holds, as one record.
Json chain_members(const Json& record) {
  Json out = Json::object();
  for (const char* key : CHAIN_KEYS)
    if (const Json* v = json::find(record, key)) out[key] = *v;
  return out;
}

// The save is made from the slots: a new life's records hold what they always
// held (an empty slot and no cooldown above the mortal realm, nothing below),
// each write shows in the saved record with its own type and nothing else
// does, and a save read back gives the same slots and the same records.
TEST(ChainSlot, TheSavedRecordHoldsWhatWasWrittenAndComesBackTheSame) {
  struct Case {
    const char* name;
    int realm;
    std::function<void(ChainSlot&)> write;
    Json saved;  // the chain members of the saved record
  };
  const Json fresh = {{"chain_event_id", ""}, {"chain_cooldown", false}};
  const std::vector<Case> cases = {
      {"a new life's mortal record", 0, [](ChainSlot&) {}, Json::object()},
      {"a new life's qi record", 1, [](ChainSlot&) {}, fresh},
      {"a new life's top record", 5, [](ChainSlot&) {}, fresh},
      {"armed", 3, [](ChainSlot& s) { s.set_event("event:x"); },
       {{"chain_event_id", "event:x"}, {"chain_cooldown", false}}},
      {"a follow-up with a promised time", 2, [](ChainSlot& s) { s.set_due("event:y", 41, 44); },
       {{"chain_event_id", "event:y"},
        {"chain_due_for", "event:y"},
        {"chain_due_age", 41},
        {"chain_latest_age", 44},
        {"chain_cooldown", false}}},
      {"the answer's own follow-up drops the wait but keeps the latest age", 2,
       [](ChainSlot& s) {
         s.set_due("event:y", 41, 44);
         s.set_due_without_wait("event:z");
       },
       {{"chain_event_id", "event:z"},
        {"chain_due_for", "event:z"},
        {"chain_latest_age", 44},
        {"chain_cooldown", false}}},
      {"a cooldown counting beats", 1,
       [](ChainSlot& s) {
         s.set_cooldown(true);
         s.set_cooldown_beats(2);
       },
       {{"chain_event_id", ""}, {"chain_cooldown", true}, {"chain_cooldown_beats", 2}}},
      {"a gearing card in the mortal record", 0, [](ChainSlot& s) { s.set_event("event:m"); },
       {{"chain_event_id", "event:m"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventState s = EventState::for_new_life();
    c.write(s.chain(c.realm));
    const Json saved = s.get_save_data();
    const Json& record = saved.at(REALM_KEYS[c.realm]);
    EXPECT_EQ(chain_members(record).dump(), c.saved.dump());
    // The record itself never holds them: the slot is the one truth.
    EXPECT_TRUE(chain_members(*s.realm_state(c.realm)).empty());

    EventState back;
    back.restore_from_save_data(Json::parse(saved.dump()));
    EXPECT_TRUE(back.chain(c.realm) == s.chain(c.realm));
    EXPECT_TRUE(chain_members(*back.realm_state(c.realm)).empty());
    EXPECT_EQ(chain_members(back.get_save_data().at(REALM_KEYS[c.realm])).dump(), c.saved.dump());
  }
}

// A saved slot is read as its readers always read it: a text that is no
// text is empty, a number that is no number is zero, a flag that is no flag
// is down; and a follow-up waits only while its due age is ahead.
TEST(ChainSlot, ASavedSlotReadsAsItsReadersReadIt) {
  Json record = {{"chain_event_id", 7},         {"chain_due_for", "event:a"}, {"chain_due_age", "soon"},
                 {"chain_cooldown", "yes"},     {"chain_cooldown_beats", 2.9}, {"sect_tier", "inner"}};
  const ChainSlot odd = ChainSlot::take_from(record);
  EXPECT_EQ(odd.event_id(), "");
  EXPECT_FALSE(odd.armed());
  EXPECT_EQ(odd.due_for(), "event:a");
  EXPECT_FALSE(odd.cooling());
  EXPECT_EQ(odd.cooldown_beats(), 2);
  EXPECT_EQ(record, (Json{{"sect_tier", "inner"}})) << "only the chain members leave the record";

  struct Wait {
    const char* name;
    Json saved;
    std::int64_t age;
    bool waits;
  };
  const std::vector<Wait> waits = {
      {"before its due age", {{"chain_event_id", "event:a"}, {"chain_due_for", "event:a"}, {"chain_due_age", 30}}, 29,
       true},
      {"at its due age", {{"chain_event_id", "event:a"}, {"chain_due_for", "event:a"}, {"chain_due_age", 30}}, 30,
       false},
      {"another card holds the slot",
       {{"chain_event_id", "event:b"}, {"chain_due_for", "event:a"}, {"chain_due_age", 30}}, 29, false},
      {"no due age", {{"chain_event_id", "event:a"}, {"chain_due_for", "event:a"}}, 29, false},
      {"an empty slot", {{"chain_event_id", ""}, {"chain_due_for", ""}, {"chain_due_age", 30}}, 29, false},
  };
  for (const Wait& w : waits) {
    Json saved = w.saved;
    EXPECT_EQ(ChainSlot::take_from(saved).waits_at(w.age), w.waits) << w.name;
  }
}

// A realm without a slot takes writes and drops them, as a realm without a
// record does: the next hand-out is empty and no realm's slot moved.
TEST(ChainSlot, ARealmOutsideTheSixDropsWhatIsWritten) {
  EventState s = EventState::for_new_life();
  const EventState before = s;
  for (int outside : {-1, 6}) {
    s.chain(outside).set_due("event:x", 50, 60);
    EXPECT_FALSE(s.chain(outside).armed()) << outside;
  }
  for (int r = 0; r < 6; ++r) EXPECT_TRUE(s.chain(r) == before.chain(r)) << r;
}

// Lives of every origin played card by card: no writer puts a chain member
// into a realm record behind the slot's back, and a life saved and read back
// at any card has the same slots.
TEST(ChainSlot, PlayedLivesKeepTheSlotsOutOfTheRecordsAndThroughTheSave) {
  const char* origins[] = {"hanmen",         "rural",          "clan_branch",     "exile_people",
                           "royal_orphan",   "medicine_child", "daoist_disciple", "sect_heaven_chosen"};
  bool armed_above_qi = false;
  bool due_written = false;
  for (std::uint64_t seed : {3u, 11u}) {
    for (const char* origin : origins) {
      SCOPED_TRACE(std::string(origin) + " seed " + std::to_string(seed));
      test::ServicesLife life(origin, seed);
      ASSERT_TRUE(life.started);
      life.begin();
      Rng chooser(seed);
      EventState& events = life.flow.runtime().event_state();
      for (int card = 0; card < 600 && life.state.is_game_active(); ++card) {
        if (!test::play_one_card(life.flow, chooser)) break;
        for (int r = 0; r < 6; ++r) {
          ASSERT_TRUE(chain_members(*events.realm_state(r)).empty()) << REALM_KEYS[r] << " at card " << card;
          armed_above_qi = armed_above_qi || (r >= 2 && events.chain(r).armed());
        }
        const Json saved = events.get_save_data();
        due_written = due_written || saved.dump().find("chain_due_age") != std::string::npos;
        EventState back;
        back.restore_from_save_data(saved);
        for (int r = 0; r < 6; ++r) ASSERT_TRUE(back.chain(r) == events.chain(r)) << REALM_KEYS[r] << " at card " << card;
      }
    }
  }
  // The lives reached the writers that matter.
  EXPECT_TRUE(armed_above_qi);
  EXPECT_TRUE(due_written);
}

}  // namespace
}  // namespace xianlu
