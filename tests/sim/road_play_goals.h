#pragma once
// What a life of the playing reachability batch seeks: one ending type or
// Dao mark still unreached, read from the mark's condition or the ending's
// rules into the setup picks, tags, forced endings and gate risks that bring
// it; and the chooser that answers every card toward it. Defined here, as
// a test folder builds only its *_test.cpp files.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "core/random.h"
#include "dao_marks/dao_mark_condition_form.h"
#include "dao_marks/dao_mark_conditions.h"
#include "data/origin_definitions.h"
#include "endings/ending_judge.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_trigger_endings.h"
#include "event/scheduler/event_scheduler.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_checks.h"
#include "numeric/numeric_model_realms.h"
#include "state/game_state.h"

namespace xianlu {

struct RoadGoal {
  std::string kind;  // "ending" or "mark"
  std::string name;
  std::string origin;  // empty: the batch's own
  std::vector<std::string> talents;  // any one of them; empty: the dice's
  std::set<std::string> tags;        // tags to gain
  std::set<std::string> shun;        // tags to keep off
  std::set<std::string> again;       // tags whose every gain counts
  std::set<std::string> endings;     // endings to take where a card offers them
  std::set<std::string> hooks;       // option keys that feed a run counter the goal reads
  bool demon = false;                // enter the demon road
  bool fall_at_gate = false;         // die at a realm gate (from min_realm on, once one of fall_tags is held)
  std::set<std::string> fall_tags;
  bool fail_tribulation = false;     // take the final tribulation and fail it
  bool stay = false;                 // turn from the final tribulation
  bool calm = false;                 // the inner demon brought down (once on the demon road, if sought)
  bool combat = false;               // martial strength gathered
  bool avoid_trials = false;         // a theme tree's trials turned aside (its finale of the evaded)
  bool hoard_resolve = false;        // a poor scholar's resolve gathered and kept
  bool climb = false;                // grown for the top realm: every option weighed in years of the road
  bool trial_mix = false;            // a theme tree's trials: one won, one turned aside (its finale of the truce)
  int demon_floor = 0;               // the inner demon carried at the top realm (below the death line)
  std::string tree;                  // the theme tree whose finale is sought: its offer and supports taken
  bool demon_rush = false;           // the inner demon fed to its death line from the first realm on
  bool treasure = false;             // a purple treasure or better taken where a card gives one
  int min_realm = 0;
  int settle_realm = -1;             // the realm to grow old in (-1: climb as far as the life goes)
};

// The goal of an ending type: its identity-registry rows, its origin (from
// its id), the demon road, the tribulation's outcomes.
RoadGoal goal_for_ending(std::string_view type);
// The goal of a mark, from its compiled condition (and the endings it names).
RoadGoal goal_for_mark(std::string_view id);

// Answers each card toward the life's goal; what the goal does not decide
// goes to what the batch has had least, then to the dice.
class GoalChooser {
 public:
  GoalChooser();
  void set_goal(const RoadGoal* goal) { _goal = goal; }
  std::int64_t choose(const Json& card, const GameState& state);
  // After each life: the tags it held count as seen.
  void note_life(const GameState& state, const std::string& ending);

 private:
  const RoadGoal* _goal = nullptr;
  std::set<std::string> _rule_tags;
  std::set<std::string> _ascent_good, _ascent_bad;  // tags the final tribulation's review counts for or against
  std::map<std::string, int> _held;     // tag -> lives that held it at the end
  std::map<std::string, int> _endings;  // ending type -> lives that had it
  std::map<std::string, std::string> _first_trial;  // this life: tree -> its first trial's answer

