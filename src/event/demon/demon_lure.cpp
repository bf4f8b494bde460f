// The road into the inner demon before the demon path, as members of
// EventScheduler: the lure of the foundation and golden-core realms with the
// origins' near-miss variants, the inner-demon warning and the death card.

#include <algorithm>

#include "event/demon/demon_lines.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Decides whether a lure, an inner-demon warning or a death card is due, and builds it. Each path
// tests its gates, takes an event from the pools or a text from a content file, sets the
// scheduler's current_kind and hands the event to the presentation builder. The _v19_kind mark
// goes on the built result, not on the event passed in. An empty object or no_card() is the answer
// when nothing is due. Flags in the foundation, golden-core and qi records keep the near-miss
// lures from repeating.
Json demon_lure_card(Json result, std::string_view display_kind) {
  if (result.is_object() && result.contains("event")) result["event"]["_v19_kind"] = std::string(display_kind);
  return result;
}

}  // namespace

// --- lure

Json DemonLines::_inj_demon_lure(EventState& state, EventPool& pools) {
  return _maybe_present_demon_lure(state, pools);
}

// Measures how far the life has run ahead of its cultivation against one line: above it the
// realm's main lure is considered, at or below it only a near-miss variant.
Json DemonLines::_maybe_present_demon_lure(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if ((realm != 2 && realm != 3) || !_s._life_active() || _s._game.is_demon_path_active()) return Json::object();
  Json& record = realm == 2 ? state.fd_state : state.gc_state;
  // One stain tag is enough to rule out the main lure and the variants alike.
  for (std::string_view stain : GameState::DEMON_STAIN_TAGS)
    if (_s._game.has_tag(stain)) return Json::object();
  const bool demonic_sect = _s._game.has_tag(GameState::DEMONIC_SECT_TAG);
  const bool key_tag = std::any_of(DEMON_LURE_KEY_TAGS.begin(), DEMON_LURE_KEY_TAGS.end(),
                                   [&](std::string_view t) { return _s._game.has_tag(t); });
  if (!key_tag && !demonic_sect) return Json::object();
  // The threshold divides the cultivation below, so a realm without a positive one ends here.
  const std::int64_t threshold = NumericModel::get_next_cultivation_threshold(realm);
  if (threshold <= 0) return Json::object();

  // Share of life spent minus share of cultivation gained: age 90 of 120 with cultivation 300 of
  // 1000 gives 0.75 - 0.30 = 0.45. A life that keeps pace stays around zero or below.
  const double d0 = static_cast<double>(_s._game.get_age()) /
                        static_cast<double>(std::max<std::int64_t>(1, _s._game.get_effective_hard_age_limit())) -
                    static_cast<double>(_s._game.get_stat("cultivation")) / static_cast<double>(threshold);
  const double boost = json::get_real(_s._game.character(), "hanmen_desperation_boost");
  // The boost can lift a life over the line: with a line of 0.40, a d0 of 0.35 and a boost of 0.10
  // reach the main lure. The variants below test d0 itself, without it.
  const double desperation = d0 + boost;
  const double line = NumericModel::get_demon_lure_desperation_threshold();

  // Each card of this method leaves through here, so current_kind, the mode and the stamp agree.
  auto show = [&](Json event) {
    _s.current_kind = "choice";
    return demon_lure_card(_s._build_presentation(std::move(event), "choice", true, state), "demon_lure");
  };
  auto found = [](const Json& e) { return e.is_object() && !e.empty(); };

  if (desperation <= line) {
    // A boost that still falls short of the line shows no variant, and it stays unspent.
    if (boost > 0 || json::get_bool(state.qi_state, "demon_variant_line_used")) return Json::object();
    const std::string origin = _s._game.get_origin_id();
    // An origin's own lure is one card, met once a life in whichever realm:
    // one record keeps its flag for both realms.
    Json& once = state.fd_state;
    // The window is open at the bottom and closed at the line: with a line of 0.40 and a band of
    // 0.10 it takes d0 above 0.30 up to 0.40. If this card is not due, the origin checks below
    // still get their turn.
    if (demonic_sect && !json::get_bool(record, "demonic_sect_asked") && d0 > line - DEMON_LURE_VARIANT_BAND) {
      Json event = realm == 2 ? or_empty(pools.fd_event(DEMONIC_SECT_LURE_FD_EVENT_ID))
                              : or_empty(pools.gc_event(DEMONIC_SECT_LURE_GC_EVENT_ID));
      if (found(event)) {
        // Flags are set only once the event is found, so a missing card does not use up the
        // question.
        record["demonic_sect_asked"] = true;
        // Kept in the qi record, this flag shuts off every near-miss variant in both realms, not
        // just the sect's. The main lure does not read it.
        state.qi_state["demon_variant_line_used"] = true;
        return show(std::move(event));
      }
    }
    // This window is three resolve boosts wide: with a boost of 0.05 and a line of 0.40 it opens
    // above 0.25. It also needs a resolve that can still be burned by 3.
    if (origin == "hanmen" && _s._game.can_burn_resolve(3) && !json::get_bool(once, "hanmen_demon_asked") &&
        d0 > line - 3.0 * NumericModel::get_origin_resolve_desperation_boost()) {
      Json event = realm == 2 ? or_empty(pools.fd_event(HANMEN_DEMON_EVENT_ID))
                              : or_empty(pools.gc_event(HANMEN_DEMON_EVENT_ID));
      if (found(event)) {
        once["hanmen_demon_asked"] = true;
        return show(std::move(event));
      }
    }
    if (origin == "rural" && !json::get_bool(once, "rural_knife_asked") && d0 > line - DEMON_LURE_VARIANT_BAND) {
      // Taken from the foundation pool even in golden core, as is the medicine child's card below;
      // only the sect and hanmen lures have one for each realm.
      Json event = or_empty(pools.fd_event(RURAL_KNIFE_EVENT_ID));
      if (found(event)) {
        once["rural_knife_asked"] = true;
        return show(std::move(event));
      }
    }
    // Closeness to the line is not enough here: the herb ledger must count at least one
    // brewed_black.
    if (origin == "medicine_child" && !json::get_bool(once, "medicine_toxic_asked") &&
        json::get_int(*OriginLedgerView(_s._game, "herb_ledger"), "brewed_black") >= 1 &&
        d0 > line - DEMON_LURE_VARIANT_BAND) {
      Json event = or_empty(pools.fd_event(MEDICINE_TOXIC_EVENT_ID));
      if (found(event)) {
        once["medicine_toxic_asked"] = true;
        return show(std::move(event));
      }
    }
    return Json::object();
  }

  // Tested before the boost is taken, so a realm whose lure is done leaves the boost in the
  // ledger.
  if (json::get_bool(record, "demon_lure_done")) return Json::object();
  // Spent even when the card turns out to be missing.
  if (boost > 0) _s._game.ledgers().take_demon_desperation_boost();
  Json event = realm == 2 ? or_empty(pools.fd_event(DEMON_LURE_FD_EVENT_ID))
                          : or_empty(pools.gc_event(DEMON_LURE_GC_EVENT_ID));
  if (!found(event)) return Json::object();
  const auto params = realm == 2 ? NumericModel::get_fd_last_stand_params() : NumericModel::get_gc_last_stand_params();
  const bool late = NumericModel::is_realm_late_or_near_end(realm, _s._game.get_stat("cultivation"),
                                                            _s._game.get_stat("lifespan"), params.floor_progress_ratio,
                                                            params.floor_lifespan_ratio);
  // The event's own title and text stand only when desperation reaches the dire band and the realm
  // is late or near its end. Failing either test gives the mild wording.
  if (desperation < DEMON_LURE_DIRE_BAND || !late) {
    event["title"] = realm == 2 ? DEMON_LURE_MILD_FD_TITLE : DEMON_LURE_MILD_GC_TITLE;
    event["text"] = realm == 2 ? DEMON_LURE_MILD_FD_TEXT : DEMON_LURE_MILD_GC_TEXT;
    // The variants belong to the text just replaced; left in place, they could bring the stronger
    // wording back.
    event.erase("text_variants");
  }
  return show(std::move(event));
}

