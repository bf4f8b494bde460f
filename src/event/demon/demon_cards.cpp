// The demon path's cards as members of EventScheduler: the choice at the
// death line, the seed's advance offer, the gearing arm, the final card and
// the ascend fallback, and the demon path source with its filler.

#include <algorithm>
#include <iterator>

#include "core/random.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_tribulation.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/demon/demon_lines.h"
#include "event/demon/demon_path_event.h"
#include "event/origin/origin_beats.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/tree/tree_sources.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"
#include "state/live_stats_loan.h"

namespace xianlu {

namespace {

// Writes the display kind into the built card's event. A result that is no object or has no event
// passes through unchanged, so callers can wrap a presentation without testing it first.
Json demon_card_ready(Json result, std::string_view display_kind) {
  if (result.is_object() && result.contains("event")) result["event"]["_v19_kind"] = std::string(display_kind);
  return result;
}

// An entry fits when its stage is the same, its origin is absent or the character's own, the
// character has every required tag and none of the excluded ones. Entries that name no origin or
// tags are open to anyone of that stage.
bool demon_filler_fits(const Json& entry, const std::string& stage, const std::string& origin, const GameState& game) {
  if (!entry.is_object() || json::get_text(entry, "stage") != stage) return false;
  const std::string want = json::get_string(entry, "origin");
  if (!want.empty() && want != origin) return false;
  for (const std::string& tag : json::string_list(json::array_ref(entry, "requires_tags")))
    if (!game.has_tag(tag)) return false;
  for (const std::string& tag : json::string_list(json::array_ref(entry, "exclude_tags")))
    if (game.has_tag(tag)) return false;
  return true;
}

}  // namespace

// --- choice and advance

Json DemonLines::_inj_demon_path_choice(EventState& state) { return _maybe_present_demon_path_choice(state); }

// Offers the choice while it is pending and the path is not yet taken. The first matching variant
// wins, so a character with the 道侣同修 tag who has also joined a sect gets "spouse", and a demonic
// sect member gets "demonic_sect" whether or not `sect_joined` is set.
Json DemonLines::_maybe_present_demon_path_choice(EventState& state) {
  if (!_s._life_active() || !_s._game.is_demon_choice_pending() || _s._game.is_demon_path_active())
    return EventScheduler::no_card();
  std::string variant = "none";
  if (_s._game.has_tag("道侣同修"))
    variant = "spouse";
  else if (_s._game.has_tag(GameState::DEMONIC_SECT_TAG))
    variant = "demonic_sect";
  else if (json::get_bool(state.qi_state, "sect_joined"))
    variant = "sect";
  else if (_s._game.has_tag("断籍之人"))
    variant = "clan";
  // Set after the refusals above, so a refused try leaves the scheduler's kind as it was.
  _s.current_kind = "choice";
  return demon_card_ready(_s._build_presentation(DemonPathEvent::build_choice_event(variant), "choice", true, state),
                          "demon_path_choice");
}

Json DemonLines::_inj_demon_advance(EventState& state) {
  if (!_s._life_active() || _s._game.is_demon_path_active() || _s._game.is_demon_choice_pending())
    return EventScheduler::no_card();
  if (_s._game.get_realm_index() < DEMON_ADVANCE_MIN_REALM_INDEX) return EventScheduler::no_card();
  const bool stage3 = _s._game.has_tag(GameState::DEMON_STAIN_TAGS[2]);
  const bool stage2 = _s._game.has_tag(GameState::DEMON_STAIN_TAGS[1]);
  // The first stain alone is not enough: it counts only together with the demonic sect tag, and
  // only while neither later stain is held.
  const bool sect_case = _s._game.has_tag(GameState::DEMON_STAIN_TAGS[0]) &&
                         _s._game.has_tag(GameState::DEMONIC_SECT_TAG) && !stage2 && !stage3;
  if (!stage3 && !stage2 && !sect_case) return EventScheduler::no_card();
  // Tested last, so a refusal for realm or stain does not spend the single ask; the flag goes up
  // once the card is certain to be built.
  if (state.demon_advance_asked) return EventScheduler::no_card();
  state.demon_advance_asked = true;
  const char* variant = stage2 ? "stage2" : stage3 ? "stage3" : "stage1_sect";
  _s.current_kind = "choice";
  return demon_card_ready(_s._build_presentation(DemonPathEvent::build_advance_event(variant), "choice", true, state),
                          "demon_advance");
}

// --- gearing arm

bool DemonLines::_demon_chain_presentable(const EventPool& pools, std::string_view chain_id) {
  // These two chains are accepted by id, without asking the pools.
  if (chain_id == YS_SHENTONG_CHAIN_ID || chain_id == YS_SHENTONG_ECHO_CHAIN_ID) return true;
  return pools.chain_event_is_demon_gearing(chain_id);
}

// Arms and shows a chain for realms 2 to 5. The steps depend on their order: a chain that cannot
// be shown is cleared, realm 4's ability offer gets the first claim on the slot, a roll fills it
// if it is still unarmed, and then the realm's own presenter builds the card.
Json DemonLines::_inj_demon_gearing_arm(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (realm < 2 || realm > 5) return EventScheduler::no_card();
  if (RoadLines::_ripple_budget_active(state)) return EventScheduler::no_card();
  // The hook may be unset, and then it holds nothing back.
  if (demon_finale_gate_open && demon_finale_gate_open(state.tree_states)) return EventScheduler::no_card();
  // A reference, so the `armed` test below sees what the gate or the clearing did to this same
  // slot.
  ChainSlot& slot = state.chain(realm);
  // A nascent-soul or spirit-transformation chain the demon path can never show
  // would hold the slot for the rest of the life.
  if (realm >= 4) {
    const std::string held = std::string(slot.event_id());
    if (!held.empty() && !_demon_chain_presentable(pools, held)) slot.clear_event();
  }
  if (realm == 4) _run_demon_shentong_gate(state);
  if (!slot.armed()) _maybe_roll_gearing(state, pools);
  const std::string id(slot.event_id());
  // The roll may leave the slot empty or with a chain this path cannot show. In realms 2 and 3
  // such a chain stays in the slot, as the clearing above starts at realm 4.
  if (id.empty() || !_demon_chain_presentable(pools, id)) return EventScheduler::no_card();
  if (realm == 2) return _s.sect_lines()._present_fd_chain_event(state, pools);
  if (realm == 3) return _s.upper_realms()._present_gc_chain_event(state, pools);
  if (realm == 4) return _s.upper_realms()._present_ys_chain_event(state, pools);
  return _s.upper_realms()._present_st_chain_event(state, pools);
}

// The first call in a life's state makes the ability offer; later calls only try the echo, and
// that only while the slot is unarmed.
void DemonLines::_run_demon_shentong_gate(EventState& state) {
  Json& ys = state.ys_state;
  if (json::get_bool(ys, "entered_ys")) {
    if (!state.chain(4).armed()) _s.upper_realms()._maybe_shentong_echo(state);
    return;
  }
  // Marked before the roll, so an offer that comes back empty is not rolled again on the next
  // call.
  ys["entered_ys"] = true;
  // On the demon path the offer comes from the demon abilities.
  Json offer = _s.upper_realms()._roll_shentong_choices();
  if (offer.empty()) return;
  ys["shentong_done"] = true;
  // The rolled choices and their text are stored in the state, so the offer is fixed here and not
  // rolled anew when the card is shown.
  ys["shentong_choices"] = std::move(offer);
  ys["shentong_text"] = _s.upper_realms()._pick_shentong_text();
  // Arming the slot makes `_inj_demon_gearing_arm` skip its own roll and go on to present this
  // chain.
  state.chain(4).set_event(std::string(YS_SHENTONG_CHAIN_ID));
  state.played_ids.add(std::string(YS_SHENTONG_CHAIN_ID));
}

// --- final card and ascend fallback

Json DemonLines::_inj_demon_final_card(EventState& state) {
  // Realms count from 0, so a model of six realms has its top at 5; the final card belongs to 5
  // and the ascend fallback to 4.
  const int top = static_cast<int>(NumericModel::get_realm_count()) - 1;
  const int realm = _s._game.get_realm_index();
  // The realm first: below the last two realms there is nothing to ask.
  if ((realm != top && realm != top - 1) || !_s._game.is_demon_path_active()) return EventScheduler::no_card();
  if (realm == top) return _inj_demon_final_card_st(state);
  if (realm == top - 1) return _inj_demon_ascend_fallback_card(state);
  return EventScheduler::no_card();
}

// Skips the cultivation cap and the demon tree's say, but the top realm and the not-yet-shown flag
// are still required. Outside an active demon path it answers an empty object.
Json DemonLines::present_demon_final_card_forced(EventState& state) {
  if (!_s._life_active() || !_s._game.is_demon_path_active()) return Json::object();
  return _inj_demon_final_card_st(state, true);
}

std::string DemonLines::_demon_tree_phase(const EventState& state) const {
  // With no source hooked in, the phase reads "none".
  return demon_tree_phase_source ? demon_tree_phase_source(state) : std::string("none");
}

Json DemonLines::_inj_demon_final_card_st(EventState& state, bool force) {
  const int top = static_cast<int>(NumericModel::get_realm_count()) - 1;
  if (_s._game.get_realm_index() != top || json::get_bool(state.st_state, "demon_final_card_done"))
    return EventScheduler::no_card();
  if (!force) {
    if (_s._game.get_stat("cultivation") < NumericModel::get_st_terminal_cap()) return EventScheduler::no_card();
    Json finale;
    // When the tree holds the card back it may fill `finale` with a card of its own, which is
    // shown instead; otherwise the answer is an empty object.
    if (!_s.tree_sources()._demon_tree_lets_card_through(state, finale))
      return finale.is_object() ? finale : Json::object();
  }
  // Set after every refusal, so a card held back by cultivation or by the tree can still come
  // later.
  state.st_state["demon_final_card_done"] = true;

  // The route decides the ending forced by "found_throne". `_demon_attain_result_text` works it
  // out again from the same tags, which keeps the told outcome and the ending in step.
  const std::string route = LateGameDefinitions::demon_attain_route(Json(_s._game.get_tags()));
  Json event = {{"id", DEMON_FINAL_CARD_EVENT_ID},
                {"mode", "choice"},
                {"stage", "spirit_transformation"},
                {"title", "天魔终局"},
                {"tribulation_review", true},
                {"advance_override", 0},
                {"text", "寿数已到尽头，魔运却仍悬在头顶不肯散去。你不再等了，就在此地，向天讨一个最后的答复。"}};
  // Shared by the two options that force an ending; "ask_heaven" carries no effects of its own, so
  // it does not add this tag.
  Json ming = Json{{"type", "tag_add"}, {"tag", DEMON_ASK_HEAVEN_TAG}, {"category", "ming"}};
  event["choices"] = Json::array(
      {Json{{"id", "ask_heaven"},
            {"text", "登台问天"},
            {"effects", Json::array()},
            {"result_text", "你一步步登上劫台。成了，这片天便要换个主人；败了，身与道一并烟消云散。"}},
       Json{{"id", "found_throne"},
            {"text", "立道成统"},
            {"effects", Json::array({ming, Json{{"type", "forced_ending"}, {"ending", route}, {"chosen", true}}})},
            {"result_text", _demon_attain_result_text(Json(_s._game.get_tags()))}},
       Json{{"id", "hold_domain"},
            {"text", "割据苟存"},
            {"effects", Json::array({ming, Json{{"type", "forced_ending"}, {"ending", "spirit_lifespan_end"}, {"chosen", true}}})},
            {"result_text", "你只占下魔域一隅，关起门来，静等那最后一刻。"}}});
  // Needs the text and the `tribulation_review` flag already in the event, and must run before the
  // presentation is built from it.
  _append_demon_tribulation_review(event);
  _s.current_kind = "choice";
  return demon_card_ready(_s._build_presentation(std::move(event), "choice", true, state), "choice");
}

std::string DemonLines::_demon_attain_result_text(const Json& tags) {
  const std::string route = LateGameDefinitions::demon_attain_route(tags);
  if (route == "demon_death") return "立统的大典行到一半，心底那点旧我忽地烧了起来，整座法坛随之轰然崩塌。";
  if (route == "demonic_path_bound") return "你开宗立派，传下一脉魔道，从此不再向天问什么。天道只收走了你这副身子。";
  // Any route other than the two above reads this way.
  return "你自立的宝座下无人俯首。你默然起身，退进了魔域深处。";
}

void DemonLines::_append_demon_tribulation_review(Json& event) const {
  if (!json::get_bool(event, "tribulation_review")) return;
  std::string text = json::get_string(event, "text");
  LateGameDefinitions::TribulationReview review;
  {
    // The loan lasts for this block alone. The review's lines are strings of its own, so they can
    // be used after the loan has ended.
    const LiveStatsLoan live(_s._game);
    review = LateGameDefinitions::tribulation_review(live.view());
  }
  // An empty line adds nothing, not even the blank line that would set it apart.
  for (const std::string* line : {&review.block, &review.guarantee, &review.gap})
    if (!line->empty()) text += "\n\n" + *line;
  event["text"] = text;
}

Json DemonLines::_inj_demon_ascend_fallback_card(EventState& state) {
  const int top = static_cast<int>(NumericModel::get_realm_count()) - 1;
  const int realm = _s._game.get_realm_index();
  // The flag sits in `st_state` although this card belongs to the realm below the top. That the
  // demon path is active was already tested by `_inj_demon_final_card`.
  if (realm != top - 1 || json::get_bool(state.st_state, "demon_ascend_fallback_done"))
    return EventScheduler::no_card();
  if (_s._game.get_stat("cultivation") < transition_threshold(realm, _s._game.is_dao_initiated()))
    return EventScheduler::no_card();
  Json finale;
  if (!_s.tree_sources()._demon_tree_lets_card_through(state, finale))
    return finale.is_object() ? finale : Json::object();
  // As with the final card, marked once nothing can refuse it any more, so waiting for the
  // threshold or the tree does not use it up.
  state.st_state["demon_ascend_fallback_done"] = true;
  _s.current_kind = "choice";
  return demon_card_ready(_s._build_presentation(demon_ascend_fallback_event(), "choice", true, state), "choice");
}

// Both options have empty effects, so the record by itself changes nothing whichever is picked;
// their ids are what tell them apart.
Json DemonLines::demon_ascend_fallback_event() {
  return Json{{"id", DEMON_ASCEND_FALLBACK_EVENT_ID},
              {"mode", "choice"},
              {"stage", "nascent_soul"},
              {"title", "魔途临门"},
              {"advance_override", 0},
              {"text", "问天的古阵已塌了一半，天门之下，魔焰早已烧了起来。"},
              {"choices", Json::array({Json{{"id", "seize_gate"},
                                            {"text", "借势破界"},
                                            {"effects", Json::array()},
                                            {"result_text", "你倾尽满身魔运，一头撞开天门，落进了新的境界。"}},
                                       Json{{"id", "keep_self"},
                                            {"text", "守身不跃"},
                                            {"effects", Json::array()},
                                            {"result_text", "你收住了脚。此后的年岁，只剩一把余烬。"}}})}};
}

// --- demon path source

Json DemonLines::_inj_demon_path(EventState& state, EventPool& pools) {
  // Asks the path's sources in order of priority, and the first non-empty answer is the card.
  // Moving a source up lets it hide those after it; the filler comes last because it takes
  // whatever turn is left.
  if (!_s._game.is_demon_path_active()) return EventScheduler::no_card();
  const int top = static_cast<int>(NumericModel::get_realm_count()) - 1;
  // The title switch is asked in the top realm alone, and there it goes before the tree.
  if (_s._game.get_realm_index() == top) {
    Json title = _s.dao_titles()._maybe_present_demon_title_switch(state);
    if (!title.empty()) return title;
  }
  Json tree = _s.tree_sources()._inj_demon_tree(state);
  if (!tree.empty()) return tree;
  // Then the small sources: tag follow-ups, echoes, the homeland and first whispers.
  OriginBeats& origin = _s.origin_beats();
  if (Json answer = origin._inj_tag_followup(state, pools); !answer.empty()) return answer;
  if (Json answer = origin._inj_echo(state, pools); !answer.empty()) return answer;
  if (Json answer = origin._inj_homeland(state, pools); !answer.empty()) return answer;
  if (Json answer = _s.road_lines()._inj_first_whisper(state, pools); !answer.empty()) return answer;
  return _maybe_present_demon_filler(state);
}

const Json& DemonLines::_load_demon_filler() {
  // A reference into the loaded document; the filler's pools point at its entries and copy none
  // until one is chosen.
  return json::array_ref(EventScheduler::load_content_file(DEMON_FILLER_PATH), "events");
}

// Picks a scene in widening steps: scenes under the per-run cap and outside the recent window,
// then scenes with untold words outside the window, then those inside it too. An eligible scene
// that requires tags takes precedence over whatever these steps found.
Json DemonLines::_maybe_present_demon_filler(EventState& state) {
  const Json& all = _load_demon_filler();
  if (all.empty()) return Json::object();
  const std::string stage = NumericModel::get_realm_id(_s._game.get_realm_index());
  const std::string origin = _s._game.get_origin_id();
  std::vector<const Json*> pool;
  std::vector<const Json*> gated;
  for (const Json& entry : all) {
    if (!demon_filler_fits(entry, stage, origin, _s._game)) continue;
    pool.push_back(&entry);
    if (!json::array_ref(entry, "requires_tags").empty()) gated.push_back(&entry);
  }
  // When no scene fits, the whole file is used regardless of stage, origin or tags; `gated` is
  // empty in that case.
  if (pool.empty())
    for (const Json& entry : all)
      if (entry.is_object()) pool.push_back(&entry);
  if (pool.empty()) return Json::object();

  // The window lives on this object, while the counts live in the event state.
  auto in_window = [&](const Json* e) {
    return std::find(_demon_filler_window.begin(), _demon_filler_window.end(), json::get_string(*e, "id")) !=
           _demon_filler_window.end();
  };
  auto unseen = [&](const Json* e) {
    return json::get_int(state.demon_filler_counts, json::get_string(*e, "id")) < DEMON_FILLER_PER_RUN_CAP;
  };
  // A scene met again keeps to its words not yet told, so one comes back in the same words only
  // once every scene of the realm has spent all of its.
  auto told_anew = [&](const Json* e) {
    // A scene has its first words plus its retellings. With two retellings, counts 0, 1 and 2
    // pass, and 3 means all three have been told.
    return json::get_int(state.demon_filler_counts, json::get_string(*e, "id")) <=
           static_cast<std::int64_t>(json::array_ref(*e, "repeat_tellings").size());
  };
  auto pick = [&](const std::vector<const Json*>& from, auto&& fits) {
    std::vector<const Json*> out;
    for (const Json* e : from)
      if (!in_window(e) && fits(e)) out.push_back(e);
    return out;
  };
  std::vector<const Json*> candidates = pick(pool, unseen);
  if (candidates.empty()) candidates = pick(pool, told_anew);
  // Words still untold come back even from the last three scenes: a quiet card moves no window.
  if (candidates.empty())
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(candidates), told_anew);
  // Replaces the candidates even when they are not empty, so scenes the character's tags opened
  // are not crowded out by the general ones.
  if (std::vector<const Json*> fresh_gated = pick(gated, unseen); !fresh_gated.empty()) candidates = fresh_gated;
  // Every scene of the realm has told all its words: the years pass unmarked, no scene told over.
  if (candidates.empty()) return _s._present_fallback(state);

