// End to end: a seeded life played to its end through the real services in
// a fresh data folder goes into the archive with its sand and tier; when the
// profile cannot be written the life waits as a run save and the retry pays
// its refund and sand once.

#include <gtest/gtest.h>

#include <filesystem>

#include "character/character_generator.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "flow/game_flow_controller.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using MPD = MetaProgressionDefinitions;

bool settles_alone(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") return true;
  const Json* choices = json::find(card, "choices");
  return json::get_bool(card, "silent") || !choices || !choices->is_array() || choices->empty();
}

struct EndedLife {
  Json character, ending;
  std::int64_t events = 0;
  std::vector<std::string> played;
};

// Plays one seeded life with a paid relic it never uses. Both generators take
// the seed: the text-variant one also orders some beats and picks variant
// cards, so a life seeded on the main one alone differs from run to run.
EndedLife play_seeded_life(Services& services, std::uint64_t seed) {
  seed_global_rng(seed);
  TextVariantRng::reseed(seed);
  GameState& state = services.game_state();
  GameFlowController flow(state);
  flow.initialize_lazy();
  Json character = CharacterGenerator().generate();
  character["prelude_relic_ids"] = Json::array({"pure_heart_bell"});
  state.start_new_game(character);
  flow.begin_run_only();
  Rng chooser(seed + 1);
  for (int turn = 0; turn < 5000; ++turn) {
    const Json next = flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& card = next.at("event");
    const std::string kind = json::get_string(card, "_v19_kind");
    if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
      flow.roll_silent_year();
    std::int64_t choice = 0;
    if (!settles_alone(card)) choice = chooser.below(static_cast<std::uint32_t>(card.at("choices").size()));
    if (flow.select_choice(choice).empty() && choice != 0) flow.select_choice(0);
    if (state.is_game_active()) services.save_manager().save_current_game("main", flow.get_save_data());
  }
  if (state.is_game_active()) state.force_run_cap_ending();
  flow.mark_game_ended();
  return EndedLife{state.get_character(), state.get_last_ending(), state.get_run_event_count(),
                   flow.get_played_event_ids()};
}

// The bell is refunded only when the life never rang it.
bool bell_rang(const Json& character) {
  const Json& bell = json::object_ref(json::object_ref(character, "prelude_relic_states"), "pure_heart_bell");
  return json::get_int(bell, "uses_used", 0) > 0 || json::get_bool(bell, "triggered", false);
}

std::int64_t balance_of(SaveManager& saves) {
  return json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand", -1);
}

// What a seed decides of a life: its cards, its history, its end.
std::string story_of(const EndedLife& life) {
  std::string out = json::get_string(life.ending, "type") + "|" + std::to_string(life.events) + "|" +
                    std::to_string(bell_rang(life.character)) + "\n";
  for (const std::string& id : life.played) out += id + "\n";
  for (const Json& entry : json::array_ref(life.character, "history")) out += json::get_string(entry, "content") + "\n";
  return out;
}

TEST(ArchiveLife, ASeedPlaysTheSameLifeWhateverThisProcessPlayedBefore) {
  auto play = [](std::uint64_t seed) {
    test::TempDir data;
    Services services(ServicesConfig{data.path(), test::repo_root()});
    return story_of(play_seeded_life(services, seed));
  };
  const std::string first = play(2028);
  play(2027);
  EXPECT_EQ(play(2028), first);
}

