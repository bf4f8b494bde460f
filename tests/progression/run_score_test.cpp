// The run score: terms, floors, the ten-question challenge, key tags and the
// short comment.

#include <gtest/gtest.h>

#include <set>

#include "core/text.h"
#include "progression/run_score_definitions.h"
#include "endings/ending_text_variants.h"

namespace xianlu {
namespace {

namespace RSD = RunScoreDefinitions;
namespace ETV = EndingTextVariants;

// Gives n marks with distinct ids and titles, worth 10 points each unless told otherwise.
Json marks(int n, int points = 10) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i)
    out.push_back(Json{{"id", "m" + std::to_string(i)}, {"points", points}, {"title", "道痕" + std::to_string(i)}});
  return out;
}

// Turns the variant texts on for one scope. The destructor resets the shared setting however the
// scope is left, so a failed assertion cannot carry it into later tests.
struct VariantsOn {
  VariantsOn() { ETV::set_force_enabled(true); }
  ~VariantsOn() { ETV::reset_for_tests(); }
};

// Unless a floor lifts it, the score is a sum of realm, ending, marks, age and karma. For the
// accident that is 8 + 4 + 6 + 1 + 4 = 23; for the empty life it is 8 for an unweighted ending
// plus the neutral karma 5, so 13. Percentiles lie on straight lines between fixed points: score
// 23 is 13 of 15 steps from 10 to 25, where the percentile climbs from 5 to 15.
TEST(RunScore, OrdinaryLives) {
  struct Case {
    const char* name;
    Json character;
    Json ending;
    Json marks;
    std::int64_t age;
    std::int64_t score;
    const char* grade;
    double percentile;
  } cases[] = {
      {"mortal old age raised to its ending floor", Json{{"realm", 0}},
       Json{{"type", "mortal_old_age"}, {"fulfillment_tier", "content"}}, Json::array(), 73, 55, "D", 45.0},
      {"accident without floor", Json{{"realm", 1}, {"tags", {"救人一命", "杀心深重"}}},
       Json{{"type", "heng_death"}, {"fulfillment_tier", "content"}}, marks(2), 35, 23, "D", 5.0 + 13.0 / 15 * 10},
      {"stored tier floor", Json{{"realm", 2}}, Json{{"type", "tribulation_failed"}, {"fulfillment_tier", "lineage"}},
       Json::array(), 90, 72, "B", 58.0 + 2.0 / 9 * 12},
      {"weight-25 ending floor", Json{{"realm", 0}}, Json{{"type", "golden_core_success"}}, Json::array(), 0, 88, "A",
       92.8},
      {"unweighted type", Json{{"realm", 1}}, Json{{"type", "core_failure_stop"}}, Json::array(), 40, 8 + 8 + 2 + 5,
       "D", 5.0 + 13.0 / 15 * 10},
      {"unknown stored tier gives no floor", Json{{"realm", 0}},
       Json{{"type", "heng_death"}, {"fulfillment_tier", "bogus"}}, Json::array(), 0, 9, "D", 1.0 + 9 * 0.4},
      {"tier judged when none is stored", Json{{"realm", 3}, {"tags", {"开宗立派"}}}, Json{{"type", "heng_death"}},
       Json::array(), 0, 72, "B", 58.0 + 2.0 / 9 * 12},
      {"marks count at most five", Json{{"realm", 4}}, Json{{"type", "qi_lifespan_end"}}, marks(8), 500,
       32 + 10 + 15 + 10 + 5, "B", 58.0 + 2.0 / 9 * 12},
      {"empty everything", Json::object(), Json::object(), Json::array(), 0, 13, "D", 5.0 + 3.0 / 15 * 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json s = RSD::evaluate_run(c.character, c.ending, c.marks, c.age);
    EXPECT_EQ(s["score"], c.score);
    EXPECT_EQ(s["grade"], c.grade);
    EXPECT_NEAR(s["percentile"].get<double>(), c.percentile, 1e-9);
    // None of these ending types belongs to the ten-question challenge, so the key must be absent,
    // not merely empty.
    EXPECT_FALSE(s.contains("challenge"));
    EXPECT_FALSE(json::get_string(s, "short_comment").empty());
  }
}

TEST(RunScore, Terms) {
  EXPECT_EQ(RSD::_realm_score(0), 0);
  // Each realm is worth 8 points, and a negative realm counts as 0.
  EXPECT_EQ(RSD::_realm_score(4), 32);
  EXPECT_EQ(RSD::_realm_score(5), 40);
  EXPECT_EQ(RSD::_realm_score(-1), 0);
  EXPECT_EQ(RSD::_age_score(19), 0);
  // Points come at 20 full years, so 19 still gives nothing, and a very long life stops at 10.
  EXPECT_EQ(RSD::_age_score(20), 1);
  EXPECT_EQ(RSD::_age_score(999), 10);
  Json all_good = Json::array();
  for (auto t : RSD::POSITIVE_KARMA_TAGS) all_good.push_back(std::string(t));
  // Karma starts at a neutral 5, and all good tags together cannot push it above 10.
  EXPECT_EQ(RSD::_karma_score(Json{{"tags", all_good}}), 10);
  // A good tag adds 1 and a harmful one takes 2: 5 + 1 - 6 = 0.
  EXPECT_EQ(RSD::_karma_score(Json{{"tags", {"救人一命", "杀心深重", "夺宝者", "趁危取利"}}}), 0);
  // A repeated tag counts once, so this is 5 + 1 and not 7.
  EXPECT_EQ(RSD::_karma_score(Json{{"tags", {"救人一命", "救人一命"}}}), 6);
  EXPECT_EQ(RSD::_ending_floor("spirit_lifespan_end"), 60);
  EXPECT_EQ(RSD::_ending_floor("run_cap"), 55);
  // 0 means that the ending has no floor, so the summed score stands as it is.
  EXPECT_EQ(RSD::_ending_floor("qi_lifespan_end"), 0);
  EXPECT_EQ(RSD::ENDING_SCORE_WEIGHT().size(), 96u);
  // The size alone would not reveal a type listed twice; 96 distinct names out of 96 entries do.
  std::set<std::string_view> distinct;
  for (const auto& [t, w] : RSD::ENDING_SCORE_WEIGHT()) distinct.insert(t);
  EXPECT_EQ(distinct.size(), 96u);
}

TEST(RunScore, GradesAndPercentiles) {
  // Pairs sit on both sides of each boundary, and the lower bound belongs to the higher grade.
  const std::pair<int, const char*> grades[] = {{59, "D"}, {60, "C"}, {69, "C"}, {70, "B"},
                                                {79, "B"}, {80, "A"}, {89, "A"}, {90, "S"}};
  for (auto [score, grade] : grades) EXPECT_EQ(RSD::_grade(score), grade) << score;
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(0), 1.0);
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(79), 70.0);
  // The curve jumps between grades: 79 gives 70 and 80 already gives 73. Scores outside 0 to 100
  // are held to the values at the ends.
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(80), 73.0);
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(100), 99.9);
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(-5), 1.0);
  EXPECT_DOUBLE_EQ(RSD::score_to_percentile(140), 99.9);
}

