// Dao-title changes through the real settlement: the demon title at the top of
// the demon path, taken or refused, in a life played card by card; and the
// ladder rung of the two top realms, from the card the scheduler builds.

#include <gtest/gtest.h>

#include <algorithm>

#include "event/demon/demon_path_event.h"
#include "event/sect/dao_titles.h"
#include "event/settlement/event_settlement.h"
#include "scheduler/scheduler_support.h"
#include "support/services_life.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Matches the entry's content exactly and copies the hits out in history order. It reads one
// snapshot held by value, so the result stays as it was while the state moves on. An empty result
// is how callers check that a line was not told.
std::vector<Json> history_entries(const GameState& state, std::string_view content) {
  std::vector<Json> out;
  const Json history = state.get_history_snapshot();
  for (const Json& entry : history)
    if (json::get_string(entry, "content") == content) out.push_back(entry);
  return out;
}

// Options are looked up by id because select_choice takes a position and the card decides the
// order. A missing option gives -1, which the caller asserts on before the value can reach
// select_choice.
std::int64_t option_index(const Json& card, std::string_view id) {
  const Json& choices = json::array_ref(card, "choices");
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (json::get_string(choices[i], "id") == id) return static_cast<std::int64_t>(i);
  return -1;
}

// Both cases play their own life along the same route: a titled character in realm 5 reaches the
// demon threshold, takes the demon path, and turns cards until the title offer appears. Only the
// option pressed on that offer differs, so the checks on name and history show what that one
// choice did.
TEST(DaoTitleLife, TheDemonTitleIsTakenWithItsHistoryLineOrRefusedWithout) {
  struct Case {
    const char* option;
    bool takes;
  };
  for (const Case& c : {Case{"demon_title_0", true}, Case{"demon_title_refuse", false}}) {
    SCOPED_TRACE(c.option);
    test::ServicesLife life("寒门", 29);
    ASSERT_TRUE(life.started);
    GameState& state = life.state;
    GameFlowController& flow = life.flow;
    state.dao_entry().initiate_dao();
    state.set_realm(5);
    // The hunt for the offer may take up to 40 cards, so the lifespan is filled here and again
    // after each card. Without the refill the life could end before the offer is reached.
    state.set_stat("lifespan", 3000);
    state.set_dao_title("镇岳真人", "weiming", "镇岳", "真人");
    // A stained soul at the death line is asked whether to take the demon path.
    state.add_tag("魔染道基");
    // The stat is set to the threshold itself, not above it, so reaching the line must be enough.
    // The aftermath check has to run next, since it is what raises the pending choice asserted
    // below.
    state.set_stat("inner_demon", state.get_effective_demon_death_threshold());
    state.check_v19_aftermath();
    ASSERT_TRUE(state.is_demon_choice_pending());
    life.begin();
    // Stays null until the title card is found. If 40 turns pass without it, the is_object check
    // after the loop fails instead of the test going on with an empty card.
    Json offer;
    for (int turn = 0; turn < 40 && offer.is_null(); ++turn) {
      const Json next = flow.advance_event_result();
      ASSERT_EQ(json::get_string(next, "status"), "event_ready") << turn;
      const std::string id = json::get_string(next["event"], "id");
      if (id == EventScheduler::ST_DEMON_TITLE_EVENT_ID) {
        offer = next["event"];
        break;
      }
      // The demon path card gets its second option, which the is_demon_path_active check after the
      // loop depends on. Other cards take their first option, whatever they are.
      flow.select_choice(id == DemonPathEvent::EVENT_ID ? 1 : 0);
      ASSERT_TRUE(state.is_game_active()) << id;
      state.set_stat("lifespan", 3000);
    }
    ASSERT_TRUE(state.is_demon_path_active());
    ASSERT_TRUE(offer.is_object()) << "the demon title is offered at the top realm";
    // Copied before the offer is settled, because the expected new name is read from it
    // afterwards. Its first entry is the one the option demon_title_0 stands for.
    const Json choices = flow.runtime().get_st_state()["demon_title_choices"];
    ASSERT_FALSE(choices.empty());
    const std::int64_t index = option_index(offer, c.option);
    ASSERT_GE(index, 0);

    flow.select_choice(index);
    const Json st = flow.runtime().get_st_state();
    // Taking and refusing must both close the offer: the pending flag falls and chain 5 no longer
    // holds the card. If either stayed, the same card could come up again in the turns played
    // below.
    EXPECT_FALSE(json::get_bool(st, "demon_title_pending"));
    EXPECT_NE(flow.runtime().event_state().chain(5).event_id(), EventScheduler::ST_DEMON_TITLE_EVENT_ID);
    const std::vector<Json> told = history_entries(state, "魔号告天");
    if (c.takes) {
      const std::string name = json::get_string(choices[0], "name");
      EXPECT_EQ(state.get_dao_title_name(), name);
      EXPECT_EQ(json::get_string(state.get_dao_title_info(), "category"), "demon");
      // The line is told once and carries two chips, one for the title gained and one for the
      // title lost. The lost chip's text has the prefix 失：, while its tag field keeps the bare old
      // name.
      ASSERT_EQ(told.size(), 1u);
      EXPECT_TRUE(json::get_bool(told[0], "card_owned"));
      EXPECT_EQ(told[0]["chips"],
                Json::array({Json{{"kind", "tag_added"}, {"text", name}, {"rarity", "red"}},
                             Json{{"kind", "tag_removed"}, {"text", "失：镇岳真人"}, {"tag", "镇岳真人"}, {"rarity", "red"}}}));
    } else {
      EXPECT_EQ(state.get_dao_title_name(), "镇岳真人") << "不换旧号 keeps the old title";
      EXPECT_TRUE(told.empty());
    }
    // Settled once, the card is not offered again.
    for (int turn = 0; turn < 5 && state.is_game_active(); ++turn) {
      // A life that ends or reports another status stops this loop without failing the test; what
      // counts is that none of the cards seen is the title offer.
      const Json next = flow.advance_event_result();
      if (json::get_string(next, "status") != "event_ready") break;
      EXPECT_NE(json::get_string(next["event"], "id"), EventScheduler::ST_DEMON_TITLE_EVENT_ID);
      flow.select_choice(0);
      state.set_stat("lifespan", 3000);
    }
  }
}

