// The last cards of a life: the lifespan-stage warnings (a silent one when
// the years grow short, a choice when the next beat may be the last) and the
// farewell card that looks back on the life before its ending opens.

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/text_variant.h"
#include "data/rarity_table.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/demon/demon_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/text_pipeline.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Clamps the realm into lo..5 before indexing, so realm 7 reads entry 5 and EPILOGUE_REALM_KEYS
// must hold at least six entries. The stage cards pass lo 1, which gives a retiree at realm 0 the
// key of realm 1; the farewell passes 0 and can have a group for realm 0.
std::string realm_key(int realm, int lo) {
  const int r = std::clamp(realm, lo, 5);
  return std::string(EventScheduler::EPILOGUE_REALM_KEYS[static_cast<std::size_t>(r)]);
}

// An empty title counts as no title, so a content group may leave it blank and the fallback is
// shown.
std::string title_or(const Json& group, const char* fallback) {
  std::string title = json::get_string(group, "title");
  return title.empty() ? std::string(fallback) : title;
}

bool is_retiree(const GameState& game) { return game.has_tag(EventScheduler::RETIREE_TAG); }

}  // namespace

const Json& LifespanLines::_load_lifespan_stages() { return EventScheduler::load_content_file(LIFESPAN_STAGES_PATH); }

const Json& LifespanLines::_load_ending_epilogues() { return EventScheduler::load_content_file(ENDING_EPILOGUES_PATH); }

std::int64_t LifespanLines::_remaining_lifespan(int realm) const { return remaining_lifespan(_s._game, realm); }

// Takes the tighter of two limits: with a lifespan stat of 30, an age limit of 100 and an age of
// 80, the answer is min(30, 20) = 20. It goes below zero once the age passes the limit, so a
// caller that needs a count of years has to clamp it.
std::int64_t LifespanLines::remaining_lifespan(const GameState& game, int realm) {
  return std::min(game.get_stat("lifespan"), game.get_effective_hard_age_limit(realm) - game.get_age());
}

// The bound is inclusive: with a beat of 10 years, 10 remaining years are near and 11 are not.
// Zero or negative years are near too.
bool LifespanLines::end_is_near(const GameState& game, int realm) {
  return remaining_lifespan(game, realm) <= _beat_length(realm);
}

std::int64_t LifespanLines::_beat_length(int realm) { return realm_beat_years(realm); }

// The same comparison as end_is_near. Changing one alone would make the choice card and the
// farewell disagree about when the end is close.
bool LifespanLines::_lifespan_stage3_due(int realm) const { return _remaining_lifespan(realm) <= _beat_length(realm); }

// Measures the lifespan stat alone, without the age, against a share of the realm's plain age
// limit. The product is cut to a whole number: a limit of 150 and a ratio of 0.25 give 37.5, so
// the card is due at 37 years and not at 38.
bool LifespanLines::_lifespan_stage1_due(int realm) const {
  const double limit = static_cast<double>(NumericModel::get_hard_age_limit(realm));
  return _s._game.get_stat("lifespan") <= trunc_to_int(limit * NumericModel::get_lifespan_stage1_ratio());
}

Json LifespanLines::_inj_lifespan_stage(EventState& state, EventPool&) { return _maybe_present_lifespan_stage(state); }

Json LifespanLines::_inj_ending_epilogue(EventState& state, EventPool&) {
  return _maybe_present_ending_epilogue(state, false);
}

// The highest stage shown is kept per realm, under the realm number as text, so a new realm starts
// its own count. Stage 3 is tested first: once 3 is stored, stage 1 can no longer follow in that
// realm, while a stored 1 still lets stage 3 come.
Json LifespanLines::_maybe_present_lifespan_stage(EventState& state) {
  const int realm = _s._game.get_realm_index();
  const bool retiree = is_retiree(_s._game);
  // Realm 0 has no lifespan cards of its own; a retiree passes because the last card is owed at
  // whatever realm is left.
  if (realm == 0 && !retiree) return EventScheduler::no_card();
  const std::int64_t shown = json::get_int(state.lifespan_stage, std::to_string(realm));
  // A retiree skips the due test and gets the choice card the first time it is asked for in the
  // realm; for others the remaining years decide.
  if (shown < 3 && (retiree || _lifespan_stage3_due(realm))) {
    // A retiree lives out mortal years: the cut comes before the last card.
    if (retiree) _s._game.settle_daofall_lifespan();
    return _present_lifespan_stage3(state, realm);
  }
  // The early warning belongs to realms 1 and 2 alone, and any stage already stored for the realm
  // shuts it out.
  if ((realm == 1 || realm == 2) && shown < 1 && _lifespan_stage1_due(realm))
    return _present_lifespan_stage1(state, realm);
  return EventScheduler::no_card();
}

