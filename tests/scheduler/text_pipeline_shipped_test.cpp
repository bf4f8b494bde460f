// Every shipped pool event built into a card, for characters of every
// origin, both genders and every realm: no identity token is left on the
// card, no name still to be drawn on the card or in what it will grant, and
// no pool record changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text_variant.h"
#include "data/origin_definitions.h"
#include "event/scheduler/text_pipeline.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

constexpr std::array<std::string_view, 12> IDENTITY_TOKENS = {
    "{player_name}", "{dao_title}",   "{dao_honor}",   "{realm_name}", "{sect_name}",      "{skill_name}",
    "{spouse_name}", "{spouse_she}",  "{spouse_call}", "{lover_she}",  "{talent_element}", "{talent_element_b}"};

Json snapshot(const EventPool& pools) {
  Json out = Json::object();
  for (const std::string& name : EventPool::pool_names()) out[name] = pools.pool(name);
  out["mortal_by_stage"] = pools.mortal_by_stage();
  out["talent_events"] = pools.talent_events();
  return out;
}

// The records of every pool, each once.
std::vector<const Json*> every_event(const Json& snap) {
  std::vector<const Json*> out;
  const auto add_list = [&](const Json& list) {
    for (const Json& e : list)
      if (e.is_object()) out.push_back(&e);
  };
  for (const auto& [name, pool] : snap.items()) {
    if (pool.is_array()) add_list(pool);
    else if (pool.is_object())
      for (const auto& [stage, list] : pool.items()) add_list(list);
  }
  return out;
}

// The names the pipeline draws; with the shipped name lists none may stay.
constexpr std::array<std::string_view, 6> PIPELINE_TOKENS = {
    "{fresh_skill_name}", "{skill_theme}", "{talisman_name}", "{pill_name}", "{high_sect_name}", "{alliance_names}"};

std::string leftover_token(const std::string& s) {
  for (std::string_view token : IDENTITY_TOKENS)
    if (s.find(token) != std::string::npos) return std::string(token);
  for (std::string_view token : PIPELINE_TOKENS)
    if (s.find(token) != std::string::npos) return std::string(token);
  return "";
}

// A drawn name left out anywhere in the concrete event: its texts, and the
// gains the settlement will hand over.
std::string leftover_pipeline_token(const Json& event) {
  const std::string dump = event.dump();
  for (std::string_view token : PIPELINE_TOKENS)
    if (dump.find(token) != std::string::npos) return std::string(token);
  return "";
}

TEST(TextPipelineShipped, EveryPoolEventBuildsIntoACardWithNoTokenLeft) {
  EventPool::reset_for_tests();
  int cards = 0;
  for (std::string_view origin : OriginDefinitions::ALL_ORIGIN_IDS) {
    for (const char* gender : {"male", "female"}) {
      test::SchedulerLife life(0, 16, Json{{"name", "顾长安"}, {"gender", gender}, {"origin_id", std::string(origin)}});
      life.pools.initialize();
      life.pools.begin_run(life.state.get_talent_rank(), life.state.get_talent_type());
      const Json before = snapshot(life.pools);
      const std::vector<const Json*> events = every_event(before);
      ASSERT_GT(events.size(), 100u);
      life.events.qi_state["sect_name"] = "落霞宗";
      life.events.qi_state["skill_name"] = "落霞诀";
      life.events.fd_state["spouse_name"] = "沈舟";
      for (int realm = 0; realm <= 5; ++realm) {
        life.state.get_character_ref()["realm"] = realm;
        life.state.get_character_ref()["age"] = 16 + realm * 60;
        for (const Json* event : events) {
          const std::string mode = json::get_string(*event, "mode", "silent");
          const Json r = SchedulerTestPeer(life.sched).build_presentation(*event, mode, true, life.events);
          const Json& card = test::card_of(r);
          ++cards;
          const std::string where = std::string(origin) + "/" + gender + "/realm " + std::to_string(realm) + " " +
                                    json::get_string(*event, "id");
          for (const char* key : {"description_template", "title"}) {
            const std::string left = leftover_token(json::get_string(card, key));
            ASSERT_TRUE(left.empty()) << where << " " << key << " keeps " << left;
          }
          for (const Json& o : json::array_ref(card, "choices")) {
            const std::string left = leftover_token(json::get_string(o, "text"));
            ASSERT_TRUE(left.empty()) << where << " option keeps " << left;
          }
          const std::string undrawn = leftover_pipeline_token(life.sched.current_event);
          ASSERT_TRUE(undrawn.empty()) << where << " keeps " << undrawn << " for the settlement";
        }
      }
      ASSERT_EQ(snapshot(life.pools), before) << origin << " " << gender << ": a pool record changed";
    }
  }
  EXPECT_GT(cards, 1000);
  EventPool::reset_for_tests();
}

