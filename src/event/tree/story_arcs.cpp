// Three arcs of fixed cards beside the realm pools: the heaven-chosen
// prodigy's beats and arc, the loose cultivator's lists per realm and the
// sect war of a nascent-soul sect member. The cards are realm-pool events
// found by id; the progress lives in the realm dictionaries of EventState.

#include <algorithm>
#include <span>

#include "core/random.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/tree/tree_sources.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr std::string_view HEAVEN_CHOSEN_ORIGIN = "sect_heaven_chosen";
constexpr std::string_view ARC_LOOSE_TAG = "散修";
constexpr std::string_view ARC_MAP_FRAGMENT = "残破舆图";

std::string arc_mode(const Json& event, const char* fallback) {
  const std::string mode = json::get_string(event, "mode");
  return mode.empty() ? fallback : mode;
}

// The cultivation over the nascent soul's threshold; -1 when it has none.
double arc_nascent_ratio(const GameState& game) {
  const std::int64_t threshold = transition_threshold(4, game.is_dao_initiated());
  if (threshold <= 0) return -1.0;
  return static_cast<double>(game.get_stat("cultivation")) / static_cast<double>(threshold);
}

// The contest's steps are one event: a step the cards held back more than a
// few years after the one before is not held at all, so its words ("一路连胜",
// "大比落幕的第三日") are never told years late.
constexpr std::int64_t CONTEST_STEP_YEARS = 3;
constexpr std::string_view CONTEST_STEP_AGE = "tianjiao_contest_age";

bool contest_row(std::string_view id) { return id.starts_with(EventSchedulerTables::TIANJIAO_CONTEST_PREFIX); }

// A round of the contest is due: its step's tag is held and the round neither played nor let lapse.
bool tianjiao_contest_running(const GameState& game, const EventState& state) {
  const Json& seen = json::object_ref(state.qi_state, "tianjiao_arc_state");
  for (const EventSchedulerTables::TianjiaoArcRow& row : EventSchedulerTables::TIANJIAO_ARC_IDS) {
    if (!contest_row(row.id)) continue;
    if (game.has_tag(row.require_tag) && !state.played_ids.has(row.id) && !json::get_bool(seen, row.id)) return true;
  }
  return false;
}

}  // namespace

Json TreeSources::_inj_tianjiao_beat(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 1 || _s._game.get_origin_id() != HEAVEN_CHOSEN_ORIGIN)
    return EventScheduler::no_card();
  Json beats = json::get_object(state.qi_state, "tianjiao_beat_state");
  if (json::get_int_rounded(beats, "done") >= 2) return EventScheduler::no_card();
  // The contest once opened runs its rounds on the next cards: the second beat waits.
  if (tianjiao_contest_running(_s._game, state)) return EventScheduler::no_card();
  for (std::string_view id : QI_TIANJIAO_BEAT_IDS) {
    if (json::get_bool(beats, id)) continue;
    const Json event =
        id == QI_TIANJIAO_BEAT_IDS[0]
            ? _s.origin_beats()._pick_beat_variant(id, _s.origin_beats().beat_finder(pools, "qi"), state.played_ids)
            : pools.find_qi_event_by_id(id);
    if (event.empty() || state.played_ids.has(id)) continue;
    beats[std::string(id)] = true;
    const std::int64_t done = json::get_int_rounded(beats, "done") + 1;
    beats["done"] = done;
    state.qi_state["tianjiao_beat_state"] = beats;
    state.played_ids.add(std::string(id));
    if (done == 1) _s._game.relics().queue_reveal_once("mech_tianjiao", "mechanism");
    if (contest_row(id)) state.qi_state[std::string(CONTEST_STEP_AGE)] = _s._game.get_age();
    const std::string mode = arc_mode(event, "silent");
    _s.current_kind = mode;
    return _s._build_presentation(event, mode, true, state);
  }
  return EventScheduler::no_card();
}

