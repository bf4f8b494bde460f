// EventScheduler: the nameless sutra's card right after the openings, one
// option per prepared skill. Its flavour lines are fixed by the skills' names,
// so the same offer reads the same after a restore.

#include "core/format.h"
#include "data/skill_archetypes.h"
#include "data/sutra_card_flavor.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"

namespace xianlu {

Json RoadLines::_inj_sutra_choice(EventState& state) {
  if (!_s._game.is_game_active()) return EventScheduler::no_card();
  // Read in place: the offer is held on the character until it is answered,
  // and most cards there is none.
  const Json& skills = json::array_ref(json::object_ref(_s._game.character(), "pending_sutra_choice"), "skills");
  if (skills.empty()) return EventScheduler::no_card();
  std::string seed;
  std::string lines;
  Json choices = Json::array();
  for (std::size_t i = 0; i < skills.size(); ++i) {
    const Json& skill = skills[i];
    const std::string name = json::get_string(skill, "name");
    const std::string archetype = json::get_string(skill, "archetype");
    seed += name;
    const std::string theme = SkillDefinitions::get_archetype_theme(archetype);
    if (!lines.empty()) lines += "\n";
    lines += SutraCardFlavor::candidate_line(name, theme, archetype, json::get_string(skill, "rarity", "red"));
    choices.push_back(Json{{"id", tfmt("sutra_take_%d", static_cast<int>(i))},
                           {"text", tfmt("参悟《%s》%s", name, theme.empty() ? std::string() : "·" + theme)},
                           {"effects", Json::array()},
                           {"result_text", SutraCardFlavor::resolve_line(name, seed)}});
  }
  Json event = Json{{"id", SUTRA_CHOICE_EVENT_ID},
                    {"mode", "sutra_choice"},
                    {"title", "无名心经"},
                    {"text", SutraCardFlavor::intro_line(seed) + "\n" + lines + "\n" + SutraCardFlavor::tail_line(seed)},
                    {"choices", std::move(choices)}};
  _s.current_kind = "sutra_choice";
  Json result = _s._build_presentation(std::move(event), "choice", true, state);
  result["event"]["_v19_kind"] = "sutra_choice";
  return result;
}

}  // namespace xianlu
