// The spirit-transformation phase checks: the Dao-rule card on entry, the
// window lines before the tribulation, the terminal cap in the same pass, the
// chain presenter's dropped cards and the realm's pool draw.

#include <gtest/gtest.h>

#include <set>

#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "event/upper/tribulation_event.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"
#include "support/scheduler_test_peer.h"
#include "upper/top_realm_life.h"

namespace xianlu {
namespace {

// Drives the spirit-transformation checks of a single life and reads the outcome from the slot of
// chain 5, the flags in events.st_state and the character's tags. SpiritLife starts at cultivation
// 0, so a test that wants the terminal cap sets the stat itself. Its helpers build on each other:
// the entry steps are marked done, two of the line pools are used up if the test asks for it, then
// the passes are repeated and each armed line is noted. Other tests arm, present and settle a card
// by hand, with the scheduler's current_event and current_kind carrying it from presentation to
// settlement.
struct SpiritLife : test::TopRealmLife {
  explicit SpiritLife(std::uint64_t seed = 13) : TopRealmLife(seed, 0) {}
  // Past the entry card and the title upgrade: the window lines are next.
  void skip_entry() {
    // Left unset, this flag would let the first pass arm the Dao-rule card and stop there, and
    // that card would be recorded ahead of the window lines.
    events.st_state["entered_st"] = true;
    events.st_state["daohao_up_done"] = true;
  }
  // Every karma echo and omen already played: none is eligible.
  void spend_echoes_and_omens() {
    // Eligibility is taken away through the life's own played_ids, by id; the pools themselves
    // stay full, so a test can still look up their sizes and entries.
    for (const char* pool : {"st_karma_echo", "st_omen"})
      for (const Json& e : pools.pool(pool)) events.played_ids.add(json::get_string(e, "id"));
  }
  // Passes of the phase checks; each armed id is recorded and the slot freed as a settled card frees it.
  std::vector<std::pair<std::int64_t, std::string>> run_passes(int passes) {
    std::vector<std::pair<std::int64_t, std::string>> fired;
    for (int i = 0; i < passes; ++i) {
      sched.upper_realms()._run_st_phase_checks(events, pools);
      if (!slot().empty()) {
        // The counter is read after the pass, so each pair holds the count on which the line was
        // armed, and the gaps between lines can be measured from it.
        fired.emplace_back(json::get_int(events.st_state, "window_counter"), slot());
        // Emptying the slot without settling applies no option, queues no follow-up card and
        // starts no cooldown. A cooldown would hold the next passes and stop the record early.
        events.chain(5).clear_event();
      }
    }
    return fired;
  }
};

TEST(SpiritChecks, EntryArmsTheDaoRuleCardWhosePickGrantsTheRuleInOneYear) {
  SpiritLife life;
  const Json shown = SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools);
  ASSERT_FALSE(shown.empty());
  const Json& card = test::card_of(shown);
  EXPECT_EQ(card["id"], EventScheduler::ST_DAOZE_EVENT_ID);
  EXPECT_EQ(card["_v19_kind"], "st_chain");
  EXPECT_EQ(life.sched.current_kind, "st_chain");
  EXPECT_FALSE(life.state.has_tag("天劫将至")) << "the entry step stops the pass";
  const Json& offer = life.events.st_state["daoze_choices"];
  ASSERT_EQ(offer.size(), 3u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < 3; ++i) {
    names.insert(json::get_string(offer[i], "name"));
    // The card mirrors the stored offer by position: option 1 has the id "daoze_1" and shows the
    // name of offer[1]. The pick further down relies on this match between index and rule.
    EXPECT_EQ(card["choices"][i]["id"], "daoze_" + std::to_string(i));
    EXPECT_EQ(card["choices"][i]["text"], offer[i]["name"]);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_FALSE(json::get_string(life.events.st_state, "daoze_text").empty());

  // Taken before the settlement, because the pick itself costs the year that is checked below.
  const std::int64_t age = life.state.get_age();
  life.settle.resolve_choice("st_chain", life.sched.current_event, 1, life.events, life.pools, life.sched);
  // Option index 1 was picked, so the second rule of the offer is the one granted, and what the
  // character receives is its "tag" member, not its "name".
  const std::string rule = offer[1]["tag"];
  EXPECT_TRUE(life.state.has_tag(rule));
  EXPECT_EQ(life.state.get_age(), age + 1);
  EXPECT_EQ(life.slot(), "");
  EXPECT_TRUE(life.events.chain(5).cooling());
  const Json& history = life.state.get_character_ref()["history"];
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(json::get_string(history.back(), "milestone"), "daoze");

  // The cooldown holds the checks until a spirit-transformation pool card clears it.
  life.sched.upper_realms()._run_st_phase_checks(life.events, life.pools);
  // The tag shows whether a pass got as far as the terminal step. It is absent while chain 5 cools
  // and appears on the first pass after the pool card has ended the cooldown, even at cultivation
  // 0.
  EXPECT_FALSE(life.state.has_tag("天劫将至"));
  life.sched.upper_realms()._present_st_pool_event(life.events, life.pools);
  EXPECT_FALSE(life.events.chain(5).cooling());
  life.sched.upper_realms()._run_st_phase_checks(life.events, life.pools);
  EXPECT_TRUE(life.state.has_tag("天劫将至"));
}

// A Dao-rule file that cannot make an offer arms no card: the same pass goes
// on to the terminal step, and a broken file is reported once.
TEST(SpiritChecks, WithoutAnOfferTheSamePassGoesOnToTheTribulationTag) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file at all
    const char* log;   // expected line, or ""
  };
  // An offer needs three usable rules. The first two files parse but yield only two, as the bare
  // string in the second does not count, and that shortage is silent. A file that is absent,
  // malformed or not an object at the top is logged instead.
  const Case cases[] = {
      {"two rules", R"({"daoze":[{"name":"甲","tag":"甲"},{"name":"乙","tag":"乙"}],"texts":["x"]})", ""},
      {"three, one not an object", R"({"daoze":[{"name":"甲","tag":"甲"},{"name":"乙","tag":"乙"},"丙"]})", ""},
      {"missing", nullptr, "EventScheduler: 缺少 assets/data/v19/daoze.json"},
      {"not json", "{daoze:", "EventScheduler: assets/data/v19/daoze.json 解析失败"},
      {"not an object", "[1,2,3]", "EventScheduler: assets/data/v19/daoze.json 解析失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpiritLife life;
    // The capture starts before the rule file is loaded, so it covers the load as well as both
    // passes.
    LogCapture log;
    {
      // Only the rule file comes from elsewhere; every other table stays the shipped one.
      test::TempDir root;
      if (c.file) root.write(EventScheduler::DAOZE_PATH, c.file);
      // Declared after the directory, so it is destroyed first, while the directory still exists.
      // The load has to happen inside this block, since the passes below run after the block has
      // closed.
      test::ScopedContentRoot content(root.path());
      EventScheduler::reset_for_tests();
      UpperRealmLines::_load_daoze();
    }
    life.events.st_state["daohao_up_done"] = true;
    life.sched.upper_realms()._run_st_phase_checks(life.events, life.pools);
    // The second pass shows that a failed offer is final for the life: the log count stays at one
    // and the slot stays empty. The entry counts as taken, yet daoze_done stays false because no
    // rule was granted.
    life.sched.upper_realms()._run_st_phase_checks(life.events, life.pools);
    EXPECT_TRUE(json::get_bool(life.events.st_state, "entered_st"));
    EXPECT_FALSE(json::get_bool(life.events.st_state, "daoze_done"));
    EXPECT_EQ(life.slot(), "");
    EXPECT_TRUE(life.state.has_tag("天劫将至"));
    if (*c.log) { EXPECT_EQ(log.count(c.log), 1) << "reported once, never retried"; }
    if (!*c.log) { EXPECT_EQ(log.count("daoze.json"), 0); }
    // Drops the table loaded from the temporary file, so that the next case or test does not go on
    // with it.
    EventScheduler::reset_for_tests();
  }
}

TEST(SpiritChecks, ASwordCultivatorsOfferHoldsASwordRuleAmongThreeDistinct) {
  auto is_sword = [](const Json& pick) {
    return listed(EventScheduler::SWORD_DAOZE_NAMES, std::string_view(json::get_string(pick, "name")));
  };
  int plain_with_sword = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SpiritLife life(seed);
    const Json plain = life.sched.upper_realms()._roll_daoze_choices();
    // any_of gives a bool, so the sum counts the seeds whose offer held a sword rule before the
    // tag was added. The plain roll has to come first, since the tag stays on this life.
    plain_with_sword += std::any_of(plain.begin(), plain.end(), is_sword);
    life.state.add_tag("剑修");
    const Json offer = life.sched.upper_realms()._roll_daoze_choices();
    ASSERT_EQ(offer.size(), 3u);
    std::set<std::string> names;
    for (const Json& p : offer) names.insert(json::get_string(p, "name"));
    EXPECT_EQ(names.size(), 3u) << seed;
    EXPECT_TRUE(std::any_of(offer.begin(), offer.end(), is_sword)) << seed;
  }
  // At least one seed must give a plain offer without a sword rule. If all 40 had one, the checks
  // in the loop would pass even if the tag had no effect.
  EXPECT_LT(plain_with_sword, 40) << "only the sword cultivator is sure of one";

