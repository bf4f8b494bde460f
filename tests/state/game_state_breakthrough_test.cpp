// Breakthrough outcomes: success, failure, the demon ascent and the ceremony
// slot; and the rate terms the life itself answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "data/rarity_table.h"
#include "hooks/origin_mark_count_view.h"
#include "services/services.h"
#include "state/breakthrough_line_view.h"
#include "state/breakthrough_support.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// The opening record for the lives in this program. Its origin "rural" is also the one the
// ThreeMarks stub answers for, so changing it here would turn the lit-marks bonus to zero.
const Json kCharacter = {
    {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}};

// Fixture holding one life whose numbers are known before a breakthrough outcome is applied. Tests
// call the operations directly, then compare three accounts of the same event: the stored
// character, the returned Json and the last history entry. No rate is rolled here; a test hands in
// the rate or the failure cost itself.
class OutcomeTest : public ::testing::Test {
 protected:
  // Starts a new game, then overwrites everything the expected numbers rest on: possessions,
  // talent rank, age, stats and realm. FailureCosts also calls this by hand between its cases, so
  // it has to rebuild the whole starting position and not rely on a fresh object.
  void SetUp() override {
    seed_global_rng(11);
    state.start_new_game(kCharacter);
    ASSERT_TRUE(state.is_game_active());
    Json& c = state.get_character_ref();
    c["possessions"] = Json::array();
    // Green matters: a white talent earns the tag 逆命 on success, which would break the empty
    // tags_added expected in the first test.
    c["talent_rank"] = "green";
    c["age"] = 40;
    c["stats"] = Json{{"lifespan", 60}, {"cultivation", 1000}, {"combat_power", 10}, {"fortune", 5},
                      {"inner_demon", 4},  {"calamity", 0},     {"mortal_heart", 0}};
    state.set_realm(1);
  }
  std::int64_t stat(const char* name) const { return json::get_int(state.get_character()["stats"], name); }
  Json last_history() const { return state.get_history_snapshot().back(); }

  // Declared before state so that the content root is in place when the life is built and is still
  // there when the life is destroyed.
  test::BreakthroughContent content;
  GameState state;
};

TEST_F(OutcomeTest, FoundationSuccessWithoutContract) {
  const Json r = state.breakthroughs().apply_breakthrough_success("foundation", 0.6, false, 0.6);
  EXPECT_TRUE(r["ok"].get<bool>());
  EXPECT_EQ(state.get_realm_index(), 2);
  // The 1000 cultivation is spent down to zero, yet stat_changes below leaves it out; the player
  // learns of it from the first realm chip.
  EXPECT_EQ(stat("cultivation"), 0);
  EXPECT_EQ(stat("lifespan"), 210);  // 250 - 40, undiscounted
  EXPECT_EQ(stat("combat_power"), 26);
  EXPECT_EQ(stat("fortune"), 10);
  // Changes are differences from the starting stats: lifespan 210 - 60 = 150, combat power 26 - 10
  // = 16, fortune 10 - 5 = 5.
  EXPECT_EQ(r["stat_changes"], (Json{{"lifespan", 150}, {"combat_power", 16}, {"fortune", 5}}));
  EXPECT_EQ(r["quality_id"], "mortal");
  EXPECT_EQ(r["dividend_element"], "");
  EXPECT_EQ(r["tags_added"], Json::array());
  EXPECT_EQ(r["chips"], (Json::array({Json{{"kind", "realm"}, {"text", "修为尽归道基"}},
                                      Json{{"kind", "realm"}, {"text", "根基既成"}},
                                      Json{{"kind", "realm"}, {"text", "突破：筑基"}}})));
  const Json h = last_history();
  EXPECT_EQ(h["content"], "玄关洞开，你以凡道筑基之姿铸成道基，寿元为之一振，仙路自此展开。");
  // The history entry keeps just the breakthrough chip, while the returned result carries all
  // three.
  EXPECT_EQ(h["chips"], (Json::array({Json{{"kind", "realm"}, {"text", "突破：筑基"}}})));
  EXPECT_TRUE(h["card_owned"].get<bool>());
  // Peeking leaves the reveal staged. With no line view registered the line is empty, and the tier
  // id is the quality id returned above.
  EXPECT_EQ(state.breakthroughs().peek_breakthrough_reveal(),
            (Json{{"outcome", "success"}, {"realm_index", 2}, {"line", ""}, {"tier_id", "mortal"}}));
}

