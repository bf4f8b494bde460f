// The top realm's end: the terminal cap that makes the tribulation pending,
// the tribulation card (or the void root's stay-or-go card), the waves shown
// through the chain slot and the final roll card.

#include <array>

#include "core/text_variant.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/upper/tribulation_event.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"
#include "state/live_stats_loan.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr const char* ST_CAP_HISTORY_TEXT =
    "修为已足以叩问天门。劫云聚在头顶，不落也不散，每多等一刻，心魔便深一分。";

// The count is part of the type and the roll uses size(). Change it along with the list: a count
// larger than the list would leave blank texts that can be drawn.
constexpr std::array<std::string_view, 5> TRIBULATION_ROLL_TEXTS = {
    "诸般雷劫已经过尽，劫云却没有散。云心深处缓缓亮起一点白光——那是最后一道雷，也是定夺去留的一道雷。",
    "前面的雷都落完了，四下静得能听见心跳。天门那边传来一声闷响，最后一道雷正在云里成形。",
    "劫台上焦烟未散，最后的雷意已经压了下来。这一道不考手段，只看这一生攒下的分量。",
    "一波波劫雷尽数接下，天幕却又沉了一分。终判之雷在云后蓄势，落下时便见分晓。",
    "雷声渐歇，劫云收拢成一只巨大的眼。它看了很久，终于落下最后一道雷。",
};

}  // namespace

void UpperRealmLines::_check_st_terminal_cap(EventState& state) {
  if (_s._game.get_realm_index() != 5 || _s._game.is_demon_path_active()) return;
  // The pending flag makes this a one-time step: once it is set, neither the terminal state nor
  // the history entry is written again.
  if (json::get_bool(state.st_state, "tribulation_pending")) return;
  const std::int64_t cap = NumericModel::get_st_terminal_cap();
  // Reaching the cap exactly is enough, and a cap of 0 or less never makes the tribulation
  // pending.
  if (cap > 0 && _s._game.get_stat("cultivation") >= cap) {
    state.st_state["tribulation_pending"] = true;
    _s._game.breakthroughs().set_terminal_state("pending");
    _s._game.add_history_entry(Json{
        {"age", _s._game.get_age()}, {"content", ST_CAP_HISTORY_TEXT}, {"chips", Json::array()}, {"hide_year", false}});
  }
  if (!_s._game.has_tag("天劫将至")) _s._game.add_tag("天劫将至", "suo");
}

Json UpperRealmLines::_inj_tribulation_card(EventState& state) {
  // The realm first: below spirit transformation nothing else is read.
  if (_s._game.get_realm_index() != 5 || _s._game.is_demon_path_active()) return EventScheduler::no_card();
  // Holds the card back until the event count reaches the stored mark: with a mark of 12, a count
  // of 11 gives no card and 12 lets it through. A missing mark reads as 0 and holds nothing back.
  if (state.post_dao_event_count < json::get_int(state.st_state, "tribulation_card_next"))
    return EventScheduler::no_card();
  if (!json::get_bool(state.st_state, "tribulation_pending")) return EventScheduler::no_card();
  // An event waiting in the chain slot goes first; the tribulation card stays pending and is asked
  // for again later.
  if (state.chain(5).armed()) return EventScheduler::no_card();
  // A stored method means the card has been answered, so it must not come up a second time.
  if (!json::get_string(state.st_state, "tribulation_method").empty()) return EventScheduler::no_card();
  if (_s._game.has_tag("墟灵根")) return _present_xu_terminal_card();
  return _present_tribulation_card(state);
}

// Gathers what the card builder needs beyond the character: the chance shift, the delays used so
// far and the most allowed. It then records the card as the current event.
Json UpperRealmLines::_present_tribulation_card(EventState& state) {
  const bool scattered = _s._game.has_tag("散神之质");
  // The scattered spirit takes its delay limit from its own parameters, and the same flag tells
  // the builder to add its note.
  const std::int64_t delay_max = scattered ? NumericModel::get_scattered_shen_params().delay_max
                                           : NumericModel::get_st_jieqi_params().delay_max;
  // Two shifts are summed, the one stored in the state and the one from the held tags. With 0.05
  // and -0.02 the builder gets 0.03.
  const double delta = json::get_real(state.st_state, "tribulation_chance_delta") +
                       NumericModel::get_quality_rate_modifier(NumericModel::TagTexts(_s._game.tag_list()), "tribulation");
  Json card;
  {
    // The card only reads the life as it would mount the platform: lent, not copied whole.
    const LiveStatsLoan live(_s._game);
    card = TribulationEvent::build_tribulation_card(
        live.view(), delta, static_cast<int>(json::get_int(state.st_state, "tribulation_delay_count")),
        static_cast<int>(delay_max), scattered);
  }
  card["show_result_chips"] = true;
  card["_v19_kind"] = "tribulation";
  _s.current_kind = "tribulation";
  // The copy is kept before the card is moved into the answer; the other way round, the current
  // event would be left with a moved-from value.
  _s.current_event = card;
  _s.pending_rolled_years = 0;
  return event_ready_answer(std::move(card));
}

// Marked with the same kind as the ordinary tribulation card. It reads neither the delay count nor
// the chance shift, since its builder takes no input.
Json UpperRealmLines::_present_xu_terminal_card() {
  Json card = TribulationEvent::build_xu_terminal_card();
  card["show_result_chips"] = true;
  card["_v19_kind"] = "tribulation";
  _s.current_kind = "tribulation";
  _s.current_event = card;
  _s.pending_rolled_years = 0;
  return event_ready_answer(std::move(card));
}

Json UpperRealmLines::_present_tribulation_roll_event() {
  // Rolled once and used in both records below, so the stored event and the shown card carry the
  // same words.
  const std::string text(
      TRIBULATION_ROLL_TEXTS[static_cast<std::size_t>(TextVariantRng::roll_index(TRIBULATION_ROLL_TEXTS.size()))]);
  // The demon path reaches the same last thunder with its own word on the button.
  const char* button = _s._game.is_demon_path_active() ? "引雷破界" : "白日飞升";
  _s.current_kind = "tribulation_roll";
  // The same event in two shapes: the stored one uses mode and text, the shown one event_mode and
  // description_template. The id and title must stay equal in both.
  _s.current_event = Json{{"id", TRIBULATION_ROLL_EVENT_ID}, {"mode", "silent"}, {"title", "终判之雷"}, {"text", text}};
  _s.pending_rolled_years = 0;
  Json card = Json{{"id", TRIBULATION_ROLL_EVENT_ID},
                   {"event_mode", "silent"},
                   {"title", "终判之雷"},
                   {"description_template", text},
                   {"show_result_chips", true},
                   {"_v19_kind", "tribulation_roll"},
                   {"continue_button_text", button},
                   {"choices", Json::array({Json{{"id", "roll"}, {"text", button}}})}};
  return event_ready_answer(std::move(card));
}

}  // namespace xianlu
