// Fuzz target: the tuning contract. Every getter of the numeric model with
// plain arguments is asked on the fuzzed contract (the list is generated
// from the headers at build time, so a new getter is fuzzed as well).

#include "core/content.h"
#include "core/random.h"
#include "fuzz_support.h"
#include "numeric/numeric_model.h"

using namespace xianlu;

namespace {

constexpr std::int64_t WHOLES[] = {0, 1, 3, 5, 40, -2};
constexpr double REALS[] = {0.0, 0.5, 1.0, 37.5};
constexpr std::string_view TEXTS[] = {"", "blue", "qi", "foundation", "golden_core", "red", "mortal"};

std::int64_t whole(int k) { return WHOLES[k % std::size(WHOLES)]; }
double real(int k) { return REALS[k % std::size(REALS)]; }
std::string_view text(int k) { return TEXTS[k % std::size(TEXTS)]; }
bool flag(int k) { return k % 2 == 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::filesystem::path root = fuzz::fresh_dir("tuning_contract");
  fuzz::write_bytes(root / NumericModel::CONTRACT_PATH, data, size);
  ContentDir::set_root(root);
  NumericModel::reset_for_tests();
  seed_global_rng(size);
  using namespace NumericModel;
  for (int k = 0; k < 6; ++k) {
#include "tuning_contract_calls.inc"
  }
  return 0;
}
