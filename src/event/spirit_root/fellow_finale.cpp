// The void root's fellow after the parting words, as members of
// EventScheduler: echoes of how earlier lives ended with him, the mid-life
// beats spaced on the flavor clock, one visit-slot card in each of the
// foundation and golden-core realms, and the truth, last question and verdict.

#include <string>

#include "core/format.h"
#include "core/random.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "event/spirit_root/fellow_lookup.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

using FellowCard = EventScheduler::FellowCard;

// A talk of 0 leaves the fellow_talk key out of the record altogether, so a choice carries that
// key only when it moves the talk by some amount. Effects start as an empty array, and callers
// push their stat changes into it afterwards.
Json fellow_choice_record(const char* id, const char* text, const char* result, std::int64_t talk) {
  Json c = {{"id", id}, {"text", text}, {"effects", Json::array()}, {"result_text", result}};
  if (talk != 0) c["fellow_talk"] = talk;
  return c;
}

Json fellow_stat(const char* stat, std::int64_t delta) {
  return Json{{"type", "stat_delta"}, {"stat", stat}, {"delta", delta}};
}

// Built in code instead of looked up, so its caller needs no empty check and can close the arc
// before presenting it. One static record serves the whole process; hand it out as const and copy
// it before any change.
const Json& fellow_quiet_exit_card() {
  static const Json card = {
      {"id", "event:v19.talent.fellow.quiet_exit"},
      {"stage", "golden_core"},
      {"mode", "silent"},
      {"title", "不告而别"},
      {"text",
       "他来得越来越少。最后一回，他坐了一盏茶的工夫，话不多，走时把那几枚磨亮的铜钱、半截旧绳和一只缺口的茶盏都留在了你的案上。你以为他忘了，替他收着。"},
      // His going is recorded, so no gate hears his advice after it.
      {"effects", Json::array({Json{{"type", "tag_add"}, {"tag", BreakthroughEvent::XU_FELLOW_GONE_TAG}}})},
      {"result_text", "那之后他再没来过。案上的东西你一直没动，落了灰，也还是他放下时的样子。"}};
  return card;
}

// Both ids are matched by exact text in _fellow_present_visit. If the teahouse id matched no entry
// of FELLOW_MORTAL_POOL, the tune visit would stay shut; if the tune id no longer matched the row
// built below, that visit would come to lives that had not heard the tune.
constexpr std::string_view FELLOW_TEAHOUSE_ID = "event:v19.talent.fellow.omen.teahouse";
constexpr std::string_view FELLOW_TUNE_VISIT_ID = "event:v19.talent.fellow.visit.tune";

// The eight short visits a main card comes behind.
Json fellow_visit_list() {
  // Columns are id suffix, title, text and result text. Played visits are remembered by row number
  // (visit_played_0 and so on), so inserting or reordering rows shifts those marks onto other
  // visits in a life already under way.
  const char* visits[][4] = {
      {"dinner", "不请自来", "他不打招呼就进了门，手里拎着一包还热着的酱肉，说路上顺手买的。你们就着一碟咸菜吃到半夜。",
       "他走时说下回换你请。你记下了。"},
      {"split", "分彩头", "他一进门就把一串铜钱拍在桌上，说赌坊里赢的，见者有份，非要分你一半。",
       "你问他输的时候怎么不来分，他嘿嘿一笑，不答。"},
      {"window", "翻窗", "门外有人在找他，嗓门很大。他冲你比了个噤声，从后窗翻了出去，临走还顺走了你一个梨。",
       "过了半个时辰他又从窗口探进头来，问那人走了没有。"},
      {"wine", "一坛旧账", "他抱来一坛酒，说要跟你算算旧账：这些年谁欠了谁一顿酒，谁替谁挡过一回麻烦。",
       "账越算越糊涂，酒倒是喝完了。"},
      {"ferry", "渡口观棋", "你在渡口找到他，他蹲在两个老船夫身后看棋，看得比下棋的人还急，嘴里不住地出主意。",
       "一局终了，他输了一顿骂，却很高兴。"},
      {"stall", "无名摊", "街角多了个没有招牌的小摊，只卖几副缺了角的骰子。摊主是他，正打着瞌睡。",
       "你买了一副。他收钱时眼都没睁，却报得出你家的门牌。"},
      {"fare", "船钱", "你揣了一串钱去找他，说想雇一条船，陪他把这条河从头到尾渡一遍。他摆摆手，说钱收着吧，河就在这儿，又不会跑。",
       "钱终究没花出去，你们在河边坐了一下午。"},
      {"tune", "循调寻人", "夜里有人哼那支断调，你循着声音找过去，果然是他，一个人坐在桥栏上。",
       "他见了你也不惊讶，往旁边挪了挪，给你让出半截桥栏。"},
  };
  Json list = Json::array();
  for (const auto& v : visits)
    list.push_back(Json{{"id", std::string("event:v19.talent.fellow.visit.") + v[0]},
                        {"stage", "mid"},
                        {"mode", "silent"},
                        {"title", v[1]},
                        {"text", v[2]},
                        {"effects", Json::array({fellow_stat("fortune", 1)})},
                        {"result_text", v[3]}});
  return list;
}

}  // namespace