  SpiritLife life;
  std::vector<std::string> all(EventScheduler::SWORD_DAOZE_NAMES.begin(), EventScheduler::SWORD_DAOZE_NAMES.end());
  // The argument lists the names already taken. With every sword name taken the pick is empty;
  // with the last name removed from the list, that one is the only candidate left and must be
  // returned.
  EXPECT_TRUE(life.sched.upper_realms()._pick_sword_daoze(all).empty());
  const std::string last = all.back();
  all.pop_back();
  EXPECT_EQ(life.sched.upper_realms()._pick_sword_daoze(all)["name"], last);
}

TEST(SpiritChecks, WithNoEchoOrOmenTheWindowLinesAreTheFarewellsThenTheCondensing) {
  std::set<std::vector<std::string>> orders;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    SpiritLife life(seed);
    life.skip_entry();
    life.spend_echoes_and_omens();
    // Five lines at most 5 counts apart need no more than 25 counted passes. Sixty leave room to
    // spare and also show that no sixth line follows the condensing.
    const auto fired = life.run_passes(60);
    ASSERT_EQ(fired.size(), 5u);
    std::vector<std::string> farewells;
    for (std::size_t i = 0; i < 3; ++i) farewells.push_back(fired[i].second);
    orders.insert(farewells);
    // Compared as sets, because the order differs between seeds; the ordered vector is what goes
    // into orders for the last check.
    EXPECT_EQ(std::set<std::string>(farewells.begin(), farewells.end()),
              std::set<std::string>(EventScheduler::ST_FAREWELL_OPEN_IDS.begin(),
                                    EventScheduler::ST_FAREWELL_OPEN_IDS.end()));
    EXPECT_EQ(fired[3].second, EventScheduler::ST_NINGSHEN_OPEN_ID);
    EXPECT_EQ(fired[4].second, EventScheduler::ST_NINGSHEN_FINAL_ID);
    // The first line on the pass the spacing names, each later one 3 to 5 counted passes on.
    std::int64_t last = 0;
    for (const auto& [counter, id] : fired) {
      // With last starting at 0, the first line is held to the same range as the others. Counters
      // 4, 7 and 12 would pass with gaps of 4, 3 and 5, while 4 and 6 would fail.
      EXPECT_GE(counter - last, 3) << id;
      EXPECT_LE(counter - last, 5) << id;
      last = counter;
      EXPECT_FALSE(life.events.played_ids.has(id)) << "only window_fired keeps a line from coming back";
    }
    EXPECT_TRUE(life.state.has_tag("天劫将至"));
  }
  EXPECT_GT(orders.size(), 1u) << "the farewells come in random order";
}

