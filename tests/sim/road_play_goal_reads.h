#pragma once
// What a life of the playing reachability batch seeks: one ending type or
// Dao mark still unreached, read from the mark's condition or the ending's
// rules into the setup picks, tags, forced endings and gate risks that bring
// it. Defined here, as a test folder builds only its *_test.cpp files.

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
#include "data/talent_definitions.h"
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
  bool meek = false;                 // martial strength shunned (a fighter's legacy would rank above the one sought)
  bool avoid_trials = false;         // a theme tree's trials turned aside (its finale of the evaded)
  bool hoard_resolve = false;        // a poor scholar's resolve gathered and kept
  bool climb = false;                // grown for the top realm: every option weighed in years of the road
  bool trial_mix = false;            // a theme tree's trials: one won, one turned aside (its finale of the truce)
  int demon_floor = 0;               // the inner demon carried at the top realm (below the death line)
  std::set<std::string> trees;       // the theme trees whose finales are sought: offers and supports taken
  bool sect = false;                 // a sect joined (a tree sought opens only to a sect's disciple)
  bool seal_command = false;         // the royal seal shown only where it commands demons
  bool long_life = false;            // years of old age gathered (a tag sought comes only late in a mortal life)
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
  into.meek = into.meek || from.meek;
  into.avoid_trials = into.avoid_trials || from.avoid_trials;
  into.hoard_resolve = into.hoard_resolve || from.hoard_resolve;
  into.climb = into.climb || from.climb;
  into.trial_mix = into.trial_mix || from.trial_mix;
  into.demon_floor = std::max(into.demon_floor, from.demon_floor);
  into.trees.insert(from.trees.begin(), from.trees.end());
  into.sect = into.sect || from.sect;
  into.seal_command = into.seal_command || from.seal_command;
  into.long_life = into.long_life || from.long_life;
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
    const auto ends_so = [&](std::vector<std::string> tags, int combat = 0) {
      const Json life = {{"name", "试者"}, {"origin_id", goal.origin}, {"age", 90}, {"realm", std::max(realm, 4)},
                         {"tags", std::move(tags)}, {"stats", Json{{"combat_power", combat}, {"inner_demon", 0}}}};
      return json::get_text(EndingJudge::origin_legacy_ending(life, scope), "type") == goal.name;
    };
    bool found = ends_so({});
    std::vector<std::string> making;
    for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS)
      if (ends_so({std::string(t)})) found = true, goal.tags.emplace(t), making.emplace_back(t);
    // A legacy that counts its tags (two of the abbey's scripture tags) comes of no one tag: pairs are asked.
    if (!found) {
      const auto& tested = EndingJudge::LEGACY_TESTED_TAGS;
      for (std::size_t i = 0; i < tested.size(); ++i)
        for (std::size_t j = i + 1; j < tested.size(); ++j) {
          if (!ends_so({std::string(tested[i]), std::string(tested[j])})) continue;
          found = true;
          for (std::string_view t : {tested[i], tested[j]})
            if (goal.tags.emplace(t).second) making.emplace_back(t);
        }
    }
    if (found) {
      goal.settle_realm = realm;
      // A fighter's legacy asked before this one: strength is kept off.
      if (!ends_so(making, 99)) goal.meek = true;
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
  // A fellow sent away early gives only the verdicts of the little said; the
  // one who fades away must still be there for the talks.
  if (json::get_text(option, "fellow_flag") == "stop_coming" || json::get_bool(option, "fellow_cold"))
    score += aim.talk < 0 && aim.care <= 0 && aim.tag != "同乡过客" ? 10 : -20;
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
// one grown for them; one that only a mortal's old age gives, one that
// gathers the years to meet those cards; one won only in a fight, one that
// gathers strength.
inline void read_upper_tags(RoadGoal& goal) {
  const auto& index = cards_giving_tags();
  for (const std::string& tag : goal.tags) {
    const auto it = index.find(tag);
    if (it == index.end()) continue;
    const auto all_at = [&](auto fits) { return std::all_of(it->second.begin(), it->second.end(), fits); };
    if (all_at([](const Json& card) {
          const std::string_view stage = json::get_text(card, "stage");
          return stage == "nascent_soul" || stage == "spirit_transformation";
        }))
      goal.climb = true;
    if (all_at([](const Json& card) { return json::get_text(card, "stage") == "old"; })) goal.long_life = true;
    // Won only by strength: every option that gives it checks combat.
    bool fought = true;
    for (const Json& card : it->second)
      for (const Json& option : json::array_ref(card, "choices"))
        for (const Json& e : json::array_ref(option, "effects"))
          if (json::get_text(e, "type") == "tag_add" && json::get_text(e, "tag") == tag)
            fought = fought && json::get_text(json::object_ref(option, "check"), "stat") == "combat_power";
    if (fought && !goal.meek) goal.combat = true;
  }
}

// The theme tree a tree card belongs to ("sanxian" of "event:v19.tree.sanxian.trial.envoys").
inline std::string_view tree_id_of(const Json& card) {
  std::string_view id = json::get_text(card, "id");
  if (!id.starts_with("event:v19.tree.")) return {};
  id.remove_prefix(std::string_view("event:v19.tree.").size());
  return id.substr(0, id.find('.'));
}

// The theme trees whose finales end the life in this type or, for a mark,
// give a tag the goal seeks: a tree opens only to a holder of its tags (a
// root's own tag is the root) and to a sect's disciple where it asks one;
// its finale of the evaded comes when its trials are all turned aside, that
// of the truce when one is won and one turned aside.
inline void read_tree_finales(RoadGoal& goal, std::string_view type, bool by_tags) {
  const std::filesystem::path dir = ContentDir::root() / "assets" / "data" / "v19";
  const std::set<std::string> sought = by_tags ? goal.tags : std::set<std::string>();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.path().filename().string().starts_with("theme_tree_")) continue;
    const Json root = read_json_file(entry.path()).value;
    for (const Json& card : json::array_ref(root, "events")) {
      if (tree_stage(card) != "finale") continue;
      const std::string_view group = json::get_text(card, "finale_group");
      bool wanted = false;
      for (const Json& e : json::array_ref(card, "effects")) {
        const std::string_view kind = json::get_text(e, "type");
        if (kind == "forced_ending" && json::get_text(e, "ending") == type && !group.empty()) {
          wanted = true;
          goal.avoid_trials = goal.avoid_trials || group == "evade";
          // The truce: no trial lost, one turned aside.
          goal.trial_mix = goal.trial_mix || group == "让阵";
        }
        if (kind == "tag_add" && sought.count(json::get_string(e, "tag"))) wanted = true;
      }
      if (!wanted) continue;
      const Json& tree = json::object_ref(root, "tree");
      const std::vector<std::string> any = json::string_list(json::array_ref(tree, "any_tags"));
      if (!any.empty()) {
        const std::string root_id = TalentDefinitions::get_talent_id(any.front());
        if (root_id.empty()) goal.tags.insert(any.front());
        else if (goal.talents.empty()) goal.talents = {root_id};
      }
      if (json::get_bool(tree, "require_no_sect")) goal.tags.insert(std::string(LOOSE_TAG));
      if (json::get_bool(tree, "require_sect")) goal.sect = true, goal.shun.insert(std::string(LOOSE_TAG));
      goal.trees.insert(json::get_string(tree, "id"));
      // A tree of the upper realms is reached only by a life grown for them.
      const std::string_view realm = json::get_text(tree, "realm");
      goal.climb = goal.climb || realm == "nascent_soul" || realm == "spirit_transformation";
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
    // A lifespan end from some realm on: the life grows old there.
    const std::vector<std::string> deaths = json::string_list(json::array_ref(row, "death_types"));
    if (goal.min_realm > 0 && std::all_of(deaths.begin(), deaths.end(), [](const std::string& d) {
          return d.ends_with("_lifespan_end");
        }))
      goal.settle_realm = goal.min_realm;
  }
  // Tags of several origins, any one of them: the life takes the origin
  // whose tag comes earliest on a cultivator's road, on the cards of one
  // stage alone (a qi card before a mortal's youth; a mortal's old age comes
  // too late for a climb). A fall at a gate needs the tag before it, too.
  if (goal.origin.empty() && (goal.settle_realm > 0 || goal.fall_at_gate))
    for (std::string_view stage : {"qi", "youth", "mid"})
      for (const std::string& tag : goal.tags) {
        const auto it = road_goal_detail::cards_giving_tags().find(tag);
        if (!goal.origin.empty() || it == road_goal_detail::cards_giving_tags().end()) continue;
        std::set<std::string> origins;
        bool at_stage = true;
        for (const Json& card : it->second) {
          at_stage = at_stage && json::get_text(card, "stage") == stage;
          const std::vector<std::string> listed = json::string_list(json::array_ref(card, "origin"));
          origins.insert(listed.size() == 1 ? listed.front() : json::get_string(card, "origin"));
        }
        if (at_stage && origins.size() == 1 && !origins.begin()->empty()) goal.origin = *origins.begin();
      }
  // A root whose own identity ending claims every lifespan end of its life
  // (the void and mystic roots' return) is not the one to seek it with.
  if (type.ends_with("_passing"))
    std::erase_if(goal.talents, [&](const std::string& root) {
      for (const Json& row : LateGameDefinitions::IDENTITY_ENDING_REGISTRY())
        if (json::get_text(row, "type") != type && !json::has(row, "tags_any") &&
            road_goal_detail::among(json::string_list(json::array_ref(row, "talents_any")), root))
          return true;
      return false;
    });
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
  road_goal_detail::read_tree_finales(goal, type, false);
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
  // The seal commands demons when shown by a half-demon body (the demon
  // road's own cards never show it): the body is grown and the seal kept,
  // not hidden, buried or renounced, for a showing after it.
  if (goal.tags.count("魔印号令")) {
    goal.tags.insert({"心生魔种", "半魔之躯"});
    goal.seal_command = true;
    goal.shun.insert({"藏印", "旧印归尘", "斩旧国因"});
  }
  // A tag only a tree's finale gives: the tree is sought.
  road_goal_detail::read_tree_finales(goal, "", true);
  // The loose cultivators' arc of the nascent soul opens only to a name
  // feared since the lower realms.
  if (goal.tags.count("名动天下")) goal.tags.insert({"小有凶名", "凶名赫赫"});
  if (goal.tags.count(std::string(GameState::DEMON_PATH_TAG))) goal.demon = true;
  if (goal.demon)
    for (std::string_view t : GameState::DEMON_STAIN_TAGS) goal.tags.emplace(t);
  road_goal_detail::want_prerequisites(goal);
  road_goal_detail::read_upper_tags(goal);
  goal.kind = "mark";
  goal.name = std::string(id);
  return goal;
}

}  // namespace xianlu
