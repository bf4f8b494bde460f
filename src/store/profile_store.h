#pragma once
// ProfileStore: the player profile, the one record that outlives every life
// (Dao marks, meta progression and sand, events seen, lifetime statistics,
// counters, notices, settings, and whatever other parts keep across lives).
// The file is read once; later reads are served from the copy in memory,
// which changes only after a save of it reached the disk. Every save
// normalises again; keys the normaliser does not know are carried along.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/text_id_set.h"
#include "hooks/first_whisper_view.h"
#include "hooks/service_views.h"
#include "store/text_list_index.h"

namespace xianlu {

class SaveManager;

// What the profile needs of the Dao-mark catalogue; the catalogue registers
// itself with the save facade once it exists. Without it stored marks are
// kept as they are, so nothing lit is lost.
class DaoMarkCatalogView {
 public:
  virtual ~DaoMarkCatalogView() = default;
  // The catalogue row of a mark (id, axis, title, points, summary), or {}.
  virtual Json get_node(const std::string& node_id) const = 0;
  // The same row without a copy, when the view holds its rows; else nullptr
  // and callers ask get_node.
  virtual const Json* find_node(const std::string&) const { return nullptr; }
  // Ids of the point rewards a total reaches.
  virtual std::vector<std::string> get_unlocked_rewards(std::int64_t total_points) const = 0;
  // The natural-death ending types, one per realm.
  virtual std::vector<std::string> lifespan_natural_endings() const = 0;
  // For the settlement: every row in catalogue order, and the star-field
  // faction -> mark map. A view without them answers [] and {}.
  virtual Json get_nodes() const { return Json::array(); }
  virtual Json star_field_faction_nodes() const { return Json::object(); }
};

class ProfileStore {
 public:
  static constexpr std::int64_t RECENT_PER_RUN = 200;
  static constexpr std::int64_t RECENT_CAP = 400;
  static constexpr std::array<std::string_view, 5> YIZE_TARGETS = yize_keys::TARGETS;
  static constexpr const char* YIZE_GIFT_DONE_KEY = yize_keys::GIFT_DONE;
  static constexpr const char* YIZE_SEEN_FINGERPRINT_KEY = yize_keys::SEEN_FINGERPRINT;
  static constexpr const char* YIZE_CONSUME_ENABLED_KEY = yize_keys::CONSUME_ENABLED;
  static constexpr const char* RANDOM_ALL_RESET_VERSION_KEY = "random_all_counter_reset_version";
  static constexpr const char* RANDOM_ALL_RESET_VERSION = "v544";
  static constexpr const char* RANDOM_ALL_RESET_COUNTER = "random_all.starts";
  // The five Dao-mark axes in their fixed order (the catalogue's own order).
  static constexpr std::array<std::string_view, 5> AXIS_ORDER = {"dao_heart", "obsession", "karma",
                                                                 "fame", "fate"};

  // A read-only profile: the copy in memory, kept valid while a caller holds it.
  using View = std::shared_ptr<const Json>;

  explicit ProfileStore(SaveManager& owner) : _owner(owner) {}

