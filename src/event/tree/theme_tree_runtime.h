#pragma once
// ThemeTreeRuntime: the multi-stage story arcs beside the realm pools. A tree
// opens with an offer, plays support beats, then trials, then a finale; an
// arc broken off after it began may get one closure card ("cooled").
// Definitions are loaded once per process from the tree files and only read
// afterwards; each life's progress lives in `tree_states` of its EventState,
// so every operation takes that dictionary and reads the live character
// through GameState::current().

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

// Points the trees' character reads at one life for a scope (the scheduler
// and settlement hold their own GameState, which need not be the current one).
class TreeGameScope {
 public:
  explicit TreeGameScope(GameState& game);
  ~TreeGameScope();
  TreeGameScope(const TreeGameScope&) = delete;
  TreeGameScope& operator=(const TreeGameScope&) = delete;

 private:
  GameState* _outer;
};

// A tree's card as the life is shown it: the stage card with its tree's id
// and, shown silent, the silent mode. Made once per loaded tree and lent to
// the card builder, not copied per card; `note` is the word the text
// pipeline keeps about it.
struct KeptTreeCard {
  Json record;
  std::uint32_t note = 0;
};

// The kept cards of one loaded tree, by stage card and form, made on first
// show (on the game's thread, as the trees are read). The definition's cards
// never change after loading, so a kept card cannot go stale; a copied
// definition starts a cache of its own, since its cards are other records.
class KeptTreeCards {
 public:
  KeptTreeCards() = default;
  KeptTreeCards(const KeptTreeCards&) {}
  KeptTreeCards& operator=(const KeptTreeCards&) {
    _cards.clear();
    return *this;
  }
  KeptTreeCards(KeptTreeCards&&) = default;
  KeptTreeCards& operator=(KeptTreeCards&&) = default;
  // The card as shown: `card` (one of the tree's) with `_tree_id` set, and the silent mode when `silent`.
  KeptTreeCard& shown(const Json& card, std::string_view tree_id, bool silent) const;

 private:
  mutable std::unordered_map<const Json*, std::array<std::unique_ptr<KeptTreeCard>, 2>> _cards;
};

struct ThemeTreeDef {
  Json config = Json::object();
  // "offer", "support", "trial", "finale", "cooled": each an array in file order.
  Json stages = Json::object();
  // Read from `config` when the tree is loaded: every card walks the trees.
  std::string id;
  std::string realm;
  bool demon_path = false;
  bool strict_realm = false;
  // What the start test and the cooling read of `config`, noted the same way.
  std::string origin;
  bool require_sect = false;
  bool require_no_sect = false;
  bool forbid_tags = false;  // a non-empty "forbid_tags"
  bool any_tags = false;     // a non-empty "any_tags"
  bool has_start_ratio = false;
  bool has_start_chance = false;
  KeptTreeCards kept;
};

// A tree card drawn: one of the definition's stage cards, not yet copied.
struct TreePick {
  const ThemeTreeDef* def = nullptr;
  const Json* card = nullptr;
  explicit operator bool() const { return card != nullptr; }
};

class ThemeTreeRuntime {
 public:
  static constexpr std::array<std::string_view, 29> TREE_FILES = {
      "assets/data/v19/theme_tree_clan.json",       "assets/data/v19/theme_tree_sect.json",
      "assets/data/v19/theme_tree_bonds.json",      "assets/data/v19/theme_tree_war.json",
      "assets/data/v19/theme_tree_daozheng.json",   "assets/data/v19/theme_tree_dominion.json",
      "assets/data/v19/theme_tree_lineage.json",    "assets/data/v19/theme_tree_sanshi.json",
      "assets/data/v19/theme_tree_qianqiu.json",    "assets/data/v19/theme_tree_hanmen.json",
      "assets/data/v19/theme_tree_exile.json",      "assets/data/v19/theme_tree_rural.json",
      "assets/data/v19/theme_tree_medicine.json",   "assets/data/v19/theme_tree_daoist.json",
      "assets/data/v19/theme_tree_sect_inner.json", "assets/data/v19/theme_tree_royal.json",
      "assets/data/v19/theme_tree_tianjiao.json",   "assets/data/v19/theme_tree_dual.json",
      "assets/data/v19/theme_tree_sword.json",      "assets/data/v19/theme_tree_mutant_gc.json",
      "assets/data/v19/theme_tree_mutant_ys.json",  "assets/data/v19/theme_tree_heaven_ch1.json",
      "assets/data/v19/theme_tree_heaven_ch2.json", "assets/data/v19/theme_tree_heaven_ch3.json",
      "assets/data/v19/theme_tree_mystic.json",     "assets/data/v19/theme_tree_xu.json",
      "assets/data/v19/theme_tree_demon_ns.json",   "assets/data/v19/theme_tree_demon_st.json",
      "assets/data/v19/theme_tree_sanxian.json",
  };
  static constexpr std::array<std::string_view, 5> STAGES = {"offer", "support", "trial", "finale", "cooled"};
  static constexpr std::array<std::string_view, 3> ACTIVE_PHASES = {"support", "trial", "finale_due"};
  static constexpr std::int64_t DEMON_BUDGET_YEARS_PER_BEAT = 12;
  static constexpr std::int64_t DEMON_BUDGET_FLOOR_YEARS_PER_BEAT = 7;
  // The longest a tree's steps may lie apart and still read as one matter.
  static constexpr std::int64_t STEP_GAP_YEARS = 10;

