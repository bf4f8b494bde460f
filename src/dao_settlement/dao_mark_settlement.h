#pragma once
// DaoMarkSettlement: what a life's Dao marks add to the profile. The core
// judges a life on a copy of the profile and writes nothing (archiving a
// finished life saves its answer with the archive entry); around it the
// settlement after every answered card, the star-field mark of the best
// lives' faction, the compensation once per app version, and the developer
// operations that clear or light every mark.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/text_id_set.h"

namespace xianlu {

class DaoMarkCatalogView;
class DaoMarkJudge;
class DaoMarkJudgeMemory;
class SaveManager;
class SavePlatformView;

class DaoMarkSettlement {
 public:
  // The stores, the clock, the judge, the catalogue and the platform are the manager's.
  explicit DaoMarkSettlement(SaveManager& saves);
  ~DaoMarkSettlement();
  DaoMarkSettlement(const DaoMarkSettlement&) = delete;
  DaoMarkSettlement& operator=(const DaoMarkSettlement&) = delete;

  // The same answer in parts, for a caller that only stores the earned marks:
  // without `epic_wanted` it does not gather the lit epic marks met again.
  // Lists the answer leaves empty may be null.
  struct MidRunSettled {
    bool ok = true;
    Json earned;
    Json meta_unlocks;
    Json achieved_epic;
    std::string error;
  };
  // What the life in progress says of its tags: the life, and a number it
  // moves whenever they may have moved (GameState::held_tags_version). With
  // it, tags that have not moved since the last settlement are not compared.
  // `records`, when given, is the same for its realm, identity and records
  // (GameState::records_version), and `possessions` for its possessions
  // (GameState::possessions_epoch).
  struct TagsMark {
    const void* life = nullptr;
    std::uint64_t version = 0;
    std::optional<std::uint64_t> records;
    std::optional<std::uint64_t> possessions;
  };
  MidRunSettled settle_mid_run(const Json& character, bool epic_wanted, TagsMark tags);
  MidRunSettled settle_mid_run(const Json& character, bool epic_wanted) {
    return settle_mid_run(character, epic_wanted, TagsMark{});
  }
  // After a settled choice: stores the marks lit so far. {ok, earned, meta_unlocks, achieved_epic[, error]}.
  Json settle_mid_run_dao_marks(const Json& character, TagsMark tags);
  Json settle_mid_run_dao_marks(const Json& character) { return settle_mid_run_dao_marks(character, TagsMark{}); }
  // Once per app version of the build: what archived lives newly earn, or {}.
  Json settle_dao_mark_compensation();
  Json settle_dao_mark_compensation(std::string_view app_version);
  // The core: judges a life on a copy of the profile and returns
  // {profile, earned, run_earned, achieved_epic, meta_unlocks,
  //  reincarnation_sand_earned, fulfillment_tier}. Writes nothing.
  Json settle_dao_marks(Json profile, const Json& character, const Json& ending, std::int64_t completed_at,
                        std::int64_t event_count = 0, bool grant_sand = false, bool mid_run_only = false,
                        bool compensation = false);
  // The same for a profile object whose Dao marks are given apart, as the
  // normaliser leaves them (the profile's own entry is then not read).
  // `life`, when given, is a copy of the character the judge reads in place
  // (the profile's counters lent to it), left as it was; `judged`, when
  // given, is the judge's answer already had for this very life and profile.
  // `added`, when given, receives the ids of the marks lit into the profile.
  // `progression_normal`: the profile's progression and unlock flags are the
  // normaliser's own for these very marks (the store's written copy), so
  // while no mark is lit they stand as they are.
  Json settle_normalized_dao_marks(Json profile, Json dao_marks, const Json& character, const Json& ending,
                                   std::int64_t completed_at, std::int64_t event_count, bool grant_sand,
                                   bool mid_run_only, bool compensation, Json* life = nullptr, Json* judged = nullptr,
                                   std::vector<std::string>* added = nullptr, bool progression_normal = false);
  // Lights the star-field mark of the faction: {profile, earned, meta_unlocks}. Writes nothing.
  Json settle_past_lives_star_marks(const Json& profile, std::string_view star_faction, const Json& character,
                                    const Json& ending, std::int64_t completed_at);
  // The same, null when no mark is lit (the profile is then not copied).
  Json settle_star_mark(const Json& profile, std::string_view star_faction, const Json& character, const Json& ending,
                        std::int64_t completed_at);
  // Records only, ids trimmed, the first entry of an id wins; deep copies.
  static Json merge_dao_mark_entries(const Json& existing, const Json& newly_earned);
  // Toasts of the milestones passed between two progress values.
  static Json meta_unlock_entries(std::int64_t old_progress, std::int64_t new_progress, std::int64_t unlocked_at,
                                  const std::vector<std::string>& latched_keys);
  // A catalogue row lit without a life (a grant, the developer console), as the profile stores it.
  static Json granted_mark_entry(const Json& row, const std::string& id, std::int64_t lit_at,
                                 std::string_view ending_title);
  // Whether the reward id is reached (the reward list is always empty).
  bool has_dao_mark_reward(std::string_view reward_id);
  // After a settlement's save of the profile whose passed-over rows were read
  // last, with `lit_now` lit into it: the saved profile passes over the same
  // rows and those of the marks lit now, without its marks read again.
  void marks_settled_into_held(const std::vector<std::string>& lit_now);
  // The held profile is about to be settled, its marks given as they stand:
  // the next reading of passed-over rows (the settlement's) takes the rows
  // read for it, unless its marks are not as many.
  void settling_held_marks(const std::shared_ptr<const Json>& held);
  // Developer console: every mark, the sand and the archived settlements cleared.
  bool clear_dao_marks();
  // Developer console: every catalogue mark lit, the balance kept.
  bool unlock_all_dao_marks();

