// Bounds on what a damaged or edited file can make of the reading rules:
// nesting depth, reals far outside the whole range, sums that would overflow.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/content.h"
#include "core/json.h"
#include "core/random.h"

namespace xianlu {
namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

std::string nested(std::size_t levels, const std::string& open = "[", const std::string& close = "]") {
  std::string out;
  for (std::size_t i = 0; i < levels; ++i) out += open;
  for (std::size_t i = 0; i < levels; ++i) out += close;
  return out;
}

TEST(JsonDepth, NestingIsBoundedAtTheOneParsingEntry) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"lists at the bound", nested(MAX_JSON_DEPTH), true},
      {"lists one past the bound", nested(MAX_JSON_DEPTH + 1), false},
      {"objects and lists mixed past the bound", nested(MAX_JSON_DEPTH, "{\"x\":[", "]}"), false},
      {"a huge unclosed run of brackets", "{\"x\":" + std::string(140000, '['), false},
      {"brackets inside a text do not count", "[\"" + std::string(5000, '[') + "\"]", true},
      {"an escaped quote keeps the text open", "[\"\\\"" + std::string(5000, '{') + "\"]", true},
  };
  for (const Case& c : cases) {
    JsonRead read = parse_json_text(c.text);
    EXPECT_EQ(read.ok(), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(read.status, ReadStatus::bad_json) << c.what;
      EXPECT_FALSE(read.error.empty()) << c.what;
      EXPECT_TRUE(read.value.is_null()) << c.what;
    }
  }
  JsonRead deep = parse_json_text(nested(MAX_JSON_DEPTH + 1));
  EXPECT_EQ(deep.error, "JSON 嵌套超过 256 层");
  EXPECT_EQ(deep.error_byte, MAX_JSON_DEPTH + 1);
}

TEST(JsonDepth, TextsEndWhereTheirQuoteIsWhereverItFallsInAWord) {
  // Texts are skipped a word at a time: a closing quote, an escaped quote or
  // an escaped backslash at any place of a word must still end or keep the text.
  for (std::size_t lead = 0; lead < 17; ++lead) {
    const std::string pad = std::string(lead, 'x') + "仙路";
    // Past the bound only if the text ended where its quote is.
    const std::string closed = "[\"" + pad + "\\\\\"," + nested(MAX_JSON_DEPTH) + "]";
    const JsonRead deep = parse_json_text(closed);
    EXPECT_FALSE(deep.ok()) << lead;
    EXPECT_EQ(deep.error_byte, closed.find('[', 1) + MAX_JSON_DEPTH) << lead;
    // Brackets after an escaped quote are still inside the text.
    EXPECT_TRUE(parse_json_text("[\"" + pad + "\\\"" + std::string(300, '[') + "\"]").ok()) << lead;
  }
}

TEST(JsonDepth, OrdinaryParseErrorsKeepTheParsersMessageAndPlace) {
  JsonRead read = parse_json_text("{\"a\": 1,\n \"b\": }");
  EXPECT_EQ(read.status, ReadStatus::bad_json);
  EXPECT_NE(read.error.find("parse error"), std::string::npos);
  EXPECT_EQ(read.error_byte, 16u);
}

// A value built in code is not bound by the parser's limit: freeing it must
// not recurse once per level, while a record of ordinary depth is freed
// without the heap stack.
TEST(JsonDepth, FreeingFlattensOnlyPastTheRecursionDepth) {
  using json_detail::flattened_parts;
  using json_detail::RECURSE_DEPTH;
  const auto wrap_list = [](Json inner) {
    Json outer = Json::array({1, "leaf"});
    outer.push_back(std::move(inner));
    return outer;
  };
  const auto wrap_object = [](Json inner) {
    Json outer = Json::object();
    outer["text"] = "a member long enough to live on the heap";
    outer["inner"] = std::move(inner);
    return outer;
  };
  struct Case {
    const char* what;
    std::size_t levels;
    bool lists;
    bool objects;
    bool flattens;
  };
  const Case cases[] = {
      {"lists within the recursion depth", RECURSE_DEPTH + 1, true, false, false},
      {"objects within the recursion depth", RECURSE_DEPTH + 1, false, true, false},
      {"lists one level deeper", RECURSE_DEPTH + 2, true, false, true},
      {"lists 100000 deep", 100000, true, false, true},
      {"objects 100000 deep", 100000, false, true, true},
      {"lists and objects 100000 deep", 100000, true, true, true},
  };
  for (const Case& c : cases) {
    std::optional<Json> value(Json("bottom"));
    for (std::size_t level = 0; level < c.levels; ++level)
      value = (c.lists && (!c.objects || level % 2 == 0)) ? wrap_list(std::move(*value)) : wrap_object(std::move(*value));
    const std::size_t before = flattened_parts;
    value.reset();
    EXPECT_EQ(flattened_parts > before, c.flattens) << c.what;
  }
}

TEST(JsonNumbers, RealsClampIntoTheWholeRangeBeforeConverting) {
  struct Case {
    double real;
    std::int64_t truncated;
    std::int64_t rounded;
  };
  const Case cases[] = {
      {1e19, MAX, MAX},
      {-1e19, MIN, MIN},
      {9.3e18, MAX, MAX},
      {std::numeric_limits<double>::infinity(), MAX, MAX},
      {-std::numeric_limits<double>::infinity(), MIN, MIN},
      {std::nan(""), 0, 0},
      {-2.5, -2, -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json::to_int(Json(c.real)), c.truncated) << c.real;
    EXPECT_EQ(json::to_int_rounded(Json(c.real)), c.rounded) << c.real;
  }
  // Unsigned whole numbers above the signed range clamp too.
  EXPECT_EQ(json::to_int(Json(std::numeric_limits<std::uint64_t>::max())), MAX);
  EXPECT_EQ(json::to_int(parse_json_text("18446744073709551615").value), MAX);
}

TEST(JsonNumbers, SumsAndProductsSaturate) {
  EXPECT_EQ(saturating_add(MAX, 1), MAX);
  EXPECT_EQ(saturating_add(9'000'000'000'000'000'000, 9'000'000'000'000'000'000), MAX);
  EXPECT_EQ(saturating_add(MIN, -1), MIN);
  EXPECT_EQ(saturating_add(MAX, MIN), -1);
  EXPECT_EQ(saturating_mul(MAX, 2), MAX);
  EXPECT_EQ(saturating_mul(MAX, -2), MIN);
  EXPECT_EQ(saturating_mul(MIN, -1), MAX);
  EXPECT_EQ(saturating_mul(-4, 5), -20);
}

TEST(Random, RangeCoversTheWholeSpanWithoutOverflow) {
  Rng rng(7);
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    std::int64_t v = rng.range(MIN, MAX);
    negative |= v < 0;
    positive |= v > 0;
    std::int64_t w = rng.range(MAX - 1, MAX);
    EXPECT_GE(w, MAX - 1);
    std::int64_t x = rng.range(MIN, MIN + 2);
    EXPECT_LE(x, MIN + 2);
  }
  EXPECT_TRUE(negative && positive);
  // Ordinary ranges keep their draws.
  Rng a(3), b(3);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.range(-5, 5), -5 + static_cast<std::int64_t>(b.below(11)));
}

}  // namespace
}  // namespace xianlu
