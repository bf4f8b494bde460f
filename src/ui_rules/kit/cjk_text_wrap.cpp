#include "ui_rules/kit/cjk_text_wrap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/text.h"
#include "ui_rules/kit/bbcode_text.h"

namespace xianlu::CJKTextWrap {

namespace {

bool in_set(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool is_han(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// One unbreakable piece: its text and, for the markup wrapper, where it
// starts in the input, the size it is drawn at and whether it is a newline.
struct Atom {
  std::u32string s;
  std::size_t src = 0;
  int size = 0;
  bool hard = false;
};

struct VisibleChar {
  char32_t ch;
  std::size_t src;
  int size;
};

// The atom rules over visible characters; a newline becomes a hard atom when
// `newline_is_hard`.
std::vector<Atom> atomize(const std::vector<VisibleChar>& chars, bool newline_is_hard) {
  std::vector<Atom> atoms;
  const std::size_t n = chars.size();
  std::size_t i = 0;
  auto push = [&](std::size_t from, std::size_t to) {
    Atom a{{}, chars[from].src, chars[from].size, false};
    for (std::size_t k = from; k < to; ++k) a.s.push_back(chars[k].ch);
    atoms.push_back(std::move(a));
  };
  while (i < n) {
    const char32_t c = chars[i].ch;
    if (c == U' ') {
      // A space rides on the atom before it; one that opens a paragraph or a
      // hard-broken segment is dropped.
      if (!atoms.empty() && !atoms.back().hard) atoms.back().s.push_back(c);
      ++i;
      continue;
    }
    if (newline_is_hard && c == U'\n') {
      atoms.push_back(Atom{U"\n", chars[i].src, chars[i].size, true});
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (in_set(LATIN_CHARS, c)) {
      while (j < n && in_set(LATIN_CHARS, chars[j].ch)) ++j;
      // A number keeps the unit after it: the Han character, across one space.
      std::size_t look = j;
      if (look < n && chars[look].ch == U' ') ++look;
      if (look < n && is_han(chars[look].ch)) j = look + 1;
    } else {
      while (j < n && chars[j].ch == c) ++j;
    }
    push(i, j);
    i = j;
  }
  return atoms;
}

std::vector<Atom> atoms_of_u32(std::u32string_view paragraph) {
  std::vector<VisibleChar> chars;
  chars.reserve(paragraph.size());
  for (std::size_t k = 0; k < paragraph.size(); ++k) chars.push_back(VisibleChar{paragraph[k], k, 0});
  return atomize(chars, false);
}

char32_t last_non_space(const std::u32string& s) {
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (*it != U' ') return *it;
  return 0;
}

// A break before atom m is allowed when m may open a line and m - 1 may close one.
bool legal_break(const std::vector<Atom>& atoms, std::size_t m) {
  return !in_set(NO_LINE_START, atoms[m].s.front()) && !in_set(NO_LINE_END, last_non_space(atoms[m - 1].s));
}

// Whether the break after a line that ends before atom `end` is forbidden; a
// line may not end with an opening mark even at the end of the text.
bool needs_pull(const std::vector<Atom>& atoms, std::size_t end, std::size_t to) {
  if (end < to) return !legal_break(atoms, end);
  return in_set(NO_LINE_END, last_non_space(atoms[end - 1].s));
}

std::vector<double> measure(const std::vector<Atom>& atoms, const TextMeasurer& font, int font_size, bool own_size) {
  std::vector<double> widths;
  widths.reserve(atoms.size());
  for (const Atom& a : atoms) widths.push_back(font(text::from_u32(a.s), own_size ? a.size : font_size));
  return widths;
}

struct Range {
  std::size_t begin, end;
};

// Greedy filling of atoms [from, to); a line always takes its first atom, and
// gives back atoms while the break after it is forbidden.
std::vector<Range> line_ranges(const std::vector<Atom>& atoms, const std::vector<double>& widths, std::size_t from,
                               std::size_t to, double max_width) {
  std::vector<Range> lines;
  std::size_t start = from;
  while (start < to) {
    double width = widths[start];
    std::size_t end = start + 1;
    while (end < to && width + widths[end] <= max_width) width += widths[end++];
    while (end - start > 1 && needs_pull(atoms, end, to)) --end;
    lines.push_back(Range{start, end});
    start = end;
  }
  return lines;
}

std::u32string join_range(const std::vector<Atom>& atoms, Range r) {
  std::u32string line;
  for (std::size_t k = r.begin; k < r.end; ++k) line += atoms[k].s;
  return line;
}

// The least-cost partition into exactly `count` lines, as line starts; empty
// when no valid partition exists.
std::vector<std::size_t> best_partition(const std::vector<Atom>& atoms, const std::vector<double>& widths,
                                        double max_width, std::size_t count, double total) {
  const std::size_t n = atoms.size();
  if (count > n) return {};
  constexpr double INF = std::numeric_limits<double>::infinity();
  std::vector<double> prefix(n + 1, 0.0);
  for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + widths[k];
  const double target = total / static_cast<double>(count);
  std::vector<std::vector<double>> best(count + 1, std::vector<double>(n + 1, INF));
  std::vector<std::vector<std::size_t>> start(count + 1, std::vector<std::size_t>(n + 1, 0));
  best[0][0] = 0.0;
  for (std::size_t j = 1; j <= count; ++j) {
    for (std::size_t i = 1; i <= n; ++i) {
      for (std::size_t m = i; m-- > 0;) {
        const double width = prefix[i] - prefix[m];
        if (width > max_width) break;
        if (best[j - 1][m] == INF || (m > 0 && !legal_break(atoms, m))) continue;
        const double cost = best[j - 1][m] + (width - target) * (width - target);
        if (cost < best[j][i]) {  // strictly cheaper: among equals the later break stays
          best[j][i] = cost;
          start[j][i] = m;
        }
      }
    }
  }
  if (best[count][n] == INF) return {};
  std::vector<std::size_t> starts(count);
  std::size_t i = n;
  for (std::size_t j = count; j >= 1; --j) {
    starts[j - 1] = start[j][i];
    i = start[j][i];
  }
  return starts;
}

bool unusable(std::string_view text, double max_width, const TextMeasurer& font) {
  return text.empty() || !font || !(max_width > 0.0);
}

template <typename LayOut>
std::string per_paragraph(std::string_view text, LayOut lay_out) {
  std::vector<std::string> out;
  for (const std::string& paragraph : text::split(text, "\n")) out.push_back(lay_out(paragraph));
  return text::join(out, "\n");
}

std::string greedy_paragraph(const std::vector<Atom>& atoms, const std::vector<double>& widths, double max_width) {
  std::vector<std::string> lines;
  for (const Range& r : line_ranges(atoms, widths, 0, atoms.size(), max_width))
    lines.push_back(text::from_u32(join_range(atoms, r)));
  return text::join(lines, "\n");
}

}  // namespace

std::vector<std::string> atoms_of(std::string_view paragraph) {
  std::vector<std::string> out;
  for (const Atom& a : atoms_of_u32(text::to_u32(paragraph))) out.push_back(text::from_u32(a.s));
  return out;
}

std::string wrap(std::string_view text, double max_width, const TextMeasurer& font, int font_size) {
  if (unusable(text, max_width, font)) return std::string(text);
  return per_paragraph(text, [&](const std::string& paragraph) {
    const std::vector<Atom> atoms = atoms_of_u32(text::to_u32(paragraph));
    return greedy_paragraph(atoms, measure(atoms, font, font_size, false), max_width);
  });
}

std::string wrap_balanced(std::string_view text, double max_width, const TextMeasurer& font, int font_size) {
  if (unusable(text, max_width, font)) return std::string(text);
  return per_paragraph(text, [&](const std::string& paragraph) {
    const std::vector<Atom> atoms = atoms_of_u32(text::to_u32(paragraph));
    const std::vector<double> widths = measure(atoms, font, font_size, false);
    double total = 0.0;
    for (double w : widths) total += w;
    if (atoms.empty() || total <= max_width) return paragraph;
    const auto first = static_cast<std::size_t>(std::ceil(total / max_width));
    for (std::size_t count = first; count < first + 4; ++count) {
      const std::vector<std::size_t> starts = best_partition(atoms, widths, max_width, count, total);
      if (starts.empty()) continue;
      std::vector<std::string> lines;
      for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : atoms.size();
        lines.push_back(text::from_u32(join_range(atoms, Range{starts[k], end})));
      }
      return text::join(lines, "\n");
    }
    return greedy_paragraph(atoms, widths, max_width);
  });
}

std::string wrap_bbcode(std::string_view text, double max_width, const TextMeasurer& font, int font_size) {
  if (unusable(text, max_width, font)) return std::string(text);
  std::u32string input = text::to_u32(text);
  std::vector<VisibleChar> chars;
  std::vector<int> sizes;
  for (const BBCodeText::Token& t : BBCodeText::scan(input)) {
    if (!t.is_tag) {
      chars.push_back(VisibleChar{t.ch, t.src, sizes.empty() ? font_size : sizes.back()});
    } else if (const std::int64_t size = BBCodeText::font_size_of(t.tag); size >= 0) {
      sizes.push_back(static_cast<int>(size));
    } else if (t.tag.rfind(U"font_size=", 0) == 0) {
      sizes.push_back(sizes.empty() ? font_size : sizes.back());  // a size that is no number keeps the current one
    } else if (t.tag == U"/font_size" && !sizes.empty()) {
      sizes.pop_back();
    }
  }
  const std::vector<Atom> atoms = atomize(chars, true);
  if (atoms.empty()) return std::string(text);
  const std::vector<double> widths = measure(atoms, font, font_size, true);
  std::vector<std::size_t> breaks;
  std::size_t segment = 0;
  for (std::size_t k = 0; k <= atoms.size(); ++k) {
    if (k < atoms.size() && !atoms[k].hard) continue;
    const std::vector<Range> lines = line_ranges(atoms, widths, segment, k, max_width);
    for (std::size_t l = 1; l < lines.size(); ++l) breaks.push_back(atoms[lines[l].begin].src);
    segment = k + 1;
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) input.insert(*it, 1, U'\n');
  return text::from_u32(input);
}

}  // namespace xianlu::CJKTextWrap
