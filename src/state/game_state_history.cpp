// GameState: the life history, presented events, the run choice log, the
// typed event ledger and the Dao title.

#include <algorithm>
#include <array>

#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "state/event_ledger.h"
#include "state/game_state.h"
#include "state/platform_sink.h"
#include "state/run_choice_log.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// A suffix in the ladder of its own category marks a full title, which get_dao_title_honor then
// shows unchanged. The same suffix under the other category does not count.
constexpr std::array<std::string_view, 4> WEIMING_LADDER = {"真人", "真君", "仙尊", "元君"};
constexpr std::array<std::string_view, 3> XUANMING_LADDER = {"道人", "道君", "真仙"};

}  // namespace

// --- history

void GameState::add_history_entry(Json entry) {
  // A record that is not an object is replaced by an empty one, so the first entry of a life can
  // be written without any setup.
  if (!_character.is_object()) _character = Json::object();
  // Written on every card: found where it was last found.
  Json* held = _hints.find(_character, HotMember::history);
  // When the hint finds nothing, operator[] creates the member as null, and the array check below
  // turns it into an empty list before the push.
  Json& history = held ? *held : _character["history"];
  if (!history.is_array()) history = Json::array();
  history.push_back(std::move(entry));
  // Counts the entries added here, whatever their kind; the run_event_count in the record is a
  // separate number, raised by note_event_presented.
  ++_event_count;
}

Json GameState::get_history_snapshot() const { return json::get_array(_character, "history"); }

// Lends the live list where get_history_snapshot returns a value. Adding an entry may move the
// list's storage, so don't hold references to its elements across add_history_entry.
const Json& GameState::history_entries() const {
  const Json* held = _hints.find(_character, HotMember::history);
  return held && held->is_array() ? *held : json::empty_array();
}

// --- presented events

std::int64_t GameState::get_run_event_count() const { return json::get_int(_character, "run_event_count"); }

void GameState::note_event_presented() {
  if (!_character.is_object()) _character = Json::object();
  // Counted in its place once it is there: this runs on every card, so the
  // member is tried where it was last found and a whole count is raised in place.
  thread_local ShapeKey count_key{"run_event_count"};
  if (Json* count = const_cast<Json*>(count_key.find(_character))) {
    // An unsigned number also answers true to is_number_integer, but it can't be borrowed as a
    // signed reference, so it takes the conversion branch with any other kind of value and is
    // stored back signed.
    if (count->is_number_integer() && !count->is_number_unsigned())
      ++count->get_ref<Json::number_integer_t&>();
    else
      *count = json::to_int(*count, 0) + 1;
  } else {
    _character["run_event_count"] = get_run_event_count() + 1;
  }
}

std::int64_t GameState::get_effective_run_event_cap() const {
  // Realm indexes start at 0, so the top one is the count minus 1. A life there with the demon
  // path active keeps the plain cap.
  if (get_realm_index() == NumericModel::get_realm_count() - 1 && !is_demon_path_active())
    return MAX_RUN_EVENTS + TOP_REALM_RUN_EVENT_BONUS;
  return MAX_RUN_EVENTS;
}

// --- choice log

void GameState::record_run_choice(std::string_view event_id, std::string_view kind,
                                  std::int64_t choice_index) {
  const RunChoiceLog::Entry& entry =
      _run_choice_log.append(event_id, kind, choice_index, get_realm_index(), get_age());
  // The record is made only for a platform listening.
  if (PlatformSink::has_track_event_handler())
    PlatformSink::track_event("choice_made", RunChoiceLog::entry_json(entry));
}

// --- typed event ledger

void GameState::ledger_append(const Json& entry) {
  if (!_character.is_object()) _character = Json::object();
  EventLedger::append(_character, entry);
}

void GameState::ledger_mark_fateful(std::int64_t ref_idx, std::int64_t stakes) {
  if (!_character.is_object()) _character = Json::object();
  EventLedger::mark_fateful(_character, ref_idx, stakes);
}

Json GameState::ledger_query(const Json& types) const {
  // The choice log is held beside the record, so the query is handed both. Types that are not an
  // array are passed as an empty list.
  return EventLedger::query(_character, _run_choice_log.to_json(), types.is_array() ? types : Json::array());
}

std::int64_t GameState::ledger_size() const { return EventLedger::size(_character); }

std::int64_t GameState::ledger_possession_uid(std::string_view item_name) const {
  // The first possession in list order with exactly this name wins, so of two items sharing a name
  // only the earlier one's uid is returned; 0 means no match.
  for (const Json& p : json::array_ref(_character, "possessions")) {
    const Json* name = json::find(p, "name");
    if (name && name->is_string() && name->get_ref<const std::string&>() == item_name)
      return json::get_int(p, "uid");
  }
  return 0;
}

