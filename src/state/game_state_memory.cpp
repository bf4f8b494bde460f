// GameState: what reaches beyond one event: the memory of the latest lives,
// the breakthrough failures of this life and the yize stacks the profile
// keeps across lives. The profile is read afresh for every query and written
// back whole at once, so a stack rented on the setup screen counts at once.

#include <algorithm>

#include "core/text.h"
#include "hooks/service_views.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

std::int64_t stacks_in(const Json& profile, std::string_view target) { return Yize::stacks_in(profile, target); }

}  // namespace

Json GameState::_read_profile() const {
  if (!_profile_access) return Json::object();
  Json profile = _profile_access->get_user_profile();
  return profile.is_object() ? profile : Json::object();
}

std::shared_ptr<const Json> GameState::_profile_view() const {
  std::shared_ptr<const Json> view = _profile_access ? _profile_access->get_user_profile_view() : nullptr;
  if (view && view->is_object()) return view;
  static const auto empty = std::make_shared<const Json>(Json::object());
  return empty;
}

void GameState::_write_profile(const Json& profile) const {
  // A failed write keeps the stored profile as it was; the persistence layer
  // keeps the error.
  if (_profile_access) _profile_access->save_user_profile(profile);
}

// --- the memory of the latest lives

void GameState::_load_recent_run_ids() const {
  // Marked first so that a failed or empty read is not retried.
  _recent_run_ids_loaded = true;
  if (!_profile_access) return;
  const auto view = _profile_access->get_user_profile_view();
  if (!view) return;
  // The set the last settled life's merge made of this very list, when it stands.
  if (_profile_access->take_recent_run_ids(view, _recent_run_event_ids, _recent_run_newest)) return;
  const Json& profile = *view;
  const Json& list = json::array_ref(profile, "recent_run_event_ids");
  const auto length = static_cast<std::int64_t>(list.size());
  const std::int64_t boundary =
      json::has(profile, "recent_run_boundary")
          ? clamp_low_first<std::int64_t>(json::get_int(profile, "recent_run_boundary"), 0, length)
          : length;
  _recent_run_event_ids.reserve(static_cast<std::size_t>(length));
  std::string trimmed;
  for (std::int64_t i = 0; i < length; ++i) {
    // An entry that is no text reads as "" and is skipped.
    const Json& entry = list[static_cast<std::size_t>(i)];
    if (!entry.is_string()) continue;
    const std::string_view id = text::trim_into(entry.get_ref<const std::string&>(), trimmed);
    if (id.empty()) continue;
    // An id's first place decides: before the boundary it is the latest
    // life's. Those places come first, so the latest life's ids lead the set.
    if (_recent_run_event_ids.insert(std::string(id)).second && i < boundary) ++_recent_run_newest;
  }
}

void GameState::_split_recent_run_ids() const {
  _recent_run_split = true;
  const IdSet& ids = get_recent_run_event_ids();
  for (std::size_t place = 0; place < ids.size(); ++place)
    (place < _recent_run_newest ? _recent_run_new_ids : _recent_run_old_ids)
        .insert(*(ids.begin() + static_cast<std::ptrdiff_t>(place)), ids.hash_at(place));
}

const IdSet& GameState::get_recent_run_event_ids() const {
  if (!_recent_run_ids_loaded) _load_recent_run_ids();
  return _recent_run_event_ids;
}

const IdSet& GameState::get_recent_run_new_ids() const {
  if (!_recent_run_split) _split_recent_run_ids();
  return _recent_run_new_ids;
}

const IdSet& GameState::get_recent_run_old_ids() const {
  if (!_recent_run_split) _split_recent_run_ids();
  return _recent_run_old_ids;
}

RecentRunIds GameState::get_recent_run_ids() const {
  return {&get_recent_run_event_ids(), _recent_run_newest};
}

void GameState::forget_recent_run_memory() {
  _recent_run_ids_loaded = false;
  _recent_run_split = false;
  _recent_run_newest = 0;
  _recent_run_event_ids.clear();
  _recent_run_new_ids.clear();
  _recent_run_old_ids.clear();
}

void GameState::reset_cross_run_memory() {
  forget_recent_run_memory();
  _last_ending = Json::object();
  _pending_breakthrough_reveal = Json::object();
  _relic_save_notice.clear();
  _demon_pressure = DemonPressure{};
  _pending_possession_triggers = Json::array();
  _reveal_budget_used = Json::object();
  _reveal_budget_global_used = 0;
  _reveal_once_fired = Json::object();
  _pending_reveal_degraded = Json::array();
  _epic_dao_mark_played_ids = Json::object();
}

// --- yize stacks

std::int64_t GameState::get_yize_stacks(std::string_view target) const {
  const auto profile = _profile_view();
  return stacks_in(*profile, target);
}

bool GameState::is_yize_consume_enabled() const {
  const auto profile = _profile_view();
  const Json* v = json::find(*profile, yize_keys::CONSUME_ENABLED);
  return (v && v->is_boolean()) ? v->get<bool>() : true;
}

}  // namespace xianlu