  // The draw is from 0 to size - 1, and the return above rules out an empty list.
  const Json& event = *candidates[global_rng().below(static_cast<std::uint32_t>(candidates.size()))];
  const std::string id = json::get_string(event, "id");
  state.demon_filler_counts[id] = json::get_int(state.demon_filler_counts, id) + 1;
  // A scene taken from inside the window is added a second time, so the window then covers fewer
  // different scenes.
  _demon_filler_window.push_back(id);
  while (_demon_filler_window.size() > DEMON_FILLER_DEDUP_WINDOW)
    _demon_filler_window.erase(_demon_filler_window.begin());

  std::string mode = json::get_string(event, "mode");
  // Any mode but "choice", a missing one included, is shown as silent.
  if (mode != "choice") mode = "silent";
  _s.current_kind = mode;
  // A scene met again is told again in its other words (and under its own title), in turn, before its
  // first ones come back.
  const Json& tellings = json::array_ref(event, "repeat_tellings");
  // Read after the count went up, so the first showing is 1.
  const std::int64_t shown = json::get_int(state.demon_filler_counts, id);
  // A copy, since the edits below must not reach the shared content. The retellings are taken out
  // so they do not travel with the card.
  Json retold = event;
  retold.erase("repeat_tellings");
  // With two retellings, showings 2 and 3 take turns 0 and 1, showing 4 gives turn 2 and so the
  // first words, and showing 5 starts over. The max stops a first showing from wrapping below
  // zero, and the + 1 avoids dividing by zero when there are no retellings.
  const auto turn = static_cast<std::size_t>(std::max<std::int64_t>(0, shown - 2)) % (tellings.size() + 1);
  if (shown >= 2 && turn < tellings.size())
    for (const char* key : {"title", "text", "result_text"})
      if (const std::string said = json::get_string(tellings[turn], key); !said.empty()) retold[key] = said;
  return demon_card_ready(_s._build_presentation(std::move(retold), mode, true, state), mode);
}

}  // namespace xianlu
