// Tooltip texts of the character's tags and possessions, on a live life.

#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "state/game_state.h"
#include "services/services.h"
#include "support/test_env.h"
#include "endings/late_game_inner_demon.h"
#include "ui_rules/kit/inventory_tooltip.h"

namespace xianlu {
namespace {

// Lets the tests address a tooltip line by its index.
std::vector<std::string> lines_of(const std::string& s) { return text::split(s, "\n"); }

// Members are built in declaration order: the log capture before the services, so their start-up
// lines are caught, and tips last, since it refers to state. The constructor body then starts the
// life with a fixed seed, when everything it uses exists.
class Tooltip : public ::testing::Test {
 protected:
  Tooltip() {
    seed_global_rng(11);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "hanmen"}});
  }
  // Returns a copy of the first possession with that name, or an empty object if there is none.
  // Because it is a copy, call it again after changing the record in the state.
  Json held(const std::string& name) {
    for (const Json& p : state.get_possessions())
      if (json::get_string(p, "name") == name) return p;
    return Json::object();
  }
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
  InventoryTooltip tips{state};
};

TEST_F(Tooltip, ARelicSaysWhetherItStillProtects) {
  ASSERT_TRUE(state.add_possession("双鱼玉佩", "possessions", "orange", PossessionDefinitions::TWIN_FISH_JADE));
  struct Case {
    Json use;
    const char* status;
  };
  // The "triggered" flag is what makes a relic spent, even with 1 of 3 uses gone. The count alone
  // does not: 1 of 1 without the flag still reads "尚可护身". The 1/3 form appears once a relic of
  // several uses has lost some.
  const Case cases[] = {
      {Json{{"uses_total", 3}, {"uses_used", 1}}, "秘宝 · 已用 1/3"},
      {Json{{"uses_total", 3}, {"uses_used", 0}}, "秘宝 · 尚可护身"},
      {Json{{"uses_total", 1}, {"uses_used", 1}}, "秘宝 · 尚可护身"},
      {Json{{"triggered", true}, {"uses_total", 3}, {"uses_used", 1}}, "秘宝 · 已用尽"},
  };
  const Json def = PossessionDefinitions::get_definition(PossessionDefinitions::TWIN_FISH_JADE);
  for (const Case& c : cases) {
    // The use record is stored on the character under the relic's id, not in the possession.
    // Replacing the whole object keeps one case from leaking into the next.
    state.get_character_ref()["prelude_relic_states"] = Json{{PossessionDefinitions::TWIN_FISH_JADE, c.use}};
    const auto lines = lines_of(tips.possession_tooltip(held("双鱼玉佩")));
    // Stops the test before the indexed reads below could run past the end of a short tooltip.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "所持");
    EXPECT_EQ(lines[1], c.status);
    EXPECT_EQ(lines[2], json::get_string(def, "effect_text"));
    EXPECT_EQ(lines[3], json::get_string(def, "limit_text"));
  }
}

TEST_F(Tooltip, APassiveRelicHasNoLimitLine) {
  std::string passive;
  // Takes whichever passive relic comes last in the setup ids, so the test does not depend on one
  // particular id. The "none" choice is skipped because it is no relic.
  for (const std::string& r : PossessionDefinitions::get_setup_ids())
    if (!PossessionDefinitions::is_none(r) && PossessionDefinitions::is_passive_relic(r)) passive = r;
  ASSERT_FALSE(passive.empty());
  const Json def = PossessionDefinitions::get_definition(passive);
  ASSERT_TRUE(state.add_possession(json::get_string(def, "name"), "possessions", "blue", passive));
  const std::string tip = tips.possession_tooltip(held(json::get_string(def, "name")));
  EXPECT_FALSE(text::contains(tip, json::get_string(def, "limit_text"))) << tip;
  EXPECT_TRUE(text::contains(tip, json::get_string(def, "effect_text")));
}

TEST_F(Tooltip, TalismansAndOtherThingsAreHeadedByTheirKind) {
  ASSERT_TRUE(state.add_possession("青锋剑", "talismans", "blue"));
  ASSERT_TRUE(state.add_possession("紫电锤", "talismans", "purple"));
  ASSERT_TRUE(state.add_possession("怪石", "curios", "green"));
  ASSERT_TRUE(state.add_possession("小狐", "creatures", "blue"));
  const std::string blue = tips.possession_tooltip(held("青锋剑"));
  EXPECT_EQ(lines_of(blue)[0], "法宝");
  // A talisman's second line is rarity then name; for the other kinds below it is kind then
  // rarity.
  EXPECT_EQ(lines_of(blue)[1], "上品 · 青锋剑");
  // The tribulation line starts above this rarity: blue goes without it, purple has it.
  EXPECT_FALSE(text::contains(blue, "渡劫之资")) << blue;
  const std::string purple = tips.possession_tooltip(held("紫电锤"));
  EXPECT_TRUE(text::contains(purple, "渡劫之资：『以物挡劫』渡劫成功率 +6%（未持上乘以上法宝则 −5%）；渡劫总评每件 +1（至多 2）。"))
      << purple;
  // Compares the complete tooltip, so a curio has exactly these two lines, while a creature also
  // gets a closing description.
  EXPECT_EQ(lines_of(tips.possession_tooltip(held("怪石"))), (std::vector<std::string>{"随身遗物", "遗物 · 良品"}));
  const auto creature = lines_of(tips.possession_tooltip(held("小狐")));
  EXPECT_EQ(creature.front(), "随身遗物");
  EXPECT_EQ(creature[1], "灵兽 · 上品");
  EXPECT_EQ(creature.back(), "灵兽，滴血为契的伴身之兽。");
}

