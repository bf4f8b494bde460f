// The medicine child's and the Daoist disciple's beats on the shipped cards,
// and the two rows every origin shares: tag follow-ups and companion echoes.

#include <gtest/gtest.h>

#include <set>

#include "event/demon/demon_lines.h"
#include "event/origin/origin_beats.h"
#include "origin/origin_support.h"

namespace xianlu {
namespace {

using test::card_of;
using test::OriginLife;

// Keeps the order of the card, since many of the tests below check the order of the choices and
// not just which ones are present.
std::vector<std::string> choice_ids(const Json& event) {
  std::vector<std::string> out;
  for (const Json& c : json::array_ref(event, "choices")) out.push_back(json::get_string(c, "id"));
  return out;
}

// An empty answer means that nothing was shown and becomes an empty id, so card_of is only asked
// about an answer that holds something. Tests can then compare with "" to say that no card came.
std::string shown_id(const Json& answer) { return answer.empty() ? "" : json::get_string(card_of(answer), "id"); }

// Each case starts a new life and stocks its ledgers, then passes the realm's brew card through
// the step that trims its choices. The pass does not count towards the limit of three, so a full
// card has four choices. With no recipe left the whole card is dropped, and a pass alone is not
// offered.
TEST(HerbBrew, TheCardOffersAtMostThreeAffordableRecipesByPriorityThenThePass) {
  struct Case {
    const char* label;
    int realm;
    std::int64_t green, red, black, toxin;
    bool holds_pill;
    // Both the recipes and their order are compared, with the pass last.
    std::vector<std::string> expect;  // empty: no brew card
  };
  const Case cases[] = {
      {"no herbs, no card", 2, 0, 0, 0, 0, false, {}},
      {"toxin opens huadu; the three first by priority stay in card order", 2, 2, 3, 2, 1, false,
       {"hulang", "jindan", "huadu", "pass"}},
      {"the foundation pill only in the qi realm", 1, 2, 2, 0, 0, false, {"yangqi", "xuming", "zhuji", "pass"}},
      {"a held foundation pill drops zhuji", 1, 2, 2, 0, 0, true, {"yangqi", "xuming", "pass"}},
      {"zhuji is never brewed above the qi realm", 2, 2, 2, 0, 0, false, {"yangqi", "xuming", "pass"}},
  };
  for (const Case& c : cases) {
    OriginLife life("medicine_child", c.realm);
    life.state.ledgers().add_herb("green", c.green);
    life.state.ledgers().add_herb("red", c.red);
    life.state.ledgers().add_herb("black", c.black);
    if (c.toxin > 0) life.state.ledgers().add_toxin(c.toxin);
    if (c.holds_pill) life.state.add_tag("筑基丹", "ming");
    // The list of ids is indexed by realm number. The cases use realms 1 and 2 only, and the card
    // has to be found before its choices can be judged, hence the assertion that stops the test.
    const Json brew = life.pools.find_herb_event_by_id(EventScheduler::HERB_BREW_EVENT_IDS[std::size_t(c.realm)]);
    ASSERT_FALSE(brew.empty()) << c.label;
    const Json shown = life.sched.origin_beats()._assemble_herb_brew_choices(brew, life.events, c.realm);
    // An empty result is turned into an empty list first, so the case without herbs can be
    // compared like the others.
    EXPECT_EQ(shown.empty() ? std::vector<std::string>{} : choice_ids(shown), c.expect) << c.label;
  }
}

// The first half asks through _inj_herb, which picks among the herb beats and keeps the shared
// clock. The second half calls the gather and heal steps directly with a turn of its own, so the
// clock does not interfere and only the caps for the realm are tested.
TEST(HerbBeats, BrewHealAndGatherKeepTheirCapsAndOrderWithinARealm) {
  OriginLife life("medicine_child", 1);
  life.state.ledgers().add_herb("green", 4);
  // A reference into the life's own state: the counter written below must be visible to the beats,
  // which a copy would not allow.
  Json& qi = life.realm_state(1);
  life.events.realm_turn_count = 2;
  EXPECT_EQ(shown_id(life.sched.origin_beats()._inj_herb(life.events, life.pools)), "event:v19.qi.medicine.herb.brew");
  EXPECT_TRUE(life.sched.origin_beats()._inj_herb(life.events, life.pools).empty()) << "the family clock spaces by four";
  qi["herb_brew_passes"] = 2;  // two passes close the brew for the realm
  // Turn 6 is four turns after the brew at turn 2, the first turn on which the family may speak
  // again. With the brew closed, a gather takes its place.
  life.events.realm_turn_count = 6;
  const std::string first = shown_id(life.sched.origin_beats()._inj_herb(life.events, life.pools));
  EXPECT_NE(first.find(".gather"), std::string::npos) << first;
  // The black herb card comes second and uses up one of the three places: gather, black, gather,
  // and the fourth request gets nothing.
  EXPECT_EQ(shown_id(life.sched.origin_beats()._maybe_present_herb_gather(life.events, life.pools, 1, qi, 7)),
            "event:v19.qi.medicine.herb.black");
  const std::string third = shown_id(life.sched.origin_beats()._maybe_present_herb_gather(life.events, life.pools, 1, qi, 8));
  EXPECT_NE(third.find(".gather"), std::string::npos);
  EXPECT_TRUE(life.sched.origin_beats()._maybe_present_herb_gather(life.events, life.pools, 1, qi, 9).empty()) << "three a realm";

  // Heal waits for the toxin line and comes once.
  EXPECT_TRUE(life.sched.origin_beats()._maybe_present_herb_heal(life.events, life.pools, 1, qi, 10).empty());
  // The same turn 10 that gave nothing a moment ago now gives the heal card, so the toxin alone
  // makes the difference. The call after it shows that the card is then spent for this realm.
  life.state.ledgers().add_toxin(3);
  EXPECT_EQ(shown_id(life.sched.origin_beats()._maybe_present_herb_heal(life.events, life.pools, 1, qi, 10)),
            "event:v19.qi.medicine.herb.heal");
  EXPECT_TRUE(life.sched.origin_beats()._maybe_present_herb_heal(life.events, life.pools, 1, qi, 11).empty());
}

// Two lives with different seeds but the same name, origin and talent must gather in the same
// order. The order has to come from the character, because anything drawn from the seeded
// generator would differ between seeds 3 and 11.
TEST(HerbBeats, TheSameCharacterStartedAgainGathersInTheSameOrder) {
  auto gathers = [](std::uint64_t seed) {
    OriginLife life("medicine_child", 2, seed);
    // The three fields are set by hand so that both lives agree on them whatever the seed
    // produced. They have to be in place before the first gather is asked for.
    Json& who = life.state.get_character_ref();  // the same name, origin and talent
    who["name"] = "沈青";
    who["origin_tag"] = "药童";
    who["talent_tag"] = "单灵根";
    Json& fd = life.realm_state(2);
    // Marks the black herb card as already asked; otherwise it would take the second of the three
    // places.
    fd["herb_black_asked"] = 1;  // gathers only
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(shown_id(life.sched.origin_beats()._maybe_present_herb_gather(life.events, life.pools, 2, fd, i)));
    return ids;
  };
  EXPECT_EQ(gathers(3), gathers(11));
}

// The gather order depends on the character, so one name could pass by luck; eight names try
// several orders. A set drops repeats, so a size of 3 means three different cards.
TEST(HerbBeats, ARealmsGathersNeverTellOneCardTwice) {
  for (const char* name : {"沈青", "林晚", "顾长风", "苏小满", "韩七", "许知秋", "陆青禾", "白石"}) {
    OriginLife life("medicine_child", 2, 5);
    life.state.get_character_ref()["name"] = name;
    Json& fd = life.realm_state(2);
    fd["herb_black_asked"] = 1;  // gathers only
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i)
      ids.insert(shown_id(life.sched.origin_beats()._maybe_present_herb_gather(life.events, life.pools, 2, fd, i)));
    EXPECT_EQ(ids.size(), 3u) << name;
  }
}

// Up to the golden core the chain opens on the tag, once in each realm. The life goes from realm 2
// to realm 3 with its tag and gets the same card again, so the mark belongs to the realm state and
// not to the life.
TEST(HerbBeats, TheToxinChainComesOncePerRealmAndAboveTheCoreFollowsTheToxinEverTaken) {
  OriginLife life("medicine_child", 2);
  life.state.add_tag("丹毒入脉");
  Json& fd = life.realm_state(2);
  EXPECT_EQ(shown_id(life.sched.origin_beats()._maybe_present_herb_toxin_chain(life.events, life.pools, 2, fd, 3)),
            EventScheduler::HERB_TOXIN_CHAIN_EVENT_ID);
  // Turn 9 is well after turn 3, so the refusal comes from the mark for this realm.
  EXPECT_TRUE(life.sched.origin_beats()._maybe_present_herb_toxin_chain(life.events, life.pools, 2, fd, 9).empty());
  life.set_realm(3);
  EXPECT_EQ(shown_id(life.sched.origin_beats()._maybe_present_herb_toxin_chain(life.events, life.pools, 3, life.realm_state(3), 3)),
            EventScheduler::HERB_TOXIN_CHAIN_EVENT_ID)
      << "not marked played: the golden core shows it again";

  OriginLife clean("medicine_child", 4);
  clean.state.add_tag("丹毒入脉");  // the tag alone does not open the high chain
  // Compared with the ledger's own answer and not with a fixed true or false: in realm 4 the card
  // may come exactly when toxin has ever been taken. This life has the tag but was given no toxin
  // by the test.
  EXPECT_EQ(clean.sched.origin_beats()._maybe_present_herb_toxin_chain(clean.events, clean.pools, 4, clean.realm_state(4), 3).empty(),
            !clean.state.ledgers().herb_toxin_ever());
}

TEST(DaoistBeats, TheOrdinationRecursAtEachSpacingUntilATitleIsSet) {
  OriginLife life("daoist_disciple", 1);
  // Sets the turn and asks in one step. Asking has side effects, since a shown card restarts the
  // spacing clock, so the calls must stay in rising order and each one builds on those before.
  const auto at = [&](std::int64_t turn) {
    life.events.realm_turn_count = turn;
    return shown_id(life.sched.origin_beats()._inj_incense(life.events, life.pools));
  };
  // This call also starts the clock. The cards at turns 2, 6, 10 and 14 are four turns apart, and
  // turn 8 lies between two of them.
  EXPECT_NE(at(2), EventScheduler::DAOIST_ORDINATION_EVENT_ID) << "before turn 6 the realm's ritual comes";
  EXPECT_EQ(at(6), EventScheduler::DAOIST_ORDINATION_EVENT_ID);
  EXPECT_EQ(at(8), "") << "spacing";
  EXPECT_EQ(at(10), EventScheduler::DAOIST_ORDINATION_EVENT_ID);
  // The title is what ends the ordination; having been shown twice does not.
  life.state.ledgers().set_ordination_title("shouyi");
  // Kept in a variable because two checks need it. A second request on the same turn would find
  // the clock just restarted and return nothing.
  const std::string after = at(14);
  EXPECT_NE(after, EventScheduler::DAOIST_ORDINATION_EVENT_ID);
  EXPECT_FALSE(after.empty()) << "the draw follows once the ritual is spent";
}

TEST(DaoistBeats, BreachAndDebtCardsDropTheOptionsThatCannotApply) {
  OriginLife life("daoist_disciple", 2);
  // The title held now decides which choice goes: the breach card must not offer a change to the
  // title the disciple already has. Three choices are left.
  life.state.ledgers().set_ordination_title("lingyan");
  const Json breach = life.sched.origin_beats()._assemble_daoist_breach_choices(
      life.pools.find_incense_event_by_id(EventScheduler::DAOIST_BREACH_EVENT_ID));
  for (const Json& c : json::array_ref(breach, "choices"))
    EXPECT_NE(json::get_string(c, "ordination_change"), "lingyan");
  EXPECT_EQ(json::array_ref(breach, "choices").size(), 3u);

  // Fetched once and trimmed twice, so the difference between the two lists can only come from the
  // neglect added in between.
  const Json debt_event = life.pools.find_incense_event_by_id(EventScheduler::DAOIST_DEBT_CHAIN_EVENT_ID);
  const auto ids = choice_ids(life.sched.origin_beats()._assemble_daoist_debt_choices(debt_event));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "backlash"), 0) << "neglect below five";
  // Five single additions bring neglect exactly to the limit, which shows that five is already
  // enough.
  for (int i = 0; i < 5; ++i) life.state.ledgers().add_neglect(1);
  const auto open = choice_ids(life.sched.origin_beats()._assemble_daoist_debt_choices(debt_event));
  EXPECT_EQ(std::count(open.begin(), open.end(), "backlash"), 1);
}

