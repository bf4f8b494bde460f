/*
 * Draws small sets of skill candidates, keeps each set in the character record under its own
 * pending field, and later turns a chosen index into a granted skill or an entry into the Dao. An
 * arming call refuses while its field is still filled, draws from the skill name tables, stores
 * the list under "skills" and emits character_updated. The getters hand out copies of that list. A
 * resolving call closes the offer before it applies the candidate, so one offer pays out once. The
 * fields are independent of each other, so different offers may be open together.
 */
#include "state/skill_offers.h"

#include <algorithm>
#include <array>

#include "core/format.h"
#include "core/random.h"
#include "data/name_forge.h"
#include "data/possession_definitions.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "data/talent_definitions.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

bool skill_offer_contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The resolving calls read these four keys back by name, with a default for each but the name and
// archetype; a key renamed here must be renamed there, or the default is granted without notice.
Json skill_offer_candidate(const std::string& name, std::string_view rarity, const std::string& archetype,
                           std::int64_t combat) {
  return Json{{"name", name}, {"rarity", std::string(rarity)}, {"archetype", archetype}, {"combat_power", combat}};
}

// Profile chips of a new skill's stat modifiers, in the profile's order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> SUTRA_PROFILE_LABELS = {{{"fortune", "机缘"},
                                                                                                {"lifespan", "寿元"},
                                                                                                {"inner_demon", "心魔"},
                                                                                                {"cultivation", "修为"},
                                                                                                {"calamity", "劫数"}}};

// The pending offer in the record where it lies, or an empty object.
const Json& pending_offer_ref(const Json& character, std::string_view field) {
  // A found offer is a reference into the character record, good only until that record is next
  // written. The callers test it for emptiness or copy from it at once.
  const Json* offer = json::find(character, field);
  return offer && offer->is_object() ? *offer : json::empty_object();
}

}  // namespace

// --- shared

// Only the candidates are copied: the scheduler asks for them on every card.
Json SkillOffers::_pending_offer_skills(std::string_view field) const {
  // A missing field, a cleared offer and a "skills" member that is no list all come out as an
  // empty array, so callers can index by size without further checks.
  const Json* skills = json::find(pending_offer_ref(_game._character, field), "skills");
  return skills && skills->is_array() ? *skills : Json::array();
}

Json SkillOffers::_take_offer_candidate(std::string_view field, std::int64_t index) {
  // This must stay a copy: the next write clears the field it came from, and the candidate below
  // is still read afterwards.
  const Json skills = _pending_offer_skills(field);
  // Checked before the field is cleared, so a wrong index leaves the offer open for another try.
  // With an empty list even index 0 is outside. The null answer lets callers tell a refusal from a
  // candidate.
  if (index < 0 || index >= static_cast<std::int64_t>(skills.size())) return Json();
  _game._character[std::string(field)] = Json::object();
  const Json& candidate = skills[static_cast<std::size_t>(index)];
  return candidate.is_object() ? candidate : Json::object();
}

// --- the nameless sutra

bool SkillOffers::arm_nameless_sutra_choice() {
  // Without a filled character record there is nothing to hold the offer, and the relic must not
  // be touched.
  if (!_game._character.is_object() || _game._character.empty()) return false;
  if (!pending_offer_ref(_game._character, "pending_sutra_choice").empty()) return false;
  if (!_game.relics().has_relic(PossessionDefinitions::NAMELESS_HEART_SUTRA)) return false;
  // The candidates come first: a sutra that finds none is not spent.
  Json skills = _draw_sutra_candidates();
  if (skills.empty()) return false;
  // If the relic cannot be spent, the drawn list is dropped and no offer opens; the random
  // generator has still moved on by the draws made.
  if (!_game.relics().try_consume_relic(PossessionDefinitions::NAMELESS_HEART_SUTRA, "开局无名真文")) return false;
  _game._character["pending_sutra_choice"] = Json{{"skills", std::move(skills)}};
  _game.character_updated.emit();
  return true;
}

