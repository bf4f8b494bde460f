/*
 * Checks what GameState keeps about the course of a life and what it derives from that: the
 * history entries, the event count and its cap, the choice log, the ledger read from both, the
 * summary and the dao title. Most tests start a life through StateFixture, change the live record
 * directly through get_character_ref and then read it back through the getters. This works only if
 * the getters look at the record as it stands now. The platform handler is shared by the whole
 * process, so a test that sets it must also clear it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/game_state_support.h"
#include "state/platform_sink.h"

namespace xianlu {
namespace {

using test::StateFixture;

// Builds a history entry with all of its usual members, so that it can be compared whole with what
// the record holds.
Json entry(const std::string& content, std::int64_t age = 17) {
  return Json{{"age", age}, {"content", content}, {"chips", Json::array()}, {"hide_year", false}};
}

// Entries go in by copy and come out by copy. The event count is kept apart from the list, so it
// does not fall when the list is lost.
TEST(GameStateHistory, EntriesAreCopiedAndCounted) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  Json e = entry("初入山门");
  f.state.add_history_entry(e);
  e["content"] = "被写者改过";
  // Puts a string where the list belongs. The next entry has to start a new list, which then holds
  // one entry while the count reads 2.
  f.state.get_character_ref()["history"] = "broken";
  f.state.add_history_entry(entry("重起炉灶"));
  EXPECT_EQ(f.state.get_history_snapshot(), Json::array({entry("重起炉灶")})) << "a broken list is replaced";
  EXPECT_EQ(f.state.get_event_count(), 2);

  Json snap = f.state.get_history_snapshot();
  snap.push_back(entry("别处"));
  EXPECT_EQ(f.state.get_history_snapshot().size(), 1u);

  // Needs a second life: the list in the first one was replaced, so the change made to its first
  // entry can no longer be observed there.
  StateFixture kept;
  kept.start(Json{{"origin_id", "hanmen"}});
  Json first = entry("一");
  kept.state.add_history_entry(first);
  first["content"] = "二";
  EXPECT_EQ(kept.state.get_history_snapshot()[0]["content"], "一");

  GameState idle;
  idle.add_history_entry(entry("身后事"));
  EXPECT_EQ(idle.get_event_count(), 1) << "works without an active life";
}

TEST(GameStateHistory, TheEntriesReadInPlaceAreTheRecordsOwnAfterEveryChange) {
  // The list is found where it was last found: whatever moved it, the entries
  // read are the record's, and entries added land in the record's list.
  struct Case {
    const char* what;
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only the
    // lambda, and the case goes on.
    std::function<void(test::StateFixture&)> change;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](test::StateFixture&) {}},
      {"a member before it erased",
       [](test::StateFixture& f) {
         // Erasing the first member shifts the ones behind it, so the history no longer sits where
         // it was last found. The check makes sure that the history itself is not the member
         // erased.
         Json::object_t& members = f.state.get_character_ref().get_ref<Json::object_t&>();
         ASSERT_NE(members.begin()->first, "history");
         members.erase(members.begin());
       }},
      {"erased", [](test::StateFixture& f) { f.state.get_character_ref().erase("history"); }},
      {"erased and written again last",
       [](test::StateFixture& f) {
         // The key is written anew after the others, so the list is both a new object and in
         // another place.
         f.state.get_character_ref().erase("history");
         f.state.get_character_ref()["history"] = Json::array({entry("又起")});
       }},
      {"no list", [](test::StateFixture& f) { f.state.get_character_ref()["history"] = "broken"; }},
      {"a new life", [](test::StateFixture& f) { f.start(Json{{"origin_id", "clan_branch"}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateFixture f;
    f.start(Json{{"origin_id", "hanmen"}});
    f.state.add_history_entry(entry("初入山门"));
    // This read is needed before the change: it makes the state find the list once, so the change
    // then puts a remembered place to the test.
    ASSERT_EQ(f.state.history_entries().size(), 1u);
    c.change(f);
    // Compares addresses, because an outdated list with equal content would pass a comparison by
    // value. When the record holds no list, both calls must still give the same object.
    EXPECT_EQ(&f.state.history_entries(), &json::array_ref(f.state.character(), "history"));
    f.state.add_history_entry(entry("后来"));
    EXPECT_EQ(&f.state.history_entries(), &json::array_ref(f.state.character(), "history"));
    EXPECT_EQ(f.state.history_entries().back(), entry("后来"));
  }
}

// The cap is 300, and 350 in realm 5 unless the character follows the demon path.
TEST(GameStateHistory, RunEventCapRisesAtTheTopRealmOffTheDemonPath) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  EXPECT_EQ(f.state.get_run_event_count(), 0);
  f.state.note_event_presented();
  f.state.note_event_presented();
  EXPECT_EQ(f.state.get_run_event_count(), 2);

  struct Case {
    std::int64_t realm;
    bool demon;
    std::int64_t cap;
  };
  // All cases share one life and the demon tag is never taken off again, so the demon case has to
  // stay last.
  for (const Case& c : {Case{4, false, 300}, Case{5, false, 350}, Case{5, true, 300}}) {
    f.state.get_character_ref()["realm"] = c.realm;
    if (c.demon) f.state.add_tag("魔道中人");
    EXPECT_EQ(f.state.get_effective_run_event_cap(), c.cap) << c.realm << c.demon;
  }
}

// Each choice goes into the log of the life and, if a handler is set, to the platform as well. The
// handler answers with ok false, and the choice is logged all the same.
TEST(GameStateHistory, ChoicesAreLoggedWithRealmAgeAndSentToThePlatform) {
  std::vector<std::pair<std::string, Json>> sent;
  PlatformSink::set_track_event_handler([&](const std::string& name, const Json& props) {
    sent.emplace_back(name, props);
    return Json{{"ok", false}};
  });
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"age", 18}});
  f.state.get_character_ref()["realm"] = 2;
  f.state.record_run_choice("event:v19.qi.regular.a", "choice", 1);
  // The handler holds a reference to the local list sent, so it must be cleared before the test
  // ends. The next choice shows that logging does not depend on it.
  PlatformSink::set_track_event_handler(nullptr);
  f.state.record_run_choice("event:v19.qi.regular.b", "silent", 0);

  // Realm and age are not passed to record_run_choice; they come from the character at the moment
  // of the choice.
  Json want{{"event_id", "event:v19.qi.regular.a"}, {"kind", "choice"}, {"choice_index", 1}, {"realm", 2}, {"age", 18}};
  ASSERT_EQ(sent.size(), 1u) << "without a platform service nothing is recorded";
  EXPECT_EQ(sent[0].first, "choice_made");
  EXPECT_EQ(sent[0].second, want);
  Json log = f.state.get_run_choice_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], want);
  EXPECT_EQ(PlatformSink::track_event("anything", Json::object()), (Json{{"ok", true}}));
}

TEST(GameStateHistory, ARestoredChoiceLogKeepsItsEntriesAheadOfTheNewOnes) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  // Entries an older save wrote in another shape are kept as they were read.
  const Json stored = Json::array({Json{{"event_id", "event:old"}, {"kind", "choice"}, {"choice_index", 0}}, 7});
  Json saved = f.state.to_save_data();
  saved["choice_log"] = stored;
  ASSERT_TRUE(f.state.restore_from_save_data(saved));
  // The id is a temporary that is gone after this statement, so the log must hold its own copy of
  // the text.
  f.state.record_run_choice(std::string("event:v19.qi.regular.") + "c", "choice", 2);

  Json want = stored;
  want.push_back(Json{{"event_id", "event:v19.qi.regular.c"}, {"kind", "choice"}, {"choice_index", 2},
                      {"realm", f.state.get_realm_index()}, {"age", f.state.get_age()}});
  EXPECT_EQ(f.state.get_run_choice_log(), want);
  EXPECT_EQ(f.state.to_save_data()["choice_log"].dump(), want.dump()) << "written back member for member";
  const Json choices = f.state.ledger_query(Json::array({"choice"}));
  ASSERT_EQ(choices.size(), 2u) << "the entry that is no record is passed over";
  // The query gives the newest choice first, the reverse of the order in the log.
  EXPECT_EQ(choices[0]["event_id"], "event:v19.qi.regular.c");
  EXPECT_EQ(choices[0]["seq"], -1000002) << "the new entry counts after the restored ones";
  f.state.record_run_choice("event:v19.qi.regular.d", "silent", 0);
  EXPECT_EQ(f.state.to_save_data()["choice_log"].size(), 4u) << "an entry answered after a read joins the next";

  // A log that is no list reads as empty; a new life starts with none.
  saved["choice_log"] = "不是列表";
  ASSERT_TRUE(f.state.restore_from_save_data(saved));
  EXPECT_EQ(f.state.get_run_choice_log(), Json::array());
  // Gives the log an entry, so that the empty log after the new start means something was dropped.
  f.state.record_run_choice("e1", "silent", 0);
  f.start(Json{{"origin_id", "hanmen"}});
  EXPECT_EQ(f.state.get_run_choice_log(), Json::array());
}

// An unfiltered query gives four entries: one from the history, one from the choice log and the
// two written to the ledger itself. The size counts only those last two.
TEST(GameStateHistory, LedgerWrappersReadTheLiveRecordAndChoiceLog) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  f.state.add_history_entry(Json{{"age", 17}, {"content", "x"}, {"chips", Json::array({Json{{"kind", "stat"}}})},
                                 {"hide_year", false}});
  f.state.record_run_choice("e1", "choice", 2);
  f.state.ledger_append(Json{{"type", "oath"}});
  // The first argument is the position in the choice log and the second the stakes, as the
  // reference read back below shows.
  f.state.ledger_mark_fateful(0, 3);
  EXPECT_EQ(f.state.ledger_size(), 2);

  Json all = f.state.ledger_query();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]["type"], "settle");
  EXPECT_EQ(all[1]["type"], "choice");
  Json fateful = f.state.ledger_query(Json::array({"fateful"}));
  ASSERT_EQ(fateful.size(), 1u);
  EXPECT_EQ(fateful[0]["ref"], (Json{{"src", "choice_log"}, {"idx", 0}}));
  EXPECT_EQ(fateful[0]["stakes"], 3);

  // Two possessions share a name: the lookup gives the uid of the first. It matches whole names
  // only, and 0 means that none was found.
  f.state.get_character_ref()["possessions"] =
      Json::array({Json{{"name", "青锋"}, {"uid", 4}}, Json{{"name", "青锋"}, {"uid", 9}}});
  EXPECT_EQ(f.state.ledger_possession_uid("青锋"), 4);
  EXPECT_EQ(f.state.ledger_possession_uid("青"), 0);
}

TEST(GameStateHistory, SummaryShowsRealmNameLiveStatsAndDaoFlag) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"tags", Json::array({"甲"})}});
  f.state.get_character_ref()["realm"] = 2;
  f.state.get_character_ref()["possessions"] = Json::array({Json{{"name", "剑"}, {"base_combat", 5}}});
  Json s = f.state.get_character_summary();
  EXPECT_EQ(s["realm"], "筑基");
  // The summary shows the live combat, 13 above the stored value and not just the 5 the sword
  // carries.
  EXPECT_EQ(s["stats"]["combat_power"], f.stat("combat_power") + 13);
  EXPECT_EQ(s["tags"], Json::array({"甲"}));
  EXPECT_EQ(s["is_dao_initiated"], false);
  EXPECT_EQ(f.record()["realm"], 2) << "the live record is untouched";
}

// Setting a title replaces it whole: the second title has no stem or suffix left over from the
// first, and a blank part is left out. Three calls give two signals, since the blank name is
// refused.
TEST(GameStateHistory, DaoTitleIsSetWholeAndTrimmed) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}});
  std::vector<Json> titles;
  f.state.dao_title_changed.connect([&](const Json& t) { titles.push_back(t); });
  EXPECT_EQ(f.state.get_dao_title_honor(), "");
  EXPECT_EQ(f.state.get_dao_title_rarity(), "white");

  f.state.set_dao_title(" 青玄真人 ", "weiming", " 青玄 ", "真人");
  EXPECT_EQ(f.state.get_dao_title_info(),
            (Json{{"name", "青玄真人"}, {"category", "weiming"}, {"stem", "青玄"}, {"suffix", "真人"}}));
  f.state.set_dao_title("   ", "demon");
  EXPECT_EQ(f.state.get_dao_title_name(), "青玄真人") << "a blank name changes nothing";
  f.state.set_dao_title("血河", "demon", "  ");
  EXPECT_EQ(f.state.get_dao_title_info(), (Json{{"name", "血河"}, {"category", "demon"}}));
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], f.state.get_dao_title_info());
}

TEST(GameStateHistory, HonourAndRarityFollowRealmAndCategory) {
  struct Case {
    Json title;
    std::int64_t realm;
    const char* honour;
    const char* rarity;
  };
  const Json off{{"name", "寒山客"}, {"category", "custom"}, {"stem", "寒山"}, {"suffix", "客"}};
  const Json ladder{{"name", "玄机道人"}, {"category", "xuanming"}, {"stem", "玄机"}, {"suffix", "道人"}};
  const Json demon{{"name", "血河老魔"}, {"category", "demon"}, {"stem", "血河"}, {"suffix", "老魔"}};
  // Without a stem there is nothing to put a higher suffix on, so the name stays as it is even in
  // realm 5.
  const Json bare{{"name", "孤云"}, {"category", "custom"}, {"suffix", "子"}};
  // A title off the ladder keeps its name in realm 3, then has its suffix replaced: 寒山 becomes
  // 寒山老祖 in realm 4 and 寒山真仙 in realm 5. Ladder and demon titles keep their names. Rarity rises
  // with the realm, but a demon title is red as early as realm 1.
  const Case cases[] = {
      {off, 3, "寒山客", "purple"},   {off, 4, "寒山老祖", "orange"}, {off, 5, "寒山真仙", "red"},
      {ladder, 5, "玄机道人", "red"}, {demon, 4, "血河老魔", "red"},   {demon, 1, "血河老魔", "red"},
      {bare, 5, "孤云", "red"},
  };
  for (const Case& c : cases) {
    StateFixture f;
    f.start(Json{{"origin_id", "hanmen"}, {"dao_title", c.title}});
    f.state.get_character_ref()["realm"] = c.realm;
    EXPECT_EQ(f.state.get_dao_title_honor(), c.honour) << c.title.dump() << c.realm;
    EXPECT_EQ(f.state.get_dao_title_rarity(), c.rarity) << c.title.dump() << c.realm;
  }
  {
    StateFixture f;
    f.start(Json{{"origin_id", "hanmen"}, {"dao_title", off}});
    f.state.get_character_ref()["realm"] = 5;
    f.state.add_tag("魔道中人");
    EXPECT_EQ(f.state.get_dao_title_honor(), "寒山客") << "a demon lord keeps its name, not the orthodox 真仙";
  }
  // Category and suffix are trimmed before the lookup and are judged together.
  EXPECT_TRUE(GameState::is_dao_title_on_ladder(Json{{"category", " weiming "}, {"suffix", "仙尊 "}}));
  EXPECT_FALSE(GameState::is_dao_title_on_ladder(Json{{"category", "weiming"}, {"suffix", "道人"}}));
}

TEST(GameStateHistory, DisplayNamePrefersTheTitle) {
  struct Case {
    Json character;
    const char* expected;
  };
  // A title is trimmed, and a blank one gives way to the name. An empty name is returned as it is;
  // only a missing name becomes 无名.
  const Case cases[] = {
      {Json{{"name", "林照"}, {"dao_title", Json{{"name", " 青玄真人 "}}}}, "青玄真人"},
      {Json{{"name", "林照"}, {"dao_title", Json{{"name", "  "}}}}, "林照"},
      {Json{{"name", ""}}, ""},
      {Json{{"dao_title", "not a record"}}, "无名"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameState::resolve_display_name(c.character), c.expected) << c.character.dump();
}

}  // namespace
}  // namespace xianlu
