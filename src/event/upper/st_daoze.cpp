// The Dao rules of the spirit transformation: the file, the life's offer of
// three (a sword cultivator's sword rule among them), the opening text and
// the card.

#include "core/format.h"
#include "core/random.h"
#include "data/run_name_sampler.h"
#include "event/scheduler/event_scheduler.h"
#include "event/upper/awakening_pick.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"

namespace xianlu {

const Json& UpperRealmLines::_load_daoze() { return EventScheduler::load_content_file(DAOZE_PATH); }

Json UpperRealmLines::_roll_daoze_choices() const {
  // The entries below are pointers into this local list, so it must outlive the draw;
  // draw_distinct copies the fields it needs into the offer.
  const Json sub = RunNameSampler::subpool(json::array_ref(_load_daoze(), "daoze"), "daoze");
  std::vector<const Json*> entries;
  for (const Json& e : sub)
    if (e.is_object()) entries.push_back(&e);
  // The offer is full or empty, never short. The caller reads an empty array as no card, and
  // entries that are not objects do not count towards the required number.
  if (sub.size() < static_cast<std::size_t>(DAOZE_PRESENT_COUNT) ||
      entries.size() < static_cast<std::size_t>(DAOZE_PRESENT_COUNT))
    return Json::array();
  Json offer = awakening::draw_distinct(std::move(entries), static_cast<std::size_t>(DAOZE_PRESENT_COUNT));
  // The drawn names are excluded from the sword pick, so it cannot double a rule already on offer.
  // If each sword rule is there already, the pick comes back empty and the offer stays as drawn.
  std::vector<std::string> names;
  for (const Json& pick : offer) names.push_back(json::get_string(pick, "name"));
  if (_has_sword_tag()) offer = _inject_sword_pick(std::move(offer), _pick_sword_daoze(names));
  return offer;
}

Json UpperRealmLines::_pick_sword_daoze(const std::vector<std::string>& exclude) const {
  // Searches the file's whole list, not the subpool the ordinary offer is drawn from.
  return awakening::pick_sword(json::array_ref(_load_daoze(), "daoze"), SWORD_DAOZE_NAMES, exclude);
}

std::string UpperRealmLines::_pick_daoze_text() const {
  std::vector<std::string> texts;
  // Blank or non-text entries are dropped before the draw, so each usable text has the same chance
  // and the default serves only when none is left.
  for (const Json& t : json::array_ref(_load_daoze(), "texts"))
    if (t.is_string() && !t.get_ref<const std::string&>().empty()) texts.push_back(t.get<std::string>());
  if (texts.empty()) return SHENTONG_DEFAULT_TEXT;
  return texts[global_rng().below(static_cast<std::uint32_t>(texts.size()))];
}

// Rebuilds the card from the choices and text stored on entry, so presenting it again rolls
// nothing anew.
Json UpperRealmLines::_build_daoze_event(const EventState& state) const {
  Json choices = Json::array();
  int position = 0;
  for (const Json& pick : json::array_ref(state.st_state, "daoze_choices")) {
    if (!pick.is_object()) continue;
    const std::string tag = json::get_string(pick, "tag");
    Json effects = Json::array();
    // A pick without a tag is still offered as a choice, with an empty effects list.
    if (!tag.empty())
      effects.push_back(
          Json{{"type", "tag_add"}, {"tag", tag}, {"category", "ming"}, {"rarity", json::get_string(pick, "rarity")}});
    const std::string result = json::get_string(pick, "result_text");
    // The position rises only for picks that are used, so ids have no gaps: if the second of three
    // is not an object, the others become daoze_0 and daoze_1.
    choices.push_back(Json{{"id", tfmt("daoze_%d", position++)},
                           {"text", json::get_string(pick, "name")},
                           {"result_text", result.empty() ? std::string(DAOZE_DEFAULT_RESULT_TEXT) : result},
                           {"effects", std::move(effects)}});
  }
  const std::string text = json::get_string(state.st_state, "daoze_text");
  return Json{{"id", ST_DAOZE_EVENT_ID},
              {"mode", "choice"},
              {"stage", "spirit_transformation"},
              {"title", "道则觉醒"},
              {"text", text.empty() ? std::string(SHENTONG_DEFAULT_TEXT) : text},
              {"choices", std::move(choices)},
              {"advance_override", 1}};
}

}  // namespace xianlu
