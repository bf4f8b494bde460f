// OriginLedgers: the poor family's resolve with the desperation boost, the royal
// orphan's broken seal, the rural homeland, the heaven-chosen disciple's
// hidden talent and the clan branch's debt.

#include <algorithm>

#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Held while the resolve balance is at or above the arrogance threshold, and dropped again once
// spending brings it below.
constexpr std::string_view RESOLVE_PRIDE_MARK = "傲骨";
constexpr std::string_view ROYAL_TRACE_MARK = "印迹在外";
constexpr std::string_view CLAN_DEBT_MARK = "族债未偿";

// Touches the tags only when the held state differs from the wanted one, so the refresh methods
// can run after every ledger write without adding a mark twice or removing one that is not there.
// Marks added here go in under the category "suo".
void sync_ledger_mark(GameState& state, std::string_view tag, bool wanted) {
  if (wanted && !state.has_tag(tag))
    state.add_tag(tag, "suo");
  else if (!wanted && state.has_tag(tag))
    state.remove_tag(tag);
}

}  // namespace

// --- resolve

void OriginLedgers::_refresh_resolve_markers() {
  const std::int64_t resolve = json::get_int(origin_ledger_ref("resolve_ledger"), "resolve");
  sync_ledger_mark(_game, RESOLVE_PRIDE_MARK, resolve >= NumericModel::get_origin_resolve_arrogance_threshold());
}

// Raises the spendable balance and the lifetime total together: with 4 held and 9 earned, adding 3
// gives 7 and 12. Spending lowers only the balance, so earned_total never falls. Zero and negative
// amounts are ignored, as is an empty ledger.
void OriginLedgers::add_resolve(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _resolve_ledger_mut();
  if (ledger.empty()) return;
  ledger["resolve"] = json::get_int(ledger, "resolve") + n;
  ledger["earned_total"] = json::get_int(ledger, "earned_total") + n;
  _game.record_dao_counter("resolve.gain", n);
  // Must follow the write, because the refresh reads the balance back from the ledger and would
  // otherwise judge the old value.
  _refresh_resolve_markers();
  _game.character_updated.emit();
}

// Spends all of `n` or nothing: with 2 held, a call for 3 returns false and changes no field. The
// purposes "burn" and "refuse" each feed their own total and dao counter; a different purpose only
// lowers the balance.
bool OriginLedgers::try_consume_resolve(std::int64_t n, std::string_view purpose) {
  if (n <= 0) return false;
  Json& ledger = _resolve_ledger_mut();
  if (ledger.empty()) return false;
  const std::int64_t held = json::get_int(ledger, "resolve");
  if (held < n) return false;
  ledger["resolve"] = held - n;
  // A spend of whatever purpose restarts the idle count that _close_resolve_ledger_on_realm_end
  // raises.
  ledger["idle_realms"] = 0;
  if (purpose == "burn") ledger["burned_total"] = json::get_int(ledger, "burned_total") + n;
  if (purpose == "refuse") ledger["refused_total"] = json::get_int(ledger, "refused_total") + n;
  if (purpose == "burn") _game.record_dao_counter("resolve.burn", n);
  if (purpose == "refuse") _game.record_dao_counter("resolve.refuse", n);
  _refresh_resolve_markers();
  _game.character_updated.emit();
  return true;
}

// Burns as much as the cap allows and returns the points really spent, so the caller can scale its
// bonus by the result. With 7 held and a cap of 5 it spends 5 and leaves 2; 0 means nothing was
// burned.
std::int64_t OriginLedgers::burn_resolve_for_breakthrough() {
  if (_game.get_origin_id() != "hanmen") return 0;
  const std::int64_t burned = std::min(json::get_int(origin_ledger_ref("resolve_ledger"), "resolve"),
                                       NumericModel::get_origin_resolve_burn_points_cap());
  if (burned <= 0) return 0;
  return try_consume_resolve(burned, "burn") ? burned : 0;
}