Json TreeSources::_inj_tianjiao_arc(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._life_active() || _s._game.get_origin_id() != HEAVEN_CHOSEN_ORIGIN || realm < 1 || realm > 4)
    return EventScheduler::no_card();
  Json& dict = *state.realm_state(realm);
  Json seen = json::get_object(dict, "tianjiao_arc_state");
  Json answer = Json::object();
  for (const TianjiaoArcRow& row : TIANJIAO_ARC_IDS) {
    if (row.realm != realm || json::get_bool(seen, row.id)) continue;
    if (state.played_ids.has(row.id)) {
      seen[std::string(row.id)] = true;
      continue;
    }
    // A row waiting for its tag comes later in the realm once the tag is held.
    if (!row.require_tag.empty() && !_s._game.has_tag(row.require_tag)) continue;
    const bool step = contest_row(row.id);
    if (step && json::has(dict, CONTEST_STEP_AGE) &&
        _s._game.get_age() - json::get_int(dict, CONTEST_STEP_AGE) > CONTEST_STEP_YEARS) {
      seen[std::string(row.id)] = true;
      continue;
    }
    const Json event = find_realm_event_by_id(pools, realm, row.id);
    if (event.empty()) continue;
    seen[std::string(row.id)] = true;
    // A fact the life took on since closes the card for good (the old line's mantle after a move to a great sect).
    if (!EventPool::matches_exclude_tags(event, _s._game.get_tags())) continue;
    state.played_ids.add(std::string(row.id));
    if (step) dict[std::string(CONTEST_STEP_AGE)] = _s._game.get_age();
    const std::string mode = arc_mode(event, "silent");
    _s.current_kind = mode;
    answer = _s._build_presentation(event, mode, true, state);
    break;
  }
  dict["tianjiao_arc_state"] = seen;
  return answer;
}

double TreeSources::_sanxiu_fd_open_rate() const {
  double rate = NumericModel::get_sanxiu_arc_open_rate();
  if (_s._game.has_possession_named(ARC_MAP_FRAGMENT)) rate += NumericModel::get_sanxiu_map_open_rate_bonus();
  return std::clamp(rate, 0.0, 1.0);
}

bool TreeSources::_sanxiu_open_gate(const EventState& state, int realm) const {
  const auto opened_in = [](const Json& dict) { return json::get_bool(json::object_ref(dict, "sanxiu_state"), "opened"); };
  switch (realm) {
    case 1: return true;
    case 2:
      return opened_in(state.qi_state) || _s._game.has_tag("小有凶名") ||
             json::get_bool(state.qi_state, "sanxiu_fallback_granted");
    case 3: return opened_in(state.qi_state) || opened_in(state.fd_state) || _s._game.has_tag("小有凶名");
    case 4: {
      if (!_s._game.has_tag("凶名赫赫")) return false;
      const double ratio = arc_nascent_ratio(_s._game);
      return ratio < 0.0 || ratio >= NumericModel::get_sanxiu_siege_trigger_ratio();
    }
    default: return false;
  }
}

Json TreeSources::_walk_arc_list(EventState& state, EventPool& pools, Json& arc, int realm,
                                 std::span<const ArcRow> rows, std::string_view kind) {
  std::int64_t idx = std::max<std::int64_t>(0, json::get_int_rounded(arc, "next_idx"));
  Json answer = Json::object();
  for (; idx < static_cast<std::int64_t>(rows.size()); ++idx) {
    const ArcRow& row = rows[static_cast<std::size_t>(idx)];
    // Played, tag missing or no card: passed over for good.
    if (state.played_ids.has(row.id)) continue;
    if (!row.require_tag.empty() && !_s._game.has_tag(row.require_tag)) continue;
    const Json& event = or_empty(realm_event(pools, realm, row.id));
    if (event.empty()) continue;
    arc["last_turn"] = state.realm_turn_count;
    state.played_ids.add(std::string(row.id));
    answer = _s.origin_beats()._present_herb_event(event, state, kind);
    ++idx;
    break;
  }
  arc["next_idx"] = idx;
  return answer;
}

