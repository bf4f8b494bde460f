// A runtime built for a life that begins at once starts it as a plain one
// does, and every later life is reset as before.

#include <gtest/gtest.h>

#include "core/log.h"
#include "flow/event_runtime.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(EventRuntime, ALifeBegunAtOnceStartsAsAPlainRuntimeStartsIt) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}});
  EventRuntime plain(state);
  EventRuntime at_once(state, EventRuntime::StartsLife{});
  plain.begin_run();
  at_once.begin_run();
  EXPECT_EQ(at_once.get_save_data().dump(), plain.get_save_data().dump());

  // The next life is reset: nothing of the last one is kept.
  at_once.event_state().qi_state["presented_count"] = 9;
  at_once.event_state().name_echo_count = 3;
  at_once.begin_run();
  EXPECT_EQ(at_once.get_save_data().dump(), plain.get_save_data().dump());
}

}  // namespace
}  // namespace xianlu
