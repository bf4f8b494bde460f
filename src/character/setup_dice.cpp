/*
 * Rolls a setup-screen candidate for a player, either within the player's means or fully at
 * random. Both rolls start from a generated character and lay an origin, a talent and possessions
 * over it through the `apply_` methods, which also work on a candidate by themselves. The paid
 * roll passes one shrinking budget through the three categories in that order and lists each
 * priced pick as a charge. The player's data is only read; nothing is deducted from it here.
 */
#include "character/setup_dice.h"

#include <algorithm>
#include <map>

#include "core/lookup.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/setup_dice_pool.h"
#include "data/talent_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "character/character_generator.h"

namespace xianlu {

namespace {

using MPD = MetaProgressionDefinitions;

// A missing or negative value counts as 0, so -5 is treated like a player with no progress.
std::int64_t progress_of(const Json& meta) { return std::max<std::int64_t>(0, json::get_int(meta, "dao_progress", 0)); }

struct Unlocks {
  std::int64_t progress;
  std::vector<std::string> latched;
  bool unlocked(std::string_view category, std::string_view id) const {
    return MPD::is_content_progress_unlocked(category, id, progress, latched);
  }
};

// The unlocked ids of a table with their prices.
std::vector<std::string> candidates_of(const StartRandomPool::WeightTable& table, const char* category,
                                       const Unlocks& unlocks, std::map<std::string, std::int64_t>& costs,
                                       bool playable_origins_only = false) {
  // Ids come out in table order, and locked ones are left out of both the list and the price map.
  // The weights are not used here; the pick gets the whole table again beside this list.
  std::vector<std::string> ids;
  for (const auto& [id, weight] : table) {
    (void)weight;
    if (!unlocks.unlocked(category, id)) continue;
    if (playable_origins_only && !OriginDefinitions::is_playable_origin(id)) continue;
    ids.push_back(id);
    costs[id] = MPD::get_content_enable_cost(category, id);
  }
  return ids;
}

}  // namespace

Json SetupDice::generation_options(const Json& meta) {
  const std::int64_t progress = progress_of(meta);
  Json origins = Json::array();
  for (const std::string& id : MPD::get_owned_content_ids(meta, MPD::CATEGORY_ORIGIN, progress))
    if (OriginDefinitions::is_playable_origin(id))
      origins.push_back(json::get_string(OriginDefinitions::get_definition(id), "name"));
  // `generate` takes an empty origin list to mean its own default pool, which could hand out
  // origins the player does not own. This entry keeps the list from being empty. Talents have no
  // such entry, so an empty talent list opens the draw to all of them.
  if (origins.empty()) origins.push_back(json::get_string(OriginDefinitions::get_definition("clan_branch"), "name"));
  Json talent_ids = Json::array();
  for (const std::string& id : MPD::get_owned_content_ids(meta, MPD::CATEGORY_TALENT, progress)) talent_ids.push_back(id);
  Json talents = Json::array();
  for (const std::string& name : CharacterGenerator::talent_ids_to_names(talent_ids)) talents.push_back(name);
  return Json{{"origin_tags", std::move(origins)}, {"talent_tags", std::move(talents)}};
}

// Removes every tag that belongs to some origin or talent, not just the current ones, so nothing
// of a replaced choice stays behind. Other tags keep their order, entries that are not strings are
// kept, and no new tags are added.
void SetupDice::sync_identity_tags(Json& candidate) {
  const std::vector<std::string> identity = CharacterGenerator::get_known_identity_tags();
  Json kept = Json::array();
  for (const Json& tag : json::array_ref(candidate, "tags"))
    if (!tag.is_string() || !listed(identity, tag.get_ref<const std::string&>())) kept.push_back(tag);
  candidate["tags"] = std::move(kept);
}

void SetupDice::apply_origin(Json& candidate, std::string_view origin) {
  const Json data = OriginDefinitions::build_character_origin_data(origin);
  for (auto it = data.begin(); it != data.end(); ++it) candidate[it.key()] = it.value();
  const std::string tag = json::get_string(data, "origin_tag");
  candidate["origin_tag"] = tag;
  // The age range belongs to the origin, so the age from the earlier origin is rolled again.
  candidate["age"] = CharacterGenerator().roll_age_for_origin(tag);
  sync_identity_tags(candidate);
}

void SetupDice::apply_talent(Json& candidate, std::string_view talent) {
  const Json data = TalentDefinitions::build_character_talent_data(talent);
  for (auto it = data.begin(); it != data.end(); ++it) candidate[it.key()] = it.value();
  candidate["talent_tag"] = json::get_string(data, "talent_tag");
  const Json root = TalentDefinitions::roll_talent_root(json::get_string(data, "talent_id"));
  if (root.is_object() && !root.empty()) {
    candidate["talent_root"] = root;
    candidate["talent_root_display"] = TalentDefinitions::talent_root_display(root);
  } else {
    // A talent without a root must clear both members, or the candidate would keep showing the
    // previous talent's root.
    candidate.erase("talent_root");
    candidate.erase("talent_root_display");
  }
  sync_identity_tags(candidate);
}

void SetupDice::apply_possessions(Json& candidate, const std::vector<std::string>& ids) {
  Json list = Json::array();
  Json states = Json::object();
  for (const std::string& raw : ids) {
    std::string id = PossessionDefinitions::normalize_id(raw);
    // No possession stands in two slots.
    if (!PossessionDefinitions::is_none(id) && json::has(states, id)) id = PossessionDefinitions::NONE_ID;
    list.push_back(id);
    states[id] = Json{{"triggered", false}, {"trigger_reason", ""}, {"triggered_at", -1}};
  }
  // Taken before the list is moved away below. The single-relic members mirror slot 0 only, so
  // they read as none when just the second slot is filled.
  const std::string first = list.empty() ? std::string(PossessionDefinitions::NONE_ID) : list[0].get<std::string>();
  candidate["prelude_relic_id"] = first;
  candidate["prelude_relic_name"] = PossessionDefinitions::get_relic_name(first);
  candidate["prelude_relic_triggered"] = false;
  candidate["prelude_relic_trigger_reason"] = "";
  candidate["prelude_relic_triggered_at"] = -1;
  candidate["prelude_relic_ids"] = std::move(list);
  candidate["prelude_relic_states"] = std::move(states);
}

SetupDice::Roll SetupDice::roll(const Json& meta) {
  Roll out;
  const Unlocks unlocks{progress_of(meta), MPD::latched_keys_of(meta)};
  out.character = CharacterGenerator().generate(generation_options(meta));
  sync_identity_tags(out.character);
  std::int64_t budget = json::get_int(meta, "reincarnation_sand", 0);
  // Records a pick and lowers the budget for all later picks: with 10 sand, an origin priced at 4
  // adds a charge, raises the pending total by 4 and leaves 6. A pick priced at zero or less
  // leaves no charge.
  auto land = [&](const char* category, const std::string& id, std::int64_t slot) {
    const std::int64_t price = MPD::get_content_enable_cost(category, id);
    if (price <= 0) return;
    out.charges.push_back(Json{{"kind", "content"}, {"category", category}, {"content_id", id}, {"slot", slot}});
    out.pending_total += price;
    budget -= price;
  };

  std::map<std::string, std::int64_t> costs;
  const std::string origin = StartRandomPool::pick_in_budget(
      StartRandomPool::ORIGIN_WEIGHTS, candidates_of(StartRandomPool::ORIGIN_WEIGHTS, MPD::CATEGORY_ORIGIN, unlocks, costs, true),
      costs, budget);
  // An empty answer means nothing was picked; the character then keeps the origin `generate` gave
  // it, free of charge. The talent below works the same way.
  if (!origin.empty()) {
    apply_origin(out.character, origin);
    land(MPD::CATEGORY_ORIGIN, origin, 0);
  }
  costs.clear();
  const std::string talent = StartRandomPool::pick_in_budget(
      StartRandomPool::TALENT_WEIGHTS, candidates_of(StartRandomPool::TALENT_WEIGHTS, MPD::CATEGORY_TALENT, unlocks, costs),
      costs, budget);
  if (!talent.empty()) {
    apply_talent(out.character, talent);
    land(MPD::CATEGORY_TALENT, talent, 0);
  }

  // A fresh screen's slots: none, then the peachwood sword.
  const std::int64_t slots = MPD::get_possession_slot_count(unlocks.progress, unlocks.latched);
  std::vector<std::string> held;
  for (std::int64_t slot = 0; slot < slots; ++slot)
    held.push_back(slot == 1 ? "peachwood_sword" : std::string(PossessionDefinitions::NONE_ID));
  for (std::int64_t slot = 0; slot < slots; ++slot) {
    costs.clear();
    std::vector<std::string> exclude;
    // With two slots, each avoids what the other holds: slot 0 avoids the sword waiting in slot 1,
    // then slot 1 avoids whatever slot 0 ended up with. The index 1 - slot makes sense only for
    // exactly two slots.
    if (slots == 2) {
      const std::string& other = held[static_cast<std::size_t>(1 - slot)];
      if (!PossessionDefinitions::is_none(other)) exclude.push_back(other);
    }
    const std::string landed = StartRandomPool::pick_in_budget(
        StartRandomPool::POSSESSION_WEIGHTS,
        candidates_of(StartRandomPool::POSSESSION_WEIGHTS, MPD::CATEGORY_POSSESSION, unlocks, costs), costs, budget,
        exclude);
    // The slot keeps its starting content without a charge, so slot 1 still holds the sword.
    if (landed.empty()) continue;
    held[static_cast<std::size_t>(slot)] = landed;
    land(MPD::CATEGORY_POSSESSION, landed, slot);
  }
  apply_possessions(out.character, held);
  return out;
}

// The table rolls get neither budget, prices nor unlocks, and no charges are recorded. Progress
// still decides the number of slots and the pools of the character underneath.
SetupDice::Roll SetupDice::roll_all_random(const Json& meta) {
  Roll out;
  out.character = CharacterGenerator().generate(generation_options(meta));
  sync_identity_tags(out.character);
  if (const std::string origin = StartRandomPool::roll_origin(); !origin.empty()) apply_origin(out.character, origin);
  if (const std::string talent = StartRandomPool::roll_talent(); !talent.empty()) apply_talent(out.character, talent);
  const std::int64_t slots = MPD::get_possession_slot_count(progress_of(meta), MPD::latched_keys_of(meta));
  std::vector<std::string> held;
  for (std::int64_t slot = 0; slot < slots; ++slot) {
    // Later slots pass the first slot's possession so that the roll can avoid it; the first slot
    // passes an empty string.
    std::string landed = StartRandomPool::roll_possession(held.empty() ? std::string() : held.front());
    held.push_back(landed.empty() ? std::string(PossessionDefinitions::NONE_ID) : std::move(landed));
  }
  apply_possessions(out.character, held);
  return out;
}

}  // namespace xianlu
