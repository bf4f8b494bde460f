// The sect profiles and the taxonomy registry, and which tags the ending
// catalogues test that no shipped event grants (listed, not failed).

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

#include "content/content_check.h"
#include "core/content.h"
#include "data/sect_definitions.h"
#include "data/taxonomy_resolver.h"
#include "data/talisman_definitions.h"
#include "event/event_pool.h"
#include "systems/ending_judge_identity.h"
#include "systems/ending_judge_legacy.h"
#include "systems/late_game_review.h"

namespace xianlu {
namespace {

using namespace content_check;

TEST(ContentEndings2, SectProfilesAreSound) {
  const JsonRead read = ContentDir::read_json(SectDefinitions::SECT_DEFINITIONS_PATH);
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read.value.is_array());
  EXPECT_GE(read.value.size(), 8u);
  std::set<std::string> ids, alignments, grades;
  for (const Json& p : read.value) {
    ASSERT_TRUE(p.is_object());
    const std::string id = json::get_string(p, "id");
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
    EXPECT_FALSE(json::get_string(p, "name").empty()) << id;
    alignments.insert(json::get_string(p, "alignment"));
    grades.insert(json::get_string(p, "grade"));
    EXPECT_FALSE(json::array_ref(p, "name_stems").empty()) << id;
    EXPECT_FALSE(json::array_ref(p, "name_forms").empty()) << id;
    EXPECT_TRUE(json::object_ref(p, "weight_modifiers").is_object()) << id;
  }
  for (const char* a : {"righteous", "neutral", "demonic"}) EXPECT_TRUE(alignments.count(a)) << a;
  for (const char* g : {"major", "hidden"}) EXPECT_TRUE(grades.count(g)) << g;
}

TEST(ContentEndings2, TaxonomyRegistryNamesShippedTalismans) {
  const JsonRead reg = ContentDir::read_json(TaxonomyResolver::TAXONOMY_REGISTRY_PATH);
  ASSERT_TRUE(reg.ok() && reg.value.is_object());
  const JsonRead names = ContentDir::read_json(TalismanDefinitions::TALISMAN_NAMES_PATH);
  ASSERT_TRUE(names.ok());
  std::set<std::string> shipped;
  for (const auto& [section, by_rarity] : names.value.items()) {
    if (!by_rarity.is_object()) continue;
    for (const auto& [rarity, lists] : by_rarity.items()) {
      if (lists.is_array())
        for (const Json& n : lists) shipped.insert(json::loose_text(n));
      if (lists.is_object())
        for (const auto& [role, list] : lists.items())
          for (const Json& n : list) shipped.insert(json::loose_text(n));
    }
  }
  const std::set<std::string> funcs = {"attack", "guard", "proxy", "nurture", "watch", "qimen", "none"};
  const std::set<std::string> elements = {"metal", "wood", "water", "fire", "earth", "none"};
  for (const auto& [name, o] : json::object_ref(reg.value, "overrides").items()) {
    EXPECT_TRUE(shipped.count(name)) << name << " is no shipped talisman";
    EXPECT_TRUE(funcs.count(json::get_string(o, "func_main"))) << name;
    EXPECT_TRUE(elements.count(json::get_string(o, "element"))) << name;
  }
  for (const char* section : {"by_role", "demon_by_role"})
    for (const char* role : {"blade", "guard", "shift"})
      EXPECT_TRUE(funcs.count(json::get_string(json::object_ref(json::object_ref(reg.value, "pool_role_map"), section), role)))
          << section << "." << role;
  EXPECT_FALSE(json::get_string(reg.value, "demon_pool_lineage").empty());
}

TEST(ContentEndings2, ListsTestedTagsNoEventGrants) {
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f))
      if (e.is_object()) collect_granted_tags(e, f.name, granted);
  std::set<std::string> tested;
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) tested.insert(std::string(t));
  for (std::string_view t : LateGameDefinitions::late_review_tested_tags()) tested.insert(std::string(t));
  for (const Json& e : LateGameDefinitions::IDENTITY_ENDING_REGISTRY())
    for (const Json& t : json::array_ref(e, "tags_any")) tested.insert(json::loose_text(t));
  std::vector<std::string> missing;
  for (const std::string& t : tested)
    if (!granted.count(t)) missing.push_back(t);
  std::cout << "[ending tags no event grants] " << missing.size() << " of " << tested.size() << ": "
            << text::join(missing, "、") << "\n";
  SUCCEED();
}

}  // namespace
}  // namespace xianlu
