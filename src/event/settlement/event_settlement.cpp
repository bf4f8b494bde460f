// EventSettlement: the entry point, the dispatch by card kind, the two
// failure outcomes and the merge rules every resolver shares.

#include "event/settlement/event_settlement.h"
#include "event/scheduler/text_pipeline.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

using Resolver = Json (EventSettlement::*)(const Json&, std::int64_t, EventState&, EventPool&, EventScheduler&);

// Pairs a kind with the member function that settles it. The shared signature lets resolve_choice
// call every row alike, even where a resolver has no use for the option index.
struct KindRow {
  std::string_view kind;
  Resolver resolver;
};

// The kinds whose resolver is built; every other kind of CARD_KINDS settles
// as a flow error until its resolver joins this table.
constexpr std::array<KindRow, 23> RESOLVERS = {{
    {"silent", &EventSettlement::_resolve_silent},
    {"choice", &EventSettlement::_resolve_choice},
    {"breakthrough", &EventSettlement::_resolve_breakthrough},
    {"breakthrough_roll", &EventSettlement::_resolve_breakthrough_roll},
    {"qi_chain", &EventSettlement::_resolve_qi_chain},
    {"fd_chain", &EventSettlement::_resolve_fd_chain},
    {"gc_chain", &EventSettlement::_resolve_gc_chain},
    {"ys_chain", &EventSettlement::_resolve_ys_chain},
    {"st_chain", &EventSettlement::_resolve_st_chain},
    {"tribulation", &EventSettlement::_resolve_tribulation_card},
    {"tribulation_roll", &EventSettlement::_resolve_tribulation_roll},
    {"fate_chain", &EventSettlement::_resolve_fate_chain},
    {"dao_invitation", &EventSettlement::_resolve_dao_invitation},
    {"first_whisper", &EventSettlement::_resolve_first_whisper},
    {"injury_recovery", &EventSettlement::_resolve_injury_recovery},
    {"breakthrough_ripple", &EventSettlement::_resolve_breakthrough_ripple},
    {"egg_offer", &EventSettlement::_resolve_egg_offer},
    {"lifespan_stage", &EventSettlement::_resolve_lifespan_stage},
    {"sutra_choice", &EventSettlement::_resolve_sutra_choice},
    {"xu_awakening", &EventSettlement::_resolve_xu_awakening},
    {"tian_awakening", &EventSettlement::_resolve_tian_awakening},
    {"sword_awakening", &EventSettlement::_resolve_sword_awakening},
    {"theme_tree", &EventSettlement::_resolve_theme_tree},
}};

// Both failure outcomes come from here and differ only in their text and event_mode. They carry
// "success" false, where base_result carries "ok" true, so a reader must not expect the same flag
// in both.
Json empty_lists_outcome(std::string_view text, std::string_view mode) {
  return Json{{"success", false},
              {"result_text", std::string(text)},
              {"stat_changes", Json::object()},
              {"tags_added", Json::array()},
              {"tags_removed", Json::array()},
              {"gained_names", Json::array()},
              {"chips", Json::array()},
              {"event_mode", std::string(mode)}};
}

}  // namespace

// Switching on the name's length first means a member is compared with at most four candidates. A
// card that is not an object leaves every pointer but `record` null. The pointers aim at the
// card's own values, so nothing is copied.
CardMembers::CardMembers(const Json& card) : record(&card) {
  const Json::object_t* members = card.get_ptr<const Json::object_t*>();
  if (!members) return;
  for (const auto& [name, value] : *members) {
    const std::string_view key = name;
    switch (key.size()) {
      case 2: if (text::same_name(key, "id")) id = &value; break;
      case 4:
        if (text::same_name(key, "lane")) lane = &value;
        else if (text::same_name(key, "text")) text = &value;
        break;
      case 5:
        if (text::same_name(key, "stage")) stage = &value;
        else if (text::same_name(key, "title")) title = &value;
        break;
      case 7:
        if (text::same_name(key, "choices")) choices = &value;
        else if (text::same_name(key, "effects")) effects = &value;
        break;
      case 8: if (text::same_name(key, "mut_pool")) mut_pool = &value; break;
      case 9:
        if (text::same_name(key, "milestone")) milestone = &value;
        else if (text::same_name(key, "dual_pool")) dual_pool = &value;
        break;
      case 10:
        if (text::same_name(key, "tree_stage")) tree_stage = &value;
        else if (text::same_name(key, "sword_pool")) sword_pool = &value;
        break;
      case 11:
        if (text::same_name(key, "result_text")) result_text = &value;
        else if (text::same_name(key, "min_advance")) min_advance = &value;
        else if (text::same_name(key, "fellow_talk")) fellow_talk = &value;
        else if (text::same_name(key, "fellow_care")) fellow_care = &value;
        break;
      case 12: if (text::same_name(key, "resolve_gain")) resolve_gain = &value; break;
      case 15: if (text::same_name(key, "fellow_interest")) fellow_interest = &value; break;
      case 16: if (text::same_name(key, "advance_override")) advance_override = &value; break;
      // The case label must equal the name's byte count, here 8 + 1 + 7 + 1 + 11 = 28. A name
      // placed under another length would never match, and its pointer would stay null without any
      // error.
      case 28:
        if (text::same_name(key, "suppress_passive_cultivation")) suppress_passive_cultivation = &value;
        break;
      default: break;
    }
  }
}