// --- warning

Json DemonLines::_inj_demon_warning(EventState& state) {
  if (_s._game.is_demon_path_active()) return EventScheduler::no_card();
  return _maybe_present_demon_warning(state);
}

// A waiting trial card does not block the warning: an id containing ".trial." passes, while
// another id in the slots of realms 1 to 5 blocks it. An active chain or a pending breakthrough
// roll blocks it too.
bool DemonLines::_demon_warning_slot_free(EventState& state) {
  if (EventScheduler::is_chain_active(state)) return false;
  for (int realm = 1; realm <= 5; ++realm) {
    const std::string_view id = state.chain(realm).event_id();
    if (!id.empty() && id.find(".trial.") == std::string_view::npos) return false;
  }
  return state.pending_breakthrough_roll.empty();
}

const Json& DemonLines::_load_demon_warnings() { return EventScheduler::load_content_file(DEMON_WARNINGS_PATH); }
const Json& DemonLines::_load_demon_death_cards() { return EventScheduler::load_content_file(DEMON_DEATH_CARDS_PATH); }

// Works as a latch: once demon_warning_done is set, no warning comes until the inner demon has
// dropped to the re-arm line.
Json DemonLines::_maybe_present_demon_warning(EventState& state) {
  const std::int64_t demon = _s._game.get_stat("inner_demon");
  if (state.demon_warning_done) {
    const bool pending = _s._game.get_realm_index() == 5 && _s._game.breakthroughs().get_terminal_state() == "pending";
    // Re-arming only clears the flag. This call still shows nothing, so a new warning needs a
    // later call with the stat back at the warning line.
    if (demon <= NumericModel::get_demon_warning_rearm_line(pending)) state.demon_warning_done = false;
    return EventScheduler::no_card();
  }
  std::int64_t warning_line = NumericModel::get_inner_demon_warning_threshold();
  // The frost lock only raises the line: below the plain line no tag is asked.
  if (demon < warning_line) return EventScheduler::no_card();
  // With a plain line of 60 and an inner demon of 63, the tag moves the line to 65 and the warning
  // waits.
  if (_s._game.has_tag("霜锁万机")) warning_line += 5;
  // A busy slot changes no state, so the warning can still come on a later call while the stat
  // stays high.
  if (demon < warning_line || !_demon_warning_slot_free(state)) return EventScheduler::no_card();
  const Json& texts = json::array_ref(_load_demon_warnings(), "texts");
  if (texts.empty()) return EventScheduler::no_card();
  // The event count picks the text without a random draw: count 7 with three texts gives index 1.
  const Json& picked = texts[static_cast<std::size_t>(_s._game.get_event_count()) % texts.size()];
  Json event = {{"id", DEMON_WARNING_EVENT_ID},
                {"mode", "silent"},
                {"title", "心魔示警"},
                {"text", picked.is_string() ? picked.get<std::string>() : std::string()},
                {"result_text", DEMON_WARNING_RESULT_TEXT},
                {"advance_override", 0},
                {"effects", Json::array()}};
  _s.current_kind = "silent";
  return demon_lure_card(_s._build_presentation(std::move(event), "silent", true, state), "demon_warning");
}

