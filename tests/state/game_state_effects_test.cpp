// The effect interpreter: every effect type changes the character and is
// reported in the one result record.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "state/game_state.h"
#include "state/game_state_support.h"
#include "support/test_env.h"
#include "numeric/numeric_contract.h"

namespace xianlu {
namespace {

// Every life begun in these tests uses this one creation record, so under the same seed two games
// start out alike.
const Json kCharacter = {
    {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}};

using test::ModifierOverlay;

// The shipped content under a tuning contract of the test's own.
class ContractOverlay : public test::ShippedContentWith {
 public:
  explicit ContractOverlay(const std::string& contract)
      : ShippedContentWith(NumericModel::CONTRACT_PATH, contract, NumericModel::reset_for_tests) {}
};

// GoogleTest builds a new fixture for each test, so state starts from SetUp every time and no test
// sees the tags or possessions of another. Tests that need several lives build their own GameState
// beside it.
class EffectsTest : public ::testing::Test {
 protected:
  // The seed is set before the life starts, so whatever the start draws from the global generator
  // is the same on every run. The stats are written after the start, so they override whatever
  // values the new life came with.
  void SetUp() override {
    seed_global_rng(3);
    state.start_new_game(kCharacter);
    ASSERT_TRUE(state.is_game_active());
    // Twenty in each stat lets ordinary losses show in full and still lets a large one reach the
    // floor: a lifespan delta of -30 can only take 20.
    for (const std::string_view stat : GameState::STAT_NAMES) state.set_stat(stat, 20);
  }
  Json stored_stats() const { return state.get_character()["stats"]; }

