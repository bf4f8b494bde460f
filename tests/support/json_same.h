#pragma once
// Two records compared kind for kind, for tests of the readers that must make
// the library's values exactly.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/json.h"

namespace xianlu::test {

// Equal values of the same kinds, members in the same order (the library's ==
// takes 1 and 1.0 for one number and ignores nothing else that matters here).
inline void expect_same(const Json& a, const Json& b, const std::string& where) {
  ASSERT_EQ(a.type(), b.type()) << where;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    auto x = a.items().begin();
    auto y = b.items().begin();
    for (; x != a.items().end(); ++x, ++y) {
      ASSERT_EQ(x.key(), y.key()) << where;
      expect_same(x.value(), y.value(), where + "." + x.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) expect_same(a[i], b[i], where + "[" + std::to_string(i) + "]");
  } else if (a.is_number_float()) {
    // Bit for bit: -0.0 and 0.0 differ.
    const double x = a.get<double>();
    const double y = b.get<double>();
    ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0) << where << " " << x << " " << y;
  } else {
    ASSERT_EQ(a, b) << where;
  }
}

}  // namespace xianlu::test
