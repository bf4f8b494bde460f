// What every origin's beats share: the realm dictionaries and keys, the
// minimum turn and spacing clocks, the beat presenter, variant families with
// their cross-life skin memory and the per-run hash order; and the two rows
// that serve every origin, the tag follow-ups and the companion echo.

#include <algorithm>

#include "core/format.h"
#include "core/hash.h"
#include "core/lookup.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"

namespace xianlu {

// Builds what an origin beat needs to deal a card, and deals two kinds of card itself, from tags
// and from companions. A beat turns a pool name into a finder, walks a family of event ids with
// it, drops members already played or shut by the draw's gates, rolls among the rest and presents
// the winner. Played ids and the turn clocks in the realm dictionaries live in the event state,
// while the memory of the last skin lives in the game's meta counters. The two injectors here
// write their marks only once a card has passed its gates, so a turn that yields nothing costs
// nothing.
const std::array<EventScheduler::TagFollowupRow, 36>& OriginBeats::TAG_FOLLOWUP_TABLE() {
  // A row gives tag, event id, lowest and highest realm, pool and card kind. Order is priority,
  // because the injector deals the first row that fits: at realm 3 "魔气侵体" brings the pill trap
  // first, and the blood trap only once the pill card is played, absent or shut by its gates.
  static const std::array<TagFollowupRow, 36> table = {{
      {"心生魔种", "event:v19.demon.fd.stage2", 2, 2, "fd", "demon_seed"},
      {"魔染道基", "event:v19.demon.fd.stage3", 2, 2, "fd", "demon_seed"},
      {"魔气侵体", "event:v19.demon.fd.trap.blood", 2, 2, "fd", "demon_collect"},
      {"心生魔种", "event:v19.demon.gc.stage2", 3, 3, "gc", "demon_seed"},
      {"魔染道基", "event:v19.demon.gc.stage3", 3, 3, "gc", "demon_seed"},
      {"魔气侵体", "event:v19.demon.gc.trap.pill", 3, 3, "gc", "demon_collect"},
      {"魔气侵体", "event:v19.demon.gc.trap.blood", 3, 3, "gc", "demon_collect"},
      {"捷径功法", "event:v19.qi.shortcut.backlash", 1, 2, "qi", "shortcut"},
      {"雪狐", "event:v19.fd.beast_evolve.01", 2, 2, "fd", "beast_evolve"},
      {"灵鹤", "event:v19.fd.beast_evolve.02", 2, 2, "fd", "beast_evolve"},
      {"纹蛋幼兽", "event:v19.fd.beast_evolve.03", 2, 2, "fd", "beast_evolve"},
      {"萤光虫", "event:v19.fd.beast_evolve.04", 2, 2, "fd", "beast_evolve"},
      {"玄龟", "event:v19.gc.beast_evolve.01", 3, 3, "gc", "beast_evolve"},
      {"赤目灵猿", "event:v19.gc.beast_evolve.02", 3, 3, "gc", "beast_evolve"},
      {"通灵玉龟", "event:v19.gc.beast_evolve.03", 3, 3, "gc", "beast_evolve"},
      {"墨蛟", "event:v19.ys.beast_evolve.01", 4, 4, "ys", "beast_evolve"},
      {"青鸾", "event:v19.ys.beast_evolve.02", 4, 4, "ys", "beast_evolve"},
      {"衔环小兽", "event:v19.ys.beast_evolve.03", 4, 4, "ys", "beast_evolve"},
      {"玉角灵犀", "event:v19.ys.beast_evolve.04", 4, 4, "ys", "beast_evolve"},
      {"玄冥老龟", "event:v19.st.beast_evolve.01", 5, 5, "st", "beast_evolve"},
      {"真龙残魂", "event:v19.st.beast_evolve.02", 5, 5, "st", "beast_evolve"},
      {"九尾天狐", "event:v19.st.beast_evolve.03", 5, 5, "st", "beast_evolve"},
      {"衔果之约", "event:v19.fd.beast_bond.01", 2, 2, "fd", "beast_bond"},
      {"白絮之赠", "event:v19.fd.beast_bond.02", 2, 2, "fd", "beast_bond"},
      {"不夺之诺", "event:v19.fd.beast_bond.03", 2, 2, "fd", "beast_bond"},
      {"还羽之礼", "event:v19.gc.beast_bond.01", 3, 3, "gc", "beast_bond"},
      {"听雨之信", "event:v19.gc.beast_bond.02", 3, 3, "gc", "beast_bond"},
      {"一跃之契", "event:v19.gc.beast_bond.03", 3, 3, "gc", "beast_bond"},
      {"墨臂灵猴", "event:v19.gc.beast_evolve.04", 3, 3, "gc", "beast_evolve"},
      {"引径灵鹿", "event:v19.gc.beast_evolve.05", 3, 3, "gc", "beast_evolve"},
      {"衔珠玄蛇", "event:v19.gc.beast_evolve.06", 3, 3, "gc", "beast_evolve"},
      {"御风灵蜥", "event:v19.ys.beast_evolve.05", 4, 4, "ys", "beast_evolve"},
      {"听雨灵蟹", "event:v19.ys.beast_evolve.06", 4, 4, "ys", "beast_evolve"},
      {"赤鳞灵鲤", "event:v19.ys.beast_evolve.07", 4, 4, "ys", "beast_evolve"},
      {"追杀在身", "event:v19.fd.pursuit.hunters_at_the_ferry", 2, 2, "fd", "pursuit"},
      {"借愿续命", "event:v19.gc.incense.shrine_incense_due", 3, 3, "gc", "incense_debt"},
  }};
  return table;
}

// Pairs each pool name with a member function of the pool, so a row can name its pool as plain
// text. The finder keeps a reference to `pools` and must not outlive it.
OriginBeats::BeatFinder OriginBeats::beat_finder(const EventPool& pools, std::string_view pool) {
  using Lookup = const Json* (EventPool::*)(std::string_view) const;
  static constexpr std::array<std::pair<std::string_view, Lookup>, 7> finders = {{
      {"qi", &EventPool::qi_event},
      {"fd", &EventPool::fd_event},
      {"gc", &EventPool::gc_event},
      {"ys", &EventPool::ys_event},
      {"st", &EventPool::st_event},
      {"herb", &EventPool::herb_event},
      {"incense", &EventPool::incense_event},
  }};
  // An unknown pool name still gives a callable finder, one that finds nothing, so callers test
  // the event and never the finder.
  const Lookup lookup = pair_value(finders, pool, Lookup{nullptr});
  if (!lookup) return [](std::string_view) -> const Json* { return nullptr; };
  return [&pools, lookup](std::string_view id) { return (pools.*lookup)(id); };
}

// The pointer leads into the live state: clocks and flags written through it are the stored ones.
// Callers test for null before their first read.
Json* OriginBeats::_herb_realm_state_for(EventState& state, int realm) {
  return realm >= 0 && realm <= 5 ? state.realm_state(realm) : nullptr;
}

// The key goes into event ids, as in "event:v19.%s.exile.market", so a caller bounds the realm to
// 0 to 3 before spelling one.
std::string OriginBeats::realm_key_of(int realm) {
  return realm >= 0 && realm <= 3 ? std::string(ORIGIN_BEAT_REALM_KEYS[static_cast<std::size_t>(realm)]) : "";
}

// Gives 2 for realms above mortal, and 2 or 3 for a mortal. The first mortal call writes the draw
// into the state, even when the beat that asked then deals nothing.
std::int64_t OriginBeats::_origin_beat_min_turn(EventState& state, int realm) {
  if (realm != 0) return 2;
  // Drawn once per run, so a mortal's beats start at the same turn all realm long.
  if (!json::has(state.mortal_state, "beat_start_offset"))
    state.mortal_state["beat_start_offset"] = TextVariantRng::roll_index(2);
  return 2 + json::get_int(state.mortal_state, "beat_start_offset");
}

// With a clock at 6 and a spacing of 4, turn 9 is held back and turn 10 passes.
bool OriginBeats::_origin_beat_spaced(const Json& realm_state, std::string_view clock_key, std::int64_t turn,
                                         std::int64_t spacing) {
  const Json* clock = json::find(realm_state, clock_key);
  // An absent clock counts as spacing + 1 turns before turn 0: with a spacing of 4 it reads -5, so
  // turn 0 is already 5 turns past it.
  const std::int64_t last = clock ? json::to_int(*clock) : -(spacing + 1);
  return turn - last >= spacing;
}

// The result lies in 0 to count - 1. The salt is only tested here, not mixed in, so a caller that
// wants an order of its own for each run must put the salt into the key text.
std::int64_t OriginBeats::_origin_beat_hash_index(std::string_view key_text, std::int64_t count) const {
  // Also keeps an empty list from reaching the modulo as a zero divisor.
  if (count < 2 || _s._game.get_run_name_salt() == 0) return 0;
  return static_cast<std::int64_t>(stable_hash(key_text) % static_cast<std::uint32_t>(count));
}

// Steps through each list in a circle from its hashed start: with three tellings and start 2,
// showings 0, 1, 2 and 3 take entries 2, 0, 1 and 2. `showing` must not be negative, or the index
// would fall outside the list.
Json OriginBeats::_told_for_showing(const Json& event, std::int64_t showing) const {
  const std::string id = json::get_string(event, "id");
  const auto pick = [&](const Json& list, std::string_view part) -> const Json& {
    const auto n = static_cast<std::int64_t>(list.size());
    // The part name is in the key, so the card's text and each option's results start at places of
    // their own instead of moving in step. The list must not be empty, which both callers ensure
    // through `non_empty_array`.
    const std::int64_t start = _origin_beat_hash_index(
        tfmt("told|%s|%s|%d", id, std::string(part), static_cast<std::int64_t>(_s._game.get_run_name_salt())), n);
    return list[static_cast<std::size_t>((start + showing) % n)];
  };
  // The pool's record is shared by later showings, so the choice is written into a copy.
  Json out = event;
  if (const Json* tellings = json::non_empty_array(event, "text_variants")) {
    out["text"] = json::loose_text(pick(*tellings, "text"));
    out.erase("text_variants");
  }
  if (auto choices = out.find("choices"); choices != out.end() && choices->is_array()) {
    for (Json& option : *choices) {
      const Json* results = json::non_empty_array(option, "result_texts");
      if (!results) continue;
      // Held as a string of its own, since the list it came from is erased from the option just
      // below.
      const std::string chosen = json::loose_text(pick(*results, json::get_text(option, "id")));
      option["result_text"] = chosen;
      option.erase("result_texts");
    }
  }
  return out;
}

Json OriginBeats::_present_herb_event(const Json& event, EventState& state, std::string_view mech_kind) {
  const std::string own_mode = json::get_string(event, "mode");
  const std::string mode = own_mode.empty() ? "choice" : own_mode;
  // The scheduler's kind is the event's mode, "choice" when the record names none; `mech_kind`
  // never reaches it.
  _s.current_kind = mode;
  Json answer = _s._build_presentation(event, mode, true, state);
  // The kind goes on the card only: the combat scale follows the event record.
  answer["event"]["_v19_kind"] = std::string(mech_kind);
  return answer;
}

// --- variant families

namespace {

// Member n of a variant family: the base id, then its skins "%s.v2" on.
// A family member's id: the base id, then "<base>.v2", "<base>.v3"... spelled
// into `spelled`, which the caller keeps across the members.
std::string_view beat_member_id(std::string_view base_id, int n, std::string& spelled) {
  // There is no ".v1": the first member is the bare base id. For later members the view points
  // into `spelled` and holds only until the next spelling.
  if (n == 1) return base_id;
  spelled.assign(base_id);
  spelled += ".v";
  spelled += std::to_string(n);
  return spelled;
}

}  // namespace

Json OriginBeats::_beat_family_candidates(std::string_view base_id, const BeatFinder& finder) {
  Json family = Json::array();
  std::string spelled;
  for (int n = 1; n <= BEAT_VARIANT_FAMILY_MAX; ++n) {
    const Json* member = finder(beat_member_id(base_id, n, spelled));
    // The first gap ends the family, so a ".v3" without a ".v2" is never reached.
    if (!member) break;
    family.push_back(*member);
  }
  return family;
}

// Goes by spelling alone and asks no pool. The shared opening is not enough: "a.b2" opens with
// "a.b" but is none of its skins.
bool OriginBeats::is_beat_family_member(std::string_view id, std::string_view base_id) {
  // Every member opens with the base id: any other id is no member, and no skin is spelled for it.
  if (!id.starts_with(base_id)) return false;
  std::string spelled;
  for (int n = 1; n <= BEAT_VARIANT_FAMILY_MAX; ++n)
    if (text::same_text(id, beat_member_id(base_id, n, spelled))) return true;
  return false;
}

// Applies no gate, so a caller that needs the draw's limits uses `_pick_open_beat` or checks them
// itself. The result is a copy the caller may edit.
Json OriginBeats::_pick_beat_variant(std::string_view base_id, const BeatFinder& finder,
                                        const PlayedIds& played_ids, bool allow_partial_replay) {
  const Json* pick = _pick_beat(base_id, finder, played_ids, allow_partial_replay);
  return pick ? *pick : Json::object();
}

// Origin, sect tier, sect standing and the echo cap are copied when the gate is made, while played
// ids and the pools are read by reference at each ask. A gate kept too long therefore mixes old
// and new facts, and it must not outlive the state or the pools.
OriginBeats::BeatGate OriginBeats::drawable_gate(const EventState& state, const EventPool& pools,
                                                 bool played_once) const {
  // Static because the returned gate refers to it after this call has ended.
  static const PlayedIds none_played;
  const PlayedIds& played = played_once ? state.played_ids : none_played;
  const std::string origin = _s._game.get_origin_id();
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  const bool joined = EventScheduler::sect_truth(state);
  const bool echo_spent = state.name_echo_count >= EventScheduler::NAME_ECHO_CAP;
  return [&played, &pools, origin, tier, joined, echo_spent](const Json& member) {
    EventPool::DrawList kept;
    // Runs the member alone through the pool's own draw filter, so beats and ordinary draws follow
    // the same rules; it is open when it survives.
    pools.append_drawable(EventList{&member}, played, origin, tier, joined, echo_spent, kept);
    return !kept.events.empty();
  };
}

const Json* OriginBeats::_pick_open_beat(std::string_view base_id, const BeatFinder& finder, EventState& state,
                                         const EventPool& pools, bool allow_partial_replay) {
  // Built only if an unplayed member turns up, so a spent family costs no gate.
  LazyGate open(*this, state, pools);
  return _pick_beat(base_id, finder, state.played_ids, allow_partial_replay,
                    [&open](const Json& member) { return open(member); });
}

// Collects the unplayed members, gates them, sets aside the last position rolled when enough
// remain, then rolls. With partial replay a played member is skipped and the others stay in play;
// without it one played member ends the pick. Marking the winner as played is left to the caller.
const Json* OriginBeats::_pick_beat(std::string_view base_id, const BeatFinder& finder,
                                       const PlayedIds& played_ids, bool allow_partial_replay, const BeatGate& open) {
  // A strict family gives one card: once any skin was shown it is spent. Its
  // first card answers without a look-up (found or not, nothing is given), a
  // later one as soon as it is found.
  if (!allow_partial_replay && played_ids.has(base_id)) return nullptr;
  // One buffer per thread, reused to save allocations; each view is used up before the next member
  // is spelled.
  static thread_local std::string spelled;
  std::array<const Json*, BEAT_VARIANT_FAMILY_MAX> fresh{};
  std::size_t found = 0;
  for (int n = 1; n <= BEAT_VARIANT_FAMILY_MAX; ++n) {
    const Json* member = finder(beat_member_id(base_id, n, spelled));
    if (!member) break;
    if (!played_ids.has(json::get_text(*member, "id")))
      fresh[found++] = member;
    else if (!allow_partial_replay)
      return nullptr;
  }
  // Gated only once the family is known unspent: a gate costs a draw's filter,
  // and a strict family with a skin shown answers nothing whatever it says.
  std::vector<const Json*> candidates;
  candidates.reserve(found);
  for (std::size_t i = 0; i < found; ++i)
    if (!open || open(*fresh[i])) candidates.push_back(fresh[i]);
  if (candidates.empty()) return nullptr;

  int removed = -1;
  // The memory is a position counted from 1 in the candidate list, with 0 for none. It is used
  // only with three or more candidates, so at least two are left to roll between, and a position
  // beyond the list is ignored.
  if (candidates.size() >= 3) {
    const std::int64_t memory = _s._game.get_meta_counter(std::string(BEAT_SKIN_COUNTER_PREFIX) + std::string(base_id));
    if (memory >= 1 && memory <= static_cast<std::int64_t>(candidates.size())) {
      removed = static_cast<int>(memory - 1);
      candidates.erase(candidates.begin() + removed);
    }
  }
  // Nothing was rolled, so the memory stays as it was.
  if (candidates.size() == 1) return candidates.front();
  const int i = TextVariantRng::roll_index(static_cast<int>(candidates.size()));
  // Turns the rolled index back into a position in the list before the removal. With four
  // candidates and memory 2, index 1 is taken out: a roll of 1 gives the third candidate and
  // records 3, a roll of 0 gives the first and records 1.
  const int position = removed >= 0 && removed <= i ? i + 1 : i;
  _record_beat_skin_last(base_id, position + 1);
  return candidates[static_cast<std::size_t>(i)];
}

void OriginBeats::_record_beat_skin_last(std::string_view base_id, std::int64_t idx_plus_one) {
  const std::string name = std::string(BEAT_SKIN_COUNTER_PREFIX) + std::string(base_id);
  const std::int64_t stored = _s._game.get_meta_counter(name);
  // The counter is changed by a difference, not set: going from 4 to 2 records -2, and an
  // unchanged position records nothing.
  if (idx_plus_one != stored) _s._game.record_meta_counter(name, idx_plus_one - stored);
}

// --- tag follow-ups and the companion echo

Json OriginBeats::_inj_tag_followup(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || realm < 1 || realm > 5) return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  const std::int64_t turn = state.realm_turn_count;
  // The null test comes first because the spacing test reads through the pointer.
  if (!realm_state || turn < DAOIST_MIN_REALM_TURNS ||
      !_origin_beat_spaced(*realm_state, "tag_followup_last_turn", turn, TAG_FOLLOWUP_SPACING_TURNS))
    return EventScheduler::no_card();
  LazyGate open(*this, state, pools);
  // Cheap tests on realm, played ids and tag come before the look-up and the gate, and a row that
  // fails gives way to the next.
  for (const TagFollowupRow& row : TAG_FOLLOWUP_TABLE()) {
    if (realm < row.min_realm || realm > row.max_realm) continue;
    if (state.played_ids.has(row.event_id) || !_s._game.has_tag(row.tag)) continue;
    // The row's tag brings the card in; its own gates may still shut it.
    const Json* event = beat_finder(pools, row.pool)(row.event_id);
    if (!event || !open(*event)) continue;
    // Marked after the last gate ask, since the gate reads the played ids. The clock is shared by
    // all rows, so one follow-up holds back the others too.
    state.played_ids.add(std::string(row.event_id));
    (*realm_state)["tag_followup_last_turn"] = turn;
    return _present_herb_event(*event, state, row.kind);
  }
  return EventScheduler::no_card();
}