// Gives at most one card per call. The blocks run in order of priority, and a block whose offer
// comes back empty usually lets the next one try. Moving a block therefore changes which beat wins
// when several are due at once.
Json SpiritRootLines::_fellow_after_words(EventState& state, EventPool& pools, std::int64_t realm) {
  Json& fellow = state.fellow_state;
  // Echoes are asked before the clock, so they neither wait for the spacing nor restart it. A
  // closed arc gets none.
  if (!json::get_bool(fellow, "closed")) {
    if (Json echo = _fellow_echo(state, pools); !echo.empty()) return echo;
  }
  // Must stay ahead of the closed check: an arc that closed early still owes its verdict, and
  // _fellow_finale is where a closed arc receives it.
  if (realm >= 5) return _fellow_finale(state, pools);
  if (json::get_bool(fellow, "closed")) return EventScheduler::no_card();

  // Spacing on the flavor clock: the first consultation only starts it.
  const std::int64_t clock = _flavor_clock(state);
  if (!fellow.contains("last_fire")) {
    fellow["last_fire"] = clock;
    return EventScheduler::no_card();
  }
  // Six ticks apart until the first visit slot has been used, ten after that. With last_fire at 20
  // and beat2 unset, the next beat may come at clock 26; if that beat spends the slot, the one
  // after waits until 36.
  const std::int64_t spacing = json::get_int(fellow, "beat2") < 1 ? 6 : 10;
  if (clock - json::get_int(fellow, "last_fire") < spacing) return EventScheduler::no_card();

  // He starts at realm 3 when nothing is recorded and may climb one realm per beat, up to 4, while
  // he trails the player. The roll stands last in the condition, so no random number is drawn when
  // he cannot climb. State and local copy rise together because the peak check below compares the
  // new value: at realm 4 against his 3, a won roll makes them equal and no peak card comes.
  std::int64_t his_realm = json::get_int(fellow, "realm", 3);
  if (his_realm < 4 && his_realm < realm && realm <= 4 && global_rng().chance(0.5)) fellow["realm"] = ++his_realm;
  // Written before any card is tried, so a beat that finds nothing to show still costs a full
  // wait.
  fellow["last_fire"] = clock;

  const std::int64_t score = json::get_int(fellow, "score");
  const std::int64_t care = json::get_int(fellow, "care");
  const std::int64_t deep = json::get_int(fellow, "deep");
  const bool cold = json::get_bool(fellow, "cold");

  if (!json::get_bool(fellow, "peak_done") && realm > his_realm) {
    Json r = _fellow_offer(fellow_card(FellowCard::CRACK_PEAK), Json{{"state", Json{{"peak_done", true}}}}, state);
    if (!r.empty()) return r;
  }
  // Stands ahead of the quiet exit further down, which also needs him cold: while the making-up
  // card can still be offered, it is shown and he does not leave on that beat.
  if (realm >= 3 && cold && !json::get_bool(fellow, "made_up")) {
    Json r = _fellow_offer(fellow_card(FellowCard::CRACK_MAKEUP), Json{{"state", Json{{"made_up", true}}}}, state);
    if (!r.empty()) return r;
  }
  // Needs the warned mark, which the warning block near the end of this method sets, so a warning
  // comes on an earlier beat than this farewell. faded makes _fellow_verdict count him as gone,
  // and closed stops the later beats.
  if (realm >= 4 && deep >= 4 && json::get_bool(fellow, "warned") && score < 4 && !json::get_bool(fellow, "faded")) {
    Json r = _fellow_offer(fellow_card(FellowCard::TRUTH_FAREWELL),
                           Json{{"state", Json{{"faded", true}, {"closed", true}}}, {"tags", Json::array({"同乡过客"})}},
                           state);
    if (!r.empty()) return r;
  }
  // The verdict reads these tags and not the score, so both are granted as soon as the score
  // allows: 4 gives the first, 7 gives both in one call. _fellow_finale repeats the grants because
  // realm 5 and above returns before reaching this line.
  if (score >= 4 && !_s._game.has_tag("同乡知音")) _s._game.add_tag("同乡知音", "ming");
  if (score >= 7 && !_s._game.has_tag("同乡知音深")) _s._game.add_tag("同乡知音深", "ming");

  // Indexed by the number of talks already held; the value is the lowest realm for the next one.
  // With deep at 1 the second talk needs realm 3, with deep at 3 the fourth needs realm 4. The
  // table must have an entry for every deep below FELLOW_TALK_COUNT, which is tested before the
  // index is used. The fifth talk also needs a score of 4; below that, control goes on to the
  // warning, and a later beat may bring the farewell.
  static constexpr std::array<std::int64_t, 5> talk_windows = {2, 3, 3, 4, 4};
  if (deep < FELLOW_TALK_COUNT && realm >= talk_windows[static_cast<std::size_t>(deep)] && !(deep == 4 && score < 4)) {
    // Taken by value because fellow_card returns the shared record: the extra choice pushed below
    // must reach this copy alone, or it would stay on the card for the rest of the process.
    Json talk = fellow_card(tfmt("talk.q%d", static_cast<long long>(deep + 1)));
    if (!talk.empty() && deep == 3 && _s._game.has_tag("永失道侣"))
      json::ensure_array(talk, "choices")
          .push_back(fellow_choice_record("lost", "人都不在了，做什么都晚了",
                                          "你说完这句，他没有接。两个人对着一盏灯坐到天亮。", 2));
    Json marks = {{"state", Json{{"deep", deep + 1}}}};
    if (deep == 4 && !_s._game.has_tag("同乡半句")) marks["tags"] = Json::array({"同乡半句"});
    // Up to realm 3 the talk is kept back behind a short visit; at realm 4 it is offered directly.
    return realm <= 3 ? _fellow_present_visit(talk, marks, state) : _fellow_offer(talk, marks, state);
  }
  // Reached only when no talk is due on this beat. The two flags do different work: closed stops
  // the beats, while early_closed tells the verdict that he left without a word.
  if (realm >= 3 && cold && care <= 1 && !json::get_bool(fellow, "early_closed") && !json::get_bool(fellow, "faded")) {
    fellow["early_closed"] = true;
    fellow["closed"] = true;
    return _fellow_present(fellow_quiet_exit_card(), state);
  }
  if (realm >= 3 && score < 4 && !json::get_bool(fellow, "warned")) {
    Json r = _fellow_offer(fellow_card(FellowCard::CRACK_WARN), Json{{"state", Json{{"warned", true}}}}, state);
    if (!r.empty()) return r;
  }
  if (realm != 2 && realm != 3) return EventScheduler::no_card();
  return _fellow_visit_slot(state, pools, realm);
}

