#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "code_text.h"

// The layouts write no colour of their own: every fixed colour is a named tone
// of UiTheme.tones (or a token of the theme in force), so a palette change is
// made in one place. The two theme files are the themes themselves.

namespace xianlu {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view THEME_FILES[] = {"themes/cultivation_theme.qml",
                                            "themes/jiaomo_xuanjing_theme.qml"};

bool is_hex(std::string_view s) {
  for (const char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A literal that is a whole colour: "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB".
bool is_colour_literal(std::string_view body) {
  if (body.empty() || body[0] != '#') return false;
  const std::size_t n = body.size() - 1;
  return (n == 3 || n == 4 || n == 6 || n == 8) && is_hex(body.substr(1));
}

// Qt.rgba of fixed numbers (no name among its arguments, hex numbers aside),
// not one computed from a tone or a value.
bool is_fixed_rgba(std::string_view args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto c = static_cast<unsigned char>(args[i]);
    if (c == '0' && i + 1 < args.size() && (args[i + 1] == 'x' || args[i + 1] == 'X')) {
      for (i += 2; i < args.size() && std::isxdigit(static_cast<unsigned char>(args[i])); ++i) {
      }
      --i;
    } else if (std::isalpha(c) || c == '_' || c == '(') {
      return false;
    }
  }
  return true;
}

// The colours a layout's code writes by value.
int count_colours(const std::string& code) {
  int n = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char q = code[i];
    if (q == '"' || q == '\'' || q == '`') {
      std::size_t end = i + 1;
      while (end < code.size() && code[end] != q) end += code[end] == '\\' ? 2 : 1;
      if (end >= code.size()) break;
      if (is_colour_literal(std::string_view(code).substr(i + 1, end - i - 1))) ++n;
      i = end;
    } else if (code.compare(i, 8, "Qt.rgba(") == 0) {
      const std::size_t close = code.find(')', i);
      if (close == std::string::npos) break;
      if (is_fixed_rgba(std::string_view(code).substr(i + 8, close - i - 8))) ++n;
      i = close;
    }
  }
  return n;
}

int colours_in(const std::string& text) { return count_colours(code_of(text, "\"'`")); }

TEST(LayoutColours, TheCounterSeesAColourAndNotItsName) {
  const struct {
    const char* text;
    int colours;
  } cases[] = {
      {"color: \"#F0D58C\"", 1},
      {"color: '#80000000'; border.color: \"#fff\"", 2},
      {"color: Qt.rgba(0.94, 0.84, 0.55, 0.35)", 1},
      {"color: Qt.rgba(0x10 / 255, 0x18 / 255, 0x20 / 255, 0.96)", 1},
      {"color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)", 0},
      {"color: Qt.rgba(0.08 * tint.r, 0.1 * tint.g, 0.14 * tint.b, 0.9)", 0},
      {"color: UiTheme.tones.gold // was \"#F0D58C\"", 0},
      {"/* \"#000000\" */ color: UiTheme.tones.shade", 0},
      {"objectName: \"Slot#2\"; text: \"第 #12 世\"", 0},
      {"text: \"#编号\"; label: \"#FFFFFFF\"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(colours_in(c.text), c.colours) << c.text;
}

TEST(LayoutColours, EveryLayoutColourIsANamedTone) {
  const fs::path root = fs::path(XIANLU_SOURCE_DIR) / "src" / "ui" / "qml";
  ASSERT_TRUE(fs::is_directory(root));
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".qml") continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    if (std::find(std::begin(THEME_FILES), std::end(THEME_FILES), file) != std::end(THEME_FILES)) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    if (const int n = colours_in(buf.str()); n > 0)
      ADD_FAILURE() << "src/ui/qml/" << file << " writes " << n
                    << " colour(s) by value: name it in UiTones (src/ui/kit/ui_tones.h) and read UiTheme.tones";
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace xianlu
