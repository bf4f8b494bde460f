// What the profile has unlocked, what a pick costs, the row buttons, the
// inline sand block and the early unlock.
#include "core/format.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "character/character_generator.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

// The order here is the order of the buttons that _refresh_feature_enable_ui returns.
const std::vector<CharacterSetupSession::FeatureRow> CharacterSetupSession::FEATURE_ROWS = {
    {MPD::FEATURE_ORIGIN_SELECTION, "OriginRow", "显示出身列表"},
    {MPD::FEATURE_TALENT_SELECTION, "TalentRow", "显示资质列表"},
    {MPD::FEATURE_POSSESSION_SELECTION, "PossessionRow", "显示所持列表"},
    {MPD::FEATURE_SECOND_POSSESSION_SLOT, "PossessionSecondRow", "显示第二所持列表"},
};

// Reloads the cached copy of the profile that the other queries here read. The order matters: the
// feature flags need the progress and the latched keys, and the slot upkeep at the end needs both
// to work out the slot count. Call it again after anything that changes unlocks in the store.
void CharacterSetupSession::_apply_user_profile_unlocks() {
  SaveManager& saves = _services.save_manager();
  saves.profile_store().get_user_profile();  // normalises and, once, resets the random-start counter
  _meta_progression = saves.profile_store().get_meta_progression_profile();
  _dao_progress = json::get_int(_meta_progression, "dao_progress");
  _meta_latched_keys = MPD::latched_keys_of(_meta_progression);
  _origin_selection_unlocked = feature_unlocked(MPD::FEATURE_ORIGIN_SELECTION);
  _talent_selection_unlocked = feature_unlocked(MPD::FEATURE_TALENT_SELECTION);
  _possession_selection_unlocked = feature_unlocked(MPD::FEATURE_POSSESSION_SELECTION);
  _second_possession_slot_unlocked = feature_unlocked(MPD::FEATURE_SECOND_POSSESSION_SLOT);
  _ensure_selected_possession_slot_count();
}

// Answers from the cached progress and latched keys, so a change in the store shows only after
// _apply_user_profile_unlocks.
bool CharacterSetupSession::feature_unlocked(const std::string& feature_id) const {
  return MPD::is_feature_unlocked(feature_id, _dao_progress, _meta_latched_keys);
}

// Reads the cached meta profile, not the store, so code that spends sand has to refresh that copy.
std::int64_t CharacterSetupSession::sand_balance() const {
  return json::get_int(_meta_progression, "reincarnation_sand");
}

bool CharacterSetupSession::_is_meta_content_unlocked(const std::string& category, const std::string& id) const {
  return MPD::is_content_progress_unlocked(category, id, _dao_progress, _meta_latched_keys);
}

// Owned means free by definition; the profile is not consulted. A paid item that has been unlocked
// is therefore still not owned.
bool CharacterSetupSession::_is_meta_content_owned(const std::string& category, const std::string& id) const {
  return MPD::is_free_content(category, id);
}

std::int64_t CharacterSetupSession::_meta_content_enable_cost(const std::string& category,
                                                              const std::string& id) const {
  return MPD::get_content_enable_cost(category, id);
}

// Tells whether an item is part of the current setup. Origin and talent are compared with the
// candidate, a possession with every slot rather than just the edited one.
bool CharacterSetupSession::_is_content_active_selection(const std::string& category, const std::string& id) const {
  const std::string cat = MPD::normalize_category(category);
  const std::string norm = MPD::normalize_content_id(cat, id);
  // The empty check keeps an unknown id from matching a candidate that has no origin yet.
  if (cat == MPD::CATEGORY_ORIGIN) return !norm.empty() && norm == json::get_string(_candidate, "origin_id");
  if (cat == MPD::CATEGORY_TALENT) return !norm.empty() && norm == json::get_string(_candidate, "talent_id");
  if (cat == MPD::CATEGORY_POSSESSION)
    for (const auto& held : _selected_possession_ids)
      if (held == norm) return true;
  return false;
}

// Returns the lit count first and the total second. The lit nodes are read from the store on each
// call, not from the cached profile.
std::pair<int, int> CharacterSetupSession::_origin_marks_counts(const std::string& origin_id) const {
  const Json lit = json::get_object(_services.save_manager().profile_store().get_dao_mark_profile(), "nodes");
  return {static_cast<int>(DaoMarkDefinitions::count_origin_exclusive_lit(origin_id, lit)),
          static_cast<int>(DaoMarkDefinitions::get_origin_exclusive_nodes(origin_id).size())};
}

// Lists what the generator may draw from, as display names rather than ids. Origins are also
// filtered to the playable ones.
Json CharacterSetupSession::_generation_options() const {
  Json origins = Json::array();
  for (const auto& id : MPD::get_owned_content_ids(_meta_progression, MPD::CATEGORY_ORIGIN, _dao_progress))
    if (OriginDefinitions::is_playable_origin(id))
      origins.push_back(json::get_string(OriginDefinitions::get_definition(id), "name", id));
  // Keeps the origin list from being empty by falling back to one fixed origin. The talent list
  // has no such fallback and can be empty.
  if (origins.empty()) origins.push_back(json::get_string(OriginDefinitions::get_definition("clan_branch"), "name"));
  Json talent_ids = Json::array();
  for (const auto& id : MPD::get_owned_content_ids(_meta_progression, MPD::CATEGORY_TALENT, _dao_progress))
    talent_ids.push_back(id);
  Json talents = Json::array();
  for (const auto& name : CharacterGenerator::talent_ids_to_names(talent_ids)) talents.push_back(name);
  return Json{{"origin_tags", origins}, {"talent_tags", talents}};
}