  double score_of(const Json& card, const Json& option, const GameState& state) const;
};

namespace road_goal_detail {

using DaoMarkEvaluator::condition_form::CondExpr;
using DaoMarkEvaluator::condition_form::CondOp;

// Held by a life that turned every sect away.
inline constexpr std::string_view LOOSE_TAG = "散修";

// A theme-tree card's stage: a card as shown keeps it only in its id
// ("event:v19.tree.sanxian.trial.envoys").
inline std::string_view tree_stage(const Json& card) {
  if (const std::string_view own = json::get_text(card, "tree_stage"); !own.empty()) return own;
  std::string_view id = json::get_text(card, "id");
  if (!id.starts_with("event:v19.tree.")) return {};
  id.remove_prefix(std::string_view("event:v19.tree.").size());
  const std::size_t tree_end = id.find('.');
  if (tree_end == std::string_view::npos) return {};
  id.remove_prefix(tree_end + 1);
  return id.substr(0, id.find('.'));
}

// The tree a theme-tree card belongs to: its id up to the stage.
inline std::string tree_of(const Json& card) {
  const std::string id = json::get_string(card, "id");
  const std::size_t cut = id.find(".trial");
  return cut == std::string::npos ? id : id.substr(0, cut);
}

inline bool among(const auto& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The playable origin an id or a condition's origin word names: the origin's
// id itself, or its id without the last word ("exile" of "exile_people").
inline std::string origin_named(std::string_view word) {
  for (std::string_view id : OriginDefinitions::PLAYABLE_ORIGIN_IDS) {
    const std::size_t cut = id.rfind('_');
    if (word == id || (cut != std::string_view::npos && word == id.substr(0, cut))) return std::string(id);
  }
  return {};
}

// The origin an ending's id opens with ("royal_orphan_released", "daoist_temple_keeper").
inline std::string origin_of_ending(std::string_view type) {
  for (std::string_view id : OriginDefinitions::PLAYABLE_ORIGIN_IDS) {
    const std::size_t cut = id.rfind('_');
    for (std::string_view head : {id, cut == std::string_view::npos ? std::string_view() : id.substr(0, cut)})
      if (!head.empty() && type.size() > head.size() && type.starts_with(head) && type[head.size()] == '_')
        return std::string(id);
  }
  return {};
}

inline void merge(RoadGoal& into, const RoadGoal& from) {
  if (into.origin.empty()) into.origin = from.origin;
  if (into.talents.empty()) into.talents = from.talents;
  into.tags.insert(from.tags.begin(), from.tags.end());
  into.shun.insert(from.shun.begin(), from.shun.end());
  into.again.insert(from.again.begin(), from.again.end());
  into.endings.insert(from.endings.begin(), from.endings.end());
  into.hooks.insert(from.hooks.begin(), from.hooks.end());
  into.demon = into.demon || from.demon;
  into.fall_at_gate = into.fall_at_gate || from.fall_at_gate;
  into.fall_tags.insert(from.fall_tags.begin(), from.fall_tags.end());
  into.fail_tribulation = into.fail_tribulation || from.fail_tribulation;
  into.stay = into.stay || from.stay;
  into.calm = into.calm || from.calm;
  into.combat = into.combat || from.combat;
  into.avoid_trials = into.avoid_trials || from.avoid_trials;
  into.hoard_resolve = into.hoard_resolve || from.hoard_resolve;
  into.climb = into.climb || from.climb;
  into.trial_mix = into.trial_mix || from.trial_mix;
  into.demon_floor = std::max(into.demon_floor, from.demon_floor);
  if (into.tree.empty()) into.tree = from.tree;
  into.demon_rush = into.demon_rush || from.demon_rush;
  into.treasure = into.treasure || from.treasure;
  into.min_realm = std::max(into.min_realm, from.min_realm);
  if (into.settle_realm < 0) into.settle_realm = from.settle_realm;
}

inline void want_tags(RoadGoal& goal, bool negated, const auto& tags) {
  for (const auto& t : tags) (negated ? goal.shun : goal.tags).emplace(t);
}

// Reads a compiled condition into the goal: held tags wanted (kept off under
// a `not`), endings named, the origin and root, the run counters it counts.
inline void read_condition(const CondExpr& e, bool negated, RoadGoal& goal, std::vector<std::string>& endings) {
  switch (e.op) {
    case CondOp::Not: read_condition(e.kids[0], !negated, goal, endings); return;
    case CondOp::HasTag: want_tags(goal, negated, std::vector<std::string>{e.text}); return;
    case CondOp::AnyWords: want_tags(goal, negated, e.words); return;
    case CondOp::AnyList:
    case CondOp::CountList: want_tags(goal, negated, e.list); return;
    case CondOp::EndingIn:
      if (!negated) endings.insert(endings.end(), e.words.begin(), e.words.end());
      return;
    case CondOp::EndingInList:
    case CondOp::BaseEndingInList:
      if (!negated) endings.insert(endings.end(), e.list.begin(), e.list.end());
      return;
    case CondOp::Origin:
      if (!negated) goal.origin = origin_named(e.text);
      return;
    case CondOp::Root:
      if (!negated) goal.talents = {e.text};
      return;
    case CondOp::Compare:
      // "inner demon ≤ k": a life that ends with its demon down.
      if (!negated && e.number <= 0 && e.kids[0].kids.size() == 1 && e.kids[0].kids[0].op == CondOp::InnerDemon)
        goal.calm = true;
      for (const CondExpr& kid : e.kids) read_condition(kid, negated, goal, endings);
      return;
    case CondOp::MartialStrength:
      if (!negated) goal.combat = true;
      return;
    case CondOp::ResolveLedger:
      if (!negated) goal.hoard_resolve = true;
      return;
    case CondOp::RunCounter: {
      // A card feeds a run counter through the option key of its name ("clan.edict": "clan_edict").
      std::string key = e.text;
      std::replace(key.begin(), key.end(), '.', '_');
      goal.hooks.insert(std::move(key));
      return;
    }
    default:
      for (const CondExpr& kid : e.kids) read_condition(kid, negated, goal, endings);
  }
}

// An origin's legacy endings, asked as the judge asks them: at which scope
// (and so in which realm the life grows old) and with which of the tags the
// selectors test. Probed on a bare life of the origin, as the content check does.
inline void read_legacy(RoadGoal& goal) {
  constexpr std::array<std::pair<std::string_view, int>, 4> SCOPES = {
      {{"mortal", 0}, {"foundation", 2}, {"golden_core", 3}, {"late", -1}}};
  for (const auto& [scope, realm] : SCOPES) {
    const auto ends_so = [&](std::vector<std::string> tags) {
      const Json life = {{"name", "试者"}, {"origin_id", goal.origin}, {"age", 90}, {"realm", std::max(realm, 4)},
                         {"tags", std::move(tags)}, {"stats", Json{{"combat_power", 0}, {"inner_demon", 0}}}};
      return json::get_text(EndingJudge::origin_legacy_ending(life, scope), "type") == goal.name;
    };
    bool found = ends_so({});
    std::vector<std::string> making;
    for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS)
      if (ends_so({std::string(t)})) found = true, goal.tags.emplace(t), making.emplace_back(t);
    if (found) {
      goal.settle_realm = realm;
      // The tags of the legacies asked before this one are kept off.
      for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) {
        std::vector<std::string> with = making;
        with.emplace_back(t);
        if (!goal.tags.count(std::string(t)) && !ends_so(with)) goal.shun.emplace(t);
      }
      return;
    }
  }
}

// The void root's fellow: his verdict is set by how much was said to him
// (talk; 2: up to his "同乡知音", then no more) and how much was done for
// him (care), and by the answer to his last question.
struct FellowAim {
  std::string_view tag;
  int talk;
  int care;
  std::string_view finale;
};
inline constexpr std::array<FellowAim, 10> FELLOW_AIMS = {{{"同乡同渡", 1, 1, "同走"},
                                                         {"同乡潮调", 1, 1, "学调"},
                                                         {"同乡墟客", 1, 1, "留"},
                                                         {"同乡先渡", 1, -1, ""},
                                                         {"同乡代归", 2, 1, ""},
                                                         {"同乡自弈", 2, -1, ""},
                                                         {"同乡残局", -1, 1, ""},
                                                         {"同乡孤灯", -1, 0, ""},
                                                         {"同乡散场", -1, -1, ""},
                                                         {"同乡过客", -1, 0, ""}}};

inline const FellowAim* fellow_aim(const RoadGoal& goal) {
  for (const FellowAim& aim : FELLOW_AIMS)
    if (goal.tags.count(std::string(aim.tag))) return &aim;
  return nullptr;
}

// An answer to the fellow weighed toward the verdict sought.
inline double fellow_score(const FellowAim& aim, const Json& card, const Json& option, const GameState& state) {
  const auto amount = [&](const char* key) {
    return static_cast<double>(json::has(option, key) ? json::get_int(option, key) : json::get_int(card, key));
  };
  const int talk = aim.talk == 2 ? (state.has_tag("同乡知音") ? -1 : 1) : aim.talk;
  double score = 8 * (talk * amount("fellow_talk") + aim.care * amount("fellow_care"));
  if (const std::string_view finale = json::get_text(option, "finale"); !finale.empty())
    score += finale == aim.finale ? 20 : 0;
  // A fellow sent away early gives only the verdicts of the little said.
  if (json::get_text(option, "fellow_flag") == "stop_coming" || json::get_bool(option, "fellow_cold"))
    score += aim.talk < 0 && aim.care <= 0 ? 10 : -20;
  return score;
}

// The cards of the content that give each tag, by the tag: an option's
// effects or its failure's.
inline const std::map<std::string, std::vector<Json>>& cards_giving_tags() {
  static const std::map<std::string, std::vector<Json>> index = [] {
    std::map<std::string, std::vector<Json>> out;
    const std::filesystem::path dir = ContentDir::root() / "assets" / "data" / "v19";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".json") continue;
      const Json root = read_json_file(entry.path()).value;
      for (const Json& card : json::array_ref(root, "events")) {
        std::set<std::string> given;
        for (const Json& option : json::array_ref(card, "choices"))
          for (const char* key : {"effects", "fail_effects"})
            for (const Json& e : json::array_ref(option, key))
              if (json::get_text(e, "type") == "tag_add") given.insert(json::get_string(e, "tag"));
        for (const std::string& tag : given) out[tag].push_back(card);
      }
    }
    return out;
  }();
  return index;
}

