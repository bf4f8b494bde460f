// The sect line of the qi realm: the origin's enrolment, the first and second
// sect rolls, the three-sect card and the second offer to a refuser; the
// entry-card routing the settlement shares; and the six rows that show the
// sect pool cards owed after milestones of the sect line.

#include <algorithm>
#include <set>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "data/rarity_table.h"
#include "data/sect_name_generator.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/sect_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

void store_sect_pick(Json& qi, const Json& pick) {
  qi["sect_name"] = json::get_string(pick, "sect_name");
  qi["skill_name"] = json::get_string(pick, "skill_name");
  qi["skill_rarity"] = json::get_string(pick, "skill_rarity", "white");
  if (json::get_text(qi, "skill_rarity").empty()) qi["skill_rarity"] = "white";
  qi["sect_tier"] = json::get_string(pick, "sect_tier");
}

void mark_generic_entries_played(EventState& state, std::string_view keep = "") {
  for (std::string_view id : EventScheduler::SECT_ENTRY_GENERIC_IDS)
    if (id != keep) state.played_ids.add(std::string(id));
}

bool origin_is_sect_member(std::string_view origin_id) {
  return json::get_text(OriginDefinitions::get_initial_sect_affiliation(origin_id), "state") == "member";
}

std::int64_t sect_realm_threshold(const GameState& game) {
  return transition_threshold(1, game.is_dao_initiated());
}

}  // namespace

// --- routing and small rules

std::string SectLines::resolve_sect_entry_event_id(std::string_view talent_id, std::string_view origin_id) {
  if (origin_is_sect_member(origin_id)) return SECT_ENTRY_EVENT_ID_TIANJIAO;
  if (talent_id == "xulinggen") return "event:v19.qi.sect.entry.void";
  if (talent_id == "xuanlinggen") return "event:v19.qi.sect.entry.mystic";
  if (talent_id == "tianlinggen") return "event:v19.qi.sect.entry.heaven";
  if (talent_id == "yilinggen") return SECT_ENTRY_EVENT_ID_MUTANT;
  if (talent_id == "danlinggen") return "event:v19.qi.sect.entry.pure";
  return SECT_ENTRY_EVENT_ID;
}

std::string SectLines::_sect_entry_event_id() const {
  return resolve_sect_entry_event_id(_s._game.get_talent_id(), _s._game.get_origin_id());
}

std::string SectLines::_clamp_rarity_to_policy(std::string_view rarity, const Json& policy) {
  if (!policy.is_object() || !json::has(policy, "rarity_floor") || !json::has(policy, "rarity_ceiling"))
    return std::string(rarity);
  // Off the ladder a rarity counts as its lowest rung.
  auto rank_of = [](std::string_view r) {
    const auto& ladder = RarityTable::RARITIES;
    const auto it = std::find(ladder.begin(), ladder.end(), r);
    return it == ladder.end() ? 0 : static_cast<int>(it - ladder.begin());
  };
  const int a = rank_of(json::get_string(policy, "rarity_floor"));
  const int b = rank_of(json::get_string(policy, "rarity_ceiling"));
  const int rank = std::clamp(rank_of(rarity), std::min(a, b), std::max(a, b));
  return std::string(RarityTable::RARITIES[static_cast<std::size_t>(rank)]);
}

std::string SectLines::_fd_sect_appointment_head(std::string_view sect_tier) {
  for (const auto& [tier, id] : FD_SECT_APPOINTMENT_HEAD_BY_TIER)
    if (tier == sect_tier) return std::string(id);
  return FD_SECT_APPOINTMENT_HEAD_DEFAULT;
}

bool SectLines::_sect_trio_eligible() const {
  return RarityTable::rarity_rank(_s._game.get_origin_rarity()) >= 2 &&
         RarityTable::rarity_rank(_s._game.get_talent_rarity()) >= 2;
}

Json SectLines::_sect_tier_weights() const {
  return NumericModel::get_sect_tier_pick_weights(_s._game.get_table_rank(), _s._game.get_origin_id());
}

Json SectLines::_sect_type_affinity() const { return NumericModel::get_sect_type_affinity(_s._game.get_talent_tag()); }

double SectLines::_sect_alignment_affinity() const { return NumericModel::get_sect_alignment_affinity(); }

