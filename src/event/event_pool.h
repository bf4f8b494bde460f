#pragma once
// EventPool: the event content of a life. The realm files are routed
// into capped lane pools by stage and lane; filters, pickers and lookups
// answer which events this character may see; side files load on first use;
// each life keeps the talent events that fit it and the assist-chain gates.
//
// The routed content is built once per process and shared, read-only, by
// every pool object, so a new life costs no routing or copying. Lists and
// pickers hand out those shared records; lookups and side pickers hand out
// deep copies.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json.h"
#include "event/cross_run_filter.h"
#include "event/event_state.h"
#include "event/pool_lane_caps.h"
#include "state/event_run_view.h"

namespace xianlu {

using EventList = std::vector<const Json*>;

// Tags only a sect member can hold.
extern const std::vector<std::string> SECT_MEMBER_GATE_TAGS;

// Dual-root tag -> element combo of its trials.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 10> DUAL_TAG_COMBO = {{
    {"薪火不绝", "muhuo"},
    {"焚炎噬根", "muhuo"},
    {"肃金降润", "jinshui"},
    {"幽澜溃钰", "jinshui"},
    {"水火不容", "shuihuo"},
    {"坎离相谐", "shuihuo"},
    {"阴阳两仪", "shuihuo"},
    {"霜锋伐翠", "jinmu"},
    {"寒锋归匣", "jinmu"},
    {"生杀合枢", "jinmu"},
}};

// Stage of a side flavour event -> the realm index at which it may appear.
inline constexpr std::array<std::pair<std::string_view, int>, 7> FLAVOR_STAGE_REALM = {{
    {"mortal", 0},
    {"youth", 0},
    {"qi", 1},
    {"foundation", 2},
    {"golden_core", 3},
    {"nascent_soul", 4},
    {"spirit_transformation", 5},
}};

// Stage of a talent event -> the lowest realm index that offers it (others 0).
inline constexpr std::array<std::pair<std::string_view, int>, 5> TALENT_STAGE_MIN_REALM = {{
    {"qi", 1},
    {"foundation", 2},
    {"golden_core", 3},
    {"nascent_soul", 4},
    {"spirit_transformation", 5},
}};

class EventPool {
 public:
  // The realm files in load order.
  static const std::vector<std::string>& realm_files();
  // Every lane pool name (121).
  static const std::vector<std::string>& pool_names();
  static constexpr const char* TALENT_EVENTS_PATH = "assets/data/v19/events_talent.json";
  static constexpr const char* SPOUSE_VARIANTS_PATH = "assets/data/v19/daolv_variants.json";

  // Facts of the character come from `run`; without one, those of a new
  // character with no tags. The view must outlive the pool.
  explicit EventPool(const EventRunView* run = nullptr);
  // Lists hand out pointers into the shared records; a pool is not copied.
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // Takes the realm pools, talent events, assist gates and spouse variants,
  // routed on the first call of the process.
  void initialize();
  // This life's talent events: those fitting the rank and type.
  void begin_run(const std::string& rank, const std::string& talent_type);
  bool loaded() const { return _loaded; }

  // A lane pool by name; an unknown name gives an empty array.
  const Json& pool(std::string_view name) const;
  // Stage -> events of the mortal pool of that stage, stages in the order first met.
  const Json& mortal_by_stage() const { return _content->mortal_by_stage; }
  // Lane pools by realm index; a realm without one gives an empty array.
  const Json& gearing_pool_for(int realm) const;
  const Json& beast_pool_for(int realm) const;
  const Json& herb_pool_for(int realm) const;
  const Json& incense_pool_for(int realm) const;

  // Gates on one event.
  static bool matches_origin(const Json& event, std::string_view origin_id);
  static bool matches_talent_id(const Json& event, std::string_view talent_id);
  static bool matches_requires_tags(const Json& event, const std::vector<std::string>& tags);
  static bool matches_any_tags(const Json& event, const std::vector<std::string>& tags);
  static bool matches_exclude_tags(const Json& event, const std::vector<std::string>& tags);
  static bool matches_sect_only(const Json& event, bool sect_joined);
  static bool matches_min_sect_tier(const Json& event, std::string_view current_tier);
  static bool matches_max_sect_tier(const Json& event, std::string_view current_tier);
  // "blue" 1, "purple" 2, "orange" 3, anything else 0.
  static int sect_tier_rank(std::string_view tier);
  // The character's cultivation over its realm's transition threshold (may exceed 1).
  double current_cultivation_ratio() const;
  // Whether the event's "requires_tags" or "any_tags" names the demon-path tag.
  static bool event_addressed_to_demon(const Json& event);
  // Whether the first gearing event with the id is addressed to the demon.
  bool chain_event_is_demon_gearing(std::string_view event_id) const;

