// Everything the rules can give has a road in the shipped content: every tag
// a rule reads is granted by some effect or by the code, every ending type of
// the gallery is produced by some path, and every Dao mark's condition can
// hold. What cannot be resolved here stands in the tables below, with the
// code that builds it or the rule that bars it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "content/content_granted.h"
#include "data/origin_definitions.h"
#include "meta/dao_mark_conditions.h"
#include "meta/dao_mark_definitions.h"
#include "meta/ending_taxonomy.h"
#include "meta/fulfillment_tier_definitions.h"
#include "systems/ending_judge.h"
#include "systems/ending_judge_identity.h"
#include "systems/ending_judge_legacy.h"
#include "systems/late_game_ascension.h"
#include "systems/late_game_review.h"
#include "systems/late_game_trigger_endings.h"

namespace xianlu {
namespace {

using namespace content_check;

struct Exception {
  std::string_view name;
  std::string_view why;
};

// Tags no effect names stand with the code that sets them in
// ENGINE_GRANTED_TAGS (content_granted.h).

// Tags, ending types and marks a rule itself keeps out of every life, with
// the rule. None today: every one has a road.
constexpr std::array<Exception, 0> BARRED_BY_RULE = {};

bool listed_in(std::span<const Exception> table, std::string_view name) {
  return std::any_of(table.begin(), table.end(), [&](const Exception& e) { return e.name == name; });
}

// The ending types the code asks the judge for by itself, with where.
constexpr std::array<Exception, 4> CODE_REQUESTED_ENDINGS = {{
    {"natural_death", "GameState: the hard age limit, a spent lifespan, a daofall rest"},
    {"breakthrough_death", "the breakthrough settlement: a failure that leaves no lifespan"},
    {"demon_death", "GameState: the inner demon at its death line; the demon path's hold"},
    {"run_cap", "GameState::force_run_cap_ending at the card cap"},
}};

// Tag -> the rules that read it.
std::map<std::string, std::set<std::string>> tags_read_by_rules() {
  std::map<std::string, std::set<std::string>> readers;
  const auto add = [&](std::string_view tag, const std::string& by) {
    const std::string t = text::trim(tag);
    if (!t.empty()) readers[t].insert(by);
  };
  for (const std::string& t : DaoMarkEvaluator::tags_read_by_conditions()) add(t, "a Dao-mark condition");
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) add(t, "the origin legacy selectors");
  for (std::string_view t : LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS) add(t, "the demon path's founding route");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::SECT_FOUNDER_TAGS) add(t, "the fulfilment tiers");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::LINEAGE_TAGS) add(t, "the fulfilment tiers");
  for (const auto& [t, realm] : FulfillmentTierDefinitions::RENOWN_TAGS) add(t, "the fulfilment tiers");
  for (const Json& e : LateGameDefinitions::IDENTITY_ENDING_REGISTRY())
    for (const Json& t : json::array_ref(e, "tags_any")) add(json::loose_text(t), "identity ending " + json::get_string(e, "type"));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "theme_tree_") || !text::ends_with(name, ".json")) continue;
    const Json root = ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value;
    for (const std::string& t : json::string_list(json::array_ref(json::object_ref(root, "tree"), "any_tags")))
      add(t, "the start gate of " + name);
    for (const Json& e : json::array_ref(root, "events"))
      for (const std::string& t : json::string_list(json::array_ref(e, "requires_tags")))
        add(t, "a card gate of " + name);
  }
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) {
      for (std::string_view key : {"requires_tags", "any_tags", "require_tags"})
        for (const std::string& t : json::string_list(json::array_ref(e, key))) add(t, "a card gate of " + f.name);
      for (const Json& c : json::array_ref(e, "choices"))
        for (std::string_view key : {"require_tags", "any_tags", "requires_tags_visible"})
          for (const std::string& t : json::string_list(json::array_ref(c, key))) add(t, "an option gate of " + f.name);
    }
  return readers;
}

