// The sect line of the qi realm: enrolment by origin, the second offer to a
// refuser, joining and refusing through the settlement, and the tier drift.

#include <gtest/gtest.h>

#include <set>

#include "core/hash.h"
#include "data/rarity_table.h"
#include "data/sect_definitions.h"
#include "data/tag_table.h"
#include "data/talent_definitions.h"
#include "event/sect/sect_lines.h"
#include "event/settlement/event_settlement.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "support/test_env.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

using test::SchedulerLife;

// Ties a scheduler life to a settlement over the same state, so a test can let the scheduler lay a
// card in the qi slot, settle it, and read both effects in events.qi_state. By default the life
// stands in realm 1 with seed 7.
struct SectLife : SchedulerLife {
  // The base class is built before this member, so state already exists when the settlement takes
  // it.
  EventSettlement settle{state};
  explicit SectLife(const Json& character, std::int64_t realm = 1, std::uint64_t seed = 7)
      : SchedulerLife(realm, 20, character, seed) {
    // Cases look up real cards by id in the pools, and the sect steps and the settlement are
    // handed them too, so they are filled before any case runs.
    pools.initialize();
    // Far from the last stand, which would take the qi slot.
    set_stat("lifespan", 500);
    // A new life rolls its own root; the case's root is set on top.
    if (character.contains("talent_id")) state.get_character_ref()["talent_id"] = character["talent_id"];
  }
  // Writes straight into the character's stats, so a case gets exactly the number it names, such
  // as one point below a gate.
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  // The threshold depends on whether the life has entered the Dao, so it is asked of the state at
  // each call and not kept.
  std::int64_t qi_threshold() const { return NumericModel::get_transition_cultivation_threshold(1, state.is_dao_initiated()); }
};

// The settlement is handed this card directly, so its id need not exist in the pools. The lane and
// the choice ids are what vary between cases; title and text are fillers.
Json sect_card(std::string_view lane, const Json& choices) {
  return Json{{"id", "event:v19.qi.sect.test"}, {"stage", "qi"}, {"lane", lane}, {"mode", "choice"},
              {"title", "t"},                 {"text", "t"},    {"choices", choices}};
}

// Enrolment must not hang on the seed: five seeds all give the same entry card and the same flags,
// and only the skill's rarity may differ, within its bounds.
TEST(SectEntry, AHeavenChosenDiscipleIsEnrolledWithoutARoll) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SectLife life(Json{{"origin_id", "sect_heaven_chosen"}, {"talent_id", "danlinggen"}}, 1, seed);
    life.sched.sect_lines()._run_qi_sect_steps(life.events, life.pools);
    const Json& qi = life.events.qi_state;
    EXPECT_EQ(life.events.chain(1).event_id(), EventScheduler::SECT_ENTRY_EVENT_ID_TIANJIAO) << seed;
    EXPECT_TRUE(json::get_bool(qi, "sect_joined"));
    EXPECT_TRUE(json::get_bool(qi, "sect_direct_affiliated"));
    EXPECT_FALSE(json::has(qi, "sect_trio_candidates")) << "no roll is made";
    // The tianjiao card stands in for the generic entry cards, so these are marked as played
    // although none of them was shown.
    for (std::string_view id : EventScheduler::SECT_ENTRY_GENERIC_IDS)
      EXPECT_TRUE(life.events.played_ids.has(id)) << id;
    // Rarities are names without an order of their own, so they are compared by rank. Green and
    // purple themselves are both allowed.
    const int rank = RarityTable::rarity_rank(json::get_string(qi, "skill_rarity"));
    EXPECT_GE(rank, RarityTable::rarity_rank("green")) << seed;
    EXPECT_LE(rank, RarityTable::rarity_rank("purple")) << seed;
    EXPECT_FALSE(json::get_string(qi, "sect_name").empty());
  }
}

