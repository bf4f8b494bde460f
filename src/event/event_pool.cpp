/*
 * Sorts event records from the content files into capped pools by life stage and lane, then hands
 * those pools out by name or realm index. The sorting happens once per process: the first pool to
 * run initialize() builds the content and later ones share it, while a pool not yet initialized
 * works on a shared empty content. The build also notes what later filters need of each record,
 * keyed by the record's address, so the static readers answer from the notes for a routed record
 * and read the JSON for any other. Each noted record gets a slot number, which is how a life's
 * played ids become a bit set.
 */
#include "event/event_pool.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "event/event_pool_readers.h"
#include "data/talent_definitions.h"
#include "numeric/numeric_model.h"

namespace xianlu {

const std::vector<std::string> SECT_MEMBER_GATE_TAGS = {"宗门授法", "入宗授法", "外门弟子", "内门弟子",
                                                        "真传弟子", "宗门弟子", "宗门执事", "内门候选"};

namespace {

// A character before anything is known: the run state's defaults.
class NewCharacterView final : public EventRunView {
 public:
  // With no tags and no talent id, this view has nothing that could match a gate asking for
  // either.
  std::vector<std::string> get_tags() const override { return {}; }
  std::string get_talent_id() const override { return ""; }
  std::string get_gender() const override { return "male"; }
  std::string get_origin_id() const override { return "clan_branch"; }
  int get_realm_index() const override { return 0; }
  std::int64_t get_age() const override { return 0; }
  bool is_dao_initiated() const override { return false; }
  std::int64_t get_stat(std::string_view) const override { return 0; }
  bool is_demon_path_active() const override { return false; }
  // The three id getters return references, so the empty set must be a member that lives as long
  // as the view; a temporary would dangle.
  const IdSet& get_recent_run_event_ids() const override { return _empty; }
  const IdSet& get_recent_run_new_ids() const override { return _empty; }
  const IdSet& get_recent_run_old_ids() const override { return _empty; }