  // A normalised profile the caller may change and save; a missing file is created.
  Json get_user_profile();
  // The same record without copying it; after the first successful load it
  // never touches the file.
  View get_user_profile_view();
  // Whether `profile` is the copy in memory as this store wrote it with the
  // current catalogue: its Dao marks are then the normaliser's own output.
  bool marks_normalized_in(const View& profile) const {
    return is_written_copy(profile) && _written_with_catalog == _owner_catalog();
  }
  // Whether a view is the copy in memory, and a number that moves on whenever
  // that copy may have changed or been replaced: the same number for the same
  // copy means the same contents.
  bool is_held_copy(const View& profile) const { return profile && profile == _loaded; }
  std::uint64_t held_change_serial() const { return _change_serial; }
  // Whether a view is the copy this store wrote: its id lists are the normaliser's own.
  bool is_written_copy(const View& profile) const { return profile && profile == _loaded && _loaded_is_written; }
  // Whether that copy's first whispers are the normaliser's own under the current table.
  bool whispers_filtered_in(const View& profile) const {
    return is_written_copy(profile) && _written_with_whispers == _owner_whispers();
  }
  // Forgets the copy in memory, so the next read loads the file (the file was
  // replaced from outside, or all data was deleted).
  void forget_loaded_copy() {
    ++_change_serial;
    _loaded.reset();
    _loaded_is_written = false;
    _loaded_handed_over = false;
    _file_handed_over = false;
  }
  // Normalises a copy and writes it. Refuses while the stored file cannot be
  // read, so a profile that may still be intact is never replaced by defaults.
  bool save_user_profile(const Json& profile);
  // The same for a profile whose Dao marks are the normaliser's own output
  // and whose event-id lists are as the two merges below leave them (a
  // settlement's): they are taken as they stand, the rest is normalised.
  // `whispers_filtered`: its first whispers are those of a view
  // `whispers_filtered_in` vouched for. `seen_ids_kept`: its seen ids are the
  // written copy's own, moved or copied unchanged, so their index stands.
  // `marks_added`: its Dao marks are the written copy's own, each already in
  // file order, but for the marks of these ids lit since: only those are put
  // in order key by key, and the marks among themselves.
  // `life_settled`: a settlement of a finished life or of a mark lit mid-run,
  // whose meta progression is the settlement's own, normalised with these
  // very Dao marks (only its sand raised since), whose unlock flags were set
  // from it, and whose lifetime statistics are clean ones (the written
  // copy's, with a finished life folded in): all are taken as they stand
  // (the statistics' counts put in file order). In memory, when the
  // profile is the written copy a settlement took over (take_profile_to_settle)
  // with nothing written since, its other members are taken as they stand too,
  // but for the fulfillment counts, the last life's record and the refund
  // notice, which a settlement writes anew: it may change no other member.
  bool save_settled_profile(Json profile, bool whispers_filtered = false, bool seen_ids_kept = false,
                            const std::vector<std::string>* marks_added = nullptr, bool life_settled = false);
  // The profile a settlement works on, from a view of it: the store's own
  // copy handed over when nothing else holds it (until the settled save
  // lands, a read serves the file again), a copy otherwise.
  Json take_profile_to_settle(View held);
  // In memory: changes the copies the store holds in place (the copy in
  // memory and the file's record), for a member filled in after its save.
  void patch_held_copies(const std::function<void(Json&)>& patch);

  Json get_audio_settings();
  bool save_audio_settings(const Json& settings);
  std::string get_visual_theme();
  bool save_visual_theme(std::string_view theme);
  std::string get_font_size();
  bool save_font_size(std::string_view mode);
  Json get_dao_mark_profile();
  Json get_meta_progression_profile();
  Json get_next_meta_unlock();
  Json get_lifetime_stats();
  Json get_pending_possession_refund();
  bool set_pending_possession_refund(const Json& notice);
  bool clear_pending_possession_refund();
  bool mark_first_whisper_shown(std::string_view id);
  bool is_first_whisper_shown(std::string_view id);
  // Adds `amount` to one of the meta counters (never below 0) and saves.
  bool add_meta_counter(std::string_view name, std::int64_t amount);
  // Sets the yize stacks of one breakthrough target (never below 0), or with
  // none removes its entry, and saves.
  bool set_yize_stacks(std::string_view target, std::optional<std::int64_t> stacks);

  // A life's played ids as the merges below read them: trimmed, the empty
  // ones and those of cards drawn by a rule ('@…') left out, in order,
  // repeats kept. It reads `played` in place, which must outlive it.
  class PlayedIdsRead {
   public:
    explicit PlayedIdsRead(const std::vector<std::string>& played);
    PlayedIdsRead(const PlayedIdsRead&) = delete;
    PlayedIdsRead& operator=(const PlayedIdsRead&) = delete;
    const std::vector<std::string_view>& ids() const { return _ids; }

   private:
    std::vector<std::string_view> _ids;
    // The few texts trimming changed.
    std::deque<std::string> _trimmed;
  };

