// The small checks that arm a realm's chain slot with a one-off card, as
// members of EventScheduler: the gearing and beast rolls, the demon trial with
// the pure-heart bell, the calamity and the mortal heart. None presents a card;
// the realm's chain source shows what they armed.

#include <array>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "data/possession_definitions.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/demon/demon_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Stat-chain lists of realms 0 to 5; the mortal realm has only its trials.
constexpr std::array<const char*, 6> DEMON_TRIAL_LISTS = {"mortal_demon_trial", "qi_demon_trial", "fd_demon_trial",
                                                          "gc_demon_trial",     "ys_demon_trial", "st_demon_trial"};
constexpr std::array<const char*, 6> CALAMITY_LISTS = {"qi_calamity", "qi_calamity", "fd_calamity",
                                                       "gc_calamity", "ys_calamity", "st_calamity"};
// The mortal realm shares the qi realm's heart pool and key.
constexpr std::array<const char*, 6> MORTAL_HEART_KEYS = {"qi", "qi", "fd", "gc", "ys", "st"};

constexpr const char* BELL_MUTED_HISTORY_TEXT = "怀中的清心铃轻轻一颤，响了。可那一声清音才出铃口，就沉进了体内早已盘踞的魔气里，连个回响也没留下。";
constexpr const char* BELL_RANG_HISTORY_TEXT = "怀中的清心铃无风自鸣，一声清越直透心底，将翻涌上来的心火生生压了下去。";
constexpr const char* BELL_CHIP_TEMPLATE = "心魔 −%d";

}  // namespace

void DemonLines::_set_gearing_chain(EventState& state, int realm_index, std::string_view event_id) {
  if (realm_index < 2 || realm_index > 5) return;
  state.chain(realm_index).set_event(std::string(event_id));
}

void DemonLines::_maybe_roll_gearing(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (realm < 2 || realm > 5 || state.chain(realm).armed()) return;
  static constexpr std::array<std::string_view, 6> realm_keys = {"0", "1", "2", "3", "4", "5"};
  const std::string_view key = realm_keys[static_cast<std::size_t>(realm)];
  const Json& record = json::object_ref(state.gearing_state, key);
  struct Step {
    const char* role;
    const char* flag;
  };
  static constexpr Step steps[] = {{"skill", "skill_done"}, {"choice", "choice_done"}};
  // Both steps done, as through most of a realm: nothing below would be read.
  if (json::get_bool(record, "skill_done") && json::get_bool(record, "choice_done")) return;
  std::int64_t threshold = transition_threshold(realm, _s._game.is_dao_initiated());
  const int top = static_cast<int>(NumericModel::get_realm_count()) - 1;
  if (realm == top && threshold <= 0) threshold = NumericModel::get_st_terminal_cap();
  if (threshold <= 0) return;
  const double ratio = static_cast<double>(_s._game.get_stat("cultivation")) / static_cast<double>(threshold);

  // The trigger ratios come from the contract alone: kept, and asked only
  // for a step not yet done.
  static thread_local KeptRealmNumbers<KEPT_REALMS + 1, double> ratios;
  for (const Step& step : steps) {
    if (json::get_bool(record, step.flag)) continue;
    const bool skill = &step == &steps[0];
    const double step_ratio =
        skill ? ratios.get(KEPT_REALMS, [] { return NumericModel::get_gearing_skill_ratio(); })
              : ratios.get(static_cast<std::size_t>(realm), [realm] { return NumericModel::get_gearing_choice_ratio(realm); });
    if (ratio < step_ratio) continue;
    const EventList candidates =
        pools.available_gearing(realm, step.role, state.played_ids, EventScheduler::sect_truth(state));
    // A role with nothing to offer keeps its flag and tries again on a later beat.
    if (candidates.empty()) continue;
    Json& stored = state.gearing_state[std::string(key)];
    if (!stored.is_object()) stored = Json::object();
    stored[step.flag] = true;
    const Json* picked = candidates[global_rng().below(static_cast<std::uint32_t>(candidates.size()))];
    const std::string id = json::get_string(*picked, "id");
    state.played_ids.add(id);
    _set_gearing_chain(state, realm, id);
    return;
  }
}