// Cases where no quality tier is awarded. Foundation gets none at a score of -1.0, though 0.6 gave
// "mortal" in the test above, so a negative score has to stay distinct from a merely low one.
TEST_F(OutcomeTest, TierlessSuccessTexts) {
  struct Case {
    const char* target;
    double final_rate, build_score;
    const char* text;
  };
  const Case cases[] = {
      {"golden_core", 0.9, 0.9, "灵液凝丹，丹成。金丹一转，寿元大涨——自此你是一方真人，世间的债，也该来收了。"},
      {"foundation", -1.0, -1.0, "玄关洞开，你成功突破至筑基。寿元为之一振，仙路自此展开。"},
      {"qi", 0.5, 0.5, "玄关洞开，你成功突破至炼气。寿元为之一振，仙路自此展开。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Each case starts again from the lowest realm, so the realm reached by the previous success
    // does not carry over.
    state.set_realm(0);
    const Json r = state.breakthroughs().apply_breakthrough_success(c.target, c.final_rate, false, c.build_score);
    EXPECT_EQ(r["quality_id"], "");
    EXPECT_EQ(last_history()["content"], c.text);
    // An empty quality id becomes the tier id "default" in the reveal. Consuming also empties the
    // slot before the next case.
    EXPECT_EQ(state.breakthroughs().consume_breakthrough_reveal()["tier_id"], "default");
  }
}

TEST_F(OutcomeTest, SuccessTagsChipsAndInjuries) {
  Json& c = state.get_character_ref();
  c["talent_rank"] = "white";
  c["dao_title"] = Json{{"name", "青玄子"}, {"category", "xuanming"}};
  for (const char* t : {"经脉受损", "根基受损", "婴伤"}) state.add_tag(t);
  // The title chip checked at the end appears for a rise in realm rarity. If both realms shared
  // one rarity, that expectation would have nothing to show, so the premise is asserted first.
  ASSERT_NE(RarityTable::get_realm_rarity(1), RarityTable::get_realm_rarity(2));

  // The list of lost names holds a blank and a repeat on purpose: of the four entries only 甲 and 乙
  // may become chips.
  const Json r = state.breakthroughs().apply_breakthrough_success("foundation", 0.6, /*used_burn=*/true, 0.6, true,
                                                                  {"甲", "", "甲", "乙"});
  // 逆命 comes from the white talent set above and 燃寿破境 from the used_burn argument, in that order.
  EXPECT_EQ(r["tags_added"], (Json::array({"逆命", "燃寿破境"})));
  // Healing is silent: two injury tags go away below, but the result does not list them as
  // removed. 婴伤 is not among those a foundation success heals.
  EXPECT_TRUE(r["tags_removed"].empty());
  EXPECT_FALSE(state.has_tag("经脉受损"));
  EXPECT_FALSE(state.has_tag("根基受损"));
  EXPECT_TRUE(state.has_tag("婴伤"));
  const Json& chips = r["chips"];
  // Three realm chips, two lost items and one title chip. The order is checked by index, so a chip
  // inserted earlier shifts the ones after it.
  ASSERT_EQ(chips.size(), 6u);
  EXPECT_EQ(chips[2]["text"], "突破：筑基");
  EXPECT_EQ(chips[3], (Json{{"kind", "item_lost"}, {"text", "失:甲"}, {"rarity", state.get_tag_rarity("甲")}}));
  EXPECT_EQ(chips[4]["text"], "失:乙");
  EXPECT_EQ(chips[5], (Json{{"kind", "item"}, {"text", "道号晋品"}, {"rarity", RarityTable::get_realm_rarity(2)}}));
}

TEST_F(OutcomeTest, QualityTiersGrantTagsBonusesAndCosts) {
  // Replaces the content root while the fixture's life lives on. The new tiers apply to that older
  // life because the helper clears the numeric model's cache when it is built.
  test::BreakthroughContent tuned{{{test::kContract, R"({"breakthrough": {"quality_tiers_by_target": {
      "golden_core": [{"id": "flawless", "name": "无瑕金丹", "min_rate": 0.8, "tag": "金丹无瑕",
                       "lifespan_bonus": 20, "combat_power_bonus": 3, "fortune_bonus": 2}]}}})"}}};
  state.set_realm(2);
  Json r = state.breakthroughs().apply_breakthrough_success("golden_core", 0.9, false, 0.9);
  EXPECT_EQ(r["quality_id"], "flawless");
  EXPECT_EQ(r["tags_added"], (Json::array({"金丹无瑕"})));
  // The tier's bonus is added to the realm's own gain: 6 for reaching the golden core and 2 from
  // fortune_bonus.
  EXPECT_EQ(r["stat_changes"]["fortune"], 6 + 2);
  EXPECT_EQ(last_history()["content"],
            "灵液凝丹，丹成无瑕金丹。金丹一转，寿元大涨——自此你是一方真人，世间的债，也该来收了。");

  // Below every tier the core is false and costs inner demon: the rise really applied.
  for (const bool cold : {false, true}) {
    SCOPED_TRACE(cold);
    if (cold) state.add_tag("寒渊凝魄");
    // Each pass must set out from the foundation realm again, since the success before it moved
    // the life up.
    state.set_realm(2);
    const std::int64_t demon = stat("inner_demon");
    r = state.breakthroughs().apply_breakthrough_success("golden_core", 0.5, false, 0.5);
    // The tag 寒渊凝魄 lowers the rise from 8 to 6. The stored stat, the reported change and the chip
    // must all show the lowered figure, not the nominal cost.
    const std::int64_t rise = cold ? 6 : 8;
    EXPECT_EQ(r["quality_id"], "false_core");
    EXPECT_EQ(stat("inner_demon"), demon + rise);
    EXPECT_EQ(r["stat_changes"]["inner_demon"], rise);
    EXPECT_EQ(r["chips"].back(),
              (Json{{"kind", "stat"}, {"text", "心魔 +" + std::to_string(rise)}, {"stat", "inner_demon"}, {"delta", rise}}));
  }
}

