// The spirit roots' own cards, as members of EventScheduler: the clocked
// flavour lines, the single root's counted line, the three awakenings and
// the void root's two short arcs.

#include <array>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/lookup.h"
#include "core/random.h"
#include "core/text.h"
#include "event/scheduler/event_scheduler.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "state/game_state.h"

namespace xianlu {

using RootFlavorPicker = Json (EventPool::*)(const PlayedIds&, bool);

// One row of the clocked flavour table, read by _present_clocked_flavor. Holding any single tag of
// the gate opens the line, and cap limits how many of its cards are shown, as counted in qi_state.
struct SpiritRootLines::RootFlavorLine {
  std::string_view name;  // prefix of its qi_state keys
  std::vector<std::string_view> gate;
  std::int64_t cap;
  // Spacing and chance up to the qi realm, then beyond it.
  std::int64_t spacing_low, spacing_high;
  double chance_low, chance_high;
  bool own_mode;  // the card keeps its own mode ("silent" when absent)
  RootFlavorPicker picker;
  // Its qi_state keys, spelled once: every card asks each line.
  std::string count_key = {};
  std::string last_key = {};
};

namespace {

// The clocked lines in table order; the void root's own line is the only one
// with a realm-dependent wait and its own profile counters.
enum RootFlavorIndex { ROOT_NAMELESS, ROOT_SWORD, ROOT_HEAVEN, ROOT_MYSTIC, ROOT_XU, ROOT_VOID };

// The table is built once, and the reference points into it for the whole run; the xu check in
// _present_clocked_flavor compares these addresses, so do not return a copy. Rows must stand in
// the order of RootFlavorIndex, because the enum value is the index.
const SpiritRootLines::RootFlavorLine& root_flavor_line(RootFlavorIndex i) {
  using L = SpiritRootLines::RootFlavorLine;
  static const std::array<L, 6> lines = [] {
    std::array<L, 6> all = {{
        {"nameless_flavor", {"无名真解"}, 3, 4, 4, 0.35, 0.35, false, &EventPool::pick_nameless_flavor},
        {"sword_flavor", {"剑修"}, 6, 6, 6, 0.25, 0.25, false, &EventPool::pick_sword_flavor},
        {"heaven_flavor", {"锋芒初露", "双骄之上", "真传弟子", "一生之敌", "知音"}, 3, 6, 6, 0.25, 0.25, false,
         &EventPool::pick_heaven_flavor},
        {"mystic_flavor", {"九玄护身"}, 3, 6, 6, 0.25, 0.25, false, &EventPool::pick_mystic_flavor},
        {"xu_flavor", {"墟灵根"}, 8, 3, 5, 0.35, 0.3, true, &EventPool::pick_xu_flavor},
        {"void_flavor", {"再游初见", "供奉上宾", "观道有得"}, 3, 5, 5, 0.25, 0.25, false, &EventPool::pick_void_flavor},
    }};
    for (L& line : all) {
      // The sword line, for example, gets sword_flavor_count and sword_flavor_last_fire. Renaming
      // a line changes its keys, and counts kept under the old ones are no longer read.
      line.count_key = std::string(line.name) + "_count";
      line.last_key = std::string(line.name) + "_last_fire";
    }
    return all;
  }();
  return lines[static_cast<std::size_t>(i)];
}

constexpr std::array<std::string_view, 5> SINGLE_ROOT_TAGS = {"金灵根", "木灵根", "水灵根", "火灵根", "土灵根"};
constexpr std::int64_t SINGLE_FLAVOR_CAP = 4;
constexpr std::int64_t SINGLE_FLAVOR_WAIT = 5;
constexpr double SINGLE_FLAVOR_CHANCE = 0.3;
constexpr std::int64_t XU_ARC_SPACING = 4;

// One match is enough, and an empty list matches nothing. It is a template so that both the vector
// gates and the fixed array of single-root tags can be passed.
template <typename Tags>
bool root_holds_any(const GameState& game, const Tags& tags) {
  for (std::string_view t : tags)
    if (game.has_tag(t)) return true;
  return false;
}

// A line whose gate holds none of its tags refuses before anything is read.
template <RootFlavorIndex I>
bool root_line_idle(const EventState&, const GameState& game) {
  return !root_holds_any(game, root_flavor_line(I).gate);
}

bool single_line_idle(const EventState&, const GameState& game) { return !root_holds_any(game, SINGLE_ROOT_TAGS); }

void root_add_key(Json& record, const std::string& key, std::int64_t amount) {
  record[key] = json::get_int(record, key) + amount;
}

}  // namespace

// Maps a row's kind to a cheap test telling that its line cannot fire. The result is a plain
// function pointer with no room for data, so the line's index is baked in as a template argument.
// The array must follow the enum order. A kind not handled here yields null, which callers have to
// expect.
InjectorRowIdle root_flavor_row_idle(std::string_view kind) {
  static constexpr std::array<InjectorRowIdle, 6> idle = {
      &root_line_idle<ROOT_NAMELESS>, &root_line_idle<ROOT_SWORD>, &root_line_idle<ROOT_HEAVEN>,
      &root_line_idle<ROOT_MYSTIC>,   &root_line_idle<ROOT_XU>,    &root_line_idle<ROOT_VOID>};
  for (std::size_t i = 0; i < idle.size(); ++i)
    if (root_flavor_line(static_cast<RootFlavorIndex>(i)).name == kind) return idle[i];
  return kind == "single_flavor" ? &single_line_idle : nullptr;
}

// The shared measure of time for the clocked lines, the xu arcs and the fellow's beats: spacings
// are differences of this count. It is only read here, not advanced.
std::int64_t SpiritRootLines::_flavor_clock(const EventState& state) {
  return json::get_int(state.qi_state, "presented_count");
}

// Checks run from cheap to costly: tag, cap, wait, roll, then the pick. The state changes differ
// with the exit, so keep them apart: a lost roll restarts the wait, while an empty pick leaves it
// expired.
Json SpiritRootLines::_present_clocked_flavor(EventState& state, EventPool& pools, const RootFlavorLine& line) {
  if (!root_holds_any(_s._game, line.gate)) return EventScheduler::no_card();
  Json& qi = state.qi_state;
  const std::string& count_key = line.count_key;
  const std::string& last_key = line.last_key;
  if (json::get_int(qi, count_key) >= line.cap) return EventScheduler::no_card();
  const std::int64_t clock = _flavor_clock(state);
  // The first consultation only starts the wait.
  if (!json::has(qi, last_key)) {
    qi[last_key] = clock;
    return EventScheduler::no_card();
  }
  // Realms 0 and 1 use the low values. In the present table only the xu line differs between the
  // two: a wait of 3 and chance 0.35 at first, then 5 and 0.3.
  const bool early = _s._game.get_realm_index() <= 1;
  if (clock - json::get_int(qi, last_key) < (early ? line.spacing_low : line.spacing_high))
    return EventScheduler::no_card();
  // A lost roll costs a full wait. For the sword line with its last fire at 10, the first roll
  // comes at clock 16; if it misses, the next comes at 22.
  if (global_rng().real() >= (early ? line.chance_low : line.chance_high)) {
    qi[last_key] = clock;
    return EventScheduler::no_card();
  }
  // Nothing to show keeps the wait over, so the next consultation rolls again.
  Json event = (pools.*line.picker)(state.played_ids, _s.sect_truth(state));
  if (event.empty()) return EventScheduler::no_card();
  // The id is copied out here because the event is moved into the presentation at the end. Adding
  // it to played_ids is what lets the picker, which is handed that set, know the card has been
  // used.
  const std::string id = json::get_string(event, "id");
  state.played_ids.add(id);
  root_add_key(qi, count_key, 1);
  qi[last_key] = clock;
  // Only the xu line keeps profile counters, told apart by a part of the card's id. The third
  // guandao card on the profile grants a tag that is also in the void line's gate, so from then on
  // that line can fire too.
  if (&line == &root_flavor_line(ROOT_XU)) {
    if (text::contains(id, ".guandao.")) {
      _s._game.record_meta_counter("xu.guandao");
      if (_s._game.get_meta_counter("xu.guandao") >= 3 && !_s._game.has_tag("观道有得"))
        _s._game.add_tag("观道有得", "ming");
    } else if (text::contains(id, ".youji.")) {
      _s._game.record_meta_counter("xu.youji");
    }
  }
  // Lines without their own mode are shown as silent whatever the card says.
  const std::string mode = line.own_mode ? json::get_string(event, "mode", "silent") : "silent";
  _s.current_kind = mode;
  return _s._build_presentation(std::move(event), mode, true, state);
}

Json SpiritRootLines::_inj_nameless_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_NAMELESS));
}
Json SpiritRootLines::_inj_sword_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_SWORD));
}
Json SpiritRootLines::_inj_heaven_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_HEAVEN));
}
Json SpiritRootLines::_inj_mystic_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_MYSTIC));
}
Json SpiritRootLines::_inj_xu_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_XU));
}
Json SpiritRootLines::_inj_void_flavor(EventState& s, EventPool& p) {
  return _present_clocked_flavor(s, p, root_flavor_line(ROOT_VOID));
}

