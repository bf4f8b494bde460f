// GameState: what reaches beyond one event: the memory of the latest lives,
// the breakthrough failures of this life and the yize stacks the profile
// keeps across lives. The profile is read afresh for every query and written
// back whole at once, so a stack rented on the setup screen counts at once.

#include <algorithm>

#include "core/text.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

std::int64_t stacks_in(const Json& profile, std::string_view target) {
  return std::max<std::int64_t>(0, json::get_int(json::object_ref(profile, "yize_stacks"), target));
}

}  // namespace

Json GameState::_read_profile() const {
  Services* services = Services::current();
  if (!services) return Json::object();
  Json profile = services->save_manager().get_user_profile();
  return profile.is_object() ? profile : Json::object();
}

std::shared_ptr<const Json> GameState::_profile_view() const {
  Services* services = Services::current();
  std::shared_ptr<const Json> view = services ? services->save_manager().get_user_profile_view() : nullptr;
  if (view && view->is_object()) return view;
  static const auto empty = std::make_shared<const Json>(Json::object());
  return empty;
}

void GameState::_write_profile(const Json& profile) const {
  // A failed write keeps the stored profile as it was; the persistence layer
  // keeps the error.
  if (Services* services = Services::current()) services->save_manager().save_user_profile(profile);
}

// --- the memory of the latest lives

void GameState::_load_recent_run_ids() const {
  // Marked first so that a failed or empty read is not retried.
  _recent_run_ids_loaded = true;
  Services* services = Services::current();
  if (!services) return;
  const auto view = services->save_manager().get_user_profile_view();
  if (!view) return;
  const Json& profile = *view;
  const Json& list = json::array_ref(profile, "recent_run_event_ids");
  const auto length = static_cast<std::int64_t>(list.size());
  const std::int64_t boundary =
      json::has(profile, "recent_run_boundary")
          ? clamp_low_first<std::int64_t>(json::get_int(profile, "recent_run_boundary"), 0, length)
          : length;
  _recent_run_event_ids.reserve(static_cast<std::size_t>(length));
  for (std::int64_t i = 0; i < length; ++i) {
    // An entry that is no text reads as "" and is skipped.
    const Json& entry = list[static_cast<std::size_t>(i)];
    if (!entry.is_string()) continue;
    std::string id = text::trim(entry.get_ref<const std::string&>());
    if (id.empty()) continue;
    // One hash finds an id already seen or places it. An id's first place
    // decides: before the boundary it is new, from it on old.
    if (!_recent_run_event_ids.insert(id).second) continue;
    if (i < boundary)
      _recent_run_new_ids.insert(std::move(id));
    else
      _recent_run_old_ids.insert(std::move(id));
  }
}

const IdSet& GameState::get_recent_run_event_ids() const {
  if (!_recent_run_ids_loaded) _load_recent_run_ids();
  return _recent_run_event_ids;
}

const IdSet& GameState::get_recent_run_new_ids() const {
  if (!_recent_run_ids_loaded) _load_recent_run_ids();
  return _recent_run_new_ids;
}

const IdSet& GameState::get_recent_run_old_ids() const {
  if (!_recent_run_ids_loaded) _load_recent_run_ids();
  return _recent_run_old_ids;
}

void GameState::forget_recent_run_memory() {
  _recent_run_ids_loaded = false;
  _recent_run_event_ids.clear();
  _recent_run_new_ids.clear();
  _recent_run_old_ids.clear();
}

void GameState::reset_cross_run_memory() {
  forget_recent_run_memory();
  _last_ending = Json::object();
  _pending_breakthrough_reveal = Json::object();
  _relic_save_notice.clear();
  _demon_pressure_notice = Json{{"age", 0}, {"jieqi", 0}};
  _pending_possession_triggers = Json::array();
  _reveal_budget_used = Json::object();
  _reveal_budget_global_used = 0;
  _reveal_once_fired = Json::object();
  _pending_reveal_degraded = Json::array();
  _epic_dao_mark_played_ids = Json::object();
}

// --- breakthrough failures of this life

std::int64_t GameState::get_breakthrough_failures() const {
  return json::get_int(_character, "breakthrough_failures");
}

std::int64_t GameState::get_breakthrough_failures_by_target(std::string_view target) const {
  return json::get_int(json::object_ref(_character, "breakthrough_failures_by_target"), target);
}

void GameState::record_breakthrough_failure(std::string_view target) {
  const std::string t(target);
  for (const char* key : {"breakthrough_failures_by_target", "breakthrough_failures_lifetime"}) {
    Json& counts = json::ensure_object(_character, key);
    counts[t] = json::get_int(counts, t) + 1;
  }
  // The stack is added whatever the switch says, and with no upper bound.
  if (Services* services = Services::current()) {
    const auto profile = _profile_view();
    services->save_manager().set_yize_stacks(t, stacks_in(*profile, t) + 1);
  }
}

