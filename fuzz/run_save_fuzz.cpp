// Fuzz target: the run save, through the start-up check, loading, restoring,
// the flow data the event state takes back, and the stale-save migration.

#include "event/event_state.h"
#include "fuzz_support.h"
#include "store/save_manager.h"

using namespace xianlu;

namespace {

class RunState : public RunStateAccess {
 public:
  bool is_game_active() const override { return active; }
  Json to_save_data() const override { return snapshot; }
  bool restore_from_save_data(const Json& s) override {
    // Anything that is not an object with a "character" member is refused before a field is
    // touched, so a failed restore leaves the earlier snapshot and `active` as they were.
    if (!s.is_object() || !s.contains("character")) return false;
    snapshot = s;
    active = true;
    return true;
  }
  void reset_cross_run_memory() override {}
  bool active = false;
  Json snapshot = Json::object();
};

class Archiver : public LifeArchiver {
 public:
  bool archive_completed_run(const Json& character, const Json& ending, std::int64_t,
                             const std::vector<std::string>& played) override {
    // Writing both values out as text walks them to the full depth. The text of a JSON value has
    // at least one character (null gives four), so the sum is above zero and each archive call
    // reports success.
    return character.dump().size() + ending.dump().size() + played.size() > 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::filesystem::path dir = fuzz::fresh_dir("run_save");
  fuzz::write_bytes(dir / SaveManager::RUN_SAVE_FILE, data, size);
  // A second copy survives the start-up check only if it is compatible.
  fuzz::write_bytes(dir / "spare.json", data, size);
  // The state and the archiver are declared outside the block because the managers are handed
  // their addresses; they must outlive both managers.
  RunState state;
  Archiver archiver;
  {
    SaveManager sm(dir);
    sm.set_run_state(&state);
    sm.set_life_archiver(&archiver);
    // The input is put back after the constructor has run, so loading and restoring see the raw
    // bytes whatever the start-up check did with the file.
    std::filesystem::copy_file(dir / "spare.json", dir / SaveManager::RUN_SAVE_FILE,
                               std::filesystem::copy_options::overwrite_existing);
    sm.run_store().load_save_data();
    RestoreResult restored = sm.run_store().restore_saved_game();
    Json flow = sm.run_store().consume_restored_flow_data();
    EventState events;
    events.restore_from_save_data(json::object_ref(flow, "runtime"));
    events.get_save_data();
    RunSaveStore::played_ids_of_flow(flow);
    if (restored.ok) sm.save_current_game("main", flow);
    sm.run_store().migrate_stale_run_save();
  }
  std::filesystem::copy_file(dir / "spare.json", dir / SaveManager::RUN_SAVE_FILE,
                             std::filesystem::copy_options::overwrite_existing);
  // This manager gets an archiver but no run state, so the migration also runs with no live game
  // attached.
  SaveManager again(dir);
  again.set_life_archiver(&archiver);
  again.run_store().migrate_stale_run_save();
  return 0;
}