// Opens at most one echo per call. Once this life's verdict is done none may open, or the counter
// that verdict has just raised would echo back into the same life.
Json SpiritRootLines::_fellow_echo(EventState& state, EventPool&) {
  Json& fellow = state.fellow_state;
  if (json::get_bool(fellow, "verdict_done")) return Json::object();
  struct EchoRow {
    const char* latch;
    std::string_view card;
    std::array<const char*, 2> verdicts;
  };
  // The profile counters of the verdicts, named whole: this is asked on every fellow card.
  static constexpr std::array<EchoRow, 3> rows = {
      {{"echo_tune", FellowCard::ECHO_TUNE, {"fellow.ending.潮调", nullptr}},
       {"echo_boat", FellowCard::ECHO_BOAT, {"fellow.ending.同船渡", nullptr}},
       {"echo_story", FellowCard::ECHO_STORY, {"fellow.ending.墟客二人", "fellow.ending.自弈"}}}};
  for (const EchoRow& row : rows) {
    if (json::get_bool(fellow, row.latch)) continue;
    bool opened = false;
    // A row opens when any one of its verdicts has been reached before; the null entry pads rows
    // that have a single verdict. The names must equal the "fellow.ending." keys that
    // _fellow_event_verdict records, or the echo stays silent.
    for (const char* counter : row.verdicts)
      if (counter != nullptr && _s._game.get_meta_counter(counter) > 0) opened = true;
    if (!opened) continue;
    // Latched before the offer, so an echo is tried once per life whatever the offer returns. Rows
    // further down wait for a later call.
    fellow[row.latch] = true;
    return _fellow_offer(fellow_card(row.card), Json::object(), state);
  }
  return Json::object();
}