// Fills the list slot by slot. One random slot is reserved for "wuming", another for "wudao", and
// the other two take any remaining archetype. The list can come back short, or empty, when the
// attempts run out.
Json SkillOffers::_draw_sutra_candidates() const {
  Rng& rng = global_rng();
  const double pink_rate =
      NumericModel::get_nameless_sutra_pink_rate(json::get_string(_game._character, "talent_rank", "white"));
  const bool sword_root = _game.get_talent_id() == TalentDefinitions::TALENT_JIANLINGGEN;
  const std::int64_t wuming_slot = rng.below(4);
  // Steps 1 to 3 places on from the wuming slot and wraps, so the two can never coincide. With
  // wuming_slot 2 and a roll of 2, the sum is 5 and the wudao slot is 1.
  const std::int64_t wudao_slot = (wuming_slot + 1 + rng.below(3)) % 4;
  std::vector<std::string> names;
  // Seeded with the two reserved archetypes, so an ordinary slot cannot repeat them, even when
  // they are drawn before the reserved slots are filled.
  std::vector<std::string> archetypes = {"wuming", "wudao"};
  bool sword_preference = sword_root;
  Json skills = Json::array();
  // The 64 attempts are shared by all four slots. The slot is the number of candidates accepted so
  // far, so a rejected attempt tries the same slot again, with its rarity rolled anew.
  for (int attempt = 0; attempt < 64 && skills.size() < 4; ++attempt) {
    const auto slot = static_cast<std::int64_t>(skills.size());
    const bool wuming = slot == wuming_slot;
    const bool wudao = slot == wudao_slot;
    const std::string rarity = rng.real() < pink_rate ? "pink" : "red";
    std::string name = (sword_preference && !wuming && !wudao) ? _game._pick_skill_name(rarity, {"sword"})
                                                               : _game._pick_skill_name(rarity);
    // Looks for a name without a route archetype of its own. After 12 rerolls the last name is
    // taken as it is, since this slot is labelled "wuming" whatever the name says.
    if (wuming)
      for (int i = 0; i < 12 && !SkillDefinitions::route_archetype_for_name(name).empty(); ++i)
        name = _game._pick_skill_name(rarity);
    // Here the name itself must lead to "wudao", so up to 24 rerolls are made before the table
    // search below.
    if (wudao)
      for (int i = 0; i < 24 && SkillDefinitions::route_archetype_for_name(name) != "wudao"; ++i)
        name = _game._pick_skill_name(rarity);
    // An empty or repeated name costs an attempt, and in the wudao slot it also skips the table
    // search for this round.
    if (name.empty() || skill_offer_contains(names, name)) continue;
    // Rerolling did not find one, so the choice is made among the wudao names of this rarity not
    // yet offered. If there are none, the next attempt may roll the other rarity.
    if (wudao && SkillDefinitions::route_archetype_for_name(name) != "wudao") {
      std::vector<std::string> pool;
      for (const std::string& n : SkillDefinitions::raw_skill_names(rarity))
        if (SkillDefinitions::route_archetype_for_name(n) == "wudao" && !skill_offer_contains(names, n))
          pool.push_back(n);
      if (pool.empty()) continue;
      name = pool[rng.below(static_cast<std::uint32_t>(pool.size()))];
    }
    std::string archetype;
    if (wuming)
      archetype = "wuming";
    else if (wudao)
      archetype = "wudao";
    else {
      archetype = SkillDefinitions::route_archetype_for_name(name);
      if (archetype.empty()) archetype = SkillDefinitions::roll_archetype(rarity);
      // Keeps the archetypes of the list distinct. The rejected name is not recorded, so it may be
      // drawn again later.
      if (skill_offer_contains(archetypes, archetype)) continue;
    }
    names.push_back(name);
    // The sword preference ends with the first ordinary candidate accepted, not the first one
    // tried: a rejected draw leaves it on, and the second ordinary slot draws without it.
    if (!wuming && !wudao) {
      archetypes.push_back(archetype);
      sword_preference = false;
    }
    skills.push_back(skill_offer_candidate(name, rarity, archetype,
                                           SkillDefinitions::get_sutra_candidate_combat(archetype, rarity)));
  }
  return skills;
}

Json SkillOffers::get_pending_sutra_skills() const { return _pending_offer_skills("pending_sutra_choice"); }

