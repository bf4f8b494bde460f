// The origin ledgers reach their readers: the breakthrough gate reads the live
// life through the services, and a run's scheduler reads the ledgers the text
// pipeline names.

#include <gtest/gtest.h>

#include "core/log.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/scheduler/text_pipeline.h"
#include "flow/event_runtime.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(OriginLedgerWiring, TheGateAndTheSchedulerReadTheLiveLedgers) {
  test::TempDir data;
  LogCapture quiet;
  {
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}});
    state.ledgers().add_resolve(4);
    BreakthroughOriginView& gate = breakthrough_origin_view();
    EXPECT_TRUE(gate.can_burn_resolve(3));
    EXPECT_EQ(gate.burn_resolve_for_breakthrough(), 4);
    EXPECT_EQ(json::get_int(state.get_resolve_ledger(), "burned_total"), 4);

    EventRuntime runtime(state);
    state.ledgers().add_resolve(2);
    EXPECT_EQ(runtime.scheduler().text_pipeline().origin_ledger_reader("resolve_ledger")["resolve"], 2);
    EXPECT_EQ(runtime.scheduler().text_pipeline().origin_ledger_reader("talisman_ledger"), Json::object());
  }
  // Closed services leave the gate its default view.
  EXPECT_EQ(breakthrough_origin_view().burn_resolve_for_breakthrough(), 0);
}

}  // namespace
}  // namespace xianlu