// When a check fails, the failed choice is stashed and this card offers the talismans that could
// still help. Which ones fit depends on the realm, the kind of check and its difficulty. Accepting
// defeat is always there, so the player is never left without a choice.
TEST(DaoistBeats, TheInterceptCardListsTheAidsThatFitAndAlwaysEndsWithAcceptingDefeat) {
  struct Case {
    const char* label;
    int realm;
    // The check of the failed choice. Thunder fits a combat check of either difficulty, while the
    // ward asks for a hard one.
    Json check;
    std::vector<std::string> talismans;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"no aid left", 2, Json{{"stat", "fortune"}}, {}, {"accept_defeat"}},
      {"no substitute at realm 0", 0, Json{{"stat", "combat_power"}, {"difficulty", "hard"}},
       {"substitute", "ward", "thunder"}, {"use_ward", "use_thunder", "accept_defeat"}},
      {"every talisman that fits, in order", 2, Json{{"stat", "combat_power"}, {"difficulty", "hard"}},
       {"substitute", "ward", "thunder"}, {"use_substitute", "use_ward", "use_thunder", "accept_defeat"}},
      {"a ward needs a hard check", 2, Json{{"stat", "combat_power"}, {"difficulty", "normal"}}, {"ward", "thunder"},
       {"use_thunder", "accept_defeat"}},
  };
  for (const Case& c : cases) {
    OriginLife life("daoist_disciple", c.realm);
    for (const std::string& kind : c.talismans) life.state.ledgers().add_talisman(kind);
    // choice_index points into the choices of the stashed event, and the check is read from there.
    // The failure's effects and text travel along, so they can still be applied if the player
    // accepts defeat.
    life.events.daoist_intercept = Json{
        {"event", Json{{"id", "event:v19.qi.regular.x"}, {"choices", Json::array({Json{{"check", c.check}}})}}},
        {"choice_index", 0}, {"years", 2}, {"fail_effects", Json::array()}, {"fail_text", "败了。"}};
    const Json answer = life.sched.origin_beats()._inj_daoist_intercept(life.events);
    // Stops the case here when no card came, since the lines below look inside the card.
    ASSERT_FALSE(answer.empty()) << c.label;
    EXPECT_EQ(card_of(answer)["_v19_kind"], "incense");
    EXPECT_EQ(card_of(answer)["title"], EventScheduler::DAOIST_INTERCEPT_TITLE);
    EXPECT_EQ(choice_ids(card_of(answer)), c.expect) << c.label;
    // Showing the card must not clear the stash. The settlement still needs the failed choice and
    // its effects.
    EXPECT_FALSE(life.events.daoist_intercept.empty()) << "the stash waits for the settlement";
  }
  // A breakthrough past the Daoist realms before the card came does not swallow the failure.
  OriginLife risen("daoist_disciple", 4);
  // The stashed event has no choices, so index 0 points at nothing and there is no check to read.
  // The card must still come, with accepting defeat as its only choice.
  risen.events.daoist_intercept = Json{{"event", Json{{"id", "event:v19.gc.regular.x"}, {"choices", Json::array()}}},
                                       {"choice_index", 0}, {"fail_effects", Json::array()}, {"fail_text", "败了。"}};
  const Json late = risen.sched.origin_beats()._inj_daoist_intercept(risen.events);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(choice_ids(card_of(late)), std::vector<std::string>{"accept_defeat"});
}

