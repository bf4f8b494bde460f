// Theme trees: loading the tree files, the per-tree record and what an
// answered tree card does to its tree.

#include "event/tree/theme_tree_runtime.h"

#include <algorithm>
#include <unordered_map>

#include "core/content.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

struct TreeCatalog {
  bool loaded = false;
  std::vector<ThemeTreeDef> defs;
  // Each id's places in `defs`, for walks that start from a life's records;
  // built again when trees were added since.
  std::unordered_map<std::string, std::vector<std::size_t>> places_by_id;
  // Each realm's places in `defs`, in order; built with `places_by_id`.
  std::vector<std::pair<std::string, std::vector<std::size_t>>> places_by_realm;
  std::size_t places_of = 0;
};

TreeCatalog& tree_catalog() {
  static TreeCatalog catalog;
  return catalog;
}

void load_tree_catalog(TreeCatalog& catalog) {
  // Marked first: a broken file is not read again in the same process.
  catalog.loaded = true;
  for (std::string_view rel : ThemeTreeRuntime::TREE_FILES) {
    JsonRead read = ContentDir::read_json(rel);
    if (read.status == ReadStatus::missing) {
      logf("ThemeTreeRuntime: 树定义文件缺失 %s", rel);
      continue;
    }
    if (!read.ok() || !read.value.is_object()) {
      logf("ThemeTreeRuntime: 树定义 JSON 解析失败 %s", rel);
      continue;
    }
    catalog.defs.push_back(ThemeTreeRuntime::parse_tree_file(std::move(read.value)));
  }
}

std::int64_t tree_count(const Json& state, std::string_view key) { return json::get_int_rounded(state, key); }

void tree_bump(Json& state, std::string_view key, std::int64_t by = 1) {
  state[std::string(key)] = tree_count(state, key) + by;
}

void tree_add_once(Json& list, std::string_view id) {
  if (!list.is_array()) list = Json::array();
  for (const Json& v : list)
    if (v.is_string() && v.get_ref<const std::string&>() == id) return;
  list.push_back(std::string(id));
}

const Json* tree_card_by_id(const ThemeTreeDef& def, std::string_view stage, std::string_view event_id) {
  for (const Json& card : json::array_ref(def.stages, stage))
    if (json::get_text(card, "id") == event_id) return &card;
  return nullptr;
}

// A tier list walked in order: a tier without "min" matches at once.
std::string tree_tier_group(const Json& tiers, const Json& state) {
  if (!tiers.is_array()) return "";
  const Json& by_axis = json::object_ref(state, "trial_passed_by_axis");
  for (const Json& tier : tiers) {
    if (!tier.is_object()) continue;
    const std::string group = json::get_string(tier, "group");
    if (!json::has(tier, "min")) return group;
    const std::string axis = json::get_string(tier, "axis");
    const std::int64_t count = axis.empty() ? tree_count(state, "trial_passed") : tree_count(by_axis, axis);
    if (count >= json::get_int_rounded(tier, "min")) return group;
  }
  return "";
}

// The config keys every walk over the trees reads, noted once.
void tree_note_config(ThemeTreeDef& def) {
  def.id = json::get_string(def.config, "id");
  def.realm = json::get_string(def.config, "realm");
  def.demon_path = json::get_bool(def.config, "demon_path");
  def.strict_realm = json::get_bool(def.config, "strict_realm");
  def.origin = std::string(json::get_text(def.config, "origin"));
  def.require_sect = json::get_bool(def.config, "require_sect");
  def.require_no_sect = json::get_bool(def.config, "require_no_sect");
  def.forbid_tags = !json::array_ref(def.config, "forbid_tags").empty();
  def.any_tags = !json::array_ref(def.config, "any_tags").empty();
  def.has_start_ratio = json::has(def.config, "start_ratio");
  def.has_start_chance = json::has(def.config, "start_chance");
}

}  // namespace

