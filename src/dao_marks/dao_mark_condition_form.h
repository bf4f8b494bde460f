#pragma once
// The compiled form of a mark condition line, shared by the compiler of the
// condition notation and the evaluator that walks it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dao_marks/dao_mark_condition_readers.h"
#include "dao_marks/dao_mark_conditions.h"

namespace xianlu::DaoMarkEvaluator::condition_form {

enum class CondOp : std::uint8_t {
  And, Or, Not, HasTag, AnyWords, AnyList, EndingIn, EndingInList, EndingNot, BaseEndingInList,
  EndingFlag, Origin, Root, TerminalEvidence, Signal, ChainFlag, SourcesNotEmpty, ListNotEmpty,
  TextEquals, Predicate, Compare,
  // numeric terms of a sum
  Number, CountList, Realm, InnerDemon, RunCounter, ProfileCounter, Age, MartialStrength,
  IncenseLedger, ResolveLedger, HardAgeLimit, Named, Sum,
};

struct CondExpr {
  CondOp op = CondOp::Number;
  std::vector<CondExpr> kids;
  std::string text;
  std::string text2;
  std::vector<std::string> words;
  TagListView list{};
  std::int64_t number = 0;
  OriginRecogniser origin = nullptr;
  bool (*predicate)(const DaoMarkContext&) = nullptr;
};

// Compiles one line of the condition table; false with the fault otherwise.
bool compile_condition(std::string_view line, CondExpr& out, std::string& fault);

}  // namespace xianlu::DaoMarkEvaluator::condition_form
