#pragma once
// DaoMarkEvaluatorJudge: DaoMarkEvaluator behind the two doors that judge a
// life's marks, the save facade's settlement (mid-run and at archiving) and
// the end of a life in GameState. Stateless but for the one judgement a
// thread keeps (DaoMarkEvaluator::evaluate_kept); Services registers one.

#include "core/json.h"
#include "hooks/archive_hooks.h"
#include "hooks/run_end_views.h"

namespace xianlu {

// The two doors' evaluate apart: the end of a life keeps its judgement, and
// the settlement (the archiving of that life) judges again against it.
namespace dao_mark_judge_doors {
class SettlementDoor : public DaoMarkJudge {
 public:
  Json evaluate(const Json& snapshot, const Json& ending) const final;
  Json evaluate_passing_over(const Json& snapshot, const Json& ending,
                             std::span<const unsigned char> passed_over) const final;
};
class LifeEndDoor : public DaoMarkEvaluatorView {
 public:
  Json evaluate(const Json& character, const Json& ending) const final;
};
}  // namespace dao_mark_judge_doors

class DaoMarkEvaluatorJudge : public dao_mark_judge_doors::SettlementDoor, public dao_mark_judge_doors::LifeEndDoor {
 public:
  Json evaluate_mid_run(const Json& snapshot) const override;
  Json evaluate_mid_run_in_place(const Json& character, const Json& profile_counters) const override;
  std::vector<unsigned char> mid_run_rows_of(const std::vector<std::string>& ids) const override;
  Json evaluate_mid_run_in_place(const Json& character, const Json& profile_counters,
                                 std::span<const unsigned char> passed_over) const override;
  std::unique_ptr<DaoMarkJudgeMemory> make_mid_run_memory() const override;
  Json evaluate_mid_run_remembered(const Json& character, const Json& profile_counters,
                                   std::span<const unsigned char> passed_over,
                                   DaoMarkJudgeMemory* memory) const override;
  const std::vector<std::string_view>* judge_mid_run_ids(const Json& character, const Json& profile_counters,
                                                         std::span<const unsigned char> passed_over,
                                                         DaoMarkJudgeMemory* memory) const override;
  Json mid_run_marks_judged(const Json& character, const Json& profile_counters,
                            std::span<const unsigned char> passed_over, DaoMarkJudgeMemory& memory) const override;
};

}  // namespace xianlu
