// StoryCheck: what a close reader of whole lives counted that the fixed
// phrases of the other rules missed (event/story_reading.h): years a card
// says the character spent or lived, or something spent at its side, against
// the years it covers and the age, the realm it says the character held years
// ago against the realm it had then,
// a clan acting as kin after the life left it or it is gone, a home, heirs or
// a thing the life never had, scenes of a child or the old at the wrong age,
// two scenes of one kind, the village as home after leaving it for good, and
// an ending that has the clan mourn a life that left it, or the abbey's lamp
// stand by one that went on to a sect or wandered off loose.

#include <algorithm>
#include <string_view>

#include "core/format.h"
#include "core/json.h"
#include "core/lookup.h"
#include "core/text.h"
#include "endings/ending_judge.h"
#include "endings/ending_taxonomy.h"
#include "endings/ending_true_to_life.h"
#include "endings/late_game_review.h"
#include "endings/late_game_tribulation_endings.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/scheduler/event_scheduler.h"
#include "event/story_households.h"
#include "event/story_reading.h"
#include "event/story_standing.h"
#include "event/story_time.h"
#include "sim/story_check.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

template <typename Tags>
bool holds_one(const GameState& state, const Tags& tags) {
  return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) { return !t.empty() && state.has_tag(t); });
}

template <typename Words>
std::string_view said_one(const std::string& text, const Words& words) {
  for (std::string_view w : words)
    if (!w.empty() && text::contains(text, w)) return w;
  return {};
}

// The first of the clan's words said of a clan that is there: one right after
// a word of lack ("没有宗祠，没有族老") tells the clan missing.
std::string_view clan_said_present(const std::string& text) {
  for (std::string_view w : STORY_CLAN_WORDS)
    for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
      const std::string_view before = std::string_view(text).substr(0, at);
      if (std::none_of(STORY_CLAN_ABSENT_LEADS.begin(), STORY_CLAN_ABSENT_LEADS.end(),
                       [&](std::string_view lead) { return text::ends_with(before, lead); }))
        return w;
    }
  return {};
}

// A sword cultivator, or a life holding a sword among its things.
bool carries_a_sword(const GameState& state) {
  if (holds_one(state, STORY_SWORD_TAGS)) return true;
  const Json held = state.get_possessions();
  return held.is_array() && std::any_of(held.begin(), held.end(), [](const Json& p) {
           return text::contains(json::get_string(p, "name"), STORY_SWORD_WORD);
         });
}

// The years a numeral before "年" says, "几百" and the like at their least;
// -1 when none stands there. `from` gets where the numeral begins; given
// `more_out`, "十几" reads too and it tells whether the count is a floor.
std::int64_t years_before(const std::u32string& t, std::size_t year_at, std::size_t* from, bool* more_out = nullptr) {
  std::size_t end = year_at;
  // "三十多年": at least thirty; "十几年": at least eleven.
  const bool more = end > 1 && (t[end - 1] == U'多' ||
                                (more_out && t[end - 1] == U'几' && story_time::is_numeral(t[end - 2])));
  if (more) --end;
  std::size_t start = end;
  while (start > 0 && story_time::is_numeral(t[start - 1])) --start;
  if (start == end) return -1;
  std::int64_t value = -1;
  if (start > 0 && t[start - 1] == U'几') {
    // "几百年": a few hundred, so at least two.
    std::int64_t unit = 1;
    story_time::numeral_value(std::u32string_view(t).substr(start, end - start), &unit);
    value = 2 * unit;
    --start;
  } else {
    value = story_time::numeral_value(std::u32string_view(t).substr(start, end - start));
    if (value >= 0 && more && t[end] == U'几') ++value;
  }
  if (more_out) *more_out = more;
  *from = start;
  return value;
}

bool sentence_end(char32_t c) { return c == U'。' || c == U'！' || c == U'？' || c == U'\n'; }

// "下了一百年的棋，": the count of years is a pastime's, closing its clause.
bool pastime_after(std::u32string_view t, std::size_t year) {
  if (year + 2 >= t.size() || t[year + 1] != U'的' || STORY_SPAN_PASTIMES.find(t[year + 2]) == std::u32string_view::npos)
    return false;
  return year + 3 >= t.size() || std::u32string_view(U"，。！？；、\n").find(t[year + 3]) != std::u32string_view::npos;
}

