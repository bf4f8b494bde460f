// The ordered table of card sources, the walk over it and the opening row.

#include <algorithm>
#include <array>

#include "data/origin_definitions.h"
#include "event/demon/demon_lines.h"
#include "event/origin/origin_beats.h"
#include "event/road/first_whispers.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/sect_lines.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "event/tree/theme_tree_runtime.h"
#include "event/tree/tree_sources.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

using Row = EventScheduler::InjectorRow;

// A row whose source is one of the scheduler's topics.
OriginBeats& topic_of(EventScheduler& s, OriginBeats*) { return s.origin_beats(); }
SpiritRootLines& topic_of(EventScheduler& s, SpiritRootLines*) { return s.spirit_roots(); }
UpperRealmLines& topic_of(EventScheduler& s, UpperRealmLines*) { return s.upper_realms(); }
SectLines& topic_of(EventScheduler& s, SectLines*) { return s.sect_lines(); }
RoadLines& topic_of(EventScheduler& s, RoadLines*) { return s.road_lines(); }
TreeSources& topic_of(EventScheduler& s, TreeSources*) { return s.tree_sources(); }
DemonLines& topic_of(EventScheduler& s, DemonLines*) { return s.demon_lines(); }
LifespanLines& topic_of(EventScheduler& s, LifespanLines*) { return s.lifespan_lines(); }
EventScheduler& topic_of(EventScheduler& s, EventScheduler*) { return s; }

template <class Op>
struct RowOp;
template <class Topic>
struct RowOp<Json (Topic::*)(EventState&, EventPool&)> {
  using Of = Topic;
  static constexpr bool takes_pools = true;
};
template <class Topic>
struct RowOp<Json (Topic::*)(EventState&)> {
  using Of = Topic;
  static constexpr bool takes_pools = false;
};

// Each row's operation as its own plain function: the walk calls the source
// directly, with nothing captured to carry.
template <auto Op>
Json run_row(EventScheduler& s, EventState& st, [[maybe_unused]] EventPool& p) {
  using Traits = RowOp<decltype(Op)>;
  auto& topic = topic_of(s, static_cast<typename Traits::Of*>(nullptr));
  if constexpr (Traits::takes_pools)
    return (topic.*Op)(st, p);
  else
    return (topic.*Op)(st);
}
template <auto Op>
Row row(std::string_view kind) {
  return {kind, RowOp<decltype(Op)>::takes_pools, InjectorRun(&run_row<Op>), {}};
}
// A source whose cards are not built yet: it keeps its place and answers nothing.
Row waiting(std::string_view kind, bool takes_pools) { return {kind, takes_pools, {}, {}}; }

constexpr bool STATE = false;
constexpr bool BOTH = true;

