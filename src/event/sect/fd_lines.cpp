// The foundation realm of the scheduler: its weighted pool draw, the chain
// presenter of its slot, and the phase checks that arm the slot (the last
// stand, the sect appointment, the Dao companion, the golden-core assist
// milestones and the nine story lines). Also the sect steps of the qi checks.

#include <algorithm>
#include <deque>

#include "core/random.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/realm_lookup.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/sect_lines.h"
#include "event/story_reading.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

std::int64_t fd_core_threshold(const GameState& game) {
  return transition_threshold(2, game.is_dao_initiated());
}

std::int64_t fd_share_of(std::int64_t threshold, double ratio) {
  return static_cast<std::int64_t>(static_cast<double>(threshold) * ratio);
}

}  // namespace

void SectLines::_run_qi_sect_steps(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 1) return;
  auto slot_free = [&] { return !state.chain(1).armed(); };
  if (!slot_free()) return;
  _prepare_sect_direct_affiliation(state);
  if (slot_free()) _roll_sect_entry(state, pools);
  if (slot_free()) _roll_sect_second_chance(state, pools);
  if (slot_free()) _offer_sect_second_chance(state, pools);
}

namespace {

// A foundation line's rules as the checks read them on every card: the tags
// that close it, its milestones (numbers of the list, in order, with their
// record keys) and how many openings it may take. They come from the contract
// alone, so each line's are made once and again only after the contract changes.
struct FdLineRule {
  struct Milestone {
    double fraction;
    const std::string* key;
  };
  std::vector<std::string> forbid_tags;
  std::vector<Milestone> milestones;
  std::size_t max_openings = 0;

  bool forbidden_for(const GameState& game) const {
    return std::any_of(forbid_tags.begin(), forbid_tags.end(), [&](const std::string& t) { return game.has_tag(t); });
  }
};

FdLineRule make_fd_line_rule(std::string_view line) {
  const Json params = NumericModel::get_fd_opening_params(line);
  FdLineRule rule;
  for (const Json& tag : json::array_ref(params, "forbid_tags"))
    if (tag.is_string()) rule.forbid_tags.push_back(tag.get<std::string>());
  for (const Json& listed : json::array_ref(params, "milestones")) {
    if (!listed.is_number()) continue;
    const double m = json::to_real(listed);
    rule.milestones.push_back({m, &milestone_key(m)});
  }
  rule.max_openings = static_cast<std::size_t>(
      json::get_int(params, "max_openings", static_cast<std::int64_t>(rule.milestones.size())));
  return rule;
}

// Any lane's rules, the home lines' and every other lane a chain card names.
const FdLineRule& fd_line_rule(std::string_view line) {
  struct Kept {
    std::string line;
    std::uint64_t generation;
    FdLineRule rule;
  };
  // A deque: a rule handed out stays where it is while other lanes join.
  static thread_local std::deque<Kept> kept;
  const std::uint64_t generation = NumericModel::contract_generation();
  for (Kept& k : kept) {
    if (k.line != line) continue;
    if (k.generation != generation) {
      k.rule = make_fd_line_rule(line);
      k.generation = generation;
    }
    return k.rule;
  }
  kept.push_back({std::string(line), generation, make_fd_line_rule(line)});
  return kept.back().rule;
}

// The core chain's milestones with their record keys, kept as the lines' rules are.
const std::vector<FdLineRule::Milestone>& core_chain_milestones() {
  static thread_local std::uint64_t generation = 0;
  static thread_local std::vector<FdLineRule::Milestone> kept;
  if (generation != NumericModel::contract_generation()) {
    kept.clear();
    for (double m : NumericModel::get_core_chain_milestones()) kept.push_back({m, &milestone_key(m)});
    generation = NumericModel::contract_generation();
  }
  return kept;
}

}  // namespace

bool SectLines::_lane_forbidden_now(std::string_view lane) const {
  if (lane.empty()) return false;
  // A life that carried its tablets out, was struck off, cut its ties or outlived its clan has no clan line to walk.
  const auto holds = [this](std::string_view t) { return _s._game.has_tag(t); };
  if (lane == "clan" && (std::any_of(STORY_CLAN_LEFT_TAGS.begin(), STORY_CLAN_LEFT_TAGS.end(), holds) ||
                         std::any_of(STORY_CLAN_GONE_TAGS.begin(), STORY_CLAN_GONE_TAGS.end(), holds)))
    return true;
  return fd_line_rule(lane).forbidden_for(_s._game);
}

// --- pool draw