 private:
  IdSet _empty;
};

// Built on first use and kept until the process ends, so the address the EventPool constructor
// stores stays good for any pool's life. It holds no changing state, so sharing one among pools is
// harmless.
const EventRunView& new_character_view() {
  static const NewCharacterView view;
  return view;
}

// --- Routing tables ---

struct LaneRow {
  // Compared with the record's whole lane name, so "sect" does not catch "sect_trio". The lanes of
  // one row fill the same pool. These are views, so they must point at text that outlives the
  // table, as string literals do.
  std::vector<std::string_view> lanes;
  // Must be a name from pool_names(): route() uses the lookup result without testing it.
  const char* pool;
  // Counts the records in the pool, not those of a lane: two lanes in one row share this room.
  int cap;
};

// One stage's table. route() walks the rows from the top and stops at the first that lists the
// lane; a record whose lane is in no row, a missing lane included, goes to the fallback.
struct StageRoute {
  std::vector<LaneRow> rows;
  const char* fallback;  // null: the mortal pool of the event's stage
  // With a null fallback this limits each stage's own list, so youth, mid and old can each hold
  // that many.
  int fallback_cap;
};

// Six lanes that land in one pool per stage and share its cap, so many "market" records loaded
// early leave less room for "homeland" ones. The route tables copy this list when they are first
// built.
const std::vector<std::string_view> INCENSE_LANES = {"incense",     "resolve",    "market",
                                                     "clan_ledger", "royal_hunt", "homeland"};

// Youth, mid and old share this table and so share the pools named in it; only records that match
// no row are kept apart by stage, which is what the null fallback asks for.
const StageRoute& mortal_route() {
  static const StageRoute r{{
                                {{"mortal_growth"}, "mortal_growth", MAX_MORTAL_GROWTH_EVENTS},
                                {{"late_life_dao"}, "mortal_late_dao", MAX_MORTAL_LATE_DAO_EVENTS},
                                {{"late_life_transition"}, "mortal_late_transition", MAX_MORTAL_LATE_TRANSITION_EVENTS},
                                {{"origin_beat"}, "mortal_origin_beat", MAX_MORTAL_ORIGIN_BEAT_EVENTS},
                                {{"exile_doom"}, "mortal_exile_doom", MAX_MORTAL_EXILE_DOOM_EVENTS},
                                {{"herb"}, "mortal_herb", MAX_HERB_EVENTS},
                                {{"demon_trial"}, "mortal_demon_trial", MAX_MORTAL_DEMON_TRIAL_EVENTS},
                                {INCENSE_LANES, "mortal_incense", MAX_INCENSE_EVENTS},
                            },
                            nullptr,
                            MAX_MORTAL_EVENTS};
  return r;
}

// "last_stand_prompt" and "last_stand" go to one pool under one cap, so whoever draws from it has
// to tell the two apart by the record itself.
const StageRoute& qi_route() {
  static const StageRoute r{{
                                {{"sect_open"}, "qi_sect_open", MAX_QI_SECT_OPEN_EVENTS},
                                {{"sect"}, "qi_sect", MAX_QI_SECT_EVENTS},
                                {{"sect_trio"}, "qi_sect_trio", MAX_QI_SECT_TRIO_EVENTS},
                                {{"found_open"}, "qi_found_open", MAX_QI_FOUND_OPEN_EVENTS},
                                {{"found_mid"}, "qi_found_mid", MAX_QI_FOUND_MID_EVENTS},
                                {{"found_assist"}, "qi_found_assist", MAX_QI_FOUND_ASSIST_EVENTS},
                                {{"last_stand_prompt", "last_stand"}, "qi_last_stand", MAX_QI_LAST_STAND_EVENTS},
                                {{"demon_trial"}, "qi_demon_trial", MAX_QI_DEMON_TRIAL_EVENTS},
                                {{"calamity"}, "qi_calamity", MAX_QI_CALAMITY_EVENTS},
                                {{"mortal_heart"}, "qi_mortal_heart", MAX_QI_MORTAL_HEART_EVENTS},
                                {{"beast"}, "qi_beast", MAX_BEAST_EVENTS},
                                {{"herb"}, "qi_herb", MAX_HERB_EVENTS},
                                {{"exile_doom"}, "qi_exile_doom", MAX_QI_EXILE_DOOM_EVENTS},
                                {{"sanxiu"}, "qi_sanxiu", MAX_QI_SANXIU_EVENTS},
                                {{"tianjiao"}, "qi_tianjiao", MAX_QI_TIANJIAO_EVENTS},
                                {INCENSE_LANES, "qi_incense", MAX_INCENSE_EVENTS},
                                {{"tag_followup"}, "qi_tag_followup", MAX_TAG_FOLLOWUP_EVENTS},
                            },
                            "qi_regular",
                            MAX_QI_REGULAR_EVENTS};
  return r;
}

// Many rows use the same cap constant, yet each pool is counted by itself: a full fd_clan takes no
// room from fd_rural.
const StageRoute& fd_route() {
  static const StageRoute r{{
                                {{"sect_role"}, "fd_sect_role", MAX_FD_LINE_EVENTS},
                                {{"sect"}, "fd_sect", MAX_FD_SECT_EVENTS},
                                {{"sect_ceremony"}, "fd_sect_ceremony", MAX_FD_CEREMONY_EVENTS},
                                {{"sect_refuse"}, "fd_sect_refuse", MAX_FD_REFUSE_EVENTS},
                                {{"abode"}, "fd_abode", MAX_FD_LINE_EVENTS},
                                {{"spouse"}, "fd_spouse", MAX_FD_SPOUSE_EVENTS},
                                {{"mystic_realm"}, "fd_mystic_realm", MAX_FD_LINE_EVENTS},
                                {{"clan"}, "fd_clan", MAX_FD_LINE_EVENTS},
                                {{"hanmen"}, "fd_hanmen", MAX_FD_LINE_EVENTS},
                                {{"exile"}, "fd_exile", MAX_FD_LINE_EVENTS},
                                {{"exile_doom"}, "fd_exile_doom", MAX_FD_EXILE_DOOM_EVENTS},
                                {{"rural"}, "fd_rural", MAX_FD_LINE_EVENTS},
                                {{"medicine"}, "fd_medicine", MAX_FD_LINE_EVENTS},
                                {{"daoist"}, "fd_daoist", MAX_FD_LINE_EVENTS},
                                {{"royal"}, "fd_royal", MAX_FD_LINE_EVENTS},
                                {{"tianjiao"}, "fd_tianjiao", MAX_FD_LINE_EVENTS},
                                {{"tianjiao_arc"}, "fd_tianjiao_arc", MAX_FD_TIANJIAO_ARC_EVENTS},
                                {{"sanxiu"}, "fd_sanxiu", MAX_FD_SANXIU_EVENTS},
                                {{"core_open"}, "fd_core_open", MAX_FD_CORE_OPEN_EVENTS},
                                {{"core_mid"}, "fd_core_mid", MAX_FD_CORE_MID_EVENTS},
                                {{"core_assist"}, "fd_core_assist", MAX_FD_CORE_ASSIST_EVENTS},
                                {{"fd_last_stand_prompt", "fd_last_stand"}, "fd_last_stand", MAX_FD_LAST_STAND_EVENTS},
                                {{"gearing_skill", "gearing_choice"}, "fd_gearing", MAX_GEARING_EVENTS},
                                {{"beast"}, "fd_beast", MAX_BEAST_EVENTS},
                                {{"demon_trial"}, "fd_demon_trial", MAX_FD_DEMON_TRIAL_EVENTS},
                                {{"calamity"}, "fd_calamity", MAX_FD_CALAMITY_EVENTS},
                                {{"mortal_heart"}, "fd_mortal_heart", MAX_FD_MORTAL_HEART_EVENTS},
                                {{"demon_lure"}, "fd_demon_lure", MAX_FD_DEMON_LURE_EVENTS},
                                {{"herb"}, "fd_herb", MAX_HERB_EVENTS},
                                {INCENSE_LANES, "fd_incense", MAX_INCENSE_EVENTS},
                                {{"tag_followup"}, "fd_tag_followup", MAX_TAG_FOLLOWUP_EVENTS},
                            },
                            "fd_regular",
                            MAX_FD_REGULAR_EVENTS};
  return r;
}

// The "spouse_echo" pool is filled from this table and from the two later stages' tables. Its cap
// therefore covers all three together, and records from files loaded earlier take the room first.
const StageRoute& gc_route() {
  static const StageRoute r{{
                                {{"gc_reg_chain"}, "gc_reg_chain", MAX_GC_REG_CHAIN_EVENTS},
                                {{"nascent_open"}, "gc_nascent_open", MAX_GC_NASCENT_OPEN_EVENTS},
                                {{"nascent_mid"}, "gc_nascent_mid", MAX_GC_NASCENT_MID_EVENTS},
                                {{"nascent_assist"}, "gc_nascent_assist", MAX_GC_NASCENT_ASSIST_EVENTS},
                                {{"gc_last_stand_prompt", "gc_last_stand"}, "gc_last_stand", MAX_GC_LAST_STAND_EVENTS},
                                {{"gearing_skill", "gearing_choice"}, "gc_gearing", MAX_GEARING_EVENTS},
                                {{"beast"}, "gc_beast", MAX_BEAST_EVENTS},
                                {{"demon_trial"}, "gc_demon_trial", MAX_GC_DEMON_TRIAL_EVENTS},
                                {{"calamity"}, "gc_calamity", MAX_GC_CALAMITY_EVENTS},
                                {{"mortal_heart"}, "gc_mortal_heart", MAX_GC_MORTAL_HEART_EVENTS},
                                {{"elder"}, "gc_elder", MAX_GC_LINE_EVENTS},
                                {{"gc_sect_ceremony"}, "gc_sect_ceremony", MAX_GC_CEREMONY_EVENTS},
                                {{"domain"}, "gc_domain", MAX_GC_LINE_EVENTS},
                                {{"karma_echo"}, "gc_karma_echo", MAX_GC_ECHO_EVENTS},
                                {{"reshape"}, "gc_reshape", MAX_GC_RESHAPE_EVENTS},
                                {{"doom"}, "gc_doom", MAX_GC_DOOM_EVENTS},
                                {{"sect_poach"}, "gc_sect_poach", MAX_GC_SECT_POACH_EVENTS},
                                {{"demon_lure"}, "gc_demon_lure", MAX_GC_DEMON_LURE_EVENTS},
                                {{"herb"}, "gc_herb", MAX_HERB_EVENTS},
                                {{"exile_doom"}, "gc_exile_doom", MAX_GC_EXILE_DOOM_EVENTS},
                                {INCENSE_LANES, "gc_incense", MAX_INCENSE_EVENTS},
                                {{"tag_followup"}, "gc_tag_followup", MAX_TAG_FOLLOWUP_EVENTS},
                                {{"spouse_echo"}, "spouse_echo", MAX_SPOUSE_ECHO_EVENTS},
                                {{"sanxiu"}, "gc_sanxiu", MAX_GC_SANXIU_EVENTS},
                                {{"tianjiao"}, "gc_tianjiao", MAX_GC_TIANJIAO_EVENTS},
                                {{"sect"}, "gc_sect", MAX_GC_SECT_EVENTS},
                            },
                            "gc_regular",
                            MAX_GC_REGULAR_EVENTS};
  return r;
}

// Names only "incense" and "resolve" for the incense pool, not the whole of INCENSE_LANES, so a
// "market" record of this stage ends in ys_regular.
const StageRoute& ys_route() {
  static const StageRoute r{{
                                {{"ys_reg_chain"}, "ys_reg_chain", MAX_YS_REG_CHAIN_EVENTS},
                                {{"spirit_open"}, "ys_spirit_open", MAX_YS_SPIRIT_OPEN_EVENTS},
                                {{"spirit_mid"}, "ys_spirit_mid", MAX_YS_SPIRIT_MID_EVENTS},
                                {{"spirit_assist"}, "ys_spirit_assist", MAX_YS_SPIRIT_ASSIST_EVENTS},
                                {{"ys_last_stand_prompt", "ys_last_stand"}, "ys_last_stand", MAX_YS_LAST_STAND_EVENTS},
                                {{"gearing_skill", "gearing_choice"}, "ys_gearing", MAX_GEARING_EVENTS},
                                {{"beast"}, "ys_beast", MAX_BEAST_EVENTS},
                                {{"demon_trial"}, "ys_demon_trial", MAX_YS_DEMON_TRIAL_EVENTS},
                                {{"calamity"}, "ys_calamity", MAX_YS_CALAMITY_EVENTS},
                                {{"mortal_heart"}, "ys_mortal_heart", MAX_YS_MORTAL_HEART_EVENTS},
                                {{"boundary"}, "ys_boundary", MAX_YS_LINE_EVENTS},
                                {{"mortal_return"}, "ys_mortal_return", MAX_YS_LINE_EVENTS},
                                {{"karma_echo"}, "ys_karma_echo", MAX_YS_ECHO_EVENTS},
                                {{"wenyang"}, "ys_wenyang", MAX_YS_WENYANG_EVENTS},
                                {{"kalpa"}, "ys_kalpa", MAX_YS_KALPA_EVENTS},
                                {{"doom"}, "ys_doom", MAX_YS_DOOM_EVENTS},
                                {{"spouse_echo"}, "spouse_echo", MAX_SPOUSE_ECHO_EVENTS},
                                {{"incense", "resolve"}, "ys_incense", MAX_INCENSE_EVENTS},
                                {{"herb"}, "ys_herb", MAX_HERB_EVENTS},
                                {{"tag_followup"}, "ys_tag_followup", MAX_TAG_FOLLOWUP_EVENTS},
                                {{"sanxiu"}, "ys_sanxiu", MAX_YS_SANXIU_EVENTS},
                                {{"tianjiao"}, "ys_tianjiao", MAX_YS_TIANJIAO_EVENTS},
                                {{"sect_war"}, "ys_sect_war", MAX_YS_SECT_WAR_EVENTS},
                                {{"sect"}, "ys_sect", MAX_YS_SECT_EVENTS},
                            },
                            "ys_regular",
                            MAX_YS_REGULAR_EVENTS};
  return r;
}

// The chain lane here is plain "reg_chain", without the stage prefix the two stages before it use.
// There is no incense, sanxiu or tianjiao row, so records with those lanes go to st_regular.
const StageRoute& st_route() {
  static const StageRoute r{{
                                {{"farewell"}, "st_farewell", MAX_ST_LINE_EVENTS},
                                {{"karma_echo"}, "st_karma_echo", MAX_ST_ECHO_EVENTS},
                                {{"ningshen"}, "st_ningshen", MAX_ST_LINE_EVENTS},
                                {{"tribulation_wave"}, "st_tribulation_wave", MAX_ST_WAVE_EVENTS},
                                {{"omen"}, "st_omen", MAX_ST_OMEN_EVENTS},
                                {{"gearing_skill", "gearing_choice"}, "st_gearing", MAX_GEARING_EVENTS},
                                {{"beast"}, "st_beast", MAX_BEAST_EVENTS},
                                {{"demon_trial"}, "st_demon_trial", MAX_ST_DEMON_TRIAL_EVENTS},
                                {{"calamity"}, "st_calamity", MAX_ST_CALAMITY_EVENTS},
                                {{"mortal_heart"}, "st_mortal_heart", MAX_ST_MORTAL_HEART_EVENTS},
                                {{"doom"}, "st_doom", MAX_ST_DOOM_EVENTS},
                                {{"reg_chain"}, "st_reg_chain", MAX_ST_REG_CHAIN_EVENTS},
                                {{"spouse_echo"}, "spouse_echo", MAX_SPOUSE_ECHO_EVENTS},
                                {{"herb"}, "st_herb", MAX_HERB_EVENTS},
                                {{"tag_followup"}, "st_tag_followup", MAX_TAG_FOLLOWUP_EVENTS},
                                {{"sect"}, "st_sect", MAX_ST_SECT_EVENTS},
                            },
                            "st_regular",
                            MAX_ST_REGULAR_EVENTS};
  return r;
}

// Matches the stage text exactly. An empty or unknown stage gives null, and route() then drops the
// record. A new stage needs a branch here, a table, and its pools in pool_names().
const StageRoute* route_for_stage(std::string_view stage) {
  if (stage == "youth" || stage == "mid" || stage == "old") return &mortal_route();
  if (stage == "qi") return &qi_route();
  if (stage == "foundation") return &fd_route();
  if (stage == "golden_core") return &gc_route();
  if (stage == "nascent_soul") return &ys_route();
  if (stage == "spirit_transformation") return &st_route();
  return nullptr;
}

// --- Process-wide caches ---

// The routed content of the process; constant-initialized, so reading it
// needs no guard.
std::shared_ptr<const void> routed_content;
// Returns the slot by reference because initialize() fills it and reset_for_tests() empties it.
// Holding the content as void keeps the original control block, so the last owner still destroys
// it as the type it was made as.
std::shared_ptr<const void>& routed_slot() { return routed_content; }

// What routing found of a record of the process's content; null for any other record.
template <typename Content>
const typename Content::RecordKeys* routed_keys_of(const Json* record) {
  // The cast holds only because initialize() alone fills the slot, and with an EventPool::Content.
  // The lookup goes by address: a copy of a routed record is not found, however equal its text,
  // and before the first initialize() nothing is.
  const auto& slot = routed_slot();
  return slot ? static_cast<const Content*>(slot.get())->keys_by_record.find(record) : nullptr;
}

// The object entries of `top_key`, handed over to the one routing that reads
// them (the routed content is built once per process). A file that is
// missing or bad is reported and gives nothing.
std::optional<Json> read_entries(const std::string& path, std::string_view top_key) {
  JsonRead read = ContentDir::read_json(path);
  switch (read.status) {
    case ReadStatus::missing:
      logf("EventRuntime: 缺少 %s", path);
      return std::nullopt;
    case ReadStatus::unreadable:
      logf("EventRuntime: 无法读取 %s", path);
      return std::nullopt;
    // An empty file and a malformed one are reported with the same words.
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("EventRuntime: %s 解析失败", path);
      return std::nullopt;
    case ReadStatus::ok:
      break;
  }
  // Valid JSON whose root is an array or a plain value is reported as a parse failure too, since
  // there is no key to look up in it.
  if (!read.value.is_object()) {
    logf("EventRuntime: %s 解析失败", path);
    return std::nullopt;
  }
  Json* top = nullptr;
  if (auto it = read.value.find(top_key); it != read.value.end()) top = &*it;
  // A readable file without the key, or with something other than an array under it, gives nothing
  // and writes no log line.
  if (!top || !top->is_array()) return std::nullopt;
  Json entries = Json::array();
  entries.get_ref<Json::array_t&>().reserve(top->size());
  // Entries are moved out of the parsed file, which is thrown away afterwards. Those that are not
  // objects are skipped, so positions in the result can differ from positions in the file.
  for (Json& entry : *top)
    if (entry.is_object()) entries.push_back(std::move(entry));
  return entries;
}

// --- Small readers ---

// The id without a copy; "" when it is missing or not a text.
std::string_view id_view(const Json& event) {
  // The view points into the event's own string, so it is good only while that event exists and
  // its id is left unchanged.
  const Json* id = json::find(event, "id");
  return id && id->is_string() ? std::string_view(id->get_ref<const std::string&>()) : std::string_view();
}

const Json& empty_pool() { return json::empty_array(); }

// Tells which kinds of gate a record carries. One key may set two bits: "requires_tags" sets
// G_TAGS and G_SECT_ONLY, while the similarly spelled "require_tags" sets G_SECT_ONLY alone. The
// array size must grow with each added row, or the code does not compile.
constexpr std::array<std::pair<std::string_view, std::uint16_t>, 21> GATE_KEYS = {{
    {"origin", G_ORIGIN},
    {"requires_talent_id", G_TALENT},
    {"exclude_talent_id", G_TALENT},
    {"requires_tags", G_TAGS | G_SECT_ONLY},
    {"any_tags", G_TAGS | G_SECT_ONLY},
    {"exclude_tags", G_TAGS},
    {"require_tags", G_SECT_ONLY},
    {"min_sect_tier", G_SECT_TIER},
    {"max_sect_tier", G_SECT_TIER},
    {"sect_only", G_SECT_ONLY},
    {"gender", G_PROGRESS},
    {"exclude_origins", G_PROGRESS},
    {"min_realm", G_PROGRESS},
    {"min_cultivation_ratio", G_PROGRESS},
    {"max_cultivation_ratio", G_PROGRESS},
    {"min_age", G_PROGRESS},
    {"max_age", G_PROGRESS},
    {"max_realm", G_PROGRESS},
    {"within_years_of_breakthrough", G_PROGRESS},
    {"max_years_left", G_PROGRESS},
    {"presupposes", G_TAGS},
}};

// Goes by the presence of a key, not its value: "sect_only": false sets its bit as well. A record
// with "origin" and "any_tags" gets G_ORIGIN | G_TAGS | G_SECT_ONLY, and one with none of the
// listed keys gets 0.
std::uint16_t gate_bits(const Json& event) {
  std::uint16_t bits = 0;
  for (const auto& [key, value] : event.items()) {
    (void)value;
    for (const auto& [name, bit] : GATE_KEYS)
      if (key == name) bits |= bit;
  }
  return bits;
}

}  // namespace

// What the gates read of the character, once per list call.
const std::vector<std::string>& EventPool::realm_files() {
  // Nothing downstream compares ids while routing, so a file listed twice would have its records
  // routed twice.
  static const std::vector<std::string> files = {
      // The later mortal files load after the first, so their cards fill what room the caps leave;
      // the town, camp, abbey, village and homes files hold the grown life's scenes of those homes,
      // the milestones file more steps of growing up and growing old; the seasons and passages
      // files more of the grown and the old life, so a life that replays meets new ones.
      "assets/data/v19/events_mortal.json",       "assets/data/v19/events_mortal_ways.json",
      "assets/data/v19/events_mortal_town.json",  "assets/data/v19/events_mortal_camp.json",
      "assets/data/v19/events_mortal_abbey.json", "assets/data/v19/events_mortal_village.json",
      "assets/data/v19/events_mortal_homes.json", "assets/data/v19/events_mortal_milestones.json",
      "assets/data/v19/events_mortal_seasons.json", "assets/data/v19/events_mortal_passages.json",
      "assets/data/v19/events_qi.json",           "assets/data/v19/events_foundation.json",
      "assets/data/v19/events_golden_core.json",  "assets/data/v19/events_sword_tomb.json",
      "assets/data/v19/events_nascent_soul.json", "assets/data/v19/events_spirit_transformation.json"};
  return files;
}

// build_content() creates an array for each name here before routing starts. A pool added to a
// route table must be added here too, because route() expects to find it; pool() answers an
// unlisted name with an empty array.
const std::vector<std::string>& EventPool::pool_names() {
  static const std::vector<std::string> names = {
      // mortal
      "mortal_growth", "mortal_late_dao", "mortal_late_transition", "mortal_origin_beat", "mortal_exile_doom",
      "mortal_herb", "mortal_demon_trial", "mortal_incense",
      // qi
      "qi_regular", "qi_sect_open", "qi_sect", "qi_sect_trio", "qi_found_open", "qi_found_mid", "qi_found_assist",
      "qi_last_stand", "qi_demon_trial", "qi_calamity", "qi_mortal_heart", "qi_exile_doom", "qi_sanxiu", "qi_beast",
      "qi_herb", "qi_incense", "qi_tag_followup", "qi_tianjiao",
      // foundation
      "fd_regular", "fd_sect_role", "fd_sect", "fd_sect_ceremony", "fd_sect_refuse", "fd_abode", "fd_spouse",
      "fd_mystic_realm", "fd_clan", "fd_hanmen", "fd_exile", "fd_exile_doom", "fd_rural", "fd_medicine", "fd_daoist",
      "fd_royal", "fd_tianjiao", "fd_sanxiu", "fd_demon_lure", "fd_core_open", "fd_core_mid", "fd_core_assist",
      "fd_last_stand", "fd_demon_trial", "fd_calamity", "fd_mortal_heart", "fd_gearing", "fd_beast", "fd_herb",
      "fd_incense", "fd_tag_followup", "fd_tianjiao_arc",
      // golden core
      "gc_regular", "gc_sect", "gc_sect_poach", "gc_sect_ceremony", "gc_demon_lure", "gc_reg_chain",
      "gc_nascent_open", "gc_nascent_mid", "gc_nascent_assist", "gc_last_stand", "gc_demon_trial", "gc_calamity",
      "gc_mortal_heart", "gc_elder", "gc_domain", "gc_karma_echo", "gc_reshape", "gc_exile_doom", "gc_doom",
      "gc_sanxiu", "gc_gearing", "gc_beast", "gc_herb", "gc_incense", "gc_tag_followup", "gc_tianjiao",
      // nascent soul
      "ys_regular", "ys_sect", "ys_sect_war", "ys_sanxiu", "ys_reg_chain", "ys_spirit_open", "ys_spirit_mid",
      "ys_spirit_assist", "ys_last_stand", "ys_demon_trial", "ys_calamity", "ys_mortal_heart", "ys_boundary",
      "ys_mortal_return", "ys_karma_echo", "ys_wenyang", "ys_kalpa", "ys_doom", "ys_incense", "ys_gearing",
      "ys_beast", "ys_herb", "ys_tag_followup", "ys_tianjiao",
      // spirit transformation
      "st_regular", "st_sect", "st_reg_chain", "st_farewell", "st_karma_echo", "st_ningshen", "st_tribulation_wave",
      "st_omen", "st_demon_trial", "st_calamity", "st_mortal_heart", "st_doom", "st_gearing", "st_beast", "st_herb", "st_tag_followup",
      // shared by the three late realms
      "spouse_echo"};
  return names;
}

// A null run falls back to the new character's view, so _run is never null. The view is kept by
// pointer and not owned: the caller must keep it alive as long as the pool uses it. The content
// starts as the shared empty one, so pool() can be called before initialize().
EventPool::EventPool(const EventRunView* run)
    : _run(run ? run : &new_character_view()), _content(empty_content()) {}

// Drops the process's content so the next new pool routes again. Pools already initialized keep
// their own reference and their loaded flag, so they go on with the old content, whose records are
// then no longer found by address and are read from their JSON instead.
void EventPool::reset_for_tests() {
  routed_slot().reset();
  side_file_cache().clear();
  side_fellow_index().reset();
}

// --- Loading ---

std::shared_ptr<const EventPool::Content> EventPool::empty_content() {
  static const std::shared_ptr<const Content> empty = [] {
    // Filled while still mutable and turned into a pointer to const on return, so the one shared
    // instance cannot be altered through a pool.
    auto c = std::make_shared<Content>();
    for (const std::string& name : pool_names()) c->pools.emplace(name, Json::array());
    // The index points at the arrays inside the map, so it is made only after the last insertion
    // and on the heap object that will be kept.
    for (const auto& [name, list] : c->pools) c->pool_index.emplace(name, &list);
    c->note_mortal_lanes();
    return std::shared_ptr<const Content>(std::move(c));
  }();
  return empty;
}

// Works in a fixed order: create the pools, route the files, then note each record. The notes hold
// addresses of lists and records, so once the noting starts no list may grow or move, and nothing
// may be copied out in place of the original.
std::shared_ptr<EventPool::Content> EventPool::build_content() {
  auto content = std::make_shared<Content>();
  for (const std::string& name : pool_names()) content->pools.emplace(name, Json::array());
  for (const std::string& path : realm_files()) {
    std::optional<Json> events = read_entries(path, "events");
    // One missing or damaged file costs only its own records; the others still load.
    if (!events) continue;
    for (Json& event : *events) route(*content, std::move(event));
  }
  // These bypass route(), so no stage check or lane cap applies to them; they are noted further
  // down like the pool records.
  content->talent_events = pool_read_events_quietly(TALENT_EVENTS_PATH);
  build_assist_gating(*content);
  if (std::optional<Json> variants = read_entries(SPOUSE_VARIANTS_PATH, "variants"))
    content->spouse_variants = std::move(*variants);
  // The filters run over a lane for every card drawn: what they look up in
  // each record is found once here instead of key by key each time.
  auto note = [&](const Json& list) {
    // Guards the notes against a value that is no list; such a value gets no keys and takes no
    // slots.
    if (!list.is_array()) return;
    std::vector<Content::RecordKeys>& keys = content->record_keys[&list];
    auto& ids = content->record_ids[&list];
    keys.reserve(list.size());
    for (const Json& event : list) {
      // Added before the object test so that keys[i] always belongs to list[i]; the address table
      // below pairs the two by that index.
      Content::RecordKeys& k = keys.emplace_back();
      // Numbers run on from list to list. If the first list noted has 3 records and the next has
      // 2, they get slots 0 to 2 and 3 to 4, and slot_count ends at 5.
      k.slot = content->slot_count++;
      // An entry that is not an object keeps its slot but has default keys, and it is entered
      // under no id.
      if (!event.is_object()) continue;
      k.object = true;
      k.id = id_view(event);
      k.id_hash = PlayedIds::hash_of(k.id);
      k.stage = json::get_text(event, "stage");
      k.gates = gate_bits(event);
      read_gates(event, k.read);
      // Judged from what read_gates() has just filled in, so it has to come after that call.
      k.fixed = has_fixed_gates(k.read);
      // Takes the whole key set, so the gate fields above must be in place by now.
      k.moving = has_moving_gates(k);
      k.draw = read_draw_traits(event);
      if (k.draw.fortune_weighted) k.fortune = read_fortune_weight(event);
      // Here and for the order, -1 stands for a missing value, which keeps 0 usable as a real one.
      k.growth_step = json::get_int(event, "growth_step", -1);
      k.order = json::get_int(event, "order", -1);
      // An id that occurs in more than one record collects all their slots, so playing it once
      // marks each of them as played.
      content->slots_by_id[k.id].push_back(k.slot);
      ids.emplace(k.id, &event);
    }
  };
  // Counts the records about to be noted to size the id table in one go. Records that share an id
  // make this higher than the number of distinct ids, which costs only some spare room.
  std::size_t records = content->talent_events.size();
  for (const auto& [name, list] : content->pools) records += list.size();
  for (const auto& [stage, list] : content->mortal_by_stage.items()) records += list.size();
  content->slots_by_id.reserve(records);
  for (const auto& [name, list] : content->pools) {
    note(list);
    // Points into content->pools, which gets no further insertions after this.
    content->pool_index.emplace(name, &list);
  }
  content->note_mortal_lanes();
  // The stage lists are not in the pools map, so they need their own pass; without it their
  // records would have no slots and no notes.
  for (const auto& [stage, list] : content->mortal_by_stage.items()) note(list);
  note(content->talent_events);
  build_family_ids(*content);
  // Gathered only after the last note() call, when the key vectors have stopped growing and the
  // addresses of their elements are final.
  std::vector<std::pair<const Json*, const Content::RecordKeys*>> by_record;
  for (const auto& [list, keys] : content->record_keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) by_record.emplace_back(&(*list)[i], &keys[i]);
  }
  content->keys_by_record.build(by_record);
  // Each list's keys were noted in its order, their slots one after another.
  for (const auto& [list, keys] : content->record_keys)
    if (!keys.empty() && keys.size() == list->size())
      content->recent_marks.add_list(&(*list)[0], keys.size(), keys.front().slot);
  // Needs all lists added and the final slot count, so it stays the last step of the build.
  content->recent_marks.seal(content->slots_by_id, content->slot_count);
  return content;
}

