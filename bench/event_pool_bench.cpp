// Event pools: reading and routing the realm files, and one full eligibility
// pass (every lane pool, the talent lists and the assist openings) as the
// scheduler makes it many times a life. Run on the shipped content, so that
// content growth shows its cost, and on pools filled to every cap.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/log.h"
#include "event/event_pool.h"
#include "numeric/numeric_contract.h"

namespace {

using namespace xianlu;
namespace fs = std::filesystem;

// A cultivator mid-life: a handful of tags, a few hundred events behind.
class BenchRun final : public EventRunView {
 public:
  // Ids 0, 3, 6 up to 297, a hundred in all, in the form CappedContent writes. There they fall in
  // the youth stage, where every fifth event carries an ".open" suffix, so the 20 multiples of 15
  // match nothing and 80 ids do.
  BenchRun() {
    for (int i = 0; i < 300; i += 3) all.insert("event:v19.bench." + std::to_string(i));
    latest = all;
  }
  // These tags decide which of CappedContent's gates this run meets. Changing them shifts the
  // "offered" count and the work of a pass, so timings before and after would not compare.
  std::vector<std::string> get_tags() const override {
    return {"剑修", "外门弟子", "坎离相谐", "根基稳固", "宗门弟子", "丹心", "tag_3", "tag_7", "tag_11", "tag_19"};
  }
  std::string get_talent_id() const override { return "shuanglinggen"; }
  std::string get_gender() const override { return "female"; }
  std::string get_origin_id() const override { return "rural"; }
  int get_realm_index() const override { return 2; }
  std::int64_t get_age() const override { return 120; }
  bool is_dao_initiated() const override { return true; }
  // Every stat but cultivation reads 30.
  std::int64_t get_stat(std::string_view stat) const override { return stat == "cultivation" ? 420 : 30; }
  bool is_demon_path_active() const override { return false; }
  const IdSet& get_recent_run_event_ids() const override { return all; }
  const IdSet& get_recent_run_new_ids() const override { return latest; }
  const IdSet& get_recent_run_old_ids() const override { return earlier; }

  // The getters return references to these sets, so the run has to outlive their users. `latest`
  // equals `all`, and `earlier` stays empty.
  IdSet all, latest, earlier;
};

// Multiples of 4 below 600, 150 ids. On the capped pools the 30 multiples of 20 meet an ".open"
// suffix and match nothing, which leaves 120 events already played.
PlayedIds bench_played() {
  PlayedIds played;
  for (int i = 0; i < 600; i += 4) played.add("event:v19.bench." + std::to_string(i));
  return played;
}

// Points the content root at `root` for one benchmark and forgets every
// cache on the way in and out.
class ContentScope {
 public:
  // The root changes first and the caches are dropped after it, so the next pool reads from the
  // new root. Without the resets a benchmark could be served the content of the one before it.
  explicit ContentScope(const fs::path& root) : _old(ContentDir::root()) {
    ContentDir::set_root(root);
    EventPool::reset_for_tests();
    NumericModel::reset_for_tests();
  }
  // Puts back the root that was in force on entry. This body runs before `_quiet` is destroyed, so
  // the log capture still covers the resets.
  ~ContentScope() {
    ContentDir::set_root(_old);
    EventPool::reset_for_tests();
    NumericModel::reset_for_tests();
  }

