// The hot lookups of NumericModel: key paths into the contract and the yearly
// cultivation formula, which the settlement asks for every turn.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/content.h"
#include "numeric/numeric_model.h"

namespace {

using namespace xianlu;
namespace fs = std::filesystem;

// A content root holding a contract with a few realistic sections, for the
// life of the process.
class BenchContract {
 public:
  // The random suffix gives each process its own folder, so two runs at once do not write over
  // each other's contract. The folders are made first because an ofstream creates a file but not
  // its parent directories.
  BenchContract() {
    std::random_device rd;
    _dir = fs::temp_directory_path() / ("xianlu_bench_" + std::to_string(rd()));
    fs::create_directories(_dir / "assets/data/v19");
    // The stream is a temporary: it closes at the end of this statement, so the whole contract is
    // on disk before anything can read it.
    std::ofstream(_dir / NumericModel::CONTRACT_PATH) << R"({
      "realms": [null, {"name": "炼气"}],
      "talent_cultivation_bonus": {"white": -0.25, "green": 0.0, "blue": 0.12},
      "fd_mechanics": {"burn": {"burn_lifespan": 25, "burn_rate_bonus": 0.25},
                       "pool_weights": {"sect_role": 0.4, "abode": 0.5}},
      "gc_mechanics": {"chain_milestones": [0.25, 0.45, 0.65, 0.85]},
      "breakthrough": {"options": [{"base_rate": 0.55}, {}, {}]},
      "fortune_fate_probability": {"base": 0.2}
    })";
  }
  ~BenchContract() {
    // With an error_code, a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  const fs::path& dir() const { return _dir; }

 private:
  fs::path _dir;
};

// Points the process at the bench contract for one benchmark and back at the
// previous content afterwards, so benchmarks that run later read their own.
class ContractScope {
 public:
  // The old root is taken in the initialiser, before set_root replaces it. The static contract is
  // built by the first scope and shared by later ones, so its files are written once per process.
  // The model is reset after the root changes, here and in the destructor.
  ContractScope() : _old(ContentDir::root()) {
    static BenchContract contract;
    ContentDir::set_root(contract.dir());
    NumericModel::reset_for_tests();
  }
  ~ContractScope() {
    ContentDir::set_root(_old);
    NumericModel::reset_for_tests();
  }
  // A copy would put the old root back a second time, when it is destroyed.
  ContractScope(const ContractScope&) = delete;
  ContractScope& operator=(const ContractScope&) = delete;

 private:
  fs::path _old;
};

class BenchSkills : public NumericModel::SkillPassiveView {
 public:
  // Builds a new object on each call, so that cost counts in the timing of a benchmark that
  // reaches it.
  Json get_active_skill_passive() const override {
    return Json{{"cultivation_mult", 0.25}, {"breakthrough_bonus", 0.05}, {"cultivation_scale", 1.1}};
  }
};

void BM_ContractPathHit(benchmark::State& state) {
  const ContractScope contract;
  // The contract holds 0.25 at this path, the same number as the second argument, so the returned
  // value does not show whether the path was found.
  for (auto _ : state)
    benchmark::DoNotOptimize(NumericModel::_contract_real({"fd_mechanics", "burn", "burn_rate_bonus"}, 0.25));
}
BENCHMARK(BM_ContractPathHit);

void BM_ContractPathMiss(benchmark::State& state) {
  const ContractScope contract;
  // The contract has no st_mechanics section, so the path already fails at its first key.
  for (auto _ : state)
    benchmark::DoNotOptimize(NumericModel::_contract_int({"st_mechanics", "terminal_cap"}, 2000));
}
BENCHMARK(BM_ContractPathMiss);

void BM_PoolWeight(benchmark::State& state) {
  const ContractScope contract;
  for (auto _ : state) benchmark::DoNotOptimize(NumericModel::get_fd_pool_weight("abode"));
}
BENCHMARK(BM_PoolWeight);

void BM_RealmName(benchmark::State& state) {
  const ContractScope contract;
  // Index 0 of realms is null, so 1 is the first entry with a name.
  for (auto _ : state) benchmark::DoNotOptimize(NumericModel::get_realm_name(1));
}
BENCHMARK(BM_RealmName);

void BM_CultivationPerYear(benchmark::State& state) {
  const ContractScope contract;
  for (auto _ : state) benchmark::DoNotOptimize(NumericModel::cultivation_per_year(3, "blue", ""));
}
BENCHMARK(BM_CultivationPerYear);

void BM_CultivationPerYearWithSkills(benchmark::State& state) {
  const ContractScope contract;
  BenchSkills skills;
  // The model is given the address of a local, so the view must be set back to nullptr before
  // skills goes out of scope. The arguments match BM_CultivationPerYear, which makes the
  // difference between the two timings the cost of the skill view.
  NumericModel::set_skill_passive_view(&skills);
  for (auto _ : state) benchmark::DoNotOptimize(NumericModel::cultivation_per_year(3, "blue", ""));
  NumericModel::set_skill_passive_view(nullptr);
}
BENCHMARK(BM_CultivationPerYearWithSkills);

void BM_FortuneProbability(benchmark::State& state) {
  const ContractScope contract;
  for (auto _ : state) benchmark::DoNotOptimize(NumericModel::get_fortune_probability(40, 3, 0.05));
}
BENCHMARK(BM_FortuneProbability);

}  // namespace
