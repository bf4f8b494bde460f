/*
 * Checks the character generator against the origin and talent catalogues it draws from. Tests
 * that generate characters build a world with its own content root, seed the global random source
 * so the draws repeat, then sample many records and assert on the ranges and sets seen. The static
 * helpers for tags, normalising and kept records are called directly, mostly without a world. Kept
 * records and the random source are shared across the process, so a test must set its own seed and
 * not count on a fresh cache.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "data/talent_definitions.h"
#include "services/services.h"
#include "support/test_env.h"
#include "character/character_generator.h"

namespace xianlu {
namespace {

using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

// One female name and two male ones, so a draw limited to "female" has a single possible result,
// while an unrestricted draw must show all three.
const char* NAMES = R"([
  {"name": "林照雪", "gender": "female"},
  {"name": "沈星河", "gender": "male"},
  {"name": "顾长风", "gender": "male"}
])";

// A running program whose content holds the given name list (none when empty).
class GeneratorWorld {
 public:
  // The name list is written before Services is constructed, so it is in place however early the
  // services read it. An empty string writes no file at all, which is how the tests without names
  // reach the generator's placeholder name.
  explicit GeneratorWorld(const std::string& names_json) {
    if (!names_json.empty()) content.write("assets/data/generated/names.json", names_json);
    services = std::make_unique<Services>(ServicesConfig{data.path(), content.path(), true});
  }

  // Declaration order matters here. The root takes its path from content, so content must come
  // first. Members are destroyed in reverse, so the services go before the content root is
  // restored and before the directories they were given disappear.
  test::TempDir data, content;
  test::ScopedContentRoot root{content.path()};
  std::unique_ptr<Services> services;
};

// Builds a JSON list of references. Despite the name it serves talent lists too, since both kinds
// of pool are passed as plain arrays of strings.
Json origins(std::initializer_list<const char*> refs) {
  Json out = Json::array();
  for (const char* r : refs) out.push_back(r);
  return out;
}

// With no name list every record gets the same placeholder name and the gender "male". The age
// bounds 16 to 22 are the clan branch's own and reach past the default 14 to 18, so falling back
// to the default range would not go unnoticed by a reader of the two tests.
TEST(CharacterGenerator, ClanBranchLifeWithoutNames) {
  GeneratorWorld world("");
  seed_global_rng(1201);
  CharacterGenerator gen;
  for (int i = 0; i < 200; ++i) {
    Json c = gen.generate(Json{{"origin_tags", origins({"世家旁支"})}});
    ASSERT_EQ(c["origin_id"], "clan_branch");
    ASSERT_EQ(c["origin_tag"], "世家旁支");
    ASSERT_GE(c["age"].get<int>(), 16);
    ASSERT_LE(c["age"].get<int>(), 22);
    ASSERT_EQ(c["name"], "无名修士");
    ASSERT_EQ(c["gender"], "male");
  }
  EXPECT_EQ(gen.random_name(), "无名修士");
  // An explicitly requested gender survives the placeholder: the name is the fallback, but
  // "female" is handed back rather than the default "male".
  EXPECT_EQ(gen.random_name_data("female"), (Json{{"name", "无名修士"}, {"gender", "female"}}));
}

TEST(CharacterGenerator, RecordShape) {
  GeneratorWorld world(NAMES);
  seed_global_rng(42);
  CharacterGenerator gen;
  // The list is compared as a sequence with the record's keys in iteration order, so it fixes the
  // order of the members as well as their presence. A new member of the record has to be entered
  // here at the same position.
  const Strings base_keys = {"name", "gender", "age", "origin_id", "origin_tag", "origin_variant",
                             "origin_variant_id", "origin_variant_name", "hidden_origin_traits",
                             "origin_content_tags", "origin_unlock_state", "origin_difficulty", "origin_power",
                             "talent_id", "talent_tag", "talent_rank", "talent_rank_label", "talent_type",
                             "talent_type_label", "talent_content_tags", "talent_profile", "realm", "stats",
                             "combat_power_scale_version", "tags", "possessions", "history"};
  // The two root members come last and only together; a record holding just one of them matches
  // neither list.
  Strings rooted_keys = base_keys;
  rooted_keys.insert(rooted_keys.end(), {"talent_root", "talent_root_display"});

  struct Range {
    const char* stat;
    int lo, hi;
  };
  // Both bounds are inclusive. Lifespan is the widest range with 31 values; if the draws are even,
  // 400 of them miss a given end with a chance of (30/31)^400, about two in a million. Widening a
  // range without raising the number of draws weakens the check on the ends.
  const std::vector<Range> ranges = {
      {"lifespan", 30, 60}, {"cultivation", 1, 5}, {"combat_power", 1, 10}, {"fortune", 1, 10}, {"inner_demon", 1, 5}};
  std::map<std::string, std::set<int>> seen_stats;
  for (int i = 0; i < 400; ++i) {
    Json c = gen.generate();
    Strings keys;
    for (const auto& [k, v] : c.items()) keys.push_back(k);
    ASSERT_EQ(keys, c.contains("talent_root") ? rooted_keys : base_keys);
    EXPECT_EQ(c["realm"], 0);
    EXPECT_EQ(c["combat_power_scale_version"], 2);
    EXPECT_EQ(c["tags"], Json::array());
    EXPECT_EQ(c["possessions"], Json::array());
    EXPECT_EQ(c["history"], Json::array());
    // The size check rules out extra stats, as the loop below only looks up the five that are
    // listed.
    ASSERT_EQ(c["stats"].size(), ranges.size());
    for (const auto& r : ranges) {
      int v = c["stats"][r.stat].get<int>();
      ASSERT_GE(v, r.lo) << r.stat;
      ASSERT_LE(v, r.hi) << r.stat;
      seen_stats[r.stat].insert(v);
    }
    std::set<std::string> names = {"林照雪", "沈星河", "顾长风"};
    ASSERT_TRUE(names.count(c["name"].get<std::string>())) << c["name"];
  }
  // Both ends of every range come up.
  for (const auto& r : ranges) {
    EXPECT_TRUE(seen_stats[r.stat].count(r.lo)) << r.stat;
    EXPECT_TRUE(seen_stats[r.stat].count(r.hi)) << r.stat;
  }
}

// What the run state relies on when it starts a life from a generated record.
TEST(CharacterGenerator, RecordsAgreeWithTheCatalogues) {
  GeneratorWorld world(NAMES);
  seed_global_rng(77);
  CharacterGenerator gen;
  std::set<std::string> origins_seen;
  for (int i = 0; i < 600; ++i) {
    Json c = gen.generate();
    std::string origin_id = c["origin_id"];
    origins_seen.insert(origin_id);
    Json origin = OriginDefinitions::get_definition(origin_id);
    ASSERT_FALSE(origin.empty()) << origin_id;
    EXPECT_EQ(c["origin_tag"], origin["name"]);
    auto [lo, hi] = OriginDefinitions::get_age_range(origin_id);
    EXPECT_GE(c["age"].get<int>(), lo);
    EXPECT_LE(c["age"].get<int>(), hi);
    EXPECT_EQ(c["hidden_origin_traits"], origin["hidden_traits"]);
    // An origin without variants stores an empty object. Otherwise the stored variant must equal
    // exactly one catalogue entry in full, so it is carried over unchanged and no two variants of
    // an origin may be identical.
    if (json::array_ref(origin, "variants").empty()) {
      EXPECT_EQ(c["origin_variant"], Json::object());
    } else {
      EXPECT_EQ(std::count(origin["variants"].begin(), origin["variants"].end(), c["origin_variant"]), 1);
      EXPECT_EQ(c["origin_variant_id"], c["origin_variant"]["id"]);
    }

    std::string talent_id = c["talent_id"];
    Json talent = TalentDefinitions::get_definition(talent_id);
    ASSERT_FALSE(talent.empty()) << talent_id;
    EXPECT_EQ(c["talent_tag"], talent["visible_tags"][0]);
    EXPECT_EQ(c["talent_rank"], talent["rank"]);
    // The floor holds unless ten re-draws in a row missed it.
    EXPECT_GE(TalentDefinitions::compare_ranks(c["talent_rank"].get<std::string>(),
                                               json::get_string(origin, "talent_rank_floor", "white")),
              0)
        << origin_id << " " << talent_id;
    // Only these three talents carry a rolled root. The root itself is random, so the display text
    // is checked by deriving it again from the root found in the same record.
    bool rooted = talent_id == "shuanglinggen" || talent_id == "danlinggen" || talent_id == "yilinggen";
    ASSERT_EQ(c.contains("talent_root"), rooted) << talent_id;
    if (rooted) {
      EXPECT_EQ(c["talent_root_display"], TalentDefinitions::talent_root_display(c["talent_root"]));
    }
  }
  // The default pool is the seven initial origins, tomb guardian included.
  EXPECT_EQ(origins_seen, (std::set<std::string>{"hanmen", "rural", "clan_branch", "exile_people",
                                                 "daoist_disciple", "tomb_guardian", "sect_heaven_chosen"}));
}

// The origin's members of a generated character are the origin's kept record,
// each in its own place, for every origin and variant the draw can give.
TEST(CharacterGenerator, OriginMembersAreTheKeptOriginRecord) {
  GeneratorWorld world(NAMES);
  seed_global_rng(19);
  CharacterGenerator gen;
  const Strings origin_keys = {"origin_id",           "origin_tag",          "origin_variant",
                               "origin_variant_id",   "origin_variant_name", "hidden_origin_traits",
                               "origin_content_tags", "origin_unlock_state", "origin_difficulty",
                               "origin_power"};
  for (std::string_view id : OriginDefinitions::ALL_ORIGIN_IDS) {
    const std::string name = json::get_string(OriginDefinitions::get_definition(id), "name");
    // An origin without variants still yields one variant id, the empty string, so the expected
    // number of distinct ids is at least 1.
    const std::size_t variants = std::max<std::size_t>(1, OriginDefinitions::get_variants(id).size());
    std::set<std::string> variants_seen;
    for (int i = 0; i < 40; ++i) {
      const Json c = gen.generate(Json{{"origin_tags", Json::array({name})}});
      const std::string variant = c["origin_variant_id"];
      variants_seen.insert(variant);
      // The variant is taken from the generated record and then asked for by id, which makes the
      // lookup repeatable; leaving the id blank for an origin with variants would draw one at
      // random.
      const Json& kept = OriginDefinitions::character_origin_data(id, variant);
      for (const std::string& key : origin_keys) ASSERT_EQ(c[key], kept[key]) << id << " " << variant << " " << key;
    }
    EXPECT_EQ(variants_seen.size(), variants) << id;
  }
}

// The talent's members come with the origin's in one kept form: every pair of
// origin and talent gives the talent's own fields, whichever pair came first.
TEST(CharacterGenerator, TalentMembersAreTheTalentsKeptFieldsWithEveryOrigin) {
  GeneratorWorld world(NAMES);
  seed_global_rng(23);
  CharacterGenerator gen;
  const Strings talent_keys = {"talent_id",   "talent_tag",        "talent_rank",         "talent_rank_label",
                               "talent_type", "talent_type_label", "talent_content_tags", "talent_profile"};
  for (std::string_view id : OriginDefinitions::ALL_ORIGIN_IDS) {
    const std::string origin = json::get_string(OriginDefinitions::get_definition(id), "name");
    for (const std::string& talent : TalentDefinitions::get_all_talent_names()) {
      // Both pools hold a single entry, so the pair is forced. This works even where the talent
      // lies below the origin's floor, because the generator gives up after its re-draws and keeps
      // the talent it has.
      const Json c = gen.generate(Json{{"origin_tags", Json::array({origin})}, {"talent_tags", Json::array({talent})}});
      const Json& kept = CharacterGenerator::talent_data(talent);
      for (const std::string& key : talent_keys) ASSERT_EQ(c[key], kept[key]) << id << " " << talent << " " << key;
      EXPECT_EQ(c["origin_id"], id) << talent;
    }
  }
}

// Each origin and variant is built once; what is asked again is that record.
TEST(CharacterGenerator, OriginRecordsAreKeptOncePerVariant) {
  for (std::string_view id : OriginDefinitions::ALL_ORIGIN_IDS) {
    // The blank id stands for an origin that has no variants. As soon as one variant is added to
    // the list, the loop below skips the blank.
    Strings variant_ids{""};
    for (const Json& v : OriginDefinitions::get_variants(id)) variant_ids.push_back(v["id"]);
    for (const std::string& variant : variant_ids) {
      if (variant.empty() && variant_ids.size() > 1) continue;  // a drawn variant: which one is chance
      const Json& kept = OriginDefinitions::character_origin_data(id, variant);
      // Compares addresses, not contents: an equal copy built a second time would fail. Callers
      // may thus hold the returned reference while asking for the same record again.
      EXPECT_EQ(&kept, &OriginDefinitions::character_origin_data(id, variant)) << id << " " << variant;
      EXPECT_EQ(kept["origin_variant_id"], variant) << id;
    }
  }
}

TEST(CharacterGenerator, KeptTalentFieldsAnswerAsTheCatalogueBuildsThem) {
  // Besides every id and every full name, the list holds a blank and an unknown reference, so the
  // kept form must also agree with the catalogue on whatever it answers for those.
  Strings references{"", "no such talent"};
  for (auto id : TalentDefinitions::ALL_TALENT_IDS) references.emplace_back(id);
  for (const std::string& name : TalentDefinitions::get_all_talent_names()) references.push_back(name);
  for (const std::string& ref : references) {
    const Json& kept = CharacterGenerator::talent_data(ref);
    EXPECT_EQ(kept, TalentDefinitions::build_character_talent_data(ref)) << ref;
    EXPECT_EQ(&kept, &CharacterGenerator::talent_data(ref)) << "built once: " << ref;
  }
}

TEST(CharacterGenerator, TalentFloorRedrawsTenTimesThenGivesUp) {
  GeneratorWorld world("");
  seed_global_rng(5);
  CharacterGenerator gen;
  // Hanmen's floor is green; a pool of one white talent can never meet it.
  for (int i = 0; i < 20; ++i) {
    // The pool can never satisfy the floor, so this also shows that the re-drawing ends: the white
    // talent is accepted in the end instead of looping forever or returning an empty record.
    Json c = gen.generate(Json{{"origin_tags", origins({"hanmen"})}, {"talent_tags", origins({"zalinggen"})}});
    EXPECT_EQ(c["talent_id"], "zalinggen");
    EXPECT_FALSE(c.contains("talent_root"));
  }
  // The sect-raised origin (floor blue) keeps the low talents out of the full pool.
  std::set<std::string> low = {"zalinggen", "zhuolinggen", "shuanglinggen"};
  // The floor is not absolute, since a long enough run of poor draws would let a low talent
  // through. The fixed seed keeps the 300 draws repeatable; a change in how many random numbers a
  // character uses gives a different sequence.
  for (int i = 0; i < 300; ++i) {
    Json c = gen.generate(Json{{"origin_tags", origins({"sect_heaven_chosen"})}});
    EXPECT_FALSE(low.count(c["talent_id"].get<std::string>())) << c["talent_id"];
  }
}

TEST(CharacterGenerator, RootsFollowTheTalent) {
  GeneratorWorld world("");
  seed_global_rng(9);
  CharacterGenerator gen;
  std::set<std::string> elements;
  for (int i = 0; i < 200; ++i) {
    Json c = gen.generate(Json{{"origin_tags", origins({"rural"})}, {"talent_tags", origins({"danlinggen"})}});
    ASSERT_TRUE(c.contains("talent_root"));
    ASSERT_EQ(c["talent_root"].size(), 1u);
    // A single root is an object with one key, "single", holding a list of one element. The
    // display text is that element followed by 灵根, so 金 gives 金灵根.
    const Json& single = c["talent_root"]["single"];
    ASSERT_EQ(single.size(), 1u);
    elements.insert(single[0].get<std::string>());
    EXPECT_EQ(c["talent_root_display"], single[0].get<std::string>() + "灵根");
  }
  EXPECT_EQ(elements, (std::set<std::string>{"金", "木", "水", "火", "土"}));

  for (int i = 0; i < 20; ++i) {
    // This talent is named by its full display name rather than its id. It has no rolled root
    // although its name contains 灵根, so both root members must be absent, not empty.
    Json c = gen.generate(Json{{"talent_tags", origins({"剑道奇才·剑灵根"})}});
    EXPECT_EQ(c["talent_id"], "jianlinggen");
    EXPECT_FALSE(c.contains("talent_root"));
    EXPECT_FALSE(c.contains("talent_root_display"));
  }
}

TEST(CharacterGenerator, PoolsResolveReferences) {
  GeneratorWorld world("");
  seed_global_rng(31);
  CharacterGenerator gen;
  struct Case {
    Json allowed;
    std::set<std::string> origins;
  };
  // In the first case "rural" and 乡野出身 are one origin, " 孤儿 " is trimmed and resolved from an
  // older name to 王族遗孤, and "nowhere" is dropped, leaving two. A list with nothing known in it, an
  // empty list and a bare string all fall back to the seven initial origins; the string "rural" is
  // not read as a list of one.
  const std::vector<Case> origin_cases = {
      {origins({"rural", " 孤儿 ", "nowhere", "乡野出身"}), {"乡野出身", "王族遗孤"}},
      {origins({"nowhere"}), {"寒门", "乡野出身", "世家旁支", "流放之民", "道门弟子", "守陵人", "宗门天骄"}},
      {Json::array(), {"寒门", "乡野出身", "世家旁支", "流放之民", "道门弟子", "守陵人", "宗门天骄"}},
      {Json("rural"), {"寒门", "乡野出身", "世家旁支", "流放之民", "道门弟子", "守陵人", "宗门天骄"}},
      // The pool last resolved is kept only for that list: the first list asked again.
      {origins({"rural", " 孤儿 ", "nowhere", "乡野出身"}), {"乡野出身", "王族遗孤"}},
  };
  for (const auto& c : origin_cases) {
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(gen.random_origin_tag(c.allowed));
    EXPECT_EQ(seen, c.origins) << c.allowed.dump();
  }

  std::set<std::string> talents;
  // 单灵根 is a short tag and "tongling" another accepted reference; both come back as full display
  // names, and the unknown entry is dropped without emptying the pool.
  for (int i = 0; i < 400; ++i) talents.insert(gen.random_talent_tag(origins({"单灵根", "tongling", "???"})));
  EXPECT_EQ(talents, (std::set<std::string>{"灵心慧性·单灵根", "通灵之体·玄灵根"}));
  talents.clear();
  // Without a list the pool is all nine talents, and each must turn up at least once.
  for (int i = 0; i < 600; ++i) talents.insert(gen.random_talent_tag());
  EXPECT_EQ(talents.size(), 9u);

  // Unknown origins fall back on the catalogue's default range.
  for (int i = 0; i < 100; ++i) {
    int age = gen.roll_age_for_origin("nowhere");
    ASSERT_GE(age, 14);
    ASSERT_LE(age, 18);
  }
}

TEST(CharacterGenerator, NamesFromTheLoadedList) {
  GeneratorWorld world(NAMES);
  seed_global_rng(3);
  CharacterGenerator gen;
  for (int i = 0; i < 50; ++i) {
    // The gender filter leaves one candidate in the list, so all fifty draws must agree.
    Json female = gen.random_name_data("female");
    EXPECT_EQ(female["name"], "林照雪");
    EXPECT_EQ(female["gender"], "female");
  }
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) names.insert(gen.random_name());
  EXPECT_EQ(names, (std::set<std::string>{"林照雪", "沈星河", "顾长风"}));
}

TEST(CharacterGenerator, TagListsAndConstants) {
  const Strings all = {"寒门", "乡野出身", "世家旁支", "流放之民", "王族遗孤", "药庐童子", "道门弟子", "守陵人", "宗门天骄"};
  EXPECT_EQ(CharacterGenerator::get_all_origin_tags(), all);
  EXPECT_EQ(CharacterGenerator::get_initial_origin_tags(),
            (Strings{"寒门", "乡野出身", "世家旁支", "流放之民", "道门弟子", "守陵人", "宗门天骄"}));
  Strings known = CharacterGenerator::get_known_origin_tags();
  // The nine main origins come first in their usual order, followed by ten further names. 猎户之子 is
  // known in this wider sense though it is not among the nine.
  ASSERT_EQ(known.size(), 19u);
  EXPECT_EQ(Strings(known.begin(), known.begin() + 9), all);
  EXPECT_EQ(CharacterGenerator::get_known_talent_tags(), TalentDefinitions::get_all_talent_names());
  EXPECT_TRUE(CharacterGenerator::is_known_origin_tag("猎户之子"));
  EXPECT_FALSE(CharacterGenerator::is_known_origin_tag("海外散修"));
  EXPECT_EQ(CharacterGenerator::DEFAULT_ORIGIN_AGE_RANGE, std::make_pair(14, 18));
  EXPECT_EQ(CharacterGenerator::BASE_LIFESPAN_RANGE, std::make_pair(30, 60));
  EXPECT_EQ(CharacterGenerator::BASE_COMBAT_POWER_RANGE, std::make_pair(1, 10));
  EXPECT_EQ(CharacterGenerator::BASE_FORTUNE_RANGE, std::make_pair(1, 10));
  EXPECT_DOUBLE_EQ(CharacterGenerator::OPTIONAL_IDENTITY_TAG_CHANCE, 0.3);

  // Ids and names may be mixed. Entries are trimmed, unknown ones dropped and repeats removed,
  // with the order of first appearance kept: five references give three names.
  EXPECT_EQ(CharacterGenerator::origin_ids_to_names(origins({"rural", "rural", "nowhere", " hanmen ", "守陵人"})),
            (Strings{"乡野出身", "寒门", "守陵人"}));
  EXPECT_EQ(CharacterGenerator::talent_ids_to_names(origins({"xulinggen", "", "xulinggen", "jiandao"})),
            (Strings{"先天道体·墟灵根", "剑道奇才·剑灵根"}));
  // Something other than a list gives an empty result here, unlike the draw from a pool, which
  // falls back to the default origins.
  EXPECT_TRUE(CharacterGenerator::origin_ids_to_names(Json::object()).empty());
}

TEST(CharacterGenerator, IdentityTags) {
  // The order is fixed: the origin's name, its further tags, then the talent's short tag. Either
  // argument may be unknown and then simply adds nothing. The origin is accepted as an id here and
  // as a name in the next call.
  EXPECT_THAT(CharacterGenerator::get_identity_tags("hanmen", "danlinggen"),
              ElementsAreArray(Strings{"寒门", "苦修", "清白", "逆命", "单灵根"}));
  EXPECT_THAT(CharacterGenerator::get_identity_tags("宗门天骄", "nobody"),
              ElementsAreArray(Strings{"宗门天骄", "宗门弟子", "天骄", "师门", "盛名"}));
  EXPECT_TRUE(CharacterGenerator::get_identity_tags("nowhere", "nobody").empty());

  // Randomised, hanmen's three optional tags each stay about three times in ten.
  seed_global_rng(64);
  // Each optional tag is expected 0.3 * 6000 = 1800 times, give or take 180. The standard
  // deviation is about 35, so the margin is some five deviations wide, while a chance of 0.35
  // would give 2100 and fail.
  const int n = 6000;
  std::map<std::string, int> kept;
  for (int i = 0; i < n; ++i)
    for (const auto& tag : CharacterGenerator::get_identity_tags("hanmen", "danlinggen", true)) ++kept[tag];
  EXPECT_EQ(kept["寒门"], n);
  EXPECT_EQ(kept["单灵根"], n);
  for (const char* tag : {"苦修", "清白", "逆命"}) EXPECT_NEAR(kept[tag], 0.3 * n, 0.03 * n) << tag;
  // Other origins have no optional tags.
  EXPECT_EQ(CharacterGenerator::get_identity_tags("rural", "zalinggen", true).size(), 5u);

  Strings known = CharacterGenerator::get_known_identity_tags();
  std::set<std::string> unique(known.begin(), known.end());
  EXPECT_EQ(unique.size(), known.size());
  ASSERT_GE(known.size(), 9u);
  // The short talent tags form the tail of the list, so code that appends other identity tags must
  // put them before these nine.
  EXPECT_EQ(Strings(known.end() - 9, known.end()),
            (Strings{"杂灵根", "浊灵根", "双灵根", "单灵根", "异灵根", "剑灵根", "天灵根", "玄灵根", "墟灵根"}));
  for (auto id : OriginDefinitions::ALL_ORIGIN_IDS)
    for (const auto& tag : OriginDefinitions::get_visible_tags(id)) EXPECT_TRUE(unique.count(tag)) << tag;
}

TEST(CharacterGenerator, NormalisingOriginAndTalentFields) {
  // The origin is given by name and the variant by id alone. Everything derived from them is
  // rebuilt, so the stale origin_power is overwritten with 弱, while members that have nothing to
  // do with the origin, such as name and extra, pass through.
  Json hunter = {{"name", "陆沉"}, {"origin_tag", "乡野出身"}, {"origin_variant", {{"id", "rural_hunter"}}},
                 {"origin_power", "旧值"}, {"extra", 1}};
  Json got = CharacterGenerator::normalize_origin_data(hunter);
  EXPECT_EQ(got["origin_id"], "rural");
  EXPECT_EQ(got["origin_variant_id"], "rural_hunter");
  EXPECT_EQ(got["origin_power"], "弱");
  EXPECT_EQ(got["legacy_origin"], "猎户之子");
  EXPECT_EQ(got["talent_rank_floor"], "white");
  EXPECT_EQ(got["name"], "陆沉");
  EXPECT_EQ(got["extra"], 1);
  EXPECT_EQ(hunter["origin_power"], "旧值");  // the input is left alone

  // A variant known only by its older name, and an empty record.
  Json by_legacy = CharacterGenerator::normalize_origin_data(
      {{"origin_id", "royal_orphan"}, {"origin_variant", {{"legacy_origin", "孤儿"}}}});
  EXPECT_EQ(by_legacy["origin_variant_id"], "royal_hidden");
  // An empty record is not an error: it is filled in as hanmen, just as an empty talent record
  // below becomes danlinggen.
  Json nothing = CharacterGenerator::normalize_origin_data(Json::object());
  EXPECT_EQ(nothing["origin_id"], "hanmen");
  EXPECT_EQ(nothing["origin_tag"], "寒门");

  // The short tag decides the talent, and the rank follows from the talent: the given "white" is
  // replaced by "orange". The tag itself stays as it was written and is not expanded to the full
  // display name.
  Json sword = CharacterGenerator::normalize_talent_data({{"talent_tag", "剑灵根"}, {"talent_rank", "white"}});
  EXPECT_EQ(sword["talent_id"], "jianlinggen");
  EXPECT_EQ(sword["talent_rank"], "orange");
  EXPECT_EQ(sword["talent_tag"], "剑灵根");
  Json blank = CharacterGenerator::normalize_talent_data(Json::object());
  EXPECT_EQ(blank["talent_id"], "danlinggen");
  EXPECT_EQ(blank["talent_tag"], "单灵根");

  Json matched = OriginDefinitions::build_character_origin_data("山村少年");
  // Matching by origin id accepts any variant of that origin. Matching by a variant's older name
  // is narrower: 猎户之子 also belongs to rural, yet this record was built from another variant and
  // must not match.
  EXPECT_TRUE(CharacterGenerator::character_matches_origin(matched, "rural"));
  EXPECT_FALSE(CharacterGenerator::character_matches_origin(matched, "猎户之子"));
}

}  // namespace
}  // namespace xianlu
