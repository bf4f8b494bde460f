// The poor family, exile, clan, royal, rural and heaven-chosen beats on the
// shipped cards: which card each realm and ledger state brings, how often,
// and what the beats themselves write.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/content.h"
#include "core/text_variant.h"
#include "data/reveal_definitions.h"
#include "data/sect_definitions.h"
#include "data/talent_definitions.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "origin/origin_support.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::card_of;
using test::OriginLife;
using test::ShippedContentWith;
using Injector = Json (OriginBeats::*)(EventState&, EventPool&);

// Asks one injector at successive turns of the current realm; the ids it shows.
std::vector<std::string> ask_over_turns(OriginLife& life, Injector inj, int turns, int first_turn = 0) {
  std::vector<std::string> shown;
  for (int t = first_turn; t < first_turn + turns; ++t) {
    life.events.realm_turn_count = t;
    const Json answer = (life.sched.origin_beats().*inj)(life.events, life.pools);
    if (!answer.empty()) shown.push_back(json::get_string(card_of(answer), "id"));
  }
  return shown;
}

bool all_contain(const std::vector<std::string>& ids, std::string_view part) {
  for (const std::string& id : ids)
    if (id.find(part) == std::string::npos) return false;
  return true;
}

// The pools of every life made after this reads the content now in place (a
// fixture's): a life's services point the content at the shipped files, so the
// pools, and the companion echoes read on their first ask, are read here once.
void read_pools_from_fixture() {
  const std::filesystem::path fixture = ContentDir::root();
  OriginLife first;
  const test::ScopedContentRoot at(fixture);
  EventPool::reset_for_tests();
  EventPool pools(&first.state);
  pools.initialize();
  pools.available_echo_events("spouse", 1, first.events.played_ids);
}

TEST(PoorFamilyBeats, ShameAndOfferAlternateOncePerRealmUnlessPrideOrTheSectGatesBlockTheOffer) {
  struct Case {
    const char* why;
    int realm;
    bool pride;
    bool in_sect;
    std::size_t cards;   // cards the realm shows
    bool shame_only;
  };
  const Case cases[] = {
      {"a qi realm shows one shame and one offer", 1, false, false, 2, false},
      {"pride sees only shame", 1, true, false, 1, true},
      {"outside a sect the foundation offer is blocked", 2, false, false, 1, true},
      {"an outer disciple may take the foundation offer", 2, false, true, 2, false},
      {"on a sect's roll the qi offers of a master's field and a clan's patronage are blocked", 1, false, true, 1,
       true},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << c.why << ", seed " << seed);
      OriginLife life("hanmen", c.realm, seed);
      TextVariantRng::reseed(seed);
      if (c.pride) life.state.add_tag("傲骨");
      life.events.qi_state["sect_joined"] = c.in_sect;
      if (c.in_sect) life.state.add_tag(SectDefinitions::ON_ROLL_TAG);
      const auto shown = ask_over_turns(life, &OriginBeats::_inj_resolve, 30);
      ASSERT_EQ(shown.size(), c.cards);
      if (c.shame_only) {
        EXPECT_TRUE(all_contain(shown, ".hanmen.shame"));
      }
      else EXPECT_NE(shown[0].find(".shame") == std::string::npos, shown[1].find(".shame") == std::string::npos);
      EXPECT_EQ(json::get_int(life.realm_state(c.realm), "hanmen_draws"), static_cast<std::int64_t>(c.cards));
    }
  }
}

