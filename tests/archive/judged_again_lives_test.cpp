// The Dao-mark judgement of a played life's archiving, made from what its
// close kept, against judging every row: for the very life (as archiving
// judges it), for the life with one member or its ending taken from the life
// before (one input moved), and for the life before (nearly every input moved).

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "services/services.h"
#include "sim/simulation_runner.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace DME = DaoMarkEvaluator;

TEST(JudgedAgainLives, ArchivingJudgesPlayedLivesAsEveryRowDoes) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(11);
  TextVariantRng::reseed(11);
  DME::forget_kept_judgement();
  SimulationRunner runner;
  runner.set_carry_memory(true);
  runner.set_setup_dice(true);
  runner.set_origins({"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                      "daoist_disciple", "sect_heaven_chosen"});
  std::optional<std::pair<Json, Json>> before;
  std::size_t lives = 0, judged = 0;
  const auto on_life = [&](GameState& state, const Json&) {
    // A life cut off at the card cap is closed by its archiving.
    if (state.is_game_active()) return;
    const ProfileStore::View held = Services::current()->save_manager().profile_store().get_user_profile_view();
    Json snapshot = state.character();
    snapshot["profile_counters"] = json::get_object(*held, "meta_counters");
    const Json& ending = state.last_ending();
    ASSERT_EQ(DME::evaluate_again(snapshot, ending).dump(), DME::evaluate(snapshot, ending).dump()) << "life " << lives;
    // The first archived life arms the keeping: from the second on, the close kept its judgement.
    if (lives > 0) judged += DME::rows_judged_again();
    if (before) {
      for (const char* member :
           {"tags", "dao_mark_signals", "realm", "age", "stats", "possessions", "dao_counters", "resolve_ledger",
            "incense_ledger", "chain_flags", "terminal_state", "origin_id", "origin_tag", "talent_id",
            "hard_limit_bonus", "past_lives_star_faction", "profile_counters"}) {
        Json moved = snapshot;
        if (const Json* other = json::find(before->first, member))
          moved[member] = *other;
        else
          moved.erase(member);
        ASSERT_EQ(DME::evaluate_again(moved, ending).dump(), DME::evaluate(moved, ending).dump())
            << "life " << lives << ", " << member << " of the life before";
      }
      ASSERT_EQ(DME::evaluate_again(snapshot, before->second).dump(), DME::evaluate(snapshot, before->second).dump())
          << "life " << lives << ", the ending of the life before";
      ASSERT_EQ(DME::evaluate_again(before->first, before->second).dump(),
                DME::evaluate(before->first, before->second).dump())
          << "life " << lives << " against the life before";
    }
    before.emplace(std::move(snapshot), ending);
    ++lives;
  };
  runner.run(12, {}, on_life);
  ASSERT_GT(lives, 8u);
  EXPECT_LT(judged * 4, (lives - 1) * DME::catalogue().rows.size()) << "judged " << judged;
  DME::forget_kept_judgement();
}

}  // namespace
}  // namespace xianlu
