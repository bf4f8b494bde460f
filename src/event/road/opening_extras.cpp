// EventScheduler: the mortal road's cards. The invitation quiz right after
// the openings, the fate chain's riddles, the first whispers, and the boiled
// egg offered before the foundation gate.

#include <algorithm>
#include <functional>

#include "core/format.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "event/road/first_whispers.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/scheduler/text_pipeline.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A quiz-like choice card: titled, texts resolved, no preview chips, not counted.
Json road_choice_card(const Json& event, std::string_view kind,
                      const std::function<std::string(const std::string&)>& resolve) {
  Json card = Json::object();
  card["id"] = json::get_string(event, "id");
  card["event_mode"] = "choice";
  card["silent"] = false;
  card["title"] = resolve(json::get_string(event, "title", FateChain::DEFAULT_TITLE));
  card["description_template"] = resolve(json::get_string(event, "text"));
  Json choices = Json::array();
  for (const Json& choice : json::array_ref(event, "choices")) {
    Json copy = choice;
    if (copy.is_object() && json::has(copy, "text")) copy["text"] = resolve(json::get_string(copy, "text"));
    choices.push_back(std::move(copy));
  }
  card["choices"] = std::move(choices);
  card["show_result_chips"] = true;
  card["_v19_kind"] = std::string(kind);
  return event_ready_answer(std::move(card));
}

}  // namespace

Json RoadLines::_inj_dao_invitation(EventState& state, EventPool&) {
  // Asked in place of the character's record: most cards no invitation waits.
  if (!json::get_bool(json::object_ref(_s._game.character(), "dao_invitation"), "pending"))
    return EventScheduler::no_card();
  // Entered the Dao some other way: the invitation is spent without a card.
  if (_s._game.is_dao_initiated()) {
    _s._game.dao_entry().mark_dao_invitation_used();
    _s._game.dao_entry().clear_dao_invitation();
    return EventScheduler::no_card();
  }
  const Json invitation = _s._game.dao_entry().get_dao_invitation_state();
  const std::string id = json::get_string(invitation, "event_id");
  Json event = DaoInitiation::get_event(id);
  if (event.empty()) {
    _s._game.dao_entry().clear_dao_invitation();
    return EventScheduler::no_card();
  }
  event = _s.text_pipeline()._roll_text_variants(event);
  const std::int64_t right = DaoInitiation::get_correct_index(id);
  const Json& options = json::array_ref(event, "choices");
  if (json::get_int(invitation, "misses") >= DaoEntry::DAO_INVITATION_MISS_PITY && right >= 0 &&
      right < static_cast<std::int64_t>(options.size())) {
    event["choices"] = Json::array({options[static_cast<std::size_t>(right)]});
    event["dao_pity_single"] = true;
  }
  _s.current_kind = "dao_invitation";
  _s.current_event = event;
  return road_choice_card(event, "dao_invitation", [&](const std::string& s) {
    return _s.text_pipeline()._resolve_identity_placeholders(s, state.qi_state, state.fd_state);
  });
}

Json RoadLines::_inj_active_chain(EventState& state, EventPool& pools) {
  if (!EventScheduler::is_chain_active(state)) return EventScheduler::no_card();
  return _present_chain_event(state, pools);
}

Json RoadLines::_present_chain_event(EventState& state, EventPool&) {
  Json& fate = state.fate_state;
  const std::string origin = _s._game.get_origin_id();
  const std::string stage = json::get_string(fate, "chain_stage");
  const std::string step = json::get_string(fate, "chain_step", "a1");
  if (step == "a1") {
    // The variant was picked when the stage opened: one the life has closed
    // since (struck from the register it would edit) gives way to the next.
    const std::int64_t count = std::max<std::int64_t>(1, FateChain::get_variant_count(origin, stage));
    const std::int64_t picked = json::get_int(fate, "chain_variant");
    const std::int64_t open = _open_chain_variant(origin, stage, picked, count);
    // Every telling closed (a life gone from the clan): the stage tells none.
    if (open < 0) {
      fate["chain_active"] = false;
      return Json::object();
    }
    fate["chain_variant"] = open;
  }
  const Json* event = FateChain::find_chain_event(origin, stage, step, json::get_int(fate, "chain_variant"));
  if (!event || event->empty()) {
    // Content without this card ends the chain; the later sources answer.
    fate["chain_active"] = false;
    return Json::object();
  }
  _s.current_kind = "fate_chain";
  _s.current_event = _s.text_pipeline()._roll_text_variants(*event);
  return road_choice_card(_s.current_event, "fate_chain", [&](const std::string& s) {
    return _s.text_pipeline()._resolve_identity_placeholders(s, state.qi_state, state.fd_state);
  });
}

