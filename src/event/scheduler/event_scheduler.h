#pragma once
// EventScheduler: decides which card a life shows next. Once per turn it
// passes the death gates, walks the ordered table of card sources and builds
// the first card found. It saves nothing of its own: story-line progress
// lives in EventState; the variables here last one opening of the run screen.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_record.h"

namespace xianlu {

class GameState;

class EventScheduler {
 public:
  // The quiet-year card and the draw rules of the realm pools.
  static constexpr const char* FALLBACK_EVENT_ID = "event:v19.fallback";
  static constexpr std::int64_t SILENT_STREAK_CAP = 3;
  static constexpr std::int64_t NAME_ECHO_CAP = 2;
  // The tag of a cultivator who gave up the Dao; only a few sources still speak to one.
  static constexpr std::string_view RETIREE_TAG = "散功归凡";
  static constexpr std::size_t INJECTOR_COUNT = 75;
  // Restarts within one request nest at most this deep; a source that keeps
  // restarting would otherwise never let the request end.
  static constexpr int MAX_RESTART_DEPTH = 12;
  // Kinds whose combat amounts scale by the current realm, and the stage of each realm.
  static constexpr std::array<std::string_view, 9> MECH_INJECT_KINDS = {
      "herb", "incense", "homeland", "resolve", "market", "hunt", "clan", "cangzhuo", "skill_practice"};
  static constexpr std::array<std::string_view, 6> MECH_REALM_STAGES = {
      "mortal", "qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};
  // Quiet-year lines by realm index; a xuanlinggen character keeps its own ledger.
  static const std::array<std::vector<std::string_view>, 6>& FALLBACK_POOLS();
  static const std::array<std::vector<std::string_view>, 6>& FALLBACK_POOLS_XUAN();

  // The scheduler reads and changes the life through `game`, which must outlive it.
  explicit EventScheduler(GameState& game);
  EventScheduler(const EventScheduler&) = delete;
  EventScheduler& operator=(const EventScheduler&) = delete;

  // --- turn entry
  // The next card: {status "event_ready", event} or {status "ended", event {}}.
  Json get_next_presentation(EventState& state, EventPool& pools);
  // A life begins: its opening cards, and the per-life variables back to their start.
  void begin_run(const Json& resolved_opening_events);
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

  // --- injector table
  // One card source: its kind, whether it takes the pools, and its operation
  // (empty while the source is not built: it then answers nothing).
  struct InjectorRow {
    std::string_view kind;
    bool takes_pools = true;
    std::function<Json(EventScheduler&, EventState&, EventPool&)> run;
  };
  // The kinds a retiree still sees, in their fixed order.
  static constexpr std::array<std::string_view, 15> RETIREE_KEEP_INJECTORS = {
      "opening",         "first_whisper", "injury_recovery",   "breakthrough_ripples", "lifespan_stage",
      "ending_epilogue", "theme_tree",    "tree_due",          "sutra_choice",         "demon_path_choice",
      "demon_warning",   "demon_path",    "breakthrough_roll", "breakthrough_card",    "egg_offer"};
  static bool is_retiree_kept(std::string_view kind);
  // The table in row order, built on first use and kept for the scheduler's life.
  std::vector<InjectorRow>& injector_table();

  // --- opening row
  Json _inj_opening(EventState& state, EventPool& pools);
  Json _present_opening_event();

  // --- Text pipeline and identity placeholders
  static constexpr const char* FRESH_SKILL_NAME_PLACEHOLDER = "{fresh_skill_name}";
  static constexpr const char* HIGH_SECT_NAME_PLACEHOLDER = "{high_sect_name}";
  static constexpr const char* ALLIANCE_NAMES_PLACEHOLDER = "{alliance_names}";
  static constexpr const char* MUTANT_GRANT_EVENT_ID = "event:v19.qi.sect.grant.mutant";

  // The whole pipeline, run once per card by the card builder: the one
  // concrete event the card shows and the settlement resolves. The given
  // record is never changed.
  Json _resolve_event_placeholders(const Json& event, EventState& state);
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
  static bool _has_pending_quality_roll(const Json& event);
  static bool _effect_has_quality_roll(const Json& effect);
  // Rolls one effect in place; true when it rolled.
  static bool _resolve_quality_roll_in(Json& effect);
  // Whether the option's stat requirement holds, the combat and fortune
  // thresholds scaled for the card's stage. Needs no scheduler.
  static bool choice_requirement_met(const GameState& game, const Json& choice, double combat_scale = 1.0,
                                     double fortune_scale = 1.0);

  // Step 5 (sect lanes): the character's sect and the sect's skill.
  Json _inject_sect_names(const Json& event, const Json& qi_state);
  // Step 8: fresh skill names and archetypes for pending skill gains.
  Json _inject_pending_skill_names(const Json& event, EventState& state);
  static bool _has_pending_skill_name(const Json& event);
  static bool _effects_have_pending_gain(const Json& effects);
  static bool _is_pending_skill_gain_name(std::string_view name);
  static bool _has_demon_named_gain(const Json& event);
  static bool _effects_have_demon_named_gain(const Json& effects);
  static std::string _first_pending_skill_rarity(const Json& event);
  // The rarity of the first pending skill gain ("white" when it has none); "" without one.
  static std::string _first_pending_rarity_in(const Json& effects);
  std::vector<std::string> _held_skill_names() const;
  static std::string _roll_distinct_archetype(std::string_view rarity, const std::vector<std::string>& used);
  static void _replace_pending_gains(Json& effects, const std::string& skill_name,
                                     const std::string& archetype = "");
  static std::string _apply_skill_placeholders(const std::string& text, const std::string& skill_name,
                                               const std::string& archetype);
  static Json _apply_skill_placeholders_array(const Json& value, const std::string& skill_name,
                                              const std::string& archetype);
  // Step 9: the mutant-root grant pays more in the two upper sect tiers.
  Json _inject_mutant_grant_tier(const Json& event, EventState& state);
  // Step 10: one talisman name per option for its pending talisman gains.
  Json _inject_pending_talisman_names(const Json& event, EventState& state);
  static bool _has_pending_talisman_name(const Json& event);
  static bool _effects_have_pending_talisman_gain(const Json& effects);
  static std::string _choice_talisman_role(const Json& option);
  std::vector<std::string> _held_talisman_names() const;
  // Step 11: the great sect that courts the character, fixed for the life.
  Json _inject_pending_high_sect_name(const Json& event, EventState& state);
  static void _replace_high_sect_name(Json& node, const std::string& name);
  // Step 12: the sects of the loose cultivators' alliance, fixed for the life.
  Json _inject_pending_alliance_names(const Json& event, EventState& state);
  std::vector<std::string> _roll_alliance_names(EventState& state);
  static void _replace_alliance_names(Json& node, const std::string& text);
  // Step 13: a Daoist disciple may burn a ward talisman on a demon trial.
  Json _inject_daoist_ward_trial_choice(const Json& event, EventState& state);
  // Step 14: one pill name per option, not repeated within the life.
  Json _inject_pending_pill_names(const Json& event, EventState& state);
  std::string _pick_pill_name(const std::vector<std::string>& pool, const std::vector<std::string>& used);
  static bool _has_pending_pill_name(const Json& event);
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
  static constexpr std::int64_t MIN_REALM_TURNS_FIRST_BREAKTHROUGH = 12;
  static constexpr std::int64_t MIN_REALM_TURNS_BEFORE_BREAKTHROUGH = 8;
  static constexpr std::int64_t BREAKTHROUGH_MIN_GAP_EVENTS = 5;
  static constexpr const char* BREAKTHROUGH_ROLL_EVENT_ID = "event:v19.breakthrough_roll";
  static constexpr const char* FOUNDATION_CEREMONY_SENTINEL = "v19_foundation_ceremony_complete";
  static constexpr const char* CORE_CEREMONY_SENTINEL = "v19_core_ceremony_complete";
  static constexpr const char* NASCENT_CEREMONY_SENTINEL = "v19_nascent_ceremony_complete";
  static constexpr const char* SPIRIT_CEREMONY_SENTINEL = "v19_spirit_ceremony_complete";
  static constexpr std::int64_t CHAIN_COOLDOWN_MAX_BEATS = 2;
  static constexpr std::array<std::string_view, 2> CHAIN_COOLDOWN_CAPPED_REALMS = {"qi", "fd"};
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

  // --- the golden-core realm's lines (upper/gc_lines.cpp)
  static constexpr const char* GC_LAST_STAND_PROMPT_ID = "event:v19.gc.last.prompt";
  std::int64_t _gc_threshold() const;
  // One settled beat in realm 3 moves the karma echo clock.
  void _advance_gc_echo_counter(EventState& state);
  // Arms at most one line into the golden-core slot; never from the demon path.
  void _run_gc_phase_checks(EventState& state, EventPool& pools);
  void _roll_gc_line_milestones(EventState& state, EventPool& pools, std::string_view line);
  void _check_gc_echo(EventState& state, EventPool& pools);
  void _check_gc_reshape(EventState& state, EventPool& pools);
  void _check_gc_last_stand(EventState& state);
  Json _present_gc_chain_event(EventState& state, EventPool& pools);
  // The golden-core draw: regular, sect (by the sect's tier) and, after the prompt, last-stand pools.
  Json _present_gc_pool_event(EventState& state, EventPool& pools);
  // The assist openings toward the nascent soul, rolled at fractions of T.
  void _roll_gc_milestones(EventState& state, EventPool& pools);
  const Json* _pick_nascent_open(EventState& state, EventPool& pools) const;
  // Whether the character is a sword cultivator ("剑修").
  bool _has_sword_tag() const;
  // One uniformly drawn entry of `result` becomes `sword_pick`; unchanged when either is empty.
  static Json _inject_sword_pick(Json result, const Json& sword_pick);

  // --- steps the golden-core and nascent-soul checks share (upper/upper_line_steps.cpp)
  // The realm's transition threshold: T at realm 3, T4 at realm 4.
  std::int64_t _upper_threshold(int realm) const;
  // Assist-opening milestones of realm 3 or 4; each reached milestone is spent by its roll.
  void _roll_upper_assist_milestones(EventState& state, EventPool& pools, int realm);
  // One line's milestones ("elder", "domain"; "boundary", "mortal_return"); true when it armed.
  bool _roll_upper_line_milestones(EventState& state, EventPool& pools, int realm, std::string_view line);
  // The karma echo clock over `pool`; `preferred` is taken first while it stays eligible.
  void _check_upper_echo(EventState& state, EventPool& pools, int realm, std::int64_t interval_min,
                         std::int64_t interval_max, std::int64_t max_echoes, std::string_view preferred = "");
  // The once-per-life last-stand prompt of realm 3 or 4.
  void _check_upper_last_stand(EventState& state, int realm);
  // The weighted walk over non-empty lists, then the pool presenter; the quiet year without any.
  Json _present_weighted_lists(const std::vector<std::pair<EventList, double>>& lists, std::string_view prefix,
                               EventState& state, EventPool& pools);
  // A line card in its own mode (default "choice") with result chips, shown as `kind`.
  Json _present_upper_chain_card(const Json& event, std::string_view kind, EventState& state);

  // --- the nascent-soul realm's lines and abilities (upper/ys_lines.cpp, upper/ys_shentong.cpp)
  static constexpr const char* YS_LAST_STAND_PROMPT_ID = "event:v19.ys.last.prompt";
  static constexpr double SHENTONG_ECHO_RATIO = 0.62;
  static constexpr std::size_t SHENTONG_PRESENT_COUNT = 3;
  static constexpr std::array<std::string_view, 6> SWORD_SHENTONG_NAMES = {"剑破万法", "斩念灭魂", "心剑合一",
                                                                           "一剑开天", "断岳听雷", "万剑归宗"};
  // The realm tribulations in the order they are tested.
  static constexpr std::array<std::string_view, 4> YS_KALPA_KINDS = {"demon", "decay", "challenge", "heaven"};
  static constexpr const char* SHENTONG_DEFAULT_TEXT = "神念与天地相接的一刹，识海深处，有什么睁开了眼。";
  static constexpr const char* SHENTONG_DEFAULT_RESULT_TEXT = "这门神通从此归你所有，斗法时又多了一手。";
  static constexpr std::array<std::string_view, 3> SHENTONG_ECHO_TEXTS = {
      "识海里那几点当年错过的微光，今日又亮了起来，静静悬着，等你伸手。",
      "闭关第七日，识海深处忽有旧光复燃——都是上回觉醒时擦肩而过的，如今一一停在你掌边。",
      "元婴睁眼，望见识海边缘几点熟悉的光。当年未及握住的，此刻重又亮起，等你去取。"};
  // The parsed ability file, read once per process; empty when missing or damaged.
  static const Json& _load_shentong();
  // Three distinct abilities of this life's share (demon list on the demon path), a sword
  // cultivator's sword ability among them; empty when no offer can be made.
  Json _roll_shentong_choices() const;
  // A sword ability of the full list not among `exclude`, or {}.
  Json _pick_sword_shentong(const std::vector<std::string>& exclude) const;
  // The first awakening card's opening text.
  std::string _pick_shentong_text() const;
  // The second awakening, tried once at SHENTONG_ECHO_RATIO of T4.
  void _maybe_shentong_echo(EventState& state);
  // Up to three abilities of the life's share whose tag the character does not hold.
  Json _roll_shentong_echo_choices() const;
  // The awakening card of the id in the slot (first or second).
  Json _build_shentong_event(const EventState& state) const;
  // One settled beat in realm 4 moves the karma echo clock.
  void _advance_ys_echo_counter(EventState& state);
  // Arms at most one line into the nascent-soul slot; never from the demon path.
  void _run_ys_phase_checks(EventState& state, EventPool& pools);
  void _roll_ys_milestones(EventState& state, EventPool& pools);
  const Json* _pick_spirit_open(EventState& state, EventPool& pools) const;
  void _roll_ys_line_milestones(EventState& state, EventPool& pools, std::string_view line);
  void _check_ys_echo(EventState& state, EventPool& pools);
  void _check_ys_wenyang(EventState& state, EventPool& pools);
  void _check_ys_tribulations(EventState& state, EventPool& pools);
  void _check_ys_last_stand(EventState& state);
  Json _present_ys_pool_event(EventState& state, EventPool& pools);
  Json _present_ys_chain_event(EventState& state, EventPool& pools);

  // --- the top realm's tribulation (upper/tribulation_cards.cpp)
  static constexpr const char* TRIBULATION_ROLL_EVENT_ID = "event:v19.tribulation.roll";
  // The terminal cap makes the tribulation pending; "天劫将至" comes on the first pass.
  void _check_st_terminal_cap(EventState& state);
  // Row 22: the tribulation card, or the void root's stay-or-go card.
  Json _inj_tribulation_card(EventState& state);
  Json _present_tribulation_card(EventState& state);
  Json _present_xu_terminal_card();
  Json _present_tribulation_roll_event();

  // --- the spirit-transformation realm's lines (upper/st_lines.cpp, upper/st_daoze.cpp)
  static constexpr const char* DAOZE_PATH = "assets/data/v19/daoze.json";
  static constexpr const char* ST_DAOZE_EVENT_ID = "event:v19.st.daoze";
  static constexpr std::array<std::string_view, 3> ST_FAREWELL_OPEN_IDS = {
      "event:v19.st.farewell.1.open", "event:v19.st.farewell.2.open", "event:v19.st.farewell.3.open"};
  static constexpr const char* ST_NINGSHEN_OPEN_ID = "event:v19.st.ningshen.open";
  static constexpr const char* ST_NINGSHEN_FINAL_ID = "event:v19.st.ningshen.final";
  static constexpr std::array<std::string_view, 5> SWORD_DAOZE_NAMES = {"一剑证道", "剑照九霄", "剑合太一",
                                                                       "剑不空出", "斩因断果"};
  static constexpr std::int64_t DAOZE_PRESENT_COUNT = 3;
  // Window lines start at this counted pass and come 3 to 5 passes apart; at most two are karma echoes.
  static constexpr std::int64_t ST_WINDOW_FIRST_PASS = 3;
  static constexpr std::int64_t ST_WINDOW_SPACING_MIN = 3;
  static constexpr std::int64_t ST_WINDOW_SPACING_MAX = 5;
  static constexpr std::size_t ST_WINDOW_MAX_KARMA = 2;
  static constexpr const char* DAOZE_DEFAULT_RESULT_TEXT = "这一条道则刻进了心里。从今往后，天地在你眼中又多了一重意思。";
  // Arms at most one line into the spirit-transformation slot; never from the demon path.
  void _run_st_phase_checks(EventState& state, EventPool& pools);
  void _check_st_window_lines(EventState& state, EventPool& pools);
  // The parsed Dao-rule file, read once per process.
  static const Json& _load_daoze();
  // Three Dao rules as AwakeningPick records; empty when the life's list is too short.
  Json _roll_daoze_choices() const;
  Json _pick_sword_daoze(const std::vector<std::string>& exclude) const;
  std::string _pick_daoze_text() const;
  Json _build_daoze_event(const EventState& state) const;
  bool _st_chain_tag_gates_met(const Json& event, const EventPool& pools) const;
  Json _present_st_chain_event(EventState& state, EventPool& pools);
  Json _present_st_pool_event(EventState& state, EventPool& pools);
  // True: skip the rest of the realm's phase checks this beat.
  static bool _tick_chain_cooldown(Json& realm_state, std::string_view realm_key = "");
  // The live record of realms 1 .. 5; any other index gives a scratch record.
  Json& _realm_state_for(EventState& state, int realm_index);
  static std::string _realm_chain_event_id(const EventState& state, int realm_index);
  static bool _any_realm_chain_occupied(const EventState& state);

  // --- sect entry and the pending sect cards (src/event/sect/sect_entry.cpp)
  static constexpr const char* SECT_ENTRY_EVENT_ID = "event:v19.qi.sect.entry";
  static constexpr const char* SECT_ENTRY_EVENT_ID_TIANJIAO = "event:v19.qi.sect.entry.tianjiao";
  static constexpr const char* SECT_ENTRY_EVENT_ID_MUTANT = "event:v19.qi.sect.entry.mutant";
  static constexpr std::array<std::string_view, 6> SECT_ENTRY_GENERIC_IDS = {
      "event:v19.qi.sect.entry",       "event:v19.qi.sect.entry.mutant", "event:v19.qi.sect.entry.pure",
      "event:v19.qi.sect.entry.heaven", "event:v19.qi.sect.entry.void",  "event:v19.qi.sect.entry.mystic"};
  static constexpr const char* SECT_SECOND_CHANCE_EVENT_ID = "event:v19.qi.sect.open.05";
  static constexpr const char* SECT_TRIO_EVENT_ID = "event:v19.qi.sect.trio.01";
  static constexpr int SECT_TRIO_MAX_GUARD_ROUNDS = 5;
  static constexpr const char* GC_SECT_POACH_OPEN_ID = "event:v19.gc.sect.poach.open";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> FD_SECT_APPOINTMENT_HEAD_BY_TIER = {
      {{"orange", "event:v19.fd.sect.appointment.high"}, {"purple", "event:v19.fd.sect.appointment"}}};
  static constexpr const char* FD_SECT_APPOINTMENT_HEAD_DEFAULT = "event:v19.fd.sect.appointment.low";
  static constexpr std::array<std::string_view, 3> FD_SECT_APPOINTMENT_HEAD_IDS = {
      "event:v19.fd.sect.appointment.high", "event:v19.fd.sect.appointment", "event:v19.fd.sect.appointment.low"};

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
  static constexpr const char* LAST_STAND_PROMPT_EVENT_ID = "event:v19.qi.last.prompt";
  static constexpr std::string_view SANXIU_TAG = "散修";
  // History entries between two whisper cards.
  static constexpr std::int64_t FIRST_WHISPER_MIN_SPACING_EVENTS = 3;
  // Row 2: the invitation's quiz, only its right answer after two misses.
  Json _inj_dao_invitation(EventState& state, EventPool& pools);
  // Row 3: the nameless sutra's pick while its offer is open.
  Json _inj_sutra_choice(EventState& state);
  static constexpr const char* SUTRA_CHOICE_EVENT_ID = "event:v19.relic.nameless_sutra_choice";
  // Row 14: the fate chain's card while a chain runs.
  Json _inj_active_chain(EventState& state, EventPool& pools);
  Json _present_chain_event(EventState& state, EventPool& pools);
  // Row 73: the next queued first whisper, spaced by history entries.
  Json _inj_first_whisper(EventState& state, EventPool& pools);
  // Row 36: the boiled egg before a due foundation roll; the first offer tells what it is.
  Json _inj_egg_offer(EventState& state, EventPool& pools);
  static constexpr const char* EGG_OFFER_EVENT_ID = "event:v19.relic.egg_offer";
  static constexpr const char* EGG_OFFER_TEXT_FULL =
      "冲关在即，你摸出包袱里那枚揣了多年的煮鸡蛋——当年路边那位老丈硬塞给你的。蛋壳底下隐隐透出一层温润的光，"
      "你这才看明白：这哪里是什么鸡蛋，分明是一枚上品筑基丹，只是裹了层蛋壳的模样。现在吃，还是留着？";
  static constexpr const char* EGG_OFFER_TEXT_REPEAT = "那枚煮鸡蛋还在包袱里，温温的。这一回冲关，吃不吃？";
  static constexpr const char* EGG_OFFER_RESULT_USE_FULL =
      "蛋壳一剥开，一股温厚的药力直沉丹田，把经脉里的躁气压得服服帖帖。这一回冲关，你心里多了几分底。";
  static constexpr const char* EGG_OFFER_RESULT_KEEP_FULL =
      "你把它重新包好，贴身收着。这样的好东西，留到最难的那一关再用也不迟。";
  static constexpr const char* EGG_OFFER_RESULT_USE_REPEAT = "你剥开蛋壳吃了下去，药力缓缓化开，冲关的把握又添了几分。";
  static constexpr const char* EGG_OFFER_RESULT_KEEP_REPEAT = "你又把它收了回去。还不到时候。";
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
  static constexpr const char* FD_LAST_STAND_PROMPT_ID = "event:v19.fd.last.prompt";
  static constexpr const char* FD_TIANJIAO_FAME_OPEN_ID = "event:v19.fd.tianjiao.fame.open";
  static constexpr std::int64_t FAME_OPEN_EXPECTATION_GATE = 3;
  static constexpr const char* FD_GRIT_TALENT_PREFIX = "event:v19.talent.low.grit.fd";
  static constexpr const char* FD_SPOUSE_OPEN_PREFIX = "event:v19.fd.spouse.";
  // Line -> home origin ("" for any origin) -> pool, in the order the lines are tried.
  struct FdHomeLane {
    std::string_view line;
    std::string_view home_origin;
    std::string_view pool;
  };
  static constexpr std::array<FdHomeLane, 9> FD_HOME_LANE_ORIGIN = {{
      {"mystic_realm", "", "fd_mystic_realm"},
      {"clan", "clan_branch", "fd_clan"},
      {"hanmen", "hanmen", "fd_hanmen"},
      {"exile", "exile_people", "fd_exile"},
      {"rural", "rural", "fd_rural"},
      {"medicine", "medicine_child", "fd_medicine"},
      {"daoist", "daoist_disciple", "fd_daoist"},
      {"royal", "royal_orphan", "fd_royal"},
      {"tianjiao", "sect_heaven_chosen", "fd_tianjiao"},
  }};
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
  static constexpr const char* DAO_TITLES_PATH = "assets/data/v19/dao_titles.json";
  static constexpr const char* GC_DAOHAO_EVENT_ID = "event:v19.gc.daohao";
  static constexpr const char* YS_DAOHAO_UP_EVENT_ID = "event:v19.ys.daohao_up";
  static constexpr const char* ST_DAOHAO_UP_EVENT_ID = "event:v19.st.daohao_up";
  static constexpr const char* ST_DEMON_TITLE_EVENT_ID = "event:v19.st.demon_title";
  static constexpr const char* DAO_HAO_DEFAULT_TEXT = "大道初成之日，当有一个配得上这一日的好名字。";
  static constexpr const char* DAO_HAO_RESULT_TEXT = "自今日起，世人只知『%s』之名。";
  static constexpr const char* DAO_TITLE_UPGRADE_TITLE = "新号告天";
  static constexpr const char* DAO_TITLE_UPGRADE_RESULT_TEXT = "自此，世间称你%s。";
  static constexpr const char* DAO_TITLE_UPGRADE_BUTTON = "告天改号";
  static constexpr const char* DEMON_TITLE_DEFAULT_TEXT = "魔潮翻涌，万千魔头齐声呼喝——喊的不是你的名字，是你的座次。";
  static constexpr const char* DEMON_TITLE_RESULT_TEXT = "自今日起，天魔境中只认『%s』之名。";
  static constexpr const char* DEMON_TITLE_REFUSE_BUTTON = "不换旧号";
  static constexpr const char* DEMON_TITLE_REFUSE_DEFAULT_TEXT =
      "你把那卷空名册推了回去。魔域从不问旧号新名，名号从来是拳头撑起来的。";
  static constexpr std::array<std::string_view, 3> DEMON_TITLE_SUBS = {"xiongwei", "zhengming", "moxin"};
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
  static constexpr const char* DEMON_FILLER_PATH = "assets/data/v19/demon_filler.json";
  static constexpr std::int64_t DEMON_FILLER_PER_RUN_CAP = 1;
  static constexpr std::size_t DEMON_FILLER_DEDUP_WINDOW = 3;
  static constexpr int DEMON_ADVANCE_MIN_REALM_INDEX = 4;
  static constexpr const char* DEMON_FINAL_CARD_EVENT_ID = "event:v19.demon.final_card";
  static constexpr const char* DEMON_ASCEND_FALLBACK_EVENT_ID = "event:v19.demon.ascend_fallback";
  static constexpr const char* DEMON_PATH_CHOICE_EVENT_ID = "event:v19.demon_path.choice";
  static constexpr std::string_view DEMON_ASK_HEAVEN_TAG = "魔心问天";
  static constexpr std::string_view YS_SHENTONG_CHAIN_ID = "event:v19.ys.shentong";
  static constexpr std::string_view YS_SHENTONG_ECHO_CHAIN_ID = "event:v19.ys.shentong.echo";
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
  Json _present_tree_card(const Json& card, std::string_view mode, EventState& state);
  Json _inj_tree_due(EventState& state, EventPool& pools);
  Json _inj_theme_tree(EventState& state, EventPool& pools);
  // The demon path's own trees, or their closures.
  Json _inj_demon_tree(EventState& state);
  // Whether the realm's demon tree lets the demon final or ascend card come:
  // broken off, or an arc the years can no longer carry. A tree waiting for
  // its finale with the years nearly spent shows that finale in `finale`.
  bool _demon_tree_lets_card_through(EventState& state, Json& finale);

  // --- skill practice (src/event/tree/skill_practice.cpp)
  static constexpr const char* SKILL_PRACTICE_EVENT_ID = "event:v19.skill_practice";
  // The card's text when no stage text is drawn; "%s" is the skill's name.
  static constexpr const char* SKILL_PRACTICE_DEFAULT_TEXT = "你将《%s》从头温习了一遍，几处旧日想不通的关窍豁然贯通，功法又进了一层。";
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
  struct ArcRow {
    std::string_view id;
    std::string_view require_tag;
  };
  struct TianjiaoArcRow {
    std::string_view id;
    int realm;
    std::string_view require_tag;
  };
  static constexpr std::array<std::string_view, 2> QI_TIANJIAO_BEAT_IDS = {"event:v19.qi.tianjiao.dabi.open",
                                                                           "event:v19.qi.tianjiao.hostile.seed"};
  static constexpr std::array<TianjiaoArcRow, 15> TIANJIAO_ARC_IDS = {{
      {"event:v19.qi.tianjiao.dabi.round", 1, "大比揭榜"},
      {"event:v19.qi.tianjiao.dabi.final", 1, "大比连胜"},
      {"event:v19.qi.tianjiao.dabi.reward", 1, "魁首"},
      {"event:v19.qi.tianjiao.hostile.simmer", 1, "天骄宿敌"},
      {"event:v19.qi.tianjiao.mentor.exam", 1, ""},
      {"event:v19.qi.tianjiao.unburden.seed", 1, ""},
      {"event:v19.gc.tianjiao.yibo", 3, "真传弟子"},
      {"event:v19.gc.tianjiao.seats", 3, ""},
      {"event:v19.gc.tianjiao.echo.teahouse", 3, ""},
      {"event:v19.gc.tianjiao.alliance.summon", 3, "盛名之证"},
      {"event:v19.gc.tianjiao.alliance.triumph", 3, "仙盟扬名"},
      {"event:v19.ys.tianjiao.echo.register", 4, ""},
      {"event:v19.ys.tianjiao.echo.founding", 4, ""},
      {"event:v19.fd.tianjiao.sect.open", 2, ""},
      {"event:v19.fd.tianjiao.rival.open", 2, "天骄宿敌"},
  }};
  static constexpr std::array<ArcRow, 8> SANXIU_QI_ARC_IDS = {{
      {"event:v19.qi.sanxiu.01.open", ""}, {"event:v19.qi.sanxiu.02", ""}, {"event:v19.qi.sanxiu.03", ""},
      {"event:v19.qi.sanxiu.04", ""},      {"event:v19.qi.sanxiu.05", ""}, {"event:v19.qi.sanxiu.06", ""},
      {"event:v19.qi.sanxiu.07", ""},      {"event:v19.qi.sanxiu.08", ""},
  }};
  static constexpr std::array<ArcRow, 6> SANXIU_FD_ARC_IDS = {{
      {"event:v19.fd.sanxiu.01.open", ""}, {"event:v19.fd.sanxiu.02", ""}, {"event:v19.fd.sanxiu.03", ""},
      {"event:v19.fd.sanxiu.04", ""},      {"event:v19.fd.sanxiu.05", "小有凶名"}, {"event:v19.fd.sanxiu.06", ""},
  }};
  static constexpr std::array<ArcRow, 9> SANXIU_GC_ARC_IDS = {{
      {"event:v19.gc.sanxiu.a01.open", ""}, {"event:v19.gc.sanxiu.a02", ""}, {"event:v19.gc.sanxiu.a03", ""},
      {"event:v19.gc.sanxiu.a04", ""},      {"event:v19.gc.sanxiu.b01.open", ""}, {"event:v19.gc.sanxiu.b02", ""},
      {"event:v19.gc.sanxiu.b03", ""},      {"event:v19.gc.sanxiu.b04", ""}, {"event:v19.gc.sanxiu.c01", ""},
  }};
  static constexpr std::array<ArcRow, 6> SANXIU_YS_ARC_IDS = {{
      {"event:v19.ys.sanxiu.s01.open", ""}, {"event:v19.ys.sanxiu.s02", ""}, {"event:v19.ys.sanxiu.s03", ""},
      {"event:v19.ys.sanxiu.s04", ""},      {"event:v19.ys.sanxiu.s06", "盟会之人"},
      {"event:v19.ys.sanxiu.s07", "名动天下"},
  }};
  static constexpr std::array<ArcRow, 7> SECT_WAR_ARC_RIGHTEOUS = {{
      {"event:v19.ys.sect.warfront.levy", ""},  {"event:v19.ys.sect.warfront.vigil", ""},
      {"event:v19.ys.sect.warfront.hold", ""},  {"event:v19.ys.sect.warfront.breach", ""},
      {"event:v19.ys.sect.warfront.rescue", "参战记名"}, {"event:v19.ys.sect.warfront.merit", "参战记名"},
      {"event:v19.ys.sect.warfront.fallen", "参战记名"},
  }};
  static constexpr std::array<ArcRow, 7> SECT_WAR_ARC_DEMONIC = {{
      {"event:v19.ys.sect.warfront.banner", ""}, {"event:v19.ys.sect.warfront.omen", ""},
      {"event:v19.ys.sect.warfront.storm", ""},  {"event:v19.ys.sect.warfront.sway", ""},
      {"event:v19.ys.sect.warfront.grain", "参战记名"}, {"event:v19.ys.sect.warfront.spoils", "参战记名"},
      {"event:v19.ys.sect.warfront.bones", "参战记名"},
  }};
  static constexpr std::array<std::string_view, 7> SECT_WAR_ENLIST_TAGS = {"宗门执事", "宗门长老", "太上长老", "代掌门户",
                                                                           "首席长老", "在世祖师", "清修弟子"};
  Json _inj_tianjiao_beat(EventState& state, EventPool& pools);
  Json _inj_tianjiao_arc(EventState& state, EventPool& pools);
  Json _inj_sanxiu_arc(EventState& state, EventPool& pools);
  Json _inj_sect_war_arc(EventState& state, EventPool& pools);
  // The realm-2 open rate: the base, plus the map fragment's bonus, within 0..1.
  double _sanxiu_fd_open_rate() const;
  bool _sanxiu_open_gate(const EventState& state, int realm) const;
  // Walks an arc's list from its position: the first row that can be shown is;
  // played rows, rows missing their tag and rows without a card are passed for good.
  Json _walk_arc_list(EventState& state, EventPool& pools, Json& arc, int realm, const std::vector<ArcRow>& rows,
                      std::string_view kind);

  // --- demon lure, warning and death card (src/event/demon/demon_lure.cpp)
  static constexpr const char* DEMON_WARNINGS_PATH = "assets/data/v19/demon_warnings.json";
  static constexpr const char* DEMON_DEATH_CARDS_PATH = "assets/data/v19/demon_death_cards.json";
  static constexpr std::array<std::string_view, 6> DEMON_LURE_KEY_TAGS = {"逆天而行", "焚炎噬根", "幽澜溃钰",
                                                                         "凡骨生光", "血祭",     "黑市污点"};
  static constexpr double DEMON_LURE_VARIANT_BAND = 0.09;
  static constexpr double DEMON_LURE_DIRE_BAND = 0.35;
  static constexpr const char* DEMON_LURE_FD_EVENT_ID = "event:v19.demon.fd.lure";
  static constexpr const char* DEMON_LURE_GC_EVENT_ID = "event:v19.demon.gc.lure";
  static constexpr const char* DEMONIC_SECT_LURE_FD_EVENT_ID = "event:v19.fd.sect.masters";
  static constexpr const char* DEMONIC_SECT_LURE_GC_EVENT_ID = "event:v19.gc.sect.masters";
  static constexpr const char* HANMEN_DEMON_EVENT_ID = "event:v19.fd.hanmen.mosound";
  static constexpr const char* RURAL_KNIFE_EVENT_ID = "event:v19.fd.rural.knife";
  static constexpr const char* MEDICINE_TOXIC_EVENT_ID = "event:v19.fd.medicine.toxic";
  static constexpr const char* DEMON_LURE_MILD_FD_TITLE = "夜半魔音";
  static constexpr const char* DEMON_LURE_MILD_GC_TITLE = "夜半魔约";
  static constexpr const char* DEMON_LURE_MILD_FD_TEXT =
      "这一夜吐纳格外滞涩。洞府石壁里渗出一缕黑雾，有个声音贴着你耳根问：规矩之外那条路，你要不要看一眼？"
      "黑暗里，有什么东西在等你点头。";
  static constexpr const char* DEMON_LURE_MILD_GC_TEXT =
      "炉中丹火忽然弱了下去，地火深处爬上来一缕墨色的火苗。那声音说：规矩之外的路，一直都在。"
      "黑暗里，有什么东西在等你点头。";
  static constexpr const char* DEMON_WARNING_EVENT_ID = "event:v19.demon_warning";
  static constexpr const char* DEMON_DEATH_CARD_EVENT_ID = "event:v19.demon.death_card";
  static constexpr const char* DEMON_WARNING_RESULT_TEXT = "那声音再响起时，你已没法装作听不见。";
  static constexpr const char* DEMON_DEATH_RESULT_TEXT = "心魔决堤而出，一身修为一日之间尽数崩塌。";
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
  static constexpr std::int64_t DEMON_TRIAL_REPEAT_THRESHOLD = 30;
  static constexpr std::int64_t BEAST_MIN_REALM_TURNS = 2;
  static constexpr const char* BELL_TRIGGER_REASON = "心魔入危险区";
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
  static constexpr const char* SECT_DRIFT_PATH = "assets/data/v19/sect_drift.json";
  static constexpr const char* SECT_DRIFT_NOTICE_EVENT_ID = "event:v19.sect.drift.notice";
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
  static constexpr std::array<std::string_view, 3> DOOM_LINES = {"tragedy", "trial", "joy"};
  static constexpr std::array<std::string_view, 3> TRAGEDY_CAUSES = {"missing", "abandon", "illness"};
  static constexpr std::array<std::string_view, 8> TRIAL_CAUSES = {"battle", "lifespan", "bottleneck", "zhoumo",
                                                                    "family", "haunt",    "aid",        "dao_trial"};
  static constexpr int SPOUSE_ECHO_MAX = 3;
  static constexpr double SPOUSE_ECHO_CHANCE = 0.25;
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

  // --- origin beats (src/event/origin/)
  // How an origin registers its beats: each family is one injector
  // `Json _inj_<family>(EventState&, EventPool&)`, declared here and written in
  // its own file under src/event/origin/; its row in injector_table.cpp then
  // names it instead of `waiting(...)`. A family injector keeps one shape:
  // run active and its origin, its realm window, the realm dictionary
  // (`_herb_realm_state_for`), its asks, the minimum turn (2 or
  // `_origin_beat_min_turn`), the spacing against its clock
  // (`_origin_beat_spaced`), its sub-beats in order, and the card out through
  // `_present_herb_event` with the family's kind. Variant families ("id",
  // "id.v2" .. "id.v6") are picked with `_pick_beat_variant`; per-run orders
  // use `_origin_beat_hash_index`. Clocks and counters live in the realm
  // dictionaries, so they are saved with the run and start afresh each realm.
  static constexpr std::int64_t DAOIST_MIN_REALM_TURNS = 2;
  static constexpr std::int64_t HERB_MIN_REALM_TURNS = 2;
  static constexpr std::int64_t HERB_FAMILY_SPACING_TURNS = 4;
  static constexpr std::int64_t DAOIST_FAMILY_SPACING_TURNS = 4;
  static constexpr std::int64_t TAG_FOLLOWUP_SPACING_TURNS = 4;
  static constexpr std::int64_t ECHO_MIN_REALM_TURNS = 2;
  static constexpr std::int64_t ECHO_SPACING_TURNS = 4;
  static constexpr int BEAT_VARIANT_FAMILY_MAX = 6;
  static constexpr std::string_view BEAT_SKIN_COUNTER_PREFIX = "beat_skin_last|";
  // Realm keys inside event ids, realms 0 to 5.
  static constexpr std::array<std::string_view, 6> ORIGIN_BEAT_REALM_KEYS = {"mortal", "qi", "fd", "gc", "ys", "st"};
  // One row of the tag follow-ups: a held tag brings its card once per run.
  struct TagFollowupRow {
    std::string_view tag;
    std::string_view event_id;
    int min_realm;
    int max_realm;
    std::string_view pool;  // "qi", "fd", "gc", "ys" or "st": the finder
    std::string_view kind;
  };
  static const std::array<TagFollowupRow, 34>& TAG_FOLLOWUP_TABLE();
  static constexpr std::array<std::string_view, 20> BEAST_COMPANION_TAGS = {
      "雪狐", "灵鹤", "纹蛋幼兽", "萤光虫", "玄龟", "赤目灵猿", "通灵玉龟", "墨蛟", "青鸾", "衔环小兽",
      "玉角灵犀", "玄冥老龟", "真龙残魂", "九尾天狐", "墨臂灵猴", "引径灵鹿", "衔珠玄蛇", "御风灵蜥", "听雨灵蟹", "赤鳞灵鲤"};
  // A lookup from event id to a copy of the event, or an empty record.
  using BeatFinder = std::function<Json(std::string_view id)>;
  // The finder of a pool name ("qi" .. "st", "herb", "incense").
  static BeatFinder beat_finder(const EventPool& pools, std::string_view pool);
  // The live realm dictionary of realms 0 to 5; null for any other index.
  static Json* _herb_realm_state_for(EventState& state, int realm);
  // "mortal", "qi", "fd" or "gc" for realms 0 to 3 ("" otherwise).
  static std::string realm_key_of(int realm);
  // The first turn of the Daoist, poor-family, exile-market and clan beats.
  std::int64_t _origin_beat_min_turn(EventState& state, int realm);
  // Whether `turn` is `spacing` past the clock `clock_key` (an absent clock never holds back).
  static bool _origin_beat_spaced(const Json& realm_state, std::string_view clock_key, std::int64_t turn,
                                  std::int64_t spacing);
  // The per-run order: |stable hash of the key text| modulo `count`, or 0 without a salt or choice.
  std::int64_t _origin_beat_hash_index(std::string_view key_text, std::int64_t count) const;
  // The beat presenter: the event in its own mode, the card's kind set to `mech_kind`.
  Json _present_herb_event(const Json& event, EventState& state, std::string_view mech_kind = "herb");
  // The base event and its skins "%s.v2" .. "%s.v6", up to the first missing one.
  static Json _beat_family_candidates(std::string_view base_id, const BeatFinder& finder);
  // One fresh member of the family avoiding the skin shown last, or {}.
  Json _pick_beat_variant(std::string_view base_id, const BeatFinder& finder, const PlayedIds& played_ids,
                          bool allow_partial_replay = false);
  void _record_beat_skin_last(std::string_view base_id, std::int64_t idx_plus_one);
  // Rows 59 and 71: tag follow-ups and the companion echo, for every origin.
  Json _inj_tag_followup(EventState& state, EventPool& pools);
  Json _inj_echo(EventState& state, EventPool& pools);
  bool _has_beast_companion() const;

  // --- medicine child and Daoist disciple beats (origin/herb_beats.cpp, origin/daoist_beats.cpp)
  static constexpr std::array<std::string_view, 4> HERB_BREW_EVENT_IDS = {
      "event:v19.mortal.medicine.herb.brew", "event:v19.qi.medicine.herb.brew", "event:v19.fd.medicine.herb.brew",
      "event:v19.gc.medicine.herb.brew"};
  static constexpr const char* HERB_TOXIN_CHAIN_EVENT_ID = "event:v19.fd.medicine.herb.toxin01";
  static constexpr std::array<std::string_view, 2> HERB_TOXIN_CHAIN_HIGH_EVENT_IDS = {
      "event:v19.ys.medicine.herb.toxin01", "event:v19.st.medicine.herb.toxin01"};
  static constexpr std::int64_t HERB_BREW_PASS_CAP = 2;
  static constexpr std::int64_t HERB_HEAL_TOXIN_LINE = 3;
  static constexpr std::int64_t HERB_BLACK_MIN_GATHERS = 1;
  static constexpr std::array<std::string_view, 6> HERB_RECIPE_PRIORITY = {"huadu",  "zhuji",  "jindan",
                                                                           "hulang", "xuming", "yangqi"};
  static constexpr const char* HERB_TOXIN_DEMON_TEXT =
      "当初劝你解毒的那些声音还在耳边，可走上魔道以后，这一脉丹毒早不是病，是柴。"
      "它在经脉里烧得正旺——是把这把火抽出来，从此干干净净；还是由它烧下去，烧得更烈？";
  static constexpr const char* DAOIST_INTERCEPT_EVENT_ID = "event:v19.daoist.intercept";
  static constexpr const char* DAOIST_ORDINATION_EVENT_ID = "event:v19.qi.daoist.ordination";
  static constexpr std::int64_t DAOIST_ORDINATION_TURN = 6;
  static constexpr const char* DAOIST_BREACH_EVENT_ID = "event:v19.fd.daoist.breach";
  static constexpr const char* DAOIST_FAME_EVENT_ID = "event:v19.fd.daoist.fame";
  static constexpr std::int64_t DAOIST_FAME_INCENSE_COST = 10;
  static constexpr const char* DAOIST_DEBT_CHAIN_EVENT_ID = "event:v19.fd.daoist.debt.01";
  static constexpr std::int64_t DAOIST_DEBT_BACKLASH_NEGLECT = 5;
  static constexpr const char* DAOIST_INTERCEPT_TITLE = "未到绝途";
  static constexpr const char* DAOIST_INTERCEPT_TEXT =
      "败局落定的那一刻，袖中的符纸忽然发起烫来——道门弟子走到绝处，手里总还剩一炷香、一道符。";
  Json _inj_herb(EventState& state, EventPool& pools);
  Json _inj_incense(EventState& state, EventPool& pools);
  Json _maybe_present_herb_toxin_chain(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                       std::int64_t turn);
  Json _maybe_present_herb_brew(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  Json _maybe_present_herb_heal(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  Json _maybe_present_herb_gather(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                  std::int64_t turn);
  Json _maybe_present_daoist_draw(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                  std::int64_t turn);
  // The brew card cut to the recipes that may be offered; {} when none may.
  Json _assemble_herb_brew_choices(const Json& event, EventState& state, int realm) const;
  Json _assemble_daoist_breach_choices(const Json& event) const;
  Json _assemble_daoist_debt_choices(const Json& event) const;
  // The intercept card over the stashed failure.
  Json _present_daoist_intercept(EventState& state);

  // --- poor family, exile, clan, royal, rural and heaven-chosen beats
  //     (origin/poor_exile_beats.cpp, origin/clan_royal_beats.cpp, origin/homeland_beats.cpp)
  static constexpr std::int64_t ORIGIN_LEDGER_MIN_TURN = 2;
  static constexpr std::int64_t ORIGIN_LEDGER_SPACING_TURNS = 4;
  static constexpr const char* HANMEN_YUJU_EVENT_ID = "event:v19.fd.hanmen.yuju";
  static constexpr const char* HANMEN_CLOSE_HIGH_EVENT_ID = "event:v19.ns.hanmen.yuju.close.high";
  static constexpr const char* HANMEN_CLOSE_LOW_EVENT_ID = "event:v19.ns.hanmen.yuju.close.low";
  static constexpr std::int64_t HANMEN_CLOSE_HIGH_RESOLVE = 10;
  static constexpr const char* HANMEN_COLLECT_EVENT_ID = "event:v19.fd.exile.collect";
  static constexpr std::array<std::string_view, 3> EXILE_DOOM_CAUSE_TAGS = {"黑市污点", "血债缠身", "荒边立寨"};
  static constexpr std::int64_t EXILE_DOOM_INJECT_PER_REALM = 1;
  static constexpr std::int64_t EXILE_MARKET_PER_REALM = 2;
  static constexpr const char* CLAN_PRESSURE_EVENT_ID = "event:v19.fd.clan_branch.pressure";
  static constexpr const char* ROYAL_OBLIGATION_EVENT_ID = "event:v19.fd.royal.obligation";
  // Hunt families of stages 1 and 2; stage 3 is the settlement's press card.
  static constexpr const char* ROYAL_HUNT_SPY_EVENT_ID = "event:v19.qi.royal.hunt.spy";
  static constexpr const char* ROYAL_HUNT_BLADE_EVENT_ID = "event:v19.fd.royal.hunt.blade";
  static constexpr const char* ROYAL_HUNT_TAG = "追杀在身";
  static constexpr std::array<std::string_view, 2> HUNT_AMBIENT_IDS = {"event:v19.fd.royal.hunt.warrant",
                                                                       "event:v19.fd.royal.hunt.poster"};
  static constexpr std::int64_t HUNT_AMBIENT_SPACING_TURNS = 8;
  static constexpr std::int64_t HUNT_AMBIENT_PER_RUN_CAP = 2;
  static constexpr const char* ROYAL_BLOOD_EVENT_ID = "event:v19.qi.royal.02";
  static constexpr const char* ROYAL_MARCH_EVENT_ID = "event:v19.gc.royal.march.01";
  static constexpr const char* ROYAL_OPEN_EVENT_ID = "event:v19.fd.royal.restoration.open";
  // Omens by realm: foundation (also the qi realm's), golden core, nascent soul, spirit transformation.
  static constexpr std::array<std::string_view, 4> RURAL_OMEN_EVENT_IDS = {
      "event:v19.fd.rural.omen", "event:v19.gc.rural.omen", "event:v19.ys.rural.omen", "event:v19.st.rural.omen"};
  static constexpr const char* RURAL_KNIFE_ECHO_EVENT_ID = "event:v19.fd.rural.knife_echo";
  static constexpr double RURAL_KNIFE_ECHO_CHANCE = 0.1;
  // The single homeland echoes of realms 4 and 5; realms 1 to 3 pick a "%s.rural.echo" skin.
  static constexpr std::array<std::string_view, 2> RURAL_HIGH_ECHO_EVENT_IDS = {"event:v19.ys.rural.echo",
                                                                                "event:v19.st.rural.echo"};
  static constexpr const char* CANGZHUO_DOUBT_EVENT_ID = "event:v19.fd.tianjiao.doubt";
  // Rows 11 and 62 to 70, 72: each a `PresentationResult` or an empty record.
  Json _inj_resolve(EventState& state, EventPool& pools);
  Json _inj_market(EventState& state, EventPool& pools);
  Json _inj_exile_doom(EventState& state, EventPool& pools);
  Json _inj_clan(EventState& state, EventPool& pools);
  Json _inj_hunt(EventState& state, EventPool& pools);
  Json _inj_royal_blood(EventState& state, EventPool& pools);
  Json _inj_royal_march(EventState& state, EventPool& pools);
  Json _inj_royal_open(EventState& state, EventPool& pools);
  Json _inj_homeland(EventState& state, EventPool& pools);
  Json _inj_cangzhuo(EventState& state, EventPool& pools);
  Json _inj_white_payoff(EventState& state, EventPool& pools);
  // Black-market stains, or a tag of `EXILE_DOOM_CAUSE_TAGS`.
  bool _exile_has_doom_cause() const;
  // The warrant, then the poster: at most two a run, 8 turns after the last royal card.
  Json _maybe_hunt_ambient(EventState& state, EventPool& pools, Json& realm_state, std::int64_t turn);
  // The royal turn gate (turn 2) and the 4-turn spacing against the royal clock.
  static bool _royal_beat_due(const Json& realm_state, std::int64_t turn);
  // A royal card once a run: marked played, its realm flag set, the royal clock restarted or not.
  Json _present_royal_once(EventState& state, Json& realm_state, const Json& event, std::string_view shown_flag,
                           std::string_view kind, bool restart_clock);

  // --- lifespan stages and the ending epilogue
  static constexpr const char* LIFESPAN_STAGES_PATH = "assets/data/v19/lifespan_stages.json";
  static constexpr const char* ENDING_EPILOGUES_PATH = "assets/data/v19/ending_epilogues.json";
  static constexpr const char* LIFESPAN_STAGE1_EVENT_ID = "event:v19.lifespan.stage1";
  static constexpr const char* LIFESPAN_STAGE3_EVENT_ID = "event:v19.lifespan.stage3";
  static constexpr const char* ENDING_EPILOGUE_EVENT_ID = "event:v19.ending_epilogue";
  static constexpr std::array<std::string_view, 6> EPILOGUE_REALM_KEYS = {
      "mortal", "qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};
  static constexpr std::array<std::string_view, 4> EPILOGUE_TONE_ORDER = {"renowned", "regret", "unknown",
                                                                          "fulfilled"};
  static constexpr std::array<std::string_view, 9> EPILOGUE_FINALE_TAGS = {
      "仙族鼎盛", "开宗立派", "人间灯火", "斩妖伏魔", "道统有人", "执掌一洲", "道压同侪", "千秋道统", "三尸尽斩"};
  static constexpr std::array<std::string_view, 4> EPILOGUE_RARE_RARITIES = {"purple", "orange", "red", "pink"};
  static constexpr std::int64_t EPILOGUE_REGRET_DEMON_BAND = 5;
  static constexpr const char* LIFESPAN_STAGE1_DEFAULT_TITLE = "寿元渐少";
  static constexpr const char* LIFESPAN_STAGE3_DEFAULT_TITLE = "寿元将尽";
  static constexpr const char* EPILOGUE_DEFAULT_TITLE = "灯尽回望";
  static constexpr const char* LIFESPAN_STAGE3_NOTE = "（寿元尚余%d载）";
  static constexpr const char* EPILOGUE_CONTINUE_TEXT = "查看结局";
  static constexpr const char* LIFESPAN_STAGE1_RESULT_TEXT = "你把那点不安按回心底，照旧吐纳，照旧赶路。";
  static constexpr const char* EPILOGUE_DEFAULT_FINAL_LINE = "灯油燃尽，火光一跳而灭——此生至此，尽了。";
  static constexpr const char* EPILOGUE_HANMEN_ADDENDUM = "半生咽下去的那些话，到这时仍沉沉压在心口，一句也没吐出来。";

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
  // The tone's text, walking the tone order forward only; "" when none.
  // --- spirit-root lines (src/event/root/): clocked flavour lines, the
  // awakenings, the xu arcs (root_lines.cpp) and the root trials (root_trials.cpp)
  // Cards built by the presentation builder in this life.
  static std::int64_t _flavor_clock(const EventState& state);
  // One clocked flavour line's constants, and one awakening's.
  struct RootFlavorLine;
  struct RootAwakening;
  Json _inj_nameless_flavor(EventState& state, EventPool& pools);
  Json _inj_sword_flavor(EventState& state, EventPool& pools);
  Json _inj_single_flavor(EventState& state, EventPool& pools);
  Json _inj_heaven_flavor(EventState& state, EventPool& pools);
  Json _inj_mystic_flavor(EventState& state, EventPool& pools);
  Json _inj_xu_flavor(EventState& state, EventPool& pools);
  Json _inj_void_flavor(EventState& state, EventPool& pools);
  Json _inj_xu_awaken(EventState& state, EventPool& pools);
  Json _inj_tian_awaken(EventState& state, EventPool& pools);
  Json _inj_sword_awaken(EventState& state, EventPool& pools);
  Json _inj_xu_arc(EventState& state, EventPool& pools);
  static constexpr std::array<std::pair<std::string_view, std::array<int, 4>>, 2> XU_ARC_REALMS = {{
      {"offering", {1, 2, 3, 4}}, {"names", {2, 3, 4, 5}}}};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 1> XU_ARC_STOP_TAGS = {{
      {"names", "过门不入"}}};
  // The fellow-townsman arc of the void root (src/event/root/fellow_arc.cpp):
  // the foundation visit the settlement arms, and the quiet cards, the
  // meeting and its chained cards.
  Json _inj_xu_zhuangding(EventState& state, EventPool& pools);
  Json _inj_fellow(EventState& state, EventPool& pools);
  Json _fellow_present(const Json& card, EventState& state);
  // Applies the marks ({state, tags}) and presents; an empty card is not offered.
  Json _fellow_offer(const Json& card, const Json& marks, EventState& state);
  // The fellow file's event of this id (a copy), or an empty record.
  static Json pools_safe_get(EventPool& pools, std::string_view event_id);
  void _fill_fellow_lists();
  // After the parting words (src/event/root/fellow_finale.cpp): echoes of
  // earlier lives, the mid-life beats, the visit slot and the finale.
  Json _fellow_after_words(EventState& state, EventPool& pools, std::int64_t realm);
  Json _fellow_echo(EventState& state, EventPool& pools);
  Json _fellow_finale(EventState& state, EventPool& pools);
  Json _fellow_visit_slot(EventState& state, EventPool& pools, std::int64_t realm);
  // Parks the main card (marks applied) and presents a visit card in front of it.
  Json _fellow_present_visit(const Json& main, const Json& marks, EventState& state);
  Json _fellow_lore_draw(EventState& state, EventPool& pools);
  Json _fellow_gift_or_request(EventState& state, EventPool& pools);
  std::string _fellow_verdict(const EventState& state) const;
  // Writes the ending counter and the end tag, then answers the end card.
  Json _fellow_event_verdict(EventState& state, EventPool& pools);
  static constexpr std::array<std::string_view, 11> FELLOW_LORE_IDS = {
      "mian", "qi2", "bei", "huo", "kan", "jueshi", "matian", "jintou", "caitan", "zhonghua", "meizuowan"};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> FELLOW_END_TAGS_V2 = {{
      {"同船渡", "同乡同渡"}, {"潮调", "同乡潮调"}, {"墟客二人", "同乡墟客"}, {"先渡", "同乡先渡"}, {"代归", "同乡代归"},
      {"自弈", "同乡自弈"}, {"残局", "同乡残局"}, {"孤灯", "同乡孤灯"}, {"散场", "同乡散场"}}};
  static constexpr double XU_ZHUANGDING_MID_PROGRESS = 0.4;
  Json _inj_dual_ke_hint(EventState& state, EventPool& pools);
  Json _inj_dual_trial(EventState& state, EventPool& pools);
  Json _inj_mutant_trial(EventState& state, EventPool& pools);
  Json _inj_sword_trial(EventState& state, EventPool& pools);
  Json _maybe_present_dual_ke_hint(EventState& state, EventPool& pools);
  Json _maybe_present_dual_trial(EventState& state, EventPool& pools);
  Json _maybe_present_mutant_trial(EventState& state, EventPool& pools);
  Json _maybe_present_sword_trial(EventState& state, EventPool& pools);
  static constexpr std::int64_t DUAL_TRIAL_MAX_ATTEMPTS = 2;
  // The five dual lines in the order they are tried.
  static Json _dual_trial_lines(const EventState& state);
  static bool _dual_trial_line_blocked(const EventState& state, const Json& line);
  Json _draw_dual_trial_line(EventState& state, EventPool& pools, const Json& line);

  std::string _select_epilogue_variant(const Json& texts, std::string_view tone) const;
  static const Json& _load_lifespan_stages();
  static const Json& _load_ending_epilogues();

 private:
  // The pipeline steps on the record in flight (see PipelineRecord).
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
  // One walk over every text of the record for both tokens of steps 11 and 12.
  static void _scan_sect_tokens(const Json& node, bool& high_sect, bool& alliance);
  void _inject_daoist_ward_trial_choice_in(PipelineRecord& rec, EventState& state);
  void _inject_pending_pill_names_in(PipelineRecord& rec);
  // Remaining years this realm allows, and the longest beat of the realm.
  std::int64_t _remaining_lifespan(int realm) const;
  static std::int64_t _beat_length(int realm);
  Json _origin_ledger(std::string_view ledger_key) const;
  // The steps every clocked flavour line shares (src/event/root/root_lines.cpp).
  Json _present_clocked_flavor(EventState& state, EventPool& pools, const RootFlavorLine& line);
  // The void and heavenly roots' awakening, and the awakening card of an offer.
  Json _present_root_awakening(EventState& state, EventPool& pools, const RootAwakening& root);
  Json _present_awakening_card(EventState& state, const RootAwakening& root, bool relay, const Json& skills);
  // A trial drawn: marked played, its window closed, shown in its own mode.
  Json _present_root_trial(EventState& state, const Json& event, std::string_view marker);
  // Cultivation past 0.35 of the threshold of the window's first realm.
  bool _root_trial_gate_open(int first_realm) const;

 public:

  // --- scheduler variables (none is saved)
  std::string current_kind;
  Json current_event = Json::object();
  std::int64_t pending_rolled_years = 0;
  Json opening_events = Json::array();
  std::int64_t opening_index = 0;
  std::vector<std::string> pill_names_used_run;
  bool _natural_death_resume_tried = false;
  std::vector<InjectorRow> _inj_table_cache;
  std::vector<std::string> _practice_used_texts;
  std::vector<std::string> _demon_filler_window;
  std::int64_t _silent_streak = 0;
  Json FELLOW_MORTAL_POOL = Json::array();
  Json FELLOW_VISIT_EVENTS = Json::array();

 private:
  // Alive and no ending requested yet.
  bool _life_active() const;
  Json _walk_injectors(EventState& state, EventPool& pools);
  // The pool draw over the realm's regular lane, or the quiet year.
  Json _present_regular_lane(int realm, EventState& state, EventPool& pools);

  GameState& _game;
  int _restart_depth = 0;
  // Set by a restart that cleared the breakthrough flag, for the rest of the request.
  bool _queue_refresh_blocked = false;
};

}  // namespace xianlu
