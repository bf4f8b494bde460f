#include "store/ending_archive_store.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/content.h"
#include "core/files.h"
#include "core/format.h"
#include "core/random.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/text_controls.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "data/possession_definitions.h"
#include "endings/ending_text_variants.h"
#include "hooks/archive_hooks.h"
#include "progression/faction_background_picker.h"
#include "progression/run_score_definitions.h"
#include "state/platform_sink.h"
#include "store/save_manager.h"
#include "store/sorted_json_writer.h"

namespace xianlu {

namespace fs = std::filesystem;

namespace {

Json empty_archive() {
  return Json{{"version", SaveManager::ENDING_ARCHIVE_VERSION}, {"entries", Json::array()}};
}

bool archive_record(const Json* v) { return v && v->is_object(); }

// The array under `key`, moved out of a record about to be dropped ([] if none).
Json take_array(Json& record, const char* key) {
  if (!record.is_object()) return Json::array();
  const auto it = record.find(key);
  return it != record.end() && it->is_array() ? std::move(*it) : Json::array();
}

// The settlement keys an archived life carries.
constexpr std::array<const char*, 4> SETTLEMENT_LISTS = {"dao_marks_earned", "dao_marks_end_earned",
                                                         "dao_marks_end_epic_achieved", "meta_unlocks_earned"};


}  // namespace

// --- reading and writing the file ---

Json EndingArchiveStore::_read(FileState& state, std::string& damaged_text) {
  SaveManager::FileRead read = _owner._read_store_file(_owner._ending_archive_path());
  if (read.status == SaveManager::FileRead::Status::missing) {
    state = FileState::missing;
    return empty_archive();
  }
  if (read.status == SaveManager::FileRead::Status::unreadable) {
    state = FileState::unreadable;
    std::string error = tfmt("无法读取结局存档：%s", std::to_string(read.error_code));
    _owner._set_last_error(error);
    SaveManager::_warn(error);
    return empty_archive();
  }
  JsonRead parsed = parse_json_text(read.text);
  if (!parsed.ok() || !parsed.value.is_object()) {
    state = FileState::damaged;
    damaged_text = std::move(read.text);
    _owner._set_last_error("结局存档 JSON 解析失败");
    SaveManager::_warn("结局存档 JSON 解析失败");
    return empty_archive();
  }
  state = FileState::ok;
  Json& data = parsed.value;
  text::strip_controls_in(data);
  const Json* version = json::find(data, "version");
  // Another version counts as empty; the file stays until the next save,
  // which keeps it aside first (a newer build's lives are not ours to drop).
  if (!version || !version->is_number() || json::to_int(*version) != SaveManager::ENDING_ARCHIVE_VERSION) {
    state = FileState::foreign;
    damaged_text = std::move(read.text);
    return empty_archive();
  }
  Json out = empty_archive();
  if (Json* entries = data.contains("entries") ? &data["entries"] : nullptr; entries && entries->is_array())
    out["entries"] = std::move(*entries);
  return out;
}

Json EndingArchiveStore::_load_ending_archive() {
  FileState state = FileState::missing;
  std::string damaged;
  return *_current(state, damaged);
}

void EndingArchiveStore::forget_loaded_copy() {
  // The file in memory is this very copy: it keeps its file order when dropped.
  if (!_writing_held) settle_file_order();
  _held.reset();
  ++_held_serial;
}

void EndingArchiveStore::settle_file_order() {
  // The entry a waiting key is read from is about to change or go.
  settle_life_key();
  if (_unsorted_newest == 0 && _pending_biographies.empty()) return;
  const std::size_t count = std::exchange(_unsorted_newest, 0);
  if (!_held || !_held->is_object()) return _pending_biographies.clear();
  const auto entries = _held->find("entries");
  if (entries == _held->end() || !entries->is_array()) return _pending_biographies.clear();
  Json::array_t& list = entries->get_ref<Json::array_t&>();
  _write_pending_biographies(list);
  for (std::size_t i = 0; i < std::min(count, list.size()); ++i)
    list[i] = SaveManager::_into_file_order(std::move(list[i]));
}

void EndingArchiveStore::_write_pending_biographies(Json::array_t& entries) {
  const std::vector<PendingBiography> pending = std::exchange(_pending_biographies, {});
  const BiographyWriter* writer = _owner.biography_writer();
  if (!writer) return;
  for (const PendingBiography& wait : pending) {
    // A life dropped from the archive since needs none.
    const auto it = std::find_if(entries.begin(), entries.end(), [&wait](const Json& e) {
      return e.is_object() && json::get_text(e, "id") == wait.id;
    });
    if (it == entries.end()) continue;
    Json& entry = *it;
    // An archived biography is its narrative: built once, kept under both keys.
    std::string narrative, chronicle;
    {
      // Ending texts vary or not as they did when the life was archived.
      const EndingTextVariants::VariantsHeld variants(wait.variants);
      writer->build_texts(json::object_ref(entry, "character"), json::object_ref(entry, "ending"), narrative,
                          chronicle);
    }
    entry["biography"] = narrative;
    entry["biography_narrative"] = std::move(narrative);
    entry["biography_chronicle"] = std::move(chronicle);
  }
}

std::shared_ptr<Json> EndingArchiveStore::_current(FileState& state, std::string& damaged_text) {
  settle_file_order();
  return _current_unsettled(state, damaged_text);
}

std::shared_ptr<Json> EndingArchiveStore::_current_unsettled(FileState& state, std::string& damaged_text) {
  if (_held) {
    state = FileState::ok;
    return _held;
  }
  Json archive = _read(state, damaged_text);
  bool changed = false;
  for (Json& entry : archive["entries"]) {
    if (!entry.is_object()) continue;
    Json* ending = entry.contains("ending") ? &entry["ending"] : nullptr;
    if (!archive_record(ending) || ending->contains("score_ver")) continue;
    if (const Json* character = json::find(entry, "character"); archive_record(character)) {
      const Json* marks = json::find(entry, "dao_marks_earned");
      (*ending)["score"] = RunScoreDefinitions::score_run(*character, *ending,
                                                          (marks && marks->is_array()) ? *marks : Json::array(),
                                                          json::get_int(*character, "age", 0));
    }
    (*ending)["score_ver"] = SCORE_VERSION;
    changed = true;
  }
  if (changed) {
    // This read gives the migrated archive as read; the file and later reads
    // hold it in file order. A failed save still serves the migrated read,
    // and the file is read again next time.
    _write_file(archive, state, damaged_text);
    return std::make_shared<Json>(std::move(archive));
  }
  if (state != FileState::ok) return std::make_shared<Json>(std::move(archive));
  // Kept as the file holds it; the first write of this process leaves it in file order.
  _held = std::make_shared<Json>(std::move(archive));
  ++_held_serial;
  _held_in_file_order = false;
  return _held;
}

bool EndingArchiveStore::_back_up_damaged_file(const std::string& text, bool foreign) {
  return _owner._back_up_unreadable(_owner._ending_archive_path(), text, foreign ? "结局存档版本不符" : "结局存档已损坏");
}

bool EndingArchiveStore::_save_ending_archive(const Json& archive) {
  FileState state = FileState::missing;
  std::string damaged;
  if (_held) state = FileState::ok;
  else _read(state, damaged);
  return _write_file(archive, state, damaged);
}

bool EndingArchiveStore::_write_file(const Json& archive, FileState& state, std::string& damaged_text) {
  // The lives on disk may still be intact: an unreadable file is never
  // replaced, a damaged one is kept aside first.
  if (state == FileState::unreadable) {
    _owner._set_last_error("结局存档无法读取，已拒绝覆盖");
    SaveManager::_warn("结局存档无法读取，已拒绝覆盖");
    return false;
  }
  if (state == FileState::damaged || state == FileState::foreign) {
    if (!_back_up_damaged_file(damaged_text, state == FileState::foreign)) return false;
    state = FileState::ok;  // kept aside once; this write replaces it
    damaged_text.clear();
  }
  // The copy in memory written anew takes its waiting biographies along.
  if (_held && &archive == _held.get()) settle_file_order();
  // {entries, version} in file order; what reached the disk is kept as the copy in memory.
  const Json* entries = json::find(archive, "entries");
  auto file = std::make_shared<Json>(Json::object());
  (*file)["entries"] = (entries && entries->is_array()) ? SaveManager::_file_order(*entries) : Json::array();
  (*file)["version"] = SaveManager::ENDING_ARCHIVE_VERSION;
  if (!_owner.write_store_record(_owner._ending_archive_path(), file, true)) return false;
  _held = std::move(file);
  ++_held_serial;
  _held_in_file_order = true;
  _unsorted_newest = 0;
  state = FileState::ok;
  _owner._clear_last_error();
  return true;
}

bool EndingArchiveStore::_write_held(FileState& state, std::string& damaged_text) {
  // The writer forgets the copy; it comes back only once the text is on disk.
  std::shared_ptr<Json> held = _held;
  if (!held) return false;
  const std::uint64_t serial = _held_serial;
  _writing_held = true;
  const bool written = _owner.write_store_record(_owner._ending_archive_path(), held, true);
  _writing_held = false;
  if (!written) {
    _unsorted_newest = 0;  // the copy is gone; the file is read again
    _pending_biographies.clear();
    ++_held_serial;
    return false;
  }
  // The very record comes back: what was read of it still stands.
  _held = std::move(held);
  _held_serial = serial;
  state = FileState::ok;
  damaged_text.clear();
  _owner._clear_last_error();
  return true;
}

// --- reading the archive ---

bool EndingArchiveStore::has_archived_endings() {
  FileState state = FileState::missing;
  std::string damaged;
  return !json::array_ref(*_current(state, damaged), "entries").empty();
}

Json EndingArchiveStore::get_archived_endings() {
  FileState state = FileState::missing;
  std::string damaged;
  return json::get_array(*_current(state, damaged), "entries");
}

Json EndingArchiveStore::get_archived_ending(std::string_view entry_id) {
  std::string id = text::trim(entry_id);
  if (id.empty()) return Json::object();
  FileState state = FileState::missing;
  std::string damaged;
  const std::shared_ptr<Json> archive = _current(state, damaged);
  for (const Json& entry : json::array_ref(*archive, "entries"))
    if (entry.is_object() && json::get_text(entry, "id") == id) return entry;
  return Json::object();
}

// --- changing the archive ---

bool EndingArchiveStore::delete_archived_ending(std::int64_t index) {
  Json archive = _load_ending_archive();
  Json& entries = archive["entries"];
  if (index < 0 || index >= static_cast<std::int64_t>(entries.size())) {
    std::string error = tfmt("无效的索引：%d", index);
    _owner._set_last_error(error);
    SaveManager::_warn(error);
    return false;
  }
  entries.erase(entries.begin() + index);
  if (!_save_ending_archive(archive)) return false;
  _owner.save_changed.emit(_owner.has_save());
  return true;
}

bool EndingArchiveStore::add_claimed_sand(std::string_view entry_id, std::int64_t amount) {
  const std::string id = text::trim(entry_id);
  if (id.empty() || amount <= 0) return false;
  Json archive = _load_ending_archive();
  for (Json& entry : archive["entries"]) {
    if (!entry.is_object() || json::get_text(entry, "id") != id) continue;
    entry["reincarnation_sand_claimed"] = json::get_int(entry, "reincarnation_sand_claimed", 0) + amount;
    return _save_ending_archive(archive);
  }
  return false;
}

bool EndingArchiveStore::clear_all_entries() {
  // Delete all data means it: written whatever the old file holds.
  if (!_owner.atomic_write_text(_owner._ending_archive_path(), SaveManager::_to_file_text(empty_archive())))
    return false;
  _owner._clear_last_error();
  return true;
}

bool EndingArchiveStore::_clear_archived_dao_marks() {
  if (!files::path_present(_owner._ending_archive_path())) return true;
  Json archive = _load_ending_archive();
  bool changed = false;
  for (Json& entry : archive["entries"]) {
    if (!entry.is_object()) continue;
    bool has_any = entry.contains("reincarnation_sand_earned");
    for (const char* key : SETTLEMENT_LISTS) has_any = has_any || entry.contains(key);
    if (!has_any) continue;
    for (const char* key : SETTLEMENT_LISTS) entry[key] = Json::array();
    entry["reincarnation_sand_earned"] = 0;
    changed = true;
  }
  return changed ? _save_ending_archive(archive) : true;
}

// --- archiving a finished life ---

Json EndingArchiveStore::_compute_possession_refund(const Json& character) {
  Json out{{"sand", 0}, {"items", Json::array()}};
  const Json* costs = json::find(character, "paid_possession_costs");
  if (!archive_record(costs)) return out;
  const Json& states = json::object_ref(character, "prelude_relic_states");
  std::int64_t sand = 0;
  for (auto it = costs->begin(); it != costs->end(); ++it) {
    const std::string& relic_id = it.key();
    std::int64_t cost = json::to_int(it.value(), 0);
    if (cost <= 0 || PossessionDefinitions::is_passive_relic(relic_id)) continue;
    const Json& state = json::object_ref(states, relic_id);
    if (json::get_int(state, "uses_used", 0) > 0 || json::get_bool(state, "triggered", false)) continue;
    sand = saturating_add(sand, cost);
    out["items"].push_back(PossessionDefinitions::get_relic_name(relic_id));
  }
  out["sand"] = sand;
  return out;
}

namespace {

// The sha256 of the text of {character, ending, event_count} in file order,
// the character written by `write_character`, without copying the life.
template <typename WriteCharacter>
std::string key_of(WriteCharacter&& write_character, const Json& ending, std::int64_t event_count) {
  TextSink text(64 * 1024);
  SortedJsonWriter writer(text, SortedJsonWriter::Layout::compact);
  text.put("{\"character\":");
  write_character(writer);
  text.put(",\"ending\":");
  writer.write(ending);
  text.put(",\"event_count\":");
  writer.write(Json(std::max<std::int64_t>(0, event_count)));
  text.put('}');
  return sha256_hex(text.view());
}

// The member an archive entry's character gains beside the life.
const std::string ENTRY_MARKS_KEY = "dao_marks_earned";

}  // namespace

std::string EndingArchiveStore::life_key(const Json& character, const Json& ending, std::int64_t event_count) {
  // Key order and the file's own spelling of numbers: the same life read back
  // from a run save gives the same key.
  return key_of([&character](SortedJsonWriter& writer) { writer.write(character); }, ending, event_count);
}

std::string EndingArchiveStore::_archived_life_key(const Json& archived, const PendingKey& pending) {
  return key_of(
      [&](SortedJsonWriter& writer) {
        if (!archived.is_object()) return writer.write(archived);
        // The life as it was settled: the marks member as the life held it, or none.
        std::vector<std::pair<const std::string*, const Json*>> members;
        for (const auto& [key, value] : archived.get_ref<const Json::object_t&>())
          if (key != ENTRY_MARKS_KEY) members.emplace_back(&key, &value);
        if (pending.marks_before) members.emplace_back(&ENTRY_MARKS_KEY, &*pending.marks_before);
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return SaveManager::_key_before(*a.first, *b.first); });
        writer.begin_object();
        for (const auto& [key, value] : members) {
          writer.member(*key);
          writer.write(*value);
        }
        writer.end_object();
      },
      pending.ending, pending.event_count);
}

