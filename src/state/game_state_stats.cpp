// GameState: the seven stats, the realm index and the passing of years.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/format.h"
#include "core/indexed_map.h"
#include "core/json.h"
#include "data/origin_definitions.h"
#include "data/stat_table.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"
#include "numeric/numeric_model_frame.h"

namespace xianlu {

namespace {

// These tag names are compared byte for byte with the strings kept in the character record, so
// altering a text here stops matching tags already held.
constexpr const char* COLD_ABYSS_TAG = "寒渊凝魄";
constexpr const char* HERB_POISON_TAG = "丹毒入脉";
constexpr const char* HERB_POISON_HIDDEN_TAG = "丹毒暗涌";
constexpr const char* POISON_DAO_TAG = "以毒证道";
constexpr const char* VOID_ROOT_TAG = "墟灵根";
constexpr const char* SCATTERED_SPIRIT_TAG = "散神之质";
constexpr const char* SECOND_DEMON_STAIN_TAG = "魔染道基";
constexpr const char* CARRY_KEY = "inner_demon_age_pressure_carry_beats";

// The realm count is the frame's constant (get_realm_count answers it): read
// here without a call, as every realm read clamps to it.
constexpr std::int64_t top_realm() { return NumericModel::REALM_COUNT - 1; }

// A stat's place in STAT_NAMES doubles as its slot number in find_stat, so the hints need at least
// as many slots as there are stats.
static_assert(GameState::STAT_NAMES.size() <= MemberHints::STAT_SLOTS);

// The places of the stats the reads and changes treat apart.
constexpr int LIFESPAN_AT = stat_places::of("lifespan");
constexpr int INNER_DEMON_AT = stat_places::of("inner_demon");
// stat_places::of is worked out at compile time, so renaming either stat in the table without
// renaming it here stops the build instead of quietly switching off its special treatment in
// _add_stat_at.
static_assert(LIFESPAN_AT >= 0 && INNER_DEMON_AT >= 0);

}  // namespace

// --- what is held beside the record

void GameState::_read_held() const {
  // Fills the whole set of held reads from the record in one pass. The writers below change the
  // record and the matching held field together, so that a later read through _reads agrees with
  // what was stored.
  HeldReads& held = _held_reads;
  const Json* stats = _hot(HotMember::stats);
  for (std::size_t i = 0; i < STAT_NAMES.size(); ++i)
    held.stats[i] = whole_or_zero(stats ? _hints.find_stat(*stats, i, STAT_NAMES[i]) : nullptr);
  // A stored realm outside the range is clamped on reading and not rewritten: a stored 99 reads as
  // the top realm and a stored -1 as 0.
  held.realm = static_cast<int>(clamp_low_first<std::int64_t>(whole_or_zero(_hot(HotMember::realm)), 0, top_realm()));
  held.age = whole_or_zero(_hot(HotMember::age));
  const Json* initiated = _hot(HotMember::dao_initiated);
  held.dao_initiated = initiated && json::to_bool(*initiated, false);
  // This tells only whether the terms record exists, not whether a term runs. It lets
  // lapse_tag_terms leave early, and note_tag_term must raise it by hand when it makes the record.
  held.may_hold_terms = _hot(HotMember::tag_expires_at) != nullptr;
  held.origin_id = json::text_or(_hot(HotMember::origin_id), OriginDefinitions::ORIGIN_CLAN_BRANCH);
  held.talent_id = json::text_or(_hot(HotMember::talent_id), {});
  // Set last, once each field above has its value.
  held.known = true;
}

// --- age and realm

std::int64_t GameState::get_age() const { return _reads().age; }

// Negative ages become 0, and an unchanged age returns before the serial moves or a signal goes
// out. This only sets the figure: the lifespan cost, the lapsing of tag terms and the age limit
// check belong to advance_years.
void GameState::set_age(std::int64_t value) {
  std::int64_t v = std::max<std::int64_t>(0, value);
  if (v == get_age()) return;
  _character["age"] = v;
  _held_reads.age = v;
  ++_state_serial;
  character_updated.emit();
}

int GameState::get_realm_index() const { return _reads().realm; }

std::int64_t GameState::get_realm_age() const {
  // The age at which the present realm was entered, written by set_realm when the realm changes;
  // -1 means none was recorded.
  return json::get_int(_character, "realm_age", -1);
}

std::string GameState::get_realm_name() const {
  int realm = get_realm_index();
  if (realm == 5 && is_demon_path_active()) return "天魔";
  return NumericModel::get_realm_name(realm);
}

std::int64_t GameState::get_realm_progress_denominator() const {
  int realm = get_realm_index();
  // The amount of cultivation that fills the present realm. The top realm may have no next
  // threshold and then uses the terminal cap. The result can still be zero or less, so callers
  // test it before dividing.
  std::int64_t t = NumericModel::get_transition_cultivation_threshold(realm, is_dao_initiated());
  if (t <= 0 && realm == top_realm()) t = NumericModel::get_st_terminal_cap();
  return t;
}

double GameState::get_realm_progress_ratio() const {
  std::int64_t t = get_realm_progress_denominator();
  if (t <= 0) return 0.0;
  // With a denominator of 120, cultivation 30 gives 0.25, and 150 gives 1.25, which is clamped to
  // 1.0.
  double ratio = static_cast<double>(get_stat("cultivation")) / static_cast<double>(t);
  return clamp_low_first(ratio, 0.0, 1.0);
}

Json GameState::get_realm_stage_state() const {
  int realm = get_realm_index();
  std::string phase;
  // Realm 0 is staged by age and not by cultivation: 25 is still early, 26 to 40 is middle, 41 is
  // late.
  if (realm == 0) {
    std::int64_t age = get_age();
    phase = age <= 25 ? "early" : age <= 40 ? "middle" : "late";
  } else {
    // The other realms are staged by share of the denominator, with the bounds cut down to whole
    // numbers. For 1001 the bounds are 350 for middle and 700 for late, and 1001 is ready. A
    // denominator of zero or less cannot give a ready phase.
    std::int64_t t = get_realm_progress_denominator();
    std::int64_t c = get_stat("cultivation");
    if (t > 0 && c >= t)
      phase = realm == top_realm() ? "terminal_ready" : "breakthrough_ready";
    else if (c >= trunc_to_int(static_cast<double>(t) * 0.7))
      phase = "late";
    else if (c >= trunc_to_int(static_cast<double>(t) * 0.35))
      phase = "middle";
    else
      phase = "early";
  }
  return Json{{"phase", phase}, {"realm_index", realm}};
}

void GameState::set_realm(std::int64_t realm_index) {
  // An index out of range is ignored outright, not clamped as in reads. Setting the same realm
  // again still writes and emits character_updated, but leaves realm_age alone and sends no
  // realm_changed.
  if (realm_index < 0 || realm_index >= NumericModel::get_realm_count()) return;
  int old_index = get_realm_index();
  _character["realm"] = realm_index;
  _note_records_written();
  // The held realm must be current before the tag swap below, since add_tag scales a tag's
  // combat_power by get_realm_index.
  _held_reads.realm = static_cast<int>(realm_index);
  if (old_index != realm_index) {
    ++_state_serial;
    _character["realm_age"] = get_age();
    if (realm_index >= 4 && has_tag(HERB_POISON_TAG)) {
      // The poison the medicine child carried becomes its own path.
      if (get_origin_id() == "medicine_child") {
        // The contains test keeps operator[] from creating an empty ledger. Only the running toxin
        // is zeroed; the toxin_ever mark set by add_tag stays.
        Json* ledger = _character.contains("herb_ledger") ? &_character["herb_ledger"] : nullptr;
        if (ledger && ledger->is_object()) (*ledger)["toxin"] = 0;
      }
      remove_tag(HERB_POISON_TAG);
      if (has_tag(HERB_POISON_HIDDEN_TAG)) remove_tag(HERB_POISON_HIDDEN_TAG);
      add_tag(POISON_DAO_TAG, "suo");
    }
    // Emitted after the tag swap, so listeners to the realm change find the new tags already in
    // place.
    realm_changed.emit(old_index, static_cast<int>(realm_index), NumericModel::get_realm_name(realm_index));
  }
  character_updated.emit();
}

// --- stats

std::int64_t GameState::get_derived_combat_from_possessions() const {
  const Json* possessions = _hot(HotMember::possessions);
  if (!possessions || !possessions->is_array()) return 0;
  // A scale of zero or less counts as 1, so possessions keep their base value.
  double k = NumericModel::get_combat_scale_for_realm(get_realm_index());
  if (k <= 0.0) k = 1.0;
  std::int64_t total = 0;
  thread_local ShapeKey base_key{"base_combat"};
  for (const Json& p : *possessions) {
    const Json* base = base_key.find(p);
    if (!base || !json::is_number(*base)) continue;
    // Each possession is rounded by itself before the sum: two items of base 1 at scale 1.5 give 2
    // + 2 = 4, not 3.
    total += round_half_away(json::to_real(*base) * k);
  }
  return total;
}

Json GameState::get_all_stats() const {
  // Works on a copy. The share from possessions is added only to what is returned and not to the
  // record, otherwise repeated calls would pile it up.
  Json stats = json::get_object(_character, "stats");
  std::int64_t derived = get_derived_combat_from_possessions();
  if (derived != 0 || stats.contains("combat_power"))
    stats["combat_power"] = json::get_int(stats, "combat_power") + derived;
  return stats;
}

void GameState::add_stat(std::string_view stat_name, std::int64_t delta) {
  const int index = stat_place(stat_name);
  // An unknown stat name or a zero delta ends here, with no write and no signal.
  if (index < 0 || delta == 0) return;
  _add_stat_at(index, stat_name, delta);
}

void GameState::_store_stat(int index, std::int64_t value) {
  const auto at = static_cast<std::size_t>(index);
  // The comparison must come before the held value is overwritten, or no change would ever be
  // seen. This is the bare write: clamping and signals are left to the callers.
  if (_reads().stats[at] != value) ++_state_serial;
  _held_reads.stats[at] = value;
  Json* held = _hints.find(_character, HotMember::stats);
  // The in-place write needs exactly the signed integer type. An unsigned or floating number has
  // another type, and get_ref would throw on it, so those go through _write_stat_member and are
  // signed from then on.
  Json* stored = held && held->is_object() ? _hints.find_stat(*held, at, STAT_NAMES[at]) : nullptr;
  // A stored whole number is written in place; anything else becomes one.
  if (stored && stored->type() == Json::value_t::number_integer) stored->get_ref<Json::number_integer_t&>() = value;
  else _write_stat_member(at, value);
}

// Out of line: it is seldom taken, and the write in place above then keeps
// its registers to itself.
[[gnu::noinline]] void GameState::_write_stat_member(std::size_t at, std::int64_t value) {
  Json* held = _hints.find(_character, HotMember::stats);
  // Makes the stats object when the record has none, so a first write to a bare character works.
  Json& stats = held && held->is_object() ? *held : json::ensure_object(_character, "stats");
  Json* stored = _hints.find_stat(stats, at, STAT_NAMES[at]);
  (stored ? *stored : stats[std::string(STAT_NAMES[at])]) = value;
}

void GameState::_keep_lifespan_at_least_one() {
  // Goes straight to _store_stat, so no signal is sent and nothing is passed on to the hard age
  // limit.
  if (get_stat("lifespan") < 1) _store_stat(LIFESPAN_AT, 1);
}

void GameState::_add_stat_at(int index, std::string_view stat_name, std::int64_t delta) {
  // The tag softens rises only; falls pass whole. A rise of 5 becomes 4, and 3 becomes 2.4,
  // rounded to 2.
  if (index == INNER_DEMON_AT && delta > 0 && has_tag(COLD_ABYSS_TAG)) {
    delta = round_half_away(static_cast<double>(delta) * 0.8);
    if (delta == 0) return;
  }
  // Stats stop at 0. The signal below carries the delta after softening, not the clamped change: a
  // lifespan of 3 with delta -5 stores 0 and reports -5.
  const std::int64_t value = std::max<std::int64_t>(0, _reads().stats[static_cast<std::size_t>(index)] + delta);
  _store_stat(index, value);
  // Runs after the store, with the value as stored. Only gains are looked at, and the lifespan
  // itself is not cut back.
  if (index == LIFESPAN_AT && delta > 0) _absorb_lifespan_overflow_into_hard_limit(value);
  // The change record is made only for someone listening.
  if (stats_changed.connection_count() > 0) stats_changed.emit(Json{{std::string(stat_name), delta}});
  if (character_updated.connection_count() > 0) character_updated.emit();
}

// Sets an absolute value, so it skips both the inner_demon softening and the lifespan overflow of
// _add_stat_at. Its signal carries the real difference between the new and old values.
void GameState::set_stat(std::string_view stat_name, std::int64_t value) {
  const int index = stat_place(stat_name);
  if (index < 0) return;
  if (!_character.contains("stats") || !_character["stats"].is_object()) _character["stats"] = Json::object();
  std::int64_t v = std::max<std::int64_t>(0, value);
  std::int64_t old = _reads().stats[static_cast<std::size_t>(index)];
  if (v == old) return;
  _store_stat(index, v);
  stats_changed.emit(Json{{std::string(stat_name), v - old}});
  character_updated.emit();
}

void GameState::_apply_stat_modifiers(const Json& modifiers) {
  if (!modifiers.is_object()) return;
  for (const auto& [name, value] : modifiers.items()) {
    if (!is_stat_name(name)) continue;
    // Passing through add_stat gives each entry the same softening, floor and signals as a single
    // change. Names that are not stats are skipped.
    add_stat(name, json::to_int(value));
  }
}

std::string GameState::get_stat_display_name(std::string_view stat_name) {
  for (const auto& [id, zh] : StatTable::STAT_NAMES_ZH)
    if (id == stat_name) return std::string(zh);
  return std::string(stat_name);
}

// --- hard age limit

std::int64_t GameState::get_hard_limit_bonus() const { return whole_or_zero(_hot(HotMember::hard_limit_bonus)); }

std::int64_t GameState::get_effective_hard_age_limit(std::int64_t realm_index) const {
  int current = get_realm_index();
  // A negative index asks for the current realm.
  if (realm_index < 0) realm_index = current;
  std::int64_t limit = NumericModel::get_hard_age_limit(realm_index);
  // The bonus counts for the current realm only. With a base of 100 and a bonus of 20 the current
  // realm answers 120, while another realm answers its bare base.
  if (realm_index == current) limit += get_hard_limit_bonus();
  return limit;
}

void GameState::_absorb_lifespan_overflow_into_hard_limit(std::int64_t new_lifespan) {
  if (!_game_active) return;
  // The room left is the limit, bonus included, minus the age. With limit 120, bonus 20 and age 60
  // the room is 60; a lifespan of 75 overflows by 15 and the bonus becomes 35, cap permitting.
  // Counting the bonus in the limit keeps the same surplus from being added twice.
  std::int64_t available = get_effective_hard_age_limit() - get_age();
  if (new_lifespan <= available) return;
  std::int64_t overflow = new_lifespan - available;
  std::int64_t old_bonus = get_hard_limit_bonus();
  std::int64_t bonus = old_bonus + overflow;
  // An exempt revival may sit above the cap; the next surplus brings it back.
  if (!_overdraw_cap_exempt) bonus = std::min(bonus, NumericModel::get_hard_limit_bonus_cap(get_realm_index()));
  // A bonus already resting at its cap leaves here, so the counter and the tag below need a bonus
  // that moved.
  if (bonus == old_bonus) return;
  _character["hard_limit_bonus"] = bonus;
  _note_records_written();
  if (_overdraw_cap_exempt || _opening_grace) return;
  // The test and the counter use the full overflow, even when the cap let in only part of it.
  if (overflow < NumericModel::get_hard_limit_defying_min_overflow()) return;
  record_dao_counter("ming.overflow", overflow);
  if (!has_tag(HARD_LIMIT_DEFYING_TAG)) add_tag(HARD_LIMIT_DEFYING_TAG, "ming", "purple");
}

// --- years

void GameState::_add_demon_pressure(DemonPressureKind kind, std::int64_t amount) {
  // The rise is measured on the stat instead of taken from amount, because add_stat may soften it:
  // 5 asked under the cold abyss tag counts as 4.
  const std::int64_t before = _reads().stats[INNER_DEMON_AT];
  add_stat("inner_demon", amount);
  const std::int64_t rise = _reads().stats[INNER_DEMON_AT] - before;
  (kind == DemonPressureKind::age ? _demon_pressure.age : _demon_pressure.jieqi) += rise;
}

void GameState::advance_years(std::int64_t world_years, std::int64_t self_years) {
  std::int64_t years = world_years;
  // A negative self_years means the character lived through the same years as the world. Age,
  // lifespan and injury drain follow the world years; the age pressure follows the character's
  // own.
  std::int64_t own_years = self_years < 0 ? world_years : self_years;
  if (!_game_active || years <= 0) return;

  const std::int64_t aged = get_age() + years;
  if (Json* age = _hints.find(_character, HotMember::age)) *age = aged;
  else _character["age"] = aged;
  _held_reads.age = aged;
  ++_state_serial;
  add_stat("lifespan", -years);
  // Must follow the new age, which the terms are compared with, and precede the tag checks below,
  // so that a tag whose term has just ended no longer counts.
  lapse_tag_terms();

  int realm = get_realm_index();
  // While the terminal state is pending, its own pressure replaces the age pressure, and the carry
  // is left as it stands.
  bool terminal_due = realm == 5 && !has_tag(VOID_ROOT_TAG) &&
                      json::get_string(_character, "terminal_state", "inactive") == "pending";

  // Written in its place when it is there, with no key text built for each year.
  const auto set_carry = [this](std::int64_t value) {
    if (Json* kept = _hints.find(_character, HotMember::age_pressure_carry)) *kept = value;
    else _character[CARRY_KEY] = value;
  };
  // The number of beats that make one point of inner_demon. The two tags each scale it in turn,
  // with rounding after each step.
  std::int64_t b = NumericModel::get_demon_age_pressure_beats(realm);
  if (b > 0 && has_tag(SECOND_DEMON_STAIN_TAG))
    b = round_half_away(static_cast<double>(b) * NumericModel::get_demon_stain_pressure_years_multiplier());
  if (b > 0 && has_tag(DEMONIC_SECT_TAG))
    b = round_half_away(static_cast<double>(b) * NumericModel::get_sect_demonic_age_pressure_multiplier());

  if (b > 0 && !terminal_due) {
    // At least one round runs, even when the character's own years are 0.
    std::int64_t rounds = std::max<std::int64_t>(1, own_years);
    for (std::int64_t i = 0; i < rounds; ++i) {
      std::int64_t carry = whole_or_zero(_hot(HotMember::age_pressure_carry)) + 1;
      // Each round adds one beat. With b = 3 and a carry of 2, the next beat gives one point and
      // carry 0. A carry saved under a larger b can give several at once: 7 + 1 = 8 gives 2 points
      // and leaves 2.
      std::int64_t gained = carry / b;
      if (gained > 0) {
        carry -= gained * b;
        // Read afresh in each round, since an earlier round may have used up the room below the
        // warning line.
        std::int64_t headroom =
            std::max<std::int64_t>(0, NumericModel::get_inner_demon_warning_threshold() - get_stat("inner_demon"));
        std::int64_t applied = std::min(gained, headroom);
        if (applied > 0) _add_demon_pressure(DemonPressureKind::age, applied);
        // Past the warning line age adds nothing, and nothing is saved up either.
        if (applied < gained) carry = 0;
      }
      set_carry(carry);
    }
  }
  if (b <= 0) set_carry(0);

  if (terminal_due) {
    std::int64_t per_beat = has_tag(SCATTERED_SPIRIT_TAG)
                                ? NumericModel::get_scattered_shen_params().pending_inner_demon_per_beat
                                : NumericModel::get_st_jieqi_params().pending_inner_demon_per_beat;
    // Added once for each call, however many years pass, and without the warning line as a
    // ceiling.
    if (per_beat > 0) _add_demon_pressure(DemonPressureKind::jieqi, per_beat);
  }

  const bool injured = _last_held_of(INJURY_TAGS) > 0;
  std::int64_t drain = NumericModel::get_injury_yearly_drain();
  // This comes on top of the years already taken: with a drain of 1, three injured years cost 6
  // lifespan in all.
  if (injured && drain > 0) add_stat("lifespan", -drain * years);

  // Equality is enough, because the subtraction above went through add_stat, which stops at 0.
  if (get_stat("lifespan") == 0) {
    // A requested death is tested first, so no talisman is spent on it. Otherwise the talisman is
    // tried before the twin-fish revival.
    if (!_voluntary_death_requested && _relics.try_consume_relic("styx_life_talisman", "寿元耗尽")) {
      std::int64_t gift = NumericModel::get_styx_life_talisman_bonus_years();
      add_stat("lifespan", gift);
      add_history_entry(Json{{"age", get_age()},
                             {"content", "寿元将尽之际，冥河渡命符无风自燃，向彼岸讨回四十五载阳寿。"},
                             {"chips", Json::array({Json{{"kind", "stat"},
                                                         {"text", tfmt("寿元 +%d", gift)},
                                                         {"stat", "lifespan"},
                                                         {"delta", gift}}})},
                             {"hide_year", false}});
    } else if (_voluntary_death_requested || !_try_twin_fish_lifespan_revival()) {
      // Returning here keeps the age limit below from ending the game as well as the deferred
      // death.
      _deferred_deaths.defer_natural_death();
      return;
    }
  }

  // Checked even after a revival: restored lifespan does not by itself carry a character past the
  // hard limit.
  if (get_age() >= get_effective_hard_age_limit()) end_game(build_ending_with_variants("natural_death"));
}

}  // namespace xianlu
