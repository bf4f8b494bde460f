// Headless program: runs the game's core without a screen.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/content.h"
#include "services/services.h"

using namespace xianlu;

int main(int argc, char** argv) {
  std::filesystem::path exe_dir = std::filesystem::absolute(argv[0]).parent_path();
  ServicesConfig config = Services::default_config(exe_dir);
  for (int i = 1; i + 1 < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content") config.content_root = argv[++i];
    else if (a == "--data") config.data_dir = argv[++i];
  }
  Services services(config);
  std::printf("仙路 · 无界面模式\n内容目录: %s\n存档目录: %s\n",
              services.content_root().string().c_str(), services.data_dir().string().c_str());
  return 0;
}