// The single root counts its own consultations, not the clock.
Json SpiritRootLines::_inj_single_flavor(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  if (!root_holds_any(_s._game, SINGLE_ROOT_TAGS) || json::get_int(qi, "single_flavor_count") >= SINGLE_FLAVOR_CAP)
    return EventScheduler::no_card();
  // Counts refused consultations: from a gap of 0, five are turned away and the sixth rolls. A
  // miss sets the gap back to 0, so five more pass before the next roll. An empty pick leaves the
  // gap at 5, and the next consultation rolls at once.
  const std::int64_t gap = json::get_int(qi, "single_flavor_gap");
  if (gap < SINGLE_FLAVOR_WAIT) {
    qi["single_flavor_gap"] = gap + 1;
    return EventScheduler::no_card();
  }
  if (global_rng().real() >= SINGLE_FLAVOR_CHANCE) {
    qi["single_flavor_gap"] = 0;
    return EventScheduler::no_card();
  }
  Json event = pools.pick_single_flavor(state.played_ids, _s.sect_truth(state));
  if (event.empty()) return EventScheduler::no_card();
  state.played_ids.add(json::get_string(event, "id"));
  root_add_key(qi, "single_flavor_count", 1);
  qi["single_flavor_gap"] = 0;
  _s._game.record_meta_counter("single.watch");
  const std::string mode = json::get_string(event, "mode", "choice");
  _s.current_kind = mode;
  return _s._build_presentation(std::move(event), mode, true, state);
}

