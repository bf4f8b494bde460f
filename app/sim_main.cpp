// Headless simulator: the core without a screen; --new-life starts a
// generated life and prints its record.
#include "headless.h"

int main(int argc, char** argv) {
  return xianlu::app::run_headless(argc, argv, {.new_life_by_default = false, .print_json = true, .private_saves = true});
}
