#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_env.h"

// Every file of src/ compiles on its own, not only inside a batch of others:
// a class or namespace of ours that a file names with "Name::" is defined in
// the file or in a header its include lines reach, and so is the library
// header of the containers and helpers it names. A file that leans on an
// include of its batch neighbours builds in one configuration and breaks in
// the other; this finds it in a fraction of a second, without a second build.

namespace xianlu {
namespace {

namespace fs = std::filesystem;

struct SourceFile {
  std::string text;  // comments, strings and preprocessor lines blanked
  std::vector<fs::path> includes;     // "ours.h"
  std::vector<std::string> standard;  // <vector>
};

bool is_word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The file without comments, string and character literals (raw strings
// included) and preprocessor lines, so only code is searched; the include
// lines are read on the way.
SourceFile read_source(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  SourceFile out;
  std::string& code = out.text;
  code.reserve(raw.size());
  std::vector<std::string> quoted;
  bool line_start = true;
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (line_start && c == '#') {
      const std::size_t end = std::min(raw.find('\n', i), raw.size());
      const std::string line = raw.substr(i, end - i);
      if (const std::size_t a = line.find("include <"); a != std::string::npos)
        out.standard.push_back(line.substr(a + 9, line.find('>', a) - a - 9));
      if (const std::size_t q = line.find("include \""); q != std::string::npos) {
        const std::size_t from = q + 9;
        quoted.push_back(line.substr(from, line.find('"', from) - from));
      }
      i = end;
      continue;
    }
    if (c == '\n') line_start = true;
    else if (!std::isspace(static_cast<unsigned char>(c))) line_start = false;
    if (raw.compare(i, 2, "//") == 0) {
      i = std::min(raw.find('\n', i), raw.size());
      continue;
    }
    if (raw.compare(i, 2, "/*") == 0) {
      i = std::min(raw.find("*/", i + 2), raw.size() - 2) + 2;
      continue;
    }
    if (c == 'R' && i + 1 < raw.size() && raw[i + 1] == '"' && (i == 0 || !is_word(raw[i - 1]))) {
      const std::size_t open = raw.find('(', i);
      const std::string close = ")" + raw.substr(i + 2, open - i - 2) + "\"";
      i = std::min(raw.find(close, open), raw.size() - close.size()) + close.size();
      code += "\"\"";
      continue;
    }
    if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(raw[i - 1]))))) {
      std::size_t j = i + 1;
      while (j < raw.size() && raw[j] != c && raw[j] != '\n') j += raw[j] == '\\' ? 2 : 1;
      i = j + 1;
      code += "\"\"";
      continue;
    }
    code += c;
    ++i;
  }
  for (const std::string& q : quoted) out.includes.push_back(q);
  return out;
}

// The names a file defines: classes, structs, enums and namespaces with a body.
std::set<std::string> defined_names(const std::string& code) {
  std::set<std::string> names;
  for (const std::string_view keyword : {"class ", "struct ", "namespace ", "union "}) {
    for (std::size_t at = code.find(keyword); at != std::string::npos; at = code.find(keyword, at + 1)) {
      if (at > 0 && is_word(code[at - 1])) continue;
      std::size_t i = at + keyword.size();
      // "namespace xianlu::A::B {" defines each part; attributes are skipped.
      while (i < code.size()) {
        while (i < code.size() && (code[i] == ' ' || code[i] == ':')) ++i;
        if (code.compare(i, 2, "[[") == 0) {
          i = code.find("]]", i) + 2;
          continue;
        }
        const std::size_t from = i;
        while (i < code.size() && is_word(code[i])) ++i;
        if (i == from) break;
        const std::string name = code.substr(from, i - from);
        const std::size_t next = code.find_first_not_of(" \n", i);
        if (next == std::string::npos) break;
        const char after = code[next];
        // A body follows (possibly after bases or "final"), not a declaration's ";".
        const std::size_t end = code.find_first_of(";{", i);
        const bool has_body = end != std::string::npos && code[end] == '{';
        if (has_body && (after == '{' || after == ':' || code.compare(next, 5, "final") == 0)) names.insert(name);
        if (code.compare(next, 2, "::") != 0) break;
        i = next;
      }
    }
  }
  return names;
}

