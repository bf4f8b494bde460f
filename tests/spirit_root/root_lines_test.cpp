// The spirit roots' own cards on the shipped side files: the clocked and
// counted flavour lines, the awakenings, the xu arcs and the root trials.

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/text.h"
#include "data/name_forge.h"
#include "data/skill_names.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "origin/origin_support.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using test::OriginLife;

using Injector = Json (SpiritRootLines::*)(EventState&, EventPool&);

// Hands out the live state by reference, so a test can write a counter here and the next
// consultation reads it; copying it would cut that link.
Json& qi(OriginLife& l) { return l.events.qi_state; }

// A life of this root; the void root carries its name tag as a started one does.
struct RootLife : OriginLife {
  RootLife(const std::string& talent, std::int64_t realm, std::uint64_t seed = 7)
      : OriginLife("hanmen", realm, seed, talent) {
    state.get_character_ref()["talent_id"] = talent;
    // The has_tag guard keeps the tag from being added twice when the base life already carries
    // it.
    if (talent == "xulinggen" && !state.has_tag("墟灵根")) state.add_tag("墟灵根", "ming");
  }
};
// Clocked rows measure their wait as presented_count minus their own last fire, so moving this one
// number makes a line due or not due without playing any cards between.
void set_clock(OriginLife& l, std::int64_t c) { qi(l)["presented_count"] = c; }

// Consults the row under successive seeds until `done` holds after one
// consultation; each try starts from the same qi state. Answers the card.
template <typename Done>
Json consult_until(OriginLife& l, Injector row, Done done) {
  // A copy, not a reference: a try that fails may have moved a last fire or a count, and restoring
  // this copy undoes that. Only the qi state is rolled back; played ids, tags and meta counters
  // keep whatever an earlier try did to them.
  const Json start = qi(l);
  for (std::uint64_t seed = 1; seed < 400; ++seed) {
    qi(l) = start;
    // Reseeding gives each try its own roll and makes the search repeatable, so a condition met at
    // one seed is met there on every run with the same content.
    seed_global_rng(seed);
    Json card = (l.sched.spirit_roots().*row)(l.events, l.pools);
    // Returns before any restore, so the caller sees the qi state exactly as the successful
    // consultation left it and can check its counts and last fire.
    if (done(card)) return card;
  }
  // ADD_FAILURE does not stop the test: the caller goes on with an empty card, so expect follow-up
  // failures after this one.
  ADD_FAILURE() << "no seed met the condition";
  return Json::object();
}

// Walks the sword line's wait of six around one clock value: with no last fire stored it writes
// 500 and shows nothing, at 500 against 494 it may roll, at 505 against 500 it may not, and at 506
// it may again.
TEST(RootFlavorLines, FirstConsultationOnlyStartsTheWaitAndAFailedRollRestartsIt) {
  RootLife l("jianlinggen", 2, 7);
  l.state.add_tag("剑修", "ming");
  set_clock(l, 500);
  EXPECT_TRUE(l.sched.spirit_roots()._inj_sword_flavor(l.events, l.pools).empty());
  EXPECT_EQ(json::get_int(qi(l), "sword_flavor_last_fire"), 500);

  // A due line that fails its roll at c rests until c + 6.
  qi(l)["sword_flavor_last_fire"] = 494;
  // An empty card alone does not prove a failed roll. The last fire moving from 494 to 500 does,
  // since a passed roll without a card leaves it alone.
  consult_until(l, &SpiritRootLines::_inj_sword_flavor, [&](const Json& card) {
    return card.empty() && json::get_int(qi(l), "sword_flavor_last_fire") == 500;
  });
  set_clock(l, 505);
  // Many seeds are tried because one silent consultation could be a failed roll; together with the
  // last fire still at 500 afterwards, they show that no roll took place at 505.
  for (std::uint64_t seed = 1; seed < 20; ++seed) {
    seed_global_rng(seed);
    EXPECT_TRUE(l.sched.spirit_roots()._inj_sword_flavor(l.events, l.pools).empty());
  }
  EXPECT_EQ(json::get_int(qi(l), "sword_flavor_last_fire"), 500);
  set_clock(l, 506);
  // Failed rolls in this search write 506 as the last fire, but each retry starts again from 500,
  // so the line stays due until a seed passes.
  const Json card = consult_until(l, &SpiritRootLines::_inj_sword_flavor, [](const Json& c) { return !c.empty(); });
  EXPECT_EQ(json::get_string(card.at("event"), "event_mode"), "silent");
  EXPECT_TRUE(l.events.played_ids.has(json::get_string(card.at("event"), "id")));
  EXPECT_EQ(json::get_int(qi(l), "sword_flavor_count"), 1);
  EXPECT_EQ(json::get_int(qi(l), "sword_flavor_last_fire"), 506);
}