void EndingArchiveStore::settle_life_key() {
  if (!_pending_key || !_pending_key->waits) return;
  // Once put in, the life is still known as the last settled one.
  _pending_key->waits = false;
  const PendingKey& pending = *_pending_key;
  const Json* entries = _held_entries();
  if (!entries || !entries->is_array()) return;
  for (const Json& entry : *entries) {
    if (!entry.is_object() || json::get_text(entry, "id") != pending.id) continue;
    const std::string key = _archived_life_key(json::object_ref(entry, "character"), pending);
    // Only the record of that very life takes it.
    bool reached = false;
    _owner.profile_store().patch_held_copies([&](Json& profile) {
      reached = true;
      if (!profile.is_object()) return;
      const auto record = profile.find(LAST_SETTLED_LIFE_KEY);
      if (record == profile.end() || !record->is_object() || json::get_text(*record, "id") != pending.id) return;
      (*record)["key"] = key;
    });
    // While a settlement holds the profile, no copy is in reach: the key waits on.
    if (!reached) _pending_key->waits = true;
    return;
  }
}

std::string EndingArchiveStore::settled_life_key() {
  settle_life_key();
  const ProfileStore::View profile = _owner.profile_store().get_user_profile_view();
  return json::get_string(json::object_ref(*profile, LAST_SETTLED_LIFE_KEY), "key");
}

