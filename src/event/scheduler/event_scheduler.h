#pragma once
// EventScheduler: decides which card a life shows next. Once per turn it
// passes the death gates, walks the ordered table of card sources and builds
// the first card found. It saves nothing of its own: story-line progress
// lives in EventState; the variables here last one opening of the run screen.

#include <cstdint>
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
  // Restarts within one request nest at most this deep.
  static constexpr int MAX_RESTART_DEPTH = 12;

  // The scheduler reads and changes the life through `game`, which must outlive it.
  explicit EventScheduler(GameState& game);
  EventScheduler(const EventScheduler&) = delete;
  EventScheduler& operator=(const EventScheduler&) = delete;

  // --- turn entry
  // The next card: {status "event_ready", event} or {status "ended", event {}}.
  Json get_next_presentation(EventState& state, EventPool& pools);
  // A life begins: its opening cards, and the per-life variables back to their start.
  void begin_run(const Json& resolved_opening_events);
  // A continued life: only the shown card is forgotten; the rest starts empty.
  void restore_after_continue();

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
  // One card source: its kind and its operation, on the state alone or on
  // state and pools (one of the two is set; neither while its Part is not built).
  struct InjectorRow {
    std::string_view kind;
    Json (EventScheduler::*run_state)(EventState&) = nullptr;
    Json (EventScheduler::*run_both)(EventState&, EventPool&) = nullptr;
  };
  // The kinds a retiree still sees, in their fixed order.
  static const std::vector<std::string_view>& RETIREE_KEEP_INJECTORS();
  // The table in row order, built on first use.
  const std::vector<InjectorRow>& injector_table();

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
  GameState& _game;
};

}  // namespace xianlu