// Table of failure costs. Each row gives the posture's cost, the tags held and the lifespan left,
// then the changes that must really be applied. With 1000 cultivation and a retention of 0.8, for
// example, 200 is lost.
TEST_F(OutcomeTest, FailureCosts) {
  struct Case {
    const char* name;
    Json option;
    const char* target;
    std::vector<const char*> tags;
    std::int64_t lifespan_before;
    // Expected stat_changes in full. Cultivation stays in it even when the loss is 0, as the
    // second row shows.
    Json changes;
    const char* cultivation_chip;
    const char* injury;  // "" for none
    const char* text;
  };
  // The rows keep raw pointers into this string, so it must be declared outside the table and
  // outlive it.
  const std::string calm = "突破未成，道基震荡，只得蛰伏再蓄。";
  const std::vector<Case> cases = {
      {"posture cost", Json{{"failure_cultivation_retention", 0.8}, {"failure_inner_demon", 3}, {"failure_lifespan", 12}},
       "foundation", {}, 60, Json{{"cultivation", -200}, {"inner_demon", 3}, {"lifespan", -12}}, "修为 \u2212200",
       "经脉受损", calm.c_str()},
      {"frost lock and ice heart",
       Json{{"failure_cultivation_retention", 1.0}, {"failure_inner_demon", 3}, {"failure_lifespan", 5}}, "qi",
       {"霜锁万机", "冰心不染"}, 60, Json{{"cultivation", 0}, {"inner_demon", 2}, {"lifespan", -3}}, "修为未溃散", "",
       calm.c_str()},
      {"cold abyss shows the applied rise", Json::object(), "golden_core", {"寒渊凝魄"}, 60,
       Json{{"cultivation", -400}, {"inner_demon", 8}, {"lifespan", -3}}, "修为 \u2212400", "经脉受损", calm.c_str()},
      {"the last years", Json{{"failure_cultivation_retention", 0.5}, {"failure_inner_demon", 1}, {"failure_lifespan", 12}},
       "", {}, 10, Json{{"cultivation", -500}, {"inner_demon", 1}, {"lifespan", -10}}, "修为 \u2212500", "经脉受损",
       "突破未成，反噬及体，气血再也提不起来了。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this restart, tags, injuries and the failure count would pile up from row to row,
    // and the count of 1 expected below would hold for the first row alone.
    SetUp();
    for (const char* t : c.tags) state.add_tag(t);
    state.get_character_ref()["stats"]["lifespan"] = c.lifespan_before;
    const std::int64_t demon = stat("inner_demon");
    const Json r = state.breakthroughs().apply_breakthrough_failure(c.option, c.target);
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(r["stat_changes"], c.changes);
    // Compares the reported rise with the difference in the stored stat, so a cost softened by a
    // tag cannot be reported at its unsoftened value.
    EXPECT_EQ(stat("inner_demon") - demon, c.changes["inner_demon"].get<std::int64_t>());
    EXPECT_EQ(state.yize().get_breakthrough_failures(), 1);
    const Json history = last_history();
    const Json& chips = history["chips"];
    EXPECT_EQ(chips[0]["text"], c.cultivation_chip);
    EXPECT_EQ(chips[1]["text"], "心魔 +" + std::to_string(c.changes["inner_demon"].get<std::int64_t>()));
    EXPECT_EQ(history["content"], c.text);
    EXPECT_EQ(r["tags_added"], std::string(c.injury).empty() ? Json::array() : Json::array({c.injury}));
    // Chips run cultivation, inner demon, then the injury if there is one. The lifespan loss has
    // no chip of its own and shows only in stat_changes.
    EXPECT_EQ(chips.size(), std::string(c.injury).empty() ? 2u : 3u);
    EXPECT_EQ(r["removed_names"], Json::array());
    EXPECT_EQ(r["removed_possession_rarities"], Json::object());
  }
}

// Three failures at one gate: the first gives 经脉受损, the second replaces it with 根基受损, and the
// third adds 经脉受损 back beside the worse one.
TEST_F(OutcomeTest, RepeatedFoundationFailuresWorsenTheInjury) {
  const Json option{{"failure_cultivation_retention", 0.8}, {"failure_inner_demon", 1}, {"failure_lifespan", 1}};
  EXPECT_EQ(state.breakthroughs().get_injury_breakthrough_penalty(), 0.0);
  // Penalties do not add up. With both injuries held the result is 0.08, the heavier of the two,
  // not 0.05 + 0.08 = 0.13.
  const std::vector<std::pair<std::vector<const char*>, double>> expected = {
      {{"经脉受损"}, 0.05}, {{"根基受损"}, 0.08}, {{"根基受损", "经脉受损"}, 0.08}};
  for (const auto& [held, penalty] : expected) {
    state.breakthroughs().apply_breakthrough_failure(option, "foundation");
    std::vector<std::string> injuries;
    // Other tags the life holds are ignored, but the order is kept, so the comparison also fixes
    // 根基受损 ahead of 经脉受损 after the third failure.
    for (const std::string& t : state.get_tags())
      if (t == "经脉受损" || t == "根基受损" || t == "婴伤") injuries.push_back(t);
    EXPECT_EQ(injuries, std::vector<std::string>(held.begin(), held.end()));
    EXPECT_DOUBLE_EQ(state.breakthroughs().get_injury_breakthrough_penalty(), penalty);
  }
  state.remove_tag("根基受损");
  state.remove_tag("经脉受损");
  state.add_tag("婴伤");
  EXPECT_DOUBLE_EQ(state.breakthroughs().get_injury_breakthrough_penalty(), 0.06);
}

// The demon ascent takes no rate. It either answers an empty object and leaves the life untouched,
// or moves it up and stages its own reveal.
TEST_F(OutcomeTest, DemonAscentSkipsTheRoll) {
  for (const int realm : {3, 4}) {
    state.set_realm(realm);
    // A full copy, not a reference: the comparison after the refused call would otherwise match
    // the record with itself.
    const Json before = state.get_character();
    const std::int64_t entries = state.get_event_count();
    EXPECT_EQ(state.breakthroughs().apply_demon_realm_ascend("golden_core"), Json::object()) << realm;
    EXPECT_EQ(state.get_character(), before);
    EXPECT_EQ(state.get_event_count(), entries);
  }
  // An unknown target is refused too. The life still stands at realm 4 from the last pass of the
  // loop, which is the realm the successful ascent below starts from.
  EXPECT_EQ(state.breakthroughs().apply_demon_realm_ascend("heaven"), Json::object());

  state.add_tag("经脉受损");
  state.get_character_ref()["breakthrough_failures_by_target"] = Json{{"spirit_transformation", 2}};
  const Json r = state.breakthroughs().apply_demon_realm_ascend("spirit_transformation");
  EXPECT_TRUE(r["ok"].get<bool>());
  EXPECT_EQ(state.get_realm_index(), 5);
  EXPECT_EQ(stat("cultivation"), 0);
  // Worked through: a span of 900 less age 40 and the 60 years already held leaves 800, three
  // quarters of that is 600, and the stored total becomes 660.
  EXPECT_EQ(stat("lifespan"), 60 + 600);  // (900 - 40 - 60) × 0.75 more
  EXPECT_EQ(r["stat_changes"], (Json{{"lifespan", 600}, {"combat_power", 10}}));
  // Success clears the count of 2 planted above for this target.
  EXPECT_EQ(state.yize().get_breakthrough_failures_by_target("spirit_transformation"), 0);
  EXPECT_TRUE(state.has_tag("经脉受损"));  // no healing on this road
  EXPECT_EQ(r["chips"], (Json::array({Json{{"kind", "realm"}, {"text", "魔焰跃升，天魔境开"}},
                                      Json{{"kind", "realm"}, {"text", "跃升：天魔"}}})));
  EXPECT_EQ(last_history()["content"], "魔焰焚天，元婴化魔——自此仙籍除名，天魔录上有人。");
  EXPECT_EQ(state.breakthroughs().consume_breakthrough_reveal(),
            (Json{{"outcome", "success"},
                  {"realm_index", 5},
                  {"title", "天魔"},
                  {"line", ""},
                  {"profile_id", "demon_ascend"},
                  {"atmosphere_path", "assets/ui/backgrounds/bg_breakthrough_demon.jpg"},
                  {"tier_id", "demon"}}));
}

// Line tables that answer with what they were asked.
class EchoLines : public BreakthroughLineView {
 public:
  // Answers with its own arguments, so a test can read from the resulting text which realm and
  // tier the caller passed.
  std::string pick_line(std::int64_t realm, std::string_view tier) override {
    return "line " + std::to_string(realm) + " " + std::string(tier);
  }
  std::string history_line(std::int64_t realm, std::string_view tier) override {
    return "history " + std::to_string(realm) + " " + std::string(tier);
  }
  // Spells out key, count and seed in turn, which lets the test below see how a realm index and
  // the history length were turned into arguments.
  std::string pick_setback_line(std::string_view key, std::int64_t count, std::int64_t seed) override {
    return std::string(key) + " " + std::to_string(count) + " " + std::to_string(seed);
  }
};

// There is one slot for reveals. Staging overwrites what is there even if nobody has read it,
// peeking leaves it, and consuming empties it.
TEST_F(OutcomeTest, CeremonySlotHoldsTheLastStaged) {
  state.breakthroughs().stage_breakthrough_failure_reveal(2, "fail", 1);
  EXPECT_EQ(state.breakthroughs().peek_breakthrough_reveal(),
            (Json{{"outcome", "fail"}, {"realm_index", 2}, {"line", ""}, {"tier_id", "default"}}));
  // The failure reveal staged above was only peeked at, so it is still in the slot and is replaced
  // here.
  state.breakthroughs().stage_tribulation_ceremony(false);
  const Json trib = state.breakthroughs().consume_breakthrough_reveal();
  EXPECT_EQ(trib, (Json{{"outcome", "fail"}, {"realm_index", 1}, {"title", "劫落"}, {"line", "天雷如网落，魔焰逆时燃。"},
                        {"profile_id", "demon_trib"},
                        {"atmosphere_path", "assets/ui/backgrounds/bg_breakthrough_demon.jpg"},
                        {"tier_id", "default"}}));
  // A second consume finds nothing and answers an empty object, not null.
  EXPECT_EQ(state.breakthroughs().consume_breakthrough_reveal(), Json::object());

  EchoLines lines;
  state.set_breakthrough_line_view(&lines);
  state.breakthroughs().stage_breakthrough_failure_reveal(3, "death", 2);
  // Realm index 3 reaches the view as the key "golden_core", the count 2 passes through unchanged,
  // and the number of events in the life serves as the seed.
  EXPECT_EQ(state.breakthroughs().peek_breakthrough_reveal()["line"],
            "golden_core 2 " + std::to_string(state.get_event_count()));
  // Overwrites the unread death reveal. The view now supplies both the ceremony line and the
  // history text, in place of the built-in texts seen in the earlier tests.
  state.breakthroughs().apply_breakthrough_success("foundation", 0.6, false, 0.6);
  EXPECT_EQ(state.breakthroughs().peek_breakthrough_reveal()["line"], "line 2 mortal");
  EXPECT_EQ(last_history()["content"], "history 2 mortal");
  // The view is a local of this test while the life belongs to the fixture and outlives it, so the
  // pointer is withdrawn before the local goes away.
  state.set_breakthrough_line_view(nullptr);

  EXPECT_EQ(state.breakthroughs().get_terminal_state(), "inactive");
  state.breakthroughs().set_terminal_state("pending");
  EXPECT_EQ(state.breakthroughs().get_terminal_state(), "pending");
}

// --- rate terms the life answers

const std::string kRelicRates = R"({
  "possession_talisman_rate_bonus": {"bonus_by_rarity": {"blue": 0.04, "purple": 0.06}, "targets": ["foundation", "golden_core"]},
  "shentong_rate_bonus": {"bonus_by_rarity": {"pink": 0.03, "orange": 0.02}},
  "ming_rate_bonus": {"bonus_by_rarity": {"pink": 0.05, "purple": 0.01}, "cap": 0.04}})";

