/*
 * Passes each judgement of a life's marks to the evaluator or to a memory the caller holds. At a
 * life's end, the close leaves its inputs and lit rows in thread-local state, and a settlement on
 * the same thread judges again just the rows whose inputs moved. Mid-run, the ids are asked for
 * first, and the marks are then built from the same memory.
 */
#include "dao_marks/dao_mark_evaluator_judge.h"

#include <typeinfo>

#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_mid_run_judge.h"

namespace xianlu {

namespace dao_mark_judge_doors {

// The first call on a thread also turns keeping on: until then a life's end is judged without
// being kept.
Json SettlementDoor::evaluate(const Json& snapshot, const Json& ending) const {
  return DaoMarkEvaluator::evaluate_again(snapshot, ending);
}

Json SettlementDoor::evaluate_passing_over(const Json& snapshot, const Json& ending,
                                           std::span<const unsigned char> passed_over) const {
  return DaoMarkEvaluator::evaluate_again(snapshot, ending, passed_over);
}

Json LifeEndDoor::evaluate(const Json& character, const Json& ending) const {
  return DaoMarkEvaluator::evaluate_kept(character, ending);
}

}  // namespace dao_mark_judge_doors

Json DaoMarkEvaluatorJudge::evaluate_mid_run(const Json& snapshot) const {
  return DaoMarkEvaluator::evaluate_mid_run(snapshot);
}

Json DaoMarkEvaluatorJudge::evaluate_mid_run_in_place(const Json& character, const Json& profile_counters) const {
  return DaoMarkEvaluator::evaluate_mid_run(character, profile_counters);
}

std::vector<unsigned char> DaoMarkEvaluatorJudge::mid_run_rows_of(const std::vector<std::string>& ids) const {
  return DaoMarkEvaluator::catalogue_rows_of(ids);
}

Json DaoMarkEvaluatorJudge::evaluate_mid_run_in_place(const Json& character, const Json& profile_counters,
                                                     std::span<const unsigned char> passed_over) const {
  return DaoMarkEvaluator::evaluate_mid_run(character, profile_counters, passed_over);
}

// A new memory holds every mid-run row as stale, so its first judgement looks at each one not
// passed over.
std::unique_ptr<DaoMarkJudgeMemory> DaoMarkEvaluatorJudge::make_mid_run_memory() const {
  return std::make_unique<DaoMarkMidRunJudge>();
}

Json DaoMarkEvaluatorJudge::evaluate_mid_run_remembered(const Json& character, const Json& profile_counters,
                                                        std::span<const unsigned char> passed_over,
                                                        DaoMarkJudgeMemory* memory) const {
  // A memory this judge made is of a final class: its type is compared, not searched for.
  if (memory && typeid(*memory) == typeid(DaoMarkMidRunJudge))
    return static_cast<DaoMarkMidRunJudge*>(memory)->evaluate(character, profile_counters, passed_over);
  return DaoMarkEvaluator::evaluate_mid_run(character, profile_counters, passed_over);
}

const std::vector<std::string_view>* DaoMarkEvaluatorJudge::judge_mid_run_ids(
    const Json& character, const Json& profile_counters, std::span<const unsigned char> passed_over,
    DaoMarkJudgeMemory* memory) const {
  // Null is tested first because typeid of a dereferenced null pointer throws.
  if (!memory || typeid(*memory) != typeid(DaoMarkMidRunJudge)) return nullptr;
  auto& judge = static_cast<DaoMarkMidRunJudge&>(*memory);
  // Flags go by catalogue place, and places past their end count as unset: with {0, 1}, row 1
  // waits unjudged while stale rows 0 and 2 are judged.
  judge.judge(character, profile_counters, passed_over);
  // The list belongs to the memory, and a later judgement may rewrite it.
  return &judge.answer_ids();
}

Json DaoMarkEvaluatorJudge::mid_run_marks_judged(const Json& character, const Json& profile_counters,
                                                std::span<const unsigned char> passed_over,
                                                DaoMarkJudgeMemory& memory) const {
  // The ids came from this memory's judgement of these inputs: its marks are built from it.
  if (typeid(memory) == typeid(DaoMarkMidRunJudge)) return static_cast<const DaoMarkMidRunJudge&>(memory).answer();
  // The qualified call reaches the base version; an unqualified one would recurse.
  return DaoMarkJudge::mid_run_marks_judged(character, profile_counters, passed_over, memory);
}

}  // namespace xianlu
