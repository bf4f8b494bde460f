#pragma once
// EndingArchiveStore: the archive of finished lives, newest first and at
// most 30, in ending_archive.json; and the archiving of a life that has just
// ended: its refund, marks, unlocks, sand, tier, score and statistics go into
// the profile in one save, then the life goes first in the archive. The file
// is read once; later reads are served from the copy in memory, which changes
// only after a write of it reached the disk. An archive that cannot be opened
// is never replaced; one that does not parse, or holds another version, is
// copied aside before a new one
// replaces it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "store/run_save_store.h"

namespace xianlu {

class SaveManager;

class EndingArchiveStore : public LifeArchiver {
 public:
  // The profile key that remembers the last life settled, so a retried
  // archiving never pays twice and only writes what is missing.
  static constexpr const char* LAST_SETTLED_LIFE_KEY = "last_settled_life";
  static constexpr std::int64_t SCORE_VERSION = 2;

  explicit EndingArchiveStore(SaveManager& owner) : _owner(owner) {}

  // Forgets the copy in memory, so the next read loads the file (the file was
  // written or replaced by other means).
  void forget_loaded_copy();
  // In memory the newest entries wait for their file order and their
  // biography until anything reads the archive: a batch of lives never pays for them.
  void settle_file_order();

  bool has_archived_endings();
  // A copy of the entries, newest first, as stored.
  Json get_archived_endings();
  // The first record entry whose id is the trimmed id; {} for "" or none.
  Json get_archived_ending(std::string_view entry_id);
  // Settles a finished life into the profile and puts it first in the
  // archive; false when the profile or the archive could not be written.
  bool archive_completed_run(const Json& character, const Json& ending, std::int64_t event_count,
                             const std::vector<std::string>& played_event_ids) override;
  // The same for a character the caller is done with: the entry's copy of the life is this one.
  bool archive_completed_run(Json&& character, const Json& ending, std::int64_t event_count,
                             const std::vector<std::string>& played_event_ids);
  // Removes the entry at that position.
  bool delete_archived_ending(std::int64_t index);
  // Adds sand the player took on the ending screen (the dice, an ad's double)
  // to the entry's `reincarnation_sand_claimed`, beside the sand it was
  // credited at archiving, so a replay shows all the life gave.
  bool add_claimed_sand(std::string_view entry_id, std::int64_t amount);
  // Writes an empty archive (delete all data).
  bool clear_all_entries();
  // Empties the settlement keys of every archived life (the developer clear).
  bool _clear_archived_dao_marks();
  // {version, entries}; scores of older entries brought to version 2 (and saved).
  Json _load_ending_archive();
  // Writes version 1 and the entries; refuses to replace a file that cannot be read.
  bool _save_ending_archive(const Json& archive);
  // {sand, items} of the paid possessions the life never used.
  static Json _compute_possession_refund(const Json& character);
  // What stays the same for one finished life across retries.
  static std::string life_key(const Json& character, const Json& ending, std::int64_t event_count);
  // The key of the last life settled, as the profile holds it. In memory a
  // batch's key waits until something needs it: this, a text of a progress
  // file, a read of the archive, or an archiving that may repeat that life.
  std::string settled_life_key();
  // Puts a waiting key into the profile (nothing when none waits).
  void settle_life_key();
  // What the star field reads of each of `entries` (their time, realm, ending
  // type and score), kept from the last life for the entries of the copy in
  // memory it was made of. `entries_held`: they are that copy's.
  Json& _star_lights_of(const Json& entries, bool entries_held);
  // The entries of the copy in memory (empty when there is none).
  const Json* _held_entries() const { return _held ? json::find(*_held, "entries") : nullptr; }

 private:
  // foreign: parsed, but of another version (read as empty).
  enum class FileState { missing, unreadable, damaged, foreign, ok };
  // Reads the file: the archive it holds (empty unless ok) and its state.
  // An unreadable file leaves its reason in the last error.
  Json _read(FileState& state, std::string& damaged_text);
  // The archive with older scores migrated (and saved): the copy in memory
  // when there is one, else the file's, kept as that copy when it read well.
  std::shared_ptr<Json> _current(FileState& state, std::string& damaged_text);
  // The same for the archiving itself, which reads no entry's key order.
  std::shared_ptr<Json> _current_unsettled(FileState& state, std::string& damaged_text);
  // Writes the file once its state allows it (see the class comment); what
  // reached the disk becomes the copy in memory.
  bool _write_file(const Json& archive, FileState& state, std::string& damaged_text);
  // Writes the copy in memory, in file order, as it stands.
  bool _write_held(FileState& state, std::string& damaged_text);
  bool _back_up_damaged_file(const std::string& text, bool foreign);
  // The ending with its score (from the run score when it has none) and score_ver.
  static Json _scored_ending(const Json& character, const Json& ending, const Json& dao_marks);
  // Settles the life into the profile (one save, which holds the settled
  // record under LAST_SETTLED_LIFE_KEY); false on failure.
  // `life` is the entry's copy of the character, which the Dao-mark judge reads first.
  bool _settle_into_profile(const Json& character, const Json& ending, std::int64_t event_count,
                            const std::vector<std::string>& played_event_ids, const std::string& key,
                            const Json& entries, bool entries_held, Json& life);

  // Puts the entry built from the settled record first and writes the
  // archive, then reports. True at once when the entry is there already.
  // `life` may be `character` itself; it moves into the entry.
  bool _write_entry(const Json& character, const Json& ending, const Json& settled, const Json& profile,
                    const std::shared_ptr<Json>& archive, FileState& state, std::string& damaged_text, Json&& life);
  // Both forms of archive_completed_run: `life` is the entry's own copy of `character`, or `character` itself.
  bool _archive_completed_run(const Json& character, Json& life, const Json& ending, std::int64_t event_count,
                              const std::vector<std::string>& played_event_ids);

  SaveManager& _owner;
  // What the disk holds, in file order; empty until a read or write succeeded.
  std::shared_ptr<Json> _held;
  // Whether `_held` is in file order (this store wrote it), so it can be written as it stands.
  bool _held_in_file_order = false;
  // In memory: how many of the newest entries of `_held` still wait for their file order.
  std::size_t _unsorted_newest = 0;
  // Entries of `_held` (by id) whose biography waits for a reader, with
  // whether ending texts varied when the life was archived.
  struct PendingBiography {
    std::string id;
    bool variants = false;
  };
  std::vector<PendingBiography> _pending_biographies;
  // In memory, the last life settled: its entry's id, what its key read
  // beside the entry's character (the ending as given, the count, the
  // character's own marks member before the entry's replaced it), and whether
  // its key still waits. A life with another ending or count is another life.
  struct PendingKey {
    std::string id;
    Json ending;
    std::int64_t event_count = 0;
    std::optional<Json> marks_before;
    bool waits = false;
  };
  std::optional<PendingKey> _pending_key;
  // The key of an archived life from its entry's character.
  static std::string _archived_life_key(const Json& archived_character, const PendingKey& pending);
  void _write_pending_biographies(Json::array_t& entries);
  // Set while `_held` is written as it stands (the writer forgets the copy, then takes it back).
  bool _writing_held = false;
  // Moves on whenever `_held` becomes another record (0 is never a record's).
  std::uint64_t _held_serial = 1;
  // The star-field reading of `_held`'s entries numbered `_star_lights_serial`,
  // with the id of the entry each was read from.
  Json _star_lights = Json::array();
  std::vector<std::string> _star_light_ids;
  std::uint64_t _star_lights_serial = 0;
};

}  // namespace xianlu