// The origin is looked at before the root: xulinggen leads to the void entry for hanmen, but to
// the tianjiao entry for sect_heaven_chosen. A root with no card of its own, here wulinggen, gets
// the plain entry.
TEST(SectEntry, EntryCardsAreRoutedByOriginThenTalent) {
  struct Case {
    const char* talent;
    const char* origin;
    const char* entry;
  };
  const Case cases[] = {{"yilinggen", "hanmen", "event:v19.qi.sect.entry.mutant"},
                        {"xulinggen", "hanmen", "event:v19.qi.sect.entry.void"},
                        {"xuanlinggen", "rural", "event:v19.qi.sect.entry.mystic"},
                        {"tianlinggen", "hanmen", "event:v19.qi.sect.entry.heaven"},
                        {"danlinggen", "hanmen", "event:v19.qi.sect.entry.pure"},
                        {"wulinggen", "hanmen", "event:v19.qi.sect.entry"},
                        {"xulinggen", "sect_heaven_chosen", "event:v19.qi.sect.entry.tianjiao"}};
  for (const Case& c : cases) EXPECT_EQ(SectLines::resolve_sect_entry_event_id(c.talent, c.origin), c.entry);
  // When the bounds cross, the floor wins: orange is above the green ceiling, yet the answer is
  // purple, the floor, and not green.
  EXPECT_EQ(SectLines::_clamp_rarity_to_policy("orange", Json{{"rarity_floor", "purple"}, {"rarity_ceiling", "green"}}),
            "purple");
  EXPECT_EQ(SectLines::_clamp_rarity_to_policy("white", Json{{"rarity_floor", "green"}, {"rarity_ceiling", "purple"}}),
            "green");
  // A policy without a ceiling leaves a high rarity as it is.
  EXPECT_EQ(SectLines::_clamp_rarity_to_policy("orange", Json{{"rarity_floor", "green"}}), "orange");
  EXPECT_EQ(SectLines::_fd_sect_appointment_head("orange"), "event:v19.fd.sect.appointment.high");
  // An empty tier counts as low, so a life with no recorded tier still gets an appointment card.
  EXPECT_EQ(SectLines::_fd_sect_appointment_head(""), "event:v19.fd.sect.appointment.low");
}

// Sets up by hand what a first roll and a refusal leave behind, then walks cultivation across the
// gate of the second offer.
TEST(SectEntry, ARefuserGetsTheSecondOfferOnceAtItsShareWithANewSect) {
  SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
  Json& qi = life.events.qi_state;
  qi["sect_roll_done"] = true;
  qi["sect_declined"] = true;
  qi["sect_name"] = "青云门";
  // All three names once offered are barred from the new draw, not just the one standing in
  // sect_name.
  qi["offered_sect_names"] = Json::array({"青云门", "天剑宗", "万法阁"});
  // The cast drops the fraction: a threshold of 101 would give 80.8 and so 80. The case then tries
  // one point below this number and the number itself.
  const std::int64_t need = static_cast<std::int64_t>(static_cast<double>(life.qi_threshold()) * 0.8);
  life.set_stat("cultivation", need - 1);
  life.sched.sect_lines()._run_qi_sect_steps(life.events, life.pools);
  EXPECT_EQ(life.events.chain(1).event_id(), "") << "below 0.8 of the threshold nothing comes";
  life.set_stat("cultivation", need);
  // The first call must make the offer with the default seed. The slot is then cleared once, so an
  // offer made by any of the other nineteen calls would have a free slot to land in and would show
  // in the check after the loop.
  for (int i = 0; i < 20; ++i) {
    life.sched.sect_lines()._offer_sect_second_chance(life.events, life.pools);
    if (i == 0) {
      ASSERT_EQ(life.events.chain(1).event_id(), EventScheduler::SECT_SECOND_CHANCE_EVENT_ID);
      // The new sect's name is written when the offer is laid, before the player has answered.
      const std::string name = json::get_string(qi, "sect_name");
      EXPECT_NE(name, "青云门");
      EXPECT_NE(name, "天剑宗");
      EXPECT_NE(name, "万法阁");
      life.events.chain(1).clear_event();
    }
  }
  EXPECT_EQ(life.events.chain(1).event_id(), "") << "the second offer comes once";
}

// An empty slot passes as well, since a first roll may bring nothing; the one thing ruled out is
// the second offer's card.
TEST(SectEntry, TheFirstRollNeverDrawsTheSecondOffer) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}, 1, seed);
    life.set_stat("fortune", 35);
    life.sched.sect_lines()._roll_sect_entry(life.events, life.pools);
    EXPECT_NE(life.events.chain(1).event_id(), EventScheduler::SECT_SECOND_CHANCE_EVENT_ID) << seed;
  }
}

