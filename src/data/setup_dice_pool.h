#pragma once
// StartRandomPool: the weights with which the setup dice and the random cells
// pick an origin, a talent and starting relics; the weighted pick, the pick
// within a sand budget, and the labels of the random cells. Draws use the
// process-wide generator.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xianlu {

class StartRandomPool {
 public:
  // Id -> weight, walked in the order given.
  using WeightTable = std::vector<std::pair<std::string, double>>;

  // Content key of the random cell in every selector.
  static constexpr const char* RANDOM_CELL_KEY = "__random__";

  static const WeightTable ORIGIN_WEIGHTS;
  static const WeightTable TALENT_WEIGHTS;
  static const WeightTable POSSESSION_WEIGHTS;

  // Labels ("origin", "talent", "possession_0", "possession_1") and blurbs
  // ("origin", "talent", "possession") of the random cells.
  static const std::vector<std::pair<std::string, std::string>> CELL_LABELS;
  static const std::vector<std::pair<std::string, std::string>> CELL_BLURBS;

  // One id drawn by weight, skipping non-positive weights and `exclude`; "" when none can win.
  static std::string pick_weighted(const WeightTable& weights, const std::vector<std::string>& exclude = {});
  // A weighted pick among the unlocked ids the sand affords (cost strictly
  // below it), else among the free ones; "" when neither exists.
  static std::string pick_in_budget(const WeightTable& weights, const std::vector<std::string>& unlocked_ids,
                                    const std::map<std::string, std::int64_t>& costs, std::int64_t available_sand,
                                    const std::vector<std::string>& exclude = {});
  // Random-cell draws over every playable origin, defined talent or relic.
  static std::string roll_origin();
  static std::string roll_talent();
  static std::string roll_possession(std::string_view exclude_id = "");
  // Whether the dice lands on the random cell: 1 chance in (pool size + 1).
  static bool dice_lands_random(int pool_size);
  // Label of a category's random cell; the possession slot is clamped to 0 or 1.
  static std::string get_cell_label(std::string_view category, int slot = 0);
  // Blurb of a category's random cell (the possession blurb for anything else).
  static std::string get_cell_blurb(std::string_view category);

  struct TableCheck {
    bool ok = true;
    std::vector<std::string> missing;  // "origin:%s", "talent:%s", "possession:%s"
    std::vector<std::string> extra;
  };
  // Whether the weight tables cover exactly the catalogues' ids.
  static TableCheck check_tables_complete();

  // The pick of pick_weighted for a given draw in [0, 1) of the total weight.
  static std::string _pick_weighted_at(const WeightTable& weights, const std::vector<std::string>& exclude,
                                       double unit_draw);
};

}  // namespace xianlu