Json SectLines::_present_fd_pool_event(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  state.chain(2).set_cooldown(false);
  state.chain(2).set_cooldown_beats(0);
  const std::string origin = _s._game.get_origin_id();
  const bool member = EventScheduler::sect_truth(state);
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  // The foundation talent beat comes once, the grit beats first.
  const EventList talents = pools.talent_events_for_stage("foundation", state.played_ids, origin, member);
  Json& beat_state = member_object(fd, "talent_beat_state");
  if (!talents.empty() && !json::get_bool(beat_state, "foundation")) {
    beat_state["foundation"] = true;
    EventList grit;
    for (const Json* e : talents)
      if (json::get_text(*e, "id").rfind(FD_GRIT_TALENT_PREFIX, 0) == 0) grit.push_back(e);
    return _s._present_pool_event(grit.empty() ? talents : grit, "fd", true, state, pools);
  }
  const bool sect_lines_open = member && !_s._game.has_tag("清修弟子");
  if (sect_lines_open && json::get_int(fd, "sect_role_pending") > 0) {
    const EventList role = pools.unplayed_events(pools.pool("fd_sect_role"), state.played_ids, origin, tier, member);
    if (!role.empty()) {
      fd["sect_role_pending"] = json::get_int(fd, "sect_role_pending") - 1;
      return _s._present_pool_event(role, "fd", true, state, pools);
    }
  }
  UpperRealmLines& upper = _s.upper_realms();
  using WeightedList = UpperRealmLines::WeightedList;
  std::vector<WeightedList> lists;
  lists.push_back(upper._regular_list(pools.pool("fd_regular"), talents, tier, state, pools));
  const auto lane = [&](std::string_view name, std::string_view weight) {
    return upper._lane_list(pools.pool(name), NumericModel::get_fd_pool_weight(weight), tier, state, pools);
  };
  if (sect_lines_open) {
    lists.push_back(lane("fd_sect_role", "sect_role"));
    lists.push_back(lane("fd_sect", "fd_sect"));
  }
  lists.push_back(lane("fd_abode", member ? "abode" : "abode_sanxiu"));
  // A life that made peace with its years takes no desperate road to the core.
  if (json::get_bool(fd, "fd_last_stand_prompted") && !_s._game.has_tag(FATE_ACCEPTED_TAG))
    lists.push_back(lane("fd_last_stand", "fd_last_stand"));
  return upper._present_weighted_lists(lists, "fd", state, pools);
}

// --- chain presenter

Json SectLines::_present_fd_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = state.chain(2).event_id();
  const Json& event = or_empty(pools.fd_event(id));
  if (event.empty() || _lane_forbidden_now(json::get_text(event, "lane"))) {
    state.chain(2).clear_event();
    return _s._restart_request(state, pools);
  }
  if (json::get_text(event, "lane") == "core_assist") return _s._present_assist_ceremony(event, "fd_chain");
  _s.current_kind = "fd_chain";
  if (id == FD_TIANJIAO_FAME_OPEN_ID && !_s._game.has_tag("盛名")) _s._game.add_tag("盛名", "ming");
  // The builder answers the whole presentation; the card is its `event`.
  Json result = _s._build_presentation(event, json::get_string(event, "mode", "choice"), true, state);
  result["event"]["_v19_kind"] = "fd_chain";
  return result;
}

// --- phase checks

void SectLines::_run_fd_phase_checks(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 2) return;
  Json& fd = state.fd_state;
  if (EventScheduler::_tick_chain_cooldown(state.chain(2), "fd")) return;
  _s.road_lines()._grant_de_facto_sanxiu_on_exit(state);
  auto armed = [&] { return state.chain(2).armed(); };
  // An appointment waiting in the slot holds the spouse roll back to a later check.
  if (armed()) return;
  _check_fd_last_stand(state);
  if (armed()) return;
  if (!json::get_bool(fd, "entered_fd")) {
    fd["entered_fd"] = true;
    if (EventScheduler::sect_truth(state)) {
      fd["sect_role_pending"] = 2;
      fd["sect_ceremony_pending"] = 1;
      const std::string head = _fd_sect_appointment_head(json::get_string(state.qi_state, "sect_tier"));
      state.chain(2).set_event(head);
      for (std::string_view h : FD_SECT_APPOINTMENT_HEAD_IDS) state.played_ids.add(std::string(h));
    }
  }
  if (armed()) return;
  _roll_spouse_entry(state, pools);
  if (armed()) return;
  _roll_core_milestones(state, pools);
  if (armed()) return;
  _roll_spouse_second_chance(state, pools);
  if (armed()) return;
  // Another origin's home line refuses at once: not asked.
  const std::string origin = _s._game.get_origin_id();
  for (const FdHomeLane& lane : FD_HOME_LANE_ORIGIN) {
    if (!lane.home_origin.empty() && lane.home_origin != origin) continue;
    _roll_fd_line_milestones(state, pools, lane.line);
    if (armed()) return;
  }
}

