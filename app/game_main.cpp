// The game. Until its screens exist it plays a generated life in the
// terminal: each card with its options, the choice read from standard input
// (or made by the seed with --auto), the ending record at the end.
#include "headless.h"
#include "systems/ending_text_variants.h"

int main(int argc, char** argv) {
  // The game counts as running with a display, even in the terminal: its
  // endings rotate their wordings from life to life.
  xianlu::EndingTextVariants::set_display_available(true);
  return xianlu::app::run_headless(argc, argv, {.new_life_by_default = true, .play_by_default = true, .print_json = false});
}