  GameState state;
};

// The result of a list that changed nothing: ok is true and the other nine members are empty
// containers. Tests overlay only the members they expect to differ, so a member that a case leaves
// out is still checked to be empty.
const Json kEmptyResult = {{"ok", true},
                           {"stat_changes", Json::object()},
                           {"tags_added", Json::array()},
                           {"tags_new", Json::array()},
                           {"tags_removed", Json::array()},
                           {"gained_names", Json::array()},
                           {"removed_names", Json::array()},
                           {"removed_tag_rarities", Json::object()},
                           {"removed_possession_rarities", Json::object()},
                           {"ending", Json::object()}};

// Each case plays its list in a life of its own and checks the result record and the character
// separately. A change that is made but not reported fails, and so does one that is reported but
// not made.
TEST_F(EffectsTest, EveryEffectTypeChangesTheCharacterAndTheResultAlike) {
  struct Case {
    const char* label;
    Json setup;  // applied first, its result ignored
    Json effects;
    // Multiplies combat_power deltas and no other stat; the product is rounded. With 2.6 a delta
    // of 3 gives 7.8, stored and reported as 8, while a fortune delta of 3 beside it stays 3.
    double combat_scale;
    // Halves losses of lifespan and cultivation, rounding away from zero. Lifespan -5 becomes -3
    // and the gain of 5 stays whole, so the sum is 2. Cultivation -5 with no_mitigate stays -5 and
    // -1 halves to -0.5, which rounds to -1, so the sum is -6. The fortune loss of 5 is not
    // halved.
    bool mitigate;
    // Kept apart from the stat_changes of the result because the two can differ. Losing a
    // possession takes its modifiers out of the live values and is reported, but the stored stats
    // do not move: the talisman with 5 combat reports -5 while this map stays empty.
    Json stat_change;  // expected change of the stored stats, per stat
    Json result;       // the result keys that differ from the empty result
    // Only the tags the life did not start with, in the order they are held. Tags added by the
    // setup list count too, so a case whose setup adds one must name it here if it survives.
    std::vector<std::string> tags_after;
    // Names of the possessions held at the end that the starting life did not have, in the order
    // they are held.
    std::vector<std::string> possessions_after;
    // The type of the ending the list ended the life with; its other fields
    // belong to the ending judge.
    std::string ending_type = "";
  };
  // Points to keep in mind when adding a case: tags_added also lists a tag that was already held,
  // while tags_new lists only real gains. Gaining a possession does not report its modifiers, but
  // removing it does, so the herb with lifespan 4, gained and lost in one list, leaves -4 in
  // stat_changes. Unknown effect types, unknown stats, blank names and elements that are no
  // records are passed over without clearing ok.
  const std::vector<Case> cases = {
      {"empty list", Json::array(), Json::array(), 1.0, false, Json::object(), Json::object(), {}, {}},
      {"skipped elements and unknown types",
       Json::array(),
       Json::array({7, "x", Json{{"type", "teleport"}},
                    Json{{"type", "stat_delta"}, {"stat", "luck"}, {"delta", 3}}}),
       1.0,
       false,
       Json::object(),
       Json::object(),
       {},
       {}},
      {"members in any order among keys of their own, the rarity kept",
       Json::array(),
       Json::array({Json{{"delta", 2}, {"note", "旁注"}, {"stat", "fortune"}, {"type", "stat_delta"}},
                    Json{{"rarity", "green"}, {"years", 0}, {"tag", "名动一方"}, {"type", "tag_add"}},
                    Json{{"tag", "名动一方"}, {"type", "tag_remove"}}}),
       1.0,
       false,
       Json{{"fortune", 2}},
       Json{{"stat_changes", {{"fortune", 2}}},
            {"tags_added", {"名动一方"}},
            {"tags_new", {"名动一方"}},
            {"tags_removed", {"名动一方"}},
            {"removed_tag_rarities", {{"名动一方", "green"}}}},
       {},
       {}},
      {"stat gains and losses sum per stat",
       Json::array(),
       Json::array({Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 2}},
                    Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 3}},
                    Json{{"type", "stat_delta"}, {"stat", "calamity"}, {"delta", -4}}}),
       1.0,
       false,
       Json{{"fortune", 5}, {"calamity", -4}},
       Json{{"stat_changes", {{"fortune", 5}, {"calamity", -4}}}},
       {},
       {}},
      {"combat scaled by the stage, the other stats not",
       Json::array(),
       Json::array({Json{{"type", "stat_delta"}, {"stat", "combat_power"}, {"delta", 3}},
                    Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 3}}}),
       2.6,
       false,
       Json{{"combat_power", 8}, {"fortune", 3}},
       Json{{"stat_changes", {{"combat_power", 8}, {"fortune", 3}}}},
       {},
       {}},
      {"a loss is floored at zero",
       Json::array(),
       Json::array({Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -30}}}),
       1.0,
       false,
       Json{{"lifespan", -20}},
       Json{{"stat_changes", {{"lifespan", -20}}}},
       {},
       {}},
      {"mitigated losses halve away from zero, gains and exempt losses do not",
       Json::array(),
       Json::array(
           {Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -5}},
            Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", 5}},
            Json{{"type", "stat_delta"}, {"stat", "cultivation"}, {"delta", -5}, {"no_mitigate", true}},
            Json{{"type", "stat_delta"}, {"stat", "cultivation"}, {"delta", -1}},
            Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", -5}}}),
       1.0,
       true,
       Json{{"lifespan", 2}, {"cultivation", -6}, {"fortune", -5}},
       Json{{"stat_changes", {{"lifespan", 2}, {"cultivation", -6}, {"fortune", -5}}}},
       {},
       {}},
      {"mortal heart is sealed once the ties are cut, the other stats not",
       Json::array({Json{{"type", "tag_add"}, {"tag", "斩断尘缘"}}}),
       Json::array({Json{{"type", "stat_delta"}, {"stat", "mortal_heart"}, {"delta", 2}},
                    Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", 2}}}),
       1.0,
       false,
       Json{{"inner_demon", 2}},
       Json{{"stat_changes", {{"inner_demon", 2}}}},
       {"斩断尘缘"},
       {}},
      {"tags gained, upgraded and removed",
       Json::array({Json{{"type", "tag_add"}, {"tag", "初入江湖"}, {"rarity", "green"}},
                    Json{{"type", "tag_add"}, {"tag", "散修"}}}),
       Json::array(
           {Json{{"type", "tag_add"}, {"tag", "散修"}},
            Json{{"type", "tag_add"}, {"tag", "名动一方"}, {"upgrade_from", {"初入江湖", "", "无此签"}}},
            Json{{"type", "tag_remove"}, {"tag", "散修"}}, Json{{"type", "tag_remove"}, {"tag", "无此签"}},
            Json{{"type", "tag_add"}, {"tag", ""}, {"ladder", {"甲"}}}}),
       1.0,
       false,
       Json::object(),
       Json{{"tags_added", {"散修", "名动一方"}},
            {"tags_new", {"名动一方"}},
            {"tags_removed", {"初入江湖", "散修"}},
            {"removed_tag_rarities", {{"初入江湖", "green"}, {"散修", TagTable::get_tag_rarity("散修")}}}},
       {"名动一方"},
       {}},
      {"padded tags are gained and reported under their trimmed text",
       Json::array({Json{{"type", "tag_add"}, {"tag", "散修"}}}),
       Json::array({Json{{"type", "tag_add"}, {"tag", " 散修 "}}, Json{{"type", "tag_add"}, {"tag", " 傲骨 "}},
                    Json{{"type", "tag_add"}, {"tag", "   "}}}),
       1.0,
       false,
       Json::object(),
       Json{{"tags_added", {"散修", "傲骨"}}, {"tags_new", {"傲骨"}}},
       {"散修", "傲骨"},
       {}},
      {"possessions gained and removed by name",
       Json::array(),
       Json::array({Json{{"type", "possession_gain"},
                         {"name", "灵芝"},
                         {"content_type", "materials"},
                         {"rarity", "blue"},
                         {"stat_modifiers", {{"lifespan", 4}}}},
                    Json{{"type", "possession_gain"},
                         {"name", "古卷"},
                         {"content_type", "books"},
                         {"stat_modifiers", "not a record"}},
                    Json{{"type", "possession_gain"}, {"name", ""}},
                    Json{{"type", "possession_remove"}, {"name", "灵芝"}},
                    Json{{"type", "possession_remove"}, {"name", "无此物"}}}),
       1.0,
       false,
       Json::object(),
       Json{{"stat_changes", {{"lifespan", -4}}},
            {"gained_names", {"灵芝", "古卷"}},
            {"removed_names", {"灵芝"}},
            {"removed_possession_rarities", {{"灵芝", "blue"}}}},
       {},
       {"古卷"}},
      {"the best talisman is lost, its live combat reported",
       Json::array({Json{{"type", "possession_gain"},
                         {"name", "铁符"},
                         {"content_type", "talismans"},
                         {"rarity", "purple"},
                         {"stat_modifiers", {{"combat_power", 5}}}}}),
       Json::array({Json{{"type", "possession_remove"}, {"mode", "highest"}}}),
       1.0,
       false,
       Json::object(),
       Json{{"stat_changes", {{"combat_power", -5}}},
            {"removed_names", {"铁符"}},
            {"removed_possession_rarities", {{"铁符", "purple"}}}},
       {},
       {}},
      {"losing the best of a type not held costs lifespan",
       Json::array(),
       Json::array({Json{{"type", "possession_remove"}, {"mode", "highest"}},
                    Json{{"type", "possession_remove"},
                         {"mode", "highest"},
                         {"content_type", "creatures"},
                         {"fallback_lifespan", -3}},
                    Json{{"type", "possession_remove"}, {"mode", "highest"}, {"fallback_lifespan", 0}}}),
       1.0,
       true,
       Json{{"lifespan", -11}},
       Json{{"stat_changes", {{"lifespan", -11}}}},
       {},
       {}},
      {"a forced ending that ends the life stops the list",
       Json::array(),
       Json::array({Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}},
                    Json{{"type", "forced_ending"}, {"ending", "demon_death"}},
                    Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 2}},
                    Json{{"type", "tag_add"}, {"tag", "散修"}}}),
       1.0,
       false,
       Json{{"fortune", 1}},
       Json{{"stat_changes", {{"fortune", 1}}}},
       {},
       {},
       "demon_death"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new life for each case, since tags, possessions and an ended life would otherwise carry
    // over into the next one. The seed is set again for the same reason.
    GameState gs;
    seed_global_rng(3);
    gs.start_new_game(kCharacter);
    for (const std::string_view stat : GameState::STAT_NAMES) gs.set_stat(stat, 20);
    // Read before the setup list runs. A new life may hold tags and possessions of its own, and
    // subtracting them lets a case name only what the effects brought.
    const std::vector<std::string> tags_before = gs.get_tags();
    std::vector<std::string> held_before;
    for (const Json& p : gs.get_possessions()) held_before.push_back(json::get_string(p, "name"));
    // Runs with the default scale and mitigation, so the values of the case act only on the list
    // being measured.
    gs.apply_v19_effects(c.setup);
    // Taken after the setup and held as a copy, so changes made by the setup do not count and the
    // list below cannot alter the baseline.
    const Json before = gs.get_character()["stats"];

    Json result = gs.apply_v19_effects(c.effects, c.combat_scale, c.mitigate);
    // For a life that goes on, the expected type is the empty string, and this line checks that no
    // ending was reported.
    EXPECT_EQ(json::get_string(result["ending"], "type"), c.ending_type);
    // Once its type is checked, the ending is emptied so that the comparison of the whole record
    // below can still cover the other nine members.
    if (!c.ending_type.empty()) result["ending"] = Json::object();

    Json expected = kEmptyResult;
    // Replaces whole members and does not merge into them, so a case must give the complete
    // stat_changes or tag list it expects.
    for (const auto& [key, value] : c.result.items()) expected[key] = value;
    EXPECT_EQ(result, expected);

    const Json after = gs.get_character()["stats"];
    // Goes through all stats and not just the ones the case names. A stat missing from stat_change
    // counts as zero, so a side effect on an unrelated stat fails here.
    for (const std::string_view stat : GameState::STAT_NAMES)
      EXPECT_EQ(json::get_int(after, stat) - json::get_int(before, stat), json::get_int(c.stat_change, stat))
          << stat;

    std::vector<std::string> tags_now;
    for (const std::string& t : gs.get_tags())
      if (std::find(tags_before.begin(), tags_before.end(), t) == tags_before.end()) tags_now.push_back(t);
    EXPECT_EQ(tags_now, c.tags_after);
    std::vector<std::string> held_now;
    for (const Json& p : gs.get_possessions()) {
      const std::string name = json::get_string(p, "name");
      if (std::find(held_before.begin(), held_before.end(), name) == held_before.end())
        held_now.push_back(name);
    }
    EXPECT_EQ(held_now, c.possessions_after);
    // Without an ending the life must still be running. The case that ends its life is held to the
    // ending type above.
    if (c.ending_type.empty()) {
      EXPECT_TRUE(gs.is_game_active());
    }
  }
}

