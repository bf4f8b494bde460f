/*
 * Compares the talent catalogue with tables written out by hand, then checks the lookups and the
 * root rolls built on it. A reference (id, name, tag or old alias) is first resolved to an id, and
 * the other getters work from that id, with a fixed answer for unknown references. Rolled roots
 * are small JSON objects keyed single, dual or mutant, and the last tests pass such objects to the
 * display, combination and skill trait functions. Order is part of the contract in much of this,
 * so many checks compare whole sequences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/random.h"
#include "core/text.h"
#include "data/talent_definitions.h"

namespace xianlu {
namespace {

using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

// Expects a list of strings; get throws on any other element, which fails the test that called it.
Strings strings_of(const Json& list) {
  Strings out;
  for (const auto& v : list) out.push_back(v.get<std::string>());
  return out;
}

// rank is checked against both the rank and the rarity field of a row. own_tags holds the tags
// stored in the row, without the rank and type tags that get_content_tags puts in front.
struct TalentRow {
  std::string id, name, rank, type;
  std::vector<std::pair<std::string, int>> modifiers;
  std::string visible_tag;
  Strings own_tags;
};

// The nine rows as the design fixes them, written out independently of the catalogue.
const std::vector<TalentRow>& expected_rows() {
  // The order matters, because row i is compared with entry i of the catalogue and of
  // ALL_TALENT_IDS. Empty modifiers stand for a talent that changes no starting stat.
  static const std::vector<TalentRow> rows = {
      {"zalinggen", "朴讷迟悟·杂灵根", "white", "spirit_root", {{"fortune", 1}}, "杂灵根",
       {"aptitude_low_counterpath", "aptitude_spirit_root_mixed", "aptitude_changed_path_bias",
        "demon_breakthrough_obsession"}},
      {"zhuolinggen", "凡骨岐脉·浊灵根", "white", "body", {{"fortune", 1}, {"lifespan", 6}}, "浊灵根",
       {"aptitude_low_counterpath", "aptitude_body_tempering", "aptitude_defy_limit", "demon_low_aptitude_inferiority"}},
      {"shuanglinggen", "两仪相济·双灵根", "green", "spirit_root", {}, "双灵根",
       {"aptitude_spirit_root_dual", "aptitude_element_cycle", "aptitude_stable_baseline"}},
      {"danlinggen", "灵心慧性·单灵根", "blue", "mind", {{"fortune", 4}}, "单灵根",
       {"aptitude_spirit_root_pure", "aptitude_mind_stability", "aptitude_late_bloom"}},
      {"yilinggen", "五行异变·异灵根", "purple", "mutant", {{"fortune", 5}}, "异灵根",
       {"aptitude_spirit_root_mutant", "aptitude_element_cycle", "aptitude_fortune_encounter"}},
      {"jianlinggen", "剑道奇才·剑灵根", "orange", "comprehension", {{"fortune", 6}}, "剑灵根",
       {"aptitude_type_sword", "aptitude_comprehension_method", "aptitude_comprehension_sword",
        "demon_dao_comprehension_block"}},
      {"tianlinggen", "真元不二·天灵根", "red", "spirit_root", {{"fortune", 8}}, "天灵根",
       {"aptitude_genius_pressure", "aptitude_orthodox_path", "aptitude_contested_by_sect", "demon_genius_pride"}},
      {"xuanlinggen", "通灵之体·玄灵根", "red", "fortune", {}, "玄灵根",
       {"aptitude_mystic_ledger", "aptitude_spirit_bond", "aptitude_karma_tangled", "demon_fortune_greed"}},
      {"xulinggen", "先天道体·墟灵根", "pink", "fate", {{"fortune", 12}}, "墟灵根",
       {"aptitude_fate_burden", "aptitude_heaven_mark", "aptitude_void_guest", "demon_fate_burden"}},
  };
  return rows;
}

TEST(TalentCatalogue, RowsCarryTheFixedValues) {
  // Must stop on a mismatch, since the loop below uses the catalogue's position as an index into
  // the expected rows.
  ASSERT_EQ(TalentDefinitions::DEFINITIONS().size(), expected_rows().size());
  std::size_t i = 0;
  // The ids are not in alphabetical order, so matching them by position also requires Json to keep
  // keys in the order of insertion.
  for (const auto& [id, row] : TalentDefinitions::DEFINITIONS().items()) {
    const TalentRow& want = expected_rows()[i];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(id, want.id);
    EXPECT_EQ(TalentDefinitions::ALL_TALENT_IDS[i], want.id);
    EXPECT_EQ(row["name"], want.name);
    EXPECT_EQ(row["rank"], want.rank);
    EXPECT_EQ(row["rarity"], want.rank);
    EXPECT_EQ(row["type"], want.type);
    // Starting from an object and not a default value matters for talents without modifiers: they
    // must dump as {} and not as null.
    Json mods = Json::object();
    for (const auto& [stat, value] : want.modifiers) mods[stat] = value;
    // Comparing the dumped text makes key order count as well, for example
    // {"fortune":1,"lifespan":6} for zhuolinggen.
    EXPECT_EQ(row["initial_stat_modifiers"].dump(), mods.dump());
    EXPECT_EQ(strings_of(row["visible_tags"]), Strings{want.visible_tag});
    EXPECT_EQ(strings_of(row["content_tags"]), want.own_tags);
    // The icon path follows from the id, so renaming an id also means renaming its image.
    EXPECT_EQ(row["icon_path"], "assets/ui/icons/talents/ui_talent_" + want.id + ".png");
    ++i;
  }
}

TEST(TalentCatalogue, LabelListsMatchTheDesign) {
  // Label lists are kept apart from TalentRow and are looked up by id, so the order of these rows
  // has no effect.
  struct Labels {
    std::string id;
    Strings routes, advantages, costs, fate_bias, breakthrough;
  };
  const std::vector<Labels> rows = {
      {"zalinggen", {"旁门", "苦修", "五行调和", "散修自证"}, {"转修余地", "旁门改修", "五气归炉潜力"},
       {"宗门评价低", "早期修行慢", "突破焦虑"}, {"破庙试炼", "旁门高人", "残卷改修"}, {"低境界受阻", "完成调和后反弹"}},
      {"zhuolinggen", {"苦修", "炼体", "散修", "逆命"}, {"寿元略厚", "淬体专属历练", "凡骨生光逆袭线"},
       {"修行极慢", "常被轻视", "低资质心魔"}, {"生死大劫", "苦修传承", "晚年顿悟"}, {"逆命有成后强反弹", "强行突破需代价"}},
      {"shuanglinggen", {"调和", "稳修", "试炼问两气", "阵法"}, {"两气同栖", "功法两系通修", "调和后反超"},
       {"相生易纵", "相克前期弱", "两气相争"}, {"两气共鸣", "调和传承", "既济之机"}, {"两气相济则顺", "失衡则受阻"}},
      {"danlinggen", {"专精", "稳修", "一线到底", "正脉传承"}, {"纯一者速", "功法契合深", "破境有红利"},
       {"早期不亮眼", "道途偏一线", "资源系于一系"}, {"本系传承", "纯一之证", "迟来顿悟"}, {"每破一境五行回馈", "越专越稳"}},
      {"yilinggen", {"驭异", "游历", "自证其道", "独行"}, {"异气自成一道", "异象骇人", "功法随异气定向"},
       {"异气有反噬", "觊觎者众", "被视为异类"}, {"异象引路", "同源者", "本源之谜"}, {"异气共济则破", "反噬则险"}},
      {"jianlinggen", {"剑修", "战斗", "悟法", "杀伐道"}, {"剑意敏锐", "战力超绝", "残卷悟法快"},
       {"道途偏科", "杀伐牵引", "知见障"}, {"剑修传承", "古卷残篇", "梦中剑鸣"}, {"剑、战、雷、杀类破境"}},
      {"tianlinggen", {"宗门", "正统功法", "快速突破", "天才试炼"}, {"修行起步快", "宗门重视", "正统功法契合"},
       {"容易被争抢", "同辈嫉妒", "天才心魔"}, {"宗门试灵", "名师收徒", "正统传承"}, {"前中期破境", "功法契合"}},
      {"xuanlinggen", {"历劫", "问玄", "逆中藏顺", "客卿玄机"}, {"九玄护身", "死门有底牌", "成败皆是修行"},
       {"机缘归零", "修行如凡骨", "破境平平"}, {"玄机指引", "绝处逢生", "古观残签"},
       {"门败有玄机兜底，同门可两度", "根基积累偏慢"}},
      {"xulinggen", {"游历", "观道", "去留之问", "供奉闲居"}, {"机缘顶格", "破境无虞", "游客视野"},
       {"归期将至", "动了凡心", "被当祥瑞供奉"}, {"太墟潮声", "同乡来客", "未看尽的风景"}, {"兴尽遂返必成", "再游则迟"}},
  };
  for (const auto& want : rows) {
    SCOPED_TRACE(want.id);
    // ElementsAreArray compares length and order, so moving a label within its list fails too.
    EXPECT_THAT(TalentDefinitions::get_route_tendencies(want.id), ElementsAreArray(want.routes));
    EXPECT_THAT(TalentDefinitions::get_core_advantages(want.id), ElementsAreArray(want.advantages));
    EXPECT_THAT(TalentDefinitions::get_core_costs(want.id), ElementsAreArray(want.costs));
    EXPECT_THAT(TalentDefinitions::get_immortal_fate_bias(want.id), ElementsAreArray(want.fate_bias));
    // This list is read from the definition itself, while the four above go through their getters.
    EXPECT_THAT(strings_of(TalentDefinitions::get_definition(want.id)["breakthrough_bias"]),
                ElementsAreArray(want.breakthrough));
  }
}

TEST(TalentCatalogue, NarrativeFieldsKeepTheirShapes) {
  for (auto id : TalentDefinitions::ALL_TALENT_IDS) {
    SCOPED_TRACE(std::string(id));
    Json row = TalentDefinitions::get_definition(id);
    // Both bounds are inclusive: a description of 20 or of 55 passes, as text::length counts it.
    auto short_len = text::length(row["short_description"].get<std::string>());
    EXPECT_GE(short_len, 20u);
    EXPECT_LE(short_len, 55u);
    EXPECT_FALSE(row["demon_axis"].get<std::string>().empty());
    EXPECT_FALSE(row["ascension_bias"].get<std::string>().empty());
    // Must hold before element 0 is read. The first variant has to repeat biography_line, so code
    // using the single field and code using the variants agree on the default text.
    ASSERT_EQ(row["biography_line_variants"].size(), 3u);
    EXPECT_EQ(row["biography_line_variants"][0], row["biography_line"]);
    // A name is the epithet, a bare middle dot and the root name.
    EXPECT_TRUE(text::contains(row["name"].get<std::string>(), "·"));
    EXPECT_FALSE(text::contains(row["name"].get<std::string>(), " "));
  }
}

TEST(TalentCatalogue, ConstantTables) {
  const std::vector<std::pair<std::string, std::string>> rank_labels = {
      {"white", "凡品"}, {"green", "良品"}, {"blue", "上品"}, {"purple", "极品"},
      {"orange", "秘宝"}, {"red", "灵宝"}, {"pink", "古宝"}};
  for (const auto& [rank, label] : rank_labels) {
    EXPECT_EQ(TalentDefinitions::get_rank_label(rank), label);
  }
  // An unknown rank comes back unchanged and not as an empty label; unknown types below behave the
  // same.
  EXPECT_EQ(TalentDefinitions::get_rank_label("gold"), "gold");
  const std::vector<std::pair<std::string, std::string>> type_labels = {
      {"spirit_root", "灵根型"}, {"comprehension", "剑修"}, {"body", "浊脉"}, {"mind", "灵慧"},
      {"fortune", "通灵"},       {"fate", "宿命"},          {"mutant", "异变"}};
  for (const auto& [type, label] : type_labels) EXPECT_EQ(TalentDefinitions::get_type_label(type), label);
  EXPECT_EQ(TalentDefinitions::get_type_label("weird"), "weird");

  // Aliases come in Chinese and in Latin letters, and several may lead to one id: 悟性平平 and
  // wuxingpingping both give danlinggen.
  const std::vector<std::pair<std::string, std::string>> legacy = {
      {"天灵根", "tianlinggen"},  {"杂灵根", "zalinggen"},       {"悟性平平", "danlinggen"},
      {"剑道奇才", "jianlinggen"}, {"天生道体", "xulinggen"},     {"五行灵根", "yilinggen"},
      {"凡骨", "zhuolinggen"},    {"通灵之体", "xuanlinggen"},   {"jiandao", "jianlinggen"},
      {"wuxingpingping", "danlinggen"}, {"wuxinglinggen", "yilinggen"}, {"fangu", "zhuolinggen"},
      {"tongling", "xuanlinggen"}, {"daoti", "xulinggen"}};
  // The size check catches an alias added to the table but not listed here, which the loop alone
  // would miss.
  ASSERT_EQ(TalentDefinitions::LEGACY_TO_ID.size(), legacy.size());
  for (const auto& [alias, id] : legacy) EXPECT_EQ(TalentDefinitions::get_talent_id(alias), id) << alias;

  EXPECT_THAT(TalentDefinitions::DUAL_LADDER_TAGS,
              ElementsAreArray({"薪火不绝", "肃金降润", "焚炎噬根", "幽澜溃钰", "水火不容", "霜锋伐翠", "坎离相谐",
                                "寒锋归匣", "阴阳两仪", "生杀合枢"}));
  EXPECT_THAT(TalentDefinitions::ELEMENTS, ElementsAreArray({"金", "木", "水", "火", "土"}));
  EXPECT_THAT(TalentDefinitions::MUTANT_ELEMENTS, ElementsAreArray({"冰", "雷", "风"}));
  // The tags for single and mutant roots are the element followed by 灵根, in the order of ELEMENTS
  // and MUTANT_ELEMENTS. Dual has ten tags.
  EXPECT_THAT(TalentDefinitions::ROOT_ELEMENT_TAGS("single"),
              ElementsAreArray({"金灵根", "木灵根", "水灵根", "火灵根", "土灵根"}));
  EXPECT_THAT(TalentDefinitions::ROOT_ELEMENT_TAGS("mutant"), ElementsAreArray({"冰灵根", "雷灵根", "风灵根"}));
  EXPECT_EQ(TalentDefinitions::ROOT_ELEMENT_TAGS("dual").size(), 10u);
  // Names follow catalogue order, the same order as expected_rows.
  EXPECT_EQ(TalentDefinitions::get_all_talent_names(),
            (Strings{"朴讷迟悟·杂灵根", "凡骨岐脉·浊灵根", "两仪相济·双灵根", "灵心慧性·单灵根", "五行异变·异灵根",
                     "剑道奇才·剑灵根", "真元不二·天灵根", "通灵之体·玄灵根", "先天道体·墟灵根"}));
}

TEST(TalentCatalogue, SingleRootNotesHaveFourLinesPerElement) {
  ASSERT_EQ(TalentDefinitions::SINGLE_DIVIDEND_NOTES().size(), 5u);
  std::set<std::string> all;
  for (auto element : TalentDefinitions::ELEMENTS) {
    Strings lines = TalentDefinitions::single_dividend_notes(element);
    ASSERT_EQ(lines.size(), 4u) << element;
    for (const auto& line : lines) {
      EXPECT_TRUE(text::contains(line, "你")) << line;  // spoken to the player
      // Lines from all elements go into one set, so a line repeated within or across elements
      // makes the total fall below 5 * 4 = 20.
      all.insert(line);
    }
  }
  EXPECT_EQ(all.size(), 20u);
  // 冰 is a mutant element, and the notes cover the five basic ones.
  EXPECT_TRUE(TalentDefinitions::single_dividend_notes("冰").empty());
}

TEST(TalentLookups, ResolvingReferences) {
  // References are trimmed and may be a tag, an old alias, a full name or an id. Matching is
  // case-sensitive, so Danlinggen fails, and 金灵根 names a rolled root and not a talent.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" 单灵根 ", "danlinggen"},       {"通灵之体", "xuanlinggen"}, {"剑道奇才·剑灵根", "jianlinggen"},
      {"xulinggen", "xulinggen"},       {"", ""},                    {"Danlinggen", ""},
      {"金灵根", ""},
  };
  for (const auto& [ref, id] : cases) EXPECT_EQ(TalentDefinitions::get_talent_id(ref), id) << ref;
  EXPECT_TRUE(TalentDefinitions::is_known_talent("天灵根"));
  EXPECT_FALSE(TalentDefinitions::is_known_talent("灵根"));
  // Unknown references never throw here: the definition and the modifiers are empty objects, the
  // tag list is empty and the rarity is white.
  EXPECT_EQ(TalentDefinitions::get_definition("灵根"), Json::object());
  EXPECT_EQ(TalentDefinitions::get_rarity("灵根"), "white");
  EXPECT_EQ(TalentDefinitions::get_rarity("墟灵根"), "pink");
  EXPECT_TRUE(TalentDefinitions::get_visible_tags("").empty());
  EXPECT_EQ(TalentDefinitions::get_initial_stat_modifiers("nothing"), Json::object());
  // The extra parentheses are needed because the preprocessor would otherwise split the macro
  // argument at the commas inside the braces.
  EXPECT_EQ(TalentDefinitions::get_initial_stat_modifiers("zhuolinggen"), (Json{{"fortune", 1}, {"lifespan", 6}}));

  Json row = TalentDefinitions::get_definition("danlinggen");
  // The change must stay in the caller's copy. If the getter handed out shared data, the next read
  // would give pink and later tests would see it too.
  row["rank"] = "pink";
  EXPECT_EQ(TalentDefinitions::get_definition("danlinggen")["rank"], "blue");
}

TEST(TalentLookups, UnknownTalentGivesSingleRootData) {
  // Character building needs a usable talent, so an unknown reference gives the full danlinggen
  // data here, whereas get_definition gives an empty object.
  Json data = TalentDefinitions::build_character_talent_data("不存在的灵根");
  EXPECT_EQ(data["talent_id"], "danlinggen");
  EXPECT_EQ(data["talent_tag"], "单灵根");
  EXPECT_EQ(data["talent_rank"], "blue");
  EXPECT_EQ(data["talent_type"], "mind");
  EXPECT_EQ(data["talent_rank_label"], "上品");
  EXPECT_EQ(data["talent_type_label"], "灵慧");
  Strings keys;
  for (const auto& [k, v] : data.items()) keys.push_back(k);
  // Keys are compared in order, so a field that is added, dropped or moved shows up here; the
  // nested profile gets the same check.
  EXPECT_EQ(keys, (Strings{"talent_id", "talent_tag", "talent_rank", "talent_rank_label", "talent_type",
                           "talent_type_label", "talent_content_tags", "talent_profile"}));
  Strings profile_keys;
  for (const auto& [k, v] : data["talent_profile"].items()) profile_keys.push_back(k);
  EXPECT_EQ(profile_keys, (Strings{"short_description", "core_advantages", "core_costs", "route_tendencies",
                                   "immortal_fate_bias", "breakthrough_bias", "demon_axis", "ascension_bias"}));
  EXPECT_EQ(data["talent_profile"]["route_tendencies"], Json::array({"专精", "稳修", "一线到底", "正脉传承"}));
}

TEST(TalentLookups, RankTablesTreatXuanlinggenApart) {
  EXPECT_EQ(TalentDefinitions::get_rarity("xuanlinggen"), "red");
  // This talent is shown as red but reads rank tables as white, so get_rarity and get_table_rank
  // can't be swapped for one another.
  EXPECT_EQ(TalentDefinitions::get_table_rank("xuanlinggen"), "white");
  EXPECT_EQ(TalentDefinitions::get_table_rank("玄灵根"), "white");
  // For xuanlinggen the rate table rank is green whatever fallback is passed, the empty string
  // included.
  for (const char* fallback : {"white", "blue", "pink", ""})
    EXPECT_EQ(TalentDefinitions::get_rate_table_rank("xuanlinggen", fallback), "green") << fallback;
  // Other talents get the fallback back and not their own rank: danlinggen is blue, yet the answer
  // is purple.
  EXPECT_EQ(TalentDefinitions::get_rate_table_rank("danlinggen", "purple"), "purple");
  EXPECT_EQ(TalentDefinitions::get_rate_table_rank("nothing", "orange"), "orange");
  // Apart from the special case the table rank is the talent's own rank, and an empty or unknown
  // reference counts as white.
  EXPECT_EQ(TalentDefinitions::get_table_rank("tianlinggen"), "red");
  EXPECT_EQ(TalentDefinitions::get_table_rank(""), "white");
  EXPECT_EQ(TalentDefinitions::get_table_rank("nothing"), "white");
}

TEST(TalentLookups, ComparingRanks) {
  struct Case {
    std::string a, b;
    int want;
  };
  // The result must be exactly -1, 0 or 1, not just have the right sign. An unknown rank such as
  // nonsense ties with white, and an empty one sorts below green.
  for (const auto& c : std::vector<Case>{{"nonsense", "white", 0}, {"green", "blue", -1}, {"pink", "red", 1},
                                         {"blue", "blue", 0}, {"", "green", -1}, {"purple", "rare", 1}})
    EXPECT_EQ(TalentDefinitions::compare_ranks(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(TalentLookups, ContentTagsStartWithRankAndType) {
  // The two derived tags come first and the row's own tags follow in stored order: 2 + 4 = 6 for
  // zalinggen.
  EXPECT_EQ(TalentDefinitions::get_content_tags("zalinggen"),
            (Strings{"aptitude_rank_white", "aptitude_type_spirit_root", "aptitude_low_counterpath",
                     "aptitude_spirit_root_mixed", "aptitude_changed_path_bias", "demon_breakthrough_obsession"}));
  // The row's own aptitude_type_sword stays beside the derived aptitude_type_comprehension;
  // neither replaces the other.
  EXPECT_EQ(TalentDefinitions::get_content_tags("剑灵根"),
            (Strings{"aptitude_rank_orange", "aptitude_type_comprehension", "aptitude_type_sword",
                     "aptitude_comprehension_method", "aptitude_comprehension_sword", "demon_dao_comprehension_block"}));
  // An unknown talent gets no tags at all, not even the two leading ones built from rank and type.
  EXPECT_TRUE(TalentDefinitions::get_content_tags("nothing").empty());
}

TEST(TalentRoots, RollingRootsPerTalent) {
  // A fixed seed makes the counts below repeatable, so the thresholds can't fail now and then.
  seed_global_rng(99);
  std::map<std::string, int> dual_seen, single_seen, mutant_seen;
  for (int i = 0; i < 400; ++i) {
    Json dual = TalentDefinitions::roll_talent_root("shuanglinggen");
    // Asserted first because a roll must hold one kind of root, and the next lines read that key
    // directly.
    ASSERT_EQ(dual.size(), 1u);
    ASSERT_TRUE(dual.contains("dual"));
    // The joined key keeps the order of the elements, so 水木 and 木水 would be counted as different
    // pairs.
    ++dual_seen[text::join(strings_of(dual["dual"]), "")];
    // A talent may be given by its tag as well as by its id.
    Json single = TalentDefinitions::roll_talent_root("单灵根");
    ASSERT_EQ(single["single"].size(), 1u);
    ++single_seen[single["single"][0].get<std::string>()];
    Json mutant = TalentDefinitions::roll_talent_root("yilinggen");
    ASSERT_EQ(mutant["mutant"].size(), 1u);
    ++mutant_seen[mutant["mutant"][0].get<std::string>()];
  }
  // Every pair in its table order, never reversed.
  EXPECT_EQ(dual_seen.size(), 4u);
  // Four pairs over 400 rolls come to 100 each if drawn evenly, so a floor of 50 leaves wide room
  // for chance while still catching a pair that is hardly ever drawn.
  for (const char* pair : {"木火", "金水", "水火", "金木"}) EXPECT_GT(dual_seen[pair], 50) << pair;
  EXPECT_EQ(single_seen.size(), 5u);
  EXPECT_EQ(mutant_seen.size(), 3u);
  // Talents without a rolled root give the same empty object as an unknown reference, so a caller
  // can't tell the two apart from the result.
  for (const char* talent : {"jianlinggen", "zalinggen", "tianlinggen", "nothing"})
    EXPECT_EQ(TalentDefinitions::roll_talent_root(talent), Json::object()) << talent;
}

TEST(TalentRoots, DisplayTagAndCombination) {
  struct Case {
    Json root;
    std::string display, base_tag;
    bool has_combo;
  };
  // The display joins the elements and adds 灵根, whether or not the pair is known. The base tag of
  // a dual root comes from the pair table, so 水金 has a display but no tag; for single and mutant
  // roots both texts are the same.
  const std::vector<Case> cases = {
      {{{"dual", {"金", "水"}}}, "金水灵根", "肃金降润", true},
      {{{"dual", {"水", "金"}}}, "水金灵根", "", false},  // pairs are read in the order held
      {{{"dual", {"木", "火"}}}, "木火灵根", "薪火不绝", true},
      {{{"single", {"金"}}}, "金灵根", "金灵根", false},
      {{{"mutant", {"雷"}}}, "雷灵根", "雷灵根", false},
      {Json::object(), "", "", false},
      {{{"dual", "金水"}}, "", "", false},  // wrong shape counts as empty
      {{{"single", Json::array()}}, "", "", false},
  };
  for (const auto& c : cases) {
    // Puts the root into any failure message, since the cases carry no names.
    SCOPED_TRACE(c.root.dump());
    EXPECT_EQ(TalentDefinitions::talent_root_display(c.root), c.display);
    EXPECT_EQ(TalentDefinitions::talent_root_base_tag(c.root), c.base_tag);
    // dual_combo_of answers for known pairs and gives an empty object otherwise, including for
    // single and mutant roots.
    EXPECT_EQ(!TalentDefinitions::dual_combo_of(c.root).empty(), c.has_combo);
  }
  Json combo = TalentDefinitions::dual_combo_of({{"dual", {"水", "火"}}});
  EXPECT_EQ(combo["elements"], Json::array({"水", "火"}));
  EXPECT_EQ(combo["sheng"], false);
  EXPECT_EQ(combo["base_tag"], "水火不容");
  EXPECT_EQ(TalentDefinitions::dual_combo_of({{"dual", {"金", "木"}}})["base_tag"], "霜锋伐翠");
}

TEST(TalentRoots, SkillTraits) {
  // For jianlinggen the talent decides and the root is ignored: a fire root still gives sword and
  // not fire.
  EXPECT_EQ(TalentDefinitions::talent_root_skill_traits("jianlinggen", {{"single", {"火"}}}), Strings{"sword"});
  // Traits keep the order of the elements in the root.
  EXPECT_EQ(TalentDefinitions::talent_root_skill_traits("shuanglinggen", {{"dual", {"木", "火"}}}),
            (Strings{"wood", "fire"}));
  EXPECT_EQ(TalentDefinitions::talent_root_skill_traits("yilinggen", {{"mutant", {"冰"}}}), Strings{"ice"});
  // The repeated 金 gives one metal and the unknown 光 is skipped, so three elements become one
  // trait. The root is read here although zalinggen itself rolls none.
  EXPECT_EQ(TalentDefinitions::talent_root_skill_traits("zalinggen", {{"dual", {"金", "金", "光"}}}),
            Strings{"metal"});
  // Without a root there are no traits; an empty trait list makes the trait-weighted name picks
  // return an empty string.
  EXPECT_TRUE(TalentDefinitions::talent_root_skill_traits("danlinggen", Json::object()).empty());
}

}  // namespace
}  // namespace xianlu
