#pragma once
// DaoMarkTierRules: turns Dao-mark progress, always a count of lit marks and
// never their points, into one of five tiers with its key, colour and name.
// The total gauge takes the lit count against fixed bands; each axis gauge
// takes the share of that axis's marks that are lit. Constants and pure
// functions only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace xianlu::DaoMarkTierRules {

// Tier keys by index; each is a rarity key and takes that rarity's colour.
inline constexpr std::array<std::string_view, 5> TIER_KEYS = {"green", "blue", "purple", "orange",
                                                              "red"};
// Lower edges of tiers 1 to 4: a share of an axis, or a lit count.
inline constexpr std::array<double, 4> RATIO_BANDS = {0.2, 0.45, 0.7, 0.9};
inline constexpr std::array<std::int64_t, 4> TOTAL_COUNT_BANDS = {31, 61, 101, 151};

struct GaugeTexts {
  std::string_view gauge;
  std::array<std::string_view, 5> names;
};
// Tier names of the total gauge and of each axis gauge.
inline constexpr std::array<GaugeTexts, 6> TIER_TEXTS = {{
    {"total", {"初见仙缘", "道途已明", "气象万千", "法天象地", "道御鸿蒙"}},
    {"dao_heart", {"心灯初燃", "心志弥坚", "澄澈如镜", "道心通明", "天心月圆"}},
    {"obsession", {"念起微芒", "执念渐炽", "一念不悔", "念烈如炉", "执念焚天"}},
    {"karma", {"芥子微因", "因果初结", "因线渐织", "果熟蒂落", "万法归因"}},
    {"fame", {"初露声名", "名动一方", "名震天下", "名彻九霄", "名标仙箓"}},
    {"fate", {"命若浮萍", "天命微露", "命数初定", "天命所归", "造化由心"}},
}};

// Names of a single mark's point values, in the order the point filters use.
inline constexpr std::array<std::pair<std::int64_t, std::string_view>, 5> POINT_TIER_NAMES = {{
    {30, "传奇"}, {25, "丰碑"}, {20, "铭刻"}, {15, "印记"}, {10, "足迹"}}};

struct Rgba {
  double r, g, b, a;
};
// Outline of tier labels.
inline constexpr Rgba OUTLINE_COLOR = {0.06, 0.04, 0.03, 0.92};

// Tier 0..4 of `current` lit marks out of `total` (negatives count as 0, a
// total below 1 as 1); a share exactly on an edge takes the higher tier.
int tier_index_for_ratio(std::int64_t current, std::int64_t total);
// Tier 0..4 of a lit-mark count by the bands 31, 61, 101, 151.
int tier_index_for_total(std::int64_t count);
std::string tier_key_for_total(std::int64_t count);
// Rarity colour (0xRRGGBB) of the tier's key, the index held to 0..4.
std::uint32_t tier_color(std::int64_t tier_index);
// Name of the tier on a gauge ("total" or an axis id); "" for another gauge.
std::string tier_text(std::string_view gauge, std::int64_t tier_index);
// Name of exactly that point value; "" for any other.
std::string point_tier_name(std::int64_t points);

}  // namespace xianlu::DaoMarkTierRules