// Gives a writable number attached to a routed record, or null for a record held elsewhere. The
// content is shared by the process, so a value written through one pool is seen by the others.
std::uint32_t* EventPool::shared_record_note(const Json* record) {
  const Content::RecordKeys* keys = routed_keys_of<Content>(record);
  return keys ? &keys->note : nullptr;
}

// Nothing at all means the record is not part of the routed content; a result whose last field is
// false means it is, but is not an object and so has no id.
std::optional<EventPool::RecordId> EventPool::shared_record_id(const Json* record) {
  const Content::RecordKeys* keys = routed_keys_of<Content>(record);
  if (!keys) return std::nullopt;
  return RecordId{keys->id, keys->id_hash, keys->object};
}

// Null until some pool has been initialized. The marks live inside the shared content, so the
// pointer must not be kept past reset_for_tests().
CrossRunFilter::RoutedMarks* EventPool::routed_marks() {
  const auto& slot = routed_slot();
  return slot ? &static_cast<const Content*>(slot.get())->recent_marks : nullptr;
}

// Reads the traits from the JSON itself. build_content() calls it for each routed object and
// draw_traits() for records outside the content, so both give the same answer for equal records.
EventPool::DrawTraits EventPool::read_draw_traits(const Json& record) {
  DrawTraits t;
  const Json* mode = json::find(record, "mode");
  // True for a record in "choice" mode that has no entries under "choices"; the same record with
  // one choice gives false.
  t.stuck_choice = mode && mode->is_string() && mode->get_ref<const std::string&>() == "choice" &&
                   json::array_ref(record, "choices").empty();
  const Json* w = json::find(record, "fortune_weight");
  t.fortune_weighted = w && w->is_object();
  // A card for the life's own origin names that one alone; a scene shared by
  // several origins is theirs no more than an open one is.
  const Json* origin = json::find(record, "origin");
  // "rural" and ["rural"] both count as named; ["rural", "royal"], an empty list and a missing
  // origin do not.
  t.origin_named = origin && (origin->is_string() || (origin->is_array() && origin->size() == 1));
  t.name_echo = json::get_bool(record, "name_echo");
  return t;
}

