#pragma once
// EventScheduler: decides which card a life shows next. Once per turn it
// passes the death gates, walks the ordered table of card sources and builds
// the first card found. It saves nothing of its own: story-line progress
// lives in EventState; the variables here last one opening of the run screen.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/held_record.h"
#include "event/scheduler/injector_row.h"
#include "event/scheduler/pipeline_record.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"

namespace xianlu {

class GameState;
class OriginBeats;
class SpiritRootLines;
class UpperRealmLines;

class EventScheduler : public EventSchedulerTables, public PipelineTokenScans {
 public:
  // Quiet-year lines by realm index; a xuanlinggen character keeps its own ledger.
  static const std::array<std::vector<std::string_view>, 6>& FALLBACK_POOLS();
  static const std::array<std::vector<std::string_view>, 6>& FALLBACK_POOLS_XUAN();

  // The scheduler reads and changes the life through `game`, which must outlive it.
  explicit EventScheduler(GameState& game);
  ~EventScheduler();
  EventScheduler(const EventScheduler&) = delete;
  EventScheduler& operator=(const EventScheduler&) = delete;

  // --- turn entry
  // The next card: {status "event_ready", event} or {status "ended", event {}}.
  Json get_next_presentation(EventState& state, EventPool& pools);
  // A life begins: its opening cards, and the per-life variables back to their start.
  void begin_run(const Json& resolved_opening_events);
  void begin_run(Json&& resolved_opening_events);
  // A continued life: the shown card is forgotten and every per-life variable starts empty.
  void restore_after_continue();
  // Starts the request over after a presenter removed the source that led it
  // there; `block_queue_refresh` keeps a cleared breakthrough from being armed
  // again in this request.
  Json _restart_request(EventState& state, EventPool& pools, bool block_queue_refresh = false);
  // {status "ended", event {}}.
  static Json ended_result();

  // --- content files of the scheduler, read once per process
  // The file's top-level object, or an empty object when missing or damaged.
  static const Json& load_content_file(const std::string& path);
  // Forgets the content files read so far. For tests.
  static void reset_for_tests();

  // --- card presentation (shared operations the settlement calls too)
  // The years of the silent card now shown; asking twice gives the same years.
  std::int64_t roll_silent_display_year();
  // The factor for combat-power amounts of the event.
  double combat_scale_for_event(const Json& event) const;
  // Chips previewing what the effects will do.
  Json build_preview_chips(const Json& effects, double combat_scale = 1.0) const;
  // Whether the character has joined a sect (the pools' sect-membership argument).
  static bool sect_truth(const EventState& state);
  // Whether the fate chain is active with a stage.
  static bool _is_chain_active(const EventState& state);
  // The presentation builder; the caller sets current_kind.
  Json _build_presentation(const Json& event, std::string_view mode, bool show_result_chips,
                           EventState& state);
  // The same for a record the caller hands over: it becomes the card's event without a copy.
  Json _build_presentation(Json&& event, std::string_view mode, bool show_result_chips, EventState& state);
  // A mortal origin beat chosen by the mortal flow.
  Json _present_origin_beat(const Json& event, EventState& state);