TEST(ArchiveLife, ASeededLifeIsArchivedWithItsSandAndTier) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SaveManager& saves = services.save_manager();
  const EndedLife life = play_seeded_life(services, 2027);
  ASSERT_FALSE(json::get_string(life.ending, "type").empty());
  ASSERT_EQ(json::get_int(json::object_ref(life.character, "paid_possession_costs"), "pure_heart_bell"), 25);

  ASSERT_TRUE(saves.archive_finished_life(life.character, life.ending, life.events, life.played));
  EXPECT_FALSE(saves.has_save());
  const Json entries = saves.archive_store().get_archived_endings();
  ASSERT_EQ(entries.size(), 1u);
  const Json& entry = entries[0];
  EXPECT_EQ(entry["ending"]["type"], life.ending["type"]);
  EXPECT_EQ(json::get_int(entry["ending"], "score_ver"), 2);
  EXPECT_EQ(json::get_int(entry, "event_count"), life.events);
  EXPECT_EQ(json::get_int(entry, "first_seen_count"), static_cast<std::int64_t>(life.played.size()));
  const std::int64_t sand = json::get_int(entry, "reincarnation_sand_earned");
  EXPECT_GE(sand, 1);
  EXPECT_LE(sand, 24);
  const std::int64_t refund = bell_rang(life.character) ? 0 : 25;
  EXPECT_EQ(json::get_int(entry["possession_refund"], "sand"), refund);
  EXPECT_EQ(balance_of(saves), MPD::INITIAL_REINCARNATION_SAND + refund + sand);
  const std::string tier = json::get_string(entry, "fulfillment_tier");
  ASSERT_FALSE(tier.empty());
  EXPECT_EQ(json::get_int(json::object_ref(saves.profile_store().get_user_profile(), "fulfillment_counts"), tier), 1);
  EXPECT_EQ(services.archived_life_count(), 1);
  // Marks the judge lit are in the profile as in the entry.
  const Json dao = saves.profile_store().get_dao_mark_profile();
  for (const Json& mark : entry["dao_marks_end_earned"])
    EXPECT_TRUE(json::object_ref(dao, "nodes").contains(json::get_string(mark, "id")));
}

TEST(ArchiveLife, AFailedProfileSaveKeepsTheLifeForOneRetry) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SaveManager& saves = services.save_manager();
  const EndedLife life = play_seeded_life(services, 2028);
  const fs::path blocked = fs::path(saves._user_profile_path().string() + ".tmp") / "x";
  fs::create_directories(blocked);

  EXPECT_FALSE(saves.archive_finished_life(life.character, life.ending, life.events, life.played));
  EXPECT_TRUE(saves.has_save()) << "the ended life waits as a run save";
  EXPECT_FALSE(saves.archive_store().has_archived_endings());
  EXPECT_EQ(balance_of(saves), MPD::INITIAL_REINCARNATION_SAND);

  fs::remove_all(blocked.parent_path());
  saves.run_store().migrate_stale_run_save();
  EXPECT_FALSE(saves.has_save());
  ASSERT_EQ(saves.archive_store().get_archived_endings().size(), 1u);
  const Json entry = saves.archive_store().get_archived_endings()[0];
  // The played ids came back from the run save in their order.
  EXPECT_EQ(json::get_int(entry, "first_seen_count"), static_cast<std::int64_t>(life.played.size()));
  EXPECT_EQ(json::get_int(entry, "event_count"), life.events);
  const std::int64_t sand = json::get_int(entry, "reincarnation_sand_earned");
  const std::int64_t refund = json::get_int(entry["possession_refund"], "sand");
  EXPECT_EQ(refund, bell_rang(life.character) ? 0 : 25);
  EXPECT_EQ(balance_of(saves), MPD::INITIAL_REINCARNATION_SAND + refund + sand);

  // Nothing left to retry, and the same life asked again pays nothing more.
  saves.run_store().migrate_stale_run_save();
  EXPECT_TRUE(saves.archive_completed_run(life.character, life.ending, life.events, life.played));
  EXPECT_EQ(saves.archive_store().get_archived_endings().size(), 1u);
  EXPECT_EQ(balance_of(saves), MPD::INITIAL_REINCARNATION_SAND + refund + sand);
}

TEST(ArchiveLife, ALifeWhoseEndNeitherFileTakesLeavesNoCardSaveToPlayOn) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SaveManager& saves = services.save_manager();
  const EndedLife life = play_seeded_life(services, 2028);
  ASSERT_TRUE(saves.has_save()) << "the last card's save of the life";
  // A disk too full for the ended life's run save and for the profile.
  for (const fs::path& target : {saves._run_save_path(), saves._user_profile_path()})
    fs::create_directories(fs::path(target.string() + ".tmp") / "x");

  std::string unkept;
  EXPECT_FALSE(saves.archive_finished_life(life.character, life.ending, life.events, life.played, &unkept));
  EXPECT_FALSE(unkept.empty());
  EXPECT_FALSE(saves.has_save()) << "an ended life is never continued";
  EXPECT_FALSE(saves.get_last_error().empty()) << "the archive's own failure is still told";
  EXPECT_FALSE(saves.run_store().restore_saved_game().ok);
}

}  // namespace
}  // namespace xianlu
