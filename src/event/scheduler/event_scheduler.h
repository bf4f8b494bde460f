#pragma once
// EventScheduler: decides which card a life shows next. Once per turn it
// passes the death gates, walks the ordered table of card sources and builds
// the first card found. It saves nothing of its own: story-line progress
// lives in EventState; the variables here last one opening of the run screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
class TextPipeline;
class RoadLines;
class SectLines;
class DaoTitles;
class DemonLines;
class TreeSources;
class LifespanLines;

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
  // {status "ended", event {}}.
  static Json ended_result();

  // --- content files of the scheduler, read once per process
  // The file's top-level object, or an empty object when missing or damaged.
  static const Json& load_content_file(const std::string& path);
  // Forgets the content files read so far. For tests.
  static void reset_for_tests();
  // Taken afresh each time the files read so far are forgotten: a form made
  // from a file is made again when this moves.
  static std::uint64_t content_files_generation();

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
  static bool is_chain_active(const EventState& state);

  // --- realm pool draw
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
  TextPipeline& text_pipeline() { return *_text_pipeline; }
  RoadLines& road_lines() { return *_road_lines; }
  SectLines& sect_lines() { return *_sect_lines; }
  DaoTitles& dao_titles() { return *_dao_titles; }
  const DaoTitles& dao_titles() const { return *_dao_titles; }
  DemonLines& demon_lines() { return *_demon_lines; }
  TreeSources& tree_sources() { return *_tree_sources; }
  LifespanLines& lifespan_lines() { return *_lifespan_lines; }

  // --- breakthrough queue, cards and the realm chain slots (breakthrough_queue.cpp, chain_slots.cpp)
  // The gate the realm leads to: "qi" from realm 0 .. "spirit_transformation" from 4 and 5.
  static std::string breakthrough_target(int realm_index);
  // Arms the breakthrough card once the realm's gate is reached.
  void refresh_breakthrough_queue(EventState& state);
  static bool any_realm_chain_occupied(const EventState& state);

  // --- scheduler variables (none is saved)
  std::string current_kind;
  HeldRecord current_event;
  std::int64_t pending_rolled_years = 0;
  // A card's texts, chips and options are left empty (options only counted) for
  // a holder that reads none of them (a batch that shows no card to anyone).
  bool options_unread = false;
  // A card answer its reader is done with: the next card of the same form is
  // made in its storage.
  void give_back_presentation(Json&& spent) { _spent_presentation = std::move(spent); }
  Json opening_events = Json::array();
  std::int64_t opening_index = 0;

 private:
  Json _spent_presentation;  // null when none was given back
  // A spent card of each of the builder's four forms (by choice, then title):
  // cards of both modes take turns, so each waits for the next of its form.
  std::array<Json, 4> _spare_cards;
  std::size_t _shown_form = 0;  // the form of the card the builder made last
  // Starts the request over after a presenter removed the source that led it
  // there; `block_queue_refresh` keeps a cleared breakthrough from being armed
  // again in this request.
  Json _restart_request(EventState& state, EventPool& pools, bool block_queue_refresh = false);
  // The presentation builder; the caller sets current_kind.
  Json _build_presentation(const Json& event, std::string_view mode, bool show_result_chips, EventState& state);
  // The same for a record the caller hands over: it becomes the card's event without a copy.
  Json _build_presentation(Json&& event, std::string_view mode, bool show_result_chips, EventState& state);
  // The same for a record kept for the process beside its pipeline word
  // (a tree's kept card): lent to the card while no step writes to it.
  Json _build_presentation(const Json& kept, std::uint32_t& note, std::string_view mode, bool show_result_chips,
                           EventState& state);
  // A mortal origin beat chosen by the mortal flow.
  Json _present_origin_beat(const Json& event, EventState& state);
  // The realm pool draw and quiet years.
  Json _inj_realm_pool(EventState& state, EventPool& pools);
  // Row 76 (src/event/road/mortal_flow.cpp): growth milestones, late-life
  // cards, talent, origin and exile-doom beats, then the stage's pool.
  Json _inj_mortal_flow(EventState& state, EventPool& pools);
  // The qi realm's draw (src/event/road/qi_pool_draw.cpp): its talent beat,
  // then the regular, sect and last-stand pools by weight.
  Json _present_qi_pool_event(EventState& state, EventPool& pools);
  // The one pool draw over a lane pool (an array of events).
  Json _present_pool_event(const Json& pool, std::string_view kind_prefix, bool show_result_chips, EventState& state,
                           EventPool& pools);
  // The same draw over events already picked out of the pools, in list order.
  Json _present_pool_event(const EventList& events, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state, EventPool& pools);
  // The quiet-year card, marked `_v19_fallback`.
  Json _present_fallback(EventState& state);
  // One candidate by the fortune weighting; the list must not be empty.
  const Json* _pick_weighted_by_fortune(const EventList& candidates) const;
  // Copies of each candidate in a fortune-weighted draw: the forest `scale`
  // (at least `min_scale`) without a `fortune_weight`, else the weight's share.
  // `weighted`, when given, is set to whether any candidate has one.
  std::vector<std::int64_t> _fortune_draw_copies(const EventList& candidates, std::int64_t min_scale,
                                                 bool* weighted = nullptr) const;
  Json _inj_opening(EventState& state, EventPool& pools);
  // The realm record that keeps the target's card bookkeeping; the current target's when empty.
  Json* _breakthrough_state_dict(EventState& state, std::string_view target = "");
  Json _inj_st_chain(EventState& state, EventPool& pools);
  // Row 24: the current realm's phase checks, then whatever they armed. The
  // checks of realms still without theirs, the gearing and beast rolls and the
  // demon path's arm join as they land.
  Json _inj_realm_phase_arm(EventState& state, EventPool& pools);
  Json _maybe_present_mortal_growth(EventState& state, EventPool& pools);
  Json _maybe_present_late_life_dao(EventState& state, EventPool& pools);
  Json _maybe_present_late_life_transition(EventState& state, EventPool& pools);
  // Shows an event in its own mode (or the default) without the pool draw.
  Json _show_own_mode(const Json& event, std::string_view default_mode, EventState& state);
  // The draw's steps after the unplayed filter, over what passed it.
  Json _present_candidates(EventList candidates, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state);
  // The same from step 3, over a list already thinned as step 2 thins it; the
  // list is worked in place.
  Json _present_drawn(EventPool::DrawList& list, std::string_view kind_prefix, bool show_result_chips,
                      EventState& state);
  Json _present_opening_event();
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
  // Rows 16 to 20: an armed slot is shown. The fd .. st rows show only assist
  // ceremonies and clear sentinels until those realms' own line cards exist.
  Json _inj_qi_chain(EventState& state, EventPool& pools);
  Json _inj_fd_chain(EventState& state, EventPool& pools);
  Json _inj_gc_chain(EventState& state, EventPool& pools);
  Json _inj_ys_chain(EventState& state, EventPool& pools);
  Json _present_qi_chain_event(EventState& state, EventPool& pools);
  Json _present_realm_ceremony_slot(EventState& state, EventPool& pools, int realm_index);
  // True: skip the rest of the realm's phase checks this beat.
  static bool _tick_chain_cooldown(ChainSlot& slot, std::string_view realm_key = "");
  // The live record of realms 1 .. 5; any other index gives a scratch record.
  Json& _realm_state_for(EventState& state, int realm_index);
  static std::string _realm_chain_event_id(const EventState& state, int realm_index);
  // A follow-up armed with a promised time that has not come yet: the slot
  // holds it, and nothing else may take the slot meanwhile.
  bool _chain_slot_waiting(const ChainSlot& slot) const;
  bool _natural_death_resume_tried = false;
  std::int64_t _silent_streak = 0;  // quiet cards drawn in a row
  // A save just kept the life: its notice goes on the next card, never under the farewell.
  bool _save_to_tell = false;
  std::vector<InjectorRow> _inj_table_cache;
  InjectorWalkRows _walk_rows;
  // Alive and no ending requested yet.
  bool _life_active() const;
  Json _walk_injectors(EventState& state, EventPool& pools);
  // The pool draw over the realm's regular lane, or the quiet year.
  Json _present_regular_lane(int realm, EventState& state, EventPool& pools);
  // Runs the pipeline over `event` into current_event, lending a shared record
  // left unchanged, or one kept for the process with its word `kept_note`.
  void _hold_current(const Json& event, EventState& state, std::uint32_t* kept_note = nullptr);
  // The card of current_event, once the pipeline has made it.
  Json _present_current(std::string_view mode, bool show_result_chips, EventState& state);

  friend class OriginBeats;
  friend class SpiritRootLines;
  friend class UpperRealmLines;
  friend class TextPipeline;
  friend class RoadLines;
  friend class SectLines;
  friend class DaoTitles;
  friend class DemonLines;
  friend class TreeSources;
  friend class LifespanLines;
  friend struct SchedulerTestPeer;

  GameState& _game;
  std::unique_ptr<OriginBeats> _origin_beats;
  std::unique_ptr<SpiritRootLines> _spirit_roots;
  std::unique_ptr<UpperRealmLines> _upper_realms;
  std::unique_ptr<TextPipeline> _text_pipeline;
  std::unique_ptr<RoadLines> _road_lines;
  std::unique_ptr<SectLines> _sect_lines;
  std::unique_ptr<DaoTitles> _dao_titles;
  std::unique_ptr<DemonLines> _demon_lines;
  std::unique_ptr<TreeSources> _tree_sources;
  std::unique_ptr<LifespanLines> _lifespan_lines;
  int _restart_depth = 0;
  // Set by a restart that cleared the breakthrough flag, for the rest of the request.
  bool _queue_refresh_blocked = false;
};

}  // namespace xianlu
