#include "headless.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/json.h"
#include "core/random.h"
#include "services/game_state.h"
#include "services/services.h"
#include "systems/character_generator.h"

namespace xianlu::app {

namespace {

void print_sheet(const GameState& state) {
  Json c = state.get_character_with_live_stats();
  std::printf("\n【%s】 %s · %s · %s\n", state.get_character_name().c_str(),
              state.get_gender() == "female" ? "女" : "男",
              json::get_string(c, "origin_tag").c_str(), json::get_string(c, "talent_tag").c_str());
  std::printf("年方 %lld 岁 · 境界：%s\n", static_cast<long long>(state.get_age()),
              state.get_realm_name().c_str());
  const Json* stats = json::find(c, "stats");
  for (std::string_view stat : GameState::STAT_NAMES) {
    long long v = stats ? static_cast<long long>(json::get_int(*stats, stat)) : 0;
    std::printf("  %s %lld\n", GameState::get_stat_display_name(stat).c_str(), v);
  }
  std::vector<std::string> tags = state.get_tags();
  if (!tags.empty()) {
    std::string line;
    for (const std::string& t : tags) line += (line.empty() ? "" : "、") + t;
    std::printf("标签：%s\n", line.c_str());
  }
  Json possessions = state.get_possessions();
  if (possessions.is_array() && !possessions.empty()) {
    std::string line;
    for (const Json& p : possessions)
      line += (line.empty() ? "" : "、") + GameState::get_possession_display_name(p);
    std::printf("随身之物：%s\n", line.c_str());
  }
}

void print_history(const GameState& state) {
  std::printf("\n历史:\n");
  const Json history = state.get_history_snapshot();
  if (history.empty()) std::printf("（此生尚未落笔）\n");
  for (const Json& entry : history) {
    std::int64_t age = json::get_int(entry, "age");
    std::string line = json::get_string(entry, "content");
    if (age > 0 && !json::get_bool(entry, "hide_year"))
      std::printf("%lld 岁  %s\n", static_cast<long long>(age), line.c_str());
    else
      std::printf("%s\n", line.c_str());
  }
}

void print_usage(const char* program) {
  std::printf(
      "用法: %s [选项]\n"
      "  --new-life        生成一段新的人生并打印\n"
      "  --seed N          随机种子（非负整数），同一种子生成同一人生\n"
      "  --json            以 JSON 打印角色记录\n"
      "  --content 目录    内容目录（含 assets/ 的文件夹）\n"
      "  --data 目录       存档目录\n"
      "  --help            显示本说明\n",
      program);
}

}  // namespace

int run_headless(int argc, char** argv, HeadlessOptions options) {
  std::filesystem::path exe_dir = std::filesystem::absolute(argv[0]).parent_path();
  ServicesConfig config = Services::default_config(exe_dir);
  bool new_life = options.new_life_by_default;
  bool seeded = false;
  std::uint64_t seed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--help") {
      print_usage(std::filesystem::path(argv[0]).filename().c_str());
      return 0;
    }
    if (a == "--content" && has_value) config.content_root = argv[++i];
    else if (a == "--data" && has_value) config.data_dir = argv[++i];
    else if (a == "--new-life") new_life = true;
    else if (a == "--json") options.print_json = true;
    else if (a == "--seed" && has_value) {
      std::string text = argv[++i];
      try {
        std::size_t used = 0;
        seed = std::stoull(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        seeded = true;
      } catch (const std::exception&) {
        std::fprintf(stderr, "--seed 需要一个非负整数: %s\n", text.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "未知参数: %s\n可用: --new-life --seed N --json --content 目录 --data 目录 --help\n",
                   a.c_str());
      return 2;
    }
  }
  config.headless = options.private_saves;
  Services services(config);
  std::printf("仙路 · 无界面模式\n内容目录: %s\n存档目录: %s\n",
              services.content_root().string().c_str(), services.data_dir().string().c_str());
  if (!new_life) return 0;

  if (seeded) seed_global_rng(seed);
  else global_rng().randomize();
  GameState& state = services.game_state();
  state.start_new_game(CharacterGenerator().generate());
  if (options.print_json)
    std::printf("\n角色:\n%s\n", state.get_character_with_live_stats().dump(2).c_str());
  else
    print_sheet(state);
  print_history(state);
  return 0;
}

}  // namespace xianlu::app
