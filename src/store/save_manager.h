#pragma once
// SaveManager: the one door to the progress files of the per-user data
// directory. It owns the profile, archive and run-save stores, holds the file names
// and format versions, the atomic writer every progress file goes through,
// the last error text the screens show, the ending staged for the ending
// screen and the flow data of a continued life; archiving a finished life is
// save_manager_archive.cpp. It owns the sand economy, the redeem codes and
// the Dao-mark settlement (rooms of their own), which work on its stores.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"
#include "core/signal.h"
#include "store/profile_store.h"
#include "store/run_save_store.h"
#include "hooks/archive_hooks.h"

namespace xianlu {

// Where the facade's failure events go: the platform service's capped
// analytics call registers itself here once it exists.
class SaveAnalyticsSink {
 public:
  virtual ~SaveAnalyticsSink() = default;
  // Sends an event at most `cap` times per event name per process.
  virtual void track_event_capped(const std::string& name, const Json& properties, int cap) = 0;
};

class DaoMarkSettlement;
class EndingArchiveStore;
class RedeemCodes;
class SandEconomy;

class SaveManager {
 public:
  static constexpr const char* RUN_SAVE_FILE = "run_save.json";
  static constexpr const char* LEGACY_SAVE_FILE = "savegame.json";
  static constexpr const char* USER_PROFILE_FILE = "user_profile.json";
  static constexpr const char* ENDING_ARCHIVE_FILE = "ending_archive.json";
  static constexpr const char* HEADLESS_STORAGE_ROOT = "headless_smoke";
  // The same files by the names other parts use; each is relative to the
  // per-user data directory (or the headless folder): the full path comes
  // from the matching path getter below.
  static constexpr const char* RUN_SAVE_PATH = RUN_SAVE_FILE;
  static constexpr const char* LEGACY_SAVE_PATH = LEGACY_SAVE_FILE;
  static constexpr const char* USER_PROFILE_PATH = USER_PROFILE_FILE;
  static constexpr const char* ENDING_ARCHIVE_PATH = ENDING_ARCHIVE_FILE;
  static constexpr std::int64_t SAVE_VERSION = 44;
  static constexpr std::int64_t USER_PROFILE_VERSION = 3;
  static constexpr std::int64_t ENDING_ARCHIVE_VERSION = 1;
  static constexpr std::int64_t MAX_ARCHIVED_ENDINGS = 30;
  static constexpr int ATOMIC_WRITE_RENAME_RETRIES = 2;
  static constexpr int ATOMIC_WRITE_RETRY_WAIT_MS = 20;
  static constexpr int SAVE_EVENT_CAP = 3;
  static constexpr const char* GENERIC_DAO_MARK_SIGNAL_EVIDENCE = "此生留下了可辨的命运信号。";
  static constexpr const char* DEFAULT_VISUAL_THEME = "qingluan_jinxi";
  static constexpr std::array<std::string_view, 2> SUPPORTED_VISUAL_THEMES = {"qingluan_jinxi",
                                                                              "jiaomo_xuanjing"};
  static constexpr const char* DEFAULT_FONT_SIZE = "normal";
  static constexpr std::array<std::string_view, 2> SUPPORTED_FONT_SIZES = {"normal", "large"};
  // music_enabled, sfx_enabled, music_volume, sfx_volume.
  static Json DEFAULT_AUDIO_SETTINGS();

  // `headless`: the process runs without a display; the four progress files
  // then live in a folder of their own per process. `in_memory`: the files
  // are kept in memory only and nothing reaches a disk (a batch of
  // simulated lives, thrown away when it ends).
  explicit SaveManager(std::filesystem::path data_dir, bool headless = false, bool in_memory = false);
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  // Whether a run save exists, after every write or deletion of it.
  Signal<bool> save_changed;

  // The live run state (null: no life is active).
  void set_run_state(RunStateAccess* run_state) { _run_state = run_state; }
  RunStateAccess* run_state() const { return _run_state; }
  // Archives a finished life found in a stale run save (null: not available yet).
  void set_life_archiver(LifeArchiver* archiver) { _archiver = archiver; }
  LifeArchiver* life_archiver() const { return _archiver; }
  void set_analytics(SaveAnalyticsSink* sink) { _analytics = sink; }
  SaveAnalyticsSink* analytics() const { return _analytics; }
  void set_dao_mark_catalog(const DaoMarkCatalogView* catalog) { _dao_catalog = catalog; }
  const DaoMarkCatalogView* dao_mark_catalog() const { return _dao_catalog; }
  void set_first_whispers(const FirstWhisperView* whispers) { _whispers = whispers; }
  const FirstWhisperView* first_whispers() const { return _whispers; }
  // The Dao-mark judge (null: no mark is earned).
  void set_dao_mark_judge(const DaoMarkJudge* judge) { _judge = judge; }
  const DaoMarkJudge* dao_mark_judge() const { return _judge; }
  // The biography builder (null: archived lives carry no biography).
  void set_biography_writer(const BiographyWriter* writer) { _biography = writer; }
  const BiographyWriter* biography_writer() const { return _biography; }
  // The platform services (null: nothing is reported, no ad can play, no account is verified).
  void set_platform(SavePlatformView* platform) { _platform = platform; }
  SavePlatformView* platform() const { return _platform; }