class TermsTest : public OutcomeTest {};

TEST_F(TermsTest, TalismansCountAtTheirTargets) {
  test::BreakthroughContent tuned{{{test::kContract, kRelicRates}}};
  EXPECT_EQ(state.get_talisman_breakthrough_bonus("foundation"), 0.0);
  Json& list = state.get_character_ref()["possessions"];
  for (const char* rarity : {"blue", "blue", "purple"})
    list.push_back(Json{{"name", std::string("符") + rarity + std::to_string(list.size())},
                        {"content_type", "talismans"}, {"rarity", rarity}});
  // A purple pill, there to show that only the content type "talismans" counts.
  list.push_back(Json{{"name", "丹"}, {"content_type", "pills"}, {"rarity", "purple"}});
  // Adding up all three talismans would give 0.04 + 0.04 + 0.06 = 0.14, but the bonus is 0.1, so
  // the total is not a plain sum over the pieces.
  EXPECT_DOUBLE_EQ(state.get_talisman_breakthrough_bonus("foundation"), 0.1);
  EXPECT_DOUBLE_EQ(state.get_talisman_breakthrough_bonus("nascent_soul"), 0.0);

  // With the target list left out of the contract, talismans count nowhere; a missing list does
  // not mean every target.
  test::BreakthroughContent no_targets{{{test::kContract,
      R"({"possession_talisman_rate_bonus": {"bonus_by_rarity": {"blue": 0.04, "purple": 0.06}}})"}}};
  for (const char* target : {"qi", "foundation", "golden_core"})
    EXPECT_EQ(state.get_talisman_breakthrough_bonus(target), 0.0) << target;
}

