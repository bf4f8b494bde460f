// The evaluator frame: the context, the two judges, counter anchors and
// their evidence, signals and the progress of countable marks.

#include <gtest/gtest.h>

#include "dao_marks/dao_mark_support.h"
#include "dao_marks/dao_mark_definitions.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
namespace DMD = DaoMarkDefinitions;
using test::lit;
using test::mark_ending;
using test::mark_ids;
using test::mark_life;

// Membership in the list of marks that may light only when a life ends. The mid-run test uses it
// to check that none of them slips through early.
bool end_only(const std::string& id) {
  return std::find(DME::END_RUN_ONLY_NODES.begin(), DME::END_RUN_ONLY_NODES.end(), id) != DME::END_RUN_ONLY_NODES.end();
}

// Gives a copy of the mark, or an empty object when it is not lit. A missing mark therefore shows
// up as empty evidence in a comparison.
Json mark_of(const Json& marks, const std::string& id) {
  for (const Json& m : marks)
    if (json::get_string(m, "id") == id) return m;
  return Json::object();
}

TEST(DaoMarkEvaluatorFrame, MidRunSkipsTheEndOnlyMarksTheEndJudgesThem) {
  // A clan-branch life holding the tags of both fame marks, and a lone cultivator's.
  const Json life = mark_life("clan_branch", 3, {"族谱留名", "族中扬名", "散修", "魔道中人"});
  const Json mid = DME::evaluate_mid_run(life);
  EXPECT_TRUE(lit(mid, "clan_branch_genealogy_fame_mark"));
  EXPECT_FALSE(lit(mid, "clan_branch_clan_fame_mark")) << "waits for the end";
  EXPECT_FALSE(lit(mid, "sanxiu_lone_path"));
  // Goes beyond the two named marks: nothing the mid-run judge returned may be on the end-only
  // list.
  for (const std::string& id : mark_ids(mid)) EXPECT_FALSE(end_only(id)) << id;

  // The same life judged again, so any mark that is new here comes from the change of judge and
  // not from different tags.
  const Json end = DME::evaluate(life, Json::object());
  EXPECT_TRUE(lit(end, "clan_branch_clan_fame_mark")) << "an empty ending may light end-only marks";
  EXPECT_TRUE(lit(end, "sanxiu_lone_path"));
  EXPECT_FALSE(lit(end, "clan_branch_golden_core")) << "the demon path bars the milestone";

  // Catalogue order, each once, a copy of the row with its evidence.
  std::vector<std::string> order;
  for (const Json& row : DMD::NODES()) order.push_back(json::get_string(row, "id"));
  std::size_t last = 0;
  for (const Json& mark : end) {
    const std::string id = json::get_string(mark, "id");
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), id) - order.begin());
    // find() gives the end position for an unknown id, which makes the index equal to
    // order.size().
    ASSERT_LT(at, order.size());
    // The first mark is exempt because last starts at 0 and that mark may itself sit at index 0.
    // After that the index must rise strictly, which rules out both a wrong order and a mark
    // returned twice.
    EXPECT_TRUE(&mark == &end.front() || at > last) << id;
    last = at;
    Json row = DMD::get_node(id);
    // Copying the evidence into a fresh catalogue row and comparing whole objects proves that
    // evidence is the only field the judge adds, and that no other field was altered.
    row["evidence"] = mark["evidence"];
    EXPECT_EQ(mark, row);
    EXPECT_FALSE(json::get_string(mark, "evidence").empty());
  }
}

TEST(DaoMarkEvaluatorFrame, CounterAnchorsLightByTheirOwnScopeWithTheFullCount) {
  Json life = mark_life("hanmen", 1, {});
  // 23 lies between the thresholds 20 and 50 on this counter, so the lower marks light and the
  // fifty-path mark stays dark.
  life["profile_counters"] = Json{{"random_all.starts", 23}};
  const Json marks = DME::evaluate_mid_run(life);
  EXPECT_EQ(json::get_string(mark_of(marks, "random_all_twenty_rolls"), "evidence"), "账目：全随机开局 ×23（门槛 20）");
  EXPECT_TRUE(lit(marks, "random_all_first_throw"));
  EXPECT_FALSE(lit(marks, "random_all_fifty_paths"));
  // Evidence and progress treat a surplus differently. The evidence above keeps the real count of
  // 23, while the progress entry stops at its target and reads 20/20.
  const Json progress = DME::build_mark_progress(life);
  EXPECT_EQ(progress["random_all_twenty_rolls"],
            (Json{{"current", 20}, {"target", 20}, {"label", "全随机开局"}, {"text", "全随机开局 20/20"}}));

  // Exactly at the minimum lights, one below does not; a run counter of the
  // same name is never read by a profile anchor, nor the other way round.
  struct Case {
    // Names the field of the life that receives the counter: dao_counters for the run scope,
    // profile_counters for the profile scope.
    const char* scope_key;
    const char* counter;
    std::int64_t value;
    const char* mark;
    bool expected;
  };
  for (const Case& c : {Case{"dao_counters", "ming.overflow", 40, "fate_against_heaven", true},
                        Case{"dao_counters", "ming.overflow", 39, "fate_against_heaven", false},
                        Case{"profile_counters", "ming.overflow", 57, "fate_against_heaven", false},
                        Case{"dao_counters", "random_all.starts", 50, "random_all_first_throw", false},
                        Case{"profile_counters", "fellow.lore", 5, "fellow_jiwen", true}}) {
    // A fresh life for every case, so no counter carries over from the one before.
    Json l = mark_life("hanmen", 1, {});
    l[c.scope_key] = Json{{c.counter, c.value}};
    EXPECT_EQ(lit(DME::evaluate_mid_run(l), c.mark), c.expected) << c.scope_key << " " << c.counter << " " << c.value;
  }
  Json borrowed = mark_life("hanmen", 1, {});
  borrowed["dao_counters"] = Json{{"ming.overflow", 57}};
  EXPECT_EQ(json::get_string(mark_of(DME::evaluate_mid_run(borrowed), "fate_against_heaven"), "evidence"),
            "账目：借寿欠账 ×57（门槛 40）");
  EXPECT_EQ(json::get_string(DME::build_mark_progress(borrowed)["fate_against_heaven"], "text"), "借寿欠账 40/40");
}