  struct DrawTraits;
  // Lists of the pool's own records, in pool order. Given `traits`, each kept
  // record's draw traits are appended to it in the same order.
  EventList unplayed_events(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                            std::string_view sect_tier = "", bool sect_joined = true,
                            std::vector<DrawTraits>* traits = nullptr) const;
  // Whether unplayed_events would keep any record of `pool`: the walk stops at the first.
  bool has_unplayed(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                    std::string_view sect_tier = "", bool sect_joined = true) const;
  // The same filter over records already picked out of the pools, in list order.
  EventList unplayed_events(const EventList& events, const PlayedIds& played, std::string_view origin_id,
                            std::string_view sect_tier = "", bool sect_joined = true,
                            std::vector<DrawTraits>* traits = nullptr) const;
  EventList origin_beat_events_for_stage(std::string_view stage, const PlayedIds& played,
                                         std::string_view origin_id) const;
  EventList exile_doom_events_for_stage(std::string_view stage, const PlayedIds& played,
                                        std::string_view origin_id) const;
  EventList exile_doom_events_for_realm(int realm, const PlayedIds& played,
                                        std::string_view origin_id) const;
  EventList available_beast(int realm, const PlayedIds& played, std::string_view origin_id,
                            bool sect_joined = true) const;
  EventList available_gearing(int realm, std::string_view role, const PlayedIds& played,
                              bool sect_joined) const;
  // The same over one list of gearing records, in list order.
  EventList available_gearing_in(const Json& pool, std::string_view role, const PlayedIds& played,
                                 bool sect_joined) const;

  // Pickers: one of the pool's own records, or null.
  const Json* pick_unplayed(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                            bool sect_joined = true) const;
  const Json* pick_fd_line_opening(const Json& pool, const PlayedIds& played,
                                   std::string_view origin_id, bool sect_joined = true) const;
  const Json* pick_gc_line_opening(const Json& pool, const PlayedIds& played,
                                   std::string_view origin_id, std::string_view sect_tier = "",
                                   bool sect_joined = true) const;
  const Json* pick_ys_line_opening(const Json& pool, const PlayedIds& played,
                                   std::string_view origin_id, bool sect_joined = true) const;
  const Json* pick_spouse_opening(const Json& pool, const PlayedIds& played,
                                  std::string_view origin_id, std::string_view variant,
                                  bool sect_joined = true) const;
  // A spouse variant id drawn by weight; "" when there are none.
  std::string pick_spouse_variant() const;
  const Json& spouse_variants() const { return _content->spouse_variants; }

  // Marks the siblings of the chosen event's variant group played and locks the group.
  static void apply_variant_group_lock(const Json& chosen, const EventList& pool, PlayedIds& played);
  static bool is_group_locked(const Json& event, const PlayedIds& played);

  // The first event with the id among the realm's (or kind's) lanes, or null:
  // the shared record, for callers that only read it.
  const Json* qi_event(std::string_view id) const { return family_event(Family::qi, id); }
  const Json* fd_event(std::string_view id) const { return family_event(Family::fd, id); }
  const Json* gc_event(std::string_view id) const { return family_event(Family::gc, id); }
  const Json* ys_event(std::string_view id) const { return family_event(Family::ys, id); }
  const Json* st_event(std::string_view id) const { return family_event(Family::st, id); }
  const Json* herb_event(std::string_view id) const { return family_event(Family::herb, id); }
  const Json* incense_event(std::string_view id) const { return family_event(Family::incense, id); }
  const Json* mortal_event(std::string_view id) const;
  // Deep copies of the same, or {}.
  Json find_qi_event_by_id(std::string_view id) const;
  Json find_fd_event_by_id(std::string_view id) const;
  Json find_gc_event_by_id(std::string_view id) const;
  Json find_ys_event_by_id(std::string_view id) const;
  Json find_st_event_by_id(std::string_view id) const;
  Json find_herb_event_by_id(std::string_view id) const;
  Json find_incense_event_by_id(std::string_view id) const;
  Json find_mortal_event_by_id(std::string_view id) const;
  // The first unplayed mortal step that fits, in the shared pool; null when none.
  const Json* find_mortal_growth_by_step(std::int64_t step, const PlayedIds& played,
                                         std::string_view origin_id) const;
  const Json* find_mortal_late_dao(const PlayedIds& played, std::string_view origin_id) const;
  // An origin-specific step wins over the generic one of the same order.
  const Json* find_late_life_transition_by_order(std::int64_t order, const PlayedIds& played,
                                                 std::string_view origin_id) const;

