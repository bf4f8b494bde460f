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
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"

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
  // Row 75. Until the mortal flow's own beats exist, realm 0 draws only from
  // the mortal pool of its fate stage.
  Json _inj_mortal_flow(EventState& state, EventPool& pools);
  // The one pool draw over a lane pool (an array of events).
  Json _present_pool_event(const Json& pool, std::string_view kind_prefix, bool show_result_chips,
                           EventState& state, EventPool& pools);
  // The quiet-year card, marked `_v19_fallback`.
  Json _present_fallback(EventState& state);
  // One candidate by the fortune weighting; the list must not be empty.
  const Json* _pick_weighted_by_fortune(const EventList& candidates) const;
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
  // (declarations of the text pipeline, identity placeholders and lifespan stages go here)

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
  Json FELLOW_VISIT_POOL = Json::array();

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