// A tag that only a card or two give brings what those cards ask first:
// the tags they need (and one of those they take any of), and not those
// they shut out; two steps back.
inline void want_prerequisites(RoadGoal& goal) {
  const auto& index = cards_giving_tags();
  std::set<std::string> asked(goal.tags.begin(), goal.tags.end());
  for (int step = 0; step < 2; ++step) {
    std::set<std::string> more;
    for (const std::string& tag : asked) {
      const auto it = index.find(tag);
      if (it == index.end()) continue;
      if (it->second.size() > 2) {
        // Given by many cards: what every one of them needs.
        std::vector<std::string> all = json::string_list(json::array_ref(it->second.front(), "requires_tags"));
        for (const Json& card : it->second) {
          const std::vector<std::string> needs = json::string_list(json::array_ref(card, "requires_tags"));
          std::erase_if(all, [&](const std::string& t) { return !among(needs, t); });
        }
        more.insert(all.begin(), all.end());
        continue;
      }
      for (const Json& card : it->second) {
        for (const std::string& t : json::string_list(json::array_ref(card, "requires_tags"))) more.insert(t);
        const std::vector<std::string> any = json::string_list(json::array_ref(card, "any_tags"));
        if (!any.empty()) more.insert(any.front());
        for (const std::string& t : json::string_list(json::array_ref(card, "exclude_tags")))
          if (!goal.tags.count(t)) goal.shun.insert(t);
      }
    }
    asked.clear();
    for (const std::string& t : more)
      if (goal.tags.insert(t).second) asked.insert(t);
  }
}

