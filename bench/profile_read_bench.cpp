// The player profile on a realistic late profile (400 recent ids, 1,500 seen
// ids, 240 lit marks, a few hundred counters): a read served from memory (the
// view and the copy a caller may change), the small getters, the first load
// from disk, and a save.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/log.h"
#include "economy/sand_economy.h"
#include "store/save_manager.h"

namespace {

using namespace xianlu;
namespace fs = std::filesystem;

// The catalogue picks an axis with i % 5, so the divisor must stay equal to the number of names
// here.
constexpr const char* AXES[] = {"dao_heart", "obsession", "karma", "fame", "fate"};

std::string mark_id(int i) { return "bench_mark_" + std::to_string(i); }

// 240 marks, as the catalogue holds them.
class BenchCatalog : public DaoMarkCatalogView {
 public:
  BenchCatalog() {
    // Axes repeat every 5 marks and points run from 5 to 24: mark 27 gets AXES[2], karma, and 5 +
    // 7 = 12 points.
    for (int i = 0; i < 240; ++i)
      rows[mark_id(i)] = Json{{"id", mark_id(i)}, {"axis", AXES[i % 5]}, {"points", 5 + i % 20},
                              {"title", "道痕其" + std::to_string(i)}, {"summary", "此生留下的一道痕。"}};
  }
  // An unknown id gives an empty object, not null.
  Json get_node(const std::string& id) const override {
    const Json* row = json::find(rows, id);
    return row ? *row : Json::object();
  }
  std::vector<std::string> get_unlocked_rewards(std::int64_t) const override { return {}; }
  std::vector<std::string> lifespan_natural_endings() const override { return {"mortal_old_age"}; }
  Json rows = Json::object();
};

Json late_profile() {
  Json p = Json::object();
  Json seen = Json::array();
  for (int i = 0; i < 1500; ++i) seen.push_back("event:v19.qi.regular.bench_event_" + std::to_string(i));
  Json recent = Json::array();
  // The step of 3 spreads the 400 ids from 0 to 1197, below the 1500 seen ones, so every recent id
  // is also a seen id.
  for (int i = 0; i < 400; ++i) recent.push_back("event:v19.qi.regular.bench_event_" + std::to_string(i * 3));
  Json nodes = Json::object();
  // Uses the same mark_id range as BenchCatalog, so each lit mark has a row in the catalogue.
  for (int i = 0; i < 240; ++i)
    nodes[mark_id(i)] = Json{{"evidence", "终局：寿尽于山中"}, {"ending_type", "mortal_old_age"},
                             {"age", 80 + i}, {"earned_at_unix", 1798000000.0 + i}};
  Json counters = Json::object();
  for (int i = 0; i < 300; ++i) counters["beat_skin_last|event:v19.bench." + std::to_string(i)] = i % 3 + 1;
  p["seen_event_ids"] = seen;
  p["recent_run_event_ids"] = recent;
  p["recent_run_boundary"] = 200;
  p["dao_marks"] = Json{{"nodes", nodes}};
  p["meta_counters"] = counters;
  p["first_whispers_shown"] = Json::array({"whisper_qi", "whisper_foundation"});
  return p;
}

// A data folder holding the late profile, loaded once.
struct BenchProfile {
  // Members are built in declaration order, so dir must stay declared before sm, which is
  // constructed from it. The catalogue comes first and is destroyed last, so the pointer handed to
  // sm stays valid for the manager's whole life.
  BenchProfile() : dir(make_dir()), sm(dir) {
    sm.set_dao_mark_catalog(&catalog);
    // The path comes from sm, so the file can be written only once the manager exists, and it must
    // be there before the first read below. That read brings the profile into memory ahead of any
    // timed loop.
    std::ofstream(sm._user_profile_path()) << late_profile().dump();
    LogCapture quiet;
    sm.profile_store().get_user_profile();
  }
  ~BenchProfile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static fs::path make_dir() {
    std::random_device rd;
    fs::path d = fs::temp_directory_path() / ("xianlu_bench_" + std::to_string(rd()));
    fs::create_directories(d);
    return d;
  }
  BenchCatalog catalog;
  fs::path dir;
  SaveManager sm;
};

void BM_ProfileReadView(benchmark::State& state) {
  BenchProfile b;
  for (auto _ : state) {
    ProfileStore::View view = b.sm.profile_store().get_user_profile_view();
    // late_profile sets no fellow.lore counter, so this searches the 300 counters for an absent
    // key. The reference points into the view, which therefore has to live until the read is done.
    benchmark::DoNotOptimize(json::get_int(json::object_ref(*view, "meta_counters"), "fellow.lore"));
  }
}
BENCHMARK(BM_ProfileReadView);

void BM_ProfileReadCopy(benchmark::State& state) {
  BenchProfile b;
  // The returned copy is also destroyed within the iteration, so freeing it is part of the time.
  for (auto _ : state) benchmark::DoNotOptimize(b.sm.profile_store().get_user_profile());
}
BENCHMARK(BM_ProfileReadCopy)->Unit(benchmark::kMicrosecond);

void BM_ProfileSmallGetters(benchmark::State& state) {
  BenchProfile b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.sm.profile_store().is_first_whisper_shown("whisper_foundation"));
    benchmark::DoNotOptimize(b.sm.profile_store().get_visual_theme());
    benchmark::DoNotOptimize(b.sm.sand().has_claimed_about_sand());
  }
}
BENCHMARK(BM_ProfileSmallGetters);

// What every read cost before the profile stayed in memory.
void BM_ProfileLoadFromDisk(benchmark::State& state) {
  BenchProfile b;
  for (auto _ : state) {
    // BenchProfile has already loaded the profile; without this call the loop would time reads
    // from memory. Dropping the copy is itself timed.
    b.sm.profile_store().forget_loaded_copy();
    benchmark::DoNotOptimize(b.sm.profile_store().get_user_profile_view());
  }
}
BENCHMARK(BM_ProfileLoadFromDisk)->Unit(benchmark::kMillisecond);

void BM_ProfileSave(benchmark::State& state) {
  BenchProfile b;
  Json p = b.sm.profile_store().get_user_profile();
  std::int64_t n = 0;
  for (auto _ : state) {
    // The rising number makes every saved profile differ from the one before. The first pass adds
    // the key as counter 301; later passes only change its value, so the size stays nearly
    // constant.
    p["meta_counters"]["fellow.lore"] = ++n;
    benchmark::DoNotOptimize(b.sm.profile_store().save_user_profile(p));
  }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

}  // namespace