TEST(RunScore, EndgameChallenge) {
  // A challenge ending is scored as 70 plus quality plus one point for each question hit. Here it
  // is 70 + 0 + 1: a missing inner_demon reads as low enough for the heart question, so even an
  // empty life hits that one.
  Json empty = RSD::evaluate_run(Json::object(), Json{{"type", "ascended"}}, Json::array(), 0);
  EXPECT_EQ(empty["score"], 71);
  EXPECT_EQ(empty["challenge"]["hits"], 1);
  EXPECT_EQ(empty["challenge"]["card_line"], "登仙十问 · 中1问（心）");
  EXPECT_EQ(empty["challenge"]["questions"].size(), 10u);

  // The pink relics are part of the red count, not added to it: possessions(4, 5, 2) gives four
  // blue talismans and five relics, two pink and three red.
  auto possessions = [](int talismans, int red, int pink) {
    Json out = Json::array();
    for (int i = 0; i < talismans; ++i)
      out.push_back(Json{{"name", "符" + std::to_string(i)}, {"content_type", "talismans"}, {"rarity", "blue"}});
    for (int i = 0; i < red; ++i)
      out.push_back(Json{{"name", "宝" + std::to_string(i)}, {"content_type", "relics"},
                         {"rarity", i < pink ? "pink" : "red"}});
    return out;
  };
  Json tags = Json::array();
  for (int i = 0; i < 12; ++i) tags.push_back(i < 5 ? "以毒证道" : "化毒高手");  // orange, purple
  Json hero{{"realm", 5},
            {"stats", Json{{"combat_power", 8500}, {"fortune", 150}, {"inner_demon", 3}}},
            {"tags", tags},
            {"possessions", possessions(3, 0, 0)}};
  Json s = RSD::evaluate_run(hero, Json{{"type", "ascended"}}, Json::array(), 300);
  // 5 + 2 + 1 + 3 quality, heart and armory hit.
  EXPECT_EQ(s["challenge"]["quality"], 11);
  // 70 + 11 quality + 2 hits.
  EXPECT_EQ(s["score"], 83);
  EXPECT_EQ(s["grade"], "A");
  EXPECT_NEAR(s["percentile"].get<double>(), 82.0, 1e-9);
  EXPECT_EQ(s["challenge"]["card_line"], "登仙十问 · 中2问（心/库）");
  // Question 0 is the heart question. For an ascended life inner_demon 3 passes and 6 does not.
  hero["stats"]["inner_demon"] = 6;
  EXPECT_FALSE(RSD::_challenge_evaluate(hero, "ascended")["questions"][0]["hit"].get<bool>());
  // On the demonic path the same question is met with a high inner demon, so 40 hits here although
  // it would miss for an ascended life.
  hero["stats"]["inner_demon"] = 40;
  EXPECT_TRUE(RSD::_challenge_evaluate(hero, "demonic_path_bound")["questions"][0]["hit"].get<bool>());

  Json all_tags = Json::array();
  for (int i = 0; i < 19; ++i) all_tags.push_back(i < 8 ? "以毒证道" : "化毒高手");
  all_tags.push_back("救人一命");
  all_tags.push_back("悬壶留名");
  Json best{{"realm", 0},
            {"stats", Json{{"combat_power", 12000}, {"fortune", 200}, {"inner_demon", 0}}},
            {"tags", all_tags},
            {"possessions", possessions(4, 5, 2)}};
  // 70 + 20 + 10 reaches exactly 100. With every question hit, the card line uses its own wording
  // in place of the count and the list of names.
  Json top = RSD::evaluate_run(best, Json{{"type", "xu_departure"}}, Json::array(), 0);
  EXPECT_EQ(top["challenge"]["quality"], 20);
  EXPECT_EQ(top["challenge"]["hits"], 10);
  EXPECT_EQ(top["score"], 100);
  EXPECT_EQ(top["challenge"]["card_line"], "登仙十问 · 十问全中");

  // The archive asks for the score alone; it must be the settlement's.
  const struct {
    // A reference, so hero is read as the lines above left it, with inner_demon 40. Its two rows
    // therefore differ in the heart question as well as in the type.
    const Json& life;
    const char* type;
  } lives[] = {{hero, "ascended"}, {hero, "demonic_path_bound"}, {best, "xu_departure"}, {best, "ascended"}};
  for (const auto& [life, type] : lives)
    EXPECT_EQ(RSD::score_run(life, Json{{"type", type}}, Json::array(), 300),
              RSD::evaluate_run(life, Json{{"type", type}}, Json::array(), 300)["score"].get<std::int64_t>())
        << type;
}

