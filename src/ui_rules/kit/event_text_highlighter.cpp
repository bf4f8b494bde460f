/*
 * Wraps known names in a text in gold colour tags. Candidate spans come from the names held in the
 * game state, from the cached word lists and from book-title marks, all as code-point positions in
 * the same UTF-32 text. They are then sorted, overlaps are dropped, and the text is written out
 * once with each "[" escaped. The word lists are read under a mutex on the first call and reused
 * until reset_for_tests clears them.
 */
#include "ui_rules/kit/event_text_highlighter.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/content.h"
#include "core/json.h"
#include "core/log.h"
#include "core/text.h"
#include "state/game_state.h"

namespace xianlu::EventTextHighlighter {

namespace {

using Shape = WordListFile::Shape;

// Shorter terms are left out, since a single character would also match inside unrelated words.
void add_term(std::vector<std::string>& out, std::string term) {
  if (text::length(term) >= 2) out.push_back(std::move(term));
}

// A list gives each item; a record its `name`; a text itself.
void collect(const Json& value, std::vector<std::string>& out) {
  // Lists may nest to any depth. Numbers, booleans and nulls add nothing.
  if (value.is_array()) {
    for (const Json& item : value) collect(item, out);
  } else if (value.is_object()) {
    if (const Json* name = json::find(value, "name")) add_term(out, json::loose_text(*name));
  } else if (value.is_string()) {
    add_term(out, value.get<std::string>());
  }
}

// A file that is absent, unreadable or of another form than expected adds no terms, and the
// remaining files are still collected.
void collect_file(const WordListFile& file, std::vector<std::string>& out) {
  if (!ContentDir::exists(file.path)) {
    logf("EventTextHighlighter: 词表缺失 %s", std::string(file.path));
    return;
  }
  const JsonRead read = ContentDir::read_json(file.path);
  if (!read.ok()) return;
  const Json& root = read.value;
  // This case comes before the object test because here the root itself may be an array.
  if (file.key.empty() && file.shape == Shape::list) {
    collect(root, out);
    return;
  }
  if (!root.is_object()) return;
  const Json* at = file.key.empty() ? &root : json::find(root, file.key);
  if (!at) return;
  switch (file.shape) {
    case Shape::list:
      collect(*at, out);
      break;
    case Shape::record_values:
      if (at->is_object())
        for (const auto& [key, value] : at->items()) collect(value, out);
      break;
    case Shape::dao_titles:
      if (!at->is_object()) break;
      // Stem and suffix are joined before the length test, so two parts of one character each
      // still make a valid term. A part that is absent counts as empty text.
      for (const auto& [category, titles] : at->items()) {
        if (!titles.is_array()) continue;
        for (const Json& t : titles)
          if (t.is_object())
            add_term(out, json::loose_text(json::find(t, "stem") ? t["stem"] : Json("")) +
                              json::loose_text(json::find(t, "suffix") ? t["suffix"] : Json("")));
      }
      break;
  }
}

// Guards g_terms, both while it is filled and while it is reset.
std::mutex g_terms_mutex;
std::unique_ptr<std::vector<std::string>> g_terms;

std::vector<std::string> run_state_terms(const GameState* state) {
  std::vector<std::string> terms;
  // Without a state there are no personal names, and decorate works from the word lists and book
  // titles alone.
  if (!state) return terms;
  const std::string name = state->get_character_name();
  if (!name.empty() && name != NO_NAME) terms.push_back(name);
  if (std::string title = state->get_dao_title_name(); !title.empty()) terms.push_back(std::move(title));
  if (std::string honor = state->get_dao_title_honor(); !honor.empty()) terms.push_back(std::move(honor));
  for (const Json& skill : state->get_skills()) add_term(terms, json::get_string(skill, "name"));
  for (const Json& p : state->get_possessions())
    if (json::get_string(p, "content_type") == "talismans") add_term(terms, json::get_string(p, "name"));
  return terms;
}

struct Span {
  // Half-open range of code points: end is one past the last character.
  std::size_t begin, end;
};

// Only "[" needs an escape; with no "[" before it, a "]" reads as an ordinary character.
void escape_into(std::string& out, std::u32string_view part) {
  for (char32_t c : part) {
    if (c == U'[')
      out += "[lb]";
    else
      out += text::from_u32(std::u32string_view(&c, 1));
  }
}

// "《", 1 to 24 characters that are no book-title mark, "》".
void add_book_titles(const std::u32string& t, std::vector<Span>& spans) {
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] != U'《') {
      ++i;
      continue;
    }
    // The scan may run one character past the limit, so that a title of exactly 24 characters
    // still reaches its closing mark while one of 25 is refused below.
    std::size_t j = i + 1;
    while (j < t.size() && j - i - 1 <= MAX_TITLE_CHARS && t[j] != U'《' && t[j] != U'》') ++j;
    const std::size_t inside = j - i - 1;
    if (j < t.size() && t[j] == U'》' && inside >= 1 && inside <= MAX_TITLE_CHARS) {
      spans.push_back(Span{i, j + 1});
      i = j + 1;
    } else {
      // Moving on by one lets an inner mark open its own title: in "《甲《乙》" the first mark fails
      // and "《乙》" is taken.
      ++i;
    }
  }
}

}  // namespace

