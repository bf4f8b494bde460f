// StoryCheck: the words of a card, and of the ending it brings, held against
// who the life is: kin and a family home an orphan was never given, a town
// the camp's child never lived in, children without a marriage, letters the
// life has or lacks, scenes of a child or of the old at the wrong age, the
// character's age said in words, and digits in the prose.

#include "sim/story_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/format.h"
#include "core/json.h"
#include "core/lookup.h"
#include "core/text.h"
#include "event/story_households.h"
#include "event/story_reading.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

bool is_break(char32_t c) { return c == U'。' || c == U'！' || c == U'？' || c == U'\n' || c == U'；'; }

// The sentences of a text, trimmed.
std::vector<std::string> sentences_of(const std::string& text) {
  const std::u32string t = text::to_u32(text);
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && !is_break(t[i])) continue;
    const std::size_t to = i < t.size() ? i + 1 : i;
    std::string s = text::trim(text::from_u32(std::u32string_view(t).substr(from, to - from)));
    if (!s.empty()) out.push_back(std::move(s));
    from = i + 1;
  }
  return out;
}

template <std::size_t N>
bool names_any(const std::string& sentence, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return text::contains(sentence, w); });
}

template <std::size_t N>
bool holds_any_of(const GameState& state, const std::array<std::string_view, N>& tags) {
  return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) { return state.has_tag(t); });
}

// Arabic digits, half or full width: story text counts in Chinese numerals.
bool has_digit(const std::string& s) {
  if (s.find_first_of("0123456789") != std::string::npos) return true;
  const std::u32string t = text::to_u32(s);
  return std::any_of(t.begin(), t.end(), [](char32_t c) { return c >= U'０' && c <= U'９'; });
}

// The life reads and writes: by its upbringing, or since a card taught it.
bool lettered(const GameState& state) {
  return listed(STORY_LETTERED_ORIGINS, state.get_origin_id()) || state.has_tag(STORY_LETTERED_TAG);
}

// The character's own age: the words open the sentence or follow "你".
bool said_of_the_character(const std::string& sentence, std::string_view word) {
  const std::size_t at = sentence.find(word);
  if (at == std::string::npos) return false;
  const std::string_view lead = std::string_view(sentence).substr(0, at);
  return lead.empty() || lead == "“" || text::ends_with(lead, "你") || text::ends_with(lead, "你已");
}

}  // namespace

void StoryCheck::_note_letters_when_shown(const GameState& state) {
  _lettered_when_shown = lettered(state);
}

