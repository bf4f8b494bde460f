// The dice, the random marks and the three selectors' choices.
#include <algorithm>

#include "data/origin_definitions.h"
#include "data/rarity_table.h"
#include "character/character_generator.h"
#include "data/possession_definitions.h"
#include "data/setup_dice_pool.h"
#include "data/talent_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "character/setup_dice.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

// A negative slot, which elsewhere means "no slot", is reported as 0.
void CharacterSetupSession::_track_random_result(const std::string& category, const std::string& item, int slot) {
  _services.taptap_service().track_event(
      "start_random_result", Json{{"category", category}, {"item", item}, {"slot", std::max(slot, 0)}});
}

bool CharacterSetupSession::_on_reroll(double now) {
  // The dice stay disabled while they spin.
  if (now < _dice_ready_at) return false;
  // Checked before the timer is set, so a press without a candidate does not start the waiting
  // time.
  if (!_candidate.is_object() || _candidate.empty()) return false;
  _dice_ready_at = now + DICE_ANIMATION_SECONDS;
  _dice_roll_full_loadout();
  return true;
}

// Replaces the whole loadout in one go: character, charges, random marks and possessions. The
// tracking and the background preview come last because they read the finished candidate.
void CharacterSetupSession::_dice_roll_full_loadout() {
  if (!_candidate.is_object() || _candidate.empty()) return;
  // The same roll the terminal game sets a life up with.
  SetupDice::Roll roll = SetupDice::roll(_meta_progression);
  _candidate = std::move(roll.character);
  // The rolled character has just overwritten the old one, so the locked identity has to be put
  // back after the move, not before it.
  CharacterIdentityLock::apply_to_candidate(_identity_lock, _candidate);
  // Charges and random marks belong to the loadout being replaced. Left in place, an old charge
  // would still be pending for content no longer chosen, and an old mark would make
  // _resolve_random_selections draw over this roll.
  _pending_single_run_uses = Json::object();
  for (auto& [key, on] : _random_slots) on = false;

  // Only `roll.character` was moved from, so the charges are still intact here.
  for (const Json& charge : roll.charges) {
    const std::string category = json::get_string(charge, "category");
    const int slot = static_cast<int>(json::get_int(charge, "slot"));
    // Only possessions are charged per slot; origin and talent pass -1.
    _set_pending_single_run_use(category, json::get_string(charge, "content_id"),
                                category == MPD::CATEGORY_POSSESSION ? slot : -1);
  }
  // The ids are copied out first, so the list does not depend on the candidate while the
  // possessions are being applied to it. Entries that are not strings are skipped, and those after
  // them move up a slot.
  std::vector<std::string> held;
  for (const Json& id : json::array_ref(_candidate, "prelude_relic_ids"))
    if (id.is_string()) held.push_back(id.get<std::string>());
  _apply_possessions_to_candidate(held);
  _track_random_result(MPD::CATEGORY_ORIGIN, get_candidate_origin_id(), 0);
  _track_random_result(MPD::CATEGORY_TALENT, json::get_string(_candidate, "talent_id"), 0);
  for (std::size_t slot = 0; slot < held.size(); ++slot)
    _track_random_result(MPD::CATEGORY_POSSESSION, held[slot], static_cast<int>(slot));
  _update_origin_background_preview();
}

// Only marks the slot and drops its charge; the draw itself waits for _resolve_random_selections.
// The category is normalized before it is compared, and an unknown one returns false with nothing
// changed.
bool CharacterSetupSession::_on_random_selected(const std::string& category, int slot) {
  if (!_candidate.is_object() || _candidate.empty()) return false;
  const std::string cat = MPD::normalize_category(category);
  if (cat != MPD::CATEGORY_ORIGIN && cat != MPD::CATEGORY_TALENT && cat != MPD::CATEGORY_POSSESSION) return false;
  // A slot left to chance costs nothing.
  _clear_pending_single_run_use(cat, cat == MPD::CATEGORY_POSSESSION ? slot : -1);
  _set_random_slot(cat, slot, true);
  return true;
}

