// GameState: the run snapshot the run save keeps, forgetting a life, the
// per-life and cross-life counters, and the Dao marks earned mid-life.

#include <algorithm>

#include "core/text.h"
#include "hooks/service_views.h"
#include "state/event_ledger.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Turns the running life into a save object and back, clears it, and keeps its counters and Dao
// marks. to_save_data and visit_save_data give the same eight members by two routes, and
// restore_from_save_data reads them back after clear_current_run, so a newly saved member belongs
// in all of these. Counters of this life sit in the character record, while those that outlast it
// go through the profile access. Dao marks are told apart by their trimmed id.
bool flag(const Json& data, const char* key) { return json::get_bool(data, key); }

}  // namespace

// ---------------------------------------------------------------------------
// Snapshot and clearing

Json GameState::to_save_data() const {
  return Json{{"character", _character},
              {"event_count", _event_count},
              {"fresh_history_animation_pending", _fresh_history_animation_pending},
              {"natural_death_deferred", _natural_death_deferred},
              {"voluntary_death_requested", _voluntary_death_requested},
              {"demon_death_deferred", _demon_death_deferred},
              {"choice_log", _run_choice_log.to_json()},
              {"reveal_once_fired", _reveal_once_fired.is_object() ? _reveal_once_fired : Json::object()}};
}

// The flags and the count are passed as temporaries, so member must not keep the references it
// receives beyond its call.
void GameState::visit_save_data(const SnapshotMember& member) const {
  // The keys of to_save_data(), ascending; the small values are made here, the
  // record and the lists read where they are.
  const Json& log = _run_choice_log.to_json();
  const Json empty_fired = Json::object();
  member("character", _character);
  member("choice_log", log);
  member("demon_death_deferred", Json(_demon_death_deferred));
  member("event_count", Json(_event_count));
  member("fresh_history_animation_pending", Json(_fresh_history_animation_pending));
  member("natural_death_deferred", Json(_natural_death_deferred));
  member("reveal_once_fired", _reveal_once_fired.is_object() ? _reveal_once_fired : empty_fired);
  member("voluntary_death_requested", Json(_voluntary_death_requested));
}

// Only the character decides whether a restore succeeds; any other missing member falls back to 0,
// false or empty.
bool GameState::restore_from_save_data(const Json& data) {
  const Json* character = json::find(data, "character");
  // Only a character record makes a life; anything else leaves the service as it was.
  if (!character || !character->is_object()) return false;
  // Copied before the clear, so that a copy that throws leaves the current life as it was.
  Json record = *character;
  clear_current_run();
  _character = std::move(record);
  // clear_current_run also calls this, but before the restored record was in place; the swap needs
  // a call of its own.
  _forget_held();
  EventLedger::ensure_possession_uids(_character);
  _event_count = json::get_int(data, "event_count", 0);
  const Json* log = json::find(data, "choice_log");
  _run_choice_log.restore(log ? *log : Json());
  _fresh_history_animation_pending = flag(data, "fresh_history_animation_pending");
  _natural_death_deferred = flag(data, "natural_death_deferred");
  _voluntary_death_requested = flag(data, "voluntary_death_requested");
  _demon_death_deferred = flag(data, "demon_death_deferred");
  const Json* fired = json::find(data, "reveal_once_fired");
  _reveal_once_fired = fired && fired->is_object() ? *fired : Json::object();
  _demon_check_grace = false;
  // Set after the members are restored and before the signal, so listeners meet a complete, active
  // life.
  _game_active = true;
  character_updated.emit();
  return true;
}

// Empties what belongs to one life. It does not emit character_updated itself, so a caller that
// needs the screens told must do so, as restore_from_save_data does. The memory of recent lives
// stays; reset_cross_run_memory clears that.
void GameState::clear_current_run() {
  _character = Json::object();
  _forget_held();
  _run_choice_log.clear();
  _game_active = false;
  _last_ending = Json::object();
  _event_count = 0;
  _fresh_history_animation_pending = false;
  _natural_death_deferred = false;
  _demon_death_deferred = false;
  _voluntary_death_requested = false;
  _demon_check_grace = false;
  _demon_pressure = DemonPressure{};
  _pending_possession_triggers = Json::array();
  _relics._reset_reveal_budget();
  // These three belong to no saved life, so no restore could bring them back.
  _pending_breakthrough_reveal = Json::object();
  _relic_save_notice.clear();
  _epic_dao_mark_played_ids = Json::object();
}

// ---------------------------------------------------------------------------
// Counters