  // Side pools, each read on the first call of one of its pickers; deep
  // copies drawn uniformly, or {}.
  Json pick_dual_trial(std::string_view pool_key, std::string_view current_tag, const PlayedIds& played);
  Json pick_dual_ke_hint();
  Json pick_mutant_trial(std::string_view pool_key, std::string_view element_key, const PlayedIds& played);
  Json pick_sword_trial(std::string_view pool_key, const PlayedIds& played, bool sect_joined = true);
  Json pick_sword_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_nameless_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_void_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_mystic_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_single_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_heaven_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_xu_flavor(const PlayedIds& played, bool sect_joined = true);
  Json pick_xu_arc(std::string_view arc, const PlayedIds& played);
  Json pick_xu_awaken_observation(const PlayedIds& played);
  Json pick_tian_awaken_observation(const PlayedIds& played);
  Json get_fellow_event(std::string_view event_id);
  // The fellow card of the id in the shared side file, or null; no copy.
  static const Json* find_fellow_event(std::string_view event_id);
  // The unplayed echo events of the kind open at the realm, in the side file's order; no copy.
  EventList available_echo_events(std::string_view kind, int realm, const PlayedIds& played);
  // The combo of a dual-root tag; "" for any other tag.
  static std::string dual_tag_combo(std::string_view tag);
  // The realm index of a flavour stage; -1 for a stage not in the table.
  static int flavor_stage_realm(std::string_view stage);

  // Talent events.
  // The records of `talent_events` that fit the rank and type, in file order.
  EventList filter_talent_events(const std::string& rank, const std::string& talent_type) const;
  EventList talent_events_for_stage(std::string_view stage, const PlayedIds& played,
                                    std::string_view origin_id, bool sect_joined = true) const;
  EventList talent_events_unplayed(const PlayedIds& played, std::string_view origin_id,
                                   bool sect_joined = true) const;
  const Json& talent_events() const { return _content->talent_events; }
  const EventList& active_talent_events() const { return _active_talent_events; }
  static int talent_stage_min_realm(std::string_view stage);

  // Assist-chain openings per target ("foundation", "golden_core",
  // "nascent_soul", "spirit_transformation"); any other target has none.
  EventList available_opens(std::string_view target, const Json& assists, std::int64_t fortune,
                            double cultivation_ratio, std::string_view origin_id,
                            const PlayedIds& played, std::string_view sect_tier = "") const;
  // The same over one list of openings, read against the target's gate rows.
  EventList available_opens_in(const Json& openings, std::string_view target, const Json& assists,
                               std::int64_t fortune, double cultivation_ratio, std::string_view origin_id,
                               const PlayedIds& played, std::string_view sect_tier = "") const;
  const Json* pick_open(std::string_view target, const Json& assists, std::int64_t fortune,
                        double cultivation_ratio, std::string_view origin_id,
                        const PlayedIds& played, std::string_view sect_tier = "") const;
  // Gate rows by opening id and final-info rows by final id, per target.
  const Json& assist_gating(std::string_view target) const;
  const Json& assist_final_info(std::string_view target) const;
  // A copy of one final-info row of a category not yet held, or {}.
  Json pick_ganying_assist(std::string_view target, const Json& held_categories) const;

#define XIANLU_ASSIST_TWINS(Name, target)                                                          \
  EventList available_##Name##_opens(const Json& assists, std::int64_t fortune, double ratio,     \
                                     std::string_view origin, const PlayedIds& played,            \
                                     std::string_view sect_tier = "") const {                    \
    return available_opens(target, assists, fortune, ratio, origin, played, sect_tier);          \
  }                                                                                                \
  bool has_##Name##_open(const Json& assists, std::int64_t fortune, double ratio,                 \
                         std::string_view origin, const PlayedIds& played,                        \
                         std::string_view sect_tier = "") const {                                \
    return !available_opens(target, assists, fortune, ratio, origin, played, sect_tier).empty(); \
  }                                                                                                \
  const Json* pick_##Name##_open(const Json& assists, std::int64_t fortune, double ratio,         \
                                 std::string_view origin, const PlayedIds& played,                \
                                 std::string_view sect_tier = "") const {                        \
    return pick_open(target, assists, fortune, ratio, origin, played, sect_tier);                \
  }
  XIANLU_ASSIST_TWINS(found, "foundation")
  XIANLU_ASSIST_TWINS(core, "golden_core")
  XIANLU_ASSIST_TWINS(nascent, "nascent_soul")
  XIANLU_ASSIST_TWINS(spirit, "spirit_transformation")