Json LifespanLines::_present_lifespan_stage1(EventState& state, int realm) {
  const Json& group = json::object_ref(json::object_ref(_load_lifespan_stages(), "stage1"), realm_key(realm, 1));
  // Leaves before the stage is marked, so a realm without content does not use up its warning.
  if (group.empty()) return Json::object();
  state.lifespan_stage[std::to_string(realm)] = 1;

  Json event = {{"id", LIFESPAN_STAGE1_EVENT_ID},
                {"mode", "silent"},
                {"title", title_or(group, LIFESPAN_STAGE1_DEFAULT_TITLE)},
                {"text", json::get_string(group, "text")},
                {"result_text", json::get_string(group, "result_text", LIFESPAN_STAGE1_RESULT_TEXT)},
                {"effects", Json::array()},
                {"advance_override", 0}};
  // The tellings of the main text are handed on as a list, while the result line below is settled
  // here by a roll.
  const Json& variants = json::array_ref(group, "text_variants");
  if (!variants.empty()) event["text_variants"] = variants;
  // The line after the card is met in most lives that reach the realm: it has tellings too.
  if (const Json& results = json::array_ref(group, "result_text_variants"); !results.empty())
    event["result_text"] = json::loose_text(
        results[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(results.size())))]);

  _s.current_kind = "silent";
  state.played_ids.add(LIFESPAN_STAGE1_EVENT_ID);
  Json result = _s._build_presentation(std::move(event), "silent", true, state);
  // The event was moved into the builder, so the kind has to be written on the card that comes
  // back.
  result["event"]["_v19_kind"] = "lifespan_stage1";
  return result;
}

Json LifespanLines::_present_lifespan_stage3(EventState& state, int realm) {
  const Json& stages = json::object_ref(_load_lifespan_stages(), "stage3");
  // Starts from the realm's own group and lets one special group replace it, if that group has
  // content. Retirement is asked before the demon path: a retiree on the demon path reads
  // "retired", and if that is empty, the realm's group, not "demon".
  const Json* group = &json::object_ref(stages, realm_key(realm, 1));
  if (is_retiree(_s._game)) {
    if (const Json& retired = json::object_ref(stages, "retired"); !retired.empty()) group = &retired;
  } else if (_s._game.is_demon_path_active()) {
    if (const Json& demon = json::object_ref(stages, "demon"); !demon.empty()) group = &demon;
  }
  if (group->empty()) return Json::object();

  Json choices = Json::array();
  // Copies just the id, the text and the result text. Any other field of a content choice, such as
  // effects, does not reach the card, and a missing field stays missing instead of becoming null.
  for (const Json& choice : json::array_ref(*group, "choices")) {
    if (!choice.is_object()) continue;
    Json reduced = Json::object();
    for (const char* key : {"id", "text", "result_text"})
      if (const Json* v = json::find(choice, key)) reduced[key] = *v;
    choices.push_back(std::move(reduced));
  }
  // A choice card with nothing to choose would leave the life stuck: no card.
  if (choices.empty()) return Json::object();
  // Marked only now that the card is sure to have choices. The 3 also closes stage 1 for this
  // realm.
  state.lifespan_stage[std::to_string(realm)] = 3;

  // The stat is read after the caller has settled a retiree's lifespan, so the note tells the
  // settled years. A negative stat is told as zero.
  const std::string note =
      tfmt(LIFESPAN_STAGE3_NOTE, RarityTable::age_to_chinese(std::max<std::int64_t>(0, _s._game.get_stat("lifespan"))));
  Json event = {{"id", LIFESPAN_STAGE3_EVENT_ID},
                {"mode", "choice"},
                {"title", title_or(*group, LIFESPAN_STAGE3_DEFAULT_TITLE)},
                {"text", json::get_string(*group, "text") + note},
                {"choices", std::move(choices)}};
  const Json& variants = json::array_ref(*group, "text_variants");
  if (!variants.empty()) {
    // Each telling gets the note as well, so the years are stated whichever one is read.
    Json noted = Json::array();
    for (const Json& v : variants) noted.push_back(json::loose_text(v) + note);
    event["text_variants"] = std::move(noted);
  }

  _s.current_kind = "lifespan_stage";
  state.played_ids.add(LIFESPAN_STAGE3_EVENT_ID);
  Json result = _s._build_presentation(std::move(event), "choice", true, state);
  result["event"]["_v19_kind"] = "lifespan_stage3";
  return result;
}

