// The catalogue content files as shipped, read through the real readers:
// what the code relies on must hold for the files in assets/.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/log.h"
#include "core/text.h"
#include "data/opening_worldview.h"
#include "data/pill_definitions.h"
#include "data/rarity_table.h"
#include "data/sect_name_generator.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "data/talisman_definitions.h"
#include "services/content_loader.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace SD = SkillDefinitions;
using Strings = std::vector<std::string>;

// Points the readers at the repository's own files and clears what they hold before and after each
// test. Google Test builds the members before SetUp and destroys them after TearDown, so both
// resets run while the content root is in place.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // A reader added to these tests needs its reset here too, or it could answer with data loaded
  // earlier under another content root.
  static void reset() {
    SD::reset_archetypes_for_tests();
    SD::reset_names_for_tests();
    PillDefinitions::reset_for_tests();
    TalismanDefinitions::reset_for_tests();
    SectNameGenerator::reset_for_tests();
    WorldviewFlavor::reset_for_tests();
  }
  // Gives the parsed file itself, so that a test can go through the rows as written and set them
  // against what the readers answer. Only the value is passed on, so a failed read shows up in the
  // checks that follow.
  static Json raw(const char* path) { return ContentDir::read_json(path).value; }

  test::ScopedContentRoot root{test::repo_root()};
  LogCapture log;
};

// Every "{...}" of a text is one of the allowed placeholders, and braces pair up.
void expect_placeholders(const std::string& text, const std::set<std::string>& allowed, bool required) {
  // Group 1 is the name between the braces. The pattern admits no brace inside a token, so nested
  // braces don't count as a placeholder.
  static const std::regex token(R"(\{([^{}]*)\})");
  // Once the well-formed tokens are cut out, a brace that is left has no partner: "a {skill_name}
  // b {" leaves "a  b {" and fails.
  std::string rest = std::regex_replace(text, token, "");
  EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << "unpaired brace: " << text;
  bool any = false;
  for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) {
    any = true;
    EXPECT_TRUE(allowed.count((*it)[1].str())) << (*it)[0].str() << " in " << text;
  }
  // Without this, a text with no token at all would pass, since the loop above would have nothing
  // to reject.
  if (required) {
    EXPECT_TRUE(any) << "no placeholder: " << text;
  }
}

TEST_F(ShippedContent, SkillArchetypes) {
  // Written out here rather than taken from the file, so an archetype that disappears from the
  // file fails instead of being skipped.
  const Strings ids = {"gongfa", "wudao", "cangfeng", "tianji", "yangsheng", "yushou", "gangti", "wuming"};
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(SD::get_archetype_theme(id).empty());
    Json profile = SD::get_archetype_bonus_profile(id);
    EXPECT_FALSE(profile.empty());
    for (const auto& entry : profile) EXPECT_GT(entry["value"].get<double>(), 0.0) << entry.dump();
    for (auto stage : SD::STAGE_ORDER) {
      SCOPED_TRACE(std::string(stage));
      EXPECT_FALSE(SD::get_stage_passive(id, stage).empty());
      // The first stage comes with the skill; every later one brings stat gains.
      if (stage != "chukui") {
        EXPECT_FALSE(SD::get_stage_up_effects(id, stage).empty());
      }
      EXPECT_FALSE(SD::current_stage_value_line(id, stage).empty());
      // The readers return one drawn event, so the variants are checked on the rows themselves.
      // This way a bad text fails however rarely it would be drawn.
      for (const auto& row : json::array_ref(SD::archetype_file(), "archetypes")) {
        if (json::get_string(row, "id") != id) continue;
        const Json& variants = json::array_ref(json::object_ref(row, "stage_events"), stage);
        EXPECT_GE(variants.size(), 2u);
        for (const auto& v : variants) {
          expect_placeholders(json::get_string(v, "text"), {"skill_name"}, true);
          // text_high is optional, but where it exists it replaces the text at high realms and so
          // needs the placeholder as well.
          if (v.contains("text_high")) expect_placeholders(json::get_string(v, "text_high"), {"skill_name"}, true);
        }
      }
      // Realm 3 is where text_high takes over from text, so this draw takes the high wording
      // wherever a variant has one.
      Json drawn = SD::roll_stage_event(id, stage, false, nullptr, 3);
      EXPECT_TRUE(text::contains(json::get_string(drawn, "text"), "{skill_name}"));
    }
  }
  // Demon skills have their own variants at every stage.
  EXPECT_FALSE(SD::demon_name_keywords().empty());
  for (auto stage : SD::STAGE_ORDER) {
    // One demon variant per stage is enough here, while the archetypes need two.
    const Json& demon = json::array_ref(json::object_ref(SD::archetype_file(), "demon_stage_events"), stage);
    EXPECT_FALSE(demon.empty()) << stage;
    for (const auto& v : demon) expect_placeholders(json::get_string(v, "text"), {"skill_name"}, true);
  }
  // The capture has been open since the fixture was built, so a complaint by the reader during any
  // of the lookups above would be counted.
  EXPECT_EQ(log.count("SkillDefinitions"), 0);
}