// The names a file uses as "Name::", capitalised as our classes and namespaces are.
std::set<std::string> qualified_uses(const std::string& code) {
  std::set<std::string> uses;
  for (std::size_t at = code.find("::"); at != std::string::npos; at = code.find("::", at + 2)) {
    std::size_t from = at;
    while (from > 0 && is_word(code[from - 1])) --from;
    if (from == at || !std::isupper(static_cast<unsigned char>(code[from]))) continue;
    // "Outer::Inner::" names Inner through Outer: only the first part counts.
    if (from >= 2 && code.compare(from - 2, 2, "::") == 0) continue;
    uses.insert(code.substr(from, at - from));
  }
  return uses;
}

// Library names a file writes, with the header that declares them: the file
// or a header of ours it reaches includes that header itself.
constexpr std::pair<std::string_view, std::string_view> STANDARD_NAMES[] = {
    {"std::vector<", "vector"},     {"std::optional<", "optional"},   {"std::unique_ptr<", "memory"},
    {"std::shared_ptr<", "memory"}, {"std::make_shared<", "memory"},  {"std::make_unique<", "memory"},
    {"std::function<", "functional"}, {"std::map<", "map"},           {"std::unordered_map<", "unordered_map"},
    {"std::set<", "set"},           {"std::unordered_set<", "unordered_set"}, {"std::array<", "array"},
    {"std::span<", "span"},         {"std::deque<", "deque"},         {"std::mutex", "mutex"},
    {"std::thread", "thread"},
};

TEST(IncludesReach, EveryQualifiedNameOfOursIsDefinedWhereTheFileIncludes) {
  const fs::path src = test::repo_root() / "src";
  std::map<fs::path, SourceFile> files;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.emplace(e.path(), read_source(e.path()));
  }
  ASSERT_GT(files.size(), 300u);
  // Include lines resolve against src/, the screens' folder and the file's own folder.
  auto resolve = [&](const fs::path& from, const fs::path& written) -> const fs::path* {
    for (const fs::path& base : {src, src / "ui", from.parent_path()}) {
      const auto it = files.find((base / written).lexically_normal());
      if (it != files.end()) return &it->first;
    }
    return nullptr;
  };
  std::map<fs::path, std::set<std::string>> defines;
  std::set<std::string> ours;
  for (const auto& [path, file] : files) {
    defines[path] = defined_names(file.text);
    ours.insert(defines[path].begin(), defines[path].end());
  }
  std::vector<std::string> faults;
  for (const auto& [path, file] : files) {
    std::set<std::string> reach = defines[path];
    std::set<fs::path> seen{path};
    std::vector<const fs::path*> todo{&path};
    while (!todo.empty()) {
      const fs::path* at = todo.back();
      todo.pop_back();
      for (const fs::path& written : files.at(*at).includes) {
        const fs::path* target = resolve(*at, written);
        if (!target || !seen.insert(*target).second) continue;
        reach.insert(defines[*target].begin(), defines[*target].end());
        todo.push_back(target);
      }
    }
    std::set<std::string_view> standard;
    for (const fs::path& p : seen) standard.insert(files.at(p).standard.begin(), files.at(p).standard.end());
    for (const auto& [name, header] : STANDARD_NAMES)
      if (file.text.find(name) != std::string::npos && !standard.contains(header))
        faults.push_back(fs::relative(path, src).string() + " uses " + std::string(name) + " without <" +
                         std::string(header) + ">");
    for (const std::string& name : qualified_uses(file.text))
      if (ours.contains(name) && !reach.contains(name))
        faults.push_back(fs::relative(path, src).string() + " uses " + name + ":: without an include that defines it");
  }
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
}  // namespace xianlu