// An empty ledger fails even for a minimum of 0. A negative minimum counts as 0, which a ledger
// holding no resolve meets.
bool OriginLedgers::can_burn_resolve(std::int64_t minimum) const {
  const Json& ledger = origin_ledger_ref("resolve_ledger");
  return !ledger.empty() && json::get_int(ledger, "resolve") >= std::max<std::int64_t>(minimum, 0);
}

// The price is fixed at 3 resolve and the boost grows by three times the per-point value, so the
// two 3s must change together. A failed spend leaves the boost untouched.
bool OriginLedgers::fuel_demon_desperation() {
  if (!try_consume_resolve(3, "burn")) return false;
  _game._character["hanmen_desperation_boost"] = json::get_real(_game._character, "hanmen_desperation_boost") +
                                                 3.0 * NumericModel::get_origin_resolve_desperation_boost();
  // try_consume_resolve has already emitted once, but before the boost was written; this second
  // signal lets listeners see it.
  _game.character_updated.emit();
  return true;
}

// Changes the boost without spending resolve. Boosts add up until take_demon_desperation_boost
// collects them.
void OriginLedgers::add_demon_desperation_boost(double delta) {
  _game._character["hanmen_desperation_boost"] = json::get_real(_game._character, "hanmen_desperation_boost") + delta;
  _game.character_updated.emit();
}

// A positive boost is handed out once: it is zeroed as it is read, so a second call returns 0
// unless more was added in between. No update signal is sent.
double OriginLedgers::take_demon_desperation_boost() {
  const double boost = json::get_real(_game._character, "hanmen_desperation_boost");
  if (boost > 0.0) _game._character["hanmen_desperation_boost"] = 0.0;
  return boost;
}

void OriginLedgers::_close_resolve_ledger_on_realm_end() {
  // From realm index 4 on, held resolve no longer counts as idle and brings no inner demon.
  if (_game.get_realm_index() >= 4) return;
  std::int64_t resolve = 0;
  {
    // The balance is copied out of this block so that no ledger reference is still in use when
    // add_stat writes to the character.
    Json& ledger = _resolve_ledger_mut();
    ledger["idle_realms"] = json::get_int(ledger, "idle_realms") + 1;
    resolve = json::get_int(ledger, "resolve");
  }
  // The penalty depends on the balance still held, not on idle_realms: it is the same flat amount
  // at each realm end while resolve stays at or above the threshold.
  if (resolve >= NumericModel::get_origin_resolve_ledger_threshold()) {
    const std::int64_t demon = NumericModel::get_origin_resolve_idle_demon_per_realm();
    if (demon != 0) _game.add_stat("inner_demon", demon);
  }
  _game.character_updated.emit();
}

// --- the royal seal

bool OriginLedgers::has_royal_seal() const {
  // Both the origin and the possession are needed, so losing the item ends the seal's use even for
  // this origin.
  return _game.get_origin_id() == "royal_orphan" && _game.has_possession_named("残缺王印");
}

bool OriginLedgers::try_reveal_royal_seal() {
  // The tag checked here blocks a reveal before anything is counted, so a refused call leaves no
  // trace.
  if (!has_royal_seal() || _game.has_tag("藏印")) return false;
  Json& ledger = _royal_seal_ledger_mut();
  ledger["seal_used_total"] = json::get_int(ledger, "seal_used_total") + 1;
  _game.record_dao_counter("royal.seal");
  if (!_game.has_tag(ROYAL_TRACE_MARK)) _game.add_tag(ROYAL_TRACE_MARK, "suo");
  _game.character_updated.emit();
  return true;
}

// A negative `n` cools the hunt. The stage stays within 0 to 3: stage 2 plus 5 gives 3, and stage
// 1 minus 4 gives 0.
void OriginLedgers::add_royal_hunt_stage(std::int64_t n) {
  Json& ledger = _royal_seal_ledger_mut();
  if (ledger.empty()) return;
  ledger["hunt_stage"] = clamp_low_first<std::int64_t>(json::get_int(ledger, "hunt_stage") + n, 0, 3);
  _game.character_updated.emit();
}