TEST(SectEntry, ARareOriginAndRootAreOfferedTheTrioAboutHalfTheTimeWithThreeSects) {
  int trios = 0, openings = 0, single_tier = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SectLife life(Json{{"origin_id", "clan_branch"}, {"talent_id", "yilinggen"}}, 1, seed);
    // The constructor sets only talent_id. The root's name is written here too, so that tag and id
    // speak of the same root when the rarity is read.
    life.state.get_character_ref()["talent_tag"] = json::get_string(TalentDefinitions::get_definition("yilinggen"), "name");
    // The shares counted below hold for a purple root, so the case stops here if the root is read
    // as another rarity.
    ASSERT_EQ(life.state.get_talent_rarity(), "purple");
    life.set_stat("fortune", 35);
    life.sched.sect_lines()._roll_sect_entry(life.events, life.pools);
    const Json& qi = life.events.qi_state;
    const std::string slot = std::string(life.events.chain(1).event_id());
    if (slot == EventScheduler::SECT_TRIO_EVENT_ID) {
      ++trios;
      const Json& candidates = qi["sect_trio_candidates"];
      // The candidates are indexed further down, so a wrong count ends the case at once.
      ASSERT_EQ(candidates.size(), 3u);
      std::set<std::string> names, tiers;
      for (const Json& c : candidates) {
        names.insert(json::get_string(c, "sect_name"));
        tiers.insert(json::get_string(c, "sect_tier"));
      }
      EXPECT_EQ(names.size(), 3u) << seed;
      // Fewer than two distinct tiers among three candidates means that all three share one.
      if (tiers.size() < 2) ++single_tier;
      EXPECT_EQ(qi["offered_sect_names"].size(), 3u);
      EXPECT_EQ(qi["sect_name"], candidates[0]["sect_name"]) << "the first candidate stands written";
    } else if (!slot.empty()) {
      // A roll that laid no card counts on neither side, so the two counts may add up to less than
      // sixty.
      ++openings;
    }
  }
  // Fortune 35 meets the first roll's cap of 0.9; then the trio comes at 0.5.
  EXPECT_GT(trios, 15);
  // Sixty lives at 0.9 give about 54 offers, and half of them is about 27 of each kind, so a floor
  // of 15 leaves room for an uneven run of seeds.
  EXPECT_GT(openings, 15);
  // One is tolerated because a trio drawn again can still come out in a single tier.
  EXPECT_LE(single_tier, 1) << "one-tier trios are drawn again";
}

TEST(SectEntry, TrioNamesFillTheirTokensByPosition) {
  // Only two candidates are given, so the third token has nothing to stand for and must stay in
  // the text as written.
  const Json qi{{"sect_trio_candidates", Json::array({Json{{"sect_name", "甲宗"}}, Json{{"sect_name", "乙门"}}})}};
  const Json event{{"title", "{sect_name_2}"},
                   {"text", "{sect_name_1}与{sect_name_2}（{sect_align_word_2}），还有{sect_name_3}"},
                   {"choices", Json::array({Json{{"text", "入{sect_name_2}"}, {"result_text", "{sect_name_1}"},
                                                 {"effects", Json::array({Json{{"tag", "{sect_name_1}"}}})}}})}};
  const Json out = SectLines::_inject_sect_trio_names(event, qi);
  EXPECT_EQ(out["title"], "乙门");
  // The second candidate carries no alignment, and its alignment word still comes out as 正道.
  EXPECT_EQ(out["text"], "甲宗与乙门（正道），还有{sect_name_3}");
  EXPECT_EQ(out["choices"][0]["text"], "入乙门");
  EXPECT_EQ(out["choices"][0]["result_text"], "甲宗");
  EXPECT_EQ(out["choices"][0]["effects"][0]["tag"], "{sect_name_1}") << "effects are left alone";
}