// Each is the first refusal of its row, read before the row changes anything.
struct KindGate {
  std::string_view kind;
  EventScheduler::RowGate gate;
};
constexpr std::string_view ANY;
constexpr KindGate ROW_GATES[] = {
    {"demon_advance", {ANY, ANY, EventScheduler::DEMON_ADVANCE_MIN_REALM_INDEX, 99}},
    {"exile_doom", {"exile_people", ANY, 1, 3}},
    {"fd_sect_refuse_pending", {ANY, ANY, 2, 2}},
    {"fd_sect_role_pending", {ANY, ANY, 2, 2}},
    {"tianjiao_beat", {"sect_heaven_chosen", ANY, 1, 1}},
    {"tianjiao_arc", {"sect_heaven_chosen", ANY, 1, 4}},
    {"sanxiu_arc", {ANY, ANY, 1, 4}},
    {"sect_war_arc", {ANY, ANY, 4, 4}},
    {"dual_trial", {ANY, "shuanglinggen", 0, 99}},
    {"mutant_trial", {ANY, "yilinggen", 0, 99}},
    {"sword_trial", {ANY, "jianlinggen", 0, 99}},
    {"sword_awaken", {ANY, "jianlinggen", 0, 99}},
    {"herb", {"medicine_child", ANY, 0, 99}},
    {"incense", {"daoist_disciple", ANY, 0, 99}},
    {"daoist_intercept", {"daoist_disciple", ANY, 0, 99}},
    {"resolve", {"hanmen", ANY, 0, 99}},
    {"market", {"exile_people", ANY, 0, 3}},
    {"clan", {"clan_branch", ANY, 0, 2}},
    {"hunt", {"royal_orphan", ANY, 1, 3}},
    {"royal_blood", {"royal_orphan", ANY, 1, 3}},
    {"royal_march", {"royal_orphan", ANY, 3, 3}},
    {"royal_open", {"royal_orphan", ANY, 2, 2}},
    {"homeland", {"rural", ANY, 1, 5}},
    {"cangzhuo", {"sect_heaven_chosen", ANY, 2, 2}},
    {"echo", {ANY, ANY, 1, 99}},
    {"white_payoff", {ANY, ANY, 2, 99}},
    {"tribulation_card", {ANY, ANY, 5, 5}},
    {"realm_phase_arm", {ANY, ANY, 1, 5}},
    {"sect_first_pending", {ANY, ANY, 1, 1}},
    {"fd_sect_ceremony_pending", {ANY, ANY, 2, 2}},
    {"gc_sect_ceremony_pending", {ANY, ANY, 3, 3}},
    {"breakthrough_gap", {ANY, ANY, 1, 4}},
    {"demon_final_card", {ANY, ANY, 4, 5}},
    {"xu_awaken", {ANY, "xulinggen", 0, 99}},
    {"tian_awaken", {ANY, "tianlinggen", 0, 99}},
    {"demon_lure", {ANY, ANY, 2, 3}},
    {"tag_followup", {ANY, ANY, 1, 5}},
    {"realm_pool", {ANY, ANY, 1, 5}},
    {"mortal_flow", {ANY, ANY, 0, 0}},
};

// The rows whose idle test reads the held tags and nothing else, by slot.
constexpr std::string_view TAG_IDLE_KINDS[] = {"nameless_flavor", "sword_flavor", "heaven_flavor",
                                               "mystic_flavor",   "xu_flavor",    "void_flavor",
                                               "single_flavor",   "fellow",       "xu_arc",
                                               "demon_advance"};
static_assert(std::size(TAG_IDLE_KINDS) < 31);  // the last bit is the walk's own retirement

std::int8_t tag_idle_slot(std::string_view kind) {
  for (std::size_t i = 0; i < std::size(TAG_IDLE_KINDS); ++i)
    if (TAG_IDLE_KINDS[i] == kind) return static_cast<std::int8_t>(i);
  return -1;
}

}  // namespace

const EventScheduler::RowGate* EventScheduler::row_gate(std::string_view kind) {
  for (const KindGate& g : ROW_GATES)
    if (g.kind == kind) return &g.gate;
  return nullptr;
}

bool EventScheduler::is_retiree_kept(std::string_view kind) {
  return std::find(RETIREE_KEEP_INJECTORS.begin(), RETIREE_KEEP_INJECTORS.end(), kind) !=
         RETIREE_KEEP_INJECTORS.end();
}

std::vector<EventScheduler::InjectorRow>& EventScheduler::injector_table() {
  // A scheduler takes its own copy only when asked for rows it may change
  // (a test may swap one); the walk reads the shared rows until then.
  if (_inj_table_cache.empty()) _inj_table_cache = shared_injector_table();
  // Its rows may change: the next walk works out again which rows it asks.
  _walk_rows.realm = -1;
  return _inj_table_cache;
}