// A routed record keeps which pipeline steps it can set off, and the card
// builder passes over the others: every step that changes a shipped record,
// for any character, must have its bit set. (The demon-trial step is chosen
// by the lane alone; the sect step runs on the sect lanes.)
TEST(TextPipelineShipped, EveryStepThatChangesARecordIsInItsStepWord) {
  EventPool::reset_for_tests();
  using Step = std::function<Json(test::SchedulerLife&, const Json&)>;
  const std::vector<std::pair<std::uint32_t, Step>> steps = {
      {S_TEXT_VARIANTS,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._roll_text_variants(e); }},
      {S_GATED_CHOICES,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._filter_require_gated_choices(e); }},
      {S_CHOICE_POOL,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._sample_choice_pool(e); }},
      {S_SECT_LANE,
       [](test::SchedulerLife& l, const Json& e) {
         const std::string_view lane = json::get_text(e, "lane");
         return lane == "sect" || lane == "sect_open" ? l.sched.text_pipeline()._inject_sect_names(e, l.events.qi_state)
                                                      : e;
       }},
      {S_CHOICE_VARIANTS,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._roll_choice_text_variants(e); }},
      {S_QUALITY_ROLLS,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._resolve_quality_rolls(e); }},
      {S_SKILL_NAMES, [](test::SchedulerLife& l,
                         const Json& e) { return l.sched.text_pipeline()._inject_pending_skill_names(e, l.events); }},
      {S_MUTANT_GRANT, [](test::SchedulerLife& l,
                          const Json& e) { return l.sched.text_pipeline()._inject_mutant_grant_tier(e, l.events); }},
      {S_TALISMAN_NAMES,
       [](test::SchedulerLife& l, const Json& e) {
         return l.sched.text_pipeline()._inject_pending_talisman_names(e, l.events);
       }},
      {S_HIGH_SECT, [](test::SchedulerLife& l,
                       const Json& e) { return l.sched.text_pipeline()._inject_pending_high_sect_name(e, l.events); }},
      {S_ALLIANCE, [](test::SchedulerLife& l,
                      const Json& e) { return l.sched.text_pipeline()._inject_pending_alliance_names(e, l.events); }},
      {S_PILL_NAMES, [](test::SchedulerLife& l,
                        const Json& e) { return l.sched.text_pipeline()._inject_pending_pill_names(e, l.events); }},
  };
  for (const char* origin : {"hanmen", "daoist_disciple"}) {
    test::SchedulerLife life(0, 16, Json{{"name", "顾长安"}, {"gender", "female"}, {"origin_id", origin}});
    life.pools.initialize();
    life.events.qi_state["sect_tier"] = "purple";
    life.events.qi_state["sect_name"] = "落霞宗";
    life.events.gc_state["poach_sect_name"] = "青冥宗";
    std::vector<const Json*> events;
    for (const std::string& name : EventPool::pool_names())
      for (const Json& e : life.pools.pool(name)) events.push_back(&e);
    ASSERT_GT(events.size(), 100u);
    int acted = 0;
    for (int realm = 0; realm <= 5; ++realm) {
      life.state.get_character_ref()["realm"] = realm;
      for (const Json* event : events) {
        ASSERT_NE(EventPool::shared_record_note(event), nullptr);
        const std::uint32_t word = TextPipeline::_pipeline_steps_for(*event);
        for (const auto& [bit, step] : steps) {
          if (step(life, *event) == *event) continue;
          ++acted;
          ASSERT_TRUE(word & bit) << origin << " realm " << realm << " " << json::get_string(*event, "id")
                                  << ": step " << bit << " changed it";
        }
      }
    }
    EXPECT_GT(acted, 50);
  }
  EventPool::reset_for_tests();
}