// Calls are not limited here; the price of each is one point of obligation, which stays until it
// is relieved, cleared or worn off at realm ends.
bool OriginLedgers::try_call_retainer() {
  Json& ledger = _royal_seal_ledger_mut();
  if (ledger.empty()) return false;
  ledger["retainer_calls"] = json::get_int(ledger, "retainer_calls") + 1;
  ledger["obligation_debt"] = json::get_int(ledger, "obligation_debt") + 1;
  _game.record_dao_counter("royal.retainer");
  _game.character_updated.emit();
  return true;
}

void OriginLedgers::clear_royal_obligation() {
  Json& ledger = _royal_seal_ledger_mut();
  if (ledger.empty()) return;
  ledger["obligation_debt"] = 0;
  _game.character_updated.emit();
}

void OriginLedgers::relieve_royal_obligation(std::int64_t n) {
  Json& ledger = _royal_seal_ledger_mut();
  if (ledger.empty()) return;
  // At least one point is forgiven even when `n` is 0 or negative, and the debt stops at 0: a debt
  // of 5 becomes 4 for n = 0 and 0 for n = 9.
  ledger["obligation_debt"] =
      std::max<std::int64_t>(0, json::get_int(ledger, "obligation_debt") - std::max<std::int64_t>(1, n));
  _game.character_updated.emit();
}

// Undoes the consequences of showing the seal, including the trace mark set by
// try_reveal_royal_seal. The running totals of seal uses and retainer calls are kept.
void OriginLedgers::hide_royal_seal() {
  Json& ledger = _royal_seal_ledger_mut();
  if (ledger.empty()) return;
  ledger["hunt_stage"] = 0;
  ledger["obligation_debt"] = 0;
  if (_game.has_tag(ROYAL_TRACE_MARK)) _game.remove_tag(ROYAL_TRACE_MARK);
  _game.character_updated.emit();
}

void OriginLedgers::_close_royal_seal_ledger_on_realm_end(std::int64_t new_realm) {
  Json& ledger = _royal_seal_ledger_mut();
  // One point of obligation lapses at each realm end without any action by the player.
  ledger["obligation_debt"] = std::max<std::int64_t>(0, json::get_int(ledger, "obligation_debt") - 1);
  // The hunt cools by itself only on entering realm 4 or higher; below that the stage carries over
  // unchanged.
  if (new_realm >= 4) ledger["hunt_stage"] = std::max<std::int64_t>(0, json::get_int(ledger, "hunt_stage") - 1);
  _game.character_updated.emit();
}

// --- the homeland

void OriginLedgers::_refresh_homeland_markers() {
  // The marks stack rather than replace each other: level 2 holds only the second, level 3 holds
  // both, and a level relieved to 1 drops both.
  const std::int64_t level = json::get_int(origin_ledger_ref("homeland_ledger"), "decay_level");
  sync_ledger_mark(_game, "故土成灰", level >= 3);
  sync_ledger_mark(_game, "故土生变", level >= 2);
}

void OriginLedgers::add_homeland_years(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _homeland_ledger_mut();
  if (ledger.empty()) return;
  const std::int64_t years = json::get_int(ledger, "years_since_return") + n;
  ledger["years_since_return"] = years;
  const std::int64_t step = NumericModel::get_origin_rural_decay_years_step();
  const std::int64_t most = NumericModel::get_origin_rural_decay_max();
  // Decay only rises here, and one call may climb several levels. With a step of 10 and a maximum
  // of 3, 25 years take level 0 to 2, as level 3 needs 30. The step > 0 test keeps a zero step
  // from jumping straight to the maximum.
  std::int64_t level = json::get_int(ledger, "decay_level");
  while (level < most && step > 0 && years >= step * (level + 1)) ++level;
  ledger["decay_level"] = level;
  _refresh_homeland_markers();
  _game.character_updated.emit();
}

void OriginLedgers::relieve_homeland_decay(std::int64_t n) {
  Json& ledger = _homeland_ledger_mut();
  if (ledger.empty()) return;
  ledger["decay_level"] =
      std::max<std::int64_t>(0, json::get_int(ledger, "decay_level") - std::max<std::int64_t>(1, n));
  // The years restart but the remaining level still counts in the next threshold: after relief
  // from 3 to 2 with a step of 10, level 3 returns only after 30 further years.
  ledger["years_since_return"] = 0;
  _refresh_homeland_markers();
  _game.character_updated.emit();
}