// Base members are built first, so settle can bind to the state that SchedulerLife has already
// made. The gender goes into the base's options and is then written onto the finished character,
// so the case's value is the one standing there when titles are chosen.
struct TitleLife : test::SchedulerLife {
  EventSettlement settle{state};
  TitleLife(std::int64_t realm, const char* gender)
      : SchedulerLife(realm, 300, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"gender", gender}}) {
    pools.initialize();
    state.get_character_ref()["gender"] = gender;
  }
};

// Walks one upgrade through its full order: the check arms the chain, presenting builds the card,
// and settling it changes the title. For example, 镇岳真人 held by a woman in realm 4 becomes 镇岳元君,
// with stem and category unchanged.
TEST(DaoTitleLife, TheUpgradeCardRaisesTheTitleARungAndTellsIt) {
  struct Case {
    std::int64_t realm;
    const char* gender;
    const char* category;
    const char* suffix;
    const char* raised;
    const char* rarity;
  };
  // The realm, category and, in realm 4, the gender pick the new suffix, not the old suffix alone.
  // The last row shows it: 道人 goes straight to 真仙 in realm 5 without having held the realm 4
  // title.
  const Case cases[] = {{4, "female", "weiming", "真人", "镇岳元君", "orange"},
                        {4, "male", "weiming", "真人", "镇岳真君", "orange"},
                        {5, "female", "weiming", "元君", "镇岳仙尊", "red"},
                        {5, "male", "xuanming", "道人", "镇岳真仙", "red"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.raised));
    TitleLife life(c.realm, c.gender);
    const std::string old_name = std::string("镇岳") + c.suffix;
    life.state.set_dao_title(old_name, c.category, "镇岳", c.suffix);
    // The key and the chain number must name the same realm: "ys" goes with chain 4 and "st" with
    // chain 5.
    const char* key = c.realm == 4 ? "ys" : "st";
    life.sched.dao_titles()._maybe_dao_title_upgrade(life.events, key);
    ASSERT_TRUE(life.events.chain(static_cast<int>(c.realm)).armed());
    // Presenting must come after arming and before settling, because resolve_choice below is
    // handed the scheduler's current kind and event.
    const Json card = life.sched.dao_titles()._present_dao_title_upgrade(life.events, key)["event"];
    // The run screen labels its one button from the presentation's own key.
    EXPECT_EQ(json::get_string(card, "continue_button_text"), json::get_string(card["choices"][0], "text"));
    // Read before settling because two checks need the earlier value. The card passes a year, so
    // the character ends at age + 1, but the history line is dated with the age at which the card
    // was met.
    const std::int64_t age = life.state.get_age();
    const Json out = life.settle.resolve_choice(life.sched.current_kind, life.sched.current_event, 0, life.events,
                                                life.pools, life.sched);
    EXPECT_TRUE(json::get_bool(out, "success"));
    EXPECT_EQ(life.state.get_dao_title_name(), c.raised);
    const Json info = life.state.get_dao_title_info();
    EXPECT_EQ(info["category"], c.category);
    EXPECT_EQ(info["stem"], "镇岳");
    EXPECT_EQ(json::get_string(out, "result_text"), std::string("自此，世间称你") + c.raised + "。");
    EXPECT_EQ(life.state.get_age(), age + 1) << "the card passes one year";
    // An empty event id alone would not show that the chain rests, so the cooldown is checked
    // separately.
    EXPECT_EQ(std::string(life.events.chain(static_cast<int>(c.realm)).event_id()), "");
    EXPECT_TRUE(life.events.chain(static_cast<int>(c.realm)).cooling());
    const std::vector<Json> told = history_entries(life.state, "新号告天");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["age"], age);
    EXPECT_EQ(told[0]["chips"],
              Json::array({Json{{"kind", "tag_added"}, {"text", c.raised}, {"rarity", c.rarity}},
                           Json{{"kind", "tag_upgraded"}, {"text", "旧号：" + old_name}, {"tag", old_name},
                                {"rarity", c.rarity}}}));
  }
}