// The family lanes once dealt their members without the members' gates:
// 门墙 ("改投他的门墙") came to a core still on a sect's roll, and 庙会执事
// (the old abbot at the fair) after the abbot's death. A gated member is
// never dealt to a life its gate shuts out; its family still is, and a life
// the gate lets through meets the gated member too over the seeds.
TEST(OriginBeatFamilies, AGatedMemberIsNotDealtToALifeItsGateShutsOut) {
  const struct {
    const char* origin;
    int realm;
    Injector inj;
    const char* tag;     // what the gate shuts out
    const char* family;  // the base id, every member opening with it
    const char* gated;
  } cases[] = {
      {"hanmen", 3, &OriginBeats::_inj_resolve, "宗门在册", "event:v19.gc.hanmen.offer", "event:v19.gc.hanmen.offer.v2"},
      {"daoist_disciple", 0, &OriginBeats::_inj_incense, "老观主仙去", "event:v19.mortal.daoist.ritual",
       "event:v19.mortal.daoist.ritual.v3"},
  };
  for (const auto& c : cases) {
    for (const bool shut : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.gated << (shut ? " shut out" : " let through"));
      std::set<std::string> family;
      for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        OriginLife life(c.origin, c.realm, seed);
        TextVariantRng::reseed(seed);
        life.state.get_character_ref()["age"] = 20;
        life.events.qi_state["sect_joined"] = shut && c.realm > 0;
        if (shut) life.state.add_tag(c.tag);
        for (const std::string& id : ask_over_turns(life, c.inj, 30))
          if (OriginBeats::is_beat_family_member(id, c.family)) family.insert(id);
      }
      EXPECT_EQ(family.count(c.gated), shut ? 0u : 1u);
      EXPECT_GE(family.size(), shut ? 1u : 2u);
    }
  }
}

// The market, the clan's favours, the hunt and the homeland once picked a
// member with no regard to its gates: a shut member came all the same, or
// (clan, homeland) took the turn and gave no card while another member was
// open. Over a small family whose members are shut by a tag, by their age
// window or all at once by another tag, each lane deals only the open ones,
// and gives way when none is.
TEST(OriginBeatFamilies, EachLaneDealsOnlyTheMembersTheLifeIsOpenTo) {
  struct Lane {
    const char* origin;
    Injector inj;
    const char* family;  // a qi-realm family of the lane
    const char* lane;
    std::size_t per_realm;  // cards the lane may show a realm when members are open
  };
  const Lane lanes[] = {
      {"exile_people", &OriginBeats::_inj_market, "event:v19.qi.exile.market", "market", 2},
      {"clan_branch", &OriginBeats::_inj_clan, "event:v19.qi.clan_branch.favor", "clan_ledger", 1},
      {"royal_orphan", &OriginBeats::_inj_hunt, "event:v19.qi.royal.hunt.spy", "royal_hunt", 1},
      {"rural", &OriginBeats::_inj_homeland, "event:v19.qi.rural.echo", "homeland", 1},
  };
  // The base is open to all but a life that holds "封门"; ".v2" is shut by
  // "门闭" as well, ".v3" past the age of thirty.
  Json events = Json::array();
  for (const Lane& l : lanes) {
    const std::string base = l.family;
    for (const std::string& id : {base, base + ".v2", base + ".v3"}) {
      Json e = {{"id", id},       {"stage", "qi"},          {"lane", l.lane}, {"origin", Json::array({l.origin})},
                {"mode", "silent"}, {"title", "门前"}, {"text", "有人在门前站了一会儿，又走了。"},
                {"exclude_tags", Json::array({"封门"})}};
      if (id == base + ".v2") e["exclude_tags"].push_back("门闭");
      if (id == base + ".v3") e["max_age"] = 30;
      events.push_back(e);
    }
  }
  const ShippedContentWith content("assets/data/v19/events_qi.json", Json{{"events", events}}.dump(),
                                   EventPool::reset_for_tests);
  read_pools_from_fixture();
  const struct {
    const char* why;
    std::vector<const char*> tags;
    std::int64_t age;
    std::set<std::string> open;  // the members' endings: "" for the base
  } cases[] = {
      {"none shut", {}, 20, {"", ".v2", ".v3"}},
      {"one shut by a tag", {"门闭"}, 20, {"", ".v3"}},
      {"one shut by its ages", {}, 40, {"", ".v2"}},
      {"all shut", {"封门"}, 20, {}},
  };
  for (const Lane& l : lanes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << l.family << ", " << c.why);
      std::set<std::string> dealt;
      for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        OriginLife life(l.origin, 1, seed);
        TextVariantRng::reseed(seed);
        life.state.get_character_ref()["age"] = c.age;
        for (const char* tag : c.tags) life.state.add_tag(tag);
        if (std::string_view(l.origin) == "royal_orphan") life.state.ledgers().add_royal_hunt_stage(1);
        std::size_t members = 0;
        for (const std::string& id : ask_over_turns(life, l.inj, 30)) {
          if (!OriginBeats::is_beat_family_member(id, l.family)) continue;
          ++members;
          dealt.insert(id.substr(std::string_view(l.family).size()));
        }
        EXPECT_EQ(members, std::min(l.per_realm, c.open.size())) << "seed " << seed;
      }
      EXPECT_EQ(dealt, c.open);
    }
  }
}

