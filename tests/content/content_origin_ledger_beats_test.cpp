// The cards of the poor family, exile, clan, royal, rural and heaven-chosen
// beats, read from the scheduler's own id tables: every fixed id and every
// family is found by the finder that names it and stands in no regular pool;
// the tags those beats wait for can be gained; and ledger keys stand only on
// their own origin's cards.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/content_check.h"
#include "core/format.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/settlement/event_settlement.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using namespace content_check;
using S = EventScheduler;

class ContentOriginLedgerBeats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EventPool::reset_for_tests();
    pool().initialize();
  }
  static void TearDownTestSuite() { EventPool::reset_for_tests(); }
  static EventPool& pool() {
    static EventPool p;
    return p;
  }
  // Ids of every pool a card is drawn from without being named.
  static std::set<std::string> regular_ids() { return regular_pool_ids(pool()); }
};

struct Family {
  std::string base;
  std::string finder;
  int skins;  // members the family must hold at least
};

// Families by realm key, as the beats build their ids.
std::vector<Family> realm_families() {
  std::vector<Family> out;
  auto each = [&](const char* tmpl, int from, int to, int skins) {
    for (int realm = from; realm <= to; ++realm)
      out.push_back({tfmt(tmpl, OriginBeats::realm_key_of(realm)), "incense", skins});
  };
  each("event:v19.%s.hanmen.shame", 0, 3, 2);
  each("event:v19.%s.hanmen.offer", 0, 3, 2);
  each("event:v19.%s.exile.market", 0, 3, 3);
  each("event:v19.%s.clan_branch.account", 0, 2, 1);
  each("event:v19.%s.clan_branch.favor", 0, 2, 1);
  each("event:v19.%s.rural.echo", 1, 3, 1);
  out.push_back({S::ROYAL_HUNT_SPY_EVENT_ID, "incense", 1});
  out.push_back({S::ROYAL_HUNT_BLADE_EVENT_ID, "incense", 1});
  out.push_back({std::string(EventSettlement::ROYAL_PRESS_EVENT_ID), "incense", 1});
  return out;
}

// Single cards with the finder the beat looks them up with.
std::vector<std::pair<std::string, std::string>> fixed_cards() {
  std::vector<std::pair<std::string, std::string>> out = {
      {S::HANMEN_YUJU_EVENT_ID, "incense"},     {S::HANMEN_CLOSE_HIGH_EVENT_ID, "ys"},
      {S::HANMEN_CLOSE_LOW_EVENT_ID, "ys"},     {S::HANMEN_COLLECT_EVENT_ID, "incense"},
      {S::CLAN_PRESSURE_EVENT_ID, "incense"},   {S::ROYAL_OBLIGATION_EVENT_ID, "incense"},
      {S::ROYAL_BLOOD_EVENT_ID, "qi"},          {S::ROYAL_MARCH_EVENT_ID, "gc"},
      {S::ROYAL_OPEN_EVENT_ID, "fd"},           {S::RURAL_KNIFE_ECHO_EVENT_ID, "incense"},
      {std::string(S::RURAL_OMEN_EVENT_IDS[0]), "incense"}, {std::string(S::RURAL_OMEN_EVENT_IDS[1]), "incense"},
      {std::string(S::RURAL_OMEN_EVENT_IDS[2]), "ys"},      {std::string(S::RURAL_OMEN_EVENT_IDS[3]), "st"},
      {std::string(S::RURAL_HIGH_ECHO_EVENT_IDS[0]), "ys"}, {std::string(S::RURAL_HIGH_ECHO_EVENT_IDS[1]), "st"},
      {S::CANGZHUO_DOUBT_EVENT_ID, "fd"}};
  for (std::string_view id : S::HUNT_AMBIENT_IDS) out.emplace_back(std::string(id), "incense");
  return out;
}

TEST_F(ContentOriginLedgerBeats, EveryNamedCardIsFoundByItsFinderAndNeverDrawnAsARegularCard) {
  const std::set<std::string> regular = regular_ids();
  Faults faults;
  auto check = [&](const std::string& id, const Json& found, const std::string& finder) {
    if (found.empty()) faults.add("finder " + finder, id, "not found");
    else if (regular.count(id)) faults.add("regular pool", id, "is drawn without being named");
  };
  for (const auto& [id, finder] : fixed_cards())
    check(id, or_empty(OriginBeats::beat_finder(pool(), finder)(id)), finder);
  for (const Family& f : realm_families()) {
    const Json family = OriginBeats::_beat_family_candidates(f.base, OriginBeats::beat_finder(pool(), f.finder));
    if (static_cast<int>(family.size()) < f.skins)
      faults.add("family", f.base, std::to_string(family.size()) + " of " + std::to_string(f.skins) + " skins");
    for (const Json& member : family) check(json::get_string(member, "id"), member, f.finder);
  }
  for (int realm = 1; realm <= 3; ++realm) {
    const EventList doom = pool().exile_doom_events_for_realm(realm, PlayedIds{}, "exile_people");
    if (doom.size() < 2) faults.add("exile doom", "realm " + std::to_string(realm), "fewer than two doom cards");
    for (const Json* e : doom) check(json::get_string(*e, "id"), *e, "exile doom");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentOriginLedgerBeats, TagsTheBeatsWaitForCanBeGained) {
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) collect_granted_tags(e, f.name, granted);
  // The seal's hiding, the awakened blood and the restoration's march come
  // from cards; the ledgers add their own markers (傲骨, 黑市污点, 族债未偿, 故土成灰).
  for (const char* tag : {"藏印", "王血初醒", "复国征程", "复国诱惑", "血债缠身", "荒边立寨"})
    EXPECT_TRUE(granted.count(tag)) << tag << " is granted by no card";
}

TEST_F(ContentOriginLedgerBeats, LedgerKeysStandOnlyOnTheirOwnOriginsCards) {
  // Option key prefix -> the origin whose ledger it moves.
  const std::pair<std::string_view, std::string_view> owners[] = {
      {"resolve_", "hanmen"},         {"black_market_", "exile_people"}, {"stain_clear", "exile_people"},
      {"clan_", "clan_branch"},       {"royal_", "royal_orphan"},        {"homeland_", "rural"},
      {"cangzhuo_", "sect_heaven_chosen"}};
  Faults faults;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH)) {
    if (f.kind != FileKind::realm) continue;
    for (const Json& e : events_of(f)) {
      const Json* origin = json::find(e, "origin");
      std::vector<std::string> origins;
      if (origin && origin->is_string()) origins.push_back(origin->get<std::string>());
      else if (origin) origins = json::string_list(*origin);
      for (const Json& c : json::array_ref(e, "choices")) {
        if (!c.is_object()) continue;
        for (const auto& [key, value] : c.items()) {
          (void)value;
          for (const auto& [prefix, owner] : owners) {
            if (!key.starts_with(prefix)) continue;
            if (origins.size() != 1 || origins.front() != owner)
              faults.add(f.name, json::get_string(e, "id"), q(key) + " stands on a card not only for " + q(owner));
          }
        }
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
