// The reach gates: barred and rescued marks, fail reasons, the dual lines,
// the composite root and the per-life reveal.

#include <gtest/gtest.h>

#include <set>

#include "core/hash.h"
#include "dao_marks/dao_mark_support.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_reach_gates.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
namespace DMD = DaoMarkDefinitions;
namespace Gates = DaoMarkReachGates;
using test::mark_life;

// The order of the pair is kept as given and it matters: dual_line reads wood then fire as sheng,
// but fire then wood as no line at all.
Json dual_life(const char* a, const char* b, std::initializer_list<const char*> tags = {}) {
  Json life = mark_life("hanmen", 1, tags, "shuanglinggen");
  life["talent_root"] = Json{{"dual", Json::array({a, b})}};
  return life;
}

TEST(DaoMarkReachGates, ConstantsMatchTheCatalogue) {
  std::set<std::string> catalogue;
  for (const Json& row : DMD::NODES()) catalogue.insert(json::get_string(row, "id"));
  std::set<std::string> root_marks;
  for (const auto& entry : Gates::TALENT_EXCLUSIVE_NODES)
    for (std::string_view id : entry.node_ids) {
      EXPECT_TRUE(catalogue.count(std::string(id))) << id;
      // The insert fails for an id already seen, so a mark may stand under one root only. That
      // makes the 61 below a count of distinct marks, not of list entries.
      EXPECT_TRUE(root_marks.insert(std::string(id)).second) << "under two roots: " << id;
    }
  EXPECT_EQ(root_marks.size(), 61u);
  // An id misspelt in either table would match no catalogue mark, and its trigger or fail rule
  // would never apply.
  for (const auto& row : Gates::TRIGGER_TAGS) EXPECT_TRUE(catalogue.count(std::string(row.node_id))) << row.node_id;
  for (const auto& rule : Gates::NODE_FAIL_RULES) EXPECT_TRUE(catalogue.count(std::string(rule.node_id))) << rule.node_id;
  EXPECT_EQ(Gates::get_trigger_tags("heaven_path_capstone"), (std::vector<std::string>{"不负众望", "双骄之上", "锋芒初露"}));
  // An id with no trigger row answers with an empty list, so no tag can rescue that mark. The
  // danlinggen life in the next test relies on this.
  EXPECT_TRUE(Gates::get_trigger_tags("hanmen_zalinggen_ascend").empty());

  const Json rules = DME::_resolved_fail_specs();
  EXPECT_EQ(rules["daoist_incense_debt_settled"]["tags"],
            (Json{"香火旧愿", "乡愿入簿", "未度之魂", "妖物记恨", "邪祟缠身"}));
  // A rule may rest on the ceiling alone. Its tag list is then present but empty, and the bound is
  // strict: 12 still reaches and 13 fails.
  EXPECT_EQ(rules["heart_undimmed_through_demon"], (Json{{"tags", Json::array()}, {"inner_demon_above", 12}}));
  EXPECT_EQ(rules.size(), 23u);

  // Foreign sets: no origin list, no root list, not the composite root.
  EXPECT_EQ(Gates::foreign_origin_nodes("tomb_guardian").size(), 110u);
  EXPECT_EQ(Gates::foreign_origin_nodes("hanmen").size(), 96u);
  // A root without a list of its own finds every root mark foreign, so this is the same 61 as the
  // distinct root marks counted above.
  EXPECT_EQ(Gates::foreign_talent_nodes("zalinggen", Json::object()).size(), 61u);
  EXPECT_EQ(Gates::foreign_composite_nodes("danlinggen").size(), 14u);
  EXPECT_TRUE(Gates::foreign_composite_nodes("zalinggen").empty());
}

