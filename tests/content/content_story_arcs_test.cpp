// The fixed cards of the heaven-chosen, loose-cultivator and sect-war arcs,
// read from the scheduler's own tables, against the shipped content: every
// card exists where the finder of its realm looks, no source draws it
// unnamed, and every tag a row waits for can be gained.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "content/content_granted.h"
#include "content/shipped_pool.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/realm_lookup.h"

namespace xianlu {
namespace {

using namespace content_check;
using S = EventScheduler;

struct FixedCard {
  std::string id;
  int realm;
  std::string require_tag;
  const char* table;
};

std::vector<FixedCard> fixed_cards() {
  std::vector<FixedCard> out;
  for (std::string_view id : S::QI_TIANJIAO_BEAT_IDS) out.push_back({std::string(id), 1, "", "QI_TIANJIAO_BEAT_IDS"});
  for (const auto& row : S::TIANJIAO_ARC_IDS)
    out.push_back({std::string(row.id), row.realm, std::string(row.require_tag), "TIANJIAO_ARC_IDS"});
  const auto add_list = [&](const auto& rows, int realm, const char* table) {
    for (const S::ArcRow& row : rows) out.push_back({std::string(row.id), realm, std::string(row.require_tag), table});
  };
  add_list(S::SANXIU_QI_ARC_IDS, 1, "SANXIU_QI_ARC_IDS");
  add_list(S::SANXIU_FD_ARC_IDS, 2, "SANXIU_FD_ARC_IDS");
  add_list(S::SANXIU_GC_ARC_IDS, 3, "SANXIU_GC_ARC_IDS");
  add_list(S::SANXIU_YS_ARC_IDS, 4, "SANXIU_YS_ARC_IDS");
  add_list(S::SECT_WAR_ARC_RIGHTEOUS, 4, "SECT_WAR_ARC_RIGHTEOUS");
  add_list(S::SECT_WAR_ARC_DEMONIC, 4, "SECT_WAR_ARC_DEMONIC");
  return out;
}

// Pools the scheduler only looks into by id. Any other pool is drawn by some
// source without naming the card (the regular pools, the sect and line
// pools; the foundation's home lanes take any ".open" card), so an arc card
// there could come out of turn, or twice.
bool find_only_pool(std::string_view name, std::string_view id) {
  for (const auto& lane : S::FD_HOME_LANE_ORIGIN)
    if (lane.pool == name) return false;
  if (name.ends_with("_tag_followup")) return !is_tag_followup_id(id);
  for (std::string_view suffix : {"_tianjiao", "_tianjiao_arc", "_sanxiu", "_sect_war"})
    if (name.ends_with(suffix)) return true;
  return false;
}

bool grants_possession(const Json& event, std::string_view name) {
  auto in_list = [&](const Json& list) {
    for (const Json& e : list)
      if (json::get_string(e, "type") == "possession_gain" && json::get_string(e, "name") == name) return true;
    return false;
  };
  if (in_list(json::array_ref(event, "effects"))) return true;
  for (const Json& c : json::array_ref(event, "choices"))
    if (in_list(json::array_ref(c, "effects"))) return true;
  return false;
}

class ContentStoryArcs : public ShippedPoolTest {
 protected:
  // The tags a card of realm `realm` and the cards its options chain into can grant.
  static void grants_along(int realm, const std::string& id, std::map<std::string, std::string>& granted,
                           std::set<std::string>& seen) {
    if (!seen.insert(id).second) return;
    const Json card = find_realm_event_by_id(pool(), realm, id);
    collect_granted_tags(card, id, granted);
    for (const Json& c : json::array_ref(card, "choices")) {
      const std::string next = json::get_string(c, "chain_next");
      if (!next.empty()) grants_along(realm, next, granted, seen);
    }
  }
};

TEST_F(ContentStoryArcs, EveryFixedCardIsFoundByItsRealmsFinderAndDrawnByNoOtherSource) {
  Faults faults;
  const auto check_home = [&](const std::string& id, const char* table) {
    for (const auto& [name, events] : all_pools(pool()))
      for (const Json& e : *events)
        if (json::get_string(e, "id") == id && !find_only_pool(name, id))
          faults.add(table, id, "stands in pool " + name + ", which another source draws without naming it");
  };
  for (const FixedCard& card : fixed_cards()) {
    const Json found = find_realm_event_by_id(pool(), card.realm, card.id);
    if (found.empty()) {
      faults.add(card.table, card.id, "not found by the finder of realm " + std::to_string(card.realm));
      continue;
    }
    check_home(card.id, card.table);
  }
  // The opening beat is drawn as a skin of its family: the base and its ".vN" skins, found by the qi finder.
  const std::string base(S::QI_TIANJIAO_BEAT_IDS[0]);
  const Json family = OriginBeats::_beat_family_candidates(base, OriginBeats::beat_finder(pool(), "qi"));
  if (family.size() < 2) faults.add("QI_TIANJIAO_BEAT_IDS", base, std::to_string(family.size()) + " skin(s), 2 wanted");
  std::set<std::string> members;
  for (const Json& skin : family) {
    members.insert(json::get_string(skin, "id"));
    if (json::get_string(skin, "id") != base) check_home(json::get_string(skin, "id"), "QI_TIANJIAO_BEAT_IDS");
  }
  // A skin past a gap in the numbering is never drawn.
  for (const auto& [name, events] : all_pools(pool()))
    for (const Json& e : *events) {
      const std::string id = json::get_string(e, "id");
      if (id.starts_with(base + ".v") && !members.count(id))
        faults.add("QI_TIANJIAO_BEAT_IDS", id, "a skin the family walk never reaches");
    }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentStoryArcs, EveryTagTheArcsWaitForCanBeGained) {
  const std::map<std::string, std::string> granted = granted_tags();
  Faults faults;
  for (const FixedCard& card : fixed_cards())
    if (!card.require_tag.empty() && !granted.count(card.require_tag))
      faults.add(card.table, card.id, "waits for " + q(card.require_tag) + ", which no card grants");
  // The tags that open the loose cultivator's later realms, and one sect standing that enlists for the war.
  for (const char* tag : {"小有凶名", "凶名赫赫"})
    if (!granted.count(tag)) faults.add("loose-cultivator gate", tag, "no card grants it");
  bool enlists = false;
  for (std::string_view tag : S::SECT_WAR_ENLIST_TAGS) enlists = enlists || granted.count(std::string(tag));
  if (!enlists) faults.add("SECT_WAR_ENLIST_TAGS", "-", "no card grants any of them");
  // The map fragment that raises the foundation's open rate is handed out by some card.
  bool fragment = false;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) fragment = fragment || grants_possession(e, "残破舆图");
  if (!fragment) faults.add("loose-cultivator rate", "残破舆图", "no card hands it over");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A list row whose tag is missing when the walk reaches it is passed over for
// good, so the tag must be within reach before it: granted by an earlier row of
// the list (or a card it chains into), or by a lower realm's list. The two war
// lists share one position, so either list's earlier rows count.
TEST_F(ContentStoryArcs, AListRowsTagIsGrantedByTheRowsBeforeIt) {
  Faults faults;
  const auto walk = [&](const std::vector<std::pair<const S::ArcRow*, int>>& rows, const char* table,
                        std::map<std::string, std::string>& before) {
    for (const auto& [row, realm] : rows) {
      if (!row->require_tag.empty() && !before.count(std::string(row->require_tag)))
        faults.add(table, row->id, "waits for " + q(row->require_tag) + ", which no earlier row can grant");
      std::set<std::string> seen;
      grants_along(realm, std::string(row->id), before, seen);
    }
  };
  std::map<std::string, std::string> loose;
  const auto rows_of = [](const auto& list, int realm) {
    std::vector<std::pair<const S::ArcRow*, int>> out;
    for (const S::ArcRow& row : list) out.emplace_back(&row, realm);
    return out;
  };
  walk(rows_of(S::SANXIU_QI_ARC_IDS, 1), "SANXIU_QI_ARC_IDS", loose);
  walk(rows_of(S::SANXIU_FD_ARC_IDS, 2), "SANXIU_FD_ARC_IDS", loose);
  walk(rows_of(S::SANXIU_GC_ARC_IDS, 3), "SANXIU_GC_ARC_IDS", loose);
  walk(rows_of(S::SANXIU_YS_ARC_IDS, 4), "SANXIU_YS_ARC_IDS", loose);
  std::map<std::string, std::string> war;
  for (std::size_t i = 0; i < S::SECT_WAR_ARC_RIGHTEOUS.size(); ++i) {
    std::map<std::string, std::string> righteous = war, demonic = war;
    walk({{&S::SECT_WAR_ARC_RIGHTEOUS[i], 4}}, "SECT_WAR_ARC_RIGHTEOUS", righteous);
    walk({{&S::SECT_WAR_ARC_DEMONIC[i], 4}}, "SECT_WAR_ARC_DEMONIC", demonic);
    war.insert(righteous.begin(), righteous.end());
    war.insert(demonic.begin(), demonic.end());
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
