#pragma once
// GameState: the start-up service that holds the one life in progress. It
// owns the live character record and the run fields beside it and changes
// both only through its own operations; every other module reads copies.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/signal.h"
#include "data/run_name_sampler.h"
#include "state/breakthrough_origin_view.h"
#include "state/container_run_view.h"
#include "state/event_run_view.h"
#include "state/game_state_constants.h"
#include "state/origin_ledgers.h"
#include "state/record_hints.h"
#include "state/run_state_access.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_realms.h"
#include "numeric/numeric_model_tunables.h"
#include "hooks/run_end_views.h"

namespace xianlu {

class BreakthroughLineView;
class OriginMarkCountView;

using CharacterRecord = Json;

class GameState final : public GameStateConstants, public ContainerRunView, public NameRunView,
                  public NumericModel::TuningRunView, public EventRunView, public NumericModel::SkillPassiveView,
                  public NumericModel::BreakthroughRunView, public RunStateAccess,
                  public BreakthroughOriginView {
 public:
  GameState();
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // The process's service (set by Services), or nullptr.
  static GameState* current();
  static void set_current(GameState* state);

  static bool is_stat_name(std::string_view stat);

  // --- signals
  Signal<> character_updated;
  Signal<const Json&> stats_changed;
  Signal<const std::string&> tag_added;
  Signal<const std::string&> tag_removed;
  Signal<const Json&> possession_added;
  Signal<const std::string&, std::int64_t> skill_practiced;
  Signal<const Json&> sect_affiliation_changed;
  Signal<const Json&> dao_title_changed;
  Signal<int, int, const std::string&> realm_changed;
  Signal<const Json&> dao_mark_earned;
  Signal<const Json&> game_ended;

  // --- the record: a deep copy of the live record.
  CharacterRecord get_character() const;
  // A deep copy with the possessions' combat added and `stats_are_live` set.
  CharacterRecord get_character_with_live_stats() const;
  // The live record to read without a copy.
  const CharacterRecord& character() const { return _character; }
  // The live record itself; only the sequence containers write through it.
  // The live record for writing; the held-tag set is rebuilt on its next use.
  CharacterRecord& get_character_ref() override {
    _held_tags.forget();
    return _character;
  }
  bool is_game_active() const override { return _game_active; }
  std::string get_character_name() const;
  std::string get_gender() const;
  std::uint32_t get_run_name_salt() const override;
  // The one-line notice the last death save left ("" when none); reading clears it.
  std::string take_relic_save_notice();
  // The inner demon aging added since the last call, {age, jieqi}; reading resets both.
  Json take_demon_pressure_notice();
  struct DemonPressure {
    std::int64_t age = 0;
    std::int64_t jieqi = 0;
  };
  // The same two parts without a record.
  DemonPressure take_demon_pressure();
  // Appends the flag once; an empty flag changes nothing.
  void record_chain_flag(std::string_view flag);

  // --- starting a life
  // Starts a life from the record; an empty record plays a generated clan_branch character.
  void start_new_game(const Json& character_data = Json::object());
  // Takes a whole build result ({ok, request, errors}) or a bare request
  // {character, seed}; answers a StartRunResult {ok, errors}.
  Json start_new_game_from_request(const Json& start_request);

  // --- talent, spirit root and root reveals
  bool is_save_restore_supported() const { return true; }
  bool has_active_finite_world() const { return false; }
  bool is_dao_initiated() const;
  std::string get_talent_id() const;
  std::string get_talent_rank() const;
  std::string get_table_rank() const;
  std::string get_talent_type() const;
  std::string get_origin_id() const;
  std::string get_origin_rarity() const;
  std::string get_talent_rarity() const;
  std::string get_talent_tag() const;
  Json get_talent_root() const;
  std::vector<std::string> get_talent_root_elements() const;
  // Always two texts; a one-element root repeats its element.
  std::vector<std::string> get_talent_element_names() const;
  std::string get_talent_root_tag() const;
  std::string get_talent_root_display() const;
  std::vector<std::string> get_talent_root_traits() const;
  // The single root a heaven-chosen disciple of a poor talent hides.
  bool is_tianjiao_hidden_root() const;
  bool consume_dual_ke_hint();
  void arm_linggen_reveal_entry(std::string_view lost_tag = "");
  void arm_linggen_reveal_apex(std::string_view tag);
  void note_linggen_trial_tags(const std::vector<std::string>& tags);
  // The armed slots, entry first.
  Json peek_linggen_reveals() const;
  Json build_linggen_reveal_items() const;
  // The armed slots, after marking them played.
  Json consume_linggen_reveals();

  // --- history, choice log and dao title
  // Appends a copy of the entry and counts it; works after the life ended too.
  void add_history_entry(Json entry);
  Json get_history_snapshot() const;
  // The history counter: entries added in this life.
  std::int64_t get_event_count() const { return _event_count; }
  std::int64_t get_run_event_count() const;
  void note_event_presented();
  std::int64_t get_effective_run_event_cap() const;
  void record_run_choice(const std::string& event_id, const std::string& kind, std::int64_t choice_index);
  Json get_run_choice_log() const { return _run_choice_log; }
  void ledger_append(const Json& entry);
  void ledger_mark_fateful(std::int64_t ref_idx, std::int64_t stakes);
  Json ledger_query(const Json& types = Json::array()) const;
  std::int64_t ledger_size() const;
  std::int64_t ledger_possession_uid(std::string_view item_name) const;
  // A copy for the character panel: realm name, live stats, tags, is_dao_initiated.
  Json get_character_summary() const;
  // Adds to a per-life counter in `dao_counters`; no signal.
  void record_dao_counter(std::string_view counter_name, std::int64_t amount = 1);
  void set_dao_title(std::string_view dao_name, std::string_view category = "", std::string_view stem = "",
                     std::string_view suffix = "");
  std::string get_dao_title_name() const;
  Json get_dao_title_info() const;
  static bool is_dao_title_on_ladder(const Json& info);
  static std::string dao_title_rarity_for(std::string_view category, std::int64_t realm_index);
  std::string get_dao_title_rarity() const;
  std::string get_dao_title_honor() const;
  static std::string resolve_display_name(const Json& character);

  // --- realm, stats and years
  std::int64_t get_age() const;
  void set_age(std::int64_t value);
  int get_realm_index() const;
  // "天魔" at the top realm on the demon path, else the ladder's name.
  std::string get_realm_name() const;
  std::int64_t get_realm_progress_denominator() const;
  double get_realm_progress_ratio() const;
  // {phase, realm_index}; phase early / middle / late / breakthrough_ready / terminal_ready.
  Json get_realm_stage_state() const;
  void set_realm(std::int64_t realm_index);  // a new realm records the age it came at
  std::int64_t get_realm_age() const override;
  // Stored value; combat_power includes what possessions add.
  std::int64_t get_stat(std::string_view stat_name) const;
  std::int64_t get_derived_combat_from_possessions() const;
  Json get_all_stats() const;
  // Every stat change goes through these two; both hold a stat at 0 or above.
  void add_stat(std::string_view stat_name, std::int64_t delta);
  void set_stat(std::string_view stat_name, std::int64_t value);
  // add_stat per key, in the record's key order.
  void _apply_stat_modifiers(const Json& modifiers);
  static std::string get_stat_display_name(std::string_view stat_name);
  std::int64_t get_hard_limit_bonus() const;
  // The bonus counts only for the realm the character is in.
  std::int64_t get_effective_hard_age_limit(std::int64_t realm_index = -1) const;
  // The one way years pass: age, lifespan, demon pressure, injuries, death.
  void advance_years(std::int64_t world_years, std::int64_t self_years = -1) override;

  // --- tags, sects, possessions, effects
  // Whether the exact text is held (no trimming).
  bool has_tag(std::string_view tag_name) const override;
  // Moves on whenever the held tags may change: an answer from the tags alone is kept against it.
  std::uint64_t held_tags_version() const { return _held_tag_set().names.version(); }
  std::vector<std::string> get_tags() const override;
  // Trims the tag; a held tag only counts the repeat (or stacks), a new one is
  // recorded with its category, rarity and gain time and applies its modifiers.
  void add_tag(std::string_view tag_name, std::string_view category = "suo",
               std::string_view rarity = "");
  // Removes the exact text; the stat changes the tag made stay.
  void remove_tag(std::string_view tag_name);
  // A tag granted for `years` (a lease, an aid with a term) lapses once the
  // character reaches the age it ends at; the term is kept in the record.
  void note_tag_term(const std::string& tag, std::int64_t years, bool held_before);
  void lapse_tag_terms();
  bool is_demon_path_active() const override;
  // 3, 2 or 1 for the highest demon stain held, 0 for none.
  std::int64_t demon_stain_stage() const override;

  // One visible tag for the screens.
  struct TagEntry {
    std::string id;
    std::string name;
    std::string rarity;
    std::int64_t obtained_at = 0;
  };
  // The held tags the player may see, with their rarity and gain time.
  std::vector<TagEntry> get_tag_entries() const;
  // Stored rarity, else the tag table's; "white" for a blank tag.
  std::string get_tag_rarity(std::string_view tag_name) const;
  // "ming" or "suo"; "suo" when none is stored.
  std::string get_tag_category(std::string_view tag_name) const;
  static std::int64_t tag_stack_count_in(const CharacterRecord& character, std::string_view tag_name);
  // "救人一命 ×2" from two stacks on, else the tag.
  static std::string format_stack_pill_label(const CharacterRecord& character,
                                             std::string_view tag_name);
  std::int64_t get_tag_stack_count(std::string_view tag_name) const;
  std::string format_tag_pill_label(std::string_view tag_name) const;
  // "修复：%s" for an injury, "失：%s" for any other tag.
  static std::string format_removed_tag_text(std::string_view tag);

  // Stores the sect display and tells the screens; no character_updated.
  void set_sect_affiliation_display(std::string_view sect_name, std::string_view tier);
  void set_sect_name_display(std::string_view text);
  void set_sect_tier_display(std::string_view text);
  std::string get_sect_name_display() const;
  std::string get_sect_tier_display() const;
  // Keep the sword / demonic sect tags in line with a sect's name; answer the tags added or removed.
  std::vector<std::string> sync_sword_sect_tag(std::string_view sect_name);
  std::vector<std::string> sync_demonic_sect_tag(std::string_view sect_name);
  // The character is poached: the old sect tag goes, the new one is a fate tag.
  void transfer_sect(std::string_view old_name, std::string_view new_name, std::string_view new_tier);

  bool is_demon_choice_pending() const;
  void clear_demon_choice_pending();
  std::int64_t get_effective_demon_death_threshold() const;
  // The demon-death check after a settled beat: nothing, arm the demon
  // choice, end the life through a save, or defer the demon death.
  void check_v19_aftermath();
  // The demon death waits for its closing card.
  bool is_demon_death_deferred() const { return _demon_death_deferred; }
  // An old-age death waits for its epilogue.
  bool is_natural_death_deferred() const { return _natural_death_deferred; }
  // Clear the deferral and end a life still going with its death; a death
  // save may keep it going. The demon one answers the ending, {} when none.
  void finalize_deferred_natural_death();
  Json finalize_deferred_demon_death();
  // Before the farewell card of a deferred old-age death: the saves that
  // death would meet are tried now, so none can fire after the farewell. True
  // when one kept the life going (the deferral is cleared).
  bool settle_natural_death_saves();
  // Whether a save or a gift of years could still keep an old-age death away
  // (the Styx talisman, the twin-fish jade, a mystic charge, the exile's stand).
  bool has_lifespan_save_ahead() const;
  // The farewell card was shown: the life ends now, past every save.
  void end_life_after_farewell();
  void defer_natural_death();
  void defer_demon_death();
  // Skip the demon-death check for the rest of a beat after a breakthrough.
  void mark_demon_check_grace();
  void clear_demon_check_grace();

  // Appends copies of the record entries of the list.
  void record_consumed_assists(const Json& entries);
  Json get_consumed_assists() const;
  bool is_assist_consumed(std::string_view assist_name) const;
  // The realm name of the gate; "" for a target without assists.
  static std::string assist_gate_display_name(std::string_view target);
  // Mirrors the event state's waiting assists of one gate for the screens.
  void sync_pending_assist_view(std::string_view target, const Json& assists, const Json& names,
                                const Json& variants);
  // {target, gate_name, count, names, bonus, capped} of the first gate with
  // waiting assists, or an empty record.
  Json get_pending_assist_summary() const;

  // Adds the possession unless its name or non-empty id is held or no life is
  // active; answers whether it was added.
  bool add_possession(std::string_view item_name, std::string_view content_type = "",
                      std::string_view rarity = "white", std::string_view item_id = "",
                      const Json& stat_modifiers = Json::object(),
                      std::string_view skill_archetype = "");
  // Removes the first possession of that exact name and undoes its stat changes;
  // what was undone (and minus its live combat) is added into `reverted_out`.
  bool remove_possession(std::string_view item_name, Json* reverted_out = nullptr);
  // Deep copies of all possessions / of the skills.
  Json get_possessions() const;
  Json get_skills() const;
  bool has_possession_named(std::string_view item_name) const;
  // "" for a name not held; "white" when the possession has no rarity.
  std::string get_possession_rarity_by_name(std::string_view item_name) const;
  static std::string get_possession_rarity(const Json& possession);
  // A skill shows its stage ("青云诀·初窥"); anything else its name.
  static std::string get_possession_display_name(const Json& possession);
  // Its stat modifiers with the live combat of base_combat added.
  Json get_possession_stat_modifiers(const Json& possession) const;
  // A talisman name of the rarity not in `exclude` (demon names on the demon
  // path), else a forged one, which may be "".
  std::string pick_fresh_talisman_name(std::string_view rarity,
                                       const std::vector<std::string>& exclude = {}) const;
  // A talisman name of the rarity and role not in `exclude`, or "".
  std::string pick_fresh_talisman_name_with_role(std::string_view rarity, std::string_view role,
                                                 const std::vector<std::string>& exclude = {}) const;

  // --- skill names and the last years of a life
  // A skill name of the rarity not in `exclude` (trait-weighted when traits
  // are given), else a forged one, which may be "".
  std::string pick_fresh_skill_name(std::string_view rarity, const std::vector<std::string>& exclude = {},
                                    const std::vector<std::string>& preferred_traits = {}) const;
  // A demon-path skill name not in `exclude`, else an ordinary fresh name.
  std::string pick_fresh_demon_skill_name(std::string_view rarity,
                                          const std::vector<std::string>& exclude = {}) const;
  // Once per life: the lifespan drops to at most 1 to 3 years, with a history line.
  void settle_daofall_lifespan();
  // The character chose to live out the last years: no keepsake saves the life.
  void mark_voluntary_death();
  bool is_voluntary_death_requested() const;

  // Event ids of the last two archived lives, read from the profile on first use.
  const IdSet& get_recent_run_event_ids() const override;
  const IdSet& get_recent_run_new_ids() const override;
  const IdSet& get_recent_run_old_ids() const override;

  // Applies an effect list in order and answers what changed:
  // {ok, stat_changes, tags_added, tags_new, tags_removed, gained_names,
  //  removed_names, removed_tag_rarities, removed_possession_rarities, ending}.
  // A forced ending that really ends the life stops the list.
  Json apply_v19_effects(const Json& effects, double combat_scale = 1.0, bool mitigate_losses = false);
  // The possession_gain rule: {name} of the possession gained, or {}.
  Json _apply_possession_effect(const Json& effect, double combat_scale = 1.0);

  // --- breakthroughs: cross-run memory, skills held, rate terms, outcomes
  // Cross-run memory (the recent-run id sets above), failures and yize stacks.
  static constexpr std::int64_t YIZE_GIFT_FRESH_STACKS = 4;
  // Forgets the recent-run sets, the last ending, the ceremony, the notices,
  // the reveal queue and budget and the epic marks played; not the life.
  void reset_cross_run_memory();
  // Forgets only the loaded recent-run sets; the next query reads the profile again.
  void forget_recent_run_memory();
  std::int64_t get_breakthrough_failures() const;
  // Consecutive failures at the target since its last success or ascent.
  std::int64_t get_breakthrough_failures_by_target(std::string_view target) const;
  // One consecutive and one lifetime failure, and one yize stack in the profile.
  void record_breakthrough_failure(std::string_view target);
  void reset_breakthrough_failures(std::string_view target);
  // The failure count the pity bonus uses.
  std::int64_t get_breakthrough_pity_failures(std::string_view target) const;
  std::int64_t get_yize_stacks(std::string_view target) const override;
  bool is_yize_consume_enabled() const override;
  // Writes the profile only on a change.
  void set_yize_consume_enabled(bool enabled);
  // Grants the one-time stack gift; true when this call granted it.
  bool ensure_yize_update_gift();
  // The five targets after the gift: never lower, at least the wanted count.
  static Json yize_gift_fill_table(const Json& existing, std::int64_t target_stacks = -1);
  // The five targets' stacks joined with "|".
  std::string get_yize_fingerprint() const;
  bool has_unseen_yize() const;
  void mark_yize_seen();

  // Skills held: the active skill, the top three and their passives.
  Json get_active_skill() const;
  std::string get_primary_skill_rarity() const;
  bool is_active_skill(const Json& possession) const;
  // Copies of up to `limit` skills, best first.
  Json get_top_skills(std::int64_t limit = 3) const;
  // The stage passive after the skill's own scale; {} when it has none.
  Json get_skill_passive(const Json& skill) const;
  // {cultivation_mult, breakthrough_bonus, cultivation_scale}; {} without skills.
  Json get_active_skill_passive() const override;
  NumericModel::SkillPassiveSum get_active_skill_passive_sum() const override;
  // {weight, cultivation_mult, breakthrough_bonus} of a top-three skill, else {}.
  Json get_skill_trio_contribution(const Json& possession) const;
  // Skills that can still rise a stage, best first; the live records.
  std::vector<const Json*> get_skill_practice_candidates() const;
  // Whether that list has any skill, without building and sorting it.
  bool has_skill_practice_candidate() const;
  // Raises the skill (by id or name) one stage: a StageUpResult.
  Json stage_up_skill(std::string_view item_key);

  // The boiled egg's offer before the foundation gate and its rate bonus (game_state_egg.cpp).
  bool can_offer_egg(std::string_view target) const;
  void mark_egg_offer_shown();
  void reset_egg_offer_shown();
  void arm_egg_bonus();
  void consume_egg_bonus();
  bool is_egg_bonus_armed() const;

  // The Dao invitation's quiz and entering the Dao (game_state_dao.cpp).
  // From this many misses on the quiz shows only its right answer.
  static constexpr std::int64_t DAO_INVITATION_MISS_PITY = 2;
  // The years a wrong quiz answer costs.
  static constexpr std::int64_t DAO_INVITATION_MISS_YEARS = 1;
  // At the start of a life: a mortal holding the invitation card gets its first quiz.
  void arm_dao_invitation();
  // A copy of the invitation state; {} when none.
  Json get_dao_invitation_state() const;
  bool is_dao_invitation_armed() const;
  bool is_dao_invitation_pending() const;
  // A wrong answer: one more miss and a quiz not yet shown, when one is left.
  void dao_invitation_register_miss();
  // The invitation card is spent (it stays in the possessions).
  void mark_dao_invitation_used();
  void clear_dao_invitation();
  // Enters the Dao: a rolled Dao skill, an awakening's own skill, or the
  // sutra's skill already held (relay). A SkillGrantResult. Granted inside a
  // card's result (`told_by_card`), the card's own entry tells it: no entry of its own.
  Json initiate_dao(const Json& override_skill = Json::object(), const Json& relay_skill = Json::object(),
                    bool told_by_card = false);
  static std::string _roll_dao_skill_rarity(std::string_view talent_rank);

  // The one-time skill offers (game_state_skill_offers.cpp). An offer is open
  // while its field holds a non-empty record; an index outside it changes
  // nothing and answers {}.
  // Draws the four candidates, then spends the nameless sutra; false when an
  // offer is open, none was found or the relic is not held.
  bool arm_nameless_sutra_choice();
  // {name, rarity, dao}: the skill learnt one stage up; `dao` is {} when
  // the character was already in the Dao.
  Json resolve_sutra_choice(std::int64_t index);
  Json get_pending_sutra_skills() const;
  bool arm_xu_awakening_choice();
  bool arm_tian_awakening_choice();
  // False unless three sword names were found.
  bool arm_sword_awakening_choice();
  // Enters the Dao with the skill, or grants it to one already in the Dao.
  Json resolve_xu_awakening(std::int64_t index);
  Json resolve_tian_awakening(std::int64_t index);
  Json resolve_sword_awakening(std::int64_t index);
  Json get_pending_xu_awakening_skills() const;
  Json get_pending_tian_awakening_skills() const;
  Json get_pending_sword_awakening_skills() const;
  // A quiz id not in `leave_out`, thinned by the recent lives; "" when none.
  std::string _draw_dao_quiz_event(const std::vector<std::string>& leave_out = {}) const;

  // Rate terms the breakthrough formula asks of the life.
  double get_talisman_breakthrough_bonus(std::string_view target) const override;
  double get_shentong_breakthrough_bonus() const override;
  double get_ming_breakthrough_bonus() const override;
  double get_origin_breakthrough_bonus() const override;
  double get_possession_breakthrough_bonus(std::string_view target) const override;
  // Records one use of a held relic without spending it; once per relic.
  void mark_relic_engaged(std::string_view relic_id, std::string_view reason);
  static constexpr const char* SHENTONG_PATH = "assets/data/v19/shentong.json";
  // Divine-ability tag -> rarity, read once from the ability file.
  const Json& _get_shentong_rarity_index() const;
  // The Dao-mark catalogue's count of an origin's lit marks (null: none count).
  void set_origin_mark_count_view(const OriginMarkCountView* view) { _origin_mark_counter = view; }

  // Breakthrough outcomes and the ceremony slot (texts in GameStateConstants).
  // A BreakthroughResult of a success after the settlement's roll.
  Json apply_breakthrough_success(std::string_view target, double final_rate = -1.0, bool used_burn = false,
                                  double build_score = -1.0, bool consume_yize = true,
                                  const std::vector<std::string>& consumed_assist_names = {},
                                  std::string_view quality_override = "");
  // A BreakthroughResult of a failure; `option` is the posture's failure cost.
  Json apply_breakthrough_failure(const Json& option, std::string_view target = "");
  // The demon path's ascent; {} when the target is no realm above the current one.
  Json apply_demon_realm_ascend(std::string_view target);
  void stage_tribulation_ceremony(bool success);
  void stage_breakthrough_failure_reveal(std::int64_t target_realm_index, std::string_view outcome,
                                         std::int64_t failure_count);
  Json peek_breakthrough_reveal() const { return _pending_breakthrough_reveal; }
  // The staged ceremony, once; the slot is empty afterwards.
  Json consume_breakthrough_reveal();
  void set_terminal_state(std::string_view new_state);
  std::string get_terminal_state() const;
  // The worst injury tag's penalty: 0.08, 0.06, 0.05 or 0.
  double get_injury_breakthrough_penalty() const;
  // The reveal and setback line tables (null: every line is "").
  void set_breakthrough_line_view(BreakthroughLineView* view) { _breakthrough_lines = view; }

  // --- the end of a life (game_state_end.cpp)
  // Every death comes here: the death saves first, then the ending is judged,
  // stored and announced. Nothing happens once the life has ended.
  void end_game(const Json& ending);
  // The judge's ending of that type for the live character, texts rotated
  // across lives when variants are on.
  Json build_ending_with_variants(std::string_view type_name);
  // One more ending of a type with extra texts in the profile; true when saved.
  bool record_ending_text_count(std::string_view ending_type);
  void force_run_cap_ending();
  // A deep copy of the last ending, {} when none.
  Json get_last_ending() const;
  // The same, read in place.
  const Json& last_ending() const { return _last_ending.is_object() ? _last_ending : json::empty_object(); }
  // The jade keeps a life a failed breakthrough would end; true when it did.
  bool try_twin_fish_breakthrough_revival();
  bool _try_twin_fish_lifespan_revival();
  // The later catalogues the end of a life reads (null: they change nothing).
  void set_identity_ending_view(const IdentityEndingView* view) { _identity_endings = view; }
  void set_dao_mark_evaluator(const DaoMarkEvaluatorView* view) { _dao_mark_evaluator = view; }

  // --- run snapshot, counters and notices (game_state_snapshot.cpp)
  Json to_save_data() const override;
  void visit_save_data(const SnapshotMember& member) const override;
  // True when a life was restored; a snapshot without a character record is refused.
  bool restore_from_save_data(const Json& data) override;
  // Forgets the life; not the cross-run memory.
  void clear_current_run();
  std::int64_t get_dao_counter(std::string_view counter_name) const;
  // Counters and ids in the profile; each write saves the profile and answers the save.
  bool record_meta_counter(std::string_view counter_name, std::int64_t amount = 1);
  std::int64_t get_meta_counter(std::string_view counter_name) const;
  bool mark_first_whisper_shown(std::string_view id);
  bool is_first_whisper_shown(std::string_view id) const;
  bool is_bell_muted_noticed() const;
  void mark_bell_muted_notice();
  // Raises inner demon by a positive delta and notes what was really gained.
  void _apply_inner_demon_with_notice(std::int64_t delta, std::string_view source);
  void record_mid_run_dao_marks(const Json& marks);
  void register_epic_dao_mark_played(std::string_view node_id);
  // Ids of the records in `dao_marks_earned` -> true.
  Json get_run_earned_dao_mark_ids() const;
  static Json filter_epic_marks_fresh(const Json& marks, const Json& played_ids, const Json& run_earned_ids);
  Json filter_unplayed_epic_marks(const Json& marks) const;
  bool consume_fresh_history_animation_pending();

  // --- relics, possession triggers and the reveal queue (game_state_relics.cpp)
  // A copy of the relic's use state with `id`; {id, triggered false} when none.
  Json get_prelude_relic_state(std::string_view relic_id = "") const;
  // Held, not used up, uses left.
  bool has_relic(std::string_view relic_id) const;
  // Spends one use; the last use removes the relic. Queues its reveal.
  bool try_consume_relic(std::string_view relic_id, std::string_view reason = "", std::int64_t uses_total = 1,
                         const Json& facts = Json::object());
  // True when queued for full-screen play; over budget it is degraded.
  bool queue_reveal(const Json& payload, std::string_view tier = REVEAL_TIER_POSSESSION);
  // A catalogue reveal once per life; false for an id the catalogue lacks.
  bool queue_reveal_once(std::string_view reveal_id, std::string_view tier, const Json& overrides = Json::object());
  Json take_possession_triggers();
  Json peek_possession_triggers() const;
  void clear_possession_triggers();
  Json take_reveal_degraded();
  // {used, global_used, degraded_count}.
  Json get_reveal_budget_state() const;
  // What the tag added, with combat shown at the current realm.
  Json get_tag_applied_modifiers(std::string_view tag) const;
  Json get_creature_display_modifiers(const Json& possession) const;
  // The reveal catalogue (null: every id is unknown).
  void set_reveal_catalog(const RevealCatalogView* view) { _reveal_catalog = view; }

  // The views' share of the origin ledgers, answered by `ledgers()`.
  Json get_resolve_ledger() const override;
  bool consume_mystic_ganying(std::string_view target) override;
  std::int64_t apply_xuan_jiehui_refund(std::int64_t failure_lifespan) override;
  std::int64_t burn_resolve_for_breakthrough() override;
  bool can_burn_resolve(std::int64_t minimum = 3) const override;
  std::int64_t black_market_stains() const override;
  // The origin ledgers (one family per origin, and the mystic root's charges).
  OriginLedgers& ledgers() { return _ledgers; }
  const OriginLedgers& ledgers() const { return _ledgers; }

 private:
  friend class OriginLedgers;
  // --- run fields
  CharacterRecord _character = Json::object();
  OriginLedgers _ledgers{*this};
  // The held tags (asked many times a card) and the places of the hot members.
  mutable HeldTags _held_tags;
  MemberHints _hints;
  KeptFromPossessions<NumericModel::SkillPassiveSum> _kept_passive_sum;
  KeptFromPossessions<std::string> _kept_primary_rarity;
  KeptFromPossessions<bool> _kept_practice_candidate;
  NumericModel::SkillPassiveSum _skill_passive_sum_of(const Json& possessions) const;
  // The talent table's rank of the last talent id asked (the table never changes).
  mutable std::string _table_rank_talent;
  mutable std::string _table_rank;
  mutable bool _table_rank_known = false;
  [[gnu::always_inline]] const Json* _hot(HotMember m) const { return _hints.find(_character, m); }
  const HeldTags& _held_tag_set() const;
  // The place after the last tag of a constant list of three that is held, or 0.
  std::size_t _last_held_of(const std::array<std::string_view, 3>& list) const;
  // Drops a tag from the record and from the set beside it.
  void _drop_held_tag(const std::string& tag);
  bool _game_active = false;
  bool _opening_grace = false;
  Json _last_ending = Json::object();
  std::int64_t _event_count = 0;
  bool _fresh_history_animation_pending = false;
  std::string _relic_save_notice;
  Json _demon_pressure_notice = Json{{"age", 0}, {"jieqi", 0}};
  Json _pending_breakthrough_reveal = Json::object();
  Json _pending_possession_triggers = Json::array();
  Json _reveal_budget_used = Json::object();
  std::int64_t _reveal_budget_global_used = 0;
  Json _pending_reveal_degraded = Json::array();
  Json _reveal_once_fired = Json::object();
  Json _epic_dao_mark_played_ids = Json::object();
  bool _natural_death_deferred = false;
  bool _demon_death_deferred = false;
  bool _voluntary_death_requested = false;
  bool _demon_check_grace = false;
  bool _overdraw_cap_exempt = false;
  Json _run_choice_log = Json::array();
  const IdentityEndingView* _identity_endings = nullptr;
  const DaoMarkEvaluatorView* _dao_mark_evaluator = nullptr;
  const RevealCatalogView* _reveal_catalog = nullptr;
  // The relief save 2 will really apply, for the jade's chip; -1 outside it.
  std::int64_t _jade_demon_relief = -1;

  // --- private: the end of a life
  bool _try_death_saves(const std::string& type);
  // end_game's two halves: every save in its order, then the judged ending.
  bool _try_any_death_save(const Json& ending);
  void _close_life(const Json& ending);
  bool _try_consume_rust_token();
  bool _try_consume_royal_seal();
  // One struggle against death in the exile's ledger; the rust token's is outside the quota.
  void _register_exile_struggle(bool uses_realm_quota = true);
  // Lifespan to at least 1 (no signal), the demon change, the entry and the notice.
  void _finish_death_save(std::int64_t demon_delta, const char* entry, const Json& chip, const char* notice);
  bool _twin_fish_revival(const char* reason, const char* entry);

  // --- private: relics and the reveal queue
  void _queue_relic_trigger(const std::string& relic_id, const std::string& reason);
  void _reset_reveal_budget();

  // --- private: skill names and the last years of a life
  // One draw of a skill name of the rarity; never "".
  std::string _pick_skill_name(std::string_view rarity, const std::vector<std::string>& preferred_traits = {}) const;

  // --- private: the skill offers
  Json _pending_offer_skills(std::string_view field) const;
  // Clears the offer and answers its candidate ({} for a non-record); null outside the list.
  Json _take_offer_candidate(std::string_view field, std::int64_t index);
  Json _draw_sutra_candidates() const;
  bool _arm_root_awakening(std::string_view field, std::string_view rarity, std::int64_t combat);
  std::string _pick_sword_awakening_name(const std::vector<std::string>& exclude) const;
  Json _resolve_root_awakening(std::string_view field, std::int64_t index, std::string_view item_id,
                               std::string_view history_text);

  // --- private: starting a life
  Json _normalize_v19_character(Json raw) const;
  void _apply_origin_starting_possession();
  void _apply_candidate_possessions(const Json& raw);

  // --- private: talent, spirit root and root reveals

  // --- private: history, choice log and dao title

  // --- private: realm, stats and years
  void _absorb_lifespan_overflow_into_hard_limit(std::int64_t new_lifespan);
  // Raises inner demon and adds the actual rise to the pressure notice.
  void _add_demon_pressure(const char* kind, std::int64_t amount);

  // --- private: tags, sects, possessions, effects
  bool _can_repeat_stack(std::string_view tag) const;
  void _settle_tag_modifiers_once(const std::string& tag);
  // base_combat scaled by the current realm (never below 1x), halves away from zero.
  std::int64_t _live_base_combat(const Json& possession) const;
  std::vector<std::string> _sync_sect_tag(std::string_view tag, bool wanted);
  bool _has_any_demon_stain_tag() const;
  bool _has_demon_death_save_available() const;
  std::vector<std::string> _consumed_assist_names() const;
  std::vector<std::string> _held_possession_names() const;
  static Json _scale_talisman_stat_modifiers(const Json& modifiers, std::string_view content_type,
                                             std::string_view rarity, double combat_scale);
  std::string _pick_talisman_name(std::string_view rarity) const;
  Json _build_ending(std::string_view type_name) const;
  // --- private: breakthroughs
  Json _read_profile() const;
  // The stored profile, read-only and without a copy; an empty object
  // without services.
  std::shared_ptr<const Json> _profile_view() const;
  void _write_profile(const Json& profile) const;
  // Removes the target's stacks from the profile; writes only when it held them.
  void _consume_yize_stacks(std::string_view target);
  void _stage_success_ceremony(std::int64_t realm_index, const std::string& tier_id);
  // Rebases the stored combat power for the target into `stat_changes`.
  void _rebase_combat_for(std::string_view target, std::int64_t old_combat, Json& stat_changes);
  // The "道号晋品" chip when the title's rarity changes with the realm, else {}.
  Json _dao_title_rise_chip(std::int64_t realm_index) const;
  const OriginMarkCountView* _origin_mark_counter = nullptr;
  BreakthroughLineView* _breakthrough_lines = nullptr;
  mutable Json _shentong_rarity_index = Json::object();
  void _load_recent_run_ids() const;
  mutable bool _recent_run_ids_loaded = false;
  mutable IdSet _recent_run_event_ids;
  mutable IdSet _recent_run_new_ids;
  mutable IdSet _recent_run_old_ids;
};

}  // namespace xianlu
