#include "sim/story_check.h"

#include <algorithm>
#include <limits>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/content.h"
#include "core/format.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "sim/simulation_runner.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/scheduler/event_scheduler.h"
#include "event/story_facts.h"
#include "event/story_reading.h"
#include "event/story_references.h"
#include "event/story_standing.h"
#include "event/story_time.h"
#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr const char* CONTENT_DIR = "assets/data/v19";

// Words that tell the character's realm, with the realm they tell.
constexpr std::array<std::pair<std::u32string_view, int>, 10> REALM_WORDS = {{
    {U"你刚筑基", 2},
    {U"你才筑基", 2},
    {U"一个刚筑基的人", 2},
    {U"你一个筑基", 2},
    {U"你刚结丹", 3},
    {U"你一个金丹", 3},
    {U"只剩你一个金丹", 3},
    {U"各出一个金丹", 3},
    {U"你刚结婴", 4},
    {U"你一个元婴", 4},
}};

// Words of a card that tell of the years since the matter last moved.
constexpr std::array<std::u32string_view, 19> YEARS_BETWEEN_WORDS = {
    U"多年", U"这些年", U"那些年", U"好些年", U"几年", U"数年", U"几十年", U"数十年", U"许多年", U"很多年",
    U"一晃", U"转眼", U"又过了", U"过了很久", U"后来", U"年复一年", U"一年又一年", U"一年比一年", U"经年"};
// Words of a card that say it follows the last within days.
constexpr std::array<std::u32string_view, 12> WITHIN_DAYS_WORDS = {
    U"次日", U"第二天", U"第二日", U"翌日", U"当晚", U"当夜", U"隔日", U"隔天", U"又一夜", U"几日后", U"数日后", U"没过几天"};

bool says_any(const std::string& said, const auto& words) {
  const std::u32string t = text::to_u32(said);
  return std::any_of(words.begin(), words.end(), [&](std::u32string_view w) { return t.find(w) != std::u32string::npos; });
}

// What stands right before an age the text says the character is now.
constexpr std::array<std::u32string_view, 12> PRESENT_AGE_LEADS = {
    U"你", U"你已", U"你已经", U"你今年", U"你刚满", U"你满了", U"你年方", U"你才",
    U"你活了", U"你已经活了", U"你已活了", U"你今年已经"};
// What follows an age the character is now ("你十八岁了", "你三十五岁这年").
constexpr std::array<std::u32string_view, 6> PRESENT_AGE_TAILS = {U"了", U"这年", U"这一年", U"生辰", U"。", U"，"};
// What follows an age that opens a sentence of the story's present ("十八岁生辰那晚").
constexpr std::array<std::u32string_view, 7> OPENING_AGE_TAILS = {U"这年",   U"这一年", U"生辰",  U"的春天",
                                                                  U"的夏天", U"的秋天", U"的冬天"};
// What follows an age the character was once ("你十三岁那年").
constexpr std::array<std::u32string_view, 4> PAST_AGE_TAILS = {U"那年", U"那一年", U"时", U"的时候"};

bool is_sentence_break(char32_t c) {
  return c == U'。' || c == U'！' || c == U'？' || c == U'\n' || c == U'；';
}

std::vector<std::string> chain_targets_of(const Json& option) {
  const Json* next = json::find(option, "chain_next");
  if (!next) return {};
  if (next->is_string()) return {next->get<std::string>()};
  std::vector<std::string> out;
  if (next->is_array())
    for (const Json& branch : *next)
      if (std::string id = json::get_string(branch, "id"); !id.empty()) out.push_back(std::move(id));
  return out;
}

// Every string of a card, its options' texts included.
void all_strings(const Json& v, std::string& out) {
  if (v.is_string()) out += v.get_ref<const std::string&>() + "\n";
  else if (v.is_array() || v.is_object())
    for (const Json& x : v) all_strings(x, out);
}

bool holds_any(const GameState& state, const std::vector<std::string>& tags) {
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return state.has_tag(t); });
}

}  // namespace

