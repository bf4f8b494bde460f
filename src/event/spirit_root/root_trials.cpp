// The trials of the dual, mutant and sword roots, as members of
// EventScheduler: each window shows one trial at most, once the character
// is inside its realms and past 0.35 of its first realm's threshold.

#include <array>
#include <string>

#include "core/lookup.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/scheduler/event_scheduler.h"
#include "event/spirit_root/spirit_root_lines.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Applied to the threshold of a window's gate realm, which in the retry and wider windows can be
// lower than the character's current realm.
constexpr double ROOT_TRIAL_GATE_RATIO = 0.35;

// Maps the element's character to the key the trial pool is asked for. An element outside these
// three leaves a mutant root without a trial.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> MUTANT_ELEMENT_KEYS = {{
    {"冰", "ice"}, {"雷", "thunder"}, {"风", "wind"}}};

// One row per window. The marker is the qi_state flag that closes it for good, and the views point
// at string literals, so they stay valid for the whole run.
struct RootTrialWindow {
  int realm_min, realm_max;
  std::string_view marker;
  std::string_view pool;
  std::string_view needs_tag;  // "" when the window needs none
};

// Neighbouring windows overlap by one realm, so row order matters: at realm 2 the mut_qi window is
// tried first, and mut_fd gets its turn only if that one is closed, gated or draws nothing.
constexpr std::array<RootTrialWindow, 3> MUTANT_TRIAL_WINDOWS = {{
    {1, 2, "mutant_trial_qi_done", "mut_qi", ""},
    {2, 3, "mutant_trial_fd_done", "mut_fd", ""},
    {3, 4, "mutant_trial_gc_done", "mut_gc", ""}}};

constexpr std::array<RootTrialWindow, 2> SWORD_TRIAL_WINDOWS = {{
    {1, 1, "sword_trial_qi_done", "sword_qi", ""},
    {2, 2, "sword_trial_fd_done", "sword_fd", "叩问剑心"}}};

// The first tag of the line the character holds, or "".
std::string dual_line_held_tag(const GameState& game, const Json& line) {
  // Tag order in the line decides: a character holding both tags gets the trial of the first one
  // listed.
  for (const Json& t : json::array_ref(line, "tags"))
    if (t.is_string() && game.has_tag(t.get_ref<const std::string&>())) return t.get<std::string>();
  return "";
}

}  // namespace

bool SpiritRootLines::_root_trial_gate_open(int first_realm) const {
  const std::int64_t threshold = transition_threshold(first_realm, _s._game.is_dao_initiated());
  // Without this, a zero threshold would make the comparison below 0 >= 0 and open the gate at
  // once.
  if (threshold <= 0) return false;
  // The cast drops the fraction, so a threshold of 101 gives 35.35 and the gate opens at 35
  // cultivation.
  return _s._game.get_stat("cultivation") >= static_cast<std::int64_t>(ROOT_TRIAL_GATE_RATIO * threshold);
}

Json SpiritRootLines::_present_root_trial(EventState& state, const Json& event, std::string_view marker) {
  // Set only after a card has been drawn, and before it is shown, so the state handed on already
  // has this window closed.
  state.qi_state[std::string(marker)] = true;
  return _s._show_own_mode(event, "choice", state);
}

// --- dual hint

Json SpiritRootLines::_inj_dual_ke_hint(EventState& s, EventPool& p) { return _maybe_present_dual_ke_hint(s, p); }

Json SpiritRootLines::_maybe_present_dual_ke_hint(EventState& state, EventPool& pools) {
  if (!json::get_bool(_s._game.character(), "dual_ke_hint_pending")) return EventScheduler::no_card();
  // Picked before the pending hint is consumed: when the pool has nothing to give, the hint stays
  // pending for a later call.
  Json hint = pools.pick_dual_ke_hint();
  if (hint.empty()) return EventScheduler::no_card();
  if (!_s._game.consume_dual_ke_hint()) return EventScheduler::no_card();
  // The id has to be read here, because hint is moved away in the return below.
  state.played_ids.add(json::get_string(hint, "id"));
  _s.current_kind = "silent";
  return _s._build_presentation(std::move(hint), "silent", true, state);
}

// --- dual trial

const Json& SpiritRootLines::_dual_trial_lines(const EventState&) {
  // The late windows (3 and 5) retry a pool whose own window never drew;
  // their gate is the threshold of the window they retry.
  static const Json lines = Json::array({
      Json{{"realm", 2}, {"realm_max", 3}, {"gate_realm", 2}, {"tags", {"坎离相谐", "寒锋归匣"}},
           {"marker", "dual_trial_ke_fd_done"}, {"pool", "ke_fd"}},
      Json{{"realm", 1}, {"gate_realm", 1}, {"tags", {"水火不容", "霜锋伐翠"}},
           {"marker", "dual_trial_ke_qi_done"}, {"pool", "ke_qi"}},
      Json{{"realm", 2}, {"gate_realm", 1}, {"tags", {"水火不容", "霜锋伐翠"}},
           {"marker", "dual_trial_ke_qi_retry_used"}, {"pool", "ke_qi"}, {"requires_unset", "dual_trial_ke_qi_done"},
           {"blocked_by_attempts", true}},
      Json{{"realm", 2}, {"gate_realm", 2}, {"tags", {"薪火不绝", "肃金降润"}},
           {"marker", "dual_trial_sheng_done"}, {"pool", "sheng"}},
      Json{{"realm", 3}, {"gate_realm", 2}, {"tags", {"薪火不绝", "肃金降润"}},
           {"marker", "dual_trial_sheng_retry_used"}, {"pool", "sheng"}, {"requires_unset", "dual_trial_sheng_done"}},
  });
  return lines;
}

