#pragma once
// EventState: the per-life memory of the event flow (events seen, open lines,
// one-shot beats, queues, the due breakthrough and one open record per
// realm). It holds no rules; the scheduler and the settlement write it, and
// the run save carries it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"
#include "core/text_key_hash.h"

namespace xianlu {

// The ids this life has presented, queued or consumed, in the order first
// played. Saved as id -> sequence number so the order survives sorted keys.
class PlayedIds {
 public:
  // The ids' hash: the object index's, a word or two of the id at a time.
  static std::size_t hash_of(std::string_view id) { return TextKeyHash{}(id); }
  bool has(std::string_view id) const { return has(id, hash_of(id)); }
  // The same with the id's hash_of already known.
  bool has(std::string_view id, std::size_t id_hash) const { return _find(id, id_hash) != NONE; }
  // Adds the id at the end unless it is already there.
  void add(std::string_view id);
  const std::vector<std::string>& keys() const { return _order; }
  std::size_t size() const { return _order.size(); }
  bool empty() const { return _order.empty(); }
  void clear();

  Json to_json() const;
  // Accepts id -> sequence (ordered by it) and older id -> true (file order).
  static PlayedIds from_json(const Json& v);
  bool operator==(const PlayedIds& o) const { return _order == o._order; }
  // Names these contents: a value no other list holds, taken afresh whenever
  // they change other than by `add` (cleared, copied, moved or restored), so
  // a reader that mirrors the ids need take only those added since.
  std::uint64_t epoch() const { return _epoch.value; }

 private:
  struct Epoch {
    std::uint64_t value = next();
    Epoch() = default;
    Epoch(const Epoch&) : value(next()) {}
    Epoch(Epoch&& o) noexcept : value(next()) { o.value = next(); }
    Epoch& operator=(const Epoch&) {
      value = next();
      return *this;
    }
    Epoch& operator=(Epoch&& o) noexcept {
      value = next();
      o.value = next();
      return *this;
    }
    static std::uint64_t next();
  };
  // Every pool filter asks per event, mostly for ids never played: an open
  // table of the ids' hashes answers a miss from one slot, without a string.
  // A slot holds the upper half of the hash and the id's place + 1; 0 is free.
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t _find(std::string_view id, std::size_t id_hash) const {
    if (_slots.empty()) return NONE;
    const std::size_t mask = _slots.size() - 1;
    const std::uint64_t tag = static_cast<std::uint64_t>(id_hash) & 0xFFFFFFFF00000000ull;
    for (std::size_t i = id_hash & mask;; i = (i + 1) & mask) {
      const std::uint64_t s = _slots[i];
      if (s == 0) return NONE;
      if ((s & 0xFFFFFFFF00000000ull) != tag) continue;
      const std::size_t pos = static_cast<std::size_t>(s & 0xFFFFFFFFull) - 1;
      if (_order[pos] == id) return pos;
    }
  }
  void _place(std::size_t id_hash, std::size_t pos);
  std::vector<std::string> _order;
  std::vector<std::uint64_t> _slots;
  Epoch _epoch;
};

// The live assist containers of one breakthrough target. Pointers reach into
// the state; a container missing from the state, or holding the wrong kind,
// points at a detached empty one.
struct AssistContainers {
  bool valid = false;  // false for targets without containers
  Json* assists = nullptr;
  Json* names = nullptr;
  Json* variants = nullptr;
  std::shared_ptr<Json> _detached;  // owns detached empties
};

struct ConsumedAssist {
  std::string target;
  std::string category;
  std::string name;
  std::int64_t age = 0;
  Json to_json() const;
};

// A realm's chain slot: the line card it holds, the age a follow-up waits
// for, and the cooldown after a line closes. Every card asks it, so it is held
// typed, the truth behind the realm record's chain_* members: the saved record
// is made from it and a restore takes them out. A member this life never wrote
// stays out of the save, so each remembers whether it was written.
class ChainSlot {
 public:
  std::string_view event_id() const { return _event_id; }
  bool armed() const { return !_event_id.empty(); }
  void set_event(std::string_view id) {
    _event_id.assign(id);
    _written |= EVENT;
  }
  void clear_event() { set_event({}); }
  // A follow-up held until `due_age`; the latest age it may still come is kept for the save.
  void set_due(std::string_view id, std::int64_t due_age, std::int64_t latest_age);
  // The answer's own follow-up: named as due, but without an age to wait for.
  void set_due_without_wait(std::string_view id);
  std::string_view due_for() const { return _due_for; }
  // Holds `id` as a follow-up whose due age is still ahead of `age`.
  bool waits_at(std::int64_t age) const {
    return !_event_id.empty() && age < _due_age && _event_id == _due_for;
  }
  bool cooling() const { return _cooldown; }
  std::int64_t cooldown_beats() const { return _cooldown_beats; }
  void set_cooldown(bool on) {
    _cooldown = on;
    _written |= COOLDOWN;
  }
  void set_cooldown_beats(std::int64_t beats) {
    _cooldown_beats = beats;
    _written |= BEATS;
  }