// --- summary and counters

Json GameState::get_character_summary() const {
  // The realm, stats and tags are written over a copy, so the record itself never takes these
  // derived values.
  Json summary = _character.is_object() ? _character : Json::object();
  summary["realm"] = get_realm_name();
  summary["stats"] = get_all_stats();
  Json tags = Json::array();
  for (const std::string& t : get_tags()) tags.push_back(t);
  summary["tags"] = std::move(tags);
  summary["is_dao_initiated"] = is_dao_initiated();
  return summary;
}

void GameState::record_dao_counter(std::string_view counter_name, std::int64_t amount) {
  if (!_character.is_object()) _character = Json::object();
  if (!_character.contains("dao_counters") || !_character["dao_counters"].is_object())
    _character["dao_counters"] = Json::object();
  Json& counters = _character["dao_counters"];
  // Dao counters are among the writes _records_serial stands for, so it must move on here or a
  // reader comparing serials would take old counts as current.
  _note_records_written();
  std::string key(counter_name);
  counters[key] = json::get_int(counters, key) + amount;
}

// --- Dao title

void GameState::set_dao_title(std::string_view dao_name, std::string_view category, std::string_view stem,
                              std::string_view suffix) {
  std::string name = text::trim(dao_name);
  // A blank name changes nothing: the earlier title stays and no signal is sent.
  if (name.empty()) return;
  Json title{{"name", name}, {"category", text::trim(category)}};
  std::string s = text::trim(stem);
  std::string x = text::trim(suffix);
  if (!s.empty()) title["stem"] = s;
  if (!x.empty()) title["suffix"] = x;
  if (!_character.is_object()) _character = Json::object();
  // The whole title is replaced, so an old stem or suffix can't linger. It is stored before the
  // signals go out, so listeners that read the record back see the new title.
  _character["dao_title"] = title;
  dao_title_changed.emit(Json(title));
  character_updated.emit();
}

std::string GameState::get_dao_title_name() const {
  return text::trim(json::get_string(json::object_ref(_character, "dao_title"), "name"));
}

Json GameState::get_dao_title_info() const {
  const Json* title = json::find(_character, "dao_title");
  if (!title || !title->is_object()) return Json::object();
  // A title whose name is blank reads as no title at all, which the rarity and honor below rely
  // on.
  if (text::trim(json::get_string(*title, "name")).empty()) return Json::object();
  return *title;
}

bool GameState::is_dao_title_on_ladder(const Json& info) {
  std::string category = text::trim(json::get_string(info, "category"));
  std::string suffix = text::trim(json::get_string(info, "suffix"));
  if (category == "weiming") return listed(WEIMING_LADDER, suffix);
  if (category == "xuanming") return listed(XUANMING_LADDER, suffix);
  return false;
}

std::string GameState::dao_title_rarity_for(std::string_view category, std::int64_t realm_index) {
  if (category == "demon") return "red";
  return RarityTable::get_realm_rarity(realm_index);
}

std::string GameState::get_dao_title_rarity() const {
  // With no title the category is empty, so the rarity falls back to that of the current realm.
  return dao_title_rarity_for(json::get_string(get_dao_title_info(), "category"), get_realm_index());
}

std::string GameState::get_dao_title_honor() const {
  Json info = get_dao_title_info();
  if (info.empty()) return "";
  std::string name = text::trim(json::get_string(info, "name"));
  if (text::trim(json::get_string(info, "category")) == "demon") return name;
  if (is_dao_title_on_ladder(info) || text::trim(json::get_string(info, "suffix")).empty()) return name;
  std::string stem = text::trim(json::get_string(info, "stem"));
  if (stem.empty()) return name;
  // Only a non-demon title with a stem and an off-ladder suffix gets this far. With stem 青云, realm
  // 4 gives 青云老祖 and realm 5 gives 青云真仙, while realm 3 keeps the name as it was given.
  int realm = get_realm_index();
  // A demon lord that kept its orthodox name is no immortal of the orthodox ranks.
  if (realm >= 5) return has_tag("魔道中人") ? name : stem + "真仙";
  if (realm == 4) return stem + "老祖";
  return name;
}

// Reads only the record passed in, so it works without a running life. The Dao title's name comes
// before the plain name, and 无名 is used only when the name member is absent.
std::string GameState::resolve_display_name(const Json& character) {
  const Json* title = json::find(character, "dao_title");
  if (title && title->is_object()) {
    std::string name = text::trim(json::get_string(*title, "name"));
    if (!name.empty()) return name;
  }
  const Json* name = json::find(character, "name");
  if (!name) return "无名";
  return json::to_string(*name);
}

}  // namespace xianlu