const std::vector<std::string>& static_terms() {
  std::lock_guard lock(g_terms_mutex);
  if (!g_terms) {
    auto terms = std::make_unique<std::vector<std::string>>();
    for (const WordListFile& file : WORD_LIST_FILES) collect_file(file, *terms);
    for (std::string_view npc : STORY_NPC_NAMES) terms->emplace_back(npc);
    for (std::string_view realm : REALM_TERMS) terms->emplace_back(realm);
    g_terms = std::move(terms);
  }
  // The reference outlives the lock and stays valid until reset_for_tests destroys the list.
  return *g_terms;
}

void reset_for_tests() {
  std::lock_guard lock(g_terms_mutex);
  g_terms.reset();
}

std::string decorate(std::string_view input, const GameState* state) {
  if (input.empty()) return "";
  // Text that was decorated before must not pass through again, or the "[" of its own tags would
  // be escaped and shown.
  if (text::contains(input, OPEN_TAG)) return std::string(input);
  const std::u32string t = text::to_u32(input);
  std::vector<Span> spans;
  auto add_term_spans = [&](const std::string& term) {
    const std::u32string needle = text::to_u32(term);
    if (needle.size() < 2) return;
    std::size_t from = 0;
    for (std::size_t found = 0; found < MAX_SPANS_PER_TERM; ++found) {
      const std::size_t at = t.find(needle, from);
      if (at == std::u32string::npos) break;
      spans.push_back(Span{at, at + needle.size()});
      // The search goes on behind the match, so spans of one term never overlap each other.
      from = at + needle.size();
    }
  };
  for (const std::string& term : run_state_terms(state)) add_term_spans(term);
  for (const std::string& term : static_terms()) add_term_spans(term);
  add_book_titles(t, spans);

  std::string out;
  if (spans.empty()) {
    escape_into(out, t);
    return out;
  }
  // At the same start the longer span comes first and wins: of [0,4) and [0,2) the first is kept,
  // done becomes 4, and the second is dropped because it begins before 4.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  std::size_t done = 0;
  const std::u32string_view view(t);
  for (const Span& s : spans) {
    if (s.begin < done) continue;  // overlaps a kept span: dropped whole
    escape_into(out, view.substr(done, s.begin - done));
    out += OPEN_TAG;
    escape_into(out, view.substr(s.begin, s.end - s.begin));
    out += CLOSE_TAG;
    done = s.end;
  }
  escape_into(out, view.substr(done));
  return out;
}

std::string decorate(std::string_view text) { return decorate(text, GameState::current()); }

}  // namespace xianlu::EventTextHighlighter
