#include "state/skills_held.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text.h"
#include "data/rarity_table.h"
#include "data/skill_archetypes.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

struct HeldSkill {
  const Json* record;
  std::size_t position;
};

// The possessions are written by one function in one key order, so each key
// read from them is tried first where it was last found.
thread_local ShapeKey content_type_key{"content_type"};
thread_local ShapeKey rarity_key{"rarity"};
thread_local ShapeKey stage_key{"stage"};
thread_local ShapeKey archetype_key{"archetype"};

// Asked of every possession on each yearly gain: the compare is inlined.
bool is_skill(const Json& p) { return p.is_object() && hint_text::same_text(content_type_key.text(p), "skills"); }

std::string_view rarity_of(const Json& skill) { return rarity_key.text(skill, "white"); }
std::string_view stage_of(const Json& skill) { return stage_key.text(skill, "chukui"); }

// The place of a rarity's stage cap among the stages. Practice asks it of
// every skill on most cards, so the seven rarities' answers are kept until the
// contract changes; any other text is asked (and reported) each time.
int stage_cap_index(std::string_view rarity) {
  const auto* at = std::find(RarityTable::RARITIES.begin(), RarityTable::RARITIES.end(), rarity);
  if (at == RarityTable::RARITIES.end())
    return SkillDefinitions::stage_index(NumericModel::get_rarity_stage_cap(rarity));
  static std::uint64_t generation = 0;
  static std::array<int, RarityTable::RARITIES.size()> kept{};
  static std::array<bool, RarityTable::RARITIES.size()> known{};
  if (generation != NumericModel::contract_generation()) {
    known.fill(false);
    generation = NumericModel::contract_generation();
  }
  const auto i = static_cast<std::size_t>(at - RarityTable::RARITIES.begin());
  if (!known[i]) {
    kept[i] = SkillDefinitions::stage_index(NumericModel::get_rarity_stage_cap(rarity));
    known[i] = true;
  }
  return kept[i];
}

// Below the stage cap of its rarity: practice can still raise it.
bool can_still_rise(const Json& skill) {
  return SkillDefinitions::stage_index(stage_of(skill)) < stage_cap_index(rarity_of(skill));
}

int rank_of(const Json& skill) { return RarityTable::rarity_rank(rarity_of(skill)); }

// The skills, in possession order.
std::vector<HeldSkill> held_skills(const Json& list) {
  std::vector<HeldSkill> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (is_skill(list[i]) && !list[i].empty()) out.push_back({&list[i], i});
  return out;
}

// Higher rarity first; among equals the skill gained later.
void sort_best_first(std::vector<HeldSkill>& skills) {
  std::stable_sort(skills.begin(), skills.end(), [](const HeldSkill& a, const HeldSkill& b) {
    const int ra = rank_of(*a.record);
    const int rb = rank_of(*b.record);
    if (ra != rb) return ra > rb;
    return a.position > b.position;
  });
}

// The three best skills, best first, as sort_best_first orders them: asked
// for every yearly gain, so picked in one pass without a list.
struct TopThree {
  std::array<HeldSkill, 3> at{};
  std::array<int, 3> rank{};
  std::size_t count = 0;
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const HeldSkill& operator[](std::size_t i) const { return at[i]; }
};

TopThree top_three(const Json& list) {
  TopThree top;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    if (!is_skill(p) || p.empty()) continue;
    const int r = rank_of(p);
    // A later skill goes before every kept one of its rarity or lower.
    std::size_t slot = 0;
    while (slot < top.count && top.rank[slot] > r) ++slot;
    if (slot >= 3) continue;
    const std::size_t last = std::min<std::size_t>(top.count, 2);
    for (std::size_t k = last; k > slot; --k) {
      top.at[k] = top.at[k - 1];
      top.rank[k] = top.rank[k - 1];
    }
    top.at[slot] = {&p, i};
    top.rank[slot] = r;
    if (top.count < 3) ++top.count;
  }
  return top;
}

double slot_weight(std::size_t slot) { return slot == 0 ? 1.0 : NumericModel::get_skill_trio_side_weight(); }