const std::vector<EventScheduler::InjectorRow>& EventScheduler::shared_injector_table() {
  // The rows hold no scheduler of their own: built once per process.
  static const std::vector<InjectorRow> built = [] {
    // Precedence of every story line: openings and one-off offers, notices,
    // chain slots and arcs, the breakthrough, the end of life, trees, beats,
    // and last the realm pools.
    std::vector<InjectorRow> table = {
        row<&EventScheduler::_inj_opening>("opening"),
        row<&RoadLines::_inj_dao_invitation>("dao_invitation"),
        row<&RoadLines::_inj_sutra_choice>("sutra_choice"),
        row<&RoadLines::_inj_recovery>("injury_recovery"),
        row<&OriginBeats::_inj_daoist_intercept>("daoist_intercept"),
        row<&DemonLines::_inj_demon_path_choice>("demon_path_choice"),
        row<&DemonLines::_inj_demon_advance>("demon_advance"),
        row<&DemonLines::_inj_demon_warning>("demon_warning"),
        row<&SpiritRootLines::_inj_nameless_flavor>("nameless_flavor"),
        row<&DemonLines::_inj_sect_drift>("sect_drift_notice"),
        row<&TreeSources::_inj_tree_due>("tree_due"),
        row<&OriginBeats::_inj_exile_doom>("exile_doom"),
        row<&SpiritRootLines::_inj_xu_zhuangding>("xu_zhuangding"),
        row<&SpiritRootLines::_inj_fellow>("fellow"),
        row<&RoadLines::_inj_active_chain>("active_chain"),
        row<&EventScheduler::_inj_qi_chain>("qi_chain"),
        row<&EventScheduler::_inj_fd_chain>("fd_chain"),
        row<&EventScheduler::_inj_gc_chain>("gc_chain"),
        row<&EventScheduler::_inj_ys_chain>("ys_chain"),
        row<&EventScheduler::_inj_st_chain>("st_chain"),
        waiting("sequence_container", BOTH),  // no sequence container is ever armed
        row<&EventScheduler::_inj_breakthrough_roll>("breakthrough_roll"),
        row<&UpperRealmLines::_inj_tribulation_card>("tribulation_card"),
        row<&EventScheduler::_inj_realm_phase_arm>("realm_phase_arm"),
        row<&RoadLines::_inj_breakthrough_ripples>("breakthrough_ripples"),
        row<&SectLines::_inj_sect_first_pending>("sect_first_pending"),
        row<&SectLines::_inj_fd_sect_ceremony_pending>("fd_sect_ceremony_pending"),
        row<&SectLines::_inj_fd_sect_refuse_pending>("fd_sect_refuse_pending"),
        row<&SectLines::_inj_fd_sect_role_pending>("fd_sect_role_pending"),
        row<&SectLines::_inj_gc_sect_poach_pending>("gc_sect_poach_pending"),
        row<&SectLines::_inj_gc_sect_ceremony_pending>("gc_sect_ceremony_pending"),
        row<&TreeSources::_inj_tianjiao_beat>("tianjiao_beat"),
        row<&TreeSources::_inj_tianjiao_arc>("tianjiao_arc"),
        row<&TreeSources::_inj_sanxiu_arc>("sanxiu_arc"),
        row<&TreeSources::_inj_sect_war_arc>("sect_war_arc"),
        row<&EventScheduler::_inj_breakthrough_gap>("breakthrough_gap"),
        row<&RoadLines::_inj_egg_offer>("egg_offer"),
        row<&EventScheduler::_inj_breakthrough_card>("breakthrough_card"),
        row<&DemonLines::_inj_demon_final_card>("demon_final_card"),
        row<&LifespanLines::_inj_lifespan_stage>("lifespan_stage"),    // lifespan stage cards
        row<&LifespanLines::_inj_ending_epilogue>("ending_epilogue"),  // the epilogue when the end is near
        row<&TreeSources::_inj_skill_practice>("skill_practice"),
        row<&DemonLines::_inj_demon_path>("demon_path"),
        row<&TreeSources::_inj_theme_tree>("theme_tree"),
        row<&SpiritRootLines::_inj_dual_ke_hint>("dual_ke_hint"),
        row<&SpiritRootLines::_inj_dual_trial>("dual_trial"),
        row<&SpiritRootLines::_inj_mutant_trial>("mutant_trial"),
        row<&SpiritRootLines::_inj_sword_trial>("sword_trial"),
        row<&SpiritRootLines::_inj_sword_flavor>("sword_flavor"),
        row<&SpiritRootLines::_inj_single_flavor>("single_flavor"),
        row<&SpiritRootLines::_inj_heaven_flavor>("heaven_flavor"),
        row<&SpiritRootLines::_inj_mystic_flavor>("mystic_flavor"),
        row<&SpiritRootLines::_inj_xu_awaken>("xu_awaken"),
        row<&SpiritRootLines::_inj_tian_awaken>("tian_awaken"),
        row<&SpiritRootLines::_inj_sword_awaken>("sword_awaken"),
        row<&SpiritRootLines::_inj_xu_flavor>("xu_flavor"),
        row<&SpiritRootLines::_inj_void_flavor>("void_flavor"),
        row<&SpiritRootLines::_inj_xu_arc>("xu_arc"),
        row<&DemonLines::_inj_demon_lure>("demon_lure"),
        row<&OriginBeats::_inj_tag_followup>("tag_followup"),
        row<&OriginBeats::_inj_herb>("herb"),
        row<&OriginBeats::_inj_incense>("incense"),
        row<&OriginBeats::_inj_resolve>("resolve"),
        row<&OriginBeats::_inj_market>("market"),
        row<&OriginBeats::_inj_clan>("clan"),
        row<&OriginBeats::_inj_hunt>("hunt"),
        row<&OriginBeats::_inj_royal_blood>("royal_blood"),
        row<&OriginBeats::_inj_royal_march>("royal_march"),
        row<&OriginBeats::_inj_royal_open>("royal_open"),
        row<&OriginBeats::_inj_homeland>("homeland"),
        row<&OriginBeats::_inj_cangzhuo>("cangzhuo"),
        row<&OriginBeats::_inj_echo>("echo"),
        row<&OriginBeats::_inj_white_payoff>("white_payoff"),
        row<&RoadLines::_inj_first_whisper>("first_whisper"),
        row<&EventScheduler::_inj_realm_pool>("realm_pool"),
        row<&EventScheduler::_inj_mortal_flow>("mortal_flow"),
    };
    for (InjectorRow& r : table) {
      if (const RowGate* gate = row_gate(r.kind)) {
        r.gate = *gate;
        r.gated = true;
      }
      r.retiree_kept = is_retiree_kept(r.kind);
      r.idle = row_idle(r.kind);
      if (r.idle) r.tag_slot = tag_idle_slot(r.kind);
    }
    return table;
  }();
  return built;
}