  // --- run save (loading, restoring and deleting it are `run_store()`'s) ---
  bool has_save();
  // Writes the life in progress; refuses once the life has ended.
  bool save_current_game(const std::string& phase = "main", const Json& flow = Json::object());

  // --- profile (the rest of it is `profile_store()`'s) ---
  Json get_possession_refund_notice();
  // Reads the refund notice and, when there is one, clears it.
  Json consume_possession_refund_notice();

  // --- small profile flags of the about page and the update log ---
  std::string get_changelog_seen_version();
  bool mark_changelog_seen(std::string_view version);
  bool has_sand_claim_intro_done();
  bool mark_sand_claim_intro_done();

  // --- the ending archive (its reading and deleting are `archive_store()`'s) ---
  EndingArchiveStore& archive_store() { return *_archive; }
  // In memory the last settled life's key may wait for a reader: it goes into the profile now.
  void settle_waiting_life_key();
  // Settles a finished life into the profile and puts it first in the archive.
  bool archive_completed_run(const Json& character, const Json& ending, std::int64_t event_count = 0,
                             const std::vector<std::string>& played_event_ids = {});
  // How a finished life is archived without ever being lost: it is first kept
  // as a run save of phase "ending", which is deleted only once the archiving
  // worked (a failed one is retried by migrate_stale_run_save).
  // `unkept_reason`, when given, is set to why that run save could not be
  // written ("" when it was), so a caller never promises a retry it cannot make.
  bool archive_finished_life(const Json& character, const Json& ending, std::int64_t event_count = 0,
                             const std::vector<std::string>& played_event_ids = {},
                             std::string* unkept_reason = nullptr);
  // The same for a character the caller is done with: the archive entry takes it over.
  bool archive_finished_life(Json&& character, const Json& ending, std::int64_t event_count = 0,
                             const std::vector<std::string>& played_event_ids = {},
                             std::string* unkept_reason = nullptr);
  // Writes the ended life as that run save; false with the last error.
  bool save_ended_life(const Json& character, const Json& ending, std::int64_t event_count,
                       const std::vector<std::string>& played_event_ids);

  // --- what works on the stores ---
  SandEconomy& sand() { return *_sand; }
  RedeemCodes& redeem_codes() { return *_redeem; }
  DaoMarkSettlement& dao_settlement() { return *_settlement; }

  // --- staging for the ending screen ---
  // Stores a deep copy; an empty record clears the slot.
  void stage_ending_entry_for_view(const Json& entry);
  // The staged entry, once; {} when none.
  Json consume_staged_ending_entry();
  void set_staged_ending_return_scene(const std::string& scene);
  // The staged return screen, once; "" means the title screen.
  std::string consume_staged_ending_return_scene();

  // Wipes the run save, the profile and the archive; leaves the identity
  // lock, the consent and the cloud files alone. True when all three worked.
  bool delete_all_data();

  // Writes a progress file: temporary file, checked write, rename with
  // retries, then the degraded paths. Never throws.
  bool atomic_write_text(const std::filesystem::path& path, std::string_view text);
  // The same for a record, its text made from it (`in_file_order`: already
  // sorted as the files are). In memory the record itself is kept and the
  // text is made only if the file is read: the stores hold what they wrote.
  bool write_store_record(const std::filesystem::path& path, std::shared_ptr<const Json> record,
                          bool in_file_order);
  std::string get_last_error() const { return _last_error; }

  std::filesystem::path _run_save_path() const;
  std::filesystem::path _legacy_save_path() const;
  std::filesystem::path _user_profile_path() const;
  std::filesystem::path _ending_archive_path() const;
  const std::filesystem::path& data_dir() const { return _data_dir; }
  bool headless() const { return _headless; }
  bool in_memory() const { return _in_memory; }

  ProfileStore& profile_store() { return *_profile; }
  RunSaveStore& run_store() { return *_run; }

