// GameState: the tag store, the sect display and its tags, the demon path and
// the assists at the realm gates.

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/text.h"
#include "data/sect_definitions.h"
#include "data/sect_name_generator.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "data/talent_definitions.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Each of these maps a tag name to one fact about it. A new record keyed by tag belongs in this
// list, or its entries would outlive the tag.
constexpr const char* kTagRecordKeys[] = {"tag_categories", "tag_obtained_at", "tag_rarities", "tag_applied_modifiers",
                                          "tag_expires_at"};

bool in_list(std::string_view value, const auto& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Drops the tag from `tags` and the four keyed records. The list closes up in
// place: the other tags keep their order and their texts stay where they are.
void erase_tag_everywhere(Json& character, const std::string& tag) {
  // Records that are absent or of the wrong type are passed over, so nothing is created while
  // erasing. Dropping the applied modifiers forgets the figures but does not take them back from
  // the stats.
  auto tags = character.find("tags");
  if (tags != character.end() && tags->is_array())
    std::erase_if(tags->get_ref<Json::array_t&>(),
                  [&](const Json& t) { return t.is_string() && t.get_ref<const std::string&>() == tag; });
  for (const char* key : kTagRecordKeys) {
    auto it = character.find(key);
    if (it != character.end() && it->is_object()) it->erase(tag);
  }
}

// Writes the tag's entry in one of its keyed records (an object): one walk or
// probe of the record, and the tag copied only when its entry is new. The
// map's emplace takes the value only when it places it.
void put_tag_entry(Json& record, const std::string& tag, Json value) {
  // get_ref throws unless the record is an object, which _tag_record sees to before the calls
  // below.
  const auto [it, placed] = record.get_ref<Json::object_t&>().emplace(tag, std::move(value));
  if (!placed) it->second = std::move(value);
}

}  // namespace

const HeldTags& GameState::_held_tag_set() const {
  const Json* tags = _hot(HotMember::tags);
  // A missing or malformed list counts as an empty one, so the lookups need no case of their own.
  const Json& listed = tags && tags->is_array() ? *tags : json::empty_array();
  const Json::array_t& list = listed.get_ref<const Json::array_t&>();
  HeldTags& held = _held_tags;
  // The list's own storage, which stays put when the record's members move.
  if (held.matches(list)) return held;
  held.names.clear();
  // The names are views into the list's own strings, not copies. Code that removes a string from
  // the list must drop its view first or forget the set.
  for (const Json& t : list)
    if (t.is_string()) held.names.insert(t.get_ref<const std::string&>());
  // The list's address, its storage and its length together record what the set was built from.
  // The two edits that keep the set alive, adding and dropping a tag, have to renew these marks.
  held.list = &list;
  held.storage = list.data();
  held.size = list.size();
  return held;
}

// The silent removal shared by remove_tag and the ladder swap: it sends no signal and leaves the
// stats as they are, so callers decide what to announce.
void GameState::_drop_held_tag(const std::string& tag) {
  ++_state_serial;
  const Json* before = _hot(HotMember::tags);
  // Asked before the erase, while the set can still be compared with the list it came from. A set
  // that was already stale is forgotten at the end instead of being patched.
  const bool held = before && before->is_array() && _held_tags.matches(before->get_ref<const Json::array_t&>());
  if (held) _held_tags.names.erase(tag);  // before the text it views goes
  erase_tag_everywhere(_character, tag);
  const Json* after = _hot(HotMember::tags);
  if (held && after && after->is_array()) _held_tags.note_resized(after->get_ref<const Json::array_t&>());
  else _held_tags.forget();
}

std::vector<std::string> GameState::get_tags() const {
  return json::string_list(json::array_ref(_character, "tags"));
}

bool GameState::_can_repeat_stack(std::string_view tag) const {
  // True only when the tag has modifiers and each one is above zero: +2 and +1 may stack, +2 and
  // -1 may not, and an empty table may not.
  const Json& mods = StatTable::tag_stat_modifiers(tag);
  if (!mods.is_object() || mods.empty()) return false;
  for (const auto& [stat, value] : mods.items())
    if (json::to_real(value) <= 0.0) return false;
  return true;
}

