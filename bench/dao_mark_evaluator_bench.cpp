// The Dao-mark judge on a late-life character (300 history entries, 60 tags,
// 20 possessions, run and profile counters set): the mid-run judge runs after
// every settled choice and must stay under half a millisecond a call, whole
// or as the judge that keeps what it read. The end-of-life judge, the
// progress and the panel's reveal are measured beside it.

#include <benchmark/benchmark.h>

#include <string>

#include "core/content.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_mid_run_judge.h"

namespace {

using namespace xianlu;

Json late_life() {
  ContentDir::set_root(XIANLU_SOURCE_DIR);
  Json history = Json::array();
  for (int i = 0; i < 300; ++i)
    history.push_back(Json{{"age", 16 + i}, {"content", "第" + std::to_string(i) + "年，你在洞府中闭关，偶有所得。"},
                           {"chips", Json::array({"修为 +12"})}});
  // Tags a long life gathers: story tags, root tags, some registered, some not.
  const char* story[] = {"散修", "凡骨生光", "人间灯火", "斩妖伏魔", "道统有人", "叩问剑心", "剑修", "补心痕", "静心破疑",
                         "旧债已清", "因果清算", "道心坚定", "看淡生死", "声名初起", "天命线索", "复国诱惑", "内门弟子",
                         "大战功勋", "镇宗", "一诺千金"};
  Json tags = Json::array();
  for (const char* t : story) tags.push_back(t);
  for (int i = 0; static_cast<int>(tags.size()) < 60; ++i) tags.push_back("旅途见闻" + std::to_string(i));
  Json possessions = Json::array();
  const char* rarities[] = {"white", "green", "blue", "purple", "orange", "red"};
  const char* types[] = {"skills", "talismans", "artifacts", "creatures"};
  for (int i = 0; i < 20; ++i)
    possessions.push_back(Json{{"id", "p" + std::to_string(i)}, {"name", "藏品" + std::to_string(i)},
                               {"content_type", types[i % 4]}, {"rarity", rarities[i % 6]}, {"base_combat", i % 7}});
  Json dao_counters = Json::object();
  for (const char* c : {"resolve.gain", "resolve.burn", "daofu.draw", "rural.return", "mystic.ganying", "xu.delay",
                        "ming.overflow", "single.dividend", "blackmarket.deal", "clan.edict"})
    dao_counters[c] = 3;
  Json profile_counters = Json::object();
  for (const char* c : {"random_all.starts", "fellow.lore", "single.watch", "xu.guandao", "xu.youji", "xu.delay.r1",
                        "single.dividend.金", "single.dividend.木"})
    profile_counters[c] = 4;
  return Json{{"name", "沈青舟"},
              {"origin_id", "hanmen"},
              {"origin_tag", "寒门子弟"},
              {"talent_id", "jianlinggen"},
              {"talent_root", Json::object()},
              {"realm", 4},
              {"age", 420},
              {"hard_limit_bonus", 12},
              {"stats", Json{{"inner_demon", 14}, {"fortune", 6}, {"combat_power", 88}}},
              {"tags", tags},
              {"history", history},
              {"possessions", possessions},
              {"dao_counters", dao_counters},
              {"profile_counters", profile_counters},
              {"resolve_ledger", Json{{"resolve", 4}}},
              {"chain_flags", Json::array({"clan_line"})},
              {"terminal_state", "inactive"}};
}

void BM_DaoMarkEvaluateMidRun(benchmark::State& state) {
  const Json character = late_life();
  DaoMarkEvaluator::evaluate_mid_run(character);  // tables compiled and content read once
  for (auto _ : state) benchmark::DoNotOptimize(DaoMarkEvaluator::evaluate_mid_run(character));
}
BENCHMARK(BM_DaoMarkEvaluateMidRun)->Unit(benchmark::kMicrosecond);

// The judge that keeps what it read, after answers as a life has them: every
// answer moves the age and the stats, every fifth a tag comes or goes.
void BM_DaoMarkKeptJudgeMidRun(benchmark::State& state) {
  Json character = late_life();
  const Json counters = character["profile_counters"];
  DaoMarkMidRunJudge judge;
  judge.evaluate(character, counters, {});
  std::int64_t answer = 0;
  for (auto _ : state) {
    ++answer;
    character["age"] = 420 + answer;
    character["stats"]["cultivation"] = answer;
    if (answer % 5 == 0) {
      Json& tags = character["tags"];
      if (answer % 10 == 0) tags.erase(tags.end() - 1);
      else tags.push_back("心魔辨源");
    }
    benchmark::DoNotOptimize(judge.evaluate(character, counters, {}));
  }
}
BENCHMARK(BM_DaoMarkKeptJudgeMidRun)->Unit(benchmark::kMicrosecond);

void BM_DaoMarkEvaluateAtTheEnd(benchmark::State& state) {
  const Json character = late_life();
  const Json ending{{"type", "nascent_lifespan_end"}, {"title", "元婴坐化"}};
  DaoMarkEvaluator::evaluate(character, ending);
  for (auto _ : state) benchmark::DoNotOptimize(DaoMarkEvaluator::evaluate(character, ending));
}
BENCHMARK(BM_DaoMarkEvaluateAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_DaoMarkPanel(benchmark::State& state) {
  const Json character = late_life();
  DaoMarkEvaluator::build_mark_reach_revealed(character, DaoMarkEvaluator::REACH_REVEAL_COUNT);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DaoMarkEvaluator::build_mark_progress(character));
    benchmark::DoNotOptimize(
        DaoMarkEvaluator::build_mark_reach_revealed(character, DaoMarkEvaluator::REACH_REVEAL_COUNT));
  }
}
BENCHMARK(BM_DaoMarkPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
