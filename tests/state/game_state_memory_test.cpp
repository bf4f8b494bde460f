// Cross-run memory: breakthrough failures of the life, the yize stacks the
// profile keeps, the one-time gift, the red dot, and what a reset forgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/services.h"
#include "state/breakthrough_support.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

const Json kCharacter = {
    {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}};

// Runs each test on real Services over a temporary data directory, with a life already started.
// The order of the members matters: the directory must exist before Services takes its path, and
// the built-in tuning must come after Services. Destruction runs the other way round.
class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state().start_new_game(kCharacter);
    profile();  // a missing profile is written with its defaults on first read
  }
  GameState& state() { return services.game_state(); }
  SaveManager& saves() { return services.save_manager(); }
  // Hands back a copy. Tests edit it and pass it to store(), so a change to the copy alone reaches
  // neither the file nor the state.
  Json profile() { return saves().profile_store().get_user_profile(); }
  // A failed assertion here leaves only this helper, not the test that called it, though the test
  // is still marked as failed.
  void store(const Json& p) { ASSERT_TRUE(saves().profile_store().save_user_profile(p)); }
  // The file's write time tells a call that wrote nothing from one that wrote the same contents
  // again, which reading the profile could not.
  std::filesystem::file_time_type profile_written() {
    return std::filesystem::last_write_time(saves()._user_profile_path());
  }

  test::TempDir data;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  // Built-in tuning, after Services has pointed the content root at the repository.
  test::BreakthroughContent content;
};

// One failure is counted in three places: the profile's stacks, the life's count by target and the
// life's lifetime count. They part ways later, because a reset clears only the count by target.
TEST_F(MemoryTest, FailuresCountPerTargetAndAddStacksWithoutBound) {
  EXPECT_EQ(state().yize().get_breakthrough_failures_by_target("foundation"), 0);
  // Resetting a target that never failed must not create the table in the record.
  state().yize().reset_breakthrough_failures("foundation");
  EXPECT_FALSE(json::has(state().get_character(), "breakthrough_failures_by_target"));

  for (int i = 0; i < 8; ++i) state().yize().record_breakthrough_failure("foundation");
  state().yize().record_breakthrough_failure("qi");
  EXPECT_EQ(json::get_int(profile()["yize_stacks"], "foundation"), 8);
  EXPECT_EQ(state().get_yize_stacks("foundation"), 8);
  EXPECT_EQ(state().yize().get_breakthrough_failures_by_target("foundation"), 8);
  EXPECT_EQ(state().yize().get_breakthrough_pity_failures("foundation"), 8);
  EXPECT_EQ(json::get_int(state().get_character()["breakthrough_failures_lifetime"], "foundation"), 8);
  // The total belongs to the failure outcome, not to this record.
  EXPECT_EQ(state().yize().get_breakthrough_failures(), 0);

  // Stacks go on counting but the bonus stops growing. One stack gives 0.05, so eight would give
  // 0.4, yet the answer is 0.3, which is what six stacks give.
  EXPECT_NEAR(NumericModel::get_yize_breakthrough_bonus("foundation"), 0.3, 1e-12);
  EXPECT_NEAR(NumericModel::get_yize_breakthrough_bonus("qi"), 0.05, 1e-12);
  // The switch takes the bonus away and leaves the stacks in the profile.
  state().yize().set_yize_consume_enabled(false);
  EXPECT_FALSE(state().is_yize_consume_enabled());
  EXPECT_EQ(NumericModel::get_yize_breakthrough_bonus("foundation"), 0.0);
  // With the switch off stacks still accumulate.
  state().yize().record_breakthrough_failure("foundation");
  EXPECT_EQ(state().get_yize_stacks("foundation"), 9);

  state().yize().reset_breakthrough_failures("foundation");
  EXPECT_EQ(state().yize().get_breakthrough_failures_by_target("foundation"), 0);
  // After a reset the target stays in the table with the value 0, unlike a target that never
  // failed, which has no entry.
  EXPECT_TRUE(json::has(json::object_ref(state().get_character(), "breakthrough_failures_by_target"), "foundation"));
  // Eight failures before the switch went off and one after it. The lifetime count takes in both
  // and outlasts the reset.
  EXPECT_EQ(json::get_int(state().get_character()["breakthrough_failures_lifetime"], "foundation"), 9);
}