  // Adds the played ids not seen in any life yet; returns how many were new.
  // `list_clean`: the stored list is known clean (a written copy's own), so
  // only the played ids are put in a set.
  // `written_copy`: the profile is the written copy (as a view of it vouched
  // for `is_written_copy`), so the index of its list kept since the last
  // settled save may answer instead of a walk of the whole list.
  std::int64_t merge_seen_event_ids(Json& profile, const std::vector<std::string>& played_ids,
                                    bool list_clean = false, bool written_copy = false) {
    return merge_seen_event_ids(profile, PlayedIdsRead(played_ids), list_clean, written_copy);
  }
  std::int64_t merge_seen_event_ids(Json& profile, const PlayedIdsRead& played, bool list_clean,
                                    bool written_copy);
  // The latest life's ids, then the previous life's, at most RECENT_CAP.
  // `list_clean`: the stored list is known clean (a written copy's own).
  void merge_recent_run_ids(Json& profile, const std::vector<std::string>& played_ids, bool list_clean = false) {
    merge_recent_run_ids(profile, PlayedIdsRead(played_ids), list_clean);
  }
  void merge_recent_run_ids(Json& profile, const PlayedIdsRead& played, bool list_clean);
  // Hands over the set of `profile`'s recent-run ids in the list's order, the
  // first `newest` of them the latest life's, when `profile` is the written
  // copy whose list the last merge above made and whose save landed, and no
  // write but a small save came since; false otherwise (the caller reads the
  // list). `ids` is emptied first; its storage serves the next merge.
  bool take_recent_run_ids(const View& profile, TextIdSet& ids, std::size_t& newest);
  // Folds a finished life into the lifetime statistics (in memory).
  // `stats_clean`: the profile's statistics are the normaliser's own (a
  // written copy's), so they are taken as they stand.
  void accumulate_lifetime_stats(Json& profile, const Json& character, const Json& ending,
                                 bool stats_clean = false);
  // Writes a new default profile (delete all data).
  bool reset_to_fresh();

  // A new profile with every default.
  Json default_profile() const;
  // The cleaned copy of a stored profile; the input is never changed.
  Json normalize_profile(const Json& raw) const;
  // Recomputes the six unlock flags from Dao-mark progress and latched keys.
  void _sync_dao_mark_reward_unlocks(Json& profile) const;
  // The same from the profile's progression as it stands (normalised already).
  void _apply_unlock_flags(Json& profile) const;

  static Json normalize_audio_settings(const Json& raw);
  static std::string normalize_theme(const Json& theme);
  static std::string normalize_font_size(const Json& mode);
  static Json normalize_lifetime_stats(const Json& raw);
  // The same, moving the clean lists and counts out of the record it is handed.
  static Json normalize_lifetime_stats(Json&& raw);
  Json normalize_dao_mark_profile(const Json& raw) const;
  // The same, moving the marks out of the record it is handed.
  Json normalize_dao_mark_profile(Json&& raw) const;
  // The same for marks the normaliser gave under the current catalogue, to
  // which `added` (ids of marks put after them) were added: only those are
  // normalised, the others stand as they are (the normaliser is idempotent).
  Json normalize_dao_mark_profile_with(Json&& normalized, const std::vector<std::string>& added) const;

 private:
  // Checks the stored file before a save may replace it: false (with the last
  // error) when it cannot be read, or is damaged and cannot be backed up.
  bool _may_replace_stored_file();
  // Copies a damaged profile aside before anything replaces it.
  // `newer`: the file parsed but is of a newer version than this build writes.
  bool _back_up_damaged_file(const std::string& text, bool newer = false);
  // Writes a normalised record; on success it becomes the copy in memory,
  // on failure the copy stays what it was.
  bool _write(Json clean);
  // `normalize_profile`, given the record's already normalised Dao marks.
  // `id_lists_clean`: the seen and recent event ids are clean already (trimmed, unique, none empty).
  Json _normalize_profile(const Json& raw, Json* dao_marks, bool id_lists_clean = false) const;
  // The same, moving the values it keeps out of the record it is handed.
  Json _normalize_profile(Json&& raw, Json* dao_marks, bool id_lists_clean = false) const;
  Json _normalize_dao_marks_of(const Json& raw, bool take) const;
  static Json lifetime_stats_of(const Json& raw, bool take);
  // `whispers_filtered`: the record's first whispers are the normaliser's own,
  // under the current table.
  // `life_settled`: as for save_settled_profile.
  Json _normalize_profile_of(const Json& raw, Json* owned, Json* dao_marks, bool id_lists_clean,
                             bool whispers_filtered = false, bool life_settled = false) const;
  // `save_settled_profile` but for the seen ids' index.
  bool _save_settled(Json profile, bool whispers_filtered, const std::vector<std::string>* marks_added,
                     bool life_settled);
  // In memory, for a settled life's save of the written copy: whether the
  // profile's members stand where and as the normaliser leaves them but for
  // those a settlement changes, and those changes made in place.
  bool _keeps_settled_in_place(const Json& profile) const;
  void _settle_in_place(Json& profile, Json marks) const;
  // Keeps a record that reached the disk as the copy in memory.
  void _keep_written(std::shared_ptr<Json> written);
  // Reads the file (or creates it); the view is remembered only when it is
  // what the disk holds. `damaged_reason` is set for a damaged file.
  View _load(std::string& damaged_reason);

