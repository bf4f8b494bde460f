// Seeded mortal lives of every origin with a mortal legacy: holding its tags,
// ended through the end of a life and archived, each keeps its legacy ending
// and a chronicle that follows its history.

#include <gtest/gtest.h>

#include "character/character_generator.h"
#include "core/random.h"
#include "core/text.h"
#include "endings/biography_builder.h"
#include "endings/ending_judge.h"
#include "endings/late_game_trigger_endings.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Plays one seeded mortal life for each origin in the table, from character generation to the
// archive. Each life gets the tag of its legacy and six history entries, then passes through the
// ending judge, the game state and the save manager in that order. The expected type is checked on
// the state's last ending and again on the archived entry. Services and the data directory are
// rebuilt per life, so each archive starts without the earlier lives.
struct LegacyLife {
  const char* origin_tag;
  const char* tag;
  const char* type;
};

TEST(MortalLegacyLife, EachOriginEndsInItsLegacyAndKeepsItsChronicle) {
  const LegacyLife lives[] = {
      {"寒门", "收徒", "hanmen_martial_master"},
      {"流放之民", "荒边立寨", "exile_people_free_settlement"},
      {"乡野出身", "斩断乡土", "rural_hermit_wanderer"},
      {"药庐童子", "悬壶留名", "medicine_child_healer_legacy"},
      {"道门弟子", "香火传灯", "daoist_incense_legacy"},
      {"王族遗孤", "重登九五", "royal_orphan_restored"},
      {"世家旁支", "族中扬名", "clan_branch_clan_fame"},
  };
  // Incremented before use, so the lives run on seeds 301 to 307 and each can be replayed alone.
  std::uint64_t seed = 300;
  for (const LegacyLife& l : lives) {
    SCOPED_TRACE(l.origin_tag);
    test::TempDir data;
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    // Seeding comes after the services are built and right before generation, so draws made during
    // construction can't shift the character.
    seed_global_rng(++seed);
    state.start_new_game(CharacterGenerator().generate(Json{{"origin_tags", Json::array({l.origin_tag})}}));
    ASSERT_EQ(state.get_character()["realm"], 0);
    state.add_tag(l.tag);
    Rng years(seed);
    std::int64_t age = json::get_int(state.get_character(), "age");
    std::vector<std::string> titles;
    for (int i = 0; i < 6; ++i) {
      age += years.range(1, 6);
      titles.push_back("第" + std::to_string(i + 1) + "件事");
      state.add_history_entry(Json{{"age", age}, {"content", titles.back() + "——平常日子"}, {"title", titles.back()},
                                   {"result", "留下一笔"}});
    }
    // The cause handed in is plain old age; the legacy type has to come from the character's tag.
    const Json judged = EndingJudge::build_ending("mortal_old_age", state.get_character());
    state.end_game(judged);
    const Json ending = state.get_last_ending();
    EXPECT_EQ(ending["type"], l.type);
    EXPECT_EQ(ending["title"],
              LateGameDefinitions::build_trigger_ending(state.get_character(), l.type)["title"]);
    EXPECT_FALSE(json::get_string(ending, "fulfillment_tier").empty());

    SaveManager& saves = services.save_manager();
    ASSERT_TRUE(saves.archive_finished_life(state.get_character(), ending, 6, {}));
    const Json entries = saves.archive_store().get_archived_endings();
    ASSERT_EQ(entries.size(), 1u);
    const Json& entry = entries[0];
    EXPECT_EQ(entry["ending"]["type"], l.type);
    const std::string chronicle = json::get_string(entry, "biography_chronicle");
    std::size_t at = 0;
    for (const std::string& t : titles) {
      // Searching from the last hit makes order count. A miss leaves npos, so later titles miss
      // too.
      at = chronicle.find(t + "。留下一笔", at);
      EXPECT_NE(at, std::string::npos) << t << " in order in\n" << chronicle;
    }
    EXPECT_EQ(entry["biography"], entry["biography_narrative"]);
    // The narrative must be reproducible from the archived character and ending alone.
    EXPECT_EQ(json::get_string(entry, "biography"),
              BiographyBuilder().build_narrative(entry["character"], entry["ending"]))
        << "the archive keeps what the ending screen rebuilds";
  }
}

}  // namespace
}  // namespace xianlu