TEST(SpiritChecks, AtMostTwoKarmaEchoesComeFirstAndNoneTwice) {
  SpiritLife life;
  life.skip_entry();
  // With at least three echoes on offer, stopping at two is a limit kept by the checks and not a
  // shortage in the pool.
  ASSERT_GE(life.pools.pool("st_karma_echo").size(), 3u);
  const auto fired = life.run_passes(80);
  ASSERT_GE(fired.size(), 3u);
  std::set<std::string> echoes;
  // The record holds ids only, so the lane is looked up in the pools to tell an echo from the
  // other lines.
  for (const auto& [counter, id] : fired)
    if (json::get_string(life.pools.find_st_event_by_id(id), "lane") == "karma_echo") {
      EXPECT_TRUE(echoes.insert(id).second) << id;
    }
  EXPECT_EQ(echoes.size(), 2u);
  EXPECT_TRUE(echoes.count(fired[0].second) && echoes.count(fired[1].second));
  EXPECT_EQ(life.events.st_state["window_karma_used"].size(), 2u);
  std::set<std::string> all;
  for (const auto& f : fired) EXPECT_TRUE(all.insert(f.second).second) << f.second << " came twice";
  // The omen openings come after the farewells, before the condensing.
  EXPECT_EQ(fired.back().second, EventScheduler::ST_NINGSHEN_FINAL_ID);
}

