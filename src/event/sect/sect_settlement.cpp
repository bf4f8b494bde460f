// The settlement's side of the sect line: joining or refusing a sect on a
// qi-chain card, the standing of a disciple enrolled by origin, and the drift
// of a joined sect's tier over the years.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/hash.h"
#include "core/text_variant.h"
#include "data/origin_definitions.h"
#include "data/sect_definitions.h"
#include "data/sect_name_generator.h"
#include "data/tag_table.h"
#include "data/talent_definitions.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/road/first_whispers.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/sect_lines.h"
#include "event/settlement/event_settlement.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr std::string_view SECT_SANXIU_TAG = "散修";
constexpr std::string_view SECT_INNER_NAME_TAG = "内门留名";

void add_unique_text(Json& list, const std::string& text) {
  if (!list.is_array()) list = Json::array();
  for (const Json& v : list)
    if (v.is_string() && v.get_ref<const std::string&>() == text) return;
  list.push_back(text);
}

std::string sect_tag_rarity(const Json& qi) {
  const std::string tier = json::get_string(qi, "sect_tier");
  return tier.empty() ? "purple" : tier;
}

}  // namespace

void EventSettlement::_take_sect_standing(const Json& qi, const char* description, SectLaneNote& note) {
  const std::string name = json::get_string(qi, "sect_name");
  if (!name.empty()) {
    _game.add_tag(name, "ming", sect_tag_rarity(qi));
    TagTable::set_tag_description(name, description);
    _game.set_sect_affiliation_display(name, json::get_string(qi, "sect_tier"));
    note.sect_tag_changes = _game.sync_demonic_sect_tag(name);
    note.joined_name = name;
    if (!_game.has_tag(SectDefinitions::ON_ROLL_TAG)) _game.add_tag(SectDefinitions::ON_ROLL_TAG);
  }
  if (_game.has_tag(SECT_SANXIU_TAG)) {
    _game.remove_tag(SECT_SANXIU_TAG);
    note.sanxiu_removed = true;
  }
  if (_game.has_tag(SECT_INNER_NAME_TAG)) {
    _game.remove_tag(SECT_INNER_NAME_TAG);
    note.inner_name_redeemed = true;
  }
}

int EventSettlement::_sect_trio_choice_index(std::string_view choice_id) {
  if (choice_id == "join_a") return 0;
  if (choice_id == "join_b") return 1;
  if (choice_id == "join_c") return 2;
  return -1;
}

void EventSettlement::_sect_join(EventState& state, SectLaneNote& note) {
  Json& qi = state.qi_state;
  qi["sect_joined"] = true;
  const std::string entry = SectLines::resolve_sect_entry_event_id(_game.get_talent_id(), _game.get_origin_id());
  state.chain(1).set_event(entry);
  for (std::string_view id : EventScheduler::SECT_ENTRY_GENERIC_IDS) state.played_ids.add(std::string(id));
  _take_sect_standing(qi, "你拜入的一方山门，自此写在命数里。", note);
  qi["sect_declined"] = false;
}

void EventSettlement::_sect_refuse(EventState& state, bool trio, SectLaneNote& note) {
  Json& qi = state.qi_state;
  state.chain(1).clear_event();
  if (!json::get_bool(qi, "sect_declined")) {
    qi["sect_declined"] = true;
    qi["sect_second_offer_done"] = false;
    if (!_game.has_tag(SECT_SANXIU_TAG)) {
      _game.add_tag(SECT_SANXIU_TAG, "ming", "green");
      note.sanxiu_added = true;
    }
    FirstWhispers::on_kind("sanxiu_refuse");
    return;
  }
  qi["sect_name"] = "";
  qi["skill_name"] = "";
  qi["skill_rarity"] = "";
  if (trio) {
    qi.erase("sect_trio_candidates");
    qi.erase("offered_sect_names");
  }
  note.sect_tag_changes = _game.sync_demonic_sect_tag("");
}