Json TreeSources::_inj_sanxiu_arc(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._life_active() || realm < 1 || realm > 4 || !_s._game.has_tag(ARC_LOOSE_TAG))
    return EventScheduler::no_card();
  Json& dict = *state.realm_state(realm);
  auto waits = [&state](const Json& record) {
    if (!json::get_bool(record, "opened") || state.realm_turn_count < 2) return true;
    const std::int64_t spacing = std::max<std::int64_t>(1, NumericModel::get_sanxiu_arc_spacing_turns());
    return state.realm_turn_count - json::get_int_rounded(record, "last_turn", -(spacing + 1)) < spacing;
  };
  // Most cards an opened arc waits on its spacing: asked of the record in
  // place, which is copied only for a card that may come.
  if (const Json& held = json::object_ref(dict, "sanxiu_state"); json::get_bool(held, "open_rolled") && waits(held))
    return EventScheduler::no_card();
  Json arc = json::get_object(dict, "sanxiu_state");
  if (!json::get_bool(arc, "open_rolled")) {
    if (!_sanxiu_open_gate(state, realm)) return EventScheduler::no_card();
    const double rate = realm == 2 ? _sanxiu_fd_open_rate() : NumericModel::get_sanxiu_arc_open_rate();
    arc["open_rolled"] = true;
    arc["opened"] = global_rng().real() < rate;
    dict["sanxiu_state"] = arc;
  }
  if (waits(arc)) return EventScheduler::no_card();
  static constexpr std::array<std::span<const ArcRow>, 4> lists = {SANXIU_QI_ARC_IDS, SANXIU_FD_ARC_IDS,
                                                                  SANXIU_GC_ARC_IDS, SANXIU_YS_ARC_IDS};
  Json answer = _walk_arc_list(state, pools, arc, realm, lists[static_cast<std::size_t>(realm - 1)], "sanxiu_arc");
  dict["sanxiu_state"] = arc;
  return answer;
}

Json TreeSources::_inj_sect_war_arc(EventState& state, EventPool& pools) {
  if (!_s._life_active() || _s._game.get_realm_index() != 4 || _s._game.has_tag(ARC_LOOSE_TAG) ||
      !json::get_bool(state.qi_state, "sect_joined"))
    return EventScheduler::no_card();
  if (std::none_of(SECT_WAR_ENLIST_TAGS.begin(), SECT_WAR_ENLIST_TAGS.end(),
                   [&](std::string_view t) { return _s._game.has_tag(t); }))
    return EventScheduler::no_card();
  Json arc = json::get_object(state.ys_state, "sect_war_state");
  if (!json::get_bool(arc, "open_rolled")) {
    const double ratio = arc_nascent_ratio(_s._game);
    if (ratio >= 0.0 && ratio < NumericModel::get_sect_war_trigger_ratio()) return EventScheduler::no_card();
    const double rate = _s._game.has_tag("先见之明") ? NumericModel::get_sect_war_foresight_rate()
                                                     : NumericModel::get_sect_war_open_rate();
    arc["open_rolled"] = true;
    arc["opened"] = global_rng().real() < rate;
    state.ys_state["sect_war_state"] = arc;
  }
  if (!json::get_bool(arc, "opened")) return EventScheduler::no_card();
  const std::int64_t spacing = std::max<std::int64_t>(1, NumericModel::get_sect_war_spacing_turns());
  const std::int64_t last = json::get_int_rounded(arc, "last_turn", -(spacing + 1));
  if (state.realm_turn_count - last < spacing) return EventScheduler::no_card();
  // Both lists share one position: a member who changes sides goes on at the next row.
  const std::span<const ArcRow> rows = _s._game.has_tag(GameState::DEMONIC_SECT_TAG)
                                           ? std::span<const ArcRow>(SECT_WAR_ARC_DEMONIC)
                                           : std::span<const ArcRow>(SECT_WAR_ARC_RIGHTEOUS);
  Json answer = _walk_arc_list(state, pools, arc, 4, rows, "sect_war_arc");
  state.ys_state["sect_war_state"] = arc;
  return answer;
}

}  // namespace xianlu
