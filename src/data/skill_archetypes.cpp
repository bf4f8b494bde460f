/*
 * Answers questions about skill archetypes from one JSON file and rolls the random parts of a
 * skill. Lookups go through find_archetype or archetype_file, which load the file on first use and
 * index its rows; after a failed load they give empty results. The rolls take an optional
 * generator and fall back to the process-wide one, so a caller that passes its own can repeat a
 * result. Scales come from the numeric contract, not from the archetype file. The value line at
 * the end joins stage data, scales and recorded rewards into display text.
 */
#include "data/skill_archetypes.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/stat_table.h"
#include "numeric/numeric_contract.h"

namespace xianlu::SkillDefinitions {

namespace {

Json g_file = Json::object();
bool g_loaded = false;
std::uint64_t g_reads = 0;
// The archetype rows of the file by id, in file order: every yearly gain asks
// for a skill's row, so the ids are not read out of each row again.
std::vector<std::pair<std::string_view, const Json*>> g_rows;

// One attempt per process: a missing or malformed file is reported once and
// every lookup then answers its empty result.
void load() {
  if (g_loaded) return;
  // Set before the read, so a failure also counts as the one attempt and is not logged again on
  // every lookup.
  g_loaded = true;
  ++g_reads;
  JsonRead read = ContentDir::read_json(ARCHETYPE_PATH);
  switch (read.status) {
    case ReadStatus::missing:
      logf("SkillDefinitions: 缺少 %s", ARCHETYPE_PATH);
      return;
    case ReadStatus::unreadable:
      logf("SkillDefinitions: 无法读取 %s", ARCHETYPE_PATH);
      return;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("SkillDefinitions: %s 解析失败", ARCHETYPE_PATH);
      return;
    case ReadStatus::ok:
      break;
  }
  // Valid JSON with another top level, such as an array, is refused too, and g_file stays an empty
  // object.
  if (!read.value.is_object()) {
    logf("SkillDefinitions: %s 解析失败", ARCHETYPE_PATH);
    return;
  }
  // The file must be in its final place before the rows are indexed, since g_rows keeps pointers
  // into g_file. Changing g_file afterwards would leave them dangling.
  g_file = std::move(read.value);
  for (const Json& row : json::array_ref(g_file, "archetypes"))
    if (row.is_object()) g_rows.emplace_back(json::get_text(row, "id"), &row);
}

// An empty id is turned away before loading, so it neither triggers the read nor matches a row. If
// two rows share an id, the first in the file wins.
const Json* find_archetype(std::string_view id) {
  if (id.empty()) return nullptr;
  load();
  for (const auto& [row_id, row] : g_rows)
    if (row_id == id) return row;
  return nullptr;
}

// The result points into the loaded file and is null for an unknown archetype, an unknown stage or
// a stage that is not an object.
const Json* find_stage(std::string_view archetype, std::string_view stage) {
  const Json* row = find_archetype(archetype);
  if (!row) return nullptr;
  const Json* s = json::at_path(*row, {"stages", stage});
  return (s && s->is_object()) ? s : nullptr;
}

double draw(Rng* rng) { return rng ? rng->real() : global_rng().real(); }

// Rounds to two decimals: 1.236 becomes floor(124.1) / 100 = 1.24.
double snap_cent(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

// Shorter keyword lists leave empty views at the end of the array, which the search has to skip.
// The gongfa list fills all 18 places, so one more keyword there needs a larger array.
struct RouteRow {
  std::string_view archetype;
  std::array<std::string_view, 18> keywords;
};

// Tried in this order; the first archetype with a keyword in the name wins.
constexpr std::array<RouteRow, 5> ROUTES = {{
    {"gongfa", {"剑", "刀", "枪", "戟", "拳", "掌", "指", "煞", "魔", "血", "火", "雷", "冰", "霜",
                "灭", "诛", "斩", "劲"}},
    {"wudao", {"道", "心", "禅", "悟", "玄", "清", "静", "无", "虚"}},
    {"tianji", {"天机", "星", "卦", "演", "算", "命", "象", "神识"}},
    {"yangsheng", {"寿", "生", "春", "医", "药", "养", "息"}},
    {"cangfeng", {"锋", "匿", "影", "潜", "藏", "隐", "雾"}},
}};

std::string stat_display_name(const std::string& stat) {
  return std::string(RarityTable::table_get(StatTable::STAT_NAMES_ZH, stat, std::string_view(stat)));
}

// Only a positive value needs an explicit sign, as %d prints the minus itself. Zero gives an empty
// string, which the caller drops.
std::string format_stat(const std::string& stat, std::int64_t value) {
  if (value == 0) return "";
  return tfmt("%s %s%d", stat_display_name(stat), value > 0 ? "+" : "", value);
}

}  // namespace

const Json& archetype_file() {
  load();
  return g_file;
}

// Loads first, so the count is at least 1.
std::uint64_t archetype_reads() {
  load();
  return g_reads;
}

// Clears the rows together with the file they point into. g_reads keeps counting, so a load after
// a reset raises it instead of starting again at 1.
void reset_archetypes_for_tests() {
  g_rows.clear();
  g_file = Json::object();
  g_loaded = false;
}

int stage_index(std::string_view stage) {
  for (std::size_t i = 0; i < STAGE_ORDER.size(); ++i)
    if (STAGE_ORDER[i] == stage) return static_cast<int>(i);
  return -1;
}

// The last stage and an unknown stage both give "", so the answer alone does not tell them apart.
std::string next_stage(std::string_view stage) {
  int i = stage_index(stage);
  if (i < 0 || i + 1 >= static_cast<int>(STAGE_ORDER.size())) return "";
  return std::string(STAGE_ORDER[static_cast<std::size_t>(i) + 1]);
}

std::string get_stage_label(std::string_view stage) {
  for (const auto& [id, label] : STAGE_LABELS)
    if (id == stage) return std::string(label);
  return std::string(stage);
}

std::string get_archetype_theme(std::string_view archetype) {
  const Json* row = find_archetype(archetype);
  return row ? json::get_string(*row, "theme") : "";
}

// Turns the stat-to-value object of the file into an array of {"stat", "value"} entries; an
// unknown archetype gives an empty array.
Json get_archetype_bonus_profile(std::string_view archetype) {
  Json out = Json::array();
  const Json* row = find_archetype(archetype);
  if (!row) return out;
  for (const auto& [stat, value] : json::object_ref(*row, "bonus_profile").items()) {
    out.push_back(Json{{"stat", stat}, {"value", json::to_real(value)}});
  }
  return out;
}

Json get_stage_passive(std::string_view archetype, std::string_view stage) {
  return stage_passive_ref(archetype, stage);
}

// Returns a reference into the loaded table, or to a shared empty object, without copying. It must
// not be kept across reset_archetypes_for_tests; get_stage_passive hands out a copy instead.
const Json& stage_passive_ref(std::string_view archetype, std::string_view stage) {
  const Json* s = find_stage(archetype, stage);
  return s ? json::object_ref(*s, "passive") : json::empty_object();
}

Json get_stage_up_effects(std::string_view archetype, std::string_view stage) {
  const Json* s = find_stage(archetype, stage);
  if (!s) return Json::array();
  return json::get_array(*s, "on_stage_up");
}

// Pools the archetype's own variants with the shared demon ones and draws once over both. With two
// ordinary variants and one demon variant of weight 1 and a factor of 3, the weights are 1, 1 and
// 3, so the demon variant has 60%.
Json roll_stage_event(std::string_view archetype, std::string_view stage, bool is_demon, Rng* rng,
                      int realm_index) {
  std::vector<const Json*> variants;
  std::vector<double> weights;
  if (const Json* row = find_archetype(archetype)) {
    if (const Json* list = json::at_path(*row, {"stage_events", stage}); list && list->is_array()) {
      for (const Json& v : *list) {
        if (!v.is_object()) continue;
        variants.push_back(&v);
        weights.push_back(json::get_real(v, "weight", 1.0));
      }
    }
  }
  if (is_demon) {
    double factor = get_demon_variant_weight();
    const Json* list = json::at_path(archetype_file(), {"demon_stage_events", stage});
    if (list && list->is_array()) {
      for (const Json& v : *list) {
        if (!v.is_object()) continue;
        variants.push_back(&v);
        weights.push_back(json::get_real(v, "weight", 1.0) * factor);
      }
    }
  }
  // Returns before drawing, so a stage without events does not advance the generator.
  if (variants.empty()) return Json::object();
  double total = 0.0;
  for (double w : weights) total += w;
  double roll = draw(rng) * total;
  // The last variant stands in when rounding leaves the roll just above zero after the loop.
  const Json* picked = variants.back();
  for (std::size_t i = 0; i < variants.size(); ++i) {
    roll -= weights[i];
    if (roll <= 0.0) {
      picked = variants[i];
      break;
    }
  }
  // Works on a copy, because the swap to the high-realm text below must not change the loaded
  // table.
  Json out = *picked;
  if (realm_index >= 3) {
    std::string high = json::get_string(out, "text_high");
    if (!high.empty()) out["text"] = high;
  }
  return out;
}

std::vector<std::string> demon_name_keywords() {
  std::vector<std::string> out;
  for (const std::string& k : json::string_list(json::array_ref(archetype_file(), "demon_name_keywords")))
    if (!k.empty()) out.push_back(k);
  return out;
}

// From blue upwards wudao and tianji are boosted before the total is summed, so the other
// archetypes lose share while their own weights stay the same.
std::string roll_archetype(std::string_view rarity, Rng* rng) {
  bool high = RarityTable::rarity_rank(RarityTable::normalize_rarity(rarity)) >=
              RarityTable::rarity_rank("blue");
  std::array<double, ARCHETYPE_ROLL_WEIGHTS.size()> weights{};
  double total = 0.0;
  for (std::size_t i = 0; i < ARCHETYPE_ROLL_WEIGHTS.size(); ++i) {
    const auto& row = ARCHETYPE_ROLL_WEIGHTS[i];
    double w = row.weight;
    if (high && (row.id == "wudao" || row.id == "tianji")) w *= HIGH_RARITY_BOOST;
    weights[i] = w;
    total += w;
  }
  double roll = draw(rng) * total;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    roll -= weights[i];
    if (roll <= 0.0) return std::string(ARCHETYPE_ROLL_WEIGHTS[i].id);
  }
  return "gongfa";
}

// The order of the rows decides when a name fits several: one with both 剑 and 玄 is gongfa, because
// that row comes before wudao. No match gives "", and nothing is rolled here.
std::string route_archetype_for_name(std::string_view skill_name) {
  for (const RouteRow& row : ROUTES) {
    for (std::string_view k : row.keywords) {
      // An empty keyword is contained in every name, so without this check the padding of a short
      // row would match anything.
      if (!k.empty() && text::contains(skill_name, k)) return std::string(row.archetype);
    }
  }
  return "";
}

// ARCHETYPE_WUMING gets half the usual value at red and pink; at other rarities the archetype
// makes no difference.
int get_sutra_candidate_combat(std::string_view archetype, std::string_view rarity) {
  bool nameless = archetype == ARCHETYPE_WUMING;
  if (rarity == "red") return nameless ? 6 : 12;
  if (rarity == "pink") return nameless ? 8 : 16;
  return 12;
}

double get_rarity_passive_scale(std::string_view rarity) {
  return NumericModel::_contract_real({"skill_stage_contract", "rarity_passive_scale", rarity}, 1.0);
}

double get_skill_cultivation_scale(std::string_view rarity) {
  return NumericModel::_contract_real({"skill_cultivation_scale", rarity}, 1.0);
}

double get_passive_scale_jitter() {
  return NumericModel::_contract_real({"skill_stage_contract", "passive_scale_jitter"}, 0.1);
}

double get_demon_variant_weight() {
  return NumericModel::_contract_real({"skill_stage_contract", "demon_variant_weight"}, 3.0);
}

SkillScales bake_skill_scales(std::string_view rarity, Rng* rng) {
  double j = get_passive_scale_jitter();
  double factor = (1.0 - j) + 2.0 * j * draw(rng);
  SkillScales out;
  out.passive_scale = snap_cent(get_rarity_passive_scale(rarity) * factor);
  out.cultivation_scale = snap_cent(get_skill_cultivation_scale(rarity) * factor);
  return out;
}

double roll_passive_scale(std::string_view rarity, Rng* rng) {
  return bake_skill_scales(rarity, rng).passive_scale;
}

std::string current_stage_value_line(std::string_view archetype, std::string_view current_stage,
                                     double passive_scale, double combat_scale,
                                     const Json& granted_rewards, bool granted_is_base) {
  if (archetype.empty()) return "";
  // A scale of zero or less counts as not set and reads as 1.
  double scale = passive_scale > 0.0 ? passive_scale : 1.0;
  Json passive = get_stage_passive(archetype, current_stage);
  std::vector<std::string> parts;
  double cult = json::get_real(passive, "cultivation_mult") * scale;
  if (cult > 0.0) parts.push_back(tfmt("岁月修行 +%d%%", round_half_away(cult * 100.0)));
  double bt = json::get_real(passive, "breakthrough_bonus") * scale;
  if (bt > 0.0) parts.push_back(tfmt("突破把握 +%d%%", round_half_away(bt * 100.0)));

  std::vector<std::pair<std::string, std::int64_t>> stats;
  if (granted_rewards.is_object() && !granted_rewards.empty()) {
    // Recorded rewards are shown as granted; a base combat reward follows the
    // skill's combat scale but never drops below what was granted.
    for (const auto& [stat, value] : granted_rewards.items()) {
      std::int64_t v = json::to_int(value);
      // With 10 granted, a combat scale of 1.5 shows 15, and a scale of 0.8 still shows 10.
      if (granted_is_base && stat == "combat_power")
        v = round_half_away(json::to_real(value) * std::max(1.0, combat_scale));
      stats.emplace_back(stat, v);
    }
  } else {
    // With no recorded rewards, the line is built from the stage's own stat_delta effects, adding
    // up repeated stats in order of first appearance.
    for (const Json& e : get_stage_up_effects(archetype, current_stage)) {
      if (!e.is_object() || json::get_string(e, "type") != "stat_delta") continue;
      std::string stat = json::get_string(e, "stat");
      std::int64_t delta = json::get_int(e, "delta");
      if (stat.empty() || delta == 0) continue;
      bool found = false;
      for (auto& [s, sum] : stats) {
        if (s == stat) {
          sum += delta;
          found = true;
          break;
        }
      }
      if (!found) stats.emplace_back(stat, delta);
    }
    // Scaling comes after the summing so that rounding happens once: two deltas of 3 at 1.5 give
    // 9, where rounding each would give 10. Unlike the recorded rewards, a scale below 1 lowers
    // the number here.
    if (combat_scale != 1.0) {
      for (auto& [s, sum] : stats)
        if (s == "combat_power") sum = round_half_away(static_cast<double>(sum) * combat_scale);
    }
  }
  for (const auto& [stat, value] : stats) {
    // Deltas that cancel out, such as +5 and -5, come back empty and leave no stray separator.
    std::string part = format_stat(stat, value);
    if (!part.empty()) parts.push_back(part);
  }
  return text::join(parts, " · ");
}

}  // namespace xianlu::SkillDefinitions
