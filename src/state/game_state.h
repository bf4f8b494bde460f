#pragma once
// GameState: the start-up service that holds the one life in progress. It
// owns the live character record and the run fields beside it and changes
// both only through its own operations; every other module reads copies.
// Topics with a state of their own are classes it owns and hands out
// (`ledgers()`, `skill_offers()`, `dao_entry()`, `relics()`, `yize()`, ...).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "data/run_name_sampler.h"
#include "hooks/run_end_views.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_realms.h"
#include "numeric/numeric_model_tunables.h"
#include "state/breakthrough_origin_view.h"
#include "state/breakthrough_outcomes.h"
#include "state/container_run_view.h"
#include "state/dao_entry.h"
#include "state/deferred_deaths.h"
#include "state/egg_offer.h"
#include "state/event_run_view.h"
#include "state/game_state_constants.h"
#include "state/game_state_fields.h"
#include "state/game_state_records.h"
#include "state/game_state_signals.h"
#include "state/gate_assists.h"
#include "state/origin_ledgers.h"
#include "state/record_hints.h"
#include "state/relics.h"
#include "state/run_state_access.h"
#include "state/skill_offers.h"
#include "state/skills_held.h"
#include "state/yize.h"

namespace xianlu {

using CharacterRecord = Json;

class GameState final : public GameStateConstants,
                        public GameStateRecords,
                        public GameStateSignals,
                        private GameStateFields,
                        public ContainerRunView,
                        public NameRunView,
                        public NumericModel::TuningRunView,
                        public EventRunView,
                        public NumericModel::SkillPassiveView,
                        public NumericModel::BreakthroughRunView,
                        public RunStateAccess,
                        public BreakthroughOriginView {
 public:
  GameState();
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // The process's service (set by Services), or nullptr.
  static GameState* current();
  static void set_current(GameState* state);

  static bool is_stat_name(std::string_view stat) { return stat_place(stat) >= 0; }
  // The stat's place among STAT_NAMES, or -1 for a name that is no stat.
  // Inlined: most names asked are constants, and their place then folds away.
  [[gnu::always_inline]] static int stat_place(std::string_view stat) {
    if (stat.empty() || stat.size() >= 16) return -1;
    const int i = stat_places::BY_SLOT[stat_places::slot(stat)];
    // A name found has the stat's length.
    return i >= 0 && MemberHints::same_short_text(STAT_NAMES[static_cast<std::size_t>(i)].data(), stat.data(),
                                                  stat.size())
               ? i
               : -1;
  }

  // --- the record: a deep copy of the live record.
  CharacterRecord get_character() const;
  // A deep copy with the possessions' combat added and `stats_are_live` set.
  CharacterRecord get_character_with_live_stats() const;
  // The live record to read without a copy.
  const CharacterRecord& character() const { return _character; }
  // The live record for writing (containers, loans, tests). What is held beside
  // it (tags, stats, realm, age) is read again on next use, so a write must
  // come before the next call into the state; take the record again after one.
  CharacterRecord& get_character_ref() override {
    _forget_held();
    return _character;
  }
  bool is_game_active() const override { return _game_active; }
  std::string get_character_name() const;
  std::string get_gender() const;
  std::uint32_t get_run_name_salt() const override;
  // The one-line notice the last death save left ("" when none); reading clears it.
  std::string take_relic_save_notice();
  // Whether a death save left a notice not yet taken: most beats take none.
  bool has_relic_save_notice() const { return !_relic_save_notice.empty(); }
  // The inner demon aging added since the last call, {age, jieqi}; reading resets both.
  Json take_demon_pressure_notice();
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
  // Held beside the record: entering the Dao writes both; a write to the handed-out record is read again.
  bool is_dao_initiated() const { return _reads().dao_initiated; }
  std::string get_talent_id() const;
  std::string get_talent_rank() const;
  // The talent table's rank, a text kept for the process (no edit moves it).
  std::string_view get_table_rank() const;
  std::string get_talent_type() const;
  std::string get_origin_id() const;
  HeldIdentity held_identity() const override;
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
  // The history entries read in place (an empty list when the record holds none).
  const Json& history_entries() const;
  // The history counter: entries added in this life.
  std::int64_t get_event_count() const { return _event_count; }
  std::int64_t get_run_event_count() const;
  void note_event_presented();
  std::int64_t get_effective_run_event_cap() const;
  void record_run_choice(std::string_view event_id, std::string_view kind, std::int64_t choice_index);
  Json get_run_choice_log() const { return _run_choice_log.to_json(); }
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
  [[gnu::always_inline]] std::int64_t get_stat(std::string_view stat_name) const override {
    const int index = stat_place(stat_name);
    if (index < 0) return 0;
    const std::int64_t stored = _reads().stats[static_cast<std::size_t>(index)];
    return index == stat_places::of("combat_power") ? stored + get_derived_combat_from_possessions() : stored;
  }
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
  // Whether the exact text is held (no trimming). The set is in step with the
  // record's list while it has one: only the tag operations change the list,
  // and a hand-out or a new record forgets the set.
  [[gnu::always_inline]] bool has_tag(std::string_view tag_name) const override {
    return _held().names.contains(tag_name);
  }
  const TextViewSet* held_tag_view() const override { return &_held().names; }
  // Moves on whenever the held tags may change: an answer from the tags alone is kept against it.
  std::uint64_t held_tags_version() const { return _held().names.version(); }
  // Moves on at each real change of a stat, a tag, the realm or the age, and whenever the record
  // is handed out or replaced: a view kept beside it is read again only when it moved.
  std::uint64_t state_change_serial() const { return _state_serial; }
  // Moves on at each write of the realm, the identity and the records of the
  // life (its Dao counters, origin ledgers, chain flags, relics' states, hard
  // limit bonus, terminal state), and whenever the record is handed out or
  // replaced; never the same number for two lives.
  std::uint64_t records_version() const { return _records_serial; }
  // Moves on at each write of the possessions through the state (one gained,
  // lost or advanced) and whenever the record is handed out or replaced: with
  // the list in the same place and of the same length, they are as they were.
  std::uint64_t possessions_epoch() const { return _held_tags.epoch; }
  std::vector<std::string> get_tags() const override;
  // The live record's tag list, read in place (an empty list when it holds none).
  const Json& tag_list() const {
    const Json* tags = _hot(HotMember::tags);
    return tags && tags->is_array() ? *tags : json::empty_array();
  }
  // Trims the tag; a held tag only counts the repeat (or stacks), a new one is
  // recorded with its category, rarity and gain time and applies its modifiers.
  void add_tag(std::string_view tag_name, std::string_view category = "suo", std::string_view rarity = "");
  // Removes the exact text; the stat changes the tag made stay.
  void remove_tag(std::string_view tag_name);
  // A tag granted for `years` (a lease) lapses at the age its term ends, kept in the record.
  void note_tag_term(const std::string& tag, std::int64_t years, bool held_before);
  void lapse_tag_terms();
  bool is_demon_path_active() const override;
  // 3, 2 or 1 for the highest demon stain held, 0 for none.
  std::int64_t demon_stain_stage() const override;

  // The held tags the player may see, with their rarity and gain time.
  std::vector<TagEntry> get_tag_entries() const;
  // Stored rarity, else the tag table's; "white" for a blank tag.
  std::string get_tag_rarity(std::string_view tag_name) const;
  // "ming" or "suo"; "suo" when none is stored.
  std::string get_tag_category(std::string_view tag_name) const;
  static std::int64_t tag_stack_count_in(const CharacterRecord& character, std::string_view tag_name);
  // "救人一命 ×2" from two stacks on, else the tag.
  static std::string format_stack_pill_label(const CharacterRecord& character, std::string_view tag_name);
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
  // Skip the demon-death check for the rest of a beat after a breakthrough.
  void mark_demon_check_grace();
  void clear_demon_check_grace();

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
  std::string pick_fresh_talisman_name(std::string_view rarity, const std::vector<std::string>& exclude = {}) const;
  // A talisman name of the rarity and role not in `exclude`, or "".
  std::string pick_fresh_talisman_name_with_role(std::string_view rarity, std::string_view role,
                                                 const std::vector<std::string>& exclude = {}) const;

  // --- skill names and the last years of a life
  // A skill name of the rarity not in `exclude` (trait-weighted when traits
  // are given), else a forged one, which may be "".
  std::string pick_fresh_skill_name(std::string_view rarity, const std::vector<std::string>& exclude = {},
                                    const std::vector<std::string>& preferred_traits = {}) const;
  // A demon-path skill name not in `exclude`, else an ordinary fresh name.
  std::string pick_fresh_demon_skill_name(std::string_view rarity, const std::vector<std::string>& exclude = {}) const;
  // Once per life: the lifespan drops to at most 1 to 3 years, with a history line.
  void settle_daofall_lifespan();
  // The character chose to live out the last years: no keepsake saves the life.
  void mark_voluntary_death();
  bool is_voluntary_death_requested() const;

  // Applies an effect list in order and answers what changed:
  // {ok, stat_changes, tags_added, tags_new, tags_removed, gained_names,
  //  removed_names, removed_tag_rarities, removed_possession_rarities, ending}.
  // A forced ending that really ends the life stops the list.
  Json apply_v19_effects(const Json& effects, double combat_scale = 1.0, bool mitigate_losses = false);
  // An answer of apply_v19_effects (or the outcome grown from it) that no one
  // reads any more: the next answer is made in its storage, equal to a new one.
  void give_back_effect_result(Json&& spent) { _spent_effect_result = std::move(spent); }
  // The possession_gain rule: {name} of the possession gained, or {}.
  Json _apply_possession_effect(const Json& effect, double combat_scale = 1.0);

  // --- cross-run memory (this life's failures and the yize stacks are `yize()`'s)
  // Event ids of the last two archived lives, read from the profile on first use.
  const IdSet& get_recent_run_event_ids() const override;
  const IdSet& get_recent_run_new_ids() const override;
  const IdSet& get_recent_run_old_ids() const override;
  RecentRunIds get_recent_run_ids() const override;
  // Forgets the recent-run sets, the last ending, the ceremony, the notices,
  // the reveal queue and budget and the epic marks played; not the life.
  void reset_cross_run_memory();
  // Forgets only the loaded recent-run sets; the next query reads the profile again.
  void forget_recent_run_memory();
  std::int64_t get_yize_stacks(std::string_view target) const override;
  bool is_yize_consume_enabled() const override;

  // --- breakthroughs: the passives of the skills held (`skills_held()` has the
  // rest) and the rate terms the formula asks of the life.
  // {cultivation_mult, breakthrough_bonus, cultivation_scale}; {} without skills.
  Json get_active_skill_passive() const override;
  NumericModel::SkillPassiveSum get_active_skill_passive_sum() const override;
  double get_talisman_breakthrough_bonus(std::string_view target) const override;
  double get_shentong_breakthrough_bonus() const override;
  double get_ming_breakthrough_bonus() const override;
  double get_origin_breakthrough_bonus() const override;
  double get_possession_breakthrough_bonus(std::string_view target) const override;
  // Records one use of a held relic without spending it; once per relic.
  void mark_relic_engaged(std::string_view relic_id, std::string_view reason);
  // Divine-ability tag -> rarity, read once from the ability file.
  const Json& _get_shentong_rarity_index() const;
  // The Dao-mark catalogue's count of an origin's lit marks (null: none count).
  void set_origin_mark_count_view(const OriginMarkCountView* view) { _origin_mark_counter = view; }

  // The reveal and setback line tables (null: every line is "").
  void set_breakthrough_line_view(BreakthroughLineView* view) { _breakthrough_lines = view; }

  // --- the end of a life (game_state_end.cpp)
  // Every death comes here: the death saves first, then the ending is judged,
  // stored and announced. Nothing happens once the life has ended. An ending
  // the player chose on a card is no death that comes on the life: no save
  // refuses it.
  void end_game(const Json& ending, bool chosen = false);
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

  // What the tag added, with combat shown at the current realm (game_state_tags.cpp).
  Json get_tag_applied_modifiers(std::string_view tag) const;
  Json get_creature_display_modifiers(const Json& possession) const;
  // The reveal catalogue (null: every id is unknown).
  void set_reveal_catalog(const RevealCatalogView* view) { _reveal_catalog = view; }
  // The profile and the content lists of the services that own this life
  // (null: no profile is read or written, no list is drawn from).
  void set_service_views(ProfileAccessView* profile, ContentListView* content) {
    _profile_access = profile;
    _content_lists = content;
  }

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
  // The one-time skill offers (the nameless sutra, the root awakenings).
  SkillOffers& skill_offers() { return _offers; }
  const SkillOffers& skill_offers() const { return _offers; }
  // The Dao invitation's quiz and entering the Dao.
  DaoEntry& dao_entry() { return _dao_entry; }
  const DaoEntry& dao_entry() const { return _dao_entry; }
  // The relics' uses, and the reveal queue they and the catalogue feed.
  Relics& relics() { return _relics; }
  const Relics& relics() const { return _relics; }
  // A breakthrough's outcomes and the ceremony slot the screens play.
  BreakthroughOutcomes& breakthroughs() { return _breakthroughs; }
  const BreakthroughOutcomes& breakthroughs() const { return _breakthroughs; }
  // This life's breakthrough failures and the yize stacks they leave later lives.
  Yize& yize() { return _yize; }
  const Yize& yize() const { return _yize; }
  // The boiled egg's offer before the foundation gate and its rate bonus.
  EggOffer& egg_offer() { return _egg_offer; }
  const EggOffer& egg_offer() const { return _egg_offer; }
  // The deaths that wait for their last card (old age, the demon path).
  DeferredDeaths& deferred_deaths() { return _deferred_deaths; }
  const DeferredDeaths& deferred_deaths() const { return _deferred_deaths; }
  // The assists taken and waiting at the realm gates.
  GateAssists& gate_assists() { return _gate_assists; }
  const GateAssists& gate_assists() const { return _gate_assists; }
  // The skills held: the active skill, the top three, their passives and practice.
  SkillsHeld& skills_held() { return _skills_held; }
  const SkillsHeld& skills_held() const { return _skills_held; }

 private:
  friend class BreakthroughOutcomes;
  friend class OriginLedgers;
  friend class Relics;
  friend class DaoEntry;
  friend class SkillOffers;
  friend class Yize;
  friend class EggOffer;
  friend class DeferredDeaths;
  friend class GateAssists;
  friend class SkillsHeld;
  CharacterRecord _character = Json::object();
  // A spent effect answer whose storage the next one reuses (null when none).
  Json _spent_effect_result;
  OriginLedgers _ledgers{*this};
  SkillOffers _offers{*this};
  DaoEntry _dao_entry{*this};
  Relics _relics{*this};
  BreakthroughOutcomes _breakthroughs{*this};
  Yize _yize{*this};
  EggOffer _egg_offer{*this};
  DeferredDeaths _deferred_deaths{*this};
  GateAssists _gate_assists{*this};
  SkillsHeld _skills_held{*this};
  [[gnu::always_inline]] const Json* _hot(HotMember m) const { return _hints.find(_character, m); }
  // The stats, realm and age held beside the record, read from it again when forgotten.
  [[gnu::always_inline]] const HeldReads& _reads() const {
    if (!_held_reads.known) [[unlikely]]
      _read_held();
    return _held_reads;
  }
  void _read_held() const;
  // A stat's change by its place, after the name was found (add_stat's work).
  void _add_stat_at(int index, std::string_view stat_name, std::int64_t delta);
  // Stores a stat's value in the record and beside it, with no signal.
  void _store_stat(int index, std::int64_t value);
  // _store_stat's write when the record holds no whole number for the stat.
  void _write_stat_member(std::size_t at, std::int64_t value);
  // A death save's lifespan: at least 1, written directly (no stat change the screens animate).
  void _keep_lifespan_at_least_one();
  const HeldTags& _held_tag_set() const;
  // The held set as the readers take it: while it is known the state's own
  // writers keep it in step, and a hand-out or replacement of the record forgets it.
  [[gnu::always_inline]] const HeldTags& _held() const {
    if (_held_tags.list) [[likely]]
      return _held_tags;
    return _held_tag_set();
  }
  // The place after the last tag of a constant list of three that is held, or 0.
  std::size_t _last_held_of(const std::array<std::string_view, 3>& list) const;
  // Drops a tag from the record and from the set beside it.
  void _drop_held_tag(const std::string& tag);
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

  // --- private: skill names and the last years of a life
  // One draw of a skill name of the rarity; never "".
  std::string _pick_skill_name(std::string_view rarity, const std::vector<std::string>& preferred_traits = {}) const;

  // --- private: starting a life
  Json _normalize_v19_character(Json raw) const;
  void _apply_origin_starting_possession();
  void _apply_candidate_possessions(const Json& raw);

  // --- private: realm, stats and years
  void _absorb_lifespan_overflow_into_hard_limit(std::int64_t new_lifespan);
  // Raises inner demon and adds the actual rise to the pressure notice.
  enum class DemonPressureKind { age, jieqi };
  void _add_demon_pressure(DemonPressureKind kind, std::int64_t amount);

  // --- private: tags, sects, possessions, effects
  bool _can_repeat_stack(std::string_view tag) const;
  void _settle_tag_modifiers_once(const std::string& tag);
  // add_tag's work on a tag already trimmed (the effect interpreter trims its own).
  void _add_trimmed_tag(const std::string& tag, std::string_view category, std::string_view rarity);
  // One of the records keyed by tag, found at its last place and made an object when it is none.
  Json& _tag_record(HotMember member);
  // base_combat scaled by the current realm (never below 1x), halves away from zero.
  std::int64_t _live_base_combat(const Json& possession) const;
  std::vector<std::string> _sync_sect_tag(std::string_view tag, bool wanted);
  bool _has_any_demon_stain_tag() const;
  bool _has_demon_death_save_available() const;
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
  void _load_recent_run_ids() const;
  void _split_recent_run_ids() const;
};

}  // namespace xianlu
