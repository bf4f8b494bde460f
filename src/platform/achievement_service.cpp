/*
 * Turns the lit marks of a profile into one tier per gauge, works out which tier keys the profile
 * has not recorded, and requests those from the platform. Control runs from on_dao_marks_settled
 * through compute_gauge_tiers and compute_unlock_plan, then back to the profile store with the
 * keys whose request was accepted. The platform's later confirmation arrives separately through
 * achievement_result; it is only passed on as a signal and changes no record.
 */
#include "platform/achievement_service.h"

#include <algorithm>

#include "core/log.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {

// The lit marks by id: a map as stored, or a list of entries each with its `id`.
Json achievement_lit_nodes(const Json& profile) {
  const Json* nodes = json::at_path(profile, {"dao_marks", "nodes"});
  if (!nodes) return Json::object();
  if (nodes->is_object()) return *nodes;
  // The list form is keyed by id here, so an id listed twice counts once and its later entry wins.
  Json out = Json::object();
  if (nodes->is_array())
    for (const Json& entry : *nodes) {
      const std::string id = json::loose_text(entry.is_object() ? entry.value("id", Json()) : Json());
      if (!id.empty()) out[id] = entry;
    }
  return out;
}

}  // namespace

const std::map<std::string, std::string>& AchievementService::AXIS_TO_GAUGE() {
  static const std::map<std::string, std::string> map = {
      {"dao_heart", "dao_heart"}, {"obsession", "obsession"}, {"karma", "karma"}, {"fame", "fame"}, {"fate", "fate"}};
  return map;
}

const std::map<std::string, std::string>& AchievementService::ACHIEVEMENT_IDS() {
  // This build registers every achievement under its own key.
  static const std::map<std::string, std::string> ids = [] {
    std::map<std::string, std::string> m;
    for (std::string_view gauge : GAUGE_ORDER)
      for (int tier = 0; tier <= 4; ++tier) {
        std::string key = std::string(gauge) + "_" + std::to_string(tier);
        m[key] = key;
      }
    return m;
  }();
  return ids;
}

// Off the phone the constructor returns before connecting, which leaves _result_conn at 0; the
// destructor reads 0 as nothing to disconnect.
AchievementService::AchievementService(TapTapService& platform, SaveManager& saves)
    : _platform(platform), _saves(saves), _on_phone(platform.platform_name() == "Android") {
  if (!_on_phone) return;
  // The handler captures this, so the connection must end before the object does; the destructor
  // sees to that.
  _result_conn = _platform.achievement_result.connect([this](const Json& r) { _on_achievement_result(r); });
  _platform.achievement_set_toast(true);
}

AchievementService::~AchievementService() {
  if (_result_conn) _platform.achievement_result.disconnect(_result_conn);
}

// Counts catalogue rows and lit marks per axis, then lets the tier rules judge each pair: 3 lit
// karma marks out of 12 in the catalogue are judged as 3 of 12. The total gauge goes by the plain
// number of lit ids instead.
Json AchievementService::compute_gauge_tiers(const Json& profile) {
  const Json lit = achievement_lit_nodes(profile);
  std::map<std::string, std::int64_t> catalogue_count, progress;
  for (const Json& row : DaoMarkDefinitions::NODES()) ++catalogue_count[json::get_string(row, "axis")];
  for (auto it = lit.begin(); it != lit.end(); ++it) {
    const Json row = DaoMarkDefinitions::get_node(it.key());
    // An id the catalogue does not know has no axis to count towards.
    if (row.empty()) continue;
    ++progress[json::get_string(row, "axis")];
  }
  Json tiers = Json::object();
  tiers["total"] = DaoMarkTierRules::tier_index_for_total(static_cast<std::int64_t>(lit.size()));
  for (const auto& [axis, gauge] : AXIS_TO_GAUGE()) {
    // An axis without catalogue rows reads as 0 here, and the floor of 1 keeps the ratio's total
    // above zero.
    const std::int64_t total = std::max<std::int64_t>(catalogue_count[axis], 1);
    tiers[gauge] = DaoMarkTierRules::tier_index_for_ratio(progress[axis], total);
  }
  // The loop above runs in the map's sorted key order, so the record is filled again in
  // GAUGE_ORDER.
  Json ordered = Json::object();
  for (std::string_view gauge : GAUGE_ORDER) ordered[std::string(gauge)] = tiers[std::string(gauge)];
  return ordered;
}

// Lists every unrecorded tier up to the reached one, not just the highest, so a jump over several
// tiers skips none. With total at 2 and total_0 recorded, the plan gets total_1 and total_2.
Json AchievementService::compute_unlock_plan(const Json& gauge_tiers, const Json& unlocked) {
  std::vector<std::string> have;
  if (unlocked.is_array()) have = json::string_list(unlocked);
  Json plan = Json::array();
  for (std::string_view gauge : GAUGE_ORDER) {
    // A tier outside 0..4 is clamped, so the keys built below always exist in ACHIEVEMENT_IDS.
    const std::int64_t tier = clamp_low_first<std::int64_t>(json::get_int(gauge_tiers, gauge, 0), 0, 4);
    for (std::int64_t t = 0; t <= tier; ++t) {
      std::string key = std::string(gauge) + "_" + std::to_string(t);
      if (std::find(have.begin(), have.end(), key) == have.end()) plan.push_back(key);
    }
  }
  return plan;
}

void AchievementService::on_dao_marks_settled() {
  if (!_on_phone) return;
  Json profile = _saves.profile_store().get_user_profile();
  const Json* stored = json::find(profile, "achievement_unlocked");
  // Anything but a list counts as nothing recorded, so every reached tier is planned anew.
  Json unlocked = stored && stored->is_array() ? *stored : Json::array();
  const Json plan = compute_unlock_plan(compute_gauge_tiers(profile), unlocked);
  if (plan.empty()) return;
  bool recorded = false;
  for (const Json& key_json : plan) {
    const std::string key = key_json.get<std::string>();
    auto it = ACHIEVEMENT_IDS().find(key);
    if (it == ACHIEVEMENT_IDS().end() || it->second.empty()) {
      logf("AchievementService: 成就键未登记控制台 ID，跳过：%s", key);
      continue;
    }
    // Only a request the platform took counts: a refused one is planned again.
    Json r = _platform.achievement_unlock(it->second);
    if (!json::to_bool(r.value("ok", Json()), false)) continue;
    unlocked.push_back(key);
    recorded = true;
  }
  // Nothing issued: the profile stays as it was, unless its list was junk to replace.
  if (!recorded && (!stored || stored->is_array())) return;
  // Written once after the loop, so the keys accepted in this pass are saved together.
  profile["achievement_unlocked"] = unlocked;
  _saves.profile_store().save_user_profile(profile);
}

Json AchievementService::show_achievements() { return _platform.achievement_show(); }

void AchievementService::_on_achievement_result(const Json& result) {
  std::string op = json::get_string(result, "op");
  // A result without an op is recognised by the prefix of its code; one that matches neither
  // prefix is dropped.
  if (op.empty()) {
    const std::string code = json::loose_text(result.value("code", Json()));
    if (code.starts_with("achievement_unlock") || code.starts_with("achievement_failure")) op = "unlock";
  }
  if (op != "unlock") return;
  if (json::to_bool(result.value("ok", Json()), false))
    achievement_unlocked.emit(json::loose_text(result.value("achievement_id", Json())));
}

}  // namespace xianlu
