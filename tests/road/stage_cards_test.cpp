// The last years' card, the nameless sutra's pick and the root awakenings,
// from the offer on the live character to the settled card.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/possession_definitions.h"
#include "data/skill_archetypes.h"
#include "event/road/road_lines.h"
#include "event/scheduler/lifespan_lines.h"
#include "numeric/numeric_model.h"
#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::SettlementScene;

// The shipped last-years card of the realm, as the scheduler shows it.
Json last_years_card(SettlementScene& scene) {
  // Asks the lifespan line directly, so no other line of the scheduler can come first. The realm
  // is read from the live state.
  const Json shown =
      scene.scheduler.lifespan_lines()._present_lifespan_stage3(scene.events, scene.state.get_realm_index());
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot be
  // used in a function that returns one.
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(scene.scheduler.current_kind, "lifespan_stage");
  // Returns the card the scheduler now holds, not the presentation the call handed back, since the
  // tests settle this one.
  return scene.scheduler.current_event;
}

// Finds an option by id, so the tests do not depend on the order of the shipped card. It gives -1
// when the id is absent; callers must check that before settling, as -1 is itself an invalid
// choice.
std::int64_t option_index(const Json& card, const std::string& id) {
  const Json& options = json::array_ref(card, "choices");
  for (std::size_t i = 0; i < options.size(); ++i)
    if (json::get_string(options[i], "id") == id) return static_cast<std::int64_t>(i);
  return -1;
}

// A card with one option per candidate, as the scheduler would show an offer.
Json offer_card(const Json& skills) {
  // Option i stands for candidate i, so an option index can be used directly to look up the skill
  // in the offer.
  Json options = Json::array();
  for (const Json& s : skills)
    options.push_back(Json{{"text", json::get_string(s, "name")}, {"result_text", "你选定了它。"}});
  return test::choice_card("event:v19.test.offer", options);
}

// The pointer points into the record passed in. Keep that record in a named variable while using
// the result; with a temporary, the pointer may only be compared with nullptr in the same
// expression.
const Json* skill_with_id(const Json& record, const std::string& id) {
  for (const Json& p : json::array_ref(record, "possessions"))
    if (json::get_string(p, "id") == id) return &p;
  return nullptr;
}

TEST(LastYearsCard, ALastSeclusionStakesWhatIsLeftOnTheGate) {
  // The seclusion runs to the last year left: the realm's limit, or sooner
  // when the lifespan the card showed ends first.
  struct Case {
    int realm;
    std::int64_t cultivation;  // relative to the realm's target
    std::int64_t lifespan;
    const char* chip;
    bool pending;
  };
  // The rows cover cultivation below and above the target, a lifespan that ends very soon, and
  // realm 5, where the seclusion arms no gate. The chip differs by whether cultivation was filled
  // up or cut back.
  for (const Case& c : {Case{2, -50, 1000, "修为灌满", true}, Case{2, 120, 30, "修为敛回冲关之数", true},
                        Case{1, -5, 4, "修为灌满", true}, Case{5, -10, 30, "修为灌满", false}}) {
    SettlementScene scene(c.realm, 100);
    // Below realm 5 the target is the threshold of the next transition; from realm 5 on it is the
    // terminal cap instead.
    const std::int64_t target = c.realm >= 5 ? NumericModel::get_st_terminal_cap()
                                             : NumericModel::get_transition_cultivation_threshold(c.realm, true);
    // Both stats are set before the card is built, because the outcome is measured against the
    // lifespan at the time the card was shown.
    scene.state.set_stat("cultivation", target + c.cultivation);
    scene.state.set_stat("lifespan", c.lifespan);
    const Json card = last_years_card(scene);
    const std::int64_t idx = option_index(card, "death_seclusion");
    ASSERT_GE(idx, 0);

    const Json outcome = scene.settle("lifespan_stage", card, idx);
    EXPECT_TRUE(outcome["success"]);
    // One year is left, not zero, so the life is still active and can go on to the gate it staked
    // everything on.
    EXPECT_EQ(scene.state.get_stat("lifespan"), 1);
    EXPECT_EQ(scene.state.get_stat("cultivation"), target) << c.realm;
    // The seclusion may run up to the year before the realm's hard limit. With 30 years left at
    // age 100 it ends at 129, or earlier if that limit comes first; the lower bound of 100 keeps
    // the age from going backwards.
    const std::int64_t limit_year = NumericModel::get_hard_age_limit(c.realm) - 1;
    EXPECT_EQ(scene.state.get_age(), std::max<std::int64_t>(100, std::min(limit_year, 100 + c.lifespan - 1)))
        << c.realm << " " << c.lifespan;
    EXPECT_EQ(scene.events.breakthrough_pending, c.pending);
    // The changes are the real differences: a lifespan of 30 falling to 1 shows -29. Cultivation
    // 50 below the target shows +50, and 120 above it shows -120.
    EXPECT_EQ(outcome["stat_changes"], (Json{{"lifespan", 1 - c.lifespan}, {"cultivation", -c.cultivation}}));
    ASSERT_EQ(outcome["chips"].size(), 2u);
    EXPECT_EQ(outcome["chips"][0]["text"], "寿元归 1");
    EXPECT_EQ(outcome["chips"][1]["text"], c.chip);
    EXPECT_EQ(outcome["chips"][1]["delta"], -c.cultivation);
    EXPECT_TRUE(scene.state.is_game_active());
  }
}