// A record that changed on its way is read once for the tokens it holds, and
// a step whose token it lacks is passed over: on every shipped record, such a
// step must indeed leave it as it is.
TEST(TextPipelineShipped, AStepWhoseTokenTheRecordLacksChangesNothing) {
  EventPool::reset_for_tests();
  using Step = std::function<Json(test::SchedulerLife&, const Json&)>;
  const std::vector<std::pair<std::uint32_t, Step>> steps = {
      {T_QUALITY_ROLL,
       [](test::SchedulerLife& l, const Json& e) { return l.sched.text_pipeline()._resolve_quality_rolls(e); }},
      {T_SKILL_NAME, [](test::SchedulerLife& l,
                        const Json& e) { return l.sched.text_pipeline()._inject_pending_skill_names(e, l.events); }},
      {T_TALISMAN_NAME,
       [](test::SchedulerLife& l, const Json& e) {
         return l.sched.text_pipeline()._inject_pending_talisman_names(e, l.events);
       }},
      {T_HIGH_SECT_NAME,
       [](test::SchedulerLife& l, const Json& e) {
         return l.sched.text_pipeline()._inject_pending_high_sect_name(e, l.events);
       }},
      {T_ALLIANCE_NAMES,
       [](test::SchedulerLife& l, const Json& e) {
         return l.sched.text_pipeline()._inject_pending_alliance_names(e, l.events);
       }},
      {T_PILL_NAME, [](test::SchedulerLife& l,
                       const Json& e) { return l.sched.text_pipeline()._inject_pending_pill_names(e, l.events); }},
  };
  test::SchedulerLife life(0, 16, Json{{"name", "顾长安"}, {"gender", "female"}, {"origin_id", "hanmen"}});
  life.pools.initialize();
  life.events.qi_state["sect_name"] = "落霞宗";
  life.events.gc_state["poach_sect_name"] = "青冥宗";
  int acted = 0;
  for (int realm = 0; realm <= 5; ++realm) {
    life.state.get_character_ref()["realm"] = realm;
    for (const std::string& name : EventPool::pool_names())
      for (const Json& event : life.pools.pool(name)) {
        const std::uint32_t tokens = EventScheduler::_scan_pipeline_tokens(event);
        for (const auto& [bit, step] : steps) {
          if (step(life, event) == event) continue;
          ++acted;
          ASSERT_TRUE(tokens & bit) << "realm " << realm << " " << json::get_string(event, "id") << ": token " << bit;
        }
      }
  }
  EXPECT_GT(acted, 20);

  // Tokens are found at any depth, after a brace that opens none, and in lists of texts.
  const std::vector<std::pair<Json, std::uint32_t>> cases = {
      {Json{{"text", "无令牌"}}, 0},
      {Json{{"text", "{ {x} {pill_name}"}}, T_PILL_NAME},
      {Json{{"choices", {{{"fail_effects", {{{"type", "possession_gain"}, {"name", "{talisman_name}"}}}}}}}},
       T_TALISMAN_NAME},
      {Json{{"choices", {{{"result_texts", {"甲", "{fresh_skill_name}与{alliance_names}"}}}}}},
       T_SKILL_NAME | T_ALLIANCE_NAMES},
      {Json{{"effects", {{{"name", "{skill_name}"}}}}, {"title", "{high_sect_name}"}}, T_SKILL_NAME | T_HIGH_SECT_NAME},
      {Json{{"choices", {{{"effects", {{{"quality_roll", {"blue", "purple"}}}}}}}}}, T_QUALITY_ROLL},
      {Json{{"quality_roll", "blue"}}, 0},
  };
  for (const auto& [record, expected] : cases)
    EXPECT_EQ(EventScheduler::_scan_pipeline_tokens(record), expected) << record.dump();
  EventPool::reset_for_tests();
}

// A shipped record with text variants shows, card after card, what a copy
// rolled to the same variant would show, however often each variant comes
// up, whatever the settlement wrote on the card before, and again once the
// content is built anew.
TEST(TextPipelineShipped, ARolledTextVariantShowsWhatItsCopyWould) {
  // What the roll gives when taken on a private copy of the record.
  const auto rolled_copy = [](const Json& event, int index) {
    Json out = event;
    out["text"] = json::loose_text(json::array_ref(event, "text_variants")[static_cast<std::size_t>(index)]);
    out.erase("text_variants");
    return out;
  };
  for (int build = 0; build < 2; ++build) {
    EventPool::reset_for_tests();
    test::SchedulerLife life(1, 30);
    life.pools.initialize();
    std::vector<const Json*> varied;
    for (const std::string& name : EventPool::pool_names())
      for (const Json& e : life.pools.pool(name))
        if (json::array_ref(e, "text_variants").size() > 1) varied.push_back(&e);
    ASSERT_GT(varied.size(), 20u);
    int shown = 0;
    for (const Json* event : varied) {
      const Json before = *event;
      const int count = static_cast<int>(json::array_ref(*event, "text_variants").size());
      for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        TextVariantRng::reseed(seed);
        const int index = TextVariantRng::roll_index(count);
        TextVariantRng::reseed(seed);
        SchedulerTestPeer(life.sched).build_presentation(*event, json::get_text(*event, "mode", "silent"), true,
                                                         life.events);
        const Json& held = life.sched.current_event;
        ASSERT_FALSE(held.contains("text_variants")) << json::get_string(*event, "id");
        // Where no later step of the pipeline acts, the card is the rolled copy itself.
        const Json copy = rolled_copy(*event, index);
        const std::uint32_t steps = TextPipeline::_pipeline_steps_for(copy) & ((1u << NOTE_TOKENS_SHIFT) - 1);
        if ((steps & ~(S_KNOWN | S_TEXT_VARIANTS)) == 0) {
          ASSERT_EQ(held, copy) << json::get_string(*event, "id") << " seed " << seed;
          ++shown;
        }
        // The settlement writes on the card it holds: never on what later cards show.
        life.sched.current_event["text"] = "已改";
        ASSERT_EQ(*event, before) << json::get_string(*event, "id");
      }
    }
    EXPECT_GT(shown, 100) << "most varied records take no other step";
  }
  EventPool::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