// Marks at most two possession slots, the same limit _resolve_random_selections works to. With one
// slot only slot 0 is marked, with none neither is.
void CharacterSetupSession::_randomize_all_slots() {
  if (!_candidate.is_object() || _candidate.empty()) return;
  _on_random_selected(MPD::CATEGORY_ORIGIN);
  _on_random_selected(MPD::CATEGORY_TALENT);
  const std::int64_t slots = possession_slot_count();
  if (slots >= 2) _on_random_selected(MPD::CATEGORY_POSSESSION, 1);
  if (slots >= 1) _on_random_selected(MPD::CATEGORY_POSSESSION, 0);
}

// Draws a result for each marked slot and leaves the unmarked ones as the player chose them. An
// empty draw keeps what the slot held before and is not tracked.
void CharacterSetupSession::_resolve_random_selections() {
  if (_is_random_slot(MPD::CATEGORY_ORIGIN)) {
    const std::string origin = StartRandomPool::roll_origin();
    if (!origin.empty()) {
      // The draw yields an id while the candidate is set by display name, so the name is looked
      // up; the id stands in if the definition has none.
      _apply_origin_to_candidate(json::get_string(OriginDefinitions::get_definition(origin), "name", origin));
      _sync_identity_tags();
      _track_random_result(MPD::CATEGORY_ORIGIN, origin, 0);
    }
  }
  if (_is_random_slot(MPD::CATEGORY_TALENT)) {
    const std::string talent = StartRandomPool::roll_talent();
    if (!talent.empty()) {
      _apply_talent_to_candidate(talent);
      _sync_identity_tags();
      _track_random_result(MPD::CATEGORY_TALENT, talent, 0);
    }
  }
  // The list has to match the slot count before the loop below indexes it.
  _ensure_selected_possession_slot_count();
  for (int slot = 0; slot < static_cast<int>(_selected_possession_ids.size()) && slot < 2; ++slot) {
    if (!_is_random_slot(MPD::CATEGORY_POSSESSION, slot)) continue;
    // With two slots, `1 - slot` is the other one. If both are random, slot 0 is drawn against
    // what slot 1 holds now, then slot 1 against the new slot 0, so the second draw sees the first
    // one's result.
    const std::size_t other = static_cast<std::size_t>(1 - slot);
    const std::string exclude = other < _selected_possession_ids.size() ? _selected_possession_ids[other] : "";
    const std::string landed = StartRandomPool::roll_possession(exclude);
    if (landed.empty()) continue;
    _selected_possession_ids[static_cast<std::size_t>(slot)] = landed;
    _track_random_result(MPD::CATEGORY_POSSESSION, landed, slot);
  }
}

// Nothing is deducted here. A balance equal to the cost is enough; below it, the dialog receives
// `enable` so the choice can still be completed from there.
void CharacterSetupSession::_on_paid_content_pressed(const std::function<void()>& enable, std::int64_t cost) {
  // Only this price is held against the balance; the enter button sums them.
  if (sand_balance() >= cost) {
    if (enable) enable();
    return;
  }
  _show_insufficient_sand_dialog(enable, cost);
}

// Both refusals come before any change, so a rejected origin leaves the earlier choice, its charge
// and its random mark as they were.
void CharacterSetupSession::_on_origin_selected(const std::string& origin_name, bool single_run) {
  if (!_candidate.is_object() || _candidate.empty()) return;
  if (!OriginDefinitions::is_playable_origin(origin_name)) {
    _show_setup_feedback("该出身仍在制作中，暂未开放");
    return;
  }
  const std::string id = OriginDefinitions::get_origin_id(origin_name);
  if (id.empty()) {
    _show_setup_feedback("未知出身");
    return;
  }
  // A choice that is not for a single run also clears the charge, otherwise the price of the
  // origin it replaces would stay pending.
  if (single_run) {
    _set_pending_single_run_use(MPD::CATEGORY_ORIGIN, id);
  } else {
    _clear_pending_single_run_use(MPD::CATEGORY_ORIGIN);
  }
  // Without this the slot would still count as random and _resolve_random_selections would draw
  // over the player's pick.
  _set_random_slot(MPD::CATEGORY_ORIGIN, 0, false);
  _apply_origin_to_candidate(origin_name);
  _sync_identity_tags();
  if (hooks.selection_done) hooks.selection_done(MPD::CATEGORY_ORIGIN);
}