TEST(LastYearsCard, RestClearsThePendingGateAndAsksForAQuietDeath) {
  SettlementScene scene(2, 100);
  scene.state.set_stat("lifespan", 30);
  const Json card = last_years_card(scene);
  // Both parts of a pending gate are set, the flag and the stored roll, because resting has to
  // clear the two together.
  scene.events.breakthrough_pending = true;
  scene.events.pending_breakthrough_roll = Json{{"target", "golden_core"}, {"option_id", "steady"}};
  const std::int64_t idx = option_index(card, "rest");
  ASSERT_GE(idx, 0);
  const Json outcome = scene.settle("lifespan_stage", card, idx);
  EXPECT_TRUE(outcome["success"]);
  EXPECT_FALSE(scene.events.breakthrough_pending);
  // The roll is reset to an empty record, not to null; the two compare as different.
  EXPECT_EQ(scene.events.pending_breakthrough_roll, Json::object());
  // Resting marks the wish to die and spends nothing itself: the lifespan stays at 30.
  EXPECT_TRUE(scene.state.is_voluntary_death_requested());
  EXPECT_EQ(scene.state.get_stat("lifespan"), 30);
  EXPECT_EQ(outcome["result_text"], card["choices"][static_cast<std::size_t>(idx)]["result_text"]);
}

