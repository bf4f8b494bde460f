// A key written twice in one object of a content file: the reader keeps the
// last value without a word, so the first (a gate, say) is silently lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace xianlu {
namespace {

// Walks a text and notes every key an object holds twice, with the path to it.
class RepeatedKeys : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<std::string> found;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    open("{");
    return true;
  }
  bool key(string_t& k) override {
    Level& level = _levels.back();
    if (!level.keys.insert(k).second) found.push_back(path() + "/" + k);
    level.key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    open("[");
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Level> _levels;

  // Where the object being read stands: the keys and places of the levels above it.
  std::string path() const {
    std::string p;
    for (std::size_t i = 0; i + 1 < _levels.size(); ++i)
      p += "/" + (_levels[i].array ? std::to_string(_levels[i].index) : _levels[i].key);
    return p;
  }
  void open(const char* kind) { _levels.push_back(Level{kind[0] == '[', 0, {}, {}}); }
  bool close() {
    _levels.pop_back();
    return value();
  }
  bool value() {
    if (!_levels.empty() && _levels.back().array) ++_levels.back().index;
    return true;
  }
};

std::vector<std::string> repeated_keys(const std::string& text) {
  RepeatedKeys sax;
  nlohmann::json::sax_parse(text, &sax);
  return sax.found;
}

TEST(ContentKeys, AKeyWrittenTwiceInOneObjectIsFound) {
  EXPECT_EQ(repeated_keys(R"({"events": [{"id": "a", "exclude_tags": ["x"], "title": "t", "exclude_tags": ["y"]}]})"),
            std::vector<std::string>{"/events/0/exclude_tags"});
  // The same key in sibling objects, or nested under another key, is no repeat.
  EXPECT_TRUE(repeated_keys(R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 1}, {"k": 2}], "k": 3})").empty());
}

TEST(ContentKeys, NoShippedFileWritesAKeyTwiceInOneObject) {
  std::vector<std::string> faults;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::repo_root() / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    for (const std::string& at : repeated_keys(text.str()))
      faults.push_back(std::filesystem::relative(entry.path(), test::repo_root()).string() + ": " + at);
  }
  EXPECT_GT(files, 90u);
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
}  // namespace xianlu