void SectLines::_check_fd_last_stand(EventState& state) {
  Json& fd = state.fd_state;
  if (json::get_bool(fd, "fd_last_stand_prompted")) return;
  const std::int64_t threshold = fd_core_threshold(_s._game);
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  if (threshold > 0 && cultivation >= threshold) return;
  // From the contract alone: kept until it changes.
  static thread_local NumericModel::ContractValueCache<NumericModel::RealmLastStandParams> kept;
  const NumericModel::RealmLastStandParams p = kept.get([] { return NumericModel::get_fd_last_stand_params(); });
  const bool stuck_by_life = NumericModel::is_last_stand_stuck(
      2, cultivation, _s.lifespan_lines()._remaining_lifespan(2), _s._game.get_table_rank(),
      _s._game.skills_held().get_primary_skill_rarity(), p.reachability_margin, p.floor_progress_ratio, p.floor_lifespan_ratio);
  const bool stuck_by_failures = static_cast<double>(_s._game.yize().get_breakthrough_failures_by_target("golden_core")) >=
                                 p.breakthrough_failure_floor;
  if (!stuck_by_life && !stuck_by_failures) return;
  fd["fd_last_stand_prompted"] = true;
  state.chain(2).set_event(FD_LAST_STAND_PROMPT_ID);
  state.played_ids.add(FD_LAST_STAND_PROMPT_ID);
}

void SectLines::_roll_spouse_entry(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  if (json::get_bool(fd, "spouse_roll_done")) return;
  if (json::get_int(fd, "spouse_state") > 0) {
    fd["spouse_roll_done"] = true;
    return;
  }
  Rng& rng = global_rng();
  if (!json::get_bool(fd, "spouse_line_open")) {
    const std::string gender = _s._game.get_gender() == "female" ? "female" : "male";
    fd["spouse_line_open"] = rng.real() < NumericModel::get_spouse_line_open_rate(gender);
    if (!json::get_bool(fd, "spouse_line_open")) {
      fd["spouse_roll_done"] = true;
      return;
    }
  }
  fd["spouse_roll_done"] = true;
  if (rng.real() < NumericModel::get_fd_spouse_probability(_s._game.get_stat("fortune")))
    _start_spouse_chain(state, pools);
}

void SectLines::_roll_spouse_second_chance(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  if (json::get_bool(fd, "spouse_second_roll_done")) return;
  if (!json::get_bool(fd, "spouse_line_open") || json::get_int(fd, "spouse_state") > 0) {
    fd["spouse_second_roll_done"] = true;
    return;
  }
  const std::int64_t threshold = fd_core_threshold(_s._game);
  if (threshold <= 0 ||
      _s._game.get_stat("cultivation") < fd_share_of(threshold, NumericModel::get_fd_spouse_second_roll_ratio()))
    return;
  fd["spouse_second_roll_done"] = true;
  if (global_rng().real() < NumericModel::get_fd_spouse_probability(_s._game.get_stat("fortune")))
    _start_spouse_chain(state, pools);
}

void SectLines::name_spouse(Json& fd) const {
  const std::string gender = _s._game.get_gender() == "male" ? "female" : "male";
  fd["spouse_gender"] = gender;
  fd["spouse_name"] = spouse_name_source ? spouse_name_source(gender) : std::string();
}

void SectLines::_start_spouse_chain(EventState& state, EventPool& pools) {
  Json& fd = state.fd_state;
  const std::string variant = pools.pick_spouse_variant();
  if (variant.empty()) return;
  fd["spouse_variant"] = variant;
  name_spouse(fd);
  const Json* opening = pools.pick_spouse_opening(pools.pool("fd_spouse"), state.played_ids, _s._game.get_origin_id(),
                                                  variant, EventScheduler::sect_truth(state));
  if (!opening) return;
  const std::string id = json::get_string(*opening, "id");
  state.chain(2).set_event(id);
  state.played_ids.add(id);
}