StoryCheck::StoryCheck() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(CONTENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if ((text::starts_with(name, "events_") || text::starts_with(name, "theme_tree_")) && text::ends_with(name, ".json"))
      files.push_back(name);
  }
  for (const auto& name : files) {
    const JsonRead read = ContentDir::read_json(std::string(CONTENT_DIR) + "/" + name.string());
    for (const Json& event : json::array_ref(read.value, "events")) {
      const std::string id = json::get_string(event, "id");
      if (id.empty()) continue;
      for (const Json& option : json::array_ref(event, "choices"))
        for (std::string& target : chain_targets_of(option)) _chain_targets.insert(std::move(target));
      _definitions.emplace(id, event);
    }
  }
  // The immortal-fate chain's cards, held in its stages and variants.
  const JsonRead chain = ContentDir::read_json(std::string(CONTENT_DIR) + "/fate_chain.json");
  std::vector<const Json*> stack{&chain.value};
  while (!stack.empty()) {
    const Json* v = stack.back();
    stack.pop_back();
    if (v->is_object() && text::starts_with(json::get_string(*v, "id"), "event:") && json::has(*v, "choices")) {
      _definitions.emplace(json::get_string(*v, "id"), *v);
      continue;
    }
    if (v->is_object() || v->is_array())
      for (const Json& x : *v) stack.push_back(&x);
  }
  // Hidden tags are the links one card leaves for another.
  const JsonRead hidden = ContentDir::read_json(std::string(CONTENT_DIR) + "/hidden_tags.json");
  if (hidden.value.is_object())
    for (const auto& [tag, on] : hidden.value.items())
      if (on.is_boolean() && on.get<bool>()) _link_tags.insert(tag);
}

const char* StoryCheck::kind_name(Kind kind) {
  switch (kind) {
    case Kind::stated_age: return "stated_age";
    case Kind::gender: return "gender";
    case Kind::realm_word: return "realm_word";
    case Kind::after_epilogue: return "after_epilogue";
    case Kind::repeated: return "repeated";
    case Kind::late_follow_up: return "late_follow_up";
    case Kind::early_follow_up: return "early_follow_up";
    case Kind::unintroduced: return "unintroduced";
    case Kind::uncaused_follow_up: return "uncaused_follow_up";
    case Kind::gone_acting: return "gone_acting";
    case Kind::never_had: return "never_had";
    case Kind::repeated_sentence: return "repeated_sentence";
    case Kind::elapsed_claim: return "elapsed_claim";
    case Kind::short_promise_late: return "short_promise_late";
    case Kind::chain_decade: return "chain_decade";
    case Kind::repeated_scene: return "repeated_scene";
    case Kind::orphan_kin: return "orphan_kin";
    case Kind::literacy: return "literacy";
    case Kind::child_scene: return "child_scene";
    case Kind::arabic_digit: return "arabic_digit";
    case Kind::breakthrough_far: return "breakthrough_far";
    case Kind::sect_standing: return "sect_standing";
    case Kind::elder_age: return "elder_age";
    case Kind::death_near: return "death_near";
    case Kind::repeated_result: return "repeated_result";
    case Kind::tree_decade: return "tree_decade";
  }
  return "?";
}

void StoryCheck::end_life() {
  if (_origin.empty() && _life_sentences.empty()) return;
  ++_origin_lives[_origin];
  auto& counts = _sentence_lives[_origin];
  for (const std::string& sentence : _life_sentences) ++counts[sentence];
  _life_sentences.clear();
  _origin.clear();
}