TreeGameScope::TreeGameScope(GameState& game) : _outer(GameState::current()) { GameState::set_current(&game); }
TreeGameScope::~TreeGameScope() { GameState::set_current(_outer); }

ThemeTreeDef ThemeTreeRuntime::parse_tree_file(const Json& doc) { return parse_tree_file(Json(doc)); }

ThemeTreeDef ThemeTreeRuntime::parse_tree_file(Json&& doc) {
  // The tree and its cards move out of the file's record, which is dropped after.
  const auto member = [&doc](std::string_view key) { return const_cast<Json*>(json::find(doc, key)); };
  ThemeTreeDef def;
  if (Json* tree = member("tree"); tree && tree->is_object()) def.config = std::move(*tree);
  for (std::string_view stage : STAGES) def.stages[std::string(stage)] = Json::array();
  Json none = Json::array();
  Json* events = member("events");
  for (Json& ev : events && events->is_array() ? *events : none) {
    if (!ev.is_object()) continue;
    const std::string stage = json::get_string(ev, "tree_stage");
    if (!listed(STAGES, stage)) continue;
    def.stages[stage].push_back(std::move(ev));
  }
  tree_note_config(def);
  return def;
}

const std::vector<ThemeTreeDef>& ThemeTreeRuntime::definitions() {
  TreeCatalog& catalog = tree_catalog();
  if (!catalog.loaded) load_tree_catalog(catalog);
  return catalog.defs;
}

const ThemeTreeDef* ThemeTreeRuntime::find_def(std::string_view tree_id) {
  if (tree_id.empty()) return nullptr;
  for (const ThemeTreeDef& def : definitions())
    if (def.id == tree_id) return &def;
  return nullptr;
}

void ThemeTreeRuntime::register_probe_tree(const Json& config, const Json& stages) {
  definitions();
  ThemeTreeDef def;
  def.config = config.is_object() ? config : Json::object();
  for (std::string_view stage : STAGES) {
    const Json& list = json::array_ref(stages, stage);
    def.stages[std::string(stage)] = list.is_array() ? list : Json::array();
  }
  tree_note_config(def);
  tree_catalog().defs.push_back(std::move(def));
}

void ThemeTreeRuntime::reset_for_tests(bool load_files) {
  tree_catalog() = TreeCatalog{};
  tree_catalog().loaded = !load_files;
  closure_enabled() = true;
}

bool& ThemeTreeRuntime::closure_enabled() {
  static bool enabled = true;
  return enabled;
}

namespace {

// The phases of phases_by_definition; `moved` (when given) gets the places
// whose record stands in another phase than idle, in the order found.
void fill_phases(const Json& tree_states, std::vector<std::string_view>& phases, std::vector<std::size_t>* moved) {
  const std::vector<ThemeTreeDef>& defs = ThemeTreeRuntime::definitions();
  TreeCatalog& catalog = tree_catalog();
  if (catalog.places_of != defs.size()) {
    catalog.places_by_id.clear();
    catalog.places_by_realm.clear();
    for (std::size_t i = 0; i < defs.size(); ++i) {
      catalog.places_by_id[defs[i].id].push_back(i);
      auto realm = std::find_if(catalog.places_by_realm.begin(), catalog.places_by_realm.end(),
                                [&](const auto& entry) { return entry.first == defs[i].realm; });
      if (realm == catalog.places_by_realm.end())
        realm = catalog.places_by_realm.insert(catalog.places_by_realm.end(), {defs[i].realm, {}});
      realm->second.push_back(i);
    }
    catalog.places_of = defs.size();
  }
  phases.assign(defs.size(), "idle");
  if (moved) moved->clear();
  const Json::object_t* records = tree_states.get_ptr<const Json::object_t*>();
  if (!records) return;
  for (const auto& [id, rec] : *records) {
    if (!rec.is_object()) continue;
    const auto places = catalog.places_by_id.find(id);
    if (places == catalog.places_by_id.end()) continue;
    const std::string_view phase = json::get_text(rec, "phase", "idle");
    const bool idle = phase == "idle";
    for (std::size_t i : places->second) {
      phases[i] = phase;
      if (moved && !idle) moved->push_back(i);
    }
  }
}

}  // namespace

