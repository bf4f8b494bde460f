// The four tag tables as shipped: well formed, and complete for every tag that
// content, catalogues or the run state can give a character.

#include <gtest/gtest.h>

#include <iostream>

#include "content/content_check.h"
#include "content/content_granted.h"
#include "data/linggen_reveal_defs.h"
#include "data/tag_table.h"
#include "event/event_pool.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_reach_gates.h"
#include "progression/fulfillment_tier_definitions.h"
#include "progression/run_score_definitions.h"
#include "state/game_state.h"
#include "character/character_generator.h"
#include "endings/ending_judge.h"
#include "endings/late_game_definitions.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_quality.h"

namespace xianlu {
namespace {

using namespace content_check;

Json read_table(const char* path) { return ContentDir::read_json(path).value; }

TEST(ContentTags, AreObjectsOfTheRightValues) {
  Faults faults;
  const std::pair<const char*, const char*> tables[] = {
      {StatTable::TAG_STAT_MODIFIERS_PATH, "modifiers"},
      {TagTable::TAG_RARITY_MAP_PATH, "rarity"},
      {TagTable::HIDDEN_TAGS_PATH, "hidden"},
      {TagTable::TAG_DESCRIPTIONS_PATH, "description"}};
  for (const auto& [path, what] : tables) {
    JsonRead read = ContentDir::read_json(path);
    if (!read.ok() || !read.value.is_object()) {
      faults.add(path, "-", "is not a JSON object: the table loads empty");
      continue;
    }
    for (const auto& [tag, v] : read.value.items()) {
      const std::string w = what;
      if (text::trim(tag) != tag || tag.empty()) faults.add(path, q(tag), "tag has surrounding blanks");
      if (w == "rarity" && !(v.is_string() && is_rarity(v.get<std::string>())))
        faults.add(path, tag, "rarity " + q(v.dump()) + " is not one of the seven");
      if (w == "description" && !(v.is_string() && !text::trim(v.get<std::string>()).empty()))
        faults.add(path, tag, "description is blank");
      if (w == "modifiers") {
        if (!v.is_object() || v.empty()) faults.add(path, tag, "modifiers should be a non-empty object");
        for (const auto& [stat, delta] : v.items()) {
          if (!is_stat(stat)) faults.add(path, tag, "unknown stat " + q(stat));
          if (!is_integer(delta)) faults.add(path, tag, q(stat) + " should be a whole number");
        }
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A tag the player sees needs a rarity and a description; a hidden Chinese
// tag still needs its rarity (removals and endings read it).
TEST(ContentTags, EveryGrantedTagHasARarityAndADescription) {
  const Json rarity = read_table(TagTable::TAG_RARITY_MAP_PATH);
  const Json descriptions = read_table(TagTable::TAG_DESCRIPTIONS_PATH);
  Faults faults;
  for (const auto& [tag, source] : granted_tags()) {
    if (text::is_ascii(tag)) continue;  // internal markers, never shown
    const bool visible = TagTable::is_tag_visible(tag);
    if (!json::has(rarity, tag)) faults.add("tag_rarity_map.json", tag, "no rarity (granted by " + source + ")");
    if (visible && text::trim(json::get_string(descriptions, tag)).empty())
      faults.add("tag_descriptions.json", tag, "no description (granted by " + source + ")");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The tags the ending rules read (inner-demon sources, tier and karma tags,
// the judge's own) are shown on tooltips and settlements: each needs both.
TEST(ContentTags, EndingRuleTagsHaveARarityAndADescription) {
  std::vector<std::pair<std::string, std::string>> tags;
  for (const auto& row : LateGameDefinitions::TAG_INNER_DEMON_SOURCES) tags.emplace_back(row.tag, "inner-demon sources");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::SECT_FOUNDER_TAGS) tags.emplace_back(t, "tier tags");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::LINEAGE_TAGS) tags.emplace_back(t, "tier tags");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::RENOWN_TAGS) tags.emplace_back(t, "tier tags");
  for (std::string_view t : RunScoreDefinitions::POSITIVE_KARMA_TAGS) tags.emplace_back(t, "karma tags");
  for (std::string_view t : RunScoreDefinitions::NEGATIVE_KARMA_TAGS) tags.emplace_back(t, "karma tags");
  for (const char* t : {EndingJudge::LOST_PARTNER_TAG, EndingJudge::TRIBULATION_DUE_TAG,
                        EndingJudge::DEMON_LINEAGE_TAG, EndingJudge::DEMON_HONOUR_TAG})
    tags.emplace_back(t, "ending judge tags");
  const Json rarity = read_table(TagTable::TAG_RARITY_MAP_PATH);
  const Json descriptions = read_table(TagTable::TAG_DESCRIPTIONS_PATH);
  Faults faults;
  for (const auto& [tag, source] : tags) {
    if (!json::has(rarity, tag)) faults.add("tag_rarity_map.json", tag, "no rarity (read by " + source + ")");
    if (text::trim(json::get_string(descriptions, tag)).empty())
      faults.add("tag_descriptions.json", tag, "no description (read by " + source + ")");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// An event or option gated on a tag nothing grants can never be met.
TEST(ContentTags, GateTagsCanBeGained) {
  const std::map<std::string, std::string> granted = granted_tags();
  Faults faults;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH)) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Json& event = events[i];
      if (!event.is_object()) continue;
      auto check = [&](const Json& owner, std::string_view key, const std::string& where) {
        for (const std::string& tag : json::string_list(json::array_ref(owner, key)))
          if (!granted.count(text::trim(tag)))
            faults.add(f.name, label_of(event, i), where + q(key) + " names " + q(tag) + ", which nothing grants");
      };
      for (std::string_view key : {"requires_tags", "any_tags", "require_tags"}) check(event, key, "");
      const Json& choices = json::array_ref(event, "choices");
      for (std::size_t c = 0; c < choices.size(); ++c)
        for (std::string_view key : {"require_tags", "any_tags", "requires_tags_visible"})
          check(choices[c], key, at_choice(c));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The demon stains are a ladder: a stage that nothing grants cuts off the
// cards and offers of every stage above it.
TEST(ContentTags, EveryDemonStainStageCanBeGained) {
  const std::map<std::string, std::string> granted = granted_tags();
  Faults faults;
  for (std::string_view tag : GameState::DEMON_STAIN_TAGS)
    if (!granted.count(std::string(tag))) faults.add("demon stains", tag, "no shipped file grants this stage");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A repeat of a stacking tag only pays again when its modifiers are all gains.
TEST(ContentTags, RepeatStackTagsStack) {
  const Json modifiers = read_table(StatTable::TAG_STAT_MODIFIERS_PATH);
  Faults faults;
  for (std::string_view tag : GameState::REPEAT_STACK_TAGS) {
    const Json& m = json::object_ref(modifiers, tag);
    const bool stacks = !m.empty() && std::all_of(m.begin(), m.end(), [](const Json& v) {
      return v.is_number() && v.get<double>() > 0;
    });
    if (!stacks) faults.add("tag_stat_modifiers.json", tag, "needs modifiers that are all above 0 to stack");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The writers' list of unreachable Dao marks: every tag that a mark's
// condition, trigger row or fail rule reads and that nothing grants. Listed
// for the writers, not a fault: the marks wait for content that grants them.
TEST(ContentTags, DaoMarkTagsNothingGrantsAreListed) {
  const std::map<std::string, std::string> granted = granted_tags();
  std::map<std::string, std::set<std::string>> readers;  // tag -> what reads it
  for (const std::string& tag : DaoMarkEvaluator::tags_read_by_conditions()) readers[tag].insert("condition");
  for (const auto& row : DaoMarkReachGates::TRIGGER_TAGS)
    for (const std::string& tag : DaoMarkReachGates::get_trigger_tags(row.node_id))
      readers[tag].insert("trigger of " + std::string(row.node_id));
  const Json fail_rules = DaoMarkEvaluator::_resolved_fail_specs();
  for (auto it = fail_rules.begin(); it != fail_rules.end(); ++it)
    for (const std::string& tag : json::string_list(json::array_ref(it.value(), "tags")))
      readers[tag].insert("fail rule of " + it.key());
  ASSERT_FALSE(readers.empty());
  std::string listing;
  int missing = 0;
  for (const auto& [tag, by] : readers) {
    if (granted.count(tag)) continue;
    ++missing;
    listing += "  " + tag + " (" + *by.begin() + (by.size() > 1 ? ", ..." : "") + ")\n";
  }
  std::cout << "[ Dao marks ] tags read by the marks that no shipped file grants: " << missing << " of "
            << readers.size() << "\n"
            << listing;
  EXPECT_GT(readers.size(), static_cast<std::size_t>(missing)) << "some mark tags are granted";
}

}  // namespace
}  // namespace xianlu