 private:
  fs::path _old;
  LogCapture _quiet;  // missing content files are expected while content is written
};

// Realm files filled past every cap, with the gates content really uses.
class CappedContent {
 public:
  // The random number in the folder's name keeps two benchmark processes from writing over each
  // other's files.
  CappedContent() {
    std::random_device rd;
    _dir = fs::temp_directory_path() / ("xianlu_bench_pools_" + std::to_string(rd()));
    fs::create_directories(_dir / "assets/data/v19");
    // Each stage with its lanes, the empty string being an event without a named lane. There are
    // 52 pairs, and at 260 events each the file holds 13520.
    const std::vector<std::pair<const char*, std::vector<const char*>>> stages = {
        {"youth", {"", "mortal_growth", "origin_beat", "herb", "incense"}},
        {"mid", {"", "origin_beat", "exile_doom", "demon_trial"}},
        {"old", {"", "late_life_transition", "late_life_dao"}},
        {"qi", {"", "sect", "sect_open", "found_open", "found_mid", "beast", "herb", "incense", "demon_trial"}},
        {"foundation", {"", "sect_role", "abode", "spouse", "clan", "rural", "core_open", "beast", "gearing_skill"}},
        {"golden_core", {"", "elder", "domain", "doom", "nascent_open", "spouse_echo", "sect", "beast"}},
        {"nascent_soul", {"", "boundary", "kalpa", "doom", "spirit_open", "sect_war", "beast"}},
        {"spirit_transformation", {"", "farewell", "tribulation_wave", "omen", "doom", "sect", "beast"}},
    };
    Json events = Json::array();
    int n = 0;
    for (const auto& [stage, lanes] : stages) {
      // i restarts with each stage and drives the lanes and gates; n runs on across stages and
      // keeps the ids unique. Youth has 5 lanes, so it takes n from 0 to 1299 and mid begins at
      // 1300.
      for (int i = 0; i < 260 * static_cast<int>(lanes.size()); ++i, ++n) {
        Json e = {{"id", "event:v19.bench." + std::to_string(n) + (i % 5 == 0 ? ".open" : "")},
                  {"stage", stage},
                  {"lane", lanes[i % lanes.size()]},
                  {"mode", "choice"},
                  {"title", "题"},
                  {"text", "正文正文正文正文正文正文正文正文"},
                  {"choices", Json::array({{{"text", "甲"}, {"effects", Json::array({{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}}})}},
                                           {{"text", "乙"}, {"rate", 0.5}}})}};
        // The differing moduli make the gates overlap in many mixes. Event i = 14 gets an origin
        // (14 % 7 is 0), any_tags with tag_14 (14 % 6 is 2) and a least cultivation ratio (14 % 9
        // is 5). The three tag gates share the modulus 6, so an event has at most one of them.
        if (i % 7 == 0) e["origin"] = Json::array({"rural", "hanmen"});
        // BenchRun holds tag_3, tag_7, tag_11 and tag_19, so only some of these match: i = 7 asks
        // for tag_7, which it has, and i = 13 for tag_13, which it lacks.
        if (i % 6 == 1) e["requires_tags"] = Json::array({"tag_" + std::to_string(i % 23)});
        if (i % 6 == 2) e["any_tags"] = Json::array({"剑修", "tag_" + std::to_string(i % 29)});
        if (i % 6 == 3) e["exclude_tags"] = Json::array({"魔道中人"});
        if (i % 9 == 4) e["max_cultivation_ratio"] = 0.6;
        if (i % 9 == 5) e["min_cultivation_ratio"] = 0.2;
        if (i % 11 == 6) e["min_sect_tier"] = "blue";
        if (i % 13 == 7) e["requires_talent_id"] = Json::array({"shuanglinggen", "tianlinggen"});
        if (i % 10 == 8) e["arc_order"] = i % 17;
        events.push_back(std::move(e));
      }
    }
    // One file holds them all: the stage, not the file, routes an event.
    std::ofstream(_dir / "assets/data/v19/events_qi.json") << Json{{"events", events}}.dump();
    Json talent = Json::array();
    // Even the key is chosen by i: i = 3 gives a qi event with talent_type "dual", i = 4 a
    // foundation event with min_talent_rank "blue". Both values are the ones full_pass hands to
    // begin_run.
    for (int i = 0; i < 120; ++i)
      talent.push_back({{"id", "event:v19.talent.bench." + std::to_string(i)},
                        {"stage", i % 2 ? "qi" : "foundation"},
                        {i % 3 ? "min_talent_rank" : "talent_type", i % 3 ? "blue" : "dual"}});
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // pool can read it.
    std::ofstream(_dir / "assets/data/v19/events_talent.json") << Json{{"events", talent}}.dump();
  }
  ~CappedContent() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  const fs::path& root() const { return _dir; }

 private:
  fs::path _dir;
};

// Built on the first call and kept until the process exits, so repeated runs of the capped
// benchmarks share one set of files, and a run filtered to the shipped ones writes none.
const CappedContent& capped_content() {
  static const CappedContent content;
  return content;
}