// A spent result can be handed back to the game, and the next outcome must not show any trace of
// it. Each record below is spoilt in a different way, so a shortcut that only empties the lists,
// counts the members or compares key lengths is caught.
TEST_F(EffectsTest, AnOutcomeGivenBackReadsAsAFreshOne) {
  // The outcome of a settled card: its lists and changes filled, the
  // settlement's members after the ten.
  Json settled = kEmptyResult;
  // The leftover fortune of -1 matters: the list below adds 3 to fortune, so a record that was not
  // emptied would report 2.
  settled["stat_changes"] = {{"luck", 2}, {"fortune", -1}};
  settled["tags_added"] = Json::array({"斩妖"});
  settled["removed_tag_rarities"] = {{"旧名", "blue"}};
  settled["ending"] = {{"type", "heng_death"}};
  settled["success"] = true;
  settled["result_text"] = "山风过岗。";
  settled["chips"] = Json::array({Json{{"kind", "stat"}, {"text", "心魔+1"}}});
  // The right keys in the right order, but with values of the wrong type. Clearing these in place
  // is not enough, since an emptied string or array is still no record of changes.
  Json retyped = kEmptyResult;
  retyped["ok"] = false;
  retyped["stat_changes"] = Json::array({1});
  retyped["tags_new"] = "新";
  retyped["removed_names"] = Json::object();
  retyped["ending"] = Json();
  Json renamed = kEmptyResult;  // one key of the same length spelt otherwise
  renamed.erase("tags_new");
  renamed["tags_old"] = Json::array();
  // Holds the same ten members with only the first two exchanged. It equals a proper record by
  // content and differs in order alone.
  Json swapped = Json::object();
  for (const char* key : {"stat_changes", "ok"}) swapped[key] = kEmptyResult[key];
  for (const auto& [key, value] : kEmptyResult.items())
    if (!swapped.contains(key)) swapped[key] = value;
  Json short_one = kEmptyResult;
  short_one.erase("ending");

  // One stat change and one new tag, so stat_changes, tags_added and tags_new are filled while the
  // remaining lists must come out empty.
  const Json effects = Json::array({Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 3}},
                                    Json{{"type", "tag_add"}, {"tag", "名动一方"}}});
  // Every game is seeded and set up the same way, so the only difference between the runs is the
  // record that was handed back.
  const auto fresh_game = [] {
    auto game = std::make_unique<GameState>();
    seed_global_rng(3);
    game->start_new_game(kCharacter);
    for (const std::string_view stat : GameState::STAT_NAMES) game->set_stat(stat, 20);
    return game;
  };
  // The reference text, from a game that was never given a record. Comparing dumps brings member
  // order into the check as well as content.
  const std::string fresh = fresh_game()->apply_v19_effects(effects).dump();

  for (const auto& [label, spent] : std::vector<std::pair<const char*, Json>>{{"settled", settled},
                                                                             {"members of other types", retyped},
                                                                             {"a key spelt otherwise", renamed},
                                                                             {"keys out of order", swapped},
                                                                             {"a key short", short_one},
                                                                             {"not a record", Json::array()},
                                                                             {"null", Json()}}) {
    SCOPED_TRACE(label);
    const auto game = fresh_game();
    // Hands over a temporary copy, since the entry of the table is const. The game takes a record
    // that it did not produce itself.
    game->give_back_effect_result(Json(spent));
    // Member for member and in order, as the record of an outcome built afresh.
    EXPECT_EQ(game->apply_v19_effects(effects).dump(), fresh);
  }
}

