/*
 * Reads BBCode into a flat list of tokens and derives character counts, font sizes and Qt rich
 * text from it. Both visible_length and to_qt_markup go through scan, so a visible_characters
 * limit counts the same units that visible_length reports. The conversion tracks open tags in a
 * colour stack, a size stack and an underline depth. Neighbouring characters of equal style gather
 * in one run, which is written as a single span once the style changes or the text ends.
 */
#include "ui_rules/kit/bbcode_text.h"

#include <algorithm>
#include <optional>

#include "core/text.h"

namespace xianlu::BBCodeText {

namespace {

bool starts_with(std::u32string_view s, std::u32string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool is_hex(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'); }
bool is_alpha(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; anything else is no
// colour, so nothing but a colour ever reaches a style attribute.
std::optional<std::string> css_colour(std::u32string_view value) {
  if (!value.empty() && value[0] == U'#') {
    const std::u32string_view digits = value.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), is_hex)) return std::nullopt;
    if (digits.size() == 3 || digits.size() == 6) return text::from_u32(value);
    // The last two digits move to the front: "#11223380" comes out as "#80112233".
    if (digits.size() == 8)  // BBCode writes the alpha last, Qt first
      return "#" + text::from_u32(digits.substr(6, 2)) + text::from_u32(digits.substr(0, 6));
    return std::nullopt;
  }
  if (value.empty() || value.size() > 24 || !std::all_of(value.begin(), value.end(), is_alpha)) return std::nullopt;
  return text::from_u32(value);
}

struct Style {
  std::string colour;
  // -1 stands for no size of its own; open_span writes a font size only when it is above 0.
  std::int64_t size = -1;
  bool underline = false;
  bool operator==(const Style&) const = default;
};

void append_escaped(std::string& out, char32_t c) {
  switch (c) {
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'&': out += "&amp;"; break;
    case U'"': out += "&quot;"; break;
    case U'\n': out += "<br/>"; break;
    default: out += text::from_u32(std::u32string_view(&c, 1));
  }
}

// The default style gives an empty string, which tells flush in to_qt_markup to leave out the
// closing tag as well.
std::string open_span(const Style& s) {
  std::string css;
  if (!s.colour.empty()) css += "color:" + s.colour + ";";
  if (s.size > 0) css += "font-size:" + std::to_string(s.size) + "px;";
  if (s.underline) css += "text-decoration:underline;";
  return css.empty() ? std::string() : "<span style=\"" + css + "\">";
}

}  // namespace

std::vector<Token> scan(std::u32string_view markup) {
  std::vector<Token> tokens;
  // The last "]" tells at once whether a "[" has one after it.
  const std::size_t last_close = markup.rfind(U']');
  std::size_t i = 0;
  while (i < markup.size()) {
    const char32_t c = markup[i];
    if (c == U'[' && last_close != std::u32string_view::npos && last_close > i) {
      // The test above guarantees a "]" after i, so close is never npos and the arithmetic on it
      // holds.
      const std::size_t close = markup.find(U']', i + 1);
      // The body ends at the first "]", whatever stands between: "[a[b]" is one tag with the text
      // "a[b", and "[]" is a tag with empty text.
      const std::u32string_view body = markup.substr(i + 1, close - i - 1);
      if (body == U"lb" || body == U"rb")
        tokens.push_back(Token{false, body == U"lb" ? U'[' : U']', {}, i});
      else
        tokens.push_back(Token{true, 0, std::u32string(body), i});
      i = close + 1;
      continue;
    }
    tokens.push_back(Token{false, c, {}, i});
    ++i;
  }
  return tokens;
}

std::size_t visible_length(std::string_view markup) {
  const std::vector<Token> tokens = scan(text::to_u32(markup));
  return static_cast<std::size_t>(std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return !t.is_tag; }));
}

std::int64_t font_size_of(std::u32string_view tag) {
  constexpr std::u32string_view prefix = U"font_size=";
  if (!starts_with(tag, prefix)) return -1;
  const std::u32string_view digits = tag.substr(prefix.size());
  // Four digits at most keep the value within 9999, so the sum below cannot overflow.
  // "font_size=0" still yields 0, not -1.
  if (digits.empty() || digits.size() > 4) return -1;
  std::int64_t n = 0;
  for (char32_t d : digits) {
    if (d < U'0' || d > U'9') return -1;
    n = n * 10 + (d - U'0');
  }
  return n;
}

std::string to_qt_markup(std::string_view markup, std::int64_t visible_characters) {
  std::vector<std::string> colours;
  std::vector<std::int64_t> sizes;
  int underline = 0;
  std::string out = "<span style=\"white-space:pre-wrap;\">";
  std::string run;
  Style run_style;
  bool run_open = false;
  auto flush = [&] {
    if (!run_open) return;
    const std::string open = open_span(run_style);
    out += open + run + (open.empty() ? "" : "</span>");
    run.clear();
    run_open = false;
  };
  std::int64_t shown = 0;
  for (const Token& t : scan(text::to_u32(markup))) {
    if (t.is_tag) {
      const std::u32string_view tag = t.tag;
      if (starts_with(tag, U"color=")) {
        // An unusable colour still opens a level, so its closing tag pops it.
        colours.push_back(css_colour(tag.substr(6)).value_or(colours.empty() ? "" : colours.back()));
      } else if (tag == U"/color") {
        if (!colours.empty()) colours.pop_back();
      } else if (starts_with(tag, U"font_size=")) {
        const std::int64_t size = font_size_of(tag);
        // A size of 0 or one that cannot be read repeats the enclosing size, so its closing tag
        // pops its own level and not the outer one.
        sizes.push_back(size > 0 ? size : (sizes.empty() ? -1 : sizes.back()));
      } else if (tag == U"/font_size") {
        if (!sizes.empty()) sizes.pop_back();
      } else if (tag == U"u") {
        ++underline;
      } else if (tag == U"/u") {
        // A stray "[/u]" stops at 0; a negative depth would swallow the next "[u]".
        underline = std::max(0, underline - 1);
      }
      // Tags only change the stacks and never end a run themselves, so an empty "[u][/u]" between
      // two letters leaves them in one span.
      continue;
    }
    // Tested before the character is counted, so a limit of 0 shows nothing. The run still open at
    // the break is written by the flush after the loop.
    if (visible_characters >= 0 && shown >= visible_characters) break;
    ++shown;
    const Style style{colours.empty() ? "" : colours.back(), sizes.empty() ? -1 : sizes.back(), underline > 0};
    if (!run_open || !(style == run_style)) {
      // The old run must be written before run_style is replaced, because flush builds its span
      // from run_style.
      flush();
      run_style = style;
      run_open = true;
    }
    append_escaped(run, t.ch);
  }
  flush();
  out += "</span>";
  return out;
}

}  // namespace xianlu::BBCodeText
