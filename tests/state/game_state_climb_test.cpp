// One life climbs from the mortal realm to spirit transformation through the
// real rate factors and outcome operations, as the settlement drives them,
// failing twice at the foundation gate on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;

// Drives a whole life gate by gate through real services and the repository's own content. Each
// gate computes the factors, applies the outcome with succeed or fail, then checks stats, chips,
// the reveal and the profile's stacks. Every step leans on the numbers left by the one before, so
// a changed value early on moves most of the later expectations.
class ClimbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_global_rng(21);
    // The climb reads the outcomes' own texts, not the shipped line tables.
    gs().set_breakthrough_line_view(nullptr);
    gs().start_new_game(
        Json{{"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
    ASSERT_TRUE(gs().is_game_active());
    Json& c = gs().get_character_ref();
    // No possessions, so no item can add to the rates worked out below.
    c["possessions"] = Json::array();
    c["age"] = 18;
    c["stats"] = Json{{"lifespan", 50}, {"cultivation", 0}, {"combat_power", 5}, {"fortune", 5},
                      {"inner_demon", 2},  {"calamity", 0},    {"mortal_heart", 0}};
    c["realm"] = 0;
  }
  GameState& gs() { return services.game_state(); }
  std::int64_t stored(const char* stat) { return json::get_int(gs().get_character()["stats"], stat); }
  // Stacks are kept in the user profile, not in the character record, and so are read through the
  // save manager.
  Json stacks() { return json::get_object(services.save_manager().profile_store().get_user_profile(), "yize_stacks"); }

  // The rate of the chosen posture, with the terms the settlement gathers.
  Json factors(const std::string& posture, const std::string& target) {
    return get_breakthrough_rate_factors(
        posture, gs().get_table_rank(), gs().skills_held().get_primary_skill_rarity(), gs().get_stat("inner_demon"),
        target, 0.0, gs().breakthroughs().get_injury_breakthrough_penalty(),
        get_breakthrough_pity_bonus(gs().yize().get_breakthrough_pity_failures(target)));
  }
  // Passes on both the final rate and the build score, because the two differ as soon as pity or
  // stacks enter the rate.
  Json succeed(const std::string& target, const Json& f) {
    return gs().breakthroughs().apply_breakthrough_success(target, json::get_real(f, "rate"), false,
                                                           json::get_real(f, "build_score"));
  }
  // The order matters: the cost is priced on the failures before this one, then the outcome is
  // applied, then the failure is recorded for the target, and only then is the reveal staged with
  // the updated count. The realm does not change on failure, so the reveal names the next one up.
  Json fail(const std::string& posture, const std::string& target) {
    const Json cost =
        get_breakthrough_failure_params(posture, target, gs().yize().get_breakthrough_failures_by_target(target));
    const Json r = gs().breakthroughs().apply_breakthrough_failure(cost, target);
    gs().yize().record_breakthrough_failure(target);
    gs().breakthroughs().stage_breakthrough_failure_reveal(gs().get_realm_index() + 1, "fail",
                                                           gs().yize().get_breakthrough_failures_by_target(target));
    return r;
  }
  static std::vector<std::string> texts(const Json& chips) {
    std::vector<std::string> out;
    for (const Json& c : chips) out.push_back(json::get_string(c, "text"));
    return out;
  }
  static Json ceremony(const char* outcome, int realm, const char* tier) {
    return Json{{"outcome", outcome}, {"realm_index", realm}, {"line", ""}, {"tier_id", tier}};
  }

  // Must stay ahead of services, which works in this directory and has to be destroyed first.
  test::TempDir data;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
};

TEST_F(ClimbTest, MortalToSpiritTransformation) {
  // Qi: a white talent with a little inner demon.
  Json f = factors("steady", "qi");
  // Steady starts from 0.55 here and each point of inner demon takes 0.02, so two points leave
  // 0.51.
  EXPECT_NEAR(f["rate"].get<double>(), 0.51, 1e-12);
  Json r = succeed("qi", f);
  EXPECT_EQ(gs().get_realm_index(), 1);
  EXPECT_EQ(stored("lifespan"), 132);  // 150 - 18
  EXPECT_EQ(r["stat_changes"], (Json{{"lifespan", 82}}));
  EXPECT_EQ(r["tags_added"], Json::array({"逆命"}));
  EXPECT_EQ(texts(r["chips"]), (std::vector<std::string>{"修为尽归气海", "灵台初明", "突破：炼气"}));
  EXPECT_EQ(gs().breakthroughs().consume_breakthrough_reveal(), ceremony("success", 1, "default"));

  // Foundation, first try: a dash that fails.
  gs().set_age(60);
  gs().set_stat("cultivation", 300);
  f = factors("dash", "foundation");
  EXPECT_NEAR(f["rate"].get<double>(), 0.78, 1e-12);
  r = fail("dash", "foundation");
  // Cultivation goes from 300 to 120 and lifespan from 132 to 92. Inner demon rises from 2 to 10,
  // which the next rate has to carry.
  EXPECT_EQ(r["stat_changes"], (Json{{"cultivation", -180}, {"inner_demon", 8}, {"lifespan", -40}}));
  EXPECT_EQ(gs().get_realm_index(), 1);
  EXPECT_EQ(stored("cultivation"), 120);
  EXPECT_EQ(stored("lifespan"), 92);
  EXPECT_EQ(texts(gs().get_history_snapshot().back()["chips"]),
            (std::vector<std::string>{"修为 \u2212180", "心魔 +8", "经脉受损"}));
  EXPECT_EQ(gs().breakthroughs().consume_breakthrough_reveal(), ceremony("fail", 2, "default"));
  EXPECT_EQ(stacks(), (Json{{"foundation", 1}}));

  // Second try: pity, the new stack and the injury all enter the rate.
  f = factors("full", "foundation");
  EXPECT_NEAR(f["pity_bonus"].get<double>(), 0.05, 1e-12);
  EXPECT_NEAR(f["yize_bonus"].get<double>(), 0.05, 1e-12);
  EXPECT_NEAR(f["injury_penalty"].get<double>(), 0.05, 1e-12);
  // The score is 0.10 below the rate: pity and the stack, 0.05 each, lift the chance of success
  // but not the score, while the injury lowers both.
  EXPECT_NEAR(f["build_score"].get<double>(), 0.45, 1e-12);
  EXPECT_NEAR(f["rate"].get<double>(), 0.55, 1e-12);
  r = fail("full", "foundation");
  EXPECT_EQ(r["stat_changes"], (Json{{"cultivation", -48}, {"inner_demon", 5}, {"lifespan", -22}}));
  EXPECT_EQ(r["tags_added"], Json::array({"根基受损"}));
  EXPECT_FALSE(gs().has_tag("经脉受损"));
  EXPECT_EQ(gs().yize().get_breakthrough_failures(), 2);
  EXPECT_EQ(gs().breakthroughs().consume_breakthrough_reveal(), ceremony("fail", 2, "default"));
  EXPECT_EQ(stacks(), (Json{{"foundation", 2}}));

  // Third try succeeds; the stacks are spent and the injury heals.
  f = factors("steady", "foundation");
  EXPECT_NEAR(f["injury_penalty"].get<double>(), 0.08, 1e-12);
  EXPECT_NEAR(f["pity_bonus"].get<double>(), 0.1, 1e-12);
  EXPECT_NEAR(f["yize_bonus"].get<double>(), 0.1, 1e-12);
  // Inner demon is now 2 + 8 + 5 = 15, costing 0.30. So 0.55 - 0.30 + 0.10 pity + 0.10 stacks -
  // 0.08 injury = 0.37.
  EXPECT_NEAR(f["rate"].get<double>(), 0.37, 1e-12);
  r = succeed("foundation", f);
  EXPECT_EQ(gs().get_realm_index(), 2);
  EXPECT_EQ(stored("cultivation"), 0);
  EXPECT_EQ(stored("lifespan"), 190);  // 250 - 60
  // The second failure left 92 - 22 = 70 years, so reaching 190 is a gain of 120.
  EXPECT_EQ(r["stat_changes"], (Json{{"lifespan", 120}, {"combat_power", 8}, {"fortune", 5}}));
  EXPECT_EQ(r["quality_id"], "mortal");
  EXPECT_EQ(texts(r["chips"]), (std::vector<std::string>{"修为尽归道基", "根基既成", "突破：筑基"}));
  EXPECT_EQ(gs().get_history_snapshot().back()["content"],
            "玄关洞开，你以凡道筑基之姿铸成道基，寿元为之一振，仙路自此展开。");
  EXPECT_EQ(gs().breakthroughs().consume_breakthrough_reveal(), ceremony("success", 2, "mortal"));
  // Success removes the target's entry altogether; it does not stay behind with a zero.
  EXPECT_EQ(stacks(), Json::object());
  EXPECT_EQ(gs().yize().get_breakthrough_failures_by_target("foundation"), 0);
  EXPECT_FALSE(gs().has_tag("根基受损"));

  // The upper realms, each at once. A low score reaches the shipped poor
  // tier of the golden core and of the nascent soul, with its flaw tag and
  // inner-demon cost; the harness takes that inner demon back so every gate
  // is priced alike.
  struct Step {
    const char* target;
    std::int64_t age, lifespan, lifespan_gain, combat_gain, fortune_gain;
    std::vector<std::string> chips;
    const char* quality;
    const char* flaw_tag;
    std::int64_t demon_cost;
  };
  // Lifespan follows from row to row: 190 + 110 = 300, 300 + 85 = 385, 385 + 161 = 546. The last
  // gain fits (900 - 300 - 385) × 0.75 = 161.25, cut to a whole number.
  const Step steps[] = {
      {"golden_core", 100, 300, 110, 18, 6, {"修为尽归丹海", "更上一层", "突破：金丹", "心魔 +8"}, "false_core", "假丹之瑕", 8},
      {"nascent_soul", 200, 385, 85, 37, 8, {"修为尽归元婴", "丹碎婴成", "突破：元婴", "心魔 +10"}, "faint", "虚影婴成", 10},
      {"spirit_transformation", 300, 546, 161, 68, 10, {"修为尽归元神", "元婴化神", "突破：化神"}, "", "", 0},
  };
  int realm = 2;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.target);
    gs().set_age(s.age);
    gs().set_stat("cultivation", 2000);
    f = factors("steady", s.target);
    EXPECT_NEAR(f["rate"].get<double>(), 0.25, 1e-12);  // 0.55 less 15 inner demon
    r = succeed(s.target, f);
    // The expected realm is raised inside the check, once per step, and the reveal check below
    // relies on the raised value.
    EXPECT_EQ(gs().get_realm_index(), ++realm);
    EXPECT_EQ(stored("cultivation"), 0);
    EXPECT_EQ(stored("lifespan"), s.lifespan);
    Json gains{{"lifespan", s.lifespan_gain}, {"combat_power", s.combat_gain}, {"fortune", s.fortune_gain}};
    // The key is added only when there is a cost, since stat_changes leaves inner demon out for
    // the last gate.
    if (s.demon_cost > 0) gains["inner_demon"] = s.demon_cost;
    EXPECT_EQ(r["stat_changes"], gains);
    EXPECT_EQ(r["quality_id"], s.quality);
    if (*s.flaw_tag) {
      EXPECT_TRUE(gs().has_tag(s.flaw_tag));
    }
    EXPECT_EQ(texts(r["chips"]), s.chips);
    EXPECT_EQ(gs().breakthroughs().consume_breakthrough_reveal(),
              ceremony("success", realm, *s.quality ? s.quality : "default"));
    // Brings inner demon back to 15, which the fixed rate of 0.25 at the top of the loop depends
    // on.
    gs().set_stat("inner_demon", gs().get_stat("inner_demon") - s.demon_cost);
  }
  EXPECT_EQ(gs().get_realm_name(), "化神");
  // The sum of all gains on the way: 5 + 8 + 18 + 37 + 68 = 136, and for fortune 5 + 5 + 6 + 8 +
  // 10 = 34. The qi gate gave neither.
  EXPECT_EQ(stored("combat_power"), 136);
  EXPECT_EQ(stored("fortune"), 34);
  EXPECT_EQ(stacks(), Json::object());
}

}  // namespace
}  // namespace xianlu
