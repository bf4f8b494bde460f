// Headless simulator: the core without a screen. --new-life starts a
// generated life and prints its record; --lives N plays a batch of lives with
// random choices and prints how they ended; --life tells one such life.
#include "headless.h"

int main(int argc, char** argv) {
  xianlu::app::open_content_image(argv[0]);
  xianlu::app::end_process(xianlu::app::run_headless(argc, argv, {.new_life_by_default = false, .print_json = true, .private_saves = true}));
}