// The same step is applied three times with a different rung held. With none held it gives the
// first rung, with the second held it gives the third, and with the top held it repeats the top.
TEST_F(EffectsTest, LadderGainsTheRungAboveTheHighestHeld) {
  // Listed from lowest to highest; the order of this array is what makes one rung stand above
  // another.
  const Json ladder = Json::array({"一阶", "二阶", "三阶"});
  const Json step = Json::array({Json{{"type", "tag_add"}, {"tag", "一阶"}, {"ladder", ladder}}});

  Json r = state.apply_v19_effects(step);
  EXPECT_EQ(r["tags_new"], Json::array({"一阶"}));
  EXPECT_TRUE(state.has_tag("一阶"));

  // The second rung is put in place directly and the first taken away, so the next step has to
  // find the held rung through the ladder: the tag it names is not held.
  state.remove_tag("一阶");
  state.add_tag("二阶", "suo", "blue");
  r = state.apply_v19_effects(step);
  EXPECT_EQ(r["tags_added"], Json::array({"三阶"}));
  EXPECT_EQ(r["tags_new"], Json::array({"三阶"}));
  EXPECT_EQ(r["tags_removed"], Json::array({"二阶"}));
  // The lower rung is given up for the higher one, and the rarity it was held with is reported
  // along with its name. Blue is the value passed to add_tag above.
  EXPECT_EQ(r["removed_tag_rarities"], (Json{{"二阶", "blue"}}));
  EXPECT_FALSE(state.has_tag("二阶"));
  EXPECT_TRUE(state.has_tag("三阶"));

  // Nothing lies above the third rung, so it is gained again. A repeat shows in tags_added but not
  // in tags_new, and no rung is given up.
  r = state.apply_v19_effects(step);
  EXPECT_EQ(r["tags_added"], Json::array({"三阶"}));
  EXPECT_EQ(r["tags_new"], Json::array());
  EXPECT_EQ(r["tags_removed"], Json::array());
  // The counter counts repeats and not gains: the first gain of the third rung left it alone, and
  // the second brings it to 1.
  EXPECT_EQ(json::get_int(state.get_character()["dao_counters"], "tag.repeat:三阶"), 1);
}