 private:
  // Whether a mark the profile already holds is revealed again as an epic one.
  bool _lit_mark_stays_epic(const std::string& id, const Json& mark) const;
  // The judge's rows a mid-run settlement need not judge for this held
  // profile: marks it holds that are never revealed again. None while its
  // marks are not the normaliser's own.
  std::span<const unsigned char> _mid_run_passed_over(const std::shared_ptr<const Json>& held, const Json& nodes);
  // The rows kept were read with the judge and catalogue in use now.
  bool _passed_over_current() const;
  // The same for a profile's lit marks `nodes`, whatever profile holds them.
  std::span<const unsigned char> _passed_over_rows(const Json& nodes);
  // The lit marks not read yet noted as read: the ids whose rows are passed over.
  std::vector<std::string> _read_lit_marks(const std::vector<std::string_view>& unread);
  // The rows of these marks passed over as well.
  void _pass_over_too(const std::vector<std::string>& ids);
  // The marks of a judgement lit into the profile `p`, its marks given apart
  // in `dao`, and the progression that follows (the unlock flags are the
  // caller's): what both settlements share. The lit marks met again are
  // gathered only when `epic_wanted`.
  struct MarksLit {
    Json earned = Json::array();
    Json achieved_epic = Json::array();
    Json meta_unlocks;
    bool progression_stands = false;
  };
  MarksLit _light_marks(Json& p, Json dao, const Json& marks, const Json& character, const Json& ending,
                        std::int64_t completed_at, std::vector<std::string>* added_ids, bool progression_normal,
                        bool epic_wanted);
  // One lit mark as the profile and the archive store it.
  Json _dao_mark_entry(const Json& mark, std::int64_t completed_at, const Json& ending,
                       const Json& character = Json::object()) const;
  // The lit count and points to the boards, then the achievements.
  void _report_settled_marks(const Json& profile);
  const DaoMarkCatalogView* _catalog() const;
  const DaoMarkJudge* _judge() const;
  SavePlatformView* _platform() const;

  SaveManager& _saves;
  // What _mid_run_passed_over answered, and for which profile, lit count,
  // judge and catalogue: the profile changes only when a save lands.
  struct PassedOver {
    bool built = false;
    std::weak_ptr<const Json> profile;
    std::size_t lit = 0;
    // The lit marks' ids: a later profile that holds them all (the next
    // life's, or one a mark just lit in) passes over their rows too, and
    // only its other marks are looked up.
    TextIdSet lit_ids;
    const DaoMarkJudge* judge = nullptr;
    const DaoMarkCatalogView* catalog = nullptr;
    std::vector<unsigned char> rows;
    // Set by settling_held_marks until the next reading.
    bool settling_held = false;
  } _passed_over;
  // What the judge kept of the last life it judged mid-run, and which judge
  // made it: the next answer judges again only what moved.
  std::unique_ptr<DaoMarkJudgeMemory> _judge_memory;
  const DaoMarkJudge* _memory_judge = nullptr;
  // The record and the tags mark the judge read last.
  struct TagsRead {
    const Json* character = nullptr;
    TagsMark mark;
  } _tags_read;
  // The store's copy whose counters the judge read last, its change number,
  // and where its lit marks (when they were its own) and counters were.
  struct CountersRead {
    const Json* profile = nullptr;
    std::uint64_t serial = 0;
    const Json* nodes = nullptr;
    const Json* counters = nullptr;
  } _counters_read;
};

}  // namespace xianlu