// The active skill's record inside the character, or nullptr.
const Json* active_skill_record(const Json& list) {
  const Json* active = nullptr;
  int active_rank = 0;
  for (const Json& p : list) {
    if (!is_skill(p) || p.empty()) continue;
    const int r = rank_of(p);
    if (!active || r >= active_rank) {
      active = &p;
      active_rank = r;
    }
  }
  return active;
}

}  // namespace

Json SkillsHeld::get_active_skill() const {
  const Json* active = active_skill_record(json::array_or_empty(_game._hot(HotMember::possessions)));
  return active ? *active : Json::object();
}

std::string_view SkillsHeld::get_primary_skill_rarity() const {
  // Every yearly gain asks it; it moves only with the skills held.
  const Json* possessions = _game._hot(HotMember::possessions);
  const auto key = _game._kept_primary_rarity.key_of(possessions, _game._held_tags.epoch, 0, 0);
  if (const std::string_view* kept = _game._kept_primary_rarity.find(key)) return *kept;
  const Json* active = active_skill_record(json::array_or_empty(possessions));
  return _game._kept_primary_rarity.keep(
      key, !active || active->empty() ? std::string_view("white") : text::interned(rarity_of(*active)));
}

bool SkillsHeld::is_active_skill(const Json& possession) const {
  if (!is_skill(possession)) return false;
  const Json* found = active_skill_record(json::array_or_empty(_game._hot(HotMember::possessions)));
  if (!found || found->empty()) return false;
  const Json& active = *found;
  const std::string active_id = json::get_string(active, "id");
  const std::string own_id = json::get_string(possession, "id");
  if (!active_id.empty() || !own_id.empty()) return active_id == own_id;
  return json::get_string(active, "name") == json::get_string(possession, "name");
}

Json SkillsHeld::get_top_skills(std::int64_t limit) const {
  std::vector<HeldSkill> skills = held_skills(json::array_or_empty(_game._hot(HotMember::possessions)));
  sort_best_first(skills);
  Json out = Json::array();
  for (std::size_t i = 0; i < skills.size() && static_cast<std::int64_t>(i) < limit; ++i)
    out.push_back(*skills[i].record);
  return out;
}

namespace {

// The skill's stage passive in the content, or nullptr when it has none.
const Json* stage_passive_of(const Json& skill) {
  const std::string_view archetype = archetype_key.text(skill);
  if (archetype.empty()) return nullptr;
  const Json& passive = SkillDefinitions::stage_passive_ref(archetype, stage_of(skill));
  return passive.empty() ? nullptr : &passive;
}

// Only the rate passive takes the skill's own scale; its speed factor is
// cultivation_scale, which the summary carries.
thread_local ShapeKey passive_scale_key{"passive_scale"};
thread_local ShapeKey cultivation_scale_key{"cultivation_scale"};
thread_local ShapeKey rate_bonus_key{"breakthrough_bonus"};
thread_local ShapeKey cultivation_mult_key{"cultivation_mult"};

// As json::get_real reads a member found (or not).
double real_or(const Json* v, double fallback) { return v ? json::to_real(*v, fallback) : fallback; }

double passive_scale_of(const Json& skill) {
  const double scale = real_or(passive_scale_key.find(skill), 1.0);
  return scale <= 0.0 ? 1.0 : scale;
}

}  // namespace

Json SkillsHeld::get_skill_passive(const Json& skill) const {
  const Json* stage = stage_passive_of(skill);
  if (!stage) return Json::object();
  Json passive = *stage;
  if (passive.contains("breakthrough_bonus"))
    passive["breakthrough_bonus"] = json::get_real(passive, "breakthrough_bonus") * passive_scale_of(skill);
  return passive;
}

NumericModel::SkillPassiveSum GameState::get_active_skill_passive_sum() const {
  // Every yearly gain asks it; it moves only with the skills held.
  const Json* possessions = _hot(HotMember::possessions);
  const auto key = _kept_passive_sum.key_of(possessions, _held_tags.epoch, NumericModel::contract_generation(),
                                            SkillDefinitions::archetype_reads());
  if (const NumericModel::SkillPassiveSum* kept = _kept_passive_sum.find(key)) return *kept;
  return _kept_passive_sum.keep(key, _skills_held._skill_passive_sum_of(json::array_or_empty(possessions)));
}