// --- awakenings

struct SpiritRootLines::RootAwakening {
  // Compared with the player's talent id; an awakening is refused to any other talent.
  std::string_view talent;
  std::string_view step_key;
  // Member pointers let _present_root_awakening serve more than one root with the same steps. The
  // sword's record leaves all three null, because its own method calls the skill offers directly.
  Json (EventPool::*observation)(const PlayedIds&);
  bool (SkillOffers::*arm)();
  Json (SkillOffers::*pending)() const;
  std::string_view card_id;
  std::string_view kind;
  // The relay texts are for a player who has already entered the dao through the sutra, the first
  // ones for a player not yet initiated.
  std::string_view relay_title, first_title;
  // The label and both results hold one %s, filled with the skill's name for each choice.
  std::string_view label;
  std::string_view relay_text, first_text;
  std::string_view relay_result, first_result;
};

namespace {

// The values are matched to fields by position. Most of them are string views, so swapping two
// neighbours would still compile and merely show the wrong text.
const SpiritRootLines::RootAwakening& root_awakening_xu() {
  static const SpiritRootLines::RootAwakening a{
      "xulinggen",
      "xu_awaken_step",
      &EventPool::pick_xu_awaken_observation,
      &SkillOffers::arm_xu_awakening_choice,
      &SkillOffers::get_pending_xu_awakening_skills,
      "event:v19.talent.xu.awaken.choice",
      "xu_awakening",
      "本相重编",
      "重编一部",
      "落笔成《%s》",
      "无名心经的真文在识海里一页页翻过，墟灵根却不肯只做个抄经人。世间流传的三部法门被它拆开、揉碎，又照你自己的本相重新排过：三部新法悬在心头，只能落笔一部。",
      "墟灵根里空空荡荡，却装得下别人看过的一切。这些年你见过的法门在那片空处慢慢改了模样，成了三部只属于你的功法。提笔吧，只能写下一部。",
      "你提笔写下《%s》。这一部与心经并列，是墟灵根照出的本相，从此你修的不再只是别人的道。",
      "你提笔写下《%s》。最后一笔落下，灵气顺着字迹涌进经脉，入道便成了水到渠成的事。"};
  return a;
}

const SpiritRootLines::RootAwakening& root_awakening_tian() {
  static const SpiritRootLines::RootAwakening a{
      "tianlinggen",
      "tian_awaken_step",
      &EventPool::pick_tian_awaken_observation,
      &SkillOffers::arm_tian_awakening_choice,
      &SkillOffers::get_pending_tian_awakening_skills,
      "event:v19.talent.heaven.awaken.choice",
      "tian_awakening",
      "本相自悟",
      "悟法自成",
      "自悟成《%s》",
      "心经已通，天灵根仍在看：云行雨施，草木荣枯，三条法理在经文之外自己长了出来。择一条，收作己用。",
      "你看了许多年的天和地。风怎样绕过山，水怎样找到低处，都在心里结成了法。三部功法已经成形，择其一。",
      "你将《%s》收进心里，与心经互为表里。天地教你的，从今往后你自己也会用了。",
      "你悟成《%s》，天地间的灵气像是早就等着，一拥而入。你就这样踏进了仙门。"};
  return a;
}

constexpr std::string_view SWORD_AWAKEN_TITLE = "剑鸣识海";
constexpr std::string_view SWORD_AWAKEN_LABEL = "磨出《%s》";
constexpr std::string_view SWORD_AWAKEN_TEXT =
    "心经在识海里翻到最后一页，剑灵根忽然铮的一声长鸣。这颗剑心不肯再旁观，三路剑意已在心头磨出了锋口，只能留下一路。";
constexpr std::string_view SWORD_AWAKEN_RESULT = "你日夜磨剑，终于磨出《%s》。剑意出鞘的那一刻，识海里那声长鸣才算停了。";

// Being initiated is not enough: the character record must also carry the relay flag. Initiated
// players without it get no awakening.
bool root_relay(GameState& game) {
  return game.is_dao_initiated() && json::get_bool(game.character(), "sutra_relay_dao");
}

// Makes one choice per pending skill, numbered in list order: three skills give awaken_take_0 to
// awaken_take_2. The effects are empty, so the card itself grants no skill; the number in the id
// is what identifies the one taken, and the order of the list must therefore be kept.
Json root_awakening_card(std::string_view id, std::string_view kind, std::string_view title,
                         std::string_view text, std::string_view label, std::string_view result,
                         const Json& skills) {
  Json choices = Json::array();
  std::int64_t i = 0;
  for (const Json& skill : skills) {
    const std::string name = json::get_string(skill, "name");
    choices.push_back(Json{{"id", tfmt("awaken_take_%d", static_cast<long long>(i++))},
                           {"text", tfmt(std::string(label), name)},
                           {"effects", Json::array()},
                           {"result_text", tfmt(std::string(result), name)}});
  }
  return Json{{"id", std::string(id)},
              {"title", std::string(title)},
              {"mode", std::string(kind)},
              {"text", std::string(text)},
              {"choices", std::move(choices)}};
}

}  // namespace

