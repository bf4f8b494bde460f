#pragma once
// CJKTextWrap: line breaks for Chinese display text by the line-breaking
// rules (no comma opens a line, no opening bracket closes one, a Latin run or
// a run of one repeated character stays whole), each piece measured in the
// font and size the text is drawn in.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu {

// The advance width in pixels of a string on one line at a pixel size, in the
// font the text will be drawn in. An empty measurer stands for a missing font.
using TextMeasurer = std::function<double(std::string_view text, int font_size)>;

namespace CJKTextWrap {

inline constexpr std::u32string_view NO_LINE_START =
    U"，。、；：！？）〕》」』】〉”’…—％%·,.;:!?)]}\"'";
inline constexpr std::u32string_view NO_LINE_END = U"（〔《「『【〈“‘([{";
inline constexpr std::u32string_view LATIN_CHARS =
    U"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ%+.→°×~";

// Greedy filling: the paragraphs with newlines inserted so every line fits.
std::string wrap(std::string_view text, double max_width, const TextMeasurer& font, int font_size);
// Lines of nearly equal width for each paragraph that does not fit on one line.
std::string wrap_balanced(std::string_view text, double max_width, const TextMeasurer& font, int font_size);
// Greedy filling of BBCode markup: the input with newlines inserted before the
// first visible character of each wrapped line; every tag stays where it was.
std::string wrap_bbcode(std::string_view text, double max_width, const TextMeasurer& font, int font_size);
// The unbreakable pieces of one paragraph, trailing spaces included.
std::vector<std::string> atoms_of(std::string_view paragraph);

}  // namespace CJKTextWrap
}  // namespace xianlu
