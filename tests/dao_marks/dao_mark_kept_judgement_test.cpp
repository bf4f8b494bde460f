// The judgement the end of a life keeps and its archiving judges again: for
// every kind of input that can move between the two (the close's marks in
// the earned list, the ending's tier, the profile's counters, and each part
// of the life and the ending a row reads) the second answer is the whole
// judge's, and a move that changes the answer is seen.

#include <gtest/gtest.h>

#include <functional>

#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_evaluator_judge.h"
#include "dao_marks/dao_mark_support.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
using test::lit;
using test::mark_ending;
using test::mark_life;

using Change = std::function<void(Json& life, Json& ending)>;

struct Case {
  const char* what;
  // The life and ending both judgements start from.
  Change setup;
  // What moves before the second judgement.
  Change change;
  // Whether the move changes the answer (a skipped row then shows).
  bool answer_moves;
};

void tag(Json& life, const char* t) { life["tags"].push_back(t); }

TEST(DaoMarkKeptJudgement, JudgedAgainAnswersAsTheWholeJudgeForEveryInputThatMoves) {
  const auto none = [](Json&, Json&) {};
  const std::vector<Case> cases = {
      {"nothing", none, none, false},
      {"the close's marks in the earned list", none,
       [](Json& l, Json& e) { l["dao_marks_earned"] = DME::evaluate(l, e); }, false},
      {"the ending's fulfilment tier", none, [](Json&, Json& e) { e["fulfillment_tier"] = "圆满"; }, false},
      {"a profile counter", none, [](Json& l, Json&) { l["profile_counters"]["random_all.starts"] = 23; }, true},
      {"a run counter", none,
       [](Json& l, Json&) {
         l["dao_counters"] = Json{{"ming.overflow", 57}};
       },
       true},
      {"a tag", none, [](Json& l, Json&) { tag(l, "正脉翘楚"); }, true},
      {"the demon path's tag", [](Json& l, Json&) { l["realm"] = 3; }, [](Json& l, Json&) { tag(l, "魔道中人"); },
       true},
      {"the realm", none, [](Json& l, Json&) { l["realm"] = 3; }, true},
      {"the origin", [](Json& l, Json&) { l["realm"] = 3; }, [](Json& l, Json&) { l["origin_id"] = "hanmen"; }, true},
      {"the root", [](Json&, Json& e) { e = mark_ending("ascended"); },
       [](Json& l, Json&) { l["talent_id"] = "zalinggen"; }, true},
      {"the inner demon", [](Json& l, Json&) { l["realm"] = 4; },
       [](Json& l, Json&) { l["stats"]["inner_demon"] = 25; }, true},
      {"a possession's rank", none,
       [](Json& l, Json&) {
         l["possessions"] = Json::array({Json{{"content_type", "skills"}, {"rarity", "red"}, {"name", "x"}}});
       },
       true},
      {"a chain flag", none, [](Json& l, Json&) { l["chain_flags"] = Json::array({"clan_line"}); }, true},
      {"the star field's faction", none, [](Json& l, Json&) { l["past_lives_star_faction"] = "堕魔"; }, true},
      {"the incense ledger",
       [](Json& l, Json&) {
         l["origin_id"] = "daoist_disciple";
         tag(l, "画皮魔心");
       },
       [](Json& l, Json&) {
         l["incense_ledger"] = Json{{"earned_total", 12}};
       },
       true},
      {"the terminal state and a recorded signal",
       [](Json& l, Json& e) {
         l["realm"] = 5;
         l["dao_mark_signals"] = Json::array({Json{{"axis", "fame"}, {"signal", "legacy_chosen"}}});
         e = Json::object();
       },
       [](Json& l, Json&) { l["terminal_state"] = "pending"; }, true},
      {"a recorded signal",
       [](Json& l, Json&) {
         l["realm"] = 5;
         l["terminal_state"] = "pending";
       },
       [](Json& l, Json&) {
         l["dao_mark_signals"] = Json::array({Json{{"axis", "fame"}, {"signal", "legacy_chosen"}}});
       },
       true},
      {"the age", [](Json&, Json& e) { e = mark_ending("mortal_old_age"); }, [](Json& l, Json&) { l["age"] = 300; },
       true},
      {"the ending's type", none, [](Json&, Json& e) { e["type"] = "half_ascended"; }, true},
      {"the ending's title", [](Json&, Json& e) { e = mark_ending("half_ascended", "半步飞升"); },
       [](Json&, Json& e) { e["title"] = "天门半开"; }, true},
      {"the ending's base type",
       [](Json& l, Json& e) {
         l["age"] = 300;
         e = mark_ending("legacy_chosen");
       },
       [](Json&, Json& e) { e["base_type"] = "mortal_old_age"; }, true},
      {"an ending flag",
       [](Json& l, Json& e) {
         l["origin_id"] = "exile_people";
         l["dao_counters"] = Json{{"exile.struggle", 1}};
         e = mark_ending("heng_death");
       },
       [](Json&, Json& e) { e["mortal_scope"] = true; }, true},
      {"another life", none, [](Json& l, Json&) { l = mark_life("daoist_disciple", 4, {"清名成执"}); }, true},
  };
  const DaoMarkEvaluatorJudge judge;
  // The end of a life and the settlement each come through their own door.
  const DaoMarkEvaluatorView& life_end = judge;
  const DaoMarkJudge& settlement = judge;
  DME::forget_kept_judgement();
  // Until a judgement is asked again, none is kept.
  settlement.evaluate(mark_life("rural", 0, {}), mark_ending("mortal_old_age"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json life = mark_life("clan_branch", 1, {"族谱留名"});
    life["profile_counters"] = Json::object();
    Json ending = mark_ending("mortal_old_age", "寿终正寝");
    c.setup(life, ending);
    const Json closed = life_end.evaluate(life, ending);
    EXPECT_EQ(closed, DME::evaluate(life, ending));
    c.change(life, ending);
    const Json whole = DME::evaluate(life, ending);
    EXPECT_EQ(settlement.evaluate(life, ending), whole);
    EXPECT_EQ(whole != closed, c.answer_moves);
    // What no row reads leaves only the rows judged every time.
    if (!c.answer_moves) {
      EXPECT_LT(DME::rows_judged_again(), DME::catalogue().rows.size() / 4);
    }
  }
  DME::forget_kept_judgement();
}

TEST(DaoMarkKeptJudgement, PassedOverRowsAreLeftOutWhetherKeptOrJudgedAgain) {
  const DaoMarkEvaluatorJudge judge;
  const DaoMarkEvaluatorView& life_end = judge;
  const DaoMarkJudge& settlement = judge;
  DME::forget_kept_judgement();
  Json life = mark_life("clan_branch", 1, {"族谱留名"});
  life["profile_counters"] = Json::object();
  const Json ending = mark_ending("mortal_old_age", "寿终正寝");
  settlement.evaluate(life, ending);
  const Json closed = life_end.evaluate(life, ending);
  tag(life, "正脉翘楚");
  const Json whole = DME::evaluate(life, ending);
  // One mark the kept judgement lends unjudged, one a moved row lights.
  std::string lent, judged_again;
  for (const Json& m : whole) {
    const std::string id = m["id"].get<std::string>();
    std::string& slot = lit(closed, id) ? lent : judged_again;
    if (slot.empty()) slot = id;
  }
  ASSERT_FALSE(lent.empty());
  ASSERT_FALSE(judged_again.empty());
  Json expected = Json::array();
  for (const Json& m : whole)
    if (m["id"] != lent && m["id"] != judged_again) expected.push_back(m);
  EXPECT_EQ(settlement.evaluate_passing_over(life, ending, DME::catalogue_rows_of({lent, judged_again})), expected);
  // What was passed over is still kept for the next judgement.
  EXPECT_EQ(settlement.evaluate(life, ending), whole);
  DME::forget_kept_judgement();
}

TEST(DaoMarkKeptJudgement, KeptOnlyOnceAskedAgainAndForAnyLifeAfter) {
  DME::forget_kept_judgement();
  const Json life = mark_life("clan_branch", 3, {"族谱留名"});
  const Json ending = mark_ending("mortal_old_age");
  // A thread that never judges again keeps nothing: the next one judges every row.
  DME::evaluate_kept(life, ending);
  EXPECT_EQ(DME::evaluate_again(life, ending), DME::evaluate(life, ending));
  EXPECT_EQ(DME::rows_judged_again(), DME::catalogue().rows.size());
  // Kept from now on, and what it kept stands for any snapshot judged after.
  DME::evaluate_kept(life, ending);
  const Json other = mark_life("hanmen", 5, {"道心坚定"});
  EXPECT_EQ(DME::evaluate_again(other, mark_ending("half_ascended")),
            DME::evaluate(other, mark_ending("half_ascended")));
  EXPECT_TRUE(lit(DME::evaluate_again(life, ending), "clan_branch_golden_core"));
  DME::forget_kept_judgement();
}

}  // namespace
}  // namespace xianlu
