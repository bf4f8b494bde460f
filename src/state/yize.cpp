/*
 * Counts failed breakthroughs per target in the character record and carries them into later lives
 * as yize stacks in the profile. One failure raises the consecutive count, the lifetime count and
 * the stack together; a reset clears only the consecutive count, so the lifetime count can still
 * feed the pity bonus of higher targets. Single stacks are set or removed through _profile_access,
 * while the gift, the switch and the seen mark read the profile, change their keys and write it
 * back.
 */
#include "state/yize.h"

#include <algorithm>

#include "core/text.h"
#include "hooks/service_views.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

std::int64_t Yize::stacks_in(const Json& profile, std::string_view target) {
  // A stored count below 0 reads as 0, so a failure recorded over -2 writes 1.
  return std::max<std::int64_t>(0, json::get_int(json::object_ref(profile, "yize_stacks"), target));
}

// --- breakthrough failures of this life

std::int64_t Yize::get_breakthrough_failures() const {
  // This total is a stored count of its own, not a sum of the per-target tables.
  return json::get_int(_game._character, "breakthrough_failures");
}

std::int64_t Yize::get_breakthrough_failures_by_target(std::string_view target) const {
  return json::get_int(json::object_ref(_game._character, "breakthrough_failures_by_target"), target);
}

void Yize::record_breakthrough_failure(std::string_view target) {
  const std::string t(target);
  for (const char* key : {"breakthrough_failures_by_target", "breakthrough_failures_lifetime"}) {
    Json& counts = json::ensure_object(_game._character, key);
    counts[t] = json::get_int(counts, t) + 1;
  }
  // The stack is added whatever the switch says, and with no upper bound.
  // The profile is read and let go before the write: a copy still held
  // elsewhere would make the store copy the whole profile to edit it.
  if (_game._profile_access) {
    // The view is a temporary that ends with this statement, so it is gone before set_yize_stacks
    // runs.
    const std::int64_t stacks = stacks_in(*_game._profile_view(), t);
    _game._profile_access->set_yize_stacks(t, stacks + 1);
  }
}

void Yize::reset_breakthrough_failures(std::string_view target) {
  auto it = _game._character.find("breakthrough_failures_by_target");
  // A missing table already reads as 0 for each target, so none is created.
  if (it == _game._character.end() || !it->is_object()) return;
  (*it)[std::string(target)] = 0;
}

std::int64_t Yize::get_breakthrough_pity_failures(std::string_view target) const {
  const std::int64_t consecutive = get_breakthrough_failures_by_target(target);
  const double ratio = NumericModel::get_breakthrough_pity_inherit_ratio();
  const Json* lifetime = json::find(_game._character, "breakthrough_failures_lifetime");
  const auto& targets = yize_keys::TARGETS;
  const auto pos = std::find(targets.begin(), targets.end(), target);
  // The first target has nothing below it to inherit from, and an unknown target has no place in
  // the order; both get the plain consecutive count.
  if (ratio <= 0.0 || !lifetime || !lifetime->is_object() || pos == targets.end() || pos == targets.begin())
    return consecutive;
  std::int64_t lower = 0;
  // The order of TARGETS decides what counts as lower. Lifetime counts are summed because a reset
  // leaves them alone.
  for (auto it = targets.begin(); it != pos; ++it) lower += json::get_int(*lifetime, *it);
  // With 2 consecutive failures, a ratio of 0.5 and 3 lifetime failures at lower targets, 1.5 is
  // cut to 1 and the result is 3.
  return consecutive + trunc_to_int(ratio * static_cast<double>(lower));
}

// --- yize stacks

void Yize::set_yize_consume_enabled(bool enabled) {
  Json profile = _game._read_profile();
  const Json* v = json::find(profile, yize_keys::CONSUME_ENABLED);
  // A missing or non-boolean value counts as enabled, so enabling it on a new profile writes
  // nothing.
  const bool stored = (v && v->is_boolean()) ? v->get<bool>() : true;
  if (stored == enabled) return;
  profile[yize_keys::CONSUME_ENABLED] = enabled;
  _game._write_profile(profile);
}

