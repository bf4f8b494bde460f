// The demon path's content: the filler, warnings and death cards are whole,
// and every fixed lure id the scheduler names lives where its finder looks
// and in no regular pool.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "event/scheduler/event_scheduler.h"

namespace xianlu {
namespace {

using namespace content_check;

// Checks the demon path's content from two sides: the filler, warnings, death cards and drift
// notice are read as plain JSON, while the lure and chain tests build an EventPool and look at
// where the cards landed. read_demon_file passes on the parsed value without the read status, so
// the tests that use it rest on required fields and minimum counts. Each test gathers its findings
// in a Faults list and asserts once at the end, so a single run shows them together.
Json read_demon_file(const char* rel) { return ContentDir::read_json(rel).value; }

TEST(ContentDemon, TheFillerIsWholeAndSpeaksWhereverThePathCanBeHeld) {
  const Json root = read_demon_file(EventScheduler::DEMON_FILLER_PATH);
  const Json& events = json::array_ref(root, "events");
  Faults faults;
  std::map<std::string, int> per_stage;
  std::set<std::string> ids;
  // Holds pointers into root for the comparison after the loop, so root has to outlive it and stay
  // unchanged.
  std::vector<const Json*> all;
  // Gathered from the realm and talent files before the loop, since a filler's gate tag may be
  // granted by an event in another file.
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) collect_granted_tags(e, f.name, granted);
  for (const Json& e : events) {
    if (!e.is_object()) {
      faults.add("demon_filler.json", "-", "an entry is not an object");
      continue;
    }
    const std::string id = json::get_string(e, "id");
    if (!ids.insert(id).second) faults.add("demon_filler.json", id, "id repeats");
    if (!text::starts_with(id, "event:v19.demon.filler.")) faults.add("demon_filler.json", id, "id outside the filler family");
    const std::string stage = json::get_string(e, "stage");
    if (!is_realm_stage(stage)) faults.add("demon_filler.json", id, "unknown stage " + q(stage));
    // Counts unknown stages too; they are reported above, and only two stages are looked up
    // afterwards.
    ++per_stage[stage];
    // A filler that names no mode counts as silent, so leaving the key out is no fault.
    const std::string mode = json::get_string(e, "mode", "silent");
    if (mode != "silent" && mode != "choice") faults.add("demon_filler.json", id, "mode " + q(mode));
    const std::string origin = json::get_string(e, "origin");
    // The origin is optional: only one that is named has to stand in ALL_ORIGIN_IDS.
    if (!origin.empty() && !in(OriginDefinitions::ALL_ORIGIN_IDS, origin))
      faults.add("demon_filler.json", id, "unknown origin " + q(origin));
    // The one tag spelled out here is let through without a lookup. Any other gate tag must be
    // granted by some loaded event, or the filler would wait for a tag that none of them hands
    // out.
    for (const std::string& t : json::string_list(json::array_ref(e, "requires_tags")))
      if (!granted.count(t) && t != "魔道中人") faults.add("demon_filler.json", id, "gate tag " + q(t) + " nothing grants");
    check_event_shape(e, "demon_filler.json", id, faults);
    check_effects(e, "demon_filler.json", id, faults);
    check_placeholders(e, "demon_filler.json", id, faults);
    all.push_back(&e);
  }
  // Only the nascent-soul and spirit-transformation cards grant the path.
  for (const char* stage : {"nascent_soul", "spirit_transformation"})
    if (per_stage[stage] < 10) faults.add("demon_filler.json", stage, "fewer than 10 fillers");
  for (const NearDuplicate& d : near_duplicates(all))
    faults.add("demon_filler.json", d.first, "reads like " + d.second);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentDemon, WarningsAndDeathCardsAreWhole) {
  Faults faults;
  const Json warnings = read_demon_file(EventScheduler::DEMON_WARNINGS_PATH);
  const Json& texts = json::array_ref(warnings, "texts");
  std::set<std::string> seen;
  // The order of the tests matters: get<std::string>() throws on a non-string, so the type comes
  // first, and the insert comes last so that only non-blank texts enter seen.
  for (const Json& t : texts)
    if (!t.is_string() || text::trim(t.get<std::string>()).empty() || !seen.insert(t.get<std::string>()).second)
      faults.add("demon_warnings.json", "texts", "a blank, repeated or non-text entry");
  if (texts.size() < 4) faults.add("demon_warnings.json", "texts", "fewer than 4 texts");
  const Json deaths = read_demon_file(EventScheduler::DEMON_DEATH_CARDS_PATH);
  const Json& groups = json::object_ref(deaths, "groups");
  // Goes by the scheduler's realm keys and not by the groups in the file, so a group that is
  // missing is noticed; a group under another key isn't looked at.
  for (std::string_view key : EventScheduler::EPILOGUE_REALM_KEYS) {
    const Json& g = json::object_ref(groups, key);
    const std::string where(key);
    if (blank(g, "title")) faults.add("demon_death_cards.json", where, "has no title");
    if (!nonblank_list(g, "texts") || json::array_ref(g, "texts").size() < 2)
      faults.add("demon_death_cards.json", where, "needs two texts, none blank");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentDemon, TheSectDriftNoticeHasTextsAndAResultEachWay) {
  Faults faults;
  const Json root = read_demon_file(EventScheduler::SECT_DRIFT_PATH);
  // Both directions are held to the same rule, so a fault names "up" or "down" as its place.
  for (const char* dir : {"up", "down"}) {
    const Json& g = json::object_ref(root, dir);
    if (!nonblank_list(g, "texts") || json::array_ref(g, "texts").size() < 3)
      faults.add("sect_drift.json", dir, "needs three texts, none blank");
    if (blank(g, "result_text")) faults.add("sect_drift.json", dir, "has no result text");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentDemon, EveryFixedLureIdIsFoundByItsFinderAndInNoRegularPool) {
  // The static reset comes before this test builds its own pool, so that the result doesn't hang
  // on which tests ran earlier.
  EventPool::reset_for_tests();
  EventPool pools;
  pools.initialize();
  struct Fixed {
    const char* id;
    bool fd, gc;  // found by the foundation / golden-core finder
  };
  // Each id is expected from exactly one finder: five from the foundation finder, two from the
  // golden-core one.
  const Fixed fixed[] = {{EventScheduler::DEMON_LURE_FD_EVENT_ID, true, false},
                         {EventScheduler::DEMON_LURE_GC_EVENT_ID, false, true},
                         {EventScheduler::DEMONIC_SECT_LURE_FD_EVENT_ID, true, false},
                         {EventScheduler::DEMONIC_SECT_LURE_GC_EVENT_ID, false, true},
                         {EventScheduler::HANMEN_DEMON_EVENT_ID, true, false},
                         {EventScheduler::RURAL_KNIFE_EVENT_ID, true, false},
                         {EventScheduler::MEDICINE_TOXIC_EVENT_ID, true, false}};
  Faults faults;
  for (const Fixed& f : fixed) {
    // empty() == f.fd holds in both bad cases: an id that should be found is missing (true ==
    // true), or one that should not be there is found (false == false). The next line does the
    // same for realm 3.
    if (pools.find_fd_event_by_id(f.id).empty() == f.fd) faults.add("finder", f.id, f.fd ? "not found in realm 2" : "found in realm 2");
    if (pools.find_gc_event_by_id(f.id).empty() == f.gc) faults.add("finder", f.id, f.gc ? "not found in realm 3" : "found in realm 3");
    for (const auto& [name, events] : all_pools(pools)) {
      // Only pools with "regular" in their name are searched; a lure may stand in other pools
      // without a fault.
      if (name.find("regular") == std::string::npos) continue;
      for (const Json& e : *events)
        if (json::get_string(e, "id") == f.id) faults.add(name, f.id, "stands in a regular pool");
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// What each realm's one-off chain lanes must offer, by the pools the rolls read.
TEST(ContentDemon, EveryRealmHasTheChainCardsItsRollsLookFor) {
  EventPool::reset_for_tests();
  EventPool pools;
  pools.initialize();
  Faults faults;
  // Indexed by realm number, so the order is fixed: realm 3 gives "gc" and thus the pool name
  // "gc_demon_trial".
  const char* keys[] = {"mortal", "qi", "fd", "gc", "ys", "st"};
  for (int realm = 0; realm <= 5; ++realm) {
    const std::string key = keys[realm];
    auto at_least = [&](const std::string& name, std::size_t n) {
      if (pools.pool(name).size() < n) faults.add(name, "-", "fewer than " + std::to_string(n) + " cards");
    };
    at_least(key + "_demon_trial", 3);
    // Realm 0 is asked for demon trials only; calamity, mortal heart and beast lanes are required
    // from realm 1 on.
    if (realm == 0) continue;
    for (const char* lane : {"_calamity", "_mortal_heart"}) at_least(key + lane, 2);
    at_least(key + "_beast", 4);
    // A beast always leaves one of the companions the follow-ups and echoes know.
    for (const Json& e : pools.beast_pool_for(realm)) {
      // Becomes true once any effect of any choice adds a tag listed in BEAST_COMPANION_TAGS, and
      // the || keeps it true through the remaining effects.
      bool companion = false;
      for (const Json& c : json::array_ref(e, "choices"))
        for (const Json& fx : json::array_ref(c, "effects"))
          companion = companion || (json::get_string(fx, "type") == "tag_add" &&
                                    in(EventScheduler::BEAST_COMPANION_TAGS, json::get_string(fx, "tag")));
      if (!companion) faults.add(key + "_beast", json::get_string(e, "id"), "leaves no companion");
    }
    // Gearing cards are required from realm 2 on, so realms 0 and 1 are done here.
    if (realm < 2) continue;
    // Both roles off the demon path in every realm, and the path's own from the nascent soul.
    std::map<std::pair<std::string, bool>, int> roles;
    // Counts by role and by whether the card is addressed to the demon path. A card on the path
    // doesn't help to fill the count for those off it.
    for (const Json& e : pools.gearing_pool_for(realm))
      ++roles[{json::get_string(e, "gearing_role"), EventPool::event_addressed_to_demon(e)}];
    for (const char* role : {"skill", "choice"}) {
      if (roles[{role, false}] < 2) faults.add(key + "_gearing", role, "fewer than 2 cards off the demon path");
      // Realms 4 and 5, "ys" and "st", need at least two cards for each role on either side, so at
      // least eight gearing cards in all.
      if (realm >= 4 && roles[{role, true}] < 2) faults.add(key + "_gearing", role, "fewer than 2 demon-path cards");
    }
  }
  // The rolls arm ids from their lanes only; none may also stand in a pool drawn as a regular card.
  std::set<std::string> chain_ids;
  // A first pass collects the ids of all lanes in all realms before the second looks for them, so
  // a card of one realm's lane is also found in another realm's regular pool.
  for (const auto& [name, events] : all_pools(pools))
    for (const char* lane : {"_demon_trial", "_calamity", "_mortal_heart", "_beast", "_gearing"})
      if (text::ends_with(name, lane))
        for (const Json& e : *events) chain_ids.insert(json::get_string(e, "id"));
  for (const auto& [name, events] : all_pools(pools)) {
    // The mortal_by_stage pools lack "regular" in their names but are searched as well, so they
    // are matched by prefix.
    if (name.find("regular") == std::string::npos && !text::starts_with(name, "mortal_by_stage")) continue;
    for (const Json& e : *events)
      if (chain_ids.count(json::get_string(e, "id"))) faults.add(name, json::get_string(e, "id"), "stands in a regular pool");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