// Separates two kinds of empty answer: a failed roll restarts the wait, while a passed roll that
// finds no unplayed card does not, so the line stays due.
TEST(RootFlavorLines, ADueLineWithoutACardKeepsItsWaitOver) {
  RootLife l("jianlinggen", 2, 7);
  l.state.add_tag("剑修", "ming");
  // Every foundation card already played.
  for (int i = 0; i < 40; ++i) {
    // Picking does not mark the card as played, so the id is added by hand; without that the loop
    // could draw the same card up to its bound of 40.
    Json e = l.pools.pick_sword_flavor(l.events.played_ids);
    if (e.empty()) break;
    l.events.played_ids.add(json::get_string(e, "id"));
  }
  // Ten past the last fire, beyond the wait of six, so the row does roll. A failed roll would
  // write 100, which is how the condition below tells it from a passed one that stays at 90.
  set_clock(l, 100);
  qi(l)["sword_flavor_last_fire"] = 90;
  // A passed roll with nothing to show leaves the last fire where it was.
  consult_until(l, &SpiritRootLines::_inj_sword_flavor,
                [&](const Json& card) { return card.empty() && json::get_int(qi(l), "sword_flavor_last_fire") == 90; });
  EXPECT_EQ(json::get_int(qi(l), "sword_flavor_count"), 0);
}

// This line has no use for the clock set by set_clock: it keeps its own gap, raised by one at each
// consultation and put back to 0 when a card is shown.
TEST(RootFlavorLines, TheSingleLineCountsConsultationsAndItsWatchGrowsOnlyWithCards) {
  RootLife l("danlinggen", 1, 3);
  l.state.add_tag("火灵根", "ming");
  // Five consultations only count.
  for (int i = 1; i <= 5; ++i) {
    // No reseeding is needed here, as the first five consultations are expected to stay empty
    // whatever the random state is.
    EXPECT_TRUE(l.sched.spirit_roots()._inj_single_flavor(l.events, l.pools).empty());
    EXPECT_EQ(json::get_int(qi(l), "single_flavor_gap"), i);
  }
  // Unlike consult_until, this loop keeps the state between tries, so gaps and played cards build
  // up as they would in a life. The 200 seeds leave ample room for both cards to come.
  for (int i = 0; i < 200; ++i) {
    seed_global_rng(static_cast<std::uint64_t>(i) + 11);
    const Json card = l.sched.spirit_roots()._inj_single_flavor(l.events, l.pools);
    // Checked after every consultation, with or without a card: the profile's counter and this
    // life's count both start from nothing here, so they must rise together, and an empty answer
    // must raise neither.
    EXPECT_EQ(l.state.get_meta_counter("single.watch"), json::get_int(qi(l), "single_flavor_count"));
    if (!card.empty()) {
      EXPECT_EQ(json::get_int(qi(l), "single_flavor_gap"), 0);
    }
  }
  // The qi realm holds two cards: both shown, no more.
  EXPECT_EQ(l.state.get_meta_counter("single.watch"), 2);
}