// Gaining a held tag again can apply its modifier once more, and that change belongs in
// stat_changes. Not every tag stacks, so the test repeats one that does and one that does not.
TEST_F(EffectsTest, StackingRepeatEntersItsStatChanges) {
  // Both tags carry a fortune modifier, which lets the sum tell them apart: 2 means only the first
  // stacked, and 3 would mean that both did.
  ModifierOverlay overlay(Json{{"救人一命", Json{{"fortune", 2}}}, {"曾见仙踪", Json{{"fortune", 1}}}});
  // Both tags are held before the list runs, so each effect in it is a repeat and tags_new must
  // stay empty.
  state.add_tag("救人一命");
  state.add_tag("曾见仙踪");
  const Json r = state.apply_v19_effects(Json::array(
      {Json{{"type", "tag_add"}, {"tag", "救人一命"}}, Json{{"type", "tag_add"}, {"tag", "曾见仙踪"}}}));
  EXPECT_EQ(r["stat_changes"], (Json{{"fortune", 2}}));
  EXPECT_EQ(r["tags_added"], Json::array({"救人一命", "曾见仙踪"}));
  EXPECT_EQ(r["tags_new"], Json::array());
  EXPECT_EQ(state.format_tag_pill_label("救人一命"), "救人一命 ×2");

  // A padded repeat is the same tag: it stacks and its change is reported.
  const Json padded =
      state.apply_v19_effects(Json::array({Json{{"type", "tag_add"}, {"tag", " 救人一命 "}}}));
  EXPECT_EQ(padded["stat_changes"], (Json{{"fortune", 2}}));
  EXPECT_EQ(padded["tags_added"], Json::array({"救人一命"}));
  EXPECT_EQ(padded["tags_new"], Json::array());
  EXPECT_EQ(state.format_tag_pill_label("救人一命"), "救人一命 ×3");
}

