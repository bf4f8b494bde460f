#pragma once
// SetupDice: the setup screen's dice, the loadout a new life starts with when
// the player lets chance choose. A fresh candidate is drawn from the origins
// and talents the profile owns for free; then the origin, the talent and each
// possession slot are drawn by weight among what the profile has unlocked,
// where a paid item lands only while its price stays below what is left of
// the sand. Nothing is charged here: every paid item that lands becomes a
// charge request, which the start of the life charges. Draws use the
// process-wide generator; the candidate is not yet a start request.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class SetupDice {
 public:
  struct Roll {
    Json character = Json::object();  // the candidate, possessions written in
    // One run-enable request {kind "content", category, content_id, slot} per paid item.
    Json charges = Json::array();
    std::int64_t pending_total = 0;  // the sum of their enable costs
  };

  // The pools a fresh candidate is drawn from: {origin_tags, talent_tags} of
  // the owned playable origins (the clan branch when none) and owned talents.
  static Json generation_options(const Json& meta_progression);
  // A fresh candidate and the whole dice roll, against the profile's
  // meta_progression record (its balance, progress and latched keys).
  static Roll roll(const Json& meta_progression);
  // "全部随机": every slot left to chance, drawn at entry from the whole
  // catalogue (every playable origin, every talent, every relic) whatever
  // the unlocks, and free. A life started so counts in "random_all.starts".
  static Roll roll_all_random(const Json& meta_progression);

  // What the setup screen does to the candidate when an origin, a talent or
  // the possession slots change.
  static void apply_origin(Json& candidate, std::string_view origin);
  static void apply_talent(Json& candidate, std::string_view talent);
  static void apply_possessions(Json& candidate, const std::vector<std::string>& ids);
  // Drops every known identity tag; the start of the life adds what it needs.
  static void sync_identity_tags(Json& candidate);
};

}  // namespace xianlu
