// The game: a window when a display is present; with --tty, or with no
// display, it plays a generated life in the terminal: each card with its
// options, the choice read from standard input (or made by the seed with
// --auto), the ending record at the end.
#include <cstdio>
#include <cstring>
#include <vector>

#include "headless.h"
#include "systems/ending_text_variants.h"
#ifdef XIANLU_HAS_UI
#include <QtQml/qqmlextensionplugin.h>

#include "shell/app_window.h"
#include "shell/window_size.h"
Q_IMPORT_QML_PLUGIN(XianluPlugin)
#endif

int main(int argc, char** argv) {
  std::vector<char*> args;
  bool tty = false;
  bool help = false;
  const char* window_shape = "";
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--tty") == 0) tty = true;
    else if (i > 0 && std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) window_shape = argv[++i];
    else {
      help = help || (i > 0 && std::strcmp(argv[i], "--help") == 0);
      args.push_back(argv[i]);
    }
  }
  args.push_back(nullptr);
  const int count = static_cast<int>(args.size()) - 1;
#ifdef XIANLU_HAS_UI
  if (!xianlu::WindowShape::size_for(QString::fromUtf8(window_shape), {})) {
    std::fprintf(stderr, "%s：%s\n", xianlu::WindowShape::USAGE, window_shape);
    return 2;
  }
  // The options are printed in the terminal, with or without a display.
  if (!tty && !help && xianlu::display_available()) {
    xianlu::WindowOptions options;
    options.window_shape = QString::fromUtf8(window_shape);
    return xianlu::run_window(count, args.data(), options);
  }
#else
  (void)tty;
  (void)help;
  (void)window_shape;
#endif
  // The game counts as running with a display, even in the terminal: its
  // endings rotate their wordings from life to life.
  xianlu::EndingTextVariants::set_display_available(true);
  return xianlu::app::run_headless(count, args.data(), {.new_life_by_default = true, .play_by_default = true, .print_json = false, .window_option = true});
}