TEST(RunScore, CombatTotalsAtTheStoredRealmCountCreatures) {
  Json c{{"realm", 0},
         {"stats", Json{{"combat_power", 10}}},
         {"possessions", Json::array({Json{{"content_type", "creatures"}, {"base_combat", 8}}, "木剑",
                                      Json{{"base_combat", 2.5}}})}};
  // The creature's 8 is included even at realm 0, the bare text 木剑 adds nothing, and 2.5 counts as
  // 3, which makes 21.
  EXPECT_EQ(RSD::_combat_total_stored_realm(c), 10 + 8 + 3);
}

TEST(RunScore, KeyTags) {
  // White, orange, orange (hidden and empty tags skipped): the later orange first.
  Json c{{"tags", {"散修", "以毒证道", "半魔之躯", "", "aptitude_x"}},
         {"possessions", Json::array({Json{{"name", "青锋剑"}, {"rarity", "blue"}, {"obtained_at", 1}},
                                      Json{{"name", "护心镜"}, {"rarity", "purple"}, {"obtained_at", 0}}, "旧蒲团",
                                      Json{{"name", ""}, {"rarity", "red"}}})}};
  // Two tags come first, then two possessions, purple before blue. The red possession is left out
  // because its name is empty.
  EXPECT_EQ(RSD::pick_key_tags(c, Json::array()),
            (std::vector<std::string>{"半魔之躯", "以毒证道", "护心镜", "青锋剑"}));
  Json m = Json::array({Json{{"points", 20}, {"title", "二十"}}, Json{{"points", 30}, {"title", "三十"}},
                        Json{{"points", 30}, {"title", "后三十"}}});
  // The mark with the most points goes at the end. Of the two marks with 30 points the earlier one
  // is taken.
  EXPECT_EQ(RSD::pick_key_tags(c, m).back(), "三十");
  // A mark whose title is already among the picks adds nothing, so the list stays at four.
  EXPECT_EQ(RSD::pick_key_tags(c, Json::array({Json{{"points", 30}, {"title", "半魔之躯"}}})).size(), 4u);
  Json one{{"tags", {"散修"}}, {"possessions", {"甲", "乙", "丙", "丁"}}};
  // With a single tag, possessions fill the remaining places up to four. Plain texts carry no
  // rarity to sort by, so the later ones come first and 甲 drops out.
  EXPECT_EQ(RSD::pick_key_tags(one, Json::array()), (std::vector<std::string>{"散修", "丁", "丙", "乙"}));
  Json entries = RSD::pick_key_tag_entries(c);
  ASSERT_EQ(entries.size(), 3u);
  // obtained_at is the position in the character's own tag list: 散修 is 0, 以毒证道 is 1 and 半魔之躯 is 2.
  EXPECT_EQ(entries[0], (Json{{"name", "半魔之躯"}, {"rarity", "orange"}, {"obtained_at", 2}}));
  EXPECT_EQ(entries[2]["name"], "散修");
  Json poss = RSD::pick_key_possession_entries(c);
  ASSERT_EQ(poss.size(), 4u);
  // Unlike pick_key_tags, this list keeps the unnamed red possession, so all four entries are
  // here. The plain text 旧蒲团 ranks last.
  EXPECT_EQ(poss[0]["rarity"], "red");
  EXPECT_EQ(poss[3]["name"], "旧蒲团");
}