// The other lists the origin lanes deal from in order or by index (the hunt's
// notices, a tag's follow-up, the herb gathers, the companion's echo) read the
// pool's draw rule too: a card its gates shut out is passed over for the next
// open one, or none.
TEST(OriginBeatFamilies, TheLanesListsPassOverACardTheLifeIsShutOutOf) {
  const auto card = [](const std::string& id, const char* stage, const char* lane, bool shut) {
    Json e = {{"id", id}, {"stage", stage}, {"lane", lane}, {"mode", "silent"}, {"title", "门前"},
              {"text", "有人在门前站了一会儿，又走了。"}};
    if (shut) e["exclude_tags"] = Json::array({"门闭"});
    return e;
  };
  const std::string fd = "event:v19.fd.";
  const std::string notice_w(EventScheduler::HUNT_AMBIENT_IDS[0]), notice_p(EventScheduler::HUNT_AMBIENT_IDS[1]);
  const std::string ferry = fd + "pursuit.hunters_at_the_ferry";
  Json echo_a = card("event:v19.echo.spouse.a", "qi", "echo", true), echo_b = card("event:v19.echo.spouse.b", "qi", "echo", false);
  for (Json* e : {&echo_a, &echo_b}) {
    (*e)["echo_kind"] = "spouse";
    (*e)["echo_min_realm"] = 1;
  }
  Json pursued = card(ferry, "foundation", "tag_followup", true);
  pursued["requires_tags"] = Json::array({"追杀在身"});
  const struct {
    const char* what;
    const char* file;
    Json events;
    const char* origin;
    Injector inj;
    std::function<void(OriginLife&)> setup;
    std::set<std::string> shut, open;  // dealt to a life holding "门闭", and to one without
  } rows[] = {
      {"the hunt's notices", "assets/data/v19/events_foundation.json",
       Json::array({card(notice_w, "foundation", "royal_hunt", true), card(notice_p, "foundation", "royal_hunt", false)}),
       "royal_orphan", &OriginBeats::_inj_hunt,
       [](OriginLife& life) {
         life.state.ledgers().add_royal_hunt_stage(1);
         life.realm_state(2)["royal_hunt_injected"] = 9;  // the realm's hunt cards are spent
       },
       {notice_p}, {notice_w, notice_p}},
      {"a tag's follow-up", "assets/data/v19/events_foundation.json", Json::array({pursued}), "hanmen",
       &OriginBeats::_inj_tag_followup, [](OriginLife& life) { life.state.add_tag("追杀在身"); }, {}, {ferry}},
      {"the herb gathers", "assets/data/v19/events_foundation.json",
       Json::array({card(fd + "medicine.herb.gather01", "foundation", "herb", true),
                    card(fd + "medicine.herb.gather02", "foundation", "herb", false),
                    card(fd + "medicine.herb.gather03", "foundation", "herb", false)}),
       "medicine_child", &OriginBeats::_inj_herb, [](OriginLife&) {},
       {fd + "medicine.herb.gather02", fd + "medicine.herb.gather03"},
       {fd + "medicine.herb.gather01", fd + "medicine.herb.gather02", fd + "medicine.herb.gather03"}},
      {"the companion's echo", "assets/data/v19/events_echo.json", Json::array({echo_a, echo_b}), "hanmen",
       &OriginBeats::_inj_echo, [](OriginLife& life) { life.state.add_tag("道侣同修"); }, {echo_b.at("id")},
       {echo_a.at("id")}},
  };
  for (const auto& row : rows) {
    const ShippedContentWith content(row.file, Json{{"events", row.events}}.dump(), EventPool::reset_for_tests);
    read_pools_from_fixture();
    for (const bool shut : {true, false}) {
      SCOPED_TRACE(testing::Message() << row.what << (shut ? ", shut out" : ", let through"));
      std::set<std::string> dealt;
      for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        OriginLife life(row.origin, 2, seed);
        row.setup(life);
        if (shut) life.state.add_tag("门闭");
        for (const std::string& id : ask_over_turns(life, row.inj, 40)) dealt.insert(id);
      }
      EXPECT_EQ(dealt, shut ? row.shut : row.open);
    }
  }
}