// Only removes: tags the generator knows as identity tags are dropped, and nothing is added in
// their place. The remaining tags keep their value and order, so a second call changes nothing
// more.
void CharacterSetupSession::_sync_identity_tags() {
  if (!_candidate.is_object()) return;
  const auto known = CharacterGenerator::get_known_identity_tags();
  Json kept = Json::array();
  for (const auto& tag : json::array_ref(_candidate, "tags")) {
    const std::string t = json::loose_text(tag);
    if (std::find(known.begin(), known.end(), t) == known.end()) kept.push_back(tag);
  }
  _candidate["tags"] = kept;
}

std::string CharacterSetupSession::_normalize_gender(const std::string& gender) {
  return CharacterIdentityLock::normalize_gender(gender);
}

// The remainder is held at 0 or above. With a threshold of 12 and progress of 9 it shows 3; with
// progress of 14 it shows 0 rather than -2.
std::string CharacterSetupSession::next_step_line() const {
  const Json next = MPD::get_next_unlock(_dao_progress, _meta_latched_keys);
  if (!next.is_object() || next.empty()) return "局外内容已全部解锁";
  const std::int64_t still = std::max<std::int64_t>(json::get_int(next, "threshold") - _dao_progress, 0);
  return tfmt("下一步：%s · 还需 %d", json::get_string(next, "title"), still);
}

// Builds the texts and returns them without changing the session. Points and sand come from the
// cached meta profile; the progress is shown against the total number of Dao mark nodes.
CharacterSetupSession::InlineBlock CharacterSetupSession::_refresh_dao_mark_points_inline() const {
  InlineBlock b;
  const std::int64_t points = json::get_int(_meta_progression, "dao_points_available");
  b.dao_points = std::to_string(points);
  b.sand = std::to_string(sand_balance());
  b.tooltip = tfmt("道点 %d\n道痕进度：%d/%d\n轮回沙：%d\n%s", points, _dao_progress,
                   static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()), sand_balance(), next_step_line());
  return b;
}

// Makes one button per FEATURE_ROWS entry, locked ones included, with the unlock state passed
// along as a flag.
std::vector<CharacterSetupSession::FeatureButton> CharacterSetupSession::_refresh_feature_enable_ui() const {
  std::vector<FeatureButton> out;
  for (const auto& row : FEATURE_ROWS)
    out.push_back({row.feature_id, MPD::get_feature_enable_label(row.feature_id), row.tooltip,
                   feature_unlocked(row.feature_id)});
  return out;
}

// Sets the slot that the possession list will edit and returns it. Other features return -1 and
// leave the edited slot as it was.
int CharacterSetupSession::_on_feature_enable_pressed(const std::string& feature_id) {
  if (feature_id == MPD::FEATURE_POSSESSION_SELECTION) return _selected_possession_slot = 0;
  if (feature_id == MPD::FEATURE_SECOND_POSSESSION_SLOT) return _selected_possession_slot = 1;
  return -1;
}

// Buys nothing: it only hands the request to the confirm hook, and without a hook the press has no
// effect. The purchase happens in _confirm_early_unlock.
void CharacterSetupSession::_on_early_unlock_pressed(const std::string& category, const std::string& id,
                                                     std::int64_t cost) {
  if (hooks.early_unlock_confirm) hooks.early_unlock_confirm(category, id, cost);
}

// Two prices appear here. The question uses the given cost of unlocking early, while the note
// looks up what enabling the item at a start will still cost.
CharacterSetupSession::EarlyUnlockDialog CharacterSetupSession::early_unlock_dialog(const std::string& category,
                                                                                   const std::string& id,
                                                                                   std::int64_t cost) const {
  EarlyUnlockDialog d;
  d.title = "提前解锁";
  d.question = tfmt("花 %d 轮回沙提前解锁「%s」？", cost, MPD::get_content_name(category, id));
  d.note = tfmt("（不需等道痕进度，开局启用仍需 %d 轮回沙）", MPD::get_content_enable_cost(category, id));
  // A balance equal to the cost is enough: 30 sand can confirm a cost of 30, 29 cannot.
  d.confirm_enabled = sand_balance() >= cost;
  return d;
}

// The purchase call decides the outcome by itself; the given cost only fills the dialog when the
// result names none. The result is returned unchanged, so the caller can tell the cases apart.
Json CharacterSetupSession::_confirm_early_unlock(const std::string& category, const std::string& id,
                                                  std::int64_t cost) {
  const Json result = _services.save_manager().sand().purchase_early_unlock(category, id);
  const std::string reason = json::get_string(result, "reason");
  if (json::get_bool(result, "ok")) {
    // The purchase changed the stored profile, so the cached sand, keys and flags are reloaded
    // before the message goes out.
    _apply_user_profile_unlocks();
    _show_setup_feedback(tfmt("已提前解锁「%s」，永久可用", MPD::get_content_name(category, id)));
  } else if (reason == "insufficient_sand") {
    _show_insufficient_sand_dialog(nullptr, json::get_int(result, "cost", cost));
  } else if (reason == "already_unlocked" || reason == "not_purchasable") {
    // No sand dialog and no message here: the reload alone brings the screen back in line with the
    // store.
    _apply_user_profile_unlocks();
  } else {
    _show_setup_feedback("解锁失败，请稍后再试");
  }
  return result;
}

}  // namespace xianlu