TEST_F(TermsTest, DivineAbilitiesCountOnceAndFateTagsTheRest) {
  // The bare 7 is not an entry at all and must be passed over without losing the entries around
  // it.
  const std::string index = R"({"shentong": [{"tag": "万剑归宗", "rarity": "pink"}, 7],
                                "demon_shentong": [{"tag": "血河大法", "rarity": "orange"}]})";
  // These tags go on the fixture's life, which is not asked for a bonus until the index file is
  // gone. Asking it inside the block below would make it read and keep the index.
  state.add_tag("万剑归宗", "ming", "pink");
  state.add_tag("血河大法", "suo");
  state.add_tag("天命所归", "ming", "purple");
  {
    test::BreakthroughContent tuned{{{test::kContract, kRelicRates}, {test::kShentong, index}}};
    GameState fresh;  // the index is read once per service
    fresh.start_new_game(kCharacter);
    fresh.add_tag("万剑归宗", "ming", "pink");
    fresh.add_tag("血河大法", "suo");
    fresh.add_tag("天命所归", "ming", "purple");
    // Pink 0.03 plus orange 0.02. 血河大法 counts although its category is "suo": being listed in the
    // index decides, not the category.
    EXPECT_DOUBLE_EQ(fresh.get_shentong_breakthrough_bonus(), 0.05);
    // Only 天命所归 is left, at purple 0.01. 万剑归宗 is a "ming" tag as well but has already counted as a
    // divine ability.
    EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), 0.01);
    EXPECT_EQ(fresh._get_shentong_rarity_index(), (Json{{"万剑归宗", "pink"}, {"血河大法", "orange"}}));
  }
  // Without the index the divine ability is one more fate tag, up to the cap.
  test::BreakthroughContent tuned{{{test::kContract, kRelicRates}}};
  EXPECT_EQ(state.get_shentong_breakthrough_bonus(), 0.0);
  // Now both "ming" tags count, 0.05 + 0.01 = 0.06, and the contract's cap cuts that to 0.04. 血河大法
  // adds nothing, as it is not a "ming" tag.
  EXPECT_DOUBLE_EQ(state.get_ming_breakthrough_bonus(), 0.04);
}

