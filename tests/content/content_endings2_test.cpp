// The sect profiles and the taxonomy registry, and which tags the ending
// catalogues test that no shipped event grants (listed, not failed).

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "data/reveal_definitions.h"
#include "endings/biography_builder.h"
#include "endings/late_game_trigger_endings.h"
#include "core/content.h"
#include "data/sect_definitions.h"
#include "data/taxonomy_resolver.h"
#include "data/talisman_definitions.h"
#include "event/event_pool.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_review.h"

namespace xianlu {
namespace {

using namespace content_check;

// Checks the sect profiles and the taxonomy registry as raw JSON, then takes the ending catalogues
// from code to compare their tags with the shipped events and their wordings with each other. The
// tag comparison only prints its result, while the other tests can fail. Unlike a plain loop of
// assertions, the wording test first turns every text into a labelled JSON unit, because
// near_duplicates works on pointers to such records.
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
    // insert() reports whether the id was new, so the second profile with the same id is the one
    // that fails.
    EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
    EXPECT_FALSE(json::get_string(p, "name").empty()) << id;
    alignments.insert(json::get_string(p, "alignment"));
    grades.insert(json::get_string(p, "grade"));
    EXPECT_FALSE(json::array_ref(p, "name_stems").empty()) << id;
    EXPECT_FALSE(json::array_ref(p, "name_forms").empty()) << id;
    EXPECT_TRUE(json::object_ref(p, "weight_modifiers").is_object()) << id;
  }
  // The sets were filled over all profiles, so one profile of each listed alignment and grade is
  // enough. Other values are not refused.
  for (const char* a : {"righteous", "neutral", "demonic"}) EXPECT_TRUE(alignments.count(a)) << a;
  for (const char* g : {"major", "hidden"}) EXPECT_TRUE(grades.count(g)) << g;
}

TEST(ContentEndings2, TaxonomyRegistryNamesShippedTalismans) {
  const JsonRead reg = ContentDir::read_json(TaxonomyResolver::TAXONOMY_REGISTRY_PATH);
  ASSERT_TRUE(reg.ok() && reg.value.is_object());
  const JsonRead names = ContentDir::read_json(TalismanDefinitions::TALISMAN_NAMES_PATH);
  ASSERT_TRUE(names.ok());
  // Flattens the names file into one set, because an override is keyed by name alone, without
  // section or rarity.
  std::set<std::string> shipped;
  for (const auto& [section, by_rarity] : names.value.items()) {
    if (!by_rarity.is_object()) continue;
    for (const auto& [rarity, lists] : by_rarity.items()) {
      // Below a rarity stands either a plain list of names or an object with one list per role;
      // both shapes are taken in, and a section that isn't an object is passed over.
      if (lists.is_array())
        for (const Json& n : lists) shipped.insert(json::loose_text(n));
      if (lists.is_object())
        for (const auto& [role, list] : lists.items())
          for (const Json& n : list) shipped.insert(json::loose_text(n));
    }
  }
  // The closed lists of accepted values. Both contain "none" but no empty string, so an override
  // with a blank value fails; a new value in the registry must be added here too.
  const std::set<std::string> funcs = {"attack", "guard", "proxy", "nurture", "watch", "qimen", "none"};
  const std::set<std::string> elements = {"metal", "wood", "water", "fire", "earth", "none"};
  for (const auto& [name, o] : json::object_ref(reg.value, "overrides").items()) {
    EXPECT_TRUE(shipped.count(name)) << name << " is no shipped talisman";
    EXPECT_TRUE(funcs.count(json::get_string(o, "func_main"))) << name;
    EXPECT_TRUE(elements.count(json::get_string(o, "element"))) << name;
  }
  // Runs through all six pairs of section and role, and the message names the pair, for example
  // "by_role.blade".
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
  // Joins the tags of three sources. As a set it counts a tag tested by several of them once, so
  // the printed total is of distinct tags.
  std::set<std::string> tested;
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) tested.insert(std::string(t));
  for (std::string_view t : LateGameDefinitions::late_review_tested_tags()) tested.insert(std::string(t));
  for (const Json& e : LateGameDefinitions::IDENTITY_ENDING_REGISTRY())
    for (const Json& t : json::array_ref(e, "tags_any")) tested.insert(json::loose_text(t));
  std::vector<std::string> missing;
  // Looks for exact matches in what the realm and talent files grant; tags set elsewhere in the
  // program would still be listed here.
  for (const std::string& t : tested)
    if (!granted.count(t)) missing.push_back(t);
  std::cout << "[ending tags no event grants] " << missing.size() << " of " << tested.size() << ": "
            << text::join(missing, "、") << "\n";
  // Passes however long the list is: the output is for reading, and a tag without a granting event
  // is no failure.
  SUCCEED();
}

TEST(ContentEndings2, NoTwoEndingTextsReadAlike) {
  std::vector<Json> units;
  // The label becomes the record's id, which is how a reported pair can be traced to its source:
  // the first wording of a trigger ending is its type followed by " 0".
  const auto unit = [&](std::string label, std::string_view text) {
    units.push_back(Json{{"id", std::move(label)}, {"text", std::string(text)}});
  };
  for (const auto& e : LateGameDefinitions::trigger_catalogue())
    for (std::size_t i = 0; i < e.wordings.size(); ++i) unit(std::string(e.type) + " " + std::to_string(i), e.wordings[i]);
  for (std::size_t i = 0; i < 2; ++i)
    unit("sect_heaven_lineage " + std::to_string(i), LateGameDefinitions::SECT_HEAVEN_LINEAGE_TEXTS()[i]);
  for (const auto& s : LateGameDefinitions::ECHO_SKINS())
    for (std::size_t i = 0; i < s.wordings.size(); ++i) unit("echo " + std::string(s.anchor) + std::to_string(i), s.wordings[i]);
  for (const Json& e : LateGameDefinitions::IDENTITY_ENDING_REGISTRY()) {
    const Json* texts = json::non_empty_array(e, "texts");
    // An entry without a filled texts array is treated as a list of one, made from its single text
    // field, so both shapes go through the same loop.
    const Json list = texts ? *texts : Json::array({e["text"]});
    for (std::size_t i = 0; i < list.size(); ++i) unit(json::get_string(e, "type") + " identity " + std::to_string(i), json::loose_text(list[i]));
  }
  for (std::string_view id : RevealDefinitions::ALL_IDS) unit("reveal " + std::string(id), json::get_string(RevealDefinitions::get_payload(id), "line"));
  // Each family gives three units, its base and two extras, so wordings within one family are
  // compared with each other too.
  for (const auto& f : BiographyBuilder::CLOSING_FAMILIES()) {
    unit("closing " + std::string(f.family), f.base);
    unit("closing " + std::string(f.family) + " a", f.extra[0]);
    unit("closing " + std::string(f.family) + " b", f.extra[1]);
  }
  // The pointers are taken only once units is complete. Taken earlier, they would dangle as soon
  // as a push_back made the vector move its elements.
  std::vector<const Json*> refs;
  for (const Json& u : units) refs.push_back(&u);
  std::vector<std::string> alike;
  for (const NearDuplicate& d : near_duplicates(refs)) alike.push_back(d.first + " reads like " + d.second);
  EXPECT_TRUE(alike.empty()) << text::join(alike, "\n");
}

}  // namespace
}  // namespace xianlu
