// Everything the rules can give has a road in the shipped content: every tag
// a rule reads is granted by some effect or by the code, every ending type of
// the gallery is produced by some path, and every Dao mark's condition can
// hold. What cannot be resolved here stands in the tables below, with the
// code that builds it or the rule that bars it.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "content/content_granted.h"
#include "data/origin_definitions.h"
#include "dao_marks/dao_mark_conditions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "endings/ending_taxonomy.h"
#include "progression/fulfillment_tier_definitions.h"
#include "endings/ending_judge.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_review.h"
#include "endings/late_game_trigger_endings.h"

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

// The realm a card's stage stands in; -1 for a stage that names none.
int realm_of_stage(std::string_view stage) {
  constexpr std::array<std::pair<std::string_view, int>, 9> STAGES = {{{"mortal", 0}, {"youth", 0}, {"mid", 0}, {"old", 0},
      {"qi", 1}, {"foundation", 2}, {"golden_core", 3}, {"nascent_soul", 4}, {"spirit_transformation", 5}}};
  for (const auto& [s, realm] : STAGES)
    if (s == stage) return realm;
  return -1;
}

// A gate that reads tags on a card of one realm: every tag, or any one of them.
struct RealmGate {
  std::string where;
  int realm = 0;
  bool any = false;
  std::vector<std::string> tags;
};

// The card and option gates of the realm files, the talent file and the theme
// trees, each at the realm of its card (a tree card without a stage at its tree's).
std::vector<RealmGate> realm_gates() {
  std::vector<RealmGate> gates;
  // The spirit roots' flavour lines read a card's "requires_tags" as any one of them.
  const auto read = [&](const Json& e, const std::string& where, int realm, bool requires_any = false) {
    if (realm < 0) return;
    const auto add = [&](const Json& list, bool any, const std::string& at) {
      const std::vector<std::string> tags = json::string_list(list);
      if (tags.empty()) return;
      if (any) gates.push_back(RealmGate{at, realm, true, tags});
      else
        for (const std::string& t : tags) gates.push_back(RealmGate{at, realm, false, {t}});
    };
    add(json::array_ref(e, "requires_tags"), requires_any, where);
    add(json::array_ref(e, "require_tags"), false, where);
    add(json::array_ref(e, "any_tags"), true, where);
    const Json& choices = json::array_ref(e, "choices");
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const std::string at = where + " option " + std::to_string(i + 1);
      add(json::array_ref(choices[i], "require_tags"), false, at);
      add(json::array_ref(choices[i], "any_tags"), true, at);
    }
  };
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH)) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      read(events[i], f.name + " " + label_of(events[i], i), realm_of_stage(json::get_string(events[i], "stage")),
           text::ends_with(f.name, "_flavor.json"));
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "theme_tree_") || !text::ends_with(name, ".json")) continue;
    const Json root = ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value;
    const std::string tree_stage = json::get_string(json::object_ref(root, "tree"), "realm");
    const Json& events = json::array_ref(root, "events");
    for (std::size_t i = 0; i < events.size(); ++i)
      read(events[i], name + " " + label_of(events[i], i),
           realm_of_stage(json::get_string(events[i], "stage", tree_stage)));
  }
  return gates;
}

// Tag -> the lowest realm at which a card grants it; what the code or a
// catalogue grants counts from birth.
std::map<std::string, int> lowest_grant_realms() {
  std::map<std::string, int> lowest;
  const auto from_card = [&](const Json& e, int realm) {
    if (realm < 0) return;
    std::map<std::string, std::string> tags;
    collect_granted_tags(e, "", tags);
    for (const auto& [tag, source] : tags) {
      auto [it, fresh] = lowest.emplace(tag, realm);
      if (!fresh) it->second = std::min(it->second, realm);
    }
  };
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) from_card(e, realm_of_stage(json::get_string(e, "stage")));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "theme_tree_") || !text::ends_with(name, ".json")) continue;
    const Json root = ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value;
    const std::string tree_stage = json::get_string(json::object_ref(root, "tree"), "realm");
    for (const Json& e : json::array_ref(root, "events"))
      from_card(e, realm_of_stage(json::get_string(e, "stage", tree_stage)));
  }
  for (const auto& [tag, source] : granted_beside_cards()) lowest[tag] = 0;
  return lowest;
}

// Gates that read a tag no road grants by their realm: a tag first granted in
// a higher realm can never be held when the gate is asked. Tags granted by
// nothing at all are the other check's to report.
std::vector<std::string> realm_order_faults(const std::vector<RealmGate>& gates, const std::map<std::string, int>& lowest) {
  std::vector<std::string> faults;
  for (const RealmGate& g : gates) {
    int earliest = std::numeric_limits<int>::max();
    bool known = false;
    for (const std::string& t : g.tags)
      if (const auto it = lowest.find(t); it != lowest.end()) {
        known = true;
        earliest = g.any ? std::min(earliest, it->second) : it->second;
      }
    if (known && earliest > g.realm)
      faults.push_back(g.where + " at realm " + std::to_string(g.realm) + " reads " + text::join(g.tags, "、") +
                       ", first granted at realm " + std::to_string(earliest));
  }
  return faults;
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

TEST(ContentReachability, EveryGateReadsATagSomeRoadGrantsByItsRealm) {
  const std::vector<std::string> faults = realm_order_faults(realm_gates(), lowest_grant_realms());
  EXPECT_TRUE(faults.empty()) << text::join(faults, "\n");
}

TEST(ContentReachability, TheRealmOrderFindsAGateThatAsksTooEarly) {
  const std::map<std::string, int> lowest = {{"元婴所得", 4}, {"生来便有", 0}, {"筑基所得", 2}};
  const std::vector<RealmGate> gates = {
      {"a qi card", 1, false, {"元婴所得"}},                // too early
      {"a qi option", 1, true, {"元婴所得", "生来便有"}},  // one of them is there
      {"a foundation card", 2, false, {"筑基所得"}},        // the same realm
      {"a nascent card", 4, false, {"无人授予"}},           // granted by nothing: another check's
  };
  const std::vector<std::string> faults = realm_order_faults(gates, lowest);
  ASSERT_EQ(faults.size(), 1u) << text::join(faults, "\n");
  EXPECT_EQ(faults[0], "a qi card at realm 1 reads 元婴所得, first granted at realm 4");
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