Json RoadLines::_inj_first_whisper(EventState& state, EventPool&) {
  Json& queue = state.first_whisper_queue;
  if (!queue.is_array()) queue = Json::array();
  const auto text = [](const Json& v) {
    return v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view();
  };
  Json::array_t& waiting = queue.get_ref<Json::array_t&>();
  while (!waiting.empty() && _s._game.is_first_whisper_shown(text(waiting.front()))) {
    FirstWhispers::note_already_shown(text(waiting.front()));
    waiting.erase(waiting.begin());
  }
  if (waiting.empty()) return EventScheduler::no_card();
  if (!_s._life_active()) {
    queue = Json::array();
    return EventScheduler::no_card();
  }
  const std::int64_t count = _s._game.get_event_count();
  if (state.first_whisper_last_count >= 0 &&
      count - state.first_whisper_last_count < FIRST_WHISPER_MIN_SPACING_EVENTS)
    return EventScheduler::no_card();
  const std::string id = json::to_string(queue.front());
  queue.erase(queue.begin());
  // A whisper of the first steps is false past them: it waits for a life that meets it in time.
  // One of a life outside any sect is false once it has joined one.
  const Json whisper = FirstWhispers::build_event(id);
  if (const std::int64_t top = json::get_int(whisper, "max_realm", -1); top >= 0 && _s._game.get_realm_index() > top)
    return EventScheduler::no_card();
  if (json::get_bool(whisper, "while_loose") && json::get_bool(state.qi_state, "sect_joined"))
    return EventScheduler::no_card();
  state.first_whisper_last_count = count;
  // Counted as shown before the card is built: an unknown id is spent all the same.
  _s._game.mark_first_whisper_shown(id);
  const Json& event = whisper;
  if (event.empty()) return EventScheduler::no_card();
  _s.current_kind = "first_whisper";
  Json result = _s._build_presentation(event, "silent", true, state);
  Json& card = result["event"];
  const std::string button = "倾耳静听";
  card["_v19_kind"] = "first_whisper";
  card["continue_button_text"] = button;
  card["choices"] = Json::array({Json{{"text", button}}});
  card["description_template"] =
      tfmt("「%s」\n%s", json::get_string(event, "title", "低语"), json::get_string(event, "text"));
  card["_v19_note"] = json::get_string(event, "_v19_note");
  return result;
}

}  // namespace xianlu

namespace xianlu {

Json RoadLines::_inj_egg_offer(EventState& state, EventPool&) {
  // A breakthrough is due and not yet rolled.
  if (!state.breakthrough_pending || !state.pending_breakthrough_roll.empty()) return EventScheduler::no_card();
  if (!_s._game.egg_offer().can_offer_egg(EventScheduler::breakthrough_target(_s._game.get_realm_index())))
    return EventScheduler::no_card();
  const bool first = json::get_int(_s._game.character(), "egg_offer_count") == 0;
  Json event = Json{{"id", EGG_OFFER_EVENT_ID},
                    {"mode", "egg_offer"},
                    {"title", "极品煮鸡蛋"},
                    {"text", first ? EGG_OFFER_TEXT_FULL : EGG_OFFER_TEXT_REPEAT},
                    {"advance_override", 0},
                    {"choices", Json::array({Json{{"id", "use"},
                                                  {"text", "剥壳吃下"},
                                                  {"egg_use", true},
                                                  {"effects", Json::array()},
                                                  {"result_text", first ? EGG_OFFER_RESULT_USE_FULL
                                                                        : EGG_OFFER_RESULT_USE_REPEAT}},
                                             Json{{"id", "keep"},
                                                  {"text", "先留着"},
                                                  {"effects", Json::array()},
                                                  {"result_text", first ? EGG_OFFER_RESULT_KEEP_FULL
                                                                        : EGG_OFFER_RESULT_KEEP_REPEAT}}})}};
  _s.current_kind = "egg_offer";
  Json result = _s._build_presentation(std::move(event), "choice", true, state);
  result["event"]["_v19_kind"] = "egg_offer";
  return result;
}

}  // namespace xianlu