// Each visit counts as a return whatever its kind. "stay" also raises its own count, "leave" and
// "pass" share one, and an unknown kind adds nothing more.
void OriginLedgers::record_homeland_visit(std::string_view kind) {
  Json& ledger = _homeland_ledger_mut();
  if (ledger.empty()) return;
  ledger["return_count"] = json::get_int(ledger, "return_count") + 1;
  const bool stay = kind == "stay";
  if (stay) ledger["stay_count"] = json::get_int(ledger, "stay_count") + 1;
  if (kind == "leave" || kind == "pass") ledger["leave_count"] = json::get_int(ledger, "leave_count") + 1;
  if (stay) _game.record_dao_counter("rural.stay");
  _game.record_dao_counter("rural.return");
  _game.character_updated.emit();
}

void OriginLedgers::add_informed_fail() {
  Json& ledger = _homeland_ledger_mut();
  if (ledger.empty()) return;
  ledger["informed_fail_count"] = json::get_int(ledger, "informed_fail_count") + 1;
  _game.record_dao_counter("rural.informed_fail");
}

// The ledger serves only as a gate here and is not changed. The two years of lifespan are granted
// even when none of the injuries is held.
void OriginLedgers::heal_homeland_injuries() {
  if (_homeland_ledger_mut().empty()) return;
  for (std::string_view injury : {"经脉受损", "根基受损", "婴伤"})
    if (_game.has_tag(injury)) _game.remove_tag(injury);
  _game.add_stat("lifespan", 2);
  _game.character_updated.emit();
}

// --- the hidden talent

void OriginLedgers::_refresh_cangzhuo_markers() {
  // Both bounds are inclusive, so an expectation exactly at a threshold already earns its mark.
  const std::int64_t expectation = json::get_int(origin_ledger_ref("cangzhuo_ledger"), "expectation");
  sync_ledger_mark(_game, "众望所归", expectation >= NumericModel::get_origin_cangzhuo_expect_high());
  sync_ledger_mark(_game, "锋芒渐隐", expectation <= NumericModel::get_origin_cangzhuo_expect_low());
}

void OriginLedgers::add_cangzhuo_expectation(std::int64_t delta) {
  if (delta == 0) return;
  Json& ledger = _cangzhuo_ledger_mut();
  if (ledger.empty()) return;
  ledger["expectation"] = clamp_low_first<std::int64_t>(json::get_int(ledger, "expectation") + delta, 0, 10);
  // Only a rise in expectation breaks the streak; a lowering leaves it running.
  if (delta > 0) ledger["streak"] = 0;
  _refresh_cangzhuo_markers();
  _game.character_updated.emit();
}

// Each use lowers expectation by 2, stopping at 0, and extends the streak. The quota is checked
// before any write, so a refused call changes nothing; the realm end opens it again.
bool OriginLedgers::try_cangzhuo() {
  Json& ledger = _cangzhuo_ledger_mut();
  if (ledger.empty()) return false;
  const std::int64_t used = json::get_int(ledger, "used_this_realm");
  if (used >= NumericModel::get_origin_cangzhuo_uses_per_realm()) return false;
  ledger["expectation"] = std::max<std::int64_t>(0, json::get_int(ledger, "expectation") - 2);
  ledger["streak"] = json::get_int(ledger, "streak") + 1;
  ledger["cangzhuo_total"] = json::get_int(ledger, "cangzhuo_total") + 1;
  ledger["used_this_realm"] = used + 1;
  _game.record_dao_counter("origin_cangzhuo_total");
  _refresh_cangzhuo_markers();
  _game.character_updated.emit();
  return true;
}

// Ending the streak also lifts expectation by one, up to 10, and does so even if the streak was
// already 0.
void OriginLedgers::clear_cangzhuo_streak() {
  Json& ledger = _cangzhuo_ledger_mut();
  if (ledger.empty()) return;
  ledger["streak"] = 0;
  ledger["expectation"] = clamp_low_first<std::int64_t>(json::get_int(ledger, "expectation") + 1, 0, 10);
  _refresh_cangzhuo_markers();
  _game.character_updated.emit();
}

