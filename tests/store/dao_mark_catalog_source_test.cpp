// The Dao-mark catalogue as Services registers it: the profile keeps only
// catalogue marks with their rows' titles and points, and the run state
// prices the lit marks of its origin into the breakthrough rate.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "dao_marks/dao_mark_definitions.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/dao_mark_catalog_source.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Stored marks as an older or edited file may hold them.
Json stored_marks() {
  // Each entry tests one thing: a changed title and points, a missing title and evidence, an id
  // the catalogue lacks, and an id that differs from a catalogue one by its upper case. Only the
  // first two are kept.
  return Json{
      {"hanmen_nascent_soul",
       {{"id", "hanmen_nascent_soul"}, {"axis", "fame"}, {"title", "改过的名字"}, {"points", 999},
        {"evidence", "你以寒门之身结婴。"}}},
      {"fate_gate_opened", {{"axis", "fate"}, {"points", 1}}},
      {"no_longer_a_mark", {{"axis", "karma"}, {"title", "旧痕"}, {"points", 15}}},
      {"HANMEN_CAPSTONE_HEART", {{"axis", "dao_heart"}, {"points", 25}}},
  };
}

TEST(DaoMarkCatalogSource, FreshProfileKeepsOnlyCatalogueMarksWithTheirRows) {
  // Locals are destroyed in reverse order, so the folder and the log capture outlast the services
  // that use them.
  test::TempDir dir;
  LogCapture quiet;
  Services services(ServicesConfig{dir.path(), test::repo_root(), true});
  SaveManager& sm = services.save_manager();
  ASSERT_NE(sm.dao_mark_catalog(), nullptr);

  Json profile = sm.profile_store().get_user_profile();
  profile["dao_marks"]["nodes"] = stored_marks();
  ASSERT_TRUE(sm.profile_store().save_user_profile(profile));

  Json dao = sm.profile_store().get_user_profile()["dao_marks"];
  const Json& nodes = dao["nodes"];
  ASSERT_EQ(nodes.size(), 2u);
  // Both ids must be present before the loop, because nodes is const and indexing a const object
  // by a missing key is undefined.
  ASSERT_TRUE(nodes.contains("hanmen_nascent_soul"));
  ASSERT_TRUE(nodes.contains("fate_gate_opened"));
  for (const char* id : {"hanmen_nascent_soul", "fate_gate_opened"}) {
    Json row = DaoMarkDefinitions::get_node(id);
    SCOPED_TRACE(id);
    EXPECT_EQ(nodes[id]["title"], row["title"]);
    EXPECT_EQ(nodes[id]["points"], row["points"]);
    EXPECT_EQ(nodes[id]["axis"], row["axis"]);
  }
  // An entry without evidence shows the row's summary.
  EXPECT_EQ(nodes["fate_gate_opened"]["evidence"], DaoMarkDefinitions::get_node("fate_gate_opened")["summary"]);
  // Evidence is the one text kept from the stored entry, since it tells of the player's own life;
  // title, points and axis come from the row.
  EXPECT_EQ(nodes["hanmen_nascent_soul"]["evidence"], "你以寒门之身结婴。");
  // The totals are summed from the rows: the stored 999 and 1 would have given 1000, not 50.
  EXPECT_EQ(json::get_int(dao, "total_points"), 20 + 30);
  EXPECT_EQ(json::get_int(dao["axis_points"], "karma"), 20);
  EXPECT_EQ(json::get_int(dao["axis_points"], "fate"), 30);
  // The stored entry claimed "fame", but its row decides the axis, so nothing is counted there.
  EXPECT_EQ(json::get_int(dao["axis_points"], "fame"), 0);
  EXPECT_TRUE(dao["unlocked_rewards"].empty());
}

TEST(DaoMarkCatalogSource, LitMarksOfTheOriginFeedTheBreakthroughBonus) {
  test::TempDir dir;
  LogCapture quiet;
  Services services(ServicesConfig{dir.path(), test::repo_root(), true});
  SaveManager& sm = services.save_manager();
  Json profile = sm.profile_store().get_user_profile();
  // Empty objects are enough, as the id alone finds the row. Two ids belong to "hanmen"; the
  // "rural" one is there to show that another origin's mark does not raise the rate.
  profile["dao_marks"]["nodes"] = Json{{"hanmen_nascent_soul", Json::object()},
                                       {"hanmen_capstone_heart", Json::object()},
                                       {"rural_golden_core", Json::object()},
                                       {"fate_gate_opened", Json::object()}};
  // The marks are stored before the life starts, so they are already lit when the bonus is asked
  // for.
  ASSERT_TRUE(sm.profile_store().save_user_profile(profile));

  GameState& state = services.game_state();
  seed_global_rng(3);
  state.start_new_game(Json{{"name", "沈寒"}, {"gender", "male"}, {"origin_id", "hanmen"}});
  ASSERT_TRUE(state.is_game_active());
  EXPECT_DOUBLE_EQ(state.get_origin_breakthrough_bonus(), 0.02);
}

TEST(DaoMarkCatalogSource, AnswersTheSettlementExtension) {
  // Built on its own, without Services or a profile, so these answers come from the definitions
  // and the arguments alone.
  DaoMarkCatalogSource source;
  Json nodes = source.get_nodes();
  ASSERT_EQ(nodes.size(), 240u);
  EXPECT_EQ(nodes, DaoMarkDefinitions::get_nodes());
  EXPECT_EQ(source.star_field_faction_nodes(),
            (Json{{"堕魔", "past_lives_demon_starfield"}, {"散仙", "past_lives_sanxian_starfield"}}));
  EXPECT_EQ(source.lifespan_natural_endings().size(), 6u);
  // Even a large point total unlocks no reward, in line with the empty list in the saved profile
  // above.
  EXPECT_TRUE(source.get_unlocked_rewards(4440).empty());
  EXPECT_EQ(source.count_origin_exclusive_lit("sect_heaven_chosen", Json{{"sect_heaven_chosen_peer_legend", 1}}), 1);
}

}  // namespace
}  // namespace xianlu
