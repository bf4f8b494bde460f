/*
 * Holds the origin catalogue to tables written out by hand, then checks the lookups built on it.
 * The catalogue tests compare rows, tags, labels, text lengths, id lists and variants, mostly
 * including their order. The lookup tests follow a text from the player or an old record: it is
 * resolved to an origin id, a variant is chosen, and the resulting character data is used for
 * matching, trait checks and the biography. Where a variant or an opening line is drawn at random,
 * the test seeds the global generator first and checks the set of possible results, not one
 * particular draw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "core/text.h"
#include "data/origin_definitions.h"

namespace xianlu {
namespace {

using ::testing::ElementsAreArray;
using Strings = std::vector<std::string>;

// get throws on an entry that is not a string, so a list with a wrongly typed entry fails the test
// instead of being converted. _string_array behaves differently: it turns 3 into "3".
Strings strings_of(const Json& list) {
  Strings out;
  for (const auto& v : list) out.push_back(v.get<std::string>());
  return out;
}

// Copies the fixed id arrays into owned strings, so that they compare directly with the expected
// Strings lists, order included.
template <std::size_t N>
Strings strings_of(const std::array<std::string_view, N>& items) {
  return Strings(items.begin(), items.end());
}

// The rows as the design fixes them, written out independently of the catalogue.
struct OriginRow {
  std::string id, name, rarity, floor;  // floor "" = the row carries none
  std::string unlock_state, unlock_label, unlock_hint;  // hint "" = absent
  std::string difficulty, power;
  int age_lo, age_hi;
  // Pairs in a vector rather than a map, because the order of the modifiers is checked as well as
  // their values.
  std::vector<std::pair<std::string, int>> modifiers;
};

// Built once on first use and returned by reference. The order of the rows is itself an
// expectation: it must equal the catalogue order.
const std::vector<OriginRow>& expected_rows() {
  static const std::vector<OriginRow> rows = {
      {"hanmen", "寒门", "green", "green", "initial", "初始可选", "", "难", "最弱", 14, 18, {}},
      {"rural", "乡野出身", "green", "white", "initial", "初始推荐", "", "普通", "弱", 14, 18,
       {{"lifespan", 3}, {"combat_power", 3}}},
      {"clan_branch", "世家旁支", "blue", "green", "initial", "初始可选", "", "容易", "中等偏强", 16, 22, {{"fortune", 5}}},
      {"exile_people", "流放之民", "white", "white", "milestone", "道痕 10 解锁（免费）", "", "极难", "低资源高韧性", 12, 18,
       {{"lifespan", -5}, {"fortune", -5}, {"inner_demon", 3}}},
      {"royal_orphan", "王族遗孤", "orange", "", "locked", "后续解锁", "特殊出身，后续解锁", "高波动", "强但高风险", 14, 18,
       {{"fortune", 9}}},
      {"medicine_child", "药庐童子", "purple", "", "locked", "后续解锁", "道痕点亮后可用", "高波动", "医毒偏强", 12, 17,
       {{"lifespan", 5}, {"fortune", 3}}},
      {"daoist_disciple", "道门弟子", "blue", "green", "initial", "初始可选", "", "适中", "稳", 12, 18,
       {{"lifespan", 6}, {"cultivation", 6}, {"fortune", 6}}},
      {"tomb_guardian", "守陵人", "purple", "white", "initial", "初始可选", "", "高压", "偏守成", 14, 20, {{"fortune", 7}}},
      {"sect_heaven_chosen", "宗门天骄", "pink", "blue", "locked", "后续解锁", "特殊出身，道痕点亮后解锁", "高压", "最高", 12,
       18, {{"cultivation", 8}, {"combat_power", 8}, {"fortune", 8}, {"inner_demon", 8}}},
  };
  return rows;
}

TEST(OriginCatalogue, RowsCarryTheFixedNumbersAndLabels) {
  // Must stop the test on a mismatch, because the loop below indexes the expected rows by a
  // running counter and extra catalogue rows would take it past the end.
  ASSERT_EQ(OriginDefinitions::DEFINITIONS().size(), expected_rows().size());
  std::size_t index = 0;
  // The order is not alphabetical (rural comes before clan_branch), so the walk passes only if
  // Json keeps keys as inserted.
  for (const auto& [id, row] : OriginDefinitions::DEFINITIONS().items()) {
    const OriginRow& want = expected_rows()[index++];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(id, want.id);  // catalogue order
    EXPECT_EQ(row["id"], want.id);
    EXPECT_EQ(row["name"], want.name);
    EXPECT_EQ(row["rarity"], want.rarity);
    // An empty expectation means that the key is absent, not that it holds an empty text.
    // royal_orphan and medicine_child are such rows; the character data built for royal_orphan
    // then gets the floor "white".
    if (want.floor.empty())
      EXPECT_FALSE(row.contains("talent_rank_floor"));
    else
      EXPECT_EQ(row["talent_rank_floor"], want.floor);
    EXPECT_EQ(row["unlock_state"], want.unlock_state);
    EXPECT_EQ(row["unlock_label"], want.unlock_label);
    if (want.unlock_hint.empty())
      EXPECT_FALSE(row.contains("unlock_hint"));
    else
      EXPECT_EQ(row["unlock_hint"], want.unlock_hint);
    EXPECT_EQ(row["difficulty"], want.difficulty);
    EXPECT_EQ(row["power"], want.power);
    EXPECT_EQ(row["age_range"], Json::array({want.age_lo, want.age_hi}));
    // Filled in the order of the expected pairs, so the dump comparison below can tell
    // {"lifespan", "combat_power"} from the reverse. An origin without modifiers, such as hanmen,
    // must still carry an empty object.
    Json mods = Json::object();
    for (const auto& [stat, value] : want.modifiers) mods[stat] = value;
    EXPECT_EQ(row["initial_stat_modifiers"], mods);
    EXPECT_EQ(row["initial_stat_modifiers"].dump(), mods.dump());  // same order too
    // The path is derived from the id, so renaming an id also means renaming its icon file: hanmen
    // gives ui_origin_hanmen.png.
    EXPECT_EQ(row["icon_path"], "assets/ui/icons/origins/ui_origin_" + want.id + ".png");
  }
}

// The visible list is spelled out in full instead of being derived. It is usually the origin's
// name followed by the positioning tags, but sect_heaven_chosen has 宗门弟子 between the two.
struct TagRow {
  std::string id;
  Strings positioning, visible, hidden, content;
};

TEST(OriginCatalogue, TagListsMatchTheDesign) {
  const std::vector<TagRow> rows = {
      {"hanmen", {"苦修", "清白", "逆命"}, {"寒门", "苦修", "清白", "逆命"},
       {"贫寒", "无家族", "无师承", "清白因果", "苦修命", "高波动逆命"},
       {"origin_hanmen", "hardship", "clean_karma", "low_resource", "fate_breakthrough", "fate_benefactor",
        "karma_poverty", "demon_poverty_obsession", "origin_immortal_fate_guidance"}},
      {"rural", {"山河", "朴实", "乡土"}, {"乡野出身", "山河", "朴实", "乡土"},
       {"乡土牵挂", "熟悉山野", "民间异闻", "低阶出身", "自然亲近"},
       {"origin_rural", "village", "wilderness", "folk_tale", "fate_wilderness", "fate_spirit_beast", "fate_herb",
        "karma_hometown", "demon_hometown_attachment", "origin_immortal_fate_nature"}},
      {"clan_branch", {"家族", "旁支", "因果"}, {"世家旁支", "家族", "旁支", "因果"},
       {"家族背景", "旁支身份", "基础资源", "家族因果", "社交入口", "规训压力"},
       {"origin_clan_branch", "family", "debt", "pressure", "fate_bloodline", "fate_family_secret", "fate_clan_trial",
        "karma_family", "demon_family_resentment", "origin_immortal_fate_clan"}},
      {"exile_people", {"法外", "求活", "荒边"}, {"流放之民", "法外", "求活", "荒边"},
       {"流放地出生", "苦役营童年", "以物易物", "拳头规矩", "荒边求活", "不信宗法"},
       {"origin_exile_people", "lawless_border", "barter", "mine_camp", "survival", "fate_wasteland",
        "fate_scavenged_fragment", "karma_exile_debt", "demon_survival_brutality", "origin_immortal_fate_outlaw"}},
      {"royal_orphan", {"宿命", "旧国", "追杀", "传奇"}, {"王族遗孤", "宿命", "旧国", "追杀", "传奇"},
       {"王族血脉", "故国遗脉", "被追杀", "旧臣牵连", "身份秘密", "宿命出身"},
       {"origin_royal_orphan", "old_kingdom", "bloodline", "pursuit", "fate_old_dynasty", "fate_protector",
        "fate_dragon_vein", "karma_old_dynasty", "demon_revenge_obsession", "origin_immortal_fate_dynasty"}},
      {"medicine_child", {"医者", "药香", "丹毒"}, {"药庐童子", "医者", "药香", "丹毒"},
       {"识药", "试药旧伤", "医者因果", "丹毒隐患", "救命债"},
       {"origin_medicine_child", "medicine", "alchemy", "healing", "poison", "life_debt", "fate_medicine_cauldron",
        "karma_medicine_debt", "demon_medicine_poison", "origin_immortal_fate_medicine"}},
      {"daoist_disciple", {"道观", "清修", "符箓"}, {"道门弟子", "道观", "清修", "符箓"},
       {"凡间道观", "早课斋醮", "粗通符箓", "清修底色", "不属仙门"},
       {"origin_daoist_disciple", "mortal_taoist", "ritual", "talisman_seed", "quiet_mind", "fate_taoist_scripture",
        "karma_temple_incense", "demon_empty_name", "origin_immortal_fate_guidance"}},
      {"tomb_guardian", {"陵寝", "守秘", "阴德"}, {"守陵人", "陵寝", "守秘", "阴德"},
       {"陵寝守夜", "阴冷体质", "守秘旧誓", "墓道机关", "祖陵因果"},
       {"origin_tomb_guardian", "tomb", "grave", "secret_keeper", "yin_debt", "fate_ancient_tomb", "karma_tomb_oath",
        "demon_grave_shadow", "origin_immortal_fate_tomb"}},
      {"sect_heaven_chosen", {"天骄", "师门", "盛名"}, {"宗门天骄", "宗门弟子", "天骄", "师门", "盛名"},
       {"宗门核心", "同辈注目", "长老期待", "天才名声", "高压出身"},
       {"origin_sect_heaven_chosen", "sect_core", "genius", "sect_pressure", "peer_rivalry", "fate_sect_heir",
        "karma_sect_expectation", "demon_genius_pride", "origin_immortal_fate_sect"}},
  };
  for (const auto& want : rows) {
    SCOPED_TRACE(want.id);
    // The positioning tags are read from the raw row, the other three lists through their getters.
    // ElementsAreArray compares length and order too, so a tag that is appended or moved fails
    // here.
    Json row = OriginDefinitions::get_definition(want.id);
    EXPECT_THAT(strings_of(row["positioning_tags"]), ElementsAreArray(want.positioning));
    EXPECT_THAT(OriginDefinitions::get_visible_tags(want.id), ElementsAreArray(want.visible));
    EXPECT_THAT(OriginDefinitions::get_hidden_traits(want.id), ElementsAreArray(want.hidden));
    EXPECT_THAT(OriginDefinitions::get_content_tags(want.id), ElementsAreArray(want.content));
  }
}

TEST(OriginCatalogue, DesignLabelsMatchTheDesign) {
  // These four lists have no getter in this test and are read straight from the row, so the key
  // names used below are part of what is checked.
  struct Labels {
    std::string id;
    Strings advantages, costs, routes, fate_bias;
  };
  const std::vector<Labels> rows = {
      {"hanmen", {"韧性", "贵人", "苦修补救", "清白因果"}, {"资源贫乏", "早期艰难", "容易被轻视", "贫弱执念"},
       {"苦修", "宗门逆袭", "功德", "散修", "凡俗名利诱惑"}, {"高人点化", "破庙奇遇", "生死大劫", "苦修入道"}},
      {"rural", {"山野直觉", "灵草妖物", "自然异象", "故土善缘"}, {"规矩薄弱", "社会资源少", "容易被秩序排斥", "乡土牵绊"},
       {"散修", "隐修", "御兽", "采药", "故土守护"}, {"山野奇遇", "古井异光", "灵兽引路", "自然感悟"}},
      {"clan_branch", {"家族资源", "基础修行认知", "秘传入口", "宗门人脉"}, {"嫡庶压制", "族规束缚", "资源不自由", "家族因果重"},
       {"家族争夺", "宗门借力", "离族自立", "重建道统"}, {"家族秘传", "祖祠残卷", "血脉觉醒", "宗族试炼"}},
      {"exile_people", {"求活本能", "荒边武勇", "不惧脏活", "法外人脉"}, {"寿元折损", "机缘稀薄", "心魔起点高", "很难相信秩序"},
       {"散修", "荒野入道", "血债清算", "立寨护边", "法外成名"}, {"荒原奇遇", "捡来的残诀", "市井异人", "绝境枯木"}},
      {"royal_orphan", {"命格密度", "旧朝秘藏", "护道人", "传奇事件"}, {"身份危险", "追杀压力", "仇恨易深", "旧朝因果沉重"},
       {"隐姓求道", "旧朝秘藏", "复仇", "放下旧国", "国运铸道"}, {"护道人传法", "旧朝龙脉", "追杀劫难", "命格觉醒"}},
      {"medicine_child", {"识药救人", "丹毒化用", "寿元缓冲", "医者善缘"}, {"试药旧伤", "救命债缠身", "禁丹诱惑", "丹毒心劫"},
       {"悬壶济世", "丹道入门", "化毒修行", "禁丹捷径", "舍寿救众"}, {"药炉残火", "市井异人", "残诀传承"}},
      {"daoist_disciple", {"心性平稳", "符箓常识", "凡间香火", "清修底色"},
       {"缺少仙门资源", "经义与真法有隔", "容易守旧", "虚名误身"}, {"经义入道", "符箓试探", "清修守心", "香火因果"},
       {"旧观藏经", "斋醮异象", "道士点化", "清静悟道"}},
      {"tomb_guardian", {"守夜胆气", "墓道见识", "旧物线索", "阴德回响"},
       {"阴气入身", "守秘压力", "旧誓难违", "容易招惹盗墓因果"}, {"古墓残卷", "守誓破誓", "阴德护身", "机关秘藏"},
       {"墓中残简", "长明灯异象", "古碑开裂", "守誓得法"}},
      {"sect_heaven_chosen", {"师门资源", "修行起点高", "同辈名声", "高阶入口"}, {"期待沉重", "同辈嫉妒", "失败代价高", "天才执念"},
       {"宗门竞逐", "名师传承", "同辈宿敌", "道心高压"}, {"名师传法", "宗门秘境", "同辈大比", "天才劫数"}},
  };
  for (const auto& want : rows) {
    SCOPED_TRACE(want.id);
    Json row = OriginDefinitions::get_definition(want.id);
    EXPECT_THAT(strings_of(row["core_advantages"]), ElementsAreArray(want.advantages));
    EXPECT_THAT(strings_of(row["core_costs"]), ElementsAreArray(want.costs));
    EXPECT_THAT(strings_of(row["route_tendencies"]), ElementsAreArray(want.routes));
    EXPECT_THAT(strings_of(row["immortal_fate_bias"]), ElementsAreArray(want.fate_bias));
  }
  // Only hanmen has its restrictions spelled out. Its six entries are also the upper limit that
  // NarrativeTextsKeepTheirShapes sets for all origins.
  EXPECT_THAT(strings_of(OriginDefinitions::get_definition("hanmen")["restrictions"]),
              ElementsAreArray(Strings{"家族庇护", "祖传法器", "藏书楼", "商路资源", "门第婚约", "长辈供奉"}));
}

TEST(OriginCatalogue, NarrativeTextsKeepTheirShapes) {
  // get throws when the value is null or not a string, so a row lacking one of these texts fails
  // rather than counting as length 0.
  auto len = [](const Json& v) { return text::length(v.get<std::string>()); };
  for (auto id : OriginDefinitions::ALL_ORIGIN_IDS) {
    SCOPED_TRACE(std::string(id));
    Json row = OriginDefinitions::get_definition(id);
    // The wording is free but the length is not: both limits are inclusive, so 41 and 58 pass
    // while 40 and 59 fail. The text must also address the player as 你.
    EXPECT_GE(len(row["setup_flavor"]), 41u);
    EXPECT_LE(len(row["setup_flavor"]), 58u);
    EXPECT_TRUE(text::contains(row["setup_flavor"].get<std::string>(), "你"));
    EXPECT_GE(len(row["description"]), 22u);
    EXPECT_LE(len(row["description"]), 37u);
    for (const char* key : {"karma_axis", "demon_axis", "life_echo", "content_direction"}) {
      EXPECT_GE(len(row[key]), 17u) << key;
      EXPECT_LE(len(row[key]), 32u) << key;
    }
    const Json& openings = row["biography_opening_variants"];
    // The single opening repeats the first of the three variants, so editing one without the other
    // fails. The assertion on the size comes first because openings[0] is read next.
    ASSERT_EQ(openings.size(), 3u);
    EXPECT_EQ(openings[0], row["biography_opening"]);
    // The placeholder has to come first: BiographyOpening expects the filled-in line to begin with
    // the character's name or the fallback name.
    for (const auto& line : openings) EXPECT_TRUE(text::starts_with(line.get<std::string>(), "{name}"));
    EXPECT_GE(row["play_features"].size(), 3u);
    EXPECT_LE(row["play_features"].size(), 4u);
    EXPECT_GE(row["restrictions"].size(), 3u);
    EXPECT_LE(row["restrictions"].size(), 6u);
    // clan_branch has no variants key, so the list is fetched through json::array_ref instead of
    // by indexing the row.
    for (const auto& v : json::array_ref(row, "variants")) {
      EXPECT_GE(len(v["description"]), 15u) << v["id"];
      EXPECT_LE(len(v["description"]), 23u) << v["id"];
    }
    // The setup screen reads a short description; it falls back to the description.
    EXPECT_EQ(row["short_description"], row["description"]);
  }
}

TEST(OriginCatalogue, IdListsAndLegacyNames) {
  const Strings all = {"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan",
                       "medicine_child", "daoist_disciple", "tomb_guardian", "sect_heaven_chosen"};
  EXPECT_EQ(strings_of(OriginDefinitions::ALL_ORIGIN_IDS), all);
  // Despite its name, this list holds all nine ids, including those whose unlock_state is locked
  // or milestone. Whether an origin is open from the start is answered by is_initially_unlocked,
  // which is false for exile_people.
  EXPECT_EQ(strings_of(OriginDefinitions::INITIAL_ORIGIN_IDS), all);
  // A separate order with eight ids: tomb_guardian is left out although its unlock_state is
  // initial, while locked origins such as royal_orphan are in. Playable and unlocked are therefore
  // independent properties.
  EXPECT_EQ(strings_of(OriginDefinitions::PLAYABLE_ORIGIN_IDS),
            (Strings{"clan_branch", "hanmen", "exile_people", "rural", "medicine_child", "daoist_disciple",
                     "royal_orphan", "sect_heaven_chosen"}));

  // Maps old and current names to ids. Several names may share an id, as six do for rural, and
  // each of the nine current names is listed as well.
  const std::vector<std::pair<std::string, std::string>> legacy = {
      {"寒门", "hanmen"},         {"乡野出身", "rural"},       {"山村少年", "rural"},     {"山村子弟", "rural"},
      {"渔家子弟", "rural"},      {"猎户之子", "rural"},       {"猎户后人", "rural"},     {"世家旁支", "clan_branch"},
      {"孤儿", "royal_orphan"},   {"王族遗孤", "royal_orphan"}, {"药庐童子", "medicine_child"},
      {"药炉童子", "medicine_child"}, {"流放之民", "exile_people"}, {"苦役营之子", "exile_people"},
      {"荒边矿民", "exile_people"}, {"道门弟子", "daoist_disciple"}, {"道家弟子", "daoist_disciple"},
      {"守陵人", "tomb_guardian"}, {"宗门天骄", "sect_heaven_chosen"}};
  // Stops before the loop can index past the shorter table. The order of the pairs matters beyond
  // this check, because the known names below follow it.
  ASSERT_EQ(OriginDefinitions::LEGACY_TO_MAIN.size(), legacy.size());
  for (std::size_t i = 0; i < legacy.size(); ++i) {
    EXPECT_EQ(OriginDefinitions::LEGACY_TO_MAIN[i].first, legacy[i].first);
    EXPECT_EQ(OriginDefinitions::LEGACY_TO_MAIN[i].second, legacy[i].second);
  }

  // With false, the five names are those of the rows whose unlock_state is initial, in catalogue
  // order. exile_people is missing because its state is milestone.
  EXPECT_EQ(OriginDefinitions::get_main_origin_names(false),
            (Strings{"寒门", "乡野出身", "世家旁支", "道门弟子", "守陵人"}));
  EXPECT_EQ(OriginDefinitions::get_initial_origin_names(), OriginDefinitions::get_main_origin_names(false));
  Strings known = OriginDefinitions::get_known_origin_names();
  // The nine current names come first in catalogue order, then the legacy names not yet listed, in
  // table order. The table has 19 names and nine of them are current ones, so 9 + 10 = 19 without
  // repeats. The size is asserted first because the slices below start and end at position 9.
  ASSERT_EQ(known.size(), 19u);
  EXPECT_EQ(Strings(known.begin(), known.begin() + 9),
            (Strings{"寒门", "乡野出身", "世家旁支", "流放之民", "王族遗孤", "药庐童子", "道门弟子", "守陵人", "宗门天骄"}));
  EXPECT_EQ(Strings(known.begin() + 9, known.end()),
            (Strings{"山村少年", "山村子弟", "渔家子弟", "猎户之子", "猎户后人", "孤儿", "药炉童子", "苦役营之子",
                     "荒边矿民", "道家弟子"}));
}

TEST(OriginCatalogue, StartingObjectsAndPolicies) {
  struct Possession {
    std::string origin, id, name, rarity;
  };
  for (const auto& p : std::vector<Possession>{{"exile_people", "origin_exile_rust_token", "锈铁号牌", "green"},
                                               {"royal_orphan", "origin_royal_broken_seal", "残缺王印", "orange"},
                                               {"medicine_child", "origin_medicine_charred_pestle", "焦黑药杵", "blue"}}) {
    // The whole object is compared, so an added key fails too. The content type is the same for
    // all three, and stat_modifiers is present but empty.
    Json got = OriginDefinitions::get_starting_possession(p.origin);
    EXPECT_EQ(got, (Json{{"id", p.id},
                         {"name", p.name},
                         {"content_type", "origin_possession"},
                         {"rarity", p.rarity},
                         {"stat_modifiers", Json::object()}}))
        << p.origin;
  }
  // An origin without a starting object and an unknown id both give an empty object, so a caller
  // cannot tell the two apart from the result.
  for (const char* origin : {"hanmen", "rural", "clan_branch", "daoist_disciple", "tomb_guardian",
                             "sect_heaven_chosen", "nowhere"})
    EXPECT_EQ(OriginDefinitions::get_starting_possession(origin), Json::object()) << origin;

  // The two policies do not share one set of keys: max_skills appears only here, history_tag and
  // qi_gate_bypass_tag only in the one below. Code that reads a policy has to allow for absent
  // keys.
  EXPECT_EQ(OriginDefinitions::get_initial_skill_policy("clan_branch"),
            (Json{{"source", "clan_basic_skill"}, {"selection", "fixed"}, {"fallback_skill_id", "skill:tortoise_breath"},
                  {"rarity_floor", "white"}, {"rarity_ceiling", "green"}, {"max_skills", 1}}));
  // Asked by Chinese name instead of id, which shows that the getter resolves the text first.
  EXPECT_EQ(OriginDefinitions::get_initial_skill_policy("宗门天骄"),
            (Json{{"source", "sect_core_skill"}, {"selection", "highest_rarity"}, {"fallback_skill_id", "skill_taiyi"},
                  {"rarity_floor", "green"}, {"rarity_ceiling", "purple"}, {"history_tag", "宗门授法"},
                  {"qi_gate_bypass_tag", "有师承"}}));
  EXPECT_EQ(OriginDefinitions::get_initial_sect_affiliation("sect_heaven_chosen"),
            (Json{{"state", "member"}, {"rank", "core"}, {"purpose", "join"}, {"contribution", 8}, {"reputation", 12}}));
  EXPECT_EQ(OriginDefinitions::get_initial_immortal_fate("sect_heaven_chosen"),
            (Json{{"path_id", "sect_heaven_chosen"}, {"state", "clue"}, {"clue", "真传授法"}, {"display", "宗门授法"},
                  {"first_chain_delay_min", 8}, {"first_chain_delay_max", 12}, {"expire_after", 80}}));
  EXPECT_EQ(OriginDefinitions::get_initial_skill_policy("hanmen"), Json::object());
  // clan_branch has a skill policy but no sect affiliation: each of these records is optional on
  // its own, and absence reads as an empty object.
  EXPECT_EQ(OriginDefinitions::get_initial_sect_affiliation("clan_branch"), Json::object());
}

TEST(OriginCatalogue, VariantsMatchTheDesign) {
  struct Variant {
    std::string origin, id, name, legacy;
  };
  // The name is the variant's own label, the legacy text the old origin name it stands for. They
  // may differ, as 山村子弟 and 山村少年 do, and a legacy text need not be unique: both exile_people
  // variants carry 流放之民.
  const std::vector<Variant> want = {
      {"hanmen", "hanmen_plain", "寒门子弟", "寒门"},
      {"rural", "rural_village", "山村子弟", "山村少年"},
      {"rural", "rural_fisher", "渔家子弟", "渔家子弟"},
      {"rural", "rural_hunter", "猎户后人", "猎户之子"},
      {"exile_people", "exile_people_campborn", "苦役营之子", "流放之民"},
      {"exile_people", "exile_people_mineborn", "荒边矿民", "流放之民"},
      {"royal_orphan", "royal_hidden", "王族遗孤", "孤儿"},
      {"medicine_child", "medicine_apprentice", "药庐童子", "药庐童子"},
      {"daoist_disciple", "daoist_mortal_temple", "道门弟子", "道家弟子"},
      {"tomb_guardian", "tomb_oath_keeper", "守陵人", "守陵人"},
      {"sect_heaven_chosen", "sect_heaven_chosen_core", "宗门天骄", "宗门天骄"},
  };
  // Collected over all origins in catalogue order, so the comparison covers which origin owns a
  // variant, the order within it, and that no origin has extra ones. The order has an effect: the
  // first variant is the one used when a requested variant id is unknown.
  std::vector<Variant> got;
  for (auto id : OriginDefinitions::ALL_ORIGIN_IDS) {
    for (const auto& v : OriginDefinitions::get_variants(id))
      got.push_back({std::string(id), v["id"].get<std::string>(), v["name"].get<std::string>(),
                     v["legacy_origin"].get<std::string>()});
  }
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].origin, want[i].origin);
    EXPECT_EQ(got[i].id, want[i].id);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].legacy, want[i].legacy);
  }
  // The key itself must be absent, not an empty list. Building character data for this origin
  // accordingly gives an empty variant id.
  EXPECT_FALSE(OriginDefinitions::get_definition("clan_branch").contains("variants"));
}

TEST(OriginLookups, ResolvingOriginTexts) {
  // Surrounding blanks and tabs are trimmed, but ids are case-sensitive: "Clan_branch" resolves to
  // nothing. Current names, legacy names and ids all lead to the id; an empty or unknown text
  // gives an empty id and not a default origin.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"hanmen", "hanmen"},           {"  clan_branch\t", "clan_branch"}, {"Clan_branch", ""},
      {"山村少年", "rural"},          {"王族遗孤", "royal_orphan"},       {"药炉童子", "medicine_child"},
      {"守陵人", "tomb_guardian"},    {"", ""},                           {"散修", ""},
  };
  for (const auto& [input, id] : cases) EXPECT_EQ(OriginDefinitions::get_origin_id(input), id) << input;

  EXPECT_TRUE(OriginDefinitions::is_known_origin("守陵人"));
  EXPECT_FALSE(OriginDefinitions::is_playable_origin("守陵人"));
  EXPECT_FALSE(OriginDefinitions::is_playable_origin("nowhere"));
  // Trimmed, then resolved through the legacy table to royal_orphan, which is playable although
  // its unlock_state is locked.
  EXPECT_TRUE(OriginDefinitions::is_playable_origin(" 孤儿 "));
  EXPECT_TRUE(OriginDefinitions::is_initially_unlocked("tomb_guardian"));
  EXPECT_FALSE(OriginDefinitions::is_initially_unlocked("exile_people"));
  EXPECT_FALSE(OriginDefinitions::is_initially_unlocked(""));

  EXPECT_EQ(OriginDefinitions::get_rarity("宗门天骄"), "pink");
  // Unknown origins get neutral defaults instead of an error: rarity white, ages 14 to 18, and
  // empty records, lists and texts. A caller that must detect an unknown origin should ask
  // is_known_origin or check for an empty id.
  EXPECT_EQ(OriginDefinitions::get_rarity("nowhere"), "white");
  EXPECT_EQ(OriginDefinitions::get_definition("nowhere"), Json::object());
  EXPECT_EQ(OriginDefinitions::get_age_range("nowhere"), std::make_pair(14, 18));
  EXPECT_EQ(OriginDefinitions::get_age_range("世家旁支"), std::make_pair(16, 22));
  EXPECT_EQ(OriginDefinitions::get_initial_stat_modifiers("hanmen"), Json::object());
  EXPECT_EQ(OriginDefinitions::get_initial_stat_modifiers("nowhere"), Json::object());
  EXPECT_TRUE(OriginDefinitions::get_visible_tags("nowhere").empty());
  EXPECT_EQ(OriginDefinitions::get_setup_flavor("nowhere"), "");
  EXPECT_FALSE(OriginDefinitions::get_setup_flavor("rural").empty());
  // An origin without variants gives an empty object for a single variant, while the list form
  // gives an empty array, here for an unknown id.
  EXPECT_EQ(OriginDefinitions::get_variant("clan_branch"), Json::object());
  EXPECT_EQ(OriginDefinitions::get_variants("nowhere"), Json::array());
}

TEST(OriginLookups, RecordsHandedOutAreCopies) {
  Json row = OriginDefinitions::get_definition("rural");
  row["name"] = "改过";
  // The nested list is changed as well as a top-level field, so a copy that still shared its inner
  // lists with the catalogue would show up as fewer than three variants below.
  row["variants"].clear();
  EXPECT_EQ(OriginDefinitions::get_definition("rural")["name"], "乡野出身");
  EXPECT_EQ(OriginDefinitions::get_variants("rural").size(), 3u);
  Json mods = OriginDefinitions::get_initial_stat_modifiers("rural");
  mods["lifespan"] = 99;
  EXPECT_EQ(OriginDefinitions::get_initial_stat_modifiers("rural")["lifespan"], 3);
}

TEST(OriginLookups, BuildingCharacterOriginData) {
  struct Case {
    std::string origin, variant_id, want_id, want_variant;
  };
  // A text that names a variant selects it: 猎户后人 is the name of rural_hunter. An explicit variant
  // id is used if the origin has it; otherwise the first variant is taken, as for
  // "no_such_variant". Empty and unknown texts fall back to hanmen. Plain "rural" without a
  // variant id is not listed because it draws at random; AWholeOriginDrawsEachVariant covers it.
  const std::vector<Case> cases = {
      {"山村少年", "", "rural", "rural_village"},
      {"猎户后人", "", "rural", "rural_hunter"},
      {"孤儿", "", "royal_orphan", "royal_hidden"},
      {"药炉童子", "", "medicine_child", "medicine_apprentice"},
      {" rural ", "", "rural", "rural_village"},  // padded text asks for a variant by that name
      {"rural", "rural_fisher", "rural", "rural_fisher"},
      {"rural", "no_such_variant", "rural", "rural_village"},
      {"", "", "hanmen", "hanmen_plain"},
      {"不知来处", "", "hanmen", "hanmen_plain"},
      {"clan_branch", "", "clan_branch", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin + "/" + c.variant_id);
    Json data = OriginDefinitions::build_character_origin_data(c.origin, c.variant_id);
    EXPECT_EQ(data["origin_id"], c.want_id);
    EXPECT_EQ(data["origin_variant_id"], c.want_variant);
  }

  // No seed is needed: the empty text falls back to hanmen, which has a single variant.
  Json hanmen = OriginDefinitions::build_character_origin_data("");
  Strings keys;
  for (const auto& [k, v] : hanmen.items()) keys.push_back(k);
  // Key order is part of the expectation, so a new field or a changed order of insertion fails
  // here.
  EXPECT_EQ(keys, (Strings{"origin_id", "origin_tag", "origin_variant", "origin_variant_id", "origin_variant_name",
                           "legacy_origin", "hidden_origin_traits", "origin_content_tags", "origin_unlock_state",
                           "origin_difficulty", "origin_power", "talent_rank_floor"}));
  EXPECT_EQ(hanmen["origin_tag"], "寒门");
  EXPECT_EQ(hanmen["origin_variant_name"], "寒门子弟");
  // Taken from the variant's legacy text, not from its name 寒门子弟, which stands in
  // origin_variant_name.
  EXPECT_EQ(hanmen["legacy_origin"], "寒门");
  EXPECT_EQ(hanmen["talent_rank_floor"], "green");
  EXPECT_EQ(hanmen["origin_unlock_state"], "initial");
  EXPECT_EQ(hanmen["origin_difficulty"], "难");
  EXPECT_EQ(hanmen["origin_power"], "最弱");

  Json clan = OriginDefinitions::build_character_origin_data("clan_branch");
  // Without a variant the three variant fields are still present but empty, and legacy_origin
  // falls back to the origin's own name.
  EXPECT_EQ(clan["origin_variant"], Json::object());
  EXPECT_EQ(clan["origin_variant_name"], "");
  EXPECT_EQ(clan["legacy_origin"], "世家旁支");

  // The row carries no floor, so the character data supplies "white"; the key is there for every
  // origin built in this test.
  EXPECT_EQ(OriginDefinitions::build_character_origin_data("royal_orphan")["talent_rank_floor"], "white");
  EXPECT_EQ(OriginDefinitions::build_character_origin_data("山村少年")["legacy_origin"], "山村少年");
}

TEST(OriginLookups, AWholeOriginDrawsEachVariant) {
  // Seeded once for both texts, which makes the run repeatable. With three variants drawn evenly,
  // the chance that 200 draws miss one is about 3 * (2/3)^200, so the set check does not depend on
  // a lucky seed.
  seed_global_rng(20240601);
  // The id and the current name both mean the whole origin and leave the variant open. A text such
  // as 山村少年 would settle on one variant each time.
  for (const char* origin : {"rural", "乡野出身"}) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
      seen.insert(OriginDefinitions::build_character_origin_data(origin)["origin_variant_id"]);
    EXPECT_EQ(seen, (std::set<std::string>{"rural_village", "rural_fisher", "rural_hunter"})) << origin;
  }
}

TEST(OriginLookups, MatchingACharacterAgainstAnOrigin) {
  // Variant ids are given explicitly, so neither character depends on the random generator.
  Json hunter = OriginDefinitions::build_character_origin_data("rural", "rural_hunter");
  Json village = OriginDefinitions::build_character_origin_data("rural", "rural_village");
  struct Case {
    const Json* character;
    std::string expected;
    bool match;
  };
  // A text that names the whole origin matches any of its variants, but one that names a variant
  // matches only that variant: the hunter fits 乡野出身 and 猎户之子, not 山村少年. The variant's id, name and
  // legacy text all work. A blank expectation sets no condition and matches.
  const std::vector<Case> cases = {
      {&hunter, "rural", true},       {&hunter, "乡野出身", true},  {&hunter, "", true},
      {&hunter, "  ", true},          {&hunter, "猎户之子", true},  {&hunter, "猎户后人", true},
      {&hunter, "rural_hunter", true}, {&hunter, "山村少年", false}, {&village, "山村少年", true},
      {&village, "hanmen", false},    {&village, "渔家子弟", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OriginDefinitions::character_matches_origin(*c.character, c.expected), c.match) << c.expected;

  // Without an id the origin tag decides.
  Json tagged = {{"origin_tag", "寒门"}};
  EXPECT_TRUE(OriginDefinitions::character_matches_origin(tagged, "hanmen"));
  // A character without origin data matches no named origin, although build_character_origin_data
  // turns an empty text into hanmen.
  EXPECT_FALSE(OriginDefinitions::character_matches_origin(Json::object(), "hanmen"));
}

TEST(OriginLookups, OriginTraitsAndContentTagsOfACharacter) {
  Json c = OriginDefinitions::build_character_origin_data("hanmen");
  // The requested trait is trimmed before it is compared, and an empty one counts as met, like a
  // blank expectation in the matching test above.
  EXPECT_TRUE(OriginDefinitions::character_has_origin_trait(c, " 贫寒 "));
  EXPECT_TRUE(OriginDefinitions::character_has_origin_trait(c, ""));
  EXPECT_FALSE(OriginDefinitions::character_has_origin_trait(c, "王族血脉"));
  EXPECT_TRUE(OriginDefinitions::character_has_origin_content_tag(c, "hardship"));
  EXPECT_FALSE(OriginDefinitions::character_has_origin_content_tag(Json::object(), "hardship"));
}

TEST(OriginLookups, StatModifierText) {
  // Output follows a fixed stat order, not the order of the input: {"fortune", "lifespan"} still
  // prints 寿元 before 机缘. Zero values, stats without a label such as calamity, and values that are
  // not numbers are skipped; if nothing remains, the fallback text is returned instead of an empty
  // string. Positive values get an explicit plus sign.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json{{"fortune", 5}, {"lifespan", -5}}, "寿元-5，机缘+5"},
      {Json::object(), "无初始属性加成"},
      {Json{{"fortune", 0}}, "无初始属性加成"},
      {Json{{"calamity", 4}, {"mortal_heart", 2}}, "无初始属性加成"},
      {Json{{"inner_demon", 8}, {"combat_power", 8}, {"cultivation", 8}}, "修为+8，战力+8，心魔+8"},
      {Json{{"lifespan", 3.9}, {"fortune", -2.7}}, "寿元+3，机缘-2"},  // toward zero
      {Json{{"lifespan", "7"}}, "无初始属性加成"},
  };
  for (const auto& [mods, want] : cases) EXPECT_EQ(OriginDefinitions::format_stat_modifiers(mods), want) << mods.dump();
  EXPECT_EQ(OriginDefinitions::format_stat_modifiers(OriginDefinitions::get_initial_stat_modifiers("exile_people")),
            "寿元-5，机缘-5，心魔+3");
}

TEST(OriginLookups, BiographyOpening) {
  seed_global_rng(7);
  Json row = OriginDefinitions::get_definition("tomb_guardian");
  // Holds the three openings with the name already filled in. Each draw must be one of them, but
  // the test does not require that all three turn up in 20 draws.
  std::set<std::string> allowed;
  for (const auto& line : row["biography_opening_variants"])
    allowed.insert(text::replace_all(line.get<std::string>(), "{name}", "陆沉"));
  for (int i = 0; i < 20; ++i) {
    std::string got = OriginDefinitions::biography_opening({{"name", "陆沉"}, {"origin_id", "tomb_guardian"}});
    EXPECT_TRUE(allowed.count(got)) << got;
  }
  // No id: the tag resolves; no name: the fallback name.
  std::string nameless = OriginDefinitions::biography_opening({{"origin_tag", "守陵人"}});
  EXPECT_TRUE(text::starts_with(nameless, "无名修士")) << nameless;
  EXPECT_FALSE(text::contains(nameless, "{name}"));
  // With neither id nor tag, a plain sentence is built from the name and 来历不明. A tag that resolves
  // to no origin takes that place word for word, as 海外 does in the next check.
  EXPECT_EQ(OriginDefinitions::biography_opening({{"name", "陆沉"}}), "陆沉，来历不明出身。");
  EXPECT_EQ(OriginDefinitions::biography_opening({{"name", "陆沉"}, {"origin_tag", "海外"}}), "陆沉，海外出身。");
}

TEST(OriginLookups, StringArray) {
  // Entries that are not strings are converted to text and keep their position. A value that is
  // not an array gives an empty list: the lone string "a" is not wrapped into a list of one.
  EXPECT_EQ(OriginDefinitions::_string_array(Json::array({"a", 3, true})), (Strings{"a", "3", "true"}));
  EXPECT_TRUE(OriginDefinitions::_string_array(Json("a")).empty());
  EXPECT_TRUE(OriginDefinitions::_string_array(Json::object()).empty());
}

}  // namespace
}  // namespace xianlu
