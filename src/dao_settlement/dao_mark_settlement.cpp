// DaoMarkSettlement: the core on a copy of the profile, and the settlements
// that save its answer.

#include "dao_settlement/dao_mark_settlement.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "dao_marks/dao_mark_definitions.h"
#include "data/realm_table.h"
#include "data/tag_table.h"
#include "hooks/archive_hooks.h"
#include "progression/faction_background_picker.h"
#include "progression/fulfillment_tier_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "state/game_state.h"
#include "state/platform_sink.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {

constexpr const char* LAST_COMPENSATED_KEY = "last_compensated_app_version";

std::int64_t lit_mark_count(const Json& dao) {
  return static_cast<std::int64_t>(json::object_ref(dao, "nodes").size());
}

// A non-empty text of the first record that has one.
std::string first_mark_text(std::initializer_list<std::pair<const Json*, const char*>> sources) {
  for (const auto& [record, key] : sources) {
    if (!record) continue;
    std::string v = json::get_string(*record, key);
    if (!text::trim(v).empty()) return v;
  }
  return "";
}

// The snapshot the judge reads: the character with the profile's counters.
Json judging_snapshot(const Json& character, const Json& profile) {
  Json snapshot = character.is_object() ? character : Json::object();
  snapshot["profile_counters"] = json::get_object(profile, "meta_counters");
  return snapshot;
}

// The same snapshot made of a copy of the character: the profile's counters
// are lent to it and both take their own back when the judge is done.
class LentCounters {
 public:
  LentCounters(Json& life, Json& profile) : _life(life) {
    Json::object_t& members = _life.get_ref<Json::object_t&>();
    const auto it = members.find(KEY);
    _had = it != members.end();
    if (_had) _before = std::move(it->second);
    if (profile.is_object())
      if (const auto counters = profile.find("meta_counters"); counters != profile.end() && counters->is_object())
        _lender = &*counters;
    _life[KEY] = _lender ? std::move(*_lender) : Json::object();
  }
  ~LentCounters() {
    if (_lender) *_lender = std::move(_life[KEY]);
    if (_had)
      _life[KEY] = std::move(_before);
    else
      _life.erase(KEY);
  }
  LentCounters(const LentCounters&) = delete;
  LentCounters& operator=(const LentCounters&) = delete;
  operator const Json&() const { return _life; }

 private:
  static constexpr const char* KEY = "profile_counters";
  Json& _life;
  bool _had = false;
  Json _before;
  // The profile's member the counters came from, which gets them back.
  Json* _lender = nullptr;
};

// The witness tags of the compensation notice: the first three orange ones.
Json orange_tags(const Json& character) {
  Json out = Json::array();
  const Json& rarities = json::object_ref(character, "tag_rarities");
  for (const Json& t : json::array_ref(character, "tags")) {
    std::string tag = text::trim(json::loose_text(t));
    if (tag.empty()) continue;
    std::string rarity = json::get_string(rarities, tag);
    if (rarity.empty()) rarity = TagTable::get_tag_rarity(tag);
    if (rarity != "orange") continue;
    out.push_back(tag);
    if (out.size() >= 3) break;
  }
  return out;
}

}  // namespace

DaoMarkSettlement::DaoMarkSettlement(SaveManager& saves) : _saves(saves) {}
DaoMarkSettlement::~DaoMarkSettlement() = default;

const DaoMarkCatalogView* DaoMarkSettlement::_catalog() const { return _saves.dao_mark_catalog(); }
const DaoMarkJudge* DaoMarkSettlement::_judge() const { return _saves.dao_mark_judge(); }
SavePlatformView* DaoMarkSettlement::_platform() const { return _saves.platform(); }

// --- building blocks ---