TEST(SpiritChecks, TheCapInTheSamePassAsAWindowLineStillMakesThePendingTribulation) {
  SpiritLife life;
  life.skip_entry();
  // A count of 4 is already past the 3 named for the next line, so a line is due on the very next
  // pass.
  life.events.st_state["window_counter"] = 4;
  life.events.st_state["window_next"] = 3;
  life.set_stat("cultivation", NumericModel::get_st_terminal_cap());
  life.sched.upper_realms()._run_st_phase_checks(life.events, life.pools);
  // Unlike the entry card, an armed window line does not end the pass: the slot is filled and the
  // tribulation becomes pending in the same call.
  EXPECT_FALSE(life.slot().empty());
  EXPECT_TRUE(json::get_bool(life.events.st_state, "tribulation_pending"));
  EXPECT_EQ(life.state.breakthroughs().get_terminal_state(), "pending");
  EXPECT_TRUE(life.sched.upper_realms()._inj_tribulation_card(life.events).empty()) << "the card waits for the slot";
  // The pending flag outlasts the wait, so freeing the slot is enough for the card to come; the
  // checks need not run again.
  life.events.chain(5).clear_event();
  EXPECT_EQ(test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events))["id"],
            TribulationEvent::TRIBULATION_CARD_ID);
  // Once the method is chosen the window lines stop.
  life.events.st_state["tribulation_method"] = "steady";
  const std::int64_t counter = json::get_int(life.events.st_state, "window_counter");
  // Called directly to show that the check gives up before it counts. An unchanged window_counter
  // means that no spacing runs on behind the tribulation.
  life.sched.upper_realms()._check_st_window_lines(life.events, life.pools);
  EXPECT_EQ(json::get_int(life.events.st_state, "window_counter"), counter);
}

TEST(SpiritChecks, OnTheDemonPathNoDaoRuleNoWindowAndNoTribulationCard) {
  SpiritLife life;
  life.state.add_tag(GameState::DEMON_PATH_TAG);
  life.set_stat("cultivation", NumericModel::get_st_terminal_cap());
  // Several passes are needed because the demon path may show cards of its own. Those are allowed
  // here, and only the Dao-rule card is ruled out.
  for (int i = 0; i < 8; ++i) {
    const Json shown = SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools);
    if (!shown.empty()) { EXPECT_NE(test::card_of(shown)["id"], EventScheduler::ST_DAOZE_EVENT_ID); }
  }
  EXPECT_FALSE(json::get_bool(life.events.st_state, "entered_st"));
  EXPECT_FALSE(json::get_bool(life.events.st_state, "tribulation_pending"));
  EXPECT_FALSE(life.state.has_tag("天劫将至"));
  EXPECT_EQ(json::get_int(life.events.st_state, "window_counter"), 0);
  // Set by hand to show a second barrier: even with the tribulation pending, the card is refused
  // on this path, whatever the cap check did before.
  life.events.st_state["tribulation_pending"] = true;
  EXPECT_TRUE(life.sched.upper_realms()._inj_tribulation_card(life.events).empty());
  // A line of the realm's own waits in its slot: the demon path shows only its gearing there.
  life.events.chain(5).set_event("event:v19.st.farewell.1.open");
  EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools).empty());
  // The line is held back, not dropped: its id stays in the slot, unlike a card whose requirement
  // is not met.
  EXPECT_EQ(life.slot(), "event:v19.st.farewell.1.open");
}

// The tribulation card keeps a delay while the count is below the maximum: one
// for a holder of "散神之质", two otherwise.
TEST(SpiritChecks, TheDelayOptionLastsUpToTheMaximumOfTheLife) {
  struct Case {
    bool scattered;
    int delays;
    std::size_t options;
  };
  // The comparison is strict. At 1 delay of 2 the option is still there and the card has six
  // choices; at 2 of 2, or 1 of 1 for the holder of the tag, it is gone and five remain.
  for (const Case& c : {Case{false, 0, 6}, Case{false, 1, 6}, Case{false, 2, 5}, Case{true, 0, 6}, Case{true, 1, 5}}) {
    SCOPED_TRACE(std::to_string(c.scattered) + "/" + std::to_string(c.delays));
    SpiritLife life;
    if (c.scattered) life.state.add_tag("散神之质");
    life.events.st_state["tribulation_pending"] = true;
    life.events.st_state["tribulation_delay_count"] = c.delays;
    const Json card = test::card_of(life.sched.upper_realms()._inj_tribulation_card(life.events));
    EXPECT_EQ(card["choices"].size(), c.options);
    EXPECT_EQ(card["show_result_chips"], true);
  }
}

