// The spirit-transformation realm's phase checks: the Dao-rule card on entry,
// the title upgrade, the companion's doom and echo, the window lines before
// the tribulation (karma echoes, farewells, omens and the condensing of the
// spirit) and the terminal cap; the realm's chain presenter and pool draw.

#include <algorithm>

#include "core/random.h"
#include "core/text.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

bool st_window_fired(const Json& fired, std::string_view id) {
  return std::any_of(fired.begin(), fired.end(), [&](const Json& f) { return f.is_string() && f == id; });
}

}  // namespace

void UpperRealmLines::_run_st_phase_checks(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 5 || _s._game.is_demon_path_active()) return;
  Json& st = state.st_state;
  auto armed = [&] { return state.chain(5).armed(); };
  if (!json::get_bool(st, "entered_st")) {
    st["entered_st"] = true;
    Json offer = _roll_daoze_choices();
    if (!offer.empty()) {
      st["daoze_done"] = true;
      st["daoze_choices"] = std::move(offer);
      st["daoze_text"] = _pick_daoze_text();
      state.chain(5).set_event(ST_DAOZE_EVENT_ID);
      return;
    }
  }
  _s.dao_titles()._maybe_dao_title_upgrade(state, "st");
  if (armed()) return;
  if (_s._tick_chain_cooldown(state.chain(5), "st")) return;
  _s.sect_lines()._roll_st_doom(state, pools);
  if (armed()) return;
  _s.sect_lines()._maybe_present_spouse_echo(state, pools, 5);
  if (armed()) return;
  // A window line armed here still lets the cap make the tribulation pending in the same pass.
  _check_st_window_lines(state, pools);
  _check_st_terminal_cap(state);
}

void UpperRealmLines::_check_st_window_lines(EventState& state, EventPool& pools) {
  Json& st = state.st_state;
  if (!json::get_string(st, "tribulation_method").empty()) return;
  const std::int64_t counter = json::get_int(st, "window_counter") + 1;
  st["window_counter"] = counter;
  if (counter < ST_WINDOW_FIRST_PASS) return;
  if (json::get_int(st, "window_next") <= 0)
    st["window_next"] = global_rng().range(ST_WINDOW_SPACING_MIN, ST_WINDOW_SPACING_MAX);
  if (counter - json::get_int(st, "window_last_fired") < json::get_int(st, "window_next")) return;

  // Both lists exist before either is held: adding a key moves the record's members.
  json::ensure_array(st, "window_fired");
  json::ensure_array(st, "window_karma_used");
  Json& fired = st["window_fired"];
  Json& karma_used = st["window_karma_used"];
  Rng& rng = global_rng();
  const std::string origin = _s._game.get_origin_id();
  const bool member = _s.sect_truth(state);
  auto draw = [&rng](const EventList& list) {
    return json::get_string(*list[rng.below(static_cast<std::uint32_t>(list.size()))], "id");
  };
  auto eligible = [&](std::string_view pool, bool openings_only) {
    EventList out;
    for (const Json* e : pools.unplayed_events(pools.pool(pool), state.played_ids, origin, "", member)) {
      const std::string id = json::get_string(*e, "id");
      if (st_window_fired(fired, id) || (openings_only && !text::ends_with(id, ".open"))) continue;
      out.push_back(e);
    }
    return out;
  };

  std::string chosen;
  if (karma_used.size() < ST_WINDOW_MAX_KARMA) {
    const EventList echoes = eligible("st_karma_echo", false);
    if (!echoes.empty()) {
      chosen = draw(echoes);
      karma_used.push_back(chosen);
    }
  }
  if (chosen.empty()) {
    std::vector<std::string_view> farewells;
    for (std::string_view id : ST_FAREWELL_OPEN_IDS)
      if (!st_window_fired(fired, id)) farewells.push_back(id);
    if (!farewells.empty()) chosen = farewells[rng.below(static_cast<std::uint32_t>(farewells.size()))];
  }
  if (chosen.empty()) {
    const EventList omens = eligible("st_omen", true);
    if (!omens.empty()) chosen = draw(omens);
  }
  for (const char* id : {ST_NINGSHEN_OPEN_ID, ST_NINGSHEN_FINAL_ID})
    if (chosen.empty() && !st_window_fired(fired, id)) chosen = id;
  if (chosen.empty()) return;
  // Kept out of played_ids: window_fired alone keeps a line from coming back.
  fired.push_back(chosen);
  st["window_last_fired"] = counter;
  st["window_next"] = 0;
  state.chain(5).set_event(chosen);
}

bool UpperRealmLines::_chain_tag_gates_met(const Json& event, const EventPool& pools) const {
  (void)pools;
  // Asked of the held tags in place: the tag list is not copied.
  const auto held = [this](const Json& t) {
    return t.is_string() && _s._game.has_tag(t.get_ref<const std::string&>());
  };
  const Json* required = json::non_empty_array(event, "requires_tags");
  const Json* any = json::non_empty_array(event, "any_tags");
  const Json* excluded = json::non_empty_array(event, "exclude_tags");
  return (!required || std::all_of(required->begin(), required->end(), held)) &&
         (!any || std::any_of(any->begin(), any->end(), held)) &&
         (!excluded || std::none_of(excluded->begin(), excluded->end(), held));
}

Json UpperRealmLines::_present_st_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = state.chain(5).event_id();
  if (id == ST_DAOHAO_UP_EVENT_ID) return _s.dao_titles()._present_dao_title_upgrade(state, "st");
  if (id == TRIBULATION_ROLL_EVENT_ID) return _present_tribulation_roll_event();
  Json daoze;
  const Json& event = id == ST_DAOZE_EVENT_ID ? (daoze = _build_daoze_event(state)) : or_empty(pools.st_event(id));
  // A vanished card, a choice with nothing to choose or failed tag gates free the
  // slot; a dropped window line stays spent.
  const bool no_option =
      json::get_text(event, "mode", "choice") == "choice" && json::array_ref(event, "choices").empty();
  if (event.empty() || no_option || !_chain_tag_gates_met(event, pools)) {
    state.chain(5).clear_event();
    return _s._restart_request(state, pools);
  }
  const std::string mode = json::get_string(event, "mode", "choice");
  // The rule card made here is handed over, not copied.
  Json result = daoze.is_null() ? _s._build_presentation(event, mode, true, state)
                                : _s._build_presentation(std::move(daoze), mode, true, state);
  _s.current_kind = "st_chain";
  if (result.contains("event") && result["event"].is_object()) result["event"]["_v19_kind"] = "st_chain";
  return result;
}

Json UpperRealmLines::_present_st_pool_event(EventState& state, EventPool& pools) {
  return _present_upper_pool_event(5, state, pools);
}

}  // namespace xianlu
