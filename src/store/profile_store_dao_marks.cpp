// The profile store's Dao marks: each stored mark normalised under the
// catalogue, the axis points summed, and the unlock flags the marks reach.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "dao_marks/dao_mark_conditions.h"
#include "progression/meta_progression_definitions.h"
#include "store/profile_store.h"
#include "store/save_manager.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

Json ProfileStore::normalize_dao_mark_profile(const Json& raw) const { return _normalize_dao_marks_of(raw, false); }

Json ProfileStore::normalize_dao_mark_profile(Json&& raw) const { return _normalize_dao_marks_of(raw, true); }

namespace {

// One stored mark normalised in place under the catalogue (its row's id, axis,
// title, points, and its evidence unless stale); false when the catalogue no
// longer holds it. Without a catalogue the mark stays as it was stored.
bool normalize_mark_entry(const DaoMarkCatalogView* catalog, const std::vector<std::string>& natural_endings,
                          const std::string& id, Json& entry, std::string& axis, std::int64_t& points) {
  if (!catalog) {
    axis = json::get_string(entry, "axis");
    points = std::max<std::int64_t>(0, json::get_int(entry, "points", 0));
    return true;
  }
  const Json* in_place = catalog->find_node(id);
  const Json fetched = in_place ? Json() : catalog->get_node(id);
  const Json& row = in_place ? *in_place : fetched;
  if (!row.is_object() || row.empty()) return false;
  axis = json::get_string(row, "axis");
  points = json::get_int(row, "points");
  entry["id"] = json::get_string(row, "id", id);
  entry["axis"] = axis;
  entry["title"] = json::get_string(row, "title");
  entry["points"] = points;
  std::string evidence = text::trim(json::get_string(entry, "evidence"));
  bool stale = evidence.empty() || evidence == SaveManager::GENERIC_DAO_MARK_SIGNAL_EVIDENCE;
  if (!stale && text::starts_with(evidence, "终局：")) {
    std::string ending_type = json::get_string(entry, "ending_type");
    bool keeps = false;
    if (id == "fate_full_lifespan") {
      keeps = std::find(natural_endings.begin(), natural_endings.end(), ending_type) != natural_endings.end();
    } else {
      // The judge's own rule, so a mark keeps the title it was lit with.
      keeps = DaoMarkEvaluator::keeps_terminal_evidence(id, ending_type);
    }
    stale = !keeps;
  }
  entry["evidence"] = stale ? json::get_string(row, "summary") : evidence;
  return true;
}

// The points of each axis, in AXIS_ORDER; a mark of another axis adds to none.
using AxisSums = std::array<std::int64_t, ProfileStore::AXIS_ORDER.size()>;

void add_axis_points(AxisSums& sums, std::string_view axis, std::int64_t points) {
  const auto it = std::find(ProfileStore::AXIS_ORDER.begin(), ProfileStore::AXIS_ORDER.end(), axis);
  if (it == ProfileStore::AXIS_ORDER.end()) return;
  std::int64_t& sum = sums[static_cast<std::size_t>(it - ProfileStore::AXIS_ORDER.begin())];
  sum = saturating_add(sum, points);
}

// {total_points, nodes, unlocked_rewards, axis_points}, as the normaliser gives them.
Json dao_marks_record(const DaoMarkCatalogView* catalog, Json nodes, const AxisSums& sums) {
  std::int64_t total = 0;
  Json axis_points = Json::object();
  for (std::size_t i = 0; i < sums.size(); ++i) {
    axis_points[std::string(ProfileStore::AXIS_ORDER[i])] = sums[i];
    total = saturating_add(total, sums[i]);
  }
  Json rewards = Json::array();
  if (catalog)
    for (const auto& r : catalog->get_unlocked_rewards(total)) rewards.push_back(r);
  Json out = Json::object();
  out["total_points"] = total;
  out["nodes"] = std::move(nodes);
  out["unlocked_rewards"] = std::move(rewards);
  out["axis_points"] = std::move(axis_points);
  return out;
}

}  // namespace