TEST(DaoMarkReachGates, OriginRootAndCompositeBarsAndRescues) {
  // A barred mark has no entry in the reach map, so absence means barred. An entry that is present
  // carries its state and reason, with an empty reason while the mark can still be reached.
  const Json za = DME::build_mark_reach(mark_life("hanmen", 1, {}, "zalinggen"));
  EXPECT_EQ(za["hanmen_zalinggen_ascend"], (Json{{"state", "reach"}, {"reason", ""}}));
  EXPECT_FALSE(za.contains("rural_zalinggen_ascend"));
  EXPECT_FALSE(za.contains("dual_awakened")) << "zalinggen has no root list: every root mark is foreign";
  const Json other = DME::build_mark_reach(mark_life("hanmen", 1, {"魔道中人", "散修"}, "danlinggen"));
  EXPECT_FALSE(other.contains("hanmen_zalinggen_ascend")) << "no trigger row rescues it";
  EXPECT_TRUE(other.contains("single_pure_lineage"));

  // A tomb guardian sees no origin mark until a trigger tag rescues one.
  const Json tomb = DME::build_mark_reach(mark_life("tomb_guardian", 1, {}));
  for (const auto& entry : DMD::ORIGIN_EXCLUSIVE_NODES)
    for (std::string_view id : entry.node_ids) EXPECT_FALSE(tomb.contains(std::string(id))) << id;
  // A root without a list keeps only the general marks, less the three cross-run ones.
  EXPECT_EQ(DME::build_mark_reach(mark_life("tomb_guardian", 1, {}, "zhuolinggen")).size(), 66u);
  // One tag can rescue several marks, here two of clan_branch. A rescued entry has the extra
  // member "rescued", which a mark open by its own origin does not have, so the whole-object
  // comparisons tell the two apart.
  const Json rescued = DME::build_mark_reach(mark_life("tomb_guardian", 1, {"仙族鼎盛"}));
  EXPECT_EQ(rescued["clan_branch_immortal_clan_risen"], (Json{{"state", "reach"}, {"reason", ""}, {"rescued", true}}));
  EXPECT_EQ(rescued["clan_branch_family_law_restored"]["rescued"], true);

  // Rescued and failed at once.
  const Json spoiled = DME::build_mark_reach(mark_life("tomb_guardian", 1, {"王血觉醒", "复国诱惑"}));
  // A rescue lifts only the origin bar, and the fail rules still apply to the mark. A royal_orphan
  // holding the same two tags gets the same failure without the rescued member.
  EXPECT_EQ(spoiled["royal_orphan_hidden_life"],
            (Json{{"state", "failed"}, {"reason", "已持有「复国诱惑」"}, {"rescued", true}}));
  const Json royal = DME::build_mark_reach(mark_life("royal_orphan", 1, {"王血觉醒", "复国诱惑"}));
  EXPECT_EQ(royal["royal_orphan_hidden_life"], (Json{{"state", "failed"}, {"reason", "已持有「复国诱惑」"}}));

  // Cross-run marks never stand in the map.
  const Json full = DME::build_mark_reach(mark_life("hanmen", 1, {}, "xulinggen"));
  for (const char* id : {"single_five_watch", "fellow_jiwen", "random_all_first_throw", "random_all_twenty_rolls",
                         "random_all_fifty_paths"})
    EXPECT_FALSE(full.contains(id)) << id;
  // A mark that must be present guards the loop above, which an empty map would also satisfy.
  EXPECT_TRUE(full.contains("void_first_linger"));
}

TEST(DaoMarkReachGates, FailReasonsTagFirstThenTheCeiling) {
  Json life = mark_life("hanmen", 4, {});
  // Both sides of the ceiling are tried: 12 is not above 12 and still reaches, while 13 is the
  // first count that fails and is named in the reason.
  life["stats"]["inner_demon"] = 12;
  EXPECT_EQ(DME::build_mark_reach(life)["heart_undimmed_through_demon"], (Json{{"state", "reach"}, {"reason", ""}}));
  life["stats"]["inner_demon"] = 13;
  EXPECT_EQ(DME::build_mark_reach(life)["heart_undimmed_through_demon"],
            (Json{{"state", "failed"}, {"reason", "心魔 13 已过 12"}}));
  life["tags"] = Json::array({"魔道中人"});
  EXPECT_EQ(DME::build_mark_reach(life)["hanmen_nascent_soul"]["reason"], "已持有「魔道中人」");
  const DaoMarkContext context = DME::_build_context(life, {});
  EXPECT_EQ(Gates::_fail_reason("sanxiu_lone_path", context, DME::_resolved_fail_specs()), "");
  // The same life fails this mark under the real rules, as shown above. With an array in place of
  // the rules object the answer is an empty reason, which means not failed.
  EXPECT_EQ(Gates::_fail_reason("hanmen_nascent_soul", context, Json::array()), "") << "fail rules of the wrong shape";
}