  // --- realm pool draw and quiet years
  Json _inj_realm_pool(EventState& state, EventPool& pools);
  // Row 75 (src/event/road/mortal_flow.cpp): growth milestones, late-life
  // cards, talent, origin and exile-doom beats, then the stage's pool.
  Json _inj_mortal_flow(EventState& state, EventPool& pools);
  Json _maybe_present_mortal_growth(EventState& state, EventPool& pools);
  Json _maybe_present_late_life_dao(EventState& state, EventPool& pools);
  Json _maybe_present_late_life_transition(EventState& state, EventPool& pools);
  // Shows an event in its own mode (or the default) without the pool draw.
  Json _show_own_mode(const Json& event, std::string_view default_mode, EventState& state);
  // The qi realm's draw (src/event/road/qi_pool_draw.cpp): its talent beat,
  // then the regular, sect and last-stand pools by weight.
  Json _present_qi_pool_event(EventState& state, EventPool& pools);
  // The one pool draw over a lane pool (an array of events).
  Json _present_pool_event(const Json& pool, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state, EventPool& pools);
  // The same draw over events already picked out of the pools, in list order.
  Json _present_pool_event(const EventList& events, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state, EventPool& pools);
  // The draw's steps after the unplayed filter, over what passed it.
  Json _present_candidates(EventList candidates, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state);
  // The quiet-year card, marked `_v19_fallback`.
  Json _present_fallback(EventState& state);
  // One candidate by the fortune weighting; the list must not be empty.
  const Json* _pick_weighted_by_fortune(const EventList& candidates) const;
  // Copies of each candidate in a fortune-weighted draw: the forest `scale`
  // (at least `min_scale`) without a `fortune_weight`, else the weight's share.
  std::vector<std::int64_t> _fortune_draw_copies(const EventList& candidates, std::int64_t min_scale) const;
  static bool _any_fortune_weighted(const EventList& candidates);
  // The graduated cross-life filter over the candidates.
  EventList apply_cross_run_filter_graduated(const EventList& candidates) const;

  // --- injector table (its rows in injector_row.h)
  using RowGate = InjectorRowGate;
  using InjectorRow = InjectorTableRow;
  // A row's answer when it has no card: a null record, where an empty object
  // would be allocated and freed by every row that declines, every card.
  static Json no_card() { return Json(); }
  // The gates by kind; rows not listed are asked by every life.
  static const RowGate* row_gate(std::string_view kind);
  // The rows' idle tests by kind (see injector_row.h).
  using RowIdle = InjectorRowIdle;
  static RowIdle row_idle(std::string_view kind);
  static bool is_retiree_kept(std::string_view kind);
  // The table in row order, built on first use and kept for the scheduler's life.
  std::vector<InjectorRow>& injector_table();
  // The rows as built, shared by every scheduler that has not taken its own copy.
  static const std::vector<InjectorRow>& shared_injector_table();
  // The topics behind the table's rows, each with what it reads and writes.
  OriginBeats& origin_beats() { return *_origin_beats; }
  SpiritRootLines& spirit_roots() { return *_spirit_roots; }
  UpperRealmLines& upper_realms() { return *_upper_realms; }
  const UpperRealmLines& upper_realms() const { return *_upper_realms; }

  // --- opening row
  Json _inj_opening(EventState& state, EventPool& pools);
  Json _present_opening_event();

  // --- Text pipeline and identity placeholders

  // The whole pipeline, run once per card by the card builder: the one
  // concrete event the card shows and the settlement resolves. The given
  // record is never changed.
  Json _resolve_event_placeholders(const Json& event, EventState& state);
  Json _resolve_event_placeholders(Json&& event, EventState& state);
  // Which steps could act on the record as it stands (PipelineStep bits).
  static std::uint32_t _pipeline_steps_for(const Json& event);
  // Step 1: text by tag, by realm, a variant set or a text variant. Also used
  // alone by the cards that take no other step.
  Json _roll_text_variants(const Json& event);
  // Step 2: options the character may not see are dropped, unless all are.
  Json _filter_require_gated_choices(const Json& event);
  // Step 3: `choice_count` options drawn from the pool around the pinned ones.
  Json _sample_choice_pool(const Json& event);
  // Step 4: each option's text drawn from its variants.
  Json _roll_choice_text_variants(const Json& event);
  // Step 7: pending rarities rolled.
  Json _resolve_quality_rolls(const Json& event);
  // Whether the option's stat requirement holds, the combat and fortune
  // thresholds scaled for the card's stage. Needs no scheduler.
  static bool choice_requirement_met(const GameState& game, const Json& choice, double combat_scale = 1.0,
                                     double fortune_scale = 1.0);

