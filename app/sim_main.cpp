// Headless program: runs the game's core without a screen.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <string>

#include "core/content.h"
#include "core/json.h"
#include "core/random.h"
#include "services/game_state.h"
#include "services/services.h"
#include "systems/character_generator.h"

using namespace xianlu;

int main(int argc, char** argv) {
  std::filesystem::path exe_dir = std::filesystem::absolute(argv[0]).parent_path();
  ServicesConfig config = Services::default_config(exe_dir);
  bool new_life = false;
  bool seeded = false;
  std::uint64_t seed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--content" && has_value) config.content_root = argv[++i];
    else if (a == "--data" && has_value) config.data_dir = argv[++i];
    else if (a == "--new-life") new_life = true;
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
    }
  }
  Services services(config);
  std::printf("仙路 · 无界面模式\n内容目录: %s\n存档目录: %s\n",
              services.content_root().string().c_str(), services.data_dir().string().c_str());
  if (!new_life) return 0;

  if (seeded) seed_global_rng(seed);
  else global_rng().randomize();
  GameState& state = services.game_state();
  state.start_new_game(CharacterGenerator().generate());
  Json record = state.get_character_with_live_stats();
  std::printf("\n角色:\n%s\n", record.dump(2).c_str());
  std::printf("\n历史:\n");
  for (const Json& entry : state.get_history_snapshot()) {
    std::int64_t age = json::get_int(entry, "age");
    std::string line = json::get_string(entry, "content");
    if (age > 0 && !json::get_bool(entry, "hide_year")) std::printf("第 %lld 年  %s\n", static_cast<long long>(age), line.c_str());
    else std::printf("%s\n", line.c_str());
  }
  return 0;
}