// Either sign is enough: a possession of type "creatures" or one of the companion tags.
bool OriginBeats::_has_beast_companion() const {
  for (const Json& possession : json::array_ref(_s._game.character(), "possessions"))
    if (json::get_text(possession, "content_type") == "creatures") return true;
  return std::any_of(BEAST_COMPANION_TAGS.begin(), BEAST_COMPANION_TAGS.end(),
                     [this](std::string_view tag) { return _s._game.has_tag(tag); });
}

Json OriginBeats::_inj_echo(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || realm < 1) return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  const std::int64_t turn = state.realm_turn_count;
  // One echo a realm: the count and the clock sit in the realm's own dictionary. Realms above 5
  // stop here as well, through the null dictionary.
  if (!realm_state || json::get_int(*realm_state, "echo_shown") >= 1 || turn < ECHO_MIN_REALM_TURNS ||
      !_origin_beat_spaced(*realm_state, "echo_last_turn", turn, ECHO_SPACING_TURNS))
    return EventScheduler::no_card();
  std::string kind;
  // Only one kind is tried, in the order spouse, qiling, beast. A lost spouse falls through to the
  // next kind, but a spouse with no open echo ends the turn without asking the beast's.
  if (_s._game.has_tag("道侣同修") && !_s._game.has_tag("永失道侣"))
    kind = "spouse";
  else if (_s._game.has_tag("血祭古宝"))
    kind = "qiling";
  else if (_has_beast_companion())
    kind = "beast";
  else
    return EventScheduler::no_card();
  // The shared records are gated where they lie: most turns none is open.
  const EventList echoes = pools.available_echo_events(kind, realm, state.played_ids);
  LazyGate open(*this, state, pools);
  const auto first_open = std::find_if(echoes.begin(), echoes.end(), [&open](const Json* e) { return open(*e); });
  if (first_open == echoes.end()) return EventScheduler::no_card();
  const Json& echo = **first_open;
  // From here the card is certain to go out, so the played id, the realm's count and its clock are
  // written together.
  state.played_ids.add(json::get_string(echo, "id"));
  (*realm_state)["echo_shown"] = 1;
  (*realm_state)["echo_last_turn"] = turn;
  return _present_herb_event(echo, state, "echo");
}

}  // namespace xianlu