// The tests run in a fixed order and the first that holds wins: a life with six tags and a high
// inner demon is "renowned", not "regret".
std::string LifespanLines::_pick_epilogue_tone() const {
  const std::vector<std::string> tags = _s._game.get_tags();
  const auto in = [](const auto& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  const bool marked = !json::array_ref(_s._game.character(), "dao_marks_earned").empty();
  // The counts answer first: a tag's rarity is looked up only when they do not.
  if (tags.size() >= 6 || marked) return "renowned";
  const bool renowned_tag = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
    return in(EPILOGUE_FINALE_TAGS, tag) || in(EPILOGUE_RARE_RARITIES, _s._game.get_tag_rarity(tag));
  });
  if (renowned_tag) return "renowned";

  // The line lies a band below the death threshold: with a threshold of 100 and a band of 20, an
  // inner demon of 80 already means regret. Two breakthrough failures are enough without it.
  const std::int64_t regret_line = NumericModel::get_inner_demon_death_threshold() - EPILOGUE_REGRET_DEMON_BAND;
  if (_s._game.get_stat("inner_demon") >= regret_line || _s._game.yize().get_breakthrough_failures() >= 2) return "regret";

  const auto suo = std::count_if(tags.begin(), tags.end(),
                                 [&](const std::string& tag) { return _s._game.get_tag_category(tag) == "suo"; });
  // Nought or one tag of the category "suo" gives "unknown"; two or more give "fulfilled".
  return suo <= 1 ? "unknown" : "fulfilled";
}

// A plain string fits every life. A record needs one held tag out of "any_tags" and none out of
// "exclude_tags"; an empty list asks for nothing. An entry that is not a string never counts as
// held, so an "any_tags" made up of such entries fits no life.
bool LifespanLines::_epilogue_text_fits(const Json& entry) const {
  if (!entry.is_object()) return true;
  const auto held = [&](const Json& t) { return t.is_string() && _s._game.has_tag(t.get<std::string>()); };
  const Json& any = json::array_ref(entry, "any_tags");
  const Json& excluded = json::array_ref(entry, "exclude_tags");
  return (any.empty() || std::any_of(any.begin(), any.end(), held)) &&
         std::none_of(excluded.begin(), excluded.end(), held);
}

std::string LifespanLines::_select_epilogue_variant(const Json& texts, std::string_view tone) const {
  const auto found = std::find(EPILOGUE_TONE_ORDER.begin(), EPILOGUE_TONE_ORDER.end(), tone);
  // A tone outside the order starts at the last entry, so just that one list is tried.
  std::size_t start = found == EPILOGUE_TONE_ORDER.end()
                          ? EPILOGUE_TONE_ORDER.size() - 1
                          : static_cast<std::size_t>(found - EPILOGUE_TONE_ORDER.begin());
  // Forward only: a brighter tone may borrow a darker one's words, never the reverse.
  for (std::size_t i = start; i < EPILOGUE_TONE_ORDER.size(); ++i) {
    // A text that names what only some lives hold (disciples, the orthodox
    // sects' regard) is read only by a life that holds it.
    std::vector<const Json*> fitting;
    for (const Json& entry : json::array_ref(texts, EPILOGUE_TONE_ORDER[i]))
      if (_epilogue_text_fits(entry)) fitting.push_back(&entry);
    if (fitting.empty()) continue;
    // The event count picks among the fitting texts: 17 events and 5 texts give 17 % 5 = 2, the
    // third one. Nothing is rolled, so asking again in the same state gives the same text.
    const Json& entry = *fitting[static_cast<std::size_t>(_s._game.get_event_count()) % fitting.size()];
    return entry.is_object() ? json::get_string(entry, "text") : json::loose_text(entry);
  }
  return "";
}

