// The setup dice: what a rolled loadout may hold against the profile's sand
// and unlocks, and what it leaves to be charged when the life starts.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "character/setup_dice.h"

namespace xianlu {
namespace {

using MPD = MetaProgressionDefinitions;

// Every profile here has an empty milestone list, so two profiles differ only in progress and
// sand.
Json meta(std::int64_t progress, std::int64_t sand) {
  return Json{{"dao_progress", progress}, {"reincarnation_sand", sand}, {"milestone_latched_keys", Json::array()}};
}

// Sums the prices again from the cost table, independently of the total the roll reports. An empty
// list gives 0.
std::int64_t priced(const Json& charges) {
  std::int64_t total = 0;
  for (const Json& c : charges) total += MPD::get_content_enable_cost(c["category"].get<std::string>(), c["content_id"].get<std::string>());
  return total;
}

TEST(SetupDice, ARollStaysWithinTheSandAndTheUnlocks) {
  struct Case {
    const char* name;
    std::int64_t progress, sand;
  } cases[] = {{"a new profile", 0, 100}, {"no sand", 60, 0}, {"sand to spend", 60, 100}, {"a fortune", 60, 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reseeding per case makes each one start from the same random sequence, so a failing case
    // repeats whatever cases ran before it.
    seed_global_rng(3);
    const std::size_t slots = static_cast<std::size_t>(MPD::get_possession_slot_count(c.progress));
    for (int i = 0; i < 300; ++i) {
      const SetupDice::Roll roll = SetupDice::roll(meta(c.progress, c.sand));
      const Json& character = roll.character;
      // The character holds the origin's tag, while the unlock and playability checks take its id.
      const std::string origin = OriginDefinitions::get_origin_id(character["origin_tag"].get<std::string>());
      EXPECT_TRUE(OriginDefinitions::is_playable_origin(origin)) << origin;
      EXPECT_TRUE(MPD::is_content_progress_unlocked("origin", origin, c.progress));
      EXPECT_TRUE(MPD::is_content_progress_unlocked("talent", character["talent_id"].get<std::string>(), c.progress));
      const Json& relics = character["prelude_relic_ids"];
      // A fatal check, because the next line reads relics[0] and relics[1] by index.
      ASSERT_EQ(relics.size(), slots);
      // "none" may fill both slots. If only the first is "none" the two differ anyway, so the
      // comparison is needed only when the first slot is filled.
      if (slots == 2 && relics[0] != "none") { EXPECT_NE(relics[0], relics[1]) << "one possession in two slots"; }
      for (const Json& id : relics) EXPECT_TRUE(MPD::is_content_progress_unlocked("possession", id.get<std::string>(), c.progress));
      // A roll never plans to spend the whole balance, and charges only what costs.
      EXPECT_EQ(roll.pending_total, priced(roll.charges));
      // With no sand the strict comparison below could not hold, since 0 < 0 is false, so this
      // case asks for an empty charge list instead.
      if (c.sand == 0) {
        EXPECT_TRUE(roll.charges.empty());
      }
      else EXPECT_LT(roll.pending_total, c.sand);
      // Free items must be left out of the list, not entered at a price of 0.
      for (const Json& ch : roll.charges) EXPECT_GT(MPD::get_content_enable_cost(ch["category"].get<std::string>(), ch["content_id"].get<std::string>()), 0);
    }
  }
}

// Tests both sides of the strict limit: at sand == price the item would use up the balance, at
// price + 1 it leaves 1.
TEST(SetupDice, APaidItemLandsOnlyWhileItsPriceIsBelowTheBalance) {
  const std::int64_t price = MPD::get_content_enable_cost("origin", "sect_heaven_chosen");
  // At a price of 0 the first case would become a roll without sand and test no limit.
  ASSERT_GT(price, 0);
  for (const std::int64_t sand : {price, price + 1}) {
    SCOPED_TRACE(sand);
    seed_global_rng(5);
    int landed = 0;
    for (int i = 0; i < 600; ++i) {
      const SetupDice::Roll roll = SetupDice::roll(meta(60, sand));
      // The comparison adds 1 for a match and 0 otherwise.
      landed += OriginDefinitions::get_origin_id(roll.character["origin_tag"].get<std::string>()) == "sect_heaven_chosen";
    }
    if (sand == price) {
      EXPECT_EQ(landed, 0);
    }
    else EXPECT_GT(landed, 0);
  }
}

TEST(SetupDice, AFreshCandidateComesFromTheOwnedFreePools) {
  const Json options = SetupDice::generation_options(meta(0, 100));
  // A set, so several tags that lead to one origin id are checked once.
  std::set<std::string> origins;
  for (const Json& o : options["origin_tags"]) origins.insert(OriginDefinitions::get_origin_id(o.get<std::string>()));
  for (const std::string& id : origins) {
    EXPECT_TRUE(MPD::is_free_content("origin", id)) << id;
    EXPECT_TRUE(OriginDefinitions::is_playable_origin(id)) << id;
  }
  // Also keeps the loop above from passing on an empty pool.
  EXPECT_TRUE(origins.count("clan_branch"));
  EXPECT_EQ(options["talent_tags"].size(), 3u);
}

// "全部随机" ignores the unlocks and the balance: a new profile without sand
// meets the locked origins, roots and relics, and is charged nothing.
TEST(SetupDice, AllRandomDrawsTheWholeCatalogueFree) {
  seed_global_rng(9);
  std::set<std::string> origins, talents, relics;
  for (int i = 0; i < 800; ++i) {
    const SetupDice::Roll roll = SetupDice::roll_all_random(meta(0, 0));
    EXPECT_TRUE(roll.charges.empty());
    EXPECT_EQ(roll.pending_total, 0);
    const std::string origin = OriginDefinitions::get_origin_id(roll.character["origin_tag"].get<std::string>());
    EXPECT_TRUE(OriginDefinitions::is_playable_origin(origin)) << origin;
    origins.insert(origin);
    talents.insert(roll.character["talent_id"].get<std::string>());
    // Only the contents ignore the unlocks; the number of slots still follows the progress, here
    // 0.
    ASSERT_EQ(roll.character["prelude_relic_ids"].size(), static_cast<std::size_t>(MPD::get_possession_slot_count(0)));
    for (const Json& id : roll.character["prelude_relic_ids"]) relics.insert(id.get<std::string>());
  }
  // Each origin drawn was checked as playable, so equal sizes mean the 800 rolls met as many
  // different origins as the list holds.
  EXPECT_EQ(origins.size(), OriginDefinitions::PLAYABLE_ORIGIN_IDS.size());
  for (const char* locked : {"sect_heaven_chosen", "royal_orphan"}) EXPECT_TRUE(origins.count(locked)) << locked;
  for (const char* locked : {"xulinggen", "xuanlinggen", "tianlinggen"}) EXPECT_TRUE(talents.count(locked)) << locked;
  EXPECT_TRUE(relics.count("nameless_heart_sutra"));
}

}  // namespace
}  // namespace xianlu