  // --- definitions
  static const std::vector<ThemeTreeDef>& definitions();
  static const ThemeTreeDef* find_def(std::string_view tree_id);
  // Loads the files if needed and appends one more tree at the end of the order.
  static void register_probe_tree(const Json& config, const Json& stages);
  // Forgets every definition, so the next call loads the files afresh;
  // without the files, only trees registered afterwards exist.
  static void reset_for_tests(bool load_files = true);
  // One tree file's text sorted into a definition.
  static ThemeTreeDef parse_tree_file(const Json& doc);
  static ThemeTreeDef parse_tree_file(Json&& doc);

  // --- phases and answers
  static std::string peek_phase(const Json& tree_states, std::string_view tree_id);
  // The same phase as a view into `tree_states`, good until that tree's record changes.
  static std::string_view peek_phase_view(const Json& tree_states, std::string_view tree_id);
  // Every definition's phase, in the order of definitions(), read from the
  // life's records in one pass; views good until `tree_states` changes.
  static void phases_by_definition(const Json& tree_states, std::vector<std::string_view>& phases);
  // The same phases, and the places a walk must look at, in definition order:
  // the trees of `realm_id` and every tree whose record is not idle (an idle
  // tree of another realm has nothing to do). `idle_too` false leaves out the
  // idle trees of the realm as well, for a walk that only goes on with running trees.
  static void trees_to_visit(const Json& tree_states, std::string_view realm_id,
                             std::vector<std::string_view>& phases, std::vector<std::size_t>& visit,
                             bool idle_too = true);
  static void on_resolved(Json& tree_states, std::string_view tree_id, std::string_view tree_stage,
                          std::string_view event_id, std::string_view outcome, bool passed);
  static void advance_counters(Json& tree_states);
  static int force_cool_active_trees(Json& tree_states);

  // --- draws
  // Whether a tree is in trial or finale_due, or in a continuous support
  // stage: the due pass has nothing to answer otherwise.
  static bool may_be_due(const Json& tree_states);
  // The next card, or a null record when none is due. In the due pass a
  // running tree goes on once `overdue_beats` more cards of the realm could
  // leave its last step a decade behind (0: it waits for its counter).
  static Json next_event(Json& tree_states, std::string_view sect_tier = "", bool demon_only = false,
                         bool sect_joined = true, bool due_only = false, bool tribulation_window = false,
                         std::int64_t overdue_beats = 1);
  // The same draw, answered as the stage card it picked: next_event's card is
  // that card with its tree's id set (see tree_card_copy).
  static TreePick next_pick(Json& tree_states, std::string_view sect_tier = "", bool demon_only = false,
                            bool sect_joined = true, bool due_only = false, bool tribulation_window = false,
                            std::int64_t overdue_beats = 1);
  // The picked card as a record of its own, as next_event answers it.
  static Json card_of(const TreePick& pick);
  static Json take_closure_event(Json& tree_states);
  static bool peek_closure(const Json& tree_states);
  static bool& closure_enabled();

  // --- demon-path queries
  static std::string peek_demon_tree_phase(const Json& tree_states);
  static bool demon_tree_budget_exhausted(const Json& tree_states);
  static bool demon_tree_finale_due(const Json& tree_states);
  static bool demon_finale_gate_open(const Json& tree_states);

  // The group a finale rule gives: by passes ("trial_passed") or by the
  // choice finale's pick ("choice"); "" when none.
  static std::string group_by_passes(const Json& rule, const Json& state);
  static std::string group_by_pick(const Json& rule, const Json& state);
  // The realm's cap the trees measure cultivation against (0 when none).
  static std::int64_t realm_cultivation_cap();
  // Draw entries of a weighted finale: round(weight x 10), within 1..50.
  static std::int64_t weighted_entries(double weight);

 private:
  static Json& record(Json& tree_states, std::string_view tree_id);
  static std::int64_t stage_interval(const Json& config, std::string_view stage);
  static void register_answer(Json& state, const Json& config, std::string_view stage, std::string_view event_id);
  static void resolve_trial(Json& state, const ThemeTreeDef& def, std::string_view event_id, std::string_view outcome,
                            bool passed);
  static void resolve_finale(Json& state, const ThemeTreeDef& def, std::string_view event_id,
                             std::string_view outcome);
  static bool start_test(const ThemeTreeDef& def, bool sect_joined, std::string_view realm_id,
                         double default_start_ratio);
  static bool tail_rush_active(const Json& config, const Json& state, std::string_view phase);
  static bool stage_continuous(const Json& config, std::string_view stage);
  // A running tree whose last step was shown so long ago that `beats` more
  // cards of the realm, each at its longest, could leave its matter lying a
  // decade: it goes on now.
  static bool step_overdue(const Json& state, std::int64_t beats);
  static void note_step(Json& state);
  static std::int64_t remaining_years();
  static std::int64_t remaining_beats(const Json& config, const Json& state, std::string_view phase);
  static const Json* pick_stage_card(const ThemeTreeDef& def, std::string_view stage, const Json& state,
                                     std::string_view sect_tier, bool sect_joined);
  static const Json* pick_choice_finale(const ThemeTreeDef& def, const Json& state);
  static const Json* pick_outcome_finale(const ThemeTreeDef& def, const Json& state);
  static Json closure_card(const ThemeTreeDef& def, const Json& state);
  static const ThemeTreeDef* current_demon_tree();
  static bool has_finale_group(const ThemeTreeDef& def, std::string_view group);
};

}  // namespace xianlu
