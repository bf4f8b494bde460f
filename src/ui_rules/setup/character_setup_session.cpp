// The candidate, its value rows, the enter button and the enter flow.
#include "ui_rules/setup/character_setup_session.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "data/origin_backgrounds.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/realm_table.h"
#include "data/talent_definitions.h"
#include "numeric/numeric_model.h"
#include "economy/sand_economy.h"
#include "flow/start_run_coordinator.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "character/character_generator.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {
// Zero point for the microseconds in world_seed_text. A steady clock does not jump when the system
// time is changed.
const auto PROGRAM_START = std::chrono::steady_clock::now();
}  // namespace

CharacterSetupSession::CharacterSetupSession(Services& services) : _services(services) {}

// The identity lock has to be loaded before the first roll, because _randomize_candidate applies
// it to the new candidate.
void CharacterSetupSession::build() {
  _apply_user_profile_unlocks();
  _identity_lock = CharacterIdentityLock::load_state();
  _randomize_candidate();
  connect_sand_ad_signals();
}

void CharacterSetupSession::_randomize_candidate() {
  // Held across the roll, since the generated candidate replaces the old one whole and the picked
  // possessions must be put on it again.
  const std::vector<std::string> kept = _selected_possession_ids;
  _candidate = CharacterGenerator().generate(_generation_options());
  _apply_possessions_to_candidate(kept);
  // Applied after generation, so that it works on the freshly rolled values rather than being
  // overwritten by them.
  CharacterIdentityLock::apply_to_candidate(_identity_lock, _candidate);
  // Pending origin and talent uses are reapplied for the same reason: replacing the candidate
  // dropped what they had set. The preview comes last because it reads the final origin tag.
  _reapply_pending_identity(MPD::CATEGORY_ORIGIN);
  _reapply_pending_identity(MPD::CATEGORY_TALENT);
  _update_origin_background_preview();
}

// Merges the origin's fields over the candidate and leaves other keys, such as the name, as they
// are. The age is rolled anew each time, so applying the same origin twice can change it.
void CharacterSetupSession::_apply_origin_to_candidate(const std::string& origin) {
  const Json data = OriginDefinitions::build_character_origin_data(origin);
  for (const auto& [key, value] : data.items()) _candidate[key] = value;
  // Written even when the data carries no tag, so the previous origin's tag cannot linger.
  _candidate["origin_tag"] = json::get_string(data, "origin_tag");
  _candidate["age"] = CharacterGenerator().roll_age_for_origin(json::get_string(data, "origin_id"));
  _update_origin_background_preview();
}

void CharacterSetupSession::_apply_talent_to_candidate(const std::string& talent) {
  const Json data = TalentDefinitions::build_character_talent_data(talent);
  for (const auto& [key, value] : data.items()) _candidate[key] = value;
  _candidate["talent_tag"] = json::get_string(data, "talent_tag");
  const Json root = TalentDefinitions::roll_talent_root(json::get_string(data, "talent_id"));
  // A talent may come without a root. Both root keys are then erased, otherwise the candidate
  // would keep the root of the talent chosen before.
  if (root.is_object() && !root.empty()) {
    _candidate["talent_root"] = root;
    _candidate["talent_root_display"] = TalentDefinitions::talent_root_display(root);
  } else {
    _candidate.erase("talent_root");
    _candidate.erase("talent_root_display");
  }
}

void CharacterSetupSession::_update_origin_background_preview() {
  const std::string origin_id = OriginDefinitions::get_origin_id(json::get_string(_candidate, "origin_tag"));
  const std::string path = OriginBackgrounds::get_background_path(origin_id);
  // An origin without a picture of its own keeps the one on screen.
  if (path != OriginBackgrounds::DEFAULT_BACKGROUND) _background_path = path;
}

std::string CharacterSetupSession::get_candidate_origin_id() const {
  return json::get_string(_candidate, "origin_id");
}