// Counts entries pool by pool, so an event routed to two pools counts twice. Mortal events are
// added by stage from their own table.
std::size_t pool_total(const EventPool& pool) {
  std::size_t n = 0;
  for (const std::string& name : EventPool::pool_names()) n += pool.pool(name).size();
  for (const auto& [stage, events] : pool.mortal_by_stage().items()) n += events.size();
  return n;
}

// What the scheduler asks of the pools in one beat, over every pool at once.
std::size_t eligibility_pass(const EventPool& pool, const PlayedIds& played) {
  // The sum gives the pass a result to report and to compare between runs. The line opening picked
  // below is not part of it; DoNotOptimize keeps that call from being dropped.
  std::size_t offered = 0;
  for (const std::string& name : EventPool::pool_names())
    offered += pool.unplayed_events(pool.pool(name), played, "rural", "purple", true).size();
  for (const auto& [stage, events] : pool.mortal_by_stage().items())
    offered += pool.unplayed_events(events, played, "rural").size();
  offered += pool.talent_events_unplayed(played, "rural").size();
  for (const char* target : {"foundation", "golden_core", "nascent_soul", "spirit_transformation"})
    offered += pool.available_opens(target, Json::array({"dan"}), 30, 0.4, "rural", played, "purple").size();
  offered += pool.available_beast(2, played, "rural").size();
  benchmark::DoNotOptimize(pool.pick_fd_line_opening(pool.pool("fd_abode"), played, "rural"));
  return offered;
}

// The reset, the pool's construction and destruction, and the count all fall inside the timed
// loop.
void load_cold(benchmark::State& state, const fs::path& root) {
  ContentScope scope(root);
  std::size_t events = 0;
  for (auto _ : state) {
    EventPool::reset_for_tests();  // every round reads and parses the files again
    EventPool pool;
    pool.initialize();
    events = pool_total(pool);
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
}

void load_warm(benchmark::State& state, const fs::path& root) {
  // The scope has just emptied the caches, so one pool is initialized and discarded before timing;
  // otherwise the first round would pay for reading the files.
  ContentScope scope(root);
  { EventPool first; first.initialize(); }
  for (auto _ : state) {
    EventPool pool;  // takes the content routed once for the process
    pool.initialize();
    benchmark::DoNotOptimize(pool.loaded());
  }
}

void full_pass(benchmark::State& state, const fs::path& root) {
  ContentScope scope(root);
  // Declared before the pool that is given its address, so it is destroyed after it.
  BenchRun run;
  EventPool pool(&run);
  pool.initialize();
  pool.begin_run("blue", "dual");
  const PlayedIds played = bench_played();
  std::size_t offered = 0;
  // The pool and the played ids stay the same from round to round, so each pass repeats the same
  // work and the last sum stands for all.
  for (auto _ : state) offered = eligibility_pass(pool, played);
  state.counters["events"] = static_cast<double>(pool_total(pool));
  state.counters["offered"] = static_cast<double>(offered);
  // Makes the reported rate pool entries per second. An entry counts once per pass, though the
  // talent, opening and beast queries add work beyond the pools.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pool_total(pool)));
}

void BM_LoadShippedRealmFiles(benchmark::State& state) { load_cold(state, XIANLU_SOURCE_DIR); }
BENCHMARK(BM_LoadShippedRealmFiles)->Unit(benchmark::kMillisecond);

void BM_InitializeShippedWarmCache(benchmark::State& state) { load_warm(state, XIANLU_SOURCE_DIR); }
BENCHMARK(BM_InitializeShippedWarmCache)->Unit(benchmark::kMillisecond);

void BM_EligibilityPassShipped(benchmark::State& state) { full_pass(state, XIANLU_SOURCE_DIR); }
BENCHMARK(BM_EligibilityPassShipped)->Unit(benchmark::kMicrosecond);

// The argument is evaluated before load_cold starts its loop, so writing the capped files on first
// use is not timed.
void BM_LoadCappedRealmFiles(benchmark::State& state) { load_cold(state, capped_content().root()); }
BENCHMARK(BM_LoadCappedRealmFiles)->Unit(benchmark::kMillisecond);

void BM_EligibilityPassAtCaps(benchmark::State& state) { full_pass(state, capped_content().root()); }
BENCHMARK(BM_EligibilityPassAtCaps)->Unit(benchmark::kMicrosecond);

}  // namespace
