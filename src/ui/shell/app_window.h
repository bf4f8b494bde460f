#pragma once
// The game in a window: the services, the context, the shell and its screens.

#include <QString>

namespace xianlu {

struct WindowOptions {
  // When set, the program quits at the first frame drawn of this screen and
  // prints how long after process start that frame came (the start-up benchmark).
  QString quit_at_first_frame_of;
  // The window's shape (WindowShape: empty, "phone", "desktop" or WIDTHxHEIGHT).
  QString window_shape;
};

int run_window(int argc, char** argv, const WindowOptions& options = {});

}  // namespace xianlu
