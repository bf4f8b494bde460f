#pragma once
// EventSettlement: settles the player's answer to the card on screen. It gates
// the chosen option, applies its effects to the life through GameState, lets
// the beat's years and cultivation pass, runs the end-of-beat checks, writes
// the card's history entry and returns one outcome record (the ChoiceOutcome)
// for the run screen. One answered card is one beat. It keeps nothing of its
// own: what a beat changes lives in GameState, EventState and the scheduler.
//
// The class is split by topic: dispatch and outcomes (event_settlement.cpp),
// the beat pipeline (_beat), history entries (_history), silent cards
// (_silent) and the general choice card (_choice).

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/literal_key.h"
#include "event/settlement/settlement_tables.h"

namespace xianlu {

class EventPool;
class EventScheduler;
class EventState;
class GameState;

// The fortune divisor of a card's stage, asked of the numeric model only when
// a check reads it; a plain number stands for itself. It keeps a view of the
// card's stage, so it lives no longer than the card.
class FortuneScale {
 public:
  FortuneScale(double value = 1.0) : _value(value) {}  // NOLINT(google-explicit-constructor): a number is its scale
  static FortuneScale of_stage(std::string_view stage);
  double get() const;

 private:
  std::string_view _stage;
  mutable double _value = 1.0;
  mutable bool _known = true;
};

// The option gate's verdict: what to apply and what to say.
struct GateResult {
  // What to apply: the option's own list read in place until the gate changes
  // it, then a list of the verdict's own.
  const Json& effects() const { return _view ? *_view : _own; }
  void use_effects(const Json& list) { _view = &list; }
  Json& own_effects() {
    if (_view) {
      _own = *_view;
      _view = nullptr;
    }
    return _own;
  }
  std::string result_text;
  bool fail_mode = false;
  // Lifespan and cultivation losses are to be halved (the straw substitute).
  bool mitigate_losses = false;
  // The option's members the steps after the gate read, found in the gate's
  // one walk of the option (null when absent); they point into the option.
  struct OptionMembers {
    const Json* advance_override = nullptr;
    const Json* min_advance = nullptr;
    const Json* suppress_passive_cultivation = nullptr;
    const Json* fail_effects = nullptr;
    const Json* chain_next = nullptr;
    const Json* demon_sever_bonds = nullptr;
    const Json* dao_attempt = nullptr;
    const Json* transfer_sect = nullptr;
  } option_members;

 private:
  const Json* _view = &json::empty_array();
  Json _own;
};

// The items of a list as the vector that holds them, an empty one for anything
// else: a walk of it takes none of the record's own iterators, which cost the
// most on the lists most cards leave empty.
inline const Json::array_t& items_of(const Json& list) {
  static const Json::array_t none;
  const Json::array_t* items = list.get_ptr<const Json::array_t*>();
  return items ? *items : none;
}

// The members of a card the settlement reads, found in one walk of the card
// instead of a look-up each (null when absent); they point into the card, so
// the view is made where it is read and lives no longer than the card stands
// unchanged. `record` is the card itself; a view a helper fills for its own
// few members holds only those.
struct CardMembers {
  const Json* record = nullptr;
  const Json* id = nullptr;
  const Json* lane = nullptr;
  const Json* text = nullptr;
  const Json* stage = nullptr;
  const Json* title = nullptr;
  const Json* choices = nullptr;
  const Json* effects = nullptr;
  const Json* mut_pool = nullptr;
  const Json* milestone = nullptr;
  const Json* dual_pool = nullptr;
  const Json* tree_stage = nullptr;
  const Json* sword_pool = nullptr;
  const Json* result_text = nullptr;
  const Json* min_advance = nullptr;
  const Json* fellow_talk = nullptr;
  const Json* fellow_care = nullptr;
  const Json* resolve_gain = nullptr;
  const Json* fellow_interest = nullptr;
  const Json* advance_override = nullptr;
  const Json* suppress_passive_cultivation = nullptr;

  CardMembers() = default;
  explicit CardMembers(const Json& card);
};

class EventSettlement : public EventSettlementTables {
 public:
  // The years a quiet line counts, in Chinese numerals: two years are "两年", not "二年".
  static std::string filler_years_words(std::int64_t years);