bool tag_has_road(const std::map<std::string, std::string>& granted, std::string_view tag) {
  return granted.count(std::string(tag)) > 0;
}

Json life_of(std::string_view origin, std::int64_t realm, std::vector<std::string> tags, std::int64_t combat = 0,
             std::int64_t inner_demon = 0) {
  return Json{{"name", "试者"},
              {"origin_id", std::string(origin)},
              {"age", 90},
              {"realm", realm},
              {"tags", tags},
              {"stats", Json{{"combat_power", combat}, {"inner_demon", inner_demon}}},
              {"dao_counters", Json{{"tag.repeat:救人一命", 3}}}};
}

// Ending type -> the first road found to it.
std::map<std::string, std::string> ending_roads(const std::map<std::string, std::string>& granted) {
  EndingJudge::set_legacy_selector(EndingJudge::origin_legacy_ending);
  EndingJudge::set_trigger_ending_builder([](std::string_view type, const Json& character) {
    return LateGameDefinitions::build_trigger_ending(character, type);
  });
  std::map<std::string, std::string> roads;
  const auto reach = [&](const std::string& type, std::string how) {
    if (!type.empty()) roads.emplace(type, std::move(how));
  };
  const auto granted_any = [&](const auto& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](const auto& t) { return tag_has_road(granted, json::loose_text(Json(t))); });
  };

  // What the judge makes of each ending the code or a forced effect asks for, at every realm.
  std::map<std::string, std::string> requested;
  for (const Exception& e : CODE_REQUESTED_ENDINGS) requested.emplace(e.name, e.why);
  for (const auto& [type, source] : forced_ending_types()) requested.emplace(type, "a forced ending in " + source);
  if (granted_any(LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS))
    requested.emplace("demonic_path_bound", "the demon path's founding route");
  for (const auto& [type, how] : requested)
    for (std::int64_t realm = 0; realm <= 5; ++realm) {
      const Json ending = EndingJudge::build_ending(type, life_of("hanmen", realm, {}));
      reach(json::get_string(ending, "type"), how);
    }
  const std::vector<std::string> sage(EndingJudge::MARTIAL_SAGE_TAGS.begin(), EndingJudge::MARTIAL_SAGE_TAGS.end());
  for (const std::string& tag : sage)
    if (tag_has_road(granted, tag))
      reach(json::get_string(EndingJudge::build_ending("natural_death", life_of("sect_heaven_chosen", 0, {tag}, 30)), "type"),
            "a strong mortal's old age with " + q(tag));

  // The tribulation's own endings; the two that read a tag need it.
  for (std::string_view type : LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES) {
    if (type == "spouse_ascended" && !tag_has_road(granted, "道侣同修")) continue;
    if (type == "demonic_ascension" && !tag_has_road(granted, EndingJudge::DEMON_PATH_TAG)) continue;
    reach(std::string(type), "the final tribulation");
  }

  // The legacy selectors, asked with every pair of the tags they test that can be granted.
  std::vector<std::string> legacy;
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS)
    if (tag_has_road(granted, t)) legacy.emplace_back(t);
  for (std::string_view origin : OriginDefinitions::PLAYABLE_ORIGIN_IDS)
    for (std::string_view scope : {"mortal", "foundation", "golden_core", "late"})
      for (const auto& [combat, demon] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {40, 60}})
        for (std::size_t i = 0; i <= legacy.size(); ++i)
          for (std::size_t j = i; j <= legacy.size(); ++j) {
            std::vector<std::string> tags;
            if (i < legacy.size()) tags.push_back(legacy[i]);
            if (j < legacy.size() && j != i) tags.push_back(legacy[j]);
            const Json ending = EndingJudge::origin_legacy_ending(life_of(origin, 1, tags, combat, demon), scope);
            reach(json::get_string(ending, "type"), "the " + std::string(origin) + " legacy at " + std::string(scope) +
                                                        (tags.empty() ? "" : " with " + text::join(tags, "、")));
          }

  // Identity endings: a registry row whose groups can hold, at a death some road asks for.
  std::set<std::string> deaths;
  for (const auto& [type, how] : roads) deaths.insert(type);
  for (const Json& e : LateGameDefinitions::IDENTITY_ENDING_REGISTRY()) {
    bool death = false;
    for (const Json& d : json::array_ref(e, "death_types")) death = death || deaths.count(json::loose_text(d));
    std::vector<bool> groups;
    if (const Json* t = json::non_empty_array(e, "tags_any")) groups.push_back(granted_any(*t));
    if (json::non_empty_array(e, "talents_any")) groups.push_back(true);  // the generator rolls every root
    if (!json::get_string(e, "min_possession_rarity").empty()) groups.push_back(true);
    const bool holds = json::get_bool(e, "all_of") ? std::all_of(groups.begin(), groups.end(), [](bool b) { return b; })
                                                   : std::any_of(groups.begin(), groups.end(), [](bool b) { return b; });
    if (death && (holds || groups.empty())) reach(json::get_string(e, "type"), "the identity registry");
  }
  return roads;
}