void OriginLedgers::_close_cangzhuo_ledger_on_realm_end() {
  {
    Json& ledger = _cangzhuo_ledger_mut();
    // Whole-number halving rounds down, so 7 becomes 3 and 1 becomes 0. The streak is not reset
    // and carries into the next realm.
    ledger["expectation"] = json::get_int(ledger, "expectation") / 2;
    ledger["used_this_realm"] = 0;
  }
  _refresh_cangzhuo_markers();
  _game.character_updated.emit();
}

// --- the clan

void OriginLedgers::_refresh_clan_debt_stain() {
  sync_ledger_mark(
      _game, CLAN_DEBT_MARK,
      json::get_int(origin_ledger_ref("clan_ledger"), "debt") >= NumericModel::get_origin_clan_debt_threshold());
}

void OriginLedgers::add_clan_favor(std::int64_t weight) {
  Json& ledger = _clan_ledger_mut();
  // Once severed, the clan ledger takes no more favours, edicts or ransoms; no method here sets
  // the flag back.
  if (ledger.empty() || json::get_int(ledger, "severed") > 0) return;
  // A favour of weight 0 or less still costs one point of debt, while favor_total counts favours,
  // not their weight.
  ledger["debt"] = json::get_int(ledger, "debt") + std::max<std::int64_t>(1, weight);
  ledger["favor_total"] = json::get_int(ledger, "favor_total") + 1;
  _game.record_dao_counter("clan.favor");
  _refresh_clan_debt_stain();
  _game.character_updated.emit();
}

void OriginLedgers::do_clan_edict(std::int64_t debt_relief) {
  Json& ledger = _clan_ledger_mut();
  if (ledger.empty() || json::get_int(ledger, "severed") > 0) return;
  ledger["debt"] = std::max<std::int64_t>(0, json::get_int(ledger, "debt") - std::max<std::int64_t>(1, debt_relief));
  const std::int64_t edicts = json::get_int(ledger, "edicts_done") + 1;
  ledger["edicts_done"] = edicts;
  _game.record_dao_counter("clan.edict");
  // Tested with >= and a tag check, so the honour is given at the third edict and restored by a
  // later one if it was lost.
  if (edicts >= 3 && !_game.has_tag("族中砥柱")) _game.add_tag("族中砥柱", "ming");
  _refresh_clan_debt_stain();
  _game.character_updated.emit();
}

bool OriginLedgers::ransom_clan_debt(std::int64_t points) {
  Json& ledger = _clan_ledger_mut();
  if (ledger.empty() || json::get_int(ledger, "severed") > 0) return false;
  const std::int64_t debt = json::get_int(ledger, "debt");
  if (debt <= 0) return false;
  // The payment is at least 1 and at most the whole debt: 10 points against a debt of 4 pay 4 and
  // leave 0, never a negative debt.
  ledger["debt"] = debt - std::min(std::max<std::int64_t>(1, points), debt);
  _refresh_clan_debt_stain();
  _game.character_updated.emit();
  return true;
}

// Runs once: the flag it sets makes a second call return early.
void OriginLedgers::sever_clan_ties() {
  Json& ledger = _clan_ledger_mut();
  if (ledger.empty() || json::get_int(ledger, "severed") > 0) return;
  ledger["severed"] = 1;
  ledger["debt"] = 0;
  // The debt stain stays: a severed clan never settles it.
  _game.add_tag("断籍之人", "suo");
  _game.character_updated.emit();
}

void OriginLedgers::_close_clan_ledger_on_realm_end() {
  {
    Json& ledger = _clan_ledger_mut();
    // Returning here also skips the stain refresh, which would see a debt of 0 and could remove
    // the mark that severing leaves in place.
    if (json::get_int(ledger, "severed") > 0) return;
    ledger["debt"] = std::max<std::int64_t>(0, json::get_int(ledger, "debt") - 1);
  }
  _refresh_clan_debt_stain();
  _game.character_updated.emit();
}

}  // namespace xianlu