  // The settlement changes the life through `game`, which must outlive it.
  explicit EventSettlement(GameState& game);
  EventSettlement(const EventSettlement&) = delete;
  EventSettlement& operator=(const EventSettlement&) = delete;

  // The outcome's chips are left out for a holder that shows no outcome (a
  // batch that tells no card): no step of the settlement reads them, so the
  // life goes the same either way.
  bool chips_unread = false;

  // Settles the answer to `event` (the card presented as `kind`): logs the
  // choice, runs the kind's resolver, marks assists and writes the card's
  // history entry. Never returns an empty record.
  Json resolve_choice(std::string_view kind, const Json& event, std::int64_t choice_index, EventState& state,
                      EventPool& pools, EventScheduler& scheduler);

  // --- outcomes and merges
  static Json invalid_option_outcome();
  static Json flow_error_outcome();
  // Whether the kind's resolver is built; the others settle as the flow error.
  static bool has_resolver(std::string_view kind);
  // {ok true, stat_changes {}, tags_added [], tags_removed [], gained_names [], chips []}.
  static Json base_result();
  // A copy of `base` with each text of `extra` appended once.
  static Json _merge_string_arrays(const Json& base, const Json& extra);
  // A copy of `base` with each stat of `extra` added in.
  static Json _merge_stat_changes(const Json& base, const Json& extra);
  // The same two merges into `base` itself (made the right kind first).
  static void _merge_string_arrays_into(Json& base, const Json& extra);
  static void _merge_stat_changes_into(Json& base, const Json& extra);
  // The member `key` of an object record, added as null at the end when
  // missing: as `record[key]`, without building the key's text when it is there.
  static Json& _member(Json& record, std::string_view key);

  // --- resolvers
  // A silent card's result after the beat, whose result text opens with the
  // card's own `own_size` bytes: that text, then the notice line unless it holds it.
  static void _end_with_own_text(Json& outcome, std::size_t own_size);
  Json _resolve_silent(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                       EventScheduler& scheduler);
  Json _resolve_choice(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                       EventScheduler& scheduler);
  // A theme-tree card (src/event/tree/theme_tree_settlement.cpp): silent or
  // with options; the tree is told how the stage went.
  Json _resolve_theme_tree(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                           EventScheduler& scheduler);
  Json _resolve_theme_tree_silent(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                  EventScheduler& scheduler);

  // --- beat pipeline
  // Years the beat lasts: an override as given, else the pre-rolled or a
  // fresh draw, lifted to the floor.
  std::int64_t _resolve_advance_years(const Json& card, const Json& option, std::int64_t option_index,
                                      EventScheduler& scheduler, std::int64_t pre_rolled_years = 0);
  // The same for a picked option whose members the gate found.
  std::int64_t _resolve_advance_years(const Json& card, const GateResult::OptionMembers& option,
                                      std::int64_t pre_rolled_years = 0);
  // The same, the card's two members read from its view.
  std::int64_t _resolve_advance_years(const CardMembers& card, const GateResult::OptionMembers& option,
                                      std::int64_t pre_rolled_years = 0);
  double _combat_scale_for_event(const Json& card, const EventScheduler& scheduler) const;
  FortuneScale _fortune_scale_for_event(const Json& card) const;
  bool _choice_requirement_met(const Json& option, double combat_scale = 1.0, double fortune_scale = 1.0) const;
  // Decides whether the option succeeds and what it yields; changes nothing
  // but the straw substitute and its history line.
  GateResult _chain_gate_choice(const Json& option, double combat_scale = 1.0,
                                FortuneScale fortune_scale = FortuneScale(1.0));
  std::string _pick_result_text(const Json& option) const;
  std::string _pick_fail_result_text(const Json& option) const;
  std::string _pick_crush_text(const Json& option) const;
  bool _mutant_retreat_choice(const Json& option) const;
  static std::int64_t _scarecrow_mitigable_loss(const Json& effects);
  Json _build_combat_fail_penalty_effects(const Json& fail_effects) const;
  static Json _gain_ctx(const Json& card, const Json& option);
  // Whether the beat's passive cultivation is held back (the flag of _gain_ctx).
  static bool _gain_suppressed(const Json& card, const Json& option);
  static bool _gain_suppressed(const Json& card, const GateResult::OptionMembers& option);
  static bool _gain_suppressed(const CardMembers& card, const GateResult::OptionMembers& option);
  static bool _has_forced_ending(const Json& effects);
  // Passive cultivation of the years; answers the gain added.
  std::int64_t _apply_cultivation_gain(std::int64_t years, const Json& gain_ctx = json::empty_object());
  std::int64_t _apply_cultivation_gain(std::int64_t years, bool suppressed);
  void _maybe_roll_gc_poach(EventState& state);
  void _maybe_roll_xu_zhuangding(EventState& state);
  // A quiet line for the years that passed, or "" when none is due.
  std::string _filler_years_text(EventState& state, std::int64_t age_before);
  // Ends every beat: aging, checks, pressure, notices, counters. Completes
  // `result` in place and returns it.
  Json& _finish_step(std::int64_t years, Json& result, std::string text, EventState& state, EventPool& pools,
                     EventScheduler& scheduler, std::int64_t cultivation_gain = 0);
  // The next card of a holder's `chain_next`, or "".
  std::string _resolve_chain_next(const Json& holder);
  // The same for the holder's `chain_next` member itself (null when absent).
  std::string _resolve_chain_next(const Json* next);
  double _fortune_gate_rate(double base_chance) const;

