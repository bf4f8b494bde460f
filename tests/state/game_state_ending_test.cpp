// A death inside GameState ends with the ending judge's record: the kind of
// death, worded for the character's origin, age and realm.

#include <gtest/gtest.h>

#include "core/format.h"
#include "data/rarity_table.h"
#include "progression/run_score_definitions.h"
#include "state/game_state_support.h"
#include "endings/ending_judge.h"

namespace xianlu {
namespace {

using test::StateFixture;

struct Death : StateFixture {
  Death(const char* origin, std::int64_t realm, std::int64_t age) {
    start(Json{{"name", "沈砚秋"}, {"origin_id", origin}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = age;
  }
  // What the judge says of the life as it stands now.
  Json judged(const char* type) const { return EndingJudge::build_ending(type, state.get_character()); }
};

TEST(GameStateEnding, AForcedEndingIsTheJudgesRecord) {
  Death d("exile_people", 2, 64);
  // The exile's rust token takes the first blow.
  EXPECT_TRUE(d.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}}}))["ending"].empty());
  EXPECT_TRUE(d.state.is_game_active());
  EXPECT_EQ(d.state.take_relic_save_notice(), "千钧一发之际，怀中锈铁号牌碎裂——你死里逃生。");
  // The realm's last stand is already spent, so the next blow is the end.
  d.state.get_character_ref()["black_market_ledger"]["realm_struggles"] = 1;
  const Json expected = d.judged("heng_death");
  const Json r = d.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}}}));
  EXPECT_EQ(r["ending"], expected);
  EXPECT_FALSE(d.state.is_game_active());
  Json last = d.state.get_last_ending();
  EXPECT_FALSE(json::get_string(last, "fulfillment_tier").empty());
  last.erase("fulfillment_tier");
  EXPECT_EQ(last, expected);
  EXPECT_EQ(expected["title"], "意外身陨");
  EXPECT_EQ(expected["realm"], "筑基");
  EXPECT_EQ(expected["age"], 64);
  EXPECT_EQ(expected["text"], tfmt(std::string(EndingJudge::base_texts("heng_death")[2]), "沈砚秋", "六十四"));
  // The life keeps its first ending.
  d.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}, {"ending", "demon_death"}}}));
  EXPECT_EQ(d.state.get_last_ending()["type"], "heng_death");
}

TEST(GameStateEnding, OldAgeEndsAsTheRealmsLifespanEnding) {
  Death d("medicine_child", 0, 98);
  d.state.get_character_ref()["stats"]["lifespan"] = 30;
  d.state.advance_years(2);
  ASSERT_FALSE(d.state.is_game_active());
  const Json ending = d.state.get_last_ending();
  EXPECT_EQ(ending["type"], "mortal_old_age");
  EXPECT_EQ(ending["mortal_scope"], true);
  EXPECT_EQ(ending["realm"], "凡人");
  EXPECT_EQ(ending["age"], d.state.get_age());
  const Json settled = RunScoreDefinitions::evaluate_run(d.state.get_character(), ending, Json::array(),
                                                         d.state.get_age());
  EXPECT_GE(settled["score"].get<int>(), 55);
  EXPECT_FALSE(json::get_string(settled, "short_comment").empty());
}

TEST(GameStateEnding, ANewLifeForgetsTheLastOnesEnding) {
  Death e("hanmen", 1, 40);
  e.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}, {"ending", "breakthrough_death"}}}));
  EXPECT_EQ(e.state.get_last_ending()["title"], "炼气道陨");
  e.start(Json{{"origin_id", "rural"}});
  EXPECT_TRUE(e.state.is_game_active());
  EXPECT_TRUE(e.state.get_last_ending().empty());
}

}  // namespace
}  // namespace xianlu