// The two tag sums are kept between rolls: each follows a tag gained or lost,
// a fate tag turning into a divine ability, and a new contract's rates.
TEST_F(TermsTest, TagSumsFollowTheTagsAndTheContract) {
  const std::string index = R"({"shentong": [{"tag": "万剑归宗", "rarity": "pink"}]})";
  test::BreakthroughContent tuned{{{test::kContract, kRelicRates}, {test::kShentong, index}}};
  // Built after the content root is swapped, so that its one reading of the index finds the file.
  GameState fresh;
  fresh.start_new_game(kCharacter);
  // Asking before any tag is added gives the life a sum of zero to keep, so the next checks prove
  // that gaining a tag replaces it.
  EXPECT_EQ(fresh.get_shentong_breakthrough_bonus(), 0.0);
  EXPECT_EQ(fresh.get_ming_breakthrough_bonus(), 0.0);
  fresh.add_tag("天命所归", "ming", "purple");
  EXPECT_EQ(fresh.get_shentong_breakthrough_bonus(), 0.0);
  EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), 0.01);
  fresh.add_tag("万剑归宗", "ming", "pink");
  EXPECT_DOUBLE_EQ(fresh.get_shentong_breakthrough_bonus(), 0.03);
  EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), 0.01);  // the ability counts once, as an ability
  fresh.remove_tag("天命所归");
  EXPECT_EQ(fresh.get_ming_breakthrough_bonus(), 0.0);
  EXPECT_DOUBLE_EQ(fresh.get_shentong_breakthrough_bonus(), 0.03);
  fresh.remove_tag("万剑归宗");
  EXPECT_EQ(fresh.get_shentong_breakthrough_bonus(), 0.0);
  fresh.add_tag("天命所归", "ming", "purple");
  fresh.add_tag("万剑归宗", "ming", "pink");
  EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), 0.01);
  EXPECT_DOUBLE_EQ(fresh.get_shentong_breakthrough_bonus(), 0.03);
  {
    test::BreakthroughContent doubled{{{test::kContract, R"({
      "shentong_rate_bonus": {"bonus_by_rarity": {"pink": 0.06}},
      "ming_rate_bonus": {"bonus_by_rarity": {"purple": 0.02}}})"}, {test::kShentong, index}}};
    // No tag has changed since the last question, so only the change of contract can move the sums
    // to 0.06 and 0.02.
    EXPECT_DOUBLE_EQ(fresh.get_shentong_breakthrough_bonus(), 0.06);
    EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), 0.02);
  }
}