  // The small saves of a life's cards (a counter, a shown whisper) change the
  // copy in memory in place and write it, the same file and copy a whole save
  // gives, without normalising the profile twice per card.
  // The copy to change, or nullptr when the change must take the whole save:
  // no copy, or one this store did not write itself. `shared` keeps the copy
  // readers still hold, which is then left as it is and copied.
  std::shared_ptr<Json> _copy_to_edit(std::shared_ptr<Json>& shared);
  // Stamps and writes an edited copy and keeps it; when the write fails, the
  // copy in memory is the one before the change (`undo` takes back an edit
  // made in place).
  bool _write_edited(std::shared_ptr<Json> edited, std::shared_ptr<Json> shared,
                     const std::function<void(Json&)>& undo);
  // The whole save a small save takes when the copy cannot be edited.
  bool _save_whole(const std::function<void(Json&)>& change);

  const DaoMarkCatalogView* _owner_catalog() const;
  const FirstWhisperView* _owner_whispers() const;
  // The defaults with both times 0.
  Json _build_default_profile() const;
  // Makes the defaults again when the catalogue or the starting sand changed.
  void _refresh_defaults() const;

  SaveManager& _owner;
  // What the disk holds, normalised; empty until a read or save succeeded.
  std::shared_ptr<Json> _loaded;
  // Whether `_loaded` is the copy this store wrote (its keys in file order,
  // normalised with the catalogues below), so a small save may edit it.
  bool _loaded_is_written = false;
  // The copy, still the file's, went to a settlement: its save may replace the file.
  bool _loaded_handed_over = false;
  // In memory, the file was that copy and went with it.
  bool _file_handed_over = false;
  // The text of a profile of a newer version, read but not fully understood:
  // kept aside before the first write replaces it.
  std::string _newer_text;
  const DaoMarkCatalogView* _written_with_catalog = nullptr;
  // The defaults as last made, and what they were made with.
  mutable Json _defaults;
  // The same with the members the normaliser always builds again left null.
  mutable Json _normalize_base;
  mutable const DaoMarkCatalogView* _defaults_catalog = nullptr;
  mutable std::int64_t _defaults_sand = 0;
  const FirstWhisperView* _written_with_whispers = nullptr;
  // The copy in memory the shown-whisper question last read through a view.
  std::weak_ptr<const Json> _whispers_read;
  // Counts the copies kept as written; a small save's edit keeps the count's
  // meaning for the seen ids, which it never changes.
  std::uint64_t _written_serial = 0;
  // Moves on at every change of `_loaded` or of what it holds (held_change_serial).
  std::uint64_t _change_serial = 0;
  // The change number at which `_loaded` was last seen to carry the random-all
  // reset (0: not seen): until it moves, a read hands the copy as it is.
  std::uint64_t _reset_seen_serial = 0;
  // The seen ids of the written copy numbered `_seen_index_serial` (0: none),
  // kept from one settled save to the next; pending from a merge until its save lands.
  TextListIndex _seen_index;
  std::uint64_t _seen_index_serial = 0;
  bool _seen_index_pending = false;
  // The written copy's number when it went to a settlement (0: another record went).
  std::uint64_t _settling_written_serial = 0;
  // The recent-run ids the last merge made, in its list's order (the first
  // `_recent_ids_newest` the latest life's): pending until a settled save
  // lands whose copy holds that very list, then standing for the written copy
  // numbered `_recent_ids_serial` (0: none).
  TextIdSet _recent_ids;
  std::size_t _recent_ids_newest = 0;
  std::uint64_t _recent_ids_serial = 0;
  bool _recent_ids_pending = false;
  // Whether the record's recent-run list and boundary are `_recent_ids` as they stand.
  bool _holds_recent_ids(const Json& profile) const;
};

}  // namespace xianlu