Json SectLines::_pick_sect_for_character(std::string_view exclude_name,
                                         const std::vector<std::string>& exclude_names) const {
  return SectNameGenerator::generate_sect(_s._game.get_table_rank(), exclude_name, _sect_tier_weights(), exclude_names,
                                          _sect_type_affinity(), _sect_alignment_affinity())
      .to_json();
}

// --- the sect steps

void SectLines::_prepare_sect_direct_affiliation(EventState& state) {
  Json& qi = state.qi_state;
  if (json::get_bool(qi, "sect_roll_done") || json::get_bool(qi, "sect_joined")) return;
  if (!origin_is_sect_member(_s._game.get_origin_id())) return;
  qi["sect_roll_done"] = true;
  qi["sect_joined"] = true;
  qi["sect_direct_affiliated"] = true;
  const std::string entry = _sect_entry_event_id();
  state.chain(1).set_event(entry);
  state.played_ids.add(entry);
  mark_generic_entries_played(state, entry);
  const Json pick = _pick_sect_for_character();
  store_sect_pick(qi, pick);
  qi["skill_rarity"] = _clamp_rarity_to_policy(json::get_string(qi, "skill_rarity"),
                                               OriginDefinitions::get_initial_skill_policy(_s._game.get_origin_id()));
}

void SectLines::_roll_sect_entry(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  if (json::get_bool(qi, "sect_roll_done") || json::get_bool(qi, "sect_joined")) return;
  qi["sect_roll_done"] = true;
  Rng& rng = global_rng();
  if (rng.real() >= NumericModel::get_sect_entry_probability(_s._game.get_stat("fortune"))) return;
  if (_sect_trio_eligible() && rng.real() < NumericModel::get_sect_trio_chance() && _prepare_sect_trio(state, pools))
    return;
  const Json* opening = pools.pick_unplayed(pools.pool("qi_sect_open"), state.played_ids, _s._game.get_origin_id(),
                                            EventScheduler::sect_truth(state));
  if (opening) _prepare_sect_open(*opening, state);
}

void SectLines::_prepare_sect_open(const Json& opening, EventState& state) {
  const std::string id = json::get_string(opening, "id");
  state.chain(1).set_event(id);
  state.played_ids.add(id);
  store_sect_pick(state.qi_state, _pick_sect_for_character());
}

Json SectLines::_roll_sect_trio_candidates(const Json& weights, const Json& affinity) {
  Json out = Json::array();
  std::vector<std::string> taken;
  const double align = _sect_alignment_affinity();
  for (int i = 0; i < 3; ++i) {
    auto draw = [&] {
      return SectNameGenerator::generate_sect(_s._game.get_table_rank(), "", weights, taken, affinity, align).to_json();
    };
    Json pick = draw();
    for (int retry = 0; retry < 3 && std::find(taken.begin(), taken.end(), json::get_string(pick, "sect_name")) !=
                                         taken.end();
         ++retry)
      pick = draw();
    taken.push_back(json::get_string(pick, "sect_name"));
    out.push_back(std::move(pick));
  }
  return out;
}

int SectLines::_trio_tier_distinct(const Json& candidates) {
  std::set<std::string> tiers;
  if (candidates.is_array())
    for (const Json& c : candidates) tiers.insert(json::get_string(c, "sect_tier"));
  return static_cast<int>(tiers.size());
}

bool SectLines::_prepare_sect_trio(EventState& state, EventPool& pools) {
  if (!pools.qi_event(SECT_TRIO_EVENT_ID)) return false;
  const Json weights = _sect_tier_weights();
  const Json affinity = _sect_type_affinity();
  Json candidates = _roll_sect_trio_candidates(weights, affinity);
  for (int round = 0; _trio_tier_distinct(candidates) < 2 && round < SECT_TRIO_MAX_GUARD_ROUNDS; ++round)
    candidates = _roll_sect_trio_candidates(weights, affinity);
  Json& qi = state.qi_state;
  Json names = Json::array();
  for (const Json& c : candidates) names.push_back(json::get_string(c, "sect_name"));
  qi["sect_trio_candidates"] = candidates;
  state.chain(1).set_event(SECT_TRIO_EVENT_ID);
  state.played_ids.add(SECT_TRIO_EVENT_ID);
  qi["offered_sect_names"] = std::move(names);
  store_sect_pick(qi, candidates.at(0));
  return true;
}