TEST(RunScore, ShortComments) {
  auto ending = [](const char* type) { return Json{{"type", type}}; };
  // With variants off the seed has no effect. The high band of this family holds the placeholder,
  // so its mid text is used.
  EXPECT_EQ(RSD::short_comment(85, ending("mortal_old_age"), "seed"), "寿元耗尽，平静落幕。");
  EXPECT_EQ(RSD::short_comment(40, ending("core_failure_stop")), "岁月无情，修行未竟。");
  {
    VariantsOn on;
    const std::vector<std::string> pool = RSD::_comment_pool("natural", "high");
    EXPECT_EQ(pool.size(), 3u);
    for (int i = 0; i < 20; ++i) {
      // Twenty different seeds each have to pick from the pool, and asking again with the same
      // seed must repeat the text, so a life keeps its comment whenever it is shown.
      const std::string seed = RSD::_comment_seed("mortal_old_age", 60 + i, 0);
      const std::string comment = RSD::short_comment(85, ending("mortal_old_age"), seed);
      EXPECT_NE(std::find(pool.begin(), pool.end(), comment), pool.end()) << comment;
      EXPECT_EQ(comment, RSD::short_comment(85, ending("mortal_old_age"), seed));
    }
    EXPECT_EQ(RSD::short_comment(82, ending("heng_death"), "any"), "横祸临身，壮志未酬。");
    // An empty seed gives the fixed text even while variants are on.
    EXPECT_EQ(RSD::short_comment(85, ending("mortal_old_age"), ""), "寿元耗尽，平静落幕。");
    // The band's own text leads the pool when it is not the placeholder.
    EXPECT_EQ(RSD::_comment_pool("natural", "mid").front(), "寿元耗尽，平静落幕。");
    EXPECT_EQ(RSD::_comment_pool("natural", "mid").size(), 3u);
  }
  EXPECT_EQ(RSD::_comment_seed("mortal_old_age", 73, 2), "mortal_old_age|73|2");
  EXPECT_EQ(RSD::_family_from_type("pursuit_death"), "violent");
  EXPECT_EQ(RSD::_family_from_type("xu_departure"), "natural");
  EXPECT_EQ(RSD::COMMENT_FAMILIES().size(), 92u);
}

