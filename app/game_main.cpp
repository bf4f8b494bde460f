// The game. Until its screens exist it starts a generated life headless and
// prints the character and its history.
#include "headless.h"

int main(int argc, char** argv) {
  return xianlu::app::run_headless(argc, argv, {.new_life_by_default = true, .print_json = false});
}