// The card is built by hand and _maybe_dao_title_upgrade is not called, so no upgrade record
// exists to name a new title. Settling must then leave the old name and write no history line,
// though the card has the right id.
TEST(DaoTitleLife, AnUpgradeCardWithoutItsRecordChangesNothing) {
  TitleLife life(4, "male");
  life.state.set_dao_title("镇岳真人", "weiming", "镇岳", "真人");
  const Json card{{"id", EventScheduler::YS_DAOHAO_UP_EVENT_ID}, {"mode", "silent"}, {"stage", "nascent_soul"},
                  {"title", "新号告天"}, {"text", "t"}, {"advance_override", 1}};
  life.settle.resolve_choice("ys_chain", card, 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.state.get_dao_title_name(), "镇岳真人");
  EXPECT_TRUE(history_entries(life.state, "新号告天").empty());
}

TEST(DaoTitleLife, TitlePicksSkipDamagedOfferEntries) {
  // A damaged restored offer: the button the player pressed names the title set.
  TitleLife life(3, "male");
  life.events.gc_state["dao_hao_choices"] = Json::array(
      {"坏条目", Json{{"name", "玄机道人"}, {"stem", "玄机"}, {"suffix", "道人"}, {"category", "xuanming"}}});
  const Json card = life.sched.dao_titles()._build_dao_hao_event(life.events);
  ASSERT_EQ(card["choices"].size(), 1u);
  EXPECT_EQ(card["choices"][0]["text"], "玄机道人");
  // The index counts the buttons shown, not the raw entries. Raw position 0 is the broken string,
  // yet index 0 must give the title stored at raw position 1, because that is the one button on
  // the card.
  life.settle._apply_first_dao_title(0, life.events);
  EXPECT_EQ(life.state.get_dao_title_name(), "玄机道人");
  life.settle._apply_first_dao_title(1, life.events);
  EXPECT_EQ(life.state.get_dao_title_name(), "玄机道人") << "an index past the offer changes nothing";
}

