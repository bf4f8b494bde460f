// The character panel's values: stat colours, the cap badge, the fortune
// line, the badges and the realm bar's tooltip, fill and pulse.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/fortune_table.h"
#include "data/realm_table.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "numeric/numeric_model_chains.h"
#include "numeric/numeric_model_realms.h"
#include "ui_rules/run/character_panel_rules.h"

namespace xianlu {
namespace {

using namespace CharacterPanelRules;

// Sets one stat, tag or record field on a freshly started life and checks what the panel rules
// then return for it. The fixture owns the services and hands out a reference to their game state;
// tests change that state directly and call the rule functions again, which take the state as an
// argument. Checks inside a test build on each other, since tags and stats set earlier stay in
// place. The last test needs no life and works on the fill colour alone.
const Rgba kRed = Rgba::from_rgb(0xD86A5F);
const Rgba kOrdinary = Rgba::from_rgb(0xF1E8D0);

class CharacterPanelRulesLife : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed comes before the new game so that random draws made while the life is created
    // repeat from run to run.
    seed_global_rng(7);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
  }
  void add_tag(std::string_view tag) { state.get_character_ref()["tags"].push_back(std::string(tag)); }
  // Puts the life in the last realm with cultivation at the terminal cap and the terminal state
  // pending, the starting point for the end-game bar. Realm indices start at 0, so the last one is
  // the count minus one.
  void to_top_realm_at_cap() {
    state.get_character_ref()["dao_initiated"] = true;
    state.set_realm(NumericModel::get_realm_count() - 1);
    state.set_stat("cultivation", NumericModel::get_st_terminal_cap());
    state.get_character_ref()["terminal_state"] = "pending";
  }

  // Member order matters: the services are built with this directory's path and destroyed before
  // it, and the state reference can bind only once the services exist.
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
};

TEST_F(CharacterPanelRulesLife, InnerDemonTurnsRedWithTheCapBadgeAtTwenty) {
  // Starting tags are cleared so that none of them can change the badge's tint.
  state.get_character_ref()["tags"] = Json::array();
  state.set_stat("inner_demon", 19);
  EXPECT_EQ(stat_colour(state, "inner_demon", {}), kOrdinary);
  EXPECT_FALSE(cap_badge(state).visible);

  // The threshold is inclusive: 19 keeps the ordinary colour and hides the badge, 20 changes both
  // at once.
  state.set_stat("inner_demon", 20);
  EXPECT_EQ(stat_colour(state, "inner_demon", {}), kRed);
  CapBadge badge = cap_badge(state);
  EXPECT_TRUE(badge.visible);
  EXPECT_TRUE(badge.number_visible);
  EXPECT_EQ(badge.number, state.get_effective_demon_death_threshold());
  EXPECT_EQ(badge.tint, 1.0);

  struct Case {
    std::string_view tag;
    double tint;
  };
  const Case stages[] = {{GameState::DEMON_STAIN_TAGS[1], CAP_BADGE_TINT_STAGE2},
                         {GameState::DEMON_STAIN_TAGS[2], CAP_BADGE_TINT_STAGE3}};
  // Tags pile up across the rounds, so the second round holds both stain tags and shows that the
  // later stage's tint wins.
  for (const Case& c : stages) {
    add_tag(c.tag);
    badge = cap_badge(state);
    EXPECT_EQ(badge.tint, c.tint) << c.tag;
    EXPECT_EQ(badge.number, state.get_effective_demon_death_threshold());
  }
  // The literal pins the stage 3 tint, which the comparison with the named constant above would
  // let drift.
  EXPECT_EQ(cap_badge(state).tint, 0.5);

  // The stain tags are still held here, so this also shows that the demon path overrides their
  // tints. The badge stays visible but drops its number.
  add_tag(GameState::DEMON_PATH_TAG);
  badge = cap_badge(state);
  EXPECT_TRUE(badge.visible);
  EXPECT_EQ(badge.tint, CAP_BADGE_TINT_DEMON);
  EXPECT_FALSE(badge.number_visible);
}

TEST_F(CharacterPanelRulesLife, StatColoursFollowTheirThresholdsAndTheme) {
  state.set_stat("lifespan", 14);
  EXPECT_EQ(stat_colour(state, "lifespan", {}), kRed);
  state.set_stat("lifespan", 15);
  EXPECT_EQ(stat_colour(state, "lifespan", {}), kOrdinary);
  // On the paper theme lifespan takes the theme's own ink, while cultivation has a separate fixed
  // colour for each ground.
  const Theme ink{true, Rgba::from_rgb(0x222222)};
  EXPECT_EQ(stat_colour(state, "lifespan", ink), Rgba::from_rgb(0x222222));
  EXPECT_EQ(stat_colour(state, "cultivation", ink), Rgba::from_rgb(0x8A5E28));
  EXPECT_EQ(stat_colour(state, "cultivation", {}), Rgba::from_rgb(0xF0D58C));
  // The realm badge keeps its rarity colour on the night ground and is inked on paper.
  const Rgba night = realm_badge_colour(state);
  EXPECT_EQ(realm_badge_colour(state, ink), night.mixed(Rgba::from_rgb(0x222222), REALM_BADGE_INK_MIX));
  // Guards against a mix that changes nothing, which the equality above would not notice if the
  // weight were zero.
  EXPECT_NE(realm_badge_colour(state, ink), night);
}

