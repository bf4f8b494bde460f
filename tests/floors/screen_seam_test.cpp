#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "code_text.h"

// The screens' C++ never reaches into a layout by name: no findChild, no
// setProperty("...") under src/ui. A layout binds to what its view-model
// exposes, or hands it the items it needs, so a change of layout touches no
// C++.

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The reaches of one file's code: findChild and setProperty with a literal name.
int count_reaches(const std::string& code) {
  int n = 0;
  for (std::string_view needle : {std::string_view("findChild"), std::string_view("setProperty(\"")}) {
    for (std::size_t at = code.find(needle); at != std::string::npos; at = code.find(needle, at + 1)) ++n;
  }
  return n;
}

// Objects made from a layout file: a screen's popups and layers are declared
// in its layout and shown by its view-model's state, not made by C++.
int count_makings(const std::string& code) {
  int n = 0;
  for (std::string_view needle : {std::string_view("QQmlComponent"), std::string_view("beginCreate("),
                                  std::string_view("createObject("), std::string_view("createWithInitialProperties(")}) {
    for (std::size_t at = code.find(needle); at != std::string::npos; at = code.find(needle, at + 1)) ++n;
  }
  return n;
}

// The theme file is a plain object of colours read once at start, not an item.
constexpr std::string_view MAKES_NO_ITEM[] = {"kit/ui_theme.cpp"};

template <typename Count>
std::map<std::string, int> counts_under(const fs::path& root, Count count) {
  std::map<std::string, int> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    if (const int n = count(code_of(buf.str())); n > 0)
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

TEST(ScreenSeam, NoScreenReachesIntoItsLayoutByName) {
  const fs::path root = fs::path(XIANLU_SOURCE_DIR) / "src" / "ui";
  ASSERT_TRUE(fs::is_directory(root));
  for (const auto& [file, n] : counts_under(root, count_reaches))
    ADD_FAILURE() << "src/ui/" << file << " reaches into a layout by name " << n
                  << " time(s): bind the layout to a property or a signal instead";
}

TEST(ScreenSeam, NoScreenMakesItsItemsFromALayoutFile) {
  EXPECT_EQ(count_makings(code_of("QQmlComponent c(engine, url);\nQObject* o = c.beginCreate(ctx);")), 2);
  EXPECT_EQ(count_makings(code_of("// made by a QQmlComponent once\n")), 0);
  const fs::path root = fs::path(XIANLU_SOURCE_DIR) / "src" / "ui";
  for (const auto& [file, n] : counts_under(root, count_makings)) {
    if (std::find(std::begin(MAKES_NO_ITEM), std::end(MAKES_NO_ITEM), file) != std::end(MAKES_NO_ITEM)) continue;
    ADD_FAILURE() << "src/ui/" << file << " makes objects from a layout file " << n
                  << " time(s): declare them in the screen's layout and bind their state instead";
  }
}

}  // namespace
}  // namespace xianlu