TEST(LastYearsCard, TheDemonPathAndARetiredLifeTurnTheSeclusionIntoRest) {
  {
    // No demon tree is due for its finale, so below realm 5 too the seclusion becomes rest.
    for (int realm : {2, 5}) {
      SettlementScene scene(realm, 100);
      scene.state.set_stat("lifespan", 30);
      const std::int64_t cultivation = scene.state.get_stat("cultivation");
      // The card is made by hand with a single option, so the seclusion is index 0 whatever the
      // shipped card offers.
      const Json card = test::choice_card("event:v19.lifespan.stage3",
                                          Json::array({Json{{"id", "death_seclusion"}, {"result_text", "闭关"}}}));
      // The tag is added after the card exists, so the change from seclusion to rest is decided
      // when the card settles.
      scene.state.add_tag(GameState::DEMON_PATH_TAG, "ming");
      const Json outcome = scene.settle("lifespan_stage", card, 0);
      // The text is the settlement's own, not the card's 闭关, so the player is told what really
      // happened.
      EXPECT_EQ(outcome["result_text"], EventSettlement::LIFESPAN_DEMON_REST_TEXT) << realm;
      EXPECT_TRUE(scene.state.is_voluntary_death_requested());
      // Nothing is staked once the choice has turned into rest: cultivation is neither filled up
      // nor cut back, and no years pass.
      EXPECT_EQ(scene.state.get_stat("cultivation"), cultivation);
      EXPECT_EQ(scene.state.get_stat("lifespan"), 30);
    }
  }
  {
    SettlementScene scene(0, 70);
    scene.state.add_tag(EventScheduler::RETIREE_TAG, "ming");
    const Json card = test::choice_card("event:v19.lifespan.stage3",
                                        Json::array({Json{{"id", "death_seclusion"}, {"result_text", "闭关"}}}));
    const Json outcome = scene.settle("lifespan_stage", card, 0);
    // The retired life ends during the settlement itself and already has an ending, while the
    // demon path above only leaves a request for a quiet death.
    EXPECT_TRUE(test::life_over(scene.state)) << "a retired life has nothing to break through";
    EXPECT_FALSE(test::ending_of(scene.state).empty());
    EXPECT_EQ(outcome["result_text"], EventSettlement::LIFESPAN_RETIRED_REST_TEXT);
    EXPECT_TRUE(outcome["success"]);
  }
}

TEST(LastYearsCard, AnIndexOutsideTheCardChangesNothing) {
  SettlementScene scene(2, 100);
  scene.state.set_stat("lifespan", 30);
  const Json card = last_years_card(scene);
  // Tests both edges: one before the first option, and the option count, which is the first index
  // past the end. One scene serves both, as neither call may change it.
  for (std::int64_t idx : {std::int64_t{-1}, static_cast<std::int64_t>(card["choices"].size())}) {
    const Json outcome = scene.settle("lifespan_stage", card, idx);
    EXPECT_EQ(outcome["result_text"], EventSettlement::INVALID_OPTION_TEXT);
    EXPECT_EQ(scene.state.get_stat("lifespan"), 30);
    EXPECT_FALSE(scene.state.is_voluntary_death_requested());
  }
}

// --- the nameless sutra

Json sutra_holder(const char* origin = "hanmen") {
  // The relic in prelude_relic_ids is what opens the offer when the game starts. The same request
  // without it, used further down, gives no offer.
  return Json{{"origin_id", origin},
              {"talent_id", "danlinggen"},
              {"talent_tag", "单灵根"},
              {"prelude_relic_ids", Json::array({PossessionDefinitions::NAMELESS_HEART_SUTRA})}};
}

