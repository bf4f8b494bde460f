// The void root's fellow from home, as members of EventScheduler: the
// foundation visit the settlement arms, the quiet cards before the meeting,
// the meeting at one of five places and its two chained cards.

#include <algorithm>
#include <string>

#include "core/format.h"
#include "core/random.h"
#include "data/sect_definitions.h"
#include "event/scheduler/event_scheduler.h"
#include "event/spirit_root/fellow_lookup.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

using FellowCard = EventScheduler::FellowCard;

// The stranger names himself at the ferry when he was glimpsed there before.
constexpr const char* FELLOW_FERRY_NAMING =
    "“我叫阿渡，”他说，“姓什么，早忘了。”他说完这句，才抬头看你，像是在等你也忘掉些什么。";

// Builds a card without choices. `effects` is present even when empty, so readers find an array
// either way. The stage "youth" keeps `_resolve_silent` from treating the card as an opening,
// which would let no years pass and move `opening_index` on.
Json fellow_silent(const char* id, const char* title, const char* text, const char* result, bool fortune) {
  Json effects = Json::array();
  if (fortune) effects.push_back(Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}});
  return Json{{"id", id},         {"stage", "youth"},       {"mode", "silent"}, {"title", title},
              {"text", text},     {"effects", effects},     {"result_text", result}};
}

// The flags used below, "missed" and "glimpsed", have the same names as the members `_inj_fellow`
// reads from `fellow_state`; rename them in both places.
Json fellow_option(const char* id, const char* text, bool fortune, const char* flag, const char* result) {
  Json o = {{"id", id}, {"text", text}, {"effects", Json::array()}, {"result_text", result}};
  if (fortune) o["effects"].push_back(Json{{"type", "stat_delta"}, {"stat", "fortune"}, {"delta", 1}});
  // An empty flag leaves the member out altogether. The first character is read without a null
  // check, so callers pass "" for no flag.
  if (flag[0] != '\0') o["fellow_flag"] = flag;
  return o;
}

// Kept apart from the mortal pool because it comes before any of those cards; `tone_done` makes it
// play once in a life.
const Json& fellow_tone_card() {
  static const Json card = fellow_silent(
      "event:v19.talent.fellow.tone", "少了谁都行",
      "你把门前扫了，水缸挑满，柴也劈得齐齐整整。有人夸你能干，你笑着应了，心里却想：这些事，换谁来做都一样。这地方少了谁，日头照样升起来。",
      "那天夜里你睡得很沉，梦里没有这里的任何人。", false);
  return card;
}

}  // namespace

// An unknown id yields a shared empty object instead of null, so callers test `empty()`. The
// result refers to shared data: copy the card before changing it.
const Json& pools_safe_get(std::string_view event_id) {
  const Json* card = EventPool::find_fellow_event(event_id);
  return card ? *card : json::empty_object();
}

// A suffix such as "meet.ferry" is joined to the common prefix. The joined id is a temporary, gone
// once the look-up has returned.
const Json& fellow_card(std::string_view suffix) {
  return pools_safe_get(std::string(EventScheduler::FELLOW_CARD_PREFIX) + std::string(suffix));
}

