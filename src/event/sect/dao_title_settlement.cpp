// The Dao-title changes the chain cards settle: the golden-core pick, the
// demon title that replaces the old name at the top of the demon path, and
// the ladder rung the two top realms raise a title by.

#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/dao_titles.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// The offered title behind a card's option. The card builders skip entries
// that are not records, so the option index counts records only; a refusal
// or a missing entry gives null.
const Json* dao_title_offer_entry(const Json& offer, std::int64_t choice_index) {
  if (choice_index < 0) return nullptr;
  std::int64_t index = 0;
  for (const Json& entry : offer) {
    if (!entry.is_object()) continue;
    if (index++ == choice_index) return &entry;
  }
  return nullptr;
}

}  // namespace

void EventSettlement::_apply_first_dao_title(std::int64_t choice_index, const EventState& state) {
  const Json* entry = dao_title_offer_entry(json::array_ref(state.gc_state, "dao_hao_choices"), choice_index);
  if (!entry) return;
  std::string category = json::get_string(*entry, "category");
  if (category.empty()) category = json::get_string(*entry, "tag");
  _game.set_dao_title(json::get_string(*entry, "name"), category, json::get_string(*entry, "stem"),
                      json::get_string(*entry, "suffix"));
}

void EventSettlement::_apply_demon_title(std::int64_t choice_index, bool passed, EventState& state,
                                         const EventScheduler& scheduler) {
  state.st_state["demon_title_pending"] = false;
  if (!passed) return;
  const Json* entry = dao_title_offer_entry(json::array_ref(state.st_state, "demon_title_choices"), choice_index);
  if (!entry) return;
  const std::string old_name = _game.get_dao_title_name();
  std::string category = json::get_string(*entry, "category");
  if (category.empty()) category = "demon";
  _game.set_dao_title(json::get_string(*entry, "name"), category, json::get_string(*entry, "stem"),
                      json::get_string(*entry, "suffix"));
  _game.add_history_entry(Json{{"age", _game.get_age()},
                               {"content", DEMON_TITLE_HISTORY_TEXT},
                               {"chips", scheduler.dao_titles().demon_title_switch_chips(*entry, old_name)},
                               {"hide_year", false},
                               {"card_owned", true}});
}

void EventSettlement::_apply_dao_title_upgrade(const Json& realm_state, const EventScheduler& scheduler) {
  const Json& upgrade = json::object_ref(realm_state, "daohao_up");
  if (upgrade.empty()) return;
  _game.set_dao_title(json::get_string(upgrade, "new_name"), json::get_string(upgrade, "category"),
                      json::get_string(upgrade, "stem"), json::get_string(upgrade, "new_suffix"));
  _game.add_history_entry(Json{{"age", _game.get_age()},
                               {"content", DAO_TITLE_UPGRADE_HISTORY_TEXT},
                               {"chips", scheduler.dao_titles().dao_title_upgrade_chips(upgrade)},
                               {"hide_year", false},
                               {"card_owned", true}});
}

}  // namespace xianlu
