/*
 * Keeps two separate stores in the character record: a growing list of consumed assists, searched
 * by name, and a view of waiting assists keyed by gate target. Writes to either emit
 * character_updated afterwards, so listeners read the new state. The summary is not stored: each
 * call rebuilds it from the view and the current talent rank. Recording an assist as consumed does
 * not take it out of the waiting view; that changes only through the next sync for its gate.
 */
#include "state/gate_assists.h"

#include <algorithm>
#include <cmath>

#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

void GateAssists::record_consumed_assists(const Json& entries) {
  if (!entries.is_array() || entries.empty()) return;
  Json& list = json::ensure_array(_game._character, "consumed_assists");
  // Entries that are not objects are skipped, which lets the name search read "name" from what is
  // stored here.
  for (const Json& e : entries)
    if (e.is_object()) list.push_back(e);
  _game.character_updated.emit();
}

Json GateAssists::get_consumed_assists() const { return json::get_array(_game._character, "consumed_assists"); }

std::vector<std::string> GateAssists::_consumed_assist_names() const {
  std::vector<std::string> names;
  for (const Json& e : json::array_ref(_game._character, "consumed_assists"))
    if (e.is_object()) names.push_back(json::get_string(e, "name"));
  return names;
}

bool GateAssists::is_assist_consumed(std::string_view assist_name) const {
  const std::vector<std::string> names = _consumed_assist_names();
  return std::find(names.begin(), names.end(), assist_name) != names.end();
}

std::string GateAssists::assist_gate_display_name(std::string_view target) {
  for (const auto& [t, index] : GameState::ASSIST_TARGET_REALM_INDEX)
    if (t == target) return NumericModel::get_realm_name(index);
  return "";
}

// Replaces the whole entry of this target and leaves other gates' entries alone. Passing an empty
// assist list is enough to make the summary pass over the gate.
void GateAssists::sync_pending_assist_view(std::string_view target, const Json& assists, const Json& names,
                                           const Json& variants) {
  json::ensure_object(_game._character, "pending_assist_view")[std::string(target)] =
      Json{{"assists", assists}, {"names", names}, {"variants", variants}};
  _game.character_updated.emit();
}

Json GateAssists::get_pending_assist_summary() const {
  const Json* view = json::find(_game._character, "pending_assist_view");
  if (!view || !view->is_object()) return Json::object();
  // The table's order decides which gate is first, not the order of syncing; a target outside the
  // table is not found.
  for (const auto& [target_sv, index] : GameState::ASSIST_TARGET_REALM_INDEX) {
    (void)index;
    const std::string target(target_sv);
    const Json* entry = json::find(*view, target);
    if (!entry || !entry->is_object()) continue;
    const Json* assists = json::find(*entry, "assists");
    if (!assists || !assists->is_array() || assists->empty()) continue;
    const Json& name_of = json::object_ref(*entry, "names");
    Json names = Json::array();
    for (const Json& category : *assists) {
      if (!category.is_string()) continue;
      // Unnamed assists are left out of the names but still counted: three assists with one
      // unnamed give count 3 and two names.
      std::string name = json::get_string(name_of, category.get_ref<const std::string&>());
      if (!name.empty()) names.push_back(name);
    }
    const double bonus = NumericModel::get_assists_rate_bonus(*assists, _game.get_talent_rank(), target,
                                                              json::object_ref(*entry, "variants"));
    // The bonus is a double, so reaching the cap is tested with a small tolerance instead of
    // equality.
    const double cap = NumericModel::get_assist_rate_bonus_cap();
    return Json{{"target", target},
                {"gate_name", assist_gate_display_name(target)},
                {"count", static_cast<std::int64_t>(assists->size())},
                {"names", names},
                {"bonus", bonus},
                {"capped", std::abs(bonus - cap) <= 0.00001}};
  }
  return Json::object();
}

}  // namespace xianlu
