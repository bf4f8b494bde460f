/*
 * Checks the path from a rolled spirit root to the card that reveals it: a talent id and a root
 * object give an entry key, and the key gives a card with title, subtitle, rules text and picture.
 * A missing match is an empty string in the first step and an empty object in the second, so a
 * failed lookup passes through both without an error. Apex cards are reached by tag through their
 * own tables instead. The expected texts are written out here, while the coverage test walks the
 * talent tables themselves, so a new root there needs a card too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/linggen_reveal_defs.h"
#include "data/talent_definitions.h"

namespace xianlu {
namespace {

using LRD = LinggenRevealDefs;

// Builds an object with one member, the kind, holding the elements in the order given. That order
// matters, because dual roots are looked up by it.
Json root(const char* kind, std::vector<std::string> elements) {
  Json list = Json::array();
  for (auto& e : elements) list.push_back(e);
  return Json{{kind, list}};
}

TEST(LinggenReveal, EntryKeys) {
  struct Case {
    std::string talent;
    Json root;
    std::string key;
  };
  // The root's kind decides the key before the talent does: zalinggen with a single 水 gives
  // single_shui, but with an empty root it gives nothing. Only with an empty root does the talent
  // id pick a static card.
  const std::vector<Case> cases = {
      {"shuanglinggen", root("dual", {"木", "火"}), "dual_muhuo"},
      {"shuanglinggen", root("dual", {"金", "水"}), "dual_jinshui"},
      {"shuanglinggen", root("dual", {"水", "火"}), "dual_shuihuo"},
      {"shuanglinggen", root("dual", {"金", "木"}), "dual_jinmu"},
      {"shuanglinggen", root("dual", {"火", "木"}), ""},  // looked up in the order held
      {"danlinggen", root("single", {"土"}), "single_tu"},
      {"zalinggen", root("single", {"水"}), "single_shui"},  // a sect re-test's hidden root
      {"yilinggen", root("mutant", {"雷"}), "mutant_lei"},
      {"yilinggen", root("mutant", {"火"}), "single_huo"},  // one shared element table
      {"jianlinggen", Json::object(), "static_jian"},
      {"tianlinggen", Json::object(), "static_tian"},
      {"xuanlinggen", Json::object(), "static_xuan"},
      {"xulinggen", Json::object(), "static_xu"},
      {"zalinggen", Json::object(), ""},
      {"zhuolinggen", Json::object(), ""},
      {"剑灵根", Json::object(), ""},  // the talent id is taken as passed
      {"jianlinggen", root("dual", {"火", "木"}), ""},  // a dual root never falls through
  };
  for (const auto& c : cases)
    EXPECT_EQ(LRD::entry_key_for_root(c.talent, c.root), c.key) << c.talent << " " << c.root.dump();
}

TEST(LinggenReveal, EveryRolledRootHasACard) {
  for (const auto& combo : TalentDefinitions::DUAL_COMBOS) {
    std::string key = LRD::entry_key_for_root(
        "shuanglinggen", root("dual", {std::string(combo.first), std::string(combo.second)}));
    // One check covers both steps, since a combination without a key gives "" and build_item("")
    // is empty as well.
    EXPECT_FALSE(LRD::build_item(key).empty()) << combo.base_tag;
  }
  for (auto e : TalentDefinitions::ELEMENTS)
    EXPECT_FALSE(LRD::build_item(LRD::entry_key_for_root("danlinggen", root("single", {std::string(e)}))).empty());
  for (auto e : TalentDefinitions::MUTANT_ELEMENTS)
    EXPECT_FALSE(LRD::build_item(LRD::entry_key_for_root("yilinggen", root("mutant", {std::string(e)}))).empty());
}

TEST(LinggenReveal, CardTitlesAndSubtitles) {
  struct Case {
    std::string key, title, subtitle;
  };
  const std::vector<Case> cases = {
      {"dual_muhuo", "木火灵根 · 薪火不绝", "两仪相济 · 双灵根 · 相生"},
      {"dual_jinshui", "金水灵根 · 肃金降润", "两仪相济 · 双灵根 · 相生"},
      {"dual_shuihuo", "水火灵根 · 水火不容", "两仪相济 · 双灵根 · 相克"},
      {"dual_jinmu", "金木灵根 · 霜锋伐翠", "两仪相济 · 双灵根 · 相克"},
      {"single_jin", "金灵根 · 从革肃杀", "灵心慧性 · 单灵根 · 纯一"},
      {"single_mu", "木灵根 · 曲直逢春", "灵心慧性 · 单灵根 · 纯一"},
      {"single_shui", "水灵根 · 润下无争", "灵心慧性 · 单灵根 · 纯一"},
      {"single_huo", "火灵根 · 炎上不熄", "灵心慧性 · 单灵根 · 纯一"},
      {"single_tu", "土灵根 · 稼穑厚载", "灵心慧性 · 单灵根 · 纯一"},
      {"mutant_bing", "冰灵根 · 寒渊凝魄", "五行异变 · 异灵根 · 变异"},
      {"mutant_lei", "雷灵根 · 霆元独肇", "五行异变 · 异灵根 · 变异"},
      {"mutant_feng", "风灵根 · 御风无迹", "五行异变 · 异灵根 · 变异"},
      {"apex_dual_shuihuo", "水火灵根 · 阴阳两仪", "灵根试炼 · 大成"},
      {"apex_dual_jinmu", "金木灵根 · 生杀合枢", "灵根试炼 · 大成"},
      {"apex_mutant_bing", "冰灵根 · 冰心不染", "灵根试炼 · 大成"},
      {"apex_mutant_lei", "雷灵根 · 雷破万障", "灵根试炼 · 大成"},
      {"apex_mutant_feng", "风灵根 · 风过无痕", "灵根试炼 · 大成"},
      {"static_jian", "剑灵根 · 剑心通明", "剑道奇才 · 剑灵根"},
      {"static_tian", "天灵根 · 天道亲许", "真元不二 · 天灵根"},
      {"static_xuan", "玄灵根 · 玄机不可言", "通灵之体 · 玄灵根"},
      {"static_xu", "墟灵根 · 去留之问", "先天道体 · 墟灵根"},
  };
  // Ties the list above to the tables: 16 entry keys and 5 apex keys make 21 cards. A card added
  // to either table stops the test here until its texts are listed.
  ASSERT_EQ(cases.size(), LRD::ENTRY_KEYS.size() + LRD::APEX_TAG_TO_KEY.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Json card = LRD::build_item(c.key);
    EXPECT_EQ(card["kind"], "linggen");
    EXPECT_EQ(card["title"], c.title);
    EXPECT_EQ(card["subtitle"], c.subtitle);
    // A missing text fails here too: the lookup would give null, and reading null as a string
    // throws.
    EXPECT_FALSE(card["mech"].get<std::string>().empty());
    EXPECT_FALSE(card["summary"].get<std::string>().empty());
    // An apex card shares the picture of its base card. Dropping the 5 characters of "apex_" turns
    // apex_dual_shuihuo into dual_shuihuo, which names the file.
    std::string art_key = text::starts_with(c.key, "apex_") ? c.key.substr(5) : c.key;
    EXPECT_EQ(card["art_path"], "assets/ui/backgrounds/bg_linggen_reveal_" + art_key + ".jpg");
  }
  EXPECT_EQ(LRD::build_item("no_such_card"), Json::object());
  EXPECT_EQ(LRD::build_item(""), Json::object());
  // Every entry key of the list has a card.
  for (auto key : LRD::ENTRY_KEYS) EXPECT_FALSE(LRD::build_item(key).empty()) << key;
  // This table runs from tag to key, so the card is built from the second member.
  for (const auto& [tag, key] : LRD::APEX_TAG_TO_KEY) EXPECT_FALSE(LRD::build_item(key).empty()) << tag;
}

TEST(LinggenReveal, NumbersComeFromTheNumericModel) {
  struct Case {
    std::string key;
    std::vector<std::string> shown;
  };
  // Each string must appear somewhere in the rules text; order and wording around it are free. A
  // base card can also name its apex tag, as dual_shuihuo does with 阴阳两仪, so renaming a tag
  // touches both cards.
  const std::vector<Case> cases = {
      {"dual_muhuo", {"焚炎噬根", "+15%", "-10%"}},
      {"dual_jinshui", {"幽澜溃钰", "+15%", "-10%"}},
      {"dual_shuihuo", {"坎离相谐", "阴阳两仪", "-5%", "+10%", "+20%"}},
      {"dual_jinmu", {"寒锋归匣", "生杀合枢", "-5%", "+10%", "+20%"}},
      {"apex_dual_shuihuo", {"+20%"}},
      {"apex_dual_jinmu", {"+20%"}},
      {"single_jin", {"战力+2"}},
      {"single_mu", {"5%"}},
      {"single_shui", {"心魔-3"}},
      {"single_huo", {"10%"}},
      {"single_tu", {"+2"}},
      {"mutant_bing", {"霜锁万机", "冰心不染", "0.8", "5%"}},
      {"mutant_lei", {"雷破万障", "10%", "5%"}},
      {"mutant_feng", {"身化风云", "风过无痕"}},
      {"static_jian", {"叩问剑心", "+14", "-8"}},
      {"static_tian", {"+8", "真传弟子", "崭露头角", "双骄争锋", "众望之巅"}},
      {"static_xuan", {"+4%", "九玄账簿", "生息", "感应", "化魔", "回生"}},
  };
  for (const auto& c : cases) {
    // The text is copied into a string because the card is a temporary that ends with this
    // statement.
    std::string mech = LRD::build_item(c.key)["mech"];
    for (const auto& s : c.shown) EXPECT_TRUE(text::contains(mech, s)) << c.key << " lacks " << s << ": " << mech;
  }
}

TEST(LinggenReveal, SpeedFormat) {
  // Halves round away from zero: 0.005 is 0.5% and shows +1%, -0.005 shows -1%. The sign follows
  // the rounded number, so -0.004 becomes +0% and never -0%.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.15, "+15%"}, {-0.1, "-10%"}, {0.0, "+0%"}, {0.005, "+1%"}, {-0.005, "-1%"}, {-0.004, "+0%"}};
  // Inside this loop, text is the expected string and hides the namespace of the same name.
  for (const auto& [value, text] : cases) EXPECT_EQ(LRD::format_speed(value), text) << value;
}

TEST(LinggenReveal, SectRetestSubtitle) {
  // A lost root's name replaces the usual subtitle on entry cards, single or static. Apex cards
  // keep their own, an empty name counts as none, and an unknown key still gives an empty object.
  EXPECT_EQ(LRD::build_item("single_shui", "杂灵根")["subtitle"], "宗门重验 · 失杂灵根");
  EXPECT_EQ(LRD::build_item("static_jian", "浊灵根")["subtitle"], "宗门重验 · 失浊灵根");
  EXPECT_EQ(LRD::build_item("apex_mutant_lei", "杂灵根")["subtitle"], "灵根试炼 · 大成");
  EXPECT_EQ(LRD::build_item("single_shui", "")["subtitle"], "灵心慧性 · 单灵根 · 纯一");
  EXPECT_EQ(LRD::build_item("no_such_card", "杂灵根"), Json::object());
}

TEST(LinggenReveal, ApexTables) {
  struct Case {
    std::string tag, key, talent;
  };
  // Both tables are compared by position, so they must keep this order as well as these pairs. The
  // dual tags belong to shuanglinggen and the three mutant ones to yilinggen.
  const std::vector<Case> want = {{"阴阳两仪", "apex_dual_shuihuo", "shuanglinggen"},
                                  {"生杀合枢", "apex_dual_jinmu", "shuanglinggen"},
                                  {"冰心不染", "apex_mutant_bing", "yilinggen"},
                                  {"雷破万障", "apex_mutant_lei", "yilinggen"},
                                  {"风过无痕", "apex_mutant_feng", "yilinggen"}};
  // The sizes are asserted first because the loop indexes both tables by the length of this list;
  // a shorter table would be read past its end.
  ASSERT_EQ(LRD::APEX_TAG_TO_KEY.size(), want.size());
  ASSERT_EQ(LRD::APEX_TAG_TO_TALENT.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(LRD::APEX_TAG_TO_KEY[i].first, want[i].tag);
    EXPECT_EQ(LRD::APEX_TAG_TO_KEY[i].second, want[i].key);
    EXPECT_EQ(LRD::APEX_TAG_TO_TALENT[i].first, want[i].tag);
    EXPECT_EQ(LRD::APEX_TAG_TO_TALENT[i].second, want[i].talent);
  }
}

}  // namespace
}  // namespace xianlu