// The guandao count belongs to the profile and not to one life, so two earlier cards are stood in
// for by the counter, and one real card takes it from 2 to 3, where the tag is granted.
TEST(RootFlavorLines, TheThirdGuandaoCardOverAllLivesGrantsTheTagThatOpensTheVoidLine) {
  RootLife l("xulinggen", 1, 5);
  l.state.record_meta_counter("xu.guandao", 2);
  // Only the qi realm's guandao card is left.
  for (int i = 0; i < 20; ++i) {
    Json e = l.pools.pick_xu_flavor(l.events.played_ids);
    if (e.empty()) break;
    const std::string id = json::get_string(e, "id");
    // Other cards are marked as played to remove them, but a guandao card is left unmarked so that
    // the row can still draw it. Drawing one early just goes round again until more than ten
    // others are out.
    if (!text::contains(id, ".guandao.")) l.events.played_ids.add(id);
    else if (l.events.played_ids.size() > 10) break;
  }
  set_clock(l, 40);
  qi(l)["xu_flavor_last_fire"] = 37;  // spacing 3 in the qi realm
  const Json card = consult_until(l, &SpiritRootLines::_inj_xu_flavor, [](const Json& c) { return !c.empty(); });
  ASSERT_TRUE(text::contains(json::get_string(card.at("event"), "id"), ".guandao."));
  EXPECT_EQ(l.state.get_meta_counter("xu.guandao"), 3);
  EXPECT_TRUE(l.state.has_tag("观道有得"));
  // The void line starts its wait at its next consultation.
  EXPECT_TRUE(l.sched.spirit_roots()._inj_void_flavor(l.events, l.pools).empty());
  // The clock stands at 40, so this equality shows that the void row really wrote its last fire
  // and was not merely left at a default.
  EXPECT_EQ(json::get_int(qi(l), "void_flavor_last_fire"), json::get_int(qi(l), "presented_count"));
}

// The same gap of three is tried in two realms: 50 - 47 = 3 is enough in the qi realm but short of
// the five asked in the foundation, so the spacing must be read from the present realm, not fixed
// when the line last fired.
TEST(RootFlavorLines, TheXuSpacingFollowsTheRealmAtEachConsultation) {
  RootLife l("xulinggen", 1, 5);
  set_clock(l, 50);
  qi(l)["xu_flavor_last_fire"] = 47;
  consult_until(l, &SpiritRootLines::_inj_xu_flavor, [](const Json& c) { return !c.empty(); });
  l.set_realm(2);
  // Put back by hand, since the card drawn above belongs to the qi realm's half of the test and
  // the foundation must face the same gap.
  qi(l)["xu_flavor_last_fire"] = 47;
  for (std::uint64_t seed = 1; seed < 30; ++seed) {
    seed_global_rng(seed);
    EXPECT_TRUE(l.sched.spirit_roots()._inj_xu_flavor(l.events, l.pools).empty());
    // An unchanged last fire rules out a failed roll too, which an empty answer alone would not.
    EXPECT_EQ(json::get_int(qi(l), "xu_flavor_last_fire"), 47) << "no roll before c + 5 in the foundation";
  }
}

// Both last fires are set to 0 against a clock of 40, so the xu rows are well overdue and their
// silence can't be put down to a wait still running.
TEST(RootFlavorLines, ARetireeSeesNoneOfTheRootRows) {
  RootLife l("xulinggen", 1, 5);
  l.state.add_tag(EventScheduler::RETIREE_TAG, "ming");
  set_clock(l, 40);
  qi(l)["xu_flavor_last_fire"] = 0;
  qi(l)["xu_arc_last_fire"] = 0;
  for (int i = 0; i < 20; ++i) {
    // Goes through the life's ordinary next card instead of calling a row directly, because the
    // tag has to hold the rows back where cards are chosen.
    const Json card = l.next();
    const std::string id = json::get_string(json::object_ref(card, "event"), "id");
    EXPECT_FALSE(text::contains(id, "talent.xu.")) << id;
  }
}

// --- awakenings