  // Step 5 (sect lanes): the character's sect and the sect's skill.
  Json _inject_sect_names(const Json& event, const Json& qi_state);
  // Step 8: fresh skill names and archetypes for pending skill gains.
  Json _inject_pending_skill_names(const Json& event, EventState& state);
  std::vector<std::string> _held_skill_names() const;
  static std::string _roll_distinct_archetype(std::string_view rarity, const std::vector<std::string>& used);
  // Step 9: the mutant-root grant pays more in the two upper sect tiers.
  Json _inject_mutant_grant_tier(const Json& event, EventState& state);
  // Step 10: one talisman name per option for its pending talisman gains.
  Json _inject_pending_talisman_names(const Json& event, EventState& state);
  std::vector<std::string> _held_talisman_names() const;
  // Step 11: the great sect that courts the character, fixed for the life.
  Json _inject_pending_high_sect_name(const Json& event, EventState& state);
  // Step 12: the sects of the loose cultivators' alliance, fixed for the life.
  Json _inject_pending_alliance_names(const Json& event, EventState& state);
  std::vector<std::string> _roll_alliance_names(EventState& state);
  // Step 13: a Daoist disciple may burn a ward talisman on a demon trial.
  Json _inject_daoist_ward_trial_choice(const Json& event, EventState& state);
  // Step 14: one pill name per option, not repeated within the life.
  Json _inject_pending_pill_names(const Json& event, EventState& state);
  std::string _pick_pill_name(const std::vector<std::string>& pool, const std::vector<std::string>& used);
  // The identity tokens ({player_name}, {realm_name}, {spouse_call}, ...)
  // filled in one pass; a filled-in value is never scanned again.
  std::string _resolve_identity_placeholders(const std::string& s, const Json& qi_state = json::empty_object(),
                                             const Json& fd_state = json::empty_object()) const;

  // Origin ledgers the pipeline and the epilogue read ("talisman_ledger",
  // "resolve_ledger"). The ledgers do not exist yet: the hook answers an
  // empty record ("no ledger") until they do; tests may set it.
  std::function<Json(std::string_view ledger_key)> origin_ledger_reader;
  // Whether a demon-path theme tree waits for its finale with the cultivation
  // reached; the theme-tree runtime answers it.
  std::function<bool(const Json& tree_states)> demon_finale_gate_open;

  // --- breakthrough queue, cards and the realm chain slots (breakthrough_queue.cpp, chain_slots.cpp)
  // The gate the realm leads to: "qi" from realm 0 .. "spirit_transformation" from 4 and 5.
  static std::string _breakthrough_target(int realm_index);
  // The realm record that keeps the target's card bookkeeping; the current target's when empty.
  Json* _breakthrough_state_dict(EventState& state, std::string_view target = "");
  void _refresh_breakthrough_queue(EventState& state);
  bool _realm_turns_satisfied(const EventState& state) const;
  bool _breakthrough_gap_satisfied(EventState& state);
  std::int64_t _breakthrough_threshold() const;
  Json _inj_breakthrough_gap(EventState& state, EventPool& pools);
  Json _inj_breakthrough_card(EventState& state, EventPool& pools);
  Json _inj_breakthrough_roll(EventState& state);
  Json _present_breakthrough(EventState& state, EventPool& pools);
  Json _present_armed_ceremony(EventState& state, EventPool& pools);
  Json _present_breakthrough_roll_event(EventState& state);
  Json _present_assist_ceremony(const Json& event, std::string_view chain_kind);
  // Rows 15 to 19: an armed slot is shown. The fd .. st rows show only assist
  // ceremonies and clear sentinels until those realms' own line cards exist.
  Json _inj_qi_chain(EventState& state, EventPool& pools);
  Json _inj_fd_chain(EventState& state, EventPool& pools);
  Json _inj_gc_chain(EventState& state, EventPool& pools);
  Json _inj_ys_chain(EventState& state, EventPool& pools);
  Json _inj_st_chain(EventState& state, EventPool& pools);
  Json _present_qi_chain_event(EventState& state, EventPool& pools);
  // Row 23: the current realm's phase checks, then whatever they armed. The
  // checks of realms still without theirs, the gearing and beast rolls and the
  // demon path's arm join as they land.
  Json _inj_realm_phase_arm(EventState& state, EventPool& pools);
  Json _present_realm_ceremony_slot(EventState& state, EventPool& pools, int realm_index);
  // True: skip the rest of the realm's phase checks this beat.
  static bool _tick_chain_cooldown(Json& realm_state, std::string_view realm_key = "");
  // The live record of realms 1 .. 5; any other index gives a scratch record.
  Json& _realm_state_for(EventState& state, int realm_index);
  static std::string _realm_chain_event_id(const EventState& state, int realm_index);
  static bool _any_realm_chain_occupied(const EventState& state);
  // A follow-up armed with a promised time that has not come yet: the slot
  // holds it, and nothing else may take the slot meanwhile.
  bool _chain_slot_waiting(const Json& realm_record) const;

