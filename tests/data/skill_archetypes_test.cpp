/*
 * Checks the skill archetype reader against a small made-up content file, and the stage, routing
 * and roll rules that need no file. The fixture writes that file to a temporary root and resets
 * both the reader and the numeric model, so that tests start from this content and the built-in
 * numbers. One test then adds a numeric contract, and the last two build their own roots to see
 * how a missing or malformed file is reported. Code that changes a content file in mid-test has to
 * reset its reader before the next lookup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "data/skill_archetypes.h"
#include "support/test_env.h"
#include "numeric/numeric_contract.h"

namespace xianlu {
namespace {

namespace SD = SkillDefinitions;

// Several rows are there to be skipped: the plain string, the second gongfa row and the empty
// keyword. The tag_add effect and the lifespan delta of 0 stay in the effect list but must not
// show in the value line. Only chukui has a demon variant, and only its ordinary event has a
// text_high.
const char* ARCHETYPES = R"({
  "archetypes": [
    "not a record",
    {"id": "gongfa", "theme": "攻伐", "bonus_profile": {"combat_power": 4, "fortune": 1},
     "stages": {
       "chukui": {"passive": {"cultivation_mult": 0.1, "breakthrough_bonus": 0.05},
                  "on_stage_up": [{"type": "stat_delta", "stat": "combat_power", "delta": 3},
                                  {"type": "tag_add", "tag": "剑意"},
                                  {"type": "stat_delta", "stat": "fortune", "delta": 1},
                                  {"type": "stat_delta", "stat": "lifespan", "delta": 0}]},
       "xiaocheng": {"passive": {"cultivation_mult": 0.04},
                     "on_stage_up": [{"type": "stat_delta", "stat": "inner_demon", "delta": -2},
                                     {"type": "stat_delta", "stat": "combat_power", "delta": 1},
                                     {"type": "stat_delta", "stat": "inner_demon", "delta": -1}]}
     },
     "stage_events": {
       "chukui": [{"weight": 1, "text": "《{skill_name}》入门", "text_high": "高境界入门", "effects": []}],
       "xiaocheng": [{"text": "《{skill_name}》小成"}]
     }},
    {"id": "gongfa", "theme": "第二行不算"}
  ],
  "demon_name_keywords": ["魔", ""],
  "demon_stage_events": {"chukui": [{"weight": 1, "text": "魔功入门"}]}
})";

class SkillArchetypes : public ::testing::Test {
 protected:
  // The file is written before the reset, so the first lookup of a test finds it.
  void SetUp() override {
    dir.write("assets/data/v19/skill_archetypes.json", ARCHETYPES);
    SD::reset_archetypes_for_tests();
    NumericModel::reset_for_tests();
  }
  // Keeps this content from reaching later tests, which may use another root.
  void TearDown() override {
    SD::reset_archetypes_for_tests();
    NumericModel::reset_for_tests();
  }
  test::TempDir dir;
  // Built from dir, so it must be declared after it. Destruction runs the other way round and
  // drops the root before the directory.
  test::ScopedContentRoot root{dir.path()};
};

TEST(SkillStages, OrderLabelsAndNext) {
  EXPECT_EQ(SD::stage_index("chukui"), 0);
  EXPECT_EQ(SD::stage_index("yuanman"), 3);
  // An unknown stage gives -1, an empty next stage and, as its label, the id itself. The last
  // stage also has an empty next stage, so that answer alone doesn't tell the two apart.
  EXPECT_EQ(SD::stage_index(""), -1);
  EXPECT_EQ(SD::next_stage("chukui"), "xiaocheng");
  EXPECT_EQ(SD::next_stage("dacheng"), "yuanman");
  EXPECT_EQ(SD::next_stage("yuanman"), "");
  EXPECT_EQ(SD::next_stage("mortal"), "");
  EXPECT_EQ(SD::get_stage_label("dacheng"), "大成");
  EXPECT_EQ(SD::get_stage_label("mortal"), "mortal");
}

TEST(SkillRouting, FirstArchetypeWithAKeywordWins) {
  struct Case {
    const char* name;
    const char* archetype;
  };
  // A name without a keyword, such as 铁布衫, gives an empty id just like an empty name, so callers
  // must expect no archetype.
  for (Case c : {Case{"太虚剑经", "gongfa"}, Case{"剑道真解", "gongfa"}, Case{"清静经", "wudao"},
                 Case{"天机推衍录", "tianji"}, Case{"周天星斗图", "tianji"}, Case{"长春功", "yangsheng"},
                 Case{"匿踪诀", "cangfeng"}, Case{"铁布衫", ""}, Case{"", ""}}) {
    EXPECT_EQ(SD::route_archetype_for_name(c.name), c.archetype) << c.name;
  }
}

TEST(SkillRouting, SutraCandidateCombat) {
  // At pink and red wuming gets half of what gongfa gets, 8 against 16 and 6 against 12. The
  // orange row shows that it is not held to such low figures at every rarity.
  EXPECT_EQ(SD::get_sutra_candidate_combat("wuming", "pink"), 8);
  EXPECT_EQ(SD::get_sutra_candidate_combat("wuming", "red"), 6);
  EXPECT_EQ(SD::get_sutra_candidate_combat("gongfa", "pink"), 16);
  EXPECT_EQ(SD::get_sutra_candidate_combat("gongfa", "red"), 12);
  EXPECT_EQ(SD::get_sutra_candidate_combat("wuming", "orange"), 12);
}

// Frequencies of a seeded roll against the table weights.
std::map<std::string, double> roll_shares(std::string_view rarity, int draws) {
  // A fresh generator with a fixed seed makes the shares repeatable and independent of the order
  // of the calls.
  Rng rng(99);
  std::map<std::string, double> counts;
  for (int i = 0; i < draws; ++i) counts[SD::roll_archetype(rarity, &rng)] += 1.0;
  for (auto& [k, v] : counts) v /= draws;
  return counts;
}

TEST(SkillArchetypeRoll, BoostsWudaoAndTianjiFromBlue) {
  // With 40000 draws the standard deviation of a share is about 0.002, so 0.01 is a wide margin,
  // yet smaller than the boost: wudao moves from 0.147 to 0.172.
  const int n = 40000;
  auto white = roll_shares("white", n);
  EXPECT_NEAR(white["wudao"], 1.0 / 6.8, 0.01);
  EXPECT_NEAR(white["tianji"], 0.8 / 6.8, 0.01);
  EXPECT_NEAR(white["cangfeng"], 1.2 / 6.8, 0.01);
  EXPECT_EQ(white.count("wuming"), 0u);
  // The boost multiplies two weights by 1.25: wudao goes from 1 to 1.25 and tianji from 0.8 to 1.
  // That adds 0.45 to the total of 6.8, hence 7.25, and the unboosted gongfa loses a little of its
  // share.
  for (const char* r : {"blue", "rare", "pink"}) {
    auto high = roll_shares(r, n);
    EXPECT_NEAR(high["wudao"], 1.25 / 7.25, 0.01) << r;
    EXPECT_NEAR(high["tianji"], 1.0 / 7.25, 0.01) << r;
    EXPECT_NEAR(high["gongfa"], 1.0 / 7.25, 0.01) << r;
  }
}

TEST_F(SkillArchetypes, LookupsTakeTheFirstMatchingRowAndCopy) {
  EXPECT_EQ(SD::get_archetype_theme("gongfa"), "攻伐");
  EXPECT_EQ(SD::get_archetype_theme("wudao"), "");
  // The profile object of the file comes back as a list of stat and value pairs.
  Json profile = SD::get_archetype_bonus_profile("gongfa");
  ASSERT_EQ(profile.size(), 2u);
  EXPECT_EQ(profile[0]["stat"], "combat_power");
  EXPECT_DOUBLE_EQ(profile[0]["value"].get<double>(), 4.0);
  EXPECT_EQ(profile[1]["stat"], "fortune");
  EXPECT_TRUE(SD::get_archetype_bonus_profile("wudao").empty());
  EXPECT_DOUBLE_EQ(SD::get_stage_passive("gongfa", "chukui")["cultivation_mult"].get<double>(), 0.1);
  EXPECT_TRUE(SD::get_stage_passive("gongfa", "dacheng").empty());
  // The list comes back unfiltered: the tag and the zero delta are among the four.
  EXPECT_EQ(SD::get_stage_up_effects("gongfa", "chukui").size(), 4u);
  EXPECT_TRUE(SD::get_stage_up_effects("nope", "chukui").empty());
  // The empty keyword has to go, because an empty string is contained in every name.
  EXPECT_EQ(SD::demon_name_keywords(), std::vector<std::string>{"魔"});
}

TEST_F(SkillArchetypes, ValueLine) {
  // The tooltip example: passive 0.1 / 0.05, stage-up +3 combat and +1 fortune, combat scale 2.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "chukui", 1.0, 2.0),
            "岁月修行 +10% · 突破把握 +5% · 战力 +6 · 机缘 +1");
  // A passive scale of 0 or less counts as 1.0.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "chukui", 0.0, 1.0),
            "岁月修行 +10% · 突破把握 +5% · 战力 +3 · 机缘 +1");
  // The passive scale doubles the two percentages, 10 to 20 and 5 to 10, and leaves the stat gains
  // alone.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "chukui", 2.0, 1.0),
            "岁月修行 +20% · 突破把握 +10% · 战力 +3 · 机缘 +1");
  // Negative sums print without a plus; stats keep their first-seen order.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng"), "岁月修行 +4% · 心魔 -3 · 战力 +1");
  // A combat scale that rounds the value to 0 drops it.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng", 1.0, 0.4), "岁月修行 +4% · 心魔 -3");
  EXPECT_EQ(SD::current_stage_value_line("", "chukui"), "");
  // The archetype exists but has no yuanman stage, which gives an empty line just like an empty
  // id.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "yuanman"), "");
}

TEST_F(SkillArchetypes, ValueLineShowsGrantedRewardsAsGranted) {
  // Granted rewards replace the deltas of the file, so the inner_demon loss of 3 disappears from
  // the line, and the zero fortune is left out.
  Json granted = {{"combat_power", 3}, {"fortune", 0}, {"lifespan", 2}};
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng", 1.0, 0.5, granted, true),
            "岁月修行 +4% · 战力 +3 · 寿元 +2");
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng", 1.0, 0.5, granted, false),
            "岁月修行 +4% · 战力 +3 · 寿元 +2");
  // With the flag set, a combat scale of 2 raises the granted 3 to 6, while the 0.5 above did not
  // lower it. Without the flag the 3 stays at either scale. Lifespan is not scaled.
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng", 1.0, 2.0, granted, true),
            "岁月修行 +4% · 战力 +6 · 寿元 +2");
  EXPECT_EQ(SD::current_stage_value_line("gongfa", "xiaocheng", 1.0, 2.0, granted, false),
            "岁月修行 +4% · 战力 +3 · 寿元 +2");
}

TEST_F(SkillArchetypes, StageEventsWithDemonVariantsAndHighRealmText) {
  // No row exists for yushou, so an ordinary roll finds nothing, while a demon roll still has the
  // demon variant and must return it.
  EXPECT_TRUE(SD::roll_stage_event("yushou", "chukui", false).empty());
  EXPECT_EQ(SD::roll_stage_event("yushou", "chukui", true)["text"], "魔功入门");
  EXPECT_TRUE(SD::roll_stage_event("gongfa", "dacheng", false).empty());

  Json low = SD::roll_stage_event("gongfa", "xiaocheng", false, nullptr, 5);
  EXPECT_EQ(low["text"], "《{skill_name}》小成");  // no text_high: kept at every realm
  // Realms 2 and 3 sit on either side of the switch to text_high.
  EXPECT_EQ(SD::roll_stage_event("gongfa", "chukui", false, nullptr, 2)["text"], "《{skill_name}》入门");
  EXPECT_EQ(SD::roll_stage_event("gongfa", "chukui", false, nullptr, 3)["text"], "高境界入门");

  // Demon variants weigh three times theirs: 3 of 4 draws.
  Rng rng(5);
  int demon = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i)
    if (SD::roll_stage_event("gongfa", "chukui", true, &rng)["text"] == "魔功入门") ++demon;
  // Both variants have weight 1 and the demon one counts three times, so its share is 3 / (1 + 3).
  // The tolerance is about five standard deviations.
  EXPECT_NEAR(demon / double(n), 0.75, 0.015);
}

TEST_F(SkillArchetypes, ScalesShareOneFactorOnTheCentGrid) {
  Rng rng(11);
  for (int i = 0; i < 500; ++i) {
    SD::SkillScales s = SD::bake_skill_scales("blue", &rng);
    EXPECT_GE(s.passive_scale, 0.9 - 1e-9);
    EXPECT_LE(s.passive_scale, 1.1 + 1e-9);
    // The scale is rounded to hundredths. Times 100 it should be whole, but for rounding error in
    // the binary fraction.
    EXPECT_NEAR(s.passive_scale * 100.0, std::round(s.passive_scale * 100.0), 1e-6);
    // One random factor serves both scales. They come out equal here because blue starts from the
    // same base for both; the contract test below gives orange two different bases.
    EXPECT_DOUBLE_EQ(s.passive_scale, s.cultivation_scale);
  }
}

TEST_F(SkillArchetypes, ContractScalesAndWeights) {
  // A jitter of 0 removes the randomness, so the baked scales must equal the contract values
  // exactly.
  dir.write("assets/data/v19/numeric_contract.json", R"({
    "skill_stage_contract": {"rarity_passive_scale": {"orange": 1.5}, "passive_scale_jitter": 0,
                             "demon_variant_weight": 1},
    "skill_cultivation_scale": {"orange": 2.0}
  })");
  // Needed after the write, so that the numbers come from the new contract and not from what was
  // loaded before.
  NumericModel::reset_for_tests();
  EXPECT_DOUBLE_EQ(SD::get_rarity_passive_scale("orange"), 1.5);
  EXPECT_DOUBLE_EQ(SD::get_rarity_passive_scale("legendary"), 1.0);  // keys as written
  EXPECT_DOUBLE_EQ(SD::get_passive_scale_jitter(), 0.0);
  EXPECT_DOUBLE_EQ(SD::get_demon_variant_weight(), 1.0);
  SD::SkillScales s = SD::bake_skill_scales("orange");
  EXPECT_DOUBLE_EQ(s.passive_scale, 1.5);
  EXPECT_DOUBLE_EQ(s.cultivation_scale, 2.0);
  // White is not in the contract, so its scale falls back to 1, and with no jitter it stays there.
  EXPECT_DOUBLE_EQ(SD::roll_passive_scale("white"), 1.0);
}

TEST(SkillArchetypeFile, MissingFileIsReportedOncePerProcess) {
  test::TempDir dir;
  test::ScopedContentRoot root(dir.path());
  // No fixture is used here, so the test must itself drop the content an earlier one may have
  // loaded, or the missing file would go unnoticed.
  SD::reset_archetypes_for_tests();
  LogCapture cap;
  EXPECT_EQ(SD::get_archetype_theme("gongfa"), "");
  EXPECT_TRUE(SD::get_stage_passive("gongfa", "chukui").empty());
  EXPECT_TRUE(SD::roll_stage_event("gongfa", "chukui", true).empty());
  EXPECT_TRUE(SD::demon_name_keywords().empty());
  // Four lookups needed the file, yet one message appears: the failed load is remembered, and
  // lookups go on returning empty values.
  EXPECT_EQ(cap.count("SkillDefinitions: 缺少 assets/data/v19/skill_archetypes.json"), 1);
  SD::reset_archetypes_for_tests();
}

TEST(SkillArchetypeFile, MalformedFileIsReportedOnce) {
  // The first body is valid JSON but not an object, the second doesn't parse. Both end in the same
  // message.
  for (const char* body : {"[1, 2]", "{broken"}) {
    test::TempDir dir;
    dir.write("assets/data/v19/skill_archetypes.json", body);
    test::ScopedContentRoot root(dir.path());
    // The reset also re-arms the message, so the second body can be reported again within the same
    // process.
    SD::reset_archetypes_for_tests();
    LogCapture cap;
    EXPECT_EQ(SD::get_archetype_theme("gongfa"), "");
    EXPECT_EQ(SD::current_stage_value_line("gongfa", "chukui"), "");
    EXPECT_EQ(cap.count("SkillDefinitions: assets/data/v19/skill_archetypes.json 解析失败"), 1) << body;
    SD::reset_archetypes_for_tests();
  }
}

}  // namespace
}  // namespace xianlu
