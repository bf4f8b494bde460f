#pragma once
// What the player is told of a progress file that could not be written or
// was set aside as `.damaged-<time>`, in a player's words (the detail goes to
// the log): the save manager's writer and stores leave the sentences here and
// the window takes them, oldest first. A file that keeps failing is told
// once, until a write of it works again. Process-wide: one game, one window.

#include <filesystem>
#include <string>
#include <vector>

namespace xianlu::PlayerNotices {

// A write of `target` (a file of `kind`: "run_save", "profile",
// "ending_archive" or "other") failed; `cause` says why in a player's words.
void write_failed(const std::filesystem::path& target, const std::string& kind, const char* cause);
// A write of `target` worked: a later failure is told again.
void write_worked(const std::filesystem::path& target);
// A file of `kind` the game will not read was kept aside as `backup`;
// `other_version`: another version's file, not a damaged one.
void set_aside(const std::string& kind, const std::string& backup, bool other_version);
// Why a file could not be opened for writing (its errno), in a player's words.
const char* open_failure_cause(int open_errno);

// The sentences told since the last call, oldest first.
std::vector<std::string> take();

}  // namespace xianlu::PlayerNotices