// A tag sought that only the cards of the upper realms give makes the life
// one grown for them.
inline void read_upper_tags(RoadGoal& goal) {
  const auto& index = cards_giving_tags();
  for (const std::string& tag : goal.tags) {
    const auto it = index.find(tag);
    if (it == index.end()) continue;
    const bool upper = std::all_of(it->second.begin(), it->second.end(), [](const Json& card) {
      const std::string_view stage = json::get_text(card, "stage");
      return stage == "nascent_soul" || stage == "spirit_transformation";
    });
    if (upper) goal.climb = true;
  }
}

// A theme tree whose finale ends the life in this type: the tree opens
// only to a holder of its tags, its finale of the evaded comes when its
// trials are all turned aside, that of the truce when one is won and one
// turned aside.
inline void read_tree_finale(RoadGoal& goal, std::string_view type) {
  const std::filesystem::path dir = ContentDir::root() / "assets" / "data" / "v19";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.path().filename().string().starts_with("theme_tree_")) continue;
    const Json root = read_json_file(entry.path()).value;
    for (const Json& card : json::array_ref(root, "events")) {
      const std::string_view group = json::get_text(card, "finale_group");
      if (group.empty()) continue;
      for (const Json& e : json::array_ref(card, "effects")) {
        if (json::get_text(e, "type") != "forced_ending" || json::get_text(e, "ending") != type) continue;
        const Json& tree = json::object_ref(root, "tree");
        const std::vector<std::string> any = json::string_list(json::array_ref(tree, "any_tags"));
        if (!any.empty()) goal.tags.insert(any.front());
        if (json::get_bool(tree, "require_no_sect")) goal.tags.insert(std::string(LOOSE_TAG));
        goal.tree = json::get_string(tree, "id");
        goal.avoid_trials = goal.avoid_trials || group == "evade";
        // The truce: no trial lost, one turned aside.
        goal.trial_mix = goal.trial_mix || group == "让阵";
        // A tree of the upper realms is reached only by a life grown for them.
        const std::string_view realm = json::get_text(tree, "realm");
        goal.climb = goal.climb || realm == "nascent_soul" || realm == "spirit_transformation";
      }
    }
  }
}

}  // namespace road_goal_detail

inline RoadGoal goal_for_ending(std::string_view type) {
  RoadGoal goal;
  goal.kind = "ending";
  goal.name = std::string(type);
  goal.endings.emplace(type);
  goal.origin = road_goal_detail::origin_of_ending(type);
  goal.demon = type.starts_with("demon");
  // The identity endings say which roots, tags and deaths make them.
  for (const Json& row : LateGameDefinitions::IDENTITY_ENDING_REGISTRY()) {
    if (json::get_text(row, "type") != type) continue;
    for (const std::string& t : json::string_list(json::array_ref(row, "talents_any")))
      if (!road_goal_detail::among(goal.talents, t)) goal.talents.push_back(t);
    for (const std::string& t : json::string_list(json::array_ref(row, "tags_any"))) goal.tags.insert(t);
    for (const std::string& d : json::string_list(json::array_ref(row, "death_types"))) {
      if (d == "breakthrough_death") {
        goal.fall_at_gate = true;
        // A fall counts only with the tag: the life climbs until it holds one.
        for (const std::string& t : json::string_list(json::array_ref(row, "tags_any"))) goal.fall_tags.insert(t);
      }
      // A demon death comes only off the demon road: the demon is fed to
      // its line, and at the road's door the life holds to its death.
      if (d == "demon_death") goal.demon_rush = true, goal.endings.insert(d);
    }
    goal.min_realm = std::max<int>(goal.min_realm, static_cast<int>(json::get_int(row, "min_realm_index")));
    if (json::has(row, "min_possession_rarity")) goal.treasure = true;
  }
  if (!goal.origin.empty()) road_goal_detail::read_legacy(goal);
  // The final tribulation's failures, taken by failing it; its successes by passing it.
  const bool tribulation = road_goal_detail::among(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, type);
  goal.fail_tribulation = tribulation && !road_goal_detail::among(DaoMarkEvaluator::ASCENSION_SUCCESS_ENDINGS, type) &&
                          !type.starts_with("xu_") && type != "legacy_chosen";
  // Turning from the tribulation is the one way to that legacy.
  goal.stay = type == "legacy_chosen";
  // The sword-heart tags come on the sword root's own cards.
  if (type == "sword_soul_fall") goal.talents = {"jianlinggen"};
  if (type == "demonic_path_bound")
    for (std::string_view t : LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS) goal.tags.emplace(t);
  road_goal_detail::read_tree_finale(goal, type);
  // A tribulation passed is a life grown for the top realm; the heart
  // demon's ascension carries a heavy demon through it (the judge reads 22).
  if (road_goal_detail::among(DaoMarkEvaluator::ASCENSION_SUCCESS_ENDINGS, type)) goal.climb = true;
  if (type == "heart_demon_ascension") goal.demon_floor = 24;
  // The apothecary's legacy counts the lives saved, each one again.
  if (type == "medicine_child_apothecary")
    goal.tags.insert({"救人一命", "药香"}), goal.again.insert("救人一命"), goal.settle_realm = 0;
  // A mortal grown old with a fighter's tag and the strength of one.
  if (type == "mortal_martial_sage") {
    goal.tags.insert({"凡武有成", "铜皮铁骨"});
    goal.combat = true;
    goal.settle_realm = 0;
  }
  if (goal.demon)
    for (std::string_view t : GameState::DEMON_STAIN_TAGS) goal.tags.emplace(t);
  road_goal_detail::want_prerequisites(goal);
  road_goal_detail::read_upper_tags(goal);
  return goal;
}