void ThemeTreeRuntime::phases_by_definition(const Json& tree_states, std::vector<std::string_view>& phases) {
  fill_phases(tree_states, phases, nullptr);
}

void ThemeTreeRuntime::trees_to_visit(const Json& tree_states, std::string_view realm_id,
                                      std::vector<std::string_view>& phases, std::vector<std::size_t>& visit,
                                      bool idle_too) {
  static thread_local std::vector<std::size_t> moved;
  fill_phases(tree_states, phases, &moved);
  const TreeCatalog& catalog = tree_catalog();
  visit.clear();
  if (idle_too) {
    const auto realm = std::find_if(catalog.places_by_realm.begin(), catalog.places_by_realm.end(),
                                    [&](const auto& entry) { return entry.first == realm_id; });
    if (realm != catalog.places_by_realm.end()) visit = realm->second;
  }
  if (moved.empty()) return;
  visit.insert(visit.end(), moved.begin(), moved.end());
  std::sort(visit.begin(), visit.end());
  visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
}

std::string ThemeTreeRuntime::peek_phase(const Json& tree_states, std::string_view tree_id) {
  return std::string(peek_phase_view(tree_states, tree_id));
}

std::string_view ThemeTreeRuntime::peek_phase_view(const Json& tree_states, std::string_view tree_id) {
  const Json* rec = json::find(tree_states, tree_id);
  if (!rec || !rec->is_object()) return "idle";
  return json::get_text(*rec, "phase", "idle");
}

Json& ThemeTreeRuntime::record(Json& tree_states, std::string_view tree_id) {
  // A tree that has gone on has its record: found without building its key.
  if (const Json* held = json::find(tree_states, tree_id); held && held->is_object()) return const_cast<Json&>(*held);
  if (!tree_states.is_object()) tree_states = Json::object();
  Json& rec = tree_states[std::string(tree_id)];
  if (!rec.is_object())
    rec = Json{{"phase", "idle"}, {"draws", 0},     {"accepted", 0},
               {"counter", 0},    {"threshold", 0}, {"used", Json::array()}};
  return rec;
}

std::int64_t ThemeTreeRuntime::stage_interval(const Json& config, std::string_view stage) {
  const Json& params = NumericModel::get_theme_tree_params();
  std::int64_t lo = json::get_int_rounded(params, "interval_min", 2);
  std::int64_t hi = json::get_int_rounded(params, "interval_max", 4);
  if (const Json* over = json::at_path(config, {"stage_overrides", stage}); over && over->is_object()) {
    lo = json::get_int_rounded(*over, "interval_min", lo);
    hi = json::get_int_rounded(*over, "interval_max", hi);
  }
  return global_rng().range(std::min(lo, hi), std::max(lo, hi));
}

void ThemeTreeRuntime::register_answer(Json& state, const Json& config, std::string_view stage,
                                       std::string_view event_id) {
  tree_bump(state, "draws");
  tree_add_once(state["used"], event_id);
  state["counter"] = 0;
  state["threshold"] = stage_interval(config, stage);
}

bool ThemeTreeRuntime::has_finale_group(const ThemeTreeDef& def, std::string_view group) {
  for (const Json& card : json::array_ref(def.stages, "finale"))
    if (json::get_text(card, "finale_group") == group) return true;
  return false;
}

std::string ThemeTreeRuntime::group_by_passes(const Json& rule, const Json& state) {
  if (!rule.is_object()) return "";
  if (json::get_text(rule, "mode", "trial_passed") != "trial_passed") return "";
  const Json* tiers = json::non_empty_array(rule, "tiers");
  return tiers ? tree_tier_group(*tiers, state) : "";
}

