// SaveManager: the way a finished life is archived without ever being lost.

#include "event/event_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

bool SaveManager::archive_completed_run(const Json& character, const Json& ending, std::int64_t event_count,
                                        const std::vector<std::string>& played_event_ids) {
  return _archive->archive_completed_run(character, ending, event_count, played_event_ids);
}

bool SaveManager::save_ended_life(const Json& character, const Json& ending, std::int64_t event_count,
                                  const std::vector<std::string>& played_event_ids) {
  PlayedIds played;
  for (const std::string& id : played_event_ids) played.add(id);
  ProfileStore::View view = _profile->get_user_profile_view();
  // The form migrate_stale_run_save reads: phase "ending", the life over.
  Json file{
      {"version", SAVE_VERSION},
      {"saved_at_unix", _now()},
      {"profile_ref",
       {{"version", json::get_int(*view, "version", USER_PROFILE_VERSION)},
        {"profile_id", json::get_string(*view, "profile_id", "local")}}},
      {"run",
       {{"phase", "ending"},
        {"game_state",
         {{"character", character},
          {"event_count", std::max<std::int64_t>(0, event_count)},
          {"game_active", false},
          {"last_ending", ending}}},
        {"flow", {{"runtime", {{"played_ids", played.to_json()}}}}}}},
  };
  if (!write_store_record(_run_save_path(), std::make_shared<const Json>(std::move(file)), false)) return false;
  _clear_last_error();
  save_changed.emit(true);
  return true;
}

bool SaveManager::archive_finished_life(const Json& character, const Json& ending, std::int64_t event_count,
                                        const std::vector<std::string>& played_event_ids,
                                        std::string* unkept_reason) {
  return archive_finished_life(Json(character), ending, event_count, played_event_ids, unkept_reason);
}

bool SaveManager::archive_finished_life(Json&& character, const Json& ending, std::int64_t event_count,
                                        const std::vector<std::string>& played_event_ids,
                                        std::string* unkept_reason) {
  // Nothing in memory outlives the process, so no crash can come between
  // the run save and its deletion: it is written only if archiving fails,
  // which leaves the same files and the same error as the guarded order.
  // Archiving takes the life only once nothing can fail any more: a write in
  // memory cannot, and only an archive held as text may need a copy kept aside
  // first, which can; that one takes the guarded order.
  const std::filesystem::path archive = _ending_archive_path();
  if (_in_memory && (_memory_record(archive) || !_store_file_present(archive))) {
    if (unkept_reason) unkept_reason->clear();
    if (_archive->archive_completed_run(std::move(character), ending, event_count, played_event_ids)) {
      _run->delete_save();
      return true;
    }
    const std::string error = get_last_error();
    save_ended_life(character, ending, event_count, played_event_ids);
    _set_last_error(error);
    return false;
  }
  // Without that run save a failed archiving could still lose the life;
  // archiving is tried all the same.
  const bool kept = save_ended_life(character, ending, event_count, played_event_ids);
  if (unkept_reason) *unkept_reason = kept ? "" : get_last_error();
  if (!kept) _warn("已结束的人生未能暂存：" + get_last_error());
  if (!_archive->archive_completed_run(std::move(character), ending, event_count, played_event_ids)) {
    // The run save still on disk is then one of the life's cards: kept, it
    // would let the ended life be played on. Removing a file needs no room.
    if (!kept) {
      const std::string error = get_last_error();
      if (!_run->delete_save()) _warn("已结束的人生此前的存档未能删去：" + get_last_error());
      _set_last_error(error);
    }
    return false;
  }
  _run->delete_save();
  return true;
}

}  // namespace xianlu
