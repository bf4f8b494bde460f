/*
 * Holds settings as one JSON object of section objects and converts it to and from line-based
 * text. Loading reads the file whole and hands its text to the parser, which replaces everything
 * held before; saving renders the object and writes it out. The lookups and the setter work on
 * that same object in memory, so a change reaches the disk only when save is called. Comment lines
 * are skipped on reading and so are gone after a load and save.
 */
#include "core/config_file.h"

#include "core/content.h"
#include "core/files.h"
#include "core/text.h"

namespace xianlu {

namespace {

// Callers may pass null when they don't want the message.
void set_error(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// Refuses the characters that give a line its structure, since names are written without quoting
// or escaping.
bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '[' || c == ']' || c == '=' || c == '\n' || c == '\r') return false;
  return true;
}

}  // namespace

ConfigFile::LoadStatus ConfigFile::load(const std::filesystem::path& path, std::string* error) {
  clear();
  TextRead read = read_text_file(path);
  if (read.status == ReadStatus::missing) {
    set_error(error, "missing " + path.string());
    return LoadStatus::missing;
  }
  if (read.status == ReadStatus::unreadable) {
    set_error(error, "unreadable " + path.string());
    return LoadStatus::unreadable;
  }
  // An empty file is a valid file with no sections.
  if (!parse(read.text, error)) return LoadStatus::malformed;
  return LoadStatus::ok;
}

bool ConfigFile::parse(std::string_view input, std::string* error) {
  clear();
  // Filled apart from _sections and moved in only after the last line passes, so a bad line can't
  // leave half a file behind.
  Json parsed = Json::object();
  std::string current;
  bool in_section = false;
  int line_no = 0;
  for (const std::string& raw : text::split(input, "\n")) {
    ++line_no;
    std::string line = text::trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails the first test, so size() - 2 never wraps below zero; "[]" yields an
      // empty name, which valid_name refuses.
      if (line.back() != ']' || !valid_name(line.substr(1, line.size() - 2))) {
        set_error(error, "bad section line " + std::to_string(line_no));
        return false;
      }
      current = line.substr(1, line.size() - 2);
      in_section = true;
      // A section header that appears again adds to the earlier section; a repeated key takes its
      // last value.
      if (!parsed.contains(current)) parsed[current] = Json::object();
      continue;
    }
    // The first '=' splits the line, so a="x=y" gives key a and value "x=y".
    auto eq = line.find('=');
    if (!in_section || eq == std::string::npos) {
      set_error(error, "bad line " + std::to_string(line_no));
      return false;
    }
    std::string key = text::trim(line.substr(0, eq));
    std::string value_text = text::trim(line.substr(eq + 1));
    // An empty value, as in "key=", is not valid JSON and fails the whole parse.
    JsonRead value = parse_json_text(value_text);
    if (!valid_name(key) || !value.ok()) {
      set_error(error, "bad value on line " + std::to_string(line_no));
      return false;
    }
    parsed[current][key] = std::move(value.value);
  }
  _sections = std::move(parsed);
  return true;
}

std::string ConfigFile::to_text() const {
  std::string out;
  for (const auto& [section, keys] : _sections.items()) {
    if (!out.empty()) out += "\n";
    out += "[" + section + "]\n";
    // Compact dumps escape line breaks inside strings, keeping each value on the single line parse
    // expects; invalid UTF-8 is replaced instead of throwing.
    for (const auto& [key, value] : keys.items())
      out += key + "=" + value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  return out;
}

bool ConfigFile::save(const std::filesystem::path& path, std::string* error) const {
  return files::write_atomic(path, to_text(), error);
}

bool ConfigFile::has_section(std::string_view section) const {
  return json::find(_sections, section) != nullptr;
}

bool ConfigFile::has_key(std::string_view section, std::string_view key) const {
  const Json* s = json::find(_sections, section);
  return s && json::find(*s, key) != nullptr;
}

// A stored null counts as present and is returned instead of def.
Json ConfigFile::get_value(std::string_view section, std::string_view key, const Json& def) const {
  const Json* s = json::find(_sections, section);
  const Json* v = s ? json::find(*s, key) : nullptr;
  return v ? *v : def;
}

void ConfigFile::set_value(const std::string& section, const std::string& key, const Json& value) {
  // A bad name is dropped silently. Key "a=b" with value 1 would be written as a=b=1, read back as
  // key a with value b=1, and make the file malformed.
  if (!valid_name(section) || !valid_name(key)) return;
  if (!_sections.contains(section)) _sections[section] = Json::object();
  _sections[section][key] = value;
}

std::vector<std::string> ConfigFile::sections() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : _sections.items()) out.push_back(name);
  return out;
}

std::vector<std::string> ConfigFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  if (const Json* s = json::find(_sections, section))
    for (const auto& [name, _] : s->items()) out.push_back(name);
  return out;
}

void ConfigFile::clear() { _sections = Json::object(); }

}  // namespace xianlu
