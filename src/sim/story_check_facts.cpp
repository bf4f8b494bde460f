// StoryCheck: what a card says against the life's fact record (who is gone,
// what it never had), the times its words claim or promise, and the scene
// families a life should meet once.

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "core/format.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/skill_archetypes.h"
#include "sim/story_check.h"
#include "event/story_facts.h"
#include "event/story_reading.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Words that claim only days have passed since what they tell of.
constexpr std::array<std::string_view, 16> ELAPSED_CLAIMS = {
    "才过了几日", "才过几日", "才二十来天", "才几天", "才过了几天", "没过几天", "不过几日", "才过了三天",
    "才三天", "才过了半月", "才半个月", "才一个月", "不到一月", "不到一个月",
    // A stay of days, where a theme tree's steps told it for years.
    "只住了几天", "没待几天"};
// Words that claim a few years at most: a realm "才不久" reached is young still,
// and so is a soul "成婴不久".
constexpr std::array<std::string_view, 2> NOT_LONG_CLAIMS = {"才不久", "成婴不久"};
constexpr std::int64_t NOT_LONG_YEARS = 10;

constexpr std::array<std::string_view, 5> REALM_STEPS = {"筑基", "结丹", "金丹", "元婴", "化神"};

// The first of `words` in `text`, or an empty view.
std::string_view first_word(const std::string& text, const auto& words) {
  for (std::string_view w : words)
    if (!w.empty() && text::contains(text, w)) return w;
  return {};
}

std::string first_sentence(const std::string& text) {
  const std::u32string t = text::to_u32(text);
  std::size_t to = 0;
  while (to < t.size() && t[to] != U'。' && t[to] != U'！' && t[to] != U'？' && t[to] != U'\n') ++to;
  return text::from_u32(std::u32string_view(t).substr(0, to));
}

std::vector<std::string> gate_tags(const Json& definition) {
  std::vector<std::string> gates = json::string_list(json::array_ref(definition, "requires_tags"));
  for (std::string& t : json::string_list(json::array_ref(definition, "any_tags"))) gates.push_back(std::move(t));
  return gates;
}

}  // namespace

// The sentence of `text` that holds `word`.
std::string StoryCheck::_sentence_with(const std::string& text, std::string_view word) {
  const std::size_t at = text.find(word);
  if (at == std::string::npos) return std::string(word);
  return _sentence_at(text::to_u32(text), text::to_u32(text.substr(0, at)).size());
}

void StoryCheck::_note_tags(const GameState& state, std::int64_t age) {
  for (std::string& tag : state.get_tags()) _tag_age.try_emplace(std::move(tag), age);
  // A tag given up and gained again is new again.
  for (auto it = _tag_age.begin(); it != _tag_age.end();)
    it = state.has_tag(it->first) ? std::next(it) : _tag_age.erase(it);
}

void StoryCheck::_check_told_technique(const std::string& id, const Json& card, const Json* definition,
                                       std::int64_t choice, const Json& outcome, const std::string& said) {
  const std::string title = json::get_string(card, "title");
  for (const auto& [key, label] : SkillDefinitions::STAGE_LABELS) {
    const std::string tail = "·" + std::string(label);
    if (!text::ends_with(title, tail) || title.size() == tail.size()) continue;
    if (!_told_names.count(title.substr(0, title.size() - tail.size())))
      _add(Kind::never_had, id, "未见习得：" + title);
  }
  const Json& options = definition ? json::array_ref(*definition, "choices") : json::empty_array();
  const bool gate = choice >= 0 && static_cast<std::size_t>(choice) < options.size() &&
                    json::get_bool(options[static_cast<std::size_t>(choice)], "dao_attempt");
  if (!gate || !first_word(said, STORY_METHOD_WORDS).empty())
    for (const Json& name : json::array_ref(outcome, "gained_names")) _told_names.insert(json::loose_text(name));
  for (std::size_t open = said.find("《"); open != std::string::npos; open = said.find("《", open + 1)) {
    const std::size_t from = open + std::string_view("《").size();
    if (const std::size_t close = said.find("》", from); close != std::string::npos)
      _told_names.insert(said.substr(from, close - from));
  }
}

void StoryCheck::_check_named(const std::string& id, const std::string& said, const GameState& state) {
  // Named as had or known: the life holds a tag that brought it in.
  for (const StoryFact& f : STORY_FACTS) {
    if (std::all_of(f.had.begin(), f.had.end(), [](std::string_view t) { return t.empty(); })) continue;
    const std::string_view word = first_word(said, f.named);
    if (word.empty()) continue;
    const bool had = std::any_of(f.had.begin(), f.had.end(), [&](std::string_view t) {
      return !t.empty() && (state.has_tag(t) || _had_when_shown.count(t) > 0);
    });
    // A thing lost was had once.
    const bool lost = (!f.gone.empty() && state.has_tag(f.gone)) || _told_gone.count(f.what) > 0;
    if (!had && !lost && first_word(said, f.ends).empty())
      _add(f.thing ? Kind::never_had : Kind::unintroduced, id, _sentence_with(said, word));
  }
}