TEST(PoorFamilyBeats, PentUpResolveIsAskedAheadOfTheClockAndTheNascentSoulClosesOnTheResolveHeld) {
  OriginLife life("hanmen", 1);
  life.state.ledgers().add_resolve(3);
  life.state.get_character_ref()["resolve_ledger"]["idle_realms"] = 1;
  life.events.realm_turn_count = 0;  // no turn gate for the question
  const Json ask = life.sched.origin_beats()._inj_resolve(life.events, life.pools);
  ASSERT_FALSE(ask.empty());
  EXPECT_EQ(card_of(ask)["id"], EventScheduler::HANMEN_YUJU_EVENT_ID);
  EXPECT_EQ(card_of(ask)["_v19_kind"], "resolve");
  EXPECT_TRUE(life.sched.origin_beats()._inj_resolve(life.events, life.pools).empty()) << "asked once a realm";

  const struct {
    std::int64_t resolve;
    const char* id;
  } closings[] = {{12, EventScheduler::HANMEN_CLOSE_HIGH_EVENT_ID}, {4, EventScheduler::HANMEN_CLOSE_LOW_EVENT_ID}};
  for (const auto& c : closings) {
    OriginLife ns("hanmen", 4);
    EXPECT_TRUE(ns.sched.origin_beats()._inj_resolve(ns.events, ns.pools).empty()) << "no resolve ever earned";
    ns.state.ledgers().add_resolve(c.resolve);
    const Json close = ns.sched.origin_beats()._inj_resolve(ns.events, ns.pools);
    ASSERT_FALSE(close.empty());
    EXPECT_EQ(card_of(close)["id"], c.id);
    EXPECT_TRUE(ns.sched.origin_beats()._inj_resolve(ns.events, ns.pools).empty()) << "each closing card comes once";
  }
}

TEST(ExileBeats, TwoMarketCardsARealmAtMostAndAStainBringsTheCollectorOnceAheadOfTheClock) {
  for (int realm = 0; realm <= 3; ++realm) {
    OriginLife life("exile_people", realm);
    const auto shown = ask_over_turns(life, &OriginBeats::_inj_market, 40);
    ASSERT_EQ(shown.size(), 2u) << "realm " << realm;
    EXPECT_TRUE(all_contain(shown, ".exile.market"));
    EXPECT_NE(shown[0], shown[1]);
  }
  OriginLife life("exile_people", 1);
  life.state.ledgers().add_stain(5);
  ASSERT_TRUE(life.state.has_tag("黑市污点"));
  life.events.realm_turn_count = 0;
  const Json collector = life.sched.origin_beats()._inj_market(life.events, life.pools);
  ASSERT_FALSE(collector.empty());
  EXPECT_EQ(card_of(collector)["id"], EventScheduler::HANMEN_COLLECT_EVENT_ID);
  EXPECT_FALSE(json::has(life.realm_state(1), "exile_last_any_turn")) << "the collector leaves the clock alone";
  EXPECT_TRUE(life.sched.origin_beats()._inj_market(life.events, life.pools).empty());
}