TEST(SectSettlement, JoinBJoinsTheSecondCandidateAndDropsBothLists) {
  SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "yilinggen"}});
  Json& qi = life.events.qi_state;
  // Each candidate differs from the others in every field, so a value copied from the wrong one
  // shows up in the checks.
  qi["sect_trio_candidates"] = Json::array(
      {Json{{"sect_name", "甲宗"}, {"skill_name", "甲诀"}, {"skill_rarity", "green"}, {"sect_tier", "blue"}},
       Json{{"sect_name", "乙门"}, {"skill_name", "乙诀"}, {"skill_rarity", "blue"}, {"sect_tier", "purple"}},
       Json{{"sect_name", "丙阁"}, {"skill_name", "丙诀"}, {"skill_rarity", "white"}, {"sect_tier", "orange"}}});
  qi["offered_sect_names"] = Json::array({"甲宗", "乙门", "丙阁"});
  // The first candidate stands written before the choice, as the roll leaves it; joining the
  // second must replace it.
  qi["sect_name"] = "甲宗";
  life.state.add_tag("散修", "ming", "green");
  // The third choice here is the refusal, not a candidate, so a choice's position alone does not
  // say which sect is meant. The letter in its id does: join_a to join_c give 0 to 2, and any
  // other letter gives -1.
  const Json card = sect_card("sect_trio", Json::array({Json{{"id", "join_a"}, {"text", "a"}},
                                                        Json{{"id", "join_b"}, {"text", "b"}},
                                                        Json{{"id", "refuse"}, {"text", "r"}}}));
  const Json out = life.settle._resolve_qi_chain(card, 1, life.events, life.pools, life.sched);
  EXPECT_EQ(qi["sect_name"], "乙门");
  EXPECT_EQ(qi["skill_name"], "乙诀");
  EXPECT_EQ(qi["sect_tier"], "purple");
  EXPECT_TRUE(json::get_bool(qi, "sect_joined"));
  EXPECT_FALSE(qi.contains("sect_trio_candidates"));
  EXPECT_FALSE(qi.contains("offered_sect_names"));
  // Joining lays the entry card in the qi slot at once, and the card follows the root: yilinggen
  // brings the mutant entry.
  EXPECT_EQ(life.events.chain(1).event_id(), EventScheduler::SECT_ENTRY_EVENT_ID_MUTANT);
  EXPECT_TRUE(life.state.has_tag("乙门"));
  EXPECT_FALSE(life.state.has_tag("散修"));
  // The removal must show in the returned result as well as in the state.
  EXPECT_NE(std::find(out["tags_removed"].begin(), out["tags_removed"].end(), "散修"), out["tags_removed"].end());
  EXPECT_EQ(EventSettlement::_sect_trio_choice_index("join_c"), 2);
  EXPECT_EQ(EventSettlement::_sect_trio_choice_index("join_d"), -1);
}

TEST(SectSettlement, AFailedGateOnJoinStillJoinsAndTwoRefusalsEmptyTheSect) {
  {
    SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    life.events.qi_state["sect_name"] = "青云门";
    life.events.qi_state["sect_tier"] = "blue";
    // The life lacks the required tag, so the choice is certain to fail its gate and take
    // fail_effects.
    const Json card = sect_card(
        "sect_open", Json::array({Json{{"id", "join"}, {"text", "入门"}, {"require_tags", Json::array({"无此标签"})},
                                       {"fail_effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -1}}})}},
                                  Json{{"id", "refuse"}, {"text", "不去"}}}));
    const Json out = life.settle._resolve_qi_chain(card, 0, life.events, life.pools, life.sched);
    // The failure is still reported, but it costs only the effects: the life joins and gets the
    // entry card of its root.
    EXPECT_FALSE(json::get_bool(out, "success"));
    EXPECT_TRUE(json::get_bool(life.events.qi_state, "sect_joined"));
    EXPECT_EQ(life.events.chain(1).event_id(), "event:v19.qi.sect.entry.pure");
  }
  SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
  Json& qi = life.events.qi_state;
  qi["sect_name"] = "青云门";
  const Json card = sect_card("sect_open", Json::array({Json{{"id", "join"}, {"text", "入门"}},
                                                        Json{{"id", "refuse"}, {"text", "不去"}}}));
  const Json first = life.settle._resolve_qi_chain(card, 1, life.events, life.pools, life.sched);
  EXPECT_TRUE(json::get_bool(qi, "sect_declined"));
  EXPECT_FALSE(json::get_bool(qi, "sect_second_offer_done"));
  EXPECT_TRUE(life.state.has_tag("散修"));
  EXPECT_NE(std::find(first["tags_added"].begin(), first["tags_added"].end(), "散修"), first["tags_added"].end());
  life.events.chain(1).clear_event();
  // The same card and choice as before. What differs is that the first refusal is on record, so
  // this one closes the matter and empties the sect's fields.
  life.settle._resolve_qi_chain(card, 1, life.events, life.pools, life.sched);
  EXPECT_EQ(qi["sect_name"], "");
  EXPECT_EQ(qi["skill_name"], "");
  EXPECT_FALSE(json::get_bool(qi, "sect_joined"));
}

// The ring, the trio, the enrolment of a sect's own child and the move to a
// great sect each put the life on a roll, rank or none; refusing does not.
TEST(SectSettlement, EveryWayIntoASectRecordsTheRollAndARefusalDoesNot) {
  const std::string_view roll = SectDefinitions::ON_ROLL_TAG;
  // Settles a real card from the pools by its id. A failed ASSERT leaves only this lambda, not the
  // test, so the checks after the call still run.
  const auto take = [](SectLife& life, const char* id, std::int64_t choice) {
    const Json* card = life.pools.qi_event(id);
    ASSERT_NE(card, nullptr) << id;
    life.settle._resolve_qi_chain(*card, choice, life.events, life.pools, life.sched);
  };
  // Choice 0 enters the ring and choice 1 stays with the crowd, so each expected value below is
  // simply choice == 0.
  for (std::int64_t choice : {0, 1}) {
    SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    life.events.qi_state["sect_name"] = "黑风寨";
    life.events.qi_state["sect_tier"] = "blue";
    take(life, "event:v19.qi.sect.open.03", choice);  // 斗法择徒: the ring, then the crowd
    EXPECT_EQ(life.state.has_tag(roll), choice == 0) << choice;
    EXPECT_EQ(life.state.has_tag("黑风寨"), choice == 0) << "the ring gives the sect's name and no rank";
  }
  {
    SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "yilinggen"}});
    life.events.qi_state["sect_trio_candidates"] = Json::array(
        {Json{{"sect_name", "甲宗"}, {"sect_tier", "blue"}}, Json{{"sect_name", "乙门"}, {"sect_tier", "purple"}},
         Json{{"sect_name", "丙阁"}, {"sect_tier", "orange"}}});
    const Json card = sect_card("sect_trio", Json::array({Json{{"id", "join_a"}, {"text", "a"}}}));
    life.settle._resolve_qi_chain(card, 0, life.events, life.pools, life.sched);
    EXPECT_TRUE(life.state.has_tag(roll));
  }
  {
    SectLife life(Json{{"origin_id", "sect_heaven_chosen"}, {"talent_id", "danlinggen"}});
    // The steps must run first: they enrol the life and write its sect, which settling the entry
    // card then builds on.
    life.sched.sect_lines()._run_qi_sect_steps(life.events, life.pools);
    take(life, EventScheduler::SECT_ENTRY_EVENT_ID_TIANJIAO, 0);
    EXPECT_TRUE(life.state.has_tag(roll));
  }
  SectLife moved(Json{{"origin_id", "clan_branch"}, {"talent_id", "danlinggen"}}, 3);
  // This way in passes through the state alone, with no card and no settlement, and must still
  // record the roll.
  moved.state.transfer_sect("", "太玄宗", "orange");
  EXPECT_TRUE(moved.state.has_tag(roll));
  EXPECT_FALSE(TagTable::is_tag_visible(roll)) << "a fact for the gates, never shown";
}

