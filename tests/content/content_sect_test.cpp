// The sect line's content: every id the code arms exists where its finder
// looks and in no pool a draw could reach first; the trio and the second
// offer carry what they need; every companion variant has its opening and a
// line that ends with the companion kept or lost; the Dao-title file is whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content.h"
#include "content/content_check.h"
#include "content/shipped_pool.h"
#include "data/sect_definitions.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Checks the sect line in the shipped pool that the fixture loads: ids taken from the scheduler's
// constants are looked up with the realm finders and then sought in the named pools. Companion
// lines are walked from card to card by "chain_next", and other tests scan the choices' effects
// for the tags they grant or remove. The roll and Dao-title tests read the content files
// themselves instead of the pool. Scans that look for a kind of card also demand a least number of
// them, so a scan that matches nothing fails instead of passing quietly.
class ContentSect : public content_check::ShippedPoolTest {};

TEST_F(ContentSect, EveryArmedIdExistsInItsFindersPoolAndNoRegularOne) {
  // The generic entries and the tianjiao entry must meet the same conditions, so they are put in
  // one list and share the loop.
  std::vector<std::string> qi_ids(EventScheduler::SECT_ENTRY_GENERIC_IDS.begin(),
                                  EventScheduler::SECT_ENTRY_GENERIC_IDS.end());
  qi_ids.push_back(EventScheduler::SECT_ENTRY_EVENT_ID_TIANJIAO);
  for (const std::string& id : qi_ids) {
    EXPECT_FALSE(pool().find_qi_event_by_id(id).empty()) << id;
    EXPECT_TRUE(in_pool("qi_sect", id)) << id;
    EXPECT_FALSE(in_pool("qi_regular", id)) << id;
    // Each entry card opens a short line of its own.
    bool opens_line = false;
    // Held in a local because array_ref hands back a reference into it, which the loop below reads
    // through.
    const Json entry = pool().find_qi_event_by_id(id);
    for (const Json& c : json::array_ref(entry, "choices")) {
      const std::string next = json::get_string(c, "chain_next");
      // One choice is enough, but its next card must be found as well: a "chain_next" that names
      // no card does not count as a line.
      opens_line = opens_line || (!next.empty() && !pool().find_qi_event_by_id(next).empty());
    }
    EXPECT_TRUE(opens_line) << id;
  }
  // The trio and the second offer have pools of their own and are looked for there, not in
  // "qi_sect" with the entry cards.
  EXPECT_TRUE(in_pool("qi_sect_trio", EventScheduler::SECT_TRIO_EVENT_ID));
  EXPECT_TRUE(in_pool("qi_sect_open", EventScheduler::SECT_SECOND_CHANCE_EVENT_ID));
  for (std::string_view id : EventScheduler::FD_SECT_APPOINTMENT_HEAD_IDS) {
    EXPECT_FALSE(pool().find_fd_event_by_id(id).empty()) << id;
    EXPECT_FALSE(in_pool("fd_regular", id)) << id;
  }
  for (const char* id : {EventScheduler::FD_LAST_STAND_PROMPT_ID, EventScheduler::FD_TIANJIAO_FAME_OPEN_ID}) {
    EXPECT_FALSE(pool().find_fd_event_by_id(id).empty()) << id;
    EXPECT_FALSE(in_pool("fd_regular", id)) << id;
  }
  // The fame opening is also bound to its own pool; for the last stand prompt it is enough that
  // the finder knows it and the regular pool does not.
  EXPECT_TRUE(in_pool("fd_tianjiao", EventScheduler::FD_TIANJIAO_FAME_OPEN_ID));
  EXPECT_FALSE(pool().find_gc_event_by_id(EventScheduler::GC_SECT_POACH_OPEN_ID).empty());
  EXPECT_FALSE(in_pool("gc_regular", EventScheduler::GC_SECT_POACH_OPEN_ID));
  EXPECT_GE(pool().pool("spouse_echo").size(), 8u);
}