void GameState::reset_breakthrough_failures(std::string_view target) {
  auto it = _character.find("breakthrough_failures_by_target");
  if (it == _character.end() || !it->is_object()) return;
  (*it)[std::string(target)] = 0;
}

std::int64_t GameState::get_breakthrough_pity_failures(std::string_view target) const {
  const std::int64_t consecutive = get_breakthrough_failures_by_target(target);
  const double ratio = NumericModel::get_breakthrough_pity_inherit_ratio();
  const Json* lifetime = json::find(_character, "breakthrough_failures_lifetime");
  const auto& targets = ProfileStore::YIZE_TARGETS;
  const auto pos = std::find(targets.begin(), targets.end(), target);
  if (ratio <= 0.0 || !lifetime || !lifetime->is_object() || pos == targets.end() || pos == targets.begin())
    return consecutive;
  std::int64_t lower = 0;
  for (auto it = targets.begin(); it != pos; ++it) lower += json::get_int(*lifetime, *it);
  return consecutive + trunc_to_int(ratio * static_cast<double>(lower));
}

// --- yize stacks

std::int64_t GameState::get_yize_stacks(std::string_view target) const {
  const auto profile = _profile_view();
  return stacks_in(*profile, target);
}

bool GameState::is_yize_consume_enabled() const {
  const auto profile = _profile_view();
  const Json* v = json::find(*profile, ProfileStore::YIZE_CONSUME_ENABLED_KEY);
  return (v && v->is_boolean()) ? v->get<bool>() : true;
}

void GameState::set_yize_consume_enabled(bool enabled) {
  Json profile = _read_profile();
  const Json* v = json::find(profile, ProfileStore::YIZE_CONSUME_ENABLED_KEY);
  const bool stored = (v && v->is_boolean()) ? v->get<bool>() : true;
  if (stored == enabled) return;
  profile[ProfileStore::YIZE_CONSUME_ENABLED_KEY] = enabled;
  _write_profile(profile);
}

void GameState::_consume_yize_stacks(std::string_view target) {
  Services* services = Services::current();
  if (!services) return;
  const auto profile = _profile_view();
  const Json* stacks = json::find(*profile, "yize_stacks");
  if (!stacks || !stacks->is_object() || !json::find(*stacks, target)) return;
  // The entry goes, rather than standing at 0.
  services->save_manager().set_yize_stacks(target, std::nullopt);
}

Json GameState::yize_gift_fill_table(const Json& existing, std::int64_t target_stacks) {
  const std::int64_t most = NumericModel::get_yize_max_stacks();
  const std::int64_t wanted = target_stacks >= 0 ? clamp_low_first<std::int64_t>(target_stacks, 0, most) : most;
  const Json& old = existing.is_object() ? existing : json::empty_object();
  Json out = Json::object();
  for (std::string_view target : ProfileStore::YIZE_TARGETS)
    out[std::string(target)] = std::max(json::get_int(old, target), wanted);
  return out;
}

bool GameState::ensure_yize_update_gift() {
  Json profile = _read_profile();
  if (json::get_bool(profile, ProfileStore::YIZE_GIFT_DONE_KEY)) return false;
  Json existing = Json::object();
  for (std::string_view target : ProfileStore::YIZE_TARGETS)
    existing[std::string(target)] = stacks_in(profile, target);
  const bool no_lit_mark = json::object_ref(json::object_ref(profile, "dao_marks"), "nodes").empty();
  const bool no_progress = json::get_real(json::object_ref(profile, "meta_progression"), "dao_progress") <= 0.0;
  const std::int64_t target_stacks = (no_lit_mark && no_progress) ? YIZE_GIFT_FRESH_STACKS : -1;
  profile["yize_stacks"] = yize_gift_fill_table(existing, target_stacks);
  profile[ProfileStore::YIZE_GIFT_DONE_KEY] = true;
  _write_profile(profile);
  return true;
}

std::string GameState::get_yize_fingerprint() const {
  const auto profile = _profile_view();
  std::string out;
  for (std::string_view target : ProfileStore::YIZE_TARGETS) {
    if (!out.empty()) out += "|";
    out += std::to_string(stacks_in(*profile, target));
  }
  return out;
}

bool GameState::has_unseen_yize() const {
  const auto profile = _profile_view();
  const bool any = std::any_of(ProfileStore::YIZE_TARGETS.begin(), ProfileStore::YIZE_TARGETS.end(),
                               [&](std::string_view t) { return stacks_in(*profile, t) > 0; });
  if (!any) return false;
  return json::get_string(*profile, ProfileStore::YIZE_SEEN_FINGERPRINT_KEY) != get_yize_fingerprint();
}

void GameState::mark_yize_seen() {
  Json profile = _read_profile();
  const std::string current = get_yize_fingerprint();
  if (json::get_string(profile, ProfileStore::YIZE_SEEN_FINGERPRINT_KEY) == current) return;
  profile[ProfileStore::YIZE_SEEN_FINGERPRINT_KEY] = current;
  _write_profile(profile);
}

}  // namespace xianlu
