// GameState: talent, origin and spirit-root getters, and the two one-time
// spirit-root reveals with the dual-clash hint.

#include "data/linggen_reveal_defs.h"
#include "data/origin_definitions.h"
#include "core/text.h"
#include "data/talent_definitions.h"
#include "state/game_state.h"

namespace xianlu {

std::string GameState::get_talent_id() const { return _reads().talent_id; }

std::string GameState::get_talent_rank() const {
  // A rank that is missing or not text reads as "white".
  return std::string(json::text_or(_hot(HotMember::talent_rank), "white"));
}

// Remembers the rank of the last talent looked up, so repeated reads cost one string comparison
// instead of a table search. The returned view is over interned text, so it does not hang on the
// temporary string the lookup yields.
std::string_view GameState::get_table_rank() const {
  const Json* id = _hot(HotMember::talent_id);
  // Without a text id in the record the lookup uses get_talent_id() and leaves the remembered rank
  // alone, since there is no stored string to compare it with.
  if (!id || !id->is_string()) return text::interned(TalentDefinitions::get_table_rank(get_talent_id()));
  const std::string& talent = id->get_ref<const std::string&>();
  // The flag is needed besides the comparison: an empty talent id would otherwise match a
  // remembered id that was never filled.
  if (!_table_rank_known || _table_rank_talent != talent) {
    _table_rank = text::interned(TalentDefinitions::get_table_rank(talent));
    _table_rank_talent = talent;
    _table_rank_known = true;
  }
  return _table_rank;
}

std::string GameState::get_talent_type() const { return json::get_string(_character, "talent_type"); }

std::string GameState::get_origin_id() const { return _reads().origin_id; }

EventRunView::HeldIdentity GameState::held_identity() const {
  const HeldReads& reads = _reads();
  return {reads.talent_id, json::text_or(_hot(HotMember::gender), "male"), reads.origin_id, true};
}

std::string GameState::get_origin_rarity() const {
  return json::get_string(OriginDefinitions::get_definition(get_origin_id()), "rarity", "white");
}

std::string GameState::get_talent_rarity() const { return TalentDefinitions::get_rarity(get_talent_tag()); }

std::string GameState::get_talent_tag() const { return json::get_string(_character, "talent_tag"); }

Json GameState::get_talent_root() const { return json::get_object(_character, "talent_root"); }

// Flattens the root's arrays into one list, in the order the record iterates its families.
// Families that are not arrays and elements that are not text are skipped; duplicates stay.
std::vector<std::string> GameState::get_talent_root_elements() const {
  std::vector<std::string> out;
  for (const auto& [family, elements] : json::object_ref(_character, "talent_root").items()) {
    (void)family;
    if (!elements.is_array()) continue;
    for (const Json& e : elements)
      if (e.is_string()) out.push_back(e.get<std::string>());
  }
  return out;
}

// The result has exactly two entries, so callers may index 0 and 1 unchecked. One element is
// doubled, no element gives two empty strings, and of three or more the first two are kept.
std::vector<std::string> GameState::get_talent_element_names() const {
  std::vector<std::string> elements = get_talent_root_elements();
  if (elements.empty()) return {"", ""};
  if (elements.size() == 1) return {elements[0], elements[0]};
  return {elements[0], elements[1]};
}

// The tag derived from the root record wins; failing that, the first visible tag of the talent tag
// is used, and "" when there is none.
std::string GameState::get_talent_root_tag() const {
  std::string base = TalentDefinitions::talent_root_base_tag(json::object_ref(_character, "talent_root"));
  if (!base.empty()) return base;
  std::vector<std::string> visible = TalentDefinitions::get_visible_tags(get_talent_tag());
  return visible.empty() ? std::string() : visible.front();
}

std::string GameState::get_talent_root_display() const {
  std::string display = TalentDefinitions::talent_root_display(json::object_ref(_character, "talent_root"));
  return display.empty() ? get_talent_tag() : display;
}

std::vector<std::string> GameState::get_talent_root_traits() const {
  return TalentDefinitions::talent_root_skill_traits(get_talent_id(), json::object_ref(_character, "talent_root"));
}

// Three things must hold together: the origin, one of the two listed talents, and a root record
// with content. An absent root therefore gives false even when origin and talent match.
bool GameState::is_tianjiao_hidden_root() const {
  if (get_origin_id() != OriginDefinitions::ORIGIN_SECT_HEAVEN_CHOSEN) return false;
  std::string talent = get_talent_id();
  if (talent != TalentDefinitions::TALENT_ZALINGGEN && talent != TalentDefinitions::TALENT_ZHUOLINGGEN) return false;
  return !json::object_ref(_character, "talent_root").empty();
}

// Reads and clears in one step: a pending hint returns true once, and later calls return false
// until the flag is set again.
bool GameState::consume_dual_ke_hint() {
  if (get_talent_id() != TalentDefinitions::TALENT_SHUANGLINGGEN) {
    // Clearing here keeps a hint raised under another talent from firing if the talent later
    // becomes the dual root again.
    _character["dual_ke_hint_pending"] = false;
    return false;
  }
  if (json::get_bool(_character, "dual_ke_hint_pending")) {
    _character["dual_ke_hint_pending"] = false;
    return true;
  }
  return false;
}

// Queues the entry reveal for consume_linggen_reveals. The played flag and the pending slot both
// block it, so the first successful call decides the key and the lost tag, and later calls cannot
// replace them.
void GameState::arm_linggen_reveal_entry(std::string_view lost_tag) {
  if (!is_dao_initiated()) return;
  if (json::get_bool(_character, "linggen_entry_played") || json::has(_character, "linggen_entry_pending")) return;
  std::string key =
      LinggenRevealDefs::entry_key_for_root(get_talent_id(), json::object_ref(_character, "talent_root"));
  // A root without a key sets no flag, so a later call can still queue the reveal once the root
  // has one.
  if (key.empty()) return;
  Json slot{{"slot", "entry"}, {"key", key}};
  if (!lost_tag.empty()) slot["lost"] = std::string(lost_tag);
  _character["linggen_entry_pending"] = slot;
}

// The tag is looked up in two tables: one gives the reveal's key, the other the talent it belongs
// to. A tag whose talent is not the current one queues nothing.
void GameState::arm_linggen_reveal_apex(std::string_view tag) {
  std::string key, talent;
  for (const auto& [t, k] : LinggenRevealDefs::APEX_TAG_TO_KEY)
    if (t == tag) key = k;
  for (const auto& [t, id] : LinggenRevealDefs::APEX_TAG_TO_TALENT)
    if (t == tag) talent = id;
  if (key.empty() || talent != get_talent_id()) return;
  if (json::get_bool(_character, "linggen_apex_played") || json::has(_character, "linggen_apex_pending")) return;
  _character["linggen_apex_pending"] = Json{{"slot", "apex"}, {"key", key}};
}

// At most one tag takes effect: once a slot is pending, the calls for the remaining tags return
// early. With two fitting tags the earlier one wins.
void GameState::note_linggen_trial_tags(const std::vector<std::string>& tags) {
  for (const std::string& t : tags) arm_linggen_reveal_apex(t);
}

// Gives copies, entry before apex, and leaves both slots pending; only consume_linggen_reveals
// clears them.
Json GameState::peek_linggen_reveals() const {
  Json slots = Json::array();
  for (const char* key : {"linggen_entry_pending", "linggen_apex_pending"}) {
    const Json* slot = json::find(_character, key);
    if (slot && slot->is_object() && !slot->empty()) slots.push_back(*slot);
  }
  return slots;
}

// Turns the pending slots into cards without consuming them, so it can be called again with the
// same result until the reveals are consumed. A slot that yields no card is dropped from this list
// but stays pending.
Json GameState::build_linggen_reveal_items() const {
  Json items = Json::array();
  for (const Json& slot : peek_linggen_reveals()) {
    // Apex slots carry no "lost" member, nor do entry slots queued without a lost tag.
    Json card = LinggenRevealDefs::build_item(json::get_string(slot, "key"), json::get_string(slot, "lost"));
    if (card.is_object() && !card.empty()) items.push_back(std::move(card));
  }
  return items;
}

// Marks each pending reveal as played and hands the slots back. The played flags outlast the
// erased slots and are what stops the arm methods from queueing the same reveal again.
Json GameState::consume_linggen_reveals() {
  Json slots = peek_linggen_reveals();
  // The loop runs over copies, so erasing members of the character does not disturb it.
  for (const Json& slot : slots) {
    if (json::get_string(slot, "slot") == "entry") {
      _character["linggen_entry_played"] = true;
      _character.erase("linggen_entry_pending");
    } else {
      _character["linggen_apex_played"] = true;
      _character.erase("linggen_apex_pending");
    }
  }
  return slots;
}

}  // namespace xianlu
