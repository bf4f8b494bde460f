#pragma once
// What the terminal front end and the game check before anything starts: the
// options given, and the content the game cannot start without. A refused
// start prints one line and writes nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xianlu::app {

// The help; `has_window`: the game, which opens a window when it can.
void print_usage(const char* program, bool has_window);
// Prints `line` and the options' line on standard error; answers the exit code 2.
int refuse_option(const std::string& line);
// A whole number written with digits only (no sign, no space), or none.
std::optional<std::uint64_t> parse_whole_number(std::string_view text);
// False, with one line on standard error, when the content root lacks what
// the game cannot start without.
bool required_content_present(const std::filesystem::path& content_root);
// The window's start: its folders from the options, refused as the terminal
// refuses them. An exit code, or none when the window may open.
std::optional<int> check_window_start(int argc, char** argv);
// Whether a window can open: a display is present or a platform was named.
bool display_available();
// Runs the window program `name` from the game's own folder in this
// process's place, with the same arguments. Returns only when it could not,
// with one line on standard error and the exit code.
int open_window_program(const char* name, char** argv);

}  // namespace xianlu::app