// A gained possession has its combat_power moved out of stat_modifiers into base_combat, and for
// talismans the quality curve is applied on the way. The other modifiers stay where they were.
TEST_F(EffectsTest, GainedTalismansAreScaledByTheirQuality) {
  // The overlay must exist before the first gain, since the curve is applied when the talisman is
  // gained and the result is stored with it.
  ContractOverlay overlay(R"({"talisman_quality_curve": {"blue": 1.5, "green": 0.1, "purple": 3.0,
                                                          "white": 1.0}})");
  struct Case {
    const char* name;
    const char* content_type;
    const char* rarity;
    Json mods;
    // Empty means that the held record must have no base_combat member at all, which is not the
    // same as a value of zero.
    std::optional<std::int64_t> base_combat;
    Json kept_mods;
  };
  // Blue turns 5 into 7.5, kept as 8. Green turns 3 into 0.3, which is kept as 1 and not rounded
  // to nothing. The purple talisman keeps its 5 although the curve says 3.0, orange has no entry
  // in the curve and keeps its 5, and a blue book is not scaled but still has its combat moved.
  const std::vector<Case> cases = {
      {"蓝符", "talismans", "blue", Json{{"combat_power", 5}, {"fortune", 1}}, 8, Json{{"fortune", 1}}},
      {"绿符", "talismans", "green", Json{{"combat_power", 3}}, 1, Json::object()},
      {"紫符", "talismans", "purple", Json{{"combat_power", 5}}, 5, Json::object()},
      {"白符", "talismans", "white", Json{{"combat_power", 5}}, 5, Json::object()},
      {"橙符", "talismans", "orange", Json{{"combat_power", 5}}, 5, Json::object()},
      {"蓝卷", "books", "blue", Json{{"combat_power", 5}}, 5, Json::object()},
      {"福符", "talismans", "blue", Json{{"fortune", 2}}, std::nullopt, Json{{"fortune", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases gain into the same life, so the names must differ: a name already held would not
    // be gained a second time.
    const Json r = state.apply_v19_effects(Json::array({Json{{"type", "possession_gain"},
                                                             {"name", c.name},
                                                             {"content_type", c.content_type},
                                                             {"rarity", c.rarity},
                                                             {"stat_modifiers", c.mods}}}));
    ASSERT_EQ(r["gained_names"], Json::array({c.name}));
    // Starts as an empty record, so a possession that was not found fails the checks below.
    Json held = Json::object();
    for (const Json& p : state.get_possessions())
      if (json::get_string(p, "name") == c.name) held = p;
    EXPECT_EQ(held.contains("base_combat"), c.base_combat.has_value());
    // The optional may only be read when it holds a value; the line above has already compared
    // presence.
    if (c.base_combat) {
      EXPECT_EQ(json::get_int(held, "base_combat"), *c.base_combat);
    }
    EXPECT_EQ(held["stat_modifiers"], c.kept_mods);
  }
}

// A possession counts as held when its name matches or when its possession_id does. The second
// effect uses another name with the id of the held sword, and only the third brings something new.
TEST_F(EffectsTest, PossessionAlreadyHeldIsNotReportedAsGained) {
  ASSERT_TRUE(state.add_possession("青锋剑", "talismans", "blue", "t.qingfeng"));
  const Json r = state.apply_v19_effects(
      Json::array({Json{{"type", "possession_gain"}, {"name", "青锋剑"}, {"content_type", "talismans"}},
                   Json{{"type", "possession_gain"},
                        {"name", "别名之剑"},
                        {"content_type", "talismans"},
                        {"possession_id", "t.qingfeng"}},
                   Json{{"type", "possession_gain"}, {"name", "新得之剑"}, {"content_type", "talismans"}}}));
  EXPECT_EQ(r["gained_names"], Json::array({"新得之剑"}));

  // No life was started here, so there is no character to give the herb to and its name must not
  // be reported.
  GameState idle;
  const Json none = idle.apply_v19_effects(
      Json::array({Json{{"type", "possession_gain"}, {"name", "灵芝"}, {"content_type", "materials"}},
                   Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}}}));
  EXPECT_EQ(none["gained_names"], Json::array());
}

