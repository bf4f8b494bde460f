#include <gtest/gtest.h>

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
  copy["name"] = "改名";
  copy["stats"]["fortune"] = 999;
  EXPECT_EQ(f.record()["name"], "林照");
  EXPECT_NE(f.stat("fortune"), 999);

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
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|天灵根"));
  StateFixture other;
  other.start(Json{{"name", "  苏离  "}, {"gender", 1}, {"talent_tag", "杂灵根"}});
  EXPECT_NE(other.state.get_run_name_salt(), f.state.get_run_name_salt());
  EXPECT_EQ(other.state.get_gender(), "male") << "a mistyped gender reads as its default";
  EXPECT_EQ(other.record()["gender"], 1) << "but the record keeps what it was given";

  // The salt follows each life's own texts, asked in turn and after a rename through the record.
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|天灵根"));
  f.state.get_character_ref()["name"] = "林照";
  EXPECT_EQ(f.state.get_run_name_salt(), stable_hash("林照|世家旁支|天灵根"));
  EXPECT_EQ(other.state.get_run_name_salt(), stable_hash("  苏离  |世家旁支|杂灵根"));
}

TEST(GameStateRecord, LiveStatsCopyAddsScaledPossessionCombat) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  const std::int64_t stored = f.stat("combat_power");
  Json live = f.state.get_character_with_live_stats();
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
  const auto with_flag = [](Json& c) { c["stats_are_live"] = "stale"; };
  const auto without_power = [](Json& c) { c["stats"].erase("combat_power"); };
  const auto broken_stats = [](Json& c) { c["stats"] = "broken"; };
  const Json start = f.state.get_character();
  for (const auto& shape : {+[](Json&) {}, +with_flag, +without_power, +broken_stats}) {
    f.state.get_character_ref() = start;
    shape(f.state.get_character_ref());
    const std::string before = f.state.character().dump();
    const std::string live = f.state.get_character_with_live_stats().dump();
    {
      const LiveStatsLoan loan(f.state);
      EXPECT_EQ(loan.view().dump(), live);
    }
    EXPECT_EQ(f.state.character().dump(), before);
  }
}

TEST(GameStateRecord, ChainFlagsAreRecordedOnce) {
  StateFixture f;
  f.start(Json{{"chain_flags", "not a list"}});
  f.state.record_chain_flag("");
  EXPECT_EQ(f.record()["chain_flags"], "not a list") << "an empty flag changes nothing";
  for (const char* flag : {"a", "b", "a"}) f.state.record_chain_flag(flag);
  EXPECT_EQ(f.record()["chain_flags"], Json::array({"a", "b"}));
}

TEST(GameStateRecord, ServicesOwnTheStateAndRegisterItsViews) {
  LogCapture quiet;
  test::TempDir data;
  {
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    EXPECT_EQ(GameState::current(), &state);
    EXPECT_EQ(RunNameSampler::run_view(), &state);
    EXPECT_EQ(RunNameSampler::run_name_salt(), 0u);
    seed_global_rng(3);
    state.start_new_game();
    EXPECT_NE(RunNameSampler::run_name_salt(), 0u);
    EXPECT_EQ(RunNameSampler::run_name_salt(), state.get_run_name_salt());
  }
  EXPECT_EQ(GameState::current(), nullptr);
  EXPECT_EQ(RunNameSampler::run_view(), nullptr);
}

}  // namespace
}  // namespace xianlu