TEST_F(MemoryTest, TheSwitchWritesOnlyOnAChange) {
  EXPECT_TRUE(state().is_yize_consume_enabled());
  const auto before = profile_written();
  state().yize().set_yize_consume_enabled(true);
  EXPECT_EQ(profile_written(), before);
  state().yize().set_yize_consume_enabled(false);
  // The default given here is true, so a missing key would fail the check: the switch must really
  // have been stored as false.
  EXPECT_FALSE(json::get_bool(profile(), "yize_consume_enabled", true));
}

// Stacks are spent only if the call allows it, the switch is on and the target has an entry. Each
// call below leaves out one of these until the last one meets them all.
TEST_F(MemoryTest, SuccessSpendsTheTargetsStacksOnlyWhenAsked) {
  Json p = profile();
  p["yize_stacks"] = Json{{"foundation", 3}, {"golden_core", 2}};
  store(p);

  state().breakthroughs().apply_breakthrough_success("qi");  // no entry for qi: nothing is written
  EXPECT_EQ(profile()["yize_stacks"], (Json{{"foundation", 3}, {"golden_core", 2}}));

  // The switch is still on here, so only the call's own argument keeps the three stacks.
  state().breakthroughs().apply_breakthrough_success("foundation", 0.6, false, 0.6, /*consume_yize=*/false);
  EXPECT_EQ(state().get_yize_stacks("foundation"), 3);
  state().yize().set_yize_consume_enabled(false);
  // Now the call would spend but the switch is off, and the stacks stay again.
  state().breakthroughs().apply_breakthrough_success("foundation", 0.6);
  EXPECT_EQ(state().get_yize_stacks("foundation"), 3);
  state().yize().set_yize_consume_enabled(true);
  state().breakthroughs().apply_breakthrough_success("foundation", 0.6);
  // Spending removes the whole entry instead of lowering it by one or leaving a zero. Other
  // targets keep theirs.
  EXPECT_FALSE(json::has(profile()["yize_stacks"], "foundation"));
  EXPECT_EQ(state().get_yize_stacks("golden_core"), 2);
}

// The gift raises each of the five targets to a floor and never lowers one. The floor is 4 for a
// profile without Dao marks and 6 for one that has them.
TEST_F(MemoryTest, GiftFillsOnceByFreshness) {
  Json p = profile();
  p["yize_stacks"] = Json{{"qi", 1}};
  store(p);
  // The gift tops up and does not add: qi goes from 1 to 4, not to 5.
  EXPECT_TRUE(state().yize().ensure_yize_update_gift());
  EXPECT_EQ(profile()["yize_stacks"],
            (Json{{"qi", 4}, {"foundation", 4}, {"golden_core", 4}, {"nascent_soul", 4}, {"spirit_transformation", 4}}));
  const auto written = profile_written();
  // The second call answers false and leaves the file alone, so it can be repeated at no cost.
  EXPECT_FALSE(state().yize().ensure_yize_update_gift());
  EXPECT_EQ(profile_written(), written);

  // A profile that has walked the Dao gets the maximum; more stays more.
  p = profile();
  // Clearing the flag lets the gift run again on the same profile, this time with a mark under
  // dao_marks.
  p["yize_gift_done"] = false;
  p["yize_stacks"] = Json{{"golden_core", 9}};
  p["dao_marks"]["nodes"] = Json{{"exile_salt_debt_repaid", Json::object()}};
  store(p);
  EXPECT_TRUE(state().yize().ensure_yize_update_gift());
  // golden_core held 9, above the floor of 6, and keeps it. The other four start from nothing and
  // get 6.
  EXPECT_EQ(profile()["yize_stacks"],
            (Json{{"qi", 6}, {"foundation", 6}, {"golden_core", 9}, {"nascent_soul", 6}, {"spirit_transformation", 6}}));
}