Json ProfileStore::_normalize_dao_marks_of(const Json& raw, bool take) const {
  const DaoMarkCatalogView* catalog = _owner.dao_mark_catalog();
  AxisSums sums{};
  Json nodes = Json::object();
  const Json& stored = json::object_ref(raw.is_object() ? raw : json::empty_object(), "nodes");
  std::vector<std::string> natural_endings;
  if (catalog) natural_endings = catalog->lifespan_natural_endings();

  for (auto it = stored.begin(); it != stored.end(); ++it) {
    const std::string& id = it.key();
    // A record handed over gives up its marks (each is read once, here).
    Json entry = !it.value().is_object() ? Json::object()
                 : take                  ? Json(std::move(const_cast<Json&>(it.value())))
                                         : it.value();
    std::string axis;
    std::int64_t points = 0;
    // A mark no longer in the catalogue is dropped.
    if (!normalize_mark_entry(catalog, natural_endings, id, entry, axis, points)) continue;
    add_axis_points(sums, axis, points);
    nodes[id] = std::move(entry);
  }
  return dao_marks_record(catalog, std::move(nodes), sums);
}

Json ProfileStore::normalize_dao_mark_profile_with(Json&& normalized, const std::vector<std::string>& added) const {
  const DaoMarkCatalogView* catalog = _owner.dao_mark_catalog();
  const auto stored = normalized.is_object() ? normalized.find("nodes") : normalized.end();
  if (!catalog || stored == normalized.end() || !stored->is_object())
    return normalize_dao_mark_profile(std::move(normalized));
  Json nodes = std::move(*stored);
  Json::object_t& marks = nodes.get_ref<Json::object_t&>();
  const std::vector<std::string> natural_endings = catalog->lifespan_natural_endings();
  for (const std::string& id : added) {
    const auto it = marks.find(id);
    if (it == marks.end()) continue;
    std::string axis;
    std::int64_t points = 0;
    if (!it->second.is_object()) it->second = Json::object();
    if (!normalize_mark_entry(catalog, natural_endings, id, it->second, axis, points)) marks.erase(it);
  }
  // The marks given already carry their row's axis and points.
  AxisSums sums{};
  for (const auto& [id, entry] : marks) add_axis_points(sums, json::get_text(entry, "axis"), json::get_int(entry, "points"));
  return dao_marks_record(catalog, std::move(nodes), sums);
}

void ProfileStore::_apply_unlock_flags(Json& profile) const {
  const Json& meta = json::object_ref(profile, "meta_progression");
  std::int64_t progress = json::get_int(meta, "dao_progress", 0);
  std::vector<std::string> latched = MPD::latched_keys_of(meta);
  Json& unlocks = profile["unlocks"];
  if (!unlocks.is_object()) unlocks = Json::object();
  unlocks["dao_mark_gallery_unlocked"] = MPD::is_feature_unlocked(MPD::FEATURE_DAO_MARKS_SCREEN, progress, latched);
  unlocks["origin_editor_unlocked"] = MPD::is_feature_unlocked(MPD::FEATURE_ORIGIN_SELECTION, progress, latched);
  unlocks["talent_preview_unlocked"] = MPD::is_feature_unlocked(MPD::FEATURE_TALENT_SELECTION, progress, latched);
  for (const char* origin : {"royal_orphan", "medicine_child", "sect_heaven_chosen"})
    unlocks[std::string(origin) + "_unlocked"] =
        MPD::is_content_progress_unlocked(MPD::CATEGORY_ORIGIN, origin, progress, latched);
}

void ProfileStore::_sync_dao_mark_reward_unlocks(Json& profile) const {
  Json dao = normalize_dao_mark_profile(json::object_ref(profile, "dao_marks"));
  std::int64_t lit = static_cast<std::int64_t>(json::object_ref(dao, "nodes").size());
  profile["meta_progression"] = MPD::normalize_meta_progression(json::object_ref(profile, "meta_progression"),
                                                                json::get_int(dao, "total_points"), lit);
  profile["dao_marks"] = std::move(dao);
  _apply_unlock_flags(profile);
}

}  // namespace xianlu