// Takes the noted traits when the record sits in the routed content and reads them afresh
// otherwise. Pass the record by reference from its pool: a copy gives the same result but loses
// the shortcut.
EventPool::DrawTraits EventPool::draw_traits(const Json& record) {
  const Content::RecordKeys* keys = routed_keys_of<Content>(&record);
  return keys ? keys->draw : read_draw_traits(record);
}

EventPool::FortuneWeight EventPool::read_fortune_weight(const Json& record) {
  FortuneWeight out;
  const Json* w = json::find(record, "fortune_weight");
  if (!w || !w->is_object()) return out;
  // Set for any object, an empty one included: {} gives a weighted record with base 1.0 and
  // per_given false.
  out.weighted = true;
  out.base = json::get_real(*w, "base", 1.0);
  const Json* per = json::find(*w, "per_fortune");
  // Kept apart from the number so that a given 0 differs from a missing one. With {"base": 2,
  // "per_fortune": 0} the flag is true; with {"base": 2} or a text value it is false and
  // per_fortune keeps its default.
  out.per_given = per && json::is_number(*per);
  if (out.per_given) out.per_fortune = json::to_real(*per);
  return out;
}

// A routed record without a weight object holds a default FortuneWeight in its keys, which is just
// what read_fortune_weight() returns for it, so the two paths agree.
EventPool::FortuneWeight EventPool::fortune_weight(const Json& record) {
  const Content::RecordKeys* keys = routed_keys_of<Content>(&record);
  return keys ? keys->fortune : read_fortune_weight(record);
}