  // --- sect entry and the pending sect cards (src/event/sect/sect_entry.cpp)

  // Rows 25 to 30: sect pool cards owed after milestones of the sect line.
  Json _inj_sect_first_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_ceremony_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_refuse_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_role_pending(EventState& state, EventPool& pools);
  Json _inj_gc_sect_poach_pending(EventState& state, EventPool& pools);
  Json _inj_gc_sect_ceremony_pending(EventState& state, EventPool& pools);
  // The sect steps of the qi phase checks, in the order they run.
  void _prepare_sect_direct_affiliation(EventState& state);
  void _roll_sect_entry(EventState& state, EventPool& pools);
  void _roll_sect_second_chance(EventState& state, EventPool& pools);
  void _offer_sect_second_chance(EventState& state, EventPool& pools);
  void _prepare_sect_open(const Json& opening, EventState& state);
  bool _prepare_sect_trio(EventState& state, EventPool& pools);
  Json _roll_sect_trio_candidates(const Json& weights, const Json& affinity);
  static int _trio_tier_distinct(const Json& candidates);
  bool _sect_trio_eligible() const;
  Json _sect_tier_weights() const;
  Json _sect_type_affinity() const;
  double _sect_alignment_affinity() const;
  // One sect drawn for the character, kept out of the given names.
  Json _pick_sect_for_character(std::string_view exclude_name = "",
                                const std::vector<std::string>& exclude_names = {}) const;
  // The trio card's sect names and alignment words.
  static Json _inject_sect_trio_names(const Json& event, const Json& qi_state);
  static std::string _apply_trio_placeholders(const std::string& text,
                                              const std::vector<std::pair<std::string, std::string>>& replacements);
  // The entry card a joining character is routed to.
  static std::string resolve_sect_entry_event_id(std::string_view talent_id, std::string_view origin_id);
  std::string _sect_entry_event_id() const;
  // `policy` is {rarity_floor, rarity_ceiling}; without both the rarity stands.
  static std::string _clamp_rarity_to_policy(std::string_view rarity, const Json& policy);
  static std::string _fd_sect_appointment_head(std::string_view sect_tier);

  // The four sect steps of the qi phase checks, in their order, while the qi slot is free.
  void _run_qi_sect_steps(EventState& state, EventPool& pools);

