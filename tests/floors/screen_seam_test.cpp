#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The screens' C++ never reaches into a layout by name: no findChild, no
// setProperty("...") under src/ui. A layout binds to what its view-model
// exposes, so a change of layout touches no C++. The files below still do,
// each with why; a file leaves the list when it is rewritten.

namespace xianlu {
namespace {

namespace fs = std::filesystem;

struct Allowed {
  std::string_view file;  // path under src/ui/
  std::string_view why;
};

constexpr Allowed ALLOWED[] = {
    {"kit/design_viewport.cpp", "an item outside the viewport (a window-level tip) finds the window's viewport"},
    {"kit/tag_pill.cpp", "a pill's tip closes the other pills' tips standing on the window's viewport"},
    {"kit/ui_button_metrics.cpp",
     "a layout hands a button to take the theme's variation, font and least size; to become a QML component"},
    {"kit/ui_node_utils.cpp",
     "the drag-scroll filter keeps its state on the cell it is handed and scrolls the flickable it is handed"},
    {"run/main_ui.cpp",
     "the run screen finds its layers (panel, feedback, reveals, Dao-mark panel and button) and the run log by name"},
};

// Code without its comments, so a comment that names a call does not count.
// String literals stay: a literal that holds a name is counted (strict).
std::string code_of(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  enum { code, line_comment, block_comment, literal } state = code;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case code:
        if (c == '/' && next == '/') {
          state = line_comment;
          ++i;
        } else if (c == '/' && next == '*') {
          state = block_comment;
          ++i;
        } else {
          out += c;
          if (c == '"') state = literal;
        }
        break;
      case line_comment:
        if (c == '\n') {
          out += c;
          state = code;
        }
        break;
      case block_comment:
        if (c == '*' && next == '/') {
          state = code;
          ++i;
        }
        break;
      case literal:
        // Keep the literal: setProperty("x") is the literal's opening quote.
        out += c;
        if (c == '\\' && next != '\0') {
          out += next;
          ++i;
        } else if (c == '"') {
          state = code;
        }
        break;
    }
  }
  return out;
}

// The reaches of one file's code: findChild and setProperty with a literal name.
int count_reaches(const std::string& code) {
  int n = 0;
  for (std::string_view needle : {std::string_view("findChild"), std::string_view("setProperty(\"")}) {
    for (std::size_t at = code.find(needle); at != std::string::npos; at = code.find(needle, at + 1)) ++n;
  }
  return n;
}

std::map<std::string, int> reaches_under(const fs::path& root) {
  std::map<std::string, int> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    if (const int n = count_reaches(code_of(buf.str())); n > 0)
      out[fs::relative(entry.path(), root).generic_string()] = n;
  }
  return out;
}

TEST(ScreenSeam, TheCounterSeesACallAndNotAComment) {
  const struct {
    const char* text;
    int reaches;
  } cases[] = {
      {"auto* x = findChild<QQuickItem*>(QStringLiteral(\"A\"));", 1},
      {"item->setProperty(\"text\", v);", 1},
      {"// findChild<QQuickItem*>(\"A\") and setProperty(\"x\")\n", 0},
      {"/* findChild */ int a = 0;", 0},
      {"QString s = \"no findChild here? \\\" \";", 1},  // a literal's text is kept: the check errs strict
      {"item->setProperty(name, v);", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(count_reaches(code_of(c.text)), c.reaches) << c.text;
}

TEST(ScreenSeam, NoScreenReachesIntoItsLayoutByNameOutsideTheListedFiles) {
  const fs::path root = fs::path(XIANLU_SOURCE_DIR) / "src" / "ui";
  const std::map<std::string, int> found = reaches_under(root);
  std::set<std::string> allowed;
  for (const Allowed& a : ALLOWED) {
    EXPECT_FALSE(a.why.empty()) << a.file;
    allowed.insert(std::string(a.file));
  }
  for (const auto& [file, n] : found)
    EXPECT_TRUE(allowed.contains(file)) << "src/ui/" << file << " reaches into a layout by name " << n
                                        << " time(s): bind the layout to a property or a signal instead";
  // A listed file that no longer reaches leaves the list, so the list only
  // shrinks.
  for (const Allowed& a : ALLOWED) {
    const std::string file(a.file);
    if (!fs::exists(root / file)) continue;
    EXPECT_TRUE(found.contains(file)) << "src/ui/" << file << " no longer reaches by name: take it off the list";
  }
}

}  // namespace
}  // namespace xianlu