void EventPool::initialize() {
  // Repeated calls on one pool do nothing, so callers need not track whether it was done.
  if (_loaded) return;
  _loaded = true;
  // Routed once per process, a missing or damaged file included (reported
  // then); every later pool, and so every later life, shares the result.
  auto& slot = routed_slot();
  if (!slot) slot = std::shared_ptr<const Content>(build_content());
  // Shares ownership with the slot, so this pool's content stays alive even if the slot is
  // emptied.
  _content = std::static_pointer_cast<const Content>(slot);
  _played_bits = PlayedBits{};  // its slots were the empty content's
}

// Turns the played ids into one bit per record slot, adding only the ids that came since the last
// call. This relies on played ids being appended at the end as long as the epoch stays the same.
// The result is this pool's own cache: the reference shows later changes after the next call.
const EventPool::PlayedBits& EventPool::played_bits(const PlayedIds& played) const {
  PlayedBits& b = _played_bits;
  // A new epoch, or fewer ids than were already taken in, means the history is not a continuation
  // of the one seen before, so the bits are cleared and built from the first id.
  if (b.epoch != played.epoch() || b.synced > played.size()) {
    b.epoch = played.epoch();
    b.synced = 0;
    // Rounds up to whole 64-bit words: 130 slots need (130 + 63) / 64 = 3 words, and no slots need
    // none.
    b.words.assign((_content->slot_count + 63) / 64, 0);
  }
  const std::vector<std::string>& ids = played.keys();
  for (; b.synced < ids.size(); ++b.synced) {
    const auto hit = _content->slots_by_id.find(std::string_view(ids[b.synced]));
    // An id that belongs to no record here sets no bit but still counts as taken in, so it is not
    // looked up again.
    if (hit == _content->slots_by_id.end()) continue;
    // The upper part of the slot picks the word and the low six bits the position: slot 70 is word
    // 1, bit 6.
    for (const std::uint32_t s : hit->second) b.words[s >> 6] |= std::uint64_t{1} << (s & 63);
  }
  return b;
}