EventScheduler::RowIdle EventScheduler::row_idle(std::string_view kind) {
  // Each mirrors the first refusal of its row, which reads only these records.
  using S = const EventState&;
  using G = const GameState&;
  static const std::array<std::pair<std::string_view, RowIdle>, 35> idle_rows = {{
      {"injury_recovery", [](S s, G) { return s.recovery_pending.empty(); }},
      {"daoist_intercept", [](S s, G) { return s.daoist_intercept.empty(); }},
      {"sect_drift_notice", [](S s, G) { return json::object_ref(s.qi_state, "drift_notify").empty(); }},
      {"tree_due", [](S s, G) { return !ThemeTreeRuntime::may_be_due(s.tree_states); }},
      {"xu_zhuangding", [](S s, G) { return json::get_int(s.fellow_state, "zhuangding_pending") <= 0; }},
      {"active_chain", [](S s, G) { return !is_chain_active(s); }},
      {"qi_chain", [](S s, G) { return !s.chain(1).armed(); }},
      {"fd_chain", [](S s, G) { return !s.chain(2).armed(); }},
      {"gc_chain", [](S s, G) { return !s.chain(3).armed(); }},
      {"ys_chain", [](S s, G) { return !s.chain(4).armed(); }},
      {"st_chain", [](S s, G) { return !s.chain(5).armed(); }},
      {"breakthrough_roll", [](S s, G) { return s.pending_breakthrough_roll.empty(); }},
      {"tribulation_card", [](S s, G) { return !json::get_bool(s.st_state, "tribulation_pending"); }},
      {"breakthrough_ripples", [](S s, G) { return !RoadLines::_ripple_budget_active(s); }},
      {"sect_first_pending", [](S s, G) { return json::get_int(s.qi_state, "sect_first_pending") <= 0; }},
      {"fd_sect_ceremony_pending", [](S s, G) { return json::get_int(s.fd_state, "sect_ceremony_pending") <= 0; }},
      {"gc_sect_poach_pending", [](S s, G) { return json::get_int(s.gc_state, "poach_pending") <= 0; }},
      {"gc_sect_ceremony_pending", [](S s, G) { return json::get_int(s.gc_state, "sect_ceremony_pending") <= 0; }},
      {"breakthrough_gap", [](S s, G) { return !s.breakthrough_pending; }},
      {"egg_offer", [](S s, G) { return !s.breakthrough_pending || !s.pending_breakthrough_roll.empty(); }},
      {"breakthrough_card", [](S s, G) { return !s.breakthrough_pending; }},
      {"ending_epilogue",
       [](S s, G g) { return s.ending_epilogue_done || !LifespanLines::end_is_near(g, g.get_realm_index()); }},
      {"skill_practice",
       [](S s, G) { return s.skill_practice_threshold <= 0 || s.skill_practice_counter < s.skill_practice_threshold; }},
      {"first_whisper", [](S s, G) { return s.first_whisper_queue.is_array() && s.first_whisper_queue.empty(); }},
      {"dao_invitation",
       [](S, G g) { return !json::get_bool(json::object_ref(g.character(), "dao_invitation"), "pending"); }},
      {"sutra_choice",
       [](S, G g) {
         return json::array_ref(json::object_ref(g.character(), "pending_sutra_choice"), "skills").empty();
       }},
      {"demon_path_choice", [](S, G g) { return !g.is_demon_choice_pending(); }},
      {"dual_ke_hint", [](S, G g) { return !json::get_bool(g.character(), "dual_ke_hint_pending"); }},
      {"demon_path", [](S, G g) { return !g.is_demon_path_active(); }},
      {"demon_final_card", [](S, G g) { return !g.is_demon_path_active(); }},
      // Neither of the two deeper stains, nor the first one in a demonic sect.
      {"demon_advance",
       [](S, G g) {
         const auto& stains = GameState::DEMON_STAIN_TAGS;
         return !g.has_tag(stains[2]) && !g.has_tag(stains[1]) &&
                !(g.has_tag(stains[0]) && g.has_tag(GameState::DEMONIC_SECT_TAG));
       }},
      {"fellow", [](S, G g) { return !g.has_tag("墟灵根"); }},
      {"xu_arc", [](S, G g) { return !g.has_tag("墟灵根"); }},
      {"lifespan_stage", [](S, G g) { return g.get_realm_index() == 0 && !g.has_tag(RETIREE_TAG); }},
      // Not yet warned and below the plain line: the row refuses before the
      // rearm it does once a warning was given.
      {"demon_warning",
       [](S s, G g) {
         if (s.demon_warning_done) return false;
         // The plain line comes from the contract alone: kept until it changes.
         static thread_local NumericModel::ContractValueCache<std::int64_t> line;
         return g.get_stat("inner_demon") < line.get([] { return NumericModel::get_inner_demon_warning_threshold(); });
       }},
  }};
  for (const auto& [k, idle] : idle_rows)
    if (k == kind) return idle;
  return root_flavor_row_idle(kind);
}