TEST_F(ShippedContent, SkillNames) {
  std::size_t total = 0;
  // Shared by the whole loop over rarities, so a name listed under two rarities fails just like
  // one repeated within a list. Demon names are not entered.
  std::set<std::string> curated;
  for (auto rarity : RarityTable::RARITIES) {
    SCOPED_TRACE(std::string(rarity));
    Strings names = SD::raw_skill_names(rarity);
    Strings demon = SD::raw_demon_skill_names(rarity);
    EXPECT_GE(names.size(), 8u);
    EXPECT_GE(demon.size(), 8u);
    total += names.size() + demon.size();
    for (const auto& n : names) {
      EXPECT_TRUE(curated.insert(n).second) << "listed twice: " << n;
      // A curated name read as a demon skill would never be offered off the demon path.
      EXPECT_FALSE(SD::is_demon_skill(n)) << n;
    }
    for (const auto& n : demon) EXPECT_TRUE(SD::is_demon_skill(n)) << n;
  }
  EXPECT_GE(total, 200u);

  // Every labelled name is curated somewhere, so trait picks can hit.
  std::map<std::string, std::set<std::string>> rarities_by_label;
  for (const auto& [name, label] : SD::TRAIT_LABELS) {
    // An empty owner means the name is in no curated list. The set check after it is stricter: the
    // name must be among the ordinary names, not just the demon ones.
    std::string owner = SD::curated_rarity_of(name);
    EXPECT_FALSE(owner.empty()) << name;
    EXPECT_TRUE(curated.count(std::string(name))) << name;
    rarities_by_label[std::string(label)].insert(owner);
  }
  // The sword awakening looks among orange, red and pink.
  for (const char* rarity : {"orange", "red", "pink"})
    EXPECT_FALSE(SD::labeled_skill_names(rarity, {"sword"}).empty()) << rarity;
  // The Dao-mark reach looks for ice, thunder and wind of purple or better.
  for (const char* label : {"ice", "thunder", "wind"}) {
    bool high = false;
    // One rarity ranked purple or better is enough for the label. A label nobody uses yields an
    // empty set here, leaves the flag false and fails below.
    for (const auto& r : rarities_by_label[label]) high = high || RarityTable::rarity_rank(r) >= RarityTable::rarity_rank("purple");
    EXPECT_TRUE(high) << label;
  }
  EXPECT_EQ(log.count("SkillDefinitions"), 0);
}

TEST_F(ShippedContent, PillAndTalismanNames) {
  for (const char* pool : {"qi", "fd", "gc", "ys", "st"}) {
    Strings names = PillDefinitions::raw_pill_names(pool);
    EXPECT_GE(names.size(), 8u) << pool;
    // The set drops repeats, so equal sizes mean no name occurs twice in the pool. The same name
    // in two pools is not caught.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << pool;
  }
  for (auto rarity : RarityTable::RARITIES) {
    SCOPED_TRACE(std::string(rarity));
    EXPECT_GE(TalismanDefinitions::raw_talisman_names(rarity).size(), 8u);
    EXPECT_GE(TalismanDefinitions::raw_demon_talisman_names(rarity).size(), 8u);
    // A role draw is narrowed to the names that fit the role, so a long enough list for the rarity
    // doesn't prove that each role finds one.
    for (const char* role : {"blade", "guard", "shift"}) {
      EXPECT_FALSE(TalismanDefinitions::role_talisman_names(rarity, role).empty()) << role;
      EXPECT_FALSE(TalismanDefinitions::demon_role_talisman_names(rarity, role).empty()) << role;
    }
  }
  EXPECT_EQ(log.count("PillDefinitions"), 0);
  EXPECT_EQ(log.count("TalismanDefinitions"), 0);
}