  // --- the mortal road and the qi realm's checks (src/event/road/)
  // Row 2: the invitation's quiz, only its right answer after two misses.
  Json _inj_dao_invitation(EventState& state, EventPool& pools);
  // Row 3: the nameless sutra's pick while its offer is open.
  Json _inj_sutra_choice(EventState& state);
  // Row 14: the fate chain's card while a chain runs.
  Json _inj_active_chain(EventState& state, EventPool& pools);
  Json _present_chain_event(EventState& state, EventPool& pools);
  // Row 73: the next queued first whisper, spaced by history entries.
  Json _inj_first_whisper(EventState& state, EventPool& pools);
  // Row 36: the boiled egg before a due foundation roll; the first offer tells what it is.
  Json _inj_egg_offer(EventState& state, EventPool& pools);
  // Once per fate stage of a mortal life: the roll that may open the fate chain.
  void _run_fate_stage_check(EventState& state);
  // The chain variant the opening roll picks; lucky variants only for the fortunate.
  std::int64_t _derive_chain_variant(double roll, std::string_view origin_id, std::string_view stage_id) const;
  // Per beat in the qi realm: the loose-cultivator grant, the last stand, the
  // sect steps and the foundation assist milestones, while the qi slot is free.
  void _run_qi_phase_checks(EventState& state, EventPool& pools);
  void _grant_de_facto_sanxiu(EventState& state);
  // In the foundation realm: one who failed the first sect roll and was never offered one.
  void _grant_de_facto_sanxiu_on_exit(EventState& state);
  bool _sanxiu_fallback_eligible(const EventState& state) const;
  void _grant_sanxiu_fallback_tag(EventState& state);
  void _roll_foundation_milestones(EventState& state, EventPool& pools);
  void _check_last_stand(EventState& state);
  // An assist opening toward foundation, or {}.
  Json _pick_found_open(EventState& state, EventPool& pools);

  // --- the foundation realm: pool draw, chain presenter and phase checks (src/event/sect/fd_lines.cpp)
  Json _present_fd_pool_event(EventState& state, EventPool& pools);
  Json _present_fd_chain_event(EventState& state, EventPool& pools);
  void _run_fd_phase_checks(EventState& state, EventPool& pools);
  void _roll_spouse_entry(EventState& state, EventPool& pools);
  void _roll_spouse_second_chance(EventState& state, EventPool& pools);
  void _start_spouse_chain(EventState& state, EventPool& pools);
  void _roll_core_milestones(EventState& state, EventPool& pools);
  void _roll_fd_line_milestones(EventState& state, EventPool& pools, std::string_view line);
  void _check_fd_last_stand(EventState& state);
  Json _pick_core_open(EventState& state, EventPool& pools);
  bool _lane_forbidden_now(std::string_view lane) const;
  // The spouse's name for a gender; unset, the spouse goes unnamed ("道侣" in texts).
  std::function<std::string(std::string_view gender)> spouse_name_source;

  // --- Dao titles and demon titles (src/event/sect/dao_titles.cpp)
  static const Json& _load_dao_titles();
  Json _roll_dao_hao_choices() const;
  Json _pick_sword_dao_hao() const;
  std::string _pick_dao_hao_text() const;
  Json _build_dao_hao_event(const EventState& state) const;
  // The three rungs of the held title's ladder; the weiming ladder by gender.
  static std::vector<std::string> _dao_title_ladder_for(const Json& title, std::string_view gender = "male");
  static Json dao_title_upgrade_target(const Json& title, std::int64_t realm_index, std::string_view gender = "male");
  std::string _pick_dao_title_upgrade_text(std::string_view group, std::string_view stage_key,
                                           std::string_view new_name, std::string_view old_name) const;
  Json dao_title_upgrade_chips(const Json& upgrade) const;
  void _maybe_dao_title_upgrade(EventState& state, std::string_view stage_key);
  Json _present_dao_title_upgrade(EventState& state, std::string_view stage_key);
  Json _roll_demon_title_choices() const;
  std::string _pick_demon_title_text() const;
  std::string _demon_title_refuse_text() const;
  Json _maybe_present_demon_title_switch(EventState& state);
  Json _present_demon_title_card(EventState& state);
  Json _build_demon_title_event(const EventState& state) const;
  Json demon_title_switch_chips(const Json& choice, std::string_view old_name) const;