void EventSettlement::_qi_sect_lane_step(const Json& card, const Json& option, bool passed, EventState& state,
                                         SectLaneNote& note) {
  Json& qi = state.qi_state;
  const std::string_view lane = json::get_text(card, "lane");
  const std::string_view choice_id = json::get_text(option, "id");
  if (lane == "sect_open") {
    // A failed gate changes what the option costs, not whether one joins.
    if (choice_id == "join")
      _sect_join(state, note);
    else
      _sect_refuse(state, false, note);
    return;
  }
  if (lane == "sect_trio") {
    const int index = _sect_trio_choice_index(choice_id);
    if (index < 0) {
      _sect_refuse(state, true, note);
      return;
    }
    const Json& candidates = json::array_ref(qi, "sect_trio_candidates");
    if (index < static_cast<int>(candidates.size()) && candidates[static_cast<std::size_t>(index)].is_object()) {
      const Json& c = candidates[static_cast<std::size_t>(index)];
      qi["sect_name"] = json::get_string(c, "sect_name");
      qi["skill_name"] = json::get_string(c, "skill_name");
      qi["skill_rarity"] = json::get_string(c, "skill_rarity", "white");
      qi["sect_tier"] = json::get_string(c, "sect_tier");
    }
    _sect_join(state, note);
    qi.erase("sect_trio_candidates");
    qi.erase("offered_sect_names");
    return;
  }
  const std::string next = passed ? _resolve_chain_next(option) : "";
  if (lane == "sect" || lane == "sanxiu") {
    if (!next.empty()) {
      state.chain(1).set_due_without_wait(next);
      state.played_ids.add(next);
      return;
    }
    state.chain(1).clear_event();
    // The sect's own pool cards follow the line that introduced it.
    if (lane == "sect") qi["sect_first_pending"] = 2;
    return;
  }
  state.chain(1).clear_event();
}

void EventSettlement::_settle_sect_direct_affiliation(EventState& state, Json& outcome, std::string& result_text,
                                                      SectLaneNote& note) {
  Json& qi = state.qi_state;
  if (!json::get_bool(qi, "sect_direct_affiliated")) return;
  qi["sect_direct_affiliated"] = false;
  _take_sect_standing(qi, "你自幼修行的一方山门，师门即命数。", note);
  const Json policy = OriginDefinitions::get_initial_skill_policy(_game.get_origin_id());
  if (!json::get_text(policy, "source").empty()) {
    if (_game.has_tag("外门弟子")) _game.remove_tag("外门弟子");
    _game.add_tag("内门弟子", "ming");
    const std::string bypass = json::get_string(policy, "qi_gate_bypass_tag");
    if (!bypass.empty()) _game.add_tag(bypass, "ming");
    _game.add_tag("真传弟子", "ming");
  }
  if (_game.is_tianjiao_hidden_root()) {
    const std::string root = _game.get_talent_root_tag();
    if (!root.empty()) _game.add_tag(root, "ming");
    const std::vector<std::string> visible = TalentDefinitions::get_visible_tags(_game.get_talent_tag());
    const std::string lost = visible.empty() ? "" : visible.front();
    _game.arm_linggen_reveal_entry(lost);
    if (!lost.empty() && _game.has_tag(lost)) {
      _game.remove_tag(lost);
      add_unique_text(outcome["tags_removed"], lost);
    }
    std::string element = root;
    constexpr std::string_view suffix = "灵根";
    if (element.size() >= suffix.size() && element.compare(element.size() - suffix.size(), suffix.size(), suffix) == 0)
      element.erase(element.size() - suffix.size());
    const auto line = HIDDEN_ROOT_REVEAL_LINES[static_cast<std::size_t>(
        TextVariantRng::roll_index(static_cast<int>(HIDDEN_ROOT_REVEAL_LINES.size())))];
    std::string reveal(line);
    if (const auto at = reveal.find("%s"); at != std::string::npos) reveal.replace(at, 2, element);
    if (!result_text.empty()) result_text += "\n";
    result_text += reveal;
  }
}