TEST(NamelessSutra, TheStartSpendsTheRelicOnFourCandidatesOfDistinctKinds) {
  for (std::uint64_t seed : {1u, 7u, 23u, 99u}) {
    test::StateFixture f;
    // The start already does both halves of the exchange: the relic is gone and the candidates are
    // waiting, with no further call needed.
    f.start(sutra_holder(), seed);
    EXPECT_FALSE(f.state.relics().has_relic(PossessionDefinitions::NAMELESS_HEART_SUTRA));
    const Json skills = f.state.skill_offers().get_pending_sutra_skills();
    ASSERT_EQ(skills.size(), 4u) << seed;
    std::set<std::string> names, archetypes;
    int wuming = 0, wudao = 0;
    for (const Json& s : skills) {
      names.insert(json::get_string(s, "name"));
      const std::string a = json::get_string(s, "archetype");
      archetypes.insert(a);
      // The comparison adds 1 or 0, so this counts how many candidates are of that archetype.
      wuming += a == "wuming";
      wudao += a == "wudao";
      const std::string rarity = json::get_string(s, "rarity");
      EXPECT_TRUE(rarity == "red" || rarity == "pink") << rarity;
      // The combat power is not free: it has to match the value defined for this archetype and
      // rarity.
      EXPECT_EQ(json::get_int(s, "combat_power"), SkillDefinitions::get_sutra_candidate_combat(a, rarity));
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(archetypes.size(), 4u);
    // One wuming and one wudao are required in each offer; with four distinct archetypes, the
    // other two must come from other kinds.
    EXPECT_EQ(wuming, 1);
    EXPECT_EQ(wudao, 1);
    EXPECT_FALSE(f.state.skill_offers().arm_nameless_sutra_choice()) << "an open offer blocks a second";
  }
  test::StateFixture plain;
  plain.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
  EXPECT_FALSE(plain.state.skill_offers().arm_nameless_sutra_choice()) << "no relic, no offer";
  // Without an offer the list is an empty array, not null, so it can be looped over without a
  // check.
  EXPECT_EQ(plain.state.skill_offers().get_pending_sutra_skills(), Json::array());
}

TEST(NamelessSutra, ThePickIsLearntOneStageUpAndRelaysTheDao) {
  SettlementScene scene;
  scene.start(sutra_holder());
  const Json skills = scene.state.skill_offers().get_pending_sutra_skills();
  ASSERT_EQ(skills.size(), 4u);
  const Json card = offer_card(skills);
  // Set above zero beforehand, so that the 0 expected after the pick shows a real reset of the
  // streak.
  scene.events.fate_state["fail_streak"] = 3;

  // With four candidates, 4 is the first index past the end. A refused index must not use up the
  // offer, so the same skills are compared afterwards.
  for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{4}}) {
    const Json outcome = scene.settle("sutra_choice", card, bad);
    EXPECT_EQ(outcome["result_text"], EventSettlement::INVALID_OPTION_TEXT);
    EXPECT_EQ(scene.state.skill_offers().get_pending_sutra_skills(), skills) << "the offer stays open";
  }

  const Json outcome = scene.settle("sutra_choice", card, 2);
  const std::string name = json::get_string(skills[2], "name");
  EXPECT_TRUE(outcome["success"]);
  EXPECT_EQ(outcome["gained_names"], Json::array({name}));
  EXPECT_EQ(outcome["result_text"], "你选定了它。");
  // Picking the sutra's skill also brings a character outside the Dao into it, and the cultivation
  // gained is the grant for that initiation.
  EXPECT_EQ(json::get_int(outcome["stat_changes"], "cultivation"), NumericModel::get_initiation_cultivation_grant());
  EXPECT_TRUE(scene.state.is_dao_initiated());
  EXPECT_TRUE(json::get_bool(scene.record(), "sutra_relay_dao"));
  EXPECT_EQ(json::get_int(scene.events.fate_state, "fail_streak"), 0);
  EXPECT_TRUE(scene.state.has_tag("无名真解"));
  EXPECT_EQ(scene.state.skill_offers().get_pending_sutra_skills(), Json::array());
  const Json record = scene.record();
  // The possession id is the same whichever candidate is picked. The name and archetype checked
  // below are what tie it to choice 2.
  const Json* skill = skill_with_id(record, "skill:relic.nameless_sutra");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(json::get_string(*skill, "name"), name);
  EXPECT_EQ(json::get_string(*skill, "archetype"), json::get_string(skills[2], "archetype"));
  bool entry = false;
  // One pick can leave several history entries, so the whole history is searched instead of
  // relying on the last one.
  for (const Json& h : scene.history())
    entry = entry || json::get_string(h, "content").find("直入小成之境") != std::string::npos;
  EXPECT_TRUE(entry);
}

