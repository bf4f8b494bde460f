// A seeded void-root life driven card by card through the real services
// and the shipped content meets its fellow from home.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "event/road/fate_chain.h"
#include "flow/event_runtime.h"
#include "numeric/numeric_model_tunables.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

struct VoidRootLife {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
  EventRuntime runtime{state};

  explicit VoidRootLife(std::uint64_t seed) {
    FateChain::reset_for_tests();
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_tag", "先天道体·墟灵根"}, {"name", "沈青"}});
    runtime.begin_run();
  }
  // Lifted as a breakthrough lifts: the realm and the years it grants.
  void lift_to(std::int64_t realm) {
    state.get_character_ref()["realm"] = realm;
    state.set_stat("lifespan",
                   NumericModel::get_breakthrough_lifespan_refill(realm, state.get_age(), state.get_stat("lifespan")));
  }
  Json next() {
    const Json answer = runtime.get_next_presentation();
    return json::get_string(answer, "status") == "event_ready" ? answer["event"] : Json::object();
  }
};

TEST(FellowLife, AVoidRootLifeMeetsHisFellowAndHearsTheChainedCards) {
  int met_lives = 0;
  for (std::uint64_t seed = 1; seed <= 6 && met_lives == 0; ++seed) {
    VoidRootLife life(seed);
    ASSERT_EQ(life.state.get_talent_id(), "xulinggen");
    std::vector<std::string> fellow_ids;
    for (int n = 0; n < 400 && life.state.is_game_active(); ++n) {
      const Json card = life.next();
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (json::get_string(card, "_v19_kind") == "fellow") fellow_ids.push_back(id);
      if (json::get_bool(card, "silent")) life.runtime.roll_silent_year();
      life.runtime.resolve_choice(0);
    }
    const auto meet = std::find_if(fellow_ids.begin(), fellow_ids.end(), [](const std::string& id) {
      return text::starts_with(id, "event:v19.talent.fellow.meet.");
    });
    if (meet == fellow_ids.end()) continue;
    ++met_lives;
    // The meeting's two chained cards follow it among the fellow cards.
    ASSERT_GE(fellow_ids.end() - meet, 3);
    EXPECT_EQ(*(meet + 1), "event:v19.talent.fellow.first.bet");
    EXPECT_EQ(*(meet + 2), "event:v19.talent.fellow.first.words");
  }
  EXPECT_GT(met_lives, 0) << "no seeded void-root life met the fellow";
}

// A player who keeps his fellow close: on his cards, the answer that brings
// the two nearest; elsewhere the first.
int warmest_choice(const Json& card) {
  if (json::get_string(card, "_v19_kind") != "fellow") return 0;
  int best = 0;
  std::int64_t best_gain = -99;
  const Json& choices = json::array_ref(card, "choices");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::int64_t gain = json::get_int(choices[i], "fellow_talk") + json::get_int(choices[i], "fellow_care");
    if (gain > best_gain) {
      best_gain = gain;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Once the parting words are heard the life is lifted to the nascent soul for
// the talks, then to spirit transformation and played on until the verdict; a second life on that profile hears the echo
// at most once, and none when the verdict opens none.
TEST(FellowLife, AVoidRootLifeReachesAVerdictAndTheNextLifeRemembersIt) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    VoidRootLife life(seed);
    std::string end_id;
    for (int n = 0; n < 900 && life.state.is_game_active() && end_id.empty(); ++n) {
      const Json& fellow = life.runtime.event_state().fellow_state;
      if (json::get_int(fellow, "beat") >= 5 && life.state.get_realm_index() < 4) life.lift_to(4);
      if ((json::get_int(fellow, "deep") >= 5 || n > 600) && life.state.get_realm_index() < 5) life.lift_to(5);
      const Json card = life.next();
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (text::starts_with(id, "event:v19.talent.fellow.end.")) end_id = id;
      if (json::get_bool(card, "silent")) life.runtime.roll_silent_year();
      life.runtime.resolve_choice(warmest_choice(card));
    }
    if (end_id.empty()) continue;
    const std::string key = end_id.substr(std::string("event:v19.talent.fellow.end.").size());
    EXPECT_EQ(life.state.get_meta_counter("fellow.ending." + key), 1);
    const bool opens_echo = key == "潮调" || key == "同船渡" || key == "墟客二人" || key == "自弈";

    // The next life on the same profile.
    life.state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_tag", "先天道体·墟灵根"}, {"name", "沈青"}});
    life.runtime.begin_run();
    life.runtime.event_state().fellow_state = EventState::default_fellow_state();
    std::vector<std::string> echoes;
    for (int n = 0; n < 600 && life.state.is_game_active(); ++n) {
      const Json card = life.next();
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (text::starts_with(id, "event:v19.talent.fellow.echo.")) echoes.push_back(id);
      if (json::get_bool(card, "silent")) life.runtime.roll_silent_year();
      life.runtime.resolve_choice(0);
    }
    EXPECT_LE(echoes.size(), 1u);
    if (!opens_echo) {
      EXPECT_TRUE(echoes.empty());
    }
    return;
  }
  FAIL() << "no seeded void-root life reached the fellow's verdict";
}

