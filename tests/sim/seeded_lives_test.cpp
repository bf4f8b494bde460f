// Seeded lives play card for card as recorded: for a few seeds, lives alone
// and a carried batch, every card's id and the option drawn for it, and how
// each life ended, against tests/fixtures/sim/seeded_lives.json. A change to
// the content or the rules that changes the lives on purpose writes the
// record afresh with XIANLU_UPDATE_FIXTURES=1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "core/sha256.h"
#include "core/text_variant.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "services/services.h"
#include "sim/simulation_runner.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

struct SeededBatch {
  const char* name;
  std::uint64_t seed;
  std::int64_t lives;
  bool carry;
};

constexpr SeededBatch BATCHES[] = {
    {"seed_1", 1, 1, false},
    {"seed_7", 7, 1, false},
    {"seed_42", 42, 1, false},
    {"seed_5_carried", 5, 3, true},
};

// Each life: its ending and its cards as "id#option".
Json play(const SeededBatch& batch) {
  seed_global_rng(batch.seed);
  TextVariantRng::reseed(batch.seed);
  SimulationRunner runner;
  runner.set_carry_memory(batch.carry);
  Json lives = Json::array();
  Json cards = Json::array();
  runner.run(
      batch.lives,
      [&](const Json& card, std::int64_t, std::int64_t choice, const Json&) {
        cards.push_back(json::get_string(card, "id") + "#" + std::to_string(choice));
      },
      [&](GameState&, const Json& record) {
        lives.push_back(Json{{"ending_type", json::get_string(record, "ending_type")}, {"cards", std::move(cards)}});
        cards = Json::array();
      });
  return lives;
}

TEST(SeededLives, PlayCardForCardAsRecorded) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  const std::filesystem::path path = test::fixtures_dir() / "sim" / "seeded_lives.json";

  Json played = Json::object();
  for (const SeededBatch& batch : BATCHES) played[batch.name] = play(batch);

  if (std::getenv("XIANLU_UPDATE_FIXTURES")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << played.dump(1, '\t') << "\n";
    GTEST_SKIP() << "wrote " << path;
  }
  const JsonRead stored = read_json_file(path);
  ASSERT_TRUE(stored.ok()) << path;
  for (const SeededBatch& batch : BATCHES) {
    SCOPED_TRACE(batch.name);
    const Json& want = json::array_ref(stored.value, batch.name);
    const Json& got = json::array_ref(played, batch.name);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t life = 0; life < want.size(); ++life) {
      SCOPED_TRACE("life " + std::to_string(life + 1));
      EXPECT_EQ(json::get_string(got[life], "ending_type"), json::get_string(want[life], "ending_type"));
      const Json& want_cards = json::array_ref(want[life], "cards");
      const Json& got_cards = json::array_ref(got[life], "cards");
      // The first card that differs says where the lives parted.
      for (std::size_t i = 0; i < std::min(want_cards.size(), got_cards.size()); ++i)
        ASSERT_EQ(got_cards[i], want_cards[i]) << "card " << i + 1;
      EXPECT_EQ(got_cards.size(), want_cards.size());
    }
  }
}

// The profile held after a save is what a read of its file would give: the
// normaliser is idempotent on its own sorted output, over carried lives whose
// Dao marks, counters and lists grow.
TEST(SeededLives, CarriedProfileHeldIsWhatItsFileReadsAs) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(5);
  TextVariantRng::reseed(5);
  SimulationRunner runner;
  runner.set_carry_memory(true);
  int lives_with_marks = 0;
  runner.run(8, [](const Json&, std::int64_t, std::int64_t, const Json&) {},
             [&](GameState&, const Json&) {
               SaveManager& saves = Services::current()->save_manager();
               ProfileStore& store = saves.profile_store();
               // The file holds the same record, in its own key order. (Its text
               // is made first: the settled life's key waits for a reader.)
               const JsonRead file = parse_json_text(saves._read_store_file(saves._user_profile_path()).text);
               Json held = *store.get_user_profile_view();
               ASSERT_TRUE(file.ok());
               Json written = file.value;
               Json read = store.normalize_profile(SaveManager::_file_order(held));
               if (!json::object_ref(json::object_ref(held, "dao_marks"), "nodes").empty()) ++lives_with_marks;
               for (Json* record : {&held, &read, &written}) record->erase("updated_at_unix");
               EXPECT_EQ(held.dump(), read.dump());
               EXPECT_EQ(SaveManager::_to_file_text(held), SaveManager::_to_file_text(written));
             });
  EXPECT_GT(lives_with_marks, 0);
}