// Not a pure read: filling the possession rows also runs the slot upkeep, which is why the method
// is not const. A random mark replaces the shown name alone; the candidate keeps its own value
// until the enter flow resolves the slot.
CharacterSetupSession::Values CharacterSetupSession::_refresh_values() {
  Values v;
  v.name = json::get_string(_candidate, "name");
  if (v.name.empty()) v.name = "无名";
  v.origin = json::get_string(_candidate, "origin_tag", "来历不明");
  if (_is_random_slot("origin")) v.origin = "随机轮回";
  const std::string talent_tag = json::get_string(_candidate, "talent_tag");
  // The name falls back in steps: the definition's name, then the trimmed tag, then a placeholder,
  // so the row is not blank.
  v.talent = json::get_string(TalentDefinitions::get_definition(talent_tag), "name");
  if (v.talent.empty()) v.talent = text::trim(talent_tag);
  if (v.talent.empty()) v.talent = "资质未显";
  if (_is_random_slot("talent")) v.talent = "随机灵根";
  // An origin may roll an age outside the opening range; the life starts at the clamped one, and so the row reads.
  const auto [age_lo, age_hi] = NumericModel::get_opening_age_range();
  v.age = tfmt("%d 岁", clamp_low_first(json::get_int(_candidate, "age", 16), age_lo, age_hi));
  v.female = _normalize_gender(json::get_string(_candidate, "gender")) == "female";
  v.gender_tooltip = v.female ? "女修" : "男修";
  // Clamped before it is used as an index: a stored 9 shows the entry at 5, and -1 the entry at 0.
  const auto realm = std::clamp<std::int64_t>(json::get_int(_candidate, "realm", 0), 0, 5);
  v.realm = std::string(RealmTable::REALMS[static_cast<std::size_t>(realm)]);
  _refresh_possession_detail(v);
  return v;
}

void CharacterSetupSession::_refresh_possession_detail(Values& v) {
  // Runs before the selected ids are read below, so the rows show the list after its upkeep.
  _ensure_selected_possession_slot_count();
  v.possession_row_visible = _possession_selection_unlocked;
  v.possession_second_row_visible = _possession_selection_unlocked && _second_possession_slot_unlocked;
  for (int slot = 0; slot < 2; ++slot) {
    // A slot beyond the end of the list shows that slot's default. Both slots are filled even when
    // their rows are hidden.
    const std::string id = slot < static_cast<int>(_selected_possession_ids.size())
                               ? _selected_possession_ids[static_cast<std::size_t>(slot)]
                               : _default_possession_for_slot(slot);
    const Json def = PossessionDefinitions::get_definition(id);
    std::string name = json::get_string(def, "name");
    if (name.empty()) name = "无根灵草";
    if (_is_random_slot("possession", slot)) name = slot == 0 ? "随机奇物" : "随机异宝";
    v.possession[slot] = name;
    v.possession_icon[slot] = text::trim(json::get_string(def, "icon_path"));
  }
}

// Costs are looked up on each call and not stored with the pending uses. Two uses costing 10 and
// 20 give 30; with none pending the result is 0.
std::int64_t CharacterSetupSession::pending_total() const {
  std::int64_t total = 0;
  for (const auto& [key, use] : _pending_single_run_uses.items())
    total += MPD::get_content_enable_cost(json::get_string(use, "category"), json::get_string(use, "content_id"));
  return total;
}

// The button shows either the cost row or its text. With a cost the text stays empty; a total of 0
// brings back the normal label.
CharacterSetupSession::EnterButton CharacterSetupSession::_refresh_enter_button() const {
  EnterButton b;
  const std::int64_t total = pending_total();
  if (total > 0) {
    b.cost_row_visible = true;
    b.cost_text = std::to_string(total);
  } else {
    b.text = ENTER_TEXT;
  }
  return b;
}

// Uses the candidate as it stands: random slots are not resolved and nothing is charged, unlike in
// _on_enter_cultivation.
Json CharacterSetupSession::build_start_request_for_current_selection(const Json& seed) const {
  return StartRunCoordinator::build_request(_candidate, Json::object(), seed);
}

std::string CharacterSetupSession::world_seed_text() const {
  const auto unix_now = static_cast<long long>(std::time(nullptr));
  const auto micros = static_cast<long long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - PROGRAM_START)
          .count());
  std::string name = json::get_string(_candidate, "name");
  if (name.empty()) name = "无名";
  return tfmt("world:%d:%d:%s", unix_now, micros, name);
}