// Tells whether a line is spent, whatever the realm or tags: its attempts are used up, the window
// it retries has already drawn, or its own marker is set.
bool SpiritRootLines::_dual_trial_line_blocked(const EventState& state, const Json& line) {
  const Json& qi = state.qi_state;
  if (json::get_bool(line, "blocked_by_attempts") &&
      json::get_int(qi, "dual_trial_ke_attempts") >= DUAL_TRIAL_MAX_ATTEMPTS)
    return true;
  const std::string_view unset = json::get_text(line, "requires_unset");
  if (!unset.empty() && json::get_bool(qi, unset)) return true;
  return json::get_bool(qi, json::get_text(line, "marker"));
}

Json SpiritRootLines::_draw_dual_trial_line(EventState& state, EventPool& pools, const Json& line) {
  const int realm = _s._game.get_realm_index();
  const int lo = static_cast<int>(json::get_int(line, "realm"));
  // A line without realm_max covers a single realm; only ke_fd spans two, 2 and 3.
  const int hi = static_cast<int>(json::get_int(line, "realm_max", lo));
  if (realm < lo || realm > hi || _dual_trial_line_blocked(state, line)) return Json::object();
  const std::string tag = dual_line_held_tag(_s._game, line);
  if (tag.empty() || !_root_trial_gate_open(static_cast<int>(json::get_int(line, "gate_realm", lo))))
    return Json::object();
  // An empty pick changes no marker, so the same window can be tried again on a later call.
  return pools.pick_dual_trial(json::get_string(line, "pool"), tag, state.played_ids);
}

Json SpiritRootLines::_inj_dual_trial(EventState& s, EventPool& p) { return _maybe_present_dual_trial(s, p); }

Json SpiritRootLines::_maybe_present_dual_trial(EventState& state, EventPool& pools) {
  if (_s._game.get_talent_id() != "shuanglinggen") return EventScheduler::no_card();
  // The first line that yields a card wins. At realm 2 with only 水火不容 held, ke_fd finds no tag,
  // the first ke_qi line is out of its realm, and the ke_qi retry draws if dual_trial_ke_qi_done
  // is unset and the gate is open.
  for (const Json& line : _dual_trial_lines(state)) {
    if (_dual_trial_line_blocked(state, line)) continue;
    Json event = _draw_dual_trial_line(state, pools, line);
    if (event.empty()) continue;
    // Both ke_qi lines share this counter, though only the retry line is blocked by it.
    if (json::get_text(line, "pool") == "ke_qi")
      state.qi_state["dual_trial_ke_attempts"] = json::get_int(state.qi_state, "dual_trial_ke_attempts") + 1;
    return _present_root_trial(state, event, json::get_string(line, "marker"));
  }
  return EventScheduler::no_card();
}

// --- mutant and sword trials

Json SpiritRootLines::_inj_mutant_trial(EventState& s, EventPool& p) { return _maybe_present_mutant_trial(s, p); }

Json SpiritRootLines::_maybe_present_mutant_trial(EventState& state, EventPool& pools) {
  if (_s._game.get_talent_id() != "yilinggen") return EventScheduler::no_card();
  const std::vector<std::string> elements = _s._game.get_talent_root_elements();
  // Must come before front(), which is undefined on an empty vector.
  if (elements.empty()) return EventScheduler::no_card();
  // Only the first root element chooses the trial; further ones are ignored.
  const std::string element = pair_text(MUTANT_ELEMENT_KEYS, elements.front());
  if (element.empty()) return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  for (const RootTrialWindow& w : MUTANT_TRIAL_WINDOWS) {
    if (realm < w.realm_min || realm > w.realm_max || json::get_bool(state.qi_state, std::string(w.marker)) ||
        !_root_trial_gate_open(w.realm_min))
      continue;
    Json event = pools.pick_mutant_trial(w.pool, element, state.played_ids);
    // An empty draw leaves the marker unset and lets the loop go on to the next window, which may
    // cover the same realm.
    if (!event.empty()) return _present_root_trial(state, event, w.marker);
  }
  return EventScheduler::no_card();
}

Json SpiritRootLines::_inj_sword_trial(EventState& s, EventPool& p) { return _maybe_present_sword_trial(s, p); }

Json SpiritRootLines::_maybe_present_sword_trial(EventState& state, EventPool& pools) {
  if (_s._game.get_talent_id() != "jianlinggen") return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  for (const RootTrialWindow& w : SWORD_TRIAL_WINDOWS) {
    // Both sword rows span one realm, so comparing with realm_min is enough. The second also needs
    // the tag 叩问剑心; without it the window is passed over but stays open.
    if (realm != w.realm_min || (!w.needs_tag.empty() && !_s._game.has_tag(w.needs_tag)) ||
        json::get_bool(state.qi_state, std::string(w.marker)) || !_root_trial_gate_open(w.realm_min))
      continue;
    Json event = pools.pick_sword_trial(w.pool, state.played_ids, _s.sect_truth(state));
    if (!event.empty()) return _present_root_trial(state, event, w.marker);
  }
  return EventScheduler::no_card();
}

}  // namespace xianlu