void EventSettlement::_complete_sect_tag_lists(const SectLaneNote& note, const GameState& game, Json& outcome) {
  if (!note.joined_name.empty()) add_unique_text(outcome["tags_added"], note.joined_name);
  if (note.sanxiu_added) add_unique_text(outcome["tags_added"], std::string(SECT_SANXIU_TAG));
  if (note.sanxiu_removed) add_unique_text(outcome["tags_removed"], std::string(SECT_SANXIU_TAG));
  if (note.inner_name_redeemed) add_unique_text(outcome["tags_removed"], std::string(SECT_INNER_NAME_TAG));
  for (const std::string& tag : note.sect_tag_changes)
    add_unique_text(outcome[game.has_tag(tag) ? "tags_added" : "tags_removed"], tag);
}

// --- sect drift

std::int64_t EventSettlement::_sect_drift_slot_for_hash(std::uint32_t name_hash, std::int64_t salt, std::int64_t age,
                                                        std::int64_t unit) {
  // Wrapping arithmetic on unsigned words; the shifts keep the sign as on signed words.
  auto sar = [](std::uint64_t v, int n) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) >> n); };
  std::uint64_t h = static_cast<std::uint64_t>(name_hash) ^ static_cast<std::uint64_t>(salt) ^
                    (static_cast<std::uint64_t>(age) * 2654435761ULL);
  h ^= sar(h, 13);
  h *= static_cast<std::uint64_t>(static_cast<std::int64_t>(-1640531527));
  h ^= sar(h, 15);
  const std::uint64_t magnitude = static_cast<std::int64_t>(h) < 0 ? std::uint64_t{0} - h : h;
  const auto m = static_cast<std::uint64_t>(std::max<std::int64_t>(1, unit));
  return static_cast<std::int64_t>(magnitude % m);
}

namespace {

// The drift rolls for the same sect beat after beat: the last name's hash is kept.
std::uint32_t sect_name_hash(std::string_view sect_name) {
  thread_local std::string last_name;
  thread_local std::uint32_t last_hash = stable_hash("");
  if (sect_name != last_name) {
    last_name.assign(sect_name);
    last_hash = stable_hash(sect_name);
  }
  return last_hash;
}

}  // namespace

std::int64_t EventSettlement::_sect_drift_slot(std::string_view sect_name, std::int64_t salt, std::int64_t age,
                                               std::int64_t unit) {
  return _sect_drift_slot_for_hash(sect_name_hash(sect_name), salt, age, unit);
}

std::string EventSettlement::_sect_drift_next(std::string_view tier, std::string_view direction) {
  if (direction == "up") {
    if (tier == "blue") return "purple";
    if (tier == "purple" || tier == "orange") return "orange";
  } else if (direction == "down") {
    if (tier == "orange") return "purple";
    if (tier == "purple" || tier == "blue") return "blue";
  }
  return std::string(tier);
}

namespace {

// The drift's rules as a contract record gives them, read out of it once:
// the drift is asked on every beat with years of a sect disciple's life.
struct DriftRules {
  std::int64_t unit = 10000;
  std::int64_t cooldown = 8;
  // Each tier's parts of `unit` up and down; a tier not listed with a number has none.
  std::vector<std::pair<std::string, std::int64_t>> up;
  std::vector<std::pair<std::string, std::int64_t>> down;

  static DriftRules of(const Json& params) {
    DriftRules rules;
    rules.unit = json::get_int(params, "unit", 10000);
    rules.cooldown = json::get_int(params, "cooldown_years", 8);
    const auto read = [&params](std::string_view key, auto& parts) {
      for (const auto& [tier, value] : json::object_ref(params, key).items())
        if (json::is_number(value)) parts.emplace_back(tier, json::to_int(value));
    };
    read("p_up", rules.up);
    read("p_down", rules.down);
    return rules;
  }