TEST(SectDrift, TheSlotByNameIsTheSlotByTheNamesHashWhateverNameCameBefore) {
  // The name's hash is kept from one roll to the next: a new name, an empty
  // one and a name met again must each roll as their own hash does.
  for (const char* name : {"青云宗", "青云宗", "玄冥殿", "", "青云宗", "", "某宗"})
    for (const std::int64_t age : {18, 47})
      EXPECT_EQ(EventSettlement::_sect_drift_slot(name, 77, age, 10000),
                EventSettlement::_sect_drift_slot_for_hash(stable_hash(name), 77, age, 10000))
          << name << " at " << age;
}

TEST(SectDrift, TheSlotDecisionAndNextTierFollowTheirRules) {
  // A fixed number pins the slot arithmetic itself. If the mixing of hash, salt and age changed,
  // lives would drift in other years than before.
  EXPECT_EQ(EventSettlement::_sect_drift_slot_for_hash(123456789u, 987654321, 30, 10000), 4530);
  const Json defaults = NumericModel::get_sect_drift_params();
  // A part of 10000 in a unit of 10000 covers every slot, so a purple or orange sect falls
  // whatever its hash. Only the floor and the cooldown can then hold it back.
  const Json all_down{{"p_up", Json::object()}, {"p_down", Json{{"purple", 10000}, {"orange", 10000}}},
                      {"cooldown_years", 8}, {"unit", 10000}};
  // Age 40 against a last drift at 30 is ten years, past the cooldown of eight, so it is the
  // listed tier in the last argument that stops the fall.
  EXPECT_EQ(EventSettlement::_sect_drift_decision("purple", "某宗", 5, 40, 30, all_down, "purple"), "")
      << "a sect listed purple never falls below it";
  EXPECT_EQ(EventSettlement::_sect_drift_decision("orange", "某宗", 5, 40, 30, all_down, "purple"), "down");
  // An empty listed tier sets no floor.
  EXPECT_EQ(EventSettlement::_sect_drift_decision("purple", "某宗", 5, 40, 30, all_down, ""), "down");
  // From 30 to 37 is seven years, one short of the cooldown.
  EXPECT_EQ(EventSettlement::_sect_drift_decision("purple", "某宗", 5, 37, 30, all_down, ""), "")
      << "within the cooldown nothing moves";
  // With the default rules the lowest tier never falls and the highest never rises, checked over
  // 380 ages so that many slots are met.
  for (int age = 20; age < 400; ++age) {
    EXPECT_NE(EventSettlement::_sect_drift_decision("blue", "某宗", 77, age, 0, defaults), "down");
    EXPECT_NE(EventSettlement::_sect_drift_decision("orange", "某宗", 77, age, 0, defaults), "up");
  }
  EXPECT_EQ(EventSettlement::_sect_drift_next("orange", "up"), "orange");
  EXPECT_EQ(EventSettlement::_sect_drift_next("blue", "down"), "blue");
  // An unknown direction leaves the tier where it is.
  EXPECT_EQ(EventSettlement::_sect_drift_next("purple", "sideways"), "purple");
}