// The placeholder must be replaced before the gain is recorded, so that the reported name and the
// held name are the same text.
TEST_F(EffectsTest, PlaceholderTalismanNameBecomesAFreshOne) {
  // Holding this talisman first gives the chosen name something to avoid: it must not repeat a
  // name the character already has.
  ASSERT_TRUE(state.add_possession("护身玉符", "talismans"));
  const Json r = state.apply_v19_effects(Json::array({Json{{"type", "possession_gain"},
                                                           {"name", "{talisman_name}"},
                                                           {"content_type", "talismans"},
                                                           {"rarity", "green"}}}));
  // Stops the test here if nothing was gained, because the next line reads the first element.
  ASSERT_EQ(r["gained_names"].size(), 1u);
  const std::string name = r["gained_names"][0].get<std::string>();
  EXPECT_NE(name, "{talisman_name}");
  EXPECT_NE(name, "护身玉符");
  EXPECT_TRUE(state.has_possession_named(name));
}

// Rarity decides first and the later gain breaks a tie. The green talisman comes last of all and
// is still kept, so being late does not outweigh being rarer.
TEST_F(EffectsTest, HighestRemovalPrefersTheLaterOfEqualRarity) {
  ASSERT_TRUE(state.add_possession("甲符", "talismans", "blue"));
  // Places an event between the two blue gains, so they stand at different points of the life.
  state.add_history_entry(Json{{"age", 20}, {"content", "一年过去"}});
  ASSERT_TRUE(state.add_possession("乙符", "talismans", "blue"));
  ASSERT_TRUE(state.add_possession("丙符", "talismans", "green"));
  const Json r =
      state.apply_v19_effects(Json::array({Json{{"type", "possession_remove"}, {"mode", "highest"}}}));
  EXPECT_EQ(r["removed_names"], Json::array({"乙符"}));
  EXPECT_TRUE(state.has_possession_named("甲符"));
}

