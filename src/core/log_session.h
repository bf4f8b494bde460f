#pragma once
// The session's log file as the game keeps it: the last session's log stays
// beside the new one, and a crash leaves one line in it.

namespace xianlu {

// Where the last session's log is kept, relative to the per-user data folder.
inline constexpr const char* LOG_PREVIOUS_FILE_PATH = "logs/xianlu.prev.log";
// From now on a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes one
// line to the open log before the signal takes its former course.
void log_fatal_signals();

}  // namespace xianlu