// Takes over one record and puts it in a single list. For example, stage "qi" with lane
// "sect_trio" goes to qi_sect_trio, while stage "qi" with an unlisted lane goes to qi_regular. The
// record is gone for the caller whether it is kept or dropped.
void EventPool::route(Content& content, Json&& event) {
  const std::string stage = json::get_string(event, "stage");
  const StageRoute* route = route_for_stage(stage);
  if (!route) return;  // not a life stage: dropped
  const std::string lane_name = json::get_string(event, "lane");
  Json* target = nullptr;
  // Starts as the fallback's cap and is replaced together with the target when a row matches, so
  // the size test below always uses the cap of the list chosen.
  int cap = route->fallback_cap;
  for (const LaneRow& row : route->rows) {
    if (std::find(row.lanes.begin(), row.lanes.end(), lane_name) != row.lanes.end()) {
      target = &content.pools.find(std::string_view(row.pool))->second;
      cap = row.cap;
      break;
    }
  }
  if (!target) {
    if (route->fallback) {
      target = &content.pools.find(std::string_view(route->fallback))->second;
    } else {
      Json& slot = content.mortal_by_stage[stage];
      // The first record of a stage finds a null value here, which must become an array before its
      // size is tested. A stage that gets no records has no entry at all.
      if (!slot.is_array()) slot = Json::array();
      target = &slot;
    }
  }
  // A record that finds its list full is dropped without a log line. With a cap of 2, the third
  // record for a list is lost, so the order of files and of records within them decides what
  // stays.
  if (target->size() < static_cast<std::size_t>(cap)) target->push_back(std::move(event));
}