// `force` lifts the tests of nearness, saves and the demon finale. The done flag and the
// inner-demon threshold hold even then. The flag is read here but not set here.
Json LifespanLines::_maybe_present_ending_epilogue(EventState& state, bool force) {
  if (state.ending_epilogue_done) return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  const std::int64_t remaining = _remaining_lifespan(realm);
  if (!force) {
    // Most cards the end is not near: answered before anything else is read.
    if (!end_is_near(_s._game, realm)) return EventScheduler::no_card();
    const Json& possessions = json::array_ref(_s._game.character(), "possessions");
    const bool styx_held = std::any_of(possessions.begin(), possessions.end(), [](const Json& p) {
      return json::get_text(p, "id") == "styx_life_talisman";
    });
    // The talisman would give the years back, unless the character chose to go.
    if (styx_held && !_s._game.is_voluntary_death_requested()) return EventScheduler::no_card();
    // Any other save or gift of years waits for the death itself, before the farewell.
    if (_s._game.deferred_deaths().has_lifespan_save_ahead()) return EventScheduler::no_card();
    // A save that just kept the life is told on a card of its own, not under the farewell.
    if (_s._save_to_tell) {
      // Clearing the flag holds the farewell back for this one ask; the next ask gets past this
      // test.
      _s._save_to_tell = false;
      return EventScheduler::no_card();
    }
  }
  const bool demon_path = _s._game.is_demon_path_active();
  // The hook may be unset, so it is tested before it is called.
  if (!force && demon_path && _s.demon_lines().demon_finale_gate_open &&
      _s.demon_lines().demon_finale_gate_open(state.tree_states))
    return EventScheduler::no_card();
  // Reaching the threshold is enough: at a threshold of 100, an inner demon of 100 gets no
  // farewell and 99 does.
  if (!demon_path && _s._game.get_stat("inner_demon") >= _s._game.get_effective_demon_death_threshold())
    return EventScheduler::no_card();

  const std::string key = realm_key(realm, 0);
  const Json& group = json::object_ref(json::object_ref(_load_ending_epilogues(), "groups"), key);
  const Json* texts = json::find(group, "texts");
  const std::string tone = _pick_epilogue_tone();
  std::string text;
  // Texts come in two shapes: an object keyed by tone, where tags are weighed, or a plain list
  // walked by the event count, where neither tone nor tags matter.
  if (texts && texts->is_object()) {
    text = _select_epilogue_variant(*texts, tone);
  } else if (texts && texts->is_array() && !texts->empty()) {
    text = json::loose_text((*texts)[static_cast<std::size_t>(_s._game.get_event_count()) % texts->size()]);
  }
  if (text.empty()) return EventScheduler::no_card();

  // A tone's final line, or one of its lines, so the last words are not the same in every life.
  const Json* finals = json::find(json::object_ref(_load_ending_epilogues(), "final_lines"), tone);
  std::string final_line;
  if (finals && finals->is_array() && !finals->empty())
    final_line = json::loose_text((*finals)[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(finals->size())))]);
  else if (finals && finals->is_string())
    final_line = finals->get<std::string>();
  // Catches a tone without final lines as well as a rolled line that is empty.
  if (final_line.empty()) final_line = EPILOGUE_DEFAULT_FINAL_LINE;
  if (_s._game.get_origin_id() == "hanmen" &&
      json::get_int(_s.text_pipeline()._origin_ledger("resolve_ledger"), "resolve") >= 10)
    text += std::string("\n") + EPILOGUE_HANMEN_ADDENDUM;

  // The override is at least 1: 7 remaining years stay 7, while 0 or -3 become 1.
  Json event = {{"id", ENDING_EPILOGUE_EVENT_ID},
                {"mode", "silent"},
                {"title", title_or(group, EPILOGUE_DEFAULT_TITLE)},
                {"text", text},
                {"result_text", final_line},
                {"effects", Json::array()},
                {"advance_override", std::max<std::int64_t>(1, remaining)}};
  _s.current_kind = "silent";
  state.played_ids.add(ENDING_EPILOGUE_EVENT_ID);
  Json result = _s._build_presentation(std::move(event), "silent", true, state);
  Json& card = result["event"];
  card["_v19_kind"] = "ending_epilogue";
  card["continue_button_text"] = EPILOGUE_CONTINUE_TEXT;
  card["choices"] = Json::array({Json{{"text", EPILOGUE_CONTINUE_TEXT}}});
  // The tone noted is the one picked for the life, even when its text was borrowed from a darker
  // tone's list.
  card["_v19_epilogue_group"] = key;
  card["_v19_epilogue_tone"] = tone;
  return result;
}

}  // namespace xianlu