void DemonLines::_maybe_roll_beast(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (realm < 1 || realm > 5) return;
  Json& record = _s._realm_state_for(state, realm);
  if (json::get_bool(record, "beast_rolled") || state.chain(realm).armed()) return;
  if (state.realm_turn_count < BEAST_MIN_REALM_TURNS) return;
  const EventList candidates =
      pools.available_beast(realm, state.played_ids, _s._game.get_origin_id(), EventScheduler::sect_truth(state));
  if (candidates.empty()) return;
  // The realm's one roll is spent whether or not a beast comes.
  record["beast_rolled"] = true;
  if (global_rng().real() >= NumericModel::get_beast_appearance_rate()) return;
  const Json* picked = candidates[global_rng().below(static_cast<std::uint32_t>(candidates.size()))];
  const std::string id = json::get_string(*picked, "id");
  state.played_ids.add(id);
  state.chain(realm).set_event(id);
}

void DemonLines::_place_stat_chain_event(EventState& state, const EventPool& pools, const std::string& id) {
  int slot = 1;
  for (int realm = 5; realm >= 2; --realm)
    if (realm_event(pools, realm, id)) {
      slot = realm;
      break;
    }
  state.chain(slot).set_event(id);
  state.played_ids.add(id);
}

void DemonLines::_run_demon_trial_check(EventState& state, EventPool& pools) {
  // The trial lines come from the contract alone and the check runs several
  // times a card: they are read again only after the contract changes.
  struct TrialLines {
    std::uint64_t generation = 0;
    std::int64_t trial = 0, bell_offset = 0, false_core = 0, faint_infant = 0;
  };
  static thread_local TrialLines lines;
  if (lines.generation != NumericModel::contract_generation()) {
    lines.trial = NumericModel::get_demon_trial_threshold();
    lines.bell_offset = NumericModel::get_pure_heart_bell_threshold_offset();
    lines.false_core = NumericModel::get_false_core_demon_trial_threshold();
    lines.faint_infant = NumericModel::get_faint_infant_demon_trial_threshold();
    lines.generation = NumericModel::contract_generation();
  }
  const int realm = std::clamp(_s._game.get_realm_index(), 0, 5);
  const auto used_at = state.demon_trials_used.find(realm);
  const std::int64_t used = used_at == state.demon_trials_used.end() ? 0 : used_at->second;
  const std::int64_t bell_line = lines.trial + lines.bell_offset;
  const std::int64_t demon = _s._game.get_stat("inner_demon");
  // A realm whose trials are all unplayed may come sooner for a flawed core or infant.
  const std::int64_t base = used == 0 ? lines.trial : DEMON_TRIAL_REPEAT_THRESHOLD;
  auto threshold_for = [&](bool none_played) {
    std::int64_t threshold = base;
    if (none_played) {
      if (realm >= 3 && _s._game.has_tag("假丹之瑕")) threshold = std::min(threshold, lines.false_core);
      if (realm >= 4 && _s._game.has_tag("虚影婴成")) threshold = std::min(threshold, lines.faint_infant);
    }
    return threshold;
  };
  // Below the bell's line and the lowest threshold nothing rings and no trial
  // comes: answered before the trial lists are read, and before the flaw tags
  // where even a flawed core's or infant's line is out of reach.
  if (demon < bell_line) {
    std::int64_t floor = base;
    if (realm >= 3) floor = std::min(floor, lines.false_core);
    if (realm >= 4) floor = std::min(floor, lines.faint_infant);
    if (demon < floor || demon < threshold_for(true)) return;
  }
  if (EventScheduler::any_realm_chain_occupied(state)) return;
  const Json& primary = pools.pool(DEMON_TRIAL_LISTS[static_cast<std::size_t>(realm)]);
  // Lower realms' trials, deepest first; the qi realm and below have none.
  std::vector<const Json*> secondary;
  for (int lower = realm - 1; lower >= 1 && realm >= 2; --lower)
    secondary.push_back(&pools.pool(DEMON_TRIAL_LISTS[static_cast<std::size_t>(lower)]));

  std::size_t total = primary.size();
  std::size_t played = 0;
  auto count_played = [&](const Json& list) {
    for (const Json& e : list)
      if (state.played_ids.has(json::get_text(e, "id"))) ++played;
  };
  count_played(primary);
  for (const Json* list : secondary) {
    total += list->size();
    count_played(*list);
  }
  if (played >= total) return;

  const std::int64_t threshold = threshold_for(played == 0);

  const bool deaf = _s._game.has_tag(GameState::DEMON_STAIN_TAGS[1]) ||
                    _s._game.has_tag(GameState::DEMON_STAIN_TAGS[2]);
  const bool on_path = _s._game.is_demon_path_active();
  if (deaf && !on_path && demon >= bell_line && !_s._game.is_bell_muted_noticed() &&
      _s._game.relics().has_relic(PossessionDefinitions::PURE_HEART_BELL)) {
    _s._game.mark_bell_muted_notice();
    _s._game.add_history_entry(Json{{"age", _s._game.get_age()},
                                    {"content", BELL_MUTED_HISTORY_TEXT},
                                    {"chips", Json::array()},
                                    {"hide_year", false}});
  }
  if (!on_path && !deaf && demon >= bell_line &&
      _s._game.relics().try_consume_relic(PossessionDefinitions::PURE_HEART_BELL, BELL_TRIGGER_REASON)) {
    const std::int64_t reduction = NumericModel::get_pure_heart_bell_reduction();
    const std::int64_t lowered = std::min(demon - reduction, threshold - 1);
    _s._game.add_stat("inner_demon", lowered - demon);
    logf("EventScheduler: [bell_trigger] demon_at_trigger=%d threshold=%d reduction=%d", demon, bell_line, reduction);
    // The chip names the bell's own strength, also when the cap took more.
    _s._game.add_history_entry(Json{{"age", _s._game.get_age()},
                                    {"content", BELL_RANG_HISTORY_TEXT},
                                    {"chips", Json::array({Json{{"kind", "stat"},
                                                                {"text", tfmt(BELL_CHIP_TEMPLATE, reduction)},
                                                                {"stat", "inner_demon"},
                                                                {"delta", -reduction}}})},
                                    {"hide_year", false}});
  }

  if (_s._game.get_stat("inner_demon") < threshold) return;
  if (used >= NumericModel::get_demon_trial_max_per_realm_for(realm)) return;
  const std::string origin = _s._game.get_origin_id();
  const bool sect_joined = EventScheduler::sect_truth(state);
  std::string id;
  if (const Json* picked = pools.pick_unplayed(primary, state.played_ids, origin, sect_joined))
    id = json::get_string(*picked, "id");
  if (id.empty() && !secondary.empty()) {
    Json joined = Json::array();
    for (const Json* list : secondary)
      for (const Json& e : *list) joined.push_back(e);
    if (const Json* picked = pools.pick_unplayed(joined, state.played_ids, origin, sect_joined))
      id = json::get_string(*picked, "id");
  }
  if (id.empty()) return;
  _place_stat_chain_event(state, pools, id);
  state.demon_trials_used[realm] = used + 1;
}

