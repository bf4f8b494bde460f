/*
 * Keeps a quiz invitation under `dao_invitation` in the character record and turns a mortal life
 * into a cultivating one. Arming draws the first quiz, and a miss reads the state, changes a copy
 * and writes it back. `initiate_dao` does not look at that state: it settles which skill the entry
 * rests on, then writes flags, cultivation, tags, history and the pending reveal through
 * GameState. It emits the update signal last.
 */
#include "state/dao_entry.h"

#include <algorithm>

#include "core/format.h"
#include "core/random.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"
#include "event/cross_run_filter.h"
#include "event/road/dao_initiation.h"
#include "numeric/numeric_model.h"
#include "state/breakthrough_line_view.h"
#include "state/game_state.h"

namespace xianlu {

// --- the Dao invitation

void DaoEntry::arm_dao_invitation() {
  if (!_game._game_active || !_game._character.is_object() || _game._character.empty()) return;
  // An invitation already in the record is left alone, so a repeated call cannot reset its misses
  // or swap its quiz.
  if (_game.is_dao_initiated() || _game._character.contains("dao_invitation")) return;
  if (!_game.relics().has_relic(PossessionDefinitions::DAO_INVITATION_CARD)) return;
  const std::string id = _draw_dao_quiz_event();
  if (id.empty()) return;
  // The first quiz goes into `shown_ids` at once, so the draw after a miss already leaves it out.
  _game._character["dao_invitation"] =
      Json{{"pending", true}, {"event_id", id}, {"misses", 0}, {"shown_ids", Json::array({id})}};
}

std::string DaoEntry::_draw_dao_quiz_event(const std::vector<std::string>& leave_out) const {
  std::vector<Json> records;
  for (const std::string& id : DaoInitiation::get_event_ids())
    if (std::find(leave_out.begin(), leave_out.end(), id) == leave_out.end()) records.push_back(Json{{"id", id}});
  if (records.empty()) return "";
  CrossRunFilter::Candidates all;
  // The candidates are pointers into `records`, so they are taken only once that vector has
  // stopped growing.
  for (const Json& r : records) all.push_back(&r);
  CrossRunFilter::Candidates kept = CrossRunFilter::apply(_game, all);
  // When the filter rejects all candidates, the unfiltered list is used again. This also keeps the
  // bound passed to `below` above zero.
  if (kept.empty()) kept = all;
  const Json* pick = kept[global_rng().below(static_cast<std::uint32_t>(kept.size()))];
  return json::get_string(*pick, "id");
}

// Changes to the returned copy do not reach the record until the caller stores it back.
Json DaoEntry::get_dao_invitation_state() const {
  const Json* state = json::find(_game._character, "dao_invitation");
  return state && state->is_object() ? *state : Json::object();
}

// A stored state counts as armed even when its `pending` flag is false.
bool DaoEntry::is_dao_invitation_armed() const { return !get_dao_invitation_state().empty(); }

bool DaoEntry::is_dao_invitation_pending() const { return json::get_bool(get_dao_invitation_state(), "pending"); }

void DaoEntry::dao_invitation_register_miss() {
  Json state = get_dao_invitation_state();
  if (state.empty()) return;
  state["misses"] = json::get_int(state, "misses") + 1;
  std::vector<std::string> shown;
  // The list is rebuilt without blanks or duplicates. With quiz A shown, the first miss draws B,
  // say, and stores misses 1 and shown A, B.
  for (const Json& id : json::array_ref(state, "shown_ids")) {
    const std::string text = json::to_string(id);
    if (!text.empty() && std::find(shown.begin(), shown.end(), text) == shown.end()) shown.push_back(text);
  }
  const std::string next = _draw_dao_quiz_event(shown);
  // With no unseen quiz left, `event_id` keeps its value and the last quiz stays current, while
  // the miss still counts.
  if (!next.empty()) {
    state["event_id"] = next;
    shown.push_back(next);
  }
  state["shown_ids"] = shown;
  _game._character["dao_invitation"] = std::move(state);
}

void DaoEntry::mark_dao_invitation_used() {
  if (!_game._character.is_object()) return;
  Json& states = json::ensure_object(_game._character, "prelude_relic_states");
  _game._note_records_written();
  // Overwrites the card's whole entry with one use out of one. `triggered_at` holds the event
  // count, not the age.
  states[PossessionDefinitions::DAO_INVITATION_CARD] = Json{{"uses_total", 1},
                                                            {"uses_used", 1},
                                                            {"triggered", true},
                                                            {"trigger_reason", "问仙帖仙缘"},
                                                            {"triggered_at", _game.get_event_count()}};
}

void DaoEntry::clear_dao_invitation() {
  if (_game._character.is_object()) _game._character.erase("dao_invitation");
}

// --- entering the Dao

std::string DaoEntry::_roll_dao_skill_rarity(std::string_view talent_rank) {
  // One draw decides between two neighbouring rarities. For blue, 0.59 gives blue and 0.6 gives
  // green, because the comparison is strict. A rank not listed below gives white.
  const double r = global_rng().real();
  if (talent_rank == "green") return r < 0.6 ? "green" : "white";
  if (talent_rank == "blue") return r < 0.6 ? "blue" : "green";
  if (talent_rank == "purple") return r < 0.55 ? "purple" : "blue";
  if (talent_rank == "orange") return r < 0.55 ? "orange" : "purple";
  if (talent_rank == "red") return r < 0.5 ? "red" : "orange";
  if (talent_rank == "pink") return r < 0.5 ? "pink" : "red";
  return "white";
}

Json DaoEntry::initiate_dao(const Json& override_skill, const Json& relay_skill, bool told_by_card) {
  const bool relay = relay_skill.is_object() && !relay_skill.empty();
  // Relay wins when both skills are passed, and an empty object counts as not passed.
  const bool awakening = !relay && override_skill.is_object() && !override_skill.empty();
  const bool heaven = _game.get_talent_id() == TalentDefinitions::TALENT_TIANLINGGEN;

  std::string rarity, name, archetype;
  Json stats = Json::object();
  if (relay) {
    rarity = json::get_string(relay_skill, "rarity", "red");
    name = json::get_string(relay_skill, "name");
  } else if (awakening) {
    rarity = json::get_string(override_skill, "rarity", "pink");
    name = json::get_string(override_skill, "name");
    stats["combat_power"] = json::get_int(override_skill, "combat_power", 16);
    archetype = json::get_string(override_skill, "archetype");
  }
  // An awakening that named no skill falls back to a rolled one, stats and all.
  if (!relay && name.empty()) {
    // The ordinary entry comes through here too, its name being still empty. For a nameless
    // awakening `awakening` stays true, so the possession id, the words and the reveal title
    // remain those of an awakening.
    rarity = _roll_dao_skill_rarity(_game.get_table_rank());
    name = _game._pick_skill_name(rarity, _game.get_talent_root_traits());
    // Drops the combat power read from the override, 16 by default, so that it does not stick to
    // the rolled skill.
    stats = Json::object();
    archetype.clear();
  }
  // A relay entry adds no possession because its skill is already held. Its rarity is still
  // recorded below.
  if (!relay) {
    const char* id = !awakening ? "skill:v19.dao" : heaven ? "skill:v19.tian_awaken" : "skill:v19.xu_awaken";
    _game.add_possession(name, "skills", rarity, id, stats, archetype);
  }
  // The record's flag and the copy in `_held_reads` are set together so that the two agree before
  // the calls that follow.
  _game._character["dao_initiated"] = true;
  _game._held_reads.dao_initiated = true;
  ++_game._state_serial;
  _game._character["dao_skill_rarity"] = rarity;

  const std::int64_t grant = NumericModel::get_initiation_cultivation_grant();
  _game.add_stat("cultivation", grant);

  _game.add_tag("仙缘入道", "suo");
  Json tags_added = Json::array({"仙缘入道"});
  Json root_chips = Json::array();
  // Tags granted here go into both the result and the root chips. The entry tag is kept out of the
  // chips because it is put at their head later.
  auto grant_root_tag = [&](const std::string& tag) {
    _game.add_tag(tag, "ming");
    tags_added.push_back(tag);
    root_chips.push_back(Json{{"kind", "tag_added"}, {"text", tag}});
  };
  const std::string root_tag = _game.get_talent_root_tag();
  if (!root_tag.empty()) grant_root_tag(root_tag);
  const std::string talent_ref = json::has(_game._character, "talent_id") ? _game.get_talent_id()
                                                                          : _game.get_talent_tag();
  const std::vector<std::string> visible = TalentDefinitions::get_visible_tags(talent_ref);
  const std::string name_tag = visible.empty() ? _game.get_talent_tag() : visible.front();
  // The `has_tag` check avoids granting the name tag twice when it equals the root tag added just
  // above.
  if (!name_tag.empty() && !_game.has_tag(name_tag)) grant_root_tag(name_tag);
  const Json root = _game.get_talent_root();
  // A dual root gets a display chip ahead of the other root chips. It is only shown: no tag is
  // added to the life or to `tags_added`.
  if (!json::array_ref(root, "dual").empty()) {
    const std::string display = TalentDefinitions::talent_root_display(root);
    if (!display.empty()) root_chips.insert(root_chips.begin(), Json{{"kind", "tag_added"}, {"text", display}});
  }
  const std::vector<std::string> elements = _game.get_talent_root_elements();
  // Only the first element is tested, so ice in a later position does not bring this tag.
  if (!elements.empty() && elements.front() == "冰") grant_root_tag("霜锁万机");

  std::string content;
  if (relay)
    content = "无名真文在心口亮成一片，引气入体——原来它就是你的仙缘。";
  else if (!awakening)
    content = tfmt("仙缘入道：你得授《%s》，引气入体，自此踏上修行之路。", name);
  else if (heaven)
    content =
        tfmt("觉醒入道：没人传你一字，你在天地间自己走通了《%s》的道理。引气入体，不过是想明白之后的自然事。", name);
  else
    content =
        tfmt("觉醒入道：你把此界功法拆开重排，落笔成《%s》。引气入体——对本就合道的你而言，不过是顺手的事。", name);
  Json chips = Json::array({Json{{"kind", "tag_added"}, {"text", "仙缘入道"}}});
  // The chips are moved out, so `root_chips` must not be read after this loop.
  for (Json& chip : root_chips) chips.push_back(std::move(chip));
  // Even without a history entry, `content` goes back to the caller under `line`.
  if (!told_by_card)
    _game.add_history_entry(Json{
        {"age", _game.get_age()}, {"content", content}, {"chips", chips}, {"hide_year", false}, {"card_owned", true}});

  const std::string base_tag = TalentDefinitions::talent_root_base_tag(root);
  if (base_tag == "水火不容" || base_tag == "霜锋伐翠") _game._character["dual_ke_hint_pending"] = true;
  _game.arm_linggen_reveal_entry();
  // The line source may be null, in which case the reveal carries an empty line.
  const std::string line = _game._breakthrough_lines ? _game._breakthrough_lines->pick_line(1, "initiation") : "";
  // Replaces whatever reveal was pending.
  _game._pending_breakthrough_reveal = Json{{"outcome", "success"},
                                            {"realm_index", 1},
                                            {"title", awakening ? "觉醒入道" : "仙缘入道"},
                                            {"simple", true},
                                            {"line", line}};
  // Emitted once the record, tags and reveal are in place, so listeners do not see a half-finished
  // entry.
  _game.character_updated.emit();
  return Json{{"ok", true},
              {"stat_changes", Json{{"cultivation", grant}}},
              {"tags_added", tags_added},
              {"gained_names", relay ? Json::array() : Json::array({name})},
              {"line", content}};
}

}  // namespace xianlu
