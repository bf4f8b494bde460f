// EventScheduler: the fate stage check. Once per stage of a mortal life a
// fortune-weighted roll, with pity for every miss, may open the two-card
// immortal-fate chain; the same roll picks the chain's variant.

#include "core/random.h"
#include "event/road/fate_chain.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

void RoadLines::_run_fate_stage_check(EventState& state) {
  // Past the mortal realm, as on most cards: answered before the root is read.
  if (_s._game.get_realm_index() != 0 || _s._game.is_dao_initiated()) return;
  // These roots have awakenings of their own.
  const std::string root = _s._game.get_talent_id();
  if (root == "xulinggen" || root == "tianlinggen") return;
  if (_s._game.dao_entry().is_dao_invitation_armed() || EventScheduler::is_chain_active(state)) return;
  const std::int64_t age = _s._game.get_age();
  const std::int64_t shown = json::get_int(state.mortal_state, "mortal_events_shown");
  if (shown < NumericModel::get_fate_min_mortal_events() && age < NumericModel::get_fate_youth_max_age()) return;
  const std::string stage = NumericModel::get_fate_stage_for_age(age);
  if (stage.empty()) return;
  Json& fate = state.fate_state;
  Json& checked = member_object(fate, "stage_checked");
  if (json::get_bool(checked, stage)) return;
  // Marked before the roll: a stage rolls once, whatever comes of it.
  checked[stage] = true;
  const std::int64_t streak = json::get_int(fate, "fail_streak");
  const double probability =
      NumericModel::get_fate_roll_probability(_s._game.get_stat("fortune"), NumericModel::get_fate_pity_bonus(streak));
  const double roll = global_rng().real();
  if (roll < probability) {
    fate["chain_active"] = true;
    fate["chain_stage"] = stage;
    fate["chain_step"] = "a1";
    fate["chain_variant"] = _derive_chain_variant(roll, _s._game.get_origin_id(), stage);
  } else {
    fate["fail_streak"] = streak + 1;
  }
}

std::int64_t RoadLines::_derive_chain_variant(double roll, std::string_view origin_id,
                                              std::string_view stage_id) const {
  const std::int64_t count = FateChain::get_variant_count(origin_id, stage_id);
  if (count <= 1) return 0;
  std::int64_t index = static_cast<std::int64_t>(roll * 100000) % count;
  // A variant whose first card the life has closed (by a tag, or by sex) gives way to the next one it has not.
  if (const std::int64_t open = _open_chain_variant(origin_id, stage_id, index, count); open >= 0) index = open;
  const std::vector<bool> flags = FateChain::get_lucky_flags(origin_id, stage_id);
  if (std::find(flags.begin(), flags.end(), true) == flags.end()) return index;
  // A step that passes on any answer is only for the fortunate.
  if (_s._game.get_stat("fortune") >= NumericModel::get_fate_lucky_min_fortune()) return index;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t at = (index + k) % count;
    if (at < static_cast<std::int64_t>(flags.size()) && !flags[static_cast<std::size_t>(at)]) return at;
  }
  return index;
}

std::int64_t RoadLines::_open_chain_variant(std::string_view origin_id, std::string_view stage_id,
                                            std::int64_t from, std::int64_t count) const {
  const auto closed = [&](std::int64_t variant) {
    const Json* card = FateChain::find_chain_event(origin_id, stage_id, "a1", variant);
    if (!card) return false;
    // A scene of one sex only (the exam hall) is closed to the other.
    if (const std::string_view only = json::get_text(*card, "gender"); !only.empty() && only != _s._game.get_gender())
      return true;
    for (const Json& tag : json::array_ref(*card, "exclude_tags"))
      if (tag.is_string() && _s._game.has_tag(tag.get_ref<const std::string&>())) return true;
    return false;
  };
  for (std::int64_t k = 0; k < count; ++k)
    if (!closed((from + k) % count)) return (from + k) % count;
  return -1;
}

}  // namespace xianlu