void DemonLines::_run_calamity_check(EventState& state, EventPool& pools) {
  // The cheapest refusal first: every test here only reads.
  if (_s._game.get_stat("calamity") < NumericModel::get_calamity_threshold()) return;
  if (EventScheduler::any_realm_chain_occupied(state)) return;
  const int realm = std::clamp(_s._game.get_realm_index(), 0, 5);
  const Json* picked = pools.pick_unplayed(pools.pool(CALAMITY_LISTS[static_cast<std::size_t>(realm)]),
                                           state.played_ids, _s._game.get_origin_id(),
                                           EventScheduler::sect_truth(state));
  if (!picked) return;
  _place_stat_chain_event(state, pools, json::get_string(*picked, "id"));
}

void DemonLines::_run_mortal_heart_check(EventState& state, EventPool& pools) {
  // The cheapest refusals first: every test here only reads.
  if (!_s._game.is_dao_initiated() || _s._game.get_stat("mortal_heart") < NumericModel::get_mortal_heart_threshold())
    return;
  // The realm's card once shown, as through most of a realm past the line:
  // neither the tags nor the slots need be read.
  const std::string_view key = MORTAL_HEART_KEYS[static_cast<std::size_t>(std::clamp(_s._game.get_realm_index(), 0, 5))];
  if (json::get_bool(state.mortal_heart_fired, key)) return;
  if (_s._game.has_tag(RETIREE_TAG) || _s._game.has_tag("斩断尘缘")) return;
  if (EventScheduler::any_realm_chain_occupied(state)) return;
  const Json* picked = pools.pick_unplayed(pools.pool(std::string(key) + "_mortal_heart"), state.played_ids,
                                           _s._game.get_origin_id(), EventScheduler::sect_truth(state));
  if (!picked) return;
  _place_stat_chain_event(state, pools, json::get_string(*picked, "id"));
  state.mortal_heart_fired[std::string(key)] = true;
}

}  // namespace xianlu
