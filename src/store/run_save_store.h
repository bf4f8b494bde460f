#pragma once
// RunSaveStore: the one life in progress on disk, written after every
// settled choice and read back when the player continues. A run save of any
// other version, and the run save of older builds, is deleted, never migrated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "state/run_state_access.h"
#include "store/sorted_json_writer.h"

namespace xianlu {

class SaveManager;

// Archives a finished life; the ending archive registers itself once it exists.
class LifeArchiver {
 public:
  virtual ~LifeArchiver() = default;
  virtual bool archive_completed_run(const Json& character, const Json& ending,
                                     std::int64_t event_count,
                                     const std::vector<std::string>& played_event_ids) = 0;
};

// Answer of a restore: ok, the stored phase and a copy of the flow data.
struct RestoreResult {
  bool ok = false;
  std::string phase;
  Json flow = Json::object();
};

class RunSaveStore {
 public:
  explicit RunSaveStore(SaveManager& owner) : _owner(owner) {}

  // Discards incompatible files, then answers whether a run save exists.
  bool has_run_save();
  // With `hold`, the save is made now but reaches the disk at the next
  // write_held_save (or before the run save is next read): a card nobody
  // answers is kept with the one the player is asked next, not synced alone.
  bool save_current_game(const std::string& phase, const Json& flow, bool hold = false);
  // Writes the save held back, if any; false when that write failed.
  bool write_held_save();
  // The whole checked run save, or {} with the reason in the last error.
  Json load_save_data();
  // Loads the run save into the run state.
  RestoreResult restore_saved_game();
  // The flow data of the last restore, once.
  Json consume_restored_flow_data();
  // Archives and deletes a run save of a life that already ended.
  void migrate_stale_run_save();
  // Deletes the run save and the legacy file.
  bool delete_save();
  // Removes a run save proved foreign (bad JSON, not an object, another
  // version) and the legacy file; a run save that cannot be opened stays.
  void _discard_incompatible_run_saves();

  // The played ids of a flow record in the order first played.
  static std::vector<std::string> played_ids_of_flow(const Json& flow);

 private:
  // The run save's text parsed last and what it gave: a start judges the
  // file and then loads it, and the same text is parsed once for both.
  const JsonRead& _parse(const std::string& text);
  void _forget_parsed();

  SaveManager& _owner;
  std::string _parsed_text;
  std::unique_ptr<JsonRead> _parsed;
  bool _write_text();

  // The room a card's save is written in, kept for the next card's.
  TextSink _text{256 * 1024};
  // `_text` holds a save not yet written.
  bool _held = false;
};

}  // namespace xianlu
