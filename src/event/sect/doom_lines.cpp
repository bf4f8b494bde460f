// The Dao companion's doom line in each upper realm (a tragedy, a trial or a
// joy, its cause drawn once and kept apart from the causes told below), and
// the remembrance cards of a companion lost for good.

#include <algorithm>

#include "core/random.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/sect_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Rolls at most one doom for the companion in each of realms 3, 4 and 5, and now and then a
// remembrance card once the companion is lost. _roll_doom_for draws a line, then a cause within
// it, joins them into an event id and arms the realm's chain slot if the pools hold that event.
// Causes stored by lower realms are read back so that a later tragedy or trial avoids them and
// their kin. Both paths leave an armed slot alone and mark what they arm in played_ids.
constexpr std::string_view COMPANION_TAG = "道侣同修";
constexpr std::string_view COMPANION_LOST_TAG = "永失道侣";

std::vector<std::string> doom_joy_defaults(std::string_view realm_key) {
  if (realm_key == "gc") return {"pill", "lifespan", "fortune"};
  if (realm_key == "ys") return {"cultivation", "pill", "calming"};
  if (realm_key == "st") return {"relic", "combat", "dao"};
  return {};
}

std::vector<std::string> doom_haunt_defaults(std::string_view realm_key) {
  if (realm_key == "gc") return {"bully", "court"};
  if (realm_key == "ys") return {"vein", "court"};
  if (realm_key == "st") return {"grudge"};
  return {};
}

// Causes told as one story: a realm after the one that told it avoids its kin.
std::vector<std::string> doom_cause_kin(std::string_view cause) {
  // Kinship must be written both ways, since the lookup goes from the told cause to its kin.
  if (cause == "lifespan") return {"illness"};
  if (cause == "illness") return {"lifespan"};
  if (cause == "battle") return {"bottleneck"};
  if (cause == "bottleneck") return {"battle"};
  return {};
}

template <std::size_t N>
std::vector<std::string> doom_list(const std::array<std::string_view, N>& items) {
  return {items.begin(), items.end()};
}

}  // namespace

// Weighted draw among the candidates not yet used. A candidate without a numeric weight counts as
// 1, so an empty weights object makes the draw even. No candidates gives an empty string.
std::string SectLines::_pick_doom_cause(const std::vector<std::string>& candidates, const Json& weights,
                                        const std::vector<std::string>& used) {
  std::vector<std::string> left;
  for (const std::string& c : candidates)
    if (std::find(used.begin(), used.end(), c) == used.end()) left.push_back(c);
  // When every candidate has been used, a repeat is allowed so that a cause is still found.
  if (left.empty()) left = candidates;
  if (left.empty()) return "";
  std::vector<double> w;
  double total = 0.0;
  for (const std::string& c : left) {
    const Json* v = weights.is_object() ? json::find(weights, c) : nullptr;
    const double x = v && json::is_number(*v) ? json::to_real(*v) : 1.0;
    w.push_back(x);
    total += x;
  }
  Rng& rng = global_rng();
  if (total <= 0.0) return left[rng.below(static_cast<std::uint32_t>(left.size()))];
  // With weights 2, 1 and 1 and a draw of 0.6, r starts at 2.4, falls to 0.4 after the first and
  // to -0.6 after the second, which is picked.
  double r = rng.real() * total;
  for (std::size_t i = 0; i < left.size(); ++i) {
    r -= w[i];
    if (r <= 0.0) return left[i];
  }
  // Reached when rounding leaves a sliver of r after the last weight.
  return left.back();
}

// Lists the causes stored by the realms below: none for gc, one at most for ys, two at most for
// st.
std::vector<std::string> SectLines::_prior_doom_causes(const EventState& state, std::string_view realm_key) {
  std::vector<const Json*> lower;
  if (realm_key == "ys") lower = {&state.gc_state};
  if (realm_key == "st") lower = {&state.gc_state, &state.ys_state};
  std::vector<std::string> out;
  for (const Json* realm : lower) {
    const std::string cause = json::get_string(*realm, "doom_cause");
    if (!cause.empty()) out.push_back(cause);
  }
  return out;
}