TEST_F(ContentSect, TheTrioNamesItsThreeSectsAndTheSecondOfferWaitsForARefusal) {
  const Json trio = pool().find_qi_event_by_id(EventScheduler::SECT_TRIO_EVENT_ID);
  // The whole card is turned into text, so a token may stand in the body, in a choice or in a
  // result. Each of the three sects needs both its name and its alignment word.
  const std::string text = trio.dump();
  for (const char* token : {"{sect_name_1}", "{sect_name_2}", "{sect_name_3}", "{sect_align_word_1}",
                            "{sect_align_word_2}", "{sect_align_word_3}"})
    EXPECT_NE(text.find(token), std::string::npos) << token;
  std::vector<std::string> ids;
  for (const Json& c : json::array_ref(trio, "choices")) ids.push_back(json::get_string(c, "id"));
  for (const char* id : {"join_a", "join_b", "join_c"})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // With the three joins found above, a total of four leaves room for exactly one more choice.
  EXPECT_EQ(ids.size(), 4u) << "three joins and a refusal";
  const Json second = pool().find_qi_event_by_id(EventScheduler::SECT_SECOND_CHANCE_EVENT_ID);
  const std::vector<std::string> needs = json::string_list(json::array_ref(second, "requires_tags"));
  EXPECT_NE(std::find(needs.begin(), needs.end(), "散修"), needs.end()) << "only a refuser can draw it";
  for (const Json& e : pool().pool("qi_sect_open")) {
    bool join = false;
    bool other = false;
    // The conditional picks which flag to set: the id "join" sets the first, and every other id
    // sets the second. A card that offers nothing but joining fails, and so does one that cannot
    // be joined.
    for (const Json& c : json::array_ref(e, "choices")) (json::get_string(c, "id") == "join" ? join : other) = true;
    EXPECT_TRUE(join && other) << json::get_string(e, "id");
  }
}

TEST_F(ContentSect, EveryCompanionVariantOpensAndEndsKeptOrLost) {
  const Json& variants = pool().spouse_variants();
  ASSERT_GE(variants.size(), 3u);
  for (const Json& v : variants) {
    const std::string id = json::get_string(v, "id");
    // The opening's id is put together from the variant's id, so renaming a variant without
    // renaming its cards fails here.
    const std::string open = std::string(EventScheduler::FD_SPOUSE_OPEN_PREFIX) + id + ".open";
    const Json first = pool().find_fd_event_by_id(open);
    ASSERT_FALSE(first.empty()) << open;
    // Walk the line and collect the tags it can hand out.
    std::vector<std::string> todo{open}, seen, tags;
    // A walk with an explicit stack that takes every branch, not just one path through the line.
    while (!todo.empty()) {
      const std::string at = todo.back();
      todo.pop_back();
      // Two choices may lead to the same card, which is then pushed twice, and a line may lead
      // back to itself. Skipping cards already seen handles both and makes the walk end.
      if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
      seen.push_back(at);
      const Json e = pool().find_fd_event_by_id(at);
      // A "chain_next" that leads to no card stops the whole test here; the variants after it are
      // not walked.
      ASSERT_FALSE(e.empty()) << at;
      for (const Json& c : json::array_ref(e, "choices")) {
        const std::string next = json::get_string(c, "chain_next");
        if (!next.empty()) todo.push_back(next);
        for (const Json& eff : json::array_ref(c, "effects")) tags.push_back(json::get_string(eff, "tag"));
      }
    }
    // The tags of all branches are pooled, so both endings must be somewhere on the line, not on
    // each path. An effect without a tag matches neither name.
    EXPECT_NE(std::find(tags.begin(), tags.end(), "道侣同修"), tags.end()) << id;
    EXPECT_NE(std::find(tags.begin(), tags.end(), "永失道侣"), tags.end()) << id;
  }
}

// A card that weds a companion of its own, outside the spouse line, would
// give a life a second one while the first lives.
TEST_F(ContentSect, ACardThatWedsACompanionIsClosedToALifeThatHasOne) {
  std::size_t weds = 0;
  for (const char* name : {"qi_regular", "fd_regular", "gc_regular", "ys_regular", "st_regular"}) {
    for (const Json& e : pool().pool(name)) {
      bool wed = false;
      // A single wedding answer makes the card a wedding card, since the player may choose it; the
      // exclusion is then asked of the card as a whole.
      for (const Json& c : json::array_ref(e, "choices"))
        for (const Json& eff : json::array_ref(c, "effects")) wed = wed || json::get_string(eff, "tag") == "道侣同修";
      if (!wed) continue;
      ++weds;
      const std::vector<std::string> closed = json::string_list(json::array_ref(e, "exclude_tags"));
      EXPECT_NE(std::find(closed.begin(), closed.end(), "道侣同修"), closed.end()) << json::get_string(e, "id");
    }
  }
  EXPECT_GE(weds, 1u) << "the marriage writ weds one";
}

