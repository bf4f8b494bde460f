#pragma once
// Content read ahead: files parsed on threads of their own while the game
// starts, so the first card waits for less. `ContentDir::read_json` takes
// them (content.cpp holds both).

#include <string>
#include <vector>

namespace xianlu {

// Reads and parses these content files (paths as `ContentDir::read_json`
// takes them, resolved against the root set now) on `threads` threads, in
// the order given. The first read_json of each takes its record, waiting for
// it or, when no thread has begun it, reading it itself; any later read reads
// the file anew. A read answers the same either way. Nothing when `threads` is 0.
void read_ahead(const std::vector<std::string>& rels, unsigned threads);

}  // namespace xianlu
