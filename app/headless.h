#pragma once
// The headless front end shared by the game (until its screens exist) and
// the simulator: parse the options, start the services, optionally start a
// generated life and print it, or play it card by card to its ending.

namespace xianlu::app {

struct HeadlessOptions {
  bool new_life_by_default = false;  // the game starts a life; the simulator waits for --new-life
  bool play_by_default = false;      // the game plays the life card by card; the simulator waits for --play
  bool print_json = false;           // the simulator prints the raw record
  bool private_saves = false;        // the simulator keeps its progress files per process
  bool window_option = false;        // the game's --help names --window, which the game reads itself
};

int run_headless(int argc, char** argv, HeadlessOptions options);

}  // namespace xianlu::app