Json EndingArchiveStore::_scored_ending(const Json& character, const Json& ending, const Json& dao_marks) {
  Json out = ending;
  if (!out.contains("score"))
    out["score"] = RunScoreDefinitions::score_run(character, out, dao_marks, json::get_int(character, "age", 0));
  out["score_ver"] = SCORE_VERSION;
  return out;
}

bool EndingArchiveStore::_settle_into_profile(const Json& character, const Json& ending, std::int64_t event_count,
                                              const std::vector<std::string>& played_event_ids,
                                              const std::string& key, const Json& entries, bool entries_held,
                                              Json& life) {
  ProfileStore& store = _owner.profile_store();
  const Json refund = _compute_possession_refund(character);
  const std::int64_t refund_sand = json::get_int(refund, "sand", 0);
  const double completed_at = _owner._now();
  const std::int64_t completed_whole = static_cast<std::int64_t>(completed_at);

  // The refund joins the same save as the settlement, exempt from the cap:
  // credited exactly when the life is.
  ProfileStore::View held = _owner.profile_store().get_user_profile_view();
  const bool marks_normalized = store.marks_normalized_in(held);
  const bool lists_clean = store.is_written_copy(held);
  const bool whispers_filtered = store.whispers_filtered_in(held);
  if (marks_normalized) _owner.dao_settlement().settling_held_marks(held);
  Json profile = store.take_profile_to_settle(std::move(held));
  Json& meta = json::ensure_object(profile, "meta_progression");
  std::int64_t balance = saturating_add(json::get_int(meta, "reincarnation_sand", 0), refund_sand);
  meta["reincarnation_sand"] = balance;

  // The settlement works on this copy; its result holds the settled profile.
  // Marks the store normalised are not normalised again (the normaliser is
  // idempotent on its own output).
  Json settled;
  // The marks lit now, when the others are the written copy's own (in file order already).
  std::vector<std::string> added;
  bool marks_in_order = marks_normalized;
  if (marks_normalized) {
    Json dao = std::move(profile["dao_marks"]);
    settled = _owner.dao_settlement().settle_normalized_dao_marks(std::move(profile), std::move(dao), character,
                                                                  ending, completed_whole, event_count, true, false,
                                                                  false, &life, nullptr, &added, true);
  } else {
    settled = _owner.dao_settlement().settle_dao_marks(std::move(profile), character, ending, completed_whole,
                                                       event_count, true);
  }
  // The settled record is dropped here: its lists move into the life's record.
  Json end_marks = take_array(settled, "earned");
  const auto run_earned = settled.find("run_earned");
  Json marks = (run_earned != settled.end() && run_earned->is_array()) ? std::move(*run_earned) : end_marks;
  Json meta_unlocks = take_array(settled, "meta_unlocks");
  const std::int64_t sand = json::get_int(settled, "reincarnation_sand_earned", 0);
  Json next = std::move(settled["profile"]);

  Json scored = _scored_ending(character, ending, marks);
  std::string tier = json::get_string(scored, "fulfillment_tier");
  if (tier.empty()) tier = json::get_string(settled, "fulfillment_tier");

  // Both merges read the played ids trimmed once.
  const ProfileStore::PlayedIdsRead played(played_event_ids);
  const std::int64_t first_seen = store.merge_seen_event_ids(next, played, lists_clean, lists_clean);
  store.merge_recent_run_ids(next, played, lists_clean);
  store.accumulate_lifetime_stats(next, character, scored, lists_clean);

  // The star field as it will be with this life in it: put first for the
  // pick, then taken out of the kept reading again.
  Json& field = _star_lights_of(entries, entries_held);
  Json::array_t& lights = field.get_ref<Json::array_t&>();
  lights.insert(lights.begin(),
                Json{{"completed_at_unix", completed_whole},
                     {"character", {{"realm", json::get_int(character, "realm", 0)}}},
                     {"ending", {{"type", json::get_string(scored, "type")}, {"score", json::get_int(scored, "score")}}}});
  const std::string faction = FactionBackgroundPicker::pick_faction(field);
  lights.erase(lights.begin());
  Json star = _owner.dao_settlement().settle_star_mark(next, faction, character, scored, completed_whole);
  const Json& star_marks = json::array_ref(star, "earned");
  if (!star_marks.empty()) {
    // The star field's settlement normalises every mark again: all are put in order.
    marks_in_order = false;
    next = std::move(star["profile"]);
    marks = DaoMarkSettlement::merge_dao_mark_entries(marks, star_marks);
    end_marks = DaoMarkSettlement::merge_dao_mark_entries(end_marks, star_marks);
    for (const Json& toast : json::array_ref(star, "meta_unlocks")) meta_unlocks.push_back(toast);
  }
  if (refund_sand > 0)
    next["pending_possession_refund"] = Json{{"sand", refund_sand}, {"items", refund["items"]}};

  // Built in place, the lists moved in: the profile keeps the record, and the
  // archive entry is made from the profile's copy once it is saved.
  // Its members go in in file order, so the save finds them sorted.
  Json& record = next[LAST_SETTLED_LIFE_KEY] = Json::object();
  record["completed_at_unix"] = completed_at;
  record["dao_marks_earned"] = std::move(marks);
  record["dao_marks_end_earned"] = std::move(end_marks);
  record["dao_marks_end_epic_achieved"] = take_array(settled, "achieved_epic");
  record["event_count"] = std::max<std::int64_t>(0, event_count);
  record["first_seen_count"] = first_seen;
  record["fulfillment_tier"] = tier;
  record["id"] = tfmt("%f_%u", completed_at, global_rng().next_u32());
  record["key"] = key;
  record["meta_unlocks_earned"] = std::move(meta_unlocks);
  record["possession_refund"] = refund;
  record["reincarnation_sand_earned"] = sand;
  record["score"] = json::get_int(scored, "score");
  const std::int64_t settled_balance =
      json::get_int(json::object_ref(next, "meta_progression"), "reincarnation_sand");
  // The progression was normalised with the marks saved here and only its
  // sand raised since, by the core or by the star field's settlement; the
  // statistics are clean ones with this life folded in.
  if (!store.save_settled_profile(std::move(next), whispers_filtered, false, marks_in_order ? &added : nullptr, true))
    return false;
  if (marks_normalized) {
    // The settlement read the passed-over rows of the marks it started from.
    for (const Json& mark : star_marks) added.push_back(json::get_string(mark, "id"));
    _owner.dao_settlement().marks_settled_into_held(added);
  }

  // Income is reported once it is on disk (and only to a handler: without
  // one the report would go nowhere).
  const bool reported = PlatformSink::has_track_event_handler();
  if (reported && refund_sand > 0)
    PlatformSink::track_event("sand_income", Json{{"source", "possession_refund"},
                                                  {"sand_amount", refund_sand},
                                                  {"balance_after", balance}});
  if (reported && sand > 0)
    PlatformSink::track_event(
        "sand_income",
        Json{{"source", "run_settle"},
             {"sand_amount", sand},
             {"balance_after", settled_balance}});
  return true;
}