  // --- used by the stores ---
  struct FileRead {
    enum class Status { missing, unreadable, ok };
    Status status = Status::missing;
    std::string text;
    int error_code = 0;
  };
  // Reads a progress file, first bringing back a complete temporary file
  // that a crash or a failed write left behind.
  FileRead _read_store_file(const std::filesystem::path& path);
  // A temporary file left beside `target`: restored when the target is
  // missing or damaged and the temporary file is whole, else removed.
  void _recover_orphaned_tmp(const std::filesystem::path& target);
  // Whether a progress file stands at `path`, and its removal (true when it
  // is gone); in memory they ask the held texts.
  bool _store_file_present(const std::filesystem::path& path) const;
  // Whether the in-memory file at `path` is `record` itself (a store's copy
  // written as it stands), so that copy has one more holder than its readers.
  bool _memory_file_holds(const std::filesystem::path& path, const Json* record) const;
  // The record an in-memory file at `path` is kept as (null when there is
  // none, or it is kept as text): what its text would parse back to.
  const Json* _memory_record(const std::filesystem::path& path) const;
  bool _remove_store_file(const std::filesystem::path& path, std::error_code& ec);
  // The text of a progress file: keys sorted, one tab per level.
  static std::string _to_file_text(const Json& record);
  // The same text of a record already in file order.
  static std::string _ordered_file_text(const Json& ordered);
  // Whether key `a` comes before `b` in a file (std::string's byte order), the
  // first bytes compared inline: most keys differ there.
  [[gnu::always_inline]] static bool _key_before(const std::string& a, const std::string& b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
      return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
  }
  // A copy with every object's keys in ascending order, as the files hold them.
  static Json _file_order(const Json& record);
  // The same order, given to the record itself.
  static Json _into_file_order(Json&& record);
  // The flow part of the run save last restored.
  Json& _pending_flow_data() { return _pending_flow; }
  void _set_last_error(const std::string& text) { _last_error = text; }
  void _clear_last_error() { _last_error.clear(); }
  // Logs "SaveManager: <text>".
  static void _warn(const std::string& text);
  // Keeps `text` beside `path` as a dated backup before the store overwrites
  // the file it will not read; `what` names the file's state in the log line.
  // False (with the last error set) when the backup could not be written.
  bool _back_up_unreadable(const std::filesystem::path& path, const std::string& text, const char* what);
  // Unix time in seconds with fraction.
  double _now() const;

  // Test hooks: the rename and the retry wait of the atomic writer, the clock.
  using RenameFn = std::function<int(const std::filesystem::path&, const std::filesystem::path&)>;
  using WaitFn = std::function<void(int ms)>;
  void set_write_hooks_for_tests(RenameFn rename, WaitFn wait);
  void set_clock_for_tests(std::function<double()> clock) { _clock = std::move(clock); }

 private:
  std::filesystem::path _storage_path(const char* file_name) const;
  std::string _target_kind(const std::filesystem::path& path) const;
  void _fail_write(const std::filesystem::path& target, const std::string& error);
  void _report(const std::string& event, const Json& properties);
  std::filesystem::path _data_dir;
  bool _headless = false;
  bool _in_memory = false;
  // The store paths, made once where they never change (the game's folder, or
  // a store in memory); a headless store on disk makes its folder at each use.
  struct StorePaths {
    std::filesystem::path run_save, legacy, profile, archive;
  };
  std::unique_ptr<const StorePaths> _fixed_paths;
  // A progress file of an in-memory manager: its text, or the record it was
  // written from, made into text only if it is ever read.
  struct MemoryFile {
    std::string text;
    std::shared_ptr<const Json> record;
    bool record_in_file_order = false;
  };
  std::unordered_map<std::string, MemoryFile> _memory_files;
  void _forget_store_copies(const std::filesystem::path& target);
  std::string _last_error;
  Json _staged_entry = Json::object();
  std::string _staged_return_scene;
  Json _pending_flow = Json::object();
  RunStateAccess* _run_state = nullptr;
  LifeArchiver* _archiver = nullptr;
  SaveAnalyticsSink* _analytics = nullptr;
  const DaoMarkCatalogView* _dao_catalog = nullptr;
  const FirstWhisperView* _whispers = nullptr;
  const DaoMarkJudge* _judge = nullptr;
  const BiographyWriter* _biography = nullptr;
  SavePlatformView* _platform = nullptr;
  RenameFn _rename;
  WaitFn _wait;
  std::function<double()> _clock;
  std::unique_ptr<ProfileStore> _profile;
  std::unique_ptr<RunSaveStore> _run;
  std::unique_ptr<EndingArchiveStore> _archive;
  std::unique_ptr<SandEconomy> _sand;
  std::unique_ptr<RedeemCodes> _redeem;
  std::unique_ptr<DaoMarkSettlement> _settlement;
};

}  // namespace xianlu