// Moves one stage per call, with no clock between stages: the truth at score 4, then the last
// question at score 7 and care 4, then the verdict. truth_done is read before anything is offered,
// so the truth and the question cannot fall in the same call.
Json SpiritRootLines::_fellow_finale(EventState& state, EventPool& pools) {
  Json& fellow = state.fellow_state;
  const std::int64_t score = json::get_int(fellow, "score");
  if (score >= 4 && !_s._game.has_tag("同乡知音")) _s._game.add_tag("同乡知音", "ming");
  if (score >= 7 && !_s._game.has_tag("同乡知音深")) _s._game.add_tag("同乡知音深", "ming");
  const bool closed = json::get_bool(fellow, "closed");
  const bool truth_done = json::get_bool(fellow, "truth_done");
  if (!closed) {
    if (!truth_done && score >= 4) {
      Json r = _fellow_offer(fellow_card(FellowCard::TRUTH_NIGHT),
                             Json{{"state", Json{{"truth_done", true}, {"chain_due", "ask"}}}}, state);
      if (!r.empty()) return r;
    } else if (truth_done && score >= 7 && json::get_int(fellow, "care") >= 4 &&
               json::get_string(fellow, "finale").empty()) {
      Json r = _fellow_offer(fellow_card(FellowCard::FINAL_ASK), Json{{"state", Json{{"chain_due", "verdict"}}}}, state);
      if (!r.empty()) return r;
    }
  }
  // A score under 4 skips straight to the verdict, as does a closed arc. An open arc with score 4
  // or more whose truth card came back empty returns nothing here, and the truth is tried again
  // next time.
  if (!json::get_bool(fellow, "verdict_done") && (closed || truth_done || score < 4))
    return _fellow_event_verdict(state, pools);
  return Json::object();
}

