/*
 * Checks that a life's JSON record and the answers GameState derives from it agree, whichever way
 * the record was written. Writes go through the state's own methods or straight into the record
 * through get_character_ref(), and the reads that follow must match in both cases. Copies, live
 * copies and loans of the record may show scaled combat, but the stored stat has to stay as it
 * was. The last test runs many writes in turn on one life and also checks the change count, so the
 * order of its cases matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/hash.h"
#include "data/run_name_sampler.h"
#include "services/services.h"
#include "state/game_state_support.h"
#include "state/live_stats_loan.h"

namespace xianlu {
namespace {

using test::StateFixture;

TEST(GameStateRecord, CopiesAreDeepAndTheRefIsLive) {
  StateFixture f;
  f.start(Json{{"name", "林照"}, {"prelude_relic_name", "桃木剑"}, {"anything", Json{{"x", 1}}}});
  Json copy = f.state.get_character();
  EXPECT_EQ(copy["prelude_relic_name"], "桃木剑") << "unknown keys stay in the record";
  EXPECT_EQ(copy["anything"], (Json{{"x", 1}}));
  // Both a top-level member and a nested one are changed, since a shallow copy would pass the
  // first check and fail the second.
  copy["name"] = "改名";
  copy["stats"]["fortune"] = 999;
  EXPECT_EQ(f.record()["name"], "林照");
  EXPECT_NE(f.stat("fortune"), 999);

  // The reference writes into the record itself and can add a key that was not there.
  f.state.get_character_ref()["containers"] = Json::array({Json{{"id", "c1"}}});
  EXPECT_EQ(f.record()["containers"][0]["id"], "c1");
}

TEST(GameStateRecord, NameGenderAndSaltDefaults) {
  GameState idle;
  EXPECT_EQ(idle.get_character_name(), "无名");
  EXPECT_EQ(idle.get_gender(), "male");
  EXPECT_EQ(idle.get_run_name_salt(), 0u) << "no life active";

  StateFixture f;
  f.start(Json{{"name", "  苏离  "}, {"gender", "female"}, {"talent_tag", "天灵根"}});
  EXPECT_EQ(f.state.get_character_name(), "苏离");
  EXPECT_EQ(f.state.get_gender(), "female");
  // The salt hashes the name as it was given, spaces included, although get_character_name() trims
  // it. The parts are joined by a bar: name, origin text, talent tag. No origin was passed, so
  // 世家旁支 is what the started life got by itself.
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|天灵根"));
  StateFixture other;
  // Same name, different talent tag: this alone must give another salt. Both lives stay alive side
  // by side, so an answer kept for one must not be given to the other.
  other.start(Json{{"name", "  苏离  "}, {"gender", 1}, {"talent_tag", "杂灵根"}});
  EXPECT_NE(other.state.get_run_name_salt(), f.state.get_run_name_salt());
  EXPECT_EQ(other.state.get_gender(), "male") << "a mistyped gender reads as its default";
  EXPECT_EQ(other.record()["gender"], 1) << "but the record keeps what it was given";

  // The salt follows each life's own texts, asked in turn and after a rename through the record.
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|天灵根"));
  // The rename bypasses every setter, so the salt has to notice the changed text by itself.
  f.state.get_character_ref()["name"] = "林照";
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("林照|世家旁支|天灵根"));
  EXPECT_EQ(other.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|杂灵根"));
}

TEST(GameStateRecord, LiveStatsCopyAddsScaledPossessionCombat) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  const std::int64_t stored = f.stat("combat_power");
  Json live = f.state.get_character_with_live_stats();
  // Without possessions the live value equals the stored one, which makes the later difference of
  // 20 the possessions' share alone.
  EXPECT_EQ(live["stats"]["combat_power"], stored);
  EXPECT_EQ(live["stats_are_live"], true);
  EXPECT_FALSE(f.record().contains("stats_are_live")) << "the flag is only on copies";

  // Foundation scales possessions' combat by 2.6: 5 gives 13, 2.5 gives 6.5 -> 7.
  f.state.get_character_ref()["possessions"] =
      Json::array({Json{{"name", "剑"}, {"base_combat", 5}}, Json{{"name", "符"}, {"base_combat", 2.5}},
                   Json{{"name", "书"}}});
  f.state.set_realm(2);
  live = f.state.get_character_with_live_stats();
  EXPECT_EQ(live["stats"]["combat_power"], stored + 20);
  EXPECT_EQ(f.state.get_stat("combat_power"), stored + 20);
  EXPECT_EQ(f.stat("combat_power"), stored) << "the stored stat is untouched";

  // If stats is not an object there is nothing to scale. The copy comes back as it is, and it must
  // not be marked as live.
  f.state.get_character_ref()["stats"] = "broken";
  live = f.state.get_character_with_live_stats();
  EXPECT_EQ(live["stats"], "broken");
  EXPECT_FALSE(live.contains("stats_are_live"));
}

// The loan shows what the live copy holds, member for member, and leaves the
// record as it found it, whether or not it held the lent members before.
TEST(GameStateRecord, LiveStatsLoanShowsTheLiveCopyAndGivesTheRecordBack) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  f.state.get_character_ref()["possessions"] = Json::array({Json{{"name", "剑"}, {"base_combat", 5}}});
  f.state.set_realm(2);
  // The loan uses this member too. The record's own value has to be put back afterwards, not
  // erased.
  const auto with_flag = [](Json& c) { c["stats_are_live"] = "stale"; };
  // The opposite case: the loan shows a combat_power the record never had, and must leave none
  // behind.
  const auto without_power = [](Json& c) { c["stats"].erase("combat_power"); };
  const auto broken_stats = [](Json& c) { c["stats"] = "broken"; };
  const Json start = f.state.get_character();
  // The plus sign turns each lambda into a plain function pointer. The four lambdas have different
  // types, and the list needs one common type.
  for (const auto& shape : {+[](Json&) {}, +with_flag, +without_power, +broken_stats}) {
    // Each shape starts from the same record, so what one of them broke does not reach the next.
    f.state.get_character_ref() = start;
    shape(f.state.get_character_ref());
    const std::string before = f.state.character().dump();
    // Taken before the loan begins, while the record still holds its own values.
    const std::string live = f.state.get_character_with_live_stats().dump();
    {
      // The inner block ends the loan, so the comparison after it sees the record as it was given
      // back.
      const LiveStatsLoan loan(f.state);
      EXPECT_EQ(loan.view().dump(), live);
    }
    EXPECT_EQ(f.state.character().dump(), before);
  }
}

TEST(GameStateRecord, ChainFlagsAreRecordedOnce) {
  StateFixture f;
  // A value of the wrong type is left alone until a real flag arrives, and is then replaced by a
  // list.
  f.start(Json{{"chain_flags", "not a list"}});
  f.state.record_chain_flag("");
  EXPECT_EQ(f.record()["chain_flags"], "not a list") << "an empty flag changes nothing";
  // The second "a" adds nothing, and the order is that of first recording.
  for (const char* flag : {"a", "b", "a"}) f.state.record_chain_flag(flag);
  EXPECT_EQ(f.record()["chain_flags"], Json::array({"a", "b"}));
}

TEST(GameStateRecord, ServicesOwnTheStateAndRegisterItsViews) {
  LogCapture quiet;
  test::TempDir data;
  {
    // Services registers its state as the current one and as the name sampler's view of the run.
    // Both pointers must be cleared when this block destroys it, or they would point at a dead
    // object.
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    EXPECT_EQ(GameState::current(), &state);
    EXPECT_EQ(RunNameSampler::run_view(), &state);
    // With no life active the sampler's salt is 0. Starting a life gives it the salt of that life.
    EXPECT_EQ(RunNameSampler::run_name_salt(), 0u);
    seed_global_rng(3);
    state.start_new_game();
    EXPECT_NE(RunNameSampler::run_name_salt(), 0u);
    EXPECT_EQ(RunNameSampler::run_name_salt(), state.get_run_name_salt());
  }
  EXPECT_EQ(GameState::current(), nullptr);
  EXPECT_EQ(RunNameSampler::run_view(), nullptr);
}

// What the state holds typed beside the record (stats, realm, age, tags) must
// answer as the record read plainly after every kind of write, and the change
// count must move exactly when one of them really changed. The writes run in
// turn on one life, each on what the ones before left.
TEST(GameStateRecord, HeldReadsAgreeWithTheRecordAndCountOnlyRealChanges) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  // One possession with combat makes the derived part of combat_power differ from zero, so a read
  // that forgot it would fail.
  f.state.get_character_ref()["possessions"] = Json::array({Json{{"name", "剑"}, {"base_combat", 5}}});
  // Built in a state of its own with other tags, stats and realm. Only the save data leaves the
  // lambda, so restoring it later replaces the values that f holds with different ones.
  const Json other_life = [] {
    StateFixture g;
    g.start(Json{{"origin_id", "rural"}, {"tags", Json::array({"魔道中人", "外来"})}}, 11);
    g.state.set_stat("fortune", 61);
    g.state.set_realm(3);
    return g.state.to_save_data();
  }();
  // Includes tags that no case adds, so that a wrong yes is caught as well as a wrong no.
  const std::vector<std::string> probes = {"剑意", "外来", "魔道中人", "斩断尘缘", "寒渊凝魄"};

  // Works out each answer afresh from the plain record and compares it with the typed read. Two
  // reads are not the bare member: combat_power adds the possessions' share, and the realm is held
  // within 0 to 5, so a record with 9 must read as 5.
  const auto expect_in_step = [&](const GameState& s) {
    const Json& c = s.character();
    const Json& stats = json::object_ref(c, "stats");
    for (std::string_view name : GameState::STAT_NAMES) {
      std::int64_t stored = json::get_int(stats, name);
      if (name == "combat_power") stored += s.get_derived_combat_from_possessions();
      EXPECT_EQ(s.get_stat(name), stored) << name;
    }
    EXPECT_EQ(s.get_realm_index(), std::clamp<std::int64_t>(json::get_int(c, "realm"), 0, 5));
    EXPECT_EQ(s.get_age(), json::get_int(c, "age"));
    const std::vector<std::string> listed = json::string_list(json::array_ref(c, "tags"));
    for (const std::string& t : probes)
      EXPECT_EQ(s.has_tag(t), std::find(listed.begin(), listed.end(), t) != listed.end()) << t;
    EXPECT_EQ(s.is_demon_path_active(), std::find(listed.begin(), listed.end(), "魔道中人") != listed.end());
  };

  struct Case {
    const char* what;
    std::function<void(GameState&)> write;
    // Whether the write must move the change count. The amount does not matter, only that it
    // differs.
    bool moves;
  };
  // The cases depend on their order. Fortune first falls to 0 and is held there, which is a
  // change; a further fall of 5 and a set to -3 both end at 0 again and are not. In the same way
  // the second gain of 剑意 needs the first.
  const std::vector<Case> cases = {
      {"a stat raised", [](GameState& s) { s.add_stat("fortune", 3); }, true},
      {"a stat moved by nothing", [](GameState& s) { s.add_stat("fortune", 0); }, false},
      {"a name that is no stat", [](GameState& s) { s.add_stat("charm", 5); }, false},
      {"a stat set to what it holds", [](GameState& s) { s.set_stat("fortune", s.get_stat("fortune")); }, false},
      {"a stat set", [](GameState& s) { s.set_stat("cultivation", 42); }, true},
      {"a fall held at zero", [](GameState& s) { s.add_stat("fortune", -1000); }, true},
      {"a fall from zero", [](GameState& s) { s.add_stat("fortune", -5); }, false},
      {"a negative set at zero", [](GameState& s) { s.set_stat("fortune", -3); }, false},
      {"an effect list",
       [](GameState& s) {
         s.apply_v19_effects(Json::array({Json{{"type", "stat_delta"}, {"stat", "combat_power"}, {"delta", 4}},
                                          Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -2}}}),
                             2.0);
       },
       true},
      {"a tag gained", [](GameState& s) { s.add_tag("剑意"); }, true},
      {"a held tag gained again", [](GameState& s) { s.add_tag("剑意"); }, false},
      {"a tag lost", [](GameState& s) { s.remove_tag("剑意"); }, true},
      {"a tag not held lost", [](GameState& s) { s.remove_tag("剑意"); }, false},
      {"the realm", [](GameState& s) { s.set_realm(2); }, true},
      {"the same realm", [](GameState& s) { s.set_realm(2); }, false},
      {"the same age", [](GameState& s) { s.set_age(s.get_age()); }, false},
      {"an age", [](GameState& s) { s.set_age(s.get_age() + 4); }, true},
      {"the record written by hand",
       [](GameState& s) {
         Json& c = s.get_character_ref();
         c["stats"]["fortune"] = 77;
         c["tags"].push_back("外来");
         c["realm"] = 9;
         c["age"] = 30;
       },
       true},
      {"a stat read while the record is lent",
       [](GameState& s) {
         // Taking a loan counts as a change although the record comes back the same, because a
         // read made during the loan must not be reused after it.
         const LiveStatsLoan loan(s);
         (void)s.get_stat("fortune");
       },
       true},
      {"a restored save", [&](GameState& s) { ASSERT_TRUE(s.restore_from_save_data(other_life)); }, true},
      {"a new life", [](GameState& s) { s.start_new_game(Json{{"origin_id", "clan_branch"}}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Checked before the count is read as well, so a mismatch left by the previous case is not
    // blamed on this one, and these reads do not fall between the two counts.
    expect_in_step(f.state);
    const std::uint64_t before = f.state.state_change_serial();
    c.write(f.state);
    EXPECT_EQ(f.state.state_change_serial() != before, c.moves);
    expect_in_step(f.state);
  }
}

}  // namespace
}  // namespace xianlu
