// Seeded lives set into the golden core and played card by card through the
// real services and flow, the way the run screen plays them: each takes its
// Dao title, awakens its divine abilities, and the lives that climb to the
// top realm meet the tribulation and end with its ending.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "data/origin_definitions.h"
#include "event/text_variant.h"
#include "event/upper/tribulation_event.h"
#include "services/flow/game_flow_controller.h"
#include "services/flow/start_run_coordinator.h"
#include "services/game_state.h"
#include "services/services.h"
#include "support/test_env.h"
#include "systems/character_generator.h"
#include "systems/late_game_definitions.h"
#include "systems/late_game_trigger_endings.h"

namespace xianlu {
namespace {

struct UpperLife {
  std::set<std::string> ids;  // every card shown
  std::string dao_title;
  bool awakened = false;
  int top_realm = 0;
  Json ending;
};

class UpperRealmsLife : public ::testing::Test {
 protected:
  void SetUp() override { _services = std::make_unique<Services>(ServicesConfig{_data.path(), test::repo_root()}); }

  UpperLife play(std::uint64_t seed) {
    UpperLife out;
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    GameState& state = _services->game_state();
    const std::string origin = json::get_string(OriginDefinitions::get_definition("hanmen"), "name");
    const Json request = StartRunCoordinator::build_request(
        CharacterGenerator().generate(Json{{"origin_tags", Json::array({origin})}}));
    EXPECT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
    GameFlowController flow(state);
    flow.initialize_lazy();
    flow.begin_run_only();
    state.set_realm(3);
    state.get_character_ref()["age"] = 150;
    Rng chooser(seed * 17 + 3);
    for (int turn = 0; turn < 2500 && state.is_game_active(); ++turn) {
      // The harness keeps the life from ageing or going mad on the way up.
      if (state.get_stat("lifespan") < 300) state.set_stat("lifespan", 300);
      if (state.get_stat("inner_demon") > 10) state.set_stat("inner_demon", 10);
      const Json next = flow.advance_event_result();
      if (json::get_string(next, "status") != "event_ready") break;
      const Json& card = next["event"];
      out.ids.insert(json::get_string(card, "id"));
      if (json::get_bool(card, "silent") && json::get_string(card, "_v19_kind") != "ending_epilogue" &&
          json::get_string(card, "_v19_kind") != "tribulation_roll")
        flow.roll_silent_year();
      const std::size_t options = json::array_ref(card, "choices").size();
      // At the tribulation the life takes its first method rather than a delay.
      const bool pick_first = options <= 1 || json::get_string(card, "id") == TribulationEvent::TRIBULATION_CARD_ID;
      flow.select_choice(pick_first ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options))));
      out.top_realm = std::max(out.top_realm, static_cast<int>(state.get_realm_index()));
      if (out.dao_title.empty()) out.dao_title = state.get_dao_title_name();
      for (const Json& pick : json::array_ref(flow.runtime().event_state().ys_state, "shentong_choices"))
        if (state.has_tag(json::get_string(pick, "tag"))) out.awakened = true;
    }
    out.ending = state.get_last_ending();
    return out;
  }

  test::TempDir _data;
  LogCapture _quiet;
  std::unique_ptr<Services> _services;
};

TEST_F(UpperRealmsLife, TitleAwakeningAndTheTribulationEnding) {
  int reached_top = 0;
  for (std::uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const UpperLife life = play(seed);
    EXPECT_TRUE(life.ids.count("event:v19.gc.daohao"));
    EXPECT_FALSE(life.dao_title.empty());
    if (life.top_realm < 4) continue;
    EXPECT_TRUE(life.ids.count("event:v19.ys.shentong"));
    EXPECT_TRUE(life.awakened);
    if (life.top_realm < 5) continue;
    ++reached_top;
    EXPECT_TRUE(life.ids.count(TribulationEvent::TRIBULATION_CARD_ID) || life.ids.count(TribulationEvent::XU_CARD_ID))
        << "no tribulation card";
    const std::string type = json::get_string(life.ending, "type");
    EXPECT_TRUE(listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, std::string_view(type))) << type;
  }
  EXPECT_GT(reached_top, 0) << "no life climbed to the top realm";
}

}  // namespace
}  // namespace xianlu