std::string ThemeTreeRuntime::group_by_pick(const Json& rule, const Json& state) {
  if (!rule.is_object() || json::get_text(rule, "mode") != "choice") return "";
  const Json* picks = json::find(rule, "picks");
  if (!picks || !picks->is_object()) return "";
  const std::string group = tree_tier_group(json::array_ref(*picks, json::get_string(state, "choice_pick")), state);
  return group.empty() ? json::get_string(rule, "default_group") : group;
}

void ThemeTreeRuntime::on_resolved(Json& tree_states, std::string_view tree_id, std::string_view tree_stage,
                                   std::string_view event_id, std::string_view outcome, bool passed) {
  const ThemeTreeDef* def = find_def(tree_id);
  if (!def || tree_stage == "cooled") return;
  const Json& config = def->config;
  Json& state = record(tree_states, tree_id);
  const bool accept = outcome == "accept";
  if (tree_stage == "offer") {
    if (!accept) {
      state["phase"] = "declined";
      return;
    }
    tree_add_once(state["accepted_offer_ids"], event_id);
    state["phase"] = "support";
    state["counter"] = 0;
    state["threshold"] = stage_interval(config, "support");
    return;
  }
  if (tree_stage == "support") {
    register_answer(state, config, "support", event_id);
    if (accept) {
      tree_bump(state, "accepted");
    } else if (json::get_bool(config, "support_instant_break")) {
      state["phase"] = "cooled";
      return;
    }
    if (tree_count(state, "draws") < json::get_int_rounded(config, "support_draws", 3)) return;
    if (tree_count(state, "accepted") >= json::get_int_rounded(config, "support_required", 3)) {
      state["phase"] = "trial";
      state["draws"] = 0;
      state["counter"] = 0;
      state["threshold"] = stage_interval(config, "trial");
    } else {
      state["phase"] = "cooled";
    }
    return;
  }
  if (tree_stage == "trial") {
    register_answer(state, config, "trial", event_id);
    resolve_trial(state, *def, event_id, outcome, passed);
    return;
  }
  if (tree_stage == "finale") resolve_finale(state, *def, event_id, outcome);
}

void ThemeTreeRuntime::resolve_trial(Json& state, const ThemeTreeDef& def, std::string_view event_id,
                                     std::string_view outcome, bool passed) {
  const Json& config = def.config;
  const std::string policy = json::get_string(config, "trial_policy", "fail");
  const bool accept = outcome == "accept";
  const std::int64_t draws = tree_count(state, "draws");
  if (policy == "war") {
    const Json* card = tree_card_by_id(def, "trial", event_id);
    const bool breaks = card && json::get_bool(*card, "fail_breaks_chain");
    if (breaks && (!accept || !passed)) {
      const std::string group =
          json::get_string(*card, !accept ? "refuse_finale_group" : "fail_finale_group");
      if (!group.empty() && has_finale_group(def, group)) {
        state["phase"] = "finale_due";
        state["finale_group"] = group;
      } else {
        state["phase"] = "failed";
      }
      return;
    }
    if (!breaks) tree_bump(state, !passed ? "losses" : (!accept ? "avoids" : "wins"));
    const std::int64_t losses = tree_count(state, "losses");
    const std::int64_t wins = tree_count(state, "wins");
    const std::int64_t avoids = tree_count(state, "avoids");
    if (avoids >= 2) {
      state["phase"] = "finale_due";
      state["finale_group"] = "evade";
    } else if (draws >= json::get_int_rounded(config, "trial_draws", 3)) {
      state["phase"] = "finale_due";
      if (losses >= 1 && wins <= 1 && has_finale_group(def, "败阵"))
        state["finale_group"] = "败阵";
      else if (losses == 0 && avoids >= 1 && has_finale_group(def, "让阵"))
        state["finale_group"] = "让阵";
      else
        state["finale_group"] = losses >= 1 ? "cost" : "triumph";
    }
    return;
  }
  if (policy == "graded") {
    if (accept && passed) {
      tree_bump(state, "trial_passed");
      const Json* card = tree_card_by_id(def, "trial", event_id);
      const std::string axis = card ? json::get_string(*card, "tree_axis") : "";
      if (!axis.empty()) tree_bump(json::ensure_object(state, "trial_passed_by_axis"), axis);
    }
    if (draws >= json::get_int_rounded(config, "trial_draws", 2)) {
      state["phase"] = "finale_due";
      const std::string group = group_by_passes(json::object_ref(config, "finale_group_rule"), state);
      if (!group.empty()) state["finale_group"] = group;
    }
    return;
  }
  if (!accept || !passed) {
    state["phase"] = "failed";
  } else if (draws >= json::get_int_rounded(config, "trial_draws", 2)) {
    state["phase"] = "finale_due";
  }
}