// Grants the chosen skill, raises it a stage, writes the history entry and, for a character not
// yet in the Dao, starts the Dao. The order matters, as each step builds on the record the one
// before has written.
Json SkillOffers::resolve_sutra_choice(std::int64_t index) {
  const Json candidate = _take_offer_candidate("pending_sutra_choice", index);
  if (candidate.is_null()) return Json::object();
  const std::string name = json::get_string(candidate, "name");
  const std::string rarity = json::get_string(candidate, "rarity", "orange");
  const std::int64_t combat = json::get_int(candidate, "combat_power", 8);
  static constexpr const char* SUTRA_SKILL_ID = "skill:relic.nameless_sutra";
  _game.add_possession(name, "skills", rarity, SUTRA_SKILL_ID, Json{{"combat_power", combat}},
                       json::get_string(candidate, "archetype"));
  // Finds the skill by the id it was just added under, so it has to follow add_possession.
  _game.skills_held().stage_up_skill(SUTRA_SKILL_ID);
  _game.add_tag("无名真解", "ming", "pink");

  // Read from the held skill after the grant and the stage-up, because the candidate itself
  // carries no stat modifiers.
  Json profile_chips = Json::array();
  for (const Json& skill : _game.get_skills()) {
    if (json::get_string(skill, "id") != SUTRA_SKILL_ID) continue;
    const Json& mods = json::object_ref(skill, "stat_modifiers");
    for (const auto& [stat, label] : SUTRA_PROFILE_LABELS) {
      const std::int64_t value = json::get_int(mods, std::string(stat));
      if (value == 0) continue;
      // The text takes sign and size apart while delta keeps the signed value: -3 on fortune gives
      // "机缘 -3" with delta -3. Zero modifiers get no chip.
      profile_chips.push_back(Json{{"kind", "stat"},
                                   {"text", tfmt("%s %s%d", std::string(label), value > 0 ? "+" : "-",
                                                 static_cast<long long>(value > 0 ? value : -value))},
                                   {"stat", std::string(stat)},
                                   {"delta", value}});
    }
    break;
  }
  Json chips = Json::array({Json{{"kind", "item"}, {"text", tfmt("功法 %s", name)}, {"rarity", rarity}},
                            Json{{"kind", "stat"},
                                 {"text", tfmt("战力 +%d", static_cast<long long>(combat))},
                                 {"stat", "combat_power"},
                                 {"delta", combat}}});
  for (Json& chip : profile_chips) chips.push_back(std::move(chip));
  chips.push_back(Json{{"kind", "tag"}, {"text", "无名真解"}, {"rarity", "pink"}});
  _game.add_history_entry(
      Json{{"age", _game.get_age()},
           {"content", tfmt("无名心经无风自开，一行真文映上心口：你悟得《%s》，直入小成之境。", name)},
           {"chips", chips},
           {"hide_year", false},
           {"card_owned", true}});

  Json dao = Json::object();
  if (!_game.is_dao_initiated()) {
    // Set before initiate_dao, so the mark is already in the record while that call runs. The
    // skill has been granted above, so the call gets an empty first argument and only the name and
    // rarity.
    _game._character["sutra_relay_dao"] = true;
    dao = _game.dao_entry().initiate_dao(Json::object(), Json{{"name", name}, {"rarity", rarity}});
  }
  _game.character_updated.emit();
  return Json{{"name", name}, {"rarity", rarity}, {"dao", dao}};
}

// --- the root awakenings

bool SkillOffers::_arm_root_awakening(std::string_view field, std::string_view rarity, std::int64_t combat) {
  if (!_game._character.is_object() || _game._character.empty()) return false;
  if (!pending_offer_ref(_game._character, field).empty()) return false;
  const std::vector<std::string> held = _game._held_possession_names();
  std::vector<std::string> names, archetypes;
  Json skills = Json::array();
  for (int attempt = 0; attempt < 24 && skills.size() < 3; ++attempt) {
    const std::string name = _game._pick_skill_name(rarity);
    if (name.empty() || skill_offer_contains(names, name) || skill_offer_contains(held, name)) continue;
    std::string archetype = SkillDefinitions::route_archetype_for_name(name);
    if (archetype.empty()) archetype = SkillDefinitions::roll_archetype(rarity);
    if (skill_offer_contains(archetypes, archetype)) continue;
    names.push_back(name);
    archetypes.push_back(archetype);
    skills.push_back(skill_offer_candidate(name, rarity, archetype, combat));
  }
  if (skills.empty()) return false;
  _game._character[std::string(field)] = Json{{"skills", std::move(skills)}};
  _game.character_updated.emit();
  return true;
}

// Rarity and combat are fixed for the whole offer: pink with 16 here, orange with 8 for the heaven
// root.
bool SkillOffers::arm_xu_awakening_choice() { return _arm_root_awakening("pending_xu_awakening", "pink", 16); }

bool SkillOffers::arm_tian_awakening_choice() { return _arm_root_awakening("pending_tian_awakening", "orange", 8); }

// Takes the first fitting name in table order, trying orange, then red, then pink, without a roll
// here. Demon skills are passed over unless the demon path is active. When the tables are used up
// a name is forged instead.
std::string SkillOffers::_pick_sword_awakening_name(const std::vector<std::string>& exclude) const {
  const bool demon = _game.is_demon_path_active();
  for (std::string_view rarity : {"orange", "red", "pink"})
    for (const std::string& name : SkillDefinitions::labeled_skill_names(rarity, {"sword"})) {
      if (!demon && SkillDefinitions::is_demon_skill(name)) continue;
      if (!skill_offer_contains(exclude, name)) return name;
    }
  return NameForge::forge_skill_name("orange", exclude);
}

