// Progress files with many keys, as a damaged or hostile file can hold: the
// parse of one wide object, and a start that reads a run save or a profile
// with that many extra keys, from 12,500 to 200,000 keys. Each should grow
// in step with the key count (the reported complexity is linear).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/content.h"
#include "core/log.h"
#include "store/save_manager.h"

namespace {

using namespace xianlu;
namespace fs = std::filesystem;

std::string wide_object_text(std::int64_t keys, std::string_view head) {
  std::string text = "{";
  text += head;
  for (std::int64_t i = 0; i < keys; ++i) {
    if (i > 0 || !head.empty()) text += ',';
    text += "\"extra_key_" + std::to_string(i) + "\":" + std::to_string(i);
  }
  text += "}";
  return text;
}

struct BenchDir {
  BenchDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("xianlu_wide_bench_" + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void BM_ParseWideObject(benchmark::State& state) {
  const std::string text = wide_object_text(state.range(0), "");
  for (auto _ : state) benchmark::DoNotOptimize(parse_json_text(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWideObject)->RangeMultiplier(2)->Range(12500, 200000)->Unit(benchmark::kMillisecond)->Complexity();

// A start's reads of a run save: judged, then loaded.
void BM_StartWithWideRunSave(benchmark::State& state) {
  LogCapture quiet;
  BenchDir dir;
  const std::string head = "\"version\":" + std::to_string(SaveManager::SAVE_VERSION) +
                           ",\"run\":{\"phase\":\"main\",\"game_state\":{},\"flow\":{}}";
  const std::string text = wide_object_text(state.range(0), head);
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir.path / SaveManager::RUN_SAVE_FILE) << text;
    state.ResumeTiming();
    SaveManager saves(dir.path);
    benchmark::DoNotOptimize(saves.has_save());
    benchmark::DoNotOptimize(saves.run_store().load_save_data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartWithWideRunSave)->RangeMultiplier(2)->Range(12500, 200000)->Unit(benchmark::kMillisecond)->Complexity();

// A start's first read of a profile, normalised and kept.
void BM_StartWithWideProfile(benchmark::State& state) {
  LogCapture quiet;
  BenchDir dir;
  const std::string text = wide_object_text(state.range(0), "\"version\":1");
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir.path / SaveManager::USER_PROFILE_FILE) << text;
    state.ResumeTiming();
    SaveManager saves(dir.path);
    benchmark::DoNotOptimize(saves.profile_store().get_user_profile_view());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartWithWideProfile)->RangeMultiplier(2)->Range(12500, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