NumericModel::SkillPassiveSum SkillsHeld::_skill_passive_sum_of(const Json& possessions) const {
  const TopThree top = top_three(possessions);
  if (top.empty()) return {};
  double mult = 0.0;
  double bonus = 0.0;
  for (std::size_t slot = 0; slot < top.size(); ++slot) {
    const double w = slot_weight(slot);
    const Json& skill = *top[slot].record;
    const Json* passive = stage_passive_of(skill);
    if (!passive) {
      bonus += w * NumericModel::get_skill_rarity_rate_bonus_for(rarity_of(skill));
    } else {
      // As get_skill_passive scales it: only a rate passive the record holds.
      const Json* stored_rate = rate_bonus_key.find(*passive);
      double rate = real_or(stored_rate, 0.0);
      if (stored_rate) rate *= passive_scale_of(skill);
      mult += w * real_or(cultivation_mult_key.find(*passive), 0.0);
      bonus += w * rate;
    }
  }
  return {mult, bonus, real_or(cultivation_scale_key.find(*top[0].record), 1.0), true};
}

Json GameState::get_active_skill_passive() const {
  const NumericModel::SkillPassiveSum sum = get_active_skill_passive_sum();
  if (!sum.has_breakthrough_bonus) return Json::object();
  return Json{{"cultivation_mult", sum.cultivation_mult},
              {"breakthrough_bonus", sum.breakthrough_bonus},
              {"cultivation_scale", sum.cultivation_scale}};
}

Json SkillsHeld::get_skill_trio_contribution(const Json& possession) const {
  const std::string own_id = json::get_string(possession, "id");
  const std::string own_name = json::get_string(possession, "name");
  const TopThree top = top_three(json::array_or_empty(_game._hot(HotMember::possessions)));
  for (std::size_t slot = 0; slot < top.size(); ++slot) {
    const Json& skill = *top[slot].record;
    const bool same_id = !own_id.empty() && json::get_string(skill, "id") == own_id;
    if (!same_id && json::get_string(skill, "name") != own_name) continue;
    const double w = slot_weight(slot);
    const Json passive = get_skill_passive(skill);
    const std::string rarity = json::get_string(skill, "rarity", "white");
    if (passive.empty())
      return Json{{"weight", w},
                  {"cultivation_mult", w * NumericModel::get_rarity_cultivation_bonus_for(rarity)},
                  {"breakthrough_bonus", w * NumericModel::get_skill_rarity_rate_bonus_for(rarity)}};
    return Json{{"weight", w},
                {"cultivation_mult", w * json::get_real(passive, "cultivation_mult")},
                {"breakthrough_bonus", w * json::get_real(passive, "breakthrough_bonus")}};
  }
  return Json::object();
}

// --- practice

std::vector<const Json*> SkillsHeld::get_skill_practice_candidates() const {
  const Json* list = json::find(_game._character, "possessions");
  if (!list || !list->is_array()) return {};
  std::vector<HeldSkill> kept;
  for (const HeldSkill& s : held_skills(json::array_or_empty(_game._hot(HotMember::possessions))))
    if (can_still_rise(*s.record)) kept.push_back(s);
  sort_best_first(kept);
  std::vector<const Json*> out;
  for (const HeldSkill& s : kept) out.push_back(s.record);
  return out;
}

bool SkillsHeld::has_skill_practice_candidate() const {
  // Asked on most cards; it moves with the skills held and the contract's stage caps.
  const Json* possessions = _game._hot(HotMember::possessions);
  const auto key = _game._kept_practice_candidate.key_of(possessions, _game._held_tags.epoch,
                                                         NumericModel::contract_generation(), 0);
  if (const bool* kept = _game._kept_practice_candidate.find(key)) return *kept;
  bool found = false;
  for (const Json& p : json::array_or_empty(possessions))
    if (is_skill(p) && !p.empty() && can_still_rise(p)) {
      found = true;
      break;
    }
  return _game._kept_practice_candidate.keep(key, found);
}