// Both tags are present from the start, so the realm decides which one may speak. Realm 0 gives
// nothing, realm 1 gives the shortcut card alone, and the fox has to wait for realm 2.
TEST(TagFollowups, OnlyTheShortcutBacklashCanFollowInTheQiRealmAndEachComesOnce) {
  OriginLife life("rural", 0);
  life.state.add_tag("捷径功法");
  life.state.add_tag("雪狐");
  life.events.realm_turn_count = 5;
  EXPECT_TRUE(life.sched.origin_beats()._inj_tag_followup(life.events, life.pools).empty()) << "no follow-up at realm 0";
  life.set_realm(1);
  EXPECT_EQ(shown_id(life.sched.origin_beats()._inj_tag_followup(life.events, life.pools)), "event:v19.qi.shortcut.backlash");
  // The count moves from 5 to 12 so that the beat has plenty of turns behind it. The result is
  // still empty, so the shortcut card is spent and the fox tag does not fill the gap in this
  // realm.
  life.events.realm_turn_count = 12;
  EXPECT_TRUE(life.sched.origin_beats()._inj_tag_followup(life.events, life.pools).empty()) << "once per run; the fox waits";
  life.set_realm(2);
  // The turn is set by hand after the realm change, so the test does not depend on what set_realm
  // does with the count.
  life.events.realm_turn_count = 2;
  const Json fox = life.sched.origin_beats()._inj_tag_followup(life.events, life.pools);
  EXPECT_EQ(shown_id(fox), "event:v19.fd.beast_evolve.01");
  EXPECT_EQ(card_of(fox)["_v19_kind"], "beast_evolve");
}