// The order of this list matters: `_inj_fellow` records played cards by their position, as
// `mortal_played_0` and so on. Inserting or moving a card would make marks already set point at a
// different card, so add new ones at the end.
void SpiritRootLines::_fill_fellow_lists() {
  if (!FELLOW_MORTAL_POOL.empty()) return;
  // Built once per process; each life the fellow walks with takes a copy.
  static const Json built = [] {
    Json list = Json::array();
    const char* nature[][3] = {
        {"忙日", "这天人人都忙得脚不沾地。你帮着搬了一天货，看他们为一文钱争得面红耳赤，像在看一出与你无关的戏。",
         "收工时有人塞给你两个烧饼。你道了谢，吃得很慢。"},
        {"夜啼", "不知谁家的孩子哭了半夜，哭声时远时近，像是有人抱着他在门外来回走。你躺着听，心里很静，静得自己都有些奇怪。",
         "天亮前孩子睡着了。你也跟着睡了一会儿。"},
        {"说命", "茶棚里的老人们在说命，说谁家祖坟冒了青烟，谁家的孩子是文曲星下凡。你听着，觉得他们说的是另一个世界的事。",
         "你付了茶钱走了。那些话在你心里没留下什么。"},
        {"热闹", "来了一伙耍把式的，人人都挤过去看，你也跟着挤在人堆里。人人都很热闹，你像一滴油浮在水面上。",
         "回去的路上你捡了一根红绳，不知道要送给谁。"},
        {"春雨", "春雨下了三天，门外的水滴个不停。别人都嫌烦，你却坐在门口数着，数到后来忘了数到几。",
         "雨停时，你发现自己已经坐了一下午。"},
        {"讨价", "货郎挑着布来了，你去扯几尺，他开价，你还价，一来一回，你心里却在想：这样的日子，自己还要过多少年。",
         "布买回来了，便宜了三文。你揣着省下的铜钱往回走，说不清有什么可高兴的。"},
    };
    // The bound 6 must follow the number of rows above. Ids count from one but positions from
    // zero, so "nature.01" is marked as `mortal_played_0`.
    for (int i = 0; i < 6; ++i) {
      const std::string id = tfmt("event:v19.talent.xu.nature.%02d", i + 1);
      list.push_back(fellow_silent(id.c_str(), nature[i][0], nature[i][1], nature[i][2], true));
    }
    Json teahouse = {{"id", "event:v19.talent.fellow.omen.teahouse"},
                     {"stage", "youth"},
                     {"mode", "choice"},
                     {"title", "断调"},
                     {"text",
                      "茶楼里的说书先生讲完一段，总要哼一支小调，每回都断在同一处。那调子你从没听过，却熟得像是小时候有人哼给你听的。"},
                     {"choices", Json::array()}};
    teahouse["choices"].push_back(fellow_option("listen", "坐下听完", true, "",
                                                "你听了一下午。那支调子断掉的地方，你心里竟自己接上了半句。"));
    // Leaving carries "missed", the mark that makes `_inj_fellow` stop at its first check. Both
    // options give the same point of fortune.
    teahouse["choices"].push_back(fellow_option("leave", "起身离开", true, "missed",
                                                "你走出茶楼，调子还在身后。往后许多年，你都没再听见它。"));
    Json ferry = {{"id", "event:v19.talent.fellow.omen.ferry"},
                  {"stage", "youth"},
                  {"mode", "choice"},
                  {"title", "空篓"},
                  {"text",
                   "渡口石阶上坐着一个人，身边放着一只空鱼篓。船来了一条又一条，他一条也不上，只是看着水。"},
                  {"choices", Json::array()}};
    // The glimpse gives no fortune, but its mark changes the later meeting: if that falls at the
    // ferry, the stranger's naming line is put before the card's text.
    ferry["choices"].push_back(fellow_option("glimpse", "远远看他一眼", false, "glimpsed",
                                            "他像是察觉了，回头朝你笑了笑。那张脸你说不上在哪里见过。"));
    ferry["choices"].push_back(fellow_option("ask", "上前问他在等什么", true, "",
                                            "他说在等一条回家的船。你问家在哪里，他摇摇头，说说了你也不信。"));
    ferry["choices"].push_back(fellow_option("board", "自己上船走了", false, "missed",
                                            "船离了岸，你回头看，石阶上已经没人了。"));
    list.push_back(std::move(teahouse));
    // The teahouse takes position 6 and the ferry position 7, after the six silent cards at 0 to
    // 5.
    list.push_back(std::move(ferry));
    return list;
  }();
  FELLOW_MORTAL_POOL = built;
}