// Tests run from the closest bond to the loosest, and the first match wins. The returned text is
// also a lookup key for the end card, the profile counter and the end tag, so rewording one here
// cuts those links.
std::string SpiritRootLines::_fellow_verdict(const EventState& state) const {
  const Json& fellow = state.fellow_state;
  const std::int64_t care = json::get_int(fellow, "care");
  const std::string finale = json::get_string(fellow, "finale");
  // One who stopped coming (sent word not to, or gone without a word) is not
  // there at the end: a close one's end is the parting that tells him gone.
  const bool gone = json::get_bool(fellow, "early_closed") || json::get_bool(fellow, "faded");
  // Comes before the deeper tag, so a fellow who has left gives this end even at a score of 7 or
  // more. Without the tag, a departed fellow falls through to the ends chosen by care.
  if (gone && _s._game.has_tag("同乡知音")) return "自弈";
  if (_s._game.has_tag("同乡知音深")) {
    if (care >= 5 && finale == FELLOW_FINALE_GO) return "同船渡";
    if (care >= 5 && finale == FELLOW_FINALE_TUNE) return "潮调";
    if (care >= 5 && !finale.empty()) return "墟客二人";
    return "先渡";
  }
  // Care decides from here on: with the tag, 5 or more gives the first end and less gives the
  // second; without it, 4 and up, 2 to 3, and under 2 give the last three in turn.
  if (_s._game.has_tag("同乡知音")) return care >= 5 ? "代归" : "自弈";
  if (care >= 4) return "残局";
  if (care >= 2) return "孤灯";
  return "散场";
}

Json SpiritRootLines::_fellow_event_verdict(EventState& state, EventPool&) {
  const std::string key = _fellow_verdict(state);
  // A missing end card writes nothing: the ending counter must not grow on
  // every consultation that fails to find it.
  const Json& card = fellow_card("end." + key);
  if (card.empty()) return Json::object();
  _s._game.record_meta_counter("fellow.ending." + key);
  for (const auto& [verdict, tag] : FELLOW_END_TAGS_V2)
    if (verdict == key && !_s._game.has_tag(std::string(tag))) _s._game.add_tag(std::string(tag), "ming");
  return _fellow_offer(card, Json{{"state", Json{{"verdict_done", true}}}}, state);
}

// Shows a short visit now and leaves the main card in the state as visit_main, with chain_due
// naming what comes next. An empty main card returns before anything is written, so the marks stay
// unspent and the beat can be tried again.
Json SpiritRootLines::_fellow_present_visit(const Json& main, const Json& marks, EventState& state) {
  if (!main.is_object() || main.empty()) return Json::object();
  Json& fellow = state.fellow_state;
  // The id itself becomes a flag in the fellow state. _fellow_gift_or_request reads the same key
  // to avoid giving a gift twice.
  if (const std::string id = json::get_string(main, "id"); !id.empty()) fellow[id] = true;
  for (const auto& [key, value] : json::object_ref(marks, "state").items()) fellow[key] = value;
  for (const Json& tag : json::array_ref(marks, "tags"))
    if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) _s._game.add_tag(tag.get<std::string>(), "ming");
  // Stored whole and not by id, because the card may hold choices added for this life, such as the
  // umbrella's return.
  fellow["visit_main"] = main;
  fellow["chain_due"] = "visit";

  if (FELLOW_VISIT_EVENTS.empty()) FELLOW_VISIT_EVENTS = fellow_visit_list();
  // The tune he hums is the teahouse's: only a life that heard it there follows it to him.
  bool knows_tune = false;
  for (std::size_t i = 0; i < FELLOW_MORTAL_POOL.size(); ++i)
    if (json::get_text(FELLOW_MORTAL_POOL[i], "id") == FELLOW_TEAHOUSE_ID)
      knows_tune = json::get_bool(fellow, tfmt("mortal_played_%d", static_cast<long long>(i)));
  const auto may_come = [&](std::size_t i) {
    return knows_tune || json::get_text(FELLOW_VISIT_EVENTS[i], "id") != FELLOW_TUNE_VISIT_ID;
  };
  std::vector<std::size_t> open;
  const std::size_t n = FELLOW_VISIT_EVENTS.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!json::get_bool(fellow, tfmt("visit_played_%d", static_cast<long long>(i))) && may_come(i)) open.push_back(i);
  // Visits are drawn without repeats until none is left, then all marks are cleared and the round
  // starts again. With the built-in eight and the tune unknown, seven visits pass before one can
  // recur. The filter applies again on refill, so a new round does not let the tune in.
  if (open.empty()) {
    for (std::size_t i = 0; i < n; ++i) {
      fellow[tfmt("visit_played_%d", static_cast<long long>(i))] = false;
      if (may_come(i)) open.push_back(i);
    }
  }
  const std::size_t pick = open[global_rng().below(static_cast<std::uint32_t>(open.size()))];
  fellow[tfmt("visit_played_%d", static_cast<long long>(pick))] = true;
  return _fellow_present(FELLOW_VISIT_EVENTS[pick], state);
}

