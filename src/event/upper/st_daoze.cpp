// The Dao rules of the spirit transformation: the file, the life's offer of
// three (a sword cultivator's sword rule among them), the opening text and
// the card.

#include <algorithm>

#include "core/format.h"
#include "core/random.h"
#include "data/run_name_sampler.h"
#include "event/scheduler/event_scheduler.h"
#include "services/game_state.h"

namespace xianlu {

namespace {

// One offered rule as the card and the settlement read it; missing fields as "" or 0.
Json daoze_awakening_pick(const Json& entry) {
  return Json{{"name", json::get_string(entry, "name")},     {"tag", json::get_string(entry, "tag")},
              {"stat", json::get_string(entry, "stat")},     {"delta", json::get_int(entry, "delta")},
              {"rarity", json::get_string(entry, "rarity")}, {"result_text", json::get_string(entry, "result_text")}};
}

bool daoze_is_sword_rule(const Json& entry) {
  const std::string name = json::get_string(entry, "name");
  const auto& swords = EventScheduler::SWORD_DAOZE_NAMES;
  return std::find(swords.begin(), swords.end(), name) != swords.end();
}

}  // namespace

const Json& EventScheduler::_load_daoze() { return load_content_file(DAOZE_PATH); }

Json EventScheduler::_roll_daoze_choices() const {
  const Json sub = RunNameSampler::subpool(json::array_ref(_load_daoze(), "daoze"), "daoze");
  std::vector<const Json*> entries;
  for (const Json& e : sub)
    if (e.is_object()) entries.push_back(&e);
  if (sub.size() < static_cast<std::size_t>(DAOZE_PRESENT_COUNT) ||
      entries.size() < static_cast<std::size_t>(DAOZE_PRESENT_COUNT))
    return Json::array();
  Rng& rng = global_rng();
  Json offer = Json::array();
  std::vector<std::string> names;
  // Partial shuffle: the first three places hold three distinct entries.
  for (std::size_t i = 0; i < static_cast<std::size_t>(DAOZE_PRESENT_COUNT); ++i) {
    const auto j = static_cast<std::size_t>(
        rng.range(static_cast<std::int64_t>(i), static_cast<std::int64_t>(entries.size()) - 1));
    std::swap(entries[i], entries[j]);
    offer.push_back(daoze_awakening_pick(*entries[i]));
    names.push_back(json::get_string(*entries[i], "name"));
  }
  if (_has_sword_tag()) offer = _inject_sword_pick(std::move(offer), _pick_sword_daoze(names));
  return offer;
}

Json EventScheduler::_pick_sword_daoze(const std::vector<std::string>& exclude) const {
  std::vector<const Json*> swords;
  for (const Json& e : json::array_ref(_load_daoze(), "daoze"))
    if (e.is_object() && daoze_is_sword_rule(e)) swords.push_back(&e);
  if (swords.empty()) return Json::object();
  const std::size_t start = global_rng().below(static_cast<std::uint32_t>(swords.size()));
  for (std::size_t step = 0; step < swords.size(); ++step) {
    const Json& e = *swords[(start + step) % swords.size()];
    if (std::find(exclude.begin(), exclude.end(), json::get_string(e, "name")) == exclude.end())
      return daoze_awakening_pick(e);
  }
  return Json::object();
}

std::string EventScheduler::_pick_daoze_text() const {
  std::vector<std::string> texts;
  for (const Json& t : json::array_ref(_load_daoze(), "texts"))
    if (t.is_string() && !t.get_ref<const std::string&>().empty()) texts.push_back(t.get<std::string>());
  if (texts.empty()) return SHENTONG_DEFAULT_TEXT;
  return texts[global_rng().below(static_cast<std::uint32_t>(texts.size()))];
}

Json EventScheduler::_build_daoze_event(const EventState& state) const {
  Json choices = Json::array();
  int position = 0;
  for (const Json& pick : json::array_ref(state.st_state, "daoze_choices")) {
    if (!pick.is_object()) continue;
    const std::string tag = json::get_string(pick, "tag");
    Json effects = Json::array();
    if (!tag.empty())
      effects.push_back(
          Json{{"type", "tag_add"}, {"tag", tag}, {"category", "ming"}, {"rarity", json::get_string(pick, "rarity")}});
    const std::string result = json::get_string(pick, "result_text");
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
