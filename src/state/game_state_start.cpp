// GameState: starting a life. The start repairs everything it is given and
// never refuses a character; only a malformed start request is refused.

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/opening_worldview.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "state/game_state.h"
#include "character/character_generator.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Builds a new life out of loosely shaped data. start_new_game_from_request unwraps the request
// and reports errors; start_new_game clears the leftovers of the last life, has
// _normalize_v19_character repair the record, then applies origin and talent modifiers, the
// origin's item, the chosen relics and the opening ledgers. Random values come from the global
// generator in a set order, so adding, dropping or moving a draw changes what a seed gives.
constexpr const char* CLAN_BRANCH = OriginDefinitions::ORIGIN_CLAN_BRANCH;
constexpr const char* HEAVEN_CHOSEN = OriginDefinitions::ORIGIN_SECT_HEAVEN_CHOSEN;

// The mystic root's charges a start creates; the origins' ledgers open as
// their owners' table says.
const Json& mystic_ledger() {
  // Built once and copied into each record on assignment, so charges spent in one life do not
  // touch the next.
  static const Json ledger{
      {"shengxi", 1}, {"ganying", 4}, {"huamo", 2}, {"huisheng", 2}, {"ganying_used", Json::array()}};
  return ledger;
}

// Ties an origin to its ledger: start_new_game compares origin with the character's and uses key
// both as the record's member and as the name the opening ledger is asked for.
struct OriginLedger {
  const char* origin;
  const char* key;
};

constexpr OriginLedger SECOND_GROUP_LEDGERS[] = {
    {"hanmen", "resolve_ledger"},   {"exile_people", "black_market_ledger"},
    {"clan_branch", "clan_ledger"}, {"royal_orphan", "royal_seal_ledger"},
    {"rural", "homeland_ledger"},   {"sect_heaven_chosen", "cangzhuo_ledger"},
};

// The text of a list entry; numbers and bools as written, anything else skipped.
bool entry_text(const Json& v, std::string& out) {
  if (v.is_string()) {
    out = v.get<std::string>();
    return true;
  }
  if (v.is_number() || v.is_boolean()) {
    out = v.dump();
    return true;
  }
  // The out text is left untouched here, so callers may use it only after a true.
  return false;
}

// Only absent keys are filled; a member that is there keeps its value even when that is empty or
// null. A record of a 1 with data of a 2 and b 3 ends as a 1 and b 3.
void copy_missing(Json& record, const Json& data) {
  for (const auto& [key, value] : data.items())
    if (!record.contains(key)) record[key] = value;
}

// The same for a record built for this one start: its values move over.
void move_missing(Json& record, Json&& data) {
  // Needed because get_ref throws on a value that is no object.
  if (!data.is_object()) return;
  for (auto& [key, value] : data.get_ref<Json::object_t&>())
    if (!record.contains(key)) record[key] = std::move(value);
}

// The members of an origin's data a generated character already holds, in
// the data's order; of the rest, the start adds only the legacy name and the
// talent floor.
constexpr std::array<const char*, 10> ORIGIN_MEMBERS_HELD = {
    "origin_id",           "origin_tag",           "origin_variant",      "origin_variant_id",
    "origin_variant_name", "hidden_origin_traits", "origin_content_tags", "origin_unlock_state",
    "origin_difficulty",   "origin_power"};

// The members of a talent's data, every one of which a generated character
// holds: such a record gains nothing from the data, which is not looked up.
constexpr std::array<const char*, 8> TALENT_MEMBERS = {
    "talent_id",   "talent_tag",        "talent_rank",         "talent_rank_label",
    "talent_type", "talent_type_label", "talent_content_tags", "talent_profile"};

// Tests presence and not content; one missing key is enough to send the caller through the whole
// lookup.
template <std::size_t N>
bool holds_members(const Json& record, const std::array<const char*, N>& keys) {
  return std::all_of(keys.begin(), keys.end(), [&](const char* key) { return json::find(record, key) != nullptr; });
}

}  // namespace

