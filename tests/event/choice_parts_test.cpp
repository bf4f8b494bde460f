// The words, hints and danger an option's button shows.

#include <gtest/gtest.h>

#include "data/combat_table.h"
#include "event/choice_hint_formatter.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using ChoiceHintFormatter::format_choice_parts;

// Feeds hand-built options to format_choice_parts and checks the button text, the hint and the
// danger level that come back. The helpers supply effects, a qi card and a character whose stats
// are fixed except for combat power, so each expected word can be worked out from the option
// alone. The tests go from single sources of wording, such as a breakthrough rate, a requirement
// margin or combat odds, to the ways hints are joined, and end with characters and options that
// lack members.
Json stat_effect(const char* stat, std::int64_t delta) {
  return Json{{"type", "stat_delta"}, {"stat", stat}, {"delta", delta}};
}

// One effect in an array, the shape that both fail_effects and on_failure's effects take below.
Json forced_ending() { return Json::array({Json{{"type", "forced_ending"}}}); }

const Json kQiCard{{"stage", "qi"}};

// Fortune 3 and mortal_heart 2 are what the requirement cases count against; changing either
// shifts the expected margins.
Json fighter(std::int64_t combat, const char* origin = "") {
  return Json{{"realm", 1},
              {"stats_are_live", true},
              {"stats", Json{{"combat_power", combat}, {"fortune", 3}, {"mortal_heart", 2}}},
              {"origin_id", origin}};
}

TEST(ChoiceParts, ABreakthroughOptionReadsItsBandAndExtra) {
  struct Case {
    const char* label;
    Json rate_hint;
    const char* text;
    const char* hint;
  };
  // The extra is trimmed and becomes the hint only beside a usable rate: with the rate missing or
  // negative, both the bracket and the extra vanish.
  const Case cases[] = {
      {"rate 0.45", Json{{"rate", 0.45}, {"extra", "  丹药助力 "}}, "冲关（小有把握30-60%）", "丹药助力"},
      {"rate 1.0", Json{{"rate", 1.0}}, "冲关（胜券在握100%）", ""},
      {"rate 0.05", Json{{"rate", 0.05}}, "冲关（九死一生5-10%）", ""},
      {"extra without a rate", Json{{"extra", "丹药助力"}}, "冲关", ""},
      {"a negative rate", Json{{"rate", -1.0}, {"extra", "丹药助力"}}, "冲关", ""},
  };
  for (const Case& c : cases) {
    // A lethal failure and an origin cost stay off a breakthrough button.
    const Json option{{"text", "冲关"},
                      {"breakthrough_rate_hint", c.rate_hint},
                      {"check", Json{{"stat", "fortune"}}},
                      {"fail_effects", forced_ending()},
                      {"resolve_karma", true}};
    // This origin with resolve_karma would elsewhere add 志气 +1, and the fortune check its own
    // hint; neither may show here. The forced ending still sets danger 2, though its warning is
    // left out.
    const auto parts = format_choice_parts(option, fighter(10, "hanmen"), kQiCard);
    EXPECT_EQ(parts.text, c.text) << c.label;
    EXPECT_EQ(parts.hint, c.hint) << c.label;
    EXPECT_EQ(parts.danger_level, 2) << c.label;
  }
}