void GameState::_settle_tag_modifiers_once(const std::string& tag) {
  const Json& mods = StatTable::tag_stat_modifiers(tag);
  if (!mods.is_object() || mods.empty()) return;
  // Only combat_power is scaled by realm; other stats take the table's figure as it is.
  double scale = NumericModel::get_combat_scale_for_stage(NumericModel::get_realm_id(get_realm_index()));
  Json& applied_all = json::ensure_object(_character, "tag_applied_modifiers");
  // A copy and not a reference, because add_stat emits signals inside the loop and listeners may
  // change the record meanwhile.
  Json applied =
      applied_all.contains(tag) && applied_all[tag].is_object() ? applied_all[tag] : Json::object();
  Json settled = Json::object();
  for (const auto& [stat, value] : mods.items()) {
    std::int64_t delta = json::to_int(value);
    if (stat == "combat_power" && scale != 1.0) delta = round_half_away(json::to_real(value) * scale);
    add_stat(stat, delta);
    // Adds to what earlier grants settled. A combat_power of 10 at scale 1.5 settles 15, and a
    // repeat at the same scale brings the entry to 30.
    settled[stat] = json::get_int(applied, stat) + delta;
  }
  // add_stat may have touched the record; look the applied table up again.
  json::ensure_object(_character, "tag_applied_modifiers")[tag] = std::move(settled);
}

void GameState::add_tag(std::string_view tag_name, std::string_view category, std::string_view rarity) {
  // Trimmed once here, so the store, the counters and the keyed records share one spelling. A name
  // of blanks alone adds nothing.
  const std::string tag = text::trim(tag_name);
  if (tag.empty()) return;
  _add_trimmed_tag(tag, category, rarity);
}

Json& GameState::_tag_record(HotMember member) {
  if (Json* held = _hints.find(_character, member); held && held->is_object()) return *held;
  // KEYS is indexed by the enum value, so its order must follow HotMember. Use the returned
  // reference at once: adding a member to the record can move the others.
  return json::ensure_object(_character, MemberHints::KEYS[static_cast<std::size_t>(member)]);
}

void GameState::_add_trimmed_tag(const std::string& tag, std::string_view category, std::string_view rarity) {
  // A tag is listed once. A repeat raises its counter, which tag_stack_count_in reads back, and
  // for stacking tags settles the modifiers again. Category, rarity and time of gain stay, and
  // tag_added is not sent.
  if (has_tag(tag)) {
    record_dao_counter("tag.repeat:" + tag);
    if (in_list(tag, REPEAT_STACK_TAGS) && _can_repeat_stack(tag)) _settle_tag_modifiers_once(tag);
    return;
  }

  if (in_list(tag, TalentDefinitions::DUAL_LADDER_TAGS)) {
    // The rival rung goes quietly: no signal, and its stat changes stay.
    for (std::string_view rung : TalentDefinitions::DUAL_LADDER_TAGS)
      if (rung != tag && has_tag(rung)) _drop_held_tag(std::string(rung));
  }

  {
    Json* before = _hints.find(_character, HotMember::tags);
    const bool listed = before && before->is_array();
    // Must be asked before push_back, which changes the length and may move the storage. The set
    // can be kept through it because a Json string lives behind a pointer: growing the array moves
    // the values but not the texts that are viewed.
    const bool held = listed && _held_tags.matches(before->get_ref<const Json::array_t&>());
    Json& tags = listed ? *before : json::ensure_array(_character, "tags");
    tags.push_back(tag);
    ++_state_serial;
    if (held) _held_tags.note_added(tags.get_ref<const Json::array_t&>());
    else _held_tags.forget();
  }
  // Any category other than "ming" is stored as "suo".
  put_tag_entry(_tag_record(HotMember::tag_categories), tag, category == "ming" ? "ming" : "suo");
  // The time of gain is the event count, not the age.
  put_tag_entry(_tag_record(HotMember::tag_obtained_at), tag, get_event_count());

  if (tag == "丹毒入脉" && json::get_string(_character, "origin_id") == "medicine_child") {
    // Found with find, so no ledger is created here. The mark is separate from the running toxin,
    // which set_realm may zero later.
    auto it = _character.find("herb_ledger");
    if (it != _character.end() && it->is_object()) (*it)["toxin_ever"] = 1;
  }

  // Without a given rarity no entry is written, and readers fall back to the tag table.
  if (!rarity.empty()) put_tag_entry(_tag_record(HotMember::tag_rarities), tag, std::string(rarity));

  // Comes before the two signals, so listeners to tag_added see the stats with the tag's modifiers
  // in them. The stat signals sent from inside already find the tag listed.
  _settle_tag_modifiers_once(tag);

  tag_added.emit(tag);
  character_updated.emit();
}