inline RoadGoal goal_for_mark(std::string_view id) {
  RoadGoal goal;
  const DaoMarkEvaluator::MarkCondition condition = DaoMarkEvaluator::_mark_condition(id);
  if (condition.expr) {
    std::vector<std::string> endings;
    road_goal_detail::read_condition(*condition.expr, false, goal, endings);
    // A mark of a few endings seeks them as they are sought; the heavy
    // demon only for a mark of that ending alone, as it costs the others.
    if (endings.size() <= 4)
      for (const std::string& type : endings) {
        RoadGoal of_ending = goal_for_ending(type);
        if (endings.size() > 1) of_ending.demon_floor = 0;
        road_goal_detail::merge(goal, of_ending);
      }
    goal.endings.insert(endings.begin(), endings.end());
  }
  // The fellow's arc runs only in void-root lives.
  if (road_goal_detail::fellow_aim(goal)) goal.talents = {"xulinggen"};
  // The clan's register is cut only by a branch deep in the clan's debt.
  if (goal.tags.count("断籍之人") && goal.origin == "clan_branch") goal.hooks.insert({"clan_sever", "clan_favor"});
  // The mystic root's charge against the demon is spent when the demon
  // reaches the death line: the demon is fed, and no stain taken, so the
  // line kills and is not the demon road's door.
  if (goal.hooks.count("mystic_huamo")) {
    goal.talents = {"xuanlinggen"}, goal.demon_rush = true;
    for (std::string_view t : GameState::DEMON_STAIN_TAGS) goal.shun.emplace(t);
  }
  // The mystic root's charges are spent by that root alone; its reversal
  // of death saves only a violent one, sought where a card risks it.
  if (std::any_of(goal.hooks.begin(), goal.hooks.end(), [](const std::string& h) { return h.starts_with("mystic_"); }))
    goal.talents = {"xuanlinggen"};
  if (goal.hooks.count("mystic_huisheng")) goal.endings.insert("heng_death");
  // The clan's account card comes only while a favour is owed.
  if (goal.hooks.count("clan_edict")) goal.hooks.insert("clan_favor");
  // The seal commands demons when shown by a half-demon body: the demon
  // road itself shows no card of the old kingdom.
  if (goal.tags.count("魔印号令")) goal.tags.insert({"心生魔种", "半魔之躯"}), goal.hooks.insert("royal_reveal");
  if (goal.tags.count(std::string(GameState::DEMON_PATH_TAG))) goal.demon = true;
  if (goal.demon)
    for (std::string_view t : GameState::DEMON_STAIN_TAGS) goal.tags.emplace(t);
  road_goal_detail::want_prerequisites(goal);
  road_goal_detail::read_upper_tags(goal);
  goal.kind = "mark";
  goal.name = std::string(id);
  return goal;
}

inline GoalChooser::GoalChooser() {
  for (const std::string& t : DaoMarkEvaluator::tags_read_by_conditions()) _rule_tags.insert(t);
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) _rule_tags.emplace(t);
  for (std::string_view t : LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS) _rule_tags.emplace(t);
  for (std::string_view dim : LateGameDefinitions::ASCENSION_DIMENSIONS) {
    for (std::string_view t : LateGameDefinitions::POSITIVE_TAGS(dim)) _ascent_good.emplace(t);
    for (std::string_view t : LateGameDefinitions::NEGATIVE_TAGS(dim)) _ascent_bad.emplace(t);
  }
}

