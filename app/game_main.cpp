// The game: a window when a display is present; with --tty, or with no
// display, it plays a generated life in the terminal: each card with its
// options, the choice read from standard input (or made by the seed with
// --auto), the ending record at the end.
//
// Built twice: `xianlu-window` with the screens, and `xianlu` without Qt,
// which hands a start that wants a window to `xianlu-window` (the same
// process, the same arguments), so the terminal game loads no Qt library.
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/log.h"
#include "core/log_session.h"
#include "headless.h"
#include "headless_options.h"
#include "endings/ending_text_variants.h"
#include "ui_rules/kit/window_shape_rules.h"
#ifdef XIANLU_HAS_UI
#include <QtQml/qqmlextensionplugin.h>

#include "shell/app_window.h"
Q_IMPORT_QML_PLUGIN(XianluPlugin)
#endif

int main(int argc, char** argv) {
  xianlu::app::reserve_heap();
  // A crash leaves its line in the session's log.
  xianlu::log_fatal_signals();
  xianlu::app::open_content_image(argv[0]);
  std::vector<char*> args;
  bool tty = false;
  bool help = false;
  bool verbose = false;
  const char* window_shape = "";
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--tty") == 0) tty = true;
    else if (i > 0 && std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) window_shape = argv[++i];
    else {
      help = help || (i > 0 && std::strcmp(argv[i], "--help") == 0);
      verbose = verbose || (i > 0 && std::strcmp(argv[i], "--verbose") == 0);
      args.push_back(argv[i]);
    }
  }
  args.push_back(nullptr);
  const int count = static_cast<int>(args.size()) - 1;
  bool has_window = false;
#if defined(XIANLU_HAS_UI) || defined(XIANLU_WINDOW_PROGRAM)
  has_window = true;
  if (xianlu::WindowShapeRules::read(window_shape).kind == xianlu::WindowShapeRules::Kind::unknown) {
    std::fprintf(stderr, "%s：%s\n", xianlu::WindowShapeRules::USAGE, window_shape);
    return 2;
  }
  // The help is the terminal's to print, display or not.
  if (!tty && !help && xianlu::app::display_available()) {
#ifdef XIANLU_HAS_UI
    if (const std::optional<int> refused = xianlu::app::check_window_start(count, args.data())) return *refused;
    // The window's log lines go to the session's log, as the terminal's do.
    xianlu::set_log_echo(verbose);
    xianlu::WindowOptions options;
    options.window_shape = QString::fromUtf8(window_shape);
    xianlu::app::end_process(xianlu::run_window(count, args.data(), options));
#else
    (void)verbose;
    return xianlu::app::open_window_program(XIANLU_WINDOW_PROGRAM, argv);
#endif
  }
#else
  (void)tty;
  (void)help;
  (void)verbose;
  (void)window_shape;
#endif
  // The game counts as running with a display, even in the terminal: its
  // endings rotate their wordings from life to life.
  xianlu::EndingTextVariants::set_display_available(true);
  xianlu::app::end_process(xianlu::app::run_headless(
      count, args.data(),
      {.new_life_by_default = true, .play_by_default = true, .print_json = false, .has_window = has_window}));
}