void SectLines::_roll_sect_second_chance(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  if (json::get_bool(qi, "sect_joined") || json::get_bool(qi, "sect_second_roll_done") ||
      json::get_bool(qi, "sect_declined"))
    return;
  const std::int64_t threshold = sect_realm_threshold(_s._game);
  if (threshold <= 0) return;
  const auto need = static_cast<std::int64_t>(static_cast<double>(threshold) * NumericModel::get_sect_second_roll_ratio());
  if (_s._game.get_stat("cultivation") < need) return;
  qi["sect_second_roll_done"] = true;
  if (global_rng().real() >= NumericModel::get_sect_entry_probability(_s._game.get_stat("fortune"))) return;
  const Json* opening = pools.pick_unplayed(pools.pool("qi_sect_open"), state.played_ids, _s._game.get_origin_id(),
                                            EventScheduler::sect_truth(state));
  if (opening) _prepare_sect_open(*opening, state);
}

void SectLines::_offer_sect_second_chance(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  if (!json::get_bool(qi, "sect_declined") || json::get_bool(qi, "sect_joined")) return;
  if (json::get_bool(qi, "sect_second_offer_done")) return;
  const std::int64_t threshold = sect_realm_threshold(_s._game);
  if (threshold <= 0) return;
  const auto need =
      static_cast<std::int64_t>(static_cast<double>(threshold) * NumericModel::get_sect_second_chance_ratio());
  if (_s._game.get_stat("cultivation") < need) return;
  qi["sect_second_offer_done"] = true;
  if (!pools.qi_event(SECT_SECOND_CHANCE_EVENT_ID)) return;
  state.chain(1).set_event(SECT_SECOND_CHANCE_EVENT_ID);
  state.played_ids.add(SECT_SECOND_CHANCE_EVENT_ID);
  const std::string refused = json::get_string(qi, "sect_name");
  if (refused.empty()) return;
  const std::vector<std::string> offered = json::string_list(json::array_ref(qi, "offered_sect_names"));
  store_sect_pick(qi, _pick_sect_for_character(refused, offered));
}

// --- the trio card's names

std::string SectLines::_apply_trio_placeholders(const std::string& text,
                                                const std::vector<std::pair<std::string, std::string>>& replacements) {
  std::string out = text;
  for (const auto& [token, value] : replacements) {
    if (token.empty()) continue;
    for (std::size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
      out.replace(at, token.size(), value);
  }
  return out;
}

Json SectLines::_inject_sect_trio_names(const Json& event, const Json& qi_state) {
  Json out = event;
  const Json& candidates = json::array_ref(qi_state, "sect_trio_candidates");
  std::vector<std::pair<std::string, std::string>> repl;
  const std::size_t n = std::min<std::size_t>(3, candidates.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = json::get_string(candidates[i], "sect_name");
    const std::string pos = std::to_string(i + 1);
    repl.emplace_back("{sect_name_" + pos + "}", name);
    repl.emplace_back("{sect_align_word_" + pos + "}",
                      SectNameGenerator::get_sect_alignment(name) == "demonic" ? "魔道" : "正道");
  }
  if (repl.empty() || !out.is_object()) return out;
  for (const char* key : {"title", "text"})
    if (Json* v = out.contains(key) ? &out[key] : nullptr; v && v->is_string())
      *v = _apply_trio_placeholders(v->get<std::string>(), repl);
  if (out.contains("choices") && out["choices"].is_array())
    for (Json& choice : out["choices"]) {
      if (!choice.is_object()) continue;
      for (const char* key : {"text", "result_text"})
        if (choice.contains(key) && choice[key].is_string())
          choice[key] = _apply_trio_placeholders(choice[key].get<std::string>(), repl);
    }
  return out;
}

// --- rows 26 to 31

namespace {

bool sect_pending_has_cards(const EventPool& pools, const Json& pool, const EventState& state,
                            const GameState& game, bool need_membership) {
  if (need_membership && !EventScheduler::sect_truth(state)) return false;
  return pools.has_unplayed(pool, state.played_ids, game.get_origin_id(), json::get_text(state.qi_state, "sect_tier"),
                            EventScheduler::sect_truth(state));
}

}  // namespace

Json SectLines::_inj_sect_first_pending(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 1 || json::get_int(state.qi_state, "sect_first_pending") <= 0)
    return EventScheduler::no_card();
  const Json& pool = pools.pool("qi_sect");
  if (!sect_pending_has_cards(pools, pool, state, _s._game, true)) return EventScheduler::no_card();
  state.qi_state["sect_first_pending"] = json::get_int(state.qi_state, "sect_first_pending") - 1;
  return _s._present_pool_event(pool, "qi", true, state, pools);
}