  // --- the demon path (src/event/demon/demon_cards.cpp)
  // Rows 5, 6, 38 and 42.
  Json _inj_demon_path_choice(EventState& state);
  Json _maybe_present_demon_path_choice(EventState& state);
  Json _inj_demon_advance(EventState& state);
  Json _inj_demon_final_card(EventState& state);
  Json _inj_demon_path(EventState& state, EventPool& pools);
  // What the run flow asks for when the life would end without its final card.
  Json present_demon_final_card_forced(EventState& state);
  // Row 23's work on the demon path.
  Json _inj_demon_gearing_arm(EventState& state, EventPool& pools);
  static bool _demon_chain_presentable(const EventPool& pools, std::string_view chain_id);
  Json _inj_demon_final_card_st(EventState& state, bool force = false);
  Json _inj_demon_ascend_fallback_card(EventState& state);
  static Json demon_ascend_fallback_event();
  static std::string _demon_attain_result_text(const Json& tags);
  void _append_demon_tribulation_review(Json& event) const;
  Json _maybe_present_demon_filler(EventState& state);
  static const Json& _load_demon_filler();
  // The demon tree's phase in the current realm, from `demon_tree_phase_source`;
  // "none" when the realm has no demon tree.
  std::string _demon_tree_phase(const EventState& state) const;
  std::function<std::string(const EventState& state)> demon_tree_phase_source;

  // --- theme-tree sources (src/event/tree/theme_tree_sources.cpp)
  // Points the demon path's tree hooks at the theme-tree runtime.
  void _wire_theme_trees();
  Json _present_tree_card(Json card, std::string_view mode, EventState& state);
  Json _inj_tree_due(EventState& state, EventPool& pools);
  Json _inj_theme_tree(EventState& state, EventPool& pools);
  // The next tree card, else the closure of a cooled tree; {} when neither.
  Json _maybe_present_theme_tree(EventState& state);
  // One settled beat on the counters of the trees in support or trial.
  void _advance_theme_tree_counter(EventState& state);
  // The demon path's own trees, or their closures.
  Json _inj_demon_tree(EventState& state);
  // Whether the realm's demon tree lets the demon final or ascend card come:
  // broken off, or an arc the years can no longer carry. A tree waiting for
  // its finale with the years nearly spent shows that finale in `finale`.
  bool _demon_tree_lets_card_through(EventState& state, Json& finale);

  // --- skill practice (src/event/tree/skill_practice.cpp)
  Json _inj_skill_practice(EventState& state, EventPool& pools);
  Json _maybe_present_skill_practice(EventState& state);
  // The first candidate at the main weight, else the second; never a third.
  static Json pick_practice_target(const std::vector<const Json*>& sorted_candidates, double main_weight, double roll);
  static std::string _text_archetype_for_skill(std::string_view skill_name, std::string_view fallback);
  // The realm's base plus a uniform jitter, at least 1 year.
  std::int64_t _roll_practice_interval();
  // Years passed on another card fill the practice counter (after the Dao, with a skill that can rise).
  void _advance_skill_practice_counter(EventState& state, std::int64_t years);

  // --- the heaven-chosen, loose-cultivator and sect-war arcs (src/event/tree/story_arcs.cpp)
  Json _inj_tianjiao_beat(EventState& state, EventPool& pools);
  Json _inj_tianjiao_arc(EventState& state, EventPool& pools);
  Json _inj_sanxiu_arc(EventState& state, EventPool& pools);
  Json _inj_sect_war_arc(EventState& state, EventPool& pools);
  // The realm-2 open rate: the base, plus the map fragment's bonus, within 0..1.
  double _sanxiu_fd_open_rate() const;
  bool _sanxiu_open_gate(const EventState& state, int realm) const;
  // Walks an arc's list from its position: the first row that can be shown is;
  // played rows, rows missing their tag and rows without a card are passed for good.
  Json _walk_arc_list(EventState& state, EventPool& pools, Json& arc, int realm, std::span<const ArcRow> rows,
                      std::string_view kind);

  // --- demon lure, warning and death card (src/event/demon/demon_lure.cpp)
  Json _inj_demon_lure(EventState& state, EventPool& pools);
  Json _maybe_present_demon_lure(EventState& state, EventPool& pools);
  Json _inj_demon_warning(EventState& state);
  Json _maybe_present_demon_warning(EventState& state);
  bool _demon_warning_slot_free(EventState& state);
  // Asked by the turn entry while a demon death is deferred.
  Json _maybe_present_demon_death_card(EventState& state);
  static const Json& _load_demon_warnings();
  static const Json& _load_demon_death_cards();