TEST(SectDrift, OnlyABeatWithYearsStampsOrDrifts) {
  SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
  Json& qi = life.events.qi_state;
  qi["sect_joined"] = true;
  qi["sect_name"] = "青云门";
  qi["sect_tier"] = "purple";
  Json result = EventSettlement::base_result();
  life.settle._finish_step(0, result, "", life.events, life.pools, life.sched);
  EXPECT_FALSE(qi.contains("drift_last_age")) << "a yearless beat never drifts";
  result = EventSettlement::base_result();
  // The age is read before the beat, and the stamp must equal it. A missing stamp reads as -1,
  // which no age matches.
  const std::int64_t age = life.state.get_age();
  life.settle._finish_step(2, result, "", life.events, life.pools, life.sched);
  EXPECT_EQ(json::get_int(qi, "drift_last_age", -1), age) << "the first beat with years only stamps";
  EXPECT_EQ(qi["sect_tier"], "purple");
}

TEST(SectDrift, TheDriftKeepsToTheContractReadLast) {
  // The drift's rules are read out of the contract once: a contract read again
  // must move the tier by its own rules, not by the ones read before.
  SectLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
  Json& qi = life.events.qi_state;
  qi["sect_joined"] = true;
  qi["sect_name"] = "青云门";
  qi["drift_salt"] = 5;
  {
    test::TempDir dir;
    // Content is read from the temporary directory until this block closes; the root is then put
    // back before the directory goes, as locals are destroyed in reverse order.
    test::ScopedContentRoot root(dir.path());
    // Runs one drift under the given rules. The tier and the last drift's age are set afresh on
    // each call, so no case inherits the move of the one before.
    const auto tier_after = [&](const std::string& drift, std::int64_t years_since) {
      dir.write("assets/data/v19/numeric_contract.json", R"({"sect_tier": {"drift": )" + drift + "}}");
      // The reset has to come after the file is written and before the drift, or the rules read
      // earlier would still be in force.
      NumericModel::reset_for_tests();
      qi["sect_tier"] = "purple";
      qi["drift_last_age"] = life.state.get_age() - years_since;
      life.settle._maybe_apply_sect_drift(life.events);
      return json::get_string(qi, "sect_tier");
    };
    // The order matters: under the first case's rules the second would rise to orange, so its
    // purple shows that the new contract was read.
    const struct {
      std::string drift;
      std::int64_t years_since;
      const char* tier;
      const char* why;
    } cases[] = {
        {R"({"p_up": {"purple": 10000}, "cooldown_years": 0})", 1, "orange", "every slot rises"},
        {R"({"p_up": {}, "p_down": {}, "cooldown_years": 0})", 1, "purple", "no parts, no move"},
        {R"({"p_up": {"purple": 10000}, "cooldown_years": 5})", 1, "purple", "within the contract's cooldown"},
        {R"({"p_up": {"purple": 10000}, "cooldown_years": 5})", 5, "orange", "the cooldown served"},
        {R"({"p_up": {"purple": "all"}, "cooldown_years": 0})", 1, "purple", "a part that is no number is none"},
    };
    for (const auto& c : cases) EXPECT_EQ(tier_after(c.drift, c.years_since), c.tier) << c.why;
  }
  // Stands outside the block on purpose: with the usual content root back, it drops the last
  // temporary contract so that later tests do not run under it.
  NumericModel::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
