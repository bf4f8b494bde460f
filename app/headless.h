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
  bool has_window = false;           // the game with screens: the help tells how the window is chosen
};

int run_headless(int argc, char** argv, HeadlessOptions options);

// Reads the content from the image the build wrote beside the program, where
// it is still true to the files (content_image.h); the text is parsed otherwise.
void open_content_image(const char* argv0);

// Sets room aside in the heap, on pages of 2 MiB where the system grants them,
// for what a start builds (the content's values above all): touching a small
// page at a time cost a start a third of its time in page faults. Call it
// first; with an allocator that hands a large block back to the system at
// once it does nothing.
void reserve_heap();

// Ends the process once a program's work is done and its files are written:
// the streams are flushed and the heap is left to the system instead of
// freed piece by piece (a sixth of a terminal life's work). Under the
// sanitizers the process ends normally, so their leak check still runs.
[[noreturn]] void end_process(int code);

}  // namespace xianlu::app
