#pragma once
// UpperRealmLines: the lines of the golden-core, nascent-soul and
// spirit-transformation realms and the top realm's tribulation, for the
// scheduler's phase checks and table rows. It reads and changes the life
// through the scheduler that owns it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"
#include "event/scheduler/scheduler_topic.h"

namespace xianlu {

class EventScheduler;

class UpperRealmLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // The golden-core realm's lines (upper/gc_lines.cpp)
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
  // Whether the character is a sword cultivator ("剑修").
  bool _has_sword_tag() const;
  // One uniformly drawn entry of `result` becomes `sword_pick`; unchanged when either is empty.
  static Json _inject_sword_pick(Json result, const Json& sword_pick);

  // Steps the golden-core and nascent-soul checks share (upper/upper_line_steps.cpp)
  // The realm's transition threshold: T at realm 3, T4 at realm 4.
  std::int64_t _upper_threshold(int realm) const;
  static constexpr std::size_t ALL_PASSED = static_cast<std::size_t>(-1);
  // One list of a weighted pool draw. Either its records, of which the first
  // `passed` already passed every gate the draw applies (ALL_PASSED for all:
  // the rest is filtered again if it is drawn from), or a lane that is only
  // asked whether it has an open record, its records found if it is chosen,
  // filtered with `tier` (a filter with no tier lets through only records
  // without a tier gate, which the life's own tier passes as well).
  struct WeightedList {
    EventList events;
    double weight = 0.0;
    std::size_t passed = ALL_PASSED;
    const Json* lane = nullptr;
    std::string_view tier;
    bool lane_open = false;
  };
  // The golden-core, nascent-soul and spirit-transformation draws (realm 3 to 5): the
  // regular lane, a member's sect lane and, after the prompt, the last stand.
  Json _present_upper_pool_event(int realm, EventState& state, EventPool& pools);
  // A lane's list for the draw, filtered with `tier` and the life's membership.
  WeightedList _lane_list(const Json& lane, double weight, std::string_view tier, const EventState& state,
                          const EventPool& pools) const;
  // A realm's regular lane as a list for the draw, the realm's talent events
  // that fit after it (those came through a filter of their own).
  WeightedList _regular_list(const Json& lane, const EventList& talents, std::string_view tier,
                             const EventState& state, const EventPool& pools) const;
  // The weighted walk over lists with an open record, then the draw from the
  // chosen one; the quiet year without any.
  Json _present_weighted_lists(std::vector<WeightedList>& lists, std::string_view prefix, EventState& state,
                               EventPool& pools);

  // The nascent-soul realm's lines and abilities (upper/ys_lines.cpp, upper/ys_shentong.cpp)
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
  // The awakening card of the id in the slot (first or second).
  Json _build_shentong_event(const EventState& state) const;
  // One settled beat in realm 4 moves the karma echo clock.
  void _advance_ys_echo_counter(EventState& state);
  // Arms at most one line into the nascent-soul slot; never from the demon path.
  void _run_ys_phase_checks(EventState& state, EventPool& pools);
  void _check_ys_wenyang(EventState& state, EventPool& pools);
  void _check_ys_tribulations(EventState& state, EventPool& pools);
  Json _present_ys_pool_event(EventState& state, EventPool& pools);
  Json _present_ys_chain_event(EventState& state, EventPool& pools);

  // The top realm's tribulation (upper/tribulation_cards.cpp)
  // The terminal cap makes the tribulation pending; "天劫将至" comes on the first pass.
  void _check_st_terminal_cap(EventState& state);
  // Row 23: the tribulation card, or the void root's stay-or-go card.
  Json _inj_tribulation_card(EventState& state);

  // The spirit-transformation realm's lines (upper/st_lines.cpp, upper/st_daoze.cpp)
  // Arms at most one line into the spirit-transformation slot; never from the demon path.
  void _run_st_phase_checks(EventState& state, EventPool& pools);
  void _check_st_window_lines(EventState& state, EventPool& pools);
  // The parsed Dao-rule file, read once per process.
  static const Json& _load_daoze();
  // Three Dao rules as AwakeningPick records; empty when the life's list is too short.
  Json _roll_daoze_choices() const;
  Json _pick_sword_daoze(const std::vector<std::string>& exclude) const;
  Json _present_st_chain_event(EventState& state, EventPool& pools);
  Json _present_st_pool_event(EventState& state, EventPool& pools);

 private:
  const Json* _pick_nascent_open(EventState& state, EventPool& pools) const;
  // Assist-opening milestones of realm 3 or 4; each reached milestone is spent by its roll.
  void _roll_upper_assist_milestones(EventState& state, EventPool& pools, int realm);
  // One line's milestones ("elder", "domain"; "boundary", "mortal_return"); true when it armed.
  bool _roll_upper_line_milestones(EventState& state, EventPool& pools, int realm, std::string_view line);
  // The karma echo clock over `pool`; `preferred` is taken first while it stays eligible.
  void _check_upper_echo(EventState& state, EventPool& pools, int realm, std::int64_t interval_min,
                         std::int64_t interval_max, std::int64_t max_echoes, std::string_view preferred = "");
  // The once-per-life last-stand prompt of realm 3 or 4.
  void _check_upper_last_stand(EventState& state, int realm);
  // A line card in its own mode (default "choice") with result chips, shown as `kind`.
  Json _present_upper_chain_card(const Json& event, std::string_view kind, EventState& state);
  // The same for a card made for the line: handed over to the builder, not copied.
  Json _present_upper_chain_card(Json&& made, std::string_view kind, EventState& state);
  // Up to three abilities of the life's share whose tag the character does not hold.
  Json _roll_shentong_echo_choices() const;
  void _roll_ys_milestones(EventState& state, EventPool& pools);
  const Json* _pick_spirit_open(EventState& state, EventPool& pools) const;
  void _roll_ys_line_milestones(EventState& state, EventPool& pools, std::string_view line);
  void _check_ys_echo(EventState& state, EventPool& pools);
  void _check_ys_last_stand(EventState& state);
  Json _present_tribulation_card(EventState& state);
  Json _present_xu_terminal_card();
  Json _present_tribulation_roll_event();
  std::string _pick_daoze_text() const;
  Json _build_daoze_event(const EventState& state) const;
  bool _chain_tag_gates_met(const Json& event, const EventPool& pools) const;
  // A gearing card is armed when the cultivation reaches its ratio and shown later: a standing won in between
  // (the inner court, an elder's seat) may have closed it, and it is then dropped unseen. So is a companion's
  // doom card armed while the bond held, when the companion was lost before it came up.
  bool _gearing_closed(const Json& event, const EventPool& pools) const {
    const std::string_view lane = json::get_text(event, "lane");
    return (lane.starts_with("gearing") || lane == "doom") && !_chain_tag_gates_met(event, pools);
  }
};

}  // namespace xianlu