// The cards a life is asked once a realm (pent-up resolve, the collector,
// the broken incense vow) may come in every realm: each realm tells its own.
TEST(OriginBeats, ACardAskedOnceARealmIsToldInNewWordsEachRealm) {
  struct Case {
    const char* origin;
    const char* id;
    Injector inj;
    void (*ready)(OriginLife&);
  };
  const Case cases[] = {
      {"hanmen", EventScheduler::HANMEN_YUJU_EVENT_ID, &OriginBeats::_inj_resolve,
       [](OriginLife& life) {
         life.state.ledgers().add_resolve(3);
         life.state.get_character_ref()["resolve_ledger"]["idle_realms"] = 1;
       }},
      {"exile_people", EventScheduler::HANMEN_COLLECT_EVENT_ID, &OriginBeats::_inj_market,
       [](OriginLife& life) { life.state.ledgers().add_stain(5); }},
      {"daoist_disciple", EventScheduler::DAOIST_DEBT_CHAIN_EVENT_ID, &OriginBeats::_inj_incense,
       [](OriginLife& life) {
         life.state.ledgers().set_ordination_title("lingyan");
         life.state.add_tag("香火失信");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    std::set<std::string> told;
    for (int realm = 1; realm <= 3; ++realm) {
      OriginLife life(c.origin, realm);
      c.ready(life);
      std::string text;
      for (int turn = 0; turn < 40 && text.empty(); ++turn) {
        life.events.realm_turn_count = turn;
        const Json answer = (life.sched.origin_beats().*c.inj)(life.events, life.pools);
        if (!answer.empty() && card_of(answer)["id"] == c.id) text = json::get_string(card_of(answer), "description_template");
      }
      ASSERT_FALSE(text.empty()) << "realm " << realm;
      told.insert(text);
    }
    EXPECT_EQ(told.size(), 3u);
  }
}

TEST(ExileBeats, DoomComesOnceARealmOnlyLateAndOnlyWithACause) {
  OriginLife life("exile_people", 2);
  life.events.realm_turn_count = 6;
  life.state.add_tag("血债缠身");
  life.state.set_stat("lifespan", 100'000);
  EXPECT_TRUE(life.sched.origin_beats()._inj_exile_doom(life.events, life.pools).empty()) << "early in the realm";
  life.state.set_stat("cultivation", 10'000'000);
  const Json doom = life.sched.origin_beats()._inj_exile_doom(life.events, life.pools);
  ASSERT_FALSE(doom.empty());
  EXPECT_EQ(card_of(doom)["_v19_kind"], "exile_doom");
  life.events.realm_turn_count = 20;
  EXPECT_TRUE(life.sched.origin_beats()._inj_exile_doom(life.events, life.pools).empty()) << "once a realm";

  OriginLife clean("exile_people", 2);
  clean.events.realm_turn_count = 6;
  clean.state.set_stat("lifespan", 100'000);
  clean.state.set_stat("cultivation", 10'000'000);
  EXPECT_TRUE(clean.sched.origin_beats()._inj_exile_doom(clean.events, clean.pools).empty()) << "no cause of doom";
  // Row 12 stands before the realm chains, but a line's step that is due now
  // is told first: its words follow the card before.
  clean.state.add_tag("黑市污点");
  clean.events.chain(2).set_event("event:v19.fd.exile.camp.open");
  EXPECT_TRUE(clean.sched.origin_beats()._inj_exile_doom(clean.events, clean.pools).empty()) << "a step is due";
  clean.events.chain(2).set_due("event:v19.fd.exile.camp.open", clean.state.get_age() + 5, clean.state.get_age() + 5);
  const Json first = clean.next();
  EXPECT_EQ(card_of(first)["_v19_kind"], "exile_doom") << "a step that waits for its time holds nothing back";
}

TEST(ClanBeats, PressureThenAccountsAndFavoursUntilTheGoldenCoreOrASevering) {
  OriginLife life("clan_branch", 1);
  life.state.ledgers().add_clan_favor(6);
  ASSERT_TRUE(life.state.has_tag("族债未偿"));
  const auto shown = ask_over_turns(life, &OriginBeats::_inj_clan, 30);
  ASSERT_EQ(shown.size(), 3u) << "pressure, one account, one favour skin";
  EXPECT_EQ(shown[0], EventScheduler::CLAN_PRESSURE_EVENT_ID);
  EXPECT_EQ(std::set<std::string>(shown.begin() + 1, shown.end()).count("event:v19.qi.clan_branch.account"), 1u);

  OriginLife debtless("clan_branch", 0);
  const auto favours = ask_over_turns(debtless, &OriginBeats::_inj_clan, 30);
  ASSERT_EQ(favours.size(), 1u) << "no debt, no account: one favour a realm";
  EXPECT_TRUE(all_contain(favours, "mortal.clan_branch.favor"));

  OriginLife core("clan_branch", 3);
  core.state.ledgers().add_clan_favor(6);
  EXPECT_TRUE(ask_over_turns(core, &OriginBeats::_inj_clan, 20).empty()) << "no clan card from the golden core on";
  OriginLife severed("clan_branch", 1);
  severed.state.ledgers().sever_clan_ties();
  EXPECT_TRUE(ask_over_turns(severed, &OriginBeats::_inj_clan, 20).empty());
}

TEST(RoyalBeats, TheSealLightsTheHuntWhoseFirstCardCarriesItsTagThenTheNoticesFollowAtTheirSpacing) {
  OriginLife life("royal_orphan", 1);
  if (!life.state.ledgers().has_royal_seal()) life.state.add_possession("残缺王印", "relics");
  ASSERT_TRUE(life.state.ledgers().has_royal_seal());
  life.events.realm_turn_count = 1;
  EXPECT_TRUE(life.sched.origin_beats()._inj_hunt(life.events, life.pools).empty()) << "not before turn 2";
  life.events.realm_turn_count = 2;
  const Json first = life.sched.origin_beats()._inj_hunt(life.events, life.pools);
  ASSERT_FALSE(first.empty());
  EXPECT_NE(json::get_string(card_of(first), "id").find("qi.royal.hunt.spy"), std::string::npos);
  EXPECT_EQ(json::get_int(life.state.ledgers().get_royal_seal_ledger(), "hunt_stage"), 1);
  EXPECT_TRUE(life.state.has_tag("追杀在身"));
  const Json chip = json::array_ref(card_of(first), "preview_chips").back();
  EXPECT_EQ(chip, (Json{{"kind", "tag_added"}, {"text", "追杀在身"}, {"tag", "追杀在身"}}));

  // The realm's cap is reached: the warrant, then the poster, each 8 turns on.
  life.events.realm_turn_count = 9;
  EXPECT_TRUE(life.sched.origin_beats()._inj_hunt(life.events, life.pools).empty()) << "7 turns after the hunt card";
  const auto notices = ask_over_turns(life, &OriginBeats::_inj_hunt, 40, 10);
  EXPECT_EQ(notices, (std::vector<std::string>{std::string(EventScheduler::HUNT_AMBIENT_IDS[0]),
                                               std::string(EventScheduler::HUNT_AMBIENT_IDS[1])}));
  life.events.reset_realm(1);
  EXPECT_TRUE(ask_over_turns(life, &OriginBeats::_inj_hunt, 40).empty())
      << "the spy family is spent for the run and both notices were shown";

  OriginLife hidden("royal_orphan", 1);
  if (!hidden.state.ledgers().has_royal_seal()) hidden.state.add_possession("残缺王印", "relics");
  hidden.state.add_tag("藏印");
  EXPECT_TRUE(ask_over_turns(hidden, &OriginBeats::_inj_hunt, 20).empty()) << "a hidden seal lights no hunt";
}

TEST(RoyalBeats, AtTheThirdStageThePressComesOnceARunAndNoNoticeFollowsIt) {
  OriginLife life("royal_orphan", 2);
  if (!life.state.ledgers().has_royal_seal()) life.state.add_possession("残缺王印", "relics");
  life.state.ledgers().add_royal_hunt_stage(3);
  const auto shown = ask_over_turns(life, &OriginBeats::_inj_hunt, 40);
  ASSERT_EQ(shown.size(), 1u) << "a cap of two, but the press family is spent by its one card";
  EXPECT_NE(shown[0].find("fd.royal.hunt.press"), std::string::npos);
  life.events.reset_realm(2);
  EXPECT_TRUE(ask_over_turns(life, &OriginBeats::_inj_hunt, 40).empty()) << "once a run";
}

TEST(RoyalBeats, TheBloodMarchAndRestorationWaitForTheirTagsRealmsAndTheRoyalClock) {
  OriginLife qi("royal_orphan", 1);
  EXPECT_TRUE(ask_over_turns(qi, &OriginBeats::_inj_royal_blood, 10).empty()) << "no awakened blood";
  qi.state.add_tag("王血初醒");
  qi.realm_state(1)["royal_last_any_turn"] = 3;
  const auto blood = ask_over_turns(qi, &OriginBeats::_inj_royal_blood, 12);
  ASSERT_EQ(blood, std::vector<std::string>{EventScheduler::ROYAL_BLOOD_EVENT_ID});
  EXPECT_EQ(json::get_int(qi.realm_state(1), "royal_last_any_turn"), 3) << "the blood leaves the clock alone";

  OriginLife fd("royal_orphan", 2);
  fd.events.realm_turn_count = 5;
  fd.state.set_stat("lifespan", 100'000);
  EXPECT_TRUE(fd.sched.origin_beats()._inj_royal_open(fd.events, fd.pools).empty()) << "early in the foundation realm";
  fd.state.set_stat("cultivation", 10'000'000);
  const Json open = fd.sched.origin_beats()._inj_royal_open(fd.events, fd.pools);
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(card_of(open)["_v19_kind"], "royal_open");

  OriginLife gc("royal_orphan", 3);
  gc.events.realm_turn_count = 4;
  EXPECT_TRUE(gc.sched.origin_beats()._inj_royal_march(gc.events, gc.pools).empty());
  gc.state.add_tag("复国征程");
  EXPECT_EQ(card_of(gc.sched.origin_beats()._inj_royal_march(gc.events, gc.pools))["id"], EventScheduler::ROYAL_MARCH_EVENT_ID);
}

TEST(RuralBeats, AnAshenHomeBringsItsOmenAndMechanismAndEachRealmOneHomelandEcho) {
  for (int realm = 1; realm <= 5; ++realm) {
    SCOPED_TRACE(realm);
    OriginLife life("rural", realm);
    life.state.ledgers().add_homeland_years(100);
    ASSERT_TRUE(life.state.has_tag("故土成灰"));
    const auto shown = ask_over_turns(life, &OriginBeats::_inj_homeland, 30);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(".rural.omen"), std::string::npos);
    EXPECT_NE(shown[1].find(".rural.echo"), std::string::npos);
    EXPECT_FALSE(life.events.played_ids.has(shown[0])) << "the omen may speak again next realm";
    EXPECT_TRUE(life.events.played_ids.has(shown[1]));
  }
  // The omen queued the rural mechanism reveal: the realm's mechanism budget is spent.
  auto mechanism_used = [](OriginLife& l) {
    return json::get_int(l.state.relics().get_reveal_budget_state()["used"], "mechanism");
  };
  OriginLife ashen("rural", 2);
  EXPECT_EQ(mechanism_used(ashen), 0);
  ashen.state.ledgers().add_homeland_years(100);
  ASSERT_EQ(ask_over_turns(ashen, &OriginBeats::_inj_homeland, 3).size(), 1u);
  EXPECT_EQ(mechanism_used(ashen), 1);
}

TEST(RuralBeats, TheKnifeEchoComesAboutOneTimeInTenAndLeavesTheRealmsEchoOpen) {
  int knives = 0;
  const int lives = 300;
  for (int i = 0; i < lives; ++i) {
    OriginLife life("rural", 2, 100 + static_cast<std::uint64_t>(i));
    life.state.ledgers().add_informed_fail();
    life.events.realm_turn_count = 2;
    const Json answer = life.sched.origin_beats()._inj_homeland(life.events, life.pools);
    ASSERT_FALSE(answer.empty());
    if (card_of(answer)["id"] != EventScheduler::RURAL_KNIFE_ECHO_EVENT_ID) continue;
    ++knives;
    life.events.realm_turn_count = 6;
    const Json echo = life.sched.origin_beats()._inj_homeland(life.events, life.pools);
    ASSERT_FALSE(echo.empty()) << "the realm's echo is still owed";
    EXPECT_NE(json::get_string(card_of(echo), "id").find("fd.rural.echo"), std::string::npos);
  }
  // 300 draws at 0.1: 30 expected; the bounds sit beyond four standard deviations.
  EXPECT_GT(knives, 10);
  EXPECT_LT(knives, 52);
}

// The knife is found once a life: one worn at the waist or buried under a tree
// is not dug out of the pack again in the golden core.
TEST(RuralBeats, TheKnifeFoundInOneRealmIsNotFoundAgainInTheNext) {
  // Found in the foundation, the knife stays found for the life.
  int found = 0;
  for (int i = 0; i < 300; ++i) {
    OriginLife life("rural", 2, 100 + static_cast<std::uint64_t>(i));
    life.state.ledgers().add_informed_fail();
    life.events.realm_turn_count = 2;
    const Json answer = life.sched.origin_beats()._inj_homeland(life.events, life.pools);
    if (answer.empty() || card_of(answer)["id"] != EventScheduler::RURAL_KNIFE_ECHO_EVENT_ID) continue;
    ++found;
    EXPECT_TRUE(life.events.played_ids.has(EventScheduler::RURAL_KNIFE_ECHO_EVENT_ID)) << "life " << i;
  }
  ASSERT_GT(found, 0) << "the knife turns up in some lives";
  for (int i = 0; i < 300; ++i) {
    OriginLife life("rural", 3, 100 + static_cast<std::uint64_t>(i));
    life.state.ledgers().add_informed_fail();
    life.events.played_ids.add(EventScheduler::RURAL_KNIFE_ECHO_EVENT_ID);
    life.events.realm_turn_count = 2;
    const Json answer = life.sched.origin_beats()._inj_homeland(life.events, life.pools);
    ASSERT_FALSE(answer.empty()) << "the realm's echo still comes";
    ASSERT_NE(card_of(answer)["id"], EventScheduler::RURAL_KNIFE_ECHO_EVENT_ID) << "life " << i;
  }
}

TEST(HeavenChosenBeats, DoubtComesOnlyInTheFoundationRealmOnceARunAfterTwoHidings) {
  for (int realm : {1, 2, 3}) {
    OriginLife life("sect_heaven_chosen", realm);
    life.state.ledgers().try_cangzhuo();
    life.state.ledgers().try_cangzhuo();
    const Json answer = life.sched.origin_beats()._inj_cangzhuo(life.events, life.pools);
    EXPECT_EQ(answer.empty(), realm != 2) << realm;
    if (realm == 2) {
      EXPECT_EQ(card_of(answer)["id"], EventScheduler::CANGZHUO_DOUBT_EVENT_ID);
      EXPECT_TRUE(life.sched.origin_beats()._inj_cangzhuo(life.events, life.pools).empty()) << "once a run";
    }
  }
  OriginLife once("sect_heaven_chosen", 2);
  once.state.ledgers().try_cangzhuo();
  EXPECT_TRUE(once.sched.origin_beats()._inj_cangzhuo(once.events, once.pools).empty()) << "one hiding is no streak";
}

TEST(WhiteRootPayoff, ServesWhiteTalentsAndTheMysticRootButNeverAGreenOne) {
  struct Case {
    const char* talent;
    bool served;
  };
  for (const Case& c : {Case{"xuanlinggen", true}, Case{"zalinggen", true}, Case{"shuanglinggen", false}}) {
    OriginLife life("rural", 2, 7, c.talent);
    life.pools.begin_run(TalentDefinitions::get_table_rank(c.talent), "");
    const Json answer = life.sched.origin_beats()._inj_white_payoff(life.events, life.pools);
    EXPECT_EQ(!answer.empty(), c.served) << c.talent;
  }
}

// The beats read the ledgers in place: the view must give what the copying
// getter gives, stored or not, for the life's own origin or another's.
TEST(OriginLedgerView, AnswersLikeTheCopyingGetter) {
  struct Case {
    const char* why;
    const char* origin;
    const char* key;
    Json stored;  // null: nothing stored under the key
  };
  const std::vector<Case> cases = {
      {"own origin, nothing stored: the defaults", "clan_branch", "clan_ledger", nullptr},
      {"another origin's ledger, nothing stored", "hanmen", "clan_ledger", nullptr},
      {"stored record", "hanmen", "resolve_ledger", Json{{"resolve", 7}, {"idle_realms", 1}}},
      {"stored for another origin", "rural", "herb_ledger", Json{{"toxin", 3}}},
      {"stored value not a record", "clan_branch", "clan_ledger", 5},
  };
  for (const Case& c : cases) {
    OriginLife life(c.origin);
    if (!c.stored.is_null()) life.state.get_character_ref()[c.key] = c.stored;
    EXPECT_EQ(*OriginLedgerView(life.state, c.key), life.state.ledgers().get_origin_ledger(c.key)) << c.why;
  }
}

}  // namespace
}  // namespace xianlu
