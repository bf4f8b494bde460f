/*
 * Holds what a life remembers about its events and turns it into save data and back. Each of six
 * realms has a JSON record and, beside it, a ChainSlot: the chain members live in the slot during
 * play, are written into a copy of the record for a save and are taken out again on restore. Key
 * rows declare for each realm what a new record holds, what a reset sets and what a restore fills
 * in. The lookups at the end lead from a realm, stage or target to the live records.
 */
#include "event/event_state.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <optional>

namespace xianlu {

// ---------------------------------------------------------------- played ids

void PlayedIds::add(std::string_view id) {
  const std::size_t h = hash_of(id);
  // An id added twice keeps its first place, so the list stays in order of first play.
  if (_find(id, h) != NONE) return;
  _order.emplace_back(id);
  // At most half full, so a miss meets a free slot soon. The list grows with
  // the table, so it is not moved id by id between.
  if (_order.size() * 2 > _slots.size()) {
    // The table starts at 64 slots and doubles, so its size stays a power of two, as the mask in
    // _place needs. The 33rd id would need 66 slots to stay half full, so the table grows from 64
    // to 128, with room in the list for 64 ids.
    _slots.assign(std::max<std::size_t>(64, _slots.size() * 2), 0);
    _order.reserve(_slots.size() / 2);
    for (std::size_t i = 0; i < _order.size(); ++i) _place(hash_of(_order[i]), i);
  } else {
    _place(h, _order.size() - 1);
  }
}

// Walks on from the hash's place to the next free slot, wrapping at the end. It does not look for
// duplicates, and the walk ends because add keeps at least half of the table free.
void PlayedIds::_place(std::size_t id_hash, std::size_t pos) {
  const std::size_t mask = _slots.size() - 1;
  std::size_t i = id_hash & mask;
  while (_slots[i] != 0) i = (i + 1) & mask;
  // The upper half holds the top 32 bits of the hash and the lower half the position plus one, so
  // that 0 can mean a free slot: position 0 is stored as 1. The position plus one must therefore
  // fit in 32 bits.
  _slots[i] = (static_cast<std::uint64_t>(id_hash) & 0xFFFFFFFF00000000ull) | (pos + 1);
}

void PlayedIds::clear() {
  _order.clear();
  _slots.clear();
  // A fresh number tells the emptied list from the one before, which its length would not do once
  // it has filled up again.
  _epoch.value = Epoch::next();
}

std::uint64_t PlayedIds::Epoch::next() {
  // Shared by the whole process and atomic, so two calls do not get the same number even from
  // different threads. The first is 1, which leaves 0 unused.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The play order is stored as numbers from 1: "a" played before "b" gives {"a": 1, "b": 2}.
// from_json sorts by them and so does not depend on the order of the members.
Json PlayedIds::to_json() const {
  Json out(Json::value_t::object);
  Json::object_t& members = out.get_ref<Json::object_t&>();
  members.reserve(_order.size());
  // The ids are distinct: each is placed directly, without a null first.
  for (std::size_t i = 0; i < _order.size(); ++i) members.emplace(_order[i], static_cast<std::int64_t>(i + 1));
  return out;
}

// The numbers serve as a sort key alone, so gaps do no harm. From {"x": true, "b": 5, "a": 1} the
// order becomes a, b, x, and the next save numbers them 1 to 3. A value that is no object gives an
// empty list.
PlayedIds PlayedIds::from_json(const Json& v) {
  PlayedIds out;
  if (!v.is_object()) return out;
  struct Entry {
    std::string id;
    double seq;
    std::size_t pos;
  };
  std::vector<Entry> entries;
  std::size_t pos = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++pos) {
    // Older saves hold `true`: they keep file order, after the numbered ones.
    double seq = it.value().is_number() ? json::to_real(it.value())
                                        : std::numeric_limits<double>::infinity();
    entries.push_back({it.key(), seq, pos});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  for (const auto& e : entries) out.add(e.id);
  return out;
}

Json ConsumedAssist::to_json() const {
  return Json{{"target", target}, {"category", category}, {"name", name}, {"age", age}};
}

// ---------------------------------------------------------------- chain slot

void ChainSlot::set_due(std::string_view id, std::int64_t due_age, std::int64_t latest_age) {
  // The id is stored a second time as the one the ages were set for, so a reader can tell whether
  // they belong to the event now in the slot. The bits in _written decide which members a save
  // gets.
  set_event(id);
  _due_for.assign(id);
  _due_age = due_age;
  _latest_age = latest_age;
  _written |= DUE_FOR | DUE_AGE | LATEST_AGE;
}

// The due age is cleared in the field and in _written, so the next save has no chain_due_age
// member at all, which is not the same as one of 0. The latest age is not touched here.
void ChainSlot::set_due_without_wait(std::string_view id) {
  set_event(id);
  _due_for.assign(id);
  _due_age = 0;
  _written = (_written | DUE_FOR) & ~DUE_AGE;
}

// Writes the members whose bit is set and leaves the others alone, so a key that was absent when
// the record was read, and not set since, stays absent in the save.
void ChainSlot::write_into(Json& record) const {
  if (!record.is_object()) record = Json::object();
  if (_written & EVENT) record["chain_event_id"] = _event_id;
  if (_written & DUE_FOR) record["chain_due_for"] = _due_for;
  if (_written & DUE_AGE) record["chain_due_age"] = _due_age;
  if (_written & LATEST_AGE) record["chain_latest_age"] = _latest_age;
  if (_written & COOLDOWN) record["chain_cooldown"] = _cooldown;
  if (_written & BEATS) record["chain_cooldown_beats"] = _cooldown_beats;
}

// Moves the chain members out of the record, so that the slot is their one holder and the two
// cannot disagree. A record that is no object yields an empty slot and is left unchanged.
ChainSlot ChainSlot::take_from(Json& record) {
  ChainSlot slot;
  Json::object_t* members = record.get_ptr<Json::object_t*>();
  if (!members) return slot;
  // The readers' own readings: a text that is no text is empty, a number that
  // is no number is zero, a flag that is no flag is down.
  auto take = [&](std::string_view key, unsigned bit, auto&& read) {
    const auto it = members->find(key);
    if (it == members->end()) return;
    read(it->second);
    // Marked even when the value was of the wrong kind: the member was there, so the next save
    // writes it, with the reading it got here.
    slot._written |= bit;
    members->erase(it);
  };
  take("chain_event_id", EVENT, [&](const Json& v) { slot._event_id = v.is_string() ? v.get<std::string>() : ""; });
  take("chain_due_for", DUE_FOR, [&](const Json& v) { slot._due_for = v.is_string() ? v.get<std::string>() : ""; });
  take("chain_due_age", DUE_AGE, [&](const Json& v) { slot._due_age = json::to_int(v); });
  take("chain_latest_age", LATEST_AGE, [&](const Json& v) { slot._latest_age = json::to_int(v); });
  take("chain_cooldown", COOLDOWN, [&](const Json& v) { slot._cooldown = json::to_bool(v); });
  take("chain_cooldown_beats", BEATS, [&](const Json& v) { slot._cooldown_beats = json::to_int(v); });
  return slot;
}

// ---------------------------------------------------------------- sub-states

namespace {

// One declared key of a realm record: its construction default (absent when
// null), whether reset sets it, and what a restore fills in (none when null).
struct KeyRow {
  const char* key;
  Json dflt;
  bool in_reset;
  Json fill;
};

const Json ABSENT = nullptr;

// A row reads key, default, in reset, fill. {"delay_count", ABSENT, false, Z} is missing from a
// new or reset record, yet a restore adds it as 0 when the save lacks it. A new key needs a fill
// if it is to reach records saved before it existed.
std::vector<KeyRow> build_realm_key_rows(int realm) {
  const Json F = false, Z = 0, S = "", A = Json::array(), O = Json::object();
  // Keys common to the assist-bearing realm records after qi.
  switch (realm) {
    case 0:
      return {
          {"late_life_stage", F, true, F},
          {"late_life_dao_prompted", F, true, F},
          {"mortal_growth_shown", Z, true, Z},
          {"late_life_transition_shown", Z, true, Z},
          {"mortal_events_shown", Z, true, Z},
          {"origin_beat_state", O, true, O},
          {"fallback_shown", Z, false, Z},
          {"delay_count", ABSENT, false, Z},
      };
    case 1: {
      // Filled in as one value: a saved talent_beat_state that lacks "qi" is kept as it is, since
      // a restore looks at the top-level keys alone.
      Json beats = {{"youth", false}, {"mid", false}, {"old", false}, {"qi", false}};
      return {
          {"entered_qi", F, true, ABSENT},
          {"sect_roll_done", F, true, ABSENT},
          {"sect_second_roll_done", F, true, F},
          {"sect_joined", F, true, F},
          {"sect_declined", F, true, F},
          {"sect_second_offer_done", F, true, F},
          {"sect_first_pending", Z, true, Z},
          {"foundation_milestones_checked", O, true, ABSENT},
          {"assists", A, true, A},
          {"assist_names", O, true, O},
          {"assist_variants", O, true, O},
          {"pending_foundation_finals", A, true, A},
          {"last_stand_prompted", F, true, F},
          {"chain_event_id", S, true, ABSENT},
          {"chain_cooldown", F, true, F},
          {"beast_rolled", F, true, F},
          {"sect_name", S, true, S},
          {"skill_name", S, true, S},
          {"skill_rarity", "white", true, "white"},
          {"sect_tier", S, true, S},
          {"talent_beat_state", beats, true, beats},
          {"delay_count", ABSENT, false, Z},
          {"breakthrough_gap", ABSENT, false, F},
          {"last_breakthrough_realm_turn", ABSENT, false, -1},
      };
    }
    case 2:
      // The assist members carry a core_ prefix in this realm, unlike realms 1, 3 and 4;
      // assist_keys must name them the same way.
      return {
          {"entered_fd", F, true, F},
          {"spouse_line_open", F, true, F},
          {"spouse_roll_done", F, true, F},
          {"spouse_second_roll_done", F, true, F},
          {"spouse_state", Z, true, Z},
          {"spouse_variant", S, true, S},
          {"spouse_name", S, true, S},
          {"spouse_gender", S, true, S},
          {"mystic_rolls", O, true, O},
          {"clan_rolls", O, true, O},
          {"core_milestones_checked", O, true, O},
          {"core_assists", A, true, A},
          {"core_assist_names", O, true, O},
          {"core_assist_variants", O, true, O},
          {"pending_core_finals", A, true, A},
          {"fd_last_stand_prompted", F, true, F},
          {"chain_event_id", S, true, S},
          {"chain_cooldown", F, true, F},
          {"sect_role_pending", Z, true, Z},
          {"sect_ceremony_pending", Z, true, Z},
          {"sect_refuse_pending", Z, true, Z},
          {"beast_rolled", F, true, F},
          {"talent_beat_state", Json{{"foundation", false}}, true, ABSENT},
          {"delay_count", ABSENT, false, Z},
          {"breakthrough_gap", ABSENT, false, F},
          {"last_breakthrough_realm_turn", ABSENT, false, -1},
      };
    case 3:
      // Here and in the next two realms spouse_line is neither reset nor filled in, so a record
      // has it from construction, from a save or from a later write. After a reset it is absent.
      return {
          {"entered_gc", F, true, F},
          {"sect_ceremony_pending", Z, false, Z},
          {"dao_hao_done", F, true, F},
          {"dao_hao_choices", A, true, A},
          {"milestones_checked", O, true, O},
          {"assists", A, true, A},
          {"assist_names", O, true, O},
          {"assist_variants", O, true, O},
          {"pending_finals", A, true, A},
          {"last_stand_prompted", F, true, F},
          {"chain_event_id", S, true, S},
          {"chain_cooldown", F, true, F},
          {"elder_rolls", O, true, O},
          {"domain_rolls", O, true, O},
          {"reshape_started", F, true, F},
          {"echo_counter", Z, true, Z},
          {"echo_threshold", Z, true, Z},
          {"echo_used", A, true, A},
          {"poach_rolled", F, true, F},
          {"poach_pending", Z, true, Z},
          {"poach_sect_name", S, true, S},
          {"doom_done", F, true, F},
          {"doom_cause", S, true, S},
          {"spouse_line", S, false, ABSENT},
          {"beast_rolled", F, true, F},
          {"delay_count", ABSENT, false, Z},
          {"breakthrough_gap", ABSENT, false, F},
          {"last_breakthrough_realm_turn", ABSENT, false, -1},
      };
    case 4:
      return {
          {"entered_ys", F, true, F},
          {"shentong_done", F, true, F},
          {"shentong_choices", A, true, A},
          {"shentong_text", S, true, S},
          {"wenyang_started", F, true, F},
          {"milestones_checked", O, true, O},
          {"assists", A, true, A},
          {"assist_names", O, true, O},
          {"assist_variants", O, true, O},
          {"pending_finals", A, true, A},
          {"last_stand_prompted", F, true, F},
          {"chain_event_id", S, true, S},
          {"chain_cooldown", F, true, F},
          {"boundary_rolls", O, true, O},
          {"mortal_return_rolls", O, true, O},
          {"echo_counter", Z, true, Z},
          {"echo_threshold", Z, true, Z},
          {"echo_used", A, true, A},
          {"kalpa_checked", O, true, O},
          {"doom_done", F, true, F},
          {"doom_cause", S, true, S},
          {"spouse_line", S, false, ABSENT},
          {"beast_rolled", F, true, F},
          {"delay_count", ABSENT, false, Z},
          {"breakthrough_gap", ABSENT, false, F},
          {"last_breakthrough_realm_turn", ABSENT, false, -1},
      };
    case 5:
      // There are no assist members, as assist_keys has no target that collects in this realm.
      // tribulation_chance_delta begins as the real 0.0 but is filled in as the whole number 0, so
      // its JSON kind may differ after a restore.
      return {
          {"entered_st", F, true, F},
          {"daoze_done", F, true, F},
          {"daoze_choices", A, true, A},
          {"daoze_text", S, true, S},
          {"echo_used", A, true, A},
          {"echo_counter", Z, true, Z},
          {"echo_threshold", Z, true, Z},
          {"chain_event_id", S, true, S},
          {"chain_cooldown", F, true, F},
          {"tribulation_pending", F, true, F},
          {"tribulation_method", S, true, S},
          {"tribulation_wave_index", Z, true, Z},
          {"tribulation_chance_delta", 0.0, true, Z},
          {"doom_done", F, true, F},
          {"doom_cause", S, true, S},
          {"spouse_line", S, false, ABSENT},
          {"beast_rolled", F, true, F},
          {"demon_title_done", ABSENT, false, F},
          {"demon_title_pending", ABSENT, false, F},
          {"demon_title_text", ABSENT, false, S},
          {"demon_title_choices", ABSENT, false, A},
      };
  }
  return {};
}

// The rows never change: built once per realm, not for every life.
const std::vector<KeyRow>& rows_for(int realm) {
  static const std::array<std::vector<KeyRow>, 6> ROWS = [] {
    std::array<std::vector<KeyRow>, 6> rows;
    for (int r = 0; r < 6; ++r) rows[static_cast<std::size_t>(r)] = build_realm_key_rows(r);
    return rows;
  }();
  // A realm outside 0 to 5 gets this empty list, so callers loop over the answer without a test.
  static const std::vector<KeyRow> NONE;
  return realm >= 0 && realm < 6 ? ROWS[static_cast<std::size_t>(realm)] : NONE;
}

// What a restore starts from when the saved record is not a dictionary.
Json restore_fallback(int realm) {
  if (realm == 0)
    return {{"late_life_stage", false},
            {"late_life_dao_prompted", false},
            {"mortal_growth_shown", 0},
            {"late_life_transition_shown", 0}};
  // Matters for the keys whose rows have no fill: entered_qi, sect_roll_done,
  // foundation_milestones_checked and chain_event_id would otherwise be missing. The other members
  // would be filled in with the same values.
  if (realm == 1)
    return {{"entered_qi", false},
            {"sect_roll_done", false},
            {"sect_second_roll_done", false},
            {"sect_joined", false},
            {"sect_declined", false},
            {"sect_second_offer_done", false},
            {"sect_first_pending", 0},
            {"foundation_milestones_checked", Json::object()},
            {"assists", Json::array()},
            {"last_stand_prompted", false},
            {"chain_event_id", ""},
            {"chain_cooldown", false}};
  return Json::object();
}

// Indexed by realm and shared by save and restore. These names stand in existing saves, so after a
// change to one of them that realm would load from its fallback.
const char* const REALM_STATE_KEYS[6] = {"mortal_state", "qi_state", "fd_state",
                                         "gc_state", "ys_state", "st_state"};

// What was saved wins, including keys no row knows and values of an unexpected kind. A saved
// {"spouse_state": 2} for realm 2 keeps its 2 and gains the missing members from the fills.
Json restore_realm_state(int realm, const Json* saved) {
  Json out = (saved && saved->is_object()) ? *saved : restore_fallback(realm);
  for (const auto& row : rows_for(realm))
    if (!row.fill.is_null() && !out.contains(row.key)) out[row.key] = row.fill;
  return out;
}

// The realm is the one whose record gathers the assists, one below the target: "golden_core" is
// realm 3 and collects in realm 2.
struct AssistKeys {
  int realm;
  const char* assists;
  const char* names;
  const char* variants;
};

std::optional<AssistKeys> assist_keys(std::string_view target) {
  if (target == "foundation") return AssistKeys{1, "assists", "assist_names", "assist_variants"};
  if (target == "golden_core")
    return AssistKeys{2, "core_assists", "core_assist_names", "core_assist_variants"};
  if (target == "nascent_soul") return AssistKeys{3, "assists", "assist_names", "assist_variants"};
  if (target == "spirit_transformation")
    return AssistKeys{4, "assists", "assist_names", "assist_variants"};
  return std::nullopt;
}

// A missing value or one of the wrong kind becomes an empty container of the wanted kind, so later
// code can append or set members without testing.
Json copy_kind(const Json* v, bool want_array) {
  if (v && (want_array ? v->is_array() : v->is_object())) return *v;
  return want_array ? Json::array() : Json::object();
}

}  // namespace

namespace {

// A realm's defaults: the record without its chain members, and the slot holding them.
struct RealmDefaults {
  Json record = Json::object();
  ChainSlot chain;
};

// The key rows never change, so each realm's defaults are built once and copied.
template <bool reset_only>
const RealmDefaults& realm_defaults(int realm) {
  // Each value of reset_only has a table of its own. The full one serves the constructor, the
  // other reset_realm; fallback_shown is in the first and not in the second.
  static const std::array<RealmDefaults, 6> built = [] {
    std::array<RealmDefaults, 6> out;
    for (int r = 0; r < 6; ++r) {
      RealmDefaults& d = out[static_cast<std::size_t>(r)];
      for (const auto& row : rows_for(r))
        if ((!reset_only || row.in_reset) && !row.dflt.is_null()) d.record[row.key] = row.dflt;
      d.chain = ChainSlot::take_from(d.record);
    }
    return out;
  }();
  static const RealmDefaults NONE;
  return realm >= 0 && realm < 6 ? built[static_cast<std::size_t>(realm)] : NONE;
}

}  // namespace

void EventState::reset_realm(int realm) {
  Json* record = realm_state(realm);
  if (!record) return;
  // Record and slot are replaced together and whole, so keys outside the reset rows vanish, and
  // pointers taken into the old record are no longer good.
  const RealmDefaults& d = realm_defaults<true>(realm);
  *record = d.record;
  chain(realm) = d.chain;
}

Json EventState::default_fate_state() {
  static const Json fate = {{"stage_checked", {{"youth", false}, {"mid", false}, {"old", false}}},
                            {"chain_active", false},
                            {"chain_stage", ""},
                            {"chain_step", ""},
                            {"chain_variant", 0},
                            {"fail_streak", 0}};
  return fate;
}

Json EventState::default_fellow_state() {
  // These are also the members that restore_from_save_data adds to a saved fellow_state that lacks
  // them, so a key added here reaches older saves too.
  static const Json fellow = {{"met", false},      {"glimpsed", false},  {"realm", 3},       {"score", 0},
                              {"care", 0},         {"finale", ""},       {"beat", 0},        {"last_fire_age", -99},
                              {"nature_idx", 0},   {"nature_last", 0},   {"gag_names", Json::array()}};
  return fellow;
}

// ---------------------------------------------------------------- lifecycle

EventState::EventState() : EventState(Bare{}) {
  for (int r = 0; r < 6; ++r) {
    const RealmDefaults& d = realm_defaults<false>(r);
    *realm_state(r) = d.record;
    chain(r) = d.chain;
  }
}

void EventState::reset() { set_defaults(true); }

// With keep_carried, the fellow's state, demon_advance_asked and first_whisper_last_count outlive
// the reset. They are taken out first because the assignment below replaces the whole object;
// without the flag they end with the values of a new life.
void EventState::set_defaults(bool keep_carried) {
  Json fellow = std::move(fellow_state);  // the state is replaced whole below
  bool advance_asked = demon_advance_asked;
  std::int64_t whisper_last = first_whisper_last_count;
  *this = for_new_life();
  if (keep_carried) {
    fellow_state = std::move(fellow);
    demon_advance_asked = advance_asked;
    first_whisper_last_count = whisper_last;
  }
}

EventState EventState::for_new_life() {
  EventState state{Bare{}};
  for (int r = 0; r < 6; ++r) state.reset_realm(r);
  return state;
}

// Each key written here has its reading in restore_from_save_data; a field added to one side alone
// is lost at the next load.
Json EventState::get_save_data() const {
  Json trials = Json::object();
  // JSON object keys are text, so realm 3 is stored under "3"; the restore turns it back with
  // int_key.
  for (const auto& [realm, n] : demon_trials_used) trials[std::to_string(realm)] = n;
  Json out = Json::object();
  out["played_ids"] = played_ids.to_json();
  out["fate_state"] = fate_state;
  out["breakthrough_pending"] = breakthrough_pending;
  out["pending_breakthrough_roll"] = pending_breakthrough_roll;
  out["breakthrough_chance_delta"] = breakthrough_chance_delta;
  out["realm_turn_count"] = realm_turn_count;
  out["last_seen_realm"] = last_seen_realm;
  out["ending_epilogue_done"] = ending_epilogue_done;
  out["demon_warning_done"] = demon_warning_done;
  out["demon_trials_used"] = trials;
  out["demon_filler_counts"] = demon_filler_counts;
  out["demon_advance_asked"] = demon_advance_asked;
  out["mortal_heart_fired"] = mortal_heart_fired;
  out["recovery_pending"] = recovery_pending;
  out["recovery_last_kind"] = recovery_last_kind;
  out["recovery_last_silent"] = recovery_last_silent;
  out["recovery_last_choice"] = recovery_last_choice;
  out["ripple_pending"] = ripple_pending;
  out["ripple_remaining"] = ripple_remaining;
  out["ripple_seen_ids"] = ripple_seen_ids;
  out["ripple_queue"] = ripple_queue;
  out["breakthrough_tiers"] = breakthrough_tiers;
  out["first_whisper_queue"] = first_whisper_queue;
  out["first_whisper_last_count"] = first_whisper_last_count;
  out["daoist_intercept"] = daoist_intercept;
  out["skill_practice_counter"] = skill_practice_counter;
  out["skill_practice_threshold"] = skill_practice_threshold;
  out["post_dao_event_count"] = post_dao_event_count;
  out["name_echo_count"] = name_echo_count;
  // The order has to match REALM_STATE_KEYS, as both are read with the same index.
  const Json* realms[6] = {&mortal_state, &qi_state, &fd_state, &gc_state, &ys_state, &st_state};
  for (int r = 0; r < 6; ++r) {
    Json& record = out[REALM_STATE_KEYS[r]] = *realms[r];
    // This record is the copy inside out, so the chain members are added to the save and the live
    // records stay without them.
    chain_slots[static_cast<std::size_t>(r)].write_into(record);
  }
  out["fellow_state"] = fellow_state;
  out["tree_states"] = tree_states;
  out["gearing_state"] = gearing_state;
  out["lifespan_stage"] = lifespan_stage;
  return out;
}

void EventState::restore_from_save_data(const Json& data) {
  // Anything but an object reads as empty, so each field below takes its default and nothing of
  // the state held before is left among the saved fields.
  const Json& d = data.is_object() ? data : json::empty_object();
  auto obj = [&](const char* key) { return copy_kind(json::find(d, key), false); };
  auto arr = [&](const char* key) { return copy_kind(json::find(d, key), true); };

  played_ids = PlayedIds::from_json(json::object_ref(d, "played_ids"));
  const Json* fate = json::find(d, "fate_state");
  fate_state = (fate && fate->is_object()) ? *fate : default_fate_state();
  if (!fate_state.contains("chain_variant")) fate_state["chain_variant"] = 0;
  if (!fate_state.contains("fail_streak")) fate_state["fail_streak"] = 0;

  breakthrough_pending = json::get_bool(d, "breakthrough_pending", false);
  pending_breakthrough_roll = obj("pending_breakthrough_roll");
  breakthrough_chance_delta = json::get_real(d, "breakthrough_chance_delta", 0.0);
  realm_turn_count = json::get_int(d, "realm_turn_count", 0);
  last_seen_realm = json::get_int(d, "last_seen_realm", -1);
  ending_epilogue_done = json::get_bool(d, "ending_epilogue_done", false);
  demon_warning_done = json::get_bool(d, "demon_warning_done", false);

  // The loop only adds or overwrites, so entries from before must go first. A key that is no whole
  // number or a count that is no number is passed over: {"3": 2, "x": 1} leaves just realm 3 with
  // 2.
  demon_trials_used.clear();
  for (const auto& [k, v] : json::object_ref(d, "demon_trials_used").items()) {
    auto realm = json::int_key(k);
    if (realm && v.is_number()) demon_trials_used[*realm] = json::to_int(v);
  }
  demon_filler_counts = obj("demon_filler_counts");
  demon_advance_asked = json::get_bool(d, "demon_advance_asked", false);
  mortal_heart_fired = obj("mortal_heart_fired");
  recovery_pending = json::get_string(d, "recovery_pending", "");
  recovery_last_kind = obj("recovery_last_kind");
  recovery_last_silent = obj("recovery_last_silent");
  recovery_last_choice = obj("recovery_last_choice");
  ripple_pending = json::get_string(d, "ripple_pending", "");
  ripple_remaining = json::get_int(d, "ripple_remaining", 0);
  ripple_seen_ids = obj("ripple_seen_ids");
  ripple_queue = arr("ripple_queue");
  breakthrough_tiers = obj("breakthrough_tiers");
  first_whisper_queue = arr("first_whisper_queue");
  first_whisper_last_count = json::get_int(d, "first_whisper_last_count", -1);
  daoist_intercept = obj("daoist_intercept");
  skill_practice_counter = json::get_int(d, "skill_practice_counter", 0);
  skill_practice_threshold = json::get_int(d, "skill_practice_threshold", 0);
  post_dao_event_count = json::get_int(d, "post_dao_event_count", 0);
  name_echo_count = json::get_int(d, "name_echo_count", 0);

  Json fellow = obj("fellow_state");
  // Held in a named value because items() refers to the object it is called on: over a temporary,
  // the loop could read a destroyed one.
  const Json fellow_defaults = default_fellow_state();
  for (const auto& [k, v] : fellow_defaults.items())
    if (!fellow.contains(k)) fellow[k] = v;
  fellow_state = std::move(fellow);

  for (int r = 0; r < 6; ++r) {
    // The reference names the live realm record, not a copy, so taking the chain out here keeps
    // its members from being in both places.
    Json& record = *realm_state(r) = restore_realm_state(r, json::find(d, REALM_STATE_KEYS[r]));
    chain(r) = ChainSlot::take_from(record);
  }
  tree_states = obj("tree_states");
  gearing_state = obj("gearing_state");
  lifespan_stage = obj("lifespan_stage");
}

// ---------------------------------------------------------------- lookups

Json* EventState::realm_state(int realm) {
  switch (realm) {
    case 0: return &mortal_state;
    case 1: return &qi_state;
    case 2: return &fd_state;
    case 3: return &gc_state;
    case 4: return &ys_state;
    case 5: return &st_state;
  }
  return nullptr;
}

namespace {

// Where writes to a realm without a slot go; each hand-out starts empty.
ChainSlot& spare_chain() {
  // Kept per thread, so threads do not share it. What is written to it is lost: the next call on
  // the same thread wipes the slot, and a reference still held then sees it empty.
  static thread_local ChainSlot spare;
  spare = ChainSlot{};
  return spare;
}

}  // namespace

ChainSlot& EventState::chain(int realm) {
  return realm >= 0 && realm < 6 ? chain_slots[static_cast<std::size_t>(realm)] : spare_chain();
}

const ChainSlot& EventState::chain(int realm) const {
  return realm >= 0 && realm < 6 ? chain_slots[static_cast<std::size_t>(realm)] : spare_chain();
}

Json* EventState::state_for_stage(std::string_view stage) {
  if (stage == "youth" || stage == "mid" || stage == "old") return &mortal_state;
  if (stage == "qi") return &qi_state;
  if (stage == "foundation") return &fd_state;
  if (stage == "golden_core") return &gc_state;
  if (stage == "nascent_soul") return &ys_state;
  if (stage == "spirit_transformation") return &st_state;
  return nullptr;
}

// A target is the realm to be reached, and its record is that of the realm before: "foundation"
// gives qi_state here, but fd_state as a stage in state_for_stage.
Json* EventState::state_for_target(std::string_view target) {
  if (target == "qi") return &mortal_state;
  if (target == "foundation") return &qi_state;
  if (target == "golden_core") return &fd_state;
  if (target == "nascent_soul") return &gc_state;
  if (target == "spirit_transformation") return &ys_state;
  return nullptr;
}

// Points at three containers, in the record where they exist in the right kind and otherwise in
// spare values owned by the result. Writes to a spare do not reach the record, so code that means
// to store something calls assist_container_for_write. A target without assists gets the result
// with valid not set.
AssistContainers EventState::assist_containers_for_target(std::string_view target) {
  AssistContainers out;
  auto keys = assist_keys(target);
  if (!keys) return out;
  Json& sub = *realm_state(keys->realm);
  out.valid = true;
  Json::object_t* members = sub.get_ptr<Json::object_t*>();
  auto bind = [&](const char* key, bool want_array, std::size_t slot) -> Json* {
    // A value of the wrong kind is no container: appending to it would throw.
    if (members)
      if (const auto live = members->find(std::string_view(key));
          live != members->end() && (want_array ? live->second.is_array() : live->second.is_object()))
        return &live->second;
    // Three fixed slots, made on first need: growing one record while pointing
    // into it would move the slots already handed out.
    if (!out._detached) out._detached = std::make_shared<Json>(Json::array({nullptr, nullptr, nullptr}));
    Json& spare = (*out._detached)[slot];
    spare = want_array ? Json::array() : Json::object();
    return &spare;
  };
  out.assists = bind(keys->assists, true, 0);
  out.names = bind(keys->names, false, 1);
  out.variants = bind(keys->variants, false, 2);
  return out;
}

AssistContainers EventState::assist_container_for_write(std::string_view target) {
  auto keys = assist_keys(target);
  if (!keys) return {};
  Json& sub = *realm_state(keys->realm);
  if (!sub.is_object()) sub = Json::object();
  // Reading a missing member with [] adds it as null, which is no array, so missing and wrong-kind
  // members alike become an empty container here.
  if (!sub[keys->assists].is_array()) sub[keys->assists] = Json::array();
  if (!sub[keys->names].is_object()) sub[keys->names] = Json::object();
  if (!sub[keys->variants].is_object()) sub[keys->variants] = Json::object();
  // The pointers are taken after the members are in place, since adding a member can move the ones
  // before it. With the three made above, none of them is a spare.
  return assist_containers_for_target(target);
}

// Hands over the assists gathered for a target and empties the three containers, so a second call
// gives nothing until new ones are added. With no category listed it returns before the clearing,
// and names and variants stay as they are.
std::vector<ConsumedAssist> EventState::consume_pending_assists_for_target(std::string_view target,
                                                                          std::int64_t age) {
  std::vector<ConsumedAssist> out;
  AssistContainers c = assist_containers_for_target(target);
  if (!c.valid || c.assists->empty()) return out;
  for (const auto& cat : *c.assists) {
    ConsumedAssist a;
    a.target = std::string(target);
    // An entry that is no text is kept as its JSON text, so 5 becomes "5", and the name is looked
    // up under that.
    a.category = cat.is_string() ? cat.get<std::string>() : cat.dump();
    a.name = json::get_string(*c.names, a.category, "");
    a.age = std::max<std::int64_t>(0, age);
    out.push_back(std::move(a));
  }
  *c.assists = Json::array();
  *c.names = Json::object();
  *c.variants = Json::object();
  return out;
}

}  // namespace xianlu
