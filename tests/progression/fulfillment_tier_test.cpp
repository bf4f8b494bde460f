// Fulfilment tiers of a finished life.

#include <gtest/gtest.h>

#include "progression/fulfillment_tier_definitions.h"

namespace xianlu {
namespace {

namespace FTD = FulfillmentTierDefinitions;

// Builds a character with the two fields these cases vary. A braced list such as {"开宗立派"} becomes
// a one-element Json array, and leaving the tags out gives an empty array, not null.
Json life(std::int64_t realm, Json tags = Json::array()) { return Json{{"realm", realm}, {"tags", std::move(tags)}}; }
Json ending(const char* type) { return Json{{"type", type}}; }

// Ending type, marks and tags can each name a tier, and the highest one wins. golden_core_success
// comes out as lineage because of its fame_legacy_chosen mark, while legacy_chosen, a lineage
// type, is lifted to sect_founder by a founder tag. Tags are gated by realm: 开宗立派 counts from
// realm 3 and 道统有人 from realm 4, so one realm lower the same life falls to content.
TEST(FulfillmentTier, TypesMarksAndTagsInOrder) {
  struct Case {
    const char* name;
    Json character;
    const char* type;
    // A mark may be a plain id or an object with an id, and the id is trimmed before it is
    // compared. Entries with no usable id, such as an empty text or the number 3, are passed over.
    Json marks;
    const char* tier;
  } cases[] = {
      {"xu departure", life(0, {"开宗立派"}), "xu_departure", Json::array({"legacy_seated"}), "ascended_dao"},
      {"sanxian dominion", life(5), "sanxian_dominion", Json::array(), "sect_founder"},
      {"sanxian hermit", life(5), "sanxian_hermit", Json::array(), "renown"},
      {"sanxian truce", life(5), "sanxian_truce", Json::array(), "renown"},
      {"sanxian slaughter", life(5), "sanxian_slaughter", Json::array(), "content"},
      {"slaughter raised by a mark", life(5), "sanxian_slaughter", Json::array({"last_sermon_lineage"}), "lineage"},
      {"founder tag at realm 3", life(3, {"开宗立派"}), "heng_death", Json::array(), "sect_founder"},
      {"founder tag at realm 2", life(2, {"开宗立派"}), "heng_death", Json::array(), "content"},
      {"clan flourishing from realm 0", life(0, {"仙族鼎盛"}), "heng_death", Json::array(), "sect_founder"},
      {"one continent needs realm 4", life(3, {"执掌一洲"}), "heng_death", Json::array(), "content"},
      {"lineage heir needs realm 4", life(3, {"道统有人"}), "heng_death", Json::array(), "content"},
      {"lineage heir at realm 4", life(4, {"道统有人"}), "heng_death", Json::array(), "lineage"},
      {"higher mark before lower type", life(2), "golden_core_success", Json::array({"fame_legacy_chosen"}),
       "lineage"},
      {"founder tag over lineage type", life(3, {"开宗立派"}), "legacy_chosen", Json::array(), "sect_founder"},
      {"renown mark trimmed", life(0), "heng_death", Json::array({Json{{"id", "  war_kalpa_demon_slayer "}}}),
       "renown"},
      {"renown mark as text", life(0), "heng_death", Json::array({"war_kalpa_demon_slayer"}), "renown"},
      {"renown tag at realm 3", life(3, {" 人间灯火 "}), "run_cap", Json::array(), "renown"},
      {"empty marks ignored", life(0), "heng_death", Json::array({"", Json{{"title", "x"}}, 3}), "content"},
      {"martial sage", life(0), "mortal_martial_sage", Json::array(), "lineage"},
      // A text is the tag or mark only once trimmed to it exactly.
      {"founder tag in a longer tag", life(3, {"开宗立派之后"}), "heng_death", Json::array(), "content"},
      {"founder tag after a wide space", life(3, {"\u3000开宗立派"}), "heng_death", Json::array(), "sect_founder"},
      {"founder tag with a broken byte", life(3, {"开宗立派\xff"}), "heng_death", Json::array(), "content"},
      {"renown mark in a longer id", life(0), "heng_death", Json::array({"war_kalpa_demon_slayer_2"}), "content"},
  };
  for (const Case& c : cases) EXPECT_EQ(FTD::evaluate_tier(c.character, ending(c.type), c.marks), c.tier) << c.name;
  // With no realm, tags, ending type or marks at all, the answer is the lowest tier, not an error.
  EXPECT_EQ(FTD::evaluate_tier(Json::object(), Json::object()), "content");
}

TEST(FulfillmentTier, MortalOldAgeCountsRegisteredTagsOnce) {
  // Six distinct tags listed in the rarity table, one held twice.
  const Json six = Json::array({"散修", "救人一命", "傲骨", "清白自持", "追杀在身", "断籍之人", "散修"});
  // Seven entries hold six distinct tags because 散修 appears twice, and six are enough to lift a
  // mortal's old age to renown.
  EXPECT_EQ(FTD::evaluate_tier(life(0, six), ending("mortal_old_age")), "renown");
  Json five = Json::array({"散修", "救人一命", "傲骨", "清白自持", "追杀在身", "散修", "并无此签"});
  // Also seven entries, but the repeated 散修 counts once and 并无此签 is not in the table, which leaves
  // five: one short of renown.
  EXPECT_EQ(FTD::evaluate_tier(life(0, five), ending("mortal_old_age")), "content");
  // The tag count matters to the old-age ending; the same six tags do not raise heng_death.
  EXPECT_EQ(FTD::evaluate_tier(life(0, six), ending("heng_death")), "content");
  EXPECT_EQ(FTD::_count_registered_tags(FTD::_string_set(five)), 5u);
}

TEST(FulfillmentTier, GettersReadUnknownTiersAsContent) {
  // Columns are tier, sand bonus, score floor and highlight axes. The empty name and the
  // capitalised "Lineage" must read exactly like the content row, so matching is by exact case.
  const std::tuple<const char*, std::int64_t, std::int64_t, std::vector<std::string>> rows[] = {
      {"ascended_dao", 6, 88, {"fate"}},        {"sect_founder", 4, 72, {"fame"}},
      {"lineage", 3, 72, {"fame", "dao_heart"}}, {"renown", 2, 60, {"fame", "karma"}},
      {"content", 1, 0, {}},                    {"", 1, 0, {}},
      {"Lineage", 1, 0, {}}};
  for (const auto& [tier, sand, floor, axes] : rows) {
    EXPECT_EQ(FTD::get_sand_bonus(tier), sand) << tier;
    EXPECT_EQ(FTD::get_score_floor(tier), floor) << tier;
    EXPECT_EQ(FTD::get_highlight_axes(tier), axes) << tier;
  }
  EXPECT_EQ(FTD::normalize_tier(""), "content");
  // The list is held by value here, so appending to it changes this copy and a second call still
  // returns two axes.
  std::vector<std::string> axes = FTD::get_highlight_axes("lineage");
  axes.push_back("changed");
  EXPECT_EQ(FTD::get_highlight_axes("lineage").size(), 2u);
}

TEST(FulfillmentTier, TheBuiltInEvaluatorIsRegistered) {
  const auto* judge = FTD::tier_evaluator();
  ASSERT_NE(judge, nullptr);
  EXPECT_EQ(judge->evaluate_tier(life(0), ending("ascended"), Json::array()), "ascended_dao");
  // Passing null puts the built-in evaluator back instead of leaving none, so callers get a usable
  // pointer afterwards. The founder-tag life below shows that it judges by the real rules again.
  FTD::set_tier_evaluator(nullptr);
  ASSERT_NE(FTD::tier_evaluator(), nullptr);
  EXPECT_EQ(FTD::tier_evaluator()->evaluate_tier(life(3, {"开宗立派"}), ending("heng_death"), Json::array()),
            "sect_founder");
}

}  // namespace
}  // namespace xianlu