TEST(SpiritChecks, TheChainPresenterDropsWhatItCannotShowAndStartsOver) {
  struct Case {
    const char* id;
    const char* tag;  // held by the character
    bool shown;
  };
  // The two bone_echo rows differ only in the tag held, so the requirement alone decides whether
  // that card is shown.
  const Case cases[] = {
      {"event:v19.st.no_such.card", nullptr, false},
      {"event:v19.st.tribulation_wave.2.bone_echo", nullptr, false},  // requires 雷骨淬身
      {"event:v19.st.tribulation_wave.2.bone_echo", "雷骨淬身", true},
      {"event:v19.st.farewell.2.open", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SpiritLife life;
    if (c.tag) life.state.add_tag(c.tag);
    life.events.chain(5).set_event(c.id);
    // Entered as if the window had armed this line earlier, so that the size check below can tell
    // whether dropping the card also took its entry out.
    life.events.st_state["window_fired"] = Json::array({c.id});
    const Json shown = SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools);
    if (c.shown) {
      EXPECT_EQ(test::card_of(shown)["id"], c.id);
      EXPECT_EQ(test::card_of(shown)["_v19_kind"], "st_chain");
      EXPECT_EQ(life.sched.current_kind, "st_chain");
      EXPECT_EQ(life.slot(), c.id);
    } else {
      EXPECT_NE(life.slot(), c.id);
      // After a drop the presenter may come back with some other card, so an empty result is not
      // demanded; only the dropped id must not return.
      if (!shown.empty()) { EXPECT_NE(test::card_of(shown)["id"], c.id); }
      EXPECT_EQ(life.events.st_state["window_fired"].size(), 1u) << "a dropped window line stays spent";
    }
  }
}

TEST(SpiritChecks, AWindowLineRunsItsChainAndItsOptionsMoveTheTribulationOdds) {
  SpiritLife life;
  life.skip_entry();
  // Leaves 0.01 of room under the limit of 0.1. The first option uses it up, and the second
  // settlement must then leave the value where it is.
  life.events.st_state["tribulation_chance_delta"] = 0.09;
  life.events.chain(5).set_event("event:v19.st.farewell.1.open");
  SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools);
  // Held as a copy, because current_event is replaced when the line's next card is presented.
  const Json open = life.sched.current_event;
  ASSERT_EQ(open["id"], "event:v19.st.farewell.1.open");
  // The first option goes on to the line's end and nudges the odds by its delta.
  life.settle.resolve_choice("st_chain", open, 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.slot(), "event:v19.st.farewell.1.end");
  // The follow-up counts as played as soon as it enters the slot, before it is shown. The opening
  // lines armed by the window differ: they are kept out of played_ids.
  EXPECT_TRUE(life.events.played_ids.has("event:v19.st.farewell.1.end"));
  EXPECT_NEAR(json::get_real(life.events.st_state, "tribulation_chance_delta"), 0.1, 1e-9);
  SchedulerTestPeer(life.sched).inj_st_chain(life.events, life.pools);
  life.settle.resolve_choice("st_chain", life.sched.current_event, 0, life.events, life.pools, life.sched);
  EXPECT_NEAR(json::get_real(life.events.st_state, "tribulation_chance_delta"), 0.1, 1e-9) << "kept within 0.1";
  EXPECT_EQ(life.slot(), "");
  EXPECT_TRUE(life.events.chain(5).cooling());
}

TEST(SpiritChecks, ThePoolDrawClearsTheCooldownAndGivesTheSectListOnlyToMembers) {
  SpiritLife outsider;
  for (int i = 0; i < 30; ++i) {
    // Set again on each round because every draw clears it; otherwise only the first draw would
    // prove anything.
    outsider.events.chain(5).set_cooldown(true);
    const Json shown = outsider.sched.upper_realms()._present_st_pool_event(outsider.events, outsider.pools);
    EXPECT_FALSE(outsider.events.chain(5).cooling());
    const std::string id = json::get_string(test::card_of(shown), "id");
    // Searching backwards from position 0 can match only at the very start, so npos means that the
    // id lacks the prefix, and 0, as expected for the member below, means that it has it.
    EXPECT_EQ(id.rfind("event:v19.st.sect.", 0), std::string::npos) << id;
  }
  SpiritLife member;
  member.events.qi_state["sect_joined"] = true;
  member.events.qi_state["sect_tier"] = "orange";
  // The alliance elects a name it knows.
  member.state.add_tag("盛名");
  // With the regular entries used up, a single draw is enough to bring the sect list for a member,
  // with no need to repeat it until chance picks one.
  for (const Json& e : member.pools.pool("st_regular")) member.events.played_ids.add(json::get_string(e, "id"));
  ASSERT_FALSE(member.pools.pool("st_sect").empty());
  const Json shown = member.sched.upper_realms()._present_st_pool_event(member.events, member.pools);
  EXPECT_EQ(json::get_string(test::card_of(shown), "id").rfind("event:v19.st.sect.", 0), 0u);
}

}  // namespace
}  // namespace xianlu