bool EndingArchiveStore::_write_entry(const Json& character, const Json& ending, const Json& settled,
                                      const Json& profile, const std::shared_ptr<Json>& archive_copy,
                                      FileState& state, std::string& damaged_text, Json&& life) {
  Json& archive = *archive_copy;
  Json& entries = archive["entries"];
  // The library's insert copies even a value handed over: the entry (the
  // whole life) goes into the list itself.
  const auto put_first = [&entries](Json&& e) {
    Json::array_t& list = entries.get_ref<Json::array_t&>();
    list.insert(list.begin(), std::move(e));
  };
  const std::string id = json::get_string(settled, "id");
  // Written by an earlier try whose run save could not be deleted.
  for (const Json& e : entries)
    if (e.is_object() && json::get_text(e, "id") == id) return true;

  // Read before the life moves into the entry (it may be `character` itself).
  const std::int64_t realm = json::get_int(character, "realm");
  const std::int64_t age = json::get_int(character, "age");
  std::string origin_id = json::get_string(character, "origin_id");
  std::string talent_id = json::get_string(character, "talent_id");
  Json scored = ending;
  if (!scored.contains("score")) scored["score"] = json::get_int(settled, "score");
  scored["score_ver"] = SCORE_VERSION;
  // Read before the ending moves into the entry.
  const std::int64_t score = json::get_int(scored, "score");
  std::string ending_type = json::get_string(scored, "type");
  const Json& marks = json::array_ref(settled, "dao_marks_earned");
  life["dao_marks_earned"] = marks;

  // The life takes its place in the entry once the biography has read it.
  Json entry{{"id", id},
             {"completed_at_unix", json::get_real(settled, "completed_at_unix")},
             {"event_count", json::get_int(settled, "event_count")},
             {"character", nullptr},
             {"ending", nullptr}};
  // Until the biography builder registers, readers find no biography keys.
  // In memory the biography waits with the entry's file order for a reader.
  const bool in_file_order_held = archive_copy == _held && _held_in_file_order;
  const bool deferred = in_file_order_held && _owner.in_memory();
  if (const BiographyWriter* writer = _owner.biography_writer(); writer && !deferred) {
    // An archived biography is its narrative: built once, kept under both keys.
    std::string narrative, chronicle;
    writer->build_texts(life, scored, narrative, chronicle);
    entry["biography"] = narrative;
    entry["biography_narrative"] = std::move(narrative);
    entry["biography_chronicle"] = std::move(chronicle);
  }
  entry["ending"] = std::move(scored);
  entry["character"] = std::move(life);
  entry["dao_marks_earned"] = marks;
  for (const char* key : {"dao_marks_end_earned", "dao_marks_end_epic_achieved", "meta_unlocks_earned"})
    entry[key] = json::get_array(settled, key);
  entry["reincarnation_sand_earned"] = json::get_int(settled, "reincarnation_sand_earned");
  entry["first_seen_count"] = json::get_int(settled, "first_seen_count");
  entry["fulfillment_tier"] = json::get_string(settled, "fulfillment_tier");
  entry["possession_refund"] = json::get_object(settled, "possession_refund");

  if (in_file_order_held) {
    // The copy in memory is in file order: the entry joins it in file order
    // and the copy is written as it stands, the old lives never copied. In
    // memory the entry gets its order when the archive is first read.
    if (deferred) {
      if (_owner.biography_writer()) _pending_biographies.push_back({id, EndingTextVariants::variants_enabled()});
      put_first(std::move(entry));
      ++_unsorted_newest;
    } else {
      put_first(SaveManager::_into_file_order(std::move(entry)));
    }
    std::vector<Json> dropped;
    while (static_cast<std::int64_t>(entries.size()) > SaveManager::MAX_ARCHIVED_ENDINGS) {
      dropped.push_back(std::move(entries.back()));
      entries.erase(entries.end() - 1);
    }
    _unsorted_newest = std::min(_unsorted_newest, entries.size());
    if (!_write_held(state, damaged_text)) {
      entries.erase(entries.begin());
      for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) entries.push_back(std::move(*it));
      return false;
    }
  } else {
    put_first(std::move(entry));
    while (static_cast<std::int64_t>(entries.size()) > SaveManager::MAX_ARCHIVED_ENDINGS)
      entries.erase(entries.end() - 1);
    if (!_write_file(archive, state, damaged_text)) return false;
  }

  const Json& meta = json::object_ref(profile, "meta_progression");
  SavePlatformView* platform = _owner.platform();
  // Only a handler is told: without one the report would go nowhere.
  if (PlatformSink::has_track_event_handler()) {
    PlatformSink::track_event(
        "run_ended",
        Json{{"score", score},
             {"score_ver", SCORE_VERSION},
             {"ending_type", std::move(ending_type)},
             {"fulfillment_tier", json::get_string(settled, "fulfillment_tier")},
             {"realm_reached", realm},
             {"age", age},
             {"origin_id", std::move(origin_id)},
             {"talent_id", std::move(talent_id)},
             {"dao_marks_count", static_cast<std::int64_t>(marks.size())},
             {"sand_balance", json::get_int(meta, "reincarnation_sand")},
             {"event_count", json::get_int(settled, "event_count")},
             {"first_session", platform ? platform->is_first_session() : false}});
  }
  if (platform) {
    if (const Json* dao = json::find(profile, "dao_marks"); archive_record(dao))
      platform->submit_daohen(static_cast<std::int64_t>(json::object_ref(*dao, "nodes").size()),
                              json::get_int(*dao, "total_points"));
    platform->submit_ending_score(score);
    platform->on_dao_marks_settled();
  }
  return true;
}