// Works on a copy, so the shared cards stay as they were. Chained cards pass through here too, and
// so they also stamp `last_fire_age`: after one, no unchained fellow card comes at the same age.
Json SpiritRootLines::_fellow_present(const Json& card, EventState& state) {
  Json event = card;
  event["advance_override"] = 0;
  state.fellow_state["last_fire_age"] = _s._game.get_age();
  // The mode is copied into its own string because `event` is moved away below, while the mode is
  // still needed. A card without a mode counts as a choice.
  const std::string mode = json::get_string(event, "mode", "choice");
  _s.current_kind = mode == "choice" ? "choice" : "silent";
  Json result = _s._build_presentation(std::move(event), mode, true, state);
  result["event"]["_v19_kind"] = "fellow";
  return result;
}

// An empty card returns before any mark or tag is written, so a card that cannot be shown does not
// advance the state through its marks. Whatever the caller changed beforehand stays changed.
Json SpiritRootLines::_fellow_offer(const Json& card, const Json& marks, EventState& state) {
  if (!card.is_object() || card.empty()) return Json::object();
  for (const auto& [key, value] : json::object_ref(marks, "state").items()) state.fellow_state[key] = value;
  for (const Json& tag : json::array_ref(marks, "tags"))
    if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) _s._game.add_tag(tag.get<std::string>(), "ming");
  return _fellow_present(card, state);
}

Json SpiritRootLines::_inj_xu_zhuangding(EventState& state, EventPool&) {
  Json& fellow = state.fellow_state;
  if (json::get_int(fellow, "zhuangding_pending") <= 0) return EventScheduler::no_card();
  // Cleared before the look-up: if the card is not found, the pending visit is used up rather than
  // tried again on the next call.
  fellow["zhuangding_pending"] = 0;
  const Json& card = fellow_card(FellowCard::ZHUANGDING);
  if (card.empty()) return EventScheduler::no_card();
  return _fellow_present(card, state);
}

