// The mark conditions: the one table against the catalogue, the predicates
// the lines are written in, the evidence of a lit mark, and the conditions
// whose edges matter (realm bounds, gates, sums, counters and endings).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dao_marks/dao_mark_support.h"
#include "core/log.h"
#include "data/skill_names.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_definitions.h"
#include "support/test_env.h"
#include "endings/late_game_ascension.h"
#include "numeric/numeric_model_magnitude.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
namespace DMD = DaoMarkDefinitions;
using test::mark_ending;
using test::mark_life;
using test::met;

// Checks the mark conditions from three sides: the condition rows against the catalogue, the
// predicates and the evidence by themselves, and chosen marks on both sides of their limits. A
// test builds a life record and, where needed, an ending, then asks met about one mark, builds a
// context for the evaluator's inner functions, or calls evaluate for the whole list of lit marks.
// Many checks change one field between two calls, so a failure points at the term that moved.
// TagTable is state shared between tests, and the test that swaps the content root has to reset it
// again afterwards.
TEST(DaoMarkConditionTable, EveryMarkWithoutAnAnchorHasExactlyOneLineAndEveryLineCompiles) {
  std::string fault;
  EXPECT_TRUE(DME::conditions_compile(&fault)) << fault;
  std::set<std::string> with_line;
  for (const auto& row : DME::condition_rows()) {
    // insert reports false for an id already there, so a mark with two rows is named here and does
    // not just upset the total below.
    EXPECT_TRUE(with_line.insert(std::string(row.id)).second) << "twice: " << row.id;
    EXPECT_FALSE(DMD::get_node(row.id).empty()) << "not in the catalogue: " << row.id;
  }
  // The two totals, 232 rows here and 8 anchored marks below, are fixed numbers: adding or
  // removing a mark means changing one of them.
  EXPECT_EQ(with_line.size(), 232u);
  int anchored = 0;
  for (const Json& row : DMD::NODES()) {
    const std::string id = json::get_string(row, "id");
    const bool has_anchor = !json::object_ref(row, "counter_anchor").empty();
    anchored += has_anchor;
    // Both sides are bools and must differ: a node has either a row or a counter_anchor, and
    // having both or neither fails.
    EXPECT_NE(with_line.count(id) > 0, has_anchor) << id;
  }
  EXPECT_EQ(anchored, 8);
  // Names that are no catalogue mark have no condition.
  EXPECT_FALSE(met("heart_vow_kept", mark_life("hanmen", 5, {"道心坚定"})));
}

// Whether a condition can hold for some life reads its tag and ending terms
// through the oracle: a negated term can always be avoided, a count needs as
// many grantable tags, an inequality of endings holds without any ending.
TEST(DaoMarkConditionTable, ConditionCanHoldReadsTagsAndEndingsThroughTheOracle) {
  struct Case {
    const char* mark;
    std::set<std::string> tags;
    std::set<std::string> endings;
    bool holds;
  };
  const Case cases[] = {
      {"sanxiu_one_sword", {"凶名赫赫"}, {}, true},          // "凶名赫赫" and not "入宗授法"
      {"sanxiu_one_sword", {"入宗授法"}, {}, false},
      {"karma_echo_settled", {"旧债已清"}, {}, false},        // ≥ 2 of a list
      {"karma_echo_settled", {"旧债已清", "补心痕"}, {}, true},
      {"royal_restored_glory", {"重登九五"}, {}, true},       // ... or ("重登九五" and ending ≠ demon_death)
      {"royal_restored_glory", {}, {"royal_orphan_restored"}, true},
      {"royal_restored_glory", {}, {"demon_death"}, false},
      {"demon_path_bound", {"魔道中人"}, {}, false},          // an ending alone lights it
      {"no_such_mark", {"凶名赫赫"}, {"ascended"}, false},
  };
  for (const Case& c : cases) {
    // The sets are searched by std::string, so the view is copied for the lookup. The lambdas
    // capture c by reference, so the oracle must not outlive this pass of the loop.
    const DME::ReachOracle oracle{[&](std::string_view t) { return c.tags.count(std::string(t)) > 0; },
                                  [&](std::string_view e) { return c.endings.count(std::string(e)) > 0; }};
    EXPECT_EQ(DME::condition_can_hold(c.mark, oracle), c.holds) << c.mark;
  }
}

