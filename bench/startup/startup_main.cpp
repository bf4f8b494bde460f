// Start-up of the game's window: process start to the first frame drawn of a
// screen (the title by default), on the offscreen platform unless a display
// is named, with a throwaway data folder. Prints one line and exits.
//   xianlu-startup-bench [--screen scenes/start_screen] [--content DIR]
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/app_window.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  xianlu::WindowOptions options;
  options.quit_at_first_frame_of = QStringLiteral("scenes/start_screen");
  std::vector<std::string> kept = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) options.quit_at_first_frame_of = argv[++i];
    else kept.push_back(argv[i]);
  }
  const auto data = std::filesystem::temp_directory_path() / ("xianlu_startup_" + std::to_string(::getpid()));
  kept.push_back("--data");
  kept.push_back(data.string());
  std::vector<char*> args;
  for (auto& a : kept) args.push_back(a.data());
  args.push_back(nullptr);
  const int rc = xianlu::run_window(static_cast<int>(kept.size()), args.data(), options);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  // As the game ends: the heap goes with the process, not freed piece by piece.
  std::fflush(nullptr);
  std::_Exit(rc);
}
