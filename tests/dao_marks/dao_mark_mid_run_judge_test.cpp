// The mid-run judge that keeps what it read: after every change of a life
// (tags, counters, stats in any form, origin, members moved to other places,
// a new life) and under changing passed-over flags it answers exactly as the
// whole judge, judging only the rows that read what moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dao_marks/dao_mark_condition_form.h"
#include "dao_marks/dao_mark_mid_run_judge.h"
#include "dao_marks/dao_mark_support.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
using test::lit;
using test::mark_life;

struct Step {
  const char* what;
  std::function<void(Json& life, Json& counters)> change;
  // The marks (by id) passed over for this step.
  std::vector<std::string> passed;
  // A mark the step lights, if it must.
  const char* lights = nullptr;
};

void add_tag(Json& life, const char* tag) { life["tags"].push_back(tag); }

// The first member holding `tag` removed, the others kept in order.
void drop_first(Json& life, const char* tag) {
  Json& tags = life["tags"];
  for (auto it = tags.begin(); it != tags.end(); ++it)
    if (*it == tag) {
      tags.erase(it);
      return;
    }
}

TEST(DaoMarkMidRunJudge, AnswersAsTheWholeJudgeAfterEveryChange) {
  Json life = mark_life("clan_branch", 1, {"族谱留名"});
  Json counters = Json::object();
  const std::vector<Step> steps = {
      {"first look", [](Json&, Json&) {}, {}},
      {"nothing moved", [](Json&, Json&) {}, {}},
      {"a tag gained", [](Json& l, Json&) { add_tag(l, "道心坚定"); }, {}},
      {"the same tags in a new list", [](Json& l, Json&) { l["tags"] = Json(l["tags"]); }, {}},
      {"a divine art", [](Json& l, Json&) { add_tag(l, "剑破万法"); }, {}},
      {"a tag held twice", [](Json& l, Json&) { add_tag(l, "族谱留名"); }, {}, "clan_branch_genealogy_fame_mark"},
      // Only the flags move: a lit mark leaves the answer and comes back.
      {"the lit mark passed over", [](Json&, Json&) {}, {"clan_branch_genealogy_fame_mark"}},
      {"the lit mark no longer passed over", [](Json&, Json&) {}, {}, "clan_branch_genealogy_fame_mark"},
      // Tags moved by a few members in the middle of the list.
      {"one of the tag held twice lost", [](Json& l, Json&) { drop_first(l, "族谱留名"); }, {},
       "clan_branch_genealogy_fame_mark"},
      {"a tag in the middle traded for another",
       [](Json& l, Json&) {
         add_tag(l, "尾");
         l["tags"][l["tags"].size() - 2] = "斩心魔";
       },
       {}},
      {"two tags trade places",
       [](Json& l, Json&) {
         Json& tags = l["tags"];
         std::swap(tags[0], tags[1]);
       },
       {}},
      {"an empty tag comes and the divine art goes",
       [](Json& l, Json&) {
         drop_first(l, "剑破万法");
         l["tags"].insert(l["tags"].begin() + 1, "");
       },
       {}},
      {"the divine art back at the head", [](Json& l, Json&) { l["tags"].insert(l["tags"].begin(), "剑破万法"); }, {}},
      // Behind the empty tag the texts and the members no longer stand at the same places.
      {"the two tags after the empty one traded for three",
       [](Json& l, Json&) {
         Json& tags = l["tags"];
         const auto after_empty = std::find(tags.begin(), tags.end(), Json("")) + 1;
         const auto at = tags.erase(after_empty, after_empty + 2);
         tags.insert(at, {"道心坚定", "斩心魔", "剑破万法"});
       },
       {}},
      {"the empty tag goes", [](Json& l, Json&) { drop_first(l, ""); }, {}},
      {"the divine art at the head goes", [](Json& l, Json&) { drop_first(l, "剑破万法"); }, {}},
      {"more tags at once than an edit takes",
       [](Json& l, Json&) {
         for (const char* tag : {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"}) add_tag(l, tag);
       },
       {}},
      {"a tag lost",
       [](Json& l, Json&) {
         Json kept = Json::array();
         for (const Json& t : l["tags"])
           if (t != "族谱留名") kept.push_back(t);
         l["tags"] = kept;
       },
       {}},
      {"a loose tag", [](Json& l, Json&) { l["tags"].push_back(7); }, {}},
      {"a run counter",
       [](Json& l, Json&) {
         l["dao_counters"] = Json{{"ming.overflow", 57}};
       },
       {}},
      {"the counter passed over, then moved",
       [](Json& l, Json&) { l["dao_counters"]["ming.overflow"] = 39; },
       {"fate_against_heaven"}},
      {"no longer passed over", [](Json&, Json&) {}, {}},
      {"the counter at its first count", [](Json& l, Json&) { l["dao_counters"] = Json{{"ming.overflow", 57}}; }, {},
       "fate_against_heaven"},
      {"its name traded for another as long, the count kept",
       [](Json& l, Json&) { l["dao_counters"] = Json{{"ming.overflox", 57}}; }, {}},
      {"the name back", [](Json& l, Json&) { l["dao_counters"] = Json{{"ming.overflow", 57}}; }, {},
       "fate_against_heaven"},
      {"a profile counter", [](Json&, Json& c) { c["random_all.starts"] = 23; }, {}, "random_all_twenty_rolls"},
      {"the inner demon", [](Json& l, Json&) { l["stats"]["inner_demon"] = 30; }, {}},
      {"a stat no mark reads", [](Json& l, Json&) { l["stats"]["lifespan"] = 99; }, {}},
      {"stats no record", [](Json& l, Json&) { l["stats"] = "坏"; }, {}},
      {"the demon path", [](Json& l, Json&) { add_tag(l, "魔道中人"); }, {}},
      {"a realm gained", [](Json& l, Json&) { l["realm"] = 3; }, {}},
      // Every mark that reads the possessions passed over: they are not even
      // compared until one is judged again.
      {"a red possession while its marks are passed over",
       [](Json& l, Json&) {
         l["possessions"] = Json::array({Json{{"content_type", "skills"}, {"rarity", "red"}, {"name", "x"}}});
       },
       {"possession_red_treasure", "skill_red_grade", "mutant_element_skill", "sword_orange_blade"}},
      {"its marks judged again", [](Json&, Json&) {}, {}, "possession_red_treasure"},
      {"signals recorded",
       [](Json& l, Json&) {
         l["dao_mark_signals"] = Json::array({Json{{"axis", "fame"}, {"signal", "fame_gained"}}});
       },
       {}},
      {"a chain flag", [](Json& l, Json&) { l["chain_flags"] = Json::array({"clan_line"}); }, {},
       "clan_branch_side_branch_to_canopy"},
      {"the flag traded for another as long", [](Json& l, Json&) { l["chain_flags"] = Json::array({"clan_lane"}); },
       {}},
      {"the flag back", [](Json& l, Json&) { l["chain_flags"] = Json::array({"clan_line"}); }, {},
       "clan_branch_side_branch_to_canopy"},
      {"another origin", [](Json& l, Json&) { l["origin_id"] = "hanmen"; }, {}},
      {"a new life", [](Json& l, Json&) { l = mark_life("daoist_disciple", 0, {"清名成执"}); }, {}},
      {"no snapshot at all", [](Json& l, Json&) { l = Json("坏"); }, {}},
      {"a life again",
       [](Json& l, Json&) {
         l = mark_life("rural", 2, {"道心坚定", "斩心魔"});
       },
       {}},
      // The stats the marks read, in every form a record may hold them.
      {"the realm at four", [](Json& l, Json&) { l["realm"] = 4; }, {}},
      {"the inner demon a real number past the edge", [](Json& l, Json&) { l["stats"]["inner_demon"] = 25.5; }, {},
       "obsession_blade_edge"},
      {"the same count as a whole number", [](Json& l, Json&) { l["stats"]["inner_demon"] = 25; }, {},
       "obsession_blade_edge"},
      {"the inner demon gone from the stats", [](Json& l, Json&) { l["stats"].erase("inner_demon"); }, {}},
      {"the inner demon back as null", [](Json& l, Json&) { l["stats"]["inner_demon"] = nullptr; }, {}},
      {"the inner demon back", [](Json& l, Json&) { l["stats"]["inner_demon"] = 30; }, {}, "obsession_blade_edge"},
      // Every member after an erased one sits one place earlier.
      {"a member ahead of the others erased",
       [](Json& l, Json&) {
         l.erase("name");
         l["stats"]["inner_demon"] = 10;
       },
       {}},
      {"the inner demon moved after the shift", [](Json& l, Json&) { l["stats"]["inner_demon"] = 26; }, {},
       "obsession_blade_edge"},
      {"a ledger the life lacked comes", [](Json& l, Json&) { l["resolve_ledger"] = Json{{"resolve", 12}}; }, {}},
      {"the ledger moves", [](Json& l, Json&) { l["resolve_ledger"]["resolve"] = 3; }, {}},
      {"counters in another order",
       [](Json& l, Json&) {
         l["dao_counters"] = Json{{"ming.overflow", 57}, {"single.watch", 1}};
         l["dao_counters"] = Json{{"single.watch", 1}, {"ming.overflow", 57}};
       },
       {}, "fate_against_heaven"},
      // A tag that counts towards a signal, one that does not, and one that lets go.
      {"a tag of a signal", [](Json& l, Json&) { add_tag(l, "放下执念"); }, {}},
      {"a tag of no signal", [](Json& l, Json&) { add_tag(l, "尾"); }, {}},
      {"a release tag with the demon high", [](Json& l, Json&) { add_tag(l, "斩断家因"); }, {}, "obsession_let_go"},
      {"the signal tag lost", [](Json& l, Json&) { drop_first(l, "放下执念"); }, {}},
      {"a loose member in the middle of an edit",
       [](Json& l, Json&) {
         l["tags"].insert(l["tags"].begin() + 1, 3);
         add_tag(l, "旧债已清");
       },
       {}},
      {"the loose member gone again",
       [](Json& l, Json&) {
         Json& tags = l["tags"];
         tags.erase(tags.begin() + 1);
       },
       {}},
      // A row closed by its tags is left alone while what else it reads
      // moves, and judged once they come.
      {"the inner demon at nothing, no demon tag held", [](Json& l, Json&) { l["stats"]["inner_demon"] = 0; }, {}},
      {"a half-demon body", [](Json& l, Json&) { add_tag(l, "半魔之躯"); }, {}, "demon_peak_immortal"},
      {"the demon back while the body is held", [](Json& l, Json&) { l["stats"]["inner_demon"] = 5; }, {}},
  };
  DaoMarkMidRunJudge judge;
  Json tags_before, records_before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(life, counters);
    // A caller that knows when the tags have not moved says so, and so when
    // the realm, who the life is and its records have not.
    const Json tags_now = life.is_object() && life.contains("tags") ? life["tags"] : Json();
    judge.tags_as_before = tags_now == tags_before;
    tags_before = tags_now;
    Json records_now = Json::object();
    for (const std::string_view name : DaoMarkMidRunJudge::MEMBERS)
      if (name != "tags" && name != "stats" && name != "age" && name != "possessions")
        if (const Json* member = life.is_object() ? json::find(life, name) : nullptr)
          records_now[std::string(name)] = *member;
    judge.records_as_before = records_now == records_before;
    records_before = std::move(records_now);
    const std::vector<unsigned char> passed = DME::catalogue_rows_of(step.passed);
    const Json marks = judge.evaluate(life, counters, passed);
    EXPECT_EQ(marks.dump(), DME::evaluate_mid_run(life, counters, passed).dump());
    // The ids a caller reads before any mark is built are the marks' own.
    std::vector<std::string> ids;
    for (const Json& m : marks) ids.push_back(json::get_string(m, "id"));
    EXPECT_EQ(std::vector<std::string>(judge.answer_ids().begin(), judge.answer_ids().end()), ids);
    if (step.lights) {
      EXPECT_TRUE(lit(marks, step.lights)) << step.lights;
    }
    // The tags as the rows read them, however the list moved: its texts in
    // order, empty ones dropped.
    std::vector<std::string> texts;
    if (life.is_object())
      for (const Json& t : json::array_ref(life, "tags"))
        if (std::string text = json::loose_text(t); !text.empty()) texts.push_back(std::move(text));
    EXPECT_EQ(std::vector<std::string>(judge.tags_read().begin(), judge.tags_read().end()), texts);
  }
  // A look that moved nothing judges again only the few rows that read what
  // no kept member holds.
  judge.evaluate(life, counters, {});
  EXPECT_LT(judge.rows_judged(), 5u);
}

// The judge leaves alone, once looked at, a row that can hold only with an
// ending: a row that can hold mid-run left alone would never light.
TEST(DaoMarkMidRunJudge, LeavesAloneOnlyConditionsThatNeedAnEnding) {
  const struct {
    const char* line;
    bool may_hold;
  } cases[] = {
      {R"c(ending `ascended`)c", false},
      {R"c(ending in {`ascended`, `spouse_ascended`} and "魔门弟子")c", false},
      {R"c(base ending in `LIFESPAN_NATURAL_ENDINGS` and age ≥ 60)c", false},
      {R"c((ending flag `mortal_scope` or ending `mortal_martial_sage`) and "凡武有成")c", false},
      // An ending only as one way among others, denied, or as the one it is not.
      {R"c(ending flag `mortal_scope` or "凡武有成")c", true},
      {R"c(not ending `ascended`)c", true},
      {R"c(ending ≠ `ascended` and "凡武有成")c", true},
      {R"c("凡武有成" and martial strength ≥ 18)c", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    DME::condition_form::CondExpr expr;
    std::string fault;
    ASSERT_TRUE(DME::condition_form::compile_condition(c.line, expr, fault)) << fault;
    EXPECT_EQ(DaoMarkMidRunJudge::may_hold_mid_run(expr), c.may_hold);
  }
}

}  // namespace
}  // namespace xianlu