  // --- history entries
  void apply_assist_marker_chip(const Json& card, Json& outcome) const;
  void apply_assist_marker_chip(const CardMembers& card, Json& outcome) const;
  bool _assist_gain_this_beat(const Json& card, const Json& outcome) const;
  void _record_milestone_entries(std::string_view kind, const Json& card, std::int64_t choice_index,
                                 const Json& outcome, EventState& state, EventScheduler& scheduler);
  void _record_milestone_entries(std::string_view kind, const CardMembers& card, std::int64_t choice_index,
                                 const Json& outcome, EventState& state, EventScheduler& scheduler);
  // Marks the death saves written since `from` as told by the card entry that follows them.
  void _tie_saves_to_card(std::size_t from);
  static bool _awakening_found_dao(std::string_view kind, const Json& outcome);
  void _record_regular_history_entry(const CardMembers& card, std::int64_t choice_index, EventState& state,
                                     EventScheduler& scheduler, const Json& outcome);
  static std::string_view _engine_milestone_category(std::string_view kind, const Json& card,
                                                     std::int64_t choice_index, const Json& outcome);
  static std::string_view _engine_category_of(std::string_view kind, const CardMembers& card,
                                              std::int64_t choice_index, const Json& outcome);
  std::string _milestone_result_text(const Json& card, const Json& outcome, EventState& state,
                                     EventScheduler& scheduler) const;
  static std::int64_t _regular_entry_weight(const Json& outcome);
  static std::string _picked_choice_text(const Json& card, std::int64_t choice_index);
  static std::string _condense_history_content(std::string_view text, std::int64_t limit);
  // The same for a text already trimmed.
  static std::string _condense_trimmed_content(std::string text, std::int64_t limit);
  static std::string _condense_narrative(std::string_view text, std::int64_t soft_limit = 40);
  // The same worked out afresh, without the answers kept from earlier texts.
  static std::string _condense_narrative_walk(std::string_view text, std::int64_t soft_limit = 40);
  // Position just after the first sentence end at or after `start`, or -1.
  static std::int64_t _first_sentence_end(std::string_view text, std::int64_t start);
  static bool _quotes_balanced(std::string_view text);
  // The label of a milestone category; the category itself when it has none.
  static std::string milestone_label(std::string_view category);

  // --- breakthrough card and roll (event_settlement_breakthrough.cpp)
  Json _resolve_breakthrough(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                             EventScheduler& scheduler);
  // The roll card: the option index is not looked at.
  Json _resolve_breakthrough_roll(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                  EventScheduler& scheduler);
  Json _finish_breakthrough_roll(EventState& state, EventPool& pools, EventScheduler& scheduler);
  // The gate the current realm leads to.
  std::string _breakthrough_target_now() const;