EventSettlement::EventSettlement(GameState& game) : _game(game) {}

Json EventSettlement::resolve_choice(std::string_view kind, const Json& event, std::int64_t choice_index,
                                     EventState& state, EventPool& pools, EventScheduler& scheduler) {
  // Logged before anything changes, so the realm and age are those at which
  // the card was answered.
  // The card's own id text is passed as it is; any other id reads as its text.
  const Json* id = json::find(event, "id");
  if (id && id->is_string())
    _game.record_run_choice(id->get_ref<const std::string&>(), kind, choice_index);
  else
    _game.record_run_choice(json::get_string(event, "id"), kind, choice_index);

  // Entries still waiting from before are written ahead of the count, so `written` is the index
  // where this card's own entries begin. The age is also taken before the resolver runs, since the
  // answer may spend years.
  _flush_after_card_entries();
  const std::size_t written = _game.history_entries().size();
  _age_shown = _game.get_age();
  Json outcome;
  const auto row = std::find_if(RESOLVERS.begin(), RESOLVERS.end(),
                                [&](const KindRow& r) { return text::same_text(r.kind, kind); });
  if (row != RESOLVERS.end())
    outcome = (this->*(row->resolver))(event, choice_index, state, pools, scheduler);
  else
    outcome = flow_error_outcome();
  // A resolver that answers null, a list or {} is treated like an unknown kind, so the steps below
  // can rely on an object with members.
  if (!outcome.is_object() || outcome.empty()) outcome = flow_error_outcome();
  _commit_fellow_pending(event, state);

  // The card's members the marker and the entry read, found in one walk.
  const CardMembers found(event);
  if (!chips_unread) apply_assist_marker_chip(found, outcome);
  _record_milestone_entries(kind, found, choice_index, outcome, state, scheduler);
  // This has to sit between the two steps around it: the card's entry must already be last in the
  // history, and flushing first could put a waiting entry behind it, which would hide the
  // card_owned mark looked for at the end.
  _tie_saves_to_card(written);
  _flush_after_card_entries();
  return outcome;
}

void EventSettlement::_tie_saves_to_card(std::size_t from) {
  // At least two new entries are needed, a save and the card's own. With `from` 10 and a size of
  // 12, entry 10 may be a save and entry 11 is the card's; with a size of 11 there is nothing to
  // tie.
  const Json& history = _game.history_entries();
  // A death save met inside this card is told with the card's own entry, when it has one.
  if (history.size() < from + 2 || !json::get_bool(history.back(), "card_owned")) return;
  std::vector<std::size_t> saves;
  // Stops short of the last entry, which is the card's own.
  for (std::size_t i = from; i + 1 < history.size(); ++i)
    if (json::get_bool(history[i], "death_save")) saves.push_back(i);
  if (saves.empty()) return;
  // The marks go through the character record because history_entries() is read here as const. The
  // indices carry over only while both name the same list in the same order.
  Json& written = _game.get_character_ref()["history"];
  for (std::size_t i : saves) written[i]["within_card"] = true;
}

void EventSettlement::_write_after_card_entries() {
  // The list is kept, not built again twice a card.
  Json::array_t& entries = _after_card_entries.get_ref<Json::array_t&>();
  // Taken out first: an entry written may not land in the list being walked.
  Json::array_t taken;
  // The swap leaves the member as an empty array, so a line queued during the walk waits for the
  // next flush.
  taken.swap(entries);
  for (Json& entry : taken) _game.add_history_entry(std::move(entry));
}

// --- outcomes

Json EventSettlement::invalid_option_outcome() { return empty_lists_outcome(INVALID_OPTION_TEXT, "choice"); }

Json EventSettlement::flow_error_outcome() { return empty_lists_outcome(FLOW_ERROR_TEXT, "silent"); }