// Same order as for an origin: charge, random mark, candidate, identity tags, then the hook. The
// charge is keyed by id, while the candidate takes the name.
void CharacterSetupSession::_on_talent_selected(const std::string& talent_name, bool single_run) {
  if (!_candidate.is_object() || _candidate.empty()) return;
  const std::string id = TalentDefinitions::get_talent_id(talent_name);
  if (single_run) {
    _set_pending_single_run_use(MPD::CATEGORY_TALENT, id);
  } else {
    _clear_pending_single_run_use(MPD::CATEGORY_TALENT);
  }
  _set_random_slot(MPD::CATEGORY_TALENT, 0, false);
  _apply_talent_to_candidate(talent_name);
  _sync_identity_tags();
  if (hooks.selection_done) hooks.selection_done(MPD::CATEGORY_TALENT);
}

void CharacterSetupSession::_on_possession_selected(const std::string& possession_id, bool single_run) {
  const std::string id = PossessionDefinitions::normalize_id(possession_id);
  // The target slot is not an argument: it is the one held in `_selected_possession_slot` at the
  // time of the call.
  const int slot = _selected_possession_slot;
  // Tested before anything is touched, so a duplicate changes neither slot and the selection hook
  // does not run.
  if (_possession_selected_in_other_slot(id, slot)) {
    _show_setup_feedback("同一所持不能重复携带");
    return;
  }
  if (single_run) {
    _set_pending_single_run_use(MPD::CATEGORY_POSSESSION, id, slot);
  } else {
    _clear_pending_single_run_use(MPD::CATEGORY_POSSESSION, slot);
  }
  _set_random_slot(MPD::CATEGORY_POSSESSION, slot, false);
  _apply_possession_to_candidate(id, slot);
  if (hooks.selection_done) hooks.selection_done(MPD::CATEGORY_POSSESSION);
}

// Lists what a selector offers, in display order: names for origins and talents, ids for
// possessions. An unknown category gives an empty list.
std::vector<std::string> CharacterSetupSession::selector_entries(const std::string& category,
                                                                const std::string& origin_id) {
  struct Entry {
    std::string key;
    // Stays 0 for origins and talents, so those are ordered by rarity rank alone.
    std::int64_t threshold = 0;
    int rank = 0;
    std::size_t order = 0;
  };
  std::vector<Entry> entries;
  if (category == MPD::CATEGORY_ORIGIN) {
    for (const std::string& name : CharacterGenerator::get_all_origin_tags())
      entries.push_back({name, 0, RarityTable::rarity_rank(OriginDefinitions::get_rarity(name)), entries.size()});
  } else if (category == MPD::CATEGORY_TALENT) {
    for (const std::string& name : CharacterGenerator::get_known_talent_tags())
      entries.push_back({name, 0, RarityTable::rarity_rank(TalentDefinitions::get_rarity(name)), entries.size()});
  } else if (category == MPD::CATEGORY_POSSESSION) {
    for (const std::string& id : PossessionDefinitions::get_setup_ids()) {
      // The heaven-chosen arrive with their sect's invitation already.
      if (origin_id == "sect_heaven_chosen" && id == "dao_invitation_card") continue;
      std::string rarity = json::get_string(PossessionDefinitions::get_definition(id), "rarity");
      // A possession without a rarity is ranked as white.
      if (rarity.empty()) rarity = "white";
      entries.push_back({id, MPD::get_content_threshold(MPD::CATEGORY_POSSESSION, id),
                         RarityTable::rarity_rank(rarity), entries.size()});
    }
  }
  // Threshold first, then rank: (0, rank 2), (5, rank 0), (0, rank 1) come out as (0, 1), (0, 2),
  // (5, 0). The sort is stable, so full ties keep the order of the source list.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.threshold != b.threshold) return a.threshold < b.threshold;
    return a.rank < b.rank;
  });
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.key);
  return out;
}

}  // namespace xianlu