// Runs in a fixed order: resolve random slots, validate, check the balance, charge, start, save.
// Failures before the charge cost nothing, and a failed start after it refunds what was spent.
bool CharacterSetupSession::_on_enter_cultivation() {
  if (!_candidate.is_object() || _candidate.empty()) return false;
  _resolve_random_selections();
  // Follows the random rolls, which may have changed the selected ids, so the request below is
  // built from the final possessions.
  _apply_possessions_to_candidate(_selected_possession_ids);

  // Validated before any sand is taken, so a setup that is refused costs the player nothing.
  const Json result = StartRunCoordinator::build_request(Json(_candidate), Json::object(), world_seed_text());
  if (!json::get_bool(result, "ok")) {
    bool origin_locked = false;
    // The errors are searched for the code as a substring, so it is found even inside a longer
    // message; it picks the more exact of the two feedback texts.
    for (const auto& e : json::array_ref(result, "errors"))
      if (text::contains(json::loose_text(e), "E_V19_ORIGIN_LOCKED")) origin_locked = true;
    _show_setup_feedback(origin_locked ? "该出身仍在制作中，暂未开放" : "开局设定未能通过校验");
    return false;
  }

  // Each failing return below has to set this again, or the button stays dead. A successful start
  // leaves it off. The method does not test the flag itself, so the caller must respect it.
  _enter_enabled = false;
  // Collected while the pending uses are still in place; they are cleared once the charge has gone
  // through.
  const Json requests = _pending_single_run_request_array();
  const std::int64_t total = pending_total();
  // A balance equal to the total is enough. The dialog gets no follow-up, so earning the missing
  // sand does not start the life by itself.
  if (total > sand_balance()) {
    _enter_enabled = true;
    _show_insufficient_sand_dialog(nullptr, total);
    return false;
  }

  SaveManager& saves = _services.save_manager();
  const Json charge = saves.sand().consume_run_enables(requests);
  // The pending uses have not been touched yet, so after a refused charge the player can press
  // again with the same picks.
  if (!json::get_bool(charge, "ok")) {
    _enter_enabled = true;
    std::string error = json::get_string(charge, "error");
    _show_setup_feedback(error.empty() ? "轮回沙不足" : error);
    return false;
  }

  // Copied after the charge but before the uses are cleared, so that a failed start can put them
  // back.
  const Json pending_before_charge = _pending_single_run_uses;
  _pending_single_run_uses = Json::object();
  const Json& diagnostics = json::object_ref(result, "diagnostics");
  logf("CharacterSetup: V19 start request ok (%s)", json::get_string(diagnostics, "phase"));

  GameState& state = _services.game_state();
  // A set hook replaces the state's own start entirely, so it has to answer a record with the same
  // "ok" and "errors" fields.
  const Json started = hooks.start_life ? hooks.start_life(result) : state.start_new_game_from_request(result);
  if (!json::get_bool(started, "ok")) {
    _enter_enabled = true;
    const std::int64_t spent = json::get_int(charge, "spent");
    // The refund is the amount the charge reported, not the total worked out earlier, so what goes
    // back is what was taken.
    if (spent > 0) {
      saves.sand().grant_reincarnation_sand(spent, "start_failed_refund", true);
      // The refund gives the picks back too: a second press charges them again.
      _pending_single_run_uses = pending_before_charge;
      // Comes after the refund, which has changed the balance in the profile.
      _apply_user_profile_unlocks();
    }
    _show_setup_feedback("开局失败，请检查开发数据");
    logf("CharacterSetup: start_new_game_from_request failed: %s",
         json::array_ref(started, "errors").dump());
    return false;
  }
  log_line("CharacterSetup: V19 run started");
  // Counted after the start has succeeded, so failed attempts do not add to it.
  if (_is_full_random_loadout()) state.record_meta_counter("random_all.starts");
  // The new life is saved before the scene change is requested, so the save does not depend on
  // what the hook does.
  saves.save_current_game("main");
  if (hooks.change_scene) hooks.change_scene(_services.theme_manager().get_main_scene_path());
  return true;
}

// Hands the path back instead of calling hooks.change_scene, so the caller makes the switch. The
// return entry is marked here, before the title can open.
std::string CharacterSetupSession::_on_return_title() {
  // Back from setup, the title skips its entry animation once.
  TitleScreenModel::mark_return_entry();
  return "scenes/start_screen";
}

}  // namespace xianlu