Json EventScheduler::_walk_injectors(EventState& state, EventPool& pools) {
  InjectorWalkRows& kept = _walk_rows;
  // The tag-only answers kept from the last walk hold while the held tags
  // are as they were; retirement is one of them.
  auto read_tags = [&] {
    const std::uint64_t version = _game.held_tags_version();
    if (kept.tags_version != version) {
      kept.tags_version = version;
      kept.tag_known = 0;
    }
  };
  read_tags();
  constexpr std::uint32_t RETIREE_BIT = std::uint32_t{1} << 31;
  if (!(kept.tag_known & RETIREE_BIT)) {
    kept.tag_known |= RETIREE_BIT;
    kept.tag_idle = _game.has_tag(RETIREE_TAG) ? kept.tag_idle | RETIREE_BIT : kept.tag_idle & ~RETIREE_BIT;
  }
  const bool retiree = (kept.tag_idle & RETIREE_BIT) != 0;
  // Read once: origin and talent are given at the start of a life, and the
  // realm moves only when a choice is settled, never while a row is asked.
  const std::string_view origin =
      json::get_text(_game.character(), "origin_id", OriginDefinitions::ORIGIN_CLAN_BRANCH);
  const std::string_view talent = json::get_text(_game.character(), "talent_id");
  const int realm = _game.get_realm_index();
  const std::vector<InjectorRow>& table = _inj_table_cache.empty() ? shared_injector_table() : _inj_table_cache;
  // Only read before any row is asked: the gates are the life's at the walk's start.
  auto fill = [&](std::vector<InjectorWalkStep>& rows) {
    rows.clear();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const InjectorRow& r = table[i];
      const RowGate& gate = r.gate;
      if (!r.run || (retiree && !r.retiree_kept)) continue;
      if (r.gated && !((gate.origin.empty() || origin == gate.origin) && (gate.talent.empty() || talent == gate.talent) &&
                       realm >= gate.min_realm && realm <= gate.max_realm))
        continue;
      rows.push_back({r.run.plain(), r.idle, static_cast<std::uint16_t>(i), r.idle ? r.tag_slot : std::int8_t{-1}});
    }
  };
  // A row that restarts the request walks again inside this walk. While the
  // life's gates are the ones the rows were kept for, it walks those rows too;
  // otherwise it gathers its own and leaves the kept rows to the walk outside.
  const bool kept_fit =
      kept.realm == realm && kept.retiree == retiree && kept.origin == origin && kept.talent == talent;
  const bool own_rows = kept.walking && !kept_fit;
  std::vector<InjectorWalkStep> inner;
  if (own_rows) {
    fill(inner);
  } else if (!kept_fit) {
    kept.realm = realm;
    kept.retiree = retiree;
    kept.origin = origin;
    kept.talent = talent;
    fill(kept.rows);
  }
  struct Walking {
    bool& flag;
    const bool was;
    explicit Walking(bool& f) : flag(f), was(f) { flag = true; }
    ~Walking() { flag = was; }
  } walking(kept.walking);
  // Only a row that runs may change the held tags: until one does, the
  // version read last still holds.
  bool tags_read = true;
  for (const InjectorWalkStep& step : own_rows ? inner : kept.rows) {
    if (step.tag_slot >= 0) {
      if (!tags_read) {
        read_tags();
        tags_read = true;
      }
      const std::uint32_t bit = std::uint32_t{1} << step.tag_slot;
      if (!(kept.tag_known & bit)) {
        kept.tag_known |= bit;
        kept.tag_idle = step.idle(state, _game) ? kept.tag_idle | bit : kept.tag_idle & ~bit;
      }
      if (kept.tag_idle & bit) continue;
    } else if (step.idle && step.idle(state, _game)) {
      continue;
    }
    tags_read = false;
    Json answer = step.run ? step.run(*this, state, pools) : table[step.row].run(*this, state, pools);
    if (answer.empty()) continue;
    // A source whose own side effects ended the life is not shown.
    if (!_life_active()) return ended_result();
    return answer;
  }
  return ended_result();
}