  static std::int64_t parts_of(const std::vector<std::pair<std::string, std::int64_t>>& parts,
                               std::string_view tier) {
    for (const auto& [listed, value] : parts)
      if (listed == tier) return value;
    return 0;
  }
};

// The contract's drift rules, read again only after the contract is.
const DriftRules& contract_drift_rules() {
  static std::uint64_t generation = 0;
  static DriftRules rules;
  if (generation != NumericModel::contract_generation()) {
    rules = DriftRules::of(NumericModel::get_sect_drift_params());
    generation = NumericModel::contract_generation();
  }
  return rules;
}

// The drift's direction; the sect's floor tier is asked for only when a drop is rolled.
template <class FloorTier>
std::string_view drift_decision(std::string_view tier, std::string_view sect_name, std::int64_t salt,
                                std::int64_t age, std::int64_t last_drift_age, const DriftRules& rules,
                                FloorTier floor_tier) {
  if (age - last_drift_age < rules.cooldown) return {};
  const std::int64_t p_up = DriftRules::parts_of(rules.up, tier);
  const std::int64_t p_down = DriftRules::parts_of(rules.down, tier);
  if (p_up <= 0 && p_down <= 0) return {};
  const std::int64_t slot = EventSettlement::_sect_drift_slot(sect_name, salt, age, rules.unit);
  if (slot < p_up) return "up";
  if (slot >= rules.unit - p_down) {
    if (EventPool::sect_tier_rank(EventSettlement::_sect_drift_next(tier, "down")) <
        EventPool::sect_tier_rank(floor_tier()))
      return {};
    return "down";
  }
  return {};
}

}  // namespace

std::string EventSettlement::_sect_drift_decision(std::string_view tier, std::string_view sect_name,
                                                  std::int64_t salt, std::int64_t age, std::int64_t last_drift_age,
                                                  const Json& params, std::string_view floor_tier) {
  return std::string(drift_decision(tier, sect_name, salt, age, last_drift_age, DriftRules::of(params),
                                    [&] { return floor_tier; }));
}

void EventSettlement::_maybe_apply_sect_drift(EventState& state) {
  Json& qi = state.qi_state;
  if (!json::get_bool(qi, "sect_joined") || _game.get_realm_index() < 1 || !_life_running()) return;
  const DriftRules& rules = contract_drift_rules();
  const std::int64_t age = _game.get_age();
  const std::int64_t last = json::get_int(qi, "drift_last_age", -1);
  // Most beats fall inside the cooldown: they leave before the tier is read.
  if (last >= 0 && age - last < rules.cooldown) return;
  // The tier and the name are read in place: the record is written only
  // after their last read.
  const std::string_view tier = json::get_text(qi, "sect_tier");
  if (tier.empty()) return;
  if (last < 0) {
    qi["drift_last_age"] = age;
    return;
  }
  const std::string_view name = json::get_text(qi, "sect_name");
  std::int64_t salt = json::get_int(qi, "drift_salt");
  const bool new_salt = salt == 0;
  if (new_salt) {
    std::string seed(name);
    seed += '|';
    seed += json::get_text(qi, "skill_name");
    salt = static_cast<std::int64_t>(static_cast<std::uint64_t>(stable_hash(seed)) ^
                                     static_cast<std::uint64_t>(age * 40503));
    if (salt == 0) salt = 19088743;
  }
  const std::string_view direction = drift_decision(tier, name, salt, age, last, rules,
                                                    [&] { return SectNameGenerator::get_sect_tier(name); });
  const std::string next = direction.empty() ? std::string() : _sect_drift_next(tier, direction);
  const bool moved = !direction.empty() && next != tier;
  if (new_salt) qi["drift_salt"] = salt;
  if (!moved) return;
  qi["sect_tier"] = next;
  qi["drift_last_age"] = age;
  qi["drift_notify"] = Json{{"dir", std::string(direction)}, {"to", next}};
}

}  // namespace xianlu