// The table is computed from its two arguments, with no life or profile. A negative target means
// the maximum, a target above the maximum is cut to it, and 0 stays 0. Targets outside the five
// are dropped, as "other" is in the second case. An existing value that is not an object counts as
// empty.
TEST(GameStateYizeGift, FillTable) {
  test::BreakthroughContent content;
  struct Case {
    Json existing;
    std::int64_t target;
    Json expected;
  };
  const Case cases[] = {
      {Json::object(), -1, Json{{"qi", 6}, {"foundation", 6}, {"golden_core", 6}, {"nascent_soul", 6},
                                {"spirit_transformation", 6}}},
      {Json{{"qi", 2}, {"other", 5}}, 4, Json{{"qi", 4}, {"foundation", 4}, {"golden_core", 4},
                                               {"nascent_soul", 4}, {"spirit_transformation", 4}}},
      {Json{{"qi", 7}}, 99, Json{{"qi", 7}, {"foundation", 6}, {"golden_core", 6}, {"nascent_soul", 6},
                                 {"spirit_transformation", 6}}},
      {Json::array(), 0, Json{{"qi", 0}, {"foundation", 0}, {"golden_core", 0}, {"nascent_soul", 0},
                              {"spirit_transformation", 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Yize::yize_gift_fill_table(c.existing, c.target), c.expected) << c.existing;
}

// The fingerprint lists the stacks of the five targets in a fixed order, with golden_core third.
// The dot shows when there is at least one stack and the fingerprint differs from the one last
// marked as seen.
TEST_F(MemoryTest, RedDotFollowsTheFingerprint) {
  EXPECT_EQ(state().yize().get_yize_fingerprint(), "0|0|0|0|0");
  Json p = profile();
  // This differs from the current all-zero fingerprint, so a plain comparison would show the dot.
  // Having no stacks must win over the difference.
  p["yize_seen_fingerprint"] = "1|2|3|4|5";
  store(p);
  EXPECT_FALSE(state().yize().has_unseen_yize());  // no stacks at all

  state().yize().record_breakthrough_failure("golden_core");
  EXPECT_EQ(state().yize().get_yize_fingerprint(), "0|0|1|0|0");
  EXPECT_TRUE(state().yize().has_unseen_yize());
  state().yize().mark_yize_seen();
  EXPECT_FALSE(state().yize().has_unseen_yize());
  const auto written = profile_written();
  // Marking the same fingerprint again must not write the file.
  state().yize().mark_yize_seen();
  EXPECT_EQ(profile_written(), written);
}

// The run holds the recent ids as one set, the latest life's first; the two
// sets by life are made from it. Both forms agree with the profile's list.
TEST_F(MemoryTest, RecentIdsAreOneSetWhoseLeadingIdsAreTheLatestLifes) {
  using Ids = std::vector<std::string>;
  struct Case {
    const char* what;
    Json list;
    Json boundary;  // null: no boundary stored
    Ids all, latest, earlier;
  };
  const std::vector<Case> cases = {
      {"no lives", Json::array(), 0, {}, {}, {}},
      {"no boundary: every id the latest life's", Json::array({"a", "b"}), nullptr, {"a", "b"}, {"a", "b"}, {}},
      {"boundary at the start: every id an earlier life's", Json::array({"a", "b"}), 0, {"a", "b"}, {}, {"a", "b"}},
      {"split in the middle", Json::array({"a", "b", "c", "d"}), 2, {"a", "b", "c", "d"}, {"a", "b"}, {"c", "d"}},
      {"an id met again past the boundary stays the latest life's", Json::array({"a", "b", "c", "b"}), 2,
       {"a", "b", "c"}, {"a", "b"}, {"c"}},
      {"a boundary past the end is the end", Json::array({"a", "b"}), 9, {"a", "b"}, {"a", "b"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json p = profile();
    p["recent_run_event_ids"] = c.list;
    // The key is removed instead of being stored as null, so the case covers a profile that has no
    // boundary at all.
    if (c.boundary.is_null())
      p.erase("recent_run_boundary");
    else
      p["recent_run_boundary"] = c.boundary;
    store(p);
    // The state keeps the ids it first loaded. Without this call each case would still be answered
    // from an earlier case's list.
    state().forget_recent_run_memory();
    const EventRunView& view = state();
    const RecentRunIds held = view.get_recent_run_ids();
    ASSERT_NE(held.ids, nullptr);
    // Copied into vectors so that the order is compared as well as the members.
    EXPECT_EQ(Ids(held.ids->begin(), held.ids->end()), c.all);
    // newest counts distinct ids from the front of the set. For a, b, c, b with the boundary at 2
    // the second b is dropped, so the set is a, b, c, newest is 2 and only c is left as earlier.
    EXPECT_EQ(held.newest, c.latest.size());
    EXPECT_EQ(Ids(view.get_recent_run_new_ids().begin(), view.get_recent_run_new_ids().end()), c.latest);
    EXPECT_EQ(Ids(view.get_recent_run_old_ids().begin(), view.get_recent_run_old_ids().end()), c.earlier);
    // The address is compared, not the contents: both accessors must give the same set, not a
    // second one built for the call.
    EXPECT_EQ(&view.get_recent_run_event_ids(), held.ids);
  }
}

// A settled life's merge hands its set of recent-run ids to the next life:
// read through it or through the list (once the set is given away), the run
// holds the same ids, the latest life's first.
TEST_F(MemoryTest, TheRecentIdsASettledLifeHandsOverAreTheListsOwn) {
  using Ids = std::vector<std::string>;
  struct Life {
    // played is what the life met, raw, with spaces and repeats. all is what the run should hold
    // once that life is merged.
    Ids played, all;
    std::size_t newest;
  };
  // Ids are trimmed and repeats dropped, so the first life leaves a, b. The second puts c, a in
  // front and b remains from the life before. The third played nothing, so newest is 0 and only
  // the second life's c, a remain; b, last played two lives back, is gone.
  const Life lives[] = {{{"a", " b ", "a"}, {"a", "b"}, 2}, {{"c", "a"}, {"c", "a", "b"}, 2}, {{}, {"c", "a"}, 0}};
  ProfileStore& store = saves().profile_store();
  const EventRunView& view = state();
  for (const Life& life : lives) {
    ProfileStore::View held = store.get_user_profile_view();
    // Must be asked before the view is moved from on the next line.
    const bool clean = store.is_written_copy(held);
    Json p = store.take_profile_to_settle(std::move(held));
    store.merge_recent_run_ids(p, life.played, clean);
    ASSERT_TRUE(store.save_settled_profile(std::move(p)));
    // The first pass takes the set that the merge handed over. The second pass finds it given away
    // and has to build the same answer from the stored list.
    for (const char* read : {"the set handed over", "the list"}) {
      SCOPED_TRACE(read);
      state().forget_recent_run_memory();
      const RecentRunIds ids = view.get_recent_run_ids();
      ASSERT_NE(ids.ids, nullptr);
      EXPECT_EQ(Ids(ids.ids->begin(), ids.ids->end()), life.all);
      EXPECT_EQ(ids.newest, life.newest);
      EXPECT_EQ(Ids(view.get_recent_run_new_ids().begin(), view.get_recent_run_new_ids().end()),
                Ids(life.all.begin(), life.all.begin() + static_cast<std::ptrdiff_t>(life.newest)));
    }
  }
}

TEST_F(MemoryTest, ResetForgetsMemoryButNotTheLife) {
  Json p = profile();
  p["recent_run_event_ids"] = Json::array({"e1", "e2"});
  // With no boundary stored, both ids count as the latest life's, which the two checks below rely
  // on.
  p.erase("recent_run_boundary");
  store(p);
  const EventRunView& view = state();
  EXPECT_EQ(view.get_recent_run_new_ids(), (IdSet{"e1", "e2"}));
  EXPECT_TRUE(view.get_recent_run_old_ids().empty());

  // Puts a reveal in place, so that the two calls below can be told apart: forgetting the recent
  // ids keeps it and the full reset clears it.
  state().breakthroughs().stage_tribulation_ceremony(true);
  p = profile();
  p["recent_run_event_ids"] = Json::array({"e9"});
  store(p);
  EXPECT_EQ(view.get_recent_run_event_ids().size(), 2u);  // kept as first loaded

  state().forget_recent_run_memory();
  EXPECT_EQ(view.get_recent_run_event_ids(), (IdSet{"e9"}));
  EXPECT_FALSE(state().breakthroughs().peek_breakthrough_reveal().empty());

  const Json before = state().get_character();
  // The reset drops what the state holds across runs. The active life's record must come out equal
  // to the copy taken just before.
  state().reset_cross_run_memory();
  EXPECT_TRUE(state().breakthroughs().peek_breakthrough_reveal().empty());
  EXPECT_TRUE(state().is_game_active());
  EXPECT_EQ(state().get_character(), before);
}

}  // namespace
}  // namespace xianlu
