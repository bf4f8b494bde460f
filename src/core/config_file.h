#pragma once
// ConfigFile: a small sectioned key-value file ("[section]" lines, then
// "key=value" lines whose values are JSON: true, 12, "text", [..]). Sections
// and keys keep their order; unknown ones survive a load and save.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class ConfigFile {
 public:
  enum class LoadStatus { ok, missing, unreadable, malformed };

  // Reads and parses a file; on any failure the contents stay empty.
  LoadStatus load(const std::filesystem::path& path, std::string* error = nullptr);
  // Parses text; false (and empty contents) when a line is not understood.
  bool parse(std::string_view text, std::string* error = nullptr);
  // The file text: one "[section]" block per section, one "key=value" line per key.
  std::string to_text() const;
  // Writes the text atomically (temporary file, checked write, rename).
  bool save(const std::filesystem::path& path, std::string* error = nullptr) const;

  bool has_section(std::string_view section) const;
  bool has_key(std::string_view section, std::string_view key) const;
  // The stored value, or `def` when the section or key is missing.
  Json get_value(std::string_view section, std::string_view key, const Json& def = Json()) const;
  // Sets a value, creating the section when needed.
  void set_value(const std::string& section, const std::string& key, const Json& value);
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;
  void clear();

 private:
  Json _sections = Json::object();  // section -> (key -> value)
};

}  // namespace xianlu
