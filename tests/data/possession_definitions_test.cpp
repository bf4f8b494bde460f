/*
 * Pins the relic catalogue against a hand-written table and checks the lookups built on it. The
 * catalogue test walks the definitions, the setup order and the expected rows with one shared
 * index, so all three must agree in length and sequence. The lookup tests follow an id from raw
 * input or a held possession to a row, with unrecognised ids ending on the "none" row, and on to
 * its name, stat modifiers and trigger text. The last test shows that callers get copies they may
 * change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/possession_definitions.h"

namespace xianlu {
namespace {

using PD = PossessionDefinitions;
using Strings = std::vector<std::string>;

// The fifteen rows as the design fixes them, written out independently of the catalogue.
struct RelicRow {
  std::string id, name, rarity;
  std::vector<std::pair<std::string, int>> stats;  // empty = the row carries no stat_modifiers
  std::string trigger_title;                       // "" = no trigger
  bool passive;
};

// Built once on first use and returned by reference. The row order is part of the expectation,
// since rows are matched by position: a new relic must go in at its place in SETUP_ORDER.
const std::vector<RelicRow>& expected_rows() {
  static const std::vector<RelicRow> rows = {
      {"none", "无根灵草", "white", {{"fortune", 2}, {"cultivation", 2}, {"lifespan", 2}}, "", true},
      {"twin_fish_jade", "双鱼玉佩", "orange", {{"fortune", 10}}, "死里逃生", false},
      {"pure_heart_bell", "清心铃", "purple", {}, "铃音镇魔", false},
      {"breakthrough_talisman", "破境护符", "orange", {}, "护符燃尽", false},
      {"meridian_silver_needle", "补脉银针", "purple", {}, "银针续脉", false},
      {"substitute_scarecrow", "替劫草人", "purple", {}, "草人替劫", false},
      {"nameless_heart_sutra", "无名心经", "pink", {}, "真文现世", false},
      {"peachwood_sword", "辟邪桃木剑", "green", {{"combat_power", 5}, {"fortune", 2}}, "", true},
      {"fortune_longevity_gourd", "福寿葫芦", "green", {{"lifespan", 8}, {"fortune", 6}}, "", true},
      {"styx_life_talisman", "冥河渡命符", "purple", {}, "渡命一程", false},
      {"dragon_seeking_disc", "寻龙盘", "purple", {{"fortune", 15}}, "", true},
      {"qi_gathering_amber", "凝气珀", "green", {{"cultivation", 15}, {"fortune", 2}}, "", true},
      {"supreme_boiled_egg", "极品煮鸡蛋", "purple", {}, "极品筑基丹", false},
      {"dao_invitation_card", "问仙帖", "purple", {}, "", false},
      {"pill_fire_ember", "丹火余烬", "orange", {}, "", false},
  };
  return rows;
}

TEST(RelicCatalogue, RowsCarryTheFixedValuesInSetupOrder) {
  // Both sizes are asserted before the walk because i indexes SETUP_ORDER and expected_rows()
  // without a bounds check.
  ASSERT_EQ(PD::SETUP_ORDER.size(), expected_rows().size());
  ASSERT_EQ(PD::DEFINITIONS().size(), expected_rows().size());
  std::size_t i = 0;
  for (const auto& [key, row] : PD::DEFINITIONS().items()) {
    const RelicRow& want = expected_rows()[i];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(PD::SETUP_ORDER[i], want.id);
    EXPECT_EQ(key, want.id);
    EXPECT_EQ(row["id"], want.id);
    EXPECT_EQ(row["name"], want.name);
    EXPECT_EQ(row["rarity"], want.rarity);
    EXPECT_EQ(PD::get_relic_name(want.id), want.name);
    if (want.stats.empty()) {
      EXPECT_FALSE(row.contains("stat_modifiers"));
    } else {
      // Filled in the order of want.stats; Json keeps insertion order, so comparing the dumps also
      // catches swapped keys, such as fortune before lifespan in the gourd's row.
      Json stats = Json::object();
      for (const auto& [stat, value] : want.stats) stats[stat] = value;
      EXPECT_EQ(row["stat_modifiers"].dump(), stats.dump());  // values and order
    }
    // Title and line come as a pair, both present or both absent. Having no title does not make a
    // relic passive: dao_invitation_card and pill_fire_ember have neither title nor stats and
    // still count as not passive.
    if (want.trigger_title.empty()) {
      EXPECT_FALSE(row.contains("trigger_title"));
      EXPECT_FALSE(row.contains("trigger_line"));
    } else {
      EXPECT_EQ(row["trigger_title"], want.trigger_title);
      EXPECT_FALSE(row["trigger_line"].get<std::string>().empty());
    }
    EXPECT_EQ(row.contains("trigger_scene_overrides"), want.id == "twin_fish_jade");
    EXPECT_EQ(PD::is_passive_relic(want.id), want.passive);
    // Pure stat relics say so in their effect text, and only they do.
    EXPECT_EQ(text::contains(row["effect_text"].get<std::string>(), "无触发效果"), want.passive);
    for (const char* field : {"summary", "effect_text", "limit_text"})
      EXPECT_FALSE(row[field].get<std::string>().empty()) << field;

    // The none row is the exception to the naming scheme: its possession id is empty and its icon
    // is not named after its id. Elsewhere both are built from the id, so pure_heart_bell gives
    // prelude_relic_pure_heart_bell and ui_relic_pure_heart_bell.png.
    if (want.id == "none") {
      EXPECT_EQ(row["possession_id"], "");
      EXPECT_EQ(row["icon_path"], "assets/ui/icons/relics/ui_relic_rootless_spirit_grass.png");
    } else {
      EXPECT_EQ(row["possession_id"], "prelude_relic_" + want.id);
      EXPECT_EQ(row["icon_path"], "assets/ui/icons/relics/ui_relic_" + want.id + ".png");
    }
    ++i;
  }
}

// The numbers in these texts repeat the stat_modifiers of the same rows, such as 战力+5 and 机缘+2 for
// the sword, so changing a value means changing the text as well.
TEST(RelicCatalogue, PassiveEffectTextsAreFixed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"none", "开局机缘+2、修为+2、寿元+2，无触发效果。"},
      {"peachwood_sword", "开局战力+5、机缘+2，无触发效果。"},
      {"fortune_longevity_gourd", "开局寿元+8、机缘+6，无触发效果。"},
      {"dragon_seeking_disc", "开局机缘+15，无触发效果。"},
      {"qi_gathering_amber", "开局修为+15、机缘+2，无触发效果。"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(PD::get_definition(id)["effect_text"], text) << id;
}

TEST(RelicCatalogue, IdConstantsNameTheRows) {
  // normalize_id turns an unknown id into "none", so a constant that matches no row comes back
  // changed and fails.
  for (const char* id : {PD::NONE_ID, PD::TWIN_FISH_JADE, PD::PURE_HEART_BELL, PD::BREAKTHROUGH_TALISMAN,
                         PD::MERIDIAN_SILVER_NEEDLE, PD::SUBSTITUTE_SCARECROW, PD::NAMELESS_HEART_SUTRA,
                         PD::PEACHWOOD_SWORD, PD::FORTUNE_LONGEVITY_GOURD, PD::STYX_LIFE_TALISMAN,
                         PD::DRAGON_SEEKING_DISC, PD::QI_GATHERING_AMBER, PD::SUPREME_BOILED_EGG,
                         PD::DAO_INVITATION_CARD, PD::PILL_FIRE_EMBER})
    EXPECT_EQ(PD::normalize_id(id), id);
}

// Outer blanks and tabs are trimmed, but case counts and the possession prefix is not stripped: a
// possession id has to go through resolve_setup_id_for_possession.
TEST(RelicLookups, NormalisingIds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"twin_fish_jade", "twin_fish_jade"},
      {"  twin_fish_jade\t", "twin_fish_jade"},
      {"TWIN_FISH_JADE", "none"},
      {"", "none"},
      {"   ", "none"},
      {"no_such_relic", "none"},
      {"prelude_relic_twin_fish_jade", "none"},
      {"none", "none"},
  };
  for (const auto& [input, want] : cases) {
    EXPECT_EQ(PD::normalize_id(input), want) << "'" << input << "'";
    // is_none judges the normalised id, so a misspelled id counts as none too.
    EXPECT_EQ(PD::is_none(input), want == "none") << "'" << input << "'";
  }
}

TEST(RelicLookups, UnknownIdsFallBackOnTheNoneRow) {
  for (const char* id : {"", "no_such_relic", "prelude_relic_none"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(PD::get_definition(id), PD::get_definition("none"));
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(PD::get_definition(id)["stat_modifiers"],
              (Json{{"fortune", 2}, {"cultivation", 2}, {"lifespan", 2}}));
    EXPECT_EQ(PD::get_relic_name(id), "无根灵草");
    EXPECT_TRUE(PD::is_passive_relic(id));
    EXPECT_EQ(PD::get_trigger_presentation(id), Json::object());
  }
}

// The id is trimmed and its prelude_relic_ prefix is optional, so " prelude_relic_pill_fire_ember
// " gives pill_fire_ember. The display name is not consulted: a record with only a name resolves
// to none, as does an id from outside the catalogue.
TEST(RelicLookups, ResolvingAHeldPossession) {
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json{{"id", "prelude_relic_twin_fish_jade"}}, "twin_fish_jade"},
      {Json{{"id", "twin_fish_jade"}}, "twin_fish_jade"},
      {Json{{"id", " prelude_relic_pill_fire_ember "}}, "pill_fire_ember"},
      {Json{{"id", "origin_royal_broken_seal"}}, "none"},
      {Json{{"id", ""}}, "none"},
      {Json{{"name", "双鱼玉佩"}}, "none"},
      {Json::object(), "none"},
  };
  for (const auto& [possession, want] : cases)
    EXPECT_EQ(PD::resolve_setup_id_for_possession(possession), want) << possession.dump();
}

TEST(RelicLookups, TriggerPresentations) {
  struct Case {
    std::string id, scene, title;  // title "" = empty presentation
  };
  // Only the jade has scene overrides, so demon_death gives the bell its default title. The
  // unknown scene sky_fall falls back in the same way. Relics without a trigger give an empty
  // object, whether the scene is the default or a named one.
  const std::vector<Case> cases = {
      {"twin_fish_jade", "default", "死里逃生"},
      {"twin_fish_jade", "natural_death", "寿尽夺回"},
      {"twin_fish_jade", "demon_death", "走火得脱"},
      {"twin_fish_jade", "breakthrough_death", "破境夺回"},
      {"twin_fish_jade", "sky_fall", "死里逃生"},
      {"pure_heart_bell", "demon_death", "铃音镇魔"},
      {"supreme_boiled_egg", "default", "极品筑基丹"},
      {"dao_invitation_card", "default", ""},
      {"peachwood_sword", "natural_death", ""},
      {"pill_fire_ember", "default", ""},
  };
  const std::string jade_line = PD::get_definition("twin_fish_jade")["trigger_line"];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + "/" + c.scene);
    Json got = PD::get_trigger_presentation(c.id, c.scene);
    if (c.title.empty()) {
      EXPECT_EQ(got, Json::object());
      continue;
    }
    EXPECT_EQ(got["title"], c.title);
    EXPECT_FALSE(got["line"].get<std::string>().empty());
  }
  // A scene override brings its own line; an unknown scene keeps the default one.
  EXPECT_NE(PD::get_trigger_presentation("twin_fish_jade", "natural_death")["line"], jade_line);
  EXPECT_EQ(PD::get_trigger_presentation("twin_fish_jade", "sky_fall")["line"], jade_line);
  EXPECT_EQ(PD::get_trigger_presentation("twin_fish_jade"), PD::get_trigger_presentation("twin_fish_jade", "default"));
}

TEST(RelicLookups, StatModifiersAndCopies) {
  EXPECT_EQ(PD::get_initial_stat_modifiers("pure_heart_bell"), Json::object());
  EXPECT_EQ(PD::get_initial_stat_modifiers("qi_gathering_amber"), (Json{{"cultivation", 15}, {"fortune", 2}}));
  EXPECT_EQ(PD::get_initial_stat_modifiers(""), (Json{{"fortune", 2}, {"cultivation", 2}, {"lifespan", 2}}));

  // The results are altered on purpose before asking again: if a lookup handed out shared data,
  // the new name, the 99 or the 0 would show up below.
  Json row = PD::get_definition("twin_fish_jade");
  row["name"] = "改过";
  row["stat_modifiers"]["fortune"] = 99;
  Json mods = PD::get_initial_stat_modifiers("twin_fish_jade");
  mods["fortune"] = 0;
  Strings ids = PD::get_setup_ids();
  ids.clear();
  EXPECT_EQ(PD::get_relic_name("twin_fish_jade"), "双鱼玉佩");
  EXPECT_EQ(PD::get_initial_stat_modifiers("twin_fish_jade")["fortune"], 10);
  Strings again = PD::get_setup_ids();
  ASSERT_EQ(again.size(), 15u);
  EXPECT_EQ(again.front(), "none");
  EXPECT_EQ(again.back(), "pill_fire_ember");
}

}  // namespace
}  // namespace xianlu