  // --- gearing, beasts and the stat-threshold chains (src/event/demon/gearing_rolls.cpp)
  // Each arms at most one realm chain slot and marks the id played; none presents a card.
  void _maybe_roll_gearing(EventState& state, EventPool& pools);
  void _maybe_roll_beast(EventState& state, EventPool& pools);
  // Writes the slot of realms 2 to 5; any other realm is ignored.
  static void _set_gearing_chain(EventState& state, int realm_index, std::string_view event_id);
  void _run_demon_trial_check(EventState& state, EventPool& pools);
  void _run_calamity_check(EventState& state, EventPool& pools);
  void _run_mortal_heart_check(EventState& state, EventPool& pools);
  // A trial, calamity or heart card goes to the deepest realm whose lists hold
  // it (spirit transformation down to foundation), else to the qi slot.
  static void _place_stat_chain_event(EventState& state, const EventPool& pools, const std::string& id);
  // Realm 4's awakenings on the demon path: the first on entry, the second later.
  void _run_demon_shentong_gate(EventState& state);

  // --- the sect drift notice (src/event/demon/sect_drift_notice.cpp)
  // Row 9.
  Json _inj_sect_drift(EventState& state);
  Json _maybe_present_sect_drift_notice(EventState& state);
  static const Json& _load_sect_drift_notices();
  // The line the notice's result ends with for the sect's new tier; "" for another tier.
  static std::string _sect_tier_flavor(std::string_view tier);

  // --- injury recovery and breakthrough ripples (src/event/road/follow_up_cards.cpp)
  // Row 4: the recovery card a failed breakthrough owes; recovery groups are
  // the realms of MECH_REALM_STAGES, whose index is the realm index.
  Json _inj_recovery(EventState& state);
  Json _maybe_present_injury_recovery(EventState& state);
  // Row 24: queued branch cards, then the budgeted cards of the ripple group.
  Json _inj_breakthrough_ripples(EventState& state, EventPool& pools);
  Json _maybe_present_breakthrough_ripples(EventState& state);
  // A ripple group is being played or branch cards wait.
  static bool _ripple_budget_active(const EventState& state);
  // The next ripple entry, spending the budget for a group card; {} when none.
  Json _pop_next_ripple_entry(EventState& state);
  // One candidate by fortune weight, drawn on the text-variant stream; the list must not be empty.
  const Json* _pick_ripple_weighted(const EventList& candidates) const;

  // --- doom lines and spouse echoes (src/event/sect/doom_lines.cpp)
  void _roll_gc_doom(EventState& state, EventPool& pools);
  void _roll_ys_doom(EventState& state, EventPool& pools);
  void _roll_st_doom(EventState& state, EventPool& pools);
  void _roll_doom_for(EventState& state, EventPool& pools, std::string_view realm_key, Json& realm_state);
  static std::string _pick_doom_cause(const std::vector<std::string>& candidates, const Json& weights,
                                      const std::vector<std::string>& used = {});
  static std::vector<std::string> _prior_doom_causes(const EventState& state, std::string_view realm_key);
  static std::vector<std::string> _expand_doom_families(const std::vector<std::string>& prior);
  static Json _find_doom_event(const EventPool& pools, std::string_view event_id);
  void _maybe_present_spouse_echo(EventState& state, EventPool& pools, Json& realm_state);

  // --- lifespan stages and the ending epilogue

  // Row 39: the lifespan-stage cards.
  Json _inj_lifespan_stage(EventState& state, EventPool& pools);
  // Row 40: the farewell card when the end is near.
  Json _inj_ending_epilogue(EventState& state, EventPool& pools);
  Json _maybe_present_lifespan_stage(EventState& state);
  // Also asked with `force` when a natural death waits for its closing card.
  Json _maybe_present_ending_epilogue(EventState& state, bool force = false);
  bool _lifespan_stage1_due(int realm) const;
  bool _lifespan_stage3_due(int realm) const;
  Json _present_lifespan_stage1(EventState& state, int realm);
  Json _present_lifespan_stage3(EventState& state, int realm);
  // One of EPILOGUE_TONE_ORDER for the life as it stands.
  std::string _pick_epilogue_tone() const;
  std::string _select_epilogue_variant(const Json& texts, std::string_view tone) const;
  static const Json& _load_lifespan_stages();
  static const Json& _load_ending_epilogues();

