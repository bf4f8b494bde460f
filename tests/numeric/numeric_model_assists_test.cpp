/*
 * Checks what NumericModel answers about failed breakthroughs, held assists, assist tags, the
 * assist catalogues and the small contract getters beside them. A test first builds a
 * ScopedContent, which writes a contract and catalogue files into a temporary root and clears the
 * model's caches, so that the getters called next work from those files. The caches are shared by
 * the whole process, so two contents must not be alive at once. The last test has no such root: it
 * reads the shipped catalogues and holds them against a fixture list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/log.h"
#include "core/text.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;

// A content root with the given contract (none: no file) and content files,
// with the model reset on both sides so no test sees another's catalogues.
class ScopedContent {
 public:
  // The contract is the JSON text itself, not a path, and files maps a path below the root to its
  // text. With neither, the model answers from its built-in numbers.
  explicit ScopedContent(std::optional<std::string> contract,
                         const std::map<std::string, std::string>& files = {})
      : _root(_dir.path()) {
    if (contract) _dir.write(CONTRACT_PATH, *contract);
    for (const auto& [path, text] : files) _dir.write(path, text);
    // Comes after the writes: the first getter call that follows then reads these files and not
    // what an earlier root left in the caches.
    reset_for_tests();
  }
  // The body runs before the members are destroyed, so the caches are cleared while the temporary
  // root still stands.
  ~ScopedContent() { reset_for_tests(); }

 private:
  // Must stay above _root, which is built from this directory's path. Destruction runs in reverse,
  // so the content root is given up before the directory.
  test::TempDir _dir;
  test::ScopedContentRoot _root;
};

// Small catalogues: a variant with and without its own bonus, a category tag
// with blanks around it, a name shared by the golden-core and spirit files, a
// broken nascent-soul file and entries that are no records.
const std::map<std::string, std::string> CATALOGUES = {
    {FOUNDATION_ASSISTS_PATH, R"({"categories": [
      {"id": "pill", "name": "筑基丹", "rate_bonus": 0.08, "tag": " 筑基丹 ", "variants": [
        {"id": "plain", "name": "宗门赐丹"},
        {"id": "rich", "name": "残炉遗丹", "rate_bonus": 0.12},
        "not a record"]},
      {"id": "vein", "name": "灵脉洞府", "rate_bonus": 0.08, "variants": [{"id": "cave", "name": "租借灵穴"}]},
      {"id": "array", "name": "聚灵阵", "rate_bonus": 0.08},
      {"id": "bare", "name": "无名"},
      7
    ]})"},
    {GOLDEN_CORE_ASSISTS_PATH, R"({"categories": [
      {"id": "elixir", "name": "凝丹灵药", "rate_bonus": 0.05, "tag": "道心澄明",
       "variants": [{"id": "a", "name": "同名之宝", "rate_bonus": 0.07}]}
    ]})"},
    {NASCENT_SOUL_ASSISTS_PATH, R"([{"id": "lost", "rate_bonus": 0.5}])"},
    {SPIRIT_ASSISTS_PATH, R"({"categories": [
      {"id": "origin_qi", "name": "先天元气", "rate_bonus": 0.06,
       "variants": [{"id": "b", "name": "同名之宝", "rate_bonus": 0.09}, {"id": "c", "name": "   "}]}
    ]})"},
};

// From the golden core on, each earlier failure adds a quarter of the posture's inner demon cost
// and half of its lifespan cost, for at most four failures. The retention does not change.
TEST(NumericModelAssists, FailureCostByPostureTargetAndStreak) {
  ScopedContent content(std::nullopt);
  struct Case {
    const char* posture;
    const char* target;
    std::int64_t failures;
    double retention;
    std::int64_t inner_demon, lifespan;
  };
  // Steady costs 3 and 12: two failures give 12 × 2 = 24, and seven count as four, so 3 × 2 = 6
  // and 12 × 3 = 36. For full, 5 × 1.25 = 6.25 rounds down to 6. A negative count adds nothing. A
  // posture with no entry still has costs, 10 and 3, which become 20 and 9 at four stacks.
  const Case cases[] = {
      {"steady", "golden_core", 0, 0.8, 3, 12},
      {"steady", "golden_core", 2, 0.8, 5, 24},  // 3 × 1.5 = 4.5 rounds up
      {"steady", "golden_core", 7, 0.8, 6, 36},  // stacks stop at 4
      {"full", "nascent_soul", 1, 0.6, 6, 33},
      {"dash", "foundation", 3, 0.4, 8, 40},      // below the golden core: no escalation
      {"dash", "tribulation", 3, 0.4, 8, 40},     // no realm id: never escalated
      {"dash", "golden_core", -2, 0.4, 8, 40},
      {"unknown", "qi", 0, 0.6, 10, 3},
      {"unknown", "spirit_transformation", 4, 0.6, 20, 9},
  };
  for (const auto& c : cases) {
    const Json p = get_breakthrough_failure_params(c.posture, c.target, c.failures);
    const std::string where = std::string(c.posture) + " " + c.target + " " + std::to_string(c.failures);
    EXPECT_DOUBLE_EQ(json::get_real(p, "failure_cultivation_retention"), c.retention) << where;
    EXPECT_EQ(json::get_int(p, "failure_inner_demon"), c.inner_demon) << where;
    EXPECT_EQ(json::get_int(p, "failure_lifespan"), c.lifespan) << where;
  }
  EXPECT_TRUE(get_failure_escalation("foundation").empty());
  EXPECT_EQ(json::get_int(get_failure_escalation("spirit_transformation"), "max_stacks"), 4);
}

TEST(NumericModelAssists, FailureCostFollowsTheContract) {
  // Overrides merge key by key: max_stacks changes while the ratios stay. The text under qi is no
  // record and is passed over, so qi keeps the steady costs 3 and 12.
  ScopedContent content(R"({"breakthrough": {
    "failure_escalation": {"min_target_realm": "nowhere", "max_stacks": 2},
    "target_failure_params": {"nascent_soul": {"full": {"failure_lifespan": 30, "bogus": 1}},
                              "qi": "not a record"}}})");
  // A lowest realm that is no realm id lets every realm escalate, qi included.
  Json p = get_breakthrough_failure_params("steady", "qi", 1);
  EXPECT_EQ(json::get_int(p, "failure_lifespan"), 18);
  EXPECT_EQ(json::get_int(p, "failure_inner_demon"), 4);  // 3.75
  // Even with no usable lowest realm the target itself has to be a realm id, which tribulation is
  // not.
  EXPECT_TRUE(get_failure_escalation("tribulation").empty());
  const Json gate = get_failure_escalation("qi");
  EXPECT_DOUBLE_EQ(json::get_real(gate, "lifespan_ratio_per_failure"), 0.5);  // other keys stay built in

  // The override replaces one cost; escalation then works on it.
  p = get_breakthrough_failure_params("full", "nascent_soul", 0);
  EXPECT_DOUBLE_EQ(json::get_real(p, "failure_cultivation_retention"), 0.6);
  EXPECT_EQ(json::get_int(p, "failure_inner_demon"), 5);
  EXPECT_EQ(json::get_int(p, "failure_lifespan"), 30);
  EXPECT_FALSE(json::has(p, "bogus"));
  // max_stacks is 2 here, so three failures count as two: 30 × 2 = 60 from the overridden
  // lifespan, and 5 × 1.5 for the inner demon.
  p = get_breakthrough_failure_params("full", "nascent_soul", 3);
  EXPECT_EQ(json::get_int(p, "failure_lifespan"), 60);
  EXPECT_EQ(json::get_int(p, "failure_inner_demon"), 8);  // 7.5
}

// The target picks the catalogue, then the category and the variant are looked up in it. A
// variant's own rate wins; if the variant is empty, unknown or without a rate, the category's rate
// stands in, and without that the answer is 0.
TEST(NumericModelAssists, HeldAssistsCountVariantThenCategory) {
  ScopedContent content(std::nullopt, CATALOGUES);
  struct Case {
    const char* category;
    const char* variant;
    const char* target;
    double bonus;
  };
  // pill gives 0 at golden_core because that catalogue has no such category. lost does carry a
  // rate of 0.5, but its file is a bare list with no categories key.
  const Case cases[] = {
      {"pill", "plain", "foundation", 0.08},  // no bonus of its own
      {"pill", "rich", "foundation", 0.12},
      {"pill", "missing", "foundation", 0.08},
      {"pill", "", "foundation", 0.08},
      {"bare", "", "foundation", 0.0},
      {"nope", "plain", "foundation", 0.0},
      {"pill", "rich", "qi", 0.12},  // any other target reads the foundation file
      {"pill", "rich", "golden_core", 0.0},
      {"elixir", "a", "golden_core", 0.07},
      {"lost", "", "nascent_soul", 0.0},  // its file is broken
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(get_variant_rate_bonus(c.category, c.variant, c.target), c.bonus)
        << c.category << "/" << c.variant << " at " << c.target;

  const Json three = Json::array({"pill", "vein", "array"});
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(three), 0.2);  // 0.24 capped
  // The last argument maps a category id to the variant held, so rich brings 0.12 in place of the
  // category's 0.08.
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(Json::array({"pill"}), "normal", "foundation", Json{{"pill", "rich"}}),
                   0.12);
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(Json::array()), 0.0);
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(Json::array({"vein", 3})), 0.08);
}

TEST(NumericModelAssists, AssistSumsScaleAndCapPerTarget) {
  ScopedContent content(R"({"breakthrough": {"assist_rate_scale_by_target": {"foundation": 0.5},
                                             "assist_rate_bonus_cap": 0.3}})",
                        CATALOGUES);
  // 0.24 × 0.5 = 0.12. A sum cut at the built-in 0.2 before scaling would read 0.1 instead.
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(Json::array({"pill", "vein", "array"})), 0.12);
  EXPECT_DOUBLE_EQ(get_tag_breakthrough_bonus({"筑基丹", "残炉遗丹"}, "foundation"), 0.1);
  // The tooltip shows the scaled bonus of one assist, with no cap.
  EXPECT_EQ(get_assist_variant_display_rate("残炉遗丹"), 6);
  // This name resolves to the spirit transformation, which has no scale in the contract, so 0.09
  // shows as 9.
  EXPECT_EQ(get_assist_variant_display_rate("同名之宝"), 9);
}

// Tag texts are trimmed and matched against variant names and category tags. A match counts if it
// belongs to the asked target and its category is not in the registered list; the sum is then
// capped as for held assists.
TEST(NumericModelAssists, TagsNameAssistsOfTheirOwnTarget) {
  ScopedContent content(std::nullopt, CATALOGUES);
  struct Case {
    std::vector<std::string> tags;
    const char* target;
    Json registered;
    double bonus;
  };
  // In the second case the variant has no rate of its own and takes 0.08 from pill, and the
  // category tag adds another 0.08. With pill registered, its tag and its variant names both drop
  // out, which leaves the 0.08 of the vein variant.
  const Case cases[] = {
      {{"筑基丹"}, "foundation", Json::array(), 0.08},  // the category tag, trimmed in the file
      {{" 宗门赐丹 ", "筑基丹"}, "foundation", Json::array(), 0.16},
      {{"宗门赐丹", "筑基丹"}, "foundation", Json::array({"pill"}), 0.0},  // held: the assist sum counts it
      {{"筑基丹", "残炉遗丹", "租借灵穴"}, "foundation", Json::array(), 0.2},  // 0.28 capped
      {{"筑基丹", "残炉遗丹", "租借灵穴"}, "foundation", Json::array({"pill"}), 0.08},
      {{"同名之宝"}, "golden_core", Json::array(), 0.0},  // the later catalogue owns the name
      {{"同名之宝"}, "spirit_transformation", Json::array(), 0.09},
      {{"道心澄明"}, "golden_core", Json::array(), 0.05},
      {{"道心澄明"}, "foundation", Json::array(), 0.0},
      {{}, "foundation", Json::array(), 0.0},
      {{"", "   ", "散修"}, "foundation", Json::array(), 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(get_tag_breakthrough_bonus(c.tags, c.target, c.registered), c.bonus, 1e-12)
        << text::join(c.tags, ",") << " at " << c.target;
    // Read in place from a record's list: an entry that is no text counts for nothing.
    Json listed = Json::array({7});
    // The same texts in the same order must give the same sum to the last bit, hence EXPECT_EQ
    // here and EXPECT_NEAR above.
    for (const std::string& t : c.tags) listed.push_back(t);
    listed.push_back(nullptr);
    EXPECT_EQ(get_tag_breakthrough_bonus(TagTexts(listed), c.target, c.registered),
              get_tag_breakthrough_bonus(c.tags, c.target, c.registered))
        << text::join(c.tags, ",") << " at " << c.target;
  }
  EXPECT_EQ(get_tag_breakthrough_bonus(TagTexts(Json{{"筑基丹", true}}), "foundation"), 0.0) << "a record, not a list";

  EXPECT_EQ(get_assist_variant_info("残炉遗丹"),
            (Json{{"target", "foundation"}, {"category_id", "pill"}, {"rate_bonus", 0.12}}));
  EXPECT_EQ(json::get_string(get_assist_variant_info("同名之宝"), "target"), "spirit_transformation");
  // The lookup takes the text exactly, although the map was built from trimmed names.
  EXPECT_TRUE(get_assist_variant_info("残炉遗丹 ").empty());
  EXPECT_TRUE(get_assist_variant_info("").empty());
  // Whole percent: 0.12 gives 12, and a name that is not in the map gives 0.
  EXPECT_EQ(get_assist_variant_display_rate("残炉遗丹"), 12);
  EXPECT_EQ(get_assist_variant_display_rate("不存在"), 0);
}

// The entry of each tag text is kept between rolls: a new catalogue, and a
// text that only matches once trimmed, are still read as the map says.
TEST(NumericModelAssists, KeptTagEntriesFollowTheCatalogue) {
  {
    ScopedContent content(std::nullopt, CATALOGUES);
    // The second round asks for texts already seen in the first, so kept entries must give the
    // same sums as fresh ones.
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_NEAR(get_tag_breakthrough_bonus({"筑基丹", " 残炉遗丹"}, "foundation"), 0.2, 1e-12) << ask;
      EXPECT_NEAR(get_tag_breakthrough_bonus({"残炉遗丹 "}, "foundation"), 0.12, 1e-12) << ask;
    }
  }
  // Starts after the block has ended, so the first content's reset lies behind it. The old variant
  // name is gone and the pill tag now stands for 0.03; an entry kept from before would still bring
  // 0.12.
  ScopedContent other(std::nullopt, {{FOUNDATION_ASSISTS_PATH, R"({"categories": [
      {"id": "pill", "rate_bonus": 0.03, "tag": "筑基丹", "variants": [{"id": "x", "name": "新丹"}]}]})"}});
  EXPECT_NEAR(get_tag_breakthrough_bonus({"筑基丹", " 残炉遗丹"}, "foundation"), 0.03, 1e-12);
  EXPECT_NEAR(get_tag_breakthrough_bonus({"新丹 ", "残炉遗丹 "}, "foundation"), 0.03, 1e-12);
}

TEST(NumericModelAssists, CataloguesAreCopiesOfTheRecordsInFileOrder) {
  ScopedContent content(std::nullopt, CATALOGUES);
  Json categories = get_assist_categories();
  ASSERT_EQ(categories.size(), 4u);  // the entry 7 is skipped
  EXPECT_EQ(json::get_string(categories[3], "id"), "bare");
  categories[0]["rate_bonus"] = 9.0;  // a copy: the cache is untouched
  EXPECT_DOUBLE_EQ(get_variant_rate_bonus("pill", "plain"), 0.08);

  // The short list carries id, name and rate alone; tag and variants stay out, and bare gets 0.0
  // for the rate its record lacks.
  EXPECT_EQ(get_breakthrough_assists(),
            (Json::array({Json{{"id", "pill"}, {"name", "筑基丹"}, {"rate_bonus", 0.08}},
                          Json{{"id", "vein"}, {"name", "灵脉洞府"}, {"rate_bonus", 0.08}},
                          Json{{"id", "array"}, {"name", "聚灵阵"}, {"rate_bonus", 0.08}},
                          Json{{"id", "bare"}, {"name", "无名"}, {"rate_bonus", 0.0}}})));
  EXPECT_EQ(get_core_assist_categories().size(), 1u);
  EXPECT_EQ(get_core_breakthrough_assists().size(), 1u);
  // The nascent-soul file is valid JSON with a list at the top, so no categories are found and
  // both getters give empty lists.
  EXPECT_TRUE(get_nascent_assist_categories().empty());
  EXPECT_TRUE(get_nascent_breakthrough_assists().empty());
  EXPECT_EQ(get_spirit_breakthrough_assists().size(), 1u);
}

TEST(NumericModelAssists, MissingCataloguesAreSilentAndEmpty) {
  // Declared before the content, so it also catches lines logged while the root is set up.
  LogCapture cap;
  ScopedContent content(R"({"theme_tree": {}})");
  EXPECT_TRUE(get_assist_categories().empty());
  EXPECT_TRUE(get_spirit_assist_categories().empty());
  EXPECT_TRUE(get_core_breakthrough_assists().empty());
  EXPECT_DOUBLE_EQ(get_assists_rate_bonus(Json::array({"foundation_pill"})), 0.0);
  EXPECT_DOUBLE_EQ(get_tag_breakthrough_bonus({"筑基丹"}, "foundation"), 0.0);
  EXPECT_TRUE(get_assist_variant_info("筑基丹").empty());
  EXPECT_TRUE(cap.lines().empty());
}

TEST(NumericModelAssists, DifficultyWeightsAndSmallContractGetters) {
  {
    ScopedContent content(std::nullopt);
    for (const char* d : {"easy", "normal", "hard", "other"})
      EXPECT_DOUBLE_EQ(get_assist_difficulty_weight(d, 80), 1.0) << d;
    EXPECT_TRUE(get_event_forest_params().empty());
    EXPECT_DOUBLE_EQ(get_assist_milestone_fortune_bonus(), 0.0);
  }
  ScopedContent content(R"({"assist_difficulty_weights": {"hard": {"base": 0.2, "per_fortune": 0.01},
                                                          "easy": {"base": 2.0}, "normal": 5},
                            "event_forest": {"fortune_weight": {"min": 0.2, "scale": 8}},
                            "assist_milestone_fortune_bonus": 0.05})");
  struct Case {
    const char* difficulty;
    std::int64_t fortune;
    double weight;
  };
  // The weight is base + per_fortune × fortune: 0.2 + 50 × 0.01 = 0.7, while fortune -20 brings it
  // to 0 and the floor lifts it to 0.05. The easy entry has no per_fortune, so fortune 10 leaves
  // its 2.0 as it is.
  const Case cases[] = {
      {"hard", 50, 0.7}, {"hard", -20, 0.05},  // the floor
      {"normal", 10, 2.0},                     // no record of its own: the easy entry
      {"unknown", 0, 2.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(get_assist_difficulty_weight(c.difficulty, c.fortune), c.weight, 1e-12) << c.difficulty;
  // The getter hands out the inner fortune_weight record, not the event_forest section around it.
  EXPECT_EQ(get_event_forest_params(), (Json{{"min", 0.2}, {"scale", 8}}));
  EXPECT_DOUBLE_EQ(get_assist_milestone_fortune_bonus(), 0.05);
}

TEST(NumericModelAssists, MinWeightAndMissingEasyEntry) {
  ScopedContent content(R"({"assist_difficulty_weights": {"min_weight": 0.5,
                                                          "hard": {"per_fortune": -0.1}}})");
  // hard names no base, so 1.0 stands in: 1.0 - 3 × 0.1 = 0.7. At fortune 10 the sum is 0 and
  // min_weight lifts it to 0.5.
  EXPECT_DOUBLE_EQ(get_assist_difficulty_weight("hard", 3), 0.7);
  EXPECT_DOUBLE_EQ(get_assist_difficulty_weight("hard", 10), 0.5);
  EXPECT_DOUBLE_EQ(get_assist_difficulty_weight("normal", 99), 1.0);  // neither its own nor an easy entry
}

// The shipped catalogues keep the shape the event pools read, and every chain
// id they name is in the list the event content has to provide.
TEST(NumericModelAssists, ShippedCataloguesAreWhole) {
  // Drops what earlier tests left in the caches, since no ScopedContent does it here.
  reset_for_tests();
  const std::set<std::string> difficulties = {"easy", "normal", "hard"};
  const std::set<std::string> tiers = {"", "blue", "purple", "orange"};
  std::vector<std::string> chain_ids;
  struct Catalogue {
    const char* target;
    Json categories;
  };
  const Catalogue catalogues[] = {{"foundation", get_assist_categories()},
                                  {"golden_core", get_core_assist_categories()},
                                  {"nascent_soul", get_nascent_assist_categories()},
                                  {"spirit_transformation", get_spirit_assist_categories()}};
  for (const auto& [target, categories] : catalogues) {
    // An empty catalogue would let the loops below pass without a single check.
    ASSERT_FALSE(categories.empty()) << target;
    for (const Json& category : categories) {
      const std::string id = json::get_string(category, "id");
      EXPECT_FALSE(id.empty()) << target;
      EXPECT_FALSE(text::is_ascii(json::get_string(category, "name"))) << id;
      EXPECT_GT(json::get_real(category, "rate_bonus"), 0.0) << id;
      const Json& variants = json::array_ref(category, "variants");
      EXPECT_GE(variants.size(), 1u) << id;
      EXPECT_LE(variants.size(), 3u) << id;
      for (const Json& v : variants) {
        const std::string name = json::get_string(v, "name");
        EXPECT_FALSE(json::get_string(v, "id").empty()) << id;
        EXPECT_FALSE(text::is_ascii(name)) << id;
        EXPECT_TRUE(difficulties.count(json::get_string(v, "difficulty", "easy"))) << name;
        EXPECT_TRUE(tiers.count(json::get_string(v, "min_sect_tier"))) << name;
        const Json& chain = json::array_ref(v, "chain");
        EXPECT_GE(chain.size(), 2u) << name;
        for (const Json& e : chain) chain_ids.push_back(json::to_string(e));
        // A name shared with another catalogue would count at the later target only.
        EXPECT_EQ(json::get_string(get_assist_variant_info(name), "target"), target) << name;
      }
    }
  }
  JsonRead listed = read_json_file(test::fixtures_dir() / "assist_chain_ids.json");
  ASSERT_TRUE(listed.ok());
  std::vector<std::string> expected = json::string_list(listed.value);
  // Sorting makes the comparison independent of file order and puts equal ids side by side, which
  // adjacent_find needs.
  std::sort(chain_ids.begin(), chain_ids.end());
  std::sort(expected.begin(), expected.end());
  // Works both ways: an id missing from the fixture fails, and so does a listed id that no variant
  // names.
  EXPECT_EQ(chain_ids, expected);
  // Needed besides the comparison, which would pass if the fixture carried the same repeat.
  EXPECT_EQ(std::adjacent_find(chain_ids.begin(), chain_ids.end()), chain_ids.end());  // no id twice
  reset_for_tests();
}

}  // namespace
}  // namespace xianlu