// Allows one main card per realm. Presenting at realm 2 stores beat2 as 1 and beat2_realm as 2, so
// later calls at realm 2 return empty; at realm 3 the stored realm differs, the kinds are shuffled
// anew and the slot counts as free.
Json SpiritRootLines::_fellow_visit_slot(EventState& state, EventPool& pools, std::int64_t realm) {
  Json& fellow = state.fellow_state;
  const Json& order = json::array_ref(fellow, "beat2_order");
  if (order.size() != 5 || json::get_int(fellow, "beat2_realm", -1) != realm) {
    std::vector<int> fresh = {0, 1, 2, 3, 4};
    global_rng().shuffle(fresh);
    fellow["beat2_order"] = fresh;
  }
  const std::int64_t slot = json::get_int(fellow, "beat2_realm", -1) == realm ? json::get_int(fellow, "beat2") : 0;
  if (slot > 0) return Json::object();
  const Json marks = {{"state", Json{{"beat2", 1}, {"beat2_realm", realm}}}};
  Json card;
  switch (fellow["beat2_order"][0].get<int>()) {
    // The first entry of the shuffle picks the kind. Kind 1 has no case of its own and goes to the
    // lore draw by default, which is also the fallback when a sword, gift or drunken card is not
    // to be had.
    case 0:
      if (realm == 3) {
        card = fellow_card(FellowCard::BET_CUPS);
        // The extra choice depends on fortune at the moment the card is built. It goes into the
        // local copy, which is then stored as the main card, so a later change in fortune does not
        // add or remove it.
        if (!card.empty() && _s._game.get_stat("fortune") >= 45) {
          Json expose = fellow_choice_record("expose", "点破他袖里藏的那颗豆子",
                                             "他愣了愣，把豆子抖出来，笑骂你眼尖。这一局算你赢，赌注他一文不少。", 2);
          expose["effects"].push_back(fellow_stat("fortune", 3));
          json::ensure_array(card, "choices").push_back(std::move(expose));
        }
      } else {
        card = fellow_card(FellowCard::BET_RIVER);
      }
      break;
    case 2:
      if (realm == 3) card = fellow_card(FellowCard::TROUBLE_SWORD);
      if (card.empty()) card = _fellow_lore_draw(state, pools);
      break;
    case 3:
      card = _fellow_gift_or_request(state, pools);
      if (card.empty()) card = _fellow_lore_draw(state, pools);
      break;
    case 4:
      if (realm == 3) {
        card = fellow_card(FellowCard::HEART_DRUNK);
        if (!card.empty() && _s._game.get_stat("inner_demon") <= 3) {
          Json tide = fellow_choice_record("tide", "轻声问他：你听过潮声没有", "他没答，只把酒碗放下，侧耳听了很久。窗外只有风。", 1);
          tide["effects"].push_back(fellow_stat("inner_demon", -1));
          tide["effects"].push_back(fellow_stat("lifespan", 3));
          json::ensure_array(card, "choices").push_back(std::move(tide));
        }
      }
      if (card.empty()) card = _fellow_lore_draw(state, pools);
      break;
    default:
      card = _fellow_lore_draw(state, pools);
      break;
  }
  // The marks travel with the card, so a draw that came up empty does not use up the realm's slot.
  return _fellow_present_visit(card, marks, state);
}