std::vector<std::string> StoryCheck::stock_sentences(std::int64_t one_in) const {
  std::vector<std::tuple<double, std::string, std::int64_t, std::int64_t, std::string>> rows;
  for (const auto& [origin, counts] : _sentence_lives) {
    const auto lives = _origin_lives.find(origin);
    const std::int64_t n = lives == _origin_lives.end() ? 0 : lives->second;
    if (n < STOCK_MIN_LIVES) continue;
    for (const auto& [sentence, k] : counts)
      if (one_in * k > n) rows.emplace_back(static_cast<double>(k) / static_cast<double>(n), origin, k, n, sentence);
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
  std::vector<std::string> out;
  for (const auto& [share, origin, k, n, sentence] : rows) out.push_back(tfmt("%s %d/%d: %s", origin, k, n, sentence));
  return out;
}

void StoryCheck::begin_life(std::uint64_t seed, const GameState& state) {
  end_life();
  ++_lives;
  _seed = seed;
  _origin = state.get_origin_id();
  _seen.clear();
  _tellings.clear();
  _causes_met.clear();
  _met_before_cause.clear();
  _pending.clear();
  _epilogue_seen = false;
  _shown_realm = state.get_realm_index();
  _gone_when_shown.clear();
  _tag_age.clear();
  _told_gone.clear();
  _told_names.clear();
  if (const Json held = state.get_possessions(); held.is_array())
    for (const Json& p : held) _told_names.insert(json::get_string(p, "name"));
  _story_sentences.clear();
  _results.clear();
  _families_met.clear();
  _tree_step.clear();
  _cards_read = 0;
  _left_home = false;
  _fellow_away = false;
  _fellow_gone = false;
  _karma_owed = false;
  _told_tags.clear();
  _belied_when_shown.clear();
  _death_told.clear();
  _companion_end = DeathTold{"", -1, ""};
  _last_age = -1;
  _realm_age = state.get_age();
  _realm_reached.fill(-1);
  _realm_reached[0] = 0;
  _note_realm(state.get_realm_index(), state.get_age());
  _note_tags(state, state.get_age());
  _parents_told = false;
  _clan_gone_when_shown = false;
  _clan_left_when_shown = false;
  _note_letters_when_shown(state);
}

void StoryCheck::shown(const GameState& state) {
  if (_shown_realm != state.get_realm_index()) _realm_age = state.get_age();
  _shown_realm = state.get_realm_index();
  _note_realm(_shown_realm, state.get_age());
  _gone_when_shown.clear();
  _had_when_shown.clear();
  for (const StoryFact& f : STORY_FACTS)
    for (std::string_view t : f.had)
      if (!t.empty() && state.has_tag(t)) _had_when_shown.emplace(t);
  for (const StoryFact& f : STORY_FACTS) {
    if (f.gone.empty() || _back_since_loss(f, state)) continue;
    if (state.has_tag(f.gone) || _told_gone.count(f.what)) _gone_when_shown.push_back(&f);
  }
  _note_letters_when_shown(state);
  // A told standing whose tag the life held and has since lost (it left the
  // sect, gave up the office) is no longer the life's.
  for (auto it = _told_tags.begin(); it != _told_tags.end();) {
    const bool held = state.has_tag(it->first);
    if (it->second && !held) {
      it = _told_tags.erase(it);
      continue;
    }
    it->second = it->second || held;
    ++it;
  }
  // A standing the card belies is the one the life held before it: its own answer may bring it.
  _belied_when_shown.clear();
  for (const StoryBelied& b : STORY_BELIED)
    if (state.has_tag(b.tag) || _told_tags.count(b.tag)) _belied_when_shown.insert(std::string(b.tag));
}

void StoryCheck::_note_realm(int realm, std::int64_t age) {
  for (int r = 1; r <= realm && r < static_cast<int>(_realm_reached.size()); ++r)
    if (_realm_reached[static_cast<std::size_t>(r)] < 0) _realm_reached[static_cast<std::size_t>(r)] = age;
}

int StoryCheck::_realm_at(std::int64_t age) const {
  int realm = 0;
  for (std::size_t r = 1; r < _realm_reached.size(); ++r)
    if (_realm_reached[r] >= 0 && _realm_reached[r] <= age) realm = static_cast<int>(r);
  return realm;
}

std::string StoryCheck::_sentence_at(const std::u32string& text, std::size_t at) {
  std::size_t from = at;
  while (from > 0 && !is_sentence_break(text[from - 1])) --from;
  std::size_t to = at;
  while (to < text.size() && !is_sentence_break(text[to])) ++to;
  if (to < text.size()) ++to;
  return text::trim(text::from_u32(std::u32string_view(text).substr(from, to - from)));
}

void StoryCheck::_add(Kind kind, const std::string& card_id, std::string sentence) {
  ++_counts[static_cast<std::size_t>(kind)];
  _findings.push_back(Finding{kind, _seed, _origin, card_id, std::move(sentence)});
}

std::vector<StoryCheck::AgeClaim> StoryCheck::stated_ages(const std::string& text) {
  const std::u32string t = text::to_u32(text);
  std::vector<AgeClaim> claims;
  for (std::size_t at = t.find(U'岁'); at != std::u32string::npos; at = t.find(U'岁', at + 1)) {
    std::size_t end = at;
    bool more = false;  // "七百多岁": at least seven hundred, under eight
    if (end > 0 && t[end - 1] == U'多') {
      more = true;
      --end;
    }
    std::size_t start = end;
    while (start > 0 && story_time::is_numeral(t[start - 1])) --start;
    if (start == end) continue;
    std::int64_t unit = 1;
    const std::int64_t n = story_time::numeral_value(std::u32string_view(t).substr(start, end - start), &unit);
    if (n <= 0) continue;
    const std::u32string_view lead = std::u32string_view(t).substr(0, start);
    const std::u32string_view tail = std::u32string_view(t).substr(at + 1);
    const bool mine_now =
        std::any_of(PRESENT_AGE_LEADS.begin(), PRESENT_AGE_LEADS.end(), [&](auto l) { return lead.ends_with(l); });
    const bool past = std::any_of(PAST_AGE_TAILS.begin(), PAST_AGE_TAILS.end(),
                                  [&](auto tl) { return tail.starts_with(tl); });
    const bool sentence_start = lead.empty() || is_sentence_break(lead.back()) || lead.back() == U'“';
    if (past && (lead.ends_with(U"你") || sentence_start)) {
      // Once that age: the character is at least that old now.
      claims.push_back(AgeClaim{n, std::numeric_limits<std::int64_t>::max(), _sentence_at(t, at)});
    } else if (const bool opens_now =
                   sentence_start && std::any_of(OPENING_AGE_TAILS.begin(), OPENING_AGE_TAILS.end(),
                                                 [&](auto tl) { return tail.starts_with(tl); });
               !past && (mine_now || opens_now)) {
      const bool now = opens_now || std::any_of(PRESENT_AGE_TAILS.begin(), PRESENT_AGE_TAILS.end(),
                                                [&](auto tl) { return tail.starts_with(tl); });
      // "你十八岁了" holds the age now; "你七岁引气" may tell of a step long
      // past, but never of an age not yet reached.
      const std::int64_t low = more || !now ? n : n - 1;
      const std::int64_t high = !now ? std::numeric_limits<std::int64_t>::max() : more ? n + unit : n + 1;
      claims.push_back(AgeClaim{low, high, _sentence_at(t, at)});
    }
  }
  return claims;
}

void StoryCheck::_check_words(const std::string& id, const std::string& text, std::int64_t age,
                              const GameState& state) {
  if (text.empty()) return;
  const std::u32string t = text::to_u32(text);
  for (const AgeClaim& claim : stated_ages(text))
    if (age < claim.low || age > claim.high) _add(Kind::stated_age, id, tfmt("（%d岁）%s", age, claim.sentence));
  const std::string gender = state.get_gender();
  for (const StoryGenderWord& w : STORY_GENDER_WORDS)
    if (const auto at = t.find(text::to_u32(w.word)); at != std::u32string::npos && w.fits != gender)
      _add(Kind::gender, id, _sentence_at(t, at));
  for (const auto& [word, realm] : REALM_WORDS)
    if (const auto at = t.find(word); at != std::u32string::npos && realm != _shown_realm)
      _add(Kind::realm_word, id, _sentence_at(t, at));
}

void StoryCheck::_check_follow_up(const std::string& id, std::int64_t age, int realm, const std::string& said_now) {
  if (!_chain_targets.count(id)) return;
  const auto pending = _pending.find(id);
  if (pending == _pending.end()) {
    // Met by another road: it tells of a cause this life has not lived, and
    // should the cause come later, the order is broken too.
    if (!_causes_met.count(id)) {
      _met_before_cause.insert(id);
      _add(Kind::uncaused_follow_up, id, "未经前因");
    }
    return;
  }
  const Pending& p = pending->second;
  // An aid planted for the breakthrough is paid at the gate, when no time was said.
  const auto found = _definitions.find(id);
  const std::string lane = found == _definitions.end() ? "" : json::get_string(found->second, "lane");
  if (p.promised < 0 && text::ends_with(lane, "_assist")) {
    _pending.erase(pending);
    return;
  }
  ++_follow_ups;
  const std::int64_t span = NumericModel::get_year_interval(std::max(p.realm, realm)).second;
  const std::string said = tfmt("%s 于 %d 岁许下%s，%d 岁方至", p.cause, p.age,
                                p.promised >= 0 ? tfmt(" %d 年", p.promised) : std::string("（未言时日）"), age);
  if (age <= story_time::chain_window(p.age, p.promised, span).latest) ++_follow_ups_kept;
  else
    _add(p.promised == 0 ? Kind::short_promise_late : Kind::late_follow_up, id, said);
  // A decade on, where the words allowed less: neither the cause's promise nor
  // the follow-up's opening, telling of the years between ("那场梦过去好些年了").
  const std::string opening = said_now.empty() ? said_now : _sentence_at(text::to_u32(said_now), 0);
  if (age - p.age >= 10 && p.promised < 10 && !says_any(opening, YEARS_BETWEEN_WORDS))
    _add(Kind::chain_decade, id, said);
  _pending.erase(pending);
}

std::string StoryCheck::_tree_of(const std::string& id) {
  constexpr std::string_view TREE = "event:v19.tree.";
  if (!text::starts_with(id, TREE)) return {};
  return id.substr(TREE.size(), id.find('.', TREE.size()) - TREE.size());
}

void StoryCheck::_check_tree_step(const std::string& id, std::int64_t age, const std::string& said) {
  // A theme tree's steps tell one matter, and a reader reads it in cards: a
  // step ten years or more after the last is a matter left lying when other
  // cards came between. The very next card is the life's own pace, even where
  // one card spans a decade, unless its words say it follows within days. A
  // step whose words tell of the years between ("多年后", "这些年") may come late.
  const std::string tree = _tree_of(id);
  if (tree.empty()) return;
  const auto [at, first] = _tree_step.try_emplace(tree, TreeStep{age, _cards_read});
  const TreeStep last = at->second;
  at->second = TreeStep{age, _cards_read};
  if (first || age - last.age < ThemeTreeRuntime::STEP_GAP_YEARS) return;
  if (says_any(said, YEARS_BETWEEN_WORDS)) return;
  const std::int64_t between = _cards_read - last.card - 1;
  if (between == 0 && !says_any(said, WITHIN_DAYS_WORDS)) return;
  _add(Kind::tree_decade, id, tfmt("%s 上一步于 %d 岁，%d 岁续（其间 %d 张）", tree, last.age, age, between));
}

void StoryCheck::_note_promises(const std::string& id, const Json* definition, std::int64_t choice, std::int64_t age,
                                int realm) {
  if (!definition) return;
  const Json& choices = json::array_ref(*definition, "choices");
  if (choice < 0 || static_cast<std::size_t>(choice) >= choices.size()) return;
  const Json& option = choices[static_cast<std::size_t>(choice)];
  const std::vector<std::string> targets = chain_targets_of(option);
  if (targets.empty()) return;
  std::int64_t promised = story_time::promised_years(json::get_string(option, "result_text"));
  if (promised < 0) promised = story_time::promised_years(json::get_string(*definition, "text"));
  for (const std::string& target : targets) {
    if (_met_before_cause.count(target))
      _add(Kind::early_follow_up, target, tfmt("前因 %s 在其后（%d 岁）", id, age));
    _causes_met.insert(target);
    _pending[target] = Pending{id, age, promised, realm};
  }
}

void StoryCheck::observe(const Json& card, std::int64_t age_shown, std::int64_t choice, const Json& outcome,
                         const GameState& state) {
  const std::string id = json::get_string(card, "id");
  const bool opening = json::get_string(card, "_v19_kind") == "opening" && json::has(card, "age");
  const std::int64_t age = opening ? json::get_int(card, "age") : age_shown;
  if (_epilogue_seen) _add(Kind::after_epilogue, id, json::get_string(card, "title"));
  if (id == EventScheduler::ENDING_EPILOGUE_EVENT_ID) _epilogue_seen = true;
  const auto found = _definitions.find(id);
  const Json* definition = found == _definitions.end() ? nullptr : &found->second;
  if (const auto met = _seen.find(id);
      definition && met != _seen.end() && !json::get_bool(*definition, "repeatable"))
    _add(Kind::repeated, id, tfmt("（%d 岁已见，%d 岁）%s", met->second, age, json::get_string(card, "title")));
  _seen.try_emplace(id, age);

  if (definition) {
    const std::string gate = json::get_string(*definition, "gender");
    if (!gate.empty() && gate != state.get_gender()) _add(Kind::gender, id, "性别门不符：" + gate);
  }
  // The card as the player reads it: the presented text, else its own.
  std::string shown_text = json::get_string(card, "description_template");
  if (shown_text.empty()) shown_text = json::get_string(card, "text");
  // A repeatable card, a demon road's filler scene or the sect's news of its rise or fall comes back
  // in another telling: the same one word for word is the scene twice.
  const bool filler = text::starts_with(id, STORY_DEMON_FILLER);
  const bool drift = id == EventScheduler::SECT_DRIFT_NOTICE_EVENT_ID;
  if ((filler || drift || (definition && json::get_bool(*definition, "repeatable"))) && !shown_text.empty() &&
      !_tellings.insert(id + "\n" + shown_text).second)
    _add(Kind::repeated_scene, id,
         tfmt(filler ? "（%d 岁，魔途同一讲法）%s" : drift ? "（%d 岁，山门气象同一讲法）%s" : "（%d 岁，同一讲法）%s", age,
              json::get_string(card, "title")));
  // A realm's gate opens on its own words once: a card back after a delay
  // tells the return (the wanderer of the Xu keeps its own lines).
  if (text::starts_with(id, std::string(BreakthroughEvent::DEFAULT_ID) + ".") &&
      state.get_talent_id() != BreakthroughEvent::XU_TALENT_ID) {
    const std::string opening_words = shown_text.substr(0, shown_text.find('\n'));
    if (!opening_words.empty() && !_tellings.insert("gate\n" + opening_words).second)
      _add(Kind::repeated_scene, id, tfmt("（%d 岁，关前同一讲法）%s", age, opening_words));
  }
  _check_words(id, shown_text, age, state);
  _check_words(id, json::get_string(outcome, "result_text"), age, state);

  // A person named as known: the life holds a tag that brought them in.
  const std::string said = shown_text + json::get_string(outcome, "result_text");
  const bool story_card = definition && !json::get_bool(*definition, "repeatable");
  // What the card's author wrote, every text of it: the engine's own lines may recur.
  std::string raw_all;
  if (story_card) all_strings(*definition, raw_all);
  {
    const std::u32string t = text::to_u32(shown_text + "\n" + json::get_string(outcome, "result_text"));
    std::size_t from = 0;
    for (std::size_t i = 0; i <= t.size(); ++i) {
      if (i < t.size() && !is_sentence_break(t[i])) continue;
      std::string sentence = text::trim(text::from_u32(std::u32string_view(t).substr(from, i - from)));
      // Short replies ("好。") are the language, not a stock line.
      if (text::to_u32(sentence).size() >= 8) {
        // A story card says nothing another story card of the life has said;
        // the gate cards of a realm may repeat their own frame.
        if (story_card && text::contains(raw_all, sentence) && !_story_sentences.insert(sentence).second)
          _add(Kind::repeated_sentence, id, sentence);
        _life_sentences.insert(std::move(sentence));
      }
      from = i + 1;
    }
  }
  if (const std::string result = text::trim(json::get_string(outcome, "result_text"));
      text::to_u32(result).size() >= 8 && !_results.insert(result).second)
    _add(Kind::repeated_result, id, result);
  const bool follows_its_cause = _pending.count(id) > 0;
  std::string raw;
  if (definition) {
    // The card's own text, or the one it keeps for a tag the life holds.
    const Json& by_tag = json::object_ref(*definition, "text_by_tag");
    raw = state.has_tag(json::get_string(by_tag, "tag")) ? json::get_string(by_tag, "text")
                                                         : json::get_string(*definition, "text");
    const Json& options = json::array_ref(*definition, "choices");
    if (choice >= 0 && static_cast<std::size_t>(choice) < options.size()) {
      raw += json::get_string(options[static_cast<std::size_t>(choice)], "text");
      raw += json::get_string(options[static_cast<std::size_t>(choice)], "result_text");
    }
  }
  _check_facts(id, definition, raw, said, follows_its_cause, state);
  _check_told_technique(id, card, definition, choice, outcome, said);
  _check_clocks(id, definition, said, age);
  _check_scene_family(id, definition, follows_its_cause);
  _check_standing(id, said, age, state);
  if (definition) {
    const std::vector<std::string> presupposed = json::string_list(json::array_ref(*definition, "presupposes"));
    if (!presupposed.empty() && !holds_any(state, presupposed))
      _add(Kind::unintroduced, id, "未有：" + text::join(presupposed, "、"));
  }

  // An ending the player chose on a card is the life's last word, whatever save it holds.
  if (!json::has(outcome, "ending") && choice >= 0) {
    const Json& options = json::array_ref(card, "choices");
    const Json& effects = static_cast<std::size_t>(choice) < options.size()
                              ? json::array_ref(options[static_cast<std::size_t>(choice)], "effects")
                              : json::empty_array();
    if (std::any_of(effects.begin(), effects.end(), [](const Json& e) {
          return json::get_text(e, "type") == "forced_ending" && json::get_bool(e, "chosen");
        }))
      _add(Kind::after_epilogue, id, "择定的结局之后，此生未尽");
  }
  // The farewell is the last thing a life shows: the life ends on it, with nothing after it.
  if (id == EventScheduler::ENDING_EPILOGUE_EVENT_ID) {
    if (!json::has(outcome, "ending")) _add(Kind::after_epilogue, id, "灯尽回望之后，此生未尽");
    if (const std::string notice = json::get_string(outcome, "relic_save_notice_line"); !notice.empty())
      _add(Kind::after_epilogue, id, notice);
  }

  _check_life_words(id, card, definition, age, outcome, state);
  _check_reading(id, card, age, said, state);
  if (!opening && !said.empty()) _check_years_ago(id, age, said);
  _check_ending(id, outcome, state);
  _check_follow_up(id, age, _shown_realm, shown_text);
  _check_tree_step(id, age, shown_text);
  ++_cards_read;
  _note_promises(id, definition, choice, age, _shown_realm);
  _note_tags(state, age);
  _last_age = age;
}

std::vector<std::string> StoryCheck::report_lines(std::int64_t stock_one_in) const {
  std::vector<std::string> lines;
  lines.push_back(tfmt("── 叙事检查：%d 世 ──", _lives));
  for (std::size_t k = 0; k < KINDS; ++k)
    lines.push_back(tfmt("  %s: %d", kind_name(static_cast<Kind>(k)), _counts[k]));
  lines.push_back(tfmt("  follow_ups_kept: %d / %d (%.1f%%)", _follow_ups_kept, _follow_ups,
                       _follow_ups > 0 ? 100.0 * static_cast<double>(_follow_ups_kept) / _follow_ups : 100.0));
  const std::vector<std::string> stock = stock_sentences();
  lines.push_back(tfmt("  stock_sentences: %d", static_cast<std::int64_t>(stock.size())));
  for (const std::string& line : stock) lines.push_back("stock " + line);
  if (stock_one_in > 2) {
    const std::vector<std::string> common = stock_sentences(stock_one_in);
    lines.push_back(tfmt("  common_sentences (1/%d): %d", stock_one_in, static_cast<std::int64_t>(common.size())));
    for (const std::string& line : common) lines.push_back("common " + line);
  }
  for (const Finding& f : _findings)
    lines.push_back(tfmt("%s seed=%d %s %s: %s", kind_name(f.kind), static_cast<std::int64_t>(f.seed), f.origin,
                         f.card_id, f.sentence));
  return lines;
}

StoryCheck StoryCheck::run(std::int64_t lives, std::uint64_t first_seed) {
  StoryCheck check;
  SimulationRunner runner;
  runner.set_origins({OriginDefinitions::PLAYABLE_ORIGIN_IDS.begin(), OriginDefinitions::PLAYABLE_ORIGIN_IDS.end()});
  runner.set_life_seeds(first_seed);
  // The batch's own run state, which the card observer reads after each answer.
  const GameState* life = nullptr;
  runner.set_state_observers(
      [&](const GameState& state) {
        life = &state;
        check.begin_life(runner.life_seed(), state);
      },
      [&](const GameState& state) { check.shown(state); });
  runner.run(
      lives,
      [&](const Json& card, std::int64_t age, std::int64_t choice, const Json& outcome) {
        if (life) check.observe(card, age, choice, outcome, *life);
      },
      {});
  check.end_life();
  return check;
}

}  // namespace xianlu