// `beat` carries the arc: below 2 are the mortal days, 2 waits for the meeting, 3 is met, 4 the
// bet and 5 the words, after which `_fellow_after_words` takes over. `chain_due` names the next
// chained card and is looked at first, so a chain can run on within one year of age.
Json SpiritRootLines::_inj_fellow(EventState& state, EventPool& pools) {
  Json& fellow = state.fellow_state;
  if (!_s._game.is_game_active() || !_s._game.has_tag("墟灵根") || json::get_bool(fellow, "missed"))
    return EventScheduler::no_card();
  // Built for a life the fellow walks with, not for every life.
  _fill_fellow_lists();

  // Chained cards come before the age rule. A chained card the file lacks is
  // skipped: the chain still moves on.
  // Read in place: each branch rewrites it only after its last look.
  const std::string_view due = json::get_text(fellow, "chain_due");
  // The next link is written before the card is offered. That is what lets the chain move on to
  // "words" even when the bet card is not found.
  if (due == "bet") {
    fellow["chain_due"] = "words";
    fellow["beat"] = 4;
    return _fellow_offer(fellow_card(FellowCard::FIRST_BET), Json::object(), state);
  }
  if (due == "words") {
    fellow["chain_due"] = "";
    fellow["beat"] = 5;
    return _fellow_offer(fellow_card(FellowCard::FIRST_WORDS), Json::object(), state);
  }
  // All three conditions must hold: with a `care` of 3 the question is dropped and the chain
  // cleared, with 4 it is asked and the verdict follows.
  if (due == "ask") {
    if (_s._game.has_tag("同乡知音深") && json::get_int(fellow, "care") >= 4 &&
        json::get_string(fellow, "finale").empty()) {
      fellow["chain_due"] = "verdict";
      return _fellow_offer(fellow_card(FellowCard::FINAL_ASK), Json::object(), state);
    }
    fellow["chain_due"] = "";
    return EventScheduler::no_card();
  }
  if (due == "verdict") {
    fellow["chain_due"] = "";
    // Guards against a second verdict in the same life; the chain has already been cleared, so the
    // next call goes on to the ordinary rules.
    if (json::get_bool(fellow, "verdict_done")) return EventScheduler::no_card();
    return _fellow_event_verdict(state, pools);
  }
  if (due == "visit") {
    fellow["chain_due"] = "";
    // The card to show was stored whole in the state. It is taken out as a copy before the member
    // is erased, since the offer still needs it.
    Json main = json::get_object(fellow, "visit_main");
    fellow.erase("visit_main");
    return _fellow_offer(main, Json::object(), state);
  }

  // At most one fellow card per year of age.
  if (json::get_int(fellow, "last_fire_age", -99) >= _s._game.get_age()) return EventScheduler::no_card();

  const int realm = _s._game.get_realm_index();
  if (json::get_int(fellow, "beat") < 2) {
    // The fellow's first cards are days of the mortal world (a yard swept, goods carried for
    // copper, a child crying in the night): not a life kept on a sect's roll.
    const bool in_the_world = _s._game.get_origin_id() != "sect_heaven_chosen" &&
                              !_s._game.has_tag(SectDefinitions::ON_ROLL_TAG);
    // A life at realm 2 or above, or on a sect's roll, skips the mortal days and goes straight to
    // beat 2.
    if (realm <= 1 && in_the_world) {
      if (_flavor_clock(state) < 3) return EventScheduler::no_card();
      if (!json::get_bool(fellow, "tone_done")) {
        fellow["tone_done"] = true;
        return _fellow_present(fellow_tone_card(), state);
      }
      // At most two of the eight pool cards are played. Those already marked are left out of the
      // draw, so neither repeats.
      if (json::get_int(fellow, "mortal_n") < 2) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < FELLOW_MORTAL_POOL.size(); ++i)
          if (!json::get_bool(fellow, tfmt("mortal_played_%d", static_cast<long long>(i)))) open.push_back(i);
        if (!open.empty()) {
          const std::size_t pick = open[global_rng().below(static_cast<std::uint32_t>(open.size()))];
          fellow[tfmt("mortal_played_%d", static_cast<long long>(pick))] = true;
          fellow["mortal_n"] = json::get_int(fellow, "mortal_n") + 1;
          return _fellow_present(FELLOW_MORTAL_POOL[pick], state);
        }
      }
    }
    // There is no return here: the same call goes on to the meeting. After the tone card and two
    // pool cards, a life at realm 1 can meet the fellow at once, while one at realm 0 waits at
    // beat 2.
    fellow["beat"] = 2;
  }

  if (json::get_int(fellow, "beat") == 2) {
    if (realm == 0) return EventScheduler::no_card();
    // One of five places, each a fifth of the draw.
    const double r = global_rng().real();
    const std::size_t n = FELLOW_MEET_PLACES.size();
    // With five places, a draw of 0.5 gives slot 2 and 0.99 gives slot 4. The `min` below keeps
    // the index in the array even if the product reached 5.
    const auto slot = static_cast<std::size_t>(r * static_cast<double>(n));
    const std::string_view place = FELLOW_MEET_PLACES[std::min(n - 1, slot)];
    Json card = fellow_card("meet." + std::string(place));
    // The beat is still 2 at this point, so a place without a card only costs this call, and the
    // next one draws a place anew.
    if (card.empty()) return EventScheduler::no_card();
    if (place == "ferry" && json::get_bool(fellow, "glimpsed"))
      card["text"] = std::string(FELLOW_FERRY_NAMING) + json::get_string(card, "text");
    // The marks go through `_fellow_offer`, so they are written together with the showing of the
    // card. "bet" then makes the next call take the first chained branch, ahead of the age rule.
    return _fellow_offer(card, Json{{"state", Json{{"beat", 3}, {"chain_due", "bet"}}}}, state);
  }
  // At beat 3 or 4 with no link due, neither this branch nor the ones above apply, and no card
  // comes.
  if (json::get_int(fellow, "beat") >= 5) return _fellow_after_words(state, pools, realm);
  return EventScheduler::no_card();
}

}  // namespace xianlu