TEST(ChoiceParts, ARequirementMarginPicksItsWordHintAndDanger) {
  struct Case {
    const char* label;
    Json option;
    const char* origin;
    const char* text;
    const char* hint;
    std::int64_t danger;
  };
  // The margin is the fighter's mortal_heart of 2 minus gte, so need(-3) gives 5 and need(5) gives
  // -3.
  auto need = [](std::int64_t gte) { return Json{{"stat", "mortal_heart"}, {"gte", gte}}; };
  // Danger rises to 1 at margin 0, where the requirement is only just met. At margin -1 the rural
  // origin lifts it to 2 with the same word. The lifespan hint starts at a loss of 15: -14 leaves
  // it out, and neither loss raises the danger above 1.
  const Case cases[] = {
      {"margin 5", Json{{"text", "守"}, {"require", need(-3)}}, "", "守（胜券在握）", "", 0},
      {"margin 3", Json{{"text", "守"}, {"require", need(-1)}}, "", "守（胸有成竹）", "", 0},
      {"margin 1", Json{{"text", "守"}, {"require", need(1)}}, "", "守（小有把握）", "", 0},
      {"margin 0", Json{{"text", "守"}, {"require", need(2)}}, "", "守（艰险难料）", "", 1},
      {"margin -1", Json{{"text", "守"}, {"require", need(3)}}, "", "守（凶多吉少）", "", 1},
      {"margin -1, rural", Json{{"text", "守"}, {"require", need(3)}}, "rural", "守（凶多吉少）", "", 2},
      {"margin -3, lethal",
       Json{{"text", "守"}, {"require", need(5)}, {"check", Json{{"stat", "mortal_heart"}}}, {"fail_effects", forced_ending()}},
       "", "守（九死一生）", "失败则身死", 2},
      {"margin -1, lifespan loss",
       Json{{"text", "守"}, {"require", need(3)}, {"fail_effects", Json::array({stat_effect("lifespan", -15)})}}, "",
       "守（凶多吉少）", "败则寿元大损", 1},
      {"margin -1, a small lifespan loss",
       Json{{"text", "守"}, {"require", need(3)}, {"fail_effects", Json::array({stat_effect("lifespan", -14)})}}, "",
       "守（凶多吉少）", "", 1},
  };
  for (const Case& c : cases) {
    const auto parts = format_choice_parts(c.option, fighter(10, c.origin), kQiCard);
    EXPECT_EQ(parts.text, c.text) << c.label;
    EXPECT_EQ(parts.hint, c.hint) << c.label;
    EXPECT_EQ(parts.danger_level, c.danger) << c.label;
  }
}

TEST(ChoiceParts, ACombatCheckReadsItsOddsWord) {
  const Json hard{{"text", "斗"}, {"check", Json{{"stat", "combat_power"}, {"difficulty", "hard"}}}};
  const auto crushing = format_choice_parts(hard, fighter(1000000), kQiCard);
  EXPECT_EQ(crushing.text, "斗（碾压）");
  EXPECT_EQ(crushing.hint, "");
  EXPECT_EQ(crushing.danger_level, 0);

  // The expected word is derived from the model with the same stat, stage and difficulty, so
  // retuning the odds doesn't break the test. The assertion guards the premise that power 1 is no
  // sure win.
  const double rate = NumericModel::get_combat_check_rate(1, "qi", "hard", 0, 0.0);
  ASSERT_LT(rate, 1.0);
  const auto weak = format_choice_parts(hard, fighter(1), kQiCard);
  EXPECT_EQ(weak.text, "斗（" + CombatTable::odds_label(rate) + "）");
  EXPECT_EQ(weak.danger_level, 1);

  // A met combat requirement shows the odds; an unmet one the margin word.
  Json gated = hard;
  // Power 1 meets gte 0, so the odds word stays. Against 1000000 the margin is -999999, and the
  // margin word replaces the odds.
  gated["require"] = Json{{"stat", "combat_power"}, {"gte", 0}};
  EXPECT_EQ(format_choice_parts(gated, fighter(1), kQiCard).text, weak.text);
  gated["require"]["gte"] = 1000000;
  EXPECT_EQ(format_choice_parts(gated, fighter(1), kQiCard).text, "斗（九死一生）");
}

