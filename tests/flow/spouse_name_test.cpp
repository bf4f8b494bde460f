// The foundation's Dao companion is named from the names file of the services
// the life runs in, not left as the placeholder's fallback.

#include <gtest/gtest.h>

#include "core/log.h"
#include "event/sect/sect_lines.h"
#include "flow/event_runtime.h"
#include "services/content_loader.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(SpouseName, ARunNamesTheCompanionFromTheNamesFile) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}});
  EventRuntime runtime(state);
  ASSERT_TRUE(runtime.scheduler().sect_lines().spouse_name_source);
  for (const char* gender : {"female", "male"}) {
    const std::string name = runtime.scheduler().sect_lines().spouse_name_source(gender);
    EXPECT_FALSE(name.empty()) << gender;
    EXPECT_NE(name, "道侣") << gender;
  }
}

}  // namespace
}  // namespace xianlu
