#pragma once
// What archiving a life and settling its Dao marks need of modules that sit
// above the save facade or come later: the Dao-mark judge, the biography
// builder and the platform services. Each registers itself with the facade;
// while one is missing the facade gets "none" from it (no mark earned, no
// biography keys, no report sent).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

// What a mid-run judge kept of the snapshots it judged, so the next one
// judges again only what moved. Made by the judge and handed back to it.
class DaoMarkJudgeMemory {
 public:
  virtual ~DaoMarkJudgeMemory() = default;
  // Set by the caller before a judgement: the profile counters handed in are
  // those of the last judgement made with this memory, unchanged.
  bool counters_as_before = false;
  // The same for the snapshot's tags: the life that holds them says they
  // have not moved since the last judgement made with this memory.
  bool tags_as_before = false;
  // The same for the realm, who the life is and its records: the members the
  // judge reads but the tags, the stats, the age and the possessions.
  bool records_as_before = false;
  // The same for the possessions.
  bool possessions_as_before = false;
};

// Judges which Dao marks a character snapshot earns. Both answers are lists
// of earned marks in catalogue order: a copy of the catalogue row plus its
// `evidence`. The snapshot carries the profile's counters under
// `profile_counters`; the judge keeps and writes nothing (but in a memory
// its caller holds).
class DaoMarkJudge {
 public:
  virtual ~DaoMarkJudge() = default;
  // A finished life (the ending may be {}).
  virtual Json evaluate(const Json& snapshot, const Json& ending) const = 0;
  // The same without judging the rows `passed_over` flags (as mid_run_rows_of
  // gives them): marks already lit, whose answer would change nothing.
  virtual Json evaluate_passing_over(const Json& snapshot, const Json& ending,
                                     std::span<const unsigned char> passed_over) const {
    (void)passed_over;
    return evaluate(snapshot, ending);
  }
  // Only the marks a life can light before its end.
  virtual Json evaluate_mid_run(const Json& snapshot) const = 0;
  // The same for a character read in place, the profile's counters given
  // apart; a judge that reads only snapshots is handed one.
  virtual Json evaluate_mid_run_in_place(const Json& character, const Json& profile_counters) const {
    Json snapshot = character.is_object() ? character : Json::object();
    snapshot["profile_counters"] = profile_counters.is_object() ? profile_counters : Json::object();
    return evaluate_mid_run(snapshot);
  }
  // For the mid-run judge below: one flag per row of the judge's catalogue,
  // set for the rows of `ids`. A judge without rows answers none.
  virtual std::vector<unsigned char> mid_run_rows_of(const std::vector<std::string>& ids) const {
    (void)ids;
    return {};
  }
  // evaluate_mid_run_in_place without judging the rows `passed_over` flags
  // (marks already lit, whose answer would change nothing).
  virtual Json evaluate_mid_run_in_place(const Json& character, const Json& profile_counters,
                                         std::span<const unsigned char> passed_over) const {
    (void)passed_over;
    return evaluate_mid_run_in_place(character, profile_counters);
  }
  // A memory for the judge below; null for a judge that keeps none.
  virtual std::unique_ptr<DaoMarkJudgeMemory> make_mid_run_memory() const { return nullptr; }
  // The same answer as above, worked out from what `memory` (made by this
  // judge, or null) kept of the last snapshot judged with it.
  virtual Json evaluate_mid_run_remembered(const Json& character, const Json& profile_counters,
                                           std::span<const unsigned char> passed_over,
                                           DaoMarkJudgeMemory* memory) const {
    (void)memory;
    return evaluate_mid_run_in_place(character, profile_counters, passed_over);
  }
  // The same judgement made into `memory` without building its marks: their
  // ids in order (each its catalogue row's), standing until the memory judges
  // again, or null when this judge cannot answer so (the caller then asks the
  // one above). A caller that finds nothing new in the ids builds no mark.
  virtual const std::vector<std::string_view>* judge_mid_run_ids(const Json& character, const Json& profile_counters,
                                                                 std::span<const unsigned char> passed_over,
                                                                 DaoMarkJudgeMemory* memory) const {
    (void)character, (void)profile_counters, (void)passed_over, (void)memory;
    return nullptr;
  }
  // The marks of the judgement judge_mid_run_ids last made into `memory`, for
  // the same inputs. A judge that answers ids without building from its memory
  // still answers right here, by judging the inputs again.
  virtual Json mid_run_marks_judged(const Json& character, const Json& profile_counters,
                                    std::span<const unsigned char> passed_over, DaoMarkJudgeMemory& memory) const {
    return evaluate_mid_run_remembered(character, profile_counters, passed_over, &memory);
  }
};

// Writes the three texts of a finished life's biography.
class BiographyWriter {
 public:
  virtual ~BiographyWriter() = default;
  virtual std::string build(const Json& character, const Json& ending) const = 0;
  virtual std::string build_narrative(const Json& character, const Json& ending) const = 0;
  virtual std::string build_chronicle(const Json& character, const Json& ending) const = 0;
  // Both texts an archive entry keeps; a writer may share the work between them.
  virtual void build_texts(const Json& character, const Json& ending, std::string& narrative,
                           std::string& chronicle) const {
    narrative = build_narrative(character, ending);
    chronicle = build_chronicle(character, ending);
  }
};

// The platform services as the save facade reaches them: the boards, the
// achievements, the first-session flag, rewarded videos and the account.
class SavePlatformView {
 public:
  virtual ~SavePlatformView() = default;
  // The lit-mark count and total points to the Dao-mark boards.
  virtual void submit_daohen(std::int64_t lit_count, std::int64_t total_points) = 0;
  virtual void submit_ending_score(std::int64_t score) = 0;
  // The achievements catch up with the profile's marks.
  virtual void on_dao_marks_settled() = 0;
  virtual bool is_first_session() = 0;
  // Asks for a rewarded video; answers the platform's result record at once.
  virtual Json request_rewarded_ad(const std::string& placement, std::int64_t reward_amount) = 0;
  // The id of the signed-in account once sign-in and the compliance check
  // passed; "" while no account is verified.
  virtual std::string verified_account_id() = 0;
};

}  // namespace xianlu