TEST_F(Tooltip, ASkillTellsItsStageSpeedAndSlot) {
  for (const char* name : {"甲诀", "乙诀", "丙诀", "丁诀"}) ASSERT_TRUE(state.add_possession(name, "skills", "green"));
  Json& possessions = state.get_character_ref()["possessions"];
  // The fields are written straight into the live records. The four skills fill the slots in the
  // order they were added: 甲诀 is the main skill, 乙诀 and 丙诀 are side skills, and 丁诀 lies beyond the
  // three slots that count.
  for (Json& p : possessions) {
    if (p["name"] == "甲诀") p["rarity"] = "orange";
    // A scale of 0.85 is 0.15 below 1, hence the "-15%" expected below.
    if (p["name"] == "乙诀") p["rarity"] = "purple", p["cultivation_scale"] = 0.85;
    // Only 0.4% above normal, which is 0 in whole percent, so no speed line may appear.
    if (p["name"] == "丙诀") p["rarity"] = "blue", p["cultivation_scale"] = 1.004;
    // An empty stage must read "未入阶" instead of leaving a gap before the separator.
    if (p["name"] == "丁诀") p["stage"] = "";
  }
  const std::string main_tip = tips.possession_tooltip(held("甲诀"));
  EXPECT_EQ(lines_of(main_tip)[0], "功法 · 主修");
  const auto side = lines_of(tips.possession_tooltip(held("乙诀")));
  EXPECT_EQ(side[0], "功法");
  EXPECT_TRUE(text::starts_with(side.back(), "副修位折算：")) << side.back();
  // The speed line is searched for because its position among the other lines is not part of the
  // rule.
  bool slow = false;
  for (const std::string& l : side) slow = slow || l == "难修：岁月修行速度 -15%";
  EXPECT_TRUE(slow);
  for (const std::string& l : lines_of(tips.possession_tooltip(held("丙诀"))))
    EXPECT_FALSE(text::contains(l, "岁月修行速度")) << l;
  const auto fourth = lines_of(tips.possession_tooltip(held("丁诀")));
  EXPECT_TRUE(text::starts_with(fourth[1], "未入阶 · ")) << fourth[1];
  EXPECT_EQ(fourth.back(), "未入前三槽，不计入修行加成");
  // The main skill's tooltip ends with one line per side skill that adds anything.
  const std::string side_lines = tips.skill_side_lines();
  // The block brings its own leading newline, so it can be appended to the main tooltip as it is.
  EXPECT_TRUE(text::starts_with(side_lines, "\n副修《乙诀·")) << side_lines;
  EXPECT_TRUE(text::ends_with(main_tip, side_lines)) << main_tip;
}

TEST_F(Tooltip, TrioPartsJoinWhatTheSlotAdds) {
  EXPECT_EQ(InventoryTooltip::format_trio_parts(Json{{"cultivation_mult", 0.05}, {"breakthrough_bonus", 0.02}}),
            "岁月修行 +5% · 突破把握 +2%");
  // 0.00005 is 0.005%, which would show as "+0%", so that part and its separator are left out.
  EXPECT_EQ(InventoryTooltip::format_trio_parts(Json{{"cultivation_mult", 0.00005}, {"breakthrough_bonus", 0.1}}),
            "突破把握 +10%");
  EXPECT_EQ(InventoryTooltip::format_trio_parts(Json::object()), "无加成");
}

TEST_F(Tooltip, APlainTagGetsItsTextAndAnAssistItsGate) {
  state.add_tag("剑心");
  EXPECT_EQ(tips.tag_tooltip("剑心"), LateGameDefinitions::tag_tooltip_text("剑心", state.get_tag_applied_modifiers("剑心")));
  // "筑基丹" is never added as a tag here: the record of the consumed assist is enough to give its
  // tooltip the gate line.
  state.gate_assists().record_consumed_assists(Json::array({Json{{"name", "筑基丹"}, {"target", "foundation"}}}));
  const std::string gate = GateAssists::assist_gate_display_name("foundation");
  // With an empty name the check below would still have something to match, but would prove
  // nothing about the gate.
  ASSERT_FALSE(gate.empty());
  EXPECT_EQ(lines_of(tips.tag_tooltip("筑基丹"))[0], "已用于" + gate + "破境");
}

}  // namespace
}  // namespace xianlu
