#pragma once
// OriginBeats: the origins' own cards for the scheduler's table, one family
// of beats per origin (herb_beats.cpp, daoist_beats.cpp, poor_exile_beats.cpp,
// clan_royal_beats.cpp, homeland_beats.cpp) on the frame in origin_beats.cpp.
// It reads and changes the life through the scheduler that owns it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"
#include "event/scheduler/scheduler_topic.h"

namespace xianlu {

class EventScheduler;

class OriginBeats : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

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
  static const std::array<TagFollowupRow, 36>& TAG_FOLLOWUP_TABLE();
  // A lookup from event id to the pool's event, or null.
  using BeatFinder = std::function<const Json*(std::string_view id)>;
  // Whether a member of a family may be dealt to the life; none: every member.
  using BeatGate = std::function<bool(const Json& member)>;
  // The gate of the pool's draw (its records' gates and what a draw never
  // takes), as the life stands now; without `played_once` a card already
  // shown passes it again (one only a count of its own limits).
  BeatGate drawable_gate(const EventState& state, const EventPool& pools, bool played_once = true) const;
  // `drawable_gate` made on its first ask, as the life stands then: for a
  // beat whose members most turns never come as far as the gate. The caller
  // changes nothing the gate reads before its last ask.
  class LazyGate {
   public:
    LazyGate(const OriginBeats& beats, const EventState& state, const EventPool& pools, bool played_once = true)
        : _beats(beats), _state(state), _pools(pools), _played_once(played_once) {}
    bool operator()(const Json& member) {
      if (!_gate) _gate = _beats.drawable_gate(_state, _pools, _played_once);
      return _gate(member);
    }

   private:
    const OriginBeats& _beats;
    const EventState& _state;
    const EventPool& _pools;
    bool _played_once;
    BeatGate _gate;
  };
  // One fresh member of the family that the pool's draw would deal the life
  // now, or null: a member its gates shut out gives way to another member.
  const Json* _pick_open_beat(std::string_view base_id, const BeatFinder& finder, EventState& state,
                              const EventPool& pools, bool allow_partial_replay = false);
  // The finder of a pool name ("qi" .. "st", "herb", "incense").
  static BeatFinder beat_finder(const EventPool& pools, std::string_view pool);
  // "mortal", "qi", "fd" or "gc" for realms 0 to 3 ("" otherwise).
  static std::string realm_key_of(int realm);
  // The first turn of the Daoist, poor-family, exile-market and clan beats.
  std::int64_t _origin_beat_min_turn(EventState& state, int realm);
  // Whether `turn` is `spacing` past the clock `clock_key` (an absent clock never holds back).
  static bool _origin_beat_spaced(const Json& realm_state, std::string_view clock_key, std::int64_t turn,
                                  std::int64_t spacing);
  // The beat presenter: the event in its own mode, the card's kind set to `mech_kind`.
  Json _present_herb_event(const Json& event, EventState& state, std::string_view mech_kind = "herb");
  // The base event and its skins "%s.v2" .. "%s.v6", up to the first missing one.
  static Json _beat_family_candidates(std::string_view base_id, const BeatFinder& finder);
  // Whether `id` is the base event or one of its skins: a skin is the same card in another dress.
  static bool is_beat_family_member(std::string_view id, std::string_view base_id);
  // One fresh member of the family avoiding the skin shown last: a copy or {}, or in place or null.
  Json _pick_beat_variant(std::string_view base_id, const BeatFinder& finder, const PlayedIds& played_ids,
                          bool allow_partial_replay = false);
  void _record_beat_skin_last(std::string_view base_id, std::int64_t idx_plus_one);
  // Rows 60 and 72: tag follow-ups and the companion echo, for every origin.
  Json _inj_tag_followup(EventState& state, EventPool& pools);
  Json _inj_echo(EventState& state, EventPool& pools);

  // --- medicine child and Daoist disciple beats (origin/herb_beats.cpp, origin/daoist_beats.cpp)
  Json _inj_herb(EventState& state, EventPool& pools);
  Json _inj_incense(EventState& state, EventPool& pools);
  // Row 5: the Daoist disciple's held-back failure, answered on the next card.
  Json _inj_daoist_intercept(EventState& state);
  Json _maybe_present_herb_toxin_chain(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                       std::int64_t turn);
  Json _maybe_present_herb_heal(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  Json _maybe_present_herb_gather(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  // The brew card cut to the recipes that may be offered; {} when none may.
  Json _assemble_herb_brew_choices(const Json& event, EventState& state, int realm) const;
  Json _assemble_daoist_breach_choices(const Json& event) const;
  Json _assemble_daoist_debt_choices(const Json& event) const;
  // The intercept card over the stashed failure.
  Json _present_daoist_intercept(EventState& state);

  // --- poor family, exile, clan, royal, rural and heaven-chosen beats
  // Rows 12 and 63 to 71, 73: each a `PresentationResult` or an empty record.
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

 private:
  // The live realm dictionary of realms 0 to 5; null for any other index.
  static Json* _herb_realm_state_for(EventState& state, int realm);
  // The per-run order: |stable hash of the key text| modulo `count`, or 0 without a salt or choice.
  std::int64_t _origin_beat_hash_index(std::string_view key_text, std::int64_t count) const;
  // A card the life meets again and again (the brew, the talisman draw): its
  // n-th showing takes the n-th of its tellings and of each option's results,
  // from a start fixed per character, so no telling comes back while another is left.
  Json _told_for_showing(const Json& event, std::int64_t showing) const;
  const Json* _pick_beat(std::string_view base_id, const BeatFinder& finder, const PlayedIds& played_ids,
                         bool allow_partial_replay = false, const BeatGate& open = {});
  bool _has_beast_companion() const;
  Json _maybe_present_herb_brew(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  Json _maybe_present_daoist_draw(EventState& state, EventPool& pools, int realm, Json& realm_state, std::int64_t turn);
  // Black-market stains, or a tag of `EXILE_DOOM_CAUSE_TAGS`.
  bool _exile_has_doom_cause() const;
  // The warrant, then the poster: at most two a run, 8 turns after the last royal card.
  Json _maybe_hunt_ambient(EventState& state, EventPool& pools, Json& realm_state, std::int64_t turn);
  // The royal turn gate (turn 2) and the 4-turn spacing against the royal clock.
  static bool _royal_beat_due(const Json& realm_state, std::int64_t turn);
  // A royal card once a run: marked played, its realm flag set, the royal clock restarted or not.
  Json _present_royal_once(EventState& state, Json& realm_state, const Json& event, std::string_view shown_flag,
                           std::string_view kind, bool restart_clock);
};

}  // namespace xianlu