// A lease or an aid held for a term: the age it lapses at. A grant without a
// term makes a held tag permanent; a new term never shortens one running.
void GameState::note_tag_term(const std::string& tag, std::int64_t years, bool held_before) {
  // Call it after the grant: the tag must be held by now. For the same reason held_before has to
  // come from the caller, as the state before the grant can no longer be read here.
  if (!has_tag(tag)) return;
  Json* expires = _hints.find(_character, HotMember::tag_expires_at);
  const bool running = expires && expires->is_object() && expires->contains(tag);
  if (years <= 0) {
    if (running) expires->erase(tag);
    return;
  }
  // The tag was held with no term, so it is permanent, and a later lease does not put an end to
  // it.
  if (held_before && !running) return;
  const std::int64_t until = get_age() + years;
  Json& terms = json::ensure_object(_character, "tag_expires_at");
  // At age 30 a term of 5 years ends at 35. If one already runs to 40, 40 is kept; a missing entry
  // counts as 0.
  terms[tag] = std::max(until, json::get_int(terms, tag, 0));
  // The held reads may have been filled before this record existed; without the flag
  // lapse_tag_terms would pass over the new term.
  _held_reads.may_hold_terms = true;
}

void GameState::lapse_tag_terms() {
  // Asked every time years pass, and most lives hold no term.
  if (!_reads().may_hold_terms) return;
  Json* expires = _hints.find(_character, HotMember::tag_expires_at);
  if (!expires || !expires->is_object() || expires->empty()) return;
  const std::int64_t age = get_age();
  // The names are gathered first because remove_tag erases from the very object being walked,
  // which would break the iteration.
  std::vector<std::string> lapsed;
  // A term ends on reaching its age: one set to 35 lapses at 35, not at 36.
  for (const auto& [tag, until] : expires->items())
    if (json::to_int(until, 0) <= age) lapsed.push_back(tag);
  for (const std::string& tag : lapsed) {
    // An entry whose tag is no longer held is simply cleared; the others leave through remove_tag
    // with its signals.
    if (has_tag(tag))
      remove_tag(tag);
    else
      expires->erase(tag);
  }
}

void GameState::remove_tag(std::string_view tag_name) {
  // The copy keeps the name alive: the caller's view may point into the list entry about to be
  // erased, and the signal still needs the text.
  const std::string tag(tag_name);
  // A tag that is not held sends no signals. For one that is held, its earlier stat changes remain
  // after removal.
  if (!has_tag(tag)) return;
  _drop_held_tag(tag);
  tag_removed.emit(tag);
  character_updated.emit();
}

// Asked on most cards: the answer is kept beside the held set until a tag comes or goes.
bool GameState::is_demon_path_active() const {
  return _held().holds_kept(DEMON_PATH_TAG);
}

std::size_t GameState::_last_held_of(const std::array<std::string_view, 3>& list) const {
  return _held().last_held_of_kept(list);
}

std::int64_t GameState::demon_stain_stage() const {
  // The place of the last held tag in the list serves as the stage. Callers take 0 as no stain at
  // all, so the order of DEMON_STAIN_TAGS is the order of the stages.
  return static_cast<std::int64_t>(_last_held_of(DEMON_STAIN_TAGS));
}

// ---------------------------------------------------------------------------
// Views and labels

std::vector<GameState::TagEntry> GameState::get_tag_entries() const {
  std::vector<TagEntry> out;
  const Json& rarities = json::object_ref(_character, "tag_rarities");
  const Json& obtained = json::object_ref(_character, "tag_obtained_at");
  // Entries follow the order in which the tags are listed, without the ones the table hides. A
  // rarity given with the grant wins over the table's, and a missing time of gain reads as 0.
  for (const std::string& tag : get_tags()) {
    if (!TagTable::is_tag_visible(tag)) continue;
    const Json* stored = json::find(rarities, tag);
    std::string rarity = stored ? json::to_string(*stored) : TagTable::get_tag_rarity(tag);
    out.push_back({tag, tag, rarity, json::get_int(obtained, tag)});
  }
  return out;
}

std::string GameState::get_tag_rarity(std::string_view tag_name) const {
  const std::string tag = text::trim(tag_name);
  // Blank names answer "white"; otherwise a stored rarity comes before the table's own.
  if (tag.empty()) return "white";
  std::string stored = json::get_string(json::object_ref(_character, "tag_rarities"), tag);
  if (!stored.empty()) return stored;
  return TagTable::get_tag_rarity(tag);
}

std::string GameState::get_tag_category(std::string_view tag_name) const {
  const Json* c = json::find(json::object_ref(_character, "tag_categories"), tag_name);
  // A tag without an entry reads as "suo", the same default that is used when tags are stored.
  return c ? json::to_string(*c) : std::string("suo");
}