#undef XIANLU_ASSIST_TWINS

  // A word kept beside a routed record of the process for what a reader
  // derives from the record alone (0 until it writes one); null for any
  // record that is not routed content. Read and written on the game's thread.
  static std::uint32_t* shared_record_note(const Json* record);
  // A routed record's id (viewing the process's content) and its
  // PlayedIds::hash_of, read once at routing; nothing for any other record.
  struct RecordId {
    std::string_view id;
    std::size_t hash = 0;
    bool object = false;
  };
  static std::optional<RecordId> shared_record_id(const Json* record);
  // Which recent sets name each routed record, kept beside the process's
  // content for the cross-run filter; null before any content is routed.
  static CrossRunFilter::RoutedMarks* routed_marks();

  // What a pool draw asks of every candidate: a choice with nothing to
  // choose is never drawn, and a "fortune_weight" object bends its weight.
  // Found once for routed records; any other record is read.
  struct DrawTraits {
    bool stuck_choice = false;
    bool fortune_weighted = false;
    bool origin_named = false;  // names one origin alone
    bool name_echo = false;     // "name_echo": echoes the life's own name
  };
  // A draw's candidates as the draw keeps them: no choice with nothing to
  // choose, no name echo once the life's echoes are spent.
  struct DrawList {
    EventList events;
    bool any_weighted = false;  // a kept record bends its weight by fortune
  };
  // This pool's draw list, emptied, its room kept from the last draw: a card
  // asks no allocation for its candidates.
  DrawList& start_draw() {
    _draw.events.clear();
    _draw.any_weighted = false;
    return _draw;
  }
  // Appends to `out` the records of `pool` that unplayed_events keeps and a
  // draw may take (see DrawList), each record that names one origin alone
  // written `named_copies` times in a row (a draw leaning toward the life's
  // own origin), in one pass.
  void append_drawable(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                       std::string_view sect_tier, bool sect_joined, bool echo_spent, DrawList& out,
                       std::size_t named_copies = 1) const;
  // The same over records already picked out of the pools, each written once.
  void append_drawable(const EventList& events, const PlayedIds& played, std::string_view origin_id,
                       std::string_view sect_tier, bool sect_joined, bool echo_spent, DrawList& out) const;
  static DrawTraits draw_traits(const Json& record);
  // What a draw takes of an open record: never a choice with nothing to
  // choose (the life would stick), nor a name echo past the life's echoes.
  static bool drawable(const DrawTraits& t, bool echo_spent);
  static DrawTraits read_draw_traits(const Json& record);
  // The open records `unplayed_events` gave, with their traits, that a draw
  // takes, each naming one origin alone written `named_copies` times.
  static void append_kept(const EventList& open, const std::vector<DrawTraits>& traits, bool echo_spent,
                          std::size_t named_copies, DrawList& out);
  // A record's "fortune_weight" as a fortune-weighted draw reads it: whether
  // it is an object, its "base" (1 unless a number) and its "per_fortune"
  // (when a number; the contract's default otherwise).
  struct FortuneWeight {
    bool weighted = false;
    double base = 1.0;
    bool per_given = false;
    double per_fortune = 0.0;
  };
  // Found once for routed records; any other record is read.
  static FortuneWeight fortune_weight(const Json& record);
  static FortuneWeight read_fortune_weight(const Json& record);

  // Forgets the process-wide files, routed content and side files. For tests.
  static void reset_for_tests();

 private:
  // What every pool object reads: routed lanes, talent events, assist gates
  // and spouse variants. Never written once built.
  enum class Family : std::uint8_t { qi, fd, gc, ys, st, herb, incense, mortal };
  static constexpr std::size_t FAMILY_COUNT = 8;
  static const std::array<std::vector<const char*>, FAMILY_COUNT>& family_lanes();
  struct Content {
    std::map<std::string, Json, std::less<>> pools;  // lane name -> events
    std::unordered_map<std::string_view, const Json*, TextKeyHash> pool_index;  // the same, hashed
    // The two mortal lanes every mortal card asks by stage, found once.
    const Json* origin_beat_lane = nullptr;
    const Json* exile_doom_lane = nullptr;
    void note_mortal_lanes() {
      origin_beat_lane = pool_index.at("mortal_origin_beat");
      exile_doom_lane = pool_index.at("mortal_exile_doom");
    }
    Json mortal_by_stage = Json::object();
    Json talent_events = Json::array();
    Json spouse_variants = Json::array();
    std::map<std::string, Json, std::less<>> gating;      // target -> opening id -> gate
    std::map<std::string, Json, std::less<>> final_info;  // target -> final id -> info
    // What the filters need of each record of a routed list, found once:
    // its id with the id's hash, and which gate keys it carries.
    // The gate values of one record, read once, viewing the record's texts.
    struct RecordGates {
      // "origin" and "requires_talent_id": absent passes, a text or a list
      // names the ones that pass, any other value passes none.
      enum class Names : std::uint8_t { any, listed, none };
      Names origin = Names::any, talent = Names::any;
      std::vector<std::string_view> origins, talents;
      std::vector<std::string_view> exclude_talents;  // "exclude_talent_id": these roots never pass
      // A tag a gate names, its hash found once.
      struct Tag {
        std::string_view text;
        std::uint64_t hash = 0;
      };
      std::vector<Tag> requires_tags, any_tags, exclude_tags;
      bool requires_untexted = false;  // a "requires_tags" entry that is no text: never held
      bool any_listed = false;         // "any_tags" is a non-empty list
      int min_tier = -1, max_tier = -1;  // the rank the tier gate names; -1 without one
      bool outsiders_barred = false;     // closed to a character outside a sect
      std::string_view gender;
      std::vector<std::string_view> exclude_origins;
      std::int64_t min_realm = 0;
      double min_ratio = 0.0, max_ratio = 0.0;
      std::int64_t min_age = 0, max_age = 0;  // the scene's ages, both inclusive; 0 for none
      std::int64_t max_realm = -1;             // the highest realm it is told in; -1 for none
      std::int64_t breakthrough_years = -1;    // at most this long after the realm was reached; -1 for none
      std::int64_t max_years_left = -1;        // at most this many years of life left; -1 for none
      std::vector<Tag> presupposes;  // one of them must be held: what its words take as had
      bool presupposes_listed = false;  // "presupposes" is a non-empty list
    };
    struct RecordKeys {
      std::string_view id;
      std::string_view stage;  // "" when missing or not a text
      std::size_t id_hash = 0;
      std::uint16_t gates = 0;
      bool object = false;
      RecordGates read;
      bool fixed = false;   // carries a gate that holds for a whole life
      bool moving = false;  // carries one that moves within it
      DrawTraits draw;
      FortuneWeight fortune;
      std::int64_t growth_step = -1, order = -1;  // the mortal step lanes' keys; -1 when missing
      std::uint32_t slot = 0;  // the record's place among every routed record: its bit among the played
      // A word a reader of the shared record keeps about it (see shared_record_note).
      mutable std::uint32_t note = 0;
    };
    std::unordered_map<const Json*, std::vector<RecordKeys>> record_keys;  // list -> per record
    // Record -> its keys, every draw asks per candidate: open addressing
    // over the record's address, half full, probed in a line.
    class RecordIndex {
     public:
      void build(const std::vector<std::pair<const Json*, const RecordKeys*>>& entries) {
        std::size_t size = 16;
        while (size < 2 * entries.size()) size *= 2;
        _shift = 64;
        for (std::size_t s = size; s > 1; s /= 2) --_shift;
        _slots.assign(size, {nullptr, nullptr});
        for (const auto& [record, keys] : entries) {
          std::size_t i = slot_of(record);
          while (_slots[i].first && _slots[i].first != record) i = (i + 1) & (size - 1);
          if (!_slots[i].first) _slots[i] = {record, keys};
        }
      }
      const RecordKeys* find(const Json* record) const {
        if (_slots.empty()) return nullptr;
        for (std::size_t i = slot_of(record);; i = (i + 1) & (_slots.size() - 1)) {
          if (_slots[i].first == record) return _slots[i].second;
          if (!_slots[i].first) return nullptr;
        }
      }

     private:
      std::size_t slot_of(const Json* record) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(record) * 0x9E3779B97F4A7C15ull) >> _shift);
      }
      std::vector<std::pair<const Json*, const RecordKeys*>> _slots;
      unsigned _shift = 64;
    };
    RecordIndex keys_by_record;
    // Id -> the slots of the routed records that carry it; slot_count slots in all.
    std::unordered_map<std::string_view, std::vector<std::uint32_t>, TextKeyHash> slots_by_id;
    std::uint32_t slot_count = 0;
    // Which recent sets name each routed record, a byte by slot, for the cross-run filter.
    mutable CrossRunFilter::RoutedMarks recent_marks;
    // Per look-up family: id -> the first record of its lanes in search order;
    // and the mortal stage lists' records by id.
    std::array<std::unordered_map<std::string_view, const Json*, TextKeyHash>, FAMILY_COUNT> family_ids;
    std::unordered_map<std::string_view, const Json*, TextKeyHash> mortal_stage_ids;
    // List -> the first record of each id, for the look-ups by id.
    std::unordered_map<const Json*, std::unordered_map<std::string_view, const Json*>> record_ids;
    // A record a lane keeps, with what every walk asks of it beside it, so a
    // record whose gates do not move is passed on its id alone.
    struct LaneRecord {
      const Json* event = nullptr;
      const RecordKeys* keys = nullptr;
      std::string_view id;
      std::size_t id_hash = 0;
      std::int64_t min_age = 0, max_age = 0;  // the age gate; 0 for none
      std::uint8_t asks = 0;                  // which moving gates remain (LaneAsk bits)
      std::uint32_t slot = 0;                 // the record's bit among the played
      DrawTraits draw;
      // The tag gates' answer, found at the held set's version `tags_seen - 1`
      // (0: never), for the life lane the records' answers belong to.
      mutable bool tags_ok = false;
      mutable std::uint64_t tags_seen = 0;
    };
    struct LaneRecords {
      std::vector<LaneRecord> kept;
      bool any_tags = false;  // a kept record asks a tag gate
      std::size_t origin_named = 0;  // kept records that name one origin alone
      mutable std::uint64_t answers_of = 0;  // the serial of the life lane whose tag answers the records hold
    };
    // A routed list's records that pass the gates a life keeps from birth to
    // death, for one set of those facts: list, origin asked, talent, gender
    // and the life's own origin, written one after another into the key, each
    // only where the list's records gate on it.
    // Worked out once per process for each, since every life starts a pool of
    // its own. Written on the game's thread.
    mutable std::unordered_map<std::string, LaneRecords> fixed_lanes;
    // Which of those facts a routed list's records gate on (LaneFact bits):
    // the others are left out of its key, so lives that differ only in them
    // share the records. Found when first asked; written on the game's thread.
    mutable std::unordered_map<const Json*, std::uint8_t> lane_facts;
    // A mortal step lane's places by step ("growth_step", or "order" where
    // `by_order`), sorted by step and, within one, in lane order: a step's
    // look-up walks its own records. Found when first asked; written on the
    // game's thread.
    using StepPlaces = std::vector<std::pair<std::int64_t, std::uint32_t>>;
    mutable std::unordered_map<const Json*, StepPlaces> growth_places, order_places;
    const StepPlaces& step_places(const Json& lane, const std::vector<RecordKeys>& keys, bool by_order) const;
    // A gearing lane's records with what its roll reads of each besides the
    // routed keys, in lane order. Found when first asked; written on the game's thread.
    struct GearingRow {
      const Json* event = nullptr;
      const RecordKeys* keys = nullptr;
      std::string_view role;  // "gearing_role"
      bool sect_only = false;
      bool to_demon = false;  // event_addressed_to_demon
    };
    mutable std::unordered_map<const Json*, std::vector<GearingRow>> gearing_rows;
    // An assist lane's openings with their gate rows read, in lane order, for
    // the gates they were read against. Found when first asked; written on the game's thread.
    struct OpenRow {
      const Json* event = nullptr;
      const RecordKeys* keys = nullptr;
      std::string_view category;  // "assist_category"
      bool sect_only = false;
      std::int64_t min_fortune = 0;
      double min_ratio = 0.0;
      std::string_view min_tier;
    };
    struct OpenRows {
      const Json* gates = nullptr;
      std::vector<OpenRow> rows;
    };
    mutable std::unordered_map<const Json*, OpenRows> open_rows;
  };
  static std::shared_ptr<const Content> empty_content();
  static std::shared_ptr<Content> build_content();
  // Files one event under its stage's lane, taking it over (dropped past the lane's cap).
  static void route(Content& content, Json&& event);
  static void build_assist_gating(Content& content);
  static const Json& side_cache(const std::string& path);

  struct CharacterFacts;
  CharacterFacts facts() const;
  bool passes_progression(const Json& event, const CharacterFacts& f, double& ratio_cache) const;
  bool passes_tag_gates(const Json& event, const CharacterFacts& f) const;
  // The card of a mortal step lane that fits the life (of `key` = `value` when a key is named).
  const Json* _find_mortal_step(std::string_view lane, std::string_view key, std::int64_t value,
                                const PlayedIds& played, std::string_view origin_id) const;
  // "max_realm", "within_years_of_breakthrough" and "max_years_left" (-1: no gate).
  static bool passes_life_clock(std::int64_t max_realm, std::int64_t years, std::int64_t years_left,
                                const CharacterFacts& f);
  // Every gate of unplayed_events, read key by key from the record.
  // The gates of unplayed_events over the values read at routing; the same answers.
  static void read_gates(const Json& event, Content::RecordGates& g);
  bool passes_noted_gates(const Content::RecordKeys& k, const CharacterFacts& f, std::string_view origin_id,
                          std::string_view sect_tier, bool sect_joined, double& ratio) const;
  // A routed list's records that pass the gates a life keeps from birth to
  // death (origin, talent, gender, excluded origins), for the values they
  // were found with; each kept record says whether a gate that moves remains.
  struct LifeLane {
    bool built = false;
    std::string origin, talent, gender, own_origin;
    using Kept = Content::LaneRecord;
    // The process's records for these facts, shared by every life that has them.
    const Content::LaneRecords* records = nullptr;
    // Taken afresh each time the lane is set up: tag answers the shared
    // records hold for another lane, or an earlier life, are not this one's.
    std::uint64_t serial = 0;
    mutable const void* tags_of = nullptr;  // the held set the kept answers were found against
  };
  enum LaneAsk : std::uint8_t { ASK_TAGS = 1, ASK_AGE = 2, ASK_STANDING = 4 };
  enum LaneFact : std::uint8_t { FACT_ORIGIN = 1, FACT_TALENT = 2, FACT_GENDER = 4, FACT_OWN_ORIGIN = 8 };
  const LifeLane& life_lane(const Json& pool, const std::vector<Content::RecordKeys>& keys, const CharacterFacts& f,
                            std::string_view origin_id) const;
  // Calls `keep` with each kept record of the lane that is unplayed and open now, in lane order;
  // a `keep` that answers false ends the walk.
  template <typename Keep>
  void walk_lane(const LifeLane& lane, const PlayedIds& played, const CharacterFacts& f, std::string_view sect_tier,
                 bool sect_joined, Keep keep) const;
  // The lane of a routed list for this life, or null for a list the content did not route.
  const LifeLane* routed_lane(const Json& pool, const CharacterFacts& f, std::string_view origin_id) const;
  // The facts are read only where a gate asks for them.
  template <typename Talent, typename Gender, typename OwnOrigin>
  static bool passes_fixed_gates(const Content::RecordGates& g, std::string_view origin_id, Talent talent_id,
                                 Gender gender, OwnOrigin own_origin);
  static bool has_fixed_gates(const Content::RecordGates& g);
  // The gates a life keeps, asked of its facts (origin_id for the origin gate).
  static bool passes_person_gates(const Content::RecordGates& g, std::string_view origin_id, const CharacterFacts& f);
  static bool has_moving_gates(const Content::RecordKeys& k);
  // An origin or talent gate as read at routing: absent passes, a list names who passes.
  static bool names_fit(Content::RecordGates::Names kind, const std::vector<std::string_view>& list,
                        std::string_view text);
  // The talent gates as matches_talent_id reads them ("requires_talent_id",
  // "exclude_talent_id"), over the values read at routing.
  static bool talent_fits(const Content::RecordGates& g, std::string_view talent_id);
  static bool has_talent_gates(const Content::RecordGates& g) {
    return g.talent != Content::RecordGates::Names::any || !g.exclude_talents.empty();
  }
  // The tag gates over the values read at routing. With `listed_presupposes`, a
  // "presupposes" list of no texts fails, as it does read key by key.
  static bool passes_tag_keys(const Content::RecordGates& g, const CharacterFacts& f, bool listed_presupposes);
  // A lane's records (of one stage, when given) that pass their origin, talent
  // and tag gates, in lane order: the keys read key by key in the fallback.
  EventList gated_records(const Json& pool, const std::string_view* stage, const PlayedIds& played,
                          std::string_view origin_id) const;
  bool passes_moving_gates(const Content::RecordGates& g, std::uint16_t gates, const CharacterFacts& f,
                           std::string_view sect_tier, bool sect_joined, double& ratio) const;
  // The moving gates but the tags and the ages: sect tier and membership, the life's clock, realm and cultivation.
  bool passes_standing_gates(const Content::RecordGates& g, const CharacterFacts& f, std::string_view sect_tier,
                             bool sect_joined, double& ratio) const;
  static bool has_standing_gates(const Content::RecordGates& g);
  bool passes_list_gates(const Json& event, const PlayedIds& played, const CharacterFacts& f,
                         std::string_view origin_id, std::string_view sect_tier, bool sect_joined,
                         double& ratio) const;
  // The played ids as one bit per routed record slot, kept in step with the
  // list last asked by taking only the ids added to it since: a walk tests a
  // bit where it would look each record's id up.
  struct PlayedBits {
    std::uint64_t epoch = 0;  // of the list mirrored (PlayedIds::epoch); 0 for none
    std::size_t synced = 0;   // how many of its ids are taken
    std::vector<std::uint64_t> words;
    bool has(std::uint32_t slot) const { return (words[slot >> 6] >> (slot & 63)) & 1u; }
  };
  const PlayedBits& played_bits(const PlayedIds& played) const;
  // The gearing rows of a routed list, or null for a list the content did not route.
  const std::vector<Content::GearingRow>* gearing_rows_of(const Json& pool) const;
  // The opening rows of a routed list read against `gates`, or null for a list the content did not route.
  const std::vector<Content::OpenRow>* open_rows_of(const Json& pool, const Json& gates) const;
  Json pick_side(const std::string& path, const std::function<bool(const Json&)>& keep);
  static void build_family_ids(Content& content);
  const Json* family_event(Family family, std::string_view id) const;
  static const Json* uniform(const EventList& list);

  const EventRunView* _run;
  bool _loaded = false;
  std::shared_ptr<const Content> _content;
  EventList _active_talent_events;
  // The same by "stage" (a missing one reads ""), each in the order above.
  std::vector<std::pair<std::string_view, EventList>> _talent_by_stage;
  mutable std::unordered_map<const Json*, LifeLane> _life_lanes;  // routed list -> its records for this life
  mutable PlayedBits _played_bits;
  // A gearing role a routed lane offered nothing for, with all its answer
  // read: the same list's played ids only grow, so it stays dry until
  // another of these moves.
  struct DryGearing {
    const Json* pool = nullptr;
    std::string role;
    std::uint64_t played_epoch = 0;
    const TextViewSet* held = nullptr;
    std::uint64_t tags_version = 0;
    std::string talent;
    bool sect_joined = false;
    bool demon = false;
  };
  mutable std::vector<DryGearing> _dry_gearing;
  DrawList _draw;
  mutable EventList _draw_room;  // a lane walk's candidates before they join a draw list
};

}  // namespace xianlu