void StoryCheck::_check_facts(const std::string& id, const Json* definition, const std::string& raw,
                              const std::string& said, bool follows_its_cause, const GameState& state) {
  _check_named(id, said, state);
  // A technique told rising a stage is one the life holds.
  for (std::size_t at = said.find("》·"); at != std::string::npos; at = said.find("》·", at + 1)) {
    const std::size_t open = said.rfind("《", at);
    if (open == std::string::npos) continue;
    const std::string name = said.substr(open + std::string_view("《").size(), at - open - std::string_view("《").size());
    if (!name.empty() && !state.has_possession_named(name)) _add(Kind::never_had, id, _sentence_with(said, name));
  }
  // A loss told is a loss, recorded or not: the reader remembers it.
  for (const StoryFact& f : STORY_FACTS)
    if (!first_word(said, f.ends).empty()) _told_gone.emplace(f.what);
  // Someone lost before the card was shown is there again, unless the card brings them back.
  if (!definition || _gone_when_shown.empty() || follows_its_cause) return;
  const std::vector<std::string> gates = gate_tags(*definition);
  for (const StoryFact* f : _gone_when_shown) {
    if (_back_since_loss(*f, state) || listed(gates, f->gone)) continue;
    for (std::string_view word : f->acting)
      if (!word.empty() && (text::contains(raw, word) || text::contains(said, word))) {
        _add(Kind::gone_acting, id,
             tfmt("%s之后：%s", std::string(f->gone), _sentence_with(text::contains(said, word) ? said : raw, word)));
        break;
      }
  }
}

bool StoryCheck::_back_since_loss(const StoryFact& f, const GameState& state) const {
  if (f.back.empty() || !state.has_tag(f.back)) return false;
  // A tag the answer just gave has no age noted yet: it is the newest.
  const auto age_of = [this](std::string_view tag) {
    const auto at = _tag_age.find(tag);
    return at == _tag_age.end() ? std::numeric_limits<std::int64_t>::max() : at->second;
  };
  return !state.has_tag(f.gone) || age_of(f.back) >= age_of(f.gone);
}

void StoryCheck::_check_clocks(const std::string& id, const Json* definition, const std::string& said,
                               std::int64_t age) {
  // Many years counted from what began them, against the age its tag was recorded at.
  for (const StoryLongSince& w : STORY_LONG_SINCE) {
    if (!text::contains(said, w.word)) continue;
    if (const auto at = _tag_age.find(w.tag); at != _tag_age.end() && age - at->second < w.years)
      _add(Kind::elapsed_claim, id,
           tfmt("（%s %d 岁起，%d 岁）%s", std::string(w.tag), at->second, age, _sentence_with(said, w.word)));
  }
  // A claim of days passed tells of what came before where the card opens on
  // it; further in, it is the card's own scene moving on. (A short promise is
  // read where it is made: a follow-up that keeps it late is found by the chain.)
  const std::string opening = first_sentence(said);
  std::string_view claim = first_word(opening, ELAPSED_CLAIMS);
  std::int64_t allowed = 1;
  if (claim.empty()) claim = first_word(opening, NOT_LONG_CLAIMS), allowed = NOT_LONG_YEARS;
  if (claim.empty()) return;
  // What the words are measured from: the card this one follows, the story
  // links it is gated on, the last step of realm it names; else the card before.
  std::vector<std::int64_t> anchors;
  if (const auto p = _pending.find(id); p != _pending.end()) anchors.push_back(p->second.age);
  if (const auto step = _tree_step.find(_tree_of(id)); step != _tree_step.end()) anchors.push_back(step->second.age);
  if (definition)
    for (const std::string& tag : gate_tags(*definition))
      if (const auto t = _tag_age.find(tag); t != _tag_age.end() && _link_tags.count(tag)) anchors.push_back(t->second);
  if (!first_word(opening, REALM_STEPS).empty()) anchors.push_back(_realm_age);
  if (anchors.empty() && _last_age >= 0) anchors.push_back(_last_age);
  if (anchors.empty()) return;
  if (std::any_of(anchors.begin(), anchors.end(), [&](std::int64_t a) { return age - a <= allowed; })) return;
  const std::int64_t from = *std::max_element(anchors.begin(), anchors.end());
  _add(Kind::elapsed_claim, id, tfmt("（%d 岁起，%d 岁）%s", from, age, _sentence_with(opening, claim)));
}

void StoryCheck::_check_scene_family(const std::string& id, const Json* definition, bool follows_its_cause) {
  if (!definition || follows_its_cause) return;
  const std::string title = json::get_string(*definition, "title");
  const std::vector<std::string> excluded = json::string_list(json::array_ref(*definition, "exclude_tags"));
  for (const StoryScene& scene : STORY_SCENES) {
    // A scene of the family by its title, or by the family's tag it stands behind.
    if (first_word(title, scene.titles).empty() && !listed(excluded, scene.tag)) continue;
    if (!_families_met.insert(std::string(scene.family)).second) _add(Kind::repeated_scene, id, title);
    return;
  }
}

}  // namespace xianlu