TEST(ContentReachability, EveryTagARuleReadsCanBeGranted) {
  const std::map<std::string, std::string> granted = granted_tags();
  Faults faults;
  for (const auto& [tag, readers] : tags_read_by_rules()) {
    if (tag_has_road(granted, tag) || listed_in(BARRED_BY_RULE, tag)) continue;
    faults.add("tag", q(tag), "read by " + *readers.begin() + (readers.size() > 1 ? " and " + std::to_string(readers.size() - 1) + " more" : "") +
                                  ", granted by nothing");
  }
  // The table stays honest: a barred tag that something grants is barred no more.
  for (const Exception& e : BARRED_BY_RULE)
    if (granted.count(std::string(e.name))) faults.add("BARRED_BY_RULE", q(e.name), "granted now");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentReachability, EveryEndingTypeOfTheGalleryHasARoad) {
  const std::map<std::string, std::string> roads = ending_roads(granted_tags());
  Faults faults;
  for (std::string_view type : EndingTaxonomyDefinitions::all_types()) {
    const bool reached = roads.count(std::string(type)) > 0;
    if (!reached && !listed_in(BARRED_BY_RULE, type)) faults.add("ending", type, "no path produces it");
    if (reached && listed_in(BARRED_BY_RULE, type)) faults.add("BARRED_BY_RULE", type, "reached by " + roads.at(std::string(type)));
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentReachability, EveryDaoMarkConditionCanHold) {
  const std::map<std::string, std::string> granted = granted_tags();
  const std::map<std::string, std::string> roads = ending_roads(granted);
  const DaoMarkEvaluator::ReachOracle oracle{
      [&](std::string_view tag) { return tag_has_road(granted, tag); },
      [&](std::string_view type) { return roads.count(std::string(type)) > 0; }};
  std::set<std::string> with_condition;
  for (const DaoMarkEvaluator::ConditionRow& row : DaoMarkEvaluator::condition_rows()) with_condition.emplace(row.id);
  Faults faults;
  for (const Json& node : DaoMarkDefinitions::NODES()) {
    const std::string id = json::get_string(node, "id");
    // A counter anchor lights its mark by the counter alone.
    if (!with_condition.count(id)) {
      if (json::object_ref(node, "counter_anchor").empty()) faults.add("mark", id, "neither a condition nor a counter anchor");
      continue;
    }
    const bool holds = DaoMarkEvaluator::condition_can_hold(id, oracle);
    if (!holds && !listed_in(BARRED_BY_RULE, id)) faults.add("mark", id, "its condition can never hold");
    if (holds && listed_in(BARRED_BY_RULE, id)) faults.add("BARRED_BY_RULE", id, "its condition can hold now");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