// The card a runtime shows next, or {} when it shows none.
Json next_card(EventRuntime& runtime) {
  const Json answer = runtime.get_next_presentation();
  return json::get_string(answer, "status") == "event_ready" ? answer["event"] : Json::object();
}

// Plays a card: a silent one takes its years, a choice takes `choice`.
void play_card(EventRuntime& runtime, const Json& card, int choice) {
  if (json::get_bool(card, "silent")) runtime.roll_silent_year();
  runtime.resolve_choice(choice);
}

// The first life is steered to the verdict that opens the boat's echo: once
// the parting words are heard it is lifted to spirit transformation with a
// close fellow and answers his last question "同走". The next life on the
// same profile, on a runtime of its own as every new life gets, is played
// card by card and hears that echo once, and no other.
TEST(FellowLife, AVerdictThatOpensAnEchoIsHeardOnceInTheNextLife) {
  constexpr const char* END = "event:v19.talent.fellow.end.";
  constexpr const char* ECHO = "event:v19.talent.fellow.echo.";
  int heard = 0;
  for (std::uint64_t seed = 1; seed <= 8 && heard == 0; ++seed) {
    SCOPED_TRACE(seed);
    VoidRootLife life(seed);
    std::string end_id;
    for (int n = 0; n < 400 && life.state.is_game_active() && end_id.empty(); ++n) {
      Json& fellow = life.runtime.event_state().fellow_state;
      if (json::get_int(fellow, "beat") >= 5 && life.state.get_realm_index() < 5) {
        life.state.get_character_ref()["realm"] = 5;
        fellow["score"] = 7;
        fellow["care"] = 5;
      }
      const Json card = life.next();
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (text::starts_with(id, END)) end_id = id;
      int choice = 0;
      const Json& choices = json::array_ref(card, "choices");
      for (std::size_t i = 0; i < choices.size(); ++i)
        if (json::get_string(choices[i], "finale") == EventScheduler::FELLOW_FINALE_GO) choice = static_cast<int>(i);
      play_card(life.runtime, card, choice);
    }
    if (end_id.empty()) continue;  // this seed never met him
    ASSERT_EQ(end_id, std::string(END) + "同船渡");
    ASSERT_EQ(life.state.get_meta_counter("fellow.ending.同船渡"), 1);

    EventRuntime next_life{life.state};
    life.state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_tag", "先天道体·墟灵根"}, {"name", "沈青"}});
    next_life.begin_run();
    std::vector<std::string> echoes;
    for (int n = 0; n < 400 && life.state.is_game_active(); ++n) {
      const Json card = next_card(next_life);
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (text::starts_with(id, ECHO)) echoes.push_back(id);
      play_card(next_life, card, 0);
    }
    ASSERT_LE(echoes.size(), 1u) << "the echo came again";
    if (echoes.empty()) continue;  // this life never heard his parting words
    EXPECT_EQ(echoes.front(), std::string(ECHO) + "boat");
    ++heard;
  }
  EXPECT_GT(heard, 0) << "no next life heard the echo of the boat";
}

}  // namespace
}  // namespace xianlu