// The held profile's Dao marks are the normaliser's own output while the
// store says so: settling a carried life on them as they stand gives what
// settling after normalising them again gives, and leaves marks the
// normaliser would not change.
TEST(SeededLives, CarriedHeldMarksSettleAsNormalisedOnes) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(11);
  TextVariantRng::reseed(11);
  SimulationRunner runner;
  runner.set_carry_memory(true);
  int compared = 0;
  int nothing_lit = 0;
  runner.run(5, [](const Json&, std::int64_t, std::int64_t, const Json&) {},
             [&](GameState& state, const Json&) {
               SaveManager& saves = Services::current()->save_manager();
               const ProfileStore::View held = saves.profile_store().get_user_profile_view();
               if (!saves.profile_store().marks_normalized_in(held) || state.is_game_active()) return;
               Json as_stored = *held;
               Json marks = std::move(as_stored["dao_marks"]);
               const Json given = saves.dao_settlement().settle_normalized_dao_marks(
                   std::move(as_stored), std::move(marks), state.get_character(), state.get_last_ending(), 1234,
                   state.get_run_event_count(), true, false, false);
               const Json again = saves.dao_settlement().settle_dao_marks(
                   *held, state.get_character(), state.get_last_ending(), 1234, state.get_run_event_count(), true);
               EXPECT_EQ(given.dump(), again.dump());
               // The written copy's progression is the normaliser's own: it may stand when nothing is lit.
               Json standing = *held;
               Json held_marks = std::move(standing["dao_marks"]);
               const Json kept = saves.dao_settlement().settle_normalized_dao_marks(
                   std::move(standing), std::move(held_marks), state.get_character(), state.get_last_ending(), 1234,
                   state.get_run_event_count(), true, false, false, nullptr, nullptr, nullptr, true);
               EXPECT_EQ(kept.dump(), again.dump());
               if (json::array_ref(kept, "earned").empty()) ++nothing_lit;
               // What the settlement leaves is the normaliser's own output, whether or not a mark was lit.
               const Json& settled = json::object_ref(json::object_ref(given, "profile"), "dao_marks");
               EXPECT_EQ(saves.profile_store().normalize_dao_mark_profile(settled).dump(), settled.dump());
               if (!json::object_ref(json::object_ref(*held, "dao_marks"), "nodes").empty()) ++compared;
             });
  EXPECT_GT(compared, 1);
  EXPECT_GT(nothing_lit, 0);
}

// Carried lives keep the key their archive records were settled with: the
// sha256 of the sorted copy's compact text, as archives already store it.
TEST(SeededLives, CarriedLifeKeyIsTheStoredFormsKey) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(7);
  TextVariantRng::reseed(7);
  SimulationRunner runner;
  runner.set_carry_memory(true);
  int compared = 0;
  std::string previous_key;
  runner.run(5, [](const Json&, std::int64_t, std::int64_t, const Json&) {},
             [&](GameState& state, const Json&) {
               // The life before this one was archived under its key, which
               // the batch puts into the profile once it is asked for.
               SaveManager& saves = Services::current()->save_manager();
               const std::string settled = saves.archive_store().settled_life_key();
               const ProfileStore::View profile = saves.profile_store().get_user_profile_view();
               if (!previous_key.empty()) {
                 EXPECT_EQ(settled, previous_key);
                 EXPECT_EQ(json::get_string(json::object_ref(*profile, EndingArchiveStore::LAST_SETTLED_LIFE_KEY), "key"),
                           previous_key);
               }
               if (!state.is_game_active()) {
                 const Json character = state.get_character();
                 const Json ending = state.get_last_ending();
                 const std::int64_t count = state.get_run_event_count();
                 Json life{{"character", character}, {"ending", ending}, {"event_count", std::max<std::int64_t>(0, count)}};
                 const std::string stored =
                     sha256_hex(SaveManager::_file_order(life).dump(-1, ' ', false, Json::error_handler_t::replace));
                 EXPECT_EQ(EndingArchiveStore::life_key(character, ending, count), stored);
                 previous_key = stored;
                 ++compared;
               } else {
                 previous_key.clear();
               }
             });
  EXPECT_GT(compared, 2);
}

}  // namespace
}  // namespace xianlu