std::int64_t GameState::get_dao_counter(std::string_view counter_name) const {
  return json::get_int(json::object_ref(_character, "dao_counters"), counter_name);
}

// False both without a profile access and when the profile does not take the count.
bool GameState::record_meta_counter(std::string_view counter_name, std::int64_t amount) {
  return _profile_access && _profile_access->add_meta_counter(counter_name, amount);
}

// Without a profile the view is an empty object, so the counter reads from an empty set of
// counters instead of failing.
std::int64_t GameState::get_meta_counter(std::string_view counter_name) const {
  const auto profile = _profile_view();
  return json::get_int(json::object_ref(*profile, "meta_counters"), counter_name);
}

bool GameState::mark_first_whisper_shown(std::string_view id) {
  return _profile_access && _profile_access->mark_first_whisper_shown(id);
}

bool GameState::is_first_whisper_shown(std::string_view id) const {
  return _profile_access && _profile_access->is_first_whisper_shown(id);
}

bool GameState::is_bell_muted_noticed() const { return json::get_bool(_character, "bell_muted_notice"); }

void GameState::mark_bell_muted_notice() {
  _character["bell_muted_notice"] = true;
  character_updated.emit();
}

// Any source other than jieqi counts as age, and a delta of 0 or less is dropped, so the pressure
// can only grow until take_demon_pressure empties it.
void GameState::_apply_inner_demon_with_notice(std::int64_t delta, std::string_view source) {
  if (delta <= 0) return;
  _add_demon_pressure(source == "jieqi" ? DemonPressureKind::jieqi : DemonPressureKind::age, delta);
}

// Reading clears the flag, so the animation is granted once for each time the flag is set.
bool GameState::consume_fresh_history_animation_pending() {
  const bool pending = _fresh_history_animation_pending;
  _fresh_history_animation_pending = false;
  return pending;
}

// ---------------------------------------------------------------------------
// Dao marks earned mid-life

void GameState::record_mid_run_dao_marks(const Json& marks) {
  if (!marks.is_array() || marks.empty()) return;
  Json& earned = _character["dao_marks_earned"];
  if (!earned.is_array()) earned = Json::array();
  std::vector<std::string> ids;
  for (const Json& m : earned)
    if (m.is_object()) ids.push_back(text::trim(json::get_string(m, "id")));
  for (const Json& mark : marks) {
    if (!mark.is_object()) continue;
    const std::string id = text::trim(json::get_string(mark, "id"));
    if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    // Noted at once, so an id that comes twice in the same batch is recorded and announced only
    // the first time.
    ids.push_back(id);
    // Looked up again for each mark: a listener of the signal below may change the record, and the
    // reference taken above might no longer hold.
    _character["dao_marks_earned"].push_back(mark);
    Json copy = mark;
    dao_mark_earned.emit(copy);
  }
  // One signal for the whole batch, also when no mark in it was new.
  character_updated.emit();
}

void GameState::register_epic_dao_mark_played(std::string_view node_id) {
  const std::string id = text::trim(node_id);
  if (id.empty()) return;
  if (!_epic_dao_mark_played_ids.is_object()) _epic_dao_mark_played_ids = Json::object();
  // The object serves as a set: filter_epic_marks_fresh asks only whether the key is there, so the
  // value true carries nothing.
  _epic_dao_mark_played_ids[id] = true;
}

Json GameState::get_run_earned_dao_mark_ids() const {
  Json out = Json::object();
  for (const Json& m : json::array_ref(_character, "dao_marks_earned")) {
    if (!m.is_object()) continue;
    const std::string id = text::trim(json::get_string(m, "id"));
    if (!id.empty()) out[id] = true;
  }
  return out;
}

// Uses no state of its own and keeps the given order. Of the marks a, b and c, with a played and c
// earned in this life, only b stays. A mark without an id is dropped, as it could not be checked
// against either set; an id repeated within marks is not merged.
Json GameState::filter_epic_marks_fresh(const Json& marks, const Json& played_ids, const Json& run_earned_ids) {
  Json out = Json::array();
  if (!marks.is_array()) return out;
  for (const Json& m : marks) {
    if (!m.is_object()) continue;
    const std::string id = text::trim(json::get_string(m, "id"));
    if (id.empty() || json::has(played_ids, id) || json::has(run_earned_ids, id)) continue;
    out.push_back(m);
  }
  return out;
}

Json GameState::filter_unplayed_epic_marks(const Json& marks) const {
  return filter_epic_marks_fresh(marks, _epic_dao_mark_played_ids, get_run_earned_dao_mark_ids());
}

}  // namespace xianlu
