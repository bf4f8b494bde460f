#pragma once
// Read-only access to the shipped content. Paths are relative to the content
// root, the folder that holds `assets/` ("assets/data/v19/events_qi.json").

#include <filesystem>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

enum class ReadStatus { ok, missing, unreadable, empty, bad_json };

// "ok", "missing", "unreadable", "empty", "bad_json".
const char* read_status_name(ReadStatus s);

struct TextRead {
  ReadStatus status = ReadStatus::missing;
  std::string text;
  bool ok() const { return status == ReadStatus::ok; }
};

struct JsonRead {
  ReadStatus status = ReadStatus::missing;
  Json value;
  // For bad_json: what the parser said, and the byte where it stopped.
  std::string error;
  std::size_t error_byte = 0;
  bool ok() const { return status == ReadStatus::ok; }
};

// No file of ours nests anywhere near this deep; a deeper text is refused
// before parsing, since copies and dumps of the value recurse per level.
inline constexpr std::size_t MAX_JSON_DEPTH = 256;

// Reads any file by absolute path with the same statuses; "empty" means no
// bytes or only whitespace.
TextRead read_text_file(const std::filesystem::path& path);
JsonRead read_json_file(const std::filesystem::path& path);
// Parses text without throwing; discarded value on failure. Every JSON read
// of the game comes through here, so the depth bound holds everywhere.
JsonRead parse_json_text(std::string_view text);

class ContentDir {
 public:
  // The process-wide content root; set once at start-up, or by tests.
  static void set_root(const std::filesystem::path& root);
  static std::filesystem::path root();
  // Finds the root: $XIANLU_CONTENT_DIR, beside the executable, or the source tree.
  static std::filesystem::path discover(const std::filesystem::path& exe_dir = {});

  // Absolute path of a content path; empty when it tries to leave the root.
  static std::filesystem::path resolve(std::string_view rel);
  static bool exists(std::string_view rel);
  static TextRead read_text(std::string_view rel);
  static JsonRead read_json(std::string_view rel);
};

}  // namespace xianlu
