// End to end: a seeded life played through the real services is judged
// after every settled choice and at its end; the same seed lights the same
// marks.

#include <gtest/gtest.h>

#include <set>

#include "character/character_generator.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_support.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "flow/game_flow_controller.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;
namespace DMD = DaoMarkDefinitions;

bool judged_card_settles_alone(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") return true;
  const Json* choices = json::find(card, "choices");
  return json::get_bool(card, "silent") || !choices || !choices->is_array() || choices->empty();
}

std::size_t catalogue_index(const std::string& id) {
  const Json& nodes = DMD::NODES();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (json::get_string(nodes[i], "id") == id) return i;
  return nodes.size();
}

// Catalogue order, each id once, every id a catalogue mark.
void expect_catalogue_order(const Json& marks, const std::string& where) {
  std::size_t last = 0;
  bool first = true;
  for (const Json& m : marks) {
    const std::size_t at = catalogue_index(json::get_string(m, "id"));
    ASSERT_LT(at, DMD::NODES().size()) << where;
    EXPECT_TRUE(first || at > last) << where << ": " << json::get_string(m, "id");
    EXPECT_FALSE(json::get_string(m, "evidence").empty()) << where;
    last = at;
    first = false;
  }
}

struct JudgedLife {
  std::vector<std::string> settled_ids;  // as the profile lit them, in order
  std::vector<std::string> end_ids;
  int judgements = 0;
};

JudgedLife play_and_judge(std::uint64_t seed) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SaveManager& saves = services.save_manager();
  seed_global_rng(seed);
  // Card texts and sampled choice options draw from their own process-wide
  // generator; unseeded, the chooser's index would meet other options.
  TextVariantRng::reseed(seed);
  GameState& state = services.game_state();
  GameFlowController flow(state);
  flow.initialize_lazy();
  state.start_new_game(CharacterGenerator().generate());
  flow.begin_run_only();
  Rng chooser(seed + 1);
  JudgedLife life;
  auto snapshot = [&] {
    Json snap = state.get_character();
    snap["profile_counters"] = json::get_object(saves.profile_store().get_user_profile(), "meta_counters");
    return snap;
  };
  for (int turn = 0; turn < 5000 && state.is_game_active(); ++turn) {
    const Json next = flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& card = next.at("event");
    const std::string kind = json::get_string(card, "_v19_kind");
    if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
      flow.roll_silent_year();
    std::int64_t choice = 0;
    if (!judged_card_settles_alone(card)) choice = chooser.below(static_cast<std::uint32_t>(card.at("choices").size()));
    if (flow.select_choice(choice).empty() && choice != 0) flow.select_choice(0);
    if (!state.is_game_active()) break;

    // The judge after the settled choice, and the settlement that stores it.
    const Json mid = DME::evaluate_mid_run(snapshot());
    expect_catalogue_order(mid, "mid-run");
    for (const std::string& id : test::mark_ids(mid))
      EXPECT_EQ(std::count(DME::END_RUN_ONLY_NODES.begin(), DME::END_RUN_ONLY_NODES.end(), id), 0) << id;
    const Json settled = saves.dao_settlement().settle_mid_run_dao_marks(state.get_character());
    EXPECT_TRUE(json::get_bool(settled, "ok"));
    for (const std::string& id : test::mark_ids(settled["earned"])) {
      EXPECT_TRUE(test::lit(mid, id)) << "the settlement stores what the judge lit: " << id;
      life.settled_ids.push_back(id);
    }
    ++life.judgements;
  }
  if (state.is_game_active()) state.force_run_cap_ending();
  const Json ending = state.get_last_ending();
  EXPECT_FALSE(json::get_string(ending, "type").empty());

  const Json final_snapshot = snapshot();
  const Json end = DME::evaluate(final_snapshot, ending);
  expect_catalogue_order(end, "end");
  life.end_ids = test::mark_ids(end);
  // What the life lit before its end it still holds at the end.
  for (const std::string& id : test::mark_ids(DME::evaluate_mid_run(final_snapshot)))
    EXPECT_TRUE(test::lit(end, id)) << id;
  return life;
}

TEST(DaoMarkLife, ASeededLifeIsJudgedAfterEveryChoiceAndAtItsEnd) {
  // Most lives stay mortal and light nothing; the first seed whose life
  // lights a mark before its end is the one replayed.
  std::uint64_t seed = 0;
  JudgedLife first;
  for (std::uint64_t s = 12; s < 60 && seed == 0; ++s) {
    first = play_and_judge(s);
    if (!first.settled_ids.empty() && !first.end_ids.empty()) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no seeded life lit a mark";
  EXPECT_GT(first.judgements, 10);
  const std::set<std::string> once(first.settled_ids.begin(), first.settled_ids.end());
  EXPECT_EQ(once.size(), first.settled_ids.size()) << "a mark is lit in the profile once";

  const JudgedLife again = play_and_judge(seed);
  EXPECT_EQ(again.settled_ids, first.settled_ids);
  EXPECT_EQ(again.end_ids, first.end_ids);
  EXPECT_EQ(again.judgements, first.judgements);
}

// The profile keeps an ending's title as evidence exactly where the judge
// gave it, so a stored mark reads as it was lit.
TEST(DaoMarkLife, TheProfileKeepsTheTitleTheJudgeGave) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  SaveManager& saves = services.save_manager();
  const Json life = test::mark_life("royal_orphan", 3, {"旧国遗址", "龙脉残响"});
  const Json ending = test::mark_ending("royal_orphan_restored", "复国中兴");
  const Json judged = DME::evaluate(life, ending);
  ASSERT_TRUE(test::lit(judged, "dragon_vein_name"));
  ASSERT_TRUE(test::lit(judged, "royal_restored_glory"));

  const Json settled =
      saves.dao_settlement().settle_dao_marks(saves.profile_store().get_user_profile(), life, ending, 1234);
  ASSERT_TRUE(saves.profile_store().save_user_profile(settled["profile"]));
  const Json nodes = saves.profile_store().get_user_profile()["dao_marks"]["nodes"];
  EXPECT_EQ(json::get_string(nodes["dragon_vein_name"], "evidence"), "终局：复国中兴");
  EXPECT_EQ(json::get_string(nodes["royal_restored_glory"], "evidence"),
            json::get_string(DMD::get_node("royal_restored_glory"), "summary"));
}

}  // namespace
}  // namespace xianlu
