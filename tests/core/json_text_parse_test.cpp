#include "core/json_text_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "core/content.h"
#include "support/json_same.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using test::expect_same;

// What the library makes of a text: its value, or that it refuses it.
bool library_reads(const std::string& text, Json& out) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

TEST(JsonText, EveryShippedFileReadsAsTheLibraryReadsIt) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::repo_root() / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const TextRead file = read_text_file(entry.path());
    ASSERT_TRUE(file.ok()) << entry.path();
    Json quick;
    Json library;
    ASSERT_TRUE(library_reads(file.text, library)) << entry.path();
    ASSERT_TRUE(json_text::parse_plain(file.text, quick, MAX_JSON_DEPTH)) << entry.path();
    expect_same(quick, library, entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 50u);
}

// Each text is read here and by the library alike, or left to the library
// (never read here with another value, never accepted where the library refuses).
TEST(JsonText, EdgeTextsReadAlikeOrAreLeftToTheLibrary) {
  struct Case {
    const char* text;
    bool read_here;
  };
  const Case cases[] = {
      // kinds of number
      {"0", true}, {"-0", true}, {"-0.0", true}, {"7", true}, {"-7", true}, {"2.50", true}, {"1e2", true},
      {"1E+2", true}, {"-1.5e-3", true}, {"0.1", true}, {"18446744073709551615", true},
      {"-9223372036854775808", true}, {"18446744073709551616", false}, {"-9223372036854775809", false},
      {"1e400", false}, {"01", false}, {"1.", false}, {".5", false}, {"-", false}, {"1e", false}, {"+1", false},
      {"4.9e-324", true}, {"123456789012345678901234567890.5", true},
      // texts and escapes
      {R"("")", true}, {R"("仙路 a\"b\\c\/d\b\f\n\r\t")", true}, {R"("\u4ed9\u8DEF\u0000\u00e9")", true},
      {R"("\ud83d\ude00")", true}, {R"("\ud83d")", false}, {R"("\ude00")", false}, {R"("\ud83dx")", false},
      {R"("\x")", false}, {R"("\u12")", false}, {"\"a\tb\"", false}, {"\"\xe4\xbb\"", false},
      {"\"\xed\xa0\x80\"", false}, {"\"\xc0\xaf\"", false}, {"\"abc", false}, {"\"0123456789abcdef\\n仙\"", true},
      // records and lists
      {R"({"b":1,"a":[true,false,null],"b":2})", true}, {R"({ "k" : { } , "l" : [ ] })", true},
      {" \t\r\n[1, \"2\", {\"3\": [4]}] \n", true}, {"[1,]", false}, {"{\"a\":1,}", false}, {"{\"a\" 1}", false},
      {"[1 2]", false}, {"{1:2}", false}, {"[1]x", false}, {"truex", false}, {"nul", false}, {"[tru]", false},
      {"\xef\xbb\xbf{}", false}, {"", false}, {"[", false}, {"{\"a\":", false},
      // runs of indentation longer and shorter than a word, up to the very end
      {"[1,                 \n\t       2 ,  {\"a\"           :\r\n          3}]", true},
      {"{\"a\":[1,                    ]}", false}, {"[1]                  ", true}, {"[1]         x", false},
      // a bad byte anywhere, in a later text, a key or between values, is left to the library
      {"[\"仙路\", \"a\xff\"]", false}, {"{\"\xc0\xaf\": 1}", false}, {"[1, \xe4\xbb\x99]", false},
      {"[\"仙\\n路\", \"\xe4\xbb\"]", false},
  };
  for (const Case& c : cases) {
    Json quick = Json("untouched");
    Json library;
    const bool here = json_text::parse_plain(c.text, quick, MAX_JSON_DEPTH);
    EXPECT_EQ(here, c.read_here) << c.text;
    if (here) {
      ASSERT_TRUE(library_reads(c.text, library)) << c.text;
      expect_same(quick, library, c.text);
    } else {
      EXPECT_EQ(quick, Json("untouched")) << c.text;
    }
  }
  // Nesting past the bound is left to the caller, at the bound read here.
  const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  Json deep;
  EXPECT_TRUE(json_text::parse_plain(nested(3), deep, 3));
  EXPECT_FALSE(json_text::parse_plain(nested(4), deep, 3));
  EXPECT_FALSE(json_text::parse_plain(R"({"a":{"b":[{}]}})", deep, 3));
  // Through the content reader, a text left to the library keeps its message and place.
  const JsonRead bad = parse_json_text("[1,\n 2,]");
  EXPECT_EQ(bad.status, ReadStatus::bad_json);
  EXPECT_NE(bad.error.find("parse error"), std::string::npos);
  EXPECT_EQ(bad.error_byte, 8u);
}

// Random records of every kind, printed compactly and with indents, read back
// to the same values here and by the library.
TEST(JsonText, RandomRecordsReadBackAlike) {
  std::mt19937 rng(12345);
  const char* pieces[] = {"仙", "a", "\"", "\\", "\n", "\x01", "😀", "\xc3\xa9", "/", " ", "\t", "\u3000"};
  std::function<Json(int)> make = [&](int depth) -> Json {
    switch (rng() % (depth > 3 ? 6 : 8)) {
      case 0: return Json(nullptr);
      case 1: return Json(rng() % 2 == 0);
      case 2: return Json(static_cast<std::int64_t>(rng()) - static_cast<std::int64_t>(rng()) * 4096);
      case 3: return Json(static_cast<std::uint64_t>(rng()) << (rng() % 33));
      case 4: return Json(std::ldexp(static_cast<double>(rng()) - 2147483648.0, static_cast<int>(rng() % 80) - 40));
      case 5: {
        std::string s;
        for (unsigned i = rng() % 12; i > 0; --i) s += pieces[rng() % std::size(pieces)];
        return Json(s);
      }
      case 6: {
        Json a = Json::array();
        for (unsigned i = rng() % 5; i > 0; --i) a.push_back(make(depth + 1));
        return a;
      }
      default: {
        Json o = Json::object();
        for (unsigned i = rng() % 18; i > 0; --i) o[std::string(pieces[rng() % std::size(pieces)]) + std::to_string(rng() % 20)] = make(depth + 1);
        return o;
      }
    }
  };
  for (int i = 0; i < 300; ++i) {
    const Json original = make(0);
    for (const int indent : {-1, 2}) {
      const std::string text = original.dump(indent);
      Json quick;
      ASSERT_TRUE(json_text::parse_plain(text, quick, MAX_JSON_DEPTH)) << text;
      Json library;
      ASSERT_TRUE(library_reads(text, library)) << text;
      expect_same(quick, library, text);
    }
  }
}

}  // namespace
}  // namespace xianlu
