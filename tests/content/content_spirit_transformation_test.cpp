// The spirit transformation's content: the Dao-rule file with its five sword
// rules, the window lines the phase checks arm by their fixed ids (found by
// the realm's finder, never drawn as regular cards, each line ending within
// four cards), and a tribulation wave for every order from 0.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/content_check.h"
#include "data/tag_table.h"
#include "content/shipped_pool.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using namespace content_check;

// Covers the Dao-rule file, read from disk, and the window lines and tribulation waves, read from
// the pool that the fixture loads. The rule test gathers faults for one report, while the pool
// tests check card by card and name the card that fails. The window test first lists each fixed id
// with the pool it belongs to and then puts the whole list through the same checks. The wave test
// groups the cards by order, so that gaps between the orders show up.
class ContentSpiritTransformation : public content_check::ShippedPoolTest {};

TEST_F(ContentSpiritTransformation, DaoRulesHaveTheirShapeKnownTagsAndTheFiveSwordRules) {
  const char* file = "daoze.json";
  const Json root = ContentDir::read_json(EventScheduler::DAOZE_PATH).value;
  ASSERT_TRUE(root.is_object()) << file << " is not a JSON object";
  const Json rarity_map = ContentDir::read_json(TagTable::TAG_RARITY_MAP_PATH).value;
  const Json descriptions = ContentDir::read_json(TagTable::TAG_DESCRIPTIONS_PATH).value;
  Faults faults;
  // Filled over the whole list, so a name or a tag may be used by one rule only.
  std::set<std::string> names, tags;
  const Json& rules = json::array_ref(root, "daoze");
  if (rules.size() < 12) faults.add(file, "daoze", "holds " + std::to_string(rules.size()) + ", fewer than 12");
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const Json& e = rules[i];
    const std::string where = "daoze[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      faults.add(file, where, "is not an object");
      continue;
    }
    for (const char* key : {"name", "tag", "stat", "rarity", "result_text"})
      if (blank(e, key)) faults.add(file, where, std::string("needs a non-blank text ") + q(key));
    if (!json::find(e, "delta") || !e["delta"].is_number_integer() || e["delta"].get<std::int64_t>() == 0)
      faults.add(file, where, "needs a non-zero whole 'delta'");
    const std::string tag = json::get_string(e, "tag");
    const std::string rarity = json::get_string(e, "rarity");
    if (!names.insert(json::get_string(e, "name")).second) faults.add(file, where, "repeats its name");
    if (!tags.insert(tag).second) faults.add(file, where, "repeats the tag " + q(tag));
    if (!is_rarity(rarity)) faults.add(file, where, "rarity " + q(rarity) + " is not one of the seven");
    if (!is_stat(json::get_string(e, "stat"))) faults.add(file, where, "unknown stat " + q(json::get_string(e, "stat")));
    // The card grants the tag with the rule's rarity; the tag tables must agree.
    if (json::get_string(rarity_map, tag) != rarity)
      faults.add("tag_rarity_map.json", tag, "should hold the rule's rarity " + q(rarity));
    if (blank(descriptions, tag)) faults.add("tag_descriptions.json", tag, "no description for the Dao rule");
  }
  const Json& texts = json::array_ref(root, "texts");
  if (texts.size() < 4) faults.add(file, "texts", "needs at least 4 opening texts");
  for (const Json& t : texts)
    if (!t.is_string() || text::trim(t.get<std::string>()).empty()) faults.add(file, "texts", "holds a blank text");
  // The sword cultivator's pick and the sword Dao mark find each sword rule by its name, granted as its tag.
  for (std::string_view sword : EventScheduler::SWORD_DAOZE_NAMES) {
    bool found = false;
    // The name selects the rule and its tag then decides, so a sword rule that grants a
    // differently named tag is reported as well.
    for (const Json& e : rules)
      if (json::get_string(e, "name") == sword) found = json::get_string(e, "tag") == sword;
    if (!found) faults.add(file, sword, "sword rule missing or its tag differs from its name");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentSpiritTransformation, WindowIdsAreFoundNeverDrawnAndEndWithinFourCards) {
  struct Fixed {
    // An owned string, because some of these ids are read from cards into a local that is gone
    // after each pass of the loop.
    std::string id;
    const char* lane_pool;
  };
  std::vector<Fixed> fixed;
  for (std::string_view id : EventScheduler::ST_FAREWELL_OPEN_IDS) fixed.push_back({std::string(id), "st_farewell"});
  fixed.push_back({EventScheduler::ST_NINGSHEN_OPEN_ID, "st_ningshen"});
  fixed.push_back({EventScheduler::ST_NINGSHEN_FINAL_ID, "st_ningshen"});
  std::size_t omens = 0;
  for (const Json& e : pool().pool("st_omen")) {
    const std::string id = json::get_string(e, "id");
    // Only the first cards of the omen lines are listed; the later ones are covered when the
    // length is measured from the opening.
    if (!text::ends_with(id, ".open")) continue;
    ++omens;
    fixed.push_back({id, "st_omen"});
  }
  EXPECT_GE(omens, 4u) << "omen openings";
  // Every echo is listed, whatever its id ends with, since each is checked as the start of its own
  // line.
  for (const Json& e : pool().pool("st_karma_echo")) fixed.push_back({json::get_string(e, "id"), "st_karma_echo"});
  EXPECT_GE(pool().pool("st_karma_echo").size(), 6u) << "karma echoes";
  for (const Fixed& f : fixed) {
    SCOPED_TRACE(f.id);
    EXPECT_TRUE(in_pool(f.lane_pool, f.id));
    EXPECT_FALSE(pool().find_st_event_by_id(f.id).empty());
    for (const char* regular : {"st_regular", "st_sect"}) EXPECT_FALSE(in_pool(regular, f.id)) << regular;
    // Between one and four cards: a single card gives 1, and a line that runs on to a fifth card
    // fails. The farewells must reach at least 2.
    const int n = line_length(5, f.id);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4);
    // The farewells are lines, not single cards.
    if (f.lane_pool == std::string_view("st_farewell")) { EXPECT_GE(n, 2); }
  }
  // The synthetic cards are built by the scheduler and stand in no list.
  for (const char* id : {EventScheduler::ST_DAOZE_EVENT_ID, EventScheduler::TRIBULATION_ROLL_EVENT_ID})
    EXPECT_TRUE(pool().find_st_event_by_id(id).empty()) << id;
}