 private:
  // The pipeline steps on the record in flight (see PipelineRecord).
  // The pipeline's steps over one record, in their fixed order.
  Json _run_pipeline(PipelineRecord& rec, EventState& state);
  void _run_pipeline_steps(PipelineRecord& rec, EventState& state);
  // Runs the pipeline over `event` into current_event, lending a shared record left unchanged.
  void _hold_current(const Json& event, EventState& state);
  // The card of current_event, once the pipeline has made it.
  Json _present_current(std::string_view mode, bool show_result_chips, EventState& state);
  void _roll_text_variants_in(PipelineRecord& rec);
  void _filter_require_gated_choices_in(PipelineRecord& rec);
  void _sample_choice_pool_in(PipelineRecord& rec);
  void _roll_choice_text_variants_in(PipelineRecord& rec);
  void _resolve_quality_rolls_in(PipelineRecord& rec);
  void _inject_sect_names_in(PipelineRecord& rec, const Json& qi_state);
  void _inject_pending_skill_names_in(PipelineRecord& rec);
  void _inject_mutant_grant_tier_in(PipelineRecord& rec, const EventState& state);
  void _inject_pending_talisman_names_in(PipelineRecord& rec);
  // Steps 11 and 12 look for their token themselves unless told whether it is there.
  void _inject_pending_high_sect_name_in(PipelineRecord& rec, EventState& state,
                                         std::optional<bool> has_token = std::nullopt);
  void _inject_pending_alliance_names_in(PipelineRecord& rec, EventState& state,
                                         std::optional<bool> has_token = std::nullopt);
  void _inject_daoist_ward_trial_choice_in(PipelineRecord& rec, EventState& state);
  void _inject_pending_pill_names_in(PipelineRecord& rec);
  // Remaining years this realm allows, and the longest beat of the realm.
  std::int64_t _remaining_lifespan(int realm) const;
  static std::int64_t _beat_length(int realm);
  Json _origin_ledger(std::string_view ledger_key) const;

 public:
  // --- scheduler variables (none is saved)
  std::string current_kind;
  HeldRecord current_event;
  std::int64_t pending_rolled_years = 0;
  // A card's texts, chips and options are left empty (options only counted) for
  // a holder that reads none of them (a batch that shows no card to anyone).
  bool options_unread = false;
  Json opening_events = Json::array();
  std::int64_t opening_index = 0;
  std::vector<std::string> pill_names_used_run;
  bool _natural_death_resume_tried = false;
  // A save just kept the life: its notice goes on the next card, never under the farewell.
  bool _save_to_tell = false;
  std::vector<InjectorRow> _inj_table_cache;
  InjectorWalkRows _walk_rows;
  std::vector<std::string> _practice_used_texts;
  std::vector<std::string> _demon_filler_window;
  std::int64_t _silent_streak = 0;

 private:
  // Alive and no ending requested yet.
  bool _life_active() const;
  Json _walk_injectors(EventState& state, EventPool& pools);
  // The pool draw over the realm's regular lane, or the quiet year.
  Json _present_regular_lane(int realm, EventState& state, EventPool& pools);

  friend class OriginBeats;
  friend class SpiritRootLines;
  friend class UpperRealmLines;

  GameState& _game;
  std::unique_ptr<OriginBeats> _origin_beats;
  std::unique_ptr<SpiritRootLines> _spirit_roots;
  std::unique_ptr<UpperRealmLines> _upper_realms;
  int _restart_depth = 0;
  // Set by a restart that cleared the breakthrough flag, for the rest of the request.
  bool _queue_refresh_blocked = false;
};

}  // namespace xianlu