TEST(RunScore, CommentTablesHaveTheirShape) {
  const auto& families = RSD::SHORT_COMMENT();
  ASSERT_EQ(families.size(), 17u);
  int placeholders = 0;
  std::vector<std::string_view> all = {RSD::DEFAULT_COMMENT};
  for (const auto& f : families) {
    placeholders += f.high == RSD::COMMENT_PLACEHOLDER;
    // The placeholder is not a comment to show. If it were collected, its seven copies would fail
    // the uniqueness check below.
    if (f.high != RSD::COMMENT_PLACEHOLDER) all.push_back(f.high);
    all.push_back(f.mid);
    all.push_back(f.low);
  }
  EXPECT_EQ(placeholders, 7);
  std::size_t extra = 0;
  for (const auto& x : RSD::SHORT_COMMENT_EXTRA()) {
    extra += x.texts.size();
    all.insert(all.end(), x.texts.begin(), x.texts.end());
  }
  // Together with the default, 34 mid and low texts and 10 real high ones, these make 103 texts to
  // check.
  EXPECT_EQ(extra, 58u);
  std::set<std::string_view> distinct;
  for (std::string_view t : all) {
    // Length is counted in characters, not bytes: 寿元耗尽，平静落幕。 has 10 characters but takes 30 bytes
    // in UTF-8.
    EXPECT_GE(text::length(t), 9u) << t;
    EXPECT_LE(text::length(t), 15u) << t;
    EXPECT_TRUE(text::ends_with(t, "。")) << t;
    // insert reports false for a text seen before, so no comment may appear twice, even in
    // different families.
    EXPECT_TRUE(distinct.insert(t).second) << t;
  }
  // Families of the mapping all have their table.
  for (const auto& entry : RSD::COMMENT_FAMILIES())
    EXPECT_TRUE(std::any_of(families.begin(), families.end(), [&](const auto& f) { return f.family == entry.second; }))
        << entry.first;
}

}  // namespace
}  // namespace xianlu