  // --- assist chains and ceremonies (event_settlement_assists.cpp)
  // The qi realm's line cards: the foundation assist lanes; any other lane
  // only moves its slot on until the sect lines join.
  Json _resolve_qi_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                         EventScheduler& scheduler);
  // The chain step of an opening or middle card of an assist lane.
  void _assist_chain_step(const Json& card, const Json& option, bool passed, EventState& state, EventPool& pools);
  void _register_found_assist(const std::string& final_id, EventState& state, EventPool& pools);
  void _register_core_assist(const std::string& final_id, EventState& state, EventPool& pools);
  void _register_nascent_assist(const std::string& final_id, EventState& state, EventPool& pools);
  void _register_spirit_assist(const std::string& final_id, EventState& state, EventPool& pools);
  Json _resolve_found_ceremony(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_core_ceremony(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_nascent_ceremony(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_spirit_ceremony(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  // Consumes the gate's assists on passing it: the ConsumedAssist records.
  Json _settle_pending_assists_on_advance(EventState& state, std::string_view target);
  // One assist of the gate not yet held, registered and tagged; its name or "".
  std::string _grant_ganying_assist(EventState& state, EventPool& pools, std::string_view target);
  // Lets the highest rolled milestone of the gate's chain roll again.
  void _grant_rearm_reroll(std::string_view target, EventState& state, EventPool& pools);
  // Mirrors the gate's waiting assists into the character for the screens.
  void sync_assist_view_for_target(EventState& state, std::string_view target);
  static std::string _prev_gate_target(std::string_view target);

  // --- sect lanes of the qi chain and the sect drift (src/event/sect/sect_settlement.cpp)
  // What the sect steps of a qi-chain card changed, for the outcome's tag lists.
  struct SectLaneNote {
    std::string joined_name;
    bool sanxiu_added = false;
    bool sanxiu_removed = false;
    bool inner_name_redeemed = false;
    std::vector<std::string> sect_tag_changes;
  };
  // "join_a" .. "join_c" give 0 .. 2, anything else -1.
  static int _sect_trio_choice_index(std::string_view choice_id);
  // Step 4 of a qi-chain card for the sect, sanxiu and other lanes.
  void _qi_sect_lane_step(const Json& card, const Json& option, bool passed, EventState& state,
                          SectLaneNote& note);
  void _sect_join(EventState& state, SectLaneNote& note);
  // The sect's name as a tag and the display; the loose cultivator's and the
  // inner-door hopeful's tags dropped, each noted for the result chips.
  void _take_sect_standing(const Json& qi, const char* description, SectLaneNote& note);
  void _sect_refuse(EventState& state, bool trio, SectLaneNote& note);
  // The entry card of an origin that starts inside a sect gives the standing.
  void _settle_sect_direct_affiliation(EventState& state, Json& outcome, std::string& result_text,
                                       SectLaneNote& note);
  static void _complete_sect_tag_lists(const SectLaneNote& note, const GameState& game, Json& outcome);
  // Moves the joined sect's tier by the stable hash of the life, sect and age.
  void _maybe_apply_sect_drift(EventState& state);
  static std::string _sect_drift_decision(std::string_view tier, std::string_view sect_name, std::int64_t salt,
                                          std::int64_t age, std::int64_t last_drift_age, const Json& params,
                                          std::string_view floor_tier = "");
  static std::int64_t _sect_drift_slot(std::string_view sect_name, std::int64_t salt, std::int64_t age,
                                       std::int64_t unit);
  static std::int64_t _sect_drift_slot_for_hash(std::uint32_t name_hash, std::int64_t salt, std::int64_t age,
                                                std::int64_t unit);
  static std::string _sect_drift_next(std::string_view tier, std::string_view direction);

  // --- realm chains from foundation to spirit transformation (src/event/sect/realm_chain_settlement.cpp)
  // `lane_step(option, gate)` is each lane's own step; defined and used in that file only.
  template <class LaneStep>
  Json _settle_realm_chain_choice(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                  EventScheduler& scheduler, const LaneStep& lane_step);
  Json _resolve_fd_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                         EventScheduler& scheduler);
  Json _resolve_gc_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                         EventScheduler& scheduler);
  Json _resolve_ys_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                         EventScheduler& scheduler);
  Json _resolve_st_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                         EventScheduler& scheduler);
  // --- the tribulation (src/event/upper/tribulation_settlement.cpp)
  Json _resolve_tribulation_card(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                 EventScheduler& scheduler);
  Json _resolve_tribulation_wave(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                 EventScheduler& scheduler);
  Json _resolve_tribulation_roll(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                 EventScheduler& scheduler);
  // The unplayed wave of the wanted order whose tag gates hold, read in the
  // pool where it lives, or null when none is left.
  const Json* _pick_next_wave(EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _finish_tribulation_roll(EventState& state, EventPool& pools, EventScheduler& scheduler);
  // Rolls the outcome, words the ending and ends the life; "demonic" on the demon path.
  Json _finish_tribulation_with_method(std::string method, EventState& state, EventPool& pools,
                                       EventScheduler& scheduler, bool finish_beat = true);
  // Moves the stored chance delta, kept within its band of -0.1 to 0.1.
  static void _add_tribulation_delta(Json& st_state, double delta);
  // The stored delta, the quality tiers and "雷破万障": the final step's extra delta.
  static double _tribulation_final_delta(const Json& st_state, const std::vector<std::string>& tags);
  // --- Dao-title changes of the chain cards (src/event/sect/dao_title_settlement.cpp)
  // The golden-core title card's pick becomes the Dao title; a missing entry changes nothing.
  void _apply_first_dao_title(std::int64_t choice_index, const EventState& state);
  // The demon-title card stops waiting; a passed pick replaces the title and is
  // told in the history, a refusal keeps the old name.
  void _apply_demon_title(std::int64_t choice_index, bool passed, EventState& state,
                          const EventScheduler& scheduler);
  // The prepared `daohao_up` of the realm becomes the title, told in the history.
  void _apply_dao_title_upgrade(const Json& realm_state, const EventScheduler& scheduler);
  // --- the mortal road's cards (src/event/road/road_settlement.cpp)
  Json _resolve_fate_chain(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                           EventScheduler& scheduler);
  Json _resolve_dao_invitation(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                               EventScheduler& scheduler);
  Json _resolve_egg_offer(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                          EventScheduler& scheduler);
  Json _resolve_first_whisper(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                              EventScheduler& scheduler);
  // --- the cards after a breakthrough (src/event/road/follow_up_settlement.cpp)
  // A recovery card pays the owed group and remembers its kind and id.
  Json _resolve_injury_recovery(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                EventScheduler& scheduler);
  // A ripple card is marked seen; its option may queue branch cards.
  Json _resolve_breakthrough_ripple(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                    EventScheduler& scheduler);
  // A follow-up card without options: the pre-rolled years and the card's effects.
  Json _apply_follow_up_silent(const Json& card, EventScheduler& scheduler, std::int64_t& years);
  // A follow-up card's option through the gate: its years and the gate's effects.
  Json _apply_follow_up_option(const Json& card, const Json& option, std::int64_t choice_index,
                               EventScheduler& scheduler, std::int64_t& years, std::string& result_text);
  // Ends a follow-up beat; a quiet card without its own words gets a line for its years.
  void _finish_follow_up(std::int64_t years, Json& outcome, const std::string& text, bool quiet, EventState& state,
                         EventPool& pools, EventScheduler& scheduler);
  // Adds the contract's fortune for a missed step; answers the consolation line, or "".
  std::string _apply_fate_miss_compensation(Json& outcome, std::string_view step);
  // Entering the Dao joins the outcome: stats added, tags and names appended.
  static void _merge_initiation(Json& outcome, const Json& initiation);
  // The words of the Dao's entry, added to the result of the card that opened it.
  static void _append_initiation_line(std::string& text, const Json& initiation);
  // The late-life Dao attempt of a passed option: entering the Dao at the
  // late-life odds, or a closed gate; only the result text and the Dao change.
  void _attempt_late_life_dao(const Json& option, Json& outcome, std::string& result_text, const EventState& state);
  // --- the last years, the sutra and the awakenings (src/event/road/stage_cards_settlement.cpp)
  Json _resolve_lifespan_stage(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                               EventScheduler& scheduler);
  Json _resolve_sutra_choice(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                             EventScheduler& scheduler);
  Json _resolve_xu_awakening(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                             EventScheduler& scheduler);
  Json _resolve_tian_awakening(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                               EventScheduler& scheduler);
  Json _resolve_sword_awakening(const Json& card, std::int64_t choice_index, EventState& state, EventPool& pools,
                                EventScheduler& scheduler);
  // An awakening's grant as the card's outcome; {} is the invalid option.
  Json _settle_awakening(const Json& card, std::int64_t choice_index, const Json& granted, EventState& state,
                         EventPool& pools, EventScheduler& scheduler);
  // Whether a demon-path tree is due for its finale.
  bool _demon_tree_finale_due(const EventState& state) const;
  Json _resolve_fd_silent_chain(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_gc_silent_chain(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_ys_silent_chain(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  Json _resolve_st_silent_chain(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler);
  // The chain goes on to the option's next card when the gate passed, else it ends with the cooldown.
  void _fd_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state);
  void _gc_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state);
  void _ys_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state);

  // --- general choice card
  // The realm record of a card stage, nullptr for a stage without one.
  static Json* _origin_realm_state_for_stage(EventState& state, std::string_view stage);
  // Writes the follow-up card into the chain slot of the current realm.
  // Arms the realm's chain slot with the follow-up and the ages it is due by,
  // after the time the cause's text promised; answers the cause's own years,
  // cut to that time so the realm's long beats cannot outrun the promise.
  std::int64_t _set_realm_chain_from_pool(EventState& state, const std::string& event_id, const Json& card,
                                          const Json& option, std::int64_t years);
  void _record_line_chain_flag(const CardMembers& card);
  // The one-time reveals a choice earns: the demon path whatever came of it,
  // the rest only on a beat that did not fail.
  void _queue_choice_reveals(const CardMembers& card, const Json& option, const Json& outcome, bool failed);
  // The demon path's own answers: the final card's ask of heaven and the
  // seized gate of the ascend fallback (src/event/demon/demon_settlement.cpp).
  void _settle_demon_card_choice(const Json& card, const Json& option, Json& outcome, EventState& state);
  // The line flag of a card lane ("clan_line" …), "" for other lanes.
  static std::string_view line_flag_for_lane(std::string_view lane);
  // --- origin-resource hooks (event_settlement_origin_hooks.cpp)
  // Whether the card is one of the heaven-chosen disciple's rival cards.
  static bool is_cangzhuo_rival_event(std::string_view card_id);
  // Whether any table of origin_hook_tables() names the card.
  static bool origin_hook_card_listed(std::string_view card_id);
  // Moves the origin ledgers from the option's keys and the hook tables,
  // merging the ledger chips and tags into the outcome.
  // A seal reveal may replace the beat's result text.
  void _apply_origin_hooks(const CardMembers& card, const Json& option, Json& outcome, EventState& state,
                           bool failed, std::int64_t years, double combat_scale, std::string& result_text);
  // Spends the realm's ward trial of a Daoist disciple; false when none can be spent.
  bool _consume_ward_trial(EventState& state, std::string_view stage);
  // Whether a passed gate still fails: an unpaid ward trial or a yield beyond the realm's one.
  bool _origin_gate_refuses(const Json& card, const Json& option, EventState& state);
  // Moves the character from its sect to the poaching sect, reporting the tags in the outcome.
  void _apply_poach_transfer(Json& outcome, EventState& state);
  // The royal orphan shows the broken seal; answers the result text to use.
  std::string _apply_royal_reveal_settlement(const Json& card, const Json& option, EventState& state, Json& outcome,
                                             const std::string& result_text, bool failed, double combat_scale);
  std::int64_t _origin_ledger_balance(std::string_view resource) const;
  void _append_origin_chip(Json& chips, std::string_view resource, std::int64_t before) const;
  void _result_origin_chip(Json& outcome, std::string_view resource, std::int64_t before) const;
  static void _merge_result_chips(Json& outcome, const Json& chips);
  Json _herb_cost_balances(std::string_view recipe_id) const;
  Json _apply_herb_hook_ops(const Json& ops);
  Json _apply_daoist_hook_ops(const Json& ops);
  Json _apply_daoist_settlement(const Json& card, const Json& option, EventState& state, bool failed);
  // The same, reading the ledger keys from `hooks` (the option; nullptr when
  // it carries none of them), and the hook table only for a card it may name.
  Json _apply_daoist_settlement(const Json& card, const Json& option, const Json* hooks, EventState& state,
                                bool failed, bool card_listed);
  // Every hook table by family (herb, daoist, resolve, cangzhuo_win, cangzhuo_hide):
  // card id -> option id -> ledger ops. The settlement reads its own tables; this is their view.
  static const Json& origin_hook_tables();
  // A rural character who fails a check shown as risky took the risk knowingly.
  void _apply_informed_failure(const Json& card, const Json& option);

  // --- the Daoist intercept and the fellow villager (event_settlement_intercept.cpp)
  // The deferred outcome of a failure held back for the intercept.
  static Json intercept_deferred_outcome();
  // Holds a Daoist disciple's failed check back for the intercept card; true when stashed.
  bool _daoist_intercept_offer(EventState& state, const Json& card, const Json& option, std::int64_t choice_index,
                               const GateResult& gate, std::int64_t years);
  // The intercept card's answer: a re-roll with help, a smaller loss, or the failure as it was.
  Json _resolve_daoist_intercept(const Json& option, EventState& state, EventPool& pools, EventScheduler& scheduler);
  void _apply_fellow_talk(const Json& card, const Json& option, EventState& state, bool failed);
  void _apply_fellow_talk(const CardMembers& card, const Json& option, EventState& state, bool failed);
  // After every beat: the marks of a deferred fellow visit, once its card was answered.
  void _commit_fellow_pending(const Json& card, EventState& state);

 private:
  GameState& _game;
  // The age the card being answered was shown at: its history entries keep it,
  // as its header did, whatever years the answer then spends.
  std::int64_t _age_shown = 0;
  // History lines a beat writes of the years it spent (the inner demon they
  // deepened), told after the card's own entry, which keeps the earlier age.
  Json _after_card_entries = Json::array();
  // Writes the entries waiting for the card's end; most cards leave none, asked here without a call.
  void _flush_after_card_entries() {
    if (!_after_card_entries.get_ref<const Json::array_t&>().empty()) _write_after_card_entries();
  }
  void _write_after_card_entries();

  // What the yearly gain asks of the held tags, kept beside the one state
  // this settlement serves while its tags are unchanged (their version).
  struct GainTags {
    std::uint64_t version = 0;
    bool known = false;
    bool scattered = false;  // the cultivation is dispersed: no gain at all
    bool ladder_known = false;
    bool on_ladder = false;  // a dual-root ladder tag is held
  };
  GainTags _gain_tags;
  GainTags& _gain_tag_answers();
  // Whether a dual-root ladder tag is held, kept in the tag answers `kept`.
  bool _on_dual_ladder(GainTags& kept);

  // Whether the life still runs. Until the end of a life is built, a
  // requested ending counts as the end.
  bool _life_running() const;
  // The ending of the finished life: the judge's record of the requested
  // ending (its type alone when there is none).
  Json _ended_life_record() const;
  // Identity placeholders through the scheduler, with the two realm records.
  std::string _resolve_identity(std::string_view text, EventState& state, EventScheduler& scheduler) const;
  // The same for a text the caller gives up: kept as it is when it holds no placeholder.
  std::string _resolve_identity(std::string&& text, EventState& state, EventScheduler& scheduler) const;
  // Appends `notice` to the text (after a line break) and to the notice line.
  static void _append_notice(std::string& text, std::string& notice_line, const std::string& notice);
  // Spends a use of the straw substitute (two in all); false when none is held.
  bool _try_consume_scarecrow();
};

}  // namespace xianlu
