#pragma once
// BBCode of the rich-text labels: the scan that tells tags from visible
// characters (one visible character is one code point; the "[lb]" and "[rb]"
// escapes are one each), shared by the wrapper and the label, and the label's
// conversion to Qt's rich-text markup up to its first N visible characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu::BBCodeText {

// One piece of scanned markup: a tag (its text between the brackets) or a
// visible character. `src` is the code-point index in the input where the
// piece starts (the "[" of a tag or of an escape).
struct Token {
  bool is_tag = false;
  char32_t ch = 0;
  std::u32string tag;
  std::size_t src = 0;
};

// A "[" with a "]" later in the text opens a tag; "lb" and "rb" are the
// escaped brackets. Any other "[" is an ordinary character.
std::vector<Token> scan(std::u32string_view markup);

// The number of visible characters of the markup.
std::size_t visible_length(std::string_view markup);

// The whole number of a "font_size=N" tag, or -1 when the tag is not one.
std::int64_t font_size_of(std::u32string_view tag);

// Qt rich text for the markup's first `visible_characters` characters (all
// when negative): colour, font size and underline become styled spans, text is
// escaped ("<", ">", "&"), newlines become line breaks and spaces are kept.
// Unknown tags and colour values that are not colours are dropped.
std::string to_qt_markup(std::string_view markup, std::int64_t visible_characters = -1);

}  // namespace xianlu::BBCodeText
