// Possession slots, the paid picks waiting for the start, the random marks
// and the feedback flash on the enter button.
#include <algorithm>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {
bool is_none_id(const std::string& id) { return id == PossessionDefinitions::NONE_ID; }

// Possession marks are kept per slot and only slots 0 and 1 have keys: slot 5 gives possession_1
// and slot -1 gives possession_0. For another category the slot is ignored and the category itself
// is the key.
std::string random_slot_key(const std::string& category, int slot) {
  if (category == MPD::CATEGORY_POSSESSION) return tfmt("possession_%d", std::clamp(slot, 0, 1));
  return category;
}
}  // namespace

// Used when the slot list grows: the second slot starts with the peachwood sword, the rest start
// empty.
std::string CharacterSetupSession::_default_possession_for_slot(int slot) {
  return slot == 1 ? PossessionDefinitions::PEACHWOOD_SWORD : PossessionDefinitions::NONE_ID;
}

// Possession picks are stored one per slot, other categories one in total whatever slot is passed.
// A negative slot is raised to 0, so -1 and 0 share a key. Writers and readers of the pending
// picks must build their keys here, or a pick could no longer be found or cleared.
std::string CharacterSetupSession::pending_key(const std::string& category, int slot) {
  if (category == MPD::CATEGORY_POSSESSION) return tfmt("%s:%d", category, std::max(slot, 0));
  return category;
}

std::int64_t CharacterSetupSession::possession_slot_count() const {
  return MPD::get_possession_slot_count(_dao_progress, _meta_latched_keys);
}

// Upkeep that brings the selection in line with the current slot count: it grows or shrinks the
// list, normalises the ids, empties repeated ones and then refreshes the single id that mirrors
// the first slot. It reads the cached progress and latched keys, so those have to be loaded first.
void CharacterSetupSession::_ensure_selected_possession_slot_count() {
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(possession_slot_count(), 0));
  auto& ids = _selected_possession_ids;
  while (ids.size() < count) ids.push_back(_default_possession_for_slot(static_cast<int>(ids.size())));
  while (ids.size() > count) {
    // Must run before the pop, while size() - 1 still names the slot being dropped. A pick left
    // behind would still go into the request array for a slot that is gone.
    _clear_pending_single_run_use(MPD::CATEGORY_POSSESSION, static_cast<int>(ids.size()) - 1);
    ids.pop_back();
  }
  // Done before the comparison below, which tests plain string equality.
  for (auto& id : ids) id = PossessionDefinitions::normalize_id(id);
  // Of two equal ids the later slot keeps it.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Empty slots may repeat, so they are never treated as a clash.
    if (is_none_id(ids[i])) continue;
    for (std::size_t j = i + 1; j < ids.size(); ++j)
      if (ids[j] == ids[i]) {
        // With A, B, A the first slot is emptied and the result is none, B, A.
        ids[i] = PossessionDefinitions::NONE_ID;
        break;
      }
  }
  _selected_possession_id = ids.empty() ? PossessionDefinitions::NONE_ID : ids.front();
}

// Changes one slot on a copy of the list and passes the whole list on, so the member and the
// candidate are written in one place. The upkeep call comes first so that the slot is clamped
// against the current count.
void CharacterSetupSession::_apply_possession_to_candidate(const std::string& possession_id, int slot) {
  _ensure_selected_possession_slot_count();
  std::vector<std::string> ids = _selected_possession_ids;
  // The clamp below needs at least one entry, since its upper bound would otherwise be -1, lower
  // than its lower bound.
  if (ids.empty()) return;
  std::string id = PossessionDefinitions::normalize_id(possession_id);
  slot = std::clamp(slot, 0, static_cast<int>(ids.size()) - 1);
  // An id held by another slot is not moved: that slot keeps it and the edited slot becomes empty.
  if (_possession_selected_in_other_slot(id, slot)) id = PossessionDefinitions::NONE_ID;
  ids[static_cast<std::size_t>(slot)] = id;
  _apply_possessions_to_candidate(ids);
}

// Replaces the whole selection. The list is cut or padded to the slot count and stored, then
// copied into the candidate. Each call also resets the triggered state of the possessions in the
// candidate.
void CharacterSetupSession::_apply_possessions_to_candidate(const std::vector<std::string>& given) {
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(possession_slot_count(), 0));
  std::vector<std::string> ids;
  for (const auto& raw : given) {
    if (ids.size() >= count) break;
    std::string id = PossessionDefinitions::normalize_id(raw);
    // Here the earlier slot keeps a repeated id, the reverse of the upkeep: A, A becomes A, none.
    if (!is_none_id(id) && std::find(ids.begin(), ids.end(), id) != ids.end()) id = PossessionDefinitions::NONE_ID;
    ids.push_back(id);
  }
  // Padded defaults are not compared: the next upkeep settles a clash.
  while (ids.size() < count) ids.push_back(_default_possession_for_slot(static_cast<int>(ids.size())));
  _selected_possession_ids = ids;
  _selected_possession_id = ids.empty() ? PossessionDefinitions::NONE_ID : ids.front();
  // The selection is already stored at this point, so it is kept even when there is no candidate
  // to write to.
  if (!_candidate.is_object() || _candidate.empty()) return;

  const Json def = PossessionDefinitions::get_definition(_selected_possession_id);
  std::string name = json::get_string(def, "name");
  if (name.empty()) name = "无根灵草";
  // The single relic fields describe the first slot only; the list and the states below cover all
  // slots.
  _candidate["prelude_relic_id"] = _selected_possession_id;
  _candidate["prelude_relic_name"] = name;
  _candidate["prelude_relic_triggered"] = false;
  _candidate["prelude_relic_trigger_reason"] = "";
  _candidate["prelude_relic_triggered_at"] = -1;
  Json list = Json::array();
  Json states = Json::object();
  for (const auto& id : ids) {
    list.push_back(id);
    // States are keyed by id, not by slot. Two empty slots give two list entries but share one
    // state.
    if (!states.contains(id)) states[id] = Json{{"triggered", false}, {"trigger_reason", ""}, {"triggered_at", -1}};
  }
  _candidate["prelude_relic_ids"] = list;
  _candidate["prelude_relic_states"] = states;
}