void ThemeTreeRuntime::resolve_finale(Json& state, const ThemeTreeDef& def, std::string_view event_id,
                                      std::string_view outcome) {
  const Json& config = def.config;
  const Json* card = tree_card_by_id(def, "finale", event_id);
  if (card && json::non_empty_array(*card, "choices")) {
    register_answer(state, config, "finale", event_id);
    state["choice_pick"] = std::string(outcome);
    state["choice_done"] = true;
    const std::string group = group_by_pick(json::object_ref(config, "finale_group_rule"), state);
    if (!group.empty()) state["finale_group"] = group;
    state["phase"] = "finale_due";
    return;
  }
  if (card && json::get_bool(*card, "finale_retry")) {
    state["phase"] = "trial";
    state["draws"] = 0;
    state["trial_passed"] = 0;
    // The second road meets trials not met on the first, and the retry comes once;
    // only a trial pool too small for another round is dealt afresh.
    Json& used = state["used"];
    if (!used.is_array()) used = Json::array();
    tree_add_once(used, event_id);
    const Json& trials = json::array_ref(def.stages, "trial");
    const auto is_trial = [&](const Json& id) {
      return std::any_of(trials.begin(), trials.end(),
                         [&](const Json& t) { return id.is_string() && json::get_text(t, "id") == id.get_ref<const std::string&>(); });
    };
    const auto met = static_cast<std::int64_t>(std::count_if(used.begin(), used.end(), is_trial));
    if (static_cast<std::int64_t>(trials.size()) - met < json::get_int_rounded(config, "trial_draws", 2))
      std::erase_if(used.get_ref<Json::array_t&>(), is_trial);
    state["finale_group"] = "";
    state["choice_done"] = false;
    state["counter"] = 0;
    state["threshold"] = stage_interval(config, "trial");
    return;
  }
  state["phase"] = "completed";
}

void ThemeTreeRuntime::advance_counters(Json& tree_states) {
  // Walked in place: most records are idle or done and only have their phase read.
  const auto records = tree_states.get_ptr<Json::object_t*>();
  if (!records) return;
  for (auto& [id, rec] : *records) {
    if (!rec.is_object()) continue;
    const std::string_view phase = json::get_text(rec, "phase");
    if (phase == "support" || phase == "trial") tree_bump(rec, "counter");
  }
}

int ThemeTreeRuntime::force_cool_active_trees(Json& tree_states) {
  if (!tree_states.is_object()) return 0;
  static constexpr std::array<std::string_view, 5> kept = {"idle", "declined", "cooled", "failed", "completed"};
  int changed = 0;
  for (auto& [id, rec] : tree_states.items()) {
    if (!rec.is_object()) continue;
    if (listed(kept, json::get_string(rec, "phase", "idle"))) continue;
    rec["phase"] = "cooled";
    ++changed;
  }
  return changed;
}

}  // namespace xianlu
