#pragma once
// Time as the cards tell it: the numerals of the texts, the delay a text
// promises before what it announces, and the window in which a chained card
// keeps that promise given how many years one card of the realm spans.

#include <cstdint>
#include <string_view>

namespace story_time {

// Whether the code point is a digit or a Chinese numeral character.
bool is_numeral(char32_t c);
// A Chinese or Arabic numeral ("一百零二", "十八", "49"); -1 when it is none.
// `unit`, when given, gets the place of its last digit (七百 100, 二十 10, 十八 1).
std::int64_t numeral_value(std::u32string_view s, std::int64_t* unit = nullptr);
// The years a text promises before what it announces comes ("三年后" 3,
// "明年" 1, "四十九日" 0): its first such promise, or -1 when it makes none.
std::int64_t promised_years(std::string_view text);

// The ages between which a follow-up keeps its cause's word.
struct ChainWindow {
  std::int64_t due = 0;
  std::int64_t latest = 0;
};
// For a cause answered at `age` that promised `promised` years (-1: none),
// when one card of the realm spans up to `span` years: an unstated time is
// the next card; a stated one may be missed by no more than its own length.
ChainWindow chain_window(std::int64_t age, std::int64_t promised, std::int64_t span);

}  // namespace story_time