TEST_F(ContentSpiritTransformation, EveryWaveOrderFromZeroHasCardsThatMoveTheOdds) {
  // An ordered map, so its first key is the lowest wave order and its last key the highest.
  std::map<std::int64_t, int> by_order;
  for (const Json& e : pool().pool("st_tribulation_wave")) {
    const std::string id = json::get_string(e, "id");
    // A card without an order lands on 99. The loop below then runs up to 99 and fails on the
    // empty orders in between, so the omission cannot go unseen.
    ++by_order[json::get_int(e, "wave_order", 99)];
    bool moves = false, fail_moves = false;
    for (const Json& c : json::array_ref(e, "choices")) {
      moves |= json::get_real(c, "tribulation_delta") != 0.0;
      // A failure delta counts only on a choice that has a check, as a choice without one cannot
      // fail. Either sign will do, here and above.
      fail_moves |= json::has(c, "check") && json::get_real(c, "fail_tribulation_delta") != 0.0;
    }
    EXPECT_TRUE(moves) << id << ": no option moves the tribulation's chance";
    EXPECT_TRUE(fail_moves) << id << ": no checked option moves it on failure";
  }
  // Stops here on an empty pool, because begin() and rbegin() are dereferenced below.
  ASSERT_FALSE(by_order.empty());
  EXPECT_EQ(by_order.begin()->first, 0);
  // Indexing an absent order adds it with a count of 0, so a gap fails. The added keys lie below
  // the highest one, so the end of the loop does not move.
  for (std::int64_t order = 0; order <= by_order.rbegin()->first; ++order) EXPECT_GE(by_order[order], 3) << order;
  // Orders 0, 1 and 2 must exist with three cards each, which makes nine cards the least the pool
  // can hold.
  EXPECT_GE(by_order.rbegin()->first, 2);
}

}  // namespace
}  // namespace xianlu
