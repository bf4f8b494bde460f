/*
 * Turns time phrases in a text into whole years and those years into a window of ages.
 * promised_years converts the text to code points, so positions count characters and not bytes,
 * then looks for fixed phrases and for runs of numerals that numeral_value reads. The earliest
 * match in the text decides. Its result, -1 included, is what chain_window expects as `promised`.
 * Nothing is kept between calls.
 */
#include "event/story_time.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/text.h"

namespace story_time {

namespace {

// Promised times that are not a count of years.
constexpr std::array<std::pair<std::u32string_view, std::int64_t>, 14> PROMISE_WORDS = {{
    {U"明年", 1},
    {U"来年", 1},
    {U"翌年", 1},
    {U"第二年", 1},
    {U"秋收之后", 1},
    {U"秋后", 1},
    {U"开春", 1},
    {U"来春", 1},
    {U"数日", 0},
    {U"几天", 0},
    {U"七七四十九", 0},
    {U"过几日", 0},
    {U"隔日", 0},
    {U"明日", 0},
}};

// The index in the string is the digit's value, which is why 两 is tested apart: put into the
// string it would shift the digits after it. Place characters such as 十 give -1.
int digit_of(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  const std::u32string_view digits = U"零一二三四五六七八九";
  if (c == U'两') return 2;
  const auto at = digits.find(c);
  return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

bool is_numeral(char32_t c) {
  return (c >= U'0' && c <= U'9') || std::u32string_view(U"零一二两三四五六七八九十百千万").find(c) !=
                                          std::u32string_view::npos;
}

std::int64_t numeral_value(std::u32string_view s, std::int64_t* unit) {
  if (s.empty()) return -1;
  if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
    std::int64_t v = 0;
    for (char32_t c : s) v = v * 10 + (c - U'0');
    if (unit) *unit = 1;
    return v;
  }
  // `digit` waits for the place that follows it, `section` sums the part below 万. For 两万三千, 万
  // turns the waiting 2 into a total of 20000, then 三千 adds 3000.
  std::int64_t total = 0, section = 0, digit = -1, last_unit = 1;
  for (char32_t c : s) {
    std::int64_t place = 0;
    if (c == U'十') place = 10;
    else if (c == U'百') place = 100;
    else if (c == U'千') place = 1000;
    else if (c == U'万') place = 10000;
    if (place > 0) {
      // A place with no digit before it counts once, so 十八 is 10 + 8.
      const std::int64_t d = digit < 0 ? 1 : digit;
      if (place == 10000) {
        section += digit < 0 ? 0 : digit;
        total = (section == 0 ? 1 : section) * 10000;
        section = 0;
      } else {
        section += d * place;
      }
      digit = -1;
      last_unit = place;
      continue;
    }
    const int d = digit_of(c);
    if (d < 0) return -1;
    if (d == 0) {
      last_unit = 1;
      continue;
    }
    digit = d;
    last_unit = 1;
  }
  if (digit >= 0) section += digit;
  if (unit) *unit = last_unit;
  return total + section;
}

std::int64_t promised_years(std::string_view text) {
  const std::u32string t = xianlu::text::to_u32(text);
  std::size_t best_at = std::u32string::npos;
  std::int64_t best = -1;
  auto take = [&](std::size_t at, std::int64_t years) {
    // Strictly earlier wins, so on a tie the phrase table, asked first, keeps its answer over a
    // numeral starting at the same character.
    if (at < best_at) {
      best_at = at;
      best = years;
    }
  };
  for (const auto& [word, years] : PROMISE_WORDS)
    if (const auto at = t.find(word); at != std::u32string::npos) take(at, years);
  // "<n>年后", "<n>年之后", "<n>年以后", "<n>载后"; "<n>日", "<n>天", "<n>个月".
  for (std::size_t i = 0; i < t.size(); ++i) {
    // A run is read from its first character only: 十八年后 gives 18 and is not read again as 8.
    if (!is_numeral(t[i]) || (i > 0 && is_numeral(t[i - 1]))) continue;
    std::size_t j = i;
    while (j < t.size() && is_numeral(t[j])) ++j;
    const std::int64_t n = numeral_value(std::u32string_view(t).substr(i, j - i));
    if (n < 0 || j >= t.size()) continue;
    const std::u32string_view rest = std::u32string_view(t).substr(j);
    // The unit alone is no promise, 后 must follow. Days and months divide down to whole years:
    // 四十九日后 gives 49 / 365 = 0, 十八个月后 gives 18 / 12 = 1.
    if (rest.starts_with(U"年后") || rest.starts_with(U"年之后") || rest.starts_with(U"年以后") ||
        rest.starts_with(U"载后") || rest.starts_with(U"年后的"))
      take(i, n);
    else if (rest.starts_with(U"日后") || rest.starts_with(U"天后") || rest.starts_with(U"个月后") ||
             rest.starts_with(U"月后"))
      take(i, rest.starts_with(U"个月") || rest.starts_with(U"月") ? n / 12 : n / 365);
  }
  return best;
}

ChainWindow chain_window(std::int64_t age, std::int64_t promised, std::int64_t span) {
  span = std::max<std::int64_t>(1, span);
  if (promised < 0) return ChainWindow{age, age + span};
  const std::int64_t due = age + promised;
  // With age 30 and span 10, a promise of 3 gives 33 to 36, one of 20 gives 50 to 60, and one of 0
  // still leaves a year, 30 to 31.
  return ChainWindow{due, due + std::min(span, std::max<std::int64_t>(1, promised))};
}

}  // namespace story_time