// A fate tag's rarity is what the life's rarity reader says of it, wherever
// it comes from: the life's own record, the tag table, or neither; a listed
// tag with spaces around it and a stored rarity that is no text included.
TEST_F(TermsTest, FateTagsPricedAtTheRarityTheLifeReads) {
  // Every rarity has a rate of its own, so a wrong rarity cannot give the right bonus by chance,
  // and the cap of 1.0 never cuts in. The key "7" would catch the numeric rarity being read as
  // text.
  test::BreakthroughContent tuned{{{test::kContract, R"({"ming_rate_bonus": {"bonus_by_rarity": {
      "white": 0.001, "blue": 0.002, "purple": 0.004, "orange": 0.008, "pink": 0.016, "7": 0.032}, "cap": 1.0}})"}}};
  struct Case {
    const char* what;
    std::string listed;  // the tag as the list holds it
    std::string stored_under;
    Json stored;  // null: no rarity of its own
  };
  const std::vector<Case> cases = {
      {"its own rarity", "化毒高手", "化毒高手", "pink"},
      {"the table's rarity", "以毒证道", "", nullptr},
      {"an empty own rarity falls to the table", "化毒高手", "化毒高手", ""},
      {"in no table", "无名之辈甲", "", nullptr},
      {"own rarity no text", "众望所归", "众望所归", 7},
      {"a space after it", "化毒高手 ", "化毒高手", "orange"},
      {"an ideographic space before it", "\u3000以毒证道", "", nullptr},
      {"a tab after it, rarity under the listed text", "众望所归\t", "众望所归\t", "blue"},
  };
  for (const Case& c : cases) {
    GameState fresh;
    fresh.start_new_game(kCharacter);
    Json& record = fresh.get_character_ref();
    // Written straight into the record and not through add_tag, because the cases need odd spacing
    // and a non-text rarity exactly as given. With a single tag listed, the whole bonus is that
    // tag's rate.
    record["tags"] = Json::array({c.listed});
    record["tag_categories"] = Json{{c.listed, "ming"}};
    record["tag_rarities"] = Json::object();
    if (!c.stored_under.empty()) record["tag_rarities"][c.stored_under] = c.stored;
    const Json& bonus = NumericModel::get_ming_rate_params()["bonus_by_rarity"];
    // The expected rate is looked up with the answer of get_tag_rarity for the tag as listed, so
    // the test demands agreement between the two readers and not a fixed rarity per case.
    EXPECT_DOUBLE_EQ(fresh.get_ming_breakthrough_bonus(), json::get_real(bonus, fresh.get_tag_rarity(c.listed)))
        << c.what;
  }
}

