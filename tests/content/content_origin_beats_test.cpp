// The origin beats' cards, proved from the code's own id tables: every fixed
// id exists, its finder finds it and no regular pool holds it; every hook
// option exists on its card, kept to the hook's origin; every tag a follow-up waits for can be gained;
// and the herb and incense keys stand only on their origin's cards.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/content_check.h"
#include "core/log.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {
namespace {

using namespace content_check;
using Finder = OriginBeats::BeatFinder;

// Holds the ids, options and tags written in code tables against the cards loaded from the event
// files. SetUpTestSuite fills two function-local statics once for the whole suite: pool() answers
// lookups through the game's own finders, while files() keeps the raw files for walks over cards
// and their choices. EventPool is reset before loading and again after the last test, so its state
// does not carry over between suites. Most tests gather Faults and assert once at the end, so one
// run can name several broken cards.
class ContentOriginBeats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EventPool::reset_for_tests();
    // Lives until this function returns, so its capture covers the loading and not the tests that
    // follow.
    LogCapture quiet;
    pool().initialize();
    files() = load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH);
  }
  static void TearDownTestSuite() { EventPool::reset_for_tests(); }
  static EventPool& pool() {
    static EventPool p;
    return p;
  }
  static std::vector<EventFile>& files() {
    static std::vector<EventFile> f;
    return f;
  }
  // Ids of every regular pool: the realm pools' own lanes and the mortal stages.
  static std::set<std::string> regular_ids() { return regular_pool_ids(pool()); }
  // Checks one fixed id against its finder and the regular pools.
  static void check_fixed(const std::string& id, const Finder& finder, const std::set<std::string>& regular,
                          Faults& out) {
    // The two checks are independent, so one id can be reported both as not found and as standing
    // in a regular pool.
    if (!finder(id)) out.add("code", id, "its finder does not find it");
    if (regular.count(id)) out.add("code", id, "stands in a regular pool, so any draw may show it");
  }
};

TEST_F(ContentOriginBeats, EveryFixedIdExistsWhereItsFinderLooksAndNeverInARegularPool) {
  const std::set<std::string> regular = regular_ids();
  const Finder herb = OriginBeats::beat_finder(pool(), "herb");
  const Finder incense = OriginBeats::beat_finder(pool(), "incense");
  Faults faults;
  for (std::string_view id : EventScheduler::HERB_BREW_EVENT_IDS) check_fixed(std::string(id), herb, regular, faults);
  check_fixed(EventScheduler::HERB_TOXIN_CHAIN_EVENT_ID, herb, regular, faults);
  for (std::string_view id : EventScheduler::HERB_TOXIN_CHAIN_HIGH_EVENT_IDS)
    check_fixed(std::string(id), herb, regular, faults);
  for (const char* id : {EventScheduler::DAOIST_ORDINATION_EVENT_ID, EventScheduler::DAOIST_BREACH_EVENT_ID,
                         EventScheduler::DAOIST_FAME_EVENT_ID, EventScheduler::DAOIST_DEBT_CHAIN_EVENT_ID})
    check_fixed(id, incense, regular, faults);
  // Realm 0 needs the ritual family and the vow; the draw card is asked for from realm 1 upward.
  for (int realm = 0; realm <= 3; ++realm) {
    const std::string key = OriginBeats::realm_key_of(realm);
    // This is the base id of a family, not a card to look up by itself. The family's members are
    // gathered through the incense finder, and each is then checked under its own id.
    const std::string ritual = "event:v19." + key + ".daoist.ritual";
    // A family that is too small does not stop the loop below, which still checks the skins that
    // do exist.
    if (OriginBeats::_beat_family_candidates(ritual, incense).size() < 3)
      faults.add("code", ritual, "the realm's ritual family has fewer than three skins");
    for (const Json& skin : OriginBeats::_beat_family_candidates(ritual, incense))
      check_fixed(json::get_string(skin, "id"), incense, regular, faults);
    check_fixed("event:v19." + key + ".daoist.vow", incense, regular, faults);
    if (realm >= 1) check_fixed("event:v19." + key + ".daoist.draw", incense, regular, faults);
    // The herb pool of the realm holds its heal, black herb and three gathers.
    int heal = 0, black = 0, gather = 0;
    for (const Json& e : pool().herb_pool_for(realm)) {
      const std::string id = json::get_string(e, "id");
      heal += text::contains(id, ".heal");
      black += text::contains(id, ".black");
      // An id holding both ".gather" and ".black" counts only as a black herb, so it cannot help
      // to fill the three gathers.
      gather += text::contains(id, ".gather") && !text::contains(id, ".black");
      // Herb cards come straight from the realm's pool, with no finder involved, so only the
      // regular-pool half of check_fixed is needed.
      if (regular.count(id)) faults.add("code", id, "a herb card in a regular pool");
    }
    if (heal < 1 || black < 1 || gather < 3)
      faults.add("code", "herb pool " + key, "needs a heal, a black herb and three gathers");
  }
  // Each row names the pool its card is looked up in, so the finder is built per row instead of
  // being shared.
  for (const EventScheduler::TagFollowupRow& row : OriginBeats::TAG_FOLLOWUP_TABLE())
    check_fixed(std::string(row.event_id), OriginBeats::beat_finder(pool(), row.pool), regular, faults);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentOriginBeats, EachEchoKindHasItsCardsAcrossTheRealms) {
  for (const char* kind : {"spouse", "qiling", "beast"}) {
    // The empty PlayedIds means no card is held back as already played, so the count reflects the
    // content itself.
    const EventList at_top = pool().available_echo_events(kind, 5, PlayedIds{});
    EXPECT_GE(at_top.size(), 4u) << kind;
    // Four cards are required at realm 5 but only one at realm 1, so a kind may gain cards as the
    // realms rise.
    EXPECT_FALSE(pool().available_echo_events(kind, 1, PlayedIds{}).empty()) << kind << " from the qi realm";
  }
}

