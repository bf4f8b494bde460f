// The game. Until its screens exist it starts a generated life headless and
// prints the character and its history.
#include "headless.h"
#include "systems/ending_text_variants.h"

int main(int argc, char** argv) {
  // The game counts as running with a display, even in the terminal: its
  // endings rotate their wordings from life to life.
  xianlu::EndingTextVariants::set_display_available(true);
  return xianlu::app::run_headless(argc, argv, {.new_life_by_default = true, .print_json = false});
}