// The same two effects run with and without a means of survival. What stops the list is the end of
// the life and not the forced_ending effect as such.
TEST_F(EffectsTest, ForcedEndingStopsTheListOnlyWhenTheLifeEnded) {
  const Json list = Json::array(
      {Json{{"type", "forced_ending"}}, Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 2}}});
  struct Case {
    const char* label;
    bool save_fires;
  };
  for (const Case& c : {Case{"a save keeps the life", true}, Case{"the life ends", false}}) {
    SCOPED_TRACE(c.label);
    GameState gs;
    gs.start_new_game(kCharacter);
    // A known fortune shows whether the second effect ran: 12 if the list went on, 10 if it
    // stopped.
    gs.set_stat("fortune", 10);
    // The twin-fish jade takes a violent death.
    if (c.save_fires) { ASSERT_TRUE(gs.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade")); }
    const Json r = gs.apply_v19_effects(list);
    // An averted death leaves no trace in the result: ending stays empty, the later effect counts
    // and the life goes on. Otherwise the effect, which names no ending, ends the life as
    // heng_death.
    if (c.save_fires) {
      EXPECT_EQ(gs.get_stat("fortune"), 12);
      EXPECT_EQ(r["ending"], Json::object());
      EXPECT_EQ(r["stat_changes"], (Json{{"fortune", 2}}));
      EXPECT_TRUE(gs.is_game_active());
      EXPECT_TRUE(gs.get_last_ending().empty());
    } else {
      EXPECT_EQ(gs.get_stat("fortune"), 10);
      EXPECT_EQ(json::get_string(r["ending"], "type"), "heng_death");
      EXPECT_EQ(r["stat_changes"], Json::object());
      EXPECT_FALSE(gs.is_game_active());
      EXPECT_EQ(gs.get_last_ending()["type"], "heng_death");
    }
  }
}

// The second effect names no ending and would give heng_death if it ran. Finding demon_death in
// both the result and the stored ending shows that the list stopped at the first.
TEST_F(EffectsTest, ForcedEndingWithoutASaveEndsTheLifeAndStops) {
  const Json r = state.apply_v19_effects(Json::array(
      {Json{{"type", "forced_ending"}, {"ending", "demon_death"}}, Json{{"type", "forced_ending"}}}));
  EXPECT_EQ(json::get_string(r["ending"], "type"), "demon_death");
  EXPECT_FALSE(state.is_game_active());
  EXPECT_EQ(state.get_last_ending()["type"], "demon_death");
}

}  // namespace
}  // namespace xianlu