TEST(ChoiceParts, FortuneChecksAndEchoesReadTheirHints) {
  struct Case {
    const char* label;
    Json option;
    const char* text;
    const char* hint;
  };
  // An empty object is enough: the echo counts by being present, and its label falls back to the
  // default.
  const Json echo = Json::object();
  // The echo's label fills the bracket only if no other word holds it, yet its hint is added
  // either way. A random chance hints at fortune only with a recognised profile: "minor" does,
  // "huge" does not. In the last case fortune 3 against gte 1 is met, and no margin word appears.
  const Case cases[] = {
      {"an echo without a check", Json{{"text", "寻"}, {"fortune_feedback", echo}}, "寻（或有额外回响）",
       "机缘牵动，或有余获"},
      {"an echo with its own label", Json{{"text", "寻"}, {"fortune_feedback", Json{{"display_hint", " 灵光一现 "}}}},
       "寻（灵光一现）", "机缘牵动，或有余获"},
      {"a fortune check", Json{{"text", "寻"}, {"check", Json{{"stat", "fortune"}}}}, "寻", "机缘牵动"},
      {"a fortune check with an echo", Json{{"text", "寻"}, {"check", Json{{"stat", "fortune"}}}, {"fortune_feedback", echo}},
       "寻（或有额外回响）", "机缘牵动；机缘牵动，或有余获"},
      {"a random chance with a profile",
       Json{{"text", "寻"}, {"check", Json{{"type", "random_chance"}, {"fortune_adjust", "minor"}}}}, "寻", "机缘牵动"},
      {"a random chance without one",
       Json{{"text", "寻"}, {"check", Json{{"type", "random_chance"}, {"fortune_adjust", "huge"}}}}, "寻", ""},
      {"an odds word keeps its one bracket",
       Json{{"text", "斗"}, {"check", Json{{"stat", "combat_power"}}}, {"fortune_feedback", echo}}, "斗（碾压）",
       "机缘牵动，或有余获"},
      {"a met fortune requirement",
       Json{{"text", "寻"}, {"require", Json{{"stat", "fortune"}, {"gte", 1}}}, {"check", Json{{"stat", "fortune"}}}}, "寻",
       "机缘牵动"},
  };
  for (const Case& c : cases) {
    // The huge combat power is there for the one combat case, which must read as crushing; the
    // fortune cases still see fortune 3.
    const auto parts = format_choice_parts(c.option, fighter(1000000), kQiCard);
    EXPECT_EQ(parts.text, c.text) << c.label;
    EXPECT_EQ(parts.hint, c.hint) << c.label;
  }
}

TEST(ChoiceParts, RouteReasonsAndTheLethalWarningJoinTheHint) {
  // Both matches name fortune, one as fortune_grade and one as fortune_grades, yet the hint lists
  // that route once. With combat and lifespan this makes three reasons.
  const Json preview{{"declared", true},
                     {"matched", Json::array({Json{{"requirements", Json{{"fortune_grade", 1}, {"combat_power_state", 1}}}},
                                              Json{{"requirements", Json{{"fortune_grades", 1}, {"lifespan_state", 1}}}}})}};
  Json option{{"text", "行"}, {"route_capability_preview", preview}};
  EXPECT_EQ(format_choice_parts(option).hint, "可选原因：机缘路线 · 战力路线 · 寿元状态路线");
  // The matches are still in place, so the empty hint shows that an undeclared preview is ignored
  // as a whole.
  option["route_capability_preview"]["declared"] = false;
  EXPECT_EQ(format_choice_parts(option).hint, "");

  // A forced ending standing only in on_failure warns when the option has a check.
  Json lethal{{"text", "闯"},
              {"check", Json{{"stat", "fortune"}}},
              {"on_failure", Json{{"effects", forced_ending()}}}};
  // Character and card are left to their defaults. The lethal warning comes before the fortune
  // hint.
  auto parts = format_choice_parts(lethal);
  EXPECT_EQ(parts.hint, "失败则身死；机缘牵动");
  EXPECT_EQ(parts.danger_level, 2);
  // Without a check the warning goes, but the danger stays at 2: the level follows the forced
  // ending, the hint also needs a roll that can fail.
  lethal.erase("check");
  parts = format_choice_parts(lethal);
  EXPECT_EQ(parts.hint, "");
  EXPECT_EQ(parts.danger_level, 2);
}

TEST(ChoiceParts, AnOriginCostIsNotedLast) {
  const Json option{{"text", "咬牙"}, {"check", Json{{"stat", "fortune"}}}, {"resolve_karma", true}};
  // The cost is appended after the fortune hint, and only for the origin it belongs to: the same
  // option adds nothing for rural.
  EXPECT_EQ(format_choice_parts(option, fighter(10, "hanmen"), kQiCard).hint, "机缘牵动；志气 +1");
  EXPECT_EQ(format_choice_parts(option, fighter(10, "rural"), kQiCard).hint, "机缘牵动");
}

TEST(ChoiceParts, ACharacterWithoutStatsNeverFails) {
  // A missing stat is not read as 0. That would be margin 0 and 艰险难料, whereas the expected word is
  // the one for a requirement missed by one.
  const Json option{{"text", "试"}, {"require", Json{{"stat", "mortal_heart"}, {"gte", 0}}}};
  const auto parts = format_choice_parts(option, Json::object(), Json::object());
  EXPECT_EQ(parts.text, "试（凶多吉少）");
  EXPECT_EQ(parts.danger_level, 1);
  // An option without text gives an empty label rather than an error.
  EXPECT_EQ(format_choice_parts(Json::object()).text, "");
}

}  // namespace
}  // namespace xianlu