// The card is presented as a plain choice, while the root's kind is kept in current_kind and in
// the event's _v19_kind. That second mark goes on after the build because it is set on the event
// inside the finished result.
Json SpiritRootLines::_present_awakening_card(EventState& state, const RootAwakening& root, bool relay,
                                              const Json& skills) {
  Json event = root_awakening_card(root.card_id, root.kind, relay ? root.relay_title : root.first_title,
                                   relay ? root.relay_text : root.first_text, root.label,
                                   relay ? root.relay_result : root.first_result, skills);
  _s.current_kind = std::string(root.kind);
  Json result = _s._build_presentation(std::move(event), "choice", true, state);
  result["event"]["_v19_kind"] = std::string(root.kind);
  return result;
}

// The step is 0 before anything happens, 1 once the choice is armed and 2 when it is over. A first
// awakening takes two consultations, a silent observation and then the choice; a relay arms and
// shows the choice in one.
Json SpiritRootLines::_present_root_awakening(EventState& state, EventPool& pools, const RootAwakening& root) {
  const bool relay = root_relay(_s._game);
  if (_s._game.is_dao_initiated() && !relay) return EventScheduler::no_card();
  if (_s._game.get_talent_id() != root.talent || !_s._game.is_game_active()) return EventScheduler::no_card();
  Json& qi = state.qi_state;
  const std::string step_key(root.step_key);
  const std::int64_t step = json::get_int(qi, step_key);
  if (step >= 2) return EventScheduler::no_card();
  if (step == 0) {
    if (!relay) {
      Json observation = (pools.*root.observation)(state.played_ids);
      // With no observation to show, the step stays at 0 and nothing is armed, so a later
      // consultation starts over.
      if (observation.empty()) return EventScheduler::no_card();
      state.played_ids.add(json::get_string(observation, "id"));
      qi[step_key] = 1;
      (_s._game.skill_offers().*root.arm)();
      _s.current_kind = "silent";
      return _s._build_presentation(std::move(observation), "silent", true, state);
    }
    qi[step_key] = 1;
    (_s._game.skill_offers().*root.arm)();
  }
  // Showing the choice does not advance the step. The card can come again while skills are
  // pending, and an empty list, whether the choice was settled or the arming yielded nothing, ends
  // the awakening for good.
  const Json skills = (_s._game.skill_offers().*root.pending)();
  if (!skills.is_array() || skills.empty()) {
    qi[step_key] = 2;
    return EventScheduler::no_card();
  }
  return _present_awakening_card(state, root, relay, skills);
}

