/*
 * Draws a starting origin, talent or relic in proportion to fixed weights. Each roll first filters
 * its table against the matching catalogue, then hands the rest to pick_weighted, which takes one
 * number from the shared generator and leaves the walk to _pick_weighted_at. The budgeted pick
 * sorts candidates by price before it reaches that same walk. An empty string is the answer when
 * no candidate is left. The table check compares weights and catalogues in both directions and
 * draws nothing.
 */
#include "data/setup_dice_pool.h"

#include <algorithm>

#include "core/format.h"
#include "core/lookup.h"
#include "core/random.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"

namespace xianlu {

// Weights are relative and need not add up to 100. These sum to 62, so with every id playable
// hanmen has 17 / 62, about 27%, and sect_heaven_chosen 1.5 / 62, about 2.4%.
const StartRandomPool::WeightTable StartRandomPool::ORIGIN_WEIGHTS = {
    {"hanmen", 17.0},         {"rural", 17.0},          {"clan_branch", 9.0},   {"exile_people", 5.5},
    {"daoist_disciple", 5.5}, {"medicine_child", 4.0},  {"royal_orphan", 2.5},  {"sect_heaven_chosen", 1.5},
};

const StartRandomPool::WeightTable StartRandomPool::TALENT_WEIGHTS = {
    {"zalinggen", 21.0},  {"zhuolinggen", 18.0}, {"shuanglinggen", 18.0}, {"danlinggen", 11.0},
    {"yilinggen", 6.0},   {"jianlinggen", 4.0},  {"tianlinggen", 3.2},    {"xuanlinggen", 2.6},
    {"xulinggen", 1.6},
};

// "none" weighs nothing, so the empty choice never comes out of a pick.
const StartRandomPool::WeightTable StartRandomPool::POSSESSION_WEIGHTS = {
    {"none", 0.0},
    {"peachwood_sword", 14.0},
    {"fortune_longevity_gourd", 14.0},
    {"qi_gathering_amber", 14.0},
    {"dragon_seeking_disc", 4.5},
    {"substitute_scarecrow", 4.5},
    {"meridian_silver_needle", 4.5},
    {"styx_life_talisman", 4.5},
    {"pure_heart_bell", 4.5},
    {"twin_fish_jade", 3.2},
    {"breakthrough_talisman", 3.2},
    {"nameless_heart_sutra", 1.8},
    {"supreme_boiled_egg", 4.5},
    {"dao_invitation_card", 4.5},
    {"pill_fire_ember", 3.2},
};

const std::vector<std::pair<std::string, std::string>> StartRandomPool::CELL_LABELS = {
    {"origin", "随机轮回"},
    {"talent", "随机灵根"},
    {"possession_0", "随机奇物"},
    {"possession_1", "随机异宝"},
};

// One possession row serves both relic slots here, while CELL_LABELS has a row for each slot.
const std::vector<std::pair<std::string, std::string>> StartRandomPool::CELL_BLURBS = {
    {"origin", "不挑出身，投胎看命。品阶越高越难遇上。"},
    {"talent", "灵根天定，一掷定音。品阶越高越难遇上。"},
    {"possession", "行囊里摸出什么算什么。品阶越高越难遇上。"},
};

namespace {

std::string text_of(const std::vector<std::pair<std::string, std::string>>& table, std::string_view key) {
  for (const auto& [k, v] : table)
    if (k == key) return v;
  return "";
}

// Keeps the table's order. The total is summed later from the survivors alone, so the share of a
// dropped id spreads over the rest in proportion to their weights.
template <typename Pred>
StartRandomPool::WeightTable filtered(const StartRandomPool::WeightTable& table, Pred keep) {
  StartRandomPool::WeightTable out;
  for (const auto& entry : table)
    if (keep(entry.first)) out.push_back(entry);
  return out;
}

}  // namespace

// Scales the draw to the total weight and subtracts weights in table order until nothing is left.
// With ORIGIN_WEIGHTS and a draw of 0.5, r starts at 31, hanmen leaves 14, rural brings it to -3
// and wins.
std::string StartRandomPool::_pick_weighted_at(const WeightTable& weights, const std::vector<std::string>& exclude,
                                               double unit_draw) {
  WeightTable candidates;
  double total = 0.0;
  for (const auto& [id, weight] : weights) {
    // The total must leave out the same ids as the candidate list. Counting a skipped weight would
    // let r outlast the list and favour the last candidate.
    if (weight <= 0.0 || listed(exclude, id)) continue;
    candidates.emplace_back(id, weight);
    total += weight;
  }
  if (candidates.empty() || total <= 0.0) return "";
  double r = unit_draw * total;
  for (const auto& [id, weight] : candidates) {
    r -= weight;
    if (r <= 0.0) return id;
  }
  return candidates.back().first;  // rounding left a sliver past the last weight
}

std::string StartRandomPool::pick_weighted(const WeightTable& weights, const std::vector<std::string>& exclude) {
  return _pick_weighted_at(weights, exclude, global_rng().real());
}

std::string StartRandomPool::pick_in_budget(const WeightTable& weights, const std::vector<std::string>& unlocked_ids,
                                            const std::map<std::string, std::int64_t>& costs,
                                            std::int64_t available_sand, const std::vector<std::string>& exclude) {
  // The free list fills only when the sand is zero or less, because with any sand a cost of 0
  // already counts as affordable. With 10 sand, costs 0 and 9 are affordable and 10 is not; with 0
  // sand, only the free ids remain.
  WeightTable affordable, free;
  for (const auto& entry : weights) {
    const std::string& id = entry.first;
    if (!listed(unlocked_ids, id) || listed(exclude, id)) continue;
    auto it = costs.find(id);
    // An id with no entry in the cost map counts as free.
    std::int64_t cost = it == costs.end() ? 0 : it->second;
    // Spending the whole balance is not allowed, so a cost equal to the sand is out of reach.
    if (cost < available_sand)
      affordable.push_back(entry);
    else if (cost <= 0)
      free.push_back(entry);
  }
  if (!affordable.empty()) return pick_weighted(affordable);
  return pick_weighted(free);
}

std::string StartRandomPool::roll_origin() {
  return pick_weighted(filtered(ORIGIN_WEIGHTS, [](const std::string& id) {
    return OriginDefinitions::is_playable_origin(id);
  }));
}

std::string StartRandomPool::roll_talent() {
  return pick_weighted(filtered(TALENT_WEIGHTS, [](const std::string& id) {
    return json::has(TalentDefinitions::DEFINITIONS(), id);
  }));
}

std::string StartRandomPool::roll_possession(std::string_view exclude_id) {
  std::vector<std::string> exclude;
  // The filtered table is compared by exact id, so the caller's id is normalized first.
  if (!exclude_id.empty()) exclude.push_back(PossessionDefinitions::normalize_id(exclude_id));
  return pick_weighted(filtered(POSSESSION_WEIGHTS,
                                [](const std::string& id) { return json::has(PossessionDefinitions::DEFINITIONS(), id); }),
                       exclude);
}

bool StartRandomPool::dice_lands_random(int pool_size) {
  // An empty pool answers false without using up a draw. With a pool of 4 the range is 0 to 4, and
  // only 0 lands on the random cell, 1 chance in 5.
  if (pool_size <= 0) return false;
  return global_rng().range(0, pool_size) == 0;
}

std::string StartRandomPool::get_cell_label(std::string_view category, int slot) {
  if (category == "origin" || category == "talent") return text_of(CELL_LABELS, category);
  if (category == "possession") return text_of(CELL_LABELS, slot >= 1 ? "possession_1" : "possession_0");
  return "";
}

std::string StartRandomPool::get_cell_blurb(std::string_view category) {
  if (category == "origin" || category == "talent") return text_of(CELL_BLURBS, category);
  return text_of(CELL_BLURBS, "possession");
}

StartRandomPool::TableCheck StartRandomPool::check_tables_complete() {
  TableCheck check;
  // Looks only for the id, not for a positive weight, so the "none" row with weight 0 counts as
  // covered.
  auto has_weight = [](const WeightTable& table, std::string_view id) {
    return std::any_of(table.begin(), table.end(), [id](const auto& e) { return e.first == id; });
  };

  for (auto id : OriginDefinitions::PLAYABLE_ORIGIN_IDS)
    if (!has_weight(ORIGIN_WEIGHTS, id)) check.missing.push_back(tfmt("origin:%s", std::string(id)));
  for (auto id : TalentDefinitions::ALL_TALENT_IDS)
    if (!has_weight(TALENT_WEIGHTS, id)) check.missing.push_back(tfmt("talent:%s", std::string(id)));
  for (auto id : PossessionDefinitions::SETUP_ORDER)
    if (!has_weight(POSSESSION_WEIGHTS, id)) check.missing.push_back(tfmt("possession:%s", std::string(id)));

  for (const auto& [id, w] : ORIGIN_WEIGHTS) {
    (void)w;
    if (!OriginDefinitions::is_playable_origin(id)) check.extra.push_back(tfmt("origin:%s", id));
  }
  for (const auto& [id, w] : TALENT_WEIGHTS) {
    (void)w;
    if (!json::has(TalentDefinitions::DEFINITIONS(), id)) check.extra.push_back(tfmt("talent:%s", id));
  }
  for (const auto& [id, w] : POSSESSION_WEIGHTS) {
    (void)w;
    // Relics are held to SETUP_ORDER in both directions, while roll_possession filters by
    // DEFINITIONS. An id that is defined but not in the setup order is reported as extra.
    const auto& order = PossessionDefinitions::SETUP_ORDER;
    if (std::find(order.begin(), order.end(), id) == order.end()) check.extra.push_back(tfmt("possession:%s", id));
  }
  check.ok = check.missing.empty() && check.extra.empty();
  return check;
}

}  // namespace xianlu