// A life hears at most five lore cards, each index once. The mark and both counters are written as
// the card is drawn, so call this only when the result will be shown.
Json SpiritRootLines::_fellow_lore_draw(EventState& state, EventPool&) {
  Json& fellow = state.fellow_state;
  if (json::get_int(fellow, "lore_n") >= 5) return Json::object();
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < FELLOW_LORE_IDS.size(); ++i)
    if (!json::get_bool(fellow, tfmt("lore_played_%d", static_cast<long long>(i)))) open.push_back(i);
  if (open.empty()) return Json::object();
  const std::size_t pick = open[global_rng().below(static_cast<std::uint32_t>(open.size()))];
  fellow[tfmt("lore_played_%d", static_cast<long long>(pick))] = true;
  fellow["lore_n"] = json::get_int(fellow, "lore_n") + 1;
  _s._game.record_meta_counter("fellow.lore");
  return fellow_card("lore." + std::string(FELLOW_LORE_IDS[pick]));
}

Json SpiritRootLines::_fellow_gift_or_request(EventState& state, EventPool&) {
  const Json& fellow = state.fellow_state;
  // Asking for a keepsake takes precedence over giving: he asks while the player's realm is below
  // his and a talisman is held.
  if (_s._game.get_realm_index() < json::get_int(fellow, "realm", 3) &&
      !_s.text_pipeline()._held_talisman_names().empty())
    return fellow_card(FellowCard::ASK_KEEPSAKE);
  static constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> ladder = {
      {{FellowCard::GIFT_MIRROR, 4}, {FellowCard::GIFT_HALF_SKILL, 3}, {FellowCard::GIFT_BELL, 2}}};
  Json card;
  // Runs from the highest need down and stops at the first gift that care allows and that has not
  // been shown. At care 4 successive calls give the mirror, the half skill and the bell; at care 2
  // just the bell qualifies.
  for (const auto& [suffix, need] : ladder) {
    if (json::get_int(fellow, "care") < need) continue;
    if (json::get_bool(fellow, std::string(FELLOW_CARD_PREFIX) + std::string(suffix))) continue;
    card = fellow_card(suffix);
    break;
  }
  // He lends the umbrella once: shown again, he would lend it a second time
  // while it still hangs by the door.
  const std::string umbrella = std::string(FELLOW_CARD_PREFIX) + std::string(FellowCard::GIFT_UMBRELLA);
  if (card.empty() && !json::get_bool(fellow, umbrella) && !state.played_ids.has(umbrella))
    card = fellow_card(FellowCard::GIFT_UMBRELLA);
  // The return choice is added only to a card that offers choices, and only while the umbrella is
  // held. A card that already has a return_umbrella choice is left as it is, so the option cannot
  // appear twice.
  if (card.empty() || json::get_text(card, "mode", "choice") != "choice" ||
      !_s._game.has_possession_named(FELLOW_UMBRELLA))
    return card;
  for (const Json& c : json::array_ref(card, "choices"))
    if (json::get_text(c, "id") == "return_umbrella") return card;
  Json back = {{"id", "return_umbrella"},
               {"text", "物归原主"},
               {"result_text", "他撑开那把伞看了看，愣住了：伞面早换过新的，油纸上还描了一枝他认不出的花。他没说谢，把伞夹在腋下走了。"},
               {"fellow_care", 1},
               {"require_possession", std::string(FELLOW_UMBRELLA)},
               {"effects", Json::array({Json{{"type", "possession_remove"}, {"name", std::string(FELLOW_UMBRELLA)}}})}};
  json::ensure_array(card, "choices").push_back(std::move(back));
  return card;
}

}  // namespace xianlu