TEST_F(CharacterPanelRulesLife, FortuneAtTheReferenceIsFatedAndSaysSo) {
  // The reference is read for the life's current realm, so the test follows the table when its
  // numbers change.
  const std::int64_t reference = FortuneTable::get_fortune_reference(state.get_realm_index());
  state.set_stat("fortune", reference);
  EXPECT_EQ(stat_colour(state, "fortune", {}), *Rgba::parse(FORTUNE_FATED_COLOR));
  EXPECT_EQ(stat_colour(state, "fortune", {true}), *Rgba::parse(FORTUNE_FATED_COLOR_JIAOMO));
  const std::string tip = stat_tooltip(state, "fortune");
  EXPECT_TRUE(text::starts_with(tip, "本境参考机缘 " + std::to_string(reference) + "。")) << tip;
  EXPECT_TRUE(text::ends_with(tip, "\n机缘已及本境之望，机缘牵动之事胜算更盛。")) << tip;

  // One point short loses both the fated colour and the closing line, so reaching the reference
  // exactly is enough.
  state.set_stat("fortune", reference - 1);
  EXPECT_EQ(stat_colour(state, "fortune", {}), Rgba::from_rgb(0x53C6B8));
  EXPECT_EQ(stat_tooltip(state, "fortune").find("机缘已及本境之望"), std::string::npos);
  EXPECT_EQ(stat_tooltip(state, "calamity"), "");
}

TEST_F(CharacterPanelRulesLife, TheTopRealmBarPulsesOnlyOnTheOrdinaryRoad) {
  to_top_realm_at_cap();
  RealmBar bar = realm_bar(state);
  EXPECT_TRUE(bar.visible);
  EXPECT_DOUBLE_EQ(bar.value, 100.0);
  EXPECT_TRUE(text::starts_with(bar.tooltip, "终局准备")) << bar.tooltip;
  EXPECT_TRUE(text::ends_with(bar.tooltip, "\n劫云已停在天上。渡劫窗口将启，岁月每过一分，心魔便深一分。"));
  EXPECT_TRUE(bar.pulse);
  EXPECT_TRUE(bar.terminal_fill);
  EXPECT_EQ(bar.fill.to_hex(), TERMINAL_FILL_STORM);

  // At the cap the cultivation tooltip ends in the review, guarantee and gap lines.
  const std::string cultivation = stat_tooltip(state, "cultivation");
  EXPECT_TRUE(text::starts_with(cultivation, std::string(RealmTable::REALMS.back()) + "无下一境：修为蓄至 " +
                                                 std::to_string(NumericModel::get_st_terminal_cap()) + " 引动天劫"))
      << cultivation;
  // Three line breaks mean four lines: the opening one about the cap and the three named above.
  EXPECT_EQ(std::count(cultivation.begin(), cultivation.end(), '\n'), 3) << cultivation;

  // Only the terminal state changes here, which ties the pulse to pending and not to the full bar.
  // It is then restored so that the demon check below differs by its tag alone.
  state.get_character_ref()["terminal_state"] = "inactive";
  EXPECT_FALSE(realm_bar(state).pulse);
  state.get_character_ref()["terminal_state"] = "pending";

  add_tag(GameState::DEMON_PATH_TAG);
  bar = realm_bar(state);
  EXPECT_TRUE(text::starts_with(bar.tooltip, "魔功渐盛")) << bar.tooltip;
  EXPECT_FALSE(bar.pulse);
  EXPECT_EQ(phase_label(state), "问天之期");
  // The realm's name is read from the life's own tags.
  const std::string demon = stat_tooltip(state, "cultivation");
  EXPECT_TRUE(text::starts_with(demon, "天魔无下一境：修为蓄至 ")) << demon;
}

TEST_F(CharacterPanelRulesLife, AXuCharacterHearsTheTideAndNothingPulses) {
  to_top_realm_at_cap();
  // The talent changes the wording and stops the pulse although the terminal state is still
  // pending, and the tooltip and phase label open with the same words.
  state.get_character_ref()["talent_id"] = std::string(XU_TALENT_ID);
  const RealmBar bar = realm_bar(state);
  EXPECT_TRUE(text::starts_with(bar.tooltip, "潮声渐近")) << bar.tooltip;
  EXPECT_FALSE(bar.pulse);
  EXPECT_EQ(phase_label(state), "潮声渐近");
}

TEST_F(CharacterPanelRulesLife, AMortalOutsideTheDaoHasNoBarAndTheFoundationText) {
  // Both fields are set, because the fixture's new life may start with other values.
  state.get_character_ref()["dao_initiated"] = false;
  state.set_realm(0);
  const RealmBar bar = realm_bar(state);
  EXPECT_FALSE(bar.visible);
  EXPECT_EQ(bar.tooltip, "");
  EXPECT_FALSE(bar.terminal_fill);
  EXPECT_EQ(stat_tooltip(state, "cultivation"), "根基积累（凡人期未入道）。机缘具足时，它是叩问仙门的底气。");
  EXPECT_TRUE(text::ends_with(realm_badge_text(state), "·" + phase_label(state)));
  // A negative age is shown as zero.
  EXPECT_EQ(age_badge_text(-3), "0岁");
  EXPECT_EQ(age_badge_text(17), "17岁");
}

TEST(CharacterPanelRules, TheTerminalFillRunsFromMistThroughInkToStorm) {
  EXPECT_EQ(terminal_fill(0.0).to_hex(), TERMINAL_FILL_MIST);
  EXPECT_EQ(terminal_fill(0.5).to_hex(), TERMINAL_FILL_INK);
  EXPECT_EQ(terminal_fill(1.0).to_hex(), TERMINAL_FILL_STORM);
  // A quarter of the way lies midway between mist and ink. The red bytes are 154 and 46, so the
  // expected channel is 100 / 255, about 0.392, as channels are held as fractions of one.
  const Rgba quarter = terminal_fill(0.25);
  EXPECT_NEAR(quarter.r, (0x9A + 0x2E) / 2.0 / 255.0, 1e-9);
}

}  // namespace
}  // namespace xianlu