Json SpiritRootLines::_inj_xu_awaken(EventState& s, EventPool& p) {
  return _present_root_awakening(s, p, root_awakening_xu());
}
Json SpiritRootLines::_inj_tian_awaken(EventState& s, EventPool& p) {
  return _present_root_awakening(s, p, root_awakening_tian());
}

// The sword awakens by relay alone, so there is no observation step. Skills already pending are
// shown again without arming.
Json SpiritRootLines::_inj_sword_awaken(EventState& state, EventPool&) {
  Json& qi = state.qi_state;
  const std::int64_t step = json::get_int(qi, "sword_awaken_step");
  if (!root_relay(_s._game) || _s._game.get_talent_id() != "jianlinggen" || !_s._game.is_game_active() || step >= 2)
    return EventScheduler::no_card();
  Json skills = _s._game.skill_offers().get_pending_sword_awakening_skills();
  if (!skills.is_array() || skills.empty()) {
    // Arming is tried once. An empty list at step 1 means the armed choice is no longer pending,
    // and a refusal to arm means there is nothing to offer; both finish the awakening.
    if (step >= 1 || !_s._game.skill_offers().arm_sword_awakening_choice()) {
      qi["sword_awaken_step"] = 2;
      return EventScheduler::no_card();
    }
    qi["sword_awaken_step"] = 1;
    skills = _s._game.skill_offers().get_pending_sword_awakening_skills();
  }
  // The three null member pointers are fine for _present_awakening_card, which reads only the id,
  // kind and texts. Do not pass this record to _present_root_awakening, which calls through them.
  // Having one set of texts, it fills the relay and first fields alike.
  static const RootAwakening sword{"jianlinggen", "sword_awaken_step", nullptr, nullptr, nullptr,
                                   "event:v19.talent.sword.awaken.choice", "sword_awakening",
                                   SWORD_AWAKEN_TITLE, SWORD_AWAKEN_TITLE, SWORD_AWAKEN_LABEL,
                                   SWORD_AWAKEN_TEXT, SWORD_AWAKEN_TEXT, SWORD_AWAKEN_RESULT, SWORD_AWAKEN_RESULT};
  return _present_awakening_card(state, sword, true, skills);
}

// --- the xu arcs: one step per realm, both arcs on one spacing

Json SpiritRootLines::_inj_xu_arc(EventState& state, EventPool& pools) {
  if (!_s._game.has_tag("墟灵根")) return EventScheduler::no_card();
  Json& qi = state.qi_state;
  const int realm = _s._game.get_realm_index();
  // Takes the arcs in table order and presents the first that is ready; any check that fails moves
  // on to the other arc without ending the call.
  for (const auto& [arc, realms] : XU_ARC_REALMS) {
    const std::string step_key = tfmt("xu_arc_%s_step", std::string(arc));
    const std::int64_t step = json::get_int(qi, step_key);
    // The bound is tested before the step is used as an index. The realm must equal the one listed
    // for the step: being beyond it does not count, so an arc whose realm went by unshown stays on
    // that step.
    if (step >= 4 || realms[static_cast<std::size_t>(step)] != realm) continue;
    // A stop tag ends its own arc and leaves the other running.
    const std::string stop = pair_text(XU_ARC_STOP_TAGS, arc);
    if (!stop.empty() && _s._game.has_tag(stop)) continue;
    const std::int64_t clock = _flavor_clock(state);
    // Both arcs share this one key. Whichever reaches it first starts the wait, and the other,
    // later in the same loop, then finds a gap of 0 and waits as well. With the key at 30, neither
    // can fire before clock 34.
    if (!json::has(qi, "xu_arc_last_fire")) {
      qi["xu_arc_last_fire"] = clock;
      continue;
    }
    if (clock - json::get_int(qi, "xu_arc_last_fire") < XU_ARC_SPACING) continue;
    Json event = pools.pick_xu_arc(arc, state.played_ids);
    // An empty pick leaves the step and the clock untouched, so the arc can try again at the next
    // consultation.
    if (event.empty()) continue;
    state.played_ids.add(json::get_string(event, "id"));
    qi[step_key] = step + 1;
    qi["xu_arc_last_fire"] = clock;
    _s.current_kind = "choice";
    return _s._build_presentation(std::move(event), "choice", true, state);
  }
  return EventScheduler::no_card();
}

}  // namespace xianlu