// Works on any character record and not only the live one, so it walks the list itself instead of
// using the held set.
std::int64_t GameState::tag_stack_count_in(const CharacterRecord& character, std::string_view tag_name) {
  bool held = false;
  for (const Json& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get_ref<const std::string&>() == tag_name) held = true;
  if (!held) return 0;
  // Repeats are counted for every tag, but only the listed ones show them. For a listed tag a
  // counter of 2 gives 3; the others answer 1 when held.
  if (!in_list(tag_name, REPEAT_STACK_TAGS)) return 1;
  const std::string counter = "tag.repeat:" + std::string(tag_name);
  return 1 + json::get_int(json::object_ref(character, "dao_counters"), counter);
}

std::string GameState::format_stack_pill_label(const CharacterRecord& character, std::string_view tag_name) {
  std::int64_t count = tag_stack_count_in(character, tag_name);
  // A count of 3 adds " ×3" to the name; 0 and 1 give the bare name.
  if (count >= 2) return tfmt("%s ×%d", std::string(tag_name), count);
  return std::string(tag_name);
}

std::int64_t GameState::get_tag_stack_count(std::string_view tag_name) const {
  return tag_stack_count_in(_character, tag_name);
}

std::string GameState::format_tag_pill_label(std::string_view tag_name) const {
  return format_stack_pill_label(_character, tag_name);
}

std::string GameState::format_removed_tag_text(std::string_view tag) {
  // Losing an injury is good news, so it is worded as mended and not as lost.
  return tfmt(in_list(tag, INJURY_TAGS) ? "修复：%s" : "失：%s", std::string(tag));
}

// ---------------------------------------------------------------------------
// Sects

void GameState::set_sect_affiliation_display(std::string_view sect_name, std::string_view tier) {
  _character["sect_name_display"] = std::string(sect_name);
  _character["sect_tier_display"] = std::string(tier);
  // The signal announces a plain outer member whatever tier was given; the tier itself is kept
  // only in the record.
  sect_affiliation_changed.emit(
      Json{{"sect_name", std::string(sect_name)}, {"state", "member"}, {"rank", "outer"}});
}

void GameState::set_sect_name_display(std::string_view text) {
  // Unlike set_sect_affiliation_display, this and the tier setter below write without sending a
  // signal.
  _character["sect_name_display"] = std::string(text);
}

void GameState::set_sect_tier_display(std::string_view text) {
  _character["sect_tier_display"] = std::string(text);
}

std::string GameState::get_sect_name_display() const {
  return json::get_string(_character, "sect_name_display");
}

std::string GameState::get_sect_tier_display() const {
  return json::get_string(_character, "sect_tier_display");
}

// Brings one tag in line with whether it is wanted and returns the name only if something changed.
// The result does not say whether the tag came or went, so callers ask has_tag for that.
std::vector<std::string> GameState::_sync_sect_tag(std::string_view tag, bool wanted) {
  const bool held = has_tag(tag);
  if (wanted && !held) {
    add_tag(tag, "suo", "blue");
    return {std::string(tag)};
  }
  if (!wanted && held) {
    remove_tag(tag);
    return {std::string(tag)};
  }
  return {};
}

std::vector<std::string> GameState::sync_sword_sect_tag(std::string_view sect_name) {
  // The name alone decides: it must contain 剑. Moving to a sect without it, or passing an empty
  // name, removes the tag.
  return _sync_sect_tag(SWORD_SECT_TAG, sect_name.find("剑") != std::string_view::npos);
}

std::vector<std::string> GameState::sync_demonic_sect_tag(std::string_view sect_name) {
  // The demonic tag is settled first, then the sword tag, and the result lists the changes in that
  // order. A name can earn both.
  std::vector<std::string> changed =
      _sync_sect_tag(DEMONIC_SECT_TAG, SectNameGenerator::get_sect_alignment(sect_name) == "demonic");
  for (std::string& t : sync_sword_sect_tag(sect_name)) changed.push_back(std::move(t));
  return changed;
}

void GameState::transfer_sect(std::string_view old_name, std::string_view new_name,
                              std::string_view new_tier) {
  // The old sect's tag goes before the new one is added. If the names were equal, the later
  // add_tag would otherwise count a repeat and ignore the new tier.
  if (!old_name.empty() && has_tag(old_name)) remove_tag(old_name);
  for (std::string_view inner : {std::string_view("内门候选"), std::string_view("内门弟子")})
    if (has_tag(inner)) remove_tag(inner);
  // An empty tier becomes "purple", and the one value serves as both the tag's rarity and the tier
  // on display.
  const std::string tier = new_tier.empty() ? std::string("purple") : std::string(new_tier);
  add_tag(new_name, "ming", tier);
  TagTable::set_tag_description(new_name, "转投的一方山门，如今写在命数里。");
  // Settles both sect tags from the new name, so those of the former sect do not linger. The list
  // of changes is not needed here.
  sync_demonic_sect_tag(new_name);
  set_sect_affiliation_display(new_name, tier);
  if (!has_tag(SectDefinitions::ON_ROLL_TAG)) add_tag(SectDefinitions::ON_ROLL_TAG);
}