// Takes either a bare request that holds a character or a build result that wraps one under
// request, which must then also say ok. A failed build result passes its own errors on when it has
// them. The running life is not touched before the character has been found to be an object.
Json GameState::start_new_game_from_request(const Json& start_request) {
  const Json* request = &start_request;
  if (json::has(start_request, "request")) {
    const Json& inner = start_request["request"];
    if (!json::get_bool(start_request, "ok") || !inner.is_object()) {
      const Json* errors = json::find(start_request, "errors");
      return Json{{"ok", false},
                  {"errors", errors ? *errors : Json::array({"E_START_REQUEST: invalid build result"})}};
    }
    request = &inner;
  }
  const Json* character = json::find(*request, "character");
  if (!character || !character->is_object())
    return Json{{"ok", false}, {"errors", Json::array({"E_START_REQUEST: missing character"})}};
  start_new_game(*character);
  // start_new_game returns nothing, so the active flag is how its success is read.
  if (!is_game_active())
    return Json{{"ok", false}, {"errors", Json::array({"E_START_RUN: GameState rejected character"})}};
  return Json{{"ok", true}, {"errors", Json::array()}};
}

// Data that is empty or no object leads to a generated clan branch character instead of a refusal.
void GameState::start_new_game(const Json& character_data) {
  _run_choice_log.clear();
  WorldviewFlavor::reset();

  // These resets come before the steps that build the new life, so nothing those steps set is
  // wiped.
  _pending_breakthrough_reveal = Json::object();
  _pending_possession_triggers = Json::array();
  _reveal_budget_used = Json::object();
  _reveal_budget_global_used = 0;
  _pending_reveal_degraded = Json::array();
  _reveal_once_fired = Json::object();
  _natural_death_deferred = false;
  _demon_death_deferred = false;
  _voluntary_death_requested = false;
  _demon_check_grace = false;
  _demon_pressure = DemonPressure{};
  _relic_save_notice.clear();
  _last_ending = Json::object();
  _epic_dao_mark_played_ids = Json::object();

  Json raw = character_data.is_object() ? character_data : Json::object();
  if (raw.empty()) {
    static const Json clan_branch_only{{"origin_tags", Json::array({"世家旁支"})}};
    raw = CharacterGenerator().generate(clan_branch_only);
  }

  // The candidate relics are all the start reads of the request after it is
  // normalised, so the request itself goes into the record uncopied.
  Json relic_request = Json::object();
  // Copied before the move below: once raw has been handed over, its members can no longer be
  // relied on.
  for (const char* key : {"prelude_relic_ids", "prelude_relic_id"})
    if (const Json* v = json::find(raw, key)) relic_request[key] = *v;

  _forget_held();
  _character = _normalize_v19_character(std::move(raw));
  // Repeated after the swap, since what was remembered before it belongs to another record.
  _forget_held();

  // Must come before the possessions are given: add_possession refuses while no life is active,
  // and the character would start without them.
  _game_active = true;
  _event_count = 0;
  _fresh_history_animation_pending = true;
  // Stays raised over the modifiers, possessions and offers below and is lowered right after them.
  // A return added in between would leave it on for the rest of the life.
  _opening_grace = true;

  const std::string origin = get_origin_id();
  _apply_stat_modifiers(OriginDefinitions::get_initial_stat_modifiers(origin));
  // The id is preferred and the tag stands in for a record without one. The same reference serves
  // the visible tags further down.
  const std::string talent_ref = json::has(_character, "talent_id") ? get_talent_id() : get_talent_tag();
  _apply_stat_modifiers(TalentDefinitions::get_initial_stat_modifiers(talent_ref));
  // The origin's item goes in first, so it wins over a chosen relic with the same name or id,
  // which add_possession then refuses.
  _apply_origin_starting_possession();
  _apply_candidate_possessions(relic_request);
  _dao_entry.arm_dao_invitation();
  _offers.arm_nameless_sutra_choice();

  _opening_grace = false;

  if (get_talent_id() == TalentDefinitions::TALENT_XUANLINGGEN) {
    _character["mystic_ledger"] = mystic_ledger();
    add_tag("九玄护身", "ming");
    add_tag("玄机充盈", "ming");
  }
  if (origin == OriginDefinitions::ORIGIN_MEDICINE_CHILD)
    _character["herb_ledger"] = OriginLedgers::opening_ledger("herb_ledger");
  if (origin == OriginDefinitions::ORIGIN_DAOIST_DISCIPLE) {
    _character["incense_ledger"] = OriginLedgers::opening_ledger("incense_ledger");
    _character["talisman_ledger"] = OriginLedgers::opening_ledger("talisman_ledger");
  }
  if (origin == HEAVEN_CHOSEN) {
    // The first visible tag stands for the talent. Without one the talent's own tag is used, and
    // an empty tag is not added.
    std::vector<std::string> visible = TalentDefinitions::get_visible_tags(talent_ref);
    std::string name_tag = visible.empty() ? get_talent_tag() : visible.front();
    if (!name_tag.empty()) add_tag(name_tag, "ming");
  }
  if (!is_tianjiao_hidden_root()) arm_linggen_reveal_entry();
  character_updated.emit();

  for (const OriginLedger& ledger : SECOND_GROUP_LEDGERS) {
    if (origin == ledger.origin) _character[ledger.key] = OriginLedgers::opening_ledger(ledger.key);
    character_updated.emit();
  }

  std::string name = json::get_string(_character, "name");
  logf("GameState: 新角色 %s · %s · %s · 寿元 %d", name.empty() ? std::string("无名") : name,
       json::get_string(_character, "origin_tag"), get_talent_tag(), get_stat("lifespan"));
}