class ThreeMarks : public OriginMarkCountView {
 public:
  // Three lit marks for the rural origin, and only if the nodes arrive as an object; the answer is
  // zero otherwise.
  std::int64_t count_origin_exclusive_lit(std::string_view origin, const Json& nodes) const override {
    return origin == "rural" && nodes.is_object() ? 3 : 0;
  }
};

TEST(GameStateBreakthroughTerms, LitMarksAndTheEgg) {
  // Declared before the services that use the directory, so it is removed after they are gone.
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  state.start_new_game(kCharacter);
  EXPECT_EQ(state.get_origin_breakthrough_bonus(), 0.0);  // no catalogue registered
  ThreeMarks marks;
  state.set_origin_mark_count_view(&marks);
  // Three marks are worth 0.03, one hundredth each.
  EXPECT_DOUBLE_EQ(state.get_origin_breakthrough_bonus(), 0.03);
  state.set_origin_mark_count_view(nullptr);

  EXPECT_EQ(state.get_possession_breakthrough_bonus("foundation"), 0.0);
  state.get_character_ref()["egg_bonus_armed"] = true;
  // The armed egg gives 0.4 at the foundation gate and nothing at the golden core. Asking does not
  // spend it, since the rate formula still finds it further down.
  EXPECT_DOUBLE_EQ(state.get_possession_breakthrough_bonus("foundation"), 0.4);
  EXPECT_EQ(state.get_possession_breakthrough_bonus("golden_core"), 0.0);
  // The rate formula reads the same terms through the registered view.
  EXPECT_DOUBLE_EQ(NumericModel::get_breakthrough_rate_factors("steady", "white", "white", 0, "foundation")
                       ["possession_bonus"].get<double>(),
                   0.4);
}

}  // namespace
}  // namespace xianlu