// --- opening row ---

Json EventScheduler::_inj_opening(EventState& state, EventPool&) {
  // A recovery or ripple card owed is shown before the next opening card.
  if (!state.recovery_pending.empty() || RoadLines::_ripple_budget_active(state)) return no_card();
  if (opening_events.is_array() && opening_index >= 0 &&
      opening_index < static_cast<std::int64_t>(opening_events.size()))
    return _present_opening_event();
  // Past the openings the stat and mood whispers may speak.
  FirstWhispers::set_opening_done();
  return no_card();
}

Json EventScheduler::_present_opening_event() {
  const Json& event = opening_events[static_cast<std::size_t>(opening_index)];
  // The run's opening list stays as it is until the next run, which lets the card go first.
  current_event.lend(event);
  current_kind = "silent";
  pending_rolled_years = json::has(event, "advance_override") ? json::get_int(event, "advance_override") : 0;
  Json card = Json::object();
  card["id"] = json::get_string(event, "id");
  card["event_mode"] = "silent";
  card["silent"] = true;
  card["description_template"] = json::get_string(event, "text");
  card["show_result_chips"] = true;
  card["_v19_kind"] = "opening";
  card["age"] = json::get_int(event, "age");
  card["choices"] = Json::array();
  return event_ready_answer(std::move(card));
}

}  // namespace xianlu