// The golden core's offer is drawn from the title file of the moment: its
// categories in order, a woman's title from the female pool where one is
// given, stems and suffixes trimmed, an entry without a stem never drawn, the
// sword pick from the sword pool; a file read again after the files are
// forgotten is the one the next offer draws from.
TEST(DaoTitleLife, TheTitleOfferFollowsTheFileItWasReadFrom) {
  // Four category entries give an offer of two. The one with id "kong" has no titles and the last
  // is a plain string, so neither yields a title. The spaces around 镇岳 and after 真人 must be gone
  // from the resulting name.
  const std::string first = R"({
    "categories": [{"id": "weiming", "tag": "威名远播", "stat": "combat_power", "delta": 4},
                   {"id": "qingxu", "tag": "清虚自守", "stat": "lifespan", "delta": 10}, {"id": "kong"}, "坏"],
    "titles": {"weiming": [{"stem": " 镇岳 ", "suffix": "真人 ", "pool_female": [{"stem": "清霜", "suffix": "真人"}]},
                           {"suffix": "无名"}],
               "qingxu": [{"stem": "松鹤", "suffix": "子"}],
               "jianxin": [{"stem": "青霜", "suffix": "剑主"}]}})";
  const std::string second = R"({
    "categories": [{"id": "yunyou", "tag": "云游四方", "stat": "fortune", "delta": 2}],
    "titles": {"yunyou": [{"stem": "行舟", "suffix": "散人"}]}})";
  struct Case {
    const std::string* file;
    const char* gender;
    bool sword;
    std::vector<std::string> names;
  };
  // The two files alternate so that titles kept from an earlier case would show up as wrong names.
  // In the sword row the names serve only for their count, since one of them is replaced.
  const Case cases[] = {
      {&first, "male", false, {"镇岳真人", "松鹤子"}},
      {&first, "female", false, {"清霜真人", "松鹤子"}},
      {&second, "male", false, {"行舟散人"}},
      {&first, "male", true, {"镇岳真人", "松鹤子"}},
      {&second, "female", false, {"行舟散人"}},
  };
  for (const Case& c : cases) {
    TitleLife life(3, c.gender);
    if (c.sword) life.state.add_tag("剑修", "ming");
    test::TempDir dir;
    // The order matters: the file is written, the content root is pointed at it, and only then are
    // the kept titles forgotten, so the roll reads this case's file. The life is built earlier, so
    // its construction takes nothing from the temporary folder.
    dir.write(EventScheduler::DAO_TITLES_PATH, *c.file);
    const test::ScopedContentRoot root(dir.path());
    EventScheduler::reset_for_tests();
    const Json offer = life.sched.dao_titles()._roll_dao_hao_choices();
    std::vector<std::string> names;
    for (const Json& o : offer) names.push_back(json::get_string(o, "name"));
    if (c.sword) {
      ASSERT_EQ(names.size(), c.names.size());
      EXPECT_EQ(std::count(names.begin(), names.end(), "青霜剑主"), 1) << "one entry gives way to the sword pick";
      // The sword pick may replace either of the two entries, so its place is found first and the
      // whole entry compared there.
      EXPECT_EQ(offer[names[0] == "青霜剑主" ? 0 : 1],
                Json({{"name", "青霜剑主"}, {"stem", "青霜"}, {"suffix", "剑主"}, {"category", "jianxin"},
                      {"tag", "剑仙"}, {"stat", "combat_power"}, {"delta", 7}}));
    } else {
      EXPECT_EQ(names, c.names) << c.gender;
    }
    if (c.file == &first && !c.sword) {
      EXPECT_EQ(offer[1], Json({{"name", "松鹤子"}, {"stem", "松鹤"}, {"suffix", "子"}, {"category", "qingxu"},
                                {"tag", "清虚自守"}, {"stat", "lifespan"}, {"delta", 10}}));
    }
  }
  // Titles read from the last temporary file must not reach later tests, so they are dropped once
  // the scoped root is gone.
  EventScheduler::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