void relay_into_dao(OriginLife& l) {
  // Back to realm 0 first, so the Dao is entered from the mortal realm even for a life built in a
  // later one.
  l.set_realm(0);
  l.state.dao_entry().initiate_dao();
  // Marks this entry as a relay. A life that enters with initiate_dao() alone gets no awakening
  // card in the observation test below, so leaving the flag out would change what the rows answer.
  l.state.get_character_ref()["sutra_relay_dao"] = true;
}

// One body serves three awakenings that differ in row, kind and wording but share one contract:
// the card appears without an observation first, stays the same while its offer is pending, and
// ends once a skill is taken.
TEST(RootAwakenings, ARelayShowsItsCardAtOnceAndEachChoiceStandsForItsSkill) {
  struct Case {
    const char* talent;
    Injector row;
    const char* kind;
    const char* title;
    const char* label_head;
  };
  const Case cases[] = {
      {"xulinggen", &SpiritRootLines::_inj_xu_awaken, "xu_awakening", "本相重编", "落笔成《"},
      {"tianlinggen", &SpiritRootLines::_inj_tian_awaken, "tian_awakening", "本相自悟", "自悟成《"},
      {"jianlinggen", &SpiritRootLines::_inj_sword_awaken, "sword_awakening", "剑鸣识海", "磨出《"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.talent);
    RootLife l(c.talent, 1, 9);
    relay_into_dao(l);
    const Json answer = (l.sched.spirit_roots().*c.row)(l.events, l.pools);
    ASSERT_FALSE(answer.empty());
    const Json& card = answer.at("event");
    EXPECT_EQ(json::get_string(card, "_v19_kind"), c.kind);
    EXPECT_EQ(l.sched.current_kind, c.kind);
    EXPECT_EQ(json::get_string(card, "title"), c.title);
    const std::string kind(c.kind);
    // Copied before the choice is resolved, so the names stay readable after the offer is used up.
    const Json skills = kind == "xu_awakening"     ? l.state.skill_offers().get_pending_xu_awakening_skills()
                        : kind == "tian_awakening" ? l.state.skill_offers().get_pending_tian_awakening_skills()
                                                   : l.state.skill_offers().get_pending_sword_awakening_skills();
    const Json& choices = card.at("choices");
    // Choices and pending skills must match in number and order, because the position of the
    // choice is what resolve takes: index 1 grants skills[1].
    ASSERT_EQ(choices.size(), skills.size());
    for (std::size_t i = 0; i < skills.size(); ++i)
      EXPECT_EQ(json::get_string(choices[i], "text"),
                std::string(c.label_head) + json::get_string(skills[i], "name") + "》");
    // While the offer waits the same card comes again.
    EXPECT_EQ((l.sched.spirit_roots().*c.row)(l.events, l.pools).at("event").at("choices"), choices);

    // The second choice grants the second skill; the next consultation ends the line.
    const std::string second = json::get_string(skills[1], "name");
    const Json granted = kind == "xu_awakening"     ? l.state.skill_offers().resolve_xu_awakening(1)
                         : kind == "tian_awakening" ? l.state.skill_offers().resolve_tian_awakening(1)
                                                    : l.state.skill_offers().resolve_sword_awakening(1);
    EXPECT_EQ(json::to_string(json::array_ref(granted, "gained_names").at(0)), second);
    EXPECT_TRUE((l.sched.spirit_roots().*c.row)(l.events, l.pools).empty());
    // The step's key is built from the kind's first part: "sword_awakening" is cut at its
    // underscore to "sword", giving "sword_awaken_step". A step of 2 means the line has ended.
    EXPECT_EQ(json::get_int(qi(l), kind.substr(0, kind.find('_')) + "_awaken_step"), 2);
  }
}

