#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scheduler/scheduler_support.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using test::card_of;

// Every record the pools hand out, as loaded.
Json snapshot(const EventPool& pools) {
  Json out = Json::object();
  for (const std::string& name : EventPool::pool_names()) out[name] = pools.pool(name);
  out["mortal_by_stage"] = pools.mortal_by_stage();
  out["talent_events"] = pools.talent_events();
  return out;
}

TEST(SchedulerLife, ASeededLifeOnShippedContentGetsOpeningsPoolCardsAndQuietYears) {
  EventPool::reset_for_tests();
  test::StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}, 5);
  // A long mortal life, so it reaches its hard age limit and outlasts the stage pools.
  fx.state.set_stat("lifespan", 500);
  EventState events;
  EventPool pools(&fx.state);
  pools.initialize();
  pools.begin_run(fx.state.get_talent_rank(), fx.state.get_talent_type());
  EventScheduler sched(fx.state);
  sched.begin_run(test::three_openings());
  const Json loaded = snapshot(pools);
  // The old-age pool spent before its years come, so the life outlasts it
  // however many cards the content ships.
  for (const Json& e : json::array_ref(pools.mortal_by_stage(), "old")) events.played_ids.add(json::get_string(e, "id"));

  std::vector<std::string> openings;
  int pool_cards = 0, quiet_years = 0, choice_cards = 0;
  Json last;
  for (int turn = 0; turn < 400; ++turn) {
    last = sched.get_next_presentation(events, pools);
    if (last.value("status", "") != "event_ready") break;
    const Json& card = card_of(last);
    SCOPED_TRACE(card.dump());
    for (const char* key : {"id", "event_mode", "silent", "description_template", "show_result_chips"})
      EXPECT_TRUE(card.contains(key)) << key;
    EXPECT_EQ(card.value("silent", false), card.value("event_mode", "") == "silent");
    EXPECT_FALSE(card.value("description_template", "").empty());
    const std::string kind = card.value("_v19_kind", "");
    const std::string id = card.value("id", "");

    // What the settlement does with the card.
    std::int64_t years = 0;
    if (kind == "opening") {
      openings.push_back(id);
      EXPECT_EQ(pool_cards + quiet_years, 0) << "openings come first";
      sched.opening_index += 1;
    } else if (kind == "ending_epilogue") {
      // The settlement marks the farewell done and lets its years pass.
      events.ending_epilogue_done = true;
      years = sched.roll_silent_display_year();
    } else {
      if (id == EventScheduler::FALLBACK_EVENT_ID) {
        ++quiet_years;
      } else {
        ++pool_cards;
        // The mortal flow shows the mortal pools and the talent beats of a mortal's stage.
        EXPECT_TRUE(id.starts_with("event:v19.mortal") || id.starts_with("event:v19.talent.")) << id;
        events.played_ids.add(id);
      }
      if (card.value("event_mode", "") == "choice") {
        ++choice_cards;
        EXPECT_FALSE(card.at("choices").empty());
        years = NumericModel::roll_advance_years(fx.state.get_realm_index());
      } else {
        years = sched.roll_silent_display_year();
      }
    }
    fx.state.advance_years(years);
  }
  EXPECT_EQ(openings, (std::vector<std::string>{"event:v19.opening.0", "event:v19.opening.1", "event:v19.opening.2"}));
  EXPECT_GT(pool_cards, 10);
  EXPECT_GT(quiet_years, 0);
  EXPECT_GT(choice_cards, 0);
  EXPECT_EQ(last, (Json{{"status", "ended"}, {"event", Json::object()}})) << "the life ran to its end";
  EXPECT_FALSE(fx.state.is_game_active());
  EXPECT_FALSE(fx.state.get_last_ending().empty());
  EXPECT_EQ(snapshot(pools), loaded) << "no pool record changes when its card is built";
  EventPool::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
