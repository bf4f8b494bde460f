// StoryCheck: what a card's words take for granted about where the life
// stands, against the life: a realm's first days told long after or past it,
// a rank in a sect it never had or one beneath its origin, a gate of its own
// founded while on a sect's roll, elders speaking when they would be long
// dead, a craft or tie it never gained, a secret kept that it let out, death
// near with years to go or outlived, and the years left told on a card that
// itself covers more.

#include <algorithm>
#include <string_view>

#include "core/format.h"
#include "core/text.h"
#include "endings/ending_true_to_life.h"
#include "sim/story_check.h"
#include "event/event_pool.h"
#include "event/story_standing.h"
#include "event/story_time.h"
#include "state/game_state.h"

namespace xianlu {

void StoryCheck::_check_standing(const std::string& id, const std::string& said, std::int64_t age,
                                 const GameState& state) {
  // A card that takes the step itself tells of the realm it reaches, that day.
  const bool stepped = state.get_realm_index() > _shown_realm;
  const int realm = stepped ? state.get_realm_index() : _shown_realm;
  const std::int64_t since = stepped ? 0 : age - _realm_age;
  for (const StoryBreakthroughWord& w : STORY_BREAKTHROUGH_WORDS)
    if (text::contains(said, w.word) && (realm != w.realm || since > w.years))
      _add(Kind::breakthrough_far, id,
           tfmt("（境界 %d，入境 %d 年，%d 岁）%s", realm, since, age, _sentence_with(said, w.word)));
  for (const StoryFirstStep& w : STORY_FIRST_STEPS)
    if (text::contains(said, w.word) && realm > w.realm) _add(Kind::realm_word, id, _sentence_with(said, w.word));
  for (const StoryFirstStep& w : STORY_REALM_FLOORS)
    if (text::contains(said, w.word) && realm < w.realm)
      _add(Kind::realm_word, id, tfmt("（境界 %d）%s", realm, _sentence_with(said, w.word)));
  const auto holds = [&](const auto& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view t) { return !t.empty() && state.has_tag(t); });
  };
  // Where the life stands now: a walk out of its sect leaves the sect's name behind.
  const bool member = EndingJudge::on_a_sects_roll(state.character());
  for (const StoryRankWord& w : STORY_RANK_WORDS) {
    if (!text::contains(said, w.word) || holds(w.tags)) continue;
    if (w.member_realm > 0 && member && state.get_realm_index() >= w.member_realm) continue;
    _add(Kind::sect_standing, id, tfmt("（%s）%s", member ? "门中" : "无门", _sentence_with(said, w.word)));
  }
  for (const StoryElder& e : STORY_ELDERS) {
    if (age <= e.oldest) continue;
    for (std::string_view w : e.words)
      if (!w.empty() && text::contains(said, w)) {
        _add(Kind::elder_age, id, tfmt("（%d岁，%s）%s", age, std::string(e.who), _sentence_with(said, w)));
        break;
      }
  }
  for (const StoryBeneathOrigin& w : STORY_BENEATH_ORIGIN)
    if (text::contains(said, w.word) && state.get_origin_id() == w.origin)
      _add(Kind::sect_standing, id, tfmt("（%s）%s", std::string(w.origin), _sentence_with(said, w.word)));
  for (const StoryBelied& b : STORY_BELIED)
    if (text::contains(said, b.word) && _belied_when_shown.count(b.tag))
      _add(Kind::never_had, id, tfmt("（%s）%s", std::string(b.tag), _sentence_with(said, b.word)));
  // A gate of one's own told to a life on a sect's roll, where no belied tag above told it already.
  for (std::string_view w : STORY_OWN_GATE_WORDS) {
    if (!member || !text::contains(said, w)) continue;
    const bool told = std::any_of(STORY_BELIED.begin(), STORY_BELIED.end(), [&](const StoryBelied& b) {
      return b.word == w && _belied_when_shown.count(b.tag) > 0;
    });
    if (!told)
      _add(Kind::sect_standing, id, tfmt("（门中：%s）%s", state.get_sect_name_display(), _sentence_with(said, w)));
  }
  const std::string tier = state.get_sect_tier_display();
  for (const StorySectSize& w : STORY_SECT_SIZE_WORDS)
    if (member && text::contains(said, w.word) && EventPool::sect_tier_rank(tier) < EventPool::sect_tier_rank(w.min_tier))
      _add(Kind::sect_standing, id, tfmt("（%s）%s", tier, _sentence_with(said, w.word)));
  for (const StoryHeld& h : STORY_HELD)
    if (text::contains(said, h.word) && !holds(h.tags)) _add(Kind::never_had, id, _sentence_with(said, h.word));
  for (std::string_view w : STORY_DEATH_NEAR) {
    if (!text::contains(said, w)) continue;
    if (const std::int64_t left = state.get_stat("lifespan"); left > STORY_DEATH_NEAR_YEARS)
      _add(Kind::death_near, id, tfmt("（余寿 %d 年）%s", left, _sentence_with(said, w)));
    else
      // Years may be added after it: the life's end tells whether it was near.
      _death_told.push_back({id, age, _sentence_with(said, w)});
  }
  // The companion's end told near, and the bond still held long past it.
  const bool bond = state.has_tag(STORY_COMPANION_BOND);
  if (_companion_end.age >= 0 && bond && age > _companion_end.age + STORY_DEATH_NEAR_OUTLIVED) {
    _add(Kind::death_near, _companion_end.card_id, tfmt("（道侣，%d 岁仍在）%s", age, _companion_end.sentence));
    _companion_end.age = -1;
  }
  const bool lifted = std::any_of(STORY_COMPANION_SPAN_LIFTED.begin(), STORY_COMPANION_SPAN_LIFTED.end(),
                                  [&](std::string_view w) { return text::contains(said, w); });
  if (!bond || lifted) _companion_end.age = -1;
  for (const StoryCompanionEnd& w : STORY_COMPANION_NEAR_END)
    if (bond && !lifted && text::contains(said, w.word) &&
        (_companion_end.age < 0 || age + w.years < _companion_end.age))
      _companion_end = DeathTold{id, age + w.years, _sentence_with(said, w.word)};
  const std::u32string t = text::to_u32(said);
  for (std::size_t at = t.find(STORY_YEARS_LEFT_LEAD); at != std::u32string::npos;
       at = t.find(STORY_YEARS_LEFT_LEAD, at + 1)) {
    const std::size_t from = at + STORY_YEARS_LEFT_LEAD.size();
    std::size_t end = from;
    while (end < t.size() && story_time::is_numeral(t[end])) ++end;
    if (end == from || end >= t.size() || t[end] != U'载') continue;
    const std::int64_t left = story_time::numeral_value(std::u32string_view(t).substr(from, end - from));
    const std::int64_t covered = state.get_age() - age;
    if (left >= 0 && covered > left)
      _add(Kind::death_near, id, tfmt("（余寿 %d 载，此卡 %d 年）%s", left, covered, _sentence_at(t, at)));
  }
}

}  // namespace xianlu