// The judge passes over a gated row when the life holds none of its needed
// tags, so no life may meet such a condition without one: with every other
// tag grantable and every ending reachable, the condition cannot hold.
TEST(DaoMarkConditionTable, AGatedConditionCannotHoldWithoutOneOfItsNeededTags) {
  int gated = 0;
  for (const auto& row : DME::condition_rows()) {
    const DME::MarkCondition condition = DME::_mark_condition(row.id);
    if (!condition.gated) continue;
    ++gated;
    // needed refers into condition, and the oracle's lambda refers to needed, so condition has to
    // stay alive until condition_can_hold returns.
    const auto& needed = condition.needed_tags;
    // Grants all tags but the needed ones, and all endings. If the condition still holds,
    // needed_tags leaves out a way to light the mark, and the judge would pass over a life that
    // earned it.
    const DME::ReachOracle without_them{
        [&](std::string_view t) { return std::find(needed.begin(), needed.end(), t) == needed.end(); },
        [](std::string_view) { return true; }};
    EXPECT_FALSE(DME::condition_can_hold(row.id, without_them)) << row.id;
  }
  // Most lines name their tags; an origin, counter or ending line has none.
  EXPECT_GT(gated, 120);
  EXPECT_FALSE(DME::_mark_condition("clan_branch_golden_core").gated);
  EXPECT_FALSE(DME::_mark_condition("mystic_first_turn").gated);

  // A condition that needs an origin holds for no life of another origin,
  // though it hold every tag the conditions read.
  Json every_tag = Json::array();
  for (const std::string& tag : DME::tags_read_by_conditions()) every_tag.push_back(tag);
  // Counts the checks made, so that the loops cannot pass by skipping all the rows.
  int by_origin = 0;
  for (const char* origin : {"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                             "daoist_disciple", "sect_heaven_chosen"}) {
    Json life = mark_life(origin, 5, {});
    life["tags"] = every_tag;
    const Json ending = mark_ending("ascended");
    const DaoMarkContext context = DME::_build_context(life, ending);
    for (const auto& row : DME::condition_rows()) {
      const DME::MarkCondition condition = DME::_mark_condition(row.id);
      // A row that needs no origin, or whose origin this life has, may well be met with all these
      // tags held, so it proves nothing here.
      if (!condition.needed_origin || DME::_origin_answer(condition.needed_origin, context)) continue;
      ++by_origin;
      EXPECT_FALSE(DME::_mark_condition_met(condition, context)) << row.id << " for " << origin;
    }
  }
  EXPECT_GT(by_origin, 0);

  // The judge of a life's end lights a gated mark once one of its tags is held.
  const Json held = DME::evaluate(mark_life("hanmen", 3, {"散修", "肃金降润"}), mark_ending("natural_death"));
  EXPECT_TRUE(test::lit(held, "sanxiu_lone_path"));
  EXPECT_TRUE(test::lit(held, "dual_awakened"));
  EXPECT_TRUE(test::lit(held, "dual_sheng_guarded"));
  const Json none = DME::evaluate(mark_life("hanmen", 3, {"肃金降润"}), mark_ending("natural_death"));
  EXPECT_FALSE(test::lit(none, "sanxiu_lone_path"));
}

// The judge passes rows over by their needed tags, origin and ending before
// it judges them: over lives of every origin, with every tag the conditions
// read and with none, under each ending some row needs (and none), it lights
// exactly the rows a judge of every row in full lights, in catalogue order.
TEST(DaoMarkConditionTable, PassingRowsOverLightsWhatJudgingEveryRowLights) {
  const DME::Catalogue& catalogue = DME::catalogue();
  // The empty string stands for no ending at all. natural_death is put in by hand, whether or not
  // a row needs it.
  std::set<std::string> endings = {"", "natural_death"};
  int ending_gated = 0;
  for (const DME::CatalogueRow& row : catalogue.rows) {
    ending_gated += row.condition.ending_gated;
    for (std::string_view type : row.condition.needed_endings) endings.emplace(type);
  }
  EXPECT_GT(ending_gated, 30);
  EXPECT_TRUE(DME::_mark_condition("void_no_thunder").ending_gated);
  EXPECT_FALSE(DME::_mark_condition("royal_restored_glory").ending_gated) << "ending ≠ needs no ending";

  Json every_tag = Json::array();
  for (const std::string& tag : DME::tags_read_by_conditions()) every_tag.push_back(tag);
  const auto ids_of = [](const Json& marks) {
    std::vector<std::string> ids;
    for (const Json& m : marks) ids.push_back(json::get_string(m, "id"));
    return ids;
  };
  int lit = 0;
  for (const char* origin : {"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                             "daoist_disciple", "sect_heaven_chosen"}) {
    for (const bool all_tags : {false, true}) {
      Json life = mark_life(origin, all_tags ? 5 : 3, {"散修"});
      if (all_tags) life["tags"] = every_tag;
      for (const std::string& type : endings) {
        const Json ending = type.empty() ? Json::object() : mark_ending(type, "终局");
        const DaoMarkContext context = DME::_build_context(life, ending);
        std::vector<std::string> in_full;
        for (const DME::CatalogueRow& row : catalogue.rows) {
          std::string evidence;
          // An anchored row is judged by judge_row, the others straight from their condition. The
          // resulting list is the yardstick for evaluate.
          const bool met = row.anchor ? DME::judge_row(row, true, context, evidence)
                                      : DME::_mark_condition_met(row.condition, context);
          if (met) in_full.emplace_back(row.id);
        }
        const std::vector<std::string> judged = ids_of(DME::evaluate(life, ending));
        // Vectors are compared, so a mark lit twice or out of order fails as well as a missing
        // one.
        EXPECT_EQ(judged, in_full) << origin << " all tags " << all_tags << " ending " << type;
        lit += static_cast<int>(judged.size());
        if (type.empty()) {
          std::vector<std::string> mid_run;
          // Mid-run the marks flagged end_run_only drop out and the order of the rest stays. Where
          // an id has several rows, the flag of the first decides. The lookup result is not
          // checked: the ids come from catalogue.rows, and rows_by_id has to list them all.
          for (const std::string& id : in_full)
            if (!catalogue.rows[catalogue.rows_by_id.find(id)->second.front()].end_run_only) mid_run.push_back(id);
          EXPECT_EQ(ids_of(DME::evaluate_mid_run(life)), mid_run) << origin << " all tags " << all_tags;
        }
      }
    }
  }
  // Two empty lists are equal too. This total shows that the comparisons above had marks to
  // compare.
  EXPECT_GT(lit, 1000);
}

TEST(DaoMarkPredicates, EndingTermsMidRunAndTerminalEvidence) {
  // Mid-run there is no ending: only the inequality holds.
  const Json royal = mark_life("royal_orphan", 2, {"重登九五"});
  EXPECT_TRUE(met("royal_restored_glory", royal)) << "ending ≠ demon_death is true mid-run";
  EXPECT_FALSE(met("royal_restored_glory", royal, mark_ending("demon_death")));
  EXPECT_TRUE(met("royal_restored_glory", royal, mark_ending("mortal_old_age")));
  EXPECT_FALSE(met("fate_gate_opened", mark_life("hanmen", 5, {})));
  EXPECT_FALSE(met("fate_full_lifespan", mark_life("hanmen", 0, {})));
  EXPECT_FALSE(met("mortal_martial_sage", mark_life("hanmen", 0, {"铜皮铁骨"})));

  struct Case {
    std::int64_t realm;
    const char* terminal_state;
    const char* ending_type;
    bool expected;
  };
  // At realm 5 a terminal_state of pending or resolved is enough without an ending, while inactive
  // needs an ending such as dao_faded. At realm 4 a pending state is not enough even together with
  // the ascended ending.
  for (const Case& c : {Case{5, "pending", "", true}, Case{5, "resolved", "", true}, Case{5, "inactive", "", false},
                        Case{5, "inactive", "dao_faded", true}, Case{4, "pending", "ascended", false},
                        Case{4, "resolved", "", false}}) {
    Json life = mark_life("hanmen", c.realm, {});
    life["terminal_state"] = c.terminal_state;
    // An empty ending_type has a zero as its first character, so it gives an empty record, which
    // is how the absence of an ending is passed.
    const DaoMarkContext context = DME::_build_context(life, c.ending_type[0] ? mark_ending(c.ending_type) : Json::object());
    EXPECT_EQ(DME::_is_terminal_evidence(context), c.expected) << c.realm << " " << c.terminal_state << " " << c.ending_type;
  }
  // fame_legacy_chosen lights by its second branch only at the top realm with the signal.
  Json top = mark_life("hanmen", 5, {});
  top["terminal_state"] = "pending";
  // The signal alone does not light this branch: the same record stays in place below when the
  // realm drops to 4, and the mark goes out.
  top["dao_mark_signals"] = Json::array({Json{{"axis", "fame"}, {"signal", "legacy_chosen"}}});
  EXPECT_TRUE(met("fame_legacy_chosen", top));
  top["realm"] = 4;
  EXPECT_FALSE(met("fame_legacy_chosen", top));
}

TEST(DaoMarkPredicates, SignalCountTakesTheLargerKeyNotTheSum) {
  DaoMarkContext context = DME::_build_context(mark_life("hanmen", 1, {}), Json::object());
  // Signals are keyed by axis and name, with * for any axis. For dao_heart the two keys hold 2 and
  // 3 and the answer is 3, not 5. fame has no key of its own for vow_kept and still gets 3.
  context.signals["dao_heart:vow_kept"] = 2;
  context.signals["*:vow_kept"] = 3;
  EXPECT_EQ(DME::_signal_count(context, "dao_heart", "vow_kept"), 3);
  EXPECT_TRUE(DME::_has_signal(context, "dao_heart", "vow_kept"));
  EXPECT_EQ(DME::_signal_count(context, "fame", "vow_kept"), 3) << "the any-axis key counts on every axis";
  EXPECT_FALSE(DME::_has_signal(context, "fame", "fame_gained"));
}

TEST(DaoMarkPredicates, TheDimensionsComeFromTheSnapshotElseFromTheAscensionReport) {
  Json life = mark_life("hanmen", 5, {});
  // The report and the context are built from the same life, so the context must give the same
  // eight dimensions and the same state.
  const Json report = LateGameDefinitions::build_ascension_report(life);
  const DaoMarkContext reported = DME::_build_context(life, {});
  EXPECT_EQ(reported.dimensions(), report["dimensions"]);
  EXPECT_EQ(reported.dimensions().size(), 8u);
  EXPECT_EQ(reported.ascension_state(), json::get_string(report, "state"));
  EXPECT_TRUE(reported.explicit_dimensions().empty());
  // Given dimensions replace those of the report and are not merged with them: one entry is set,
  // and exactly that one entry is read back.
  life["ascension_dimensions"] = Json{{"karma", 4}};
  const DaoMarkContext given = DME::_build_context(life, {});
  // The inner parentheses are needed because the macro would otherwise split its arguments at the
  // comma inside the braces.
  EXPECT_EQ(given.dimensions(), (Json{{"karma", 4}}));
  EXPECT_EQ(given.explicit_dimensions(), (Json{{"karma", 4}}));
}

TEST(DaoMarkPredicates, RanksOriginsAndCountersReadTheirDefaults) {
  Json life = mark_life("hanmen", 3, {});
  EXPECT_EQ(DME::_build_context(life, {}).max_possession_rank, -1);
  // The plain string in the list must be passed over without failing. The two artifacts give rank
  // 0, as against -1 for a life without possessions, and they leave max_skill_rank at -1.
  life["possessions"] = Json::array({Json{{"name", "旧剑"}, {"content_type", "artifacts"}},
                                     Json{{"name", "怪石"}, {"content_type", "artifacts"}, {"rarity", "moonstone"}},
                                     "not a record"});
  const DaoMarkContext ranks = DME::_build_context(life, {});
  EXPECT_EQ(ranks.max_possession_rank, 0) << "no rarity is white, a word off the ladder ranks 0";
  EXPECT_EQ(ranks.max_skill_rank, -1);
  // One red skill counts twice over, as a skill and as a possession.
  life["possessions"].push_back(Json{{"name", "赤霄"}, {"content_type", "skills"}, {"rarity", "red"}});
  EXPECT_TRUE(met("skill_red_grade", life));
  EXPECT_TRUE(met("possession_red_treasure", life));

  // Run counters: not a record reads false; an absent counter is 0.
  Json hanmen = mark_life("hanmen", 1, {});
  hanmen["dao_counters"] = Json::array({6});
  // A threshold of 0 tells the two cases apart: an empty record gives 0, and 0 is at least 0,
  // while an array gives false even here.
  EXPECT_FALSE(DME::_counter_at_least(DME::_build_context(hanmen, {}), "resolve.gain", 0));
  EXPECT_FALSE(met("hanmen_grievance_fueled", hanmen));
  hanmen["dao_counters"] = Json::object();
  EXPECT_TRUE(DME::_counter_at_least(DME::_build_context(hanmen, {}), "resolve.gain", 0));
  hanmen["dao_counters"]["resolve.gain"] = 6;
  EXPECT_TRUE(met("hanmen_grievance_fueled", hanmen));

  // Origins: a name holding 寒门 is hanmen whatever the id; clan_branch only by its id.
  Json named = mark_life("someone_else", 3, {});
  named["origin_tag"] = "寒门孤子";
  EXPECT_TRUE(met("hanmen_cold_lamp_jindan", named));
  named["origin_tag"] = "旁支子弟";
  EXPECT_FALSE(met("clan_branch_golden_core", named));
  EXPECT_TRUE(met("clan_branch_golden_core", mark_life("clan_branch", 3, {})));
  // An origin no recogniser knows lights no milestone, however high.
  for (std::string_view id : DME::DEMON_EXCLUDED_ORIGIN_MILESTONES)
    EXPECT_FALSE(met(std::string(id), mark_life("tomb_guardian", 5, {}))) << id;
}

TEST(DaoMarkEvidence, TitleSummaryAndTheFixedText) {
  const DaoMarkContext ascended = DME::_build_context(mark_life("hanmen", 5, {}), mark_ending("ascended", " 白日飞升 "));
  EXPECT_TRUE(DME::_uses_terminal_evidence("fate_gate_opened", ascended));
  // The blanks round the title are trimmed before 终局： is put in front of it.
  EXPECT_EQ(DME::_evidence_for("fate_gate_opened", ascended), "终局：白日飞升");
  // A mark outside the title table gives its summary even with an ending.
  EXPECT_EQ(DME::_evidence_for("sanxiu_lone_path", ascended),
            json::get_string(DMD::get_node("sanxiu_lone_path"), "summary"));
  // A title of blanks gives the summary.
  const DaoMarkContext blank = DME::_build_context(mark_life("hanmen", 5, {}), mark_ending("ascended", "  \t "));
  EXPECT_EQ(DME::_evidence_for("fate_gate_opened", blank), json::get_string(DMD::get_node("fate_gate_opened"), "summary"));
  // Mid-run there is never a title.
  const DaoMarkContext mid = DME::_build_context(mark_life("hanmen", 5, {}), {});
  EXPECT_FALSE(DME::_uses_terminal_evidence("fate_gate_opened", mid));
  // No summary to give: the fixed text.
  EXPECT_EQ(DME::_evidence_for("no_such_mark", mid), "由此生履历、命格标签与终局状态判定。");

  // The stored rule agrees with the judge, mark by mark and ending by ending.
  struct Case {
    const char* mark;
    const char* ending;
    bool keeps;
  };
  for (const Case& c : {Case{"fate_gate_opened", "demonic_ascension", true}, Case{"fate_gate_opened", "half_ascended", false},
                        Case{"dragon_vein_name", "tomb_guardian_oath_lantern", true},
                        Case{"kingdom_restoration_unfulfilled", "dao_faded", true},
                        Case{"kingdom_restoration_unfulfilled", "karma_tribulation_failed", true},
                        Case{"fame_legacy_chosen", "legacy_seated", true},
                        Case{"fate_full_lifespan", "golden_core_lifespan_end", true},
                        Case{"fate_full_lifespan", "ascended", false}, Case{"sanxiu_lone_path", "ascended", false},
                        Case{"sect_heaven_chosen_summit", "ascended", false}}) {
    EXPECT_EQ(DME::keeps_terminal_evidence(c.mark, c.ending), c.keeps) << c.mark << " " << c.ending;
    // This mark also depends on the life's age, which keeps_terminal_evidence is not given, so the
    // two answers are not compared for it here. The full lifespan test checks its evidence with a
    // fitting age.
    if (std::string_view(c.mark) == "fate_full_lifespan") continue;
    const DaoMarkContext judged = DME::_build_context(mark_life("hanmen", 3, {}), mark_ending(c.ending, "题"));
    EXPECT_EQ(DME::_uses_terminal_evidence(c.mark, judged), c.keeps) << c.mark << " " << c.ending;
  }
}

TEST(DaoMarkConditions, TagMarksWithRealmBoundsAndGates) {
  struct Case {
    const char* mark;
    Json life;
    bool expected;
  };
  // Neighbouring rows change a realm or a tag to show one term. 薪火不绝 lights dual_awakened at realm
  // 1, but dual_sheng_guarded at 2 and not at 1. 魔道中人 shuts hanmen_cold_lamp_jindan at realm 3,
  // where the life without tags has it. karma_echo_settled counts different tags, so 旧债已清 held
  // twice counts as one and falls short of two.
  const std::vector<Case> cases = {
      {"dual_awakened", mark_life("hanmen", 1, {"薪火不绝"}), true},
      {"dual_sheng_guarded", mark_life("hanmen", 1, {"薪火不绝"}), false},
      {"dual_sheng_guarded", mark_life("hanmen", 2, {"薪火不绝"}), true},
      {"sanxiu_one_sword", mark_life("hanmen", 1, {"凶名赫赫"}), true},
      {"sanxiu_one_sword", mark_life("hanmen", 1, {"凶名赫赫", "入宗授法"}), false},
      {"heaven_ch1_fame", mark_life("hanmen", 1, {"锋芒初露"}), true},
      {"heaven_path_capstone", mark_life("hanmen", 1, {"锋芒初露", "双骄之上"}), false},
      {"heaven_path_capstone", mark_life("hanmen", 1, {"锋芒初露", "双骄之上", "不负众望"}), true},
      {"hanmen_cold_lamp_jindan", mark_life("hanmen", 3, {}), true},
      {"hanmen_cold_lamp_jindan", mark_life("hanmen", 3, {"魔道中人"}), false},
      {"demon_path_choice", mark_life("hanmen", 3, {"魔道中人"}), true},
      {"demonic_sect_true", mark_life("hanmen", 3, {"魔道中人", "魔门弟子"}), true},
      {"breakthrough_flaw_crowned", mark_life("hanmen", 3, {"假丹之瑕"}), false},
      {"daoist_incense_debt_settled", mark_life("daoist_disciple", 1, {"香火护民", "开院接愿", "香火传灯"}), true},
      {"daoist_incense_debt_settled", mark_life("daoist_disciple", 1, {"香火护民", "开院接愿", "香火传灯", "乡愿入簿"}), false},
      {"daoist_incense_debt_settled", mark_life("daoist_disciple", 1, {"香火护民", "邪祟缠身"}), false},
      {"demon_banner_soul", mark_life("hanmen", 1, {"魔途问道"}), false},
      {"kingdom_restoration_unfulfilled", mark_life("royal_orphan", 2, {"复国诱惑"}), true},
      {"kingdom_restoration_unfulfilled", mark_life("royal_orphan", 2, {"复国诱惑", "重登九五"}), false},
      {"karma_echo_settled", mark_life("hanmen", 0, {"旧债已清", "补心痕"}), true},
      {"karma_echo_settled", mark_life("hanmen", 0, {"旧债已清", "旧债已清"}), false},
  };
  // The tags go into the message because several rows share a mark and would otherwise look alike
  // in a failure.
  for (const Case& c : cases) EXPECT_EQ(met(c.mark, c.life), c.expected) << c.mark << " " << c.life["tags"].dump();
  // The demon path bars every realm milestone of every origin.
  for (const char* origin : {"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                             "daoist_disciple"})
    for (std::string_view id : DME::DEMON_EXCLUDED_ORIGIN_MILESTONES)
      EXPECT_FALSE(met(std::string(id), mark_life(origin, 5, {"魔道中人"}))) << origin << " " << id;
}

TEST(DaoMarkConditions, CountersSumsAndProfileCounters) {
  Json rural = mark_life("rural", 1, {});
  // The condition adds the stay and return counters: 1 + 1 = 2 falls short, and 2 + 2 = 4 below is
  // enough.
  rural["dao_counters"] = Json{{"rural.stay", 1}, {"rural.return", 1}};
  EXPECT_FALSE(met("rural_homeland_keeper", rural)) << "one stay visit counts twice: 2";
  rural["dao_counters"] = Json{{"rural.stay", 2}, {"rural.return", 2}};
  EXPECT_TRUE(met("rural_homeland_keeper", rural)) << "two stay visits: 4";

  Json hanmen = mark_life("hanmen", 1, {});
  // Five burns alone are not enough. One resolve.burn_win added to them lights the mark.
  hanmen["dao_counters"] = Json{{"resolve.burn", 5}};
  EXPECT_FALSE(met("hanmen_resolve_burnthrough", hanmen));
  hanmen["dao_counters"]["resolve.burn_win"] = 1;
  EXPECT_TRUE(met("hanmen_resolve_burnthrough", hanmen));

  Json single = mark_life("hanmen", 1, {"金灵根"});
  // The counts add up to 1 + 2 + 1 + 1 = 5 over four elements, so a condition that summed them
  // could be met already. What matters is how many elements have a counter, and 土 below makes the
  // fifth.
  single["profile_counters"] = Json{{"single.dividend.金", 1}, {"single.dividend.木", 2}, {"single.dividend.水", 1},
                                    {"single.dividend.火", 1}};
  EXPECT_FALSE(met("single_five_cycle", single)) << "four elements";
  single["profile_counters"]["single.dividend.土"] = 1;
  EXPECT_TRUE(met("single_five_cycle", single));
  single["tags"] = Json::array({"木火灵根"});
  EXPECT_FALSE(met("single_five_cycle", single)) << "a single-element root tag is needed";

  Json xu = mark_life("hanmen", 1, {});
  // Five of the six realms from r0 to r5, with the gap at r4 and not at the end, so having r5 does
  // not stand in for the realm left out.
  xu["profile_counters"] = Json{{"xu.delay.r0", 1}, {"xu.delay.r1", 1}, {"xu.delay.r2", 1}, {"xu.delay.r3", 1}, {"xu.delay.r5", 1}};
  EXPECT_FALSE(met("void_all_realms", xu));
  xu["profile_counters"]["xu.delay.r4"] = 1;
  EXPECT_TRUE(met("void_all_realms", xu));
  xu["profile_counters"] = Json::array({1});
  EXPECT_FALSE(met("void_commentary", xu)) << "profile counters that are no record read as none";

  Json demon = mark_life("hanmen", 1, {"半魔之躯"});
  EXPECT_TRUE(met("demon_peak_immortal", demon));
  // A single point of inner_demon is enough to put the mark out.
  demon["stats"]["inner_demon"] = 1;
  EXPECT_FALSE(met("demon_peak_immortal", demon));

  Json faced = mark_life("hanmen", 4, {"直面恐惧"});
  // The limit is inclusive: 12 still lights the mark and 13 does not.
  faced["stats"]["inner_demon"] = 12;
  EXPECT_TRUE(met("heart_undimmed_through_demon", faced));
  faced["stats"]["inner_demon"] = 13;
  EXPECT_FALSE(met("heart_undimmed_through_demon", faced));
}

TEST(DaoMarkConditions, EndingsLightTheirMarks) {
  struct Case {
    const char* mark;
    Json life;
    const char* ending;
    bool expected;
  };
  // heart_demon_ascension lights heart_demon_slay_ascended and not fate_gate_opened, yet it counts
  // as an ascension for hanmen_zalinggen_ascend. That mark also needs zalinggen in the life: with
  // danlinggen even ascended does not light it. A tag can bar what the ending would give, as 王血觉醒
  // does for royal_orphan_hidden_life and 魔心问天 for demon_banner_soul.
  const std::vector<Case> cases = {
      {"fate_gate_opened", mark_life("hanmen", 5, {}), "ascended", true},
      {"fate_gate_opened", mark_life("hanmen", 5, {}), "spouse_ascended", true},
      {"fate_gate_opened", mark_life("hanmen", 5, {}), "heart_demon_ascension", false},
      {"heart_demon_slay_ascended", mark_life("hanmen", 5, {}), "heart_demon_ascension", true},
      {"hanmen_zalinggen_ascend", mark_life("hanmen", 5, {}, "zalinggen"), "heart_demon_ascension", true},
      {"hanmen_zalinggen_ascend", mark_life("hanmen", 5, {}, "danlinggen"), "ascended", false},
      {"hanmen_zalinggen_demon_ascend", mark_life("hanmen", 5, {}, "zalinggen"), "demonic_ascension", true},
      {"royal_orphan_hidden_life", mark_life("royal_orphan", 0, {}), "mortal_old_age", true},
      {"royal_orphan_hidden_life", mark_life("royal_orphan", 0, {"王血觉醒"}), "mortal_old_age", false},
      {"royal_restored_glory", mark_life("royal_orphan", 2, {"重登九五"}), "demon_death", false},
      {"kingdom_restoration_unfulfilled", mark_life("royal_orphan", 2, {"重登九五"}), "royal_orphan_unfulfilled", false},
      {"demon_banner_soul", mark_life("hanmen", 2, {"魔途问道"}), "demon_death", true},
      {"demon_banner_soul", mark_life("hanmen", 2, {"魔途问道", "魔心问天"}), "demon_death", false},
      {"clan_branch_clan_fame_mark", mark_life("clan_branch", 2, {}), "clan_branch_clan_fame", true},
  };
  for (const Case& c : cases) EXPECT_EQ(met(c.mark, c.life, mark_ending(c.ending)), c.expected) << c.mark << " " << c.ending;

  // No zalinggen mark for an origin outside the seven, whatever the ascension.
  for (const char* origin : {"sect_heaven_chosen", "tomb_guardian"})
    for (const Json& row : DMD::NODES()) {
      const std::string id = json::get_string(row, "id");
      // Picking the marks by id keeps the check in step with the catalogue: a new mark with
      // zalinggen in its id is covered without a change here.
      if (id.find("zalinggen") == std::string::npos) continue;
      for (const char* ending : {"ascended", "spouse_ascended", "heart_demon_ascension", "demonic_ascension"})
        EXPECT_FALSE(met(id, mark_life(origin, 5, {}, "zalinggen"), mark_ending(ending))) << origin << " " << id;
    }
}

TEST(DaoMarkConditions, FullLifespanAtTheHardLimitPlusItsBonus) {
  // The limit is read from the numeric model, so the test stays on the edge if that number
  // changes. With the bonus of 7 the life must reach limit + 7.
  const std::int64_t limit = NumericModel::get_hard_age_limit(3);
  Json life = mark_life("hanmen", 3, {});
  life["hard_limit_bonus"] = 7;
  Json ending = mark_ending("identity_replaced");
  // The ending's type is identity_replaced, so it is base_type that must make it count as a
  // lifespan ending, both for the condition and for the evidence.
  ending["base_type"] = "golden_core_lifespan_end";
  life["age"] = limit + 7;
  EXPECT_TRUE(met("fate_full_lifespan", life, ending));
  const DaoMarkContext context = DME::_build_context(life, ending);
  EXPECT_TRUE(DME::_uses_terminal_evidence("fate_full_lifespan", context));
  life["age"] = limit + 6;
  EXPECT_FALSE(met("fate_full_lifespan", life, ending)) << "a year earlier";
  // Back to the full age, so that the ending alone can be what fails the mark.
  life["age"] = limit + 7;
  EXPECT_FALSE(met("fate_full_lifespan", life, mark_ending("ascended")));
}

TEST(DaoMarkConditions, MartialStrengthCountsPossessionsAtTheRealmScale) {
  const double scale = std::max(1.0, NumericModel::get_combat_scale_for_realm(0));
  // The sword's expected share is its base_combat of 2 times the realm scale, which is held to at
  // least 1, then rounded. At a scale of 1 the share is 2 and combat_power is set to 16.
  // Subtracting the share keeps the total at 18 whatever the scale is.
  const std::int64_t from_sword = round_half_away(2 * scale);
  Json life = mark_life("hanmen", 0, {"凡武有成"});
  life["stats"]["combat_power"] = 18 - from_sword;
  life["possessions"] = Json::array({Json{{"name", "朴刀"}, {"content_type", "artifacts"}, {"base_combat", 2}},
                                     Json{{"name", "老黄狗"}, {"content_type", "creatures"}, {"base_combat", 9}}});
  EXPECT_EQ(DME::martial_strength(DME::_build_context(life, {})), 18) << "the creature adds nothing";
  Json ending = mark_ending("mortal_old_age");
  ending["mortal_scope"] = true;
  EXPECT_TRUE(met("mortal_martial_sage", life, ending));
  EXPECT_TRUE(met("mortal_martial_sage", life, mark_ending("mortal_martial_sage")));
  // One point less gives a total of 17, with the same ending that lit the mark at 18.
  life["stats"]["combat_power"] = 17 - from_sword;
  EXPECT_FALSE(met("mortal_martial_sage", life, ending));
}

TEST(DaoMarkConditions, FirstGlimpseCountsRegisteredTagsOnce) {
  std::vector<std::string> registered;
  // Takes the first two names in the rarity map, so the test depends on no particular tag. They
  // are copied into strings and stay valid when TagTable is reset below.
  for (auto it = TagTable::tag_rarity_map().begin(); it != TagTable::tag_rarity_map().end() && registered.size() < 2; ++it)
    registered.push_back(it.key());
  ASSERT_EQ(registered.size(), 2u);
  Json life = mark_life("hanmen", 1, {"不在表中的标签"});
  // With this line and the next the life holds three tags: the unlisted name counts for nothing
  // and the repeated one counts once, which makes 1 where the mark needs 2.
  life["tags"].push_back(registered[0]);
  life["tags"].push_back(registered[0]);
  EXPECT_FALSE(met("fate_first_glimpse", life)) << "one registered tag held twice";
  life["tags"].push_back(registered[1]);
  EXPECT_TRUE(met("fate_first_glimpse", life));
  // The two registered tags stay, so it is the realm of 0 that puts the mark out.
  life["realm"] = 0;
  EXPECT_FALSE(met("fate_first_glimpse", life));

  // Without the rarity map no tag counts.
  life["realm"] = 1;
  test::TempDir empty;
  LogCapture quiet;
  {
    test::ScopedContentRoot root(empty.path());
    // The table was loaded from the real content by the checks above, so it has to be reset inside
    // the scope to be read again from the empty directory.
    TagTable::reset_for_tests();
    EXPECT_FALSE(met("fate_first_glimpse", life));
  }
  // Reset once more after the root is back, or what was read from the empty directory could linger
  // into the check below and into later tests.
  TagTable::reset_for_tests();
  EXPECT_TRUE(met("fate_first_glimpse", life));
}

TEST(DaoMarkConditions, LedgersFlagsPossessionsAndAbilities) {
  // Finds a skill's name by its label and gives an empty string when no skill has it. The
  // assertions on sword and ice stop the test in that case, since a nameless possession would let
  // the negative checks pass without proving anything.
  auto skill_labelled = [](std::string_view label) {
    for (const auto& [name, l] : SkillDefinitions::TRAIT_LABELS)
      if (l == label) return std::string(name);
    return std::string();
  };
  // life is taken by value, so base stays unchanged and serves for the next check.
  auto with_possession = [](Json life, const std::string& name, const char* type, const char* rarity) {
    life["possessions"] = Json::array({Json{{"name", name}, {"content_type", type}, {"rarity", rarity}}});
    return life;
  };
  const std::string sword = skill_labelled("sword");
  const std::string ice = skill_labelled("ice");
  const std::string fire = skill_labelled("fire");
  ASSERT_FALSE(sword.empty());
  ASSERT_FALSE(ice.empty());
  const Json base = mark_life("hanmen", 3, {});
  // Rarity and content type must both fit: the sword skill fails at purple, and the same name as
  // an artifact fails even at red.
  EXPECT_TRUE(met("sword_orange_blade", with_possession(base, sword, "skills", "orange")));
  EXPECT_FALSE(met("sword_orange_blade", with_possession(base, sword, "skills", "purple")));
  EXPECT_FALSE(met("sword_orange_blade", with_possession(base, sword, "artifacts", "red")));
  const std::vector<std::string> blades = TalismanDefinitions::role_talisman_names("orange", "blade");
  ASSERT_FALSE(blades.empty());
  // A talisman with the blade role is a second way to light the mark, but it has to be held as a
  // talisman: the same name listed under skills does not count.
  EXPECT_TRUE(met("sword_orange_blade", with_possession(base, blades.front(), "talismans", "orange")));
  EXPECT_FALSE(met("sword_orange_blade", with_possession(base, blades.front(), "skills", "orange")));
  // Ice lights the mark at purple and not at blue, and fire does not light it even at red, so the
  // element is needed as well as the rarity. The fire check is left out when no skill has that
  // label.
  EXPECT_TRUE(met("mutant_element_skill", with_possession(base, ice, "skills", "purple")));
  EXPECT_FALSE(met("mutant_element_skill", with_possession(base, ice, "skills", "blue")));
  if (!fire.empty()) { EXPECT_FALSE(met("mutant_element_skill", with_possession(base, fire, "skills", "red"))); }

  Json hanmen = mark_life("hanmen", 1, {});
  // The edge lies between 5 and 6 points of resolve in the ledger.
  hanmen["resolve_ledger"] = Json{{"resolve", 5}};
  EXPECT_FALSE(met("hanmen_unspent_resolve", hanmen));
  hanmen["resolve_ledger"]["resolve"] = 6;
  EXPECT_TRUE(met("hanmen_unspent_resolve", hanmen));

  Json daoist = mark_life("daoist_disciple", 1, {"画皮魔心", "清名成执"});
  // These two tags and an earned_total of 10 are enough for daoist_masked_incense.
  // daoist_empty_name_obsession needs an inner-demon source besides, which the tag 嫡庶压迫 supplies
  // below.
  daoist["incense_ledger"] = Json{{"earned_total", 10}};
  EXPECT_TRUE(met("daoist_masked_incense", daoist));
  EXPECT_FALSE(met("daoist_empty_name_obsession", daoist)) << "no inner-demon source, inner demon 0";
  daoist["tags"].push_back("嫡庶压迫");
  EXPECT_TRUE(met("daoist_empty_name_obsession", daoist)) << "a tag brings an inner-demon source";

  Json clan = mark_life("clan_branch", 1, {});
  EXPECT_FALSE(met("clan_branch_side_branch_to_canopy", clan));
  // The flag is the one change to the life, so clan_line is what lights the mark.
  clan["chain_flags"] = Json::array({"clan_line"});
  EXPECT_TRUE(met("clan_branch_side_branch_to_canopy", clan));

  const std::vector<std::string> abilities = DaoMarkDefinitions::get_shentong_tag_names();
  // The test must stop here on an empty list, because front() on an empty vector is undefined.
  ASSERT_FALSE(abilities.empty());
  EXPECT_FALSE(met("shentong_awakened", base));
  Json gifted = base;
  gifted["tags"].push_back(abilities.front());
  EXPECT_TRUE(met("shentong_awakened", gifted));

  Json star = base;
  EXPECT_FALSE(met("past_lives_demon_starfield", star));
  // The faction lights its own starfield mark and must leave the sanxian one unlit.
  star["past_lives_star_faction"] = "堕魔";
  EXPECT_TRUE(met("past_lives_demon_starfield", star));
  EXPECT_FALSE(met("past_lives_sanxian_starfield", star));
}

}  // namespace
}  // namespace xianlu