// A sword relay offers only three sword methods the character lacks; when
// fewer can be found (the catalogue's sword names held and the forge run
// dry) the line ends without a card and no offer is left behind.
TEST(RootAwakenings, ASwordRelayWithFewerThanThreeSwordMethodsEndsWithoutACard) {
  RootLife l("jianlinggen", 1, 9);
  relay_into_dao(l);
  std::vector<std::string> sword;
  // Gathers the sword names in rarity order, orange first, without demon skills. The order matters
  // later, when the choices are compared with the first three names.
  for (const char* rarity : {"orange", "red", "pink"})
    for (const std::string& name : SkillDefinitions::labeled_skill_names(rarity, {"sword"}))
      if (!SkillDefinitions::is_demon_skill(name)) sword.push_back(name);
  ASSERT_GE(sword.size(), 3u);
  Json& held = json::ensure_array(l.state.get_character_ref(), "possessions");
  // Starting at 2 leaves just sword[0] and sword[1] free, one short of the three an offer needs.
  for (std::size_t i = 2; i < sword.size(); ++i) held.push_back(Json{{"name", sword[i]}, {"content_type", "skills"}});
  // Every orange name the forge can make is made already in this life.
  for (int misses = 0; misses < 300;)
    misses = NameForge::forge_skill_name("orange", {}).empty() ? misses + 1 : 0;

  // The forge counts as dry after 300 empty answers in a row, any success setting the count back
  // to 0. With two free names and nothing forged, the row can't fill its offer.
  EXPECT_TRUE(l.sched.spirit_roots()._inj_sword_awaken(l.events, l.pools).empty());
  EXPECT_EQ(json::get_int(qi(l), "sword_awaken_step"), 2);
  EXPECT_TRUE(l.state.skill_offers().get_pending_sword_awakening_skills().empty());
  EXPECT_TRUE(l.sched.spirit_roots()._inj_sword_awaken(l.events, l.pools).empty()) << "the line stays ended";

  // One more free sword name makes three: the card comes with the free ones.
  RootLife again("jianlinggen", 1, 9);
  relay_into_dao(again);
  Json& fewer = json::ensure_array(again.state.get_character_ref(), "possessions");
  // Starting at 3 frees sword[2] as well. The forge is still dry in this second life, so the three
  // choices can only be the catalogue's free names.
  for (std::size_t i = 3; i < sword.size(); ++i) fewer.push_back(Json{{"name", sword[i]}, {"content_type", "skills"}});
  const Json card = again.sched.spirit_roots()._inj_sword_awaken(again.events, again.pools);
  ASSERT_FALSE(card.empty());
  const Json& choices = card.at("event").at("choices");
  ASSERT_EQ(choices.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(json::get_string(choices[i], "text"), "磨出《" + sword[i] + "》");
  // The used-up names outlive both lives, so they are cleared here or later tests in the same
  // process would find the forge dry.
  NameForge::reset_for_tests();
}

// In realm 0 the line takes two consultations: a silent observation moves the step to 1, then the
// card with the offer comes. Entering the Dao in between silences the card but does not withdraw
// the offer already made.
TEST(RootAwakenings, BeforeTheDaoAnObservationComesFirstAndAnotherWayIntoTheDaoEndsIt) {
  RootLife l("xulinggen", 0, 9);
  const Json obs = l.sched.spirit_roots()._inj_xu_awaken(l.events, l.pools);
  ASSERT_FALSE(obs.empty());
  EXPECT_EQ(json::get_string(obs.at("event"), "event_mode"), "silent");
  EXPECT_TRUE(text::contains(json::get_string(obs.at("event"), "id"), ".awaken.obs."));
  EXPECT_EQ(json::get_int(qi(l), "xu_awaken_step"), 1);
  const Json card = l.sched.spirit_roots()._inj_xu_awaken(l.events, l.pools);
  ASSERT_FALSE(card.empty());
  EXPECT_EQ(json::get_string(card.at("event"), "title"), "重编一部");
  // Entering the Dao by an invitation leaves the offer stranded and no card.
  l.state.dao_entry().initiate_dao();
  EXPECT_TRUE(l.sched.spirit_roots()._inj_xu_awaken(l.events, l.pools).empty());
  // The offer is still pending although no card shows it, so an empty answer from the row must not
  // be read as proof that nothing is pending.
  EXPECT_FALSE(l.state.skill_offers().get_pending_xu_awakening_skills().empty());
}

// --- xu arcs

TEST(XuArcs, EachArcShowsOnlyInTheRealmOfItsStepAndTheStopTagHoldsOnlyTheNamesArc) {
  // Two lives split the arcs: the first begins past the offering's opening realm and hears names
  // alone, the second holds the stop tag and hears the offering alone.
  RootLife l("xulinggen", 2, 5);
  set_clock(l, 30);
  // Leaving the qi realm before the first offering step: only the names arc speaks.
  EXPECT_TRUE(l.sched.spirit_roots()._inj_xu_arc(l.events, l.pools).empty());
  // As with the flavour lines, the first consultation only writes the clock; the arc is due four
  // later, at 34.
  EXPECT_EQ(json::get_int(qi(l), "xu_arc_last_fire"), 30);
  set_clock(l, 34);
  // No seed search is used: once due and in the right realm, an arc step is expected at the first
  // consultation.
  Json card = l.sched.spirit_roots()._inj_xu_arc(l.events, l.pools);
  ASSERT_FALSE(card.empty());
  EXPECT_TRUE(text::contains(json::get_string(card.at("event"), "id"), ".arc.names."));
  EXPECT_EQ(json::get_string(card.at("event"), "event_mode"), "choice");
  EXPECT_EQ(json::get_int(qi(l), "xu_arc_names_step"), 1);
  // The offering's first step belongs to the qi realm, so it stays at 0 here instead of catching
  // up in the foundation.
  EXPECT_EQ(json::get_int(qi(l), "xu_arc_offering_step"), 0);
  for (int realm = 3; realm <= 5; ++realm) {
    l.set_realm(realm);
    // Gives clocks of 70, 80 and 90 for realms 3, 4 and 5, at least ten past the card before, so
    // that only the realm decides which step comes.
    set_clock(l, 40 + 10 * realm);
    EXPECT_TRUE(text::contains(
        json::get_string(l.sched.spirit_roots()._inj_xu_arc(l.events, l.pools).at("event"), "id"), ".arc.names."));
  }

  // Holding the stop tag: the offering arc goes on alone.
  RootLife o("xulinggen", 1, 5);
  o.state.add_tag("过门不入", "ming");
  qi(o)["xu_arc_last_fire"] = 0;
  set_clock(o, 10);
  card = o.sched.spirit_roots()._inj_xu_arc(o.events, o.pools);
  ASSERT_FALSE(card.empty());
  EXPECT_TRUE(text::contains(json::get_string(card.at("event"), "id"), ".arc.offering."));
  o.set_realm(2);
  set_clock(o, 20);
  card = o.sched.spirit_roots()._inj_xu_arc(o.events, o.pools);
  EXPECT_TRUE(text::contains(json::get_string(card.at("event"), "id"), ".arc.offering."));
  // The wait is over again but the realm is unchanged, so this empty answer comes from the step's
  // realm and not from the clock.
  set_clock(o, 30);
  EXPECT_TRUE(o.sched.spirit_roots()._inj_xu_arc(o.events, o.pools).empty())
      << "one step per realm, names held by its stop tag";
}

// --- root trials

void past_gate(OriginLife& l, int first_realm) {
  // The threshold depends on whether the Dao has been entered, so call this after initiate_dao();
  // before it, the gate could be worked out from a different threshold.
  const std::int64_t t = NumericModel::get_transition_cultivation_threshold(first_realm, l.state.is_dao_initiated());
  // The gate lies at 35% of the threshold. The cast drops the fraction, so one is added to land
  // past it: a threshold of 990 gives 346.5, cut to 346, which would fall short, and 347 clears
  // it.
  l.state.set_stat("cultivation", static_cast<std::int64_t>(0.35 * static_cast<double>(t)) + 1);
}

// Each row of the table is one life consulted once. Realm and gate realm are separate because a
// late window can be held to an earlier realm's gate: the jinmu retry runs in realm 2 with
// cultivation just past realm 1's gate.
TEST(RootTrials, EachWindowDrawsFromItsPoolOnlyPastItsGate) {
  struct Case {
    const char* label;
    const char* talent;
    std::vector<std::string> tags;
    std::string element;  // the mutant root's first element
    int realm;
    int gate_realm;       // the threshold the cultivation is set past (0: below every gate)
    // Marks put in as if earlier windows had already been through, which steers the row: with
    // mutant_trial_qi_done set, the thunder root in realm 2 draws from mut_fd instead of mut_qi.
    Json qi_flags;
    Injector row;
    std::string want_id_part;  // "" when no trial may come
    // The flag the draw must leave behind. It also tells a first draw from a late one, as "_done"
    // and "_retry_used" are different keys; it is not read when no trial is wanted.
    std::string marker;
  };
  const Case cases[] = {
      {"clashing dual root in the qi realm",
       "shuanglinggen",
       {"水火不容"},
       "",
       1,
       1,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       ".ke_qi.shuihuo.",
       "dual_trial_ke_qi_done"},
      {"below the gate",
       "shuanglinggen",
       {"水火不容"},
       "",
       1,
       0,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       "",
       ""},
      {"qi window drew: the late window stays shut",
       "shuanglinggen",
       {"水火不容"},
       "",
       2,
       1,
       Json{{"dual_trial_ke_qi_done", true}},
       &SpiritRootLines::_inj_dual_trial,
       "",
       ""},
      {"qi window never drew: the late one retries on realm 1's gate",
       "shuanglinggen",
       {"霜锋伐翠"},
       "",
       2,
       1,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       ".ke_qi.jinmu.",
       "dual_trial_ke_qi_retry_used"},
      {"two ke draws close the late window",
       "shuanglinggen",
       {"霜锋伐翠"},
       "",
       2,
       2,
       Json{{"dual_trial_ke_attempts", 2}},
       &SpiritRootLines::_inj_dual_trial,
       "",
       ""},
      {"harmony gained in the golden core",
       "shuanglinggen",
       {"坎离相谐"},
       "",
       3,
       2,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       ".ke_fd.shuihuo.",
       "dual_trial_ke_fd_done"},
      {"nourishing pair in the foundation",
       "shuanglinggen",
       {"薪火不绝"},
       "",
       2,
       2,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       ".sheng.muhuo.",
       "dual_trial_sheng_done"},
      {"nourishing pair's late window",
       "shuanglinggen",
       {"肃金降润"},
       "",
       3,
       2,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       ".sheng.jinshui.",
       "dual_trial_sheng_retry_used"},
      {"thunder root in the foundation tries the qi window first",
       "yilinggen",
       {},
       "雷",
       2,
       2,
       Json::object(),
       &SpiritRootLines::_inj_mutant_trial,
       ".mut_qi.thunder.",
       "mutant_trial_qi_done"},
      {"thunder root whose qi window drew",
       "yilinggen",
       {},
       "雷",
       2,
       2,
       Json{{"mutant_trial_qi_done", true}},
       &SpiritRootLines::_inj_mutant_trial,
       ".mut_fd.thunder.",
       "mutant_trial_fd_done"},
      {"wind root in the golden core",
       "yilinggen",
       {},
       "风",
       3,
       3,
       Json{{"mutant_trial_fd_done", true}},
       &SpiritRootLines::_inj_mutant_trial,
       ".mut_gc.wind.",
       "mutant_trial_gc_done"},
      {"a first element the trials do not know",
       "yilinggen",
       {},
       "金",
       2,
       2,
       Json::object(),
       &SpiritRootLines::_inj_mutant_trial,
       "",
       ""},
      {"sword root in the qi realm",
       "jianlinggen",
       {},
       "",
       1,
       1,
       Json::object(),
       &SpiritRootLines::_inj_sword_trial,
       ".sword_qi.",
       "sword_trial_qi_done"},
      {"no foundation trial without the sword heart's question",
       "jianlinggen",
       {},
       "",
       2,
       2,
       Json::object(),
       &SpiritRootLines::_inj_sword_trial,
       "",
       ""},
      {"the question asked",
       "jianlinggen",
       {"叩问剑心"},
       "",
       2,
       2,
       Json::object(),
       &SpiritRootLines::_inj_sword_trial,
       ".sword_fd.",
       "sword_trial_fd_done"},
      {"another root meets no dual trial",
       "danlinggen",
       {"水火不容"},
       "",
       1,
       1,
       Json::object(),
       &SpiritRootLines::_inj_dual_trial,
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new life for each case, so that markers and played ids from one can't close a window in
    // the next.
    RootLife l(c.talent, c.realm);
    l.state.dao_entry().initiate_dao();
    // Set again after entering the Dao, so the realm the row sees is the one the case names.
    l.set_realm(c.realm);
    for (const std::string& t : c.tags) l.state.add_tag(t, "ming");
    // The mutant trials look at the first element of this list, so a single entry is enough to
    // choose the pool or, with an element they do not know, to get none.
    if (!c.element.empty()) l.state.get_character_ref()["talent_root"] = Json{{"mutant", Json::array({c.element})}};
    if (c.gate_realm > 0) past_gate(l, c.gate_realm);
    else l.state.set_stat("cultivation", 0);
    for (const auto& [k, v] : c.qi_flags.items()) qi(l)[k] = v;
    const Json answer = (l.sched.spirit_roots().*c.row)(l.events, l.pools);
    if (c.want_id_part.empty()) {
      EXPECT_TRUE(answer.empty()) << answer.dump();
      continue;
    }
    ASSERT_FALSE(answer.empty());
    const std::string id = json::get_string(answer.at("event"), "id");
    EXPECT_TRUE(text::contains(id, c.want_id_part)) << id;
    EXPECT_TRUE(l.events.played_ids.has(id));
    EXPECT_TRUE(json::get_bool(qi(l), c.marker));
    EXPECT_EQ(json::get_string(answer.at("event"), "event_mode"), "choice");
    // The window is closed for good.
    const Json again = (l.sched.spirit_roots().*c.row)(l.events, l.pools);
    // Checks the id instead of asking for an empty answer, since another window may open at once:
    // the thunder root that has just drawn mut_qi in realm 2 is also past the gate for mut_fd.
    EXPECT_FALSE(text::contains(json::get_string(json::object_ref(again, "event"), "id"), c.want_id_part));
  }
}

// The pending flag sits on the character, not in the qi state, and one consultation uses it up
// whatever the root: a dual root gets the silent card, another root gets nothing.
TEST(RootTrials, TheClashHintComesOnceForADualRootAndIsClearedUnshownForAnother) {
  RootLife dual("shuanglinggen", 1, 7);
  dual.state.get_character_ref()["dual_ke_hint_pending"] = true;
  const Json hint = dual.sched.spirit_roots()._inj_dual_ke_hint(dual.events, dual.pools);
  ASSERT_FALSE(hint.empty());
  EXPECT_EQ(json::get_string(hint.at("event"), "event_mode"), "silent");
  EXPECT_TRUE(dual.sched.spirit_roots()._inj_dual_ke_hint(dual.events, dual.pools).empty());

  RootLife other("danlinggen", 1, 7);
  other.state.get_character_ref()["dual_ke_hint_pending"] = true;
  EXPECT_TRUE(other.sched.spirit_roots()._inj_dual_ke_hint(other.events, other.pools).empty());
  // The flag must go even though nothing was shown, or the hint would stay pending on a life it
  // does not concern.
  EXPECT_FALSE(json::get_bool(other.state.get_character_ref(), "dual_ke_hint_pending"));
}

}  // namespace
}  // namespace xianlu