void StoryCheck::_check_life_words(const std::string& id, const Json& card, const Json* definition, std::int64_t age,
                                   const Json& outcome, const GameState& state) {
  const bool opening = json::get_string(card, "_v19_kind") == "opening";
  std::string shown = json::get_string(card, "description_template");
  if (shown.empty()) shown = json::get_string(card, "text");
  // Childhood is told by the openings: what they say of parents holds for the life.
  if (opening && (text::contains(shown, "娘") || text::contains(shown, "爹") || text::contains(shown, "母亲")))
    _parents_told = true;
  // The story as read: the card and what came of the answer. An option is a
  // button, whose label may carry its numbers ("度过 3 年", "心魔+1").
  std::vector<std::string> said = sentences_of(shown);
  for (std::string& s : sentences_of(json::get_string(outcome, "result_text"))) said.push_back(std::move(s));
  // The ending is told of this life too.
  for (std::string& s : sentences_of(json::get_string(json::object_ref(outcome, "ending"), "text")))
    said.push_back(std::move(s));
  const std::size_t prose = said.size();
  for (const Json& option : json::array_ref(card, "choices"))
    for (std::string& s : sentences_of(json::get_string(option, "text"))) said.push_back(std::move(s));

  const bool orphan = listed(STORY_ORPHAN_ORIGINS, state.get_origin_id());
  const bool camp = listed(STORY_CAMP_ORIGINS, state.get_origin_id());
  // A mortal of the camp lives in it: no town or free village is the scene of
  // a card not written for the camp, till the life is off the camp's roll
  // (the reading counts the camp's village words of its own).
  const bool in_camp = camp && state.get_realm_index() == 0 && !holds_any_of(state, STORY_CAMP_LEFT_TAGS) &&
                       !(definition && json::find(*definition, "origin"));
  const bool married = holds_any_of(state, STORY_MARRIED_TAGS);
  const bool lettered_now = lettered(state);
  // The age the life married at, where it did.
  std::int64_t wed = -1;
  for (std::string_view t : STORY_MARRIED_TAGS)
    if (const auto at = _tag_age.find(t); at != _tag_age.end() && (wed < 0 || at->second < wed)) wed = at->second;
  // Letters learned as a child: by the upbringing, or from a card by then.
  const auto letters_at = _tag_age.find(STORY_LETTERED_TAG);
  const bool schooled_young = listed(STORY_LETTERED_ORIGINS, state.get_origin_id()) || letters_at == _tag_age.end() ||
                              letters_at->second <= STORY_CHILDHOOD_LETTERS_AGE;
  for (std::size_t i = 0; i < said.size(); ++i) {
    const std::string& s = said[i];
    // An orphan who married has the spouse's kin; parents only if the childhood told of them.
    if (orphan && !opening &&
        ((!_parents_told && names_any(s, STORY_PARENT_WORDS)) || (!married && names_any(s, STORY_KIN_WORDS))))
      _add(Kind::orphan_kin, id, s);
    else if (camp && !opening && names_any(s, STORY_VILLAGE_WORDS))
      _add(Kind::orphan_kin, id, "流放营：" + s);
    else if (in_camp && !opening && names_any(s, STORY_CAMP_TOWN_WORDS) && !names_any(s, STORY_CAMP_HOME_WORDS))
      _add(Kind::orphan_kin, id, "流放营无市镇：" + s);
    else if (!married && !opening && names_any(s, STORY_CHILDREN_WORDS))
      _add(Kind::orphan_kin, id, "未成家：" + s);
    if (!opening && _lettered_when_shown && names_any(s, STORY_UNLETTERED_WORDS))
      _add(Kind::literacy, id, "识字：" + s);
    if (!opening && !lettered_now && names_any(s, STORY_LETTERED_WORDS)) _add(Kind::literacy, id, "不识字：" + s);
    else if (!opening && !_lettered_when_shown && names_any(s, STORY_STUDIED_WORDS))
      _add(Kind::literacy, id, "未读过书：" + s);
    else if (!opening && _lettered_when_shown && !schooled_young && names_any(s, STORY_CHILDHOOD_STUDY_WORDS))
      _add(Kind::literacy, id, "少时未读书：" + s);
    for (const StoryAgeWord& w : STORY_SCENE_AGES)
      if (text::contains(s, w.word) && !story_age_fits(w.min_age, w.max_age, age))
        _add(Kind::child_scene, id, tfmt("（%d岁）%s", age, s));
    for (const StoryAgeWord& w : STORY_AGE_WORDS)
      if (said_of_the_character(s, w.word) && !story_age_fits(w.min_age, w.max_age, age))
        _add(Kind::stated_age, id, tfmt("（%d岁）%s", age, s));
    if (i < prose && has_digit(s)) _add(Kind::arabic_digit, id, s);
    if (!opening && wed >= 0 && age - wed > STORY_SMALL_CHILD_YEARS && names_any(s, STORY_SMALL_CHILD_WORDS))
      _add(Kind::child_scene, id, tfmt("（%d岁，%d岁成家）%s", age, wed, s));
    if (!opening && wed >= 0 &&
        ((age - wed < STORY_GRANDCHILD_YEARS && names_any(s, STORY_GRANDCHILD_WORDS)) ||
         (age - wed < STORY_GROWN_CHILD_YEARS && names_any(s, STORY_GROWN_CHILD_WORDS)))) {
      _add(Kind::stated_age, id, tfmt("（%d岁，%d岁成家）%s", age, wed, s));
      wed = -1;  // once a card
    }
  }
  const std::string title = json::get_string(card, "title");
  for (const StoryAgeWord& w : STORY_SCENE_AGES)
    if (text::contains(title, w.word) && !story_age_fits(w.min_age, w.max_age, age))
      _add(Kind::child_scene, id, tfmt("（%d岁）「%s」", age, title));
  // The card's own window, where a road other than the pool's draw brought it.
  if (definition) {
    const std::int64_t low = json::get_int(*definition, "min_age", 0);
    const std::int64_t high = json::get_int(*definition, "max_age", 0);
    if ((low > 0 || high > 0) && !story_age_fits(low, high, age))
      _add(Kind::child_scene, id, tfmt("（%d岁，限%d-%d岁）%s", age, low, high, json::get_string(card, "title")));
  }
}

}  // namespace xianlu