// --- death card

Json DemonLines::_maybe_present_demon_death_card(EventState& state) {
  // The clamp keeps the realm a valid index for the epilogue keys, here and when the card is
  // stamped.
  const int realm = std::clamp(_s._game.get_realm_index(), 0, 5);
  const Json& group =
      json::object_ref(json::object_ref(_load_demon_death_cards(), "groups"), EPILOGUE_REALM_KEYS[static_cast<std::size_t>(realm)]);
  const Json& texts = json::array_ref(group, "texts");
  if (texts.empty()) return Json::object();
  const Json& picked = texts[static_cast<std::size_t>(_s._game.get_event_count()) % texts.size()];
  const std::string text = picked.is_string() ? picked.get<std::string>() : std::string();
  // Unlike the warning, which would show an empty text, this card is dropped when the picked text
  // is empty or not a string.
  if (text.empty()) return Json::object();
  const std::string title = json::get_string(group, "title");
  Json event = {{"id", DEMON_DEATH_CARD_EVENT_ID},
                {"mode", "silent"},
                {"title", title.empty() ? std::string("魔念决堤") : title},
                {"text", text},
                {"result_text", DEMON_DEATH_RESULT_TEXT},
                {"advance_override", 0},
                {"effects", Json::array()}};
  _s.current_kind = "silent";
  Json result = _s._build_presentation(std::move(event), "silent", true, state);
  // These fields go onto the built card, so whatever choices the builder left are replaced by the
  // single continue button.
  Json& card = result["event"];
  card["_v19_kind"] = "demon_death_card";
  card["_v19_epilogue_group"] = std::string(EPILOGUE_REALM_KEYS[static_cast<std::size_t>(realm)]);
  card["continue_button_text"] = EPILOGUE_CONTINUE_TEXT;
  card["choices"] = Json::array({Json{{"text", EPILOGUE_CONTINUE_TEXT}}});
  return result;
}

}  // namespace xianlu