  // The written members into a realm record, as its chain_* keys.
  void write_into(Json& record) const;
  // Takes the chain_* keys out of a realm record, read as the readers read them.
  static ChainSlot take_from(Json& record);
  bool operator==(const ChainSlot& o) const = default;

 private:
  enum : unsigned { EVENT = 1, DUE_FOR = 2, DUE_AGE = 4, LATEST_AGE = 8, COOLDOWN = 16, BEATS = 32 };
  std::string _event_id;
  std::string _due_for;
  std::int64_t _due_age = 0;
  std::int64_t _latest_age = 0;
  std::int64_t _cooldown_beats = 0;
  bool _cooldown = false;
  unsigned _written = 0;
};

class EventState {
 public:
  EventState();

  // Defaults for a new life; fellow_state, demon_advance_asked and
  // first_whisper_last_count keep what they hold.
  void reset();
  // The 39 saved fields, deep copies; the filler-line counters are not saved.
  Json get_save_data() const;
  // Additive restore: missing or mistyped fields take their defaults.
  void restore_from_save_data(const Json& data);

  AssistContainers assist_containers_for_target(std::string_view target);
  // As above, after making the target's three keys present with the right kinds.
  AssistContainers assist_container_for_write(std::string_view target);
  // Empties the target's containers and reports what they held.
  std::vector<ConsumedAssist> consume_pending_assists_for_target(std::string_view target,
                                                                 std::int64_t age);

  // The realm record by realm index 0..5 (mortal_state .. st_state); null outside.
  // Its chain_* members live in chain(realm_index), never in the record.
  Json* realm_state(int realm_index);
  // The chain slot of realm 0..5; outside, a spare whose writes are dropped.
  ChainSlot& chain(int realm_index);
  const ChainSlot& chain(int realm_index) const;
  // The realm's record and slot as a new life has them.
  void reset_realm(int realm_index);
  // The realm record of a life stage ("youth" .. "spirit_transformation").
  Json* state_for_stage(std::string_view stage);
  // The record of the realm a breakthrough to `target` starts from.
  Json* state_for_target(std::string_view target);

  // A new life's state, as reset() leaves one just built: for a holder that
  // starts a life at once, without the construction records it would replace.
  static EventState for_new_life();

  // Defaults of the sub-records, for readers and tests.
  static Json default_fate_state();
  static Json default_fellow_state();

  PlayedIds played_ids;
  Json fate_state = default_fate_state();
  bool breakthrough_pending = false;
  Json pending_breakthrough_roll = Json::object();
  double breakthrough_chance_delta = 0.0;
  std::int64_t realm_turn_count = 0;
  std::int64_t last_seen_realm = -1;
  bool ending_epilogue_done = false;
  bool demon_warning_done = false;
  std::map<std::int64_t, std::int64_t> demon_trials_used;
  Json demon_filler_counts = Json::object();
  bool demon_advance_asked = false;
  Json mortal_heart_fired = Json::object();
  std::int64_t filler_years_seq = 0;
  std::int64_t filler_years_last_idx = -1;
  std::int64_t filler_years_last_beat = -100;
  std::string recovery_pending;
  Json recovery_last_kind = Json::object();
  Json recovery_last_silent = Json::object();
  Json recovery_last_choice = Json::object();
  std::string ripple_pending;
  std::int64_t ripple_remaining = 0;
  Json ripple_seen_ids = Json::object();
  Json ripple_queue = Json::array();
  Json breakthrough_tiers = Json::object();
  Json first_whisper_queue = Json::array();
  std::int64_t first_whisper_last_count = -1;
  Json daoist_intercept = Json::object();
  std::int64_t skill_practice_counter = 0;
  std::int64_t skill_practice_threshold = 0;
  std::int64_t post_dao_event_count = 0;
  std::int64_t name_echo_count = 0;
  Json mortal_state, qi_state, fd_state, gc_state, ys_state, st_state;
  std::array<ChainSlot, 6> chain_slots;
  Json fellow_state = default_fellow_state();
  Json tree_states = Json::object();
  Json gearing_state = Json::object();
  Json lifespan_stage = Json::object();

 private:
  // Every field at its initializer and no realm records: a new life writes its own.
  struct Bare {};
  explicit EventState(Bare) {}
  void set_defaults(bool keep_carried);
};

// Default texts of a committed breakthrough roll.
inline constexpr const char* DEFAULT_BREAKTHROUGH_SUCCESS_TEXT = "你成功了。";
inline constexpr const char* DEFAULT_BREAKTHROUGH_FAILURE_TEXT = "突破失败，灵气回落。";

}  // namespace xianlu