// Unlike the other two roots, this offer needs all three names and does not ask for distinct
// archetypes. Nothing is stored when it falls short.
bool SkillOffers::arm_sword_awakening_choice() {
  if (!_game._character.is_object() || _game._character.empty()) return false;
  if (!pending_offer_ref(_game._character, "pending_sword_awakening").empty()) return false;
  std::vector<std::string> exclude = _game._held_possession_names();
  Json skills = Json::array();
  for (int attempt = 0; attempt < 36 && skills.size() < 3; ++attempt) {
    const std::string name = _pick_sword_awakening_name(exclude);
    if (name.empty() || skill_offer_contains(exclude, name)) continue;
    // Held and already offered names share this list, so the next pick moves on to the following
    // name. Without it every pick would return the same one.
    exclude.push_back(name);
    std::string archetype = SkillDefinitions::route_archetype_for_name(name);
    if (archetype.empty()) archetype = "gongfa";
    // Written as orange with 8 combat whichever table the name came from.
    skills.push_back(skill_offer_candidate(name, "orange", archetype, 8));
  }
  if (skills.size() < 3) return false;
  _game._character["pending_sword_awakening"] = Json{{"skills", std::move(skills)}};
  _game.character_updated.emit();
  return true;
}

Json SkillOffers::get_pending_xu_awakening_skills() const { return _pending_offer_skills("pending_xu_awakening"); }
Json SkillOffers::get_pending_tian_awakening_skills() const { return _pending_offer_skills("pending_tian_awakening"); }
Json SkillOffers::get_pending_sword_awakening_skills() const {
  return _pending_offer_skills("pending_sword_awakening");
}

Json SkillOffers::_resolve_root_awakening(std::string_view field, std::int64_t index, std::string_view item_id,
                                          std::string_view history_text) {
  // The offer is closed here for both outcomes below, entering the Dao or gaining the skill.
  const Json candidate = _take_offer_candidate(field, index);
  if (candidate.is_null()) return Json::object();
  // The awakening card's own entry tells how the Dao was found.
  if (!_game.is_dao_initiated()) {
    // The whole candidate goes to initiate_dao and no possession is added here; the answer is that
    // call's own result, not the record built at the end.
    Json result = _game.dao_entry().initiate_dao(candidate, Json::object(), /*told_by_card=*/true);
    _game.character_updated.emit();
    return result;
  }
  const std::string rarity = json::get_string(candidate, "rarity", "pink");
  const std::string name = json::get_string(candidate, "name");
  const std::int64_t combat = json::get_int(candidate, "combat_power", 16);
  _game.add_possession(name, "skills", rarity, item_id, Json{{"combat_power", combat}},
                       json::get_string(candidate, "archetype"));
  _game.add_history_entry(Json{{"age", _game.get_age()},
                               {"content", tfmt(history_text, name)},
                               {"chips", Json::array({Json{{"kind", "stat"},
                                                           {"text", tfmt("战力 +%d", static_cast<long long>(combat))},
                                                           {"stat", "combat_power"},
                                                           {"delta", combat}}})},
                               {"hide_year", false},
                               {"card_owned", true}});
  _game.character_updated.emit();
  // stat_changes stays empty although the history chip shows the combat gain: the combat was
  // handed over with the possession above.
  return Json{{"ok", true},
              {"stat_changes", Json::object()},
              {"tags_added", Json::array()},
              {"gained_names", Json::array({name})}};
}

// The text needs its one %s, which takes the skill's name. It is used only when the character is
// already in the Dao; the same holds for the two below.
Json SkillOffers::resolve_xu_awakening(std::int64_t index) {
  return _resolve_root_awakening("pending_xu_awakening", index, "skill:v19.xu_awaken",
                                 "本相觉醒：心经替你引了气，这一部是你自己重写的——《%s》落笔，太墟的本相有了根基。");
}

Json SkillOffers::resolve_tian_awakening(std::int64_t index) {
  return _resolve_root_awakening(
      "pending_tian_awakening", index, "skill:v19.tian_awaken",
      "本相觉醒：心经替你引了气，这一部是你自己悟的——无人传你一字，《%s》的道理被你走通了。");
}

Json SkillOffers::resolve_sword_awakening(std::int64_t index) {
  return _resolve_root_awakening("pending_sword_awakening", index, "skill:v19.sword_awaken",
                                 "本相觉醒：心经替你引了气，这一部是你自己的剑——《%s》磨成，剑心自此有了归处。");
}

}  // namespace xianlu