// Gives back a record the later steps can read without checking its shape: missing values are
// filled and containers of the wrong type replaced. It changes no state of GameState but does draw
// from the global generator, so calling it twice on the same data can give two different
// characters.
Json GameState::_normalize_v19_character(Json raw) const {
  Json c = raw.is_object() ? std::move(raw) : Json::object();
  CharacterGenerator generator;
  Rng& rng = global_rng();

  if (json::get_string(c, "name").empty()) c["name"] = generator.random_name();
  if (!c.contains("gender")) c["gender"] = "male";

  // The id decides whenever the member is there, and the tag is read only without it. A reference
  // that leads to no playable origin ends as the clan branch.
  std::string origin_ref = c.contains("origin_id") ? json::get_string(c, "origin_id") : json::get_string(c, "origin_tag");
  std::string origin = OriginDefinitions::get_origin_id(origin_ref);
  if (!OriginDefinitions::is_playable_origin(origin)) origin = CLAN_BRANCH;
  // Written before the check below, which counts origin_id among the members the record must hold.
  c["origin_id"] = origin;
  if (holds_members(c, ORIGIN_MEMBERS_HELD)) {
    // Only the two members the record lacks are read, with the variant draw
    // the whole origin data makes.
    const Json variant = OriginDefinitions::get_variant(origin);
    const Json& row = OriginDefinitions::get_definition(origin);
    const std::string display = json::get_string(row, "name");
    // Overwritten and not merely filled, because the origin settled above may differ from the one
    // the record asked for; the tag must follow it. The other branch does the same.
    c["origin_tag"] = display;
    if (!c.contains("legacy_origin")) c["legacy_origin"] = json::get_string(variant, "legacy_origin", display);
    if (!c.contains("talent_rank_floor")) c["talent_rank_floor"] = json::get_string(row, "talent_rank_floor", "white");
  } else {
    Json origin_data = OriginDefinitions::build_character_origin_data(origin);
    c["origin_tag"] = json::get_string(origin_data, "origin_tag", "世家旁支");
    move_missing(c, std::move(origin_data));
  }

  // A drawn tag also replaces any talent_id in the record, since one left from the input could
  // name another talent.
  if (json::get_string(c, "talent_tag").empty()) {
    std::string tag = generator.random_talent_tag();
    c["talent_tag"] = tag;
    c["talent_id"] = TalentDefinitions::get_talent_id(tag);
  }
  if (!holds_members(c, TALENT_MEMBERS))
    copy_missing(c, CharacterGenerator::talent_data(json::get_string(c, "talent_tag")));

  c["realm"] = 0;
  const auto [age_lo, age_hi] = NumericModel::get_opening_age_range();
  const Json* given_age = json::find(c, "age");
  std::int64_t age = given_age ? json::to_int(*given_age, 16) : 16;
  // The default of 16 is held to the range as well: with a range of 18 to 20, a record without an
  // age would start at 18.
  c["age"] = clamp_low_first(age, age_lo, age_hi);

  // The baseline is drawn every time, in a fixed order, so a seed pins the start.
  const auto [life_lo, life_hi] = NumericModel::get_lifespan_base_range();
  // By STAT_NAMES: lifespan, cultivation, combat power, fortune, inner demon, calamity, mortal heart.
  const std::int64_t baseline[STAT_NAMES.size()] = {
      rng.range(life_lo, life_hi), rng.range(1, 5), rng.range(1, 10), rng.range(1, 10), rng.range(1, 5), 0, 0};
  const Json& given = json::object_ref(c, "stats");
  Json stats = Json::object();
  Json::object_t& stat_members = stats.get_ref<Json::object_t&>();
  stat_members.reserve(STAT_NAMES.size());
  for (std::size_t i = 0; i < STAT_NAMES.size(); ++i) {
    const std::string_view name = STAT_NAMES[i];
    const Json* v = json::find(given, name);
    // A given number wins over the draw, so a fortune of 8 stays 8 where 3 was drawn. Text, null
    // or a missing stat takes the drawn value.
    std::int64_t value = v && json::is_number(*v) ? json::to_int(*v) : baseline[i];
    // Lifespan is held to its range even when the record gives it; the other stats have only a
    // lower bound, so -4 becomes 0.
    if (name == "lifespan") value = clamp_low_first(value, life_lo, life_hi);
    stat_members.emplace(name, std::max<std::int64_t>(0, value));
  }
  // Replaced only now, because given refers to the old stats inside this same record while the
  // loop reads them.
  c["stats"] = std::move(stats);

  Json tags = Json::array();
  std::unordered_set<std::string> seen;
  for (const Json& t : json::array_ref(c, "tags")) {
    std::string tag;
    // The first of equal tags stays and the order is kept. Tags are compared as text, so the
    // number 7 and the text 7 are one tag. The set takes its own copy before the tag is moved into
    // the list.
    if (entry_text(t, tag) && seen.insert(tag).second) tags.push_back(std::move(tag));
  }
  c["tags"] = std::move(tags);
  Json& categories = c["tag_categories"];
  if (!categories.is_object()) categories = Json::object();
  for (const Json& t : c["tags"]) {
    // get_ref throws on anything but text; the list rebuilt above holds nothing else.
    const std::string& tag = t.get_ref<const std::string&>();
    // Only tags without a category get this one, so categories the record brings along survive.
    if (!categories.contains(tag)) categories[tag] = "ming";
  }
  if (!c.contains("tag_obtained_at") || !c["tag_obtained_at"].is_object()) c["tag_obtained_at"] = Json::object();
  if (!c.contains("consumed_assists") || !c["consumed_assists"].is_array()) c["consumed_assists"] = Json::array();
  if (!c.contains("pending_assist_view") || !c["pending_assist_view"].is_object())
    c["pending_assist_view"] = Json::object();
  if (!c.contains("possessions") || !c["possessions"].is_array()) c["possessions"] = Json::array();

  // These five are set without looking at the input, so a record taken from an earlier life cannot
  // carry its history or progress over.
  c["history"] = Json::array();
  c["dao_initiated"] = false;
  c["breakthrough_failures"] = 0;
  c["dao_skill_rarity"] = "";
  c["hard_limit_bonus"] = 0;

  if (origin == HEAVEN_CHOSEN) {
    // A heaven-chosen disciple starts in the Dao.
    c["realm"] = 1;
    c["dao_initiated"] = true;
    Json& s = c["stats"];
    // The start lifts values and does not lower them: a cultivation of 55 against a draw of 48
    // stays 55. The draws are made even when they lose, so the use of the generator does not
    // depend on the given stats.
    s["cultivation"] = std::max(json::get_int(s, "cultivation"), rng.range(40, 70));
    s["combat_power"] = std::max(json::get_int(s, "combat_power"), rng.range(12, 20));
    s["calamity"] = std::max<std::int64_t>(json::get_int(s, "calamity"), 1);
    // Lifespan must reach at least the years left up to the hard limit of realm 1: a limit of 120
    // at age 16 asks for 104 or more. This may lift it above the range it was held to earlier.
    s["lifespan"] =
        std::max(json::get_int(s, "lifespan"), NumericModel::get_hard_age_limit(1) - json::get_int(c, "age"));
    std::string talent = json::get_string(c, "talent_id");
    // For these two talents the root becomes a single drawn element, and the list and the display
    // text are written together so that they agree. Other talents keep their root and make no draw
    // here.
    if (talent == TalentDefinitions::TALENT_ZALINGGEN || talent == TalentDefinitions::TALENT_ZHUOLINGGEN) {
      std::string element(TalentDefinitions::ELEMENTS[rng.below(TalentDefinitions::ELEMENTS.size())]);
      c["talent_root"] = Json{{"single", Json::array({element})}};
      c["talent_root_display"] = element + "灵根";
    }
  }
  return c;
}

