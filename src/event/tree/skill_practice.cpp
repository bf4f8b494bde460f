// Skill practice: years passed on other cards fill a counter; when it reaches
// its drawn interval, one held skill rises a stage and a silent card tells of it.

#include <algorithm>
#include <utility>

#include "core/format.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/tree/tree_sources.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

// The result is at least 1, because a threshold of 0 or less means "not drawn yet" to the methods
// below. The jitter is floored at 0 to keep the two bounds of the range in order.
std::int64_t TreeSources::_roll_practice_interval() {
  const std::int64_t base = NumericModel::get_skill_practice_interval_base_for_realm(_s._game.get_realm_index());
  const std::int64_t jitter = std::max<std::int64_t>(0, NumericModel::get_skill_practice_interval_jitter());
  return std::max<std::int64_t>(1, base + global_rng().range(-jitter, jitter));
}

// The order of the candidates carries the meaning: the first is the main skill. With a weight of
// 0.7, a roll of 0.5 takes the first and 0.9 the second; a lone candidate ignores the roll.
Json TreeSources::pick_practice_target(const std::vector<const Json*>& sorted_candidates, double main_weight,
                                       double roll) {
  if (sorted_candidates.empty()) return Json::object();
  if (sorted_candidates.size() == 1 || roll < main_weight) return *sorted_candidates[0];
  // The third and later skills wait while two better ones can still rise.
  return *sorted_candidates[1];
}

// The archetype routed from the name goes before the one the caller offers, which serves only when
// the name has no route.
std::string TreeSources::_text_archetype_for_skill(std::string_view skill_name, std::string_view fallback) {
  const std::string routed = SkillDefinitions::route_archetype_for_name(skill_name);
  return routed.empty() ? std::string(fallback) : routed;
}

// Only fills the counter; _maybe_present_skill_practice compares it with the threshold. Years
// spent on the practice card itself do not count, nor do years without a skill that can rise, but
// what was gathered before is kept.
void TreeSources::_advance_skill_practice_counter(EventState& state, std::int64_t years) {
  if (years <= 0 || json::get_text(_s.current_event, "id") == SKILL_PRACTICE_EVENT_ID) return;
  if (!_s._game.is_dao_initiated() || !_s._game.skills_held().has_skill_practice_candidate()) return;
  // The first interval is drawn here, when the first year counts; later ones are drawn as each
  // wait ends.
  if (state.skill_practice_threshold <= 0) state.skill_practice_threshold = _roll_practice_interval();
  state.skill_practice_counter += years;
}

Json TreeSources::_inj_skill_practice(EventState& state, EventPool&) { return _maybe_present_skill_practice(state); }

Json TreeSources::_maybe_present_skill_practice(EventState& state) {
  // The counter first: it answers most asks without reading the life.
  if (state.skill_practice_threshold <= 0 || state.skill_practice_counter < state.skill_practice_threshold)
    return EventScheduler::no_card();
  // These refusals come before the reset, so a full counter stays full and the card can come as
  // soon as a candidate appears.
  if (_s._game.has_tag(RETIREE_TAG) || !_s._game.is_dao_initiated()) return EventScheduler::no_card();
  const std::vector<const Json*> candidates = _s._game.skills_held().get_skill_practice_candidates();
  if (candidates.empty()) return EventScheduler::no_card();
  // The wait starts afresh first: a rise refused below still costs it.
  state.skill_practice_counter = 0;
  state.skill_practice_threshold = _roll_practice_interval();
  // The target is a copy, so it does not hang on the candidate pointers once stage_up_skill
  // changes the held skills.
  const Json target =
      pick_practice_target(candidates, NumericModel::get_skill_practice_main_weight(), global_rng().real());
  // A skill without an id is raised by its name.
  std::string key = json::get_string(target, "id");
  if (key.empty()) key = json::get_string(target, "name");
  const Json risen = _s._game.skills_held().stage_up_skill(key);
  if (!json::get_bool(risen, "ok")) return EventScheduler::no_card();

  const std::string name = json::get_string(risen, "skill_name");
  const std::string stage = json::get_string(risen, "new_stage");
  const std::string archetype = _text_archetype_for_skill(name, json::get_string(risen, "archetype"));
  const bool demon = SkillDefinitions::is_demon_skill(name);
  Json drawn;
  // Up to four draws look for a text not yet told; the fourth is taken even if it repeats. An
  // empty text ends the search at once, since the default text stands in for it below.
  for (int i = 0; i < 4; ++i) {
    drawn =
        SkillDefinitions::roll_stage_event(archetype, stage, demon, &TextVariantRng::rng(), _s._game.get_realm_index());
    const std::string t = json::get_string(drawn, "text");
    if (t.empty() || std::find(_practice_used_texts.begin(), _practice_used_texts.end(), t) == _practice_used_texts.end())
      break;
  }
  std::string body = json::get_string(drawn, "text");
  // The text is remembered as drawn, before {skill_name} is filled in. Remembered afterwards, it
  // would no longer match the raw text the loop compares.
  _practice_used_texts.push_back(body);
  if (body.empty()) body = tfmt(SKILL_PRACTICE_DEFAULT_TEXT, name);
  body = text::replace_all(body, "{skill_name}", name);

  Json card = {{"id", SKILL_PRACTICE_EVENT_ID},
                     {"mode", "silent"},
                     {"title", tfmt("%s·%s", name, SkillDefinitions::get_stage_label(stage))},
                     {"text", body},
                     {"effects", json::get_array(drawn, "effects")}};
  _s.current_kind = "silent";
  // Made for this card alone: handed over, not copied.
  Json answer = _s._build_presentation(std::move(card), "silent", true, state);
  answer["event"]["_v19_kind"] = "skill_practice";
  return answer;
}

}  // namespace xianlu