TEST_F(ShippedContent, SectNamesAndSuffixes) {
  Json file = raw(SectNameGenerator::SECT_NAMES_PATH);
  std::map<std::string, int> per_tier;
  int demonic = 0;
  for (const auto& entry : json::array_ref(file, "names")) {
    std::string name = json::get_string(entry, "name");
    SCOPED_TRACE(name);
    EXPECT_GE(text::length(name), 3u);
    // The names come from the raw file but tier and alignment are asked of the generator, which
    // shows that it finds each listed sect by name.
    std::string tier = SectNameGenerator::get_sect_tier(name);
    EXPECT_NE(std::find(RarityTable::RARITIES.begin(), RarityTable::RARITIES.end(), tier), RarityTable::RARITIES.end())
        << tier;
    ++per_tier[tier];
    if (SectNameGenerator::get_sect_alignment(name) == "demonic") ++demonic;
    // Every listed sect yields its own skill name.
    EXPECT_TRUE(text::starts_with(SectNameGenerator::derive_skill_name(name), text::substr(name, 0, 2)));
  }
  for (const char* tier : {"blue", "purple", "orange"}) EXPECT_GE(per_tier[tier], 3) << tier;
  EXPECT_GT(demonic, 0);
  // The poaching and alliance draws skip demonic sects; orthodox ones must remain.
  EXPECT_GT(per_tier["orange"], 1);

  Json suffixes = raw(SectNameGenerator::SUFFIX_PATH);
  const Json& pool = json::array_ref(suffixes, "suffix_pool");
  EXPECT_GE(pool.size(), 10u);
  EXPECT_LE(pool.size(), 20u);
  bool sword = false;
  // The draw test below can only succeed if this suffix is in the pool.
  for (const auto& e : pool) sword = sword || json::get_string(e, "suffix") == "剑诀";
  EXPECT_TRUE(sword);
  // A sword sect's core skill is often a sword art (about one draw in five).
  int sword_arts = 0;
  // This test sets no seed, so the bound is loose: one in five gives about 40 hits in 200, with a
  // standard deviation near 5.7, and 15 lies more than four of those below.
  for (int i = 0; i < 200; ++i) sword_arts += SectNameGenerator::derive_skill_name("帝女剑派") == "帝女剑诀" ? 1 : 0;
  EXPECT_GT(sword_arts, 15);
  EXPECT_EQ(log.count("SectNameGenerator"), 0);
}

TEST_F(ShippedContent, WorldviewLines) {
  Json file = raw(WorldviewFlavor::WORLDVIEW_PATH);
  std::set<std::string> lines;
  for (const auto& item : json::array_ref(file, "flavors")) {
    std::string line = text::trim(json::get_string(item, "text"));
    EXPECT_FALSE(line.empty());
    // Braces or a percent sign would look like a placeholder or format mark left in the line.
    EXPECT_EQ(line.find_first_of("{}%"), std::string::npos) << line;
    // Repeated lines collapse in the set, so the bounds below count distinct lines. They are
    // stored trimmed, and the picked line must match in that form.
    lines.insert(line);
  }
  EXPECT_GE(lines.size(), 10u);
  EXPECT_LE(lines.size(), 30u);
  std::string picked = WorldviewFlavor::pick();
  EXPECT_TRUE(lines.count(picked)) << picked;
  EXPECT_EQ(log.count("WorldviewFlavor"), 0);
}

TEST_F(ShippedContent, RandomNameList) {
  Json file = raw("assets/data/generated/names.json");
  ASSERT_TRUE(file.is_array());  // the event-text highlighter reads it as a list
  ContentLoader loader;
  // Must stop the test on failure, because the list is dereferenced right after.
  ASSERT_TRUE(loader.is_type_loaded("names"));
  std::map<std::string, int> by_gender;
  std::set<std::string> names;
  for (const auto& item : *loader.get_all("names")) {
    std::string name = json::get_string(item, "name");
    EXPECT_GE(text::length(name), 2u) << item.dump();
    EXPECT_FALSE(text::is_ascii(name)) << name;
    names.insert(name);
    ++by_gender[json::get_string(item, "gender")];
  }
  // Equality holds only if no row of the file was lost in loading and no name occurs twice.
  EXPECT_EQ(names.size(), file.size());
  EXPECT_GE(by_gender["male"], 100);
  EXPECT_GE(by_gender["female"], 100);
  // The two lookups above create missing keys themselves, so what this adds is that no third
  // gender value turned up in the rows.
  EXPECT_EQ(by_gender.size(), 2u);
  EXPECT_EQ(loader.get_random_name_by_gender("female")["gender"], "female");
}

// Every other generated list ships: it loads, and each rarity draws something,
// so a gain or a name of any rarity finds an item rather than a fallback.
TEST_F(ShippedContent, GeneratedListsLoadWithEveryRarity) {
  LogCapture quiet;
  ContentLoader loader;
  for (const auto& [type, file] : ContentLoader::CONTENT_TYPE_FILES) {
    // The name list is sorted by gender and has its own test above.
    if (type == "names") continue;
    const std::string name(type);
    // Loads the type on demand and ends the test if that fails, since the pointer from get_all is
    // dereferenced below.
    ASSERT_TRUE(loader.ensure_type(name)) << file;
    // Declared inside the loop, so names and ids must be unique within one type but may recur in
    // another.
    std::set<std::string> seen, ids;
    for (const auto& item : *loader.get_all(name)) {
      const std::string n = json::get_string(item, "name");
      EXPECT_FALSE(n.empty() || text::is_ascii(n)) << file << ": " << item.dump();
      EXPECT_TRUE(seen.insert(n).second) << file << ": " << n << " repeated";
      EXPECT_TRUE(ids.insert(json::get_string(item, "id")).second) << file << ": id of " << n << " repeated";
    }
    for (std::string_view rarity : RarityTable::RARITIES)
      EXPECT_FALSE(loader.get_by_rarity(name, std::string(rarity)).empty()) << file << " has no " << rarity;
  }
}

}  // namespace
}  // namespace xianlu