TEST_F(ContentOriginBeats, EveryHookOptionExistsOnItsCardAndTheCardKeepsToItsOrigin) {
  // A hook moves one origin's ledger, so its card must be shown to that origin alone.
  const std::map<std::string, std::string> family_origin = {{"herb", "medicine_child"},
                                                            {"daoist", "daoist_disciple"},
                                                            {"resolve", "hanmen"},
                                                            {"cangzhuo_win", "sect_heaven_chosen"},
                                                            {"cangzhuo_hide", "sect_heaven_chosen"}};
  Faults faults;
  for (const auto& [family, table] : EventSettlement::origin_hook_tables().items()) {
    // An unknown family is reported but not skipped: its cards must still exist and carry their
    // options, and only the origin check is left out.
    if (!family_origin.count(family)) faults.add(family, "table", "a hook family without a known origin");
    for (const auto& [card_id, options] : table.items()) {
      // The tables give only a card id and not where the card lives, so the lookup tries the
      // mortal events, then the incense events, then realms 1 to 5, and stops at the first hit.
      Json card = pool().find_mortal_event_by_id(card_id);
      if (card.empty()) card = pool().find_incense_event_by_id(card_id);
      for (int realm = 1; card.empty() && realm <= 5; ++realm) card = find_realm_event_by_id(pool(), realm, card_id);
      if (card.empty()) {
        faults.add(family, card_id, "the hook table names a card that does not exist");
        // Without a card there is no gate or choice list to compare, and going on would only add
        // faults that follow from this one.
        continue;
      }
      // The gate is one origin, written alone or as a list of one.
      const auto origin = family_origin.find(family);
      const Json* gate = json::find(card, "origin");
      // Unwraps a list of one into its single value. A list of two stays an array and a missing
      // gate becomes null; neither is a string, so the test below reports both.
      const Json only = gate && gate->is_array() && gate->size() == 1 ? (*gate)[0] : gate ? *gate : Json();
      if (origin != family_origin.end() && !(only.is_string() && only.get<std::string>() == origin->second))
        faults.add(family, card_id, "is not kept to the origin " + q(origin->second));
      std::set<std::string> ids;
      for (const Json& c : json::array_ref(card, "choices")) ids.insert(json::get_string(c, "id"));
      // Runs from table to card only: an option on the card that has no hook is not a fault.
      for (const auto& [option_id, ops] : options.items())
        if (!ids.count(option_id)) faults.add(family, card_id, "has no option " + q(option_id));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentOriginBeats, EveryTagAFollowUpWaitsForCanBeGained) {
  // The demon stain tags are seeded as gained, so a follow-up waiting for one needs no card that
  // grants it.
  std::set<std::string> granted(GameState::DEMON_STAIN_TAGS.begin(), GameState::DEMON_STAIN_TAGS.end());
  // A tag counts as gained if any choice adds it, on success or on failure. Whether the player can
  // reach that choice is not examined.
  for (const EventFile& f : files())
    for (const Json& e : events_of(f))
      for (const Json& c : json::array_ref(e, "choices"))
        for (const char* list : {"effects", "fail_effects"})
          for (const Json& effect : json::array_ref(c, list))
            if (json::get_string(effect, "type") == "tag_add") granted.insert(json::get_string(effect, "tag"));
  Faults faults;
  for (const EventScheduler::TagFollowupRow& row : OriginBeats::TAG_FOLLOWUP_TABLE())
    if (!granted.count(std::string(row.tag))) faults.add("code", std::string(row.event_id), q(std::string(row.tag)) + " is granted by nothing");
  // The loop above covers only tags in the follow-up table, so these two echo tags are named by
  // hand.
  for (const char* echo_tag : {"道侣同修", "血祭古宝"})
    if (!granted.count(echo_tag)) faults.add("code", "echo", q(echo_tag) + " is granted by nothing");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentOriginBeats, HerbAndIncenseKeysStandOnlyOnTheirOriginsCards) {
  // The keys are looked up on a card's choices, while the origin is read from the card itself.
  struct Family {
    const char* origin;
    std::vector<const char*> keys;
  };
  const Family families[] = {
      {"medicine_child", {"herb_recipe", "herb_gain", "toxin_gain", "toxin_clear"}},
      {"daoist_disciple",
       {"ordination", "ordination_change", "talisman_draw", "incense_gain", "neglect_gain", "incense_clear",
        "incense_spend", "neglect_relieve"}},
  };
  Faults faults;
  // A key on a card with no "origin" field is a fault at once; where the field exists,
  // matches_origin must accept the family's origin. A choice with several such keys is reported
  // once for each.
  for (const EventFile& f : files())
    for (const Json& e : events_of(f))
      for (const Json& c : json::array_ref(e, "choices"))
        for (const Family& family : families)
          for (const char* key : family.keys)
            if (json::has(c, key) && (!json::has(e, "origin") || !EventPool::matches_origin(e, family.origin)))
              faults.add(f.name, json::get_string(e, "id"), q(key) + " on a card not only for " + q(family.origin));
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