Json DaoMarkSettlement::merge_dao_mark_entries(const Json& existing, const Json& newly_earned) {
  Json out = Json::array();
  Json::array_t& merged = out.get_ref<Json::array_t&>();
  merged.reserve((existing.is_array() ? existing.size() : 0) + (newly_earned.is_array() ? newly_earned.size() : 0));
  // The lists are a life's few marks: a scan of those kept tells an id met before.
  std::vector<std::string> seen;
  seen.reserve(merged.capacity());
  std::string buffer;
  auto add_all = [&](const Json& list) {
    if (!list.is_array()) return;
    for (const Json& entry : list) {
      if (!entry.is_object()) continue;
      // An id that is no text reads as "" and is skipped.
      const Json* raw = json::find(entry, "id");
      if (!raw || !raw->is_string()) continue;
      const std::string& held = raw->get_ref<const std::string&>();
      const std::string_view id = text::trim_into(held, buffer);
      if (id.empty() || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.emplace_back(id);
      Json& copy = merged.emplace_back(entry);
      // An id already in its trimmed form stands as it is.
      if (held != id) copy["id"] = seen.back();
    }
  };
  add_all(existing);
  add_all(newly_earned);
  return out;
}

Json DaoMarkSettlement::_dao_mark_entry(const Json& mark, std::int64_t completed_at, const Json& ending,
                                        const Json& character) const {
  const Json& earned = mark.is_object() ? mark : json::empty_object();
  const std::string id = text::trim(json::get_string(earned, "id"));
  // The catalogue's row read in place where the catalogue lends it.
  const Json* lent = _catalog() ? _catalog()->find_node(id) : nullptr;
  const Json fetched = lent || !_catalog() ? Json::object() : _catalog()->get_node(id);
  const Json& row = lent ? *lent : fetched;
  const bool in_catalog = row.is_object() && !row.empty();
  const Json* row_ptr = in_catalog ? &row : nullptr;
  Json entry = in_catalog ? row : earned;
  entry["id"] = id;
  const std::string axis = first_mark_text({{row_ptr, "axis"}, {&earned, "axis"}});
  entry["axis"] = axis;
  entry["_axis_label"] = DaoMarkDefinitions::get_axis_label(axis);
  std::string title = first_mark_text({{row_ptr, "title"}, {&earned, "title"}});
  entry["title"] = title.empty() ? id : title;
  entry["points"] = in_catalog ? json::get_int(row, "points", 0) : json::get_int(earned, "points", 0);
  entry["evidence"] = first_mark_text({{&earned, "evidence"}, {row_ptr, "summary"}, {&earned, "summary"}});
  entry["unlocked_at_unix"] = completed_at;
  entry["ending_type"] = first_mark_text({{&ending, "base_type"}, {&ending, "type"}});
  const bool has_character = character.is_object() && !character.empty();
  std::string ending_title = json::get_string(ending, "title");
  // A mark lit mid-run carries the realm it was lit in.
  if (ending_title.empty() && has_character)
    ending_title = RealmTable::get_display_name(json::get_int(character, "realm", 0),
                                                json::string_list(json::array_ref(character, "tags")));
  entry["ending_title"] = ending_title;
  entry["character_name"] = has_character ? GameState::resolve_display_name(character) : "";
  entry["age"] = json::get_int(character, "age", 0);
  entry["realm_index"] = has_character ? json::get_int(character, "realm", 0) : -1;
  return entry;
}

Json DaoMarkSettlement::meta_unlock_entries(std::int64_t old_progress, std::int64_t new_progress,
                                            std::int64_t unlocked_at, const std::vector<std::string>& latched_keys) {
  Json out = Json::array();
  for (const Json& milestone : MPD::get_newly_unlocked_milestones(old_progress, new_progress, latched_keys)) {
    std::string key = MPD::get_milestone_key(milestone);
    if (key.empty()) continue;
    std::string title = text::trim(json::get_string(milestone, "title"));
    out.push_back(Json{{"id", "meta_unlock:" + key},
                       {"axis", "fate"},
                       {"title", title.empty() ? "局外解锁" : title},
                       {"points", 0},
                       {"unlocked_at_unix", unlocked_at},
                       {"_axis_label", "局外"},
                       {"_toast_header", "局外解锁"},
                       {"_toast_badge", "新"},
                       {"_toast_color", "#B692F6"}});
  }
  return out;
}

bool DaoMarkSettlement::_lit_mark_stays_epic(const std::string& id, const Json& mark) const {
  // A lit mark stays as stored; an epic one met again is still revealed,
  // unless a profile counter lights it (every life would meet it). The anchor
  // and points are its row's (or the mark's own, out of the catalogue), as
  // its entry would hold them.
  const Json* lent = _catalog() ? _catalog()->find_node(id) : nullptr;
  const Json fetched = lent || !_catalog() ? Json() : _catalog()->get_node(id);
  const Json& row = lent ? *lent : fetched;
  const Json& source = row.is_object() && !row.empty() ? row : mark;
  if (json::get_text(json::object_ref(source, "counter_anchor"), "scope") == "profile") return false;
  return json::get_int(source, "points", 0) >= DaoMarkDefinitions::EPIC_POINTS;
}

bool DaoMarkSettlement::_passed_over_current() const {
  const PassedOver& cache = _passed_over;
  return cache.built && cache.judge && cache.judge == _judge() && cache.catalog == _catalog();
}

std::span<const unsigned char> DaoMarkSettlement::_mid_run_passed_over(const std::shared_ptr<const Json>& held,
                                                                      const Json& nodes) {
  _passed_over.settling_held = false;
  if (!held || !_judge() || !_catalog()) return {};
  PassedOver& cache = _passed_over;
  const bool same_sources = _passed_over_current();
  if (same_sources && cache.profile.lock() == held && cache.lit == nodes.size()) return cache.rows;
  const std::span<const unsigned char> rows = _passed_over_rows(nodes);
  cache.profile = held;
  return rows;
}

std::span<const unsigned char> DaoMarkSettlement::_passed_over_rows(const Json& nodes) {
  const bool settling_held = std::exchange(_passed_over.settling_held, false);
  if (!_judge() || !_catalog()) return {};
  PassedOver& cache = _passed_over;
  const bool same_sources = _passed_over_current();
  // Rows for these nodes, not known to be a held profile's.
  cache.profile.reset();
  if (settling_held && same_sources && nodes.size() == cache.lit) return cache.rows;
  // A mark stays lit once lit: while every mark read before is still in the
  // profile, their rows stay passed over and only the others are looked up.
  std::vector<std::string_view> unread;
  if (same_sources)
    for (auto it = nodes.begin(); it != nodes.end(); ++it)
      if (!cache.lit_ids.contains(it.key())) unread.push_back(it.key());
  const bool holds_all_read = same_sources && nodes.size() - unread.size() == cache.lit_ids.size();
  if (!holds_all_read) {
    cache.lit_ids.clear();
    unread.clear();
    for (auto it = nodes.begin(); it != nodes.end(); ++it) unread.push_back(it.key());
    cache.rows = _judge()->mid_run_rows_of(_read_lit_marks(unread));
  } else {
    _pass_over_too(_read_lit_marks(unread));
  }
  cache.built = true;
  cache.lit = nodes.size();
  cache.judge = _judge();
  cache.catalog = _catalog();
  return cache.rows;
}

std::vector<std::string> DaoMarkSettlement::_read_lit_marks(const std::vector<std::string_view>& unread) {
  // A lit mark adds nothing when met again unless it is revealed as an epic
  // one; a mark out of the catalogue is judged, its own row deciding that.
  std::vector<std::string> ids;
  for (const std::string_view read : unread) {
    std::string id(read);
    if (!_passed_over.lit_ids.insert(id).second) continue;
    const Json* lent = _catalog()->find_node(id);
    const Json fetched = lent ? Json() : _catalog()->get_node(id);
    const Json& row = lent ? *lent : fetched;
    if (row.is_object() && !row.empty() && !_lit_mark_stays_epic(id, row)) ids.push_back(std::move(id));
  }
  return ids;
}

void DaoMarkSettlement::_pass_over_too(const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  std::vector<unsigned char>& rows = _passed_over.rows;
  const std::vector<unsigned char> more = _judge()->mid_run_rows_of(ids);
  for (std::size_t i = 0; i < more.size() && i < rows.size(); ++i) rows[i] |= more[i];
}

void DaoMarkSettlement::settling_held_marks(const std::shared_ptr<const Json>& held) {
  _passed_over.settling_held = held && _passed_over.profile.lock() == held;
}

void DaoMarkSettlement::marks_settled_into_held(const std::vector<std::string>& lit_now) {
  PassedOver& cache = _passed_over;
  cache.settling_held = false;
  if (!_passed_over_current() || !_catalog()) return;
  // Only the marks lit now are looked up: the others were read already.
  _pass_over_too(_read_lit_marks(std::vector<std::string_view>(lit_now.begin(), lit_now.end())));
  const ProfileStore::View held = _saves.profile_store().get_user_profile_view();
  if (!held || !_saves.profile_store().marks_normalized_in(held)) return;
  // The saved profile holds the marks read and no others: the rows are its own.
  const Json& nodes = json::object_ref(json::object_ref(*held, "dao_marks"), "nodes");
  if (nodes.size() != cache.lit_ids.size()) return;
  for (const std::string& id : lit_now)
    if (!json::has(nodes, id)) return;
  cache.lit = nodes.size();
  cache.profile = held;
}

void DaoMarkSettlement::_report_settled_marks(const Json& profile) {
  if (!_platform()) return;
  const Json& dao = json::object_ref(profile, "dao_marks");
  _platform()->submit_daohen(lit_mark_count(dao), json::get_int(dao, "total_points"));
  _platform()->on_dao_marks_settled();
}

// --- the core ---

Json DaoMarkSettlement::settle_dao_marks(Json profile, const Json& character, const Json& ending,
                                         std::int64_t completed_at, std::int64_t event_count, bool grant_sand,
                                         bool mid_run_only, bool compensation) {
  Json p = profile.is_object() ? std::move(profile) : Json::object();
  Json dao = _saves.profile_store().normalize_dao_mark_profile(json::object_ref(p, "dao_marks"));
  return settle_normalized_dao_marks(std::move(p), std::move(dao), character, ending, completed_at, event_count,
                                     grant_sand, mid_run_only, compensation);
}

Json DaoMarkSettlement::settle_normalized_dao_marks(Json p, Json dao, const Json& character, const Json& ending,
                                                    std::int64_t completed_at, std::int64_t event_count,
                                                    bool grant_sand, bool mid_run_only, bool compensation, Json* life,
                                                    Json* judged, std::vector<std::string>* added_ids,
                                                    bool progression_normal) {
  Json marks = Json::array();
  const auto judge = [&](const Json& snapshot) {
    if (mid_run_only) return _judge()->evaluate_mid_run(snapshot);
    // The lit marks that would not be revealed again add nothing below.
    return _judge()->evaluate_passing_over(snapshot, ending, _passed_over_rows(json::object_ref(dao, "nodes")));
  };
  if (judged) {
    marks = std::move(*judged);
  } else if (_judge() && life && life->is_object()) {
    const LentCounters snapshot(*life, p);
    marks = judge(snapshot);
  } else if (_judge()) {
    marks = judge(judging_snapshot(character, p));
  }

  MarksLit lit = _light_marks(p, std::move(dao), marks, character, ending, completed_at, added_ids,
                              progression_normal, true);
  Json& earned = lit.earned;
  Json run_earned = merge_dao_mark_entries(json::array_ref(character, "dao_marks_earned"), earned);

  std::int64_t sand_added = 0;
  if (grant_sand) {
    std::int64_t sand =
        MPD::calculate_reincarnation_sand(character, ending, event_count, static_cast<std::int64_t>(run_earned.size()));
    Json& meta = p["meta_progression"];
    std::int64_t balance = json::get_int(meta, "reincarnation_sand", 0);
    std::int64_t room = std::max<std::int64_t>(0, MPD::REINCARNATION_SAND_CAP - balance);
    sand_added = std::min(sand, room);
    // The income event goes out with the save that holds it (the archive's).
    meta["reincarnation_sand"] = saturating_add(balance, sand_added);
  }

  std::string tier;
  if (!mid_run_only && !compensation && ending.is_object() && !ending.empty()) {
    tier = json::get_string(ending, "fulfillment_tier");
    if (tier.empty())
      if (const auto* judge = FulfillmentTierDefinitions::tier_evaluator())
        tier = judge->evaluate_tier(character, ending, run_earned);
    tier = FulfillmentTierDefinitions::normalize_tier(tier);
    Json& counts = p["fulfillment_counts"];
    if (!counts.is_object()) counts = Json::object();
    counts[tier] = saturating_add(json::get_int(counts, tier, 0), 1);
  }
  // The progression was normalised above with these very marks, and
  // normalising it again gives it back: only the unlock flags follow it.
  if (!lit.progression_stands) _saves.profile_store()._apply_unlock_flags(p);

  return Json{{"profile", std::move(p)},
              {"earned", std::move(earned)},
              {"run_earned", std::move(run_earned)},
              {"achieved_epic", std::move(lit.achieved_epic)},
              {"meta_unlocks", std::move(lit.meta_unlocks)},
              {"reincarnation_sand_earned", sand_added},
              {"fulfillment_tier", tier}};
}

DaoMarkSettlement::MarksLit DaoMarkSettlement::_light_marks(Json& p, Json dao, const Json& marks,
                                                            const Json& character, const Json& ending,
                                                            std::int64_t completed_at,
                                                            std::vector<std::string>* added_ids,
                                                            bool progression_normal, bool epic_wanted) {
  MarksLit lit;
  const std::int64_t before = lit_mark_count(dao);
  Json& nodes = dao["nodes"];
  std::vector<std::string> added;
  if (marks.is_array()) {
    for (const Json& mark : marks) {
      if (!mark.is_object()) continue;
      const std::string id = text::trim(json::get_string(mark, "id"));
      if (id.empty()) continue;
      if (nodes.contains(id)) {
        if (epic_wanted && _lit_mark_stays_epic(id, mark))
          lit.achieved_epic.push_back(_dao_mark_entry(mark, completed_at, ending, character));
        continue;
      }
      // Put in file order once: the profile's node, the life's lists and the
      // settled record all copy it, and each save would order it again.
      Json entry = SaveManager::_into_file_order(_dao_mark_entry(mark, completed_at, ending, character));
      nodes[id] = entry;
      lit.earned.push_back(std::move(entry));
      added.push_back(id);
    }
  }
  // The marks came normalised: only newly lit ones change what the normaliser
  // gives, and only they are normalised.
  if (!lit.earned.empty()) dao = _saves.profile_store().normalize_dao_mark_profile_with(std::move(dao), added);
  if (added_ids) *added_ids = std::move(added);
  const std::int64_t after = lit_mark_count(dao);

  // With no mark lit a normal progression is what normalising it gives (the
  // normaliser is idempotent on its own output), its flags with it.
  const auto stored_meta = p.find("meta_progression");
  lit.progression_stands =
      progression_normal && lit.earned.empty() && stored_meta != p.end() && stored_meta->is_object();
  Json meta = lit.progression_stands ? std::move(*stored_meta)
                                     : MPD::normalize_meta_progression(json::object_ref(p, "meta_progression"),
                                                                       json::get_int(dao, "total_points"), after);
  // No mark lit, no milestone passed.
  lit.meta_unlocks =
      after == before ? Json::array() : meta_unlock_entries(before, after, completed_at, MPD::latched_keys_of(meta));
  p["dao_marks"] = std::move(dao);
  p["meta_progression"] = std::move(meta);
  return lit;
}

// --- after every settled choice ---

Json DaoMarkSettlement::settle_mid_run_dao_marks(const Json& character, TagsMark tags) {
  MidRunSettled settled = settle_mid_run(character, true, tags);
  const auto list = [](Json& v) { return v.is_array() ? std::move(v) : Json::array(); };
  // Built member by member: a braced list builds every pair as a list first.
  Json out = Json::object();
  Json::object_t& members = out.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("ok", settled.ok);
  members.emplace("earned", list(settled.earned));
  members.emplace("meta_unlocks", list(settled.meta_unlocks));
  members.emplace("achieved_epic", list(settled.achieved_epic));
  if (!settled.ok) members.emplace("error", std::move(settled.error));
  return out;
}

DaoMarkSettlement::MidRunSettled DaoMarkSettlement::settle_mid_run(const Json& character, bool epic_wanted,
                                                                   TagsMark tags) {
  MidRunSettled out;
  if (!character.is_object() || character.empty()) return out;
  // Most cards light nothing new: the judge reads the life and the profile in
  // place, and only a newly lit mark takes the profile to settle it.
  ProfileStore::View held = _saves.profile_store().get_user_profile_view();
  const Json& stored = held && held->is_object() ? *held : json::empty_object();
  const bool normalized = _saves.profile_store().marks_normalized_in(held);
  Json dao = normalized ? Json()
                        : _saves.profile_store().normalize_dao_mark_profile(json::object_ref(stored, "dao_marks"));
  const Json& marks_in_place = normalized ? json::object_ref(stored, "dao_marks") : dao;
  // The clock is read only for a mark this answer hands on.
  const auto lit_at = [this] { return static_cast<std::int64_t>(_saves._now()); };
  // The store's copy under the same change number holds the same members, where they were.
  const ProfileStore& store_now = _saves.profile_store();
  const bool held_copy = store_now.is_held_copy(held);
  const bool same_copy =
      held_copy && _counters_read.profile == held.get() && _counters_read.serial == store_now.held_change_serial();
  const Json& nodes = normalized && same_copy && _counters_read.nodes ? *_counters_read.nodes
                                                                      : json::object_ref(marks_in_place, "nodes");
  const Json& counters = same_copy ? *_counters_read.counters : json::object_ref(stored, "meta_counters");
  const std::span<const unsigned char> passed_over =
      normalized ? _mid_run_passed_over(held, nodes) : std::span<const unsigned char>();
  if (_memory_judge != _judge()) {
    _judge_memory = _judge() ? _judge()->make_mid_run_memory() : nullptr;
    _memory_judge = _judge();
  }
  // The same record of the same life under the same mark holds the same tags
  // (and the same records under the same records mark).
  if (_judge_memory) {
    const bool same_life = tags.life && _tags_read.character == &character && _tags_read.mark.life == tags.life;
    _judge_memory->tags_as_before = same_life && _tags_read.mark.version == tags.version;
    _judge_memory->records_as_before = same_life && tags.records && _tags_read.mark.records == tags.records;
    _judge_memory->possessions_as_before =
        same_life && tags.possessions && _tags_read.mark.possessions == tags.possessions;
  }
  _tags_read = TagsRead{&character, tags};
  // The store's copy under the same change number holds the same counters.
  if (_judge_memory) _judge_memory->counters_as_before = same_copy;
  _counters_read = held_copy ? CountersRead{held.get(), store_now.held_change_serial(), normalized ? &nodes : nullptr,
                                            &counters}
                             : CountersRead{};
  // A judge that answers by id first lets a card that lights nothing new and
  // wants no epic marks go without building one.
  const std::vector<std::string_view>* ids =
      _judge() && _judge_memory ? _judge()->judge_mid_run_ids(character, counters, passed_over, _judge_memory.get())
                                : nullptr;
  if (ids && !epic_wanted) {
    std::string trimmed;
    const auto lit_before = [&](std::string_view id) {
      const std::string_view key = text::trim_into(id, trimmed);
      return key.empty() || json::has(nodes, key);
    };
    if (std::all_of(ids->begin(), ids->end(), lit_before)) return out;
  }
  Json marks = ids         ? _judge()->mid_run_marks_judged(character, counters, passed_over, *_judge_memory)
               : _judge() ? _judge()->evaluate_mid_run_remembered(character, counters, passed_over, _judge_memory.get())
                          : Json::array();
  const Json& judged = marks.is_array() ? marks : json::empty_array();
  bool lights_new = false;
  for (const Json& mark : judged) {
    if (!mark.is_object()) continue;
    const std::string id = text::trim(json::get_string(mark, "id"));
    if (!id.empty() && !json::has(nodes, id)) {
      lights_new = true;
      break;
    }
  }
  if (!lights_new) {
    // Only the record's readers are told which lit epic marks were met again.
    if (!epic_wanted) return out;
    Json epic = Json::array();
    std::optional<std::int64_t> completed_at;
    for (const Json& mark : judged) {
      if (!mark.is_object()) continue;
      const std::string id = text::trim(json::get_string(mark, "id"));
      if (id.empty() || !_lit_mark_stays_epic(id, mark)) continue;
      if (!completed_at) completed_at = lit_at();
      epic.push_back(_dao_mark_entry(mark, *completed_at, json::empty_object(), character));
    }
    out.achieved_epic = std::move(epic);
    return out;
  }

  // A newly lit mark is always earned, so the profile is always saved. The
  // store's own written profile is settled itself, handed over when nothing
  // else holds it (the view and what was read through it go first): it keeps
  // its id lists and marks as the normaliser left them and is saved as a
  // settlement, normalised once. Its marks are given apart, moved out.
  ProfileStore& store = _saves.profile_store();
  const bool whispers_filtered = normalized && store.whispers_filtered_in(held);
  // The passed-over rows were read for this very profile.
  const bool rows_read_for_held = normalized && held && _passed_over.profile.lock() == held;
  Json p = normalized ? store.take_profile_to_settle(std::move(held)) : stored;
  if (normalized) dao = std::move(p["dao_marks"]);
  // The marks of the store's written copy are in file order already: its
  // save orders only those lit now. Only what this answer hands on is built
  // (no run's list, sand or tier: the life is not over).
  std::vector<std::string> added;
  MarksLit lit = _light_marks(p, std::move(dao), judged, character, json::empty_object(), lit_at(), &added, false,
                              epic_wanted);
  store._apply_unlock_flags(p);
  const std::vector<std::string>* lit_now = normalized ? &added : nullptr;
  out.achieved_epic = std::move(lit.achieved_epic);
  // Its progression was normalised with these very marks and its flags set
  // from it; its statistics are the written copy's own: a settlement's save.
  const auto save_settled = [&] {
    if (!store.save_settled_profile(std::move(p), whispers_filtered, true, lit_now, true)) return false;
    if (rows_read_for_held) marks_settled_into_held(added);
    return true;
  };
  if (lit.earned.empty() && lit.meta_unlocks.empty()) {
    // A profile taken from the store goes back, settled as it was.
    if (normalized) save_settled();
    return out;
  }
  const bool saved = normalized ? save_settled() : store.save_user_profile(p);
  if (!saved) {
    out.ok = false;
    out.achieved_epic = Json();
    out.error = _saves.get_last_error();
    return out;
  }
  _report_settled_marks(normalized ? *store.get_user_profile_view() : p);
  out.earned = std::move(lit.earned);
  out.meta_unlocks = std::move(lit.meta_unlocks);
  return out;
}

// --- the star field ---

Json DaoMarkSettlement::settle_past_lives_star_marks(const Json& profile, std::string_view star_faction,
                                                     const Json& character, const Json& ending,
                                                     std::int64_t completed_at) {
  Json lit = settle_star_mark(profile, star_faction, character, ending, completed_at);
  if (!lit.is_null()) return lit;
  return Json{{"profile", profile}, {"earned", Json::array()}, {"meta_unlocks", Json::array()}};
}

Json DaoMarkSettlement::settle_star_mark(const Json& profile, std::string_view star_faction, const Json& character,
                                         const Json& ending, std::int64_t completed_at) {
  const Json empty;
  const std::string faction = text::trim(star_faction);
  if (faction.empty() || !_catalog()) return empty;
  const std::string mark_id = json::get_string(_catalog()->star_field_faction_nodes(), faction);
  if (mark_id.empty()) return empty;
  if (json::has(json::object_ref(json::object_ref(profile, "dao_marks"), "nodes"), mark_id)) return empty;
  if (!_judge()) return empty;

  Json p = profile.is_object() ? profile : Json::object();
  Json dao = _saves.profile_store().normalize_dao_mark_profile(json::object_ref(p, "dao_marks"));
  const std::int64_t before = lit_mark_count(dao);
  Json snapshot = judging_snapshot(character, p);
  snapshot["past_lives_star_faction"] = faction;
  const Json marks = _judge()->evaluate(snapshot, ending);
  Json entry;
  for (const Json& mark : marks.is_array() ? marks : json::empty_array()) {
    if (!mark.is_object() || text::trim(json::get_string(mark, "id")) != mark_id) continue;
    entry = _dao_mark_entry(mark, completed_at, ending, character);
    break;
  }
  if (entry.is_null()) return empty;
  dao["nodes"][mark_id] = entry;
  dao = _saves.profile_store().normalize_dao_mark_profile(dao);
  const std::int64_t after = lit_mark_count(dao);
  Json meta = MPD::normalize_meta_progression(json::object_ref(p, "meta_progression"),
                                              json::get_int(dao, "total_points"), after);
  Json unlocks = meta_unlock_entries(before, after, completed_at, MPD::latched_keys_of(meta));
  p["dao_marks"] = std::move(dao);
  p["meta_progression"] = std::move(meta);
  _saves.profile_store()._apply_unlock_flags(p);  // the progression is normalised with these marks already
  return Json{
      {"profile", std::move(p)}, {"earned", Json::array({std::move(entry)})}, {"meta_unlocks", std::move(unlocks)}};
}

// --- compensation, once per app version ---

Json DaoMarkSettlement::settle_dao_mark_compensation() {
#ifdef XIANLU_APP_VERSION
  return settle_dao_mark_compensation(XIANLU_APP_VERSION);
#else
  return settle_dao_mark_compensation("");
#endif
}

Json DaoMarkSettlement::settle_dao_mark_compensation(std::string_view app_version) {
  const std::string version(app_version);
  if (version.empty()) return Json::object();
  Json working = _saves.profile_store().get_user_profile();
  if (json::get_string(working, LAST_COMPENSATED_KEY) == version) return Json::object();

  Json entries = _saves.archive_store().get_archived_endings();
  const std::size_t scanned =
      std::min<std::size_t>(entries.size(), static_cast<std::size_t>(SaveManager::MAX_ARCHIVED_ENDINGS));
  const std::int64_t points_before = json::get_int(
      _saves.profile_store().normalize_dao_mark_profile(json::object_ref(working, "dao_marks")), "total_points");
  Json rows = Json::array();
  bool touched = false;
  auto add_rows = [&rows](const Json& earned, const Json& entry) {
    const Json& character = json::object_ref(entry, "character");
    const Json& ending = json::object_ref(entry, "ending");
    const Json* title = json::find(ending, "title");
    for (const Json& mark : earned)
      rows.push_back(Json{{"id", json::get_string(mark, "id")},
                          {"title", json::get_string(mark, "title")},
                          {"points", json::get_int(mark, "points")},
                          {"axis_label", json::get_string(mark, "_axis_label")},
                          {"witness_name", json::get_string(character, "name")},
                          {"witness_ending", title ? json::loose_text(*title) : json::get_string(ending, "type")},
                          {"witness_age", json::get_int(character, "age")},
                          {"orange_tags", orange_tags(character)}});
  };

  for (std::size_t i = 0; i < scanned; ++i) {
    Json& entry = entries[i];
    if (!entry.is_object()) continue;
    const Json& character = json::object_ref(entry, "character");
    const Json& ending = json::object_ref(entry, "ending");
    if (character.empty() || ending.empty()) continue;
    Json settled = settle_dao_marks(working, character, ending, json::get_int(entry, "completed_at_unix", 0),
                                    json::get_int(entry, "event_count", 0), false, false, true);
    working = json::get_object(settled, "profile");
    const Json& earned = json::array_ref(settled, "earned");
    if (earned.empty()) continue;
    entry["dao_marks_earned"] = merge_dao_mark_entries(json::array_ref(entry, "dao_marks_earned"), earned);
    touched = true;
    add_rows(earned, entry);
  }

  if (!entries.empty() && entries[0].is_object()) {
    Json& newest = entries[0];
    Json star = settle_past_lives_star_marks(working, FactionBackgroundPicker::pick_faction(entries),
                                             json::object_ref(newest, "character"), json::object_ref(newest, "ending"),
                                             json::get_int(newest, "completed_at_unix", 0));
    const Json& earned = json::array_ref(star, "earned");
    if (!earned.empty()) {
      working = json::get_object(star, "profile");
      newest["dao_marks_earned"] = merge_dao_mark_entries(json::array_ref(newest, "dao_marks_earned"), earned);
      touched = true;
      add_rows(earned, newest);
    }
  }

  if (rows.empty()) {
    Json marked = working;
    marked[LAST_COMPENSATED_KEY] = version;
    _saves.profile_store().save_user_profile(marked);  // nothing to tell; a failed save only asks again
    return Json::object();
  }
  if (touched) {
    Json archive = _saves.archive_store()._load_ending_archive();
    archive["entries"] = entries;
    if (!_saves.archive_store()._save_ending_archive(archive)) return Json::object();
  }
  Json marked = working;
  marked[LAST_COMPENSATED_KEY] = version;
  if (!_saves.profile_store().save_user_profile(marked)) return Json::object();

  const Json dao = _saves.profile_store().normalize_dao_mark_profile(json::object_ref(marked, "dao_marks"));
  const std::int64_t points_after = json::get_int(dao, "total_points");
  if (_platform()) {
    _platform()->on_dao_marks_settled();
    _platform()->submit_daohen(lit_mark_count(dao), points_after);
  }
  PlatformSink::track_event("compensation_granted", Json{{"node_count", static_cast<std::int64_t>(rows.size())},
                                                         {"points", points_after - points_before},
                                                         {"scan_generations", static_cast<std::int64_t>(scanned)},
                                                         {"app_version", version}});
  return Json{{"nodes", std::move(rows)},
              {"granted_points", points_after - points_before},
              {"to_progress", lit_mark_count(dao)},
              {"scan_generations", static_cast<std::int64_t>(scanned)}};
}

// --- rewards and the developer operations ---

bool DaoMarkSettlement::has_dao_mark_reward(std::string_view reward_id) {
  ProfileStore::View view = _saves.profile_store().get_user_profile_view();
  for (const Json& r : json::array_ref(json::object_ref(*view, "dao_marks"), "unlocked_rewards"))
    if (r.is_string() && r.get_ref<const std::string&>() == reward_id) return true;
  return false;
}

bool DaoMarkSettlement::clear_dao_marks() {
  Json profile = _saves.profile_store().get_user_profile();
  profile["dao_marks"] = _saves.profile_store().normalize_dao_mark_profile(Json::object());
  profile["meta_progression"] = MPD::default_meta_progression(0, 0);
  profile["fulfillment_counts"] = Json::object();
  Json& unlocks = json::ensure_object(profile, "unlocks");
  for (const char* flag : {"dao_mark_gallery_unlocked", "origin_editor_unlocked", "royal_orphan_unlocked",
                           "medicine_child_unlocked", "sect_heaven_chosen_unlocked"})
    unlocks[flag] = false;
  if (!_saves.profile_store().save_user_profile(profile)) return false;
  if (!_saves.archive_store()._clear_archived_dao_marks()) return false;
  _saves._clear_last_error();
  return true;
}

Json DaoMarkSettlement::granted_mark_entry(const Json& row, const std::string& id, std::int64_t lit_at,
                                           std::string_view ending_title) {
  std::string title = json::get_string(row, "title");
  return Json{{"id", id},
              {"axis", json::get_string(row, "axis")},
              {"title", text::trim(title).empty() ? id : title},
              {"points", json::get_int(row, "points")},
              {"evidence", json::get_string(row, "summary")},
              {"unlocked_at_unix", lit_at},
              {"ending_type", ""},
              {"ending_title", std::string(ending_title)}};
}

bool DaoMarkSettlement::unlock_all_dao_marks() {
  Json profile = _saves.profile_store().get_user_profile();
  const std::int64_t now = static_cast<std::int64_t>(_saves._now());
  Json nodes = Json::object();
  if (_catalog()) {
    for (const Json& row : _catalog()->get_nodes()) {
      const std::string id = text::trim(json::get_string(row, "id"));
      if (id.empty()) continue;
      nodes[id] = granted_mark_entry(row, id, now, "开发者解锁");
    }
  }
  Json dao = _saves.profile_store().normalize_dao_mark_profile(Json{{"nodes", std::move(nodes)}});
  profile["meta_progression"] = MPD::normalize_meta_progression(
      json::object_ref(profile, "meta_progression"), json::get_int(dao, "total_points"), lit_mark_count(dao));
  profile["dao_marks"] = std::move(dao);
  _saves.profile_store()._sync_dao_mark_reward_unlocks(profile);
  if (!_saves.profile_store().save_user_profile(profile)) return false;
  _saves._clear_last_error();
  return true;
}

}  // namespace xianlu