// Searches the same table as the dispatch in resolve_choice, so a new row changes both answers
// together.
bool EventSettlement::has_resolver(std::string_view kind) {
  return std::any_of(RESOLVERS.begin(), RESOLVERS.end(), [&](const KindRow& r) { return text::same_text(r.kind, kind); });
}

Json EventSettlement::base_result() {
  // Built key by key, with room for the keys a resolver adds after: a braced
  // list builds every pair as a list first.
  Json result = Json::object();
  Json::object_t& members = result.get_ref<Json::object_t&>();
  // Six members are added here, which leaves space for six more before the storage has to grow.
  members.reserve(12);
  members.emplace("ok", true);
  members.emplace("stat_changes", Json(Json::value_t::object));
  for (const char* list : {"tags_added", "tags_removed", "gained_names", "chips"})
    members.emplace(list, Json(Json::value_t::array));
  return result;
}

// A base that is not a list counts as an empty one. The copy is what keeps the caller's `base`
// unchanged; the rules themselves are in the in-place form.
Json EventSettlement::_merge_string_arrays(const Json& base, const Json& extra) {
  Json out = base.is_array() ? base : Json::array();
  _merge_string_arrays_into(out, extra);
  return out;
}

Json EventSettlement::_merge_stat_changes(const Json& base, const Json& extra) {
  Json out = base.is_object() ? base : Json::object();
  _merge_stat_changes_into(out, extra);
  return out;
}

// Merging ["a", "b", "b"] into ["a"] gives ["a", "b"], because each text added is seen by the next
// check. Items of `extra` that are not strings are compared and stored as their loose text.
// Duplicates already in `base` stay, and its items that are not strings never count as a match.
void EventSettlement::_merge_string_arrays_into(Json& base, const Json& extra) {
  if (!base.is_array()) base = Json::array();
  if (!extra.is_array()) return;
  for (const Json& item : extra) {
    const std::string text = item.is_string() ? item.get<std::string>() : json::loose_text(item);
    const bool present = std::any_of(base.begin(), base.end(), [&](const Json& have) {
      return have.is_string() && have.get_ref<const std::string&>() == text;
    });
    if (!present) base.push_back(text);
  }
}

// Changes add up instead of replacing: 2 merged with -3 gives -1. A stat whose sum is 0 stays in
// the record as 0. When `extra` is not an object, `base` is still made one.
void EventSettlement::_merge_stat_changes_into(Json& base, const Json& extra) {
  if (!base.is_object()) base = Json::object();
  if (!extra.is_object()) return;
  for (const auto& [stat, value] : extra.items()) {
    // The reference is used up before the next turn, which may add a member and move the earlier
    // ones.
    Json& own = _member(base, stat);
    own = json::to_int(own) + json::to_int(value);
  }
}

// emplace leaves an existing member alone and hands back its place, so the null is stored only for
// a new key. The record must already be an object, as get_ref throws for any other kind;
// _merge_stat_changes_into sees to that first.
Json& EventSettlement::_member(Json& record, std::string_view key) {
  // One look-up: the key is copied only when it is added.
  return record.get_ref<Json::object_t&>().emplace(key, Json()).first->second;
}

// --- the life in progress

bool EventSettlement::_life_running() const { return _game.is_game_active(); }

Json EventSettlement::_ended_life_record() const { return _game.get_last_ending(); }

std::string EventSettlement::_resolve_identity(std::string_view text, EventState& state,
                                               EventScheduler& scheduler) const {
  // Text without a brace can hold no placeholder, so it returns without asking the scheduler or
  // reading the realm records.
  if (text.find('{') == std::string_view::npos) return std::string(text);
  return scheduler.text_pipeline()._resolve_identity_placeholders(std::string(text), state.qi_state, state.fd_state);
}

std::string EventSettlement::_resolve_identity(std::string&& text, EventState& state,
                                               EventScheduler& scheduler) const {
  if (text.find('{') == std::string::npos) return std::move(text);
  // The explicit view picks the overload above, which makes its own copy; `text` outlives the
  // call, so the view stays valid throughout.
  return _resolve_identity(std::string_view(text), state, scheduler);
}

// The line break is added only between two texts: "A" with notice "B" becomes "A", a break, then
// "B", while an empty notice line becomes just "B". An empty notice changes neither string, so no
// stray break appears.
void EventSettlement::_append_notice(std::string& text, std::string& notice_line, const std::string& notice) {
  if (notice.empty()) return;
  text = text.empty() ? notice : text + "\n" + notice;
  notice_line = notice_line.empty() ? notice : notice_line + "\n" + notice;
}

}  // namespace xianlu