// An origin without an item adds nothing. The item is passed without modifiers, yet a skill still
// receives its archetype's bonuses inside add_possession.
void GameState::_apply_origin_starting_possession() {
  Json item = OriginDefinitions::get_starting_possession(get_origin_id());
  if (!item.is_object() || item.empty()) return;
  std::string rarity = json::get_string(item, "rarity");
  add_possession(json::get_string(item, "name"), json::get_string(item, "content_type"),
                 rarity.empty() ? "white" : rarity, json::get_string(item, "id"), Json::object());
}

void GameState::_apply_candidate_possessions(const Json& raw) {
  _character["paid_possession_costs"] = Json::object();

  std::vector<std::string> ids;
  const Json* list = json::find(raw, "prelude_relic_ids");
  if (!list) {
    // No list: no relics.
  } else if (list->is_array()) {
    for (const Json& id : *list) {
      std::string text;
      // An entry that cannot be read as text becomes an empty id, which then goes through
      // normalize_id like the others.
      ids.push_back(entry_text(id, text) ? text : std::string());
    }
  } else {
    std::string single = json::get_string(raw, "prelude_relic_id");
    if (!text::trim(single).empty()) ids.push_back(single);
  }

  for (const std::string& given : ids) {
    std::string id = PossessionDefinitions::normalize_id(given);
    Json def = PossessionDefinitions::get_definition(id);
    // The choice of none adds no possession and notes no cost, but the modifiers of its definition
    // still apply.
    if (id == PossessionDefinitions::NONE_ID) {
      _apply_stat_modifiers(json::get_object(def, "stat_modifiers"));
      continue;
    }
    std::int64_t cost =
        MetaProgressionDefinitions::get_content_enable_cost(MetaProgressionDefinitions::CATEGORY_POSSESSION, id);
    // Only costs above 0 are noted, so a relic that costs nothing has no key here at all.
    if (cost > 0) _character["paid_possession_costs"][id] = cost;
    std::string name = json::get_string(def, "name");
    std::string rarity = json::get_string(def, "rarity");
    add_possession(name.empty() ? id : name, "possessions", rarity.empty() ? "white" : rarity, id,
                   json::get_object(def, "stat_modifiers"));
  }
}

}  // namespace xianlu
