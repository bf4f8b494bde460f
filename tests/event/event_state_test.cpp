/*
 * Pins how EventState builds, resets, saves and restores its data, how PlayedIds keeps ids in
 * first-played order, and how assists are read, written and consumed per breakthrough target.
 * Construction, reset() and restore_from_save_data() leave different sets of keys behind, so
 * several tests check which keys are present as well as their values. Saved data passes through
 * get_save_data() into Json and back, while the filler counters stay out of it. Assist containers
 * are pointers, either into the live sub-states or to detached empties, and the tests write
 * through them to tell the two apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "event/event_state.h"

namespace xianlu {
namespace {

// The complete top level of a save. A field added to or dropped from get_save_data() has to be
// changed here and in the count of 39 below.
const std::set<std::string> kSavedKeys = {
    "played_ids", "fate_state", "breakthrough_pending", "pending_breakthrough_roll",
    "breakthrough_chance_delta", "realm_turn_count", "last_seen_realm", "ending_epilogue_done",
    "demon_warning_done", "demon_trials_used", "demon_filler_counts", "demon_advance_asked",
    "mortal_heart_fired", "recovery_pending", "recovery_last_kind", "recovery_last_silent",
    "recovery_last_choice", "ripple_pending", "ripple_remaining", "ripple_seen_ids", "ripple_queue",
    "breakthrough_tiers", "first_whisper_queue", "first_whisper_last_count", "daoist_intercept",
    "skill_practice_counter", "skill_practice_threshold", "post_dao_event_count", "name_echo_count",
    "mortal_state", "qi_state", "fd_state", "gc_state", "ys_state", "st_state", "fellow_state",
    "tree_states", "gearing_state", "lifespan_stage"};

TEST(EventState, SaveDataHasExactlyTheSavedFields) {
  EventState s;
  s.reset();
  Json saved = s.get_save_data();
  std::set<std::string> keys;
  for (const auto& [k, v] : saved.items()) keys.insert(k);
  // Set equality fails on an extra key as well as on a missing one.
  EXPECT_EQ(keys, kSavedKeys);
  EXPECT_EQ(keys.size(), 39u);
  EXPECT_FALSE(saved.contains("filler_years_seq"));
}

TEST(EventState, ResetLeavesOutUndeclaredResetKeysAndKeepsCarriedFields) {
  EventState s;
  // Each value differs from its default, so a field that reset() carries over can be told from one
  // it clears.
  s.fellow_state["score"] = 5;
  s.demon_advance_asked = true;
  s.first_whisper_last_count = 12;
  s.breakthrough_pending = true;
  s.gc_state["spouse_line"] = "joy";
  s.reset();
  // contains() is used because operator[] on a mutable Json object would insert the missing key as
  // null.
  EXPECT_FALSE(s.gc_state.contains("sect_ceremony_pending"));
  EXPECT_FALSE(s.gc_state.contains("spouse_line"));
  EXPECT_FALSE(s.mortal_state.contains("fallback_shown"));
  // These three survive reset(), so resetting a used state does not give the same result as
  // resetting a newly built one.
  EXPECT_EQ(s.fellow_state["score"], 5);
  EXPECT_TRUE(s.demon_advance_asked);
  EXPECT_EQ(s.first_whisper_last_count, 12);
  EXPECT_FALSE(s.breakthrough_pending);
  // Construction has every declared key with a default.
  EventState fresh;
  EXPECT_EQ(fresh.gc_state["sect_ceremony_pending"], 0);
  EXPECT_EQ(fresh.gc_state["spouse_line"], "");
  EXPECT_FALSE(fresh.qi_state.contains("delay_count"));
}

TEST(EventState, ANewLifesStateIsABuiltStateReset) {
  EventState reset;
  reset.reset();
  const EventState fresh = EventState::for_new_life();
  // Comparing the dumped text makes key order count. The next check reads filler_years_last_beat
  // directly because it is not among the saved keys.
  EXPECT_EQ(fresh.get_save_data().dump(), reset.get_save_data().dump());  // same keys, same order
  EXPECT_EQ(fresh.filler_years_last_beat, reset.filler_years_last_beat);
  EXPECT_FALSE(fresh.gc_state.contains("sect_ceremony_pending"));
}

TEST(EventState, RestoreConvertsTextKeysAndMistypedFields) {
  EventState s;
  // Each entry breaks in its own way. In demon_trials_used, "3" becomes the integer key 3, "x" is
  // dropped because it is no number, and "4" is dropped because its value is text. 7.9 is cut to
  // 7, not rounded to 8, and "yes" does not count as true.
  Json data = {{"demon_trials_used", {{"3", 2}, {"x", 1}, {"4", "bad"}}},
               {"realm_turn_count", 7.9},
               {"breakthrough_pending", "yes"},
               {"ripple_queue", "not a list"},
               {"recovery_pending", 5}};
  s.restore_from_save_data(data);
  ASSERT_EQ(s.demon_trials_used.size(), 1u);
  EXPECT_EQ(s.demon_trials_used.at(3), 2);
  EXPECT_EQ(s.realm_turn_count, 7);
  EXPECT_FALSE(s.breakthrough_pending);
  EXPECT_TRUE(s.ripple_queue.is_array());
  EXPECT_EQ(s.recovery_pending, "");
  s.restore_from_save_data(Json("garbage"));  // never crashes
  // The entry 3 -> 2 from the first restore is gone: input that is not an object still replaces
  // the old contents with empty ones.
  EXPECT_TRUE(s.demon_trials_used.empty());
}

TEST(EventState, FellowAndRealmFillIns) {
  EventState s;
  s.restore_from_save_data(Json::object());
  EXPECT_EQ(s.fellow_state, EventState::default_fellow_state());
  EXPECT_EQ(s.fellow_state["nature_idx"], 0);
  EXPECT_EQ(s.fellow_state["gag_names"], Json::array());

  // Partly filled records: stored values and unknown keys such as "custom" must be kept, while
  // only certain missing keys get a default.
  Json data = {{"fellow_state", {{"score", 4}, {"custom", "kept"}}},
               {"qi_state", {{"sect_joined", true}}},
               {"fd_state", {{"entered_fd", true}}},
               {"st_state", Json::object()}};
  s.restore_from_save_data(data);
  EXPECT_EQ(s.fellow_state["score"], 4);
  EXPECT_EQ(s.fellow_state["custom"], "kept");
  EXPECT_EQ(s.fellow_state["last_fire_age"], -99);
  EXPECT_FALSE(s.qi_state.contains("entered_qi"));  // a dictionary without it stays without
  // delay_count is filled in on restore although a newly constructed qi_state lacks it.
  EXPECT_EQ(s.qi_state["delay_count"], 0);
  EXPECT_FALSE(s.fd_state.contains("talent_beat_state"));
  EXPECT_TRUE(s.st_state["tribulation_chance_delta"].is_number_integer());

  // A number in place of the record takes the whole fallback, which includes entered_qi. The
  // record above, being a real object, was only topped up and did not gain that key.
  s.restore_from_save_data(Json{{"qi_state", 3}});
  EXPECT_EQ(s.qi_state["entered_qi"], false);  // the fallback names it
}

TEST(EventState, FillerCountersStartAgainAfterRestore) {
  EventState s;
  s.filler_years_seq = 4;
  s.filler_years_last_idx = 2;
  s.filler_years_last_beat = 9;
  EventState other;
  other.restore_from_save_data(s.get_save_data());
  // The values 4, 2 and 9 do not travel with the save, so the other state holds the starting
  // values 0, -1 and -100.
  EXPECT_EQ(other.filler_years_seq, 0);
  EXPECT_EQ(other.filler_years_last_idx, -1);
  EXPECT_EQ(other.filler_years_last_beat, -100);
}

TEST(EventState, RoundTripThroughTextKeepsEverything) {
  // Start from a restored life so the restore fill-ins are already present.
  EventState s;
  // Without this, the restored copy would gain keys such as delay_count that the saved one lacks,
  // and the content comparison would fail.
  s.restore_from_save_data(Json::object());
  // Added as c, a, b, so sorting by key would visibly change the order.
  for (const char* id : {"event:v19.qi.regular.c", "event:v19.qi.regular.a", "event:v19.qi.regular.b"})
    s.played_ids.add(id);
  s.breakthrough_pending = true;
  s.breakthrough_chance_delta = 0.15;
  s.demon_trials_used[3] = 2;
  s.ripple_queue.push_back("event:v19.ripple.x");
  s.pending_breakthrough_roll = {{"target", "foundation"}, {"option_id", "steady"}};
  s.qi_state["sect_joined"] = true;
  s.qi_state["drift_salt"] = 77;  // keys added at run time travel along
  s.assist_container_for_write("golden_core").assists->push_back("dan");
  s.tree_states["t1"] = {{"node", "n2"}};

  Json saved = s.get_save_data();
  // A store writes sorted keys: the first-played order must survive that.
  std::string text = saved.dump(1, '\t');
  // nlohmann::json sorts object keys, which plays the part of the store. The played order can
  // therefore not rest on key position and has to be carried in the saved values.
  nlohmann::json sorted = nlohmann::json::parse(text);
  EventState restored;
  restored.restore_from_save_data(Json::parse(sorted.dump()));
  // Key order is the store's business; the content must match exactly.
  EXPECT_EQ(nlohmann::json::parse(restored.get_save_data().dump()), nlohmann::json::parse(saved.dump()));
  EXPECT_EQ(restored.played_ids.keys(),
            (std::vector<std::string>{"event:v19.qi.regular.c", "event:v19.qi.regular.a",
                                      "event:v19.qi.regular.b"}));
}

TEST(EventState, OlderPlayedIdsWithTrueKeepFileOrder) {
  // A value of true holds no position, so the order of the keys in the text decides: b before a.
  PlayedIds ids = PlayedIds::from_json(Json::parse(R"({"b": true, "a": true})"));
  EXPECT_EQ(ids.keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(ids.has("a"));
  // Adding an id that is already present leaves the size at 2.
  ids.add("a");
  EXPECT_EQ(ids.size(), 2u);
}

// The index grows under the ids; every id stays found, by either form of
// has(), a repeat is not added twice, and a cleared set forgets them all.
TEST(EventState, PlayedIdsStayFoundAsTheSetGrowsAndAreForgottenWhenCleared) {
  PlayedIds ids;
  std::vector<std::string> added;
  for (int i = 0; i < 300; ++i) {
    added.push_back("event:v19.qi.regular." + std::to_string(i));
    ids.add(added.back());
    // Repeats the first id at every size from 1 to 300, so duplicate detection is tried throughout
    // the growth.
    ids.add(added.front());
  }
  EXPECT_EQ(ids.keys(), added);
  for (const std::string& id : added) {
    EXPECT_TRUE(ids.has(id)) << id;
    // The form taking a ready-made hash must agree with the plain one when given hash_of() of the
    // same id.
    EXPECT_TRUE(ids.has(id, PlayedIds::hash_of(id))) << id;
  }
  // Near misses: the empty string, one past the last number, the bare prefix, and a real id with a
  // trailing space.
  for (const char* absent : {"", "event:v19.qi.regular.300", "event:v19.qi.regular.", "event:v19.qi.regular.1 "})
    EXPECT_FALSE(ids.has(absent)) << absent;

  ids.clear();
  EXPECT_TRUE(ids.empty());
  EXPECT_FALSE(ids.has(added.front()));
  // Adding after clear() shows that old index entries neither hide the new id nor bring back the
  // earlier ones.
  ids.add(added.back());
  EXPECT_EQ(ids.keys(), std::vector<std::string>{added.back()});
  EXPECT_TRUE(ids.has(added.back()));
  EXPECT_FALSE(ids.has(added.front()));
}

TEST(EventState, AssistContainers) {
  EventState s;
  s.reset();
  // Target "qi" has no assist containers, although state_for_target("qi") does return a sub-state.
  // Check valid before using the pointers.
  EXPECT_FALSE(s.assist_containers_for_target("qi").valid);
  EXPECT_FALSE(s.assist_container_for_write("qi").valid);

  s.fd_state["core_assists"] = Json::array({"dan"});
  // Assists for a target sit in the sub-state of the realm before it, so golden_core reads
  // fd_state. The age -4 is raised to 0, and a category without a stored name yields "".
  auto consumed = s.consume_pending_assists_for_target("golden_core", -4);
  ASSERT_EQ(consumed.size(), 1u);
  EXPECT_EQ(consumed[0].to_json(),
            (Json{{"target", "golden_core"}, {"category", "dan"}, {"name", ""}, {"age", 0}}));
  EXPECT_TRUE(s.fd_state["core_assists"].empty());
  EXPECT_TRUE(s.fd_state["core_assist_names"].empty());
  EXPECT_TRUE(s.fd_state["core_assist_variants"].empty());
  // Consuming emptied the containers, so a second call finds nothing.
  EXPECT_TRUE(s.consume_pending_assists_for_target("golden_core", 30).empty());

  // Live containers: appending changes the state.
  s.assist_containers_for_target("foundation").assists->push_back("fu");
  EXPECT_EQ(s.qi_state["assists"], Json::array({"fu"}));

  // Write access repairs a wrong kind; read access never attaches a missing key.
  s.gc_state["assists"] = "oops";
  auto w = s.assist_container_for_write("nascent_soul");
  EXPECT_TRUE(w.assists->is_array());
  EXPECT_TRUE(s.gc_state["assists"].is_array());
  s.ys_state.erase("assist_names");
  // The write lands in a detached object, because assist_names was erased from ys_state.
  s.assist_containers_for_target("spirit_transformation").names->operator[]("x") = "y";
  EXPECT_FALSE(s.ys_state.contains("assist_names"));

  s.gc_state["assists"] = Json::array({"a", "b"});
  s.gc_state["assist_names"] = {{"b", "玄龟甲"}};
  // Results follow the list order, so "b" comes second and takes its name from assist_names by
  // category.
  auto two = s.consume_pending_assists_for_target("nascent_soul", 120);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].name, "玄龟甲");
  EXPECT_EQ(two[1].age, 120);
}

TEST(EventState, ReadContainersStandInForMissingOrMistypedKeys) {
  // The read view hands out containers a caller may append to: a key that is
  // missing or holds the wrong kind comes back as its own detached empty.
  struct Case {
    const char* what;
    const char* target;
    std::vector<const char*> erase;
    Json mistyped;  // key -> wrong-kind value
  };
  // A null in the last column marks the row whose whole sub-state is replaced by a string.
  const std::vector<Case> cases = {
      {"all three missing", "golden_core",
       {"core_assists", "core_assist_names", "core_assist_variants"}, Json::object()},
      {"names and variants missing", "nascent_soul", {"assist_names", "assist_variants"}, Json::object()},
      {"wrong kinds", "foundation", {},
       {{"assists", "oops"}, {"assist_names", 3}, {"assist_variants", Json::array()}}},
      {"sub-state not a record", "spirit_transformation", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventState s;
    s.reset();
    // A reference into the live state, so the edits below damage s itself; the copy in before
    // keeps the damaged form for comparison.
    Json& sub = *s.state_for_target(c.target);
    for (const char* k : c.erase) sub.erase(k);
    if (c.mistyped.is_null()) {
      sub = "broken";
    } else {
      for (const auto& [k, v] : c.mistyped.items()) sub[k] = v;
    }
    const Json before = sub;

    AssistContainers view = s.assist_containers_for_target(c.target);
    ASSERT_TRUE(view.valid);
    EXPECT_EQ(*view.assists, Json::array());
    EXPECT_EQ(*view.names, Json::object());
    EXPECT_EQ(*view.variants, Json::object());
    // Writing to all three shows they are separate: if names and variants shared one object, "v2"
    // would overwrite the name under "dan".
    view.assists->push_back("dan");
    (*view.names)["dan"] = "九转丹";
    (*view.variants)["dan"] = "v2";
    EXPECT_EQ(*view.assists, Json::array({"dan"}));
    EXPECT_EQ(*view.names, (Json{{"dan", "九转丹"}}));
    // Nothing attached to the state, nothing of it overwritten.
    if (c.mistyped.is_null()) {
      EXPECT_EQ(sub, before);
    }
    for (const char* k : c.erase) EXPECT_FALSE(sub.contains(k)) << k;
    // In the null row both loops have nothing to visit, so the comparison with before is what
    // covers it.
    for (const auto& [k, v] : c.mistyped.items()) EXPECT_EQ(sub[k], v) << k;
  }

  // Held assists with their names and variants missing still consume cleanly.
  EventState s;
  s.reset();
  s.fd_state["core_assists"] = Json::array({"dan", "fu"});
  s.fd_state.erase("core_assist_names");
  s.fd_state.erase("core_assist_variants");
  auto consumed = s.consume_pending_assists_for_target("golden_core", 40);
  ASSERT_EQ(consumed.size(), 2u);
  EXPECT_EQ(consumed[1].to_json(),
            (Json{{"target", "golden_core"}, {"category", "fu"}, {"name", ""}, {"age", 40}}));
  EXPECT_EQ(s.fd_state["core_assists"], Json::array());
}

TEST(EventState, SubStateLookups) {
  EventState s;
  // Comparing addresses proves that the lookups return the live members, not copies. An index or
  // name without a sub-state gives nullptr, which callers must check.
  EXPECT_EQ(s.realm_state(0), &s.mortal_state);
  EXPECT_EQ(s.realm_state(6), nullptr);
  EXPECT_EQ(s.state_for_stage("old"), &s.mortal_state);
  // Stage and target lookups differ for the same name: stage golden_core is gc_state, while
  // assists for target golden_core are kept in fd_state.
  EXPECT_EQ(s.state_for_stage("golden_core"), &s.gc_state);
  EXPECT_EQ(s.state_for_target("qi"), &s.mortal_state);
  EXPECT_EQ(s.state_for_target("spirit_transformation"), &s.ys_state);
  EXPECT_EQ(s.state_for_target("tribulation"), nullptr);
}

}  // namespace
}  // namespace xianlu