namespace {

// The core opening drawn for this life, read in place in the pool.
const Json* core_open_of(const GameState& game, EventState& state, EventPool& pools) {
  const std::int64_t threshold = fd_core_threshold(game);
  const double ratio =
      static_cast<double>(game.get_stat("cultivation")) / static_cast<double>(std::max<std::int64_t>(1, threshold));
  // As at the foundation's gate: a sect the life left or declined offers nothing.
  const std::string_view tier =
      EventScheduler::sect_truth(state) ? json::get_text(state.qi_state, "sect_tier") : std::string_view();
  return pools.pick_core_open(json::array_ref(state.fd_state, "core_assists"), game.get_stat("fortune"), ratio,
                              game.get_origin_id(), state.played_ids, tier);
}

}  // namespace

Json SectLines::_pick_core_open(EventState& state, EventPool& pools) {
  const Json* open = core_open_of(_s._game, state, pools);
  return open ? *open : Json::object();
}

void SectLines::_roll_core_milestones(EventState& state, EventPool& pools) {
  if (_s._game.get_talent_id() == "xulinggen" || _s._game.has_tag(FATE_ACCEPTED_TAG)) return;
  const std::int64_t threshold = fd_core_threshold(_s._game);
  if (threshold <= 0) return;
  Json& fd = state.fd_state;
  Json& checked = member_object(fd, "core_milestones_checked");
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  for (const FdLineRule::Milestone& m : core_chain_milestones()) {
    // A milestone not reached yet answers before its key is looked up.
    if (cultivation < fd_share_of(threshold, m.fraction)) continue;
    const std::string& key = *m.key;
    if (json::get_bool(checked, key)) continue;
    const double p = NumericModel::get_core_chain_probability(_s._game.get_stat("fortune"),
                                                              NumericModel::get_assist_milestone_fortune_bonus());
    if (global_rng().real() < p) {
      // The opening's id is all the slot takes: the record stays in its pool.
      const Json* open = core_open_of(_s._game, state, pools);
      // Without an opening the milestone stays open for the next check.
      if (!open || open->empty()) continue;
      checked[key] = true;
      const std::string id = json::get_string(*open, "id");
      state.chain(2).set_event(id);
      state.played_ids.add(id);
      return;
    }
    checked[key] = true;
  }
}

void SectLines::_roll_fd_line_milestones(EventState& state, EventPool& pools, std::string_view line) {
  const auto row = std::find_if(FD_HOME_LANE_ORIGIN.begin(), FD_HOME_LANE_ORIGIN.end(),
                                [line](const FdHomeLane& l) { return l.line == line; });
  if (row == FD_HOME_LANE_ORIGIN.end()) return;
  const std::string origin = _s._game.get_origin_id();
  if (!row->home_origin.empty() && row->home_origin != origin) return;
  Json& fd = state.fd_state;
  Rng& rng = global_rng();
  const bool mystic = line == "mystic_realm";
  if (mystic) {
    if (!json::has(fd, "mystic_line_open")) fd["mystic_line_open"] = rng.real() < NumericModel::get_mystic_line_open_rate();
    if (!json::get_bool(fd, "mystic_line_open")) return;
  }
  const FdLineRule& rule = fd_line_rule(line);
  const std::int64_t threshold = fd_core_threshold(_s._game);
  if ((!line.empty() && rule.forbidden_for(_s._game)) || threshold <= 0) return;
  const std::string progress_key = mystic ? "mystic_rolls" : std::string(line) + "_rolls";
  Json& progress = member_object(fd, progress_key);
  bool first = true;
  for (const FdLineRule::Milestone& m : rule.milestones) {
    const std::string& key = *m.key;
    if (json::get_bool(progress, key)) {
      first = false;
      continue;
    }
    if (_s._game.get_stat("cultivation") < fd_share_of(threshold, m.fraction)) continue;
    if (progress.size() >= rule.max_openings) return;
    progress[key] = true;
    const bool sure = first && (!row->home_origin.empty() || mystic);
    first = false;
    if (!sure && !(rng.real() < NumericModel::get_fd_spouse_probability(_s._game.get_stat("fortune")))) continue;
    const Json* open =
        pools.pick_fd_line_opening(pools.pool(row->pool), state.played_ids, origin, EventScheduler::sect_truth(state));
    if (!open) continue;
    const std::string id = json::get_string(*open, "id");
    // The fame opening waits until the hidden strength is widely expected.
    if (line == "tianjiao" && id == FD_TIANJIAO_FAME_OPEN_ID &&
        json::get_int(_s.text_pipeline()._origin_ledger("cangzhuo_ledger"), "expectation") <
            FAME_OPEN_EXPECTATION_GATE) {
      progress.erase(key);
      return;
    }
    state.chain(2).set_event(id);
    state.played_ids.add(id);
    return;
  }
}

}  // namespace xianlu