// The settlement's in-place door judges exactly as a snapshot carrying the
// profile's counters: the character's own stale counters are never read.
TEST(DaoMarkEvaluatorFrame, InPlaceCountersJudgeAsTheSnapshotDoes) {
  const Json counters{{"random_all.starts", 23}, {"fellow.lore", 5}};
  // The character's own field is tried absent, empty, filled and as a string. The value 60 is the
  // telling one: it is above the threshold of 50, so reading it in place of the passed 23 would
  // light an extra mark. A null here stands for leaving the key out.
  for (const Json& own : {Json(), Json::object(), Json{{"random_all.starts", 60}}, Json("坏")}) {
    Json life = mark_life("hanmen", 1, {"道心坚定", "斩心魔"});
    if (!own.is_null()) life["profile_counters"] = own;
    Json snapshot = life;
    snapshot["profile_counters"] = counters;
    EXPECT_EQ(DME::evaluate_mid_run(life, counters), DME::evaluate_mid_run(snapshot)) << own.dump();
    snapshot["profile_counters"] = Json::object();
    // Counters of the wrong type are judged as an empty object. They do not fall back to the
    // character's own field, even when that holds 60.
    EXPECT_EQ(DME::evaluate_mid_run(life, Json("坏")), DME::evaluate_mid_run(snapshot)) << own.dump();
  }
}

TEST(DaoMarkEvaluatorFrame, ProgressOfTagCountsAndCounters) {
  const Json empty = DME::build_mark_progress(Json::object());
  int expected = 0;
  for (const Json& row : DMD::NODES()) {
    // The spec comes from the helper and not straight from progress_spec, because marks lit by a
    // counter anchor have progress as well.
    const Json progress = DME::_progress_spec_of(row);
    if (progress.empty()) continue;
    ++expected;
    const std::string id = json::get_string(row, "id");
    ASSERT_TRUE(empty.contains(id)) << id;
    // The default of -1 tells a missing field apart from a real zero.
    EXPECT_EQ(json::get_int(empty[id], "current", -1), 0) << id;
  }
  EXPECT_EQ(static_cast<int>(empty.size()), expected);

  // One tag is empty and one is held twice. The context drops the empty one but keeps the repeat,
  // giving three entries, while the progress counts distinct tags and reads 2/3.
  Json clan = mark_life("clan_branch", 1, {"祖祠残卷", "血脉旧誓", "", "祖祠残卷"});
  const DaoMarkContext context = DME::_build_context(clan, {});
  EXPECT_EQ(context.tags, (std::vector<std::string_view>{"祖祠残卷", "血脉旧誓", "祖祠残卷"})) << "empty entries dropped";
  EXPECT_EQ(DME::build_mark_progress(clan)["clan_branch_ancestral_path_completed"],
            (Json{{"current", 2}, {"target", 3}, {"label", "族藏"}, {"text", "族藏 2/3"}}));

  // An unknown tag list yields no entry at all, and neither does the minimum of 0 in the next
  // check, so no display is ever built with a zero target.
  EXPECT_TRUE(DME::_progress_entry(Json{{"kind", "tag_count"}, {"source", "NO_SUCH_LIST"}, {"min", 2}}, context).empty());
  EXPECT_TRUE(DME::_progress_entry(Json{{"kind", "counter"}, {"name", "x"}, {"min", 0}}, context).empty());
  // Scope and label are left out here. The count reads as 0, and the text is the bare fraction
  // with no leading space.
  EXPECT_EQ(DME::_progress_entry(Json{{"kind", "counter"}, {"name", "x"}, {"min", 3}}, context),
            (Json{{"current", 0}, {"target", 3}, {"label", ""}, {"text", "0/3"}}));
}