TEST(NamelessSutra, ItsCardOffersEachSkillOnceAndComesOnce) {
  SettlementScene scene;
  scene.start(sutra_holder());
  const Json skills = scene.state.skill_offers().get_pending_sutra_skills();
  ASSERT_EQ(skills.size(), 4u);
  // Calls the injection directly, so the test does not depend on where this card stands among the
  // scheduler's other cards.
  const Json shown = scene.scheduler.road_lines()._inj_sutra_choice(scene.events);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown["event"]["_v19_kind"], "sutra_choice");
  EXPECT_EQ(scene.scheduler.current_kind, "sutra_choice");
  const Json card = scene.scheduler.current_event;
  EXPECT_EQ(card["id"], EventScheduler::SUTRA_CHOICE_EVENT_ID);
  ASSERT_EQ(card["choices"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(card["choices"][i]["id"], "sutra_take_" + std::to_string(i));
    const std::string text = json::get_string(card["choices"][i], "text");
    // rfind with position 0 can match at the start alone, so this checks the prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(text.rfind("参悟《" + json::get_string(skills[i], "name") + "》", 0), 0u) << text;
    EXPECT_FALSE(json::get_string(card["choices"][i], "result_text").empty());
  }
  // The same offer reads the same.
  EXPECT_EQ(scene.scheduler.road_lines()._inj_sutra_choice(scene.events)["event"]["description_template"],
            shown["event"]["description_template"]);

  const Json outcome = scene.settle("sutra_choice", card, 1);
  EXPECT_EQ(outcome["result_text"], card["choices"][1]["result_text"]);
  // Asking twice while the offer was open gave the same card. Once it has been settled the
  // injection has nothing left to show.
  EXPECT_TRUE(scene.scheduler.road_lines()._inj_sutra_choice(scene.events).empty()) << "the offer is spent";
}

TEST(NamelessSutra, OneAlreadyInTheDaoGainsTheSkillWithoutASecondEntry) {
  test::StateFixture f;
  f.start(sutra_holder());
  // The flag is set by hand after the start, while the offer is already open, to reach a state
  // where the pick has no entry into the Dao left to give.
  f.state.get_character_ref()["dao_initiated"] = true;
  const Json result = f.state.skill_offers().resolve_sutra_choice(0);
  // An empty dao record tells the caller that no initiation took place; the skill is still
  // granted, as the name below shows.
  EXPECT_EQ(result["dao"], Json::object());
  EXPECT_FALSE(f.record().contains("sutra_relay_dao"));
  EXPECT_FALSE(json::get_string(result, "name").empty());
}

// --- the root awakenings

TEST(RootAwakening, TheOfferHoldsNoSkillAlreadyHeldAndItsKindsDiffer) {
  // Each awakening has its own pair of methods, one to open the offer and one to read it. Member
  // pointers let one body run all three with their expected rarity and combat power.
  struct Case {
    bool (SkillOffers::*arm)();
    Json (SkillOffers::*skills)() const;
    const char* rarity;
    std::int64_t combat;
  };
  for (const Case& c :
       {Case{&SkillOffers::arm_xu_awakening_choice, &SkillOffers::get_pending_xu_awakening_skills, "pink", 16},
        Case{&SkillOffers::arm_tian_awakening_choice, &SkillOffers::get_pending_tian_awakening_skills, "orange", 8},
        Case{&SkillOffers::arm_sword_awakening_choice, &SkillOffers::get_pending_sword_awakening_skills, "orange",
             8}}) {
    test::StateFixture f;
    f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
    // The inner parentheses are needed because a call binds tighter than the .* operator.
    ASSERT_TRUE((f.state.skill_offers().*c.arm)());
    const Json skills = (f.state.skill_offers().*c.skills)();
    // The size may vary from one to three, so nothing here relies on a fixed count.
    ASSERT_GE(skills.size(), 1u);
    ASSERT_LE(skills.size(), 3u);
    std::set<std::string> names;
    for (const Json& s : skills) {
      names.insert(json::get_string(s, "name"));
      EXPECT_FALSE(f.state.has_possession_named(json::get_string(s, "name")));
      EXPECT_EQ(s["rarity"], c.rarity);
      EXPECT_EQ(s["combat_power"], c.combat);
    }
    EXPECT_EQ(names.size(), skills.size());
    EXPECT_FALSE((f.state.skill_offers().*c.arm)()) << "an open offer blocks a second";
  }
}

