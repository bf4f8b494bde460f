#pragma once
// An effect list read once into typed entries, for the lists of the shared
// content that cards apply over and over: GameState applies them as it
// applies the list as written, without looking a key up again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

struct TypedEffect {
  enum class Kind : std::uint8_t { stat_delta, tag_add, tag_remove, possession_gain, possession_remove, forced_ending };
  Kind kind = Kind::stat_delta;
  // stat_delta: the stat as written, its change and whether a halving spares it.
  std::string_view stat;
  std::int64_t delta = 0;
  bool no_mitigate = false;
  // tag_add: the tag trimmed, its ladder and the tags it replaces; tag_remove: the tag as written.
  std::string tag;
  std::vector<std::string> ladder, upgrade_from;
  std::string_view category, rarity;
  std::int64_t years = 0;
  // The effect as written, which the possession and ending kinds read.
  const Json* record = nullptr;
};

using TypedEffectList = std::vector<TypedEffect>;

// The entries of `list` that do anything, in order; the strings viewed stay
// in `list`, which must outlive the result. Not a list: no entry.
TypedEffectList read_typed_effects(const Json& list);

}  // namespace xianlu