// A card closed to every rank of a sect is meant for a life outside one; a
// disciple who won the ring holds the sect's name and no rank, so such a card
// is closed to the roll itself. Walking out of the demon sect takes the roll.
TEST_F(ContentSect, ACardClosedToEveryRankIsClosedToTheRollAndWalkingOutTakesIt) {
  const std::string roll(SectDefinitions::ON_ROLL_TAG);
  const auto holds = [](const std::vector<std::string>& list, std::string_view t) {
    return std::find(list.begin(), list.end(), t) != list.end();
  };
  content_check::Faults faults;
  std::size_t closed = 0, exits = 0;
  for (const content_check::EventFile& f : content_check::load_event_files({}, "")) {
    const Json& events = content_check::events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Json& e = events[i];
      const std::vector<std::string> excluded = json::string_list(json::array_ref(e, "exclude_tags"));
      // All three ranks must be excluded. A card that shuts out only 外门弟子 and 内门弟子 stays open to a
      // disciple of the demon sect, so it is not meant for a life outside a sect and is passed
      // over.
      if (holds(excluded, "外门弟子") && holds(excluded, "内门弟子") && holds(excluded, "魔门弟子")) {
        ++closed;
        if (!holds(excluded, roll)) faults.add(f.name, content_check::label_of(e, i), "is closed to every rank, not to the roll");
      }
      for (const Json& c : json::array_ref(e, "choices")) {
        // The flags start anew for each choice: the rank and the roll must go in the same answer,
        // and a removal in a neighbouring answer does not help.
        bool walks_out = false, takes_roll = false;
        for (const Json& eff : json::array_ref(c, "effects")) {
          // Only removals matter here; an effect that grants 魔门弟子 is a way in, not a way out.
          if (json::get_string(eff, "type") != "tag_remove") continue;
          walks_out = walks_out || json::get_string(eff, "tag") == "魔门弟子";
          takes_roll = takes_roll || json::get_string(eff, "tag") == roll;
        }
        if (walks_out) ++exits;
        if (walks_out && !takes_roll) faults.add(f.name, content_check::label_of(e, i), "leaves the demon sect on its roll");
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
  EXPECT_GE(closed, 3u) << "引荐, 测灵石前 and 铁匠铺的火 are closed to sect members";
  EXPECT_GE(exits, 3u) << "three cards let a life walk out of the demon sect";
}

TEST_F(ContentSect, TheDaoTitleFileIsWhole) {
  const JsonRead r = ContentDir::read_json(EventScheduler::DAO_TITLES_PATH);
  ASSERT_TRUE(r.ok());
  // Refers into `r`, which has to outlive every list taken from it below.
  const Json& f = r.value;
  const Json& cats = json::array_ref(f, "categories");
  ASSERT_GE(cats.size(), 4u);
  for (const Json& c : cats) {
    const std::string id = json::get_string(c, "id");
    // Categories and titles are joined by id: a category listed without titles under the same key
    // fails the count below.
    const Json& titles = json::array_ref(json::object_ref(f, "titles"), id);
    EXPECT_GE(titles.size(), 12u) << id;
    bool female = false;
    for (const Json& t : titles) female = female || json::non_empty_array(t, "pool_female");
    EXPECT_TRUE(female) << id;
    EXPECT_FALSE(json::get_string(c, "tag").empty()) << id;
  }
  // Looks at the first title of the category only. at(0) throws on an empty list, which fails the
  // test as well.
  auto suffix_of = [&](const char* id) { return json::get_string(json::array_ref(json::object_ref(f, "titles"), id).at(0), "suffix"); };
  EXPECT_EQ(suffix_of("weiming"), "真人");
  EXPECT_EQ(suffix_of("xuanming"), "道人");
  EXPECT_GE(json::array_ref(json::object_ref(f, "titles"), "jianxin").size(), 6u);
  EXPECT_GE(json::array_ref(f, "texts").size(), 4u);
  // Four groups by two stages make eight lists of at least two texts. Each text must carry the
  // placeholder, or the player would not be told the new title.
  for (const char* group : {"weiming", "weiming_female", "daoren", "daoren_female"})
    for (const char* stage : {"nascent_soul", "spirit_transformation"}) {
      const Json& list = json::array_ref(json::object_ref(json::object_ref(f, "upgrade_texts"), group), stage);
      EXPECT_GE(list.size(), 2u) << group << stage;
      for (const Json& t : list) {
        EXPECT_NE(t.get<std::string>().find("{new_title}"), std::string::npos) << group << stage;
      }
    }
  // The scheduler's own list of demon branches sets the keys, so a branch added there needs its
  // five titles here.
  for (std::string_view sub : EventScheduler::DEMON_TITLE_SUBS)
    EXPECT_GE(json::array_ref(json::object_ref(f, "demon_titles"), sub).size(), 5u) << sub;
  EXPECT_EQ(json::array_ref(f, "demon_categories").size(), 3u);
  EXPECT_GE(json::array_ref(f, "demon_texts").size(), 3u);
  EXPECT_FALSE(json::get_string(f, "demon_refuse_text").empty());
}

}  // namespace
}  // namespace xianlu