// The years a text opens on as gone by ("一年后，", "又过了两年", "第二年"); 0 when it opens on none.
std::int64_t opens_years_on(std::u32string_view t) {
  if (std::any_of(STORY_NEXT_YEAR_WORDS.begin(), STORY_NEXT_YEAR_WORDS.end(),
                  [&](std::u32string_view w) { return t.starts_with(w); }))
    return 1;
  for (std::u32string_view lead : STORY_YEARS_ON_LEADS) {
    if (!t.starts_with(lead)) continue;
    std::size_t end = lead.size();
    while (end < t.size() && story_time::is_numeral(t[end])) ++end;
    if (end == lead.size()) continue;
    const std::int64_t years = story_time::numeral_value(t.substr(lead.size(), end - lead.size()));
    if (years < 1) continue;
    const std::u32string_view tail = t.substr(end);
    // "过了一年": the years passed, whatever follows them.
    if ((lead.ends_with(U"过了") && tail.starts_with(U"年")) ||
        std::any_of(STORY_YEARS_ON_TAILS.begin(), STORY_YEARS_ON_TAILS.end(),
                    [&](std::u32string_view w) { return tail.starts_with(w); }))
      return years;
  }
  return 0;
}

// Whether the character is the one the clause before a count speaks of: it
// opens on "你" as its subject, not on someone else or on "你的…" and the like.
// What after "你" makes the words the character's kin's or things, not the character.
constexpr std::u32string_view NOT_YOU_AFTER = U"的那这家爹娘父母师爷奶";

bool of_the_character(std::u32string_view lead) {
  const std::size_t clause = lead.find_last_of(U"，、：；“”「」");
  const std::u32string_view c = clause == std::u32string_view::npos ? lead : lead.substr(clause + 1);
  if (c.size() < 2 || c[0] != U'你' || c[1] == U'们' || NOT_YOU_AFTER.find(c[1]) != std::u32string_view::npos)
    return false;
  // "你说他守了…": another does the spending; "她的坟前" is only whose.
  for (std::size_t i = 1; i < c.size(); ++i)
    if (std::u32string_view(U"他她它").find(c[i]) != std::u32string_view::npos && (i + 1 >= c.size() || c[i + 1] != U'的'))
      return false;
  return true;
}

// Whether a clause of the character's own opens `c`: "你…" or "你们…" (the
// character among them), not "你的…", "你体内的灵气…" or another's.
bool opens_on_the_character(std::u32string_view c) {
  if (c.size() < 2 || c[0] != U'你' || NOT_YOU_AFTER.find(c[1]) != std::u32string_view::npos) return false;
  const std::size_t of = c.find(U'的');
  return of == std::u32string_view::npos || of > 3;
}

// "你以神力托住大地，托了整整三十年" and "你们搬进了两间静室。争了一百年": a
// clause of no more than a verb before its count has no subject of its own
// and goes on with its sentence's first clause or, opening a sentence, with
// the sentence before. `t` is the text, `sentence` where the count's sentence
// begins and `from` where the count begins.
bool continues_the_character(std::u32string_view t, std::size_t sentence, std::size_t from) {
  const std::u32string_view lead = t.substr(sentence, from - sentence);
  const std::size_t clause = lead.find_last_of(U"，、：；“”「」");
  // Words someone says ("一个声音传出：等了三千年"), and a count that is a thing's age ("积了千年的地气").
  if (clause != std::u32string_view::npos && std::u32string_view(U"：“「").find(lead[clause]) != std::u32string_view::npos)
    return false;
  if (const std::size_t year = t.find(U'年', from); year != std::u32string_view::npos && year + 1 < t.size() &&
      t[year + 1] == U'的' && !pastime_after(t, year))
    return false;
  std::u32string_view verb = clause == std::u32string_view::npos ? lead : lead.substr(clause + 1);
  for (std::u32string_view l : STORY_SPAN_LEADS)
    if (l != U"了" && verb.ends_with(l)) verb.remove_suffix(l.size());
  if (!verb.ends_with(U"了")) return false;
  verb.remove_suffix(1);
  if (verb.empty() || verb.size() > 2 ||
      verb.find_first_of(U"你我他她它们咱人把被将让叫") != std::u32string_view::npos ||
      std::any_of(verb.begin(), verb.end(), [](char32_t ch) { return ch < U'\u4e00' || ch > U'\u9fff'; }))
    return false;
  std::u32string_view owner;
  if (clause != std::u32string_view::npos) {
    owner = lead.substr(0, lead.find_first_of(U"，、：；“”「」"));
    // Another's clause between them takes the count ("你坐下，他守着，守了…").
    for (std::size_t at = lead.find_first_of(U"，、；"); at != std::u32string_view::npos && at < clause;
         at = lead.find_first_of(U"，、；", at + 1))
      if (at + 1 < lead.size() && std::u32string_view(U"他她它").find(lead[at + 1]) != std::u32string_view::npos)
        return false;
  } else {
    // The sentence before, back to its own opening.
    if (sentence < 2) return false;
    std::size_t start = sentence - 1;
    while (start > 0 && !sentence_end(t[start - 1])) --start;
    const std::u32string_view before = t.substr(start, sentence - 1 - start);
    owner = before.substr(0, before.find_first_of(U"，、：；“”「」"));
  }
  return opens_on_the_character(owner);
}

}  // namespace