TEST(DaoMarkReachGates, DualLinesKeepTheirOwnMarks) {
  EXPECT_EQ(Gates::dual_line(Json{{"dual", Json::array({"木", "火"})}}), "sheng");
  EXPECT_EQ(Gates::dual_line(Json{{"dual", Json::array({"水", "火"})}}), "ke");
  EXPECT_EQ(Gates::dual_line(Json{{"dual", Json::array({"火", "木"})}}), "");
  EXPECT_EQ(Gates::dual_line("dual"), "");

  auto dual_marks = [](const Json& reach) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The ids keep the order of the map, and the comparisons below check that order too.
    for (auto it = reach.begin(); it != reach.end(); ++it)
      if (it.key().rfind("dual_", 0) == 0) out.push_back(it.key());
    return out;
  };
  EXPECT_EQ(dual_marks(DME::build_mark_reach(dual_life("木", "火"))),
            (std::vector<std::string>{"dual_awakened", "dual_sheng_guarded", "dual_fallen_risen", "dual_rivers_merge"}));
  EXPECT_EQ(dual_marks(DME::build_mark_reach(dual_life("金", "木"))),
            (std::vector<std::string>{"dual_awakened", "dual_ke_li_first", "dual_ke_li_master", "dual_rivers_merge"}));
  // Two marks are common to both lines and each line adds two of its own, so a known line keeps 2
  // + 2 = 4. A pair without a line bars neither side and keeps 2 + 2 + 2 = 6.
  EXPECT_EQ(dual_marks(DME::build_mark_reach(dual_life("土", "火"))).size(), 6u) << "a pair of no row keeps all six";
  // The sheng line regains a ke mark only by a trigger tag, and dual_ke_li_first has none.
  EXPECT_FALSE(DME::build_mark_reach(dual_life("木", "火", {"坎离相谐"})).contains("dual_ke_li_first"));
  // dual_fallen_risen belongs to the sheng line, so a ke life can hold it only through the trigger
  // tag.
  const Json ke = DME::build_mark_reach(dual_life("金", "木", {"两仪归元"}));
  EXPECT_EQ(ke["dual_fallen_risen"]["rescued"], true);
}

TEST(DaoMarkReachGates, TheRevealIsFixedPerLife) {
  const Json life = mark_life("hanmen", 2, {}, "danlinggen");
  const Json whole = DME::build_mark_reach(life);
  // A count of zero or less sets no limit and gives the whole map, not an empty one.
  EXPECT_EQ(DME::build_mark_reach_revealed(life, 0), whole);
  EXPECT_EQ(DME::build_mark_reach_revealed(life, -3), whole);

  const Json five = DME::build_mark_reach_revealed(life, DME::REACH_REVEAL_COUNT);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(DME::build_mark_reach_revealed(life, 5), five) << "the same every refresh";

  // The five are the lowest unsigned stable hashes of "name|origin|root|id".
  const DaoMarkContext context = DME::_build_context(life, {});
  const std::string key = Gates::_run_key(context);
  std::vector<std::pair<std::uint32_t, std::string>> hashed;
  // The hash comes first in the pair, so sorting orders by hash and falls back to the id on a tie.
  // It must stay unsigned: as signed numbers, hashes with the top bit set would sort first and
  // choose another five.
  for (auto it = whole.begin(); it != whole.end(); ++it) hashed.emplace_back(stable_hash(key + "|" + it.key()), it.key());
  std::sort(hashed.begin(), hashed.end());
  std::set<std::string> expected;
  for (int i = 0; i < 5; ++i) expected.insert(hashed[static_cast<std::size_t>(i)].second);
  std::set<std::string> got;
  for (auto it = five.begin(); it != five.end(); ++it) got.insert(it.key());
  EXPECT_EQ(got, expected);

  // Same name, origin and root: the same five, whatever else the life holds.
  Json older = life;
  // Realm and age are no part of the key. The comparison covers whole entries, so the states and
  // reasons of the five must not move either.
  older["realm"] = 4;
  older["age"] = 300;
  EXPECT_EQ(DME::build_mark_reach_revealed(older, 5), five);
  // Another name: in general another five.
  bool differs = false;
  for (const char* name : {"沈青舟", "顾长安", "苏晚晴", "陆离"}) {
    Json renamed = life;
    renamed["name"] = name;
    // One name with another choice is enough, since two keys may happen to select the same five.
    differs = differs || DME::build_mark_reach_revealed(renamed, 5) != five;
  }
  EXPECT_TRUE(differs);

  // Trigger tags of unselected marks reveal them beyond the five.
  Json tagged = life;
  // Tags are not in the key either, so the five chosen by hash stay the same and anything beyond
  // them was added by a tag.
  tagged["tags"] = Json::array({"锋芒初露", "剑修", "人间灯火", "仙族鼎盛", "散修", "名动天下"});
  const Json more = DME::build_mark_reach_revealed(tagged, 5);
  EXPECT_GT(more.size(), 5u);
  EXPECT_TRUE(more.contains("clan_branch_immortal_clan_risen")) << "rescued marks are revealed by their tags";
  EXPECT_TRUE(more.contains("sanxiu_lone_path"));
}

}  // namespace
}  // namespace xianlu