inline std::int64_t GoalChooser::choose(const Json& card, const GameState& state) {
  const Json& choices = json::array_ref(card, "choices");
  // A goal is sought as a cultivator: the riddles that open the Dao are
  // answered as a player who reads them answers.
  if (_goal && _goal->settle_realm != 0) {
    const std::string_view id = json::get_text(card, "id");
    const std::int64_t n = static_cast<std::int64_t>(choices.size());
    if (const std::int64_t right = DaoInitiation::get_correct_index(id); right >= 0 && right < n) return right;
    const std::int64_t right = FateChain::pick_presented_choice(id, choices, true);
    if (right != FateChain::pick_presented_choice(id, choices, false)) return right;
  }
  std::int64_t best = -1;
  double best_score = -1e9;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const double score = score_of(card, choices[i], state) + global_rng().real();
    if (score > best_score) best_score = score, best = static_cast<std::int64_t>(i);
  }
  if (road_goal_detail::tree_stage(card) == "trial" && best >= 0)
    _first_trial.emplace(road_goal_detail::tree_of(card),
                         json::get_string(choices[static_cast<std::size_t>(best)], "tree_outcome"));
  return best;
}

inline void GoalChooser::note_life(const GameState& state, const std::string& ending) {
  _first_trial.clear();
  ++_endings[ending];
  for (const std::string& t : state.get_tags()) ++_held[t];
}