// Compares the normalised id with the stored ids as they stand. The none id never counts as taken,
// so several slots can be empty together.
bool CharacterSetupSession::_possession_selected_in_other_slot(const std::string& id, int slot) const {
  const std::string norm = PossessionDefinitions::normalize_id(id);
  if (is_none_id(norm)) return false;
  for (std::size_t i = 0; i < _selected_possession_ids.size(); ++i)
    if (static_cast<int>(i) != slot && _selected_possession_ids[i] == norm) return true;
  return false;
}

// Records a paid pick without charging for it. An unknown category or id is dropped silently, and
// a second pick under the same key replaces the first. Outside possessions the slot is forced to
// 0, which is where _pending_content_id looks.
void CharacterSetupSession::_set_pending_single_run_use(const std::string& category, const std::string& content_id,
                                                        int slot) {
  const std::string cat = MPD::normalize_category(category);
  if (cat.empty()) return;
  const std::string id = MPD::normalize_content_id(cat, content_id);
  if (id.empty()) return;
  const int use_slot = cat == MPD::CATEGORY_POSSESSION ? std::max(slot, 0) : 0;
  _pending_single_run_uses[pending_key(cat, use_slot)] =
      Json{{"category", cat}, {"content_id", id}, {"slot", use_slot}};
}

void CharacterSetupSession::_clear_pending_single_run_use(const std::string& category, int slot) {
  const std::string cat = MPD::normalize_category(category);
  if (cat.empty()) return;
  _pending_single_run_uses.erase(pending_key(cat, slot));
}

// Looks at slot 0 only, so for possessions it would report the first slot and no other.
std::string CharacterSetupSession::_pending_content_id(const std::string& category) const {
  const Json* use = json::find(_pending_single_run_uses, pending_key(MPD::normalize_category(category), 0));
  return use ? json::get_string(*use, "content_id") : "";
}

// Puts a paid origin or talent back on the candidate. The branches compare the category as given,
// without normalising it, so callers should pass the MPD constants. Other categories leave before
// the tags are touched.
void CharacterSetupSession::_reapply_pending_identity(const std::string& category) {
  if (!_candidate.is_object() || _candidate.empty()) return;
  const std::string id = _pending_content_id(category);
  if (id.empty()) return;
  if (category == MPD::CATEGORY_ORIGIN)
    _apply_origin_to_candidate(id);
  else if (category == MPD::CATEGORY_TALENT)
    _apply_talent_to_candidate(id);
  else
    return;
  _sync_identity_tags();
}

// Turns the keyed picks into a flat list. The keys are dropped because each entry carries its own
// category and slot.
Json CharacterSetupSession::_pending_single_run_request_array() const {
  Json out = Json::array();
  for (const auto& [key, use] : _pending_single_run_uses.items())
    out.push_back(Json{{"kind", "content"},
                       {"category", json::get_string(use, "category")},
                       {"content_id", json::get_string(use, "content_id")},
                       {"slot", json::get_int(use, "slot")}});
  return out;
}

// A missing mark counts as off. With a slot count of 2 it needs origin, talent, possession_0 and
// possession_1; with 0 or less, origin and talent are enough.
bool CharacterSetupSession::is_full_random_loadout(const std::map<std::string, bool>& random_slots,
                                                   std::int64_t slot_count) {
  auto on = [&](const std::string& key) {
    auto it = random_slots.find(key);
    return it != random_slots.end() && it->second;
  };
  if (!on("origin") || !on("talent")) return false;
  for (std::int64_t slot = 0; slot < std::max<std::int64_t>(slot_count, 0); ++slot)
    if (!on(tfmt("possession_%d", slot))) return false;
  return true;
}

bool CharacterSetupSession::_is_full_random_loadout() const {
  return is_full_random_loadout(_random_slots, possession_slot_count());
}

void CharacterSetupSession::_set_random_slot(const std::string& category, int slot, bool on) {
  const std::string cat = MPD::normalize_category(category);
  if (!cat.empty()) _random_slots[random_slot_key(cat, slot)] = on;
}

// Unlike the setter it does not normalise the category, so it finds a mark only under the
// normalised name.
bool CharacterSetupSession::_is_random_slot(const std::string& category, int slot) const {
  auto it = _random_slots.find(random_slot_key(category, slot));
  return it != _random_slots.end() && it->second;
}

// Blank messages are dropped. Others are logged even when no feedback hook is set.
void CharacterSetupSession::_show_setup_feedback(const std::string& raw) {
  const std::string message = text::trim(raw);
  if (message.empty()) return;
  log_line("CharacterSetup: " + message);
  if (hooks.feedback) hooks.feedback(message);
}

}  // namespace xianlu