void StoryCheck::_check_reading(const std::string& id, const Json& card, std::int64_t age, const std::string& said,
                                const GameState& state) {
  const bool opening = json::get_string(card, "_v19_kind") == "opening";
  if (opening || said.empty()) {
    _clan_gone_when_shown = holds_one(state, STORY_CLAN_GONE_TAGS);
    _clan_left_when_shown = holds_one(state, STORY_CLAN_LEFT_TAGS);
    _regent_when_shown = state.has_tag(STORY_CLAN_REGENT_TAG);
    return;
  }
  // The fellow from home, between his farewell and the next card of his line.
  if (text::starts_with(id, STORY_FELLOW_LINE)) {
    if (_fellow_gone && listed(STORY_FELLOW_THERE_ENDS, id))
      _add(Kind::gone_acting, id, "同乡别后：" + _sentence_at(text::to_u32(said), 0));
    if (!said_one(said, STORY_FELLOW_GONE_WORDS).empty()) _fellow_gone = true;
    _fellow_away = id == STORY_FELLOW_FAREWELL || _fellow_gone;
  } else if (_fellow_away) {
    for (std::string_view advice : BreakthroughEvent::XU_ADVICE)
      if (text::contains(said, advice)) _add(Kind::gone_acting, id, "同乡别后：" + std::string(advice));
  }
  // A step of one event years after the step before it.
  for (const StoryStep& step : STORY_STEPS) {
    if (id != step.id) continue;
    for (const auto& [seen, then] : _seen)
      if ((seen == step.after || text::starts_with(seen, std::string(step.after) + ".")) && age - then > step.years)
        _add(Kind::late_follow_up, id, tfmt("%s：前一步于 %d 岁，此步 %d 岁", json::get_string(card, "title"), then, age));
  }
  // Years spent on the card's own scene, or lived, against its span and the age.
  const std::int64_t span = std::max<std::int64_t>(0, state.get_age() - age);
  const std::u32string t = text::to_u32(said);
  // A card that opens years on from what came before it: its cause, its tree's last step, else the card before.
  if (const std::int64_t on = opens_years_on(t); on > 0) {
    std::int64_t since = _last_age;
    if (const auto cause = _pending.find(id); cause != _pending.end()) {
      since = cause->second.age;
    } else if (const auto step = _tree_step.find(_tree_of(id)); step != _tree_step.end()) {
      since = step->second.age;
    }
    if (since >= 0 && age - since < on)
      _add(Kind::elapsed_claim, id, tfmt("（%d 岁，前事 %d 岁）%s", age, since, _sentence_at(t, 0)));
  }
  for (std::size_t at = t.find(U'年'); at != std::u32string::npos; at = t.find(U'年', at + 1)) {
    std::size_t from = at;
    const std::int64_t years = years_before(t, at, &from);
    const std::u32string_view tail = std::u32string_view(t).substr(at + 1);
    // Years to come or long ago are not the card's own ("三年后", "万年之后").
    if (years <= 0 || tail.starts_with(U"前") || tail.starts_with(U"后") || tail.starts_with(U"之") ||
        tail.starts_with(U"以"))
      continue;
    std::size_t sentence = from;
    while (sentence > 0 && t[sentence - 1] != U'。' && t[sentence - 1] != U'！' && t[sentence - 1] != U'？' &&
           t[sentence - 1] != U'\n')
      --sentence;
    std::u32string_view lead = std::u32string_view(t).substr(sentence, from - sentence);
    // "三年里你替他走遍了荒边的暗路": a sentence that opens on a few years of the character's own tells the
    // card's time ("几百年里，你的名号…" looks back on the life).
    if (lead.empty() && years < 10 && (tail.starts_with(U"里你") || tail.starts_with(U"间你"))) {
      if (years > span + STORY_SPAN_SLACK)
        _add(Kind::elapsed_claim, id, tfmt("（%d 岁，此卡 %d 年）%s", age, span, _sentence_at(t, at)));
      continue;
    }
    // "你在山上看了他七十年": the years spent on another are the character's own.
    const bool on_another = lead.size() > 2 && lead[lead.size() - 2] == U'了' &&
                            STORY_SPAN_OBJECTS.find(lead.back()) != std::u32string_view::npos;
    if (on_another) lead.remove_suffix(1);
    // "伴了你千年的心魔": years at the character's side, whoever spent them, are years of its life.
    if (std::any_of(STORY_WITH_YOU_LEADS.begin(), STORY_WITH_YOU_LEADS.end(), [&](auto l) { return lead.ends_with(l); })) {
      if (years > age) _add(Kind::elapsed_claim, id, tfmt("（%d 岁）%s", age, _sentence_at(t, at)));
      continue;
    }
    if (!of_the_character(lead) && !continues_the_character(t, sentence, on_another ? from - 1 : from)) continue;
    // "住了几百年的山": a span told of the past, held to the years lived.
    const bool lived = (tail.starts_with(U"的") && !pastime_after(t, at)) || lead.find(U"已经") != std::u32string_view::npos || std::any_of(STORY_LIFE_LEADS.begin(), STORY_LIFE_LEADS.end(),
                                                              [&](auto l) { return lead.ends_with(l); });
    const bool spent = !lived && std::any_of(STORY_SPAN_LEADS.begin(), STORY_SPAN_LEADS.end(),
                                             [&](auto l) { return lead.ends_with(l); });
    if ((lived && years > age) || (spent && years >= STORY_SPAN_MIN && years > span + STORY_SPAN_SLACK))
      _add(Kind::elapsed_claim, id, tfmt("（%d 岁，此卡 %d 年）%s", age, span, _sentence_at(t, at)));
  }
  // "筑基一境两百余载": the years the life has spent in the realm it is in.
  for (const auto& [name, realm] : STORY_REALM_SPAN_WORDS) {
    if (realm != _shown_realm) continue;
    for (std::size_t at = t.find(name); at != std::u32string::npos; at = t.find(name, at + 1)) {
      // The character's own years: the count opens its clause or follows "你" ("一位结丹三百年的长老" is another's).
      if (at > 0 && t[at - 1] != U'你' && std::u32string_view(U"。！？\n，；：“").find(t[at - 1]) == std::u32string_view::npos)
        continue;
      // "结丹后第三年": a year of the realm counted from the step, said of the card's own time.
      std::size_t nth_at = at + name.size();
      for (std::u32string_view lead : {U"后的第", U"后第"})
        if (std::u32string_view(t).substr(nth_at).starts_with(lead)) {
          nth_at += lead.size();
          break;
        }
      if (nth_at > at + name.size()) {
        std::size_t end = nth_at;
        while (end < t.size() && story_time::is_numeral(t[end])) ++end;
        if (end > nth_at && end < t.size() && t[end] == U'年') {
          const std::int64_t nth = story_time::numeral_value(std::u32string_view(t).substr(nth_at, end - nth_at));
          const std::int64_t since = age - _realm_age;
          if (nth >= 0 && (since > nth + STORY_SPAN_SLACK || nth > since + 1 + STORY_SPAN_SLACK))
            _add(Kind::elapsed_claim, id, tfmt("（入境 %d 年）%s", since, _sentence_at(t, at)));
        }
        continue;
      }
      // "结丹已有三年": the count may stand after "已有", and then says the years exactly.
      std::size_t count_at = at + name.size();
      for (std::u32string_view gap : {U"已经有", U"已有", U"已经", U"已"})
        if (std::u32string_view(t).substr(count_at).starts_with(gap)) {
          count_at += gap.size();
          break;
        }
      std::size_t end = count_at;
      while (end < t.size() && story_time::is_numeral(t[end])) ++end;
      if (end == count_at) continue;
      const bool exact = count_at > at + name.size();
      std::size_t unit_at = end;
      const bool floor = unit_at < t.size() && (t[unit_at] == U'余' || t[unit_at] == U'多');
      if (floor) ++unit_at;
      if (unit_at >= t.size() || (t[unit_at] != U'载' && t[unit_at] != U'年')) continue;
      // "筑基三年后": a time to come, not one spent.
      if (unit_at + 1 < t.size() && std::u32string_view(U"后前之以").find(t[unit_at + 1]) != std::u32string_view::npos)
        continue;
      const std::int64_t years = story_time::numeral_value(std::u32string_view(t).substr(count_at, end - count_at));
      const std::int64_t since = age - _realm_age;
      if (years > since + STORY_SPAN_SLACK || (exact && !floor && since > years + STORY_SPAN_SLACK))
        _add(Kind::elapsed_claim, id, tfmt("（入境 %d 年）%s", since, _sentence_at(t, at)));
    }
  }

  // The clan as kin, once the life left it or it is gone: a card closed only
  // to the clan's end still has the clan take in a life that carried its
  // tablets out or was struck off.
  if (_clan_gone_when_shown || _clan_left_when_shown)
    if (const std::string_view w = clan_said_present(said); !w.empty())
      _add(Kind::gone_acting, id,
           tfmt("%s之后：%s", _clan_gone_when_shown ? "族散" : "出族", _sentence_with(said, w)));
  // The main line that died out, still heading the house the branch now rules.
  if (_regent_when_shown)
    if (const std::string_view w = said_one(said, STORY_MAIN_LINE_WORDS); !w.empty())
      _add(Kind::gone_acting, id, "旁支摄政之后：" + _sentence_with(said, w));
  _clan_gone_when_shown = holds_one(state, STORY_CLAN_GONE_TAGS);
  _clan_left_when_shown = holds_one(state, STORY_CLAN_LEFT_TAGS);
  _regent_when_shown = state.has_tag(STORY_CLAN_REGENT_TAG);

  // A home, heirs or a thing the life was never given.
  const std::string origin = state.get_origin_id();
  if (listed(STORY_ORPHAN_ORIGINS, origin))
    if (const std::string_view w = said_one(said, STORY_ORPHAN_HOME_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, _sentence_with(said, w));
  if (listed(STORY_SHELTERED_ORIGINS, origin))
    if (const std::string_view w = said_one(said, STORY_SHELTERED_HOME_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, "无邻家童年：" + _sentence_with(said, w));
  if (listed(STORY_HERB_HUT_ORIGINS, origin))
    if (const std::string_view w = said_one(said, STORY_HERB_HUT_PLAYMATE_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, "药庐无玩伴：" + _sentence_with(said, w));
  // A first time after the deed; the deed is kept among the life's tellings.
  for (const StoryFirstAfter& f : STORY_FIRSTS_AFTER) {
    const auto done = [&](std::string_view d) { return _tellings.count("done\n" + std::string(d)) > 0; };
    if (text::contains(said, f.first) && std::any_of(f.done.begin(), f.done.end(), done))
      _add(Kind::repeated_scene, id, "先已做过：" + _sentence_with(said, f.first));
    for (std::string_view d : f.done)
      if (text::contains(said, d)) _tellings.insert("done\n" + std::string(d));
  }
  if (const std::string_view w = said_one(said, STORY_SOUL_FIRST_FLIGHT);
      !w.empty() && !_tellings.insert("first\nsoul flight").second)
    _add(Kind::repeated_scene, id, "元婴先已离体：" + _sentence_with(said, w));
  if (listed(STORY_ABBEY_ORIGINS, origin))
    if (const std::string_view w = said_one(said, STORY_ABBEY_STREET_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, "观中无街坊：" + _sentence_with(said, w));
  if (listed(STORY_CAMP_ORIGINS, origin))
    if (const std::string_view w = said_one(said, STORY_CAMP_HOME_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, "流放营：" + _sentence_with(said, w));
  if (!holds_one(state, STORY_MARRIED_TAGS))
    if (const std::string_view w = said_one(said, STORY_HEIR_WORDS); !w.empty())
      _add(Kind::orphan_kin, id, "未成家：" + _sentence_with(said, w));
  // Where the life stands now: a walk out of its sect leaves the sect's name behind.
  const bool member = EndingJudge::on_a_sects_roll(state.character());
  for (const StoryHeld& n : STORY_NEEDS) {
    if (!text::contains(said, n.word)) continue;
    const bool empty = std::all_of(n.tags.begin(), n.tags.end(), [](std::string_view t) { return t.empty(); });
    if (empty ? !member : !holds_one(state, n.tags)) _add(Kind::never_had, id, _sentence_with(said, n.word));
  }
  if (const std::string_view w = said_one(said, STORY_UNRECORDED_PASTS); !w.empty())
    _add(Kind::unintroduced, id, "无此前事：" + _sentence_with(said, w));

  for (const StoryAgeWord& w : STORY_READ_AGES) {
    if (!text::contains(said, w.word) || story_age_fits(w.min_age, w.max_age, age)) continue;
    // A sentence the scene table has counted already ("如今你老了，") is one finding.
    const std::string sentence = _sentence_with(said, w.word);
    const auto counted = [&](const StoryAgeWord& scene) {
      return text::contains(sentence, scene.word) && !story_age_fits(scene.min_age, scene.max_age, age);
    };
    if (std::none_of(STORY_SCENE_AGES.begin(), STORY_SCENE_AGES.end(), counted))
      _add(Kind::child_scene, id, tfmt("（%d岁）%s", age, sentence));
  }

  for (const StoryAgeWord& w : STORY_MORTAL_PEERS)
    if (text::contains(said, w.word) && !story_age_fits(w.min_age, w.max_age, age))
      _add(Kind::elapsed_claim, id, tfmt("（%d 岁，凡人故旧）%s", age, _sentence_with(said, w.word)));

  const std::string title = json::get_string(card, "title");
  for (const StoryStepTaken& t : STORY_STEPS_TAKEN)
    if (text::contains(said, t.word) && !_seen.count(t.step))
      _add(Kind::unintroduced, id, "未经此步：" + _sentence_with(said, t.word));
  for (const StoryReadScene& scene : STORY_READ_SCENES) {
    const bool titled = std::any_of(scene.titles.begin(), scene.titles.end(),
                                    [&](std::string_view w) { return !w.empty() && title == w; });
    if (!titled && said_one(said, scene.words).empty()) continue;
    if (!_families_met.insert("read:" + std::string(scene.family)).second) _add(Kind::repeated_scene, id, title);
  }

  // Back in the village as at home, after a card told the life never went back.
  if (_left_home)
    if (const std::string_view w = said_one(said, STORY_HOME_AGAIN_WORDS); !w.empty())
      _add(Kind::gone_acting, id, "离乡之后：" + _sentence_with(said, w));
  if (!said_one(said, STORY_LEFT_HOME_WORDS).empty()) _left_home = true;
  for (const StoryTold& t : STORY_TOLD_TAGS)
    if (text::contains(said, t.word)) _told_tags[std::string(t.tag)] = state.has_tag(t.tag);
  // The tribulation review read on a card: whether its karma row owes.
  if (text::contains(said, STORY_KARMA_CLEAN_ROW)) _karma_owed = false;
  else if (!said_one(said, STORY_KARMA_NOT_CLEAN_ROWS).empty()) _karma_owed = true;
}

void StoryCheck::_check_years_ago(const std::string& id, std::int64_t age, const std::string& said) {
  const std::u32string t = text::to_u32(said);
  const auto cause = _pending.find(id);
  for (std::size_t at = t.find(U"年前"); at != std::u32string::npos; at = t.find(U"年前", at + 1)) {
    std::size_t from = at;
    bool floor = false;
    const std::int64_t years = years_before(t, at, &from, &floor);
    // "万年前的阵图": the age of a thing, not a time of the character's.
    if (years <= 0 || (at + 2 < t.size() && t[at + 2] == U'的')) continue;
    std::size_t sentence = from;
    while (sentence > 0 && !sentence_end(t[sentence - 1])) --sentence;
    std::size_t close = at;
    while (close < t.size() && !sentence_end(t[close])) ++close;
    const std::u32string_view whole = std::u32string_view(t).substr(sentence, close - sentence);
    const std::u32string_view after = std::u32string_view(t).substr(at + 2, close - at - 2);
    // The claim is of the character's own past: "三年前你…", "你三年前…", or of its birth.
    const bool birth = std::any_of(STORY_BIRTH_WORDS.begin(), STORY_BIRTH_WORDS.end(),
                                   [&](std::u32string_view w) { return whole.find(w) != std::u32string_view::npos; });
    const std::u32string_view lead = std::u32string_view(t).substr(sentence, from - sentence);
    std::u32string_view next = after.starts_with(U"，") ? after.substr(1) : after;
    next = next.substr(0, std::min(next.size(), next.find_first_of(U"，、：；“”")));
    const std::size_t clause = lead.find_last_of(U"，、：；“”「」");
    const std::u32string_view own_lead = clause == std::u32string_view::npos ? lead : lead.substr(clause + 1);
    const bool own = birth || (!lead.empty() && (own_lead == U"你" || of_the_character(lead))) ||
                     ((lead.empty() || lead.ends_with(U"，")) && of_the_character(next));
    _check_realm_then(id, age, years, floor, whole);
    // A floor ("二十多年") spans its decade.
    const std::int64_t most =
        years + (floor ? std::max<std::int64_t>(9, years / 2) : std::max<std::int64_t>(1, years / 10));
    // A deed the sentence names counts from the tag that recorded it, whoever tells it.
    for (const StoryDeedYears& d : STORY_DEED_YEARS) {
      const auto done = _tag_age.find(std::string(d.tag));
      if (whole.find(d.word) == std::u32string_view::npos || done == _tag_age.end()) continue;
      const std::int64_t since = age - done->second;
      if (since > most + STORY_PAST_SLACK || since + STORY_PAST_SLACK < years)
        _add(Kind::elapsed_claim, id, tfmt("（%d 岁，%s 于 %d 岁）%s", age, std::string(d.tag), done->second,
                                           text::from_u32(whole)));
    }
    if (!own) continue;
    const bool before_birth = years > age;
    const bool off_birth = birth && (age > most + STORY_PAST_SLACK || age + STORY_PAST_SLACK < years);
    // A follow-up that opens on its cause counts the years since it.
    const bool off_cause = cause != _pending.end() && sentence == 0 &&
                           years + STORY_PAST_SLACK < age - cause->second.age;
    if (before_birth || off_birth || off_cause)
      _add(Kind::elapsed_claim, id,
           tfmt("（%d 岁%s）%s", age, off_cause ? tfmt("，前因 %d 岁", cause->second.age) : std::string(),
                text::from_u32(whole)));
  }
}

// "两百年前…当年你不过是个炼气弟子": the realm the words give the character
// then, against the realm the life had reached by that age.
void StoryCheck::_check_realm_then(const std::string& id, std::int64_t age, std::int64_t years, bool floor,
                                   std::u32string_view sentence) {
  for (std::u32string_view then : STORY_THEN_WORDS) {
    const std::size_t at = sentence.find(then);
    if (at == std::u32string_view::npos) continue;
    const std::u32string_view rest = sentence.substr(at + then.size());
    const auto said = std::find_if(STORY_THEN_REALMS.begin(), STORY_THEN_REALMS.end(),
                                   [&](const auto& w) { return rest.find(w.first) != std::u32string_view::npos; });
    if (said == STORY_THEN_REALMS.end()) return;
    const std::int64_t most = years + (floor ? std::max<std::int64_t>(9, years / 2) : 0);
    bool fits = false;
    for (std::int64_t back = years - STORY_PAST_SLACK; back <= most + STORY_PAST_SLACK && !fits; ++back)
      fits = back <= age && _realm_at(age - back) == said->second;
    if (!fits)
      _add(Kind::elapsed_claim, id,
           tfmt("（%d 岁，%d 年前在第 %d 境）%s", age, years, _realm_at(std::max<std::int64_t>(0, age - years)),
                text::from_u32(sentence)));
    return;
  }
}

void StoryCheck::_check_ending(const std::string& id, const Json& outcome, const GameState& state) {
  // A death put off on the camp's bed, told of a life that sits out its years in a cave abode
  // (a card that lifted it to the foundation was still lived in the camp).
  if (std::min(_shown_realm, state.get_realm_index()) >= STORY_SECLUDED_REALM)
    if (const std::string notice = json::get_string(outcome, "relic_save_notice_line"); !notice.empty())
      if (const std::string_view w = said_one(notice, STORY_CAMP_SICKBED_WORDS); !w.empty())
        _add(Kind::never_had, id, "洞府之中：" + _sentence_with(notice, w));
  if (!json::has(outcome, "ending")) return;
  // A death told near long before the life ends.
  for (const DeathTold& d : _death_told)
    if (state.get_age() - d.age > STORY_DEATH_NEAR_OUTLIVED)
      _add(Kind::death_near, d.card_id, tfmt("（%d 岁说，%d 岁终）%s", d.age, state.get_age(), d.sentence));
  _death_told.clear();
  const std::string text = json::get_string(json::object_ref(outcome, "ending"), "text");
  // The royal heir's seal in the ending's hands, once the life sank, gave or buried it.
  // So with the camp child's iron token, once it broke to stave off a death.
  for (const StoryBirthThing& thing : STORY_BIRTH_THINGS) {
    if (text.empty() || state.get_origin_id() != thing.origin || !text::contains(text, thing.word)) continue;
    const Json held = state.get_possessions();
    const bool holds = held.is_array() && std::any_of(held.begin(), held.end(), [&](const Json& p) {
      return json::get_string(p, "name") == thing.possession;
    });
    if (!holds) _add(Kind::never_had, id, "结局：" + _sentence_with(text, thing.word));
  }
  if (text.empty()) return;
  // The ending's words of who walked beside the life, read as a card's are.
  _check_named(id, text, state);
  if (EndingJudge::left_the_clan(state.character()))
    for (const auto& [with, without] : EndingJudge::CLANLESS)
      if (text::contains(text, with)) _add(Kind::gone_acting, id, "结局，出族之后：" + _sentence_with(text, with));
  // The martial hero's blade and roaming, told of a life that cultivated.
  if (state.get_realm_index() >= 1) {
    const auto told = std::find_if(EndingJudge::CULTIVATED_HERO.begin(), EndingJudge::CULTIVATED_HERO.end(),
                                   [&](const auto& pair) { return text::contains(text, pair.first); });
    if (told != EndingJudge::CULTIVATED_HERO.end())
      _add(Kind::never_had, id, "结局，入道之后：" + _sentence_with(text, told->first));
  }
  // A sect mourning one of its own, told of a life gone down the demon's path.
  if (state.has_tag(EndingJudge::DEMON_PATH_TAG))
    for (const auto& [with, without] : EndingJudge::DEMON_IN_SECT)
      if (text::contains(text, with)) _add(Kind::gone_acting, id, "结局，入魔之后：" + _sentence_with(text, with));
  // A sword of the life's own at its death, told of one that never carried one.
  if (!carries_a_sword(state))
    if (const std::string_view w = said_one(text, STORY_ENDING_SWORD_WORDS); !w.empty())
      _add(Kind::never_had, id, "结局，无剑：" + _sentence_with(text, w));
  if (state.has_tag(EndingJudge::SECT_HEAD_TAG))
    for (const auto& [with, without] : EndingJudge::SECT_HEADED)
      if (text::contains(text, with)) _add(Kind::never_had, id, "结局，执掌一宗：" + _sentence_with(text, with));
  // A loose cultivator's last sentence of no sect, told of one who opened a gate of its own.
  if (holds_one(state, LateGameDefinitions::SANXIU_OWN_GATE_TAGS))
    for (const auto& [type, sentences] : LateGameDefinitions::SANXIU_TRIBULATION_FLAVOR())
      if (const std::string_view w = said_one(text, sentences); !w.empty())
        _add(Kind::never_had, id, "结局，开宗之后：" + std::string(w));
  // The abbey's deathbed is untrue of one on a sect's roll or gone roaming; its heir off every roll keeps the abbey.
  const bool in_a_sect =
      EndingJudge::left_the_abbey(state.character()) && EndingJudge::on_a_sects_roll(state.character());
  if (in_a_sect || EndingJudge::wandered_from_the_abbey(state.character()))
    if (const std::string_view w = said_one(text, EndingJudge::ABBEY_DEATHBED_WORDS); !w.empty())
      _add(Kind::gone_acting, id, std::string(in_a_sect ? "结局，入宗之后：" : "结局，云游之后：") + _sentence_with(text, w));
  // The wasteland's hero told as the camp's man, of one who went into a sect.
  if (EndingJudge::joined_a_sect(state.character())) {
    const auto told = std::find_if(EndingJudge::SECT_WASTELAND_HERO.begin(), EndingJudge::SECT_WASTELAND_HERO.end(),
                                   [&](const auto& pair) { return text::contains(text, pair.first); });
    if (told != EndingJudge::SECT_WASTELAND_HERO.end())
      _add(Kind::never_had, id, "结局，入宗之后：" + _sentence_with(text, told->first));
  }
  // A death of years, come on the farewell card, told as a death by violence.
  if (id == EventScheduler::ENDING_EPILOGUE_EVENT_ID)
    if (const std::string_view w = said_one(text, STORY_VIOLENT_DEATH_WORDS); !w.empty())
      _add(Kind::never_had, id, "结局，寿尽而言横死：" + _sentence_with(text, w));
  // A life that left the world alive, told as a death.
  const std::string type = json::get_string(json::object_ref(outcome, "ending"), "type");
  if (EndingTaxonomyDefinitions::departed_alive(type))
    if (const std::string_view w = said_one(text, STORY_DEATH_FRAME_WORDS); !w.empty())
      _add(Kind::never_had, id, "结局，未死而言死：" + _sentence_with(text, w));
  // A karma told clean beside the review's own row that it is not.
  // The row may stand on the tribulation's card before the ending.
  const bool owed = text::contains(text, STORY_KARMA_CLEAN_ROW)
                        ? false
                        : _karma_owed || !said_one(text, STORY_KARMA_NOT_CLEAN_ROWS).empty();
  if (owed)
    for (const LateGameDefinitions::EchoSkin& skin : LateGameDefinitions::ECHO_SKINS())
      if (skin.anchor == LateGameDefinitions::CLEAN_KARMA_ANCHOR)
        if (const std::string_view w = said_one(text, skin.wordings); !w.empty())
          _add(Kind::never_had, id, "结局，因果未清：" + _sentence_with(text, w));
  if (state.get_origin_id() != "hanmen" || EndingJudge::holds_half_book(state.character())) return;
  if (const std::string_view w = said_one(text, EndingJudge::HALF_BOOK_WORDS); !w.empty())
    _add(Kind::never_had, id, "结局：" + _sentence_with(text, w));
}

}  // namespace xianlu