// ---------------------------------------------------------------------------
// The demon path

bool GameState::is_demon_choice_pending() const { return json::get_bool(_character, "demon_choice_pending"); }

// Erasing is the same as setting false, since the reader takes a missing key as false.
void GameState::clear_demon_choice_pending() { _character.erase("demon_choice_pending"); }

std::int64_t GameState::get_effective_demon_death_threshold() const {
  // The line moves with the stain stage, so gaining or losing a stain tag can change the outcome
  // of the next check at the same inner_demon.
  return NumericModel::get_inner_demon_death_threshold() +
         NumericModel::get_demon_death_line_bonus(demon_stain_stage());
}

bool GameState::_has_any_demon_stain_tag() const { return demon_stain_stage() > 0; }

bool GameState::_has_demon_death_save_available() const {
  // Only a save the chain of end_game can spend counts: the twin-fish jade
  // or a mystic root's huamo charge.
  if (_relics.has_relic("twin_fish_jade")) return true;
  return get_talent_id() == "xuanlinggen" && json::get_int(_ledgers.mystic_ledger_ref(), "huamo") > 0;
}

// Decides what follows when inner_demon reaches the death line. The early returns leave the state
// alone: no active game, a death already deferred, a grace, a value under the line, or the demon
// path already taken.
void GameState::check_v19_aftermath() {
  if (!_game_active) return;
  if (_demon_death_deferred) return;
  if (_demon_check_grace) return;
  if (get_stat("inner_demon") < get_effective_demon_death_threshold()) return;
  if (is_demon_path_active()) return;
  // Read once and used for both branches below: an available save rules out the offer of the demon
  // path and leads to end_game instead.
  const bool save_available = _has_demon_death_save_available();
  const int realm = get_realm_index();
  if ((realm == 4 || realm == 5) && _has_any_demon_stain_tag() && !save_available) {
    // The flag makes the offer once. Further checks while it is pending return without another
    // signal or a death.
    if (!is_demon_choice_pending()) {
      _character["demon_choice_pending"] = true;
      character_updated.emit();
    }
    return;
  }
  if (save_available) {
    // Goes through end_game directly, because the chain that spends the save runs there.
    end_game(build_ending_with_variants("demon_death"));
    return;
  }
  // With neither a save nor a choice to offer, the death is put off to the deferred deaths instead
  // of ending the game inside this check.
  _deferred_deaths.defer_demon_death();
}

void GameState::mark_demon_check_grace() { _demon_check_grace = true; }
void GameState::clear_demon_check_grace() { _demon_check_grace = false; }

// ---------------------------------------------------------------------------
// Tag-bound modifiers for the tooltips

Json GameState::get_tag_applied_modifiers(std::string_view tag) const {
  const std::string t(tag);
  Json out = json::get_object(json::object_ref(_character, "tag_applied_modifiers"), t);
  const Json table = StatTable::get_tag_stat_modifiers(t);
  // Nothing settled and nothing in the table: an empty object, before any scaling is tried.
  if (out.empty() && (!table.is_object() || table.empty())) return Json::object();
  const std::int64_t combat = json::get_int(table, "combat_power");
  if (combat != 0) {
    // combat_power is worked out anew from the table at the present realm and replaces the settled
    // figure: a table value of 10 at scale 3 shows 30, even if 10 was settled earlier. Other stats
    // show what was settled.
    out["combat_power"] =
        round_half_away(static_cast<double>(combat) * NumericModel::get_combat_scale_for_realm(get_realm_index()));
  } else {
    out.erase("combat_power");
  }
  return out;
}

Json GameState::get_creature_display_modifiers(const Json& possession) const {
  Json out = get_possession_stat_modifiers(possession);
  if (!out.is_object()) out = Json::object();
  const std::string name = json::get_string(possession, "name");
  // A creature may share its name with a held tag, and then both sets are summed stat by stat: +3
  // from the possession and +2 from the tag show as +5. A stat found on one side only keeps its
  // own figure.
  if (!name.empty() && has_tag(name)) {
    const Json tag_mods = get_tag_applied_modifiers(name);
    for (const auto& [stat, value] : tag_mods.items()) out[stat] = json::get_int(out, stat) + json::to_int(value);
  }
  return out;
}

}  // namespace xianlu