// Both companions are present, so the first card shows which goes first. The fox gets its echo
// only after two things change: the tag for the lost spouse is added, and a new realm makes room
// for another echo. The spouse tag itself is never taken away.
TEST(CompanionEcho, TheSpouseBondWinsUntilItIsLostAndARealmShowsOneEcho) {
  OriginLife life("rural", 2);
  life.state.add_tag("道侣同修", "ming");
  life.state.add_tag("雪狐");
  life.events.realm_turn_count = 2;
  // Kept because asking uses up the realm's single echo, and a second call could not give the same
  // card for the second check.
  const Json first = life.sched.origin_beats()._inj_echo(life.events, life.pools);
  EXPECT_EQ(shown_id(first), "event:v19.echo.spouse.01");
  EXPECT_EQ(card_of(first)["_v19_kind"], "echo");
  life.events.realm_turn_count = 9;
  EXPECT_TRUE(life.sched.origin_beats()._inj_echo(life.events, life.pools).empty()) << "one echo a realm";
  life.state.add_tag("永失道侣", "ming");
  life.set_realm(3);
  life.events.realm_turn_count = 2;
  EXPECT_EQ(shown_id(life.sched.origin_beats()._inj_echo(life.events, life.pools)), "event:v19.echo.beast.01");
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// Goes through the demon lines' own entry point and not through the origin beats. A life on the
// demon path that also carries the demon seed tag must get the seed's stage card, recognised by
// both its id and its kind, and not a filler card of the path.
TEST(DemonPathSources, TheDemonPathSpeaksThroughTheTagFollowUpsAndEchoesBeforeItsFiller) {
  test::OriginLife life("rural", 2);
  life.state.add_tag(GameState::DEMON_PATH_TAG, "ming");
  life.state.add_tag("心生魔种");
  life.events.realm_turn_count = 3;
  const Json seed = life.sched.demon_lines()._inj_demon_path(life.events, life.pools);
  ASSERT_FALSE(seed.empty());
  EXPECT_EQ(test::card_of(seed)["id"], "event:v19.demon.fd.stage2");
  EXPECT_EQ(test::card_of(seed)["_v19_kind"], "demon_seed");
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The spacing is four turns elsewhere, so a card at turn 2 would normally keep turn 3 silent. The
// fame question is the exception: it leaves the clock alone and the ritual comes one turn later.
// The ritual does restart the clock, and turn 4 is empty.
TEST(DaoistBeats, TheFameQuestionLeavesTheClockSoTheRitualMayFollowAtOnce) {
  test::OriginLife life("daoist_disciple", 2);
  // With a title already set the ordination cannot come, which leaves the fame question and the
  // ritual as the cards under test.
  life.state.ledgers().set_ordination_title("shouyi");
  // Has to be in the ledger before the first request, since 12 incense is what lets the fame
  // question come at turn 2.
  life.state.ledgers().add_incense(12);
  life.events.realm_turn_count = 2;
  EXPECT_EQ(json::get_string(test::card_of(life.sched.origin_beats()._inj_incense(life.events, life.pools)), "id"),
            EventScheduler::DAOIST_FAME_EVENT_ID);
  life.events.realm_turn_count = 3;
  const Json next = life.sched.origin_beats()._inj_incense(life.events, life.pools);
  ASSERT_FALSE(next.empty());
  // Only the common part of the id is checked, so any ritual card of this realm will do.
  EXPECT_NE(json::get_string(test::card_of(next), "id").find("event:v19.fd.daoist.ritual"), std::string::npos);
  life.events.realm_turn_count = 4;
  EXPECT_TRUE(life.sched.origin_beats()._inj_incense(life.events, life.pools).empty()) << "the ritual restarted the clock";
}

}  // namespace
}  // namespace xianlu