void Yize::_consume_yize_stacks(std::string_view target) {
  if (!_game._profile_access) return;
  {
    // Let go before the write, as above.
    const auto profile = _game._profile_view();
    const Json* stacks = json::find(*profile, "yize_stacks");
    if (!stacks || !stacks->is_object() || !json::find(*stacks, target)) return;
  }
  // The entry goes, rather than standing at 0.
  _game._profile_access->set_yize_stacks(target, std::nullopt);
}

Json Yize::yize_gift_fill_table(const Json& existing, std::int64_t target_stacks) {
  const std::int64_t most = NumericModel::get_yize_max_stacks();
  // A negative request means the full maximum; others are held between 0 and it. If the maximum
  // were 10, -1 would give 10 and 4 would give 4.
  const std::int64_t wanted = target_stacks >= 0 ? clamp_low_first<std::int64_t>(target_stacks, 0, most) : most;
  const Json& old = existing.is_object() ? existing : json::empty_object();
  Json out = Json::object();
  // Only the listed targets are carried over. With 4 wanted, a held 1 becomes 4 and a held 7 stays
  // 7, even if that is above the maximum.
  for (std::string_view target : yize_keys::TARGETS)
    out[std::string(target)] = std::max(json::get_int(old, target), wanted);
  return out;
}

bool Yize::ensure_yize_update_gift() {
  Json profile = _game._read_profile();
  if (json::get_bool(profile, yize_keys::GIFT_DONE)) return false;
  Json existing = Json::object();
  for (std::string_view target : yize_keys::TARGETS) existing[std::string(target)] = stacks_in(profile, target);
  const bool no_lit_mark = json::object_ref(json::object_ref(profile, "dao_marks"), "nodes").empty();
  const bool no_progress = json::get_real(json::object_ref(profile, "meta_progression"), "dao_progress") <= 0.0;
  // Either a lit mark or some progress is enough to get the full maximum instead of the smaller
  // gift.
  const std::int64_t target_stacks = (no_lit_mark && no_progress) ? YIZE_GIFT_FRESH_STACKS : -1;
  profile["yize_stacks"] = yize_gift_fill_table(existing, target_stacks);
  // Saved in the same write as the stacks, so a later call finds the flag and grants nothing more.
  profile[yize_keys::GIFT_DONE] = true;
  _game._write_profile(profile);
  return true;
}

std::string Yize::get_yize_fingerprint() const {
  const auto profile = _game._profile_view();
  std::string out;
  for (std::string_view target : yize_keys::TARGETS) {
    // Every count adds at least one digit, so an empty string can only mean the first target.
    // Counts of 0, 2, 0, 0 and 1 give "0|2|0|0|1".
    if (!out.empty()) out += "|";
    out += std::to_string(stacks_in(*profile, target));
  }
  return out;
}

bool Yize::has_unseen_yize() const {
  const auto profile = _game._profile_view();
  const bool any = std::any_of(yize_keys::TARGETS.begin(), yize_keys::TARGETS.end(),
                               [&](std::string_view t) { return stacks_in(*profile, t) > 0; });
  // Without this, a profile with no stacks and no saved fingerprint would count as unseen.
  if (!any) return false;
  // Any difference counts, a drop included: using up one target's stacks while another still has
  // some makes this true until mark_yize_seen runs.
  return json::get_string(*profile, yize_keys::SEEN_FINGERPRINT) != get_yize_fingerprint();
}

void Yize::mark_yize_seen() {
  Json profile = _game._read_profile();
  const std::string current = get_yize_fingerprint();
  if (json::get_string(profile, yize_keys::SEEN_FINGERPRINT) == current) return;
  profile[yize_keys::SEEN_FINGERPRINT] = current;
  _game._write_profile(profile);
}

}  // namespace xianlu
