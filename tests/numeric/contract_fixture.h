#pragma once
// A tuning contract for one test: written into a fresh content root (or
// absent), with the model's caches cleared on both ends.

#include <memory>
#include <optional>
#include <string>

#include "core/log.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu::test {

class ScopedContract {
 public:
  enum class Logs { kept, quiet };

  explicit ScopedContract(std::optional<std::string> text = std::nullopt, Logs logs = Logs::kept)
      : _quiet(logs == Logs::quiet ? std::make_unique<LogCapture>() : nullptr), _root(_dir.path()) {
    if (text) _dir.write(NumericModel::CONTRACT_PATH, *text);
    NumericModel::reset_for_tests();
  }
  ~ScopedContract() { NumericModel::reset_for_tests(); }

 private:
  std::unique_ptr<LogCapture> _quiet;
  TempDir _dir;
  ScopedContentRoot _root;
};

// The same with its log lines kept out of the output.
class QuietContract : public ScopedContract {
 public:
  explicit QuietContract(std::optional<std::string> text = std::nullopt)
      : ScopedContract(std::move(text), Logs::quiet) {}
};

}  // namespace xianlu::test
