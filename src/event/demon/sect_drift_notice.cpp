// The sect drift notice as a member of EventScheduler: one silent card after
// the joined sect's tier moved up or down.

#include <algorithm>
#include <array>
#include <string_view>

#include "event/demon/demon_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"

namespace xianlu {

Json DemonLines::_inj_sect_drift(EventState& state) { return _maybe_present_sect_drift_notice(state); }

const Json& DemonLines::_load_sect_drift_notices() { return EventScheduler::load_content_file(SECT_DRIFT_PATH); }

std::string DemonLines::_sect_tier_flavor(std::string_view tier, std::size_t turn, bool moved_down) {
  // Most sect lives hear this once or twice: a few tellings per tier. A sect
  // that fell to the first rank, or rose to the second, is told so: "已列一流"
  // after a fall reads as a rise, "退居二流" after a rise as a fall.
  static constexpr std::array<std::string_view, 4> fell_to_first = {
      "江湖重排名册，本门跌出顶尖，退居一流。", "新修的宗门名册上，本门从最前头那几行落了下来，只列一流。",
      "各宗重定座次，本门让出了顶尖大宗的席位，坐回一流之中。", "外头再说起本门，只说一声一流大宗，不再与顶尖的并提。"};
  static constexpr std::array<std::string_view, 4> rose_to_second = {
      "江湖重排名册，本门升入二流。", "新传的宗门名册上，本门的名字升进了二流里头。",
      "各宗重定座次，本门的席位往前挪了一排，算得二流了。", "外头再说起本门，总算当它是个二流的宗门了。"};
  if (tier == "purple" && moved_down) return std::string(fell_to_first[turn % fell_to_first.size()]);
  if (tier == "blue" && !moved_down) return std::string(rose_to_second[turn % rose_to_second.size()]);
  static constexpr std::array<std::array<std::string_view, 4>, 3> tellings = {{
      {"江湖重排名册，本门跻身顶尖之列。", "新修的宗门名册传遍各州，本门排进了最前头的那几行。",
       "各宗重定座次，本门如今与顶尖大宗同席而坐。", "说起天下顶尖的宗门，如今人人都要把本门数上一个。"},
      {"江湖重排名册，本门已列一流。", "各州新传的宗门名册上，本门已排进一流之列。",
       "如今再有人提起本门，都说一声一流大宗。", "外头再说起本门，话里都带着“一流大宗”四个字。"},
      {"江湖重排名册，本门退居二流。", "新传的宗门名册上，本门的名字落进了二流里头。",
       "各宗重定座次，本门的席位往后挪了一排，只算得二流。", "外头再说起本门，只当它是个二流的宗门了。"},
  }};
  const std::size_t row = tier == "orange" ? 0 : tier == "purple" ? 1 : tier == "blue" ? 2 : tellings.size();
  if (row == tellings.size()) return "";
  return std::string(tellings[row][turn % tellings[row].size()]);
}

Json DemonLines::_maybe_present_sect_drift_notice(EventState& state) {
  const Json* notify = json::find(state.qi_state, "drift_notify");
  if (!notify || !notify->is_object() || notify->empty()) return EventScheduler::no_card();
  // Kept for later while the demon path holds the life.
  if (_s._game.is_demon_path_active()) return EventScheduler::no_card();
  const std::string dir = json::get_string(*notify, "dir");
  const std::string to = json::get_string(*notify, "to");
  state.qi_state.erase("drift_notify");
  const Json& group = json::object_ref(_load_sect_drift_notices(), dir);
  const Json& texts = json::array_ref(group, "texts");
  if (texts.empty()) return EventScheduler::no_card();
  // Told in turn, so a life that sees its sect move often does not hear the same words: a
  // scene of this direction already told is passed over until every one of them has been.
  const std::int64_t told = json::get_int(state.qi_state, "drift_told");
  state.qi_state["drift_told"] = told + 1;
  auto turn = static_cast<std::size_t>(_s._game.get_event_count() + told);
  Json& heard = state.qi_state["drift_heard_" + dir];
  if (!heard.is_array() || heard.size() >= texts.size()) heard = Json::array();
  const auto was_told = [&](std::size_t i) {
    return std::any_of(heard.begin(), heard.end(), [&](const Json& h) { return json::to_int(h) == static_cast<std::int64_t>(i); });
  };
  for (std::size_t k = 0; k < texts.size() && was_told(turn % texts.size()); ++k) ++turn;
  heard.push_back(static_cast<std::int64_t>(turn % texts.size()));
  const Json& picked = texts[turn % texts.size()];
  const Json& results = json::array_ref(group, "result_texts");
  const std::string told_result = results.empty() ? json::get_string(group, "result_text")
                                                  : json::to_string(results[turn % results.size()]);
  Json event = {{"id", SECT_DRIFT_NOTICE_EVENT_ID},
                {"mode", "silent"},
                {"title", "山门气象"},
                {"text", picked.is_string() ? picked.get<std::string>() : std::string()},
                {"result_text", told_result + _sect_tier_flavor(to, turn, dir == "down")},
                {"advance_override", 0},
                {"effects", Json::array()}};
  _s.current_kind = "silent";
  Json result = _s._build_presentation(std::move(event), "silent", true, state);
  result["event"]["_v19_kind"] = "sect_drift_notice";
  return result;
}

}  // namespace xianlu