// Adds each cause's kin without duplicates: lifespan and battle become lifespan, illness, battle,
// bottleneck.
std::vector<std::string> SectLines::_expand_doom_families(const std::vector<std::string>& prior) {
  std::vector<std::string> out;
  auto add = [&out](const std::string& c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  for (const std::string& c : prior) {
    add(c);
    for (const std::string& kin : doom_cause_kin(c)) add(kin);
  }
  return out;
}

// Returns a copy of the event, or an empty object if no pool has the id.
Json SectLines::_find_doom_event(const EventPool& pools, std::string_view event_id) {
  for (const char* name : {"gc_doom", "ys_doom", "st_doom", "spouse_echo"})
    for (const Json& e : pools.pool(name))
      if (json::get_text(e, "id") == event_id) return e;
  return Json::object();
}

void SectLines::_roll_doom_for(EventState& state, EventPool& pools, std::string_view realm_key, int realm) {
  Json& realm_state = *state.realm_state(realm);
  ChainSlot& slot = state.chain(realm);
  // These two checks come before doom_done is set, so a realm with no companion yet, a busy slot
  // or fewer than two turns can still roll later.
  if (json::get_bool(realm_state, "doom_done") || !_s._game.has_tag(COMPANION_TAG)) return;
  if (slot.armed() || state.realm_turn_count < 2) return;
  realm_state["doom_done"] = true;
  const NumericModel::SpouseDoomParams params = NumericModel::get_spouse_doom_params();
  const std::string line = _pick_doom_cause(doom_list(DOOM_LINES), params.line_weights);
  realm_state["spouse_line"] = line;
  const std::vector<std::string> avoid = _expand_doom_families(_prior_doom_causes(state, realm_key));
  std::string cause;
  std::string id_tail;
  const std::string head = "event:v19." + std::string(realm_key) + ".doom.";
  // A trial opens on its overture where it has one.
  auto trial_id = [&](const std::string& tail) {
    const std::string id = head + tail;
    // For a gc haunt by bully this tries event:v19.gc.doom.haunt.bully.overture and falls back to
    // the same id ending in .crisis.
    return id + (_find_doom_event(pools, id + ".overture").empty() ? ".crisis" : ".overture");
  };
  if (line == "tragedy") {
    cause = _pick_doom_cause(doom_list(TRAGEDY_CAUSES), params.tragedy_cause_weights, avoid);
    id_tail = cause;
  } else if (line == "trial") {
    cause = _pick_doom_cause(doom_list(TRIAL_CAUSES), params.trial_cause_weights, avoid);
    id_tail = cause;
    if (cause == "haunt") {
      std::vector<std::string> subs = doom_haunt_defaults(realm_key);
      // A haunt in the character's own sect (its court trying the companion) passes over a life on no sect's roll.
      if (!EventScheduler::sect_truth(state))
        std::erase_if(subs, [&](const std::string& sub) {
          return json::get_bool(_find_doom_event(pools, trial_id("haunt." + sub)), "sect_only");
        });
      const std::string sub = _pick_doom_cause(subs, Json::object());
      // The sub is kept apart, so doom_cause stays plain "haunt" and a later realm avoids haunts
      // of every kind.
      realm_state["doom_sub"] = sub;
      id_tail += "." + sub;
    }
  } else {
    // The realm's joy weights supply both the flavours and their odds; without them the defaults
    // are drawn evenly. Joys do not consult the avoid list.
    const Json& joy = json::object_ref(params.joy_weights, realm_key);
    std::vector<std::string> flavours;
    if (joy.is_object() && !joy.empty())
      for (auto it = joy.begin(); it != joy.end(); ++it) flavours.push_back(it.key());
    const std::string flavour =
        flavours.empty() ? _pick_doom_cause(doom_joy_defaults(realm_key), Json::object()) : _pick_doom_cause(flavours, joy);
    // The prefix keeps joys apart from other causes: a stored joy.lifespan does not bar lifespan
    // later.
    cause = "joy." + flavour;
    id_tail = cause;
  }
  realm_state["doom_cause"] = cause;
  const std::string id = line == "trial" ? trial_id(id_tail) : head + id_tail;
  // The slot is armed only for an event that exists; doom_done is already set, so no second roll
  // follows in this realm.
  if (_find_doom_event(pools, id).empty()) return;
  slot.set_event(id);
  state.played_ids.add(id);
}

void SectLines::_roll_gc_doom(EventState& state, EventPool& pools) {
  _roll_doom_for(state, pools, "gc", 3);
}
void SectLines::_roll_ys_doom(EventState& state, EventPool& pools) {
  _roll_doom_for(state, pools, "ys", 4);
}
void SectLines::_roll_st_doom(EventState& state, EventPool& pools) {
  _roll_doom_for(state, pools, "st", 5);
}

// Counts calls up to a drawn threshold, then takes one chance at a card not yet played.
void SectLines::_maybe_present_spouse_echo(EventState& state, EventPool& pools, int realm) {
  Json& fd = state.fd_state;
  ChainSlot& slot = state.chain(realm);
  if (!_s._game.has_tag(COMPANION_LOST_TAG)) return;
  if (static_cast<int>(json::ensure_array(fd, "spouse_echo_used").size()) >= SPOUSE_ECHO_MAX) return;
  // Returns before the counter moves, so calls made while the slot is taken do not count.
  if (slot.armed()) return;
  Rng& rng = global_rng();
  // Draws 3, 4 or 5; zero means no wait is running.
  if (json::get_int(fd, "echo_threshold") <= 0) fd["echo_threshold"] = 3 + static_cast<std::int64_t>(rng.below(3));
  fd["echo_counter"] = json::get_int(fd, "echo_counter") + 1;
  if (json::get_int(fd, "echo_counter") < json::get_int(fd, "echo_threshold")) return;
  // Reset before the chance roll, so a failed roll or an empty pool starts a whole new wait.
  fd["echo_counter"] = 0;
  fd["echo_threshold"] = 0;
  if (!rng.chance(SPOUSE_ECHO_CHANCE)) return;
  std::vector<const Json*> open;
  // A memory of days shared needs the days: a card's tag gate says which it leans on.
  const std::vector<std::string> held = _s._game.get_tags();
  for (const Json& e : pools.pool("spouse_echo"))
    if (!state.played_ids.has(json::get_text(e, "id")) && EventPool::matches_requires_tags(e, held)) open.push_back(&e);
  if (open.empty()) return;
  const std::string id = json::get_string(*open[rng.below(static_cast<std::uint32_t>(open.size()))], "id");
  slot.set_event(id);
  state.played_ids.add(id);
  // Looked up again: the writes above may have moved the record's entries.
  json::ensure_array(fd, "spouse_echo_used").push_back(id);
}

}  // namespace xianlu