TEST(RootAwakening, TheChosenSkillEntersTheDaoOrJoinsTheOnesHeld) {
  {
    SettlementScene scene;
    ASSERT_TRUE(scene.state.skill_offers().arm_xu_awakening_choice());
    const Json skills = scene.state.skill_offers().get_pending_xu_awakening_skills();
    const Json card = offer_card(skills);
    // The size of the offer is the first invalid index. Refusing it must leave the offer open,
    // since the same offer is settled right after.
    const Json bad = scene.settle("xu_awakening", card, static_cast<std::int64_t>(skills.size()));
    EXPECT_EQ(bad["result_text"], EventSettlement::INVALID_OPTION_TEXT);
    EXPECT_FALSE(scene.state.is_dao_initiated()) << "nothing granted";

    // A copy with its own title, so the history check below can tell the card's wording from a
    // built-in one.
    Json titled = card;
    titled["title"] = "重编一部";
    const Json outcome = scene.settle("xu_awakening", titled, 0);
    EXPECT_TRUE(scene.state.is_dao_initiated());
    // The Dao is told by the card the player saw, not by a sentence of the engine's own.
    std::vector<Json> dao_entries;
    const Json history = scene.history();
    for (const Json& e : history)
      for (const Json& c : json::array_ref(e, "chips"))
        if (json::get_text(c, "text") == "仙缘入道") dao_entries.push_back(e);
    // Exactly one entry may carry the chip for entering the Dao; a second would tell the same
    // event twice.
    ASSERT_EQ(dao_entries.size(), 1u);
    EXPECT_EQ(dao_entries[0]["title"], "重编一部");
    EXPECT_EQ(dao_entries[0]["result"], "你选定了它。");
    EXPECT_EQ(json::get_string(dao_entries[0], "content").find("觉醒入道"), std::string::npos);
    EXPECT_EQ(outcome["gained_names"], Json::array({skills[0]["name"]}));
    // The phrase kept out of the history entry is still the title of the breakthrough reveal,
    // which is stored separately.
    EXPECT_EQ(scene.state.breakthroughs().peek_breakthrough_reveal()["title"], "觉醒入道");
    EXPECT_NE(skill_with_id(scene.record(), "skill:v19.xu_awaken"), nullptr);
    EXPECT_EQ(scene.state.skill_offers().get_pending_xu_awakening_skills(), Json::array());
  }
  {
    // The second scene starts at realm 1, past the entry into the Dao, so the same kind of pick
    // adds a skill and changes no stat.
    SettlementScene scene(1, 30);
    ASSERT_TRUE(scene.state.skill_offers().arm_tian_awakening_choice());
    const Json skills = scene.state.skill_offers().get_pending_tian_awakening_skills();
    const std::int64_t cultivation = scene.state.get_stat("cultivation");
    const Json outcome = scene.settle("tian_awakening", offer_card(skills), 0);
    EXPECT_EQ(outcome["stat_changes"], Json::object());
    EXPECT_EQ(outcome["gained_names"], Json::array({skills[0]["name"]}));
    EXPECT_EQ(scene.state.get_stat("cultivation"), cultivation) << "no second entry into the Dao";
    const Json record = scene.record();
    const Json* skill = skill_with_id(record, "skill:v19.tian_awaken");
    ASSERT_NE(skill, nullptr);
    // A lower bound, because the skill may be stored with more than the combat power of 8 that the
    // offer showed.
    EXPECT_GE(json::get_int(*skill, "base_combat"), 8);
    EXPECT_NE(json::get_string(scene.last_entry(), "content").find("本相觉醒"), std::string::npos);
  }
}

}  // namespace
}  // namespace xianlu
