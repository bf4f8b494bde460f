/*
 * Reads the recovery groups from their JSON file at the first lookup, keeps them in one
 * process-wide table and turns a chosen variant into a card. When the file can't be used the table
 * stays empty, so lookups give {} and the scheduler drops the owed card. Groups and cards are
 * handed out as copies, so changing one leaves the table as it was.
 */
#include "event/road/injury_recovery_event.h"

#include "core/content.h"
#include "core/log.h"

namespace xianlu {

namespace {

struct RecoveryGroupsCache {
  // Kept apart from `groups`, since an empty table may also be the result of a finished load.
  bool loaded = false;
  Json groups = Json::object();
};

RecoveryGroupsCache& recovery_groups_cache() {
  static RecoveryGroupsCache c;
  return c;
}

const Json& recovery_groups() {
  RecoveryGroupsCache& cache = recovery_groups_cache();
  if (cache.loaded) return cache.groups;
  cache.loaded = true;  // a failed load is not retried
  const char* path = InjuryRecoveryEvent::INJURY_RECOVERY_PATH;
  JsonRead read = ContentDir::read_json(path);
  if (read.status == ReadStatus::missing) {
    logf("InjuryRecoveryEvent: 缺少 %s", path);
    return cache.groups;
  }
  if (read.status == ReadStatus::unreadable) {
    logf("InjuryRecoveryEvent: 无法读取 %s", path);
    return cache.groups;
  }
  if (!read.ok() || !read.value.is_object()) {
    logf("InjuryRecoveryEvent: %s 解析失败", path);
    return cache.groups;
  }
  // Entries that aren't objects are left out, so a group found later is always an object.
  for (const auto& [id, group] : json::object_ref(read.value, "groups").items())
    if (group.is_object()) cache.groups[id] = group;
  return cache.groups;
}

}  // namespace

Json InjuryRecoveryEvent::get_group(std::string_view group_id) {
  const Json* group = json::find(recovery_groups(), group_id);
  return group ? *group : Json::object();
}

Json InjuryRecoveryEvent::build_event(std::string_view, std::string_view mode, const Json& variant) {
  Json card = variant;
  if (mode != "choice" || !card.is_object()) return card;
  Json* choices = card.contains("choices") ? &card["choices"] : nullptr;
  if (!choices || !choices->is_array()) return card;
  for (Json& option : *choices) {
    if (!option.is_object() || !option.contains("rate")) continue;
    // A rate of 0.25 without `rate_extra` gives the hint {"rate": 0.25, "extra": ""}; the option's
    // own `rate` stays in place.
    option["breakthrough_rate_hint"] = Json{{"rate", json::to_real(option["rate"])},
                                            {"extra", json::to_string(option.value("rate_extra", Json("")))}};
  }
  return card;
}

void InjuryRecoveryEvent::reset_for_tests() { recovery_groups_cache() = RecoveryGroupsCache{}; }

}  // namespace xianlu
