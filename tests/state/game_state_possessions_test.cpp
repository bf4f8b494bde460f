// Possessions: gaining with the combat set apart, removing with the stat
// changes undone, lookups and talisman names.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/talisman_definitions.h"
#include "state/game_state.h"
#include "state/game_state_support.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

const Json kCharacter = {
    {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}};

// Gives each test an active life and a list of the possessions announced by possession_added, so
// that a test can compare the signal with the record.
class PossessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeded so that random choices made while starting the life are the same in every run.
    seed_global_rng(5);
    state.start_new_game(kCharacter);
    ASSERT_TRUE(state.is_game_active());
    state.possession_added.connect([this](const Json& p) { added.push_back(p); });
  }
  std::int64_t stored(const char* stat) const {
    return json::get_int(json::object_ref(state.get_character(), "stats"), stat);
  }
  // Returns a copy of the first possession with this name, or an empty object if there is none.
  // Fields read from the empty object then show their defaults, not an error.
  Json held(const std::string& name) const {
    for (const Json& p : state.get_possessions())
      if (json::get_string(p, "name") == name) return p;
    return Json::object();
  }

  GameState state;
  std::vector<Json> added;
};

TEST_F(PossessionTest, CombatIsSetApartExceptForCreatures) {
  struct Case {
    const char* content_type;
    Json mods;
    std::int64_t stored_combat_change;  // at once, into the stored stat
    std::optional<std::int64_t> base_combat;
    std::int64_t live_combat_at_realm2;  // what get_stat adds on top at realm 2
    Json reverted;                       // written by the removal at realm 2
  };
  // At realm 2 set-apart combat counts 2.6 times, so the talisman's 5 gives 13, and its removal
  // reports -13 although the stored stat never moved. A creature's 5 goes straight into the stored
  // stat and does not grow with the realm. The book's -3 is held at 0, but the base_combat key is
  // still written. Material without combat gets no such key.
  const std::vector<Case> cases = {
      {"talismans", Json{{"combat_power", 5}}, 0, 5, 13, Json{{"combat_power", -13}}},
      {"creatures", Json{{"combat_power", 5}}, 5, std::nullopt, 0, Json{{"combat_power", -5}}},
      {"books", Json{{"combat_power", -3}}, 0, 0, 0, Json::object()},
      {"materials", Json{{"fortune", 2}}, 0, std::nullopt, 0, Json{{"fortune", -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content_type);
    GameState gs;
    gs.start_new_game(kCharacter);
    const Json stats_before = gs.get_character()["stats"];
    // The part of live combat that the new life already gets from its possessions. It is
    // subtracted below, so only the added item is measured.
    const std::int64_t live_before =
        gs.get_stat("combat_power") - json::get_int(stats_before, "combat_power");

    ASSERT_TRUE(gs.add_possession("试物", c.content_type, "blue", "", c.mods));
    const Json p = gs.get_possessions().back();
    EXPECT_EQ(json::get_int(gs.get_character()["stats"], "combat_power") -
                  json::get_int(stats_before, "combat_power"),
              c.stored_combat_change);
    EXPECT_EQ(p.contains("base_combat"), c.base_combat.has_value());
    if (c.base_combat) {
      EXPECT_EQ(json::get_int(p, "base_combat"), *c.base_combat);
    }
    // Combat that was set apart must also be gone from the modifiers, or it would stand in two
    // places and could be counted twice.
    EXPECT_FALSE(json::has(p["stat_modifiers"], "combat_power") &&
                 c.content_type != std::string("creatures"));

    // The realm changes after the item was gained, which shows that scaling happens when the stat
    // is read and not when the item is added.
    gs.set_realm(2);
    const Json stats_at_2 = gs.get_character()["stats"];
    EXPECT_EQ(gs.get_stat("combat_power") - json::get_int(stats_at_2, "combat_power") - live_before,
              c.live_combat_at_realm2);

    Json reverted = Json::object();
    EXPECT_TRUE(gs.remove_possession("试物", &reverted));
    EXPECT_EQ(reverted, c.reverted);
    EXPECT_FALSE(gs.has_possession_named("试物"));
    // Adding and then removing must leave the stored stats exactly as they were, even with a
    // change of realm in between.
    EXPECT_EQ(gs.get_character()["stats"], stats_before);
  }
}

TEST_F(PossessionTest, AddAnswersWhetherItAdded) {
  EXPECT_TRUE(state.add_possession("青锋剑", "talismans", "blue", "t.qingfeng"));
  // Connected after the first add, so it counts only updates caused by the refused ones. A refusal
  // must be silent.
  int updates = 0;
  state.character_updated.connect([&] { ++updates; });
  // The same name is refused even with another type, rarity and id.
  EXPECT_FALSE(state.add_possession("青锋剑", "books", "red", "other.id"));
  // A new name is refused too if its id is already held.
  EXPECT_FALSE(state.add_possession("别名之剑", "talismans", "blue", "t.qingfeng"));
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(added.size(), 1u);
  // Empty ids never clash.
  EXPECT_TRUE(state.add_possession("草绳", "materials"));
  EXPECT_TRUE(state.add_possession("麻绳", "materials"));

  const Json first = held("青锋剑");
  EXPECT_EQ(json::get_string(first, "content_type"), "talismans");
  // Consecutive adds get consecutive uids.
  EXPECT_EQ(json::get_int(held("麻绳"), "uid"), json::get_int(held("草绳"), "uid") + 1);
  EXPECT_EQ(json::get_string(held("草绳"), "rarity"), "white");
  // The default of -1 keeps a missing obtained_at from passing as an event count of 0.
  EXPECT_EQ(json::get_int(first, "obtained_at", -1), state.get_event_count());
  // The signal carries the finished record, equal to the one kept in the life.
  EXPECT_EQ(added[0], first);
}

TEST_F(PossessionTest, NothingIsAddedOrRemovedWithoutALife) {
  GameState idle;
  EXPECT_FALSE(idle.add_possession("青锋剑", "talismans"));
  EXPECT_FALSE(idle.remove_possession("青锋剑"));
  EXPECT_TRUE(idle.get_possessions().empty());
}

// A skill gets more fields than other possessions. Its archetype's profile adds modifiers even
// when the caller passes none: tianji brings fortune 3 here, and the live stat rises by the same
// amount.
TEST_F(PossessionTest, SkillRecordIsComplete) {
  const std::int64_t fortune = state.get_stat("fortune");
  ASSERT_TRUE(state.add_possession("观星诀", "skills", "green", "skill.guanxing", Json::object(), "tianji"));
  const Json s = held("观星诀");
  EXPECT_EQ(json::get_int(s, "base_combat"), 2);  // tianji has no combat in its profile
  EXPECT_EQ(s["stat_modifiers"], (Json{{"fortune", 3}}));
  EXPECT_EQ(state.get_stat("fortune") - fortune, 3);
  EXPECT_EQ(json::get_int(s, "level"), 1);
  EXPECT_EQ(json::get_int(s, "max_level"), 4);
  EXPECT_EQ(json::get_string(s, "skill_type"), "balanced");
  EXPECT_EQ(json::get_string(s, "skill_id"), "skill.guanxing");
  EXPECT_EQ(json::get_string(s, "archetype"), "tianji");
  EXPECT_EQ(json::get_string(s, "stage"), "chukui");
  EXPECT_GT(json::get_real(s, "passive_scale"), 0.0);
  EXPECT_GT(json::get_real(s, "cultivation_scale"), 0.0);
  // For a skill the display name is the name, a dot and the label of its stage, so chukui reads as
  // 初窥.
  EXPECT_EQ(GameState::get_possession_display_name(s), "观星诀·初窥");
  EXPECT_EQ(state.get_skills().size(), 1u);

  ASSERT_TRUE(state.add_possession("开山拳", "skills", "white", "", Json{{"combat_power", 3}}, "gongfa"));
  // 3 comes from the caller and 4 from the gongfa profile. The last 2 is what the tianji skill
  // above also got, with no combat from either source.
  EXPECT_EQ(json::get_int(held("开山拳"), "base_combat"), 3 + 4 + 2);
  EXPECT_EQ(json::get_int(held("开山拳"), "max_level"), 2);
}

TEST_F(PossessionTest, SkillWithoutArchetypeGetsOneFromItsName) {
  ASSERT_TRUE(state.add_possession("无名心法", "skills", "blue"));
  // Only the presence of an archetype is checked, so the choice made from the name may change
  // without breaking this test.
  EXPECT_FALSE(json::get_string(held("无名心法"), "archetype").empty());
}

TEST_F(PossessionTest, RemovingANameNotHeldChangesNothing) {
  Json reverted = Json{{"fortune", 1}};
  EXPECT_FALSE(state.remove_possession("未有之物", &reverted));
  // On failure the output argument keeps what the caller had in it. It is not cleared, so the
  // return value has to be checked first.
  EXPECT_EQ(reverted, (Json{{"fortune", 1}}));
}

// Rarity is stored in its normal form, so "epic" reads back as "purple". An unknown or empty name
// gives an empty rarity, while a possession without a rarity field counts as white.
TEST_F(PossessionTest, LookupsAndLiveModifiers) {
  ASSERT_TRUE(
      state.add_possession("紫电符", "talismans", "epic", "", Json{{"combat_power", 5}, {"fortune", 1}}));
  EXPECT_EQ(state.get_possession_rarity_by_name("紫电符"), "purple");
  EXPECT_EQ(state.get_possession_rarity_by_name("未有之物"), "");
  EXPECT_EQ(state.get_possession_rarity_by_name(""), "");
  EXPECT_FALSE(state.has_possession_named(""));
  EXPECT_EQ(GameState::get_possession_rarity(Json{{"name", "x"}}), "white");
  // A stage alone adds no suffix; this object is not marked as a skill.
  EXPECT_EQ(GameState::get_possession_display_name(Json{{"name", "紫电符"}, {"stage", "dacheng"}}), "紫电符");

  state.set_realm(2);
  // The live modifiers put the set-apart combat back under combat_power, scaled for the current
  // realm: 5 times 2.6 is 13. Fortune stays as it is.
  EXPECT_EQ(state.get_possession_stat_modifiers(held("紫电符")),
            (Json{{"fortune", 1}, {"combat_power", 13}}));
  EXPECT_EQ(state.get_possession_stat_modifiers(Json{{"name", "空"}}), Json::object());
}

// --- talisman names

// The shipped content with talisman_names.json replaced.
class TalismanNamesOverlay : public test::ShippedContentWith {
 public:
  explicit TalismanNamesOverlay(const Json& names)
      : ShippedContentWith(TalismanDefinitions::TALISMAN_NAMES_PATH, names.dump(),
                           TalismanDefinitions::reset_for_tests) {}
};

// The names file has no tables at all. The order of resort is the fixed fallback name, then a
// forged one if the fallback is excluded.
TEST_F(PossessionTest, WithNoTalismanNamesTheFallbackThenAForgedName) {
  TalismanNamesOverlay overlay(Json{{"version", 1}});
  EXPECT_EQ(state.pick_fresh_talisman_name("blue"), "护身玉符");
  const std::string forged = state.pick_fresh_talisman_name("blue", {"护身玉符"});
  EXPECT_NE(forged, "护身玉符");

  state.add_tag("魔道中人");
  LogCapture log;
  // The returned name does not matter here. On the demon path the call warns twice, first that the
  // demon table has no such rarity and then that the pool is used up.
  state.pick_fresh_talisman_name("blue", {"护身玉符"});
  EXPECT_TRUE(log.contains("V633 魔道法宝名池缺档→本档回落通用名池：档=blue"));
  EXPECT_TRUE(log.contains("V633 魔道法宝名池枯竭→回落通用名池：档=blue 避让名 1 枚"));
  // A pick by role has no fallback and no forging: an empty string means that no name was found.
  EXPECT_EQ(state.pick_fresh_talisman_name_with_role("blue", "blade"), "");
}

// Most pools hold a single name, so the expected answers do not depend on chance. The blade pool
// holds two, and exclusions bring it down to one and then to none.
TEST_F(PossessionTest, TalismanNamesComeFromThePathsOwnPool) {
  TalismanNamesOverlay overlay(Json{{"version", 1},
                                    {"by_rarity", {{"green", {"青木符"}}}},
                                    {"by_role", {{"green", {{"blade", {"青锋符", "青芒符"}}}}}},
                                    {"demon_by_rarity", {{"green", {"血魂幡"}}}},
                                    {"demon_by_role", {{"green", {{"blade", {"噬骨刃"}}}}}}});
  EXPECT_EQ(state.pick_fresh_talisman_name("green"), "青木符");
  EXPECT_EQ(state.pick_fresh_talisman_name_with_role("green", "blade", {"青锋符"}), "青芒符");
  EXPECT_EQ(state.pick_fresh_talisman_name_with_role("green", ""), "");
  EXPECT_EQ(state.pick_fresh_talisman_name_with_role("green", "blade", {"青锋符", "青芒符"}), "");
  // From here on the same calls must draw from the demon tables instead of the ordinary ones.
  state.add_tag("魔道中人");
  EXPECT_EQ(state.pick_fresh_talisman_name("green"), "血魂幡");
  EXPECT_EQ(state.pick_fresh_talisman_name_with_role("green", "blade"), "噬骨刃");
}

}  // namespace
}  // namespace xianlu