Json SectLines::_inj_fd_sect_ceremony_pending(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 2) return EventScheduler::no_card();
  Json& fd = state.fd_state;
  if (json::get_int(fd, "sect_ceremony_pending") <= 0) return EventScheduler::no_card();
  // A disciple sworn to quiet study turns the ceremony down.
  if (_s._game.has_tag("清修弟子")) {
    fd["sect_ceremony_pending"] = 0;
    fd["sect_refuse_pending"] = 2;
    return EventScheduler::no_card();
  }
  const Json& pool = pools.pool("fd_sect_ceremony");
  if (!sect_pending_has_cards(pools, pool, state, _s._game, true)) return EventScheduler::no_card();
  fd["sect_ceremony_pending"] = json::get_int(fd, "sect_ceremony_pending") - 1;
  return _s._present_pool_event(pool, "fd", true, state, pools);
}

Json SectLines::_inj_fd_sect_refuse_pending(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  if (_s._game.get_realm_index() != 2 || json::get_int(fd, "sect_refuse_pending") <= 0 || !_s._game.has_tag("清修弟子"))
    return EventScheduler::no_card();
  const Json& pool = pools.pool("fd_sect_refuse");
  if (!sect_pending_has_cards(pools, pool, state, _s._game, false)) return EventScheduler::no_card();
  fd["sect_refuse_pending"] = json::get_int(fd, "sect_refuse_pending") - 1;
  return _s._present_pool_event(pool, "fd", true, state, pools);
}

Json SectLines::_inj_fd_sect_role_pending(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  if (_s._game.get_realm_index() != 2 || json::get_int(fd, "sect_role_pending") <= 0 || _s._game.has_tag("清修弟子"))
    return EventScheduler::no_card();
  const Json& pool = pools.pool("fd_sect_role");
  if (!sect_pending_has_cards(pools, pool, state, _s._game, true)) return EventScheduler::no_card();
  fd["sect_role_pending"] = json::get_int(fd, "sect_role_pending") - 1;
  return _s._present_pool_event(pool, "fd", true, state, pools);
}

Json SectLines::_inj_gc_sect_poach_pending(EventState& state, EventPool& pools) {
  Json& gc = state.gc_state;
  if (json::get_int(gc, "poach_pending") <= 0) return EventScheduler::no_card();
  gc["poach_pending"] = 0;
  const Json& event = or_empty(pools.gc_event(GC_SECT_POACH_OPEN_ID));
  if (event.empty() || state.played_ids.has(GC_SECT_POACH_OPEN_ID)) return EventScheduler::no_card();
  state.played_ids.add(GC_SECT_POACH_OPEN_ID);
  const std::string mode = json::get_string(event, "mode", "choice");
  _s.current_kind = mode;
  _s.current_event = event;
  return _s._build_presentation(event, mode, true, state);
}

Json SectLines::_inj_gc_sect_ceremony_pending(EventState& state, EventPool& pools) {
  Json& gc = state.gc_state;
  if (_s._game.get_realm_index() != 3 || json::get_int(gc, "sect_ceremony_pending") <= 0)
    return EventScheduler::no_card();
  const Json& pool = pools.pool("gc_sect_ceremony");
  if (!sect_pending_has_cards(pools, pool, state, _s._game, true)) return EventScheduler::no_card();
  gc["sect_ceremony_pending"] = json::get_int(gc, "sect_ceremony_pending") - 1;
  return _s._present_pool_event(pool, "gc", true, state, pools);
}

}  // namespace xianlu