bool EndingArchiveStore::archive_completed_run(const Json& character, const Json& ending, std::int64_t event_count,
                                               const std::vector<std::string>& played_event_ids) {
  // The entry's copy of the life, made once: the Dao-mark judge reads it first.
  Json life = character;
  return _archive_completed_run(character, life, ending, event_count, played_event_ids);
}

bool EndingArchiveStore::archive_completed_run(Json&& character, const Json& ending, std::int64_t event_count,
                                               const std::vector<std::string>& played_event_ids) {
  // The judge lends the profile counters to the life and takes them back, so
  // the life read as the character is the character throughout.
  return _archive_completed_run(character, character, ending, event_count, played_event_ids);
}

bool EndingArchiveStore::_archive_completed_run(const Json& character, Json& life, const Json& ending,
                                                std::int64_t event_count,
                                                const std::vector<std::string>& played_event_ids) {
  if (!character.is_object() || character.empty() || !ending.is_object() || ending.empty()) {
    _owner._set_last_error("结局归档缺少角色或结局数据");
    SaveManager::_warn("结局归档缺少角色或结局数据");
    return false;
  }
  // An archive that cannot be opened may still hold every past life: touch
  // nothing until it reads again.
  FileState state = FileState::missing;
  std::string damaged;
  const std::shared_ptr<Json> archive = _current_unsettled(state, damaged);
  if (state == FileState::unreadable) return false;

  // Read in place: the profile is only looked at here.
  ProfileStore::View profile = _owner.profile_store().get_user_profile_view();
  const std::int64_t count = std::max<std::int64_t>(0, event_count);
  // In memory the entry joins the archive as it stands and its key waits: a
  // batch's life only reads it when it may be the very life settled last.
  const bool defer_key = archive == _held && _held_in_file_order && _owner.in_memory();
  const Json& last = json::object_ref(*profile, LAST_SETTLED_LIFE_KEY);
  const bool other_life = _pending_key && json::get_text(last, "id") == _pending_key->id &&
                          (_pending_key->event_count != count || _pending_key->ending != ending);
  const bool waits = defer_key && other_life;
  std::string key;
  if (!waits) {
    settle_life_key();
    key = life_key(character, ending, event_count);
  }
  if (waits || json::get_text(json::object_ref(*profile, LAST_SETTLED_LIFE_KEY), "key") != key) {
    // Not settled yet. (A repeat after a failed archive save finds its
    // record and only writes the missing entry.)
    profile.reset();
    std::optional<Json> marks_before;
    if (waits)
      if (const Json* marks = json::find(character, ENTRY_MARKS_KEY)) marks_before = *marks;
    if (!_settle_into_profile(character, ending, event_count, played_event_ids, key,
                              json::array_ref(*archive, "entries"), archive == _held, life))
      return false;
    profile = _owner.profile_store().get_user_profile_view();
    if (defer_key)
      _pending_key = PendingKey{json::get_string(json::object_ref(*profile, LAST_SETTLED_LIFE_KEY), "id"), ending,
                                count, std::move(marks_before), waits};
    else
      _pending_key.reset();
  }
  // The settled record as the profile holds it, read in place.
  const Json& settled = json::object_ref(*profile, LAST_SETTLED_LIFE_KEY);
  if (!_write_entry(character, ending, settled, *profile, archive, state, damaged, std::move(life))) return false;
  // The next life is filtered against the one just archived.
  if (RunStateAccess* run = _owner.run_state()) run->forget_recent_run_memory();
  return true;
}

}  // namespace xianlu