// An unknown name gives an empty array instead of an error, so callers can loop over the result
// directly; a misspelt name therefore looks just like a pool without records.
const Json& EventPool::pool(std::string_view name) const {
  const auto it = _content->pool_index.find(name);
  return it == _content->pool_index.end() ? empty_pool() : *it->second;
}

// Takes a realm index, not a stage name: 2 is the foundation pool and 5 the spirit transformation
// one. Indexes 0 and 1 have no gearing pool and give the empty array.
const Json& EventPool::gearing_pool_for(int realm) const {
  switch (realm) {
    case 2: return pool("fd_gearing");
    case 3: return pool("gc_gearing");
    case 4: return pool("ys_gearing");
    case 5: return pool("st_gearing");
    default: return empty_pool();
  }
}

// Starts one realm earlier than gearing, at index 1; a mortal, index 0, gets the empty array.
const Json& EventPool::beast_pool_for(int realm) const {
  switch (realm) {
    case 1: return pool("qi_beast");
    case 2: return pool("fd_beast");
    case 3: return pool("gc_beast");
    case 4: return pool("ys_beast");
    case 5: return pool("st_beast");
    default: return empty_pool();
  }
}

// Covers all six indexes from 0 to 5; anything outside that range gives the empty array.
const Json& EventPool::herb_pool_for(int realm) const {
  switch (realm) {
    case 0: return pool("mortal_herb");
    case 1: return pool("qi_herb");
    case 2: return pool("fd_herb");
    case 3: return pool("gc_herb");
    case 4: return pool("ys_herb");
    case 5: return pool("st_herb");
    default: return empty_pool();
  }
}

// Answers for indexes 0 to 3 only, and gives the empty array for any other.
const Json& EventPool::incense_pool_for(int realm) const {
  switch (realm) {
    case 0: return pool("mortal_incense");
    case 1: return pool("qi_incense");
    case 2: return pool("fd_incense");
    case 3: return pool("gc_incense");
    default: return empty_pool();
  }
}

// --- Gates ---

}  // namespace xianlu
