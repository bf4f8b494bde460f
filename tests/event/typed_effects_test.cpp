// The effect lists of the routed content are read once into a typed form; a
// card applies that form. On the shipped content, applying it must change a
// life exactly as applying the list as written does.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/text_variant.h"
#include "event/event_pool_support.h"
#include "state/game_state.h"

namespace xianlu::event_pool_test {
namespace {

// Every non-empty effect list of a routed record: its own, and each option's effects and failures.
std::vector<const Json*> effect_lists_of(const std::vector<const Json*>& routed) {
  std::vector<const Json*> out;
  const auto keep = [&out](const Json* list) {
    if (list && list->is_array() && !list->empty()) out.push_back(list);
  };
  for (const Json* list : routed)
    for (const Json& event : *list) {
      if (!event.is_object()) continue;
      keep(json::find(event, "effects"));
      for (const Json& option : json::array_ref(event, "choices")) {
        keep(json::find(option, "effects"));
        keep(json::find(option, "fail_effects"));
      }
    }
  return out;
}

// The tags whose holding changes what an effect does: those it takes away,
// climbs from or replaces, and every other one it grants (held or new).
std::vector<std::string> tags_that_matter(const std::vector<const Json*>& lists) {
  std::set<std::string> kept, granted;
  for (const Json* list : lists)
    for (const Json& effect : *list) {
      const std::string tag = json::get_string(effect, "tag");
      if (json::get_text(effect, "type") == "tag_add") granted.insert(tag);
      else if (!tag.empty()) kept.insert(tag);
      for (const char* key : {"ladder", "upgrade_from"})
        for (const std::string& named : json::string_list(json::array_ref(effect, key))) kept.insert(named);
    }
  bool take = true;
  for (const std::string& tag : granted) {
    if (take && !tag.empty()) kept.insert(tag);
    take = !take;
  }
  return {kept.begin(), kept.end()};
}

TEST_F(EventPoolTest, TypedEffectListsChangeALifeAsTheListsAsWritten) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> routed = effect_lists_of(routed_lists(pool));
  ASSERT_GT(routed.size(), 1000u);
  // Written shapes the shipped lists do not use yet, read into their typed form here.
  const Json written_shapes = Json::parse(R"([
    [{"type": "stat_delta", "stat": "lifespan", "delta": -6, "no_mitigate": true},
     {"type": "stat_delta", "stat": "cultivation", "delta": -5}, {"type": "stat_delta", "stat": "combat_power", "delta": 7},
     {"type": "stat_delta", "stat": "fortune", "delta": 2.6}, {"type": "stat_delta", "stat": "luck", "delta": 3},
     {"type": "stat_delta", "stat": "inner_demon"}, {"type": "stat_delta", "stat": "mortal_heart", "delta": 2}],
    [{"type": "tag_add", "tag": "初窥门径", "ladder": ["初窥门径", "登堂入室", " 炉火纯青 "]},
     {"type": "tag_add", "tag": "重伤", "upgrade_from": ["轻伤", "", "重伤"], "category": "ming", "rarity": "purple", "years": 5},
     {"type": "tag_add", "tag": "  救人一命  "}, {"type": "tag_add", "tag": "  "}, {"type": "tag_add", "tag": 3}],
    [3, {"type": "sing"}, {"type": "tag_remove", "tag": ""}, {"type": "tag_remove", "tag": "轻伤"},
     {"type": "possession_remove", "mode": "highest", "content_type": "talismans"},
     {"type": "possession_remove", "name": "无名剑"}, {"type": "possession_gain", "name": "{未定之名}", "rarity": "red"},
     {"type": "forced_ending", "ending": "heng_death"}, {"type": "stat_delta", "stat": "fortune", "delta": 1}]
  ])");
  std::vector<std::pair<const Json*, const TypedEffectList*>> lists;
  for (const Json* list : routed) {
    const TypedEffectList* typed = EventPool::typed_effects_of(*list);
    ASSERT_NE(typed, nullptr) << list->dump();
    lists.emplace_back(list, typed);
  }
  std::vector<TypedEffectList> read_here;
  read_here.reserve(written_shapes.size());
  for (const Json& list : written_shapes) lists.emplace_back(&list, &read_here.emplace_back(read_typed_effects(list)));
  std::vector<const Json*> all;
  for (const auto& [list, typed] : lists) all.push_back(list);
  const std::vector<std::string> held_tags = tags_that_matter(all);

  // A fresh life and one that holds the tags the effects name (so ladders
  // climb, upgrades replace, removals find their tag and half the grants are
  // repeats), under the scales and the halving of losses a gate may apply.
  struct Life {
    const char* label;
    bool holds_tags;
    double combat_scale;
    bool mitigate_losses;
  };
  const Life lives[] = {
      {"a new life", false, 1.0, false},
      {"a life holding the named tags, losses halved", true, 1.5, true},
  };
  const Json character = {{"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}};
  for (const Life& life : lives) {
    // Each list starts from the same saved life, and the same draws.
    Json saved;
    {
      GameState game;
      seed_global_rng(11);
      TextVariantRng::reseed(11);
      game.start_new_game(character);
      for (const std::string_view stat : GameState::STAT_NAMES) game.set_stat(stat, 30);
      if (life.holds_tags)
        for (const std::string& tag : held_tags) game.add_tag(tag);
      saved = game.to_save_data();
    }
    const auto begin = [&saved](GameState& game) {
      ASSERT_TRUE(game.restore_from_save_data(saved));
      seed_global_rng(5);
      TextVariantRng::reseed(5);
    };
    for (const auto& [list, typed] : lists) {
      GameState as_written, as_typed;
      begin(as_written);
      const Json written = as_written.apply_v19_effects(*list, life.combat_scale, life.mitigate_losses);
      begin(as_typed);
      const Json applied = as_typed.apply_typed_effects(*typed, life.combat_scale, life.mitigate_losses);
      ASSERT_EQ(applied, written) << life.label << ": " << list->dump();
      ASSERT_EQ(as_typed.get_character(), as_written.get_character()) << life.label << ": " << list->dump();
      ASSERT_EQ(as_typed.is_game_active(), as_written.is_game_active()) << life.label << ": " << list->dump();
    }
  }

  // A list built for one card is no routed list: it has no typed form.
  const Json own = Json::array({Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}}});
  EXPECT_EQ(EventPool::typed_effects_of(own), nullptr);
}

}  // namespace
}  // namespace xianlu::event_pool_test