TEST(DaoMarkEvaluatorFrame, RecordedAndSyntheticSignals) {
  Json life = mark_life("hanmen", 1, {"道心坚定", "静心破疑", "斩心魔", "斩心魔"});
  // Weights become whole counts of at least one: 2.5 counts as 3, a missing weight as 1, and 0 and
  // -4 as 1 each, so fame_gained reaches 2. The last three entries are dropped, for an unknown
  // axis, a signal that belongs to another axis, and a value that is not a record.
  life["dao_mark_signals"] = Json::array({
      Json{{"axis", " fame "}, {"signal", "legacy_chosen"}, {"weight", 2.5}},
      Json{{"axis", "fame"}, {"signal", "fame_gained"}, {"weight", 0}},
      Json{{"axis", "fame"}, {"signal", "fame_gained"}, {"weight", -4}},
      Json{{"axis", "karma"}, {"signal", "promise_kept"}},
      Json{{"axis", "luck"}, {"signal", "promise_kept"}},
      Json{{"axis", "karma"}, {"signal", "vow_kept"}},
      "not a record",
  });
  const DaoMarkContext context = DME::_build_context(life, {});
  // Every accepted signal is stored twice, under its own axis and under the * key that sums over
  // axes. Comparing the whole map shows that the dropped entries left no keys behind.
  EXPECT_EQ(context.recorded_signals,
            (std::map<std::string, std::int64_t>{{"*:legacy_chosen", 3}, {"fame:legacy_chosen", 3},
                                                 {"*:fame_gained", 2}, {"fame:fame_gained", 2},
                                                 {"*:promise_kept", 1}, {"karma:promise_kept", 1}}));
  EXPECT_EQ(context.signals.at("dao_heart:vow_kept"), 3) << "three held tags; a tag held twice counts once";
  EXPECT_EQ(context.signals.at("dao_heart:crack_healed"), 1);
  EXPECT_EQ(context.signals.count("*:vow_kept"), 0u) << "synthetic signals stay on their axis";
  EXPECT_EQ(DME::_signal_count(context, "karma", "promise_kept"), 1);
}

TEST(DaoMarkEvaluatorFrame, ContextReadsWrongShapesAsTheirDefaults) {
  // Every field has the wrong type, and the ending passed below is an array. Each must fall back
  // to its own default without throwing.
  const Json odd = Json{{"tags", "散修"},      {"realm", "high"},     {"stats", Json::array()},
                        {"possessions", 3},   {"chain_flags", "x"},   {"talent_root", "dual"},
                        {"dao_counters", 5},  {"profile_counters", "x"}};
  const DaoMarkContext context = DME::_build_context(odd, Json::array());
  EXPECT_TRUE(context.tags.empty());
  EXPECT_EQ(context.realm, 0);
  EXPECT_EQ(context.inner_demon, 0);
  // With nothing readable the best rank is -1, below rank 0.
  EXPECT_EQ(context.max_possession_rank, -1);
  EXPECT_EQ(context.max_skill_rank, -1);
  EXPECT_TRUE(context.chain_flags.empty());
  EXPECT_TRUE(context.talent_root.empty());
  // The counters are reached through a pointer, which must lead to an empty object even when the
  // field has the wrong type.
  EXPECT_TRUE(context.dao_counters->empty());
  EXPECT_TRUE(context.profile_counters->empty());
  EXPECT_EQ(context.terminal_state, "inactive");
  EXPECT_TRUE(context.ending_type.empty());
  // The full judge has to get through the same input, not only the context builder.
  EXPECT_TRUE(DME::evaluate(odd, Json::array()).is_array());

  // The prelude relics: any triggered state, else the snapshot's own flag.
  EXPECT_FALSE(DME::_any_prelude_relic_triggered(Json::object()));
  EXPECT_TRUE(DME::_any_prelude_relic_triggered(
      Json{{"prelude_relic_states", Json{{"p1", Json{{"triggered", false}}}, {"p2", Json{{"triggered", true}}}}}}));
  EXPECT_TRUE(DME::_any_prelude_relic_triggered(Json{{"prelude_relic_triggered", true}}));

  // The ending's base type stands in for its type when present.
  Json ending = mark_ending("hanmen_family_ancestor", "寒门立祖");
  // The type and the base type now differ, which lets the checks below tell which field each
  // context member was read from.
  ending["base_type"] = "mortal_old_age";
  const DaoMarkContext ended = DME::_build_context(mark_life("hanmen", 0, {}), ending);
  EXPECT_EQ(ended.ending_type, "hanmen_family_ancestor");
  EXPECT_EQ(ended.base_ending_type, "mortal_old_age");
  EXPECT_EQ(ended.ending_title, "寒门立祖");
  // The evidence quotes the ending's title, not its type or base type.
  EXPECT_EQ(json::get_string(mark_of(DME::evaluate(mark_life("hanmen", 0, {}), ending), "hanmen_mortal_flame_legacy"),
                             "evidence"),
            "终局：寒门立祖");
}

}  // namespace
}  // namespace xianlu