Json SkillsHeld::stage_up_skill(std::string_view item_key) {
  if (!_game._game_active) return Json{{"ok", false}, {"reason", "inactive"}};
  const Json* list = json::find(_game._character, "possessions");
  if (!list || !list->is_array()) return Json{{"ok", false}, {"reason", "not_found"}};

  std::size_t index = list->size();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& p = (*list)[i];
    if (is_skill(p) && (json::get_string(p, "id") == item_key || json::get_string(p, "name") == item_key)) {
      index = i;
      break;
    }
  }
  if (index == list->size()) return Json{{"ok", false}, {"reason", "not_found"}};

  // Read before the effects below reshape the possessions.
  const Json& skill = (*list)[index];
  const std::string old_stage = json::get_string(skill, "stage", "chukui");
  const std::string new_stage = SkillDefinitions::next_stage(old_stage);
  const int cap =
      SkillDefinitions::stage_index(NumericModel::get_rarity_stage_cap(json::get_string(skill, "rarity", "white")));
  if (new_stage.empty() || SkillDefinitions::stage_index(new_stage) > cap)
    return Json{{"ok", false}, {"reason", "stage_cap"}};

  const std::string name = json::get_string(skill, "name");
  const std::string archetype = json::get_string(skill, "archetype");
  const std::string skill_id = json::get_string(skill, "skill_id");
  std::string id = json::get_string(skill, "id");
  _game._character["possessions"][index]["stage"] = new_stage;
  _game._held_tags.note_possessions_written();

  Json stat_changes = Json::object();
  Json tags_added = Json::array();
  Json effects = SkillDefinitions::get_stage_up_effects(archetype, new_stage);
  if (effects.is_array() && !effects.empty()) {
    std::int64_t combat_base = 0;
    Json rest = Json::array();
    // The effects are this call's own copy: the ones applied below move over.
    for (Json& e : effects) {
      if (e.is_object() && json::get_text(e, "type") == "stat_delta" && json::get_text(e, "stat") == "combat_power")
        combat_base += json::get_int(e, "delta");
      else
        rest.push_back(std::move(e));
    }
    const double scale = NumericModel::get_combat_scale_for_realm(_game.get_realm_index());
    Json applied = _game.apply_v19_effects(rest, scale);
    // The outcome is not read again: its two lists are taken, not copied.
    if (auto changes = applied.find("stat_changes"); changes != applied.end() && changes->is_object())
      stat_changes = std::move(*changes);
    if (auto added = applied.find("tags_added"); added != applied.end() && added->is_array())
      tags_added = std::move(*added);

    // The effects may have reshaped the possessions; find the skill again by
    // its name, which is unique among them.
    Json* own = nullptr;
    if (auto now = _game._character.find("possessions"); now != _game._character.end() && now->is_array())
      for (Json& p : *now)
        if (!own && is_skill(p) && json::get_string(p, "name") == name) own = &p;
    if (combat_base != 0) {
      // Combat from practice lives on the skill's base, read at the realm's scale.
      if (own) (*own)["base_combat"] = json::get_int(*own, "base_combat") + combat_base;
      stat_changes["combat_power"] =
          json::get_int(stat_changes, "combat_power") + round_half_away(static_cast<double>(combat_base) * scale);
    }
    Json rewards = stat_changes;
    if (combat_base != 0) rewards["combat_power"] = combat_base;
    if (own && !rewards.empty()) {
      (*own)["stage_rewards"] = std::move(rewards);
      (*own)["stage_rewards_base"] = true;
    }
  }

  _game.skill_practiced.emit(skill_id.empty() ? std::string(item_key) : skill_id,
                             SkillDefinitions::stage_index(new_stage));
  _game.character_updated.emit();
  return Json{{"ok", true},
              {"skill_id", std::move(id)},
              {"skill_name", name},
              {"archetype", archetype},
              {"old_stage", old_stage},
              {"new_stage", new_stage},
              {"stat_changes", std::move(stat_changes)},
              {"tags_added", std::move(tags_added)}};
}

}  // namespace xianlu