namespace road_goal_detail {

inline int seen(const std::map<std::string, int>& counts, const std::string& key) {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// The years a failure of this posture at the life's next gate costs.
inline double gate_failure_years(std::string_view posture, const GameState& state) {
  const std::string target = EventScheduler::breakthrough_target(state.get_realm_index());
  const Json fail = NumericModel::get_breakthrough_failure_params(
      posture, target, state.yize().get_breakthrough_failures_by_target(target));
  return static_cast<double>(json::get_int(fail, "failure_lifespan"));
}

// Whether a failure of some posture at the next gate leaves no lifespan.
inline bool gate_can_kill(const GameState& state) {
  const double left = static_cast<double>(state.get_stat("lifespan"));
  for (const Json& posture : NumericModel::get_breakthrough_options())
    if (gate_failure_years(json::get_text(posture, "id"), state) >= left) return true;
  return false;
}

// A gate posture weighed for a fall: a failure that leaves no lifespan is
// the fall itself; short of that, the years a failure burns bring it nearer.
inline double fatal_gate_score(const Json& option, const GameState& state, double rate) {
  const double left = std::max<double>(1, static_cast<double>(state.get_stat("lifespan")));
  const double years = gate_failure_years(json::get_text(option, "id"), state);
  return years >= left ? 40 * (1 - rate) : 10 * (1 - rate) * years / left;
}

// What a card's effects are worth, in years of the road, to a life grown
// for the top realm: cultivation at the realm's yearly pace, lifespan as it
// stands, the inner demon as the gates and the death line weigh it, an
// elixir or treasure as an aid; an ending not sought ends the climb.
inline double effects_years(const Json& effects, const GameState& state, const RoadGoal& goal, double per_year) {
  const double demon = static_cast<double>(state.get_stat("inner_demon"));
  const double line = static_cast<double>(state.get_effective_demon_death_threshold());
  const bool top = state.get_realm_index() >= static_cast<int>(NumericModel::get_realm_count()) - 1;
  double years = 0;
  for (const Json& e : effects) {
    const std::string_view type = json::get_text(e, "type");
    if (type == "forced_ending") years += goal.endings.count(json::get_string(e, "ending")) ? 0 : -300;
    if (type == "possession_gain") years += 6;
    if (type != "stat_delta") continue;
    const std::string_view stat = json::get_text(e, "stat");
    const double delta = static_cast<double>(json::get_int(e, "delta"));
    if (stat == "cultivation") years += std::clamp(delta / per_year, -30.0, 30.0);
    if (stat == "lifespan") years += delta;
    if (stat == "combat_power") years += 1.5 * delta;
    if (stat == "fortune") years += 0.5 * delta;
    if (stat == "calamity") years -= delta;
    if (stat == "inner_demon") {
      // Near the death line every point is a risk of the life; a heavy demon
      // sought at the top realm is fed up to its floor.
      const bool feed = top && goal.demon_floor > 0 && demon + delta <= goal.demon_floor + 4;
      years += feed ? 2 * delta : demon + delta >= line - 3 ? -8 * delta : -1.5 * delta;
    }
  }
  return years;
}

// The odds an option's check passes, as the settlement rolls them.
inline double check_rate(const Json& option, const GameState& state) {
  double rate = 1.0;
  if (const Json* r = json::find(option, "rate"); r && json::is_number(*r)) rate = json::to_real(*r);
  const Json& check = json::object_ref(option, "check");
  const std::string_view stat = json::get_text(check, "stat");
  if (stat.empty()) return rate;
  std::string_view difficulty = json::get_text(check, "difficulty");
  if (difficulty.empty()) difficulty = "normal";
  if (stat == "combat_power")
    return rate * NumericModel::get_combat_check_rate(static_cast<double>(state.get_stat("combat_power")),
                                                      NumericModel::get_realm_id(state.get_realm_index()), difficulty,
                                                      state.get_stat("inner_demon"), 0.0);
  return rate * NumericModel::get_event_check_rate(static_cast<double>(state.get_stat(std::string(stat))), difficulty,
                                                   stat == "fortune" ? "fortune" : "");
}

// An option weighed for the climb: its effects by the odds of its check and
// its failure's by the rest; an aid's chain followed to its ceremony.
inline double climb_score(const Json& card, const Json& option, const GameState& state, const RoadGoal& goal) {
  const double per_year = std::max<double>(
      1, static_cast<double>(NumericModel::cultivation_per_year(state.get_realm_index(), state.get_talent_rank(), "")));
  const double rate = check_rate(option, state);
  double score = rate * effects_years(json::array_ref(option, "effects"), state, goal, per_year);
  if (rate < 1) score += (1 - rate) * effects_years(json::array_ref(option, "fail_effects"), state, goal, per_year);
  const std::string_view lane = json::get_text(card, "lane");
  if (json::has(option, "chain_next") && (lane.ends_with("_open") || lane.ends_with("_mid"))) score += 10 * rate;
  return score;
}

}  // namespace road_goal_detail

inline double GoalChooser::score_of(const Json& card, const Json& option, const GameState& state) const {
  const RoadGoal* g = _goal;
  const int realm = state.get_realm_index();
  // On the demon road's side of nascent soul the inner demon is fed; below
  // it, and for every other goal, kept down so the life lives to climb.
  const bool on_demon_road = state.has_tag(GameState::DEMON_PATH_TAG);
  const bool feed_demon = g && (g->demon_rush || (g->demon && realm >= 4 && !(g->calm && on_demon_road)));
  // A fall sought spends the lifespan a failed gate would need to spare.
  const bool fall_now = g && g->fall_at_gate && realm >= g->min_realm &&
                        (g->fall_tags.empty() || std::any_of(g->fall_tags.begin(), g->fall_tags.end(),
                                                             [&](const std::string& t) { return state.has_tag(t); }));
  const bool spend_life = fall_now;
  double score = 0;
  // A realm gate or the final tribulation: climb, unless the goal is a fall.
  if (const Json* hint = json::find(option, "breakthrough_rate_hint"); hint && hint->is_object()) {
    const double rate = json::get_real(*hint, "rate");
    const bool tribulation = json::has(option, "method");
    const bool settled = g && g->settle_realm >= 0 && realm >= g->settle_realm;
    const bool fall = g && (tribulation ? g->fail_tribulation : fall_now || settled);
    score += 20 * (fall ? 1 - rate : rate);
    if (spend_life && !tribulation) score += road_goal_detail::fatal_gate_score(option, state, rate);
    // Climbing, a gate is taken at the posture whose odds most outweigh the
    // years its failure burns, and never one whose failure ends the life.
    if (g && g->climb && !fall && !tribulation && json::has(option, "id")) {
      const double left = static_cast<double>(state.get_stat("lifespan"));
      const double years = road_goal_detail::gate_failure_years(json::get_text(option, "id"), state);
      score += 60 * rate - (1 - rate) * (years >= left ? 300 : years);
    }
    if (g && g->climb && tribulation) score += 60 * rate;
  }
  // A fall sought waits at the gate while no posture's failure would end the life.
  if (spend_life && json::get_text(option, "breakthrough_action") == "delay")
    score += road_goal_detail::gate_can_kill(state) ? -30 : 30;
  if (g && g->demon && json::get_text(option, "method") == "demonic") score += 40;
  // Resolve burned at a gate for the counters of the burn, or kept unspent.
  if (g && json::get_text(option, "id") == "burn_resolve")
    score += g->hoard_resolve ? -40 : g->hooks.count("resolve_burn") ? 30 : 0;
  if (g && g->hoard_resolve) {
    if (json::has(option, "resolve_gain")) score += 20;
    if (json::has(option, "resolve_spend") || json::get_bool(option, "resolve_fuel_demon")) score -= 20;
  }
  if (g && g->stay && json::get_text(option, "method") == "stay") score += 100;
  for (const Json& e : json::array_ref(option, "effects")) {
    const std::string_view type = json::get_text(e, "type");
    if (type == "forced_ending") {
      const std::string ending = json::get_string(e, "ending");
      // A goal's own ending is taken; another ends the search early.
      score += g && g->endings.count(ending) ? 100 : 10.0 / (1 + road_goal_detail::seen(_endings, ending)) - (g ? 15 : 0);
    } else if (type == "stat_delta") {
      const std::string_view stat = json::get_text(e, "stat");
      const double delta = static_cast<double>(json::get_int(e, "delta"));
      // A fall sought at a gate whose odds pass certainty is brought within
      // reach by the demon's weight on the odds, kept short of its line.
      const bool weigh_gate = g && g->fall_at_gate &&
                              state.get_stat("inner_demon") + delta < state.get_effective_demon_death_threshold() - 4;
      if (stat == "inner_demon")
        score += feed_demon || weigh_gate ? delta : g && g->calm && on_demon_road ? -2 * delta : -0.5 * delta;
      if (stat == "cultivation") score += delta > 0 ? 1 : -1;
      if (stat == "lifespan") score += (delta > 0) != spend_life ? 0.5 : -0.5;
      if (stat == "combat_power" && g && g->combat) score += 3 * delta;
    } else if (type == "tag_add") {
      const std::string tag = json::get_string(e, "tag");
      if (g && g->again.count(tag)) score += 20;
      if (state.has_tag(tag)) continue;
      if (tag == GameState::DEMON_PATH_TAG) score += g && g->demon ? 60 : -10;
      // Climbing, the tribulation's review is readied along the way.
      if (g && g->climb) score += _ascent_good.count(tag) ? 15 : _ascent_bad.count(tag) ? -15 : 0;
      if (g && g->tags.count(tag)) score += 40;
      else if (g && g->shun.count(tag)) score -= 40;
      else score += (_rule_tags.count(tag) ? 12.0 : 4.0) / (1 + road_goal_detail::seen(_held, tag));
    } else if (type == "possession_gain" && g && g->treasure) {
      const std::string_view rarity = json::get_text(e, "rarity");
      if (rarity == "purple" || rarity == "orange" || rarity == "red") score += 30;
    } else if (type == "tag_remove") {
      const std::string tag = json::get_string(e, "tag");
      if (g && state.has_tag(tag)) score += g->tags.count(tag) ? -40 : g->shun.count(tag) ? 20 : 0;
    }
  }
  // A tag sought that only the option's failure gives: the option is taken for it.
  if (g)
    for (const Json& e : json::array_ref(option, "fail_effects")) {
      if (json::get_text(e, "type") == "tag_add" && g->tags.count(json::get_string(e, "tag")) &&
          !state.has_tag(json::get_string(e, "tag")))
        score += 25;
      // So is an ending sought that only its failure brings.
      if (json::get_text(e, "type") == "forced_ending" && g->endings.count(json::get_string(e, "ending"))) score += 25;
    }
  if (g)
    for (const std::string& key : g->hooks)
      if (json::has(option, key)) score += 30;
  if (g && g->climb) score += road_goal_detail::climb_score(card, option, state, *g);
  if (const road_goal_detail::FellowAim* aim = g ? road_goal_detail::fellow_aim(*g) : nullptr)
    score += road_goal_detail::fellow_score(*aim, card, option, state);
  // Trees carried to their trials; a trial itself is left to the dice, as
  // its wins, losses and avoids choose among the finales.
  if (json::get_text(option, "tree_outcome") == "accept" && road_goal_detail::tree_stage(card) != "trial") score += 3;
  // A loose cultivator turns every sect's offer away.
  if (g && g->tags.count(std::string(road_goal_detail::LOOSE_TAG)) && !state.has_tag(road_goal_detail::LOOSE_TAG)) {
    const std::string_view lane = json::get_text(card, "lane");
    if ((lane == "sect_open" || lane == "sect_trio") && json::get_text(option, "id").starts_with("join")) score -= 40;
  }
  if (g && g->avoid_trials && road_goal_detail::tree_stage(card) == "trial" &&
      json::get_text(option, "tree_outcome") == "avoid")
    score += 40;
  // The tree sought is taken up and its supports accepted.
  if (g && !g->tree.empty() && json::get_text(option, "tree_outcome") == "accept" &&
      road_goal_detail::tree_stage(card) != "trial" &&
      json::get_text(card, "id").starts_with("event:v19.tree." + g->tree + "."))
    score += 50;
  // Its triumph and its costly win are fought for: every trial taken on.
  if (g && !g->tree.empty() && !g->avoid_trials && !g->trial_mix && road_goal_detail::tree_stage(card) == "trial" &&
      json::get_text(option, "tree_outcome") == "accept")
    score += 40;
  // The truce: the first trial answered by its odds, the second the other way.
  if (g && g->trial_mix && road_goal_detail::tree_stage(card) == "trial") {
    const auto first = _first_trial.find(road_goal_detail::tree_of(card));
    const bool avoid = json::get_text(option, "tree_outcome") == "avoid";
    if (first != _first_trial.end()) score += (first->second == "avoid") != avoid ? 60 : -60;
    else score += avoid != (road_goal_detail::check_rate(option, state) >= 0.75) ? 50 : -50;
  }
  // The hunt fled and the seal shown, not buried.
  if (json::get_bool(option, "royal_hide")) score -= 6;
  if (json::get_int(option, "royal_hunt_relief") < 0 || json::get_bool(option, "royal_reveal")) score += 6;
  return score;
}

}  // namespace xianlu
